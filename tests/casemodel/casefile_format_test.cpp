// The case file: text forms and record layout, a round trip of a case at the limits, saving
// without harming an old file, and the results path of a case path.
#include "FileSizeLimit.h"
#include "LimitCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseTextPath.h"
#include "casemodel/NewCase.h"
#include "casemodel/TechnologySet.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/VbText.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using namespace zeltan;

namespace {

// A program folder with a configuration file, so that NewCase can run.
class CaseFileFormat : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString dir = testenv::FreshDir("program");
        QStringList lines{"[GAMS]", "SYSDIR=C:\\GAMS", "[TECHNOLOGIES]"};
        for (int t = 1; t <= MaxTechnologies; ++t)
            lines << QString("Slot %1=%2").arg(t).arg(t % 4 == 0 ? "Renewable" : "Conventional");
        lines << "[SECTORS]";
        for (int s = 1; s <= MaxSectors; ++s)
            lines << QString("Sector %1").arg(s);
        QFile f(dir + "/ZELTAN.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join("\r\n") + "\r\n").toLatin1());
        oldProgramDir_ = qgetenv("ZELTAN_PROGRAM_DIR");
        qputenv("ZELTAN_PROGRAM_DIR", dir.toLocal8Bit());
    }
    static void TearDownTestSuite() { qputenv("ZELTAN_PROGRAM_DIR", oldProgramDir_); }

    static CaseModel NewModel()
    {
        CaseModel m;
        AppState app;
        NewCase(m, app);
        return m;
    }

    static QByteArray Bytes(const CaseModel& m)
    {
        QByteArray bytes;
        QString error;
        EXPECT_TRUE(BuildCaseBytes(m, &bytes, &error)) << error.toStdString();
        return bytes;
    }

    static inline QByteArray oldProgramDir_;
};

// The records of a case file, read with nothing but the length bytes.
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

// Number of records of a case with these counts, straight from the field table.
qsizetype RecordCount(qsizetype Y, qsizetype I, qsizetype Sel, qsizetype F, qsizetype PF, qsizetype n,
                      qsizetype PFC, qsizetype PS)
{
    return 11 + 30 + 6 + Sel + 20 * 3 + 10 + 18 * 2 + 12 + Sel * 10 * 10 + 10 * 2  // 1-47
           + 1 + PF * 4 + PF * Y + 1                                                // 48-54
           + n * Y * 9 + 2 * F * Y + n * Y * I * 4 + 4 * 10 * 10 * Y * I + 2 * 10 * Y * I  // 55-60
           + n * 10 * 3 + 2 * I + 1                                                 // 61-64
           + n + n * Y + 2 * n * Y + 2 * n * 18 + n * Y * I * 10 * 3                // 65-71
           + 2 + 4 * Y + 6                                                          // 72-83
           + 1 + PFC + PF * Y + 3                                                   // 84-87
           + F * n * Y + 2 * F * Y + 6 * F + 6 * 20 + 10 * 2 + n                    // 88-94
           + 3 + 26 + 3                                                             // 95-99
           + F * Y + 2 * n + 2 * Y + n + 3 * n + n + 1 + PS                         // 100-111
           + 2 + 2 * Y + 3 + n + 2;                                                 // 112-121
}

// A new case made a case at every limit.
CaseModel LimitOf(CaseModel m)
{
    fixtures::FillLimitCase(m);
    return m;
}

#define EXPECT_SAME(name) EXPECT_TRUE(a.name == b.name) << #name

