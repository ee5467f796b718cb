// Two copies of the program share one input folder and one model log: their runs (the main model
// from the results window, the ranking of the analysis window) never mix. Each copy is a process
// of its own (tests/planning/copy), solving with the modelling system of the build.
#include "DataFolder.h"
#include "FixtureCase.h"
#include "OtherUser.h"
#include "RunningProcess.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "analysis/MultiCriteriaRun.h"
#include "casemodel/CaseFile.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/NewCase.h"
#include "casemodel/ResultsMark.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunNote.h"
#include "platform/runtime/Spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace zeltan;
using testfiles::ReadFile;
using testfiles::WriteFile;

namespace {

// How one copy's run went: its exit code, the messages it showed, the log it read after the run,
// the results file its run report read.
struct CopyOutcome {
    int code = -2;
    QString messages;
    QByteArray log;
    QByteArray results;
};

// How a copy is started besides its case: its modelling system (empty: the configured one), the
// inputs it has open (a case file read under the case's name: another user's unsaved edit of the
// case), a data folder of its own, and the folder of the build that another user runs it from
// (empty: this user runs the build's own copy).
struct CopyStart {
    QString gams;
    QString inputs;
    QString data;
    QString otherUsersBuild = {};
};

// The copy, its library, the files of the program folder that it reads and the modelling system
// of the build (modelsys/gams), copied into a folder of the shared folder that every user may
// enter: the build may lie in a folder that only its owner may enter (a home folder of mode
// 0700). The folder.
QString CopyBuildForOtherUser(const testfiles::SharedFolder& shared)
{
    const QString program = qEnvironmentVariable("ZELTAN_PROGRAM_DIR");
    QList<std::pair<QString, QString>> files{{ZELTAN_PLANNING_COPY, {}},
                                             {ZELTAN_PLATFORM_LIBRARY, {}},
                                             {ZELTAN_GUARDIAN, {}},
                                             {program + "/modelsys/gams", "modelsys/gams"}};
    for (const QString& name : QDir(program).entryList({"*.INI", "*.gms"}, QDir::Files))
        files.push_back({program + "/" + name, {}});
    return testfiles::CopyForOtherUser(shared, "build", files);
}

// A folder that every user may write, for two users: the data folder both use (its input folder
// made, as a shared data folder is set up) and the build the other user runs the copy from.
struct UsersFolder {
    UsersFolder() : input(shared.Sub("data/input")), data(shared.path() + "/data"), build(CopyBuildForOtherUser(shared)) {}
    QString path() const { return shared.path(); }
    // A modelling system in the folder, every user's to run, that runs body.
    QString Model(const QByteArray& body) const
    {
        const QString gams = path() + "/gams";
        WriteFile(gams, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(gams, QFileDevice::Permissions(0x7555));
        return gams;
    }

    const testfiles::SharedFolder shared;
    const QString input;
    const DataFolder data;
    const QString build;
};

// Another copy of the program with a case file open: it runs kind ("main" or "rank") once the
// start file exists.
class OtherCopy {
public:
    OtherCopy(const QString& casePath, const QString& start, const QString& kind, const CopyStart& how = {})
        : outcome_(start + ".outcome")
    {
        QFile::remove(outcome_);
        QFile::remove(outcome_ + ".results");
        QStringList args{casePath, start, outcome_, kind, how.gams};
        if (!how.inputs.isEmpty())
            args << how.inputs;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!how.data.isEmpty())
            env.insert("ZELTAN_DATA", how.data);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        if (how.otherUsersBuild.isEmpty()) {
            process_.setProcessEnvironment(env);
            process_.start(QStringLiteral(ZELTAN_PLANNING_COPY), args);
            return;
        }
        env.insert("ZELTAN_PROGRAM_DIR", how.otherUsersBuild);
        env.insert("LD_LIBRARY_PATH", how.otherUsersBuild);
        process_.setProcessEnvironment(env);
        const QString program = how.otherUsersBuild + "/" + QFileInfo(QStringLiteral(ZELTAN_PLANNING_COPY)).fileName();
        if (!testfiles::StartAsOtherUser(process_, program, args, &refused_))
            ADD_FAILURE() << refused_.toStdString();
    }
    ~OtherCopy()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(60000);
        }
    }
    qint64 Pid() const { return process_.processId(); }
    // The copy is ended by signal (SIGKILL: as by a crash or the system; SIGTERM: as by a
    // desktop's log-out), and its end waited for.
    bool Kill(int signal = SIGKILL)
    {
        return ::kill(pid_t(process_.processId()), signal) == 0 && process_.waitForFinished(60000);
    }
    CopyOutcome Finish()
    {
        CopyOutcome o;
        if (!process_.waitForFinished(120000) || process_.exitStatus() != QProcess::NormalExit ||
            process_.exitCode() != 0)
            return o;
        const QByteArray text = ReadFile(outcome_);
        const qsizetype first = text.indexOf('\n'), second = text.indexOf('\n', first + 1);
        if (first < 0 || second < 0)
            return o;
        o.code = text.left(first).toInt();
        o.messages = QString::fromUtf8(text.mid(first + 1, second - first - 1));
        o.log = text.mid(second + 1);
        o.results = ReadFile(outcome_ + ".results");
        return o;
    }

private:
    QString outcome_;
    QProcess process_;
    QString refused_;  // why the copy was not started as the other user
};

const QString kAnotherCopy = "A run of the model, or a process it started, still uses the input folder";
const QString kSameCase = "A run of the model, or a process it started, still solves the case";

// Whether path stands on a line of its own in message (as shown, or as a copy keeps it, with
// each line break a "|"), where the message box never breaks it.
bool OnALineOfItsOwn(QString message, const QString& path)
{
    return message.replace("\r\n", "\n").replace("||", "\n").split('\n').contains(path);
}

// Waits until done(), at most ms milliseconds; whether done() holds then.
bool WaitUntil(const std::function<bool()>& done, int ms)
{
    for (int waited = 0; !done() && waited < ms; waited += 10)
        QThread::msleep(10);
    return done();
}

// A modelling system at path that writes the file started and runs until the file release exists
// (at most 60 s).
void WriteSlowModel(const QString& path, const QString& started, const QString& release)
{
    const QByteArray wait = "n=0; while [ ! -e '" + release.toUtf8() + "' ] && [ $n -lt 6000 ]; do sleep 0.01; n=$((n+1)); done";
    const QByteArray body = ": > '" + started.toUtf8() + "'\n" + wait + "\n";
    WriteFile(path, "#!/bin/sh\n" + body + "exit 0\n");
    QFile::setPermissions(path, QFileDevice::Permissions(0x7755));
}

bool WaitForFile(const QString& path)
{
    return WaitUntil([&] { return QFile::exists(path); }, 60000);
}

// The fixture case, as the program reads its configuration.
void FixtureCase(CaseModel& m, AppState& app)
{
    ReadIniFile(m, app);
    NewCase(m, app);
    ReadSources(m);
    fixtures::FillFixtureCase(m);
}

