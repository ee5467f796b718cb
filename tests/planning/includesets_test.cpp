// Set include files: fuel sets, element sets, sources, fixed sets and cfg.txt; and the whole run
// of the set, group and indicator writers on the shared fixture case against golden files.
#include "TestFiles.h"
#include "casemodel/IndicatorTable.h"
#include "casemodel/TechnologySet.h"
#include "planning/IncludeData.h"
#include "planning/IncludeSets.h"
#include "platform/runtime/HostPath.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace zeltan;
using testfiles::ReadInput;

namespace {

// A case with fuels F1..Fn, technologies named "Tech<t>" (so labels equal element names) and an
// empty input folder.
class IncludeSetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Empties the folder, so a file read back must come from the running test.
        QDir(platform::HostPath("C:\\Zeltan\\input")).removeRecursively();
        SizeNewCaseArrays(m, app);
        m.TechnologyTable.ReDim(MaxTechnologies);
        for (int t = 1; t <= MaxTechnologies; ++t)
            m.TechnologyTable(t).Name = "Tech" + QString::number(t);
        SetFuels(5);
        SizeSourceNames(m, 3);
        m.SourceNames(1) = "Sunflower";
        m.SourceNames(2) = "Rape seed";
        m.SourceNames(3) = "Forest residues";
        m.PrimaryFormCount = 0;
        // These are technology slots. The 5 for photovoltaic and the 5 for the desalination sector
        // are unrelated numbers: one is compared with an element's technology, the other with its
        // sector.
        m.WindTechnology = 4;
        m.SolarTechnology = 9;
        m.PhotovoltaicTechnology = 5;
        m.DesalinationSector = 5;
        // SetFuels already made the labels once, but before the source names were there, so they
        // are made again.
        PrepareGamsNames(m);
        Elements({});
        app.GamsInputPath = "C:\\Zeltan\\input\\";
        EnsureInputFolder();
    }

    void SetFuels(int n)
    {
        m.FuelCount = n;
        // Names are filled up to the maximum while the count is n, so a writer that ran past the
        // count would show extra names such as F6 in the lists.
        for (int f = 1; f <= MaxFuels; ++f)
            m.FuelNames(f) = "F" + QString::number(f);
        PrepareGamsNames(m);
    }

    // Elements by name and technology slot; no fuel used, no renewable or desalination lists.
    void Elements(const std::vector<std::pair<QString, int>>& list)
    {
        // The count comes first, because the sizing call takes only the case. The lists are then
        // cut to length 0, so a test that needs renewable or desalination entries must set them
        // after this call. Labels come last, when names and technology codes are in place.
        m.GamsTechnologyCount = static_cast<int>(list.size());
        SizePerElementArrays(m);
        m.ElementNames.ReDim(m.GamsTechnologyCount);
        m.ElementTechnologyCode.ReDim(m.GamsTechnologyCount);
        for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
            m.ElementNames(j) = list[j - 1].first;
            m.ElementTechnologyCode(j) = list[j - 1].second;
        }
        m.RenewableElementCount = 0;
        m.RenewableElements.ReDim(0);
        m.ElementListJ425.ReDim(0);
        m.ElementListJ426.ReDim(0);
        BuildGamsTechnologyLabels(m);
    }

    void Uses(int j, std::initializer_list<int> fuels)
    {
        // This only switches fuels on, so it is called after Elements, which sizes the arrays by
        // element.
        for (int f : fuels)
            m.TechnologyFuel(j, f).Used = true;
    }

    void Primary(std::initializer_list<std::pair<int, int>> rows)  // (source, product)
    {
        // Restarting the count replaces the rows of an earlier call. The rows may repeat a source
        // or a product; removing duplicates is left to the writers under test.
        m.PrimaryFormCount = 0;
        for (const auto& [source, product] : rows) {
            ++m.PrimaryFormCount;
            m.PrimaryForms(m.PrimaryFormCount).Source = source;
            m.PrimaryForms(m.PrimaryFormCount).Product = product;
        }
        PrepareGamsNames(m);
    }

    // Every set writer of this file, the fuel-mix lists first as the sequence leaves them.
    void WriteAll()
    {
        // One session serves all the writers, since the lists gathered by the first two calls are
        // kept in it and the fuel-mix writers depend on them.
        IncludeSession s(m, app);
        CountElementFuels(s);
        CollectMultiFuelElements(s);
        WriteFuelSet(s);
        WriteUnusedFuelSet(s);
        WriteProductFuelSet(s);
        WriteMixFuelSets(s);
        WriteBiofuelSet(s);
        WriteTechnologySet(s);
        WriteMultiFuelElementSets(s);
        WriteEngineElementSets(s);
        WritePowerKindElementSets(s);
        WriteRoleElementSets(s);
        WriteDesalinationElementSets(s);
        WriteRenewableElementSet(s);
        WriteBiofuelElementSet(s);
        WriteSourceSet(s);
        WriteSourceProductMap(s);
        WriteFixedSets(s);
    }

    CaseModel m;
    AppState app;
};

