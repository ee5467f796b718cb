#pragma once
// Rectangles and regions of the drawing layer, in pixels with the origin at the top left.
//
// A Rect is the system's RECT: left and top are inside it, right and bottom are the first column
// and row outside it. Regions follow the same rule: CreateRectRgn(0, 0, 10, 5) holds the pixels
// x 0..9, y 0..4. A Region is a value (no handle to delete); the same Region serves as a clip
// region of a Gdi and as the window region of a widget (SetWindowRgn).
//
// Every region follows the integer-point rule of the drawing system: the pixel (x, y) is the
// point (x, y), and it belongs to a shape when that point lies inside the shape's outline.
//
// Polygons: a point on a left or top edge counts as inside, one on a right or bottom edge as
// outside (a vertex counts with the edges it starts), so the polygon (0,0) (10,0) (10,5) (0,5)
// holds the same pixels as CreateRectRgn(0, 0, 10, 5), and the triangle (0,0) (2,0) (0,2) holds
// the three pixels (0,0), (1,0) and (0,1).
//
// Curves: the box of CreateEllipticRgn(l, t, r, b) holds the pixels l..r-1 and t..b-1, like a
// rectangle, and the ellipse is the one inscribed in the area those pixels cover, from
// (l - 0.5, t - 0.5) to (r - 0.5, b - 0.5); a pixel belongs when its point lies inside or on it.
// So an ellipse is symmetric within its box and, from 3 pixels across, reaches all four sides of
// it, as the rectangle of the same box does. CreateRoundRectRgn
// rounds each corner of its box the same way with a quarter of the ellipse w wide and h high that
// fits in that corner. Gdi's Ellipse, RoundRect and Polygon fill the same pixel sets.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace platform {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The extent, held to the int range for rectangles wider than it (such as one from -2e9 to 2e9).
    constexpr int Width() const { return Clamped(static_cast<long long>(right) - left); }
    constexpr int Height() const { return Clamped(static_cast<long long>(bottom) - top); }
    // No pixel inside (IsRectEmpty).
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    // PtInRect: left <= x < right and top <= y < bottom.
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // OffsetRect and InflateRect.
    constexpr Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr Rect Inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    static Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

private:
    static constexpr int Clamped(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }
};

// Region types (the result of CombineRgn and OffsetRgn).
enum RegionType : int {
    REGION_ERROR = 0,
    NULLREGION = 1,
    SIMPLEREGION = 2,
    COMPLEXREGION = 3,
};

// CombineRgn modes.
enum CombineMode : int {
    RGN_AND = 1,
    RGN_OR = 2,
    RGN_XOR = 3,
    RGN_DIFF = 4,
    RGN_COPY = 5,
};

// Polygon fill modes.
enum PolyFillMode : int {
    ALTERNATE = 1,
    WINDING = 2,
};

class Region {
public:
    Region() = default;   // empty
    explicit Region(const QRegion& region) : rgn_(region) {}

    const QRegion& ToQRegion() const { return rgn_; }
    int Type() const;
    bool IsEmpty() const { return rgn_.isEmpty(); }
    // GetRgnBox: the smallest rectangle holding the region; all zero when it is empty.
    Rect Box() const;
    // PtInRegion.
    bool Contains(int x, int y) const { return rgn_.contains(QPoint(x, y)); }
    // EqualRgn: the same pixels.
    friend bool operator==(const Region& a, const Region& b) { return a.rgn_ == b.rgn_; }

private:
    QRegion rgn_;
};

// A rectangle given the wrong way round (right < left, bottom < top) is put right first.
Region CreateRectRgn(int left, int top, int right, int bottom);
Region CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
Region CreateEllipticRgn(int left, int top, int right, int bottom);
Region CreatePolygonRgn(const QList<QPoint>& points, int fillMode = ALTERNATE);

// dest := a combined with b (mode RGN_COPY takes a alone); returns the region type of dest, or
// REGION_ERROR for an unknown mode (dest is then left as it was). dest may be a or b.
int CombineRgn(Region& dest, const Region& a, const Region& b, int mode);
// Moves the region; returns its type.
int OffsetRgn(Region& region, int dx, int dy);

// The window region of a widget: only the pixels inside it are shown and take mouse input.
// region nullptr removes the window region (the whole widget shows again). An empty region hides
// the whole widget. redraw repaints the widget at once.
void SetWindowRgn(QWidget* window, const Region* region, bool redraw);
// The window region set last, or nothing when the widget has none.
std::optional<Region> GetWindowRgn(const QWidget* window);

namespace detail {

// The pixel rows of a shape: rows[i] holds the spans [x0, x1) of row top + i, in order of x,
// neither overlapping nor touching.
struct Spans {
    int top = 0;
    std::vector<std::vector<std::pair<int, int>>> rows;
};
// The pixels of the rounded rectangle in the box (normalised); width or height 0 gives the plain
// rectangle, and both as large as the box give the ellipse. With a limit only the rows and
// columns inside it are computed (drawing needs no more than the bitmap and a margin).
Spans RoundRectSpans(int left, int top, int right, int bottom, int width, int height, const QRect* limit = nullptr);
Spans PolygonSpans(const QList<QPoint>& points, int fillMode, const QRect* limit = nullptr);
QRegion RegionFromSpans(const Spans& spans);

}  // namespace detail

}  // namespace platform
