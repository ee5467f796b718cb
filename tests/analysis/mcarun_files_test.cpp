// The files of a multi-criteria analysis for the ranking model, compared byte for byte with
// golden files written by hand from the layouts, and the analysis run around them.
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "analysis/MultiCriteriaRun.h"
#include "analysis/RankingReader.h"
#include "analysis/ScenarioCollection.h"
#include "casemodel/NewCase.h"
#include "planning/MaModelRun.h"
#include "platform/runtime/HostPath.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

using namespace zeltan;

namespace {

// Fills an AppState, has the ranking model's input files written from it and compares them with
// stored ones, then drives runs that are refused or fail. The fixture gives each test a new case
// and an input folder without leftovers. The run tests use no real modelling system: they point
// GamsExePath at a missing program or a short shell script. A callback shows whether the reading
// step was reached: a run refused beforehand never calls it, while one that fails at or after its
// start still does.
const char* const kFiles[] = {"Indicators.txt", "Scenarios.txt", "allindicators.txt", "cindicators.txt",
                              "weights.txt",    "target.txt",    "Table.txt",         "Table1.txt"};

// Ends in a separator, so callers append a file name directly.
QString InputFolder()
{
    return platform::HostPath("C:\\Zeltan\\input\\");
}

class AnalysisFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewCase(m, app);
        // Files of an earlier test could pass for new ones, and the folder that one test puts in
        // the place of Table.txt would block the next writing.
        QDir(InputFolder()).removeRecursively();
    }
    // The default locale belongs to the whole process. TearDown also runs after a failed ASSERT,
    // so the German locale cannot leak into other tests.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Three scenarios; indicators 2 (larger is better), 6 and 14 (smaller is better) take part.
    void FillThree()
    {
        const int selected[] = {2, 6, 14};
        const double weights[] = {0.5, 0.3, 0.2};
        const double targets[] = {2, 1.5, 0.001};
        for (int k = 0; k < 3; ++k) {
            app.IndicatorSelected(selected[k]) = true;
            app.IndicatorWeight(selected[k]) = weights[k];
            app.IndicatorTarget(selected[k]) = targets[k];
        }
        app.IndicatorWeight(3) = 9;  // not taking part: written nowhere
        // One row for each scenario, with columns for indicators 2, 6 and 14. The numbers are hard
        // to format alike: a negative one with many decimals, a zero, and 1e15, which could turn
        // into exponent form.
        const double values[3][3] = {{1.5, 4, 0.25}, {2, -1234567.890123, 3}, {123456.789012345, 0, 1e15}};
        for (int j = 1; j <= 3; ++j) {
            for (int k = 0; k < 3; ++k)
                app.IndicatorValue(j, selected[k]) = values[j - 1][k];
            // Indicator 1 has a value without being selected, which tests how the files treat an
            // indicator that takes no part.
            app.IndicatorValue(j, 1) = 77;
        }
    }

    // The set names a folder of golden files. EXPECT lets the loop go on, so one run shows each
    // file that differs.
    void ExpectGolden(const QString& set)
    {
        for (const char* name : kFiles)
            EXPECT_EQ(testfiles::ReadInput(name), testfiles::ReadFile(QString(ZELTAN_TEST_DATA "/mcarun/") + set + "/" + name))
                << set.toStdString() << "/" << name;
    }

    CaseModel m;
    AppState app;
};

struct NoObserver : RunObserver {};

}  // namespace

TEST_F(AnalysisFiles, ThreeScenariosMatchTheGoldenFilesWhateverTheLocale)
{
    FillThree();
    // A locale with a decimal comma must not reach the files.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WriteMultiCriteriaFiles(m, app, 3);
    ExpectGolden("three");
    EXPECT_EQ(app.ScenarioCount, 3);
    // The ranking file is there and empty, so no ranking of an earlier run can be read.
    EXPECT_EQ(testfiles::ReadInput("zeltanMA.txt"), QByteArray());
}

TEST_F(AnalysisFiles, NoIndicatorTakingPartGivesEmptyListsAndBareScenarioLines)
{
    FillThree();
    // Only the selection is cleared; weights, targets and values stay, so the empty lists must
    // come from the selection alone.
    for (int i = 1; i <= MaxIndicators; ++i)
        app.IndicatorSelected(i) = false;
    QDir().mkpath(InputFolder());
    // A ranking left by an earlier run, which the writing has to empty. The folder is made first
    // because SetUp removed it.
    testfiles::WriteFile(InputFolder() + "zeltanMA.txt", "Scenario1 0.5\r\n");
    WriteMultiCriteriaFiles(m, app, 3);
    ExpectGolden("none");
    EXPECT_EQ(testfiles::ReadInput("zeltanMA.txt"), QByteArray());
}