// Solves the case at casePath with the modelling system gams as this user under umask 077, and
// then does what more is given while that umask holds; app is the run's state.
int RunUnderPrivateUmask(AppState& app, const QString& casePath, const QString& gams,
                         const std::function<void()>& more = {})
{
    CaseModel m;
    FixtureCase(m, app);
    app.CasePath = app.SavePath = casePath;
    app.GamsExePath = gams;
    RunObserver quiet;
    const mode_t before = ::umask(077);
    const int code = RunGamsModel(m, app, quiet);
    if (more)
        more();
    ::umask(before);
    return code;
}

// The fixture case, or the same with three times the demand of load 2 of sector 2 (another plan),
// saved at path, where both users may read it whatever the test's umask.
void SaveCase(const QString& path, bool raised)
{
    const struct OpenUmask {
        mode_t before = ::umask(022);
        ~OpenUmask() { ::umask(before); }
    } open;
    CaseModel m;
    AppState app;
    FixtureCase(m, app);
    if (raised)
        for (int y = 1; y <= m.YearCount; ++y)
            for (int i = 1; i <= m.IntervalCount; ++i)
                m.DemandLDC(1, 2, 2, y, i) *= 3;
    app.SavePath = path;
    ASSERT_TRUE(WriteCaseFile(m, app));
}

// Every file of the folder with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name] = ReadFile(folder + "/" + name);
    return files;
}

class TwoCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testenv::FreshDir("copies");
        data_ = std::make_unique<DataFolder>(dir_ + "/data");  // the copies inherit it
    }
    QString InputFolder() const { return dir_ + "/data/input"; }

    QString dir_;
    std::unique_ptr<DataFolder> data_;
};

// Starts two copies that are up and wait for their start files: one (a or b by turns), then the
// other 0 to 4 steps later; their outcomes.
std::array<CopyOutcome, 2> StartApart(OtherCopy& a, OtherCopy& b, const QString (&start)[2], int t, int stepMs)
{
    QThread::msleep(300);
    const int first = t % 2;
    WriteFile(start[first], "");
    QThread::msleep(stepMs * ((t / 2) % 5));
    WriteFile(start[1 - first], "");
    return {a.Finish(), b.Finish()};
}

}  // namespace

// Both copies press Update Results within 0.4 s of each other, many times, either one first. Each
// case ends with its own plan, marked with its own inputs, and its copy reads its own run's log;
// or the copy that came second is refused with the reason, and the plan its case had stays as it
// was.
TEST_F(TwoCopies, SolvingTwoCasesAtOnceNeverMixesTheirRuns)
{
    const QString cases[2] = {dir_ + "/A.zeltan", dir_ + "/B.zeltan"};
    const QString results[2] = {dir_ + "/A.txt", dir_ + "/B.txt"};
    QByteArray plan[2], digest[2];
    for (int c = 0; c < 2; ++c) {
        SaveCase(cases[c], c == 1);
        digest[c] = CaseFileInputsDigest(ReadFile(cases[c]));
        ASSERT_FALSE(digest[c].isEmpty());
        // Solved alone first: the plan each case has.
        const QString start = dir_ + "/go";
        WriteFile(start, "");
        OtherCopy alone(cases[c], start, "main");
        const CopyOutcome o = alone.Finish();
        ASSERT_EQ(o.code, 0) << o.messages.toStdString() << o.log.toStdString();
        plan[c] = ReadFile(results[c]);
        ASSERT_EQ(ReadResultsMark(results[c]).digest, digest[c]);
        QFile::remove(start);
    }
    ASSERT_NE(plan[0], plan[1]);

    constexpr int kTries = 20;
    int solvedBoth = 0, refusedOne = 0;
    for (int t = 0; t < kTries; ++t) {
        SCOPED_TRACE(t);
        const QString start[2] = {dir_ + "/go" + QString::number(t) + "a", dir_ + "/go" + QString::number(t) + "b"};
        OtherCopy a(cases[0], start[0], "main"), b(cases[1], start[1], "main");
        // The copies are up and wait; one is started, the other 0 to 0.4 s later.
        const std::array<CopyOutcome, 2> outcome = StartApart(a, b, start, t, 100);
        int refused = 0;
        for (int c = 0; c < 2; ++c) {
            const CopyOutcome& o = outcome[c];
            SCOPED_TRACE(c == 0 ? "A" : "B");
            if (o.code == 0) {
                EXPECT_EQ(o.messages, "");
                EXPECT_TRUE(o.log.contains("--- Results written to " + results[c].toUtf8())) << o.log.toStdString();
            } else {
                ++refused;
                EXPECT_EQ(o.code, -1);
                EXPECT_TRUE(o.messages.contains(kAnotherCopy)) << o.messages.toStdString();
            }
            // Solved or refused, the case's results are its own plan, marked with its inputs.
            EXPECT_TRUE(ReadFile(results[c]) == plan[c]);
            EXPECT_EQ(ReadResultsMark(results[c]).digest, digest[c]);
        }
        EXPECT_LE(refused, 1);
        (refused == 0 ? solvedBoth : refusedOne) += 1;
    }
    EXPECT_EQ(solvedBoth + refusedOne, kTries);
    RecordProperty("solved both", solvedBoth);
    RecordProperty("refused one", refusedOne);
}

// While another copy's run (the main model or the ranking) holds the input folder, a run of this
// copy (Update Results or the ranking of the analysis window) is refused with the reason before it
// writes or deletes anything: the input folder, the log, the case's results and their mark stay as
// they were. Once the other run has ended, this copy's run goes through.
TEST_F(TwoCopies, ARunOfAnotherCopyHoldsTheInputFolderAgainstEveryRunOfThisOne)
{
    const QString holding = dir_ + "/holding.zeltan";
    SaveCase(holding, false);
    // A modelling system that runs until the release file exists (at most 60 s).
    const QString started = dir_ + "/started", release = dir_ + "/release", gams = dir_ + "/slowgams";
    WriteSlowModel(gams, started, release);

    // This copy's case, solved before: its plan and mark must survive a refused run.
    CaseModel m;
    AppState app;
    FixtureCase(m, app);
    app.CasePath = app.SavePath = dir_ + "/mine.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    RunObserver quiet;
    ASSERT_EQ(RunGamsModel(m, app, quiet), 0);
    const QString results = dir_ + "/mine.txt";
    const QByteArray plan = ReadFile(results), mark = ReadFile(ResultsMarkPath(results));
    ASSERT_FALSE(plan.isEmpty());
    const QString log = platform::HostPath(app.ModelLogPath);

    const struct {
        const char* other;
        const char* mine;
        std::function<int(int* readings)> run;
    } cases[] = {
        {"main", "Update Results", [&](int*) { return RunGamsModel(m, app, quiet); }},
        {"rank", "Update Results", [&](int*) { return RunGamsModel(m, app, quiet); }},
        {"main", "the ranking",
         [&](int* readings) { return RunMultiCriteria(m, app, 1, quiet, [=](const GamsOutcome&) { ++*readings; }); }},
        {"rank", "the ranking",
         [&](int* readings) { return RunMultiCriteria(m, app, 1, quiet, [=](const GamsOutcome&) { ++*readings; }); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.other) + " against " + c.mine);
        QFile::remove(started);
        QFile::remove(release);
        const QString start = dir_ + "/go";
        WriteFile(start, "");
        OtherCopy other(holding, start, c.other, {gams, {}, {}});
        ASSERT_TRUE(WaitForFile(started));
        // The copy notes its run beside the folder's lock once its model has started.
        ASSERT_TRUE(WaitForFile(platform::RunNotePath(InputFolder() + "/" + kInputFolderLockName)));

        const QMap<QString, QByteArray> input = Snapshot(InputFolder());
        const bool logThere = QFile::exists(log);
        int readings = 0;
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, kAnotherCopy);
            EXPECT_EQ(c.run(&readings), -1);
        }
        EXPECT_EQ(readings, 0);
        EXPECT_EQ(Snapshot(InputFolder()), input);
        EXPECT_EQ(QFile::exists(log), logThere);
        EXPECT_TRUE(ReadFile(results) == plan);
        EXPECT_TRUE(ReadFile(ResultsMarkPath(results)) == mark);

        WriteFile(release, "");
        const CopyOutcome o = other.Finish();
        EXPECT_EQ(o.code, 0) << o.messages.toStdString();
        QFile::remove(start);
    }
    // The other copies have ended: the folder is free again.
    EXPECT_EQ(RunGamsModel(m, app, quiet), 0);
    EXPECT_TRUE(ReadFile(results) == plan);
    EXPECT_TRUE(ReadFile(ResultsMarkPath(results)) == mark);
}

