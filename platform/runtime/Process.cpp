#include "platform/runtime/Process.h"

#include "platform/runtime/ProcessGroup.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// The grace a process that is asked to end by Run gets before it is killed.
constexpr int kStopGraceMs = kGroupGraceMs;

// The guardian of this program's runs that end with it (platform/guardian): started by the
// first such run and kept for the program's life, started anew at once should it end. link is this
// program's end of its socket; table the memory file of the runs in progress, mapped at groups,
// which every guardian is given.
struct Guardian {
    std::mutex mutex;
    pid_t pid = 0;
    int link = -1;
    int table = -1;
    GuardianTable* groups = nullptr;
    bool taken[kGuardianSlots] = {};  // the slots given to runs
    bool watched = false;             // a thread waits for the guardian's end
    int groupsHeld = 0;               // runs in groups of their own that have not been let go
    bool reaperBefore = false;        // the program adopted orphans before the first of them
};

Guardian& TheGuardian()
{
    // Never destroyed: a run may end after the program's static objects have gone.
    static Guardian* guardian = new Guardian;
    return *guardian;
}

// The guardian's program, which lies beside this library (in the build and where it is installed).
QString GuardianProgram()
{
    static const QString path = [] {
        Dl_info info{};
        if (::dladdr(reinterpret_cast<void*>(&GuardianProgram), &info) == 0 || !info.dli_fname)
            return QString();
        return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QStringLiteral("/" ZELTAN_GUARDIAN);
    }();
    return path;
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The table of the runs in progress, made once; false with *why when it cannot be. Called with the
// guardian's mutex held.
bool GuardianTableReady(Guardian& g, QString* why)
{
    if (g.groups)
        return true;
    const int table = int(::syscall(SYS_memfd_create, "zeltan-runs", unsigned(MFD_CLOEXEC)));
    if (table < 0 || ::ftruncate(table, sizeof(GuardianTable)) != 0) {
        *why = QStringLiteral("no table of the runs for their guardian: %1").arg(SystemError(errno));
        if (table >= 0)
            ::close(table);
        return false;
    }
    void* groups = ::mmap(nullptr, sizeof(GuardianTable), PROT_READ | PROT_WRITE, MAP_SHARED, table, 0);
    if (groups == MAP_FAILED) {
        *why = QStringLiteral("no table of the runs for their guardian: %1").arg(SystemError(errno));
        ::close(table);
        return false;
    }
    // Above the guardian's descriptors 3 and 4, so that giving it the socket does not close this.
    const int kept = ::fcntl(table, F_DUPFD_CLOEXEC, 5);
    ::close(table);
    if (kept < 0) {
        *why = QStringLiteral("no table of the runs for their guardian: %1").arg(SystemError(errno));
        ::munmap(groups, sizeof(GuardianTable));
        return false;
    }
    g.table = kept;
    g.groups = static_cast<GuardianTable*>(groups);
    return true;
}

void WatchGuardian();

// Whether /proc shows this program's processes so that the guardian can find them: under the
// numbers of the program's own process namespace, or of an enclosing one that tells this one's.
// Read once for the program's life.
bool ProcShowsOwnProcesses()
{
    static const bool shows = [] {
        char text[kProcessStatusBytes];
        return ProcLevel(text, sizeof text) >= 0;
    }();
    return shows;
}

// The guardian's end of the socket, the guardian started when there is none or the one there was
// has gone (someone ended it); -1 with *why when it cannot be started. Called with its mutex held.
int GuardianLink(Guardian& g, QString* why)
{
    if (g.link >= 0) {
        pollfd link{g.link, POLLRDHUP, 0};
        if (::poll(&link, 1, 0) == 0 || (link.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) == 0)
            return g.link;
        // It has closed its end: it has ended, or is ending.
        ::close(g.link);
        g.link = -1;
        ::kill(g.pid, SIGKILL);
        ::waitpid(g.pid, nullptr, 0);
        g.pid = 0;
    }
    if (!GuardianTableReady(g, why))
        return -1;
    const QString program = GuardianProgram();
    const QByteArray path = QFile::encodeName(program);
    int link[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, link) != 0) {
        *why = QStringLiteral("no socket for the guardian of the run: %1").arg(SystemError(errno));
        return -1;
    }
    // The guardian's end above its descriptors 3 and 4, for the same reason as the table.
    if (link[1] < 5) {
        const int above = ::fcntl(link[1], F_DUPFD_CLOEXEC, 5);
        ::close(link[1]);
        if (above < 0) {
            *why = QStringLiteral("no socket for the guardian of the run: %1").arg(SystemError(errno));
            ::close(link[0]);
            return -1;
        }
        link[1] = above;
    }
    // Started without the program's environment, signal mask or session; its end of the socket is
    // its descriptor 3, the table its descriptor 4, and its output goes nowhere.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, link[1], 3);
    ::posix_spawn_file_actions_adddup2(&actions, g.table, 4);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char name[] = ZELTAN_GUARDIAN;
    char* argv[] = {name, nullptr};
    char* envp[] = {nullptr};
    pid_t pid = 0;
    const int refused = program.isEmpty() ? ENOENT : ::posix_spawn(&pid, path.constData(), &actions, &attributes, argv, envp);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(link[1]);
    if (refused != 0) {
        ::close(link[0]);
        // Without it a run could outlive the program with the locks it holds: no run starts.
        *why = QStringLiteral("the guardian that ends the run with the program, %1, cannot be started: %2. Install "
                              "the program again.")
                   .arg(program.isEmpty() ? QStringLiteral(ZELTAN_GUARDIAN) : program, SystemError(refused));
        return -1;
    }
    g.pid = pid;
    g.link = link[0];
    if (!g.watched) {
        g.watched = true;
        std::thread(WatchGuardian).detach();
    }
    return g.link;
}

