#pragma once
// A child process started from a program and an argument list, never through a shell. It gets
// no window, the caller's working folder and environment; its standard input is closed at
// once, its standard output is kept for ReadAllStandardOutput (Run and RunHandlingEvents, which
// read none, send it nowhere) and its error output goes to ours (or to an ErrorOutput).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QProcess;

namespace platform {

// How a process started by Process::Run ended.
struct ProcessOutcome {
    enum End {
        Exited,         // it ended by itself; exitCode holds its code
        NotFound,       // no program at the path (or on the search path)
        NotExecutable,  // the path names a folder or a file without execute permission
        NotStarted,     // the system refused to start it; detail says why
        Signalled,      // a signal ended it; signal holds its number
        Stopped,        // the caller asked to stop it and it was ended
    };
    End end = NotStarted;
    int exitCode = -1;  // after Exited, else -1
    int signal = 0;     // after Signalled
    QString detail;     // after NotStarted: the system's reason
    // The process was asked to end with the program (ProcessTies::endWithProgram) but ran without
    // its guardian: /proc shows none of this program's processes here (it is not mounted, or belongs
    // to a process namespace that does not tell this one's), so no guardian could find them. It is
    // not ended should the program itself be killed; every other end still ends it.
    bool unguarded = false;
};

// What ties a started process to the program that starts it.
struct ProcessTies {
    // The process is killed when the thread that started it ends, the program's end or death
    // included (a process whose program is gone before it runs does not run). With ownGroup its
    // whole group ends with the program, however the program ends (SIGKILL included): the
    // program's guardian, a small program of its own (zeltan-guardian, beside the platform
    // library) started once for the program's life and started anew at once should it end, learns
    // the group and its leader's start before the process's program runs; the program's end wakes
    // it, and it asks every process of the groups it still holds to end and kills it after the
    // grace time, each held by its pidfd (where the system gives none, by its number and start),
    // never a group by its number. Without the guardian such a process is not started; where /proc
    // shows none of this program's processes, no guardian could find them: the process runs without
    // one (ProcessOutcome::unguarded).
    bool endWithProgram = false;
    // Descriptors of the program that the process keeps open: a lock held through one stays held
    // while the process, or any process of its own that keeps them, lives.
    std::vector<int> inherited;
    // The process leads a process group of its own, which the processes it starts join unless
    // they leave it. Stop and every end of the process (its exit, its crash, the object's end)
    // end the whole group: asked to end (SIGTERM), then killed after the grace time, so that
    // nothing it started outlives it with what it holds. While such a process is in progress the
    // program adopts the processes whose parent has ended (it is their subreaper): what is left
    // of the group is found among the program's own children, and then, while the group's number
    // is held, by that number (a process whose parent left the group is no child of the program).
    // A process that left the group is not ended.
    bool ownGroup = false;
    // A descriptor that becomes the process's error output (an ErrorOutput's), instead of the
    // program's; -1: the program's.
    int errorOutput = -1;
    // Called once the process runs, with the group it leads (0: none).
    std::function<void(qint64 group)> started;
};

// The error output of a started process, read by the program through a pipe, which a full or
// read-only disk does not keep the process from writing: give Descriptor() as
// ProcessTies::errorOutput. A reader of its own takes what the process, and the processes it
// started, write as it comes, so that they never wait for room in the pipe, whatever the program
// does meanwhile. The last kErrorOutputMost bytes are kept.
class ErrorOutput {
public:
    ErrorOutput();
    ~ErrorOutput();
    ErrorOutput(const ErrorOutput&) = delete;
    ErrorOutput& operator=(const ErrorOutput&) = delete;
    // The pipe's end the process writes to; -1 when no pipe (or no reader) could be made: the
    // process then writes to the program's error output.
    int Descriptor() const { return write_; }
    // Everything kept, once what is waiting in the pipe has been taken: the reader ends here.
    QByteArray Read();

private:
    // The reader: takes what comes until it is told to end.
    void Keep();
    // Takes what waits in the pipe into the kept bytes; false once no process can write any more.
    bool Take();
    // Tells the reader to end and waits for it.
    void EndReader();

