#pragma once
// Process groups of model runs: whether one still runs and waiting for its end, and the table of
// them that the program shares with its guardian (platform/guardian). Only calls that are safe
// after a fork and in a small program of their own: no allocation, no locks, no formatted output.

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace platform {

// The grace a group that is asked to end (SIGTERM) gets before it is killed.
inline constexpr int kGroupGraceMs = 2000;
// How long a killed group is waited for: it ends at once unless the system holds it (a network
// file system that does not answer).
inline constexpr int kKilledWaitMs = 10000;

// The runs the guardian ends with the program: a table in a memory file that the program shares
// with its guardian, one slot for each run in progress. A run's process writes its group into the
// slot the program gave it before its program runs; the program clears the slot once it has ended
// the group itself. Nothing is sent, so nothing waits for the guardian or is lost while it is slow
// or stopped, and a guardian started anew reads the same table. A slot holds 0 when it is free.
// Beside each group the start time of its leader (clock ticks after the system's start) and its
// session, written before the group: once the group has gone its number may be another's, whose
// leader started later, and whose processes, when it is a job of another terminal, are of another
// session even once that leader has ended. The group is noted twice: by the number the program's
// own process namespace gives it (which the program signals), and by the number /proc shows it
// under (which the guardian looks for), as is the session. The two differ where /proc is an
// enclosing namespace's (a namespace made without a /proc of its own).
inline constexpr int kGuardianSlots = 1024;
struct GuardianTable {
    std::int32_t groups[kGuardianSlots];
    std::int64_t starts[kGuardianSlots];
    std::int32_t sessions[kGuardianSlots];
    std::int32_t shownGroups[kGuardianSlots];
};

// What /proc/<pid>/stat tells of a process, in the numbers /proc shows.
struct ProcessStat {
    long pid = -1;
    char state = 0;
    long group = -1;
    long session = -1;
    long long start = -1;  // clock ticks after the system's start
};
// Reads the stat file at path ("/proc/self/stat", "/proc/<pid>/stat") into text (size bytes; a
// child between fork and exec may run on a small stack) and parses it; false when the process is
// gone or the file does not read whole.
bool ReadProcessStat(const char* path, ProcessStat* stat, char* text, size_t size);
inline constexpr size_t kProcessStatBytes = 1024;
// The same with text on the stack.
bool ReadProcessStat(const char* path, ProcessStat* stat);

// The numbers of one line of a status file under /proc ("NSpid:" of /proc/<n>/status: a process's
// number in /proc's process namespace, then in each namespace below down to its own; "Pid:" of the
// information of a process descriptor), taken as the file is read, in pieces of any size: the file
// may be long (the line "Groups:", before "NSpid:", holds every group of the process's user). The
// line counts only once it has ended: a number not followed by its line's end is none, for the file
// may have been cut there.
class StatusLine {
public:
    // name: the line's name with its colon ("NSpid:"), which stays the caller's.
    explicit StatusLine(const char* name) : name_(name) {}
    // Takes the next size bytes of the file.
    void Take(const char* piece, size_t size);
    // Once the whole file is taken: how many numbers the line gives, each of them decimal digits
    // without a sign (1 to 10 of them, at most INT_MAX) after a blank or a tab; 0 when the file has
    // no such line; -1 when it does not tell them (the line or the file does not end with a line's
    // end, the line holds anything else or no number, more than kMost numbers, or comes twice).
    int Count() const;
    // The number at index (0 first) once Count() is above it; else 0.
    long Number(int index) const { return index >= 0 && index < count_ ? numbers_[index] : 0; }
    // Deeper process namespaces than the system makes (32 below the first).
    static constexpr int kMost = 40;

private:
    void Damaged() { state_ = kDamaged; }
    enum State { kLineStart, kName, kSkip, kNumbers, kDamaged };
    const char* name_;
    State state_ = kLineStart;
    int matched_ = 0;   // characters of the name matched at the start of the line
    bool found_ = false;
    bool ended_ = false;  // the last byte taken was a line's end (an empty file ends none)
    int count_ = 0;
    int digits_ = 0;    // of the number being read
    long value_ = 0;
    long numbers_[kMost] = {};
};

// Reads the file at path whole into line, size bytes at a time through text; false when it cannot
// be opened or read, or is longer than kStatusMostBytes.
bool ReadStatusLine(const char* path, StatusLine* line, char* text, size_t size);
// What a status file may hold: far more than 65 536 groups of ten digits take.
inline constexpr size_t kStatusMostBytes = size_t(4) << 20;

// How many process namespaces this process's own lies below the one whose numbers /proc shows: 0
// where /proc is its own namespace's, more where it is an enclosing one's (a namespace made without
// a /proc of its own, or given the host's), whose numbers are then not the ones this process signals;
// -1 where that cannot be told (no /proc, or a system that does not give each namespace's numbers).
// Read from /proc/self/status, whole, text (size bytes) at a time.
int ProcLevel(char* text, size_t size);
// The number the process shown in /proc as shown has in the namespace level levels below /proc's
// (ProcLevel), read from its status, whole, text (size bytes) at a time; 0 when it is gone, has
// none there or its status does not tell it.
pid_t OwnNumber(pid_t shown, int level, char* text, size_t size);
// How much of a status file is read at a time.
inline constexpr size_t kProcessStatusBytes = 4096;
// Whether the process descriptor fd of this process (a pidfd) holds the process that /proc shows as
// shown, and that process has not been reaped: told by the descriptor's own information
// (/proc/self/fdinfo/<fd>, its line "Pid:", the number /proc shows its process under), so that a
// number misread, or given to another process in between, never passes. Read text (size bytes) at
// a time. False too where the system does not tell.
bool DescriptorHolds(int fd, pid_t shown, char* text, size_t size);

// The monotonic clock in milliseconds.
long MonotonicMs();
// Whether any process of group still runs, looked for among every process of the system: for a
// group that is not this program's own. shown is the group's number as /proc shows it, where that
// is not group (ProcLevel). A process that has ended stays in its group until it is reaped, which
// for one whose parent is gone is up to the system, and it holds nothing then.
bool GroupRuns(pid_t group, pid_t shown);
inline bool GroupRuns(pid_t group) { return GroupRuns(group, group); }
// Waits at most ms until no process of group runs, looking every 10 ms; whether none does.
bool WaitForGroupEnd(pid_t group, int ms);

}  // namespace platform
