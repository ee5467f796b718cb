#include "platform/ui/InView.h"

#include "platform/ui/UserControl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

// How often the watch looks for windows that came over the widget or went without a word to the
// program (another program's windows): long enough to cost nothing, short enough to be seen.
constexpr int kPollMilliseconds = 1000;

template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* XConnection()
{
    // The offscreen platform answers for X too, with no connection.
    auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The windows the X server shows above the window: those mapped after its top-level window (the
// window manager's frame around it) among the root's children, which the server lists from the
// bottom of the stack to its top. An override-redirect window that covers the whole screen is a
// compositor's overlay, through which the windows below show, and is left out.
QRegion XWindowsAbove(xcb_connection_t* x, const QWidget& window)
{
    xcb_window_t top = xcb_window_t(window.winId());
    xcb_window_t root = XCB_NONE;
    // Up the parents (the window manager's frames) to the root's child; a few at most.
    for (int depth = 0; depth < 16; ++depth) {
        const XReply<xcb_query_tree_reply_t> up(xcb_query_tree_reply(x, xcb_query_tree(x, top), nullptr), &std::free);
        if (!up)
            return {};
        root = up->root;
        if (up->parent == root || up->parent == XCB_NONE)
            break;
        top = up->parent;
    }
    const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr), &std::free);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    int first = 0;
    while (first < count && children[first] != top)
        ++first;
    ++first;
    if (first > count)
        return {};
    // Every question goes out before the first answer is waited for.
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    std::vector<xcb_get_geometry_cookie_t> placed;
    for (int i = first; i < count; ++i) {
        asked.push_back(xcb_get_window_attributes(x, children[i]));
        placed.push_back(xcb_get_geometry(x, children[i]));
    }
    const XReply<xcb_get_geometry_reply_t> screen(xcb_get_geometry_reply(x, xcb_get_geometry(x, root), nullptr),
                                                  &std::free);
    QRegion above;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const XReply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(x, asked[i], nullptr),
                                                          &std::free);
        const XReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(x, placed[i], nullptr), &std::free);
        if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        if (a->override_redirect && screen && r.contains(QRect(0, 0, screen->width, screen->height)))
            continue;
        above += r;
    }
    // The X server counts in the screen's own pixels.
    const qreal ratio = window.devicePixelRatioF();
    if (ratio == 1.0)
        return above;
    QRegion scaled;
    for (const QRect& r : above)
        scaled += QRect(QPoint(int(std::floor(r.left() / ratio)), int(std::floor(r.top() / ratio))),
                        QPoint(int(std::ceil((r.right() + 1) / ratio)) - 1, int(std::ceil((r.bottom() + 1) / ratio)) - 1));
    return scaled;
}

// Whether the top-level window `other` of this program stays above `window`.
bool StaysAbove(const QWidget& other, const QWidget& window)
{
    if (other.isModal() || (other.windowFlags() & Qt::WindowStaysOnTopHint) || other.isActiveWindow())
        return true;
    for (const QWidget* owner = other.parentWidget(); owner; owner = owner->parentWidget())
        if (owner->window() == &window)
            return true;
    return false;
}

}  // namespace

QRegion CoveredByWindowsAbove(const QWidget& window)
{
    if (xcb_connection_t* x = XConnection(); x && window.isWindow() && window.windowHandle())
        return XWindowsAbove(x, window);
    QRegion above;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && !other->isMinimized() && StaysAbove(*other, window))
            above += other->frameGeometry();
    return above;
}

InViewWatch::InViewWatch(QWidget* widget) : QObject(widget), widget_(widget)
{
    poll_ = new Timer(this, kPollMilliseconds);
    connect(poll_, &Timer::Elapsed, this, &InViewWatch::Check);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &InViewWatch::CheckSoon);
    widget->installEventFilter(this);
    Check();
}

InViewWatch::~InViewWatch()
{
    Watch(window_, static_cast<QWidget*>(nullptr));
    Watch(handle_, static_cast<QWindow*>(nullptr));
}

void InViewWatch::Follow()
{
    // The widget's window and its window-system window, which a parent that changes or a window
    // made anew changes; each watched for what makes the widget show or not.
    Watch(window_, widget_ ? widget_->window() : nullptr);
    Watch(handle_, window_ ? window_->windowHandle() : nullptr);
}

template <typename Watched>
void InViewWatch::Watch(QPointer<Watched>& held, Watched* now)
{
    if (now == held)
        return;
    if (held)
        held->removeEventFilter(this);
    held = now;
    if (held)
        held->installEventFilter(this);
}

bool InViewWatch::LooksInView()
{
    if (!widget_ || !widget_->isVisible() || !window_ || window_->isMinimized() || !handle_ || !handle_->isExposed())
        return false;
    // What parents, the window's edges and other widgets of the window leave of it.
    const QRegion shown = widget_->visibleRegion();
    if (shown.isEmpty())
        return false;
    return !(shown.translated(widget_->mapToGlobal(QPoint(0, 0))) - CoveredByWindowsAbove(*window_)).isEmpty();
}

void InViewWatch::Check()
{
    Follow();
    const bool inView = LooksInView();
    // Windows over it come and go without a word where they are another program's: looked for
    // again while the widget shows or is covered, not while it or its window is hidden.
    poll_->SetEnabled(widget_ && widget_->isVisible() && window_ && !window_->isMinimized());
    if (inView == inView_)
        return;
    inView_ = inView;
    emit Changed(inView_);
}

void InViewWatch::CheckSoon()
{
    // Once the event has done its work (a widget counts as visible only once shown), and once for
    // a burst of events (a window dragged across the screen).
    if (checkPending_)
        return;
    checkPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            checkPending_ = false;
            Check();
        },
        Qt::QueuedConnection);
}

bool InViewWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
    case QEvent::WinIdChange:
    case QEvent::ZOrderChange:
        CheckSoon();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
