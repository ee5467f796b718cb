// The tool button: its property bag, layout, hover look and poll, pressed flash with Click, the
// disabled look, and the pixels of its looks.
#include "ControlInput.h"
#include "controls/chrome/chToolButton.h"

#include "platform/ui/SysColors.h"
#include "platform/ui/TickCount.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::chToolButton;

namespace {

using ManualInput = controlinput::ManualInput;

void Send(QWidget* w, QEvent::Type type, QPoint pos = {2, 2}, Qt::MouseButton button = Qt::LeftButton,
          Qt::MouseButtons held = Qt::NoButton)
{
    controlinput::SendMouse(w, type, pos, button, held);
}

void ClickOn(QWidget* w, QPoint pos = {2, 2})
{
    Send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, pos);
}

// A button on a shown host, placed in pixels.
struct Placed {
    QWidget host;
    chToolButton* button = new chToolButton(&host);
    explicit Placed(int w = 80, int h = 41)
    {
        host.resize(1400, 60);
        button->Move(0, 0, w * 15.0, h * 15.0);
        host.show();
    }
    QImage Shot() const { return button->grab().toImage(); }
};

}  // namespace

TEST(chToolButton, BagRoundTripKeepsTheValuesAndAbsentKeysTakeTheReadDefaults)
{
    chToolButton saved;
    saved.SetPicture(controlinput::SolidPicture(32, 32, qRgb(1, 2, 3)));
    saved.SetAlignment(2);
    saved.SetBackColor(0x00112233);
    saved.SetCaption(QStringLiteral("Export"));
    saved.SetFont(MakeFont(QStringLiteral("Tahoma"), 9.75));
    saved.SetFontBold(true);
    saved.SetFontItalic(true);
    saved.SetFontStrikeThru(true);
    saved.SetForeColor(0x000000FF);
    saved.SetFontUnderLine(true);
    saved.SetEnabled(false);
    saved.SetDisabledPicture(controlinput::SolidPicture(32, 32, qRgb(9, 9, 9)));
    saved.SetForeColor(0x000000FF);   // shown at once while disabled, so it is what is saved
    PropertyBag bag;
    saved.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), (QStringList{"Picture", "Alignment", "BackColor", "Caption", "Font", "FontBold", "FontItalic",
                                       "FontName", "FontSize", "FontStrikethru", "ForeColor", "FontUnderline",
                                       "Enabled", "DisabledPicture"}));

    chToolButton loaded;
    QStringList changed;
    QObject::connect(&loaded, &chToolButton::propertyChanged, [&](const QString& name) { changed << name; });
    loaded.ReadProperties(bag);
    EXPECT_EQ(changed, QStringList());   // a design read is no change of the design
    EXPECT_EQ(loaded.Picture(), saved.Picture());
    EXPECT_EQ(loaded.Alignment(), 2);
    EXPECT_EQ(loaded.BackColor(), 0x00112233u);
    EXPECT_EQ(loaded.Caption(), QStringLiteral("Export"));
    EXPECT_EQ(loaded.FontName(), QStringLiteral("Tahoma"));
    EXPECT_FLOAT_EQ(loaded.FontSize(), 9.75f);
    EXPECT_TRUE(loaded.FontBold() && loaded.FontItalic() && loaded.FontStrikeThru() && loaded.FontUnderLine());
    EXPECT_EQ(loaded.ForeColor(), 0x000000FFu);
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_EQ(loaded.DisabledPicture(), saved.DisabledPicture());
    // Loading sets the enabled state without switching the look: the normal icon and the saved
    // caption colour stay until Enabled is set again.
    EXPECT_TRUE(loaded.imgIcon->Visible());
    EXPECT_FALSE(loaded.DisabledPictureShown());
    EXPECT_EQ(loaded.lblCaption->ForeColor(), 0x000000FFu);

    // An empty bag: the read defaults. The font name and size come from the font just read (the
    // ambient font), and they are always written, their write defaults being "" and 0.
    chToolButton fresh;
    AmbientProperties ambient;
    ambient.Font = MakeFont(QStringLiteral("Tahoma"), 11.25);
    fresh.SetAmbient(ambient);
    fresh.ReadProperties(PropertyBag());
    EXPECT_TRUE(fresh.Picture().IsNull());
    EXPECT_EQ(fresh.Alignment(), 0);
    EXPECT_EQ(fresh.BackColor(), 0x8000000Fu);
    EXPECT_EQ(fresh.Caption(), QStringLiteral("chToolButton"));
    EXPECT_EQ(fresh.FontName(), QStringLiteral("Tahoma"));
    EXPECT_FLOAT_EQ(fresh.FontSize(), 11.25f);
    EXPECT_FALSE(fresh.FontBold() || fresh.FontItalic() || fresh.FontStrikeThru() || fresh.FontUnderLine());
    EXPECT_EQ(fresh.ForeColor(), 0x80000012u);
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_TRUE(fresh.DisabledPicture().IsNull());
    PropertyBag defaults;
    fresh.WriteProperties(defaults);
    EXPECT_EQ(defaults.Keys(), (QStringList{"FontName", "FontSize"}));
}

