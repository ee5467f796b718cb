#pragma once
// Process groups of model runs: whether one still runs and waiting for its end, and the words the
// program and its guardian (platform/guardian) exchange about them. Only calls that are safe
// after a fork and in a small program of their own: no allocation, no locks, no formatted output.

#include <cstdint>
#include <sys/types.h>

namespace platform {

// The grace a group that is asked to end (SIGTERM) gets before it is killed.
inline constexpr int kGroupGraceMs = 2000;
// How long a killed group is waited for: it ends at once unless the system holds it (a network
// file system that does not answer).
inline constexpr int kKilledWaitMs = 10000;

// One word from the program to its guardian, sent as one packet.
struct GuardianWord {
    enum : std::int32_t { RunStarted = 1, RunEnded = 2 };
    std::int32_t what = 0;
    std::int32_t group = 0;  // the process group of the run
};

// The monotonic clock in milliseconds.
long MonotonicMs();
// Whether any process of group still runs. A process that has ended stays in its group until it
// is reaped, which for one whose parent is gone is up to the system, and it holds nothing then.
bool GroupRuns(pid_t group);
// Waits at most ms until no process of group runs, looking every 10 ms; whether none does.
bool WaitForGroupEnd(pid_t group, int ms);

}  // namespace platform
