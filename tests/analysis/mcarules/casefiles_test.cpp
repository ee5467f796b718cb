// The files the case manager and the analysis read as cases, results, marks and lists: only
// regular files (a pipe, or a link to one, is told or skipped without waiting on it), and the
// digest of the inputs a case file holds, remembered with the file's identity: a check takes it
// without reading the file while the file is as it was, and finds out every change of it.
#include "FixtureCase.h"
#include "LimitCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "analysis/AnalysisFile.h"
#include "analysis/AnalysisModel.h"
#include "analysis/CaseScan.h"
#include "analysis/PartialCaseReader.h"
#include "analysis/ScenarioCollection.h"
#include "casemodel/CaseFile.h"
#include "casemodel/InputsDigest.h"
#include "casemodel/NewCase.h"
#include "casemodel/ResultsMark.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace zeltan;

namespace {

QByteArray CaseBytes(double discountRate)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    fixtures::FillFixtureCase(m);
    m.DiscountRate = discountRate;
    QByteArray bytes;
    EXPECT_TRUE(BuildCaseBytes(m, &bytes));
    return bytes;
}

QByteArray Values()
{
    QByteArray values;
    for (int k = 1; k <= MaxIndicators; ++k)
        values += QByteArray::number(k) + ' ';
    return "2 6\r\n" + values + "\r\n";
}

struct timespec ModifiedTime(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mtim;
}

// Gives path the modification time `when`, as `touch -d` does.
void SetModifiedTime(const QString& path, struct timespec when)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Writes bytes into the file at offset without truncating it.
void WriteInPlace(const QString& path, const QByteArray& bytes, qsizetype offset, int flags = 0)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | flags);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.constData(), size_t(bytes.size()), offset), bytes.size());
    ::close(fd);
}

// The digests the full read of the file gives: the answer a check must give.
QByteArray FullDigest(const QString& path)
{
    return CaseFileInputsDigest(testfiles::ReadFile(path));
}

QStringList Entries()
{
    QStringList entries;
    QDirIterator it(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/zeltan/case-inputs",
                    QDir::Files | QDir::Hidden);
    while (it.hasNext())
        entries << it.next();
    return entries;
}

// Runs f in a child process that may take at most `seconds`: f's text (empty when all went as it
// should) or, when the child did not end in time, "no answer".
QString Bounded(const std::function<QString()>& f, int seconds = 20)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ::alarm(unsigned(seconds));
        const QByteArray text = f().toUtf8();
        const ssize_t ignored = ::write(pipeFds[1], text.constData(), size_t(text.size()));
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds + 5);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ::close(pipeFds[0]);
            return "no answer";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(pipeFds[0]);
    if (!WIFEXITED(status))
        return "no answer";
    return QString::fromUtf8(text);
}

}  // namespace

