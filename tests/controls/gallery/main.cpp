// Builds the gallery window, renders it and saves the picture named on the command line.
#include "Gallery.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstdio>

namespace gallery {

// Returns the label's height plus 2 pixels, which callers add to their running y. Captions set
// side by side ignore the result and step by a fixed amount instead.
int Caption(QWidget* canvas, const QString& text, int x, int y, bool heading)
{
    auto* label = new QLabel(text, canvas);
    QFont font = label->font();
    font.setPointSizeF(heading ? 9 : 7.5);
    font.setBold(heading);
    label->setFont(font);
    // Must follow setFont: the size is taken from the text in the new font, and the returned
    // height depends on it.
    label->adjustSize();
    label->move(x, y);
    return label->height() + 2;
}

}  // namespace gallery

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("controls-gallery.png");

    QWidget canvas;
    canvas.setAutoFillBackground(true);
    QPalette palette = canvas.palette();
    palette.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    canvas.setPalette(palette);
    const int column = 520, margin = 10;
    // Column n, counted from 0, starts at (n + 1) * margin + n * column, so the third starts at 30
    // + 1040 = 1070. The Place functions return the height they used, and the tallest one sizes
    // the canvas.
    int height = gallery::PlaceSideBarGroup(&canvas, margin, margin, column);
    height = std::max(height, gallery::PlaceTitleGroup(&canvas, 2 * margin + column, margin, column));
    height = std::max(height, gallery::PlacePanelGroup(&canvas, 3 * margin + 2 * column, margin, column));
    height = std::max(height, gallery::PlaceFrameGroup(&canvas, 4 * margin + 3 * column, margin, column));
    height = std::max(height, gallery::PlaceButtonGroup(&canvas, 5 * margin + 4 * column, margin, column));
    height = std::max(height, gallery::PlaceInputsGroup(&canvas, 6 * margin + 5 * column, margin, column));
    const int columns = 6;
    // Six columns and seven margins give 70 + 3120 = 3190 pixels.
    canvas.resize((columns + 1) * margin + columns * column, height + 2 * margin);
    canvas.show();
    // Runs the zero-delay timers that the sidebar group queued for its hover looks. Without this
    // pass the grab below would come before them.
    QApplication::processEvents();

    const QImage picture = canvas.grab().toImage();
    if (picture.isNull() || !picture.save(out)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(out));
        return 1;
    }
    std::printf("saved %s (%dx%d)\n", qPrintable(out), picture.width(), picture.height());
    return 0;
}
