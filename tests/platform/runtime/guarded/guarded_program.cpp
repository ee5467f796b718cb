// A program with one guarded run, for the tests of what its guardian and the run's end do:
// guarded_program <ready file> <how> <script> [arguments]. It runs the script with /bin/sh in a
// group of its own that ends with the program. With how "0" or "1" the run is left in progress:
// with "1" it kills its guardian first and waits until another has taken its place; then it writes
// "<group> <guardian> <itself>" into the ready file (renamed into place), the guardian and itself
// by the numbers /proc shows, and waits to be killed. With how "end" the run goes to its end, and
// then the ready file holds the run's exit code.
#include "RunningProcess.h"
#include "platform/runtime/Process.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <csignal>
#include <unistd.h>

namespace {

// Writes text into the ready file, renamed into place; whether it was.
bool Ready(const QString& ready, const QByteArray& text)
{
    QFile note(ready + ".new");
    if (!note.open(QIODevice::WriteOnly) || note.write(text) <= 0)
        return false;
    note.close();
    return QFile::rename(ready + ".new", ready);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    QStringList args{"-c", QString::fromLocal8Bit(argv[3]), "sh"};
    for (int k = 4; k < argc; ++k)
        args << QString::fromLocal8Bit(argv[k]);
    platform::ProcessTies ties;
    ties.endWithProgram = true;
    ties.ownGroup = true;
    const QString ready = QString::fromLocal8Bit(argv[1]);
    const QByteArray how(argv[2]);
    if (how == "end") {
        const platform::ProcessOutcome outcome = platform::Process::Run("/bin/sh", args, 10, {}, ties);
        return Ready(ready, QByteArray::number(outcome.end == platform::ProcessOutcome::Exited ? outcome.exitCode : -1))
                   ? 0
                   : 6;
    }
    qint64 group = 0;
    ties.started = [&](qint64 g) { group = g; };
    platform::Process run;
    if (!run.Start("/bin/sh", args, ties) || group <= 1)
        return 3;
    qint64 guardian = TheGuardian();
    if (guardian <= 0)
        return 4;
    if (how == "1") {
        const qint64 first = guardian;
        ::kill(pid_t(first), SIGKILL);
        for (int waited = 0; waited < 30000 && (guardian == 0 || guardian == first); waited += 10) {
            ::usleep(10000);
            guardian = TheGuardian();
        }
        if (guardian == 0 || guardian == first)
            return 5;
    }
    if (!Ready(ready, QByteArray::number(group) + ' ' + QByteArray::number(guardian) + ' ' +
                          QByteArray::number(ShownNumberOfSelf())))
        return 6;
    for (;;)
        ::pause();
}
