/*
 * Builds dialog buttons with one fixed setup and draws two small icons for them in memory.
 * NewDialogButton gives a StdButton its ambient values, initialises it, then sets look, caption
 * and picture while drawing is delayed. The two picture functions start from the same cleared
 * canvas and hand back the finished image as an icon.
 */
#include "controls/buttons/DialogButtons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace zeltan {

StdButton* NewDialogButton(QWidget* container, const QString& name, const QString& caption,
                           quint32 containerBackColor, const platform::Picture& picture)
{
    auto* button = new StdButton(container);
    // Works on a copy of the ambient values, so those not changed here go back as they were.
    platform::AmbientProperties ambient = button->Ambient();
    ambient.BackColor = containerBackColor;
    ambient.DisplayName = name;
    button->SetAmbient(ambient);
    button->setObjectName(name);
    button->InitProperties();
    button->DelayDrawing(true);
    button->SetButtonStyle(2);
    button->SetCaption(caption);
    // The default argument is a null picture; the setter is then not called.
    if (!picture.IsNull())
        button->SetPicture(picture);
    button->DelayDrawing(false);
    return button;
}

namespace {

QImage Canvas()
{
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

platform::Picture TickPicture()
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF stroke[] = {{3.0, 8.5}, {6.5, 12.0}, {13.0, 4.0}};
    p.drawPolyline(stroke, 3);
    // The painter must let go of the image before the image is passed on.
    p.end();
    return platform::Picture(image, platform::PictureKind::Icon);
}

platform::Picture UndoPicture()
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 70, 170);
    // The arc from the lower right up and round to the left, ending in the arrowhead.
    QPainterPath arc;
    arc.moveTo(11.5, 13.0);
    arc.cubicTo(15.5, 10.0, 14.0, 4.5, 9.0, 4.5);
    arc.lineTo(5.5, 4.5);
    p.setPen(QPen(blue, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    const QPointF head[] = {{1.5, 4.5}, {6.5, 0.5}, {6.5, 8.5}};
    p.drawPolygon(head, 3);
    p.end();
    return platform::Picture(image, platform::PictureKind::Icon);
}

}  // namespace zeltan
