// The run report: its outcome per return code, the log from the execution phase coloured, the
// kept view, OK; a failed compilation through a fake modelling system; and the whole user path
// with the real stand-in, which leaves main-window.png, run-report.png and results-window.png in
// the build folder.
#include "FixtureCase.h"
#include "RunReportDriver.h"
#include "ScriptedDialogs.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "casemodel/TechnologySet.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chSideBar.h"
#include "controls/chrome/chSideTab.h"
#include "controls/chrome/chToolButton.h"
#include "planning/ModHighlight.h"
#include "planning/ModelRunner.h"
#include "planning/frmGAMSReport.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/RichText.h"
#include "results/frmResults.h"
#include "shell/InputTree.h"
#include "utils/modUtilsForms.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace zeltan;
using namespace platform;

namespace {

constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kRed = 0x0000FF;

void WriteLog(const QByteArray& text)
{
    QDir().mkpath(DataFolder());
    testfiles::WriteFile(HostPath(theApp().ModelLogPath), text);
}

// Runs action, which shows the run report modally; inspect sees the report once it is up and
// closes it with OK.
void WithRunReport(const std::function<void()>& action, const std::function<void(frmGAMSReport&)>& inspect)
{
    EXPECT_TRUE(WithRunReportShown(action, inspect));
}

int Find(const QString& text, const QString& word, int from = 0) { return int(text.indexOf(word, from)); }

// A modelling system of the test's own, the shell script given, standing in the folder dir as
// the one the program starts (and the case saved there) for the object's life.
class ModelStandIn {
public:
    ModelStandIn(const QString& dir, const QByteArray& script) : savedExe_(theApp().GamsExePath)
    {
        testfiles::WriteFile(dir + "/gams", script);
        QFile::setPermissions(dir + "/gams", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        theApp().GamsExePath = dir + "\\gams.exe";
        theApp().CasePath = dir + "/case.zeltan";
    }
    ~ModelStandIn() { theApp().GamsExePath = savedExe_; }
    ModelStandIn(const ModelStandIn&) = delete;
    ModelStandIn& operator=(const ModelStandIn&) = delete;

private:
    QString savedExe_;
};

}  // namespace

TEST_F(ShellWindows, RunReportOutcomePerReturnCode)
{
    mdiMain& main = Main();
    CaseModel& m = theCase();
    fixtures::FillFixtureCase(m);
    m.YearCount = 2;
    const QString dir = testenv::FreshDir("outcome");
    theApp().CaseTextPath = dir + "/case.txt";
    testfiles::WriteFile(theApp().CaseTextPath,
                         "1 2\r\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\nheader\r\n"
                         "e1   12.5\t8\r\ne2 1 2\r\ne3 3 4\r\n");
    WriteLog("--- Starting execution\r\nSOLVER STATUS 1 Normal Completion\r\n");
    frmResults::instance().ShowForm();

    main.SetStatus("Gams completed successfully.", 0);
    theApp().GamsReturnCode = 0;
    {
        frmGAMSReport& report = frmGAMSReport::instance();
        EXPECT_EQ(report.Caption(), " ");
        EXPECT_EQ(report.lblStatus->Caption(), "Gams completed successfully.");
        EXPECT_EQ(report.lblSolution->Caption(), "Solution Found; Check below for feasibility");
        EXPECT_EQ(report.lblSolution->ForeColor(), 0u);
        EXPECT_EQ(m.ResultsMatrix(1, 1), 12.5);
        EXPECT_EQ(m.ResultsMatrix(1, 2), 8);
        EXPECT_EQ(frmResults::instance().msfExplainedVariablesG1->TextMatrix(0, 2), "12.5");
        EXPECT_FALSE(frmResults::instance().cmdImportToExcel->isHidden());
        report.show();
        QTest::mouseClick(report.cmdOK, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        EXPECT_EQ(main.lblStatus->Caption(), "");
        EXPECT_FALSE(IsFormLoaded("frmGAMSReport"));
    }
    QFile::remove(theApp().CaseTextPath);
    {
        frmGAMSReport& report = frmGAMSReport::instance();
        EXPECT_EQ(report.lblSolution->Caption(), "Unfeasible Solution");
        EXPECT_EQ(report.lblSolution->ForeColor(), 255u);
        EXPECT_TRUE(frmResults::instance().cmdImportToExcel->isHidden());
        report.Unload();
    }
    main.SetStatus("Error  3: execution error", 255);
    theApp().GamsReturnCode = 3;
    {
        frmGAMSReport& report = frmGAMSReport::instance();
        EXPECT_EQ(report.lblStatus->Caption(), "Error  3: execution error");
        EXPECT_EQ(report.lblStatus->ForeColor(), 255u);
        EXPECT_EQ(report.lblSolution->Caption(), "");
        EXPECT_TRUE(frmResults::instance().cmdImportToExcel->isHidden());
        EXPECT_EQ(report.RTF->Text(), "--- Starting execution\nSOLVER STATUS 1 Normal Completion\n");
        report.Unload();
    }
}

// A failed move of the results names both paths and the cause: the status shows whole, and the
// headline and the log stand below it.
TEST_F(ShellWindows, RunReportShowsALongStatusWhole)
{
    const QString status = "Error -1: the results file /home/analyst/.local/share/zeltan/input/results.txt could not "
                           "be moved beside the case to /media/analyst/USB STICK/Ενέργεια/Σενάριο του 2030 με "
                           "περισσότερες ανανεώσιμες πηγές.txt: No space left on device";
    Main().SetStatus(status, 255);
    theApp().GamsReturnCode = -1;
    WithRunReport([] { frmGAMSReport::instance().Show(1); },
                  [&](frmGAMSReport& report) {
                      EXPECT_EQ(report.lblStatus->Caption(), status);
                      const QFontMetrics fm(report.lblStatus->Font());
                      const QRect need =
                          fm.boundingRect(QRect(0, 0, report.lblStatus->width(), 10000), Qt::TextWordWrap, status);
                      EXPECT_GT(need.height(), fm.height());
                      EXPECT_GE(report.lblStatus->height(), need.height());
                      EXPECT_GE(report.lblSolution->y(), report.lblStatus->geometry().bottom());
                      EXPECT_GE(report.RTF->y(), report.lblSolution->geometry().bottom());
                      EXPECT_LE(report.RTF->geometry().bottom(), report.cmdOK->y());
                  });
}

// After the first run of the program's life that went without its guardian (where /proc shows none
// of the program's processes), the run report's status says, whole and above the headline, that a
// run is not ended here if the program is killed; no later report says it again.
TEST_F(ShellWindows, TheFirstRunWithoutItsGuardianIsReportedWithWhatIsNotGuardedOnce)
{
    Main().SetStatus("Gams completed successfully.", 0);
    theApp().GamsReturnCode = 0;
    NoteUnguardedRun();
    WithRunReport([] { frmGAMSReport::instance().Show(1); },
                  [&](frmGAMSReport& report) {
                      EXPECT_EQ(report.lblStatus->Caption(),
                                "Gams completed successfully.\r\n" + QString::fromLatin1(kUnguardedRunNotice));
                      EXPECT_TRUE(report.lblStatus->Caption().contains("not ended if the program itself is killed"));
                      const QFontMetrics fm(report.lblStatus->Font());
                      const QRect need = fm.boundingRect(QRect(0, 0, report.lblStatus->width(), 10000), Qt::TextWordWrap,
                                                         report.lblStatus->Caption());
                      EXPECT_GE(report.lblStatus->height(), need.height());
                      EXPECT_GE(report.lblSolution->y(), report.lblStatus->geometry().bottom());
                  });
    // A later run without its guardian; OK cleared the status.
    Main().SetStatus("Gams completed successfully.", 0);
    NoteUnguardedRun();
    WithRunReport([] { frmGAMSReport::instance().Show(1); },
                  [&](frmGAMSReport& report) { EXPECT_EQ(report.lblStatus->Caption(), "Gams completed successfully."); });
    EXPECT_TRUE(TakeUnguardedRunNotice().isEmpty());
}

// A run that returned 0 with a results file that lacks elements or years, or cannot be read: the
// capacities it did not give are 0, and the headline says so in red instead of passing them for
// the solution.
TEST_F(ShellWindows, RunReportTellsOfAnIncompleteResultsFile)
{
    Main();
    CaseModel& m = theCase();
    fixtures::FillFixtureCase(m);
    m.YearCount = 2;
    const QString dir = testenv::FreshDir("incomplete");
    theApp().CaseTextPath = dir + "/case.txt";
    WriteLog("--- Starting execution\r\n");
    frmResults::instance().ShowForm();
    theApp().GamsReturnCode = 0;
    const QByteArray head = "1 2\r\n0 0\r\nheader\r\n";
    struct Case {
        QByteArray body;
        const char* headline;
        quint32 colour;
        double e3;   // the capacity of the third element in year 1, as the case holds it after
    };
    const Case cases[] = {
        {"e1 12.5 8\r\ne2 1 2\r\ne3 3 4\r\n", "Solution Found; Check below for feasibility", 0, 3},
        {"e1 12.5 8\r\n", kResultsIncomplete, 255, 0},                      // elements missing
        {"e1 12.5 8\r\ne2 1\r\ne3 3 4\r\n", kResultsIncomplete, 255, 3},     // a year missing
        {"e1 12.5 8\r\ne2 1 2\r\ne3 1e999 4\r\n", kResultsIncomplete, 255, 0},  // beyond a double
    };
    for (const Case& c : cases) {
        testfiles::WriteFile(theApp().CaseTextPath, head + c.body);
        frmGAMSReport& report = frmGAMSReport::instance();
        EXPECT_EQ(report.lblSolution->Caption(), QLatin1String(c.headline)) << c.body.constData();
        EXPECT_EQ(report.lblSolution->ForeColor(), c.colour) << c.body.constData();
        EXPECT_EQ(m.ResultsMatrix(1, 1), 12.5);
        EXPECT_EQ(m.ResultsMatrix(3, 1), c.e3) << c.body.constData();
        EXPECT_FALSE(frmResults::instance().cmdImportToExcel->isHidden());
        report.Unload();
    }
    // A results file that cannot be read.
    QFile::setPermissions(theApp().CaseTextPath, QFileDevice::WriteOwner);
    if (!QFile(theApp().CaseTextPath).open(QIODevice::ReadOnly)) {
        frmGAMSReport& report = frmGAMSReport::instance();
        EXPECT_EQ(report.lblSolution->Caption(), QLatin1String(kResultsUnreadable));
        EXPECT_EQ(report.lblSolution->ForeColor(), 255u);
        report.Unload();
    }
    QFile::setPermissions(theApp().CaseTextPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ShellWindows, RunReportColoursWholeWordsAndKeepsTheView)
{
    Main();
    QByteArray log = "Compilation, no errors\r\n--- Starting execution\r\n";
    log += "SOLVER STATUS 1 Normal Completion\r\n**** ERRORS Error ERROR error\r\nNormal completion\r\n";
    WriteLog(log);
    theApp().GamsReturnCode = 0;
    frmGAMSReport& report = frmGAMSReport::instance();
    RichText& box = *report.RTF;
    const QString text = box.Text();
    EXPECT_FALSE(text.contains("Compilation"));
    EXPECT_EQ(box.ColorAt(Find(text, "SOLVER STATUS")), kBlue);
    EXPECT_EQ(box.ColorAt(Find(text, "STATUS") + 5), kBlue);
    EXPECT_NE(box.ColorAt(Find(text, "Normal Completion")), kBlue);   // its letter case differs
    EXPECT_EQ(box.ColorAt(Find(text, "Normal completion")), kBlue);
    EXPECT_NE(box.ColorAt(Find(text, "ERRORS")), kRed);               // no whole word
    EXPECT_EQ(box.ColorAt(Find(text, "Error ")), kRed);
    EXPECT_EQ(box.ColorAt(Find(text, "ERROR ")), kRed);
    EXPECT_NE(box.ColorAt(Find(text, "error")), kRed);
    report.Unload();

    // The view the box had before the colouring is the one it has after it.
    RichText other;
    other.resize(300, 80);
    other.show();
    QString lines;
    for (int i = 0; i < 60; ++i)
        lines += QStringLiteral("line %1 STATUS\r\n").arg(i);
    other.SetText(lines);
    other.SetSelStart(37);
    other.ScrollToLine(20);
    const int first = other.FirstVisibleLine();
    EXPECT_GT(first, 0);
    HighlightWords(other, kBlue, StatusWords());
    EXPECT_EQ(other.SelStart(), 37);
    EXPECT_EQ(other.FirstVisibleLine(), first);
    EXPECT_EQ(other.ColorAt(Find(other.Text(), "STATUS", 300)), kBlue);
}

TEST_F(ShellWindows, AFailedCompilationShowsItsErrorInRed)
{
    mdiMain& main = Main();
    fixtures::FillFixtureCase(theCase());
    const QString dir = testenv::FreshDir("fakegams");
    // A modelling system that fails in compilation: its log holds no execution phase.
    const ModelStandIn model(dir, "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in lf=*) log=\"${a#lf=}\";; esac; done\n"
                         "printf '*** Error 140 in model.gms\\r\\n    Unknown symbol\\r\\n' > \"$log\"\nexit 2\n");
    WriteLog("--- Starting execution\r\nlast run's log\r\n");
    frmResults::instance().ShowForm();
    Settle();
    StdButton* update = frmResults::instance().cmdUpdateResults;
    WithRunReport([&] { QTest::mouseClick(update, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10)); },
                  [&](frmGAMSReport& report) {
                      EXPECT_EQ(report.lblStatus->Caption(), "Error  2: compilation error");
                      EXPECT_EQ(report.lblStatus->ForeColor(), 255u);
                      EXPECT_EQ(report.lblSolution->Caption(), "*** Error 140 in model.gms");
                      const QString text = report.RTF->Text();
                      EXPECT_FALSE(text.contains("last run"));
                      EXPECT_TRUE(text.contains("Unknown symbol"));
                      EXPECT_EQ(report.RTF->ColorAt(Find(text, "Error")), kRed);
                  });
    EXPECT_EQ(main.lblStatus->Caption(), "");   // OK cleared it
    EXPECT_TRUE(CaseHasUnsavedChanges(theCase(), theApp()));   // the inputs filled in since New
    EXPECT_TRUE(frmResults::instance().cmdImportToExcel->isHidden());
}

// A modelling system that cannot write its log (a full disk) says so on its error output: the
// status names the file and why, and the report shows what it said after the log, its last error
// as the cause, in red.
TEST_F(ShellWindows, WhatTheModelSaidOnItsErrorOutputIsShownInTheReport)
{
    Main();
    fixtures::FillFixtureCase(theCase());
    const QString dir = testenv::FreshDir("fullgams");
    const QString log = HostPath(theApp().ModelLogPath), results = dir + "/case.txt";
    const ModelStandIn model(dir, ("#!/bin/sh\n"
                          "echo '*** Error: the log file " + log + " cannot be written: No space left on device' >&2\n"
                          "echo '*** Error: the results file " + results + " cannot be written: No space left on device' >&2\n"
                          "echo '*** Status: execution error' >&2\nexit 3\n")
                             .toUtf8());
    frmResults::instance().ShowForm();
    Settle();
    StdButton* update = frmResults::instance().cmdUpdateResults;
    WithRunReport([&] { QTest::mouseClick(update, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10)); },
                  [&](frmGAMSReport& report) {
                      EXPECT_EQ(report.lblStatus->Caption(), "Error  3: execution error: the results file " + results +
                                                                 " cannot be written: No space left on device");
                      const QString cause = "*** Error: the results file " + results +
                                            " cannot be written: No space left on device";
                      EXPECT_EQ(report.lblSolution->Caption(), cause);
                      const QString text = report.RTF->Text();
                      EXPECT_TRUE(text.contains("--- Error output of the modelling system:\n*** Error: the log file " +
                                                log + " cannot be written: No space left on device\n" + cause +
                                                "\n*** Status: execution error"))
                          << text.toStdString();
                      EXPECT_EQ(report.RTF->ColorAt(Find(text, "Error", Find(text, "log file") - 20)), kRed);
                  });
    theApp().GamsErrorOutput.clear();
}

TEST_F(ShellWindows, EndToEndNewSaveOpenShowAndUpdateResults)
{
    mdiMain& main = Main();
    const QString dir = testenv::FreshDir("e2e");
    ScriptedDialogs dialogs;
    main.cmdNew_Click();
    fixtures::FillFixtureCase(theCase());
    theApp().CaseDirty = true;
    dialogs.ExpectSaveFile(dir + "/fixture");
    main.cmdSave_Click();
    const QString path = dir + "/fixture.zeltan";
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(main.lblCurrentUserName->Caption(), path);

    main.cmdNew_Click();
    EXPECT_EQ(main.lblCurrentUserName->Caption(), "New Case");
    EXPECT_EQ(theCase().GamsTechnologyCount, 0);
    main.cmdResults_Click(0);   // nothing to show without a technology set
    EXPECT_FALSE(IsFormLoaded("frmResults"));

    dialogs.ExpectOpenFile(path);
    main.cmdOpen_Click();
    EXPECT_EQ(main.lblCurrentUserName->Caption(), path);
    ASSERT_EQ(theCase().GamsTechnologyCount, 3);
    EXPECT_FALSE(theApp().CaseDirty);

    // "Show" in the opened Results panel.
    main.chtListOption[2]->HideExpand();
    Settle();
    ASSERT_TRUE(main.cmdResults[0]->isVisible());
    QTest::mouseClick(main.cmdResults[0], Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    Settle();
    ASSERT_TRUE(IsFormLoaded("frmResults"));
    frmResults& results = frmResults::instance();
    EXPECT_EQ(results.msfExplainedVariablesG1->Rows(), 9);
    EXPECT_EQ(results.msfExplainedVariablesG1->TextMatrix(3, 1), " Year 1");
    QFile::remove(HostPath(theApp().ModelLogPath));

    const QString shots = QString::fromLocal8Bit(qgetenv("ZELTAN_PROGRAM_DIR"));
    main.resize(1100, 760);
    WithRunReport([&] { QTest::mouseClick(results.cmdUpdateResults, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10)); },
                  [&](frmGAMSReport& report) {
                      // The report has read the results and the log: another copy may run meanwhile.
                      EXPECT_FALSE(InputFolderHeld());
                      EXPECT_TRUE(FileLock(HostPath(QStringLiteral("C:\\Zeltan\\input\\") + kInputFolderLockName), 0).Locked());
                      EXPECT_EQ(main.lblStatus->Caption(), "Gams completed successfully.");
                      EXPECT_EQ(main.lblStatus->ForeColor(), 0u);
                      EXPECT_EQ(report.lblSolution->Caption(), "Solution Found; Check below for feasibility");
                      const QString text = report.RTF->Text();
                      ASSERT_TRUE(text.startsWith("--- Starting execution")) << text.left(200).toStdString();
                      const int normal = Find(text, "Normal completion");
                      ASSERT_GE(normal, 0);
                      EXPECT_EQ(report.RTF->ColorAt(normal), kBlue);
                      report.resize(700, 500);
                      report.grab().save(shots + "/run-report.png");
                  });
    EXPECT_EQ(main.lblStatus->Caption(), "");
    EXPECT_TRUE(CaseHasUnsavedChanges(theCase(), theApp()));   // a save would add the plan
    EXPECT_FALSE(results.cmdImportToExcel->isHidden());
    EXPECT_EQ(theApp().CaseTextPath, dir + "/fixture.txt");
    double total = 0;
    for (int j = 1; j <= 3; ++j)
        total += theCase().ResultsMatrix(j, 1);
    EXPECT_GT(total, 0);
    EXPECT_EQ(results.msfExplainedVariablesG1->TextMatrix(0, 2), frmResults::ResultText(theCase().ResultsMatrix(1, 1), 3));
    Settle();
    main.grab().save(shots + "/main-window.png");
    results.grab().save(shots + "/results-window.png");
}

// A new case whose operation time fractions were never given is solved, but its plan produces no
// energy: the run report's headline names the missing input and its place in the input tree.
TEST_F(ShellWindows, ARunWithoutOperationTimeFractionsNamesThemInTheRunReport)
{
    mdiMain& main = Main();
    ScriptedDialogs dialogs;
    main.cmdNew_Click();
    CaseModel& m = theCase();
    fixtures::FillFixtureCase(m);
    for (int i = 1; i <= m.IntervalCount; ++i)
        m.OperationTimeFraction(i) = 0;
    theApp().CasePath = testenv::FreshDir("notime") + "/case.zeltan";
    frmResults::instance().ShowForm();
    Settle();
    WithRunReport([] { frmResults::instance().cmdUpdateResults_Click(); },
                  [&](frmGAMSReport& report) {
                      EXPECT_EQ(main.lblStatus->Caption(), "Gams completed successfully.");
                      EXPECT_TRUE(report.RTF->Text().contains("not available: no energy is produced"));
                      const QString headline = report.lblSolution->Caption();
                      EXPECT_TRUE(headline.startsWith("Solution Found")) << headline.toStdString();
                      EXPECT_TRUE(headline.contains("no operation time fractions")) << headline.toStdString();
                      EXPECT_TRUE(headline.contains(InputTreeNode(6).text)) << headline.toStdString();
                      EXPECT_TRUE(headline.contains("no energy is produced")) << headline.toStdString();
                      EXPECT_EQ(report.lblSolution->ForeColor(), 255u);
                  });
}

TEST_F(ShellWindows, TheStopControlEndsARunningModelAndNothingElseTakesInput)
{
    mdiMain& main = Main();
    fixtures::FillFixtureCase(theCase());
    const QString dir = testenv::FreshDir("slowgams");
    const ModelStandIn model(dir, "#!/bin/sh\nexec sleep 30\n");
    frmResults::instance().ShowForm();
    // The close box is refused and says how to stop the run.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbOK, "The model is running, and the window stays open until the run has ended. Wait for the "
                               "run to end, or stop it with \"Stop the run\"");
    bool sawBusy = false;
    QTimer stopper;
    stopper.setInterval(50);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (!main.cmdStopRun->isVisible() || !main.cmdStopRun->isEnabled())
            return;
        sawBusy = true;
        EXPECT_FALSE(main.SideBar->isEnabled());
        EXPECT_FALSE(main.MenuBar->isEnabled());
        EXPECT_FALSE(main.cmdNew->isEnabled() && main.bgTool->isEnabled());
        main.close();   // refused while the model runs
        EXPECT_TRUE(main.IsLoaded());
        main.cmdStopRun->click();
    });
    stopper.start();
    QString status;
    WithRunReport([] { frmResults::instance().cmdUpdateResults_Click(); },
                  [&](frmGAMSReport& report) { status = report.lblStatus->Caption(); });
    EXPECT_TRUE(sawBusy);
    EXPECT_EQ(status, QString::fromLatin1(kRunStopped));
    EXPECT_FALSE(main.cmdStopRun->isVisible());
    EXPECT_TRUE(main.SideBar->isEnabled());
}

