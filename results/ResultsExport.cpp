/*
 * Fills worksheets with the capacity table, the case's inputs or the imported results text, and
 * hands them out as workbooks opened on the desktop or, for the capacity table, as an HTML page
 * for the viewer. The exports of a plan first ask NoPlanReason, where an empty answer means that
 * the plan is current, and stop with the reason otherwise. Sheet rows and columns count from 1,
 * and small helpers turn empty ranges and indices outside an array into "no value". CopyOfPlan
 * takes a snapshot of the plan which HeldPlanReason later compares with the present one, so that a
 * page made earlier can be told from a current one.
 */
#include "results/ResultsExport.h"

#include "casemodel/CaseFile.h"
#include "casemodel/CaseTextPath.h"
#include "casemodel/InputsDigest.h"
#include "casemodel/ResultsMark.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/VbText.h"
#include "results/HtmlViewer.h"
#include "utils/modUtils.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>

#include <unistd.h>

namespace zeltan {

using platform::CellRange;
using platform::HAlign;
using platform::VAlign;
using platform::Worksheet;

namespace {

const QString kExportTitle = QStringLiteral("Export to Excel");

// Shows the message and returns it in the status as well, so a caller can pass the result on
// without telling the user again.
ExportStatus Failed(const QString& message)
{
    platform::MsgBox(message, platform::vbExclamation, kExportTitle);
    return ExportStatus{false, QString(), message};
}

ExportStatus Open(const platform::Spreadsheet& book, const QString& stem)
{
    // The two strings tell three outcomes apart: a returned path means the workbook was opened, a
    // filled written means the file exists but was not opened, and neither means that the export
    // failed.
    QString error;
    QString written;
    // Told also when the desktop's opener fails only after the export has returned.
    const std::optional<QString> path = platform::OpenWorkbookOnDesktop(
        book, stem, &error, &written, [](const QString& file) {
            platform::MsgBox(platform::WorkbookNotOpenedMessage(file), platform::vbExclamation, kExportTitle);
        });
    if (path)
        return ExportStatus{true, *path, QString()};
    if (!written.isEmpty()) {
        // The export did its part; only the desktop had no program for the file.
        platform::MsgBox(error, platform::vbExclamation, kExportTitle);
        // Still a success, with the path of the file, but the error goes along so that the caller
        // can see that nothing was opened.
        return ExportStatus{true, written, error};
    }
    return Failed(QStringLiteral("The spreadsheet export failed.\n%1").arg(error));
}

// The range of an address made by CellRangeAddress; nullopt for one that names no range (a
// count of 0 or less).
std::optional<CellRange> Block(int row, int col, int colCount, int rowCount)
{
    // The counts come as columns before rows, as in CellRangeAddress. The last row and column are
    // inclusive, hence the - 1: row 10, column 2, 6 columns and 1 row give row 10, columns 2 to 7.
    if (colCount < 1 || rowCount < 1 || row < 1 || col < 1)
        return std::nullopt;
    return CellRange{row, col, row + rowCount - 1, col + colCount - 1};
}

// Reads an element of an array of any rank, or gives nullopt when the array is not allocated or an
// index lies outside it. Callers can thus loop over the model's counts even where an array is
// smaller than they are.
template <typename Array, typename... I>
std::optional<double> Value(const Array& a, I... index)
{
    if (!a.IsAllocated())
        return std::nullopt;
    // k counts the dimensions from 1 as the fold walks the indices from left to right. For indices
    // 3 and 12 in an array with upper bounds 5 and 10, the first passes, the second fails, and the
    // array is not read.
    int k = 0;
    bool inside = true;
    ((inside = inside && index >= 0 && index <= a.UBound(++k)), ...);
    if (!inside)
        return std::nullopt;
    return a(index...);
}

QString ElementName(const CaseModel& m, int t)
{
    return m.ElementNames.IsAllocated() && t >= 0 && t <= m.ElementNames.UBound(1) ? m.ElementNames(t) : QString();
}

// Leaves the cell unwritten when there is no value, so a missing value stays blank and is not
// taken for a 0.
void SetOptional(Worksheet& ws, int row, int col, std::optional<double> v)
{
    if (v)
        ws.SetNumber(row, col, *v);
}

// Takes the optional as Block returns it, so callers need not test for an empty range first.
void MergeCentredBottom(Worksheet& ws, const std::optional<CellRange>& r)
{
    if (!r)
        return;
    ws.SetAlignment(*r, HAlign::Center, VAlign::Bottom);
    ws.Merge(*r);
}

}  // namespace

// Row 1, column 1, 3 columns and 7 rows give "A1:C7". The counts are not checked here; a caller
// whose counts may be 0 tests them with Block first.
QString CellRangeAddress(int row, int col, int colCount, int rowCount)
{
    return ExcelColumnName(col) + QString::number(row) + QLatin1Char(':') + ExcelColumnName(col + colCount - 1) +
           QString::number(row + rowCount - 1);
}

// An address that does not parse leaves the sheet as it was.
void FormatRangeBorders(const QString& address, Worksheet& sheet)
{
    if (const std::optional<CellRange> r = platform::ParseCellRange(address))
        sheet.SetThinBorders(*r);
}

// Writes one row for each element and year below the heading row. With 2 elements and 3 years the
// data fill rows 2 to 7, the second element starts at row (2 - 1) * 3 + 2 = 5, and the borders
// cover A1:C7.
void BuildCapacityTable(const CaseModel& m, int decimals, Worksheet& ws)
{
    const int T = m.GamsTechnologyCount;
    const int Y = m.YearCount;
    ws.SetText(1, 1, QStringLiteral("Technology"));
    ws.SetText(1, 2, QStringLiteral("Year"));
    ws.SetText(1, 3, QStringLiteral("Total Capacity (kW)"));
    int row = 1;
    for (int t = 1; t <= T; ++t) {
        for (int y = 1; y <= Y; ++y) {
            ++row;
            // The name goes into the first year's row only, because the element's rows are merged
            // below into one cell that starts there.
            if (y == 1 && m.ElementNames.IsAllocated() && t <= m.ElementNames.UBound(1))
                ws.SetText(row, 1, m.ElementNames(t));
            ws.SetNumber(row, 2, y);
            // A year or element beyond the results matrix has no value.
            if (const std::optional<double> v = Value(m.ResultsMatrix, t, y)) {
                ws.SetNumber(row, 3, *v);
                ws.SetNumberFormat(CellRange{row, 3, row, 3}, CapacityFormat(*v, decimals));
            }
        }
        // The range must match the rows the inner loop has just filled. With no years Block gives
        // nothing, and no merge is made.
        if (const std::optional<CellRange> r = Block((t - 1) * Y + 2, 1, 1, Y)) {
            ws.SetAlignment(*r, HAlign::Left, VAlign::Center);
            ws.Merge(*r);
        }
    }
    FormatRangeBorders(CellRangeAddress(1, 1, 3, T * Y + 1), ws);
    // Dereferenced without a test, as these constant arguments always name a range.
    const CellRange header = *Block(1, 1, 3, 1);
    ws.SetFillIndex(header, 40);
    ws.SetBold(header);
    ws.AutoFitColumns();
}

QString CapacityFormat(double value, int decimals)
{
    // The format is chosen from the rounded value, as that is what the reader sees: with 2
    // decimals 2.004 rounds to 2 and takes the whole-number format, while 2.346 takes "0.##".
    const double shown = RoundTo(value, decimals);
    // The negative section without its sign: a small negative value shows as 0, not as -0.
    if (shown == 0)
        return QStringLiteral("0;0");
    // Under "0.##" a spreadsheet shows a whole number with a bare point, as "2.", so whole values
    // get a format without one.
    if (shown == std::floor(shown) || decimals <= 0)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(decimals, QLatin1Char('#'));
}

QString CellNumberText(double value, const QString& format)
{
    if (format.isEmpty())
        return platform::ValueText(value);
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    // Counts the characters between the point and the first semicolon: "0.##" gives 2, so 2.346
    // shows as 2.35, while "0;0" has no point and gives 0.
    const int decimals = point < 0 ? 0 : int(format.mid(point + 1).section(QLatin1Char(';'), 0, 0).size());
    return platform::ValueText(RoundTo(value, decimals));
}

// Decides whether a field of the results file is a number or stays text. The whole field must
// match: "12", ".5" and "1e3" are numbers, "1,000" and "12 kW" are not.
std::optional<double> ImportNumber(const QString& field)
{
    static const QRegularExpression number(
        QStringLiteral("^([+-])?((?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?)(-)?$"));
    // A minus may also stand behind the digits, so "12-" is -12. A sign on both ends, as in
    // "-12-", makes the field a text.
    const auto m = number.match(field);
    if (!m.hasMatch() || (m.capturedLength(1) > 0 && m.capturedLength(3) > 0))
        return std::nullopt;
    bool ok = false;
    // The sign is left out of this group and applied afterwards. A number too large for a double
    // gives nullopt, so such a field is kept as text instead of becoming infinite.
    double v = m.captured(2).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    if (m.captured(1) == QLatin1String("-") || m.capturedLength(3) > 0)
        v = -v;
    // Turns a negative zero, as from "-0", into a plain 0, since the two compare equal.
    return v == 0 ? 0.0 : v;
}

// Splits the text into lines and the lines into fields at runs of spaces and tabs. Each field
// becomes a number if ImportNumber accepts it and otherwise a text; an empty line gives a row
// without fields, so that the rows below keep their numbers.
std::vector<std::vector<ImportedField>> ParseResultsText(const QString& text)
{
    std::vector<std::vector<ImportedField>> rows;
    // CR LF stands first in the pattern: with CR tried before it, each CR LF would count as two
    // line ends and put an empty row between the lines.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A final line end leaves one empty piece behind it, which is no row. Only that one goes, so
    // blank lines before it are kept, and an empty text gives no rows.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    auto delimiter = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    for (const QString& line : lines) {
        std::vector<ImportedField> row;
        int i = 0;
        const int n = int(line.size());
        // A line that starts with delimiters has an empty first field, as with any delimiter.
        if (n > 0 && delimiter(line[0])) {
            row.emplace_back(QString());
            while (i < n && delimiter(line[i]))
                ++i;
        }
        while (i < n) {
            QString field;
            bool quoted = false;
            while (i < n && !delimiter(line[i])) {
                // A quote opens a quoted part only at the start of a field; in ab"c it is an
                // ordinary character. Text right after the closing quote still belongs to the
                // field, and a quote that is never closed runs to the end of the line.
                if (line[i] == QLatin1Char('"') && field.isEmpty() && !quoted) {
                    // A quoted part: delimiters inside belong to the field, "" is one quote.
                    quoted = true;
                    ++i;
                    while (i < n) {
                        if (line[i] == QLatin1Char('"')) {
                            if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                                field += QLatin1Char('"');
                                i += 2;
                                continue;
                            }
                            ++i;
                            break;
                        }
                        field += line[i++];
                    }
                    continue;
                }
                field += line[i++];
            }
            // The quotes are gone by now, so a quoted "12" becomes a number just as a bare one
            // does.
            if (const std::optional<double> v = ImportNumber(field))
                row.emplace_back(*v);
            else
                row.emplace_back(field);
            // A run of delimiters counts as one.
            while (i < n && delimiter(line[i]))
                ++i;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void WriteImportedRows(const std::vector<std::vector<ImportedField>>& rows, Worksheet& ws)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // Sheet cells count from 1, the vectors from 0. An empty field writes nothing but
            // still takes up its column, so the fields after it stay in place.
            const ImportedField& f = rows[r][c];
            if (const double* v = std::get_if<double>(&f))
                ws.SetNumber(int(r) + 1, int(c) + 1, *v);
            else if (!std::get<QString>(f).isEmpty())
                ws.SetText(int(r) + 1, int(c) + 1, std::get<QString>(f));
        }
}