namespace {

// A modelling system at gams that starts a process of its own which ignores the request to end
// (SIGTERM), and that process one of its own, then writes the file started and waits. The ids of
// the three are written beside started (started.pids: the model's and its process's; started.grand),
// each renamed into place, before it.
void WriteStubbornModel(const QString& gams, const QString& started)
{
    const QByteArray s = started.toUtf8();
    WriteFile(gams, "#!/bin/sh\n"
                    "( ( exec sleep 600 ) & echo $! > '" + s + ".grand.new'; mv '" + s + ".grand.new' '" + s + ".grand'\n"
                    "  trap '' TERM; while :; do sleep 0.05; done ) &\n"
                    "echo $$ $! > '" + s + ".pids.new'; mv '" + s + ".pids.new' '" + s + ".pids'\n"
                    ": > '" + s + "'\nwait\n");
    QFile::setPermissions(gams, QFileDevice::Permissions(0x7755));
}

}  // namespace

// A copy of the program ended while its model runs (the main model or the ranking), by SIGTERM
// as a desktop's log-out ends it or by SIGKILL, with a model that has started a process of its
// own which ignores the request to end, and that process one of its own: once the copy is gone
// nothing of its run is left, and a run of this copy, and of a copy with another data folder
// that solves the ended copy's case, goes through right after.
TEST_F(TwoCopies, ACopyEndedMidRunTakesEveryProcessOfItsRunWithIt)
{
    const QString holding = dir_ + "/holding.zeltan", holdingResults = dir_ + "/holding.txt";
    SaveCase(holding, false);
    const QString started = dir_ + "/started", gams = dir_ + "/slowgams";
    WriteStubbornModel(gams, started);

    CaseModel m;
    AppState app;
    FixtureCase(m, app);
    app.CasePath = app.SavePath = dir_ + "/mine.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    const QString mine = dir_ + "/mine.txt";
    RunObserver quiet;

    for (const int signal : {SIGTERM, SIGKILL}) {
        for (const QString kind : {"main", "rank"}) {
            SCOPED_TRACE(kind.toStdString() + (signal == SIGTERM ? ", SIGTERM" : ", SIGKILL"));
            for (const QString& f : {started, started + ".pids", started + ".grand", mine, ResultsMarkPath(mine)})
                QFile::remove(f);
            const QString start = dir_ + "/go";
            WriteFile(start, "");
            OtherCopy ended(holding, start, kind, {gams, {}, {}});
            ASSERT_TRUE(WaitForFile(started));
            ASSERT_TRUE(WaitForFile(started + ".grand"));
            const QList<QByteArray> ids = ReadFile(started + ".pids").trimmed().split(' ');
            ASSERT_EQ(ids.size(), 2);
            const qint64 pids[] = {ids[0].toLongLong(), ids[1].toLongLong(),
                                   ReadFile(started + ".grand").trimmed().toLongLong()};
            for (const qint64 pid : pids)
                ASSERT_TRUE(Running(pid)) << pid;
            ASSERT_TRUE(ended.Kill(signal));
            // The model leads the run's process group, which its own processes join.
            const auto anyRuns = [&] {
                return std::any_of(std::begin(pids), std::end(pids), Running) || GroupRunning(pids[0]);
            };
            EXPECT_TRUE(WaitUntil([&] { return !anyRuns(); }, 30000)) << "a process of the run outlives the copy";
            for (const qint64 pid : pids)
                if (Running(pid))
                    ::kill(pid_t(pid), SIGKILL);

            EXPECT_EQ(RunGamsModel(m, app, quiet), 0);
            EXPECT_TRUE(QFile::exists(mine));
            if (kind == "main") {
                const QString otherStart = dir_ + "/other";
                WriteFile(otherStart, "");
                OtherCopy other(holding, otherStart, "main", {{}, {}, dir_ + "/other-data"});
                const CopyOutcome o = other.Finish();
                EXPECT_EQ(o.code, 0) << o.messages.toStdString();
                EXPECT_EQ(ReadResultsMark(holdingResults).digest, CaseFileInputsDigest(ReadFile(holding)));
            }
        }
    }
}

