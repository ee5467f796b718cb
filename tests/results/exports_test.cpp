// The spreadsheet exports of the results and the inputs, read back by openpyxl; the results-text
// import; the capacity page in the viewer; failures told as messages.

#include "OtherUser.h"
#include "RecordingShell.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "XlsxDump.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "casemodel/ResultsMark.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Shell.h"
#include "platform/runtime/Spreadsheet.h"
#include "results/HtmlViewer.h"
#include "results/ResultsExport.h"
#include "platform/runtime/VbText.h"
#include "utils/modUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zeltan;
using zeltan::test::DumpCell;
using zeltan::test::DumpSheet;
using zeltan::test::DumpXlsx;

namespace {

// Two elements over three years solved: element t in year y has 100 t + y + 0.125.
void TwoByThree(CaseModel& m, AppState& app)
{
    NewCase(m, app);
    m.GamsTechnologyCount = 2;
    m.YearCount = 3;
    m.ElementNames.ReDim(2);
    m.ElementNames(1) = "distr_Wind_turbine_1_1";
    m.ElementNames(2) = "distr_Steam_turbine_2_2";
    m.ResultsMatrix.ReDim(2, 3);
    for (int t = 1; t <= 2; ++t)
        for (int y = 1; y <= 3; ++y)
            m.ResultsMatrix(t, y) = 100 * t + y + 0.125;
    MarkResultsCurrent(m, app);
}

QJsonArray Thin() { return QJsonArray({"thin", "thin", "thin", "thin"}); }

}  // namespace

TEST(ExportRules, CellRangeAddress)
{
    EXPECT_EQ(CellRangeAddress(1, 1, 3, 9), "A1:C9");
    EXPECT_EQ(CellRangeAddress(10, 2, 6, 9), "B10:G18");
    EXPECT_EQ(CellRangeAddress(1, 26, 2, 1), "Z1:AA1");
}

TEST(ExportRules, CapacityExportReadsBackWithItsFormatting)
{
    CaseModel m;
    AppState app;
    TwoByThree(m, app);
    app.ResultDecimals = 2;
    RecordingShell shell;
    const ExportStatus status = ExportCapacityToExcel(m, app);
    ASSERT_TRUE(status.ok) << status.message.toStdString();
    EXPECT_EQ(shell.opened, QStringList({status.path}));
    const QJsonObject s = DumpSheet(DumpXlsx(status.path));
    EXPECT_EQ(DumpCell(s, "A1")["value"].toString(), "Technology");
    EXPECT_EQ(DumpCell(s, "B1")["value"].toString(), "Year");
    EXPECT_EQ(DumpCell(s, "C1")["value"].toString(), "Total Capacity (kW)");
    EXPECT_EQ(DumpCell(s, "A2")["value"].toString(), "distr_Wind_turbine_1_1");
    EXPECT_EQ(DumpCell(s, "A5")["value"].toString(), "distr_Steam_turbine_2_2");
    EXPECT_TRUE(DumpCell(s, "A3")["value"].isNull());
    EXPECT_EQ(s["merges"].toArray(), QJsonArray({"A2:A4", "A5:A7"}));
    EXPECT_EQ(DumpCell(s, "A5")["h"].toString(), "left");
    EXPECT_EQ(DumpCell(s, "A5")["v"].toString(), "center");
    // Bare years; the values are the results' own, shown as the window rounds them (101.125 as
    // 101.12) by their number format.
    EXPECT_EQ(DumpCell(s, "B4")["type"].toString(), "int");
    EXPECT_EQ(DumpCell(s, "B4")["value"].toInt(), 3);
    EXPECT_EQ(DumpCell(s, "C2")["value"].toDouble(), 101.125);
    EXPECT_EQ(DumpCell(s, "C7")["value"].toDouble(), 203.125);
    EXPECT_EQ(DumpCell(s, "C2")["format"].toString(), "0.##");
    EXPECT_EQ(DumpCell(s, "B4")["format"].toString(), "General");
    for (const char* a : {"A1", "B1", "C1"}) {
        EXPECT_EQ(DumpCell(s, a)["fill"].toString(), "FFCC99") << a;
        EXPECT_TRUE(DumpCell(s, a)["bold"].toBool()) << a;
    }
    for (const char* a : {"A1", "C1", "A2", "B4", "C7"})
        EXPECT_EQ(DumpCell(s, a)["border"].toArray(), Thin()) << a;
    EXPECT_TRUE(DumpCell(s, "A8").isEmpty());
    EXPECT_TRUE(DumpCell(s, "D2").isEmpty());
    const QJsonObject w = s["widths"].toObject();
    EXPECT_GT(w["A"].toDouble(), 20);  // the element names
    EXPECT_LT(w["B"].toDouble(), 8);   // "Year"
    EXPECT_GT(w["C"].toDouble(), 15);  // the bold header
}

