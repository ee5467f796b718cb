// A plan belongs to the inputs it was solved from, walked through the real main window, its case
// commands, the results window, the run report and the stand-in modelling system: a saved case
// solved, changed and saved under another name, solved again and opened later never shows,
// exports or saves the other case's plan; a run of a case whose inputs differ from its file asks
// to save it first; the case manager and the analysis take the results file beside a case file
// for its results only while that file holds the inputs they were solved from.
#include "FixtureCase.h"
#include "OtherUser.h"
#include "RecordingShell.h"
#include "RunReportDriver.h"
#include "ScriptedDialogs.h"
#include "LockHolder.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "XlsxDump.h"
#include "analysis/AnalysisModel.h"
#include "analysis/frmMCA.h"
#include "analysis/frmManager.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseTextPath.h"
#include "casemodel/NewCase.h"
#include "casemodel/ResultsMark.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "planning/ModelRunner.h"
#include "planning/frmGAMSReport.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/CurrentPrinter.h"
#include "platform/ui/FlexGrid.h"
#include "report/ReportDocument.h"
#include "report/frmSelectedForPublish.h"
#include "results/ResultsExport.h"
#include "results/frmHTML.h"
#include "results/frmPrintGrid.h"
#include "results/frmResults.h"
#include "shell/ShellWindows.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace zeltan;
using namespace platform;

namespace caseresults {

// Clicks Update Results and closes the run report with OK once it is up; false when no report
// came (nothing ran).
bool SolveWithUpdateResults()
{
    frmResults& results = frmResults::instance();
    results.ShowForm();
    return WithRunReportShown(
        [&] { QTest::mouseClick(results.cmdUpdateResults, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10)); });
}

// The value column of the results window, shown and made the active window again as after work
// in another window.
QStringList ShownValues()
{
    frmResults& results = frmResults::instance();
    results.ShowForm();
    results.NotifyChildActivated();
    QCoreApplication::processEvents();
    const FlexGrid& g = *results.msfExplainedVariablesG1;
    QStringList values;
    for (int r = 0; r < g.Rows(); ++r)
        values << g.TextMatrix(r, 2);
    return values;
}

// The capacities of the open case as the results window shows them.
QStringList PlanTexts()
{
    const CaseModel& m = theCase();
    QStringList values;
    for (int t = 1; t <= m.GamsTechnologyCount; ++t)
        for (int y = 1; y <= m.YearCount; ++y)
            values << frmResults::ResultText(m.ResultsMatrix(t, y), theApp().ResultDecimals);
    return values;
}

// The capacities a case file holds, read with the program's reader.
std::vector<double> StoredCapacities(const QString& path)
{
    CaseModel read;
    AppState readApp;
    NewCase(read, readApp);
    EXPECT_NE(ReadCaseFile(read, testfiles::ReadFile(path)).status, CaseReadStatus::Refused);
    std::vector<double> values;
    for (int t = 1; t <= read.GamsTechnologyCount; ++t)
        for (int y = 1; y <= read.YearCount; ++y)
            values.push_back(read.ResultsMatrix(t, y));
    return values;
}

// A change of the steam turbine's own demand, which changes the plan.
void RaiseDemand()
{
    CaseModel& m = theCase();
    for (int y = 1; y <= m.YearCount; ++y)
        for (int i = 1; i <= m.IntervalCount; ++i)
            m.DemandLDC(1, 2, 2, y, i) *= 3;
    theApp().CaseDirty = true;
}

const QString kChanges = "Would you like to save current document?";
const QString kBeforeRun = "Would you like to save current document before the run?";

// The results window's "Show All Output Results in Excel" (offered, as the results file of a run
// lies beside the case) and Print in its grid's Edit menu refuse a plan the case was not solved
// from, with the reason the capacity export gives: nothing is opened, no print preview comes.
// Print in the Edit menu of a right press in the results grid.
void PrintTheResultsGrid(mdiMain& main)
{
    FlexGrid& g = *frmResults::instance().msfExplainedVariablesG1;
    const QPoint cell(g.ColWidth(0) / 15 + g.ColWidth(1) / 15 + 10, 5);
    QTest::mousePress(g.viewport(), Qt::RightButton, Qt::NoModifier, cell);
    QTest::mouseRelease(g.viewport(), Qt::RightButton, Qt::NoModifier, cell);
    QMenu* menu = main.EditMenu();
    ASSERT_TRUE(menu->isVisible());
    for (QAction* a : menu->actions())
        if (a->text().remove(QLatin1Char('&')) == QLatin1String("Print"))
            a->trigger();
    menu->close();
    QCoreApplication::processEvents();
}

void ExpectRunValuesRefused(mdiMain& main, ScriptedDialogs& dialogs, const QString& reason)
{
    frmResults& results = frmResults::instance();
    results.ShowForm();
    results.NotifyChildActivated();
    QCoreApplication::processEvents();
    ASSERT_TRUE(results.cmdImportToExcel->isVisible());
    RecordingShell desktop;
    dialogs.ExpectMsgBox(vbOK, reason);
    QTest::mouseClick(results.cmdImportToExcel, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(dialogs.asked().back().prompt.contains("no results for its present inputs"));

    dialogs.ExpectMsgBox(vbOK, reason);
    PrintTheResultsGrid(main);
    EXPECT_EQ(dialogs.asked().back().title, "Print");
    EXPECT_FALSE(IsFormLoaded("frmPrintGrid"));
}

// A new case filled with the fixture's inputs and saved at path by File > Save.
void SavedFixtureCase(mdiMain& main, ScriptedDialogs& dialogs, const QString& path)
{
    main.cmdNew_Click();
    fixtures::FillFixtureCase(theCase());
    theApp().CaseDirty = true;
    dialogs.ExpectSaveFile(path);
    main.cmdSave_Click();
}

}  // namespace caseresults

using namespace caseresults;

