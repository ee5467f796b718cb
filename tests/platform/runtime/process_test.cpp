// Child processes: exit codes, arguments passed unchanged, the one-second wait loop.
#include "support/TestEnv.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/Shell.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

TEST(Process, ExitCodes)
{
    const struct {
        QString program;
        QStringList args;
        int code;
    } cases[] = {
        {"/bin/sh", {"-c", "exit 0"}, 0},
        {"/bin/sh", {"-c", "exit 3"}, 3},
        {"/bin/sh", {"-c", "exit 203"}, 203},
        {"/bin/sh", {"-c", "kill -9 $$"}, -1},  // crashed
        {"/no/such/program", {}, -1},
        {"", {}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Process::ExecuteAndWait(c.program, c.args), c.code) << c.args.join(' ').toStdString();
}

TEST(Process, ArgumentsArriveUnchanged)
{
    const QStringList args{"%s|", "a b;$(x)", "*", "\"q' `y`", "", "C:\\Zeltan\\model.log"};
    Process p;
    ASSERT_TRUE(p.Start("printf", args));
    ASSERT_TRUE(p.WaitForFinished(-1));
    EXPECT_EQ(p.ExitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.ReadAllStandardOutput()), "a b;$(x)|*|\"q' `y`||C:\\Zeltan\\model.log|");
    EXPECT_FALSE(p.IsRunning());
    EXPECT_EQ(p.ProcessId(), 0);
}

TEST(Process, InheritsFolderAndEnvironmentWithInputClosed)
{
    qputenv("ZELTAN_CHILD_TEST", "inherited");
    Process p;
    // "cat" ends only because its standard input is closed.
    ASSERT_TRUE(p.Start("/bin/sh", {"-c", "cat; pwd; printf %s \"$ZELTAN_CHILD_TEST\""}));
    EXPECT_TRUE(p.WaitForFinished(60000));
    qunsetenv("ZELTAN_CHILD_TEST");
    EXPECT_EQ(QString::fromUtf8(p.ReadAllStandardOutput()), QDir::currentPath() + "\ninherited");
}

TEST(Process, WaitLoopCallsBackWhileTheProcessRuns)
{
    // The child runs until the callback creates its flag file.
    const QString flag = testenv::FreshDir("flag") + "/go";
    int calls = 0;
    const int code = Process::ExecuteAndWait(
        "/bin/sh", {"-c", "while [ ! -e \"$1\" ]; do sleep 0.05; done; exit 7", "sh", flag}, [&] {
            ++calls;
            QFile f(flag);
            f.open(QIODevice::WriteOnly);
        });
    EXPECT_EQ(code, 7);
    EXPECT_GE(calls, 1);
}

TEST(Process, RunningProcessHasNoExitCodeYet)
{
    // The child runs until the test creates its flag file.
    const QString flag = testenv::FreshDir("running") + "/go";
    Process p;
    ASSERT_TRUE(p.Start("/bin/sh", {"-c", "while [ ! -e \"$1\" ]; do sleep 0.05; done; exit 5", "sh", flag}));
    EXPECT_TRUE(p.IsRunning());
    EXPECT_GT(p.ProcessId(), 0);
    EXPECT_EQ(p.ExitCode(), -1);
    EXPECT_FALSE(p.Start("/bin/true", {}));  // one process per object
    QFile f(flag);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(p.WaitForFinished(60000));
    EXPECT_EQ(p.ExitCode(), 5);
}

TEST(Shell, DefaultShellReportsAProgramThatCannotStart)
{
    EXPECT_FALSE(shell().StartProgram("/no/such/program", {"x"}));
    EXPECT_FALSE(shell().OpenUrl(""));
}
