// The main model run as the results window starts it, against small stand-ins for the modelling
// system written by the tests: what is checked and cleared before the run, what the status label
// and the run report get, failures of the process, and stopping a run.
#include "DataFolder.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "FixtureCase.h"
#include "FileSizeLimit.h"
#include "ParentLeavesGroup.h"
#include "RunningProcess.h"
#include "casemodel/CaseFile.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/NewCase.h"
#include "casemodel/CaseTextPath.h"
#include "casemodel/ResultsMark.h"
#include "casemodel/TechnologySet.h"
#include "planning/IncludeFiles.h"
#include "planning/MaModelRun.h"
#include "planning/ModelRunner.h"
#include "planning/ResultsReader.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace zeltan;
using testfiles::ReadFile;
using testfiles::ReadInput;
using testfiles::WriteFile;

namespace {

struct Observer : RunObserver {
    QStringList statuses;
    QList<quint32> colors;
    QList<bool> busy;
    int reports = 0;
    int polls = 0;
    int asked = 0;  // how often the run asked whether to stop
    std::function<void()> onAsk;  // called each time
    // Called at every poll with its number; true asks to stop the run. The run asks whether to
    // stop only after an event: while the model runs, a timer of the test's wakes it every 10 ms.
    std::function<bool(int)> onPoll;
    QTimer clock;

    void SetStatus(const QString& text, quint32 color) override
    {
        statuses << text;
        colors << color;
    }
    void SetBusy(bool b) override
    {
        busy << b;
        if (b && onPoll)
            clock.start(10);
        else
            clock.stop();
    }
    bool StopRequested() override
    {
        ++asked;
        if (onAsk)
            onAsk();
        return onPoll && onPoll(++polls);
    }
    void ShowRunReport() override { ++reports; }
};

class RunModel : public ::testing::Test {
public:
    void SetUp() override { Fresh(); }

    // A fresh folder for the case and the data folder, and a new case in it.
    void Fresh()
    {
        data_.reset();
        dir_ = testenv::FreshDir("run");
        data_ = std::make_unique<DataFolder>(dir_ + "/data");
        NewCase(m, app);
        ReadSources(m);
        app.CasePath = dir_ + "/case.zeltan";
    }

    // A stand-in for the modelling system: a shell script that runs body with $LOG set to its
    // lf= argument, $RESULTS to the results path of cfg.txt, and that leaves a mark that it ran.
    void FakeModel(const QString& body)
    {
        const QString path = dir_ + "/gams";
        WriteFile(path, ("#!/bin/sh\n"
                         "for a in \"$@\"; do case \"$a\" in lf=*) LOG=\"${a#lf=}\";; esac; done\n"
                         "RESULTS=$(head -n 1 \"$ZELTAN_DATA/input/cfg.txt\" | tr -d '\\r')\n"
                         ": > \"" + Ran() + "\"\n" + body + "\n")
                            .toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        app.GamsExePath = path;
    }
    QString Ran() const { return dir_ + "/ran"; }
    QString Log() const { return platform::HostPath(app.ModelLogPath); }
    QString InputFolder() const { return dir_ + "/data/input"; }

    // A run that did not happen: told, not started, no report, the status says so.
    void ExpectRefused(const Observer& o, int code) const
    {
        EXPECT_EQ(code, -1);
        EXPECT_EQ(app.GamsReturnCode, -1);
        EXPECT_FALSE(QFile::exists(Ran()));
        EXPECT_EQ(o.reports, 0);
        ASSERT_FALSE(o.statuses.isEmpty());
        EXPECT_EQ(o.statuses.last(), QLatin1String(kRunNotStarted));
        EXPECT_EQ(o.colors.last(), kStatusRed);
    }

    QString dir_;
    std::unique_ptr<DataFolder> data_;
    CaseModel m;
    AppState app;
};

void Select(CaseModel& m, int technology)
{
    m.SelectedTechnologyCount = 1;
    SizeSelectionArrays(m);
    m.SelectedTechnologyNumbers(1) = technology;
    m.SelectedTechnologyNames(1) = m.TechnologyTable(technology).Name;
    m.TechnologyTable(technology).Selected = true;
}

}  // namespace

TEST_F(RunModel, NeverBuiltCaseRunsAndRenamedFuelsAreWrittenByTheirNewNames)
{
    // Straight after start-up or New the technology set was never built.
    FakeModel("exit 0");
    m.FuelNames(1) = "Wood chips";
    Observer o;
    EXPECT_EQ(RunGamsModel(m, app, o), 0);
    EXPECT_EQ(o.statuses, QStringList({"", "Gams Running ...", "Gams completed successfully."}));
    EXPECT_EQ(o.busy, QList<bool>({true, false}));
    EXPECT_EQ(o.reports, 1);
    EXPECT_TRUE(ReadInput("demandobf.txt").startsWith(" "));
    EXPECT_TRUE(ReadInput("cfg.txt").startsWith(app.CaseTextPath.toUtf8()));

    // A fuel renamed after the set was built.
    BuildTechnologySet(m);
    m.FuelNames(2) = "Heavy oil";
    EXPECT_EQ(RunGamsModel(m, app, o), 0);
    for (const char* file : {"fuel_cost.txt", "i_fuel.txt"}) {
        EXPECT_TRUE(ReadInput(file).contains("Wood_chips")) << file;
        EXPECT_TRUE(ReadInput(file).contains("Heavy_oil")) << file;
    }
}

TEST_F(RunModel, ErrorInsideTheRunIsToldWithItsStep)
{
    FakeModel("exit 0");
    m.IntervalCount = 2;
    m.OperationTimeFraction.ReDim(1);  // an array the case should never have
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "time_p.txt");
    Observer o;
    ExpectRefused(o, RunGamsModel(m, app, o));
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_TRUE(dialogs.prompts()[0].contains("Run-time error 9")) << dialogs.prompts()[0].toStdString();
}

