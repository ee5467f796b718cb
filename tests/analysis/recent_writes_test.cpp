// The recent folders of the case manager cost one write of the settings file for a new folder,
// and no read of it while it is unchanged.
#include "analysis/RecentFolders.h"
#include "platform/runtime/Settings.h"
#include "support/FolderWatch.h"

#include <gtest/gtest.h>

using namespace zeltan;

TEST(RecentFolderWrites, NewFolderIntoAFullListIsOneWriteAndListingReadsNothing)
{
    const QString app = "ZeltanManager";
    platform::DeleteSetting(app);
    // A full list as the manager leaves it: 76 folders, the count at 76.
    QStringList newestFirst;
    {
        const platform::SettingsBatch batch(app);
        platform::SaveSetting(app, "RecentScanned", "TotalItems", "76");
        for (int i = 1; i <= 76; ++i) {
            newestFirst << QString("C:\\Cases\\F%1").arg(77 - i);
            platform::SaveSetting(app, "RecentScanned", QString::number(i), newestFirst.last());
        }
    }
    testfiles::FolderWatch watch(platform::SettingsFolder());
    ASSERT_TRUE(watch.Watching());

    SaveRecent("C:\\Cases\\F77");
    const testfiles::FolderWatch::Counts saved = watch.Take("ZeltanManager.ini");
    EXPECT_EQ(saved.writes, 1);
    EXPECT_EQ(saved.opens, 0);

    newestFirst.prepend("C:\\Cases\\F77");
    newestFirst.removeLast();
    QStringList shown;
    for (const RecentFolder& f : RecentFolderItems())
        shown << f.key;
    EXPECT_EQ(shown, newestFirst);
    EXPECT_EQ(platform::GetSetting(app, "RecentScanned", "TotalItems"), "76");
    const testfiles::FolderWatch::Counts listed = watch.Take("ZeltanManager.ini");
    EXPECT_EQ(listed.writes, 0);
    EXPECT_EQ(listed.opens, 0);
}
