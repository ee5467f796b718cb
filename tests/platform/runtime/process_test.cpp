// Child processes: exit codes, arguments passed unchanged, the one-second wait loop.
#include "support/CutStatus.h"
#include "support/ParentLeavesGroup.h"
#include "support/RunningProcess.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/ProcessGroup.h"
#include "platform/runtime/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;

TEST(Process, ExitCodes)
{
    const struct {
        QString program;
        QStringList args;
        int code;
    } cases[] = {
        {"/bin/sh", {"-c", "exit 0"}, 0},
        {"/bin/sh", {"-c", "exit 3"}, 3},
        {"/bin/sh", {"-c", "exit 203"}, 203},
        {"/bin/sh", {"-c", "kill -9 $$"}, -1},  // crashed
        {"/no/such/program", {}, -1},
        {"", {}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Process::ExecuteAndWait(c.program, c.args), c.code) << c.args.join(' ').toStdString();
}

TEST(Process, ArgumentsArriveUnchanged)
{
    const QStringList args{"%s|", "a b;$(x)", "*", "\"q' `y`", "", "C:\\Zeltan\\model.log"};
    Process p;
    ASSERT_TRUE(p.Start("printf", args));
    ASSERT_TRUE(p.WaitForFinished(-1));
    EXPECT_EQ(p.ExitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.ReadAllStandardOutput()), "a b;$(x)|*|\"q' `y`||C:\\Zeltan\\model.log|");
    EXPECT_FALSE(p.IsRunning());
    EXPECT_EQ(p.ProcessId(), 0);
}

TEST(Process, InheritsFolderAndEnvironmentWithInputClosed)
{
    qputenv("ZELTAN_CHILD_TEST", "inherited");
    Process p;
    // "cat" ends only because its standard input is closed.
    ASSERT_TRUE(p.Start("/bin/sh", {"-c", "cat; pwd; printf %s \"$ZELTAN_CHILD_TEST\""}));
    EXPECT_TRUE(p.WaitForFinished(60000));
    qunsetenv("ZELTAN_CHILD_TEST");
    EXPECT_EQ(QString::fromUtf8(p.ReadAllStandardOutput()), QDir::currentPath() + "\ninherited");
}

TEST(Process, WaitLoopCallsBackWhileTheProcessRuns)
{
    // The child runs until the callback creates its flag file.
    const QString flag = testenv::FreshDir("flag") + "/go";
    int calls = 0;
    const int code = Process::ExecuteAndWait(
        "/bin/sh", {"-c", "while [ ! -e \"$1\" ]; do sleep 0.05; done; exit 7", "sh", flag}, [&] {
            ++calls;
            QFile f(flag);
            f.open(QIODevice::WriteOnly);
        });
    EXPECT_EQ(code, 7);
    EXPECT_GE(calls, 1);
}

TEST(Process, RunningProcessHasNoExitCodeYet)
{
    // The child runs until the test creates its flag file.
    const QString flag = testenv::FreshDir("running") + "/go";
    Process p;
    ASSERT_TRUE(p.Start("/bin/sh", {"-c", "while [ ! -e \"$1\" ]; do sleep 0.05; done; exit 5", "sh", flag}));
    EXPECT_TRUE(p.IsRunning());
    EXPECT_GT(p.ProcessId(), 0);
    EXPECT_EQ(p.ExitCode(), -1);
    EXPECT_FALSE(p.Start("/bin/true", {}));  // one process per object
    QFile f(flag);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(p.WaitForFinished(60000));
    EXPECT_EQ(p.ExitCode(), 5);
}

TEST(Shell, DefaultShellReportsAProgramThatCannotStart)
{
    EXPECT_FALSE(shell().StartProgram("/no/such/program", {"x"}));
    EXPECT_FALSE(shell().OpenUrl(""));
}

// A process in a group of its own that leaves a process behind which does not end when asked
// (SIGTERM): while that process is ended, after the run's own end or after a stop, the wait
// keeps calling back (the window's events keep coming), and nothing of the group is left.
TEST(Process, TheWaitCallsBackWhileWhatTheProcessLeftIsEnded)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "the process ends");
        const QString dir = testenv::FreshDir("left");
        const QString pids = dir + "/pids", asked = dir + "/asked";
        // The left process notes each request to end and goes on; the ids are renamed into place
        // once it has said it listens (a request that came before its trap would end it).
        const QString script = QStringLiteral(
            "( trap ': > \"$2\"' TERM; : > \"$1.ready\"; while :; do sleep 0.05; done ) 2>/dev/null &\n"
            "while [ ! -e \"$1.ready\" ]; do sleep 0.01; done\n"
            "echo $! > \"$1.new\"; mv \"$1.new\" \"$1\"\n%1")
                                   .arg(stop ? "wait" : "exit 0");
        ProcessTies ties;
        ties.endWithProgram = true;
        ties.ownGroup = true;
        int callsWhileEnding = 0;
        const ProcessOutcome outcome = Process::Run("/bin/sh", {"-c", script, "sh", pids, asked}, 10, [&] {
            if (QFile::exists(asked))
                ++callsWhileEnding;
            return !(stop && QFile::exists(pids));
        }, ties);
        EXPECT_EQ(outcome.end, stop ? ProcessOutcome::Stopped : ProcessOutcome::Exited);
        EXPECT_EQ(outcome.exitCode, stop ? -1 : 0);
        const qint64 left = QString::fromLatin1(testfiles::ReadFile(pids)).trimmed().toLongLong();
        ASSERT_GT(left, 0);
        EXPECT_FALSE(Running(left));
        EXPECT_TRUE(QFile::exists(asked));
        EXPECT_GE(callsWhileEnding, 2) << "the wait stood still while the group was ended";
    }
}