TEST_F(ShellWindows, APlanIsNeverShownExportedOrSavedForInputsItWasNotSolvedFrom)
{
    mdiMain& main = Main();
    const QString dir = testenv::FreshDir("plans");
    const QString a = dir + "/A.zeltan", b = dir + "/B.zeltan";
    ScriptedDialogs dialogs;
    SavedFixtureCase(main, dialogs, a);

    // Case A solved: its plan is shown, and its print preview holds it.
    ASSERT_TRUE(SolveWithUpdateResults());
    const QStringList planA = PlanTexts();
    EXPECT_EQ(ShownValues(), planA);
    PrintTheResultsGrid(main);
    ASSERT_TRUE(IsFormLoaded("frmPrintGrid"));
    frmPrintGrid& preview = frmPrintGrid::instance();
    EXPECT_EQ(preview.fxgSrc->TextMatrix(1, 2), planA[0]);

    // An input changed: the plan shown is A's no more, and the window says so; the preview still
    // open prints it no more.
    RaiseDemand();
    dialogs.ExpectMsgBox(vbOK, "an input changed after the last run");
    userinput::Press(preview.cmdPrint);
    EXPECT_EQ(dialogs.asked().back().title, "Print");
    preview.Unload();
    QStringList shown = ShownValues();
    for (const QString& v : shown)
        EXPECT_EQ(v, "");
    EXPECT_TRUE(frmResults::instance().FrameTotalCapacity->Caption().contains("out of date"))
        << frmResults::instance().FrameTotalCapacity->Caption().toStdString();
    main.resize(1100, 760);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frmResults::instance().grab().save("results-out-of-date.png"));
    ExpectRunValuesRefused(main, dialogs, "an input changed after the last run");
    // Saved as B: the file holds no capacities, as a case never solved.
    dialogs.ExpectSaveFile(b);
    main.cmdSave_Click();
    for (double v : StoredCapacities(b))
        EXPECT_EQ(v, 0);

    // B solved, and No to saving it as another case is opened; then B opened again.
    ASSERT_TRUE(SolveWithUpdateResults());
    const QStringList planB = PlanTexts();
    ASSERT_NE(planB, planA);
    EXPECT_EQ(ShownValues(), planB);
    dialogs.ExpectMsgBox(vbNo, kChanges).ExpectOpenFile(a);
    main.cmdOpen_Click();
    EXPECT_EQ(theApp().CasePath, a);
    dialogs.ExpectOpenFile(b);
    main.cmdOpen_Click();
    ASSERT_EQ(theApp().CasePath, b);

    // B shows no plan, and says that the results of its run lie beside it unsaved; the export
    // writes none.
    shown = ShownValues();
    ASSERT_EQ(shown.size(), planA.size());
    EXPECT_NE(shown, planA);
    for (const QString& v : shown)
        EXPECT_EQ(v, "");
    EXPECT_TRUE(frmResults::instance().FrameTotalCapacity->Caption().contains("results not saved with the case"))
        << frmResults::instance().FrameTotalCapacity->Caption().toStdString();
    {
        RecordingShell desktop;
        dialogs.ExpectMsgBox(vbOK, "no results for its present inputs");
        main.cmdExportToExcel_Click();
        EXPECT_TRUE(desktop.opened.isEmpty());
    }
    ExpectRunValuesRefused(main, dialogs, "not saved with the case");

    // B solved and saved with its plan: opened again, it shows B's plan and exports it.
    ASSERT_TRUE(SolveWithUpdateResults());
    EXPECT_EQ(PlanTexts(), planB);
    dialogs.ExpectSaveFile(b).ExpectMsgBox(vbYes, "File already exists");
    main.cmdSave_Click();
    dialogs.ExpectOpenFile(a);
    main.cmdOpen_Click();
    dialogs.ExpectOpenFile(b);
    main.cmdOpen_Click();
    EXPECT_EQ(ShownValues(), planB);
    EXPECT_EQ(frmResults::instance().FrameTotalCapacity->Caption(), "Total Capacity (kW)");
    {
        RecordingShell desktop;
        main.cmdExportToExcel_Click();
        ASSERT_EQ(desktop.opened.size(), 1);
        const QJsonObject sheet = test::DumpSheet(test::DumpXlsx(desktop.opened[0]));
        EXPECT_EQ(frmResults::ResultText(test::DumpCell(sheet, "C2")["value"].toDouble(), theApp().ResultDecimals),
                  planB[0]);
        // The whole results file of B's run opens too.
        QTest::mouseClick(frmResults::instance().cmdImportToExcel, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        ASSERT_EQ(desktop.opened.size(), 2);
        EXPECT_EQ(QFileInfo(desktop.opened[1]).completeBaseName(), "B");
    }
}

TEST_F(ShellWindows, ARunOfACaseChangedSinceItsSaveAsksToSaveItFirst)
{
    mdiMain& main = Main();
    const QString dir = testenv::FreshDir("unsaved-run");
    const QString path = dir + "/case.zeltan";
    const QString results = dir + "/case.txt";
    ScriptedDialogs dialogs;
    SavedFixtureCase(main, dialogs, path);
    // The saved inputs solved: nothing to ask, however often.
    ASSERT_TRUE(SolveWithUpdateResults());
    ASSERT_TRUE(SolveWithUpdateResults());
    EXPECT_TRUE(dialogs.asked().size() == 1);

    RaiseDemand();
    const double raised = theCase().DemandLDC(1, 2, 2, 1, 1);
    // Cancel: nothing runs, the results of the saved inputs stay beside the file.
    const QByteArray savedResults = testfiles::ReadFile(results);
    dialogs.ExpectMsgBox(vbCancel, kBeforeRun);
    EXPECT_FALSE(SolveWithUpdateResults());
    EXPECT_EQ(dialogs.asked().back().title, "You have made changes on the current document");
    EXPECT_EQ(dialogs.asked().back().buttons, vbYesNoCancel + vbExclamation);
    EXPECT_EQ(testfiles::ReadFile(results), savedResults);

    // No: the run goes on as before, over the results beside the file.
    dialogs.ExpectMsgBox(vbNo, kBeforeRun);
    EXPECT_TRUE(SolveWithUpdateResults());
    EXPECT_NE(testfiles::ReadFile(results), savedResults);

    // Yes: the case is saved (here under another name), then solved beside its new file.
    const QString other = dir + "/raised.zeltan";
    dialogs.ExpectMsgBox(vbYes, kBeforeRun).ExpectSaveFile(other);
    EXPECT_TRUE(SolveWithUpdateResults());
    EXPECT_EQ(theApp().CasePath, other);
    EXPECT_TRUE(QFileInfo::exists(dir + "/raised.txt"));
    CaseModel read;
    AppState readApp;
    NewCase(read, readApp);
    ASSERT_EQ(ReadCaseFile(read, testfiles::ReadFile(other)).status, CaseReadStatus::Ok);
    EXPECT_EQ(read.DemandLDC(1, 2, 2, 1, 1), raised);

    // Yes with the save dialog cancelled: nothing runs.
    RaiseDemand();
    QFile::remove(dir + "/raised.txt");
    dialogs.ExpectMsgBox(vbYes, kBeforeRun).ExpectSaveFile(std::nullopt);
    EXPECT_FALSE(SolveWithUpdateResults());
    EXPECT_FALSE(QFileInfo::exists(dir + "/raised.txt"));
}

