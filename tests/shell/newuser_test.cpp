// What a new user met in the main window: About over an open child window, About and the splash
// fading away under a message box, Ctrl+Tab in the only child, the keyboard on the tree and the
// properties dialog, the side bar's headers, a long case path and a small window, a link the
// desktop cannot open, where the file dialogs start, and why a run failed.
#include "ControlInput.h"
#include "ScriptedDialogs.h"
#include "FixtureCase.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "TerminalCapture.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "controls/buttons/GradientButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chSideBar.h"
#include "controls/chrome/chSideTab.h"
#include "editors/series/frmExplanatory1.h"
#include "planning/ModHighlight.h"
#include "planning/frmGAMSReport.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Shell.h"
#include "platform/runtime/Spreadsheet.h"
#include "platform/ui/DesktopShell.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "results/ResultsExport.h"
#include "results/frmResults.h"
#include "shell/ShellLayout.h"
#include "shell/frmAbout.h"
#include "shell/frmProperties.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

using namespace zeltan;
using namespace platform;

namespace {

// Every panel header of the side bar lies inside the bar.
void ExpectHeadersShown(mdiMain& main, const char* when)
{
    const double barHeight = main.SideBar->Height();
    for (int k = 0; k < 3; ++k) {
        const chSideTab* tab = main.chtListOption[std::size_t(k)];
        EXPECT_GE(tab->Top(), 0) << when << ", panel " << k;
        EXPECT_LE(tab->Top() + PixelsToTwips(23), barHeight) << when << ", panel " << k;
    }
    EXPECT_EQ(main.chtListOption[0]->Top(), 0) << when;
}

QAction* HelpAction(mdiMain& main, const QString& text)
{
    for (QAction* menu : main.MenuBar->actions())
        if (menu->menu())
            for (QAction* a : menu->menu()->actions())
                if (a->text().remove(QLatin1Char('&')) == text)
                    return a;
    return nullptr;
}

}  // namespace

TEST_F(ShellWindows, AboutStaysOverAnOpenChildAndFadesWhenLeftClosingNothing)
{
    mdiMain& main = Main();
    main.activateWindow();
    frmResults::instance().ShowForm();
    Settle();
    ASSERT_EQ(main.ActiveChild()->Name(), "frmResults");

    QAction* about = HelpAction(main, "About ZELTAN");
    ASSERT_NE(about, nullptr);
    about->trigger();
    Settle();
    ASSERT_TRUE(IsFormLoaded("frmAbout"));
    frmAbout& box = frmAbout::instance();
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.isEnabled());   // not fading
    EXPECT_TRUE(IsFormLoaded("frmResults"));
    EXPECT_FALSE(IsFormLoaded("frmWelcome"));
    EXPECT_EQ(main.ActiveChild()->Name(), "frmResults");

    // Back to the main window: the box fades and goes; the child window stays.
    main.activateWindow();
    Settle();
    for (int tick = 0; tick < 10 && IsFormLoaded("frmAbout"); ++tick)
        box.Timer1.Fire();
    EXPECT_FALSE(IsFormLoaded("frmAbout"));
    EXPECT_TRUE(IsFormLoaded("frmResults"));
    EXPECT_FALSE(IsFormLoaded("frmWelcome"));
}

