// The main window headless: its load, the tab strip and the welcome page, the input tree's
// clicks, the help book, the side bar, the command line and closing.
#include "ScriptedDialogs.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/GradientButton.h"
#include "controls/chrome/chSideBar.h"
#include "controls/chrome/chSideTab.h"
#include "controls/chrome/chToolButton.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "results/frmResults.h"
#include "shell/InputTree.h"
#include "shell/frmBook.h"
#include "editors/series/frmFactors1.h"
#include "platform/runtime/ClipboardText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Gdi.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include "shell/frmWelcome.h"
#include "shell/mdiOpeners.h"
#include "utils/WindowOpeners.h"
#include "shell/mdiTabButton.h"
#include "utils/modUtilsForms.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeySequence>
#include <QSet>
#include <cstring>
#include <functional>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolTip>

using namespace zeltan;
using namespace platform;

TEST_F(ShellWindows, LoadShowsANewCaseTheWelcomePageAndTheTree)
{
    mdiMain& main = Main();
    EXPECT_EQ(main.lblCurrentUserName->Caption(), "New Case");
    EXPECT_EQ(main.Caption(), "ZELTAN");
    EXPECT_TRUE(main.chtListOption[1]->Expanded());
    EXPECT_FALSE(main.chtListOption[2]->Expanded());
    EXPECT_TRUE(main.cmdExportToExcel->Enabled());
    EXPECT_TRUE(main.mnuPrint->isEnabled());
    ASSERT_NE(main.ActiveChild(), nullptr);
    EXPECT_EQ(main.ActiveChild()->Name(), "frmWelcome");
    EXPECT_EQ(main.TabCount(), 1);
    EXPECT_EQ(main.Tab(0)->Caption(), "Welcome");
    EXPECT_TRUE(main.Tab(0)->Selected());
    // The page names the folder where the sample case lies, in full, and the case is there.
    const QString page = frmWelcome::instance().wbInfo->toPlainText().simplified();
    const QString samples = ProgramFolder() + "/samples";
    EXPECT_TRUE(page.endsWith("A sample case, Sample.zeltan, lies in this folder; open it there with Open: " + samples))
        << page.toStdString();
    EXPECT_TRUE(QFile::exists(samples + "/Sample.zeltan"));
    EXPECT_EQ(main.Tab(0)->width(), TwipsToPixels(main.DefaultTabWidth));
    EXPECT_EQ(main.DefaultTabWidth, 3420);
    EXPECT_TRUE(theApp().HelpPagePath.endsWith("\\ZRA.htm"));
    EXPECT_EQ(theApp().HelpKeys(7), "inv_cost");

    TreeView* tree = main.TreeViewExplanatoryG1;
    ASSERT_EQ(tree->Count(), 67);
    for (int n : {1, 2, 3, 4, 66}) {
        EXPECT_TRUE(tree->Expanded(n)) << n;
        EXPECT_TRUE(tree->Bold(n)) << n;
        EXPECT_EQ(tree->Item(n)->parent(), nullptr);
    }
    EXPECT_EQ(tree->Item(67)->parent(), tree->Item(1));
    EXPECT_EQ(tree->Item(1)->childCount(), 12);   // 5..15 and 67
    EXPECT_EQ(tree->Text(42), "Purchased  power for loads of electric power");
    EXPECT_FALSE(tree->Bold(5));

    // The pointer over the case set-up button draws its description bold, until it leaves.
    QWidget* inputs = main.cmdInputs;
    const QPoint at(inputs->width() / 2, inputs->height() / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(inputs->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(inputs, &move);
    EXPECT_TRUE(main.Label3->Font().bold());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(inputs, &leave);
    EXPECT_FALSE(main.Label3->Font().bold());
}

TEST_F(ShellWindows, TabsFollowTheChildrenAndTheWelcomePageReturns)
{
    mdiMain& main = Main();
    frmResults::instance().ShowForm();
    Settle();
    EXPECT_FALSE(IsFormLoaded("frmWelcome"));   // another child's activation closed it
    ASSERT_EQ(main.TabCount(), 1);
    EXPECT_EQ(main.Tab(0)->Caption(), "Results");
    EXPECT_TRUE(main.Tab(0)->Selected());
    EXPECT_EQ(main.lblFormDescription->Caption(), "Displays Explained Variables");
    EXPECT_EQ(main.lblAFTip->Caption(), "Shows Explained Variables.");

    frmResults::instance().SetCaption("Results of the case");
    Settle();
    EXPECT_EQ(main.Tab(0)->Caption(), "Results of the case");
    main.cmdOpenForms_Click(0);   // the active child's tab: only repainted
    EXPECT_EQ(main.ActiveChild()->Name(), "frmResults");

    // A second ShowForm brings the window back without a second tab.
    frmResults::instance().ShowForm();
    Settle();
    EXPECT_EQ(main.TabCount(), 1);
    EXPECT_EQ(main.Tab(0)->ButtonStyle(), 4);
    EXPECT_EQ(main.Tab(0)->FontStyle(), 2);
    EXPECT_EQ(main.Tab(0)->CaptionAlign(), 0);

    // A second child: its tab is the selected one, the other tab takes the plain look.
    auto* other = new Form("frmOther");
    other->SetCaption("Other");
    main.AddChild(other);
    Settle();
    ASSERT_EQ(main.TabCount(), 2);
    EXPECT_EQ(main.Tab(1)->Caption(), "Other");
    EXPECT_TRUE(main.Tab(1)->Selected());
    EXPECT_EQ(main.Tab(1)->ButtonStyle(), 4);
    EXPECT_FALSE(main.Tab(0)->Selected());
    EXPECT_EQ(main.Tab(0)->ButtonStyle(), 5);
    EXPECT_EQ(main.Tab(0)->FontStyle(), 0);
    EXPECT_EQ(main.Tab(0)->BackColor(), 0xD8E9ECu);
    // The other child closes, and before the main window looks whether a child is still active,
    // the decimals dialog takes the activation: the results window stays the active child, and no
    // welcome page comes to close it and the dialog.
    other->Unload();
    bool stayed = false;
    QTimer::singleShot(0, [&stayed] {
        Form* dialog = FindLoadedForm("frmFormatDlg");
        stayed = dialog && dialog->isVisible() && IsFormLoaded("frmResults") && !IsFormLoaded("frmWelcome");
        if (dialog)
            dialog->Unload();
    });
    OpenWindow("frmFormatDlg", OpenMode::Modal);
    Settle();
    EXPECT_TRUE(stayed);
    ASSERT_TRUE(IsFormLoaded("frmResults"));
    EXPECT_EQ(main.ActiveChild()->Name(), "frmResults");
    EXPECT_EQ(main.TabCount(), 1);

    frmResults::instance().Unload();
    Settle();
    ASSERT_TRUE(IsFormLoaded("frmWelcome"));
    EXPECT_EQ(main.ActiveChild()->Name(), "frmWelcome");
    EXPECT_EQ(main.Tab(0)->Caption(), "Welcome");
    EXPECT_EQ(main.lblFormDescription->Caption(), "");   // the welcome page answers nothing
    main.RefitAndActivateChild("frmNoSuchWindow");   // nothing happens
}

// Each tab shows its own window's icon, also after a tab before it has closed and the tabs after
// it have moved up (the active window stays the same then).
TEST_F(ShellWindows, EachTabShowsItsOwnWindowsIcon)
{
    mdiMain& main = Main();
    const auto iconOf = [](QRgb colour) {
        QPixmap pixmap(16, 16);
        pixmap.fill(QColor::fromRgb(colour));
        return QIcon(pixmap);
    };
    QList<Form*> children;
    for (const auto& [name, colour] : {std::pair{"frmFirst", qRgb(200, 0, 0)}, std::pair{"frmSecond", qRgb(0, 160, 0)},
                                       std::pair{"frmThird", qRgb(0, 0, 220)}}) {
        auto* child = new Form(QString::fromLatin1(name));
        child->SetCaption(QString::fromLatin1(name).mid(3));
        child->setWindowIcon(iconOf(colour));
        main.AddChild(child);
        Settle();
        children << child;
    }
    const auto shows = [&](int tab, const Form* child) {
        return main.Tab(tab)->Caption() == child->Caption() &&
               main.Tab(tab)->Picture() == Picture(child->windowIcon().pixmap(16, 16).toImage(), PictureKind::Icon);
    };
    main.cmdOpenForms_Click(1);
    Settle();
    ASSERT_EQ(main.TabCount(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(shows(k, children[k])) << k;

    children[0]->Unload();
    Settle();
    ASSERT_EQ(main.TabCount(), 2);
    EXPECT_EQ(main.ActiveChild(), children[1]);
    EXPECT_TRUE(main.Tab(0)->Selected());
    EXPECT_TRUE(shows(0, children[1]));
    EXPECT_TRUE(shows(1, children[2]));
}

// A tab set up while hidden is fitted as it shows: it draws what a tab set up on the screen draws,
// for a caption that fits in bold, one that fits only in regular type and one shortened.
TEST_F(ShellWindows, ATabSetUpWhileHiddenShowsWhatOneSetUpOnTheScreenShows)
{
    QWidget strip;
    strip.resize(400, 60);
    strip.show();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkGreen);
    const QIcon icon(pixmap);
    const struct {
        const char* caption;
        int fontStyle;
        const char* drawn;
    } cases[] = {
        {"Welcome", 2, "Welcome"},
        {"Results of the case", 0, "Results of the case"},
        {"Sustainability indicators (criteria)", 0, "Sustainability indic..."},
    };
    for (const auto& [caption, fontStyle, drawn] : cases) {
        SCOPED_TRACE(caption);
        TabButton shown(&strip), hidden(&strip);
        for (TabButton* tab : {&shown, &hidden})
            tab->setGeometry(tab == &shown ? 0 : 200, 0, 130, 28);
        hidden.hide();
        for (TabButton* tab : {&shown, &hidden}) {
            tab->SetCaption(QString::fromLatin1(caption));
            tab->SetSelected(true, icon);
        }
        shown.show();
        hidden.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(hidden.StdButton::Caption(), shown.StdButton::Caption());
        EXPECT_EQ(hidden.FontStyle(), shown.FontStyle());
        EXPECT_EQ(hidden.grab().toImage(), shown.grab().toImage());
        EXPECT_EQ(shown.StdButton::Caption(), QString::fromLatin1(drawn));
        EXPECT_EQ(shown.FontStyle(), fontStyle);
    }
}

// Every tab shows its caption whole on one line at the default window size, selected (bold) or
// not: the text the button draws, measured with its own font and wrapping in the room the button
// gives it, fits that room. With more windows than the strip holds whole, a tab shows its caption
// shortened with "..." on one line, never a second line cut off by the tab.
TEST_F(ShellWindows, TabsShowTheirCaptionsWholeOnOneLine)
{
    mdiMain& main = Main();
    ASSERT_EQ(main.size(), QSize(1024, 740));
    const auto fits = [](const TabButton* tab) {
        const Rect room = tab->CaptionRect();
        Gdi dc(1, 1);
        dc.SelectObject(tab->StdButton::Font());
        Rect single{0, 0, 10000, 1000};
        dc.DrawText(tab->StdButton::Caption(), single, DT_CALCRECT | DT_SINGLELINE);
        Rect wrapped{0, 0, room.right - room.left, 1000};
        dc.DrawText(tab->StdButton::Caption(), wrapped, DT_CALCRECT | DT_WORDBREAK);
        return wrapped.bottom <= single.bottom && wrapped.bottom <= room.bottom - room.top &&
               wrapped.right <= room.right - room.left;
    };
    const char* captions[] = {"Sustainability indicators (criteria)", "Description of scenario", "Multi-citeria Analysis",
                              "Constraints", "Primary energy source production", "Results", "Weight Factors"};
    QList<Form*> children;
    for (const char* caption : captions) {
        auto* child = new Form(QStringLiteral("frmTab%1").arg(children.size()));
        child->SetCaption(QString::fromLatin1(caption));
        QPixmap icon(16, 16);
        icon.fill(Qt::darkGreen);
        child->setWindowIcon(QIcon(icon));   // the icon takes room from the caption
        main.AddChild(child);
        Settle();
        children << child;
        const int n = int(children.size());
        ASSERT_EQ(main.TabCount(), n);
        for (int selected = 0; selected < n; ++selected) {
            main.cmdOpenForms_Click(selected);
            Settle();
            for (int k = 0; k < n; ++k) {
                const TabButton* tab = main.Tab(k);
                SCOPED_TRACE(QStringLiteral("%1 tabs, tab %2 (%3), tab %4 selected")
                                 .arg(n).arg(k).arg(captions[k]).arg(selected).toStdString());
                EXPECT_TRUE(fits(tab));
                EXPECT_EQ(tab->Caption(), QString::fromLatin1(captions[k]));
                EXPECT_EQ(tab->ToolTipText(), QString::fromLatin1(captions[k]));
                if (n <= 4) {  // as many as the strip of the default window holds whole
                    EXPECT_EQ(tab->StdButton::Caption(), QString::fromLatin1(captions[k]));
                } else if (tab->StdButton::Caption() != QString::fromLatin1(captions[k])) {
                    EXPECT_TRUE(tab->StdButton::Caption().endsWith("..."));
                }
                EXPECT_EQ(tab->Selected(), k == selected);
            }
            // While the tabs have their full width every caption keeps the bold of the selected
            // tab; with four a short one does.
            if (n <= 3 || (n == 4 && std::strlen(captions[selected]) < 25)) {
                EXPECT_EQ(main.Tab(selected)->FontStyle(), 2) << n << " tabs, tab " << selected << " selected";
            }
        }
    }
}

TEST_F(ShellWindows, TreeClicksOpenTheirWindowOrSayItIsNotBuilt)
{
    mdiMain& main = Main();
    {
        // Node 13 opens the single-value dialog modally; its close box ends it.
        ScriptedDialogs dialogs;
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
                w->close();
            }
        });
        main.TreeViewExplanatoryG1->ClickNode(13);
        EXPECT_TRUE(opened.contains("frmFactors")) << opened.toStdString();
        EXPECT_EQ(theApp().CurrentVariable, 13);
        EXPECT_EQ(theApp().CurrentVariableText, "Interest Rate");
        EXPECT_TRUE(theApp().CaseDirty);
    }
    {
        // A refused click (no technology set) and a group node open nothing and ask nothing.
        ScriptedDialogs dialogs;
        main.TreeViewExplanatoryG1->ClickNode(28);
        main.TreeViewExplanatoryG1->ClickNode(11);
        EXPECT_EQ(theApp().CurrentVariable, 11);
    }
    // Every node whose window is not built says so; the others open theirs.
    for (int n = 1; n <= InputNodeCount; ++n) {
        const QString window = QString::fromLatin1(InputTreeNode(n).editor);
        if (window.isEmpty() || HasWindowOpener(window) || n == 28 || n == 30 || n == 31 || n == 59 || n == 64)
            continue;
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(vbOK, NotBuiltMessage(window));
        main.TreeViewExplanatoryG1->ClickNode(n);
    }
}

