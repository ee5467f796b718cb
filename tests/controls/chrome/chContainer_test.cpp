// chContainer: bag keys and defaults, the nested outline layout and its pixels.
#include "controls/chrome/chContainer.h"

#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::chContainer;

namespace {

QRect Geometry(const QWidget& w) { return w.geometry(); }

}  // namespace

TEST(chContainer, BagRoundTripKeepsValuesAndAbsentKeysTakeTheDefaults)
{
    chContainer saved;
    QSignalSpy changes(&saved, &UserControl::propertyChanged);
    saved.SetBorderColor(0x000000FF);
    saved.SetScaleMode(vbTwips);
    saved.SetBackColor(0x00112233);
    saved.SetInsideBorderColor(0x00445566);
    saved.SetShadowColor1(0x00778899);
    saved.SetShadowColor2(0x8000000F);
    QStringList names;
    for (const QList<QVariant>& args : changes)
        names << args.at(0).toString();
    const QStringList keys{"BorderColor", "ScaleMode", "BackColor", "InsideBorderColor", "ShadowColor1", "ShadowColor2"};
    EXPECT_EQ(names, keys);

    PropertyBag bag;
    saved.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), keys);
    chContainer loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.BorderColor(), 0x000000FFu);
    EXPECT_EQ(loaded.ScaleMode(), vbTwips);
    EXPECT_EQ(loaded.BackColor(), 0x00112233u);
    EXPECT_EQ(loaded.InsideBorderColor(), 0x00445566u);
    EXPECT_EQ(loaded.ShadowColor1(), 0x00778899u);
    EXPECT_EQ(loaded.ShadowColor2(), 0x8000000Fu);

    // A new instance sets nothing: it shows the design colours, whose face differs from the
    // bag's default, so only "BackColor" is stored.
    chContainer created;
    created.InitProperties();
    EXPECT_EQ(created.BackColor(), 0x00F6F8F8u);
    PropertyBag fresh;
    created.WriteProperties(fresh);
    EXPECT_EQ(fresh.Keys(), QStringList{"BackColor"});

    chContainer defaults;
    defaults.ReadProperties(PropertyBag());
    EXPECT_EQ(defaults.BorderColor(), 0x808080u);
    EXPECT_EQ(defaults.ScaleMode(), vbPixels);
    EXPECT_EQ(defaults.BackColor(), 0xD8E9ECu);
    EXPECT_EQ(defaults.InsideBorderColor(), 0xFFFFFFu);
    EXPECT_EQ(defaults.ShadowColor1(), 0xBFCED0u);
    EXPECT_EQ(defaults.ShadowColor2(), 0xD0E0E3u);
}

TEST(chContainer, LayoutNestsTheOutlinesAndSkipsOnlyTheStepsThatFail)
{
    struct Case {
        int w, h;   // pixels
        QRect br2, br1, ibr, bri2;
    };
    // A skipped outline stays where the previous 9 x 9 layout put it.
    const QRect ibr9(2, 2, 5, 5), bri29(3, 3, 3, 3);
    const Case cases[] = {
        {40, 30, {0, 0, 40, 30}, {1, 1, 38, 28}, {2, 2, 36, 26}, {3, 3, 34, 24}},
        {6, 6, {0, 0, 6, 6}, {1, 1, 4, 4}, {2, 2, 2, 2}, {3, 3, 0, 0}},
        {5, 8, {0, 0, 5, 8}, {1, 1, 3, 6}, {2, 2, 1, 4}, bri29},
        {3, 3, {0, 0, 3, 3}, {1, 1, 1, 1}, ibr9, bri29},
    };
    for (const Case& c : cases) {
        QWidget host;
        chContainer box(&host);
        box.Move(0, 0, 9 * 15, 9 * 15);
        box.Move(0, 0, c.w * 15, c.h * 15);
        EXPECT_EQ(Geometry(box.br2), c.br2) << c.w << "x" << c.h;
        EXPECT_EQ(Geometry(box.br1), c.br1) << c.w << "x" << c.h;
        EXPECT_EQ(Geometry(box.ibr), c.ibr) << c.w << "x" << c.h;
        EXPECT_EQ(Geometry(box.bri2), c.bri2) << c.w << "x" << c.h;
    }

    // In twips the layout's pixel numbers become twips: the outlines crowd into the top left.
    QWidget host;
    chContainer box(&host);
    box.Move(0, 0, 300 * 15, 150 * 15);
    box.SetScaleMode(vbTwips);
    box.SetWidth(600 * 15);
    EXPECT_EQ(Geometry(box.br2), QRect(0, 0, 40, 10));
    EXPECT_EQ(Geometry(box.bri2), QRect(0, 0, 40, 10));
}

TEST(chContainer, PixelsShowFourLinesRoundTheFace)
{
    QWidget host;
    chContainer box(&host);
    box.ReadProperties(PropertyBag());
    box.Move(0, 0, 12 * 15, 10 * 15);
    host.show();
    const QImage img = box.grab().toImage();
    // From the outside in along the middle row and down the middle column, on both sides.
    const QColor line[] = {QColor(0xE3, 0xE0, 0xD0), QColor(0xD0, 0xCE, 0xBF), QColor(0x80, 0x80, 0x80),
                           QColor(0xFF, 0xFF, 0xFF), QColor(0xEC, 0xE9, 0xD8)};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(img.pixelColor(i, 5), line[i]) << i;
        EXPECT_EQ(img.pixelColor(11 - i, 5), line[i]) << i;
        EXPECT_EQ(img.pixelColor(6, i), line[i]) << i;
        EXPECT_EQ(img.pixelColor(6, 9 - i), line[i]) << i;
    }
    // Corners belong to the outer lines.
    EXPECT_EQ(img.pixelColor(0, 0), line[0]);
    EXPECT_EQ(img.pixelColor(11, 9), line[0]);
    EXPECT_EQ(img.pixelColor(2, 2), line[2]);
    EXPECT_EQ(img.pixelColor(8, 6), line[3]);
}