// A run that ends with the program, in a group of its own, is guarded by a process of a name of
// its own, which a kill of the program by its name leaves running; one such process serves every
// run of the program, and stays for the program's life.
TEST(Process, OneGuardianWithANameOfItsOwnServesEveryRun)
{
    ProcessTies ties;
    ties.endWithProgram = true;
    ties.ownGroup = true;
    const QByteArray ours = ProcessName(::getpid());
    QList<qint64> guardians;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const QString model = testenv::FreshDir("guarded") + "/model";
        QList<qint64> seen;
        const ProcessOutcome outcome = Process::Run("/bin/sh", {"-c", "echo $$ > \"$1\"; sleep 0.3", "sh", model}, 10, [&] {
            const qint64 own = QString::fromLatin1(testfiles::ReadFile(model)).trimmed().toLongLong();
            if (own > 0 && seen.isEmpty())
                for (const qint64 child : ChildProcesses(::getpid()))
                    if (child != own)
                        seen << child;
            return true;
        }, ties);
        ASSERT_EQ(outcome.end, ProcessOutcome::Exited);
        ASSERT_EQ(seen.size(), 1) << "one guardian beside the model";
        EXPECT_NE(ProcessName(seen[0]), ours);
        EXPECT_FALSE(ProcessName(seen[0]).isEmpty());
        EXPECT_TRUE(Running(seen[0])) << "the guardian ended with the run";
        guardians << seen[0];
    }
    EXPECT_EQ(guardians[0], guardians[1]);
}

namespace {

ProcessTies GuardedGroup()
{
    ProcessTies ties;
    ties.endWithProgram = true;
    ties.ownGroup = true;
    return ties;
}

}  // namespace

// A run waited for with the thread's events handled: nothing wakes the wait but the process's end
// and the events that come, each handled as it comes and followed by the question whether to stop;
// a stop asked in an event ends the run and what its group left (a process that ignores the request
// to end), the events handled meanwhile. Where the system gives no process descriptors (a kernel
// before them) the same holds: the test runs itself again there.
TEST(Process, ARunHandlingEventsIsWokenByItsEndAndByEventsAlone)
{
    const bool refused = qEnvironmentVariableIsSet("ZELTAN_TEST_NO_PIDFDS");
    if (refused) {
        // The process layer learns of a child's end from its signal here.
        errno = 0;
        EXPECT_NE(::syscall(SYS_waitid, 3, 0x7fffffff, nullptr, WEXITED | WNOHANG, nullptr), 0);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_LT(::syscall(SYS_pidfd_open, ::getpid(), 0u), 0);
    }
    {
        SCOPED_TRACE("no event");
        int asked = 0;
        const ProcessOutcome outcome =
            Process::RunHandlingEvents("/bin/sh", {"-c", "sleep 0.5; exit 3"}, [&] { return ++asked < 0; }, 10, GuardedGroup());
        EXPECT_EQ(outcome.end, ProcessOutcome::Exited);
        EXPECT_EQ(outcome.exitCode, 3);
        // Asked when the wait begins, and as the process's output and the process itself end;
        // a wait that looked every 10 ms would have asked some 50 times.
        EXPECT_LE(asked, 4) << "the wait woke by itself";
    }
    {
        SCOPED_TRACE("stopped from an event");
        const QString dir = testenv::FreshDir("eventstop"), pids = dir + "/pids", asked = dir + "/asked";
        const QString script = QStringLiteral(
            "( trap ': > \"$2\"' TERM; : > \"$1.ready\"; while :; do sleep 0.05; done ) 2>/dev/null &\n"
            "while [ ! -e \"$1.ready\" ]; do sleep 0.01; done\n"
            "echo $! > \"$1.new\"; mv \"$1.new\" \"$1\"\nwait");
        bool stop = false;
        int ticksWhileEnding = 0;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [&] {
            stop = stop || QFile::exists(pids);
            ticksWhileEnding += QFile::exists(asked);
        });
        clock.start(20);
        const ProcessOutcome outcome =
            Process::RunHandlingEvents("/bin/sh", {"-c", script, "sh", pids, asked}, [&] { return stop; }, 10, GuardedGroup());
        clock.stop();
        EXPECT_EQ(outcome.end, ProcessOutcome::Stopped);
        const qint64 left = QString::fromLatin1(testfiles::ReadFile(pids)).trimmed().toLongLong();
        ASSERT_GT(left, 0);
        EXPECT_FALSE(Running(left));
        EXPECT_GE(ticksWhileEnding, 2) << "the events stood still while the group was ended";
        EXPECT_EQ(GuardedRuns(), 0);
    }
    if (refused)
        return;
    const QString self = QFileInfo("/proc/self/exe").symLinkTarget();
    qputenv("ZELTAN_TEST_NO_PIDFDS", "1");
    const int code = Process::ExecuteAndWait(
        ZELTAN_NO_PIDFDS, {"ENOSYS", self, "--gtest_filter=Process.ARunHandlingEventsIsWokenByItsEndAndByEventsAlone"});
    qunsetenv("ZELTAN_TEST_NO_PIDFDS");
    EXPECT_EQ(code, 0) << "the run went otherwise where the system gives no process descriptors";
}

