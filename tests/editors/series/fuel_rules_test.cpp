// The rules of the fuel editors without windows: the rows of the fuel-cost tables, the fuel shares
// with their derived last share, and the texts and labels of the three editors.
#include "casemodel/NewCase.h"
#include "editors/series/FuelRules.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zeltan;

namespace {

const QLocale kC = QLocale::c();

// A case whose element 1 uses fuels 2, 5 and 9 and element 2 only fuel 3; element 3 uses none.
void ThreeElements(CaseModel& m, AppState& app)
{
    NewCase(m, app);
    m.YearCount = 2;
    m.GamsTechnologyCount = 3;
    m.ElementNames.ReDim(3);
    m.ElementNames(1) = "steam";
    m.ElementNames(2) = "engine";
    m.ElementNames(3) = "wind";
    m.TechnologyFuel.ReDim(3, MaxFuels);
    m.FuelMixPercent.ReDim(MaxFuels, 3, MaxYears);
    for (int f : {2, 5, 9})
        m.TechnologyFuel(1, f).Used = true;
    m.TechnologyFuel(2, 3).Used = true;
}

}  // namespace

TEST(FuelRules, FuelCostRowsByFuelAndByYear)
{
    // 18 fuels and 3 years: 54 rows in either grid.
    const std::vector<FuelYear> byFuel = FuelCostRows(18, 3, true);
    const std::vector<FuelYear> byYear = FuelCostRows(18, 3, false);
    ASSERT_EQ(byFuel.size(), 54u);
    ASSERT_EQ(byYear.size(), 54u);
    EXPECT_EQ(FuelCostItem(byFuel, 3), (FuelYear{2, 1}));
    EXPECT_EQ(FuelCostItem(byYear, 18), (FuelYear{1, 2}));
    // Every row maps back to itself through the item it holds, in both grids.
    for (bool fuelMajor : {true, false}) {
        const std::vector<FuelYear>& rows = fuelMajor ? byFuel : byYear;
        for (int r = 0; r < int(rows.size()); ++r)
            EXPECT_EQ(FuelCostRow(rows[std::size_t(r)], 18, 3, fuelMajor), r);
    }
    // Rows outside the list stand for nothing; items outside the table have no row.
    EXPECT_EQ(FuelCostItem(byFuel, -1), FuelYear{});
    EXPECT_EQ(FuelCostItem(byFuel, 54), FuelYear{});
    EXPECT_EQ(FuelCostRow({19, 1}, 18, 3, true), -1);
    EXPECT_EQ(FuelCostRow({1, 0}, 18, 3, false), -1);
    EXPECT_TRUE(FuelCostRows(0, 3, true).empty());
}

TEST(FuelRules, FuelCostValuesResolveByPositionNotByName)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    m.FuelNames(2) = m.FuelNames(1);   // two fuels of one name
    const std::vector<FuelYear> rows = FuelCostRows(m.FuelCount, m.YearCount, true);
    *FuelCostValue(m, 1, FuelCostItem(rows, m.YearCount)) = 7;   // fuel 2's first year
    EXPECT_EQ(m.FuelCosts(1, 2, 1), 7);
    EXPECT_EQ(m.FuelCosts(1, 1, 1), 0);
    // Nothing outside the table, and no index-0 slot for a row of no item.
    EXPECT_EQ(FuelCostValue(m, 1, FuelYear{}), nullptr);
    EXPECT_EQ(FuelCostValue(m, 3, {1, 1}), nullptr);
    EXPECT_EQ(FuelCostValue(m, 1, {MaxFuels + 1, 1}), nullptr);
}

