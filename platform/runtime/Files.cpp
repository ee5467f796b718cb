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
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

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

bool CopyFile(const QString& src, const QString& dst)
{
    if (src.isEmpty() || dst.isEmpty() || !QFileInfo(src).isFile() || IsDirectory(dst))
        return false;
    const QString temp = SaveTemporaryPath(dst);
    std::error_code ec;
    if (!std::filesystem::copy_file(FsPath(src), FsPath(temp), std::filesystem::copy_options::none, ec)) {
        std::filesystem::remove(FsPath(temp), ec);
        return false;
    }
    std::filesystem::rename(FsPath(temp), FsPath(dst), ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(FsPath(temp), ignored);
        return false;
    }
    return true;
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
int RenameNoReplace(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat st {};
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

// Syncs the folder that holds path, so that a name given in it stays after a crash. A file
// system that cannot sync a folder has nothing to lose.
std::atomic<quint64> g_folderSyncs{0};

void SyncFolder(int fd)
{
    ::fsync(fd);
    ++g_folderSyncs;
}

void SyncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        SyncFolder(fd);
        ::close(fd);
    }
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

// The move across file systems: a whole, synced copy under a temporary name beside dst, named
// dst, and only then the source deleted. Any failure leaves the source and no file of the copy.
bool MoveByCopy(const QString& src, const QString& dst, QString* error)
{
    const QByteArray from = QFile::encodeName(src);
    const QByteArray to = QFile::encodeName(dst);
    const QByteArray temp = QFile::encodeName(SaveTemporaryPath(dst));
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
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
    const int out = code == 0 ? ::open(temp.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600) : -1;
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
    if (code == 0 && RenameNoReplace(temp.constData(), to.constData()) != 0)
        code = errno;
    if (code != 0) {
        if (out >= 0)
            ::unlink(temp.constData());
        if (error)
            *error = ErrnoText(code);
        return false;
    }
    SyncFolderOf(dst);
    if (::unlink(from.constData()) != 0) {
        code = errno;
        ::unlink(to.constData());  // both stay as they were
        if (error)
            *error = ErrnoText(code);
        return false;
    }
    return true;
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

bool MoveFile(const QString& src, const QString& dst, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (src.isEmpty() || dst.isEmpty())
        return fail(QStringLiteral("No file name"));
    const QFileInfo source(src);
    if (!source.exists() && !source.isSymLink())
        return fail(QStringLiteral("%1 does not exist").arg(src));
    if (source.isDir())
        return fail(QStringLiteral("%1 is a folder").arg(src));
    const QFileInfo target(dst);
    if (target.exists() || target.isSymLink())
        return fail(QStringLiteral("%1 exists").arg(dst));
    if (!g_moveAlwaysCopies) {
        if (RenameNoReplace(QFile::encodeName(src).constData(), QFile::encodeName(dst).constData()) == 0)
            return true;
        if (errno != EXDEV)
            return fail(ErrnoText(errno));
    }
    return MoveByCopy(src, dst, error);
}

bool DeleteFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return false;
    std::error_code ec;
    // Removing a name needs no write permission on the file itself, so read-only files go too.
    return std::filesystem::remove(FsPath(path), ec) && !ec;
}

bool DirectoryExists(const QString& path)
{
    return !path.isEmpty() && IsDirectory(path);
}

bool MakeDirectory(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(path);
    return IsDirectory(path);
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

// The folder path lies in, opened for the names in it; -1 (errno set) when it cannot be.
int OpenFolderOf(const QString& path)
{
    return ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

bool MakeSharedDirectory(const QString& path, QString* error)
{
    auto fail = [&](int code) {
        if (error)
            *error = ErrnoText(code);
        return false;
    };
    if (path.isEmpty())
        return fail(ENOENT);
    const QFileInfo info(path);
    const int parent = OpenFolderOf(info.absoluteFilePath());
    if (parent < 0)
        return fail(errno);
    const QByteArray name = QFile::encodeName(info.fileName());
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
    // user could lead the program's files anywhere.
    struct stat now {}, to {};
    if (code == 0) {
        if (::fstatat(parent, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
            code = errno;
        else if (S_ISLNK(now.st_mode) && now.st_uid != ::geteuid())
            code = ELOOP;
        else if (::fstatat(parent, name.constData(), &to, 0) != 0)
            code = errno;
        else if (!S_ISDIR(to.st_mode))
            code = ENOTDIR;
    }
    ::close(parent);
    return code == 0 || fail(code);
}

QString SharedNameRefusal(const QString& path, const QString& remedy)
{
    const int folder = OpenFolderOf(path);
    if (folder < 0)
        return {};
    struct stat folderSt {}, st {};
    QString why;
    if (::fstat(folder, &folderSt) == 0 &&
        ::fstatat(folder, QFile::encodeName(QFileInfo(path).fileName()).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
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

int OpenFolder(const QString& folder)
{
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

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
    FolderNames entries(OpenFolder(folder));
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

SharedFolder::SharedFolder(const QString& folder, bool umask) : path_(folder)
{
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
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
    const QFileInfo info(path);
    ownFolder_ = std::make_unique<SharedFolder>(info.absolutePath(), false);
    Make(*ownFolder_, info.fileName(), addMode);
}

SharedFileWriter::SharedFileWriter(const SharedFolder& folder, const QString& name, mode_t addMode)
    : path_(folder.Path() + QLatin1Char('/') + name)
{
    Make(folder, name, addMode);
}

void SharedFileWriter::Make(const SharedFolder& folder, const QString& name, mode_t addMode)
{
    if (folder.fd_ < 0) {
        Fail(ErrnoText(folder.error_));
        return;
    }
    folder_ = &folder;
    name_ = QFile::encodeName(name);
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
            tempName_ = '.' + NameWithinLimit(folder.Path(), name_, 1 + suffix.size()) + suffix;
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
    long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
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
    const QByteArray path = QFile::encodeName(lockPath);
    // flock needs no write access: a lock file of another user, who shares the folder, is
    // locked read-only. O_NONBLOCK: the open of something other than a file never waits.
    // O_NOFOLLOW: a link at the name (another user's, in a shared folder) is never followed, to
    // make a file where it leads.
    constexpr int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | flags, 0666);
    if (fd_ >= 0) {
        // Made by this call: every user who shares the folder may open it to take the lock,
        // whatever this user's umask (the file holds nothing).
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && (st.st_mode & 0444) != 0444)
            ::fchmod(fd_, (st.st_mode & 07777) | 0444);
    } else if (errno == EEXIST) {
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | flags, 0666);
    }
    int code = errno;
    if (fd_ < 0 && (code == EACCES || code == EPERM || code == EROFS)) {
        fd_ = ::open(path.constData(), O_RDONLY | flags);
        if (fd_ < 0 && errno != ENOENT)
            code = errno;
    }
    if (fd_ < 0) {
        struct stat st {}, folderSt {};
        if (code == ELOOP && ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            // A link stands at the name: who put it there, and whether this user may remove it.
            linkOwner_ = UserName(st.st_uid);
            const QByteArray folder = QFile::encodeName(QFileInfo(lockPath).absolutePath());
            linkRemovable_ = ::stat(folder.constData(), &folderSt) == 0 && ::access(folder.constData(), W_OK | X_OK) == 0 &&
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

namespace {

// Whether no user but this one (and root) may write in the folder st: neither its group nor
// others may, and it is this user's or root's.
bool PrivateFolder(const struct stat& st, uid_t me)
{
    return (st.st_mode & 0022) == 0 && (st.st_uid == me || st.st_uid == 0);
}

// The folder and the name of an absolute path, both as given (no link resolved, nothing cleaned).
std::pair<QString, QString> FolderAndName(const QString& path)
{
    const QString absolute = path.startsWith(QLatin1Char('/')) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    return {slash == 0 ? QStringLiteral("/") : absolute.left(slash), absolute.mid(slash + 1)};
}

}  // namespace

UserFileWriter::UserFileWriter(const QString& path)
{
    if (path.isEmpty()) {
        failure_ = QStringLiteral("No file name");
        return;
    }
    const uid_t me = ::geteuid();
    // A link at the name is followed only where it is this user's own and lies in a folder no
    // other user may write: any other link (another user's, or any in a folder others may write,
    // where another user may have put it or may swap it) is replaced by the new file, never
    // written through. The link's text is read by the program, so each link on the way is judged.
    auto [folder, name] = FolderAndName(path);
    for (int depth = 0; depth < 40; ++depth) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            break;  // the writer says why
        struct stat folderSt {}, st {};
        QByteArray target;
        if (!name.isEmpty() && ::fstat(fd, &folderSt) == 0 &&
            ::fstatat(fd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
            st.st_uid == me && PrivateFolder(folderSt, me)) {
            target.resize(PATH_MAX);
            const ssize_t n = ::readlinkat(fd, QFile::encodeName(name).constData(), target.data(), size_t(target.size()));
            target.resize(n > 0 ? n : 0);
        }
        ::close(fd);
        if (target.isEmpty())
            break;
        const QString to = QFile::decodeName(target);
        std::tie(folder, name) = FolderAndName(to.startsWith(QLatin1Char('/')) ? to : folder + QLatin1Char('/') + to);
    }
    if (name.isEmpty()) {
        failure_ = QStringLiteral("%1 is a folder").arg(path);
        return;
    }
    folder_ = std::make_unique<SharedFolder>(folder, false);
    if (folder_->fd_ >= 0) {
        // A file of this user's own that he may not write is not replaced behind his back.
        struct stat st {};
        const QByteArray entry = QFile::encodeName(name);
        if (::fstatat(folder_->fd_, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == me && ::faccessat(folder_->fd_, entry.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
            failure_ = QStringLiteral("Existing file %1 is not writable").arg(path);
            return;
        }
    }
    file_ = std::make_unique<SharedFileWriter>(*folder_, name);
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

bool UserFileWriter::Publish()
{
    return file_ && failure_.isEmpty() && file_->Sync() && file_->Close() && file_->Publish();
}

bool SaveFileAtomic(const QString& path, const QByteArray& bytes, QString* error)
{
    UserFileWriter file(path);
    if (file.Write(bytes) && file.Publish())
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
