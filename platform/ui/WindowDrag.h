#pragma once
// Moving a window with the pointer, as dragging its title bar does: the move of a self-drawn
// caption bar on a borderless window.

class QWidget;

namespace platform {

// Releases any mouse grab and lets the window system move the window of `widget` with the pointer
// until the left button is released. Where the window system refuses such a move, the layer moves
// the window itself: each pointer move while the left button is held shifts the window by the
// pointer's travel since the call (the start read with GetCursorPos), and the release, or a move
// without the left button, ends it; the widgets under the pointer receive none of those mouse
// events. Returns at once; false when the window is not shown.
bool BeginWindowDrag(QWidget* widget);

}  // namespace platform
