/*
 * Runs the start-up as one blocking sequence: the splash is waited out in a local event loop, then
 * one try block covers reading the configuration and showing the main window, and the unit labels
 * come last.
 */
#include "shell/mdiStartup.h"

#include "casemodel/ConfigFile.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/Spreadsheet.h"
#include "shell/InputTree.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"

#include <QEventLoop>

namespace zeltan {

int StartUp(const QStringList& arguments, bool withSplash)
{
    if (withSplash && !SplashDone()) {
        frmSplash& splash = frmSplash::instance();
        QEventLoop wait;
        // Connected before Show, so that a Done sent during Show is not missed; the second
        // SplashDone test then skips a wait that no quit would end.
        QObject::connect(&splash, &frmSplash::Done, &wait, &QEventLoop::quit);
        splash.Show(platform::vbModeless);
        // The splash's timer, paint and clicks are delivered while the loop waits.
        if (!SplashDone())
            wait.exec();
    }
    platform::RemoveOldExports();
    try {
        ReadIniFile(theCase(), theApp());
        mdiMain::SetCommandLine(arguments.join(QLatin1Char(' ')));
        mdiMain::instance().Show(platform::vbModeless);
    } catch (const platform::RunError& e) {
        platform::MsgBox(e.message(), platform::vbOKOnly + platform::vbCritical, QStringLiteral("ZELTAN"));
        if (mdiMain* main = mdiMain::loaded())
            main->Unload();
        return 1;
    }
    InitUnits(theApp());
    return 0;
}

}  // namespace zeltan
