#include "casemodel/ResultsMark.h"

#include "casemodel/CaseFile.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/InputsDigest.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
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

bool IsLowerHex(QByteArrayView text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The digest a mark's text holds; empty for "none" and for any other text.
QByteArray MarkDigest(QByteArrayView text)
{
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n'))
        text.chop(1);
    if (!text.startsWith(kMarkLead))
        return {};
    const QByteArrayView hex = text.sliced(kMarkLead.size());
    if (hex.isEmpty() || hex.size() % 2 != 0 || !IsLowerHex(hex))
        return {};
    return QByteArray::fromHex(hex.toByteArray());
}

// ---- Remembered digests of case files -------------------------------------------------------

constexpr qint64 kEntryMaxBytes = 16384;
const QByteArray kEntryLead = QByteArrayLiteral("zeltan case inputs 2");

std::atomic<std::uint64_t> g_filesRead{0};  // marks and entries read from their files


// What this process has read from files, by path, each with the identity of the file it was read
// from: taken again without reading while the file is that very file unchanged. Only what was read
// from a file settled at the time (unchanged for kSettledNs) is kept, so that any later write of
// the file, even in the same tick of its file system's clock, gives it another identity.
template <typename T>
class ReadBefore {
public:
    struct Item {
        FileIdentity file;
        T value;
    };

    std::optional<Item> Find(const QByteArray& path) const
    {
        const std::lock_guard<std::mutex> hold(lock_);
        const auto k = items_.constFind(path);
        return k == items_.cend() ? std::nullopt : std::optional<Item>(*k);
    }
    void Keep(const QByteArray& path, Item item)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (items_.size() >= kMaxItems && !items_.contains(path))
            items_.clear();
        items_.insert(path, std::move(item));
    }
    void Forget(const QByteArray& path)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        items_.remove(path);
    }

private:
    static constexpr qsizetype kMaxItems = 4096;
    mutable std::mutex lock_;
    QHash<QByteArray, Item> items_;
};

QByteArray Sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// The hash that tells a file's bytes from others: the fastest of the strong ones at hand.
QByteArray ContentHash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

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

// The configuration cases are read with (CaseFileInputsDigest): the configuration file and the
// source list of the program folder as one read took them, what they say, and the key of their
// bytes, which an entry names. A digest taken with it is of the very bytes its key names.
struct Configuration {
    QByteArray key;
    std::optional<IniContents> ini;  // nullopt: the configuration file is none the program reads
    QStringList sources;
};

// The configuration last read is kept with the two files' identities and taken again without
// reading them while both identities are the same and were settled when they were read; a file
// changed within the same tick of the clock as it was read is read again each time.
struct ConfigurationMemo {
    QString ini, sources;  // the files' paths on this machine
    FileIdentity iniId, sourcesId;
    bool hasSources = false;
    std::shared_ptr<const Configuration> configuration;
};

std::optional<FileIdentity> RegularIdentity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return IdentityOf(st);
}

// The configuration as it stands; null when the configuration file cannot be read.
std::shared_ptr<const Configuration> CurrentConfiguration()
{
    static std::mutex lock;
    static ConfigurationMemo memo;
    const QString folder = platform::ProgramFolder();
    const QString ini = platform::HostPath(folder + QStringLiteral("\\ZELTAN.INI"));
    const QString sources = platform::HostPath(folder + QStringLiteral("\\SOURCES.INI"));
    const std::lock_guard<std::mutex> hold(lock);
    if (memo.configuration && memo.ini == ini && memo.sources == sources) {
        const std::optional<FileIdentity> iniNow = RegularIdentity(ini);
        const std::optional<FileIdentity> sourcesNow = RegularIdentity(sources);
        if (iniNow && *iniNow == memo.iniId && sourcesNow.has_value() == memo.hasSources &&
            (!sourcesNow || *sourcesNow == memo.sourcesId))
            return memo.configuration;
    }
    memo = ConfigurationMemo{};
    const RegularFileRead iniRead = ReadRegularFile(ini);
    if (!iniRead.bytes)
        return nullptr;
    const RegularFileRead sourcesRead = ReadRegularFile(sources);
    const QByteArray noSources;
    const QByteArray& sourcesBytes = sourcesRead.bytes ? *sourcesRead.bytes : noSources;
    auto configuration = std::make_shared<Configuration>();
    QByteArray text = "ZELTAN.INI " + QByteArray::number(iniRead.bytes->size()) + '\n' + *iniRead.bytes;
    text += sourcesRead.bytes ? "SOURCES.INI " + QByteArray::number(sourcesBytes.size()) + '\n' + sourcesBytes
                              : QByteArrayLiteral("no SOURCES.INI\n");
    configuration->key = Sha256(text);
    try {
        configuration->ini = ParseIniText(*iniRead.bytes, ini);
    } catch (const platform::RunError&) {
        configuration->ini.reset();  // no configuration: the inputs cannot be told
    }
    configuration->sources = ParseSourcesText(sourcesBytes);
    // Kept only when both reads saw the files as they stood (a missing source list counts as
    // one), long after their last change.
    const bool sourcesSteady = sourcesRead.bytes ? sourcesRead.steady : sourcesRead.missing;
    if (iniRead.steady && sourcesSteady && SettledAt(iniRead.identity, iniRead.checkedNs) &&
        (!sourcesRead.bytes || SettledAt(sourcesRead.identity, sourcesRead.checkedNs))) {
        memo.ini = ini;
        memo.sources = sources;
        memo.iniId = iniRead.identity;
        memo.hasSources = sourcesRead.bytes.has_value();
        memo.sourcesId = sourcesRead.identity;
        memo.configuration = configuration;
    }
    return configuration;
}

