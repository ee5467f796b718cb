#pragma once
// Run-time errors of the language runtime: a number and a description. Thrown where the
// original program would raise an error; the event dispatcher shows and absorbs them.

#include <QString>
#include <stdexcept>

namespace platform {

// Error numbers in use.
enum RunErrorNumber : int {
    errInvalidCall = 5,          // "Invalid procedure call or argument"
    errOverflow = 6,             // "Overflow"
    errSubscript = 9,            // "Subscript out of range"
    errDivisionByZero = 11,      // "Division by zero"
    errTypeMismatch = 13,        // "Type mismatch"
    errBadFileName = 52,         // "Bad file name or number"
    errFileNotFound = 53,        // "File not found"
    errFileAlreadyOpen = 55,     // "File already open"
    errInputPastEnd = 62,        // "Input past end of file"
    errPermissionDenied = 70,    // "Permission denied"
    errPathFileAccess = 75,      // "Path/File access error"
    errPathNotFound = 76,        // "Path not found"
    errObjectNotSet = 91,        // "Object variable or With block variable not set"
    errCancel = 32755,           // a cancelled common dialog
};

class RunError : public std::runtime_error {
public:
    explicit RunError(int number, QString description = {});
    // An error raised by a named object ("GridEditor (Paste)").
    RunError(int number, QString description, QString source);
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    // The object that raised the error; empty for the runtime's own errors.
    const QString& source() const noexcept { return source_; }
    // "Run-time error n: description", the text the dispatcher shows.
    QString message() const;

private:
    int number_;
    QString description_;
    QString source_;
};

// The runtime's standard description of an error number ("Overflow" for 6); empty when unknown.
QString ErrorDescription(int number);

[[noreturn]] void Raise(int number, const QString& description = {});
[[noreturn]] void Raise(int number, const QString& description, const QString& source);

// Runs one step of a sequence whose steps must all run: any error the step raises is ignored.
template <typename F>
void IgnoreErrors(F&& step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

}  // namespace platform
