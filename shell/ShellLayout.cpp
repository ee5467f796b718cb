#include "shell/ShellLayout.h"

#include "platform/runtime/VbText.h"

#include <algorithm>

namespace zeltan {

qint16 Int16(double x) { return qint16(platform::CInt(x)); }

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
    for (std::size_t k = 1; k < panels.size(); ++k)
        panels[k].top = panels[k - 1].top + panels[k - 1].height - pixel;
    qint16 over = Int16(panels[i].top + panels[i].height - barHeight);
    if (over <= 0)
        return 0;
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
    const PanelBox& last = panels.back();
    qint16 free = Int16(barHeight - (last.top + last.height));
    if (free >= 1 && panels[0].top < 0) {
        if (panels[0].top + free > 0)
            free = Int16(-panels[0].top);
        return -free;
    }
    return 0;
}

}  // namespace zeltan
