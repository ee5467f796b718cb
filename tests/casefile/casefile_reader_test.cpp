// Opening case files: a hand-written file opens with its values; damaged, cut and random files
// end either refused with the open case untouched or loaded with a notice, never worse.
#include "FixtureCase.h"
#include "LimitCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>

using namespace zeltan;

namespace {

// Under AddressSanitizer every read costs many times more: that build cuts at every byte up to
// the per-element fields and at every 13th byte after them, and damages fewer files.
#if defined(__SANITIZE_ADDRESS__)
#define ZELTAN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELTAN_SANITIZED 1
#endif
#endif
#ifdef ZELTAN_SANITIZED
constexpr int kLateCutStride = 13;
constexpr int kDamagedFiles = 500;
#else
constexpr int kLateCutStride = 1;
constexpr int kDamagedFiles = 2000;
#endif

QByteArray ReadData(const QString& name)
{
    QFile f(QStringLiteral(ZELTAN_TEST_DATA "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

QList<QByteArray> Records(const QByteArray& bytes)
{
    QList<QByteArray> out;
    qsizetype p = 0;
    while (p < bytes.size()) {
        const int n = static_cast<unsigned char>(bytes[p]);
        out << bytes.mid(p + 1, n);
        p += 1 + n;
    }
    return out;
}

QByteArray Join(const QList<QByteArray>& records)
{
    QByteArray out;
    for (const QByteArray& r : records)
        out += char(r.size()) + r;
    return out;
}

QByteArray CaseBytes(const CaseModel& m)
{
    QByteArray bytes;
    EXPECT_TRUE(BuildCaseBytes(m, &bytes));
    return bytes;
}

// A program folder with a configuration file for NewCase, the fixture and its field index.
class CaseFileReading : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString dir = testenv::FreshDir("program");
        QStringList lines{"[TECHNOLOGIES]"};
        for (int t = 1; t <= MaxTechnologies; ++t)
            lines << QString("Configured %1=Conventional").arg(t);
        QFile f(dir + "/ZELTAN.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join("\r\n") + "\r\n").toLatin1());
        oldProgramDir_ = qgetenv("ZELTAN_PROGRAM_DIR");
        qputenv("ZELTAN_PROGRAM_DIR", dir.toLocal8Bit());

        fixture_ = ReadData("small.zeltan");
        for (const QByteArray& line : ReadData("small.index").split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2)
                firstRecord_[parts[0].toInt()] = parts[1].toInt();
        }
    }
    static void TearDownTestSuite() { qputenv("ZELTAN_PROGRAM_DIR", oldProgramDir_); }

    // Index of record `offset` of field `field` in the fixture.
    static qsizetype At(int field, int offset = 0)
    {
        EXPECT_TRUE(firstRecord_.contains(field)) << field;
        return firstRecord_.value(field) + offset;
    }

    // Byte offset at which record `index` of the fixture begins.
    static qsizetype ByteOffset(qsizetype index)
    {
        qsizetype p = 0;
        for (qsizetype k = 0; k < index; ++k)
            p += 1 + static_cast<unsigned char>(fixture_[p]);
        return p;
    }

    static CaseModel NewModel()
    {
        CaseModel m;
        AppState app;
        NewCase(m, app);
        return m;
    }

    // The fixture as the open case.
    static CaseModel OpenFixture(AppState& app)
    {
        CaseModel m = NewModel();
        const CaseReadResult r = LoadCaseBytes(fixture_, "C:\\cases\\small.zeltan", m, app);
        EXPECT_EQ(r.status, CaseReadStatus::Ok) << r.message.toStdString();
        return m;
    }

    static inline QByteArray oldProgramDir_;
    static inline QByteArray fixture_;
    static inline QMap<int, qsizetype> firstRecord_;
};

// Counts of a loaded case lie within the limits of a case.
void ExpectWithinLimits(const CaseModel& m)
{
    EXPECT_TRUE(m.YearCount >= 1 && m.YearCount <= MaxYears);
    EXPECT_TRUE(m.IntervalCount >= 1 && m.IntervalCount <= MaxIntervals);
    EXPECT_TRUE(m.SelectedTechnologyCount >= 0 && m.SelectedTechnologyCount <= MaxTechnologies);
    EXPECT_TRUE(m.FuelCount >= 1 && m.FuelCount <= MaxFuels);
    EXPECT_TRUE(m.PrimaryFormCount >= 1 && m.PrimaryFormCount <= MaxPrimaryForms);
    EXPECT_TRUE(m.ProductFuelCount >= 0 && m.ProductFuelCount <= MaxFuels);
    EXPECT_TRUE(m.ProtectedSourceCount >= 0 && m.ProtectedSourceCount <= MaxPrimaryForms);
    EXPECT_EQ(m.TechYearData.UBound(2), m.GamsTechnologyCount);
    EXPECT_EQ(m.ResultsMatrix.UBound(2), m.YearCount);
}

}  // namespace

TEST_F(CaseFileReading, HandWrittenFileOpensWithItsValues)
{
    const QString dir = testenv::FreshDir("open");
    const QString path = dir + "/small.zeltan";
    QFile::copy(QStringLiteral(ZELTAN_TEST_DATA "/small.zeltan"), path);

    CaseModel m = NewModel();
    AppState app;
    app.CaseDirty = true;
    int elementCount = -1;
    int statusCleared = 0;
    app.ElementCountChanged = [&](int n) { elementCount = n; };
    app.StatusTextChanged = [&](const QString& text) { statusCleared += text.isEmpty(); };
    // Its source rows name product fuels beyond its three fuels: the case opens as stored and
    // the user is told.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "Primary energy source row 1 names product fuel 15, but the case has 3 fuel(s)");
    const CaseReadResult r = OpenCaseFile(path, m, app);
    ASSERT_EQ(r.status, CaseReadStatus::Ok) << r.message.toStdString();

    EXPECT_EQ(app.CasePath, path);
    EXPECT_EQ(app.CaseTextPath, dir + "/small.txt");
    EXPECT_FALSE(app.CaseDirty);
    EXPECT_EQ(elementCount, 5);
    EXPECT_EQ(statusCleared, 1);

    EXPECT_EQ(m.DiscountRate, 5);
    EXPECT_EQ(m.InflationRate, 0.05);
    EXPECT_EQ(m.InterestRate, 1e15);
    EXPECT_EQ(m.CorrectiveFactor, -0.25);
    EXPECT_EQ(m.TemperatureCorrection, 11);
    EXPECT_EQ(m.PeakDemandOther(10), 14.1);
    EXPECT_EQ(m.YearCount, 3);
    EXPECT_EQ(m.IntervalCount, 2);
    EXPECT_EQ(m.FuelCount, 3);
    EXPECT_EQ(m.PrimaryFormCount, 2);
    EXPECT_EQ(m.YearElementRows, 6);
    EXPECT_EQ(m.YearElementIntervalRows, 12);
    EXPECT_EQ(m.SelectedTechnologyCount, 2);
    EXPECT_EQ(m.SelectedTechnologyNumbers(1), 4);
    EXPECT_EQ(m.SelectedTechnologyNumbers(2), 14);
    EXPECT_EQ(m.SelectedTechnologyNames(1), "Wind park");
    EXPECT_EQ(m.SelectedTechnologyNames(2), "CHP plant");
    EXPECT_EQ(m.TechnologyTable(7).Name, "Slot 7");
    EXPECT_TRUE(m.TechnologyTable(19).Renewable);
    EXPECT_FALSE(m.TechnologyTable(14).Renewable);
    EXPECT_TRUE(m.TechnologyTable(14).Selected);
    EXPECT_FALSE(m.TechnologyTable(13).Selected);
    EXPECT_EQ(m.SectorNames(3), QString("Sector \u00e9 3"));
    EXPECT_EQ(m.FuelNames(18), "Fuel 18");
    EXPECT_TRUE(m.FuelIsBiofuel(18));
    EXPECT_FALSE(m.FuelIsBiofuel(17));
    EXPECT_EQ(m.DieselTechnology, 16);
    EXPECT_EQ(m.WindSelIndex, 1);
    EXPECT_EQ(m.ThermalAssignment(14, 3, 1), (LoadAssignment{1, 2}));
    EXPECT_EQ(m.OtherAssignment(14, 1), (LoadAssignment{1, 1}));
    EXPECT_TRUE(m.SectorHasOtto(7));
    EXPECT_EQ(m.PrimaryForms(2), (PrimarySourceRecord{2, 7, 0.75, 2}));
    EXPECT_EQ(m.PrimaryProductionCost(2, 3), 53.0203);

    // The technology set is rebuilt from the selection and the assignments.
    ASSERT_EQ(m.GamsTechnologyCount, 5);
    const char* elements[] = {"centr_Wind_park_1", "district_CHP_plant_2_3", "chp_CHP_plant",
                              "chpEL_CHP_plant_1_1", "chpTH_CHP_plant_1_1"};
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(m.ElementNames(j), elements[j - 1]);
    EXPECT_EQ(m.RenewableElementCount, 1);

    EXPECT_EQ(m.TechYearData(3, 2, 1), 55.030201);
    EXPECT_EQ(m.ResultsMatrix(5, 3), 56.0503);
    EXPECT_EQ(m.FuelCosts(2, 3, 1), 57.020301);
    EXPECT_EQ(m.TechYearIntervalData(4, 2, 1, 2), 58.04020102);
    EXPECT_EQ(m.TechYearIntervalData(4, 2, 1, 1), 0);
    EXPECT_EQ(m.DemandLDC(4, 10, 2, 1, 1), 59.0410020101);
    EXPECT_EQ(m.OtherDemand(2, 4, 1, 2), 60.02040102);
    EXPECT_TRUE(m.TechnologyServesDemand(5, 10, 3));
    EXPECT_FALSE(m.TechnologyServesDemand(5, 10, 2));
    EXPECT_EQ(m.HeatToPowerRatio(2), 63.02);
    EXPECT_EQ(m.ResultValue, 64);
    EXPECT_EQ(m.ConstraintFuelUpper(4, 3), 68.0403);
    EXPECT_EQ(m.TechnologyFuel(3, 2), (FuelUseRecord{false, 70.0302}));
    EXPECT_EQ(m.TechnologyFuel(3, 17), (FuelUseRecord{true, 0}));
    EXPECT_EQ(m.ConstraintBalance(5, 3, 2, 5, 3), 71.0503020503);
    EXPECT_TRUE(m.WindConstraintOn);
    EXPECT_EQ(m.MinResShare(3), 77.03);
    EXPECT_EQ(m.ShareConstraintSign, 3);
    EXPECT_EQ(m.ShareDemandKind, 1);
    EXPECT_EQ(m.ProductFuelCount, 2);
    EXPECT_EQ(m.ProductFuels(1), 15);
    EXPECT_EQ(m.FuelMixPercent(3, 5, 2), 88.030502);
    EXPECT_EQ(m.FuelBounds(3, 3, 2), 90.0303);
    EXPECT_EQ(m.PollutantTolerance(6, 20), 92.062);
    EXPECT_EQ(m.TransmissionLosses(10, 2), 93.1002);
    EXPECT_EQ(m.CaseRegion, 2);
    EXPECT_EQ(m.CaseDescription, "Small island");
    EXPECT_EQ(m.CaseComments, QString("Two technologies, three years, caf\u00e9"));
    for (int k = 1; k <= MaxIndicators; ++k)
        EXPECT_EQ(m.IndicatorChosen(k), k == 1 || k == 5 || k == 26) << k;
    EXPECT_EQ(m.ContaminantName(2), "Phosphate");
    EXPECT_EQ(m.ContaminantName(3), "");
    EXPECT_EQ(m.Contaminant3Discharge(5), 108.05);
    EXPECT_EQ(m.ProtectedAreaPerSource(2), 111.02);
    EXPECT_EQ(m.ForestFellings(3), 115.03);
    EXPECT_EQ(m.EmployeesPerMWh(5), 119.05);
    EXPECT_EQ(m.ImportedThermalPrice, 121);

    // Saved again, the case gives the same bytes.
    EXPECT_TRUE(CaseBytes(m) == fixture_);

    // Bytes after field 121 are not looked at.
    CaseModel trailing = NewModel();
    const CaseReadResult more = ReadCaseFile(trailing, fixture_ + QByteArray("\x03" "abc" "\xff"));
    EXPECT_EQ(more.status, CaseReadStatus::Ok);
    CaseModel plain = NewModel();
    EXPECT_EQ(more.message, ReadCaseFile(plain, fixture_).message);
    EXPECT_TRUE(CaseBytes(trailing) == fixture_);
}

TEST_F(CaseFileReading, BadValuesAreRefusedAndTheOpenCaseStays)
{
    const struct {
        int field;
        int offset;  // record within the field
        const char* text;
        const char* told;
    } cases[] = {
        {15, 0, "21", "field 15 (YearCount) holds 21"},
        {15, 0, "0", "field 15 (YearCount) holds 0"},
        {15, 0, "abc", "field 15 (YearCount) holds 0"},
        {15, 0, " 3", "field 15 (YearCount) holds 0"},
        {15, 0, "&H3", "field 15 (YearCount) holds 0"},
        {16, 0, "9", "field 16 (IntervalCount)"},
        {17, 0, "21", "field 17 (SelectedTechnologyCount)"},
        {18, 0, "40000", "field 18 (RenewableElementCount) holds \"40000\""},
        {19, 0, "19", "field 19 (FuelCount)"},
        {20, 0, "51", "field 20 (PrimaryFormCount)"},
        {21, 0, "21", "field 21 (SelectedTechnologyNumbers) holds 21"},
        {21, 1, "4", "ascending order"},
        {21, 1, "3", "ascending order"},
        {28, 0, "-32769", "field 28 (TransportSector)"},
        {29, 0, "21", "field 29 (DieselTechnology) holds 21"},
        {30, 0, "-1", "field 30 (OttoTechnology) holds -1"},
        {31, 0, "21", "field 31 (DieselSelIndex)"},
        {33, 0, "21", "field 33 (DesalinationSector)"},
        {34, 0, "99", "field 34 (WindTechnology) holds 99"},
        {36, 0, "21", "field 36 (PhotovoltaicTechnology)"},
        {39, 0, "-5", "field 39 (PhotovoltaicSelIndex)"},
        {40, 0, "3", "field 40 (ElectricAssignment.Kind) holds 3"},
        {41, 0, "-1", "field 41 (ElectricAssignment.Load)"},
        {42, 0, "7", "field 42 (ThermalAssignment.Kind)"},
        {42, 0, "-1", "field 42 (ThermalAssignment.Kind)"},
        {45, 0, "40000", "field 45 (OtherAssignment.Load)"},
        {48, 0, "0", "field 48 (PrimaryFormCount) holds 0"},
        {48, 0, "51", "field 48 (PrimaryFormCount) holds 51"},
        {49, 0, "-1", "field 49 (PrimaryForms.Source)"},
        {50, 0, "19", "field 50 (PrimaryForms.Product)"},
        {52, 0, "3", "field 52 (PrimaryForms.Unit)"},
        {54, 0, "1223", "field 54 (GamsTechnologyCount) holds 1223"},
        {54, 0, "-1", "field 54 (GamsTechnologyCount)"},
        {1, 0, "1E999", "field 1 (DiscountRate)"},
        {84, 0, "19", "field 84 (ProductFuelCount)"},
        {85, 1, "19", "field 85 (ProductFuels)"},
        {110, 0, "51", "field 110 (ProtectedSourceCount)"},
        {121, 0, "2E400", "field 121 (ImportedThermalPrice)"},
    };
    AppState app;
    CaseModel open = OpenFixture(app);
    bool notified = false;
    app.ElementCountChanged = [&](int) { notified = true; };
    app.StatusTextChanged = [&](const QString&) { notified = true; };
    app.CaseDirty = true;
    const QByteArray openBytes = CaseBytes(open);

    for (const auto& c : cases) {
        QList<QByteArray> r = Records(fixture_);
        r[At(c.field, c.offset)] = c.text;
        const CaseReadResult result = LoadCaseBytes(Join(r), "C:\\bad.zeltan", open, app);
        EXPECT_EQ(result.status, CaseReadStatus::Refused) << c.told;
        EXPECT_TRUE(result.message.contains(c.told)) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains("C:\\bad.zeltan"));
        EXPECT_TRUE(CaseBytes(open) == openBytes) << c.told;
    }
    EXPECT_EQ(app.CasePath, "C:\\cases\\small.zeltan");
    EXPECT_TRUE(app.CaseDirty);
    EXPECT_FALSE(notified);

