// The image check box (stock images, mask, click) and the icon check box (icon sizes, pressed
// look, press, move out and back, states outside the icons' range).
#include "controls/inputs/checkbox/CheckBox.h"
#include "controls/inputs/checkbox/ImageCheck.h"

#include "ControlInput.h"
#include "platform/ui/Region.h"

#include <gtest/gtest.h>

using namespace platform;
using zeltan::CheckBox;
using zeltan::ImageCheck;

// The window region holds the pixels the control shows, so single points and a pixel count are
// enough to tell what is masked out. The region is fetched anew after every change of value or
// colour.
TEST(ImageCheck, MaskShowsOnlyTheImageAndTheCaption)
{
    QWidget host;
    host.resize(400, 100);
    auto* c = new ImageCheck(&host);
    // Move takes twips at 15 to the pixel, so the control is 200 by 30 pixels, which are also the
    // upper bounds of the scans below.
    c->Move(0, 0, 200 * 15, 30 * 15);
    c->SetCaption(QStringLiteral("Renewable"));
    host.show();
    std::optional<Region> shape = GetWindowRgn(c);
    // The region comes as an optional; the assertion ends the test before an empty one could be
    // dereferenced.
    ASSERT_TRUE(shape);
    EXPECT_FALSE(shape->Contains(0, 0));     // transparent margin of the blank box
    EXPECT_TRUE(shape->Contains(10, 10));    // its white face
    EXPECT_FALSE(shape->Contains(23, 10));   // between box and caption
    EXPECT_FALSE(shape->Contains(190, 20));  // right of the caption
    int captionPixels = 0;
    // The scan starts at x 25, to the right of the box, so only caption pixels count, each adding
    // 1. How many there are depends on how the font is drawn, hence a lower bound instead of an
    // exact number.
    for (int y = 4; y < 30; ++y)
        for (int x = 25; x < 200; ++x)
            captionPixels += shape->Contains(x, y);
    EXPECT_GT(captionPixels, 20);

    // Checked in colour 1: a 16 x 16 tick on an opaque magenta square.
    c->SetCheckColor(1);
    c->Setvalue(1);
    shape = GetWindowRgn(c);
    // This corner was masked out with the blank box. It belongs to the region now because the
    // tick's background is not in the mask colour.
    EXPECT_TRUE(shape->Contains(0, 0));
    EXPECT_EQ(c->Surface().GetPixel(0, 0), RGB(255, 36, 255));
    // x 20 lies past the 16 pixel wide tick and before the caption, so the gap between them stays
    // masked.
    EXPECT_FALSE(shape->Contains(20, 10));
    // A fore colour equal to the mask colour hides the caption.
    c->SetForeColor(ImageCheck::kMaskColor);
    shape = GetWindowRgn(c);
    captionPixels = 0;
    for (int y = 4; y < 30; ++y)
        for (int x = 25; x < 200; ++x)
            captionPixels += shape->Contains(x, y);
    EXPECT_EQ(captionPixels, 0);
}

