/*
 * Edits one yearly series per pollutant in a two-column grid, with the year label in the fixed
 * column and the tolerated amount beside it. A pick in cbSource sets SelectedPollutant, and the
 * fill, store and read-back methods then look their value up through ToleranceValue with that
 * number, so it must be set before any of them runs. Entries go straight into the case, which
 * leaves the inherited OkClicked with nothing to save. Grid rows count from 0 and years from 1,
 * hence the row + 1 and y - 1 throughout.
 */
#include "editors/series/frmPolutantTolerance.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/FuelRules.h"
#include "editors/series/TypedNumber.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr int kYearColWidth = 1800;
constexpr int kValueColWidth = 2150;
constexpr double kTopStripHeight = 1200;
constexpr double kGridTop = 1380;
constexpr double kGridHeight = 5200;   // twenty rows
constexpr double kGridBorder = 60;   // the frame, both sides
constexpr double kFormWidth = 7900;
constexpr double kFormHeight = 7900;
constexpr int kRightCentre = 7;

}  // namespace

frmPolutantTolerance::frmPolutantTolerance() : frmSeriesDialog(QStringLiteral("frmPolutantTolerance"))
{
    SetBackColor(0x8000000F);
    // The labels lie on the form over the top strip: the strip paints no labels of its own.
    chSContainer2 = new chSContainer(this);
    cbSource = new FlatCombo(chSContainer2);
    cbSource->setObjectName(QStringLiteral("cbSource"));
    cbSource->InitProperties();
    cbSource->Move(200, 150, 3950, 315);
    lblVariable = new platform::Label(this);
    lblVariable->SetForeColor(0x808080);
    lblVariable->SetBackStyle(0);
    lblVariable->Move(200, 540, 6000, 240);
    lblSource = new platform::Label(this);
    lblSource->SetCaption(QStringLiteral("Year"));
    lblSource->SetBackStyle(0);
    lblSource->Move(200, 900, 1800, 240);

    Picture2 = new platform::PictureBox(this);
    Picture2->SetBorderStyle(0);
    Picture2->Move(200, kGridTop, kYearColWidth + kValueColWidth + 300, kGridHeight);
    PEGrid = new platform::FlexGrid(Picture2);
    PEGrid->setObjectName(QStringLiteral("PEGrid"));
    PEGrid->SetCols(2);
    PEGrid->SetFixedRows(0);
    PEGrid->SetFixedCols(1);
    PEGrid->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    PEGrid->SetScrollBars(2);
    PEGrid->Move(0, 0, kYearColWidth + kValueColWidth + kGridBorder, kGridHeight);
    // The grid must already have its container, because BuildPattern creates the floating editor
    // box in the grid's parent, here Picture2.
    BuildPattern(PEGrid);

    Picture1 = new platform::PictureBox(this);
    Picture1->SetBorderStyle(0);
    Picture1->Move(4700, kGridTop, 2900, 900);
    lblFactor = new platform::Label(Picture1);
    lblFactor->SetCaption(QStringLiteral("Growth Rate (%):"));
    lblFactor->Move(0, 0, 2000, 240);
    txtGrowthRate = new FlatText(Picture1);
    txtGrowthRate->InitProperties();
    txtGrowthRate->Move(0, 300, 1200, 345);
    btnGrRate = NewDialogButton(Picture1, QStringLiteral("btnGrRate"), QStringLiteral("<<"), Picture1->BackColor());
    btnGrRate->Move(1320, 285, 600, 375);
    connect(btnGrRate, &StdButton::Click, this, [this] { GrowthRateFill(); });
    lblVariable->raise();
    lblSource->raise();

    chSContainer1 = new chSContainer(this);
    cmdOK = NewDialogButton(chSContainer1, QStringLiteral("cmdOK"), QStringLiteral("&OK"), chSContainer1->BackColor(),
                            TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { OkClicked(); });
    // The frames of the strips are decoration: Tab passes them by.
    chSContainer1->setFocusPolicy(Qt::NoFocus);
    chSContainer2->setFocusPolicy(Qt::NoFocus);

    // Every Change shows the series of the item shown, also while the list is filled.
    connect(cbSource, &FlatCombo::Change, this, [this] {
        // ListIndex counts from 0 and pollutants from 1. The number is set before the fill because
        // FillSeriesGrid reads it to find the series.
        SelectedPollutant = cbSource->ListIndex() + 1;
        FillSeriesGrid();
    });
}

