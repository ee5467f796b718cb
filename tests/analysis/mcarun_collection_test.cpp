// Collecting scenarios: the case summary read without loading the case (agreeing with the case
// reader, read only, counts checked), the results path of a case, whether the results file beside
// a case is its results, the indicators common to the scenarios and the reading of their
// indicator values.
#include "FixtureCase.h"
#include "LimitCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "analysis/CaseScan.h"
#include "analysis/PartialCaseReader.h"
#include "analysis/ScenarioCollection.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseTextPath.h"
#include "casemodel/NewCase.h"
#include "casemodel/ResultsMark.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zeltan;

namespace {

// Checks how scenarios are collected, using cases built in memory and then read as bytes or from a
// test folder. FixtureWith makes a model and CaseBytes serialises it, while Records and Join let a
// test swap one record before the bytes are read again. The header tests give the same bytes to
// ReadCaseHeaderBytes and to FullRead, so the case reader serves as the reference. The scenario
// tests go through files, because the functions they call take paths, and they script the message
// boxes they expect. Results land in an AppState, which NewCase has to set up first.
QByteArray CaseBytes(const CaseModel& m)
{
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(BuildCaseBytes(m, &bytes, &error)) << error.toStdString();
    return bytes;
}

// The fixture case with its indicator choice, region and texts.
CaseModel FixtureWith(std::initializer_list<int> chosen, int years = 3)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    fixtures::FillFixtureCase(m);
    // Set after the fixture has been filled in, so that the caller's number of years wins.
    m.YearCount = years;
    for (int k : chosen)
        m.IndicatorChosen(k) = true;
    m.CaseRegion = 3;
    m.CaseDescription = "Coastal plan";
    // A text that looks like a number; ExpectSame holds both readers to the same reading of it.
    m.CaseComments = "0";
    return m;
}

// The records of a case file, one text each, so that a test can change one of them.
QList<QByteArray> Records(const QByteArray& bytes)
{
    QList<QByteArray> out;
    qsizetype p = 0;
    while (p < bytes.size()) {
        // The length byte has to be read as unsigned: where char is signed, a length of 200 would
        // come out as -56 and p would run backwards.
        const int n = static_cast<unsigned char>(bytes[p]);
        out << bytes.mid(p + 1, n);
        // A record takes its length byte plus its text: for "abc" p moves on by 4. If the last
        // record is cut short, p passes the end and the loop stops.
        p += 1 + n;
    }
    return out;
}

// The inverse of Records: each text goes behind one length byte. A text may hold at most 255
// bytes, since the conversion to char keeps just the low eight bits and 256 would be written as 0.
QByteArray Join(const QList<QByteArray>& records)
{
    QByteArray out;
    for (const QByteArray& r : records)
        out += char(r.size()) + r;
    return out;
}

// The summary that the case reader gives for the same bytes, or nullopt when it refuses them.
std::optional<CaseHeader> FullRead(const QByteArray& bytes)
{
    CaseModel fresh;
    AppState app;
    NewCase(fresh, app);
    // Any status but Refused goes on to a summary, so a file with records missing at its end still
    // gives one to compare.
    if (ReadCaseFile(fresh, bytes).status == CaseReadStatus::Refused)
        return std::nullopt;
    // ElementCount is neither filled in here nor compared by ExpectSame; the first test checks it
    // against a fixed number instead.
    CaseHeader h;
    h.YearCount = fresh.YearCount;
    h.IntervalCount = fresh.IntervalCount;
    h.SelectedTechnologyCount = fresh.SelectedTechnologyCount;
    h.Region = fresh.CaseRegion;
    h.Description = fresh.CaseDescription;
    h.Comments = fresh.CaseComments;
    for (int k = 1; k <= MaxIndicators; ++k)
        h.IndicatorFlags[k] = fresh.IndicatorChosen(k);
    return h;
}

