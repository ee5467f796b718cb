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
// written as a number when its text is one in the user's number format, else as text. Only the
// first rowsWithValues rows (all when negative) have values: the cells of the others stay empty.
void FillAnalysisWorkbook(platform::Spreadsheet& book, const ScenarioList& list, const CaseModel& m,
                          const AppState& app, bool withChart, int rowsWithValues = -1);

// The indicator values the workbook shows.
enum class WorkbookValues {
    ReadAgain,  // every scenario's, read again from its results file
    AsHeld,     // those the analysis holds: after a run, the values it ranked
};

// The export of the analysis: takes the values (ReadAgain: a scenario without results is told,
// the reading stops there, and the cells of that scenario and of those after it stay empty),
// builds the workbook and opens it on the desktop; a workbook that cannot be written is told,
// and one that no program opened is told as written, with its path. Sets ScenarioCount.
void ExportMAToExcel(bool withChart, WorkbookValues values = WorkbookValues::ReadAgain);

}  // namespace zeltan
