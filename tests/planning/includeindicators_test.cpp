// Indicator include files: the data of chosen and not chosen indicators, the fuel-use sets, the
// multi-criteria indicator lists, the chosen indicator sets and the import prices.
#include "TestFiles.h"
#include "casemodel/IndicatorTable.h"
#include "casemodel/TechnologySet.h"
#include "planning/IncludeIndicators.h"
#include "planning/IncludeSets.h"
#include "platform/runtime/HostPath.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace zeltan;
using testfiles::ReadInput;

namespace {

// Two elements "centr_Tech1_1" and "centr_Tech2_2", two fuels, two years, the codes filled.
class IncludeIndicatorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is emptied first, so a file read back cannot come from an earlier test.
        QDir(platform::HostPath("C:\\Zeltan\\input")).removeRecursively();
        SizeNewCaseArrays(m, app);
        m.TechnologyTable.ReDim(MaxTechnologies);
        for (int t = 1; t <= MaxTechnologies; ++t)
            m.TechnologyTable(t).Name = "Tech" + QString::number(t);
        m.FuelCount = 2;
        m.FuelNames(1) = "Gas";
        m.FuelNames(2) = "Wood";
        m.YearCount = 2;
        SizeSourceNames(m, 3);
        m.SourceNames(1) = "Sunflower";
        m.SourceNames(2) = "Rape seed";
        m.SourceNames(3) = "Forest residues";
        // The labels are made from the fuel and source names, so this follows them; "Rape seed" is
        // written as Rape_seed in the files.
        PrepareGamsNames(m);
        Elements(2);
        // These codes, such as s1 or en9, are what the indicator lists write in place of the
        // numbers.
        FillIndicatorCodes(m);
        app.GamsInputPath = "C:\\Zeltan\\input\\";
        EnsureInputFolder();
    }

    void Elements(int n)
    {
        // Element j gets technology j and load j, so with n = 2 the names are centr_Tech1_1 and
        // centr_Tech2_2. Calling this again replaces the elements made by SetUp.
        m.GamsTechnologyCount = n;
        SizePerElementArrays(m);
        m.ElementNames.ReDim(n);
        m.ElementTechnologyCode.ReDim(n);
        for (int j = 1; j <= n; ++j) {
            m.ElementNames(j) = "centr_Tech" + QString::number(j) + "_" + QString::number(j);
            m.ElementTechnologyCode(j) = j;
        }
        BuildGamsTechnologyLabels(m);
    }

    QStringList WriteMa()
    {
        IncludeSession s(m, app);
        WriteProductFuelSet(s);  // the product fuels that j432.txt reads
        // Drops i2_fuel.txt from the list, so that the returned order begins with the first file
        // of WriteMaInputFiles.
        s.written.clear();
        WriteMaInputFiles(s);
        return s.written;
    }

    CaseModel m;
    AppState app;
};