// The guardian stopped (as by a debugger, or on a machine too busy to run it) while many guarded
// runs start and end: every run goes through, and once it goes on it holds no group of theirs.
TEST(Process, AStoppedGuardianFailsNoRunAndKeepsNoEndedGroup)
{
    ASSERT_EQ(Process::Run("/bin/true", {}, 10, {}, GuardedGroup()).end, ProcessOutcome::Exited);
    const qint64 guardian = TheGuardian();
    ASSERT_GT(guardian, 0);
    ASSERT_EQ(::kill(pid_t(guardian), SIGSTOP), 0);
    int failed = 0;
    for (int run = 0; run < 600; ++run) {
        const ProcessOutcome outcome = Process::Run("/bin/true", {}, 10, {}, GuardedGroup());
        failed += outcome.end != ProcessOutcome::Exited || outcome.exitCode != 0;
    }
    ASSERT_EQ(::kill(pid_t(guardian), SIGCONT), 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(GuardedRuns(), 0);
    EXPECT_EQ(TheGuardian(), guardian);
}

namespace {

// Waits at most ms for done, looking every 10 ms; whether it came.
bool WaitUntil(const std::function<bool()>& done, int ms)
{
    for (int waited = 0; !done(); waited += 10) {
        if (waited >= ms)
            return false;
        ::usleep(10000);
    }
    return true;
}

// A program of its own with a guarded run of script in progress (tests/platform/runtime/guarded),
// its guardian replaced first when replace is set: its process id, the run's group and the guardian
// it has once it is ready; pid 0 when it did not get ready. It is killed at the object's end.
struct GuardedProgram {
    pid_t pid = 0;
    qint64 group = 0;
    qint64 guardian = 0;
    // Kills the program (when the test has not) and waits for its end.
    void Kill()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = 0;
        }
    }
    GuardedProgram() = default;
    GuardedProgram(const GuardedProgram&) = delete;
    GuardedProgram& operator=(const GuardedProgram&) = delete;
    ~GuardedProgram() { Kill(); }
};
// refused names the error with which the system refuses the program and its guardian process
// descriptors ("ENOSYS", "EPERM"); empty: it gives them.
void StartGuardedProgram(GuardedProgram& program, const QString& dir, bool replace, const QString& script,
                         const QStringList& args, const QByteArray& refused = {})
{
    const QByteArray ready = QFile::encodeName(dir + "/ready");
    QList<QByteArray> words{ZELTAN_GUARDED_PROGRAM, ready, replace ? "1" : "0", script.toLocal8Bit()};
    if (!refused.isEmpty())
        words = QList<QByteArray>{ZELTAN_NO_PIDFDS, refused} + words;
    for (const QString& arg : args)
        words << QFile::encodeName(arg);
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&program.pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        program.pid = 0;
        return;
    }
    bool ended = false;
    if (!WaitUntil([&] { return QFile::exists(ready) || (ended = ::waitpid(program.pid, nullptr, WNOHANG) != 0); }, 30000) ||
        !QFile::exists(ready)) {
        if (ended)
            program.pid = 0;
        program.Kill();
        return;
    }
    const QList<QByteArray> fields = testfiles::ReadFile(ready).split(' ');
    program.group = fields.value(0).toLongLong();
    program.guardian = fields.value(1).toLongLong();
}

// A guarded program (as StartGuardedProgram) whose run leaves a process of its group that does
// nothing; that process's id once it runs, 0 when the program or the process did not get ready.
qint64 StartGuardedProgramWithAProcessLeft(GuardedProgram& program, const QString& dir, bool replace,
                                           const QByteArray& refused = {})
{
    const QString left = dir + "/left";
    StartGuardedProgram(program, dir, replace, "sleep 600 & echo $! > \"$1.new\"; mv \"$1.new\" \"$1\"; wait", {left},
                        refused);
    if (program.pid <= 0 || !WaitUntil([&] { return QFile::exists(left); }, 30000))
        return 0;
    return QString::fromLatin1(testfiles::ReadFile(left)).trimmed().toLongLong();
}

// Whether this process may ask for the number its next child gets (root only, through ns_last_pid).
bool CanAskForAProcessNumber()
{
    QFile next("/proc/sys/kernel/ns_last_pid");
    return ::geteuid() == 0 && next.open(QIODevice::WriteOnly);
}

// A process of a group of its own made to take the number group (root only: the next number is
// asked for through ns_last_pid), or 0 when 200 tries, and tries for tryMs, did not give it: on a
// busy machine another process may take the number first, and keep it for a while. The caller
// ends it. With leaderLeaves the group is made in a session of its own, as a job of another
// terminal, and its leader starts a process in it and ends (it is reaped): that process is the one
// given.
pid_t DecoyAt(pid_t group, bool leaderLeaves = false, int tryMs = 60000)
{
    const long until = MonotonicMs() + tryMs;
    for (int attempt = 0; attempt < 200 || MonotonicMs() < until; ++attempt) {
        if (attempt >= 200)
            ::usleep(10000);
        QFile next("/proc/sys/kernel/ns_last_pid");
        if (!next.open(QIODevice::WriteOnly) || next.write(QByteArray::number(group - 1)) <= 0)
            return 0;
        next.close();
        int member[2] = {-1, -1};
        if (leaderLeaves && ::pipe(member) != 0)
            return 0;
        const pid_t child = ::fork();
        if (child == 0) {
            if (leaderLeaves) {
                ::setsid();
                const pid_t left = ::fork();
                if (left == 0) {
                    for (;;)
                        ::pause();
                }
                ::_exit(::write(member[1], &left, sizeof left) == sizeof left ? 0 : 1);
            }
            ::setpgid(0, 0);
            for (;;)
                ::pause();
        }
        if (leaderLeaves) {
            ::close(member[1]);
            pid_t left = 0;
            if (child <= 0 || ::read(member[0], &left, sizeof left) != sizeof left)
                left = 0;
            ::close(member[0]);
            if (child > 0)
                ::waitpid(child, nullptr, 0);
            if (child == group && left > 0)
                return left;
            if (left > 0) {
                ::kill(left, SIGKILL);
                ::waitpid(left, nullptr, 0);
            }
            continue;
        }
        if (child == group) {
            // The group is made now, not whenever the child runs.
            ::setpgid(child, child);
            return child;
        }
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    return 0;
}

}  // namespace