// Two users of one case folder, each with a data folder of their own, press Update Results on the
// same case file within 0.8 s of each other, many times, either one first: one has the case open
// as saved, the other with an unsaved edit that gives another plan. A run that goes through reads
// its own plan, and the results file beside the case ends whole, with the mark of the run that
// wrote it; or the copy that came second is refused with the reason.
TEST_F(TwoCopies, TwoDataFoldersSolvingOneCaseNeverMixTheirRuns)
{
    const QString casePath = dir_ + "/shared.zeltan", edited = dir_ + "/edited.zeltan";
    const QString results = dir_ + "/shared.txt";
    SaveCase(casePath, false);
    SaveCase(edited, true);
    const QString inputs[2] = {casePath, edited};
    const QString data[2] = {dir_ + "/dataA", dir_ + "/dataB"};
    // The configured modelling system, with a pause once it has written the results: while it
    // lasts, another copy could clear them, or take them for its own and mark them.
    CaseModel m;
    AppState app;
    FixtureCase(m, app);
    const QString gams = dir_ + "/pausinggams";
    WriteFile(gams, "#!/bin/sh\n'" + platform::HostPath(app.GamsExePath).toUtf8() + "' \"$@\"\ncode=$?\nsleep 0.3\nexit $code\n");
    QFile::setPermissions(gams, QFileDevice::Permissions(0x7700));

    QByteArray plan[2], digest[2];
    for (int c = 0; c < 2; ++c) {
        digest[c] = CaseFileInputsDigest(ReadFile(inputs[c]));
        ASSERT_FALSE(digest[c].isEmpty());
        const QString start = dir_ + "/go";
        WriteFile(start, "");
        OtherCopy alone(casePath, start, "main", {gams, inputs[c], data[c]});
        const CopyOutcome o = alone.Finish();
        ASSERT_EQ(o.code, 0) << o.messages.toStdString() << o.log.toStdString();
        plan[c] = ReadFile(results);
        EXPECT_TRUE(o.results == plan[c]);
        ASSERT_EQ(ReadResultsMark(results).digest, digest[c]);
        QFile::remove(start);
    }
    ASSERT_NE(plan[0], plan[1]);

    constexpr int kTries = 20;
    int solvedBoth = 0, refusedOne = 0;
    for (int t = 0; t < kTries; ++t) {
        SCOPED_TRACE(t);
        const QString start[2] = {dir_ + "/go" + QString::number(t) + "a", dir_ + "/go" + QString::number(t) + "b"};
        OtherCopy a(casePath, start[0], "main", {gams, inputs[0], data[0]});
        OtherCopy b(casePath, start[1], "main", {gams, inputs[1], data[1]});
        const std::array<CopyOutcome, 2> outcome = StartApart(a, b, start, t, 200);
        int refused = 0;
        for (int c = 0; c < 2; ++c) {
            const CopyOutcome& o = outcome[c];
            SCOPED_TRACE(c == 0 ? "as saved" : "edited");
            if (o.code == 0) {
                EXPECT_EQ(o.messages, "");
                EXPECT_TRUE(o.results == plan[c]) << "read another run's plan";
            } else {
                ++refused;
                EXPECT_EQ(o.code, -1);
                EXPECT_TRUE(o.messages.contains(kSameCase)) << o.messages.toStdString();
            }
        }
        EXPECT_LE(refused, 1);
        const QByteArray left = ReadFile(results), mark = ReadResultsMark(results).digest;
        bool whole = false;
        for (int c = 0; c < 2; ++c)
            whole = whole || (outcome[c].code == 0 && left == plan[c] && mark == digest[c]);
        EXPECT_TRUE(whole) << "the results file does not hold the plan its mark names";
        (refused == 0 ? solvedBoth : refusedOne) += 1;
    }
    RecordProperty("solved both", solvedBoth);
    RecordProperty("refused one", refusedOne);
}

// A second user of a shared data folder, whose input folder's lock file is the first user's (as
// another user or a run under sudo leaves it: 0644 or 0444), which the second user may not write.
// While the first user's run holds it, the second user's run (Update Results or the ranking) is
// refused with the reason and writes and deletes nothing. Once it is free, the second user's run
// takes it, read-only, and holds it against the first user's. A lock file that the second user
// cannot open at all refuses the run with the reason.
TEST_F(TwoCopies, ALockFileOfAnotherUserHoldsTheInputFolderForBothUsers)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const UsersFolder shared;
    ASSERT_FALSE(shared.build.isEmpty());
    const QString input = shared.input, lock = input + "/" + kInputFolderLockName;
    const QString theirs = shared.path() + "/theirs.zeltan", theirResults = shared.path() + "/theirs.txt";
    SaveCase(theirs, false);
    const QString started = shared.path() + "/started", release = shared.path() + "/release";
    const QString gams = shared.path() + "/slowgams";
    WriteSlowModel(gams, started, release);

    CaseModel m;
    AppState app;
    FixtureCase(m, app);
    app.CasePath = app.SavePath = shared.path() + "/mine.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    RunObserver quiet;

    const struct {
        const char* name;
        int mode;
        const char* kind;
        bool held;           // by the first user's run
        const char* refusal; // of the second user's run; nullptr: it runs
    } cases[] = {
        {"0644, held, Update Results", 0644, "main", true, "still uses the input folder"},
        {"0444, held, the ranking", 0444, "rank", true, "still uses the input folder"},
        {"0600", 0600, "main", false, "cannot be locked"},
        {"0600, the ranking", 0600, "rank", false, "cannot be locked"},
        {"0644, free", 0644, "main", false, nullptr},
        {"0444, free, the ranking", 0444, "rank", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : {started, release, theirResults, ResultsMarkPath(theirResults)})
            QFile::remove(f);
        QFile::remove(lock);
        WriteFile(lock, "");
        ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), c.mode), 0);
        std::optional<platform::FileLock> first;
        if (c.held) {
            first.emplace(lock, 0);
            ASSERT_TRUE(first->Locked());
        }
        const QMap<QString, QByteArray> before = Snapshot(input);
        const QString start = shared.path() + "/go";
        WriteFile(start, "");
        OtherCopy second(theirs, start, c.kind, {gams, {}, {}, shared.build});
        if (c.refusal) {
            const CopyOutcome o = second.Finish();
            EXPECT_EQ(o.code, -1);
            EXPECT_TRUE(o.messages.contains(c.refusal)) << o.messages.toStdString();
            if (!c.held) {
                EXPECT_TRUE(OnALineOfItsOwn(o.messages, lock)) << o.messages.toStdString();
            }
            EXPECT_EQ(Snapshot(input), before);
            EXPECT_FALSE(QFile::exists(theirResults));
            EXPECT_FALSE(QFile::exists(ResultsMarkPath(theirResults)));
            continue;
        }
        // The second user's run holds the folder against the first user's.
        ASSERT_TRUE(WaitForFile(started));
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, kAnotherCopy);
            EXPECT_EQ(RunGamsModel(m, app, quiet), -1);
        }
        WriteFile(release, "");
        const CopyOutcome o = second.Finish();
        EXPECT_EQ(o.code, 0) << o.messages.toStdString();
        EXPECT_EQ(QFileInfo(lock).ownerId(), 0u);
    }
}

