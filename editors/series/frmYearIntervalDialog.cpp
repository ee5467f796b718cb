/*
 * Edits a series that has one value for each time interval of each year, in a grid with two fixed
 * label columns and one value column. The selected sector, and the load where the dialog has one,
 * decide the series; cells are reached through Value(y, i), which yields the stored element
 * itself. Rows run through all intervals of year 1, then year 2 and so on. FillSeriesGrid and
 * RefreshData count along that order, while StoredText, StoreItem and Fill read year or interval
 * numbers back from the labels, so labels and order must agree.
 */
#include "editors/series/frmYearIntervalDialog.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/DemandRules.h"
#include "editors/series/GrowthFill.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/TypedNumber.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr int kYearWidth = 1400, kIntervalWidth = 1400, kValueWidth = 2150;
constexpr double kMargin = 240;
// The grid's border (two pixels on each side) and two pixels for the columns' rounding to pixels.
constexpr int kGridFrame = 90;
constexpr double kTopBand = 960;
constexpr double kGridTop = 1620, kGridHeight = 4860;  // twenty rows
// The panel starts at 240 + 5190 + 360 = 5790. The 5190 is the three columns, 1400 + 1400 + 2150 =
// 4950, with 240 to spare.
constexpr double kPanelLeft = kMargin + 5190 + 360, kPanelWidth = 2520;
constexpr double kFormWidth = kPanelLeft + kPanelWidth + kMargin;
// As in the source-series dialog, the final 750 equals the height of the strip that PlaceOkStrip
// lays along the bottom.
constexpr double kFormHeight = kGridTop + kGridHeight + 300 + 750;

FlatCombo* NewCombo(QWidget* parent, const QString& name)
{
    auto* combo = new FlatCombo(parent);
    combo->setObjectName(name);
    combo->InitProperties();
    combo->SetEnabled(true);
    return combo;
}

// Back style 0 is transparent, so the strip or panel behind the label shows through.
platform::Label* NewLabel(QWidget* parent, const QString& caption, double left, double top, double width)
{
    auto* label = new platform::Label(parent);
    label->SetCaption(caption);
    label->SetBackStyle(0);
    label->Move(left, top, width, 240);
    return label;
}

}  // namespace

