// The standard button: its property bag, colour arithmetic, caption layout, outlines, option
// groups, the pixels of its looks, and its input with manual timers and an injected cursor.
#include "ControlInput.h"
#include "ScriptedDialogs.h"
#include "TerminalCapture.h"
#include "controls/buttons/StdButton.h"

#include "platform/runtime/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QPainter>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::StdButton;
using controlinput::ManualInput;

namespace {

// A button on a shown host, w x h pixels; loaded from an empty design unless told otherwise.
struct Placed {
    QWidget host;
    StdButton* button = new StdButton(&host);
    explicit Placed(int w = 75, int h = 23, bool initialise = true)
    {
        host.resize(300, 200);
        host.move(0, 0);
        button->Move(15 * 15.0, 15 * 15.0, w * 15.0, h * 15.0);
        if (initialise)
            button->ReadProperties(PropertyBag());
        host.show();
        QApplication::processEvents();
    }
    COLORREF Px(int x, int y) const { return button->Surface().GetPixel(x, y); }
    QPoint Global(int x, int y) const { return button->mapToGlobal(QPoint(x, y)); }
};

Picture Bitmap(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return Picture(image);
}

void Key(QWidget* w, QEvent::Type type, int key)
{
    QKeyEvent e(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(w, &e);
}

// Records the button's events in order.
struct Recorder {
    QStringList events;
    explicit Recorder(StdButton* b)
    {
        QObject::connect(b, &StdButton::MouseDown, [this](int& bt, int&, float&, float&) { events << QStringLiteral("MouseDown %1").arg(bt); });
        QObject::connect(b, &StdButton::MouseUp, [this](int& bt, int&, float&, float&) { events << QStringLiteral("MouseUp %1").arg(bt); });
        QObject::connect(b, &StdButton::MouseMove, [this](int&, int&, float&, float&) { events << QStringLiteral("MouseMove"); });
        QObject::connect(b, &StdButton::KeyDown, [this](int& k, int&) { events << QStringLiteral("KeyDown %1").arg(k); });
        QObject::connect(b, &StdButton::KeyUp, [this](int& k, int&) { events << QStringLiteral("KeyUp %1").arg(k); });
        QObject::connect(b, &StdButton::MouseOnButton, [this](bool& on) { events << QStringLiteral("MouseOnButton %1").arg(on); });
        QObject::connect(b, &StdButton::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(b, &StdButton::DoubleClick, [this](int& bt) { events << QStringLiteral("DoubleClick %1").arg(bt); });
    }
};

}  // namespace

TEST(StdButton, BagRoundTripUsesTheShortKeysAndTheirDefaults)
{
    Placed saved;
    saved.button->SetButtonStyle(2);
    saved.button->SetCaption(QStringLiteral("&OK"));
    saved.button->SetCaptionAlign(0);
    saved.button->SetPicture(Bitmap(16, 16, qRgb(1, 2, 3)));
    saved.button->SetPictureSize(3);
    saved.button->SetMode(1);
    saved.button->Setvalue(true);
    saved.button->SetHoverBackColor(0x000000FF);
    PropertyBag bag;
    saved.button->WriteProperties(bag);
    // CapAlign 0 equals its write default and is left out; the hover back colour is written as
    // "cBhover"; Mode, Value and cBack are always written; ImgSize holds pixels.
    EXPECT_EQ(bag.Keys(), (QStringList{"Caption", "BackStyle", "Font", "cBhover", "LockHover", "Mode", "Value", "Image",
                                       "ImgSize", "cBack"}));
    EXPECT_EQ(bag.ReadProperty("ImgSize").toInt(), 40);
    EXPECT_EQ(bag.ReadProperty("LockHover").toInt(), 1);

    Placed loaded(75, 23, false);
    loaded.button->ReadProperties(bag);
    EXPECT_EQ(loaded.button->CaptionAlign(), 2);   // the left alignment is lost
    EXPECT_EQ(loaded.button->HoverBackColor(), 0x000000FFu);   // read from "cBHover"
    EXPECT_EQ(loaded.button->PictureSize(), 3);
    EXPECT_EQ(loaded.button->ButtonStyle(), 2);
    EXPECT_TRUE(loaded.button->value());
    EXPECT_EQ(loaded.button->AccessKeys(), QStringLiteral("o"));

    // Stored pixel counts read back through the getter; sizes outside 16-48 keep their pixels.
    for (auto [pixels, size] : {std::pair{24, 1}, {48, 4}, {16, 0}, {20, 0}, {100, 4}, {0, 0}}) {
        PropertyBag design;
        design.SetEntry(QStringLiteral("imgsize"), pixels);
        Placed p(75, 23, false);
        p.button->ReadProperties(design);
        EXPECT_EQ(p.button->PictureSize(), size) << pixels;
        PropertyBag out;
        p.button->WriteProperties(out);
        EXPECT_EQ(out.ReadProperty("ImgSize", 16), pixels == 0 ? 16 : pixels) << pixels;
    }

    // The hover back colour's read default is the back colour just read.
    PropertyBag design;
    design.SetEntry(QStringLiteral("cBack"), quint32(0x00123456));
    Placed p(75, 23, false);
    p.button->ReadProperties(design);
    EXPECT_EQ(p.button->HoverBackColor(), 0x00123456u);
    p.button->SetPictureSize(7);   // ignored
    EXPECT_EQ(p.button->PictureSize(), 0);
}

TEST(StdButton, ShiftColorExamplesAndDerivedColoursPerStyle)
{
    struct Shift {
        quint32 colour;
        int amount;
        bool proportional, keepAway;
        quint32 result;
        int amountAfter;
    };
    for (const Shift& s : {Shift{0x00808080, -16, false, false, 0x00707070, -16}, Shift{0x00FFFFFF, -32, false, false, 0x00DFDFDF, -32},
                           Shift{0x00808080, 16, true, false, 0x008A9090, 16}, Shift{0x00FFFFFF, -32, true, false, 0x00D5DFDF, -32},
                           Shift{0x00FFFFFF, 0, false, true, 0x00BFBFBF, -64},
                           // Keeping away flips the sign once: white +300 ends black instead of looping.
                           Shift{0x00FFFFFF, 300, false, true, 0x00000000, -300}, Shift{0x00000000, -5, false, true, 0x00050505, 5}}) {
        int amount = s.amount;
        EXPECT_EQ(StdButton::ShiftColor(s.colour, amount, s.proportional, s.keepAway), s.result) << std::hex << s.colour;
        EXPECT_EQ(amount, s.amountAfter);
    }
    EXPECT_EQ(StdButton::ToRGB(0x8000000F), RGB(212, 208, 200));
    EXPECT_EQ(StdButton::ToRGB(0x00123456), 0x00123456u);

    struct Derived {
        int style;
        quint32 face, shade, checked;
    };
    Placed p;
    p.button->SetBackColor(0x00808080);
    for (const Derived& d : {Derived{0, 0x00808080, 0x00808080, 0x00DFDFDF}, Derived{2, 0x00A0B0B0, 0x00869090, 0x00D5DFDF},
                             Derived{3, 0x00808080, 0x008C8C8C, 0x00ABABAB}, Derived{7, 0x009F9F9F, 0x00707070, 0x008A9090}}) {
        p.button->SetButtonStyle(d.style);
        EXPECT_EQ(p.button->FaceColor(), d.face) << d.style;
        EXPECT_EQ(p.button->ShadeColor(), d.shade) << d.style;
        EXPECT_EQ(p.button->CheckedFaceColor(), d.checked) << d.style;
    }
}

TEST(StdButton, HoverColourLocks)
{
    Placed p;
    StdButton* b = p.button;
    b->SetHoverBackColor(0x00FF0000);   // differs from BackColor: back locked
    EXPECT_EQ(b->HoverColorLocks(), 1);
    b->SetBackColor(0x000000FF);
    EXPECT_EQ(b->HoverBackColor(), 0x00FF0000u);
    b->SetForeColor(0x00112233);        // the fore colour still follows
    EXPECT_EQ(b->HoverForeColor(), 0x00112233u);
    b->SetHoverForeColor(0x00112233);   // the same as ForeColor: no lock
    EXPECT_EQ(b->HoverColorLocks(), 1);
    b->SetHoverForeColor(0x00445566);
    EXPECT_EQ(b->HoverColorLocks(), 3);
    b->SetForeColor(0x00000001);
    EXPECT_EQ(b->HoverForeColor(), 0x00445566u);
    b->SetHoverColorLocks(0);           // both follow again
    EXPECT_EQ(b->HoverBackColor(), 0x000000FFu);
    EXPECT_EQ(b->HoverForeColor(), 0x00000001u);
    b->SetGradientMode(3);
    EXPECT_EQ(b->HoverBackColor(), b->GradientColor());
}

TEST(StdButton, CaptionAndPictureLayout)
{
    {   // A 32-pixel picture at the left of a left-aligned caption on 100 x 30.
        Placed p(100, 30);
        p.button->SetCaption(QStringLiteral("Go"));
        p.button->SetCaptionAlign(0);
        p.button->SetPicture(Bitmap(32, 32, qRgb(0, 0, 255)));
        p.button->SetPictureSize(2);
        EXPECT_EQ(p.button->PictureRect(), (Rect{4, 4, 36, 25}));
        EXPECT_EQ(p.button->CaptionRect().left, 40);
    }
    {   // A 64 x 32 bitmap at 48 pixels on 100 x 50: fitted into 88 x 38 as 76 x 38, centred.
        Placed p(100, 50);
        p.button->SetPicture(Bitmap(64, 32, qRgb(0, 0, 255)));
        p.button->SetPictureSize(4);
        EXPECT_EQ(p.button->PictureRect(), (Rect{12, 6, 88, 44}));
    }
    {   // 40 pixels: the face inset by 3.
        Placed p(100, 50);
        p.button->SetPicture(Bitmap(16, 16, qRgb(0, 0, 255)));
        p.button->SetPictureSize(3);
        EXPECT_EQ(p.button->PictureRect(), (Rect{3, 3, 97, 47}));
    }
    {   // A caption style makes the measured caption 2 pixels larger; "||" gives two lines.
        Placed p(120, 60);
        p.button->SetCaption(QStringLiteral("Two||Lines"));
        const Rect two = p.button->CaptionRect();
        p.button->SetCaption(QStringLiteral("Two"));
        const Rect one = p.button->CaptionRect();
        EXPECT_EQ(two.Height(), 2 * one.Height());
        p.button->SetCaptionStyle(2);
        EXPECT_EQ(p.button->CaptionRect().Height(), one.Height() + 2);
        EXPECT_EQ(p.button->CaptionRect().Width(), one.Width() + 2);
    }
}

TEST(StdButton, ShapesWidenAndFitTheirOutline)
{
    {   // Shape 1 on 24 x 20: the slant is 21, so the button widens by 5 to 29.
        Placed p(24, 20);
        p.button->SetButtonShape(1);
        EXPECT_EQ(p.button->width(), 29);
        EXPECT_EQ(p.button->FaceLeft(), 21);
        EXPECT_EQ(p.button->FaceRight(), 29);
        EXPECT_FALSE(p.button->HasFaceRegions());
    }
    {   // Shape 3 moves both face edges.
        Placed p(60, 20);
        p.button->SetButtonShape(3);
        EXPECT_EQ(p.button->FaceLeft(), 21);
        EXPECT_EQ(p.button->FaceRight(), 39);
    }
    {   // Shape 7 takes the picture's proportions: 100 x 50 on 60 x 60 gives 60 x 30, and
        // forces 48 pixels and a centred caption.
        Placed p(60, 60);
        QImage image(100, 50, QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 255));
        QPainter painter(&image);
        painter.fillRect(20, 10, 60, 30, QColor(0, 128, 0));
        painter.end();
        p.button->SetButtonShape(7);   // refused without a picture
        EXPECT_EQ(p.button->ButtonShape(), 0);
        p.button->SetPicture(Picture(image));
        p.button->SetButtonShape(7);
        EXPECT_EQ(p.button->ButtonShape(), 7);
        EXPECT_EQ(p.button->width(), 60);
        EXPECT_EQ(p.button->height(), 30);
        EXPECT_EQ(p.button->PictureSize(), 4);
        EXPECT_EQ(p.button->CaptionAlign(), 2);
        // The magenta margin is cut away: the window region is the green block (12, 6)-(48, 24).
        const Region region = *GetWindowRgn(p.button);
        EXPECT_FALSE(region.Contains(5, 3));
        EXPECT_TRUE(region.Contains(20, 15));
        EXPECT_EQ(region.Box(), (Rect{12, 6, 48, 24}));
        EXPECT_TRUE(p.button->HasFaceRegions());
        // Removing the picture makes it a rectangle again.
        p.button->SetPicture(Picture());
        EXPECT_EQ(p.button->ButtonShape(), 0);
    }
    {   // Ovals have their face regions.
        Placed p(40, 30);
        p.button->SetButtonShape(4);
        EXPECT_TRUE(p.button->HasFaceRegions());
        EXPECT_EQ(p.button->OuterFaceRegion()->Box(), (Rect{1, 1, 39, 29}));
    }
}

TEST(StdButton, Style2On75x23HasItsEdgesCornersAndCuts)
{
    Placed p;
    p.button->SetCaption({});
    p.button->SetButtonStyle(2);
    // The look without the keyboard (whose mark lies inside the edges).
    p.button->clearFocus();
    QApplication::processEvents();
    // FaceColor = S(&HC8D0D4, +48, P) = RGB(255, 255, 250); the outer ring and corners &H733C00.
    const COLORREF K = 0x00733C00;
    struct Pixel {
        int x, y;
        COLORREF c;
    };
    for (const Pixel& px : {Pixel{0, 5, K}, Pixel{5, 0, K}, Pixel{74, 5, K}, Pixel{5, 22, K}, Pixel{1, 1, K}, Pixel{1, 21, K},
                            Pixel{73, 1, K}, Pixel{73, 21, K},
                            Pixel{2, 5, RGB(245, 245, 237)}, Pixel{5, 2, RGB(255, 255, 255)}, Pixel{72, 5, RGB(231, 231, 219)},
                            Pixel{5, 20, RGB(223, 223, 209)}, Pixel{1, 5, RGB(250, 250, 244)}, Pixel{5, 1, RGB(255, 255, 255)},
                            Pixel{73, 5, RGB(219, 219, 204)}, Pixel{5, 21, RGB(207, 207, 188)},
                            // Shaded face: row 10 is 11 units darker (blue 14).
                            Pixel{10, 10, RGB(244, 244, 236)}, Pixel{10, 3, RGB(252, 252, 247)}})
        EXPECT_EQ(p.Px(px.x, px.y), px.c) << px.x << "," << px.y;

    // Each triangular corner cut removes exactly three pixels.
    const Region region = *GetWindowRgn(p.button);
    Region inside;
    CombineRgn(inside, region, CreateRectRgn(0, 0, 75, 23), RGN_AND);
    int count = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 75; ++x)
            count += inside.Contains(x, y) ? 1 : 0;
    EXPECT_EQ(count, 75 * 23 - 12);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {0, 22}, {1, 22}, {0, 21}, {73, 0}, {74, 0}, {74, 1}, {74, 22},
                        {73, 22}, {74, 21}})
        EXPECT_FALSE(inside.Contains(x, y)) << x << "," << y;
}

