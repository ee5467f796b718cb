#pragma once
// Real X input for the in-process tests on a private X server (on_xvfb.sh): bounded waits that
// let the program's events run, xdotool runs, and clicks at a control's place on the screen; and
// where the X server itself holds a window, whatever the program believes of it.

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRect>
#include <QtGui/qguiapplication_platform.h>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QPoint>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <optional>
#include <xcb/xcb.h>

namespace xinput {

inline constexpr int kLimitMs = 60000;

// Polls until done() holds or the limit passes, letting the program's events run meanwhile.
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = kLimitMs)
{
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Runs xdotool with the arguments; the program's events run while it works. True when it ended
// with status 0.
inline bool Xdotool(const QStringList& args)
{
    QProcess xdo;
    xdo.setProcessChannelMode(QProcess::ForwardedChannels);
    xdo.start(QStringLiteral("xdotool"), args);
    if (!xdo.waitForStarted(kLimitMs))
        return false;
    WaitUntil([&xdo] { return xdo.state() == QProcess::NotRunning; });
    if (xdo.state() != QProcess::NotRunning) {
        xdo.kill();
        xdo.waitForFinished();
        return false;
    }
    return xdo.exitStatus() == QProcess::NormalExit && xdo.exitCode() == 0;
}

// Keys pressed without xdotool's pause between presses: the server keeps their order, and the
// program reads them in it.
inline bool Key(const QString& keys) { return Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"), keys}); }

// The keys and clicks xdotool sent have been handled: xdotool ends only once the server has taken
// them, a round trip to the server brings every event the server sent before it, and the events
// and what they posted are delivered.
inline void InputHandled()
{
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

// A real click of a mouse button (1 left, 3 right) at a point of the control, by default its middle.
inline bool ClickOn(QWidget* control, int button = 1, std::optional<QPoint> at = std::nullopt)
{
    const QPoint global = control->mapToGlobal(at.value_or(control->rect().center()));
    return Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                    QStringLiteral("click"), QString::number(button)});
}

// ---- What the X server holds of a window ---------------------------------------------------------

inline xcb_connection_t* XConnection() { return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

// The place and size the X server holds for a window's client.
inline QRect ServerGeometry(const QWidget& window)
{
    xcb_connection_t* x = XConnection();
    const xcb_window_t id = xcb_window_t(window.winId());
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, id), nullptr);
    xcb_translate_coordinates_reply_t* place =
        geometry ? xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, id, geometry->root, 0, 0), nullptr) : nullptr;
    const QRect rect = place ? QRect(place->dst_x, place->dst_y, geometry->width, geometry->height) : QRect();
    std::free(place);
    std::free(geometry);
    return rect;
}

// The window's frame as the X server shows it: the window a window manager put the client in (its
// ancestor just below the root window), borders included; the client itself where no window
// manager framed it. Empty for a window the server no longer holds.
inline QRect ServerFrame(const QWidget& window)
{
    xcb_connection_t* x = XConnection();
    xcb_window_t outer = xcb_window_t(window.winId());
    // A frame lies a few levels deep at most; the bound only guards against a tree that changes
    // while it is walked.
    for (int level = 0; level < 16; ++level) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, outer), nullptr);
        if (!tree)
            return {};
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_NONE)
            break;
        outer = parent;
    }
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, outer), nullptr);
    if (!geometry)
        return {};
    const int border = geometry->border_width;
    const QRect rect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
    std::free(geometry);
    return rect;
}

}  // namespace xinput