TEST_F(ShellWindows, RightPressInTheOneSeriesDialogShowsTheEdit1MenuThatPastesAndCopies)
{
    mdiMain& main = Main();
    ScriptedDialogs dialogs;
    QStringList items;
    QString afterPaste, copied;
    double first = -1;
    QTimer::singleShot(0, [&] {
        frmFactors1& d = frmFactors1::instance();
        FlexGrid& grid = *d.MSFlexGridOTF;
        grid.MoveCurrentCell(0, 1);
        QTest::mousePress(grid.viewport(), Qt::RightButton, {}, QPoint(grid.viewport()->width() - 10, 5));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu) {
            for (QAction* a : menu->actions())
                items << a->text().remove(QLatin1Char('&'));
            clipboardText().SetText("0.5\r\n1.5\r\n");
            menu->actions().at(1)->trigger();   // Paste
            for (int r = 0; r < grid.Rows(); ++r)
                afterPaste += grid.TextMatrix(r, 1) + "|";
            first = d.SeriesValues(1);   // read back into the series by RefreshData
            menu->actions().at(0)->trigger();   // Copy
            copied = clipboardText().GetText();
            menu->close();
        }
        d.close();
    });
    main.TreeViewExplanatoryG1->ClickNode(56);
    EXPECT_EQ(items, (QStringList{"Copy", "Paste"}));
    // The pasted cells show their values as the dialog shows them.
    EXPECT_TRUE(afterPaste.startsWith(".500|1.500|")) << afterPaste.toStdString();
    EXPECT_EQ(first, 0.5);
    EXPECT_TRUE(copied.startsWith(".500\r\n1.500\r\n")) << copied.toStdString();
}

