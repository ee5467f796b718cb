// The separator line: its fixed height, its rows, and the colours and styles of its bag.
#include "controls/chrome/chLine.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::chLine;

namespace {

// The OLE constants hold blue, green, red from the high byte down, while QColor takes red first:
// &H00D8E9EC is red EC = 236, green E9 = 233, blue D8 = 216.
const QColor kGround(236, 233, 216);   // the design back colour &H00D8E9EC
const QColor kOuter(248, 248, 246);    // &H00F6F8F8
const QColor kMiddle(215, 208, 172);   // &H00ACD0D7
const QColor kDarkRed(192, 0, 0);      // &H000000C0
const QColor kLightRed(255, 192, 192); // &H00C0C0FF

struct Placed {
    QWidget host;
    // The Qt parent owns the line, so nothing here deletes it. host must stay declared before it,
    // because the child is built on a finished host.
    chLine* line = new chLine(&host);
    explicit Placed(double widthTwips = 40 * 15)
    {
        host.resize(100, 40);
        line->Move(0, 0, widthTwips, 20 * 15);
        host.show();
    }
    // Reads one pixel column of the rendered line from top to bottom. Comparing the result with a
    // list of four colours therefore checks the height as well.
    QList<QColor> Column(int x) const
    {
        const QImage shot = line->grab().toImage();
        QList<QColor> column;
        for (int y = 0; y < shot.height(); ++y)
            column << shot.pixelColor(x, y);
        return column;
    }
};

}  // namespace

TEST(chLine, AnyHeightBecomesFourPixels)
{
    for (const double twips : {15.0, 60.0, 150.0, 1500.0}) {
        QWidget host;
        chLine line(&host);
        line.Move(0, 0, 300, twips);
        // height() counts pixels and Height() twips, at 15 twips to the pixel: 4 x 15 = 60. The
        // inputs lie below, at and above that height.
        EXPECT_EQ(line.height(), 4) << twips;
        EXPECT_EQ(line.Height(), 60) << twips;
    }
}

TEST(chLine, RowsAreGroundOuterMiddleOuterAcrossTheWholeWidth)
{
    Placed p(152);   // 10.13 pixels: the lines end with the control
    ASSERT_EQ(p.line->width(), 10);
    const QList<QColor> rows{kGround, kOuter, kMiddle, kOuter};
    EXPECT_EQ(p.Column(0), rows);
    EXPECT_EQ(p.Column(9), rows);
    EXPECT_EQ(p.line->Line1->Y1(), 2);
    // The widget is cut to 10 whole pixels, but the line's end keeps the fraction: 152 / 15 =
    // 10.133.
    EXPECT_DOUBLE_EQ(p.line->Line1->X2(), 152.0 / 15);
}

TEST(chLine, OuterColourAndStyleGoToBothOuterLinesAndSurviveTheBag)
{
    Placed p;
    QStringList changed;
    QObject::connect(p.line, &chLine::propertyChanged, [&](const QString& name) { changed << name; });
    p.line->SetBorderColor1(0x000000C0);
    p.line->SetBorderColor2(0x00C0C0FF);
    p.line->SetBorderStyle2(2);
    EXPECT_EQ(changed, (QStringList{"BorderColor1", "BorderColor2", "BorderStyle2"}));
    EXPECT_EQ(p.line->BorderColor2(), 0x00C0C0FFu);
    // Dashes of 18 pixels on, 6 off: the gap shows the ground.
    EXPECT_EQ(p.Column(5), (QList<QColor>{kGround, kLightRed, kDarkRed, kLightRed}));
    // Column 5 falls in the dash over columns 0 to 17, column 20 in the gap over 18 to 23. The
    // middle row stays dark red there because BorderStyle1 was left alone.
    EXPECT_EQ(p.Column(20), (QList<QColor>{kGround, kGround, kDarkRed, kGround}));

    PropertyBag bag;
    p.line->WriteProperties(bag);
    // "BorderColor3" has no setter call above; it repeats the outer colour for the lower line.
    // "BorderStyle1" is missing because it still has its default.
    EXPECT_EQ(bag.Keys(), (QStringList{"BorderColor1", "BorderColor2", "BorderColor3", "BorderStyle2"}));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("BorderColor3")).toUInt(), 0x00C0C0FFu);

    Placed loaded;
    loaded.line->ReadProperties(bag);
    EXPECT_EQ(loaded.line->BorderColor1(), 0x000000C0u);
    EXPECT_EQ(loaded.line->BorderStyle2(), 2);
    EXPECT_EQ(loaded.line->Line3->BorderStyle(), 2);
    EXPECT_EQ(loaded.Column(5), (QList<QColor>{kGround, kLightRed, kDarkRed, kLightRed}));
    EXPECT_EQ(loaded.Column(20), (QList<QColor>{kGround, kGround, kDarkRed, kGround}));

    // Loading takes the lower line's own colour from "BorderColor3"; saving writes the upper's.
    PropertyBag design;
    // The lower-case spelling is deliberate input: the entry must still be found as
    // "BorderColor3".
    design.SetEntry(QStringLiteral("bordercolor3"), 0x000000C0u);
    design.SetEntry(QStringLiteral("BorderStyle1"), 3);
    Placed mixed;
    mixed.line->ReadProperties(design);
    EXPECT_EQ(mixed.Column(0), (QList<QColor>{kGround, kOuter, kMiddle, kDarkRed}));
    EXPECT_EQ(mixed.line->BorderStyle1(), 3);
    EXPECT_EQ(mixed.line->BorderStyle2(), 1);
    PropertyBag resaved;
    mixed.line->WriteProperties(resaved);
    // The upper line kept its default colour, and that is the value saved under "BorderColor3", so
    // the dark red loaded for the lower line leaves no key.
    EXPECT_EQ(resaved.Keys(), QStringList{"BorderStyle1"});
}

TEST(chLine, ANewInstanceAndAnEmptyBagShowTheDesignLines)
{
    Placed created;
    created.line->InitProperties();
    Placed empty;
    empty.line->ReadProperties(PropertyBag());
    // Both ways of starting must agree with the defaults used in saving; a mismatch in one value
    // would leave a key in the bag.
    for (chLine* line : {created.line, empty.line}) {
        EXPECT_EQ(line->BorderColor1(), 0x00ACD0D7u);
        EXPECT_EQ(line->BorderColor2(), 0x00F6F8F8u);
        EXPECT_EQ(line->BorderStyle1(), 1);
        EXPECT_EQ(line->BorderStyle2(), 1);
        PropertyBag bag;
        line->WriteProperties(bag);
        EXPECT_EQ(bag.Count(), 0);
    }
}
