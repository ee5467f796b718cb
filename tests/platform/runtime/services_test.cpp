// Paths of this machine for system paths, and the file services.
#include "support/FileSizeLimit.h"
#include "support/FolderWatch.h"
#include "support/LinkedSaves.h"
#include "support/LockHolder.h"
#include "support/OtherUser.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Spreadsheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Moves the files of the test the way MoveFile moves them to another file system, for one scope.
class MovesByCopy {
public:
    MovesByCopy() { SetMoveAlwaysCopies(true); }
    ~MovesByCopy() { SetMoveAlwaysCopies(false); }
};

TEST(Files, MoveNeverReplaces)
{
    for (const bool copies : {false, true}) {
        std::optional<MovesByCopy> across;
        if (copies)
            across.emplace();
        const QString dir = testenv::FreshDir(copies ? "movecopy" : "move");
        Write(dir + "/a", "A");
        Write(dir + "/b", "B");
        EXPECT_FALSE(MoveFile(dir + "/a", dir + "/b")) << copies;
        EXPECT_EQ(Read(dir + "/a"), "A");
        EXPECT_EQ(Read(dir + "/b"), "B");

        ASSERT_TRUE(QFile::setPermissions(dir + "/a", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        EXPECT_TRUE(MoveFile(dir + "/a", dir + "/c")) << copies;
        EXPECT_FALSE(QFileInfo::exists(dir + "/a"));
        EXPECT_EQ(Read(dir + "/c"), "A");
        EXPECT_EQ(QFileInfo(dir + "/c").permissions() & QFileDevice::Permissions(0x7077), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QString error;
        EXPECT_FALSE(MoveFile(dir + "/a", dir + "/d", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Entries(dir), (QStringList{"b", "c"})) << copies;
    }
}

// A move to another file system that runs out of room there (a full USB stick) is a failure
// with its reason: the source stays whole and nothing is left at the target, neither a short
// file nor the copy's temporary file. Small files sit in the write buffer until the end, where a
// failed write used to go unnoticed and the source was deleted.
TEST(Files, MoveToAFullFileSystemKeepsTheSource)
{
    const QString dir = testenv::FreshDir("movefull");
    ASSERT_TRUE(QDir().mkpath(dir + "/from"));
    ASSERT_TRUE(QDir().mkpath(dir + "/to"));
    const MovesByCopy across;
    const struct {
        int size;
        rlim_t room;
    } cases[] = {{3000, 0}, {3000, 1000}, {300000, 100000}};
    for (const auto& c : cases) {
        const QByteArray bytes(c.size, 'r');
        Write(dir + "/from/results.txt", bytes);
        const int outcome = testfiles::RunWithFileSizeLimit(c.room, [&] {
            QString error;
            if (MoveFile(dir + "/from/results.txt", dir + "/to/case.txt", &error))
                return 1;
            return error.isEmpty() ? 2 : 0;
        });
        EXPECT_EQ(outcome, 0) << c.size << " (1: reported as moved, 2: no reason given)";
        EXPECT_EQ(Read(dir + "/from/results.txt"), bytes) << c.size;
        EXPECT_EQ(Entries(dir + "/to"), QStringList{}) << c.size;
    }
    // With room enough the same move goes through.
    EXPECT_EQ(testfiles::RunWithFileSizeLimit(300000, [&] {
                  return MoveFile(dir + "/from/results.txt", dir + "/to/case.txt") ? 0 : 1;
              }), 0);
    EXPECT_EQ(Read(dir + "/to/case.txt"), QByteArray(300000, 'r'));
    EXPECT_EQ(Entries(dir + "/from"), QStringList{});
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
    QString error;
    EXPECT_FALSE(MakeDirectory(dir + "/file/sub", &error));
    EXPECT_EQ(error, "Not a directory");
    EXPECT_FALSE(MakeDirectory(dir + "/file"));
    EXPECT_FALSE(DirectoryExists(dir + "/file"));

    // A name longer than any file system takes, last or on the way, refuses the path before any
    // of its missing folders is made.
    const QString tooLong(NAME_MAX + 1, u'n');
    for (const QString& path : {dir + "/new/deeper/" + tooLong, dir + "/new/" + tooLong + "/deeper"}) {
        EXPECT_FALSE(MakeDirectory(path, &error));
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
        EXPECT_FALSE(QFileInfo::exists(dir + "/new"));
    }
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

TEST(Files, SaveKeepsPermissionsAndFollowsLinks)
{
    const QString dir = testenv::FreshDir("saveperm");
    const QString path = dir + "/case.txt";
    Write(path, "old");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_TRUE(SaveFileAtomic(path, "new"));
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(QFile::permissions(path) & 0x7077, mode);  // owner, group and others

    // A new file gets the permissions any new file gets.
    Write(dir + "/plain.txt", "x");
    ASSERT_TRUE(SaveFileAtomic(dir + "/fresh.txt", "x"));
    EXPECT_EQ(QFile::permissions(dir + "/fresh.txt"), QFile::permissions(dir + "/plain.txt"));

    // Saving through a link replaces the file it names; the link stays.
    ASSERT_TRUE(QFile::link(path, dir + "/link.txt"));
    ASSERT_TRUE(SaveFileAtomic(dir + "/link.txt", "through the link"));
    EXPECT_TRUE(QFileInfo(dir + "/link.txt").isSymLink());
    EXPECT_EQ(Read(path), "through the link");
    EXPECT_EQ(Entries(dir), (QStringList{"case.txt", "fresh.txt", "link.txt", "plain.txt"}));
}

// Every name the file system takes (255 bytes) saves, however close to the limit; the
// hidden temporary name is cut to fit, never inside a character's bytes.
TEST(Files, EveryNameTheFileSystemTakesSaves)
{
    const QString dir = testenv::FreshDir("longnames");
    const QString alpha = QString::fromUtf8("\u03b1");  // two bytes in UTF-8
    const QString names[] = {
        alpha.repeated(127) + "x",       // 255 bytes; a cut 18 bytes short falls inside a letter
        "x" + alpha.repeated(127),       // 255 bytes; the same cut falls between letters
        alpha.repeated(125) + ".case",   // 255 bytes
        alpha.repeated(119),             // 238 bytes, the first length refused before
    };
    for (const QString& name : names) {
        const std::string shown = std::to_string(QFile::encodeName(name).size()) + " bytes";
        const QString path = dir + "/" + name;
        QString error;
        EXPECT_TRUE(SaveFileAtomic(path, "first", &error)) << shown << ": " << error.toStdString();
        EXPECT_TRUE(SaveFileAtomic(path, "second", &error)) << shown << ": " << error.toStdString();
        EXPECT_EQ(Read(path), "second") << shown;
        EXPECT_EQ(Entries(dir).size(), 1) << shown;  // no temporary file is left

        const QByteArray temp = QFile::encodeName(QFileInfo(SaveTemporaryPath(path)).fileName());
        EXPECT_LE(temp.size(), 255) << shown;
        EXPECT_EQ(QString::fromUtf8(temp).toUtf8(), temp) << shown << ": a character cut in two";
        EXPECT_FALSE(QString::fromUtf8(temp).contains(QChar(0xFFFD))) << shown;
        EXPECT_TRUE(temp.startsWith("." + QFile::encodeName(name).left(100))) << shown;
        EXPECT_TRUE(temp.endsWith(".tmp")) << shown;
        QFile::remove(path);
    }
    // A name the file system refuses is reported, and leaves nothing behind.
    QString error;
    EXPECT_FALSE(SaveFileAtomic(dir + "/" + alpha.repeated(128), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Entries(dir), QStringList{});
}

// A path of PATH_MAX bytes or more can be walked a folder at a time but never opened again by its
// path: every writer refuses it, saying so, before anything is made; one byte shorter saves and
// reads back.
TEST(Files, APathTooLongToOpenAgainIsRefusedBeforeAnythingIsWritten)
{
    // A folder whose path leaves room for names of 100 to 200 bytes below the limit.
    QString folder = testenv::FreshDir("longpath");
    while (QFile::encodeName(folder).size() < PATH_MAX - 202) {
        const qsizetype room = PATH_MAX - 102 - QFile::encodeName(folder).size() - 1;
        folder += "/" + QString(int(std::min<qsizetype>(room, 200)), u'd');
        ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    }
    const qsizetype room = PATH_MAX - 1 - QFile::encodeName(folder).size() - 1;  // bytes of a name that fits
    ASSERT_GE(room, 100);
    ASSERT_LE(room, 200);
    const struct {
        const char* what;
        std::function<QString(const QString& path)> write;  // what it was told; empty when written
    } writers[] = {
        {"SaveFileAtomic",
         [](const QString& path) {
             QString error;
             return SaveFileAtomic(path, "x", &error) ? QString() : error;
         }},
        {"SaveSharedFile",
         [](const QString& path) {
             QString error;
             return SaveSharedFile(path, "x", &error, 0, true) ? QString() : error;
         }},
        {"SharedFolder",
         [](const QString& path) {
             const platform::SharedFolder shared(QFileInfo(path).path());
             SharedFileWriter file(shared, QFileInfo(path).fileName());
             return file.Write("x") && file.Publish() ? QString() : file.Failure();
         }},
        {"MakeDirectory",
         [](const QString& path) {
             QString error;
             return MakeDirectory(path, &error) ? QString() : error;
         }},
        {"MakeSharedDirectory",
         [](const QString& path) {
             QString error;
             return MakeSharedDirectory(path, &error) ? QString() : error;
         }},
    };
    for (const auto& writer : writers) {
        for (const qsizetype length : {room, room + 1}) {
            SCOPED_TRACE(std::string(writer.what) + ", a name of " + std::to_string(length) + " bytes");
            const QString path = folder + "/" + QString(int(length), u'f');
            const QString told = writer.write(path);
            if (length == room) {
                EXPECT_TRUE(told.isEmpty()) << told.toStdString();
                const bool folderMade = QString(writer.what).startsWith("Make");
                EXPECT_TRUE(folderMade ? QFileInfo(path).isDir() : ReadFileBytes(path) == QByteArray("x"));
            } else {
                EXPECT_EQ(told, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
            }
            EXPECT_EQ(Entries(folder).size(), length == room ? 1 : 0) << Entries(folder).join(' ').toStdString();
            std::filesystem::remove_all(QFile::encodeName(folder + "/" + QString(int(room), u'f')).constData());
        }
    }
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

TEST(Files, SaveThatRunsOutOfRoomIsReportedAndChangesNothing)
{
    // Files short enough to sit in the write buffer until the end, where a failed write used to
    // go unnoticed: no room at all, room for half the file, and a new file with no room.
    const QString dir = testenv::FreshDir("fullsave");
    const QByteArray old(3000, 'o');
    const QByteArray next(5000, 'n');
    const struct {
        const char* name;
        bool existing;
        rlim_t room;
    } cases[] = {
        {"over.txt", true, 0},
        {"half.txt", true, 2500},
        {"new.txt", false, 0},
    };
    for (const auto& c : cases) {
        const QString path = dir + "/" + c.name;
        if (c.existing) {
            ASSERT_TRUE(SaveFileAtomic(path, old));
        }
        const int outcome = testfiles::RunWithFileSizeLimit(c.room, [&] {
            QString error;
            if (SaveFileAtomic(path, next, &error))
                return 1;
            return error.isEmpty() ? 2 : 0;
        });
        EXPECT_EQ(outcome, 0) << c.name << " (1: reported as saved, 2: no reason given)";
        if (c.existing)
            EXPECT_EQ(Read(path), old) << c.name;
        else
            EXPECT_FALSE(QFileInfo::exists(path)) << c.name;
        QFile::remove(path);
        EXPECT_EQ(Entries(dir), QStringList{}) << c.name;  // no temporary file is left behind
    }
    // With room enough the same save goes through.
    const QString path = dir + "/room.txt";
    EXPECT_EQ(testfiles::RunWithFileSizeLimit(next.size(), [&] { return SaveFileAtomic(path, next) ? 0 : 1; }), 0);
    EXPECT_EQ(Read(path), next);
}

namespace {

// The program's wait for a lock cut to 0.1 s while it lives, so that a test of what cannot be
// written waits little.
struct ShortLockWait {
    ShortLockWait() { SetFileLockWait(100); }
    ~ShortLockWait() { SetFileLockWait(kFileLockWaitMs); }
};

// The line of the list of exports that notes the file at path: its identity, size and time.
QByteArray ExportLine(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return "<missing>";
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino)) + ' ' +
           QByteArray::number(qint64(st.st_size)) + ' ' +
           QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) + ' ' +
           QFileInfo(path).fileName().toUtf8() + '\n';
}

}  // namespace

// Every writer of the settings files and of the list of exports, while another copy of the
// program holds the file's lock (stuck inside its own save, which ends by writing its version of
// the file): the call returns at once, nothing is written without the lock, what is read is the
// change, and once the other copy lets go the change is made, from the event loop, on the file
// that copy left, so that its change stays too.
TEST(Files, ChangesWhileAnotherCopyHoldsTheLockWaitForItAndKeepTheOtherCopysChange)
{
    const QString exports = SpreadsheetTempFolder();
    const QString settings = SettingsFolder();
    ASSERT_TRUE(QDir().mkpath(settings));
    const QString ini = settings + "/Held.ini";
    const QString list = ExportListPath();
    auto book = [&](const char* name) {
        const QString path = exports + "/" + name;
        EXPECT_TRUE(SaveFileAtomic(path, name));
        return path;
    };
    const struct {
        const char* what;
        QString lock;
        std::function<void()> before;  // the files as both copies find them
        std::function<void()> other;   // the other copy's save, still under the lock
        std::function<void()> act;
        std::function<bool()> kept;    // read while the change waits
        std::function<bool()> done;
    } cases[] = {
        {"a setting saved", ini + ".lock", [] { SaveSetting("Held", "Main", "Left", "1"); },
         [&] { SaveFileAtomic(ini, "[Main]\nLeft=\"1\"\nOther=\"x\"\n"); },
         [] { SaveSetting("Held", "Main", "Top", "7"); }, [] { return GetSetting("Held", "Main", "Top") == "7"; },
         [&] { return Read(ini) == "[Main]\nLeft=\"1\"\nOther=\"x\"\nTop=\"7\"\n"; }},
        {"a setting deleted", ini + ".lock", [] { SaveSetting("Held", "Main", "Top", "2"); },
         [&] { SaveFileAtomic(ini, "[Main]\nTop=\"2\"\nOther=\"x\"\n"); },
         [] { DeleteSetting("Held", "Main", "Top"); }, [] { return GetSetting("Held", "Main", "Top", "-") == "-"; },
         [&] { return Read(ini) == "[Main]\nOther=\"x\"\n"; }},
        {"a batch of settings", ini + ".lock", [] { SaveSetting("Held", "Main", "Left", "1"); },
         [&] { SaveFileAtomic(ini, "[Main]\nLeft=\"1\"\nOther=\"x\"\n"); },
         [] {
             const SettingsBatch batch("Held");
             SaveSetting("Held", "Main", "Top", "7");
             SaveSetting("Held", "Size", "Width", "8");
         },
         [] { return GetSetting("Held", "Size", "Width") == "8"; },
         [&] { return Read(ini) == "[Main]\nLeft=\"1\"\nOther=\"x\"\nTop=\"7\"\n\n[Size]\nWidth=\"8\"\n"; }},
        {"an export noted", ExportListPath() + ".lock", [&] { book("Book.xlsx"); },
         [&] { SaveFileAtomic(list, ExportLine(book("Other.xlsx"))); },
         [&] { RecordExport(exports + "/Book.xlsx"); }, [] { return true; },
         [&] {
             return Read(list) == ExportLine(exports + "/Other.xlsx") + ExportLine(exports + "/Book.xlsx");
         }},
        {"old exports removed", ExportListPath() + ".lock", [&] { RecordExport(book("Old.xlsx")); },
         [&] { SaveFileAtomic(list, Read(list) + ExportLine(book("Other.xlsx"))); },
         [] { RemoveOldExports(QDateTime::currentDateTime().addDays(2)); },
         [&] { return QFileInfo::exists(exports + "/Old.xlsx"); },
         [&] {
             return !QFileInfo::exists(exports + "/Old.xlsx") && !QFileInfo::exists(exports + "/Other.xlsx") &&
                    Read(list) == "";
         }},
    };
    for (const auto& c : cases) {
        DeleteSetting("Held");
        QFile::remove(ini);
        QDir(exports).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(exports));
        c.before();
        const QByteArray iniBefore = Read(ini), listBefore = Read(list);
        testfiles::LockHolder other(c.lock, c.other);
        ASSERT_TRUE(other.Holding()) << c.what;
        c.act();
        EXPECT_TRUE(other.Holding()) << c.what << ": returned only once the other copy let go";
        EXPECT_EQ(Read(ini), iniBefore) << c.what << ": written without the lock";
        EXPECT_EQ(Read(list), listBefore) << c.what << ": written without the lock";
        EXPECT_TRUE(c.kept()) << c.what;
        // The event loop does not write it while the lock is held.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
        EXPECT_EQ(Read(ini), iniBefore) << c.what;
        other.LetGo();
        EXPECT_TRUE(testfiles::EventLoopUntil(c.done)) << c.what << ":\n" << Read(ini).toStdString() << Read(list).toStdString();
    }
    QDir(exports).removeRecursively();
}

// At the program's end a change still waiting for the lock is written when the other copy lets go
// within the time a lock is waited for, and told to the user, naming the file, when it does not;
// the user may give it up.
TEST(Files, TheProgramsEndWritesWhatWaitsForALockOrTellsIt)
{
    const QString ini = SettingsFolder() + "/AtEnd.ini";
    const QString exports = SpreadsheetTempFolder();
    QDir(exports).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(exports));
    ASSERT_TRUE(SaveFileAtomic(exports + "/Late.xlsx", "x"));
    DeleteSetting("AtEnd");
    {
        // The other copy lets go by itself, while the end waits.
        testfiles::LockHolder other(ini + ".lock", {}, 300);
        ASSERT_TRUE(other.Holding());
        SaveSetting("AtEnd", "Main", "Left", "1");
        EXPECT_TRUE(KeptUntilUnlocked(ini) || !other.Holding());
        ScriptedDialogs quiet;
        EXPECT_TRUE(FinishLockedWrites());
        EXPECT_TRUE(quiet.asked().empty());
        EXPECT_EQ(Read(ini), "[Main]\nLeft=\"1\"\n");
    }
    const ShortLockWait shortWait;
    testfiles::LockHolder settings(ini + ".lock");
    testfiles::LockHolder list(ExportListPath() + ".lock");
    ASSERT_TRUE(settings.Holding() && list.Holding());
    SaveSetting("AtEnd", "Main", "Left", "2");
    RecordExport(exports + "/Late.xlsx");
    RemoveOldExports();
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbCancel, "AtEnd.ini");
    EXPECT_FALSE(FinishLockedWrites());
    ASSERT_EQ(dialogs.prompts().size(), 1u);
    EXPECT_TRUE(dialogs.prompts()[0].contains("Late.xlsx"));
    EXPECT_EQ(dialogs.asked()[0].buttons & 7, vbRetryCancel);
    EXPECT_EQ(Read(ini), "[Main]\nLeft=\"1\"\n");
    EXPECT_FALSE(KeptUntilUnlocked(ini));
    QDir(exports).removeRecursively();
}

namespace {

// Runs the next of its actions while a message box is up, then lets the dialogs it was installed
// over answer it: the user does something elsewhere before pressing a button.
class WhileTheMessageIsUp final : public Dialogs {
public:
    explicit WhileTheMessageIsUp(std::vector<std::function<void()>> actions)
        : actions_(std::move(actions)), under_(setDialogs(this))
    {
    }
    ~WhileTheMessageIsUp() override { setDialogs(under_); }
    int MsgBox(const QString& prompt, int buttons, const QString& title) override
    {
        if (next_ < actions_.size())
            actions_[next_++]();
        return under_->MsgBox(prompt, buttons, title);
    }
    std::optional<QString> OpenFile(const FileDialogRequest& r) override { return under_->OpenFile(r); }
    std::optional<QString> SaveFile(const FileDialogRequest& r) override { return under_->SaveFile(r); }
    std::optional<QString> BrowseFolder(const QString& t, const QString& d) override { return under_->BrowseFolder(t, d); }

private:
    std::vector<std::function<void()>> actions_;
    std::size_t next_ = 0;
    Dialogs* under_;
};

}  // namespace

// The other copy lets go while the end's message is up: Retry writes the changes then and says so.
// What is still locked is named again, and only that.
TEST(Files, TheProgramsEndWritesOnRetryWhatCameFreeWhileItsMessageWasUp)
{
    const QString ini = SettingsFolder() + "/Retried.ini";
    const QString exports = SpreadsheetTempFolder();
    QDir(exports).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(exports));
    ASSERT_TRUE(SaveFileAtomic(exports + "/Late.xlsx", "x"));
    DeleteSetting("Retried");
    SaveSetting("Retried", "Main", "Left", "1");
    const ShortLockWait shortWait;
    testfiles::LockHolder settings(ini + ".lock");
    testfiles::LockHolder list(ExportListPath() + ".lock");
    ASSERT_TRUE(settings.Holding() && list.Holding());
    SaveSetting("Retried", "Main", "Left", "2");
    RecordExport(exports + "/Late.xlsx");

    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbRetry, "Late.xlsx").ExpectMsgBox(vbRetry, "Late.xlsx").ExpectMsgBox(vbRetry, "Retried.ini");
    dialogs.ExpectMsgBox(vbOK, "written");
    // The first Retry finds both still locked; the list comes free under the second message, the
    // settings under the third (the holder forked last goes first: it shares the first's pipe).
    WhileTheMessageIsUp user({[] {}, [&] { list.LetGo(); }, [&] { settings.LetGo(); }});
    EXPECT_TRUE(FinishLockedWrites());
    const QStringList prompts = dialogs.prompts();
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_TRUE(prompts[0].contains("Retried.ini") && prompts[1].contains("Retried.ini"));
    EXPECT_FALSE(prompts[2].contains("Late.xlsx")) << prompts[2].toStdString();
    EXPECT_FALSE(prompts[3].contains("lost")) << prompts[3].toStdString();
    EXPECT_EQ(Read(ini), "[Main]\nLeft=\"2\"\n");
    EXPECT_TRUE(Read(ExportListPath()).contains("Late.xlsx"));
    EXPECT_FALSE(KeptUntilUnlocked(ini));
    QDir(exports).removeRecursively();
}