    // A file that cannot be read, and an empty one, are told to the user.
    const QString dir = testenv::FreshDir("refused");
    QFile(dir + "/empty.zeltan").open(QIODevice::WriteOnly);
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "cannot be read").ExpectMsgBox(platform::vbOK, "the file is empty");
    EXPECT_EQ(OpenCaseFile(dir + "/missing.zeltan", open, app).status, CaseReadStatus::Refused);
    EXPECT_EQ(OpenCaseFile(dir + "/empty.zeltan", open, app).status, CaseReadStatus::Refused);
    EXPECT_TRUE(CaseBytes(open) == openBytes);

    // Without a configuration file the new case cannot be made: its error reaches the caller
    // and nothing has changed.
    const QByteArray programDir = qgetenv("ZELTAN_PROGRAM_DIR");
    qputenv("ZELTAN_PROGRAM_DIR", testenv::FreshDir("noconfig").toLocal8Bit());
    int error = 0;
    try {
        LoadCaseBytes(fixture_, "C:\\other.zeltan", open, app);
    } catch (const platform::RunError& e) {
        error = e.number();
    }
    qputenv("ZELTAN_PROGRAM_DIR", programDir);
    EXPECT_EQ(error, platform::errFileNotFound);
    EXPECT_TRUE(CaseBytes(open) == openBytes);
    EXPECT_EQ(app.CasePath, "C:\\cases\\small.zeltan");
    EXPECT_FALSE(notified);
}

