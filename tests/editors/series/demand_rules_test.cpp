// The rules of the demand, engine-demand, source and fuel-bounds dialogs without windows: rows and
// labels read back, grid widths, the loads, sectors and source rows offered, and value texts.
#include "editors/series/DemandRules.h"

#include "casemodel/NewCase.h"
#include "editors/series/SeriesRules.h"

#include <gtest/gtest.h>

using namespace zeltan;

namespace {

const QLocale kC = QLocale::c();

// A new case with the technology slotNumbers given selected, in ascending order.
void Select(CaseModel& m, std::initializer_list<int> slotNumbers)
{
    m.SelectedTechnologyCount = int(slotNumbers.size());
    SizeSelectionArrays(m);
    int t = 0;
    for (int slot : slotNumbers) {
        m.TechnologyTable(slot).Selected = true;
        m.SelectedTechnologyNumbers(++t) = slot;
    }
}

class DemandRules : public ::testing::Test {
protected:
    void SetUp() override { NewCase(m, app); }
    CaseModel m;
    AppState app;
};

}  // namespace

TEST(DemandGrid, EveryRowReadsBackItsYearAndIntervalFromItsLabels)
{
    for (const auto& [years, intervals] : {std::pair{3, 4}, {20, 8}, {1, 1}}) {
        std::vector<std::pair<int, int>> rows(std::size_t(years * intervals));
        for (int y = 1; y <= years; ++y)
            for (int i = 1; i <= intervals; ++i) {
                const int r = YearIntervalRow(y, i, intervals);
                ASSERT_GE(r, 0);
                ASSERT_LT(r, years * intervals);
                rows[std::size_t(r)] = {NumberInText(DemandYearLabel(y)), NumberInText(DemandIntervalLabel(i))};
            }
        for (int r = 0; r < years * intervals; ++r)
            EXPECT_EQ(rows[std::size_t(r)], std::make_pair(r / intervals + 1, r % intervals + 1)) << years << "x" << intervals;
    }
    EXPECT_EQ(DemandYearLabel(12), "   Year 12");
    EXPECT_EQ(DemandIntervalLabel(3), "            3");
    EXPECT_EQ(SourceYearLabel(7), "7                ");
    EXPECT_EQ(BoundYearLabel(7), "7            ");
    // Text without digits gives 0; a run of digits too long for a year stops at the largest one.
    EXPECT_EQ(NumberInText(""), 0);
    EXPECT_EQ(NumberInText("   Year "), 0);
    EXPECT_EQ(NumberInText("a1b2"), 12);
    EXPECT_EQ(NumberInText("99999999999999999999"), 32767);
}

TEST(DemandGrid, WidthsLeaveRoomForTheScrollBarFromTwentyOneRows)
{
    EXPECT_EQ(SeriesGridWidth({1400, 1400, 2150}, 160), 5190);
    EXPECT_EQ(SeriesGridWidth({1400, 1400, 2150}, 12), 4950);
    EXPECT_EQ(SeriesGridWidth({1400, 1400, 2150}, 20), 4950);
    EXPECT_EQ(SeriesGridWidth({1400, 1400, 2150}, 21), 5190);
    EXPECT_EQ(SeriesGridWidth({1800, 2150}, 20), 3950);
    EXPECT_EQ(SeriesGridWidth({1300, 1600, 1600}, 20), 4500);
}

TEST_F(DemandRules, LoadsAndSectorsOfferedOnceInAscendingOrder)
{
    Select(m, {2, 6, 11});
    // Load 5 is served in sectors 9 and 2 (by two technologies, twice in sector 9), load 3 only
    // in sector 7; assignments of a technology not selected, and load numbers beyond 10, count
    // for nothing; the kind of an entry is not looked at.
    m.ElectricAssignment(6, 9, 1) = {1, 5};
    m.ElectricAssignment(11, 9, 2) = {0, 5};
    m.ElectricAssignment(2, 2, 2) = {2, 5};
    m.ElectricAssignment(11, 7, 1) = {1, 3};
    m.ElectricAssignment(3, 4, 1) = {1, 1};
    m.ElectricAssignment(2, 5, 1) = {1, 12};
    m.ThermalAssignment(6, 1, 1) = {1, 8};
    for (int variable : {38, 42}) {
        EXPECT_EQ(OfferedLoads(m, variable), (std::vector<int>{3, 5})) << variable;
        EXPECT_EQ(OfferedSectors(m, variable, 5), (std::vector<int>{2, 9})) << variable;
        EXPECT_EQ(OfferedSectors(m, variable, 3), (std::vector<int>{7})) << variable;
        EXPECT_TRUE(OfferedSectors(m, variable, 1).empty()) << variable;
    }
    for (int variable : {39, 43}) {
        EXPECT_EQ(OfferedLoads(m, variable), (std::vector<int>{8})) << variable;
        EXPECT_EQ(OfferedSectors(m, variable, 8), (std::vector<int>{1})) << variable;
    }
    EXPECT_TRUE(OfferedLoads(m, 40).empty());
    // Without selected technologies nothing is offered.
    CaseModel none;
    AppState noneApp;
    NewCase(none, noneApp);
    none.ElectricAssignment(6, 9, 1) = {1, 5};
    EXPECT_TRUE(OfferedLoads(none, 38).empty());
}

