#pragma once
// The keyboard focus rectangle for controls whose own look keeps no mark of the focus.

class QPainter;
class QRect;
class QWidget;

namespace platform {

// Draws the style's keyboard focus rectangle for the control on rect, whether or not the style
// would show it only after a key moved the focus.
void DrawKeyboardFocusRect(const QWidget& control, QPainter& painter, const QRect& rect);

}  // namespace platform