// The guardian ended alone during a run: another is started at once, which holds the run (and
// only it) for the program's end, and ends what is left of the run when the program is killed.
TEST(Process, AGuardianEndedAloneIsFollowedAtOnceByOneThatHoldsTheRun)
{
    {
        Process process;
        ASSERT_TRUE(process.Start("/bin/sh", {"-c", "sleep 600"}, GuardedGroup()));
        const qint64 first = TheGuardian();
        ASSERT_GT(first, 0);
        EXPECT_EQ(GuardedRuns(), 1);
        ASSERT_EQ(::kill(pid_t(first), SIGKILL), 0);
        qint64 next = 0;
        for (int waited = 0; waited < 60000 && (next == 0 || next == first); waited += 10) {
            ::usleep(10000);
            next = TheGuardian();
        }
        EXPECT_GT(next, 0);
        EXPECT_NE(next, first);
        EXPECT_EQ(GuardedRuns(), 1);
        process.Stop(kGroupGraceMs);
        EXPECT_EQ(GuardedRuns(), 0);
    }
    // A program whose first guardian was killed is killed: what its run left ends.
    GuardedProgram program;
    const qint64 member = StartGuardedProgramWithAProcessLeft(program, testenv::FreshDir("replaced"), true);
    ASSERT_GT(program.pid, 0) << "the program did not get its guardian replaced";
    ASSERT_GT(member, 1);
    ASSERT_TRUE(Running(member));
    program.Kill();
    EXPECT_TRUE(WaitUntil([&] { return !Running(member); }, 30000)) << "the run outlived the program";
    if (Running(member))
        ::kill(pid_t(member), SIGKILL);
}

// The program killed during a run whose process ends at the guardian's request, and is reaped (as
// the system reaps an orphan) together with the process that kept the group's number, while the
// guardian is held up: a process that then takes the group's number for a group of its own is
// never signalled by the guardian. (Asking the system for a number takes root.)
TEST(Process, TheGuardianNeverSignalsAGroupThatTookTheNumberOfARunItEnds)
{
    if (!CanAskForAProcessNumber())
        GTEST_SKIP() << "only root can ask for a process number";
    // The program's orphans, its guardian among them, are reaped here.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const QString dir = testenv::FreshDir("guardiandecoy");
    const QString left = dir + "/left", asked = dir + "/asked";
    GuardedProgram program;
    StartGuardedProgram(
        program, dir, false,
        "( trap ': > \"$2\"' TERM; while :; do sleep 0.05; done ) 2>/dev/null & echo $! > \"$1.new\"; "
        "mv \"$1.new\" \"$1\"; wait",
        {left, asked});
    ASSERT_GT(program.pid, 0);
    const pid_t group = pid_t(program.group), guardian = pid_t(program.guardian);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(left); }, 30000));
    program.Kill();
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(asked); }, 30000)) << "the guardian did not ask the run to end";
    ASSERT_EQ(::kill(guardian, SIGSTOP), 0);
    // Every process of the group ends and is reaped: the group's number is free.
    const auto groupLeft = [&] {
        bool any = false;
        for (const QString& name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            char state = 0;
            qint64 of = 0;
            if (ProcessState(name.toLongLong(), &state, &of) && of == group) {
                any = true;
                ::kill(pid_t(name.toLongLong()), SIGKILL);
            }
        }
        siginfo_t ended{};
        while (::waitid(P_PGID, id_t(group), &ended, WEXITED | WNOHANG | __WALL) == 0 && ended.si_pid != 0)
            ended = {};
        return any;
    };
    EXPECT_TRUE(WaitUntil([&] { return !groupLeft(); }, 30000));
    const pid_t decoy = DecoyAt(pid_t(group));
    ::kill(guardian, SIGCONT);
    EXPECT_TRUE(WaitUntil([&] { return ::waitpid(guardian, nullptr, WNOHANG) == guardian; }, 30000))
        << "the guardian did not end";
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_NE(decoy, 0) << "no process got the group's number";
    EXPECT_TRUE(Running(decoy)) << "the guardian signalled the group that took the number";
    ::kill(decoy, SIGKILL);
    ::waitpid(decoy, nullptr, 0);
}