// File > Export: each capacity is stored whole, so that sums made in the workbook are the plan's,
// and shows as the results window shows it by its number format (no trailing zeros, no "-0"); the
// capacity page shows the same texts.
TEST(ExportRules, CapacitiesAreStoredWholeAndShownAsTheWindowShowsThem)
{
    const struct {
        double value;
        int decimals;
        const char* format;
    } cases[] = {
        {355.428571428572, 3, "0.###"}, {123.5, 3, "0.###"}, {12, 3, "0"}, {11.99996, 3, "0"},
        {0.125, 2, "0.##"}, {-0.0004, 3, "0;0"}, {0, 3, "0;0"}, {2.5, 0, "0"}, {-7.25, 1, "0.#"},
        {1234567.123456789, 10, "0.##########"},
    };
    CaseModel m;
    AppState app;
    NewCase(m, app);
    m.GamsTechnologyCount = 1;
    m.ElementNames.ReDim(1);
    m.ElementNames(1) = "distr_Wind_turbine_1_1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CapacityFormat(c.value, c.decimals).toStdString(), c.format);
        // The page's text and the window's text of the value.
        EXPECT_EQ(CellNumberText(c.value, CapacityFormat(c.value, c.decimals)).toStdString(),
                  platform::ValueText(RoundTo(c.value, c.decimals)).toStdString());
    }
    // The example of the results file through the command.
    m.YearCount = 2;
    m.ResultsMatrix.ReDim(1, 2);
    m.ResultsMatrix(1, 1) = 355.428571428572;
    m.ResultsMatrix(1, 2) = 12;
    MarkResultsCurrent(m, app);
    app.ResultDecimals = 3;
    RecordingShell shell;
    const ExportStatus status = ExportCapacityToExcel(m, app);
    ASSERT_TRUE(status.ok) << status.message.toStdString();
    const QJsonObject s = DumpSheet(DumpXlsx(status.path));
    EXPECT_EQ(DumpCell(s, "C2")["value"].toDouble(), 355.428571428572);
    EXPECT_EQ(DumpCell(s, "C2")["format"].toString(), "0.###");
    EXPECT_EQ(DumpCell(s, "C3")["value"].toDouble(), 12);
    EXPECT_EQ(DumpCell(s, "C3")["format"].toString(), "0");
}

TEST(ExportRules, CapacityTableNeverReadsPastTheResults)
{
    CaseModel m;
    AppState app;
    TwoByThree(m, app);
    // No technology set: the header row alone, bordered, shaded and bold.
    {
        CaseModel empty;
        AppState a;
        NewCase(empty, a);
        empty.GamsTechnologyCount = 0;
        platform::Spreadsheet book;
        platform::Worksheet& ws = book.AddSheet();
        BuildCapacityTable(empty, 3, ws);
        EXPECT_EQ(ws.LastRow(), 1);
        EXPECT_TRUE(ws.Style(1, 3).thinBorders && ws.Style(1, 3).bold && ws.Style(1, 3).fill);
    }
    // A horizon and an element count grown since the results were read: rows for all of them,
    // values only inside the matrix, names only for known elements.
    m.YearCount = 4;
    m.GamsTechnologyCount = 3;
    platform::Spreadsheet book;
    platform::Worksheet& ws = book.AddSheet();
    BuildCapacityTable(m, 3, ws);
    EXPECT_EQ(ws.LastRow(), 13);
    EXPECT_EQ(ws.Number(4, 3), 103.125);
    EXPECT_FALSE(ws.HasValue(5, 3));   // year 4 of element 1
    EXPECT_TRUE(ws.IsNumber(5, 2));
    EXPECT_FALSE(ws.HasValue(10, 1));  // element 3 has no name
    EXPECT_FALSE(ws.HasValue(13, 3));
}

