// Dialogs on a real X server (run by on_xvfb.sh with the xcb platform): the test opens a dialog as
// the program does and works it with real X input from xdotool (mouse moved to a control's place
// on the screen, keys to the window with the focus), then checks what the dialog did.
//
// Every wait polls with a generous limit while the dialog's events run; a dialog the input left
// open is closed by the test, so that no run hangs in a modal loop.

#include "XInput.h"
#include "FixtureCase.h"
#include "FocusMark.h"
#include "SampleCopy.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "analysis/AnalysisModel.h"
#include "analysis/AnalysisWindows.h"
#include "analysis/frmManager.h"
#include "analysis/RankingReader.h"
#include "analysis/frmMAok.h"
#include "analysis/frmMCA.h"
#include "analysis/frmWeightFactors.h"
#include "casemodel/CaseModel.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chSideBar.h"
#include "controls/chrome/ScrollPanel.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "editors/setup/CatalogueRules.h"
#include "editors/setup/SetupWindows.h"
#include "editors/setup/frmParameters.h"
#include "editors/setup/frmPrimaryEnergy.h"
#include "editors/setup/frmTablesOther.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "editors/setup/frmTablesOtherDlg.h"
#include "editors/setup/frmTechnologies.h"
#include "controls/chrome/chSideTab.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/SeriesWindows.h"
#include "editors/series/frmDataGenerator.h"
#include "editors/series/frmFactors.h"
#include "planning/ModelRunner.h"
#include "planning/frmGAMSReport.h"
#include "results/HtmlViewer.h"
#include "results/ResultsWindows.h"
#include "results/frmFormatDlg.h"
#include "results/frmHTML.h"
#include "results/frmResults.h"
#include "utils/WindowOpeners.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormScroll.h"
#include "platform/ui/ScrollIntoView.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/TickCount.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "shell/InputTree.h"
#include "shell/ShellLayout.h"
#include "shell/frmProperties.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QProcess>
#include <QRubberBand>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <QTreeView>
#include <QHeaderView>
#include <QStyle>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <xcb/xcb.h>

using namespace zeltan;
using namespace xinput;

namespace {

// The dialog is on the screen: mapped, exposed and, for keys, the active window.
bool IsUp(QWidget* dialog)
{
    return dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed() &&
           dialog->isActiveWindow();
}

// The mark the control with the keyboard shows, measured on its window with the keyboard and once
// the keyboard left it (FocusMark.h). It has the keyboard again after.
focusmark::Mark MarkOf(QWidget* control)
{
    QWidget* window = control->window();
    const QRect item = focusmark::FocusItem(control).translated(control->mapTo(window, QPoint(0, 0)));
    const QImage marked = window->grab().toImage();
    control->clearFocus();
    WaitUntil([control] { return !control->hasFocus(); }, 10000);
    InputHandled();
    const focusmark::Mark mark = focusmark::Measure(marked, {window->grab().toImage()}, item);
    control->setFocus(Qt::TabFocusReason);
    WaitUntil([control] { return control->hasFocus(); }, 10000);
    return mark;
}

// show() opens a modal dialog of class F as the program does; drive() runs on it once it is up,
// inside its modal loop. A dialog still loaded a while after drive() is closed by the test. True
// when drive() left the dialog unloaded.
template <class F>
bool DriveModal(const std::function<void()>& show, const std::function<void(F&)>& drive)
{
    QPointer<F> dialog;
    bool up = false, unloaded = false;
    // A timer of this frame: should show() return without running it, it never fires.
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        up = WaitUntil([&] {
            dialog = qobject_cast<F*>(QApplication::activeModalWidget());
            return IsUp(dialog);
        });
        EXPECT_TRUE(up) << "the dialog did not come up on the X server";
        if (up)
            drive(*dialog);
        unloaded = WaitUntil([&] { return !dialog || !dialog->IsLoaded(); });
        if (!unloaded && dialog)
            dialog->Unload();
    });
    driver.start(0);
    show();
    return up && unloaded;
}

class OnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run this program with on_xvfb.sh";
        NewCase(theCase(), theApp());
    }
    void TearDown() override { platform::UnloadAllForms(); }
};

// ---- The outcome of a ranking ------------------------------------------------------------------

struct OkWay {
    const char* name;
    std::function<bool(frmMAok&)> press;
};

// Two scenarios to rank.
void TwoScenarios()
{
    const QString folder = testenv::FreshDir(QStringLiteral("ranked"));
    theScenarios().SetRows({});
    AddScenarios(theScenarios(), theApp(), {folder + QStringLiteral("/a.zeltan"), folder + QStringLiteral("/b.zeltan")});
}

// The outcome of a ranking of the two scenarios, read from the model's ranking file.
void ReadTheirRanking()
{
    platform::MakeDirectory(platform::HostPath(QStringLiteral("C:\\Zeltan\\input")));
    testfiles::WriteFile(platform::HostPath(QStringLiteral("C:\\Zeltan\\input\\zeltanMA.txt")),
                         "Scenario1 0.2\r\nScenario2 0.5\r\n");
    GamsOutcome run;
    run.code = 0;
    Read_Result_File_MA1(theApp(), run);
    ASSERT_EQ(LastRankingOutcome().solution, QStringLiteral("Scenarios have been ranked"));
}

void RankTwoScenarios()
{
    TwoScenarios();
    ReadTheirRanking();
}

TEST_F(OnX, TheRankingOutcomeClosesByItsOk)
{
    ASSERT_NO_FATAL_FAILURE(RankTwoScenarios());

    const OkWay ways[] = {
        {"a click on OK", [](frmMAok& ok) { return ClickOn(ok.btnOK); }},
        // OK is the dialog's only control, so it has the focus when the dialog opens.
        {"Enter", [](frmMAok&) { return Xdotool({QStringLiteral("key"), QStringLiteral("Return")}); }},
        {"Space", [](frmMAok&) { return Xdotool({QStringLiteral("key"), QStringLiteral("space")}); }},
    };
    for (const OkWay& way : ways) {
        SCOPED_TRACE(way.name);
        bool sent = false;
        const auto open = [] { frmMAok::instance().Show(platform::vbModal); };
        const auto press = [&](frmMAok& ok) {
            EXPECT_EQ(ok.lblSolution->Caption(), QStringLiteral("Scenarios have been ranked"));
            sent = way.press(ok);
        };
        const bool closed = DriveModal<frmMAok>(open, press);
        EXPECT_TRUE(sent) << "xdotool failed";
        EXPECT_TRUE(closed) << "the dialog stayed open";
        EXPECT_EQ(platform::FindLoadedForm(QStringLiteral("frmMAok")), nullptr);
    }
}

// The outcome opens with its OK focused and drawn with its focus mark, so that a keyboard user
// sees what Enter and Space press.
TEST_F(OnX, TheRankingOutcomeShowsTheFocusOnItsOk)
{
    ASSERT_NO_FATAL_FAILURE(RankTwoScenarios());
    // Opened while another window of the program is active, as the analysis window is.
    QWidget other;
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(WaitUntil([&other] { return other.isActiveWindow(); }));
    bool focused = false;
    focusmark::Mark mark;
    const auto look = [&](frmMAok& ok) {
        focused = WaitUntil([&ok] { return QApplication::focusWidget() == ok.btnOK; });
        mark = MarkOf(ok.btnOK);
        ok.Unload();
    };
    EXPECT_TRUE(DriveModal<frmMAok>([] { frmMAok::instance().Show(platform::vbModal); }, look));
    EXPECT_TRUE(focused) << "OK has no focus";
    EXPECT_TRUE(mark.Plain()) << "OK shows no plain focus mark: " << mark.why.toStdString();
}

// ---- A typed value replaces the stored one -----------------------------------------------------

struct Replace {
    const char* name;
    int variable;       // a single-value variable of the case
    double stored;      // its value when the dialog opens
    bool okByEnter;     // Enter, or a click on OK
};

TEST_F(OnX, AValueTypedIntoTheSingleValueDialogReplacesTheStoredOne)
{
    const Replace cases[] = {
        {"interest rate 0, OK clicked", 13, 0, false},
        {"inflation rate 5, Enter", 14, 5, true},
    };
    for (const Replace& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsSingleValueVariable(c.variable));
        *SingleValue(theCase(), c.variable) = c.stored;
        bool sent = false;
        QString shown;
        // As the node's command does: the dialog loads for the variable it is opened on.
        const auto open = [&c] { ASSERT_TRUE(OpenFactors(c.variable)); };
        const auto typeTwo = [&](frmFactors& f) {
            shown = f.txt->Text();
            sent = Xdotool({QStringLiteral("type"), QStringLiteral("2")});
            // The typed text reaches the box before OK is pressed.
            WaitUntil([&f, &shown] { return f.txt->Text() != shown; });
            sent = sent && (c.okByEnter ? Xdotool({QStringLiteral("key"), QStringLiteral("Return")}) : ClickOn(f.cmdOK));
        };
        const bool closed = DriveModal<frmFactors>(open, typeTwo);
        EXPECT_TRUE(sent) << "xdotool failed";
        EXPECT_TRUE(closed) << "the dialog stayed open";
        EXPECT_EQ(*SingleValue(theCase(), c.variable), 2.0) << "the box opened on \"" << shown.toStdString() << "\"";
    }
}

// ---- A choice made with the keys ---------------------------------------------------------------

// In the case properties, a region chosen in the list with the arrow keys is taken as a click's
// is: the map shows it red on the screen, the case holds it, and the dialog reopens with it. Esc
// closes the dialog.
TEST_F(OnX, ARegionChosenWithTheArrowKeysIsTheCasesRegion)
{
    theCase().CaseRegion = 2;   // Italy
    const QPoint italy(109, 208), serbia(215, 235), albania(206, 274);
    const auto onScreen = [](QWidget* map, QPoint p) {
        const QPoint at = map->mapToGlobal(p);
        return QColor(QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0)).rgb() &
               0xFFFFFF;
    };
    const QRgb red = 0xFF0000;
    bool chosen = false;
    const auto chooseByKeys = [&](frmProperties& dlg) {
        for (int tab = 0; tab < 5 && !dlg.lstStates->hasFocus(); ++tab) {
            Key(QStringLiteral("Tab"));
            InputHandled();
        }
        ASSERT_TRUE(dlg.lstStates->hasFocus()) << "Tab did not reach the list of regions";
        ASSERT_EQ(dlg.lstStates->currentRow(), 1);
        ASSERT_TRUE(Key(QStringLiteral("Down")));   // Serbia
        ASSERT_TRUE(Key(QStringLiteral("Down")));   // Albania
        chosen = WaitUntil([&] { return dlg.lstStates->currentRow() == 3; });
        EXPECT_EQ(theCase().CaseRegion, 4);
        EXPECT_TRUE(WaitUntil([&] { return onScreen(dlg.picVisible, albania) == red; }, 10000)) << "the map does not show Albania red";
        EXPECT_NE(onScreen(dlg.picVisible, italy), red);
        EXPECT_NE(onScreen(dlg.picVisible, serbia), red);
        Key(QStringLiteral("Escape"));
    };
    EXPECT_TRUE(DriveModal<frmProperties>([] { frmProperties::instance().Show(platform::vbModal); }, chooseByKeys))
        << "Esc did not close the dialog";
    EXPECT_TRUE(chosen);
    EXPECT_EQ(theCase().CaseRegion, 4);
    frmProperties& again = frmProperties::instance();
    EXPECT_EQ(again.lstStates->currentRow(), 3);
    EXPECT_EQ(again.picVisible->Image.Pixel(albania.x(), albania.y()), kRegionRedRgb);
    again.Unload();
}

// The run report's log, reached by Tab, shows its mark.
TEST_F(OnX, TheRunReportsLogShowsItsMarkWhenTabReachesIt)
{
    bool reached = false;
    focusmark::Mark mark;
    const auto tabToTheLog = [&](frmGAMSReport& report) {
        for (int tab = 0; tab < 5 && !report.RTF->hasFocus(); ++tab) {
            Key(QStringLiteral("Tab"));
            InputHandled();
        }
        reached = report.RTF->hasFocus();
        if (reached)
            mark = MarkOf(report.RTF);
        report.Unload();
    };
    EXPECT_TRUE(DriveModal<frmGAMSReport>([] { frmGAMSReport::instance().Show(platform::vbModal); }, tabToTheLog));
    EXPECT_TRUE(reached) << "Tab did not reach the log";
    EXPECT_TRUE(mark.Plain()) << "the log shows no plain mark: " << mark.why.toStdString();
}

// ---- Access letters -----------------------------------------------------------------------------

// In the case manager, Alt+C pressed while the folder box has the keyboard collects the folder's
// cases ("Collect File(s) Now!", whose C is underlined) and types nothing into the box.
TEST_F(OnX, AltCInTheCaseManagerCollectsTheFolder)
{
    const QString folder = testenv::FreshDir(QStringLiteral("collected"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELTAN_TEST_SUPPORT "/../casefile/data/small.zeltan"), folder + QStringLiteral("/one.zeltan")));
    RegisterAnalysisWindows();
    OpenWindow(QStringLiteral("frmManager"), OpenMode::Modeless);
    auto* w = static_cast<frmManager*>(platform::FindLoadedForm(QStringLiteral("frmManager")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitUntil([w] { return IsUp(w); })) << "the manager did not come up on the X server";
    ASSERT_TRUE(ClickOn(w->txtDir));
    ASSERT_TRUE(WaitUntil([w] { return w->txtDir->hasFocus(); }));
    ASSERT_TRUE(Xdotool({QStringLiteral("type"), folder}));
    ASSERT_TRUE(WaitUntil([w, &folder] { return w->txtDir->text() == folder; }));
    ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("alt+c")}));
    EXPECT_TRUE(WaitUntil([w] { return w->lstFiles->topLevelItemCount() == 1; }));
    EXPECT_EQ(w->txtDir->text().toStdString(), folder.toStdString());
    w->Unload();
}

// In the data maker, Enter typed into the formula box calculates the range, as "=" does.
TEST_F(OnX, EnterInTheDataMakersFormulaBoxCalculates)
{
    RegisterSeriesWindows();
    OpenWindow(QStringLiteral("frmDataGenerator"), OpenMode::Modeless);
    auto* w = static_cast<frmDataGenerator*>(platform::FindLoadedForm(QStringLiteral("frmDataGenerator")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitUntil([w] { return IsUp(w); })) << "the data maker did not come up on the X server";
    QLineEdit* formula = w->cboEquation->Widget()->lineEdit();
    ASSERT_TRUE(ClickOn(formula));
    ASSERT_TRUE(WaitUntil([formula] { return formula->hasFocus(); }));
    ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"), QStringLiteral("type"),
                         QStringLiteral("2*x")}));
    ASSERT_TRUE(WaitUntil([formula] { return formula->text() == QStringLiteral("2*x"); })) << formula->text().toStdString();
    ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(WaitUntil([w] { return w->PEGrid->TextMatrix(9, 1) == QStringLiteral("20"); }))
        << "row 10 shows \"" << w->PEGrid->TextMatrix(9, 1).toStdString() << "\"";
    EXPECT_EQ(w->PEGrid->TextMatrix(0, 1).toStdString(), "2");
    w->Unload();
}

// ---- The keyboard in the main window ---------------------------------------------------------

using samplecopy::BuildSamples;
using samplecopy::SampleCopy;

// The main window with a copy of the sample case, up on the screen.
mdiMain& ShowSample()
{
    mdiMain::SetCommandLine(SampleCopy());
    mdiMain& main = mdiMain::instance();
    main.Show();
    main.activateWindow();
    EXPECT_TRUE(WaitUntil([&main] { return IsUp(&main); })) << "the main window did not come up";
    return main;
}

class MainOnX : public OnX {
protected:
    void SetUp() override
    {
        OnX::SetUp();
        mdiMain::SetCommandLine(QString());
    }
    void TearDown() override
    {
        Xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")});
        OnX::TearDown();
        QCoreApplication::processEvents();
        SplashDone() = false;
    }
    // The child the client area shows in its middle.
    static platform::Form* OnTop(platform::MdiArea* area)
    {
        QWidget* w = area->viewport()->childAt(area->viewport()->rect().center());
        while (w && !area->IsChild(qobject_cast<platform::Form*>(w)))
            w = w->parentWidget();
        return qobject_cast<platform::Form*>(w);
    }
    static bool Marking(platform::MdiArea* area)
    {
        auto* band = area->findChild<QRubberBand*>();
        return band && band->isVisible();
    }
    static bool Key(const char* keys) { return Xdotool({QStringLiteral("key"), QString::fromLatin1(keys)}); }
};