TEST(StdButton, CheckedOptionDisabledStyle3AndGradientBands)
{
    {   // A checked style-0 option button with the default look.
        Placed p(40, 20);
        p.button->SetCaption({});
        p.button->SetMode(2);
        p.button->Setvalue(true);
        AmbientProperties ambient = p.button->Ambient();
        ambient.DisplayAsDefault = true;
        p.button->SetAmbient(ambient);
        // The keyboard's mark is drawn once the button has it: two pixels wide inside the edges,
        // in the dark blue that stands out from the face, over the solid focus outline (4, 4)-(36, 16).
        p.host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.host));
        p.button->setFocus();
        QApplication::processEvents();
        const COLORREF mark = RGB(10, 36, 106);
        for (auto [x, y, c] : {std::tuple{0, 5, 0x000000u}, {5, 0, 0x000000u}, {39, 5, 0xFFFFFFu}, {5, 19, 0xFFFFFFu},
                               {38, 5, 0xE9E9E9u}, {5, 18, 0xE9E9E9u}, {10, 10, 0xDFDFDFu}, {1, 10, 0xDFDFDFu},
                               {3, 10, mark}, {4, 10, mark}, {20, 3, mark}, {20, 4, mark}, {36, 10, mark}, {20, 16, mark}})
            EXPECT_EQ(p.Px(x, y), c) << x << "," << y;
        // Without the keyboard neither shows.
        p.button->clearFocus();
        QApplication::processEvents();
        for (auto [x, y] : {std::pair{3, 10}, {4, 10}, {20, 4}})
            EXPECT_EQ(p.Px(x, y), 0xDFDFDFu) << x << "," << y << " without the keyboard";
    }
    {   // Style 3 disabled: face-coloured inner rings, a &H666666 outer ring, square corners.
        Placed p(40, 20);
        p.button->SetCaption({});
        p.button->SetButtonStyle(3);
        EXPECT_FALSE(GetWindowRgn(p.button)->Contains(39, 0));   // enabled: corner pixels cut
        p.button->SetEnabled(false);
        EXPECT_TRUE(GetWindowRgn(p.button)->Contains(39, 0));
        EXPECT_TRUE(GetWindowRgn(p.button)->Contains(0, 19));
        const COLORREF face = RGB(212, 208, 200);
        for (auto [x, y, c] : {std::tuple{0, 0, 0x666666u}, {0, 19, 0x666666u}, {39, 0, 0x666666u}, {39, 10, 0x666666u},
                               {1, 1, face}, {2, 5, face}, {10, 10, face}})
            EXPECT_EQ(p.Px(x, y), c) << x << "," << y;
    }
    {   // Gradient mode 3 from white to black on a face 11 high: 11 bands, white to black.
        Placed p(30, 11);
        p.button->SetCaption({});
        p.button->clearFocus();   // the bands without the keyboard's mark over them
        p.button->SetBackColor(0x00FFFFFF);
        p.button->SetGradientColor(0);
        p.button->SetGradientMode(3);
        const int expected[] = {255, 229, 204, 178, 153, 127, 102, 76, 51, 25, 0};
        for (int y = 2; y <= 8; ++y)
            EXPECT_EQ(p.Px(15, y), RGB(expected[y], expected[y], expected[y])) << y;
        p.button->SetGradientMode(4);
        for (int y = 2; y <= 8; ++y)
            EXPECT_EQ(p.Px(15, y), RGB(expected[10 - y], expected[10 - y], expected[10 - y])) << y;
    }
}

