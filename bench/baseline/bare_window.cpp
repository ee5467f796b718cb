// The start-up benchmark's baseline program: a Qt Widgets process that shows one main window of
// the program's size drawing a line of text, paints it and ends, as the program does under the
// benchmark's switch.
#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QWidget>

namespace {

class TextPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Planning the energy supply of a region"));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new TextPage);
    window.resize(1024, 740);
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
    return 0;
}