TEST_F(RunModel, WhatCannotBeWrittenOrClearedStopsTheRun)
{
    const struct {
        const char* name;
        std::function<QString(const QString& dir)> block;  // returns the path the message names
    } cases[] = {
        {"a folder with a file in it at the results path",
         [](const QString& dir) {
             QDir().mkpath(dir + "/case.txt");
             WriteFile(dir + "/case.txt/keep", "x");
             return dir + "/case.txt";
         }},
        {"a file where the input folder belongs",
         [](const QString& dir) {
             QDir().mkpath(dir + "/data");
             WriteFile(dir + "/data/input", "x");
             return dir + "/data/input";
         }},
        {"a folder at the path of the model log",
         [](const QString& dir) {
             QDir().mkpath(dir + "/data/model.log/x");
             return dir + "/data/model.log";
         }},
        {"a folder at the path of the results' mark",
         [](const QString& dir) {
             QDir().mkpath(dir + "/case.txt.inputs/x");
             return dir + "/case.txt.inputs";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        FakeModel("exit 0");
        const QString path = c.block(dir_);
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, path);
        Observer o;
        ExpectRefused(o, RunGamsModel(m, app, o));
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

TEST_F(RunModel, OldResultsOfADotNamedCaseAreDeletedAndNotTakenForNewOnes)
{
    app.CasePath = dir_ + "/.x.zeltan";
    WriteFile(dir_ + "/.x.txt", "results of the last run");
    FakeModel("exit 0");  // an infeasible model: no results file
    Observer o;
    EXPECT_EQ(RunGamsModel(m, app, o), 0);
    EXPECT_EQ(app.CaseTextPath, dir_ + "/.x.txt");
    EXPECT_FALSE(QFile::exists(dir_ + "/.x.txt"));
    EXPECT_FALSE(ResultsFileExists(app));

    FakeModel("printf 'x\\r\\n' > \"$RESULTS\"");
    EXPECT_EQ(RunGamsModel(m, app, o), 0);
    EXPECT_TRUE(ResultsFileExists(app));
}

TEST_F(RunModel, TheResultsAreMarkedWithTheInputsTheyWereSolvedFromOnlyWhenTheRunEndsWell)
{
    // A demand the case file stores rounded: the mark holds the inputs as the saved file holds them.
    m.DemandLDC(1, 1, 1, 1, 1) = 1000.0 / 3;
    app.SavePath = app.CasePath;
    ASSERT_TRUE(WriteCaseFile(m, app));
    const QByteArray saved = CaseFileInputsDigest(ReadFile(app.CasePath));
    ASSERT_FALSE(saved.isEmpty());
    const QString results = dir_ + "/case.txt", seen = dir_ + "/seen";
    // Each model copies the mark as it finds it while running.
    const QString copy = "cat \"$RESULTS.inputs\" > '" + seen + "'; ";
    const struct {
        const char* name;
        QString body;
        bool markLeft;
        QByteArray digest;
    } cases[] = {
        {"solved", copy + "printf '1\\r\\n' > \"$RESULTS\"; exit 0", true, saved},
        {"failed, leaving a results file", copy + "printf '1\\r\\n' > \"$RESULTS\"; exit 3", true, {}},
        {"infeasible", copy + "exit 0", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark of an earlier run's results, which the run must not leave in place.
        WriteFile(results, "results of the last run");
        ASSERT_TRUE(WriteResultsMark(results, saved));
        FakeModel(c.body);
        Observer o;
        RunGamsModel(m, app, o);
        EXPECT_EQ(ReadFile(seen), "Inputs digest: none\r\n");
        const ResultsMark mark = ReadResultsMark(results);
        EXPECT_EQ(mark.present, c.markLeft);
        EXPECT_EQ(mark.digest, c.digest);
    }
}

// The question before a run of inputs the saved case file does not hold says what the run does to
// the saved case, and that holds: after No, its results file is replaced by the plan of the
// unsaved inputs, whose mark the saved case file does not match (the case counts as unsolved).
TEST_F(RunModel, TheQuestionBeforeARunOfUnsavedChangesSaysTheSavedCaseIsLeftUnsolved)
{
    const QString results = dir_ + "/case.txt";
    app.SavePath = app.CasePath;
    ASSERT_TRUE(WriteCaseFile(m, app));
    const QByteArray saved = CaseFileInputsDigest(ReadFile(app.CasePath));
    WriteFile(results, "results of the saved inputs");
    ASSERT_TRUE(WriteResultsMark(results, saved));
    m.FuelNames(1) = "Wood chips";

    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbNo, "before the run");
    EXPECT_TRUE(MayRunUnsavedCase(m, app));
    ASSERT_EQ(dialogs.prompts().size(), 1);
    const QString asked = dialogs.prompts()[0];
    EXPECT_TRUE(asked.contains("The results of the run replace the results file of the saved case file " + app.CasePath))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains("the saved case counts as unsolved until it is solved again from its saved inputs"))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains("would pass")) << asked.toStdString();

    FakeModel("printf '1\\r\\n' > \"$RESULTS\"; exit 0");
    Observer o;
    EXPECT_EQ(RunGamsModel(m, app, o), 0);
    EXPECT_EQ(ReadFile(results), "1\r\n");
    const ResultsMark mark = ReadResultsMark(results);
    EXPECT_FALSE(mark.digest.isEmpty());
    EXPECT_NE(mark.digest, saved);
    EXPECT_EQ(CaseFileInputsDigest(ReadFile(app.CasePath)), saved);
}

TEST_F(RunModel, ACaseUnderTheLongestNameTheFolderTakesIsSolvedAndItsResultsMarked)
{
    // 248 bytes of name: with ".zeltan" the longest name a folder takes, so ".txt.inputs" would
    // not fit. The Greek name is outside the code page: its results come by the input folder. The
    // case is solved by the modelling system of the build.
    const QString stems[] = {QString(248, QLatin1Char('x')), QString(124, QChar(0x3B1))};
    for (const QString& stem : stems) {
        SCOPED_TRACE(stem.left(1).toStdString());
        Fresh();
        ReadIniFile(m, app);
        NewCase(m, app);
        ReadSources(m);
        fixtures::FillFixtureCase(m);
        app.CasePath = dir_ + "/" + stem + ".zeltan";
        app.SavePath = app.CasePath;
        ASSERT_TRUE(WriteCaseFile(m, app));
        Observer o;
        EXPECT_EQ(RunGamsModel(m, app, o), 0);
        EXPECT_EQ(app.GamsReturnCode, 0);
        ASSERT_TRUE(QFile::exists(dir_ + "/" + stem + ".txt")) << o.statuses.join("\n").toStdString();
        const QString mark = ResultsMarkPath(app.CaseTextPath);
        EXPECT_TRUE(QFileInfo(mark).isFile()) << mark.toStdString();
        EXPECT_LE(QFile::encodeName(QFileInfo(mark).fileName()).size(), 255);
        const QByteArray saved = CaseFileInputsDigest(ReadFile(app.CasePath));
        ASSERT_FALSE(saved.isEmpty());
        EXPECT_EQ(ReadResultsMark(app.CaseTextPath).digest, saved);
        // Another results file whose name differs only past the cut has a mark of its own.
        QString other = stem;
        other[other.size() - 1] = QLatin1Char('y');
        EXPECT_NE(ResultsMarkPath(dir_ + "/" + other + ".txt"), mark);
        EXPECT_EQ(ResultsMarkPath(dir_ + "/short.txt"), dir_ + "/short.txt.inputs");
        // So has its lock, which the run made.
        const QString lock = ResultsLockPath(app.CaseTextPath);
        EXPECT_TRUE(QFileInfo(lock).isFile()) << lock.toStdString();
        EXPECT_NE(ResultsLockPath(dir_ + "/" + other + ".txt"), lock);
        EXPECT_EQ(ResultsLockPath(dir_ + "/short.txt"), dir_ + "/.short.txt.lock");
    }
}

TEST_F(RunModel, ProcessFailuresSayWhyAndNeverShowTheOldLog)
{
    const struct {
        const char* name;
        std::function<void(RunModel&)> prepare;
        const char* status;  // after "Error -1: "
    } cases[] = {
        {"missing", [](RunModel& t) { t.app.GamsExePath = t.dir_ + "/nowhere/gams.exe"; }, "was not found"},
        {"not executable",
         [](RunModel& t) {
             t.FakeModel("exit 0");
             QFile::setPermissions(t.app.GamsExePath, QFile::ReadOwner | QFile::WriteOwner);
         },
         "is not an executable program"},
        {"killed", [](RunModel& t) { t.FakeModel("kill -9 $$"); }, "the modelling system was ended by signal 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(QFileInfo(Log()).path());
        WriteFile(Log(), "*** Status: Normal completion\r\n");
        c.prepare(*this);
        Observer o;
        EXPECT_EQ(RunGamsModel(m, app, o), -1);
        EXPECT_EQ(app.GamsReturnCode, -1);
        EXPECT_FALSE(QFile::exists(Log()));
        ASSERT_FALSE(o.statuses.isEmpty());
        EXPECT_TRUE(o.statuses.last().startsWith("Error -1: ")) << o.statuses.last().toStdString();
        EXPECT_TRUE(o.statuses.last().contains(c.status)) << o.statuses.last().toStdString();
        EXPECT_EQ(o.colors.last(), kStatusRed);
        EXPECT_EQ(o.reports, 1);
        EXPECT_EQ(o.busy, QList<bool>({true, false}));
    }
}

TEST_F(RunModel, WindowEventsRunWhileTheModelRuns)
{
    // The stand-in ends only when the go file exists, which the observer creates only after
    // an event posted during the wait has run.
    const QString go = dir_ + "/go";
    FakeModel("while [ ! -e '" + go + "' ]; do sleep 0.01; done; exit 0");
    bool eventRan = false;
    bool runningDuringEvent = false;
    Observer o;
    o.onPoll = [&](int poll) {
        if (poll == 1)
            QTimer::singleShot(0, [&] {
                eventRan = true;
                runningDuringEvent = ModelRunActive();
            });
        else if (eventRan)
            WriteFile(go, "");
        return false;
    };
    EXPECT_EQ(RunGamsModel(m, app, o), 0);
    EXPECT_TRUE(eventRan);
    EXPECT_TRUE(runningDuringEvent);
    EXPECT_FALSE(ModelRunActive());
}

// While the model runs nothing wakes the program but the model's end and the events that come
// (the model's end is told by its process descriptor, or by the signal of its end): the run asks
// whether to stop when it begins and after each event, not on a clock of its own.
TEST_F(RunModel, TheWaitForTheModelIsWokenOnlyByItsEndAndByEvents)
{
    // Asked when the run begins, and perhaps once more as the model's output ends with it.
    FakeModel("sleep 1; exit 0");
    Observer o;
    EXPECT_EQ(RunGamsModel(m, app, o), 0);
    EXPECT_LE(o.asked, 2) << "the wait woke by itself";
    // A timer's event during the run is handled then, and the run asks after it.
    const QString go = dir_ + "/go";
    FakeModel("while [ ! -e '" + go + "' ]; do sleep 0.01; done; exit 0");
    Observer timed;
    bool fired = false, running = false, askedAfter = false;
    QTimer::singleShot(200, [&] {
        fired = true;
        running = ModelRunActive();
    });
    // Once asked after the event, the model may end.
    timed.onAsk = [&] {
        if (fired && !QFile::exists(go)) {
            askedAfter = true;
            WriteFile(go, "");
        }
    };
    EXPECT_EQ(RunGamsModel(m, app, timed), 0);
    EXPECT_TRUE(running);
    EXPECT_TRUE(askedAfter) << "the run did not ask after the event";
    EXPECT_LE(timed.asked, 3);
}

// A model that writes much to its error output is never held by the program: it writes 8 MiB
// there and finishes even while the program is busy in the wait's first call, if there is one
// (which waits, bounded, for the model's mark that it wrote all), and the run keeps exactly the
// last 64 KiB it wrote.
TEST_F(RunModel, AModelsErrorOutputIsTakenAsItComesAndItsLast64KiBKept)
{
    constexpr int kWritten = 8 << 20;
    QByteArray written;
    for (int k = 1; written.size() < kWritten; ++k)
        written += QByteArray::number(k) + '\n';
    written.truncate(kWritten);
    const QString wrote = dir_ + "/wrote";
    FakeModel(QStringLiteral("seq 1 2000000 | head -c %1 >&2\n: > '%2'").arg(kWritten).arg(wrote));
    bool held = false;
    Observer o;
    o.onPoll = [&](int poll) {
        if (poll == 1) {
            for (int k = 0; k < 3000 && !QFile::exists(wrote); ++k)
                ::usleep(10000);
            held = !QFile::exists(wrote);
        }
        return false;
    };
    EXPECT_EQ(RunGamsModel(m, app, o), 0);
    EXPECT_FALSE(held) << "the model waited for the program to take its error output";
    ASSERT_EQ(app.GamsErrorOutput.size(), 64 * 1024);
    EXPECT_TRUE(app.GamsErrorOutput.toLatin1() == written.right(64 * 1024));
}

TEST_F(RunModel, StopEndsTheModellingSystemAndKeepsTheCase)
{
    // The pid is written beside its file and renamed into place, so that the poll below never
    // sees the file before the number is in it.
    const QString pidFile = dir_ + "/pid";
    FakeModel("echo $$ > '" + pidFile + ".new'; mv '" + pidFile + ".new' '" + pidFile + "'; exec sleep 600");
    m.YearCount = 7;
    m.FuelNames(3) = "Peat";
    app.CaseDirty = true;

    // A second run asked for while the first waits is refused.
    int nested = 0;
    Observer o;
    o.onPoll = [&](int) {
        if (!QFile::exists(pidFile))
            return false;
        if (nested == 0) {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, "running");
            Observer inner;
            nested = RunGamsModel(m, app, inner) == -1 && inner.statuses.isEmpty() ? 1 : 2;
        }
        return true;
    };
    EXPECT_EQ(RunGamsModel(m, app, o), -1);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(o.statuses.last(), QLatin1String(kRunStopped));
    EXPECT_EQ(o.colors.last(), kStatusRed);
    EXPECT_EQ(o.busy, QList<bool>({true, false}));
    EXPECT_EQ(o.reports, 1);
    EXPECT_EQ(app.GamsReturnCode, -1);

    const pid_t pid = ReadFile(pidFile).trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), -1) << "the modelling system still runs";
    EXPECT_EQ(m.YearCount, 7);
    EXPECT_EQ(m.FuelNames(3), "Peat");
    EXPECT_TRUE(app.CaseDirty);
    EXPECT_FALSE(ModelRunActive());
}

