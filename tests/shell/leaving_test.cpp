// Leaving what is open: the program by each way out, with each answer to the questions about an
// unsaved case and an unsaved analysis; another case replacing an analysis with unsaved changes.
#include "ScriptedDialogs.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "ControlInput.h"
#include "analysis/AnalysisFile.h"
#include "analysis/AnalysisModel.h"
#include "analysis/frmMCA.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/GradientButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chSideTab.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TreeView.h"
#include "shell/InputTree.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace zeltan;
using namespace platform;

namespace {

const QString kAnalysisQuestion = "Would you like to save current analysis?";

// A case file on disk, to add as a scenario or to open.
QString SomeCaseFile(const QString& path)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    QByteArray bytes;
    EXPECT_TRUE(BuildCaseBytes(m, &bytes));
    testfiles::WriteFile(path, bytes);
    return path;
}

const QString kCaseQuestion = "Would you like to save current document?";

// The desktop's session manager: grants the question and records a cancelled logout.
struct FakeSession : mdiMain::SessionEnd {
    bool cancelled = false;
    bool MayAsk() override { return true; }
    void Cancel() override { cancelled = true; }
};

// New, the set-up window, three series editors from the tree and the help book: several child
// windows and a separate top-level window.
void OpenSeveralWindows(mdiMain& main)
{
    main.cmdNew_Click();
    main.cmdInputs_Click();
    for (const QString text : {"Fuel cost", "Fixed cost", "Stripping cost"})
        for (int n = 1; n <= main.TreeViewExplanatoryG1->Count(); ++n)
            if (main.TreeViewExplanatoryG1->Text(n) == text)
                main.TreeViewExplanatoryG1->ClickNode(n);
    main.ChkBoxShowBook->setChecked(true);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Runs the way out inside the program's event loop and returns the loop's exit code; a way out
// that never ends the loop gives up after a generous while with code 99.
int ExitCodeOf(const std::function<void()>& wayOut)
{
    QTimer::singleShot(0, qApp, wayOut);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(120000);
    const int code = QApplication::exec();
    // A second quit the platform posted when the last window closed would end the modal loops
    // of the tests that follow.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}

// The ways out of the program.
struct WayOut {
    const char* name;
    std::function<void(mdiMain&, FakeSession&)> leave;
};
const WayOut kWaysOut[] = {
    {"close box", [](mdiMain& main, FakeSession&) { main.close(); }},
    {"File > Exit", [](mdiMain& main, FakeSession&) { main.mnuExit_Click(); }},
    {"logging out",
     [](mdiMain& main, FakeSession& session) {
         main.CommitSession(session);
         if (session.cancelled)
             return;
         QEvent quit(QEvent::Quit);   // the session manager's quit that follows
         QCoreApplication::sendEvent(qApp, &quit);
     }},
};

}  // namespace

TEST_F(ShellWindows, EveryWayOutUnloadsEveryWindowAndEndsTheProgram)
{
    const QString dir = testenv::FreshDir("ways-out");
    for (const WayOut& way : kWaysOut) {
        for (const int answer : {vbCancel, vbNo, vbYes}) {
            SCOPED_TRACE(std::string(way.name) + ", answer " + std::to_string(answer));
            QPointer<mdiMain> main = &Main();
            OpenSeveralWindows(*main);
            const int loaded = int(LoadedForms().size());
            ASSERT_EQ(loaded, 5);   // the main window, the set-up, two series editors, the book
            theApp().CaseDirty = true;
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(answer, kCaseQuestion);
            FakeSession session;
            if (answer == vbCancel) {
                way.leave(*main, session);
                Settle();
                EXPECT_EQ(int(LoadedForms().size()), loaded) << "nothing closes";
                EXPECT_TRUE(main->isVisible());
                EXPECT_EQ(session.cancelled, QString(way.name) == "logging out");
                theApp().CaseDirty = false;
                platform::UnloadAllForms();
                Settle();
                continue;
            }
            const QString saved = dir + QStringLiteral("/%1.zeltan").arg(QString(way.name).remove(' ').remove('>'));
            if (answer == vbYes)
                dialogs.ExpectSaveFile(saved);
            EXPECT_EQ(ExitCodeOf([&] { way.leave(*main, session); }), 0);
            EXPECT_TRUE(LoadedForms().isEmpty());
            EXPECT_TRUE(main.isNull());
            EXPECT_EQ(QFile::exists(saved), answer == vbYes);
            EXPECT_FALSE(session.cancelled);
        }
    }
}

// The question comes before any window closes: Cancel keeps the case manager open too.
TEST_F(ShellWindows, CancelToTheQuestionOfEveryWayOutKeepsTheCaseManager)
{
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.name);
        mdiMain& main = Main();
        OpenWindow(QStringLiteral("frmManager"), OpenMode::Modeless);
        Settle();
        QPointer<Form> manager = FindLoadedForm(QStringLiteral("frmManager"));
        ASSERT_TRUE(manager);
        theApp().CaseDirty = true;
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(vbCancel, kCaseQuestion);
        FakeSession session;
        way.leave(main, session);
        Settle();
        EXPECT_TRUE(main.IsLoaded());
        EXPECT_TRUE(manager && manager->IsLoaded()) << "the case manager";
        theApp().CaseDirty = false;
        platform::UnloadAllForms();
        Settle();
    }
}

