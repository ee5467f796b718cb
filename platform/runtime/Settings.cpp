#include "platform/runtime/Settings.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QStringList>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace platform {

namespace {

QString g_folder;
bool g_failureTold = false;

QString FileOf(const QString& appName)
{
    return SettingsFolder() + QLatin1Char('/') + appName + QStringLiteral(".ini");
}

// The settings of one application key, in the order of the file. Sections and keys keep the
// spelling they were first stored with and are found without regard to letter case.
struct Section {
    QString name;
    QList<std::pair<QString, QString>> entries;

    qsizetype Find(const QString& key) const
    {
        for (qsizetype k = 0; k < entries.size(); ++k)
            if (entries[k].first.compare(key, Qt::CaseInsensitive) == 0)
                return k;
        return -1;
    }
};

struct Store {
    QList<Section> sections;

    qsizetype Find(const QString& section) const
    {
        for (qsizetype k = 0; k < sections.size(); ++k)
            if (sections[k].name.compare(section, Qt::CaseInsensitive) == 0)
                return k;
        return -1;
    }
};

// The file is INI text in UTF-8: "[section]" lines and "key=value" lines. Section names and
// keys are written with every character beyond letters, digits, "_", "-" and "." as %XX or
// %UXXXX; values are written quoted with backslash escapes, and plain values are read too.
bool IsPlainKeyChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' ||
           u == '.';
}

