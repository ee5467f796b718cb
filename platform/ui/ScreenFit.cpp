#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

QRect FitWindowFrame(const QRect& frame, const QRect& client, const QRect& room, const QSize& minimum)
{
    const int across = frame.width() - client.width(), down = frame.height() - client.height();
    const QSize size(std::max(minimum.width(), std::min(client.width(), room.width() - across)),
                     std::max(minimum.height(), std::min(client.height(), room.height() - down)));
    const int x = std::max(room.left(), std::min(frame.left(), room.left() + room.width() - (size.width() + across)));
    const int y = std::max(room.top(), std::min(frame.top(), room.top() + room.height() - (size.height() + down)));
    return {QPoint(x, y), size};
}

QMargins FrameMargins(const QWidget& window)
{
    if (const QWindow* handle = window.windowHandle(); handle && window.isWindow()) {
        // While the window manager frames the window, its frame may be read at an interim size
        // (smaller than the window): no frame is known until it is whole.
        const QMargins margins = handle->frameMargins();
        if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
            return {};
        return margins;
    }
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

QRect FrameGeometry(const QWidget& window)
{
    return window.geometry().marginsAdded(FrameMargins(window));
}

namespace {

// The window's property that holds the places and sizes its ScreenFit asked for since the show.
constexpr char kAskedGeometries[] = "platform_asked_geometries";
// The window's property that tells whether its frame is looked at.
constexpr char kWatchingFrame[] = "platform_watching_frame";

}  // namespace

void AlignQtWindow(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    if (!handle || !window.isWindow() || !window.isVisible())
        return;
    const QRect held = handle->geometry();
    if (held == window.geometry())
        return;
    // Only a place and size the program asked for before is an old report; any other is a report
    // the window is still to be told of (the window manager's placement of a window it has just
    // framed) or the user's, and is carried as before.
    const QVariantList asked = window.property(kAskedGeometries).toList();
    if (std::any_of(asked.begin(), asked.end(), [&](const QVariant& r) { return r.toRect() == held; }))
        handle->setGeometry(window.geometry());
}

void ResizeWindow(QWidget& window, const QSize& size)
{
    AlignQtWindow(window);
    window.resize(size);
}

void MoveClientTo(QWidget& window, const QPoint& topLeft)
{
    AlignQtWindow(window);
    // A top-level window's move places its client at the point plus the frame the widget believes
    // it has, which lags behind the window system's (FrameMargins).
    window.move(topLeft - (window.geometry().topLeft() - window.pos()));
}

void MoveFrameTo(QWidget& window, const QPoint& topLeft)
{
    const QMargins margins = FrameMargins(window);
    MoveClientTo(window, topLeft + QPoint(margins.left(), margins.top()));
}

namespace {

// The frame the window manager last gave a window of the program.
QMargins& LastFrameMargins()
{
    static QMargins margins;
    return margins;
}

}  // namespace

QMargins ExpectedFrameMargins(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (LastFrameMargins().isNull())
        for (const QWidget* other : QApplication::topLevelWidgets())
            if (other != &window && other->isVisible() && !FrameMargins(*other).isNull()) {
                LastFrameMargins() = FrameMargins(*other);
                break;
            }
    return LastFrameMargins();
}

QMargins KnownOrExpectedFrameMargins(const QWidget& window)
{
    const QMargins margins = FrameMargins(window);
    return margins.isNull() ? ExpectedFrameMargins(window) : margins;
}

void CentreFrameOn(QWidget& window, const QRect& on, const std::optional<QSize>& outer)
{
    const QMargins margins = KnownOrExpectedFrameMargins(window);
    QRect frame(QPoint(), outer.value_or(window.size().grownBy(margins)));
    frame.moveCenter(on.center());
    if (const QScreen* screen = window.screen()) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.left() + room.width() - frame.width())));
        frame.moveTop(std::max(room.top(), std::min(frame.top(), room.top() + room.height() - frame.height())));
    }
    MoveClientTo(window, frame.topLeft() + QPoint(margins.left(), margins.top()));
}

bool OnScreen(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && handle->isExposed();
}

