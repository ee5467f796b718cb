// The window's own scroll bars: the value model over the page model, and the scroll, wheel and
// bar-press messages that reach them through the window's subclass.

#include "ListFixture.h"
#include "listview/control/Scrollbars.h"
#include "platform/ui/MessageHook.h"
#include "platform/ui/Subclasser.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>

using namespace lorvax;

namespace {

// A window with its bars attached, recording their events.
struct Attached {
    QWidget window;
    Scrollbars bars;
    std::vector<std::vector<int>> events;   // {event number, arguments...}: 1 ScrollClick, 2 Scroll, 3 Change, 4 MouseWheel
    std::function<void(int& bar, int& amount)> onWheel;

    Attached()
    {
        window.resize(200, 200);
        bars.Create(&window);
        QObject::connect(&bars, &Scrollbars::ScrollClick, [this](int& b, int& button) { events.push_back({1, b, button}); });
        QObject::connect(&bars, &Scrollbars::Scroll, [this](int& b) { events.push_back({2, b}); });
        QObject::connect(&bars, &Scrollbars::Change, [this](int& b) { events.push_back({3, b}); });
        QObject::connect(&bars, &Scrollbars::MouseWheel, [this](int& b, int& amount) {
            events.push_back({4, b, amount});
            if (onWheel)
                onWheel(b, amount);
        });
    }
    platform::HWND Handle() { return platform::WindowHandle(&window); }
    qint32 Send(unsigned msg, quint32 wParam, qint32 lParam = 0) { return platform::SendMessage(Handle(), msg, wParam, lParam); }
    qint32 Wheel(int delta) { return Send(WM_MOUSEWHEEL, quint32(quint16(qint16(delta))) << 16); }
    // The vertical bar as the list sets it up: large change 10, maximum 25, shown and enabled.
    void VerticalUpTo25()
    {
        bars.SetOrientation(2);
        bars.SetEnabled(1, true);
        bars.SetLargeChange(1, 10);
        bars.SetMax(1, 25);
        events.clear();
    }
};

void SendWheelEvent(QWidget* target, int delta)
{
    const QPointF p(5, 5);
    QWheelEvent e(p, target->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

void SendPress(QWidget* target, Qt::MouseButton button)
{
    const QPointF p(3, 3);
    QMouseEvent down(QEvent::MouseButtonPress, p, target->mapToGlobal(p), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, p, target->mapToGlobal(p), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

using Events = std::vector<std::vector<int>>;

}  // namespace

TEST(Scrollbars, LargeChangeThenMax)
{
    Attached a;
    a.VerticalUpTo25();
    const Scrollbars::Info raw = a.bars.RawInfo(1);
    EXPECT_EQ(raw.max, 35);
    EXPECT_EQ(raw.page, 10);
    EXPECT_EQ(a.bars.Max(1), 25);
    EXPECT_EQ(a.bars.LargeChange(1), 10);
    // The position runs to maximum - page + 1: the thumb reaches 26.
    a.bars.SetValue(1, 100);
    EXPECT_EQ(a.bars.Value(1), 26);
    EXPECT_EQ(a.bars.BarWidget(1)->maximum(), 26);
    EXPECT_EQ(a.bars.BarWidget(1)->value(), 26);
    EXPECT_EQ(a.events, (Events{{3, 1}}));
    // Line down at Max + 1 and line up at Min stay where they are, and report nothing.
    a.Send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(a.bars.Value(1), 26);
    a.bars.SetValue(1, 0);
    a.events.clear();
    a.Send(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(a.bars.Value(1), 0);
    EXPECT_TRUE(a.events.empty());
    // Min moves the range's bottom and keeps Max and LargeChange.
    a.bars.SetMin(1, 2);
    EXPECT_EQ(a.bars.Value(1), 2);
    EXPECT_EQ(a.bars.Max(1), 25);
    EXPECT_EQ(a.bars.RawInfo(1).max, 35);

    EXPECT_FALSE(a.bars.CanBeFlat());
    a.bars.SetStyle(2);
    EXPECT_EQ(a.bars.Style(), 0);
}

TEST(Scrollbars, ScrollRequests)
{
    // From Value 5 of Min 0, Max 25, LargeChange 10, SmallChange 1.
    struct Case {
        int code;
        int value;
    };
    const std::vector<Case> cases = {
        {SB_LINEUP, 4}, {SB_LINEDOWN, 6}, {SB_PAGEUP, 0},         {SB_PAGEDOWN, 15}, {SB_TOP, 0},
        {SB_BOTTOM, 25}, {SB_THUMBPOSITION, 5}, {SB_ENDSCROLL, 5}, {99, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Attached a;
        a.VerticalUpTo25();
        a.bars.SetValue(1, 5);
        a.events.clear();
        EXPECT_EQ(a.Send(WM_VSCROLL, quint32(c.code)), 0);
        EXPECT_EQ(a.bars.Value(1), c.value);
        EXPECT_EQ(a.bars.BarWidget(1)->value(), c.value);
        EXPECT_EQ(a.events, (c.value == 5 ? Events{} : Events{{3, 1}}));
    }
    // The horizontal bar answers WM_HSCROLL with its own small change.
    Attached a;
    a.bars.SetEnabled(0, true);
    a.bars.SetMax(0, 50);
    a.bars.SetSmallChange(0, 3);
    a.events.clear();
    a.Send(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(a.bars.Value(0), 3);
    EXPECT_EQ(a.events, (Events{{3, 0}}));
}

TEST(Scrollbars, ThumbDragAndArrows)
{
    Attached a;
    a.VerticalUpTo25();
    QScrollBar* bar = a.bars.BarWidget(1);
    // Dragging the thumb raises Scroll for every new position.
    bar->setSliderDown(true);
    bar->setSliderPosition(5);
    bar->setSliderPosition(9);
    bar->setSliderPosition(9);
    bar->setSliderDown(false);
    EXPECT_EQ(a.bars.Value(1), 9);
    EXPECT_EQ(a.events, (Events{{2, 1}, {2, 1}}));
    // The release ends the scrolling and finds no new value.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(3, 3), bar->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &up);
    EXPECT_EQ(a.events.size(), 2u);
    a.events.clear();
    // An arrow raises Change; the bar shows the owner's value.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(a.bars.Value(1), 10);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(a.events, (Events{{3, 1}}));
}

TEST(Scrollbars, Wheel)
{
    // One notch is 120; the amount is -(delta / 120, toward zero) x wheel lines x the vertical
    // SmallChange. The value moves when the bar is shown and enabled, and the result is then 1.
    struct Case {
        const char* name;
        int delta;
        int smallChange;
        bool enabled;
        bool visible;
        int handlerAmount;   // what the MouseWheel handler sets, -1000 to leave it
        int amount;          // the event's amount
        int value;           // from 10
        int result;
    };
    const std::vector<Case> cases = {
        {"toward the user", -120, 1, true, true, -1000, 3, 13, 1},
        {"two notches away", 240, 1, true, true, -1000, -6, 4, 1},
        {"small change 2", -120, 2, true, true, -1000, 6, 16, 1},
        {"half a notch", -60, 1, true, true, -1000, 0, 10, 0},
        {"disabled bar", -120, 1, false, true, -1000, 3, 10, 0},
        {"hidden bar", -120, 1, true, false, -1000, 3, 10, 0},
        {"handler sets 0", -120, 1, true, true, 0, 3, 10, 0},
        {"handler doubles", -120, 1, true, true, 6, 3, 16, 1},
        {"past the end", -1200, 1, true, true, -1000, 30, 26, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attached a;
        a.VerticalUpTo25();
        a.bars.SetWheelLines(3);
        a.bars.SetSmallChange(1, c.smallChange);
        a.bars.SetValue(1, 10);
        a.bars.SetEnabled(1, c.enabled);
        a.bars.SetVisible(1, c.visible);
        a.events.clear();
        if (c.handlerAmount != -1000)
            a.onWheel = [&](int&, int& amount) { amount = c.handlerAmount; };
        EXPECT_EQ(a.Wheel(c.delta), c.result);
        EXPECT_EQ(a.bars.Value(1), c.value);
        Events expected{{4, 1, c.amount}};
        if (c.value != 10)
            expected.push_back({3, 1});
        EXPECT_EQ(a.events, expected);
    }
    Scrollbars unset;
    unset.SetWheelLines(0);   // a system setting of 0 or less means 3 lines
    EXPECT_EQ(unset.WheelLines(), 3);
}

TEST(Scrollbars, InputReachesThemAsWindowMessages)
{
    Attached a;
    a.VerticalUpTo25();
    a.bars.SetWheelLines(3);
    // The wheel over the window and over a bar is the window's wheel message.
    SendWheelEvent(&a.window, -120);
    EXPECT_EQ(a.bars.Value(1), 3);
    SendWheelEvent(a.bars.BarWidget(1), -120);
    EXPECT_EQ(a.bars.Value(1), 6);
    EXPECT_EQ(a.events, (Events{{4, 1, 3}, {3, 1}, {4, 1, 3}, {3, 1}}));
    // Presses on the bars are the window's non-client presses: left 1, right 2, middle nothing.
    a.events.clear();
    SendPress(a.bars.BarWidget(1), Qt::RightButton);
    SendPress(a.bars.BarWidget(0), Qt::LeftButton);   // disabled, and still a press on the bar
    SendPress(a.bars.BarWidget(1), Qt::MiddleButton);
    EXPECT_EQ(a.events, (Events{{1, 1, 2}, {1, 0, 1}}));
    a.events.clear();
    a.Send(0xA1, 2);   // a press on the caption
    EXPECT_TRUE(a.events.empty());

    // A later subclass of the window that ends WM_VSCROLL before it runs keeps it from the bars.
    {
        platform::Subclasser other;
        ASSERT_TRUE(other.Subclass(a.Handle(), [](bool before, bool& handled, qint32&, platform::HWND, unsigned,
                                                  quint32, qint32, qint32&) { handled = before; }));
        other.AddMsg(a.Handle(), WM_VSCROLL, platform::Subclasser::MSG_BEFORE);
        a.Send(WM_VSCROLL, SB_LINEDOWN);
        EXPECT_EQ(a.bars.Value(1), 6);
        a.bars.BarWidget(1)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(a.bars.Value(1), 6);
        EXPECT_EQ(a.bars.BarWidget(1)->value(), 6);   // nobody scrolled: the bar keeps the value
    }
    a.Send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(a.bars.Value(1), 7);

    // A second Create is ignored; detached, the window's messages no longer reach the bars.
    a.bars.Create(&a.window);
    a.bars.Terminate();
    EXPECT_EQ(a.bars.BarWidget(1), nullptr);
    a.events.clear();
    a.Send(WM_VSCROLL, SB_LINEDOWN);
    SendWheelEvent(&a.window, -120);
    EXPECT_EQ(a.bars.Value(1), 7);
    EXPECT_TRUE(a.events.empty());
}

TEST(Scrollbars, ListScrollsByWheel)
{
    auto lv = lvtest::MakeList(300, 200);
    lv->AddColumn(QStringLiteral("a"), {}, 0, 100);
    for (int i = 0; i < 3; ++i)
        lv->AddItem(QStringLiteral("r%1").arg(i));
    // Three rows fit: the vertical bar is disabled and the wheel changes nothing.
    ASSERT_FALSE(lv->Bars().Enabled(1));
    SendWheelEvent(lv.get(), -120);
    EXPECT_EQ(lv->Bars().Value(1), 0);
    // A press on the disabled bar is the window's non-client press, not one on the rows.
    lvtest::EventLog log;
    lv->Advise(&log);
    lv->SetItemSelected(1, true);
    int clicks = 0;
    QObject::connect(&lv->Bars(), &Scrollbars::ScrollClick, [&](int& bar, int& button) {
        EXPECT_EQ(bar, 1);
        EXPECT_EQ(button, 1);
        ++clicks;
    });
    SendPress(lv->Bars().BarWidget(1), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(lv->ItemSelected(1));
    EXPECT_TRUE(log.events.empty());
    for (int i = 3; i < 40; ++i)
        lv->AddItem(QStringLiteral("r%1").arg(i));
    ASSERT_TRUE(lv->Bars().Enabled(1));
    const int paints = lv->PaintCount();
    SendWheelEvent(lv.get(), -120);
    EXPECT_EQ(lv->Bars().Value(1), 3);
    EXPECT_EQ(lv->PaintCount(), paints + 1);
    // The first row shown is now row 3.
    EXPECT_EQ(lv->RowFromPoint(10, lv->HeaderHeight() + lv->ItemHeight() / 2), 3);
    SendWheelEvent(lv.get(), 240);
    EXPECT_EQ(lv->Bars().Value(1), 0);
}

// A disabled bar shows its arrows and an empty track, no thumb; an enabled one shows its thumb.
TEST(Scrollbars, ADisabledBarDrawsNoThumb)
{
    Attached a;
    a.VerticalUpTo25();
    QScrollBar* bar = a.bars.BarWidget(1);
    bar->resize(17, 200);
    const auto trackColours = [bar] {
        const QImage image = bar->grab().toImage();
        std::set<QRgb> colours;
        for (int y = 20; y < image.height() - 20; ++y)
            colours.insert(image.pixel(8, y));
        return colours.size();
    };
    EXPECT_GT(trackColours(), 1u);
    a.bars.SetEnabled(1, false);
    EXPECT_EQ(trackColours(), 1u);
}
