// FlatProgressBar: bag keys with their quirks, the value arithmetic, the colour arithmetic and
// gradients, the off-screen image, and the pixels of the ten painters and the text.
#include "controls/chrome/FlatProgressBar.h"

#include "platform/runtime/RunError.h"

#include <QSignalSpy>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::FlatProgressBar;

namespace {

constexpr quint32 kColor = 0x0076AE83;   // K = RGB(131, 174, 118), the report viewer's colour

QColor Q(int r, int g, int b) { return QColor(r, g, b); }
QColor Q(COLORREF c) { return QColor::fromRgb(ToQRgb(c)); }

const QColor kWhite = Q(255, 255, 255);
const QColor kBlack = Q(0, 0, 0);
const QColor kK = Q(131, 174, 118);
// Lighten(K, a) and Blend(K, black, a), worked out by hand from the channel rules.
const QColor kL10 = Q(135, 177, 123), kL25 = Q(143, 181, 131), kL80 = Q(169, 199, 160), kL100 = Q(179, 205, 171),
             kL120 = Q(189, 212, 182), kL140 = Q(199, 218, 193), kL150 = Q(203, 221, 198), kL180 = Q(218, 231, 214),
             kL200 = Q(228, 237, 225), kL220 = Q(237, 243, 236), kL250 = Q(252, 253, 252);
const QColor kB190 = Q(98, 130, 88), kB200 = Q(103, 136, 93), kEnd6 = Q(59, 75, 54);
const QColor kSilver = Q(192, 192, 192), kShadow = Q(128, 128, 128);

struct Bar {
    QWidget host;
    FlatProgressBar bar{&host};
    Bar(int w, int h) { bar.Move(0, 0, w * 15, h * 15); }
};

struct Look {
    int style = 0;
    int p = 50;
    int w = 200;
    int h = 20;
    int orientation = 0;
    bool text = false;
};

// The off-screen image after drawing the bar.
QImage Render(const Look& look, const Picture& image = Picture())
{
    Bar b(look.w, look.h);
    b.bar.SetColor(kColor);
    b.bar.SetScrolling(look.style);
    b.bar.SetOrientation(look.orientation);
    b.bar.SetShowText(look.text);
    b.bar.SetImage(image);
    b.bar.Setvalue(look.p);
    return b.bar.OffScreen()->Image().copy(0, 0, look.w, look.h);
}

struct Px {
    int x, y;
    QColor color;
};

void ExpectPixels(const QImage& img, std::initializer_list<Px> pixels, const char* what)
{
    for (const Px& p : pixels)
        EXPECT_EQ(img.pixelColor(p.x, p.y), p.color) << what << " at " << p.x << "," << p.y;
}

int RaisedError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RunError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

// ---- Bag ------------------------------------------------------------------------------------

TEST(FlatProgressBar, BagRoundTripWithItsQuirks)
{
    Bar saved(100, 20);
    QSignalSpy changes(&saved.bar, &UserControl::propertyChanged);
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.fill(Qt::red);
    saved.bar.SetFont(MakeFont(QStringLiteral("Tahoma"), 9));
    saved.bar.SetBrushStyle(2);
    saved.bar.SetColor(0x8000000F);
    saved.bar.SetImage(Picture(pattern));
    saved.bar.SetMax(200);
    saved.bar.SetOrientation(1);
    saved.bar.SetScrolling(7);
    saved.bar.SetShowText(true);
    saved.bar.Setvalue(100);
    QStringList names;
    for (const QList<QVariant>& args : changes)
        names << args.at(0).toString();
    // Font, Color and value mark nothing.
    EXPECT_EQ(names, (QStringList{"BrushStyle", "Image", "Max", "Orientation", "Scrolling", "ShowText"}));
    EXPECT_EQ(saved.bar.Color(), 0x00C8D0D4u);   // stored translated

    PropertyBag bag;
    saved.bar.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), (QStringList{"Font", "BrushStyle", "Color", "Image", "Max", "Orientation", "Scrolling",
                                       "ShowText", "Value"}));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Color")).toUInt(), 0x00C8D0D4u);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Value")).toInt(), 50);   // the position, not value

    Bar loaded(100, 20);
    loaded.bar.ReadProperties(bag);
    EXPECT_EQ(loaded.bar.Font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(loaded.bar.Color(), 0x00C8D0D4u);
    EXPECT_EQ(loaded.bar.Image(), Picture(pattern));
    EXPECT_EQ(loaded.bar.Max(), 200);
    EXPECT_EQ(loaded.bar.Orientation(), 1);
    EXPECT_EQ(loaded.bar.Scrolling(), 7);
    EXPECT_TRUE(loaded.bar.ShowText());
    EXPECT_EQ(loaded.bar.Position(), 25);   // "Value" 50 converted again with Max 200
    PropertyBag again;
    loaded.bar.WriteProperties(again);
    EXPECT_EQ(again.ReadProperty(QStringLiteral("BrushStyle")).toInt(), 2);

    // A new bar stores BrushStyle 0, which differs from the bag's default of 4, and its colour
    // as RGB; a bag without entries gives BrushStyle 4 and keeps the default font.
    Bar created(100, 20);
    PropertyBag fresh;
    created.bar.WriteProperties(fresh);
    EXPECT_EQ(fresh.Keys(), (QStringList{"Font", "BrushStyle", "Color"}));
    EXPECT_EQ(fresh.ReadProperty(QStringLiteral("BrushStyle")).toInt(), 0);
    EXPECT_EQ(fresh.ReadProperty(QStringLiteral("Color")).toUInt(), GetSysColor(COLOR_HIGHLIGHT));

    Bar defaults(100, 20);
    defaults.bar.ReadProperties(PropertyBag());
    EXPECT_EQ(defaults.bar.Font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(defaults.bar.Color(), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(defaults.bar.Max(), 100);
    EXPECT_EQ(defaults.bar.Position(), 0);
    EXPECT_TRUE(defaults.bar.Image().IsNull());
    PropertyBag written;
    defaults.bar.WriteProperties(written);
    EXPECT_EQ(written.Keys(), (QStringList{"Font", "Color"}));
}

// ---- Arithmetic -----------------------------------------------------------------------------

TEST(FlatProgressBar, ValueArithmetic)
{
    struct Case {
        int min, max, v;
        int position, read;
    };
    const Case cases[] = {
        {0, 100, 50, 50, 50},
        {0, 100, 150, 100, 100},   // lowered by the drawing that the setter runs
        {10, 100, 50, 60, 6},      // (60 / 100 * 100) / 10
        {0, 200, 100, 50, 100},
        {0, 8, 1, 12, 1},          // 12.5 to the even 12
        {0, 8, 3, 38, 3},          // 37.5 to the even 38
        {-5, 100, 20, 15, 15},     // Min not above 0 divides by 1
        {0, 100, -30, -30, -30},   // no lower limit
    };
    for (const Case& c : cases) {
        Bar b(50, 10);
        b.bar.SetMin(c.min);
        b.bar.SetMax(c.max);
        b.bar.Setvalue(c.v);
        EXPECT_EQ(b.bar.Position(), c.position) << c.min << " " << c.max << " " << c.v;
        EXPECT_EQ(b.bar.value(), c.read) << c.min << " " << c.max << " " << c.v;
    }

    // Min and Max show only at the next setting of value; failures keep the position.
    Bar b(50, 10);
    b.bar.Setvalue(40);
    b.bar.SetMax(50);
    EXPECT_EQ(b.bar.Position(), 40);
    EXPECT_EQ(RaisedError([&] { b.bar.Setvalue(30000000); }), errOverflow);
    b.bar.SetMax(0);
    EXPECT_EQ(RaisedError([&] { b.bar.Setvalue(5); }), errDivisionByZero);
    EXPECT_EQ(RaisedError([&] { b.bar.Setvalue(0); }), errOverflow);
    EXPECT_EQ(b.bar.Position(), 40);
}

TEST(FlatProgressBar, ColourArithmetic)
{
    struct Case {
        quint32 got, want;
    };
    const Case cases[] = {
        {FlatProgressBar::TranslateColor(0x8000000D), GetSysColor(COLOR_HIGHLIGHT)},
        {FlatProgressBar::TranslateColor(0x80000099), 0},   // unknown system colour
        {FlatProgressBar::TranslateColor(0x01FF0000), 0x01FF0000},
        {FlatProgressBar::Lighten(kColor, 0), kColor},
        {FlatProgressBar::Lighten(kColor, 255), 0x00FFFFFF},
        {FlatProgressBar::Lighten(RGB(100, 0, 255), 80), RGB(148, 80, 255)},   // 68.6 truncated, capped
        {FlatProgressBar::Lighten(kColor, 150), RGB(203, 221, 198)},
        {FlatProgressBar::Blend(0x00FFFFFF, 0, 128), RGB(128, 128, 128)},
        {FlatProgressBar::Blend(kColor, 0, 200), RGB(103, 136, 93)},
        {FlatProgressBar::Blend(0x8000000F, 0x00FFFFFF, 255), RGB(212, 208, 200)},
        {FlatProgressBar::Blend(0x8000000F, 0x00FFFFFF, 0), RGB(255, 255, 255)},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << i;
}

TEST(FlatProgressBar, GradientsRunOverNPlusOneLines)
{
    FlatProgressBar bar;
    struct Case {
        bool across;
        int x, y, x2, y2;
        std::initializer_list<Px> pixels;
    };
    const Case cases[] = {
        // Rows 2 to 6, each from x 1 up to x 5; colour from black to the button face.
        {false, 1, 2, 5, 4, {{1, 2, kBlack}, {4, 2, kBlack}, {1, 4, Q(106, 104, 100)}, {4, 6, Q(212, 208, 200)},
                            {5, 4, kWhite}, {1, 7, kWhite}, {0, 4, kWhite}}},
        // Columns 2 to 5, each from y 1 up to y 6.
        {true, 2, 1, 3, 6, {{2, 1, kBlack}, {5, 5, Q(212, 208, 200)}, {3, 3, Q(71, 69, 67)}, {2, 6, kWhite},
                            {6, 3, kWhite}}},
        // n = 0: one line in the start colour.
        {false, 0, 3, 8, 0, {{0, 3, kBlack}, {7, 3, kBlack}, {0, 4, kWhite}, {0, 2, kWhite}}},
        // n < 0: nothing.
        {true, 2, 0, -1, 9, {{2, 0, kWhite}, {1, 5, kWhite}}},
    };
    for (const Case& c : cases) {
        Gdi dc(10, 10);
        dc.FillRect({0, 0, 10, 10}, CreateSolidBrush(0xFFFFFF));
        quint32 from = 0x80000008, to = 0x8000000F;   // window text (black) to button face
        bool across = c.across;
        bar.DrawGradient(from, to, c.x, c.y, c.x2, c.y2, dc, across);
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, 0x00C8D0D4u);
        ExpectPixels(dc.Image(), c.pixels, c.across ? "across" : "rows");
    }

    // DrawLine leaves out the end point and restores the selected pen.
    Gdi dc(6, 3);
    dc.SelectObject(CreatePen(PS_DOT, 1, RGB(1, 2, 3)));
    bar.DrawLine(0, 1, 4, 1, dc, 0x8000000F);
    EXPECT_EQ(dc.CurrentPen(), CreatePen(PS_DOT, 1, RGB(1, 2, 3)));
    ExpectPixels(dc.Image(), {{0, 1, Q(212, 208, 200)}, {3, 1, Q(212, 208, 200)}, {4, 1, kBlack}}, "line");
}

// ---- Off-screen image ---------------------------------------------------------------------

TEST(FlatProgressBar, OffScreenImageGrowsButNeverShrinks)
{
    QWidget host;
    FlatProgressBar bar(&host);   // a new child window is 100 x 30 pixels

    struct Step {
        int w, h;
        int imageW, imageH;
    };
    const Step steps[] = {{100, 30, 100, 30}, {60, 20, 100, 30}, {150, 10, 150, 10}, {80, 10, 150, 10},
                          {120, 30, 120, 30}, {0, 0, 120, 30}};
    for (const Step& s : steps) {
        bar.Move(0, 0, s.w * 15, s.h * 15);
        ASSERT_NE(bar.OffScreen(), nullptr);
        EXPECT_EQ(bar.OffScreen()->Width(), s.imageW) << s.w << "x" << s.h;
        EXPECT_EQ(bar.OffScreen()->Height(), s.imageH) << s.w << "x" << s.h;
        EXPECT_EQ(bar.hDC(), bar.OffScreen());
    }
    EXPECT_TRUE(bar.OffScreenInUse());

    // The window shows the off-screen image.
    bar.Move(0, 0, 60 * 15, 12 * 15);
    bar.SetColor(kColor);
    host.show();
    const QImage shown = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, bar.OffScreen()->Image().copy(0, 0, 60, 12).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(shown.pixelColor(0, 0), kWhite);
}

// ---- Painters -----------------------------------------------------------------------------

TEST(FlatProgressBar, BlockBarFrameLinesAndCornerPixels)
{
    const QImage img = Render({});
    const int R = 200, B = 20;
    ExpectPixels(img,
                 {
                     {5, 0, Q(0x686868)}, {0, 10, Q(0x686868)}, {R - 1, 10, Q(0x686868)}, {5, B - 1, Q(0x686868)},
                     {5, 1, Q(0xBEBEBE)}, {1, 10, Q(0xBEBEBE)}, {5, 2, Q(0xEFEFEF)}, {2, 10, Q(0xEFEFEF)},
                     {150, B - 2, Q(0xEFEFEF)}, {R - 2, 10, Q(0xEFEFEF)},
                     // top left
                     {0, 0, Q(0xFFFFFF)}, {0, 1, Q(0xA6ABAC)}, {0, 2, Q(0x7D7E7F)}, {1, 0, Q(0xA7ABAC)},
                     {1, 1, Q(0x777777)}, {2, 0, Q(0x7D7E7F)}, {2, 2, Q(0xBEBEBE)},
                     // bottom left
                     {0, B - 1, Q(0xFFFFFF)}, {1, B - 1, Q(0xA6ABAC)}, {2, B - 1, Q(0x7D7E7F)},
                     {0, B - 3, Q(0x7D7E7F)}, {0, B - 2, Q(0xA7ABAC)}, {1, B - 2, Q(0x777777)},
                     // top right
                     {R - 1, 0, Q(0xFFFFFF)}, {R - 1, 1, Q(0xBEBEBE)}, {R - 1, 2, Q(0x7D7E7F)},
                     {R - 2, 2, Q(0xBEBEBE)}, {R - 2, 1, Q(0x686868)},
                     // bottom right
                     {R - 1, B - 1, Q(0xFFFFFF)}, {R - 1, B - 2, Q(0xBEBEBE)}, {R - 1, B - 3, Q(0x7D7E7F)},
                     {R - 2, B - 2, Q(0x777777)}, {R - 2, B - 1, Q(0xBEBEBE)}, {R - 3, B - 1, Q(0x7D7E7F)},
                 },
                 "frame");
}

TEST(FlatProgressBar, BlockBarFillsAndSeparators)
{
    struct Case {
        const char* what;
        Look look;
        std::initializer_list<Px> pixels;
    };
    const Case cases[] = {
        // x = round(197 * 50 / 98 + 3) = 104, snapped to 99: fill to column 98, separators over
        // columns 10-11, 18-19, ..., 98-99.
        {"style 0 at 50",
         {0, 50},
         {{5, 3, kL150}, {5, 9, kK}, {5, 10, kK}, {5, 16, kL150}, {9, 10, kK}, {10, 10, kWhite}, {11, 5, kWhite},
          {12, 10, kK}, {97, 10, kK}, {98, 10, kWhite}, {99, 10, kWhite}, {100, 10, kWhite}, {3, 10, kWhite}}},
        // A bar at 0 still fills columns 4 to 11, with one separator over 10 and 11.
        {"style 0 at 0", {0, 0}, {{4, 10, kK}, {9, 10, kK}, {10, 10, kWhite}, {11, 10, kWhite}, {12, 10, kWhite}}},
        // Style 1 snaps to even distances from the raised left edge: 104 becomes 103.
        {"style 1 at 50", {1, 50}, {{10, 10, kK}, {102, 10, kK}, {103, 10, kWhite}}},
        // Within 4 pixels of the right end the fill stops 4 pixels short: 199 becomes 195.
        {"style 1 at 98", {1, 98}, {{194, 10, kK}, {195, 10, kWhite}}},
        // Vertical, 20 x 100: y = round(100 * (1 - 50 / 98)) = 49, snapped down to 52.
        {"style 0 vertical",
         {0, 50, 20, 100, 1},
         {{10, 51, kWhite}, {10, 52, kK}, {10, 57, kK}, {10, 58, kWhite}, {10, 59, kWhite}, {10, 60, kK},
          {4, 52, kL150}, {8, 70, kK}, {12, 70, kK}, {16, 70, kL150}}},
        // Style 2: three chunks 10 wide, 12 apart, from round(103 - 22.5) = 80.
        {"style 2 at 50",
         {2, 50},
         {{80, 10, kL220}, {89, 3, kL200}, {90, 10, kWhite}, {91, 10, kWhite}, {92, 10, kL180},
          {104, 17, kL140}, {113, 10, kL120}, {114, 10, kWhite}, {79, 10, kWhite}}},
    };
    for (const Case& c : cases)
        ExpectPixels(Render(c.look), c.pixels, c.what);
}

TEST(FlatProgressBar, OtherStylesAt50Percent)
{
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.setPixel(0, 0, qRgb(255, 0, 0));
    pattern.setPixel(1, 0, qRgb(0, 255, 0));
    pattern.setPixel(0, 1, qRgb(0, 0, 255));
    pattern.setPixel(1, 1, qRgb(0, 0, 0));
    struct Case {
        const char* what;
        Look look;
        std::initializer_list<Px> pixels;
    };
    const Case cases[] = {
        {"style 3", {3}, {{0, 0, kL100}, {1, 1, kL180}, {99, 10, kL180}, {100, 10, kWhite}, {199, 19, kL100}}},
        {"style 4", {4}, {{0, 5, kShadow}, {1, 5, kWhite}, {199, 5, kWhite}, {2, 5, kL140}, {100, 5, kL200},
                          {101, 5, kWhite}, {2, 17, kWhite}}},
        {"style 5", {5}, {{0, 0, kL10}, {199, 19, kL10}, {99, 10, kL25}, {50, 3, kL250}, {50, 17, kK},
                          {50, 2, kK}, {150, 2, kK}, {150, 17, kL100}, {150, 18, kWhite}}},
        {"style 6", {6}, {{0, 0, kB200}, {2, 5, kBlack}, {100, 5, kEnd6}, {101, 5, kBlack}, {2, 18, kBlack}}},
        {"style 8 without image", {8}, {{0, 0, kShadow}, {5, 0, kShadow}, {199, 0, kWhite}, {199, 19, kWhite},
                                        {1, 1, kWhite}, {50, 10, kWhite}}},
        {"style 9", {9}, {{150, 3, Q(247, 247, 247)}, {150, 9, kSilver}, {150, 16, kSilver}, {50, 3, Q(189, 209, 184)},
                          {50, 8, kB190}, {50, 16, kK}, {98, 10, kSilver}, {5, 1, Q(0xBEBEBE)}, {0, 0, kWhite},
                          {5, 0, Q(0x686868)}}},
    };
    for (const Case& c : cases)
        ExpectPixels(Render(c.look), c.pixels, c.what);
    // Style 8 tiles the pattern from the image's origin over columns 2 to 100, rows 2 to 17.
    ExpectPixels(Render({8}, Picture(pattern)),
                 {{2, 2, Q(255, 0, 0)}, {3, 2, Q(0, 255, 0)}, {2, 3, Q(0, 0, 255)}, {100, 17, Q(0, 0, 255)},
                  {101, 10, kWhite}, {50, 18, kWhite}},
                 "style 8");

    // Style 7: the hatch of BrushStyle in K on Lighten(K, 140), over columns 2 to 98.
    Bar b(200, 20);
    b.bar.SetColor(kColor);
    b.bar.SetBrushStyle(HS_CROSS);
    b.bar.SetScrolling(7);
    b.bar.Setvalue(50);
    const QImage img = b.bar.OffScreen()->Image();
    QSet<QRgb> seen;
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 99; ++x)
            seen.insert(img.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(seen, (QSet<QRgb>{kK.rgb(), kL140.rgb()}));
    EXPECT_EQ(img.pixelColor(99, 10), kWhite);

    // The text draws transparently on the same surface; the hatch keeps its light spaces once
    // the text has been shown and turned off again (the painter sets its own background mode).
    b.bar.SetShowText(true);
    b.bar.SetShowText(false);
    const QImage after = b.bar.OffScreen()->Image();
    QSet<QRgb> seenAfter;
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 99; ++x)
            seenAfter.insert(after.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(seenAfter, (QSet<QRgb>{kK.rgb(), kL140.rgb()}));
}

TEST(FlatProgressBar, OnlyBlockBarsHonourOrientationAndNegativeFillsNothing)
{
    for (int style = 3; style <= 9; ++style)
        EXPECT_EQ(Render({style, 60, 120, 16, 1}), Render({style, 60, 120, 16, 0})) << style;
    EXPECT_NE(Render({0, 60, 120, 16, 1}), Render({0, 60, 120, 16, 0}));

    const QImage negative = Render({3, -10});
    for (int x = 1; x < 199; ++x)
        ASSERT_EQ(negative.pixelColor(x, 10), kWhite) << x;
}

// ---- Text ---------------------------------------------------------------------------------

TEST(FlatProgressBar, TwoColourTextSplitsAtTheFillEdge)
{
    // Style 6 at 50 % on 200 pixels: the fill edge f is 100.
    const QImage img = Render({6, 50, 200, 20, 0, true});
    int silverLeft = 0, silverRight = 0, lightLeft = 0, lightRight = 0;
    for (int y = 3; y < 17; ++y)
        for (int x = 60; x < 140; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == kSilver)
                ++(x < 100 ? silverLeft : silverRight);
            else if (c == kL80)
                ++(x < 100 ? lightLeft : lightRight);
        }
    EXPECT_EQ(silverLeft, 0);
    EXPECT_GT(silverRight, 0);
    EXPECT_GT(lightLeft, 0);
    EXPECT_EQ(lightRight, 0);

    // "Searching.." whatever the position: at 0 and 100 no chunk shows, so the two looks match.
    const QImage at0 = Render({2, 0, 200, 20, 0, true});
    EXPECT_EQ(at0, Render({2, 100, 200, 20, 0, true}));
    EXPECT_NE(at0, Render({2, 0, 200, 20, 0, false}));
    // The percentage is black and centred in the other styles.
    const QImage plain = Render({3, 45, 200, 20, 0, true});
    int black = 0, left = 200, right = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            if (plain.pixelColor(x, y) == kBlack) {
                ++black;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(black, 0);
    EXPECT_LE(std::abs((left + right) - 200), 4);
}