// Uses EXPECT rather than ASSERT, so one run shows each field that differs. Callers add the file
// or cut through SCOPED_TRACE where they need it.
void ExpectSame(const CaseHeader& a, const CaseHeader& b)
{
    EXPECT_EQ(a.YearCount, b.YearCount);
    EXPECT_EQ(a.IntervalCount, b.IntervalCount);
    EXPECT_EQ(a.SelectedTechnologyCount, b.SelectedTechnologyCount);
    EXPECT_EQ(a.Region, b.Region);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.Comments, b.Comments);
    for (int k = 1; k <= MaxIndicators; ++k)
        EXPECT_EQ(a.IndicatorFlags[k], b.IndicatorFlags[k]) << "indicator " << k;
}

QString WriteCase(const QString& folder, const QString& name, const CaseModel& m)
{
    const QString path = folder + "/" + name;
    testfiles::WriteFile(path, CaseBytes(m));
    return path;
}

}  // namespace

TEST(CaseHeaderReader, AgreesWithTheCaseReaderOnWholeAndCutFiles)
{
    CaseModel limit = fixtures::SizedModel();
    fixtures::FillLimitCase(limit);
    // 26 is the highest indicator number that the results test below accepts, so this reaches the
    // end of the flags; the region of -1 adds a negative number.
    limit.IndicatorChosen(26) = true;
    limit.CaseRegion = -1;
    const QByteArray files[] = {CaseBytes(FixtureWith({1, 2, 6})), CaseBytes(FixtureWith({2, 6, 11}, 2)),
                                CaseBytes(FixtureWith({}, 1)), CaseBytes(limit)};
    for (const QByteArray& bytes : files) {
        const CaseHeaderResult r = ReadCaseHeaderBytes(bytes);
        // ASSERT ends the test here, because the header of a refused file says nothing worth
        // comparing.
        ASSERT_TRUE(r.ok()) << r.reason.toStdString();
        const auto full = FullRead(bytes);
        ASSERT_TRUE(full);
        ExpectSame(r.header, *full);
    }
    // Fixed numbers for the limit case, since two readers that agree could still share the same
    // wrong value. The next test shows 21 years refused, so 20 is the last count allowed.
    EXPECT_EQ(ReadCaseHeaderBytes(files[3]).header.YearCount, 20);
    EXPECT_EQ(ReadCaseHeaderBytes(files[3]).header.ElementCount, 167);
    EXPECT_TRUE(ReadCaseHeaderBytes(files[0]).header.IndicatorFlags[6]);
    EXPECT_FALSE(ReadCaseHeaderBytes(files[0]).header.IndicatorFlags[11]);

    // A file cut anywhere reads its missing records as empty, as the case reader does; both
    // refuse a file that ends before its dimensions.
    const QByteArray& whole = files[1];
    // Cuts at 0, 211, 422 and so on fall at varying places inside the records without trying each
    // length. The first one is the empty file.
    for (qsizetype cut = 0; cut < whole.size(); cut += 211) {
        SCOPED_TRACE(cut);
        const QByteArray bytes = whole.left(cut);
        const CaseHeaderResult r = ReadCaseHeaderBytes(bytes);
        const auto full = FullRead(bytes);
        // Both readers must take or refuse the same prefix. Only when both take it are there two
        // summaries to compare.
        ASSERT_EQ(r.ok(), full.has_value()) << r.reason.toStdString();
        if (full)
            ExpectSame(r.header, *full);
    }
}

TEST(CaseHeaderReader, RefusesCountsOutsideTheLimitsOfACase)
{
    const QList<QByteArray> records = Records(CaseBytes(FixtureWith({2})));
    // Record indexes (from 0): field 15 is record 41, then 16, 17, 18, 19, 20.
    struct Case {
        int record;
        const char* text;
    };
    // Each row spoils one record and leaves the others valid, so a refusal can come only from that
    // record. 70000 also lies beyond 16 bits, where it would wrap to 4464 rather than stay
    // recognisably large.
    const Case cases[] = {{41, "21"}, {41, "0"}, {41, "70000"}, {42, "9"}, {43, "21"}, {43, "-1"}, {45, "19"}, {46, "51"}, {46, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.record) + " = " + c.text);
        QList<QByteArray> changed = records;
        changed[c.record] = c.text;
        // Join writes the length bytes afresh, which matters because the new text may be longer or
        // shorter than the one it replaces.
        const QByteArray bytes = Join(changed);
        const CaseHeaderResult r = ReadCaseHeaderBytes(bytes);
        EXPECT_EQ(r.status, CaseHeaderStatus::Refused);
        EXPECT_FALSE(r.reason.isEmpty());
        EXPECT_FALSE(FullRead(bytes)) << "the case reader takes what the summary refuses";
    }
}

