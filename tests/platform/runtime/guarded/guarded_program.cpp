// A program with one guarded run in progress, for the tests of what its guardian does once the
// program is killed: guarded_program <ready file> <replace> <script> [arguments]. It runs the
// script with /bin/sh in a group of its own that ends with the program; with replace "1" it kills
// its guardian and waits until another has taken its place. Then it writes "<group> <guardian>" into
// the ready file (renamed into place) and waits to be killed.
#include "RunningProcess.h"
#include "platform/runtime/Process.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <csignal>
#include <unistd.h>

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
    qint64 group = 0;
    ties.started = [&](qint64 g) { group = g; };
    platform::Process run;
    if (!run.Start("/bin/sh", args, ties) || group <= 1)
        return 3;
    qint64 guardian = TheGuardian();
    if (guardian <= 0)
        return 4;
    if (QByteArray(argv[2]) == "1") {
        const qint64 first = guardian;
        ::kill(pid_t(first), SIGKILL);
        for (int waited = 0; waited < 30000 && (guardian == 0 || guardian == first); waited += 10) {
            ::usleep(10000);
            guardian = TheGuardian();
        }
        if (guardian == 0 || guardian == first)
            return 5;
    }
    const QString ready = QString::fromLocal8Bit(argv[1]);
    QFile note(ready + ".new");
    if (!note.open(QIODevice::WriteOnly) || note.write(QByteArray::number(group) + ' ' + QByteArray::number(guardian)) <= 0)
        return 6;
    note.close();
    if (!QFile::rename(ready + ".new", ready))
        return 6;
    for (;;)
        ::pause();
}
