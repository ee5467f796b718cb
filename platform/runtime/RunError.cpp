/*
 * Turns an error number into a thrown exception that carries its description and, optionally, its
 * source. Both Raise forms build a RunError, whose constructor looks up the standard description
 * when none is given.
 */
#include "platform/runtime/RunError.h"

namespace platform {

QString ErrorDescription(int number)
{
    switch (number) {
    case errInvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case errOverflow: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case errSubscript: return QStringLiteral("Subscript out of range");
    case errDivisionByZero: return QStringLiteral("Division by zero");
    case errTypeMismatch: return QStringLiteral("Type mismatch");
    case errBadFileName: return QStringLiteral("Bad file name or number");
    case errFileNotFound: return QStringLiteral("File not found");
    case errFileAlreadyOpen: return QStringLiteral("File already open");
    case errInputPastEnd: return QStringLiteral("Input past end of file");
    case errPermissionDenied: return QStringLiteral("Permission denied");
    case errPathFileAccess: return QStringLiteral("Path/File access error");
    case errPathNotFound: return QStringLiteral("Path not found");
    case errObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case errCancel: return QStringLiteral("Cancel was selected.");
    // A number without an entry gets an empty description, so message() then ends after the colon
    // and blank.
    default: return {};
    }
}

// what() holds only the number; the description is kept apart, as a QString. An explicitly empty
// description counts as none given.
RunError::RunError(int number, QString description)
    : std::runtime_error(("Run-time error " + QString::number(number)).toStdString()),
      number_(number),
      description_(description.isEmpty() ? ErrorDescription(number) : std::move(description))
{
}

RunError::RunError(int number, QString description, QString source)
    : RunError(number, std::move(description))
{
    // Set in the body because a delegating constructor cannot initialize members itself.
    source_ = std::move(source);
}

QString RunError::message() const
{
    // The description is put in last, so a "%1" within it is not taken for a placeholder. The
    // source is left out.
    return QStringLiteral("Run-time error %1: %2").arg(number_).arg(description_);
}

void Raise(int number, const QString& description)
{
    throw RunError(number, description);
}

void Raise(int number, const QString& description, const QString& source)
{
    throw RunError(number, description, source);
}

}  // namespace platform
