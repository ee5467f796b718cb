#pragma once
// Input the steps of solving, printing and publishing give: clicks where the pointer is (delivered
// to the widget under it, as the window system does), and modal windows answered from inside their
// own event loop once they are up.

#include "platform/ui/Form.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace journey {

// A click at `at` (in w's coordinates) on whichever child lies there.
inline void ClickAt(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* target = w->childAt(at);
    if (!target)
        target = w;
    QTest::mouseClick(target, button, {}, target->mapFrom(w, at));
}

inline void ClickMiddle(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
{
    ClickAt(w, w->rect().center(), button);
}

// The modal window of that name, once it is up and holds the input; else nullptr.
inline platform::Form* ModalUp(const QString& name)
{
    platform::Form* f = platform::FindLoadedForm(name);
    return f && f->isVisible() && QApplication::activeModalWidget() == f ? f : nullptr;
}

// Runs action, which opens the modal window `name` and returns once it has closed. inside sees the
// window as soon as it is up (the wait is on that condition, polled by a timer of the window's own
// event loop) and closes it as a user would; a window inside left open is closed and counted as a
// failure, so that a failed check never leaves the journey waiting.
inline void WithModal(const QString& name, const std::function<void(platform::Form&)>& inside,
                      const std::function<void()>& action)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        platform::Form* f = ModalUp(name);
        if (!f || seen)
            return;
        seen = true;
        poll.stop();
        QPointer<platform::Form> form(f);
        inside(*f);
        if (form && form->isVisible()) {
            ADD_FAILURE() << name.toStdString() << " was left open";
            form->Unload();
        }
    });
    poll.start();
    action();
    poll.stop();
    EXPECT_TRUE(seen) << name.toStdString() << " never came up";
}

}  // namespace journey
