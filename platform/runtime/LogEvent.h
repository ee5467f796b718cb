#pragma once
// The application's event log and the failure reports that go to it.
//
// LogEvent writes one error entry: a line on Qt's log at the critical level, so it reaches the
// terminal or the journal of the desktop session. ReportError is the failure report of a service
// that has no caller to tell (a window subclass that cannot be set up): the log entry
// "<source>.<routine>: <message>" and a message box with "<message>." and the exclamation icon,
// titled "Error in <source>.<routine>". Both go through one reporter, which tests may replace.

#include <QString>
#include <functional>

namespace platform {

// One error entry in the event log.
void LogEvent(const QString& text);

// The failure report of routine in source (a class or control type name).
void ReportError(const QString& source, const QString& routine, const QString& message);

// What a report consists of: the log entry, the box's text, its style (MsgBox buttons and icon)
// and its title.
struct ErrorReport {
    QString logText;
    QString prompt;
    int buttons = 0;
    QString title;
};
// Replaces the reporter and returns the previous one; an empty function restores the default
// (LogEvent, then MsgBox through the installed Dialogs).
using ErrorReporter = std::function<void(const ErrorReport&)>;
ErrorReporter SetErrorReporter(ErrorReporter reporter);

}  // namespace platform