// The grid gets its rows before the list is filled, since each Change runs FillSeriesGrid, which
// writes no further than the rows that exist. LayOutGrid then rebuilds the rows and fills them
// again with the first pollutant selected.
void frmPolutantTolerance::Form_Load()
{
    const CaseModel& m = theCase();
    SelectedPollutant = 1;
    PEGrid->SetRows(std::max(m.YearCount, 0));
    SetCaption(theApp().CurrentVariableText);
    Move(Left(), Top(), kFormWidth, kFormHeight);
    chSContainer2->Move(0, 0, ScaleWidth(), kTopStripHeight);
    CenterForm(*this);
    SetTopMost(*this, true);

    cbSource->Clear();
    // The list gets one item for every pollutant number, blank where the case has no name. Leaving
    // the unnamed ones out would break the rule that list position + 1 is the pollutant number.
    for (int p = 1; p <= MaxPollutants; ++p)
        cbSource->AddItem(p <= m.PollutantNames.UBound() ? m.PollutantNames(p) : QString());
    cbSource->SetListIndex(0);

    LayOutGrid();
    CreateGridEditor();
    ShowUnits();
    // The keyboard starts in the grid, on the first value of the series shown; the list that
    // chooses the series is a Shift+Tab away.
    PEGrid->setFocus();
}

// A resize that arrives before the constructor has made cmdOK is ignored; the strip and the button
// are created together.
void frmPolutantTolerance::Form_Resize()
{
    if (cmdOK)
        PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

// Sizes the grid to its content. Up to 20 rows it is 1800 + 2150 + 60 = 4010 twips wide; from 21
// rows on, 240 more for the scroll bar make 4250, exactly the width the constructor gives
// Picture2. Widening a column therefore means widening Picture2 too. An empty grid is still laid
// out one row high.
void frmPolutantTolerance::LayOutGrid()
{
    platform::FlexGrid& g = *PEGrid;
    // Going through zero rows drops the cells of an earlier load before the new rows are made.
    g.SetRows(0);
    g.SetRows(std::max(theCase().YearCount, 0));
    g.SetColWidth(0, kYearColWidth);
    g.SetColWidth(1, kValueColWidth);
    g.SetColAlignment(0, kRightCentre);
    // The columns inside the grid's frame, so that the right end of the values is not cut.
    g.SetWidth(kYearColWidth + kValueColWidth + kGridBorder + (g.Rows() >= 21 ? 240 : 0));
    // As high as its rows, up to the twenty of the longest horizon.
    g.SetHeight(std::min(kGridHeight, std::max(g.Rows(), 1) * double(g.RowHeight(0)) + kGridBorder));
    FillSeriesGrid();
}

// Copies the selected series from the case to the grid and writes nothing back. The loop stops at
// the shorter of the case's years and the grid's rows, and a year for which ToleranceValue gives
// null shows an empty cell.
void frmPolutantTolerance::FillSeriesGrid()
{
    CaseModel& m = theCase();
    platform::FlexGrid& g = *PEGrid;
    g.SetRedraw(false);
    for (int y = 1; y <= m.YearCount && y <= g.Rows(); ++y) {
        const double* v = ToleranceValue(m, SelectedPollutant, y);
        g.SetTextMatrix(y - 1, 0, ToleranceYearLabel(y));
        g.SetTextMatrix(y - 1, 1, v ? ToleranceText(*v) : QString());
    }
    g.SetRedraw(true);
}

// Uses ToleranceText as FillSeriesGrid does, so a stored entry looks the same as after a refill.
// The label column and years without a value yield a null text.
QString frmPolutantTolerance::StoredText(int row, int col)
{
    const double* v = col == 1 ? ToleranceValue(theCase(), SelectedPollutant, row + 1) : nullptr;
    return v ? ToleranceText(*v) : QString();
}

// The column is not checked because the grid has a single value column. A value for a row without
// a stored year is dropped.
void frmPolutantTolerance::StoreItem(int row, int, double value)
{
    if (double* v = ToleranceValue(theCase(), SelectedPollutant, row + 1))
        *v = value;
}

// The smaller of the two counts keeps the growth fill inside both the case and the grid.
int frmPolutantTolerance::FillCount() const { return std::min(theCase().YearCount, PEGrid->Rows()); }

// Items count from 1 and rows from 0: item 3 becomes row 2, which StoreItem turns back into year
// 3.
void frmPolutantTolerance::StoreFilled(int item, double value) { StoreItem(item - 1, 1, value); }

double frmPolutantTolerance::FillStart()
{
    const double* v = ToleranceValue(theCase(), SelectedPollutant, 1);
    return v ? *v : 0;
}

// Runs after a paste to bring the cells into the case. Each cell is paired with the case value
// itself through v, and years without one are skipped. Refused cells are collected along the way
// and reported once, after redrawing is back on.
void frmPolutantTolerance::RefreshData()
{
    CaseModel& m = theCase();
    platform::FlexGrid& g = *PEGrid;
    RefusedCells refused;
    g.SetRedraw(false);
    for (int y = 1; y <= g.Rows(); ++y) {
        double* v = ToleranceValue(m, SelectedPollutant, y);
        if (!v)
            continue;
        ReadBackCell(g, y - 1, 1, *v, [](double d) { return ToleranceText(d); }, refused);
    }
    g.SetRedraw(true);
    refused.Tell();
}

}  // namespace zeltan