TEST(CaseHeaderReader, NeverCreatesAFile)
{
    const QString dir = testenv::FreshDir("header-missing");
    const QString missing = dir + "/nothing.zeltan";
    EXPECT_EQ(ReadCaseHeader(missing).status, CaseHeaderStatus::Missing);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(ReadCaseHeader(dir).status, CaseHeaderStatus::Unreadable);
    // Still empty after both calls, so neither the missing path nor the folder given as a case
    // left a file under some other name.
    EXPECT_TRUE(QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(ScenarioResults, PathIsWhereThePlanningRunWritesTheResults)
{
    // The pairs cover extensions in upper and mixed case, a folder name that must keep its
    // ".zeltan", and a double extension that loses only its last part. "a.txt" becomes
    // "a.txt.txt", so a case never shares its path with its own results.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\cases\\base.zeltan", "C:\\cases\\base.txt"},
        {"/cases/BASE.ZELTAN", "/cases/BASE.txt"},
        {"/cases/a.Zeltan", "/cases/a.txt"},
        {"/x.zeltan/a.zeltan", "/x.zeltan/a.txt"},
        // A case saved under another extension, or none, has its results where the run put them.
        {"/cases/plan.dat", "/cases/plan.txt"},
        {"/cases/a.zeltan.bak", "/cases/a.zeltan.txt"},
        {"/cases/a", "/cases/a.txt"},
        {"/cases/a.txt", "/cases/a.txt.txt"},
        {"", ""},
    };
    for (const auto& [path, results] : cases) {
        EXPECT_EQ(ScenarioResultsPath(path), QString(results)) << path;
        if (*path) {
            // Reading and writing must agree on the place, so the path is also held against
            // CaseTextFileName. The empty path is left out of this comparison.
            EXPECT_EQ(ScenarioResultsPath(path), CaseTextFileName(path)) << path;
        }
    }
}

TEST(ScenarioCollection, IndicatorsCommonToEveryScenario)
{
    const QString dir = testenv::FreshDir("prepare");
    const QString a = WriteCase(dir, "a.zeltan", FixtureWith({1, 2, 6}));
    const QString b = WriteCase(dir, "b.zeltan", FixtureWith({2, 6, 11}, 2));
    AppState app;
    // The model lives only until the end of this statement; the test needs just the AppState that
    // NewCase sets up.
    NewCase(*std::make_unique<CaseModel>(), app);

    ScriptedDialogs dialogs;
    ASSERT_TRUE(PrepareIndicators({a, b}, app));
    // {1, 2, 6} and {2, 6, 11} share 2 and 6, so 1 and 11 must be off. The cases differ in their
    // year counts, 3 and 2, which does not stop them from being collected together.
    for (int k = 1; k <= MaxIndicators; ++k)
        EXPECT_EQ(app.IndicatorSelected(k), k == 2 || k == 6) << k;
    EXPECT_EQ(app.ScenarioCount, 2);
    EXPECT_TRUE(app.WeightsAssignable);

    ASSERT_TRUE(PrepareIndicators({a}, app));
    // The choice is worked out anew on each call: indicator 1, dropped by the pair before, is back
    // when a stands alone.
    EXPECT_TRUE(app.IndicatorSelected(1));
    EXPECT_EQ(app.ScenarioCount, 1);
}

TEST(ScenarioCollection, UnreadableCaseIsNamedAndChangesNothing)
{
    const QString dir = testenv::FreshDir("prepare-missing");
    const QString a = WriteCase(dir, "a.zeltan", FixtureWith({1, 2, 6}));
    const QString gone = dir + "/gone.zeltan";
    QList<QByteArray> bad = Records(CaseBytes(FixtureWith({2})));
    // 99 years is above the limit, so this file exists and has whole records but its header is
    // refused.
    bad[41] = "99";
    const QString broken = dir + "/broken.zeltan";
    testfiles::WriteFile(broken, Join(bad));

    AppState app;
    NewCase(*std::make_unique<CaseModel>(), app);
    // Indicator 4 is chosen in neither case, so it works as a marker. Were the selection touched
    // before all the cases had been read, 4 would go out or 2, taken from the readable first case,
    // would come on.
    app.IndicatorSelected(4) = true;
    for (const QString& other : {gone, broken}) {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, other);
        EXPECT_FALSE(PrepareIndicators({a, other}, app));
        EXPECT_EQ(dialogs.asked().at(0).title, QString("Zeltan Multicriteria Analysis"));
        EXPECT_TRUE(app.IndicatorSelected(4));
        EXPECT_FALSE(app.IndicatorSelected(2));
        EXPECT_FALSE(app.WeightsAssignable);
    }
    EXPECT_FALSE(QFile::exists(gone));

    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "at most 100 scenarios");
    // The same readable case 101 times, one over the limit, so only the length of the list can
    // cause the refusal.
    EXPECT_FALSE(PrepareIndicators(QStringList(101, a), app));
    EXPECT_FALSE(app.WeightsAssignable);
}

