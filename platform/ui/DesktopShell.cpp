#include "platform/ui/DesktopShell.h"

#include "platform/runtime/Shell.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <utility>

namespace platform {

namespace {

// How long the opener may take to start, and to answer before it counts as having succeeded.
constexpr int kStartWait = 5000;
constexpr int kAnswerWait = 2000;
// How long after its start a failure of the opener still tells that nothing opened. An opener
// that runs the program it found in its place ends only with that program, and its code then says
// nothing about the opening.
constexpr qint64 kLateFailureWatch = 60000;

// Qt's own launchers. Their warnings while the link is handed over are held back and left off
// the terminal when nothing opened it ("Unable to detect a launcher for ..."), since the caller
// tells the user so in its own words; other messages pass on at once.
bool OpenWithoutOpener(const QUrl& url)
{
    static QStringList* held = nullptr;
    static QtMessageHandler previous = nullptr;
    QStringList warnings;
    held = &warnings;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg)
            held->append(text);
        else
            previous(type, context, text);
    });
    const bool opened = QDesktopServices::openUrl(url);
    qInstallMessageHandler(previous);
    held = nullptr;
    if (opened)
        for (const QString& text : std::as_const(warnings))
            qWarning().noquote() << text;
    return opened;
}

class DesktopShell final : public Shell {
public:
    bool OpenUrl(const QString& urlOrDocument) override { return OpenUrlWatched(urlOrDocument, {}); }

    bool OpenUrlWatched(const QString& urlOrDocument, std::function<void()> failedLater) override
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
        // ends with a failure code when none is there); one still running has started it, or
        // may still fail, which failedLater is told of.
        auto* process = new QProcess;
        QElapsedTimer running;
        running.start();
        process->start(opener, {url.toString(QUrl::FullyEncoded)});
        if (!process->waitForStarted(kStartWait)) {
            process->deleteLater();
            return false;
        }
        if (process->waitForFinished(kAnswerWait)) {
            process->deleteLater();
            return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        }
        // Still running: it is watched without waiting, and a failure soon after is told.
        QObject::connect(process, &QProcess::finished, process,
                         [process, running, failedLater](int code, QProcess::ExitStatus status) {
                             if (failedLater && (status != QProcess::NormalExit || code != 0) &&
                                 running.elapsed() < kLateFailureWatch)
                                 QTimer::singleShot(0, qApp, failedLater);
                             process->deleteLater();
                         });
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
