/*
 * Edits two year series and two single areas of the case, and can fill a whole series from its
 * first year. The index 0 or 1 ties together a series, its grid, headings, growth panel and
 * button, and SeriesOfGrid turns it into the case array for both the cell edits and the fill. The
 * constructor creates the controls, some at provisional places. formatGrid must run before the
 * window is shown, since it shapes and fills the grids and sets the places that depend on their
 * widths.
 */
#include "analysis/frmRateOfDeforestation.h"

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
constexpr double kWidth = 11200, kHeight = 9000;
constexpr double kGridLeft = 5000, kGridTop = 1500, kGridGap = 1500, kBottomBarHeight = 750;

// Returns a reference into the case itself, so writing to the result changes the case. Any index
// other than 0 means the fellings.
VbArray<double, 1>& SeriesOfGrid(CaseModel& m, int grid)
{
    return grid == 0 ? m.FuelwoodProduction : m.ForestFellings;
}

// Row r holds year r + 1: row 4 writes year 5. With 10 years, rows 0 to 9 are stored and a row 10
// is ignored, as is a year the array does not reach.
void StoreYear(int grid, int row, double value)
{
    VbArray<double, 1>& series = SeriesOfGrid(theCase(), grid);
    if (row >= 0 && row < theCase().YearCount && series.InBounds(row + 1))
        series(row + 1) = value;
}

}  // namespace

frmRateOfDeforestation::frmRateOfDeforestation() : frmIndicatorInput(QStringLiteral("frmRateOfDeforestation"))
{
    const CaseModel& m = theCase();
    auto text = [&m](int k) { return k <= m.IndicatorTexts.UBound(1) ? m.IndicatorTexts(k) : QString(); };
    QFont bold(QStringLiteral("Tahoma"), 8, QFont::Bold);

    lbBoxTitle[0] = AddLabel(this, text(26), 150, 4000, 4000);
    // The box is given a function and not a reference, so the case is looked up whenever the
    // function is called. txtFAP below works the same way.
    txtFAF = AddNumberBox(this, QStringLiteral("txtFAF"), [] () -> double& { return theCase().ForestAreaEndYear; });
    txtFAF->Move(1000, 4500, 1500, 345);
    lbBoxTitle[1] = AddLabel(this, text(27), 150, 6500, 4000);
    txtFAP = AddNumberBox(this, QStringLiteral("txtFAP"), [] () -> double& { return theCase().ForestAreaPresentYear; });
    txtFAP->Move(1000, 7000, 1500, 345);
    // The left edge of 0 is provisional for these two headings; formatGrid moves them over their
    // grids.
    lbBoxTitle[2] = AddLabel(this, text(28), 0, 150, 1000, 900, 2);
    lbBoxTitle[3] = AddLabel(this, text(29), 0, 150, 1000, 900, 2);
    for (platform::Label* l : lbBoxTitle)
        l->SetFont(bold);

    PEGrid = AddGrid(this, QStringLiteral("PEGrid"), QStringLiteral("txtEditar"),
                     [](int row, double value) { StoreYear(0, row, value); });
    PEGrid1 = AddGrid(this, QStringLiteral("PEGrid1"), QStringLiteral("txtEditar1"),
                      [](int row, double value) { StoreYear(1, row, value); });
    for (int g = 0; g < 2; ++g) {
        lblColumn[g] = AddLabel(this, QStringLiteral("Year"), 0, kGridTop - 250, 1000, 255, 2);
        lblColumn[g]->SetFont(bold);
    }

    BottomBar = new chSContainer(this);
    for (int g = 0; g < 2; ++g) {
        GrowthPanel[g] = AddBarPanel(BottomBar, QStringLiteral("GrowthPanel%1").arg(g));
        txtGrowthRate[g] = new FlatText(GrowthPanel[g]);
        txtGrowthRate[g]->setObjectName(g == 0 ? QStringLiteral("txtGrowthRate") : QStringLiteral("txtGrowthRate1"));
        txtGrowthRate[g]->InitProperties();
        // Places here count from the panel, not the window. formatGrid sets the panel 1440 left of
        // the grid, which brings this box level with the grid's edge.
        txtGrowthRate[g]->Move(1440, 52, 1000, 345);
        lblFactor[g] = AddLabel(GrowthPanel[g], QStringLiteral("Growth Rate (%):"), 0, 105, 1400);
        lblFactor[g]->SetBackStyle(0);
        btnGrRate[g] = NewDialogButton(GrowthPanel[g], g == 0 ? QStringLiteral("btnGrRate") : QStringLiteral("btnGrRate1"),
                                       QStringLiteral("<<"), 0xD8E9EC);
        btnGrRate[g]->Move(1440 + 1000 + 100, 37, 600, 375);
        // g is captured by value, so each button keeps its own series index after the loop has
        // ended.
        connect(btnGrRate[g], &StdButton::Click, this, [this, g] { GrowthFill(g); });
    }
    Move(Left(), Top(), kWidth, kHeight);
}