TEST_F(ShellWindows, TheHelpBookFollowsTheTreeAndCloses)
{
    mdiMain& main = Main();
    main.TreeViewExplanatoryG1->ClickNode(28);   // book closed: nothing happens to it
    EXPECT_FALSE(IsFormLoaded("frmBook"));
    main.ChkBoxShowBook->setChecked(true);
    ASSERT_TRUE(IsFormLoaded("frmBook"));
    HtmlView* page = frmBook::instance().RTB;
    EXPECT_TRUE(page->LocationURL().endsWith("/ZRA.htm#availability_factor")) << page->LocationURL().toStdString();
    EXPECT_FALSE(page->ShowsErrorPage());
    main.TreeViewExplanatoryG1->ClickNode(7);
    EXPECT_TRUE(page->LocationURL().endsWith("/ZRA.htm#inv_cost"));
    // Node 7 opened its series editor; closed again, so that the welcome page is the next child.
    if (Form* f = FindLoadedForm("frmExplanatory1"))
        f->Unload();
    main.ShowBookTopic("description");
    EXPECT_TRUE(page->LocationURL().endsWith("#description"));

    // Its own close box clears the check box; the check box does not close it a second time.
    frmBook::instance().resize(333, 444);
    frmBook::instance().close();
    EXPECT_FALSE(IsFormLoaded("frmBook"));
    EXPECT_FALSE(main.ChkBoxShowBook->isChecked());
    // It comes back with the size it had.
    main.ChkBoxShowBook->setChecked(true);
    EXPECT_EQ(frmBook::instance().size(), QSize(333, 444));

    // The welcome page's activation closes the book, and the check box shows it closed.
    frmResults::instance().ShowForm();
    Settle();
    frmResults::instance().Unload();
    Settle();
    EXPECT_TRUE(IsFormLoaded("frmWelcome"));
    EXPECT_FALSE(IsFormLoaded("frmBook"));
    EXPECT_FALSE(main.ChkBoxShowBook->isChecked());
}