TEST(chToolButton, ANewInstanceShowsItsDesignAndEnablingGivesABlackCaption)
{
    chToolButton button;
    button.InitProperties();
    EXPECT_EQ(button.Caption(), QStringLiteral("chToolButton"));
    EXPECT_EQ(button.ForeColor(), chToolButton::kDisabledCaption);   // the design colour
    button.SetEnabled(true);
    EXPECT_EQ(button.ForeColor(), 0u);   // the saved colour was never set
}

TEST(chToolButton, LayoutPlacesTheFrameAndPutsTheCaptionBesideOrOverTheIcon)
{
    struct Case {
        int w, h, icon;            // button in pixels, square icon size
        bool beside;               // caption right of the icon, else centred
    };
    const Case cases[] = {
        {77, 41, 32, true}, {81, 41, 32, true}, {41, 30, 32, true},   // 5 + 32 + 3 < 41
        {40, 30, 32, false},                                            // not less: centred
        {30, 23, 16, true}, {20, 41, 32, false},
    };
    for (const Case& c : cases) {
        Placed p(c.w, c.h);
        p.button->SetPicture(controlinput::SolidPicture(c.icon, c.icon, qRgb(0, 0, 255)));
        const QSize caption = p.button->lblCaption->size();
        const int left = c.beside ? 5 + c.icon + 3 : int(std::nearbyint((c.w - caption.width()) / 2.0));
        const int top = int(std::nearbyint(c.h / 2.0 - caption.height() / 2.0));
        EXPECT_EQ(p.button->lblCaption->pos(), QPoint(left, top)) << c.w << "x" << c.h;
        EXPECT_EQ(p.button->imgIcon->geometry(), QRect(5, 5, c.icon, c.icon));
        EXPECT_EQ(p.button->PartRect(chToolButton::Part::LeftCap), QRect(0, 0, 3, c.h));
        EXPECT_EQ(p.button->PartRect(chToolButton::Part::RightCap), QRect(c.w - 3, 0, 3, c.h));
        EXPECT_EQ(p.button->PartRect(chToolButton::Part::Middle), QRect(3, 0, c.w - 6, c.h));
        EXPECT_EQ(p.button->PartRect(chToolButton::Part::Ground), QRect(0, 0, 1333, c.h));
    }

    // Narrower than the two caps: the middle shrinks to nothing rather than keeping the width of
    // an earlier size; the other steps still run.
    Placed p(20, 30);
    p.button->SetWidth(4 * 15.0);
    EXPECT_EQ(p.button->PartRect(chToolButton::Part::Middle), QRect(3, 0, 0, 30));
    EXPECT_EQ(p.button->PartRect(chToolButton::Part::RightCap), QRect(1, 0, 3, 30));
}

