// The guardian of a program's model runs, a small program of its own so that a kill of the
// program by its name leaves it running. The program starts it once (platform/runtime/Process.cpp)
// with one end of a socket at descriptor 3, and keeps the other end for its life. Each run's
// process, before its program starts, sends the number of the process group it leads
// (GuardianWord::RunStarted); the program sends RunEnded once it has ended that group itself.
// When the socket ends, the program has ended, however (SIGKILL included: only it, and a
// process of its own between its start and its program's, hold the other end): every group still
// held is asked to end (SIGTERM) and killed after the grace, as the program's own stop does.
// It leaves the program's session, so that a terminal's signals to the program's processes do
// not reach it, and ignores the signals that end the program.
#include "platform/runtime/ProcessGroup.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

using platform::GuardianWord;

namespace {

constexpr int kLink = 3;
// More runs at once than a program ever has; a run beyond them is not held.
constexpr int kMostGroups = 256;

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
    ::syscall(SYS_close_range, unsigned(kLink) + 1, ~0u, 0u);

    pid_t groups[kMostGroups];
    int count = 0;
    for (;;) {
        GuardianWord word;
        const ssize_t n = ::recv(kLink, &word, sizeof word, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // the program has ended
        if (n != sizeof word || word.group <= 1)
            continue;
        if (word.what == GuardianWord::RunStarted && count < kMostGroups) {
            groups[count++] = word.group;
        } else if (word.what == GuardianWord::RunEnded) {
            for (int k = 0; k < count; ++k)
                if (groups[k] == word.group) {
                    groups[k] = groups[--count];
                    break;
                }
        }
    }

    // Every group is asked at once; each gets what is left of the one grace.
    for (int k = 0; k < count; ++k)
        if (platform::GroupRuns(groups[k]))
            ::kill(-groups[k], SIGTERM);
    const long until = platform::MonotonicMs() + platform::kGroupGraceMs;
    for (int k = 0; k < count; ++k)
        if (!platform::WaitForGroupEnd(groups[k], int(until - platform::MonotonicMs()))) {
            ::kill(-groups[k], SIGKILL);
            platform::WaitForGroupEnd(groups[k], platform::kKilledWaitMs);
        }
    return 0;
}