TEST(ExportRules, ResultsTextSplitsAsTheImportIsSetUp)
{
    const auto rows = ParseResultsText(
        "1 2 14\r\n"
        "label  \t 12.5\t\t-3 4- 1E+15\n"
        "\"a quoted, \"\"field\"\" \" 0.000\r"
        "\r\n"
        "-x 5.- +2 1.2.3\r\n");
    ASSERT_EQ(rows.size(), 5u);
    auto num = [](const ImportedField& f) { return std::get<double>(f); };
    auto txt = [](const ImportedField& f) { return std::get<QString>(f); };
    ASSERT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(num(rows[0][2]), 14);
    // A run of blanks and tabs is one delimiter; a trailing minus is a negative number.
    ASSERT_EQ(rows[1].size(), 5u);
    EXPECT_EQ(txt(rows[1][0]), "label");
    EXPECT_EQ(num(rows[1][1]), 12.5);
    EXPECT_EQ(num(rows[1][2]), -3);
    EXPECT_EQ(num(rows[1][3]), -4);
    EXPECT_EQ(num(rows[1][4]), 1e15);
    ASSERT_EQ(rows[2].size(), 2u);
    EXPECT_EQ(txt(rows[2][0]), "a quoted, \"field\" ");
    EXPECT_EQ(num(rows[2][1]), 0);
    EXPECT_TRUE(rows[3].empty());
    ASSERT_EQ(rows[4].size(), 4u);
    EXPECT_EQ(txt(rows[4][0]), "-x");
    EXPECT_EQ(num(rows[4][1]), -5);
    EXPECT_EQ(num(rows[4][2]), 2);
    EXPECT_EQ(txt(rows[4][3]), "1.2.3");
    EXPECT_FALSE(ImportNumber("-5-"));
    EXPECT_FALSE(ImportNumber(""));
}

