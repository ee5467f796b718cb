#pragma once
// The folders the case manager has scanned, kept in the settings store of application
// "ZeltanManager": section "RecentScanned" with "TotalItems" (the count) and the entries "1",
// "2", ... (entry 1 the newest), and the option "HideSelPath" of section "Options". The layout of
// the entries is the one the manager has always written: while fewer than 76 folders are stored
// "TotalItems" is the number of folders plus one and its last entry repeats the newest folder;
// from 76 folders on it stays 76.

#include <QList>
#include <QString>

namespace zeltan {

inline constexpr const char* kManagerApp = "ZeltanManager";
// The last item of the folder list, which clears the stored folders.
inline constexpr const char* kClearRecentItem = "<< Clear ReceNT_ZM Directories List >>";
// The text of an entry that the count names but the store does not hold.
inline constexpr const char* kRegistryReadError = "REGISTRY READ ERROR";
// At most this many items (folders and the clear item) in the list before the count stops growing.
inline constexpr int kRecentLimit = 76;

struct RecentFolder {
    QString key;   // the folder path
    QString text;  // the path, or with "HideSelPath" on the part after its last "\"
};

// The stored folders in list order, each path once at its newest place (the clear item is not
// part of it). A "TotalItems" that is not a whole number from 0 to 32767 counts as 0; a
// "HideSelPath" is on when it reads "True" (any letter case) or a number other than 0.
QList<RecentFolder> RecentFolderItems();

// Stores folder as the newest folder unless an entry holds it already (exact match). The list's
// item count (folders shown plus the clear item) decides whether the count grows.
void SaveRecent(const QString& folder);
// The shifting step of SaveRecent: entry i + 1 = entry i for i = "TotalItems" down to 1 except
// i = p.
void ShiftRecentFolders(int p);
// "TotalItems" = 0; the entries themselves stay.
void ClearRecentFolders();

}  // namespace zeltan
