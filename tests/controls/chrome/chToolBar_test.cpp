// The tool-bar background: its line rows, the Resize event before the lines move, and its bag.
#include "controls/chrome/chToolBar.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::chToolBar;

namespace {

// The hex values alongside hold blue, green, red from high to low: D8 E9 EC is red 236, green 233,
// blue 216.
const QColor kTop(236, 233, 216);      // &H00D8E9EC
const QColor kShadow1(230, 226, 204);  // &H00CCE2E6
const QColor kShadow2(222, 218, 195);  // &H00C3DADE
const QColor kShadow3(205, 202, 187);  // &H00BBCACD
const QColor kBlue(0, 0, 255);

}  // namespace

TEST(chToolBar, LinesRunAlongTheTopAndTheBottomThreeRows)
{
    struct Case {
        int h;
        QList<QColor> rows;   // top to bottom
    };
    // The top line takes row 0 and the shadow lines the last three rows. At height 8 these are
    // rows 5 to 7, and the back colour fills 1 to 4; at height 2 the first shadow line falls above
    // the bar.
    const Case cases[] = {
        {8, {kTop, kBlue, kBlue, kBlue, kBlue, kShadow1, kShadow2, kShadow3}},
        {4, {kTop, kShadow1, kShadow2, kShadow3}},
        {3, {kShadow1, kShadow2, kShadow3}},   // the shadow's top line covers the top line
        {2, {kShadow2, kShadow3}},
    };
    for (const Case& c : cases) {
        QWidget host;
        host.resize(40, 20);
        auto* bar = new chToolBar(&host);
        // Blue occurs in none of the lines, so a row without a line is unmistakable.
        bar->SetBackColor(RGB(0, 0, 255));
        bar->Move(0, 0, 10 * 15, c.h * 15);
        host.show();
        const QImage shot = bar->grab().toImage();
        // Stops before the loop if the height is wrong, because the rows are indexed by y.
        ASSERT_EQ(shot.height(), c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x : {0, 9})
                EXPECT_EQ(shot.pixelColor(x, y), c.rows[y]) << "h " << c.h << " at " << x << "," << y;
    }
}

TEST(chToolBar, ResizeIsRaisedBeforeTheLinesMove)
{
    QWidget host;
    chToolBar bar(&host);
    bar.Move(0, 0, 100 * 15, 20 * 15);
    QList<double> seen;
    QObject::connect(&bar, &chToolBar::Resize, [&] { seen << bar.Line4->Y1() << bar.Line1->X2(); });
    bar.Move(0, 0, 50 * 15, 30 * 15);
    // The handler still sees the 100 x 20 layout: last row 19, right end 100. After Move returns,
    // the lines fit 50 x 30, with the last row at 29 and the first shadow line at 30 - 3 = 27.
    EXPECT_EQ(seen, (QList<double>{19, 100}));
    EXPECT_EQ(bar.Line4->Y1(), 29);
    EXPECT_EQ(bar.Line2->Y2(), 27);
    EXPECT_EQ(bar.Line1->X2(), 50);
}

TEST(chToolBar, BackColorRoundTripsAndANewInstanceKeepsItsDesignColour)
{
    chToolBar created;
    created.InitProperties();
    EXPECT_EQ(created.BackColor(), 0x00D8E9ECu);
    QStringList changed;
    QObject::connect(&created, &chToolBar::propertyChanged, [&](const QString& name) { changed << name; });
    created.SetBackColor(0x00123456);
    EXPECT_EQ(changed, QStringList{"BackColor"});

    PropertyBag bag;
    created.WriteProperties(bag);
    chToolBar loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.BackColor(), 0x00123456u);

    chToolBar empty;
    empty.ReadProperties(PropertyBag());
    // The read default differs from the design colour of a new instance. It is also the write
    // default, so the bag below stays empty.
    EXPECT_EQ(empty.BackColor(), 0x8000000Fu);
    PropertyBag none;
    empty.WriteProperties(none);
    EXPECT_EQ(none.Count(), 0);
}
