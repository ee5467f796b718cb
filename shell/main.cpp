// Entry of the program: starts the window system with the program's dialogs, shell and error
// dispatcher, and runs the start-up; then the main window's event loop.
//
// ZELTAN_STARTUP_BENCH (set to anything) is the start-up benchmark's switch: the splash stays
// opaque for 1 ms instead of 5000, and the program ends as soon as the main window has been
// shown and painted, without entering its event loop.
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DesktopShell.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/Form.h"
#include "shell/frmSplash.h"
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

    const bool startupBench = qEnvironmentVariableIsSet("ZELTAN_STARTUP_BENCH");
    if (startupBench)
        zeltan::SplashOpaqueMs() = 1;
    const int failed = zeltan::StartUp(QApplication::arguments().mid(1), true);
    if (failed) {
        platform::FinishLockedWrites();
        return failed;
    }
    if (startupBench) {
        if (platform::Form* main = platform::FindLoadedForm(QStringLiteral("mdiMain")))
            main->repaint();
        QCoreApplication::processEvents();
        return 0;
    }
    const int code = app.exec();
    // What waited for a lock another copy of the program held is written now, or told.
    platform::FinishLockedWrites();
    return code;
}
