#pragma once
// Shared helper procedures used all over the program: files, shell links, spreadsheet column
// names, rounding, constraint signs and the file list of a multi-select open dialog.
// The helpers that place or remember windows are in modUtilsForms.h and modFunction.h.

#include <QString>

#include <functional>

namespace zeltan {

// Operation codes of FileOperation.
enum FileOperationCode : int { foCopy = 0, foMove = 1, foDelete = 2 };

// Whether path names an existing ordinary file: folders and hidden files count as absent,
// read-only files as present. The path is taken literally ("*" and "?" are ordinary characters).
bool FileExists(const QString& path);
// Whether a file stands at exactly path, whatever its name ("." names included); folders count
// as absent. The test for "did the run leave its results file".
bool FileAtPath(const QString& path);
// Whether anything stands at exactly path: a file of any name, a folder, a link (even a broken
// one). The test for "is the way clear" before a file is to be written there.
bool AnythingAtPath(const QString& path);
// 0 copies source to target (replacing it), 1 moves source to target (never over an existing
// target), 2 deletes source (read-only too); other codes do nothing. Failures are ignored.
void FileOperation(int operation, const QString& source, const QString& target);

// Opens a mail to address with the subject through the desktop; both are encoded into the link.
// False when the desktop could not hand the link to a program. failedLater, when given, is called
// should the desktop's opener fail only after this returned true (Shell::OpenUrlWatched).
bool SendMail(const QString& address, const QString& subject, std::function<void()> failedLater = {});
// Opens an address or document with the desktop's default application; false when it could not.
// failedLater as for SendMail.
bool OpenURL(const QString& address, quintptr parentWindow = 0, std::function<void()> failedLater = {});
// The mailto link SendMail opens.
QString MailLink(const QString& address, const QString& subject);

// Spreadsheet column letters of a column number from 1 (1 A, 27 AA, 703 AAA); empty below 1.
QString ExcelColumnName(int column);
// number rounded to places decimals, a tie going to the even digit.
double RoundTo(double number, int places);
// Text of a constraint sign code: 1 "<=", 2 "=", 3 ">=", else empty.
QString OperatorText(int code);

// Number of files in the text of a multi-select open dialog (folder, NUL, name, NUL, name...):
// the number of NUL characters, or 1 when there is none.
int CountFiles(const QString& fileList);
// Full path of the n-th chosen file (n from 1 to CountFiles); a text without NUL is returned
// as it stands. An n outside that range gives an empty text.
QString GetFileFromList(const QString& fileList, int n);

}  // namespace zeltan
