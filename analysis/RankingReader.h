#pragma once
// The reader of the ranking file that the weight and target models write: one line per scenario,
// a label ("Scenario" and a number, perhaps in quotes) and a score, in the order of the list's
// rows. It re-orders the scenario list from the best score to the worst and writes each row's
// score, and says how it went.

#include "analysis/AnalysisModel.h"
#include "planning/ModelRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zeltan {

enum class RankingResult {
    Ranked,      // "Scenarios have been ranked"
    NoSolution,  // no scenario line at all
    Undefined,   // the scores add up to exactly 0
    Mismatch,    // the number of scenario lines is not the number of rows
    Malformed,   // a scenario line without a readable score
    RunFailed,   // the model run ended without a ranking: its reason
};

struct RankingOutcome {
    RankingResult result = RankingResult::NoSolution;
    QString solution;   // the outcome text the result dialog shows
};

// The fields of a line: its tabs become blanks (in the caller's line too), then the pieces
// between blanks, empty pieces dropped.
QStringList ParseLine(QString& line);

// Sorts values (index 0 first) with exchanges of neighbours, largest first when ascending is
// false, carrying order along; equal values never exchange, so ties keep their order.
void Sort(QList<double>& values, QList<int>& order, bool ascending);

// Reads the ranking file at path (a path of this machine) and applies it to the list:
// - no scenario line (also an empty or missing file): "For some reason the solution has not been
//   found"; both flags become True; the list stays;
// - a scenario line without a score, or a score beyond the range of a number: the line is named,
//   the list and the flags stay;
// - a number of scenario lines other than the number of rows: said so, the list and the flags
//   stay;
// - scores adding up to exactly 0: "undefined problems", the list and the flags stay;
// - else the rows are re-ordered by score, largest first (ties in file order), each row shows its
//   score in the user's number format, "Scenarios have been ranked", both flags True.
RankingOutcome ReadRankingFile(const QString& path, ScenarioList& list, AppState& app);

// The ranking after a model run that ended as run says. A run that gave no exit code (the
// modelling system missing, not executable, ended by a signal, stopped by the user) ranks
// nothing; one whose file holds no scenario line and whose exit code is not 0 tells that code.
// Both give RunFailed with the run's reason as the planning run tells it (GamsOutcomeText),
// and leave the list and both flags as they were. Any other run: ReadRankingFile.
RankingOutcome RankingAfterRun(const GamsOutcome& run, const QString& path, ScenarioList& list, AppState& app);

// The program's reader: RankingAfterRun on the ranking file zeltanMA.txt of the model's input
// folder and the program's list; the outcome is kept for the result dialog (frmMAok), which the
// run opens next.
RankingOutcome Read_Result_File_MA1(AppState& app, const GamsOutcome& run);
// The outcome of the last Read_Result_File_MA1.
const RankingOutcome& LastRankingOutcome();

}  // namespace zeltan