TEST_F(CaseFileReading, ValuesOutsideTheListsAreKept)
{
    // Load numbers beyond 1..10, a negative other-power load and a source beyond the source list
    // are values a case file may hold: they are read, kept and saved again as they were.
    QList<QByteArray> r = Records(fixture_);
    const struct {
        qsizetype record;
        const char* was;
        const char* text;
    } edits[] = {
        {At(40, 5), "0", "11"},       // technology 4, sector 1, electric slot 2: Load (Kind 0)
        {At(40, 3), "0", "12"},       // thermal slot 1: Load (Kind 0)
        {At(40, 10 + 8), "0", "-1"},  // technology 4, sector 2: other assignment, first load
        {At(49), "1", "99"},          // source of row 1
    };
    for (const auto& e : edits) {
        ASSERT_EQ(r[e.record], e.was);
        r[e.record] = e.text;
    }
    CaseModel m = NewModel();
    const CaseReadResult result = ReadCaseFile(m, Join(r));
    ASSERT_EQ(result.status, CaseReadStatus::Ok) << result.message.toStdString();
    EXPECT_EQ(m.ElectricAssignment(4, 1, 2), (LoadAssignment{0, 11}));
    EXPECT_EQ(m.ThermalAssignment(4, 1, 1), (LoadAssignment{0, 12}));
    EXPECT_EQ(m.OtherAssignment(4, 2), (LoadAssignment{-1, 0}));
    EXPECT_EQ(m.PrimaryForms(1).Source, 99);
    EXPECT_EQ(m.GamsTechnologyCount, 5);
    EXPECT_TRUE(CaseBytes(m) == Join(r));
}

