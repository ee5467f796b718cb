// The drawing layer: colours, pixel rules of lines and figures, edges, focus rectangles, text,
// blits with raster operations, regions and device-independent pixels. The expected pixels are
// written out by hand from the drawing rules.
#include "RegionArea.h"
#include "platform/ui/Gdi.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);

Gdi Filled(int w, int h, COLORREF color)
{
    Gdi dc(w, h);
    dc.FillRect({0, 0, w, h}, CreateSolidBrush(color));
    return dc;
}

// The bitmap as rows of characters from legend; '?' marks a colour the legend does not know.
std::vector<std::string> Grid(const Gdi& dc, const std::map<char, COLORREF>& legend)
{
    std::vector<std::string> rows;
    for (int y = 0; y < dc.Height(); ++y) {
        std::string row;
        for (int x = 0; x < dc.Width(); ++x) {
            char c = '?';
            for (const auto& [ch, color] : legend)
                if (dc.GetPixel(x, y) == color) {
                    c = ch;
                    break;
                }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

const std::map<char, COLORREF> kRB{{'.', kWhite}, {'R', kRed}, {'B', kBlue}};

int CountPixels(const Gdi& dc, COLORREF color)
{
    int n = 0;
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x)
            n += dc.GetPixel(x, y) == color;
    return n;
}

}  // namespace

TEST(SysColors, OleColoursTranslateThroughTheFixedTable)
{
    struct Case {
        quint32 ole;
        COLORREF rgb;
    };
    const Case cases[] = {
        {0x8000000F, RGB(212, 208, 200)},   // button face
        {0x80000012, RGB(0, 0, 0)},         // button text
        {0x8000000D, RGB(10, 36, 106)},     // highlight
        {0x80000010, RGB(128, 128, 128)},   // button shadow
        {0x00C25418, 0x00C25418},           // plain RGB stays
        {0x01123456, 0x00123456},           // top byte dropped
        {0x80000040, 0},                    // unknown system colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(OleToRgb(c.ole), c.rgb) << std::hex << c.ole;
    EXPECT_FALSE(ToQColor(0x80000040).isValid());
    EXPECT_EQ(ToQColor(0x00C25418), QColor(0x18, 0x54, 0xC2));
    EXPECT_EQ(GetRValue(0x00C25418), 0x18);
    EXPECT_EQ(GetGValue(0x00C25418), 0x54);
    EXPECT_EQ(GetBValue(0x00C25418), 0xC2);
}

TEST(Gdi, RectanglesExcludeTheirRightAndBottomEdges)
{
    Gdi dc = Filled(8, 6, kWhite);
    dc.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    dc.SelectObject(CreateSolidBrush(kBlue));
    dc.Rectangle(1, 1, 6, 5);
    EXPECT_EQ(Grid(dc, kRB), (std::vector<std::string>{
                                 "........",
                                 ".RRRRR..",
                                 ".RBBBR..",
                                 ".RBBBR..",
                                 ".RRRRR..",
                                 "........",
                             }));

    // With the null pen the filled area is one pixel smaller on the right and at the bottom.
    Gdi nullPen = Filled(8, 6, kWhite);
    nullPen.SelectObject(NullPen());
    nullPen.SelectObject(CreateSolidBrush(kBlue));
    nullPen.Rectangle(1, 1, 6, 5);
    EXPECT_EQ(Grid(nullPen, kRB), (std::vector<std::string>{
                                      "........",
                                      ".BBBB...",
                                      ".BBBB...",
                                      ".BBBB...",
                                      "........",
                                      "........",
                                  }));

    Gdi rects = Filled(6, 4, kWhite);
    rects.FillRect({1, 1, 4, 3}, CreateSolidBrush(kBlue));
    rects.FrameRect({0, 0, 6, 4}, CreateSolidBrush(kRed));
    EXPECT_FALSE(rects.FillRect({5, 0, 4, 4}, CreateSolidBrush(kRed)));   // right left of left
    EXPECT_EQ(Grid(rects, kRB), (std::vector<std::string>{
                                    "RRRRRR",
                                    "RBBB.R",
                                    "RBBB.R",
                                    "RRRRRR",
                                }));
}

TEST(Gdi, LinesLeaveOutTheirEndPoint)
{
    Gdi dc = Filled(6, 5, kWhite);
    dc.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    dc.MoveToEx(0, 0);
    dc.LineTo(4, 0);
    dc.MoveToEx(0, 1);
    dc.LineTo(3, 4);
    dc.Line(5, 4, 5, 1, kBlue);   // upwards; the pen stays selected
    EXPECT_EQ(dc.CurrentPosition(), QPoint(5, 1));
    EXPECT_EQ(dc.CurrentPen().color, kRed);
    EXPECT_EQ(Grid(dc, kRB), (std::vector<std::string>{
                                 "RRRR..",
                                 "R.....",
                                 ".R...B",
                                 "..R..B",
                                 ".....B",
                             }));

    // Midway between two pixels a flat line takes the upper one, a steep line the left one,
    // drawn either way.
    struct Tie {
        QPoint from, to;
        std::vector<std::string> grid;
    } ties[] = {
        {{0, 0}, {4, 2}, {"RR...", "..RR.", "....."}},
        {{4, 2}, {0, 0}, {".R...", "..RR.", "....R"}},
        {{0, 0}, {2, 4}, {"R....", "R....", ".R...", ".R...", "....."}},
        {{2, 4}, {0, 0}, {".....", "R....", ".R...", ".R...", "..R.."}},
    };
    for (const Tie& t : ties) {
        Gdi tie = Filled(5, int(t.grid.size()), kWhite);
        tie.SelectObject(CreatePen(PS_SOLID, 1, kRed));
        tie.MoveToEx(t.from.x(), t.from.y());
        tie.LineTo(t.to.x(), t.to.y());
        EXPECT_EQ(Grid(tie, kRB), t.grid) << t.from.x() << "," << t.from.y();
    }

    // Flat lines drawn leftwards, past the bitmap's edges and through a clipping region.
    Gdi flat = Filled(6, 3, kWhite);
    flat.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    flat.MoveToEx(4, 0);
    flat.LineTo(0, 0);
    flat.MoveToEx(-3, 1);
    flat.LineTo(9, 1);
    const Region left = CreateRectRgn(0, 0, 3, 3);
    flat.SelectClipRgn(&left);
    flat.MoveToEx(5, 2);
    flat.LineTo(-1, 2);
    EXPECT_EQ(Grid(flat, kRB), (std::vector<std::string>{".RRRR.", "RRRRRR", "RRR..."}));

    // Upright lines likewise: drawn upwards, past the edges, through a clipping region and beside
    // the bitmap.
    Gdi upright = Filled(4, 6, kWhite);
    upright.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    upright.MoveToEx(0, 4);
    upright.LineTo(0, 0);
    upright.MoveToEx(1, -3);
    upright.LineTo(1, 9);
    upright.MoveToEx(5, 0);
    upright.LineTo(5, 6);
    const Region top = CreateRectRgn(0, 0, 4, 3);
    upright.SelectClipRgn(&top);
    upright.MoveToEx(2, 5);
    upright.LineTo(2, -1);
    EXPECT_EQ(Grid(upright, kRB), (std::vector<std::string>{".RR.", "RRR.", "RRR.", "RR..", "RR..", ".R.."}));

    // A polyline leaves out its last point; a polygon closes the figure, so every corner shows.
    Gdi poly = Filled(5, 4, kWhite);
    poly.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    poly.SelectObject(NullBrush());
    poly.Polyline({{0, 0}, {4, 0}, {4, 3}});
    EXPECT_EQ(poly.GetPixel(4, 0), kRed);
    EXPECT_EQ(poly.GetPixel(4, 3), kWhite);
    poly.Polygon({{0, 1}, {2, 1}, {2, 3}, {0, 3}});
    EXPECT_EQ(Grid(poly, kRB), (std::vector<std::string>{
                                   "RRRRR",
                                   "RRR.R",
                                   "R.R.R",
                                   "RRR..",
                               }));
}

TEST(Gdi, DottedPensFillTheirGapsOnlyWhenOpaque)
{
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        Gdi dc = Filled(9, 1, kWhite);
        dc.SelectObject(CreatePen(PS_DOT, 1, kRed));
        dc.SetBkColor(kBlue);
        dc.SetBkMode(mode);
        dc.MoveToEx(0, 0);
        dc.LineTo(5, 0);
        dc.LineTo(9, 0);   // the pattern runs on across the corner
        const std::string expected = mode == OPAQUE ? "RRRBBBRRR" : "RRR...RRR";
        EXPECT_EQ(Grid(dc, kRB)[0], expected) << mode;
    }
}

TEST(Gdi, RoundedFiguresKeepTheirCornersAndMatchTheirRegions)
{
    Gdi dc = Filled(10, 8, kWhite);
    dc.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    dc.SelectObject(CreateSolidBrush(kBlue));
    dc.RoundRect(0, 0, 10, 8, 4, 4);
    EXPECT_EQ(Grid(dc, kRB), (std::vector<std::string>{
                                 ".RRRRRRRR.",
                                 "RBBBBBBBBR",
                                 "RBBBBBBBBR",
                                 "RBBBBBBBBR",
                                 "RBBBBBBBBR",
                                 "RBBBBBBBBR",
                                 "RBBBBBBBBR",
                                 ".RRRRRRRR.",
                             }));

    const Region ellipse = CreateEllipticRgn(0, 0, 6, 6);
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 0), QPoint(0, 5), QPoint(5, 5)})
        EXPECT_FALSE(ellipse.Contains(p.x(), p.y()));
    for (const QPoint p : {QPoint(1, 0), QPoint(4, 0), QPoint(0, 1), QPoint(5, 4), QPoint(4, 5)})
        EXPECT_TRUE(ellipse.Contains(p.x(), p.y()));
    EXPECT_EQ(ellipse.Box(), (Rect{0, 0, 6, 6}));

    // A figure drawn in one colour covers exactly the pixels of its region; a polygon without
    // an outline fills exactly its region.
    struct Shape {
        Region region;
        std::function<void(Gdi&)> draw;
    };
    const QList<QPoint> triangle{{1, 1}, {11, 3}, {4, 9}};
    const Shape shapes[] = {
        {CreateEllipticRgn(1, 2, 12, 9), [](Gdi& g) { g.Ellipse(1, 2, 12, 9); }},
        {CreateRoundRectRgn(0, 1, 13, 10, 7, 5), [](Gdi& g) { g.RoundRect(0, 1, 13, 10, 7, 5); }},
        {CreatePolygonRgn(triangle), [&](Gdi& g) {
             g.SelectObject(NullPen());
             g.Polygon(triangle);
         }},
    };
    for (const Shape& shape : shapes) {
        Gdi drawn = Filled(14, 11, kWhite);
        drawn.SelectObject(CreatePen(PS_SOLID, 1, kRed));
        drawn.SelectObject(CreateSolidBrush(kRed));
        shape.draw(drawn);
        Gdi filled = Filled(14, 11, kWhite);
        filled.FillRgn(shape.region, CreateSolidBrush(kRed));
        EXPECT_EQ(drawn.Image(), filled.Image());
    }
}

