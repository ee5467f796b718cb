// The guardian of a program's model runs, a small program of its own so that a kill of the
// program by its name leaves it running. The program starts it (platform/runtime/Process.cpp) with
// one end of a socket at descriptor 3, which the program keeps the other end of for its life, and
// the memory file of the table of its runs in progress (GuardianTable) at descriptor 4. It waits
// for nothing but the socket's end: nothing is sent to it. When the socket ends, the program has
// ended, however (SIGKILL included: only it, and a process of its own between its start and its
// program's, hold the other end): every group still in the table is asked to end (SIGTERM) and
// killed after the grace, as the program's own stop does.
// Once the program has gone, nothing keeps a group's number from being given to another group
// when the last process of the group ends. So no signal goes to a group's number: each process of
// a group is held by a descriptor of its own (pidfd) from the look that finds it, and signalled
// through it; where the system gives none (a kernel before them, a filter of system calls), by its
// number, only while a look just before the signal finds the process it found, by its start time.
// A group is taken for the run's only while no process with its number started other than its
// leader did (the table gives the leader's start time and session), every process of it started
// after that and is of the run's session; a process found later is taken only while one already
// held still runs in the group, which keeps the number the group's.
// Processes are looked for by the numbers /proc shows, and signalled by those of the guardian's
// own process namespace: where /proc is an enclosing namespace's (a namespace made without a /proc
// of its own), a process's own number is read from its status, read whole, and the pidfd opened
// by that number is taken only when its own information shows the process found.
// It leaves the program's session, so that a terminal's signals to the program's processes do
// not reach it, and ignores the signals that end the program.
#include "platform/runtime/ProcessGroup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

using platform::GuardianTable;
using platform::kGuardianSlots;
using platform::ProcessStat;

namespace {

constexpr int kLink = 3;
constexpr int kTable = 4;

// The most processes held at once, over every group.
constexpr int kMostHeld = 4096;

struct Held {
    int fd;       // the process's pidfd; -1 where the system gives none
    pid_t pid;    // in the guardian's process namespace
    pid_t shown;  // as /proc shows it
    int slot;     // of the table
    long long start;  // the process's start time, which tells it from a later one with its number
    bool ended;
};

GuardianTable table;
int count = 0;  // the slots read
Held held[kMostHeld];
int heldCount = 0;
// The processes a look found, held only once the whole look has been made. Plain numbers, so that
// the array costs nothing until a look fills it.
struct Candidate {
    pid_t pid;  // as /proc shows it
    int slot;
    long long start;
};
Candidate candidates[kMostHeld];
// Per slot: no process of it is taken any more (its number is another group's, or it has ended).
bool closed[kGuardianSlots];
// How many namespaces the guardian's own lies below /proc's (platform::ProcLevel).
int level = 0;

// The stat of the process pid; false when it is gone.
bool StatOf(pid_t pid, ProcessStat* stat)
{
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    return platform::ReadProcessStat(path, stat);
}

bool Ended(Held& h)
{
    if (!h.ended) {
        if (h.fd >= 0) {
            pollfd exited{h.fd, POLLIN, 0};
            h.ended = ::poll(&exited, 1, 0) != 0;
        } else {
            ProcessStat now;
            h.ended = !StatOf(h.shown, &now) || now.start != h.start || now.state == 'Z' || now.state == 'X';
        }
    }
    return h.ended;
}

// Sends signal to a held process: through its pidfd, else by its number while it has not ended
// and its status still gives it that number.
void Signal(Held& h, int signal)
{
    if (h.fd >= 0) {
        if (::syscall(SYS_pidfd_send_signal, h.fd, signal, nullptr, 0u) == 0 || errno == ESRCH)
            return;
    }
    char status[platform::kProcessStatusBytes];
    if (!Ended(h) && platform::OwnNumber(h.shown, level, status, sizeof status) == h.pid)
        ::kill(h.pid, signal);
}

// Whether slot k has a process held that has not ended and is in its group still.
bool SlotHeldRuns(int k)
{
    for (int i = 0; i < heldCount; ++i)
        if (held[i].slot == k && !Ended(held[i])) {
            ProcessStat stat;
            if (StatOf(held[i].shown, &stat) && stat.group == table.shownGroups[k] && !Ended(held[i]))
                return true;
        }
    return false;
}

bool IsHeld(pid_t shown)
{
    for (int i = 0; i < heldCount; ++i)
        if (held[i].shown == shown && !Ended(held[i]))
            return true;
    return false;
}

// Holds the process of slot k that the look found, and sends it signal: only while it is the same
// process (the slot's group, the same start, and it has not ended since), which then had the number
// of the guardian's namespace read before it was held. The pidfd opened by that number is taken
// only when its own information shows it holds the process found: a number misread, or given to
// another process in between, is never signalled. Where the system gives no pidfd the process is
// held by its numbers and start.
void Hold(const Candidate& found, int signal)
{
    if (heldCount == kMostHeld)
        return;
    char status[platform::kProcessStatusBytes];
    const pid_t own = platform::OwnNumber(found.pid, level, status, sizeof status);
    if (own <= 0)
        return;
    const int fd = int(::syscall(SYS_pidfd_open, own, 0u));
    if (fd < 0 && errno == ESRCH)
        return;
    if (fd >= 0 && !platform::DescriptorHolds(fd, found.pid, status, sizeof status)) {
        ::close(fd);
        return;
    }
    ProcessStat now;
    Held h{fd, own, found.pid, found.slot, found.start, false};
    if (!StatOf(found.pid, &now) || now.group != table.shownGroups[found.slot] || now.start != found.start ||
        Ended(h)) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    held[heldCount] = h;
    Signal(held[heldCount++], signal);
}

// One look at every process: the processes of the open slots' groups that are not held yet are
// held and sent signal. A slot whose number now leads another group is closed, and so is one whose
// held processes have all ended with nothing new found.
void Look(bool first, int signal)
{
    // The slots still open, so that each process is matched against them alone.
    int open[kGuardianSlots];
    int openCount = 0;
    for (int k = 0; k < count; ++k)
        if (!closed[k])
            open[openCount++] = k;
    if (openCount == 0)
        return;
    bool found[kGuardianSlots] = {};
    bool foreign[kGuardianSlots] = {};
    int candidateCount = 0;
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc >= 0) {
        alignas(8) char entries[4096];
        for (;;) {
            const long n = ::syscall(SYS_getdents64, proc, entries, sizeof entries);
            if (n <= 0)
                break;
            for (long at = 0; at < n;) {
                // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
                unsigned short length = 0;
                std::memcpy(&length, entries + at + 16, sizeof length);
                const char* name = entries + at + 19;
                at += length ? length : n;
                if (name[0] < '1' || name[0] > '9')
                    continue;
                char path[64];
                std::snprintf(path, sizeof path, "/proc/%.20s/stat", name);
                ProcessStat stat;
                if (!platform::ReadProcessStat(path, &stat))
                    continue;
                const pid_t pid = pid_t(std::strtol(name, nullptr, 10));
                for (int o = 0; o < openCount; ++o) {
                    const int k = open[o];
                    if (stat.group != table.shownGroups[k])
                        continue;
                    // The process with the group's number is its leader, or the group is another's;
                    // so is a group of another session, whose leader may have ended.
                    if ((pid == table.shownGroups[k] && stat.start != table.starts[k]) || stat.start < table.starts[k] ||
                        stat.session != table.sessions[k]) {
                        foreign[k] = true;
                        continue;
                    }
                    if (stat.state == 'Z' || stat.state == 'X' || IsHeld(pid))
                        continue;
                    found[k] = true;
                    if (candidateCount < kMostHeld)
                        candidates[candidateCount++] = {pid, k, stat.start};
                }
            }
        }
        ::close(proc);
    }
    for (int k = 0; k < count; ++k) {
        if (closed[k])
            continue;
        // Later looks take new processes only while a held one keeps the group's number.
        if (foreign[k] || (!first && !SlotHeldRuns(k)))
            closed[k] = true;
    }
    for (int c = 0; c < candidateCount; ++c)
        if (!closed[candidates[c].slot])
            Hold(candidates[c], signal);
    for (int k = 0; k < count; ++k)
        if (!closed[k] && !found[k] && !SlotHeldRuns(k))
            closed[k] = true;
}

