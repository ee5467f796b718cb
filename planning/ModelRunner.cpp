#include "planning/ModelRunner.h"

#include "casemodel/CaseFile.h"
#include "casemodel/CaseTextPath.h"
#include "casemodel/ResultsMark.h"
#include "planning/IncludeFiles.h"
#include "planning/RunChecks.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/RunNote.h"
#include "platform/runtime/VbText.h"
#include "utils/modUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zeltan {

namespace {

const char* const kSplitA[10] = {
    "",
    "Solve is next (should not happen).",
    "compilation error",
    "execution error",
    "system limits",
    "file error",
    "parameter error",
    "licensing error",
    "GAMS system error",
    "GAMS could not be started",
};

const char* const kSplitB[7] = {
    "",
    "could not create process dir",
    "could not run gamsparm script",
    "could not append user input to parameter scratch file",
    "could not spawn gamscmex.exe",
    "could not shell off 'gamsnext' script",
    "could not delete process directory",
};

}  // namespace

QString GamsReturnMessage(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Gams completed successfully.");
    case 1000: return QStringLiteral("Gams call missing input string.");
    case 2000: return QStringLiteral("Error shelling out to Gams.");
    default: break;
    }
    if (code < 0)
        return {};
    const int a = platform::Mod(code, 100);
    const int b = static_cast<int>(platform::Int(code / 100.0));
    QString text;
    if (a >= 1 && a <= 9)
        text = QString::fromLatin1(kSplitA[a]);
    if (b > 0) {
        if (a > 0)
            text += QStringLiteral("\r\n");
        if (b <= 6)
            text += QString::fromLatin1(kSplitB[b]);
    }
    return text;
}

QString GamsStatusText(int code)
{
    const QString message = GamsReturnMessage(code);
    if (code == 0)
        return message;
    return QStringLiteral("Error ") + platform::Str(code) + QStringLiteral(": ") + message;
}

QString GamsOutcomeText(const GamsOutcome& outcome)
{
    if (outcome.stopped)
        return QLatin1String(kRunStopped);
    if (!outcome.failure.isEmpty())
        return GamsStatusText(outcome.code) + outcome.failure;
    // The modelling system tells on its error output what it could not write into its log.
    if (outcome.code != 0) {
        const QLatin1String error("*** Error");
        const QStringList lines = outcome.errorOutput.split(QLatin1Char('\n'));
        for (auto line = lines.crbegin(); line != lines.crend(); ++line)
            if (const qsizetype at = line->indexOf(error); at >= 0) {
                QString cause = line->mid(at + error.size()).trimmed();
                if (cause.startsWith(QLatin1Char(':')))
                    cause = cause.mid(1).trimmed();
                if (!cause.isEmpty())
                    return GamsStatusText(outcome.code) + QStringLiteral(": ") + cause;
            }
    }
    return GamsStatusText(outcome.code);
}

ModelCommandLine MainModelCommand(const AppState& app)
{
    // The configured command names the model file of the program folder, the log to write and
    // the solver; they are passed as separate arguments so that blanks in folders stay inside
    // their argument.
    ModelCommandLine line;
    line.program = platform::HostPath(app.GamsExePath);
    line.arguments << platform::HostPath(platform::ProgramFolder() + QStringLiteral("\\model.gms"))
                   << QStringLiteral("lo=2")
                   << QStringLiteral("lf=") + platform::HostPath(app.ModelLogPath)
                   << QStringLiteral("LP=Cplex");
    return line;
}

int ExecuteAndWait(const QString& program, const QStringList& arguments, int /*mode*/)
{
    // The process gets no window of its own whatever the mode; the wait polls once a second.
    return platform::Process::ExecuteAndWait(program, arguments);
}

