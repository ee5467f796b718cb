#pragma once
// Running the modelling system on the case: the case is checked, the include files are written,
// the previous results file and model log are deleted, the modelling system runs as a separate
// process while the program keeps its windows alive, and its exit code is turned into a message
// for the status label.

#include "casemodel/CaseModel.h"

#include <QString>
#include <QStringList>

namespace zeltan {

// What the windows show of a run, and how the user stops one. The main window implements it:
//
//   SetStatus(text, colour)  the status label (lblStatus).
//   SetBusy(true)            the modelling system has started: show the busy pointer and offer
//                            the stop control. SetBusy(false) when it has ended, however.
//   StopRequested()          asked when the modelling system has started and then each time the
//                            window events that came while it runs have been handled (so a click
//                            on the stop control has been handled); nothing else wakes the wait.
//                            Return true once the user asked to stop: the process is ended,
//                            nothing of the case changes and the status label says the run was
//                            stopped.
//   ShowRunReport()          the run report, shown modally after every run that was started.
//
// While the modelling system runs window events are processed, so the window must not let the
// user change or replace the case meanwhile; ModelRunActive() tells whether a run is under way,
// and RunGamsModel refuses to start a second one.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The status label's text in colour (OLE colour: &H8000 green, 0 black, 255 red).
    virtual void SetStatus(const QString& text, quint32 color) {}
    virtual void SetBusy(bool busy) {}
    virtual bool StopRequested() { return false; }
    virtual void ShowRunReport() {}
};

inline constexpr quint32 kStatusGreen = 0x8000;
inline constexpr quint32 kStatusBlack = 0;
inline constexpr quint32 kStatusRed = 255;

// How often window events are handled while what a run left of its model's process group is
// ended (asked to end, and killed after a grace).
inline constexpr int kRunPollMs = 50;

// The status label's text after a run that was refused before the modelling system started.
inline constexpr const char* kRunNotStarted = "The model was not run.";
// The status label's text after the user stopped a run.
inline constexpr const char* kRunStopped = "Run stopped: the modelling system was ended at the user's request.";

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

// How one run of the modelling system ended.
struct GamsOutcome {
    int code = -1;     // its exit code; -1 when it did not start, was ended by a signal or stopped
    QString failure;   // why there is no exit code, in words ("... was not found"); else empty
    bool stopped = false;  // ended at the user's request
    // What the modelling system wrote to its error output (where it tells what it could not write
    // into its log: a file it could not write, and why), at most platform::kErrorOutputMost bytes.
    QString errorOutput;
    // It ran without the guardian that ends it should the program be killed
    // (platform::ProcessOutcome::unguarded).
    bool unguarded = false;
};

// What the report of a run tells, once in the program's life, after a run that went without its
// guardian: /proc shows none of the program's processes here, so a run is not ended should the
// program itself be killed.
inline constexpr const char* kUnguardedRunNotice =
    "On this system a run of the model is not ended if the program itself is killed: /proc does not show the "
    "program's processes (it is not mounted, or belongs to another process namespace). A stop, the run's own end "
    "and closing the program still end it.";
// Notes that a run went without its guardian (RunGamsCommand notes each such run).
void NoteUnguardedRun();
// kUnguardedRunNotice when a run went without its guardian and the user has not been told so in
// this program's life, which the caller, the report of the run, then tells; else empty.
QString TakeUnguardedRunNotice();

// What the status label says of a run that was started: the user's stop (kRunStopped), the
// reason a run gave no exit code ("Error -1: the modelling system ... was not found"), or the
// status text of its exit code; after a code other than 0, followed by ": " and the cause the
// error output gives, when it gives one (its last line that holds "*** Error", without that).
QString GamsOutcomeText(const GamsOutcome& outcome);

// Starts program with arguments (a path and argument list of this machine, no shell) and waits,
// polling once a second. Returns the exit code, or -1 when it cannot start or did not end.
int ExecuteAndWait(const QString& program, const QStringList& arguments, int mode);
// Starts the configured modelling system with arguments and waits for it, handling window events
// as they come and asking observer.StopRequested after them; the busy state is shown while it
// runs and reset afterwards. *outcome (when given) says why a run gave no exit code.
int RunGamsCommand(const AppState& app, const QStringList& arguments, int mode, bool quiet, RunObserver& observer,
                   GamsOutcome* outcome = nullptr);
// True while RunGamsCommand waits for the modelling system.
bool ModelRunActive();

// One model run at a time in the input folder, also across copies of the program: a run holds
// the lock file kInputFolderLockName of the input folder from before it writes its first file
// there (and before it deletes anything of the last run's results, their mark or the log) until
// the files it leaves there and the log have been read. Another copy's run is refused at once
// (InputFolderBusyText), with nothing written or deleted. A lock file of another user of the data
// folder is locked read-only; when no lock can be had at all (the lock file cannot be made or
// opened, the lock is refused) the run is refused too, with the reason. The modelling system
// keeps the run's locks open while it runs, in a process group of its own that the stop and every
// end of the run end whole, and is killed when the copy that started it ends: a copy that dies
// mid-run leaves its locks held until any process its model started has gone.
inline constexpr const char* kInputFolderLockName = ".run.lock";