TEST(FuelRules, TextsAndReadBack)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    const struct {
        double value;
        const char* cost;    // plain number text
        const char* share;   // "#######.0"
        const char* costDe;
    } cases[] = {
        {0, "0", ".0", "0"},
        {12.5, "12.5", "12.5", "12,5"},
        {-20, "-20", "-20.0", "-20"},
        {0.25, "0.25", ".3", "0,25"},
        {40, "40", "40.0", "40"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(FuelCostText(k.value, kC), k.cost) << k.value;
        EXPECT_EQ(FuelShareText(k.value, kC), k.share) << k.value;
        EXPECT_EQ(FuelCostText(k.value, de), k.costDe) << k.value;
        // A shown cost pasted back is the same value in its locale.
        EXPECT_EQ(FuelCostPasted(FuelCostText(k.value, de), de), k.value) << k.value;
    }
    // Pasted cells: the value of a number as the cell shows it, none for any other text.
    EXPECT_EQ(FuelCostPasted("12.500", kC), 12.5);
    for (const char* other : {"7 Euros", "abc", "", "12,5"})
        EXPECT_EQ(FuelCostPasted(other, kC), std::nullopt) << other;

    EXPECT_EQ(FuelShareColour(-0.1), 255u);
    EXPECT_EQ(FuelShareColour(0), 0u);

    EXPECT_EQ(ToleranceYearLabel(3), "3                ");
    EXPECT_EQ(ToleranceYearLabel(12).size(), 18);
    EXPECT_EQ(ToleranceText(45.5, kC), "45.5");
    EXPECT_EQ(ToleranceText(45.5, de), "45,5");
}

TEST(FuelRules, UsedFuelsAndListedElements)
{
    CaseModel m;
    AppState app;
    ThreeElements(m, app);
    EXPECT_EQ(UsedFuels(m, 1), (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(UsedFuels(m, 2), (std::vector<int>{3}));
    EXPECT_TRUE(UsedFuels(m, 3).empty());
    EXPECT_EQ(FuelMixElements(m), (std::vector<int>{1, 2}));
    // Only the fuels in use count.
    m.FuelCount = 8;
    EXPECT_EQ(UsedFuels(m, 1), (std::vector<int>{2, 5}));
    // Elements beyond the arrays have no fuels.
    EXPECT_TRUE(UsedFuels(m, 4).empty());
}

TEST(FuelRules, LastShareIsOneHundredLessTheOthers)
{
    CaseModel m;
    AppState app;
    ThreeElements(m, app);
    const struct {
        double a, b, last;
    } cases[] = {{30, 30, 40}, {70, 50, -20}, {70, 10, 20}, {0, 0, 100}};
    for (const auto& k : cases) {
        m.FuelMixPercent(2, 1, 1) = k.a;
        m.FuelMixPercent(5, 1, 1) = k.b;
        m.FuelMixPercent(9, 1, 1) = 30;
        EXPECT_EQ(StoreLastFuelShare(m, 1, 1), k.last);
        EXPECT_EQ(m.FuelMixPercent(9, 1, 1), k.last);
    }
    // One fuel: it is the last, 100; no fuel: nothing stored.
    EXPECT_EQ(LastFuelShare(m, 2, 1), 100);
    EXPECT_EQ(LastFuelShare(m, 3, 1), 0);
    EXPECT_EQ(StoreLastFuelShare(m, 3, 1), 0);
}

TEST(FuelRules, OpeningNormalisesEveryListedElementAndYear)
{
    CaseModel m;
    AppState app;
    ThreeElements(m, app);
    for (int y = 1; y <= 2; ++y)
        for (int f : {2, 5, 9})
            m.FuelMixPercent(f, 1, y) = 30;
    m.FuelMixPercent(3, 2, 2) = 55;
    m.FuelMixPercent(1, 3, 1) = 12;   // an element without fuels keeps what it has
    NormaliseAllTechnologies(m);
    EXPECT_EQ(m.FuelMixPercent(9, 1, 1), 40);
    EXPECT_EQ(m.FuelMixPercent(9, 1, 2), 40);
    EXPECT_EQ(m.FuelMixPercent(3, 2, 1), 100);
    EXPECT_EQ(m.FuelMixPercent(3, 2, 2), 100);
    EXPECT_EQ(m.FuelMixPercent(1, 3, 1), 12);
    // Years beyond the horizon are left alone.
    EXPECT_EQ(m.FuelMixPercent(9, 1, 3), 0);
}

TEST(FuelRules, FuelMixWidths)
{
    for (int years = 1; years <= 7; ++years)
        EXPECT_EQ(FuelMixDialogWidth(years), 6500) << years;
    for (int years = 8; years <= 20; ++years)
        EXPECT_EQ(FuelMixDialogWidth(years), 1800 + 600 * years) << years;
    EXPECT_EQ(FuelMixGridWidth(3), 3200);
}