TEST_F(CaseFileReading, NumbersAreTheLeadingDecimalOfTheRecord)
{
    QList<QByteArray> r = Records(fixture_);
    r[At(1)] = "1 2";      // DiscountRate
    r[At(2)] = "&H10";     // InflationRate
    r[At(3)] = " 7";       // InterestRate
    r[At(4)] = "2.5D1";    // CorrectiveFactor
    r[At(5)] = "-1.5e1x";  // DemandGrowthRate
    r[At(98)] = " 1";      // IndicatorChosen(1)
    r[At(98, 4)] = "1.0";  // IndicatorChosen(5)
    r[At(15)] = "3.4";     // YearCount
    CaseModel m = NewModel();
    const CaseReadResult result = ReadCaseFile(m, Join(r));
    ASSERT_EQ(result.status, CaseReadStatus::Ok) << result.message.toStdString();
    EXPECT_EQ(m.DiscountRate, 1);
    EXPECT_EQ(m.InflationRate, 0);
    EXPECT_EQ(m.InterestRate, 0);
    EXPECT_EQ(m.CorrectiveFactor, 2.5);
    EXPECT_EQ(m.DemandGrowthRate, -15);
    EXPECT_FALSE(m.IndicatorChosen(1));
    EXPECT_TRUE(m.IndicatorChosen(5));
    EXPECT_EQ(m.YearCount, 3);
}