// The program killed while its guardian is held up, and every process of its run ended and reaped;
// then a process of another session takes the group's number, starts a process in the group and
// ends, or stays as its leader. Once the guardian goes on, it signals neither, with process
// descriptors or, where the system refuses them, without. (Asking for a number takes root.)
TEST(Process, TheGuardianNeverSignalsAGroupOfAnotherSessionThatTookTheNumberOfARun)
{
    if (!CanAskForAProcessNumber())
        GTEST_SKIP() << "only root can ask for a process number";
    // The program's orphans, its guardian and the holder of its run's number among them, are reaped here.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const QByteArray& refused : {QByteArray(), QByteArray("ENOSYS")})
        for (const bool leaderLeaves : {false, true}) {
            SCOPED_TRACE((refused.isEmpty() ? "pidfds, " : "no pidfds, ") +
                         std::string(leaderLeaves ? "its leader ended" : "its leader stays"));
            GuardedProgram program;
            ASSERT_GT(StartGuardedProgramWithAProcessLeft(program, testenv::FreshDir("sessiondecoy"), false, refused), 1);
            const pid_t group = pid_t(program.group), guardian = pid_t(program.guardian);
            ASSERT_EQ(::kill(guardian, SIGSTOP), 0);
            program.Kill();
            const auto groupLeft = [&] {
                const bool any = GroupRunning(group);
                ::kill(-group, SIGKILL);
                siginfo_t ended{};
                while (::waitid(P_PGID, id_t(group), &ended, WEXITED | WNOHANG | __WALL) == 0 && ended.si_pid != 0)
                    ended = {};
                return any;
            };
            EXPECT_TRUE(WaitUntil([&] { return !groupLeft(); }, 30000));
            const pid_t decoy = DecoyAt(group, leaderLeaves);
            ::kill(guardian, SIGCONT);
            EXPECT_TRUE(WaitUntil([&] { return ::waitpid(guardian, nullptr, WNOHANG) == guardian; }, 30000))
                << "the guardian did not end";
            ASSERT_NE(decoy, 0) << "no process got the group's number";
            EXPECT_TRUE(Running(decoy)) << "the guardian signalled the group that took the number";
            ::kill(decoy, SIGKILL);
            ::waitpid(decoy, nullptr, 0);
        }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Where the system refuses process descriptors (a kernel before them, a container's older filter),
// the guardian still ends what the run of a killed program left.
TEST(Process, TheGuardianEndsTheRunWhereTheSystemRefusesProcessDescriptors)
{
    for (const QByteArray& refused : {QByteArray("ENOSYS"), QByteArray("EPERM")}) {
        SCOPED_TRACE(refused.toStdString());
        GuardedProgram program;
        const qint64 member = StartGuardedProgramWithAProcessLeft(program, testenv::FreshDir("nopidfds"), false, refused);
        ASSERT_GT(member, 1);
        program.Kill();
        EXPECT_TRUE(WaitUntil([&] { return !Running(member); }, 30000)) << "the run outlived the program";
        if (Running(member))
            ::kill(pid_t(member), SIGKILL);
    }
}

// A user with many groups (a directory-joined workstation) has a long status file (the line
// "Groups:" holds every group, before the line "NSpid:" that tells the process's numbers): with a
// thousand groups of ten digits, and with groups that end the status's first 4 095 bytes inside
// the program's own number or inside its guardian's, the program still runs its guarded run, and
// once it is killed its guardian ends what the run left, a process that ignores the request to end.
// (Groups are root's to give.)
TEST(Process, AGuardedRunGoesAndEndsWithTheProgramWhateverTheGroupsOfItsUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a process a thousand groups";
    // The guardian is taken in here once the program has ended, as the program tells it.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const QByteArray groups : {"many", "program:1", "program:3", "guardian:1", "guardian:3"}) {
        SCOPED_TRACE(groups.toStdString());
        const QString dir = testenv::FreshDir("manygroups"), left = dir + "/left";
        qputenv("ZELTAN_TEST_GROUPS", groups);
        GuardedProgram program;
        StartGuardedProgram(program, dir, false,
                            "sh -c 'trap \"\" TERM; read -r p r < /proc/self/stat; echo $p > \"$1.new\"; "
                            "mv \"$1.new\" \"$1\"; exec sleep 600' sh \"$1\" & wait",
                            {left});
        qunsetenv("ZELTAN_TEST_GROUPS");
        if (program.pid <= 0) {
            ADD_FAILURE() << "the program did not start its guarded run";
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(left); }, 30000));
        const qint64 member = QString::fromLatin1(testfiles::ReadFile(left)).trimmed().toLongLong();
        ASSERT_TRUE(Running(member));
        program.Kill();
        EXPECT_TRUE(WaitUntil([&] { return !Running(member); }, 30000)) << "the run outlived the program";
        ::kill(-pid_t(program.group), SIGKILL);
        // The guardian ends, and it and what the run left are reaped.
        EXPECT_TRUE(WaitUntil([&] {
            while (::waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            return !Running(program.guardian);
        }, 30000));
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Where the program's session has its leader outside the program's process namespace (a program
// started into a container from outside it), the system gives the session as 0: the guardian still
// ends a killed program's run there. The guardian's tests run again in a namespace of their own,
// where the system lets one be made; where it does not, the test says so.
namespace {

// The options with which unshare makes a process namespace here: made, or, for a user that is not
// root, made inside a user namespace of its own; empty where the system lets none be made.
QStringList NamespaceOptions(const QString& unshare, const QStringList& made)
{
    const auto makes = [&](const QStringList& how) {
        return !unshare.isEmpty() && Process::ExecuteAndWait(unshare, how + QStringList{"/bin/true"}) == 0;
    };
    if (makes(made))
        return made;
    const QStringList asUser = QStringList{"--user", "--map-root-user"} + made;
    return makes(asUser) ? asUser : QStringList();
}

}  // namespace

TEST(Process, TheGuardianEndsTheRunOfAProgramWhoseSessionLeaderIsOutsideItsNamespace)
{
    if (qEnvironmentVariableIsSet("ZELTAN_TEST_IN_NAMESPACE"))
        GTEST_SKIP() << "already in a namespace of its own";
    const QString unshare = QStandardPaths::findExecutable("unshare");
    const QStringList made = NamespaceOptions(unshare, {"--pid", "--fork", "--mount-proc"});
    if (made.isEmpty())
        GTEST_SKIP() << "the system lets no process namespace be made here";
    // The shell is the namespace's first process, so that the tests run as they do elsewhere.
    const QString self = QFileInfo("/proc/self/exe").symLinkTarget();
    const QString session = testenv::FreshDir("namespace") + "/session";
    qputenv("ZELTAN_TEST_IN_NAMESPACE", "1");
    const int code = Process::ExecuteAndWait(
        unshare, made + QStringList{"/bin/sh", "-c", "cut -d' ' -f6 /proc/self/stat > \"$1\"; shift; \"$@\"", "sh", session, self,
                                    "--gtest_filter=Process.AGuardianEndedAloneIsFollowedAtOnceByOneThatHoldsTheRun:"
                                    "Process.TheGuardianEndsTheRunWhereTheSystemRefusesProcessDescriptors:"
                                    "Process.EachEndOfARunEndsAProcessWhoseParentLeftTheGroup"});
    qunsetenv("ZELTAN_TEST_IN_NAMESPACE");
    EXPECT_EQ(testfiles::ReadFile(session).trimmed(), "0") << "the session was not given as 0";
    EXPECT_EQ(code, 0) << "the guardian's tests failed where the session is given as 0";
}

namespace {

// Starts command in a process namespace of its own (made: unshare's options), whose first process
// is a shell that stays, silent, once command has ended, so that the namespace lives on until the
// object's end, which kills it with everything in it. pid is unshare's, 0 when it could not start.
struct InNamespace {
    pid_t pid = 0;
    InNamespace(const QString& unshare, const QStringList& made, const QStringList& command)
    {
        QList<QByteArray> words;
        for (const QString& word : QStringList{unshare} + made +
                                       QStringList{"--kill-child", "/bin/sh", "-c", "\"$@\" & exec 2>/dev/null; wait $!; exec sleep 600", "sh"} + command)
            words << QFile::encodeName(word);
        std::vector<char*> argv;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            pid = 0;
    }
    InNamespace(const InNamespace&) = delete;
    InNamespace& operator=(const InNamespace&) = delete;
    ~InNamespace()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace

// Where the program's process namespace has no /proc of its own and /proc shows an enclosing
// namespace's numbers (a namespace made without one, a sandbox given the host's), the run's
// processes are found by the numbers /proc shows: the guardian ends what the run of a killed
// program left, and the end of a run that ends by itself ends a process of its group whose parent
// left the group; both processes ignore the request to end. Watched from outside the namespace.
TEST(Process, ARunIsEndedWhereProcShowsAnEnclosingNamespacesNumbers)
{
    const QString unshare = QStandardPaths::findExecutable("unshare");
    const QStringList made = NamespaceOptions(unshare, {"--pid", "--fork"});
    if (made.isEmpty())
        GTEST_SKIP() << "the system lets no process namespace be made here";
    // Where the system refuses process descriptors, the guardian holds the processes by their numbers.
    for (const QString& refused : {QString(), QStringLiteral("ENOSYS")}) {
        SCOPED_TRACE(refused.isEmpty() ? "the program killed during its run" : "the program killed, without pidfds");
        const QString dir = testenv::FreshDir("enclosingkilled"), ready = dir + "/ready", left = dir + "/left";
        const QStringList program{
            ZELTAN_GUARDED_PROGRAM, ready, "0",
            "sh -c 'trap \"\" TERM; read -r p r < /proc/self/stat; echo $p > \"$1.new\"; mv \"$1.new\" \"$1\"; "
            "exec sleep 600' sh \"$1\" & wait",
            left};
        const InNamespace run(unshare, made, refused.isEmpty() ? program : QStringList{ZELTAN_NO_PIDFDS, refused} + program);
        ASSERT_GT(run.pid, 0);
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(ready) && QFile::exists(left); }, 60000))
            << "the program did not start its run";
        const qint64 shown = testfiles::ReadFile(ready).split(' ').value(2).toLongLong();
        const qint64 member = QString::fromLatin1(testfiles::ReadFile(left)).trimmed().toLongLong();
        ASSERT_GT(shown, 1);
        ASSERT_TRUE(Running(member));
        ASSERT_EQ(::kill(pid_t(shown), SIGKILL), 0);
        EXPECT_TRUE(WaitUntil([&] { return !Running(member); }, 30000)) << "the run outlived the program";
    }
    {
        SCOPED_TRACE("the run ended by itself");
        const QString dir = testenv::FreshDir("enclosingended"), ready = dir + "/ready", ids = dir + "/ids";
        const InNamespace run(unshare, made,
                              {ZELTAN_GUARDED_PROGRAM, ready, "end",
                               "sh -c \"$2\" sh \"$1\" &\n"
                               "for i in $(seq 6000); do [ -e \"$1\" ] && break; sleep 0.01; done\nexit 0",
                               ids, QString::fromLatin1(kParentLeavingTheGroup)});
        ASSERT_GT(run.pid, 0);
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(ready); }, 120000)) << "the run did not end";
        EXPECT_EQ(testfiles::ReadFile(ready), "0");
        ExpectTheRunEndedItsProcessAlone(ids);
    }
}