// With nobody to ask (no dialogs installed, as in a program without a window), the end's message
// gives the changes up rather than trying again without end while the other copy keeps its lock.
TEST(Files, TheProgramsEndWithNobodyToAskEndsWhileTheLockIsKept)
{
    const QString ini = SettingsFolder() + "/Unattended.ini";
    DeleteSetting("Unattended");
    SaveSetting("Unattended", "Main", "Left", "1");
    const ShortLockWait shortWait;
    testfiles::LockHolder other(ini + ".lock");
    ASSERT_TRUE(other.Holding());
    SaveSetting("Unattended", "Main", "Left", "2");
    ASSERT_TRUE(KeptUntilUnlocked(ini));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);  // a retry without end is ended here, and the test fails by the signal
        setDialogs(nullptr);
        ::_exit(FinishLockedWrites() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Read(ini), "[Main]\nLeft=\"1\"\n");
    other.LetGo();
    FinishLockedWrites();
}

// A lock file that another user of a shared folder made (a run under sudo leaves one too): a user
// who may not write it still takes its lock, read-only, and finds it busy while its owner holds
// it. Where no lock can be had at all (a lock file of mode 0600, which the program never makes
// but another program may), the lock is neither had nor busy and says why, naming the file; the
// owner's file is left as it was.
TEST(Files, ALockFileOfAnotherUserLocksForEveryUserOrSaysWhyNot)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const testfiles::SharedFolder shared;
    const QString lock = shared.path() + "/.run.lock";
    const QString closed = shared.path() + "/closed";  // a folder the other user may not write
    ASSERT_TRUE(QDir().mkpath(closed));
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::Permissions(0x7755)));
    enum Outcome { kLocked = 10, kBusy, kFailed, kWrong };
    const struct {
        const char* name;
        int mode;  // of the owner's lock file; -1: there is none
        bool held;
        QString path;
        Outcome expected;
    } cases[] = {
        {"0644", 0644, false, lock, kLocked},
        {"0444", 0444, false, lock, kLocked},
        {"0644, held by its owner", 0644, true, lock, kBusy},
        {"0444, held by its owner", 0444, true, lock, kBusy},
        {"0600, made by another program", 0600, false, lock, kFailed},
        {"none, in a folder only its owner may write", -1, false, closed + "/.run.lock", kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(lock);
        if (c.mode >= 0) {
            Write(c.path, "");
            ASSERT_EQ(::chmod(QFile::encodeName(c.path).constData(), c.mode), 0);
        }
        std::optional<testfiles::LockHolder> owner;
        if (c.held) {
            owner.emplace(c.path);
            ASSERT_TRUE(owner->Holding());
        }
        const int outcome = testfiles::AsOtherUser([&] {
            const FileLock taken(c.path, 0);
            if (taken.Locked())
                return taken.Busy() || !taken.Failure().isEmpty() ? kWrong : kLocked;
            if (taken.Busy())
                return taken.Failure().isEmpty() ? kBusy : kWrong;
            return taken.Failure().contains(c.path) ? kFailed : kWrong;
        });
        EXPECT_EQ(outcome, c.expected);
        QFileInfo after(c.path);
        EXPECT_EQ(after.exists(), c.mode >= 0);
        if (c.mode >= 0) {
            EXPECT_EQ(after.ownerId(), 0u);
            EXPECT_EQ(after.size(), 0);
        }
    }
}