TEST(chToolButton, CaptionAndPictureLayOutAgainButFontsWaitForTheNextLayout)
{
    Placed p(120, 41);
    const QPoint before = p.button->lblCaption->pos();
    p.button->SetFontSize(24);
    EXPECT_EQ(p.button->lblCaption->pos(), before);   // bigger, not moved
    p.button->SetCaption(QStringLiteral("Open"));
    const int height = p.button->lblCaption->height();
    EXPECT_EQ(p.button->lblCaption->y(), int(std::nearbyint(41 / 2.0 - height / 2.0)));
    p.button->SetPicture(controlinput::SolidPicture(48, 48, qRgb(0, 0, 0)));
    EXPECT_EQ(p.button->lblCaption->x(), 5 + 48 + 3);
}

TEST(chToolButton, HoverShowsTheFrameAndTheHandUntilAPollFindsTheCursorOutside)
{
    ManualInput input;
    Placed p;
    chToolButton* b = p.button;
    Send(b->lblCaption, QEvent::MouseMove, {1, 1}, Qt::NoButton);
    EXPECT_TRUE(b->FrameShown());
    EXPECT_TRUE(b->timerMouse.Enabled());
    EXPECT_EQ(MousePointer(&p.host), vbCustom);
    EXPECT_EQ(MouseIcon(&p.host), HandPicture().Image());

    const Rect r = GetWindowRect(b);
    for (const QPoint inside : {QPoint(r.right, r.bottom), QPoint(r.left, r.top), QPoint(r.right, r.top)}) {
        input.cursor = inside;
        b->timerMouse.Fire();
        EXPECT_TRUE(b->timerMouse.Enabled()) << inside.x() << "," << inside.y();
    }
    input.cursor = QPoint(r.left, r.bottom + 1);
    b->timerMouse.Fire();
    EXPECT_FALSE(b->timerMouse.Enabled());
    EXPECT_FALSE(b->FrameShown());
    EXPECT_EQ(MousePointer(&p.host), vbDefault);
    EXPECT_FALSE(MouseIcon(&p.host).isNull());   // the icon stays

    // Moves over the ground (the control itself, also beyond the ground's 1333 pixels) and over
    // the icon start the hover too.
    Placed wide(1340, 41);
    const struct {
        chToolButton* button;
        QWidget* under;
        QPoint at;
    } moves[] = {{b, b, {40, 30}}, {b, b->imgIcon, {1, 1}}, {wide.button, wide.button, {1336, 20}}};
    for (const auto& m : moves) {
        Send(m.under, QEvent::MouseMove, m.at, Qt::NoButton);
        EXPECT_TRUE(m.button->FrameShown()) << m.at.x();
        EXPECT_TRUE(m.button->timerMouse.Enabled()) << m.at.x();
        input.cursor = QPoint(-5000, -5000);
        m.button->timerMouse.Fire();
        EXPECT_FALSE(m.button->FrameShown());
    }
    // The frame, once shown, leaves the pointer to the poll: moving over it does not start a new
    // interval each time.
    Send(b, QEvent::MouseMove, {40, 30}, Qt::NoButton);
    b->timerMouse.SetEnabled(false);
    Send(b, QEvent::MouseMove, {41, 30}, Qt::NoButton);
    EXPECT_FALSE(b->timerMouse.Enabled());
}

TEST(chToolButton, AClickFlashesThePressedCapsForFortyTicksThenRaisesClick)
{
    ManualInput input;
    Placed p;
    chToolButton* b = p.button;
    int clicks = 0;
    QObject::connect(b, &chToolButton::Click, [&] {
        ++clicks;
        EXPECT_FALSE(b->PressedShown());   // back to the hover caps first
    });
    bool pressedLook = false;
    QTimer::singleShot(0, [&] {   // runs in the one round of pending messages
        pressedLook = b->PressedShown() && b->FrameShown();
    });
    Send(b, QEvent::MouseMove, {1, 1}, Qt::NoButton);
    const quint32 start = GetTickCount();
    ClickOn(b, {40, 20});   // the middle of the frame
    EXPECT_TRUE(pressedLook);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetTickCount() - start, 40u);
    EXPECT_TRUE(b->FrameShown());   // only the poll removes the frame

    // The caption, the icon, the left and the right cap.
    for (const auto& [w, at] : {std::pair<QWidget*, QPoint>{b->lblCaption, {2, 2}}, {b->imgIcon, {2, 2}}, {b, {1, 20}},
                                {b, {78, 20}}})
        ClickOn(w, at);
    EXPECT_EQ(clicks, 5);

    // Clicks on the ground (no frame shown) do nothing; a double click counts once.
    input.cursor = QPoint(-5000, -5000);
    b->timerMouse.Fire();
    ASSERT_FALSE(b->FrameShown());
    ClickOn(b, {40, 20});
    ClickOn(b, {1, 20});
    EXPECT_EQ(clicks, 5);
    Send(b->imgIcon, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
    Send(b->imgIcon, QEvent::MouseButtonRelease);
    Send(b->imgIcon, QEvent::MouseButtonDblClick, {2, 2}, Qt::LeftButton, Qt::LeftButton);
    Send(b->imgIcon, QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks, 6);
}