TEST(ScenarioCollection, ResultsFilesOfTheWrongShapeAreRefused)
{
    const QString dir = testenv::FreshDir("results-shape");
    QString values;
    // Value k is k * 1.5, so indicator 2 has 3 and indicator 6 has 9; the checks below look for
    // these two numbers.
    for (int k = 1; k <= 26; ++k)
        values += QString::number(k * 1.5) + (k < 26 ? " " : "");
    QString badValue = values;
    // The spaces around the 3 limit the change to the second value; without them the digit in 31.5
    // would be hit too.
    badValue.replace(QLatin1String(" 3 "), QLatin1String(" x "));
    struct Case {
        QString text;
        bool ok;
    };
    // The first line names the indicators and the second holds 26 values, whichever are named. An
    // empty first line is accepted and names none. Refused are a number outside 1 to 26, a
    // fraction, 25 values, a value that is no number, a missing second line and a list of 27
    // names.
    const Case cases[] = {
        {"2 6\r\n" + values + "\r\nElement 1\r\n", true},
        {"2\t 6 \n" + values + "\n", true},
        {"\r\n" + values + "\r\n", true},
        {"2 27\r\n" + values + "\r\n", false},
        {"0\r\n" + values + "\r\n", false},
        {"2.5\r\n" + values + "\r\n", false},
        {"2\r\n" + values.section(' ', 0, 24) + "\r\n", false},
        {"2\r\n" + badValue + "\r\n", false},
        {"2 6", false},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 1\r\n" + values + "\r\n", false},
    };
    AppState app;
    NewCase(*std::make_unique<CaseModel>(), app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(30).toStdString());
        const QString path = dir + "/r.txt";
        testfiles::WriteFile(path, c.text.toLatin1());
        app.IndicatorValue.ReDim(MaxScenarios, MaxIndicators);
        // A marker value: a refused file has to leave it alone, and an accepted one that names
        // indicator 2 replaces it with 3.
        app.IndicatorValue(3, 2) = -7;
        QString error;
        EXPECT_EQ(ReadMaResults(path, 3, app, &error), c.ok) << error.toStdString();
        // The file with the empty first line is accepted yet names nothing, so there too -7 stays.
        EXPECT_EQ(app.IndicatorValue(3, 2), c.ok && c.text.startsWith('2') ? 3.0 : -7.0);
        if (c.ok && c.text.startsWith('2')) {
            EXPECT_EQ(app.IndicatorValue(3, 6), 9.0);
        }
        // The value line has 1.5 for indicator 1, but no accepted file names it, so its cell stays
        // 0.
        EXPECT_EQ(app.IndicatorValue(3, 1), 0.0);
        EXPECT_EQ(error.isEmpty(), c.ok);
    }
}