// A lock file that a lock makes is readable by every user whatever the umask (every other bit
// as the umask leaves it), so that another user who shares the folder takes it; a lock file that
// stood there before keeps its mode.
// A file written in a folder that other users may write, in each way the writer offers (whole,
// synced with bits added, streamed after it has its name, by a library that opens it by name):
// a symbolic link, a hard link or a link into nowhere at the name, pointing at a private file of
// this user, is replaced by a new file; the private file keeps its bytes, its mode and its one
// name, and nothing is made where a link leads.
TEST(SharedFiles, ALinkAtTheNameIsReplacedNeverWrittenThrough)
{
    const QString dir = testenv::FreshDir("sharedwrite");
    const QString secret = dir + "/secret", name = dir + "/int_rate.txt", nowhere = dir + "/made";
    struct Way {
        const char* what;
        std::function<bool()> write;
    };
    const Way ways[] = {
        {"whole", [&] { return SaveSharedFile(name, "new\n"); }},
        {"synced, read by all", [&] { return SaveSharedFile(name, "new\n", nullptr, 0444, true); }},
        {"streamed", [&] {
             SharedFileWriter file(name);
             return file.Publish() && file.Write("new\n");
         }},
        {"opened by name", [&] {
             SharedFileWriter file(name);
             QFile byName(file.DescriptorPath());
             if (!byName.open(QIODevice::WriteOnly) || byName.write("new\n") != 4)
                 return false;
             byName.close();
             return file.Publish();
         }},
    };
    for (const char* link : {"symbolic", "hard", "into nowhere"}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(link) + ", " + way.what);
            QFile::remove(name);
            Write(secret, "private\n");
            ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
            const QByteArray to = QFile::encodeName(link == std::string("into nowhere") ? nowhere : secret);
            if (link == std::string("hard"))
                ASSERT_EQ(::link(to.constData(), QFile::encodeName(name).constData()), 0);
            else
                ASSERT_EQ(::symlink(to.constData(), QFile::encodeName(name).constData()), 0);
            EXPECT_TRUE(way.write());
            struct stat kept {}, named {};
            ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &kept), 0);
            EXPECT_EQ(Read(secret), "private\n");
            EXPECT_EQ(kept.st_mode & 07777, 0600u);
            EXPECT_EQ(kept.st_nlink, 1u);
            EXPECT_FALSE(QFileInfo::exists(nowhere));
            ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &named), 0);
            EXPECT_TRUE(S_ISREG(named.st_mode));
            EXPECT_NE(named.st_ino, kept.st_ino);
            EXPECT_EQ(Read(name), "new\n");
            EXPECT_EQ(Entries(dir), (QStringList{"int_rate.txt", "secret"}));  // no temporary file left
        }
    }
}