TEST(Gdi, WidePensOutlineRectanglesInsideTheirBox)
{
    // A pen w pixels wide takes every pixel of the box less than w from its edge; the brush
    // fills the rest; nothing outside the box changes. Boxes thinner than two pens are all pen.
    for (const int w : {1, 2, 3, 5})
        for (const QSize box : {QSize(9, 7), QSize(4, 12), QSize(1, 1), QSize(2, 9), QSize(13, 3)}) {
            Gdi dc = Filled(16, 15, kWhite);
            dc.SelectObject(CreatePen(PS_SOLID, w, kRed));
            dc.SelectObject(CreateSolidBrush(kBlue));
            dc.Rectangle(2, 1, 2 + box.width(), 1 + box.height());
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 16; ++x) {
                    const bool in = x >= 2 && x < 2 + box.width() && y >= 1 && y < 1 + box.height();
                    const int edge = std::min({x - 2, 1 + box.width() - x, y - 1, box.height() - y});
                    const COLORREF expected = !in ? kWhite : edge < w ? kRed : kBlue;
                    ASSERT_EQ(dc.GetPixel(x, y), expected) << "pen " << w << ", box " << box.width() << "x"
                                                           << box.height() << ", pixel " << x << "," << y;
                }
        }
}

TEST(Gdi, FiguresFarLargerThanTheBitmapDrawOnlyWhatItShows)
{
    Gdi dc = Filled(6, 4, kWhite);
    dc.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    dc.SelectObject(CreateSolidBrush(kBlue));
    dc.Ellipse(-1000000, -1000000, 1000000, 1000000);
    EXPECT_EQ(CountPixels(dc, kBlue), 24);
    dc.Rectangle(-1, -1, 2000000000, 3);   // its bottom side on row 2
    EXPECT_EQ(Grid(dc, kRB), (std::vector<std::string>{"BBBBBB", "BBBBBB", "RRRRRR", "BBBBBB"}));
    dc.FillRect({2, -2000000000, 3, 2000000000}, CreateSolidBrush(kWhite));
    dc.FrameRect({-5, -2000000000, 4, 2000000000}, CreateSolidBrush(kWhite));
    dc.DrawFocusRect({-2000000000, 1, 2000000000, 2});
    EXPECT_EQ(Grid(dc, kRB)[0], "BB..BB");
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 255, 0));   // blue inverted
    EXPECT_EQ(dc.GetPixel(0, 1), kBlue);
}

