#pragma once
// File services of the system: existence tests, copy, move, delete, folders, and whole-file
// reading and atomic writing. Paths are paths of this machine (pass system paths through
// HostPath first). None of these throws.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace platform {

// True only for an existing regular file that is not hidden (its name does not start with ".").
// Folders count as absent. The path is taken literally: "*" and "?" are ordinary characters of a
// file name, never a search pattern.
bool FileExistsOrdinary(const QString& path);

// Moves (renames) the file src to dst. Fails, leaving both files as they are, when dst exists.
// Works across file systems: the file is copied beside dst under a temporary name, synced and
// given the name dst, and only then is src deleted. A move that fails (a full disk) keeps src,
// leaves nothing at dst and says why in *error (when given). Both folders are reached as
// SharedFolder reaches one: another user's link at a folder of either path refuses the move,
// naming it. A link at src is moved as a link; across file systems it is not copied.
bool MoveFile(const QString& src, const QString& dst, QString* error = nullptr);
// For tests: how many times this process has synced a folder after giving a file its name in it.
quint64 FolderSyncs();

// For tests, which have one file system: with on, MoveFile moves every file the way it moves one
// to another file system.
void SetMoveAlwaysCopies(bool on);

// Deletes a file, read-only files included. Folders are not deleted. False when nothing was deleted;
// nothing is deleted past another user's link at a folder of the path (see SharedFolder).
bool DeleteFile(const QString& path);

bool DirectoryExists(const QString& path);

// Creates the folder and any missing parent folders; true when the folder exists afterwards. The
// path is walked as SharedFolder walks one, each missing folder made in the folder reached before
// it: past another user's link on the way nothing is made, and *error (when given) names the link
// and its owner; on any other failure it gives the system's reason.
bool MakeDirectory(const QString& path, QString* error = nullptr);

// Makes the folder path (its parent must exist) in a folder that other users may write, as the
// program makes the input and temp folders of the data folder: open to the users its parent is
// open to, whatever this user's umask, and keeping the parent's sticky and set-group-ID bits, so
// that in a sticky data folder each user's files in it stay his own. The mode is set on the
// folder opened with O_DIRECTORY | O_NOFOLLOW, never by name. A folder that stood there already
// keeps its mode, except that one of this user's own in a sticky parent gets the sticky and
// set-group-ID bits of the parent that it lacks (an earlier version made it without them).
// True when a folder stands at path afterwards; else *error (when given) says why: another user's
// link at path or at a folder on the way is named with its owner and what to do.
bool MakeSharedDirectory(const QString& path, QString* error = nullptr);

// Writing in a folder that other users may write: the data folder, its input and temp folders,
// the folder of a case. The file is always a new one, made under a temporary name beside path
// (O_CREAT | O_EXCL | O_NOFOLLOW) and renamed over path, so that a link or another user's file at
// the name is replaced, never followed or written into. Its mode, set on the descriptor, is 0666
// less the umask, or that of a file of this user it replaces, with addMode's bits added. A name
// that this user may not replace (another user's file in a sticky folder) is refused before any
// file is made, and Failure() names it and says what to do.
// Written whole: Write, then Publish (Sync first for a file that must outlast a crash: Publish
// then syncs the folder too, so that the name stays after a crash with the content). Streamed
// (a log read while it is written): Publish first, then Write. A library that opens its file by
// name writes to DescriptorPath(), which opens this new file whatever stands at any name.
class SharedFolder;
class SharedFileWriter {
public:
    explicit SharedFileWriter(const QString& path, mode_t addMode = 0);
    // The file name in folder, which many files written one after another share; a name that makes
    // the path "<folder>/<name>" too long to open is refused.
    SharedFileWriter(const SharedFolder& folder, const QString& name, mode_t addMode = 0);
    ~SharedFileWriter();  // a file never given its name is removed
    SharedFileWriter(const SharedFileWriter&) = delete;
    SharedFileWriter& operator=(const SharedFileWriter&) = delete;
    bool Made() const { return fd_ >= 0; }
    // Why the file could not be made, written or named (empty while all went well).
    const QString& Failure() const { return failure_; }
    int Descriptor() const { return fd_; }
    QString DescriptorPath() const;
    bool Write(QByteArrayView bytes);
    bool Sync();
    // Closes a file written whole before Publish, as a save does, so that no close of a written
    // file is seen under its name after the rename.
    bool Close();
    // Renames the new file over path (replace false: gives it the name only when the name is
    // free); false (and Failure()) when it could not, or when another user put something else in
    // its place before the rename.
    bool Publish(bool replace = true);

private:
    void Make(const SharedFolder& folder, const QString& name, mode_t addMode);
    bool Fail(const QString& why);
    std::unique_ptr<SharedFolder> ownFolder_;
    const SharedFolder* folder_ = nullptr;
    QByteArray name_;
    QByteArray tempName_;
    QString path_;
    QString failure_;
    int fd_ = -1;
    bool published_ = false;
    bool synced_ = false;
    bool closed_ = false;
    dev_t dev_ = 0;  // the file's identity, kept when it is closed before Publish
    ino_t ino_ = 0;
};