TEST_F(ShellWindows, SideBarPanelsAndWidth)
{
    mdiMain& main = Main();
    QAction* modelFormulation = nullptr;
    QAction* results = nullptr;
    for (QAction* menu : main.MenuBar->actions())
        if (menu->text() == "&Inputs") {
            modelFormulation = menu->menu()->actions().value(0);
            results = menu->menu()->actions().value(1);
        }
    ASSERT_NE(results, nullptr);
    results->trigger();
    EXPECT_TRUE(main.chtListOption[2]->Expanded());
    EXPECT_FALSE(main.chtListOption[1]->Expanded());   // panels with AutoExpand contract each other
    // Chosen again, the entry leaves its panel open (contracting it would leave no panel open).
    results->trigger();
    EXPECT_TRUE(main.chtListOption[2]->Expanded());
    modelFormulation->trigger();
    EXPECT_TRUE(main.chtListOption[1]->Expanded());
    EXPECT_FALSE(main.chtListOption[2]->Expanded());
    results->trigger();
    // Everything fits: no scroll arrow, which would scroll the panels out of view.
    main.resize(1100, 760);
    Settle();
    for (const char* arrow : {"bgUP", "bgDOWN"}) {
        const QWidget* box = main.SideBar->findChild<QWidget*>(arrow);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isHidden()) << arrow;
    }

    // A double click at the standard width changes nothing.
    const double treeWidth = main.TreeViewExplanatoryG1->width();
    main.Image1_DblClick();
    EXPECT_EQ(main.SideBar->Width(), 3150);
    EXPECT_EQ(main.TreeViewExplanatoryG1->width(), treeWidth);
    // The splitter stops at the largest width, and the double click brings the standard one back.
    EXPECT_EQ(main.SplitterMove(9000), 6150);
    main.SplitterRelease(9000);
    EXPECT_EQ(main.SideBar->Width(), 6150);
    EXPECT_EQ(main.chtListOption[0]->Width(), 5970);
    main.SplitterRelease(-9000);
    EXPECT_EQ(main.SideBar->Width(), 3150);
    main.SplitterRelease(600);
    main.Image1_DblClick();
    EXPECT_EQ(main.SideBar->Width(), 3150);
    EXPECT_EQ(main.chtListOption[1]->Width(), 2970);
    EXPECT_EQ(main.ImageDOWN->Left(), 2640);

    // With the panel contracted, the height buttons change only its maximum.
    main.chtListOption[1]->SetExpanded(false);
    const double height = main.chtListOption[1]->Height();
    main.ImageUpDown(true);
    EXPECT_EQ(main.chtListOption[1]->MaxHeight(), 8000);
    EXPECT_EQ(main.chtListOption[1]->Height(), height);
    main.chtListOption[1]->HideExpand();
    EXPECT_TRUE(main.chtListOption[1]->Expanded());
    EXPECT_GE(main.chtListOption[1]->Height(), 8000);
}

