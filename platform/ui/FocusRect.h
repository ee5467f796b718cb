#pragma once
// The keyboard focus rectangle for controls whose own look keeps no mark of the focus.

#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

class QRect;

namespace platform {

// Draws the style's keyboard focus rectangle for the control on rect, whether or not the style
// would show it only after a key moved the focus.
void DrawKeyboardFocusRect(const QWidget& control, QPainter& painter, const QRect& rect);

// A scroll area (a list, a read-only text box) whose own look keeps no mark of the keyboard: while
// it has the keyboard, and Marked() holds, the focus rectangle goes around its viewport.
template <class Area>
class KeyboardFramed : public Area {
public:
    using Area::Area;

protected:
    // Whether the rectangle shows while the area has the keyboard (by default always).
    virtual bool Marked() const { return true; }

    void paintEvent(QPaintEvent* event) override
    {
        Area::paintEvent(event);
        if (!this->hasFocus() || !Marked())
            return;
        QPainter painter(this->viewport());
        DrawKeyboardFocusRect(*this, painter, this->viewport()->rect().adjusted(1, 1, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        Area::focusInEvent(event);
        this->viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        Area::focusOutEvent(event);
        this->viewport()->update();
    }
};

}  // namespace platform