TEST_F(CaseFileReading, FileEndingAfterItsDimensionsOpensWithANotice)
{
    // Inside field 22: the names it lacks are empty, the selection and its ticks stay, the
    // counts are those of the file, and the user is told where the file ends.
    const QString dir = testenv::FreshDir("cut22");
    const QString path = dir + "/cut.zeltan";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fixture_.left(ByteOffset(At(22, 5)) + 3));
    }
    CaseModel m = NewModel();
    AppState app;
    app.CaseDirty = true;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "ends within field 22 (TechnologyTable.Name)");
    const CaseReadResult result = OpenCaseFile(path, m, app);
    ASSERT_EQ(result.status, CaseReadStatus::Incomplete);
    EXPECT_TRUE(result.message.contains(path));
    EXPECT_EQ(app.CasePath, path);
    EXPECT_FALSE(app.CaseDirty);
    EXPECT_EQ(m.TechnologyTable(4).Name, "Wind park");
    EXPECT_EQ(m.TechnologyTable(5).Name, "Slot 5");
    for (int t = 6; t <= MaxTechnologies; ++t)
        EXPECT_EQ(m.TechnologyTable(t).Name, "") << t;
    ASSERT_EQ(m.SelectedTechnologyCount, 2);
    EXPECT_EQ(m.SelectedTechnologyNames(1), "Wind park");
    EXPECT_EQ(m.SelectedTechnologyNames(2), "");
    EXPECT_TRUE(m.TechnologyTable(4).Selected);
    EXPECT_TRUE(m.TechnologyTable(14).Selected);
    EXPECT_FALSE(m.TechnologyTable(5).Selected);
    EXPECT_EQ(m.YearCount, 3);
    EXPECT_EQ(m.FuelCount, 3);
    EXPECT_EQ(m.PrimaryFormCount, 2);
    EXPECT_EQ(m.FuelNames(1), "");
    EXPECT_EQ(m.DieselTechnology, 0);
    EXPECT_EQ(m.GamsTechnologyCount, 0);
    ExpectWithinLimits(m);

    // Inside the selection list: the slots it lists are the selection.
    CaseModel one = NewModel();
    const CaseReadResult cut21 = ReadCaseFile(one, fixture_.left(ByteOffset(At(21, 1)) + 1));
    ASSERT_EQ(cut21.status, CaseReadStatus::Incomplete);
    EXPECT_TRUE(cut21.message.contains("field 21 (SelectedTechnologyNumbers)")) << cut21.message.toStdString();
    ASSERT_EQ(one.SelectedTechnologyCount, 1);
    EXPECT_EQ(one.SelectedTechnologyNumbers(1), 4);
    EXPECT_EQ(one.YearElementRows, 3);
    EXPECT_TRUE(one.TechnologyTable(4).Selected);
    EXPECT_FALSE(one.TechnologyTable(14).Selected);

    // Within the dimensions the file is refused, naming the field it lacks.
    CaseModel none = NewModel();
    const CaseReadResult cut19 = ReadCaseFile(none, fixture_.left(ByteOffset(At(19))));
    EXPECT_EQ(cut19.status, CaseReadStatus::Refused);
    EXPECT_TRUE(cut19.message.contains("ends before field 19 (FuelCount)")) << cut19.message.toStdString();
}