namespace {

// A child of this process with the number want, which waits to be killed, or 0 when another
// process has that number or took it first. Root only (the number is asked for through ns_last_pid).
pid_t ChildNumbered(pid_t want)
{
    QFile next("/proc/sys/kernel/ns_last_pid");
    if (!next.open(QIODevice::WriteOnly) || next.write(QByteArray::number(want - 1)) <= 0)
        return 0;
    next.close();
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;)
            ::pause();
    }
    if (child > 0 && child != want) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return child == want ? child : 0;
}

}  // namespace

// Where /proc shows an enclosing namespace's numbers, the guardian reads each process's own number
// from its status. A process of the run numbered 1000 (and so on) in the program's namespace, whose
// groups end the first 4 095 bytes of its status after "10" of that number, and a bystander
// numbered 10: once the program is killed, the guardian ends the run's process and never signals
// the bystander. Also the guarded runs of a user with many groups go there. The test runs itself
// in a namespace made without a /proc of its own. (Numbers and groups are root's to give.)
TEST(Process, TheGuardianSignalsNoOtherProcessThanTheOneItFoundWhereProcShowsAnEnclosingNamespace)
{
    if (!qEnvironmentVariableIsSet("ZELTAN_TEST_ENCLOSING")) {
        if (!CanAskForAProcessNumber())
            GTEST_SKIP() << "only root can give a process a number and groups of its choice";
        const QString unshare = QStandardPaths::findExecutable("unshare");
        if (unshare.isEmpty() || Process::ExecuteAndWait(unshare, {"--pid", "--fork", "/bin/true"}) != 0)
            GTEST_SKIP() << "the system lets no process namespace be made here";
        const QString self = QFileInfo("/proc/self/exe").symLinkTarget();
        qputenv("ZELTAN_TEST_ENCLOSING", "1");
        const int code = Process::ExecuteAndWait(
            unshare, {"--pid", "--fork", "/bin/sh", "-c", "\"$@\"; exit $?", "sh", self,
                      "--gtest_filter=Process.TheGuardianSignalsNoOtherProcessThanTheOneItFoundWhereProcShowsAnEnclosingNamespace:"
                      "Process.AGuardedRunGoesAndEndsWithTheProgramWhateverTheGroupsOfItsUser"});
        qunsetenv("ZELTAN_TEST_ENCLOSING");
        EXPECT_EQ(code, 0) << "the guardian's tests failed where /proc shows an enclosing namespace's numbers";
        return;
    }
    pid_t bystander = 0, member = 0;
    for (pid_t b = 10; b < 100 && member == 0; ++b) {
        if ((bystander = ChildNumbered(b)) == 0)
            continue;
        // The run's process is started below, once the program runs.
        member = b * 100;
        if (QFile::exists(QStringLiteral("/proc/%1").arg(member)) || ::kill(member, 0) == 0) {
            ::kill(bystander, SIGKILL);
            ::waitpid(bystander, nullptr, 0);
            member = 0;
        }
    }
    ASSERT_GT(member, 0) << "no numbers for the bystander and the run's process";
    GuardedProgram program;
    StartGuardedProgram(program, testenv::FreshDir("bystander"), false, "sleep 600 & wait", {});
    ASSERT_GT(program.pid, 0);
    // The run's process: it joins the run's group, tells the number /proc shows it under, takes the
    // groups it is given and waits to be killed.
    int up[2], down[2];
    ASSERT_EQ(::pipe(up), 0);
    ASSERT_EQ(::pipe(down), 0);
    QFile next("/proc/sys/kernel/ns_last_pid");
    ASSERT_TRUE(next.open(QIODevice::WriteOnly) && next.write(QByteArray::number(member - 1)) > 0);
    next.close();
    const pid_t child = ::fork();
    if (child == 0) {
        char link[32] = {};
        gid_t groups[4096];
        long count = 0;
        if (::setpgid(0, pid_t(program.group)) != 0 || ::readlink("/proc/self", link, sizeof link - 1) <= 0 ||
            ::write(up[1], link, sizeof link) != sizeof link || ::read(down[0], &count, sizeof count) != sizeof count ||
            count < 0 || count > 4096 || ::read(down[0], groups, sizeof(gid_t) * size_t(count)) != ssize_t(sizeof(gid_t) * size_t(count)) ||
            ::syscall(SYS_setgroups, count, groups) != 0 || ::write(up[1], "k", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ASSERT_EQ(child, member) << "another process took the run's process's number";
    char link[32] = {};
    ASSERT_EQ(::read(up[0], link, sizeof link), ssize_t(sizeof link));
    const pid_t shown = pid_t(QByteArray(link).toLong());
    // The status read once the process waits: its state's words ("R (running)", "S (sleeping)")
    // differ in length and come before its numbers.
    const auto waiting = [shown] {
        QByteArray read;
        WaitUntil([&] { return (read = cutstatus::Status(shown)).contains("\nState:\tS (sleeping)"); }, 30000);
        return read;
    };
    QByteArray status = waiting();
    const int last = int(status.mid(status.indexOf("\nNSpid:\t") + 8).split('\n').value(0).count('\t'));
    const auto groups = cutstatus::GroupsCutting(status, last, 2);
    ASSERT_TRUE(groups.has_value());
    const long count = long(groups->size());
    char done = 0;
    ASSERT_EQ(::write(down[1], &count, sizeof count), ssize_t(sizeof count));
    ASSERT_EQ(::write(down[1], groups->data(), sizeof(gid_t) * groups->size()), ssize_t(sizeof(gid_t) * groups->size()));
    ASSERT_EQ(::read(up[0], &done, 1), 1);
    for (const int fd : {up[0], up[1], down[0], down[1]})
        ::close(fd);
    status = waiting();
    ASSERT_TRUE(cutstatus::CutsAt(status, last, 2)) << status.toStdString();
    program.Kill();
    EXPECT_TRUE(WaitUntil([&] { return !Running(shown); }, 30000)) << "the run outlived the program";
    // The bystander is this process's child, known by the number of this namespace, not /proc's.
    EXPECT_EQ(::waitpid(bystander, nullptr, WNOHANG), 0) << "the guardian signalled process " << bystander << ", a bystander";
    for (const pid_t p : {member, bystander}) {
        ::kill(p, SIGKILL);
        ::waitpid(p, nullptr, 0);
    }
}

// Where /proc shows no process of the program (a namespace of its own whose /proc is not mounted,
// here one that is empty), no guardian could find the run's processes: a run that ends with the
// program runs without one and says so, and its own ends still end its group, a process in it that
// ignores the request to end included: the run's end and a stop. A run that does not end with the
// program is no such run. The test runs itself again in such a namespace.
TEST(Process, ARunGoesWithoutItsGuardianWhereProcShowsNoneOfTheProgramsProcesses)
{
    if (qEnvironmentVariableIsSet("ZELTAN_TEST_PROC_HIDDEN")) {
        for (const bool stop : {false, true}) {
            SCOPED_TRACE(stop ? "stopped" : "the run ends");
            const QString left = testenv::FreshDir("hidden") + "/left";
            // The process left notes its number (of this namespace, which /proc does not show).
            const QString script = QStringLiteral("( trap '' TERM; while :; do sleep 0.05; done ) & echo $! > \"$1.new\"; "
                                                  "mv \"$1.new\" \"$1\"\n%1")
                                       .arg(stop ? "wait" : "exit 0");
            const ProcessOutcome outcome = Process::Run("/bin/sh", {"-c", script, "sh", left}, 10,
                                                        [&] { return !(stop && QFile::exists(left)); }, GuardedGroup());
            EXPECT_EQ(outcome.end, stop ? ProcessOutcome::Stopped : ProcessOutcome::Exited) << outcome.detail.toStdString();
            EXPECT_TRUE(outcome.unguarded);
            const pid_t member = pid_t(QString::fromLatin1(testfiles::ReadFile(left)).trimmed().toLong());
            ASSERT_GT(member, 1);
            EXPECT_NE(::kill(member, 0), 0) << "the run's process outlived the run";
            ::kill(member, SIGKILL);
        }
        const ProcessOutcome plain = Process::Run("/bin/true", {}, 10, {});
        EXPECT_EQ(plain.end, ProcessOutcome::Exited);
        EXPECT_FALSE(plain.unguarded);
        return;
    }
    EXPECT_FALSE(Process::Run("/bin/true", {}, 10, {}, GuardedGroup()).unguarded) << "a guarded run here";
    const QString unshare = QStandardPaths::findExecutable("unshare");
    const QStringList made = NamespaceOptions(unshare, {"--mount", "--pid", "--fork"});
    if (made.isEmpty())
        GTEST_SKIP() << "the system lets no process namespace be made here";
    const QString self = QFileInfo("/proc/self/exe").symLinkTarget();
    qputenv("ZELTAN_TEST_PROC_HIDDEN", "1");
    const int code = Process::ExecuteAndWait(
        unshare, made + QStringList{"/bin/sh", "-c", "mount -t tmpfs none /proc && exec \"$@\"", "sh", self,
                                    "--gtest_filter=Process.ARunGoesWithoutItsGuardianWhereProcShowsNoneOfTheProgramsProcesses"});
    qunsetenv("ZELTAN_TEST_PROC_HIDDEN");
    EXPECT_EQ(code, 0) << "a run where /proc shows none of the program's processes did not go as it should";
}

// A process of the run's group whose parent left the group after starting it (for a session of
// its own) is no child of the program, adopted or not: each end of the run, its own end or a stop,
// still ends it, though it ignores the request to end. The parent, which left, is not ended.
TEST(Process, EachEndOfARunEndsAProcessWhoseParentLeftTheGroup)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "the process ends");
        const QString dir = testenv::FreshDir("parentleft");
        const QString ids = dir + "/ids";
        // The leader ends (or waits) once the parent has left.
        const QString script = QStringLiteral(
            "sh -c \"$2\" sh \"$1\" &\n"
            "for i in $(seq 6000); do [ -e \"$1\" ] && break; sleep 0.01; done\n%1").arg(stop ? "wait" : "exit 0");
        const ProcessOutcome outcome =
            Process::Run("/bin/sh", {"-c", script, "sh", ids, QString::fromLatin1(kParentLeavingTheGroup)}, 10,
                         [&] { return !(stop && QFile::exists(ids)); }, GuardedGroup());
        EXPECT_EQ(outcome.end, stop ? ProcessOutcome::Stopped : ProcessOutcome::Exited);
        ExpectTheRunEndedItsProcessAlone(ids);
        EXPECT_EQ(GuardedRuns(), 0);
    }
}