// Where /proc shows none of the program's processes (here an empty /proc in a namespace of the
// test's own), no guardian could end a run with the program: the main run and the ranking go
// without one, the run's own end still ends what the model left (a process that ignores the
// request to end), and the first run tells once in the program's life what is not guarded here,
// for its report to say. Elsewhere a run tells nothing. The test runs itself again in such a
// namespace; making it takes root.
TEST_F(RunModel, WhereProcShowsNoneOfTheProgramsProcessesRunsGoAndTheFirstTellsWhatIsNotGuarded)
{
    if (!qEnvironmentVariableIsSet("ZELTAN_TEST_PROC_HIDDEN")) {
        FakeModel("exit 0");
        Observer o;
        EXPECT_EQ(RunGamsModel(m, app, o), 0);
        EXPECT_TRUE(TakeUnguardedRunNotice().isEmpty()) << "a guarded run told it was not";
        const QString unshare = QStandardPaths::findExecutable("unshare");
        const QStringList made{"--mount", "--pid", "--fork"};
        if (::geteuid() != 0 || unshare.isEmpty() ||
            platform::Process::ExecuteAndWait(unshare, made + QStringList{"/bin/true"}) != 0)
            GTEST_SKIP() << "only root can make a process namespace with an empty /proc here";
        const QString self = QFileInfo("/proc/self/exe").symLinkTarget();
        qputenv("ZELTAN_TEST_PROC_HIDDEN", "1");
        const int code = platform::Process::ExecuteAndWait(
            unshare, made + QStringList{"/bin/sh", "-c", "mount -t tmpfs none /proc && exec \"$@\"", "sh", self,
                                        "--gtest_filter=RunModel.WhereProcShowsNoneOfTheProgramsProcessesRunsGoAndTheFirstTellsWhatIsNotGuarded"});
        qunsetenv("ZELTAN_TEST_PROC_HIDDEN");
        EXPECT_EQ(code, 0) << "the runs where /proc shows none of the program's processes did not go as they should";
        return;
    }
    const QString left = dir_ + "/left";
    FakeModel("( trap '' TERM; while :; do sleep 0.05; done ) &\necho $! > '" + left + ".new'; mv '" + left + ".new' '" +
              left + "'\nexit 0");
    Observer o;
    EXPECT_EQ(RunGamsModel(m, app, o), 0);
    EXPECT_EQ(o.statuses.last(), "Gams completed successfully.");
    EXPECT_EQ(o.reports, 1);
    EXPECT_EQ(TakeUnguardedRunNotice(), QLatin1String(kUnguardedRunNotice));
    const pid_t member = pid_t(ReadFile(left).trimmed().toLong());
    ASSERT_GT(member, 1);
    EXPECT_NE(::kill(member, 0), 0) << "what the model left outlived the run";
    ::kill(member, SIGKILL);
    FakeModel("exit 0");
    bool unguarded = false;
    EXPECT_EQ(RunGamsMaModel(app, o, [&](const GamsOutcome& run) { unguarded = run.unguarded; }), 0);
    EXPECT_TRUE(unguarded);
    EXPECT_TRUE(TakeUnguardedRunNotice().isEmpty()) << "told twice";
}

