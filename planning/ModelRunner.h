#pragma once
// Running the modelling system on the case: the include files are written, the previous
// results file is deleted, the modelling system runs as a separate process while the program
// waits, and its exit code is turned into a message for the status label.

#include "casemodel/CaseModel.h"

#include <QString>
#include <QStringList>

namespace zeltan {

// What the windows show of a run: the status label, the busy pointer, the run report.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The status label's text in colour (OLE colour: &H8000 green, 0 black, 255 red).
    virtual void SetStatus(const QString& text, quint32 color) {}
    virtual void SetBusy(bool busy) {}
    // The run report, shown modally after every run.
    virtual void ShowRunReport() {}
};

inline constexpr quint32 kStatusGreen = 0x8000;
inline constexpr quint32 kStatusBlack = 0;
inline constexpr quint32 kStatusRed = 255;

// The text of an exit code of the modelling system.
QString GamsReturnMessage(int code);
// The status text of a run's exit code: the message, or "Error", the code with its leading
// blank, ": " and the message.
QString GamsStatusText(int code);

// The program and arguments of the main model run: the modelling system's executable, the
// model file of the program folder and the options of the configured command.
struct ModelCommandLine {
    QString program;
    QStringList arguments;
};
ModelCommandLine MainModelCommand(const AppState& app);

// Starts program with arguments (a path and argument list of this machine, no shell) and waits,
// polling once a second. Returns the exit code, or -1 when it cannot start or did not end.
int ExecuteAndWait(const QString& program, const QStringList& arguments, int mode);
// Starts the configured modelling system with arguments; the busy pointer is reset afterwards.
int RunGamsCommand(const AppState& app, const QStringList& arguments, int mode, bool quiet, RunObserver& observer);

// Deletes the results file of the open case when it exists. False (with *error) when it exists
// and cannot be deleted: a stale results file must never pass for the next run's.
bool DeleteCaseTextFile(const AppState& app, QString* error = nullptr);

// The main model run. Returns the exit code; -1 also when the run could not be started
// because the include files or the old results could not be dealt with (a message says why).
int RunGamsModel(CaseModel& m, AppState& app, RunObserver& observer);

}  // namespace zeltan
