#include "platform/runtime/RunNote.h"

#include "platform/runtime/Files.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/ProcessGroup.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 kMostNoteBytes = 256;

// The fields of /proc/<pid>/stat after the command name ("state ppid pgrp ..."); empty when the
// process is gone.
QList<QByteArray> StatFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    if (end < 0 || end + 2 >= text.size())
        return {};
    return text.mid(end + 2).trimmed().split(' ');
}

// The start time of the process pid (clock ticks after the system's start), 0 when it has ended.
qint64 StartTime(qint64 pid)
{
    const QList<QByteArray> fields = StatFields(pid);
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return 0;
    return fields[19].toLongLong();
}

// The start time of the process pid, ended but not yet reaped included; 0 when there is none.
qint64 StartTimeOfAny(qint64 pid)
{
    const QList<QByteArray> fields = StatFields(pid);
    return fields.size() < 20 ? 0 : fields[19].toLongLong();
}

// Who owns the process pid: this process's effective user (as its real and effective user both),
// another user, or nobody, as it has gone (reaped since it was seen, as a model's short processes
// are at any time).
enum class Owner { ThisUser, Other, Gone };
Owner OwnerOf(qint64 pid)
{
    const QByteArray path = QFile::encodeName(QStringLiteral("/proc/%1/status").arg(pid));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ESRCH ? Owner::Gone : Owner::Other;
    QByteArray text;
    char bytes[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            text.append(bytes, n);
    const bool gone = n < 0 && errno == ESRCH;
    ::close(fd);
    if (gone)
        return Owner::Gone;
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            const qint64 user = qint64(::geteuid());
            return ids.size() >= 2 && ids[0].toLongLong() == user && ids[1].toLongLong() == user ? Owner::ThisUser
                                                                                                  : Owner::Other;
        }
    return Owner::Other;
}

// Whether the process pid has the file dev/inode open.
bool HoldsFile(qint64 pid, dev_t dev, ino_t inode)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::stat(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), &st) == 0 && st.st_dev == dev &&
            st.st_ino == inode)
            return true;
    }
    return false;
}