// Real keys and clicks: F6 between a series editor's grid and the input tree, Shift+Tab back a cell,
// the Ctrl+Tab marking ended by a click on the side bar while Ctrl is held (Ctrl+C then switches
// nothing), and the tree giving up the keyboard when the Results panel takes its room.
TEST_F(MainOnX, TheKeyboardMovesBetweenThePanesAndNeverStaysWhereItCannotBeSeen)
{
    // The sample case, whose technologies fill the series editor's grid.
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    platform::MdiArea* area = main.Client();
    platform::TreeView* tree = main.TreeViewExplanatoryG1;
    main.cmdInputs_Click();
    tree->ClickNode(7);
    QCoreApplication::processEvents();
    platform::Form* editor = platform::FindLoadedForm(QStringLiteral("frmExplanatory1"));
    ASSERT_NE(editor, nullptr);
    ASSERT_GE(area->Children().size(), 2);
    platform::FlexGrid* grid = nullptr;
    for (auto* g : editor->findChildren<platform::FlexGrid*>())
        if (g->isVisible() && g->Rows() - g->FixedRows() >= 2 && g->Cols() - g->FixedCols() >= 1)
            grid = g;
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    ASSERT_TRUE(WaitUntil([grid] { return grid->hasFocus(); }));

    ASSERT_TRUE(Key("F6"));
    EXPECT_TRUE(WaitUntil([tree] { return tree->hasFocus(); })) << "F6 left the keyboard outside the tree";
    ASSERT_TRUE(Key("F6"));
    EXPECT_TRUE(WaitUntil([grid] { return grid->hasFocus(); })) << "F6 did not bring the keyboard back";
    grid->MoveCurrentCell(grid->FixedRows() + 1, grid->FixedCols());
    ASSERT_TRUE(Key("shift+Tab"));
    EXPECT_TRUE(WaitUntil([grid] { return grid->Col() == grid->Cols() - 1; }));
    EXPECT_EQ(grid->Row(), grid->FixedRows());
    EXPECT_TRUE(grid->hasFocus());

    // Ctrl held, Tab: another child is marked; a click on the side bar ends the marking.
    ASSERT_EQ(area->ActiveChild(), editor);
    ASSERT_TRUE(Xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("key"), QStringLiteral("Tab")}));
    ASSERT_TRUE(WaitUntil([area] { return Marking(area); })) << "no child was marked";
    EXPECT_NE(OnTop(area), editor);
    const QPoint bar = main.SideBar->mapToGlobal(QPoint(main.SideBar->width() / 2, main.SideBar->height() - 10));
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(bar.x()), QString::number(bar.y()), QStringLiteral("click"),
                         QStringLiteral("1")}));
    EXPECT_TRUE(WaitUntil([area] { return !Marking(area); })) << "the marking outlived the keyboard";
    EXPECT_EQ(OnTop(area), editor);
    ASSERT_TRUE(Xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")}));
    EXPECT_EQ(area->ActiveChild(), editor);
    ASSERT_TRUE(Key("F6"));
    ASSERT_TRUE(WaitUntil([grid] { return grid->hasFocus(); })) << "F6 did not bring the keyboard back";
    ASSERT_TRUE(Key("ctrl+c"));
    InputHandled();
    EXPECT_EQ(area->ActiveChild(), editor);
    EXPECT_EQ(OnTop(area), editor);

    // The tree has the keyboard; the Results panel opened from the Inputs menu takes the tree's
    // room, and the keyboard goes to the panel's first button, the window worked in staying in
    // front.
    ASSERT_TRUE(Key("F6"));
    ASSERT_TRUE(WaitUntil([tree] { return tree->hasFocus(); }));
    QTreeWidgetItem* current = tree->currentItem();
    ASSERT_TRUE(Key("alt+i"));
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; })) << "the Inputs menu did not open";
    ASSERT_TRUE(Key("r"));
    ASSERT_TRUE(WaitUntil([&main] { return !main.chtListOption[1]->Expanded() && main.chtListOption[2]->Expanded(); }));
    EXPECT_FALSE(tree->hasFocus());
    EXPECT_EQ(area->ActiveChild(), editor);
    EXPECT_TRUE(WaitUntil([&main] { return QApplication::focusWidget() == main.cmdResults[0]; }))
        << "the keyboard is not on the Results panel's first button";
    ASSERT_TRUE(Key("Down"));
    InputHandled();
    EXPECT_EQ(tree->currentItem(), current);
    main.Unload();
}

// The results window shown from the side bar, and at once its decimals button clicked with the
// pointer coming straight from the side bar's Show: the click opens the number-format dialog, the
// results window stays and the side bar keeps its Results panel. Five times, each from the
// welcome page and the Results panel opened from the Inputs menu.
TEST_F(MainOnX, TheDecimalsButtonClickedRightAfterShowOpensItsDialog)
{
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    // The number-format dialog, once up, is looked at and closed by its Cancel.
    int dialogs = 0;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
        auto* dialog = qobject_cast<frmFormatDlg*>(QApplication::activeModalWidget());
        if (!IsUp(dialog))
            return;
        ++dialogs;
        dialog->cmdCancel_Click();
    });
    closer.start();
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(WaitUntil([&main] { return main.ActiveChild() && main.ActiveChild()->Name() == QLatin1String("frmWelcome"); }));
        // Without a window manager nobody gives the main window back the keys the dialog had.
        main.activateWindow();
        ASSERT_TRUE(WaitUntil([&main] { return IsUp(&main); }));
        const QPoint caption = main.chtListOption[2]->mapToGlobal(QPoint(main.chtListOption[2]->width() / 2, 10));
        ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(caption.x()), QString::number(caption.y()),
                             QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(WaitUntil([&main] { return main.chtListOption[2]->Expanded() && main.cmdResults[0]->isVisible(); }));
        ASSERT_TRUE(ClickOn(main.cmdResults[0]));
        frmResults* results = nullptr;
        ASSERT_TRUE(WaitUntil([&results] {
            results = frmResults::loaded();
            return results && results->isVisible();
        })) << "Show did not show the results";
        // The pointer goes in steps, as a hand moves it, from Show to the button, and clicks.
        const QPoint from = main.cmdResults[0]->mapToGlobal(main.cmdResults[0]->rect().center());
        const QPoint to = results->FormatRslt1->mapToGlobal(results->FormatRslt1->rect().center());
        QStringList path;
        for (int k = 1; k <= 8; ++k) {
            const QPoint at = from + (to - from) * k / 8;
            path << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y()) << QStringLiteral("sleep")
                 << QString::number(0.02 * round * round);
        }
        ASSERT_TRUE(Xdotool(path << QStringLiteral("click") << QStringLiteral("1")));
        EXPECT_TRUE(WaitUntil([&dialogs, round] { return dialogs == round; })) << "the decimals dialog did not open";
        InputHandled();
        ASSERT_EQ(frmResults::loaded(), results) << "the results window closed";
        EXPECT_TRUE(main.chtListOption[2]->Expanded());
        EXPECT_EQ(main.ActiveChild(), results);
        results->Unload();
    }
    main.Unload();
}

// The indicators window worked by the keyboard beside the results window: F6, pressed after a click
// took the keyboard out of it, brings the keyboard
// into it, Tab goes round every control of it and stays in it, each control scrolled into view and
// drawn with its focus mark. (At 800x600 the contaminants' names button, as high as three rows,
// showed as a grey square without its caption beside the first contaminant at the panel's bottom.)
TEST_F(MainOnX, TabGoesRoundTheIndicatorsWindowShowingTheFocusOnEachControl)
{
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    platform::MdiArea* area = main.Client();
    OpenWindow(QStringLiteral("frmResults"), OpenMode::Child);
    OpenWindow(QStringLiteral("frmRelevantIndicators"), OpenMode::Child);
    platform::Form* window = platform::FindLoadedForm(QStringLiteral("frmRelevantIndicators"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(area->ActiveChild(), window);
    // The keyboard taken out of the window by a click on the side bar, as a mouse user leaves it:
    // its controls drawn without the focus.
    const QPoint bar(main.SideBar->width() / 2, main.SideBar->height() - 10);
    ASSERT_TRUE(ClickOn(main.SideBar, 1, bar));
    ASSERT_TRUE(WaitUntil([&main] { return main.SideBar->hasFocus(); }));
    QList<QWidget*> stops;
    QHash<QWidget*, QImage> unfocused;
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(window) && w->isEnabled()) {
            stops << w;
            unfocused.insert(w, w->grab().toImage());
        }
    ASSERT_GE(stops.size(), 27);

    ASSERT_TRUE(Key("F6"));
    ASSERT_TRUE(WaitUntil([window] { return window->isAncestorOf(QApplication::focusWidget()); }))
        << "F6 did not bring the keyboard into the window";
    QSet<QWidget*> reached;
    QWidget* viewport = area->viewport();
    // What shows of a control: its part inside each of its parents up to the client area.
    const auto ShownOf = [viewport](QWidget* control) {
        QRect shown = control->rect();
        for (QWidget* w = control; w != viewport; w = w->parentWidget())
            shown = shown.translated(w->pos()) & w->parentWidget()->rect();
        return shown;
    };
    QWidget* firstContaminant = window->findChild<QWidget*>(QStringLiteral("chG1_23"));
    auto* names = window->findChild<StdButton*>(QStringLiteral("btnConNames"));
    ASSERT_TRUE(firstContaminant && names);
    for (qsizetype step = 0; step <= stops.size(); ++step) {
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(window->isAncestorOf(now)) << "Tab " << step << " left the window for "
                                               << (now ? now->metaObject()->className() : "nothing");
        ASSERT_EQ(area->ActiveChild(), window);
        ASSERT_TRUE(stops.contains(now)) << "Tab " << step << " went to a " << now->metaObject()->className()
                                         << ", which Tab does not reach";
        reached.insert(now);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(now->metaObject()->className()), now->objectName()).toStdString());
        EXPECT_EQ(ShownOf(now).size(), now->size()) << "the control with the keyboard is out of view";
        // The contaminants' names button beside them shows its caption with the first of them,
        // not as a grey piece without it.
        if (ShownOf(firstContaminant).size() == firstContaminant->size()) {
            const platform::Rect c = names->CaptionRect();
            const QRect caption = QRect(c.left, c.top, c.Width(), c.Height()).translated(names->mapTo(viewport, QPoint()));
            EXPECT_TRUE(ShownOf(names).contains(caption)) << "the names button shows without its caption beside its contaminant";
        }
        EXPECT_NE(now->grab().toImage(), unfocused.value(now)) << "the control shows no focus";
        ASSERT_TRUE(Key("Tab"));
        InputHandled();
    }
    EXPECT_EQ(reached.size(), stops.size()) << "Tab did not reach every control";
    main.Unload();
}

// Enter on the indicators window's node in the input tree hands the keyboard to a control of the
// window, which shows its mark at once, not to the window itself, where nothing showed it until the first Tab: when the node opens
// the window and when it brings back the window already open and active. The mark is told by the
// control's look before and after Tab takes the keyboard on.
TEST_F(MainOnX, EnterOnATreeNodeGivesTheKeyboardToAControlOfItsWindowThatShowsIt)
{
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    platform::TreeView* tree = main.TreeViewExplanatoryG1;
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !node; ++i)
        if (tree->topLevelItem(i)->text(0) == QStringLiteral("Sustainability indicators (criteria)"))
            node = tree->topLevelItem(i);
    ASSERT_NE(node, nullptr);
    // First the tree reached by Tab, the node chosen with the arrows; then the node clicked, which
    // brings the window back and leaves the keyboard in the tree.
    for (const bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "the window open already" : "the window opened");
        tree->scrollToItem(node);
        QCoreApplication::processEvents();
        if (clicked) {
            ASSERT_TRUE(ClickOn(tree->viewport(), 1, tree->visualItemRect(node).center()));
        } else {
            main.cmdInputs->setFocus(Qt::TabFocusReason);
            for (int k = 0; k < 6 && !tree->hasFocus(); ++k) {
                ASSERT_TRUE(Key("Tab"));
                InputHandled();
            }
            tree->setCurrentItem(tree->itemAbove(node));
            ASSERT_TRUE(Key("Down"));
        }
        ASSERT_TRUE(WaitUntil([tree, node] { return tree->hasFocus() && tree->currentItem() == node; }));
        InputHandled();
        ASSERT_TRUE(Key("Return"));
        ASSERT_TRUE(WaitUntil([] {
            platform::Form* w = platform::FindLoadedForm(QStringLiteral("frmRelevantIndicators"));
            return w && w->isVisible() && w->isAncestorOf(QApplication::focusWidget());
        })) << "Enter did not give the keyboard to a control of the window";
        InputHandled();
        QWidget* control = QApplication::focusWidget();
        ASSERT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->metaObject()->className() << " takes no Tab";
        const QImage marked = control->grab().toImage();
        ASSERT_TRUE(Key("Tab"));
        ASSERT_TRUE(WaitUntil([control] { return !control->hasFocus(); }));
        InputHandled();
        EXPECT_NE(control->grab().toImage(), marked) << control->metaObject()->className() << " showed no mark";
    }
    main.Unload();
}

// What a control of the side bar shows around itself while it has the keyboard is other than
// without it: its place in its panel, a few pixels wider, as the panel draws it.
QImage AroundInPanel(QWidget* control)
{
    return control->parentWidget()->grab(control->geometry().adjusted(-3, -3, 3, 3)).toImage();
}

// With a child window open and the keyboard in it, the side bar's panels are reached by keys
// alone: Alt+I R opens the Results panel (also when it is open already) with the keyboard on Show,
// drawn with its mark; F6 goes between the open panel and the child without switching the panel;
// Enter on Show opens the results; Alt+I M opens Model Formulation with the keyboard on its first
// button, and F6 then goes between the input tree and the child.
TEST_F(MainOnX, TheSideBarsPanelsAreReachedByKeysWithAChildWindowOpen)
{
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    platform::TreeView* tree = main.TreeViewExplanatoryG1;
    tree->ClickNode(7);
    QCoreApplication::processEvents();
    platform::Form* editor = platform::FindLoadedForm(QStringLiteral("frmExplanatory1"));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(main.ActiveChild(), editor);
    platform::FlexGrid* grid = editor->findChild<platform::FlexGrid*>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    ASSERT_TRUE(WaitUntil([grid] { return grid->hasFocus(); }));
    // The buttons as they look without the keyboard, once the Results panel shows them.
    main.chtListOption[2]->SetExpanded(true);
    ASSERT_TRUE(WaitUntil([&main] { return main.chtListOption[2]->Expanded() && main.cmdResults[1]->isVisible(); }));
    const QImage showPlain = AroundInPanel(main.cmdResults[0]);
    const QImage analysisPlain = AroundInPanel(main.cmdResults[1]);
    main.chtListOption[1]->SetExpanded(true);
    ASSERT_TRUE(WaitUntil([&main] { return main.chtListOption[1]->Expanded() && !main.chtListOption[2]->Expanded(); }));
    ASSERT_TRUE(WaitUntil([editor] { return editor->isAncestorOf(QApplication::focusWidget()); }));

    const auto choose = [](const char* letter) {
        ASSERT_TRUE(Key("alt+i"));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; })) << "the Inputs menu did not open";
        ASSERT_TRUE(Key(letter));
    };
    const auto resultsOpen = [&main] { return main.chtListOption[2]->Expanded() && !main.chtListOption[1]->Expanded(); };
    const auto on = [](QWidget* w) { return WaitUntil([w] { return QApplication::focusWidget() == w; }); };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "Alt+I R" : "Alt+I R with the Results panel open");
        choose("r");
        InputHandled();
        ASSERT_TRUE(WaitUntil(resultsOpen)) << "the Results panel is not the one open";
        EXPECT_TRUE(on(main.cmdResults[0])) << "the keyboard is not on Show";
        EXPECT_TRUE(WaitUntil([&] { return AroundInPanel(main.cmdResults[0]) != showPlain; })) << "Show shows no mark";
    }
    ASSERT_TRUE(Key("Tab"));
    EXPECT_TRUE(on(main.cmdResults[1]));
    EXPECT_TRUE(WaitUntil([&] { return AroundInPanel(main.cmdResults[1]) != analysisPlain; })) << "the analysis button shows no mark";
    ASSERT_TRUE(Key("shift+Tab"));
    EXPECT_TRUE(on(main.cmdResults[0]));

    // F6 into the child and back to the panel, which stays the one open.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Key("F6"));
        EXPECT_TRUE(WaitUntil([editor] { return editor->isAncestorOf(QApplication::focusWidget()); }))
            << "F6 did not take the keyboard into the child";
        ASSERT_TRUE(Key("F6"));
        EXPECT_TRUE(on(main.cmdResults[0])) << "F6 did not take the keyboard back to the panel";
        InputHandled();
        EXPECT_TRUE(resultsOpen()) << "F6 switched the side bar's panel";
    }
    // Enter on Show shows the results.
    ASSERT_TRUE(Key("Return"));
    EXPECT_TRUE(WaitUntil([&main] { return main.ActiveChild() && main.ActiveChild()->Name() == QLatin1String("frmResults"); }))
        << "Enter on Show did not show the results";

    // Model Formulation by its menu entry: the keyboard on its first button; F6 then goes between
    // the tree and the child.
    choose("m");
    ASSERT_TRUE(WaitUntil([&main] { return main.chtListOption[1]->Expanded() && !main.chtListOption[2]->Expanded(); }));
    EXPECT_TRUE(on(main.cmdInputs)) << "the keyboard is not on the case set-up button";
    ASSERT_TRUE(Key("F6"));
    EXPECT_TRUE(WaitUntil([&main] { return main.ActiveChild()->isAncestorOf(QApplication::focusWidget()); }));
    ASSERT_TRUE(Key("F6"));
    EXPECT_TRUE(on(tree));

    // The Info panel's caption, reached by Shift+Tab from the first button, shows its mark; Space
    // opens and closes the panel as a click does.
    ASSERT_TRUE(Key("alt+i"));
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    ASSERT_TRUE(Key("m"));
    ASSERT_TRUE(on(main.cmdInputs));
    chSideTab* info = main.chtListOption[0];
    const auto caption = [info] { return info->grab(QRect(0, 0, info->width(), 23)).toImage(); };
    const QImage plain = caption();
    ASSERT_TRUE(Key("shift+Tab"));
    EXPECT_TRUE(on(info)) << "Shift+Tab did not reach the Info panel's caption";
    EXPECT_TRUE(WaitUntil([&] { return caption() != plain; })) << "the caption shows no mark";
    const bool open = info->Expanded();
    ASSERT_TRUE(Key("space"));
    EXPECT_TRUE(WaitUntil([&] { return info->Expanded() != open; })) << "Space did not open or close the panel";
    ASSERT_TRUE(Key("space"));
    EXPECT_TRUE(WaitUntil([&] { return info->Expanded() == open; }));
    EXPECT_TRUE(on(info));
    main.Unload();
}