// The mode of a file the writer makes: 0666 less the umask, with the bits asked for added, set on
// the file itself; a file of this user that it replaces keeps its mode.
TEST(SharedFiles, TheModeIsTheUmasksOrTheReplacedFilesWithTheBitsAsked)
{
    const QString dir = testenv::FreshDir("sharedmode");
    const QString name = dir + "/.exports";
    auto mode = [&] {
        struct stat st {};
        return ::lstat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const mode_t before = ::umask(077);
    EXPECT_TRUE(SaveSharedFile(name, "a"));
    EXPECT_EQ(mode(), 0600u);
    ::chmod(QFile::encodeName(name).constData(), 0640);
    EXPECT_TRUE(SaveSharedFile(name, "b"));
    EXPECT_EQ(mode(), 0640u);
    EXPECT_TRUE(SaveSharedFile(name, "c", nullptr, 0444));
    EXPECT_EQ(mode(), 0644u);
    ::umask(before);
    EXPECT_EQ(Read(name), "c");
    // A folder at the name, or no folder, is a failure that says why.
    QString error;
    ASSERT_TRUE(QDir().mkpath(dir + "/folder"));
    EXPECT_FALSE(SaveSharedFile(dir + "/folder", "x", &error));
    EXPECT_TRUE(error.contains("is a folder")) << error.toStdString();
    EXPECT_FALSE(SaveSharedFile(dir + "/no/such/file", "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// In a sticky folder (mode 1777) a file of another user may not be replaced: the writer refuses
// it before it makes anything, naming the file and what to do, and the file stays as it was; a
// name of this user's own is written. The refusals a run asks for before it writes say the same.
TEST(SharedFiles, AFileOfAnotherUserInAStickyFolderIsRefusedWithTheReason)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const testfiles::SharedFolder shared;
    const QString sticky = shared.path() + "/sticky", theirs = sticky + "/int_rate.txt";
    ASSERT_TRUE(QDir().mkpath(sticky));
    ASSERT_EQ(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
    Write(theirs, "root's\n");
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0666), 0);  // even one he may write
    const int outcome = testfiles::AsOtherUser([&] {
        QString error;
        if (SaveSharedFile(theirs, "x", &error))
            return 1;
        if (!error.startsWith("The file\r\n" + theirs + "\r\nbelongs to the user root.") ||
            !error.contains("Ask root to remove it, or use a folder of your own."))
            return 2;
        if (SharedNameRefusal(theirs, "do this") != error.replace("use a folder of your own", "do this"))
            return 3;
        if (SharedFolderRefusal(sticky).isEmpty() || !SharedFolderRefusal(sticky, {"int_rate.txt"}).isEmpty())
            return 4;
        if (Entries(sticky) != QStringList{"int_rate.txt"})
            return 5;
        if (!SaveSharedFile(sticky + "/mine.txt", "mine") || !SharedNameRefusal(sticky + "/mine.txt").isEmpty())
            return 6;
        return 0;
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(Read(theirs), "root's\n");
    // Not sticky: nothing is refused.
    ASSERT_EQ(::chmod(QFile::encodeName(sticky).constData(), 0777), 0);
    EXPECT_EQ(testfiles::AsOtherUser([&] { return SharedFolderRefusal(sticky).isEmpty() && SaveSharedFile(theirs, "x") ? 0 : 1; }), 0);
}

// A folder made in a folder that other users may write is as open as its parent, whatever the
// umask, and keeps the parent's sticky and set-group-ID bits; a folder that stands there already
// is left as it is, and a link of another user at the name is refused, the folder it leads to
// left as it is.
TEST(SharedFiles, AFolderMadeInASharedFolderKeepsItsParentsProtection)
{
    const QString dir = testenv::FreshDir("sharedmkdir");
    auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const mode_t before = ::umask(077);
    for (const mode_t parent : {01777u, 03777u, 02775u, 0777u, 0755u, 0700u}) {
        SCOPED_TRACE(parent);
        const QString up = dir + QStringLiteral("/%1").arg(parent, 0, 8), folder = up + "/input";
        ASSERT_TRUE(QDir().mkpath(up));
        ASSERT_EQ(::chmod(QFile::encodeName(up).constData(), parent), 0);
        QString error;
        EXPECT_TRUE(MakeSharedDirectory(folder, &error)) << error.toStdString();
        EXPECT_EQ(modeOf(folder), 0700u | parent);
        // One that stood there (made by an earlier version) keeps its mode, but in a sticky parent
        // gets the parent's sticky and set-group-ID bits that it lacks.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        EXPECT_TRUE(MakeSharedDirectory(folder));
        EXPECT_EQ(modeOf(folder), (parent & S_ISVTX) ? 0700u | (parent & (S_ISVTX | S_ISGID)) : 0700u);
        // Another user's folder there is left as it is.
        if (testfiles::CanActAsOtherUser() && (parent & S_ISVTX)) {
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), testfiles::kOtherUid, testfiles::kOtherGid), 0);
            EXPECT_TRUE(MakeSharedDirectory(folder));
            EXPECT_EQ(modeOf(folder), 0777u);
        }
    }
    ::umask(before);
    Write(dir + "/file", "x");
    EXPECT_FALSE(MakeSharedDirectory(dir + "/file"));
    const QString mine = dir + "/mine";
    ASSERT_TRUE(QDir().mkpath(mine));
    ASSERT_EQ(::chmod(QFile::encodeName(mine).constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(mine, dir + "/temp"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 01777), 0);
    EXPECT_TRUE(MakeSharedDirectory(dir + "/temp"));  // a link of this user's own: its folder is left as it is
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    if (testfiles::CanActAsOtherUser()) {
        ASSERT_EQ(::lchown(QFile::encodeName(dir + "/temp").constData(), testfiles::kOtherUid, testfiles::kOtherGid), 0);
        QString error;
        EXPECT_FALSE(MakeSharedDirectory(dir + "/temp", &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(modeOf(mine), 0700u);
}

// Every save the user names (SaveFileAtomic) in his own folder, a group's and a sticky one, with
// his own link, another user's link or hard link at the name or at a folder of the path: only his
// own link in his own folder is followed; in the sticky folder another user's may not be replaced
// and is named with its owner, as is another user's link at a folder; any other is replaced and
// what it names stays as it was.
TEST(SharedFiles, ASaveTheUserNamesFollowsOnlyHisOwnLinkInHisOwnFolder)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    testfiles::ExpectLinksAtAUserNamedSaveJudged("namedsave", "U.zeltan", [](const QString& path, const QString& refusal) {
        QString error;
        const bool saved = SaveFileAtomic(path, "saved\n", &error);
        EXPECT_TRUE(error.contains(refusal)) << error.toStdString();
        return saved;
    });
}

// The same seen by a user who is not root: in a sticky folder another user's link at the name may
// not be replaced, so the save is refused naming the link and its owner, and the user's private
// file stays as it was; his own link there is replaced. A case of another user's in a group's
// folder, swapped for a link after it was opened, is replaced on Save, not written through.
TEST(SharedFiles, ASaveOverAnotherUsersLinkInAStickyFolderIsRefusedNamingItsOwner)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const testfiles::SharedFolder shared;
    const QString home = shared.Sub("home"), sticky = shared.Sub("sticky"), group = shared.Sub("group");
    const QString secret = home + "/secret";
    Write(secret, "private\n");
    for (const QString& path : {home, secret})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), testfiles::kOtherUid, testfiles::kOtherGid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(group).constData(), 0, testfiles::kOtherGid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(group).constData(), 02775), 0);
    // The case another user saved, opened and then swapped for a link to the user's private file.
    Write(group + "/U.zeltan", "his case\n");
    ASSERT_TRUE(QFile::remove(group + "/U.zeltan"));
    ASSERT_TRUE(QFile::link(secret, group + "/U.zeltan"));
    ASSERT_TRUE(QFile::link(secret, sticky + "/Rank.zeltanma"));
    const int outcome = testfiles::AsOtherUser([&] {
        QString error;
        if (SaveFileAtomic(sticky + "/Rank.zeltanma", "analysis\n", &error))
            return 1;
        if (!error.startsWith("The link\r\n" + sticky + "/Rank.zeltanma\r\nbelongs to the user root.") ||
            !error.contains("Ask root to remove it"))
            return 2;
        if (!SaveFileAtomic(group + "/U.zeltan", "case\n", &error))
            return 3;
        // His own link in the sticky folder is his to replace.
        if (!QFile::link(secret, sticky + "/mine.html") || !SaveFileAtomic(sticky + "/mine.html", "page\n") ||
            QFileInfo(sticky + "/mine.html").isSymLink())
            return 4;
        return Read(secret) == "private\n" ? 0 : 5;
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(QFileInfo(sticky + "/Rank.zeltanma").isSymLink());
    EXPECT_EQ(Read(group + "/U.zeltan"), "case\n");
    EXPECT_FALSE(QFileInfo(group + "/U.zeltan").isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Read(secret), "private\n");
}

// Every writer (and a lock) reaches its folder a folder at a time: another user's link put at a folder of the
// path in a group's folder (in place of the user's folder there) leads none of them into the
// user's private folder, and each says whose link it is; the user's own link in his own folder is
// followed, and so is a path relative to the working folder.
TEST(SharedFiles, EveryWriterFollowsNoOtherUsersLinkAtAFolderOfThePath)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const testfiles::LinksToAPrivateFolder folders("walk", "proj");
    ASSERT_TRUE(folders.made);
    const QString &home = folders.home, &privateDir = folders.privateDir, &group = folders.group;
    const QString outbox = folders.dir + "/outbox";  // what a move moves
    ASSERT_TRUE(QDir().mkpath(outbox));
    ASSERT_TRUE(testfiles::Own(outbox, testfiles::kUserUid, testfiles::kUserGid, 0755));
    const QString owner = QString::fromLocal8Bit(::getpwuid(testfiles::kOtherUid)->pw_name);

    // Each writer writes in folder; what it was told when it could not.
    struct Writer {
        const char* what;
        std::function<QString(const QString& folder)> write;
    } writers[] = {
        {"SaveSharedFile",
         [](const QString& folder) {
             QString error;
             return SaveSharedFile(folder + "/results.txt", "x", &error, 0, true) ? QString() : error;
         }},
        {"SaveFileAtomic",
         [](const QString& folder) {
             QString error;
             return SaveFileAtomic(folder + "/Plan.zeltan", "x", &error) ? QString() : error;
         }},
        {"SharedFolder",
         [](const QString& folder) {
             const platform::SharedFolder shared(folder);
             SharedFileWriter file(shared, "int_rate.txt");
             return file.Write("x") && file.Publish() ? QString() : file.Failure();
         }},
        {"MakeSharedDirectory",
         [](const QString& folder) {
             QString error;
             return MakeSharedDirectory(folder + "/temp", &error) ? QString() : error;
         }},
        {"MakeDirectory",
         [](const QString& folder) {
             QString error;
             return MakeDirectory(folder + "/report/2026", &error) ? QString() : error;
         }},
        {"SharedNameRefusal", [](const QString& folder) { return SharedNameRefusal(folder + "/results.txt"); }},
        {"SharedFolderRefusal", [](const QString& folder) { return SharedFolderRefusal(folder); }},
        {"FileLock",
         [](const QString& folder) {
             const FileLock lock(folder + "/.run.lock", 0);
             return lock.Locked() ? QString() : lock.Failure();
         }},
        {"MoveFile",
         [&](const QString& folder) {
             QString error;
             Write(outbox + "/results.txt", "x");
             return MoveFile(outbox + "/results.txt", folder + "/results.txt", &error) ? QString() : error;
         }},
        {"MoveFile across file systems",
         [&](const QString& folder) {
             QString error;
             Write(outbox + "/results.txt", "x");
             SetMoveAlwaysCopies(true);
             const bool moved = MoveFile(outbox + "/results.txt", folder + "/results.txt", &error);
             SetMoveAlwaysCopies(false);
             return moved ? QString() : error;
         }},
    };
    struct Path {
        QString folder;
        QString cwd;  // the working folder, for a relative path
        bool followed;
    } paths[] = {{group + "/proj", {}, false}, {"proj", group, false}, {home + "/mine", {}, true}, {"mine", home, true}};
    const QString before = QDir::currentPath();
    for (const Writer& writer : writers) {
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(writer.what) + " in " + path.folder.toStdString());
            QString told;
            {
                testfiles::AsTheUser user;
                ASSERT_TRUE(user.Acting());
                if (!path.cwd.isEmpty()) {
                    EXPECT_TRUE(QDir::setCurrent(path.cwd));
                }
                told = writer.write(path.folder);
            }
            // Back as the user the test started as, who may reach the folder it started in (a
            // build under a folder closed to others); the rest of the tests run there.
            ASSERT_TRUE(QDir::setCurrent(before));
            const QStringList written = QDir(privateDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            if (path.followed) {
                EXPECT_TRUE(told.isEmpty()) << told.toStdString();
                EXPECT_EQ(written.size(), QString(writer.what).endsWith("Refusal") ? 0 : 1) << written.join(' ').toStdString();
            } else {
                EXPECT_TRUE(told.contains(group + "/proj") && told.contains("the user " + owner)) << told.toStdString();
                EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();
            }
            for (const QString& name : written)
                std::filesystem::remove_all(QFile::encodeName(privateDir + '/' + name).constData());
        }
    }
    // Nor does a delete remove a file of the user's past another user's link.
    Write(privateDir + "/results.txt", "private\n");
    {
        testfiles::AsTheUser user;
        ASSERT_TRUE(user.Acting());
        EXPECT_FALSE(DeleteFile(group + "/proj/results.txt"));
        EXPECT_TRUE(QFileInfo::exists(privateDir + "/results.txt"));
        EXPECT_TRUE(DeleteFile(home + "/mine/results.txt"));
        EXPECT_FALSE(QFileInfo::exists(privateDir + "/results.txt"));
    }
}

