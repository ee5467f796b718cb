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
#include <QAbstractItemView>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <type_traits>

class QRect;

namespace platform {

// How wide the mark is, in pixels.
inline constexpr int kFocusMarkWidth = 2;

// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21 (black
// and white).
double ContrastRatio(QRgb a, QRgb b);

// The colour of a mark that lies over and beside these colours: the system's highlight colour (a
// dark blue), one of two middle blues or white, whichever stands out most from the one of them it
// stands out from least. The dark blue or white stands out from any one colour by more than 3.8:1;
// the middle blues from black and white at once, and one of them from the dark blue as well.
QRgb FocusMarkColour(const QList<QRgb>& around);

// What shows of a widget in its window, in its own pixels: its rectangle cut by its holders' (a
// page laid out larger than its holder, a grid's cells under its window's edge). The mark goes
// round what shows.
QRect VisiblePart(const QWidget& widget);

// Tells a control whose mark goes round what shows of it when that may have changed: while it
// watches, a move or a resize of any of the control's holders (a panel scrolling it) calls changed.
class VisiblePartWatch : public QObject {
public:
    VisiblePartWatch(QWidget& control, std::function<void()> changed);
    void Start();
    void Stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& control_;
    std::function<void()> changed_;
    QList<QPointer<QWidget>> watched_;
};

// The colours around a control: its parent's ground.
QList<QRgb> GroundAround(const QWidget& control);

// Draws the mark on the rectangle's outermost kFocusMarkWidth pixels, in the colour for around; a
// wider band (width pixels) recolours an outline outside the mark as well.
void DrawFocusMark(QPainter& painter, const QRect& rect, const QList<QRgb>& around, int width = kFocusMarkWidth);

// The mark of a control whose own look keeps none, on rect (its outermost pixels), over the
// colours of the control's palette.
void DrawKeyboardFocusRect(const QWidget& control, QPainter& painter, const QRect& rect);

// A frame over a control's parts that draws the mark on its own outermost pixels, over the parts
// (the pointer goes through it): for a control whose parts would cover a mark drawn under them.
// It is hidden until the control shows it.
class FocusMarkFrame : public QWidget {
public:
    FocusMarkFrame(QWidget* parent, QList<QRgb> around);
    void SetAround(const QList<QRgb>& around);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRgb> around_;
};

// Makes the application's style draw the focus of Qt's own controls (buttons, lines, lists, trees,
// combo boxes, sliders) as the mark above, whether or not a key moved the focus last.
void InstallFocusMarkStyle();

// A scroll area (a list, a read-only text box) whose own look keeps no mark of the keyboard: while
// it has the keyboard, and Marked() holds, the mark goes around its viewport. A text area keeps a
// margin of its text's ground round its viewport for it, so that the mark never lies over the text
// scrolled to its edge; a list (whose current row the style marks) draws it inside its viewport.
template <class Area>
class KeyboardFramed : public Area {
public:
    explicit KeyboardFramed(QWidget* parent = nullptr) : Area(parent)
    {
        if constexpr (!kList)
            this->setViewportMargins(kFocusMarkWidth, kFocusMarkWidth, kFocusMarkWidth, kFocusMarkWidth);
    }

protected:
    static constexpr bool kList = std::is_base_of_v<QAbstractItemView, Area>;

    // Whether the mark shows while the area has the keyboard (by default always).
    virtual bool Marked() const { return true; }

    // The margin round the viewport, and the viewport: where the whole mark goes.
    QRect Margin() const
    {
        return this->viewport()->geometry().adjusted(-kFocusMarkWidth, -kFocusMarkWidth, kFocusMarkWidth, kFocusMarkWidth);
    }
    // Where the mark goes: round the viewport and its margin, as far as the area shows in its window.
    QRect MarkBand() const { return Margin() & VisiblePart(*this); }

    bool event(QEvent* event) override
    {
        const bool handled = Area::event(event);
        if constexpr (!kList) {
            if (event->type() == QEvent::Paint) {
                // The margin round the viewport: the mark, or the text's ground.
                QPainter painter(this);
                if (this->hasFocus() && Marked()) {
                    DrawKeyboardFocusRect(*this, painter, MarkBand());
                } else {
                    const QColor ground = this->viewport()->palette().color(this->viewport()->backgroundRole());
                    for (const QRect& r : QRegion(Margin()) - QRegion(this->viewport()->geometry()))
                        painter.fillRect(r, ground);
                }
            }
        }
        return handled;
    }
    void paintEvent(QPaintEvent* event) override
    {
        Area::paintEvent(event);
        PaintMarkInViewport();
    }
    // The part of the mark that lies inside the viewport, drawn over what the area painted there.
    void PaintMarkInViewport()
    {
        if (!this->hasFocus() || !Marked())
            return;
        QPainter painter(this->viewport());
        if constexpr (kList) {
            DrawKeyboardFocusRect(*this, painter, this->viewport()->rect());
        } else {
            // The sides of the mark that the area's holder cuts into its text (a page laid out a
            // little larger than what shows of it) are drawn over the text.
            const QRect band = MarkBand();
            if (band != Margin())
                DrawKeyboardFocusRect(*this, painter, band.translated(-this->viewport()->pos()));
        }
    }
    void focusInEvent(QFocusEvent* event) override
    {
        Area::focusInEvent(event);
        this->update();
        this->viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        Area::focusOutEvent(event);
        this->update();
        this->viewport()->update();
    }
};

}  // namespace platform