// Made low and tall again, the main window shows its side bar as it was: the Model Formulation
// panel grows back with its tree, and the Results panel follows it down.
TEST_F(ShellWindows, TheSideBarFollowsTheWindowBothWays)
{
    mdiMain& main = Main();
    main.resize(1024, 740);
    Settle();
    ASSERT_TRUE(main.chtListOption[1]->Expanded());
    const auto layout = [&main] { return SideBarLayout(main); };
    const QList<QRect> tall = layout();
    main.resize(700, 480);
    Settle();
    const QList<QRect> low = layout();
    EXPECT_LT(low[2].height(), tall[2].height());
    EXPECT_LE(low[3].bottom(), low[0].bottom());   // the Results header stays in the bar
    main.resize(1024, 740);
    Settle();
    EXPECT_EQ(layout(), tall);
}

TEST_F(ShellWindows, CommandLineOpensTheCaseNamed)
{
    const QString dir = testenv::FreshDir("cmdline");
    CaseModel m;
    AppState app;
    NewCase(m, app);
    m.CaseDescription = "from the command line";
    QByteArray bytes;
    ASSERT_TRUE(BuildCaseBytes(m, &bytes));
    QFile f(dir + "/named.zeltan");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    mdiMain::SetCommandLine("   ");
    mdiMain& blank = Main();
    EXPECT_EQ(blank.lblCurrentUserName->Caption(), "New Case");
    blank.Unload();

    // The new case made at the start is replaced without a question: the new case and the case
    // opened are each looked at once.
    mdiMain::SetCommandLine(dir + "/named.zeltan");
    const std::uint64_t walks = SaveBaselinesTaken();
    mdiMain& main = Main();
    EXPECT_EQ(SaveBaselinesTaken() - walks, 2u);
    EXPECT_EQ(main.lblCurrentUserName->Caption(), dir + "/named.zeltan");
    EXPECT_EQ(theCase().CaseDescription, "from the command line");
    EXPECT_EQ(theApp().CasePath, dir + "/named.zeltan");
    main.Unload();

    // A name relative to the working folder, as a shell gives it: the case is known by its full
    // path, in the top bar and for its results, as one chosen in the open dialog.
    {
        const QString before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir));
        mdiMain::SetCommandLine("./sub/../named.zeltan");
        QDir().mkpath(dir + "/sub");
        mdiMain& relative = Main();
        QDir::setCurrent(before);
        EXPECT_EQ(relative.lblCurrentUserName->Caption(), dir + "/named.zeltan");
        EXPECT_EQ(theApp().CasePath, dir + "/named.zeltan");
        EXPECT_EQ(theApp().CaseTextPath, dir + "/named.txt");
        relative.Unload();
    }

    // Through a link to a folder, ".." leads to the parent of the folder the link names, as the
    // system opens it, not to the folder that holds the link (where another case lies).
    {
        ASSERT_TRUE(QDir().mkpath(dir + "/deep/inner"));
        ASSERT_TRUE(QFile::link(dir + "/deep/inner", dir + "/lnk"));
        ASSERT_TRUE(QFile::copy(dir + "/named.zeltan", dir + "/deep/linked.zeltan"));
        NewCase(m, app);
        m.CaseDescription = "not through the link";
        ASSERT_TRUE(BuildCaseBytes(m, &bytes));
        QFile decoy(dir + "/linked.zeltan");
        ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
        decoy.write(bytes);
        decoy.close();
        const QString before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir));
        mdiMain::SetCommandLine("lnk/../linked.zeltan");
        mdiMain& linked = Main();
        QDir::setCurrent(before);
        const QString opened = QFileInfo(dir + "/deep").canonicalFilePath() + "/linked.zeltan";
        EXPECT_EQ(theCase().CaseDescription, "from the command line");
        EXPECT_EQ(theApp().CasePath, opened);
        EXPECT_EQ(linked.lblCurrentUserName->Caption(), opened);
        linked.Unload();
    }

    // A file that cannot be read is reported; the new case stays.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbOK, "missing.zeltan");
    mdiMain::SetCommandLine(dir + "/missing.zeltan");
    mdiMain& missing = Main();
    EXPECT_EQ(missing.lblCurrentUserName->Caption(), "New Case");
    EXPECT_TRUE(theCase().CaseDescription.isEmpty());
}

