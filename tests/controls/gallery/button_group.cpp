// Gallery column of the buttons: the standard button's eight looks in their states and its nine
// outlines. States are reached through input (hover and press with the cursor over the button)
// or public members.
#include "Gallery.h"

#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

using namespace platform;
using namespace zeltan;

namespace gallery {

namespace {

// Builds one standard button at pixel position (x, y), which Move takes as twips, so a width of 66
// goes in as 990. The font, style and caption are set after ReadProperties, so nothing read from
// the empty bag can replace them. The caller adds the state to the button that comes back.
StdButton* Button(QWidget* canvas, int x, int y, int w, int h, int style, const QString& caption)
{
    auto* button = new StdButton(canvas);
    button->Move(x * kTw, y * kTw, w * kTw, h * kTw);
    button->show();
    button->ReadProperties(PropertyBag());
    button->SetFont(MakeFont(QStringLiteral("Tahoma"), 8.25));
    button->SetButtonStyle(style);
    button->SetCaption(caption);
    return button;
}

// Sends the event straight to w, aimed at its centre, and returns once it has been handled. button
// is the one that caused the event and held is the set that is down, so a move passes Qt::NoButton
// for both and a press passes the left button twice.
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPoint pos(w->width() / 2, w->height() / 2);
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The pointer over the button, then a move: the hover starts.
void Hover(StdButton* b)
{
    // The provider holds the point by value and stays in place only while the move is handled.
    // Afterwards an empty provider is set, not whichever one was there before.
    const QPoint at = b->mapToGlobal(QPoint(b->width() / 2, b->height() / 2));
    SetCursorPosProvider([at] { return at; });
    Mouse(b, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    SetCursorPosProvider({});
}

// A bitmap for the picture-cut shapes: a green rounded shape with a yellow mark on magenta.
Picture ShapeBitmap()
{
    // The format has no alpha, so the corners stay solid magenta. The painter runs without
    // antialiasing, which keeps every pixel one of the three flat colours, with no blended edge
    // between shape and ground.
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 150, 70));
    painter.drawRoundedRect(2, 2, 60, 28, 12, 12);
    painter.setBrush(QColor(250, 220, 60));
    painter.drawEllipse(8, 10, 12, 12);
    return Picture(image);
}

}  // namespace

