#pragma once
// The files this copy of the program saves over that another copy may write too (the case file,
// analysis files, scenario lists): each is held with the bytes this copy last read from it or
// wrote to it, so that a save over it can tell whether it changed on disk since, and ask before it
// discards what another program put there.
//
// A file is unchanged while it holds those bytes. Its identity (inode, size and times) tells that
// without reading it once it had not changed for kSettledNs when its bytes were known (any later
// write gives it another identity); a file of another identity or size, or one written within
// the same tick of its file system's clock as it was read or saved (then a write in that tick
// leaves the identity as it was), is read and compared.

#include "casemodel/FileIdentity.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zeltan {

enum class DiskState {
    Unchanged,  // the file holds the held bytes
    Removed,    // nothing stands at its path
    Changed,    // it holds other bytes, or something else stands at its path
    Unknown,    // it cannot be read to tell (why says why)
};
struct DiskCheck {
    DiskState state = DiskState::Unchanged;
    QString why;             // Unknown: the system's reason
    FileIdentity standing;   // what stands at the path (Unchanged, Changed): tells a later change from this one
    unsigned kind = 0;       // its file type bits (a folder may stand in a file's place)
    friend bool operator==(const DiskCheck&, const DiskCheck&) = default;
};

struct HeldFile {
    QString path;        // on this machine, absolute and clean; empty: no file is held
    QByteArray bytes;    // what this copy last read from the file or wrote to it
    bool written = false;   // this copy wrote them (else it read them)
    FileIdentity identity;  // the file's identity while it held bytes (when settled)
    bool settled = false;   // that identity had not changed for kSettledNs then
    std::optional<DiskCheck> agreed;  // the change the user agreed to overwrite (MaySaveOver)
};

// The path a file is held by: path (of this machine) absolute and clean.
QString HeldPath(const QString& path);

// The file at path after this copy read bytes from it (read: the read, with its identity; null when
// the bytes came from elsewhere, then the file's identity is not known and it is read at its check).
HeldFile HeldAfterRead(const QString& path, const QByteArray& bytes, const RegularFileRead* read = nullptr);
// The file at path after this copy wrote bytes to it: not settled (another write in the same tick
// would keep its identity), so its next check compares its bytes.
HeldFile HeldAfterWrite(const QString& path, QByteArray bytes);

// Whether held is the file at path: the same path, or the file that stands there is held's.
bool IsHeldFile(const HeldFile& held, const QString& path);

// How the held file stands on disk. A file found unchanged keeps the identity it has now.
DiskCheck CheckHeldFile(HeldFile& held);

// Before a save over the file at path (of this machine): true when it may go on. When held (may be
// null) is that file and it changed on disk since this copy read or wrote it, or cannot be read to
// tell, the user is asked whether to overwrite it (No, the default, keeps it); otherwise
// ordinary, when given, asks the question of any save over an existing file. The file is checked
// again after each question, so that a change made while a question was up is asked about too.
// A file removed since is no reason to ask. The question, its title and the answer are kept in
// *prompt, *title and *answer when given.
bool MaySaveOver(HeldFile* held, const QString& path, const std::function<bool()>& ordinary = {},
                 QString* prompt = nullptr, QString* title = nullptr, int* answer = nullptr);
// Just before the new file takes path's place (SaveFileAtomic's mayRename): whether the file there
// still stands as MaySaveOver left it, unchanged or changed as the user agreed to overwrite. A save
// that finds it changed again writes nothing and asks again.
bool StillAsAgreed(HeldFile* held, const QString& path);

// Held files of one kind, at most kMaxHeldFiles (the oldest goes first), by path.
class HeldFiles {
public:
    static constexpr int kMaxHeldFiles = 64;
    // The held file at path, null when none.
    HeldFile* Find(const QString& path);
    void Keep(HeldFile file);

private:
    QList<HeldFile> files_;
};

}  // namespace zeltan
