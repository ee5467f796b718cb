// The recent folders of the case manager cost one write of the settings file for a new folder,
// and no read of it while it is unchanged.
#include "analysis/RecentFolders.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Settings.h"
#include "support/FolderWatch.h"
#include "support/LockHolder.h"

#include <functional>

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

// A folder stored, or the list cleared, while another copy of the program holds the settings
// file's lock (inside its own save, which ends by writing its version of the file): the call
// returns at once (the case manager's window does not wait), the list reads the change, and the
// change is written once that copy lets go, on the file it left, keeping that copy's option.
TEST(RecentFolderWrites, WhileAnotherCopyHoldsTheFileTheChangeWaitsWithoutWaitingTheWindow)
{
    const QString app = "ZeltanManager";
    const QString ini = platform::SettingsFolder() + "/ZeltanManager.ini";
    const struct {
        const char* what;
        std::function<void()> act;
        QStringList listed;
    } cases[] = {
        {"a folder stored", [] { SaveRecent("C:\\Cases\\New"); }, {"C:\\Cases\\New", "C:\\Cases\\Old"}},
        {"the list cleared", [] { ClearRecentFolders(); }, {}},
    };
    for (const auto& c : cases) {
        platform::DeleteSetting(app);
        SaveRecent("C:\\Cases\\Old");
        const QByteArray before = *platform::ReadFileBytes(ini);
        testfiles::LockHolder other(ini + ".lock", [&] {
            platform::SaveFileAtomic(ini, before + "\n[Options]\nHideSelPath=\"False\"\n");
        });
        ASSERT_TRUE(other.Holding()) << c.what;
        c.act();
        EXPECT_TRUE(other.Holding()) << c.what << ": the window waited for the other copy";
        EXPECT_EQ(*platform::ReadFileBytes(ini), before) << c.what << ": written without the lock";
        QStringList listed;
        for (const RecentFolder& f : RecentFolderItems())
            listed << f.key;
        EXPECT_EQ(listed, c.listed) << c.what;
        other.LetGo();
        EXPECT_TRUE(testfiles::EventLoopUntil([&] { return *platform::ReadFileBytes(ini) != before; })) << c.what;
        EXPECT_TRUE(platform::ReadFileBytes(ini)->contains("HideSelPath")) << c.what;
        listed.clear();
        for (const RecentFolder& f : RecentFolderItems())
            listed << f.key;
        EXPECT_EQ(listed, c.listed) << c.what;
    }
}