// Lays out three parts by fixed row numbers: rows 1 to 8 hold single values and demand peaks, rows
// 10 to 18 the values by element and year, rows 20 to 28 those by element, year and period. Column
// 1 holds the labels, so data start at column 2.
void BuildInputsSheet(const CaseModel& m, Worksheet& ws)
{
    const int Y = m.YearCount;
    const int I = m.IntervalCount;
    const int T = m.GamsTechnologyCount;
    const QStringList labels = {QStringLiteral("Discount Rate"),
                                QStringLiteral("Inflation Rate"),
                                QStringLiteral("Interest Rate"),
                                QStringLiteral("Corrective Factor"),
                                QStringLiteral("Annual Growt Rate on Demand"),
                                QStringLiteral("Electricity Demand Peak"),
                                QStringLiteral("Thermal Demand Peak"),
                                QStringLiteral("Other Demand Peak")};
    for (int k = 0; k < labels.size(); ++k)
        ws.SetText(k + 1, 1, labels[k]);
    // The order must follow the first five labels, as both are placed by position alone.
    const double scalars[] = {m.DiscountRate, m.InflationRate, m.InterestRate, m.CorrectiveFactor, m.DemandGrowthRate};
    for (int k = 0; k < 5; ++k)
        ws.SetNumber(k + 1, 2, scalars[k]);
    // The peaks fill up to ten cells, columns 2 to 11; an index the array does not have leaves its
    // cell blank.
    for (int k = 1; k <= 10; ++k) {
        SetOptional(ws, 6, k + 1, Value(m.PeakDemandElectric, k));
        SetOptional(ws, 7, k + 1, Value(m.PeakDemandThermal, k));
        SetOptional(ws, 8, k + 1, Value(m.PeakDemandOther, k));
    }

    // The element-indexed arrays are read at the element's own index t, within their bounds;
    // the block of element t carries the element's name.
    auto yearText = [](int y) { return QStringLiteral(" Year") + QString::number(y); };
    ws.SetText(10, 2, QStringLiteral("Additional Power"));
    MergeCentredBottom(ws, Block(10, 2, Y * T, 1));
    const QStringList yearly = {QStringLiteral("Capital Cost"), QStringLiteral("Fixed Cost"),
                                QStringLiteral("External Installation"), QStringLiteral("External Operation"),
                                QStringLiteral("Already Existing Capacity")};
    // Row 12 + k shows the entries of TechYearData with first index k, so the order of these
    // labels is tied to that index. Moving a label without its data would name the wrong row.
    for (int k = 0; k < yearly.size(); ++k)
        ws.SetText(13 + k, 1, yearly[k]);
    ws.SetText(18, 1, QStringLiteral("Additional Power"));
    for (int t = 1; t <= T; ++t) {
        // Each element takes Y columns. With 3 years element 1 has columns 2 to 4 and element 2
        // starts at 2 + 1 * 3 = 5.
        const int first = 2 + (t - 1) * Y;
        ws.SetText(11, first, ElementName(m, t));
        MergeCentredBottom(ws, Block(11, first, Y, 1));
        for (int y = 1; y <= Y; ++y) {
            const int c = first + (y - 1);
            ws.SetText(12, c, yearText(y));
            for (int k = 1; k <= 5; ++k)
                SetOptional(ws, 12 + k, c, Value(m.TechYearData, k, t, y));
            SetOptional(ws, 18, c, Value(m.ResultsFromExcel, t, y));
        }
    }

    ws.SetText(20, 2, QStringLiteral("Power output"));
    MergeCentredBottom(ws, Block(20, 2, Y * T * I, 1));
    const QStringList periods = {QStringLiteral("Operation Time Fraction"), QStringLiteral("Unit Fuel Price"),
                                 QStringLiteral("Unit Fuel Consumption"), QStringLiteral("Unit cost external impacts")};
    // As in the block above, the label order is tied to the first index, here of
    // TechYearIntervalData, whose entries 1 to 4 go to rows 24 to 27.
    for (int k = 0; k < periods.size(); ++k)
        ws.SetText(24 + k, 1, periods[k]);
    ws.SetText(28, 1, QStringLiteral("Power output"));
    for (int t = 1; t <= T; ++t) {
        // Columns nest as element, year, period. With 2 years and 4 periods element 2 starts at 2
        // + 1 * 8 = 10, its year 2 at 10 + 4 = 14, and period 3 of that year is column 16.
        const int techFirst = 2 + (t - 1) * Y * I;
        ws.SetText(21, techFirst, ElementName(m, t));
        MergeCentredBottom(ws, Block(21, techFirst, Y * I, 1));
        for (int y = 1; y <= Y; ++y) {
            const int yearFirst = techFirst + (y - 1) * I;
            ws.SetText(22, yearFirst, yearText(y));
            MergeCentredBottom(ws, Block(22, yearFirst, I, 1));
            for (int p = 1; p <= I; ++p) {
                const int c = yearFirst + (p - 1);
                ws.SetText(23, c, QStringLiteral(" Period") + QString::number(p));
                for (int k = 1; k <= 4; ++k)
                    SetOptional(ws, 23 + k, c, Value(m.TechYearIntervalData, k, t, y, p));
                SetOptional(ws, 28, c, Value(m.PowerOutput, t, y, p));
            }
        }
    }
    // An empty block (no elements) has no range to border.
    if (Block(10, 2, Y * T, 9))
        FormatRangeBorders(CellRangeAddress(10, 2, Y * T, 9), ws);
    if (Block(20, 2, Y * T * I, 9))
        FormatRangeBorders(CellRangeAddress(20, 2, Y * T * I, 9), ws);
    // Comes last, so that the widths are fitted when all texts are in place.
    ws.AutoFitColumns();
}

