// The rules of the multi-criteria analysis without windows: the scenario list and its flags, the
// cell colours, the ranking file, the analysis and scenario-list files and the weight model.

#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "analysis/AnalysisFile.h"
#include "analysis/AnalysisModel.h"
#include "analysis/RankingReader.h"
#include "analysis/WeightModel.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace zeltan;

namespace {

// Exercises functions that take a ScenarioList and an AppState as plain arguments, so a test can
// set both up, make a call and compare what changed. Analysis bundles the two with a case model,
// and Ranking extends it with a file to read scores from. Two flags in AppState, WeightsAssignable
// and IndicatorValuesRead, tie the list, ranking and file tests together: many calls must clear
// them, others must leave them alone. Message boxes are announced to ScriptedDialogs before the
// call that raises them. Tests that switch the process-wide default locale put it back themselves.
struct Analysis {
    CaseModel m;
    AppState app;
    ScenarioList list;
    Analysis() { NewCase(m, app); }
    // Replaces the whole list with the given paths and empty scores. It goes straight to the list
    // without handing over the AppState, so preparing rows this way does not run the flag rules
    // that AddScenario and its relatives apply.
    void Rows(std::initializer_list<const char*> paths)
    {
        QList<ScenarioRow> rows;
        for (const char* p : paths)
            rows << ScenarioRow{QString::fromUtf8(p), QString()};
        list.SetRows(rows);
    }
    // Raised by hand before a call, the flags show whether that call cleared them; without this a
    // later "false" would prove nothing.
    void SetFlags(bool weights, bool values)
    {
        app.WeightsAssignable = weights;
        app.IndicatorValuesRead = values;
    }
};

QStringList Paths(const ScenarioList& list) { return list.Paths(); }

// Numbers run from 1 to n, so the paths are all different: n = 99 gives /cases/s1.zeltan to
// /cases/s99.zeltan. A test can therefore name one of them again to make a duplicate.
QStringList ManyPaths(int n, const QString& prefix = QStringLiteral("/cases/s"))
{
    QStringList p;
    for (int i = 1; i <= n; ++i)
        p << prefix + QString::number(i) + QStringLiteral(".zeltan");
    return p;
}

}  // namespace

// ---- Colours ------------------------------------------------------------------------------------

TEST(McaColours, Crc32AndHlsToRgb)
{
    // These are the values of the common CRC-32, read as a signed 32-bit number; CBF43926 for
    // "123456789" is its well-known check value. The casts are needed because that result has its
    // top bit set and is negative here.
    EXPECT_EQ(CRC32(QStringLiteral("abc"), -1), std::int32_t(0x352441C2));
    EXPECT_EQ(CRC32(QString(), -1), 0);
    EXPECT_EQ(CRC32(QStringLiteral("123456789"), -1), std::int32_t(0xCBF43926));
    // Text beyond Latin-1 is taken as its UTF-8 bytes: "é" is C3 A9.
    EXPECT_EQ(CRC32(QString::fromUtf8("\xC3\xA9"), -1), std::int32_t(0x0E048D3E));

    struct Case { int h, s, l; int r, g, b; };
    // The expected colour is packed with red in the lowest byte: 255, 170, 170 becomes 255 + 256 *
    // 170 + 65536 * 170 = 0xAAAAFF. The odd values 127 and 2 pin down how the conversion rounds,
    // so a formula that is only mathematically equal can fail here.
    for (const Case& c : {Case{0, 240, 200, 255, 170, 170}, Case{135, 240, 200, 170, 221, 255},
                          Case{0, 0, 120, 127, 127, 127}, Case{80, 240, 120, 0, 255, 2}})
        EXPECT_EQ(HLSToRGB(c.h, c.s, c.l), c.r + 256 * c.g + 65536 * c.b) << c.h << "," << c.s << "," << c.l;
    // The CRC of no text is 0, which gives hue 0 and thus the same colour as the first case above,
    // 0xAAAAFF.
    EXPECT_EQ(StripeColour(QString()), 0xAAAAFF);
    // A CRC below 0 gives a hue from -239 to 0, which the conversion brings back into the circle.
    const std::int32_t negative = CRC32(QStringLiteral("a"), -1);
    ASSERT_LT(negative, 0);
    // Division and remainder both keep the sign in C++. For "a" the CRC is -390611389; divided by
    // 41 that is -9527107, and the remainder by 240 is -67, the same place on a circle of 240 as
    // 173. Making the hue positive in another way, such as with an absolute value, would change
    // the colours of existing paths.
    EXPECT_EQ(StripeColour(QStringLiteral("a")), HLSToRGB((negative / 41) % 240, 240, 200));
}

TEST(McaColours, CellColoursByColumnRowAndSelection)
{
    struct Case { int row, col; bool sel; std::int32_t back, fore; };
    // Back colours have red in the lowest byte, as above. Columns 3, 4 and 6 share a plain pair
    // that alternates between even and odd rows, column 0 has a darker pair, and columns 1 and 2
    // have colours of their own. Column 5 shows the stripe colour until the row is selected. The
    // fore colour depends on the selection alone in these cases.
    const Case cases[] = {
        {0, 3, false, 0xF7F7F7, 0x888888}, {1, 3, false, 0xFAFAFA, 0x888888},
        {0, 6, true, 0xFEEFBF, 0xD39725},  {1, 4, true, 0xFEECB4, 0xD39725},
        {0, 0, false, 0xE5E5E5, 0x888888}, {1, 0, false, 0xE8E8E8, 0x888888},
        {0, 0, true, 0xF8E3BA, 0xD39725},  {1, 0, true, 0xF5DEAD, 0xD39725},
        {2, 1, false, 0x0191D7, 0x888888}, {3, 2, true, 0xEEBF33, 0xD39725},
        {0, 5, false, 0xAAAAFF, 0x888888}, {0, 5, true, 0xF4D69D, 0xD39725},
        {1, 5, true, 0xF4D395, 0xD39725},
    };
    for (const Case& c : cases) {
        // With an empty text as the last argument, column 5 must give 0xAAAAFF, the colour
        // StripeColour returns for the same text.
        const CellColours got = ScenarioCellColours(c.row, c.col, c.sel, QString());
        EXPECT_EQ(got.back, c.back) << c.row << "," << c.col << "," << c.sel;
        EXPECT_EQ(got.fore, c.fore) << c.row << "," << c.col << "," << c.sel;
    }
}

