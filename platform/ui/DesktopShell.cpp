#include "platform/ui/DesktopShell.h"

#include "platform/runtime/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

class DesktopShell final : public Shell {
public:
    bool OpenUrl(const QString& urlOrDocument) override
    {
        if (urlOrDocument.isEmpty())
            return false;
        // A path of this machine opens as a local document; anything else is a URL.
        const QUrl url = urlOrDocument.startsWith(QLatin1Char('/')) || QFileInfo::exists(urlOrDocument)
                             ? QUrl::fromLocalFile(urlOrDocument)
                             : QUrl(urlOrDocument, QUrl::TolerantMode);
        return QDesktopServices::openUrl(url);
    }
    bool StartProgram(const QString& program, const QStringList& args) override
    {
        return QProcess::startDetached(program, args);
    }
};

DesktopShell g_shell;

}  // namespace

void InstallDesktopShell()
{
    setShell(&g_shell);
}

}  // namespace platform