TEST(ScenarioCollection, MissingResultsStopTheReadingWithTheCaseNamed)
{
    const QString dir = testenv::FreshDir("read-table");
    QString values;
    for (int k = 1; k <= 26; ++k)
        values += QString::number(k) + " ";
    const QString a = dir + "/a.zeltan", b = dir + "/b.zeltan", c = dir + "/c.ZELTAN";
    testfiles::WriteFile(dir + "/a.txt", ("2 6\r\n" + values + "\r\n").toLatin1());
    testfiles::WriteFile(dir + "/c.txt", ("2\r\n" + values + "\r\n").toLatin1());

    AppState app;
    NewCase(*std::make_unique<CaseModel>(), app);
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "The results for file " + b + " do not exist");
        EXPECT_FALSE(Read_Ma_Table({a, b, c}, app));
        // Case a was read before b stopped the reading, and its values stay in the table.
        // IndicatorValuesRead is what tells a complete table from a partial one.
        EXPECT_EQ(app.IndicatorValue(1, 6), 6.0);
        EXPECT_FALSE(app.IndicatorValuesRead);
    }
    {
        // A path without the case extension has no results file, even when it names a file.
        const QString plain = dir + "/a.txt";
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "The results for file " + plain + " do not exist");
        // The results path of "a.txt" is "a.txt.txt", which is not there.
        EXPECT_FALSE(Read_Ma_Table({plain}, app));
    }
    {
        // Now the file exists but has 3 values instead of 26, and the message has to name the
        // results file rather than the case.
        testfiles::WriteFile(dir + "/b.txt", "2 6\r\n1 2 3\r\n");
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, dir + "/b.txt");
        EXPECT_FALSE(Read_Ma_Table({a, b}, app));
        EXPECT_FALSE(app.IndicatorValuesRead);
    }
    testfiles::WriteFile(dir + "/b.txt", ("6\r\n" + values + "\r\n").toLatin1());
    // A case saved under another extension: its results lie where the planning run wrote them.
    const QString d = dir + "/plan.dat";
    testfiles::WriteFile(dir + "/plan.txt", ("11\r\n" + values + "\r\n").toLatin1());
    // Rows follow the order of the list, not of the names: c is row 1, b row 2, a row 3 and d row
    // 4.
    EXPECT_TRUE(Read_Ma_Table({c, b, a, d}, app));
    EXPECT_TRUE(app.IndicatorValuesRead);
    EXPECT_EQ(app.IndicatorValue(1, 2), 2.0);
    // Row 1 held 6 here from the earlier reading of a. It now belongs to c, which names only
    // indicator 2, so the 0 shows that old values are cleared.
    EXPECT_EQ(app.IndicatorValue(1, 6), 0.0);
    EXPECT_EQ(app.IndicatorValue(2, 6), 6.0);
    EXPECT_EQ(app.IndicatorValue(3, 2), 2.0);
    EXPECT_EQ(app.IndicatorValue(4, 11), 11.0);
}

