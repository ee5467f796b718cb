/*
 * Keeps mouse buttons other than the left from acting on an item view, through an event filter
 * that swallows their events.
 */
#include "platform/ui/ItemViewButtons.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace platform {

namespace {

class LeftButtonFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
                // Accepted as well as filtered, so that Qt does not pass the event on to the
                // parent widget.
                event->accept();
                return true;
            }
            break;
        case QEvent::MouseMove: {
            // A move with another button held and not the left one drags nothing.
            const Qt::MouseButtons held = static_cast<QMouseEvent*>(event)->buttons();
            // Hover moves (no button) pass, and so do moves with left and right held together.
            if (held != Qt::NoButton && !(held & Qt::LeftButton)) {
                event->accept();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void LeftButtonChooses(QAbstractItemView* view)
{
    // Mouse input reaches an item view through its viewport; the view, as parent, deletes the
    // filter.
    view->viewport()->installEventFilter(new LeftButtonFilter(view));
}

}  // namespace platform
