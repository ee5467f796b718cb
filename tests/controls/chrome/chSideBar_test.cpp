// Side bar: stored colours, scroll steps and arrow rules, arrow auto-repeat, border pixels.
#include "ControlInput.h"
#include "controls/chrome/chSideBar.h"

#include "platform/ui/Form.h"
#include "platform/ui/Gdi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using zeltan::chSideBar;

namespace {

using ManualClock = controlinput::ManualInput;

void Mouse(QWidget* w, QEvent::Type type, QPoint pos = {3, 3}, Qt::MouseButton button = Qt::LeftButton,
           Qt::MouseButtons held = Qt::NoButton)
{
    controlinput::SendMouse(w, type, pos, button, held);
}

void Key(QWidget* w, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// A side bar 150 x 200 pixels (3000 twips high) on a shown window, with contained controls.
struct Fixture {
    Form window{QStringLiteral("frmHost")};
    chSideBar bar{&window};
    int scrolls = 0;
    Fixture()
    {
        window.resize(300, 300);
        bar.Move(0, 0, 150 * 15, 3000);
        QObject::connect(&bar, &chSideBar::CtlsScroll, [this] { ++scrolls; });
        window.show();
    }
    UserControl* Add(double top, double height, bool visible = true, int widthPixels = 150)
    {
        auto* c = new UserControl(&bar);
        c->Move(0, top, widthPixels * 15.0, height);
        c->SetVisible(visible);
        return c;
    }
    PictureBox* Arrow(const char* name) { return bar.findChild<PictureBox*>(QString::fromLatin1(name)); }
    std::vector<double> Tops() const
    {
        std::vector<double> tops;
        for (QWidget* w : bar.ContainedControls())
            tops.push_back(qobject_cast<UserControl*>(w)->Top());
        return tops;
    }
};

QRgb Rgb(quint32 ole)
{
    return ToQRgb(OleToRgb(ole));
}

}  // namespace

TEST(chSideBar, ColoursRoundTripAndTheBackColourIsAlwaysStored)
{
    chSideBar saved;
    QStringList changed;
    QObject::connect(&saved, &UserControl::propertyChanged, [&](const QString& name) { changed << name; });
    saved.SetBorderColor1(0x00010203);
    saved.SetBorderColor5(0x00040506);
    saved.SetBackColor(0x00112233);
    EXPECT_EQ(changed, (QStringList{"BorderColor1", "BorderColor5", "BackColor"}));
    PropertyBag bag;
    saved.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), (QStringList{"BackColor", "BorderColor1", "BorderColor5"}));   // others at defaults
    chSideBar loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.BackColor(), 0x00112233u);
    EXPECT_EQ(loaded.BorderColor1(), 0x00010203u);
    EXPECT_EQ(loaded.BorderColor2(), 0x00D16D2Bu);
    EXPECT_EQ(loaded.BorderColor5(), 0x00040506u);

    // The back colour is written with two defaults, so every value is stored, both defaults
    // included, and reads back unchanged.
    for (quint32 colour : {0x00FAE5D3u, 0x80000004u, 0x8000000Fu}) {
        chSideBar a;
        a.SetBackColor(colour);
        PropertyBag b;
        a.WriteProperties(b);
        EXPECT_TRUE(b.Contains(QStringLiteral("backcolor"))) << std::hex << colour;
        chSideBar c;
        c.ReadProperties(b);
        EXPECT_EQ(c.BackColor(), colour);
    }

    // A new bar shows its design colours; an empty bag gives &H8000000F and the border defaults.
    chSideBar fresh;
    EXPECT_EQ(fresh.BackColor(), 0x00FAE5D3u);
    fresh.ReadProperties(PropertyBag());
    EXPECT_EQ(fresh.BackColor(), 0x8000000Fu);
    const quint32 borders[] = {fresh.BorderColor1(), fresh.BorderColor2(), fresh.BorderColor3(),
                               fresh.BorderColor4(), fresh.BorderColor5()};
    const quint32 expected[] = {0x00C25418, 0x00D16D2B, 0x00E6C2A6, 0x00EED0B8, 0x00F4DAC5};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(borders[k], expected[k]) << k;
}