TEST(ExportRules, ResultsFileOpensAsAWorkbookWithNumbersAsNumbers)
{
    CaseModel m;
    AppState app;
    TwoByThree(m, app);
    const QString dir = testenv::FreshDir("results-text");
    app.CaseTextPath = dir + "/Sample.txt";
    {
        QFile f(app.CaseTextPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1 2\r\n0.5 7- 3\r\nElement 1 2\r\nr\xe9seau_1  \t 1250.5 0\r\n");
    }
    RecordingShell shell;
    const ExportStatus status = ExportResultsToExcel(m, app);
    ASSERT_TRUE(status.ok) << status.message.toStdString();
    EXPECT_EQ(QFileInfo(status.path).fileName(), "Sample.xlsx");
    const QJsonObject s = DumpSheet(DumpXlsx(status.path));
    EXPECT_EQ(s["name"].toString(), "Sample");
    EXPECT_EQ(DumpCell(s, "B1")["type"].toString(), "int");
    EXPECT_DOUBLE_EQ(DumpCell(s, "A2")["value"].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(DumpCell(s, "B2")["value"].toDouble(), -7);
    EXPECT_EQ(DumpCell(s, "A3")["value"].toString(), "Element");
    EXPECT_EQ(DumpCell(s, "A4")["value"].toString(), QString::fromUtf8("r\u00e9seau_1"));
    EXPECT_DOUBLE_EQ(DumpCell(s, "B4")["value"].toDouble(), 1250.5);
    EXPECT_EQ(DumpCell(s, "C4")["type"].toString(), "int");
    EXPECT_TRUE(DumpCell(s, "D4").isEmpty());
    EXPECT_GT(s["widths"].toObject()["A"].toDouble(), 7);
}

// A results file named with what a sheet name cannot hold still exports: the sheet takes a
// cleaned name, and the workbook reads back with the texts as they are in the file.
TEST(ExportRules, ResultsFileOfAnyNameExports)
{
    const QString dir = testenv::FreshDir("results-names");
    const struct {
        const char* file;
        const char* sheet;
    } cases[] = {{"'plan'.txt", "_plan_"}, {"plan'.txt", "plan_"}, {"cr\x01se.txt", "cr_se"}};
    RecordingShell shell;
    for (const auto& c : cases) {
        CaseModel m;
        AppState app;
        TwoByThree(m, app);
        app.CaseTextPath = dir + "/" + QString::fromUtf8(c.file);
        {
            QFile f(app.CaseTextPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.file;
            f.write("_x0041_ 1\r\n");
        }
        const ExportStatus status = ExportResultsToExcel(m, app);
        ASSERT_TRUE(status.ok) << c.file << ": " << status.message.toStdString();
        const QJsonObject s = DumpSheet(DumpXlsx(status.path));
        EXPECT_EQ(s["name"].toString(), c.sheet) << c.file;
        EXPECT_EQ(DumpCell(s, "A1")["value"].toString(), "_x0041_") << c.file;
        QFile::remove(status.path);
    }
}

TEST(ExportRules, FailuresAreMessagesNotAborts)
{
    CaseModel m;
    AppState app;
    TwoByThree(m, app);
    RecordingShell shell;
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "run the model first");
        EXPECT_FALSE(ExportResultsToExcel(m, app).ok);
    }
    app.CaseTextPath = testenv::FreshDir("gone") + "/case.txt";
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "cannot be read");
        EXPECT_FALSE(ExportResultsToExcel(m, app).ok);
    }
    // The temporary area cannot be made: a file stands where its folder should be.
    QFile::remove(platform::SpreadsheetTempFolder());
    QDir(platform::SpreadsheetTempFolder()).removeRecursively();
    {
        QFile f(platform::SpreadsheetTempFolder());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        // The message says why, as the system told it.
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "Cannot create the folder " + platform::SpreadsheetTempFolder() + ".\n" +
                                                 QString::fromLocal8Bit(std::strerror(ENOTDIR)));
        EXPECT_FALSE(ExportCapacityToExcel(m, app).ok);
    }
    QFile::remove(platform::SpreadsheetTempFolder());
    EXPECT_TRUE(shell.opened.isEmpty());

    // A case larger than a sheet: the period block of 167 elements, 20 years and 8 intervals
    // needs more columns than a workbook holds.
    m.GamsTechnologyCount = 167;
    m.YearCount = 20;
    m.IntervalCount = 8;
    m.ElementNames.ReDim(167);
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "more rows or columns than a workbook holds");
        EXPECT_FALSE(ExportInputsToExcel(m).ok);
    }
    EXPECT_TRUE(shell.opened.isEmpty());
}

// A workbook written that no program opens is not a failed export: the user hears where the
// file is and that nothing opened it, and the status keeps the file.
TEST(ExportRules, WorkbookWrittenButNotOpenedIsToldAsSuch)
{
    CaseModel m;
    AppState app;
    TwoByThree(m, app);
    RecordingShell shell;
    shell.opens = false;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "no program");
    const ExportStatus status = ExportCapacityToExcel(m, app);
    ASSERT_EQ(dialogs.prompts().size(), 1);
    const QString told = dialogs.prompts().first();
    EXPECT_FALSE(told.contains("failed", Qt::CaseInsensitive)) << told.toStdString();
    EXPECT_TRUE(told.contains("written")) << told.toStdString();
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(shell.opened.first()))) << told.toStdString();
    EXPECT_TRUE(status.ok);
    EXPECT_EQ(status.path, shell.opened.first());
    EXPECT_TRUE(QFileInfo::exists(status.path));
    EXPECT_EQ(status.message, told);
    QFile::remove(status.path);
}

