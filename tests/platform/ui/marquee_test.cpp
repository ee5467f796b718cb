// Moving texts of a page: where a marquee's content lies after a number of steps, each marquee
// element taken out of a page with its attributes, and the view that moves them with the time
// while it shows and holds them still while it is hidden, minimised or covered.
#include "platform/ui/HtmlView.h"
#include "platform/ui/InView.h"
#include "platform/ui/Marquee.h"
#include "platform/ui/TickCount.h"
#include "platform/ui/UserControl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

MarqueeSpec Spec(MarqueeSpec::Direction direction, MarqueeSpec::Behavior behavior, int amount)
{
    MarqueeSpec spec;
    spec.direction = direction;
    spec.behavior = behavior;
    spec.amount = amount;
    return spec;
}

}  // namespace

// In at one edge and out at the other, again and again; back and forth between the edges where
// the content meets them, from the far one; in, then staying at the near edge.
TEST(Marquee, ContentLiesWhereTheBrowsersOfThePagePutIt)
{
    using D = MarqueeSpec::Direction;
    using B = MarqueeSpec::Behavior;
    const QSize box(100, 20), narrow(40, 10), wide(160, 10);
    const struct {
        const char* what;
        MarqueeSpec spec;
        QSize content;
        qint64 steps;
        QPoint at;
    } cases[] = {
        {"left, at the start", Spec(D::Left, B::Scroll, 3), narrow, 0, {100, 5}},
        {"left, 10 steps", Spec(D::Left, B::Scroll, 3), narrow, 10, {70, 5}},
        {"left, gone out", Spec(D::Left, B::Scroll, 3), narrow, 46, {-38, 5}},
        {"left, in again", Spec(D::Left, B::Scroll, 2), narrow, 70, {100, 5}},
        {"right", Spec(D::Right, B::Scroll, 2), narrow, 5, {-30, 5}},
        {"up", Spec(D::Up, B::Scroll, 1), QSize(100, 50), 30, {0, -10}},
        {"down", Spec(D::Down, B::Scroll, 1), QSize(100, 50), 30, {0, -20}},
        {"alternate, from the right end", Spec(D::Left, B::Alternate, 6), narrow, 0, {60, 5}},
        {"alternate, at the left end", Spec(D::Left, B::Alternate, 6), narrow, 10, {0, 5}},
        {"alternate, back", Spec(D::Left, B::Alternate, 6), narrow, 15, {30, 5}},
        {"alternate, wider than the box", Spec(D::Left, B::Alternate, 6), wide, 5, {-30, 5}},
        {"slide, on its way", Spec(D::Left, B::Slide, 6), narrow, 5, {70, 5}},
        {"slide, stays", Spec(D::Left, B::Slide, 6), narrow, 500, {0, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarqueeOffset(c.spec, box, c.content, c.steps), c.at) << c.what;
}

TEST(Marquee, EveryMarqueeOfAPageComesOutWithItsAttributes)
{
    const QString page = QStringLiteral(
        "<p>before</p><MARQUEE behavior=alternate ScrollAmount='4' scrolldelay=\"20\">A <b>name</b></MARQUEE>"
        "<p>between</p><marquee direction=\"up\" height=\"85\" scrolldelay=\"20\" truespeed><p>Up</p>\n<p>it goes</p>"
        "</marquee><p>after</p>");
    std::vector<MarqueeSpec> found;
    const QString rest = ExtractMarquees(page, &found, [](const MarqueeSpec&) { return 17; });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].behavior, MarqueeSpec::Behavior::Alternate);
    EXPECT_EQ(found[0].direction, MarqueeSpec::Direction::Left);
    EXPECT_EQ(found[0].amount, 4);
    EXPECT_EQ(found[0].delay, 60);   // a shorter delay only with truespeed
    EXPECT_EQ(found[0].height, 17);
    EXPECT_EQ(found[0].html, "A <b>name</b>");
    EXPECT_EQ(found[1].direction, MarqueeSpec::Direction::Up);
    EXPECT_EQ(found[1].amount, 6);
    EXPECT_EQ(found[1].delay, 20);
    EXPECT_EQ(found[1].height, 85);
    EXPECT_EQ(found[1].html, "<p>Up</p>\n<p>it goes</p>");
    EXPECT_EQ(rest, QStringLiteral("<p>before</p><p style=\"margin: 0\"><img src=\"%1\" width=\"1\" height=\"17\"></p>"
                                   "<p>between</p><p style=\"margin: 0\"><img src=\"%2\" width=\"1\" height=\"85\"></p>"
                                   "<p>after</p>")
                        .arg(MarqueeSpaceName(0), MarqueeSpaceName(1)));
    EXPECT_EQ(MarqueeOfSpaceName(MarqueeSpaceName(1)), 1);
    EXPECT_EQ(MarqueeOfSpaceName(QStringLiteral("zeltan.png")), -1);
}

