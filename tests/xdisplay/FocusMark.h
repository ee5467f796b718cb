#pragma once
// How plainly a control shows that it has the keyboard, read from pictures of its window: with the
// keyboard and without it (the keyboard on another control, or on none). The mark is what changes
// between them by a contrast of at least 3:1 (the relative-luminance contrast ratio of the web's
// accessibility guidelines). It counts as a mark a user sees when it goes round the control (or its
// current row or cell) at least 2 pixels thick on every side, and both its change and its contrast
// with what lies around it (the pixels just outside it) are at least 3:1.

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QString>
#include <algorithm>
#include <map>
#include <vector>

namespace focusmark {

inline constexpr double kLeastContrast = 3.0;
// The least thickness of the mark, in pixels.
inline constexpr int kThickness = 2;
// How far outside the control (or its row or cell) the mark may lie.
inline constexpr int kMargin = 4;
// The corners a rounded or cut mark may leave out.
inline constexpr int kCorner = 3;
// Two colours closer than this look the same.
inline constexpr double kSame = 1.1;
// The share of the places round the mark (in percent) where the control's own drawing may cross it.
inline constexpr int kCrossedPercent = 5;

// The contrast ratio the program chooses its marks by (pinned by the drawing tests: 21:1 for black
// and white).
inline double Contrast(QRgb a, QRgb b) { return platform::ContrastRatio(a, b); }

// What was measured of a control's mark.
struct Mark {
    bool ring = false;       // a closed band at least kThickness deep goes round the control
    double change = 0;       // the least contrast of the band's pixels with them without the keyboard
    double surround = 0;     // the least contrast of the band with what lies around it
    QRect box;               // the band's outer edge, in the pictures' pixels
    QString why;             // why it is no mark a user sees (empty when it is one)

