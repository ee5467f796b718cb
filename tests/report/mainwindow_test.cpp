// The report as a user reaches it: the main window's Print button opens the publish window, a
// tick and OK show the report in the viewer, and File "Print" opens the window again with the
// ticks kept.
#include "ReportFixture.h"
#include "UserInput.h"
#include "shell/ShellFixture.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/TreeView.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chToolButton.h"
#include "report/frmSelectedForPublish.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

using namespace zeltan;

class ReportFromTheMainWindow : public ShellWindows {};

namespace {
// Runs f once the publish window is up: the tool button lets events through before it opens it.
void WhenOpen(QTimer& poll, std::function<void(frmSelectedForPublish&)> f)
{
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&poll, f] {
        platform::Form* form = platform::FindLoadedForm("frmSelectedForPublish");
        if (!form || !form->isVisible())
            return;
        poll.stop();
        f(*static_cast<frmSelectedForPublish*>(form));
    });
    poll.start();
}
}  // namespace

TEST_F(ReportFromTheMainWindow, PrintOpensThePublishWindowAndOkShowsTheReport)
{
    mdiMain& main = Main();
    reporttest::MakeFixture(theCase(), theApp());
    reporttest::ChooseAll(theApp(), false);
    bool opened = false;
    QTimer poll;
    WhenOpen(poll, [&](frmSelectedForPublish& w) {
        opened = true;
        w.TreeViewExplanatoryG1->setCurrentItem(w.TreeViewExplanatoryG1->Item(13));
        userinput::Key(w.TreeViewExplanatoryG1, Qt::Key_Space, " ");
        userinput::Press(w.cmdOK);
    });
    // The tool button's click, as its pressed look ends.
    emit main.cmdToolPrint->Click();
    EXPECT_TRUE(opened);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    platform::Form* viewer = platform::FindLoadedForm("frmHTML");
    ASSERT_NE(viewer, nullptr);
    const QString shown = viewer->findChild<platform::HtmlView*>()->toPlainText();
    EXPECT_TRUE(shown.contains("Interest Rate"));
    EXPECT_TRUE(shown.contains("Total Capacity"));

    bool again = false;
    QTimer poll2;
    WhenOpen(poll2, [&](frmSelectedForPublish& w) {
        again = w.TreeViewExplanatoryG1->Checked(13);
        userinput::Key(&w, Qt::Key_Escape);
    });
    main.mnuPrint->trigger();
    EXPECT_TRUE(again);
    EXPECT_FALSE(platform::FindLoadedForm("frmSelectedForPublish"));
}
