// The analysis workbook without a run: block addresses, the table with and without indicators
// and scores, and no chart when none is asked for.
#include "RecordingShell.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "XlsxDump.h"
#include "analysis/AnalysisWindows.h"
#include "analysis/AnalysisWorkbook.h"
#include "casemodel/NewCase.h"

#include "platform/runtime/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace zeltan;

TEST(AnalysisWorkbook, RangeAddresses)
{
    EXPECT_EQ(ExcelRangeAddress(1, 3, 4, 1), "C1:F1");
    EXPECT_EQ(ExcelRangeAddress(3, 2, 1, 5), "B3:B7");
    EXPECT_EQ(ExcelRangeAddress(2, 26, 2, 1), "Z2:AA2");
}

TEST(AnalysisWorkbook, TableWithoutChartAndWithoutIndicators)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    ScenarioList list;
    list.SetRows({{"/cases/a.zeltan", ""}, {"/cases/b.zeltan", "n/a"}});
    app.IndicatorSelected(14) = true;
    app.IndicatorValue(1, 14) = 2.5;
    app.IndicatorValue(2, 14) = -1;

    const QString folder = testenv::FreshDir("workbook");
    for (bool indicator : {true, false}) {
        app.IndicatorSelected(14) = indicator;
        platform::Spreadsheet book;
        FillAnalysisWorkbook(book, list, m, app, false);
        const QString path = folder + (indicator ? "/one.xlsx" : "/none.xlsx");
        ASSERT_TRUE(book.Save(path));
        const QJsonObject sheet = test::DumpSheet(test::DumpXlsx(path));
        EXPECT_TRUE(sheet["charts"].toArray().isEmpty());
        // One indicator column or none: nothing to merge, the caption stays in C1.
        EXPECT_TRUE(sheet["merges"].toArray().isEmpty());
        EXPECT_EQ(test::DumpCell(sheet, "C1")["value"].toString(), "Indicators (Criteria)");
        EXPECT_EQ(test::DumpCell(sheet, "A4")["value"].toString(), "/cases/b.zeltan");
        // No score yet: an empty cell; a score that is no number stays text.
        EXPECT_TRUE(test::DumpCell(sheet, "B3")["value"].isNull());
        EXPECT_EQ(test::DumpCell(sheet, "B4")["value"].toString(), "n/a");
        if (indicator) {
            EXPECT_EQ(test::DumpCell(sheet, "C2")["value"].toString(), "en4_1");
            EXPECT_DOUBLE_EQ(test::DumpCell(sheet, "C3")["value"].toDouble(), 2.5);
            EXPECT_DOUBLE_EQ(test::DumpCell(sheet, "C4")["value"].toDouble(), -1);
        } else {
            EXPECT_TRUE(test::DumpCell(sheet, "C2")["value"].isNull());
        }
    }
}

TEST(AnalysisWorkbook, ExportReadsTheValuesAgainAndHandsANewFileToTheDesktop)
{
    const QString folder = testenv::FreshDir("export");
    QString values;
    for (int k = 1; k <= 26; ++k)
        values += QString::number(k * 10) + " ";
    testfiles::WriteFile(folder + "/a.txt", ("14\r\n" + values + "\r\n").toLatin1());
    NewCase(theCase(), theApp());
    ScenarioList& list = theScenarios();
    list.SetRows({{folder + "/a.zeltan", "0.5"}, {folder + "/b.zeltan", ""}});
    AppState& app = theApp();
    app.IndicatorSelected(14) = true;
    app.IndicatorValue(2, 14) = 99;

    RecordingShell shell;
    {
        // b has no results: told, and the table still made with what was read.
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "The results for file " + folder + "/b.zeltan do not exist");
        ExportMAToExcel(false);
    }
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(app.ScenarioCount, 2);
    const QJsonObject sheet = test::DumpSheet(test::DumpXlsx(shell.opened[0]));
    EXPECT_DOUBLE_EQ(test::DumpCell(sheet, "C3")["value"].toDouble(), 140);
    // b's values were not read: its cells stay empty rather than show 0, or the 99 held before.
    EXPECT_TRUE(test::DumpCell(sheet, "C4")["value"].isNull());
    EXPECT_DOUBLE_EQ(test::DumpCell(sheet, "B3")["value"].toDouble(), 0.5);

    // A workbook that no program opens was still written: the user hears where, and that
    // nothing opened it, not that the export failed.
    shell.opens = false;
    testfiles::WriteFile(folder + "/b.txt", ("14\r\n" + values + "\r\n").toLatin1());
    QString told;
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "written");
        ExportMAToExcel(true);
        told = dialogs.prompts().value(0);
    }
    ASSERT_EQ(shell.opened.size(), 2);
    EXPECT_NE(shell.opened[1], shell.opened[0]);
    EXPECT_TRUE(QFileInfo::exists(shell.opened[1]));
    EXPECT_TRUE(told.contains(shell.opened[1])) << told.toStdString();
    EXPECT_TRUE(told.contains("no program")) << told.toStdString();
    EXPECT_FALSE(told.contains("could not", Qt::CaseInsensitive)) << told.toStdString();
    EXPECT_FALSE(told.contains("failed", Qt::CaseInsensitive)) << told.toStdString();
    list.SetRows({});
}

TEST(AnalysisWorkbook, ARunsWorkbookShowsTheValuesItRankedWithoutReadingThemAgain)
{
    // No results beside the cases: a read would tell so. The run has just read (or opened) the
    // values it ranked.
    const QString folder = testenv::FreshDir("export-run");
    NewCase(theCase(), theApp());
    ScenarioList& list = theScenarios();
    list.SetRows({{folder + "/a.zeltan", "0.5"}, {folder + "/b.zeltan", "0.25"}});
    AppState& app = theApp();
    app.IndicatorSelected(14) = true;
    app.IndicatorValue(1, 14) = 7;
    app.IndicatorValue(2, 14) = 8;
    app.IndicatorValuesRead = true;
    const McaActions program = McaCalls();
    RegisterAnalysisCaseManagerWindows();

    RecordingShell shell;
    {
        ScriptedDialogs dialogs;
        McaCalls().ExportMAToExcel(true);
    }
    McaCalls() = program;
    ASSERT_EQ(shell.opened.size(), 1);
    const QJsonObject sheet = test::DumpSheet(test::DumpXlsx(shell.opened[0]));
    EXPECT_DOUBLE_EQ(test::DumpCell(sheet, "C3")["value"].toDouble(), 7);
    EXPECT_DOUBLE_EQ(test::DumpCell(sheet, "C4")["value"].toDouble(), 8);
    EXPECT_FALSE(sheet["charts"].toArray().isEmpty());
    list.SetRows({});
}
