// The shared helper procedures that need no window.
#include "LinkedSaves.h"
#include "OtherUser.h"
#include "RecordingShell.h"
#include "TestFiles.h"
#include "TestEnv.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Shell.h"
#include "utils/modUtils.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zeltan;
using testfiles::WriteFile;
using testfiles::ReadFile;

TEST(ExcelColumnName, BijectiveBase26)
{
    const struct {
        int n;
        const char* name;
    } cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},  {28, "AB"},   {52, "AZ"}, {53, "BA"},
                 {79, "CA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""},  {-5, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ExcelColumnName(c.n), QString::fromLatin1(c.name)) << c.n;
}

TEST(RoundToAndOperatorText, Values)
{
    EXPECT_EQ(RoundTo(2.5, 0), 2);
    EXPECT_EQ(RoundTo(3.5, 0), 4);
    EXPECT_DOUBLE_EQ(RoundTo(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(RoundTo(-1.2345, 3), -1.234);
    EXPECT_EQ(OperatorText(1), "<=");
    EXPECT_EQ(OperatorText(2), "=");
    EXPECT_EQ(OperatorText(3), ">=");
    EXPECT_EQ(OperatorText(0), "");
    EXPECT_EQ(OperatorText(4), "");
}

TEST(MultiSelectFileList, CountAndSplit)
{
    const QChar nul(u'\0');
    const QString one = "C:\\Data\\a.zeltan";
    const QString two = QString("C:\\Data") + nul + "a.zeltan" + nul + "b.zeltan";
    const QString root = QString("C:\\") + nul + "a.zeltan" + nul + "b.zeltan";
    const QString host = QString("/home/u/cases") + nul + "x.zeltan" + nul + "y y.zeltan";
    EXPECT_EQ(CountFiles(one), 1);
    EXPECT_EQ(CountFiles(""), 1);
    EXPECT_EQ(CountFiles(two), 2);
    EXPECT_EQ(GetFileFromList(one, 1), one);
    EXPECT_EQ(GetFileFromList(two, 1), "C:\\Data\\a.zeltan");
    EXPECT_EQ(GetFileFromList(two, 2), "C:\\Data\\b.zeltan");
    EXPECT_EQ(GetFileFromList(root, 1), "C:\\a.zeltan");
    EXPECT_EQ(GetFileFromList(host, 2), "/home/u/cases/y y.zeltan");
    EXPECT_EQ(GetFileFromList(two, 3), "");
    EXPECT_EQ(GetFileFromList(two, 0), "");
}

TEST(FileExists, ExactPathOnly)
{
    const QString dir = testenv::FreshDir("exists");
    WriteFile(dir + "/case.zeltan", "x");
    WriteFile(dir + "/.hidden", "x");
    WriteFile(dir + "/ro.txt", "x");
    QFile::setPermissions(dir + "/ro.txt", QFile::ReadOwner);
    QDir().mkpath(dir + "/folder");
    EXPECT_TRUE(FileExists(dir + "/case.zeltan"));
    EXPECT_TRUE(FileExists(dir + "/ro.txt"));
    EXPECT_FALSE(FileExists(dir + "/.hidden"));
    EXPECT_FALSE(FileExists(dir + "/folder"));
    EXPECT_FALSE(FileExists(""));
    // Wildcards are ordinary characters: no pattern search.
    EXPECT_FALSE(FileExists(dir + "/*.zeltan"));
    EXPECT_FALSE(FileExists(dir + "/case.zelta?"));
    WriteFile(dir + "/*.zeltan", "x");
    EXPECT_TRUE(FileExists(dir + "/*.zeltan"));
    // System paths go through the data folder.
    WriteFile(platform::DataFolder() + "/ZELTAN.txt", "r");
    EXPECT_TRUE(FileExists("C:\\ZELTAN.txt"));
}

TEST(FileAtPathAndAnythingAtPath, ExactPathWhateverTheName)
{
    // Unlike FileExists, a "." name counts; a folder or a dangling link clears no way.
    const QString dir = testenv::FreshDir("atpath");
    WriteFile(dir + "/.x.txt", "x");
    WriteFile(dir + "/case.txt", "x");
    QDir().mkpath(dir + "/folder/inner");
    QFile::link(dir + "/gone", dir + "/dangling");
    const struct {
        const char* name;
        bool file;
        bool anything;
    } cases[] = {
        {"/.x.txt", true, true},          {"/case.txt", true, true}, {"/folder", false, true},
        {"/dangling", false, true},       {"/missing", false, false}, {"/*.txt", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileAtPath(dir + c.name), c.file) << c.name;
        EXPECT_EQ(AnythingAtPath(dir + c.name), c.anything) << c.name;
    }
    EXPECT_FALSE(FileAtPath(""));
    EXPECT_FALSE(AnythingAtPath(""));
    WriteFile(platform::DataFolder() + "/.ZELTAN.txt", "r");
    EXPECT_TRUE(FileAtPath("C:\\.ZELTAN.txt"));
}

TEST(FileOperation, CopyMoveDeleteIgnoreFailures)
{
    const QString dir = testenv::FreshDir("fileop");
    WriteFile(dir + "/a", "A");
    WriteFile(dir + "/b", "B");
    FileOperation(foCopy, dir + "/a", dir + "/b");  // replaces
    EXPECT_EQ(ReadFile(dir + "/b"), "A");
    WriteFile(dir + "/c", "C");
    FileOperation(foMove, dir + "/c", dir + "/b");  // onto an existing target: both stay
    EXPECT_EQ(ReadFile(dir + "/c"), "C");
    EXPECT_EQ(ReadFile(dir + "/b"), "A");
    FileOperation(foMove, dir + "/c", dir + "/d");
    EXPECT_FALSE(QFile::exists(dir + "/c"));
    EXPECT_EQ(ReadFile(dir + "/d"), "C");
    QFile::setPermissions(dir + "/d", QFile::ReadOwner);
    FileOperation(foDelete, dir + "/d", "unused");
    EXPECT_FALSE(QFile::exists(dir + "/d"));
    // Failures are silent: a missing source, a literal pattern, an unknown code.
    FileOperation(foDelete, dir + "/*", "");
    EXPECT_TRUE(QFile::exists(dir + "/a"));
    FileOperation(foCopy, dir + "/missing", dir + "/e");
    EXPECT_FALSE(QFile::exists(dir + "/e"));
    FileOperation(7, dir + "/a", dir + "/f");
    EXPECT_FALSE(QFile::exists(dir + "/f"));
}

// A copy is written as every file the user names is: a link at the target's name or at a folder
// of its path is followed only where it is the user's own in his own folder; where another user's
// may not be replaced, nothing is copied.
TEST(FileOperation, ACopyWritesThroughNoOtherUsersLink)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    // The source lies where testfiles' user may read it.
    const testfiles::SharedFolder shared;
    const QString source = shared.path() + "/source.txt";
    WriteFile(source, "copied\n");
    ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::Permissions(0x4444)));
    testfiles::ExpectLinksAtAUserNamedSaveJudged("copy", "copy.txt", [&](const QString& path, const QString&) {
        FileOperation(foCopy, source, path);
        QFile copy(path);
        return copy.open(QIODevice::ReadOnly) && copy.readAll() == "copied\n";
    });
}

TEST(ShellLinks, MailAndUrlGoThroughTheShell)
{
    RecordingShell shell;
    SendMail("support@example.org", "ZELTAN");
    SendMail("a b@example.org", "Case & results? 100%");
    OpenURL("https://example.org/zeltan");
    ASSERT_EQ(shell.opened.size(), 3);
    EXPECT_EQ(shell.opened[0], "mailto:support@example.org?Subject=ZELTAN");
    EXPECT_EQ(shell.opened[1], "mailto:a%20b@example.org?Subject=Case%20%26%20results%3F%20100%25");
    EXPECT_EQ(shell.opened[2], "https://example.org/zeltan");
    // The encoded link is a valid URL whose parts decode back.
    const QUrl url(shell.opened[1], QUrl::StrictMode);
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "a b@example.org");
}
