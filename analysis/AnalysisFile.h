#pragma once
// The analysis file (.zeltanma) and the scenario-list file (.zmalst): plain text, one item per
// line, texts in double quotes, numbers unquoted with "." as decimal separator, CR LF after each
// item, Windows-1252 bytes.
//
// Analysis file, N scenarios: N; for each row its path and its score text; for each indicator
// 1..26 the selected flag (1/0), the weight and the target; WeightsAssignable (1/0); for each
// scenario 1..N and indicator 1..26 its value; IndicatorValuesRead (1/0); MAMethod. 82 + 28 N lines.
//
// Scenario-list file: one quoted path per row, nothing else.
//
// Readers check a whole file before anything changes; writers replace a file only once the new
// one is complete.

#include "analysis/AnalysisModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zeltan {

// Everything an analysis file holds.
struct AnalysisData {
    QList<ScenarioRow> rows;
    std::array<bool, MaxIndicators + 1> selected{};     // 1..26
    std::array<double, MaxIndicators + 1> weight{};     // 1..26
    std::array<double, MaxIndicators + 1> target{};     // 1..26
    bool weightsAssignable = false;
    QList<std::array<double, MaxIndicators + 1>> values;  // one per row, 1..26
    bool valuesRead = false;
    int method = 1;
};

// The analysis of the list and the case-model items, as the file stores it.
AnalysisData CurrentAnalysis(const ScenarioList& list, const AppState& app);
// The bytes of an analysis file; characters the code page cannot hold are counted in *unmappable.
QByteArray AnalysisFileBytes(const AnalysisData& data, int* unmappable = nullptr);
// The analysis that bytes hold, or nullopt with *error saying why: a line that is missing, not
// of its item's form (an integer, a quoted text, a number, a 0/1 flag), or more than
// MaxScenarios scenarios, or anything but blank lines after the last item.
std::optional<AnalysisData> ParseAnalysisFile(const QByteArray& bytes, QString* error);
// Puts an analysis into the list and the case model: rows, IndicatorSelected, weights, targets,
// IndicatorValue (re-created; only the selected indicators' values are kept), both flags and
// MAMethod. AnalysisName is the caller's.
void ApplyAnalysis(const AnalysisData& data, ScenarioList& list, AppState& app);

// The bytes of a scenario-list file of the paths.
QByteArray ScenarioListBytes(const QStringList& paths, int* unmappable = nullptr);
// The paths a scenario-list file holds: items separated by line ends or commas, a quoted item
// keeping its commas; blank lines hold no item. nullopt with *error for a quote that is not
// closed or text after a closing quote.
std::optional<QStringList> ParseScenarioList(const QByteArray& bytes, QString* error);

// ---- The window's commands, without their file dialogs ----------------------------------------
// Each reports a failure in a message (exclamation icon, kMaTitle) and returns false, changing
// nothing; path is a path of this machine.

// The files read and written are held in AnalysisFilesHeld (HeldFile.h): a save over one that another
// program changed since this copy read or wrote it asks first (MaySaveOver); No writes nothing.

// Writes the analysis to path (atomically); on success AnalysisName = path. Refused before
// anything is written when the file would not open again as it was: a line break in a text, a
// scenario path with characters outside the file's code page, a number whose text is none.
bool SaveAnalysis(const QString& path, const ScenarioList& list, AppState& app);
// Reads and checks the whole file, then replaces the analysis and sets AnalysisName = path.
bool OpenAnalysis(const QString& path, ScenarioList& list, AppState& app);
// Writes the list's paths to path (atomically). Refused before anything is written when a path
// would not come back as it was: a quotation mark, a line break, characters outside the file's
// code page.
bool SaveScenarioList(const QString& path, const ScenarioList& list, AppState& app);
// Appends the file's paths to the list and drops repeated paths (AddScenarios).
bool ImportScenarioList(const QString& path, ScenarioList& list, AppState& app);

}  // namespace zeltan