// What the mouse changes in the side bar, the keys change: the splitter (its drag and the double
// click above the bar) and the two arrows that shrink and enlarge the Model Formulation panel are
// each reached by Tab or Shift+Tab and show their mark while they have the keyboard; Space or Enter
// press an arrow; on the splitter Left and Right move it a step, End to the widest side bar and
// Home back to the standard width. Each key's change is read back from the window.
TEST_F(MainOnX, TheSideBarsWidthAndPanelHeightAreSetByKeysAlone)
{
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(WaitUntil([&main] { return main.chtListOption[1]->Expanded(); }));
    chSideTab* model = main.chtListOption[1];
    platform::TreeView* tree = main.TreeViewExplanatoryG1;
    const int shortTree = tree->height();
    const int shortPanel = model->height();
    const auto* mark = main.findChild<QWidget*>(QStringLiteral("focusMark"), Qt::FindChildrenRecursively);
    ASSERT_NE(mark, nullptr);
    // What shows of the window around a control (the whole height of the splitter's strip).
    const auto around = [&main](QWidget* w) {
        const QRect r(w->mapTo(&main, QPoint(0, 0)), w->size());
        return main.grab(w == main.Picture1 ? r.adjusted(-4, 0, 4, 0) : r.adjusted(-3, -3, 3, 3)).toImage();
    };
    // The mark goes round an arrow (as far as its holder lets it); the splitter, one pixel wide, has it as a bar at its side, its
    // whole height (a pixel of it may be cut where its holder ends).
    const auto marks = [&main, mark](QWidget* w) {
        const QRect at(mark->mapTo(&main, QPoint(0, 0)), mark->size());
        const QRect control(w->mapTo(&main, QPoint(0, 0)), w->size());
        if (!mark->isVisible())
            return false;
        if (w != main.Picture1) {
            // The mark keeps a pixel inside the arrow's holder, whose foot the arrow reaches.
            const QWidget* holder = w->parentWidget();
            const QRect inside = QRect(holder->mapTo(&main, QPoint(0, 0)), holder->size()).adjusted(1, 1, -1, -1);
            return at.contains(control & inside);
        }
        return at.left() == control.right() + 1 && at.width() >= 2 && at.adjusted(0, -1, 0, 1).top() <= control.top() &&
               at.adjusted(0, -1, 0, 1).bottom() >= control.bottom();
    };
    const auto width = [&main](double twips) {
        return [&main, twips] {
            return main.SideBar->Width() == twips && main.Client()->x() == main.Picture1->x() + 1 &&
                   main.Picture1->x() == platform::TwipsToPixels(twips);
        };
    };
    const auto modelPanel = [model, tree](bool tall, int shortTree, int shortPanel) {
        return [=] {
            return model->Expanded() && (tall ? tree->height() > shortTree && model->height() > shortPanel
                                              : tree->height() == shortTree && model->height() == shortPanel);
        };
    };
    struct Press {
        const char* keys;
        std::function<bool()> done;
    };
    struct Way {
        const char* control;
        QWidget* w;
        const char* tab;   // the key that goes to it from the set-up button
        std::vector<Press> presses;
    };
    const Way ways[] = {
        {"the enlarging arrow", main.ImageDOWN, "shift+Tab", {{"space", modelPanel(true, shortTree, shortPanel)}}},
        {"the shrinking arrow", main.ImageUP, "shift+Tab", {{"Return", modelPanel(false, shortTree, shortPanel)}}},
        {"the splitter",
         main.Picture1,
         "Tab",
         {{"Right", width(3300)},
          {"Right", width(3450)},
          {"Left", width(3300)},
          {"End", width(6150)},
          {"Right", width(6150)},
          {"Home", width(3150)},
          {"Left", width(3150)}}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.control);
        const QImage plain = around(way.w);
        main.cmdInputs->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([&main] { return main.cmdInputs->hasFocus(); }));
        for (int k = 0; k < 8 && !way.w->hasFocus(); ++k) {
            ASSERT_TRUE(Key(way.tab));
            InputHandled();
        }
        if (!way.w->hasFocus()) {
            ADD_FAILURE() << way.tab << " does not reach " << way.control;
            continue;
        }
        EXPECT_TRUE(WaitUntil([&] { return around(way.w) != plain; })) << way.control << " shows no mark";
        for (const Press& p : way.presses) {
            SCOPED_TRACE(p.keys);
            ASSERT_TRUE(Key(p.keys));
            EXPECT_TRUE(WaitUntil(p.done)) << p.keys << " did not make its change";
            EXPECT_TRUE(way.w->hasFocus());
            EXPECT_TRUE(WaitUntil([&] { return marks(way.w); })) << "the mark is not where the control is";
        }
    }
    // The standard width by keys is the double click's: panels and tree at their standard widths.
    EXPECT_EQ(model->Width(), kStandardPanelWidth);
    EXPECT_EQ(tree->width(), platform::TwipsToPixels(kStandardTreeWidth));
    main.Unload();
}

// The help book, opened by its box in the side bar, closes with Esc as by its close box: the box
// shows it closed.
TEST_F(MainOnX, EscClosesTheHelpBook)
{
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    main.ChkBoxShowBook->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitUntil([&main] { return main.ChkBoxShowBook->hasFocus(); }));
    ASSERT_TRUE(Key("space"));
    platform::Form* book = nullptr;
    ASSERT_TRUE(WaitUntil([&book] {
        book = platform::FindLoadedForm(QStringLiteral("frmBook"));
        return IsUp(book);
    })) << "the help book did not come up with the keyboard";
    ASSERT_TRUE(Key("Escape"));
    EXPECT_TRUE(WaitUntil([] { return !platform::FindLoadedForm(QStringLiteral("frmBook")); }, 10000)) << "Esc left the book open";
    EXPECT_FALSE(main.ChkBoxShowBook->isChecked());
    main.Unload();
}

// In the smallest main window (700x480) every header of the side bar's panels shows, and the open
// panels end inside the bar, whichever panels are open; the results window shows its decimals
// button whole.
TEST_F(MainOnX, TheSmallestMainWindowShowsEveryPanelHeaderAndTheDecimalsButton)
{
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    main.resize(main.minimumSize());
    ASSERT_EQ(main.minimumSize(), QSize(700, 480));
    ASSERT_TRUE(WaitUntil([&main] { return main.size() == QSize(700, 480); }));
    OpenWindow(QStringLiteral("frmResults"), OpenMode::Child);
    frmResults* results = frmResults::loaded();
    ASSERT_NE(results, nullptr);
    InputHandled();
    const QRect button(results->FormatRslt1->mapTo(results, QPoint(0, 0)), results->FormatRslt1->size());
    EXPECT_TRUE(results->rect().contains(button)) << "the decimals button ends at x " << button.right() << " in a window "
                                                  << results->width() << " wide";
    EXPECT_TRUE(main.Client()->viewport()->rect().contains(QRect(results->mapTo(main.Client()->viewport(), button.topLeft()), button.size())));

    const std::pair<const char*, std::function<void()>> steps[] = {
        {"as it starts", [] {}},
        {"Info opened", [&main] { main.chtListOption[0]->HideExpand(); }},
        {"Results opened", [&main] { main.mnuInputs_Click(1); }},
        {"Model Formulation opened", [&main] { main.mnuInputs_Click(0); }},
        {"Info closed", [&main] { main.chtListOption[0]->HideExpand(); }},
        {"Results opened again", [&main] { main.mnuInputs_Click(1); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        InputHandled();
        const int bar = main.SideBar->height();
        for (const chSideTab* panel : main.chtListOption) {
            EXPECT_GE(panel->y(), 0) << panel->Caption().toStdString() << "'s header is above the bar";
            EXPECT_LE(panel->y() + 23, bar) << panel->Caption().toStdString() << "'s header is below the bar";
        }
        const chSideTab* last = main.chtListOption[2];
        EXPECT_LE(last->y() + last->height(), bar + 1) << "the panels end below the bar";
    }
    main.Unload();
}

// The classic faces taken away while it lives, as on a machine without them: the program then
// draws Tahoma and MS Sans Serif in DejaVu Sans. The faces and their substitutes come back after.
class WithoutClassicFaces {
public:
    WithoutClassicFaces()
    {
        platform::LoadClassicFonts();
        for (const QString& face : faces_) {
            substitutes_ << QFont::substitutes(face);
            QFont::insertSubstitution(face, QStringLiteral("DejaVu Sans"));
        }
        QFontDatabase::removeAllApplicationFonts();
    }
    ~WithoutClassicFaces()
    {
        for (qsizetype k = 0; k < faces_.size(); ++k) {
            QFont::removeSubstitutions(faces_[k]);
            QFont::insertSubstitutions(faces_[k], substitutes_[k]);
        }
        for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"})
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(file));
    }

private:
    const QStringList faces_{QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")};
    QList<QStringList> substitutes_;
};

// Every label shown in the window draws its whole caption inside its box, as the label breaks it
// into lines, and its box lies inside the window.
void ExpectLabelsWhole(const QWidget& window)
{
    for (const platform::Label* label : window.findChildren<platform::Label*>()) {
        if (!label->isVisibleTo(&window))
            continue;
        SCOPED_TRACE(label->Caption().toStdString());
        platform::Gdi dc(1, 1);
        dc.SelectObject(label->Font());
        platform::Rect need{0, 0, label->width(), 0};
        dc.DrawText(label->Caption(), need, platform::DT_CALCRECT | platform::DT_WORDBREAK);
        EXPECT_LE(need.Width(), label->width());
        EXPECT_LE(need.Height(), label->height()) << "the caption breaks into more lines than the label shows";
        EXPECT_TRUE(window.rect().contains(QRect(label->mapTo(&window, QPoint(0, 0)), label->size())));
    }
}

// Without the classic faces the number-format dialog of the results shows its line whole with
// every number, above the slider, and its buttons inside it.
TEST_F(OnX, TheNumberFormatDialogShowsItsLineWholeInTheFallbackFace)
{
    const WithoutClassicFaces fallback;
    ASSERT_EQ(QFontInfo(QFont(QStringLiteral("Tahoma"), 8)).family().toStdString(), "DejaVu Sans");
    RegisterResultsWindows();
    theApp().FormatForResults = 1;
    const auto look = [](frmFormatDlg& dlg) {
        for (int value : {10, 0, 3}) {
            SCOPED_TRACE(value);
            dlg.Slider1->setValue(value);
            ExpectLabelsWhole(dlg);
            EXPECT_LE(dlg.lblDecimals->geometry().bottom(), dlg.Slider1->geometry().top());
        }
        for (const QWidget* button : {static_cast<QWidget*>(dlg.cmdOK), static_cast<QWidget*>(dlg.cmdCancel)})
            EXPECT_TRUE(dlg.rect().contains(button->geometry()));
        dlg.cmdCancel_Click();
    };
    EXPECT_TRUE(DriveModal<frmFormatDlg>([] { OpenWindow(QStringLiteral("frmFormatDlg"), OpenMode::Modal); }, look));
}

// Alt+O closes the demand dialog by its OK, from the grid that has the keyboard.
TEST_F(OnX, AltOClosesTheDemandDialog)
{
    RegisterSeriesWindows();
    InitUnits(theApp());
    fixtures::FillFixtureCase(theCase());
    bool sent = false;
    const auto open = [] {
        ClickInputNode(38, QString::fromLatin1(InputTreeNode(38).text), theCase(), theApp(), false);
        OpenWindow(QStringLiteral("frmExplanatory3"), OpenMode::Modal);
    };
    const auto press = [&sent](platform::Form&) {
        EXPECT_NE(qobject_cast<platform::FlexGrid*>(QApplication::focusWidget()), nullptr);
        sent = Xdotool({QStringLiteral("key"), QStringLiteral("alt+o")});
    };
    EXPECT_TRUE(DriveModal<platform::Form>(open, press)) << "the dialog stayed open";
    EXPECT_TRUE(sent) << "xdotool failed";
}

// ---- The right and middle buttons --------------------------------------------------------------

// With the X server's own buttons: a right click and a middle click on a cell of the engine table
// open no picker and change nothing, nor do they on an entry of the picker the left click opens,
// which keeps the entry stored; no popup comes up. A picker opened wrongly is closed and told.
TEST_F(OnX, TheRightAndMiddleButtonsOpenNoPickerAndStoreNoEntry)
{
    RegisterSetupWindows();
    fixtures::FillFixtureCase(theCase());
    fixtures::SelectSlots(theCase(), {1, 3, 4, 16, 17});
    theCase().OtherAssignment(1, 1) = {5, 0};
    QStringList opened;   // modal windows over the table
    QPointer<platform::Form> table;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
        if (table && modal && modal != table) {
            opened << modal->objectName();
            modal->Unload();
        }
    });
    const auto rightAndMiddle = [&](QPointer<QWidget> w, QPoint at) {
        for (const int button : {3, 2}) {
            if (!w)
                break;   // a click closed its window
            EXPECT_TRUE(ClickOn(w, button, at)) << "xdotool failed";
            InputHandled();
        }
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    };
    bool picked = false;
    const auto drive = [&](frmTablesOther& t) {
        table = &t;
        watch.start(20);
        platform::FlexGrid* grid = t.MSFlexGrid1;
        const QPoint cell00(platform::TwipsToPixels(grid->ColWidth(0)) / 2, platform::TwipsToPixels(grid->RowHeight(0)) / 2);
        const QString cells = grid->TextMatrix(0, 0);
        theApp().CaseDirty = false;
        rightAndMiddle(grid->viewport(), cell00);
        EXPECT_EQ(opened.join(", ").toStdString(), "");
        // The left button opens the picker; inside it, the right and middle buttons store nothing.
        // The picker is worked from a timer that runs in its own loop once it is up.
        watch.stop();
        QTimer inPicker;
        inPicker.setInterval(20);
        QObject::connect(&inPicker, &QTimer::timeout, [&] {
            QPointer<frmTablesOtherDlg> picker = qobject_cast<frmTablesOtherDlg*>(QApplication::activeModalWidget());
            if (!IsUp(picker))
                return;
            inPicker.stop();
            picked = true;
            QPointer<OwnerListBox> list = picker->ListVal;
            const int before = list->ListIndex();
            const QPoint entry(list->width() / 2, int(2.5 * list->height() / std::max(list->VisibleRows(), 1)));
            rightAndMiddle(list.data(), entry);
            EXPECT_TRUE(picker && picker->IsLoaded()) << "a right or middle click stored the entry";
            if (picker && picker->IsLoaded()) {
                EXPECT_EQ(list->ListIndex(), before);
                Key(QStringLiteral("Escape"));
            }
            WaitUntil([&] { return !picker || !picker->IsLoaded(); });
        });
        inPicker.start();
        EXPECT_TRUE(ClickOn(grid->viewport(), 1, cell00)) << "xdotool failed";
        WaitUntil([&] { return picked && !qobject_cast<frmTablesOtherDlg*>(QApplication::activeModalWidget()); });
        inPicker.stop();
        InputHandled();
        EXPECT_EQ(grid->TextMatrix(0, 0).toStdString(), cells.toStdString());
        EXPECT_EQ(theCase().OtherAssignment(1, 1).Kind, 5);
        EXPECT_FALSE(theApp().CaseDirty);
        Key(QStringLiteral("Escape"));
    };
    const bool closed = DriveModal<frmTablesOther>([] { OpenWindow(QStringLiteral("frmTablesOther"), OpenMode::Modal); }, drive);
    EXPECT_TRUE(closed) << "the table stayed open";
    EXPECT_TRUE(picked) << "the left click opened no picker";
}

// ---- The file dialogs ----------------------------------------------------------------------------

// Shows each file dialog of the program, open, save and folder, on the folder dir, and runs drive
// on it inside its loop once it is up on the X server; the dialog is then closed. A dialog that
// does not come up fails.
void OnEachFileDialog(const QString& dir, const std::function<void(QFileDialog&)>& drive)
{
    platform::FileDialogRequest request;
    request.initialDir = dir;
    request.fileMustExist = false;
    platform::QtDialogs dialogs;
    const std::vector<std::pair<const char*, std::function<void()>>> shows = {
        {"open", [&] { dialogs.OpenFile(request); }},
        {"save", [&] { dialogs.SaveFile(request); }},
        {"folder", [&] { dialogs.BrowseFolder(QStringLiteral("Folder"), dir); }},
    };
    for (const auto& [name, show] : shows) {
        SCOPED_TRACE(name);
        QTimer driver;
        driver.setSingleShot(true);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QPointer<QFileDialog> dialog;
            EXPECT_TRUE(WaitUntil([&] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return IsUp(dialog);
            })) << "the dialog did not come up";
            if (dialog)
                drive(*dialog);
            if (dialog)
                dialog->reject();
        });
        driver.start(0);
        show();
    }
}

// Each file dialog, open, save and folder, marks each of its views while it has the keyboard: the
// list of places, and the folder's files as a list and as details, on an empty folder and on one
// with files; each looks other than it did while the name box had the keyboard. (The empty file
// list showed nothing when Tab reached it.)
TEST_F(OnX, EachFileDialogsViewsShowTheKeyboardFocus)
{
    const QString empty = testenv::FreshDir(QStringLiteral("views-focus-empty"));
    const QString full = testenv::FreshDir(QStringLiteral("views-focus-full"));
    testfiles::WriteFile(full + QStringLiteral("/a.txt"), "a");
    QDir(full).mkdir(QStringLiteral("sub"));
    for (const QString& dir : {empty, full}) {
        SCOPED_TRACE(dir == empty ? "empty folder" : "folder with files");
        OnEachFileDialog(dir, [](QFileDialog& dialog) {
            for (const QFileDialog::ViewMode mode : {QFileDialog::Detail, QFileDialog::List}) {
                dialog.setViewMode(mode);
                for (const char* name : {"sidebar", "treeView", "listView"}) {
                    auto* view = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(name));
                    if (!view || (view->objectName() != QLatin1String("sidebar") &&
                                  (view->objectName() == QLatin1String("treeView")) != (mode == QFileDialog::Detail)))
                        continue;
                    SCOPED_TRACE(name);
                    ASSERT_TRUE(WaitUntil([view] { return view->isVisible(); })) << "the view does not show";
                    if (auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        nameBox->setFocus(Qt::TabFocusReason);
                    WaitUntil([&] { return !view->hasFocus(); });
                    const QImage without = view->grab().toImage();
                    view->setFocus(Qt::TabFocusReason);
                    EXPECT_TRUE(WaitUntil([&] { return view->hasFocus() && view->grab().toImage() != without; }))
                        << "the view shows no mark while it has the keyboard";
                }
            }
        });
    }
}

// ---- Where dialogs open ------------------------------------------------------------------------

// The input tree's single-value dialogs open centred on the screen, as its other dialogs do, when
// no place of theirs is saved.
TEST_F(OnX, TheSingleValueDialogsOpenCentredOnTheScreen)
{
    RegisterSeriesWindows();
    RegisterAnalysisIndicatorWindows();
    InitUnits(theApp());
    // Interest, inflation and discount rate, the corrective factor, the solar and wind factors,
    // the price of imported energy.
    for (const int node : {13, 14, 15, 27, 50, 51, 52, 53, 54, 55, 67}) {
        const QString text = QString::fromLatin1(InputTreeNode(node).text);
        SCOPED_TRACE(text.toStdString());
        platform::DeleteSetting(platform::AppTitle(), QStringLiteral("Position"));
        platform::DeleteSetting(platform::AppTitle(), QStringLiteral("Dimensions"));
        const TreeClickAction action = ClickInputNode(node, text, theCase(), theApp(), false);
        ASSERT_EQ(action.kind, TreeClickAction::ShowModal);
        QRect placed;
        const auto open = [&action] { OpenWindow(action.window, OpenMode::Modal); };
        const auto inspect = [&placed](platform::Form& dialog) {
            placed = platform::FrameGeometry(dialog);
            dialog.Unload();
        };
        EXPECT_TRUE(DriveModal<platform::Form>(open, inspect));
        const QPoint off = placed.center() - QApplication::primaryScreen()->geometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << action.window.toStdString() << " at " << placed.x() << "," << placed.y() << " "
                                            << placed.width() << "x" << placed.height();
    }
}

// ---- Message boxes in a window manager's frame ------------------------------------------------

