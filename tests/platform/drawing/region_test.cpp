// Pixel sets of regions under the integer-point rule: the pixel (x, y) belongs to a shape when the
// point (x, y) lies inside it, points on left and top edges counting as inside and points on right
// and bottom edges as outside. The expected pixels are worked out by hand from that rule.
#include "RegionArea.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Region.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// The region within w x h as rows of 'X' (inside) and '.' (outside).
std::vector<std::string> Rows(const Region& r, int w, int h)
{
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += r.Contains(x, y) ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(Region, PolygonsHoldThePixelsWhosePointsLieInside)
{
    struct Case {
        const char* name;
        QList<QPoint> points;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // The sloped side runs through the points (4,0) (3,1) (2,2) (1,3): a right edge, so out.
        {"upper-left triangle", {{0, 0}, {4, 0}, {0, 4}}, {"XXXX.", "XXX..", "XX...", "X....", "....."}},
        // The same slope as a left edge: the points on it are in; the bottom row is out.
        {"lower-left triangle", {{0, 0}, {4, 4}, {0, 4}}, {".....", "X....", "XX...", "XXX..", "....."}},
        // Left corners in, right and bottom corners out, the top vertex alone is no span.
        {"diamond", {{2, 0}, {4, 2}, {2, 4}, {0, 2}}, {".....", ".XX..", "XXXX.", ".XX..", "....."}},
        // Crossings between whole columns: x = 2.5 takes the column 2.
        {"arrow head", {{0, 0}, {5, 2}, {0, 4}}, {"......", "XXX...", "XXXXX.", "XXX...", "......"}},
    };
    for (const Case& c : cases) {
        const int w = int(c.rows[0].size());
        const int h = int(c.rows.size());
        EXPECT_EQ(Rows(CreatePolygonRgn(c.points), w, h), c.rows) << c.name;
        // The drawing layer fills the same pixels.
        Gdi dc(w, h);
        dc.SelectObject(NullPen());
        dc.SelectObject(CreateSolidBrush(RGB(255, 255, 255)));
        dc.Polygon(c.points);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(dc.GetPixel(x, y) != 0, c.rows[size_t(y)][size_t(x)] == 'X') << c.name << " " << x << "," << y;
    }
}

TEST(Region, EachTriangularCornerCutOfAButtonRemovesThreePixels)
{
    // The outline of a 75 x 23 button: the rectangle (0, 0)-(76, 24) less four corner triangles,
    // shown within the window's 75 x 23 pixels.
    const int SW = 75;
    const int SH = 23;
    const QList<QPoint> cuts[] = {
        {{0, 0}, {2, 0}, {0, 2}},
        {{0, SH}, {3, SH}, {0, SH - 3}},
        {{SW, 0}, {SW - 2, 0}, {SW, 2}},
        {{SW, SH}, {SW - 3, SH}, {SW, SH - 3}},
    };
    const std::set<std::pair<int, int>> removed[] = {
        {{0, 0}, {1, 0}, {0, 1}},
        {{0, 21}, {0, 22}, {1, 22}},
        {{73, 0}, {74, 0}, {74, 1}},
        {{74, 21}, {73, 22}, {74, 22}},
    };
    Region outline = CreateRectRgn(0, 0, SW + 1, SH + 1);
    for (const QList<QPoint>& cut : cuts) {
        const Region triangle = CreatePolygonRgn(cut, WINDING);
        EXPECT_EQ(Area(triangle), 3);
        CombineRgn(outline, outline, triangle, RGN_DIFF);
    }
    CombineRgn(outline, outline, CreateRectRgn(0, 0, SW, SH), RGN_AND);
    EXPECT_EQ(Area(outline), SW * SH - 12);
    for (int i = 0; i < 4; ++i)
        for (const auto& [x, y] : removed[i])
            EXPECT_FALSE(outline.Contains(x, y)) << i << ": " << x << "," << y;
}

TEST(Region, CurvesAreSymmetricWithinTheirBox)
{
    // The ellipse in (0, 0)-(8, 6) is inscribed in the area of the pixels 0..7 and 0..5: centre
    // (3.5, 2.5), half axes 4 and 3. Row 0 (dy = -2.5) reaches 4 * sqrt(1 - (2.5/3)^2) = 2.21
    // from the centre, so columns 2..5; row 1 (dy = -1.5) reaches 3.46, columns 1..6.
    EXPECT_EQ(Rows(CreateEllipticRgn(0, 0, 8, 6), 8, 6), (std::vector<std::string>{
                                                             "..XXXX..",
                                                             ".XXXXXX.",
                                                             "XXXXXXXX",
                                                             "XXXXXXXX",
                                                             ".XXXXXX.",
                                                             "..XXXX..",
                                                         }));
    // Corners of radius 2 in (0, 0)-(9, 7): row 0 (dy = -1.5 from the corner centre) reaches
    // 2 * sqrt(1 - 0.5625) = 1.32 from it, so the corner pixel goes; row 1 keeps it.
    EXPECT_EQ(Rows(CreateRoundRectRgn(0, 0, 9, 7, 4, 4), 9, 7), (std::vector<std::string>{
                                                                   ".XXXXXXX.",
                                                                   "XXXXXXXXX",
                                                                   "XXXXXXXXX",
                                                                   "XXXXXXXXX",
                                                                   "XXXXXXXXX",
                                                                   "XXXXXXXXX",
                                                                   ".XXXXXXX.",
                                                               }));

    // Every size: the set mirrors onto itself across both axes; an ellipse at least 3 pixels
    // across has the given box, as a rectangle has (right and bottom edges outside).
    for (int w = 1; w <= 13; ++w)
        for (int h = 1; h <= 13; ++h) {
            const Region shapes[] = {CreateEllipticRgn(2, 3, 2 + w, 3 + h), CreateRoundRectRgn(2, 3, 2 + w, 3 + h, 5, 3)};
            if (w >= 3 && h >= 3) {
                EXPECT_EQ(shapes[0].Box(), (Rect{2, 3, 2 + w, 3 + h})) << w << "x" << h;
            }
            for (const Region& r : shapes) {
                for (int y = 3; y < 3 + h; ++y)
                    for (int x = 2; x < 2 + w; ++x) {
                        const int mx = 2 + (2 + w - 1 - x);
                        const int my = 3 + (3 + h - 1 - y);
                        ASSERT_EQ(r.Contains(x, y), r.Contains(mx, y)) << w << "x" << h << " " << x << "," << y;
                        ASSERT_EQ(r.Contains(x, y), r.Contains(x, my)) << w << "x" << h << " " << x << "," << y;
                    }
            }
        }
}

TEST(Region, RectanglesBeyondTheIntRangeKeepTheirExtentWithinIt)
{
    const Rect huge{-5, -2000000000, 4, 2000000000};
    EXPECT_EQ(huge.Width(), 9);
    EXPECT_EQ(huge.Height(), INT_MAX);
    EXPECT_FALSE(huge.IsEmpty());
    const Rect flipped{2000000000, 0, -2000000000, 1};
    EXPECT_EQ(flipped.Width(), INT_MIN);
    EXPECT_TRUE(flipped.IsEmpty());
}
