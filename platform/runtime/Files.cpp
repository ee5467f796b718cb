#include "platform/runtime/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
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

bool MoveFile(const QString& src, const QString& dst)
{
    if (src.isEmpty() || dst.isEmpty())
        return false;
    const QFileInfo source(src);
    if (!source.exists() && !source.isSymLink())
        return false;
    if (source.isDir())
        return false;
    const QFileInfo target(dst);
    if (target.exists() || target.isSymLink())
        return false;
    // QFile::rename never replaces an existing target and falls back to copy and delete across
    // file systems.
    return QFile::rename(src, dst);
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

QString SaveTemporaryPath(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString suffix = QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
    QByteArray name = QFile::encodeName(info.fileName());
    long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (most <= 0)
        most = NAME_MAX;
    const qsizetype room = qsizetype(most) - 1 - suffix.size();  // the leading "." takes one
    if (name.size() > room) {
        qsizetype cut = std::max<qsizetype>(room, 0);
        while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80)  // never inside a character's bytes
            --cut;
        name.truncate(cut);
    }
    return folder + QStringLiteral("/.") + QFile::decodeName(name) + suffix;
}

FileLock::FileLock(const QString& lockPath)
{
    fd_ = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing the file ends the lock
}

bool SaveFileAtomic(const QString& path, const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    auto failErrno = [&fail](int code) { return fail(QString::fromLocal8Bit(std::strerror(code))); };
    if (path.isEmpty())
        return fail(QStringLiteral("No file name"));
    QFileInfo existing(path);
    if (existing.isDir())
        return fail(QStringLiteral("%1 is a folder").arg(path));
    if (existing.exists() && !existing.isWritable())
        return fail(QStringLiteral("Existing file %1 is not writable").arg(path));
    // A link is followed: the file it names is replaced and the link stays a link.
    QString target = path;
    if (existing.isSymLink()) {
        int depth = 128;
        while (--depth > 0 && existing.isSymLink())
            existing.setFile(existing.symLinkTarget());
        if (depth > 0)
            target = existing.filePath();
    }
    const QFileInfo targetInfo(target);
    const QByteArray finalPath = QFile::encodeName(targetInfo.absoluteFilePath());
    struct stat old {};
    const bool replacing = ::stat(finalPath.constData(), &old) == 0;
    // Until its permissions are set the new file is the owner's alone.
    const mode_t mode = replacing ? 0600 : 0666;

    // The new content goes into a hidden temporary file of the same folder, which gets the file's
    // name only once it is complete and synced.
    const QByteArray temp = QFile::encodeName(SaveTemporaryPath(targetInfo.absoluteFilePath()));
    const int fd = ::open(temp.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return failErrno(errno);
    int code = 0;
    if (replacing && ::fchmod(fd, old.st_mode & 0777) != 0)
        code = errno;
    for (qsizetype done = 0; code == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            code = n < 0 ? errno : EIO;
        else
            done += n;
    }
    // The one sync. A file system that cannot sync has nothing to lose.
    if (code == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0) {
        ::unlink(temp.constData());
        return failErrno(code);
    }
    if (::rename(temp.constData(), finalPath.constData()) != 0) {
        code = errno;
        ::unlink(temp.constData());
        return failErrno(code);
    }
    return true;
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