// What a program's output says, or an empty text when it could not be run.
QString Output(const QString& program, const QStringList& args)
{
    QProcess run;
    run.start(program, args);
    if (!run.waitForFinished(kLimitMs) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(run.readAllStandardOutput());
}

// A window as the X server has it: its own place on the screen and that of the frame the window
// manager put round it (the window's ancestor that is a child of the root window, its border
// included); empty when they cannot be read.
struct OnScreen {
    QRect window, frame;
};
OnScreen PlaceOnScreen(const QWidget& window)
{
    // The place of an X window on the screen, border included, and its parent ("" for the root).
    struct XWindow {
        QRect outer, inner;
        QString parent;
        bool ok = false;
    };
    auto read = [](const QString& id) {
        XWindow w;
        const QString info = Output(QStringLiteral("xwininfo"), {QStringLiteral("-stats"), QStringLiteral("-tree"), QStringLiteral("-id"), id});
        auto field = [&info](const char* name) {
            const QRegularExpression line(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name)));
            const auto m = line.match(info);
            return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
        };
        const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y"), width = field("Width"),
                   height = field("Height"), border = field("Border width");
        const auto parent = QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-f]+)( \\(the root window\\))?"))
                                .match(info);
        if (!x || !y || !width || !height || !border || !parent.hasMatch())
            return w;
        w.inner = QRect(*x, *y, *width, *height);
        w.outer = w.inner.marginsAdded(QMargins(*border, *border, *border, *border));
        w.parent = parent.captured(2).isEmpty() ? parent.captured(1) : QString();
        w.ok = true;
        return w;
    };
    XWindow own = read(QString::number(window.winId()));
    if (!own.ok)
        return {};
    XWindow top = own;
    for (int depth = 0; depth < 16 && !top.parent.isEmpty(); ++depth) {
        top = read(top.parent);
        if (!top.ok)
            return {};
    }
    return {own.inner, top.outer};
}

// The place of the window once the window manager has done what the program asked of it: the
// server shows the window framed, where the program has it, frame and all, the same on three
// readings in a row that satisfy done (or any, without done), within the wait's limit. A window
// manager that is busy leaves the window where it was for a while, which no number of readings
// alike tells from the end.
OnScreen SettledPlace(const QWidget& window, const std::function<bool(const OnScreen&)>& done = {})
{
    OnScreen placed, last;
    int same = 0;
    WaitUntil([&] {
        placed = PlaceOnScreen(window);
        same = placed.frame == last.frame && placed.window == last.window ? same + 1 : 0;
        last = placed;
        QThread::msleep(50);
        return same >= 3 && placed.frame.width() > placed.window.width() && placed.window == window.geometry() &&
               placed.frame == platform::FrameGeometry(window) && (!done || done(placed));
    });
    return placed;
}

// The same once the program is done with the window as well: it no longer looks at its frame to fit
// the window to it.
OnScreen FinalPlace(const QWidget& window, const std::function<bool(const OnScreen&)>& done = {})
{
    WaitUntil([&window] { return !platform::WatchingFrame(window); });
    return SettledPlace(window, done);
}

std::string Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Run under on_xvfb.sh --window-manager: a window manager gives each window its frame after the
// window is shown.
class Framed : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run this program with on_xvfb.sh";
        ASSERT_TRUE(Output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                        .contains(QStringLiteral("window id")))
            << "no window manager runs (on_xvfb.sh --window-manager starts one)";
    }
};

// The message box the program shows, once it is up; none when none is up within the wait's limit.
QPointer<QMessageBox> ShownMessageBox()
{
    QPointer<QMessageBox> box;
    const bool up = WaitUntil([&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && IsUp(box);
    });
    return up ? box : QPointer<QMessageBox>();
}

// The message box the program shows, once shown, whether or not the window system has put it on
// the screen (a window manager held maps nothing); none when none is shown within the wait's limit.
QPointer<QMessageBox> ShownByTheProgram()
{
    QPointer<QMessageBox> box;
    WaitUntil([&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->isVisible();
    });
    return box && box->isVisible() ? box : QPointer<QMessageBox>();
}

// Shows a message box as the program does and runs drive on it once it is up, inside its modal
// loop; the box is then answered with its default button if it is still there. The box's answer.
// shown: how the box is waited for (once up on the screen, or once the program has shown it).
int DriveMessageBox(const QString& prompt, int buttons, const std::function<void(QPointer<QMessageBox>&)>& drive,
                    const QString& title = QStringLiteral("Title"), QPointer<QMessageBox> (*shown)() = ShownMessageBox)
{
    platform::QtDialogs dialogs;
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QPointer<QMessageBox> box = shown();
        if (box)
            drive(box);
        if (box)
            box->defaultButton()->click();
    });
    driver.start(0);
    return dialogs.MsgBox(prompt, buttons, title);
}

// A path of the lock in a data folder, in the program's font a little narrower than width.
QString PathNearlyAsWideAs(int width)
{
    const QFontMetricsF metrics(QApplication::font());
    QString path = "/home/analyst/zeltan/data/input/";
    while (metrics.horizontalAdvance(path + "d/zeltan.lock") < width - 40)
        path += "d/";
    return path + "zeltan.lock";
}

// ---- What the window system reports of a window ------------------------------------------------

// Carries out at once, as the window manager does (none runs here), a move and resize of a window.
void ConfigureOnTheServer(const QWidget& window, const QRect& rect)
{
    xcb_connection_t* x = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const uint32_t values[] = {uint32_t(rect.x()), uint32_t(rect.y()), uint32_t(rect.width()), uint32_t(rect.height())};
    xcb_configure_window(x, xcb_window_t(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(x);
}

class PlainForm : public platform::Form {
public:
    PlainForm() : Form(QStringLiteral("frmPlain"), nullptr, Qt::Dialog) {}
};

// Runs check on a plain form shown 300x200 in the middle of the screen, then unloads the form.
void OnAFormInTheMiddle(const std::function<void(QWidget&)>& check)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    auto* form = new PlainForm;
    form->Load();
    form->setGeometry(QRect(available.center() - QPoint(150, 100), QSize(300, 200)));
    form->Show();
    check(*form);
    form->Unload();
}

// A window the window system puts back past the screen's edge where it last reported it, before
// the program has read the report of its move, learns where it is: Qt does not pass on a report
// equal to the one before, and the window went on believing it stood where the program had moved
// it (the weight dialog, put back above the top of a small screen by the window manager, stayed
// there as the program fitted a place it was not at). The place past the edge, never asked for by
// the program, is the user's and is kept. Each kind of window the program fits is tried: a form
// and a message box.
TEST_F(OnX, AWindowPutBackPastTheScreensEdgeWhereItWasLastReportedLearnsWhereItIs)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    const auto putBack = [&](QWidget& window) {
        ASSERT_TRUE(WaitUntil([&] { return platform::OnScreen(window); }));
        // Where the window system puts it, its top above the screen's; a report unlike the one
        // before, passed on.
        const QRect reported(QPoint(window.geometry().x() + 37, available.top() - 40), window.size());
        ConfigureOnTheServer(window, reported);
        ASSERT_TRUE(WaitUntil([&] { return window.geometry() == reported; })) << Describe(window.geometry());
        ASSERT_TRUE(platform::WatchingFrame(window)) << "the window's frame was no longer looked at";
        // The program moves it, and the window system puts it back before the report of the move is
        // read: the report read then says where the window was before.
        platform::MoveClientTo(window, reported.topLeft() + QPoint(-29, 97));
        ConfigureOnTheServer(window, reported);
        WaitUntil([&] { return window.geometry() == reported || !platform::WatchingFrame(window); });
        EXPECT_EQ(Describe(window.geometry()), Describe(reported)) << "the window believes it is elsewhere";
        EXPECT_EQ(Describe(ServerGeometry(window)), Describe(window.geometry()));
    };
    {
        SCOPED_TRACE("a form");
        OnAFormInTheMiddle(putBack);
    }
    {
        SCOPED_TRACE("a message box");
        DriveMessageBox(QStringLiteral("A question"), platform::vbOKOnly, [&](QPointer<QMessageBox>& box) { putBack(*box); });
    }
}

// A window put back at the size it was shown at, taller than the screen, before the fit that made
// it fit (as a busy window manager carries out the show's request late), is fitted again; a size
// the program never asked for is the user's, and is kept, past the screen's edge or not.
TEST_F(OnX, AWindowPutBackAtASizeAskedBeforeItsFitIsFittedAgain)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    auto* form = new PlainForm;
    form->Load();
    const QSize tall(300, available.height() + 200);
    form->setGeometry(QRect(available.topLeft() + QPoint(40, 0), tall));
    form->Show();
    ASSERT_TRUE(WaitUntil([&] { return platform::OnScreen(*form) && available.contains(form->geometry()); }))
        << Describe(form->geometry());
    const QRect fitted = form->geometry();
    ConfigureOnTheServer(*form, QRect(fitted.topLeft(), tall));
    ASSERT_EQ(ServerGeometry(*form).size(), tall);
    WaitUntil([&] {
        return (available.contains(ServerGeometry(*form)) && form->geometry() == ServerGeometry(*form)) ||
               !platform::WatchingFrame(*form);
    });
    EXPECT_TRUE(available.contains(ServerGeometry(*form))) << Describe(ServerGeometry(*form));
    EXPECT_EQ(Describe(form->geometry()), Describe(ServerGeometry(*form)));
    const QRect resized(fitted.topLeft(), tall + QSize(20, -100));
    ConfigureOnTheServer(*form, resized);
    WaitUntil([&] { return !platform::WatchingFrame(*form); });
    EXPECT_EQ(Describe(ServerGeometry(*form)), Describe(resized)) << "the user's size was not kept";
    form->Unload();
}

// A message box naming a path wider than its usual width widens for it, up to the screen; one
// naming a path wider than the screen wraps inside it. Either way the whole box, the frame the
// window manager gives it included, stays inside the screen's available area.
TEST_F(Framed, MessageBoxesWithLongPathsStayInsideTheScreenFrameAndAll)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    // A path a little narrower than the screen, and one wider.
    const QString near = PathNearlyAsWideAs(available.width());
    const QString prompts[] = {
        "A run of the model still uses the input folder\n" + near + "\nof the data folder.",
        "The case could not be saved to /home/analyst/cases/" + QString(246, QLatin1Char('n')) +
            ".zeltan:\nFile name too long",
    };
    platform::QtDialogs dialogs;
    for (const QString& prompt : prompts) {
        SCOPED_TRACE(prompt.left(50).toStdString());
        OnScreen placed;
        QSize laidOut;
        bool framed = false;
        QTimer driver;
        driver.setSingleShot(true);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QPointer<QMessageBox> box;
            framed = WaitUntil([&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && IsUp(box) && PlaceOnScreen(*box).frame.width() > PlaceOnScreen(*box).window.width();
            });
            // The place once the window manager and the box are done with it, inside the screen. The
            // server may show the frame before the program has heard of it and fitted the box to
            // it: a box that never comes inside stays outside until the wait's limit.
            if (box)
                placed = FinalPlace(*box, [&](const OnScreen& p) { return available.contains(p.frame); });
            if (box) {
                laidOut = box->size();
                box->button(QMessageBox::Ok)->click();
            }
        });
        driver.start(0);
        EXPECT_EQ(dialogs.MsgBox(prompt, platform::vbOKOnly + platform::vbExclamation, "Title"), platform::vbOK);
        ASSERT_TRUE(framed) << "the box got no frame from the window manager";
        const QRect& frame = placed.frame;
        EXPECT_TRUE(available.contains(frame))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " on "
            << available.x() << "," << available.y() << " " << available.width() << "x" << available.height();
        // The window manager had nothing to cut: the box shows at the size it laid its text out for.
        EXPECT_EQ(placed.window.size(), laidOut)
            << "shown " << placed.window.width() << "x" << placed.window.height() << ", laid out for "
            << laidOut.width() << "x" << laidOut.height();
    }
}

// The rows of ink of a picture of text (dark pixels), as the leftmost column of each.
QList<int> InkRowStarts(const QImage& text)
{
    QList<int> starts;
    bool inRow = false;
    int left = 0;
    for (int y = 0; y < text.height(); ++y) {
        int first = -1;
        for (int x = 0; x < text.width() && first < 0; ++x) {
            const QColor c = text.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < 300)
                first = x;
        }
        if (first >= 0) {
            left = inRow ? std::min(left, first) : first;
            inRow = true;
        } else if (inRow) {
            starts << left;
            inRow = false;
        }
    }
    if (inRow)
        starts << left;
    return starts;
}

// The question about unsaved changes, whose first line the program pads with blanks on both sides:
// shown as one sentence on one row, starting where the question below it starts (not indented, no
// "!!!" alone on a row of its own). The "File already exists" question is padded the same way.
TEST_F(Framed, APaddedFirstLineOfAQuestionReadsAsOneSentence)
{
    const QString prompts[] = {
        QStringLiteral("           You have made changes on the current document, but you have not saved them !!!  \r\r"
                       "Would you like to save current document?"),
        QStringLiteral("           File already exists !!!  \r\rWould you like to replace the existing file?"),
    };
    for (const QString& prompt : prompts) {
        SCOPED_TRACE(prompt.left(50).toStdString());
        QList<int> rows;
        DriveMessageBox(prompt, platform::vbYesNoCancel + platform::vbExclamation, [&rows](QPointer<QMessageBox>& box) {
            auto* text = box->findChild<QLabel*>(QStringLiteral("platform_msgbox_text"));
            if (!text)
                text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(text, nullptr);
            rows = InkRowStarts(text->grab().toImage());
        });
        ASSERT_EQ(rows.size(), 2) << "the text shows on " << rows.size() << " rows";
        EXPECT_LE(std::abs(rows[0] - rows[1]), 2) << "the first row starts at " << rows[0] << ", the question at " << rows[1];
    }
}

// The span of the columns of the window's title bar, between its icon and its three buttons at the
// right, that hold a pixel of the title's light text (the active bar's ground is darker).
int TitleTextSpan(const OnScreen& placed)
{
    const int bar = placed.window.top() - placed.frame.top();
    const QImage shot = QApplication::primaryScreen()
                            ->grabWindow(0, placed.frame.x(), placed.frame.y(), placed.frame.width(), bar)
                            .toImage();
    int first = -1, last = -1;
    for (int x = bar; x < shot.width() - 3 * bar; ++x)
        for (int y = bar / 4; y < bar * 3 / 4; ++y)
            if (qGray(shot.pixel(x, y)) > 200) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The width of the title's text as the window manager draws it in the active window's title bar
// (TitleTextSpan), once the same on three looks in a row: the window manager may draw the bar a
// while after it framed the window.
int ShownTitleWidth(const OnScreen& placed)
{
    int width = 0, last = -1, same = 0;
    WaitUntil([&] {
        width = TitleTextSpan(placed);
        same = width == last ? same + 1 : 0;
        last = width;
        QThread::msleep(50);
        return width > 0 && same >= 2;
    });
    return width;
}

// The overwrite question, whose title is longer than its text is wide, is wide enough for its
// whole title in the window manager's title bar: the title shows as wide as in the bar of a window
// far wider than it, not cut short.
TEST_F(Framed, TheOverwriteQuestionIsWideEnoughForItsTitle)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    const auto inside = [&](const OnScreen& p) { return available.contains(p.frame); };
    const QString title = QStringLiteral("The file with this name already exists");
    int whole = 0;
    {
        QWidget wide;
        wide.setWindowTitle(title);
        wide.resize(std::min(900, available.width() - 100), 100);
        wide.show();
        wide.activateWindow();
        ASSERT_TRUE(WaitUntil([&wide] { return wide.isActiveWindow(); }));
        whole = ShownTitleWidth(SettledPlace(wide, inside));
    }
    ASSERT_GT(whole, 0) << "no title drawn in the window manager's bar";
    OnScreen placed;
    int shown = 0;
    const auto look = [&](QPointer<QMessageBox>& box) {
        placed = FinalPlace(*box, inside);
        shown = ShownTitleWidth(placed);
    };
    EXPECT_EQ(DriveMessageBox(QStringLiteral("           File already exists !!!  \r\r/home/analyst/a.zeltan\r\r"
                                             "Do you want to overwrite the existing file?"),
                              platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2, look, title),
              platform::vbNo);
    EXPECT_GE(shown, whole - 2) << "the title cut short in the box's frame " << Describe(placed.frame);
    EXPECT_TRUE(available.contains(placed.frame)) << Describe(placed.frame);
}

// For its life, the analysis window's run is the program's: the runner holds the main window while
// the model works, then the ranking of TwoScenarios is read and its outcome shown. The list is
// emptied after.
class RankingStandIn {
public:
    explicit RankingStandIn(mdiMain& main) : calls_(McaCalls())
    {
        McaCalls().ReadMaTable = [] { theApp().IndicatorValuesRead = true; };
        McaCalls().RunMultiCriteria = [&main] {
            main.Runner().SetBusy(true);
            platform::Pause(200, true);
            main.Runner().SetBusy(false);
            ReadTheirRanking();
            OpenWindow(QStringLiteral("frmMAok"), OpenMode::Modal);
        };
    }
    ~RankingStandIn()
    {
        McaCalls() = calls_;
        theScenarios().SetRows({});
    }
    RankingStandIn(const RankingStandIn&) = delete;
    RankingStandIn& operator=(const RankingStandIn&) = delete;

private:
    McaActions calls_;
};

// A ranking started from the analysis window by the keyboard alone, in the main window framed by a
// window manager: the run's busy main window takes the keyboard from the Run button, and the
// outcome opens with its OK focused and drawn with its focus mark, so that the user sees what
// Enter and Space press.
TEST_F(Framed, TheRankingOutcomeOfARunStartedByKeyShowsTheFocusOnItsOk)
{
    NewCase(theCase(), theApp());
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    OpenWindow(QStringLiteral("frmMCA"), OpenMode::Child);
    frmMCA* analysis = frmMCA::loaded();
    ASSERT_NE(analysis, nullptr);
    TwoScenarios();   // a new analysis window starts with none
    theApp().WeightsAssignable = true;
    const RankingStandIn ranking(main);
    for (const char* key : {"space", "Return"}) {
        SCOPED_TRACE(key);
        bool seen = false, focused = false;
        focusmark::Mark mark;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* ok = qobject_cast<frmMAok*>(QApplication::activeModalWidget());
            if (seen || !IsUp(ok))
                return;
            seen = true;
            look.stop();
            focused = WaitUntil([ok] { return QApplication::focusWidget() == ok->btnOK; });
            mark = MarkOf(ok->btnOK);
            ok->Unload();
        });
        look.start();
        analysis->cmdRun->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([analysis] { return analysis->cmdRun->hasFocus(); }));
        ASSERT_TRUE(Key(QString::fromLatin1(key)));
        EXPECT_TRUE(WaitUntil([&seen] { return seen && !platform::FindLoadedForm(QStringLiteral("frmMAok")); }))
            << "the outcome did not come up";
        EXPECT_TRUE(focused) << "OK has no focus";
        EXPECT_TRUE(mark.Plain()) << "OK shows no plain focus mark: " << mark.why.toStdString();
    }
    main.Unload();
    QCoreApplication::processEvents();
    SplashDone() = false;
}