TEST_F(IncludeIndicatorsTest, NoIndicatorChosenWritesZerosAfterEmptySets)
{
    // The case values are set to something other than zero on purpose: a writer that ignored the
    // choice of indicators would put them in its file.
    m.JobCreation(1) = 5;
    m.RegionGDP(1) = 7;
    m.MeanSalary = 3;
    m.ForestAreaEndYear = 9;
    m.ResourceRemaining(1, 1) = 4;
    m.PrimaryFormCount = 1;
    // The one primary form takes source 2 to product 1, so pafen.txt has a single row, for
    // Rape_seed.
    m.PrimaryForms(1) = {2, 1, 0, 0};
    m.ProtectedAreaPerSource(1) = 8;
    const QStringList written = WriteMa();

    // The 23 files are first written as empty sets and then a second time with data, in a
    // different order. Comparing the whole rest of the list also shows that nothing else is
    // written.
    const QStringList empties = {
        "fm_percent.txt", "avf.txt",    "njob.txt",   "cap.txt",    "gdp.txt",        "popul.txt",
        "j429.txt",       "j432.txt",   "paf.txt",    "pafen.txt",  "ratiowaste.txt", "contm1.txt",
        "contm2.txt",     "contm3.txt", "Nt.txt",     "faf.txt",    "fap.txt",        "fwp.txt",
        "tff.txt",        "pr_el.txt",  "Pr_th.txt",  "Salary.txt", "Empl.txt"};
    EXPECT_EQ(written.mid(0, empties.size()), empties);
    EXPECT_EQ(written.mid(empties.size()),
              QStringList({"fm_percent.txt", "avf.txt", "njob.txt", "cap.txt", "pr_el.txt",
                           "Pr_th.txt", "Salary.txt", "Empl.txt", "gdp.txt", "popul.txt",
                           "paf.txt", "pafen.txt", "ratiowaste.txt", "contm1.txt", "contm2.txt",
                           "contm3.txt", "j429.txt", "j432.txt", "Nt.txt", "faf.txt", "fap.txt",
                           "fwp.txt", "tff.txt"}));

    const QByteArray zeroElements = "/centr_Tech1_1 0,\r\ncentr_Tech2_2 0/\r\n";
    const QByteArray zeroYears = "/1 0,\r\n2 0/\r\n";
    // In avf.txt the label is padded to 59 characters and each year takes 15. A number that is not
    // negative has a blank in the sign position, so "Gas" plus 56 blanks is followed by " 0 ".
    // Nt.txt holds 2 here although no indicator is chosen.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"njob.txt", zeroElements}, {"cap.txt", zeroElements},   {"Empl.txt", zeroElements},
        {"paf.txt", zeroElements},  {"ratiowaste.txt", zeroElements},
        {"contm3.txt", zeroElements},
        {"gdp.txt", zeroYears},     {"popul.txt", zeroYears},    {"fwp.txt", zeroYears},
        {"tff.txt", zeroYears},
        {"pr_el.txt", "/0/\r\n"},   {"Salary.txt", "/0/\r\n"},   {"faf.txt", "/0/\r\n"},
        {"fap.txt", "/0/\r\n"},     {"Nt.txt", "/2/\r\n"},
        {"pafen.txt", "/Rape_seed 0/\r\n"},
        {"fm_percent.txt", "//\r\n"},  // no element uses a fuel
        {"avf.txt", QByteArray(59, ' ') + " 1 " + QByteArray(12, ' ') + " 2 \r\n" +
                        "Gas" + QByteArray(56, ' ') + " 0 " + QByteArray(12, ' ') + " 0 \r\n" +
                        "Wood" + QByteArray(55, ' ') + " 0 " + QByteArray(12, ' ') + " 0 \r\n"},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(ReadInput(name), bytes) << name;

    // The chosen sets follow the choices stored in the case, so a new session is enough and both
    // come out empty, with a line end.
    IncludeSession s(m, app);
    WriteChosenIndicatorSets(s);
    EXPECT_EQ(ReadInput("xyz.txt"), "//\r\n");
    EXPECT_EQ(ReadInput("sindicators.txt"), "//\r\n");
}