// A change no window marked (CaseDirty clear) is asked about by every way out and by New and
// Open, for a save would change the file; each looks at the case once for it.
TEST_F(ShellWindows, EveryQuestionAsksAboutAChangeNoWindowMarked)
{
    std::vector<WayOut> ways(std::begin(kWaysOut), std::end(kWaysOut));
    ways.push_back({"New", [](mdiMain& main, FakeSession&) { main.cmdNew_Click(); }});
    ways.push_back({"Open", [](mdiMain& main, FakeSession&) { main.cmdOpen_Click(); }});
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        mdiMain& main = Main();
        theCase().DiscountRate += 1;
        ASSERT_FALSE(theApp().CaseDirty);
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(vbCancel, kCaseQuestion);
        FakeSession session;
        const std::uint64_t walks = SaveBaselinesTaken();
        way.leave(main, session);
        Settle();
        EXPECT_EQ(SaveBaselinesTaken() - walks, 1u);
        EXPECT_TRUE(main.IsLoaded());
        EXPECT_EQ(session.cancelled, QString(way.name) == "logging out");
        platform::UnloadAllForms();
        Settle();
    }
}

TEST_F(ShellWindows, ALogoutCancelledElsewhereAsksAgainOnceTheUserWorksOn)
{
    mdiMain& main = Main();
    theApp().CaseDirty = true;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbNo, kCaseQuestion);
    FakeSession session;
    main.CommitSession(session);
    // No quit came: the user goes on, and the close box asks again.
    QTest::keyClick(main.TreeViewExplanatoryG1, Qt::Key_Down);
    dialogs.ExpectMsgBox(vbCancel, kCaseQuestion);
    main.close();
    EXPECT_TRUE(main.IsLoaded());
}