// While the model runs, the stop control lies clear of every other control of the top bar and of
// the windows below it, whatever the window's size; the tool buttons look and are disabled as the
// menus are, and after the run each is as it was (Export and Print kept disabled without elements).
TEST_F(ShellWindows, DuringARunTheStopControlCoversNothingAndTheToolButtonsAreDisabled)
{
    mdiMain& main = Main();
    fixtures::FillFixtureCase(theCase());
    const QString dir = testenv::FreshDir("stoplayout");
    const ModelStandIn model(dir, "#!/bin/sh\nexec sleep 30\n");
    const QList<chToolButton*> tools = {main.cmdNew, main.cmdOpen, main.cmdSave, main.cmdExportToExcel, main.cmdToolPrint};
    const auto inMain = [&main](const QWidget* w) { return QRect(w->mapTo(&main, QPoint(0, 0)), w->size()); };
    struct Round {
        QSize size;
        bool exportPrint;
    };
    for (const Round& round : {Round{QSize(1024, 740), true}, Round{QSize(790, 560), false}}) {
        SCOPED_TRACE(round.size.width());
        main.resize(round.size);
        main.EnableExportPrint(round.exportPrint);
        frmResults::instance().ShowForm();
        Settle();
        const QList<QRect> before = {inMain(main.SideBar), inMain(main.ImageUP), inMain(main.bgTabBack)};
        bool sawBusy = false;
        QTimer stopper;
        stopper.setInterval(20);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (sawBusy || !main.cmdStopRun->isVisible() || !main.cmdStopRun->isEnabled())
                return;
            sawBusy = true;
            Settle();
            const QRect stop = inMain(main.cmdStopRun);
            EXPECT_TRUE(main.rect().contains(stop));
            for (const QWidget* w : {static_cast<QWidget*>(main.ImageUP), static_cast<QWidget*>(main.ImageDOWN),
                                     static_cast<QWidget*>(main.Image1), static_cast<QWidget*>(main.lblStatus),
                                     static_cast<QWidget*>(main.lblCurrentUserName), main.bgTool, main.bgTabBack,
                                     static_cast<QWidget*>(main.SideBar), static_cast<QWidget*>(main.MenuBar)})
                EXPECT_FALSE(w->isVisible() && stop.intersects(inMain(w))) << w->metaObject()->className();
            EXPECT_FALSE(main.MenuBar->isEnabled());
            for (chToolButton* b : tools) {
                EXPECT_FALSE(b->isEnabled()) << b->Caption().toStdString();
                EXPECT_TRUE(b->DisabledPictureShown()) << b->Caption().toStdString();
            }
            main.cmdStopRun->click();
        });
        stopper.start();
        WithRunReport([] { frmResults::instance().cmdUpdateResults_Click(); }, [](frmGAMSReport&) {});
        EXPECT_TRUE(sawBusy);
        Settle();
        EXPECT_TRUE(main.MenuBar->isEnabled());
        for (chToolButton* b : tools) {
            const bool enabled = round.exportPrint || (b != main.cmdExportToExcel && b != main.cmdToolPrint);
            EXPECT_EQ(b->isEnabled(), enabled) << b->Caption().toStdString();
            EXPECT_EQ(b->DisabledPictureShown(), !enabled) << b->Caption().toStdString();
        }
        // The top bar is laid out as before the run.
        EXPECT_EQ((QList<QRect>{inMain(main.SideBar), inMain(main.ImageUP), inMain(main.bgTabBack)}), before);
    }
    main.EnableExportPrint(true);
}

