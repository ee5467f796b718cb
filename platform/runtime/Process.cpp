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
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// How long a killed process is waited for: it ends at once unless the system holds it (a
// network file system that does not answer).
constexpr int kKilledWaitMs = 10000;
// The grace a process that is asked to end by Run gets before it is killed.
constexpr int kStopGraceMs = 2000;

// What follows, up to the end of this namespace, is also run by the guardian, a process forked
// from the program that never starts another program: only calls that are safe after a fork (no
// allocation, no locks, no formatted input or output).

// Reads at most size - 1 bytes of the file at path into text, ended by a NUL; the count, or -1.
ssize_t ReadSmallFile(const char* path, char* text, size_t size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ssize_t n = -1;
    do
        n = ::read(fd, text, size - 1);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    text[n > 0 ? n : 0] = '\0';
    return n;
}

// The decimal number at *at, after any blanks; *at moves past it. -1 when there is none.
long ReadNumber(const char** at)
{
    const char* p = *at;
    while (*p == ' ')
        ++p;
    if (*p < '0' || *p > '9')
        return -1;
    long n = 0;
    while (*p >= '0' && *p <= '9' && n < 100000000000L)
        n = n * 10 + (*p++ - '0');
    *at = p;
    return n;
}

// Whether the process of /proc/<name> belongs to group and has not ended. A process that has
// ended stays in its group until it is reaped, which for one whose parent is gone is up to the
// system, and it holds nothing then.
bool LiveMemberOf(const char* name, pid_t group)
{
    char path[64] = "/proc/";
    size_t at = std::strlen(path);
    for (const char* c = name; *c && at < sizeof path - 6; ++c)
        path[at++] = *c;
    std::memcpy(path + at, "/stat", 6);
    char text[512];
    if (ReadSmallFile(path, text, sizeof text) <= 0)
        return false;
    // "pid (name) state ppid pgrp ...": the name may hold anything but ends at the last ')'.
    const char* p = std::strrchr(text, ')');
    if (!p || p[1] != ' ' || !p[2])
        return false;
    const char state = p[2];
    p += 3;
    const long ppid = ReadNumber(&p), pgrp = ReadNumber(&p);
    return ppid >= 0 && pgrp == group && state != 'Z' && state != 'X';
}

// Whether any process of group still runs.
bool GroupRuns(pid_t group)
{
    if (::kill(-group, 0) != 0 && errno == ESRCH)
        return false;  // the common case at a run's end: nothing is left
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0)
        return true;
    bool runs = false;
    alignas(8) char entries[4096];
    while (!runs) {
        const long n = ::syscall(SYS_getdents64, proc, entries, sizeof entries);
        if (n <= 0)
            break;
        for (long at = 0; at < n && !runs;) {
            // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
            unsigned short length = 0;
            std::memcpy(&length, entries + at + 16, sizeof length);
            const char* name = entries + at + 19;
            if (name[0] >= '1' && name[0] <= '9')
                runs = LiveMemberOf(name, group);
            at += length ? length : n;
        }
    }
    ::close(proc);
    return runs;
}

long MonotonicMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Waits at most ms until no process of group runs; whether none does.
bool WaitAlone(pid_t group, int ms)
{
    const long until = MonotonicMs() + ms;
    while (GroupRuns(group)) {
        if (MonotonicMs() >= until)
            return false;
        const timespec step{0, 10 * 1000 * 1000};
        ::nanosleep(&step, nullptr);
    }
    return true;
}

// Closes every descriptor of this process but keep.
void CloseAllBut(int keep)
{
#ifdef SYS_close_range
    if ((keep == 0 || ::syscall(SYS_close_range, 0u, unsigned(keep) - 1, 0u) == 0) &&
        ::syscall(SYS_close_range, unsigned(keep) + 1, ~0u, 0u) == 0)
        return;
#endif
    rlimit limit{};
    const long count = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                           ? long(std::min<rlim_t>(limit.rlim_cur, 1 << 20))
                           : 1 << 16;
    for (long fd = 0; fd < count; ++fd)
        if (fd != keep)
            ::close(int(fd));
}

// The guardian of a process group: forked from the program before the process starts, it reads
// link, where the process writes its id (the group's) before it starts its program and the
// program writes once it has ended the group itself. When link ends without the latter (the
// program has ended, however: only it and the process before its start hold the other end, and
// nothing started from them inherits it), the guardian ends the group as the program's stop
// does. It leaves the program's session, so that a terminal's signals to the program's
// processes do not reach it, and ignores the signals that end the program.
[[noreturn]] void Guard(int link, int graceMs)
{
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE})
        ::sigaction(signal, &ignore, nullptr);
    ::setsid();
    CloseAllBut(link);
    pid_t group = 0;
    size_t known = 0;
    for (;;) {
        char bytes[16];
        const ssize_t n = ::read(link, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t k = 0; k < n; ++k) {
            if (known == sizeof group)
                ::_exit(0);  // the program has ended the group itself
            reinterpret_cast<char*>(&group)[known++] = bytes[k];
        }
    }
    if (known == sizeof group && group > 1 && GroupRuns(group)) {
        ::kill(-group, SIGTERM);
        if (!WaitAlone(group, graceMs)) {
            ::kill(-group, SIGKILL);
            WaitAlone(group, kKilledWaitMs);
        }
    }
    ::_exit(0);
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
    ReleaseGuardian();
}

