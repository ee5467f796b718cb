// The files the case manager and the analysis read as cases, results, marks and lists: only
// regular files (a pipe, or a link to one, is told or skipped without waiting on it), and the
// digest of the inputs a case file holds, remembered with the file's identity: a check takes it
// without reading the file while the file is as it was, and finds out every change of it.
#include "FixtureCase.h"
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

#include <QDir>
#include <QDirIterator>
#include <QFile>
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
    const QByteArray solvedDigest = CaseFileInputsDigest(solved);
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
        const struct timespec was = ModifiedTime(path);
        WriteInPlace(path, other.mid(first, 1), first);
        SetModifiedTime(path, was);
        EXPECT_EQ(ScenarioResults(path), ScenarioResultsState::OtherInputs);
    }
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
