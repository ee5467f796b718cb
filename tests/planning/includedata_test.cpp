// Data include files: the shared layouts, the technology, fuel, emission and demand writers, and
// the files of a small case compared byte by byte with golden files written by make_golden.py.
#include "TestEnv.h"
#include "planning/IncludeData.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <cstdio>
#include <locale>
#include <memory>

using namespace zeltan;

namespace {

QByteArray Blanks(int n)
{
    return QByteArray(n, ' ');
}

// A file that can't be opened gives a text naming its path instead of an empty array. Otherwise a
// file never written would pass for a correctly empty one, as in the x.txt case of WriterCases,
// which expects "".
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing ") + path.toUtf8() + ">";
    return f.readAll();
}

// The fixture case: two technologies, three elements, three years, two intervals, four fuels.
// make_golden.py holds the same values.
void MakeFixture(CaseModel& m, AppState& app)
{
    // The model and state are replaced by assignment, in the same objects. The session of
    // IncludeDataTest is built once on these objects, so WriterCases can refill them between cases
    // and go on using it.
    m = CaseModel();
    app = AppState();
    SizeNewCaseArrays(m, app);
    m.YearCount = 3;
    m.IntervalCount = 2;
    m.FuelCount = 4;

    // Sized to MaxFuels rather than to the four fuels in use, so that a case can raise FuelCount
    // to 5 and name the fifth fuel without another ReDim.
    m.GamsFuelNames.ReDim(MaxFuels);
    const char* const fuels[] = {"Diesel_oil", "Coal", "Natural_gas", "Wood"};
    for (int f = 1; f <= 4; ++f)
        m.GamsFuelNames(f) = fuels[f - 1];
    const char* const pollutants[] = {"CO2", "NOx", "SOx", "CO", "UHC", "PM"};
    for (int p = 1; p <= MaxPollutants; ++p)
        m.PollutantNames(p) = pollutants[p - 1];

    m.TechnologyTable.ReDim(MaxTechnologies);
    // The count goes in before SizeSelectionArrays, which gets nothing but the model to size from.
    // The list of numbers and the Selected flags below must name the same technologies, here 2 and
    // 4.
    m.SelectedTechnologyCount = 2;
    SizeSelectionArrays(m);
    m.SelectedTechnologyNumbers(1) = 2;
    m.SelectedTechnologyNumbers(2) = 4;
    m.TechnologyTable(2).Selected = true;
    m.TechnologyTable(4).Selected = true;
    // Technology 2 is selected and 16 is not. The Otto tables therefore get sectors 2 and 5, while
    // demandodiesel.txt keeps only its header although sector 3 is flagged for Diesel.
    m.OttoTechnology = 2;
    m.DieselTechnology = 16;
    m.SectorHasOtto(2) = m.SectorHasOtto(5) = true;
    m.SectorHasDiesel(3) = true;
    // The indices are technology, sector and slot; the second value is the load. Load 1 occurs
    // three times and load 3 once among the selected technologies, so the electric load list must
    // come out as 1, 3, without the load 5 of technology 7.
    m.ElectricAssignment(2, 2, 1) = {1, 1};
    m.ElectricAssignment(2, 4, 1) = {1, 1};
    m.ElectricAssignment(4, 1, 1) = {1, 1};
    m.ElectricAssignment(4, 4, 2) = {2, 3};
    m.ElectricAssignment(7, 6, 1) = {1, 5};  // technology 7 is not selected
    m.ThermalAssignment(2, 3, 1) = {1, 2};
    m.ThermalAssignment(2, 3, 2) = {2, 2};

    // Elements are counted apart from technologies: going by the labels, elements 1 and 2 come
    // from technology 2 and element 3 from technology 4. The count must be in place before
    // SizePerElementArrays.
    m.GamsTechnologyCount = 3;
    SizePerElementArrays(m);
    m.GamsTechLabels.ReDim(3);
    m.GamsTechLabels(1) = "centr_Tech2_1";
    m.GamsTechLabels(2) = "district_Tech2_2_3";
    m.GamsTechLabels(3) = "centr_Tech4_1_1";
    m.RenewableElementCount = 1;
    m.RenewableElements.ReDim(1);
    m.RenewableElements(1) = 3;

    for (int kind = 1; kind <= 8; ++kind)
        for (int j = 1; j <= 3; ++j)
            for (int y = 1; y <= 3; ++y) {
                // The digits spell the indices, so a swapped row or column shows in the file: kind
                // 1, element 2, year 3 gives 123. Kinds 2, 3 and 8 instead bring long fractions,
                // negative values (-155.5 for kind 3, element 1, year 1) and small binary
                // fractions.
                double v = kind * 100 + j * 10 + y;
                if (kind == 2)
                    v = j * y * 100000 / 3.0;
                else if (kind == 3)
                    v = -(kind * 100 + j * 10 + y) / 2.0;
                else if (kind == 8)
                    v = y * 0.125;
                m.TechYearData(kind, j, y) = v;
            }
    m.OperationTimeFraction(1) = 0.6;
    m.OperationTimeFraction(2) = 0.4;
    m.HeatToPowerRatio(1) = 1.25;
    m.HeatToPowerRatio(2) = 0.8;
    m.AvailabilityFactor(1) = 0.9;
    m.AvailabilityFactor(2) = 0.85;
    m.AvailabilityFactor(3) = 1 / 3.0;
    // Zero, a plain value and a negative one: PercentageOrHundred turns the 0 into 100 and leaves
    // 50 and -5 as they are.
    m.TechnologyPercentage(1) = 0;
    m.TechnologyPercentage(2) = 50;
    m.TechnologyPercentage(3) = -5;
    for (int y = 1; y <= 3; ++y) {
        // The yearly series run from 0.00001 up to 3e15, to cover numbers where text conversion
        // easily changes to exponents or loses digits.
        m.WindAvailability(y) = 0.3 + y / 100.0;
        m.WindPowerCoefficient(y) = y * 1e15;
        m.FreshWaterDemand(y) = 1000 * y;
        m.MinResShare(y) = y * 0.00001;
    }
    // A rate of 5 goes into int_rate.txt as "/5/", not as 0.05; the writer does not convert
    // percentages to fractions.
    m.InterestRate = 5;
    m.InflationRate = 2.5;
    m.DiscountRate = 0.07;
    m.CorrectiveFactor = 1;
    m.AnnualSolarRadiation = 1650.5;
    m.SolarCollectorEfficiency = 0.45;
    m.PhotovoltaicEfficiency = 0.15;
    m.PVTransmissionLosses = 0.00000015;
    m.TemperatureCorrection = -0.004;
    m.DesalinationConsumption(1) = 3.5;
    m.DesalinationConsumption(2) = 0;
    m.DesalinationConsumption(3) = 80;
    // Column 1 is the electric loss and column 2 the thermal one, in the order of the file's
    // header. Load 10 gets 0.1 and 0.5.
    for (int n = 1; n <= MaxLoads; ++n) {
        m.TransmissionLosses(n, 1) = n / 100.0;
        m.TransmissionLosses(n, 2) = n / 20.0;
    }

    m.PrimaryFormCount = 2;
    m.GamsSourceNames.ReDim(2);
    m.GamsSourceNames(1) = "Forest_residues";
    m.GamsSourceNames(2) = "Energy_crops";
    m.PrimaryForms(1) = {1, 4, 2.5, 1};
    m.PrimaryForms(2) = {2, 0, 10 / 3.0, 1};
    for (int r = 1; r <= 2; ++r)
        for (int y = 1; y <= 3; ++y) {
            m.PrimaryDemandLevel(r, y) = r * 1000 + y * 100;
            m.PrimaryProductionCost(r, y) = r + y / 4.0;
        }
    for (int f = 1; f <= 4; ++f) {
        for (int y = 1; y <= 3; ++y) {
            for (int k = 1; k <= 2; ++k)
                m.FuelCosts(k, f, y) = k * 10 + f + y / 10.0;
            // The last index picks one of two bounds, the first staying below the second: fuel 4
            // in year 3 has 12 and 12000.5.
            m.FuelBounds(f, y, 1) = f * y;
            m.FuelBounds(f, y, 2) = f * y * 1000 + 0.5;
            // Here the fuel comes before the element, while the files name the element first. Fuel
            // 3 of element 1 in year 1 gets 30 + 1 + 0.1 = 31.1, the value that WriterCases
            // expects for centr_Tech2_1.Natural_gas.1.
            for (int j = 1; j <= 3; ++j)
                m.FuelMixPercent(f, j, y) = f * 10 + j + y / 10.0;
        }
        for (int p = 1; p <= MaxPollutants; ++p)
            m.PollutantFactors(f, p) = f * 0.5 + p;
    }
    for (int p = 1; p <= MaxPollutants; ++p)
        for (int y = 1; y <= 3; ++y)
            m.PollutantTolerance(p, y) = p * 100 - y;
    // The indices are element and fuel. Element 1 uses two fuels, element 2 all four and element 3
    // none, which gives the counts 2, 4, 0 checked in WorkingListsLeftForTheSetWriters.
    m.TechnologyFuel(1, 2) = {true, 0.2};
    m.TechnologyFuel(1, 3) = {true, 0.3};
    m.TechnologyFuel(1, 4) = {false, 9};  // not used: written as 0
    m.TechnologyFuel(2, 1) = {true, 0.1};
    m.TechnologyFuel(2, 2) = {true, 0.2};
    // 0.1 * 3 is 0.30000000000000004 as a double, not the 0.3 of element 1, so this cell depends
    // on how the writer rounds numbers to text.
    m.TechnologyFuel(2, 3) = {true, 0.1 * 3};
    m.TechnologyFuel(2, 4) = {true, 0.4};

    // Each index has its own share of the value: k 1, load 3, sector 4, year 2, interval 1 gives
    // 1342.1.
    for (int k = 1; k <= 4; ++k)
        for (int load = 1; load <= MaxLoads; ++load)
            for (int s = 1; s <= MaxSectors; ++s)
                for (int y = 1; y <= 3; ++y)
                    for (int p = 1; p <= 2; ++p)
                        m.DemandLDC(k, load, s, y, p) = k * 1000 + load * 100 + s * 10 + y + p / 10.0;
    for (int k = 1; k <= 2; ++k)
        for (int s = 1; s <= MaxSectors; ++s)
            for (int y = 1; y <= 3; ++y)
                for (int p = 1; p <= 2; ++p)
                    m.OtherDemand(k, s, y, p) = k * 100 + s * 10 + y + p * 0.25;
}

