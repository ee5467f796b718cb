#pragma once
// The questions the program asks the user: message boxes and file and folder dialogs.
// Core code asks through this interface; the window layer installs the real dialogs and tests
// install a scripted double.

#include <QList>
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

// What the font dialog is asked to show: the face to start on and the range of point sizes it
// offers (0 and 0: any).
struct FontRequest {
    QString faceName;
    int minSize = 0;
    int maxSize = 0;
};

// The font chosen, as the system's logical fonts describe it: height is the negative character
// height in pixels at 96 dots per inch (a 12-point font: -16); weight 400 regular, 700 bold.
struct FontChoice {
    QString faceName;
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    quint32 color = 0;   // COLORREF
};

// What the print dialog is asked to show: its option bits (only the page-range ones apply here),
// the page range and its limits, and the printer to start on (empty: the current printer).
struct PrintRequest {
    int flags = 0;
    int fromPage = 0;
    int toPage = 0;
    int minPage = 0;
    int maxPage = 0;
    QString printerName;
};

// The printer and settings chosen, with the device-mode fields of the system's print dialog:
// orientation 1 portrait, 2 landscape; paperSize the system's paper number (9 A4, 1 letter);
// duplex 1 simplex, 2 long edge, 3 short edge; color 1 monochrome, 2 colour. outputFileName is
// the PDF file the dialog was told to print into (its "print to file" choice), empty otherwise.
struct PrintChoice {
    QString deviceName;
    QString outputFileName;
    int flags = 0;
    int copies = 1;
    int fromPage = 0;
    int toPage = 0;
    int orientation = 1;
    int paperSize = 0;
    int paperLength = 0;   // tenths of a millimetre
    int paperWidth = 0;
    int scale = 100;
    int printQuality = 0;
    int color = 1;
    int duplex = 1;
    int yResolution = 0;
    int ttOption = 0;
    int collate = 0;
    int defaultSource = 0;
    int specVersion = 0;
    int driverVersion = 0;
    int fields = 0;
    int displayFlags = 0;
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
    // Colour dialog: the chosen colour (COLORREF), or nullopt when cancelled. customColors holds the
    // 16 custom colours shown; on success it receives those the dialog leaves. Unless overridden,
    // every one of these three dialogs is cancelled.
    virtual std::optional<quint32> ChooseColor(quint32 initialColor, QList<quint32>& customColors)
    {
        return std::nullopt;
    }
    // Font dialog: the chosen font, or nullopt when cancelled.
    virtual std::optional<FontChoice> ChooseFont(const FontRequest& request) { return std::nullopt; }
    // Print dialog: the chosen printer and settings, or nullopt when cancelled.
    virtual std::optional<PrintChoice> ChoosePrinter(const PrintRequest& request) { return std::nullopt; }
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
