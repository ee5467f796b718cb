#include "platform/runtime/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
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
    const QFileInfo target(dst);
    const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                         QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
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

bool SaveFileAtomic(const QString& path, const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("No file name"));
    if (IsDirectory(path))
        return fail(QStringLiteral("%1 is a folder").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // commit() would put a file in place whose last buffered write failed, and it ignores a
    // failed sync: so every byte is written, flushed and synced here first, and any failure
    // drops the temporary file and leaves the old file as it was.
    auto cancel = [&](const QString& why) {
        file.cancelWriting();
        return fail(why.isEmpty() ? QStringLiteral("The file could not be written completely") : why);
    };
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
        return cancel(file.errorString());
    if (::fsync(file.handle()) != 0) {
        const int code = errno;
        if (code != EINVAL && code != ENOTSUP)  // a file system that cannot sync has nothing to lose
            return cancel(QString::fromLocal8Bit(std::strerror(code)));
    }
    if (!file.commit())
        return fail(file.errorString());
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