// A run changes what the questions before the case is left see only where a save would change
// the case file: a case saved unsolved and solved is asked about (a save adds the plan); solved
// again from the saved inputs, it is not, and a save writes the same bytes; a run refused before
// it starts (another copy of the program running the model, a case that cannot be run) changes
// nothing.
TEST_F(ShellWindows, ARunIsAskedAboutOnlyWhereASaveWouldChangeTheFile)
{
    mdiMain& main = Main();
    const QString dir = testenv::FreshDir("run-question");
    const QString path = dir + "/case.zeltan";
    ScriptedDialogs dialogs;
    auto expectAsked = [&] {
        dialogs.ExpectMsgBox(vbCancel, kChanges);
        EXPECT_EQ(main.Commands().AskToSave(), vbCancel);
    };
    auto expectNotAsked = [&](const char* after) {
        SCOPED_TRACE(after);
        ScriptedDialogs none;   // any question fails
        EXPECT_EQ(main.Commands().AskToSave(), vbNo);
        EXPECT_FALSE(theApp().CaseDirty);
    };
    SavedFixtureCase(main, dialogs, path);
    ASSERT_TRUE(SolveWithUpdateResults());
    expectAsked();
    dialogs.ExpectSaveFile(path).ExpectMsgBox(vbYes, "File already exists");
    main.cmdSave_Click();
    const QByteArray saved = testfiles::ReadFile(path);

    ASSERT_TRUE(SolveWithUpdateResults());
    expectNotAsked("solved again");
    {
        testfiles::LockHolder otherCopy(HostPath(QStringLiteral("C:\\Zeltan\\input\\")) + kInputFolderLockName);
        ASSERT_TRUE(otherCopy.Holding());
        dialogs.ExpectMsgBox(vbOK, "still uses the input folder");
        EXPECT_FALSE(SolveWithUpdateResults());
    }
    expectNotAsked("refused: another copy runs the model");
    const QString again = dir + "/again.zeltan";
    dialogs.ExpectSaveFile(again);
    main.cmdSave_Click();
    EXPECT_TRUE(testfiles::ReadFile(again) == saved);

    // Two fuels of one name in the model's files: the case is saved, but not run.
    theCase().FuelNames(2) = theCase().FuelNames(1);
    dialogs.ExpectSaveFile(dir + "/samefuels.zeltan");
    main.cmdSave_Click();
    dialogs.ExpectMsgBox(vbOK, "are both written as");
    EXPECT_FALSE(SolveWithUpdateResults());
    expectNotAsked("refused: the case cannot be run");
}

// Values the model is not given (constraint pages that are not passed on, the curve of a load
// nothing serves, an interval's data by element, the case's description) changed after the run:
// the plan stays the case's in the results window, the export, the report, the saved file and
// the case opened again.
TEST_F(ShellWindows, AValueTheModelIsNotGivenLeavesThePlan)
{
    mdiMain& main = Main();
    const QString dir = testenv::FreshDir("ignored");
    const QString path = dir + "/case.zeltan";
    ScriptedDialogs dialogs;
    SavedFixtureCase(main, dialogs, path);
    ASSERT_TRUE(SolveWithUpdateResults());
    const QStringList plan = PlanTexts();
    ASSERT_EQ(ShownValues(), plan);

    CaseModel& m = theCase();
    m.PeakDemandElectric(1) += 100;
    m.ConstraintResPotential(1, 1) += 5;
    m.ConstraintFuelUpper(1, 2) += 5;
    m.ConstraintBalance(1, 1, 1, 1, 1) += 5;
    m.WindConstraintOn = !m.WindConstraintOn;
    m.SharePercentage += 10;
    m.ShareConstraintOn = !m.ShareConstraintOn;
    m.DemandLDC(1, 5, 5, 1, 1) += 50;
    m.TechYearIntervalData(1, 1, 1, 1) += 1;
    m.CaseDescription = "described after the run";
    theApp().CaseDirty = true;

    EXPECT_EQ(ShownValues(), plan);
    EXPECT_EQ(frmResults::instance().FrameTotalCapacity->Caption(), frmResults::ResultsCaption(ResultsState::Current));
    {
        RecordingShell desktop;
        main.cmdExportToExcel_Click();
        ASSERT_EQ(desktop.opened.size(), 1);
        const QJsonObject sheet = test::DumpSheet(test::DumpXlsx(desktop.opened[0]));
        EXPECT_EQ(frmResults::ResultText(test::DumpCell(sheet, "C2")["value"].toDouble(), theApp().ResultDecimals),
                  plan[0]);
    }
    ReportWriter report(m, theApp(), ShellReportSources());
    report.WriteTotalCapacitySection();
    EXPECT_FALSE(report.ReportHTML.contains("<td align='right'></td>")) << report.ReportHTML.toStdString();
    dialogs.ExpectSaveFile(path).ExpectMsgBox(vbYes, "File already exists");
    main.cmdSave_Click();
    std::vector<double> solved;
    for (int t = 1; t <= m.GamsTechnologyCount; ++t)
        for (int y = 1; y <= m.YearCount; ++y)
            solved.push_back(m.ResultsMatrix(t, y));
    EXPECT_EQ(StoredCapacities(path), solved);
    main.cmdNew_Click();
    dialogs.ExpectOpenFile(path);
    main.cmdOpen_Click();
    EXPECT_EQ(ShownValues(), plan);
}

