#pragma once
// The real dialogs of the program: message boxes and file and folder dialogs on Qt widgets. A
// message box breaks its lines at blanks only, never inside a path: it widens for a longer run,
// up to the screen, and only a run wider than the screen is broken, so that the whole message
// shows in a box on the screen. The box is also as wide as its whole title needs in the window
// manager's title bar, up to the screen.

#include "platform/runtime/Dialogs.h"

#include <QStringList>

class QFileDialog;
class QFontMetricsF;

namespace platform {

class QtDialogs : public Dialogs {
public:
    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> OpenFile(const FileDialogRequest& request) override;
    std::optional<QString> SaveFile(const FileDialogRequest& request) override;
    std::optional<QString> BrowseFolder(const QString& title, const QString& initialDir) override;
    std::optional<quint32> ChooseColor(quint32 initialColor, QList<quint32>& customColors) override;
    std::optional<FontChoice> ChooseFont(const FontRequest& request) override;
    std::optional<PrintChoice> ChoosePrinter(const PrintRequest& request) override;
};

// Makes a static QtDialogs the program's dialogs.
void InstallQtDialogs();

// A filter of the system's form "Desc|*.a;*.b|All Files (*.*)|*.*" as Qt name filters, one per
// pair: "Desc (*.a;*.b) (*.a *.b)", "All Files (*.*) (*)". The dialog shows each without its last
// group, which holds the patterns matched ("*.*" means every file, also names without a dot): a
// description that does not name every pattern of its pair itself gets them in brackets, so the
// list of file types always says which files it lists. A description without a pattern is dropped.
QStringList QtFileFilters(const QString& systemFilter);

// The extension (without the dot) that a save dialog gives a name typed without one, while the
// file type filterIndex (from 1) of the request's filter is chosen: that type's own extension
// (its first pattern "*.ext" without wildcards); for a type without one ("All Files"), the
// request's defaultExt, else the extension of the type the dialog opened with. Empty: none.
QString SaveExtension(const FileDialogRequest& request, int filterIndex);

// True when the file dialog is Qt's own (its widgets), which asks about replacing the name with
// its default suffix added; false while a dialog of the desktop stands in for it, which asks about
// the name as typed. Known from what Qt says of the dialog, never from the names of its widgets.
bool IsQtOwnFileDialog(const QFileDialog& dialog);

// The file a save dialog's answer names: asked, the name the dialog itself asked about replacing,
// with extension added when it has none. When that adds the extension and a file of the completed
// name exists, the dialog asked about another name: the user is asked through dialogs before that
// file is replaced (where the request asks about replacing, overwritePrompt); nullopt on No.
std::optional<QString> CompletedSaveName(const QString& asked, const QString& extension, bool overwritePrompt,
                                         Dialogs& dialogs);

// The answer of a multi-select open dialog: one path as it is; several as their folder followed
// by each file name, separated by NUL characters; nothing as an empty text.
QString JoinMultiSelect(const QStringList& paths);

// The rows a line of a message box's text (no line breaks in it) takes in width: broken at
// blanks (spaces, tabs) only, the blanks at a break dropped; a run of other characters (a path)
// wider than width alone is broken inside, where it fills a row.
QStringList MessageRows(const QString& line, const QFontMetricsF& metrics, qreal width);

}  // namespace platform