QString EscapeKey(const QString& key)
{
    QString out;
    for (QChar c : key) {
        if (IsPlainKeyChar(c))
            out += c;
        else if (c.unicode() < 0x100)
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QStringLiteral("%U%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

bool IsHex(QChar c)
{
    return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

QString UnescapeKey(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('%')) {
            const bool wide = i + 1 < text.size() && text[i + 1] == QLatin1Char('U');
            const qsizetype from = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = from + digits <= text.size();
            for (qsizetype k = from; ok && k < from + digits; ++k)
                ok = IsHex(text[k]);
            if (ok) {
                out += QChar(static_cast<char16_t>(text.mid(from, digits).toUShort(nullptr, 16)));
                i = from + digits - 1;
                continue;
            }
        }
        out += c == QLatin1Char('\\') ? QLatin1Char('/') : c;
    }
    return out;
}

QString EscapeValue(const QString& value)
{
    QString out = QStringLiteral("\"");
    bool afterHex = false;  // a hex escape reads on over hex digits, so one right after it is escaped too
    for (QChar c : value) {
        const char16_t u = c.unicode();
        const bool hex = u < 0x20 || (afterHex && IsHex(c));
        afterHex = false;
        if (u == '\\')
            out += QStringLiteral("\\\\");
        else if (u == '"')
            out += QStringLiteral("\\\"");
        else if (u == '\n')
            out += QStringLiteral("\\n");
        else if (u == '\r')
            out += QStringLiteral("\\r");
        else if (u == '\t')
            out += QStringLiteral("\\t");
        else if (hex) {
            out += QStringLiteral("\\x%1").arg(u, 4, 16, QLatin1Char('0'));
            afterHex = true;
        } else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString UnescapeValue(const QString& raw)
{
    const QString text = raw.trimmed();
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar e = text[++i];
        switch (e.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'a': out += QLatin1Char('\a'); break;
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'v': out += QLatin1Char('\v'); break;
        case 'x': {
            qsizetype k = i + 1;
            while (k < text.size() && k < i + 5 && IsHex(text[k]))
                ++k;
            out += QChar(static_cast<char16_t>(text.mid(i + 1, k - i - 1).toUShort(nullptr, 16)));
            i = k - 1;
            break;
        }
        default: out += e; break;
        }
    }
    return out;
}

Store Parse(const QByteArray& bytes)
{
    Store store;
    Section* current = nullptr;
    for (QString line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = UnescapeKey(line.mid(1, line.size() - 2));
            qsizetype at = store.Find(name);
            if (at < 0) {
                store.sections.append(Section{name, {}});
                at = store.sections.size() - 1;
            }
            current = &store.sections[at];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || !current)
            continue;
        const QString key = UnescapeKey(line.left(eq).trimmed());
        const QString value = UnescapeValue(line.mid(eq + 1));
        const qsizetype k = current->Find(key);
        if (k < 0)
            current->entries.append({key, value});
        else
            current->entries[k].second = value;
    }
    return store;
}

QByteArray Serialize(const Store& store)
{
    QString text;
    for (const Section& s : store.sections) {
        if (s.entries.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + EscapeKey(s.name) + QStringLiteral("]\n");
        for (const auto& [key, value] : s.entries)
            text += EscapeKey(key) + QLatin1Char('=') + EscapeValue(value) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

// What identifies one state of a file on disk: a change by another program (an edit in place or
// a new file renamed over it) changes at least one of these.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
               a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
    }
};

FileStamp StampOf(const QString& path)
{
    struct stat st {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

// One change of a settings file: a value stored, or a key, a section (empty key) or every
// section (empty section) deleted.
struct Change {
    QString section;
    QString key;
    std::optional<QString> value;  // nullopt: a deletion
};

// Makes the change in store; false when it changed nothing (a deletion of what is not there).
bool Apply(Store& store, const Change& change)
{
    if (change.value) {
        qsizetype s = store.Find(change.section);
        if (s < 0) {
            store.sections.append(Section{change.section, {}});
            s = store.sections.size() - 1;
        }
        Section& sec = store.sections[s];
        const qsizetype k = sec.Find(change.key);
        if (k < 0)
            sec.entries.append({change.key, *change.value});
        else
            sec.entries[k].second = *change.value;
        return true;
    }
    if (change.section.isEmpty()) {
        const bool had = !store.sections.isEmpty();
        store.sections.clear();
        return had;
    }
    const qsizetype s = store.Find(change.section);
    if (s < 0)
        return false;
    if (change.key.isEmpty()) {
        store.sections.removeAt(s);
        return true;
    }
    const qsizetype k = store.sections[s].Find(change.key);
    if (k < 0)
        return false;
    store.sections[s].entries.removeAt(k);
    return true;
}

// One settings file kept parsed in memory. It is read again only when the file on disk is no
// longer the one read or written last; inside a batch the disk is looked at once, and the
// changes wait in memory for the batch's end. The changes not yet written are kept too, to be
// made again on the file should another copy of the program have changed it meanwhile; in a
// batch that includes a delete of what was not there at the batch's look.
struct CachedFile {
    Store store;
    bool valid = false;
    FileStamp stamp;
    int batches = 0;
    bool checkedInBatch = false;
    bool pending = false;
    bool changed = false;  // the store differs from the file last read or written
    bool waiting = false;  // the changes wait to be written: for the lock, or after a failed write
    QString failure;       // why the last write failed; empty while another copy holds the lock
    QList<Change> unsaved;
};

// Settings may be read from more than one thread (the image library reads its own).
QMutex g_mutex;
std::map<QString, CachedFile> g_files;

// Takes the file as it is on disk now, with the changes not yet written made on it again.
void ReadAgain(const QString& path, CachedFile& file, const FileStamp& now)
{
    const std::optional<QByteArray> bytes = now.exists ? ReadFileBytes(path) : std::nullopt;
    file.store = bytes ? Parse(*bytes) : Store{};
    file.stamp = now;
    file.changed = false;
    for (const Change& change : file.unsaved)
        file.changed = Apply(file.store, change) || file.changed;
}

CachedFile& Load(const QString& path)
{
    CachedFile& file = g_files[path];
    if (file.pending || (file.valid && file.checkedInBatch))
        return file;
    file.checkedInBatch = file.batches > 0;
    const FileStamp now = StampOf(path);
    if (file.valid && now == file.stamp)
        return file;
    ReadAgain(path, file, now);
    file.valid = true;
    return file;
}

enum class Outcome { Written, Failed, Kept };

// Writes the settings back; the old file is replaced only by a complete new one. Kept: another
// copy of the program holds the file's lock (it may be inside its own save, or stopped there),
// and writing without it would let that copy rename its older file over this one. Failed (and
// why): no lock could be had at all, or the write failed (a full disk). Either way the changes
// stay in memory, are what is read, and wait to be written again. The lock is waited for at most
// waitMs.
Outcome Save(const QString& path, CachedFile& file, QString* why, int waitMs)
{
    bool saved = false;
    if (!QDir().mkpath(SettingsFolder())) {
        *why = QStringLiteral("the folder cannot be created");
    } else {
        // Another copy of the program may save the same file at the same moment. From the look
        // at the file to the rename both hold the file's lock, and a file the other copy changed
        // since it was read is read again with this copy's changes made on it: no copy's keys
        // are lost. Without the lock (its file cannot be made or opened) nothing is written, for
        // the same reason, and the failure says why.
        const FileLock lock(path + QStringLiteral(".lock"), waitMs);
        if (lock.Busy()) {
            file.pending = false;
            file.waiting = true;
            file.failure.clear();
            return Outcome::Kept;
        }
        if (!lock.Locked()) {
            *why = lock.Failure();
        } else {
            const FileStamp now = StampOf(path);
            if (!(now == file.stamp))
                ReadAgain(path, file, now);
            // Deletes of what neither this copy nor the file holds leave the file as it is.
            saved = !file.changed || SaveFileAtomic(path, Serialize(file.store), why);
            if (saved && file.changed)
                file.stamp = StampOf(path);
        }
    }
    file.pending = false;
    file.waiting = !saved;
    if (!saved) {
        file.failure = *why;
        return Outcome::Failed;
    }
    file.unsaved.clear();
    file.changed = false;
    file.failure.clear();
    return Outcome::Written;
}

// A failure is told to the user once, not for every value of a run of failing writes. Called
// without the lock held: the message box runs the event loop.
void Told(const QString& path, bool saved, const QString& why)
{
    {
        QMutexLocker lock(&g_mutex);
        if (saved) {
            g_failureTold = false;
            return;
        }
        if (g_failureTold)
            return;
        g_failureTold = true;
    }
    MsgBox(QStringLiteral("The program's settings could not be saved to %1:\n%2\n\nThe program keeps this change, "
                          "and those that follow, in memory and saves them as soon as it can; what it still cannot "
                          "save is named when the program ends.")
               .arg(path, why),
           vbOKOnly + vbExclamation);
}

bool WriteKept(const QString& path, int waitMs);

// What the kept changes of the file at path are, naming each setting, and why they wait; empty
// when none wait.
QString Unwritten(const QString& path)
{
    QMutexLocker lock(&g_mutex);
    const auto it = g_files.find(path);
    if (it == g_files.end() || !it->second.waiting || it->second.unsaved.isEmpty())
        return {};
    QStringList names;
    for (const Change& change : it->second.unsaved) {
        QString name = change.section.isEmpty() ? QStringLiteral("every setting")
                                                : QLatin1Char('[') + change.section + QLatin1Char(']');
        if (!change.section.isEmpty() && !change.key.isEmpty())
            name += QLatin1Char(' ') + change.key;
        if (!change.value)
            name += QStringLiteral(" (deleted)");
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    const QString& failure = it->second.failure;
    return QStringLiteral("%1 (%2): %3")
        .arg(path, failure.isEmpty() ? QStringLiteral("locked by another copy of the program") : failure,
             names.join(QStringLiteral(", ")));
}

// Saves the file, asking for its lock once: a window never waits for another copy's save. While
// that copy holds the lock, or when the save failed, the changes are kept, and written from the
// event loop once they can be; the program's end names what never was. A failure is told.
void SaveNow(const QString& path, CachedFile& file, QMutexLocker<QMutex>& lock)
{
    QString why;
    const Outcome outcome = Save(path, file, &why, 0);
    lock.unlock();
    if (outcome != Outcome::Written)
        KeepUntilUnlocked(
            path, [path](int waitMs) { return WriteKept(path, waitMs); }, [path] { return Unwritten(path); });
    if (outcome != Outcome::Kept)
        Told(path, outcome == Outcome::Written, why);
}

// The attempt of kept changes: true once they are written, false while they still cannot be (the
// lock is another copy's, or the save fails again, which is not told again).
bool WriteKept(const QString& path, int waitMs)
{
    QMutexLocker lock(&g_mutex);
    const auto it = g_files.find(path);
    if (it == g_files.end() || !it->second.waiting)
        return true;
    if (it->second.batches > 0)
        return false;  // the batch's end saves them
    QString why;
    const Outcome outcome = Save(path, it->second, &why, waitMs);
    lock.unlock();
    if (outcome != Outcome::Written)
        return false;
    Told(path, true, why);
    return true;
}

// Writes a changed file now, or at the end of the batch that is open on it.
void Changed(const QString& path, CachedFile& file, QMutexLocker<QMutex>& lock)
{
    if (file.batches > 0) {
        file.pending = true;
        return;
    }
    SaveNow(path, file, lock);
}

}  // namespace

void SetSettingsFolder(const QString& folder)
{
    g_folder = folder;
}

QString SettingsFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zeltan");
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    QMutexLocker lock(&g_mutex);
    const Store& store = Load(FileOf(appName)).store;
    const qsizetype s = store.Find(section);
    if (s < 0)
        return defaultValue;
    const qsizetype k = store.sections[s].Find(key);
    return k < 0 ? defaultValue : store.sections[s].entries[k].second;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    const QString path = FileOf(appName);
    QMutexLocker lock(&g_mutex);
    CachedFile& file = Load(path);
    Change change{section, key, value};
    Apply(file.store, change);
    file.changed = true;
    file.unsaved.append(std::move(change));
    Changed(path, file, lock);
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    const QString path = FileOf(appName);
    QMutexLocker lock(&g_mutex);
    CachedFile& file = Load(path);
    // A batch looked at the file once, at its start; another copy may have saved what this
    // deletes since, so the delete is made again on the file as it is at the batch's end.
    const bool batched = file.batches > 0;
    if (!batched && !file.pending && !file.waiting && !file.stamp.exists)
        return;
    Change change{section, section.isEmpty() ? QString() : key, std::nullopt};
    const bool applied = Apply(file.store, change);
    if (!applied && !batched)
        return;
    file.changed = applied || file.changed;
    file.unsaved.append(std::move(change));
    Changed(path, file, lock);
}

SettingsBatch::SettingsBatch(const QString& appName) : path_(FileOf(appName))
{
    QMutexLocker lock(&g_mutex);
    ++g_files[path_].batches;
}

SettingsBatch::~SettingsBatch()
{
    QMutexLocker lock(&g_mutex);
    CachedFile& file = g_files[path_];
    if (--file.batches > 0)
        return;
    file.checkedInBatch = false;
    if (!file.pending)
        return;
    SaveNow(path_, file, lock);
}

}  // namespace platform
