// A program with one guarded run, for the tests of what its guardian and the run's end do:
// guarded_program <ready file> <how> <script> [arguments]. It runs the script with /bin/sh in a
// group of its own that ends with the program. With how "0" or "1" the run is left in progress:
// with "1" it kills its guardian first and waits until another has taken its place; then it writes
// "<group> <guardian> <itself>" into the ready file (renamed into place), the guardian and itself
// by the numbers /proc shows, and waits to be killed. With how "end" the run goes to its end, and
// then the ready file holds the run's exit code.
// With ZELTAN_TEST_GROUPS set (root only) the program takes supplementary groups first: "many",
// 1 000 groups of ten digits; "program:<k>", groups that end the first 4 095 bytes of its own
// status file <k> characters into the first number of its line "NSpid:" (its number in /proc's
// namespace); "guardian:<k>", the same for its guardian's status as the guardian reads it once the
// program has ended (its parent then the program's parent, which the test makes take in orphans):
// the first guardian is replaced by one with those groups once the run is in progress. It ends
// with 7 when the groups cannot be had or do not cut where asked.
#include "CutStatus.h"
#include "RunningProcess.h"
#include "platform/runtime/Process.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <csignal>
#include <grp.h>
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

// Gives this process groups that cut status (a process's with this process's groups) keep
// characters into the first number of its line "NSpid:"; whether it could.
bool CutStatus(const QByteArray& status, int keep)
{
    const auto groups = cutstatus::GroupsCutting(status, 0, keep);
    return groups && ::setgroups(groups->size(), groups->data()) == 0;
}

// The number of the process shown (as /proc shows it) in this process's namespace: the last on
// the line "NSpid:" of its status.
pid_t OwnNumberOf(qint64 shown)
{
    const QByteArray status = cutstatus::Status(pid_t(shown));
    const qsizetype at = status.indexOf("\nNSpid:\t");
    return at < 0 ? 0 : pid_t(status.mid(at + 8, status.indexOf('\n', at + 8) - at - 8).split('\t').last().toLong());
}

// Kills the guardian (shown as /proc shows it) and waits until another has taken its place: that
// one, 0 when none did.
qint64 ReplaceGuardian(qint64 guardian)
{
    const qint64 first = guardian;
    ::kill(OwnNumberOf(first), SIGKILL);
    for (int waited = 0; waited < 30000 && (guardian == 0 || guardian == first); waited += 10) {
        ::usleep(10000);
        guardian = TheGuardian();
    }
    return guardian == first ? 0 : guardian;
}

// The guardian's status as the guardian reads it once this program has ended: its parent is then
// this program's parent, which takes in the orphans of its descendants (the test sets it so).
QByteArray StatusOnceOrphaned(qint64 guardian)
{
    QByteArray status = cutstatus::Status(pid_t(guardian));
    QByteArray parent;
    for (const QByteArray& line : cutstatus::Status().split('\n'))
        if (line.startsWith("PPid:"))
            parent = line;
    const qsizetype at = status.indexOf("\nPPid:");
    if (at >= 0 && !parent.isEmpty())
        status.replace(at + 1, status.indexOf('\n', at + 1) - at - 1, parent);
    return status;
}

// Replaces the guardian by one whose status, as it reads it once this program has ended, is cut
// as CutStatus says; the new guardian, 0 when it could not be had. A guardian's status may differ
// from the one before it in more than its groups (the size of its table of descriptors): it is
// replaced until it is cut where asked, a few times at most.
qint64 CutGuardian(qint64 guardian, int keep)
{
    for (int tries = 0; tries < 4; ++tries) {
        if (!CutStatus(StatusOnceOrphaned(guardian), keep) || (guardian = ReplaceGuardian(guardian)) == 0)
            return 0;
        if (cutstatus::CutsAt(StatusOnceOrphaned(guardian), 0, keep))
            return guardian;
    }
    return 0;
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
    const QByteArray groups = qgetenv("ZELTAN_TEST_GROUPS");
    const int keep = groups.mid(groups.indexOf(':') + 1).toInt();
    if (groups == "many") {
        const std::vector<gid_t> many = cutstatus::GroupsOfLength(11 * 1000);
        if (many.size() != 1000 || ::setgroups(many.size(), many.data()) != 0)
            return 7;
    } else if (groups.startsWith("program:")) {
        if (!CutStatus(cutstatus::Status(), keep))
            return 7;
        const QByteArray status = cutstatus::Status();
        if (!cutstatus::CutsAt(status, 0, keep))
            return 7;
    }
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
    if (groups.startsWith("guardian:") && (guardian = CutGuardian(guardian, keep)) == 0)
        return 7;
    if (how == "1" && (guardian = ReplaceGuardian(guardian)) == 0)
        return 5;
    if (!Ready(ready, QByteArray::number(group) + ' ' + QByteArray::number(guardian) + ' ' +
                          QByteArray::number(ShownNumberOfSelf())))
        return 6;
    for (;;)
        ::pause();
}
