/*
 * Builds the electric or thermal assignment table from the case model and hands a clicked pair of
 * cells to the modal picker. Form_Load sizes the grid to the selected technologies; LoadData then
 * sets the captions and writes the stored assignments into the cells. A click leaves its
 * technology, sector, power kind and cell in the shared AppState, where the picker finds them. The
 * picker writes its result straight into this grid, so nothing is read back here when it closes.
 */
#include "editors/setup/frmTables.h"

#include "casemodel/CaseModel.h"
#include "controls/chrome/ScrollPanel.h"
#include "editors/setup/TableRules.h"
#include "editors/setup/frmTableParts.h"
#include "editors/setup/frmTablesDlg.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "utils/ProgramPictures.h"

#include <QApplication>
#include <algorithm>

namespace zeltan {

namespace {

// Kind and number column together fill one sector's width (1070 + 280 = 1350, kSectorWidth), so a
// change to one has to be balanced by the other.
constexpr int kKindWidth = 1070;
constexpr int kNumberWidth = 280;
constexpr int kRowHeight = 300;

}  // namespace

frmTables::frmTables()
    : Form(QStringLiteral("frmTables"), nullptr,
           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    BuildTableFrame(*this, lblSector, vLineHeader, horLine1, ispContents, Picture1, lblTech, horLine, verLine,
                    MSFlexGrid1);
    connect(MSFlexGrid1, &platform::FlexGrid::Click, this, [this] { GridClick(); });
    // Enter and Space on the current cell open its picker as a click does.
    connect(MSFlexGrid1, &platform::FlexGrid::KeyDown, this, [this](int& KeyCode, int& Shift) {
        // Keys pressed with a modifier are left to the grid. KeyCode is zeroed before the picker
        // opens, which marks the key as used up.
        if (Shift == 0 && (KeyCode == 13 || KeyCode == 32)) {
            KeyCode = 0;
            GridClick();
        }
    });
}

void frmTables::Form_Load()
{
    setWindowIcon(AppIcon());
    ispContents->Attach(Picture1);
    BuildTableGrid();
    CenterTableWindow(*this);
}

void frmTables::BuildTableGrid()
{
    platform::FlexGrid& grid = *MSFlexGrid1;
    const CaseModel& m = theCase();
    // A negative count is taken as none. Three selected technologies give six rows, and Rows() / 2
    // passes the three on to PlaceTableBars with a height of 600 twips each.
    grid.SetRows(2 * std::max(m.SelectedTechnologyCount, 0));
    for (int c = 0; c < grid.Cols(); c += 2) {
        grid.SetColWidth(c, kKindWidth);
        grid.SetColWidth(c + 1, kNumberWidth);
    }
    for (int r = 0; r < grid.Rows(); ++r)
        grid.SetRowHeight(r, kRowHeight);
    PlaceTableBars(grid, horLine, verLine, vLineHeader, 2 * kRowHeight, grid.Rows() / 2);
}

// The grid must have its rows by now, which BuildTableGrid sets during Form_Load. An index other
// than 1 or 2 changes the labels but neither the title nor the cells. The picker goes by
// TablesMode in AppState and not by this index, so the two have to agree.
void frmTables::LoadData(int index)
{
    const CaseModel& m = theCase();
    for (int i = 1; i <= std::min(m.SelectedTechnologyCount, MaxTechnologies); ++i)
        lblTech[i]->SetCaption(m.SelectedTechnologyNames(i));
    for (int j = 1; j <= MaxSectors; ++j)
        lblSector[j]->SetCaption(m.SectorNames(j));
    if (index == 1)
        SetCaption(QStringLiteral("Electric power"));
    else if (index == 2)
        SetCaption(QStringLiteral("Thermal power"));
    else
        return;
    FillTable(index);
}

void frmTables::FillTable(int index)
{
    CaseModel& m = theCase();
    const QStringList kinds = KindNames(m, index);
    platform::FlexGrid& grid = *MSFlexGrid1;
    grid.SetRedraw(false);
    for (int i = 1; i <= std::min(m.SelectedTechnologyCount, MaxTechnologies); ++i) {
        // i is the position among the selected technologies and decides the row; t is the
        // technology's own number, by which the assignment is stored.
        const int t = m.SelectedTechnologyNumbers(i);
        for (int j = 1; j <= MaxSectors; ++j)
            for (int a = 1; a <= 2; ++a) {
                const LoadAssignment* stored = AssignmentFor(m, index, t, j, a);
                // A missing assignment or a kind of 0 or less writes nothing into its two cells.
                if (!stored || stored->Kind <= 0)
                    continue;
                grid.SetTextMatrix(AssignmentRow(i, a), KindColumn(j), AssignmentKindText(kinds, *stored));
                grid.SetTextMatrix(AssignmentRow(i, a), KindColumn(j) + 1, AssignmentLoadText(*stored));
            }
    }
    grid.SetRedraw(true);
}

void frmTables::MarkPair(int row, int kindCol, bool marked)
{
    platform::FlexGrid& grid = *MSFlexGrid1;
    if (row < 0 || row >= grid.Rows() || kindCol < 0 || kindCol + 1 >= grid.Cols())
        return;
    // The colours apply to the current cell, so each cell is made current in turn. The current
    // cell is left on the number column, and callers that need it elsewhere have to set it
    // afterwards.
    for (int c : {kindCol, kindCol + 1}) {
        grid.SetRow(row);
        grid.SetCol(c);
        grid.SetCellForeColor(marked ? kMarkForeColor : 0);
        grid.SetCellBackColor(marked ? kMarkBackColor : 0x00FFFFFF);
    }
}

void frmTables::GridClick()
{
    platform::FlexGrid& grid = *MSFlexGrid1;
    const std::optional<TableCell> cell = AssignmentCellAt(theCase(), grid.Row(), grid.Col());
    if (!cell)
        return;
    AppState& app = theApp();
    app.TablesDlgTechnology = cell->technology;
    app.TablesDlgPowerKind = cell->powerKind;
    app.TablesDlgSector = cell->sector;
    app.TablesDlgRow = cell->row;
    // Must be worked out before MarkPair moves the current cell. With the kind in column 4, a
    // click on 4 gives partner 5 and a click on 5 gives partner 4.
    app.TablesDlgCol = cell->col;
    // The current cell ends on the partner of the clicked one.
    const int partner = grid.Col() == cell->col ? cell->col + 1 : cell->col;
    MarkPair(cell->row, cell->col, true);
    grid.SetRow(cell->row);
    grid.SetCol(partner);
    frmTablesDlg& picker = frmTablesDlg::instance();
    // SetData reads the AppState fields filled above, so they have to be complete first. The
    // marking is taken off by the picker's Form_Unload, not here.
    picker.SetData();
    picker.Show(platform::vbModal);
}

void frmTables::Form_Resize()
{
    FitTablePanel(*this, ispContents);
}

void frmTables::Form_Unload(int& cancel)
{
    if (ispContents->Content())
        ispContents->Detach();
}

}  // namespace zeltan
