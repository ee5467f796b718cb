/*
 * Hands a failure report to the replaceable reporter if one is set, which then takes the place of
 * both default steps. Otherwise the entry is logged before the message box is shown.
 */
#include "platform/runtime/LogEvent.h"

#include "platform/runtime/Dialogs.h"

#include <QLoggingCategory>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcEventLog, "zeltan.eventlog")

ErrorReporter& Reporter()
{
    static ErrorReporter reporter;
    return reporter;
}

}  // namespace

void LogEvent(const QString& text)
{
    qCCritical(lcEventLog).noquote() << text;
}

void ReportError(const QString& source, const QString& routine, const QString& message)
{
    const QString where = source + QLatin1Char('.') + routine;
    const ErrorReport report{where + QStringLiteral(": ") + message, message + QLatin1Char('.'), vbExclamation,
                             QStringLiteral("Error in ") + where};
    if (const ErrorReporter& reporter = Reporter()) {
        reporter(report);
        return;
    }
    LogEvent(report.logText);
    MsgBox(report.prompt, report.buttons, report.title);
}

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
    // A moved-from function has an unspecified value, so the next line must assign the slot before
    // anything reads it.
    ErrorReporter previous = std::move(Reporter());
    Reporter() = std::move(reporter);
    return previous;
}

}  // namespace platform
