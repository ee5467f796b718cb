// The gradient button: its property bag, presets and colour blending, the shapes and pixels of
// its looks, and its hover through the subclass of its window.
#include "ControlInput.h"
#include "ScriptedDialogs.h"
#include "controls/buttons/GradientButton.h"

#include "platform/ui/Form.h"
#include "platform/ui/MessageHook.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::GradientButton;

namespace {

// A loaded button on a form host, w x h pixels.
struct Placed {
    Form host{QStringLiteral("frmGallery")};
    GradientButton* button = new GradientButton(&host);
    explicit Placed(int w = 75, int h = 23, int style = 0, const PropertyBag& design = PropertyBag())
    {
        host.resize(300, 200);
        host.SetBackColor(0x00C0D0E0);
        button->SetName(QStringLiteral("gbOK"));
        button->Move(0, 0, w * 15.0, h * 15.0);
        PropertyBag bag = design;
        if (!bag.Contains(QStringLiteral("Caption")))
            bag.SetEntry(QStringLiteral("Caption"), QString());
        bag.SetEntry(QStringLiteral("Style"), style);
        button->ReadProperties(bag);
        button->Move(0, 0, w * 15.0, h * 15.0 + 15.0);   // a resize builds the shape for the style
        button->Move(0, 0, w * 15.0, h * 15.0);
        host.show();
    }
    COLORREF Px(int x, int y) const { return button->Surface().GetPixel(x, y); }
    void Send(QEvent::Type type, QPoint pos, Qt::MouseButton b = Qt::NoButton, Qt::MouseButtons held = Qt::NoButton)
    {
        controlinput::SendMouse(button, type, pos, b, held);
    }
    void Leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(button, &e);
    }
};

}  // namespace

TEST(GradientButton, BagColumnsNewLoadAndSave)
{
    // A new instance on a host being designed: the design colours, the instance's name, and the
    // highlight colours at 0.
    GradientButton fresh;
    AmbientProperties design;
    design.UserMode = false;
    fresh.SetAmbient(design);
    fresh.SetName(QStringLiteral("gbCollect"));
    fresh.InitProperties();
    EXPECT_EQ(fresh.Caption(), QStringLiteral("gbCollect"));
    EXPECT_EQ(fresh.ColorButtonUp(), 0x00E99950u);
    EXPECT_EQ(fresh.ColorButtonHover(), 0x00FFC090u);
    EXPECT_EQ(fresh.ColorBright(), 0x00FFEDB0u);
    EXPECT_EQ(fresh.IconHighLiteColor(), 0u);
    EXPECT_TRUE(fresh.Enabled());

    // Created while the host runs: black and disabled.
    GradientButton runtime;
    runtime.SetName(QStringLiteral("gbNew"));
    runtime.InitProperties();
    EXPECT_EQ(runtime.ColorButtonUp(), 0u);
    EXPECT_FALSE(runtime.Enabled());
    EXPECT_EQ(runtime.Caption(), QStringLiteral("gbNew"));

    PropertyBag bag;
    fresh.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), (QStringList{"Font", "Caption", "IconHighLiteColor", "CaptionHighLiteColor", "Checked", "ColorButtonHover",
                                       "ColorButtonUp", "ColorButtonDown", "BorderBrightness", "ColorBright", "DisplayHand",
                                       "ColorScheme"}));

    // The design font differs from the ambient one, so it is saved.
    // Loading an empty design: the fixed caption, the highlight colours &HFF00; an empty caption
    // is stored and read back empty.
    GradientButton loaded;
    loaded.ReadProperties(PropertyBag());
    EXPECT_EQ(loaded.Caption(), QStringLiteral("GradientButton"));
    EXPECT_EQ(loaded.IconHighLiteColor(), 0x0000FF00u);
    EXPECT_EQ(loaded.ColorButtonDown(), 0x00E99950u);
    loaded.SetCaption(QString());
    PropertyBag again;
    loaded.WriteProperties(again);
    EXPECT_EQ(again.ReadProperty("Caption").toString(), QString());
    GradientButton back;
    back.ReadProperties(again);
    EXPECT_EQ(back.Caption(), QString());
}