// After a run by keys, Enter on its button and Enter on the OK of what the run shows after (the
// ranking's outcome; the run report of Update Results, by the modelling system's stand-in), the
// keyboard is on a control of the window that shows its mark, and each Tab from there marks a
// control of the window. (A run disables the window under the control with the keyboard.)
TEST_F(Framed, AfterARunByKeysTheKeyboardIsOnAMarkedControlOfItsWindow)
{
    const QMap<QString, QByteArray> samples = BuildSamples();
    NewCase(theCase(), theApp());
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    const RankingStandIn ranking(main);
    struct Run {
        const char* name;
        std::function<QWidget*()> open;   // the run's button, in its window shown
        const char* outcome;               // the window shown after the run, whose OK Enter presses
    };
    const Run runs[] = {
        {"ranking",
         [] {
             OpenWindow(QStringLiteral("frmMCA"), OpenMode::Child);
             TwoScenarios();
             theApp().WeightsAssignable = true;
             return frmMCA::loaded() ? frmMCA::loaded()->cmdRun : nullptr;
         },
         "frmMAok"},
        {"update results",
         [] {
             OpenWindow(QStringLiteral("frmResults"), OpenMode::Child);
             return frmResults::loaded() ? frmResults::loaded()->cmdUpdateResults : nullptr;
         },
         "frmGAMSReport"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        QWidget* button = run.open();
        ASSERT_NE(button, nullptr);
        QWidget* window = button->window() == &main ? static_cast<QWidget*>(main.ActiveChild()) : nullptr;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isAncestorOf(button));
        bool answered = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* outcome = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
            if (answered || !IsUp(outcome) || outcome->Name() != QLatin1String(run.outcome) ||
                !outcome->isAncestorOf(QApplication::focusWidget()))
                return;
            answered = true;
            look.stop();
            Key(QStringLiteral("Return"));
        });
        look.start();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([button] { return button->hasFocus(); }));
        ASSERT_TRUE(Key(QStringLiteral("Return")));
        ASSERT_TRUE(WaitUntil([&] { return answered && !platform::FindLoadedForm(QString::fromLatin1(run.outcome)); }, 300000))
            << "the run's outcome did not come up and close by Enter";
        ASSERT_TRUE(WaitUntil([&main] { return main.isActiveWindow(); }));
        for (int tab = 0; tab <= 6; ++tab) {
            SCOPED_TRACE(tab);
            QWidget* now = nullptr;
            EXPECT_TRUE(WaitUntil([&] {
                now = QApplication::focusWidget();
                return now && window->isAncestorOf(now);
            })) << "the keyboard is on " << (now ? now->metaObject()->className() : "nothing") << ", out of the window";
            if (!now || !window->isAncestorOf(now))
                break;
            EXPECT_TRUE(now->isVisible() && now->isEnabled() && (now->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                << now->metaObject()->className() << " " << now->objectName().toStdString() << " is no control Tab reaches";
            const focusmark::Mark mark = MarkOf(now);
            EXPECT_TRUE(mark.Plain()) << now->objectName().toStdString() << " shows no plain mark: " << mark.why.toStdString();
            ASSERT_TRUE(Key(QStringLiteral("Tab")));
            InputHandled();
        }
        static_cast<platform::Form*>(window)->Unload();
    }
    main.Unload();
    QCoreApplication::processEvents();
    SplashDone() = false;
    EXPECT_EQ(BuildSamples(), samples) << "the runs changed the build's samples folder";
}

// Asks the window manager to close the window, as its close box does (_NET_CLOSE_WINDOW, which
// it turns into the window's WM_DELETE_WINDOW).
void CloseByTheWindowManager(const QWidget& window)
{
    xcb_connection_t* x = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const QByteArray name("_NET_CLOSE_WINDOW");
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(name.size()), name.constData()), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = atom->atom;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2;   // from a pager or the user's tool
    std::free(atom);
    xcb_send_event(x, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x);
}

// The main window's close box pressed while a model runs, and while the run report shows after
// it: the window stays, and a message says why (and how to stop the run).
TEST_F(Framed, TheCloseBoxDuringARunAndItsReportSaysWhyTheWindowStays)
{
    NewCase(theCase(), theApp());
    mdiMain& main = ShowSample();
    ASSERT_FALSE(HasFailure());
    const QString dir = testenv::FreshDir(QStringLiteral("slowrun"));
    testfiles::WriteFile(dir + QStringLiteral("/gams"), "#!/bin/sh\nexec sleep 120\n");
    QFile::setPermissions(dir + QStringLiteral("/gams"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString savedExe = theApp().GamsExePath;
    theApp().GamsExePath = dir + QStringLiteral("\\gams.exe");
    OpenWindow(QStringLiteral("frmResults"), OpenMode::Child);
    frmResults* results = frmResults::loaded();
    ASSERT_NE(results, nullptr);
    // The program's message boxes, shown.
    platform::QtDialogs shown;
    platform::Dialogs* before = platform::setDialogs(&shown);
    // Each message, once up, is read and answered (its loop runs inside the close request's).
    QStringList told;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!IsUp(box))
            return;
        told << box->text();
        box->defaultButton()->click();
    });
    answer.start();
    const auto closeBox = [&main, &told] {
        const qsizetype seen = told.size();
        CloseByTheWindowManager(main);
        WaitUntil([&] { return told.size() > seen; }, 15000);
        return main.IsLoaded() && main.isVisible();
    };
    bool duringRun = false, stayedInRun = false, duringReport = false, stayedInReport = false;
    QTimer during;
    during.setInterval(50);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!duringRun) {
            if (!main.cmdStopRun->isVisible() || !main.cmdStopRun->isEnabled())
                return;
            duringRun = true;
            stayedInRun = closeBox() && main.cmdStopRun->isVisible();
            main.cmdStopRun->click();
            return;
        }
        auto* report = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
        if (duringReport || !IsUp(report) || report->Name() != QLatin1String("frmGAMSReport"))
            return;
        duringReport = true;
        during.stop();
        stayedInReport = closeBox() && report->IsLoaded();
        report->Unload();
    });
    during.start();
    results->cmdUpdateResults_Click();
    platform::setDialogs(before);
    theApp().GamsExePath = savedExe;
    ASSERT_TRUE(duringRun) << "the run did not start";
    EXPECT_TRUE(duringReport) << "the run report did not come up";
    EXPECT_TRUE(stayedInRun) << "the window closed, or the run ended";
    EXPECT_TRUE(stayedInReport) << "the window or the report closed";
    ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("The model is running"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains(QStringLiteral("stays open"))) << told[1].toStdString();
    main.Unload();
    QCoreApplication::processEvents();
    SplashDone() = false;
}

// The display's window manager (on_xvfb.sh names its process) held stopped, as one busy elsewhere:
// it frames and maps the windows shown meanwhile only once it goes on. It goes on when released,
// and at the latest when this ends.
class BusyWindowManager {
public:
    BusyWindowManager() : pid_(qEnvironmentVariableIntValue("WINDOW_MANAGER_PID"))
    {
        held_ = pid_ > 0 && ::kill(pid_t(pid_), SIGSTOP) == 0;
    }
    ~BusyWindowManager() { Release(); }
    BusyWindowManager(const BusyWindowManager&) = delete;
    BusyWindowManager& operator=(const BusyWindowManager&) = delete;
    bool Held() const { return held_; }
    void Release()
    {
        if (held_)
            ::kill(pid_t(pid_), SIGCONT);
        held_ = false;
    }

private:
    int pid_;
    bool held_ = false;
};

// How long the window manager stays busy after a window is shown: longer than a window's frame is
// looked at once it is on the screen, so that a look that counted from the show would have ended.
constexpr int kBusyMs = 6000;

// A window manager that frames a window only seconds after the program showed it: the window is
// fitted to the frame it gets then. The report viewer, put at the screen's top left before it has
// its frame, lies inside the screen with its title bar, at its own size, frame and all.
TEST_F(Framed, AWindowFramedLateByABusyWindowManagerIsFittedToItsFrame)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    const auto inside = [&](const OnScreen& p) { return available.contains(p.frame); };
    // The window manager is up and at work before it is held: it has framed a window.
    {
        QWidget probe;
        probe.resize(200, 100);
        probe.show();
        ASSERT_TRUE(WaitUntil([&probe] {
            const OnScreen p = PlaceOnScreen(probe);
            return probe.windowHandle()->isExposed() && p.frame.width() > p.window.width();
        })) << "the window manager framed no window";
    }

    RegisterResultsWindows();
    OnScreen viewer;
    std::string believed;
    {
        BusyWindowManager busy;
        ASSERT_TRUE(busy.Held()) << "no window manager process to hold (on_xvfb.sh --window-manager names it)";
        HtmlViewer* shown = ShowHtmlViewer();
        ASSERT_NE(shown, nullptr);
        shown->SetDocument(QStringLiteral("<p>page</p>"));
        // Done, as a finished page is: the viewer unloads only then.
        shown->SetQuitEnabled(true);
        QPointer<frmHTML> page = &frmHTML::instance();
        page->move(available.topLeft());
        WaitUntil([] { return false; }, kBusyMs);
        busy.Release();
        ASSERT_TRUE(WaitUntil([&page] { return page->windowHandle() && page->windowHandle()->isExposed(); }));
        viewer = FinalPlace(*page, inside);
        believed = Describe(page->geometry()) + " (its window " + Describe(page->windowHandle()->geometry()) + ")";
        page->Unload();
        WaitUntil([&page] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page.isNull();
        });
        EXPECT_TRUE(page.isNull()) << "the viewer did not unload";
    }
    EXPECT_TRUE(available.contains(viewer.frame))
        << "the viewer's frame " << Describe(viewer.frame) << ", client " << Describe(viewer.window) << ", believed " << believed;
    EXPECT_GT(viewer.window.top(), viewer.frame.top()) << "the title bar is above the window";
    // Its design size is below the least it allows, so it opens at that least, frame and all.
    const int least = platform::TwipsToPixels(kHtmlViewerMinimum);
    EXPECT_EQ(viewer.frame.size(), QSize(least, least))
        << "frame " << Describe(viewer.frame) << ", client " << Describe(viewer.window) << ", believed " << believed;
}

// Tells a window, as the window manager does with a synthetic move, that its client lies at rect's
// place with rect's size.
void ReportConfigured(const QWidget& window, const QRect& rect)
{
    xcb_connection_t* x = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t id = xcb_window_t(window.winId());
    xcb_configure_notify_event_t moved = {};
    moved.response_type = XCB_CONFIGURE_NOTIFY;
    moved.event = id;
    moved.window = id;
    moved.x = int16_t(rect.x());
    moved.y = int16_t(rect.y());
    moved.width = uint16_t(rect.width());
    moved.height = uint16_t(rect.height());
    // An event sent is always 32 bytes long.
    char event[32] = {};
    std::memcpy(event, &moved, sizeof moved);
    xcb_send_event(x, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, event);
    xcb_flush(x);
}

// What the window manager tells a shown window while it frames it, before it maps it: the frame's
// extents, and the window's place inside the frame, which starts out at the screen's top left (as
// the window manager sends it, a synthetic move of the window).
void ReportFramingAtTheTopLeft(const QWidget& window, const QMargins& frame)
{
    xcb_connection_t* x = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t id = xcb_window_t(window.winId());
    const QByteArray name("_NET_FRAME_EXTENTS");
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(name.size()), name.constData()), nullptr);
    ASSERT_NE(atom, nullptr);
    const uint32_t extents[] = {uint32_t(frame.left()), uint32_t(frame.right()), uint32_t(frame.top()), uint32_t(frame.bottom())};
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, atom->atom, XCB_ATOM_CARDINAL, 32, 4, extents);
    std::free(atom);
    ReportConfigured(window, QRect(QPoint(frame.left(), frame.top()), window.size()));
}

// A window manager of the test's own on a display without one: it frames the windows it is asked
// to map the way a reparenting window manager does, step by step, as the test says.
class OwnWindowManager {
public:
    OwnWindowManager() : x_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        const uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT};
        xcb_generic_error_t* error = xcb_request_check(x_, xcb_change_window_attributes_checked(x_, root_, XCB_CW_EVENT_MASK, mask));
        managing_ = !error;
        std::free(error);
    }
    ~OwnWindowManager() { xcb_disconnect(x_); }
    bool Managing() const { return managing_; }
    // The window the program asks to have mapped, once it asks (0 when it does not).
    xcb_window_t MapRequested()
    {
        xcb_window_t asked = 0;
        WaitUntil([&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
                if ((event->response_type & 0x7f) == XCB_MAP_REQUEST)
                    asked = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
                std::free(event);
            }
            return asked != 0;
        });
        return asked;
    }
    // Puts the window into a new frame at the screen's top left, inside it at the frame's margins
    // (a move of the window, which it is told of as the window system tells any move).
    void Frame(xcb_window_t window, const QSize& size, const QMargins& margins)
    {
        window_ = window;
        margins_ = margins;
        frame_ = xcb_generate_id(x_);
        // The window's own requests to move or resize come to this window manager.
        const uint32_t redirect[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT};
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, frame_, root_, 0, 0, uint16_t(size.width() + margins.left() + margins.right()),
                          uint16_t(size.height() + margins.top() + margins.bottom()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, redirect);
        // Left on the screen should this window manager go first.
        xcb_change_save_set(x_, XCB_SET_MODE_INSERT, window);
        xcb_reparent_window(x_, window, frame_, 0, 0);
        const uint32_t inside[] = {uint32_t(margins.left()), uint32_t(margins.top())};
        xcb_configure_window(x_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, inside);
        xcb_flush(x_);
    }
    // Moves the frame to place and maps it with the window, telling the window nothing: it stays
    // where it was on the screen.
    void PlaceAndMap(const QPoint& place)
    {
        const uint32_t at[] = {uint32_t(place.x()), uint32_t(place.y())};
        xcb_configure_window(x_, frame_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
        xcb_map_window(x_, window_);
        xcb_map_window(x_, frame_);
        xcb_flush(x_);
    }
    // Resizes the window and its frame, as a window manager carries out the user's resize (the
    // window is told as the window system tells any resize); returns once the X server has done it.
    void Resize(const QSize& size)
    {
        const uint32_t outer[] = {uint32_t(size.width() + margins_.left() + margins_.right()),
                                  uint32_t(size.height() + margins_.top() + margins_.bottom())};
        xcb_configure_window(x_, frame_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, outer);
        const uint32_t inner[] = {uint32_t(size.width()), uint32_t(size.height())};
        xcb_configure_window(x_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, inner);
        std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr));
    }

    // The places on the screen the framed window asked to be moved to so far (a window asks for
    // a place with each move and resize it makes), none of them carried out.
    std::vector<QPoint> PlacesAskedFor()
    {
        xcb_flush(x_);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
            const auto* asked = reinterpret_cast<xcb_configure_request_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CONFIGURE_REQUEST && asked->window == window_ &&
                (asked->value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y)))
                asked_.emplace_back(asked->x, asked->y);
            std::free(event);
        }
        return asked_;
    }

private:
    xcb_connection_t* x_;
    xcb_window_t root_ = 0, window_ = 0, frame_ = 0;
    QMargins margins_;
    bool managing_ = false;
    std::vector<QPoint> asked_;
};

// Runs act once, just before the screen fit's first look at the window while the window is on the
// screen (the fit looks every 50 ms): at that look's timer event, before the program has read
// anything more the window system sent.
class BeforeTheFirstLook : public QObject {
public:
    BeforeTheFirstLook(const QWidget& window, std::function<void()> act) : window_(window), act_(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    bool Done() const { return done_; }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (done_ || event->type() != QEvent::Timer || !platform::OnScreen(window_))
            return false;
        if (auto* timer = qobject_cast<QTimer*>(watched); timer && timer->interval() == 50) {
            done_ = true;
            act_();
        }
        return false;
    }

private:
    const QWidget& window_;
    std::function<void()> act_;
    bool done_ = false;
};

// A window that comes on the screen believing it stands elsewhere than where the window system
// shows it learns where it is, and is not moved. A window manager frames a window with its frame
// first at the screen's top left, and Qt reads the window's place when a report of a change comes:
// a report read before the window manager moved the frame to its place, which it does without a
// word where the window itself stays where it was, left the window believing its frame stood at
// the top left for good (the technologies window, centred on an 800x600 screen, believed its frame
// at 0,0, with two cores busy). Here the window manager waits until the window has read its place
// inside the frame at the top left before it moves the frame. A window resized meanwhile (the
// user's resize carried out just before the fit's look, not yet read by the program) keeps the
// size the X server holds: told its place with the size it still held, a 300x200 window resized to
// 500x350 believed it was 300x200.
TEST_F(OnX, AWindowFramedWithoutAWordWhereItStoodLearnsWhereItIs)
{
    OwnWindowManager manager;
    ASSERT_TRUE(manager.Managing()) << "another window manager runs on the display";
    const QMargins margins(1, 20, 1, 5);
    const QPoint topLeft(margins.left(), margins.top());
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "resized just before the fit's first look" : "placed without a word");
        // Each kind of window the program fits: a form and a message box.
        const auto framed = [&](QWidget& window) {
            const QRect shown = window.geometry();
            const xcb_window_t asked = manager.MapRequested();
            ASSERT_EQ(asked, xcb_window_t(window.winId()));
            manager.Frame(asked, shown.size(), margins);
            ASSERT_TRUE(WaitUntil([&] { return window.geometry().topLeft() == topLeft; })) << Describe(window.geometry());
            const QSize larger = shown.size() + QSize(200, 150);
            BeforeTheFirstLook resize(window, [&] {
                if (resized)
                    manager.Resize(larger);
            });
            manager.PlaceAndMap(shown.topLeft() - topLeft);
            ASSERT_TRUE(WaitUntil([&] { return platform::OnScreen(window) && resize.Done(); }));
            if (resized) {
                // What the window comes to believe once the fit is done with it.
                WaitUntil([&] { return !platform::WatchingFrame(window); });
                EXPECT_EQ(Describe(window.geometry()), Describe(ServerGeometry(window))) << "the window believes another size";
                EXPECT_EQ(ServerGeometry(window).size(), larger);
            }
            // A message box sizes itself as it comes up: the place is weighed.
            WaitUntil([&] { return window.geometry().topLeft() == shown.topLeft() || !platform::WatchingFrame(window); });
            const auto at = [](const QRect& r) { return Describe(QRect(r.topLeft(), QSize())); };
            EXPECT_EQ(at(window.geometry()), at(shown)) << "the window believes it is elsewhere";
            EXPECT_EQ(at(ServerGeometry(window)), at(shown)) << "the window was moved";
        };
        {
            SCOPED_TRACE("a form");
            OnAFormInTheMiddle(framed);
        }
        {
            SCOPED_TRACE("a message box");
            DriveMessageBox(
                QStringLiteral("A question"), platform::vbOKOnly, [&](QPointer<QMessageBox>& box) { framed(*box); },
                QStringLiteral("Title"), ShownByTheProgram);
        }
    }
}