// Works down the column with top as the running position and returns the distance covered. The
// columns have fixed pitches: the widest row of buttons, the shapes, ends 4 * 90 + 10 + 76 = 446
// pixels from x, so width should not be less. Manual timer mode is still on when this returns.
int PlaceButtonGroup(QWidget* canvas, int x, int y, int width)
{
    // The hovers need the canvas on screen, and the hovers stay for the picture.
    Timer::SetManualMode(true);
    // The canvas only ever grows here, so space taken by other columns is kept. With y = 100, a
    // canvas 500 high becomes 900 high.
    canvas->resize(std::max(canvas->width(), x + width), std::max(canvas->height(), y + 800));
    canvas->show();
    // Children added to a parent that is already visible stay hidden until shown. The attribute
    // test picks those never shown or hidden explicitly, so a child hidden on purpose stays
    // hidden.
    auto showNew = [canvas] {
        for (QWidget* w : canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                w->show();
    };
    int top = y;
    top += Caption(canvas, QStringLiteral("StdButton: styles 0-7"), x, top, true);
    static const char* const states[] = {"normal", "hot", "pressed", "default", "disabled", "checked"};
    // label is the gutter that holds the style number. Columns repeat every w + gap = 72 pixels,
    // so the pressed state (s = 2) starts at x + 16 + 144.
    const int w = 66, h = 24, gap = 6, label = 16;
    for (int s = 0; s < 6; ++s)
        Caption(canvas, QString::fromLatin1(states[s]), x + label + s * (w + gap), top);
    top += 14;
    for (int style = 0; style <= 7; ++style) {
        Caption(canvas, QString::number(style), x, top + 6);
        for (int s = 0; s < 6; ++s) {
            StdButton* b = Button(canvas, x + label + s * (w + gap), top, w, h, style, QStringLiteral("&Apply"));
            b->SetBackColor(style == 5 || style == 7 ? 0x00E0C8A8 : 0x8000000F);
            // The case numbers follow the order of states[] above, so a state added there needs
            // its case here. State 0 takes the default branch and stays untouched.
            switch (s) {
            case 1: Hover(b); break;
            case 2:
                // The press follows a hover, as it would with a real mouse. No release is sent, so
                // the button is still down when the picture is taken.
                Hover(b);
                Mouse(b, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
                break;
            case 3: {
                // Changes one flag in a copy and hands the whole set back, which keeps the other
                // ambient values as they were.
                AmbientProperties ambient = b->Ambient();
                ambient.DisplayAsDefault = true;
                b->SetAmbient(ambient);
                break;
            }
            case 4: b->SetEnabled(false); break;
            case 5:
                b->SetMode(1);
                b->Setvalue(true);
                break;
            default: break;
            }
        }
        top += h + 6;
    }
    top += 4;

    top += Caption(canvas, QStringLiteral("StdButton: shapes 0-8 (style 2; 7 and 8 cut from a bitmap)"), x, top);
    for (int shape = 0; shape <= 8; ++shape) {
        // Five shapes to a row: shape 7 gives column 2, row 1, and so lands at x + 180, top + 52.
        const int col = shape % 5, row = shape / 5;
        const int bx = x + col * 90, by = top + row * 52;
        Caption(canvas, QString::number(shape), bx, by);
        StdButton* b = Button(canvas, bx + 10, by, 76, 40, shape == 5 ? 0 : 2, QStringLiteral("Shape"));
        // The last two shapes take their outline from the picture, so it is set before
        // SetButtonShape, and the caption is emptied to leave the bitmap uncovered.
        if (shape >= 7) {
            b->SetCaption(QString());
            b->SetPicture(ShapeBitmap());
        }
        b->SetButtonShape(shape);
        if (shape == 6)
            Hover(b);
    }
    // Nine shapes at five to a row fill two rows of 52 pixels.
    top += 2 * 52 + 4;

    top += Caption(canvas, QStringLiteral("GradientButton: styles 0-7"), x, top, true);
    static const char* const gstates[] = {"0 normal", "1 pressed", "2 focused", "3 hover", "4 checked"};
    const int gw = 80, gh = 26;
    for (int s = 0; s < 5; ++s)
        Caption(canvas, QString::fromLatin1(gstates[s]), x + label + s * (gw + gap), top);
    top += 14;
    for (int style = 0; style <= 7; ++style) {
        Caption(canvas, QString::number(style), x, top + 6);
        for (int s = 0; s < 5; ++s) {
            auto* b = new GradientButton(canvas);
            b->Move((x + label + s * (gw + gap)) * kTw, top * kTw, gw * kTw, gh * kTw);
            b->show();
            PropertyBag design;
            design.SetEntry(QStringLiteral("Caption"), QStringLiteral("&Print"));
            design.SetEntry(QStringLiteral("Style"), style);
            design.SetEntry(QStringLiteral("Font"), MakeFont(QStringLiteral("Tahoma"), 8.25));
            b->ReadProperties(design);
            // One pixel taller, then back: the height goes from 26 to 27 to 26. The button thus
            // gets real size changes after its properties are read, where a single Move to 26
            // would ask for the size it already has.
            b->Move((x + label + s * (gw + gap)) * kTw, top * kTw, gw * kTw, gh * kTw + kTw);
            b->Move((x + label + s * (gw + gap)) * kTw, top * kTw, gw * kTw, gh * kTw);
            switch (s) {
            case 1: Mouse(b, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton); break;
            case 2: {
                // Only one widget can hold the real focus, so the event is sent by hand. That lets
                // the focused look appear in all eight rows at once.
                QFocusEvent in(QEvent::FocusIn);
                QApplication::sendEvent(b, &in);
                break;
            }
            case 3: Mouse(b, QEvent::MouseMove, Qt::NoButton, Qt::NoButton); break;
            case 4: b->SetChecked(true); break;
            default: break;
            }
        }
        top += gh + 6;
    }
    // Runs last so that it covers every child placed above.
    showNew();
    return top - y;
}

}  // namespace gallery
