#include "platform/runtime/ProcessGroup.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads at most size - 1 bytes of the file at path into text, ended by a NUL; the count, or -1.
// For files of one short line (a process's stat).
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

// Writes the decimal digits of v (at least 1) at at; the end of what it wrote.
char* AppendNumber(char* at, long v)
{
    char digits[24];
    int n = 0;
    do
        digits[n++] = char('0' + v % 10);
    while ((v /= 10) > 0 && n < 20);
    while (n > 0)
        *at++ = digits[--n];
    return at;
}

// Whether the process of /proc/<name> belongs to group and has not ended.
bool LiveMemberOf(const char* name, pid_t group)
{
    char path[64] = "/proc/";
    size_t at = std::strlen(path);
    for (const char* c = name; *c && at < sizeof path - 6; ++c)
        path[at++] = *c;
    std::memcpy(path + at, "/stat", 6);
    ProcessStat stat;
    return ReadProcessStat(path, &stat) && stat.group == group && stat.state != 'Z' && stat.state != 'X';
}

}  // namespace

bool ReadProcessStat(const char* path, ProcessStat* stat)
{
    char text[kProcessStatBytes];
    return ReadProcessStat(path, stat, text, sizeof text);
}

bool ReadProcessStat(const char* path, ProcessStat* stat, char* text, size_t size)
{
    if (ReadSmallFile(path, text, size) <= 0)
        return false;
    // "pid (name) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime
    // stime cutime cstime priority nice threads itrealvalue starttime ...": the name may hold
    // anything but ends at the last ')'.
    const char* first = text;
    stat->pid = ReadNumber(&first);
    const char* p = std::strrchr(text, ')');
    if (stat->pid <= 0 || !p || p[1] != ' ' || !p[2])
        return false;
    stat->state = p[2];
    p += 3;
    const long ppid = ReadNumber(&p);
    stat->group = ReadNumber(&p);
    stat->session = ReadNumber(&p);
    if (ppid < 0 || stat->group < 0 || stat->session < 0)
        return false;
    // Fifteen fields up to the start time, some of which may be negative: skipped as words.
    for (int field = 0; field < 15; ++field) {
        while (*p == ' ')
            ++p;
        if (!*p)
            return false;
        while (*p && *p != ' ')
            ++p;
    }
    stat->start = ReadNumber(&p);
    return stat->start >= 0;
}

long MonotonicMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void StatusLine::Take(const char* piece, size_t size)
{
    for (size_t k = 0; k < size && state_ != kDamaged; ++k) {
        const char c = piece[k];
        ended_ = c == '\n';
        switch (state_) {
        case kLineStart:
            matched_ = 0;
            state_ = kName;
            [[fallthrough]];
        case kName:
            if (c != name_[matched_]) {
                state_ = c == '\n' ? kLineStart : kSkip;
            } else if (name_[++matched_] == '\0') {
                if (found_)
                    Damaged();
                else
                    state_ = kNumbers;
                found_ = true;
            }
            break;
        case kSkip:
            if (c == '\n')
                state_ = kLineStart;
            break;
        case kNumbers:
            if (c >= '0' && c <= '9') {
                value_ = value_ * 10 + (c - '0');
                if (++digits_ > 10 || value_ > 2147483647L)
                    Damaged();
            } else if (c == ' ' || c == '\t' || c == '\n') {
                if (digits_ > 0) {
                    if (count_ == kMost) {
                        Damaged();
                        break;
                    }
                    numbers_[count_++] = value_;
                    digits_ = 0;
                    value_ = 0;
                }
                if (c == '\n') {
                    if (count_ == 0)
                        Damaged();
                    else
                        state_ = kLineStart;
                }
            } else {
                Damaged();
            }
            break;
        case kDamaged:
            break;
        }
    }
}

int StatusLine::Count() const
{
    if (state_ == kDamaged || !ended_)
        return -1;
    return found_ ? count_ : 0;
}

bool ReadStatusLine(const char* path, StatusLine* line, char* text, size_t size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t total = 0;
    bool read = true;
    for (;;) {
        const ssize_t n = ::read(fd, text, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            read = n == 0;
            break;
        }
        total += size_t(n);
        if (total > kStatusMostBytes) {
            read = false;
            break;
        }
        line->Take(text, size_t(n));
    }
    ::close(fd);
    return read;
}

int ProcLevel(char* text, size_t size)
{
    StatusLine line("NSpid:");
    if (!ReadStatusLine("/proc/self/status", &line, text, size))
        return -1;
    const int count = line.Count();
    if (count < 0)
        return -1;
    if (count == 0) {
        // A system without process namespaces: /proc is this one's, when it shows this process.
        char link[24] = {};
        const ssize_t n = ::readlink("/proc/self", link, sizeof link - 1);
        const char* at = link;
        return n > 0 && ReadNumber(&at) == ::getpid() && *at == '\0' ? 0 : -1;
    }
    // The last number is this process's in its own namespace.
    return line.Number(count - 1) == ::getpid() ? count - 1 : -1;
}

pid_t OwnNumber(pid_t shown, int level, char* text, size_t size)
{
    if (level == 0)
        return shown;
    if (shown <= 0 || level < 0)
        return 0;
    char path[40] = "/proc/";
    std::memcpy(AppendNumber(path + 6, shown), "/status", 8);
    StatusLine line("NSpid:");
    if (!ReadStatusLine(path, &line, text, size) || line.Count() <= level)
        return 0;
    return pid_t(line.Number(level));
}

bool DescriptorHolds(int fd, pid_t shown, char* text, size_t size)
{
    if (fd < 0 || shown <= 0)
        return false;
    char path[48] = "/proc/self/fdinfo/";
    *AppendNumber(path + 18, fd) = '\0';
    StatusLine line("Pid:");
    return ReadStatusLine(path, &line, text, size) && line.Count() == 1 && line.Number(0) == shown;
}

bool GroupRuns(pid_t group, pid_t shown)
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
                runs = LiveMemberOf(name, shown);
            at += length ? length : n;
        }
    }
    ::close(proc);
    return runs;
}

bool WaitForGroupEnd(pid_t group, int ms)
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

}  // namespace platform