// A window given its outer size before it is shown sets it once its frame is known. Told, while
// framed at the screen's top left, that it stands there, and activated as soon as it is on the
// screen in its place, it asks for no place but its own: the report viewer, activated before it
// read the report of its frame's move to the centre, set its outer size with a resize that carried
// it to the top left, now and then after other windows had been open.
TEST_F(OnX, AWindowActivatedOnTheScreenBeforeItLearnsItsPlaceAsksForNoOther)
{
    OwnWindowManager manager;
    ASSERT_TRUE(manager.Managing()) << "another window manager runs on the display";
    const QMargins margins(1, 20, 1, 5);
    const QPoint topLeft(margins.left(), margins.top());
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    PlainForm form;
    form.Load();
    form.Move(platform::PixelsToTwips(available.center().x() - 150), platform::PixelsToTwips(available.center().y() - 100),
              platform::PixelsToTwips(300), platform::PixelsToTwips(200));
    form.Show();
    const QRect shown = form.geometry();
    const xcb_window_t asked = manager.MapRequested();
    ASSERT_EQ(asked, xcb_window_t(form.winId()));
    manager.Frame(asked, shown.size(), margins);
    ASSERT_TRUE(WaitUntil([&] { return form.geometry().topLeft() == topLeft; })) << Describe(form.geometry());
    manager.PlaceAndMap(shown.topLeft() - topLeft);
    QEvent activate(QEvent::WindowActivate);
    ASSERT_TRUE(WaitUntil([&] {
        if (!platform::OnScreen(form))
            return false;
        QApplication::sendEvent(&form, &activate);
        return true;
    }));
    WaitUntil([&] { return !platform::WatchingFrame(form); }, 2000);
    // Its outer size is set, once its frame is known, by a resize that asks for its place.
    WaitUntil([&] { return !manager.PlacesAskedFor().empty(); }, 2000);
    EXPECT_FALSE(manager.PlacesAskedFor().empty()) << "the outer size was never set";
    for (const QPoint& place : manager.PlacesAskedFor())
        EXPECT_EQ(Describe(QRect(place, QSize())), Describe(QRect(shown.topLeft(), QSize()))) << "a place asked for";
}

// The size the X server holds for a window: the one last carried out, not the one last asked for.
QSize ServerSize(const QWidget& window)
{
    return ServerGeometry(window).size();
}

// A window sized and centred before it is shown, whose inner size is set again once its frame is
// known, and which the screen fit looks at: told by the window manager, while it frames the window
// and before it maps it, that the window lies at the screen's top left with its frame, the program
// asks nothing from that place. The window manager (held busy meanwhile, so that it takes the
// program's requests only after its own placement) puts the window where the program placed it,
// centred, at its own size; a resize worked out from the reported place would carry the window to
// the top left.
TEST_F(Framed, AWindowAsksNothingFromThePlaceItIsReportedAtWhileTheWindowManagerFramesIt)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    QMargins frame;
    {
        QWidget probe;
        probe.resize(200, 100);
        probe.show();
        ASSERT_TRUE(WaitUntil([&] {
            frame = platform::FrameMargins(probe);
            return probe.windowHandle()->isExposed() && !frame.isNull();
        })) << "the window manager framed no window";
    }
    const QSize outer(400, 300);
    const QRect placed(available.center() - QPoint(outer.width() / 2, outer.height() / 2), outer);
    platform::Form form(QStringLiteral("frmPlaced"));
    form.Move(platform::PixelsToTwips(placed.x()), platform::PixelsToTwips(placed.y()), platform::PixelsToTwips(outer.width()),
              platform::PixelsToTwips(outer.height()));
    {
        BusyWindowManager busy;
        ASSERT_TRUE(busy.Held()) << "no window manager process to hold (on_xvfb.sh --window-manager names it)";
        form.Show();
        ReportFramingAtTheTopLeft(form, frame);
        ASSERT_TRUE(WaitUntil([&] {
            return form.geometry().topLeft() == QPoint(frame.left(), frame.top()) && platform::FrameMargins(form) == frame;
        })) << "the report did not come to the window";
        // A few of the screen fit's looks at the frame pass.
        WaitUntil([] { return false; }, 500);
    }
    const OnScreen shown = FinalPlace(form, [&](const OnScreen& p) { return p.frame.size() == outer; });
    EXPECT_EQ(shown.frame, placed) << Describe(shown.frame);
}

// While the window manager holds a move the program asked for, a report of the place the window
// was at, inside the screen, leaves the window believing it was moved: the window's own handling of
// a place or size it is told would act on one the window manager is about to change (the report
// viewer, told its size from before its least was set while the window manager held the resize to
// that least, set the least again as the inner size, and lost the size it was to get once framed).
TEST_F(Framed, AReportOfTheOldPlaceWhileTheWindowManagerHoldsAMoveLeavesTheMove)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    auto* form = new PlainForm;
    form->Load();
    form->setGeometry(QRect(available.center() - QPoint(150, 100), QSize(300, 200)));
    form->Show();
    ASSERT_TRUE(WaitUntil([&] { return platform::OnScreen(*form) && !platform::FrameMargins(*form).isNull(); }));
    const QRect before = form->geometry();
    // The report Qt last passed on is the window's place now.
    ReportConfigured(*form, before);
    ASSERT_TRUE(WaitUntil([&] { return form->windowHandle()->geometry() == before; }));
    ASSERT_TRUE(platform::WatchingFrame(*form)) << "the window's frame was no longer looked at";
    const QPoint moved = before.topLeft() + QPoint(-40, 30);
    {
        BusyWindowManager busy;
        ASSERT_TRUE(busy.Held()) << "no window manager process to hold (on_xvfb.sh --window-manager names it)";
        platform::MoveClientTo(*form, moved);
        ReportConfigured(*form, before);
        // A few of the screen fit's looks pass.
        WaitUntil([] { return false; }, 500);
        EXPECT_EQ(Describe(form->geometry()), Describe(QRect(moved, before.size()))) << "the window took the old place";
    }
    // Carried out, the move is reported and passed on.
    const QRect asked(moved, before.size());
    WaitUntil([&] { return ServerGeometry(*form) == asked && form->geometry() == asked; });
    EXPECT_EQ(Describe(ServerGeometry(*form)), Describe(asked));
    EXPECT_EQ(Describe(form->geometry()), Describe(asked));
    form->Unload();
}

// A report of a size the program asked for before, past the screen's edge, while the window
// manager holds a later size of the program's (the late-framed report viewer, told its size from
// before its outer size was applied): the window learns the place and asks for its later size
// again, so that the fit that follows carries that size and not the old one. The report is an old
// request carried out late, and the window is fitted inside, whether the place past the edge is one
// it was shown at or one the program moved it to after its fit (the viewer, moved to the screen's
// top left before it was framed, and told of that move with its old size after its fit, stayed
// with its title bar above the screen).
TEST_F(Framed, AReportOfAnOldSizePastTheEdgeWhileTheWindowManagerHoldsALaterOneKeepsTheLaterSize)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    const QSize first(300, 200), later(280, 180);
    // Shown with its client at the screen's top left, its frame past the top edge, the window is
    // fitted inside once framed; then the window manager is held and the program asks for the
    // later size, after a move past the top edge in the second case, which the fit never asked for.
    const QRect shownAt(available.topLeft(), first);
    struct Start {
        const char* name;
        std::optional<QPoint> moved;  // where the program moves the window's client
    };
    const Start starts[] = {
        {"back at the place it was shown at", std::nullopt},
        {"at a place the program moved it to after its fit", available.topLeft() + QPoint(100, 0)},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        auto* form = new PlainForm;
        form->Load();
        form->setGeometry(shownAt);
        form->Show();
        ASSERT_TRUE(WaitUntil([&] {
            return platform::OnScreen(*form) && !platform::FrameMargins(*form).isNull() &&
                   available.contains(platform::FrameGeometry(*form)) && ServerGeometry(*form) == form->geometry();
        })) << Describe(form->geometry());
        // A few of the screen fit's looks pass, the first of which fits the window to its frame
        // (the fit at the show went by the frame it was expected to get).
        WaitUntil([] { return false; }, 500);
        ASSERT_TRUE(platform::WatchingFrame(*form)) << "the window's frame was no longer looked at";
        {
            BusyWindowManager busy;
            ASSERT_TRUE(busy.Held()) << "no window manager process to hold (on_xvfb.sh --window-manager names it)";
            if (start.moved)
                platform::MoveClientTo(*form, *start.moved);
            form->resize(later);
            ReportConfigured(*form, QRect(start.moved.value_or(shownAt.topLeft()), first));
            // A few of the screen fit's looks pass.
            WaitUntil([] { return false; }, 500);
        }
        WaitUntil([&] {
            return ServerGeometry(*form).size() == later && form->geometry() == ServerGeometry(*form) &&
                   available.contains(platform::FrameGeometry(*form));
        });
        EXPECT_EQ(Describe(ServerGeometry(*form)), Describe(QRect(ServerGeometry(*form).topLeft(), later)));
        EXPECT_EQ(Describe(form->geometry()), Describe(ServerGeometry(*form)));
        EXPECT_TRUE(available.contains(platform::FrameGeometry(*form))) << Describe(platform::FrameGeometry(*form));
        form->Unload();
    }
}

// A report of an old place or size inside the screen, which Qt does not pass on to the window (it
// equals the report before) but keeps for the window's Qt window, while the window manager holds a
// later request of the program's: the program's next move or resize carries the place and size the
// window has, not the old half the Qt window holds (the late-framed report viewer, told of its first
// place after its fit, asked for it again with its resize; or told of its size from before its
// outer size was applied, asked for that with the fit's move). Each door the program moves or
// resizes a window by is tried: a form's Move, and the screen fit's resize of a window too large.
TEST_F(Framed, AReportOfAnOldGeometryInsideTheScreenIsNotAskedForAgainByTheNextMoveOrResize)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    struct Door {
        const char* name;
        // While the window manager is held, before the old report: the program's later request.
        std::function<void(PlainForm&)> later;
        // Then the move or resize by the door.
        std::function<void(PlainForm&)> door;
        // Where the window ends, given where it was shown and its frame.
        std::function<QRect(const QRect&, const QMargins&)> expected;
    };
    const QPoint there = available.topLeft() + QPoint(400, 300);
    const Door doors[] = {
        {"a form's Move, after a resize", [](PlainForm& f) { f.resize(280, 180); },
         [&](PlainForm& f) { f.Move(platform::PixelsToTwips(there.x()), platform::PixelsToTwips(there.y())); },
         [&](const QRect&, const QMargins& m) { return QRect(there + QPoint(m.left(), m.top()), QSize(280, 180)); }},
        {"the screen fit's resize, after a move and a resize", [&](PlainForm& f) {
             platform::MoveFrameTo(f, available.topLeft());
             f.resize(available.width() + 100, 180);
         },
         [](PlainForm& f) { platform::FitIntoScreen(f); },
         [&](const QRect&, const QMargins& m) {
             return QRect(available.topLeft() + QPoint(m.left(), m.top()),
                          QSize(available.width() - m.left() - m.right(), 180));
         }},
    };
    for (const Door& d : doors) {
        SCOPED_TRACE(d.name);
        auto* form = new PlainForm;
        form->Load();
        const QRect shownAt(available.topLeft() + QPoint(200, 150), QSize(300, 200));
        form->setGeometry(shownAt);
        form->Show();
        ASSERT_TRUE(WaitUntil([&] {
            return platform::OnScreen(*form) && !platform::FrameMargins(*form).isNull() && form->geometry() == shownAt &&
                   ServerGeometry(*form) == shownAt && form->windowHandle()->geometry() == shownAt;
        })) << Describe(form->geometry());
        // The screen fit is done with the window's frame, so that none of its fits comes between.
        ASSERT_TRUE(WaitUntil([&] { return !platform::WatchingFrame(*form); }));
        ASSERT_EQ(Describe(form->geometry()), Describe(shownAt));
        const QMargins margins = platform::FrameMargins(*form);
        QRect believed;
        {
            BusyWindowManager busy;
            ASSERT_TRUE(busy.Held()) << "no window manager process to hold (on_xvfb.sh --window-manager names it)";
            d.later(*form);
            believed = form->geometry();
            ReportConfigured(*form, shownAt);
            ASSERT_TRUE(WaitUntil([&] { return form->windowHandle()->geometry() == shownAt; }));
            ASSERT_EQ(Describe(form->geometry()), Describe(believed)) << "the old report was passed on to the window";
            d.door(*form);
        }
        const QRect want = d.expected(shownAt, margins);
        WaitUntil([&] { return ServerGeometry(*form) == want && form->geometry() == want; });
        EXPECT_EQ(Describe(ServerGeometry(*form)), Describe(want));
        EXPECT_EQ(Describe(form->geometry()), Describe(want));
        form->Unload();
    }
}

// The report viewer's first open, ten times over with no settings saved: each time it opens at its
// own size, wholly inside the screen with its title bar on it, whenever the window manager frames
// it while the viewer lays itself out.
TEST_F(Framed, TheReportViewerOpensAtItsOwnSizeEachFirstTime)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    const auto inside = [&](const OnScreen& p) { return available.contains(p.frame); };
    // Its design size is below the least it allows, so it opens at that least, frame and all.
    const int least = platform::TwipsToPixels(kHtmlViewerMinimum);
    RegisterResultsWindows();
    for (int open = 1; open <= 10; ++open) {
        SCOPED_TRACE("open " + std::to_string(open));
        platform::DeleteSetting(platform::AppTitle());
        HtmlViewer* viewer = ShowHtmlViewer();
        ASSERT_NE(viewer, nullptr);
        viewer->SetDocument(QStringLiteral("<p>page</p>"));
        viewer->SetQuitEnabled(true);
        QPointer<frmHTML> page = &frmHTML::instance();
        const OnScreen placed = FinalPlace(*page, inside);
        page->Unload();
        // The unloaded viewer goes by a deferred delete, which the wait's own event passes leave
        // for the loop that posted it: they are run on each look.
        WaitUntil([&page] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page.isNull();
        });
        EXPECT_TRUE(available.contains(placed.frame)) << Describe(placed.frame);
        EXPECT_GT(placed.window.top(), placed.frame.top()) << "the title bar is above the window";
        EXPECT_EQ(placed.frame.size(), QSize(least, least)) << Describe(placed.frame);
    }
}

// A size the program gives a window it has shown, before the window manager has framed it, is
// the window's outer size once framed, as one given before it was shown is: the frame is not known
// yet, not none. (The report viewer, whose frame read as not known while it was being framed, found
// its outer size below its least and set the least again as its inner size, and opened a frame too
// large, now and then.)
TEST_F(Framed, ASizeGivenToAShownWindowBeforeItIsFramedIsItsOuterSize)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    {
        QWidget probe;
        probe.resize(200, 100);
        probe.show();
        ASSERT_TRUE(WaitUntil([&probe] { return probe.windowHandle()->isExposed() && !platform::FrameMargins(probe).isNull(); }))
            << "the window manager framed no window";
    }
    const QSize outer(400, 300);
    platform::Form form(QStringLiteral("frmSized"));
    form.Move(platform::PixelsToTwips(available.center().x() - outer.width() / 2),
              platform::PixelsToTwips(available.center().y() - outer.height() / 2), platform::PixelsToTwips(300),
              platform::PixelsToTwips(200));
    {
        BusyWindowManager busy;
        ASSERT_TRUE(busy.Held()) << "no window manager process to hold (on_xvfb.sh --window-manager names it)";
        form.Show();
        ASSERT_TRUE(WaitUntil([&form] { return form.isVisible() && form.windowHandle(); }));
        ASSERT_EQ(platform::FrameGeometry(form).size(), form.size()) << "the window was framed while the window manager was held";
        form.SetWidth(platform::PixelsToTwips(outer.width()));
        form.SetHeight(platform::PixelsToTwips(outer.height()));
        // A few of the screen fit's looks pass.
        WaitUntil([] { return false; }, 500);
    }
    const OnScreen shown = FinalPlace(form, [&](const OnScreen& p) { return p.frame.size() == outer; });
    EXPECT_EQ(shown.frame.size(), outer) << Describe(shown.frame);
    EXPECT_TRUE(available.contains(shown.frame)) << Describe(shown.frame);
}

// A busy window manager may carry out a request of the box's after a later one. The box shown as
// wide as the screen is first put where the frame the program expects it to get lies inside the
// screen; where that frame is not yet known its frame may then lie past the screen's edge, and the
// fit to the frame moves it inside. Carried back to that first place (here by a move of the window,
// as the window manager would carry out the first request late), the box ends, fitted again where
// it needs, frame and all inside the screen. The first place is read while
// the window manager is held, before it has framed or placed the box: the place the window
// manager then puts the box at is its own, not one the program asked for.
TEST_F(Framed, AMessageBoxCarriedBackToAPlaceItAskedForIsFittedAgain)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    const QString path = PathNearlyAsWideAs(available.width());
    BusyWindowManager busy;
    ASSERT_TRUE(busy.Held()) << "no window manager process to hold (on_xvfb.sh --window-manager names it)";
    QRect first, fitted;
    OnScreen placed;
    bool framed = false, moved = false;
    const auto drive = [&](QPointer<QMessageBox>& box) {
        // The layout's own requests run; the window manager, held, has carried out none of them.
        QCoreApplication::processEvents();
        first = box->geometry();
        busy.Release();
        // Framed, and fitted inside the screen as the program sees it.
        framed = WaitUntil([&] {
            return !box || (!platform::FrameMargins(*box).isNull() && available.contains(platform::FrameGeometry(*box)));
        });
        if (!box)
            return;
        fitted = platform::FrameGeometry(*box);
        if (framed && platform::WatchingFrame(*box))
            moved = Xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::number(box->winId()),
                             QString::number(first.left()), QString::number(first.top())});
        if (box)
            placed = FinalPlace(*box, [&](const OnScreen& p) { return available.contains(p.frame); });
    };
    EXPECT_EQ(DriveMessageBox("A run of the model still uses the input folder\n" + path + "\nof the data folder.",
                              platform::vbOKOnly + platform::vbExclamation, drive, QStringLiteral("Title"), ShownByTheProgram),
              platform::vbOK);
    ASSERT_TRUE(framed) << "the box was not fitted inside the screen once framed (first at " << Describe(first) << ")";
    ASSERT_TRUE(moved) << "the box was not moved back to " << Describe(first) << " while its frame was looked at "
                       << "(fitted at " << Describe(fitted) << ")";
    EXPECT_TRUE(available.contains(placed.frame)) << "frame " << Describe(placed.frame);
}

