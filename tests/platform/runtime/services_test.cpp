// Paths of this machine for system paths, and the file services.
#include "support/TestEnv.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace platform;

namespace {

// Sets (or, with nullopt, removes) an environment variable for one scope.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::optional<QString>& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(HostPath, MapsSystemPathsIntoTheDataFolder)
{
    const QString data = testenv::DataDir();
    const struct {
        const char* system;
        QString host;
    } cases[] = {
        {"C:\\Zeltan\\input\\", data + "/input/"},
        {"C:\\ZELTAN.txt", data + "/ZELTAN.txt"},
        {"c:\\zeltan\\Model.log", data + "/Model.log"},
        {"C:\\Zeltan", data},
        {"C:\\Zeltan\\", data + "/"},
        {"C:/ZELTAN/input/Tech.inc", data + "/input/Tech.inc"},
        {"C:\\", data + "/"},
        {"C:\\Other\\a.txt", data + "/Other/a.txt"},
        {"C:\\ZeltanCases\\a.txt", data + "/ZeltanCases/a.txt"},
        {"/home/user/case.zeltan", "/home/user/case.zeltan"},
        {"/home/user/new\\sub\\x.txt", "/home/user/new/sub/x.txt"},
        {"input\\a.txt", "input/a.txt"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostPath(QString::fromUtf8(c.system)), c.host) << c.system;
}

TEST(HostPath, ExistingPathWithBackslashInItsNameStaysAsItIs)
{
    const QString dir = testenv::FreshDir("backslash");
    const QString odd = dir + "/a\\b.txt";
    Write(odd, "x");
    EXPECT_EQ(HostPath(odd), odd);
    EXPECT_EQ(HostPath(dir + "\\c.txt"), dir + "/c.txt");
}

TEST(HostPath, ProgramNames)
{
    const QString dir = testenv::FreshDir("gams");
    const QString exe = QCoreApplication::applicationFilePath();
    EXPECT_EQ(HostPath(dir + "\\gams.exe"), dir + "/gams");
    EXPECT_EQ(HostPath(dir + "\\GAMS.EXE"), dir + "/GAMS");
    EXPECT_EQ(HostPath("\\gams.exe"), "/gams");  // no folder configured
    Write(dir + "/gams.exe", "");
    EXPECT_EQ(HostPath(dir + "\\gams.exe"), dir + "/gams.exe");

    EXPECT_EQ(HostPath("c:/zeltan/zeltan.exe"), exe);
    EXPECT_EQ(HostPath(ProgramFolder() + "\\ZELTAN.EXE"), exe);
}

TEST(HostPath, FoldersFromTheEnvironment)
{
    {
        EnvGuard program("ZELTAN_PROGRAM_DIR", QString("/opt/zeltan/"));
        EXPECT_EQ(ProgramFolder(), "/opt/zeltan");
    }
    {
        EnvGuard program("ZELTAN_PROGRAM_DIR", std::nullopt);
        EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    }
    EnvGuard data("ZELTAN_DATA", std::nullopt);
    {
        EnvGuard xdg("XDG_DATA_HOME", QString("/xdg/share"));
        EXPECT_EQ(DataFolder(), "/xdg/share/zeltan");
        EXPECT_EQ(HostPath("C:\\Zeltan\\input\\"), "/xdg/share/zeltan/input/");
    }
    EnvGuard xdg("XDG_DATA_HOME", std::nullopt);
    EnvGuard home("HOME", QString("/home/someone"));
    EXPECT_EQ(DataFolder(), "/home/someone/.local/share/zeltan");
}

TEST(Files, FileExistsOrdinary)
{
    const QString dir = testenv::FreshDir("exists");
    Write(dir + "/plain.txt", "x");
    Write(dir + "/.hidden", "x");
    Write(dir + "/readonly.txt", "x");
    QFile::setPermissions(dir + "/readonly.txt", QFile::ReadOwner);
    QDir(dir).mkdir("folder");
    Write(dir + "/abc.txt", "x");

    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"plain.txt", true}, {"readonly.txt", true}, {".hidden", false},   {"folder", false},
        {"missing.txt", false}, {"a*.txt", false}, {"ab?.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileExistsOrdinary(dir + "/" + c.name), c.exists) << c.name;
    EXPECT_FALSE(FileExistsOrdinary(""));

    // "*" is an ordinary character of a file name.
    Write(dir + "/a*.txt", "x");
    EXPECT_TRUE(FileExistsOrdinary(dir + "/a*.txt"));
}

TEST(Files, CopyReplacesTheTarget)
{
    const QString dir = testenv::FreshDir("copy");
    Write(dir + "/src", "new");
    Write(dir + "/dst", "old content");
    EXPECT_TRUE(CopyFile(dir + "/src", dir + "/dst"));
    EXPECT_EQ(Read(dir + "/dst"), "new");
    EXPECT_EQ(Read(dir + "/src"), "new");
    EXPECT_TRUE(CopyFile(dir + "/src", dir + "/fresh"));
    EXPECT_EQ(Read(dir + "/fresh"), "new");

    // A missing source leaves the target alone and no temporary file behind.
    EXPECT_FALSE(CopyFile(dir + "/missing", dir + "/dst"));
    EXPECT_EQ(Read(dir + "/dst"), "new");
    EXPECT_EQ(Entries(dir), (QStringList{"dst", "fresh", "src"}));
}

TEST(Files, MoveNeverReplaces)
{
    const QString dir = testenv::FreshDir("move");
    Write(dir + "/a", "A");
    Write(dir + "/b", "B");
    EXPECT_FALSE(MoveFile(dir + "/a", dir + "/b"));
    EXPECT_EQ(Read(dir + "/a"), "A");
    EXPECT_EQ(Read(dir + "/b"), "B");

    EXPECT_TRUE(MoveFile(dir + "/a", dir + "/c"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/a"));
    EXPECT_EQ(Read(dir + "/c"), "A");
    EXPECT_FALSE(MoveFile(dir + "/a", dir + "/d"));
}

TEST(Files, DeleteRemovesReadOnlyFilesButNotFolders)
{
    const QString dir = testenv::FreshDir("delete");
    Write(dir + "/ro.txt", "x");
    QFile::setPermissions(dir + "/ro.txt", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_TRUE(DeleteFile(dir + "/ro.txt"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/ro.txt"));
    EXPECT_FALSE(DeleteFile(dir + "/ro.txt"));

    QDir(dir).mkdir("empty");
    EXPECT_FALSE(DeleteFile(dir + "/empty"));
    EXPECT_TRUE(DirectoryExists(dir + "/empty"));
}

TEST(Files, MakeDirectory)
{
    const QString dir = testenv::FreshDir("mkdir");
    EXPECT_FALSE(DirectoryExists(dir + "/a"));
    EXPECT_TRUE(MakeDirectory(dir + "/a/b"));
    EXPECT_TRUE(DirectoryExists(dir + "/a/b"));
    EXPECT_TRUE(MakeDirectory(dir + "/a/b"));
    Write(dir + "/file", "x");
    EXPECT_FALSE(MakeDirectory(dir + "/file"));
    EXPECT_FALSE(DirectoryExists(dir + "/file"));
}

TEST(Files, SaveAndReadWholeFiles)
{
    const QString dir = testenv::FreshDir("save");
    const QString path = dir + "/case.txt";
    QString error;
    EXPECT_TRUE(SaveFileAtomic(path, "first", &error)) << error.toStdString();
    EXPECT_TRUE(SaveFileAtomic(path, QByteArray("second\r\n\0x", 10), &error)) << error.toStdString();
    EXPECT_EQ(ReadFileBytes(path), QByteArray("second\r\n\0x", 10));
    EXPECT_EQ(Entries(dir), QStringList{"case.txt"});

    EXPECT_FALSE(ReadFileBytes(dir + "/missing", &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ReadFileBytes(dir).has_value());
    EXPECT_FALSE(SaveFileAtomic(dir + "/no/such/folder.txt", "x"));
}

TEST(Files, FailedSaveKeepsTheOldFile)
{
    const QString dir = testenv::FreshDir("savefail");
    const QString path = dir + "/case.txt";
    ASSERT_TRUE(SaveFileAtomic(path, "good"));

    // Target is a folder.
    QDir(dir).mkdir("sub");
    QString error;
    EXPECT_FALSE(SaveFileAtomic(dir + "/sub", "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(DirectoryExists(dir + "/sub"));

    // The write itself fails half-way: a file-size limit (which binds root too) stops it.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = SaveFileAtomic(path, QByteArray(64 * 1024, 'z'), &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(Read(path), "good");
    EXPECT_EQ(Entries(dir), (QStringList{"case.txt", "sub"}));
}