TEST(ExportRules, InputsSheetLabelsAndBlocks)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    m.YearCount = 2;
    m.IntervalCount = 3;
    m.GamsTechnologyCount = 2;
    m.ElementNames.ReDim(2);
    m.ElementNames(1) = "Steam";
    m.ElementNames(2) = "Wind";
    m.DiscountRate = 0.08;
    m.DemandGrowthRate = 0.03;
    m.PeakDemandElectric(1) = 1500;
    m.PeakDemandOther(10) = 7;
    // Element-indexed arrays sized to the elements (element 2 beyond the yearly data).
    m.TechYearData.ReDim(8, 1, 2);
    m.TechYearData(1, 1, 2) = 950;
    m.TechYearData(5, 1, 1) = 20;
    m.ResultsFromExcel.ReDim(2, 2);
    m.ResultsFromExcel(2, 1) = 33;
    m.TechYearIntervalData.ReDim(4, 2, 2, 3);
    m.TechYearIntervalData(2, 2, 1, 3) = 0.12;
    m.PowerOutput.ReDim(2, 2, 3);
    m.PowerOutput(1, 2, 2) = 44;

    RecordingShell shell;
    const ExportStatus status = ExportInputsToExcel(m);
    ASSERT_TRUE(status.ok) << status.message.toStdString();
    const QJsonObject s = DumpSheet(DumpXlsx(status.path));
    auto text = [&](const char* a) { return DumpCell(s, a)["value"].toString(); };
    auto num = [&](const char* a) { return DumpCell(s, a)["value"].toDouble(); };
    const char* labels[][2] = {{"A1", "Discount Rate"},
                               {"A5", "Annual Growt Rate on Demand"},
                               {"A8", "Other Demand Peak"},
                               {"A13", "Capital Cost"},
                               {"A17", "Already Existing Capacity"},
                               {"A18", "Additional Power"},
                               {"A24", "Operation Time Fraction"},
                               {"A27", "Unit cost external impacts"},
                               {"A28", "Power output"},
                               {"B10", "Additional Power"},
                               {"B11", "Steam"},
                               {"D11", "Wind"},
                               {"B12", " Year1"},
                               {"C12", " Year2"},
                               {"E12", " Year2"},
                               {"B20", "Power output"},
                               {"B21", "Steam"},
                               {"H21", "Wind"},
                               {"B22", " Year1"},
                               {"E22", " Year2"},
                               {"B23", " Period1"},
                               {"D23", " Period3"},
                               {"E23", " Period1"}};
    for (const auto& l : labels)
        EXPECT_EQ(text(l[0]), l[1]) << l[0];
    EXPECT_DOUBLE_EQ(num("B1"), 0.08);
    EXPECT_DOUBLE_EQ(num("B5"), 0.03);
    EXPECT_DOUBLE_EQ(num("B6"), 1500);
    EXPECT_DOUBLE_EQ(num("K8"), 7);
    EXPECT_DOUBLE_EQ(num("C13"), 950);
    EXPECT_DOUBLE_EQ(num("B17"), 20);
    EXPECT_DOUBLE_EQ(num("D18"), 33);
    EXPECT_TRUE(DumpCell(s, "D13")["value"].isNull());  // element 2 has no yearly data
    EXPECT_DOUBLE_EQ(num("J25"), 0.12);                  // element 2, year 1, period 3
    EXPECT_DOUBLE_EQ(num("F28"), 44);                    // element 1, year 2, period 2
    const QJsonArray merges = s["merges"].toArray();
    for (const char* r : {"B10:E10", "B11:C11", "D11:E11", "B20:M20", "B21:G21", "H21:M21", "B22:D22", "E22:G22"})
        EXPECT_TRUE(merges.contains(QString::fromLatin1(r))) << r;
    EXPECT_EQ(DumpCell(s, "B21")["h"].toString(), "center");
    EXPECT_TRUE(DumpCell(s, "B21")["v"].isNull());  // bottom, the default
    for (const char* a : {"B10", "E18", "B20", "M28", "H23"})
        EXPECT_EQ(DumpCell(s, a)["border"].toArray(), Thin()) << a;
    EXPECT_NE(DumpCell(s, "F10")["border"].toArray(), Thin());
    EXPECT_NE(DumpCell(s, "A13")["border"].toArray(), Thin());
}

