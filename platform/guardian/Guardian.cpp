// The guardian of a program's model runs, a small program of its own so that a kill of the
// program by its name leaves it running. The program starts it (platform/runtime/Process.cpp) with
// one end of a socket at descriptor 3, which the program keeps the other end of for its life, and
// the memory file of the table of its runs in progress (GuardianTable) at descriptor 4. It waits
// for nothing but the socket's end: nothing is sent to it. When the socket ends, the program has
// ended, however (SIGKILL included: only it, and a process of its own between its start and its
// program's, hold the other end): every group still in the table is asked to end (SIGTERM) and
// killed after the grace, as the program's own stop does.
// It leaves the program's session, so that a terminal's signals to the program's processes do
// not reach it, and ignores the signals that end the program.
#include "platform/runtime/ProcessGroup.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

using platform::GuardianTable;

namespace {

constexpr int kLink = 3;
constexpr int kTable = 4;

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
    static GuardianTable table;
    ssize_t n = -1;
    do
        n = ::pread(kTable, &table, sizeof table, 0);
    while (n < 0 && errno == EINTR);
    const int count = n > 0 ? int(size_t(n) / sizeof table.groups[0]) : 0;

    // Every group is asked at once; each gets what is left of the one grace.
    for (int k = 0; k < count; ++k)
        if (table.groups[k] > 1 && platform::GroupRuns(table.groups[k]))
            ::kill(-table.groups[k], SIGTERM);
    const long until = platform::MonotonicMs() + platform::kGroupGraceMs;
    for (int k = 0; k < count; ++k)
        if (table.groups[k] > 1 &&
            !platform::WaitForGroupEnd(table.groups[k], int(until - platform::MonotonicMs()))) {
            ::kill(-table.groups[k], SIGKILL);
            platform::WaitForGroupEnd(table.groups[k], platform::kKilledWaitMs);
        }
    return 0;
}