// Writes the sheet as a single HTML table with one table row for each sheet row, turning merged
// ranges into spanning cells and cell styles into attributes.
QString WorksheetHtml(const Worksheet& ws)
{
    // Pads to six digits, as a colour needs its leading zeros: 0x00FF80 gives "#00FF80". The mask
    // drops whatever lies above the three colour bytes.
    auto hex = [](uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); };
    // The charset named here has to agree with the bytes written: ExportCapacityWorkbook encodes
    // the page with HtmlPageBytes, which writes this code page.
    QString html = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                  "charset=windows-1252\"><title>%1</title></head><body>\r\n")
                       .arg(ws.Name().toHtmlEscaped());
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">\r\n");
    const int rows = ws.LastRow();
    const int cols = ws.LastCol();
    for (int r = 1; r <= rows; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 1; c <= cols; ++c) {
            const CellRange* merge = nullptr;
            for (const CellRange& m : ws.Merges())
                if (m.Contains(r, c))
                    merge = &m;
            // A browser lets the spanning cell fill these places itself, so a further cell here
            // would push the rest of the row to the right.
            if (merge && (merge->firstRow != r || merge->firstCol != c))
                continue;  // covered by the merged cell
            const platform::CellStyle s = ws.Style(r, c);
            QString td = QStringLiteral("<td");
            if (merge) {
                if (merge->lastRow > merge->firstRow)
                    td += QStringLiteral(" rowspan=\"%1\"").arg(merge->lastRow - merge->firstRow + 1);
                if (merge->lastCol > merge->firstCol)
                    td += QStringLiteral(" colspan=\"%1\"").arg(merge->lastCol - merge->firstCol + 1);
            }
            QStringList style;
            if (s.thinBorders)
                style << QStringLiteral("border:1px solid #000000");
            if (s.fill) {
                style << QStringLiteral("background-color:%1").arg(hex(*s.fill));
                td += QStringLiteral(" bgcolor=\"%1\"").arg(hex(*s.fill));
            }
            if (s.bold)
                style << QStringLiteral("font-weight:bold");
            const bool number = ws.IsNumber(r, c);
            // An alignment left at General is settled as a spreadsheet does it: numbers to the
            // right, texts to the left.
            const HAlign h = s.hAlign == HAlign::General ? (number ? HAlign::Right : HAlign::Left) : s.hAlign;
            td += QStringLiteral(" align=\"%1\"")
                      .arg(h == HAlign::Right ? QStringLiteral("right")
                                              : h == HAlign::Center ? QStringLiteral("center") : QStringLiteral("left"));
            td += QStringLiteral(" valign=\"%1\"")
                      .arg(s.vAlign == VAlign::Top ? QStringLiteral("top")
                                                   : s.vAlign == VAlign::Center ? QStringLiteral("middle")
                                                                                : QStringLiteral("bottom"));
            if (!style.isEmpty())
                td += QStringLiteral(" style=\"%1\"").arg(style.join(QLatin1Char(';')));
            // Numbers go through the cell's format, so that the page shows the rounded value. The
            // text is escaped before it is put in, which keeps a "<" or "&" in a name from being
            // read as markup.
            const QString text = number ? CellNumberText(ws.Number(r, c), s.numberFormat) : ws.Text(r, c);
            html += td + QLatin1Char('>') + (s.bold ? QStringLiteral("<b>%1</b>") : QStringLiteral("%1")).arg(text.toHtmlEscaped()) +
                    QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\r\n");
    }
    html += QStringLiteral("</table>\r\n</body></html>\r\n");
    return html;
}