// CaseFileInputsDigest of caseBytes under configuration: the case read as the program opens it,
// with the configuration and the source list as configuration holds them.
QByteArray DigestUnder(const Configuration& configuration, const QByteArray& caseBytes)
{
    if (!configuration.ini)
        return {};
    CaseModel fresh;
    AppState scratch;
    try {
        ApplyIniContents(*configuration.ini, fresh, scratch);
        NewCase(fresh, scratch);
        const QStringList& names = configuration.sources;
        SizeSourceNames(fresh, static_cast<int>(names.size()));
        for (qsizetype k = 0; k < names.size(); ++k)
            fresh.SourceNames(static_cast<int>(k) + 1) = names.at(k);
    } catch (const platform::RunError&) {
        return {};
    }
    if (ReadCaseFile(fresh, caseBytes).status == CaseReadStatus::Refused)
        return {};
    return InputsDigest(fresh);
}

// ---- The cache folder -------------------------------------------------------------------------

// The folder name below parent, opened without following a link (created 0700 when missing and
// create is set); the user's own folder, made 0700 when it is open to others (as earlier versions
// left it). -1 with *refused set when something else stands there: a link, a file, another
// user's folder; -1 alone when it is missing.
int OpenOwnFolder(int parent, const char* name, bool create, bool* refused)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parent, name, flags);
    if (fd < 0 && errno == ENOENT && create && (::mkdirat(parent, name, 0700) == 0 || errno == EEXIST))
        fd = ::openat(parent, name, flags);
    if (fd < 0) {
        *refused = errno != ENOENT;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)) {
        ::close(fd);
        *refused = true;
        return -1;
    }
    return fd;
}

// The cache folder of the entries, open: $XDG_CACHE_HOME/zeltan/case-inputs.
class EntryFolder {
public:
    EntryFolder() = default;
    ~EntryFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    EntryFolder(const EntryFolder&) = delete;
    EntryFolder& operator=(const EntryFolder&) = delete;

    // The folder's descriptor, opened at the first call (created when create is set); -1 when
    // it is missing or refused. A refused folder stays refused.
    int Get(bool create)
    {
        if (fd_ >= 0 || refused_ || (tried_ && !create))
            return fd_;
        tried_ = true;
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty() || (create && !QDir().mkpath(cache))) {
            refused_ = create;
            return -1;
        }
        const int base = ::open(QFile::encodeName(cache).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (base < 0) {
            refused_ = errno != ENOENT;
            return -1;
        }
        const int own = OpenOwnFolder(base, "zeltan", create, &refused_);
        ::close(base);
        if (own < 0)
            return -1;
        fd_ = OpenOwnFolder(own, "case-inputs", create, &refused_);
        ::close(own);
        return fd_;
    }

private:
    int fd_ = -1;
    bool tried_ = false;
    bool refused_ = false;
};

// What one check takes once: the configuration's key and the cache folder. A scope
// (InputsDigestScope) keeps them for all its checks.
struct CheckState {
    bool configurationTaken = false;
    std::shared_ptr<const Configuration> configuration;
    EntryFolder folder;