namespace {
class RecordingViewer : public HtmlViewer {
public:
    void SetProgress(int p) override { events << QStringLiteral("progress %1").arg(p); }
    void SetProgressVisible(bool v) override { events << (v ? "panel shown" : "panel hidden"); }
    void Refresh() override {}
    void SetDocument(const QString&) override { events << "document"; }
    bool NavigatePage(const QString& path) override
    {
        QFile f(path);
        page = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        events << "navigate";
        return !page.isEmpty();
    }
    void SetQuitEnabled(bool) override { events << "quit"; }
    void SetPrintEnabled(bool) override { events << "print"; }
    void SetSaveEnabled(bool) override { events << "save"; }
    void ShowBuildFailure(const QString& m) override { events << "failure: " + m; }
    QStringList events;
    QByteArray page;
};
}  // namespace

TEST(ExportRules, CapacityPageIsShownInTheViewer)
{
    CaseModel m;
    AppState app;
    TwoByThree(m, app);
    app.ResultDecimals = 1;
    RecordingViewer viewer;
    const ExportStatus status = ExportCapacityWorkbook(m, app, &viewer);
    ASSERT_TRUE(status.ok) << status.message.toStdString();
    // The page goes where the workbooks go, in the data folder: an installed program cannot
    // write into its own folder.
    EXPECT_EQ(app.PublishedPagePath, platform::ViewerPagePath());
    EXPECT_EQ(QFileInfo(app.PublishedPagePath).absolutePath(), platform::SpreadsheetTempFolder());
    EXPECT_EQ(status.path, app.PublishedPagePath);
    EXPECT_FALSE(QFileInfo::exists(platform::ProgramFolder() + "/" + QFileInfo(status.path).fileName()));
    EXPECT_EQ(viewer.events, QStringList({"progress 5", "progress 10", "progress 15", "progress 95", "progress 100",
                                          "panel hidden", "navigate", "save", "print", "quit"}));
    // The table: merged names, header shading, values rounded to one decimal.
    EXPECT_TRUE(viewer.page.contains("<td rowspan=\"3\""));
    EXPECT_TRUE(viewer.page.contains("distr_Steam_turbine_2_2"));
    EXPECT_TRUE(viewer.page.contains("bgcolor=\"#FFCC99\""));
    EXPECT_TRUE(viewer.page.contains(">203.1<"));
    EXPECT_TRUE(viewer.page.contains("<b>Total Capacity (kW)</b>"));
    // The page is the program's own: a start-up a day later removes it, should it be left.
    platform::RemoveOldExports(QDateTime::currentDateTime().addDays(2));
    EXPECT_FALSE(QFileInfo::exists(status.path));
}