// ---- The list and its flags -------------------------------------------------------------------

TEST(McaList, EveryChangeOfRowsClearsTheFlagsAsTheRulesSay)
{
    ScriptedDialogs dialogs;
    Analysis a;
    // Both flags go up again before each step, because the step before may have cleared them.
    a.SetFlags(true, true);
    ASSERT_TRUE(AddScenario(a.list, a.app, QStringLiteral("/c/a.zeltan")));
    // The negated "or" requires both flags to be down; one left standing fails the test.
    EXPECT_FALSE(a.app.WeightsAssignable || a.app.IndicatorValuesRead);

    // Bulk additions keep the first of every path (letter case counts) and the older rows first.
    a.SetFlags(true, true);
    ASSERT_TRUE(AddScenarios(a.list, a.app, {"/c/b.zeltan", "/c/a.zeltan", "/c/B.zeltan", "/c/b.zeltan"}));
    EXPECT_EQ(Paths(a.list), QStringList({"/c/a.zeltan", "/c/b.zeltan", "/c/B.zeltan"}));
    EXPECT_FALSE(a.app.WeightsAssignable || a.app.IndicatorValuesRead);

    // A drag keeps the weights but not the values read by position.
    a.SetFlags(true, true);
    QList<ScenarioRow> moved = a.list.Rows();
    // Moves the first row to the end: a, b, B becomes b, B, a. The later removal by index builds
    // on this order.
    moved.move(0, 2);
    ScenariosReordered(a.list, a.app, moved);
    EXPECT_TRUE(a.app.WeightsAssignable);
    EXPECT_FALSE(a.app.IndicatorValuesRead);
    EXPECT_EQ(a.list.Path(2), QStringLiteral("/c/a.zeltan"));

    // Removing nothing still clears both.
    a.SetFlags(true, true);
    RemoveScenarios(a.list, a.app, {});
    EXPECT_EQ(a.list.Count(), 3);
    EXPECT_FALSE(a.app.WeightsAssignable || a.app.IndicatorValuesRead);
    // The rows are now b, B, a. Indexes 0 and 2 refer to the list as it was before the call, so B
    // remains; removing one by one from the front would shift the rest. Index 7 lies beyond the
    // list and is ignored.
    RemoveScenarios(a.list, a.app, {0, 2, 7});
    EXPECT_EQ(Paths(a.list), QStringList({"/c/B.zeltan"}));
    a.SetFlags(true, true);
    ClearScenarios(a.list, a.app);
    EXPECT_EQ(a.list.Count(), 0);
    EXPECT_FALSE(a.app.WeightsAssignable || a.app.IndicatorValuesRead);
    // None of these changes may ask or tell the user anything.
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST(McaList, MoreThanAHundredScenariosAreRefusedAndNothingChanges)
{
    ScriptedDialogs dialogs;
    Analysis a;
    // One row short of the limit, so that the next call can reach exactly 100.
    ASSERT_TRUE(AddScenarios(a.list, a.app, ManyPaths(99)));
    a.SetFlags(true, true);
    // Duplicates do not count: 99 listed plus one new and one repeated path is 100.
    ASSERT_TRUE(AddScenarios(a.list, a.app, {"/cases/s1.zeltan", "/new.zeltan"}));
    EXPECT_EQ(a.list.Count(), 100);

    // The successful addition just before cleared the flags. They are raised again to show that a
    // refused addition leaves them up.
    a.SetFlags(true, true);
    // The expectation has to be queued before the call that opens the box: first the answer to
    // give, then a text from the prompt.
    dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("at most 100 scenarios"));
    EXPECT_FALSE(AddScenario(a.list, a.app, QStringLiteral("/one-more.zeltan")));
    dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("at most 100 scenarios"));
    // Two new paths would make 102. The addition is refused as a whole, so a caller never has to
    // find out which part of its paths went in.
    EXPECT_FALSE(AddScenarios(a.list, a.app, {"/x.zeltan", "/y.zeltan"}));
    EXPECT_EQ(a.list.Count(), 100);
    EXPECT_TRUE(a.app.WeightsAssignable && a.app.IndicatorValuesRead);
    EXPECT_EQ(dialogs.asked().front().title, QString::fromLatin1(kMaTitle));
}

// The check hands back a text instead of opening a box: empty when there is nothing to object to,
// otherwise naming the indicator by its number, which counts from 1.
TEST(McaList, NegativeWeightOfATakingPartIndicatorRefusesTheRun)
{
    Analysis a;
    a.app.IndicatorSelected(2) = true;
    a.app.IndicatorWeight(2) = 0.5;
    // A negative weight left behind by an indicator that is switched off must not block the user,
    // so only selected indicators are looked at.
    a.app.IndicatorWeight(3) = -1;   // not taking part
    EXPECT_TRUE(NegativeWeightMessage(a.app).isEmpty());
    a.app.IndicatorSelected(20) = true;
    a.app.IndicatorWeight(20) = -0.3;
    EXPECT_TRUE(NegativeWeightMessage(a.app).contains(QStringLiteral("indicator 20")));
}