// A file that must outlast a crash is synced with the folder that holds its name: every save the
// user names and every shared file written synced; a file written without a sync syncs nothing.
TEST(Files, ASyncedSaveSyncsItsFolderToo)
{
    const QString dir = testenv::FreshDir("foldersync");
    const quint64 before = FolderSyncs();
    ASSERT_TRUE(SaveFileAtomic(dir + "/case.zeltan", "x"));
    EXPECT_EQ(FolderSyncs(), before + 1);
    ASSERT_TRUE(SaveSharedFile(dir + "/results.txt", "x", nullptr, 0, true));
    EXPECT_EQ(FolderSyncs(), before + 2);
    ASSERT_TRUE(SaveSharedFile(dir + "/int_rate.txt", "x"));
    EXPECT_EQ(FolderSyncs(), before + 2);
}

// Temporaries that a program ended in the middle of a save left: a run removes its own user's (of
// the names asked, or all), never another user's, and another user's in a sticky folder never
// refuse a run.
TEST(SharedFiles, LeftoverTemporariesOfTheUserAreRemovedAndAnotherUsersRefuseNothing)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const testfiles::SharedFolder shared;
    const QString sticky = shared.Sub("input");
    ASSERT_EQ(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
    Write(sticky + "/.int_rate.txt.0123456789ab.tmp", "root's\n");
    const int outcome = testfiles::AsOtherUser([&] {
        if (!SharedFolderRefusal(sticky).isEmpty())
            return 1;
        // A save of "m" is not one of "model.log" (whose name it begins); a character past Latin-1
        // where a digit goes makes no temporary name.
        for (const QString name : {"/.int_rate.txt.a0b1c2d3e4f5.tmp", "/.model.log.00000000000f.tmp", "/.kept",
                                   "/.int_rate.txt.A0B1C2D3E4F5.tmp", "/.x.0123.tmp", "/.m.0123456789ab.tmp",
                                   "/.x.0123456789a\u4e2d.tmp"}) {
            QFile f(sticky + name);
            if (!f.open(QIODevice::WriteOnly))
                return 2;
        }
        RemoveLeftoverTemporaries(sticky, {"model.log"});
        if (QFileInfo::exists(sticky + "/.model.log.00000000000f.tmp") ||
            !QFileInfo::exists(sticky + "/.int_rate.txt.a0b1c2d3e4f5.tmp") || !QFileInfo::exists(sticky + "/.m.0123456789ab.tmp"))
            return 3;
        RemoveLeftoverTemporaries(sticky);
        return Entries(sticky) == QStringList{".int_rate.txt.0123456789ab.tmp", ".int_rate.txt.A0B1C2D3E4F5.tmp",
                                              ".kept", ".x.0123.tmp", QString::fromUtf8(".x.0123456789a\u4e2d.tmp")}
                   ? 0
                   : 4;
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(Read(sticky + "/.int_rate.txt.0123456789ab.tmp"), "root's\n");
}

// A leftover temporary is a file of the user's own under a name a save makes: a name cut at the
// folder's limit stands for the names it begins, one that is not cut for its own name only; a
// name that is no text (not UTF-8, or cut inside a character), a link or a folder is none.
TEST(Files, ALeftoverTemporaryIsTheUsersOwnFileUnderANameASaveMakes)
{
    const QString alpha = QString::fromUtf8("\u03b1");  // two bytes in UTF-8
    const QString longName = alpha.repeated(127) + "x";  // 255 bytes: its temporary's name is cut
    const QString dir = testenv::FreshDir("leftovers");
    const QByteArray cut = QFile::encodeName(QFileInfo(SaveTemporaryPath(dir + "/" + longName)).fileName());
    const QByteArray whole =
        QFile::encodeName(QFileInfo(SaveTemporaryPath(dir + "/" + alpha.repeated(100))).fileName());
    ASSERT_GT(cut.size(), 250);
    ASSERT_TRUE(whole.startsWith("." + QFile::encodeName(alpha.repeated(100)) + "."));
    // The cut name with its last letter cut in two.
    QByteArray halved = cut;
    halved.remove(halved.size() - 18, 1);
    enum Kind { File, Link, Folder };
    const struct {
        QByteArray name;
        Kind kind;
        QStringList names;  // the names asked for
        bool removed;
    } cases[] = {
        {".case.txt.0123456789ab.tmp", File, {}, true},
        {".case.txt.0123456789ab.tmp", File, {"case.txt"}, true},
        {".case.txt.0123456789ab.tmp", File, {"case.tx", "case.txt2"}, false},
        {cut, File, {longName}, true},
        {cut, File, {alpha.repeated(127) + "yz"}, true},
        {cut, File, {alpha.repeated(10)}, false},
        {whole, File, {alpha.repeated(100)}, true},
        {whole, File, {alpha.repeated(101)}, false},
        {halved, File, {longName}, false},
        {halved, File, {}, false},
        {".\xff\xfe.0123456789ab.tmp", File, {}, false},
        {".case.txt.0123456789ab.tmp", Link, {}, false},
        {".case.txt.0123456789ab.tmp", Folder, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name.toStdString() << " (" << c.kind << "), asked "
                                        << c.names.join(", ").toStdString());
        const QString folder = testenv::FreshDir("leftover");
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const char* name = c.name.constData();
        int made = -1;
        if (c.kind == File) {
            made = ::openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (made >= 0)
                ::close(made);
        } else if (c.kind == Link) {
            Write(folder + "/kept.txt", "kept\n");
            made = ::symlinkat("kept.txt", fd, name);
        } else {
            made = ::mkdirat(fd, name, 0700);
        }
        ASSERT_GE(made, 0) << std::strerror(errno);
        RemoveLeftoverTemporaries(folder, c.names);
        struct stat st {};
        EXPECT_EQ(::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0, c.removed);
        if (c.kind == Link) {
            EXPECT_EQ(Read(folder + "/kept.txt"), "kept\n");
        }
        ::unlinkat(fd, name, c.kind == Folder ? AT_REMOVEDIR : 0);  // a name Qt cannot remove
        ::close(fd);
    }
}

// In a sticky folder another user's names refuse a run: his files and links, by the first of
// their names in the folder's order, but not his temporaries, the names excepted, or a name that
// is no text (which no run writes).
TEST(SharedFiles, AnotherUsersNamesInAStickyFolderRefuseARunByTheFirstName)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const testfiles::SharedFolder shared;
    const struct {
        std::vector<QByteArray> files;  // root's, in this order
        QStringList except;
        QString refused;  // the name told first; empty: none
        const char* what;  // "file" or "link"
    } cases[] = {
        {{"int_rate.txt"}, {"int_rate.txt"}, "", ""},
        {{".int_rate.txt.0123456789ab.tmp", "\xff\xfe.txt"}, {}, "", ""},
        {{"b.txt", "C.txt", "a.txt", "B.txt"}, {}, "a.txt", "file"},
        {{"z.txt", "A.txt"}, {"A.txt"}, "z.txt", "file"},
        {{"@link"}, {}, "link", "link"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        const QString sticky = shared.Sub("sticky" + QString::number(n++));
        ASSERT_EQ(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
        for (const QByteArray& file : c.files) {
            const QByteArray path = QFile::encodeName(sticky) + "/" + file;
            if (file == "@link") {
                ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(sticky + "/link").constData()), 0);
                continue;
            }
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ::close(fd);
        }
        const QString expected =
            c.refused.isEmpty() ? QString() : QStringLiteral("The %1\r\n%2/%3\r\n").arg(c.what, sticky, c.refused);
        const int outcome = testfiles::AsOtherUser([&] {
            const QString why = SharedFolderRefusal(sticky, c.except);
            return expected.isEmpty() ? (why.isEmpty() ? 0 : 1) : (why.startsWith(expected) ? 0 : 2);
        });
        EXPECT_EQ(outcome, 0) << "1: refused, 2: not refused naming " << expected.toStdString();
        for (const QByteArray& file : c.files)
            ::unlink((QFile::encodeName(sticky) + "/" + file).constData());  // a name Qt cannot remove
    }
}

// A link at a lock file's name is never followed: a link into nowhere makes no file where it
// leads, and the lock is not had, with the reason.
TEST(Files, ALinkAtALockFilesNameIsNeverFollowed)
{
    const QString dir = testenv::FreshDir("locklink");
    ASSERT_TRUE(QFile::link(dir + "/made", dir + "/.run.lock"));
    const FileLock lock(dir + "/.run.lock", 0);
    EXPECT_FALSE(lock.Locked());
    EXPECT_FALSE(lock.Busy());
    EXPECT_TRUE(lock.Failure().contains(dir + "/.run.lock")) << lock.Failure().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + "/made"));
    // The reason says that a link stands there and whose it is, and whether this user may remove it.
    const QString me = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    EXPECT_EQ(lock.Reason(), "is a link of the user " + me + ", which a lock never follows");
    EXPECT_EQ(lock.LinkOwner(), me);
    EXPECT_TRUE(lock.LinkRemovable());
    if (testfiles::CanActAsOtherUser()) {
        // In a sticky folder another user may not remove it.
        const testfiles::SharedFolder shared;
        const QString sticky = shared.Sub("input");
        ASSERT_EQ(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
        ASSERT_TRUE(QFile::link(sticky + "/made", sticky + "/.run.lock"));
        const int outcome = testfiles::AsOtherUser([&] {
            const FileLock theirs(sticky + "/.run.lock", 0);
            return theirs.LinkOwner() == me && !theirs.LinkRemovable() ? 0 : 1;
        });
        EXPECT_EQ(outcome, 0);
    }
}