// A data folder shared by a group (2775) or as a sticky folder (1777): after one user's capacity
// workbook and page, the other user's export both too, beside them; and each user's start-up a
// day later removes his own exports only, whatever order they start in.
TEST(ExportRules, EachUserOfASharedDataFolderExportsAndCleansUpHisOwnOnly)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    // The test's own data folder comes back however the test ends.
    const struct Restore {
        QByteArray data = qgetenv("ZELTAN_DATA");
        ~Restore() { qputenv("ZELTAN_DATA", data); }
    } restore;
    const testfiles::SharedFolder shared;
    const QDateTime later = QDateTime::currentDateTime().addDays(2);
    RecordingShell shell;
    // The case is read here: the program folder (the build) may lie where the other user cannot.
    CaseModel m;
    AppState app;
    TwoByThree(m, app);
    // Both exports of the present user; 0 when both were written, else which failed (the message
    // on the error output).
    auto exportBoth = [&] {
        try {
            for (const bool page : {false, true}) {
                const ExportStatus status = page ? ExportCapacityWorkbook(m, app, nullptr) : ExportCapacityToExcel(m, app);
                if (!status.ok) {
                    std::fprintf(stderr, "%s\n", qPrintable(status.message));
                    return page ? 2 : 1;
                }
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 3;
        }
        return 0;
    };
    // The exports in the temp folder (not its bookkeeping) of an owner, by name.
    auto exportsOf = [](const QString& temp, uid_t owner) {
        QStringList names;
        for (const QFileInfo& f : QDir(temp).entryInfoList(QDir::Files, QDir::Name))
            if (f.ownerId() == owner)
                names << f.fileName();
        return names.join(", ").toStdString();
    };
    for (const mode_t mode : {01777, 02775}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        const QString data = shared.Sub(QString::number(mode, 8)), temp = data + "/temp";
        ASSERT_EQ(::chown(QFile::encodeName(data).constData(), 0, testfiles::kOtherGid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), mode), 0);
        qputenv("ZELTAN_DATA", QFile::encodeName(data));
        for (const bool otherFirst : {false, true}) {
            SCOPED_TRACE(otherFirst ? "the other user's start-up first" : "this user's start-up first");
            ASSERT_EQ(exportBoth(), 0);
            ASSERT_EQ(testfiles::AsOtherUser(exportBoth), 0) << "1: the workbook, 2: the page refused, 3: an error";
            const std::string mine = exportsOf(temp, 0), theirs = exportsOf(temp, testfiles::kOtherUid);
            EXPECT_EQ(mine, "Capacity.xlsx, page.0.html");
            EXPECT_EQ(theirs, "Capacity 2.xlsx, page.65534.html");
            auto startUp = [&] { platform::RemoveOldExports(later); return 0; };
            if (otherFirst) {
                ASSERT_EQ(testfiles::AsOtherUser(startUp), 0);
                EXPECT_EQ(exportsOf(temp, testfiles::kOtherUid), "");
                EXPECT_EQ(exportsOf(temp, 0), mine);
                startUp();
            } else {
                startUp();
                EXPECT_EQ(exportsOf(temp, 0), "");
                EXPECT_EQ(exportsOf(temp, testfiles::kOtherUid), theirs);
                ASSERT_EQ(testfiles::AsOtherUser(startUp), 0);
            }
            EXPECT_EQ(exportsOf(temp, 0) + exportsOf(temp, testfiles::kOtherUid), "");
        }
    }
}

// Every export of the run's values (the capacity workbook, the whole results file with its
// indicators, the capacity page) refuses a plan its case was not solved from, with the same
// reason, and writes nothing: inputs changed after the run, or no plan at all while the results
// file of an earlier run still lies beside the case.
TEST(ExportRules, EveryExportOfTheRunRefusesAPlanOfOtherInputs)
{
    const QString dir = testenv::FreshDir("refused");
    const struct {
        const char* state;
        std::function<void(CaseModel&, AppState&)> make;
        const char* reason;
    } states[] = {
        {"out of date", [](CaseModel& m, AppState&) { m.InterestRate += 1; }, "an input changed after the last run"},
        {"none", [](CaseModel&, AppState& app) { app.ResultsDigest.clear(); }, "it was not solved"},
    };
    const struct {
        const char* name;
        std::function<ExportStatus(const CaseModel&, AppState&)> run;
    } exports[] = {
        {"results file", [](const CaseModel& m, AppState& app) { return ExportResultsToExcel(m, app); }},
        {"capacity workbook", [](const CaseModel& m, AppState& app) { return ExportCapacityToExcel(m, app); }},
        {"capacity page", [](const CaseModel& m, AppState& app) { return ExportCapacityWorkbook(m, app, nullptr); }},
    };
    QFile::remove(platform::ViewerPagePath());
    for (const auto& st : states)
        for (const auto& e : exports) {
            SCOPED_TRACE(std::string(st.state) + ", " + e.name);
            CaseModel m;
            AppState app;
            TwoByThree(m, app);
            app.CaseTextPath = dir + "/case.txt";
            {
                QFile f(app.CaseTextPath);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("Element 1 2\r\n");
            }
            st.make(m, app);
            RecordingShell shell;
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, st.reason);
            const ExportStatus status = e.run(m, app);
            EXPECT_FALSE(status.ok);
            EXPECT_TRUE(status.message.contains("no results for its present inputs")) << status.message.toStdString();
            EXPECT_TRUE(shell.opened.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(platform::ViewerPagePath()));
        }
}

