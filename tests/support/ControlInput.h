#pragma once
// Input for tests of controls: manual timers, a manual tick count and an injected cursor for one
// test, synthetic mouse events, one-colour pictures, and the deletions a control's handler left
// for later; the names of the widgets a control is built of.

#include "platform/ui/Picture.h"
#include "platform/ui/TickCount.h"
#include "platform/ui/UserControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace controlinput {

struct ManualInput {
    QPoint cursor{-1000, -1000};
    ManualInput()
    {
        platform::Timer::SetManualMode(true);
        platform::SetManualTickCount(true, 1000);
        platform::SetCursorPosProvider([this] { return cursor; });
    }
    ~ManualInput()
    {
        platform::SetCursorPosProvider({});
        platform::SetManualTickCount(false);
        platform::Timer::SetManualMode(false);
    }
    ManualInput(const ManualInput&) = delete;
    ManualInput& operator=(const ManualInput&) = delete;
};

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A click of a button at a point of a widget; with `twice` a double click as the window system
// sends one: press, release, the second press as the double click, release.
inline void ClickWith(QWidget* w, QPoint at, Qt::MouseButton button, bool twice = false)
{
    SendMouse(w, QEvent::MouseButtonPress, at, button, button);
    SendMouse(w, QEvent::MouseButtonRelease, at, button);
    if (!twice)
        return;
    SendMouse(w, QEvent::MouseButtonDblClick, at, button, button);
    SendMouse(w, QEvent::MouseButtonRelease, at, button);
}

// One key event to the control with the keyboard, as the keyboard sends it (QTest would press a
// modifier again with each key that it holds).
inline void KeyToFocus(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
}

// A picture of one colour, w x h pixels.
inline platform::Picture SolidPicture(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return platform::Picture(image);
}

inline void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the steps one at each turn of the event loop, from the first turn of the modal window or
// pop-up menu that comes up next, each with the one up at its turn; a turn without one fails the
// test.
inline void InModalLoop(std::vector<std::function<void(QWidget& modal)>> steps, std::size_t next = 0)
{
    QTimer::singleShot(0, qApp, [steps = std::move(steps), next]() mutable {
        QWidget* modal = QApplication::activePopupWidget();
        if (!modal)
            modal = QApplication::activeModalWidget();
        if (!modal) {
            ADD_FAILURE() << "no modal window for step " << next;
            return;
        }
        steps[next](*modal);
        if (next + 1 < steps.size())
            InModalLoop(std::move(steps), next + 1);
    });
}

// The object names of every widget inside control, sorted.
inline QStringList WidgetNames(const QWidget& control)
{
    QStringList names;
    for (const QWidget* w : control.findChildren<QWidget*>())
        names << w->objectName();
    names.sort();
    return names;
}

}  // namespace controlinput