void frmRateOfDeforestation::Form_Resize()
{
    if (!BottomBar)
        return;
    const double h = ScaleHeight();
    BottomBar->Move(0, std::max(h - kBottomBarHeight, 0.0), ScaleWidth(), kBottomBarHeight);
    for (platform::FlexGrid* g : {PEGrid, PEGrid1})
        g->Move(g->Left(), kGridTop, g->Width(), GridHeight(*g, h - kBottomBarHeight - kGridTop - 120));
}

void frmRateOfDeforestation::formatGrid()
{
    const CaseModel& m = theCase();
    // A negative year count gives empty grids, and one above MaxYears is cut to that limit.
    const int years = std::clamp(m.YearCount, 0, MaxYears);
    platform::FlexGrid* grids[2] = {PEGrid, PEGrid1};
    // Runs along the row of grids: if the first is 2300 wide, the second starts at 5000 + 2300 +
    // 1500 = 8800.
    double left = kGridLeft;
    for (int g = 0; g < 2; ++g) {
        platform::FlexGrid& grid = *grids[g];
        ShapeGrid(grid, years, {1000, 1000}, 1);
        grid.SetColAlignment(0, 4);
        grid.Move(left, kGridTop);
        const VbArray<double, 1>& series = g == 0 ? m.FuelwoodProduction : m.ForestFellings;
        grid.SetRedraw(false);
        for (int y = 1; y <= years; ++y) {
            grid.SetTextMatrix(y - 1, 0, QString::number(y));
            grid.SetTextMatrix(y - 1, 1, platform::LocaleValueText(series.InBounds(y) ? series(y) : 0.0));
        }
        if (years > 0) {
            grid.SetRow(0);
            grid.SetCol(1);
        }
        grid.SetRedraw(true);
        // Entries 0 and 1 of lbBoxTitle belong to the two area boxes, so the grid headings start
        // at entry 2.
        lbBoxTitle[2 + g]->Move(left - 150, 150, grid.Width() + 150, 900);
        lblColumn[g]->Move(left, kGridTop - 250, grid.ColWidth(0));
        // The rate box starts at the grid's left edge, its caption before it.
        PlaceBarPanel(*GrowthPanel[g], left - 1440, 105, 3200, 450);
        // Each refill puts the rate back to 0; a rate typed earlier is not kept.
        txtGrowthRate[g]->SetText(QStringLiteral("0"));
        left += grid.Width() + kGridGap;
    }
    FillNumberBoxes();
    // Comes last because the heights are worked out from the grids as they have just been shaped.
    Form_Resize();
}

// Grows the series from its year 1 value as stored in the case. All new values are obtained before
// the first is written, so a refused fill leaves both the series and the grid as they were.
void frmRateOfDeforestation::GrowthFill(int g)
{
    // A rate that is not a number fills nothing; an empty one is a rate of 0.
    const std::optional<double> rate = GrowthRate(txtGrowthRate[g]->Text());
    if (!rate)
        return;
    CaseModel& m = theCase();
    VbArray<double, 1>& series = SeriesOfGrid(m, g);
    const int years = std::clamp(m.YearCount, 0, MaxYears);
    // With no years, or an array that does not reach the last one, nothing is filled, rather than
    // a part of the series.
    if (years < 1 || !series.InBounds(years))
        return;
    platform::FlexGrid& grid = g == 0 ? *PEGrid : *PEGrid1;
    // A local object, so it covers the early return below as well as the normal end.
    const RedrawOff off(grid);
    const auto grown = GrowYearSeriesOrRefuse(series(1), *rate, years);
    if (!grown)
        return;
    for (const GrownYear& y : *grown) {
        series(y.year) = y.value;
        // The series takes every grown year, but the grid only those it has a row for; year 7 is
        // row 6.
        if (y.year - 1 < grid.Rows())
            grid.SetTextMatrix(y.year - 1, 1, y.text);
    }
}

}  // namespace zeltan