TEST(chSideBar, ScrollStepsMoveByFifteenPixelsOrTheRemainder)
{
    struct Control {
        double top;
        double height;
        bool visible;
    };
    struct Case {
        const char* name;
        std::vector<Control> controls;
        Qt::Key key;
        std::vector<std::vector<double>> topsAfterEachStep;
    };
    const Case cases[] = {
        {"empty bar", {}, Qt::Key_Up, {{}, {}}},
        {"empty bar down", {}, Qt::Key_Down, {{}}},
        {"100 above: one short step", {{-100, 600, true}}, Qt::Key_Up, {{0}, {0}}},
        {"450 above: two full steps", {{-450, 600, true}, {300, 600, true}}, Qt::Key_Up,
         {{-225, 525}, {0, 750}, {0, 750}}},
        {"hidden control above still scrolls", {{-300, 600, false}}, Qt::Key_Up, {{-75}, {0}}},
        {"300 below: 225 then 75", {{0, 600, true}, {2700, 600, true}}, Qt::Key_Down,
         {{-225, 2475}, {-300, 2400}, {-300, 2400}}},
        {"content inside: nothing moves", {{0, 3000, true}}, Qt::Key_Down, {{0}}},
        {"content inside, up", {{0, 3000, true}}, Qt::Key_Up, {{0}}},
    };
    for (const Case& c : cases) {
        Fixture f;
        for (const Control& control : c.controls)
            f.Add(control.top, control.height, control.visible);
        int step = 0;
        for (const std::vector<double>& tops : c.topsAfterEachStep) {
            Key(&f.bar, c.key);
            ++step;
            EXPECT_EQ(f.Tops(), tops) << c.name << ", step " << step;
            EXPECT_EQ(f.scrolls, step) << c.name;   // raised also when nothing moved
        }
    }

    Fixture other;
    other.Add(-450, 600);
    Key(&other.bar, Qt::Key_Left);
    Key(&other.bar, Qt::Key_PageUp);
    EXPECT_EQ(other.Tops(), std::vector<double>{-450});
    EXPECT_EQ(other.scrolls, 0);
}

