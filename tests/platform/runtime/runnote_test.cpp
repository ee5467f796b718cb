// The note beside a run's lock: a run is found from it only when the group it names is the one
// that was noted, and not a later group that has its number; the note is removed only in the
// folder its writer reaches.
#include "support/OtherUser.h"
#include "support/RunningProcess.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "platform/runtime/RunNote.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

// A group of this user's whose leader holds the lock file, noted by a program that has ended: it is
// found only when the note gives its leader's start time. With another start time (the group a
// later one with the noted number), none (a note of an earlier version) or a damaged one (a
// number with any byte that is no digit: a NUL, a sign), no run is found, and ending the noted run
// ends nothing. A damaged number of a program that still runs never reads as another, ended one.
TEST(RunNote, ARunIsFoundOnlyWhenItsGroupLeaderStartedWhenNoted)
{
    const QString lock = testenv::FreshDir("runnote") + "/.run.lock";
    testfiles::WriteFile(lock, "");
    // Held by the group's leader through a descriptor it inherits.
    const int held = ::open(QFile::encodeName(lock).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    QProcess leader;
    leader.start("setsid", {"sleep", "600"});
    ASSERT_TRUE(leader.waitForStarted());
    ::close(held);
    const qint64 group = leader.processId();
    char state = 0;
    qint64 of = 0;
    for (int waited = 0; waited < 10000 && !(ProcessState(group, &state, &of) && of == group); waited += 10)
        ::usleep(10000);
    ASSERT_EQ(of, group);
    const QList<QByteArray> stat = testfiles::ReadFile("/proc/" + QString::number(group) + "/stat").split(')').last().split(' ');
    ASSERT_GT(stat.size(), 20);
    const QByteArray start = stat[20];  // after ") ": the 22nd field of the line
    // A program that has ended: a child of this test's, reaped.
    const pid_t program = ::fork();
    if (program == 0)
        ::_exit(0);
    ASSERT_GT(program, 0);
    ASSERT_EQ(::waitpid(program, nullptr, 0), program);

    // This program, which runs: its number with a NUL inside reads, up to the NUL, as another (a
    // number of one digit, as in a process namespace of its own, has no inside: the row is left out).
    const QByteArray self = QByteArray::number(::getpid());
    const QByteArray selfStart = testfiles::ReadFile("/proc/self/stat").split(')').last().split(' ').value(20);
    const QByteArray ended = QByteArray::number(program) + " 1";
    const QByteArray groupAt = " " + start + "\n";
    const struct {
        QByteArray program;  // the noted program and its start time
        QByteArray groupEnd;
        bool found;
    } cases[] = {
        {ended, groupAt, true},
        {ended, " " + QByteArray::number(start.toLongLong() + 1) + "\n", false},
        {ended, " " + QByteArray::number(start.toLongLong() - 1) + "\n", false},
        {ended, "\n", false},
        {ended, " x\n", false},
        {ended, " 0\n", false},
        {self.chopped(1) + '\0' + self.right(1) + " " + selfStart, groupAt, false},
        {QByteArray::number(program) + '\0' + "7 1", groupAt, false},
        {"+" + ended, groupAt, false},
        {QByteArray::number(program) + " 1" + '\0', groupAt, false},
        {ended, " " + start + '\0' + "9\n", false},
        {ended, " +" + start + "\n", false},
    };
    for (const auto& c : cases) {
        if (self.size() < 2 && c.program.startsWith(self.chopped(1) + '\0'))
            continue;
        SCOPED_TRACE(QByteArray(c.program + "|" + c.groupEnd).replace('\0', "<NUL>").toStdString());
        testfiles::WriteFile(RunNotePath(lock),
                             "zeltan run\nprogram " + c.program + "\ngroup " + QByteArray::number(group) + c.groupEnd);
        const std::optional<OrphanedRun> run = FindOrphanedRun(lock);
        EXPECT_EQ(run.has_value(), c.found);
        if (run) {
            EXPECT_EQ(run->group, group);
            EXPECT_EQ(run->program, program);
        } else {
            EXPECT_FALSE(EndOrphanedRun(lock, OrphanedRun{program, group, start.toLongLong()}));
            EXPECT_TRUE(Running(group));
        }
    }
    leader.kill();
    leader.waitForFinished();
}

// The note is removed where its writer writes it: another user's link at the folder of the lock
// (in place of the input folder, in a folder that group shares) leads to the user's own note of
// another copy's run in his private folder, which stays; his own link in his own folder is
// followed, and the note there goes.
TEST(RunNote, ANoteIsRemovedPastNoOtherUsersLink)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const testfiles::LinksToAPrivateFolder folders("note", "input");
    ASSERT_TRUE(folders.made);
    const QString note = folders.privateDir + QStringLiteral("/.run.lock.run-%1").arg(testfiles::kUserUid);
    testfiles::WriteFile(note, "zeltan run\n");
    ASSERT_TRUE(testfiles::Own(note, testfiles::kUserUid, testfiles::kUserGid, 0600));
    {
        testfiles::AsTheUser user;
        ASSERT_TRUE(user.Acting());
        RemoveRunNote(folders.theirLink + "/.run.lock");
        EXPECT_TRUE(QFileInfo::exists(note));
        RemoveRunNote(folders.ownLink + "/.run.lock");
        EXPECT_FALSE(QFileInfo::exists(note));
    }
}

// A run whose group keeps starting short processes (a model's loop that ignores the request to
// end): one that ends while the group is looked at is no process of another user's, so the run is
// found at every look, and ending it ends it, after the grace.
TEST(RunNote, ARunIsFoundAndEndedWhileItsProcessesComeAndGo)
{
    const QString lock = testenv::FreshDir("runnote") + "/.run.lock";
    testfiles::WriteFile(lock, "");
    const int held = ::open(QFile::encodeName(lock).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    QProcess leader;
    leader.start("setsid", {"sh", "-c", "trap '' TERM; for i in 1 2 3; do (while :; do /bin/true; done) & done; wait"});
    ASSERT_TRUE(leader.waitForStarted());
    ::close(held);
    const qint64 group = leader.processId();
    // Whatever happens here, nothing of the group outlives the test.
    struct EndAtExit {
        qint64 group;
        QProcess& leader;
        ~EndAtExit()
        {
            if (group > 1 && GroupRunning(group))
                ::kill(-pid_t(group), SIGKILL);
            leader.waitForFinished(60000);
        }
    } endAtExit{group, leader};
    char state = 0;
    qint64 of = 0;
    for (int waited = 0; waited < 60000 && !(ProcessState(group, &state, &of) && of == group); waited += 10)
        ::usleep(10000);
    ASSERT_EQ(of, group);
    const QByteArray start = testfiles::ReadFile("/proc/" + QString::number(group) + "/stat").split(')').last().split(' ').value(20);
    const pid_t program = ::fork();
    if (program == 0)
        ::_exit(0);
    ASSERT_GT(program, 0);
    ASSERT_EQ(::waitpid(program, nullptr, 0), program);
    testfiles::WriteFile(RunNotePath(lock), "zeltan run\nprogram " + QByteArray::number(program) + " 1\ngroup " +
                                                QByteArray::number(group) + " " + start + "\n");

    int missed = 0;
    for (int look = 0; look < 500; ++look)
        missed += FindOrphanedRun(lock) ? 0 : 1;
    EXPECT_EQ(missed, 0);
    const std::optional<OrphanedRun> run = FindOrphanedRun(lock);
    ASSERT_TRUE(run.has_value());
    EXPECT_TRUE(EndOrphanedRun(lock, *run));
    EXPECT_FALSE(GroupRunning(group));
}