// ---- Ranking file ------------------------------------------------------------------------------

namespace {

// Each object gets its file in a fresh folder, so no case can read what an earlier one wrote.
struct Ranking : Analysis {
    QString path = QDir(testenv::FreshDir(QStringLiteral("ranking"))).filePath(QStringLiteral("zeltanMA.txt"));
    // Takes the file as bytes rather than lines, so that a case can mix line ends, tabs and a
    // missing last line end.
    RankingOutcome Read(const QByteArray& file)
    {
        testfiles::WriteFile(path, file);
        return ReadRankingFile(path, list, app);
    }
    // Scores in the present order of the list. Compared together with Paths, they show that each
    // score moved along with its scenario.
    QStringList Scores() const
    {
        QStringList s;
        for (const ScenarioRow& r : list.Rows())
            s << r.score;
        return s;
    }
};

}  // namespace

TEST(McaRanking, RanksByScoreLargestFirstTiesInFileOrder)
{
    struct Case {
        const char* file;
        QStringList order;
        QStringList scores;
    };
    // The nth scenario line belongs to the nth row of the list before ranking. In the second case
    // 0.1 goes to A, 0.9 to B and 0.3 to C, hence B, C, A. In the third case CR LF, LF and CR
    // alone each end a line, "Score 7" is no scenario line, and the last line has no end. Scores
    // are shown as numbers, not as typed: .5E1 becomes 5.
    const Case cases[] = {
        {"Scenario1 0.2\r\nScenario2 0.5\r\nScenario3 0.1\r\n", {"B", "A", "C"}, {"0.5", "0.2", "0.1"}},
        // Position decides, not the number in the label.
        {"Scenario3 0.1\r\nScenario1 0.9\r\nScenario2 0.3\r\n", {"B", "C", "A"}, {"0.9", "0.3", "0.1"}},
        // Quoted labels, tabs and runs of blanks, other lines, blank lines.
        {"* scores\r\n\"Scenario1\"\t 0.2\n\n   \r\n'Scenario2'   0.2\rScore 7\r\nScenario3\t\t0.7", {"C", "A", "B"},
         {"0.7", "0.2", "0.2"}},
        // Ties keep the file order.
        {"Scenario1 1\nScenario2 1\nScenario3 1\n", {"A", "B", "C"}, {"1", "1", "1"}},
        {"Scenario1 -1\nScenario2 2\nScenario3 .5E1\n", {"C", "B", "A"}, {"5", "2", "-1"}},
    };
    for (const Case& c : cases) {
        Ranking r;
        r.Rows({"A", "B", "C"});
        const RankingOutcome out = r.Read(c.file);
        EXPECT_EQ(out.result, RankingResult::Ranked) << c.file;
        EXPECT_EQ(out.solution, QStringLiteral("Scenarios have been ranked"));
        EXPECT_EQ(Paths(r.list), c.order) << c.file;
        EXPECT_EQ(r.Scores(), c.scores) << c.file;
        // After a successful ranking both flags are up, unlike after adding or removing scenarios.
        EXPECT_TRUE(r.app.WeightsAssignable && r.app.IndicatorValuesRead);
    }
    Ranking first;
    first.Rows({"A", "B", "C"});
    first.Read("Scenario1 0.2\r\nScenario2 0.5\r\nScenario3 0.1\r\n");
    EXPECT_EQ(Paths(first.list), QStringList({"B", "A", "C"}));
    EXPECT_EQ(first.Scores(), QStringList({"0.5", "0.2", "0.1"}));
}

TEST(McaRanking, OutcomesThatLeaveTheListAsItWas)
{
    struct Case {
        const char* file;
        RankingResult result;
        const char* text;
        bool flagsSet;
    };
    // In both undefined cases the scores add up to 0: three zeros, and 1 - 0.5 - 0.5. A negative
    // score alone is no obstacle, as the ranking test above shows. A lone S and a lone quote check
    // lines shorter than the label. A line without a number and a number too large for a double,
    // 1E999, are both malformed and reported with their line.
    const Case cases[] = {
        {"", RankingResult::NoSolution, "For some reason the solution has not been found", true},
        {"Other 1\r\nS\r\n\"\r\n", RankingResult::NoSolution, "For some reason the solution has not been found", true},
        {"Scenario1 0\r\nScenario2 0\r\nScenario3 0\r\n", RankingResult::Undefined, "undefined problems", false},
        {"Scenario1 1\r\nScenario2 -0.5\r\nScenario3 -0.5\r\n", RankingResult::Undefined, "undefined problems", false},
        // Missing and extra lines.
        {"Scenario1 0.2\r\nScenario2 0.5\r\n", RankingResult::Mismatch, "2 scenario lines for 3 scenarios", false},
        {"Scenario1 0.2\r\nScenario2 0.5\r\nScenario3 0.1\r\nScenario4 0.9\r\n", RankingResult::Mismatch,
         "4 scenario lines for 3 scenarios", false},
        {"Scenario1 0.2\r\nScenario2\r\nScenario3 0.1\r\n", RankingResult::Malformed, "Line 2", false},
        {"Scenario1 0.2\r\nScenario2 1E999\r\nScenario3 0.1\r\n", RankingResult::Malformed, "line 2", false},
    };
    for (const Case& c : cases) {
        Ranking r;
        r.Rows({"A", "B", "C"});
        // Marks the first row, so that a reader which stores scores before it has checked the
        // whole file is caught.
        r.list.SetScore(0, QStringLiteral("old"));
        const RankingOutcome out = r.Read(c.file);
        EXPECT_EQ(out.result, c.result) << c.file;
        EXPECT_TRUE(out.solution.contains(QString::fromUtf8(c.text))) << out.solution.toStdString();
        EXPECT_EQ(Paths(r.list), QStringList({"A", "B", "C"})) << c.file;
        EXPECT_EQ(r.list.Score(0), QStringLiteral("old"));
        // A file without scenario lines leaves the flags up, while the undefined, mismatched and
        // malformed results take both down. The list stays the same either way, so the flags are
        // what tells these outcomes apart in the state.
        EXPECT_EQ(r.app.WeightsAssignable, c.flagsSet) << c.file;
        EXPECT_EQ(r.app.IndicatorValuesRead, c.flagsSet) << c.file;
    }
    // A missing file reads as one without scenario lines.
    Ranking gone;
    gone.Rows({"A"});
    EXPECT_EQ(ReadRankingFile(gone.path + QStringLiteral(".none"), gone.list, gone.app).result, RankingResult::NoSolution);
}

