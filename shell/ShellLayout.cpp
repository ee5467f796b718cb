/*
 * Computes positions and sizes for the side bar and tab strip from plain numbers, without touching
 * a widget, so the caller applies the results. Panel tops are relative to the bar and turn
 * negative once the contents have moved up. Results that pass through Int16 raise an error when
 * they leave the 16-bit range.
 */
#include "shell/ShellLayout.h"

#include "platform/runtime/VbText.h"

#include <algorithm>
#include <cmath>

namespace zeltan {

qint16 Int16(double x) { return qint16(platform::CInt(x)); }

// A strip of 5000 with 3 tabs and a default of 2000 gives 1667 each; with 2 tabs the share of 2500
// is larger, so 2000 is used.
qint16 TabWidth(double stripWidth, int n, qint16 defaultTabWidth)
{
    const float share = float(stripWidth / n);
    return share < float(defaultTabWidth) ? Int16(stripWidth / n) : defaultTabWidth;
}

std::vector<int> TabLefts(int n, qint16 w)
{
    std::vector<int> lefts;
    qint16 pos = 0;
    for (int k = 0; k < n; ++k) {
        lefts.push_back(pos);
        // The end of the last tab is converted too, so n times w must stay within 32767 even
        // though that value is not returned.
        pos = Int16(double(pos) + w);
    }
    return lefts;
}

double SplitterBarX(double sideBarWidth, double pointerX)
{
    return std::clamp(sideBarWidth + pointerX, kStandardSideBarWidth, kLargestSideBarWidth);
}

double SplitterDelta(double sideBarWidth, double d)
{
    // At width 4000, a d of 3000 becomes 2150 and a d of -1000 becomes -850.
    if (sideBarWidth + d < kStandardSideBarWidth)
        d = kStandardSideBarWidth - sideBarWidth;
    if (sideBarWidth + d > kLargestSideBarWidth)
        d = kLargestSideBarWidth - sideBarWidth;
    return d;
}

qint16 StackPanels(std::vector<PanelBox>& panels, int i, double barHeight, double pixel)
{
    if (i > 0)
        panels[i].top = panels[i - 1].top + panels[i - 1].height - pixel;
    // Panel 0 keeps its top, so a stack already moved up stays moved; the others follow in order,
    // each needing the new top of the one before.
    for (std::size_t k = 1; k < panels.size(); ++k)
        panels[k].top = panels[k - 1].top + panels[k - 1].height - pixel;
    qint16 over = Int16(panels[i].top + panels[i].height - barHeight);
    if (over <= 0)
        return 0;
    // Moving by more than the panel's top would push its header out above the bar, so a panel
    // taller than the bar ends with its top at 0.
    if (over > panels[i].top)
        over = Int16(panels[i].top);
    return over;
}

int SideBarResizeShift(const std::vector<PanelBox>& panels, int p, double barHeight)
{
    const PanelBox& P = panels[p];
    qint16 over = Int16(P.top + P.height - barHeight);
    if (over >= 1) {
        if (over > P.top)
            over = Int16(P.top);
        return over;
    }
    // Panel p already ends inside the bar, so space below the last panel is given back, but only
    // as far as brings the first top to 0: with 400 free and a first top of -300 the result is
    // -300.
    const PanelBox& last = panels.back();
    qint16 free = Int16(barHeight - (last.top + last.height));
    if (free >= 1 && panels[0].top < 0) {
        if (panels[0].top + free > 0)
            free = Int16(-panels[0].top);
        return -free;
    }
    return 0;
}

double AnimatedExpansionEnd(double h0, double maxHeight, double twipsPerPixel)
{
    const double step = Int16(2.0 * (maxHeight - h0) / twipsPerPixel);
    // A step rounded to 0 would make the loop below endless.
    if (step <= 0)
        return std::max(h0, maxHeight);
    double h = h0;
    while (h < maxHeight)
        h += step;
    return h;
}

double LargestMaxHeightWithin(double h0, double room, double twipsPerPixel)
{
    // Searches downwards because of the overshoot: from 300 with room 1800 and 15 twips per pixel,
    // 1800 would end at 1900, and 1695, ending at 1788, is the first that fits.
    for (double h = std::floor(room / twipsPerPixel) * twipsPerPixel; h > h0; h -= twipsPerPixel)
        if (AnimatedExpansionEnd(h0, h, twipsPerPixel) <= room)
            return h;
    return h0;
}

int SettlePanelsShift(const std::vector<PanelBox>& panels, double barHeight)
{
    if (panels.empty())
        return 0;
    const double top = panels.front().top;
    const double bottom = panels.back().top + panels.back().height;
    // The highest the first top may lie: 0. The lowest: so that the stack still ends at the bar's
    // bottom, or 0 when the whole stack fits.
    const double lowest = std::min(0.0, barHeight - (bottom - top));
    // The min above keeps the lower bound at or below 0, as clamp requires. A stack 3500 high in a
    // bar of 3000 with its top at -800 settles at -500, a result of -300.
    const double settled = std::clamp(top, lowest, 0.0);
    return -Int16(settled - top);
}

QString ElideMiddle(const QString& text, int room, const std::function<int(const QString&)>& width)
{
    if (width(text) <= room)
        return text;
    const QString dots(QChar(0x2026));
    for (qsizetype kept = text.size() - 1; kept > 0; --kept) {
        // The start gets the odd character: 7 kept means 4 and 3.
        qsizetype left = (kept + 1) / 2;
        qsizetype right = kept / 2;
        if (text[left - 1].isHighSurrogate())
            --left;
        // The test on right comes first, since with right at 0 the index would lie past the end.
        if (right > 0 && text[text.size() - right].isLowSurrogate())
            --right;
        const QString candidate = text.left(left) + dots + text.right(right);
        if (width(candidate) <= room)
            return candidate;
    }
    return dots;
}

}  // namespace zeltan