namespace caseresults {

// The value column as the results window shows it now, without making it active again.
QStringList ValuesNow()
{
    const FlexGrid& g = *frmResults::instance().msfExplainedVariablesG1;
    QStringList values;
    for (int r = 0; r < g.Rows(); ++r)
        values << g.TextMatrix(r, 2);
    return values;
}

QString CaptionNow() { return frmResults::instance().FrameTotalCapacity->Caption(); }

// The results window says that its plan is out of date and shows no values.
void ExpectShownOutOfDate()
{
    EXPECT_TRUE(CaptionNow().contains("out of date")) << CaptionNow().toStdString();
    EXPECT_EQ(ValuesNow().join(""), "");
}

// A saved case solved, its results window shown and the active child window.
void SolvedCaseWithResultsActive(mdiMain& main, ScriptedDialogs& dialogs, const QString& path)
{
    SavedFixtureCase(main, dialogs, path);
    ASSERT_TRUE(SolveWithUpdateResults());
    ASSERT_EQ(ShownValues(), PlanTexts());
    ASSERT_EQ(CaptionNow(), "Total Capacity (kW)");
}

}  // namespace caseresults

TEST_F(ShellWindows, TheResultsWindowSeesAnInputChangedWhileItStaysTheActiveWindow)
{
    using namespace userinput;
    mdiMain& main = Main();
    ScriptedDialogs dialogs;
    SolvedCaseWithResultsActive(main, dialogs, testenv::FreshDir("settled") + "/case.zeltan");

    // The interest rate typed in its modal dialog, opened from the input tree, Enter to close it.
    WhenModal([](platform::Form& modal) {
        QApplication::setActiveWindow(&modal);
        QApplication::processEvents();
        QWidget* box = QApplication::focusWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, "5");
        QTest::keyClick(box, Qt::Key_Return);
    });
    main.TreeViewExplanatoryG1->ClickNode(13);
    ASSERT_EQ(theCase().InterestRate, 5);
    Settle();
    // The check waits until the input has settled, then the plan is shown no more.
    Timer::FireAll();
    ExpectShownOutOfDate();

    // Solved again (not saved first); then an input changed in a window beside it, ended by a
    // key released.
    dialogs.ExpectMsgBox(vbNo, kBeforeRun);
    ASSERT_TRUE(SolveWithUpdateResults());
    ASSERT_EQ(ValuesNow(), PlanTexts());
    RaiseDemand();
    QTest::keyRelease(main.TreeViewExplanatoryG1, Qt::Key_Return);
    Timer::FireAll();
    ExpectShownOutOfDate();

    // Solved again; an input changed with no input event at all: Results > Show sees it.
    dialogs.ExpectMsgBox(vbNo, kBeforeRun);
    ASSERT_TRUE(SolveWithUpdateResults());
    ASSERT_EQ(CaptionNow(), "Total Capacity (kW)");
    RaiseDemand();
    main.cmdResults_Click(0);
    Settle();
    ExpectShownOutOfDate();
}

TEST_F(ShellWindows, TheResultsCaptionsAreShownWholeAtTheDefaultWindowSizeAndOnASmallScreen)
{
    mdiMain& main = Main();
    ScriptedDialogs dialogs;
    SolvedCaseWithResultsActive(main, dialogs, testenv::FreshDir("caption") + "/case.zeltan");
    frmResults& results = frmResults::instance();
    CaptionFrame& frame = *results.FrameTotalCapacity;
    // The size the main window first opens at, and the one it takes on an 800x600 screen under a
    // window manager's frame.
    for (const QSize size : {QSize(1024, 740), QSize(790, 560)}) {
        main.resize(size);
        Settle();
        for (const QString& caption :
             {frmResults::ResultsCaption(ResultsState::Current), frmResults::ResultsCaption(ResultsState::OutOfDate),
              frmResults::ResultsCaption(ResultsState::OutOfDate, true),
              frmResults::ResultsCaption(ResultsState::None), frmResults::ResultsCaption(ResultsState::None, false, true),
              frmResults::ResultsCaption(ResultsState::None, false, true, true)}) {
            frame.SetCaption(caption);
            // The caption is centred in the header between 6 px from the left and 8 px from the
            // right edge; the decimals button covers the frame's right end; the frame lies in the
            // window.
            const int buttonLeft = results.FormatRslt1->geometry().left() - frame.geometry().left();
            const int room = std::min(frame.width() - 14, 2 * (buttonLeft - frame.width() / 2));
            EXPECT_EQ(frame.ShortenedCaption(room), caption) << "room " << room << " at " << size.width();
            EXPECT_LE(frame.mapTo(&results, QPoint(frame.width(), 0)).x(), results.width()) << size.width();
        }
    }
}

// Solved, then left without a save and opened again: the case holds no plan, but the results
// beside its file are of exactly its inputs. The window says that they were not saved with the
// case and that Update Results shows them again, which it does; for other inputs there are none.
TEST_F(ShellWindows, ResultsOfThePresentInputsBesideTheCaseAreToldAsNotSavedWithIt)
{
    mdiMain& main = Main();
    const QString path = testenv::FreshDir("unsaved-plan") + "/case.zeltan";
    ScriptedDialogs dialogs;
    SolvedCaseWithResultsActive(main, dialogs, path);
    const QStringList solved = PlanTexts();
    OpenLeavingChangesWithResultsShown(main, dialogs, path);
    EXPECT_EQ(CaptionNow(), "Total Capacity (kW): results not saved with the case - Update Results shows them");
    EXPECT_EQ(ValuesNow().join(""), "");
    // An export or a print refused says the same.
    const QString why = NoPlanReason(theCase(), theApp());
    EXPECT_TRUE(why.contains("not saved with the case") && why.contains("Update Results")) << why.toStdString();
    ASSERT_TRUE(SolveWithUpdateResults());
    EXPECT_EQ(ShownValues(), solved);
    EXPECT_EQ(CaptionNow(), "Total Capacity (kW)");

    OpenLeavingChangesWithResultsShown(main, dialogs, path);
    RaiseDemand();
    frmResults::instance().FillG1R();
    EXPECT_EQ(CaptionNow(), "Total Capacity (kW): no results for these inputs");
}

