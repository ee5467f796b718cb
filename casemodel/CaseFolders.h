#pragma once
// The folders the file dialogs of a case start in, and the folder of the last case opened or
// saved, which the settings keep from one run of the program to the next.

#include "casemodel/CaseModel.h"

#include <QString>

namespace zeltan {

// Where an open dialog starts: the open case's folder; with no case file open (a new case), the
// folder of the case last opened or saved, in this run or an earlier one; else, or when that
// folder is gone, the data folder (made when it is missing).
QString CaseOpenFolder(const AppState& app);
// Where a save dialog starts: as an open dialog does, but a folder this user may not write (an
// installed sample's, another user's) gives way to the data folder, so that the dialog proposes
// a place where the save can be made.
QString CaseSaveFolder(const AppState& app);
// Keeps the folder of the case file at casePath (a full path) as the folder of the last case.
void RememberCaseFolder(const QString& casePath);

}  // namespace zeltan