// Follows one control through ticking, a value set by the host, disabling and the bag, so each
// block relies on the state the previous one left.
TEST(ImageCheck, ClickFlipsTheValueWhileEnabled)
{
    QWidget host;
    auto* c = new ImageCheck(&host);
    c->Move(0, 0, 3000, 450);
    host.show();
    QList<short> seen;
    // The handler records the value at the moment of the event, which proves that the new value is
    // already stored when Click is raised.
    QObject::connect(c, &ImageCheck::Click, c, [&] { seen << c->value(); });
    const auto click = [&] {
        controlinput::SendMouse(c, QEvent::MouseButtonPress, QPoint(5, 5));
        controlinput::SendMouse(c, QEvent::MouseButtonRelease, QPoint(5, 5));
    };
    click();
    EXPECT_EQ(c->Displayed(), ImageCheck::Stock(ImageCheck::imgRedCheck));
    c->Setvalue(2);   // no image for 2: the image stays
    EXPECT_EQ(c->Displayed(), ImageCheck::Stock(ImageCheck::imgRedCheck));
    click();
    click();
    // The first click takes 0 to 1. Setvalue(2) adds no entry, the next click takes 2 to 1, and
    // the last takes 1 to 0.
    EXPECT_EQ(seen, (QList<short>{1, 1, 0}));
    EXPECT_EQ(c->Displayed(), ImageCheck::Stock(ImageCheck::imgBlankCheck));
    c->SetEnabled(false);
    EXPECT_EQ(c->Displayed(), ImageCheck::Stock(ImageCheck::imgGrayUnChecked));
    click();
    // Still three entries: the click on the disabled box raised nothing.
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(c->value(), 0);

    // Bag: the four properties through their setters, then font and colour.
    PropertyBag bag;
    c->SetCaption(QStringLiteral("Include This Constraint"));
    c->Setvalue(1);
    c->WriteProperties(bag);
    // Font is written although the test never set it, while the fore colour, also untouched,
    // leaves no key.
    EXPECT_EQ(bag.Keys().join(',').toStdString(), "Caption,Enabled,Value,Font");
    auto* r = new ImageCheck(&host);
    r->ReadProperties(bag);
    EXPECT_EQ(r->Caption(), "Include This Constraint");
    EXPECT_FALSE(r->Enabled());
    // This image appears only if both Enabled False and Value 1 came back from the bag.
    EXPECT_EQ(r->Displayed(), ImageCheck::Stock(ImageCheck::imgGrayChecked));
}

// The right and middle buttons tick neither box: a click or a double click of theirs raises the
// mouse events only (the image box has none) and leaves the value.
TEST(CheckBoxes, TheRightAndMiddleButtonsTickNothing)
{
    QWidget host;
    host.resize(300, 100);
    auto* image = new ImageCheck(&host);
    image->Move(0, 0, 3000, 450);
    auto* icon = new CheckBox(&host);
    icon->Move(0, 600, 450, 450);
    host.show();
    icon->InitProperties();
    QStringList events;
    QObject::connect(image, &ImageCheck::Click, image, [&] { events << QStringLiteral("image click"); });
    QObject::connect(icon, &CheckBox::Click, icon, [&] { events << QStringLiteral("icon click"); });
    QObject::connect(icon, &CheckBox::MouseDown, icon, [&](int& b, int&, float&, float&) { events << QStringLiteral("down%1").arg(b); });
    QObject::connect(icon, &CheckBox::MouseUp, icon, [&](int& b, int&, float&, float&) { events << QStringLiteral("up%1").arg(b); });
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // The button codes in the events are 1 for left, 2 for right and 4 for middle.
        const int code = button == Qt::RightButton ? 2 : 4;
        for (QWidget* box : std::initializer_list<QWidget*>{image, icon}) {
            controlinput::SendMouse(box, QEvent::MouseButtonPress, QPoint(5, 5), button, button);
            controlinput::SendMouse(box, QEvent::MouseButtonRelease, QPoint(5, 5), button);
            controlinput::SendMouse(box, QEvent::MouseButtonDblClick, QPoint(5, 5), button, button);
            controlinput::SendMouse(box, QEvent::MouseButtonRelease, QPoint(5, 5), button);
        }
        // All four entries come from the icon box. Its double click raises a MouseDown like a
        // plain press, so the sequence gives two down and up pairs.
        EXPECT_EQ(events.join(' ').toStdString(), QStringLiteral("down%1 up%1 down%1 up%1").arg(code).toStdString());
        EXPECT_EQ(image->value(), 0);
        EXPECT_EQ(icon->value(), 0);
        // Emptied so that the middle button's events are compared without those of the right
        // button.
        events.clear();
    }
    // The left button ticks both.
    for (QWidget* box : std::initializer_list<QWidget*>{image, icon}) {
        controlinput::SendMouse(box, QEvent::MouseButtonPress, QPoint(5, 5));
        controlinput::SendMouse(box, QEvent::MouseButtonRelease, QPoint(5, 5));
    }
    // The icon box raises Click last, after MouseUp.
    EXPECT_EQ(events.join(' ').toStdString(), "image click down1 up1 icon click");
    EXPECT_EQ(image->value(), 1);
    EXPECT_EQ(icon->value(), 1);
}