    const Configuration* TakeConfiguration()
    {
        if (!configurationTaken) {
            configuration = CurrentConfiguration();
            configurationTaken = true;
        }
        return configuration.get();
    }
};

thread_local int t_scopeDepth = 0;
thread_local std::unique_ptr<CheckState> t_scopeState;

struct Remembered {
    FileIdentity identity;
    qint64 recordedNs = 0;  // the clock just before the identity was last confirmed
    QByteArray content;     // ContentHash of the file's bytes; taken only while the entry is not settled
    QByteArray digest;      // CaseFileInputsDigest of them

    bool Settled() const { return SettledAt(identity, recordedNs); }
};

// The name of a case file's entry: the hash of its absolute path.
QByteArray EntryName(const QByteArray& absolutePath) { return Sha256(absolutePath).toHex(); }

// What an entry is of: the case file's absolute path, the program and the configuration.
struct EntryOwner {
    QByteArrayView path, program, configuration;
};

// The head of an entry: what it is of.
QByteArray EntryHead(const EntryOwner& owner)
{
    return kEntryLead + "\npath " + owner.path.toByteArray().toHex() + "\nprogram " + owner.program.toByteArray().toHex() +
           "\nconfiguration " + owner.configuration.toByteArray().toHex() + '\n';
}

// The check that ends an entry: a hash of all before it, so that an entry cut short (written
// without a sync when the system stopped) or damaged is no entry.
constexpr qsizetype kCheckHexSize = 64;
const QByteArray kCheckLead = QByteArrayLiteral("check ");
constexpr qsizetype kCheckLineSize = 6 + kCheckHexSize + 1;  // "check ", the hash, the line end

void HexInto(QByteArrayView bytes, char* out)
{
    static constexpr char digits[] = "0123456789abcdef";
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        out[2 * k] = digits[uchar(bytes[k]) >> 4];
        out[2 * k + 1] = digits[uchar(bytes[k]) & 15];
    }
}

QByteArray CheckHash(QByteArrayView body) { return QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256); }

QByteArray EntryBytes(const QByteArray& head, const Remembered& r)
{
    const QByteArray content = r.content.isEmpty() ? QByteArrayLiteral("-") : r.content.toHex();
    const QByteArray body = head + "file " + IdentityText(r.identity) + "\nrecorded " +
                            QByteArray::number(r.recordedNs) + "\ncontent " + content + "\ninputs " + r.digest.toHex() +
                            '\n';
    return body + kCheckLead + CheckHash(body).toHex() + '\n';
}

// Reads an entry's text from its beginning: each step takes what it names or fails, and
// nothing is taken after a failure.
class EntryReader {
public:
    explicit EntryReader(QByteArrayView text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && at_ == end_; }

    EntryReader& Text(QByteArrayView text)
    {
        ok_ = ok_ && end_ - at_ >= text.size() && std::memcmp(at_, text.data(), size_t(text.size())) == 0;
        if (ok_)
            at_ += text.size();
        return *this;
    }
    // The lower-case hexadecimal form of bytes.
    EntryReader& HexOf(QByteArrayView bytes)
    {
        char hex[2 * 64];
        for (qsizetype k = 0; ok_ && k < bytes.size(); k += 64) {
            const QByteArrayView part = bytes.sliced(k, std::min<qsizetype>(64, bytes.size() - k));
            HexInto(part, hex);
            Text(QByteArrayView(hex, 2 * part.size()));
        }
        return *this;
    }
    template <typename T>
    EntryReader& Number(T& value)
    {
        if (!ok_)
            return *this;
        const auto [next, error] = std::from_chars(at_, end_, value);
        ok_ = error == std::errc() && next != at_;
        at_ = next;
        return *this;
    }
    // Lower-case hexadecimal digits, at least one pair, as bytes.
    EntryReader& Hex(QByteArray& bytes)
    {
        const char* from = at_;
        while (ok_ && at_ < end_ && ((*at_ >= '0' && *at_ <= '9') || (*at_ >= 'a' && *at_ <= 'f')))
            ++at_;
        ok_ = ok_ && at_ > from && (at_ - from) % 2 == 0;
        if (ok_)
            bytes = QByteArray::fromHex(QByteArray::fromRawData(from, at_ - from));
        return *this;
    }

private:
    const char* at_;
    const char* end_;
    bool ok_ = true;
};