class MarqueeView : public ::testing::Test {
protected:
    void SetUp() override
    {
        Timer::SetManualMode(true);
        SetManualTickCount(true, 1000);
        view_.resize(400, 300);
        view_.move(100, 100);
        view_.SetHtml(QStringLiteral(
            "<p>A page</p><marquee scrollamount=\"3\" scrolldelay=\"60\"><span style=\"background-color: #ff0000; "
            "color: #ffffff\">Across</span></marquee><p>and</p><marquee direction=\"up\" height=\"100\" "
            "scrollamount=\"2\" scrolldelay=\"120\">Up</marquee>"));
        view_.show();
        Settle();
    }
    void TearDown() override { SetManualTickCount(false); }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Lets `ms` milliseconds pass and the view's timers tick.
    static void Pass(quint32 ms)
    {
        AdvanceTickCount(ms);
        Timer::FireAll();
        Settle();
    }
    QPoint At(int i) const { return view_.MarqueePosition(i); }
    HtmlView view_;
};

// The marquees move by their steps of the time that passed, each at its own speed, and drawn
// where they are: the view's pixels change in their boxes only.
TEST_F(MarqueeView, MovesWithTheTimeItShows)
{
    ASSERT_EQ(view_.MarqueeCount(), 2);
    ASSERT_TRUE(view_.MarqueesMoving());
    const QRect across = view_.MarqueeBox(0), up = view_.MarqueeBox(1);
    EXPECT_EQ(across.width(), view_.viewport()->width() - 2 * int(view_.document()->documentMargin()));
    EXPECT_EQ(up.height(), 100);
    EXPECT_GT(up.top(), across.bottom());
    const QPoint a0 = At(0), u0 = At(1);
    EXPECT_EQ(a0.x(), across.width());
    EXPECT_EQ(u0.y(), 100);
    const QImage before = view_.viewport()->grab().toImage();
    Pass(600);
    EXPECT_EQ(At(0), a0 - QPoint(3 * 10, 0));
    EXPECT_EQ(At(1), u0 - QPoint(0, 2 * 5));
    Pass(6000);   // late: a tick moves by a second at most
    EXPECT_EQ(At(0), a0 - QPoint(3 * 26, 0));
    const QImage after = view_.viewport()->grab().toImage();
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(across.contains(x, y) || up.contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
    // The content across is drawn at its place: its red ground at its top left corner.
    const QPoint corner = across.topLeft() + At(0) + QPoint(1, 1);
    EXPECT_EQ(after.pixel(corner), qRgb(255, 0, 0)) << corner.x() << "," << corner.y();
}

// Hidden, minimised or covered by a window that stays above it, the view holds its marquees
// where they are, and moves them on from there once it shows again; a window over a part of it
// leaves them moving.
TEST_F(MarqueeView, StandsStillWhileHiddenMinimisedOrCovered)
{
    const auto stillFor = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(view_.MarqueesMoving());
        const QPoint at = At(0);
        Pass(600);
        EXPECT_EQ(At(0), at);
    };
    const auto movesAgain = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(view_.MarqueesMoving());
        const QPoint at = At(0);
        Pass(600);
        EXPECT_EQ(At(0), at - QPoint(30, 0));
    };
    view_.hide();
    Settle();
    stillFor("hidden");
    view_.show();
    Settle();
    movesAgain("shown again");

    view_.showMinimized();
    Settle();
    stillFor("minimised");
    view_.showNormal();
    Settle();
    movesAgain("restored");

    QWidget over;
    over.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    over.setGeometry(view_.frameGeometry().adjusted(-10, -10, 10, 10));
    over.show();
    Settle();
    stillFor("covered");
    // Another window's move tells the view nothing: it looks again within a second.
    over.move(view_.frameGeometry().center());
    Pass(1000);
    movesAgain("partly covered");
    over.setGeometry(view_.frameGeometry().adjusted(-10, -10, 10, 10));
    Pass(1000);
    stillFor("covered again");
    over.move(view_.frameGeometry().bottomRight() + QPoint(50, 50));
    Pass(1000);
    movesAgain("uncovered");
}

// A page the view goes to afterwards (a link followed) shows none of the marquees of the page
// before it, and a page set again starts its marquees anew.
TEST_F(MarqueeView, AnotherPageShowsNoneOfTheMarqueesBefore)
{
    Pass(600);
    view_.setHtml(QStringLiteral("<p>Another page</p><p>without marquees</p>"));
    Settle();
    EXPECT_TRUE(view_.MarqueeBox(0).isEmpty());
    Pass(600);
    const QImage shown = view_.viewport()->grab().toImage();
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            ASSERT_NE(shown.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;   // no red ground of "Across"
    view_.SetHtml(QStringLiteral("<marquee scrollamount=\"3\">Again</marquee>"));
    Settle();
    ASSERT_EQ(view_.MarqueeCount(), 1);
    EXPECT_EQ(At(0).x(), view_.MarqueeBox(0).width());
}