TEST(CheckBox, IconSizesAndAutoSize)
{
    QWidget host;
    host.resize(300, 100);
    auto* c = new CheckBox(&host);
    host.show();
    c->Move(0, 0, 100 * 15, 50 * 15);
    c->InitProperties();
    // Auto size is in force after InitProperties and replaces the 100 by 50 pixels just asked for.
    EXPECT_EQ(c->width(), 27);
    EXPECT_EQ(c->height(), 24);
    const struct {
        int size;
        int side;
    } sizes[] = {{0, 8}, {1, 16}, {2, 24}, {3, 32}};
    for (const auto& s : sizes) {
        c->SetIconSize(s.size);
        EXPECT_EQ(c->IconSide(), s.side);
        EXPECT_EQ(c->height(), s.side);
    }
    c->SetIconSize(2);
    c->SetAutoSize(false);
    c->Move(0, 0, 100 * 15, 50 * 15);
    EXPECT_EQ(c->width(), 100);
    c->Move(0, 0, 10 * 15, 50 * 15);
    // Even without auto size the width has a lower limit: 10 pixels are asked for and 27 result.
    EXPECT_EQ(c->width(), 27);
}

TEST(CheckBox, PressMoveOutAndBackAndClicks)
{
    controlinput::ManualInput input;
    QWidget host;
    host.resize(300, 100);
    auto* c = new CheckBox(&host);
    host.show();
    c->InitProperties();
    // Taken before any input, as the reference for the look the control must return to.
    const QImage normal = c->Surface().Image();
    QStringList events;
    QObject::connect(c, &CheckBox::MouseDown, c, [&](int& b, int&, float&, float&) { events << QStringLiteral("down%1").arg(b); });
    QObject::connect(c, &CheckBox::MouseUp, c, [&](int& b, int&, float&, float&) { events << QStringLiteral("up%1").arg(b); });
    QObject::connect(c, &CheckBox::Click, c, [&] { events << QStringLiteral("click%1").arg(c->value()); });

    controlinput::SendMouse(c, QEvent::MouseButtonPress, QPoint(5, 5));
    const QImage pressed = c->Surface().Image();
    EXPECT_NE(pressed, normal);
    // x 60 is outside the 27 pixel wide control. With the left button still held, leaving restores
    // the normal look and coming back restores the pressed one.
    controlinput::SendMouse(c, QEvent::MouseMove, QPoint(60, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(c->Surface().Image(), normal);
    controlinput::SendMouse(c, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(c->Surface().Image(), pressed);
    controlinput::SendMouse(c, QEvent::MouseMove, QPoint(60, 5), Qt::NoButton, Qt::LeftButton);
    controlinput::SendMouse(c, QEvent::MouseButtonRelease, QPoint(60, 5));
    // A release outside still raises MouseUp, but neither Click nor a change of value.
    EXPECT_EQ(c->value(), 0);
    EXPECT_EQ(events.join(' '), "down1 up1");

    events.clear();
    c->Setvalue(2);   // grayed, from the host: no Click
    controlinput::SendMouse(c, QEvent::MouseButtonPress, QPoint(5, 5));
    controlinput::SendMouse(c, QEvent::MouseButtonRelease, QPoint(5, 5));
    controlinput::SendMouse(c, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
    controlinput::SendMouse(c, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
    // From 2 a click goes to 0 here, whereas the image box goes from 2 to 1. The right button adds
    // its down and up but no click.
    EXPECT_EQ(events.join(' '), "down1 up1 click0 down2 up2");

    // -1 draws the checked icon, values outside -2..2 draw nothing.
    c->Setvalue(1);
    const QImage checked = c->Surface().Image();
    c->Setvalue(-1);
    EXPECT_EQ(c->Surface().Image(), checked);
    c->Setvalue(7);
    const QImage blank = c->Surface().Image();
    // The middle of the icon area has the same colour as the corner, so no icon was drawn there.
    EXPECT_EQ(blank.pixel(12, 12), blank.pixel(0, 0));
    c->SetIconChecked(Picture());
    // Setting an empty picture brings back the built-in checked icon instead of leaving the state
    // without one.
    EXPECT_EQ(c->IconChecked(), CheckBox::DefaultIcon(1));
}
