// Entry of the program: starts the window system with the program's dialogs, shell and error
// dispatcher, and shows the main window.
#include "platform/runtime/Dialogs.h"
#include "platform/ui/DesktopShell.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtDialogs.h"

#include <QMainWindow>

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZELTAN"));
    platform::SetAppTitle(QStringLiteral("ZELTAN"));
    platform::InstallQtDialogs();
    platform::InstallDesktopShell();

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("ZELTAN"));
    main.resize(1024, 720);
    main.show();
    return app.exec();
}
