#pragma once
// The per-user settings store, organised by application key, section and key as the registry
// store of the original system. Kept as one INI file (UTF-8) per application key in the user's
// configuration folder (or the folder set by SetSettingsFolder). The file is kept parsed in memory
// and read again only when it changed on disk. Every change rewrites the file atomically (or, in a
// SettingsBatch, the batch's changes together at its end). Two copies of the program saving one
// file at the same moment keep each other's changes: a save holds a lock (the file
// "<name>.ini.lock" beside it) and makes its changes on the file as it finds it. A save never
// waits for a lock another copy holds (that copy may be inside its own save, or stopped there),
// nor writes without it. A change that cannot be written now (the lock is another copy's, no lock
// can be had at all, the write failed on a full disk) keeps the old file; the change is kept in
// memory, is what is read, and is made on the file as it is once it can be, from the event loop
// (KeepUntilUnlocked), or at the program's end (FinishLockedWrites), which names every setting
// it never could write. A failure is told to the user once, not again for the further changes of
// the same run of failing writes. A lock file of another user is locked read-only.

#include <QString>

namespace platform {

// The stored text, or defaultValue when the key is absent. Keys and sections match without
// regard to letter case, as in the original store.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = {});
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Deletes one key, or a whole section when key is empty, or the whole application key when
// section is empty too.
void DeleteSetting(const QString& appName, const QString& section = {}, const QString& key = {});

// One action's reads and changes of an application key. While a batch lives the file on disk is
// looked at once, and the changes wait in memory (and are what GetSetting reads); the end of the
// outermost batch writes them as one file, the same file that writing them one by one would leave.
class SettingsBatch {
public:
    explicit SettingsBatch(const QString& appName);
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

private:
    QString path_;
};

// Where the INI files are kept; empty restores the default ($XDG_CONFIG_HOME/zeltan).
void SetSettingsFolder(const QString& folder);
QString SettingsFolder();

}  // namespace platform