// The entry of owner in text when it is whole (its check matches) and of that owner; anything
// else is no entry.
std::optional<Remembered> ParseEntry(QByteArrayView text, const EntryOwner& owner)
{
    const qsizetype checkAt = text.size() - kCheckLineSize;
    if (checkAt < 0 || !text.sliced(checkAt).startsWith(kCheckLead) || !text.endsWith('\n'))
        return std::nullopt;
    char check[kCheckHexSize];
    HexInto(CheckHash(text.first(checkAt)), check);
    if (std::memcmp(check, text.data() + checkAt + kCheckLead.size(), kCheckHexSize) != 0)
        return std::nullopt;
    Remembered r;
    EntryReader in(text.first(checkAt));
    in.Text(kEntryLead).Text("\npath ").HexOf(owner.path).Text("\nprogram ").HexOf(owner.program);
    in.Text("\nconfiguration ").HexOf(owner.configuration).Text("\nfile ").Number(r.identity.device).Text(" ");
    in.Number(r.identity.inode).Text(" ").Number(r.identity.size).Text(" ").Number(r.identity.modifiedNs).Text(" ");
    in.Number(r.identity.changedNs).Text("\nrecorded ").Number(r.recordedNs).Text("\ncontent ");
    if (!EntryReader(in).Text("-").Ok())
        in.Hex(r.content);
    else
        in.Text("-");
    in.Text("\ninputs ").Hex(r.digest).Text("\n");
    if (!in.AtEnd() || (!r.content.isEmpty() && r.content.size() != 32))
        return std::nullopt;
    return r;
}

// An entry's file as one read found it: the entry when it is whole and of its owner, the file's
// identity after the read, and whether nothing had changed the file for kSettledNs by then, so
// that any later change of it changes its identity.
struct EntryRead {
    std::optional<Remembered> entry;
    FileIdentity file;
    bool settled = false;
};

// The entry name in folder. A link there is not followed, and the folder is the user's alone:
// what else stands there (a pipe, a folder) reads as no entry, and a read cut short fails the check.
EntryRead ReadEntry(int folder, const QByteArray& name, const EntryOwner& owner)
{
    EntryRead r;
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return r;
    g_filesRead.fetch_add(1, std::memory_order_relaxed);
    char text[kEntryMaxBytes + 1];
    ssize_t got;
    do
        got = ::read(fd, text, sizeof text);
    while (got < 0 && errno == EINTR);
    // A write while or after the file was read gives it a change time from the clock's reading on.
    const qint64 checkedNs = RealTimeNs();
    struct stat st {};
    const bool stated = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (got <= 0 || got > kEntryMaxBytes)
        return r;
    r.entry = ParseEntry(QByteArrayView(text, got), owner);
    if (r.entry && stated && st.st_size == got) {
        r.file = IdentityOf(st);
        r.settled = SettledAt(r.file, checkedNs);
    }
    return r;
}

// The entries this process has read from files settled at the time, by case file path: each is
// taken again without reading its file while the file at its name is that very file unchanged
// (its identity, not following a link, the same as after the read). A file changed, damaged,
// replaced, removed or made a link since has another identity or none and is read again.
struct KnownEntry {
    QByteArray name;  // the entry's file name
    QByteArray program, configuration;  // the owner it was read for
    Remembered entry;
};

std::optional<Remembered> TakeEntry(int folder, const QByteArray& path, const EntryOwner& owner, QByteArray* name)
{
    static ReadBefore<KnownEntry> known;
    if (std::optional<ReadBefore<KnownEntry>::Item> k = known.Find(path);
        k && k->value.program == owner.program && k->value.configuration == owner.configuration) {
        *name = k->value.name;
        struct stat st {};
        if (::fstatat(folder, name->constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            IdentityOf(st) == k->file)
            return std::move(k->value.entry);
    }
    if (name->isEmpty())
        *name = EntryName(path);
    EntryRead read = ReadEntry(folder, *name, owner);
    if (read.entry && read.settled)
        known.Keep(path, {read.file, {*name, owner.program.toByteArray(), owner.configuration.toByteArray(), *read.entry}});
    else
        known.Forget(path);
    return std::move(read.entry);
}

// Writes the entry name in folder whole in place of whatever stands there (a reader finds the
// old entry or the new one): into a new file of the user's alone, renamed over the name, which
// replaces a link there instead of following it. Without a sync: an entry cut short by a stop of
// the system fails its check. Failures are not told: the digest is then taken again.
void WriteEntry(int folder, const QByteArray& name, const QByteArray& bytes)
{
    const QByteArray temp = '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
    const int fd = ::openat(folder, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n;
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::renameat(folder, temp.constData(), folder, name.constData()) != 0)
        ::unlinkat(folder, temp.constData(), 0);
}

}  // namespace