TEST_F(DemandRules, EngineSectorsFollowTheMarksOfASelectedEngine)
{
    ASSERT_EQ(m.DieselTechnology, 16);
    ASSERT_EQ(m.OttoTechnology, 17);
    m.SectorHasDiesel(4) = m.SectorHasDiesel(6) = true;
    m.SectorHasOtto(2) = true;
    EXPECT_TRUE(EngineSectors(m, 40).empty());  // the Diesel slot is not selected
    Select(m, {16});
    EXPECT_EQ(EngineSectors(m, 40), (std::vector<int>{4, 6}));
    EXPECT_TRUE(EngineSectors(m, 41).empty());  // Otto: its own slot and marks only
    Select(m, {16, 17});
    EXPECT_EQ(EngineSectors(m, 41), (std::vector<int>{2}));
    m.DieselTechnology = 0;  // no slot holds the role
    EXPECT_TRUE(EngineSectors(m, 40).empty());
    EXPECT_TRUE(EngineSectors(m, 38).empty());
}

TEST_F(DemandRules, SourceOffersNameSourceAndProductAndNothingOutsideTheirLists)
{
    SizeSourceNames(m, 2);
    m.SourceNames(1) = "Sunflower";
    m.SourceNames(2) = "Olive";
    m.FuelCount = 16;
    m.PrimaryFormCount = 5;
    m.PrimaryForms(1) = {1, 15, 0, 0};
    m.PrimaryForms(2) = {1, 15, 0, 0};
    m.PrimaryForms(3) = {9, 15, 0, 0};   // a source beyond the list
    m.PrimaryForms(4) = {2, 17, 0, 0};   // a fuel no longer in use
    m.PrimaryForms(5) = {-1, -3, 0, 0};
    EXPECT_EQ(SourceOffer(m, 1), "Sunflower -->  Vegetable oil");
    EXPECT_EQ(SourceOffer(m, 2), SourceOffer(m, 1));
    EXPECT_EQ(SourceOffer(m, 3), " -->  Vegetable oil");
    EXPECT_EQ(SourceOffer(m, 4), "Olive -->  ");
    EXPECT_EQ(SourceOffer(m, 5), " -->  ");
    m.FuelNames(15) = "Sunflower oil";  // renamed in the fuel catalogue
    EXPECT_EQ(SourceOffer(m, 1), "Sunflower -->  Sunflower oil");

    EXPECT_EQ(SourceSeries(m, 12), &m.PrimaryProductionCost);
    EXPECT_EQ(SourceSeries(m, 59), &m.PrimaryDemandLevel);
    EXPECT_EQ(SourceSeries(m, 32), nullptr);
    EXPECT_EQ(DemandAssignments(m, 42), &m.ElectricAssignment);
    EXPECT_EQ(DemandAssignments(m, 43), &m.ThermalAssignment);
}

TEST(DemandTexts, SeriesAndPlainValueTexts)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        double value;
        const char* series;
        const char* plain;
        const char* seriesDe;
        const char* plainDe;
    } cases[] = {
        {0, ".000", "0", ",000", "0"},
        {0.5, ".500", "0.5", ",500", "0,5"},
        {-0.25, "-.250", "-0.25", "-,250", "-0,25"},
        {12.5, "12.500", "12.5", "12,500", "12,5"},
        {1.0004, "1.000", "1.0004", "1,000", "1,0004"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(SeriesText(k.value, kC), k.series) << k.value;
        EXPECT_EQ(PlainValueText(k.value, kC), k.plain) << k.value;
        EXPECT_EQ(SeriesText(k.value, de), k.seriesDe) << k.value;
        EXPECT_EQ(PlainValueText(k.value, de), k.plainDe) << k.value;
        // Shown and read back in the same locale, a plain text keeps the value.
        EXPECT_EQ(SeriesValueOf(PlainValueText(k.value, de), de), k.value) << k.value;
    }
}