TEST(chToolButton, DisabledLookSwapsTheIconAndGreysTheCaptionAndTakesNoInput)
{
    ManualInput input;
    Placed p;
    chToolButton* b = p.button;
    b->SetForeColor(0x00000080);
    b->SetPicture(controlinput::SolidPicture(32, 32, qRgb(0, 0, 255)));
    b->SetDisabledPicture(controlinput::SolidPicture(32, 32, qRgb(128, 128, 128)));
    QStringList changed;
    QObject::connect(b, &chToolButton::propertyChanged, [&](const QString& name) { changed << name; });

    b->SetEnabled(false);
    EXPECT_EQ(changed, QStringList{"Enabled"});
    EXPECT_FALSE(b->imgIcon->Visible());
    EXPECT_TRUE(b->DisabledPictureShown());
    EXPECT_EQ(b->ForeColor(), 0x00BBCACDu);
    // The disabled picture covers the icon's 32 x 32 pixels at (5, 5), no more.
    QImage shot = p.Shot();
    for (const QPoint at : {QPoint(5, 5), QPoint(10, 10), QPoint(36, 36)})
        EXPECT_EQ(shot.pixelColor(at), QColor(128, 128, 128)) << at.x();
    for (const QPoint at : {QPoint(4, 5), QPoint(5, 4), QPoint(37, 36), QPoint(36, 37)})
        EXPECT_NE(shot.pixelColor(at), QColor(128, 128, 128)) << at.x();

    Send(b->lblCaption, QEvent::MouseMove, {1, 1}, Qt::NoButton);
    EXPECT_FALSE(b->timerMouse.Enabled());
    Send(b, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_FALSE(b->FrameShown());
    int clicks = 0;
    QObject::connect(b, &chToolButton::Click, [&] { ++clicks; });
    ClickOn(b, {10, 10});
    EXPECT_EQ(clicks, 0);

    b->SetForeColor(0x00008000);   // shows at once, disabled or not
    EXPECT_EQ(b->lblCaption->ForeColor(), 0x00008000u);
    b->SetEnabled(true);
    EXPECT_EQ(b->ForeColor(), 0x00008000u);
    EXPECT_TRUE(b->imgIcon->Visible());
    EXPECT_FALSE(b->DisabledPictureShown());
    EXPECT_EQ(p.Shot().pixelColor(10, 10), QColor(0, 0, 255));
}

TEST(chToolButton, PixelsOfTheNormalHoverAndPressedLooks)
{
    ManualInput input;
    Placed p(80, 41);
    chToolButton* b = p.button;
    b->SetCaption(QString());
    QImage shot = p.Shot();
    const QColor groundTop(247, 247, 243), groundBottom(236, 233, 216), frame(206, 206, 195), face(254, 254, 253);
    EXPECT_EQ(shot.pixelColor(60, 0), groundTop);
    EXPECT_EQ(shot.pixelColor(79, 0), groundTop);
    EXPECT_EQ(shot.pixelColor(60, 40), groundBottom);

    Send(b, QEvent::MouseMove, {70, 30}, Qt::NoButton);
    shot = p.Shot();
    struct Px {
        int x, y;
        QColor colour;
    };
    const Px hover[] = {
        {0, 0, groundBottom}, {1, 0, groundBottom}, {0, 1, groundBottom},   // the corner cut
        {1, 1, frame}, {2, 0, frame}, {0, 2, frame}, {0, 20, frame},       // its diagonal, top row, left column
        {79, 0, groundBottom}, {78, 1, frame}, {79, 20, frame},           // the right cap mirrors it
        {0, 40, groundBottom}, {1, 39, frame},                             // the bottom corners
        {40, 0, frame}, {40, 40, frame}, {40, 1, face}, {2, 1, face},      // the middle's rows
    };
    for (const Px& px : hover)
        EXPECT_EQ(shot.pixelColor(px.x, px.y), px.colour) << px.x << "," << px.y;

    // Pressed: the caps' inside is grey at the top and black at the bottom, the middle unchanged.
    QImage pressed;
    QTimer::singleShot(0, [&] { pressed = p.Shot(); });
    ClickOn(b, {40, 20});
    ASSERT_FALSE(pressed.isNull());
    EXPECT_EQ(pressed.pixelColor(2, 1), QColor(128, 128, 128));
    EXPECT_EQ(pressed.pixelColor(2, 39), QColor(0, 0, 0));
    EXPECT_EQ(pressed.pixelColor(1, 1), frame);
    EXPECT_EQ(pressed.pixelColor(40, 1), face);

    // Beyond the 1333 pixels of the ground the back colour shows.
    Placed wide(1340, 41);
    wide.button->SetBackColor(RGB(255, 0, 0));
    const QImage wideShot = wide.Shot();
    EXPECT_EQ(wideShot.pixelColor(1335, 20), QColor(255, 0, 0));
    EXPECT_EQ(wideShot.pixelColor(1332, 0), groundTop);
}

// The button is built of its icon and caption: the ground, the frame and the disabled picture are
// drawn on its own surface from pictures it keeps, no image widget for any of them.
TEST(chToolButton, IsBuiltOfItsIconAndCaptionAndKeepsItsOtherPartsAsPictures)
{
    chToolButton b;
    EXPECT_EQ(b.findChildren<QWidget*>(), (QList<QWidget*>{b.imgIcon, b.lblCaption}));
    EXPECT_EQ(b.Constituents(), (QList<QWidget*>{b.lblCaption, b.imgIcon}));   // front to back
    for (const auto* kept : {&b.i1, &b.i2, &b.i3}) {
        EXPECT_FALSE((*kept)[0].IsNull());
        EXPECT_FALSE((*kept)[1].IsNull());
    }
    EXPECT_NE(b.i1[0], b.i1[1]);
    EXPECT_FALSE(b.imgHand.IsNull());
}

// ---- The looks against a reference drawing ---------------------------------------------------

namespace {

// A picture whose alpha and colour change from pixel to pixel, so that every blend of a part over
// the ground shows.
Picture SeeThroughPicture(int size, int seed)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, qRgba((x * 37 + seed) % 256, (y * 53 + seed) % 256, (x * y + seed) % 256,
                                       (x * 8 + y * 3 + seed) % 256));
    return Picture(image);
}

