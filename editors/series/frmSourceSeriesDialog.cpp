/*
 * Edits one row of a two-dimensional case array, by source row and year, in a grid with one line
 * per year. The derived dialog names the array through Series(), and the combo box sets
 * SelectedSourceRow; the fill, store and read-back methods combine the two on each call and keep
 * no copy. On load the list is filled first, which selects a source, and then the grid is laid out
 * and filled. The array is indexed directly, so the row checks in StoredText, StoreItem and
 * StoreFilled are what keeps the year in range.
 */
#include "editors/series/frmSourceSeriesDialog.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/DemandRules.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/TypedNumber.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

#include <algorithm>

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr int kYearWidth = 1800, kValueWidth = 2150;
constexpr double kMargin = 240;
// The grid's border (two pixels on each side) and two pixels for the columns' rounding to pixels.
constexpr int kGridFrame = 90;
constexpr double kTopBand = 960;
constexpr double kGridTop = 1620, kGridHeight = 4860;  // twenty rows
// The panel starts at 240 + 3950 + 360 = 4550, right of the grid, which makes the form 4550 + 2280
// + 240 = 7070 wide.
constexpr double kPanelLeft = kMargin + 3950 + 360, kPanelWidth = 2280;
constexpr double kFormWidth = kPanelLeft + kPanelWidth + kMargin;
// This gives 1620 + 4860 + 300 + 750 = 7530. The last 750 equals the strip height in PlaceOkStrip,
// so the two have to change together.
constexpr double kFormHeight = kGridTop + kGridHeight + 300 + 750;

}  // namespace

// Only builds and wires the controls. Series() is pure virtual at this level and cannot be called
// during construction, so filling the grid is left to Form_Load.
frmSourceSeriesDialog::frmSourceSeriesDialog(const QString& name, const QString& comboName) : frmSeriesDialog(name)
{
    SetBackColor(0x8000000F);
    chSContainer2 = new chSContainer(this);
    SourceCombo = new FlatCombo(this);
    SourceCombo->setObjectName(comboName);
    SourceCombo->InitProperties();
    SourceCombo->SetEnabled(true);
    SourceCombo->Move(kMargin, 300, 5400);
    // While filling_ is set, changes made by the program itself are ignored; FillSources makes one
    // call of its own at the end.
    connect(SourceCombo, &FlatCombo::Change, this, [this] {
        if (!filling_)
            SourceChanged();
    });
    // A pick selects its item even when the item's text is the one shown, which raises no Change.
    connect(SourceCombo->JCombo, &platform::DropDownList::Picked, this, [this] {
        if (!filling_)
            SourceChanged();
    });

    lblVariable = new platform::Label(this);
    lblVariable->Move(kMargin, kTopBand + 120, 5400, 240);
    lblSource = new platform::Label(this);
    lblSource->SetCaption(QStringLiteral("Year"));
    lblSource->SetBackStyle(0);
    lblSource->Move(kMargin, kGridTop - 270, kYearWidth, 240);

    PEGrid = new platform::FlexGrid(this);
    PEGrid->setObjectName(QStringLiteral("PEGrid"));
    PEGrid->SetCols(2);
    PEGrid->SetFixedRows(0);
    PEGrid->SetFixedCols(1);
    PEGrid->SetRows(0);
    PEGrid->SetColAlignment(1, 7);
    PEGrid->Move(kMargin, kGridTop, 3950, kGridHeight);
    BuildPattern(PEGrid);

    Picture1 = new platform::PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->SetBorderStyle(0);
    Picture1->Move(kPanelLeft, kGridTop, kPanelWidth, 900);
    lblFactor = new platform::Label(Picture1);
    lblFactor->SetCaption(QStringLiteral("Growth Rate (%):"));
    lblFactor->Move(0, 0, 2000, 240);
    txtGrowthRate = new FlatText(Picture1);
    txtGrowthRate->setObjectName(QStringLiteral("txtGrowthRate"));
    txtGrowthRate->InitProperties();
    txtGrowthRate->Move(0, 300, 1200, 345);
    btnGrRate = NewDialogButton(Picture1, QStringLiteral("btnGrRate"), QStringLiteral("<<"), Picture1->BackColor());
    btnGrRate->Move(1320, 285, 600, 375);
    connect(btnGrRate, &StdButton::Click, this, [this] { GrowthRateFill(); });

    chSContainer1 = new chSContainer(this);
    cmdOK = NewDialogButton(chSContainer1, QStringLiteral("cmdOK"), QStringLiteral("&OK"), chSContainer1->BackColor(),
                            TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { OkClicked(); });
    // The frames are decoration: Tab passes them by.
    chSContainer1->setFocusPolicy(Qt::NoFocus);
    chSContainer2->setFocusPolicy(Qt::NoFocus);
}