// Waits for the end of each guardian in turn and starts the next at once, with the table of the
// runs in progress: only the program and its guardian ended together leave a run. Ends when no
// guardian can be started; the next run that starts one waits for it again.
void WatchGuardian()
{
    // The program's signals are taken by its other threads, as before this one was.
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
    Guardian& g = TheGuardian();
    for (;;) {
        int watched = -1;
        {
            const std::lock_guard<std::mutex> hold(g.mutex);
            QString why;
            if (GuardianLink(g, &why) >= 0)
                watched = ::fcntl(g.link, F_DUPFD_CLOEXEC, 0);
            if (watched < 0) {
                g.watched = false;
                return;
            }
        }
        // The guardian sends nothing: the socket wakes this only at its end.
        pollfd link{watched, POLLRDHUP, 0};
        while (::poll(&link, 1, -1) < 0 && errno == EINTR) {
        }
        ::close(watched);
    }
}

// Gives a run a slot of the table; -1 with *why when every slot is taken. Called with the
// guardian's mutex held.
int TakeSlot(Guardian& g, QString* why)
{
    for (int slot = 0; slot < kGuardianSlots; ++slot)
        if (!g.taken[slot]) {
            g.taken[slot] = true;
            __atomic_store_n(&g.groups->groups[slot], 0, __ATOMIC_SEQ_CST);
            __atomic_store_n(&g.groups->shownGroups[slot], 0, __ATOMIC_SEQ_CST);
            return slot;
        }
    *why = QStringLiteral("%1 runs are in progress, as many as their guardian can end with the program").arg(kGuardianSlots);
    return -1;
}

// While a run in a group of its own is in progress the program adopts the orphans of its
// descendants (a child subreaper): every process a run's group is left with once its leader has
// ended is then a child of the program, so that whether any is left is told by the program's own
// children, not by a look at every process of the system. False with *why when the system
// refuses it. Called with the guardian's mutex held.
bool AdoptOrphans(Guardian& g, QString* why)
{
    if (g.groupsHeld == 0) {
        int before = 0;
        ::prctl(PR_GET_CHILD_SUBREAPER, &before);
        g.reaperBefore = before != 0;
        if (!g.reaperBefore && ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
            *why = QStringLiteral("the run's processes cannot be kept as this program's: %1").arg(SystemError(errno));
            return false;
        }
    }
    ++g.groupsHeld;
    return true;
}