// A window that fades and goes by itself while a message box that took it for its parent is up
// (the box came while the window was the active one, as a late "No browser" box over About)
// leaves the box up and answerable and the program going; the window is deleted once the box has
// been answered.
TEST_F(ShellWindows, AWindowThatFadesAwayUnderAMessageBoxLeavesTheBoxUp)
{
    struct Case {
        const char* name;
        // Shows the window, the active one.
        std::function<Form&()> show;
        // Inside the box's loop: what makes the window fade and go.
        std::function<void(Form&)> fadeAway;
    };
    const Case cases[] = {
        {"frmAbout",
         []() -> Form& {
             HelpAction(Main(), "About ZELTAN")->trigger();
             Settle();
             return frmAbout::instance();
         },
         [](Form& f) {
             // The box took the activation: the fade begins.
             auto& about = static_cast<frmAbout&>(f);
             EXPECT_TRUE(QTest::qWaitFor([&] { return about.Timer1.Enabled(); }, 60000));
             for (int tick = 0; tick < 10 && about.IsLoaded(); ++tick)
                 about.Timer1.Fire();
         }},
        {"frmSplash",
         []() -> Form& {
             frmSplash& splash = frmSplash::instance();
             splash.Show();
             splash.activateWindow();
             return splash;
         },
         [](Form& f) { static_cast<frmSplash&>(f).tmrFOSplash.Fire(); }},
    };
    QtDialogs qtDialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<Form> window = &c.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        bool stayedUp = false;
        controlinput::InModalLoop({
            [&](QWidget& box) {
                EXPECT_EQ(box.parentWidget(), window.data());
                c.fadeAway(*window);
                EXPECT_FALSE(IsFormLoaded(c.name));
            },
            [&](QWidget& box) {
                // The deferred deletes posted in the box's loop are due there.
                controlinput::RunDeferredDeletes();
                stayedUp = box.isVisible() && box.isEnabled();
                // Answered as a user answers it when it takes input; closed all the same otherwise.
                auto& messageBox = static_cast<QMessageBox&>(box);
                if (stayedUp)
                    messageBox.button(QMessageBox::Ok)->click();
                else
                    messageBox.reject();
            },
        });
        EXPECT_EQ(qtDialogs.MsgBox(QStringLiteral("No browser of this desktop could be started"), vbOKOnly + vbExclamation,
                                   QStringLiteral("ZELTAN")),
                  vbOK);
        EXPECT_TRUE(stayedUp);
        controlinput::RunDeferredDeletes();
        EXPECT_TRUE(window.isNull());
        SplashDone() = false;
    }
    EXPECT_TRUE(IsFormLoaded("mdiMain"));
}

TEST_F(ShellWindows, EnterAndSpaceOnATreeNodeActAsItsClick)
{
    mdiMain& main = Main();
    TreeView* tree = main.TreeViewExplanatoryG1;
    // Node 5 opens its series editor, as by a click.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        ScriptedDialogs dialogs;
        theApp().CurrentVariable = 0;
        tree->setCurrentItem(tree->Item(5));
        tree->setFocus();
        QTest::keyClick(tree, key);
        Settle();
        EXPECT_EQ(theApp().CurrentVariable, 5) << key;
        EXPECT_TRUE(theApp().CaseDirty);
        EXPECT_TRUE(IsFormLoaded("frmExplanatory1")) << key;
        if (Form* f = FindLoadedForm("frmExplanatory1"))
            f->Unload();
        theApp().CaseDirty = false;
    }
}