// A message box widened for its title keeps the centre it was given when the window system reports
// the box, before it has carried out the widening, at its old size: the report is one the box's
// size has not reached yet, and the box is centred by the size it asked for, not moved to keep the
// centre of the narrower box (the unsaved-changes question ended 32 pixels left of the centre now
// and then under load).
TEST_F(Framed, AMessageBoxReportedAtItsSizeBeforeWideningKeepsItsCentre)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    const QString title = QStringLiteral("A title much wider than the question below it, which the box widens for");
    // A framed window of the program's, a dialog of a fixed size as the box is, gives the frame the
    // box expects.
    QWidget other(nullptr, Qt::Dialog);
    other.setFixedSize(200, 100);
    other.show();
    ASSERT_TRUE(WaitUntil([&] { return other.windowHandle()->isExposed() && !platform::FrameMargins(other).isNull(); }))
        << "the window manager framed no window";
    BusyWindowManager busy;
    ASSERT_TRUE(busy.Held()) << "no window manager process to hold (on_xvfb.sh --window-manager names it)";
    QSize before, asked;
    bool reported = false;
    OnScreen placed;
    const auto drive = [&](QPointer<QMessageBox>& box) {
        QCoreApplication::processEvents();
        // The window manager, held, has carried out none of the box's requests: the server still
        // holds the size the box was created at.
        before = ServerSize(*box);
        asked = box->size();
        if (before.width() < asked.width()) {
            // The report has come once the box has been resized to it.
            struct SizeSeen : QObject {
                QSize size;
                bool seen = false;
                bool eventFilter(QObject*, QEvent* event) override
                {
                    seen = seen || (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->size() == size);
                    return false;
                }
            } report;
            report.size = before;
            box->installEventFilter(&report);
            ReportConfigured(*box, QRect(box->geometry().topLeft(), before));
            reported = WaitUntil([&] { return !box || report.seen; });
            if (box) {
                box->removeEventFilter(&report);
                // The box's layout asks again, as it does after each change of its contents.
                QCoreApplication::postEvent(box, new QEvent(QEvent::LayoutRequest));
                QCoreApplication::processEvents();
            }
        }
        busy.Release();
        if (box)
            placed = FinalPlace(*box, [&](const OnScreen& p) { return p.window.size() == asked; });
    };
    EXPECT_EQ(DriveMessageBox(QStringLiteral("Go on?"), platform::vbOKOnly, drive, title, ShownByTheProgram), platform::vbOK);
    ASSERT_LT(before.width(), asked.width()) << "the box was not widened for its title";
    ASSERT_TRUE(reported) << "the report of the old size did not reach the box";
    // Centred by the frame it was expected to get, which may differ from the one it got by a
    // border's few pixels (a resizable window's lower grip); off by the narrower box it was some
    // hundreds.
    const QPoint off = placed.frame.center() - available.center();
    EXPECT_LE(std::abs(off.x()), 4) << Describe(placed.frame);
    EXPECT_LE(std::abs(off.y()), 4) << Describe(placed.frame);
}

// A message box the user drags by its title bar partly past the screen's edge stays where he puts
// it: it is fitted inside the screen only when shown and when framed.
TEST_F(Framed, AMessageBoxDraggedPartlyAsideStaysWhereTheUserPutsIt)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    OnScreen shown, dropped;
    bool dragged = false;
    const auto drive = [&](QPointer<QMessageBox>& box) {
        // The program knows the frame (it fits the box to it once) and the server shows the box at rest.
        WaitUntil([&] { return !box || platform::FrameGeometry(*box) != box->geometry(); });
        if (!box)
            return;
        shown = SettledPlace(*box, [&](const OnScreen& p) { return available.contains(p.frame); });
        // The middle of the title bar, dragged right until half the frame lies past the edge.
        const QPoint grip(shown.frame.center().x(), (shown.frame.top() + shown.window.top()) / 2);
        const int right = available.right() + 1 - shown.frame.right() + shown.frame.width() / 2;
        const QPoint to = grip + QPoint(right, 0);
        dragged = Xdotool({QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
                           QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.2"),
                           QStringLiteral("mousemove"), QString::number(grip.x() + 20), QString::number(grip.y()),
                           QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove"),
                           QString::number((grip.x() + to.x()) / 2), QString::number(to.y()), QStringLiteral("sleep"),
                           QStringLiteral("0.2"), QStringLiteral("mousemove"), QString::number(to.x()),
                           QString::number(to.y()), QStringLiteral("sleep"), QStringLiteral("0.2"),
                           QStringLiteral("mouseup"), QStringLiteral("1")});
        // Once the box no longer looks for its frame, a box that is fitted again has come back.
        if (box)
            dropped = FinalPlace(*box);
    };
    EXPECT_EQ(DriveMessageBox(QStringLiteral("Dragged aside."), platform::vbOKOnly, drive), platform::vbOK);
    ASSERT_TRUE(dragged) << "xdotool failed";
    ASSERT_TRUE(available.contains(shown.frame)) << Describe(shown.frame);
    EXPECT_GT(dropped.frame.right(), available.right()) << "shown " << Describe(shown.frame) << ", after the drag "
                                                        << Describe(dropped.frame);
    EXPECT_GT(dropped.frame.left(), shown.frame.left() + shown.frame.width() / 4) << Describe(dropped.frame);
}

// Run under on_xvfb.sh --window-manager on an 800x600 screen: windows larger than the screen, or
// placed so that the window manager's frame would carry their title bar past its top.
class SmallScreen : public Framed {
protected:
    void SetUp() override
    {
        Framed::SetUp();
        ASSERT_LE(QApplication::primaryScreen()->availableGeometry().height(), 600)
            << "run this test on an 800x600 screen (XVFB_SCREEN=800x600x24)";
        NewCase(theCase(), theApp());
    }
    void TearDown() override { platform::UnloadAllForms(); }
};

// The weight dialog, taller than the screen, is fitted into it, title bar and all, and its last
// indicator is reached by scrolling, inside the screen.
TEST_F(SmallScreen, TheWeightDialogFitsTheScreenAndReachesItsLastIndicator)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    RegisterAnalysisWindows();
    for (int i : {2, 26})
        theApp().IndicatorSelected(i) = true;
    OnScreen placed;
    QRect last;
    QSize whole;
    const auto open = [] { OpenWindow(QStringLiteral("frmWeightFactors"), OpenMode::Modal); };
    const auto inspect = [&](frmWeightFactors& w) {
        placed = FinalPlace(w, [&](const OnScreen& p) { return available.contains(p.frame); });
        if (auto* rows = w.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
            rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
            QApplication::processEvents();
        }
        QWidget* box = w.txtWeight[26];
        whole = box->size();
        last = QRect(box->mapToGlobal(QPoint(0, 0)), box->size()).intersected(QRect(w.mapToGlobal(QPoint(0, 0)), w.size()));
        w.Unload();
    };
    EXPECT_TRUE(DriveModal<frmWeightFactors>(open, inspect));
    EXPECT_TRUE(available.contains(placed.frame)) << Describe(placed.frame);
    EXPECT_EQ(last.size(), whole) << "the last box shows " << Describe(last);
    EXPECT_TRUE(available.contains(last)) << Describe(last);
}

// The report viewer opens with its whole frame inside the screen, its title bar at the top or
// below; the run report, whose caption is blank, has the program's title in its title bar.
TEST_F(SmallScreen, TheReportViewerAndTheRunReportShowTheirTitleBars)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    RegisterResultsWindows();
    HtmlViewer* viewer = ShowHtmlViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->SetDocument(QStringLiteral("<p>page</p>"));
    viewer->SetQuitEnabled(true);
    frmHTML& page = frmHTML::instance();
    const OnScreen placed = FinalPlace(page, [&](const OnScreen& p) { return available.contains(p.frame); });
    EXPECT_TRUE(available.contains(placed.frame)) << Describe(placed.frame);
    EXPECT_GT(placed.window.top(), placed.frame.top()) << "the title bar is above the window";
    page.Unload();

    theApp().GamsReturnCode = 1;
    QString title;
    const auto open = [] { frmGAMSReport::instance().Show(platform::vbModal); };
    const auto inspect = [&](frmGAMSReport& report) {
        title = Output(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(report.winId()),
                                                 QStringLiteral("_NET_WM_NAME")});
        report.Unload();
    };
    EXPECT_TRUE(DriveModal<frmGAMSReport>(open, inspect));
    EXPECT_TRUE(title.contains(QStringLiteral("\"ZELTAN\""))) << title.toStdString();
}

// ---- Where windows first open -------------------------------------------------------------------

// Run under a window manager at several screen sizes (XVFB_SCREEN), with no place of any window
// saved at the start.
class Places : public Framed {
protected:
    void SetUp() override
    {
        Framed::SetUp();
        NewCase(theCase(), theApp());
        platform::DeleteSetting(platform::AppTitle());
    }
    void TearDown() override
    {
        platform::UnloadAllForms();
        QCoreApplication::processEvents();
        SplashDone() = false;
        platform::DeleteSetting(platform::AppTitle());
    }
};

// The program's form of that name, once shown.
QWidget* ShownForm(const char* name)
{
    platform::Form* f = platform::FindLoadedForm(QString::fromLatin1(name));
    return f && f->isVisible() ? f : nullptr;
}

// A window as the user opens it from the main window: open() shows it, window() finds it once it
// is shown, close() closes it as the user does.
struct Opening {
    const char* name;
    std::function<void(mdiMain&)> open;
    std::function<QWidget*()> window;
    std::function<void(QWidget*)> close = [](QWidget* w) {
        if (auto* f = qobject_cast<platform::Form*>(w))
            f->Unload();
    };
};

// The report viewer with a page, its buttons enabled.
frmHTML* ShowReportViewer()
{
    if (HtmlViewer* viewer = ShowHtmlViewer()) {
        viewer->SetDocument(QStringLiteral("<p>page</p>"));
        viewer->SetQuitEnabled(true);
        viewer->SetSaveEnabled(true);
    }
    return static_cast<frmHTML*>(platform::FindLoadedForm(QStringLiteral("frmHTML")));
}

// The report viewer's save dialog, opened by a real click on Save as HTML once the viewer is up
// (the dialog runs its own loop: the test goes on from a timer inside it).
void OpenTheViewersSaveDialog()
{
    frmHTML* viewer = ShowReportViewer();
    if (!viewer || !WaitUntil([viewer] { return viewer->windowHandle() && viewer->windowHandle()->isExposed(); }))
        return;
    FinalPlace(*viewer);
    platform::InstallQtDialogs();
    ClickOn(viewer->cmdSaveAsHTML);
}

std::vector<Opening> WindowsOpenedFromTheMainWindow()
{
    return {
        {"data maker", [](mdiMain& m) { m.btnDatagenerator->click(); }, [] { return ShownForm("frmDataGenerator"); }},
        {"print preview", [](mdiMain&) { OpenWindow(QStringLiteral("frmPrintGrid"), OpenMode::Modeless); },
         [] { return ShownForm("frmPrintGrid"); }},
        {"case manager", [](mdiMain&) { OpenWindow(QStringLiteral("frmManager"), OpenMode::Modeless); },
         [] { return ShownForm("frmManager"); }},
        {"help book", [](mdiMain& m) { m.ChkBoxShowBook->setChecked(true); }, [] { return ShownForm("frmBook"); },
         [](QWidget*) { mdiMain::instance().ChkBoxShowBook->setChecked(false); }},
        {"report viewer", [](mdiMain&) { ShowReportViewer(); }, [] { return ShownForm("frmHTML"); }},
        {"report viewer's save dialog", [](mdiMain&) { OpenTheViewersSaveDialog(); },
         []() -> QWidget* {
             auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
             return d && d->isVisible() ? d : nullptr;
         },
         [](QWidget* d) {
             static_cast<QFileDialog*>(d)->reject();
             if (platform::Form* viewer = platform::FindLoadedForm(QStringLiteral("frmHTML")))
                 viewer->Unload();
         }},
    };
}

// Where a window opened: empty when its frame lies inside the screen, centred on the screen or on
// the main window, else what is wrong.
std::string PlaceFinding(const QRect& frame, const QRect& available, const QRect& main)
{
    constexpr int kSlack = 16;
    const auto centredOn = [&](const QRect& r) {
        return std::abs(frame.center().x() - r.center().x()) <= kSlack && std::abs(frame.center().y() - r.center().y()) <= kSlack;
    };
    if (!available.contains(frame))
        return "its frame " + Describe(frame) + " is not inside the screen " + Describe(available);
    if (!centredOn(available) && !centredOn(main))
        return "its frame " + Describe(frame) + " is centred neither on the screen " + Describe(available) +
               " nor on the main window " + Describe(main);
    return {};
}

// Each window opened from the main window opens centred on the screen or the main window, its
// frame inside the screen, the first time and again after all the others and the weight dialog
// have been open. (A window given no place opened at the screen's top left; the report viewer,
// told where it was by the window manager while being framed, now and then too, and its save
// dialog with it.)
TEST_F(Places, EachWindowOpensCentredTheFirstTimeAndAfterOthersHaveBeenOpen)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    mdiMain& main = ShowSample();
    const QRect mainFrame = SettledPlace(main).frame;
    for (const int round : {1, 2}) {
        if (round == 2) {
            for (int i : {2, 26})
                theApp().IndicatorSelected(i) = true;
            DriveModal<frmWeightFactors>([] { OpenWindow(QStringLiteral("frmWeightFactors"), OpenMode::Modal); },
                                         [](frmWeightFactors& w) {
                                             FinalPlace(w);
                                             w.Unload();
                                         });
        }
        for (const Opening& w : WindowsOpenedFromTheMainWindow()) {
            SCOPED_TRACE(std::string(w.name) + ", open " + std::to_string(round));
            // A window with a loop of its own (the save dialog) is looked at from a timer inside it.
            QRect frame;
            bool looked = false;
            QTimer look;
            look.setInterval(50);
            QObject::connect(&look, &QTimer::timeout, [&] {
                QWidget* shown = w.window();
                if (looked || !shown)
                    return;
                looked = true;
                look.stop();
                frame = (qobject_cast<platform::Form*>(shown) ? FinalPlace(*shown) : SettledPlace(*shown)).frame;
                w.close(shown);
            });
            look.start();
            w.open(main);
            ASSERT_TRUE(WaitUntil([&] { return looked && !w.window(); })) << "it did not open, or did not close";
            EXPECT_EQ(PlaceFinding(frame, available, mainFrame), "");
        }
    }
}

// A window that restores the place it was closed at opens there, the screen's top left included
// (give or take its frame: near an edge the window is fitted before the window manager has framed
// it, with the frame it is expected to get); one saved off the screen (on a larger screen) is
// brought onto it.
TEST_F(Places, ARestoredPlaceIsKeptAndLiesOnTheScreen)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    mdiMain& main = ShowSample();
    const struct {
        const char* name;
        const char* form;
        std::function<void()> open, close;
    } windows[] = {
        {"data maker", "frmDataGenerator", [&main] { main.btnDatagenerator->click(); },
         [] { platform::FindLoadedForm(QStringLiteral("frmDataGenerator"))->Unload(); }},
        {"help book", "frmBook", [&main] { main.ChkBoxShowBook->setChecked(true); },
         [&main] { main.ChkBoxShowBook->setChecked(false); }},
    };
    const QPoint offTheScreen = available.bottomRight() + QPoint(400, 300);
    for (const auto& w : windows)
        for (const QPoint saved : {available.topLeft(), available.topLeft() + QPoint(37, 21), offTheScreen}) {
            SCOPED_TRACE(std::string(w.name) + " saved at " + std::to_string(saved.x()) + "," + std::to_string(saved.y()));
            const QString name = QString::fromLatin1(w.form);
            const auto save = [](const QString& section, const QString& key, double twips) {
                platform::SaveSetting(platform::AppTitle(), section, key, QString::number(twips));
            };
            save(QStringLiteral("Position"), name + QStringLiteral("_X"), platform::PixelsToTwips(saved.x()));
            save(QStringLiteral("Position"), name + QStringLiteral("_Y"), platform::PixelsToTwips(saved.y()));
            save(QStringLiteral("Dimensions"), name + QStringLiteral("_Width"), 7000);
            save(QStringLiteral("Dimensions"), name + QStringLiteral("_Height"), 8000);
            w.open();
            QWidget* shown = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (shown = ShownForm(w.form)) != nullptr; }));
            const OnScreen placed = FinalPlace(*shown, [&](const OnScreen& p) { return available.contains(p.frame); });
            w.close();
            EXPECT_TRUE(available.contains(placed.frame)) << Describe(placed.frame);
            if (saved != offTheScreen) {
                const QPoint off = placed.frame.topLeft() - saved;
                EXPECT_LE(std::abs(off.x()), placed.frame.width() - placed.window.width()) << Describe(placed.frame);
                EXPECT_LE(std::abs(off.y()), placed.frame.height() - placed.window.height()) << Describe(placed.frame);
            }
        }
}

// What of a file dialog's list of files is not whole in view: the columns after the name (size,
// type, date), each to be wide enough for its texts and inside the list's view, and, where the
// dialog's frame leaves the screen room to widen it, the names too.
QStringList CutColumns(const QFileDialog& dialog)
{
    QStringList cut;
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || !view->isVisible())
        return {QStringLiteral("no list of files in detail")};
    const QHeaderView* header = view->header();
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QRect available = dialog.screen()->availableGeometry();
    const bool room = platform::FrameGeometry(dialog).width() < available.width();
    for (int c = 0; c < header->count(); ++c) {
        const int at = header->sectionViewportPosition(c), width = header->sectionSize(c);
        if (header->isSectionHidden(c) || (c == 0 && !room))
            continue;
        const QString name = view->model()->headerData(c, Qt::Horizontal).toString();
        if (at < 0 || at + width > view->viewport()->width())
            cut << QStringLiteral("%1 lies at %2, %3 wide, in a view %4 wide").arg(name).arg(at).arg(width).arg(view->viewport()->width());
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
            const QModelIndex index = view->model()->index(r, c, view->rootIndex());
            const QString text = index.data().toString();
            const int need = view->fontMetrics().horizontalAdvance(text) + margins +
                             (c == 0 ? view->iconSize().width() + margins : 0);
            if (need > width)
                cut << QStringLiteral("\"%1\" needs %2 of %3").arg(text).arg(need).arg(width);
        }
    }
    return cut;
}