// Ends what AdoptOrphans began once no run needs it. Called with the guardian's mutex held.
void LeaveOrphans(Guardian& g)
{
    if (g.groupsHeld > 0 && --g.groupsHeld == 0 && !g.reaperBefore)
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Whether a child of the program in group, this program's run's own, still runs, once the group's
// leader has been reaped. The program adopts the orphans of a run (AdoptOrphans), so every process
// of the group is its child or a descendant of one that runs: the members that have ended are
// reaped here, and the holder of the group's number, a child that sends no signal at its end, is
// not among the children this wait sees. Any doubt: it runs. A process of the group whose parent
// left the group and still runs is not among them (Process::OthersOfGroupRun).
bool OwnGroupRuns(pid_t group)
{
    for (;;) {
        siginfo_t ended{};
        if (::waitid(P_PGID, id_t(group), &ended, WEXITED | WNOHANG) != 0) {
            if (errno == EINTR)
                continue;
            return errno != ECHILD;
        }
        if (ended.si_pid == 0)
            return true;  // a child of the group that has not ended
    }
}

}  // namespace

int GuardedRuns()
{
    Guardian& g = TheGuardian();
    const std::lock_guard<std::mutex> hold(g.mutex);
    int runs = 0;
    for (int slot = 0; g.groups && slot < kGuardianSlots; ++slot)
        runs += __atomic_load_n(&g.groups->groups[slot], __ATOMIC_SEQ_CST) != 0;
    return runs;
}

qint64 GuardedGroupStart(qint64 group)
{
    Guardian& g = TheGuardian();
    const std::lock_guard<std::mutex> hold(g.mutex);
    for (int slot = 0; g.groups && group > 1 && slot < kGuardianSlots; ++slot)
        if (g.taken[slot] && __atomic_load_n(&g.groups->groups[slot], __ATOMIC_SEQ_CST) == group)
            return __atomic_load_n(&g.groups->starts[slot], __ATOMIC_SEQ_CST);
    return 0;
}

Process::Process() : process_(std::make_unique<QProcess>()) {}

Process::~Process()
{
    if (group_ != 0 && (IsRunning() || OwnGroupRuns(pid_t(group_)) || OthersOfGroupRun()))
        ::kill(-pid_t(group_), SIGKILL);
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(kKilledWaitMs);
    }
    ReleaseGuardian();
}

void Process::GuardGroup(qint64 group, qint64 shown)
{
    if (slot_ >= 0) {
        Guardian& g = TheGuardian();
        const std::lock_guard<std::mutex> hold(g.mutex);
        if (group != 0)
            __atomic_store_n(&g.groups->shownGroups[slot_], std::int32_t(shown), __ATOMIC_SEQ_CST);
        __atomic_store_n(&g.groups->groups[slot_], std::int32_t(group), __ATOMIC_SEQ_CST);
    }
}

void Process::ReleaseGuardian()
{
    // The guardian lets the group go before its number may be given to another process.
    if (slot_ >= 0) {
        Guardian& g = TheGuardian();
        const std::lock_guard<std::mutex> hold(g.mutex);
        __atomic_store_n(&g.groups->groups[slot_], 0, __ATOMIC_SEQ_CST);
        g.taken[slot_] = false;
        slot_ = -1;
    }
    if (holder_ > 0) {
        ::waitpid(pid_t(holder_), nullptr, __WALL);
        holder_ = 0;
    }
    others_ = false;
    if (adopting_) {
        Guardian& g = TheGuardian();
        const std::lock_guard<std::mutex> hold(g.mutex);
        LeaveOrphans(g);
        adopting_ = false;
    }
}

