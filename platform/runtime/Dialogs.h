#pragma once
// The questions the program asks the user: message boxes and file and folder dialogs.
// Core code asks through this interface; the window layer installs the real dialogs and tests
// install a scripted double.

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Button sets, icons and default buttons of a message box (combined by addition).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The answer codes of a message box.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// What a file dialog is asked to show. The filter is in the system's form
// "ZELTAN files (*.zeltan)|*.zeltan|All Files (*.*)|*.*"; filterIndex counts from 1.
struct FileDialogRequest {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString initialDir;   // a path of this machine
    QString fileName;     // proposed name or path
    QString defaultExt;   // without the dot
    bool multiSelect = false;
    bool overwritePrompt = true;
    bool fileMustExist = true;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows a message box; returns one of MsgBoxResult. An empty title means the program's title.
    virtual int MsgBox(const QString& prompt, int buttons, const QString& title) = 0;
    // Open dialog. Single choice: the full path. Multi-select with several files chosen: the
    // folder, then each file name, separated by single NUL characters. Cancelled: nullopt.
    virtual std::optional<QString> OpenFile(const FileDialogRequest& request) = 0;
    // Save dialog: the chosen full path, or nullopt when cancelled.
    virtual std::optional<QString> SaveFile(const FileDialogRequest& request) = 0;
    // Folder browser: the chosen folder, or nullopt when cancelled.
    virtual std::optional<QString> BrowseFolder(const QString& title, const QString& initialDir) = 0;
};

// The installed dialogs. Before anything is installed, a fallback answers every message box
// with its default button and cancels every file dialog.
Dialogs& dialogs();
// Installs d (not owned); nullptr restores the fallback. Returns the previous one.
Dialogs* setDialogs(Dialogs* d);

// The program's title, used when a message box has no title of its own.
QString AppTitle();
void SetAppTitle(const QString& title);

// Convenience: dialogs().MsgBox(prompt, buttons, title).
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = {});

}  // namespace platform
