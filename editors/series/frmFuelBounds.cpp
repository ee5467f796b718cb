/*
 * Edits the two yearly bounds of one fuel at a time, with no working copy: cell edits, pastes and
 * growth fills write straight into the case's FuelBounds, indexed by fuel, year and bound. Picking
 * a fuel in the list sets SelectedFuel and refills the grid, so SelectedFuel decides where each
 * later write goes. Grid row y - 1 is year y, and grid column k is bound k. While the list is
 * being built, filling_ holds back its signals.
 */
#include "editors/series/frmFuelBounds.h"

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
constexpr int kYearWidth = 1300, kBoundWidth = 1600;
constexpr double kMargin = 240;
// The grid's border (two pixels on each side) and two pixels for the columns' rounding to pixels.
constexpr int kGridFrame = 90;
constexpr double kTopBand = 960;
constexpr double kGridTop = 1620, kGridHeight = 4860;  // twenty rows
// The 4500 is the three columns together, 1300 + 1600 + 1600. The panel thus starts at 240 + 4500
// + 360 = 5100, and the form is 5100 + 2520 + 240 = 7860 wide.
constexpr double kPanelLeft = kMargin + 4500 + 360, kPanelWidth = 2520;
constexpr double kFormWidth = kPanelLeft + kPanelWidth + kMargin;
constexpr double kFormHeight = kGridTop + kGridHeight + 300 + 750;

// The label belongs to its parent, which deletes it. Back style 0 is transparent, so the band or
// panel behind shows through.
platform::Label* NewLabel(QWidget* parent, const QString& caption, double left, double top, double width)
{
    auto* label = new platform::Label(parent);
    label->SetCaption(caption);
    label->SetBackStyle(0);
    label->Move(left, top, width, 240);
    return label;
}

}  // namespace

