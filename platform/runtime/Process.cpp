#include "platform/runtime/Process.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// How long a killed process is waited for: it ends at once unless the system holds it (a
// network file system that does not answer).
constexpr int kKilledWaitMs = 10000;
// The grace a process that is asked to end by Run gets before it is killed.
constexpr int kStopGraceMs = 2000;

// Whether the process of /proc/<name> belongs to group and has not ended. A process that has
// ended stays in its group until it is reaped, which for one whose parent is gone is up to the
// system, and it holds nothing then.
bool LiveMemberOf(const char* name, pid_t group)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", name);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    text[n] = '\0';
    // "pid (name) state ppid pgrp ...": the name may hold anything but ends at the last ')'.
    const char* end = std::strrchr(text, ')');
    char state = 0;
    long ppid = 0, pgrp = 0;
    if (!end || std::sscanf(end + 1, " %c %ld %ld", &state, &ppid, &pgrp) != 3)
        return false;
    return pgrp == group && state != 'Z' && state != 'X';
}

// Whether any process of group still runs.
bool GroupRuns(pid_t group)
{
    if (::kill(-group, 0) != 0 && errno == ESRCH)
        return false;  // the common case at a run's end: nothing is left
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return true;
    bool runs = false;
    while (!runs) {
        const dirent* entry = ::readdir(proc);
        if (!entry)
            break;
        if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9')
            runs = LiveMemberOf(entry->d_name, group);
    }
    ::closedir(proc);
    return runs;
}

}  // namespace

Process::Process() : process_(std::make_unique<QProcess>()) {}

Process::~Process()
{
    if (group_ != 0 && (IsRunning() || GroupRuns(pid_t(group_))))
        ::kill(-pid_t(group_), SIGKILL);
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(kKilledWaitMs);
    }
}

bool Process::Start(const QString& program, const QStringList& args, const ProcessTies& ties)
{
    if (process_->state() != QProcess::NotRunning)
        return false;
    started_ = false;
    group_ = 0;
    if (program.isEmpty())
        return false;
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (ties.endWithProgram || ties.ownGroup || !ties.inherited.empty()) {
        // Runs in the child between fork and exec: only calls that are safe there.
        process_->setChildProcessModifier([end = ties.endWithProgram, group = ties.ownGroup, parent = ::getpid(),
                                           fds = ties.inherited] {
            if (group)
                ::setpgid(0, 0);
            if (end) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                // The program may have gone before the signal was asked for.
                if (::getppid() != parent)
                    ::_exit(127);
            }
            for (const int fd : fds) {
                const int flags = ::fcntl(fd, F_GETFD);
                if (flags >= 0)
                    ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
            }
        });
    } else {
        process_->setChildProcessModifier({});
    }
    process_->start(program, args, QIODevice::ReadWrite);
    if (!process_->waitForStarted(-1))
        return false;
    process_->closeWriteChannel();
    started_ = true;
    // The group is the process's own only when the child could make it so.
    const pid_t pid = pid_t(process_->processId());
    if (ties.ownGroup && pid > 0 && ::getpgid(pid) == pid)
        group_ = pid;
    return true;
}

bool Process::WaitForFinished(int ms)
{
    if (process_->state() == QProcess::NotRunning)
        return true;
    process_->waitForFinished(ms);
    return process_->state() == QProcess::NotRunning;
}

bool Process::IsRunning() const
{
    return process_->state() != QProcess::NotRunning;
}

int Process::ExitCode() const
{
    if (!started_ || IsRunning() || process_->exitStatus() != QProcess::NormalExit)
        return -1;
    return process_->exitCode();
}

qint64 Process::ProcessId() const
{
    return IsRunning() ? process_->processId() : 0;
}

QByteArray Process::ReadAllStandardOutput()
{
    return process_->readAllStandardOutput();
}

void Process::Stop(int graceMs)
{
    if (group_ != 0) {
        EndGroup(graceMs);
        return;
    }
    if (!IsRunning())
        return;
    process_->terminate();
    if (!process_->waitForFinished(graceMs) && IsRunning()) {
        process_->kill();
        process_->waitForFinished(kKilledWaitMs);
    }
}

bool Process::WaitForGroup(int ms)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    for (;;) {
        // The process itself is reaped here once it has ended.
        const bool leader = IsRunning() && !process_->waitForFinished(10);
        if (!leader && !GroupRuns(pid_t(group_)))
            return true;
        if (Clock::now() >= until)
            return false;
        if (!leader)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Process::EndGroup(int graceMs)
{
    const pid_t group = pid_t(group_);
    if (group == 0 || (!IsRunning() && !GroupRuns(group))) {
        group_ = 0;
        return;
    }
    // While the process or a member of its group lives, the group's number is not given to another.
    ::kill(-group, SIGTERM);
    if (!WaitForGroup(graceMs)) {
        ::kill(-group, SIGKILL);
        if (!WaitForGroup(kKilledWaitMs))
            return;  // kept, so that the object's end kills what is left
    }
    group_ = 0;
}

int Process::ExecuteAndWait(const QString& program, const QStringList& args, const std::function<void()>& eachSecond)
{
    const ProcessOutcome outcome = Run(program, args, 1000, [&] {
        if (eachSecond)
            eachSecond();
        return true;
    });
    return outcome.exitCode;
}

ProcessOutcome Process::Run(const QString& program, const QStringList& args, int pollMs,
                            const std::function<bool()>& keepWaiting, const ProcessTies& ties)
{
    ProcessOutcome outcome;
    // Say which of the common reasons keeps the program from starting before trying it: the
    // process layer itself only reports that it could not start.
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(path);
    if (program.isEmpty() || path.isEmpty() || !info.exists()) {
        outcome.end = ProcessOutcome::NotFound;
        return outcome;
    }
    if (info.isDir() || !info.isExecutable()) {
        outcome.end = ProcessOutcome::NotExecutable;
        return outcome;
    }

    Process process;
    if (!process.Start(program, args, ties)) {
        outcome.end = ProcessOutcome::NotStarted;
        outcome.detail = process.process_->errorString();
        return outcome;
    }
    while (!process.WaitForFinished(pollMs)) {
        if (keepWaiting && !keepWaiting()) {
            process.Stop(kStopGraceMs);
            outcome.end = ProcessOutcome::Stopped;
            return outcome;
        }
    }
    // What the process started and left behind ends with it.
    process.EndGroup(kStopGraceMs);
    if (process.process_->exitStatus() == QProcess::CrashExit) {
        // On this system the exit code of a crashed process is the signal that ended it.
        outcome.end = ProcessOutcome::Signalled;
        outcome.signal = process.process_->exitCode();
        return outcome;
    }
    outcome.end = ProcessOutcome::Exited;
    outcome.exitCode = process.ExitCode();
    return outcome;
}

}  // namespace platform