// Every stored variable (and what the reader derives from them) is equal.
void ExpectSameStoredCase(const CaseModel& a, const CaseModel& b)
{
    EXPECT_SAME(DiscountRate);
    EXPECT_SAME(InflationRate);
    EXPECT_SAME(InterestRate);
    EXPECT_SAME(CorrectiveFactor);
    EXPECT_SAME(DemandGrowthRate);
    EXPECT_SAME(AnnualSolarRadiation);
    EXPECT_SAME(SolarCollectorEfficiency);
    EXPECT_SAME(AnnualSolarRadiationPV);
    EXPECT_SAME(PhotovoltaicEfficiency);
    EXPECT_SAME(PVTransmissionLosses);
    EXPECT_SAME(TemperatureCorrection);
    EXPECT_SAME(PeakDemandElectric);
    EXPECT_SAME(PeakDemandThermal);
    EXPECT_SAME(PeakDemandOther);
    EXPECT_SAME(YearCount);
    EXPECT_SAME(IntervalCount);
    EXPECT_SAME(SelectedTechnologyCount);
    EXPECT_SAME(RenewableElementCount);
    EXPECT_SAME(FuelCount);
    EXPECT_SAME(PrimaryFormCount);
    EXPECT_SAME(SelectedTechnologyNumbers);
    EXPECT_SAME(SelectedTechnologyNames);
    EXPECT_SAME(TechnologyTable);
    EXPECT_SAME(SectorNames);
    EXPECT_SAME(FuelNames);
    EXPECT_SAME(FuelIsBiofuel);
    EXPECT_SAME(TransportSector);
    EXPECT_SAME(DieselTechnology);
    EXPECT_SAME(OttoTechnology);
    EXPECT_SAME(DieselSelIndex);
    EXPECT_SAME(OttoSelIndex);
    EXPECT_SAME(DesalinationSector);
    EXPECT_SAME(WindTechnology);
    EXPECT_SAME(SolarTechnology);
    EXPECT_SAME(PhotovoltaicTechnology);
    EXPECT_SAME(WindSelIndex);
    EXPECT_SAME(SolarSelIndex);
    EXPECT_SAME(PhotovoltaicSelIndex);
    EXPECT_SAME(ElectricAssignment);
    EXPECT_SAME(ThermalAssignment);
    EXPECT_SAME(OtherAssignment);
    EXPECT_SAME(SectorHasDiesel);
    EXPECT_SAME(SectorHasOtto);
    EXPECT_SAME(PrimaryForms);
    EXPECT_SAME(PrimaryProductionCost);
    EXPECT_SAME(GamsTechnologyCount);
    EXPECT_SAME(ElementNames);
    EXPECT_SAME(TechYearData);
    EXPECT_SAME(ResultsMatrix);
    EXPECT_SAME(FuelCosts);
    EXPECT_SAME(TechYearIntervalData);
    EXPECT_SAME(DemandLDC);
    EXPECT_SAME(OtherDemand);
    EXPECT_SAME(TechnologyServesDemand);
    EXPECT_SAME(OperationTimeFraction);
    EXPECT_SAME(HeatToPowerRatio);
    EXPECT_SAME(ResultValue);
    EXPECT_SAME(AvailabilityFactor);
    EXPECT_SAME(ConstraintResPotential);
    EXPECT_SAME(ConstraintFuelLower);
    EXPECT_SAME(ConstraintFuelUpper);
    EXPECT_SAME(TechnologyFuel);
    EXPECT_SAME(ConstraintBalance);
    EXPECT_SAME(WindConstraintOn);
    EXPECT_SAME(WindConstraintSign);
    EXPECT_SAME(WindAvailability);
    EXPECT_SAME(WindPowerCoefficient);
    EXPECT_SAME(FreshWaterDemand);
    EXPECT_SAME(MinResShare);
    EXPECT_SAME(ShareConstraintOn);
    EXPECT_SAME(ShareConstraintSign);
    EXPECT_SAME(SharePercentage);
    EXPECT_SAME(ShareTechnology);
    EXPECT_SAME(ShareListIndex);
    EXPECT_SAME(ShareDemandKind);
    EXPECT_SAME(ProductFuelCount);
    EXPECT_SAME(ProductFuels);
    EXPECT_SAME(PrimaryDemandLevel);
    EXPECT_SAME(DesalinationConsumption);
    EXPECT_SAME(FuelMixPercent);
    EXPECT_SAME(FuelBounds);
    EXPECT_SAME(PollutantFactors);
    EXPECT_SAME(PollutantTolerance);
    EXPECT_SAME(TransmissionLosses);
    EXPECT_SAME(TechnologyPercentage);
    EXPECT_SAME(CaseRegion);
    EXPECT_SAME(CaseDescription);
    EXPECT_SAME(CaseComments);
    EXPECT_SAME(IndicatorChosen);
    EXPECT_SAME(ContaminantName);
    EXPECT_SAME(ResourceRemaining);
    EXPECT_SAME(JobCreation);
    EXPECT_SAME(CapitalProduced);
    EXPECT_SAME(RegionGDP);
    EXPECT_SAME(RegionPopulation);
    EXPECT_SAME(SolidWasteRatio);
    EXPECT_SAME(Contaminant1Discharge);
    EXPECT_SAME(Contaminant2Discharge);
    EXPECT_SAME(Contaminant3Discharge);
    EXPECT_SAME(ProtectedAreaPerCapacity);
    EXPECT_SAME(ProtectedSourceCount);
    EXPECT_SAME(ProtectedAreaPerSource);
    EXPECT_SAME(ForestAreaEndYear);
    EXPECT_SAME(ForestAreaPresentYear);
    EXPECT_SAME(FuelwoodProduction);
    EXPECT_SAME(ForestFellings);
    EXPECT_SAME(ElectricEnergyPrice);
    EXPECT_SAME(ThermalEnergyPrice);
    EXPECT_SAME(MeanSalary);
    EXPECT_SAME(EmployeesPerMWh);
    EXPECT_SAME(ImportedElectricityPrice);
    EXPECT_SAME(ImportedThermalPrice);
}

// The case with technologies 1 and 4 selected, each with one electric assignment in sector 1: two
// elements.
CaseModel TwoElements(CaseModel m)
{
    m.SelectedTechnologyCount = 2;
    SizeSelectionArrays(m);
    for (int k : {1, 2}) {
        const int t = k == 1 ? 1 : 4;
        m.SelectedTechnologyNumbers(k) = t;
        m.SelectedTechnologyNames(k) = m.TechnologyTable(t).Name;
        m.TechnologyTable(t).Selected = true;
        m.ElectricAssignment(t, 1, 1) = {2, 1};
    }
    BuildTechnologySet(m);
    return m;
}

// Index of the first record equal to text (the records after it are the field that follows).
qsizetype IndexOf(const QList<QByteArray>& records, const QByteArray& text)
{
    const qsizetype k = records.indexOf(text);
    EXPECT_GE(k, 0) << text.toStdString();
    return k;
}

}  // namespace

