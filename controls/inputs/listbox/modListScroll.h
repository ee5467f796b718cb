#pragma once
// The list box's vertical scroll bar as numbers, on the platform's page rules: the position
// stays within min .. max - page + 1, so that the top row runs from 0 to ListCount - rows.

namespace zeltan {

// Scroll requests of the bar and the wheel.
enum ScrollRequestCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

struct ScrollRange {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int line = 0;
    bool shown = false;
    bool enabled = true;

    // The largest position the page rule allows.
    int MaxPos() const;
    // Sets the position within min .. MaxPos().
    void SetPos(int v);
};

// The range update of Refresh for a list of listCount items of which rows fit. A longer list
// shows the bar with min 0, max listCount - rows + 4 and page 5 (every row reachable); a list
// that fits scrolls back to 0 and hides the bar (autoHide) or shows it disabled.
void UpdateScrollRange(ScrollRange& r, int listCount, int rows, bool autoHide);

// Brings index v into view while the bar is shown: above the top it becomes the top row; at or
// below top + rowsFit it becomes the last of visibleRows rows.
void BringIntoView(ScrollRange& r, int v, int rowsFit, int visibleRows);

// Carries out a scroll request (trackPos for the thumb track); returns whether the position
// changed. Line steps act only while the bar is shown.
bool ScrollRequest(ScrollRange& r, int code, int trackPos = 0);

}  // namespace zeltan
