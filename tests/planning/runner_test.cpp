// Return codes of the modelling system, the process runner and the results readers.
#include "TestFiles.h"
#include "TestEnv.h"
#include "planning/ModelRunner.h"
#include "planning/ResultsReader.h"
#include "platform/runtime/HostPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace zeltan;
using testfiles::WriteFile;

namespace {

}  // namespace

// Each test feeds a fixed input to one small part of a model run and compares the outcome with
// values worked out by hand. Together they follow a run in order: naming the return code, starting
// the program, clearing old results, reading the new ones, and taking the input folder with its
// lock. The readers fill the shared CaseModel and AppState and report through a status whose
// opened and complete flags are checked apart from the numbers. Files go into folders from
// FreshDir, except in the last test, which works in the real input and data folders.
TEST(GamsReturnMessage, CodesAndStatusTexts)
{
    // A code splits into a = code mod 100 and b = code / 100, each with its own text. For 203, a =
    // 3 gives "execution error" and b = 2 the line after it; 100 has a = 0, so b's text stands
    // alone without a line end. Positive numbers follow "Error" after two blanks, a negative one
    // after a single blank, its sign taking the other's place.
    const struct {
        int code;
        const char* message;
        const char* status;
    } cases[] = {
        {0, "Gams completed successfully.", "Gams completed successfully."},
        {3, "execution error", "Error  3: execution error"},
        {203, "execution error\r\ncould not run gamsparm script", "Error  203: execution error\r\ncould not run gamsparm script"},
        {100, "could not create process dir", "Error  100: could not create process dir"},
        {1000, "Gams call missing input string.", "Error  1000: Gams call missing input string."},
        {2000, "Error shelling out to Gams.", "Error  2000: Error shelling out to Gams."},
        {12, "", "Error  12: "},
        {-1, "", "Error -1: "},
        {1512, "\r\n", "Error  1512: \r\n"},  // a = 12, b = 15: a line end and no texts
        {702, "compilation error\r\n", "Error  702: compilation error\r\n"},  // a = 2, b = 7: no text for b
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GamsReturnMessage(c.code), QString::fromLatin1(c.message)) << c.code;
        EXPECT_EQ(GamsStatusText(c.code), QString::fromLatin1(c.status)) << c.code;
    }
}

TEST(ModelRunner, MissingExecutableGivesMinusOne)
{
    AppState app;
    // Nothing is put into this folder, so the start itself fails.
    app.GamsExePath = testenv::FreshDir("nogams") + "\\gams.exe";
    struct Observer : RunObserver {
        int busyOff = 0;
        // Adds 1 only for SetBusy(false), so the count shows that the busy state is released
        // exactly once even though no process ran.
        void SetBusy(bool busy) override { busyOff += !busy; }
    } observer;
    EXPECT_EQ(RunGamsCommand(app, {"model.gms"}, 3, true, observer), -1);
    EXPECT_EQ(observer.busyOff, 1);
    // The child's own exit code comes back unchanged, which keeps it distinct from the -1 of a
    // failed start.
    EXPECT_EQ(ExecuteAndWait("/bin/sh", {"-c", "exit 7"}, 3), 7);
}

TEST(ModelRunner, CommandLineKeepsBlanksInsideArguments)
{
    AppState app;
    app.GamsExePath = "/opt/model system/gams.exe";
    app.ModelLogPath = "C:\\Zeltan\\model.log";
    // Program and arguments stay separate, so the blank in "model system" cannot split the path.
    // The ".exe" ending is dropped and the C:\Zeltan prefix of the log becomes the data folder.
    const ModelCommandLine line = MainModelCommand(app);
    EXPECT_EQ(line.program, "/opt/model system/gams");
    // Asserted rather than expected, because the checks below index the list.
    ASSERT_EQ(line.arguments.size(), 4);
    EXPECT_TRUE(line.arguments[0].endsWith("/model.gms"));
    EXPECT_EQ(line.arguments[1], "lo=2");
    EXPECT_EQ(line.arguments[2], "lf=" + platform::DataFolder() + "/model.log");
    EXPECT_EQ(line.arguments[3], "LP=Cplex");
}

TEST(ModelRunner, DeletesTheOldResultsButNeverTheCase)
{
    const QString dir = testenv::FreshDir("results");
    AppState app;
    // The results name is derived from this path by changing its ending. The capitals matter: an
    // ending that went unrecognised could leave the case's own name as the one to delete.
    app.CasePath = dir + "/Case.ZELTAN";
    WriteFile(app.CasePath, "case");
    WriteFile(dir + "/Case.txt", "old results");
    EXPECT_TRUE(DeleteCaseTextFile(app));
    EXPECT_FALSE(QFile::exists(dir + "/Case.txt"));
    EXPECT_TRUE(QFile::exists(app.CasePath));
    EXPECT_TRUE(DeleteCaseTextFile(app));  // nothing to delete
}

