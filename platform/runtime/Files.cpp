#include "platform/runtime/Files.h"

#include "platform/runtime/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsDirectory(const QString& path)
{
    return QFileInfo(path).isDir();
}

}  // namespace

bool FileExistsOrdinary(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.fileName().startsWith(QLatin1Char('.'));
}

namespace {

std::atomic<bool> g_moveAlwaysCopies{false};
std::atomic<int> g_lockWaitMs{kFileLockWaitMs};

QString ErrnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Gives from the name to, never over an existing file. On a file system that cannot rename
// without replacing, to was found absent just before.
int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat st {};
    if (::fstatat(toFolder, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromFolder, from, toFolder, to);
}

// Syncs the folder that holds path, so that a name given in it stays after a crash. A file
// system that cannot sync a folder has nothing to lose.
std::atomic<quint64> g_folderSyncs{0};

void SyncFolder(int fd)
{
    ::fsync(fd);
    ++g_folderSyncs;
}

// Writes size bytes of data to fd, again after an interruption or a short write: 0, or the error
// number of the write that failed.
int WriteAll(int fd, const char* data, qsizetype size)
{
    for (qsizetype done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

}  // namespace

quint64 FolderSyncs()
{
    return g_folderSyncs;
}

void SetMoveAlwaysCopies(bool on)
{
    g_moveAlwaysCopies = on;
}

bool DirectoryExists(const QString& path)
{
    return !path.isEmpty() && IsDirectory(path);
}

namespace {

// The end of a temporary name beside a file: "." + 12 random hexadecimal digits + ".tmp".
QByteArray TemporarySuffix()
{
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                  static_cast<unsigned long long>(QRandomGenerator::global()->generate64() & 0xffffffffffffULL));
    return QByteArray(suffix);
}

// name cut, on a character boundary, so that it and extra more bytes make a name of at most most
// bytes (the limit of a folder's file system; NAME_MAX when not known).
QByteArray CutToLimit(long most, QByteArray name, qsizetype extra)
{
    if (most <= 0)
        most = NAME_MAX;
    const qsizetype room = qsizetype(most) - extra;
    if (name.size() > room) {
        qsizetype cut = std::max<qsizetype>(room, 0);
        while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80)  // never inside a character's bytes
            --cut;
        name.truncate(cut);
    }
    return name;
}

// The owner's name of uid, or its number when it has none.
QString UserName(uid_t uid)
{
    struct passwd pw {}, *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// Whether this user may replace or remove the entry st of the folder folderSt: only its owner,
// the folder's owner and root may in a sticky folder.
bool MayReplace(const struct stat& folderSt, const struct stat& st, uid_t me = ::geteuid())
{
    return !(folderSt.st_mode & S_ISVTX) || st.st_uid == me || folderSt.st_uid == me || me == 0;
}

QString RefusalText(const QString& path, const struct stat& st, const QString& remedy)
{
    const QString owner = UserName(st.st_uid);
    const QString what = S_ISLNK(st.st_mode) ? QStringLiteral("link") : QStringLiteral("file");
    return QStringLiteral("The %4\r\n%1\r\nbelongs to the user %2. The folder it lies in lets other users write "
                          "in it but only a file's owner replace or remove it, and the program writes nothing "
                          "through another user's %4. Ask %2 to remove it, or %3.")
        .arg(QDir::toNativeSeparators(path), owner, remedy.isEmpty() ? QStringLiteral("use a folder of your own") : remedy,
             what);
}

// Whether no user but this one (and root) may write in the folder st: neither its group nor
// others may, and it is this user's or root's.
bool PrivateFolder(const struct stat& st, uid_t me)
{
    return (st.st_mode & 0022) == 0 && (st.st_uid == me || st.st_uid == 0);
}

// The one rule for a link on the way to a file the program writes, at a folder or at the file's
// name: it is followed only when it is this user's own (or root's, as the system's own links are)
// and lies in a folder that no other user may write, where nobody else can have put it or swap it.
bool FollowedLink(const struct stat& folderSt, const struct stat& linkSt, uid_t me)
{
    return (linkSt.st_uid == me || linkSt.st_uid == 0) && PrivateFolder(folderSt, me);
}

// Why a link at a folder on the way to a file is not followed, naming the link and its owner.
QString FolderLinkRefusal(const QString& link, const struct stat& st, uid_t me, const QString& remedy)
{
    const QString owner = UserName(st.st_uid);
    const QString rest = remedy.isEmpty() ? QStringLiteral("use a folder of your own") : remedy;
    return st.st_uid == me
               ? QStringLiteral("The link\r\n%1\r\nbelongs to the user %2. It stands for a folder on the way to the file "
                                "and lies in a folder that other users may write, where the program follows no link. "
                                "Name the folder it leads to, or %3.")
                     .arg(QDir::toNativeSeparators(link), owner, rest)
               : QStringLiteral("The link\r\n%1\r\nbelongs to the user %2. It stands for a folder on the way to the file "
                                "and lies in a folder that other users may write, and the program writes nothing "
                                "through another user's link. Ask %2 to remove it, or %3.")
                     .arg(QDir::toNativeSeparators(link), owner, rest);
}

// Adds the names of path to names, last first, without empty names and "."; the path's last name
// as written ("" for a path ending in "/"). The names are views into path.
QByteArrayView AddNamesOf(QByteArrayView path, std::vector<QByteArrayView>& names)
{
    qsizetype end = path.size();
    const QByteArrayView last = path.sliced(path.lastIndexOf('/') + 1);
    while (end > 0) {
        const qsizetype slash = path.first(end).lastIndexOf('/');
        const qsizetype begin = slash + 1;
        if (end > begin && !(end - begin == 1 && path[begin] == '.'))
            names.push_back(path.sliced(begin, end - begin));
        end = slash < 0 ? 0 : slash;
    }
    return last;
}

struct WalkedFolder {
    int fd = -1;         // the folder, opened for the names in it; -1 when it could not be reached
    int error = 0;       // why not (errno)
    QString refusal;     // or the link on the way that was not followed, said to the user
    QString link;        // that link, its owner and whether this user may remove it
    uid_t linkOwner = 0;
    bool linkRemovable = false;
    QString path;        // the folder as walked, for messages
    QByteArray name;     // with a file's path: its name in the folder ("" when the path names a folder)
};

enum class Walk {
    Folder,      // every name of the path is a folder
    MakeFolders, // the same, and each missing folder is made in the one before it
    Name,        // the last name is a file's, left as it stands
    FollowName,  // the same, and a link at it that FollowedLink allows is followed to its file
};

WalkedFolder WalkTo(const QString& path, Walk walk, const QString& remedy = {})
{
    WalkedFolder out;
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty()) {
        out.error = ENOENT;
        return out;
    }
    // The system opens no path of PATH_MAX bytes or more: what is made at one could never be
    // opened by its path again.
    if (bytes.size() >= PATH_MAX) {
        out.error = ENAMETOOLONG;
        return out;
    }
    const bool folderWalk = walk == Walk::Folder || walk == Walk::MakeFolders;
    const uid_t me = ::geteuid();
    // The names still to walk, the next one last: views into the path and the links' texts (a
    // QByteArray's bytes stay where they are when it is moved).
    std::vector<QByteArrayView> names;
    std::vector<QByteArray> texts;
    names.reserve(16);
    // Adds the names of text (the path, or a link's text) to walk next; with a file's path its
    // last name is the file's ("", "." or "..": the path names a folder). False when a name of it
    // is longer than any file system takes: it is refused before a folder of it is made.
    auto add = [&](const QByteArray& text, bool withName) {
        const qsizetype before = qsizetype(names.size());
        const QByteArrayView last = AddNamesOf(text, names);
        if (withName) {
            out.name = last == "." || last == ".." ? QByteArray() : last.toByteArray();
            if (!out.name.isEmpty())
                names.erase(names.begin() + before);
        }
        return out.name.size() <= NAME_MAX && std::none_of(names.begin() + before, names.end(), [](QByteArrayView n) {
                   return n.size() > NAME_MAX;
               });
    };
    if (!add(bytes, !folderWalk)) {
        out.error = ENAMETOOLONG;
        return out;
    }
    const bool absolute = bytes.startsWith('/');
    // The folder reached, as walked, for messages.
    QByteArray at = absolute ? QByteArray() : QFile::encodeName(QDir::currentPath());
    at.reserve(at.size() + bytes.size() + 1);
    int cur = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    int links = 0;
    char name[NAME_MAX + 1];  // the name walked, ended by a 0
    auto fail = [&](int code) {
        out.error = code;
        if (cur >= 0)
            ::close(cur);
        return out;
    };
    // What stands at name in cur: no link, a link not followed, or one followed, whose text is
    // read through a descriptor of the link itself (the link judged is the link read).
    enum class Link { None, Refused, Followed, Failed };
    auto readLink = [&](const char* name, QByteArray* target) {
        Link link = Link::Failed;
        const int fd = ::openat(cur, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat folderSt {}, st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || ::fstat(cur, &folderSt) != 0) {
            out.error = errno;
        } else if (!S_ISLNK(st.st_mode)) {
            link = Link::None;
        } else if (!FollowedLink(folderSt, st, me)) {
            link = Link::Refused;
            out.link = QFile::decodeName(at + '/' + name);
            out.linkOwner = st.st_uid;
            out.linkRemovable = ::faccessat(cur, ".", W_OK | X_OK, AT_EACCESS) == 0 && MayReplace(folderSt, st, me);
            out.refusal = FolderLinkRefusal(out.link, st, me, remedy);
        } else if (++links > 40) {
            out.error = ELOOP;
        } else {
            target->resize(PATH_MAX);
            const ssize_t n = ::readlinkat(fd, "", target->data(), size_t(target->size()));
            target->resize(n > 0 ? n : 0);
            if (n > 0)
                link = Link::Followed;
            else
                out.error = n < 0 ? errno : ENOENT;
        }
        if (fd >= 0)
            ::close(fd);
        return link;
    };
    // Goes on along a link's text: from the root when it is absolute.
    auto follow = [&](QByteArray&& target, bool withName) {
        texts.push_back(std::move(target));
        if (!add(texts.back(), withName)) {
            errno = ENAMETOOLONG;
            return false;
        }
        if (texts.back().startsWith('/')) {
            ::close(cur);
            cur = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            at.clear();
        }
        return cur >= 0;
    };
    if (cur < 0)
        return fail(errno);
    for (;;) {
        while (!names.empty()) {
            const QByteArrayView view = names.back();
            names.pop_back();
            if (view.size() > NAME_MAX)
                return fail(ENAMETOOLONG);
            std::memcpy(name, view.data(), size_t(view.size()));
            name[view.size()] = 0;
            int next = ::openat(cur, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A missing folder is made in the folder reached, then opened as any other on the
            // way: should a link stand there by then, it is judged as one.
            if (next < 0 && errno == ENOENT && walk == Walk::MakeFolders) {
                if (::mkdirat(cur, name, 0777) != 0 && errno != EEXIST)
                    return fail(errno);
                next = ::openat(cur, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            }
            if (next >= 0) {
                ::close(cur);
                cur = next;
                at.append('/').append(view);
                continue;
            }
            const int code = errno;
            if (code != ELOOP && code != ENOTDIR)
                return fail(code);
            QByteArray target;
            switch (readLink(name, &target)) {
            case Link::Followed:
                if (!follow(std::move(target), false))
                    return fail(errno);
                break;
            case Link::None:
                return fail(code);
            case Link::Refused:
                return fail(ELOOP);
            case Link::Failed:
                return fail(out.error);
            }
        }
        if (walk != Walk::FollowName || out.name.isEmpty())
            break;
        QByteArray target;
        const Link link = readLink(out.name.constData(), &target);
        if (link == Link::Failed && out.error == ENOENT) {
            out.error = 0;  // no file yet: the new file gets the name
            break;
        }
        if (link == Link::Failed)
            return fail(out.error);
        if (link != Link::Followed) {
            // A link at the name that is not followed is replaced by the new file.
            out.refusal.clear();
            out.link.clear();
            break;
        }
        if (!follow(std::move(target), true))
            return fail(errno);
    }
    // Opened for reading its names (and syncing it); a folder this user may only pass through and
    // write in is held as reached, for the names made in it.
    out.fd = ::openat(cur, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (out.fd < 0 && errno == EACCES) {
        out.fd = cur;
        cur = -1;
    }
    if (out.fd < 0)
        out.error = errno;
    if (cur >= 0)
        ::close(cur);
    if (links == 0) {
        // The folder as the path names it.
        const qsizetype slash = folderWalk ? path.size() : path.lastIndexOf(QLatin1Char('/'));
        out.path = !absolute ? QDir::currentPath() + (slash > 0 ? QLatin1Char('/') + path.first(slash) : QString())
                   : slash == 0 ? QStringLiteral("/")
                                : path.first(slash);
    } else {
        out.path = at.isEmpty() ? QStringLiteral("/") : QFile::decodeName(at);
    }
    return out;
}

// The move across file systems: a whole, synced copy under a temporary name beside dst, named
// dst, and only then the source deleted. Any failure leaves the source and no file of the copy.
// Both files are named in their folders, held open.
bool MoveByCopy(const WalkedFolder& source, const WalkedFolder& target, const QString& dst, QString* error)
{
    const char* from = source.name.constData();
    const char* to = target.name.constData();
    const QByteArray temp = QFile::encodeName(QFileInfo(SaveTemporaryPath(dst)).fileName());
    const int in = ::openat(source.fd, from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        if (error)
            *error = ErrnoText(errno);
        return false;
    }
    int code = 0;
    struct stat st {};
    if (::fstat(in, &st) != 0)
        code = errno;
    else if (!S_ISREG(st.st_mode))
        code = EINVAL;
    const int out = code == 0 ? ::openat(target.fd, temp.constData(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600) : -1;
    if (code == 0 && out < 0)
        code = errno;
    off_t copied = 0;
    char buffer[65536];
    while (code == 0) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                code = errno;
            break;
        }
        code = WriteAll(out, buffer, got);
        copied += got;
    }
    ::close(in);
    if (code == 0 && copied != st.st_size)
        code = EIO;  // the source changed while it was copied
    if (out >= 0) {
        ::fchmod(out, st.st_mode & 0777);  // a file system without permissions keeps its own
        if (code == 0 && ::fsync(out) != 0 && errno != EINVAL && errno != ENOTSUP)
            code = errno;
        if (::close(out) != 0 && code == 0)
            code = errno;
    }
    if (code == 0 && RenameNoReplace(target.fd, temp.constData(), target.fd, to) != 0)
        code = errno;
    if (code != 0) {
        if (out >= 0)
            ::unlinkat(target.fd, temp.constData(), 0);
        if (error)
            *error = ErrnoText(code);
        return false;
    }
    SyncFolder(target.fd);
    if (::unlinkat(source.fd, from, 0) != 0) {
        code = errno;
        ::unlinkat(target.fd, to, 0);  // both stay as they were
        if (error)
            *error = ErrnoText(code);
        return false;
    }
    return true;
}

}  // namespace

bool MoveFile(const QString& src, const QString& dst, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (src.isEmpty() || dst.isEmpty())
        return fail(QStringLiteral("No file name"));
    // Both folders are reached as a writer reaches its own, past no other user's link, and held.
    const WalkedFolder source = WalkTo(src, Walk::Name), target = WalkTo(dst, Walk::Name);
    const struct Closed {
        int from, to;
        ~Closed()
        {
            for (const int fd : {from, to})
                if (fd >= 0)
                    ::close(fd);
        }
    } closed{source.fd, target.fd};
    struct stat st {};
    if (source.fd < 0 && !source.refusal.isEmpty())
        return fail(source.refusal);
    if (source.fd < 0 || ::fstatat(source.fd, source.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(source.fd < 0 && source.error != ENOENT ? ErrnoText(source.error)
                                                            : QStringLiteral("%1 does not exist").arg(src));
    if (source.name.isEmpty() || S_ISDIR(st.st_mode))
        return fail(QStringLiteral("%1 is a folder").arg(src));
    if (target.fd < 0)
        return fail(target.refusal.isEmpty() ? ErrnoText(target.error) : target.refusal);
    if (target.name.isEmpty() || ::fstatat(target.fd, target.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return fail(QStringLiteral("%1 exists").arg(dst));
    if (!g_moveAlwaysCopies) {
        if (RenameNoReplace(source.fd, source.name.constData(), target.fd, target.name.constData()) == 0)
            return true;
        if (errno != EXDEV)
            return fail(ErrnoText(errno));
    }
    return MoveByCopy(source, target, dst, error);
}

bool DeleteFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    // The name is removed from its folder, reached past no other user's link.
    const WalkedFolder folder = WalkTo(path, Walk::Name);
    if (folder.fd < 0)
        return false;
    struct stat st {};
    // Removing a name needs no write permission on the file itself, so read-only files go too.
    const bool deleted = !folder.name.isEmpty() &&
                         ::fstatat(folder.fd, folder.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                         !S_ISDIR(st.st_mode) && ::unlinkat(folder.fd, folder.name.constData(), 0) == 0;
    ::close(folder.fd);
    return deleted;
}

bool MakeDirectory(const QString& path, QString* error)
{
    if (path.isEmpty())
        return false;
    const WalkedFolder walked = WalkTo(path, Walk::MakeFolders);
    if (walked.fd >= 0) {
        ::close(walked.fd);
        return true;
    }
    if (error)
        *error = walked.refusal.isEmpty() ? ErrnoText(walked.error) : walked.refusal;
    return false;
}

bool MakeSharedDirectory(const QString& path, QString* error)
{
    auto fail = [&](int code) {
        if (error)
            *error = ErrnoText(code);
        return false;
    };
    if (path.isEmpty())
        return fail(ENOENT);
    const WalkedFolder walked = WalkTo(path, Walk::Name);
    if (walked.fd < 0) {
        if (error)
            *error = walked.refusal.isEmpty() ? ErrnoText(walked.error) : walked.refusal;
        return false;
    }
    const int parent = walked.fd;
    const QByteArray& name = walked.name;
    int code = 0;
    struct stat up {};
    if (::fstat(parent, &up) != 0)
        code = errno;
    else if (::mkdirat(parent, name.constData(), 0777) != 0) {
        code = errno == EEXIST ? 0 : errno;
        // Standing already: a folder of this user's own that an earlier version made without the
        // sticky (and set-group-ID) bit of its sticky parent gets it, so that other users may no
        // longer remove or replace this user's files in it. A link at the name is not opened.
        const int fd = code == 0 && (up.st_mode & S_ISVTX)
                           ? ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                           : -1;
        struct stat own {};
        if (fd >= 0 && ::fstat(fd, &own) == 0 && own.st_uid == ::geteuid()) {
            const mode_t wanted = (own.st_mode & 07777) | (up.st_mode & (S_ISVTX | S_ISGID));
            if (wanted != (own.st_mode & 07777) && ::fchmod(fd, wanted) != 0)
                code = errno;
        }
        if (fd >= 0)
            ::close(fd);
    } else {
        // Made now: opened without following a link that another user may have put in its place
        // since, and given the parent's openness and its sticky and set-group-ID bits.
        const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat own {};
        if (fd < 0 || ::fstat(fd, &own) != 0)
            code = errno;
        else if (own.st_uid == ::geteuid()) {
            const mode_t wanted = (own.st_mode & 07777) | (up.st_mode & (0777 | S_ISVTX | S_ISGID));
            if (wanted != (own.st_mode & 07777) && ::fchmod(fd, wanted) != 0)
                code = errno;
        }
        if (fd >= 0)
            ::close(fd);
    }
    // What stands there now: a folder, or a link to one that this user made; a link of another
    // user could lead the program's files anywhere, and is named to the user with its owner.
    struct stat now {}, to {};
    QString refusal;
    if (code == 0) {
        if (::fstatat(parent, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
            code = errno;
        else if (S_ISLNK(now.st_mode) && now.st_uid != ::geteuid()) {
            code = ELOOP;
            refusal = FolderLinkRefusal(QDir(walked.path).filePath(QFile::decodeName(name)), now, ::geteuid(), {});
        } else if (::fstatat(parent, name.constData(), &to, 0) != 0)
            code = errno;
        else if (!S_ISDIR(to.st_mode))
            code = ENOTDIR;
    }
    ::close(parent);
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    return code == 0 || fail(code);
}

QString SharedNameRefusal(const QString& path, const QString& remedy)
{
    const WalkedFolder walked = WalkTo(path, Walk::Name, remedy);
    const int folder = walked.fd;
    if (folder < 0)
        return walked.refusal;
    struct stat folderSt {}, st {};
    QString why;
    if (::fstat(folder, &folderSt) == 0 && ::fstatat(folder, walked.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        !MayReplace(folderSt, st))
        why = RefusalText(QFileInfo(path).absoluteFilePath(), st, remedy);
    ::close(folder);
    return why;
}

namespace {

// Whether entry (a name's bytes) is the hidden temporary name of a save (SaveTemporaryPath) of one
// of names (their bytes), or of any name when names is empty: "." + the name + "." + 12 lower-case
// hexadecimal digits + ".tmp", the name UTF-8 text as a save writes it. The name in it is cut only
// where the whole would pass nameMost bytes: a name cut short (the entry within a character's
// bytes of that limit) stands for every name it begins. Only bytes are compared, so that a folder
// of many files is looked through without making text of every name.
bool IsSaveTemporary(std::string_view entry, const QByteArrayList& names, long nameMost = NAME_MAX)
{
    constexpr size_t kSuffix = 1 + 12 + 4;
    if (entry.size() <= 1 + kSuffix || entry.front() != '.' || !entry.ends_with(".tmp"))
        return false;
    const size_t dot = entry.size() - kSuffix;
    if (entry[dot] != '.')
        return false;
    for (size_t i = dot + 1; i < dot + 13; ++i) {
        const char c = entry[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    const QByteArrayView named(entry.data() + 1, qsizetype(dot - 1));
    if (!named.isValidUtf8())
        return false;
    if (names.isEmpty())
        return true;
    const bool cut = qsizetype(entry.size()) > nameMost - 4;
    return std::any_of(names.begin(), names.end(),
                       [&](const QByteArray& name) { return name == named || (cut && name.startsWith(named)); });
}

QByteArrayList EncodedNames(const QStringList& names)
{
    QByteArrayList encoded;
    encoded.reserve(names.size());
    for (const QString& name : names)
        encoded << QFile::encodeName(name);
    return encoded;
}

// The names of a folder read from its descriptor (which it takes) in the order the system gives
// them, as bytes: nothing is sorted, and no text is made of a name.
class FolderNames {
public:
    explicit FolderNames(int fd) : dir_(fd >= 0 ? ::fdopendir(fd) : nullptr)
    {
        if (fd >= 0 && !dir_)
            ::close(fd);
    }
    ~FolderNames()
    {
        if (dir_)
            ::closedir(dir_);
    }
    FolderNames(const FolderNames&) = delete;
    FolderNames& operator=(const FolderNames&) = delete;
    int Descriptor() const { return dir_ ? ::dirfd(dir_) : -1; }
    // The next name other than "." and ".."; nullptr after the last. type: its DT_ type (DT_UNKNOWN
    // where the file system tells none).
    const char* Next(unsigned char* type = nullptr)
    {
        while (const dirent* entry = dir_ ? ::readdir(dir_) : nullptr) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (type)
                *type = entry->d_type;
            return name;
        }
        return nullptr;
    }

private:
    DIR* dir_;
};

}  // namespace

int OpenFolder(const QString& folder, QString* refusal, const QString& remedy)
{
    WalkedFolder walked = WalkTo(folder, Walk::Folder, remedy);
    if (refusal)
        *refusal = std::move(walked.refusal);
    return walked.fd;
}

void RemoveLeftoverTemporaries(const QString& folder, const QStringList& names)
{
    FolderNames entries(OpenFolder(folder));
    const int fd = entries.Descriptor();
    if (fd < 0)
        return;
    const uid_t me = ::geteuid();
    long nameMost = ::fpathconf(fd, _PC_NAME_MAX);
    if (nameMost <= 0)
        nameMost = NAME_MAX;
    const QByteArrayList wanted = EncodedNames(names);
    unsigned char type = DT_UNKNOWN;
    while (const char* name = entries.Next(&type)) {
        if ((type != DT_REG && type != DT_UNKNOWN) || !IsSaveTemporary(name, wanted, nameMost))
            continue;
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == me)
            ::unlinkat(fd, name, 0);
    }
}

QString SharedFolderRefusal(const QString& folder, const QStringList& except, const QString& remedy)
{
    QString refused;
    FolderNames entries(OpenFolder(folder, &refused, remedy));
    if (!refused.isEmpty())
        return refused;
    const int fd = entries.Descriptor();
    struct stat folderSt {};
    // Only a sticky folder keeps names from this user: the others are not looked through.
    if (fd < 0 || ::fstat(fd, &folderSt) != 0 || MayReplace(folderSt, folderSt))
        return {};
    const QByteArrayList excepted = EncodedNames(except);
    // The first refused name in the order of names that ignores case, whatever order the folder
    // gives them in.
    QString first;
    struct stat firstSt {};
    auto before = [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    while (const char* name = entries.Next()) {
        const QByteArrayView bytes(name);
        // Another user's temporaries, and names that are no text, are no name a run writes.
        if (excepted.contains(bytes) || !bytes.isValidUtf8() || IsSaveTemporary(name, {}))
            continue;
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || MayReplace(folderSt, st))
            continue;
        if (const QString entry = QFile::decodeName(name); first.isEmpty() || before(entry, first)) {
            first = entry;
            firstSt = st;
        }
    }
    if (first.isEmpty())
        return {};
    return RefusalText(QFileInfo(QDir(folder).filePath(first)).absoluteFilePath(), firstSt, remedy);
}

SharedFolder::SharedFolder(const QString& folder, bool umask)
{
    WalkedFolder walked = WalkTo(folder, Walk::Folder);
    Take(walked.fd, walked.error, std::move(walked.refusal), umask);
    path_ = folder;
    // The files are read by the path "<folder>/<name>", which must stay within the system's limit.
    nameRoom_ = PATH_MAX - 2 - QFile::encodeName(folder).size();
}

std::unique_ptr<SharedFolder> SharedFolder::OfFile(const QString& path, bool followLink, QByteArray* name)
{
    WalkedFolder walked = WalkTo(path, followLink ? Walk::FollowName : Walk::Name);
    std::unique_ptr<SharedFolder> folder(new SharedFolder);
    folder->Take(walked.fd, walked.error, std::move(walked.refusal), false);
    folder->path_ = walked.path;
    *name = walked.name;
    return folder;
}

void SharedFolder::Take(int fd, int error, QString refusal, bool umask)
{
    fd_ = fd;
    error_ = error;
    refusal_ = std::move(refusal);
    struct stat st {};
    if (fd_ < 0)
        return;
    if (::fstat(fd_, &st) != 0) {
        error_ = errno;
        return;
    }
    mode_ = st.st_mode;
    owner_ = st.st_uid;
    user_ = ::geteuid();
    // The umask, which gives a new file its mode, as the system tells it (without changing it).
    QFile status(QStringLiteral("/proc/self/status"));
    if (umask && status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const int mask = line.mid(6).trimmed().toInt(&ok, 8);
                if (ok)
                    umask_ = mask;
            }
        }
    }
}

SharedFolder::~SharedFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

SharedFileWriter::SharedFileWriter(const QString& path, mode_t addMode) : path_(path)
{
    if (path.isEmpty()) {
        Fail(QStringLiteral("No file name"));
        return;
    }
    QByteArray name;
    ownFolder_ = SharedFolder::OfFile(path, false, &name);
    if (ownFolder_->fd_ >= 0 && name.isEmpty()) {
        Fail(QStringLiteral("%1 is a folder").arg(path));
        return;
    }
    Make(*ownFolder_, QFile::decodeName(name), addMode);
}

SharedFileWriter::SharedFileWriter(const SharedFolder& folder, const QString& name, mode_t addMode)
    : path_(folder.Path() + QLatin1Char('/') + name)
{
    Make(folder, name, addMode);
}

void SharedFileWriter::Make(const SharedFolder& folder, const QString& name, mode_t addMode)
{
    if (folder.fd_ < 0) {
        Fail(folder.refusal_.isEmpty() ? ErrnoText(folder.error_) : folder.refusal_);
        return;
    }
    folder_ = &folder;
    name_ = QFile::encodeName(name);
    if (folder.nameRoom_ >= 0 && name_.size() > folder.nameRoom_) {
        Fail(ErrnoText(ENAMETOOLONG));
        return;
    }
    struct stat folderSt {}, old {};
    folderSt.st_mode = folder.mode_;
    folderSt.st_uid = folder.owner_;
    int keep = -1;
    if (::fstatat(folder.fd_, name_.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(old.st_mode)) {
            Fail(QStringLiteral("%1 is a folder").arg(path_));
            return;
        }
        if (!MayReplace(folderSt, old, folder.user_)) {
            Fail(RefusalText(QFileInfo(path_).absoluteFilePath(), old, {}));
            return;
        }
        if (S_ISREG(old.st_mode) && old.st_uid == folder.user_)
            keep = int(old.st_mode & 0777);  // a file of this user keeps its mode
    }
    // A hidden name of its own beside the file: "." + the name + "." + 12 hexadecimal digits +
    // ".tmp", another one when the name is taken, cut to fit where the file system takes shorter names.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        const QByteArray suffix = TemporarySuffix();
        tempName_ = '.' + name_ + suffix;
        fd_ = ::openat(folder.fd_, tempName_.constData(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno == ENAMETOOLONG) {
            tempName_ = '.' + CutToLimit(::fpathconf(folder.fd_, _PC_NAME_MAX), name_, 1 + suffix.size()) + suffix;
            fd_ = ::openat(folder.fd_, tempName_.constData(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0666);
        }
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        tempName_.clear();
        Fail(ErrnoText(errno));
        return;
    }
    // The mode the file was made with is 0666 less the umask; it is asked of the file itself only
    // where the umask is not known.
    mode_t made = mode_t(0666 & ~folder.umask_);
    if (folder.umask_ < 0) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            Fail(ErrnoText(errno));
            return;
        }
        made = st.st_mode & 07777;
    }
    const mode_t wanted = (keep >= 0 ? mode_t(keep) : made) | (addMode & 0777);
    if (wanted != made && ::fchmod(fd_, wanted) != 0)
        Fail(ErrnoText(errno));
}

SharedFileWriter::~SharedFileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!published_ && !tempName_.isEmpty() && folder_)
        ::unlinkat(folder_->fd_, tempName_.constData(), 0);
}

bool SharedFileWriter::Fail(const QString& why)
{
    if (failure_.isEmpty())
        failure_ = why;
    return false;
}

QString SharedFileWriter::DescriptorPath() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(fd_);
}

bool SharedFileWriter::Write(QByteArrayView bytes)
{
    if (fd_ < 0 || !failure_.isEmpty())
        return Fail(QStringLiteral("The file was not made"));
    const int code = WriteAll(fd_, bytes.data(), bytes.size());
    return code == 0 || Fail(ErrnoText(code));
}

bool SharedFileWriter::Sync()
{
    if (fd_ < 0 || !failure_.isEmpty())
        return Fail(QStringLiteral("The file was not made"));
    // A file system that cannot sync has nothing to lose.
    synced_ = true;
    return ::fsync(fd_) == 0 || errno == EINVAL || errno == ENOTSUP || Fail(ErrnoText(errno));
}

bool SharedFileWriter::Close()
{
    if (fd_ < 0 || !failure_.isEmpty())
        return Fail(QStringLiteral("The file was not made"));
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return Fail(ErrnoText(errno));
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    const int closed = ::close(fd_);
    fd_ = -1;
    closed_ = true;
    return closed == 0 || Fail(ErrnoText(errno));
}

bool SharedFileWriter::Publish(bool replace)
{
    if ((fd_ < 0 && !closed_) || !failure_.isEmpty())
        return Fail(QStringLiteral("The file was not made"));
    int renamed = 0;
    if (replace) {
        renamed = ::renameat(folder_->fd_, tempName_.constData(), folder_->fd_, name_.constData());
    } else {
        renamed = ::renameat2(folder_->fd_, tempName_.constData(), folder_->fd_, name_.constData(), RENAME_NOREPLACE);
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system that cannot rename without replacing: the name was found free just before.
            struct stat st {};
            if (::fstatat(folder_->fd_, name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                errno = EEXIST;
            else
                renamed = ::renameat(folder_->fd_, tempName_.constData(), folder_->fd_, name_.constData());
        }
    }
    if (renamed != 0)
        return Fail(errno == EEXIST ? QStringLiteral("%1 exists").arg(path_) : ErrnoText(errno));
    published_ = true;
    // A synced file must outlast a crash under its name too: the folder that holds the name is synced.
    if (synced_)
        SyncFolder(folder_->fd_);
    // In a folder that others may write and that is not sticky, the temporary name may have been
    // given to something else before the rename: then the name does not hold this file.
    if ((folder_->mode_ & 0022) == 0 || (folder_->mode_ & S_ISVTX))
        return true;
    struct stat mine {}, named {};
    mine.st_dev = dev_;
    mine.st_ino = ino_;
    if ((!closed_ && ::fstat(fd_, &mine) != 0) ||
        ::fstatat(folder_->fd_, name_.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || mine.st_dev != named.st_dev ||
        mine.st_ino != named.st_ino)
        return Fail(QStringLiteral("another user replaced the file while it was written"));
    return true;
}

bool SaveSharedFile(const QString& path, const QByteArray& bytes, QString* error, mode_t addMode, bool sync)
{
    SharedFileWriter file(path, addMode);
    if (file.Write(bytes) && (!sync || file.Sync()) && file.Publish())
        return true;
    if (error)
        *error = file.Failure();
    return false;
}

QByteArray NameWithinLimit(const QString& folder, QByteArray name, qsizetype extra)
{
    return CutToLimit(::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX), std::move(name), extra);
}

QString SaveTemporaryPath(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString suffix = QString::fromLatin1(TemporarySuffix());
    // The leading "." takes one byte more.
    const QByteArray name = NameWithinLimit(folder, QFile::encodeName(info.fileName()), 1 + suffix.size());
    return folder + QStringLiteral("/.") + QFile::decodeName(name) + suffix;
}

int FileLockWait()
{
    return g_lockWaitMs;
}

void SetFileLockWait(int milliseconds)
{
    g_lockWaitMs = std::max(milliseconds, 0);
}

FileLock::FileLock(const QString& lockPath) : FileLock(lockPath, FileLockWait()) {}

FileLock::FileLock(const QString& lockPath, int waitMs)
{
    // The folder is reached as the writers reach theirs: no other user's link on the way.
    const WalkedFolder folder = WalkTo(lockPath, Walk::Name);
    const struct Closed {
        int fd;
        ~Closed()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closed{folder.fd};
    if (folder.fd < 0 || folder.name.isEmpty()) {
        if (!folder.link.isEmpty()) {
            linkOwner_ = UserName(folder.linkOwner);
            linkRemovable_ = folder.linkRemovable;
            reason_ = QStringLiteral("lies past the link %1 of the user %2 at a folder of its path, which a lock never "
                                     "follows")
                          .arg(folder.link, linkOwner_);
        } else {
            reason_ = QStringLiteral("cannot be opened: %1").arg(ErrnoText(folder.fd < 0 ? folder.error : EISDIR));
        }
        failure_ = QStringLiteral("the lock file %1 %2").arg(lockPath, reason_);
        return;
    }
    const char* name = folder.name.constData();
    // flock needs no write access: a lock file of another user, who shares the folder, is
    // locked read-only. O_NONBLOCK: the open of something other than a file never waits.
    // O_NOFOLLOW: a link at the name (another user's, in a shared folder) is never followed, to
    // make a file where it leads.
    constexpr int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
    fd_ = ::openat(folder.fd, name, O_RDWR | O_CREAT | O_EXCL | flags, 0666);
    if (fd_ >= 0) {
        // Made by this call: every user who shares the folder may open it to take the lock,
        // whatever this user's umask (the file holds nothing).
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && (st.st_mode & 0444) != 0444)
            ::fchmod(fd_, (st.st_mode & 07777) | 0444);
    } else if (errno == EEXIST) {
        fd_ = ::openat(folder.fd, name, O_RDWR | O_CREAT | flags, 0666);
    }
    int code = errno;
    if (fd_ < 0 && (code == EACCES || code == EPERM || code == EROFS)) {
        fd_ = ::openat(folder.fd, name, O_RDONLY | flags);
        if (fd_ < 0 && errno != ENOENT)
            code = errno;
    }
    if (fd_ < 0) {
        struct stat st {}, folderSt {};
        if (code == ELOOP && ::fstatat(folder.fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            // A link stands at the name: who put it there, and whether this user may remove it.
            linkOwner_ = UserName(st.st_uid);
            linkRemovable_ = ::fstat(folder.fd, &folderSt) == 0 && ::faccessat(folder.fd, ".", W_OK | X_OK, 0) == 0 &&
                             MayReplace(folderSt, st);
            reason_ = QStringLiteral("is a link of the user %1, which a lock never follows").arg(linkOwner_);
        } else {
            reason_ = QStringLiteral("cannot be opened: %1").arg(ErrnoText(code));
        }
        failure_ = QStringLiteral("the lock file %1 %2").arg(lockPath, reason_);
        return;
    }
    // The lock is asked for without waiting, again and again with growing pauses, until the time
    // allowed is over: flock itself would wait without end.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    std::chrono::milliseconds pause(1);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int refused = errno;
        if (refused == EINTR)
            continue;
        const Clock::time_point now = Clock::now();
        if (refused != EWOULDBLOCK || now >= until) {
            busy_ = refused == EWOULDBLOCK;
            if (!busy_) {
                reason_ = QStringLiteral("cannot be locked: %1").arg(ErrnoText(refused));
                failure_ = QStringLiteral("the lock file %1 %2").arg(lockPath, reason_);
            }
            ::close(fd_);
            fd_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, until - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing the file ends the lock
}

namespace {

struct KeptWrite {
    std::function<bool(int)> attempt;
    std::function<QString()> kept;
    quint64 generation = 0;  // a write kept again while an attempt runs keeps its entry
};

// How often kept writes are attempted from the event loop: soon at first, since another copy
// lets a lock go within moments, then at twice the pause after each round in which none came
// through, up to the longest pause: a write that keeps failing (a full disk) is not made five
// times a second for the rest of the session. A write that comes through, or a new one kept,
// starts again at the shortest.
constexpr int kKeptRetryMs = 200;
constexpr int kKeptRetryLongestMs = 30000;

QMutex g_keptMutex;
std::map<QString, KeptWrite> g_kept;
quint64 g_keptGeneration = 0;
int g_keptPauseMs = kKeptRetryMs;

// Makes the attempt of key and forgets it when it came through (and was not kept again meanwhile).
// Called without g_keptMutex held: an attempt takes its writer's own lock.
bool AttemptKept(const QString& key, int waitMs)
{
    std::function<bool(int)> attempt;
    quint64 generation = 0;
    {
        QMutexLocker lock(&g_keptMutex);
        const auto it = g_kept.find(key);
        if (it == g_kept.end())
            return true;
        attempt = it->second.attempt;
        generation = it->second.generation;
    }
    if (!attempt(waitMs))
        return false;
    QMutexLocker lock(&g_keptMutex);
    const auto it = g_kept.find(key);
    if (it != g_kept.end() && it->second.generation == generation)
        g_kept.erase(it);
    return true;
}

QStringList KeptKeys()
{
    QMutexLocker lock(&g_keptMutex);
    QStringList keys;
    for (const auto& [key, write] : g_kept)
        keys << key;
    return keys;
}

void ArmKeptTimer();

void RetryKept()
{
    bool through = false;
    for (const QString& key : KeptKeys())
        through = AttemptKept(key, 0) || through;
    {
        QMutexLocker lock(&g_keptMutex);
        g_keptPauseMs = through ? kKeptRetryMs : std::min(g_keptPauseMs * 2, kKeptRetryLongestMs);
    }
    ArmKeptTimer();
}

// The one timer of the attempts, on the program's main thread (made there on first use).
QPointer<QTimer> g_keptTimer;

// Arms the timer at the current pause, or, armed already at a longer one (a new write kept while
// a failing one waits), starts it again at the current pause. On the main thread.
void ArmKeptTimerHere(QCoreApplication* app)
{
    int pause = kKeptRetryMs;
    {
        QMutexLocker lock(&g_keptMutex);
        if (g_kept.empty())
            return;
        pause = g_keptPauseMs;
    }
    if (!g_keptTimer) {
        g_keptTimer = new QTimer(app);
        g_keptTimer->setSingleShot(true);
        QObject::connect(g_keptTimer, &QTimer::timeout, app, &RetryKept);
    }
    if (!g_keptTimer->isActive() || g_keptTimer->remainingTime() > pause)
        g_keptTimer->start(pause);
}

// The next attempt from the event loop of the program's main thread, while anything is kept.
void ArmKeptTimer()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        ArmKeptTimerHere(app);
    else
        QMetaObject::invokeMethod(app, [app] { ArmKeptTimerHere(app); }, Qt::QueuedConnection);
}

}  // namespace

void KeepUntilUnlocked(const QString& key, std::function<bool(int waitMs)> attempt, std::function<QString()> kept)
{
    {
        QMutexLocker lock(&g_keptMutex);
        if (!g_kept.count(key))
            g_keptPauseMs = kKeptRetryMs;
        g_kept[key] = KeptWrite{std::move(attempt), std::move(kept), ++g_keptGeneration};
    }
    ArmKeptTimer();
}

int KeptRetryPauseMs()
{
    return g_keptTimer && g_keptTimer->isActive() ? g_keptTimer->interval() : -1;
}

bool KeptUntilUnlocked(const QString& key)
{
    QMutexLocker lock(&g_keptMutex);
    return g_kept.count(key) > 0;
}

namespace {

// Attempts every kept write once more, waiting for the locks at most FileLockWait() in all; what
// would still be lost.
QStringList AttemptAllKept()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(FileLockWait());
    for (const QString& key : KeptKeys()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        AttemptKept(key, int(std::max<qint64>(left, 0)));
    }
    QStringList lost;
    QMutexLocker lock(&g_keptMutex);
    for (const auto& [key, write] : g_kept)
        if (const QString what = write.kept(); !what.isEmpty())
            lost << what;
    return lost;
}

}  // namespace

bool FinishLockedWrites()
{
    QStringList lost = AttemptAllKept();
    bool retried = false;
    // The user may let the other copy go while the message is up: Retry tries once more (each
    // time waiting as long as a lock is waited for), until nothing is left or the user gives up.
    while (!lost.isEmpty()) {
        const int answer = MsgBox(QStringLiteral("These changes could not be written, because another copy of the program "
                                                 "keeps their files locked or for the reason given:\n\n") +
                                      lost.join(QLatin1Char('\n')) +
                                      QStringLiteral("\n\nWhen the other copy has let go of the files, or the reason is "
                                                     "mended, Retry writes the changes; Cancel gives them up, and they "
                                                     "are lost."),
                                  vbRetryCancel + vbExclamation);
        if (answer != vbRetry)
            break;
        retried = true;
        lost = AttemptAllKept();
    }
    {
        QMutexLocker lock(&g_keptMutex);
        g_kept.clear();
        g_keptPauseMs = kKeptRetryMs;
    }
    if (!lost.isEmpty())
        return false;
    if (retried)
        MsgBox(QStringLiteral("The changes have been written."), vbOKOnly + vbInformation);
    return true;
}

UserFileWriter::UserFileWriter(const QString& path, bool replaceReadOnly)
{
    if (path.isEmpty()) {
        failure_ = QStringLiteral("No file name");
        return;
    }
    // The path is walked a folder at a time; a link at the name is followed only where
    // FollowedLink allows it, any other is replaced by the new file, never written through.
    QByteArray entry;
    folder_ = SharedFolder::OfFile(path, true, &entry);
    if (folder_->fd_ >= 0) {
        if (entry.isEmpty()) {
            failure_ = QStringLiteral("%1 is a folder").arg(path);
            return;
        }
        // A file of this user's own that he may not write is not replaced behind his back.
        struct stat st {};
        if (!replaceReadOnly && ::fstatat(folder_->fd_, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == folder_->user_ && ::faccessat(folder_->fd_, entry.constData(), W_OK, AT_EACCESS) != 0 &&
            errno == EACCES) {
            failure_ = QStringLiteral("Existing file %1 is not writable").arg(path);
            return;
        }
    }
    file_ = std::make_unique<SharedFileWriter>(*folder_, QFile::decodeName(entry), replaceReadOnly ? S_IWUSR : 0);
}

UserFileWriter::~UserFileWriter() = default;

const QString& UserFileWriter::Failure() const
{
    return failure_.isEmpty() && file_ ? file_->Failure() : failure_;
}

QString UserFileWriter::Path() const
{
    return file_ ? file_->DescriptorPath() : QString();
}

bool UserFileWriter::Write(QByteArrayView bytes)
{
    return file_ && failure_.isEmpty() && file_->Write(bytes);
}

bool UserFileWriter::Publish(const std::function<bool()>& mayRename)
{
    return file_ && failure_.isEmpty() && file_->Sync() && file_->Close() && (!mayRename || mayRename()) &&
           file_->Publish();
}

bool SaveFileAtomic(const QString& path, const QByteArray& bytes, QString* error, bool replaceReadOnly,
                    const std::function<bool()>& mayRename)
{
    UserFileWriter file(path, replaceReadOnly);
    if (file.Write(bytes) && file.Publish(mayRename))
        return true;
    if (error)
        *error = file.Failure();
    return false;
}

std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error)
{
    if (IsDirectory(path)) {
        if (error)
            *error = QStringLiteral("%1 is a folder").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