TEST_F(CaseFileFormat, TextFormsOfTheFields)
{
    CaseModel m = NewModel();
    m.DiscountRate = 5;
    m.InflationRate = 0.05;
    m.InterestRate = 1e15;
    m.CorrectiveFactor = -0.25;
    m.TechnologyTable(1).Renewable = true;
    m.TechnologyTable(2).Renewable = false;
    m.TransportSector = -1;
    const QList<QByteArray> r = Records(Bytes(m));

    const struct {
        qsizetype index;  // records 0-10 are fields 1-11, 41-46 fields 15-20, 67-86 field 23, 153 field 28
        const char* record;  // length byte and characters
    } cases[] = {
        {0, "0135"},                // 5
        {1, "04302E3035"},          // 0.05
        {2, "0531452B3135"},        // 1E+15
        {3, "052D302E3235"},        // -0.25
        {41, "0133"},               // YearCount 3 of a new case
        {67, "0454727565"},         // True
        {68, "0546616C7365"},       // False
        {153, "022D31"},            // integer -1
    };
    for (const auto& c : cases) {
        ASSERT_LT(c.index, r.size());
        EXPECT_EQ(char(r[c.index].size()) + r[c.index], QByteArray::fromHex(c.record)) << c.index;
    }
}

TEST_F(CaseFileFormat, IndicatorChoiceIsWrittenAsDigitsAndReadAsTheNumberOne)
{
    CaseModel m = NewModel();
    m.CaseComments = "before the indicators";
    for (int k = 1; k <= MaxIndicators; ++k)
        m.IndicatorChosen(k) = k % 3 == 0;
    QList<QByteArray> r = Records(Bytes(m));
    const qsizetype first = IndexOf(r, "before the indicators") + 1;
    for (int k = 1; k <= MaxIndicators; ++k)
        EXPECT_EQ(r[first + k - 1], k % 3 == 0 ? "1" : "0") << k;

    r[first] = "True";    // a Boolean text is not the number 1
    r[first + 1] = "1.0";
    r[first + 2] = "0";
    CaseModel fresh = NewModel();
    ASSERT_EQ(ReadCaseFile(fresh, Join(r)).status, CaseReadStatus::Ok);
    EXPECT_FALSE(fresh.IndicatorChosen(1));
    EXPECT_TRUE(fresh.IndicatorChosen(2));
    EXPECT_FALSE(fresh.IndicatorChosen(3));
    EXPECT_TRUE(fresh.IndicatorChosen(6));
}

TEST_F(CaseFileFormat, RecordsFollowTheCountsOfTheCase)
{
    // A new case has no technology: no record per element, whatever the element arrays hold.
    CaseModel m = NewModel();
    m.TechYearData(1, 1, 1) = 7;
    m.AvailabilityFactor(1) = 987.25;
    const QList<QByteArray> empty = Records(Bytes(m));
    EXPECT_EQ(empty.size(), RecordCount(3, 4, 0, 18, 1, 0, 0, 0));
    EXPECT_FALSE(empty.contains("7") || empty.contains("987.25"));

    // The pollutant tolerances cover all twenty years, also beyond the horizon.
    m.CaseComments.clear();
    for (int p = 1; p <= MaxPollutants; ++p)
        for (int y = 1; y <= MaxYears; ++y)
            m.PollutantTolerance(p, y) = 1000 * p + y + 0.5;
    const QList<QByteArray> r = Records(Bytes(m));
    const qsizetype first = IndexOf(r, "1001.5");
    for (int p = 1; p <= MaxPollutants; ++p)
        for (int y = 1; y <= MaxYears; ++y)
            EXPECT_EQ(r.value(first + (p - 1) * MaxYears + y - 1), QByteArray::number(1000 * p + y) + ".5");

    const CaseModel limit = LimitOf(NewModel());
    ASSERT_GE(limit.GamsTechnologyCount, 150);
    EXPECT_EQ(Records(Bytes(limit)).size(), RecordCount(20, 8, 20, 18, 50, limit.GamsTechnologyCount, 18, 50));
}

TEST_F(CaseFileFormat, LimitCaseRoundTrip)
{
    const CaseModel original = LimitOf(NewModel());
    ASSERT_EQ(original.GamsTechnologyCount, 167);
    const QByteArray first = Bytes(original);

    CaseModel read = NewModel();
    read.SourceNames = original.SourceNames;  // the installation knows the case's sources
    const CaseReadResult result = ReadCaseFile(read, first);
    ASSERT_EQ(result.status, CaseReadStatus::Ok) << result.message.toStdString();
    EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
    ExpectSameStoredCase(original, read);
    EXPECT_EQ(read.YearElementRows, 400);
    EXPECT_EQ(read.YearElementIntervalRows, 3200);
    // The emission limits of constraint page 6 are not stored.
    for (const auto* a : {&read.ConstraintEmissionCO2, &read.ConstraintEmissionNOx, &read.ConstraintEmissionParticles})
        a->ForEach([](double v) { EXPECT_EQ(v, 0.0); });

    EXPECT_TRUE(Bytes(read) == first);
}