// With loads, the load list takes the left edge and the sector list moves from 240 to 240 + 1800 =
// 2040. Without them neither lblLoad nor cbLoad is created here, so code that touches them must
// belong to a dialog built with withLoads.
frmYearIntervalDialog::frmYearIntervalDialog(const QString& name, bool withLoads) : frmSeriesDialog(name)
{
    SetBackColor(0x8000000F);
    chSContainer2 = new chSContainer(this);
    double left = kMargin;
    if (withLoads) {
        lblLoad = NewLabel(this, QStringLiteral("Pick the Load"), left, 150, 1800);
        cbLoad = NewCombo(this, QStringLiteral("cbLoad"));
        cbLoad->Move(left, 420, 1500);
        // filling_ holds back the reactions to changes the program makes itself. Both signals are
        // wired, so one pick may run LoadChanged twice, which the handler has to bear.
        connect(cbLoad, &FlatCombo::Change, this, [this] {
            if (!filling_)
                LoadChanged();
        });
        connect(cbLoad->JCombo, &platform::DropDownList::Picked, this, [this] {
            if (!filling_)
                LoadChanged();
        });
        left += 1800;
    }
    lblSector = NewLabel(this, QStringLiteral("Pick the Energy Sector"), left, 150, 3000);
    cbSector = NewCombo(this, QStringLiteral("cbSector"));
    cbSector->Move(left, 420, 3000);
    connect(cbSector, &FlatCombo::Change, this, [this] {
        if (!filling_)
            SectorChanged();
    });
    // A pick selects its item even when the item's text is the one shown, which raises no Change.
    connect(cbSector->JCombo, &platform::DropDownList::Picked, this, [this] {
        if (!filling_)
            SectorChanged();
    });

    lblVariable = new platform::Label(this);
    lblVariable->Move(kMargin, kTopBand + 120, 5000, 240);
    Label1 = NewLabel(this, QStringLiteral("Time interval"), kMargin + kYearWidth, kGridTop - 270, 2000);

    PEGrid = new platform::FlexGrid(this);
    PEGrid->setObjectName(QStringLiteral("PEGrid"));
    PEGrid->SetCols(3);
    PEGrid->SetFixedRows(0);
    // The year and interval labels are fixed columns, out of reach of cell editing. StoreItem
    // depends on that, since it finds its target from their text.
    PEGrid->SetFixedCols(2);
    PEGrid->SetRows(0);
    PEGrid->SetColAlignment(2, 7);
    PEGrid->Move(kMargin, kGridTop, 4950, kGridHeight);
    BuildPattern(PEGrid);

    Picture1 = new platform::PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->SetBorderStyle(0);
    Picture1->Move(kPanelLeft, kGridTop, kPanelWidth, 1800);
    lblFactor = NewLabel(Picture1, QStringLiteral("Growth Rate (%):"), 0, 0, 2000);
    txtGrowthRate = new FlatText(Picture1);
    txtGrowthRate->setObjectName(QStringLiteral("txtGrowthRate"));
    txtGrowthRate->InitProperties();
    txtGrowthRate->Move(0, 300, 1100, 345);
    // The three fill buttons differ only in name, caption, tip and top. They lead to Fill and not
    // to the base's GrowthRateFill, and the base's own btnGrRate is not created here.
    const auto button = [this](const QString& objectName, const QString& caption, const QString& tip, double top) {
        StdButton* b = NewDialogButton(Picture1, objectName, caption, Picture1->BackColor());
        b->SetToolTipText(tip);
        b->Move(1240, top, 1200, 375);
        return b;
    };
    btnGrRate_NEW = button(QStringLiteral("btnGrRate_NEW"), QStringLiteral("<<"),
                           QStringLiteral("Fill the whole table automatically using growth rate"), 285);
    btnGrRateY = button(QStringLiteral("btnGrRateY"), QStringLiteral("<< &Year"),
                        QStringLiteral("Fill only the first periods in each year using growth rate"), 735);
    btnGrRateP = button(QStringLiteral("btnGrRateP"), QStringLiteral("<< &Period"),
                        QStringLiteral("Fill only this year using growth rate"), 1185);
    connect(btnGrRate_NEW, &StdButton::Click, this, [this] { btnGrRate_NEW_Click(); });
    connect(btnGrRateY, &StdButton::Click, this, [this] { btnGrRateY_Click(); });
    connect(btnGrRateP, &StdButton::Click, this, [this] { btnGrRateP_Click(); });

    chSContainer1 = new chSContainer(this);
    cmdOK = NewDialogButton(chSContainer1, QStringLiteral("cmdOK"), QStringLiteral("&OK"), chSContainer1->BackColor(),
                            TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { OkClicked(); });
    // The frames are decoration: Tab passes them by.
    chSContainer1->setFocusPolicy(Qt::NoFocus);
    chSContainer2->setFocusPolicy(Qt::NoFocus);
}

// The rows are made before FillLists because showing a sector fills the grid, and rows that do not
// exist are skipped. LayOutGrid comes after it, when the selection is known, and fills once more.
void frmYearIntervalDialog::Form_Load()
{
    const AppState& app = theApp();
    const CaseModel& m = theCase();
    SelectedSector = 1;
    SectorNumbers.clear();
    // One row for each interval of each year: 20 years of 4 intervals make 80 rows.
    PEGrid->SetRows(m.IntervalCount * m.YearCount);
    setWindowIcon(AppIcon());
    SetCaption(app.CurrentVariableText);
    Move(Left(), Top(), kFormWidth, kFormHeight);
    Form_Resize();
    CenterForm(*this);
    SetTopMost(*this, true);
    ShowUnits();
    CreateGridEditor();
    FillLists();
    LayOutGrid();
    // The keyboard starts in the grid, on the first value of the series shown (first year, first
    // interval); the lists that choose the series are a Shift+Tab away.
    if (PEGrid->Rows() > 0) {
        // FillSeriesGrid leaves the current cell on the last row, so it is moved back here, after
        // the last fill of the load.
        PEGrid->SetRow(0);
        PEGrid->SetCol(2);
    }
    PEGrid->setFocus();
}

