#pragma once
// The event dispatcher: every event handler of the program is entered through it. A run-time
// error (platform::RunError) or any other exception that escapes a handler is shown to the user
// as "Run-time error n: description" and the program goes on with its state as the handler left it.
//
// The program's QApplication is a platform::Application, whose notify() guards every event Qt
// delivers and keeps the list of the events being handled (HandlingEventsOf), and which hands the
// keyboard back when a window closes (KeyboardReturn.h). Code entered from elsewhere (a timer
// lambda, a queued call, a hook run outside an event) wraps itself in Dispatch(). A window's
// handler connected to a signal of an object inside another window (or of the application, sent
// while another window's event is handled) enters through Dispatch(window, handler), so that its
// window counts as handled while it runs.

#include <QApplication>
#include <exception>
#include <functional>

namespace platform {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Delivers the event; an exception thrown by the receiver is shown and absorbed, and the
    // event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception held by error and returns true; returns false when error is empty.
    // RunError: its message(). std::bad_alloc: "Run-time error 7: Out of memory". Any other
    // exception: "Run-time error 51: Internal error" with its text when it has one. The busy
    // pointer is reset, since the handler that set it will not get to clear it.
    static bool HandleException(std::exception_ptr error);
};

// Runs handler; returns true when it completed, false when it threw (the error has been shown).
bool Dispatch(const std::function<void()>& handler);
// The same, as a handling of `of` (HandlingOf): for a handler of `of` that no event to it called.
bool Dispatch(const QObject& of, const std::function<void()>& handler);

// While it lives, object counts as being handled, as during an event to it (HandlingEventsOf): a
// call into a window or control that came from no event to it (a signal of an object elsewhere, a
// timer's tick run by hand) holds it as its own events do.
class HandlingOf {
public:
    explicit HandlingOf(const QObject& object);
    ~HandlingOf();
    HandlingOf(const HandlingOf&) = delete;
    HandlingOf& operator=(const HandlingOf&) = delete;

private:
    friend class Application;
    HandlingOf(const QObject* receiver, const QEvent* event);

    const bool counts_;
};

// Whether a handler of object may be running in the application's thread (the windows' own): an
// event to object or to an object inside it is being handled, or one to an object that lies in no
// window or widget at all (a timer, a single-shot timer, a process, the application itself),
// whose signals may call a handler of any object, whichever it is connected to. A handler that
// waits in an event loop (a message box, a dialog, a menu) or in DoEvents is still being handled
// while that loop delivers other events. A deferred deletion being delivered is no handling. Only
// a platform::Application's events count; under another QApplication, and in another thread, this
// is false.
bool HandlingEventsOf(const QObject& object);
// Runs done once no handler of object may be running (HandlingEventsOf): when the outermost such
// handling returns, or at once when there is none (done must not throw).
void AfterHandlingOf(const QObject& object, std::function<void()> done);

// A window or control being unloaded or destroyed is marked, so that the focus Qt takes from its
// children on the way out raises no event into handlers of objects already half gone.
void MarkTearingDown(QWidget* widget);
// True when widget or one of its ancestors is marked.
bool InTeardown(const QWidget* widget);

}  // namespace platform