TEST(RememberedInputs, EveryChangeOfTheCaseFileIsFoundOutAndAnUnchangedFileIsNotReadAgain)
{
    const QByteArray solved = CaseBytes(5), other = CaseBytes(6);
    ASSERT_EQ(solved.size(), other.size());
    const QByteArray solvedDigest = CaseFileInputsDigest(solved);
    ASSERT_FALSE(solvedDigest.isEmpty());
    ASSERT_NE(CaseFileInputsDigest(other), solvedDigest);
    qsizetype first = 0, last = solved.size() - 1;
    while (solved[first] == other[first])
        ++first;
    while (solved[last] == other[last])
        --last;

    using Change = std::function<void(const QString& path)>;
    const struct {
        const char* name;
        Change change;
        bool stillSolved;
    } changes[] = {
        {"edited by hand, the same length, its time restored",
         [&](const QString& path) {
             const struct timespec was = ModifiedTime(path);
             WriteInPlace(path, other.mid(first, last - first + 1), first);
             SetModifiedTime(path, was);
         },
         false},
        {"another case copied over it, its time kept",
         [&](const QString& path) {
             const struct timespec was = ModifiedTime(path);
             WriteInPlace(path, other, 0, O_TRUNC);
             SetModifiedTime(path, was);
         },
         false},
        {"replaced by a rename, its time kept",
         [&](const QString& path) {
             const QString temp = path + ".new";
             testfiles::WriteFile(temp, other);
             SetModifiedTime(temp, ModifiedTime(path));
             ASSERT_EQ(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()), 0);
         },
         false},
        {"replaced by a rename of the same bytes",
         [&](const QString& path) {
             testfiles::WriteFile(path + ".new", solved);
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(path + ".new", path));
         },
         true},
        {"touched", [&](const QString& path) { SetModifiedTime(path, {1000000000, 0}); }, true},
        {"edited and edited back", [&](const QString& path) {
             WriteInPlace(path, other.mid(first, last - first + 1), first);
             WriteInPlace(path, solved.mid(first, last - first + 1), first);
         },
         true},
    };

    // Solved cases whose files were written some time before they are checked, as a folder of
    // cases is: their digests are remembered for good at the first check.
    QStringList paths;
    for (const auto& c : changes) {
        const QString dir = testenv::FreshDir("remembered");
        const QString path = dir + "/case.zeltan";
        testfiles::WriteFile(path, solved);
        testfiles::WriteFile(dir + "/case.txt", Values());
        ASSERT_TRUE(WriteResultsMark(dir + "/case.txt", solvedDigest));
        paths << path;
        (void)c;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));

    for (qsizetype k = 0; k < paths.size(); ++k) {
        const auto& c = changes[k];
        const QString& path = paths[k];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
        // The file as it was: neither read nor digested again, by the check or by the scan.
        const std::uint64_t taken = InputsDigestsTaken();
        EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
        EXPECT_EQ(CaseFileInputsDigestAt(path), solvedDigest);
        const QList<ScannedFileInfo> before = ScanFolder(QFileInfo(path).path());
        ASSERT_EQ(before.size(), 1);
        EXPECT_TRUE(before[0].Solved);
        EXPECT_EQ(InputsDigestsTaken(), taken);

        c.change(path);
        const ScenarioResultsState want = c.stillSolved ? ScenarioResultsState::Current : ScenarioResultsState::OtherInputs;
        EXPECT_EQ(CaseFileInputsDigestAt(path), FullDigest(path));
        EXPECT_EQ(ScenarioResults(path), want);
        const QList<ScannedFileInfo> after = ScanFolder(QFileInfo(path).path());
        ASSERT_EQ(after.size(), 1);
        EXPECT_EQ(after[0].Solved, c.stillSolved);
        AppState app;
        NewCase(*std::make_unique<CaseModel>(), app);
        ScriptedDialogs dialogs;
        if (!c.stillSolved)
            dialogs.ExpectMsgBox(platform::vbOK, "was not solved from the inputs the case file holds now");
        EXPECT_EQ(Read_Ma_Table({path}, app), c.stillSolved);
    }

    // Entries cut short, emptied or put in one another's place are no entries.
    const QStringList entries = Entries();
    ASSERT_GE(entries.size(), paths.size());
    const QByteArray swapped = testfiles::ReadFile(entries[1]);
    testfiles::WriteFile(entries[0], swapped);
    for (qsizetype k = 1; k < entries.size(); ++k) {
        const QByteArray bytes = testfiles::ReadFile(entries[k]);
        testfiles::WriteFile(entries[k], k % 2 ? bytes.left(bytes.size() / 2) : QByteArray());
    }
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray full = FullDigest(path);
        const std::uint64_t taken = InputsDigestsTaken();
        EXPECT_EQ(CaseFileInputsDigestAt(path), full);
        EXPECT_EQ(InputsDigestsTaken(), taken + 1);
    }
}