namespace {

QString OutOfDateReason(const AppState& app)
{
    if (PlanOfUnknownInputs(app))
        return QStringLiteral("The case has no results for its present inputs: its plan is of no known inputs, for "
                              "the case file it was opened from does not tell which inputs the plan was solved from "
                              "(what follows the file's last field is no record of them, or the file ends within its "
                              "fields). Update Results in the Results window solves the case again.");
    return QStringLiteral("The case has no results for its present inputs: an input changed after the last run. "
                          "Update Results in the Results window solves the case again.");
}

}  // namespace

// True when the results file beside the case carries a mark whose digest equals that of the
// present inputs. A caller that already has this digest passes it in inputs and saves its
// computation; with null it is computed from m.
bool UnsavedPlanBesideCase(const CaseModel& m, const AppState& app, const QByteArray* inputs)
{
    if (app.CasePath.isEmpty())
        return false;
    const QString results = platform::HostPath(CaseTextFileName(app.CasePath));
    if (!QFileInfo(results).isFile())
        return false;
    const ResultsMark mark = ReadResultsMark(results);
    // An empty digest names no inputs, so it is ruled out before the comparison.
    return !mark.digest.isEmpty() && mark.digest == (inputs ? *inputs : InputsDigest(m));
}

bool CaseFolderUnwritable(const AppState& app)
{
    if (app.CasePath.isEmpty())
        return false;
    // The test Update Results makes before its run writes beside the case: only a refusal of the
    // write (not a folder that is missing) tells that no run can write there.
    const QString folder = QFileInfo(platform::HostPath(CaseTextFileName(app.CasePath))).absolutePath();
    // errno tells something only after access has failed, so the order of this condition matters.
    return ::access(QFile::encodeName(folder).constData(), W_OK) != 0 &&
           (errno == EACCES || errno == EROFS || errno == EPERM);
}