namespace {

// The locks held by this copy's run, if any (the input folder's and, for the main model, the one
// beside the case's results), and the number of the run that took them.
struct HeldRun {
    std::unique_ptr<platform::FileLock> folder;
    std::unique_ptr<platform::FileLock> results;
    QString folderPath, resultsPath;  // the lock files
};
std::unique_ptr<HeldRun> heldRun;
int heldRunNumber = 0;

// The descriptors of the locks this copy's run holds: the modelling system keeps them open, so that
// what it leaves stays guarded while it, or any process of its own, lives, even when this copy is
// gone before it.
std::vector<int> HeldRunDescriptors()
{
    std::vector<int> fds;
    if (heldRun) {
        for (const auto* lock : {heldRun->folder.get(), heldRun->results.get()})
            if (lock && lock->Locked())
                fds.push_back(lock->Descriptor());
    }
    return fds;
}

// The lock files this copy's run holds.
QStringList HeldRunLockPaths()
{
    QStringList paths;
    if (heldRun) {
        if (heldRun->folder && heldRun->folder->Locked())
            paths << heldRun->folderPath;
        if (heldRun->results && heldRun->results->Locked())
            paths << heldRun->resultsPath;
    }
    return paths;
}

bool runActive = false;

// Marks a run as under way for as long as it lives.
struct ActiveRun {
    ActiveRun() { runActive = true; }
    ~ActiveRun() { runActive = false; }
    ActiveRun(const ActiveRun&) = delete;
    ActiveRun& operator=(const ActiveRun&) = delete;
};

GamsOutcome WaitForModel(const QString& program, const QStringList& arguments, RunObserver& observer)
{
    const ActiveRun active;
    observer.SetBusy(true);
    // The modelling system ends with this copy of the program, and holds the run's locks itself
    // (with any process it starts) until it has ended. It runs in a process group of its own,
    // which the stop and every end of the run end whole: no process it started is left holding
    // the locks once the run is over.
    platform::ProcessTies ties;
    ties.endWithProgram = true;
    ties.ownGroup = true;
    ties.inherited = HeldRunDescriptors();
    // Its error output is kept for the status and the run report: a desktop user sees no other.
    platform::ErrorOutput errors;
    ties.errorOutput = errors.Descriptor();
    // Beside each lock, the run's group is noted while it runs: should this copy end with its
    // guardian, the next run can tell what holds the lock, and offer to end it.
    const QStringList locks = HeldRunLockPaths();
    ties.started = [&](qint64 group) {
        for (const QString& lock : locks)
            if (group != 0)
                platform::WriteRunNote(lock, group);
    };
    // The wait sleeps until the model ends or a window event comes, which it handles; the user's
    // stop is asked after each.
    const platform::ProcessOutcome p = platform::Process::RunHandlingEvents(
        program, arguments, [&] { return observer.StopRequested(); }, kRunPollMs, ties);
    for (const QString& lock : locks)
        platform::RemoveRunNote(lock);
    GamsOutcome o;
    o.code = p.exitCode;
    o.errorOutput = QString::fromLocal8Bit(errors.Read());
    o.unguarded = p.unguarded;
    if (o.unguarded)
        NoteUnguardedRun();
    switch (p.end) {
    case platform::ProcessOutcome::Exited:
        break;
    case platform::ProcessOutcome::NotFound:
        o.failure = QStringLiteral("the modelling system %1 was not found").arg(program);
        break;
    case platform::ProcessOutcome::NotExecutable:
        o.failure = QStringLiteral("the modelling system %1 is not an executable program").arg(program);
        break;
    case platform::ProcessOutcome::NotStarted:
        o.failure = QStringLiteral("the modelling system %1 could not be started: %2").arg(program, p.detail);
        break;
    case platform::ProcessOutcome::Signalled:
        o.failure = QStringLiteral("the modelling system was ended by signal %1 (%2)")
                        .arg(p.signal)
                        .arg(QString::fromLocal8Bit(strsignal(p.signal)));
        break;
    case platform::ProcessOutcome::Stopped:
        o.failure = QStringLiteral("the run was stopped by the user");
        o.stopped = true;
        break;
    }
    return o;
}

// Clears path of the file a run will write afresh. False, with *error, when something stays.
bool ClearStaleFile(const QString& path, const QString& what, QString* error)
{
    if (!AnythingAtPath(path))
        return true;
    FileOperation(foDelete, path, QString());
    if (!AnythingAtPath(path))
        return true;
    if (error) {
        const QString host = platform::HostPath(path);
        *error = QFileInfo(host).isDir()
                     ? QStringLiteral("A folder stands where %1 belongs: %2. Move or rename it.").arg(what, host)
                     : QStringLiteral("%1 cannot be deleted: %2.").arg(what.left(1).toUpper() + what.mid(1), host);
    }
    return false;
}

}  // namespace