void Process::ReleaseGuardian()
{
    if (guardianLink_ >= 0) {
        ::send(guardianLink_, "!", 1, MSG_NOSIGNAL);
        ::close(guardianLink_);
        guardianLink_ = -1;
    }
    if (guardian_ == 0)
        return;
    // It ends as soon as it reads the word; one that does not (stopped by someone) is killed.
    const pid_t pid = pid_t(guardian_);
    guardian_ = 0;
    for (int waited = 0; waited < 2000; ++waited) {
        const pid_t got = ::waitpid(pid, nullptr, WNOHANG);
        if (got == pid || (got < 0 && errno != EINTR))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

bool Process::Start(const QString& program, const QStringList& args, const ProcessTies& ties)
{
    if (process_->state() != QProcess::NotRunning)
        return false;
    started_ = false;
    group_ = 0;
    ReleaseGuardian();
    if (program.isEmpty())
        return false;
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (ties.endWithProgram && ties.ownGroup) {
        // The guardian holds one end of the socket, this object the other; the process writes
        // its group's id to it before its program starts, which closes its copy.
        int link[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, link) != 0)
            return false;
        const pid_t pid = ::fork();
        if (pid == 0)
            Guard(link[1], kStopGraceMs);
        ::close(link[1]);
        if (pid < 0) {
            ::close(link[0]);
            return false;
        }
        guardian_ = pid;
        guardianLink_ = link[0];
    }
    if (ties.endWithProgram || ties.ownGroup || !ties.inherited.empty() || ties.errorOutput >= 0) {
        // Runs in the child between fork and exec: only calls that are safe there.
        process_->setChildProcessModifier([end = ties.endWithProgram, group = ties.ownGroup, parent = ::getpid(),
                                           guardian = guardianLink_, fds = ties.inherited, errors = ties.errorOutput] {
            if (errors >= 0)
                ::dup2(errors, STDERR_FILENO);
            if (group)
                ::setpgid(0, 0);
            if (guardian >= 0) {
                const pid_t self = ::getpid();
                ::send(guardian, &self, sizeof self, MSG_NOSIGNAL);
            }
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
    if (!process_->waitForStarted(-1)) {
        ReleaseGuardian();
        return false;
    }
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

bool Process::WaitForGroup(int ms, int tickMs, const std::function<void()>& tick)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    Clock::time_point nextTick = Clock::now() + std::chrono::milliseconds(tickMs);
    for (;;) {
        // The process itself is reaped here once it has ended.
        const bool leader = IsRunning() && !process_->waitForFinished(10);
        if (!leader && !GroupRuns(pid_t(group_)))
            return true;
        const Clock::time_point now = Clock::now();
        if (now >= until)
            return false;
        if (tick && now >= nextTick) {
            tick();
            nextTick = Clock::now() + std::chrono::milliseconds(tickMs);
        }
        if (!leader)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Process::EndGroup(int graceMs, int tickMs, const std::function<void()>& tick)
{
    const pid_t group = pid_t(group_);
    if (group == 0 || (!IsRunning() && !GroupRuns(group))) {
        group_ = 0;
        ReleaseGuardian();
        return;
    }
    // While the process or a member of its group lives, the group's number is not given to another.
    ::kill(-group, SIGTERM);
    if (!WaitForGroup(graceMs, tickMs, tick)) {
        ::kill(-group, SIGKILL);
        if (!WaitForGroup(kKilledWaitMs, tickMs, tick))
            return;  // kept, so that the object's end kills what is left
    }
    group_ = 0;
    ReleaseGuardian();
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
    // While what is left of the group is ended, the caller's events keep going.
    const auto tick = [&] {
        if (keepWaiting)
            keepWaiting();
    };
    while (!process.WaitForFinished(pollMs)) {
        if (keepWaiting && !keepWaiting()) {
            if (process.group_ != 0)
                process.EndGroup(kStopGraceMs, pollMs, tick);
            else
                process.Stop(kStopGraceMs);
            outcome.end = ProcessOutcome::Stopped;
            return outcome;
        }
    }
    // What the process started and left behind ends with it.
    process.EndGroup(kStopGraceMs, pollMs, tick);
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

ErrorOutput::ErrorOutput()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    // Only this end waits for nothing: the process's writes wait for room as they would anywhere.
    if (::fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    read_ = ends[0];
    write_ = ends[1];
}

ErrorOutput::~ErrorOutput()
{
    for (const int fd : {read_, write_})
        if (fd >= 0)
            ::close(fd);
}

void ErrorOutput::Take()
{
    if (read_ < 0)
        return;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(read_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes_.append(chunk, qsizetype(n));
        if (bytes_.size() > kErrorOutputMost)
            bytes_.remove(0, bytes_.size() - kErrorOutputMost);
    }
}

QByteArray ErrorOutput::Read()
{
    Take();
    return bytes_;
}

}  // namespace platform
