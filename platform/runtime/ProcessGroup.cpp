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
    const char* p = std::strrchr(text, ')');
    if (!p || p[1] != ' ' || !p[2])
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