int RunGamsCommand(const AppState& app, const QStringList& arguments, int /*mode*/, bool /*quiet*/,
                   RunObserver& observer, GamsOutcome* outcome)
{
    GamsOutcome o;
    try {
        o = WaitForModel(platform::HostPath(app.GamsExePath), arguments, observer);
    } catch (...) {
        observer.SetBusy(false);
        throw;
    }
    observer.SetBusy(false);
    if (outcome)
        *outcome = o;
    return o.code;
}

bool ModelRunActive()
{
    return runActive;
}

namespace {

// Whether a run went without its guardian, and whether the user has been told.
bool unguardedRun = false;
bool unguardedRunTold = false;

}  // namespace

void NoteUnguardedRun()
{
    unguardedRun = true;
}

QString TakeUnguardedRunNotice()
{
    if (!unguardedRun || unguardedRunTold)
        return {};
    unguardedRunTold = true;
    return QLatin1String(kUnguardedRunNotice);
}

namespace {

// A path in a message stands on a line of its own, so that the message box never breaks it
// between lines where a shorter one would fit.
QString OwnLine(const QString& path)
{
    return QStringLiteral("\r\n") + path + QStringLiteral("\r\n");
}

// What a user refused by another user's file in a shared data folder can do instead.
const char* const kOwnDataFolder = "set ZELTAN_DATA to a data folder of your own";

// Who may hold a lock of the run that this copy did not take: what is known of it.
const char* const kOtherHolder = "It was started by another copy of the program, or by one that ended during its run.";

// A run refused for want of a lock that could not be had at all: what, and why, naming the lock file.
QString LockFailureText(const QString& what, const platform::FileLock& lock, const QString& lockPath)
{
    QString text = what + QStringLiteral(" Its lock file") + OwnLine(lockPath) + lock.Reason() + QLatin1Char('.');
    // A link at the lock file's name stays until it is removed: who can remove it lets the run go on.
    if (!lock.LinkOwner().isEmpty())
        text += lock.LinkRemovable()
                    ? QStringLiteral(" Remove the link, and the run can go on.")
                    : QStringLiteral(" Ask %1 to remove the link, and the run can go on.").arg(lock.LinkOwner());
    return text;
}

// A lock found held by a run of this user whose copy of the program has ended, together with its
// guardian, and which its model's processes still hold (holds: what it holds, as "uses the input
// folder <path>"): says so and offers to end that run; once it has ended, *lock is asked for again.
// *declined when the user keeps that run.
void RetakeFromOrphanedRun(std::unique_ptr<platform::FileLock>& lock, const QString& path, const QString& holds,
                           bool* declined)
{
    if (!lock->Busy())
        return;
    const std::optional<platform::OrphanedRun> run = platform::FindOrphanedRun(path);
    if (!run)
        return;
    const QString text =
        QStringLiteral("A run of the model still %1but the copy of the program that started it has ended (it was "
                       "process %2). Its modelling system and the processes it started (process group %3) run on "
                       "without it, and no copy of the program will end them.\r\n\r\nEnd that run now, so that "
                       "this one can start? No leaves it running, and this run is not started.")
            .arg(holds)
            .arg(run->program)
            .arg(run->group);
    if (platform::MsgBox(text, platform::vbYesNo | platform::vbExclamation) != platform::vbYes) {
        *declined = true;
        return;
    }
    if (platform::EndOrphanedRun(path, *run))
        lock = std::make_unique<platform::FileLock>(path, platform::FileLockWait());
}

}  // namespace