TEST_F(ShellWindows, ClosingWithUnsavedChanges)
{
    mdiMain& main = Main();
    const QString path = testenv::FreshDir("closing") + "/closing.zeltan";
    theApp().CaseDirty = true;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbCancel, "Would you like to save current document?");
    main.close();
    EXPECT_TRUE(main.IsLoaded());
    dialogs.ExpectMsgBox(vbYes).ExpectSaveFile(std::nullopt);   // Yes, but the save did not happen
    main.close();
    EXPECT_TRUE(main.IsLoaded());
    dialogs.ExpectMsgBox(vbYes).ExpectSaveFile(path);
    main.close();
    EXPECT_TRUE(QFile::exists(path));   // saved first, then the program ends
    EXPECT_FALSE(IsFormLoaded("mdiMain"));
}

TEST_F(ShellWindows, TheTopBarShowsAnAmpersandOfTheUsersTextsAsItIs)
{
    mdiMain& main = Main();
    // Read as access-key markers, the twelve "&" would draw as six.
    const QString text = "&&&&&&&&&&&&";
    const struct {
        const char* name;
        std::function<void()> show;
        Label* label;
    } texts[] = {
        {"case name", [&] { main.ShowCaseName(text); }, main.lblCurrentUserName},
        {"run status", [&] { main.SetStatus(text, 0x8000); }, main.lblStatus},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        t.show();
        EXPECT_EQ(t.label->Caption(), text);
        const QImage image = t.label->grab().toImage();
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)).lightness() < 160) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        const int drawn = right - left + 1;
        EXPECT_GT(drawn, QFontMetrics(t.label->Font()).horizontalAdvance(text) * 3 / 4);
    }
}

