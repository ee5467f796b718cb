#pragma once
// File services of the system: existence tests, copy, move, delete, folders, and whole-file
// reading and atomic writing. Paths are paths of this machine (pass system paths through
// HostPath first). None of these throws.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

// True only for an existing regular file that is not hidden (its name does not start with ".").
// Folders count as absent. The path is taken literally: "*" and "?" are ordinary characters of a
// file name, never a search pattern.
bool FileExistsOrdinary(const QString& path);

// Copies src to dst, replacing an existing dst. The copy is written beside dst under a temporary
// name and renamed over it, so a failed copy leaves an existing dst as it was.
bool CopyFile(const QString& src, const QString& dst);

// Moves (renames) the file src to dst. Fails, leaving both files as they are, when dst exists.
// Works across file systems: the file is copied beside dst under a temporary name, synced and
// given the name dst, and only then is src deleted. A move that fails (a full disk) keeps src,
// leaves nothing at dst and says why in *error (when given).
bool MoveFile(const QString& src, const QString& dst, QString* error = nullptr);
// For tests, which have one file system: with on, MoveFile moves every file the way it moves one
// to another file system.
void SetMoveAlwaysCopies(bool on);

// Deletes a file, read-only files included. Folders are not deleted. False when nothing was deleted.
bool DeleteFile(const QString& path);

bool DirectoryExists(const QString& path);

// Creates the folder and any missing parent folders; true when the folder exists afterwards.
bool MakeDirectory(const QString& path);

// Opens a folder the program has just made in the data folder to the users its parent is open
// to, whatever this user's umask: the data folder that users share gives them its input and temp
// folders too, where a private one keeps them private. Only bits are added, never removed.
void OpenLikeParent(const QString& folder);

// Removes the file at path when this user may not write it (another user's, made under a private
// umask in a folder both users write), so that a new one can be made in its place; a file this
// user may write, or none, is left as it is.
void FreeForWriting(const QString& path);

// Writes bytes as the whole content of path: into a temporary file in the same folder, synced
// once, then renamed over path (a link is followed and stays a link; a replaced file's permissions
// are kept; an existing file that is not writable is refused). The old file stays untouched until
// the new content is complete; on any failure it is left as it was and *error (when given) says why.
bool SaveFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The hidden name beside path under which a save writes the new content before it renames it
// over path: "." + the file's name + "." + 12 random hexadecimal digits + ".tmp". A name too long to
// take the additions is cut, on a character boundary, so that every name the folder's file
// system takes can be saved.
QString SaveTemporaryPath(const QString& path);

// name (the bytes of a file name) cut, on a character boundary, so that it and extra more bytes
// make a name that the file system of folder takes; name itself when it fits.
QByteArray NameWithinLimit(const QString& folder, QByteArray name, qsizetype extra);

// An advisory lock (flock) on the file lockPath, which is created when missing, held for the
// object's life: another holder, in this process or another, waits, at most FileLockWait()
// milliseconds (a copy of the program stopped in a debugger, a lock left on a network folder).
// A lock file that this user may not write (another user's, in a shared folder) is locked through
// a read-only descriptor, and one that the lock makes is readable by every user whatever the
// umask, so that every user who shares its folder can take it. The second form waits waitMs milliseconds (0: asks once). Busy() tells
// that the file was opened but another holder kept the lock all that time; when the lock is
// neither had nor busy (the file cannot be made or opened, the lock is refused), Failure() says
// why, and the caller must not do what the lock guards as though it had it.
class FileLock {
public:
    explicit FileLock(const QString& lockPath);
    FileLock(const QString& lockPath, int waitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Locked() const { return fd_ >= 0; }
    bool Busy() const { return busy_; }
    // Why the lock was not had, naming the lock file: empty when it is held or busy.
    const QString& Failure() const { return failure_; }
    // The same without the lock file's name: "cannot be opened: <the system's reason>" or
    // "cannot be locked: <the system's reason>"; empty when it is held or busy.
    const QString& Reason() const { return reason_; }
    // The open descriptor that holds the lock (-1 when none). A child process that keeps it open
    // holds the lock too, until both it and this object have closed it.
    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    QString failure_;
    QString reason_;
};

// How long a FileLock waits for another holder: 3000 ms unless set (tests shorten it).
inline constexpr int kFileLockWaitMs = 3000;
int FileLockWait();
void SetFileLockWait(int milliseconds);

// Writes kept while another copy of the program holds a file's lock: a writer that finds the lock
// busy keeps its change in memory instead of writing without the lock, and hands over attempt
// under a key of its own. attempt(waitMs) asks for the lock, waiting at most waitMs (0: once),
// writes everything kept when it has it, and returns false while another holder keeps the lock
// (or, for a writer that keeps its changes after a failed write too, while the write still fails).
// It is made again from the event loop, on a timer, so that no window waits for the lock, until
// it returns true, and once more by FinishLockedWrites. kept() names what would be lost if it
// never came through, and why when it is not the lock (empty when nothing would be).
void KeepUntilUnlocked(const QString& key, std::function<bool(int waitMs)> attempt, std::function<QString()> kept);
// Whether a write is kept under key.
bool KeptUntilUnlocked(const QString& key);
// At the program's end: every kept write is attempted once more, the locks waited for at most
// FileLockWait() milliseconds in all; what could not be written then is told to the user in one
// message, whose Retry attempts it again in the same way and names what is still locked, until
// nothing is (then a message says the changes were written) or the user cancels. True when
// nothing was left.
bool FinishLockedWrites();

// The whole content of a file, or nullopt (and *error when given) when it cannot be read.
std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error = nullptr);

}  // namespace platform
