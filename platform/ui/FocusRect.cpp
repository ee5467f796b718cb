#include "platform/ui/FocusRect.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace platform {

void DrawKeyboardFocusRect(const QWidget& control, QPainter& painter, const QRect& rect)
{
    QStyleOptionFocusRect option;
    option.initFrom(&control);
    option.state |= QStyle::State_KeyboardFocusChange;
    option.rect = rect;
    control.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &control);
}

}  // namespace platform