// The end of a run tells whether anything of its group is left from the run's own processes: it
// reads nothing of the machine's other processes, however many there are.
TEST(Process, TheEndOfARunReadsNoOtherProcess)
{
    const auto reads = [] {
        for (const QByteArray& line : testfiles::ReadFile("/proc/self/io").split('\n'))
            if (line.startsWith("syscr:"))
                return line.mid(6).trimmed().toLongLong();
        return -1LL;
    };
    ASSERT_GE(reads(), 0);
    // The guardian is up before the run looked at.
    ASSERT_EQ(Process::Run("/bin/true", {}, 10, {}, GuardedGroup()).end, ProcessOutcome::Exited);
    // Processes of the machine that are none of the run's.
    constexpr int kOthers = 256;
    std::vector<pid_t> others;
    for (int k = 0; k < kOthers; ++k) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (;;)
                ::pause();
        }
        if (child > 0)
            others.push_back(child);
    }
    const long long before = reads();
    const ProcessOutcome outcome = Process::Run("/bin/sh", {"-c", "sleep 0.05 & exit 0"}, 10, {}, GuardedGroup());
    const long long during = reads() - before;
    for (const pid_t child : others) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(outcome.end, ProcessOutcome::Exited);
    EXPECT_LT(during, kOthers / 4) << "reads of a run: they grow with the machine's processes";
}

