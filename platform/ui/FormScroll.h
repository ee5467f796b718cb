#pragma once
// A window smaller than its controls scrolls. When the controls a user operates (ControlsExtent)
// reach past the inner area of a top-level window (a screen smaller than the window, a resize by
// the user), the window's controls move, as they lie, onto a page that scrolls inside it: scroll
// bars at its right and bottom edges, the wheel anywhere over it, and the control with the
// keyboard scrolled into view (ScrollIntoView.h). A control the window makes later goes onto the
// page too. Once made, the page stays until the window goes, the bars shown only while needed.
// A child window (in the main window's client area) is scrolled by the area instead; the main
// window, which lays out what it holds in its own size, gets no page.

#include <Qt>

class QScrollBar;
class QWidget;

namespace platform {

// Fits the window's controls to its inner area as above; nothing for a window whose controls fit
// and that has no page yet, nor for a child window. Form calls it whenever its size changes.
void FitControlsToWindow(QWidget& window);

// The window's scroll bar that way while it shows; nullptr when the window does not scroll that
// way.
QScrollBar* WindowScrollBar(const QWidget& window, Qt::Orientation orientation);

}  // namespace platform