// The whole results file opens only while its mark names the plan's inputs (or it has none, as
// earlier versions left it); a file of other inputs or of none is refused with that cause, not
// as a plan out of date.
TEST(ExportRules, TheWholeResultsFileRefusedByItsMarkNamesTheMarksCause)
{
    const QString dir = testenv::FreshDir("marked");
    const struct {
        const char* mark;
        std::function<void(const QString& results, const AppState& app)> make;
        const char* reason;  // empty: the file opens
    } marks[] = {
        {"the plan's", [](const QString& r, const AppState& app) { ASSERT_TRUE(WriteResultsMark(r, app.ResultsDigest)); }, ""},
        {"none at all", [](const QString&, const AppState&) {}, ""},
        {"other inputs", [](const QString& r, const AppState&) { ASSERT_TRUE(WriteResultsMark(r, QByteArray(32, 'x'))); },
         "comes from a run of other inputs than the case's plan"},
        {"no inputs", [](const QString& r, const AppState&) { ASSERT_TRUE(WriteResultsMark(r, {})); },
         "is of no known inputs"},
        {"unreadable", [](const QString& r, const AppState&) { testfiles::WriteFile(ResultsMarkPath(r), "digest?\r\n"); },
         "is of no known inputs"},
    };
    for (const auto& k : marks) {
        SCOPED_TRACE(k.mark);
        CaseModel m;
        AppState app;
        TwoByThree(m, app);
        app.CaseTextPath = dir + "/case.txt";
        testfiles::WriteFile(app.CaseTextPath, "Element 1 2\r\n");
        QFile::remove(ResultsMarkPath(app.CaseTextPath));
        k.make(app.CaseTextPath, app);
        RecordingShell shell;
        ScriptedDialogs dialogs;
        if (*k.reason)
            dialogs.ExpectMsgBox(platform::vbOK, k.reason);
        const ExportStatus status = ExportResultsToExcel(m, app);
        EXPECT_EQ(status.ok, !*k.reason) << status.message.toStdString();
        EXPECT_EQ(shell.opened.size(), *k.reason ? 0 : 1);
        EXPECT_FALSE(status.message.contains("input changed")) << status.message.toStdString();
    }
}

// A window's copy of the plan is the present plan only while the case's plan is the same plan
// of the same inputs, value for value.
TEST(ExportRules, ACopyOfThePlanIsThePresentPlanOnlyWhileNothingOfItChanged)
{
    const struct {
        const char* change;
        std::function<void(CaseModel&, AppState&)> make;
        const char* reason;  // empty: still the present plan
    } changes[] = {
        {"nothing", [](CaseModel&, AppState&) {}, ""},
        {"solved again, the same plan", [](CaseModel& m, AppState& app) { MarkResultsCurrent(m, app); }, ""},
        {"a capacity", [](CaseModel& m, AppState&) { m.ResultsMatrix(2, 3) += 1; }, "an earlier plan of the case"},
        {"solved from other inputs",
         [](CaseModel& m, AppState& app) {
             m.InterestRate += 1;
             m.ResultsMatrix(1, 1) += 1;
             MarkResultsCurrent(m, app);
         },
         "an earlier plan of the case"},
        {"an input", [](CaseModel& m, AppState&) { m.InterestRate += 1; }, "an input changed after the last run"},
        {"no plan", [](CaseModel&, AppState& app) { app.ResultsDigest.clear(); }, "it was not solved"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        CaseModel m;
        AppState app;
        TwoByThree(m, app);
        const PlanCopy copy = CopyOfPlan(m, app);
        c.make(m, app);
        const QString why = HeldPlanReason(copy, m, app, "Make it again.");
        if (*c.reason)
            EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
        else
            EXPECT_EQ(why, "");
    }
}

// The README names the results file's mark as the program makes it beside a case's results, and
// says what a results file without one counts as.
TEST(ExportRules, TheReadmeNamesTheResultsMarkAsTheProgramMakesIt)
{
    const QString readme = QString::fromUtf8(testfiles::ReadFile(ZELTAN_README)).simplified();
    EXPECT_EQ(ResultsMarkPath("/cases/<case>.txt"), "/cases/<case>.txt.inputs");
    EXPECT_TRUE(readme.contains("mark (`<case>.txt.inputs`")) << "the mark's name";
    EXPECT_TRUE(readme.contains("A results file without a mark counts as the case's results whatever the case file holds"));
}