void FitIntoScreen(QWidget& window)
{
    if (!window.isWindow() || !window.screen())
        return;
    const QMargins margins = FrameMargins(window);
    QRect frame = window.geometry().marginsAdded(margins);
    if (!margins.isNull()) {
        LastFrameMargins() = margins;
    } else {
        // Not framed yet: it is fitted with the frame it is expected to get, around its place, so
        // that what it asks of the window manager before it is framed already keeps that frame
        // inside the screen; a busy window manager may carry out those first requests after the
        // ones the fit makes once the frame is known.
        const QMargins expected = ExpectedFrameMargins(window);
        const QRect client = window.geometry();
        frame = client.marginsAdded(expected);
        const QRect fitted = FitWindowFrame(frame, client, window.screen()->availableGeometry(), window.minimumSize());
        if (fitted.size() != window.size())
            ResizeWindow(window, fitted.size());
        const QPoint place = fitted.topLeft() + QPoint(expected.left(), expected.top());
        if (place != client.topLeft())
            MoveClientTo(window, place);
        return;
    }
    const QRect fitted = FitWindowFrame(frame, window.geometry(), window.screen()->availableGeometry(),
                                        window.minimumSize());
    if (fitted.size() != window.size())
        ResizeWindow(window, fitted.size());
    if (fitted.topLeft() != frame.topLeft())
        MoveFrameTo(window, fitted.topLeft());
}

ScreenFit::ScreenFit(QWidget& window, std::function<void()> fit) : window_(window), fit_(std::move(fit))
{
    check_.setInterval(kCheckMs);
    QObject::connect(&check_, &QTimer::timeout, &window_, [this] { Check(); });
}

bool TakeReportedGeometry(QWidget& window, const std::vector<QRect>& asked)
{
    const QWindow* handle = window.windowHandle();
    if (!handle || !window.isWindow() || !window.isVisible() || !window.screen())
        return false;
    // What the window asks goes to the window system through its handle at once, so that the two
    // differ only when a report was not passed on.
    const QRect reported = handle->geometry();
    if (!reported.isValid() || reported == window.geometry())
        return false;
    // A report inside the screen may be one the window manager sends before it carries out a
    // request of the program's that it still holds: the window's own handling of it (a resize
    // that carries the place, a least size set again) would ask for the old place or size after
    // the new. Only a window reported past the screen's edge needs to learn where it is.
    if (window.screen()->availableGeometry().contains(reported.marginsAdded(FrameMargins(window))))
        return false;
    // A size the program asked for before is an old request carried out late, or a report of it
    // that came after a later request: the window takes the place and asks for the size it has
    // again, through its Qt window, which holds the reported size and would carry it on the next
    // move. A size the program never asked for is the user's, and is taken.
    const bool askedBefore = reported.size() != window.size() &&
                             std::any_of(asked.begin(), asked.end(), [&](const QRect& r) { return r.size() == reported.size(); });
    if (!askedBefore) {
        window.setGeometry(reported);
        return false;
    }
    const QRect again(reported.topLeft(), window.size());
    window.setGeometry(again);
    window.windowHandle()->setGeometry(again);
    return true;
}