// cmdOK is the last of the controls used here to be created, so testing it covers the two strips
// as well.
void frmYearIntervalDialog::Form_Resize()
{
    if (!cmdOK)
        return;
    chSContainer2->Move(0, 0, ScaleWidth(), kTopBand);
    PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

// Offers the given sectors and remembers their numbers in list order, since the list may hold just
// some of the case's sectors. The handlers are held back during the rebuild, and the first sector
// is then shown with a single call. An empty list leaves SelectedSector and the grid as they were.
void frmYearIntervalDialog::ShowSectors(const std::vector<int>& sectors)
{
    const CaseModel& m = theCase();
    SectorNumbers = sectors;
    filling_ = true;
    cbSector->Clear();
    cbSector->SetText(QString());
    // The numbers index SectorNames directly, so the caller must pass valid sector numbers.
    for (int s : sectors)
        cbSector->AddItem(m.SectorNames(s));
    if (!sectors.empty())
        cbSector->SetListIndex(0);
    filling_ = false;
    if (!sectors.empty())
        SectorChanged();
}

// Turns the list position into a sector number. With sectors 2 and 5 offered, the second item has
// index 1, p is 2 and SectorNumbers[1] gives sector 5. No selection gives p = 0 and changes
// nothing.
void frmYearIntervalDialog::SectorChanged()
{
    const int p = cbSector->ListIndex() + 1;
    if (p < 1 || p > int(SectorNumbers.size()))
        return;
    SelectedSector = SectorNumbers[std::size_t(p - 1)];
    FillSeriesGrid();
}

// Rebuilds the rows from zero, so that no labels of an earlier layout remain, and fills them. The
// width is worked out after the rows are made because it depends on their number.
void frmYearIntervalDialog::LayOutGrid()
{
    const CaseModel& m = theCase();
    platform::FlexGrid& grid = *PEGrid;
    grid.SetRows(0);
    grid.SetRows(m.IntervalCount * m.YearCount);
    grid.SetColWidth(0, kYearWidth);
    grid.SetColWidth(1, kIntervalWidth);
    grid.SetColWidth(2, kValueWidth);
    grid.SetWidth(SeriesGridWidth({kYearWidth, kIntervalWidth, kValueWidth}, grid.Rows()) + kGridFrame);
    FillSeriesGrid();
}

// With 4 intervals a year, year 2, interval 3 lands in row 4 + 2 = 6. The counter r moves on even
// for rows the grid lacks, so it stays in step with year and interval. Afterwards the current cell
// is the last value.
void frmYearIntervalDialog::FillSeriesGrid()
{
    const CaseModel& m = theCase();
    platform::FlexGrid& grid = *PEGrid;
    grid.SetRedraw(false);
    int r = 0;
    for (int y = 1; y <= m.YearCount; ++y)
        for (int i = 1; i <= m.IntervalCount; ++i, ++r) {
            if (r >= grid.Rows())
                continue;
            // These labels are data as well as display: StoredText, StoreItem and Fill take the
            // numbers back out of them with NumberInText. A new label format must keep that number
            // readable.
            grid.SetTextMatrix(r, 0, DemandYearLabel(y));
            grid.SetTextMatrix(r, 1, DemandIntervalLabel(i));
            grid.SetTextMatrix(r, 2, SeriesText(Value(y, i)));
        }
    // Lets the equal year labels of neighbouring rows show as one cell; each row still holds its
    // own text, which the lookups by row need.
    grid.SetMergeCol(0, true);
    grid.SetRedraw(true);
    if (grid.Rows() > 0) {
        grid.SetRow(grid.Rows() - 1);
        grid.SetCol(2);
    }
}

// Walks the rows in the same order as FillSeriesGrid, so both loops must change together or values
// would land in the wrong interval. Each cell is paired with the stored element, and refusals are
// told once at the end.
void frmYearIntervalDialog::RefreshData()
{
    const CaseModel& m = theCase();
    platform::FlexGrid& grid = *PEGrid;
    RefusedCells refused;
    int r = 0;
    for (int y = 1; y <= m.YearCount; ++y)
        for (int i = 1; i <= m.IntervalCount; ++i, ++r) {
            if (r >= grid.Rows())
                continue;
            // A cell without a number (emptied, or pasted text) keeps the case value.
            ReadBackCell(grid, r, 2, Value(y, i), [](double v) { return SeriesText(v); }, refused);
        }
    refused.Tell();
    // The current cell ends on the last value, as it does after a fill.
    if (grid.Rows() > 0) {
        grid.SetRow(grid.Rows() - 1);
        grid.SetCol(2);
    }
}

// Finds year and interval from the row's labels and formats the value with SeriesText, as the fill
// does. A row outside the grid, a label column or a number outside the case's ranges gives a null
// text.
QString frmYearIntervalDialog::StoredText(int row, int col)
{
    const CaseModel& m = theCase();
    if (row < 0 || row >= PEGrid->Rows() || col != 2)
        return QString();
    const int y = NumberInText(PEGrid->TextMatrix(row, 0));
    const int i = NumberInText(PEGrid->TextMatrix(row, 1));
    if (y < 1 || y > m.YearCount || i < 1 || i > m.IntervalCount)
        return QString();
    return SeriesText(Value(y, i));
}

// The same checks as in StoredText come before Value is asked for an element. A value that fails
// them is dropped silently.
void frmYearIntervalDialog::StoreItem(int row, int col, double value)
{
    const CaseModel& m = theCase();
    if (row < 0 || row >= PEGrid->Rows() || col != 2)
        return;
    const int y = NumberInText(PEGrid->TextMatrix(row, 0));
    const int i = NumberInText(PEGrid->TextMatrix(row, 1));
    if (y >= 1 && y <= m.YearCount && i >= 1 && i <= m.IntervalCount)
        Value(y, i) = value;
}

void frmYearIntervalDialog::btnGrRate_NEW_Click() { Fill(0); }
void frmYearIntervalDialog::btnGrRateY_Click() { Fill(1); }
void frmYearIntervalDialog::btnGrRateP_Click() { Fill(2); }

// Runs the growth fill for one of three scopes: 0 covers the whole table, 1 the first interval of
// each year, and 2 the intervals of a single year. The series description gives IntervalGrowthFill
// the counts and two callbacks, through which it reads and writes the case without knowing the
// sector or load.
void frmYearIntervalDialog::Fill(int which)
{
    const CaseModel& m = theCase();
    platform::FlexGrid& grid = *PEGrid;
    if (grid.Rows() < 1)
        return;
    // A rate that is not a number, or a value too large, fills nothing; an empty rate is 0.
    IntervalSeries series;
    series.years = m.YearCount;
    series.intervals = m.IntervalCount;
    series.yearUnrounded = YearUnrounded();
    // The single-year fill works on the year of the grid's current row. After a refill or a
    // read-back that is the last year, until another cell is made current.
    series.periodYear = NumberInText(grid.TextMatrix(grid.Row(), 0));
    series.caseValue = [this](int y, int i) { return Value(y, i); };
    series.startStored = true;
    // Writes go through Value like typed entries, so filled numbers are in the case at once.
    series.store = [this](int y, int i, double v) { Value(y, i) = v; };
    const IntervalFill fill = which == 0 ? IntervalFill::All : which == 1 ? IntervalFill::Year : IntervalFill::Period;
    grid.SetRedraw(false);
    IntervalGrowthFill(grid, fill, txtGrowthRate->Text(), series);
    grid.SetRedraw(true);
}

}  // namespace zeltan