TEST(GradientButton, PresetsBorderBrightnessBlendingAndGlossParameters)
{
    GradientButton b;
    b.ReadProperties(PropertyBag());
    struct Preset {
        int scheme;
        quint32 up, hover, down, bright;
    };
    for (const Preset& p : {Preset{1, 0x00D06720, 0x00E99950, 0x00A06710, 0x00FFEDB0}, Preset{3, 0x00800000, 0x00A00000, 0x00F00000, 0x00FF0000},
                            Preset{6, 0x00008080, 0x0000A0A0, 0x0000C0C0, 0x0000FFFF}}) {
        b.SetColorScheme(p.scheme);
        EXPECT_EQ(b.ColorScheme(), p.scheme);
        EXPECT_EQ(b.ColorButtonUp(), p.up);
        EXPECT_EQ(b.ColorButtonHover(), p.hover);
        EXPECT_EQ(b.ColorButtonDown(), p.down);
        EXPECT_EQ(b.ColorBright(), p.bright);
    }
    b.SetColorButtonUp(0x00010203);
    EXPECT_EQ(b.ColorScheme(), 0);
    b.SetColorScheme(9);   // stored, no colour changes
    EXPECT_EQ(b.ColorScheme(), 9);
    EXPECT_EQ(b.ColorButtonUp(), 0x00010203u);

    for (auto [set, stored] : {std::pair{250, 100}, {-250, -100}, {40, 40}}) {
        b.SetBorderBrightness(set);
        EXPECT_EQ(b.BorderBrightness(), stored);
    }

    struct Blend {
        quint32 a, b;
        int percent;
        quint32 result;
        int written;
    };
    for (const Blend& x : {Blend{0x000000FF, 0x00FF0000, 50, 0x007F0080, 50}, Blend{0x000000FF, 0x00FF0000, 150, 0x00FF0000, 100},
                           Blend{0x000000FF, 0x00FF0000, -5, 0x000000FF, 0}, Blend{0x8000000F, 0x00FFFFFF, 0, 0x00C8D0D4, 0}}) {
        int percent = x.percent;
        EXPECT_EQ(b.BlendColors(x.a, x.b, percent), x.result);
        EXPECT_EQ(percent, x.written);
    }

    // Style 3's glow height: 100 - 700 \ 23 = 70 on 23 pixels; 93 on 100 pixels is limited to 80.
    EXPECT_EQ(GradientButton::GlossParameters(3, 75, 23, 12)[8], 70);
    EXPECT_EQ(GradientButton::GlossParameters(3, 75, 100, 12)[8], 80);
    EXPECT_EQ(GradientButton::GlossParameters(2, 75, 23, 12),
              (std::array<int, 12>{0, 50, 6, 1, 6, 13, 99, 300, 60, 38, 23, 120}));

    // The corner radius of each rounded look on 75 x 23.
    for (auto [style, radius] : {std::pair{2, 12}, {3, 12}, {4, 12}, {5, 12}, {6, 7}, {7, 6}}) {
        Placed p(75, 23, style);
        EXPECT_EQ(p.button->CornerRadius(), radius) << style;
    }
}

TEST(GradientButton, RoundedWindowRegionOf75x23)
{
    Placed p(75, 23, 2);
    const Region region = *GetWindowRgn(p.button);
    // Row 0 lies wholly outside; row 1 keeps x 9 to 66; the middle row loses only its first pixel.
    for (auto [x, y, in] : {std::tuple{0, 0, false}, {37, 0, false}, {8, 1, false}, {9, 1, true}, {66, 1, true}, {67, 1, false},
                            {0, 11, false}, {1, 11, true}, {74, 11, true}, {37, 22, true}, {8, 22, false}, {9, 22, true}})
        EXPECT_EQ(region.Contains(x, y), in) << x << "," << y;
    EXPECT_EQ(region.Box(), (Rect{1, 1, 75, 23}));   // column 0 is outside in every row
    // Back to style 0: a full rectangle again.
    p.button->SetStyle(0);
    EXPECT_FALSE(GetWindowRgn(p.button).has_value());
}

