#include "shell/mdiTabButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace zeltan {

TabButton::TabButton(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TabButton::SetCaption(const QString& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    setToolTip(caption);
    update();
}

void TabButton::SetSelected(bool selected, const QIcon& icon)
{
    selected_ = selected;
    icon_ = icon;
    update();
}

void TabButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, selected_ ? QColor(255, 255, 255) : QColor(0xEC, 0xE9, 0xD8));
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(r.adjusted(0, 0, -1, 0));
    QFont f(QStringLiteral("Tahoma"), 8);
    f.setBold(selected_);
    p.setFont(f);
    QRect text = r.adjusted(6, 0, -4, 0);
    if (selected_ && !icon_.isNull()) {
        icon_.paint(&p, QRect(4, (r.height() - 16) / 2, 16, 16));
        text.setLeft(24);
    }
    p.setPen(selected_ ? QColor(0, 0, 0) : QColor(0x80, 0x80, 0x80));
    const Qt::Alignment align = (selected_ ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
    p.drawText(text, int(align), p.fontMetrics().elidedText(caption_, Qt::ElideRight, text.width()));
}

void TabButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

}  // namespace zeltan
