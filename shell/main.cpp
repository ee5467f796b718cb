// Entry of the program: starts the window system with the program's dialogs, shell and error
// dispatcher, and runs the start-up; then the main window's event loop.
#include "platform/runtime/Dialogs.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DesktopShell.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtDialogs.h"
#include "shell/mdiStartup.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZELTAN"));
    QApplication::setDesktopFileName(QStringLiteral("zeltan"));
    platform::SetAppTitle(QStringLiteral("ZELTAN"));
    platform::InstallQtDialogs();
    platform::InstallDesktopShell();
    platform::InstallQtClipboard();

    const int failed = zeltan::StartUp(QApplication::arguments().mid(1), true);
    if (failed)
        return failed;
    return app.exec();
}