TEST_F(CaseFileReading, StoredElementCountThatDiffersSkipsTheValuesByElement)
{
    // Without the other-power assignment of technology 14 in sector 1 the set has no chpEL
    // element: four elements, while the file stores values for five.
    QList<QByteArray> r = Records(fixture_);
    const qsizetype other14 = At(40, 100 + 8);  // technology 4: 10 sectors of 10 records; then slots 1, 2
    ASSERT_EQ(r[other14], "1");
    ASSERT_EQ(r[other14 + 1], "1");
    r[other14] = "0";
    const QString dir = testenv::FreshDir("mismatch");
    const QString path = dir + "/four.zeltan";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Join(r));
    }

    CaseModel m = NewModel();
    AppState app;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "values for 5 technology elements");
    const CaseReadResult result = OpenCaseFile(path, m, app);
    EXPECT_EQ(result.status, CaseReadStatus::Ok);
    EXPECT_TRUE(result.message.contains("make 4 elements")) << result.message.toStdString();
    ASSERT_EQ(m.GamsTechnologyCount, 4);
    EXPECT_EQ(m.ElementNames(4), "chpTH_CHP_plant_1_1");
    for (const auto* a : {&m.AvailabilityFactor, &m.TechnologyPercentage, &m.JobCreation, &m.EmployeesPerMWh})
        a->ForEach([](double v) { EXPECT_EQ(v, 0.0); });
    m.TechYearData.ForEach([](double v) { EXPECT_EQ(v, 0.0); });
    m.ConstraintBalance.ForEach([](double v) { EXPECT_EQ(v, 0.0); });
    m.FuelMixPercent.ForEach([](double v) { EXPECT_EQ(v, 0.0); });
    m.TechnologyServesDemand.ForEach([](bool v) { EXPECT_FALSE(v); });
    // The fields between and after the skipped ones are read in step.
    EXPECT_EQ(m.FuelCosts(2, 3, 1), 57.020301);
    EXPECT_EQ(m.DemandLDC(4, 10, 2, 1, 1), 59.0410020101);
    EXPECT_EQ(m.ResultValue, 64);
    EXPECT_EQ(m.PollutantTolerance(6, 20), 92.062);
    EXPECT_EQ(m.CaseComments, QString("Two technologies, three years, caf\u00e9"));
    EXPECT_EQ(m.ImportedThermalPrice, 121);
}

TEST_F(CaseFileReading, EveryTruncationIsRefusedOrLoadedWithANotice)
{
    // Rule: a file that ends before its dimensions (fields 15 to 20) are complete is refused;
    // one that ends later loads with the notice that names the field where it ends.
    // Every cut is read into one working model (the outcome depends on the bytes alone); every
    // 61st cut and the cuts around the boundary also go the whole way of opening a file.
    const qsizetype loadsFrom = ByteOffset(At(21));
    const qsizetype elementsFrom = ByteOffset(At(55));
    CaseModel work = NewModel();
    AppState app;
    CaseModel open = OpenFixture(app);
    QByteArray openBytes = CaseBytes(open);
    int outcomes[3] = {0, 0, 0};
    for (qsizetype cut = 0; cut < fixture_.size(); cut += cut < elementsFrom ? 1 : kLateCutStride) {
        const QByteArray bytes = fixture_.left(cut);
        const CaseReadResult r = ReadCaseFile(work, bytes);
        const CaseReadStatus expected = cut < loadsFrom ? CaseReadStatus::Refused : CaseReadStatus::Incomplete;
        ASSERT_EQ(r.status, expected) << cut;
        ASSERT_FALSE(r.message.isEmpty()) << cut;
        if (expected == CaseReadStatus::Incomplete) {
            ASSERT_TRUE(r.message.contains("incomplete")) << cut;
            ASSERT_TRUE(r.message.contains("ends within field")) << cut;
            ASSERT_FALSE(r.message.contains("technology elements")) << cut;
            ExpectWithinLimits(work);
        }
        ++outcomes[static_cast<int>(r.status)];

        if (cut % 61 == 0 || std::abs(cut - loadsFrom) <= 2) {
            const CaseReadResult opened = LoadCaseBytes(bytes, "C:\\cut.zeltan", open, app);
            ASSERT_EQ(opened.status, expected) << cut;
            if (expected == CaseReadStatus::Refused) {
                ASSERT_TRUE(CaseBytes(open) == openBytes) << cut;
            } else {
                openBytes = CaseBytes(open);
            }
        }
    }
    EXPECT_GT(outcomes[static_cast<int>(CaseReadStatus::Refused)], 0);
    EXPECT_GT(outcomes[static_cast<int>(CaseReadStatus::Incomplete)], 0);
}