TEST_F(IncludeSetsTest, EmptyCaseGivesEmptySetsInBothListForms)
{
    // SetUp already leaves the case without elements and primary forms; with the fuels gone too,
    // no set has anything to list.
    SetFuels(0);
    WriteAll();
    // Streaming writers with nothing to list write the empty entry of index 0.
    for (const char* name : {"i_fuel.txt", "i1_fuel.txt", "i2_fuel.txt", "j_technology.txt",
                             "k_sources.txt", "i3_fuel.txt", "i4_fuel.txt", "i5_fuel.txt",
                             "i6_fuel.txt", "j7.txt", "j8.txt", "j9.txt", "j417.txt", "j424.txt",
                             "j419.txt", "j425.txt", "j427.txt", "j428.txt", "ki2_map.txt"})
        EXPECT_EQ(ReadInput(name), "//\r\n") << name;
}

TEST_F(IncludeSetsTest, FuelSets)
{
    Elements({{"centr_Tech1_1", 1}, {"centr_Tech2_2", 2}, {"centr_Tech3_3", 3}});
    Uses(1, {3, 5});  // fuels 3 and 5
    // Elements 1 and 2 share fuel 3 as their first fuel, so that i3_fuel.txt has a duplicate to
    // drop.
    Uses(2, {3, 4});  // fuels 3 and 4
    Uses(3, {1, 2, 3});
    m.FuelIsBiofuel(4) = true;
    Primary({{1, 5}, {2, 1}, {3, 5}});  // products 5, 1, 5
    WriteAll();

    // i3, i4 and i5 hold the first, second and third fuel of the elements, without repeats. The
    // first fuels are 3, 3, 1 and give F3, F1; the second are 5, 4, 2; only element 3 has a third.
    // For the same reason j9.txt lists element 3 alone, while all three are in j7 and j8. j428.txt
    // has element 2, the one that burns the biofuel F4.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"i_fuel.txt", "/F1,\r\nF2,\r\nF3,\r\nF4,\r\nF5/\r\n"},
        {"i1_fuel.txt", "//\r\n"},  // every fuel used
        {"i2_fuel.txt", "/F5,\r\nF1/\r\n"},  // distinct, first appearance
        {"ki2_map.txt", "/Sunflower.F5,\r\nRape_seed.F1,\r\nForest_residues.F5/\r\n"},
        {"i3_fuel.txt", "/F3,\r\nF1/\r\n"},
        {"i4_fuel.txt", "/F5,\r\nF4,\r\nF2/\r\n"},
        {"i5_fuel.txt", "/F3/\r\n"},
        {"i6_fuel.txt", "/F4/\r\n"},
        {"j428.txt", "/centr_Tech2_2/\r\n"},
        {"j7.txt", "/centr_Tech1_1,\r\ncentr_Tech2_2,\r\ncentr_Tech3_3/\r\n"},
        {"j8.txt", "/centr_Tech1_1,\r\ncentr_Tech2_2,\r\ncentr_Tech3_3/\r\n"},
        {"j9.txt", "/centr_Tech3_3/\r\n"},
        {"k_sources.txt", "/Sunflower,\r\nRape_seed,\r\nForest_residues/\r\n"},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(ReadInput(name), bytes) << name;
}