// Whether every held process has ended and no slot is open.
bool AllEnded()
{
    for (int k = 0; k < count; ++k)
        if (!closed[k])
            return false;
    for (int i = 0; i < heldCount; ++i)
        if (!Ended(held[i]))
            return false;
    return true;
}

// Looks every 10 ms until ms have passed or everything has ended, sending signal to what it finds.
bool WaitForEnd(int ms, int signal)
{
    const long until = platform::MonotonicMs() + ms;
    for (;;) {
        if (AllEnded())
            return true;
        if (platform::MonotonicMs() >= until)
            return false;
        const timespec step{0, 10 * 1000 * 1000};
        ::nanosleep(&step, nullptr);
        Look(false, signal);
    }
}

}  // namespace

int main()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE})
        ::sigaction(signal, &ignore, nullptr);
    // Nothing of the program's is kept: not its folder, nor a descriptor it left open.
    if (::chdir("/") != 0)
        return 1;
    ::syscall(SYS_close_range, unsigned(kTable) + 1, ~0u, 0u);

    for (;;) {
        char ignored[64];
        const ssize_t n = ::recv(kLink, ignored, sizeof ignored, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // the program has ended
    }

    // The table as the program left it: read, not mapped, so that nothing can fail before this.
    ssize_t n = -1;
    do
        n = ::pread(kTable, &table, sizeof table, 0);
    while (n < 0 && errno == EINTR);
    count = n == ssize_t(sizeof table) ? kGuardianSlots : 0;
    // A slot without a group, or whose leader's start or session is not known, names no run to end.
    // Session 0 is known: it is how the system gives a session whose leader is outside the
    // process's namespace (a program started into a container), and all its processes show it.
    bool any = false;
    for (int k = 0; k < count; ++k) {
        closed[k] = table.groups[k] <= 1 || table.shownGroups[k] <= 1 || table.starts[k] <= 0 || table.sessions[k] < 0;
        any = any || !closed[k];
    }
    // Where /proc does not tell the numbers of the guardian's namespace, no process is held.
    if (any) {
        char status[platform::kProcessStatusBytes];
        level = platform::ProcLevel(status, sizeof status);
        if (level < 0)
            count = 0;
    }

    // Every group is asked at once; each gets what is left of the one grace.
    Look(true, SIGTERM);
    if (!WaitForEnd(platform::kGroupGraceMs, SIGTERM)) {
        for (int i = 0; i < heldCount; ++i)
            if (!Ended(held[i]))
                Signal(held[i], SIGKILL);
        WaitForEnd(platform::kKilledWaitMs, SIGKILL);
    }
    return 0;
}
