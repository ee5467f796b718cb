// The rules of the child series editors by technology: the rows they list and the case cell each
// row stands for (also when two elements share a name), value texts, the units line, column
// widths, the reading of pasted cells and the growth dialogs' base box in two locales.
#include "editors/series/ExplanatoryRules.h"
#include "editors/series/FuelRules.h"
#include "editors/series/GrowthFill.h"

#include <gtest/gtest.h>

using namespace zeltan;

namespace {

const QLocale kC = QLocale::c();
const QLocale kGerman(QLocale::German, QLocale::Germany);

// A case of `elements` elements over `years` years, elements 2 and 4 renewable.
CaseModel Elements(int elements, int years)
{
    CaseModel m;
    m.YearCount = years;
    m.GamsTechnologyCount = elements;
    m.ElementNames.ReDim(elements);
    m.ElementRenewable.ReDim(elements);
    for (int e = 1; e <= elements; ++e) {
        m.ElementNames(e) = QStringLiteral("element_%1").arg(e);
        m.ElementRenewable(e) = e == 2 || e == 4;
    }
    m.TechYearData.ReDim(8, elements, MaxYears);
    return m;
}

}  // namespace

TEST(ExplanatoryRules, ElementRowsByPlace)
{
    CaseModel m = Elements(2, 3);
    const std::vector<ElementYearRow> rows = ElementYearRows(ListedElements(m, false), m.YearCount);
    ASSERT_EQ(rows.size(), 6u);
    const ElementYearRow expected[] = {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {2, 2, 1}, {2, 2, 2}, {2, 2, 3}};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(rows[std::size_t(r)], expected[r]) << r;

    // The renewables potential lists the renewable elements only, placed one after the other.
    m = Elements(5, 2);
    const std::vector<ElementYearRow> renewable = ElementYearRows(ListedElements(m, true), 2);
    ASSERT_EQ(renewable.size(), 4u);
    EXPECT_EQ(renewable[2], (ElementYearRow{4, 2, 1}));
    m.ElementRenewable(2) = m.ElementRenewable(4) = false;
    EXPECT_TRUE(ListedElements(m, true).empty());
    EXPECT_TRUE(ListedElements(Elements(0, 3), false).empty());
}

// Two elements of one name: each row reaches its own element, so an edit of the second never
// lands in the first; a row outside the table reaches nothing.
TEST(ExplanatoryRules, SameNamedElementsKeepTheirOwnCells)
{
    CaseModel m = Elements(2, 3);
    m.ElementNames(2) = m.ElementNames(1);
    const std::vector<ElementYearRow> rows = ElementYearRows(ListedElements(m, false), 3);
    *TechYearValue(m, 2, rows[4]) = 42;
    EXPECT_EQ(m.TechYearData(2, 2, 2), 42);
    EXPECT_EQ(m.TechYearData(2, 1, 2), 0);
    EXPECT_EQ(TechYearValue(m, 9, rows[0]), nullptr);
    EXPECT_EQ(TechYearValue(m, 1, {3, 3, 1}), nullptr);
    EXPECT_EQ(TechYearValue(m, 1, {1, 1, 21}), nullptr);
}

TEST(ExplanatoryRules, ValueTextsAndUnitsLine)
{
    const struct {
        double v;
        const char* shown;
        const char* renewables;
    } cases[] = {
        {0, "0", "0"}, {0.5, ".500", "0.5"}, {-0.25, "-.250", "-0.25"}, {12.5, "12.500", "12.5"}, {1234.5678, "1234.568", "1234.5678"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TechYearValueText(c.v, false, kC), c.shown) << c.v;
        EXPECT_EQ(TechYearValueText(c.v, true, kC), c.renewables) << c.v;
    }
    EXPECT_EQ(TechYearValueText(12.5, false, kGerman), "12,500");
    EXPECT_EQ(TechYearValueText(12.5, true, kGerman), "12,5");
    EXPECT_EQ(IntervalValueText(0.125, kC), "0.125");
    EXPECT_EQ(VariableCaption("Investment cost", "Euros/kW"), "Investment cost (Euros/kW)");
}

TEST(ExplanatoryRules, ColumnWidths)
{
    // By technology and year: value G/3 - 1200, year G/6, the element the rest + 10 - 250.
    EXPECT_EQ(TechYearColumnWidths(9000), (std::array<int, 3>{5460, 1500, 1800}));
    EXPECT_EQ(TechYearColumnWidths(9003), (std::array<int, 3>{5462, 1500, 1801}));
    // By technology, year and interval: value W/3 - 250, period W/6 + 200, year W/6.
    EXPECT_EQ(IntervalColumnWidths(6000, true), (std::array<int, 4>{1810, 1000, 1200, 1750}));
    EXPECT_EQ(IntervalColumnWidths(6000, false), (std::array<int, 4>{1000, 1810, 1200, 1750}));
}