TEST(RememberedInputs, AnEditRightAfterACheckIsFoundOut)
{
    // A file checked just after it was written, and edited just after the check: the edit may
    // fall in the same tick of the file system's clock, which leaves the file's times as they were.
    const QByteArray solved = CaseBytes(5), other = CaseBytes(6);
    const QByteArray solvedDigest = CaseFileInputsDigest(solved), otherDigest = CaseFileInputsDigest(other);
    qsizetype first = 0;
    while (solved[first] == other[first])
        ++first;
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        const QString dir = testenv::FreshDir("same-tick");
        const QString path = dir + "/case.zeltan";
        testfiles::WriteFile(path, solved);
        testfiles::WriteFile(dir + "/case.txt", Values());
        ASSERT_TRUE(WriteResultsMark(dir + "/case.txt", solvedDigest));
        EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
        // A file just written is read again, but its bytes, unchanged, are not digested again.
        const std::uint64_t taken = InputsDigestsTaken();
        EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
        EXPECT_EQ(InputsDigestsTaken(), taken);
        // The mark just read, edited to other inputs and back, its size and time kept.
        const QString mark = ResultsMarkPath(dir + "/case.txt");
        for (const QByteArray& d : {otherDigest, solvedDigest}) {
            const struct timespec markWas = ModifiedTime(mark);
            WriteInPlace(mark, d.toHex(), 15);
            SetModifiedTime(mark, markWas);
            EXPECT_EQ(ScenarioResults(path), d == solvedDigest ? ScenarioResultsState::Current : ScenarioResultsState::OtherInputs);
        }
        const struct timespec was = ModifiedTime(path);
        WriteInPlace(path, other.mid(first, 1), first);
        SetModifiedTime(path, was);
        EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::OtherInputs);
    }
}

namespace {

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode;
}

QStringList Listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A solved case just written in a fresh folder: its path.
QString SolvedCase(const QString& name, const QByteArray& bytes)
{
    const QString dir = testenv::FreshDir(name);
    testfiles::WriteFile(dir + "/case.zeltan", bytes);
    testfiles::WriteFile(dir + "/case.txt", Values());
    EXPECT_TRUE(WriteResultsMark(dir + "/case.txt", CaseFileInputsDigest(bytes)));
    return dir + "/case.zeltan";
}

}  // namespace

TEST(RememberedInputs, TheCacheIsTheUsersAloneAndALinkInItIsReplacedNotFollowed)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/zeltan";
    const QString entries = cache + "/case-inputs";
    // The folders as an earlier version left them: open to others.
    ASSERT_TRUE(QDir().mkpath(entries));
    for (const QString& folder : {cache, entries})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QByteArray solved = CaseBytes(5);
    const QString path = SolvedCase("planted", solved);
    const QString outside = QFileInfo(path).path() + "/outside";

    const QStringList before = Entries();
    EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
    QStringList added = Entries();
    for (const QString& e : before)
        added.removeAll(e);
    ASSERT_EQ(added.size(), 1);
    const QString entry = added[0];
    EXPECT_EQ(ModeOf(cache) & 07777, 0700u);
    EXPECT_EQ(ModeOf(entries) & 07777, 0700u);
    EXPECT_EQ(ModeOf(entry) & 07777, 0600u);

    // A link at the entry's place to a file outside that holds the entry: the check neither
    // takes it (the case file, just written, is digested again) nor writes through it.
    ASSERT_TRUE(QFile::copy(entry, outside));
    const QByteArray outsideBytes = testfiles::ReadFile(outside);
    ASSERT_TRUE(QFile::remove(entry));
    ASSERT_TRUE(QFile::link(outside, entry));
    std::uint64_t taken = InputsDigestsTaken();
    EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
    EXPECT_EQ(InputsDigestsTaken(), taken + 1);
    EXPECT_EQ(testfiles::ReadFile(outside), outsideBytes);
    EXPECT_TRUE(S_ISREG(ModeOf(entry)));
    EXPECT_EQ(ModeOf(entry) & 07777, 0600u);
    taken = InputsDigestsTaken();
    EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
    EXPECT_EQ(InputsDigestsTaken(), taken);

    // A folder of the cache that is a link, a file or another user's is not used at all: every
    // check takes the digest, and nothing is written where it leads.
    const QString moved = QFileInfo(path).path() + "/moved";
    auto rename = [](const QString& from, const QString& to) {
        ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    };
    const struct {
        const char* name;
        QString folder;  // the folder put aside
        bool link;       // a link to it takes its place, else a file
        bool otherUser;  // it stays, another user's
    } refused[] = {
        {"the entries' folder is a link", entries, true, false},
        {"the program's cache folder is a link", cache, true, false},
        {"a file stands for the entries' folder", entries, false, false},
        {"the entries' folder is another user's", entries, false, true},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        if (r.otherUser && ::geteuid() != 0)
            continue;  // only the superuser gives a folder away
        if (r.otherUser) {
            ASSERT_EQ(::chown(QFile::encodeName(r.folder).constData(), 4321, 4321), 0);
        } else {
            rename(r.folder, moved);
            if (r.link)
                ASSERT_TRUE(QFile::link(moved, r.folder));
            else
                testfiles::WriteFile(r.folder, "no folder");
        }
        const QString target = r.otherUser ? r.folder : moved;
        const QStringList listed = Listing(target);
        const QByteArray entryBytes = testfiles::ReadFile(entry);
        taken = InputsDigestsTaken();
        EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
        const QList<ScannedFileInfo> scanned = ScanFolder(QFileInfo(path).path());
        ASSERT_EQ(scanned.size(), 1);
        EXPECT_TRUE(scanned[0].Solved);
        EXPECT_EQ(InputsDigestsTaken(), taken + 2);
        EXPECT_EQ(Listing(target), listed);
        EXPECT_EQ(testfiles::ReadFile(entry), entryBytes);
        if (r.otherUser) {
            EXPECT_EQ(ModeOf(r.folder) & 07777, 0700u);
            ASSERT_EQ(::chown(QFile::encodeName(r.folder).constData(), ::geteuid(), ::getegid()), 0);
        } else {
            EXPECT_EQ(r.link, QFileInfo(r.folder).isSymLink());
            ASSERT_TRUE(QFile::remove(r.folder));
            rename(moved, r.folder);
        }
    }
    taken = InputsDigestsTaken();
    EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
    EXPECT_EQ(InputsDigestsTaken(), taken);
}