// The fixture case with a session writing into a fresh folder.
class IncludeDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeFixture(m, app);
        dir = testenv::FreshDir("include");
        // The closing slash is needed because file names are appended directly to this path, as
        // the check of GamsFilePath against "fm_percent.txt" shows.
        app.GamsInputPath = dir + "/";
    }

    // Reads from dir, not from app.GamsInputPath, so a test that moves to another folder must
    // change both.
    QByteArray File(const QString& name) const { return ReadAll(dir + "/" + name); }

    CaseModel m;
    AppState app;
    // Declared after m and app, since members are built in that order and the session needs both.
    // It is built before SetUp fills them.
    IncludeSession s{m, app};
    QString dir;
};

// Every writer of the data files, as the sequence calls them, then fm_percent.txt.
void WriteDataFiles(IncludeSession& s)
{
    WriteTechnologyYearTables(s);
    WriteIndexLists(s);
    WriteScalarFiles(s);
    WritePrimaryDemandTable(s);
    WriteFuelCostTables(s);
    WriteSpecificFuelConsumption(s);
    WriteFuelBounds(s);
    WritePrimaryCostTable(s);
    WriteTransmissionLosses(s);
    WriteEmissionFactors(s);
    WriteEmissionTolerance(s);
    WriteDemandTables(s);
    WriteEngineDemandTables(s);
    WriteFuelMixFiles(s);
    WriteSourceProductivity(s);
    // Must stay last: the golden file test expects GamsFilePath to end on fm_percent.txt.
    WriteFuelMixAll(s);
}