// The question before a case is left asks after a change of any record that a save would
// keep: records of a small case's file changed in turn (every seventh, which reaches each series
// of the file) and read into a new case are asked about, unless a save of it writes what a save
// of the case before wrote. A capacity of the plan
// held by other bits with the same value text (as a run solving the saved plan again gives it)
// is not asked about.
TEST_F(CaseFileFormat, TheQuestionSeesEveryChangeOfARecordThatASaveWouldKeep)
{
    // Two elements over the three years and four intervals of a new case, every stored value set.
    const CaseModel fresh = NewModel();
    CaseModel m = TwoElements(fresh);
    ASSERT_EQ(m.GamsTechnologyCount, 2);
    fixtures::Gen g(7);
    fixtures::FillStoredSeries(m, [&] { return g.Num(); }, [&] { return g.Bit(); },
                               [&] { return FuelUseRecord{g.Bit(), g.Num()}; });
    const QByteArray base = Bytes(m);
    const QList<QByteArray> records = Records(base);

    // Each save writes the plan, as while it is current.
    auto questionAfter = [&](const CaseModel& before) {
        AppState app;
        app.ResultsDigest = InputsDigest(before);
        RememberSavedCase(before, app);
        return app;
    };
    auto asked = [&](const CaseModel& now, AppState app) {
        app.ResultsDigest = InputsDigest(now);
        return CaseHasUnsavedChanges(now, app);
    };
    CaseModel a = fresh;
    ASSERT_NE(ReadCaseFile(a, base).status, CaseReadStatus::Refused);
    const AppState baseline = questionAfter(a);
    const QByteArray saved = Bytes(a);
    EXPECT_FALSE(asked(a, baseline));

    int changes = 0, askedChanges = 0;
    CaseModel b;
    for (qsizetype i = 0; i < records.size(); i += 7) {
        const QByteArray& text = records[i];
        QByteArray other;
        bool whole = false;
        const double v = text.toDouble(&whole);
        if (text == "True" || text == "False")
            other = text == "True" ? "False" : "True";
        else if (whole)
            other = platform::ValueText(v + 1).toLatin1();
        else
            other = text.size() < 255 ? text + "x" : text.left(254);
        QList<QByteArray> changed = records;
        changed[i] = other;
        b = fresh;
        if (ReadCaseFile(b, Join(changed)).status == CaseReadStatus::Refused)
            continue;
        ++changes;
        if (asked(b, baseline))
            ++askedChanges;
        else
            EXPECT_TRUE(Bytes(b) == saved) << "record " << i << " \"" << text.toStdString() << "\" -> \""
                                           << other.toStdString() << "\" is not asked about";
    }
    EXPECT_GT(changes, 900);
    EXPECT_GT(askedChanges, changes * 4 / 5);

    // Capacities of another run of the same plan.
    SizeResultsMatrix(a);
    for (int j = 1; j <= 2; ++j)
        for (int y = 1; y <= a.YearCount; ++y)
            a.ResultsMatrix(j, y) = 1000.0 / 3 + j + y;
    const AppState solved = questionAfter(a);
    CaseModel rerun = a;
    rerun.ResultsMatrix(2, 3) = std::nextafter(a.ResultsMatrix(2, 3), 1e9);
    ASSERT_EQ(platform::ValueText(rerun.ResultsMatrix(2, 3)), platform::ValueText(a.ResultsMatrix(2, 3)));
    EXPECT_FALSE(asked(rerun, solved));
    rerun.ResultsMatrix(2, 3) += 1;
    EXPECT_TRUE(asked(rerun, solved));
}

// A case text (a case received from someone else) may hold any bytes, among them words that a
// hash combining data words with constants could multiply its state to nothing with, forgetting
// every field before them: these are the constants of such a hash, where the description's bytes
// would meet them. The question must still see a change made earlier in the file (a fuel bound, the
// discount rate), the changed flag left unset as the series dialogs leave it.
TEST_F(CaseFileFormat, NoCaseTextBlindsTheQuestion)
{
    CaseModel m = NewModel();
    ASSERT_GE(m.FuelCount, 1);
    ASSERT_GE(m.YearCount, 1);
    auto word = [](std::uint64_t w) {
        QByteArray bytes;
        for (int k = 0; k < 8; ++k)
            bytes += char(w >> (8 * k));
        return bytes;
    };
    const QByteArray text = "AAAAAAAA" + word(0xFFF3A5C96D1E8B27ull) + "BBBBBBBB" + word(0xFFFB4E1F2D8C6A93ull);
    m.CaseDescription = platform::Ansi::Decode(text);
    ASSERT_TRUE(platform::Ansi::Encode(m.CaseDescription) == text);
    AppState app;
    RememberSavedCase(m, app);
    ASSERT_FALSE(CaseHasUnsavedChanges(m, app));
    const struct {
        const char* what;
        std::function<void(CaseModel&)> change;
    } changes[] = {
        {"a fuel bound", [](CaseModel& c) { c.FuelBounds(1, 1, 2) += 1; }},
        {"the discount rate", [](CaseModel& c) { c.DiscountRate += 0.5; }},
    };
    for (const auto& c : changes) {
        CaseModel changed = m;
        c.change(changed);
        EXPECT_TRUE(CaseHasUnsavedChanges(changed, app)) << c.what;
    }
}