TEST_F(CaseFileReading, RandomAndDamagedFilesNeverBreakTheReader)
{
    std::mt19937 rng(1234567);
    CaseModel work = NewModel();
    const QList<QByteArray> records = Records(fixture_);
    int outcomes[3] = {0, 0, 0};

    auto check = [&](const QByteArray& bytes, const char* kind, int n) {
        CaseReadResult r;
        try {
            r = ReadCaseFile(work, bytes);
        } catch (const std::exception& e) {
            FAIL() << kind << " " << n << ": " << e.what();
        }
        ++outcomes[static_cast<int>(r.status)];
        if (r.status != CaseReadStatus::Ok) {
            ASSERT_FALSE(r.message.isEmpty()) << kind << " " << n;
        }
        if (r.status != CaseReadStatus::Refused)
            ExpectWithinLimits(work);
    };

    // Random bytes.
    for (int n = 0; n < 10000; ++n) {
        QByteArray bytes(std::uniform_int_distribution<int>(0, 2000)(rng), '\0');
        for (char& b : bytes)
            b = static_cast<char>(rng());
        check(bytes, "random", n);
    }
    // The fixture with a few bytes changed.
    for (int n = 0; n < kDamagedFiles; ++n) {
        QByteArray bytes = fixture_;
        const int changes = std::uniform_int_distribution<int>(1, 8)(rng);
        for (int k = 0; k < changes; ++k)
            bytes[std::uniform_int_distribution<qsizetype>(0, bytes.size() - 1)(rng)] = static_cast<char>(rng());
        check(bytes, "mutated", n);
    }
    // The fixture with a few records replaced by small numbers, which reach the checks of
    // counts, indexes and the element count.
    for (int n = 0; n < kDamagedFiles; ++n) {
        QList<QByteArray> r = records;
        const int changes = std::uniform_int_distribution<int>(1, 3)(rng);
        for (int k = 0; k < changes; ++k)
            r[std::uniform_int_distribution<qsizetype>(0, r.size() - 1)(rng)] =
                QByteArray::number(std::uniform_int_distribution<int>(-3, 60)(rng));
        check(Join(r), "records", n);
    }
    EXPECT_GT(outcomes[static_cast<int>(CaseReadStatus::Refused)], 0);
    EXPECT_GT(outcomes[static_cast<int>(CaseReadStatus::Ok)], 0);
    EXPECT_GT(outcomes[static_cast<int>(CaseReadStatus::Incomplete)], 0);
}

// ---- Numbers read from the bytes of their records ------------------------------------------------

namespace {

// Records that test the reading of a number: blanks, signs, points, exponents, values beyond the
// range of a double, other number forms, separators, bytes outside ASCII, garbage, empty.
const QList<QByteArray>& TrickyRecords()
{
    static const QList<QByteArray> records = [] {
        QList<QByteArray> r{"", " ", "0", "-0", "+0", "+1", "-1.5", "1.", ".5", "-.5", "+.5", ".", "-", "+", "+-1",
                            "--1", "1e5", "1E5", "1e+5", "1E-5", "1e", "1e+", "1E-", "E5", "1e5e6", "1..2", "1.2.3",
                            "1E+400", "-1E+400", "1E-400", "-1E-400", "1e-320", "4.9E-324", "2.4703282292062327E-324",
                            "1.7976931348623157E+308", "1.7976931348623159E+308", "&H10", "&O7", "&", "1,5", "1,000",
                            "12abc", "abc", " 7", "7 ", "1 2", "\t3", "2.5D1", "1d3", "0x1A", "inf", "Infinity",
                            "-Infinity", "NaN", "nan", "00012", "1e0001", "\xa0" "5", "5\xe9", "\x80", "\x96" "1",
                            "9007199254740993", "0.1000000000000000055511151231257827", "True", "False", "-32768",
                            "32767.5", "1.23456789012345E-05", "12345678901234567890123"};
        r << QByteArray("1\0" "2", 3) << QByteArray(255, '9') << ("1." + QByteArray(253, '0'))
          << ("0." + QByteArray(250, '0') + "1") << ("1e" + QByteArray(253, '0'));
        return r;
    }();
    return records;
}

// What opening the bytes gives: its outcome, its message and, unless refused, the case saved
// again; as a short hash.
QString OpenedDigest(const QByteArray& bytes)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    const CaseReadResult r = ReadCaseFile(m, bytes);
    QByteArray all = QByteArray::number(static_cast<int>(r.status)) + r.message.toUtf8();
    if (r.status != CaseReadStatus::Refused)
        all += CaseBytes(m);
    return QString::fromLatin1(QCryptographicHash::hash(all, QCryptographicHash::Sha1).toHex().left(16));
}

