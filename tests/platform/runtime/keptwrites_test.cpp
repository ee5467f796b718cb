// A settings save that keeps failing is kept in memory and tried again from the event loop, less
// and less often: not five times a second for the rest of the session; it comes through once the
// fault is mended.
#include "support/FolderWatch.h"
#include "support/LockHolder.h"
#include "support/ScriptedDialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Settings, ASaveThatKeepsFailingIsTriedLessAndLessOften)
{
    const QString ini = SettingsFolder() + "/Backoff.ini";
    DeleteSetting("Backoff");
    SaveSetting("Backoff", "Main", "Left", "1");
    // A folder where the file goes: every save takes the lock and fails.
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini + "/in-the-way"));
    testfiles::FolderWatch watch(SettingsFolder());
    ASSERT_TRUE(watch.Watching());
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(vbOK, ini);
        SaveSetting("Backoff", "Main", "Left", "2");
    }
    ASSERT_TRUE(KeptUntilUnlocked(ini));
    // The attempts of the next 1.6 s: at a fixed 200 ms some eight; less and less often, three.
    watch.Take(QString());
    QDeadlineTimer until(1600);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    const int attempts = watch.Take("Backoff.ini.lock").opens;
    EXPECT_GE(attempts, 1);
    EXPECT_LE(attempts, 4);
    // Mended: a later attempt writes the kept change.
    ASSERT_TRUE(QDir(ini).removeRecursively());
    EXPECT_TRUE(testfiles::EventLoopUntil([&] { return !KeptUntilUnlocked(ini); }));
    QFile written(ini);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "[Main]\nLeft=\"2\"\n");
    DeleteSetting("Backoff");
}

}  // namespace

namespace {

// A write kept for a moment while another keeps failing is attempted at the shortest pause, not
// after the pause the failing one has grown to.
TEST(KeptWrites, ANewKeptWriteRestartsTheTimerAtTheShortestPause)
{
    KeepUntilUnlocked("failing", [](int) { return false; }, [] { return QString(); });
    EXPECT_EQ(KeptRetryPauseMs(), 200);
    // After a round in which nothing came through the pause has grown.
    ASSERT_TRUE(testfiles::EventLoopUntil([] { return KeptRetryPauseMs() > 200; }));
    bool written = false;
    KeepUntilUnlocked("new", [&](int) { return written = true; }, [] { return QString(); });
    EXPECT_EQ(KeptRetryPauseMs(), 200);
    EXPECT_TRUE(testfiles::EventLoopUntil([&] { return written; }));
    EXPECT_TRUE(FinishLockedWrites());
    EXPECT_FALSE(KeptUntilUnlocked("failing"));
}

}  // namespace