namespace {

// The entry of the case file at path in the cache folder.
QString EntryOf(const QString& path)
{
    const QByteArray name =
        QCryptographicHash::hash(QFile::encodeName(QFileInfo(path).absoluteFilePath()), QCryptographicHash::Sha256).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/zeltan/case-inputs/" +
           QString::fromLatin1(name);
}

}  // namespace

TEST(RememberedInputs, ARepeatedCheckReadsNoSettledMarkOrEntryAgainAndFindsOutEveryChangeOfThem)
{
    const QByteArray solved = CaseBytes(5);
    const QByteArray digest = CaseFileInputsDigest(solved);
    const QByteArray otherDigest = CaseFileInputsDigest(CaseBytes(6));
    ASSERT_NE(digest, otherDigest);
    auto rename = [](const QString& from, const QString& to) {
        ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    };
    auto editInPlace = [](const QString& file, const QByteArray& bytes, qsizetype at) {
        const struct timespec was = ModifiedTime(file);
        WriteInPlace(file, bytes, at);
        SetModifiedTime(file, was);
    };
    // Each change of a case's entry or mark, with the state the next check must give and whether
    // it takes the digest again (the entry not trusted).
    using Change = std::function<void(const QString& entry, const QString& results, const QString& otherEntry)>;
    const struct {
        const char* name;
        Change change;
        ScenarioResultsState want;
        bool digested;
    } changes[] = {
        {"nothing", [](const QString&, const QString&, const QString&) {}, ScenarioResultsState::Current, false},
        {"the entry damaged in place, its size and time kept",
         [&](const QString& entry, const QString&, const QString&) {
             const QByteArray bytes = testfiles::ReadFile(entry);
             const qsizetype at = bytes.indexOf("\ninputs ") + 9;
             editInPlace(entry, bytes[at] == '0' ? "1" : "0", at);
         },
         ScenarioResultsState::Current, true},
        {"another case's entry renamed over it",
         [&](const QString& entry, const QString&, const QString& otherEntry) {
             testfiles::WriteFile(entry + ".new", testfiles::ReadFile(otherEntry));
             rename(entry + ".new", entry);
         },
         ScenarioResultsState::Current, true},
        {"the entry removed", [](const QString& entry, const QString&, const QString&) { QFile::remove(entry); },
         ScenarioResultsState::Current, true},
        {"a link to a copy of the entry in its place",
         [&](const QString& entry, const QString&, const QString&) {
             rename(entry, entry + ".copy");
             ASSERT_TRUE(QFile::link(entry + ".copy", entry));
         },
         ScenarioResultsState::Current, true},
        {"the mark edited in place to other inputs, its size and time kept",
         [&](const QString&, const QString& results, const QString&) {
             editInPlace(ResultsMarkPath(results), otherDigest.toHex(), 15);
         },
         ScenarioResultsState::OtherInputs, false},
        {"the mark written again for no known inputs",
         [](const QString&, const QString& results, const QString&) { ASSERT_TRUE(WriteResultsMark(results, {})); },
         ScenarioResultsState::OtherInputs, false},
        {"the mark removed", [](const QString&, const QString& results, const QString&) { RemoveResultsMark(results); },
         ScenarioResultsState::Current, false},
    };

    // Solved cases written some seconds before the first check, which remembers their digests,
    // and checked again some seconds after it.
    QStringList paths;
    for (const auto& c : changes) {
        (void)c;
        paths << SolvedCase("settled", solved);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    for (const QString& path : paths)
        ASSERT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    for (const QString& path : paths)
        ASSERT_EQ(ScenarioResults(path), ScenarioResultsState::Current);

    for (qsizetype k = 0; k < paths.size(); ++k) {
        const auto& c = changes[k];
        const QString& path = paths[k];
        const QString results = ScenarioResultsPath(path);
        SCOPED_TRACE(c.name);
        // Checked again, by the scan and alone: neither the mark nor the entry is read again.
        const std::uint64_t read = MarksAndEntriesRead(), taken = InputsDigestsTaken();
        const QList<ScannedFileInfo> before = ScanFolder(QFileInfo(path).path());
        ASSERT_EQ(before.size(), 1);
        EXPECT_TRUE(before[0].Solved);
        EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::Current);
        EXPECT_EQ(MarksAndEntriesRead(), read);
        EXPECT_EQ(InputsDigestsTaken(), taken);

        c.change(EntryOf(path), results, EntryOf(paths[(k + 1) % paths.size()]));
        const QList<ScannedFileInfo> after = ScanFolder(QFileInfo(path).path());
        ASSERT_EQ(after.size(), 1);
        EXPECT_EQ(after[0].Solved, c.want == ScenarioResultsState::Current);
        EXPECT_EQ(ScenarioResults(path), c.want);
        EXPECT_EQ(InputsDigestsTaken(), taken + (c.digested ? 1 : 0));
    }
}