// A user whose umask is 077 solves a case of a shared folder with a shared data folder; then
// another user solves the same case with the same data folder. The lock files the first run made
// (the input folder's, the one beside the case's results) are readable by every user whatever
// the umask, so the second user's run takes them and goes through.
TEST_F(TwoCopies, LockFilesMadeUnderAPrivateUmaskLetAnotherUserRunTheSameCase)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const UsersFolder shared;
    ASSERT_FALSE(shared.build.isEmpty());
    const QString casePath = shared.path() + "/shared.zeltan", results = shared.path() + "/shared.txt";
    SaveCase(casePath, false);
    // A model that leaves a results file (the path is the first line of cfg.txt).
    const QString gams = shared.Model("head -n 1 \"$ZELTAN_DATA/input/cfg.txt\" | tr -d '\\r' | (read -r r && echo 1 > \"$r\")");

    AppState app;
    ASSERT_EQ(RunUnderPrivateUmask(app, casePath, gams), 0);
    ASSERT_TRUE(QFile::exists(results));
    for (const QString& lock : {shared.input + "/" + kInputFolderLockName, ResultsLockPath(results)}) {
        SCOPED_TRACE(lock.toStdString());
        ASSERT_TRUE(QFile::exists(lock));
        EXPECT_TRUE(QFileInfo(lock).permissions() & QFileDevice::ReadOther);
    }

    const QString start = shared.path() + "/go";
    WriteFile(start, "");
    OtherCopy second(casePath, start, "main", {gams, {}, {}, shared.build});
    const CopyOutcome o = second.Finish();
    EXPECT_EQ(o.code, 0) << o.messages.toStdString();
    EXPECT_EQ(o.messages, "");
    EXPECT_EQ(QFileInfo(results).ownerId(), testfiles::kOtherUid);
    EXPECT_EQ(ReadResultsMark(results).digest, CaseFileInputsDigest(ReadFile(casePath)));
}

// A user whose umask is 077 solves a case with the modelling system of the build and exports a
// page, with a data folder shared with another user; then the other user does the same. The
// folders the program made in the data folder (input, temp) are as open as the data folder, and
// the files the first user's run and export left (the model's log and results, his list of
// exports) do not stop the other user's: each user's page is noted in a list of his own, which
// the other's export leaves as it is.
TEST_F(TwoCopies, FilesOfARunAndAnExportUnderAPrivateUmaskLetAnotherUserRunAndExport)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const UsersFolder shared;
    ASSERT_FALSE(shared.build.isEmpty());
    // The data folder is every user's to write; the program makes its folders.
    shared.shared.Sub("data");
    ASSERT_TRUE(QDir().rmdir(shared.input));
    const QString temp = shared.path() + "/data/temp";
    const QString casePath = shared.path() + "/shared.zeltan", results = shared.path() + "/shared.txt";
    // The build's modelling system, as copied where the other user may run it.
    const QString gams = shared.build + "/modelsys/gams";
    SaveCase(casePath, false);

    AppState app;
    bool exported = false;
    ASSERT_EQ(RunUnderPrivateUmask(app, casePath, gams, [&] {
                  exported = platform::MakeSpreadsheetTempFolder();
                  WriteFile(temp + "/mine.html", "<html></html>\n");
                  platform::RecordExport(temp + "/mine.html");
              }),
              0);
    ASSERT_TRUE(exported);
    const QString log = platform::HostPath(app.ModelLogPath);
    const QString mine = temp + "/.exports.0", theirs = temp + QStringLiteral("/.exports.%1").arg(testfiles::kOtherUid);
    const QByteArray myList = ReadFile(mine);
    for (const QString& file : {log, results, mine}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(file));
        ASSERT_EQ(QFileInfo(file).ownerId(), 0u);
    }

    const QString start = shared.path() + "/go";
    WriteFile(start, "");
    OtherCopy second(casePath, start, "export", {gams, {}, {}, shared.build});
    const CopyOutcome o = second.Finish();
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.messages.toStdString(), "");
    EXPECT_TRUE(o.log.contains("Normal completion")) << o.log.toStdString();
    for (const QString& file : {log, results})
        EXPECT_EQ(QFileInfo(file).ownerId(), testfiles::kOtherUid) << file.toStdString();
    // Each user's page is noted in his own list, for his own start-up cleanup to remove.
    EXPECT_TRUE(myList.contains(" mine.html\n")) << myList.toStdString();
    EXPECT_EQ(ReadFile(mine), myList);
    const QByteArray list = ReadFile(theirs);
    EXPECT_EQ(QFileInfo(theirs).ownerId(), testfiles::kOtherUid);
    EXPECT_TRUE(list.contains(QStringLiteral(" page.%1.html\n").arg(testfiles::kOtherUid).toUtf8())) << list.toStdString();
    EXPECT_FALSE(list.contains(" mine.html\n")) << list.toStdString();
}

// A case in a folder that the user may not write (another user's): the run is refused, saying
// that the folder cannot be written and what to do instead, the folder on a line of its own;
// nothing is written beside the case or in the input folder.
TEST_F(TwoCopies, ACaseInAFolderTheUserCannotWriteIsRefusedWithWhatToDo)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const UsersFolder shared;
    ASSERT_FALSE(shared.build.isEmpty());
    const QString closed = shared.path() + "/closed", casePath = closed + "/Sample.zeltan";
    ASSERT_TRUE(QDir().mkpath(closed));
    SaveCase(casePath, false);
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::Permissions(0x7755)));
    const QString gams = shared.Model("exit 0");
    { const platform::FileLock made(shared.input + "/" + kInputFolderLockName, 0); }
    const QMap<QString, QByteArray> beside = Snapshot(closed), inputs = Snapshot(shared.input);

    const QString start = shared.path() + "/go";
    WriteFile(start, "");
    OtherCopy copy(casePath, start, "main", {gams, {}, {}, shared.build});
    const CopyOutcome o = copy.Finish();
    EXPECT_EQ(o.code, -1);
    EXPECT_TRUE(o.messages.startsWith("The folder||" + closed + "||cannot be written; save the case in a folder of "
                                      "your own (File > Save) and solve it there."))
        << o.messages.toStdString();
    EXPECT_EQ(Snapshot(closed), beside);
    EXPECT_EQ(Snapshot(shared.input), inputs);
}

namespace {

// Runs a copy of kind as this user (otherUsersBuild empty) or as the other user, waiting for it.
CopyOutcome RunCopy(const QString& casePath, const QString& start, const QString& kind, const QString& gams,
                    const QString& otherUsersBuild = {})
{
    QFile::remove(start);
    OtherCopy copy(casePath, start, kind, {gams, {}, {}, otherUsersBuild});
    WriteFile(start, "");
    return copy.Finish();
}

// The files of folder, with their paths, but the lock files (which are opened and locked, never
// written) and the case files.
QStringList WrittenFiles(const QString& folder)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!name.endsWith(".lock") && !name.endsWith(".zeltan"))
            files << folder + "/" + name;
    return files;
}

}  // namespace

