#include "platform/runtime/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

QString g_folder;

QString FileOf(const QString& appName)
{
    return SettingsFolder() + QLatin1Char('/') + appName + QStringLiteral(".ini");
}

// The stored spelling of name among names, matched without regard to case; name itself when absent.
QString StoredName(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return name;
}

// QSettings keys of a section: the stored spellings of section and key.
QString Path(QSettings& s, const QString& section, const QString& key)
{
    const QString sec = StoredName(s.childGroups(), section);
    s.beginGroup(sec);
    const QString k = StoredName(s.childKeys(), key);
    s.endGroup();
    return sec + QLatin1Char('/') + k;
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
    QSettings s(FileOf(appName), QSettings::IniFormat);
    const QVariant v = s.value(Path(s, section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QDir().mkpath(SettingsFolder());
    QSettings s(FileOf(appName), QSettings::IniFormat);
    s.setValue(Path(s, section, key), value);
    s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings s(FileOf(appName), QSettings::IniFormat);
    if (section.isEmpty())
        s.clear();
    else if (key.isEmpty())
        s.remove(StoredName(s.childGroups(), section));
    else
        s.remove(Path(s, section, key));
    s.sync();
}

}  // namespace platform