// The message of a run refused because the input folder's lock is held elsewhere: by a run of
// another copy of the program, or by what a run of a copy that ended left running. Each path of
// the run's messages stands on a line of its own.
QString InputFolderBusyText();
// Why the model's log (app.ModelLogPath) may not be replaced by this user's run or ranking: another
// user's file in a sticky data folder, which only its owner may replace. Empty when it may.
QString ModelLogRefusal(const AppState& app);

// The input folder's lock of one run, asked for once without waiting (the input folder is made
// when missing). Busy(): another copy of the program holds it; Failure(): the message of a run
// refused because no lock could be had, or because a file of another user in the input folder may
// not be replaced by this user (a sticky folder); empty when held or busy. Given up when the object goes,
// unless ReleaseInputFolder gave it up before.
class InputFolderRun {
public:
    InputFolderRun();
    ~InputFolderRun();
    InputFolderRun(const InputFolderRun&) = delete;
    InputFolderRun& operator=(const InputFolderRun&) = delete;
    bool Busy() const { return busy_; }
    const QString& Failure() const { return failure_; }
    // The Failure(): a file of another user in the input folder, which this user may not replace.
    bool FileOfAnotherUser() const { return othersFile_; }
    // A lock (the input folder's, or the case results' by TakeResults) was held by a run of this
    // user whose copy of the program had ended: the user was told and offered to end that run,
    // and kept it (the run is refused without a further message). When the user ends it, the
    // lock is asked for again (RunNote.h).
    bool Declined() const { return declined_; }
    // Takes, once the input folder is held, the lock beside the results file of the case
    // (ResultsLockPath of CaseTextFileName(app.CasePath)), asked for once without waiting, and
    // keeps it with the input folder's. It guards the case's results and their mark against a
    // copy of the program with another data folder solving the same case file. Empty when taken,
    // else the message of the refused run: the case's folder cannot be written by this user (what
    // to do instead), another run holds the lock, or it cannot be had.
    QString TakeResults(const AppState& app);

private:
    bool busy_ = false;
    bool othersFile_ = false;
    bool declined_ = false;
    QString failure_;
    int held_ = 0;  // the number of the run whose locks this object took; 0: none
};

// Gives up the locks of the run under way (the input folder's and the case results', nothing when
// none is held): called once what the run left (its results, the ranking, the log) has been read,
// so that another copy may start its run while this one's report is still shown.
void ReleaseInputFolder();
// Whether this copy holds the input folder's lock.
bool InputFolderHeld();

// Deletes the results file of the open case when anything stands at its path (a "." name
// included). False (with *error) when it cannot be cleared: a stale results file must never
// pass for the next run's.
bool DeleteCaseTextFile(const AppState& app, QString* error = nullptr);
// Whether the last run left its results file at CaseTextPath (a "." name included).
bool ResultsFileExists(const AppState& app);

// Before the main model run of a case whose inputs differ from those its case file holds (the
// run's results replace the results file beside that file, whose mark then names inputs the file
// does not hold: the saved case counts as unsolved): asks whether to save the case first. Yes runs app.SaveCaseCommand, No goes on as it is, Cancel
// stops. True when the run may go on: nothing to ask (no case file, or it holds the present
// inputs), No, or Yes and the case was saved. inputs: their digest when the caller took it.
bool MayRunUnsavedCase(const CaseModel& m, AppState& app, const QByteArray& inputs = {});

// The main model run. Returns the exit code; -1 also when the run did not happen (the case
// cannot be run, the include files, the old results or the old log could not be dealt with,
// another run is under way, in this copy or in another copy's input folder lock or results lock,
// a lock cannot be had: a message says why, the status label says the model was not run and no
// run report opens) and when the modelling system gave no exit code (the status says why).
// A results path that the code page of the include files cannot hold is solved through the input
// folder (ModelResultsPath): any old file there is deleted before the run like the case's own,
// and the file the model leaves there is moved to CaseTextPath after it, unchanged; when that
// move fails the code is -1 and the status says where the results are. Once the old results are
// deleted the case has no plan (ResultsDigest is cleared) until the run report reads the new one.
// The mark beside the results file (ResultsMark.h) says "none" from then on (a run refused when it
// cannot be written), the digest of the inputs run (as the case file holds them) once the run has
// ended well with a results file, and is deleted when the run leaves no results file.
// RunDigest holds the digest of the inputs written for the model: inputs when the caller took it
// (the case does not change before the run starts), else taken when the files are written.
// The input folder's lock and the lock beside the case's results (InputFolderRun::TakeResults) are
// held from before the include files are written until the run report has read the results and
// the log (ReleaseInputFolder), or the run ends.
int RunGamsModel(CaseModel& m, AppState& app, RunObserver& observer, const QByteArray& inputs = {});

}  // namespace zeltan