QString NoPlanReason(const CaseModel& m, const AppState& app)
{
    switch (CaseResultsState(m, app)) {
    case ResultsState::Current: return {};
    case ResultsState::OutOfDate: return OutOfDateReason(app);
    case ResultsState::None: break;
    }
    // The narrower case is asked first: the next test is also true for it and would advise Update
    // Results, which cannot write in this folder.
    if (UnsavedPlanBesideCase(m, app) && CaseFolderUnwritable(app))
        return QStringLiteral("The case has no results for its present inputs: the results of a run of these inputs lie "
                              "beside the case file, but they were not saved with the case, and its folder cannot be "
                              "written, so Update Results cannot show them there. Save the case in a folder of your "
                              "own (File > Save) and solve it there.");
    if (UnsavedPlanBesideCase(m, app))
        return QStringLiteral("The case has no results for its present inputs: the results of a run of these inputs lie "
                              "beside the case file, but they were not saved with the case. Update Results in the "
                              "Results window shows them again.");
    return QStringLiteral("The case has no results for its present inputs: it was not solved, or its last run "
                          "gave no plan. Update Results in the Results window solves the case.");
}

// Makes a snapshot to be compared, not read back: the digest of the plan's inputs and the raw
// bytes of the capacities. Without an allocated matrix the copy holds the digest alone.
PlanCopy CopyOfPlan(const CaseModel& m, const AppState& app)
{
    PlanCopy copy;
    copy.inputs = app.ResultsDigest;
    const VbArray<double, 2>& r = m.ResultsMatrix;
    if (!r.IsAllocated())
        return copy;
    const int elements = r.UBound(1), years = r.UBound(2);
    copy.capacities.reserve(qsizetype(2 * sizeof(int) + r.size() * sizeof(double)));
    // The bounds go first, so that matrices of different shape never look equal: upper bounds 1
    // and 5 give 2 * 6 = 12 values, and bounds 2 and 3 give 3 * 4 = 12 as well.
    copy.capacities.append(reinterpret_cast<const char*>(&elements), sizeof elements);
    copy.capacities.append(reinterpret_cast<const char*>(&years), sizeof years);
    // Index 0 is included in both dimensions, although the tables start at 1, so the copy covers
    // the whole array.
    for (int t = 0; t <= elements; ++t)
        for (int y = 0; y <= years; ++y)
            copy.capacities.append(reinterpret_cast<const char*>(&r(t, y)), sizeof(double));
    return copy;
}

