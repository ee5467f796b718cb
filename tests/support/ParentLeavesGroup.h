#pragma once
// A process of a run's group whose parent then leaves the group for a session of its own, so that
// the process is no child of the program that runs the group.

#include "RunningProcess.h"
#include "TestFiles.h"

#include <QString>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

// The parent, a script for sh with the ids' path as its first argument: it starts the process,
// which ignores the request to end and notes its id at "<ids>.child", waits until it has, leaves
// for a session of its own and then notes its own id at <ids>. The ids are the numbers /proc shows
// (read from /proc/self/stat), so that a test outside a process namespace of the run's own can
// tell them.
inline constexpr char kParentLeavingTheGroup[] =
    "sh -c 'trap \"\" TERM; read -r p r < /proc/self/stat; echo $p > \"$0.child\"; exec sleep 600' \"$1\" &\n"
    "while [ ! -s \"$1.child\" ]; do sleep 0.01; done\n"
    "exec setsid sh -c 'read -r p r < /proc/self/stat; echo $p > \"$1.new\"; mv \"$1.new\" \"$1\"; exec sleep 600' sh "
    "\"$1\"\n";

// Once the run has ended: its process has ended, the parent that left the group has not. Both are
// ended here.
inline void ExpectTheRunEndedItsProcessAlone(const QString& ids)
{
    const qint64 child = QString::fromLatin1(testfiles::ReadFile(ids + ".child")).trimmed().toLongLong();
    const qint64 left = QString::fromLatin1(testfiles::ReadFile(ids)).trimmed().toLongLong();
    ASSERT_GT(child, 1);
    ASSERT_GT(left, 1);
    EXPECT_FALSE(Running(child)) << "a process of the run's group outlived the run";
    EXPECT_TRUE(Running(left)) << "the parent that left the group was ended";
    for (const qint64 pid : {left, child}) {
        ::kill(pid_t(pid), SIGKILL);
        ::waitpid(pid_t(pid), nullptr, 0);
    }
}