struct Look {
    const char* name;
    bool hover, pressed, disabled;
};

// The reference drawing of a look: each part a widget of its own, stacked from the back: the
// ground (the gradient stretched over 1333 pixels), the frame's middle, right cap and left cap,
// the icon, the caption, the disabled picture. Placed as the button places its icon and caption,
// on a control of the button's size and back colour.
QImage ReferenceLook(const chToolButton* b, const Look& look)
{
    UserControl ref;
    ref.SetBackColor(b->BackColor());
    ref.Move(0, 0, b->Width(), b->Height());
    const int w = b->width(), h = b->height(), k = look.pressed ? 1 : 0;
    QImage gradient(1, 17, QImage::Format_ARGB32);
    for (int y = 0; y < 17; ++y)
        gradient.setPixel(0, y, BlendColors(RGB(247, 247, 243), RGB(236, 233, 216), y, 16));
    const auto stretched = [&](const Picture& picture, QRect where, bool shown) {
        auto* part = new Image(&ref);
        part->SetStretch(true);
        part->SetPicture(picture);
        part->Move(where.x(), where.y(), where.width(), where.height());
        part->SetVisible(shown);
        return part;
    };
    Image* ground = stretched(Picture(gradient), QRect(0, 0, 1333, h), !look.hover);
    Image* middle = stretched(b->i2[k], QRect(3, 0, std::max(0, w - 6), h), look.hover);
    Image* right = stretched(b->i3[k], QRect(w - 3, 0, 3, h), look.hover);
    Image* left = stretched(b->i1[k], QRect(0, 0, 3, h), look.hover);
    auto* icon = new Image(&ref);
    icon->SetPicture(b->Picture());
    icon->Move(b->imgIcon->Left(), b->imgIcon->Top());
    icon->SetVisible(!look.disabled);
    auto* caption = new Label(&ref);
    caption->SetBackStyle(0);
    caption->SetAutoSize(true);
    caption->SetFont(b->Font());
    caption->SetForeColor(b->lblCaption->ForeColor());
    caption->SetAlignment(b->Alignment());
    caption->SetCaption(b->Caption());
    caption->Move(b->lblCaption->Left(), b->lblCaption->Top());
    auto* disabled = new Image(&ref);
    disabled->SetPicture(b->DisabledPicture());
    disabled->Move(b->imgIcon->Left(), b->imgIcon->Top());
    disabled->SetVisible(look.disabled);
    AddConstituents(&ref, {disabled, caption, icon, left, right, middle, ground});
    return ref.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two grabs differ, or "" when they are the same.
std::string FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "size";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("%1,%2: %3 for %4")
                    .arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16).toStdString();
    return {};
}

}  // namespace