// A year or period column narrower than its labels need takes the room from the name column
// beside it, down to nothing; a wide enough one, and the grid's total, stay as they were.
TEST(ExplanatoryRules, LabelColumnsGetTheRoomTheirTextsNeed)
{
    const struct {
        const char* name;
        std::array<int, 4> got, want;
    } cases[] = {
        {"needs met", IntervalColumnWidths(6000, true, 1000, 1200), {1810, 1000, 1200, 1750}},
        {"year wider", IntervalColumnWidths(6000, true, 1300, 0), {1510, 1300, 1200, 1750}},
        {"both wider, by year", IntervalColumnWidths(6000, false, 1300, 1500), {1300, 1210, 1500, 1750}},
        {"name used up", IntervalColumnWidths(6000, true, 2500, 1600), {0, 2500, 1510, 1750}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(TechYearColumnWidths(9000, 1500), TechYearColumnWidths(9000));
    EXPECT_EQ(TechYearColumnWidths(9000, 2100), (std::array<int, 3>{4860, 2100, 1800}));
    // Fuel costs: value G/3 - 250, year G/6, the fuel's name the rest + 10 - 250.
    EXPECT_EQ(FuelCostColumnWidths(3300, true), (std::array<int, 3>{1660, 550, 850}));
    EXPECT_EQ(FuelCostColumnWidths(3300, false, 675), (std::array<int, 3>{675, 1535, 850}));
    // A column that must stay whole itself gives way only down to what it keeps.
    for (const auto& [keep, want] : {std::pair{0, std::vector<int>{2000, 2500}}, std::pair{2800, std::vector<int>{1700, 2800}},
                                     std::pair{3500, std::vector<int>{1500, 3000}}}) {
        std::vector<int> widths{1500, 3000};
        LabelRoom(widths, 0, 1, 2000, keep);
        EXPECT_EQ(widths, want) << keep;
    }
}

// Two technologies, three years, two intervals: twelve rows in each grid; every row finds its twin.
TEST(ExplanatoryRules, IntervalRowMaps)
{
    const std::vector<TechYearIntervalRow> byTech = IntervalRowsByTechnology(2, 3, 2);
    const std::vector<TechYearIntervalRow> byYear = IntervalRowsByYear(2, 3, 2);
    ASSERT_EQ(byTech.size(), 12u);
    ASSERT_EQ(byYear.size(), 12u);
    const int years[] = {1, 1, 2, 2, 3, 3}, periods[] = {1, 2, 1, 2, 1, 2};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(byTech[std::size_t(r)], (TechYearIntervalRow{1, years[r], periods[r]})) << r;
    const TechYearIntervalRow firstYear[] = {{1, 1, 1}, {1, 1, 2}, {2, 1, 1}, {2, 1, 2}};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(byYear[std::size_t(r)], firstYear[r]) << r;
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(byYear[std::size_t(IntervalRowInYearGrid(byTech[std::size_t(r)], 2, 2))], byTech[std::size_t(r)]);
        EXPECT_EQ(byTech[std::size_t(IntervalRowInTechnologyGrid(byYear[std::size_t(r)], 3, 2))], byYear[std::size_t(r)]);
    }

    // Positions run to the smaller of the element and selection counts, and stay in the array.
    CaseModel m;
    m.GamsTechnologyCount = 3;
    m.SelectedTechnologyCount = 2;
    m.SelectedTechnologyNames.ReDim(2);
    EXPECT_EQ(IntervalTechnologyCount(m), 2);
    m.SelectedTechnologyCount = 5;
    m.SelectedTechnologyNames.ReDim(5);
    EXPECT_EQ(IntervalTechnologyCount(m), 3);
    m.TechYearIntervalData.ReDim(4, 3, MaxYears, MaxIntervals);
    *TechYearIntervalValue(m, 4, {3, 20, 8}) = 1;
    EXPECT_EQ(m.TechYearIntervalData(4, 3, 20, 8), 1);
    EXPECT_EQ(TechYearIntervalValue(m, 4, {4, 1, 1}), nullptr);
    EXPECT_EQ(TechYearIntervalValue(m, 5, {1, 1, 1}), nullptr);
}

TEST(ExplanatoryRules, PastedCellsAndTheGrowthBase)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } pasted[] = {{"12.500", 12.5}, {".500", 0.5}, {"7 kW", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
                  {"-3", -3}, {"22,5", std::nullopt}};
    for (const auto& p : pasted)
        EXPECT_EQ(PastedCellValue(p.text, kC), p.value) << p.text;
    EXPECT_EQ(PastedCellValue("12,5", kGerman), 12.5);

    // A base left as the box shows it keeps its value in either locale.
    for (const QLocale& locale : {kC, kGerman}) {
        VbArray<double, 3> table;
        table.ReDim(2, 3, 5);
        GrowthDialogFill(table, 1, 3, 3, GrowthBaseText(1234.5, locale), "10", locale);
        EXPECT_EQ(table(1, 3, 1), 1234.5) << locale.name().toStdString();
        EXPECT_EQ(table(1, 3, 3), 1493.745) << locale.name().toStdString();
    }
    EXPECT_EQ(GrowthBaseText(1234.5, kGerman), "1234,5");
}
