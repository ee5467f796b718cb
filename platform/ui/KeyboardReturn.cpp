#include "platform/ui/KeyboardReturn.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace platform {

namespace {

// How many windows that had the keyboard are remembered, the latest last.
constexpr qsizetype kRemembered = 16;

// A window the keyboard may go to: shown, not minimized, and not one that never takes it.
bool MayTakeKeyboard(const QWindow* window)
{
    if (!window || !window->isVisible() || !window->isTopLevel() || (window->windowStates() & Qt::WindowMinimized) ||
        (window->flags() & Qt::WindowDoesNotAcceptFocus))
        return false;
    const Qt::WindowType type = window->type();
    return type != Qt::ToolTip && type != Qt::Popup && type != Qt::SplashScreen && type != Qt::Desktop;
}

class KeyboardKeeper : public QObject {
public:
    explicit KeyboardKeeper(QGuiApplication* app) : QObject(app)
    {
        connect(app, &QGuiApplication::focusWindowChanged, this, &KeyboardKeeper::Moved);
        Moved(QGuiApplication::focusWindow());
    }

private:
    // The keyboard went to window (none: to another program).
    void Moved(QWindow* window)
    {
        if (holder_)
            disconnect(holder_, &QWindow::visibleChanged, this, &KeyboardKeeper::HolderShown);
        holder_ = window;
        if (!window)
            return;
        held_.removeIf([window](const QPointer<QWindow>& w) { return !w || w == window; });
        held_.append(window);
        if (held_.size() > kRemembered)
            held_.removeFirst();
        connect(window, &QWindow::visibleChanged, this, &KeyboardKeeper::HolderShown);
        // The activation of a window that closed at once may come after its closing.
        if (!window->isVisible())
            HolderShown(false);
    }

    void HolderShown(bool visible)
    {
        if (visible)
            return;
        // The windows up as the holder closes: one shown after it is one the program gives the
        // keyboard to itself.
        QList<QPointer<QWindow>> up;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible())
                up.append(w);
        QPointer<QWindow> closed = holder_;
        QTimer::singleShot(0, this, [this, closed, up] { GiveBack(closed, up); });
    }

    void GiveBack(const QPointer<QWindow>& closed, const QList<QPointer<QWindow>>& up)
    {
        if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
            return;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (MayTakeKeyboard(w) && !up.contains(w))
                return;
        QWindow* to = QGuiApplication::modalWindow();
        if (!MayTakeKeyboard(to)) {
            to = nullptr;
            for (auto it = held_.crbegin(); it != held_.crend() && !to; ++it)
                if (*it != closed && MayTakeKeyboard(*it))
                    to = *it;
        }
        if (to)
            to->requestActivate();
    }

    QPointer<QWindow> holder_;        // the window with the keyboard
    QList<QPointer<QWindow>> held_;  // the windows that had it
};

}  // namespace

void ReturnKeyboardOnClose()
{
    static QPointer<KeyboardKeeper> keeper;  // goes with the application
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app && !keeper)
        keeper = new KeyboardKeeper(app);
}

}  // namespace platform