// A folder that other users may write, opened once for the files a SharedFileWriter writes in it
// one after another (the include files of a run): what the writers ask of the folder is asked once.
// It is reached from the root (or the working folder) a folder at a time, each opened from the one
// before without following a link: a link on the way is followed only when it is this user's (or
// root's) and lies in a folder that no other user may write; any other makes every file written
// in the folder fail, naming the link and its owner. Every writer below reaches its folder so. A path
// of PATH_MAX bytes or more, or a name of more than NAME_MAX, is refused ("File name too long")
// before anything is made: no reader could open the file by that path.
class SharedFolder {
public:
    // umask: the umask is read once here (for many files), instead of each new file's mode.
    explicit SharedFolder(const QString& folder, bool umask = true);
    ~SharedFolder();
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    const QString& Path() const { return path_; }

private:
    friend class SharedFileWriter;
    friend class UserFileWriter;
    SharedFolder() = default;
    // The folder of the file path, reached as the folder above is, and the file's name in it
    // (empty when path names a folder); followLink: a link at the name that the writers' rule
    // allows is followed to the file it names.
    static std::unique_ptr<SharedFolder> OfFile(const QString& path, bool followLink, QByteArray* name);
    void Take(int fd, int error, QString refusal, bool umask);
    QString path_;
    QString refusal_;  // a link on the way that is not followed, said to the user
    int fd_ = -1;
    int error_ = 0;
    mode_t mode_ = 0;
    uid_t owner_ = 0;
    uid_t user_ = 0;
    int umask_ = -1;  // -1: not known, asked of each new file
    qsizetype nameRoom_ = -1;  // the longest name of a file in it, that its path stays readable; -1: any
};

// Writes bytes as the whole content of path through a SharedFileWriter; sync: synced once before
// the rename. False and *error (when given) on any failure, path then left as it was.
bool SaveSharedFile(const QString& path, const QByteArray& bytes, QString* error = nullptr, mode_t addMode = 0,
                    bool sync = false);

// Why this user may not replace what stands at path (another user's file in a sticky folder, which
// only its owner may replace or remove), naming the file on a line of its own and saying what to
// do: ask its owner to remove it, or remedy (default: "use a folder of your own"); or why a link at a
// folder on the way is not followed (as SharedFolder says). Empty when it may.
QString SharedNameRefusal(const QString& path, const QString& remedy = {});
// The same for the names of folder (the files of an earlier run), except those listed and the
// temporary names of saves (another user's, which no run writes); the first name refused. Only a
// sticky folder is looked through; a link on the way to folder that is not followed (as
// SharedFolder says) is refused in any folder.
QString SharedFolderRefusal(const QString& folder, const QStringList& except = {}, const QString& remedy = {});