namespace {

// A process of this program's own in group that ends at once and is left unreaped: while it is,
// the group's number is given to no other process, whatever the group's own processes do and
// whoever reaps its leader, so that a signal to the group by its number reaches only its own. It
// sends no signal at its end, so that only a wait that asks for such children (__WALL) sees it:
// the look for what is left of the group does not. 0 when it could not join the group. With shown,
// the group's number as /proc shows it is read there (0 when it cannot be).
pid_t HoldGroupNumber(pid_t group, qint64* shown = nullptr)
{
    // The parent waits until the child has ended, which does nothing but join the group (and read
    // its own stat) on a stack of its own; no signal handler runs in the child, which shares this
    // program's memory.
    struct Join {
        pid_t group;
        qint64* shown;
        static int Run(void* what)
        {
            Join& join = *static_cast<Join*>(what);
            if (::setpgid(0, join.group) != 0)
                return 1;
            if (join.shown) {
                ProcessStat own;
                *join.shown = ReadProcessStat("/proc/self/stat", &own) ? own.group : 0;
            }
            return 0;
        }
    };
    Join join{group, shown};
    alignas(16) char stack[16 * 1024];
    sigset_t all, before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t holder = ::clone(&Join::Run, stack + sizeof stack, CLONE_VM | CLONE_VFORK, &join);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (holder <= 0)
        return 0;
    siginfo_t ended{};
    if (::waitid(P_PID, id_t(holder), &ended, WEXITED | WNOWAIT | __WALL) == 0 && ended.si_code == CLD_EXITED &&
        ended.si_status == 0)
        return holder;
    ::waitpid(holder, nullptr, __WALL);
    return 0;
}

}  // namespace