QByteArray FixtureBytes(void (*fill)(CaseModel&), bool sized)
{
    CaseModel m;
    if (sized) {
        m = fixtures::SizedModel();
    } else {
        AppState app;
        NewCase(m, app);
    }
    fill(m);
    return CaseBytes(m);
}

}  // namespace

TEST_F(CaseFileReading, EveryFixtureOpensToTheSameCaseAsEver)
{
    // The digests were taken with the reader that decoded every record into a text first.
    QList<QByteArray> r = Records(fixture_);
    QByteArray tricky;
    for (const QByteArray& record : TrickyRecords()) {
        QList<QByteArray> changed = r;
        changed[At(1)] = record;    // DiscountRate, a number
        changed[At(28)] = record;   // TransportSector, an integer
        changed[At(98)] = record;   // IndicatorChosen(1), a flag
        tricky += OpenedDigest(Join(changed)).toLatin1();
    }
    const QStringList digests{
        OpenedDigest(fixture_),
        OpenedDigest(FixtureBytes(fixtures::FillFixtureCase, false)),
        OpenedDigest(FixtureBytes(fixtures::FillLimitCase, true)),
        OpenedDigest(FixtureBytes(fixtures::FillRealisticLimitCase, true)),
        QString::fromLatin1(QCryptographicHash::hash(tricky, QCryptographicHash::Sha1).toHex().left(16)),
    };
    EXPECT_EQ(digests, (QStringList{"91d15c462408ba07", "1584bb1a148b7345", "cd92e3ca673298cc", "b9add3c82bc8eacd",
                                    "ddd1157e30ff18e5"}));
}

namespace {

// The number of a record by the rule of the text: decoded, then its leading decimal; nullopt
// where that raises an overflow.
std::optional<double> NumberOfText(const QByteArray& record)
{
    try {
        return platform::LeadingDecimal(platform::Ansi::Decode(record));
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.number(), 6) << record.toStdString();
        return std::nullopt;
    }
}

std::optional<double> NumberOfBytes(const QByteArray& record)
{
    try {
        return CaseRecordNumber(std::string_view(record.constData(), static_cast<std::size_t>(record.size())));
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.number(), 6) << record.toStdString();
        return std::nullopt;
    }
}

// The same value to the bit (0 and -0 apart), or both an overflow.
bool SameNumber(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return !a && !b;
    return std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

}  // namespace

TEST_F(CaseFileReading, RecordNumbersFromTheBytesAgreeWithTheRuleOfTheText)
{
    // The tricky records, every record of every fixture, and random records of the characters
    // that numbers are made of.
    QList<QByteArray> records = TrickyRecords();
    records << Records(fixture_) << Records(FixtureBytes(fixtures::FillFixtureCase, false))
            << Records(FixtureBytes(fixtures::FillLimitCase, true))
            << Records(FixtureBytes(fixtures::FillRealisticLimitCase, true));
    std::mt19937 rng(20261214);
    QByteArray alphabet("0123456789+-.eEdD &Hx,\t\x80\xe9");
    alphabet += '\0';
    for (int n = 0; n < 20000; ++n) {
        QByteArray r(std::uniform_int_distribution<int>(0, 12)(rng), '\0');
        for (char& c : r)
            c = alphabet[std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(rng)];
        records << r;
    }
    int overflows = 0;
    for (const QByteArray& r : records) {
        const std::optional<double> bytes = NumberOfBytes(r);
        ASSERT_TRUE(SameNumber(bytes, NumberOfText(r))) << '"' << r.toStdString() << "\" gives " << bytes.value_or(-1);
        overflows += !bytes;
    }
    EXPECT_GE(overflows, 3);   // "1E+400", "-1E+400", "1.7976931348623159E+308" at least
}
