#pragma once
// A desktop double for tests: it notes every document handed to it to be opened and every
// program started, answers with `opens` and `starts`, and is the program's shell for its lifetime.

#include "platform/runtime/Shell.h"

#include <QList>
#include <QStringList>
#include <utility>

class RecordingShell final : public platform::Shell {
public:
    RecordingShell() : previous_(platform::setShell(this)) {}
    ~RecordingShell() override { platform::setShell(previous_); }
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    bool OpenUrl(const QString& document) override
    {
        opened << document;
        return opens;
    }
    bool StartProgram(const QString& program, const QStringList& args) override
    {
        started.append({program, args});
        return starts;
    }

    QStringList opened;
    QList<std::pair<QString, QStringList>> started;
    bool opens = true;
    bool starts = false;

private:
    platform::Shell* previous_;
};