// A file dialog's list shows the sizes, types and dates of the files whole and in view, and the
// names too where the screen has room (the dialog widens for them), open, save and folder, on each
// screen: on a 1280x1024 screen the date was cut at the list's right edge ("17 Dec 2026 18:00:2").
TEST_F(Places, AFileDialogsListShowsItsColumnsWhole)
{
    const QString dir = testenv::FreshDir(QStringLiteral("columns"));
    testfiles::WriteFile(dir + QStringLiteral("/Sample.zeltan"), "x");
    testfiles::WriteFile(dir + QStringLiteral("/A case with a rather long name of its own.zeltan"), "xy");
    QDir(dir).mkdir(QStringLiteral("Cases of the second region"));
    OnEachFileDialog(dir, [](QFileDialog& dialog) {
        // The listing loads, the dates come, and the dialog fits its columns to them.
        QStringList cut;
        WaitUntil([&] {
            auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            const int rows = view ? view->model()->rowCount(view->rootIndex()) : 0;
            cut = CutColumns(dialog);
            return rows > 0 && cut.isEmpty();
        }, 10000);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    });
}

// ---- The set-up road on a small screen ---------------------------------------------------------

// What of the control with the keyboard does not show on the screen: its focus mark (a grid's
// current cell) cut by each widget it lies in, by its window as the X server has it less the
// window's scroll bars, and by the screen; empty when it shows whole.
QString HiddenFocus()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("no control has the keyboard");
    const QRect mark = platform::FocusMarkRect(*focus);
    const QRect whole(focus->mapToGlobal(mark.topLeft()), mark.size());
    QRect shown = whole;
    QWidget* window = focus->window();
    for (QWidget* p = focus->parentWidget(); p && p != window; p = p->parentWidget())
        shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    QRect view = ServerGeometry(*window);
    if (const QScrollBar* down = platform::WindowScrollBar(*window, Qt::Vertical))
        view.setWidth(view.width() - down->width());
    if (const QScrollBar* across = platform::WindowScrollBar(*window, Qt::Horizontal))
        view.setHeight(view.height() - across->height());
    shown &= view & QApplication::primaryScreen()->availableGeometry();
    if (shown == whole)
        return {};
    return QStringLiteral("%1 (%2) shows %3 of %4")
        .arg(focus->objectName(), QString::fromLatin1(focus->metaObject()->className()),
             QString::fromStdString(Describe(shown)), QString::fromStdString(Describe(whole)));
}

// Real Tab keys round the window from the control with the keyboard back to it, then Shift+Tab
// round again: the stops where the control with the keyboard did not show whole.
QStringList WalkTheKeyboard(int limit = 100)
{
    QStringList hidden;
    QWidget* first = QApplication::focusWidget();
    for (const char* key : {"Tab", "shift+Tab"}) {
        for (int i = 0; i < limit; ++i) {
            if (!Xdotool({QStringLiteral("key"), QString::fromLatin1(key)}))
                return hidden << QStringLiteral("xdotool failed");
            InputHandled();
            if (const QString h = HiddenFocus(); !h.isEmpty())
                hidden << QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(key)).arg(i + 1).arg(h);
            if (QApplication::focusWidget() == first)
                break;
        }
    }
    return hidden;
}

// Technologies 1, 2, 3, 5 and the Diesel and Otto engines selected, as the set-up window leaves them.
void SelectSomeTechnologies()
{
    CaseModel& m = theCase();
    for (int t : {1, 2, 3, 5, m.DieselTechnology, m.OttoTechnology})
        SetTechnologySelected(m, theApp(), t, true);
}

// Whether the technologies' names of a table window show whole in its panel.
bool TableNamesShow(platform::Form& table)
{
    auto* panel = table.findChild<ScrollPanel*>(QStringLiteral("ispContents"));
    auto* name = table.findChild<platform::Label*>(QStringLiteral("lblTech1"));
    return panel && name && panel->pView.rect().contains(QRect(name->mapTo(&panel->pView, QPoint(0, 0)), name->size()));
}

// A real key that opens a modal picker, then the keys given to the picker once it is up (from its
// own modal loop, which the opening key runs). True when every key went out and the picker is gone.
bool KeysThroughPicker(const QString& opener, const char* picker, const QStringList& keys)
{
    bool up = false, sent = true;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!IsUp(platform::FindLoadedForm(QString::fromLatin1(picker))))
            return;
        look.stop();
        up = true;
        for (const QString& key : keys)
            sent = Xdotool({QStringLiteral("key"), key}) && sent;
    });
    look.start();
    sent = Xdotool({QStringLiteral("key"), opener}) && sent;
    const bool closed = WaitUntil([&] { return up && !platform::FindLoadedForm(QString::fromLatin1(picker)); });
    look.stop();
    EXPECT_TRUE(up) << picker << " did not come up";
    return sent && closed;
}

// Each window of the set-up road on the 800x600 screen: framed inside the screen, and the control
// with the keyboard showing whole after every Tab and Shift+Tab round it (a window higher than the
// screen scrolls, and the wheel scrolls it too); the tables open with their names in view and keep
// them after a picker closed by Esc. The set-up window itself, in the main window's client area.
TEST_F(SmallScreen, TheSetUpRoadsWindowsShowTheControlWithTheKeyboard)
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    RegisterSetupWindows();
    SelectSomeTechnologies();
    const struct {
        const char* window;
        int tablesMode;
        bool scrolls;   // higher than the screen
    } windows[] = {
        {"frmTechnologies", 0, true}, {"frmSectors", 0, false}, {"frmPrimaryEnergy", 0, false},
        {"frmTables", 1, false},      {"frmTablesOther", 3, false},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        theApp().TablesMode = w.tablesMode;
        OnScreen placed;
        QStringList hidden, names;
        int wheeled = -1;
        const auto open = [&w] { OpenWindow(QString::fromLatin1(w.window), OpenMode::Modal); };
        const auto drive = [&](platform::Form& form) {
            placed = FinalPlace(form, [&](const OnScreen& p) { return available.contains(p.frame); });
            const bool table = w.tablesMode != 0;
            if (table && !TableNamesShow(form))
                names << QStringLiteral("at the opening");
            if (const QString h = HiddenFocus(); !h.isEmpty())
                hidden << QStringLiteral("at the opening: ") + h;
            hidden << WalkTheKeyboard();
            if (w.tablesMode == 3) {
                auto* grid = form.findChild<platform::FlexGrid*>(QStringLiteral("MSFlexGrid1"));
                grid->setFocus();
                grid->MoveCurrentCell(0, 0);
                EXPECT_TRUE(KeysThroughPicker(QStringLiteral("Return"), "frmTablesOtherDlg", {QStringLiteral("Escape")}));
                InputHandled();
                if (!TableNamesShow(form))
                    names << QStringLiteral("after the picker");
            }
            if (QScrollBar* down = platform::WindowScrollBar(form, Qt::Vertical)) {
                down->setValue(0);
                const QPoint middle = form.mapToGlobal(form.rect().center());
                Xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
                         QStringLiteral("click"), QStringLiteral("5")});
                InputHandled();
                wheeled = down->value();
            }
            form.Unload();
        };
        EXPECT_TRUE(DriveModal<platform::Form>(open, drive));
        EXPECT_TRUE(available.contains(placed.frame)) << Describe(placed.frame);
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(names.isEmpty()) << "the names do not show " << names.join(QStringLiteral(", ")).toStdString();
        if (w.scrolls) {
            EXPECT_GT(wheeled, 0) << "the window does not scroll by the wheel";
        }
    }

    mdiMain& main = mdiMain::instance();
    main.Show();
    main.activateWindow();
    ASSERT_TRUE(WaitUntil([&main] { return IsUp(&main); })) << "the main window did not come up";
    main.cmdInputs_Click();
    frmParameters* setup = frmParameters::loaded();
    ASSERT_NE(setup, nullptr);
    FinalPlace(main, [&](const OnScreen& p) { return available.contains(p.frame); });
    setup->ckbTechnology[1]->setFocus();
    InputHandled();
    const QStringList hidden = WalkTheKeyboard();
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(QStringLiteral("\n")).toStdString();
    main.Unload();
}

// What the mouse changes in the set-up road's windows, made with real keys alone and read back
// from the case: a role moved in the technologies window, a number picked in the engine table's
// picker (framed by no one, it still takes the keys), a productivity typed on a cell of the sources.
TEST_F(SmallScreen, TheSetUpRoadsChangesAreMadeByKeyboard)
{
    RegisterSetupWindows();
    SelectSomeTechnologies();
    CaseModel& m = theCase();
    m.PrimaryFormCount = 1;
    const int wind = m.WindTechnology;
    const auto gridAt = [](platform::FlexGrid* grid, int col) {
        grid->setFocus();
        grid->MoveCurrentCell(0, col);
    };
    const struct {
        const char* window;
        int tablesMode;
        std::function<void(platform::Form&)> start;   // where the keyboard starts
        QStringList keys;
        const char* picker;   // a picker the first key opens, which takes the others
        std::function<bool()> changed;
    } cases[] = {
        {"frmTechnologies", 0, [wind](platform::Form& f) { static_cast<frmTechnologies&>(f).picWind[wind]->setFocus(); },
         {"Up", "space"}, nullptr, [wind, &m] { return m.WindTechnology == wind - 1; }},
        {"frmTablesOther", 3, [&](platform::Form& f) { gridAt(static_cast<frmTablesOther&>(f).MSFlexGrid1, 3); },
         {"Return", "Down", "Down", "Return"}, "frmTablesOtherDlg",
         [&m] { return m.OtherAssignment(m.SelectedTechnologyNumbers(1), 2).Load > 0; }},
        {"frmPrimaryEnergy", 0, [&](platform::Form& f) { gridAt(static_cast<frmPrimaryEnergy&>(f).PEGrid, 3); },
         {"7", "Return"}, nullptr, [&m] { return m.PrimaryForms(1).Productivity == 7; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        theApp().TablesMode = c.tablesMode;
        bool sent = true, changed = false;
        const auto open = [&c] { OpenWindow(QString::fromLatin1(c.window), OpenMode::Modal); };
        const auto drive = [&](platform::Form& form) {
            c.start(form);
            InputHandled();
            if (c.picker) {
                sent = KeysThroughPicker(c.keys.front(), c.picker, c.keys.mid(1));
            } else {
                for (const QString& key : c.keys)
                    sent = Xdotool({QStringLiteral("key"), key}) && sent;
            }
            changed = WaitUntil(c.changed);
            form.Unload();
        };
        EXPECT_TRUE(DriveModal<platform::Form>(open, drive));
        EXPECT_TRUE(sent) << "xdotool failed, or the picker stayed";
        EXPECT_TRUE(changed) << "the keys made no change: " << c.keys.join(QLatin1Char(' ')).toStdString();
    }
}

// The topmost box of the window that takes the keyboard and whose click changes nothing (a text
// box), as the window shows it now.
QLineEdit* TopBox(QWidget& window)
{
    QLineEdit* top = nullptr;
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        if (box->isVisible() && box->isEnabled() && (box->focusPolicy() & Qt::ClickFocus) &&
            (!top || box->mapTo(&window, QPoint(0, 0)).y() < top->mapTo(&window, QPoint(0, 0)).y()))
            top = box;
    return top;
}

// A window the user scrolled keeps its scroll when the keyboard comes back to it: a box at the
// top clicked, the wheel turned to the last rows, another program's window activated a moment and
// the window activated again by a click on its title bar. The keyboard is back on the box, out
// of view, and the last rows still show; Tab then brings the next control into view. The
// technologies window (a dialog higher than the screen) and the set-up window in the main
// window's client area.
TEST_F(SmallScreen, AWindowTheUserScrolledKeepsItsScrollWhenActivatedAgain)
{
    RegisterSetupWindows();
    SelectSomeTechnologies();
    theApp().TablesMode = 0;
    // Another program's window, to go to a moment.
    QProcess other;
    other.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+300+20"),
                                             QStringLiteral("Another program")});
    ASSERT_TRUE(other.waitForStarted(kLimitMs)) << "xmessage did not start";
    QString otherId;
    ASSERT_TRUE(WaitUntil([&] {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--class"), QStringLiteral("Xmessage")});
        search.waitForFinished(kLimitMs);
        otherId = QString::fromLatin1(search.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
        return !otherId.isEmpty();
    })) << "xmessage did not show";

    // Works the window, whose bar scrolls what holds its box (the window itself, or a child window
    // in it): what went wrong, or nothing.
    const auto scrollAwayAndBack = [&](QWidget& window, QWidget& holder, QScrollBar& bar) -> QStringList {
        QStringList wrong;
        QLineEdit* box = TopBox(holder);
        if (!box)
            return {QStringLiteral("no box at the top")};
        if (!ClickOn(box) || !WaitUntil([&] { return box->hasFocus(); }))
            return {QStringLiteral("the click gave the box no keyboard")};
        const QPoint middle = holder.mapToGlobal(holder.visibleRegion().boundingRect().center());
        for (int turn = 0; turn < 60 && bar.value() < bar.maximum(); ++turn) {
            Xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
                     QStringLiteral("click"), QStringLiteral("5")});
            InputHandled();
        }
        const int scrolled = bar.value();
        if (scrolled == 0)
            return {QStringLiteral("the wheel did not scroll")};
        if (HiddenFocus().isEmpty())
            wrong << QStringLiteral("the box still shows after the wheel");
        if (!Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherId}) ||
            !WaitUntil([&] { return !window.isActiveWindow(); }))
            return wrong << QStringLiteral("the other program's window did not become active");
        const QRect frame = ServerFrame(window), client = ServerGeometry(window);
        const QPoint title(frame.center().x(), (frame.top() + client.top()) / 2);
        if (!Xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()),
                      QStringLiteral("click"), QStringLiteral("1")}) ||
            !WaitUntil([&] { return window.isActiveWindow() && QApplication::focusWidget() == box; }))
            return wrong << QStringLiteral("the window did not get the keyboard back on its box");
        InputHandled();
        if (bar.value() != scrolled)
            wrong << QStringLiteral("the window jumped from %1 to %2").arg(scrolled).arg(bar.value());
        Key(QStringLiteral("Tab"));
        InputHandled();
        if (const QString h = HiddenFocus(); !h.isEmpty())
            wrong << QStringLiteral("after Tab: ") + h;
        return wrong;
    };

    QStringList technologies;
    const auto drive = [&](platform::Form& form) {
        FinalPlace(form);
        if (QScrollBar* down = platform::WindowScrollBar(form, Qt::Vertical))
            technologies = scrollAwayAndBack(form, form, *down);
        else
            technologies << QStringLiteral("the window does not scroll");
        form.Unload();
    };
    EXPECT_TRUE(DriveModal<platform::Form>([] { OpenWindow(QStringLiteral("frmTechnologies"), OpenMode::Modal); }, drive));
    EXPECT_TRUE(technologies.isEmpty()) << "technologies: " << technologies.join(QStringLiteral("; ")).toStdString();

    mdiMain& main = mdiMain::instance();
    main.Show();
    main.activateWindow();
    ASSERT_TRUE(WaitUntil([&main] { return IsUp(&main); })) << "the main window did not come up";
    main.cmdInputs_Click();
    frmParameters* parameters = frmParameters::loaded();
    ASSERT_NE(parameters, nullptr);
    FinalPlace(main);
    auto* area = main.findChild<platform::MdiArea*>();
    ASSERT_NE(area, nullptr);
    InputHandled();
    const QStringList setup = scrollAwayAndBack(main, *parameters, *area->verticalScrollBar());
    EXPECT_TRUE(setup.isEmpty()) << "set-up window: " << setup.join(QStringLiteral("; ")).toStdString();
    main.Unload();
    other.kill();
    other.waitForFinished();
}

// ---- The desktop's file dialog -----------------------------------------------------------------

// Run with a platform theme that offers the desktop's own file dialog (QT_QPA_PLATFORMTHEME=gtk3):
// a file dialog that may use it is told from Qt's own.
class DesktopDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run this program with on_xvfb.sh";
        ASSERT_EQ(qgetenv("QT_QPA_PLATFORMTHEME"), QByteArray("gtk3"))
            << "run this test with the desktop's platform theme (QT_QPA_PLATFORMTHEME=gtk3)";
    }
};

// A file dialog that may use the desktop's dialog is not Qt's own, open or save; told not to use
// it, it is.
TEST_F(DesktopDialogs, ADialogOfTheDesktopIsNotQtsOwn)
{
    for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        SCOPED_TRACE(mode == QFileDialog::AcceptOpen ? "open" : "save");
        QFileDialog desktop;
        desktop.setAcceptMode(mode);
        EXPECT_FALSE(platform::IsQtOwnFileDialog(desktop));
        QFileDialog own;
        own.setAcceptMode(mode);
        own.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_TRUE(platform::IsQtOwnFileDialog(own));
    }
}

// A name typed into the desktop's save dialog without its extension: the desktop's dialog asked
// about the name as typed (no such file), so the save asks once about the existing file of the
// completed name before it is given (Qt's own dialog asks that itself).
TEST_F(DesktopDialogs, ANameSavedFromTheDesktopsDialogIsAskedAboutWithItsExtension)
{
    const QString dir = testenv::FreshDir(QStringLiteral("desktop-save"));
    testfiles::WriteFile(dir + QStringLiteral("/Rank.zeltanma"), "old");
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Save the ranking");
    request.filter = QStringLiteral("ZELTAN MA Analysis Files|*.zeltanma");
    request.initialDir = dir;
    request.fileMustExist = false;
    QStringList asked;
    bool typed = false;
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // The desktop's dialog is a window of its own: found by its title, the pointer rests on
        // it (without a window manager the keys go to the window under the pointer).
        QString id;
        WaitUntil([&] {
            id = Output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), request.title})
                     .section(QLatin1Char('\n'), 0, 0)
                     .trimmed();
            return !id.isEmpty();
        });
        if (id.isEmpty())
            return;
        typed = Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("40"),
                         QStringLiteral("40"), QStringLiteral("sleep"), QStringLiteral("0.5"), QStringLiteral("key"),
                         QStringLiteral("ctrl+a"), QStringLiteral("type"), QStringLiteral("Rank")}) &&
                Xdotool({QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("key"), QStringLiteral("Return")});
    });
    // Every question is answered Yes and counted.
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked << box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    driver.start(0);
    answerer.start();
    platform::QtDialogs dialogs;
    const std::optional<QString> saved = dialogs.SaveFile(request);
    answerer.stop();
    ASSERT_TRUE(typed) << "xdotool failed";
    EXPECT_EQ(saved.value_or(QStringLiteral("(cancelled)")).toStdString(), (dir + QStringLiteral("/Rank.zeltanma")).toStdString());
    ASSERT_EQ(asked.size(), 1) << asked.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(asked.front().contains(QStringLiteral("Rank.zeltanma"))) << asked.front().toStdString();
}

}  // namespace
