#pragma once
// Collecting the scenarios of a multi-criteria analysis: which indicators take part (those that
// every scenario's case marks as relevant) and each scenario's indicator values, read from the
// results file the modelling system wrote next to its case file. Scenario s is the s-th path of
// the list handed in (row s - 1 of the analysis window's list).
//
// Messages go to the user through platform::MsgBox with the exclamation icon and the title
// "Zeltan Multicriteria Analysis"; nothing here changes the analysis state when a case or results file
// cannot be read, except what the analysis has always done (see Read_Ma_Table).

#include "casemodel/CaseModel.h"
#include "casemodel/ResultsMark.h"

#include <QString>
#include <QStringList>

namespace zeltan {

// The results file of a scenario: where the planning run writes the results of that case
// (CaseTextFileName), whatever the extension of the case file; an empty path has none.
QString ScenarioResultsPath(const QString& casePath);

// What the results file beside a case file is to the case.
enum class ScenarioResultsState {
    Missing,      // no results file at ScenarioResultsPath
    Current,      // the case's results: the mark beside the results file (ResultsMark.h) holds the
                  // inputs the case file holds, or the results file has no mark (earlier versions)
    OtherInputs,  // solved from other inputs than the case file holds now, from inputs not known,
                  // or the case file cannot be read to tell
};
// The state of the results of the case file at casePath. A marked results file takes the digest of
// the inputs the case file holds (CaseFileInputsDigestAt: remembered, or read from the file);
// caseRead, when given, is the case file as the caller has just read it.
ScenarioResultsState ScenarioResults(const QString& casePath, const RegularFileRead* caseRead = nullptr);

// True when count scenarios fit an analysis (at most MaxScenarios); otherwise tells the user
// and returns false.
bool CheckScenarioCount(int count);

// Indicators common to every scenario: reads the relevant-indicator flags of each case file
// (read only; a missing file is never created), sets IndicatorSelected(1..26) to the indicators
// marked in every case, ScenarioCount to the number of paths and WeightsAssignable to true.
// A case file that is missing or cannot be read, more than MaxScenarios paths, or an empty list:
// a message names the file (or the count) and nothing changes; returns false.
bool PrepareIndicators(const QStringList& casePaths, AppState& app);

// Reads the indicator values of one results file into IndicatorValue(scenario, m): line 1 lists
// the indicator numbers present (whole numbers 1 to 26, at most 26 of them), line 2 holds at
// least 26 numbers, the value of indicator m at position m; fields are separated by blanks and
// tabs. A file that does not have that shape, or is no regular file, is refused with *error and
// changes nothing.
bool ReadMaResults(const QString& resultsPath, int scenario, AppState& app, QString* error = nullptr);

// Every scenario's indicator values: IndicatorValue is cleared, then each scenario's results
// file is read in list order. A scenario without results of its present inputs (ScenarioResults
// not Current) stops the reading with "The results for file <case path> do not exist" (and, for
// results of other inputs, why); a results file of the wrong shape stops it with
// a message naming the file; the scenarios read before keep their values and
// IndicatorValuesRead keeps its value. When every file was read IndicatorValuesRead becomes
// true and the result is true. More than MaxScenarios paths are refused before anything changes.
// *scenariosRead, when given, is the number of scenarios whose values were read (from the first).
bool Read_Ma_Table(const QStringList& casePaths, AppState& app, int* scenariosRead = nullptr);

}  // namespace zeltan