QString InputFolderBusyText()
{
    return QStringLiteral("A run of the model, or a process it started, still uses the input folder") +
           OwnLine(platform::HostPath(QStringLiteral("C:\\Zeltan\\input"))) + QLatin1String(kOtherHolder) +
           QStringLiteral(" One run at a time can use the folder: wait for it to end, then run the model again.");
}

InputFolderRun::InputFolderRun()
{
    try {
        EnsureInputFolder();
    } catch (const std::exception&) {
        // No folder: the lock file cannot be made there, which refuses the run.
    }
    const QString path =
        platform::HostPath(QStringLiteral("C:\\Zeltan\\input")) + QLatin1Char('/') + QLatin1String(kInputFolderLockName);
    auto lock = std::make_unique<platform::FileLock>(path, 0);
    RetakeFromOrphanedRun(lock, path,
                          QStringLiteral("uses the input folder") + OwnLine(QFileInfo(path).absolutePath()), &declined_);
    busy_ = lock->Busy();
    if (!busy_ && !lock->Locked())
        failure_ = LockFailureText(QStringLiteral("The input folder cannot be locked for the run, so a run of another "
                                                  "copy of the program could use it at the same time."),
                                   *lock, path);
    // What a program of this user ended in the middle of a run left is removed: the lock is the run's.
    if (lock->Locked())
        platform::RemoveLeftoverTemporaries(QFileInfo(path).absolutePath());
    // In a sticky data folder each user's files stay his own: a file of another user's run, which
    // this run would have to replace, refuses it before anything is written. Another user's note
    // beside the lock is his own, which no run of this user writes.
    if (lock->Locked())
        failure_ = platform::SharedFolderRefusal(QFileInfo(path).absolutePath(),
                                                 QStringList{QLatin1String(kInputFolderLockName)} +
                                                     platform::OthersRunNotes(path),
                                                 QLatin1String(kOwnDataFolder));
    othersFile_ = lock->Locked() && !failure_.isEmpty();
    if (lock->Locked() && !othersFile_ && !heldRun) {
        held_ = ++heldRunNumber;
        heldRun = std::make_unique<HeldRun>();
        heldRun->folder = std::move(lock);
        heldRun->folderPath = path;
    }
}

InputFolderRun::~InputFolderRun()
{
    if (held_ != 0 && held_ == heldRunNumber)
        heldRun.reset();
}

QString ModelLogRefusal(const AppState& app)
{
    return platform::SharedNameRefusal(platform::HostPath(app.ModelLogPath), QLatin1String(kOwnDataFolder));
}

