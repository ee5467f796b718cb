// The main window at the size it takes on an 800 x 600 screen and at its smallest: the Model
// Formulation panel keeps its height whatever was open before, a status of two lines is read whole
// above the side bar's arrow row, and the welcome page's text lies inside the window.
#include "ScriptedDialogs.h"
#include "ShellFixture.h"
#include "controls/chrome/chSideBar.h"
#include "controls/chrome/chSideTab.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TreeView.h"
#include "shell/frmWelcome.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextDocument>

using namespace zeltan;
using namespace platform;

namespace {

// The main window on an 800 x 600 screen under a window manager's frame, and its smallest.
const QSize kSmallScreen(790, 560);
const QSize kSmallest(700, 480);

QAction* InputsMenuItem(mdiMain& main, int index)
{
    for (QAction* menu : main.MenuBar->actions())
        if (menu->text() == "&Inputs")
            return menu->menu()->actions().value(index);
    return nullptr;
}

QRect InMain(mdiMain& main, const QWidget* w) { return QRect(w->mapTo(&main, QPoint(0, 0)), w->size()); }

}  // namespace

// The Model Formulation panel takes the same height, and its tree the same rows, after the Results
// or the Info panel was open while the window changed (a new size) and after File > Open, as at
// the start: the other panels' headers stay in the bar below it.
TEST_F(ShellWindows, TheModelPanelKeepsItsHeightAfterTheResultsPanelAndAnOpen)
{
    mdiMain& main = Main();
    QAction* model = InputsMenuItem(main, 0);
    QAction* results = InputsMenuItem(main, 1);
    ASSERT_TRUE(model && results);
    for (const QSize size : {kSmallScreen, kSmallest}) {
        SCOPED_TRACE(size.width());
        main.resize(size);
        Settle();
        ASSERT_TRUE(main.chtListOption[1]->Expanded());
        const QList<QRect> start = SideBarLayout(main);

        // The Results panel open while the window is resized, then Model Formulation again.
        results->trigger();
        ASSERT_TRUE(main.chtListOption[2]->Expanded());
        main.resize(size + QSize(0, 1));
        Settle();
        main.resize(size);
        Settle();
        model->trigger();
        Settle();
        ASSERT_TRUE(main.chtListOption[1]->Expanded());
        EXPECT_EQ(SideBarLayout(main), start);

        // The Info panel open while the window is resized, then closed again.
        main.chtListOption[0]->HideExpand();
        ASSERT_TRUE(main.chtListOption[0]->Expanded());
        main.resize(size + QSize(0, 1));
        Settle();
        main.resize(size);
        Settle();
        main.chtListOption[0]->HideExpand();
        Settle();
        ASSERT_FALSE(main.chtListOption[0]->Expanded());
        EXPECT_EQ(SideBarLayout(main), start);

        // A case opened.
        ScriptedDialogs dialogs;
        dialogs.ExpectOpenFile(ProgramFolder() + "/samples/Sample.zeltan");
        main.cmdOpen_Click();
        Settle();
        ASSERT_TRUE(main.chtListOption[1]->Expanded());
        EXPECT_EQ(SideBarLayout(main), start);
        EXPECT_LE(start[3].bottom(), start[0].bottom());   // the Results header stays in the bar
    }
}

// A status of two lines (a path on the second) is drawn whole: its label is as high as its
// wrapped lines and ends left of the tool buttons, and what lies below its line (the tab strip,
// the side bar's arrow row and edge line, the side bar, the client area) moves down by the lines
// it adds, so that none of them covers a line; a one-line status gives the top bar back its height.
TEST_F(ShellWindows, ATwoLineStatusIsReadWholeAboveTheArrowRow)
{
    mdiMain& main = Main();
    const QString status = "Error -1: the results file could not be written: No space left on device\n"
                           "/home/user/cases/a folder of the plans of this year/Plan.txt";
    for (const QSize size : {kSmallScreen, kSmallest, QSize(1024, 740)}) {
        SCOPED_TRACE(size.width());
        main.resize(size);
        Settle();
        const Label& label = *main.lblStatus;
        const auto below = [&main] {
            QList<int> tops;
            for (const QWidget* w : {main.bgTabBack, static_cast<QWidget*>(main.ImageUP),
                                     static_cast<QWidget*>(main.ImageDOWN), static_cast<QWidget*>(main.Image1),
                                     static_cast<QWidget*>(main.SideBar)})
                tops << InMain(main, w).top();
            return tops << InMain(main, main.tbMain).bottom();
        };
        main.SetStatus("Gams Running ...", 0x8000);
        Settle();
        const QList<int> oneLine = below();
        const int oneLineHeight = label.height();
        const QList<QRect> oneLineBar = SideBarLayout(main);

        main.SetStatus(status, 0xFF);
        Settle();
        EXPECT_EQ(label.Caption(), status);
        Gdi dc(1, 1);
        dc.SelectObject(label.Font());
        Rect wrapped{0, 0, label.width(), 0};
        dc.DrawText(status, wrapped, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_GE(wrapped.Height(), 2 * oneLineHeight);
        EXPECT_LE(wrapped.Width(), label.width());
        EXPECT_GE(label.height(), wrapped.Height());
        EXPECT_LE(InMain(main, &label).right(), InMain(main, main.bgTool).left());
        const QList<int> twoLines = below();
        for (qsizetype k = 0; k < oneLine.size(); ++k)
            EXPECT_GE(twoLines[k] - oneLine[k], label.height() - oneLineHeight) << k;

        main.SetStatus("Gams Running ...", 0x8000);
        Settle();
        EXPECT_EQ(below(), oneLine);
        EXPECT_EQ(SideBarLayout(main), oneLineBar);
    }
}

// The welcome page's text lies inside the window at every width down to the smallest window:
// the page is no wider than its view, and no horizontal bar hides a column.
TEST_F(ShellWindows, TheWelcomePageFitsTheWindowsWidth)
{
    mdiMain& main = Main();
    HtmlView& page = *frmWelcome::instance().wbInfo;
    for (const QSize size : {QSize(1024, 740), kSmallScreen, kSmallest}) {
        SCOPED_TRACE(size.width());
        main.resize(size);
        Settle();
        ASSERT_TRUE(page.isVisible());
        EXPECT_LE(page.document()->documentLayout()->documentSize().width(), page.viewport()->width());
        EXPECT_EQ(page.horizontalScrollBar()->maximum(), 0);
        const frmWelcome& welcome = frmWelcome::instance();
        EXPECT_LE(welcome.mapTo(&main, QPoint(welcome.width(), 0)).x(), main.width());
    }
}