// Ctrl+Tab in a series editor, the one child window open, opens nothing: the cell editor that the
// press of Ctrl opened closes unchanged and the grid has the keyboard again.
TEST_F(ShellWindows, CtrlTabInTheOnlyChildLeavesItsGridAsItWas)
{
    mdiMain::SetCommandLine(ProgramFolder() + "/samples/Sample.zeltan");
    mdiMain& main = Main();
    TreeView* tree = main.TreeViewExplanatoryG1;
    tree->setCurrentItem(tree->Item(7));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    Settle();
    auto* editor = qobject_cast<frmExplanatory1*>(FindLoadedForm("frmExplanatory1"));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(main.ActiveChild(), editor);
    FlexGrid* grid = editor->msfExplanatoryVariables1T;
    const QStringList before = userinput::Column(*grid, 2);
    grid->MoveCurrentCell(1, 2);
    grid->setFocus();
    const auto send = &controlinput::KeyToFocus;
    send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(editor->txtEditar->isVisible()) << "Ctrl alone opens the cell editor";
    send(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(editor->txtEditar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(main.ActiveChild(), editor);
    EXPECT_EQ(userinput::Column(*grid, 2), before);
}

// Tab goes from the welcome page through the side bar's controls that show (the Info panel's
// caption first), each showing that it has the keyboard, to the input tree, where the arrows then
// work, and on to the two arrows over the bar and the splitter; the tool buttons, the tab strip,
// the bar, the other panels' captions (which the Inputs menu opens) and the controls a contracted
// panel cuts off are passed by.
TEST_F(ShellWindows, TabReachesTheInputTreeThroughControlsThatShowTheKeyboard)
{
    const QString sample = ProgramFolder() + "/samples/Sample.zeltan";
    mdiMain::SetCommandLine(sample);
    mdiMain& main = Main();
    ASSERT_EQ(theApp().CasePath, sample);
    Settle();
    ASSERT_NE(main.ActiveChild(), nullptr);
    const std::vector<std::pair<QWidget*, QString>> controls{
        {main.ActiveChild(), "welcome page"}, {main.chtListOption[0], "info"},   {main.cmdInputs, "set-up"},
        {main.btnDatagenerator, "data maker"}, {main.ChkBoxShowBook, "book"},   {main.TreeViewExplanatoryG1, "tree"},
        {main.cmdResults[0], "show"},          {main.cmdResults[1], "analysis"},
        {main.ImageUP, "shorter tree"},       {main.ImageDOWN, "longer tree"}, {main.Picture1, "splitter"}};
    EXPECT_EQ(userinput::TabStops(main, main.ActiveChild(), controls, 11).join(", ").toStdString(),
              "welcome page, info, set-up, data maker, book, tree, shorter tree, longer tree, splitter, info, set-up");

    // The Info panel's caption shows a frame over it while it has the keyboard, and only then; the
    // flat picture buttons draw their own mark inside their edge.
    QWidget* mark = main.findChild<QWidget*>("focusMark", Qt::FindChildrenRecursively);
    ASSERT_NE(mark, nullptr);
    const auto buttonMarked = [](GradientButton* b) {
        const platform::Gdi& face = b->Surface();
        return face.GetPixel(2, face.Height() / 2) == RGB(10, 36, 106) && face.GetPixel(3, face.Height() / 2) == RGB(10, 36, 106);
    };
    userinput::TabStops(main, main.Picture1, controls, 1);
    ASSERT_EQ(QApplication::focusWidget(), main.chtListOption[0]);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->parentWidget(), main.chtListOption[0]);
    userinput::Key(main.chtListOption[0], Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), main.cmdInputs);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_TRUE(buttonMarked(main.cmdInputs));
    userinput::Key(main.cmdInputs, Qt::Key_Tab);
    EXPECT_FALSE(buttonMarked(main.cmdInputs));

    // In the tree the arrows move from node to node.
    main.TreeViewExplanatoryG1->setFocus();
    QTreeWidgetItem* first = main.TreeViewExplanatoryG1->currentItem();
    ASSERT_NE(first, nullptr);
    userinput::Key(main.TreeViewExplanatoryG1, Qt::Key_Down);
    EXPECT_NE(main.TreeViewExplanatoryG1->currentItem(), first);

    // The Results panel open, Model Formulation contracted: its buttons instead.
    main.chtListOption[2]->SetExpanded(true);
    for (int i = 0; i < 200 && main.chtListOption[1]->Expanded(); ++i)
        Settle();
    Settle();
    EXPECT_EQ(userinput::TabStops(main, main.ActiveChild(), controls, 8).join(", ").toStdString(),
              "welcome page, info, show, analysis, shorter tree, longer tree, splitter, info");
    main.cmdResults[1]->setFocus();
    Settle();
    EXPECT_TRUE(buttonMarked(main.cmdResults[1]));
}