QString InputFolderRun::TakeResults(const AppState& app)
{
    if (held_ == 0 || held_ != heldRunNumber || !heldRun)
        return {};
    const QString results = platform::HostPath(CaseTextFileName(app.CasePath));
    // The run writes its results, their mark and the lock beside the case: in a folder this user
    // may not write, it cannot, whoever else runs.
    const QString folder = QFileInfo(results).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        return QStringLiteral("The folder") + OwnLine(folder) +
               QStringLiteral("cannot be written; save the case in a folder of your own (File > Save) and solve it "
                              "there.");
    // The results, their mark and the log are replaced by the run: another user's that this user
    // may not replace (in a sticky folder) refuses it before anything is written.
    for (const QString& file : {results, ResultsMarkPath(results)})
        if (QString why = platform::SharedNameRefusal(file, QStringLiteral("save the case in a folder of your own"));
            !why.isEmpty())
            return why;
    if (QString why = ModelLogRefusal(app); !why.isEmpty())
        return why;
    const QString path = ResultsLockPath(results);
    auto lock = std::make_unique<platform::FileLock>(path, 0);
    RetakeFromOrphanedRun(lock, path,
                          QStringLiteral("solves the case") + OwnLine(app.CasePath.isEmpty() ? results : app.CasePath),
                          &declined_);
    if (lock->Busy())
        return QStringLiteral("A run of the model, or a process it started, still solves the case") +
               OwnLine(app.CasePath.isEmpty() ? results : app.CasePath) +
               QStringLiteral("Its results file and their mark are that run's until it ends. ") +
               QLatin1String(kOtherHolder) + QStringLiteral(" Wait for it to end, then run the model again.");
    if (!lock->Locked())
        return LockFailureText(QStringLiteral("The results file of the case cannot be locked for the run, so a run of "
                                              "another copy of the program could write it at the same time."),
                               *lock, path);
    heldRun->results = std::move(lock);
    // The temporaries of the results, their mark and the log that a program of this user ended in
    // the middle of a run left: the run holds their locks.
    platform::RemoveLeftoverTemporaries(folder, {QFileInfo(results).fileName(), QFileInfo(ResultsMarkPath(results)).fileName()});
    const QFileInfo log(platform::HostPath(app.ModelLogPath));
    platform::RemoveLeftoverTemporaries(log.absolutePath(), {log.fileName()});
    heldRun->resultsPath = path;
    return {};
}

void ReleaseInputFolder()
{
    heldRun.reset();
}

bool InputFolderHeld()
{
    return heldRun != nullptr;
}

bool DeleteCaseTextFile(const AppState& app, QString* error)
{
    return ClearStaleFile(CaseTextFileName(app.CasePath), QStringLiteral("the results file of the last run"), error);
}

bool ResultsFileExists(const AppState& app)
{
    return FileAtPath(app.CaseTextPath);
}

bool MayRunUnsavedCase(const CaseModel& m, AppState& app, const QByteArray& inputs)
{
    if (app.CasePath.isEmpty() || !FileAtPath(app.CasePath) ||
        (inputs.isEmpty() ? InputsDigest(m) : inputs) == app.SavedDigest)
        return true;
    const int answer = AskAboutUnsavedCase(
        app, QStringLiteral("The results of the run replace the results file of the saved case file %1, and the saved "
                            "case counts as unsolved until it is solved again from its saved inputs.")
                     .arg(app.CasePath)
                 + QChar(13) + QChar(13) + QStringLiteral("Would you like to save current document before the run?"));
    if (answer == platform::vbNo)
        return true;
    if (answer != platform::vbYes)
        return false;
    // Yes runs only a case that was saved.
    return app.SaveCaseCommand && app.SaveCaseCommand();
}

