#include "platform/ui/DesktopShell.h"

#include "platform/runtime/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <vector>

namespace platform {

namespace {

// How long the opener may take to start, and to answer before it counts as having succeeded.
constexpr int kStartWait = 5000;
constexpr int kAnswerWait = 2000;

// Qt's own launchers. Their warnings when nothing could open the link ("Unable to detect a
// launcher for ...") are left off the terminal, since the caller tells the user so in its own
// words; any other message, and every message of a link that opened, passes on.
bool OpenWithoutOpener(const QUrl& url)
{
    struct Held {
        QtMsgType type;
        QString file, function, category;
        int line;
        QString text;
    };
    static std::vector<Held>* held = nullptr;
    std::vector<Held> messages;
    held = &messages;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            held->push_back({type, QString::fromUtf8(context.file), QString::fromUtf8(context.function),
                             QString::fromUtf8(context.category), context.line, text});
        });
    const bool opened = QDesktopServices::openUrl(url);
    qInstallMessageHandler(previous);
    held = nullptr;
    for (const Held& m : messages) {
        if (!opened && m.type == QtWarningMsg)
            continue;
        const QByteArray file = m.file.toUtf8(), function = m.function.toUtf8(), category = m.category.toUtf8();
        const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), m.line,
                                         function.isEmpty() ? nullptr : function.constData(),
                                         category.isEmpty() ? nullptr : category.constData());
        if (previous)
            previous(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
    return opened;
}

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
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty())
            return OpenWithoutOpener(url);
        // The desktop's opener says within a moment whether it found a program for the link (it
        // ends with a failure code when none is there); one still running has started it.
        auto* process = new QProcess;
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->start(opener, {url.toString(QUrl::FullyEncoded)});
        if (!process->waitForStarted(kStartWait)) {
            process->deleteLater();
            return false;
        }
        if (process->waitForFinished(kAnswerWait))
            return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        return true;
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
