/*
 * Lays out the analysis as a sheet in memory and hands it to the desktop. The export first settles
 * which indicator values the application state holds, reading them again when asked, and then
 * passes that state with the scenario list to the filling step. Scenario j takes sheet row j + 2,
 * below two heading rows; the scores, the indicator values and the chart's ranges rely on that
 * same offset.
 */
#include "analysis/AnalysisWorkbook.h"

#include "analysis/ScenarioCollection.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Events.h"

#include <QLocale>

namespace zeltan {

QString ExcelRangeAddress(int row, int column, int columns, int rows)
{
    // Both ends of the block are inclusive, hence the - 1 on the last column and the last row.
    return platform::SpreadsheetColumnLetters(column) + QString::number(row) + QLatin1Char(':') +
           platform::SpreadsheetColumnLetters(column + columns - 1) + QString::number(row + rows - 1);
}

void FillAnalysisWorkbook(platform::Spreadsheet& book, const ScenarioList& list, const CaseModel& m,
                          const AppState& app, bool withChart, int rowsWithValues)
{
    platform::Worksheet& sheet = book.AddSheet(QStringLiteral("ZELTAN"));
    sheet.SetText(1, 3, QStringLiteral("Indicators (Criteria)"));
    sheet.SetText(2, 1, QStringLiteral("Scenarios"));
    sheet.SetText(2, 2, QStringLiteral("Weighted performance"));
    const int n = std::min(list.Count(), MaxScenarios);
    // A negative count means every listed row has values. Otherwise the count is capped at n, so a
    // count of 2 with five scenarios leaves the indicator cells of rows 5 to 7 empty.
    const int valued = rowsWithValues < 0 ? n : std::min(rowsWithValues, n);
    for (int j = 1; j <= n; ++j) {
        sheet.SetText(j + 2, 1, list.Path(j - 1));
        const QString score = list.Score(j - 1);
        bool number = false;
        const double value = QLocale().toDouble(score, &number);
        if (number)
            sheet.SetNumber(j + 2, 2, value);
        else if (!score.isEmpty())
            sheet.SetText(j + 2, 2, score);
    }
    // Columns A and B hold the path and the score. The counter moves on before it is used, so the
    // first selected indicator lands in column C and unselected ones leave no gap.
    int col = 2;
    for (int i = 1; i <= MaxIndicators; ++i) {
        if (!app.IndicatorSelected(i))
            continue;
        ++col;
        sheet.SetText(2, col, m.IndicatorCode(i));
        for (int j = 1; j <= valued; ++j)
            sheet.SetNumber(j + 2, col, app.IndicatorValue(j, i));
    }
    // The caption stands centred over the indicator columns; with none it stays in C1 alone.
    const int k = col - 2;
    // With four indicators k is 4 and the caption spans C1 to F1. With none, the max keeps the
    // range at C1 instead of ending left of its start.
    const platform::CellRange caption{1, 3, 1, 3 + std::max(k, 1) - 1};
    sheet.SetAlignment(caption, platform::HAlign::Center, platform::VAlign::Bottom);
    if (k >= 2)
        sheet.Merge(caption);
    sheet.AutoFitColumns();

    if (withChart && n > 0) {
        platform::BarChart chart;
        chart.title = QStringLiteral("ZELTAN MA");
        chart.legend = false;
        chart.categoryAxisTitle = QStringLiteral("Scenarios");
        chart.valueAxisTitle = sheet.Text(2, 2);
        chart.sheet = sheet.Name();
        // The range is first row, first column, last row, last column: five scenarios give B3:B7,
        // and the categories beside it A3:A7.
        chart.values = {3, 2, n + 2, 2};
        chart.categories = platform::CellRange{3, 1, n + 2, 1};
        chart.reverseCategories = true;
        chart.valueAxisAtMaximumCategory = true;
        chart.dataLabels = true;
        chart.chartAreaColor = platform::PaletteColor(42);
        chart.plotAreaNoFill = true;
        chart.seriesColor = platform::PaletteColor(17);
        chart.leftPoints = 240.75;
        chart.topPoints = 128.5;
        sheet.AddBarChart(chart);
    }
}

void ExportMAToExcel(bool withChart, WorkbookValues values)
{
    platform::DoEvents();
    AppState& app = theApp();
    const ScenarioList& list = theScenarios();
    app.ScenarioCount = list.Count();
    // Stays at -1, meaning all rows, when the held values are used; a fresh read reports through
    // it how many rows it filled.
    int rowsWithValues = -1;
    if (values == WorkbookValues::ReadAgain)
        Read_Ma_Table(list.Paths(), app, &rowsWithValues);
    platform::Spreadsheet book;
    FillAnalysisWorkbook(book, list, theCase(), app, withChart, rowsWithValues);
    QString error, written;
    const QString title = QStringLiteral("Zeltan Multicriteria Analysis");
    // The callback reports a file that no program opened, after this call has returned true; it
    // carries its own copy of the title because it may outlive this function.
    if (platform::OpenWorkbookOnDesktop(book, QStringLiteral("ZELTAN MA"), &error, &written, [title](const QString& file) {
            platform::MsgBox(platform::WorkbookNotOpenedMessage(file), platform::vbExclamation, title);
        }))
        return;
    // A workbook that was written but that no program opened is there for the user to open.
    platform::MsgBox(written.isEmpty() ? QStringLiteral("The analysis workbook could not be made: %1").arg(error)
                                       : platform::WorkbookNotOpenedMessage(written),
                     platform::vbExclamation, title);
}

}  // namespace zeltan
