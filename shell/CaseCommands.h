#pragma once
// The commands on the one open case: New, Open, Save and Exit, the question that protects unsaved
// changes, and CloseChildren, which closes the other windows before a case is replaced. They ask
// the user through platform::Dialogs and act on the windows through a host (the main window).

#include "casemodel/CaseModel.h"

#include <QString>

namespace zeltan {

class CaseCommandsHost {
public:
    virtual ~CaseCommandsHost() = default;
    // Unloads every loaded window but the main window and the welcome page (the case manager
    // included); errors are passed over.
    virtual void CloseChildWindows() = 0;
    // The case-name label of the main window.
    virtual void ShowCaseName(const QString& text) = 0;
    // Unloads every window but the main window and ends the program at once, unless the analysis
    // window's own question about its unsaved changes keeps it.
    virtual void EndProgram() = 0;
    // Before another case replaces the open one: the analysis window's own question about its
    // unsaved changes, when it is loaded; true when the command may go on.
    virtual bool MayCloseAnalysis() { return true; }
    // The case was saved, perhaps under another name: what the windows tell of its file and of
    // the results beside it is told anew.
    virtual void CaseFileSaved() {}
};

// The case-file filter of the open and save dialogs.
QString CaseFileFilter();

class CaseCommands {
public:
    // Offers Save to the program state's SaveCaseCommand for as long as the commands live.
    CaseCommands(CaseModel& m, AppState& app, CaseCommandsHost& host);
    ~CaseCommands();
    CaseCommands(const CaseCommands&) = delete;
    CaseCommands& operator=(const CaseCommands&) = delete;

    // The unsaved-changes question when the case has changes a save would keep
    // (CaseHasUnsavedChanges): returns the answer (vbYes, vbNo, vbCancel), having run Save after
    // Yes (*saved: whether it wrote the case); vbNo when the case is unchanged (nothing asked).
    // changed: the caller has just found that it has such changes, which is not looked at again.
    int AskToSave(bool* saved = nullptr, bool changed = false);

    void New();
    // Asks the unsaved-changes question once, before the file dialog, which starts where
    // CaseOpenFolder says.
    void Open();
    // Opens the case file at path (a relative path from the working folder) in place of the open
    // case, asking nothing: the other windows close first; a file read shows its full path in the
    // main window and its folder is kept for the next dialogs.
    void OpenNamed(const QString& path);
    // The save dialog starts where CaseSaveFolder says, with the case's file name (none for a new
    // case). True when the case was written; its folder is then kept for the next dialogs.
    bool Save();
    void ExitApp();
    // Sets cancelled to true (-1) when the question is answered Yes or Cancel; then nothing closes.
    void CloseChildren(int& cancelled);
    // The question before the program ends, whichever way out the user took: true when it may
    // end (the case unchanged, No, or Yes and the case saved); Cancel, or a save that did not
    // happen, keeps the program. changed as for AskToSave.
    bool MayEnd(bool changed = false);

private:
    CaseModel& m_;
    AppState& app_;
    CaseCommandsHost& host_;
};

}  // namespace zeltan