TEST_F(IncludeSetsTest, UnusedFuelsAndProductOrder)
{
    SetFuels(10);
    Elements({{"centr_Tech1_1", 1}});
    Uses(1, {2});
    // The rows are neither sorted nor unique. Products 10, 1, 10 must give F10, F1 and sources 2,
    // 2, 1 must give Rape_seed, Sunflower, both by first appearance.
    Primary({{2, 10}, {2, 1}, {1, 10}});
    // These three writers are called without the fuel-mix lists having been gathered, which they
    // do not need.
    IncludeSession s(m, app);
    WriteUnusedFuelSet(s);
    WriteProductFuelSet(s);
    WriteSourceSet(s);
    EXPECT_EQ(ReadInput("i1_fuel.txt"),
              "/F1,\r\nF3,\r\nF4,\r\nF5,\r\nF6,\r\nF7,\r\nF8,\r\nF9,\r\nF10/\r\n");
    EXPECT_EQ(ReadInput("i2_fuel.txt"), "/F10,\r\nF1/\r\n");
    // The product set is also kept in the session as fuel numbers counted from 1, and j432.txt is
    // later made from it.
    EXPECT_EQ(s.GamsProductFuelCount, 2);
    EXPECT_EQ(s.GamsProductFuels(1), 10);
    EXPECT_EQ(s.GamsProductFuels(2), 1);
    EXPECT_EQ(ReadInput("k_sources.txt"), "/Rape_seed,\r\nSunflower/\r\n");
    EXPECT_EQ(s.FuelListCount, 2);  // the source collector leaves its list behind
}

TEST_F(IncludeSetsTest, ElementSubsetsByKindRoleAndDesalination)
{
    Elements({{"centr_Tech4_1", 4},        // 1 electric, wind
              {"distr_Tech9_2_5", 9},      // 2 electric, solar, desalination sector
              {"district_Tech1_1_5", 1},   // 3 thermal, desalination sector
              {"spheating_Tech1_2", 1},    // 4 thermal
              {"diesel_Tech16", 16},       // 5 engine
              {"otto_Tech17", 17},         // 6 engine
              {"chp_Tech5", 5},            // 7 other, photovoltaic slot
              {"chpEL_Tech5_1_5", 5}});    // 8 other electric
    // The desalination lists hold element numbers. The writers put these entries first and then
    // add the elements whose own name ends in the desalination sector, 5 here.
    m.ElementListJ425.ReDim(2);
    m.ElementListJ425(1) = 8;
    m.ElementListJ425(2) = 8;  // duplicates are kept
    m.ElementListJ426.ReDim(1);
    m.ElementListJ426(1) = 4;
    m.RenewableElementCount = 2;
    m.RenewableElements.ReDim(2);
    // The order is reversed against the element numbers, to show that j427.txt follows the list.
    m.RenewableElements(1) = 2;
    m.RenewableElements(2) = 1;
    WriteAll();

    // j424.txt is everything except the two engines, so it includes the chp elements, which are in
    // neither j422 nor j423. In j425.txt the chpEL element appears twice, both times from the
    // list; although its name ends in sector 5 it is not added a third time. The role files j419
    // to j421 go by technology slot, which is why both elements of slot 5 are in j421.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"j417.txt", "/diesel_Tech16,\r\notto_Tech17/\r\n"},
        {"j424.txt", "/centr_Tech4_1,\r\ndistr_Tech9_2_5,\r\ndistrict_Tech1_1_5,\r\n"
                     "spheating_Tech1_2,\r\nchp_Tech5,\r\nchpEL_Tech5_1_5/\r\n"},
        {"j422.txt", "/centr_Tech4_1,\r\ndistr_Tech9_2_5/\r\n"},
        {"j423.txt", "/district_Tech1_1_5,\r\nspheating_Tech1_2/\r\n"},
        {"j419.txt", "/centr_Tech4_1/\r\n"},
        {"j420.txt", "/distr_Tech9_2_5/\r\n"},
        {"j421.txt", "/chp_Tech5,\r\nchpEL_Tech5_1_5/\r\n"},
        {"j425.txt", "/chpEL_Tech5_1_5,\r\nchpEL_Tech5_1_5,\r\ndistr_Tech9_2_5/\r\n"},
        {"j426.txt", "/spheating_Tech1_2,\r\ndistrict_Tech1_1_5/\r\n"},
        {"j427.txt", "/distr_Tech9_2_5,\r\ncentr_Tech4_1/\r\n"},
        {"j_technology.txt", "/centr_Tech4_1,\r\ndistr_Tech9_2_5,\r\ndistrict_Tech1_1_5,\r\n"
                             "spheating_Tech1_2,\r\ndiesel_Tech16,\r\notto_Tech17,\r\n"
                             "chp_Tech5,\r\nchpEL_Tech5_1_5/\r\n"},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(ReadInput(name), bytes) << name;
}

