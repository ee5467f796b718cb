#include "shell/CaseCommands.h"

#include "casemodel/CaseFile.h"
#include "casemodel/CaseFolders.h"
#include "casemodel/CaseTextPath.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/HostPath.h"
#include "utils/modUtils.h"

#include <QFileInfo>

namespace zeltan {

using namespace platform;

QString CaseFileFilter() { return QStringLiteral("ZELTAN files (*.zeltan)|*.zeltan|All Files (*.*)|*.*"); }

namespace {

// The Save of one CaseCommands, as the program state offers it.
struct SaveHook {
    CaseCommands* commands;
    bool operator()() const { return commands->Save(); }
};

}  // namespace

CaseCommands::CaseCommands(CaseModel& m, AppState& app, CaseCommandsHost& host) : m_(m), app_(app), host_(host)
{
    // A model run of a changed case offers this Save before it runs.
    app_.SaveCaseCommand = SaveHook{this};
}

CaseCommands::~CaseCommands()
{
    // Commands made meanwhile (a main window loaded again) keep theirs.
    const SaveHook* hook = app_.SaveCaseCommand.target<SaveHook>();
    if (hook && hook->commands == this)
        app_.SaveCaseCommand = nullptr;
}

int CaseCommands::AskToSave(bool* saved, bool changed)
{
    if (saved)
        *saved = false;
    if (!changed && !CaseHasUnsavedChanges(m_, app_))
        return vbNo;
    const int answer = AskAboutUnsavedCase(app_, QStringLiteral("Would you like to save current document?"));
    if (answer == vbYes) {
        const bool written = Save();
        if (saved)
            *saved = written;
    }
    return answer;
}

void CaseCommands::CloseChildren(int& cancelled)
{
    const int answer = AskToSave();
    if (answer == vbYes || answer == vbCancel) {
        cancelled = -1;
        return;
    }
    host_.CloseChildWindows();
}

void CaseCommands::New()
{
    const int answer = AskToSave();
    if (answer == vbYes || answer == vbCancel)
        return;
    if (!host_.MayCloseAnalysis())
        return;
    // The question was asked above; a No is not asked again.
    host_.CloseChildWindows();
    NewCase(m_, app_);
    RememberSavedCase(m_, app_);
    app_.CaseFileHeld = {};
    host_.ShowCaseName(QStringLiteral("New Case"));
    app_.CaseTextPath.clear();
    // No run of the new case may use the results path of the file open before.
    app_.CasePath.clear();
}

void CaseCommands::Open()
{
    const int answer = AskToSave();
    if (answer == vbYes || answer == vbCancel)
        return;
    if (!host_.MayCloseAnalysis())
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Open ZELTAN file");
    request.filter = CaseFileFilter();
    request.initialDir = CaseOpenFolder(app_);
    const std::optional<QString> chosen = dialogs().OpenFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    // The question was asked before the file dialog; a No is not asked again.
    OpenNamed(*chosen);
}

void CaseCommands::OpenNamed(const QString& path)
{
    host_.CloseChildWindows();
    // OpenCaseFile sets CasePath, CaseTextPath and CaseDirty only for a file it takes over.
    const CaseReadResult read = OpenCaseFile(path, m_, app_);
    if (read.status == CaseReadStatus::Refused)
        return;
    host_.ShowCaseName(app_.CasePath);
    RememberCaseFolder(app_.CasePath);
}

bool CaseCommands::Save()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save as ZELTAN file");
    request.filter = CaseFileFilter();
    request.initialDir = CaseSaveFolder(app_);
    // A case that has a file is proposed under its own name, whichever command asks for the save.
    if (!app_.CasePath.isEmpty())
        request.fileName = QFileInfo(HostPath(app_.CasePath)).fileName();
    request.defaultExt = QStringLiteral("zeltan");
    request.overwritePrompt = false;   // the command asks its own question
    request.fileMustExist = false;
    const std::optional<QString> chosen = dialogs().SaveFile(request);
    app_.SavePath = chosen.value_or(QString());
    if (app_.SavePath.isEmpty())
        return false;
    if (!app_.SavePath.endsWith(QLatin1String(".zeltan"), Qt::CaseInsensitive))
        app_.SavePath += QLatin1String(".zeltan");
    const auto overwrite = [this] {
        app_.MsgTitle = QStringLiteral("The file with this name already exists");
        app_.MsgPrompt = QStringLiteral("           File already exists !!!  ") + QChar(13) + QChar(13)
                         + QStringLiteral("Do you want to overwrite the existing file?");
        const int answer = MsgBox(app_.MsgPrompt, vbYesNo + vbExclamation + vbDefaultButton1, app_.MsgTitle);
        app_.MsgAnswer = QString::number(answer);
        return answer == vbYes;
    };
    // The case's own file that another program changed since it was opened or saved here is asked
    // about in words that say so, in place of the question of any existing file; so again when it
    // changed while the save was being written. Nothing is deleted first: the save replaces the
    // old file only once the new one is whole.
    std::function<bool()> ordinary = FileExists(app_.SavePath) ? std::function<bool()>(overwrite) : nullptr;
    for (bool changed = true; changed; ordinary = nullptr) {
        int answer = 0;
        const bool agreed = MaySaveOver(&app_.CaseFileHeld, HostPath(app_.SavePath), ordinary, &app_.MsgPrompt,
                                        &app_.MsgTitle, &answer);
        if (answer != 0)
            app_.MsgAnswer = QString::number(answer);
        if (!agreed)
            return false;
        if (!WriteCaseFile(m_, app_, nullptr, &changed) && !changed)
            return false;
    }
    host_.ShowCaseName(app_.SavePath);
    // The saved file is now the open case: the next run's results go beside it.
    app_.CasePath = app_.SavePath;
    app_.CaseTextPath = CaseTextFileName(app_.SavePath);
    RememberCaseFolder(app_.CasePath);
    host_.CaseFileSaved();
    return true;
}

void CaseCommands::ExitApp()
{
    try {
        if (!MayEnd())
            return;
    } catch (...) {
        return;
    }
    host_.EndProgram();
}

bool CaseCommands::MayEnd(bool changed)
{
    bool saved = false;
    const int answer = AskToSave(&saved, changed);
    return answer == vbNo || (answer == vbYes && saved);
}

}  // namespace zeltan
