// Gallery column of the captioned frame: its nine looks, the themes of the themed panel, and a
// disabled frame with an icon.
#include "Gallery.h"

#include "controls/buttons/CaptionFrame.h"

#include <QImage>
#include <QPainter>

using namespace platform;
using namespace zeltan;

namespace gallery {

namespace {

// Builds one frame from pixel measures. InitProperties comes before the style and caption, so the
// values it sets up cannot replace them. Colours, theme, picture and enabled state are left to the
// caller.
CaptionFrame* Frame(QWidget* canvas, int x, int y, int w, int h, int style, const QString& caption)
{
    auto* frame = new CaptionFrame(canvas);
    frame->Move(x * kTw, y * kTw, w * kTw, h * kTw);
    frame->InitProperties();
    frame->SetStyle(style);
    frame->SetCaption(caption);
    return frame;
}

// A 16 x 16 icon drawn here: a blue disc with a white bar on a transparent ground.
Picture Icon()
{
    // A new QImage has undefined pixels, so the transparent fill has to come before any drawing.
    // The bar covers columns 4 to 11 and rows 7 and 8, which centres it in the 16 pixels.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 90, 200));
    painter.drawEllipse(1, 1, 14, 14);
    painter.fillRect(4, 7, 8, 2, Qt::white);
    return Picture(image);
}

}  // namespace

int PlaceFrameGroup(QWidget* canvas, int x, int y, int width)
{
    int top = y;
    // Three columns with two gaps of 10 share the width: 500 gives (500 - 20) / 3 = 160 each. The
    // division rounds down, so up to two pixels stay free at the right.
    const int w = (width - 20) / 3, h = 78;
    top += Caption(canvas, QStringLiteral("CaptionFrame"), x, top, true);
    static const char* const looks[] = {"0 group box", "1 themed panel", "2 inset header", "3 full-width header",
                                        "4 gripped panel", "5 tab", "6 folder tab", "7 etched line", "8 rounded panel"};
    for (int style = 0; style <= 8; ++style) {
        const int col = style % 3, row = style / 3;
        // A row is 96 pixels: 14 for the caption above the frame, 78 for the frame and 4 of space.
        // Style 5 falls in column 2, row 1, at top + 96.
        const int cx = x + col * (w + 10), cy = top + row * (h + 18);
        Caption(canvas, QString::fromLatin1(looks[style]), cx, cy);
        Frame(canvas, cx, cy + 14, w, h, style, QStringLiteral("Input by Year"));
    }
    top += 3 * (h + 18) + 4;

    top += Caption(canvas, QStringLiteral("themes 0-5 (themed panel; 5 custom)"), x, top);
    for (int theme = 0; theme <= 5; ++theme) {
        const int col = theme % 3, row = theme / 3;
        auto* frame = Frame(canvas, x + col * (w + 10), top + row * (h + 8), w, h, 1, QStringLiteral("Theme %1").arg(theme));
        // Every theme gets the same three colours, set before the theme is chosen, so the frames
        // differ only in theme number and caption.
        frame->SetColorFrom(0x0060C0F0);
        frame->SetColorTo(0x00E0F8FF);
        frame->SetFrameColor(0x00305080);
        frame->SetThemeColor(theme);
    }
    top += 2 * (h + 8) + 4;

    top += Caption(canvas, QStringLiteral("with icon: enabled, disabled (styles 3, 1, 8)"), x, top);
    const int styles[] = {3, 1, 8};
    for (int i = 0; i < 3; ++i) {
        // disabled serves as the row number too: 0 puts the enabled frame on top, 1 puts the
        // disabled one h + 8 = 86 pixels below it.
        for (int disabled = 0; disabled <= 1; ++disabled) {
            auto* frame = Frame(canvas, x + i * (w + 10), top + disabled * (h + 8), w, h, styles[i],
                                disabled ? QStringLiteral("Disabled") : QStringLiteral("Enabled"));
            frame->SetPicture(Icon());
            if (disabled)
                frame->SetEnabled(false);
        }
    }
    // top ends below the second row, and its distance from y is the height the caller can use to
    // place what follows.
    top += 2 * (h + 8);
    return top - y;
}

}  // namespace gallery
