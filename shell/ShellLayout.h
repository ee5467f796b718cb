#pragma once
// The arithmetic of the main window's side bar and tab strip, in twips. int16 is the conversion
// to a 16-bit integer: the nearest, halves to even, error 6 outside the range.

#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace zeltan {

inline constexpr double kStandardSideBarWidth = 3150;
inline constexpr double kLargestSideBarWidth = 6150;
inline constexpr double kStandardPanelWidth = 2970;
inline constexpr double kStandardTreeWidth = 2775;
inline constexpr double kStandardImageDownLeft = 2640;
// How far Left or Right moves the splitter that has the keyboard.
inline constexpr double kSplitterKeyStep = 150;

qint16 Int16(double x);

// The width of each of n tabs (n >= 1) in a strip stripWidth wide: the strip shared out when that
// share (in single precision) is below defaultTabWidth, else defaultTabWidth.
qint16 TabWidth(double stripWidth, int n, qint16 defaultTabWidth);
// The lefts of n tabs of width w laid side by side from 0.
std::vector<int> TabLefts(int n, qint16 w);

// The splitter's moving bar: the side bar's width plus the pointer's offset, within 3150..6150.
double SplitterBarX(double sideBarWidth, double pointerX);
// The change of width on release: d limited so that the width plus d stays within 3150..6150.
double SplitterDelta(double sideBarWidth, double d);

// A panel of the side bar as the arithmetic sees it.
struct PanelBox {
    double top = 0;
    double height = 0;
};

// After panel i changed size: stacks the panels one under the other with one pixel of overlap
// (pixel: the height of one screen pixel in twips) and returns how far the side bar is to move
// its contents up so that panel i ends inside it (0: no move).
qint16 StackPanels(std::vector<PanelBox>& panels, int i, double barHeight, double pixel);
// The side bar changed size, panel p being the one last expanded: a positive result moves the
// contents up by that much, a negative one down by its magnitude, 0 leaves them.
int SideBarResizeShift(const std::vector<PanelBox>& panels, int p, double barHeight);
// The move that settles the stacked panels after any change: while they fit the bar, the first
// panel's top goes back to 0, so every header shows; when they do not fit, the stack is moved no
// further than needed to end at the bar's bottom and never below 0. Positive moves the contents
// up, negative down, 0 leaves them.
int SettlePanelsShift(const std::vector<PanelBox>& panels, double barHeight);
// The height an animated expansion from h0 towards maxHeight ends at: the steps of
// 2 * (maxHeight - h0) / twipsPerPixel twips (a 16-bit integer) until it reaches maxHeight, so
// it may end above it by less than one step.
double AnimatedExpansionEnd(double h0, double maxHeight, double twipsPerPixel);
// The largest MaxHeight (a whole number of pixels) whose animated expansion from h0 ends within
// room; h0 when even the smallest does not.
double LargestMaxHeightWithin(double h0, double room, double twipsPerPixel);

// The text as it fits room pixels, measured by width: whole when it fits, else its start and its
// end around "\u2026", the end keeping the smaller half of the characters kept, as many as fit
// (never a surrogate pair split); the ellipsis alone when nothing else fits.
QString ElideMiddle(const QString& text, int room, const std::function<int(const QString&)>& width);

}  // namespace zeltan
