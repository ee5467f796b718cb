#pragma once
// The scenario list of the multi-criteria analysis and the rules that change it.
//
// The list holds the scenarios in analysis order: row r (from 0) is scenario r + 1 everywhere
// (IndicatorValue, the model's "Scenario<n>" names, the ranking file's scenario lines). Each row
// carries the scenario's case-file path and its score text. The rest of the analysis state lives
// in AppState: IndicatorSelected, IndicatorWeight, IndicatorTarget, IndicatorValue, MAMethod,
// ScenarioCount, AnalysisName and the two flags WeightsAssignable and IndicatorValuesRead.
//
// The analysis window shows the list in its list view and tells the list about the user's drags;
// everything else (file readers, the ranking reader, the case manager, the include-file writers
// and the workbook) works on the list itself through theScenarios().

#include "casemodel/CaseModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace zeltan {

// The title of every message of the analysis.
inline constexpr const char* kMaTitle = "Zeltan Multicriteria Analysis";

struct ScenarioRow {
    QString path;   // the scenario's case file (the list's column 3)
    QString score;  // its score after a ranking or as stored in an analysis file, else empty (column 6)
    bool operator==(const ScenarioRow&) const = default;
};

class ScenarioList {
public:
    int Count() const { return int(rows_.size()); }
    // Row r from 0; error 9 outside 0..Count()-1.
    const ScenarioRow& Row(int r) const;
    QString Path(int r) const { return Row(r).path; }
    QString Score(int r) const { return Row(r).score; }
    void SetScore(int r, const QString& score);
    const QList<ScenarioRow>& Rows() const { return rows_; }
    QStringList Paths() const;

    // Replaces every row at once; no flag changes (the callers below apply the rules).
    void SetRows(const QList<ScenarioRow>& rows);

    // Told after every change of the rows or scores (the analysis window refills its list).
    std::function<void()> Changed;

private:
    void Notify();
    QList<ScenarioRow> rows_;
};

// The program's one scenario list.
ScenarioList& theScenarios();

// ---- Limits ------------------------------------------------------------------------------------

// The message that refuses a list of more than MaxScenarios rows.
QString TooManyScenariosMessage();
// True (after the message, exclamation icon, kMaTitle) when a list of `count` rows would be too long.
bool RefuseTooManyScenarios(int count);

// ---- The rules of the list and the analysis flags ----------------------------------------------

// Appends one row with the path and no score; WeightsAssignable and IndicatorValuesRead become
// False. A full list refuses the row with the message and returns false, changing nothing.
bool AddScenario(ScenarioList& list, AppState& app, const QString& path);
// Appends the paths in order, then drops every row whose path repeats the path of an earlier row
// (exact, letter case counts), rows listed before keeping their places. When the result would
// hold more than MaxScenarios rows nothing changes, the message is shown and false is returned.
// Both flags become False when anything was appended.
bool AddScenarios(ScenarioList& list, AppState& app, const QStringList& paths);
// Removes every row whose path repeats the path of an earlier row; flags untouched.
void KillDuplicates(ScenarioList& list);
// Removes the given rows (indexes from 0; others ignored); both flags become False, also when
// nothing was removed.
void RemoveScenarios(ScenarioList& list, AppState& app, const QList<int>& rows);
// Removes every row; both flags become False.
void ClearScenarios(ScenarioList& list, AppState& app);
// The user dragged rows: the list takes the new order (the same rows, moved). The values read
// so far are by position, so IndicatorValuesRead becomes False; WeightsAssignable stays.
void ScenariosReordered(ScenarioList& list, AppState& app, const QList<ScenarioRow>& newOrder);

// The run is refused while a weight of a taking-part indicator is below 0: the message to show,
// or empty when the weights may be used.
QString NegativeWeightMessage(const AppState& app);

// ---- What the analysis window and the weight dialog ask of the collection, run and workbook ----

// Each is set where the program's windows are registered; an unset one does nothing.
struct McaActions {
    // IndicatorSelected = the indicators every listed case marks relevant; WeightsAssignable.
    std::function<void()> PrepareIndicators;
    // IndicatorValue of every row from its results file; IndicatorValuesRead when all were read.
    std::function<void()> ReadMaTable;
    // Writes the analysis files, runs the ranking model, reads the ranking and shows its outcome.
    std::function<void()> RunMultiCriteria;
    // The analysis as a workbook: after a run with the chart of the scores and the values ranked;
    // without the chart (the weight dialog), every scenario's values read again.
    std::function<void(bool withChart)> ExportMAToExcel;
};
McaActions& McaCalls();

// ---- Cell colours of the scenario list ---------------------------------------------------------

// The standard reflected CRC-32 (generator &HEDB88320) of the text's UTF-8 bytes, from initial,
// with the bits inverted at the end: "abc" from -1 gives &H352441C2, the empty text 0.
std::int32_t CRC32(const QString& text, std::int32_t initial);
// Hue, saturation and luminance on a 0..240 scale to an RGB colour (&H00BBGGRR).
std::int32_t HLSToRGB(int hue, int saturation, int luminance);
// The stripe colour that a row's column-4 text gives.
std::int32_t StripeColour(const QString& column4Text);

struct CellColours {
    std::int32_t back = -1;
    std::int32_t fore = -1;
};
// The colours of the cell in row `row` (from 0) and column `column` of the scenario list.
CellColours ScenarioCellColours(int row, int column, bool selected, const QString& column4Text);

}  // namespace zeltan
