#pragma once
// The files of a multi-criteria analysis for the ranking model, and the analysis run. All files
// lie in the input folder (C:\Zeltan\input\, created when missing) and carry "." as decimal
// separator whatever the locale. Indicators.txt, allindicators.txt, cindicators.txt, weights.txt
// and target.txt are written by the planning run's writers too (planning/IncludeIndicators.h);
// the files below are the analysis's own.

#include "casemodel/CaseModel.h"
#include "planning/IncludeFiles.h"
#include "planning/MaModelRun.h"
#include "planning/ModelRunner.h"

#include <functional>

namespace zeltan {

// Scenarios.txt: "Scenario1" .. "Scenario<rows>" in the list layout. Sets ScenarioCount = rows.
void WriteScenariosFile(IncludeSession& s, int rows);
// Table.txt (every scenario's oriented value of every selected indicator, as list entries
// "Scenario<j>.<code> <value>") and Table1.txt (the raw values as a table: codes from column 20
// every 15 columns, one line per scenario). Sets ScenarioCount = rows.
void WriteMATables(IncludeSession& s, int rows);
// zeltanMA.txt emptied (a file of 0 bytes), so that a stale ranking is never read.
void ClearMAResultFile(IncludeSession& s);

// Writes the eight files of the analysis for rows scenarios, in the analysis order, and empties
// the ranking file. Throws IncludeFileError when a file cannot be written.
void WriteMultiCriteriaFiles(const CaseModel& m, AppState& app, int rows);

// The analysis run: writes the files above and runs the ranking model of MAMethod
// (RunGamsMaModel), which calls readRanking (the analysis window's ranking reader and its
// outcome dialog) with how the model run ended, whatever its exit code. Returns the exit code;
// -1 without a run when rows lies outside 1 to MaxScenarios, a file cannot be written (a
// message says which) or another run holds the input folder (nothing is written then), or when
// the modelling system gave no exit code.
int RunMultiCriteria(const CaseModel& m, AppState& app, int rows, RunObserver& observer,
                     const RankingReaderCall& readRanking);

}  // namespace zeltan
