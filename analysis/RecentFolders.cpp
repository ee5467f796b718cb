/*
 * Keeps folder paths as numbered settings entries, newest first. SaveRecent rejects a folder
 * already stored, sets the count, has ShiftRecentFolders move the entries up, and writes entry 1
 * last, because the shift still needs its old value. The loops over entries are bounded by
 * TotalItems.
 */
#include "analysis/RecentFolders.h"

#include "platform/runtime/Settings.h"

#include <QSet>

namespace zeltan {

namespace {

const QString kApp = QString::fromLatin1(kManagerApp);
const QString kSection = QStringLiteral("RecentScanned");

QString Entry(int i)
{
    return platform::GetSetting(kApp, kSection, QString::number(i), QString::fromLatin1(kRegistryReadError));
}

void SetEntry(int i, const QString& value)
{
    platform::SaveSetting(kApp, kSection, QString::number(i), value);
}

int TotalItems()
{
    bool ok = false;
    const int total = platform::GetSetting(kApp, kSection, QStringLiteral("TotalItems"), QStringLiteral("0")).trimmed().toInt(&ok);
    return ok && total >= 0 && total <= 32767 ? total : 0;
}

bool HideSelPath()
{
    const QString text = platform::GetSetting(kApp, QStringLiteral("Options"), QStringLiteral("HideSelPath"), QStringLiteral("False")).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && v != 0;
}

}  // namespace

QList<RecentFolder> RecentFolderItems()
{
    const platform::SettingsBatch batch(kApp);
    const bool hide = HideSelPath();
    const int total = TotalItems();
    QList<RecentFolder> items;
    QSet<QString> keys;
    for (int i = 1; i <= total; ++i) {
        const QString s = Entry(i);
        // The layout can repeat the newest folder in its last entry; the repeat is dropped here,
        // so the first place wins.
        if (keys.contains(s))
            continue;
        keys.insert(s);
        const qsizetype slash = s.lastIndexOf(QLatin1Char('\\'));
        items.append({s, hide && slash >= 0 ? s.mid(slash + 1) : s});
    }
    return items;
}

void ShiftRecentFolders(int p)
{
    const platform::SettingsBatch batch(kApp);
    const int t = TotalItems();
    // Runs downward so that each entry is copied before it is overwritten; upward, entry 1 would
    // spread through the list.
    for (int i = t; i >= 1; --i)
        if (i != p)
            SetEntry(i + 1, Entry(i));
}

void SaveRecent(const QString& folder)
{
    // The count, the shifted entries and the new first entry go into the file in one write.
    const platform::SettingsBatch batch(kApp);
    const int total = TotalItems();
    for (int i = 1; i <= total; ++i)
        if (Entry(i) == folder)
            return;
    // c is the folder count plus one. With only A stored, c is 2: the count becomes 3, entry 3
    // takes B, the shift skips entry 2 and copies A from 1 to 2, and the entries end as B, A, B.
    const int c = static_cast<int>(RecentFolderItems().size()) + 1;
    if (c < kRecentLimit) {
        platform::SaveSetting(kApp, kSection, QStringLiteral("TotalItems"), QString::number(c + 1));
        SetEntry(c + 1, folder);
    }
    ShiftRecentFolders(c);
    SetEntry(1, folder);
}

void ClearRecentFolders()
{
    // The old entries are then out of reach of the loops, and the next SaveRecent starts again
    // with a count of 2.
    platform::SaveSetting(kApp, kSection, QStringLiteral("TotalItems"), QStringLiteral("0"));
}

}  // namespace zeltan