bool Process::Start(const QString& program, const QStringList& args, const ProcessTies& ties)
{
    if (process_->state() != QProcess::NotRunning)
        return false;
    started_ = false;
    group_ = 0;
    failure_.clear();
    unguarded_ = false;
    ReleaseGuardian();
    if (program.isEmpty())
        return false;
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!keepOutput_)
        process_->setStandardOutputFile(QProcess::nullDevice());
    // The slot of the guardian's table that the process writes its group, and its start, into.
    std::int32_t* slot = nullptr;
    std::int64_t* slotStart = nullptr;
    std::int32_t* slotSession = nullptr;
    std::int32_t* slotShown = nullptr;
    if (ties.ownGroup) {
        Guardian& g = TheGuardian();
        std::unique_lock<std::mutex> lock(g.mutex);
        // A guardian that could not find the run's processes would end nothing with the program: the
        // process runs without one, and every end but the program's death still ends its group.
        unguarded_ = ties.endWithProgram && !ProcShowsOwnProcesses();
        if (ties.endWithProgram && !unguarded_) {
            if (GuardianLink(g, &failure_) < 0 || (slot_ = TakeSlot(g, &failure_)) < 0)
                return false;
            slot = &g.groups->groups[slot_];
            slotStart = &g.groups->starts[slot_];
            slotSession = &g.groups->sessions[slot_];
            slotShown = &g.groups->shownGroups[slot_];
            if (!statText_)
                statText_ = std::make_unique<char[]>(kProcessStatBytes);
        }
        if (!AdoptOrphans(g, &failure_)) {
            lock.unlock();
            ReleaseGuardian();
            return false;
        }
        adopting_ = true;
    }
    if (ties.endWithProgram || ties.ownGroup || !ties.inherited.empty() || ties.errorOutput >= 0) {
        // Runs in the child between fork and exec: only calls that are safe there.
        process_->setChildProcessModifier([end = ties.endWithProgram, group = ties.ownGroup, parent = ::getpid(),
                                           slot, slotStart, slotSession, slotShown, text = statText_.get(),
                                           fds = ties.inherited,
                                           errors = ties.errorOutput] {
            if (errors >= 0)
                ::dup2(errors, STDERR_FILENO);
            if (group)
                ::setpgid(0, 0);
            // The guardian's table holds the group, after its leader's start, session and number
            // as /proc shows them (this process's own), before the program runs. Until then this
            // process holds the program's end of the guardian's socket, so that the guardian reads
            // the table only after this. A start that cannot be read is 0 and a session -1, which
            // the guardian takes for no run it may end.
            if (slot) {
                ProcessStat own;
                const bool read = ReadProcessStat("/proc/self/stat", &own, text, kProcessStatBytes);
                __atomic_store_n(slotStart, std::int64_t(read ? own.start : 0), __ATOMIC_SEQ_CST);
                __atomic_store_n(slotSession, std::int32_t(read ? own.session : -1), __ATOMIC_SEQ_CST);
                __atomic_store_n(slotShown, std::int32_t(read ? own.pid : 0), __ATOMIC_SEQ_CST);
                __atomic_store_n(slot, std::int32_t(::getpid()), __ATOMIC_SEQ_CST);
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
    const bool started = process_->waitForStarted(-1);
    if (!started) {
        ReleaseGuardian();
        return false;
    }
    process_->closeWriteChannel();
    started_ = true;
    // The group is the process's own only when the child could make it so. Its leader is not
    // reaped before this (nothing here waits for its end), so the number is still the group's.
    const pid_t pid = pid_t(process_->processId());
    if (ties.ownGroup && pid > 0 && ::getpgid(pid) == pid) {
        group_ = pid;
        holder_ = HoldGroupNumber(pid);
    }
    if (ties.started)
        ties.started(group_);
    return true;
}

bool Process::OthersOfGroupRun()
{
    const pid_t group = pid_t(group_);
    if (others_)
        return GroupRuns(group, pid_t(shownGroup_));
    // While the holder keeps the number, a look for the group's processes by it finds the holder
    // too: the guardian lets the group go and the holder is reaped first. A group that then has no
    // process has gone for good; one that has keeps its number for them.
    GuardGroup(0, 0);
    if (holder_ > 0) {
        ::waitpid(pid_t(holder_), nullptr, __WALL);
        holder_ = 0;
    }
    if (::kill(-group, 0) != 0 && errno == ESRCH)
        return false;
    // A process with the group's number is not its leader, which has been reaped: the number went
    // to another group in between. A group of another session is not this program's either: the
    // holder cannot join it.
    // The holder reads the number /proc shows the group under, by which its processes are looked
    // for: where it cannot, /proc is taken for this namespace's own.
    if (::kill(group, 0) == 0 || errno != ESRCH || (holder_ = HoldGroupNumber(group, &shownGroup_)) == 0)
        return false;
    if (shownGroup_ <= 0)
        shownGroup_ = group;
    GuardGroup(group, shownGroup_);
    others_ = true;
    return GroupRuns(group, pid_t(shownGroup_));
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
        if (!leader && !OwnGroupRuns(pid_t(group_)) && !OthersOfGroupRun())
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
    if (group == 0 || (!IsRunning() && !OwnGroupRuns(group) && !OthersOfGroupRun())) {
        group_ = 0;
        ReleaseGuardian();
        return;
    }
    // Until the holder is reaped, the group's number is given to no other process, even once the
    // process is reaped and the last member of its group has ended.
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
    // While what is left of the group is ended, the caller's events keep going.
    const auto tick = [&] {
        if (keepWaiting)
            keepWaiting();
    };
    return RunWaiting(program, args, ties, pollMs, tick, [&](Process& process) {
        if (!keepWaiting) {
            process.WaitForFinished(-1);
            return false;
        }
        while (!process.WaitForFinished(pollMs))
            if (!keepWaiting())
                return true;
        return false;
    });
}

ProcessOutcome Process::RunHandlingEvents(const QString& program, const QStringList& args,
                                          const std::function<bool()>& stopRequested, int tickMs,
                                          const ProcessTies& ties)
{
    const bool events = QCoreApplication::instance() != nullptr && QAbstractEventDispatcher::instance() != nullptr;
    return RunWaiting(program, args, ties, tickMs, [events] {
        if (events)
            QCoreApplication::processEvents();
    }, [&](Process& process) {
        const auto stop = [&] { return stopRequested && stopRequested(); };
        if (!events) {
            process.WaitForFinished(-1);
            return false;
        }
        // Each round sleeps until an event comes (the end of the process is one: the process layer
        // learns it from the process's descriptor, or from the signal of its end), and handles it.
        while (process.IsRunning()) {
            if (stop())
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return false;
    });
}

ProcessOutcome Process::RunWaiting(const QString& program, const QStringList& args, const ProcessTies& ties,
                                   int tickMs, const std::function<void()>& tick,
                                   const std::function<bool(Process&)>& wait)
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

    // Nobody reads the output: it neither fills the program's memory nor wakes its wait.
    Process process;
    process.keepOutput_ = false;
    if (!process.Start(program, args, ties)) {
        outcome.end = ProcessOutcome::NotStarted;
        outcome.detail = process.failure_.isEmpty() ? process.process_->errorString() : process.failure_;
        return outcome;
    }
    outcome.unguarded = process.unguarded_;
    if (wait(process)) {
        if (process.group_ != 0)
            process.EndGroup(kStopGraceMs, tickMs, tick);
        else
            process.Stop(kStopGraceMs);
        outcome.end = ProcessOutcome::Stopped;
        return outcome;
    }
    // What the process started and left behind ends with it.
    process.EndGroup(kStopGraceMs, tickMs, tick);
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
    if (::pipe2(end_, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        end_[0] = end_[1] = -1;
        return;
    }
    // Only this end waits for nothing: the process's writes wait for room as they would anywhere.
    if (::fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    read_ = ends[0];
    kept_ = QByteArray(kErrorOutputMost, Qt::Uninitialized);
    try {
        reader_ = std::thread([this] { Keep(); });
    } catch (const std::system_error&) {
        // No reader: the process writes to the program's error output instead.
        ::close(ends[0]);
        ::close(ends[1]);
        read_ = -1;
        return;
    }
    write_ = ends[1];
}

ErrorOutput::~ErrorOutput()
{
    EndReader();
    for (const int fd : {read_, write_, end_[0], end_[1]})
        if (fd >= 0)
            ::close(fd);
}

void ErrorOutput::Keep()
{
    pollfd fds[2] = {{read_, POLLIN, 0}, {end_[0], POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            // Never seen but for a signal; else the pipe is looked at again a little later.
            if (errno != EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            fds[0].revents = fds[0].fd >= 0 ? POLLIN : 0;
            char end = 0;
            fds[1].revents = ::read(end_[0], &end, 1) == 1 ? POLLIN : 0;
        }
        if (fds[1].revents != 0)
            return;
        // At the pipe's end poll tells it every time: it is no longer looked at.
        if (fds[0].revents != 0 && !Take())
            fds[0].fd = -1;
    }
}

bool ErrorOutput::Take()
{
    if (read_ < 0)
        return false;
    for (;;) {
        const ssize_t n = ::read(read_, kept_.data() + at_, size_t(kept_.size() - at_));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno == EAGAIN;
        if (n == 0)
            return false;
        at_ += n;
        if (at_ == kept_.size()) {
            at_ = 0;
            full_ = true;
        }
    }
}

void ErrorOutput::EndReader()
{
    if (reader_.joinable()) {
        const char end = 0;
        while (::write(end_[1], &end, 1) < 0 && errno == EINTR) {
        }
        reader_.join();
    }
}

QByteArray ErrorOutput::Read()
{
    EndReader();
    Take();
    if (!full_)
        return kept_.left(at_);
    return kept_.mid(at_) + kept_.left(at_);
}

}  // namespace platform