TEST(McaRanking, ScoresShowInTheUsersNumberFormat)
{
    // The default locale decides how the score is written, here with a decimal comma. The numbers
    // in the file keep their decimal point and must still be read.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Ranking r;
    r.Rows({"A", "B"});
    r.Read("Scenario1 0.25\r\nScenario2 1.5\r\n");
    // The default locale holds for the whole process and would reach later tests. Restoring it
    // before Scores is called also shows that the text was formed while the file was read, not
    // when it is asked for.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(r.Scores(), QStringList({"1,5", "0,25"}));
}

// ---- Analysis and scenario-list files ---------------------------------------------------------

namespace {

// Two rows, indicators 2 and 6 taking part, values in both rows (some of indicators not taking part).
void FillAnalysis(Analysis& a)
{
    // The second path contains a comma and has no score, so the files must keep a comma inside one
    // text and tell an empty score from a missing line.
    a.list.SetRows({{QStringLiteral("C:\\cases\\base.zeltan"), QStringLiteral("0.75")},
                    {QStringLiteral("/home/u/high, wind.zeltan"), QString()}});
    a.app.IndicatorSelected(2) = true;
    a.app.IndicatorSelected(6) = true;
    a.app.IndicatorWeight(2) = 0.25;
    a.app.IndicatorWeight(6) = 0.75;
    a.app.IndicatorTarget(6) = 1234.5;
    a.app.IndicatorValue(1, 2) = 1.5;
    // Very small and very large values are here because they are written differently: this one
    // with all its zeros, 1e20 with an exponent.
    a.app.IndicatorValue(1, 6) = -4e-7;
    a.app.IndicatorValue(2, 2) = 1e20;
    a.app.IndicatorValue(2, 9) = 99;   // not taking part: not kept
    a.app.MAMethod = 2;
    a.SetFlags(true, true);
    // Tests of refused saves look for this name afterwards, since a successful save replaces it
    // with the path.
    a.app.AnalysisName = QStringLiteral("New Analysis");
}

// Every line gets its CR LF, the last one included, so the result can be compared with the start
// of a file or used as a whole one.
QByteArray Lines(const QList<QByteArray>& lines)
{
    QByteArray b;
    for (const QByteArray& l : lines)
        b += l + "\r\n";
    return b;
}

}  // namespace