// The number a field of the note writes: decimal digits only, at most 18 of them (no sign, blank
// or other byte, which a damaged note may hold within a number); nullopt for anything else.
std::optional<qint64> NoteNumber(const QByteArray& field)
{
    if (field.isEmpty() || field.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The run in the note beside lockPath, when the note is a file of this user and reads whole. A note
// that does not give its group's start time (written before it was noted) names no run: its group
// cannot be told from a later one with its number.
std::optional<OrphanedRun> ReadNote(const QString& lockPath, qint64* programStart)
{
    const int fd = ::open(QFile::encodeName(RunNotePath(lockPath)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    char bytes[kMostNoteBytes + 1];
    ssize_t n = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_size <= kMostNoteBytes)
        n = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    if (n <= 0 || n > kMostNoteBytes)
        return std::nullopt;
    // "zeltan run\nprogram <pid> <start time>\ngroup <group> <its leader's start time>\n"
    const QList<QByteArray> lines = QByteArray(bytes, n).split('\n');
    if (lines.size() != 4 || lines[0] != "zeltan run" || !lines[3].isEmpty())
        return std::nullopt;
    const QList<QByteArray> program = lines[1].split(' '), group = lines[2].split(' ');
    if (program.size() != 3 || program[0] != "program" || group.size() != 3 || group[0] != "group")
        return std::nullopt;
    const std::optional<qint64> numbers[4] = {NoteNumber(program[1]), NoteNumber(program[2]), NoteNumber(group[1]),
                                              NoteNumber(group[2])};
    for (const std::optional<qint64>& number : numbers)
        if (!number)
            return std::nullopt;
    OrphanedRun run;
    run.program = *numbers[0];
    *programStart = *numbers[1];
    run.group = *numbers[2];
    run.groupStart = *numbers[3];
    if (run.program <= 1 || *programStart <= 0 || run.group <= 1 || run.group > 0x7fffffff || run.groupStart <= 0)
        return std::nullopt;
    return run;
}

}  // namespace

QString RunNotePath(const QString& lockPath)
{
    return lockPath + QStringLiteral(".run-%1").arg(::geteuid());
}

bool WriteRunNote(const QString& lockPath, qint64 group)
{
    // This program's start, read once for its life.
    static const qint64 ownStart = [] {
        ProcessStat own;
        return ReadProcessStat("/proc/self/stat", &own) ? qint64(own.start) : 0;
    }();
    // A run that ends with the program noted its leader's start for the guardian; another group's
    // leader is this program's child and not yet reaped: its start time is there.
    qint64 groupStart = GuardedGroupStart(group);
    if (groupStart == 0)
        groupStart = StartTimeOfAny(group);
    const QByteArray note = "zeltan run\nprogram " + QByteArray::number(qint64(::getpid())) + ' ' +
                            QByteArray::number(ownStart) + "\ngroup " + QByteArray::number(group) + ' ' +
                            QByteArray::number(groupStart) + '\n';
    return SaveSharedFile(RunNotePath(lockPath), note);
}

void RemoveRunNote(const QString& lockPath)
{
    // The name is looked at and removed in its folder, reached as the note's writer reaches it:
    // past another user's link on the way it is another folder's note, which stays.
    const QFileInfo note(RunNotePath(lockPath));
    const int folder = OpenFolder(note.path());
    if (folder < 0)
        return;
    const QByteArray name = QFile::encodeName(note.fileName());
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid())
        ::unlinkat(folder, name.constData(), 0);
    ::close(folder);
}

std::optional<OrphanedRun> FindOrphanedRun(const QString& lockPath)
{
    // The note holds the numbers of the program's process namespace: where /proc shows another's
    // (ProcLevel), its processes cannot be told by them.
    static const bool ownNumbers = [] {
        char text[kProcessStatusBytes];
        return ProcLevel(text, sizeof text) == 0;
    }();
    if (!ownNumbers)
        return std::nullopt;
    qint64 programStart = 0;
    const std::optional<OrphanedRun> run = ReadNote(lockPath, &programStart);
    if (!run || StartTime(run->program) == programStart)
        return std::nullopt;  // no note, or its program runs
    // A process with the group's number that is not its leader (another start time) came after the
    // group had gone: the group with that number now is another.
    const qint64 leaderStart = StartTimeOfAny(run->group);
    if (leaderStart != 0 && leaderStart != run->groupStart)
        return std::nullopt;
    struct stat lock {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &lock) != 0 || !S_ISREG(lock.st_mode))
        return std::nullopt;
    bool holds = false;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        const QList<QByteArray> fields = number ? StatFields(pid) : QList<QByteArray>();
        if (fields.size() < 3 || fields[2].toLongLong() != run->group || fields[0] == "Z" || fields[0] == "X")
            continue;
        // Every process of the run is this user's and started after its leader; one that has ended
        // and been reaped since it was seen is none of the run's.
        const Owner owner = OwnerOf(pid);
        if (owner == Owner::Gone)
            continue;
        if (owner != Owner::ThisUser || fields.size() < 20 || fields[19].toLongLong() < run->groupStart)
            return std::nullopt;
        holds = holds || HoldsFile(pid, lock.st_dev, lock.st_ino);
    }
    if (!holds)
        return std::nullopt;
    return run;
}

bool EndOrphanedRun(const QString& lockPath, const OrphanedRun& run)
{
    // The group is found again by the note at each signal: in between it may have ended and its
    // number gone to another.
    const auto stillThere = [&] {
        const std::optional<OrphanedRun> still = FindOrphanedRun(lockPath);
        return still && still->group == run.group && still->program == run.program &&
               still->groupStart == run.groupStart;
    };
    const pid_t group = pid_t(run.group);
    if (!stillThere())
        return !GroupRuns(group);
    ::kill(-group, SIGTERM);
    if (!WaitForGroupEnd(group, kGroupGraceMs)) {
        if (!stillThere())
            return !GroupRuns(group);
        ::kill(-group, SIGKILL);
        WaitForGroupEnd(group, kKilledWaitMs);
    }
    return !GroupRuns(group);
}

QStringList OthersRunNotes(const QString& lockPath)
{
    const QFileInfo lock(lockPath);
    const QByteArray folder = QFile::encodeName(lock.absolutePath());
    const QByteArray prefix = QFile::encodeName(lock.fileName()) + ".run-";
    const QByteArray mine = prefix + QByteArray::number(::geteuid());
    struct stat st {};
    // Only a sticky folder keeps another user's names from this one.
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_ISVTX) == 0)
        return {};
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return {};
    QStringList notes;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        const size_t length = std::strlen(name);
        if (length <= size_t(prefix.size()) || std::memcmp(name, prefix.constData(), size_t(prefix.size())) != 0 ||
            mine == name)
            continue;
        bool digits = true;
        for (size_t k = size_t(prefix.size()); k < length && digits; ++k)
            digits = name[k] >= '0' && name[k] <= '9';
        if (digits)
            notes << QFile::decodeName(name);
    }
    ::closedir(dir);
    return notes;
}

}  // namespace platform