// A "," decimal locale for Qt and, where the system has one, for the C library.
class CommaLocale {
public:
    CommaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Locale names differ between systems and setlocale returns null for one not installed.
        // The decimal point is checked too, so a name counts only if it really gives a ",".
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
                cNumeric = true;
                // The C++ library may refuse a name that the C library accepts, and then throws.
                // The "," of the C library stays in force and the test goes on with that.
                try {
                    previousStd = std::locale::global(std::locale(name));
                } catch (const std::runtime_error&) {
                }
                break;
            }
        }
    }
    ~CommaLocale()
    {
        // The C library's number format is reset by its own call, then the C++ global locale goes
        // back to the saved one. Qt's default becomes the C locale, not a saved value.
        std::setlocale(LC_NUMERIC, "C");
        std::locale::global(previousStd);
        QLocale::setDefault(QLocale::c());
    }
    // True once the C library uses ",". When it stays false, the test only prints a note and still
    // runs under the German Qt default.
    bool cNumeric = false;

private:
    // Starts as the classic locale, so the destructor has something valid to restore when the
    // global locale was never replaced.
    std::locale previousStd = std::locale::classic();
};

}  // namespace

// ---- Layouts ----------------------------------------------------------------------------------

TEST(IncludeLayout, TablesAndLists)
{
    // Labels fill 59 characters and each value column 15, such as " 1 " and 12 blanks. Text
    // running past the start of the next column forces a new line padded to that column: 10/3
    // takes 18 characters with its blanks and ends at 77, beyond 59 + 15 = 74, so the 1 follows
    // after a line break and 74 blanks.
    const struct {
        const char* name;
        std::function<void(IncludeText&)> write;
        QByteArray expected;
    } cases[] = {
        {"three years, label of 13",
         [](IncludeText& t) {
             t.TableHeaderNumbers(3);
             const double v[] = {100, 2.5, 0};
             // Columns are numbered from 1 in the callback, the array from 0.
             t.TableRow(u"thirteen_char", 3, [&](int c) { return v[c - 1]; });
         },
         Blanks(59) + " 1 " + Blanks(12) + " 2 " + Blanks(12) + " 3 \r\n" + "thirteen_char" + Blanks(46) +
             " 100 " + Blanks(10) + " 2.5 " + Blanks(10) + " 0 \r\n"},
        {"label of 59 meets its value",
         [](IncludeText& t) { t.TableRow(QString(59, 'x'), 1, [](int) { return 7.0; }); },
         QByteArray(59, 'x') + " 7 \r\n"},
        {"label of 60 pushes the value to the next line",
         [](IncludeText& t) { t.TableRow(QString(60, 'x'), 1, [](int) { return 1.0; }); },
         QByteArray(60, 'x') + "\r\n" + Blanks(59) + " 1 \r\n"},
        {"10/3 pushes the next value to a new line",
         [](IncludeText& t) { t.TableRow(u"a", 2, [](int c) { return c == 1 ? 10 / 3.0 : 1.0; }); },
         "a" + Blanks(58) + " 3.33333333333333 \r\n" + Blanks(74) + " 1 \r\n"},
        {"negative values take the place of the blank",
         [](IncludeText& t) { t.TableRow(u"a", 3, [](int c) { return c == 2 ? 0.5 : -0.5; }); },
         "a" + Blanks(58) + "-0.5 " + Blanks(10) + " 0.5 " + Blanks(10) + "-0.5 \r\n"},
        {"list of one", [](IncludeText& t) { t.List({"e1"}); }, "/e1/\r\n"},
        {"list of three", [](IncludeText& t) { t.List({"a 1", "b 2", "c 3"}); }, "/a 1,\r\nb 2,\r\nc 3/\r\n"},
        {"empty list", [](IncludeText& t) { t.List({}); }, "//\r\n"},
    };
    for (const auto& c : cases) {
        // A new text for each case, so that the write position of one case can't shift the next.
        IncludeText t;
        c.write(t);
        EXPECT_EQ(t.Bytes(), c.expected) << c.name;
    }
}