// A node clicked leaves the arrows in the tree; a node chosen with Enter hands the keyboard to the
// window it opened (its grid), and a click on a node gives it back to the tree.
TEST_F(ShellWindows, TheArrowsGoOnMovingInTheTreeOnceANodeOpenedItsWindow)
{
    mdiMain& main = Main();
    main.activateWindow();
    Settle();
    TreeView* tree = main.TreeViewExplanatoryG1;
    ScriptedDialogs dialogs;
    // Keys go where the keyboard is, as on a display.
    const auto press = [](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
        Settle();
    };
    const auto click = [&](int node) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->Item(node)).center());
        Settle();
    };
    const int investment = 7, stripping = 8, fixed = 9, fuel = 10;
    click(investment);
    ASSERT_TRUE(IsFormLoaded("frmExplanatory1"));
    EXPECT_EQ(theApp().CurrentVariable, investment);
    press(Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), tree->Item(stripping));
    press(Qt::Key_Return);
    EXPECT_EQ(theApp().CurrentVariable, stripping);
    // Working in the window: the keyboard is in its grid, and the arrows no longer move the tree.
    Form* window = FindLoadedForm("frmExplanatory1");
    ASSERT_NE(window, nullptr);
    auto* grid = qobject_cast<platform::FlexGrid*>(QApplication::focusWidget());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(window->isAncestorOf(grid));
    press(Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), tree->Item(stripping));
    // Then back to the tree with a click.
    window->setFocus();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, window->height() - 5));
    Settle();
    click(fixed);
    EXPECT_EQ(theApp().CurrentVariable, fixed);
    press(Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), tree->Item(fuel));
    press(Qt::Key_Up);
    EXPECT_EQ(tree->currentItem(), tree->Item(fixed));
}

// The input tree's panel contracted while the tree has the keyboard (the Results panel opened):
// the keyboard goes on to a control that shows (the next one of the side bar, else the active
// child window), and the arrows no longer move the hidden tree.
TEST_F(ShellWindows, TheInputTreeHandsOnTheKeyboardWhenItsPanelNoLongerShowsIt)
{
    mdiMain& main = Main();
    main.activateWindow();
    Settle();
    TreeView* tree = main.TreeViewExplanatoryG1;
    tree->setFocus();
    ASSERT_TRUE(tree->hasFocus());
    QTreeWidgetItem* current = tree->currentItem();
    Form* active = main.ActiveChild();
    main.chtListOption[2]->SetExpanded(true);
    for (int i = 0; i < 200 && main.chtListOption[1]->Expanded(); ++i)
        Settle();
    Settle();
    ASSERT_FALSE(main.chtListOption[1]->Expanded());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(focus, tree);
    EXPECT_NE(focus->focusPolicy(), Qt::NoFocus) << focus->metaObject()->className();
    EXPECT_TRUE(focus->isVisible());
    EXPECT_EQ(main.ActiveChild(), active);   // no other child window comes forward for it
    userinput::Key(focus, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), current);
}

// F6 takes the keyboard from a child window to the side bar's open panel (the input tree, or the
// Results panel's first button) and back to where it was in the window, opening the tree's panel
// when no panel is open; in a series editor's grid Tab past its last cell keeps the keyboard in the
// window.
TEST_F(ShellWindows, F6TakesTheKeyboardBetweenAChildWindowAndTheInputTree)
{
    // The sample case, whose technologies fill the series editor's grid.
    mdiMain::SetCommandLine(ProgramFolder() + "/samples/Sample.zeltan");
    mdiMain& main = Main();
    main.activateWindow();
    Settle();
    TreeView* tree = main.TreeViewExplanatoryG1;
    ScriptedDialogs dialogs;
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
        Settle();
    };
    tree->setCurrentItem(tree->Item(7));
    tree->setFocus();
    press(Qt::Key_Return);
    Form* window = FindLoadedForm("frmExplanatory1");
    ASSERT_NE(window, nullptr);
    auto* grid = qobject_cast<platform::FlexGrid*>(QApplication::focusWidget());
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(window->isAncestorOf(grid));
    ASSERT_GT(grid->Rows(), grid->FixedRows());

    press(Qt::Key_F6);
    EXPECT_TRUE(tree->hasFocus());
    press(Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), tree->Item(8));
    press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(main.ActiveChild(), window);
    // From a cell being edited as well: the editor closes and the keyboard stays in the tree.
    press(Qt::Key_F2);
    ASSERT_NE(QApplication::focusWidget(), grid);
    ASSERT_TRUE(window->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_F6);
    EXPECT_TRUE(tree->hasFocus());
    press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), grid);

    // The Results panel open: F6 goes to its first button and leaves the panel open.
    main.chtListOption[2]->SetExpanded(true);
    for (int i = 0; i < 200 && main.chtListOption[1]->Expanded(); ++i)
        Settle();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    press(Qt::Key_F6);
    EXPECT_TRUE(main.chtListOption[2]->Expanded());
    EXPECT_FALSE(main.chtListOption[1]->Expanded());
    EXPECT_EQ(QApplication::focusWidget(), main.cmdResults[0]);
    press(Qt::Key_F6);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    // With no panel open, F6 opens Model Formulation for the tree.
    main.chtListOption[2]->SetExpanded(false);
    Settle();
    press(Qt::Key_F6);
    EXPECT_TRUE(main.chtListOption[1]->Expanded());
    EXPECT_TRUE(tree->hasFocus());
    press(Qt::Key_F6);
    ASSERT_EQ(QApplication::focusWidget(), grid);

    // Tab through the grid's cells and past the last one: the keyboard goes on to the window's next
    // control, or stays on the grid when it is the only one, and never leaves the window.
    const int cells = grid->Rows() * grid->Cols();
    for (int i = 0; i <= cells && QApplication::focusWidget() == grid; ++i)
        press(Qt::Key_Tab);
    EXPECT_TRUE(window->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(main.ActiveChild(), window);
}

