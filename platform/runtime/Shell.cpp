#include "platform/runtime/Shell.h"

#include <QProcess>

namespace platform {

namespace {

class DefaultShell final : public Shell {
public:
    bool OpenUrl(const QString& urlOrDocument) override
    {
        if (urlOrDocument.isEmpty())
            return false;
        // The text is one argument; a relative name that begins with "-" is made explicit so that
        // xdg-open does not take it for an option.
        QString target = urlOrDocument;
        if (target.startsWith(QLatin1Char('-')))
            target.prepend(QStringLiteral("./"));
        return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
    }

    bool StartProgram(const QString& program, const QStringList& args) override
    {
        if (program.isEmpty())
            return false;
        return QProcess::startDetached(program, args);
    }
};

DefaultShell g_default;
Shell* g_shell = nullptr;

}  // namespace

Shell& shell()
{
    return g_shell ? *g_shell : g_default;
}

Shell* setShell(Shell* s)
{
    Shell* previous = g_shell;
    g_shell = s;
    return previous;
}

}  // namespace platform
