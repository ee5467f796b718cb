#pragma once
// The gallery of the window-chrome controls: every control in its states on one window, saved
// as a picture to look at. Each group of controls places itself in a column of the canvas.

#include <QString>

class QWidget;

namespace gallery {

constexpr double kTw = 15.0;  // twips per pixel

// A control of class C placed on canvas at (x, y), w x h pixels.
template <class C>
C* Place(QWidget* canvas, int x, int y, int w, int h)
{
    auto* c = new C(canvas);
    c->Move(x * kTw, y * kTw, w * kTw, h * kTw);
    return c;
}

// A caption (or a heading) at (x, y) of canvas; returns the height it takes.
int Caption(QWidget* canvas, const QString& text, int x, int y, bool heading = false);

// Place the group's controls, each in its states with a small caption, in the column that starts
// at (x, y) pixels of canvas and is at most width pixels wide; return the height used.
int PlaceSideBarGroup(QWidget* canvas, int x, int y, int width);   // side bar, side-bar tab, navigator
int PlaceTitleGroup(QWidget* canvas, int x, int y, int width);     // tool button, tool bar, line, title bars
int PlacePanelGroup(QWidget* canvas, int x, int y, int width);     // containers, progress bars, scrolling panel
int PlaceFrameGroup(QWidget* canvas, int x, int y, int width);     // captioned frame
int PlaceButtonGroup(QWidget* canvas, int x, int y, int width);    // standard and gradient buttons
int PlaceInputsGroup(QWidget* canvas, int x, int y, int width);    // text, combo, check boxes, list box, captioned box

}  // namespace gallery
