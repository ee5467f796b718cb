// The recent folders of the case manager in the settings store: the stored keys after shifts
// and clears, and the list the manager shows from them.
#include "analysis/RecentFolders.h"
#include "platform/runtime/Settings.h"

#include <gtest/gtest.h>

using namespace zeltan;

namespace {

QString Stored(const QString& key)
{
    return platform::GetSetting("ZeltanManager", "RecentScanned", key, "<absent>");
}

QStringList Entries(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << Stored(QString::number(i));
    return out;
}

QStringList Keys()
{
    QStringList out;
    for (const RecentFolder& f : RecentFolderItems())
        out << f.key;
    return out;
}

class RecentFolders : public ::testing::Test {
protected:
    void SetUp() override { platform::DeleteSetting("ZeltanManager"); }
};

}  // namespace

TEST_F(RecentFolders, EachNewFolderGoesFirstAndRepeatsAreStoredOnce)
{
    EXPECT_TRUE(RecentFolderItems().isEmpty());

    SaveRecent("C:\\F1");
    EXPECT_EQ(Stored("TotalItems"), "2");
    EXPECT_EQ(Entries(1, 3), QStringList({"C:\\F1", "C:\\F1", "C:\\F1"}));
    EXPECT_EQ(Keys(), QStringList({"C:\\F1"}));

    SaveRecent("C:\\F2");
    SaveRecent("C:\\F3");
    EXPECT_EQ(Stored("TotalItems"), "4");
    EXPECT_EQ(Entries(1, 5), QStringList({"C:\\F3", "C:\\F2", "C:\\F1", "C:\\F3", "C:\\F3"}));
    EXPECT_EQ(Keys(), QStringList({"C:\\F3", "C:\\F2", "C:\\F1"}));

    // A folder stored already changes nothing, not even its place; letter case counts.
    SaveRecent("C:\\F2");
    EXPECT_EQ(Entries(1, 5), QStringList({"C:\\F3", "C:\\F2", "C:\\F1", "C:\\F3", "C:\\F3"}));
    SaveRecent("C:\\f2");
    EXPECT_EQ(Keys(), QStringList({"C:\\f2", "C:\\F3", "C:\\F2", "C:\\F1"}));
}

TEST_F(RecentFolders, CountStopsAtSeventySixAndTheOldestFolderDrops)
{
    // 74 folders stored as the manager leaves them: the count one above, the newest repeated last.
    platform::SaveSetting("ZeltanManager", "RecentScanned", "TotalItems", "75");
    QStringList newestFirst;
    for (int k = 74; k >= 1; --k)
        newestFirst << QString("C:\\F%1").arg(k);
    for (int i = 1; i <= 74; ++i)
        platform::SaveSetting("ZeltanManager", "RecentScanned", QString::number(i), newestFirst[i - 1]);
    platform::SaveSetting("ZeltanManager", "RecentScanned", "75", "C:\\F74");
    ASSERT_EQ(Keys(), newestFirst);

    SaveRecent("C:\\F75");
    newestFirst.prepend("C:\\F75");
    EXPECT_EQ(Stored("TotalItems"), "76");
    EXPECT_EQ(Keys(), newestFirst);
    EXPECT_EQ(Stored("76"), "C:\\F75");

    SaveRecent("C:\\F76");
    newestFirst.prepend("C:\\F76");
    EXPECT_EQ(Stored("TotalItems"), "76");
    EXPECT_EQ(Keys(), newestFirst);
    EXPECT_EQ(Entries(1, 76), newestFirst);

    SaveRecent("C:\\F77");
    EXPECT_EQ(Stored("TotalItems"), "76");
    newestFirst.prepend("C:\\F77");
    newestFirst.removeLast();
    EXPECT_EQ(Keys(), newestFirst);
    EXPECT_EQ(Entries(1, 76), newestFirst);
}

TEST_F(RecentFolders, ClearKeepsTheEntriesButShowsNone)
{
    SaveRecent("C:\\F1");
    SaveRecent("C:\\F2");
    ClearRecentFolders();
    EXPECT_EQ(Stored("TotalItems"), "0");
    EXPECT_EQ(Stored("1"), "C:\\F2");
    EXPECT_TRUE(RecentFolderItems().isEmpty());

    // After a clear the next folder starts the layout again.
    SaveRecent("C:\\F3");
    EXPECT_EQ(Stored("TotalItems"), "2");
    EXPECT_EQ(Keys(), QStringList({"C:\\F3"}));
}

TEST_F(RecentFolders, StoredValuesAsTheManagerReadsThem)
{
    // A count beyond the entries shows one read-error item; a hidden path shows its last part.
    platform::SaveSetting("ZeltanManager", "RecentScanned", "TotalItems", "4");
    platform::SaveSetting("ZeltanManager", "RecentScanned", "1", "C:\\Cases\\North");
    platform::SaveSetting("ZeltanManager", "RecentScanned", "2", "South");
    platform::SaveSetting("ZeltanManager", "Options", "HideSelPath", "True");
    const QList<RecentFolder> items = RecentFolderItems();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].key, "C:\\Cases\\North");
    EXPECT_EQ(items[0].text, "North");
    EXPECT_EQ(items[1].text, "South");
    EXPECT_EQ(items[2].key, "REGISTRY READ ERROR");

    for (const char* total : {"x", "-3", "99999"}) {
        platform::SaveSetting("ZeltanManager", "RecentScanned", "TotalItems", total);
        EXPECT_TRUE(RecentFolderItems().isEmpty()) << total;
    }
    platform::SaveSetting("ZeltanManager", "RecentScanned", "TotalItems", "1");
    platform::SaveSetting("ZeltanManager", "Options", "HideSelPath", "maybe");
    EXPECT_EQ(RecentFolderItems().at(0).text, "C:\\Cases\\North");
}
