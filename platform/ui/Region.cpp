#include "platform/ui/Region.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// Tolerance for centres that lie exactly on a curve or an edge.
constexpr double kEps = 1e-9;

// The dynamic property of a widget that holds the window region set through SetWindowRgn.
constexpr char kWindowRgnProperty[] = "platform_windowRgn";

void Normalise(int& a, int& b)
{
    if (b < a)
        std::swap(a, b);
}

}  // namespace

int Region::Type() const
{
    if (rgn_.isEmpty())
        return NULLREGION;
    return rgn_.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Rect Region::Box() const
{
    if (rgn_.isEmpty())
        return {};
    return Rect::FromQRect(rgn_.boundingRect());
}

namespace detail {

Spans RoundRectSpans(int left, int top, int right, int bottom, int width, int height, const QRect* limit)
{
    Normalise(left, right);
    Normalise(top, bottom);
    Spans spans;
    spans.top = top;
    const double w = double(right) - double(left);
    const double h = double(bottom) - double(top);
    if (w <= 0 || h <= 0)
        return spans;
    // The corner ellipse, at most as large as the box.
    const double a = std::min(std::abs(double(width)), w) / 2.0;
    const double b = std::min(std::abs(double(height)), h) / 2.0;
    int yFrom = top;
    int yTo = bottom;
    int xMin = left;
    int xMax = right;
    if (limit) {
        yFrom = std::max(top, limit->top());
        yTo = std::min(bottom, limit->top() + limit->height());
        xMin = std::max(left, limit->left());
        xMax = std::min(right, limit->left() + limit->width());
    }
    spans.top = yFrom;
    if (yTo <= yFrom)
        return spans;
    spans.rows.resize(size_t(yTo - yFrom));
    // In coordinates shifted by half a pixel, so that the box's pixels cover [left, right) and
    // [top, bottom): the point of pixel (x, y) is (x + 0.5, y + 0.5).
    for (int y = yFrom; y < yTo; ++y) {
        const double py = y + 0.5;
        double dy = 0;
        bool corner = false;
        if (a > 0 && b > 0) {
            if (py < top + b) {
                dy = py - (top + b);
                corner = true;
            } else if (py > bottom - b) {
                dy = py - (bottom - b);
                corner = true;
            }
        }
        int x0 = left;
        int x1 = right;
        if (corner) {
            const double t = 1.0 - (dy / b) * (dy / b);
            if (t < -kEps)
                continue;
            const double half = a * std::sqrt(std::max(t, 0.0));
            // Pixels whose points lie within [left + a - half, right - a + half].
            x0 = std::max(left, int(std::ceil(left + a - half - 0.5 - kEps)));
            x1 = std::min(right, int(std::floor(right - a + half - 0.5 + kEps)) + 1);
        }
        x0 = std::max(x0, xMin);
        x1 = std::min(x1, xMax);
        if (x1 > x0)
            spans.rows[size_t(y - yFrom)].push_back({x0, x1});
    }
    return spans;
}

Spans PolygonSpans(const QList<QPoint>& points, int fillMode, const QRect* limit)
{
    Spans spans;
    if (points.size() < 3)
        return spans;
    int top = points[0].y();
    int bottom = top;
    for (const QPoint& p : points) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    int xMin = INT_MIN;
    int xMax = INT_MAX;
    if (limit) {
        top = std::max(top, limit->top());
        bottom = std::min(bottom, limit->top() + limit->height());
        xMin = limit->left();
        xMax = limit->left() + limit->width();
    }
    spans.top = top;
    if (bottom <= top)
        return spans;
    spans.rows.resize(size_t(bottom - top));
    // Where an edge crosses row y, as the first whole column at or right of the crossing
    // (computed exactly: a crossing on a whole column is that column).
    struct Crossing {
        long long x;
        int dir;
    };
    std::vector<Crossing> crossings;
    const qsizetype n = points.size();
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (qsizetype i = 0; i < n; ++i) {
            const QPoint p = points[i];
            const QPoint q = points[(i + 1) % n];
            if (p.y() == q.y())
                continue;
            // An edge holds its upper end and not its lower one, so a row through a vertex counts
            // the vertex once and a bottom edge holds no row.
            if (y < std::min(p.y(), q.y()) || y >= std::max(p.y(), q.y()))
                continue;
            // x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y), rounded up.
            __int128 num = __int128(y - (long long)p.y()) * ((long long)q.x() - p.x());
            __int128 den = (long long)q.y() - p.y();
            if (den < 0) {
                num = -num;
                den = -den;
            }
            __int128 quot = num / den;
            if (num % den != 0 && num > 0)
                ++quot;
            crossings.push_back({(long long)p.x() + (long long)quot, q.y() > p.y() ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        auto& row = spans.rows[size_t(y - top)];
        auto add = [&row, xMin, xMax](long long xa, long long xb) {
            // The pixels from a left crossing up to, not including, a right one.
            const int x0 = int(std::clamp<long long>(xa, xMin, xMax));
            const int x1 = int(std::clamp<long long>(xb, xMin, xMax));
            if (x1 <= x0)
                return;
            if (!row.empty() && x0 <= row.back().second)
                row.back().second = std::max(row.back().second, x1);
            else
                row.push_back({x0, x1});
        };
        if (fillMode == WINDING) {
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].dir;
                if (winding != 0)
                    add(crossings[i].x, crossings[i + 1].x);
            }
        } else {
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                add(crossings[i].x, crossings[i + 1].x);
        }
    }
    return spans;
}

QRegion RegionFromSpans(const Spans& spans)
{
    QRegion region;
    const size_t count = spans.rows.size();
    size_t i = 0;
    while (i < count) {
        // Rows with the same spans form one band.
        size_t j = i + 1;
        while (j < count && spans.rows[j] == spans.rows[i])
            ++j;
        const int y = spans.top + int(i);
        const int h = int(j - i);
        for (const auto& [x0, x1] : spans.rows[i])
            region += QRect(x0, y, x1 - x0, h);
        i = j;
    }
    return region;
}

}  // namespace detail

Region CreateRectRgn(int left, int top, int right, int bottom)
{
    Normalise(left, right);
    Normalise(top, bottom);
    if (right == left || bottom == top)
        return Region();
    return Region(QRegion(left, top, right - left, bottom - top));
}

Region CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return Region(detail::RegionFromSpans(detail::RoundRectSpans(left, top, right, bottom, width, height)));
}