// The folder, reached as SharedFolder reaches one (*refusal, when given, names another user's link
// on the way that was not followed), as a descriptor the caller closes; -1 when it cannot be.
int OpenFolder(const QString& folder, QString* refusal = nullptr, const QString& remedy = {});

// Removes from folder the temporary files of saves (SaveTemporaryPath's names) of this user's that
// a program ended in the middle of a save left: those of names only, or all when names is empty.
// Only for a folder whose writers hold a lock that the caller holds, so that no save is under way.
void RemoveLeftoverTemporaries(const QString& folder, const QStringList& names = {});

// Writes bytes as the whole content of path, a name the user chose: through a SharedFileWriter, synced
// (the file, and its folder after the rename), so the old file stays untouched until the new
// content is complete, and on any failure it is left as it was and *error (when given) says why.
// A link at the name is followed (the file it names is replaced and the link stays a link) only
// when it is this user's own (or root's: the system's links) and lies in a folder that no other
// user may write (neither group nor others may write it, and it is this user's or root's); any
// other link at the name, like another user's file, is replaced by the new file and what it names
// stays as it was, or, where this user may not replace it (in a sticky folder), the save is
// refused naming it and its owner. A link at a folder on the way is judged by the same rule and,
// when not followed, the save is refused naming it and its owner. A file of this user keeps its
// mode; an existing file of this user that he may not write is refused, unless replaceReadOnly
// (then the new file has its mode with write permission for the owner added). mayRename, when
// given, is asked once the new file is synced, just before it takes path's place: false leaves path
// as it was, with no error (*error empty).
bool SaveFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr, bool replaceReadOnly = false,
                    const std::function<bool()>& mayRename = {});

// The same for a file the user names that a library writes, opening it by name (a PDF printer):
// the name is judged as SaveFileAtomic judges it, the new file is written at Path() (a name that
// opens the new file whatever stands at any name) or by Write, and Publish gives it its name,
// synced with its folder. A file never published is removed.
class UserFileWriter {
public:
    explicit UserFileWriter(const QString& path, bool replaceReadOnly = false);
    ~UserFileWriter();
    UserFileWriter(const UserFileWriter&) = delete;
    UserFileWriter& operator=(const UserFileWriter&) = delete;
    bool Made() const { return file_ && file_->Made() && failure_.isEmpty(); }
    // Why the file could not be made, written or named (empty while all went well).
    const QString& Failure() const;
    QString Path() const;
    bool Write(QByteArrayView bytes);
    // mayRename as for SaveFileAtomic.
    bool Publish(const std::function<bool()>& mayRename = {});

private:
    std::unique_ptr<SharedFolder> folder_;
    std::unique_ptr<SharedFileWriter> file_;
    QString failure_;
};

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
// umask, so that every user who shares its folder can take it; a link at lockPath is never followed,
// and its folder is reached as SharedFolder reaches one, past no other user's link. The second form waits waitMs milliseconds (0: asks once). Busy() tells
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
    // The same without the lock file's name: "cannot be opened: <the system's reason>",
    // "is a link of the user <owner>, which a lock never follows", "lies past the link <path> of
    // the user <owner> at a folder of its path, which a lock never follows" or "cannot be locked:
    // <the system's reason>"; empty when it is held or busy.
    const QString& Reason() const { return reason_; }
    // The owner of a link that stands at the lock file's name or at a folder of its path (empty
    // when none), and whether this user may remove it.
    const QString& LinkOwner() const { return linkOwner_; }
    bool LinkRemovable() const { return linkRemovable_; }
    // The open descriptor that holds the lock (-1 when none). A child process that keeps it open
    // holds the lock too, until both it and this object have closed it.
    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    bool linkRemovable_ = false;
    QString failure_;
    QString reason_;
    QString linkOwner_;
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
// For tests: the pause the next attempt from the event loop was armed with, in milliseconds; -1
// when none is armed.
int KeptRetryPauseMs();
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
