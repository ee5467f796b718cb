#include "casemodel/ResultsMark.h"

#include "casemodel/CaseFile.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeltan {

namespace {

const QLatin1String kMarkSuffix(".inputs");
const QByteArray kMarkLead = QByteArrayLiteral("Inputs digest: ");
const QByteArray kNoInputs = QByteArrayLiteral("none");
// Longer than any mark this program writes: a file beyond it is no mark and is not read whole.
constexpr qint64 kMarkMaxBytes = 512;

// The name of a file beside the results file named resultsName in folder (of this machine):
// prefix, the results name and suffix. A results name too long to take them within the file
// system's name limit keeps its beginning and gets "~" and twelve hexadecimal digits of a digest
// of its whole name, so that such a case can still be solved and each results file keeps files
// of its own.
QString CompanionName(const QString& folder, const QString& resultsName, QLatin1String prefix, QLatin1String suffix)
{
    const QByteArray name = QFile::encodeName(resultsName);
    const qsizetype extra = prefix.size() + suffix.size();
    if (platform::NameWithinLimit(folder, name, extra).size() == name.size())
        return prefix + resultsName + suffix;
    const QByteArray tag = '~' + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(12);
    return prefix + QFile::decodeName(platform::NameWithinLimit(folder, name, tag.size() + extra) + tag) + suffix;
}

// The mark's file name: the results name with ".inputs" appended.
QString MarkName(const QString& folder, const QString& resultsName)
{
    return CompanionName(folder, resultsName, QLatin1String(), kMarkSuffix);
}

// The mark's path on this machine: beside the results file as the run finds it.
QString MarkHostPath(const QString& resultsPath)
{
    const QFileInfo info(platform::HostPath(resultsPath));
    return info.path() + QLatin1Char('/') + MarkName(info.path(), info.fileName());
}

bool IsLowerHex(const QByteArray& text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// ---- Regular files ----------------------------------------------------------------------------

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

qint64 RealTimeNs()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// ---- Remembered digests of case files -------------------------------------------------------

// A file changed less than this before its digest was remembered may change again within the
// same tick of its file system's clock (two seconds on the coarsest) without its identity
// changing: such an entry holds only while the file's bytes are the same.
constexpr qint64 kSettledNs = 3000000000;
constexpr qint64 kEntryMaxBytes = 16384;
const QByteArray kEntryLead = QByteArrayLiteral("zeltan case inputs 1");

QByteArray Sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

QByteArray IdentityText(const FileIdentity& id)
{
    return QByteArray::number(id.device) + ' ' + QByteArray::number(id.inode) + ' ' + QByteArray::number(id.size) +
           ' ' + QByteArray::number(id.modifiedNs) + ' ' + QByteArray::number(id.changedNs);
}

int AddObjectIdentity(struct dl_phdr_info* info, size_t, void* data)
{
    const char* name = info->dlpi_name;
    const char* base = name ? std::strrchr(name, '/') : nullptr;
    struct stat st {};
    if (base && std::strncmp(base + 1, "libzeltan", 9) == 0 && ::stat(name, &st) == 0)
        *static_cast<QByteArray*>(data) += QByteArray(base + 1) + ' ' + IdentityText(IdentityOf(st)) + '\n';
    return 0;
}

// The program whose code takes the digests: the identities of its executable and of its own
// shared libraries, so that a digest taken by another build is never taken for this one's.
const QByteArray& ProgramKey()
{
    static const QByteArray key = [] {
        struct stat st {};
        if (::stat("/proc/self/exe", &st) != 0)
            return QByteArray();
        QByteArray text = "exe " + IdentityText(IdentityOf(st)) + '\n';
        ::dl_iterate_phdr(AddObjectIdentity, &text);
        return Sha256(text);
    }();
    return key;
}

// The configuration a case is read with (CaseFileInputsDigest): the bytes of the configuration
// file and of the source list. nullopt when the configuration file cannot be read.
std::optional<QByteArray> ConfigurationKey()
{
    const QString folder = platform::ProgramFolder();
    const RegularFileRead ini = ReadRegularFile(platform::HostPath(folder + QStringLiteral("\\ZELTAN.INI")));
    if (!ini.bytes)
        return std::nullopt;
    const RegularFileRead sources = ReadRegularFile(platform::HostPath(folder + QStringLiteral("\\SOURCES.INI")));
    QByteArray text = "ZELTAN.INI " + QByteArray::number(ini.bytes->size()) + '\n' + *ini.bytes;
    text += sources.bytes ? "SOURCES.INI " + QByteArray::number(sources.bytes->size()) + '\n' + *sources.bytes
                          : QByteArrayLiteral("no SOURCES.INI\n");
    return Sha256(text);
}

// The hash that tells a file's bytes from others: the fastest of the strong ones at hand.
QByteArray ContentHash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

struct Remembered {
    FileIdentity identity;
    qint64 recordedNs = 0;  // the clock just before the identity was last confirmed
    QByteArray content;     // ContentHash of the file's bytes; taken only while the entry is not settled
    QByteArray digest;      // CaseFileInputsDigest of them

    bool Settled() const { return identity.changedNs < recordedNs - kSettledNs; }
};

// The entry of a case file: one file per absolute path in the user's cache folder.
QString EntryPath(const QString& casePath)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QByteArray name = QFile::encodeName(QFileInfo(casePath).absoluteFilePath());
    return cache + QStringLiteral("/zeltan/case-inputs/") + QString::fromLatin1(Sha256(name).toHex());
}

// The head of an entry: what it is of (the file's path, the program and the configuration).
QByteArray EntryHead(const QString& casePath, const QByteArray& program, const QByteArray& configuration)
{
    return kEntryLead + "\npath " + QFile::encodeName(QFileInfo(casePath).absoluteFilePath()).toHex() + "\nprogram " +
           program.toHex() + "\nconfiguration " + configuration.toHex() + '\n';
}

QByteArray EntryBytes(const QByteArray& head, const Remembered& r)
{
    const QByteArray content = r.content.isEmpty() ? QByteArrayLiteral("-") : r.content.toHex();
    const QByteArray body = head + "file " + IdentityText(r.identity) + "\nrecorded " +
                            QByteArray::number(r.recordedNs) + "\ncontent " + content + "\ninputs " + r.digest.toHex() +
                            '\n';
    return body + "check " + Sha256(body).toHex() + '\n';
}

// The entry at entryPath when it is whole (its check matches) and of this file, program and
// configuration; anything else is no entry.
std::optional<Remembered> ReadEntry(const QString& entryPath, const QByteArray& head)
{
    const RegularFileRead read = ReadRegularFile(entryPath, kEntryMaxBytes);
    if (!read.bytes || !read.bytes->startsWith(head))
        return std::nullopt;
    const QByteArray& text = *read.bytes;
    const qsizetype checkAt = text.lastIndexOf("check ");
    if (checkAt < head.size() || text.mid(checkAt) != "check " + Sha256(text.left(checkAt)).toHex() + '\n')
        return std::nullopt;
    const QList<QByteArray> lines = text.mid(head.size(), checkAt - head.size()).split('\n');
    // file, recorded, content, inputs and the empty rest after the last line end.
    if (lines.size() != 5 || !lines[4].isEmpty())
        return std::nullopt;
    auto field = [&](int k, const char* label) -> std::optional<QByteArray> {
        const QByteArray lead = QByteArray(label) + ' ';
        if (!lines[k].startsWith(lead))
            return std::nullopt;
        return lines[k].mid(lead.size());
    };
    const auto file = field(0, "file"), recorded = field(1, "recorded"), content = field(2, "content"),
               inputs = field(3, "inputs");
    if (!file || !recorded || !content || !inputs)
        return std::nullopt;
    const QList<QByteArray> numbers = file->split(' ');
    if (numbers.size() != 5)
        return std::nullopt;
    bool ok[7] = {};
    Remembered r;
    r.identity.device = numbers[0].toULongLong(&ok[0]);
    r.identity.inode = numbers[1].toULongLong(&ok[1]);
    r.identity.size = numbers[2].toLongLong(&ok[2]);
    r.identity.modifiedNs = numbers[3].toLongLong(&ok[3]);
    r.identity.changedNs = numbers[4].toLongLong(&ok[4]);
    r.recordedNs = recorded->toLongLong(&ok[5]);
    ok[6] = (*content == "-" || (IsLowerHex(*content) && content->size() == 64)) && IsLowerHex(*inputs) &&
            !inputs->isEmpty() && inputs->size() % 2 == 0;
    for (bool b : ok)
        if (!b)
            return std::nullopt;
    r.content = *content == "-" ? QByteArray() : QByteArray::fromHex(*content);
    r.digest = QByteArray::fromHex(*inputs);
    return r;
}

// Writes the entry whole in place of any old one (a reader finds the old entry or the new one).
// Failures are not told: the digest is then taken again.
void WriteEntry(const QString& entryPath, const QByteArray& bytes)
{
    if (QDir().mkpath(QFileInfo(entryPath).path()))
        platform::SaveFileAtomic(entryPath, bytes);
}

}  // namespace

RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes)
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
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(st.st_size) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(ErrnoText(errno));
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<qsizetype>(n));
        if (maxBytes >= 0 && bytes.size() > maxBytes)
            return fail(tooLarge());
    }
    // Whatever wrote the file after this moment gives it a change time from this moment on.
    r.checkedNs = RealTimeNs();
    r.steady = ::fstat(fd, &st) == 0 && IdentityOf(st) == r.identity && bytes.size() == r.identity.size;
    ::close(fd);
    r.bytes = std::move(bytes);
    return r;
}

QByteArray CaseFileInputsDigestAt(const QString& casePath, const RegularFileRead* read)
{
    const QByteArray& program = ProgramKey();
    const std::optional<QByteArray> configuration = program.isEmpty() ? std::nullopt : ConfigurationKey();
    const QString entryPath = configuration ? EntryPath(casePath) : QString();
    const QByteArray head = entryPath.isEmpty() ? QByteArray() : EntryHead(casePath, program, *configuration);
    const std::optional<Remembered> remembered = entryPath.isEmpty() ? std::nullopt : ReadEntry(entryPath, head);

    // The file as it stands: the same identity as remembered, long after its last change.
    if (remembered && remembered->Settled()) {
        std::optional<FileIdentity> now;
        struct stat st {};
        if (read && read->bytes && read->steady)
            now = read->identity;
        else if (!read && ::stat(QFile::encodeName(casePath).constData(), &st) == 0 && S_ISREG(st.st_mode))
            now = IdentityOf(st);
        if (now && *now == remembered->identity)
            return remembered->digest;
    }

    RegularFileRead own;
    if (!read) {
        own = ReadRegularFile(casePath);
        read = &own;
    }
    if (!read->bytes)
        return {};
    // Only a read that nothing disturbed is remembered, with the moment it was confirmed. The
    // bytes are hashed only where they must be told from others: to compare them with an entry
    // that holds their hash, and for an entry that is not settled.
    Remembered now{read->identity, read->checkedNs, {}, {}};
    const bool remember = !head.isEmpty() && read->steady;
    if ((remembered && !remembered->content.isEmpty()) || (remember && !now.Settled()))
        now.content = ContentHash(*read->bytes);
    now.digest = remembered && !now.content.isEmpty() && remembered->content == now.content
                     ? remembered->digest
                     : CaseFileInputsDigest(*read->bytes);
    if (remember && !now.digest.isEmpty())
        WriteEntry(entryPath, EntryBytes(head, now));
    return now.digest;
}