TEST_F(IncludeIndicatorsTest, ChosenIndicatorsWriteTheCaseValues)
{
    // With every indicator chosen, the files take the case values; entries not set below stay 0.
    for (int i = 1; i <= MaxIndicators; ++i)
        m.IndicatorChosen(i) = true;
    // A negative number puts its minus in the sign position, so "-2.5 " is followed by 10 blanks
    // and the second year still starts 15 characters after the first.
    m.ResourceRemaining(2, 1) = -2.5;
    m.JobCreation(1) = 1.5;
    // Very large and very small values check the exponent form: 1e15 is written as 1E+15 and 1e-20
    // below as 1E-20.
    m.CapitalProduced(2) = 1e15;
    m.ElectricEnergyPrice = 0.25;
    m.EmployeesPerMWh(1) = 3;
    m.RegionGDP(2) = 1234.5;
    m.RegionPopulation(1) = 1e-20;
    m.Contaminant2Discharge(2) = 6;
    m.ForestAreaPresentYear = 77;
    m.FuelwoodProduction(2) = 8;
    m.TechnologyFuel(2, 2).Used = true;
    // The mix is indexed by fuel, element and year, whereas TechnologyFuel takes the element
    // first. Only year 1 is set, so fm_percent.txt lists 100 for year 1 and 0 for year 2 of the
    // one fuel in use.
    m.FuelMixPercent(2, 2, 1) = 100;
    WriteMa();

    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"njob.txt", "/centr_Tech1_1 1.5,\r\ncentr_Tech2_2 0/\r\n"},
        {"cap.txt", "/centr_Tech1_1 0,\r\ncentr_Tech2_2 1E+15/\r\n"},
        {"Empl.txt", "/centr_Tech1_1 3,\r\ncentr_Tech2_2 0/\r\n"},
        {"contm2.txt", "/centr_Tech1_1 0,\r\ncentr_Tech2_2 6/\r\n"},
        {"gdp.txt", "/1 0,\r\n2 1234.5/\r\n"},
        {"popul.txt", "/1 1E-20,\r\n2 0/\r\n"},
        {"fwp.txt", "/1 0,\r\n2 8/\r\n"},
        {"pr_el.txt", "/0.25/\r\n"},
        {"fap.txt", "/77/\r\n"},
        {"Nt.txt", "/2/\r\n"},
        {"pafen.txt", "//\r\n"},  // no primary source
        {"fm_percent.txt", "/centr_Tech2_2.Wood.1   100,\r\ncentr_Tech2_2.Wood.2   0/\r\n"},
        {"avf.txt", QByteArray(59, ' ') + " 1 " + QByteArray(12, ' ') + " 2 \r\n" +
                        "Gas" + QByteArray(56, ' ') + " 0 " + QByteArray(12, ' ') + " 0 \r\n" +
                        "Wood" + QByteArray(55, ' ') + "-2.5 " + QByteArray(10, ' ') + " 0 \r\n"},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(ReadInput(name), bytes) << name;
}

TEST_F(IncludeIndicatorsTest, NoElementsGiveEmptyElementLists)
{
    // Replaces the two elements of SetUp by none. Lists by element must then be an empty set with
    // a line end, not a lone slash or the bare placeholder.
    Elements(0);
    m.IndicatorChosen(3) = true;
    WriteMa();
    for (const char* name : {"njob.txt", "cap.txt", "Empl.txt", "paf.txt", "contm1.txt",
                             "j429.txt", "j432.txt", "fm_percent.txt"})
        EXPECT_EQ(ReadInput(name), "//\r\n") << name;
    // avf.txt has rows by fuel and not by element, so its Wood row is there even without elements.
    EXPECT_TRUE(ReadInput("avf.txt").contains("\r\nWood "));
}

TEST_F(IncludeIndicatorsTest, FuelUseSetsAndProtectedAreaBySourcePosition)
{
    // Element 1 is given no fuel and is the only one in j429.txt. Elements 3 and 4 use Wood, the
    // one product fuel, and go to j432.txt; element 2 burns only Gas and is in neither.
    Elements(4);
    m.TechnologyFuel(2, 1).Used = true;  // uses Gas, not a product
    m.TechnologyFuel(3, 1).Used = true;  // uses Gas and Wood
    m.TechnologyFuel(3, 2).Used = true;
    m.TechnologyFuel(4, 2).Used = true;  // uses Wood
    // Sources 3, 1, 3, 2 producing Wood: three distinct sources in the order 3, 1, 2.
    m.PrimaryFormCount = 4;
    const int sources[] = {3, 1, 3, 2};
    for (int r = 1; r <= 4; ++r)
        m.PrimaryForms(r) = {sources[r - 1], 2, 0, 0};
    // The area is looked up by the position of a source in the list of distinct sources, not by
    // its number. That list is 3, 1, 2, so Forest residues, source 3, takes entry 1 with 0.5, and
    // Rape seed, source 2, takes entry 3 with 2.5.
    m.ProtectedAreaPerSource(1) = 0.5;
    m.ProtectedAreaPerSource(2) = 1.5;
    m.ProtectedAreaPerSource(3) = 2.5;
    // Without indicator 21 chosen, pafen.txt would list the same sources with 0.
    m.IndicatorChosen(21) = true;
    WriteMa();
    EXPECT_EQ(ReadInput("j429.txt"), "/centr_Tech1_1/\r\n");
    EXPECT_EQ(ReadInput("j432.txt"), "/centr_Tech3_3,\r\ncentr_Tech4_4/\r\n");
    EXPECT_EQ(ReadInput("pafen.txt"), "/Forest_residues 0.5,\r\nSunflower 1.5,\r\nRape_seed 2.5/\r\n");
}

