// Where the case dialogs start when no case was opened yet: the data folder, made when missing,
// a folder at a time, so that another user's link on its path makes nothing in the user's
// private folder.
#include "OtherUser.h"
#include "casemodel/CaseFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zeltan;

TEST(CaseFolders, TheDataFolderIsMadePastNoOtherUsersLink)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    QByteArray made = "/tmp/zeltan-casefolders-XXXXXX";
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const QString dir = QFile::decodeName(made);
    const QString privateDir = dir + "/private", group = dir + "/group";
    ASSERT_TRUE(QDir().mkpath(privateDir));
    ASSERT_TRUE(QDir().mkpath(group));
    ASSERT_EQ(::chmod(QFile::encodeName(privateDir).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(group).constData(), 0, testfiles::kOtherGid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(group).constData(), 02775), 0);
    ASSERT_TRUE(QFile::link(privateDir, group + "/shared"));
    ASSERT_EQ(::lchown(QFile::encodeName(group + "/shared").constData(), testfiles::kOtherUid, testfiles::kOtherGid), 0);

    const QByteArray before = qgetenv("ZELTAN_DATA");
    qputenv("ZELTAN_DATA", QFile::encodeName(group + "/shared/zeltan"));
    CaseOpenFolder(AppState{});
    qputenv("ZELTAN_DATA", before);
    EXPECT_EQ(QDir(privateDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());

    // The same data folder in a folder of the user's own is made.
    qputenv("ZELTAN_DATA", QFile::encodeName(dir + "/own/zeltan"));
    CaseOpenFolder(AppState{});
    qputenv("ZELTAN_DATA", before);
    EXPECT_TRUE(QFileInfo(dir + "/own/zeltan").isDir());
    std::error_code ignored;
    std::filesystem::remove_all(made.constData(), ignored);
}