TEST(IncludeLayout, TwentyYearHeaderEndsAtColumn345)
{
    IncludeText t;
    t.TableHeaderNumbers(20);
    const QByteArray line = t.Bytes().toByteArray();
    // Year 20 starts after 59 + 19 * 15 = 344 characters, then come the four of " 20 " and the
    // line end of two. Year 19 starts 15 earlier, at 329.
    ASSERT_EQ(line.size(), 344 + 4 + 2);
    EXPECT_EQ(line.mid(344), " 20 \r\n");
    EXPECT_EQ(line.mid(329, 4), " 19 ");
}

// ---- Writers ----------------------------------------------------------------------------------

// The files of the fixture case, compared with the files of make_golden.py; under the C locale
// and again under a "," decimal locale, which must not change a byte.
TEST_F(IncludeDataTest, FilesMatchGoldenFilesInEveryLocale)
{
    const QString golden = QStringLiteral(ZELTAN_TEST_DATA "/golden");
    const QStringList names = QDir(golden).entryList(QDir::Files, QDir::Name);
    // Stops the test if the golden folder is missing or incomplete; with no names the loop below
    // would compare nothing and pass.
    ASSERT_EQ(names.size(), 46);

    for (bool comma : {false, true}) {
        // Lives for one pass of the loop, so the locales are restored when the pass ends, even if
        // comparisons failed.
        std::unique_ptr<CommaLocale> locale;
        if (comma) {
            locale = std::make_unique<CommaLocale>();
            if (!locale->cNumeric)
                std::printf("note: no \",\" C locale installed; only the Qt default locale is German\n");
            // The second pass writes into a new folder. In the old one, files left by the first
            // pass could match in place of files that were not written again.
            dir = testenv::FreshDir("golden");
            app.GamsInputPath = dir + "/";
        }
        // Emptied so that the count of 46 below covers this pass alone.
        s.written.clear();
        WriteDataFiles(s);
        EXPECT_EQ(s.written.size(), 46);
        for (const QString& name : names)
            EXPECT_EQ(File(name), ReadAll(golden + "/" + name)) << name.toStdString() << (comma ? " (comma locale)" : "");
    }
    EXPECT_EQ(app.GamsFilePath, app.GamsInputPath + "fm_percent.txt");
}

