#pragma once
// The spreadsheet exports of a case: the capacity table, the whole results file imported as
// delimited text, the sheet of the case's inputs and the capacity page shown in the HTML viewer.
// The workbooks are written as new files in the data folder's temporary area and opened with the
// desktop's default program; a failure is told in a message box and returned, never thrown.

#include "casemodel/CaseModel.h"
#include "platform/runtime/Spreadsheet.h"

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace zeltan {

class HtmlViewer;

struct ExportStatus {
    bool ok = false;  // the workbook or page was written
    QString path;     // the workbook or page written
    QString message;  // why it failed, or that no program opened the workbook written
};

// ExcelColumnName(col) & row & ":" & ExcelColumnName(col + colCount - 1) & (row + rowCount - 1).
QString CellRangeAddress(int row, int col, int colCount, int rowCount);
// No diagonals; thin lines on the edges and inside lines of the range. An address that is no
// range changes nothing.
void FormatRangeBorders(const QString& address, platform::Worksheet& sheet);

// The capacity table: headers in row 1, one row per element and year, the element's name merged
// over its years, borders, the shaded bold header and fitted columns. The values are the results'
// own, each with the number format that shows it as the results window does (CapacityFormat), so
// that sums made in the workbook are those of the plan. Values outside the results matrix (a
// horizon lengthened since the last read) stay empty.
void BuildCapacityTable(const CaseModel& m, int decimals, platform::Worksheet& sheet);

// The spreadsheet's number format with which value shows as the results window shows it with
// `decimals` decimals: rounded, no trailing zeros, no separator after a whole number, no minus
// before a value that shows as 0.
QString CapacityFormat(double value, int decimals);
// The text a number cell shows on a page of the viewer: with a format made by CapacityFormat,
// the value so rounded; without one, the value's own text.
QString CellNumberText(double value, const QString& format);

// One field of the imported results text: a number or a text.
using ImportedField = std::variant<double, QString>;
// The results text split as the text import is set up: tabs and blanks delimit, a run of them
// counts as one, '"' quotes a field, numbers ("." decimal, a trailing minus read as negative) are
// numbers, everything else text. One row per line.
std::vector<std::vector<ImportedField>> ParseResultsText(const QString& text);
// A number of the import, or nullopt when the field is text.
std::optional<double> ImportNumber(const QString& field);
// Writes the rows from cell A1 on.
void WriteImportedRows(const std::vector<std::vector<ImportedField>>& rows, platform::Worksheet& sheet);

// The sheet of the case's inputs: rates, peak demands, the yearly and the period blocks.
void BuildInputsSheet(const CaseModel& m, platform::Worksheet& sheet);

// A worksheet as a static HTML page: one table with its merges, borders, fills and bold cells.
QString WorksheetHtml(const platform::Worksheet& sheet);

// Whether the results file beside the open case's file is marked as solved from the present
// inputs (their digest inputs, taken here when not given) while the case holds no plan: the case
// was solved, then left without a save, and opened again.
bool UnsavedPlanBesideCase(const CaseModel& m, const AppState& app, const QByteArray* inputs = nullptr);

// Whether this user may not write the folder of the open case's file, where a run writes its
// results (a read-only folder or file system): Update Results refuses there.
bool CaseFolderUnwritable(const AppState& app);

// Why the case has no plan to write for its present inputs (CaseResultsState): its inputs changed
// after the run, its plan is of no known inputs (PlanOfUnknownInputs), or it has none (the results
// of its inputs beside its file not saved with it, UnsavedPlanBesideCase); empty when its plan is
// current. Every command that writes the run's values (capacities, the results file) refuses with it.
QString NoPlanReason(const CaseModel& m, const AppState& app);

// A copy of the case's plan that a window holds to print or save later (a print preview, a page
// in the viewer): the inputs the plan was solved from and its capacities, compared bit for bit.
struct PlanCopy {
    QByteArray inputs;
    QByteArray capacities;
    bool operator==(const PlanCopy&) const = default;
};
// The case's plan as it stands.
PlanCopy CopyOfPlan(const CaseModel& m, const AppState& app);
// Why a window's copy of the plan may not be printed or saved: NoPlanReason while the case has no
// plan for its present inputs; that the copy is an earlier plan while the present plan is another
// (the case solved again, another case opened), followed by again (how to make the copy anew);
// empty while the copy is the present plan.
QString HeldPlanReason(const PlanCopy& copy, const CaseModel& m, const AppState& app, const QString& again);

// The commands. Each tells the user about a failure and returns it. They write only the run of
// the present inputs (NoPlanReason): the whole results file too holds the run's capacities and
// indicators, and it opens only while its mark (ResultsMark.h) names the inputs of the plan, or it
// has none; a file of other inputs (a run of changes that were not saved) or of none is refused
// with that reason.
ExportStatus ExportResultsToExcel(const CaseModel& m, const AppState& app);
ExportStatus ExportCapacityToExcel(const CaseModel& m, const AppState& app);
ExportStatus ExportInputsToExcel(const CaseModel& m);
// Builds the capacity sheet with its page set-up, writes it as this user's page for the viewer in
// the workbooks' folder of the data folder (platform::ViewerPagePath, kept in PublishedPagePath),
// and shows it in the viewer, moving its progress bar.
ExportStatus ExportCapacityWorkbook(const CaseModel& m, AppState& app, HtmlViewer* viewer);

}  // namespace zeltan