TEST_F(ShellWindows, AnotherCaseAsksBeforeDroppingAChangedAnalysis)
{
    mdiMain& main = Main();
    const QString dir = testenv::FreshDir("another-case");
    const QString other = SomeCaseFile(dir + "/other.zeltan");
    ScriptedDialogs dialogs;
    auto analysis = [&] {
        main.cmdResults_Click(1);
        Settle();
        return frmMCA::loaded();
    };
    auto addScenario = [&](frmMCA* mca, const QString& name) {
        dialogs.ExpectOpenFile(SomeCaseFile(dir + "/" + name));
        mca->AddCaseFiles();
    };
    // New and Open, each as far as it goes once the analysis may go (Open asks for a case).
    const struct {
        const char* name;
        std::function<void()> run;
        std::function<void()> whenItGoesOn;
    } commands[] = {
        {"New", [&] { main.cmdNew_Click(); }, [] {}},
        {"Open", [&] { main.cmdOpen_Click(); }, [&] { dialogs.ExpectOpenFile(other); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        // An empty list has nothing to lose.
        ASSERT_NE(analysis(), nullptr);
        command.whenItGoesOn();
        command.run();
        Settle();
        EXPECT_EQ(frmMCA::loaded(), nullptr);

        frmMCA* mca = analysis();
        ASSERT_NE(mca, nullptr);
        addScenario(mca, "first.zeltan");
        // Cancel keeps the analysis and the open case.
        dialogs.ExpectMsgBox(vbCancel, kAnalysisQuestion);
        command.run();
        Settle();
        ASSERT_EQ(frmMCA::loaded(), mca);
        EXPECT_EQ(theScenarios().Count(), 1);
        // Yes saves the analysis and ends the command, as the case's question does.
        const QString saved = dir + "/" + command.name + ".zeltanma";
        dialogs.ExpectMsgBox(vbYes, kAnalysisQuestion).ExpectSaveFile(saved);
        command.run();
        Settle();
        ASSERT_EQ(frmMCA::loaded(), mca);
        EXPECT_TRUE(QFile::exists(saved));
        // As it was saved, it goes without a word.
        command.whenItGoesOn();
        command.run();
        Settle();
        EXPECT_EQ(frmMCA::loaded(), nullptr);
        // Changed again, No lets it go.
        mca = analysis();
        ASSERT_NE(mca, nullptr);
        addScenario(mca, "second.zeltan");
        dialogs.ExpectMsgBox(vbNo, kAnalysisQuestion);
        command.whenItGoesOn();
        command.run();
        Settle();
        EXPECT_EQ(frmMCA::loaded(), nullptr);
    }
}

TEST_F(ShellWindows, EveryWayOutAsksAboutAChangedAnalysis)
{
    const QString dir = testenv::FreshDir("ways-out-analysis");
    const QString scenario = SomeCaseFile(dir + "/scenario.zeltan");
    // The answers: Yes with the save done, Yes whose save dialog is cancelled, No, Cancel.
    enum Answer { Saved, SaveCancelled, No, Cancel };
    for (const WayOut& way : kWaysOut) {
        for (const Answer answer : {Cancel, SaveCancelled, No, Saved}) {
            SCOPED_TRACE(std::string(way.name) + ", answer " + std::to_string(answer));
            QPointer<mdiMain> main = &Main();
            main->cmdResults_Click(1);
            Settle();
            frmMCA* mca = frmMCA::loaded();
            ASSERT_NE(mca, nullptr);
            ScriptedDialogs dialogs;
            dialogs.ExpectOpenFile(scenario);
            mca->AddCaseFiles();
            ASSERT_EQ(theScenarios().Count(), 1);
            // The case is unchanged: only the analysis is asked about.
            const QString saved = dir + QStringLiteral("/%1.zeltanma").arg(QString(way.name).remove(' ').remove('>'));
            dialogs.ExpectMsgBox(answer == No ? vbNo : answer == Cancel ? vbCancel : vbYes, kAnalysisQuestion);
            if (answer == Saved)
                dialogs.ExpectSaveFile(saved);
            if (answer == SaveCancelled)
                dialogs.ExpectSaveFile(std::nullopt);
            FakeSession session;
            if (answer == Cancel || answer == SaveCancelled) {
                way.leave(*main, session);
                Settle();
                ASSERT_EQ(frmMCA::loaded(), mca) << "the analysis stays";
                EXPECT_EQ(theScenarios().Count(), 1);
                ASSERT_FALSE(main.isNull());
                EXPECT_TRUE(main->isVisible());
                EXPECT_EQ(session.cancelled, QString(way.name) == "logging out");
                theScenarios().SetRows({});
                platform::UnloadAllForms();
                Settle();
                continue;
            }
            EXPECT_EQ(ExitCodeOf([&] { way.leave(*main, session); }), 0);
            EXPECT_TRUE(LoadedForms().isEmpty());
            EXPECT_TRUE(main.isNull());
            EXPECT_EQ(QFile::exists(saved), answer == Saved);
            EXPECT_FALSE(session.cancelled);
        }
    }
}

TEST_F(ShellWindows, LeavingAsksAboutTheCaseThenTheAnalysis)
{
    const QString dir = testenv::FreshDir("ways-out-both");
    mdiMain& main = Main();
    main.cmdResults_Click(1);
    Settle();
    frmMCA* mca = frmMCA::loaded();
    ASSERT_NE(mca, nullptr);
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile(SomeCaseFile(dir + "/scenario.zeltan"));
    mca->AddCaseFiles();
    theApp().CaseDirty = true;
    // No to the case, Cancel to the analysis: the program stays with both as they were.
    dialogs.ExpectMsgBox(vbNo, kCaseQuestion).ExpectMsgBox(vbCancel, kAnalysisQuestion);
    main.close();
    Settle();
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_EQ(frmMCA::loaded(), mca);
    EXPECT_TRUE(theApp().CaseDirty);
    // The case's Cancel asks nothing more.
    dialogs.ExpectMsgBox(vbCancel, kCaseQuestion);
    main.mnuExit_Click();
    Settle();
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_EQ(dialogs.prompts().size(), 3);
    theScenarios().SetRows({});
}

namespace {

// A click on the close picture of a child window's caption bar, the pointer over it.
void ClickCloseBox(Form& form, controlinput::ManualInput& input)
{
    auto* bar = form.findChild<chChildTitleBar*>();
    ASSERT_NE(bar, nullptr);
    const QRect box(bar->imgClose[0]->mapToGlobal(QPoint(0, 0)), bar->imgClose[0]->size());
    input.cursor = box.center();
    bar->imgClose[1]->SetVisible(true);
    controlinput::SendMouse(bar->imgClose[1], QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    if (bar->imgClose[0])
        controlinput::SendMouse(bar->imgClose[0], QEvent::MouseButtonRelease, {3, 3});
}

}  // namespace

TEST_F(ShellWindows, ClosingTheAnalysisWindowAsksAboutAChangedAnalysisAndDropsItsRows)
{
    controlinput::ManualInput input;
    platform::Timer::SetManualMode(true);
    const QString dir = testenv::FreshDir("close-analysis");
    const QString first = SomeCaseFile(dir + "/first.zeltan");
    const QString second = SomeCaseFile(dir + "/second.zeltan");
    // A saved analysis of one scenario.
    const QString file = dir + "/saved.zeltanma";
    {
        ScenarioList list;
        CaseModel m;
        AppState app;
        NewCase(m, app);
        list.SetRows({{first, QString()}});
        ASSERT_TRUE(SaveAnalysis(file, list, app));
    }
    const QByteArray savedBytes = testfiles::ReadFile(file);
    mdiMain& main = Main();
    ScriptedDialogs dialogs;
    auto openSaved = [&] {
        main.cmdResults_Click(1);
        Settle();
        frmMCA* mca = frmMCA::loaded();
        EXPECT_NE(mca, nullptr);
        dialogs.ExpectOpenFile(file);
        mca->cmdOpenAnalysis_Click();
        EXPECT_EQ(theScenarios().Count(), 1);
        return mca;
    };
    const struct {
        const char* name;
        std::function<void(frmMCA&)> change;
    } changes[] = {
        {"a scenario added",
         [&](frmMCA& mca) {
             dialogs.ExpectOpenFile(second);
             mca.AddCaseFiles();
         }},
        {"a weight changed", [](frmMCA&) { theApp().IndicatorWeight(3) += 0.25; }},
    };
    enum Answer { Cancel, SaveCancelled, No, Saved };
    for (const auto& change : changes) {
        for (const Answer answer : {Cancel, SaveCancelled, No, Saved}) {
            SCOPED_TRACE(std::string(change.name) + ", answer " + std::to_string(answer));
            frmMCA* mca = openSaved();
            ASSERT_NE(mca, nullptr);
            // Unchanged, the window closes without a word.
            ClickCloseBox(*mca, input);
            Settle();
            ASSERT_EQ(frmMCA::loaded(), nullptr);

            mca = openSaved();
            ASSERT_NE(mca, nullptr);
            change.change(*mca);
            const QByteArray changed = AnalysisFileBytes(CurrentAnalysis(theScenarios(), theApp()));
            const QString copy = dir + "/copy.zeltanma";
            QFile::remove(copy);
            dialogs.ExpectMsgBox(answer == No ? vbNo : answer == Cancel ? vbCancel : vbYes, kAnalysisQuestion);
            if (answer == SaveCancelled)
                dialogs.ExpectSaveFile(std::nullopt);
            if (answer == Saved)
                dialogs.ExpectSaveFile(copy);
            ClickCloseBox(*mca, input);
            Settle();
            if (answer == Cancel || answer == SaveCancelled) {
                ASSERT_EQ(frmMCA::loaded(), mca) << "the window stays with its analysis";
                EXPECT_EQ(AnalysisFileBytes(CurrentAnalysis(theScenarios(), theApp())), changed);
                EXPECT_EQ(mca->lblCurrentAnalysisName->Caption(), file);
                // Closed again, No lets the window go.
                dialogs.ExpectMsgBox(vbNo, kAnalysisQuestion);
                main.CloseChildWindows();
                Settle();
            }
            EXPECT_EQ(frmMCA::loaded(), nullptr);
            EXPECT_EQ(testfiles::ReadFile(file), savedBytes) << "the opened file is left as it was";
            EXPECT_EQ(QFile::exists(copy), answer == Saved);
            if (answer == Saved) {
                EXPECT_EQ(testfiles::ReadFile(copy), changed);
            }
            // The rows went with the window, and with them the file's name; the program's end has
            // nothing left to ask about.
            main.cmdResults_Click(1);
            Settle();
            mca = frmMCA::loaded();
            ASSERT_NE(mca, nullptr);
            EXPECT_EQ(theScenarios().Count(), 0);
            EXPECT_EQ(mca->lblCurrentAnalysisName->Caption(), "New Analysis");
            EXPECT_FALSE(mca->AnalysisChanged());
            EXPECT_TRUE(mca->MayEndWithAnalysis());
            ClickCloseBox(*mca, input);
            Settle();
            theApp().IndicatorWeight(3) = 0;
        }
    }
}

TEST_F(ShellWindows, AClickWhereTheAnalysisButtonWasChangesNothingOnceItsWindowClosed)
{
    controlinput::ManualInput input;
    platform::Timer::SetManualMode(true);
    QPointer<mdiMain> main = &Main();
    // The analysis button of the Results panel opens the analysis window.
    main->chtListOption[2]->HideExpand();
    Settle();
    QWidget* button = main->cmdResults[1];
    ASSERT_TRUE(button->isVisible());
    const QPoint where = button->mapToGlobal(button->rect().center());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    Settle();
    frmMCA* mca = frmMCA::loaded();
    ASSERT_NE(mca, nullptr);
    // Closed, it gives way to the welcome page, which opens the Model Formulation panel: the
    // input tree's first group node now lies where the button was.
    ClickCloseBox(*mca, input);
    Settle();
    ASSERT_EQ(frmMCA::loaded(), nullptr);
    TreeView* tree = main->TreeViewExplanatoryG1;
    const QPoint at = tree->viewport()->mapFromGlobal(where);
    ASSERT_TRUE(tree->viewport()->rect().contains(at));
    ASSERT_EQ(tree->IndexAt(at), 1);
    ASSERT_TRUE(InputTreeNode(1).editor[0] == '\0');
    // A click meant for the button opens nothing and changes nothing: leaving asks no question.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    Settle();
    EXPECT_EQ(theApp().CurrentVariable, 1);
    ASSERT_FALSE(theApp().CaseDirty);
    ScriptedDialogs dialogs;
    EXPECT_EQ(ExitCodeOf([&] { main->mnuExit_Click(); }), 0);
    EXPECT_TRUE(main.isNull());
}

// Ctrl+F4 closes the active child window as its close box does, wherever the focus is in the main
// window: the set-up window without a word, the analysis window with a changed analysis only after
// the question about it (Cancel keeps it). With only the welcome page open nothing closes.
TEST_F(ShellWindows, CtrlF4ClosesTheActiveChildAsItsCloseBoxDoes)
{
    controlinput::ManualInput input;
    const QString scenario = SomeCaseFile(testenv::FreshDir("ctrl-f4") + "/scenario.zeltan");
    mdiMain& main = Main();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const struct {
        const char* name;
        std::function<void(Form&)> close;
    } ways[] = {
        {"close box", [&](Form& child) { ClickCloseBox(child, input); }},
        {"Ctrl+F4 in the child",
         [](Form& child) {
             QWidget* focus = QApplication::focusWidget();
             QTest::keyClick(focus && child.isAncestorOf(focus) ? focus : &child, Qt::Key_F4, Qt::ControlModifier);
         }},
        {"Ctrl+F4 in the input tree",
         [&](Form&) {
             main.TreeViewExplanatoryG1->setFocus();
             QTest::keyClick(main.TreeViewExplanatoryG1, Qt::Key_F4, Qt::ControlModifier);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ScriptedDialogs dialogs;
        main.cmdInputs_Click();
        Settle();
        Form* setup = FindLoadedForm(QStringLiteral("frmParameters"));
        ASSERT_NE(setup, nullptr);
        ASSERT_EQ(main.ActiveChild(), setup);
        way.close(*setup);
        Settle();
        EXPECT_EQ(FindLoadedForm(QStringLiteral("frmParameters")), nullptr);

        main.cmdResults_Click(1);
        Settle();
        frmMCA* mca = frmMCA::loaded();
        ASSERT_NE(mca, nullptr);
        dialogs.ExpectOpenFile(scenario);
        mca->AddCaseFiles();
        ASSERT_TRUE(mca->AnalysisChanged());
        dialogs.ExpectMsgBox(vbCancel, kAnalysisQuestion);
        way.close(*mca);
        Settle();
        ASSERT_EQ(frmMCA::loaded(), mca);
        EXPECT_EQ(theScenarios().Count(), 1);
        dialogs.ExpectMsgBox(vbNo, kAnalysisQuestion);
        way.close(*mca);
        Settle();
        EXPECT_EQ(frmMCA::loaded(), nullptr);
        EXPECT_EQ(theScenarios().Count(), 0);
        EXPECT_EQ(dialogs.prompts().size(), 2);
    }
    // While a model run holds the main window only its stop control takes input: the set-up
    // window stays.
    main.cmdInputs_Click();
    Settle();
    Form* setup = FindLoadedForm(QStringLiteral("frmParameters"));
    ASSERT_NE(setup, nullptr);
    main.SetBusy(true);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_F4, Qt::ControlModifier);
    Settle();
    main.SetBusy(false);
    EXPECT_EQ(FindLoadedForm(QStringLiteral("frmParameters")), setup);
    main.CloseActiveChild();
    Settle();
    ASSERT_EQ(FindLoadedForm(QStringLiteral("frmParameters")), nullptr);
    // The welcome page alone: it has no close box, and Ctrl+F4 leaves it.
    Form* welcome = main.ActiveChild();
    ASSERT_NE(welcome, nullptr);
    ASSERT_EQ(welcome->Name(), "frmWelcome");
    QTest::keyClick(welcome, Qt::Key_F4, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(main.ActiveChild(), welcome);
    EXPECT_TRUE(welcome->IsLoaded());
}
