/*
 * Turns list size, row count and scroll requests into one clamped position. UpdateScrollRange sets
 * the limits first, and the other functions move the position through SetPos, which holds it to
 * them.
 */
#include "controls/inputs/listbox/modListScroll.h"

#include <algorithm>

namespace zeltan {

int ScrollRange::MaxPos() const
{
    // 20 items in 8 rows give max 16 and page 5, so the last position is 12. The outer max keeps
    // the upper limit from falling below min, as std::clamp requires.
    return std::max(min, max - std::max(page, 1) + 1);
}

void ScrollRange::SetPos(int v)
{
    pos = std::clamp(v, min, MaxPos());
}

void UpdateScrollRange(ScrollRange& r, int listCount, int rows, bool autoHide)
{
    r.line = 1;
    r.page = 5;
    r.min = 0;
    if (listCount > rows) {
        r.shown = true;
        r.enabled = true;
        r.max = listCount - rows + 4;
        // A list that has shrunk may leave the old position beyond the new limit.
        r.SetPos(r.pos);
        return;
    }
    r.max = 4;
    r.pos = 0;
    r.shown = !autoHide;
    r.enabled = autoHide;
}

void BringIntoView(ScrollRange& r, int v, int rowsFit, int visibleRows)
{
    if (!r.shown)
        return;
    if (v < r.pos)
        r.SetPos(v);
    // With 8 rows from 0, index 10 moves the top to 3.
    if (v >= r.pos + rowsFit)
        r.SetPos(v - visibleRows + 1);
}

bool ScrollRequest(ScrollRange& r, int code, int trackPos)
{
    const int before = r.pos;
    switch (code) {
    case SB_LINEUP:
        if (r.shown)
            r.SetPos(std::max(r.pos - r.line, r.min));
        break;
    case SB_LINEDOWN:
        if (r.shown)
            r.SetPos(std::min(r.pos + r.line, r.max));
        break;
    case SB_PAGEUP: r.SetPos(r.pos - r.page); break;
    case SB_PAGEDOWN: r.SetPos(r.pos + r.page); break;
    case SB_THUMBTRACK: r.SetPos(trackPos); break;
    case SB_TOP: r.SetPos(r.min); break;
    case SB_BOTTOM: r.SetPos(r.max); break;
    default: break;
    }
    return r.pos != before;
}

}  // namespace zeltan
