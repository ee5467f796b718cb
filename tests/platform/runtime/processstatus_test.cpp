// A process's numbers read from its status file under /proc, which is read whole however long the
// groups of its user make it, and taken only from a line that has ended.
#include "support/CutStatus.h"
#include "platform/runtime/ProcessGroup.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// The count the line gives (StatusLine::Count) and its numbers, text taken in pieces of piece bytes.
std::vector<long> LineOf(const char* name, const QByteArray& text, size_t piece, int* count)
{
    StatusLine line(name);
    for (qsizetype at = 0; at < text.size(); at += qsizetype(piece))
        line.Take(text.constData() + at, size_t(std::min<qsizetype>(qsizetype(piece), text.size() - at)));
    *count = line.Count();
    std::vector<long> numbers;
    for (int k = 0; k < *count; ++k)
        numbers.push_back(line.Number(k));
    return numbers;
}

// The lines of a status file before "Groups:", as the system writes them.
const QByteArray kHead = "Name:\tsh\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t51234\nNgid:\t0\nPid:\t51234\n"
                         "PPid:\t51200\nTracerPid:\t0\nUid:\t0\t0\t0\t0\nGid:\t0\t0\t0\t0\nFDSize:\t64\n";
const QByteArray kTail = "NSpgid:\t51234\t1000\nNSsid:\t51200\t1\nThreads:\t1\n";

QByteArray ThousandGroups()
{
    QByteArray groups = "Groups:\t";
    for (int k = 0; k < 1000; ++k)
        groups += QByteArray::number(4000000000u + unsigned(k)) + ' ';
    return groups + '\n';
}

}  // namespace

// Fabricated status texts, each taken whole and in pieces of many sizes: the numbers of the line
// count only once the line has ended, and a line that is cut, damaged or doubled gives none.
TEST(ProcessStatus, TheNumbersOfALineCountOnlyOnceItHasEnded)
{
    const QByteArray groups = ThousandGroups();
    const struct {
        const char* name;
        const char* line;
        QByteArray text;
        int count;
        std::vector<long> numbers;
    } cases[] = {
        {"its own namespace", "NSpid:", kHead + "Groups:\t \nNStgid:\t51234\nNSpid:\t51234\n" + kTail, 1, {51234}},
        {"an enclosing namespace's /proc", "NSpid:", kHead + "Groups:\t \nNSpid:\t51234\t1000\n" + kTail, 2, {51234, 1000}},
        {"after a thousand groups of ten digits", "NSpid:", kHead + groups + "NSpid:\t51234\t1000\n" + kTail, 2,
         {51234, 1000}},
        {"the last line", "NSpid:", kHead + "NSpid:\t51234\t1000\n", 2, {51234, 1000}},
        {"blanks around the numbers", "NSpid:", "NSpid: \t7 \t8\t \n", 2, {7, 8}},
        {"no such line (a system without namespaces)", "NSpid:", kHead + "Groups:\t \n" + kTail, 0, {}},
        {"the name inside another line", "NSpid:", "Name:\tNSpid:\t5\nPPid:\t1\n", 0, {}},
        {"a longer name", "Pid:", "PPid:\t7\nTracerPid:\t0\n", 0, {}},
        {"cut after a whole number", "NSpid:", kHead + groups + "NSpid:\t51234\t1000", -1, {}},
        {"cut inside its own number", "NSpid:", kHead + groups + "NSpid:\t51234\t10", -1, {}},
        {"cut inside the first number", "NSpid:", kHead + groups + "NSpid:\t512", -1, {}},
        {"cut after its name", "NSpid:", kHead + "NSpid:", -1, {}},
        {"cut inside its name", "NSpid:", kHead + "NSp", -1, {}},
        {"cut in the line before", "NSpid:", kHead + groups.left(2000), -1, {}},
        {"an empty file", "NSpid:", "", -1, {}},
        {"no number", "NSpid:", "NSpid:\t\n", -1, {}},
        {"a letter", "NSpid:", "NSpid:\t51234\t10x0\n", -1, {}},
        {"a sign", "Pid:", "pos:\t0\nflags:\t02000002\nPid:\t-1\nNSpid:\t-1\n", -1, {}},
        {"beyond the numbers of processes", "NSpid:", "NSpid:\t2147483648\n", -1, {}},
        {"eleven digits", "NSpid:", "NSpid:\t00000000001\n", -1, {}},
        {"the line twice", "NSpid:", "NSpid:\t5\nNSpid:\t5\n", -1, {}},
        {"a process descriptor's information", "Pid:", "pos:\t0\nflags:\t02000002\nmnt_id:\t15\nino:\t1057\nPid:\t4321\nNSpid:\t4321\t7\n",
         1, {4321}},
    };
    for (const auto& c : cases)
        for (const size_t piece : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(64), size_t(4095), size_t(1) << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(piece));
            int count = 0;
            const std::vector<long> numbers = LineOf(c.line, c.text, piece, &count);
            EXPECT_EQ(count, c.count);
            EXPECT_EQ(numbers, c.numbers);
        }
}

