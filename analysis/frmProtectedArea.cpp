/*
 * Shows two one-column value tables of the case and writes each edit straight back through the
 * callback given to its grid. formatGrid aligns the per-source values with the current sources,
 * refills both grids, then places the second grid and the headings from the widths just obtained,
 * and ends in Form_Resize for the heights. The OK button therefore has nothing to store and just
 * unloads the window.
 */
#include "analysis/frmProtectedArea.h"

#include "casemodel/CaseModel.h"
#include "casemodel/IndicatorTable.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr double kWidth = 12600, kHeight = 8400;
constexpr double kGridTop = 1350, kBottomBarHeight = 750;

}  // namespace

frmProtectedArea::frmProtectedArea() : frmIndicatorInput(QStringLiteral("frmProtectedArea"))
{
    const CaseModel& m = theCase();
    // A text table that ends before index k gives an empty heading.
    auto text = [&m](int k) { return k <= m.IndicatorTexts.UBound(1) ? m.IndicatorTexts(k) : QString(); };
    QFont bold(QStringLiteral("Tahoma"), 8, QFont::Bold);
    lbBoxTitle = AddLabel(this, text(30), 150, 50, 6240, 1200);
    lbBoxTitle1 = AddLabel(this, text(31), 6890, 50, 5240, 1200);
    lbBoxTitle->SetFont(bold);
    lbBoxTitle1->SetFont(bold);
    // Grid rows count from 0 and the case arrays from 1, so an edit in row 0 goes to element 1.
    // The case is fetched anew on each edit, not captured, and a row beyond the element count or
    // the array is ignored.
    PEGrid = AddGrid(this, QStringLiteral("PEGrid"), QStringLiteral("txtEditar"), [](int row, double value) {
        CaseModel& c = theCase();
        if (row >= 0 && row < c.GamsTechnologyCount && c.ProtectedAreaPerCapacity.InBounds(row + 1))
            c.ProtectedAreaPerCapacity(row + 1) = value;
    });
    PEGrid1 = AddGrid(this, QStringLiteral("PEGrid1"), QStringLiteral("txtEditar1"), [](int row, double value) {
        CaseModel& c = theCase();
        if (row >= 0 && row < c.ProtectedSourceCount && c.ProtectedAreaPerSource.InBounds(row + 1))
            c.ProtectedAreaPerSource(row + 1) = value;
    });
    BottomBar = new chSContainer(this);
    cmdOK = NewDialogButton(BottomBar, QStringLiteral("cmdOK"), QStringLiteral("OK"), BottomBar->BackColor(), TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { Unload(); });
    Move(Left(), Top(), kWidth, kHeight);
}

void frmProtectedArea::Form_Resize()
{
    if (!BottomBar)
        return;
    const double w = ScaleWidth(), h = ScaleHeight();
    BottomBar->Move(0, std::max(h - kBottomBarHeight, 0.0), w, kBottomBarHeight);
    cmdOK->Move(std::max(w - 1080 - 240, 0.0), 180, 1080, 375);
    // Only the heights follow the window. At a scale height of 8000, GridHeight is given 8000 -
    // 750 - 1350 - 120 = 5780.
    for (platform::FlexGrid* g : {PEGrid, PEGrid1})
        g->Move(g->Left(), kGridTop, g->Width(), GridHeight(*g, h - kBottomBarHeight - kGridTop - 120));
}

void frmProtectedArea::formatGrid()
{
    CaseModel& m = theCase();
    // The values per source follow their sources into the order of the rows as they are now.
    AlignProtectedAreaToSources(m);

    const int elements = std::max(m.GamsTechnologyCount, 0);
    platform::FlexGrid& grid = *PEGrid;
    ShapeGrid(grid, elements, {5000, 1000}, 1);
    grid.Move(150, kGridTop);
    grid.SetRedraw(false);
    for (int k = 1; k <= elements; ++k) {
        grid.SetTextMatrix(k - 1, 0, k <= m.ElementNames.UBound(1) ? m.ElementNames(k) : QString());
        grid.SetTextMatrix(k - 1, 1, platform::LocaleValueText(
                                         m.ProtectedAreaPerCapacity.InBounds(k) ? m.ProtectedAreaPerCapacity(k) : 0.0));
    }
    grid.SetRedraw(true);

    // Read after the alignment, so that the rows and the values per source agree.
    const int sources = m.ProtectedSourceCount;
    platform::FlexGrid& grid1 = *PEGrid1;
    ShapeGrid(grid1, sources, {4000, 1000}, 1);
    // Depends on the first grid's final width: at 6300 wide the second starts at 150 + 6300 + 500
    // = 6950.
    grid1.Move(grid.Left() + grid.Width() + 500, kGridTop);
    grid1.SetRedraw(false);
    for (int k = 1; k <= sources; ++k) {
        // Row k takes its value from position k but its name through the source number, kept in a
        // list that counts from 0. The first row thus pairs ProtectedSourceNumbers[0] with
        // ProtectedAreaPerSource(1).
        const int source = m.ProtectedSourceNumbers[std::size_t(k - 1)];
        grid1.SetTextMatrix(k - 1, 0, m.SourceNames.InBounds(source) ? m.SourceNames(source) : QString());
        grid1.SetTextMatrix(k - 1, 1, platform::LocaleValueText(m.ProtectedAreaPerSource(k)));
    }
    grid1.SetRedraw(true);
    // The value column of the first row becomes current; a grid without rows has no cell to
    // select.
    for (platform::FlexGrid* g : {&grid, &grid1})
        if (g->Rows() > 0) {
            g->SetRow(0);
            g->SetCol(1);
        }
    lbBoxTitle->Move(grid.Left(), 50, grid.Width(), 1200);
    lbBoxTitle1->Move(grid1.Left(), 50, grid1.Width(), 1200);
    Form_Resize();
}

}  // namespace zeltan