// Every file the program and the modelling system write in a data folder that other users may
// write, in its input and temp folders and beside a case there, with a symbolic link and then a
// hard link planted at its name, pointing at a private (0600) file of the running user: after a
// run, a ranking run and an export, the private file keeps its bytes and its mode, and the name
// holds the program's own file. (The hard links are planted by root: the kernel keeps another
// user from linking to a file he may not read.)
TEST_F(TwoCopies, NoFileOfARunARankingOrAnExportIsWrittenThroughALinkAtItsName)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const UsersFolder shared;
    const QString data = shared.shared.Sub("data"), cases = shared.shared.Sub("cases");
    const QString casePath = cases + "/shared.zeltan";
    const QString gams = qEnvironmentVariable("ZELTAN_PROGRAM_DIR") + "/modelsys/gams";
    SaveCase(casePath, false);
    const QString start = dir_ + "/go";
    // A run and an export in a copy, then a ranking of the analysis window with its files.
    auto runAll = [&] {
        const CopyOutcome o = RunCopy(casePath, start, "export", gams);
        EXPECT_EQ(o.code, 0) << o.messages.toStdString();
        EXPECT_EQ(o.messages.toStdString(), "");
        CaseModel m;
        AppState app;
        FixtureCase(m, app);
        app.CasePath = app.SavePath = casePath;
        app.GamsExePath = gams;
        RunObserver quiet;
        EXPECT_EQ(RunMultiCriteria(m, app, 1, quiet, [](const GamsOutcome&) {}), 0);
    };
    runAll();
    QStringList names;
    for (const QString& folder : {data, data + "/input", data + "/temp", cases})
        names << WrittenFiles(folder);
    for (const QString file : {"/input/int_rate.txt", "/input/zeltanMA.txt", "/model.log", "/temp/.exports.0",
                               "/temp/page.0.html"})
        ASSERT_TRUE(names.contains(data + file)) << file.toStdString();
    ASSERT_TRUE(names.contains(cases + "/shared.txt"));
    ASSERT_TRUE(names.contains(ResultsMarkPath(cases + "/shared.txt")));

    // The running user's private files, in a folder of his own on the same file system.
    const QString own = shared.path() + "/own";
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard links" : "symbolic links");
        QStringList secrets;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString secret = own + QStringLiteral("/%1.%2").arg(i).arg(hard);
            WriteFile(secret, "private " + QByteArray::number(i) + "\n");
            ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
            ASSERT_TRUE(QFile::remove(names[i]));
            secrets << secret;
        }
        if (hard) {
            for (qsizetype i = 0; i < names.size(); ++i)
                ASSERT_EQ(::link(QFile::encodeName(secrets[i]).constData(), QFile::encodeName(names[i]).constData()), 0);
        } else {
            ASSERT_EQ(testfiles::AsOtherUser([&] {
                          for (qsizetype i = 0; i < names.size(); ++i)
                              if (::symlink(QFile::encodeName(secrets[i]).constData(), QFile::encodeName(names[i]).constData()) != 0)
                                  return 1;
                          return 0;
                      }),
                      0);
        }
        runAll();
        for (qsizetype i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].toStdString());
            struct stat secret {}, named {};
            ASSERT_EQ(::stat(QFile::encodeName(secrets[i]).constData(), &secret), 0);
            EXPECT_EQ(ReadFile(secrets[i]), "private " + QByteArray::number(i) + "\n");
            EXPECT_EQ(secret.st_mode & 07777, 0600u);
            EXPECT_EQ(secret.st_nlink, 1u);
            ASSERT_EQ(::lstat(QFile::encodeName(names[i]).constData(), &named), 0);
            EXPECT_TRUE(S_ISREG(named.st_mode));
            EXPECT_NE(named.st_ino, secret.st_ino);
        }
    }
}

// A data folder of mode 1777, as /tmp is: the input and temp folders the program makes in it keep
// the sticky bit, so that each user's files there stay his own. After this user's run and export,
// the other user's run and ranking are refused before anything is written, with a message that
// names the file in the way and says what to do; his export writes his own page and list beside
// this user's, which stay as they were.
TEST_F(TwoCopies, InAStickyDataFolderARunAfterAnotherUsersIsRefusedWithTheReason)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const UsersFolder shared;
    ASSERT_FALSE(shared.build.isEmpty());
    const QString data = shared.path() + "/data", input = data + "/input", temp = data + "/temp";
    ASSERT_TRUE(QDir().rmdir(shared.input));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 01777), 0);
    const QString casePath = shared.shared.Sub("cases") + "/shared.zeltan";
    const QString gams = qEnvironmentVariable("ZELTAN_PROGRAM_DIR") + "/modelsys/gams";
    SaveCase(casePath, false);
    const QString start = shared.path() + "/go";

    const CopyOutcome mine = RunCopy(casePath, start, "export", gams);
    ASSERT_EQ(mine.code, 0) << mine.messages.toStdString();
    ASSERT_EQ(mine.messages, "");
    for (const QString& folder : {input, temp}) {
        SCOPED_TRACE(folder.toStdString());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 01777u);
    }

    const QMap<QString, QByteArray> inputs = Snapshot(input), temps = Snapshot(temp), top = Snapshot(data);
    for (const QString kind : {"main", "rank"}) {
        SCOPED_TRACE(kind.toStdString());
        const CopyOutcome o = RunCopy(casePath, start, kind, shared.build + "/modelsys/gams", shared.build);
        EXPECT_EQ(o.code, -1);
        EXPECT_TRUE(o.messages.startsWith("The file||" + input + "/")) << o.messages.toStdString();
        EXPECT_TRUE(o.messages.contains("belongs to the user root. The folder it lies in lets other users write in it "
                                        "but only a file's owner replace or remove it"))
            << o.messages.toStdString();
        EXPECT_TRUE(o.messages.contains("Ask root to remove it, or")) << o.messages.toStdString();
        EXPECT_FALSE(o.messages.contains("The page was not")) << o.messages.toStdString();
        EXPECT_EQ(Snapshot(input), inputs);
        EXPECT_EQ(Snapshot(temp), temps);
        EXPECT_EQ(Snapshot(data), top);
    }
    {
        const CopyOutcome o = RunCopy(casePath, start, "page", shared.build + "/modelsys/gams", shared.build);
        EXPECT_EQ(o.messages.toStdString(), "");
        QMap<QString, QByteArray> after = Snapshot(temp);
        for (const QString name : {".exports.65534", ".exports.65534.lock", "page.65534.html"}) {
            EXPECT_EQ(QFileInfo(temp + "/" + name).ownerId(), testfiles::kOtherUid) << name.toStdString();
            EXPECT_EQ(after.remove(name), 1) << name.toStdString();
        }
        EXPECT_EQ(after, temps);
        EXPECT_EQ(Snapshot(input), inputs);
        EXPECT_EQ(Snapshot(data), top);
    }

    // With the input folder cleared, the log of this user's run still stands in the data folder:
    // the other user's run and ranking, whose model would write it, are refused for it.
    for (const QString& name : QDir(input).entryList(QDir::Files | QDir::Hidden)) {
        if (name != kInputFolderLockName) {
            ASSERT_TRUE(QFile::remove(input + "/" + name));
        }
    }
    const QMap<QString, QByteArray> cleared = Snapshot(input);
    for (const QString kind : {"main", "rank"}) {
        SCOPED_TRACE(("log, " + kind).toStdString());
        const CopyOutcome o = RunCopy(casePath, start, kind, shared.build + "/modelsys/gams", shared.build);
        EXPECT_EQ(o.code, -1);
        EXPECT_TRUE(o.messages.startsWith("The file||" + data + "/model.log|")) << o.messages.toStdString();
        EXPECT_EQ(Snapshot(input), cleared);
        EXPECT_EQ(Snapshot(data), top);
    }
}

