#include "planning/MaModelRun.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Events.h"
#include "platform/runtime/HostPath.h"

namespace zeltan {

QString RankingModelPath(int method)
{
    return platform::ProgramFolder() + QStringLiteral("\\") +
           (method == 1 ? QStringLiteral("modelMAW.gms") : QStringLiteral("modelMAT.gms"));
}

int RunGamsMaModel(AppState& app, RunObserver& observer, const RankingReaderCall& readRanking, QString* failure,
                   const RankingFilesCall& writeFiles)
{
    if (ModelRunActive() || InputFolderHeld()) {
        platform::MsgBox(QStringLiteral("The model is running already. Wait for the run to end, or stop it."),
                         platform::vbExclamation);
        if (failure)
            *failure = QStringLiteral("another model run is under way");
        return -1;
    }
    // From the first file written to the ranking read, the input folder is this run's.
    const InputFolderRun folder;
    if (folder.Busy()) {
        if (!folder.Declined())
            platform::MsgBox(InputFolderBusyText(), platform::vbExclamation);
        if (failure)
            *failure = QStringLiteral("a run of the model, or a process it started, still uses the input folder");
        return -1;
    }
    if (!folder.Failure().isEmpty()) {
        platform::MsgBox(folder.Failure(), platform::vbExclamation);
        if (failure)
            *failure = folder.FileOfAnotherUser() ? QStringLiteral("a file of another user stands in the input folder")
                                                  : QStringLiteral("the input folder cannot be locked for the run");
        return -1;
    }
    // The model writes its log in the data folder: another user's there that this user may not
    // replace refuses the ranking before anything is written, as it does the main run.
    if (const QString why = ModelLogRefusal(app); !why.isEmpty()) {
        platform::MsgBox(why, platform::vbExclamation);
        if (failure)
            *failure = QStringLiteral("a file of another user stands in the data folder");
        return -1;
    }
    if (writeFiles && !writeFiles())
        return -1;
    platform::DoEvents();
    app.ModelMAPath = RankingModelPath(app.MAMethod);
    GamsOutcome outcome;
    RunGamsCommand(app, {platform::HostPath(app.ModelMAPath)}, 3, true, observer, &outcome);
    app.GamsReturnCode = outcome.code;
    if (failure)
        *failure = outcome.failure;
    if (readRanking)
        readRanking(outcome);
    return outcome.code;
}

}  // namespace zeltan