TEST(Gdi, ArcsRunCounterClockwiseFromStartToEnd)
{
    // The same radial twice is the whole outline of the ellipse.
    Gdi whole = Filled(10, 10, kWhite);
    whole.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    whole.Arc(0, 0, 10, 10, 0, 0, 0, 0);
    Gdi ellipse = Filled(10, 10, kWhite);
    ellipse.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    ellipse.SelectObject(NullBrush());
    ellipse.Ellipse(0, 0, 10, 10);
    EXPECT_EQ(whole.Image(), ellipse.Image());

    // From three o'clock to twelve o'clock: the upper right quarter only.
    Gdi quarter = Filled(10, 10, kWhite);
    quarter.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    quarter.Arc(0, 0, 10, 10, 10, 5, 5, 0);
    int drawn = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (quarter.GetPixel(x, y) == kRed) {
                ++drawn;
                EXPECT_TRUE(x >= 5 && y < 5) << x << "," << y;
                EXPECT_EQ(ellipse.GetPixel(x, y), kRed);
            }
    EXPECT_GT(drawn, 4);
}

TEST(Gdi, DrawEdgeUsesTheClassicColours)
{
    const COLORREF light = GetSysColor(COLOR_3DLIGHT);
    const COLORREF hilight = GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const std::map<char, COLORREF> legend{{'.', kGreen}, {'L', light}, {'H', hilight}, {'S', shadow}, {'D', dark}};
    struct Case {
        unsigned edge;
        unsigned flags;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {EDGE_SUNKEN, BF_RECT, {"SSSSH", "SDDLH", "SLLLH", "HHHHH"}},
        {EDGE_RAISED, BF_RECT, {"LLLLD", "LHHSD", "LSSSD", "DDDDD"}},
        {EDGE_ETCHED, BF_RECT, {"SSSSH", "SHHSH", "SSSSH", "HHHHH"}},
        {BDR_RAISEDINNER, BF_RECT, {"HHHHS", "H...S", "H...S", "SSSSS"}},   // alone, on the edge
        {BDR_SUNKENOUTER, BF_TOP | BF_BOTTOM, {"SSSSS", ".....", ".....", "HHHHH"}},
    };
    for (const Case& c : cases) {
        Gdi dc = Filled(5, 4, kGreen);
        Rect rc{0, 0, 5, 4};
        dc.DrawEdge(rc, c.edge, c.flags);
        EXPECT_EQ(Grid(dc, legend), c.expected) << c.edge << " " << c.flags;
        EXPECT_EQ(rc, (Rect{0, 0, 5, 4}));   // only BF_ADJUST changes the rectangle
    }

    Gdi dc = Filled(6, 6, kGreen);
    Rect rc{0, 0, 6, 6};
    dc.DrawEdge(rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE);
    EXPECT_EQ(rc, (Rect{2, 2, 4, 4}));
    EXPECT_EQ(dc.GetPixel(2, 2), GetSysColor(COLOR_3DFACE));
}