namespace {

// The ids of the stubborn model's three processes, once it has started them; empty on a timeout.
QList<qint64> StubbornModelProcesses(const QString& started)
{
    if (!WaitForFile(started) || !WaitForFile(started + ".grand"))
        return {};
    const QList<QByteArray> ids = ReadFile(started + ".pids").trimmed().split(' ');
    if (ids.size() != 2)
        return {};
    return {ids[0].toLongLong(), ids[1].toLongLong(), ReadFile(started + ".grand").trimmed().toLongLong()};
}

// Whether a process of the run (the model leads its group) runs.
bool AnyRuns(const QList<qint64>& pids)
{
    return std::any_of(pids.begin(), pids.end(), Running) || GroupRunning(pids[0]);
}

// Every process below parent, its children's children included.
QList<qint64> Descendants(qint64 parent)
{
    QList<qint64> all = ChildProcesses(parent);
    for (qsizetype k = 0; k < all.size(); ++k)
        all << ChildProcesses(all[k]);
    return all;
}

}  // namespace

// A copy of the program ended during its model's run by a kill of every process named like it
// (SIGKILL, as a desktop's end by name or killall does): its guardian bears a name of its own and
// lives on, so nothing of the run is left, and the next run goes through.
TEST_F(TwoCopies, AKillOfACopyByItsNameLeavesItsGuardianToEndTheRun)
{
    const QString holding = dir_ + "/holding.zeltan";
    SaveCase(holding, false);
    const QString started = dir_ + "/started", gams = dir_ + "/slowgams";
    WriteStubbornModel(gams, started);
    const QString start = dir_ + "/go";
    WriteFile(start, "");
    OtherCopy ended(holding, start, "main", {gams, {}, {}});
    const QList<qint64> pids = StubbornModelProcesses(started);
    ASSERT_EQ(pids.size(), 3);
    for (const qint64 pid : pids)
        ASSERT_TRUE(Running(pid)) << pid;

    // Every process of this test's that bears the copy's name (no other test's).
    const QByteArray name = ProcessName(ended.Pid());
    ASSERT_FALSE(name.isEmpty());
    int killed = 0;
    for (const qint64 pid : Descendants(::getpid()))
        if (ProcessName(pid) == name && ::kill(pid_t(pid), SIGKILL) == 0)
            ++killed;
    EXPECT_GE(killed, 1);
    EXPECT_TRUE(WaitUntil([&] { return !AnyRuns(pids); }, 30000)) << "a process of the run outlives the copy";
    for (const qint64 pid : pids)
        if (Running(pid))
            ::kill(pid_t(pid), SIGKILL);

    CaseModel m;
    AppState app;
    FixtureCase(m, app);
    app.CasePath = app.SavePath = dir_ + "/mine.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    RunObserver quiet;
    EXPECT_EQ(RunGamsModel(m, app, quiet), 0);
}

// A copy ended during its model's run together with its guardian (both killed): the next run that
// finds the input folder, or the case's results, held by what that run left says so and offers to
// end it. No keeps it and runs nothing; Yes ends every process of it, and the run goes through. A
// note beside the lock that is a link, another user's file, or names a group that does not hold
// the lock, makes no offer: the run is refused as while any other run holds the lock.
TEST_F(TwoCopies, ARunLeftByACopyEndedWithItsGuardianIsOfferedToBeEnded)
{
    const QString holding = dir_ + "/holding.zeltan";
    SaveCase(holding, false);
    const QString started = dir_ + "/started", gams = dir_ + "/slowgams";
    WriteStubbornModel(gams, started);
    CaseModel m;
    AppState app;
    FixtureCase(m, app);
    RunObserver quiet;

    const struct {
        const char* what;
        QString otherData;  // the ended copy's data folder: empty, this one's
        QString casePath;   // the case this copy solves
        QString lock;
        QString held;       // what the offer says the run holds, and the refusal
    } cases[] = {
        {"the input folder", {}, dir_ + "/mine.zeltan", InputFolder() + "/" + kInputFolderLockName, kAnotherCopy},
        {"the case's results", dir_ + "/other-data", holding, ResultsLockPath(dir_ + "/holding.txt"), kSameCase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : {started, started + ".pids", started + ".grand"})
            QFile::remove(f);
        app.CasePath = app.SavePath = c.casePath;
        if (c.casePath != holding) {
            ASSERT_TRUE(WriteCaseFile(m, app));
        }
        // The note of a run ended before (the first case's copy also held these results) goes
        // first: the wait below is for this copy's.
        const QString note = platform::RunNotePath(c.lock), kept = dir_ + "/note";
        QFile::remove(note);
        const QString start = dir_ + "/go";
        WriteFile(start, "");
        OtherCopy ended(holding, start, "main", {gams, {}, c.otherData});
        const QList<qint64> pids = StubbornModelProcesses(started);
        ASSERT_EQ(pids.size(), 3);
        // The copy notes its run once the model has started.
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(note); }, 60000));
        // The guardian first, so that it cannot act on the copy's end; the copy stopped before, so
        // that it cannot start another in its place: both end together.
        ASSERT_EQ(::kill(pid_t(ended.Pid()), SIGSTOP), 0);
        for (const qint64 pid : ChildProcesses(ended.Pid()))
            if (pid != pids[0])
                ::kill(pid_t(pid), SIGKILL);
        ASSERT_TRUE(ended.Kill(SIGKILL));
        // Whatever happens here, nothing of the run outlives the test.
        const std::unique_ptr<const QList<qint64>, void (*)(const QList<qint64>*)> left(&pids, [](const QList<qint64>* p) {
            ::kill(-pid_t(p->at(0)), SIGKILL);
            for (const qint64 pid : *p)
                ::kill(pid_t(pid), SIGKILL);
        });
        // The model itself ends with the copy; what it started lives on, holding the lock.
        QThread::msleep(300);
        for (const qint64 pid : pids.mid(1))
            ASSERT_TRUE(Running(pid)) << pid;

        // Notes that are no note of this user's run: no offer.
        ASSERT_TRUE(QFile::exists(note));
        ASSERT_TRUE(QFile::copy(note, kept));
        // A group of this user's that does not hold the lock.
        QProcess other;
        other.start("setsid", {"sleep", "600"});
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_TRUE(WaitUntil([&] { return ::getpgid(pid_t(other.processId())) == pid_t(other.processId()); }, 60000));
        const QByteArray group = QByteArray::number(pids[0]);
        // The note names the group and its leader's start time, which tells it from a later group
        // with its number; a note without it (as older notes were) names no run, nor one with a
        // start after that of the group's processes (the leader itself has ended).
        QList<QByteArray> lines = ReadFile(kept).split('\n');
        ASSERT_EQ(lines.value(2).split(' '), QList<QByteArray>({"group", group, lines.value(2).split(' ').value(2)}));
        const qint64 leaderStart = lines[2].split(' ')[2].toLongLong();
        ASSERT_GT(leaderStart, 0);
        const auto withGroupLine = [&](const QByteArray& line) {
            QList<QByteArray> changed = lines;
            changed[2] = line;
            return changed.join('\n');
        };
        std::vector<std::function<void()>> forged = {
            [&] { ASSERT_TRUE(QFile::link(kept, note)); },
            [&] { WriteFile(note, ReadFile(kept).replace("group " + group, "group " + QByteArray::number(other.processId()))); },
            [&] { WriteFile(note, withGroupLine("group " + group)); },
            [&] { WriteFile(note, withGroupLine("group " + group + " " + QByteArray::number(leaderStart + 100000))); },
            [&] { WriteFile(note, withGroupLine("group " + group + " x")); },
        };
        if (testfiles::CanActAsOtherUser()) {
            forged.push_back([&] {
                WriteFile(note, ReadFile(kept));
                ASSERT_EQ(::chown(QFile::encodeName(note).constData(), testfiles::kOtherUid, testfiles::kOtherGid), 0);
            });
        }
        for (const auto& forge : forged) {
            QFile::remove(note);
            forge();
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, c.held);
            EXPECT_EQ(RunGamsModel(m, app, quiet), -1);
        }
        other.kill();
        other.waitForFinished();
        QFile::remove(note);
        ASSERT_TRUE(QFile::copy(kept, note));
        QFile::remove(kept);

        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbNo, "the copy of the program that started it has ended");
            EXPECT_EQ(RunGamsModel(m, app, quiet), -1);
            ASSERT_EQ(dialogs.asked().size(), 1u);
            EXPECT_TRUE(dialogs.asked()[0].prompt.contains(c.casePath == holding ? holding : InputFolder()));
            EXPECT_EQ(dialogs.asked()[0].buttons & 7, platform::vbYesNo);
        }
        for (const qint64 pid : pids.mid(1))
            EXPECT_TRUE(Running(pid)) << pid;
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbYes, "the copy of the program that started it has ended");
            EXPECT_EQ(RunGamsModel(m, app, quiet), 0);
        }
        EXPECT_FALSE(AnyRuns(pids));
        EXPECT_FALSE(QFile::exists(note));
    }
}