TEST(ScenarioCollection, ResultsCountOnlyWhileTheirMarkHoldsTheInputsTheCaseFileHolds)
{
    // A demand the case file stores rounded to 15 digits: the run's digest of it is the digest of
    // the case file's. The source list is read as the program reads it at its start.
    CaseModel solved = FixtureWith({2, 6});
    ReadSources(solved);
    solved.DemandLDC(1, 1, 1, 1, 1) = 1000.0 / 3;
    CaseModel changed = solved;
    changed.DemandLDC(1, 1, 1, 1, 1) = 1000.0 / 7;
    CaseModel described = solved;
    // Description and region are not part of the inputs digest, so changing them must leave the
    // results current.
    described.CaseDescription = "Described after the run";
    described.CaseRegion = 5;
    // Taken from the model in memory, while ScenarioResults has only the case file to go by; the
    // rows marked with it pass only if both give the same digest.
    const QByteArray digest = InputsDigest(solved);
    ASSERT_FALSE(digest.isEmpty());
    const QByteArray good = "Inputs digest: " + digest.toHex() + "\r\n";

    using Mark = std::function<void(const QString& results)>;
    // ASSERT_TRUE returns from the lambda alone, not from the test, and needs a lambda that
    // returns void.
    const Mark solvedMark = [&](const QString& results) { ASSERT_TRUE(WriteResultsMark(results, digest)); };
    const auto text = [](const QByteArray& bytes) {
        // The bytes are captured by value, since the argument is a temporary that is gone by the
        // time the mark is written.
        return Mark([bytes](const QString& results) { testfiles::WriteFile(ResultsMarkPath(results), bytes); });
    };
    const struct {
        const char* name;
        const CaseModel* caseFile;
        Mark mark;
        ScenarioResultsState state;
    } cases[] = {
        {"no mark, as earlier versions leave it", &changed, nullptr, ScenarioResultsState::Current},
        {"marked with the inputs the case file holds", &solved, solvedMark, ScenarioResultsState::Current},
        {"a line end of LF only", &solved, text(good.chopped(2) + "\n"), ScenarioResultsState::Current},
        {"only the properties changed since", &described, solvedMark, ScenarioResultsState::Current},
        {"an input changed since", &changed, solvedMark, ScenarioResultsState::OtherInputs},
        {"results of no known inputs",
         &solved, [](const QString& results) { ASSERT_TRUE(WriteResultsMark(results, {})); },
         ScenarioResultsState::OtherInputs},
        {"an empty mark", &solved, text(""), ScenarioResultsState::OtherInputs},
        {"other text", &solved, text("Inputs digest: ../" + digest.toHex() + "\r\n"), ScenarioResultsState::OtherInputs},
        {"half a digest", &solved, text(good.left(good.size() / 2)), ScenarioResultsState::OtherInputs},
        {"more after the mark", &solved, text(good + QByteArray(600, 'x')), ScenarioResultsState::OtherInputs},
        {"a folder at the mark's path",
         &solved, [](const QString& results) { ASSERT_TRUE(QDir().mkpath(ResultsMarkPath(results) + "/x")); },
         ScenarioResultsState::OtherInputs},
    };
    QString values;
    for (int k = 1; k <= 26; ++k)
        values += QString::number(k) + " ";
    AppState app;
    NewCase(*std::make_unique<CaseModel>(), app);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up anew in each round, as a mark left by the round before would decide the state of
        // this one.
        const QString dir = testenv::FreshDir("results-mark");
        const QString path = WriteCase(dir, "case.zeltan", *c.caseFile);
        const QString results = dir + "/case.txt";
        testfiles::WriteFile(results, ("2 6\r\n" + values + "\r\n").toLatin1());
        // The first row has no function, and calling an empty std::function would throw.
        if (c.mark)
            c.mark(results);
        const bool counts = c.state == ScenarioResultsState::Current;

        EXPECT_EQ(ScenarioResults(path), c.state);
        const QList<ScannedFileInfo> scanned = ScanFolder(dir);
        // The results file and the mark lie in the same folder, but only the case may be listed.
        ASSERT_EQ(scanned.size(), 1);
        EXPECT_EQ(scanned[0].Solved, counts);
        ScriptedDialogs dialogs;
        if (!counts)
            dialogs.ExpectMsgBox(platform::vbOK, "The results for file " + path + " do not exist: the results file " +
                                                     results + " beside it was not solved from the inputs");
        // The AppState is shared by the rounds, so a true from the round before must not pass for
        // the outcome of this one.
        app.IndicatorValuesRead = false;
        EXPECT_EQ(Read_Ma_Table({path}, app), counts);
        // After a round that read 6, a refused one must show 0: the table is emptied even when the
        // results do not count.
        EXPECT_EQ(app.IndicatorValue(1, 6), counts ? 6.0 : 0.0);
        EXPECT_EQ(app.IndicatorValuesRead, counts);
    }
}