TEST(McaFiles, AnalysisFileLayoutAndRoundTrip)
{
    Analysis a;
    FillAnalysis(a);
    const QByteArray bytes = AnalysisFileBytes(CurrentAnalysis(a.list, a.app));
    // Splitting at LF leaves the CR on each piece, which is why the expected lines below end in
    // \r.
    const QList<QByteArray> lines = bytes.split('\n');
    // The fixed part is 82 lines: the number of scenarios, 26 indicators with three lines each,
    // two flags and the method. Each scenario adds 28: path, score and 26 values. Two scenarios
    // thus give 138 lines and one empty last piece.
    ASSERT_EQ(lines.size(), 82 + 28 * 2 + 1);   // the last piece follows the final CR LF
    // After the count and two path and score pairs the triples start at index 5. The first three
    // zeros are indicator 1; then come flag 1, weight 0.25 and target 0 of indicator 2.
    EXPECT_TRUE(bytes.startsWith(Lines({"2", "\"C:\\cases\\base.zeltan\"", "\"0.75\"", "\"/home/u/high, wind.zeltan\"", "\"\"",
                                        "0", "0", "0", "1", "0.25", "0", "0", "0", "0"})));
    // Indicator 6: flag, weight, target; then flag 1 of WeightsAssignable after 26 triples.
    EXPECT_EQ(lines[5 + 15], "1\r");
    EXPECT_EQ(lines[5 + 16], "0.75\r");
    EXPECT_EQ(lines[5 + 17], "1234.5\r");
    EXPECT_EQ(lines[5 + 78], "1\r");
    // The values start at index 84, after the flag at 83, and run through all 26 indicators of one
    // scenario before the next. Indicator 2 of scenario 1 is therefore at 85, and the same
    // indicator of scenario 2 lies 26 lines further on.
    EXPECT_EQ(lines[5 + 79 + 1], "1.5\r");
    EXPECT_EQ(lines[5 + 79 + 5], "-0.0000004\r");
    EXPECT_EQ(lines[5 + 79 + 26 + 1], "1E+20\r");
    // The file ends with the second flag and the method, 2.
    EXPECT_TRUE(bytes.endsWith("\r\n1\r\n2\r\n"));

    const QString path = QDir(testenv::FreshDir(QStringLiteral("roundtrip"))).filePath(QStringLiteral("a.zeltanma"));
    ASSERT_TRUE(SaveAnalysis(path, a.list, a.app));
    EXPECT_EQ(a.app.AnalysisName, path);
    EXPECT_EQ(testfiles::ReadFile(path), bytes);

    Analysis b;
    // A row that must vanish: opening replaces the list, whereas importing a scenario list appends
    // to it.
    b.Rows({"stale"});
    ASSERT_TRUE(OpenAnalysis(path, b.list, b.app));
    EXPECT_EQ(b.list.Rows(), a.list.Rows());
    EXPECT_EQ(b.app.AnalysisName, path);
    EXPECT_EQ(b.app.MAMethod, 2);
    EXPECT_TRUE(b.app.WeightsAssignable && b.app.IndicatorValuesRead);
    for (int k = 1; k <= MaxIndicators; ++k) {
        EXPECT_EQ(b.app.IndicatorSelected(k), a.app.IndicatorSelected(k)) << k;
        EXPECT_EQ(b.app.IndicatorWeight(k), a.app.IndicatorWeight(k)) << k;
        EXPECT_EQ(b.app.IndicatorTarget(k), a.app.IndicatorTarget(k)) << k;
    }
    EXPECT_EQ(b.app.IndicatorValue(1, 6), -4e-7);
    EXPECT_EQ(b.app.IndicatorValue(2, 2), 1e20);
    // The other analysis holds 99 here; opening leaves 0 for an indicator that takes no part.
    EXPECT_EQ(b.app.IndicatorValue(2, 9), 0);
    // Saved again, the file is the same.
    EXPECT_EQ(AnalysisFileBytes(CurrentAnalysis(b.list, b.app)), AnalysisFileBytes(CurrentAnalysis(a.list, a.app)).replace("99\r\n", "0\r\n"));

    // An empty analysis is 82 lines and opens as an empty list.
    Analysis empty;
    const QByteArray none = AnalysisFileBytes(CurrentAnalysis(empty.list, empty.app));
    EXPECT_EQ(none.count('\n'), 82);
    QString error;
    const auto parsed = ParseAnalysisFile(none, &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_TRUE(parsed->rows.isEmpty());
    EXPECT_EQ(parsed->method, 1);
}

TEST(McaFiles, ReadersAcceptOtherNumberFormsAndLineEnds)
{
    Analysis a;
    FillAnalysis(a);
    QByteArray bytes = AnalysisFileBytes(CurrentAnalysis(a.list, a.app));
    // The line ends are replaced last, because the two earlier patterns contain CR LF themselves
    // and would no longer be found.
    bytes.replace("0.25\r\n", ".25\r\n").replace("1234.5\r\n", "1.2345E3\r\n").replace("\r\n", "\n");
    QString error;
    const auto d = ParseAnalysisFile(bytes, &error);
    ASSERT_TRUE(d) << error.toStdString();
    // The arrays of the parsed file are indexed by indicator number, counted from 1 like the
    // accessors of AppState.
    EXPECT_EQ(d->weight[2], 0.25);
    EXPECT_EQ(d->target[6], 1234.5);
}

TEST(McaFiles, TruncatedForeignAndOversizedAnalysesAreRefusedWithTheStateKept)
{
    Analysis good;
    FillAnalysis(good);
    const QByteArray bytes = AnalysisFileBytes(CurrentAnalysis(good.list, good.app));
    // Path and score pairs are supplied for all 101 scenarios, so the count is what exceeds the
    // limit.
    QByteArray tooMany = Lines({"101"});
    for (int i = 0; i < 101; ++i)
        tooMany += Lines({"\"x\"", "\"\""});
    struct Case {
        QByteArray file;
        const char* why;
    };
    const Case cases[] = {
        {bytes.left(bytes.size() - 3), "ends at line"},                     // the method is missing
        {bytes.left(bytes.indexOf("0.75\r\n")), "ends at line"},
        {bytes + "7\r\n", "follows the end"},
        {QByteArray("<html>\r\n"), "line 1 is not a whole number"},
        {QByteArray(bytes).replace("\"0.75\"", "0.75"), "line 3 is not a text in double quotes"},
        {QByteArray(bytes).replace("\r\n1234.5\r\n", "\r\n12,5\r\n"), "is not a number"},
        {QByteArray(bytes).replace("\r\n1\r\n0.75\r\n", "\r\n2\r\n0.75\r\n"), "from 0 to 1"},
        {Lines({"-1"}), "from 0 to"},
        {tooMany, "at most 100 scenarios"},
    };
    const QString path = QDir(testenv::FreshDir(QStringLiteral("refused"))).filePath(QStringLiteral("bad.zeltanma"));
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, QString::fromUtf8(c.why));
        Analysis a;
        // The state starts out equal to the one the file was made from, so comparing it with
        // "good" afterwards shows whether anything was touched.
        FillAnalysis(a);
        a.app.AnalysisName = QStringLiteral("kept.zeltanma");
        testfiles::WriteFile(path, c.file);
        EXPECT_FALSE(OpenAnalysis(path, a.list, a.app)) << c.why;
        EXPECT_EQ(a.list.Rows(), good.list.Rows());
        EXPECT_EQ(a.app.AnalysisName, QStringLiteral("kept.zeltanma"));
        EXPECT_EQ(a.app.MAMethod, 2);
        // Opening the good file would set this value to 0. That it is still 99 shows that no part
        // of a refused file reached the state.
        EXPECT_EQ(a.app.IndicatorValue(2, 9), 99);
        EXPECT_TRUE(a.app.WeightsAssignable && a.app.IndicatorValuesRead);
    }
    // A file that cannot be read at all.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("cannot be read"));
    Analysis a;
    EXPECT_FALSE(OpenAnalysis(path + QStringLiteral(".missing"), a.list, a.app));
    EXPECT_EQ(a.app.AnalysisName, QStringLiteral("New Analysis"));
}

