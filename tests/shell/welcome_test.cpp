// The welcome page's moving texts: the program's full name back and forth, four thin rows to the
// left at speeds of their own and the panel on the right upwards, moving with the time while the
// page shows and standing still while it is hidden, minimised, covered or gone for another child
// window. On a real X server (WelcomeOnX, run by on_xvfb.sh with a window manager) the windows
// over it are the X server's, and pictures of the page are taken to look at.
#include "ShellFixture.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/TickCount.h"
#include "shell/frmWelcome.h"
#include "utils/modUtilsForms.h"
#include "xdisplay/XInput.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

using namespace zeltan;
using platform::HtmlView;

namespace {

// The page's marquees in its order: the name, the four rows, the panel.
constexpr int kName = 0, kFirstRow = 1, kRows = 4, kPanel = 5;

HtmlView& Page() { return *frmWelcome::instance().wbInfo; }

std::vector<QPoint> Positions()
{
    std::vector<QPoint> at;
    for (int i = 0; i < Page().MarqueeCount(); ++i)
        at.push_back(Page().MarqueePosition(i));
    return at;
}

// The page's viewport on the screen.
QRect PageOnScreen() { return {Page().viewport()->mapToGlobal(QPoint(0, 0)), Page().viewport()->size()}; }

class WelcomePage : public ShellWindows {
protected:
    void SetUp() override
    {
        ShellWindows::SetUp();
        platform::SetManualTickCount(true, 1000);
    }
    void TearDown() override
    {
        platform::SetManualTickCount(false);
        ShellWindows::TearDown();
    }
    // Lets `ms` milliseconds pass, the timers tick and what they asked for be done.
    static void Pass(quint32 ms)
    {
        platform::AdvanceTickCount(ms);
        platform::Timer::FireAll();
        Settle();
    }
    // The page's marquees stand still for a while, whatever ticks.
    static void ExpectStill(const char* what)
    {
        SCOPED_TRACE(what);
        if (!IsFormLoaded(QStringLiteral("frmWelcome")))
            return;
        EXPECT_FALSE(Page().MarqueesMoving());
        const std::vector<QPoint> before = Positions();
        Pass(600);
        EXPECT_EQ(Positions(), before);
    }
    static void ExpectMoving(const char* what)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(IsFormLoaded(QStringLiteral("frmWelcome")));
        EXPECT_TRUE(Page().MarqueesMoving());
        const std::vector<QPoint> before = Positions();
        Pass(600);
        EXPECT_NE(Positions(), before);
    }
};

}  // namespace

// The table's name row and four thin rows run across the table, one under the other; the panel
// 285 pixels high stands in the right-hand column. The rows run left, each faster than the one
// above it; the name goes back and forth between the row's ends; the panel's text goes up.
TEST_F(WelcomePage, ItsRowsNameAndPanelMoveAsThePageDescribes)
{
    mdiMain& main = Main();
    main.resize(1024, 740);
    Settle();
    HtmlView& page = Page();
    ASSERT_EQ(page.MarqueeCount(), 6);
    ASSERT_TRUE(page.MarqueesMoving());
    const QRect name = page.MarqueeBox(kName), panel = page.MarqueeBox(kPanel);
    for (int i = kName; i < kFirstRow + kRows; ++i) {
        const QRect row = page.MarqueeBox(i);
        EXPECT_EQ(row.left(), name.left()) << i;
        EXPECT_EQ(row.width(), name.width()) << i;
        EXPECT_GE(row.width(), 580) << i;
        if (i > kName) {
            EXPECT_GT(row.top(), page.MarqueeBox(i - 1).bottom()) << i;
        }
    }
    EXPECT_EQ(panel.height(), 285);
    EXPECT_GE(panel.width(), 280);
    EXPECT_GE(panel.left(), name.left() + 300);
    EXPECT_LE(panel.right(), name.right());
    EXPECT_GT(panel.top(), page.MarqueeBox(kFirstRow + kRows - 1).bottom());

    std::vector<std::vector<QPoint>> seen{Positions()};
    for (int tick = 0; tick < 60; ++tick) {
        Pass(60);
        seen.push_back(Positions());
    }
    // Each row to the left, every tick, by its own step: the lower the row, the faster.
    int slower = 0;
    for (int i = kFirstRow; i < kFirstRow + kRows; ++i) {
        const int step = seen[0][i].x() - seen[1][i].x();
        EXPECT_GT(step, slower) << i;
        slower = step;
        for (std::size_t t = 1; t < seen.size(); ++t) {
            EXPECT_EQ(seen[t][i].x(), seen[t - 1][i].x() - step) << i << " at tick " << t;
            EXPECT_EQ(seen[t][i].y(), seen[0][i].y()) << i;
        }
    }
    // The name: back and forth within its row, turning at both ends.
    int turns = 0;
    for (std::size_t t = 2; t < seen.size(); ++t) {
        const int before = seen[t - 1][kName].x() - seen[t - 2][kName].x(), now = seen[t][kName].x() - seen[t - 1][kName].x();
        turns += (before < 0) != (now < 0) && before != 0 && now != 0;
    }
    EXPECT_GE(turns, 2);
    // The panel: up, a pixel a tick.
    for (std::size_t t = 1; t < seen.size(); ++t) {
        EXPECT_EQ(seen[t][kPanel].y(), seen[t - 1][kPanel].y() - 1) << t;
        EXPECT_EQ(seen[t][kPanel].x(), 0);
    }
    Page().viewport()->grab().save(QStringLiteral("welcome-page.png"));
}