TEST_F(IncludeSetsTest, RolesSharingATechnologySlotListTheElementInEachFile)
{
    Elements({{"centr_Tech4_1", 4}});
    // Wind and solar now share slot 4. The roles must be tested independently: a chain that
    // stopped at the first match would leave j420.txt empty. Photovoltaic stays at slot 5, which
    // has no element.
    m.SolarTechnology = 4;
    IncludeSession s(m, app);
    WriteRoleElementSets(s);
    EXPECT_EQ(ReadInput("j419.txt"), "/centr_Tech4_1/\r\n");
    EXPECT_EQ(ReadInput("j420.txt"), "/centr_Tech4_1/\r\n");
    EXPECT_EQ(ReadInput("j421.txt"), "//\r\n");
}

TEST_F(IncludeSetsTest, FixedSetsAndResultsPath)
{
    struct Case {
        QString casePath;
        QString resultsPath;
    };
    // Without a case path the results file gets a default name. Otherwise only the last extension
    // is replaced; the folder in the second case also contains .zeltan and must stay as it is.
    for (const Case& c : {Case{"", "C:\\ZELTAN.txt"},
                          Case{"C:\\a.zeltan\\b.zeltan", "C:\\a.zeltan\\b.txt"}}) {
        m.YearCount = 3;
        m.IntervalCount = 4;
        const char* pollutants[] = {"CO2", "NOx", "SOx", "CO", "UHC", "PM"};
        for (int p = 1; p <= 6; ++p)
            m.PollutantNames(p) = pollutants[p - 1];
        app.CasePath = c.casePath;
        IncludeSession s(m, app);
        WriteFixedSets(s);
        // Writing the fixed sets also stores the results path in the application state, and
        // cfg.txt holds the same path.
        EXPECT_EQ(app.CaseTextPath, c.resultsPath);
        EXPECT_EQ(ReadInput("cfg.txt"), c.resultsPath.toLatin1() + "\r\n");
        EXPECT_EQ(s.written, QStringList({"t_years.txt", "p_intervals.txt", "r_pollutant.txt",
                                          "pd_power_demand.txt", "type_des.txt", "s_sectors.txt",
                                          "l_load.txt", "n_number_loads.txt", "cfg.txt"}));
    }
    // The count of years and of intervals becomes a range from 1. The files read here are those of
    // the second pass, whose counts are the same as in the first.
    EXPECT_EQ(ReadInput("t_years.txt"), "/1*3/\r\n");
    EXPECT_EQ(ReadInput("p_intervals.txt"), "/1*4/\r\n");
    EXPECT_EQ(ReadInput("r_pollutant.txt"), "/CO2,NOx,SOx,CO,UHC,PM/\r\n");
    EXPECT_EQ(ReadInput("l_load.txt"), "/centralised, distributed/\r\n");
    EXPECT_EQ(ReadInput("n_number_loads.txt"), "/1*10/\r\n");
}

// ---- The shared fixture against the golden files of make_golden_sets.py ----

QByteArray ReadGolden(const QString& path)
{
    QFile f(path);
    // A golden file that cannot be opened yields a text of its own, so the comparison fails
    // visibly and does not pass for an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing golden>");
}

