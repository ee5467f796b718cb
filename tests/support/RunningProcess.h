#pragma once
// Whether a process of a test's stand-in model, or of its process group, still runs.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <unistd.h>

// The state and the process group of the process pid, from /proc/<pid>/stat; false when it is gone.
inline bool ProcessState(qint64 pid, char* state, qint64* group)
{
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype name = text.lastIndexOf(')');
    if (name <= 0 || name + 2 >= text.size())
        return false;
    // "pid (name) state ppid pgrp ..."
    const QList<QByteArray> fields = text.mid(name + 2).split(' ');
    if (fields.size() < 3)
        return false;
    *state = fields[0].isEmpty() ? 0 : fields[0][0];
    *group = fields[2].toLongLong();
    return true;
}

// Whether the process pid runs: a process that has ended but was not yet reaped (its parent gone,
// and nobody reaping orphans) has closed its files, so it does not.
inline bool Running(qint64 pid)
{
    char state = 0;
    qint64 group = 0;
    return ProcessState(pid, &state, &group) && state != 'Z' && state != 'X';
}

// The processes whose parent is the process parent and that run.
inline QList<qint64> ChildProcesses(qint64 parent)
{
    QList<qint64> children;
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        QFile stat("/proc/" + name + "/stat");
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype end = text.lastIndexOf(')');
        // "pid (name) state ppid ..."
        const QList<QByteArray> fields = end > 0 ? text.mid(end + 2).split(' ') : QList<QByteArray>();
        if (fields.size() > 1 && fields[1].toLongLong() == parent && Running(pid))
            children << pid;
    }
    return children;
}

// The command name of the process pid (what a kill by name matches), empty when it is gone.
inline QByteArray ProcessName(qint64 pid)
{
    QFile comm("/proc/" + QString::number(pid) + "/comm");
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// The number /proc shows this process under: its own, unless /proc is an enclosing process
// namespace's.
inline qint64 ShownNumberOfSelf()
{
    return QFile::symLinkTarget("/proc/self").section('/', -1).toLongLong();
}

// The guardian of this process's guarded runs (its running child of that name), once a guarded run
// has started it, as /proc shows it; 0 when there is none.
inline qint64 TheGuardian()
{
    for (const qint64 child : ChildProcesses(ShownNumberOfSelf()))
        if (ProcessName(child) == "zeltan-guardian")
            return child;
    return 0;
}

// Whether any process of the process group runs.
inline bool GroupRunning(qint64 group)
{
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        char state = 0;
        qint64 of = 0;
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (number && ProcessState(pid, &state, &of) && of == group && state != 'Z' && state != 'X')
            return true;
    }
    return false;
}