TEST(GradientButton, FramedAndFlatFacesPerState)
{
    {   // Framed face on 75 x 23: W = 74, H = 22.
        Placed p(75, 23, 0);
        for (auto [x, y, c] : {std::tuple{10, 5, RGB(250, 250, 248)}, {10, 19, RGB(229, 226, 219)}, {10, 0, RGB(0, 60, 116)},
                               {0, 10, RGB(0, 60, 116)}, {74, 10, RGB(0, 60, 116)}, {10, 22, RGB(0, 60, 116)},
                               {1, 0, RGB(122, 149, 168)}, {0, 1, RGB(122, 149, 168)}, {74, 21, RGB(122, 149, 168)},
                               {1, 1, RGB(37, 87, 131)}})
            EXPECT_EQ(p.Px(x, y), c) << x << "," << y;
        // Focused: the blue rim. Checked: the normal face.
        p.button->setFocus();
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(p.button, &in);
        EXPECT_EQ(p.Px(10, 1), RGB(206, 231, 255));
        EXPECT_EQ(p.Px(10, 2), RGB(188, 212, 246));
        p.button->SetChecked(true);
        EXPECT_EQ(p.Px(10, 5), RGB(250, 250, 248));
    }
    {   // Flat face: nothing but the host colour at rest; white inside the frame when checked.
        Placed p(75, 23, 1);
        EXPECT_EQ(p.Px(10, 10), 0x00C0D0E0u);
        EXPECT_EQ(p.Px(10, 0), 0x00C0D0E0u);
        p.button->SetChecked(true);
        EXPECT_EQ(p.Px(10, 10), 0x00FFFFFFu);
        EXPECT_EQ(p.Px(10, 0), RGB(122, 152, 175));
        EXPECT_EQ(p.Px(74, 10), RGB(122, 152, 175));
    }
}

// A framed or flat button set up on a form not yet shown (its drawings put off until it is
// shown) looks, once shown, as one set up while it was on the screen: on its surface and on the
// screen, at rest and checked.
TEST(GradientButton, SetUpBeforeItIsShownLooksAsSetUpOnTheScreen)
{
    const platform::Picture icon = controlinput::SolidPicture(16, 16, qRgb(40, 90, 200));
    const auto setUp = [&](GradientButton* b, int style) {
        PropertyBag design;
        design.SetEntry(QStringLiteral("Caption"), QStringLiteral("&Inputs"));
        design.SetEntry(QStringLiteral("Style"), style);
        design.SetEntry(QStringLiteral("Font"), QFont(QStringLiteral("Tahoma"), 8));
        b->ReadProperties(design);
        b->SetPicture(icon);
        b->Move(0, 0, 64 * 15.0, 48 * 15.0);
        b->Move(0, 0, 80 * 15.0, 52 * 15.0);
    };
    for (const int style : {0, 1}) {
        Form early(QStringLiteral("frmEarly"));
        early.resize(120, 80);
        early.SetBackColor(0x00C0D0E0);
        auto* before = new GradientButton(&early);
        setUp(before, style);
        early.show();

        Form shown(QStringLiteral("frmShown"));
        shown.resize(120, 80);
        shown.SetBackColor(0x00C0D0E0);
        shown.show();
        auto* after = new GradientButton(&shown);
        after->show();
        setUp(after, style);

        EXPECT_EQ(before->Surface().Image(), after->Surface().Image()) << style;
        EXPECT_EQ(before->grab().toImage(), after->grab().toImage()) << style;
        before->SetChecked(true);
        after->SetChecked(true);
        EXPECT_EQ(before->Surface().Image(), after->Surface().Image()) << style;
    }
}

