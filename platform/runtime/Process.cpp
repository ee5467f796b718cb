#include "platform/runtime/Process.h"

#include <QProcess>

namespace platform {

Process::Process() : process_(std::make_unique<QProcess>()) {}

Process::~Process()
{
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(-1);
    }
}

bool Process::Start(const QString& program, const QStringList& args)
{
    if (process_->state() != QProcess::NotRunning)
        return false;
    started_ = false;
    if (program.isEmpty())
        return false;
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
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

int Process::ExecuteAndWait(const QString& program, const QStringList& args, const std::function<void()>& eachSecond)
{
    Process process;
    if (!process.Start(program, args))
        return -1;
    while (!process.WaitForFinished(1000)) {
        if (eachSecond)
            eachSecond();
    }
    return process.ExitCode();
}

}  // namespace platform