QString ResultsMarkPath(const QString& resultsPath)
{
    const QFileInfo info(platform::HostPath(resultsPath));
    const QString name = info.fileName();
    const QString mark = MarkName(info.path(), name);
    // The path keeps the form it was given in.
    if (!name.isEmpty() && resultsPath.endsWith(name))
        return resultsPath.left(resultsPath.size() - name.size()) + mark;
    return info.path() + QLatin1Char('/') + mark;
}

QString ResultsLockPath(const QString& resultsPath)
{
    const QFileInfo info(platform::HostPath(resultsPath));
    return info.path() + QLatin1Char('/') +
           CompanionName(info.path(), info.fileName(), QLatin1String("."), QLatin1String(".lock"));
}

QByteArray CaseFileInputsDigest(const QByteArray& caseBytes)
{
    // The case as the program opens it: the configuration and the source list read as at the
    // start, a new case, then the file.
    CaseModel fresh;
    AppState scratch;
    try {
        ReadIniFile(fresh, scratch);
        NewCase(fresh, scratch);
        ReadSources(fresh);
    } catch (const platform::RunError&) {
        return {};  // no configuration: the inputs cannot be told
    }
    if (ReadCaseFile(fresh, caseBytes).status == CaseReadStatus::Refused)
        return {};
    return InputsDigest(fresh);
}

bool WriteResultsMark(const QString& resultsPath, const QByteArray& digest, QString* error)
{
    const QByteArray text = kMarkLead + (digest.isEmpty() ? kNoInputs : digest.toHex()) + QByteArrayLiteral("\r\n");
    const QString path = MarkHostPath(resultsPath);
    QString why;
    if (platform::SaveFileAtomic(path, text, &why))
        return true;
    if (error)
        *error = QStringLiteral("The mark of the results file, %1, cannot be written: %2").arg(path, why);
    return false;
}

void RemoveResultsMark(const QString& resultsPath)
{
    const QString path = MarkHostPath(resultsPath);
    if (QFileInfo(path).isFile())
        platform::DeleteFile(path);
}

ResultsMark ReadResultsMark(const QString& resultsPath)
{
    ResultsMark mark;
    const QFileInfo info(MarkHostPath(resultsPath));
    mark.present = info.exists() || info.isSymLink();
    // Only a small regular file is read: anything else at the path is no mark.
    if (!mark.present)
        return mark;
    const RegularFileRead read = ReadRegularFile(info.filePath(), kMarkMaxBytes);
    if (!read.bytes)
        return mark;
    QByteArray text = *read.bytes;
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n'))
        text.chop(1);
    if (!text.startsWith(kMarkLead))
        return mark;
    const QByteArray hex = text.mid(kMarkLead.size());
    if (hex.isEmpty() || hex.size() % 2 != 0 || !IsLowerHex(hex))
        return mark;
    mark.digest = QByteArray::fromHex(hex);
    return mark;
}

}  // namespace zeltan
