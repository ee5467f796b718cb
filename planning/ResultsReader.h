#pragma once
// Readers of the results file that the modelling system writes next to the case file: the
// capacities of the technology elements by year, and the indicator values of a solved case.

#include "casemodel/CaseModel.h"

#include <QString>
#include <QStringList>

namespace zeltan {

// The fields of a line: runs of characters between blanks and tabs. Tabs in line become blanks.
QStringList SplitLineFields(QString& line);
// text split at every single blank, empty pieces kept.
QStringList SplitOnBlank(const QString& text);

// How much of a results file was there.
struct ResultsReadStatus {
    bool opened = false;    // the file could be read at all
    bool complete = false;  // every line and field the reader looked for was there and valid
};

// Reads CaseTextPath into ResultsMatrix (resized to 0..GamsTechnologyCount x 0..YearCount).
// Missing lines and fields, and numbers beyond the range of a double, read as 0 and leave the
// status incomplete.
ResultsReadStatus ReadResultsFile(CaseModel& m, const AppState& app);
// Reads the indicator lines of the results file at path into row scenario of IndicatorValue.
// Indicator numbers outside 0..26 and values beyond field 26 are ignored; missing values and
// numbers beyond the range of a double read 0 and leave the status incomplete.
ResultsReadStatus ReadMaResults(const QString& path, int scenario, AppState& app);

}  // namespace zeltan