// A group whose leader has ended and been reaped, and whose last process ends (is killed, and
// reaped as the system reaps an orphan) while the group is being ended: a process that asks for
// the group's number then does not get it, and the end of the group never reaches it. (Asking the
// system for a number takes root.)
TEST(Process, EndingAGroupNeverReachesAProcessThatAsksForItsNumber)
{
    if (!CanAskForAProcessNumber())
        GTEST_SKIP() << "only root can ask for a process number";
    // The group's left process is reaped here once its parent, the group's leader, has ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const QString dir = testenv::FreshDir("decoy");
    const QString left = dir + "/left";
    // The left process ignores the request to end, and only then renames its id into place; the
    // leader ends once it is there (within a minute), so that the request never comes before.
    const QString script = "sh -c 'trap \"\" TERM; echo $$ > \"$0.new\"; mv \"$0.new\" \"$0\"; exec sleep 600' \"$1\" & "
                           "for i in $(seq 6000); do [ -e \"$1\" ] && break; sleep 0.01; done";
    qint64 group = 0, decoy = 0;
    bool asked = false;
    ProcessTies ties = GuardedGroup();
    ties.started = [&](qint64 g) { group = g; };
    const ProcessOutcome outcome = Process::Run("/bin/sh", {"-c", script, "sh", left}, 10, [&] {
        // Once the leader is reaped, the group is being ended.
        if (asked || group <= 1 || QFile::exists("/proc/" + QString::number(group)))
            return true;
        asked = true;
        const qint64 member = QString::fromLatin1(testfiles::ReadFile(left)).trimmed().toLongLong();
        if (member <= 1 || ::kill(pid_t(member), SIGKILL) != 0)
            return true;
        ::waitpid(pid_t(member), nullptr, 0);
        decoy = DecoyAt(pid_t(group), false, 0);
        return true;
    }, ties);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_EQ(outcome.end, ProcessOutcome::Exited);
    EXPECT_TRUE(asked);
    if (decoy != 0) {
        EXPECT_TRUE(Running(decoy)) << "the end of the group reached the process that took its number";
        ::kill(pid_t(decoy), SIGKILL);
        ::waitpid(pid_t(decoy), nullptr, 0);
    }
    EXPECT_EQ(decoy, 0) << "the group's number was given to another process while the group was ended";
}