QByteArray CaseFileInputsDigestAt(const QString& casePath, const RegularFileRead* read)
{
    std::optional<CheckState> own;
    CheckState& state = t_scopeDepth > 0 ? *t_scopeState : own.emplace();
    const Configuration* configuration = state.TakeConfiguration();
    const QByteArray& program = ProgramKey();
    // Digests are remembered only of a known program and configuration.
    const bool cached = configuration && !program.isEmpty();
    const QByteArray absolutePath = cached ? QFile::encodeName(QFileInfo(casePath).absoluteFilePath()) : QByteArray();
    const EntryOwner owner{absolutePath, program, cached ? QByteArrayView(configuration->key) : QByteArrayView()};
    QByteArray name;
    const int folder = cached ? state.folder.Get(false) : -1;
    const std::optional<Remembered> remembered =
        folder >= 0 ? TakeEntry(folder, absolutePath, owner, &name) : std::nullopt;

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

    RegularFileRead ownRead;
    if (!read) {
        ownRead = ReadRegularFile(casePath);
        read = &ownRead;
    }
    if (!read->bytes)
        return {};
    // Only a read that nothing disturbed is remembered, with the moment it was confirmed. The
    // bytes are hashed only where they must be told from others: to compare them with an entry
    // that holds their hash, and for an entry that is not settled.
    Remembered now{read->identity, read->checkedNs, {}, {}};
    const bool remember = cached && read->steady;
    if ((remembered && !remembered->content.isEmpty()) || (remember && !now.Settled()))
        now.content = ContentHash(*read->bytes);
    now.digest = remembered && !now.content.isEmpty() && remembered->content == now.content
                     ? remembered->digest
                     : configuration ? DigestUnder(*configuration, *read->bytes) : QByteArray();
    if (remember && !now.digest.isEmpty()) {
        const int writable = state.folder.Get(true);
        if (name.isEmpty())
            name = EntryName(absolutePath);
        if (writable >= 0)
            WriteEntry(writable, name, EntryBytes(EntryHead(owner), now));
    }
    return now.digest;
}

std::uint64_t MarksAndEntriesRead()
{
    return g_filesRead.load(std::memory_order_relaxed);
}

InputsDigestScope::InputsDigestScope()
{
    if (t_scopeDepth++ == 0)
        t_scopeState = std::make_unique<CheckState>();
}

InputsDigestScope::~InputsDigestScope()
{
    if (--t_scopeDepth == 0)
        t_scopeState.reset();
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
    // Beside the case, in a folder other users may write: a new file, never written through a link.
    if (platform::SaveSharedFile(path, text, &why, 0, true))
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
    // Marks read before, by path: a mark is written whole into a new file renamed over the old one.
    static ReadBefore<QByteArray> known;
    ResultsMark mark;
    const QByteArray path = QFile::encodeName(MarkHostPath(resultsPath));
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        // A link to nothing is present, and no mark.
        mark.present = errno != ENOENT || ::lstat(path.constData(), &st) == 0;
        return mark;
    }
    mark.present = true;
    // Only a small regular file is read, and without waiting: anything else at the path is no mark.
    if (!S_ISREG(st.st_mode) || st.st_size > kMarkMaxBytes)
        return mark;
    if (const std::optional<ReadBefore<QByteArray>::Item> k = known.Find(path); k && k->file == IdentityOf(st)) {
        mark.digest = k->value;
        return mark;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return mark;
    g_filesRead.fetch_add(1, std::memory_order_relaxed);
    char buffer[kMarkMaxBytes + 1];
    qint64 got = 0;
    const qint64 checkedNs = RealTimeNs();
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Up to the size the file had when it was opened, or the end if that comes first.
    while (read && got < st.st_size && got < qint64(sizeof buffer)) {
        const ssize_t n = ::read(fd, buffer + got, sizeof buffer - size_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        read = n >= 0;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (!read || got > kMarkMaxBytes)
        return mark;
    mark.digest = MarkDigest(QByteArrayView(buffer, got));
    if (got == st.st_size && SettledAt(IdentityOf(st), checkedNs))
        known.Keep(path, {IdentityOf(st), mark.digest});
    else
        known.Forget(path);
    return mark;
}

}  // namespace zeltan