namespace {

// Runs what in a child of this process that first takes the groups that groupsFor gives for its
// status file as it is before (root only); what's answer, -2 when the groups could not be had or
// given, -3 when the child could not run. what runs between fork and exit: system calls and the
// layer's readers only.
template <typename GroupsFor, typename What>
long InChildWithGroups(GroupsFor groupsFor, What what)
{
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0)
        return -3;
    const pid_t child = ::fork();
    if (child == 0) {
        static gid_t groups[65536];
        long count = 0, result = -2;
        if (::read(down[0], &count, sizeof count) == sizeof count && count >= 0 && count <= 65536 &&
            ::read(down[0], groups, sizeof(gid_t) * size_t(count)) == ssize_t(sizeof(gid_t) * size_t(count)) &&
            ::syscall(SYS_setgroups, count, groups) == 0)
            result = what();
        ::_exit(::write(up[1], &result, sizeof result) == sizeof result ? 0 : 1);
    }
    ::close(up[1]);
    ::close(down[0]);
    long result = -3;
    if (child > 0) {
        // The child waits for its groups meanwhile, as it does once it has them.
        const std::optional<std::vector<gid_t>> groups = groupsFor(cutstatus::Status(child));
        const long count = groups ? long(groups->size()) : -1;
        if (::write(down[1], &count, sizeof count) != sizeof count ||
            (groups && ::write(down[1], groups->data(), sizeof(gid_t) * groups->size()) !=
                           ssize_t(sizeof(gid_t) * groups->size())) ||
            ::read(up[0], &result, sizeof result) != sizeof result)
            result = -3;
        ::waitpid(child, nullptr, 0);
    }
    ::close(up[0]);
    ::close(down[1]);
    return result;
}

}  // namespace

// A process's own status read whole: with a thousand groups of ten digits, and with groups that
// end its status's first 4 095 bytes at every character of its line "NSpid:" (after the last digit
// of its number included), a process still tells how its namespace lies below /proc's and its own
// number. (Groups are root's to give.)
TEST(ProcessStatus, AProcessTellsItsNumbersWhateverItsGroups)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a process a thousand groups; the fabricated texts above stand for them";
    char text[kProcessStatusBytes];
    const int level = ProcLevel(text, sizeof text);
    ASSERT_GE(level, 0);
    const auto tellsItsNumbers = [] {
        char text[kProcessStatusBytes];
        StatusLine line("NSpid:");
        const bool read = ReadStatusLine("/proc/self/status", &line, text, sizeof text);
        const int level = ProcLevel(text, sizeof text);
        return read && line.Count() > 0 && line.Number(line.Count() - 1) == ::getpid() ? long(level) : -1L;
    };
    EXPECT_EQ(InChildWithGroups([](const QByteArray&) { return std::optional(cutstatus::GroupsOfLength(11 * 1000)); },
                                tellsItsNumbers),
              level)
        << "a thousand groups";
    // From "NSpid:" to its line's end; keep counts from the first number.
    const QByteArray status = cutstatus::Status();
    const qsizetype line = status.indexOf("\nNSpid:\t") + 1;
    const qsizetype end = status.indexOf('\n', line);
    for (int keep = -7; keep <= int(end - line) - 7; ++keep) {
        SCOPED_TRACE("the first 4 095 bytes end at character " + std::to_string(keep + 7) + " of the line");
        EXPECT_EQ(InChildWithGroups([&](const QByteArray& before) { return cutstatus::GroupsCutting(before, 0, keep); },
                                    tellsItsNumbers),
                  level);
    }
}

// A process descriptor is taken for the process /proc shows under a number only when its own
// information says so: not for another process, nor once its process has been reaped.
TEST(ProcessStatus, AProcessDescriptorHoldsTheProcessItWasOpenedFor)
{
    char text[kProcessStatusBytes];
    if (ProcLevel(text, sizeof text) != 0)
        GTEST_SKIP() << "/proc shows another namespace's numbers than this process's children have";
    pid_t children[2] = {};
    for (pid_t& child : children)
        if ((child = ::fork()) == 0) {
            for (;;)
                ::pause();
        }
    const int fd = int(::syscall(SYS_pidfd_open, children[0], 0u));
    if (fd < 0) {
        for (const pid_t child : children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        GTEST_SKIP() << "the system gives no process descriptors here";
    }
    EXPECT_TRUE(DescriptorHolds(fd, children[0], text, sizeof text));
    EXPECT_FALSE(DescriptorHolds(fd, children[1], text, sizeof text));
    EXPECT_FALSE(DescriptorHolds(-1, children[0], text, sizeof text));
    for (const pid_t child : children) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    EXPECT_FALSE(DescriptorHolds(fd, children[0], text, sizeof text)) << "a reaped process passed";
    ::close(fd);
}