Region CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return CreateRoundRectRgn(left, top, right, bottom, std::abs(right - left), std::abs(bottom - top));
}

Region CreatePolygonRgn(const QList<QPoint>& points, int fillMode)
{
    return Region(detail::RegionFromSpans(detail::PolygonSpans(points, fillMode)));
}

int CombineRgn(Region& dest, const Region& a, const Region& b, int mode)
{
    const QRegion& ra = a.ToQRegion();
    const QRegion& rb = b.ToQRegion();
    switch (mode) {
    case RGN_AND: dest = Region(ra.intersected(rb)); break;
    case RGN_OR: dest = Region(ra.united(rb)); break;
    case RGN_XOR: dest = Region(ra.xored(rb)); break;
    case RGN_DIFF: dest = Region(ra.subtracted(rb)); break;
    case RGN_COPY: dest = Region(ra); break;
    default: return REGION_ERROR;
    }
    return dest.Type();
}

int OffsetRgn(Region& region, int dx, int dy)
{
    region = Region(region.ToQRegion().translated(dx, dy));
    return region.Type();
}

namespace {

// The mask of a widget with a window region: the part of the region inside the widget, as the
// system clips a window region to its window. A mask reaching past the widget's edges leaves the
// parent's pixels there unrepainted on an X server once the widget hides (a faint outline).
void ApplyWindowRgnMask(QWidget* window)
{
    const QVariant value = window->property(kWindowRgnProperty);
    if (!value.isValid())
        return;
    const QRegion inside = value.value<QRegion>() & window->rect();
    // Qt takes an empty mask for "no mask"; a region outside the widget hides it all.
    window->setMask(inside.isEmpty() ? QRegion(-1, -1, 1, 1) : inside);
}

// Clips the mask again when a widget with a window region changes size; the region itself stays
// as it was set. One filter serves every such widget.
class WindowRgnClipper : public QObject {
public:
    static WindowRgnClipper& instance()
    {
        static WindowRgnClipper clipper;
        return clipper;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched->isWidgetType())
            ApplyWindowRgnMask(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void SetWindowRgn(QWidget* window, const Region* region, bool redraw)
{
    if (!window)
        return;
    if (!region) {
        window->setProperty(kWindowRgnProperty, QVariant());
        window->removeEventFilter(&WindowRgnClipper::instance());
        window->clearMask();
    } else {
        window->setProperty(kWindowRgnProperty, QVariant::fromValue(region->ToQRegion()));
        // Installing it again only moves it to the front of the widget's filters.
        window->installEventFilter(&WindowRgnClipper::instance());
        ApplyWindowRgnMask(window);
    }
    if (redraw)
        window->update();
}

std::optional<Region> GetWindowRgn(const QWidget* window)
{
    if (!window)
        return std::nullopt;
    const QVariant value = window->property(kWindowRgnProperty);
    if (!value.isValid())
        return std::nullopt;
    return Region(value.value<QRegion>());
}

}  // namespace platform
