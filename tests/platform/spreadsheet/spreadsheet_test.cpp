// The spreadsheet writer: workbooks built through the layer, saved, and read back by openpyxl.

#include "RecordingShell.h"
#include "platform/runtime/Shell.h"
#include "platform/runtime/Spreadsheet.h"

#include "TestEnv.h"
#include "XlsxDump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace platform;
using zeltan::test::DumpCell;
using zeltan::test::DumpSheet;
using zeltan::test::DumpXlsx;

namespace {

CellRange R(const char* address) { return *ParseCellRange(QString::fromLatin1(address)); }

}  // namespace

TEST(SpreadsheetAddress, RangesAndColumnLetters)
{
    struct Case {
        const char* text;
        int r1, c1, r2, c2;
    } cases[] = {{"A1:C9", 1, 1, 9, 3}, {"B10", 10, 2, 10, 2}, {"$AA$3:$AB$4", 3, 27, 4, 28}, {"C9:A1", 1, 1, 9, 3}};
    for (const Case& c : cases) {
        const auto r = ParseCellRange(QString::fromLatin1(c.text));
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(std::tuple(r->firstRow, r->firstCol, r->lastRow, r->lastCol), std::tuple(c.r1, c.c1, c.r2, c.c2))
            << c.text;
    }
    for (const char* bad : {"", "A0", "1A", "A1:", "XFE1", "A1048577"})
        EXPECT_FALSE(ParseCellRange(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(SpreadsheetColumnLetters(1), "A");
    EXPECT_EQ(SpreadsheetColumnLetters(26), "Z");
    EXPECT_EQ(SpreadsheetColumnLetters(27), "AA");
    EXPECT_EQ(SpreadsheetColumnLetters(703), "AAA");
    EXPECT_EQ(PaletteColor(40), 0xFFCC99u);
    EXPECT_EQ(PaletteColor(1), 0x000000u);
    EXPECT_EQ(PaletteColor(56), 0x333333u);
    EXPECT_FALSE(PaletteColor(0));
    EXPECT_FALSE(PaletteColor(57));
}

// A formatted table as the capacity export builds it, read back cell by cell.
TEST(Spreadsheet, FormattedTableReadsBack)
{
    Spreadsheet book;
    Worksheet& ws = book.AddSheet();
    EXPECT_EQ(ws.Name(), "Sheet1");
    ws.SetText(1, 1, QStringLiteral("Technology"));
    ws.SetText(1, 2, QStringLiteral("Year"));
    ws.SetText(1, 3, QStringLiteral("Total Capacity (kW)"));
    ws.SetText(2, 1, QStringLiteral("A rather long element name"));
    for (int y = 1; y <= 3; ++y) {
        ws.SetNumber(1 + y, 2, y);
        ws.SetNumber(1 + y, 3, 1000.5 * y);
    }
    ws.SetText(5, 1, QString::fromUtf8("Übergröße"));
    ws.SetNumber(5, 2, 1);
    ws.SetNumber(5, 3, -0.25);
    ws.SetAlignment(R("A2:A4"), HAlign::Left, VAlign::Center);
    ws.Merge(R("A2:A4"));
    ws.SetThinBorders(R("A1:C5"));
    EXPECT_TRUE(ws.SetFillIndex(R("A1:C1"), 40));
    EXPECT_FALSE(ws.SetFillIndex(R("A5:C5"), 0));
    ws.SetBold(R("A1:C1"));
    ws.AutoFitColumns();
    ws.SetMargins(0.5, 0.5);
    ws.SetLandscape();
    ws.SetPaper(9);

    const QString path = testenv::FreshDir("table") + "/table.xlsx";
    QString error;
    ASSERT_TRUE(book.Save(path, true, &error)) << error.toStdString();
    const QJsonObject sheet = DumpSheet(DumpXlsx(path));
    EXPECT_EQ(sheet["name"].toString(), "Sheet1");
    EXPECT_EQ(DumpCell(sheet, "A1")["value"].toString(), "Technology");
    EXPECT_EQ(DumpCell(sheet, "C1")["value"].toString(), "Total Capacity (kW)");
    EXPECT_EQ(DumpCell(sheet, "A5")["value"].toString(), QString::fromUtf8("Übergröße"));
    // Numbers stay numbers.
    EXPECT_EQ(DumpCell(sheet, "B3")["type"].toString(), "int");
    EXPECT_DOUBLE_EQ(DumpCell(sheet, "C4")["value"].toDouble(), 3001.5);
    EXPECT_DOUBLE_EQ(DumpCell(sheet, "C5")["value"].toDouble(), -0.25);
    EXPECT_EQ(sheet["merges"].toArray(), QJsonArray({"A2:A4"}));
    EXPECT_EQ(DumpCell(sheet, "A2")["h"].toString(), "left");
    EXPECT_EQ(DumpCell(sheet, "A2")["v"].toString(), "center");
    // Header: palette colour 40, solid, bold; the body is neither.
    for (const char* a : {"A1", "B1", "C1"}) {
        EXPECT_EQ(DumpCell(sheet, a)["fill"].toString(), "FFCC99") << a;
        EXPECT_TRUE(DumpCell(sheet, a)["bold"].toBool()) << a;
    }
    EXPECT_TRUE(DumpCell(sheet, "B2")["fill"].isNull());
    EXPECT_FALSE(DumpCell(sheet, "B2")["bold"].toBool());
    // Thin lines on every side of every cell of the range; none outside. The reader keeps only
    // the outline of a merged block (A2:A4) for the cells it covers.
    EXPECT_EQ(DumpCell(sheet, "A3")["border"].toArray(), QJsonArray({"thin", QJsonValue(), "thin", QJsonValue()}));
    EXPECT_EQ(DumpCell(sheet, "A4")["border"].toArray(), QJsonArray({"thin", QJsonValue(), "thin", "thin"}));
    for (const char* a : {"A1", "C1", "A2", "B3", "C5"}) {
        EXPECT_EQ(DumpCell(sheet, a)["border"].toArray(), QJsonArray({"thin", "thin", "thin", "thin"})) << a;
        EXPECT_FALSE(DumpCell(sheet, a)["diagonal"].toBool()) << a;
    }
    EXPECT_TRUE(DumpCell(sheet, "D1").isEmpty());
    // Widths follow the longest text: the merged name (one column wide) counts, the bold header
    // of column C is wider than its numbers, the year column is as wide as "Year".
    const QJsonObject widths = sheet["widths"].toObject();
    const double a = widths["A"].toDouble(), b = widths["B"].toDouble(), c = widths["C"].toDouble();
    EXPECT_GT(a, 20);
    EXPECT_LT(a, 32);
    EXPECT_GT(c, 15);
    EXPECT_LT(c, 24);
    EXPECT_GT(b, 3);
    EXPECT_LT(b, 7);
    const QJsonObject page = sheet["page"].toObject();
    EXPECT_EQ(page["orientation"].toString(), "landscape");
    EXPECT_EQ(page["paper"].toInt(), 9);
    EXPECT_DOUBLE_EQ(page["left"].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(page["right"].toDouble(), 0.5);
    EXPECT_TRUE(page["print_area"].isNull());
}

TEST(Spreadsheet, WidthsIgnoreTextsMergedAcrossColumns)
{
    Spreadsheet book;
    Worksheet& ws = book.AddSheet(QStringLiteral("Inputs"));
    ws.SetText(1, 2, QStringLiteral("A title that spans three columns and is long"));
    ws.Merge(R("B1:D1"));
    ws.SetText(2, 2, QStringLiteral(" Year1"));
    ws.SetNumber(3, 2, 1.0 / 3.0);
    ws.AutoFitColumns();
    // The General form shows a third in 11 characters: 0.333333333.
    const double b = *ws.ColumnWidth(2);
    EXPECT_GT(b, 9);
    EXPECT_LT(b, 14);
    EXPECT_FALSE(ws.ColumnWidth(3));  // nothing of its own
}

TEST(Spreadsheet, BarChartReadsBack)
{
    Spreadsheet book;
    Worksheet& ws = book.AddSheet(QStringLiteral("ZELTAN"));
    for (int j = 1; j <= 3; ++j) {
        ws.SetText(j + 2, 1, QStringLiteral("case %1").arg(j));
        ws.SetNumber(j + 2, 2, 0.5 * j);
    }
    BarChart chart;
    chart.title = QStringLiteral("ZELTAN MA");
    chart.categoryAxisTitle = QStringLiteral("Scenarios");
    chart.valueAxisTitle = QStringLiteral("Weighted performance");
    chart.sheet = QStringLiteral("ZELTAN");
    chart.values = R("B3:B5");
    chart.categories = R("A3:A5");
    chart.reverseCategories = true;
    chart.valueAxisAtMaximumCategory = true;
    chart.dataLabels = true;
    chart.chartAreaColor = PaletteColor(42);
    chart.plotAreaNoFill = true;
    chart.seriesColor = PaletteColor(17);
    chart.leftPoints = 240.75;
    chart.topPoints = 128.5;
    ws.AddBarChart(chart);
    const QString path = testenv::FreshDir("chart") + "/chart.xlsx";
    QString error;
    ASSERT_TRUE(book.Save(path, true, &error)) << error.toStdString();
    const QJsonObject sheet = DumpSheet(DumpXlsx(path));
    const QJsonArray charts = sheet["charts"].toArray();
    ASSERT_EQ(charts.size(), 1);
    const QJsonObject c = charts[0].toObject();
    EXPECT_EQ(c["type"].toString(), "barChart");
    EXPECT_EQ(c["bar_dir"].toString(), "bar");
    EXPECT_EQ(c["title"].toString(), "ZELTAN MA");
    // The reader names the category axis x and the value axis y, whatever the bar direction.
    EXPECT_EQ(c["x_title"].toString(), "Scenarios");
    EXPECT_EQ(c["y_title"].toString(), "Weighted performance");
    // The first category at the top: categories reversed, the value axis at the last one.
    EXPECT_EQ(c["x_orientation"].toString(), "maxMin");
    EXPECT_EQ(c["y_crosses"].toString(), "max");
    const QJsonObject series = c["series"].toArray()[0].toObject();
    EXPECT_EQ(series["values"].toString(), "ZELTAN!$B$3:$B$5");
    EXPECT_EQ(series["categories"].toString(), "ZELTAN!$A$3:$A$5");
}

TEST(Spreadsheet, SaveFailuresLeaveOldFilesAndReportWhy)
{
    const QString dir = testenv::FreshDir("fail");
    Spreadsheet book;
    book.AddSheet().SetText(1, 1, QStringLiteral("x"));
    QString error;
    // A folder that does not exist.
    EXPECT_FALSE(book.Save(dir + "/missing/book.xlsx", true, &error));
    EXPECT_FALSE(error.isEmpty());
    // A name that exists is never replaced when replacing is not asked for.
    const QString existing = dir + "/old.xlsx";
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    error.clear();
    EXPECT_FALSE(book.Save(existing, false, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
    // A sheet name the spreadsheet program refuses is an error, not a broken file.
    Spreadsheet bad;
    bad.AddSheet(QStringLiteral("a/b"));
    error.clear();
    EXPECT_FALSE(bad.Save(dir + "/bad.xlsx", true, &error));
    EXPECT_TRUE(error.contains("a/b")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + "/bad.xlsx"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"old.xlsx"}));
}

TEST(Spreadsheet, OpenOnDesktopWritesNewFilesOnly)
{
    RecordingShell shell;
    Spreadsheet book;
    book.AddSheet().SetNumber(1, 1, 42);
    QString error;
    const auto first = OpenWorkbookOnDesktop(book, QStringLiteral("Capacity"), &error);
    const auto second = OpenWorkbookOnDesktop(book, QStringLiteral("Capacity"), &error);
    ASSERT_TRUE(first && second) << error.toStdString();
    EXPECT_EQ(*first, SpreadsheetTempFolder() + "/Capacity.xlsx");
    EXPECT_EQ(*second, SpreadsheetTempFolder() + "/Capacity 2.xlsx");
    EXPECT_EQ(shell.opened, QStringList({*first, *second}));
    EXPECT_DOUBLE_EQ(DumpCell(DumpSheet(DumpXlsx(*second)), "A1")["value"].toDouble(), 42);
    // A stem with separators stays inside the folder.
    const auto third = OpenWorkbookOnDesktop(book, QStringLiteral("../x/y"), &error);
    ASSERT_TRUE(third);
    EXPECT_EQ(QFileInfo(*third).absolutePath(), QFileInfo(SpreadsheetTempFolder()).absoluteFilePath());
    // No program to open it: the file is written, and the message says where and that nothing
    // opened it.
    shell.opens = false;
    error.clear();
    QString written;
    EXPECT_FALSE(OpenWorkbookOnDesktop(book, QStringLiteral("Capacity"), &error, &written));
    EXPECT_EQ(written, SpreadsheetTempFolder() + "/Capacity 3.xlsx");
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(error, WorkbookNotOpenedMessage(written));
    EXPECT_TRUE(error.contains(written)) << error.toStdString();
}
