// Navigator: stored enable flags, pictures per state, clicks, the hover-out poll, the fixed size
// and the placement of the buttons on the strip.
#include "ControlInput.h"
#include "controls/chrome/chNav.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::chNav;

namespace {

using ManualClock = controlinput::ManualInput;

void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = Qt::NoButton)
{
    const QPoint pos(5, 5);
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

struct Fixture {
    ManualClock clock;
    Form window{QStringLiteral("frmHost")};
    chNav nav{&window};
    QList<int> clicks;
    Fixture()
    {
        window.resize(200, 100);
        nav.Move(150, 150, 3000, 3000);
        QObject::connect(&nav, &chNav::Click, [this](qint16& Index) { clicks << Index; });
        window.show();
    }
    PictureBox* Button(int i) { return nav.findChild<PictureBox*>(QStringLiteral("imgNav(%1)").arg(i)); }
    QImage Shown(int i) { return Button(i)->Picture().Image(); }
    // The pictures of button i: normal, hot and disabled, as the control shows them.
    QImage Normal(int i)
    {
        Mouse(Button(i), QEvent::MouseButtonPress);
        QImage picture = Shown(i);
        Mouse(Button(i), QEvent::MouseButtonRelease);
        return picture;
    }
    void InsideButton(int i) { clock.cursor = Button(i)->mapToGlobal(QPoint(5, 5)); }
};

}  // namespace

TEST(chNav, EnableFlagsRoundTripAndLoadingWaitsForShowToRefresh)
{
    chNav saved;
    QStringList changed;
    QObject::connect(&saved, &UserControl::propertyChanged, [&](const QString& name) { changed << name; });
    saved.SetPreviousEnable(false);
    saved.SetLastEnable(false);
    EXPECT_EQ(changed, (QStringList{"PreviousEnable", "LastEnable"}));
    PropertyBag bag;
    saved.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), (QStringList{"PreviousEnable", "LastEnable"}));   // True is the default

    Fixture f;
    const QImage normalPrevious = f.Shown(1);
    f.nav.ReadProperties(bag);
    EXPECT_TRUE(f.nav.FirstEnable());
    EXPECT_FALSE(f.nav.PreviousEnable());
    EXPECT_TRUE(f.nav.NextEnable());
    EXPECT_FALSE(f.nav.LastEnable());
    EXPECT_FALSE(f.Button(1)->isEnabled());
    EXPECT_EQ(f.Shown(1), normalPrevious);   // not refreshed yet
    f.nav.RefreshButtons();
    EXPECT_NE(f.Shown(1), normalPrevious);

    chNav fresh;
    fresh.InitProperties();
    PropertyBag none;
    fresh.WriteProperties(none);
    EXPECT_EQ(none.Count(), 0);
    fresh.ReadProperties(none);
    EXPECT_TRUE(fresh.FirstEnable() && fresh.PreviousEnable() && fresh.NextEnable() && fresh.LastEnable());
}