// The same case in a folder this user may read but not write: Update Results cannot write its
// results there, so the window and a refused export say to save the case in a folder of one's own
// instead of sending the user to Update Results. Tried as another user under root (to whom every
// folder is writable), else with the user's own folder made read-only.
TEST_F(ShellWindows, ResultsBesideACaseInAFolderThatCannotBeWrittenAskForASaveElsewhere)
{
    mdiMain& main = Main();
    QTemporaryDir shared(QDir::tempPath() + "/zeltan-readonly-XXXXXX");
    ASSERT_TRUE(shared.isValid());
    const QByteArray folder = QFile::encodeName(shared.path());
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    const QString path = shared.path() + "/case.zeltan";
    ScriptedDialogs dialogs;
    SolvedCaseWithResultsActive(main, dialogs, path);
    OpenLeavingChangesWithResultsShown(main, dialogs, path);
    ASSERT_EQ(CaptionNow(), "Total Capacity (kW): results not saved with the case - Update Results shows them");
    // 0 when both say where the case may be solved; 1 the caption, 2 the reason does not.
    const auto told = [] {
        frmResults::instance().FillG1R();
        const QString why = NoPlanReason(theCase(), theApp());
        return (CaptionNow() == "Total Capacity (kW): results not saved with the case - save it in a folder of your own"
                    ? 0
                    : 1) +
               (why.contains("Save the case in a folder of your own") && !why.contains("shows them again") ? 0 : 2);
    };
    if (testfiles::CanActAsOtherUser()) {
        // The other user may read the case's files whatever the umask they were written under.
        for (const QString& name : QDir(shared.path()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_EQ(::chmod(QFile::encodeName(shared.path() + '/' + name).constData(), 0644), 0);
        EXPECT_EQ(testfiles::AsOtherUser(told), 0);
    } else {
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
        EXPECT_EQ(told(), 0);
        ::chmod(folder.constData(), 0755);
    }
    // Writable again: Update Results shows them.
    frmResults::instance().FillG1R();
    EXPECT_EQ(CaptionNow(), "Total Capacity (kW): results not saved with the case - Update Results shows them");
}

// A case whose unsaved results lie beside its file, saved under another name with File > Save: the
// results window says at once what is true of the case's new file, that there are no results
// beside it, and so after Results > Show; it no longer offers the results file to export. The same
// for a case in a folder that this user may not write, told before the save to be saved in a
// folder of one's own (under root, who may write every folder, as the other user).
TEST_F(ShellWindows, TheResultsCaptionFollowsTheCaseSavedUnderAnotherName)
{
    mdiMain& main = Main();
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        // Root may write every folder: the folder is then one that the other user, as whom the
        // rest is done, may not write.
        const bool asOther = readOnly && testfiles::CanActAsOtherUser();
        QTemporaryDir old(QDir::tempPath() + "/zeltan-oldfolder-XXXXXX");
        ASSERT_TRUE(old.isValid());
        const QByteArray folder = QFile::encodeName(old.path());
        const QString path = old.path() + "/case.zeltan";
        ScriptedDialogs dialogs;
        SolvedCaseWithResultsActive(main, dialogs, path);
        OpenLeavingChangesWithResultsShown(main, dialogs, path);
        const auto writable = qScopeGuard([&] { ::chmod(folder.constData(), 0755); });
        QTemporaryDir own(QDir::tempPath() + "/zeltan-ownfolder-XXXXXX");
        ASSERT_TRUE(own.isValid());
        if (asOther) {
            ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
            ASSERT_EQ(::chown(QFile::encodeName(own.path()).constData(), testfiles::kOtherUid, testfiles::kOtherGid), 0);
            for (const QString& name : QDir(old.path()).entryList(QDir::Files | QDir::Hidden))
                ASSERT_EQ(::chmod(QFile::encodeName(old.path() + '/' + name).constData(), 0644), 0);
        } else if (readOnly) {
            ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
        }
        dialogs.ExpectSaveFile(own.path() + "/case.zeltan");
        // 0 when each look is right; else the first look that is not, counted from 1.
        const auto saved = [&] {
            if (readOnly)
                frmResults::instance().FillG1R();
            if (CaptionNow() != (readOnly ? "Total Capacity (kW): results not saved with the case - save it in a folder of your own"
                                          : "Total Capacity (kW): results not saved with the case - Update Results shows them") ||
                !frmResults::instance().cmdImportToExcel->isVisible())
                return 1;
            if (asOther)  // the test's settings folder is not the other user's to write
                dialogs.ExpectMsgBox(vbOK, "settings could not be saved");
            main.cmdSave_Click();
            Settle();
            if (CaptionNow() != "Total Capacity (kW): no results for these inputs")
                return 2;
            if (frmResults::instance().cmdImportToExcel->isVisible())
                return 3;
            main.cmdResults_Click(0);
            Settle();
            if (CaptionNow() != "Total Capacity (kW): no results for these inputs")
                return 4;
            return ::testing::Test::HasFailure() ? 5 : 0;  // a failure in a child is told only here
        };
        EXPECT_EQ(asOther ? testfiles::AsOtherUser(saved) : saved(), 0);
        if (asOther)
            dialogs.clear();  // the child answered the save dialog
    }
}

namespace caseresults {

// Whether the case manager lists the case file at path as solved (its row in bold) after a
// collect of its folder, and whether the analysis window's run of that case reads its indicator
// values from the results file beside it and ranks; a case whose results it does not take is
// told as one without results, and nothing is ranked.
void ExpectResultsTaken(ScriptedDialogs& dialogs, const QString& path, bool taken)
{
    OpenWindow("frmManager", OpenMode::Modeless);
    auto* manager = static_cast<frmManager*>(FindLoadedForm("frmManager"));
    ASSERT_TRUE(manager);
    manager->txtDir->setText(QFileInfo(path).path());
    QTest::mouseClick(manager->btnCollect, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    const QTreeWidget* list = manager->lstFiles;
    int rows = 0;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        if (list->topLevelItem(r)->text(0) == QFileInfo(path).completeBaseName()) {
            ++rows;
            EXPECT_EQ(list->topLevelItem(r)->font(0).bold(), taken) << "the case manager's row";
        }
    EXPECT_EQ(rows, 1);
    manager->Unload();

    // The ranking model itself is left out: only whether the run goes as far as ranking counts.
    McaActions& calls = McaCalls();
    const McaActions program = calls;
    bool ranked = false;
    calls.RunMultiCriteria = [&] { ranked = true; };
    calls.ExportMAToExcel = [](bool) {};
    OpenWindow("frmMCA", OpenMode::Modeless);
    auto* analysis = static_cast<frmMCA*>(FindLoadedForm("frmMCA"));
    ASSERT_TRUE(analysis);
    AddScenario(theScenarios(), theApp(), path);
    theApp().WeightsAssignable = true;   // as the weight command leaves it
    if (!taken)
        dialogs.ExpectMsgBox(vbOK, "The results for file " + path + " do not exist");
    QTest::mouseClick(analysis->cmdRun, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(ranked, taken) << "the analysis";
    calls = program;
    ClearScenarios(theScenarios(), theApp());
    analysis->Unload();
}

}  // namespace caseresults

TEST_F(ShellWindows, AResultsFileCountsForItsCaseOnlyWhileTheCaseFileHoldsTheInputsItWasSolvedFrom)
{
    mdiMain& main = Main();
    const QString dir = testenv::FreshDir("results-taken");
    const QString path = dir + "/case.zeltan", results = dir + "/case.txt";
    ScriptedDialogs dialogs;
    SavedFixtureCase(main, dialogs, path);
    ASSERT_TRUE(SolveWithUpdateResults());
    ExpectResultsTaken(dialogs, path, true);

    // An input changed and saved: the results beside the file are the old inputs' and stay as
    // they are, but they are the case's no more.
    const QByteArray solved = testfiles::ReadFile(results);
    RaiseDemand();
    dialogs.ExpectSaveFile(path).ExpectMsgBox(vbYes, "File already exists");
    main.cmdSave_Click();
    ExpectResultsTaken(dialogs, path, false);
    EXPECT_EQ(testfiles::ReadFile(results), solved);

    // Solved again from the saved inputs: they count again.
    ASSERT_TRUE(SolveWithUpdateResults());
    ExpectResultsTaken(dialogs, path, true);

    // Changed inputs solved without saving them, then the program left without saving.
    RaiseDemand();
    dialogs.ExpectMsgBox(vbNo, kBeforeRun);
    ASSERT_TRUE(SolveWithUpdateResults());
    ExpectResultsTaken(dialogs, path, false);
    dialogs.ExpectMsgBox(vbNo, kChanges);
    QTimer::singleShot(0, qApp, [&] { main.mnuExit_Click(); });
    QTimer guard;   // a way out that never ends the loop fails here rather than hang
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(120000);
    EXPECT_EQ(QApplication::exec(), 0);
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExpectResultsTaken(dialogs, path, false);

    // A results file without a mark, as earlier versions left it, counts as it always did.
    ASSERT_TRUE(QFile::remove(ResultsMarkPath(results)));
    ExpectResultsTaken(dialogs, path, true);
}

// The whole results file beside a case opens only while it is the run of the case's present
// inputs: a case reopened with its saved plan, after a run of unsaved changes rewrote the file
// beside it, refuses it and says so (no input changed: the plan in memory is the case's, and
// the exports and Print of it go on).
TEST_F(ShellWindows, TheWholeResultsFileOpensOnlyAsTheRunOfThePresentInputs)
{
    mdiMain& main = Main();
    const QString path = testenv::FreshDir("whole-file") + "/case.zeltan";
    ScriptedDialogs dialogs;
    SavedFixtureCase(main, dialogs, path);
    ASSERT_TRUE(SolveWithUpdateResults());
    dialogs.ExpectSaveFile(path).ExpectMsgBox(vbYes, "File already exists");
    main.cmdSave_Click();
    const QStringList saved = PlanTexts();

    // Changed inputs solved without saving them; the case opened again as saved.
    RaiseDemand();
    dialogs.ExpectMsgBox(vbNo, kBeforeRun);
    ASSERT_TRUE(SolveWithUpdateResults());
    dialogs.ExpectMsgBox(vbNo, kChanges).ExpectOpenFile(path);
    main.cmdOpen_Click();
    ASSERT_EQ(ShownValues(), saved);
    frmResults& results = frmResults::instance();
    ASSERT_TRUE(results.cmdImportToExcel->isVisible());
    {
        RecordingShell desktop;
        dialogs.ExpectMsgBox(vbOK, "comes from a run of other inputs than the case's plan");
        QTest::mouseClick(results.cmdImportToExcel, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        EXPECT_TRUE(desktop.opened.isEmpty());
        EXPECT_FALSE(dialogs.asked().back().prompt.contains("input changed")) << dialogs.asked().back().prompt.toStdString();
        EXPECT_TRUE(dialogs.asked().back().prompt.contains("changes that were not saved"));
        main.cmdExportToExcel_Click();
        EXPECT_EQ(desktop.opened.size(), 1);
        PrintTheResultsGrid(main);
        ASSERT_TRUE(IsFormLoaded("frmPrintGrid"));
        frmPrintGrid::instance().Unload();
    }

    // Solved again from the saved inputs: the file is theirs and opens.
    ASSERT_TRUE(SolveWithUpdateResults());
    {
        RecordingShell desktop;
        QTest::mouseClick(results.cmdImportToExcel, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        EXPECT_EQ(desktop.opened.size(), 1);
    }
}

// A plan a case file holds counts after Open only for the inputs the record after the file's last
// field names, as the opened case gives them to the model: not after an edit of the file outside
// the program that keeps its length, whether the editor ends the file with a line end (LF, CR LF)
// or not; not when anything else follows the last field (a damaged record, text in its place):
// then the plan is of no known inputs, and the window says so; nor when the case was saved while
// its technology set was out of step with the flags the file stores (the set the open builds
// marks other elements renewable). The results window, File > Export, Print of the grid and of
// the report, the next save, the case manager and the ranking agree; the file opened as saved,
// also with an editor's line end, keeps its plan. The case manager and the ranking take the
// results file beside a case by the inputs the case file holds, which a damaged record leaves as
// they were solved: its results stay the case's there.
TEST_F(ShellWindows, AnOpenedPlanCountsOnlyForTheInputsItWasSolvedFrom)
{
    mdiMain& main = Main();
    const QString dir = testenv::FreshDir("opened-plans");
    ScriptedDialogs dialogs;
    // What follows the fields in place of the record a save wrote.
    using Tail = std::function<QByteArray(const QByteArray& record)>;
    const Tail asSaved = [](const QByteArray& record) { return record; };
    const auto appended = [](const char* bytes) {
        return Tail([bytes](const QByteArray& record) { return record + bytes; });
    };
    struct Way {
        const char* name;
        bool edit;            // an investment cost edited in the file, its length kept
        Tail tail;
        bool current;         // the plan is shown, exported, printed and saved
        bool unknownInputs;   // not current, for the file does not tell the plan's inputs
        bool taken;           // the case manager and the ranking take the results beside the file
        std::function<void()> beforeSave = nullptr;   // a change to the solved case before its save
    };
    const Way ways[] = {
        {"opened as saved", false, asSaved, true, false, true},
        {"saved by an editor with LF", false, appended("\n"), true, false, true},
        {"saved by an editor with CR LF", false, appended("\r\n"), true, false, true},
        {"an input edited", true, asSaved, false, false, false},
        {"an input edited, saved with LF", true, appended("\n"), false, false, false},
        {"an input edited, saved with CR LF", true, appended("\r\n"), false, false, false},
        {"an input edited, two line ends", true, appended("\n\n"), false, true, false},
        {"an input edited, bytes after the record", true, appended(" "), false, true, false},
        {"an input edited, upper-case hexadecimal", true,
         [](const QByteArray& record) { return record.left(25) + record.mid(25).toUpper(); }, false, true, false},
        {"an input edited, the record cut", true, [](const QByteArray& record) { return record.chopped(20); }, false,
         true, false},
        {"an input edited, a wrong length byte", true,
         [](const QByteArray& record) { return char(record.size()) + record.mid(1); }, false, true, false},
        {"an input edited, text in place of the record", true,
         [](const QByteArray&) { return QByteArray("Plan solved from inputs as before\n"); }, false, true, false},
        {"an input edited, a line end in place of the record", true,
         [](const QByteArray&) { return QByteArray("\n"); }, false, true, false},
        {"the inputs as solved, text in place of the record", false,
         [](const QByteArray&) { return QByteArray("Plan solved from inputs as before\n"); }, false, true, true},
        {"saved with a renewable flag the set did not follow", false, asSaved, false, false, false,
         [] {
             TechnologyRecord& t = theCase().TechnologyTable(theCase().ElementTechnologyCode(1));
             t.Renewable = !t.Renewable;
         }},
    };
    // One case solved and saved with its plan. Each way is a copy of it (or a save of it after
    // the way's change) with a copy of its results and their mark beside it.
    const QString solved = dir + "/solved.zeltan";
    SavedFixtureCase(main, dialogs, solved);
    ASSERT_TRUE(SolveWithUpdateResults());
    const QStringList plan = PlanTexts();
    dialogs.ExpectSaveFile(solved).ExpectMsgBox(vbYes, "File already exists");
    main.cmdSave_Click();
    const QString solvedResults = CaseTextFileName(solved);
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const QString path = dir + QStringLiteral("/case%1.zeltan").arg(++n);
        if (way.beforeSave) {
            dialogs.ExpectOpenFile(solved);
            main.cmdOpen_Click();
            ASSERT_EQ(ShownValues(), plan);
            way.beforeSave();
            dialogs.ExpectSaveFile(path);
            main.cmdSave_Click();
        } else {
            ASSERT_TRUE(QFile::copy(solved, path));
        }
        const QString results = CaseTextFileName(path);
        ASSERT_TRUE(QFile::copy(solvedResults, results));
        ASSERT_TRUE(QFile::copy(ResultsMarkPath(solvedResults), ResultsMarkPath(results)));

        // The file rewritten: its fields (one input edited in place), then the tail.
        const QByteArray bytes = testfiles::ReadFile(path);
        const QByteArray label = "Plan solved from inputs ";
        const QByteArray record = bytes.right(1 + label.size() + 64);
        ASSERT_EQ(record.left(1 + label.size()), char(label.size() + 64) + label);
        QByteArray fields = bytes.chopped(record.size());
        if (way.edit) {
            CaseModel edited;
            AppState scratch;
            NewCase(edited, scratch);
            ASSERT_EQ(ReadCaseFile(edited, bytes).status, CaseReadStatus::Ok);
            edited.TechYearData(2, 1, 1) += 100;   // 800 or 1200, a text as long
            QByteArray editedFields;
            ASSERT_TRUE(BuildCaseBytes(edited, &editedFields));
            ASSERT_EQ(editedFields.size(), fields.size());
            ASSERT_NE(editedFields, fields);
            fields = editedFields;
        }
        testfiles::WriteFile(path, fields + way.tail(record));
        dialogs.ExpectOpenFile(path);
        main.cmdOpen_Click();
        ASSERT_EQ(theApp().CasePath, path);
        const bool current = way.current;
        const QString reason = way.unknownInputs ? "plan is of no known inputs" : "an input changed after the last run";

        const QStringList shown = ShownValues();
        EXPECT_EQ(shown == plan, current);
        EXPECT_EQ(CaptionNow(), frmResults::ResultsCaption(current ? ResultsState::Current : ResultsState::OutOfDate,
                                                           way.unknownInputs));
        {
            RecordingShell desktop;
            if (!current)
                dialogs.ExpectMsgBox(vbOK, reason);
            main.cmdExportToExcel_Click();
            EXPECT_EQ(desktop.opened.size(), current ? 1 : 0);
        }
        if (!current)
            dialogs.ExpectMsgBox(vbOK, reason);
        PrintTheResultsGrid(main);
        EXPECT_EQ(IsFormLoaded("frmPrintGrid"), current);
        if (current)
            frmPrintGrid::instance().Unload();
        ReportWriter report(theCase(), theApp(), ShellReportSources());
        report.WriteTotalCapacitySection();
        EXPECT_EQ(report.PlanWritten, current) << "File > Print";
        ExpectResultsTaken(dialogs, path, way.taken);
        const QString again = dir + QStringLiteral("/again%1.zeltan").arg(n);
        dialogs.ExpectSaveFile(again);
        main.cmdSave_Click();
        bool planSaved = false;
        for (double v : StoredCapacities(again))
            planSaved = planSaved || v != 0;
        EXPECT_EQ(planSaved, current);
        EXPECT_EQ(testfiles::ReadFile(again).endsWith(record), current && !way.edit);
    }
}

// The inputs' digest is taken once per action: a showing of the results window, an Update
// Results with its run report (and the results' mark takes one of the case as its file holds it,
// read back from the case's bytes), a re-check once typed input settles, a save.
TEST_F(ShellWindows, EachActionTakesTheDigestOfTheInputsOnce)
{
    mdiMain& main = Main();
    ScriptedDialogs dialogs;
    const QString path = testenv::FreshDir("digests") + "/case.zeltan";
    SavedFixtureCase(main, dialogs, path);
    Settle();
    Timer::FireAll();
    // Digests the action takes, including the check its input leaves for the results window.
    auto digests = [](const std::function<void()>& action) {
        const std::uint64_t before = InputsDigestsTaken();
        action();
        Settle();
        Timer::FireAll();
        Settle();
        return InputsDigestsTaken() - before;
    };
    EXPECT_EQ(digests([&] { ASSERT_TRUE(SolveWithUpdateResults()); }), 1u) << "Update Results, its mark included";
    EXPECT_EQ(CaptionNow(), frmResults::ResultsCaption(ResultsState::Current));
    frmResults::instance().Unload();
    EXPECT_EQ(digests([&] { main.cmdResults_Click(0); }), 1u) << "show";
    EXPECT_EQ(digests([&] { main.cmdResults_Click(0); }), 1u) << "show again";
    EXPECT_EQ(digests([&] {
                  RaiseDemand();
                  QTest::keyRelease(main.TreeViewExplanatoryG1, Qt::Key_Return);
              }),
              1u)
        << "re-check";
    EXPECT_EQ(CaptionNow(), frmResults::ResultsCaption(ResultsState::OutOfDate));
    dialogs.ExpectSaveFile(path).ExpectMsgBox(vbYes, "File already exists");
    EXPECT_EQ(digests([&] { main.cmdSave_Click(); }), 1u) << "save";
}

namespace caseresults {

// File > Print with the sections as they stand, OK: the report in its viewer.
frmHTML* PublishedReport(mdiMain& main)
{
    userinput::WhenModal([](Form& form) { userinput::Press(static_cast<frmSelectedForPublish&>(form).cmdOK); });
    main.mnuPrint->trigger();
    QCoreApplication::processEvents();
    auto* viewer = qobject_cast<frmHTML*>(FindLoadedForm("frmHTML"));
    EXPECT_TRUE(viewer && viewer->isVisible() && viewer->cmdSaveAsHTML->Enabled());
    return viewer;
}

}  // namespace caseresults

// A print preview of the results grid and a report left open while the case is solved again
// with other inputs hold an earlier plan: Print in the preview, Save as HTML and Print in the
// viewer tell so and write nothing. Made again, they hold the present plan and write it.
TEST_F(ShellWindows, AnEarlierPlanLeftOpenInAPreviewOrReportIsNeitherPrintedNorSaved)
{
    mdiMain& main = Main();
    ScriptedDialogs dialogs;
    const QString dir = testenv::FreshDir("held-plan");
    SolvedCaseWithResultsActive(main, dialogs, dir + "/case.zeltan");
    const QStringList earlier = PlanTexts();
    SetInstalledPrinters(QStringList{});  // the preview prints into a PDF file
    const auto noPrinter = qScopeGuard([] { SetInstalledPrinters(std::nullopt); });
    PrintTheResultsGrid(main);
    ASSERT_TRUE(IsFormLoaded("frmPrintGrid"));
    frmPrintGrid& preview = frmPrintGrid::instance();
    ASSERT_EQ(preview.fxgSrc->TextMatrix(1, 2), earlier[0]);
    frmHTML* viewer = PublishedReport(main);
    ASSERT_TRUE(viewer);

    // Solved again with other inputs, not saved first.
    RaiseDemand();
    dialogs.ExpectMsgBox(vbNo, kBeforeRun);
    ASSERT_TRUE(SolveWithUpdateResults());
    const QStringList present = PlanTexts();
    ASSERT_NE(present, earlier);
    const struct {
        const char* door;
        QWidget* button;
        const char* title;
    } doors[] = {{"preview's Print", preview.cmdPrint, "Print"},
                 {"viewer's Save as HTML", viewer->cmdSaveAsHTML, "Save as HTML file"},
                 {"viewer's Print", viewer->cmdPrint, "Print"}};
    for (const auto& d : doors) {
        SCOPED_TRACE(d.door);
        dialogs.ExpectMsgBox(vbOK, "an earlier plan of the case");
        userinput::Press(d.button);
        EXPECT_EQ(dialogs.asked().back().title, d.title);
    }
    EXPECT_EQ(QDir(dir).entryList({"*.pdf", "*.html"}, QDir::Files), QStringList());

    // Made again: the preview holds the present plan and prints it; the report saves.
    PrintTheResultsGrid(main);
    EXPECT_EQ(preview.fxgSrc->TextMatrix(1, 2), present[0]);
    dialogs.ExpectSaveFile(dir + "/plan.pdf");
    userinput::Press(preview.cmdPrint);
    EXPECT_TRUE(QFileInfo::exists(dir + "/plan.pdf"));
    viewer = PublishedReport(main);
    ASSERT_TRUE(viewer);
    dialogs.ExpectSaveFile(dir + "/report.html");
    userinput::Press(viewer->cmdSaveAsHTML);
    EXPECT_TRUE(QFileInfo::exists(dir + "/report.html"));
    preview.Unload();
    viewer->Unload();
}
