/*
 * Remembers what a file held when it was read or written, and uses that to notice changes on disk
 * before a save overwrites them. A record starts from a read or a write, and CheckHeldFile
 * compares it with the disk, refreshing its identity when the content still matches. MaySaveOver
 * turns that result into questions and notes in the record the state the user agreed to overwrite.
 * StillAsAgreed then looks again and compares against that agreement. HeldFiles keeps a bounded
 * list of such records, looked up by path.
 */
#include "casemodel/HeldFile.h"

#include "platform/runtime/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace zeltan {

QString HeldPath(const QString& path)
{
    // Links are not resolved here, only "." and ".." and relative paths. An empty path stays
    // empty, which IsHeldFile treats as matching nothing.
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

HeldFile HeldAfterRead(const QString& path, const QByteArray& bytes, const RegularFileRead* read)
{
    HeldFile held;
    held.path = HeldPath(path);
    held.bytes = bytes;
    // Bytes read while something wrote the file may be of no one state of it: they are compared.
    if (read && read->bytes && read->steady) {
        held.identity = read->identity;
        // With kSettledNs at three seconds, a file changed ten seconds before the check is
        // settled, and one changed a second before is not.
        held.settled = SettledAt(read->identity, read->checkedNs);
    }
    return held;
}

HeldFile HeldAfterWrite(const QString& path, QByteArray bytes)
{
    // A file just written is not settled: another write in the same tick would keep its identity.
    HeldFile held;
    held.path = HeldPath(path);
    held.bytes = std::move(bytes);
    // Selects "since you saved it" instead of "since you opened it" in the question of
    // MaySaveOver.
    held.written = true;
    return held;
}

bool IsHeldFile(const HeldFile& held, const QString& path)
{
    if (held.path.isEmpty() || path.isEmpty())
        return false;
    if (HeldPath(path) == held.path)
        return true;
    // Another name of the same file: a link, or a folder reached through one.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so without the first test two
    // missing files would count as the same one.
    return !canonical.isEmpty() && canonical == QFileInfo(held.path).canonicalFilePath();
}

DiskCheck CheckHeldFile(HeldFile& held)
{
    DiskCheck c;
    struct stat st {};
    if (::stat(QFile::encodeName(held.path).constData(), &st) != 0) {
        const int code = errno;
        // ENOTDIR means that a folder on the way is now something else, so the file is gone just
        // as with ENOENT.
        if (code == ENOENT || code == ENOTDIR) {
            c.state = DiskState::Removed;
        } else {
            c.state = DiskState::Unknown;
            c.why = QString::fromLocal8Bit(std::strerror(code));
        }
        return c;
    }
    const FileIdentity now = IdentityOf(st);
    c.standing = now;
    c.kind = st.st_mode & S_IFMT;
    if (!S_ISREG(st.st_mode)) {
        c.state = DiskState::Changed;
        return c;
    }
    // The only way to accept the file without reading it. An equal identity is not enough by
    // itself: an unsettled file may have been rewritten within the same clock tick.
    if (held.settled && now == held.identity)
        return c;
    if (now.size != held.bytes.size()) {
        c.state = DiskState::Changed;
        return c;
    }
    // The same size: the file is read and compared a part at a time, up to its first difference.
    qsizetype at = 0;
    bool differs = false;
    const RegularFileRead read = ScanRegularFile(held.path, [&](QByteArrayView part) {
        // The length is tested first so that memcmp never runs past the held bytes. With 70000
        // held and 65536 compared, 4464 remain, and a part of 5000 differs without being compared.
        differs = part.size() > held.bytes.size() - at ||
                  std::memcmp(part.data(), held.bytes.constData() + at, std::size_t(part.size())) != 0;
        at += part.size();
        return !differs;
    });
    // Tested before read.bytes because stopping at a difference also leaves bytes as nullopt,
    // which would otherwise pass for a failed read. The second half catches a file that became
    // shorter after the stat.
    if (differs || (read.bytes && at != held.bytes.size())) {
        c.state = DiskState::Changed;
        return c;
    }
    if (!read.bytes) {
        c.state = read.missing ? DiskState::Removed : DiskState::Unknown;
        c.why = read.error;
        return c;
    }
    // Written while it was read: it holds no one state of its own that can be told.
    if (!read.steady) {
        c.state = DiskState::Changed;
        return c;
    }
    // The content matches, perhaps under a new identity after an identical rewrite. Taking that
    // identity over lets the next check skip the read once it is settled.
    held.identity = read.identity;
    held.settled = SettledAt(read.identity, read.checkedNs);
    c.standing = read.identity;
    return c;
}

bool MaySaveOver(HeldFile* held, const QString& path, const std::function<bool()>& ordinary, QString* prompt,
                 QString* title, int* answer)
{
    if (held && !IsHeldFile(*held, path))
        held = nullptr;
    // Consent given for an earlier save must not carry over to this one.
    if (held)
        held->agreed.reset();
    DiskCheck accepted;
    bool asked = false;
    bool askedOrdinary = false;
    for (;;) {
        const DiskCheck c = held ? CheckHeldFile(*held) : DiskCheck{};
        const bool changed = c.state == DiskState::Changed || c.state == DiskState::Unknown;
        // A yes covers only the state it was given for; if the file changes again while the
        // question is up, the next pass asks anew.
        if (changed && !(asked && c == accepted)) {
            const QString since = held->written ? QStringLiteral("since you saved it") : QStringLiteral("since you opened it");
            const QString question = QStringLiteral("Do you want to overwrite it with your changes? No keeps the file as "
                                                    "it is, and your changes stay here to be saved under another name.");
            QString text;
            QString caption;
            if (c.state == DiskState::Changed) {
                caption = QStringLiteral("The file was changed by another program");
                text = QStringLiteral("           This file was changed by another program %1 !!!  ").arg(since) +
                       QChar(13) + QChar(13) + path + QChar(13) + QChar(13) + question;
            } else {
                caption = QStringLiteral("The file cannot be checked");
                text = QStringLiteral("           This file cannot be checked for changes by another program %1 !!!  ")
                           .arg(since) +
                       QChar(13) + QChar(13) + path + QChar(13) + c.why + QChar(13) + QChar(13) + question;
            }
            const int a = platform::MsgBox(text, platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2,
                                           caption);
            if (prompt)
                *prompt = text;
            if (title)
                *title = caption;
            if (answer)
                *answer = a;
            if (a != platform::vbYes)
                return false;
            asked = true;
            accepted = c;
            held->agreed = c;
            // Goes round to check the disk again; if it still equals accepted, the loop falls
            // through to the final return.
            continue;
        }
        // A yes to the change question stands in for the ordinary one, which is asked at most
        // once. A removed file comes here too, without a change question.
        if (ordinary && !asked && !askedOrdinary) {
            if (!ordinary())
                return false;
            askedOrdinary = true;
            // Looked at again: it may have changed while the question was up.
            if (held)
                continue;
        }
        return true;
    }
}

bool StillAsAgreed(HeldFile* held, const QString& path)
{
    if (!held || !IsHeldFile(*held, path))
        return true;
    const DiskCheck c = CheckHeldFile(*held);
    // A removed file passes because there is no content left to overwrite.
    return c.state == DiskState::Unchanged || c.state == DiskState::Removed || (held->agreed && *held->agreed == c);
}

HeldFile* HeldFiles::Find(const QString& path)
{
    for (HeldFile& f : files_)
        if (IsHeldFile(f, path))
            return &f;
    return nullptr;
}

void HeldFiles::Keep(HeldFile file)
{
    const QString path = file.path;
    // Removing the old record first means that keeping a known path again pushes out no other file
    // when the list is full. It also moves that path to the end, so removeFirst drops the one kept
    // longest ago.
    files_.removeIf([&path](const HeldFile& f) { return f.path == path; });
    if (files_.size() >= kMaxHeldFiles)
        files_.removeFirst();
    files_.append(std::move(file));
}

}  // namespace zeltan