// The working lists that the set writers read after the fuel-mix and demand writers.
TEST_F(IncludeDataTest, WorkingListsLeftForTheSetWriters)
{
    WriteFuelMixFiles(s);
    EXPECT_EQ(s.FuelsPerElement.UBound(), 3);
    EXPECT_EQ(s.FuelsPerElement(1), 2);
    EXPECT_EQ(s.FuelsPerElement(2), 4);
    EXPECT_EQ(s.FuelsPerElement(3), 0);
    // Only elements with more than one fuel are listed: 1 and 2, not element 3, which has none.
    // ASSERT guards the indexing that follows.
    ASSERT_EQ(s.MultiFuelElementCount, 2);
    EXPECT_EQ(s.MultiFuelElements(1), 1);
    EXPECT_EQ(s.MultiFuelElements(2), 2);
    // The last element written to fm_percent3.txt is element 2 with its third fuel.
    EXPECT_EQ(s.CurrentElement, 2);
    EXPECT_EQ(s.CurrentFuel, 3);

    WriteDemandTables(s);
    ASSERT_EQ(s.ElectricLoadCount, 2);
    EXPECT_EQ(s.ElectricLoadList(1), 1);
    EXPECT_EQ(s.ElectricLoadList(2), 3);
    // Both thermal slots of technology 2 in sector 3 name load 2, which is listed once.
    ASSERT_EQ(s.ThermalLoadCount, 1);
    EXPECT_EQ(s.ThermalLoadList(1), 2);

    WriteEngineDemandTables(s);  // the Otto sectors are the last list collected
    ASSERT_EQ(s.SectorListCount, 2);
    EXPECT_EQ(s.SectorList(1), 2);
    EXPECT_EQ(s.SectorList(2), 5);
}