TEST_F(IncludeIndicatorsTest, ChosenIndicatorSetsAndFixedFiles)
{
    m.IndicatorChosen(3) = true;
    m.IndicatorChosen(26) = true;
    m.ImportedElectricityPrice = 0.12;
    m.ImportedThermalPrice = 45;
    IncludeSession s(m, app);
    WriteCo2EquivalentFile(s);
    WriteChosenIndicatorSets(s);
    WriteImportPriceFile(s);
    // The same two choices appear as numbers in xyz.txt and as codes in sindicators.txt, where 3
    // is s1 and 26 is en9.
    EXPECT_EQ(ReadInput("xyz.txt"), "/3,\r\n26/\r\n");
    EXPECT_EQ(ReadInput("sindicators.txt"), "/s1,\r\nen9/\r\n");
    // Unlike the sets above, this fixed text ends without a line end.
    EXPECT_EQ(ReadInput("CO2eq.txt"), "/CO2 1, NOx 1.2, SOx 1.2, CO 1.4, UHC 1.3, PM 1.6/");
    // Both labels are padded to 11 characters, so the two prices start in the same column.
    EXPECT_EQ(ReadInput("price_imported.txt"), "/electric   0.12,\r\nthermal    45/\r\n");
}

TEST_F(IncludeIndicatorsTest, AnalysisListsUsePointWhateverTheLocale)
{
    struct Case {
        std::vector<std::tuple<int, double, double>> selected;  // indicator, weight, target
        std::vector<std::pair<const char*, QByteArray>> files;
    };
    const std::vector<Case> cases = {
        {{{2, 0.5, 1}, {6, 0.3, 2.25}, {14, 0.2, -3}},
         {{"Indicators.txt", "/2,\r\n6,\r\n14/\r\n"},
          {"cindicators.txt", "/r2,\r\nec1,\r\nen4_1/\r\n"},
          {"weights.txt", "/r2 0.5,\r\nec1 0.3,\r\nen4_1 0.2/\r\n"},
          {"target.txt", "/r2 1,\r\nec1 2.25,\r\nen4_1 -3/\r\n"}}},
        {{},
         {{"Indicators.txt", "//\r\n"},
          {"cindicators.txt", "//\r\n"},
          {"weights.txt", "//\r\n"},
          {"target.txt", "//\r\n"}}},
    };
    // A German default locale would format 2.25 with a comma, which would split the entry in these
    // comma-separated lists. The default holds for the whole process, so it is put back to the C
    // locale after the loop.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases) {
        // Clears the selection of the previous case. Its weights and targets stay in the arrays,
        // but only selected indicators are listed, so the second case still gives empty sets.
        app.IndicatorSelected.ReDim(MaxIndicators);
        for (const auto& [i, weight, target] : c.selected) {
            app.IndicatorSelected(i) = true;
            app.IndicatorWeight(i) = weight;
            app.IndicatorTarget(i) = target;
        }
        IncludeSession s(m, app);
        WriteIndicatorsFile(s);
        WriteAllIndicatorsFile(s);
        WriteChosenIndicatorsFile(s);
        WriteWeightsFile(s);
        WriteTargetFile(s);
        for (const auto& [name, bytes] : c.files)
            EXPECT_EQ(ReadInput(name), bytes) << name;
        // The complete list does not depend on the selection, so one expected text serves both
        // cases. The place of a code in it is its indicator number: the 14th is en4_1.
        QByteArray all = "/r1,\r\nr2,\r\ns1,\r\ns2,\r\ns3,\r\nec1,\r\nec2,\r\nec3,\r\nec4,\r\nec5,\r\n"
                         "en1,\r\nen2,\r\nen3,\r\nen4_1,\r\nen4_2,\r\nen4_3,\r\nen4_4,\r\nen4_5,\r\n"
                         "en4_6,\r\nen5,\r\nen6,\r\nen7,\r\nen8_1,\r\nen8_2,\r\nen8_3,\r\nen9/\r\n";
        EXPECT_EQ(ReadInput("allindicators.txt"), all);
    }
    QLocale::setDefault(QLocale::c());
}

}  // namespace
