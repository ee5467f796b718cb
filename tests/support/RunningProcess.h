#pragma once
// Whether a process of a test's stand-in model still runs.

#include <QByteArray>
#include <QFile>
#include <QString>

// Whether the process pid runs: a process that has ended but was not yet reaped (its parent gone,
// and nobody reaping orphans) has closed its files, so it does not.
inline bool Running(qint64 pid)
{
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype name = text.lastIndexOf(')');
    return name > 0 && name + 2 < text.size() && text[name + 2] != 'Z' && text[name + 2] != 'X';
}