TEST_F(ShellWindows, TheTreeShowsACutCaptionWholeInATip)
{
    mdiMain& main = Main();
    TreeView* tree = main.TreeViewExplanatoryG1;
    for (int n : {20, 26, 35})
        tree->SetExpanded(n, true);
    Settle();
    const auto centre = [tree](int n) {
        tree->scrollToItem(tree->Item(n));
        QCoreApplication::processEvents();
        const QRect row = tree->visualItemRect(tree->Item(n));
        return QPoint(row.left() + row.width() / 2, row.center().y());
    };
    // The pointer resting on a node: the viewport's tip event at the middle of its caption, and
    // the tip shown for it (an event taken by no widget shows none).
    const auto tipOver = [tree, &centre](int n) {
        const QPoint at = centre(n);
        QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &help);
        const QString tip = help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return tip;
    };
    const auto cut = [tree](int n) {
        const QRect row = tree->visualItemRect(tree->Item(n));
        const int textRoom = row.width() - tree->iconSize().width() - 8;
        return QFontMetrics(tree->Item(n)->font(0)).horizontalAdvance(tree->Text(n)) > textRoom;
    };
    // The four demand nodes are cut at the side bar's standard width; each shows whole in its tip.
    for (int n = 38; n <= 41; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(cut(n));
        EXPECT_EQ(tipOver(n).toStdString(), tree->Text(n).toStdString());
    }
    // A caption shown whole needs no tip.
    ASSERT_FALSE(cut(35));
    EXPECT_EQ(tipOver(35).toStdString(), "");

    // Also while another window of the program is in front (the help book, or none after a dialog
    // has closed on a desktop without a window manager): the pointer moved onto the node and left
    // to rest there, until the application's own tip timer has run.
    {
        main.ChkBoxShowBook->setChecked(true);
        QWidget& book = frmBook::instance();
        book.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&book));
        ASSERT_FALSE(main.isActiveWindow());
        // No button held: a press another test left unreleased would stop every tip.
        for (Qt::MouseButton held : {Qt::LeftButton, Qt::RightButton}) {
            QWidget scratch;
            QTest::mouseRelease(&scratch, held);
        }
        const QPoint at = centre(39);
        QTest::mouseMove(tree->viewport(), at - QPoint(3, 0));
        QTest::mouseMove(tree->viewport(), at);
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 60000));
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(), tree->Text(39).toStdString());
        QToolTip::hideText();
    }

    // Widened until they fit, the demand nodes need no tip either.
    main.SplitterRelease(3000);
    Settle();
    ASSERT_FALSE(cut(38));
    EXPECT_EQ(tipOver(38).toStdString(), "");
}