// Examples and boundaries of the writers, each a change of the fixture, a writer and the file.
TEST_F(IncludeDataTest, WriterCases)
{
    // Leaves the arrays with no element above index 0. The index lists then still write the entry
    // of index 0: an empty label and 0 give "/ 0/", and for the percentage the 0 becomes 100. Year
    // tables write no row at all.
    auto noElements = [](CaseModel& m) {
        m.GamsTechnologyCount = 0;
        m.RenewableElementCount = 0;
        SizePerElementArrays(m);
        m.GamsTechLabels.ReDim(0);
        m.RenewableElements.ReDim(0);
    };
    const QByteArray yearHeader = Blanks(59) + " 1 " + Blanks(12) + " 2 " + Blanks(12) + " 3 \r\n";
    const QByteArray intervalHeader = Blanks(59) + " 1 " + Blanks(12) + " 2 \r\n";
    const struct {
        const char* name;
        std::function<void(CaseModel&)> change;
        std::function<void(IncludeSession&)> write;
        const char* file;
        QByteArray expected;
    } cases[] = {
        {"four intervals",
         [](CaseModel& m) {
             m.IntervalCount = 4;
             const double v[] = {0.3, 0.3, 0.2, 0.2};
             // Intervals 3 and 4 are filled without resizing, so the array must already have room
             // for more than the fixture's two.
             for (int i = 1; i <= 4; ++i)
                 m.OperationTimeFraction(i) = v[i - 1];
         },
         [](IncludeSession& s) { WriteIndexList(s, 6, "time_p.txt"); }, "time_p.txt",
         "/1 0.3,\r\n2 0.3,\r\n3 0.2,\r\n4 0.2/\r\n"},
        {"one interval", [](CaseModel& m) { m.IntervalCount = 1; },
         [](IncludeSession& s) { WriteIndexList(s, 6, "time_p.txt"); }, "time_p.txt", "/1 0.6/\r\n"},
        {"another variable number leaves the file empty", [](CaseModel&) {},
         [](IncludeSession& s) { WriteIndexList(s, 7, "x.txt"); }, "x.txt", ""},
        {"no elements: availability of index 0", noElements,
         [](IncludeSession& s) { WriteIndexList(s, 28, "av_j.txt"); }, "av_j.txt", "/ 0/\r\n"},
        {"no elements: percentage of index 0 is 100", noElements,
         [](IncludeSession& s) { WriteIndexList(s, 64, "percentage.txt"); }, "percentage.txt", "/ 100/\r\n"},
        {"no elements: year table header only", noElements,
         [](IncludeSession& s) { WriteYearTable(s, 1, "alr_inst_cap.txt"); }, "alr_inst_cap.txt", yearHeader},
        {"no renewable element: header only", [](CaseModel& m) { m.RenewableElementCount = 0; },
         [](IncludeSession& s) { WriteYearTable(s, 8, "res_potential.txt"); }, "res_potential.txt", yearHeader},
        {"rates are written as stored", [](CaseModel&) {},
         [](IncludeSession& s) { WriteScalarFile(s, 5, "int_rate.txt"); }, "int_rate.txt", "/5/\r\n"},
        {"transmission losses rows 1 and 10",
         [](CaseModel& m) {
             m.TransmissionLosses(1, 1) = 0.05;
             m.TransmissionLosses(1, 2) = 0.1;
             for (int n = 2; n <= 10; ++n)
                 m.TransmissionLosses(n, 1) = m.TransmissionLosses(n, 2) = 0;
         },
         WriteTransmissionLosses, "transmission_losses.txt",
         "        electric         thermal\r\n" " 1 " + Blanks(6) + " 0.05 " + Blanks(9) + " 0.1 \r\n" +
             [] {
                 QByteArray rows;
                 // The row number 10 is one character longer, so it gets one blank less and the
                 // values stay in line: " 2 " with 6 blanks and " 10 " with 5 both make 9.
                 for (int n = 2; n <= 10; ++n)
                     rows += " " + QByteArray::number(n) + " " + Blanks(n < 10 ? 6 : 5) + " 0 " + Blanks(12) + " 0 \r\n";
                 return rows;
             }()},
        {"two fuels: first share in fm_percent1",
         [](CaseModel& m) {
             m.YearCount = 1;
             m.GamsTechnologyCount = 1;
             SizePerElementArrays(m);
             m.GamsTechLabels.ReDim(1);
             m.GamsTechLabels(1) = "E";
             m.FuelCount = 5;
             m.GamsFuelNames(5) = "Biogas";
             m.TechnologyFuel(1, 2).Used = m.TechnologyFuel(1, 5).Used = true;
             // The shares of the two fuels add up to 100, but only that of the first used fuel, 60
             // for Coal, belongs in fm_percent1.txt.
             m.FuelMixPercent(2, 1, 1) = 60;
             m.FuelMixPercent(5, 1, 1) = 40;
         },
         WriteFuelMixFiles, "fm_percent1.txt", "/E.Coal.1   60/\r\n"},
        {"two fuels: second share in fm_percent2",
         [](CaseModel& m) {
             // One year keeps the expected text to one entry per element. Element 2 still uses
             // fuels 1 to 3, so its second is Coal with 20 + 2 + 0.1 = 22.1.
             m.YearCount = 1;
             m.TechnologyFuel(2, 4).Used = false;
         },
         WriteFuelMixFiles, "fm_percent2.txt", "/centr_Tech2_1.Natural_gas.1   31.1,\r\ndistrict_Tech2_2_3.Coal.1   22.1/\r\n"},
        {"three fuels: only they reach fm_percent3",
         [](CaseModel& m) { m.YearCount = 1; }, WriteFuelMixFiles, "fm_percent3.txt",
         "/district_Tech2_2_3.Natural_gas.1   32.1/\r\n"},
        {"no element with two fuels",
         [](CaseModel& m) {
             // Element 2 keeps fuel 1 alone. An element with a single fuel has no share to write,
             // so the list is empty.
             for (int f = 2; f <= 4; ++f)
                 m.TechnologyFuel(1, f).Used = m.TechnologyFuel(2, f).Used = false;
         },
         WriteFuelMixFiles, "fm_percent1.txt", "//\r\n"},
        {"zero shares keep the keys of every used fuel",
         [](CaseModel& m) {
             // Element 2 is left with fuel 3 only and still gets its key: unlike fm_percent1.txt,
             // this file also lists elements with a single fuel.
             m.YearCount = 1;
             m.TechnologyFuel(2, 1).Used = m.TechnologyFuel(2, 2).Used = m.TechnologyFuel(2, 4).Used = false;
         },
         WriteFuelMixZeros, "fm_percent.txt",
         "/centr_Tech2_1.Coal.1   0,\r\ncentr_Tech2_1.Natural_gas.1   0,\r\ndistrict_Tech2_2_3.Natural_gas.1   0/\r\n"},
        {"fuel name of 31 moves the next head",
         [](CaseModel& m) {
             // Fuel heads stand 30 characters apart, at 59 and 89. A name of 31 ends at 90, past
             // the next head, so Coal moves to a new line after 89 blanks.
             m.FuelCount = 2;
             m.GamsFuelNames(1) = QString(31, 'F');
             m.GamsTechnologyCount = 0;
         },
         WriteSpecificFuelConsumption, "sp_fuel_cons.txt",
         Blanks(59) + QByteArray(31, 'F') + "\r\n" + Blanks(89) + "Coal\r\n"},
        {"no electric assignment: header only",
         [](CaseModel& m) {
             for (int t = 1; t <= MaxTechnologies; ++t)
                 for (int sector = 1; sector <= MaxSectors; ++sector)
                     for (int slot = 1; slot <= 2; ++slot)
                         m.ElectricAssignment(t, sector, slot) = {};
         },
         WriteDemandTables, "el_purchased.txt", intervalHeader},
        {"Diesel role not selected: header only although sectors are flagged", [](CaseModel&) {},
         WriteEngineDemandTables, "demandodiesel.txt", intervalHeader},
    };
    for (const auto& c : cases) {
        // Rebuilt for each case so that changes don't add up. The folder is shared, though:
        // time_p.txt must hold only "/1 0.6/" after an earlier case wrote four entries to it.
        MakeFixture(m, app);
        // MakeFixture has replaced app with a default one, which lost the path set in SetUp.
        app.GamsInputPath = dir + "/";
        c.change(m);
        c.write(s);
        EXPECT_EQ(File(c.file), c.expected) << c.name;
    }
}

TEST(IncludeData, PercentageOrHundred)
{
    // Only an exact zero counts as not given. -0.0 compares equal to 0 and becomes 100 as well,
    // while 1e-300 stays, so no tolerance may be used.
    const double cases[][2] = {{0, 100}, {-0.0, 100}, {50, 50}, {-5, -5}, {1e-300, 1e-300}};
    for (const auto& c : cases)
        EXPECT_EQ(PercentageOrHundred(c[0]), c[1]) << c[0];
}
