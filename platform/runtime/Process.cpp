#include "platform/runtime/Process.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

Process::Process() : process_(std::make_unique<QProcess>()) {}

Process::~Process()
{
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(-1);
    }
}

bool Process::Start(const QString& program, const QStringList& args, const ProcessTies& ties)
{
    if (process_->state() != QProcess::NotRunning)
        return false;
    started_ = false;
    if (program.isEmpty())
        return false;
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (ties.endWithProgram || !ties.inherited.empty()) {
        // Runs in the child between fork and exec: only calls that are safe there.
        process_->setChildProcessModifier([end = ties.endWithProgram, parent = ::getpid(), fds = ties.inherited] {
            if (end) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                // The program may have gone before the signal was asked for.
                if (::getppid() != parent)
                    ::_exit(127);
            }
            for (const int fd : fds) {
                const int flags = ::fcntl(fd, F_GETFD);
                if (flags >= 0)
                    ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
            }
        });
    } else {
        process_->setChildProcessModifier({});
    }
    process_->start(program, args, QIODevice::ReadWrite);
    if (!process_->waitForStarted(-1))
        return false;
    process_->closeWriteChannel();
    started_ = true;
    return true;
}

bool Process::WaitForFinished(int ms)
{
    if (process_->state() == QProcess::NotRunning)
        return true;
    process_->waitForFinished(ms);
    return process_->state() == QProcess::NotRunning;
}

bool Process::IsRunning() const
{
    return process_->state() != QProcess::NotRunning;
}

int Process::ExitCode() const
{
    if (!started_ || IsRunning() || process_->exitStatus() != QProcess::NormalExit)
        return -1;
    return process_->exitCode();
}

qint64 Process::ProcessId() const
{
    return IsRunning() ? process_->processId() : 0;
}

QByteArray Process::ReadAllStandardOutput()
{
    return process_->readAllStandardOutput();
}

void Process::Stop(int graceMs)
{
    if (!IsRunning())
        return;
    process_->terminate();
    if (!process_->waitForFinished(graceMs) && IsRunning()) {
        process_->kill();
        process_->waitForFinished(-1);
    }
}

int Process::ExecuteAndWait(const QString& program, const QStringList& args, const std::function<void()>& eachSecond)
{
    const ProcessOutcome outcome = Run(program, args, 1000, [&] {
        if (eachSecond)
            eachSecond();
        return true;
    });
    return outcome.exitCode;
}

ProcessOutcome Process::Run(const QString& program, const QStringList& args, int pollMs,
                            const std::function<bool()>& keepWaiting, const ProcessTies& ties)
{
    ProcessOutcome outcome;
    // Say which of the common reasons keeps the program from starting before trying it: the
    // process layer itself only reports that it could not start.
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(path);
    if (program.isEmpty() || path.isEmpty() || !info.exists()) {
        outcome.end = ProcessOutcome::NotFound;
        return outcome;
    }
    if (info.isDir() || !info.isExecutable()) {
        outcome.end = ProcessOutcome::NotExecutable;
        return outcome;
    }

    Process process;
    if (!process.Start(program, args, ties)) {
        outcome.end = ProcessOutcome::NotStarted;
        outcome.detail = process.process_->errorString();
        return outcome;
    }
    while (!process.WaitForFinished(pollMs)) {
        if (keepWaiting && !keepWaiting()) {
            process.Stop(2000);
            outcome.end = ProcessOutcome::Stopped;
            return outcome;
        }
    }
    if (process.process_->exitStatus() == QProcess::CrashExit) {
        // On this system the exit code of a crashed process is the signal that ended it.
        outcome.end = ProcessOutcome::Signalled;
        outcome.signal = process.process_->exitCode();
        return outcome;
    }
    outcome.end = ProcessOutcome::Exited;
    outcome.exitCode = process.ExitCode();
    return outcome;
}

}  // namespace platform