// The main window disables its windows while the model runs; once the run report is closed with
// Escape, "Update Results" is enabled, has the keyboard again (the click gave it), and is drawn as
// it was before the run.
TEST_F(ShellWindows, UpdateResultsIsDrawnEnabledAfterTheRunReportClosesWithEscape)
{
    mdiMain& main = Main();
    fixtures::FillFixtureCase(theCase());
    const QString dir = testenv::FreshDir("escapereport");
    const ModelStandIn model(dir, "#!/bin/sh\nexit 0\n");
    frmResults::instance().ShowForm();
    main.activateWindow();
    Settle();
    StdButton* update = frmResults::instance().cmdUpdateResults;
    update->setFocus(Qt::MouseFocusReason);
    Settle();
    ASSERT_TRUE(update->hasFocus());
    const QImage before = update->Surface().Image();

    bool escaped = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        Form* report = FindLoadedForm("frmGAMSReport");
        if (!report || !report->isVisible() || escaped)
            return;
        escaped = true;
        QTest::keyClick(report, Qt::Key_Escape);
    });
    poll.start();
    QTest::mouseClick(update, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(IsFormLoaded("frmGAMSReport"));
    Settle();
    EXPECT_TRUE(update->isEnabled());
    EXPECT_TRUE(update->hasFocus());
    EXPECT_TRUE(update->Surface().Image() == before);
}