TEST_F(ShellWindows, ASmallWindowScrollsToWhatItsChildWindowCannotShow)
{
    mdiMain& main = Main();
    MdiArea* area = main.Client();
    const auto bars = [area] {
        return QString("%1%2").arg(area->horizontalScrollBar()->isVisible() ? "across" : "")
            .arg(area->verticalScrollBar()->isVisible() ? "down" : "");
    };
    ScriptedDialogs dialogs;
    // At the usual size every child window fits.
    const struct {
        const char* window;
        std::function<void()> open;
    } children[] = {
        {"frmWelcome", [] {}},
        {"frmParameters", [&] { main.cmdInputs_Click(); }},
        {"frmExplanatory1", [&] { main.TreeViewExplanatoryG1->ClickNode(7); }},
        {"frmFuelCosts", [&] { main.TreeViewExplanatoryG1->ClickNode(10); }},
        {"frmMCA", [&] { main.cmdResults_Click(1); }},
    };
    for (const auto& child : children) {
        child.open();
        Settle();
        ASSERT_NE(main.ActiveChild(), nullptr);
        EXPECT_EQ(main.ActiveChild()->Name(), child.window);
        EXPECT_EQ(bars(), "") << child.window;
    }
    // In the smallest main window the analysis window's commands lie beyond the area: it scrolls
    // to each of them.
    Form* analysis = main.ActiveChild();
    main.resize(main.minimumSize());
    Settle();
    EXPECT_EQ(bars(), "acrossdown");
    for (const char* name : {"cmdRun", "cmdOpenAnalysis", "cmd3"}) {
        auto* button = analysis->findChild<QWidget*>(name);
        ASSERT_NE(button, nullptr) << name;
        const QPoint at = button->mapTo(analysis, QPoint(0, 0));
        area->horizontalScrollBar()->setValue(std::min(area->horizontalScrollBar()->maximum(), at.x()));
        area->verticalScrollBar()->setValue(std::min(area->verticalScrollBar()->maximum(), at.y()));
        Settle();
        const QRect shown(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << name;
    }
    main.resize(1024, 740);
    Settle();
    EXPECT_EQ(bars(), "");
}

TEST_F(ShellWindows, AtTheDefaultSizeEveryChildWindowAndItsCloseBoxShowWithoutScrolling)
{
    mdiMain& main = Main();
    // A case with technologies, so that each window shows all it can.
    fixtures::FillFixtureCase(theCase());
    MdiArea* area = main.Client();
    const QRect viewport = area->viewport()->rect();
    // Every window the main window shows as a child, each opened by name as the program opens it.
    const char* const children[] = {"frmWelcome",      "frmParameters", "frmConstraints",
                                    "frmExplanatory1", "frmExplanatory2", "frmFuelCosts",
                                    "frmResults",      "frmRelevantIndicators", "frmMCA"};
    for (const char* name : children) {
        SCOPED_TRACE(name);
        if (QString(name) != "frmWelcome")
            OpenWindow(QString::fromLatin1(name), OpenMode::Child);
        Settle();
        Form* child = main.ActiveChild();
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(child->Name(), name);
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        const QRect frame(child->mapTo(area->viewport(), QPoint(0, 0)), child->size());
        EXPECT_TRUE(viewport.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                              << frame.height();
        if (auto* bar = child->findChild<chChildTitleBar*>()) {
            QWidget* box = bar->imgClose[0];
            const QRect shown(box->mapTo(area->viewport(), QPoint(0, 0)), box->size());
            EXPECT_TRUE(box->isVisible());
            EXPECT_TRUE(viewport.contains(shown)) << shown.x() << "," << shown.y();
            EXPECT_EQ(area->viewport()->childAt(shown.center()), box);
        } else {
            EXPECT_EQ(QString(name), "frmWelcome") << "a child window without a caption bar";
        }
    }
}

TEST_F(ShellWindows, EscapeClosesThePropertiesDialog)
{
    Main();
    frmProperties& dlg = frmProperties::instance();
    dlg.Show(vbModeless);
    Settle();
    ASSERT_TRUE(dlg.isVisible());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(IsFormLoaded("frmProperties"));
}

TEST_F(ShellWindows, SideBarHeadersStayInViewWhateverThePanelsDo)
{
    mdiMain& main = Main();
    main.resize(1024, 600);
    Settle();
    // A child window opened and closed: the welcome page returns and opens Model Formulation.
    frmResults::instance().ShowForm();
    Settle();
    frmResults::instance().Unload();
    Settle();
    for (int i = 0; i < 40; ++i)
        Timer::FireAll();
    Settle();
    ASSERT_TRUE(IsFormLoaded("frmWelcome"));
    ExpectHeadersShown(main, "after the welcome page came back");

    // The longer tree, then Model Formulation closed and opened again.
    main.ImageUpDown(true);
    for (bool expanded : {false, true}) {
        main.chtListOption[1]->SetExpanded(expanded);
        for (int i = 0; i < 40; ++i)
            Timer::FireAll();
        Settle();
    }
    ExpectHeadersShown(main, "after the longer tree");
    main.ImageUpDown(false);
    for (int i = 0; i < 40; ++i)
        Timer::FireAll();
    Settle();
    ExpectHeadersShown(main, "after the shorter tree");
}

TEST(SideBarArithmetic, AnAnimatedExpansionEndsAboveItsHeightByLessThanAStep)
{
    EXPECT_EQ(AnimatedExpansionEnd(345, 3000, 15), 3177);   // eight steps of 354 twips
    EXPECT_EQ(AnimatedExpansionEnd(345, 345, 15), 345);
    // The largest height whose expansion still ends inside 3000 twips.
    const double h = LargestMaxHeightWithin(345, 3000, 15);
    EXPECT_LE(AnimatedExpansionEnd(345, h, 15), 3000);
    EXPECT_GT(AnimatedExpansionEnd(345, h + 15, 15), 3000);
    EXPECT_EQ(LargestMaxHeightWithin(345, 300, 15), 345);
}

TEST_F(ShellWindows, ALongCasePathLosesItsMiddleBeforeTheToolButtons)
{
    mdiMain& main = Main();
    const QString path = "/home/analyst/" + QString(60, u'x') + "/Mein Fall äö é/Fallstudie der Insel.zeltan";
    for (int width : {1024, 700}) {
        main.resize(width, 600);
        Settle();
        main.ShowCaseName(path);
        Label* label = main.lblCurrentUserName;
        const QString shown = label->Caption();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << width << ": " << shown.toStdString();
        EXPECT_TRUE(shown.startsWith("/home/")) << width;
        EXPECT_TRUE(shown.endsWith("Insel.zeltan")) << width;
        EXPECT_EQ(label->toolTip(), path);
        // Measured as the label draws it: in its face's pixel size, without antialiasing.
        Gdi dc(1, 1);
        dc.SelectObject(label->Font());
        const int drawn = dc.GetTextExtentPoint32(shown).width();
        EXPECT_LE(drawn, label->width()) << width;
        EXPECT_LE(label->x() + drawn, main.bgTool->x()) << width;
        // Shortened no more than needed: one more character (at most 16 pixels) would not fit.
        EXPECT_GT(drawn, label->width() - 16) << width;
    }
    main.ShowCaseName("New Case");
    EXPECT_EQ(main.lblCurrentUserName->Caption(), "New Case");
    EXPECT_EQ(main.lblCurrentUserName->toolTip(), "");

    // The smallest window keeps the tool buttons clear of the side bar.
    main.resize(150, 100);
    Settle();
    EXPECT_GE(main.width(), 640);
    EXPECT_GE(main.height(), 480);
    EXPECT_GE(main.bgTool->x(), TwipsToPixels(main.SideBar->Width()));
}

TEST_F(ShellWindows, AHelpLinkTheDesktopCannotOpenSaysSo)
{
    mdiMain& main = Main();
    // A desktop opener that finds no program for any link.
    const QString bin = testenv::FreshDir("noopener");
    const QString opener = bin + "/xdg-open";
    testfiles::WriteFile(opener, "#!/bin/sh\nexit 3\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
    InstallDesktopShell();
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(vbOK, "No browser");
        dialogs.ExpectMsgBox(vbOK, "No mail program");
        HelpAction(main, "Visit ZELTAN Home Page")->trigger();
        HelpAction(main, "Ask ZELTAN Support")->trigger();
        Settle();
    }
    setShell(nullptr);
    qputenv("PATH", oldPath);
}

// The desktop's opener may find no program for a link only after it counted as handed over (it
// still ran after 2 s): the user is told all the same, the page named, and an export names the
// workbook it wrote. An opener that ends well later tells nothing.
TEST_F(ShellWindows, AnOpenerThatFailsLateIsStillTold)
{
    mdiMain& main = Main();
    fixtures::FillFixtureCase(theCase());
    // An opener that ends only once the test lets it, with the code it is given.
    const QString bin = testenv::FreshDir("lateopener");
    const QString go = bin + "/go";
    const QString opener = bin + "/xdg-open";
    const QString ended = bin + "/ended";
    testfiles::WriteFile(opener, ("#!/bin/sh\ni=0\nwhile [ ! -s '" + go + "' ] && [ $i -lt 600 ]; do sleep 0.05; "
                                  "i=$((i+1)); done\ncode=$(cat '" + go + "')\necho \"$1\" >> '" + ended +
                                  "'\nexit $code\n").toUtf8());
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
    InstallDesktopShell();
    // Waits, within a bound, until both openers ended and the dialogs were asked count questions;
    // with none expected, the events of some moments after the openers' end are handled.
    auto askedWithin = [&](ScriptedDialogs& dialogs, std::size_t count) {
        int after = 0;
        for (int i = 0; i < 600 && (dialogs.asked().size() < count || (count == 0 && after < 20)); ++i) {
            QTest::qWait(25);
            QFile lines(ended);
            if (lines.open(QIODevice::ReadOnly) && lines.readAll().count('\n') >= 2)
                ++after;
        }
        return dialogs.asked().size();
    };
    for (const char* code : {"3", "0"}) {
        SCOPED_TRACE(code);
        QFile::remove(go);
        QFile::remove(ended);
        const bool fails = QByteArray(code) != "0";
        ScriptedDialogs dialogs;
        HelpAction(main, "Visit ZELTAN Home Page")->trigger();
        const ExportStatus status = ExportInputsToExcel(theCase());
        ASSERT_TRUE(status.ok);
        EXPECT_TRUE(dialogs.asked().empty()) << "the opener still runs: nothing is known yet";
        if (fails)
            dialogs.ExpectMsgBox(vbOK).ExpectMsgBox(vbOK);   // in the order the openers end
        testfiles::WriteFile(go, code);
        EXPECT_EQ(askedWithin(dialogs, fails ? 2 : 0), fails ? 2u : 0u);
        if (fails) {
            const QString told = dialogs.prompts().join("\n\n");
            EXPECT_TRUE(told.contains("No browser of this desktop could be started for the page\n" +
                                      HostPath(theApp().HelpPagePath)))
                << told.toStdString();
            EXPECT_TRUE(told.contains(platform::WorkbookNotOpenedMessage(status.path))) << told.toStdString();
        }
    }
    setShell(nullptr);
    qputenv("PATH", oldPath);
}

TEST_F(ShellWindows, ADocumentNoDesktopProgramCanOpenIsToldByTheCallerAloneNotOnTheTerminal)
{
    // No desktop opener on the path and no desktop named: nothing can open the workbook.
    const QString bin = testenv::FreshDir("noopenerpath");
    const QString document = bin + "/Capacity.xlsx";
    testfiles::WriteFile(document, "PK");
    const QByteArray oldPath = qgetenv("PATH");
    const QByteArray oldDesktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("PATH", bin.toLocal8Bit());
    qunsetenv("XDG_CURRENT_DESKTOP");
    InstallDesktopShell();
    bool opened = true;
    QString terminal;
    {
        TerminalCapture capture;
        opened = shell().OpenUrl(document);
        terminal = capture.Text();
    }
    setShell(nullptr);
    qputenv("PATH", oldPath);
    if (!oldDesktop.isEmpty())
        qputenv("XDG_CURRENT_DESKTOP", oldDesktop);
    EXPECT_FALSE(opened);
    EXPECT_EQ(terminal, "");
}

TEST(RunReportText, TheCauseOfAFailedRunIsItsLastErrorLine)
{
    const struct {
        const char* log;
        const char* cause;
    } cases[] = {
        {"--- Starting execution\r\n*** Error: first\r\nmore\r\n*** Error: the results file /r/c.txt cannot be written: "
         "Read-only file system\r\n*** Status: execution error\r\n",
         "*** Error: the results file /r/c.txt cannot be written: Read-only file system"},
        {"--- Starting execution\r\nline\r\nError in the solver\r\nErrors are words too\r\n", "Error in the solver"},
        {"--- Starting execution\r\nSOLVER STATUS 1 Normal Completion\r\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogCauseLine(QString::fromUtf8(c.log)), QString::fromUtf8(c.cause)) << c.log;
}

TEST_F(ShellWindows, AFailedRunShowsItsCauseAndOpensTheLogAtItsEnd)
{
    mdiMain& main = Main();
    QDir().mkpath(DataFolder());
    QByteArray log = "--- Starting execution\r\n";
    for (int i = 0; i < 60; ++i)
        log += "--- line " + QByteArray::number(i) + " of a long log that runs far past the right edge of the report box, "
               "far past it\r\n";
    log += "*** Error: the results file /home/analyst/case.txt cannot be written: Read-only file system\r\n";
    log += "*** Status: execution error\r\n";
    testfiles::WriteFile(HostPath(theApp().ModelLogPath), log);
    main.SetStatus("Error  3: execution error", 255);
    theApp().GamsReturnCode = 3;
    frmGAMSReport& report = frmGAMSReport::instance();
    report.show();
    Settle();
    EXPECT_EQ(report.lblStatus->Caption(), "Error  3: execution error");
    EXPECT_EQ(report.lblSolution->Caption(),
              "*** Error: the results file /home/analyst/case.txt cannot be written: Read-only file system");
    EXPECT_EQ(report.lblSolution->ForeColor(), 255u);
    // Opened at its end, where the cause stands; long lines scroll sideways.
    EXPECT_GT(report.RTF->FirstVisibleLine(), 30);
    EXPECT_GT(report.RTF->horizontalScrollBar()->maximum(), 0);
    report.Unload();
}
