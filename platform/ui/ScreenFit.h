#pragma once
// Top-level windows inside the screen: a window is fitted into the free area of its screen (the
// screen less its panels), its frame counted, when it is shown and once more when the window
// manager has framed it. After that it stays where the user or the program puts it: partly aside,
// or on another screen.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

// A window placed in a screen's free area (room): client is its inner area and frame its outer
// one with the window manager's frame (the same as client where there is none). The result is the
// inner size it keeps or shrinks to, not below minimum, so that the frame fits room, at the frame
// position (top left) that keeps it inside room; where even the minimum does not fit, the frame
// starts at room's top left.
QRect FitWindowFrame(const QRect& frame, const QRect& client, const QRect& room, const QSize& minimum);

// The window manager's frame around the top-level window as the window system has it now (none
// before it is framed). A window manager that frames a window without moving or resizing it sends
// the program no move or resize of it, after which the widget's own frameGeometry() still has no
// frame: the fitting reads the frame here.
QMargins FrameMargins(const QWidget& window);
// The top-level window's outer rectangle, its frame by FrameMargins.
QRect FrameGeometry(const QWidget& window);
// Before the program moves or resizes a shown top-level window: asks the window system, through the
// window's Qt window, for the place and size the window has, where the Qt window holds a place and
// size its ScreenFit asked for before. A move or a resize goes out through the Qt window and carries
// the half it does not change from there, and the Qt window holds the last report of the window
// system even where it did not pass it on to the window (Qt passes a report on only when it differs
// from the report before): an old report that came after a later request of the program's would
// otherwise be asked for again. Any other place and size it holds (a report the window is still to
// be told of, the user's) is carried as before.
void AlignQtWindow(QWidget& window);
// Resizes the window (its client) as QWidget::resize does, after AlignQtWindow.
void ResizeWindow(QWidget& window, const QSize& size);
// Moves the top-level window's inner area (its client) to topLeft, whatever frame the widget
// believes it has, after AlignQtWindow.
void MoveClientTo(QWidget& window, const QPoint& topLeft);
// The frame the top-level window is expected to get: the one the window manager last gave a window
// of the program, else the one another shown window of the program has; none without either, nor
// for a window without a frame.
QMargins ExpectedFrameMargins(const QWidget& window);
// The frame the top-level window has (FrameMargins), or, not framed yet, the one it is expected to
// get (ExpectedFrameMargins).
QMargins KnownOrExpectedFrameMargins(const QWidget& window);
// Moves the top-level window so that its frame (by FrameMargins) starts at topLeft.
void MoveFrameTo(QWidget& window, const QPoint& topLeft);
// Moves the top-level window so that its frame, the one it has or is expected to get
// (KnownOrExpectedFrameMargins), is centred on `on`, inside its screen's free area where it fits.
// outer: the outer size the window is to have, where that is not its size and that frame.
void CentreFrameOn(QWidget& window, const QRect& on, const std::optional<QSize>& outer = std::nullopt);

// Whether the window manager has put the shown top-level window on the screen (mapped it). Until
// then the place the window system reports is one the window manager passes through while it frames
// and places the window (its frame still at the screen's top left): a move or resize the program
// works out from it, which carries that place, puts the window there once the window manager comes
// to it, after its own placement.
bool OnScreen(const QWidget& window);

// Fits the top-level window into its screen's free area by FitWindowFrame: shrunk where it is
// larger (not below its minimum size), moved where its frame lies past an edge.
void FitIntoScreen(QWidget& window);

// Whether a ScreenFit still looks at the window's frame (the window shown, and not yet done with).
bool WatchingFrame(const QWidget& window);

// Tells a shown top-level window the place and size the window system last reported for it, where
// they differ from what the window believes and put its frame past the screen's edge. Qt passes a
// report on to the window only when it differs from the report before: a window the window
// manager put back where it was last reported (carrying out, after the program's move, a request
// that went out at the old place) otherwise keeps believing it is where the program moved it.
// A report inside the screen is left alone: it may come before the window manager carries out a
// request of the program's that it holds. A reported size that is one of `asked` (the program's
// earlier requests) is not taken: the window asks again for the size it has, and true is returned,
// for the report is an old request carried out late, to be fitted.
bool TakeReportedGeometry(QWidget& window, const std::vector<QRect>& asked);

// Tells a shown top-level window where the window system has put it, and at what size, where the
// place differs from the one its Qt window holds and from every place in asked (the program's
// requests, which may still be on their way): through the window's own event queue, as the window
// manager tells a window it moved. The size told is the one the window system holds, so that a
// resize reported before and not yet handled is not undone. Qt reads a window's place from the window system when a report of a change comes, and a
// window manager frames a window with its frame first at the screen's top left: a report read
// before the window manager moved the frame to its place leaves the window believing it stands at
// the top left, and nothing tells it otherwise where the window manager placed the frame so that
// the window itself stayed where it was. True when the window was told. Nothing is asked of a
// window system other than X.
bool TellPlaceFromWindowSystem(QWidget& window, const std::vector<QRect>& asked);

// When the window it serves is shown, Shown() fits it (fit; by default FitIntoScreen). A window
// manager frames a window after it is shown, and the window system tells no event of it; nor is a
// frame that first shows known to be the one it keeps. From the show until five seconds after the
// window is first on the screen (exposed) its frame is looked at every 50 ms, and, once the window is
// on the screen (OnScreen), fitted again each time the frame's margins around it differ from those
// it was last fitted with.
// A busy window manager may put a shown window on the screen, framed, seconds later: the five
// seconds count from then, not from the show. It may also carry out a request of the program's
// after a later one: a window that comes back to a place or a size the program asked for before its
// last fit, its frame past the screen's edge, is fitted again. Other moves and resizes of the window
// (the user's) are never fitted.
// Each look first takes the window's place and size as the window system last reported them, where
// they lie past the screen's edge (TakeReportedGeometry). The first look with the window on the
// screen asks the window system where the window is (TellPlaceFromWindowSystem).
class ScreenFit {
public:
    explicit ScreenFit(QWidget& window, std::function<void()> fit = {});
    // The window was shown (not restored from a minimised state).
    void Shown();
    // The window was hidden: no more looking for its frame.
    void Hidden();
    // Whether the window's frame is still looked at.
    bool WatchingFrame() const { return check_.isActive(); }

private:
    void Fit();
    void Check();
    void Asked(const QRect& geometry);
    void Watching(bool on);
    static constexpr int kCheckMs = 50, kChecks = 100;

    QWidget& window_;
    std::function<void()> fit_;
    QTimer check_;
    int checks_ = 0;  // looks while the window was on the screen (exposed)
    bool placeRead_ = false;  // the window system was asked where the window is since the show
    QMargins fitted_;  // the frame's margins the window was last fitted with
    QRect placed_;     // where and how large the last fit left the window (its client)
    std::vector<QRect> asked_;  // the places and sizes the program asked for since the show
};

}  // namespace platform