frmFuelBounds::frmFuelBounds() : frmSeriesDialog(QStringLiteral("frmFuelBounds"))
{
    SetBackColor(0x8000000F);
    // The band is made first because Qt stacks later siblings above earlier ones. Label1 and
    // cbFuel are its siblings, not its children, and it would cover them if it were made after
    // them.
    chSContainer2 = new chSContainer(this);
    Label1 = NewLabel(this, QStringLiteral("Fuel"), kMargin, 360, 600);
    cbFuel = new FlatCombo(this);
    cbFuel->setObjectName(QStringLiteral("cbFuel"));
    cbFuel->InitProperties();
    cbFuel->SetEnabled(true);
    cbFuel->Move(kMargin + 660, 300, 3000);
    connect(cbFuel, &FlatCombo::Change, this, [this] {
        if (!filling_)
            FuelChanged();
    });
    // A pick selects its item even when the item's text is the one shown, which raises no Change.
    connect(cbFuel->JCombo, &platform::DropDownList::Picked, this, [this] {
        // If a pick raises Change as well, FuelChanged runs twice, and the second run only fills
        // the grid with the same values again.
        if (!filling_)
            FuelChanged();
    });

    lblVariable = new platform::Label(this);
    lblVariable->Move(kMargin, kTopBand + 120, 5000, 240);
    lblSource = NewLabel(this, QStringLiteral("Year"), kMargin, kGridTop - 270, kYearWidth);
    Label2 = NewLabel(this, QStringLiteral("Lower Bound"), kMargin + kYearWidth, kGridTop - 270, kBoundWidth);
    Label3 = NewLabel(this, QStringLiteral("Upper Bound"), kMargin + kYearWidth + kBoundWidth, kGridTop - 270,
                      kBoundWidth);

    PEGrid = new platform::FlexGrid(this);
    PEGrid->setObjectName(QStringLiteral("PEGrid"));
    PEGrid->SetCols(3);
    // The headings are the three labels above the grid, so no row is fixed and row 0 is year 1.
    PEGrid->SetFixedRows(0);
    PEGrid->SetFixedCols(1);
    PEGrid->SetRows(0);
    PEGrid->SetColAlignment(1, 7);
    PEGrid->SetColAlignment(2, 7);
    PEGrid->Move(kMargin, kGridTop, 4500, kGridHeight);
    // The column is recorded before the pattern's handler pops the Edit1 menu up.
    connect(PEGrid, &platform::FlexGrid::MouseDown, this, [this](int& button, int&, float&, float&) {
        if (button == 2)
            theApp().FuelBoundsGridCell = PEGrid->Col();
    });
    BuildPattern(PEGrid);

    Picture2 = new platform::PictureBox(this);
    Picture2->SetBorderStyle(0);
    Picture2->Move(kPanelLeft, kGridTop, kPanelWidth, 1400);
    Picture1 = new platform::PictureBox(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->SetBorderStyle(0);
    Picture1->Move(0, 0, kPanelWidth, 1400);
    lblFactor = NewLabel(Picture1, QStringLiteral("Growth Rate (%):"), 0, 0, 2000);
    txtGrowthRate = new FlatText(Picture1);
    txtGrowthRate->setObjectName(QStringLiteral("txtGrowthRate"));
    txtGrowthRate->InitProperties();
    txtGrowthRate->Move(0, 300, 1100, 345);
    const struct {
        const char* caption;
        const char* tip;
    } bounds[] = {{"<< &L.B.", "Lower Bound"}, {"<< &U.B.", "Upper Bound"}};
    // The number k serves as bound, grid column and array slot alike, so slot 0 of btnGrRateBound
    // stays null. The buttons sit at 285 and 285 + 450 = 735.
    for (int k = 1; k <= 2; ++k) {
        StdButton* b = NewDialogButton(Picture1, QStringLiteral("btnGrRate%1").arg(k),
                                       QString::fromLatin1(bounds[k - 1].caption), Picture1->BackColor());
        b->SetToolTipText(QString::fromLatin1(bounds[k - 1].tip));
        b->Move(1240, 285 + (k - 1) * 450, 1200, 375);
        connect(b, &StdButton::Click, this, [this, k] { btnGrRate_Click(k); });
        btnGrRateBound[std::size_t(k)] = b;
    }

    chSContainer1 = new chSContainer(this);
    cmdOK = NewDialogButton(chSContainer1, QStringLiteral("cmdOK"), QStringLiteral("&OK"), chSContainer1->BackColor(),
                            TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { OkClicked(); });
    // The frames are decoration: Tab passes them by.
    chSContainer1->setFocusPolicy(Qt::NoFocus);
    chSContainer2->setFocusPolicy(Qt::NoFocus);
}

void frmFuelBounds::Form_Load()
{
    // Fuel 1 stands until the list chooses one. In a case without fuels FuelChanged returns early
    // and this value is what LayOutGrid fills from.
    SelectedFuel = 1;
    PEGrid->SetRows(theCase().YearCount);
    setWindowIcon(AppIcon());
    SetCaption(theApp().CurrentVariableText);
    Move(Left(), Top(), kFormWidth, kFormHeight);
    Form_Resize();
    CenterForm(*this);
    SetTopMost(*this, true);
    FillFuelList();
    LayOutGrid();
    CreateGridEditor();
    ShowUnits();
    // The keyboard starts in the grid, on the first value of the series shown; the list that
    // chooses the series is a Shift+Tab away.
    PEGrid->setFocus();
}

void frmFuelBounds::Form_Resize()
{
    // cmdOK is the last control the constructor makes, so while it is null the frames moved below
    // may not exist yet.
    if (!cmdOK)
        return;
    chSContainer2->Move(0, 0, ScaleWidth(), kTopBand);
    PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

void frmFuelBounds::FillFuelList()
{
    const CaseModel& m = theCase();
    // Clearing the list, setting its text and selecting an item can each raise a signal. They are
    // ignored here, and one FuelChanged at the end does the work.
    filling_ = true;
    cbFuel->Clear();
    cbFuel->SetText(QString());
    // The count is held to the MaxFuels slots, and a negative count becomes an empty list.
    const int fuels = std::clamp(m.FuelCount, 0, MaxFuels);
    for (int f = 1; f <= fuels; ++f)
        cbFuel->AddItem(m.FuelNames(f));
    if (fuels > 0)
        cbFuel->SetListIndex(0);
    filling_ = false;
    FuelChanged();
}

void frmFuelBounds::FuelChanged()
{
    // The list counts from 0 and fuels from 1. With nothing selected the index is -1, which gives
    // fuel 0, and the fuel shown before stays selected.
    const int fuel = cbFuel->ListIndex() + 1;
    if (fuel < 1 || fuel > std::min(theCase().FuelCount, MaxFuels))
        return;
    SelectedFuel = fuel;
    FillSeriesGrid();
}

void frmFuelBounds::LayOutGrid()
{
    platform::FlexGrid& grid = *PEGrid;
    // Going through zero rows drops the old rows with their contents before the new ones are made.
    grid.SetRows(0);
    grid.SetRows(theCase().YearCount);
    grid.SetColWidth(0, kYearWidth);
    grid.SetColWidth(1, kBoundWidth);
    grid.SetColWidth(2, kBoundWidth);
    grid.SetColAlignment(0, 7);
    grid.SetWidth(SeriesGridWidth({kYearWidth, kBoundWidth, kBoundWidth}, grid.Rows()) + kGridFrame);
    FillSeriesGrid();
}

void frmFuelBounds::FillSeriesGrid()
{
    platform::FlexGrid& grid = *PEGrid;
    const CaseModel& m = theCase();
    // Painting is held until all cells are set, so a change of fuel shows in one step.
    grid.SetRedraw(false);
    for (int y = 1; y <= grid.Rows(); ++y) {
        grid.SetTextMatrix(y - 1, 0, BoundYearLabel(y));
        for (int k = 1; k <= 2; ++k)
            grid.SetTextMatrix(y - 1, k, PlainValueText(m.FuelBounds(SelectedFuel, y, k)));
    }
    grid.SetRedraw(true);
}

// Reads each bound cell back into the case through a reference to its value. Refused cells are
// gathered with the name of their bound and told together, after painting is on again, so the grid
// already shows the values that were kept.
void frmFuelBounds::RefreshData()
{
    platform::FlexGrid& grid = *PEGrid;
    CaseModel& m = theCase();
    RefusedCells refused;
    grid.SetRedraw(false);
    for (int y = 1; y <= grid.Rows(); ++y)
        for (int k = 1; k <= 2; ++k) {
            // A cell without a number (emptied, or pasted text) keeps the case value.
            ReadBackCell(grid, y - 1, k, m.FuelBounds(SelectedFuel, y, k), [](double v) { return PlainValueText(v); },
                         refused, k == 1 ? QStringLiteral("lower bound") : QStringLiteral("upper bound"));
        }
    grid.SetRedraw(true);
    refused.Tell();
}

QString frmFuelBounds::StoredText(int row, int col)
{
    // Column 0 holds the year labels and has no stored value, so it gets a null string like a cell
    // outside the grid.
    if (row < 0 || row >= PEGrid->Rows() || (col != 1 && col != 2))
        return QString();
    return PlainValueText(theCase().FuelBounds(SelectedFuel, row + 1, col));
}

// A row or column outside the bounds is dropped without a message; row 0 writes year 1.
void frmFuelBounds::StoreItem(int row, int col, double value)
{
    if (row >= 0 && row < PEGrid->Rows() && (col == 1 || col == 2))
        theCase().FuelBounds(SelectedFuel, row + 1, col) = value;
}

void frmFuelBounds::btnGrRate_Click(int k)
{
    platform::FlexGrid& grid = *PEGrid;
    if (k < 1 || k > 2 || grid.Rows() < 1)
        return;
    // A rate that is not a number, or a value too large, fills nothing; an empty rate is 0.
    CaseModel& m = theCase();
    // The fill starts from the case's year-1 value, not from the text in the cell. When it is
    // refused the list is empty and the loop does not run.
    const std::vector<FilledItem> items = GrowthFill(m.FuelBounds(SelectedFuel, 1, k), txtGrowthRate->Text(), grid.Rows());
    grid.SetRedraw(false);
    for (int y = 1; y <= int(items.size()); ++y) {
        m.FuelBounds(SelectedFuel, y, k) = items[std::size_t(y - 1)].value;
        // Year 1 is the start value and its cell already shows it, so only the later rows get new
        // text. Year 3, for example, takes items[2] and goes to row 2.
        if (y >= 2)
            grid.SetTextMatrix(y - 1, k, items[std::size_t(y - 1)].text);
    }
    grid.SetRedraw(true);
}

}  // namespace zeltan