// A modelling system that runs a process of its own (a solver), which keeps the run's locks open
// like the model. However the run ends (the user's stop, the model's failure or its end, the main
// model or the ranking), what the model started has ended with the run, one that ignores the
// request to end included, and the next run of this copy goes through.
TEST_F(RunModel, EveryEndOfARunEndsWhatTheModelStartedAndFreesTheInputFolder)
{
    const QString pidFile = dir_ + "/pids";
    const struct {
        const char* name;
        const char* child;  // what the model's own process runs
        const char* model;  // what the model does once it has started it
        bool stop;
        bool ranking;
    } cases[] = {
        {"stopped", "exec sleep 600", "wait", true, false},
        {"stopped, a child that ignores the request to end", "trap '' TERM; while :; do sleep 0.05; done", "wait", true,
         false},
        {"the model fails", "exec sleep 600", "exit 3", false, false},
        {"the ranking, stopped", "exec sleep 600", "wait", true, true},
        {"the ranking ends well", "exec sleep 600", "exit 0", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pidFile);
        // The ids are written beside their file and renamed into place, so that the poll never
        // sees the file before they are in it.
        FakeModel(QStringLiteral("( %1 ) &\necho $$ $! > '%2.new'; mv '%2.new' '%2'\n%3")
                      .arg(QLatin1String(c.child), pidFile, QLatin1String(c.model)));
        Observer o;
        o.onPoll = [&](int) { return c.stop && QFile::exists(pidFile); };
        if (c.ranking)
            RunGamsMaModel(app, o, [](const GamsOutcome&) {});
        else
            RunGamsModel(m, app, o);
        const QList<QByteArray> pids = ReadFile(pidFile).trimmed().split(' ');
        ASSERT_EQ(pids.size(), 2);
        const qint64 model = pids[0].toLongLong(), own = pids[1].toLongLong();
        EXPECT_FALSE(Running(model));
        EXPECT_FALSE(Running(own)) << "the model's own process outlives the run";
        if (Running(own))
            ::kill(pid_t(own), SIGKILL);

        FakeModel("exit 0");
        Observer next;
        EXPECT_EQ(RunGamsModel(m, app, next), 0);
        EXPECT_EQ(next.statuses.last(), "Gams completed successfully.");
    }
}