TEST(McaFiles, FailedSavesKeepTheOldFileAndTheName)
{
    ScriptedDialogs dialogs;
    Analysis a;
    FillAnalysis(a);
    const QString dir = testenv::FreshDir(QStringLiteral("saves"));
    // A path whose folder does not exist, and a folder where the file should be.
    for (const QString& path : {dir + QStringLiteral("/no/such/folder/a.zeltanma"), dir}) {
        dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("could not be saved"));
        EXPECT_FALSE(SaveAnalysis(path, a.list, a.app));
        EXPECT_EQ(a.app.AnalysisName, QStringLiteral("New Analysis"));
        dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("could not be saved"));
        EXPECT_FALSE(SaveScenarioList(path, a.list, a.app));
    }
    // A listed path that the file's code page cannot hold is named and nothing is written.
    const QString unmappable = QString::fromUtf8("/cases/\xE2\x82\xAC\xE6\x97\xA5.zeltan");
    // The path holds a euro sign, which Windows-1252 has, and a Japanese character, which it
    // lacks. The second one causes the refusal.
    a.list.SetRows({{unmappable, QString()}});
    dialogs.ExpectMsgBox(platform::vbOK, unmappable);
    EXPECT_FALSE(SaveScenarioList(dir + QStringLiteral("/l.zmalst"), a.list, a.app));
    // The check has to come before the file is created, or an empty or partial list would be left
    // behind.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/l.zmalst")));
}

TEST(McaFiles, ScenarioListsSaveAndImport)
{
    ScriptedDialogs dialogs;
    const QString dir = testenv::FreshDir(QStringLiteral("lists"));
    Analysis a;
    a.Rows({"/c/a.zeltan", "/c/b, c.zeltan"});
    ASSERT_TRUE(SaveScenarioList(dir + QStringLiteral("/l.zmalst"), a.list, a.app));
    // Every path is quoted, on its own line, which keeps the comma in the second one from
    // splitting it on import.
    EXPECT_EQ(testfiles::ReadFile(dir + QStringLiteral("/l.zmalst")), QByteArray("\"/c/a.zeltan\"\r\n\"/c/b, c.zeltan\"\r\n"));
    Analysis none;
    ASSERT_TRUE(SaveScenarioList(dir + QStringLiteral("/empty.zmalst"), none.list, none.app));
    // An empty list is still saved, as a file of zero bytes, and not treated as an error.
    EXPECT_EQ(testfiles::ReadFile(dir + QStringLiteral("/empty.zmalst")), QByteArray());

    // Import appends, leaves out paths already listed or repeated; commas split unquoted items.
    testfiles::WriteFile(dir + QStringLiteral("/in.zmalst"),
                         "\"/c/b, c.zeltan\"\r\n\"/c/d.zeltan\" , /c/e.zeltan\n\n/c/a.zeltan\r\"/c/d.zeltan\"");
    Analysis b;
    b.Rows({"/c/a.zeltan"});
    b.SetFlags(true, true);
    ASSERT_TRUE(ImportScenarioList(dir + QStringLiteral("/in.zmalst"), b.list, b.app));
    // Only d and e are new besides the path with the comma: a is already listed and d appears
    // twice. New paths follow the existing rows in file order, and the blank line adds nothing.
    EXPECT_EQ(Paths(b.list), QStringList({"/c/a.zeltan", "/c/b, c.zeltan", "/c/d.zeltan", "/c/e.zeltan"}));
    EXPECT_FALSE(b.app.WeightsAssignable || b.app.IndicatorValuesRead);

    // Errors change nothing.
    struct Case { QByteArray file; const char* why; };
    QByteArray many;
    // 98 paths alone are below the limit, but with the 4 already listed they make 102. The limit
    // applies to the resulting list, not to the file.
    for (const QString& p : ManyPaths(98, QStringLiteral("/m")))
        many += "\"" + p.toLatin1() + "\"\r\n";
    for (const Case& c : {Case{"\"/c/x.zeltan\r\n", "not closed"}, Case{"\"/c/x.zeltan\" junk\r\n", "after a closing quote"},
                          Case{many, "at most 100"}}) {
        testfiles::WriteFile(dir + QStringLiteral("/bad.zmalst"), c.file);
        dialogs.ExpectMsgBox(platform::vbOK, QString::fromUtf8(c.why));
        // Raised in each round so that the check below shows a failed import leaving both flags
        // alone.
        b.SetFlags(true, true);
        EXPECT_FALSE(ImportScenarioList(dir + QStringLiteral("/bad.zmalst"), b.list, b.app)) << c.why;
        EXPECT_EQ(b.list.Count(), 4);
        EXPECT_TRUE(b.app.WeightsAssignable && b.app.IndicatorValuesRead);
    }
    dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("cannot be read"));
    EXPECT_FALSE(ImportScenarioList(dir + QStringLiteral("/gone.zmalst"), b.list, b.app));
    EXPECT_EQ(b.list.Count(), 4);
}

