#pragma once
// What the keyboard works on stays in view. A widget that scrolls what it holds (the main window's
// client area, a scroll panel, the scrolling page of a window smaller than its controls) is a
// ScrollsIntoView. Whenever the keyboard moves to a control (Tab, Shift+Tab, a click, an access
// key, the program's own SetFocus), or within one (a grid's current cell), the control's focus
// mark is brought into the view of each such widget it lies in, the innermost first: what an inner
// one cannot show is left to the outer ones as far as it shows. The keyboard coming back to where
// it was (its window activated again, a child window brought back in the main window's client
// area, a menu closed) is no move: the scroll the user left stays; only its first coming to a
// window or child window after it was shown is. The first ScrollsIntoView made starts watching
// the keyboard.
//
// Also the extent of a window's controls, by which the scrolling widgets size what they scroll.

#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

class ScrollsIntoView {
public:
    // Brings target (global coordinates, cut to what the widgets between control and this one can
    // show) into this widget's view, as far as the view is large enough: a target larger than the
    // view shows its top left. control is the control the target belongs to, inside this widget.
    virtual void BringIntoView(const QWidget& control, const QRect& target) = 0;
    // The widget that shows what this one scrolls (its viewport); it cuts nothing of the target.
    virtual const QWidget* View() const = 0;

protected:
    ScrollsIntoView();
    ~ScrollsIntoView() = default;
};

// The part of a control that shows where its keyboard is, in the control's coordinates: a grid's
// current cell, any other control whole.
QRect FocusMarkRect(const QWidget& control);

// Brings rect of widget (its coordinates) into the view of every ScrollsIntoView it lies in.
void ShowInView(const QWidget& widget, const QRect& rect);
// ShowInView of the control's focus mark.
void ShowFocusInView(const QWidget& control);

// The shift of a view's position along one way that brings from..to (pixels of the view, to past
// the end) into a view of `view` pixels: none when it shows whole, else so that its far end shows
// and, before that, its near end.
int ShiftIntoView(int from, int to, int view);

// How far the controls a user operates reach inside holder (its coordinates): the farthest right
// and bottom edges of the shown controls that take the keyboard focus. Labels, frames and pictures
// often reach past what they show, so they do not count. A scrolling control counts with its frame
// only, what it holds scrolls; inside a container it counts only as far as the container shows
// it, since it scrolls in whatever room it is given (a page view set a little past its frame's
// edges, to hide its border, needs no scrolling of the window).
QSize ControlsExtent(const QWidget& holder);
// How far those controls reach past the right and bottom edges of the containers holding them
// inside holder (a container laid out inset from the holder's edges cuts what lies at its edge).
QSize ControlsCut(const QWidget& holder);

}  // namespace platform