// The arrays of a new case are mostly zeros: a value at either end or inside such an array, a
// zero with its sign bit or the smallest number, and a value moved to the next element, are each
// asked about.
TEST_F(CaseFileFormat, AValueAnywhereInAMostlyEmptyArrayIsAChange)
{
    const CaseModel fresh = NewModel();
    const auto& d = fresh.DemandLDC;
    ASSERT_TRUE(d.IsAllocated());
    std::array<int, 5> first{}, last{}, middle{};
    for (int k = 0; k < 5; ++k) {
        first[k] = d.LBound(k + 1);
        last[k] = d.UBound(k + 1);
        middle[k] = (first[k] + last[k]) / 2;
    }
    std::array<int, 5> second = first;
    ++second[4];
    std::array<int, 5> beforeLast = last;
    --beforeLast[0];
    const auto at = [](CaseModel& c, const std::array<int, 5>& i) -> double& {
        return c.DemandLDC(i[0], i[1], i[2], i[3], i[4]);
    };
    AppState app;
    RememberSavedCase(fresh, app);
    ASSERT_FALSE(CaseHasUnsavedChanges(fresh, app));
    for (const std::array<int, 5>& where : {first, second, middle, beforeLast, last})
        for (const double value : {1.0, -0.0, std::numeric_limits<double>::denorm_min()}) {
            CaseModel changed = fresh;
            at(changed, where) = value;
            EXPECT_TRUE(CaseHasUnsavedChanges(changed, app)) << value << " at " << where[0] << where[1] << where[2]
                                                             << where[3] << where[4];
        }
    CaseModel one = fresh;
    at(one, first) = 1.0;
    AppState saved;
    RememberSavedCase(one, saved);
    CaseModel moved = fresh;
    at(moved, second) = 1.0;
    EXPECT_TRUE(CaseHasUnsavedChanges(moved, saved));
    at(moved, second) = 0.0;
    at(moved, first) = 1.0;
    EXPECT_FALSE(CaseHasUnsavedChanges(moved, saved));
}

TEST_F(CaseFileFormat, SaveRefusesLongTextsAndKeepsTheOldFile)
{
    const QString dir = testenv::FreshDir("save");
    CaseModel m = NewModel();
    AppState app;
    app.SavePath = dir + "/case.zeltan";
    app.CasePath = "C:\\old.zeltan";
    app.CaseTextPath = "C:\\old.txt";
    QByteArray old(100000, 'x');
    ASSERT_TRUE(platform::SaveFileAtomic(app.SavePath, old));

    const struct {
        QString CaseModel::*text;
        const char* told;
    } texts[] = {
        {&CaseModel::CaseComments, "the case comments"},
        {&CaseModel::CaseDescription, "the case description"},
    };
    for (const auto& t : texts) {
        CaseModel bad = m;
        bad.*t.text = QString(256, QLatin1Char('z'));
        app.CaseDirty = true;
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, t.told);
        QString error;
        EXPECT_FALSE(WriteCaseFile(bad, app, &error));
        EXPECT_TRUE(error.contains("256")) << error.toStdString();
        EXPECT_TRUE(app.CaseDirty);
        EXPECT_TRUE(platform::ReadFileBytes(app.SavePath) == old);
    }
    {
        CaseModel bad = m;
        bad.FuelNames(7) = QString(300, QLatin1Char('f'));
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "fuel 7");
        EXPECT_FALSE(WriteCaseFile(bad, app));
        EXPECT_TRUE(platform::ReadFileBytes(app.SavePath) == old);
    }
    {
        // An integer field holds 16 bits: a larger value would make a file that cannot be opened.
        CaseModel bad = m;
        bad.CaseRegion = 40000;
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "CaseRegion holds 40000");
        EXPECT_FALSE(WriteCaseFile(bad, app));
        EXPECT_TRUE(platform::ReadFileBytes(app.SavePath) == old);
    }

    // A good save replaces the whole old file (nothing of its tail is left behind).
    EXPECT_TRUE(WriteCaseFile(m, app));
    EXPECT_FALSE(app.CaseDirty);
    EXPECT_TRUE(platform::ReadFileBytes(app.SavePath) == Bytes(m));
    EXPECT_EQ(app.CasePath, "C:\\old.zeltan");
    EXPECT_EQ(app.CaseTextPath, "C:\\old.txt");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"case.zeltan"});

    // Characters outside the code page are saved as "?" and the user is told how many.
    m.CaseDescription = "snow \u2603 and \u2604";
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "2 of its characters");
    EXPECT_TRUE(WriteCaseFile(m, app));
    EXPECT_TRUE(platform::ReadFileBytes(app.SavePath)->contains("\x0csnow ? and ?"));
}