    int read_ = -1;
    int write_ = -1;
    int end_[2] = {-1, -1};  // a byte written to end_[1] tells the reader to end
    std::thread reader_;
    QByteArray kept_;     // kErrorOutputMost bytes, written round from at_
    qsizetype at_ = 0;
    bool full_ = false;  // kept_ has been written round at least once
};
inline constexpr int kErrorOutputMost = 64 * 1024;

// The runs whose groups the guardian would end, were the program to end now.
int GuardedRuns();
// The start time of the leader of group (clock ticks after the system's start) as it noted it for
// the guardian, while group is such a run's; 0 for any other group.
qint64 GuardedGroupStart(qint64 group);

class Process {
public:
    Process();
    // A process still running when the object goes is killed.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts program with args, each passed to the program unchanged. False when it cannot start.
    bool Start(const QString& program, const QStringList& args, const ProcessTies& ties = {});
    // Waits at most ms milliseconds; true when the process is no longer running.
    bool WaitForFinished(int ms);
    bool IsRunning() const;
    // Asks the process to end (SIGTERM), then kills it when it is still running after graceMs.
    // With ProcessTies::ownGroup the whole group is asked and then killed; Stop returns once no
    // process of it runs, or at most graceMs after the kill.
    void Stop(int graceMs);
    // The exit code after a normal end; -1 when it could not start, crashed or is still running.
    int ExitCode() const;
    // The operating system's process id while running, else 0.
    qint64 ProcessId() const;
    // Standard output received so far (and not yet read).
    QByteArray ReadAllStandardOutput();

    // Starts the program and waits for its end, one second per wait, calling eachSecond after
    // every wait that timed out. Returns the exit code, or -1 when the program cannot start or
    // crashed. Window events are not processed while it waits.
    static int ExecuteAndWait(const QString& program, const QStringList& args,
                              const std::function<void()>& eachSecond = {});

    // Starts the program and waits for its end, calling keepWaiting every pollMs milliseconds
    // while it runs (the caller processes window events there). When keepWaiting returns false
    // the process is asked to end, killed when it has not ended after a grace of two seconds,
    // and the outcome is Stopped. With ProcessTies::ownGroup what is left of its group is ended
    // the same way after any end; keepWaiting is still called every pollMs meanwhile (its
    // answer no longer counts).
    static ProcessOutcome Run(const QString& program, const QStringList& args, int pollMs,
                              const std::function<bool()>& keepWaiting, const ProcessTies& ties = {});

    // Starts the program and waits for its end, as Run does, but woken by nothing but events: the
    // process's end (told by its process descriptor, or by the system's signal of a child's end
    // where there is none) and the events of this thread, which it handles as they come, so that
    // the caller's windows stay alive and no timer wakes the program meanwhile. stopRequested is
    // asked when the wait begins and each time the events that came have been handled; once it
    // returns true the process is ended as Run ends it and the outcome is Stopped. What is left of
    // an own group is ended after any end, the events handled every tickMs meanwhile. In a program
    // without an event loop (no application object) it waits without handling events.
    static ProcessOutcome RunHandlingEvents(const QString& program, const QStringList& args,
                                            const std::function<bool()>& stopRequested, int tickMs,
                                            const ProcessTies& ties = {});

private:
    // Run's start and end around wait, which waits for the process's end, or until the caller asks
    // to stop (then true); tick runs every tickMs while what is left of the group is ended.
    static ProcessOutcome RunWaiting(const QString& program, const QStringList& args, const ProcessTies& ties,
                                     int tickMs, const std::function<void()>& tick,
                                     const std::function<bool(Process&)>& wait);
    // Waits at most ms until neither the process nor any process of its group runs, calling tick
    // (when given) every tickMs; whether none does.
    bool WaitForGroup(int ms, int tickMs, const std::function<void()>& tick);
    // Ends what runs of the process's group: asked to end, killed after graceMs; tick as for
    // WaitForGroup. Once nothing of it runs the guardian lets the group go.
    void EndGroup(int graceMs, int tickMs = 0, const std::function<void()>& tick = {});
    // Whether a process of the group runs that is no child of the program, once none that is
    // does: one whose parent left the group after starting it is not adopted by the program. Found
    // by the group's number, and then held by it again and looked for among every process.
    bool OthersOfGroupRun();
    // Names group in the guardian's slot of the process (0: none), while its number is held, with
    // the number /proc shows it under (shown).
    void GuardGroup(qint64 group, qint64 shown);
    // Lets the group go once it has been ended here: the guardian's slot is freed, and then the
    // group's number, which the holder kept from other processes.
    void ReleaseGuardian();

    std::unique_ptr<QProcess> process_;
    bool started_ = false;
    qint64 group_ = 0;  // the process group the process leads (ProcessTies::ownGroup); 0: none
    int slot_ = -1;  // the slot of the guardian's table of this process's group (endWithProgram with ownGroup); -1: none
    int holder_ = 0;  // a process of ours in the group, ended and not reaped, that keeps its number; 0: none
    bool adopting_ = false;  // the program adopts orphans for this process's group
    bool others_ = false;  // processes of the group that are no children of the program were found
    qint64 shownGroup_ = 0;  // with others_: the group's number as /proc shows it
    std::unique_ptr<char[]> statText_;  // where the process reads its start, off its small stack
    QString failure_;  // why the last Start failed, when the process layer cannot tell
    bool unguarded_ = false;  // started with endWithProgram but without its guardian (ProcessOutcome::unguarded)
    bool keepOutput_ = true;  // the standard output is kept (else it goes nowhere: nobody reads it)
};

}  // namespace platform
