#pragma once
// Supplementary groups that place a given byte of a process's status file (/proc/<n>/status) inside
// its line "NSpid:", as the groups of a user of a directory-joined workstation do: the line
// "Groups:", before it, holds every group of the process. Setting them takes root.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <sys/types.h>
#include <vector>

namespace cutstatus {

// The status file of pid (0: this process), read whole; empty when it cannot be read.
inline QByteArray Status(pid_t pid = 0)
{
    QFile file(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Groups whose list in the line "Groups:" is length characters long (each group and a blank after
// it; no group is one blank), all different: groups of ten digits, and at most two shorter ones
// for what is left. Empty below one character.
inline std::vector<gid_t> GroupsOfLength(int length)
{
    std::vector<gid_t> groups;
    if (length <= 1)
        return groups;
    // Pieces of 2 to 11 characters: a number of 1 to 10 digits and its blank.
    int tens = length / 11, rest = length % 11;
    std::vector<int> shorter;
    if (rest == 1 && tens > 0) {
        --tens;
        shorter = {6, 6};
    } else if (rest > 0) {
        shorter = {rest};
    }
    for (int k = 0; k < tens; ++k)
        groups.push_back(gid_t(1000000000u + unsigned(k)));
    unsigned small = 1;
    for (const int piece : shorter) {
        unsigned first = 1;
        for (int d = 1; d < piece - 1; ++d)
            first *= 10;
        groups.push_back(gid_t(first + small++));  // piece - 1 digits, no two alike
    }
    return groups;
}

// The offset of the number at index of the line "NSpid:" in status; -1 when there is none.
inline qsizetype NamespaceNumberAt(const QByteArray& status, int index)
{
    qsizetype at = status.indexOf("\nNSpid:\t");
    if (at < 0)
        return -1;
    at += 8;
    for (int k = 0; k < index; ++k) {
        at = status.indexOf('\t', at);
        if (at < 0)
            return -1;
        ++at;
    }
    return at;
}

// The groups that make a status file laid out as status (of a process with other groups, or none)
// end its first at bytes keep characters into the number at index of its line "NSpid:" (keep may
// be the whole number, which then stands without its line's end); none when that cannot be.
inline std::optional<std::vector<gid_t>> GroupsCutting(const QByteArray& status, int index, int keep, int at = 4095)
{
    const qsizetype groups = status.indexOf("\nGroups:\t");
    const qsizetype number = NamespaceNumberAt(status, index);
    if (groups < 0 || number < 0)
        return std::nullopt;
    const qsizetype end = status.indexOf('\n', groups + 9);
    const qsizetype length = end - (groups + 9);
    const qsizetype wanted = at - keep - number + length;
    if (wanted < 1)
        return std::nullopt;
    return GroupsOfLength(int(wanted));
}

// Whether the first at bytes of status end keep characters into the number at index of its line
// "NSpid:".
inline bool CutsAt(const QByteArray& status, int index, int keep, int at = 4095)
{
    return NamespaceNumberAt(status, index) + keep == at;
}

}  // namespace cutstatus