int RunGamsModel(CaseModel& m, AppState& app, RunObserver& observer, const QByteArray& inputs)
{
    if (ModelRunActive() || InputFolderHeld()) {
        platform::MsgBox(QStringLiteral("The model is running already. Wait for the run to end, or stop it."),
                         platform::vbExclamation);
        return -1;
    }
    observer.SetStatus(QString(), kStatusBlack);

    auto refuse = [&](const QString& why) {
        if (!why.isEmpty())
            platform::MsgBox(why + QStringLiteral("\r\n\r\n") + QLatin1String(kRunNotStarted), platform::vbExclamation);
        app.GamsReturnCode = -1;
        app.RunDigest.clear();
        observer.SetStatus(QLatin1String(kRunNotStarted), kStatusRed);
        return -1;
    };

    GamsOutcome outcome;
    QString modelResults;
    std::optional<InputFolderRun> folder;
    app.RunDigest.clear();
    QString step = QStringLiteral("checking the case");
    try {
        QStringList problems = CaseRunProblems(m);
        if (!problems.isEmpty()) {
            constexpr int shown = 8;
            if (problems.size() > shown) {
                const qsizetype more = problems.size() - shown;
                problems = problems.mid(0, shown);
                problems << QStringLiteral("... and %1 more.").arg(more);
            }
            return refuse(problems.join(QStringLiteral("\r\n\r\n")));
        }
        // From here to the reading of the results and the log, the input folder is this run's.
        step = QStringLiteral("taking the input folder");
        folder.emplace();
        if (folder->Busy())
            return refuse(folder->Declined() ? QString() : InputFolderBusyText());
        if (!folder->Failure().isEmpty())
            return refuse(folder->Failure());
        // From here until the results are read and marked, the case's results are this run's.
        step = QStringLiteral("taking the results file");
        if (const QString why = folder->TakeResults(app); !why.isEmpty())
            return refuse(folder->Declined() ? QString() : why);
        step = QStringLiteral("writing the model input files");
        if (!WriteGamsInputFilesReporting(m, app))
            return refuse(QString());  // the writer has told the user why
        app.RunDigest = inputs.isEmpty() ? InputsDigest(m) : inputs;
        step = QStringLiteral("deleting the results and the log of the last run");
        modelResults = ModelResultsPath(app);
        QString error;
        if (!DeleteCaseTextFile(app, &error) ||
            (modelResults != app.CaseTextPath &&
             !ClearStaleFile(modelResults, QStringLiteral("the results file of the last run"), &error)) ||
            !ClearStaleFile(app.ModelLogPath, QStringLiteral("the model log of the last run"), &error))
            return refuse(error);
        // Until the run has ended well, a results file beside the case belongs to no inputs. The
        // old mark goes first: it belonged to the results just deleted, and may be another user's,
        // which this user may replace but not write.
        RemoveResultsMark(app.CaseTextPath);
        if (!WriteResultsMark(app.CaseTextPath, {}, &error))
            return refuse(error);

        // The old results are gone: until this run's are read, the case has no plan.
        app.ResultsDigest.clear();
        step = QStringLiteral("running the modelling system");
        observer.SetStatus(QStringLiteral("Gams Running ..."), kStatusGreen);
        RunGamsCommand(app, MainModelCommand(app).arguments, 3, true, observer, &outcome);
    } catch (const platform::RunError& e) {
        return refuse(QStringLiteral("The model run stopped while %1: %2").arg(step, e.message()));
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("The model run stopped while %1: %2").arg(step, QString::fromLocal8Bit(e.what())));
    }

    // Whatever results the model left in the input folder become the case's, as they would had
    // it written them beside the case itself.
    if (modelResults != app.CaseTextPath && FileAtPath(modelResults)) {
        const QString from = platform::HostPath(modelResults);
        const QString to = platform::HostPath(app.CaseTextPath);
        QString why;
        if (!platform::MoveFile(from, to, &why)) {
            outcome.code = -1;
            outcome.stopped = false;
            outcome.failure =
                QStringLiteral("the results file %1 could not be moved beside the case to %2: %3").arg(from, to, why);
        }
    }

    const int code = outcome.code;
    app.GamsReturnCode = code;
    app.GamsErrorOutput = outcome.errorOutput;
    const bool normal = code == 0 && !outcome.stopped && outcome.failure.isEmpty();
    // The results of a run that ended well were solved from the inputs written for it, which
    // nobody could change while it ran.
    if (!ResultsFileExists(app)) {
        RemoveResultsMark(app.CaseTextPath);
    } else if (normal) {
        QString error;
        if (!WriteResultsMark(app.CaseTextPath, app.RunDigest, &error))
            platform::MsgBox(error + QStringLiteral("\r\n\r\nThe case manager and the analysis do not take the results "
                                                   "of this run for the case's results."),
                             platform::vbExclamation);
    }
    observer.SetStatus(GamsOutcomeText(outcome), normal ? kStatusBlack : kStatusRed);
    observer.ShowRunReport();
    return code;
}

}  // namespace zeltan
