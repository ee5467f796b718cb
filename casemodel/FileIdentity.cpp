#include "casemodel/FileIdentity.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace zeltan {

namespace {

// Why something that is no regular file is not read.
QString NotAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    return QStringLiteral("it is not a regular file");
}

QString ErrnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Reads the regular file at path a part at a time: see ReadRegularFile and ScanRegularFile. maxBytes
// as for ReadRegularFile; reserve, when given, is told the file's size before the first part.
RegularFileRead ReadParts(const QString& path, qint64 maxBytes, const std::function<void(qint64)>& reserve,
                          const std::function<bool(QByteArrayView)>& piece)
{
    RegularFileRead r;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Refused before it is opened, and again after, should something else have taken its place.
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0) {
        const int code = path.isEmpty() ? ENOENT : errno;
        r.missing = code == ENOENT;
        r.error = r.missing ? QStringLiteral("the file does not exist") : ErrnoText(code);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = NotAFile(st.st_mode);
        return r;
    }
    // Without waiting: opening a pipe for reading would wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.missing = errno == ENOENT;
        r.error = r.missing ? QStringLiteral("the file does not exist") : ErrnoText(errno);
        return r;
    }
    auto fail = [&](const QString& why) {
        ::close(fd);
        r.error = why;
        return r;
    };
    if (::fstat(fd, &st) != 0)
        return fail(ErrnoText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(NotAFile(st.st_mode));
    r.identity = IdentityOf(st);
    auto tooLarge = [&] { return QStringLiteral("it is larger than %1 bytes").arg(maxBytes); };
    if (maxBytes >= 0 && st.st_size > maxBytes)
        return fail(tooLarge());
    if (reserve)
        reserve(static_cast<qint64>(st.st_size));
    qint64 total = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(ErrnoText(errno));
        if (n == 0)
            break;
        total += n;
        if (maxBytes >= 0 && total > maxBytes)
            return fail(tooLarge());
        if (!piece(QByteArrayView(buffer, static_cast<qsizetype>(n)))) {
            ::close(fd);
            return r;
        }
    }
    // Whatever wrote the file after this moment gives it a change time from this moment on.
    r.checkedNs = RealTimeNs();
    r.steady = ::fstat(fd, &st) == 0 && IdentityOf(st) == r.identity && total == r.identity.size;
    ::close(fd);
    r.bytes = QByteArray();
    return r;
}

}  // namespace

FileIdentity IdentityOf(const struct stat& st)
{
    FileIdentity id;
    id.device = static_cast<quint64>(st.st_dev);
    id.inode = static_cast<quint64>(st.st_ino);
    id.size = static_cast<qint64>(st.st_size);
    id.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.changedNs = static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

qint64 RealTimeNs()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool SettledAt(const FileIdentity& id, qint64 checkedNs) { return id.changedNs < checkedNs - kSettledNs; }

RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes)
{
    QByteArray bytes;
    RegularFileRead r = ReadParts(
        path, maxBytes, [&bytes](qint64 size) { bytes.reserve(static_cast<qsizetype>(size) + 1); },
        [&bytes](QByteArrayView part) {
            bytes.append(part);
            return true;
        });
    if (r.bytes)
        r.bytes = std::move(bytes);
    return r;
}

RegularFileRead ScanRegularFile(const QString& path, const std::function<bool(QByteArrayView)>& piece)
{
    return ReadParts(path, -1, {}, piece);
}

}  // namespace zeltan