TEST(GradientButton, GlossOn75x23)
{
    // Style 2, radius 12, face &HE99950 = RGB(80, 153, 233), bright RGB(176, 237, 255), border
    // brightness 0 (the border is the face colour).
    Placed p(75, 23, 2);
    EXPECT_EQ(p.Px(37, 3), RGB(234, 243, 253));    // gloss row 3: 12 % of the way from white
    EXPECT_EQ(p.Px(68, 3), RGB(80, 153, 233));     // border dot mirrored from x 7
    EXPECT_EQ(p.Px(10, 19), RGB(170, 231, 253));   // glow ring 11: 94 % toward the bright colour
    EXPECT_EQ(p.Px(10, 20), RGB(176, 237, 255));   // ring 12 and on: the bright colour
    // Disabled: drawn in &HB0C0C0 whatever the colours.
    p.button->SetEnabled(false);
    EXPECT_EQ(p.Px(68, 3), 0x00B0C0C0u);
}

TEST(GradientButton, HoverThroughTheSubclass)
{
    Placed p(75, 23, 0);
    p.button->SetPicture(controlinput::SolidPicture(8, 8, qRgb(255, 0, 0)));
    QFont bold = p.button->Font();
    bold.setBold(true);
    p.button->SetFont(bold);
    int enters = 0, leaves = 0;
    QObject::connect(p.button, &GradientButton::MouseEnter, [&] { ++enters; });
    QObject::connect(p.button, &GradientButton::MouseLeave, [&] { ++leaves; });

    p.Send(QEvent::MouseMove, {0, 10});                                       // the left column is not inside
    p.Send(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::LeftButton);        // only the left button held
    EXPECT_EQ(enters, 0);
    p.Send(QEvent::MouseMove, {10, 10});
    p.Send(QEvent::MouseMove, {11, 10});
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(p.button->Hover());
    EXPECT_TRUE(p.button->Picture().IsNull());   // no hover picture: none shown
    EXPECT_EQ(p.Px(10, 1), RGB(255, 240, 202)); // the orange rim
    p.button->SetPicture(controlinput::SolidPicture(8, 8, qRgb(0, 255, 0)));   // set while hovered: lost at the leave
    p.Leave();
    p.Leave();
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(p.button->Hover());
    EXPECT_EQ(p.button->Picture(), controlinput::SolidPicture(8, 8, qRgb(255, 0, 0)));
    EXPECT_FALSE(p.button->Font().bold());   // the designed bold is gone after a hover
    EXPECT_EQ(MessageHook::LinkCount(p.button), 1);
}

TEST(GradientButton, InputWhileEnabledAndDisabled)
{
    Placed p(75, 23, 0);
    QStringList events;
    QObject::connect(p.button, &GradientButton::MouseDown, [&](int& b, int&, float&, float&) { events << QStringLiteral("MouseDown %1").arg(b); });
    QObject::connect(p.button, &GradientButton::MouseUp, [&](int& b, int&, float&, float&) { events << QStringLiteral("MouseUp %1").arg(b); });
    QObject::connect(p.button, &GradientButton::Click, [&] { events << QStringLiteral("Click"); });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(p.button, &down);
    QApplication::sendEvent(p.button, &up);
    EXPECT_EQ(events, (QStringList{"MouseDown 1", "MouseUp 1", "Click"}));   // Enter presses it as a click
    events.clear();
    p.Send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    p.Send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(events, (QStringList{"MouseDown 1", "MouseUp 1", "Click"}));
    events.clear();
    p.button->SetEnabled(false);
    EXPECT_TRUE(p.button->isEnabled());   // the window stays enabled
    p.Send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    p.Send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
    EXPECT_TRUE(events.isEmpty());
}

