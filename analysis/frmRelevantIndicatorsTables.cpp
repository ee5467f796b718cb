/*
 * Builds one window whose grid is laid out anew for whichever indicator is current. The
 * constructor creates the controls once; formatGrid then fetches the layout, labels and values for
 * the indicator number and fills the grid. It keeps that number in indicator_, which both the cell
 * edit callback and the growth fill pass on with the case, so formatGrid has to run before either
 * of them. Form_Resize fits the grid's height between the column captions and the bottom bar.
 */
#include "analysis/frmRelevantIndicatorsTables.h"

#include "analysis/IndicatorRules.h"
#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/GrowthFill.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr double kWidth = 9600, kHeight = 8400;
constexpr double kBottomBarHeight = 750;
constexpr double kGridTop = 1350, kCaptionGap = 250;

}  // namespace

frmRelevantIndicatorsTables::frmRelevantIndicatorsTables() : frmIndicatorInput(QStringLiteral("frmRelevantIndicatorsTables"))
{
    lbBoxTitle = AddLabel(this, QString(), 240, 240, kWidth - 480, 600, 2);
    QFont bold(QStringLiteral("Tahoma"), 8, QFont::Bold);
    lbBoxTitle->SetFont(bold);
    for (int c = 0; c < 3; ++c) {
        lblColumn[c] = AddLabel(this, QString(), 0, kGridTop - kCaptionGap, 1000);
        lblColumn[c]->SetFont(bold);
        lblColumn[c]->SetVisible(false);
    }
    // The callback reads indicator_ at the time of the edit, so this one grid serves every table
    // formatGrid lays out.
    PEGrid = AddGrid(this, QStringLiteral("PEGrid"), QStringLiteral("txtEditar"), [this](int row, double value) {
        StoreIndicatorTableValue(theCase(), indicator_, row, value);
    });

    BottomBar = new chSContainer(this);
    Picture2 = AddBarPanel(BottomBar, QStringLiteral("Picture2"));
    PlaceBarPanel(*Picture2, 120, 105, 3300, 450);
    lblFactor = AddLabel(Picture2, QStringLiteral("Growth Rate (%):"), 0, 105, 1400);
    lblFactor->SetBackStyle(0);
    txtGrowthRate = new FlatText(Picture2);
    txtGrowthRate->setObjectName(QStringLiteral("txtGrowthRate"));
    txtGrowthRate->InitProperties();
    txtGrowthRate->Move(1440, 52, 1000, 345);
    btnGrRate = NewDialogButton(Picture2, QStringLiteral("btnGrRate"), QStringLiteral("<<"), 0xD8E9EC);
    btnGrRate->Move(2540, 37, 600, 375);
    connect(btnGrRate, &StdButton::Click, this, [this] { btnGrRate_Click(); });
    cmdOK = NewDialogButton(BottomBar, QStringLiteral("cmdOK"), QStringLiteral("OK"), BottomBar->BackColor(), TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { Unload(); });
    // Stays last: the move can bring on Form_Resize, which uses PEGrid and cmdOK once BottomBar is
    // set.
    Move(Left(), Top(), kWidth, kHeight);
}

void frmRelevantIndicatorsTables::Form_Resize()
{
    if (!BottomBar)
        return;
    const double w = ScaleWidth(), h = ScaleHeight();
    BottomBar->Move(0, std::max(h - kBottomBarHeight, 0.0), w, kBottomBarHeight);
    cmdOK->Move(std::max(w - 1080 - 240, 0.0), 180, 1080, 375);
    // Left and width are kept as formatGrid set them; only the height is fitted. With a scale
    // height of 8400 the room is 8400 - 750 - 1350 - 120 = 6180 twips.
    PEGrid->Move(PEGrid->Left(), kGridTop, PEGrid->Width(), GridHeight(*PEGrid, h - kBottomBarHeight - kGridTop - 120));
}

void frmRelevantIndicatorsTables::formatGrid()
{
    CaseModel& m = theCase();
    indicator_ = theApp().CurrentIndicator;
    const int n = indicator_;
    // A number outside the text array gives an empty title instead of a read past its bounds.
    lbBoxTitle->SetCaption(n >= 0 && n <= m.IndicatorTexts.UBound(1) ? m.IndicatorTexts(n) : QString());

    const IndicatorTableLayout t = LayOutIndicatorTable(m, n);
    platform::FlexGrid& grid = *PEGrid;
    const int valueCol = int(t.colWidths.size()) - 1;
    ShapeGrid(grid, t.rows, t.colWidths, valueCol);
    grid.SetRedraw(false);
    grid.Move(std::max((ScaleWidth() - grid.Width()) / 2, 0.0), kGridTop);
    // Indicator 2 repeats its first label over several rows; merging draws equal neighbours in
    // column 0 as one cell.
    if (n == 2) {
        grid.SetMergeCells(1);
        grid.SetMergeCol(0, true);
    }
    // Where there are several captions, only column 1 is aligned here. 4 centres the text, 1 sets
    // it left.
    for (int c = 0; c < valueCol; ++c)
        if (c == 1 || t.captions.size() == 1)
            grid.SetColAlignment(c, n == 2 || IndicatorTableKindOf(n) == IndicatorTableKind::ByYear ? 4 : 1);
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < valueCol; ++c)
            grid.SetTextMatrix(r, c, IndicatorTableLabel(m, n, r, c));
        grid.SetTextMatrix(r, valueCol, platform::LocaleValueText(IndicatorTableValue(m, n, r)));
    }
    // The growth fill is given the grid's current row, so a new table starts with its first value
    // cell selected.
    if (t.rows > 0) {
        grid.SetRow(0);
        grid.SetCol(valueCol);
    }
    grid.SetRedraw(true);

    // The captions of the label columns, side by side from the grid's left edge.
    double left = grid.Left();
    // With the grid at 1800 and widths of 2000 and 1500, the captions start at 1800, 3800 and
    // 5300.
    for (int c = 0; c < 3; ++c) {
        const bool shown = c < int(t.captions.size());
        lblColumn[c]->SetVisible(shown);
        if (!shown)
            continue;
        lblColumn[c]->SetCaption(t.captions[c]);
        lblColumn[c]->Move(left, kGridTop - kCaptionGap, t.colWidths[std::size_t(c)]);
        left += t.colWidths[std::size_t(c)];
    }
    Picture2->SetVisible(t.growthPanel);
    txtGrowthRate->SetText(QStringLiteral("0"));
    Form_Resize();
}

void frmRelevantIndicatorsTables::btnGrRate_Click()
{
    // A rate that is not a number fills nothing; an empty one is a rate of 0.
    const std::optional<double> percent = GrowthRate(txtGrowthRate->Text());
    if (!percent)
        return;
    platform::FlexGrid& grid = *PEGrid;
    const int valueCol = grid.Cols() - 1;
    const RedrawOff off(grid);
    // Returned rows that the grid does not have are passed over.
    for (const FilledRow& f : FillIndicatorTableGrowth(theCase(), indicator_, grid.Row(), *percent))
        if (f.row >= 0 && f.row < grid.Rows())
            grid.SetTextMatrix(f.row, valueCol, f.text);
}

}  // namespace zeltan
