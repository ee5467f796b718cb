// The technology set: element names and numbering, labels, renewable and desalination lists,
// the name parser, and the clearing of the per-element arrays on a rebuild.
#include "casemodel/TechnologySet.h"
#include "platform/runtime/RunError.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace zeltan;

namespace {

// Checks how BuildTechnologySet turns the load assignments of the selected technologies into a
// numbered list of elements, and how the functions around it make and read the names. Most tests
// follow one path: SetUp makes a clean model, Select chooses technologies, the assignments are
// entered, and after the build Names, Codes and List read the result from index 1. The build works
// from what the model holds at that moment, so a change made later needs another build. The last
// two tests need no model and check plain mappings from numbers to text.
constexpr int kWind = 3;  // slot of "Wind turbine" in the fixture

// A new case with the technology table, fuels and sources filled and nothing selected.
class TechnologySetTest : public ::testing::Test {
protected:
    // Starts from a new CaseModel and AppState instead of adjusting the old ones, so that it can
    // also be called again in the middle of a test.
    void SetUp() override
    {
        m = CaseModel();
        app = AppState();
        SizeNewCaseArrays(m, app);
        m.YearCount = 5;
        m.TechnologyTable.ReDim(MaxTechnologies);
        for (int t = 1; t <= MaxTechnologies; ++t)
            m.TechnologyTable(t).Name = "Tech " + QString::number(t);
        m.TechnologyTable(kWind).Name = "Wind turbine";
        for (int f = 1; f <= MaxFuels; ++f)
            m.FuelNames(f) = "Fuel " + QString::number(f);
        SizeSourceNames(m, 1);
        m.SourceNames(1) = "Natural gas";
        m.PrimaryFormCount = 1;
        // Source is a slot number in SourceNames, so it has to stay within the size given to
        // SizeSourceNames above.
        m.PrimaryForms(1).Source = 1;
    }

    // The order of the numbers is kept and decides the order of elements within a pass. The count
    // is set first because SizeSelectionArrays gets nothing but the model to size by. Selected
    // flags from an earlier call are not taken back; only the count and the list are replaced.
    void Select(const std::vector<int>& numbers)
    {
        m.SelectedTechnologyCount = static_cast<int>(numbers.size());
        SizeSelectionArrays(m);
        for (int i = 1; i <= m.SelectedTechnologyCount; ++i) {
            m.SelectedTechnologyNumbers(i) = numbers[i - 1];
            m.TechnologyTable(numbers[i - 1]).Selected = true;
        }
    }

    QStringList Names() const
    {
        QStringList out;
        for (int j = 1; j <= m.GamsTechnologyCount; ++j)
            out << m.ElementNames(j);
        return out;
    }

    std::vector<int> Codes() const
    {
        std::vector<int> out;
        for (int j = 1; j <= m.GamsTechnologyCount; ++j)
            out.push_back(m.ElementTechnologyCode(j));
        return out;
    }

    // Reads from slot 1 to UBound, so an array shrunk to 0..0 gives an empty list and its slot 0
    // is left out.
    template <typename A>
    static std::vector<int> List(const A& a)
    {
        std::vector<int> out;
        for (int k = 1; k <= a.UBound(); ++k)
            out.push_back(a(k));
        return out;
    }