TEST(Files, ALockFileItMakesIsReadableByEveryUserWhateverTheUmask)
{
    const testfiles::SharedFolder shared;
    const QString lock = shared.path() + "/.case.txt.lock";
    const struct {
        mode_t umask;
        int before;  // the mode of a lock file that stood there; -1: none
        int mode;
    } cases[] = {
        {077, -1, 0644}, {027, -1, 0644}, {022, -1, 0644}, {002, -1, 0664}, {077, 0600, 0600}, {0, 0640, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << ", before " << c.before);
        QFile::remove(lock);
        if (c.before >= 0) {
            Write(lock, "");
            ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), mode_t(c.before)), 0);
        }
        const mode_t old = ::umask(c.umask);
        {
            const FileLock taken(lock, 0);
            ::umask(old);
            EXPECT_TRUE(taken.Locked()) << taken.Failure().toStdString();
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &st), 0);
        EXPECT_EQ(int(st.st_mode & 07777), c.mode);
        if (testfiles::CanActAsOtherUser() && (c.mode & 0004)) {
            EXPECT_EQ(testfiles::AsOtherUser([&] { return FileLock(lock, 0).Locked() ? 0 : 1; }), 0);
        }
    }
}

// Where the lock of a settings file or of the list of exports cannot be had at all (its name leads
// into a folder that is not there), nothing is written without it: the setting's save fails and
// is told, naming the lock file, and the change is kept for a later save. The note of an export
// waits too: the program's end names it with the list, the lock file and why, the list is left
// as it is, and once the lock can be had the note is made.
TEST(Files, WithoutItsLockNoSettingAndNoListOfExportsIsWritten)
{
    const QString ini = SettingsFolder() + "/Unlocked.ini";
    DeleteSetting("Unlocked");
    SaveSetting("Unlocked", "Main", "Left", "1");
    const QByteArray saved = Read(ini);
    ASSERT_TRUE(QFile::remove(ini + ".lock"));
    ASSERT_TRUE(QFile::link(SettingsFolder() + "/missing/lock", ini + ".lock"));
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(vbOK, ini + ".lock");
        SaveSetting("Unlocked", "Main", "Left", "2");
        EXPECT_EQ(dialogs.prompts().size(), 1u);
    }
    EXPECT_EQ(Read(ini), saved);
    EXPECT_EQ(GetSetting("Unlocked", "Main", "Left"), "2");
    QFile::remove(ini + ".lock");
    SaveSetting("Unlocked", "Main", "Left", "3");
    EXPECT_EQ(Read(ini), "[Main]\nLeft=\"3\"\n");
    DeleteSetting("Unlocked");

    const QString exports = SpreadsheetTempFolder();
    QDir(exports).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(exports));
    const QString lock = ExportListPath() + ".lock";
    ASSERT_TRUE(QFile::link(exports + "/missing/lock", lock));
    ASSERT_TRUE(SaveFileAtomic(exports + "/Book.xlsx", "x"));
    RecordExport(exports + "/Book.xlsx");
    RemoveOldExports(QDateTime::currentDateTime().addDays(2));
    EXPECT_TRUE(KeptUntilUnlocked(lock));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(Entries(exports), QStringList{"Book.xlsx"});  // no list; the book stays
    // The lock comes free: the note is made, then the removal, which takes the book.
    ASSERT_TRUE(QFile::remove(lock));
    EXPECT_TRUE(testfiles::EventLoopUntil([&] { return !KeptUntilUnlocked(lock); }));
    EXPECT_EQ(Read(ExportListPath()), "");
    EXPECT_FALSE(QFileInfo::exists(exports + "/Book.xlsx"));
    // A note still waiting at the program's end is named there, with the list, the lock and why.
    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(QFile::link(exports + "/missing/lock", lock));
    ASSERT_TRUE(SaveFileAtomic(exports + "/Late.xlsx", "x"));
    RecordExport(exports + "/Late.xlsx");
    {
        const ShortLockWait shortWait;
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(vbCancel, "Late.xlsx");
        EXPECT_FALSE(FinishLockedWrites());
        ASSERT_EQ(dialogs.prompts().size(), 1u);
        const QString end = dialogs.prompts()[0];
        // The lock's failure names the lock file and why.
        EXPECT_TRUE(end.contains(ExportListPath() + " (") && end.contains(lock + " ")) << end.toStdString();
    }
    EXPECT_EQ(Read(ExportListPath()), "");
    QDir(exports).removeRecursively();
}