TEST(McaFiles, SavesThatWouldNotReadBackAreRefusedAndTheOldFileStays)
{
    ScriptedDialogs dialogs;
    const QString dir = testenv::FreshDir(QStringLiteral("unreadable-saves"));
    const QString list = dir + QStringLiteral("/l.zmalst");
    const QString analysis = dir + QStringLiteral("/a.zeltanma");
    Analysis good;
    FillAnalysis(good);
    ASSERT_TRUE(SaveScenarioList(list, good.list, good.app));
    ASSERT_TRUE(SaveAnalysis(analysis, good.list, good.app));
    // The bytes on disk before any refused save; each later refusal is compared with them, since
    // writing must not begin until all checks have passed.
    const QByteArray oldList = testfiles::ReadFile(list);
    const QByteArray oldAnalysis = testfiles::ReadFile(analysis);

    // A scenario list holds no path with a quote or a line break.
    for (const char* path : {"/c/say \"hi\".zeltan", "/c/a\", \"b.zeltan", "/c/two\nlines.zeltan", "/c/cr\r.zeltan"}) {
        SCOPED_TRACE(path);
        Analysis a;
        // The first path is acceptable, so a writer that stored rows one at a time would already
        // have overwritten the old file before reaching the bad one.
        a.Rows({"/c/first.zeltan", path});
        dialogs.ExpectMsgBox(platform::vbOK, QString::fromUtf8(path));
        EXPECT_FALSE(SaveScenarioList(list, a.list, a.app));
        EXPECT_EQ(testfiles::ReadFile(list), oldList);
    }

    // An analysis holds no line break in a path and no number whose text reads back as none.
    struct Case {
        const char* told;
        std::function<void(Analysis&)> change;
    };
    // The largest double is about 1.7976931348623157E308. Written with 15 digits it rounds up to
    // 1.79769313486232E+308, which is beyond the range and could not be read again.
    const double huge = std::numeric_limits<double>::max();
    // Weights, targets and values are checked for every indicator written, also those not taking
    // part: indicators 3 and 9 are not selected, yet their numbers stop the save. The message
    // names the indicator and, for a value, the scenario.
    const Case cases[] = {
        {"/c/two\nlines.zeltan", [](Analysis& a) { a.list.SetRows({{QStringLiteral("/c/two\nlines.zeltan"), QString()}}); }},
        {"the weight of indicator 2 is 1.79769313486232E+308", [huge](Analysis& a) { a.app.IndicatorWeight(2) = huge; }},
        {"the target level of indicator 6 is -1.79769313486232E+308", [huge](Analysis& a) { a.app.IndicatorTarget(6) = -huge; }},
        {"the value of indicator 9 of scenario 2 is 1.79769313486232E+308", [huge](Analysis& a) { a.app.IndicatorValue(2, 9) = huge; }},
        {"the weight of indicator 3 is Infinity", [](Analysis& a) { a.app.IndicatorWeight(3) = std::numeric_limits<double>::infinity(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        Analysis a;
        FillAnalysis(a);
        // The change is made after filling, so it is the one thing that separates this analysis
        // from the one saved above.
        c.change(a);
        dialogs.ExpectMsgBox(platform::vbOK, QString::fromUtf8(c.told));
        EXPECT_FALSE(SaveAnalysis(analysis, a.list, a.app));
        EXPECT_EQ(a.app.AnalysisName, QStringLiteral("New Analysis"));
        EXPECT_EQ(testfiles::ReadFile(analysis), oldAnalysis);
    }

    // Neither file holds a path with letters outside the file's code page: they would come back
    // as "?", and the scenarios could not be found. Every such path is named.
    {
        const QString japanese = QString::fromUtf8("/c/\xE6\x97\xA5\xE6\x9C\xAC/a.zeltan");
        const QString greek = QString::fromUtf8("/c/\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1/b.zeltan");
        const QString western = QString::fromUtf8("/c/caf\xC3\xA9 \xE2\x82\xAC/c.zeltan");
        struct Save {
            const char* told;
            std::function<bool(Analysis&)> save;
            QString file;
            QByteArray old;
        };
        // Both kinds of save must refuse in the same way, so they run through the same checks;
        // only the opening words, the file and its old bytes differ.
        const Save saves[] = {
            {"The analysis was not saved", [&](Analysis& a) { return SaveAnalysis(analysis, a.list, a.app); }, analysis,
             oldAnalysis},
            {"The scenario list was not saved", [&](Analysis& a) { return SaveScenarioList(list, a.list, a.app); }, list, oldList},
        };
        for (const Save& s : saves) {
            SCOPED_TRACE(s.told);
            Analysis a;
            FillAnalysis(a);
            // The acceptable path comes first and two unacceptable ones follow, so the check
            // cannot stop at the first row or at the first bad path.
            a.list.SetRows({{western, QString()}, {japanese, QString()}, {greek, QString()}});
            dialogs.ExpectMsgBox(platform::vbOK, japanese);
            EXPECT_FALSE(s.save(a));
            // The queued expectation covers just one of the paths, so the whole prompt is fetched
            // to check the others. The accented letter and the euro sign exist in Windows-1252,
            // and that path must not be named.
            const QString told = dialogs.prompts().constLast();
            EXPECT_TRUE(told.startsWith(QString::fromUtf8(s.told))) << qPrintable(told);
            EXPECT_TRUE(told.contains(QStringLiteral("Windows-1252"))) << qPrintable(told);
            EXPECT_TRUE(told.contains(greek)) << qPrintable(told);
            EXPECT_FALSE(told.contains(western)) << qPrintable(told);
            EXPECT_EQ(a.app.AnalysisName, QStringLiteral("New Analysis"));
            EXPECT_EQ(testfiles::ReadFile(s.file), s.old);
        }
    }

    // What the files can hold still reads back: a quote and letters of the code page in an
    // analysis's path, the largest number whose text is a number, a comma and letters of the
    // code page in a listed path, the latter as their code-page bytes.
    Analysis a;
    FillAnalysis(a);
    // An analysis gives each text a line of its own, so quotes and commas inside a path can be
    // read back, unlike in a scenario list.
    a.list.SetRows({{QStringLiteral("/c/say \"hi\", \"there\".zeltan"), QStringLiteral("0.5")},
                    {QString::fromUtf8("/c/caf\xC3\xA9 \xE2\x82\xAC/c.zeltan"), QString()}});
    // One step lower in the 15th digit than the refused text above, and below the largest double,
    // so it reads back as exactly the same number.
    a.app.IndicatorWeight(2) = 1.79769313486231e308;
    ASSERT_TRUE(SaveAnalysis(analysis, a.list, a.app));
    Analysis b;
    ASSERT_TRUE(OpenAnalysis(analysis, b.list, b.app));
    EXPECT_EQ(b.list.Rows(), a.list.Rows());
    EXPECT_EQ(b.app.IndicatorWeight(2), 1.79769313486231e308);
    a.Rows({"/c/b, c.zeltan", "/c/caf\xC3\xA9 \xE2\x82\xAC/d.zeltan"});
    ASSERT_TRUE(SaveScenarioList(list, a.list, a.app));
    // In Windows-1252 the accented e is the single byte E9 and the euro sign is 80; UTF-8 would
    // take two and three bytes.
    EXPECT_EQ(testfiles::ReadFile(list), QByteArray("\"/c/b, c.zeltan\"\r\n\"/c/caf\xE9 \x80/d.zeltan\"\r\n"));
    Analysis c;
    ASSERT_TRUE(ImportScenarioList(list, c.list, c.app));
    EXPECT_EQ(Paths(c.list), Paths(a.list));
}

// ---- Weight model ------------------------------------------------------------------------------

TEST(McaWeights, BalancingTheLastTakingPartIndicator)
{
    struct Case {
        std::vector<int> rows;
        std::map<int, const char*> typed;
        double rest;
        const char* text;
    };
    // The last selected indicator receives 1 minus the sum of the others: 1 - 0.5 - 0.2 = 0.3, and
    // 1 - 0.7 - 0.6 = -0.3, which is kept rather than cut off at 0. Typed text is read as far as
    // it is a number: "1,5" counts as 1 and leaves 0. Text with no usable number counts as 0 and
    // leaves 1.
    const Case cases[] = {
        {{2, 6, 20}, {{2, "0.5"}, {6, "0.2"}}, 0.3, "0.3"},
        {{2, 6, 20}, {{2, "0.7"}, {6, "0.6"}}, -0.3, "-0.3"},
        {{7}, {}, 1, "1"},
        {{1, 2}, {{1, "1,5"}}, 0, "0"},           // the reader stops at the comma
        {{1, 2}, {{1, "  .25xyz"}}, 0.75, "0.75"},
        {{1, 2}, {{1, "abc"}}, 1, "1"},
        {{1, 2}, {{1, "1e999"}}, 1, "1"},         // beyond range: no value
    };
    for (const Case& c : cases) {
        Analysis a;
        for (int i : c.rows)
            a.app.IndicatorSelected(i) = true;
        // Stands in for the input boxes of the dialog: it is asked for the text of an indicator by
        // number. No case types anything for the last row, whose weight is the one being computed.
        const BalanceResult r = BalanceWeights(a.app, [&](int i) {
            const auto it = c.typed.find(i);
            return it == c.typed.end() ? QString() : QString::fromUtf8(it->second);
        });
        ASSERT_TRUE(r.done);
        EXPECT_EQ(r.row, c.rows.back());
        // Sums such as 1 - 0.7 - 0.6 are not exact in binary, so the number gets a tolerance,
        // while the text must be the rounded form.
        EXPECT_NEAR(r.rest, c.rest, 1e-12) << c.text;
        EXPECT_EQ(r.text, QString::fromUtf8(c.text));
        EXPECT_EQ(r.negative(), c.rest < 0);
        // The weight stored is the computed number itself, not one read back from the rounded
        // text.
        EXPECT_EQ(a.app.IndicatorWeight(c.rows.back()), r.rest);
    }
    // No indicator takes part: nothing is written.
    Analysis none;
    // Indicator 26 is the last one of all. Its weight would be overwritten if the search for the
    // last selected indicator fell back to the end of the range when none is selected.
    none.app.IndicatorWeight(26) = 0.4;
    EXPECT_FALSE(BalanceWeights(none.app, [](int) { return QStringLiteral("0.1"); }).done);
    EXPECT_EQ(none.app.IndicatorWeight(26), 0.4);
}

TEST(McaWeights, MethodSwitchAndNumberBoxesIgnoreTheLocale)
{
    Analysis a;
    for (int i = 1; i <= MaxIndicators; ++i) {
        // Every weight and target starts out different from 0, so each one that ApplyMethod should
        // clear or leave can be told apart.
        a.app.IndicatorWeight(i) = i;
        a.app.IndicatorTarget(i) = -i;
    }
    ApplyMethod(a.app, kTargetLevels);
    EXPECT_EQ(a.app.MAMethod, 2);
    // Switching to target levels clears the weights and leaves the targets; switching back clears
    // the targets. Numbers of the method left behind do not survive a switch.
    for (int i = 1; i <= MaxIndicators; ++i)
        EXPECT_TRUE(a.app.IndicatorWeight(i) == 0 && a.app.IndicatorTarget(i) == -i) << i;
    ApplyMethod(a.app, kWeightFactors);
    for (int i = 1; i <= MaxIndicators; ++i)
        EXPECT_EQ(a.app.IndicatorTarget(i), 0) << i;
    EXPECT_EQ(DialogMethod(1), 1);
    EXPECT_EQ(DialogMethod(0), 2);
    // 0 and 7 both give method 2: a value other than 1 is not rejected here.
    EXPECT_EQ(DialogMethod(7), 2);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (double v : {0.125, 1234.5, -0.3, 1e-7, 1.5e-3}) {
        // Writing and reading must agree on the decimal sign whatever the default locale is. If
        // only one side followed the German locale, 1234.5 would not come back as the same number.
        EXPECT_EQ(NumberBoxValue(NumberBoxText(v)), v) << NumberBoxText(v).toStdString();
    }
    // Puts the process-wide default back for the tests that follow.
    QLocale::setDefault(QLocale::c());
}
