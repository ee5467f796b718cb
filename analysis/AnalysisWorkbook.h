#pragma once
// The multi-criteria analysis as a spreadsheet workbook: one sheet "ZELTAN" with a row per
// scenario (its case path, its weighted performance and the raw values of the indicators that
// take part) and, after a run, a bar chart of the scores. The workbook is handed to the desktop's
// spreadsheet program as a new file.

#include "analysis/AnalysisModel.h"
#include "platform/runtime/Spreadsheet.h"

namespace zeltan {

// The A1 address of a block: (1, 3, 4, 1) gives "C1:F1", (3, 2, 1, 5) gives "B3:B7".
QString ExcelRangeAddress(int row, int column, int columns, int rows);

// Fills the sheet "ZELTAN" of book (added to it) from the list's rows and the indicator values
// held in app; the chart of the scores only when withChart and the list has rows. A score is
// written as a number when its text is one in the user's number format, else as text.
void FillAnalysisWorkbook(platform::Spreadsheet& book, const ScenarioList& list, const CaseModel& m,
                          const AppState& app, bool withChart);

// The export of the analysis: reads every scenario's indicator values again (a missing results
// file is told and the values then held are written), builds the workbook and opens it on the
// desktop; a workbook that cannot be written is told, and one that no program opened is told
// as written, with its path. Sets ScenarioCount.
void ExportMAToExcel(bool withChart);

}  // namespace zeltan