QString HeldPlanReason(const PlanCopy& copy, const CaseModel& m, const AppState& app, const QString& again)
{
    // A case without a current plan is reported first, with its own advice; again is added only
    // when there is a current plan and the copy differs from it.
    if (QString why = NoPlanReason(m, app); !why.isEmpty())
        return why;
    if (CopyOfPlan(m, app) == copy)
        return {};
    return QStringLiteral("This is an earlier plan of the case, not its present one: the case was solved again, or "
                          "another case was opened, after this copy was made. ") +
           again;
}

// Exports the results file itself, field by field, rather than the matrix in the model. That is
// why the file's mark is checked against the plan's digest after the plan has been found current.
ExportStatus ExportResultsToExcel(const CaseModel& m, const AppState& app)
{
    if (const QString why = NoPlanReason(m, app); !why.isEmpty())
        return Failed(why);
    if (app.CaseTextPath.isEmpty())
        return Failed(QStringLiteral("The case has no results file yet: run the model first."));
    // The file beside the case may hold another run than the plan's (of changes the case was
    // opened again without, or of a run that did not end well): its mark names the inputs it was
    // solved from, which must be the plan's, and so the present inputs'.
    const ResultsMark mark = ReadResultsMark(app.CaseTextPath);
    // A mark that is present but names no inputs gets its own message, since the comparison below
    // would wrongly blame other inputs. A file without a mark passes both tests.
    if (mark.present && mark.digest.isEmpty())
        return Failed(QStringLiteral("The results file beside the case, %1, is of no known inputs: its run did not end "
                                     "well or has not ended, or its mark %2 cannot be read. Update Results in the "
                                     "Results window solves the case again and writes the file anew.")
                          .arg(app.CaseTextPath, ResultsMarkPath(app.CaseTextPath)));
    if (mark.present && mark.digest != app.ResultsDigest)
        return Failed(QStringLiteral("The results file beside the case, %1, comes from a run of other inputs than the "
                                     "case's plan: of changes that were not saved to the case file, or of another "
                                     "version of it. Update Results in the Results window solves the case again and "
                                     "writes the file anew.")
                          .arg(app.CaseTextPath));
    // The host path is for opening the file, while the messages name the path as the program holds
    // it.
    const QString path = platform::HostPath(app.CaseTextPath);
    QString error;
    const std::optional<QByteArray> bytes = platform::ReadFileBytes(path, &error);
    if (!bytes)
        return Failed(QStringLiteral("The results file %1 cannot be read.\n%2").arg(app.CaseTextPath, error));
    platform::Spreadsheet book;
    // The spreadsheet program names the sheet of an opened text file after the file.
    Worksheet& ws = book.AddSheet(platform::SheetNameFrom(QFileInfo(path).completeBaseName()));
    // The modelling system writes the file in the code page of every file of the system.
    WriteImportedRows(ParseResultsText(platform::Ansi::Decode(*bytes)), ws);
    ws.AutoFitColumns();
    return Open(book, QFileInfo(path).completeBaseName());
}