// A plan is saved only with the inputs it was solved from; otherwise the file holds the records
// of a case never solved. The digest of the inputs leaves the plan and the properties out and
// follows every input the model receives; an opened file with a plan brings its digest along.
// A save takes the hash the questions after it compare with as it writes the bytes: it must be
// the one a walk of the question takes of the case saved, whatever the save writes (the plan or
// not, its record or not, texts with characters the file cannot hold, the arrays wider than the
// counts).
TEST_F(CaseFileFormat, TheSaveTakesTheHashTheQuestionTakes)
{
    const QString dir = testenv::FreshDir("baseline");
    const struct {
        const char* what;
        std::function<void(CaseModel&, AppState&)> make;
        bool told = false;  // of characters saved as "?"
    } cases[] = {
        {"a new case", [](CaseModel&, AppState&) {}},
        {"the limit case, its plan current",
         [](CaseModel& m, AppState& app) {
             fixtures::FillLimitCase(m);
             MarkResultsCurrent(m, app);
         }},
        {"the limit case, its plan out of date",
         [](CaseModel& m, AppState& app) {
             fixtures::FillLimitCase(m);
             MarkResultsCurrent(m, app);
             m.DiscountRate += 1;
         }},
        {"the limit case, never solved", [](CaseModel& m, AppState&) { fixtures::FillLimitCase(m); }},
        {"the limit case cut to 4 years and 2 intervals, its plan current",
         [](CaseModel& m, AppState& app) {
             fixtures::FillLimitCase(m);
             m.YearCount = 4;
             m.IntervalCount = 2;
             MarkResultsCurrent(m, app);
         }},
        {"names the file cannot hold",
         [](CaseModel& m, AppState& app) {
             fixtures::FillLimitCase(m);
             m.FuelNames(2) = QString::fromUtf16(u"Lignite\u4E2D");
             m.CaseDescription = QString::fromUtf16(u"\U0001F525 case");
             MarkResultsCurrent(m, app);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CaseModel m = fixtures::SizedModel();
        AppState app;
        c.make(m, app);
        app.SavePath = dir + "/case.zeltan";
        ScriptedDialogs dialogs;
        if (c.told)
            dialogs.ExpectMsgBox(platform::vbOK);
        ASSERT_TRUE(WriteCaseFile(m, app));
        AppState walked = app;
        RememberSavedCase(m, walked);
        EXPECT_FALSE(app.SaveBaseline.isEmpty());
        EXPECT_EQ(app.SaveBaseline, walked.SaveBaseline);
        EXPECT_FALSE(CaseHasUnsavedChanges(m, app));
    }
}

TEST_F(CaseFileFormat, APlanIsSavedOnlyWithTheInputsItWasSolvedFrom)
{
    const QString dir = testenv::FreshDir("plan");
    // Two technologies on one load: two elements, solved over the three years of a new case.
    CaseModel m = TwoElements(NewModel());
    ASSERT_EQ(m.GamsTechnologyCount, 2);
    SizeResultsMatrix(m);
    for (int j = 1; j <= 2; ++j)
        for (int y = 1; y <= m.YearCount; ++y)
            m.ResultsMatrix(j, y) = 100 * j + y + 0.5;
    AppState app;
    app.SavePath = dir + "/case.zeltan";
    CaseModel unsolved = m;
    unsolved.ResultsMatrix.ForEach([](double& v) { v = 0; });
    ASSERT_NE(Bytes(m), Bytes(unsolved));
    const QByteArray inputs = InputsDigest(m);
    EXPECT_EQ(InputsDigest(unsolved), inputs);
    EXPECT_EQ(CaseResultsState(m, app), ResultsState::None);

    // Never marked as solved: the file of a case never solved, same records, other values.
    ASSERT_TRUE(WriteCaseFile(m, app));
    EXPECT_TRUE(platform::ReadFileBytes(app.SavePath) == Bytes(unsolved));
    EXPECT_EQ(Records(Bytes(m)).size(), Records(Bytes(unsolved)).size());
    EXPECT_EQ(app.SavedDigest, inputs);

    // Solved from these inputs: saved with its plan, also after the properties changed.
    MarkResultsCurrent(m, app);
    EXPECT_EQ(CaseResultsState(m, app), ResultsState::Current);
    m.CaseDescription = "described after the run";
    m.CaseComments = "and commented";
    m.CaseRegion = 3;
    EXPECT_EQ(CaseResultsState(m, app), ResultsState::Current);
    ASSERT_TRUE(WriteCaseFile(m, app));
    // The fields as ever, then one record after the last: the inputs the plan was solved from.
    const QByteArray planInputs = "Plan solved from inputs " + inputs.toHex();
    EXPECT_TRUE(platform::ReadFileBytes(app.SavePath) == Bytes(m) + char(planInputs.size()) + planInputs);

    // Opened again: the plan comes with the digest of its inputs.
    AppState opened;
    CaseModel read = NewModel();
    read.SourceNames = m.SourceNames;
    ASSERT_EQ(LoadCaseBytes(*platform::ReadFileBytes(app.SavePath), app.SavePath, read, opened).status,
              CaseReadStatus::Ok);
    EXPECT_EQ(opened.ResultsDigest, InputsDigest(read));
    EXPECT_EQ(opened.SavedDigest, opened.ResultsDigest);
    EXPECT_EQ(CaseResultsState(read, opened), ResultsState::Current);

    // What follows the last field tells what the opened plan was solved from: nothing, the inputs
    // the file holds (a file of an earlier version); the record, alone or with the one line end a
    // text editor adds, the inputs it names; anything else, no known inputs. Each opened as saved
    // and with the discount rate's digit edited in place; a save of the opened case writes the
    // plan, and its record, only while the plan is current.
    {
        const QByteArray saved = *platform::ReadFileBytes(app.SavePath);
        const QByteArray record = char(planInputs.size()) + planInputs;
        const QByteArray fields = saved.chopped(record.size());
        ASSERT_TRUE(fields + record == saved);
        QByteArray edited = fields;
        ASSERT_TRUE(edited[0] == 1 && edited[1] >= '0' && edited[1] <= '8') << "one digit of the discount rate";
        ++edited[1];
        QByteArray upper = record.left(1 + 24) + record.mid(1 + 24).toUpper();
        ASSERT_NE(upper, record);
        enum Plan { FileInputs, Named, Unknown };
        const struct {
            const char* tail;
            QByteArray bytes;
            Plan plan;
        } tails[] = {
            {"nothing", {}, FileInputs},
            {"the record", record, Named},
            {"the record, LF", record + "\n", Named},
            {"the record, CR LF", record + "\r\n", Named},
            {"the record, LF LF", record + "\n\n", Unknown},
            {"the record, CR", record + "\r", Unknown},
            {"the record, LF CR LF", record + "\n\r\n", Unknown},
            {"the record, a blank", record + " ", Unknown},
            {"the record twice", record + record, Unknown},
            {"upper-case hexadecimal", upper, Unknown},
            {"the record cut", record.chopped(1), Unknown},
            {"the record cut, LF", record.chopped(1) + "\n", Unknown},
            {"the label alone", record.left(1 + 24), Unknown},
            {"a length byte too large", char(record.size()) + record.mid(1), Unknown},
            {"a length byte too small", char(record.size() - 2) + record.mid(1), Unknown},
            {"LF alone", "\n", Unknown},
            {"CR LF alone", "\r\n", Unknown},
            {"text in place of the record", "Plan solved from inputs as before\r\n", Unknown},
            {"a record of other text", char(record.size() - 1) + QByteArray(record.size() - 1, 'x'), Unknown},
        };
        const QString againPath = dir + "/again.zeltan";
        for (const auto& t : tails)
            for (const bool edit : {false, true}) {
                SCOPED_TRACE(std::string(t.tail) + (edit ? ", an input edited" : ", the inputs as saved"));
                CaseModel c = NewModel();
                c.SourceNames = m.SourceNames;
                AppState a;
                ASSERT_EQ(LoadCaseBytes((edit ? edited : fields) + t.bytes, app.SavePath, c, a).status,
                          CaseReadStatus::Ok);
                const bool current = t.plan == FileInputs || (t.plan == Named && !edit);
                EXPECT_EQ(CaseResultsState(c, a), current ? ResultsState::Current : ResultsState::OutOfDate);
                EXPECT_EQ(PlanOfUnknownInputs(a), t.plan == Unknown);
                EXPECT_FALSE(CaseHasUnsavedChanges(c, a));
                a.SavePath = againPath;
                ASSERT_TRUE(WriteCaseFile(c, a));
                CaseModel noPlan = c;
                noPlan.ResultsMatrix.ForEach([](double& v) { v = 0; });
                const QByteArray expected =
                    current ? Bytes(c) + char(planInputs.size()) + "Plan solved from inputs " + InputsDigest(c).toHex()
                            : Bytes(noPlan);
                EXPECT_TRUE(*platform::ReadFileBytes(againPath) == expected);
            }
        // A file that ends within its fields, past the plan, holds a plan of no known inputs.
        CaseModel c = NewModel();
        c.SourceNames = m.SourceNames;
        AppState a;
        ASSERT_EQ(LoadCaseBytes(fields.chopped(1), app.SavePath, c, a).status, CaseReadStatus::Incomplete);
        EXPECT_EQ(CaseResultsState(c, a), ResultsState::OutOfDate);
        EXPECT_TRUE(PlanOfUnknownInputs(a));
    }

    // An input the model receives changed: the plan is out of date. A value it is not given
    // changed: the plan stays.
    const std::vector<std::pair<const char*, std::function<void(CaseModel&)>>> changes = {
        {"CO2 tolerance", [](CaseModel& c) { c.PollutantTolerance(1, 2) += 1; }},
        {"discount rate", [](CaseModel& c) { c.DiscountRate = c.DiscountRate == 7 ? 8 : 7; }},
        {"capital cost", [](CaseModel& c) { c.TechYearData(1, 2, 3) += 1; }},
        {"demand", [](CaseModel& c) { c.DemandLDC(1, 1, 1, 2, 1) += 1; }},
        {"fuel name", [](CaseModel& c) { c.FuelNames(2) = "other fuel"; }},
        {"indicator choice", [](CaseModel& c) { c.IndicatorChosen(5) = !c.IndicatorChosen(5); }},
    };
    for (const auto& [what, change] : changes) {
        CaseModel changed = m;
        change(changed);
        EXPECT_EQ(CaseResultsState(changed, app), ResultsState::OutOfDate) << what;
    }
    const std::vector<std::pair<const char*, std::function<void(CaseModel&)>>> ignored = {
        {"demand of a load nothing serves", [](CaseModel& c) { c.DemandLDC(1, 2, 3, 2, 1) += 1; }},
        {"peak demand", [](CaseModel& c) { c.PeakDemandElectric(1) += 1; }},
        {"balance", [](CaseModel& c) { c.ConstraintBalance(1, 1, 1, 1, 1) += 1; }},
        {"tolerance past the horizon", [](CaseModel& c) { c.PollutantTolerance(1, 20) += 1; }},
        {"capital cost past the 15th digit", [](CaseModel& c) {
             c.TechYearData(1, 2, 3) = std::nextafter(c.TechYearData(1, 2, 3), 1e300);
         }},
    };
    for (const auto& [what, change] : ignored) {
        CaseModel before = m;
        before.TechYearData(1, 2, 3) += 0.1;
        AppState solved = app;
        MarkResultsCurrent(before, solved);
        CaseModel changed = before;
        change(changed);
        EXPECT_EQ(CaseResultsState(changed, solved), ResultsState::Current) << what;
    }
    // Saved so, the file holds no plan, and opened it shows none.
    changes[0].second(m);
    ASSERT_TRUE(WriteCaseFile(m, app));
    unsolved = m;
    unsolved.ResultsMatrix.ForEach([](double& v) { v = 0; });
    EXPECT_TRUE(platform::ReadFileBytes(app.SavePath) == Bytes(unsolved));
    AppState reopened;
    CaseModel again = NewModel();
    again.SourceNames = m.SourceNames;
    ASSERT_EQ(LoadCaseBytes(*platform::ReadFileBytes(app.SavePath), app.SavePath, again, reopened).status,
              CaseReadStatus::Ok);
    EXPECT_TRUE(reopened.ResultsDigest.isEmpty());
    EXPECT_EQ(CaseResultsState(again, reopened), ResultsState::None);
}

TEST_F(CaseFileFormat, SaveNamesTheTextsWhoseCharactersBecameQuestionMarks)
{
    const QString dir = testenv::FreshDir("unmappable");
    CaseModel m = NewModel();
    AppState app;
    app.SavePath = dir + "/case.zeltan";
    m.SectorNames(3) = QString::fromUtf8("Νέα πόλη");
    m.TechnologyTable(2).Name = QString::fromUtf8("Wind – Ветер");   // the dash is in the code page
    m.CaseComments = QString::fromUtf8("line one\r\nline two: ") + QString(50, QChar(0x4E2D));
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK);
    ASSERT_TRUE(WriteCaseFile(m, app));
    ASSERT_EQ(dialogs.prompts().size(), 1);
    const QString told = dialogs.prompts().front();
    EXPECT_TRUE(told.contains("62 of its characters")) << told.toStdString();
    const QString expected = QString::fromUtf8("technology 2, Wind – Ветер\nsector 3, Νέα πόλη\n"
                                               "case comments, line one line two: ") +
                             QString(21, QChar(0x4E2D)) + "...";
    EXPECT_TRUE(told.endsWith(expected)) << told.toStdString();
    // The bytes are those of the "?" as ever.
    const QByteArray bytes = *platform::ReadFileBytes(app.SavePath);
    EXPECT_TRUE(bytes.contains("\x08??? ????"));
    EXPECT_TRUE(bytes.contains("Wind \x96 ?????"));
}

TEST_F(CaseFileFormat, SaveWithoutRoomIsToldAndTheCaseStaysUnsaved)
{
    // A full disk over an existing case, room for half the file, and a new file with no room:
    // the save is told as failed, the case stays unsaved and the old file stays byte for byte.
    const QString dir = testenv::FreshDir("fullcase");
    CaseModel m = NewModel();
    const QByteArray bytes = Bytes(m);
    const QByteArray old(2 * bytes.size(), 'x');
    const struct {
        const char* name;
        bool existing;
        rlim_t room;
    } cases[] = {
        {"over.zeltan", true, 0},
        {"half.zeltan", true, static_cast<rlim_t>(bytes.size() / 2)},
        {"new.zeltan", false, 0},
    };
    for (const auto& c : cases) {
        AppState app;
        app.SavePath = dir + "/" + c.name;
        app.CaseDirty = true;
        if (c.existing) {
            ASSERT_TRUE(platform::SaveFileAtomic(app.SavePath, old));
        }
        const int outcome = testfiles::RunWithFileSizeLimit(c.room, [&] {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, "could not be saved");
            QString error;
            if (WriteCaseFile(m, app, &error))
                return 1;
            if (!app.CaseDirty)
                return 2;
            return error.contains("could not be saved") && error.contains(app.SavePath) ? 0 : 3;
        });
        EXPECT_EQ(outcome, 0) << c.name << " (1: reported as saved, 2: marked saved, 3: not told)";
        if (c.existing)
            EXPECT_TRUE(platform::ReadFileBytes(app.SavePath) == old) << c.name;
        else
            EXPECT_FALSE(QFile::exists(app.SavePath)) << c.name;
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList{"half.zeltan", "over.zeltan"}));
}

