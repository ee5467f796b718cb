// The note beside a run's lock: a run is found from it only when the group it names is the one
// that was noted, and not a later group that has its number.
#include "support/RunningProcess.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "platform/runtime/RunNote.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

// A group of this user's whose leader holds the lock file, noted by a program that has ended: it is
// found only when the note gives its leader's start time. With another start time (the group a
// later one with the noted number), none (a note of an earlier version) or a damaged one, no run
// is found, and ending the noted run ends nothing.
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

    const QByteArray noted = "zeltan run\nprogram " + QByteArray::number(program) + " 1\ngroup " + QByteArray::number(group);
    const struct {
        QByteArray groupEnd;
        bool found;
    } cases[] = {
        {" " + start + "\n", true},
        {" " + QByteArray::number(start.toLongLong() + 1) + "\n", false},
        {" " + QByteArray::number(start.toLongLong() - 1) + "\n", false},
        {"\n", false},
        {" x\n", false},
        {" 0\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groupEnd.toStdString());
        testfiles::WriteFile(RunNotePath(lock), noted + c.groupEnd);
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