TEST(chToolButton, EveryLookAtEverySizeMatchesTheReferenceDrawing)
{
    struct Size {
        int w, h, icon;
        const char* caption;
    };
    const Size sizes[] = {
        {78, 41, 32, "New"},  {80, 41, 32, "Open"},  {81, 41, 32, "Export"}, {41, 30, 32, "Save"},
        {30, 23, 16, "Print"}, {90, 60, 32, "Open"}, {60, 12, 16, "Save"},   {1340, 41, 32, "Print"},
        // Narrow: the middle shrunk to nothing, the caps overlapping. No caption: centred, it
        // would lie over the icon, and the disabled picture is drawn below it as the icon is.
        {40, 30, 32, ""}, {36, 41, 32, ""}, {20, 41, 32, ""}, {4, 30, 32, ""},
    };
    const Look looks[] = {
        {"normal", false, false, false},  {"hover", true, false, false},       {"pressed", true, true, false},
        {"disabled", false, false, true}, {"disabled hover", true, false, true},
    };
    for (const Size& s : sizes)
        for (const Look& look : looks) {
            ManualInput input;
            Placed p(s.w, s.h);
            chToolButton* b = p.button;
            b->SetBackColor(RGB(255, 0, 0));   // wherever no part covers it
            b->SetForeColor(RGB(0, 0, 128));
            b->SetCaption(QString::fromLatin1(s.caption));
            b->SetPicture(SeeThroughPicture(s.icon, 0));
            b->SetDisabledPicture(SeeThroughPicture(s.icon, 99));
            if (look.hover)
                Send(b, QEvent::MouseMove, {1, 1}, Qt::NoButton);
            if (look.disabled)
                b->SetEnabled(false);
            QImage shot;
            if (look.pressed) {
                QTimer::singleShot(0, [&] { shot = p.Shot(); });
                ClickOn(b->imgIcon);
            } else {
                shot = p.Shot();
            }
            ASSERT_FALSE(shot.isNull());
            EXPECT_EQ(FirstDifference(shot.convertToFormat(QImage::Format_RGB32), ReferenceLook(b, look)), "")
                << s.w << "x" << s.h << " " << look.name;

            // The look after the pointer left: the normal one again.
            if (look.hover) {
                input.cursor = QPoint(-5000, -5000);
                b->timerMouse.Fire();
                const Look after{"after the hover", false, false, look.disabled};
                EXPECT_EQ(FirstDifference(p.Shot().convertToFormat(QImage::Format_RGB32), ReferenceLook(b, after)), "")
                    << s.w << "x" << s.h << " " << look.name << " then left";
            }
        }
}