// A copy whose guardian was ended alone during its model's run, and the copy then ended (by
// SIGTERM, as a desktop's log-out ends it, or by SIGKILL): the guardian started at once in its place
// ends the run with the copy, a process that ignores the request to end included.
TEST_F(TwoCopies, AGuardianEndedAloneIsReplacedAtOnceAndTheRunEndsWithTheCopy)
{
    const QString holding = dir_ + "/holding.zeltan";
    SaveCase(holding, false);
    const QString started = dir_ + "/started", gams = dir_ + "/slowgams";
    WriteStubbornModel(gams, started);
    const QByteArray guardianName = QFileInfo(QStringLiteral(ZELTAN_GUARDIAN)).fileName().left(15).toUtf8();
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        for (const QString& f : {started, started + ".pids", started + ".grand"})
            QFile::remove(f);
        const QString start = dir_ + "/go";
        WriteFile(start, "");
        OtherCopy ended(holding, start, "main", {gams, {}, {}});
        const QList<qint64> pids = StubbornModelProcesses(started);
        ASSERT_EQ(pids.size(), 3);
        const std::unique_ptr<const QList<qint64>, void (*)(const QList<qint64>*)> left(&pids, [](const QList<qint64>* p) {
            ::kill(-pid_t(p->at(0)), SIGKILL);
            for (const qint64 pid : *p)
                ::kill(pid_t(pid), SIGKILL);
        });
        const auto guardian = [&] {
            for (const qint64 child : ChildProcesses(ended.Pid()))
                if (ProcessName(child) == guardianName)
                    return child;
            return qint64(0);
        };
        const qint64 first = guardian();
        ASSERT_GT(first, 0);
        ASSERT_EQ(::kill(pid_t(first), SIGKILL), 0);
        // One look at the children each time: two could see the first still running, then none.
        EXPECT_TRUE(WaitUntil([&] {
            const qint64 now = guardian();
            return now != 0 && now != first;
        }, 30000))
            << "no guardian took the place of the one that ended";
        ASSERT_TRUE(ended.Kill(signal));
        EXPECT_TRUE(WaitUntil([&] { return !AnyRuns(pids); }, 30000)) << "a process of the run outlives the copy";
    }
}

// In a sticky data folder, a user's note beside the input folder's lock (left as it is when his
// copy is ended during a run) is his own: another user's run goes through, and leaves it as it was.
TEST_F(TwoCopies, InAStickyDataFolderAnotherUsersNoteRefusesNoRun)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const UsersFolder shared;
    ASSERT_FALSE(shared.build.isEmpty());
    const QString data = shared.path() + "/data";
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared.input).constData(), 01777), 0);
    const QString note = platform::RunNotePath(shared.input + "/" + kInputFolderLockName);
    const QByteArray noted = "zeltan run\nprogram 2 3\ngroup 4 5\n";
    WriteFile(note, noted);
    const QString casePath = shared.shared.Sub("cases") + "/shared.zeltan";
    SaveCase(casePath, false);
    const CopyOutcome o =
        RunCopy(casePath, shared.path() + "/go", "main", shared.build + "/modelsys/gams", shared.build);
    EXPECT_EQ(o.code, 0) << o.messages.toStdString();
    EXPECT_EQ(o.messages.toStdString(), "");
    EXPECT_EQ(ReadFile(note), noted);
}

// A copy whose guardian is missing (a damaged install: it does not lie beside the platform
// library) starts no model, whose processes could otherwise outlive the copy with its locks: the
// run ends with no exit code, and the model never ran.
TEST_F(TwoCopies, ACopyWithoutItsGuardianStartsNoModel)
{
    const QString build = dir_ + "/build";
    ASSERT_TRUE(QDir().mkpath(build));
    for (const QString& file : {QStringLiteral(ZELTAN_PLANNING_COPY), QStringLiteral(ZELTAN_PLATFORM_LIBRARY)})
        ASSERT_TRUE(QFile::copy(file, build + "/" + QFileInfo(file).fileName()));
    const QString holding = dir_ + "/holding.zeltan", started = dir_ + "/started", gams = dir_ + "/slowgams";
    SaveCase(holding, false);
    WriteSlowModel(gams, started, dir_ + "/release");
    const QString start = dir_ + "/go", outcome = dir_ + "/outcome";
    WriteFile(start, "");
    WriteFile(dir_ + "/release", "");

    QProcess copy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_LIBRARY_PATH", build);
    copy.setProcessEnvironment(env);
    copy.setProcessChannelMode(QProcess::ForwardedChannels);
    copy.start(build + "/" + QFileInfo(QStringLiteral(ZELTAN_PLANNING_COPY)).fileName(),
               {holding, start, outcome, "main", gams});
    ASSERT_TRUE(copy.waitForFinished(120000));
    ASSERT_EQ(copy.exitCode(), 0);
    EXPECT_EQ(ReadFile(outcome).split('\n').value(0), "-1");
    EXPECT_FALSE(QFile::exists(started)) << "the model ran without a guardian";
}