    CaseModel m;
    AppState app;
};

// Sets ElectricAssignment/ThermalAssignment (t, sector, slot).
void Put(VbArray<LoadAssignment, 3>& a, int t, int sector, int slot, int kind, int load)
{
    // The kind picks the prefix: in the electric array 1 is centr and 2 distr, in the thermal one
    // 1 is district, 2 spheating and 6 processheating. The load becomes the first number after the
    // technology name.
    a(t, sector, slot) = LoadAssignment{kind, load};
}

// A name is made of prefix, technology name with "_" for blanks, load and sector. The sector is
// left out when entries of several sectors were grouped: load 2 in sector 4 alone gives
// centr_Wind_turbine_2_4, the same load in sectors 1 and 4 gives centr_Wind_turbine_2.
TEST_F(TechnologySetTest, ElementNamesForOneTechnology)
{
    struct Case {
        const char* what;
        std::function<void(CaseModel&)> assign;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"centralised load in two sectors is grouped",
         [](CaseModel& c) {
             Put(c.ElectricAssignment, kWind, 1, 1, 1, 2);
             Put(c.ElectricAssignment, kWind, 4, 1, 1, 2);
         },
         {"centr_Wind_turbine_2"}},
        {"centralised load in one sector keeps the sector",
         [](CaseModel& c) { Put(c.ElectricAssignment, kWind, 4, 1, 1, 2); },
         {"centr_Wind_turbine_2_4"}},
        {"grouping reaches into slot 2 after the sector",
         [](CaseModel& c) {
             Put(c.ElectricAssignment, kWind, 1, 1, 1, 2);
             Put(c.ElectricAssignment, kWind, 5, 2, 1, 2);
         },
         {"centr_Wind_turbine_2"}},
        {"different loads are not grouped",
         [](CaseModel& c) {
             Put(c.ElectricAssignment, kWind, 1, 1, 1, 1);
             Put(c.ElectricAssignment, kWind, 2, 1, 1, 2);
         },
         {"centr_Wind_turbine_1_1", "centr_Wind_turbine_2_2"}},
        {"distributed load is never grouped",
         [](CaseModel& c) {
             Put(c.ElectricAssignment, kWind, 2, 1, 2, 1);
             Put(c.ElectricAssignment, kWind, 4, 1, 2, 1);
         },
         {"distr_Wind_turbine_1_2", "distr_Wind_turbine_1_4"}},
        {"district load in one sector",
         [](CaseModel& c) { Put(c.ThermalAssignment, kWind, 2, 1, 1, 1); },
         {"district_Wind_turbine_1_2"}},
        {"slot-2 entry before the slot-1 sector is an element of its own",
         [](CaseModel& c) {
             // Slot 1 is gone through before slot 2, so sector 3 is met first. Sector 2 lies
             // before it and is not searched for a partner, which leaves two elements in the order
             // 1_3, 1_2.
             Put(c.ThermalAssignment, kWind, 3, 1, 1, 1);
             Put(c.ThermalAssignment, kWind, 2, 2, 1, 1);
         },
         {"district_Wind_turbine_1_3", "district_Wind_turbine_1_2"}},
        {"electric pass runs before the thermal pass",
         [](CaseModel& c) {
             Put(c.ThermalAssignment, kWind, 1, 1, 6, 3);
             Put(c.ElectricAssignment, kWind, 2, 2, 1, 1);
         },
         {"centr_Wind_turbine_1_2", "processheating_Wind_turbine_3_1"}},
        {"Otto role gives one element; an unselected Diesel role none",
         [](CaseModel& c) {
             c.DieselTechnology = 9;
             c.OttoTechnology = kWind;
         },
         {"otto_Wind_turbine"}},
        {"a non-zero negative Load makes chp but no thermal part",
         [](CaseModel& c) { c.OtherAssignment(kWind, 3) = LoadAssignment{0, -1}; },
         {"chp_Wind_turbine"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest runs SetUp once per test, not per case. Without this call the assignments of
        // one case would still be there in the next.
        SetUp();
        Select({kWind});
        c.assign(m);
        BuildTechnologySet(m);
        EXPECT_EQ(Names(), c.expected);
        EXPECT_EQ(m.ElementCount, m.GamsTechnologyCount);
    }
}

// Each pass takes the technologies in the order of selection, here 5, 2, 7, before the next pass
// begins: electric, thermal, diesel, otto, chp, chpEL, chpTH.
TEST_F(TechnologySetTest, PassOrderAcrossTechnologiesAndRoles)
{
    m.TechnologyTable(2).Name = "Diesel engine";
    m.TechnologyTable(5).Name = "Gas turbine";
    m.TechnologyTable(7).Name = "Otto motor";
    Select({5, 2, 7});
    m.DieselTechnology = 2;
    m.OttoTechnology = 7;
    Put(m.ElectricAssignment, 5, 1, 1, 1, 1);
    Put(m.ElectricAssignment, 2, 3, 1, 2, 2);
    Put(m.ThermalAssignment, 5, 2, 1, 6, 3);
    // In OtherAssignment the first number feeds chpEL and the second chpTH. Sectors 1 and 4 share
    // the 1, so they are grouped as chpEL_Diesel_engine_1. The 2 stands in sector 1 alone and
    // gives chpTH_Diesel_engine_2_1, and the 0 in sector 4 gives nothing.
    m.OtherAssignment(2, 1) = LoadAssignment{1, 2};
    m.OtherAssignment(2, 4) = LoadAssignment{1, 0};
    m.OtherAssignment(5, 6) = LoadAssignment{0, 3};

    BuildTechnologySet(m);

    // The Diesel technology has its diesel element and combined parts, but no chp element.
    EXPECT_EQ(Names(), QStringList({"centr_Gas_turbine_1_1", "distr_Diesel_engine_2_3",
                                    "processheating_Gas_turbine_3_2", "diesel_Diesel_engine",
                                    "otto_Otto_motor", "chp_Gas_turbine", "chpEL_Diesel_engine_1",
                                    "chpTH_Gas_turbine_3_6", "chpTH_Diesel_engine_2_1"}));
    EXPECT_EQ(Codes(), std::vector<int>({5, 2, 5, 2, 7, 5, 2, 5, 2}));
}

// The elements are centr for Wind turbine, centr for Tech 4 and district for Wind turbine, so the
// renewable technology owns numbers 1 and 3.
TEST_F(TechnologySetTest, RenewableElementsAscendingAndStaleFlagsCleared)
{
    m.TechnologyTable(kWind).Renewable = true;
    Select({kWind, 4});
    Put(m.ElectricAssignment, kWind, 1, 1, 1, 1);
    Put(m.ElectricAssignment, 4, 1, 1, 1, 1);
    Put(m.ThermalAssignment, kWind, 1, 1, 1, 1);
    BuildTechnologySet(m);

    EXPECT_EQ(m.RenewableElementCount, 2);
    EXPECT_EQ(List(m.RenewableElements), std::vector<int>({1, 3}));
    EXPECT_EQ(std::vector<bool>({m.ElementRenewable(1), m.ElementRenewable(2), m.ElementRenewable(3)}),
              std::vector<bool>({true, false, true}));

    // The same model is built again, so a flag that the build only sets and does not reset would
    // still be true at elements 1 and 3.
    m.TechnologyTable(kWind).Renewable = false;
    BuildTechnologySet(m);
    EXPECT_EQ(m.RenewableElementCount, 0);
    EXPECT_EQ(m.RenewableElements.UBound(), 0);
    EXPECT_FALSE(m.ElementRenewable(1) || m.ElementRenewable(2) || m.ElementRenewable(3));
}

// ElementListJ425 is filled by the electric pass and ElementListJ426 by the thermal one. A number
// is added each time grouping finds a partner in the desalination sector, not once per element:
// element 1 finds slots 1 and 2 of sector 4, hence {1, 1}. The entry that starts an element is not
// a partner, so elements 3 and 5 add nothing.
TEST_F(TechnologySetTest, DesalinationListsRecordGroupedMatchesInThatSector)
{
    m.DesalinationSector = 4;
    Select({kWind, 4});
    // Element 1: grouped with two entries in the desalination sector, recorded twice.
    Put(m.ElectricAssignment, kWind, 1, 1, 1, 2);
    Put(m.ElectricAssignment, kWind, 4, 1, 1, 2);
    Put(m.ElectricAssignment, kWind, 4, 2, 1, 2);
    // Element 2: distributed, never grouped, so never recorded.
    Put(m.ElectricAssignment, kWind, 1, 2, 2, 1);
    // Element 3: its group starts in the desalination sector, which is not compared.
    Put(m.ElectricAssignment, 4, 4, 1, 1, 3);
    Put(m.ElectricAssignment, 4, 6, 1, 1, 3);
    // Element 4: thermal, grouped from sector 2 into sector 4.
    Put(m.ThermalAssignment, kWind, 2, 1, 2, 1);
    Put(m.ThermalAssignment, kWind, 4, 1, 2, 1);
    // Element 5: thermal, in the desalination sector alone.
    Put(m.ThermalAssignment, 4, 4, 1, 1, 1);

    BuildTechnologySet(m);

    // "Tech 4" brings a digit of its own: in centr_Tech_4_3 the load is 3, and in
    // district_Tech_4_1_4 the load is 1 and the sector 4.
    EXPECT_EQ(Names(), QStringList({"centr_Wind_turbine_2", "distr_Wind_turbine_1_1", "centr_Tech_4_3",
                                    "spheating_Wind_turbine_1", "district_Tech_4_1_4"}));
    EXPECT_EQ(List(m.ElementListJ425), std::vector<int>({1, 1}));
    EXPECT_EQ(List(m.ElementListJ426), std::vector<int>({4}));

    // A rebuild without a desalination sector empties both lists.
    m.DesalinationSector = 0;
    BuildTechnologySet(m);
    EXPECT_EQ(m.ElementListJ425.UBound(), 0);
    EXPECT_EQ(m.ElementListJ426.UBound(), 0);
}

// The name "chp" is chosen because it equals a prefix. Replacement runs over the whole element
// name, so chp_chp becomes Tech5_Tech5 and chpEL_chp_1_1 becomes Tech5EL_Tech5_1_1.
TEST_F(TechnologySetTest, LabelsReplaceEveryOccurrenceOfTheTechnologyName)
{
    m.TechnologyTable(5).Name = "chp";
    m.TechnologyTable(6).Name = "";
    Select({kWind, 5, 6});
    Put(m.ElectricAssignment, kWind, 1, 1, 1, 2);
    Put(m.ElectricAssignment, kWind, 4, 1, 1, 2);
    Put(m.ElectricAssignment, 6, 1, 1, 1, 1);
    m.OtherAssignment(5, 1) = LoadAssignment{1, 0};
    BuildTechnologySet(m);
    // Has to follow the build, because the labels are made from the element names.
    BuildGamsTechnologyLabels(m);

    ASSERT_EQ(m.GamsTechLabels.UBound(), m.GamsTechnologyCount);
    QStringList labels;
    for (int j = 1; j <= m.GamsTechnologyCount; ++j)
        labels << m.GamsTechLabels(j);
    // An empty technology name leaves its labels as the element names.
    EXPECT_EQ(labels, QStringList({"centr_Tech3_2", "centr__1_1", "Tech5_Tech5", "Tech5EL_Tech5_1_1"}));
}

// A name cannot simply be cut at each "_", since the technology name may hold some itself.
// ElementTechnologyCode says which technology stands in the middle: with code 4, the numbers of
// spheating_Gas_turbine_x_3_2 begin after Gas_turbine_x, giving load 3 and sector 2. A number that
// is not there comes back as 0.
TEST_F(TechnologySetTest, SplitTechnologyNameTakesNamesApart)
{
    m.TechnologyTable(4).Name = "Gas_turbine x";  // "_" inside the name itself
    // Turns "Gas_turbine x" into Gas_turbine_x, the form found inside element names. No build runs
    // in this test; the elements are entered by hand below.
    PrepareGamsNames(m);
    struct Case {
        const char* name;
        int code;
        ElementParts expected;
    };
    // The expected numbers are kind, subkind, load and sector. Within kind 3 the subkind is 1 for
    // diesel, 3 for chp, 4 for chpEL and 5 for chpTH, the numbering TechnologyTypeName also takes.
    // The load 10 shows that a number may have two digits.
    const std::vector<Case> cases = {
        {"centr_Wind_turbine_2_4", kWind, {1, 1, 2, 4}},
        {"distr_Wind_turbine_2", kWind, {1, 2, 2, 0}},
        {"spheating_Gas_turbine_x_3_2", 4, {2, 2, 3, 2}},
        {"processheating_Gas_turbine_x_10", 4, {2, 6, 10, 0}},
        {"diesel_Wind_turbine", kWind, {3, 1, 0, 0}},
        {"chp_Gas_turbine_x", 4, {3, 3, 0, 0}},
        {"chpEL_Gas_turbine_x_1_4", 4, {3, 4, 1, 4}},
        {"chpTH_Wind_turbine_2", kWind, {3, 5, 2, 0}},
    };
    const int n = static_cast<int>(cases.size());
    m.ElementNames.ReDim(n);
    m.ElementTechnologyCode.ReDim(n);
    for (int j = 1; j <= n; ++j) {
        m.ElementNames(j) = cases[j - 1].name;
        m.ElementTechnologyCode(j) = cases[j - 1].code;
    }
    for (int j = 1; j <= n; ++j) {
        SCOPED_TRACE(cases[j - 1].name);
        const ElementParts p = SplitTechnologyName(m, j);
        const ElementParts& e = cases[j - 1].expected;
        EXPECT_EQ(std::vector<int>({p.kind, p.subkind, p.load, p.sector}),
                  std::vector<int>({e.kind, e.subkind, e.load, e.sector}));
    }
}

// Fuel names are made before source names, and a row that fails keeps the last name made. Row 1
// therefore gets Wood_chips from fuel 18, rows 2 and 3 get Natural_gas and Coal, and row 4 repeats
// Coal. No error may leave the function.
TEST_F(TechnologySetTest, PrepareGamsNamesGoesOnPastBadSourceRows)
{
    m.TechnologyTable(1).Name = " two  blanks ";
    m.FuelCount = 2;  // all 18 fuel names are made whatever the count
    m.FuelNames(18) = "Wood chips";
    SizeSourceNames(m, 2);
    m.SourceNames(1) = "Natural gas";
    m.SourceNames(2) = "Coal";
    m.PrimaryForms.ReDim(3);
    m.PrimaryForms(1).Source = 7;   // beyond SourceNames: repeats the last name made
    m.PrimaryForms(2).Source = 1;
    m.PrimaryForms(3).Source = 2;
    m.PrimaryFormCount = 4;         // row 4 lies beyond PrimaryForms

    ASSERT_NO_THROW(PrepareGamsNames(m));

    // Each blank becomes one underscore; blanks at the ends are not trimmed and double ones are
    // not joined.
    EXPECT_EQ(m.GamsTechNames(1), "_two__blanks_");
    EXPECT_EQ(m.GamsTechNames(kWind), "Wind_turbine");
    EXPECT_EQ(m.GamsFuelNames(18), "Wood_chips");
    ASSERT_EQ(m.GamsSourceNames.UBound(), 4);
    EXPECT_EQ(QStringList({m.GamsSourceNames(1), m.GamsSourceNames(2), m.GamsSourceNames(3),
                           m.GamsSourceNames(4)}),
              QStringList({"Wood_chips", "Natural_gas", "Coal", "Coal"}));
    // The keyword tables are filled after the failing rows.
    EXPECT_EQ(m.OtherDemandKeywords(5), "chpTH");
    EXPECT_EQ(DemandKindKeyword(m, 1, 2), "distr");
    EXPECT_EQ(DemandKindKeyword(m, 2, 6), "processheating");
    EXPECT_EQ(DemandKindKeyword(m, 3, 3), "chp");
    // A kind outside 1 to 3 gives an empty text here, not an error.
    EXPECT_EQ(DemandKindKeyword(m, 4, 1), "");
}

// The electric keywords are centr and distr, so kind 3 has none. The error must come out of the
// build instead of leading to an element without a prefix.
TEST_F(TechnologySetTest, AssignmentKindBeyondKeywordsRaisesSubscriptError)
{
    Select({kWind});
    Put(m.ElectricAssignment, kWind, 1, 1, 3, 1);
    try {
        BuildTechnologySet(m);
        FAIL() << "no error raised";
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.number(), platform::errSubscript);
    }
}

// The build makes two elements, and the values are written at element 1 or 2. Those slots still
// exist afterwards, so a resize that kept old contents would leave a value behind and show up in
// the sum.
TEST_F(TechnologySetTest, BuildClearsEveryPerElementArrayAndKeepsTheOthers)
{
    Select({kWind});
    Put(m.ElectricAssignment, kWind, 1, 1, 1, 1);
    Put(m.ThermalAssignment, kWind, 1, 1, 1, 1);
    m.TechYearData(8, 2, 20) = 1;
    m.ResultsFromExcel(2, 3) = 1;
    m.AvailabilityFactor(2) = 1;
    m.JobCreation(1) = 1;
    m.Contaminant3Discharge(2) = 1;
    m.TechnologyPercentage(1) = 1;
    m.ConstraintEmissionParticles(2, 20) = 1;
    m.TechYearIntervalData(4, 2, 20, 8) = 1;
    m.TechnologyServesDemand(1, 10, 3) = true;
    m.TechnologyFuel(2, 18).Used = true;
    m.ConstraintBalance(2, 20, 8, 10, 3) = 1;
    m.FuelMixPercent(18, 2, 20) = 1;
    m.ResultsMatrix(2, 5) = 1;
    // Arrays by year, fuel or sector keep their contents.
    m.FuelCosts(2, 18, 20) = 7;
    m.DemandLDC(4, 10, 10, 20, 8) = 7;
    m.PeakDemandElectric(10) = 7;
    m.FuelBounds(18, 20, 2) = 7;

    BuildTechnologySet(m);
    ASSERT_EQ(m.GamsTechnologyCount, 2);

    // One sum serves all the arrays because the test writes only positive values into them: a
    // leftover cannot be cancelled by another. A flag that is true counts as 1.
    double sum = 0;
    auto add = [&sum](const auto& a) { a.ForEach([&sum](const auto& v) { sum += v; }); };
    add(m.TechYearData);
    add(m.ResultsFromExcel);
    add(m.AvailabilityFactor);
    add(m.JobCreation);
    add(m.Contaminant3Discharge);
    add(m.TechnologyPercentage);
    add(m.ConstraintEmissionParticles);
    add(m.TechYearIntervalData);
    add(m.TechnologyServesDemand);
    add(m.ConstraintBalance);
    add(m.FuelMixPercent);
    add(m.ResultsMatrix);
    // The elements here are records, which cannot be added up, so their Used flag is counted
    // instead.
    m.TechnologyFuel.ForEach([&sum](const FuelUseRecord& r) { sum += r.Used; });
    EXPECT_EQ(sum, 0);

    EXPECT_EQ(m.TechYearData.UBound(2), 2);
    // The constraint arrays are indexed by technology slot: never below 0..20.
    EXPECT_EQ(m.ConstraintBalance.UBound(1), MaxTechnologies);
    EXPECT_EQ(m.FuelMixPercent.UBound(2), 2);
    EXPECT_EQ(m.TechnologyServesDemand.UBound(1), MaxTechnologies);
    EXPECT_EQ(m.ResultsMatrix.UBound(1), 2);
    // The year dimension of ResultsMatrix follows the YearCount of 5 from SetUp, while
    // TechYearData keeps room for MaxYears.
    EXPECT_EQ(m.ResultsMatrix.UBound(2), m.YearCount);

    EXPECT_EQ(m.FuelCosts(2, 18, 20), 7);
    EXPECT_EQ(m.DemandLDC(4, 10, 10, 20, 8), 7);
    EXPECT_EQ(m.PeakDemandElectric(10), 7);
    EXPECT_EQ(m.FuelBounds(18, 20, 2), 7);

    // Nothing selected: every element dimension shrinks to 0..0.
    Select({});
    BuildTechnologySet(m);
    EXPECT_EQ(m.GamsTechnologyCount, 0);
    EXPECT_EQ(m.ElementCount, 0);
    for (int ub : {m.ElementNames.UBound(), m.ElementTechnologyCode.UBound(), m.ElementRenewable.UBound(),
                   m.TechYearData.UBound(2), m.AvailabilityFactor.UBound(), m.EmployeesPerMWh.UBound(),
                   m.PowerOutput.UBound(1), m.TechnologyFuel.UBound(1),
                   m.FuelMixPercent.UBound(2), m.ResultsMatrix.UBound(1)})
        EXPECT_EQ(ub, 0);
    for (int ub : {m.ConstraintFuelUpper.UBound(1), m.ConstraintResPotential.UBound(1), m.ConstraintEmissionCO2.UBound(1),
                   m.TechnologyServesDemand.UBound(1), m.ConstraintBalance.UBound(1)})
        EXPECT_EQ(ub, MaxTechnologies);
    EXPECT_EQ(m.ResultsMatrix.UBound(2), m.YearCount);
    EXPECT_EQ(m.TechYearData.UBound(3), MaxYears);
}

// The number is 100 * (group - 1) + 10 * a + (b - 1). For group 3 with 4 and 5 this is 200 + 40 +
// 4 = 244. With a and b from 1 to 10 group 1 ends at 109 and group 2 begins at 110, so the names
// do not collide. Groups 0 and 5 give an empty name.
TEST(TechnologySetNames, IndexMapFileNames)
{
    struct Case {
        int group, a, b;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, 1, "j10.txt"},   {1, 10, 1, "j100.txt"}, {1, 3, 10, "j39.txt"},
        {2, 1, 1, "j110.txt"},  {2, 10, 3, "j202.txt"}, {3, 4, 5, "j244.txt"},
        {4, 10, 10, "j409.txt"}, {0, 1, 1, ""},         {5, 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexMapFileName(c.group, c.a, c.b), c.expected) << c.group << "," << c.a << "," << c.b;
}

// Kinds 1 and 2 ignore the subkind, as the odd values 0 and 9 show. Kind 3 needs one from 1 to 5;
// subkind 6 and kind 0 give an empty text.
TEST(TechnologySetNames, TechnologyTypeNames)
{
    struct Case {
        int kind, subkind;
        const char* expected;
    };
    const Case cases[] = {
        {1, 0, "Electric"},      {2, 9, "Thermal"},       {3, 1, "Diesel Engine"}, {3, 2, "Otto Engine"},
        {3, 3, "Other"},         {3, 4, "Other Electric"}, {3, 5, "Other Thermal"}, {3, 6, ""},
        {0, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TechnologyTypeName(c.kind, c.subkind), c.expected) << c.kind << "," << c.subkind;
}

}  // namespace