// SelectedSourceRow starts at 1 because LayOutGrid fills the grid even when there is no source to
// pick, and the array needs a valid row then. The rows are made before FillSources, whose
// SourceChanged already writes to the grid.
void frmSourceSeriesDialog::Form_Load()
{
    const CaseModel& m = theCase();
    SelectedSourceRow = 1;
    PEGrid->SetRows(m.YearCount);
    setWindowIcon(AppIcon());
    SetCaption(theApp().CurrentVariableText);
    Move(Left(), Top(), kFormWidth, kFormHeight);
    // Called directly so that the strips are placed whether or not the Move above raises a resize.
    Form_Resize();
    CenterForm(*this);
    SetTopMost(*this, true);
    FillSources();
    LayOutGrid();
    CreateGridEditor();
    ShowUnits();
    // The keyboard starts in the grid, on the first value of the series shown; the list that
    // chooses the series is a Shift+Tab away.
    PEGrid->setFocus();
}

// cmdOK is made after both strips, so once it exists all three can be moved.
void frmSourceSeriesDialog::Form_Resize()
{
    if (!cmdOK)
        return;
    chSContainer2->Move(0, 0, ScaleWidth(), kTopBand);
    PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

// Rebuilds the list with filling_ set and then shows the selected source once, instead of once for
// every change on the way.
void frmSourceSeriesDialog::FillSources()
{
    const CaseModel& m = theCase();
    filling_ = true;
    SourceCombo->Clear();
    SourceCombo->SetText(QString());
    // A negative count becomes 0 and one above MaxPrimaryForms is cut to it, so no source row
    // beyond that limit is offered.
    const int rows = std::clamp(m.PrimaryFormCount, 0, MaxPrimaryForms);
    for (int k = 1; k <= rows; ++k)
        SourceCombo->AddItem(SourceOffer(m, k));
    if (rows > 0)
        SourceCombo->SetListIndex(0);
    filling_ = false;
    SourceChanged();
}

// List index 0 is source row 1. An index of -1, meaning no selection, gives row 0 and is refused,
// so the previous row and the cells shown stay as they were.
void frmSourceSeriesDialog::SourceChanged()
{
    const int row = SourceCombo->ListIndex() + 1;
    if (row < 1 || row > std::min(theCase().PrimaryFormCount, MaxPrimaryForms))
        return;
    SelectedSourceRow = row;
    FillSeriesGrid();
}

// Setting zero rows first clears old cells. The width depends on the final row count, so it is
// worked out after the rows are made.
void frmSourceSeriesDialog::LayOutGrid()
{
    platform::FlexGrid& grid = *PEGrid;
    grid.SetRows(0);
    grid.SetRows(theCase().YearCount);
    grid.SetColWidth(0, kYearWidth);
    grid.SetColWidth(1, kValueWidth);
    grid.SetColAlignment(0, 7);
    grid.SetWidth(SeriesGridWidth({kYearWidth, kValueWidth}, grid.Rows()) + kGridFrame);
    FillSeriesGrid();
}

// Every grid row is taken as a year, row 0 being year 1, so the grid must not have more rows than
// the array has years.
void frmSourceSeriesDialog::FillSeriesGrid()
{
    platform::FlexGrid& grid = *PEGrid;
    VbArray<double, 2>& series = Series();
    grid.SetRedraw(false);
    for (int y = 1; y <= grid.Rows(); ++y) {
        grid.SetTextMatrix(y - 1, 0, SourceYearLabel(y));
        grid.SetTextMatrix(y - 1, 1, PlainValueText(series(SelectedSourceRow, y)));
    }
    grid.SetRedraw(true);
}

// Each cell is paired with its array element, so accepted numbers go to the selected source row.
// Refusals are gathered and told once, after redrawing is back on.
void frmSourceSeriesDialog::RefreshData()
{
    platform::FlexGrid& grid = *PEGrid;
    VbArray<double, 2>& series = Series();
    RefusedCells refused;
    grid.SetRedraw(false);
    // A cell without a number (emptied, or pasted text) keeps the case value.
    for (int y = 1; y <= grid.Rows(); ++y)
        ReadBackCell(grid, y - 1, 1, series(SelectedSourceRow, y), [](double v) { return PlainValueText(v); }, refused);
    grid.SetRedraw(true);
    refused.Tell();
}

// A row outside the grid or the label column gives a null text before the array is touched; row
// -1, for instance, would otherwise ask for year 0.
QString frmSourceSeriesDialog::StoredText(int row, int col)
{
    if (row < 0 || row >= PEGrid->Rows() || col != 1)
        return QString();
    return PlainValueText(Series()(SelectedSourceRow, row + 1));
}

// A value for any other cell is dropped without a message.
void frmSourceSeriesDialog::StoreItem(int row, int col, double value)
{
    if (row >= 0 && row < PEGrid->Rows() && col == 1)
        Series()(SelectedSourceRow, row + 1) = value;
}

int frmSourceSeriesDialog::FillCount() const
{
    return PEGrid->Rows();
}

// Items count from 1 like the years, so the item indexes the array without the + 1 that StoreItem
// needs.
void frmSourceSeriesDialog::StoreFilled(int item, double value)
{
    if (item >= 1 && item <= PEGrid->Rows())
        Series()(SelectedSourceRow, item) = value;
}

// An empty grid starts from 0, so year 1 is not read when there are no years.
double frmSourceSeriesDialog::FillStart() { return PEGrid->Rows() >= 1 ? Series()(SelectedSourceRow, 1) : 0; }

}  // namespace zeltan
