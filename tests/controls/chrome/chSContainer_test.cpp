// chSContainer: the border colour in the bag, the Resize event before the layout, the strips'
// placement and the pixels of border, strips and face.
#include "controls/chrome/chSContainer.h"

#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::chSContainer;

TEST(chSContainer, BorderColorRoundTripsUnderItsKey)
{
    chSContainer saved;
    QSignalSpy changes(&saved, &UserControl::propertyChanged);
    saved.SetBorderColor(0x00D8E9EC);
    // Stops the test here if the count is wrong, since the next line indexes the first signal.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("BorderColor"));
    PropertyBag bag;
    saved.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), QStringList{"BorderColor"});
    chSContainer loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.BorderColor(), 0x00D8E9ECu);

    chSContainer created;
    created.InitProperties();
    PropertyBag empty;
    created.WriteProperties(empty);
    EXPECT_EQ(empty.Count(), 0);
    chSContainer defaults;
    // The bag just proved empty is the input here, so the colour read back can come only from the
    // default.
    defaults.ReadProperties(empty);
    EXPECT_EQ(defaults.BorderColor(), 0x0030A0B8u);
}

TEST(chSContainer, ResizeIsRaisedBeforeTheStripsAndBorderArePlaced)
{
    struct Case {
        int w, h;
        QRect top, bottom, border;
    };
    // The top strip takes rows 1 to 6. The bottom strip starts at height - 21 and is 20 high,
    // which leaves the last row to the border: 40 - 21 = 19, so it covers rows 19 to 38. Small
    // heights give a negative start, as 10 - 21 = -11.
    const Case cases[] = {
        {100, 40, {0, 1, 100, 6}, {0, 19, 100, 20}, {0, 0, 100, 40}},
        {30, 10, {0, 1, 30, 6}, {0, -11, 30, 20}, {0, 0, 30, 10}},   // the bottom strip over the top one
        {0, 0, {0, 1, 0, 6}, {0, -21, 0, 20}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        QWidget host;
        chSContainer panel(&host);
        // Gives the border a known 50 x 50 layout before the handler is connected. The handler can
        // then tell the old geometry from the new one, and a missing signal leaves a null
        // rectangle that fails the check.
        panel.Move(0, 0, 50 * 15, 50 * 15);
        QRect borderAtEvent;
        QObject::connect(&panel, &chSContainer::Resize, [&] { borderAtEvent = panel.shapeBorder.geometry(); });
        panel.Move(0, 0, c.w * 15, c.h * 15);
        EXPECT_EQ(borderAtEvent, QRect(0, 0, 50, 50)) << c.w;   // raised before the layout
        EXPECT_EQ(panel.imgBGTop.geometry(), c.top) << c.w;
        EXPECT_EQ(panel.imgBGBottom.geometry(), c.bottom) << c.w;
        EXPECT_EQ(panel.shapeBorder.geometry(), c.border) << c.w;
    }
}

TEST(chSContainer, PixelsShowBorderOverStripsAndFace)
{
    QWidget host;
    chSContainer panel(&host);
    panel.Move(0, 0, 20 * 15, 40 * 15);
    host.show();
    const QColor border(0xB8, 0xA0, 0x30), face(0xEC, 0xE9, 0xD8);
    // The strip colours are sampled from the control's own pictures, so the checks hold if the
    // artwork changes.
    const QColor topStrip = panel.TopStripPicture().Image().pixelColor(0, 0);
    const QColor bottomStripEnd = panel.BottomStripPicture().Image().pixelColor(0, 12);
    QImage img = panel.grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 0), border);
    EXPECT_EQ(img.pixelColor(19, 39), border);
    EXPECT_EQ(img.pixelColor(0, 20), border);
    EXPECT_EQ(img.pixelColor(19, 3), border);   // the border lies above the strips
    EXPECT_EQ(img.pixelColor(10, 1), topStrip);
    // At height 40 the strips cover rows 1 to 6 and 19 to 38, so row 12 is bare face.
    EXPECT_EQ(img.pixelColor(10, 12), face);   // between the strips
    // Row 38 is the last row of the bottom strip, just above the border, and is compared with row
    // 12 of its picture.
    EXPECT_EQ(img.pixelColor(10, 38), bottomStripEnd);

    // A border in the face colour shows only the strips.
    panel.SetBorderColor(0x00D8E9EC);
    // The earlier image is a snapshot, so the new colour needs a fresh grab. Pixel (0, 1) lies
    // beside the top strip and shows that the border is still drawn over it, while (1, 1) is the
    // first pixel inside.
    img = panel.grab().toImage();
    EXPECT_EQ(img.pixelColor(10, 0), face);
    EXPECT_EQ(img.pixelColor(0, 1), face);
    EXPECT_EQ(img.pixelColor(1, 1), topStrip);
}