// Where no lock of a settings file can be had at all (a folder or a link into nowhere at the lock
// file's name), the changes are kept in memory and are what is read, the file stays as it was, the
// failure is told once, and the program's end names every setting it could not write.
TEST(Settings, ChangesWithoutALockAreKeptReadAndNamedAtTheEnd)
{
    const QString ini = SettingsFolder() + "/NoLock.ini";
    const struct {
        const char* what;
        std::function<bool()> block;
    } cases[] = {
        {"a folder", [&] { return QDir().mkpath(ini + ".lock"); }},
        {"a dangling link", [&] { return QFile::link(SettingsFolder() + "/missing/lock", ini + ".lock"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteSetting("NoLock");
        SaveSetting("NoLock", "Main", "Left", "1");
        const QByteArray saved = Read(ini);
        ASSERT_TRUE(QFile::remove(ini + ".lock"));
        ASSERT_TRUE(c.block());
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(vbOK, ini + ".lock");
            SaveSetting("NoLock", "Main", "Left", "2");
            SaveSetting("NoLock", "Recent", "File1", "/data/plan.zeltan");
            // Attempts from the event loop fail too; they are not told again.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
            EXPECT_EQ(dialogs.prompts().size(), 1u);
            EXPECT_TRUE(dialogs.prompts().value(0).contains("saves them")) << dialogs.prompts().value(0).toStdString();
        }
        EXPECT_EQ(Read(ini), saved);
        EXPECT_EQ(GetSetting("NoLock", "Main", "Left"), "2");
        EXPECT_EQ(GetSetting("NoLock", "Recent", "File1"), "/data/plan.zeltan");
        EXPECT_TRUE(KeptUntilUnlocked(ini));
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(vbCancel, ini + ".lock");
            EXPECT_FALSE(FinishLockedWrites());
            ASSERT_EQ(dialogs.prompts().size(), 1u);
            const QString end = dialogs.prompts()[0];
            EXPECT_TRUE(end.contains("[Main] Left") && end.contains("[Recent] File1")) << end.toStdString();
            EXPECT_FALSE(end.contains("Another copy")) << end.toStdString();
        }
        EXPECT_EQ(Read(ini), saved);
        // Once the lock can be had again, the next save writes the kept changes too.
        ASSERT_TRUE(QFile::remove(ini + ".lock") || QDir(ini + ".lock").removeRecursively());
        SaveSetting("NoLock", "Main", "Top", "3");
        EXPECT_EQ(Read(ini), "[Main]\nLeft=\"2\"\nTop=\"3\"\n\n[Recent]\nFile1=\"/data/plan.zeltan\"\n");
    }
    DeleteSetting("NoLock");
}

TEST(Settings, TextsRoundTripAndNamesMatchWithoutCase)
{
    const QString app = "RoundTrip";
    DeleteSetting(app);
    const QString odd[] = {"plain", "", "  blanks  ", "a=b;c,d", "quote \" back\\slash", "line\nbreak\ttab\x01F",
                           QString::fromUtf8("caf\u00e9 \u20ac"), "[not a section]", "#not a comment"};
    for (int k = 0; k < 9; ++k)
        SaveSetting(app, "Odd/Section " + QString::number(k), QString::fromUtf8("key \u00e9=%1").arg(k), odd[k]);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(GetSetting(app, "odd/section " + QString::number(k), QString::fromUtf8("KEY \u00c9=%1").arg(k), "<none>"), odd[k]) << k;

    SaveSetting(app, "Main", "Left", "1");
    SaveSetting(app, "MAIN", "LEFT", "2");  // the first spelling stays, the value changes
    SaveSetting(app, "Main", "Top", "3");
    EXPECT_EQ(GetSetting(app, "main", "left"), "2");
    EXPECT_TRUE(Read(SettingsFolder() + "/RoundTrip.ini").contains("[Main]\nLeft=\"2\"\nTop=\"3\"\n"));
    DeleteSetting(app, "main", "LEFT");
    EXPECT_EQ(GetSetting(app, "Main", "Left", "<none>"), "<none>");
    EXPECT_EQ(GetSetting(app, "Main", "Top"), "3");
    DeleteSetting(app, "MAIN");
    EXPECT_EQ(GetSetting(app, "Main", "Top", "<none>"), "<none>");
    EXPECT_EQ(GetSetting(app, "Odd/Section 0", QString::fromUtf8("key \u00e9=0")), "plain");
    DeleteSetting(app);
    EXPECT_EQ(GetSetting(app, "Odd/Section 0", QString::fromUtf8("key \u00e9=0"), "<none>"), "<none>");
}

TEST(Settings, FailedWriteKeepsTheOldFileAndTheChangesAndIsToldOnce)
{
    const QString app = "Full";
    DeleteSetting(app);
    SaveSetting(app, "Main", "Left", "120");
    const QString file = SettingsFolder() + "/Full.ini";
    const QByteArray old = Read(file);
    const int outcome = testfiles::RunWithFileSizeLimit(0, [&] {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(1, "could not be saved");
        SaveSetting(app, "Main", "Left", "240");
        SaveSetting(app, "Main", "Top", "80");
        SaveSetting(app, "Other", "Key", "x");
        {
            const SettingsBatch batch(app);
            SaveSetting(app, "Main", "Left", "360");
            SaveSetting(app, "Main", "Width", "10");
            DeleteSetting(app, "Main", "Left");
        }
        if (dialogs.prompts().size() != 1 || !dialogs.prompts()[0].contains(file))
            return 1;
        // What is read afterwards are the values kept in memory, not written yet.
        if (GetSetting(app, "Main", "Left", "<none>") != "<none>" || GetSetting(app, "Main", "Width") != "10" ||
            GetSetting(app, "Main", "Top") != "80")
            return 2;
        // The end names what it still cannot write.
        dialogs.ExpectMsgBox(vbCancel, "[Main] Width");
        return !FinishLockedWrites() && dialogs.prompts().size() == 2 && dialogs.prompts()[1].contains("[Other] Key")
                   ? 0
                   : 3;
    });
    EXPECT_EQ(outcome, 0) << "1: the failure is not told once, naming the file; 2: the kept values are not read; "
                             "3: the end does not name them";
    EXPECT_EQ(Read(file), old);
    EXPECT_EQ(GetSetting(app, "Main", "Left"), "120");
    // No temporary file is left; the lock file of the saves stays.
    EXPECT_EQ(Entries(SettingsFolder()).filter("Full"), (QStringList{"Full.ini", "Full.ini.lock"}));
}

TEST(Settings, ABatchWritesOnceTheFileThatSavingOneByOneLeaves)
{
    struct Step {
        const char* section;
        const char* key;
        const char* value;  // nullptr: delete
    };
    const Step steps[] = {{"Main", "Left", "1"},  {"Main", "Top", "2"},        {"Other", "Key", "x"},
                          {"MAIN", "LEFT", "3"},  {"Other", "Key", nullptr},  {"Gone", "", nullptr},
                          {"Last", "A", "\u00e9"}, {"Other", "New", "y"}};
    auto apply = [&](const QString& app) {
        for (const Step& s : steps)
            if (s.value)
                SaveSetting(app, s.section, s.key, QString::fromUtf8(s.value));
            else
                DeleteSetting(app, s.section, s.key);
    };
    const QString folder = SettingsFolder();
    for (const QString app : {"OneByOne", "Batched"}) {
        DeleteSetting(app);
        SaveSetting(app, "Gone", "Key", "old");
        SaveSetting(app, "Other", "Key", "old");
    }
    apply("OneByOne");

    testfiles::FolderWatch watch(folder);
    ASSERT_TRUE(watch.Watching());
    {
        const SettingsBatch batch("Batched");
        apply("Batched");
        {
            const SettingsBatch inner("Batched");
            SaveSetting("Batched", "Main", "Width", "4");
        }
        DeleteSetting("Batched", "Main", "Width");
        // The batch's values are read before they are written.
        EXPECT_EQ(GetSetting("Batched", "main", "left"), "3");
        EXPECT_EQ(GetSetting("Batched", "Gone", "Key", "<none>"), "<none>");
        EXPECT_EQ(watch.Take("Batched.ini").writes, 0);
    }
    EXPECT_EQ(watch.Take("Batched.ini").writes, 1);
    EXPECT_EQ(Read(folder + "/Batched.ini"), Read(folder + "/OneByOne.ini"));
    {
        const SettingsBatch nothing("Batched");
        EXPECT_EQ(GetSetting("Batched", "Other", "New"), "y");
    }
    EXPECT_EQ(watch.Take("Batched.ini").writes, 0);
    EXPECT_EQ(Entries(folder).filter("Batched"), (QStringList{"Batched.ini", "Batched.ini.lock"}));
}

TEST(Settings, ReadsComeFromMemoryUntilAnotherProgramChangesTheFile)
{
    const QString app = "Watched";
    const QString file = SettingsFolder() + "/Watched.ini";
    DeleteSetting(app);
    SaveSetting(app, "Main", "Left", "1");
    testfiles::FolderWatch watch(SettingsFolder());
    ASSERT_TRUE(watch.Watching());
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(GetSetting(app, "Main", "Left"), "1");
    SaveSetting(app, "Main", "Top", "2");
    EXPECT_EQ(GetSetting(app, "Main", "Top"), "2");
    EXPECT_EQ(watch.Take("Watched.ini").opens, 0) << "the file is read again though it did not change";

    // Another program's change, in place or by a new file renamed over it, is read.
    const struct {
        const char* how;
        bool replace;
        QByteArray bytes;
        const char* left;
    } changes[] = {
        {"rewritten in place", false, "[Main]\nLeft=\"22\"\n", "22"},
        {"replaced, same length", true, "[Main]\nLeft=\"33\"\n", "33"},
        {"replaced by a plain value", true, "[main]\nleft=44\n", "44"},
    };
    for (const auto& c : changes) {
        if (c.replace) {
            Write(file + ".new", c.bytes);
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::rename(file + ".new", file));
        } else {
            Write(file, c.bytes);
        }
        EXPECT_EQ(GetSetting(app, "Main", "Left"), c.left) << c.how;
        EXPECT_EQ(GetSetting(app, "Main", "Top", "<none>"), "<none>") << c.how;
    }
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(GetSetting(app, "Main", "Left", "<none>"), "<none>");
    SaveSetting(app, "Main", "Top", "5");
    EXPECT_EQ(Read(file), "[Main]\nTop=\"5\"\n");
}

