#pragma once
// Files as the program reads them: what tells a file's content as it stands without reading it
// (its identity), and the whole read of a regular file with the identity it was read under.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <sys/stat.h>

namespace zeltan {

// What tells a file's content as it stands: any write to the file changes its change time, which
// no user can set; a file put in its place by a copy or a rename has another inode or times.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOf(const struct stat& st);

// The clock (CLOCK_REALTIME) in nanoseconds since 1970.
qint64 RealTimeNs();

// A file changed less than this before it was read may change again within the same tick of its
// file system's clock (two seconds on the coarsest) without its identity changing.
inline constexpr qint64 kSettledNs = 3000000000;
// True when the file of identity id had not changed for kSettledNs at the clock's reading
// checkedNs: any later write gives it another identity.
bool SettledAt(const FileIdentity& id, qint64 checkedNs);

// A file read whole. Only a regular file is read: a pipe, a device, a socket or a folder (also
// behind a link) is refused without waiting on it.
struct RegularFileRead {
    std::optional<QByteArray> bytes;  // nullopt: not read, error says why
    QString error;
    bool missing = false;             // nothing stands at the path
    FileIdentity identity;            // the file's identity before the read
    bool steady = false;              // the identity after the read was the same: nothing wrote meanwhile
    qint64 checkedNs = 0;             // the clock (ns since 1970) just before the identity was taken again
};
// Reads the file at path (a path of this machine); a file larger than maxBytes (when not negative)
// is refused unread.
RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes = -1);

// The same read with the content handed to piece in order, a part of at most 64 KiB at a time,
// instead of being kept: bytes holds an empty array when the whole file was read. piece returns
// false to end the read there: bytes is then nullopt with no error.
RegularFileRead ScanRegularFile(const QString& path, const std::function<bool(QByteArrayView)>& piece);

}  // namespace zeltan