bool TellPlaceFromWindowSystem(QWidget& window, const std::vector<QRect>& asked)
{
    QWindow* handle = window.windowHandle();
    // The X platform's connection; the offscreen platform answers for X too, with no connection.
    auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    xcb_connection_t* x = x11 ? x11->connection() : nullptr;
    if (!handle || !x || !window.isWindow() || !window.isVisible())
        return false;
    const QRect held = handle->geometry();
    if (std::any_of(asked.begin(), asked.end(), [&](const QRect& r) { return r.topLeft() == held.topLeft(); }))
        return false;
    const auto id = xcb_window_t(window.winId());
    // Both questions go out before the first answer is waited for. The place is asked against the
    // first screen's root, which is every window's on a display of one screen; a window on another
    // screen's root is asked again against its own.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(x, id);
    const xcb_translate_coordinates_cookie_t placeAsked = xcb_translate_coordinates(x, id, root, 0, 0);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x, geometryAsked, nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(x, placeAsked, nullptr);
    if (geometry && geometry->root != root) {
        std::free(place);
        place = xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, id, geometry->root, 0, 0), nullptr);
    }
    // The window system counts in the screen's own pixels.
    const qreal ratio = handle->devicePixelRatio();
    const QPoint believed(int(std::lround(held.x() * ratio)), int(std::lround(held.y() * ratio)));
    const bool differs = geometry && place && QPoint(place->dst_x, place->dst_y) != believed;
    if (differs) {
        // The place with the size the window system holds, from the same answer: a resize the
        // window is still to be told of (the window manager's, the user's) came before it, and the
        // window would otherwise take back the size it held. A resize of the program's still on its
        // way comes after, and is told as it is carried out.
        xcb_configure_notify_event_t moved = {};
        moved.response_type = XCB_CONFIGURE_NOTIFY;
        moved.event = id;
        moved.window = id;
        moved.x = place->dst_x;
        moved.y = place->dst_y;
        moved.width = geometry->width;
        moved.height = geometry->height;
        moved.border_width = geometry->border_width;
        // An event sent is 32 bytes long, whatever the structure's size.
        char event[32] = {};
        std::memcpy(event, &moved, sizeof moved);
        xcb_send_event(x, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, event);
        xcb_flush(x);
    }
    std::free(place);
    std::free(geometry);
    return differs;
}

void ScreenFit::Fit()
{
    // A fit's resize carries the place the window has, and its move asks for another.
    Asked(window_.geometry());
    if (fit_)
        fit_();
    else
        FitIntoScreen(window_);
    fitted_ = FrameMargins(window_);
    placed_ = window_.geometry();
    Asked(placed_);
}

void ScreenFit::Asked(const QRect& geometry)
{
    if (std::find(asked_.begin(), asked_.end(), geometry) != asked_.end())
        return;
    asked_.push_back(geometry);
    QVariantList asked;
    for (const QRect& r : asked_)
        asked.push_back(r);
    window_.setProperty(kAskedGeometries, asked);
}

bool WatchingFrame(const QWidget& window)
{
    return window.property(kWatchingFrame).toBool();
}

void ScreenFit::Watching(bool on)
{
    if (on)
        check_.start();
    else
        check_.stop();
    if (window_.property(kWatchingFrame).toBool() != on)
        window_.setProperty(kWatchingFrame, on);
}

void ScreenFit::Shown()
{
    if (!window_.isWindow())
        return;
    asked_.clear();
    window_.setProperty(kAskedGeometries, QVariant());
    Fit();
    checks_ = 0;
    placeRead_ = false;
    Watching(true);
}

void ScreenFit::Hidden()
{
    Watching(false);
}

void ScreenFit::Check()
{
    // The looks are counted from the time the window is on the screen: a window manager maps a
    // window once it has framed it, however long after the show that is.
    const bool exposed = OnScreen(window_);
    if (!window_.isVisible() || (exposed && ++checks_ >= kChecks)) {
        Watching(false);
        return;
    }
    if (!exposed)
        return;
    if (!placeRead_) {
        placeRead_ = true;
        // Told, the window learns its place from its event queue: the next look weighs it.
        if (TellPlaceFromWindowSystem(window_, asked_))
            return;
    }
    // An old request of the program's carried out late has put the frame past the edge: fitted
    // again, whatever asked for its place (a move of the program's that the fit never saw).
    if (TakeReportedGeometry(window_, asked_) || FrameMargins(window_) != fitted_) {
        Fit();
        return;
    }
    // Back at a place or a size the program asked for before its last fit, with its frame past the
    // screen's edge: a busy window manager carried out an earlier request after the fit's. A place
    // or a size the program never asked for is the user's, and is kept.
    const QRect now = window_.geometry();
    const bool askedPlace = now.topLeft() != placed_.topLeft() &&
                            std::any_of(asked_.begin(), asked_.end(), [&](const QRect& r) { return r.topLeft() == now.topLeft(); });
    const bool askedSize = now.size() != placed_.size() &&
                           std::any_of(asked_.begin(), asked_.end(), [&](const QRect& r) { return r.size() == now.size(); });
    if ((askedPlace || askedSize) && window_.screen() &&
        !window_.screen()->availableGeometry().contains(FrameGeometry(window_)))
        Fit();
}

}  // namespace platform