TEST(CaseTextPath, ResultsPathOfACasePath)
{
    const struct {
        const char* casePath;
        const char* textPath;
    } cases[] = {
        {"", "C:\\ZELTAN.txt"},
        {"C:\\a.zeltan\\b.zeltan", "C:\\a.zeltan\\b.txt"},
        {"/home/user/my.zeltan.d/case.zeltan", "/home/user/my.zeltan.d/case.txt"},
        {"/home/user/my.zeltan.d/case", "/home/user/my.zeltan.d/case.txt"},
        {"C:\\x\\a.zeltan.zeltan", "C:\\x\\a.zeltan.txt"},
        {"C:\\x\\Case.ZELTAN", "C:\\x\\Case.txt"},
        {"/home/u/case", "/home/u/case.txt"},
        {"/home/u.d/case", "/home/u.d/case.txt"},
        {"C:\\x\\case.bak", "C:\\x\\case.txt"},
        {"C:\\x\\case.txt", "C:\\x\\case.txt.txt"},
        {"C:\\x\\case.TXT", "C:\\x\\case.TXT.txt"},
        {"C:\\x\\my.zeltan.old", "C:\\x\\my.zeltan.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CaseTextFileName(c.casePath), c.textPath) << c.casePath;
        EXPECT_NE(CaseTextFileName(c.casePath).compare(c.casePath, Qt::CaseInsensitive), 0) << c.casePath;
    }
}