TEST(ResultsReader, Fields)
{
    QString line = "\t  label   12.5\t8  \t";
    // A run of blanks and tabs counts as one separator here, and the line passed in is itself
    // changed: its tabs are gone afterwards. SplitOnBlank below instead cuts at each blank, so two
    // in a row give an empty field.
    EXPECT_EQ(SplitLineFields(line), QStringList({"label", "12.5", "8"}));
    EXPECT_FALSE(line.contains('\t'));
    QString empty = " \t ";
    EXPECT_TRUE(SplitLineFields(empty).isEmpty());
    EXPECT_EQ(SplitOnBlank("a  b"), QStringList({"a", "", "b"}));
}

TEST(ResultsReader, CapacitiesAndShortFiles)
{
    const QString dir = testenv::FreshDir("read");
    CaseModel m;
    AppState app;
    m.GamsTechnologyCount = 3;
    m.YearCount = 2;
    app.CaseTextPath = dir + "/case.txt";
    // Three lines are skipped, then each technology has a line with a label and one value per
    // year. "12,5" reads as 12 because the number ends at the comma, and "3E2" as 300.
    WriteFile(app.CaseTextPath, "1 2\r\n1 2\r\nheader\r\ncentr_Tech1_1   12.5\t8\r\nx 12,5 3E2\r\n");
    ResultsReadStatus s = ReadResultsFile(m, app);
    EXPECT_TRUE(s.opened);
    EXPECT_FALSE(s.complete);  // the third element's line is missing
    EXPECT_EQ(m.ResultsMatrix(1, 1), 12.5);
    EXPECT_EQ(m.ResultsMatrix(1, 2), 8);
    EXPECT_EQ(m.ResultsMatrix(2, 1), 12);
    EXPECT_EQ(m.ResultsMatrix(2, 2), 300);
    EXPECT_EQ(m.ResultsMatrix(3, 2), 0);
    // The matrix is sized by the technology count, not by the lines found, so the missing third
    // row exists and holds 0.
    EXPECT_EQ(m.ResultsMatrix.UBound(1), 3);

    m.GamsTechnologyCount = 1;
    WriteFile(app.CaseTextPath, "\n\n\nlabel 1\n");  // LF only, one field short
    s = ReadResultsFile(m, app);
    EXPECT_FALSE(s.complete);
    // The value that is present is kept even though the line is one short of the two years.
    EXPECT_EQ(m.ResultsMatrix(1, 1), 1);

    WriteFile(app.CaseTextPath, "\r\n\r\n\r\nlabel 1 2\r\n");
    EXPECT_TRUE(ReadResultsFile(m, app).complete);
    app.CaseTextPath = dir + "/missing.txt";
    EXPECT_FALSE(ReadResultsFile(m, app).opened);
}

TEST(ResultsReader, IndicatorValuesByNumber)
{
    const QString dir = testenv::FreshDir("ma");
    AppState app;
    app.IndicatorValue.ReDim(100, 26);
    // A marker that neither the file's value 10 nor a cleared 0 could produce, so a write to the
    // unnamed number 1 would show.
    app.IndicatorValue(4, 1) = -7;
    QStringList values;
    for (int k = 1; k <= 26; ++k)
        values << QString::number(k * 10);
    // The first line names indicator numbers, and number k takes the k-th value of the second line
    // whatever the order of naming: 3 gets 30, 26 gets 260. Number 0 has no value and reads as 0.
    WriteFile(dir + "/r.txt", ("5 3 26 0\r\n" + values.join(" ") + "\r\n").toLatin1());
    ResultsReadStatus s = ReadMaResults(dir + "/r.txt", 4, app);
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(app.IndicatorValue(4, 3), 30);
    EXPECT_EQ(app.IndicatorValue(4, 5), 50);
    EXPECT_EQ(app.IndicatorValue(4, 26), 260);
    EXPECT_EQ(app.IndicatorValue(4, 0), 0);
    EXPECT_EQ(app.IndicatorValue(4, 1), -7);  // not named on line 1: unchanged

    // Numbers outside 0..26 and a short value line: ignored and read as 0, and reported.
    WriteFile(dir + "/bad.txt", "2 27 -1 abc\r\n1.5 2.5\r\n");
    s = ReadMaResults(dir + "/bad.txt", 5, app);
    EXPECT_FALSE(s.complete);
    EXPECT_EQ(app.IndicatorValue(5, 2), 2.5);
    EXPECT_EQ(app.IndicatorValue(5, 0), 0);  // "abc" reads as 0
    WriteFile(dir + "/empty.txt", "");
    EXPECT_FALSE(ReadMaResults(dir + "/empty.txt", 6, app).complete);
    // The file is good, but row 101 lies past the last row, 100, so the read is reported as
    // incomplete.
    EXPECT_FALSE(ReadMaResults(dir + "/r.txt", 101, app).complete);
}