TEST(RememberedInputs, AChangeOfTheConfigurationIsFoundOutBetweenScans)
{
    // A program folder of the test's own, its configuration written some time before the scans,
    // and a case whose inputs name sources of the source list.
    const QByteArray programDir = qgetenv("ZELTAN_PROGRAM_DIR");
    const QString program = testenv::FreshDir("program");
    for (const char* name : {"ZELTAN.INI", "SOURCES.INI"})
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(programDir) + "/" + name, program + "/" + name));
    qputenv("ZELTAN_PROGRAM_DIR", program.toLocal8Bit());
    CaseModel limit = fixtures::SizedModel();
    fixtures::FillLimitCase(limit);
    QByteArray bytes;
    ASSERT_TRUE(BuildCaseBytes(limit, &bytes));
    const QString path = SolvedCase("configuration", bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));

    auto solved = [&] {
        const QList<ScannedFileInfo> scanned = ScanFolder(QFileInfo(path).path());
        return scanned.size() == 1 && scanned[0].Solved;
    };
    EXPECT_TRUE(solved());
    std::uint64_t taken = InputsDigestsTaken();
    EXPECT_TRUE(solved());
    EXPECT_EQ(InputsDigestsTaken(), taken);

    // Each file edited in place, its size and time kept: a source renamed, so that the case no
    // longer holds the inputs it was solved from; the name put back at once, perhaps in the same
    // tick of the clock; a comment of the configuration file changed, which changes no input.
    const struct {
        const char* file;
        const char* from;
        const char* to;
        bool stillSolved;
    } edits[] = {
        {"SOURCES.INI", "Sunflower", "Sunflowex", false},
        {"SOURCES.INI", "Sunflowex", "Sunflower", true},
        {"ZELTAN.INI", "; ZELTAN configuration", "; ZELTAN Configuration", true},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(std::string(e.file) + " " + e.to);
        const QString file = program + "/" + e.file;
        const qsizetype at = testfiles::ReadFile(file).indexOf(e.from);
        ASSERT_GE(at, 0);
        const struct timespec was = ModifiedTime(file);
        WriteInPlace(file, e.to, at);
        SetModifiedTime(file, was);
        taken = InputsDigestsTaken();
        EXPECT_EQ(solved(), e.stillSolved);
        EXPECT_EQ(InputsDigestsTaken(), taken + 1);
        EXPECT_EQ(CaseFileInputsDigestAt(path), FullDigest(path));
    }
    qputenv("ZELTAN_PROGRAM_DIR", programDir);
}

