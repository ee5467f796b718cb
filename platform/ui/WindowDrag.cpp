#include "platform/ui/WindowDrag.h"

#include "platform/ui/UserControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Follows the pointer until the left button is released; deletes itself then.
class DragTracker : public QObject {
public:
    DragTracker(QWidget* window, const QPoint& startCursor)
        : window_(window), startCursor_(startCursor), startPos_(window->pos())
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress
            && type != QEvent::MouseButtonDblClick)
            return false;
        // The window system's event reaches the top-level window object first and then the widget
        // under the pointer; acting on the widget's copy alone handles each event once, and the
        // window object keeps its own bookkeeping of the buttons.
        if (!receiver->isWidgetType())
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!window_) {
            deleteLater();
            return false;
        }
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            const QPoint travel = mouse->globalPosition().toPoint() - startCursor_;
            window_->move(startPos_ + travel);
            return true;
        }
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
            qApp->removeEventFilter(this);
            deleteLater();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QPoint startCursor_;
    QPoint startPos_;
};

}  // namespace

bool BeginWindowDrag(QWidget* widget)
{
    if (!widget)
        return false;
    QWidget* window = widget->window();
    if (!window->isVisible())
        return false;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove())
        return true;
    new DragTracker(window, GetCursorPos());
    return true;
}

}  // namespace platform