// Every menu is worked from the keyboard: each item has an access letter of its own in its menu,
// and the captions read as before, only with the letter underlined. Alt and a menu's letter open
// it, and the item's letter picks it.
TEST_F(ShellWindows, EveryMenuItemHasAnAccessLetterOfItsOwnThatPicksIt)
{
    mdiMain& main = Main();
    const auto stripped = [](const QAction* a) { return a->text().remove(QLatin1Char('&')); };
    const auto letter = [](const QAction* a) { return QKeySequence::mnemonic(a->text()); };
    const auto topMenu = [&](const char* caption) -> QMenu* {
        for (QAction* a : main.MenuBar->actions())
            if (stripped(a) == caption)
                return a->menu();
        return nullptr;
    };
    const struct {
        const char* menu;
        QMenu* items;
        QStringList captions;
        const char* letters;
    } menus[] = {
        {"File", topMenu("File"), {"New", "Open", "Save", "Export", "Print", "Properties", "Exit"}, "NOSEPRX"},
        {"Inputs", topMenu("Inputs"), {"Model Formulation", "Results"}, "MR"},
        {"Help", topMenu("Help"), {"Ask ZELTAN Support", "Visit ZELTAN Home Page", "About ZELTAN"}, "SVA"},
        {"Edit", main.EditMenu(), {"Fill with Growth Rate", "Copy", "Paste", "Print"}, "FCPR"},
        {"Edit1", main.Edit1Menu(), {"Copy", "Paste"}, "CP"},
    };
    QSet<int> barLetters;
    for (QAction* a : main.MenuBar->actions()) {
        EXPECT_FALSE(letter(a).isEmpty()) << stripped(a).toStdString();
        barLetters << letter(a)[0].toCombined();
    }
    EXPECT_EQ(barLetters.size(), main.MenuBar->actions().size());
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        ASSERT_NE(m.items, nullptr);
        QStringList captions;
        QString letters;
        for (QAction* a : m.items->actions())
            if (!a->isSeparator()) {
                captions << stripped(a);
                const QKeySequence key = letter(a);
                letters += key.isEmpty() ? QChar('-') : QChar(key[0].key());
            }
        EXPECT_EQ(captions, m.captions);
        EXPECT_EQ(letters.toStdString(), m.letters);
    }

    // By the keys, as a user does: Alt+F with O asks for a case to open, with S for the name to
    // save under, with X leaving the program asks about the unsaved case (Cancel stays); Alt+I
    // with R opens the Results panel.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const auto choose = [&](Qt::Key menuKey, Qt::Key itemKey) {
        QTest::keyClick(&main, menuKey, Qt::AltModifier);
        Settle();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, itemKey);
        Settle();
        if (QApplication::activePopupWidget())   // picked nothing
            QApplication::activePopupWidget()->close();
    };
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile(std::nullopt);
    choose(Qt::Key_F, Qt::Key_O);
    dialogs.ExpectSaveFile(std::nullopt);
    choose(Qt::Key_F, Qt::Key_S);
    theApp().CaseDirty = true;
    dialogs.ExpectMsgBox(vbCancel, "Would you like to save current document?");
    choose(Qt::Key_F, Qt::Key_X);
    EXPECT_TRUE(main.IsLoaded());
    theApp().CaseDirty = false;
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.asked()[0].kind, ScriptedDialogs::Kind::OpenFile);
    EXPECT_EQ(dialogs.asked()[1].kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_EQ(dialogs.asked()[2].kind, ScriptedDialogs::Kind::MsgBox);
    EXPECT_FALSE(main.chtListOption[2]->Expanded());
    choose(Qt::Key_I, Qt::Key_R);
    EXPECT_TRUE(main.chtListOption[2]->Expanded());
}