TEST_F(IncludeSetsTest, FixtureMatchesGoldenFiles)
{
    // Technologies 1 "Gas engine" (also the Diesel role) and 4 "Wind turbine"; 3 years, 2
    // intervals; the element set as the builder makes it from the assignments below.
    m.TechnologyTable(1).Name = "Gas engine";
    m.TechnologyTable(4).Name = "Wind turbine";
    m.TechnologyTable(4).Renewable = true;
    m.YearCount = 3;
    m.IntervalCount = 2;
    // Replaces the sector 5 from SetUp, while the wind, solar and photovoltaic slots set there
    // stay in force.
    m.DesalinationSector = 6;
    m.DieselTechnology = 1;
    m.SelectedTechnologyCount = 2;
    SizeSelectionArrays(m);
    m.SelectedTechnologyNumbers(1) = 1;
    m.SelectedTechnologyNumbers(2) = 4;
    // Sectors 1 and 2 share kind and load and become the single element centr_Gas_engine_1. Sector
    // 3 is distributed and keeps its number in the name, as does sector 6, the desalination
    // sector, for the wind turbine.
    m.ElectricAssignment(1, 1, 1) = {1, 1};
    m.ElectricAssignment(1, 2, 1) = {1, 1};
    m.ElectricAssignment(1, 3, 1) = {2, 2};
    m.ElectricAssignment(4, 6, 1) = {1, 1};
    m.ThermalAssignment(1, 5, 1) = {1, 1};
    m.ThermalAssignment(1, 6, 1) = {1, 1};
    // The second thermal slot carries kind 2, from which the spheating element comes. Sector 5 is
    // thus assigned in both slots, with the same load but different kinds.
    m.ThermalAssignment(1, 5, 2) = {2, 1};
    m.ThermalAssignment(1, 7, 2) = {2, 1};
    const char* fuels[] = {"Natural gas", "Coal", "Biodiesel", "Oil", "Wood chips"};
    for (int f = 1; f <= 5; ++f)
        m.FuelNames(f) = fuels[f - 1];
    m.FuelIsBiofuel(3) = true;
    const char* pollutants[] = {"CO2", "NOx", "SOx", "CO", "UHC", "PM"};
    for (int p = 1; p <= 6; ++p)
        m.PollutantNames(p) = pollutants[p - 1];
    // This call also makes the labels again, which is needed because the fuel and technology names
    // were changed above.
    Primary({{2, 3}, {1, 3}, {3, 5}});

    Elements({{"centr_Gas_engine_1", 1},
              {"distr_Gas_engine_2_3", 1},
              {"centr_Wind_turbine_1_6", 4},
              {"district_Gas_engine_1", 1},
              {"spheating_Gas_engine_1", 1},
              {"diesel_Gas_engine", 1}});
    // These lists must be set after Elements, which clears them. Element 4 serves sector 6 but has
    // no sector in its name, so it can reach the desalination set only through the list.
    m.RenewableElementCount = 1;
    m.RenewableElements.ReDim(1);
    m.RenewableElements(1) = 3;
    m.ElementListJ426.ReDim(1);
    m.ElementListJ426(1) = 4;
    // Element 3, the wind turbine, uses no fuel. Elements 1 and 6 have two fuels and element 4 has
    // three, so the mix lists get entries of different depth.
    const std::vector<std::vector<int>> used = {{1, 3}, {1}, {}, {1, 2, 3}, {2}, {3, 4}};
    for (int j = 1; j <= 6; ++j)
        for (int f : used[j - 1])
            for (int y = 1; y <= 3; ++y) {
                m.TechnologyFuel(j, f).Used = true;
                // The value is built from all three indices, so fuel 3 of element 1 in year 1 is
                // 30 + 1 + 0.5 = 31.5. The figures are not meant to add up to 100. The fuel index
                // comes first here, but second in TechnologyFuel above.
                m.FuelMixPercent(f, j, y) = f * 10 + j + y * 0.5;
            }

    // Indicators: 1, 2, 3, 21 and 26 chosen; 2, 6 and 14 selected for the analysis.
    FillIndicatorCodes(m);
    // Chosen indicators belong to the case and decide which data are written. The selection below
    // belongs to the application state and feeds the analysis lists. The two sets overlap only in
    // indicator 2.
    for (int i : {1, 2, 3, 21, 26})
        m.IndicatorChosen(i) = true;
    const std::vector<std::tuple<int, double, double>> selected = {
        {2, 0.5, 10}, {6, 0.3, 20}, {14, 0.2, 30.5}};
    for (const auto& [i, weight, target] : selected) {
        app.IndicatorSelected(i) = true;
        app.IndicatorWeight(i) = weight;
        app.IndicatorTarget(i) = target;
    }
    for (int f = 1; f <= 5; ++f)
        for (int y = 1; y <= 3; ++y)
            m.ResourceRemaining(f, y) = f * 100 + y / 4.0;
    const double jobs[] = {1.5, 2, 0, 0.25, 3, 10};
    for (int j = 1; j <= 6; ++j) {
        m.JobCreation(j) = jobs[j - 1];
        m.ProtectedAreaPerCapacity(j) = 0.5 * j;
        m.CapitalProduced(j) = 7;  // not chosen: written as 0
    }
    // These go by position among the distinct sources, which the primary forms give as 2, 1, 3.
    // The first value therefore belongs to Rape seed and the second to Sunflower.
    m.ProtectedAreaPerSource(1) = 0.1;
    m.ProtectedAreaPerSource(2) = 0.2;
    m.ProtectedAreaPerSource(3) = 0.3;
    m.ForestAreaEndYear = 1200.5;
    m.ForestAreaPresentYear = 1500;
    for (int y = 1; y <= 3; ++y) {
        m.FuelwoodProduction(y) = 10 * y;
        m.ForestFellings(y) = y;
    }
    m.MeanSalary = 99;  // not chosen: written as 0
    m.ImportedElectricityPrice = 0.12;
    m.ImportedThermalPrice = 0.045;
    app.CasePath = "C:\\Cases\\demo.zeltan";

    // One session runs through all the calls, so its list can be compared with the order file, and
    // lists gathered by one step are there for later ones.
    IncludeSession s(m, app);
    CountElementFuels(s);
    CollectMultiFuelElements(s);
    WriteFuelSet(s);
    WriteUnusedFuelSet(s);
    // This must come before WriteMaInputFiles, which takes the product fuels for j432.txt from the
    // session.
    WriteProductFuelSet(s);
    WriteMixFuelSets(s);
    WriteBiofuelSet(s);
    WriteTechnologySet(s);
    WriteLoadGroupSets(s);
    WriteMultiFuelElementSets(s);
    WriteEngineElementSets(s);
    WritePowerKindElementSets(s);
    WriteRoleElementSets(s);
    WriteDesalinationElementSets(s);
    WriteRenewableElementSet(s);
    WriteBiofuelElementSet(s);
    WriteSectorGroupSets(s);
    WriteSourceSet(s);
    WriteSourceProductMap(s);
    WriteFixedSets(s);
    WriteMaInputFiles(s);
    WriteCo2EquivalentFile(s);
    WriteIndicatorsFile(s);
    WriteAllIndicatorsFile(s);
    WriteChosenIndicatorsFile(s);
    WriteWeightsFile(s);
    WriteTargetFile(s);
    WriteChosenIndicatorSets(s);
    WriteImportPriceFile(s);

    const QString data = QStringLiteral(ZELTAN_TEST_DATA);
    QFile orderFile(data + "/sets_order.txt");
    ASSERT_TRUE(orderFile.open(QIODevice::ReadOnly));
    // The names stand one to a line; skipping empty parts drops the piece after the last line end.
    const QStringList order = QString::fromLatin1(orderFile.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(s.written, order);

    // A name with a golden file holds its bytes; every other name holds the bare placeholder.
    const QDir golden(data + "/sets");
    // The list is held in a variable because both iterators must come from the same list.
    const QSet<QString> goldenNames = [&] {
        const QStringList l = golden.entryList(QDir::Files);
        return QSet<QString>(l.begin(), l.end());
    }();
    QSet<QString> seen;
    for (const QString& name : order) {
        // Many names are written twice or more, but only the last contents are on disk, so one
        // comparison for each name is enough.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        // For a name without a golden file the expected contents are the placeholder without a
        // line end, so a writer that fills such a file by mistake is noticed.
        const QByteArray expected =
            goldenNames.contains(name) ? ReadGolden(golden.filePath(name)) : QByteArray("//");
        EXPECT_EQ(ReadInput(name), expected) << name.toStdString();
    }
    // The check in the other direction: a golden file whose name is not in the order list would
    // otherwise go uncompared without notice.
    for (const QString& name : goldenNames)
        EXPECT_TRUE(seen.contains(name)) << name.toStdString();
}

}  // namespace
