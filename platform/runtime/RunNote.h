#pragma once
// A note beside a lock file that a model run holds: which copy of the program started the run, and
// which process group runs its model. A later run that finds the lock held by a run whose program
// has ended (killed together with its guardian) learns from it what to end. The note's folder may
// be shared with other users: each user's note has a name of its own, is written as a new file
// renamed over that name, and is data: read without following a link, taken only when it is this
// user's own file, names a program that has ended, and names a group whose every process is this
// user's and started after the group's leader (whose start time it notes, so that a later group
// with the same number is not taken for it), and of which a process still holds the lock file. Any
// doubt: no run is found. Other users' notes are their own: they refuse nothing.

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The note of this user's runs beside the lock file lockPath.
QString RunNotePath(const QString& lockPath);
// Notes a run of this program whose model leads group, beside lockPath; false when the note
// cannot be written (no run is found from it then).
bool WriteRunNote(const QString& lockPath, qint64 group);
// Removes this user's note beside lockPath, when it is a file of this user.
void RemoveRunNote(const QString& lockPath);

// A run noted beside a lock file whose program has ended.
struct OrphanedRun {
    qint64 program = 0;  // the process id the program had
    qint64 group = 0;    // the process group of the run's model
    qint64 groupStart = 0;  // the start time of the group's leader (clock ticks after the system's start)
};
// The run noted beside lockPath when its program has ended and its group still holds the lock
// file, by the rules above; nullopt when there is none or any doubt.
std::optional<OrphanedRun> FindOrphanedRun(const QString& lockPath);
// Ends the run noted beside lockPath, when it is still the one found: its group is asked to end
// (SIGTERM), then killed after the grace. Whether nothing of it runs.
bool EndOrphanedRun(const QString& lockPath, const OrphanedRun& run);

// The names of other users' notes beside lockPath, when its folder is sticky (where each user's
// files are his own); empty elsewhere.
QStringList OthersRunNotes(const QString& lockPath);

}  // namespace platform
