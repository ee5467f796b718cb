// Where the case dialogs start when no case was opened yet: the data folder, made when missing,
// a folder at a time, so that another user's link on its path makes nothing in the user's
// private folder.
#include "OtherUser.h"
#include "casemodel/CaseFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zeltan;

TEST(CaseFolders, TheDataFolderIsMadePastNoOtherUsersLink)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    QTemporaryDir made(QDir::tempPath() + QStringLiteral("/zeltan-casefolders-XXXXXX"));
    const QString dir = made.path(), privateDir = dir + "/private";
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(privateDir));
    ASSERT_EQ(::chmod(QFile::encodeName(privateDir).constData(), 0700), 0);
    const QString link = testfiles::OtherUsersLinkInAGroupsFolder(dir, "shared", privateDir);
    ASSERT_FALSE(link.isEmpty());

    const QByteArray before = qgetenv("ZELTAN_DATA");
    qputenv("ZELTAN_DATA", QFile::encodeName(link + "/zeltan"));
    CaseOpenFolder(AppState{});
    qputenv("ZELTAN_DATA", before);
    EXPECT_EQ(QDir(privateDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());

    // The same data folder in a folder of the user's own is made.
    qputenv("ZELTAN_DATA", QFile::encodeName(dir + "/own/zeltan"));
    CaseOpenFolder(AppState{});
    qputenv("ZELTAN_DATA", before);
    EXPECT_TRUE(QFileInfo(dir + "/own/zeltan").isDir());
}
