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

// The numbers of the line "NSpid:" of a status text: the process's number in /proc's namespace,
// then in each namespace below it down to its own. *count is how many there are; the one at
// index want is returned (0 when there are not as many).
long NamespaceNumber(const char* text, int want, int* count)
{
    *count = 0;
    const char* line = std::strstr(text, "\nNSpid:");
    if (!line)
        return 0;
    const char* p = line + 7;
    long wanted = 0;
    for (;;) {
        while (*p == '\t' || *p == ' ')
            ++p;
        const long n = ReadNumber(&p);
        if (n < 0)
            break;
        if (*count == want)
            wanted = n;
        ++*count;
    }
    return wanted;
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

int ProcLevel(char* text, size_t size)
{
    if (ReadSmallFile("/proc/self/status", text, size) <= 0)
        return -1;
    int count = 0;
    NamespaceNumber(text, 0, &count);
    if (count == 0) {
        // A system without process namespaces: /proc is this one's, when it shows this process.
        char link[24] = {};
        const ssize_t n = ::readlink("/proc/self", link, sizeof link - 1);
        const char* at = link;
        return n > 0 && ReadNumber(&at) == ::getpid() && *at == '\0' ? 0 : -1;
    }
    // The last number is this process's in its own namespace.
    return NamespaceNumber(text, count - 1, &count) == ::getpid() ? count - 1 : -1;
}

pid_t OwnNumber(pid_t shown, int level, char* text, size_t size)
{
    if (level == 0)
        return shown;
    char path[32] = "/proc/";
    char* at = path + 6;
    char digits[16];
    int n = 0;
    for (long v = shown; v > 0 && n < 15; v /= 10)
        digits[n++] = char('0' + v % 10);
    while (n > 0)
        *at++ = digits[--n];
    std::memcpy(at, "/status", 8);
    if (shown <= 0 || level < 0 || ReadSmallFile(path, text, size) <= 0)
        return 0;
    int count = 0;
    return pid_t(NamespaceNumber(text, level, &count));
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