    double Least() const { return std::min(change, surround); }
    bool Plain() const { return ring && Least() >= kLeastContrast; }
    QString Ratio() const { return QString::number(Least(), 'f', 1) + QStringLiteral(":1"); }
};

// The mark of the control whose part `item` (in the pictures' pixels: the control, or its current
// row or cell) shows the keyboard: `with` is the window with the keyboard on it, `withouts` the same
// window without (each the same size, the control in the same place); others, where the other
// controls lie (whose marks come and go with the keyboard too). A pixel belongs to the mark when it
// changes by kLeastContrast from every picture without and lies on no other control.
inline Mark Measure(const QImage& withImage, const QList<QImage>& withoutImages, const QRect& item, const QRegion& others = {})
{
    Mark mark;
    const QImage with = withImage.convertToFormat(QImage::Format_RGB32);
    QList<QImage> withouts;
    for (const QImage& w : withoutImages)
        if (w.size() == with.size())
            withouts << w.convertToFormat(QImage::Format_RGB32);
    const QRect zone = item.adjusted(-kMargin, -kMargin, kMargin, kMargin) & with.rect();
    if (withouts.isEmpty() || zone.isEmpty()) {
        mark.why = QStringLiteral("no picture of it without the keyboard to compare");
        return mark;
    }
    const int w = zone.width(), h = zone.height();
    const auto at = [&](const QImage& image, int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; };
    // How much each pixel of the zone changes: the least against the pictures without.
    std::vector<double> change(std::size_t(w) * std::size_t(h));
    double most = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double least = 1e9;
            if (others.contains(QPoint(zone.x() + x, zone.y() + y)))
                least = 1;   // another control's pixel: its own mark, not this one's
            for (const QImage& without : withouts)
                least = std::min(least, Contrast(at(with, zone.x() + x, zone.y() + y), at(without, zone.x() + x, zone.y() + y)));
            change[std::size_t(y) * w + x] = least;
            most = std::max(most, least);
        }
    const auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && change[std::size_t(y) * w + x] >= kLeastContrast; };
    if (most < kLeastContrast) {
        mark.change = most;
        mark.why = QStringLiteral("no pixel of it changes by %1:1 (the most %2:1)").arg(kLeastContrast).arg(most, 0, 'f', 2);
        return mark;
    }
    QRect box;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (in(x, y))
                box |= QRect(x, y, 1, 1);
    // A side whose outermost line is mostly not of the mark (a rounded corner's pixels reach past
    // it) starts a pixel further in.
    const auto mostly = [&](int x0, int y0, int dx, int dy, int n) {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += in(x0 + i * dx, y0 + i * dy);
        return 2 * count >= n;
    };
    for (int step = 0; step < 2 && box.width() > 2 * kCorner + 2 && box.height() > 2 * kCorner + 2; ++step) {
        const int across = box.width() - 2 * kCorner, down = box.height() - 2 * kCorner;
        if (!mostly(box.left() + kCorner, box.top(), 1, 0, across))
            box.setTop(box.top() + 1);
        if (!mostly(box.left() + kCorner, box.bottom(), 1, 0, across))
            box.setBottom(box.bottom() - 1);
        if (!mostly(box.left(), box.top() + kCorner, 0, 1, down))
            box.setLeft(box.left() + 1);
        if (!mostly(box.right(), box.top() + kCorner, 0, 1, down))
            box.setRight(box.right() - 1);
    }
    mark.box = box.translated(zone.topLeft());
    const QRect itemHere = (item & with.rect()).translated(-zone.topLeft());
    // Round the control, or round a row of it (a list's current row) as wide as half of it.
    if (box.width() * 2 < itemHere.width() || box.height() < 2 * kCorner + 1) {
        mark.change = most;
        mark.why = QStringLiteral("what changes (%1x%2 at %3,%4) does not go round its %5x%6")
                       .arg(box.width())
                       .arg(box.height())
                       .arg(mark.box.x())
                       .arg(mark.box.y())
                       .arg(itemHere.width())
                       .arg(itemHere.height());
        return mark;
    }
    // Along each side, away from the corners: a band of kThickness pixels of the mark, its change,
    // and the contrast of its outermost pixel with what lies around it, the pixel just outside.
    int places = 0, thin = 0;
    QPoint firstThin, leastAt;
    double leastChange = 1e9, leastSurround = 1e9;
    const auto colour = [&](int x, int y) { return at(with, zone.x() + x, zone.y() + y); };
    const auto inPicture = [&](int x, int y) { return with.rect().contains(zone.x() + x, zone.y() + y); };
    // One place of a side: (x, y) the box's edge pixel, (dx, dy) the way inwards. The band is the
    // first kThickness pixels of the mark in a row within kMargin of the edge (an outline the
    // focus darkens may lie outside it); -1 where there is none.
    const auto bandAt = [&](int x, int y, int dx, int dy) {
        for (int d = 0; d <= kMargin; ++d) {
            bool run = true;
            for (int k = 0; k < kThickness && run; ++k)
                run = in(x + (d + k) * dx, y + (d + k) * dy);
            if (run)
                return d;
        }
        return -1;
    };
    struct Place {
        int x, y, dx, dy;
    };
    std::vector<Place> sides;
    for (int x = box.left() + kCorner; x <= box.right() - kCorner; ++x) {
        sides.push_back({x, box.top(), 0, 1});
        sides.push_back({x, box.bottom(), 0, -1});
    }
    for (int y = box.top() + kCorner; y <= box.bottom() - kCorner; ++y) {
        sides.push_back({box.left(), y, 1, 0});
        sides.push_back({box.right(), y, -1, 0});
    }
    // The mark's own colour: the commonest of its band's outer pixels.
    std::map<QRgb, int> counts;
    for (const Place& p : sides)
        if (const int from = bandAt(p.x, p.y, p.dx, p.dy); from >= 0)
            ++counts[colour(p.x + from * p.dx, p.y + from * p.dy)];
    QRgb own = 0;
    int ownCount = 0;
    for (const auto& [c, n] : counts)
        if (n > ownCount) {
            own = c;
            ownCount = n;
        }
    for (const Place& p : sides) {
        ++places;
        const int from = bandAt(p.x, p.y, p.dx, p.dy);
        const int bx = p.x + std::max(from, 0) * p.dx, by = p.y + std::max(from, 0) * p.dy;
        // No band, or one the control's own drawing crosses (a caption's stroke in the mark's
        // place): the mark is broken there.
        if (from < 0 || Contrast(colour(bx, by), own) > kSame) {
            if (!thin++)
                firstThin = QPoint(zone.x() + p.x, zone.y() + p.y);
            continue;
        }
        for (int d = 0; d < kThickness; ++d)
            leastChange = std::min(leastChange, change[std::size_t(by + d * p.dy) * w + bx + d * p.dx]);
        // Next to a band that starts inside the box lies what the focus left alone (an outline it
        // darkens does not count).
        const int ox = bx - p.dx, oy = by - p.dy;
        if (from > 0 && change[std::size_t(oy) * w + ox] > kSame)
            continue;
        if (inPicture(ox, oy) && !in(ox, oy) && Contrast(colour(bx, by), colour(ox, oy)) < leastSurround) {
            leastSurround = Contrast(colour(bx, by), colour(ox, oy));
            leastAt = QPoint(zone.x() + ox, zone.y() + oy);
        }
    }
    mark.change = leastChange > 1e8 ? most : leastChange;
    mark.surround = leastSurround > 1e8 ? mark.change : leastSurround;
    // The control's own drawing may cross its mark at a few places (a glyph that reaches its edge).
    mark.ring = places > 0 && thin * 100 <= places * kCrossedPercent;
    if (!mark.ring)
        mark.why = QStringLiteral("its mark (%1x%2 at %3,%4) is less than %5 pixels thick at %6 of %7 places round it, first at %8,%9")
                       .arg(mark.box.width())
                       .arg(mark.box.height())
                       .arg(mark.box.x())
                       .arg(mark.box.y())
                       .arg(kThickness)
                       .arg(thin)
                       .arg(places)
                       .arg(firstThin.x())
                       .arg(firstThin.y());
    else if (mark.change < kLeastContrast)
        mark.why = QStringLiteral("its mark changes by %1:1 only").arg(mark.change, 0, 'f', 2);
    else if (mark.surround < kLeastContrast)
        mark.why = QStringLiteral("its mark stands out from what lies around it by %1:1 only (at %2,%3)")
                       .arg(mark.surround, 0, 'f', 2)
                       .arg(leastAt.x())
                       .arg(leastAt.y());
    return mark;
}

