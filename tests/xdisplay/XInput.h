#pragma once
// Real X input for the in-process tests on a private X server (on_xvfb.sh): bounded waits that
// let the program's events run, xdotool runs, and clicks at a control's place on the screen.

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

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

inline bool Key(const QString& keys) { return Xdotool({QStringLiteral("key"), keys}); }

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

}  // namespace xinput