TEST(ResultsReader, NumbersBeyondTheDoubleRangeReadAsMissing)
{
    const QString dir = testenv::FreshDir("overflow");
    CaseModel m;
    AppState app;
    m.GamsTechnologyCount = 1;
    m.YearCount = 3;
    app.CaseTextPath = dir + "/case.txt";
    // All three fields are there, yet 1E+999 exceeds the largest double (about 1.8E308). It is
    // stored as 0 rather than infinity, and complete turns false.
    WriteFile(app.CaseTextPath, "\r\n\r\n\r\nlabel 5 1E+999 -1E+999\r\n");
    const ResultsReadStatus s = ReadResultsFile(m, app);
    EXPECT_TRUE(s.opened);
    EXPECT_FALSE(s.complete);
    EXPECT_EQ(m.ResultsMatrix(1, 1), 5);
    EXPECT_EQ(m.ResultsMatrix(1, 2), 0);
    EXPECT_EQ(m.ResultsMatrix(1, 3), 0);

    app.IndicatorValue.ReDim(100, 26);
    QStringList values;
    for (int k = 1; k <= 26; ++k)
        values << (k == 2 ? QString("1E+999") : QString::number(k));
    WriteFile(dir + "/r.txt", ("1 2 3\r\n" + values.join(" ") + "\r\n").toLatin1());
    const ResultsReadStatus ma = ReadMaResults(dir + "/r.txt", 7, app);
    EXPECT_FALSE(ma.complete);
    EXPECT_EQ(app.IndicatorValue(7, 1), 1);
    EXPECT_EQ(app.IndicatorValue(7, 2), 0);
    // The unreadable second value still holds its position, so number 3 gets the third value and
    // not a shifted one.
    EXPECT_EQ(app.IndicatorValue(7, 3), 3);
}

// A link at the input folder's lock file refuses the run with what stands there, whose it is, and
// that removing it lets the run go on. Once it is gone, the run takes the folder and removes the
// temporaries of this user's saves that a program ended mid-run left in the input folder and
// beside the case; other hidden files stay.
TEST(ModelRunner, ALinkAtTheLockIsNamedWithItsOwnerAndLeftoverTemporariesGo)
{
    const QString input = platform::HostPath(QStringLiteral("C:\\Zeltan\\input"));
    ASSERT_TRUE(QDir().mkpath(input));
    const QString lock = input + "/" + kInputFolderLockName;
    // A lock file left by an earlier run would make creating the link fail.
    QFile::remove(lock);
    ASSERT_TRUE(QFile::link(input + "/elsewhere", lock));
    {
        const InputFolderRun run;
        // Busy stays false: the link is a failure with its own text, not a folder held by another
        // run.
        EXPECT_FALSE(run.Busy());
        const QString me = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        EXPECT_TRUE(run.Failure().contains("\r\n" + lock + "\r\nis a link of the user " + me +
                                           ", which a lock never follows. Remove the link, and the run can go on."))
            << run.Failure().toStdString();
    }
    ASSERT_TRUE(QFile::remove(lock));

    const QString dir = testenv::FreshDir("leftovers");
    AppState app;
    app.CasePath = dir + "/Case.zeltan";
    app.ModelLogPath = QStringLiteral("C:\\Zeltan\\model.log");
    const QString data = QFileInfo(platform::HostPath(app.ModelLogPath)).absolutePath();
    // The names to be removed are a dot, the name of a file that a run writes, twelve hexadecimal
    // digits and ".tmp".
    const QStringList left{input + "/.int_rate.txt.0123456789ab.tmp", dir + "/.Case.txt.00000000abcd.tmp",
                           dir + "/.Case.txt.inputs.0000000000ff.tmp", data + "/.model.log.123456789abc.tmp"};
    // Each of these misses the pattern in one way: the first belongs to the case file itself, the
    // second is no temporary, and the third has "x" in place of the twelve digits.
    const QStringList kept{dir + "/.Case.zeltan.0123456789ab.tmp", input + "/.hidden", dir + "/.Case.txt.x.tmp"};
    for (const QString& f : left + kept)
        WriteFile(f, "x");
    {
        InputFolderRun run;
        ASSERT_TRUE(run.Failure().isEmpty()) << run.Failure().toStdString();
        // The constructor is given no AppState, so only this call tells the run which case and log
        // it is for. An empty text means success.
        EXPECT_EQ(run.TakeResults(app), "");
    }
    for (const QString& f : left)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    // The input folder is not a fresh one, so the file kept there would otherwise stay behind for
    // later tests.
    for (const QString& f : kept)
        QFile::remove(f);
}