TEST(chSideBar, ArrowsShowForVisibleControlsBeyondTheEdgesOnly)
{
    struct Case {
        const char* name;
        double top;
        double height;
        bool visible;
        bool up;
        bool down;
    };
    const Case cases[] = {
        {"exactly inside", 0, 3000, true, false, false},
        {"one twip above", -1, 3001, true, true, false},
        {"one twip below", 0, 3001, true, false, true},
        {"both", -15, 3030, true, true, true},
        {"hidden beyond both", -15, 3030, false, false, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Add(c.top, c.height, c.visible);
        f.bar.CheckExceedControl();
        PictureBox* up = f.Arrow("bgUP");
        PictureBox* down = f.Arrow("bgDOWN");
        EXPECT_EQ(up->isVisible(), c.up) << c.name;
        EXPECT_EQ(down->isVisible(), c.down) << c.name;
        if (c.up) {
            EXPECT_EQ(up->geometry(), QRect(134, 0, 16, 16)) << c.name;
            EXPECT_EQ(f.bar.childAt(140, 5), up) << c.name;   // in front of the contained control
        }
        if (c.down) {
            EXPECT_EQ(down->geometry(), QRect(134, 184, 16, 16)) << c.name;
        }
    }
}

TEST(chSideBar, MoveMethodsShiftEveryControlAndLeaveTheArrowsToTheHost)
{
    Fixture f;
    f.Add(0, 600);
    f.Add(600, 600, false);
    f.bar.MoveUpControls(0);
    EXPECT_EQ(f.Tops(), (std::vector<double>{0, 600}));
    EXPECT_EQ(f.scrolls, 1);
    f.bar.MoveUpControls(100);
    EXPECT_EQ(f.Tops(), (std::vector<double>{-100, 500}));
    EXPECT_FALSE(f.Arrow("bgUP")->isVisible());
    f.bar.CheckExceedControl();
    EXPECT_TRUE(f.Arrow("bgUP")->isVisible());
    f.bar.MoveDownControls(-50);
    EXPECT_EQ(f.Tops(), (std::vector<double>{-150, 450}));
    EXPECT_EQ(f.scrolls, 3);

    // Resize lays out the lines, updates the arrows, then raises Resize.
    bool upShownAtResize = false;
    QObject::connect(&f.bar, &chSideBar::Resize, [&] { upShownAtResize = f.Arrow("bgUP")->isVisibleTo(&f.bar); });
    f.bar.MoveDownControls(150);
    f.bar.SetWidth(160 * 15);
    EXPECT_FALSE(upShownAtResize);
    f.bar.MoveUpControls(15);
    f.bar.SetWidth(150 * 15);
    EXPECT_TRUE(upShownAtResize);
    EXPECT_EQ(f.Arrow("bgUP")->x(), 134);
}

TEST(chSideBar, AHeldArrowRepeatsEachTickWhileThePointerStaysOnIt)
{
    ManualClock clock;
    Fixture f;
    f.Add(0, 3500);   // 500 twips below the bottom
    f.bar.CheckExceedControl();
    PictureBox* down = f.Arrow("bgDOWN");
    ASSERT_TRUE(down->isVisible());
    auto* timer = f.bar.findChild<Timer*>(QStringLiteral("timerMouse"));
    const Rect r = GetWindowRect(down);

    Mouse(down, QEvent::MouseMove, {3, 3}, Qt::NoButton);
    EXPECT_TRUE(timer->Enabled());
    Mouse(down, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(f.Tops(), std::vector<double>{-225});
    EXPECT_EQ(f.scrolls, 1);

    // Ticks with the pointer on the arrow, its right and bottom edge included: one step each,
    // stopping at the bottom edge but still raising CtlsScroll.
    const std::pair<QPoint, double> ticks[] = {
        {{r.left + 3, r.top + 3}, -450}, {{r.right, r.bottom}, -500}, {{r.left, r.bottom}, -500}};
    for (const auto& [cursor, top] : ticks) {
        clock.cursor = cursor;
        EXPECT_TRUE(timer->Fire());
        EXPECT_EQ(f.Tops(), std::vector<double>{top});
    }
    EXPECT_EQ(f.scrolls, 4);

    // Leaving the arrow stops the timer; coming back with the button held restarts the repeat.
    f.bar.MoveUpControls(-200);   // 200 twips below again
    clock.cursor = QPoint(r.right + 1, r.top);
    EXPECT_TRUE(timer->Fire());
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(f.Tops(), std::vector<double>{-300});
    Mouse(down, QEvent::MouseMove, {3, 3}, Qt::NoButton, Qt::LeftButton);
    clock.cursor = QPoint(r.left, r.top);
    EXPECT_TRUE(timer->Fire());
    EXPECT_EQ(f.Tops(), std::vector<double>{-500});

    // Released: ticks inside do nothing.
    Mouse(down, QEvent::MouseButtonRelease, {3, 3});
    f.bar.MoveUpControls(-200);
    const int scrolls = f.scrolls;
    EXPECT_TRUE(timer->Fire());
    EXPECT_EQ(f.Tops(), std::vector<double>{-300});
    EXPECT_EQ(f.scrolls, scrolls);
    EXPECT_TRUE(timer->Enabled());
}

TEST(chSideBar, BorderLinesAndArrowPixels)
{
    Fixture f;
    f.bar.Move(0, 0, 40 * 15, 30 * 15);
    f.bar.SetBorderColor3(0x00102030);
    const QImage shot = f.bar.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(40, 30));
    const quint32 colours[] = {0x00C25418, 0x00D16D2B, 0x00102030, 0x00EED0B8, 0x00F4DAC5};
    for (int k = 1; k <= 5; ++k)
        for (int y : {0, 15, 29})
            EXPECT_EQ(shot.pixel(40 - k, y), Rgb(colours[k - 1])) << "line " << k << " row " << y;
    EXPECT_EQ(shot.pixel(34, 15), Rgb(0x00FAE5D3));   // the design background, left of the lines
    EXPECT_EQ(shot.pixel(0, 0), Rgb(0x00FAE5D3));

    // The up arrow covers the lines at the top right corner.
    f.Add(-15, 300, true, 10);
    f.bar.CheckExceedControl();
    const QImage arrow = f.bar.grab().toImage();
    EXPECT_EQ(arrow.pixel(24, 0), qRgb(176, 176, 176));   // its border
    EXPECT_EQ(arrow.pixel(39, 15), qRgb(176, 176, 176));
    EXPECT_EQ(arrow.pixel(31, 5), qRgb(64, 64, 64));     // the tip of the triangle
    EXPECT_EQ(arrow.pixel(27, 5), qRgb(250, 250, 250));
    EXPECT_EQ(arrow.pixel(39, 16), Rgb(0x00C25418));     // Line1 again below the arrow
}

// Every pixel of a bar 40 x 30 pixels: the back colour, the five edge lines down the whole height,
// and a contained control lying over the lines wherever the bar moves it.
TEST(chSideBar, EdgeLinesLieUnderTheContainedControlsWhereverTheyMove)
{
    Fixture f;
    f.bar.Move(0, 0, 40 * 15, 30 * 15);
    f.bar.SetBorderColor2(0x80000008);   // a system colour
    UserControl* c = f.Add(5 * 15, 6 * 15, true, 38);
    c->SetLeft(15);
    c->SetBackColor(0x000000FF);
    const quint32 colours[] = {0x00C25418, 0x80000008, 0x00E6C2A6, 0x00EED0B8, 0x00F4DAC5};
    for (const int up : {0, -4, -6, 5}) {
        f.bar.MoveUpControls(qint16(up * 15));
        const int top = TwipsToPixelsY(c->Top());
        Gdi expected(40, 30);
        expected.FillRect({0, 0, 40, 30}, CreateSolidBrush(0x00FAE5D3));
        for (int k = 1; k <= 5; ++k)
            expected.Line(40 - k, 0, 40 - k, 30, colours[k - 1]);
        expected.FillRect({1, top, 39, top + 6}, CreateSolidBrush(0x000000FF));
        const QImage shot = f.bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int differences = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                differences += (shot.pixel(x, y) & 0xFFFFFF) != (expected.Image().pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(differences, 0) << "control at row " << top;
    }
}

// The border lines are painted, not widgets of their own: the bar holds only its two arrows.
TEST(chSideBar, HoldsOnlyItsArrowsAsWidgets)
{
    chSideBar bar;
    EXPECT_EQ(controlinput::WidgetNames(bar), (QStringList{"bgDOWN", "bgUP"}));
}