// Two copies of the program saving settings of one file at the same moment keep each other's keys,
// once both have ended.
TEST(Settings, TwoCopiesSavingAtOnceKeepEachOthersKeys)
{
    const QString app = "Shared";
    DeleteSetting(app);
    SaveSetting(app, "Main", "Left", "1");  // both copies start from the same file
    constexpr int kKeys = 200;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::fflush(nullptr);
    pid_t copies[2];
    for (int c = 0; c < 2; ++c) {
        copies[c] = fork();
        ASSERT_GE(copies[c], 0);
        if (copies[c] == 0) {
            close(go[1]);
            // The end waits for the other copy's lock far longer than a program does, so that a
            // machine busy at the moment does not make a copy give up its keys: what a program
            // does when the wait runs out is tested on its own.
            SetFileLockWait(60000);
            char start;
            const bool started = read(go[0], &start, 1) == 0;  // the parent closing the pipe starts both
            for (int k = 0; started && k < kKeys; ++k)
                SaveSetting(app, QStringLiteral("Copy %1").arg(c), QStringLiteral("Key %1").arg(k), QString::number(k));
            // A save never waits for the other copy's: what waits for its lock is written by
            // the program's end at the latest.
            _exit(started && FinishLockedWrites() ? 0 : 1);
        }
    }
    close(go[0]);
    close(go[1]);
    for (pid_t copy : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(copy, &status, 0), copy);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int kept = 0;
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < kKeys; ++k)
            kept += GetSetting(app, QStringLiteral("Copy %1").arg(c), QStringLiteral("Key %1").arg(k)) == QString::number(k);
    EXPECT_EQ(kept, 2 * kKeys);
    EXPECT_EQ(GetSetting(app, "Main", "Left"), "1");
    const QByteArray start = "[Main]\nLeft=\"1\"\n\n[Copy%20";  // the file as one copy saving alone writes it
    EXPECT_EQ(Read(SettingsFolder() + "/Shared.ini").left(start.size()), start);
}

// A delete in a batch removes what the file holds when the batch ends, also what another copy of
// the program saved after the batch first looked at the file, as the same deletes made one by
// one would.
TEST(Settings, ADeleteInABatchRemovesWhatTheFileHoldsAtItsEnd)
{
    const struct {
        const char* what;
        const char* app;
        bool fileAtFirstLook;
        const char* otherSection;
        const char* otherKey;
        const char* deletedKey;  // "": the whole section
        QByteArray left;
    } cases[] = {
        {"a key", "BatchKey", true, "Main", "Top", "Top", "[Main]\nLeft=\"1\"\n"},
        {"a section", "BatchSection", true, "Added", "Key", "", "[Main]\nLeft=\"1\"\n"},
        {"a file made after the first look", "BatchFresh", false, "Fresh", "Key", "", ""},
    };
    for (const auto& c : cases) {
        const QString file = SettingsFolder() + "/" + c.app + ".ini";
        DeleteSetting(c.app);
        if (c.fileAtFirstLook)
            SaveSetting(c.app, "Main", "Left", "1");
        else
            QFile::remove(file);
        // The other copy waits for its turn from before the batch begins.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::fflush(nullptr);
        const pid_t other = fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            close(go[1]);
            char start;
            if (read(go[0], &start, 1) == 0)
                SaveSetting(c.app, c.otherSection, c.otherKey, "x");
            _exit(0);
        }
        close(go[0]);
        {
            const SettingsBatch batch(c.app);
            EXPECT_EQ(GetSetting(c.app, "Main", "Left", "<none>"), c.fileAtFirstLook ? "1" : "<none>");
            close(go[1]);
            ASSERT_EQ(waitpid(other, nullptr, 0), other);
            DeleteSetting(c.app, c.otherSection, c.deletedKey);
        }
        EXPECT_EQ(Read(file).toStdString(), c.left.toStdString()) << c.what;
    }
}