// Takes the values from the model's matrix, not from the results file as ExportResultsToExcel
// does, so no file has to be parsed here.
ExportStatus ExportCapacityToExcel(const CaseModel& m, const AppState& app)
{
    if (const QString why = NoPlanReason(m, app); !why.isEmpty())
        return Failed(why);
    platform::Spreadsheet book;
    BuildCapacityTable(m, app.ResultDecimals, book.AddSheet());
    return Open(book, QStringLiteral("Capacity"));
}

// Does not ask for a plan, so an unsolved case can be exported too; values its arrays do not hold
// stay blank.
ExportStatus ExportInputsToExcel(const CaseModel& m)
{
    platform::Spreadsheet book;
    BuildInputsSheet(m, book.AddSheet());
    return Open(book, QStringLiteral("Inputs"));
}

// Makes the capacity table as an HTML page instead of a workbook for the desktop. Without a viewer
// the page is still written and its path returned; failures are then told in a message box.
ExportStatus ExportCapacityWorkbook(const CaseModel& m, AppState& app, HtmlViewer* viewer)
{
    // The whole export runs within this call, so each step repaints the window itself; otherwise
    // the bar might not be seen to move.
    auto progress = [&](int percent) {
        if (viewer) {
            viewer->SetProgress(percent);
            viewer->Refresh();
        }
    };
    // Whatever happens, the viewer can be closed again.
    auto fail = [&](const QString& message) {
        if (viewer)
            viewer->ShowBuildFailure(message);
        else
            platform::MsgBox(message, platform::vbExclamation, kExportTitle);
        return ExportStatus{false, QString(), message};
    };
    if (const QString why = NoPlanReason(m, app); !why.isEmpty())
        return fail(why);
    platform::Spreadsheet book;
    Worksheet& ws = book.AddSheet();
    progress(5);
    ws.ClearPrintArea();
    ws.SetMargins(0.5, 0.5);
    progress(10);
    ws.SetLandscape();
    ws.SetPaper(9);
    progress(15);
    BuildCapacityTable(m, app.ResultDecimals, ws);
    progress(95);
    // The page lies where the workbooks lie, in the data folder: an installed program cannot
    // write into its own folder.
    const QString folder = platform::SpreadsheetTempFolder();
    if (QString why; !platform::MakeSpreadsheetTempFolder(&why))
        return fail(QStringLiteral("Cannot create the folder %1.\n%2").arg(folder, why));
    // Each user of a shared data folder has a page of his own there.
    app.PublishedPagePath = platform::ViewerPagePath();
    // app keeps the path in the program's form; the checks, the writing and the viewer below use
    // the host's form.
    const QString page = platform::HostPath(app.PublishedPagePath);
    // The temp folder may be every user's: a page or list at this user's names that he may not
    // replace (another user's) refuses the export, and the page is a new file, never written
    // through a link.
    if (const QString why = platform::ExportRefusal(page); !why.isEmpty())
        return fail(why);
    QString error;
    if (!platform::SaveSharedFile(page, HtmlPageBytes(WorksheetHtml(ws)), &error, 0, true))
        return fail(QStringLiteral("The page %1 could not be written.\n%2").arg(page, error));
    platform::RecordExport(page);  // the start-up cleanup removes it, should it be left
    progress(100);
    if (viewer) {
        viewer->SetProgressVisible(false);
        // The file has been written by now, but a page that cannot be shown still counts as a
        // failure when there is a viewer.
        if (!viewer->NavigatePage(page))
            return fail(QStringLiteral("The page %1 could not be shown.").arg(page));
        // Must follow NavigatePage, because a new page holds no plan until HoldPlan is called.
        // plan is a local variable, so the pointer is good only within this block, and a viewer
        // that needs the plan later has to keep a copy.
        const PlanCopy plan = CopyOfPlan(m, app);
        viewer->HoldPlan(&plan, QStringLiteral("Make the capacity page again to show the present plan."));
        // The buttons come last, so that Save and Print cannot be used before the page is in place
        // and its plan is held.
        viewer->SetSaveEnabled(true);
        viewer->SetPrintEnabled(true);
        viewer->SetQuitEnabled(true);
    }
    return ExportStatus{true, page, QString()};
}

}  // namespace zeltan