// A process the model started whose parent then left the model's group, for a session of its own,
// is no child of the program, and holds the run's locks while it runs: the run's end ends it,
// though it ignores the request to end, and the next run goes. The parent, which left, is not ended.
TEST_F(RunModel, TheEndOfARunEndsAProcessWhoseParentLeftTheModelsGroup)
{
    const QString ids = dir_ + "/ids", parent = dir_ + "/parent.sh";
    // The model fails once the parent has left.
    WriteFile(parent, kParentLeavingTheGroup);
    FakeModel(QStringLiteral("sh '%1' '%2' &\nfor i in $(seq 6000); do [ -e '%2' ] && break; sleep 0.01; done\nexit 3")
                  .arg(parent, ids));
    Observer o;
    RunGamsModel(m, app, o);
    ExpectTheRunEndedItsProcessAlone(ids);

    FakeModel("exit 0");
    Observer next;
    EXPECT_EQ(RunGamsModel(m, app, next), 0);
    EXPECT_EQ(next.statuses.last(), "Gams completed successfully.");
}

TEST_F(RunModel, CasesTheModelWouldRejectAreRefusedBeforeAnythingIsWritten)
{
    const QByteArray small = ReadFile(ZELTAN_TEST_DATA "/../../casefile/data/small.zeltan");
    const struct {
        const char* name;
        std::function<void(RunModel&)> spoil;
        QStringList told;
    } cases[] = {
        {"product fuels beyond the fuel count",
         [&](RunModel& t) {
             ASSERT_NE(LoadCaseBytes(small, t.dir_ + "/small.zeltan", t.m, t.app).status, CaseReadStatus::Refused);
         },
         {"row 1 names product fuel 15, but the case has 3 fuel(s)", "row 2 names product fuel 7",
          "\"Primary energy source production\"", "\"Fuels\""}},
        {"a source beyond SOURCES.INI",
         [](RunModel& t) { t.m.PrimaryForms(1).Source = t.m.SourceNames.UBound() + 1; },
         {"Primary energy source row 1 names source number 6, but SOURCES.INI lists 5 source(s)",
          "\"Primary energy source production\""}},
        {"duplicate fuel names",
         [](RunModel& t) {
             t.m.FuelNames(2) = "Natural gas";
             t.m.FuelNames(5) = "Natural_gas";
         },
         {"Fuels 2 and 5 are both written as \"Natural_gas\"", "\"Fuels\""}},
        {"a comma in a fuel name", [](RunModel& t) { t.m.FuelNames(4) = "Oil, heavy"; }, {"Fuel 4, \"Oil, heavy\", holds a \",\""}},
        {"a slash in a fuel name", [](RunModel& t) { t.m.FuelNames(4) = "Oil/gas"; }, {"holds a \"/\""}},
        {"a tab in a fuel name", [](RunModel& t) { t.m.FuelNames(4) = "Oil\tgas"; }, {"holds a tab"}},
        {"an assignment without a load",
         [](RunModel& t) {
             Select(t.m, 3);
             t.m.ThermalAssignment(3, 2, 1) = {1, 0};
         },
         {"serves a district thermal load in sector 2", "load number 0", "\"Thermal\" table"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        FakeModel("exit 0");
        c.spoil(*this);
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK);
        Observer o;
        ExpectRefused(o, RunGamsModel(m, app, o));
        EXPECT_FALSE(QFileInfo::exists(InputFolder()));
        ASSERT_EQ(dialogs.prompts().size(), 1);
        for (const QString& part : c.told)
            EXPECT_TRUE(dialogs.prompts()[0].contains(part)) << part.toStdString() << "\n" << dialogs.prompts()[0].toStdString();
    }
}

TEST_F(RunModel, EntriesNamingUnknownSourcesFuelsLoadsOrSectorsAreToldAtOpenAndRefuseTheRun)
{
    // Each case file is sound but for one entry; an empty list of words marks the sound case.
    const struct {
        const char* name;
        std::function<void(CaseModel&)> spoil;
        QStringList told;
    } cases[] = {
        {"nothing unknown", [](CaseModel&) {}, {}},
        {"a source of an installation with a longer SOURCES.INI", [](CaseModel& m) { m.PrimaryForms(2).Source = 9; },
         {"Primary energy source row 2 names source number 9, but SOURCES.INI lists 5 source(s)"}},
        {"a product beyond the case's fuels", [](CaseModel& m) { m.PrimaryForms(1).Product = 7; },
         {"Primary energy source row 1 names product fuel 7, but the case has 3 fuel(s)"}},
        {"a product fuel list entry beyond the case's fuels",
         [](CaseModel& m) {
             m.ProductFuelCount = 2;
             m.ProductFuels(1) = 1;
             m.ProductFuels(2) = 12;
         },
         {"Entry 2 of the case's list of product fuels names fuel 12, but the case has 3 fuel(s)"}},
        {"an electric load beyond 10", [](CaseModel& m) { m.ElectricAssignment(3, 2, 1) = {1, 11}; },
         {"serves a centralised electric load in sector 2", "load number 11", "\"Electric\" table"}},
        {"a thermal load beyond 10", [](CaseModel& m) { m.ThermalAssignment(3, 5, 2) = {3, 12}; },
         {"thermal load in sector 5", "load number 12", "\"Thermal\" table"}},
        {"an other-power electric part beyond 10", [](CaseModel& m) { m.OtherAssignment(3, 4) = {15, 0}; },
         {"electric part of other power in sector 4", "load number 15", "\"Other\" table"}},
        {"an other-power thermal part below 0", [](CaseModel& m) { m.OtherAssignment(3, 4) = {0, -2}; },
         {"thermal part of other power in sector 4", "load number -2"}},
        {"a desalination sector beyond 10", [](CaseModel& m) { m.DesalinationSector = 14; },
         {"sector 14 as its desalination sector", "\"Energy Sectors\""}},
        {"a transport sector beyond 10", [](CaseModel& m) { m.TransportSector = 11; },
         {"sector 11 as its transport sector"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        FakeModel("exit 0");
        // Three fuels, two source rows, one technology serving one electric load.
        m.FuelCount = 3;
        m.PrimaryFormCount = 2;
        m.PrimaryForms(1) = {1, 1, 2.5, 1};
        m.PrimaryForms(2) = {2, 3, 1, 2};
        Select(m, 3);
        m.ElectricAssignment(3, 1, 1) = {1, 2};
        c.spoil(m);
        BuildTechnologySet(m);
        QByteArray bytes;
        ASSERT_TRUE(BuildCaseBytes(m, &bytes));

        // Opened, the case keeps every entry as stored, and the notice names the unknown one.
        NewCase(m, app);
        const CaseReadResult opened = LoadCaseBytes(bytes, app.CasePath, m, app);
        ASSERT_EQ(opened.status, CaseReadStatus::Ok);
        QByteArray again;
        ASSERT_TRUE(BuildCaseBytes(m, &again));
        EXPECT_TRUE(again == bytes);
        if (c.told.isEmpty()) {
            EXPECT_EQ(opened.message, "");
            Observer o;
            EXPECT_EQ(RunGamsModel(m, app, o), 0);
            continue;
        }
        for (const QString& part : c.told)
            EXPECT_TRUE(opened.message.contains(part)) << part.toStdString() << "\n" << opened.message.toStdString();

        // Its run is refused before anything is written, naming the same entry.
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK);
        Observer o;
        ExpectRefused(o, RunGamsModel(m, app, o));
        EXPECT_FALSE(QFileInfo::exists(InputFolder()));
        EXPECT_EQ(dialogs.prompts().size(), 1);
        const QString told = dialogs.prompts().value(0);
        for (const QString& part : c.told)
            EXPECT_TRUE(told.contains(part)) << part.toStdString() << "\n" << told.toStdString();
        EXPECT_FALSE(told.contains("Subscript out of range")) << told.toStdString();
    }
}

// A case whose folder and name the code page of the include files cannot hold is solved by the
// modelling system of the build: cfg.txt names a results file of the input folder, and the run
// moves it beside the case unchanged (the same bytes as for the case in a plain folder), where
// it is read. A failed run leaves no older results file in either place.
TEST_F(RunModel, CaseInAFolderOutsideTheCodePageIsSolvedAndItsResultsRead)
{
    ReadIniFile(m, app);   // the stand-in of the build, as the program finds it
    NewCase(m, app);
    ReadSources(m);
    fixtures::FillFixtureCase(m);
    Observer o;
    ASSERT_EQ(RunGamsModel(m, app, o), 0) << o.statuses.join("\n").toStdString();
    const QByteArray plain = ReadFile(app.CaseTextPath);
    ASSERT_FALSE(plain.isEmpty());

    const QString folder = dir_ + QString::fromUtf8("/Ενέργεια/План");
    ASSERT_TRUE(QDir().mkpath(folder));
    app.CasePath = folder + QString::fromUtf8("/Σενάριο 1.zeltan");
    const QString results = folder + QString::fromUtf8("/Σενάριο 1.txt");
    const QString staged = InputFolder() + "/results.txt";
    ASSERT_EQ(RunGamsModel(m, app, o), 0) << o.statuses.join("\n").toStdString();
    EXPECT_EQ(o.statuses.last(), "Gams completed successfully.");
    EXPECT_EQ(ReadInput("cfg.txt"), "C:\\Zeltan\\input\\results.txt\r\n");
    EXPECT_EQ(app.CaseTextPath, results);
    EXPECT_TRUE(ResultsFileExists(app));
    EXPECT_FALSE(QFileInfo::exists(staged));
    EXPECT_TRUE(ReadFile(results) == plain);
    const ResultsReadStatus read = ReadResultsFile(m, app);
    EXPECT_TRUE(read.complete);
    double total = 0;
    for (int t = 1; t <= m.GamsTechnologyCount; ++t)
        for (int y = 1; y <= m.YearCount; ++y)
            total += m.ResultsMatrix(t, y);
    EXPECT_GT(total, 0);

    // Old results in both places; the model fails and writes nothing.
    WriteFile(staged, "results of an earlier run");
    FakeModel("exit 3");
    ASSERT_EQ(RunGamsModel(m, app, o), 3);
    EXPECT_TRUE(QFile::exists(Ran()));
    EXPECT_FALSE(QFileInfo::exists(results));
    EXPECT_FALSE(QFileInfo::exists(staged));
    EXPECT_FALSE(ResultsFileExists(app));
}

// The modelling system of the build on a full disk (its files cannot grow): what it could not
// write, it tells on its error output, which the run keeps. The status names the results file and
// why; the run report gets the whole error output, the log's failure included.
TEST_F(RunModel, WhatTheModelCouldNotWriteIsToldWithTheFileAndWhy)
{
    ReadIniFile(m, app);  // the stand-in of the build, as the program finds it
    NewCase(m, app);
    ReadSources(m);
    fixtures::FillFixtureCase(m);
    const QString gams = platform::HostPath(app.GamsExePath);
    FakeModel("trap '' XFSZ\nulimit -f 0 || exit 9\nexec \"" + gams + "\" \"$@\"");
    Observer o;
    EXPECT_EQ(RunGamsModel(m, app, o), 3);
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString results = platform::HostPath(app.CaseTextPath);
    ASSERT_FALSE(o.statuses.isEmpty());
    EXPECT_EQ(o.statuses.last(),
              "Error  3: execution error: the results file " + results + " cannot be written: " + tooLarge);
    EXPECT_EQ(o.colors.last(), kStatusRed);
    EXPECT_EQ(o.reports, 1);
    EXPECT_TRUE(app.GamsErrorOutput.contains("*** Error: the log file " + Log() + " cannot be written: " + tooLarge))
        << app.GamsErrorOutput.toStdString();
    EXPECT_TRUE(app.GamsErrorOutput.endsWith("*** Status: execution error\n")) << app.GamsErrorOutput.toStdString();
    EXPECT_FALSE(ResultsFileExists(app));
}

// The results the model leaves in the input folder for such a case stay there, whole, when the
// case's folder cannot take them (another file system, full): the run ends with the failure
// code, and its status says where the results are and why they could not be moved.
TEST_F(RunModel, ResultsThatCannotBeMovedBesideTheCaseStayInTheInputFolder)
{
    const QString folder = dir_ + QString::fromUtf8("/Ενέργεια");
    ASSERT_TRUE(QDir().mkpath(folder));
    app.CasePath = folder + QString::fromUtf8("/Σενάριο.zeltan");
    const QString staged = InputFolder() + "/results.txt";
    constexpr int kResults = 300000;
    // The model's files are not bound by the full disk of the case's folder.
    FakeModel(QStringLiteral("ulimit -f unlimited || exit 9\n"
                             "head -c %1 /dev/zero | tr '\\0' 1 > \"$ZELTAN_DATA/input/results.txt\"")
                  .arg(kResults));
    Observer o;
    const int outcome = testfiles::RunWithFileSizeLimit(kResults / 3, [&] {
        platform::SetMoveAlwaysCopies(true);  // the case's folder lies on another file system
        if (RunGamsModel(m, app, o) != -1 || app.GamsReturnCode != -1)
            return 1;
        const QString status = o.statuses.value(o.statuses.size() - 1);
        if (!status.contains("could not be moved") || !status.contains(staged) || o.colors.last() != kStatusRed)
            return 2;
        return o.reports == 1 ? 0 : 3;
    });
    EXPECT_EQ(outcome, 0) << "1: not the failure code, 2: the status does not say where the results are, 3: no report";
    EXPECT_TRUE(QFile::exists(Ran()));
    EXPECT_EQ(ReadFile(staged), QByteArray(kResults, '1'));
    // Nothing of the results stays beside the case: only the lock the run held there.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(ResultsLockPath(CaseTextFileName(app.CasePath))).fileName()});
}