TEST(RegularFilesOnly, PipesAndLinksToPipesAreToldOrSkippedWithoutWaiting)
{
    const QString dir = testenv::FreshDir("pipes");
    const QString pipe = dir + "/pipe.zeltan", link = dir + "/link.zeltan", good = dir + "/good.zeltan";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, link));
    const QByteArray solved = CaseBytes(5);
    testfiles::WriteFile(good, solved);
    // Results beside every case, marked; the link's results, its mark, a list and an analysis
    // are pipes too.
    for (const QString name : {"pipe", "link", "good"}) {
        testfiles::WriteFile(dir + "/" + name + ".txt", Values());
        ASSERT_TRUE(WriteResultsMark(dir + "/" + name + ".txt", CaseFileInputsDigest(solved)));
    }
    const QString pipeResults = dir + "/other.zeltan", pipeList = dir + "/list.zmalst", pipeAnalysis = dir + "/a.zeltanma";
    for (const QString& p : {dir + "/other.txt", ResultsMarkPath(dir + "/other.txt"), pipeList, pipeAnalysis})
        ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
    testfiles::WriteFile(pipeResults, solved);

    const QString failures = Bounded([&] {
        QStringList failures;
        auto expect = [&](bool ok, const QString& what) {
            if (!ok)
                failures << what;
        };
        // The scan lists the link (the pipe itself is no file of the listing) with its reason.
        const QList<ScannedFileInfo> scanned = ScanFolder(dir);
        for (const ScannedFileInfo& info : scanned) {
            if (info.CaseName == "good") {
                expect(info.Readable && info.Solved, "the good case is read and solved");
            } else if (info.CaseName == "other") {
                expect(info.Readable && !info.Solved, "a case whose results file is a pipe is read, unsolved");
            } else {
                expect(!info.Readable && info.Problem.contains("pipe"), "the scan tells " + info.CaseName + ": " + info.Problem);
                expect(!info.Solved, "a pipe's marked results are not its case's");
            }
        }
        expect(scanned.size() == 3, "the scan lists the link and the two cases");
        for (const QString& p : {pipe, link}) {
            const CaseHeaderResult header = ReadCaseHeader(p);
            expect(header.status == CaseHeaderStatus::Unreadable && header.reason.contains("pipe"), "header of " + p);
            expect(ScenarioResults(p) == ScenarioResultsState::OtherInputs, "results of " + p);
            expect(CaseFileInputsDigestAt(p).isEmpty(), "digest of " + p);
        }
        // A pipe as results file, as mark: no results, no mark that matches.
        expect(ScenarioResults(pipeResults) == ScenarioResultsState::Missing, "a pipe as results file");
        const ResultsMark mark = ReadResultsMark(dir + "/other.txt");
        expect(mark.present && mark.digest.isEmpty(), "a pipe as mark");
        AppState app;
        NewCase(*std::make_unique<CaseModel>(), app);
        QString why;
        expect(!ReadMaResults(dir + "/other.txt", 1, app, &why) && why.contains("pipe"), "results read: " + why);
        ScenarioList list;
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, link);
            expect(!PrepareIndicators({good, link}, app), "the weight command's collection");
            dialogs.ExpectMsgBox(platform::vbOK, link);
            expect(!Read_Ma_Table({good, link}, app), "the values of the scenarios");
            dialogs.ExpectMsgBox(platform::vbOK, "pipe");
            expect(!ImportScenarioList(pipeList, list, app), "a list that is a pipe");
            dialogs.ExpectMsgBox(platform::vbOK, "pipe");
            expect(!OpenAnalysis(pipeAnalysis, list, app), "an analysis that is a pipe");
            if (::testing::Test::HasFailure())
                failures << "a question not asked as expected";
        }
        return failures.join("; ");
    });
    EXPECT_EQ(failures.toStdString(), "");
}