// The page stands still while the main window is hidden or minimised, while a window kept above
// covers it, and while another child window is active (the page is closed then); it moves on once
// it shows again.
TEST_F(WelcomePage, StandsStillWhileItDoesNotShow)
{
    mdiMain& main = Main();
    Settle();
    ExpectMoving("shown");
    main.hide();
    Settle();
    ExpectStill("the main window hidden");
    main.show();
    Settle();
    ExpectMoving("the main window shown again");
    main.showMinimized();
    Settle();
    ExpectStill("the main window minimised");
    main.showNormal();
    Settle();
    ExpectMoving("the main window restored");

    QWidget over;
    over.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    over.setGeometry(PageOnScreen().adjusted(-5, -5, 5, 5));
    over.show();
    Settle();
    ExpectStill("a window over it");
    over.setGeometry(QRect(PageOnScreen().topLeft(), QSize(50, 50)));
    Pass(1000);
    ExpectMoving("a window over a corner of it");
    over.close();
    Settle();

    frmResults::instance().ShowForm();
    Settle();
    ExpectStill("another child window active");
    frmResults::instance().Unload();
    for (int i = 0; i < 3; ++i)
        Pass(0);
    ExpectMoving("the page back");
}

namespace {

using xinput::WaitUntil;

// What the X server shows of the page, into the test's working folder (this build folder).
void PictureOfThePage(const QString& name)
{
    const QRect page = PageOnScreen();
    QGuiApplication::primaryScreen()->grabWindow(0, page.x(), page.y(), page.width(), page.height()).save(name);
}

}  // namespace

// On an X server under a window manager: the page moves with the real time, stands still while a
// window covers it (as the X server stacks the windows, whichever program's) or the main window is
// minimised, and moves on when it shows again.
TEST_F(ShellWindows, WelcomeOnXStandsStillUnderOtherWindows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "on an X server only (on_xvfb.sh)";
    platform::Timer::SetManualMode(false);
    mdiMain& main = Main();
    main.activateWindow();
    ASSERT_TRUE(WaitUntil([] { return IsFormLoaded(QStringLiteral("frmWelcome")) && Page().MarqueesMoving(); }))
        << "the page does not move";
    const auto movesFor = [](int ms) {
        const std::vector<QPoint> before = Positions();
        QDeadlineTimer wait(ms);
        WaitUntil([&wait] { return wait.hasExpired(); }, ms + 1000);
        return Positions() != before;
    };
    PictureOfThePage(QStringLiteral("welcome-x-1.png"));
    EXPECT_TRUE(movesFor(1000));
    PictureOfThePage(QStringLiteral("welcome-x-2.png"));

    // A window over the whole screen.
    QWidget over;
    over.setWindowTitle(QStringLiteral("Over the page"));
    over.showFullScreen();
    EXPECT_TRUE(WaitUntil([] { return !Page().MarqueesMoving(); })) << "the page moves under a window";
    EXPECT_FALSE(movesFor(600));
    over.close();
    EXPECT_TRUE(WaitUntil([] { return Page().MarqueesMoving(); })) << "the page does not move once uncovered";
    EXPECT_TRUE(movesFor(600));

    main.showMinimized();
    EXPECT_TRUE(WaitUntil([] { return !Page().MarqueesMoving(); })) << "the page moves while minimised";
    main.showNormal();
    main.activateWindow();
    EXPECT_TRUE(WaitUntil([] { return Page().MarqueesMoving(); })) << "the page does not move once restored";
    EXPECT_TRUE(movesFor(1000));
    PictureOfThePage(QStringLiteral("welcome-x-3.png"));
}
