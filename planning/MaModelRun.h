#pragma once
// The run of the ranking model of the multi-criteria analysis: the weight model (modelMAW.gms)
// or the target model (modelMAT.gms) of the program folder, run by the modelling system on the
// analysis files of the input folder, then the ranking read back.

#include "casemodel/CaseModel.h"
#include "planning/ModelRunner.h"

#include <functional>

namespace zeltan {

// The system path of the ranking model for method: "<program folder>\modelMAW.gms" for 1
// (weight factors), "<program folder>\modelMAT.gms" for anything else (target levels).
QString RankingModelPath(int method);

// What is done after a ranking run with how it ended: the analysis window's ranking reader with
// its outcome dialog.
using RankingReaderCall = std::function<void(const GamsOutcome& run)>;

// Writes the analysis files of the run into the input folder: false when a file could not be
// written (the user has been told which).
using RankingFilesCall = std::function<bool()>;

// Takes the input folder's lock (InputFolderRun), calls writeFiles (when given), sets ModelMAPath
// from MAMethod, runs the modelling system on it (the model path its only argument) and waits,
// stores the exit code in GamsReturnCode (-1 when it gave none; *failure then says why), then
// calls readRanking with how the run ended, whatever the code; the lock is held until readRanking
// gives it up (ReleaseInputFolder, once the ranking is read) or returns. Returns the code.
// Refuses (-1, with a message and *failure) while another model run is under way, in this copy or
// in another copy that holds the input folder, or when the input folder's lock cannot be had, and
// returns -1 when writeFiles fails, each time without calling readRanking.
int RunGamsMaModel(AppState& app, RunObserver& observer, const RankingReaderCall& readRanking,
                   QString* failure = nullptr, const RankingFilesCall& writeFiles = {});

}  // namespace zeltan