TEST(StdButton, HoverStartsOnceEndsWithinOneTickAndFramesTheOval)
{
    ManualInput input;
    Placed p(40, 30);
    p.button->SetCaption({});
    p.button->SetButtonStyle(2);
    p.button->SetButtonShape(4);
    Recorder r(p.button);
    input.cursor = p.Global(20, 15);
    controlinput::SendMouse(p.button, QEvent::MouseMove, {20, 15}, Qt::NoButton);
    controlinput::SendMouse(p.button, QEvent::MouseMove, {21, 15}, Qt::NoButton);
    EXPECT_EQ(r.events, (QStringList{"MouseOnButton 1", "MouseMove", "MouseMove"}));
    EXPECT_TRUE(p.button->HoverTimer().Enabled());
    EXPECT_EQ(p.button->PaintResult(), 3);
    // The hovered oval is framed on the window in &H0096E7 round its outer face region.
    EXPECT_EQ(p.Px(20, 1), 0x000096E7u);
    EXPECT_EQ(p.Px(1, 15), 0x000096E7u);

    EXPECT_TRUE(p.button->HoverTimer().Fire());   // still over it
    EXPECT_EQ(r.events.size(), 3);
    input.cursor = QPoint(-500, -500);
    p.button->HoverTimer().Fire();
    EXPECT_EQ(r.events.last(), QStringLiteral("MouseOnButton 0"));
    EXPECT_FALSE(p.button->HoverTimer().Enabled());
    EXPECT_FALSE(p.button->Hovering());
    EXPECT_EQ(p.button->PaintResult(), 1);

    // The timer dies with its button.
    controlinput::SendMouse(p.button, QEvent::MouseMove, {20, 15}, Qt::NoButton);
    input.cursor = p.Global(20, 15);
    controlinput::SendMouse(p.button, QEvent::MouseMove, {20, 15}, Qt::NoButton);
    EXPECT_TRUE(p.button->Hovering());
    delete p.button;
    EXPECT_EQ(Timer::FireAll(), 0);
}