// The right and middle buttons raise their mouse events only: no Click, and the second press of
// their double click is a press, not a double click. The left button's double click clicks once.
TEST(GradientButton, TheRightAndMiddleButtonsRaiseTheirMouseEventsOnly)
{
    Placed p(75, 23, 0);
    QStringList events;
    QObject::connect(p.button, &GradientButton::MouseDown, [&](int& b, int&, float&, float&) { events << QStringLiteral("MouseDown %1").arg(b); });
    QObject::connect(p.button, &GradientButton::MouseUp, [&](int& b, int&, float&, float&) { events << QStringLiteral("MouseUp %1").arg(b); });
    QObject::connect(p.button, &GradientButton::Click, [&] { events << QStringLiteral("Click"); });
    QObject::connect(p.button, &GradientButton::DblClick, [&] { events << QStringLiteral("DblClick"); });
    const auto doubleClick = [&p](Qt::MouseButton b) {
        p.Send(QEvent::MouseButtonPress, {5, 5}, b, b);
        p.Send(QEvent::MouseButtonRelease, {5, 5}, b);
        p.Send(QEvent::MouseButtonDblClick, {5, 5}, b, b);
        p.Send(QEvent::MouseButtonRelease, {5, 5}, b);
    };
    doubleClick(Qt::RightButton);
    doubleClick(Qt::MiddleButton);
    EXPECT_EQ(events.join(", ").toStdString(),
              "MouseDown 2, MouseUp 2, MouseDown 2, MouseUp 2, MouseDown 4, MouseUp 4, MouseDown 4, MouseUp 4");
    events.clear();
    doubleClick(Qt::LeftButton);
    EXPECT_EQ(events.join(", ").toStdString(), "MouseDown 1, MouseUp 1, Click, DblClick, MouseUp 1");
}

// The keyboard presses a focused button: Enter and Space each give MouseDown, MouseUp and Click, as
// a left click does; a release whose press went to another control, and a disabled button, give
// no Click.
TEST(GradientButton, EnterAndSpaceClickTheFocusedButton)
{
    Placed p(75, 23, 0);
    QStringList events;
    QObject::connect(p.button, &GradientButton::MouseDown, [&](int& b, int&, float&, float&) { events << QStringLiteral("MouseDown %1").arg(b); });
    QObject::connect(p.button, &GradientButton::MouseUp, [&](int& b, int&, float&, float&) { events << QStringLiteral("MouseUp %1").arg(b); });
    QObject::connect(p.button, &GradientButton::Click, [&] { events << QStringLiteral("Click"); });
    p.host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.host));
    p.button->setFocus();
    ASSERT_TRUE(p.button->hasFocus());
    auto send = [&](QEvent::Type type, int key) {
        QKeyEvent e(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
        QApplication::sendEvent(p.button, &e);
    };
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        events.clear();
        send(QEvent::KeyPress, key);
        send(QEvent::KeyRelease, key);
        EXPECT_EQ(events, (QStringList{"MouseDown 1", "MouseUp 1", "Click"})) << key;
        // Only the release: the key went down on the control the focus came from.
        events.clear();
        send(QEvent::KeyRelease, key);
        EXPECT_FALSE(events.contains("Click")) << key;
    }
    // Enter coming up while Space is held clicks nothing.
    events.clear();
    send(QEvent::KeyPress, Qt::Key_Space);
    send(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_FALSE(events.contains("Click"));
    events.clear();
    p.button->SetEnabled(false);
    send(QEvent::KeyPress, Qt::Key_Space);
    send(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(events.isEmpty());
}

// A disabled button, from its design or set at run time, takes no keyboard; one that has it hands
// it on to the next control.
TEST(GradientButton, ADisabledButtonTakesNoKeyboard)
{
    PropertyBag design;
    design.SetEntry(QStringLiteral("Enabled"), false);
    Placed designed(75, 23, 0, design);
    EXPECT_FALSE(designed.button->focusPolicy() & Qt::TabFocus);

    Placed p(75, 23, 0);
    auto* next = new QLineEdit(&p.host);
    next->setGeometry(0, 50, 100, 20);
    next->show();
    p.host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.host));
    p.button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(p.button->hasFocus());
    p.button->SetEnabled(false);
    EXPECT_FALSE(p.button->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(next->hasFocus());
    p.button->SetEnabled(true);
    EXPECT_TRUE(p.button->focusPolicy() & Qt::TabFocus);
}
