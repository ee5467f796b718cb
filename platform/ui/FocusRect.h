#pragma once
// The mark of the control that has the keyboard. One rule for every control: a band
// kFocusMarkWidth pixels wide round the control (or its current row or cell), in a colour that
// stands out by a contrast of at least 3:1 both from what the band covers and from what lies beside
// it. Controls drawn with Qt's painter draw it with DrawFocusMark, those drawn on a memory context
// with Gdi::DrawFocusMark, and Qt's own controls through the application's style
// (InstallFocusMarkStyle).

#include <QColor>
#include <QFocusEvent>
#include <QList>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

class QRect;

namespace platform {

// How wide the mark is, in pixels.
inline constexpr int kFocusMarkWidth = 2;

// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21 (black
// and white).
double ContrastRatio(QRgb a, QRgb b);

// The colour of a mark that lies over and beside these colours: the system's highlight colour (a
// dark blue), a middle blue or white, whichever stands out most from the one of them it stands out
// from least. The dark blue or white stands out from any one colour by more than 3.8:1, the middle
// blue from black and white at once by 3.8:1.
QRgb FocusMarkColour(const QList<QRgb>& around);

// The colours around a control: its parent's ground.
QList<QRgb> GroundAround(const QWidget& control);

// Draws the mark on the rectangle's outermost kFocusMarkWidth pixels, in the colour for around; a
// wider band (width pixels) recolours an outline outside the mark as well.
void DrawFocusMark(QPainter& painter, const QRect& rect, const QList<QRgb>& around, int width = kFocusMarkWidth);

// The mark of a control whose own look keeps none, on rect (its outermost pixels), over the
// colours of the control's palette.
void DrawKeyboardFocusRect(const QWidget& control, QPainter& painter, const QRect& rect);

// Makes the application's style draw the focus of Qt's own controls (buttons, lines, lists, trees,
// combo boxes, sliders) as the mark above, whether or not a key moved the focus last.
void InstallFocusMarkStyle();

// A scroll area (a list, a read-only text box) whose own look keeps no mark of the keyboard: while
// it has the keyboard, and Marked() holds, the mark goes around its viewport.
template <class Area>
class KeyboardFramed : public Area {
public:
    using Area::Area;

protected:
    // Whether the mark shows while the area has the keyboard (by default always).
    virtual bool Marked() const { return true; }

    void paintEvent(QPaintEvent* event) override
    {
        Area::paintEvent(event);
        if (!this->hasFocus() || !Marked())
            return;
        QPainter painter(this->viewport());
        DrawKeyboardFocusRect(*this, painter, this->viewport()->rect());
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