TEST(StdButton, MouseAndKeyEventOrders)
{
    ManualInput input;
    {   // Left click, right click, double click.
        Placed p;
        Recorder r(p.button);
        controlinput::SendMouse(p.button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        controlinput::SendMouse(p.button, QEvent::MouseButtonRelease, {5, 5});
        controlinput::SendMouse(p.button, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
        controlinput::SendMouse(p.button, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
        EXPECT_EQ(r.events, (QStringList{"MouseDown 1", "MouseUp 1", "Click", "MouseDown 2", "MouseUp 2"}));
        r.events.clear();
        controlinput::SendMouse(p.button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        controlinput::SendMouse(p.button, QEvent::MouseButtonRelease, {5, 5});
        controlinput::SendMouse(p.button, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(p.button->ButtonStateBits() & StdButton::Pressed);
        controlinput::SendMouse(p.button, QEvent::MouseButtonRelease, {5, 5});
        EXPECT_EQ(r.events, (QStringList{"MouseDown 1", "MouseUp 1", "Click", "DoubleClick 1", "MouseDown 1", "MouseUp 1"}));
    }
    {   // The right and middle buttons click no button of any mode and leave its value; a double
        // click of theirs is DoubleClick and a MouseDown of the button, with no press look.
        for (const int mode : {0, 1, 2}) {
            Placed p;
            p.button->SetMode(mode);
            Recorder r(p.button);
            for (const Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
                controlinput::SendMouse(p.button, QEvent::MouseButtonPress, {5, 5}, b, b);
                controlinput::SendMouse(p.button, QEvent::MouseButtonRelease, {5, 5}, b);
                controlinput::SendMouse(p.button, QEvent::MouseButtonDblClick, {5, 5}, b, b);
                EXPECT_FALSE(p.button->ButtonStateBits() & StdButton::Pressed);
                controlinput::SendMouse(p.button, QEvent::MouseButtonRelease, {5, 5}, b);
            }
            EXPECT_EQ(r.events, (QStringList{"MouseDown 2", "MouseUp 2", "DoubleClick 2", "MouseDown 2", "MouseUp 2",
                                             "MouseDown 4", "MouseUp 4", "DoubleClick 4", "MouseDown 4", "MouseUp 4"}))
                << "mode " << mode;
            EXPECT_FALSE(p.button->value()) << "mode " << mode;
        }
    }
    {   // Space on a command button: Click, then KeyUp; on a check button KeyUp first.
        Placed p;
        Recorder r(p.button);
        Key(p.button, QEvent::KeyPress, Qt::Key_Space);
        EXPECT_TRUE(p.button->ButtonStateBits() & StdButton::Pressed);
        Key(p.button, QEvent::KeyRelease, Qt::Key_Space);
        EXPECT_EQ(r.events, (QStringList{"KeyDown 32", "Click", "KeyUp 32"}));
        r.events.clear();
        p.button->SetMode(1);
        Key(p.button, QEvent::KeyPress, Qt::Key_Space);
        Key(p.button, QEvent::KeyRelease, Qt::Key_Space);
        EXPECT_EQ(r.events, (QStringList{"KeyDown 32", "KeyUp 32", "Click"}));
        EXPECT_TRUE(p.button->value());
    }
    {   // Arrow keys are consumed and posted to the container with their scan codes.
        Placed p;
        Recorder r(p.button);
        ClearPostedMessages();
        struct Arrow {
            int qt, vk;
            qint32 lParam;
        };
        for (const Arrow& a : {Arrow{Qt::Key_Right, 39, 0x004D0001}, Arrow{Qt::Key_Down, 40, 0x00500001},
                               Arrow{Qt::Key_Left, 37, 0x004B0001}, Arrow{Qt::Key_Up, 38, 0x00480001}}) {
            Key(p.button, QEvent::KeyPress, a.qt);
            Key(p.button, QEvent::KeyRelease, a.qt);
            ASSERT_FALSE(PostedMessages().empty());
            EXPECT_EQ(PostedMessages().back(), (PostedMessage{WindowHandle(&p.host), WM_KEYDOWN, quint32(a.vk), a.lParam}));
        }
        EXPECT_TRUE(r.events.isEmpty());
    }
}

TEST(StdButton, OptionGroupsClearEachOtherAndDestroyedButtonsLeave)
{
    QWidget host;
    host.resize(300, 100);
    StdButton* a = new StdButton(&host);
    StdButton* b = new StdButton(&host);
    StdButton* c = new StdButton(&host);
    for (StdButton* x : {a, b, c}) {
        x->Move(0, 0, 900, 300);
        x->ReadProperties(PropertyBag());
        x->SetMode(2);
    }
    EXPECT_EQ(GetProp(&host, QStringLiteral("btn_OptCount")), 3);
    b->Setvalue(true);
    a->Setvalue(true);
    EXPECT_FALSE(b->value());
    int clicks = 0;
    QObject::connect(c, &StdButton::Click, [&] { ++clicks; });
    controlinput::SendMouse(c, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    controlinput::SendMouse(c, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(c->value());
    EXPECT_FALSE(a->value());
    controlinput::SendMouse(c, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    controlinput::SendMouse(c, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks, 1);   // a set option button ignores clicks

    b->SetMode(0);
    EXPECT_EQ(GetProp(&host, QStringLiteral("btn_OptCount")), 2);
    EXPECT_EQ(GetPropObject(&host, QStringLiteral("btn_Obj1")), a);
    EXPECT_EQ(GetPropObject(&host, QStringLiteral("btn_Obj2")), c);
    // A destroyed option button leaves its group; leaving twice removes nothing else.
    delete c;
    EXPECT_EQ(GetProp(&host, QStringLiteral("btn_OptCount")), 1);
    EXPECT_EQ(GetPropObject(&host, QStringLiteral("btn_Obj1")), a);
    EXPECT_FALSE(HasProp(&host, QStringLiteral("btn_Obj2")));
    delete a;
    EXPECT_FALSE(HasProp(&host, QStringLiteral("btn_OptCount")));

    // A container that goes takes its set option buttons with it.
    auto* other = new QWidget;
    for (int i = 0; i < 2; ++i) {
        auto* x = new StdButton(other);
        x->ReadProperties(PropertyBag());
        x->SetMode(2);
        x->Setvalue(i == 1);
    }
    delete other;
}

TEST(StdButton, CustomClickMovesThePressedButtonOnePixel)
{
    struct Case {
        int customClick, dx, dy;
    };
    for (const Case& k : {Case{1, 0, -1}, Case{2, 1, -1}, Case{3, -1, -1}, Case{4, 1, 1}, Case{5, -1, 1}, Case{6, 1, 0},
                          Case{7, 0, 1}, Case{8, -1, 0}}) {
        ManualInput input;
        Placed p;
        p.button->SetCustomClick(k.customClick);
        const QPoint at = p.button->pos();
        input.cursor = p.Global(5, 5);
        controlinput::SendMouse(p.button, QEvent::MouseMove, {5, 5}, Qt::NoButton);
        controlinput::SendMouse(p.button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(p.button->pos(), at + QPoint(k.dx, k.dy)) << k.customClick;
        controlinput::SendMouse(p.button, QEvent::MouseButtonRelease, {5, 5});
        EXPECT_EQ(p.button->pos(), at) << k.customClick;
    }
}

TEST(StdButton, HandlersThatUnloadTheHostLeaveTheButtonAlone)
{
    // The host goes inside Click (a check button, whose click first changes its value), inside
    // MouseUp, and inside MouseOnButton at the end of a hover.
    ManualInput input;
    for (int which = 0; which < 3; ++which) {
        auto* host = new QWidget;
        host->resize(200, 100);
        auto* button = new StdButton(host);
        button->Move(0, 0, 75 * 15.0, 23 * 15.0);
        button->ReadProperties(PropertyBag());
        host->show();
        QPointer<QWidget> alive(host);
        if (which == 0) {
            button->SetMode(1);
            QObject::connect(button, &StdButton::Click, [host] { delete host; });
        } else if (which == 1) {
            QObject::connect(button, &StdButton::MouseUp, [host](int&, int&, float&, float&) { delete host; });
        } else {
            QObject::connect(button, &StdButton::MouseOnButton, [host](bool& on) {
                if (!on)
                    delete host;
            });
        }
        if (which < 2) {
            controlinput::SendMouse(button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
            controlinput::SendMouse(button, QEvent::MouseButtonRelease, {5, 5});
        } else {
            input.cursor = button->mapToGlobal(QPoint(5, 5));
            controlinput::SendMouse(button, QEvent::MouseMove, {5, 5}, Qt::NoButton);
            input.cursor = QPoint(-500, -500);
            Timer::FireAll();
        }
        EXPECT_TRUE(alive.isNull()) << which;
    }
}

TEST(StdButton, RefusalsSpeakOnlyAtDesignTimeAndAccessKeysComeFromTheLastAmpersand)
{
    struct Refusal {
        const char* text;
        std::function<void(StdButton*)> act;
    };
    const Refusal refusals[] = {
        {"button captions can only be center aligned", [](StdButton* b) {
             b->SetPicture(Bitmap(16, 16, qRgb(0, 0, 255)));
             b->SetPictureAlign(4);
             b->SetCaptionAlign(0);
         }},
        {"no effect unless the Button Shape is a custom shape", [](StdButton* b) { b->SetCustomClick(3); }},
        {"must be a bitmap or JPEG", [](StdButton* b) { b->SetButtonShape(8); }},
        {"not applicable for command button modes", [](StdButton* b) { b->Setvalue(true); }},
    };
    for (const Refusal& r : refusals) {
        for (bool design : {true, false}) {
            ScriptedDialogs dialogs;
            Placed p;
            AmbientProperties ambient = p.button->Ambient();
            ambient.UserMode = !design;
            p.button->SetAmbient(ambient);
            if (design)
                dialogs.ExpectMsgBox(vbOK, QString::fromUtf8(r.text));
            r.act(p.button);
            EXPECT_EQ(dialogs.asked().size(), design ? 1u : 0u) << r.text;
            if (design) {
                EXPECT_EQ(dialogs.asked()[0].buttons, vbInformation);
            }
        }
    }
    EXPECT_FALSE(Placed().button->value());

    Placed p;
    for (auto [caption, key] : {std::pair{"&Save", "s"}, {"Save && E&xit", "x"}, {"A&&B", "b"}, {"Plain", "b"}, {"End&", ""}}) {
        p.button->SetCaption(QString::fromUtf8(caption));
        EXPECT_EQ(p.button->AccessKeys(), QString::fromUtf8(key)) << caption;
    }
}

TEST(StdButton, TheFormsDefaultButtonLooksLikeIt)
{
    Form host(QStringLiteral("frmDialog"));
    host.resize(200, 100);
    auto* ok = new StdButton(&host);
    ok->Move(0, 0, 75 * 15.0, 23 * 15.0);
    ok->ReadProperties(PropertyBag());
    ok->SetButtonStyle(2);
    ok->SetCaption({});
    host.show();
    EXPECT_EQ(ok->MemDC().GetPixel(2, 5), RGB(245, 245, 237));
    ok->SetDefault(true);
    EXPECT_TRUE(ok->ButtonStateBits() & StdButton::DefaultLook);
    EXPECT_EQ(ok->MemDC().GetPixel(2, 5), 0x00F0D1B5u);   // inner left of the default look
    ok->SetShowFocusRect(false);                         // at run time the look goes
    EXPECT_FALSE(ok->ButtonStateBits() & StdButton::DefaultLook);
}

// The default button keeps its default rim while another control has the keyboard; its focus
// rectangle comes with the keyboard and goes with it.
TEST(StdButton, TheDefaultButtonsFocusMarkFollowsTheKeyboard)
{
    Form host(QStringLiteral("frmDialog"));
    host.resize(200, 100);
    auto* edit = new QLineEdit(&host);
    edit->setGeometry(0, 50, 100, 20);
    for (const int style : {2, 0}) {
        auto* ok = new StdButton(&host);
        ok->Move(0, 0, 75 * 15.0, 23 * 15.0);
        ok->ReadProperties(PropertyBag());
        ok->SetButtonStyle(style);
        ok->SetCaption(QStringLiteral("OK"));
        ok->SetDefault(true);
        ok->show();
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(ok->ButtonStateBits() & StdButton::DefaultLook) << style;
        const QImage without = ok->Surface().Image();
        ok->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(ok->hasFocus()) << style;
        EXPECT_TRUE(ok->ButtonStateBits() & StdButton::DefaultLook) << style;
        EXPECT_NE(ok->Surface().Image(), without) << style;
        EXPECT_EQ(ok->Surface().Image().pixel(2, 5), without.pixel(2, 5)) << style;   // the rim stays
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(ok->Surface().Image(), without) << style;
        delete ok;
    }
}

// A window that waits for a run disables the container of its buttons; whatever a button drew
// meanwhile, it is drawn disabled while the container is, and like a twin that never was once the
// container is enabled again (style 3 also takes back its cut corners).
TEST(StdButton, ContainerDisabledAndEnabledAgainRedrawsTheButton)
{
    for (const int style : {0, 2, 3}) {
        SCOPED_TRACE(style);
        Placed twin;
        Placed p;
        for (Placed* b : {&twin, &p}) {
            b->button->SetButtonStyle(style);
            b->button->SetCaption(QStringLiteral("Update"));
        }
        const QImage enabled = twin.button->Surface().Image();
        p.host.setEnabled(false);
        EXPECT_FALSE(p.button->isEnabled());
        EXPECT_NE(p.button->Surface().Image(), enabled);
        p.button->SetCaption(QStringLiteral("Update"));   // a redraw while disabled
        p.host.setEnabled(true);
        EXPECT_TRUE(p.button->isEnabled());
        EXPECT_EQ(p.button->Surface().Image(), enabled);
        if (style == 3) {
            const std::optional<Region> outline = GetWindowRgn(p.button);
            ASSERT_TRUE(outline);
            EXPECT_FALSE(outline->Contains(74, 0));
        }
    }
}

// Drawing writes nothing to the terminal: a disabled button (the run window's "Update Results"
// while a run goes on) drawn in every style, also with its container disabled and repainted.
TEST(StdButton, DrawingWritesNothingToTheTerminal)
{
    TerminalCapture terminal;
    for (int style = 0; style <= 7; ++style) {
        Placed p(110, 25);
        p.button->SetButtonStyle(style);
        p.button->SetCaption(QStringLiteral("Update"));
        p.button->SetEnabled(false);
        p.button->SetCaption(QStringLiteral("Update Results"));
        p.host.setEnabled(false);
        p.button->repaint();
        p.host.setEnabled(true);
        p.button->SetEnabled(true);
        QApplication::processEvents();
    }
    EXPECT_EQ(terminal.Text().toStdString(), "");
}