TEST_F(AnalysisFiles, RunIsRefusedWhenAFileCannotBeWrittenOrTheListIsTooLong)
{
    FillThree();
    int readings = 0;
    NoObserver observer;
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "at most 100 scenarios");
        EXPECT_EQ(RunMultiCriteria(m, app, 101, observer, [&](const GamsOutcome&) { ++readings; }), -1);
    }
    {
        // A folder where Table.txt belongs.
        QDir().mkpath(InputFolder() + "Table.txt");
        // A folder cannot be opened as a file, so the write fails whatever rights the user running
        // the tests has.
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "Table.txt");
        EXPECT_EQ(RunMultiCriteria(m, app, 3, observer, [&](const GamsOutcome&) { ++readings; }), -1);
        EXPECT_EQ(dialogs.asked().at(0).title, QString("Zeltan Multicriteria Analysis"));
    }
    EXPECT_EQ(readings, 0);
    // An empty list also gives -1 without reaching the reader, here with no message box scripted.
    EXPECT_EQ(RunMultiCriteria(m, app, 0, observer, [&](const GamsOutcome&) { ++readings; }), -1);
    EXPECT_EQ(readings, 0);
}

TEST_F(AnalysisFiles, RankingModelFollowsTheMethodAndTheReaderRunsWhateverTheCode)
{
    EXPECT_TRUE(RankingModelPath(1).endsWith("\\modelMAW.gms"));
    EXPECT_TRUE(RankingModelPath(2).endsWith("\\modelMAT.gms"));
    // Method 0 is neither of the two that an analysis sets; it falls to the target model.
    EXPECT_TRUE(RankingModelPath(0).endsWith("\\modelMAT.gms"));
    // The build writes both model files into the program folder.
    EXPECT_TRUE(QFile::exists(platform::HostPath(RankingModelPath(1))));
    EXPECT_TRUE(QFile::exists(platform::HostPath(RankingModelPath(2))));

    // A modelling system that cannot start: the code is -1 and the ranking is still read.
    app.GamsExePath = testenv::FreshDir("nogams") + "/gams";
    app.MAMethod = 2;
    int readings = 0;
    NoObserver observer;
    QString failure;
    EXPECT_EQ(RunGamsMaModel(app, observer, [&](const GamsOutcome&) { ++readings; }, &failure), -1);
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(app.GamsReturnCode, -1);
    EXPECT_EQ(app.ModelMAPath, RankingModelPath(2));
    EXPECT_FALSE(failure.isEmpty());
}

namespace {

// Asks for the stop at the first question, so the script that sleeps for 60 seconds does not hold
// up the test.
struct StopAtOnce : RunObserver {
    bool StopRequested() override { return true; }
};

QString Script(const QString& folder, const QString& name, const QByteArray& text, bool executable = true)
{
    const QString path = folder + "/" + name;
    testfiles::WriteFile(path, text);
    // Rights are set in both cases, so the row that needs a file without execute permission does
    // not depend on the defaults for new files.
    QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                           : QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

}  // namespace

TEST_F(AnalysisFiles, RunWithoutRankingTellsTheRunsReasonAndKeepsTheListAndFlags)
{
    FillThree();
    const QString bin = testenv::FreshDir("ranking-runs");
    struct Case {
        QString gams;
        bool stop;
        QString told;
    };
    // The rows fail at different stages: no program, no permission to execute, ended by a signal,
    // stopped by the observer, and a return code of 2. In the slow script exec puts sleep in the
    // shell's place, so ending that one process leaves no child behind.
    const Case cases[] = {
        {bin + "/none", false, "Error -1: the modelling system " + bin + "/none was not found"},
        {Script(bin, "plain", "#!/bin/sh\nexit 0\n", false), false, "Error -1: the modelling system " + bin + "/plain is not an executable program"},
        {Script(bin, "killed", "#!/bin/sh\nkill -KILL $$\n"), false, "Error -1: the modelling system was ended by signal 9"},
        {Script(bin, "slow", "#!/bin/sh\nexec sleep 60\n"), true, QString::fromLatin1(kRunStopped)},
        {Script(bin, "refuses", "#!/bin/sh\nexit 2\n"), false, GamsStatusText(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gams.toStdString());
        ScenarioList list;
        // The scores are not in rank order, and one is empty, so any sorting or rescoring would
        // show.
        list.SetRows({{"/c/a.zeltan", "0.1"}, {"/c/b.zeltan", "0.7"}, {"/c/c.zeltan", ""}});
        const QList<ScenarioRow> before = list.Rows();
        app.GamsExePath = c.gams;
        // The two flags take opposite values and then swap, so code that set either one to a fixed
        // value would fail in one of the passes.
        for (const auto& [weights, values] : {std::pair{true, false}, std::pair{false, true}}) {
            app.WeightsAssignable = weights;
            app.IndicatorValuesRead = values;
            RankingOutcome outcome;
            NoObserver quiet;
            StopAtOnce stopping;
            // The two observers are of different types, so one is cast to the base to give the
            // conditional a common type.
            RunMultiCriteria(m, app, 3, c.stop ? static_cast<RunObserver&>(stopping) : quiet, [&](const GamsOutcome& run) {
                outcome = RankingAfterRun(run, InputFolder() + "zeltanMA.txt", list, app);
            });
            EXPECT_EQ(outcome.result, RankingResult::RunFailed);
            EXPECT_TRUE(outcome.solution.startsWith(c.told)) << outcome.solution.toStdString();
            EXPECT_EQ(list.Rows(), before);
            EXPECT_EQ(app.WeightsAssignable, weights);
            EXPECT_EQ(app.IndicatorValuesRead, values);
        }
    }
}
