// The start-up benchmark's baseline program: a Qt Widgets process that shows one main window of
// the program's size, paints it and ends, as the program does under the benchmark's switch.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 740);
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
    return 0;
}