// ---- Where a control shows that it has the keyboard ----------------------------------------------

// The cell of a grid, in the grid's pixels, where the grid's scroll position puts it (a scrolling
// row and column).
inline QRect CellRect(const platform::FlexGrid* g, int row, int col)
{
    const auto px = [](int twips) { return platform::TwipsToPixels(twips); };
    int y = 0;
    for (int r = 0; r < g->FixedRows(); ++r)
        y += px(g->RowHeight(r));
    for (int r = g->TopRow(); r < row; ++r)
        y += px(g->RowHeight(r));
    for (int r = row; r < g->TopRow(); ++r)
        y -= px(g->RowHeight(r));
    int x = -g->ScrollLeftPx();
    for (int c = 0; c < col; ++c)
        x += px(g->ColWidth(c));
    return QRect(g->viewport()->pos() + QPoint(x, y), QSize(px(g->ColWidth(col)), px(g->RowHeight(row))));
}

// The control a widget takes the keyboard for (a flat combo box for its text line): the outermost
// holder whose focus proxy leads to it; the widget itself else. (A row of buttons that hands the
// keyboard to one of them, a window that hands it to its control, is no such control.)
inline QWidget* ControlOf(QWidget* w)
{
    QWidget* control = w;
    for (QWidget* a = w->parentWidget(); a && !a->isWindow() && !qobject_cast<QDialogButtonBox*>(a) && !qobject_cast<platform::Form*>(a);
         a = a->parentWidget()) {
        QWidget* proxy = a;
        while (proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (proxy == w)
            control = a;
    }
    return control;
}

// What shows that a control has the keyboard: a grid's current cell, a list's or a tree's current
// row (in the control's pixels), else what shows of the control (a shaped control: its shape; a
// part that takes the keyboard for its control: the control).
inline QRect FocusItem(QWidget* w)
{
    if (auto* g = qobject_cast<platform::FlexGrid*>(w);
        g && g->Row() >= g->FixedRows() && g->Col() >= g->FixedCols() && g->Row() < g->Rows() && g->Col() < g->Cols())
        return CellRect(g, g->Row(), g->Col());
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->currentIndex().isValid()) {
        const QRect row = view->visualRect(view->currentIndex()) & view->viewport()->rect();
        if (!row.isEmpty())
            return row.translated(view->viewport()->pos());
    }
    if (!w->mask().isEmpty())
        return w->mask().boundingRect() & w->rect();
    QWidget* control = ControlOf(w);
    return QRect(w->mapFrom(control, QPoint(0, 0)), control->size());
}

}  // namespace focusmark