TEST(Gdi, FocusRectangleInvertsEveryOtherPixelAndUndoesItself)
{
    Gdi dc = Filled(5, 4, kWhite);
    dc.DrawFocusRect({0, 0, 5, 4});
    EXPECT_EQ(Grid(dc, {{'.', kWhite}, {'K', kBlack}}), (std::vector<std::string>{
                                                           "K.K.K",
                                                           ".....",
                                                           "K...K",
                                                           ".K.K.",
                                                       }));

    // Over any picture a second focus rectangle restores every pixel.
    Gdi picture(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            picture.SetPixel(x, y, RGB(x * 25, y * 30, (x * y) % 256));
    const QImage before = picture.Image();
    picture.DrawFocusRect({1, 1, 8, 6});
    EXPECT_NE(picture.Image(), before);
    picture.DrawFocusRect({1, 1, 8, 6});
    EXPECT_EQ(picture.Image(), before);
}

// The keyboard's mark: a band two pixels wide that stands out by 3:1 from what it covers and what
// lies round it, whatever that is (the relative-luminance contrast ratio).
TEST(Gdi, TheKeyboardsMarkIsABandTwoPixelsWideThatStandsOutByThreeToOne)
{
    Gdi dc = Filled(8, 6, kWhite);
    dc.DrawFocusMark({1, 1, 7, 5}, {});
    EXPECT_EQ(Grid(dc, {{'.', kWhite}, {'M', RGB(10, 36, 106)}}), (std::vector<std::string>{
                                                                     "........",
                                                                     ".MMMMMM.",
                                                                     ".MMMMMM.",
                                                                     ".MMMMMM.",
                                                                     ".MMMMMM.",
                                                                     "........",
                                                                 }));
    Gdi wide = Filled(10, 8, kWhite);
    wide.DrawFocusMark({0, 0, 10, 8}, {});
    EXPECT_EQ(wide.GetPixel(1, 4), RGB(10, 36, 106));
    EXPECT_EQ(wide.GetPixel(2, 4), kWhite);   // inside the band the picture stays

    // Over any one colour, and over black and white at once, the colour chosen stands out by 3:1.
    for (int v = 0; v <= 255; v += 15)
        for (const QRgb c : {qRgb(v, v, v), qRgb(0, v / 2, v), qRgb(v, v, 0)}) {
            const QRgb mark = platform::FocusMarkColour({c});
            EXPECT_GE(platform::ContrastRatio(mark, c), 3.0) << std::hex << c;
        }
    const QRgb both = platform::FocusMarkColour({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    EXPECT_GE(platform::ContrastRatio(both, qRgb(0, 0, 0)), 3.0);
    EXPECT_GE(platform::ContrastRatio(both, qRgb(255, 255, 255)), 3.0);
    EXPECT_NEAR(platform::ContrastRatio(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0, 1e-9);
}

TEST(Gdi, BlitsApplyTheRasterOperationBitByBit)
{
    constexpr COLORREF S = RGB(0xF0, 0x0F, 0x35);
    constexpr COLORREF D = RGB(0xCC, 0x3C, 0x5A);
    constexpr COLORREF P = RGB(0xAA, 0x66, 0x0F);
    constexpr COLORREF M = 0xFFFFFF;
    struct Case {
        quint32 rop;
        COLORREF expected;
    };
    const Case cases[] = {
        {SRCCOPY, S},
        {SRCAND, S & D},
        {SRCPAINT, S | D},
        {SRCINVERT, S ^ D},
        {MERGEPAINT, (~S | D) & M},
        {NOTSRCCOPY, ~S & M},
        {SRCERASE, S & ~D & M},
        {NOTSRCERASE, ~(S | D) & M},
        {MERGECOPY, P & S},
        {PATCOPY, P},
        {PATINVERT, P ^ D},
        {PATPAINT, (P | ~S | D) & M},
        {DSTINVERT, ~D & M},
        {BLACKNESS, 0},
        {WHITENESS, M},
        {0x00B8074A, P ^ (S & (D ^ P))},   // the disabled-picture transfer
        {0x00220326, ~S & D & M},
    };
    Gdi source = Filled(1, 1, S);
    for (const Case& c : cases) {
        Gdi dc = Filled(1, 1, D);
        dc.SelectObject(CreateSolidBrush(P));
        dc.BitBlt(0, 0, 1, 1, source, 0, 0, c.rop);
        EXPECT_EQ(dc.GetPixel(0, 0), c.expected) << std::hex << c.rop;
    }

    // Offsets, destination edges and the pattern's alignment to the destination's origin.
    Gdi src = Filled(3, 2, kWhite);
    src.SetPixel(1, 0, kRed);
    src.SetPixel(2, 1, kBlue);
    Gdi dc = Filled(4, 2, kWhite);
    dc.BitBlt(2, 0, 2, 2, src, 1, 0, SRCCOPY);
    EXPECT_EQ(Grid(dc, kRB), (std::vector<std::string>{"..R.", "...B"}));
    dc.SelectObject(CreateHatchBrush(HS_VERTICAL, kBlue));
    dc.SetBkColor(kRed);
    dc.PatBlt(0, 1, 3, 1, PATCOPY);
    EXPECT_EQ(Grid(dc, kRB)[1], "BRRB");

    // A blit within one bitmap reads the pixels as they were before it.
    Gdi strip = Filled(4, 1, kWhite);
    strip.SetPixel(0, 0, kRed);
    strip.SetPixel(1, 0, kBlue);
    strip.BitBlt(1, 0, 3, 1, strip, 0, 0, SRCCOPY);
    EXPECT_EQ(Grid(strip, kRB)[0], "RRB.");

    // Stretching picks the nearest source pixel.
    Gdi two = Filled(2, 1, kRed);
    two.SetPixel(1, 0, kBlue);
    Gdi wide = Filled(4, 2, kWhite);
    wide.StretchBlt(0, 0, 4, 2, two, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(Grid(wide, kRB), (std::vector<std::string>{"RRBB", "RRBB"}));
    Gdi narrow = Filled(2, 1, kWhite);
    narrow.StretchBlt(0, 0, 2, 1, wide, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(Grid(narrow, kRB)[0], "RB");
}

TEST(Gdi, CopiesOfTheSameSizeStopAtEveryEdgeAndTheClip)
{
    // Each pixel of the source its own colour; the destination white, clipped to a ring.
    Gdi src(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            src.SetPixel(x, y, RGB(10 + 40 * x, 20 + 50 * y, 7));
    Region ring;
    CombineRgn(ring, CreateRectRgn(0, 0, 6, 5), CreateRectRgn(2, 1, 4, 3), RGN_DIFF);
    struct Case {
        int x, y, w, h, xSrc, ySrc;
        bool clipped;
    } cases[] = {
        {0, 0, 5, 4, 0, 0, false}, {-2, -1, 5, 4, 0, 0, false}, {3, 2, 5, 4, 0, 0, true},
        {1, 1, 4, 3, -1, -2, true}, {0, 0, 6, 5, 2, 1, false},  {-1, 2, 9, 9, 1, -1, true},
    };
    for (const Case& c : cases) {
        Gdi dc = Filled(6, 5, kWhite);
        if (c.clipped)
            dc.SelectClipRgn(&ring);
        dc.BitBlt(c.x, c.y, c.w, c.h, src, c.xSrc, c.ySrc, SRCCOPY);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const int sx = x - c.x + c.xSrc, sy = y - c.y + c.ySrc;
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 && sx < 5 &&
                                    sy >= 0 && sy < 4 && (!c.clipped || !(x >= 2 && x < 4 && y >= 1 && y < 3));
                EXPECT_EQ(dc.GetPixel(x, y), inside ? src.GetPixel(sx, sy) : kWhite)
                    << x << "," << y << " of the copy to " << c.x << "," << c.y;
            }
    }
}

TEST(Gdi, PicturesBlendByTheirAlphaStretchedStoppingAtEveryEdgeAndTheClip)
{
    // A picture of 4 x 3 pixels, each its own colour, clear, half, mostly and fully opaque in turn.
    QImage picture(4, 3, QImage::Format_ARGB32);
    const int alphas[] = {0, 128, 200, 255};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgba(30 + 60 * x, 40 + 70 * y, 90, alphas[(x + y) % 4]));
    Region ring;
    CombineRgn(ring, CreateRectRgn(0, 0, 7, 6), CreateRectRgn(2, 1, 5, 4), RGN_DIFF);
    struct Case {
        int x, y, w, h;
        bool clipped;
    } cases[] = {
        {0, 0, 0, 0, false}, {1, 1, 0, 0, true},  {-2, -1, 4, 3, false}, {0, 0, 7, 6, true},
        {3, 2, 8, 5, false}, {-3, 1, 9, 2, true}, {2, -2, 3, 9, false},
    };
    const COLORREF ground = RGB(200, 10, 60);
    for (const Case& c : cases) {
        Gdi dc = Filled(7, 6, ground);
        if (c.clipped)
            dc.SelectClipRgn(&ring);
        dc.DrawImage(c.x, c.y, c.w, c.h, picture);
        const int w = c.w > 0 ? c.w : 4, h = c.h > 0 ? c.h : 3;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x) {
                COLORREF want = ground;
                const bool inside = x >= c.x && x < c.x + w && y >= c.y && y < c.y + h &&
                                    (!c.clipped || !(x >= 2 && x < 5 && y >= 1 && y < 4));
                if (inside) {
                    const QRgb s = picture.pixel((x - c.x) * 4 / w, (y - c.y) * 3 / h);
                    const int a = qAlpha(s);
                    const auto mix = [a](int sc, int dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
                    want = RGB(mix(qRed(s), 200), mix(qGreen(s), 10), mix(qBlue(s), 60));
                }
                EXPECT_EQ(dc.GetPixel(x, y), want) << x << "," << y << " of the picture at " << c.x << "," << c.y
                                                   << " in " << w << "x" << h;
            }
    }
}

TEST(Gdi, BrushesHatchAndTileFromTheOrigin)
{
    Gdi dc = Filled(9, 3, kWhite);
    dc.SetBkColor(kBlue);
    dc.FillRect({0, 0, 9, 3}, CreateHatchBrush(HS_VERTICAL, kRed));
    EXPECT_EQ(Grid(dc, kRB), (std::vector<std::string>{"RBBBBBBBR", "RBBBBBBBR", "RBBBBBBBR"}));

    Gdi transparent = Filled(3, 2, kWhite);
    transparent.SetBkMode(TRANSPARENT);
    transparent.FillRect({0, 0, 3, 2}, CreateHatchBrush(HS_HORIZONTAL, kRed));
    EXPECT_EQ(Grid(transparent, kRB), (std::vector<std::string>{"RRR", "..."}));

    QImage tile(2, 1, QImage::Format_RGB32);
    tile.setPixel(0, 0, ToQRgb(kRed));
    tile.setPixel(1, 0, ToQRgb(kBlue));
    Gdi tiled = Filled(5, 1, kWhite);
    tiled.FillRect({1, 0, 5, 1}, CreatePatternBrush(tile));
    EXPECT_EQ(Grid(tiled, kRB)[0], ".BRBR");
}

TEST(Gdi, RegionsCombineOffsetAndClip)
{
    const Region a = CreateRectRgn(0, 0, 4, 4);
    const Region b = CreateRectRgn(2, 2, 6, 6);
    struct Case {
        int mode;
        int type;
        int area;
    };
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, 4},
        {RGN_OR, COMPLEXREGION, 28},
        {RGN_XOR, COMPLEXREGION, 24},
        {RGN_DIFF, COMPLEXREGION, 12},
        {RGN_COPY, SIMPLEREGION, 16},
    };
    for (const Case& c : cases) {
        Region r;
        EXPECT_EQ(CombineRgn(r, a, b, c.mode), c.type) << c.mode;
        EXPECT_EQ(Area(r), c.area) << c.mode;
    }
    Region unchanged = a;
    EXPECT_EQ(CombineRgn(unchanged, a, b, 9), REGION_ERROR);
    EXPECT_EQ(unchanged, a);
    Region none;
    EXPECT_EQ(CombineRgn(none, a, CreateRectRgn(10, 10, 12, 12), RGN_AND), NULLREGION);

    Region moved = a;
    EXPECT_EQ(OffsetRgn(moved, 3, -1), SIMPLEREGION);
    EXPECT_EQ(moved.Box(), (Rect{3, -1, 7, 3}));
    EXPECT_EQ(CreateRectRgn(4, 4, 0, 0), a);   // put right first

    // A rectangle as a polygon holds the same pixels; the fill mode decides a hole.
    EXPECT_EQ(CreatePolygonRgn({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), a);
    const QList<QPoint> nested{{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
    EXPECT_FALSE(CreatePolygonRgn(nested, ALTERNATE).Contains(3, 3));
    EXPECT_TRUE(CreatePolygonRgn(nested, WINDING).Contains(3, 3));
    EXPECT_EQ(Area(CreatePolygonRgn(nested, ALTERNATE)), 32);

    // Filling, framing and clipping.
    Gdi dc = Filled(6, 5, kWhite);
    Region ring;
    CombineRgn(ring, CreateRectRgn(0, 0, 6, 5), CreateRectRgn(2, 2, 4, 3), RGN_DIFF);
    dc.FrameRgn(ring, CreateSolidBrush(kRed), 1, 1);
    EXPECT_EQ(Grid(dc, kRB), (std::vector<std::string>{
                                 "RRRRRR",
                                 "R.RR.R",
                                 "RR..RR",
                                 "R.RR.R",
                                 "RRRRRR",
                             }));
    const Region clip = CreateRectRgn(0, 0, 3, 5);
    EXPECT_EQ(dc.SelectClipRgn(&clip), SIMPLEREGION);
    dc.FillRect({0, 0, 6, 5}, CreateSolidBrush(kBlue));
    EXPECT_EQ(dc.SetPixel(4, 0, kBlue), CLR_INVALID);
    EXPECT_EQ(CountPixels(dc, kBlue), 15);
    dc.SelectClipRgn(nullptr);
    EXPECT_FALSE(dc.GetClipRgn().has_value());
    EXPECT_EQ(dc.SetPixel(4, 0, kBlue), kBlue);
    EXPECT_EQ(dc.GetPixel(6, 0), CLR_INVALID);
}

TEST(Gdi, DeviceIndependentPixelsRunBottomUpInBlueGreenRed)
{
    Gdi dc = Filled(3, 2, kWhite);
    dc.SetPixel(0, 0, RGB(1, 2, 3));
    dc.SetPixel(2, 1, RGB(4, 5, 6));
    const QByteArray bits = dc.GetDIBits24(0, 0, 3, 2);
    ASSERT_EQ(bits.size(), 24);   // rows of 9 bytes padded to 12
    const QByteArray bottom = bits.left(12);
    const QByteArray top = bits.mid(12, 12);
    EXPECT_EQ(bottom.mid(6, 3), QByteArray("\x06\x05\x04", 3));
    EXPECT_EQ(top.left(3), QByteArray("\x03\x02\x01", 3));
    EXPECT_EQ(top.mid(9, 3), QByteArray(3, '\0'));   // padding

    Gdi copy = Filled(3, 2, kBlack);
    EXPECT_EQ(copy.SetDIBitsToDevice24(0, 0, 3, 2, bits), 2);
    EXPECT_EQ(copy.Image(), dc.Image());
}

TEST(Gdi, TextIsMeasuredPlacedAndClippedByItsFlags)
{
    Gdi dc = Filled(120, 40, kWhite);
    dc.SelectObject(MakeFont(QStringLiteral("Tahoma"), 8.25));
    const QSize file = dc.GetTextExtentPoint32(QStringLiteral("File"));
    ASSERT_GT(file.width(), 0);
    EXPECT_EQ(file.height(), 13);   // Tahoma 8.25 pt: 11 + 2 pixels

    struct Case {
        QString text;
        unsigned flags;
        int width;
        int height;
    };
    const int amp = dc.GetTextExtentPoint32(QStringLiteral("A&B")).width();
    const Case cases[] = {
        {QStringLiteral("&File"), DT_SINGLELINE, file.width(), 13},
        {QStringLiteral("&File"), DT_SINGLELINE | DT_NOPREFIX, dc.GetTextExtentPoint32(QStringLiteral("&File")).width(), 13},
        {QStringLiteral("A&&B"), DT_SINGLELINE, amp, 13},
        {QStringLiteral("File\r\nFile"), 0, file.width(), 26},
        {QStringLiteral("File File"), DT_WORDBREAK, file.width(), 26},   // a rectangle too narrow for both
    };
    for (const Case& c : cases) {
        Rect rc{5, 5, 5 + file.width() + 4, 30};
        EXPECT_EQ(dc.DrawText(c.text, rc, c.flags | DT_CALCRECT), c.height) << c.text.toStdString();
        EXPECT_EQ(rc, (Rect{5, 5, 5 + c.width, 5 + c.height})) << c.text.toStdString();
    }
    EXPECT_EQ(CountPixels(dc, kWhite), 120 * 40);   // measuring draws nothing

    Rect shortened{0, 0, file.width() * 2, 13};
    dc.DrawText(QStringLiteral("FileFileFile"), shortened, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(shortened.Width(), file.width() * 2);

    // Centred in a box: the glyphs stay inside it and are about centred; nothing outside.
    Rect box{10, 8, 110, 32};
    dc.SetTextColor(kRed);
    dc.SetBkMode(TRANSPARENT);
    const int offset = dc.DrawText(QStringLiteral("File"), box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EXPECT_EQ(offset, (24 - 13) / 2 + 13);
    int minX = 999, maxX = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (dc.GetPixel(x, y) == kRed) {
                EXPECT_TRUE(box.Contains(x, y)) << x << "," << y;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_NEAR((minX + maxX + 1) / 2.0, 60.0, 2.0);

    // Clipping to the rectangle, and the background of opaque text.
    Gdi small = Filled(40, 20, kBlack);
    small.SetTextColor(kRed);
    small.SetBkColor(kWhite);
    Rect tight{2, 2, 12, 10};
    small.DrawText(QStringLiteral("File File"), tight, DT_SINGLELINE);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (small.GetPixel(x, y) != kBlack) {
                EXPECT_TRUE(tight.Contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(CountPixels(small, kWhite), 0);
}

namespace {

// A line of text as QPainter draws its characters one at a time, each at the sum of the advances
// before it (a pixel more each in an emboldened font), in the font the layer renders (black on
// white): the drawing of text before it went as one run of glyphs.
QImage DrawnCharacterByCharacter(const QFont& font, const QString& text, int w, int h, int x, int y)
{
    const TextRendering rendering = TextRenderingOf(font);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(rendering.font);
    painter.setPen(Qt::black);
    const QFontMetrics fm(rendering.font);
    int pen = x;
    for (const QChar c : text) {
        painter.drawText(QPoint(pen, y + rendering.ascent), QString(c));
        if (rendering.embolden)
            painter.drawText(QPoint(pen + 1, y + rendering.ascent), QString(c));
        pen += fm.horizontalAdvance(c) + (rendering.embolden ? 1 : 0);
    }
    return image;
}

}  // namespace

// Bold text in a face drawn emboldened (each glyph a second time a pixel to the right) takes that
// pixel in each advance, as the measurements do: narrow neighbours stay apart ("ll" is two
// strokes, "Availability" keeps its l), and the measured width holds the ink.
TEST(Gdi, EmboldenedLettersStayApart)
{
    int emboldened = 0;
    for (const auto& [face, points] : {std::pair{"MS Sans Serif", 8.25}, std::pair{"Tahoma", 8.25}, std::pair{"Tahoma", 12.0}}) {
        SCOPED_TRACE(std::string(face) + " " + std::to_string(points));
        const QFont font = MakeFont(QString::fromLatin1(face), points, true);
        const TextRendering rendering = TextRenderingOf(font);
        if (!rendering.embolden)
            continue;
        ++emboldened;
        Gdi line = Filled(120, 30, kWhite);
        line.SetBkMode(TRANSPARENT);
        line.SelectObject(font);
        const QString text = QStringLiteral("lllll");
        line.TextOut(4, 4, text);
        // The strokes on the row just above the base line.
        const int y = 4 + rendering.ascent - 2;
        int strokes = 0, right = 0;
        for (int x = 0; x < 120; ++x) {
            const bool ink = line.GetPixel(x, y) == kBlack;
            if (ink && (x == 0 || line.GetPixel(x - 1, y) != kBlack))
                ++strokes;
            if (ink)
                right = x;
        }
        EXPECT_EQ(strokes, int(text.size()));
        EXPECT_LT(right, 4 + line.GetTextExtentPoint32(text).width());
    }
    EXPECT_GT(emboldened, 0);
}

// A line of text is its characters drawn one by one, each where the advances before it end: no
// kerning, no ligatures, nothing shown for a soft hyphen. Faces lacking a character and
// underlined or bold fonts included.
TEST(Gdi, TextIsItsCharactersSideBySide)
{
    const struct {
        const char* face;
        double points;
        bool bold;
        bool underline;
    } fonts[] = {{"MS Sans Serif", 8.25, false, false}, {"Tahoma", 8.25, false, false}, {"Tahoma", 8.25, true, false},
                 {"Tahoma", 12, true, false},           {"DejaVu Sans", 9, false, true},  {"Arial", 10, false, false}};
    const QString texts[] = {QStringLiteral("AV To Wa yo 0,1 ff fi"), QString::fromUtf8("Ärger über Öl µ ± ½"),
                             QString::fromUtf8("x \u2264 y \u2192 \u03a3"), QString::fromUtf8("Wind\u00adkraft\u00ad")};
    for (const auto& f : fonts)
        for (const QString& text : texts) {
            const QFont font = MakeFont(QString::fromLatin1(f.face), f.points, f.bold, false, f.underline);
            Gdi line = Filled(320, 24, kWhite);
            line.SetBkMode(TRANSPARENT);
            line.SelectObject(font);
            line.TextOut(4, 4, text);
            EXPECT_GT(CountPixels(line, kBlack), 0);
            EXPECT_TRUE(line.Image() == DrawnCharacterByCharacter(font, text, 320, 24, 4, 4))
                << f.face << " " << f.points << " " << text.toStdString();
        }
}

// Characters that shaping hides (soft hyphen, zero-width space and joiner, word joiner, byte order
// mark) draw nothing inside a line and keep their advance: "H", the character and "H" draw both
// letters as far apart as the first letter and the character advance.
TEST(Gdi, CharactersHiddenByShapingKeepTheirAdvanceAndDrawNothing)
{
    const char16_t hidden[] = {0x00AD, 0x200B, 0x200D, 0x2060, 0xFEFF};
    for (const char* face : {"MS Sans Serif", "Tahoma", "DejaVu Sans"})
        for (const char16_t c : hidden) {
            const QFont font = MakeFont(QString::fromLatin1(face), 9);
            const QString h = QStringLiteral("H");
            Gdi line = Filled(60, 20, kWhite);
            Gdi apart = Filled(60, 20, kWhite);
            for (Gdi* dc : {&line, &apart}) {
                dc->SetBkMode(TRANSPARENT);
                dc->SelectObject(font);
            }
            line.TextOut(4, 2, h + QChar(c) + h);
            apart.TextOut(4, 2, h);
            apart.TextOut(4 + apart.GetTextExtentPoint32(h + QChar(c)).width(), 2, h);
            EXPECT_TRUE(line.Image() == apart.Image()) << face << " U+" << std::hex << unsigned(c);
        }
}

TEST(Gdi, PrefixUnderlinesOneCharacterBelowTheBaseLine)
{
    const QFont font = MakeFont(QStringLiteral("Tahoma"), 8.25);
    Gdi plain = Filled(30, 15, kWhite);
    Gdi marked = Filled(30, 15, kWhite);
    for (Gdi* dc : {&plain, &marked})
        dc->SelectObject(font);
    Rect rc{0, 0, 30, 15};
    plain.DrawText(QStringLiteral("ab"), rc, DT_SINGLELINE);
    marked.DrawText(QStringLiteral("a&b"), rc, DT_SINGLELINE);
    const int aWidth = plain.GetTextExtentPoint32(QStringLiteral("a")).width();
    const int bWidth = plain.GetTextExtentPoint32(QStringLiteral("b")).width();
    int differing = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 30; ++x)
            if (plain.GetPixel(x, y) != marked.GetPixel(x, y)) {
                ++differing;
                EXPECT_EQ(y, 12);   // ascent 11, one row below the base line
                EXPECT_GE(x, aWidth);
                EXPECT_LT(x, aWidth + bWidth);
            }
    EXPECT_GT(differing, 0);
}

TEST(Gdi, DrawStateEmbossesDisabledInk)
{
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const std::map<char, COLORREF> legend{{'F', face},
                                          {'H', GetSysColor(COLOR_3DHILIGHT)},
                                          {'S', GetSysColor(COLOR_3DSHADOW)},
                                          {'R', kRed}};
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 255, 255));   // white is no ink
    picture.setPixel(1, 0, qRgb(0, 0, 0));
    picture.setPixel(2, 0, qRgb(200, 0, 0));

    Gdi disabled = Filled(5, 3, face);
    disabled.DrawState(picture, 0, 0, DST_BITMAP | DSS_DISABLED);
    EXPECT_EQ(Grid(disabled, legend), (std::vector<std::string>{"FSSFF", "FFHHF", "FFFFF"}));

    Gdi mono = Filled(5, 3, face);
    const Brush red = CreateSolidBrush(kRed);
    mono.DrawState(picture, 1, 1, DST_BITMAP | DSS_MONO, &red);
    EXPECT_EQ(Grid(mono, legend), (std::vector<std::string>{"FFFFF", "FFRRF", "FFFFF"}));

    // An icon's transparent pixels are neither drawn nor ink.
    QImage icon(2, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(0, 0, 0, 0));
    icon.setPixel(1, 0, qRgba(255, 0, 0, 255));
    Gdi normal = Filled(3, 1, face);
    normal.DrawState(icon, 0, 0, DST_ICON);
    EXPECT_EQ(Grid(normal, legend)[0], "FRF");

    // Disabled text: only the two emboss colours, the light copy one pixel right and down.
    Gdi text = Filled(40, 16, face);
    text.SelectObject(MakeFont(QStringLiteral("Tahoma"), 8.25));
    text.DrawState(QStringLiteral("&Ok"), 2, 1, 0, 0, DST_PREFIXTEXT | DSS_DISABLED);
    EXPECT_EQ(CountPixels(text, face) + CountPixels(text, GetSysColor(COLOR_3DHILIGHT)) +
                  CountPixels(text, GetSysColor(COLOR_3DSHADOW)),
              40 * 16);
    EXPECT_GT(CountPixels(text, GetSysColor(COLOR_3DSHADOW)), 0);
    EXPECT_GT(CountPixels(text, GetSysColor(COLOR_3DHILIGHT)), 0);
}

TEST(Gdi, BoldCaptionsHaveVisiblyMoreInkThanRegularOnes)
{
    // Captions of the title bars and frames, regular against bold, at the sizes in use.
    const QString caption = QStringLiteral("Energy Supply Options");
    auto ink = [&](const QString& face, double points, bool bold) {
        Gdi dc = Filled(220, 30, kWhite);
        dc.SetBkMode(TRANSPARENT);
        dc.SelectObject(MakeFont(face, points, bold));
        dc.TextOut(2, 2, caption);
        return CountPixels(dc, kBlack);
    };
    for (const QString& face : {QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")})
        for (const double points : {8.25, 9.0, 9.75, 11.25, 12.0, 14.25}) {
            const int regular = ink(face, points, false);
            const int bold = ink(face, points, true);
            ASSERT_GT(regular, 0);
            // At least a fifth more ink: a stroke of one pixel more on most stems.
            EXPECT_GE(bold * 5, regular * 6) << face.toStdString() << " " << points << ": " << regular << " / " << bold;
        }
}