TEST(chNav, ClickOnlyWhenReleasedOverAnEnabledButton)
{
    Fixture f;
    for (int i = 0; i < 4; ++i) {
        f.InsideButton(i);
        Mouse(f.Button(i), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
        Mouse(f.Button(i), QEvent::MouseButtonRelease, Qt::RightButton);
    }
    EXPECT_EQ(f.clicks, (QList<int>{0, 1, 2, 3}));

    // Released outside the pressed button, one pixel past its inclusive rectangle.
    f.clicks.clear();
    const Rect r = GetWindowRect(f.Button(2));
    for (QPoint cursor : {QPoint(r.right + 1, r.top), QPoint(r.right, r.bottom), QPoint(r.left - 1, r.top)}) {
        f.clock.cursor = cursor;
        Mouse(f.Button(2), QEvent::MouseButtonPress);
        Mouse(f.Button(2), QEvent::MouseButtonRelease);
    }
    EXPECT_EQ(f.clicks, QList<int>{2});

    // A disabled button shows its disabled picture at once and takes no input.
    f.clicks.clear();
    const QImage normal = f.Shown(2);
    f.nav.SetNextEnable(false);
    const QImage disabled = f.Shown(2);
    EXPECT_NE(disabled, normal);
    f.InsideButton(2);
    Mouse(f.Button(2), QEvent::MouseButtonPress);
    Mouse(f.Button(2), QEvent::MouseButtonRelease);
    Mouse(f.Button(2), QEvent::MouseMove, Qt::NoButton);
    EXPECT_TRUE(f.clicks.isEmpty());
    EXPECT_EQ(f.Shown(2), disabled);
    f.nav.SetNextEnable(true);
    EXPECT_EQ(f.Shown(2), normal);
}

TEST(chNav, HotPictureFollowsThePointerUntilThePollFindsItOutside)
{
    Fixture f;
    auto* timer = f.nav.findChild<Timer*>(QStringLiteral("timerMouse"));
    const QImage normal1 = f.Normal(1);
    const QImage normal2 = f.Normal(2);

    Mouse(f.Button(1), QEvent::MouseMove, Qt::NoButton);
    const QImage hot1 = f.Shown(1);
    EXPECT_NE(hot1, normal1);
    EXPECT_TRUE(timer->Enabled());

    // Straight onto the neighbour: the first turns back at the first move over the second.
    Mouse(f.Button(2), QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(f.Shown(1), normal1);
    EXPECT_NE(f.Shown(2), normal2);

    const Rect r = GetWindowRect(f.Button(2));
    f.clock.cursor = QPoint(r.right, r.bottom);
    EXPECT_TRUE(timer->Fire());
    EXPECT_NE(f.Shown(2), normal2);
    f.clock.cursor = QPoint(r.right, r.bottom + 1);
    EXPECT_TRUE(timer->Fire());
    EXPECT_EQ(f.Shown(2), normal2);
    EXPECT_FALSE(timer->Enabled());

    // With a button held, a move keeps the pressed (normal) picture; the release shows normal.
    Mouse(f.Button(1), QEvent::MouseButtonPress);
    Mouse(f.Button(1), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.Shown(1), normal1);
    Mouse(f.Button(1), QEvent::MouseButtonRelease);
    EXPECT_EQ(f.Shown(1), normal1);
    Mouse(f.Button(1), QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(f.Shown(1), hot1);
}

TEST(chNav, AnySizeSnapsBackTo120By25)
{
    const double sizes[][2] = {{3000, 3000}, {15, 15}, {0, 0}, {1800, 375}, {1807.5, 380}};
    for (const auto& s : sizes) {
        Fixture f;
        f.nav.Move(0, 0, s[0], s[1]);
        EXPECT_EQ(f.nav.size(), QSize(120, 25)) << s[0] << " x " << s[1];
    }
    Fixture f;
    f.nav.Move(0, 0, 300, 3000);
    EXPECT_EQ(f.nav.Width(), 1800);
    EXPECT_EQ(f.nav.Height(), 375);
}

TEST(chNav, ButtonsSitOnTheStripAtTheirDesignPlaces)
{
    Fixture f;
    f.nav.SetFirstEnable(false);
    const QImage shot = f.nav.grab().toImage();
    const int lefts[] = {10, 34, 67, 92};
    for (int i = 0; i < 4; ++i) {
        const QImage picture = f.Shown(i);
        ASSERT_EQ(picture.size(), QSize(23, 25));
        EXPECT_EQ(shot.copy(lefts[i], 0, 23, 25).convertToFormat(QImage::Format_RGB32),
                  picture.convertToFormat(QImage::Format_RGB32))
            << i;
    }
    // The strip shows between the buttons: the gaps match its left margin row for row, and its
    // outer columns and bottom row are its frame.
    for (int y = 0; y < 25; ++y) {
        EXPECT_EQ(shot.pixel(1, y), shot.pixel(33, y)) << y;
        EXPECT_EQ(shot.pixel(1, y), shot.pixel(60, y)) << y;
        EXPECT_EQ(shot.pixel(0, y), shot.pixel(119, y)) << y;
    }
    EXPECT_EQ(shot.pixel(0, 12), qRgb(150, 170, 200));
    EXPECT_EQ(shot.pixel(50, 24), qRgb(150, 170, 200));
}
