// The results window on the fixture solved by the modelling-system stand-in: "Update Results"
// runs the model and marks the case, the grid's rows and rounding for 0 to 10 decimals through the
// number-format dialog, the Excel button following the results file, the export it starts, and
// the right press that pops the Edit menu up only with elements.

#include "FixtureCase.h"
#include "RecordingShell.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "XlsxDump.h"
#include "casemodel/CaseFile.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "editors/setup/ConstraintRules.h"
#include "planning/ModelRunner.h"
#include "planning/frmGAMSReport.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Shell.h"
#include "platform/runtime/Spreadsheet.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/Twips.h"
#include "results/ResultsRules.h"
#include "results/ResultsWindows.h"
#include "results/frmFormatDlg.h"
#include "results/ResultsExport.h"
#include "results/frmResults.h"
#include "utils/MainServices.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtils.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QJsonArray>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zeltan;

namespace {

// The run report as the main window shows it: loading it reads the results and tells the results
// window; here it is closed at once.
struct ReportingRunner : RunObserver {
    void ShowRunReport() override
    {
        ++reports;
        frmGAMSReport::instance().Unload();
    }
    int reports = 0;
};

class FakeMain : public MainServices {
public:
    void AddChild(platform::Form* child) override
    {
        child->resize(760, 640);
        child->Show();
    }
    void RegMDIChild(platform::Form*) override { ++registered; }
    void RefitAndActivateChild(const QString&) override { ++refits; }
    void RefreshActiveForm() override {}
    platform::Form* ActiveChild() const override { return nullptr; }
    void ShowCaseName(const QString&) override {}
    QString StatusText() const override { return {}; }
    quint32 StatusColor() const override { return 0; }
    void ClearStatus() override {}
    void PopupEditMenu() override { ++popups; }
    void PopupEdit1At(const QPoint&) override {}
    void ShowHelpTopic(const QString&) override {}
    void ShowBookTopic(const QString&) override {}
    void ShowTechDetails(int) override {}
    void HideTechDetails() override {}
    RunObserver& Runner() override { return runner; }
    ReportingRunner runner;
    int registered = 0;
    int refits = 0;
    int popups = 0;
};

class ResultsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterResultsWindows();
        SetMainWindow(&main);
        CaseModel& m = theCase();
        AppState& app = theApp();
        ReadIniFile(m, app);
        NewCase(m, app);
        ReadSources(m);
        fixtures::FillFixtureCase(m);
        dir = testenv::FreshDir("results-window");
        app.CasePath = dir + "/fixture.zeltan";
        app.CaseTextPath.clear();
        app.CaseDirty = false;
        RememberSavedCase(m, app);   // as saved, unsolved
    }
    void TearDown() override
    {
        platform::UnloadAllForms();
        QApplication::processEvents();
        SetMainWindow(nullptr);
        theApp().CaseDirty = false;
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    frmResults& Open()
    {
        OpenWindow("frmResults", OpenMode::Child);
        Settle();
        return frmResults::instance();
    }
    // Chooses decimals in the number-format dialog with the keyboard, then presses OK (or Cancel).
    void ChooseDecimals(frmResults& results, int decimals, bool ok = true)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            frmFormatDlg& dlg = frmFormatDlg::instance();
            seen = dlg.isVisible();
            QTest::keyClick(dlg.Slider1, Qt::Key_Home);
            for (int k = 0; k < decimals; ++k)
                QTest::keyClick(dlg.Slider1, Qt::Key_Right);
            QTest::mouseClick(ok ? dlg.cmdOK : dlg.cmdCancel, Qt::LeftButton);
        });
        QTest::mouseClick(results.FormatRslt1, Qt::LeftButton);
        EXPECT_TRUE(seen);
        EXPECT_FALSE(platform::FindLoadedForm("frmFormatDlg"));
    }
    void ExpectGrid(const platform::FlexGrid& g, int decimals) const
    {
        const CaseModel& m = theCase();
        ASSERT_EQ(g.Rows(), m.GamsTechnologyCount * m.YearCount);
        int r = 0;
        for (int t = 1; t <= m.GamsTechnologyCount; ++t)
            for (int y = 1; y <= m.YearCount; ++y, ++r) {
                EXPECT_EQ(g.TextMatrix(r, 0), m.ElementNames(t)) << r;
                EXPECT_EQ(g.TextMatrix(r, 1), QStringLiteral(" Year %1").arg(y)) << r;
                EXPECT_EQ(g.TextMatrix(r, 2), frmResults::ResultText(m.ResultsMatrix(t, y), decimals))
                    << r << " with " << decimals;
            }
    }

    FakeMain main;
    QString dir;
};

}  // namespace

TEST_F(ResultsWindow, UpdateResultsSolvesTheFixtureAndDecimalsRewriteTheValues)
{
    frmResults& results = Open();
    ASSERT_TRUE(results.isVisible());
    EXPECT_GE(main.registered, 1);
    EXPECT_TRUE(results.cmdImportToExcel->isHidden());

    QTest::mouseClick(results.cmdUpdateResults, Qt::LeftButton);
    Settle();
    EXPECT_EQ(main.runner.reports, 1);
    ASSERT_EQ(theApp().GamsReturnCode, 0);
    // A save would add the plan.
    EXPECT_TRUE(CaseHasUnsavedChanges(theCase(), theApp()));
    EXPECT_FALSE(results.cmdImportToExcel->isHidden());
    const CaseModel& m = theCase();
    ASSERT_EQ(m.GamsTechnologyCount, 3);
    double total = 0;
    for (int t = 1; t <= 3; ++t)
        total += m.ResultsMatrix(t, 1);
    EXPECT_GT(total, 0);
    ExpectGrid(*results.msfExplainedVariablesG1, 3);

    // Every number of decimals the dialog offers, chosen with the keyboard.
    for (int d = 0; d <= 10; ++d) {
        ChooseDecimals(results, d);
        EXPECT_EQ(theApp().ResultDecimals, d);
        ExpectGrid(*results.msfExplainedVariablesG1, d);
    }
    // The slider stops at 10; Cancel changes nothing.
    ChooseDecimals(results, 12);
    EXPECT_EQ(theApp().ResultDecimals, 10);
    ChooseDecimals(results, 1, false);
    EXPECT_EQ(theApp().ResultDecimals, 10);
    ExpectGrid(*results.msfExplainedVariablesG1, 10);
    ChooseDecimals(results, 2);

    // The Excel button opens the whole results file as a workbook.
    RecordingShell shell;
    QTest::mouseClick(results.cmdImportToExcel, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1);
    const QJsonObject sheet = test::DumpSheet(test::DumpXlsx(shell.opened[0]));
    EXPECT_EQ(sheet["name"].toString(), "fixture");
    EXPECT_EQ(test::DumpCell(sheet, "A3")["value"].toString(), "Element");
    EXPECT_EQ(test::DumpCell(sheet, "A4")["value"].toString(), m.GamsTechLabels(1));
    EXPECT_DOUBLE_EQ(test::DumpCell(sheet, "B4")["value"].toDouble(), m.ResultsMatrix(1, 1));

    // The main window's Export opens the capacity table: the plan's own value, shown by its
    // number format as the window shows it.
    OpenWindow("ExportCapacityToExcel", OpenMode::Modeless);
    ASSERT_EQ(shell.opened.size(), 2);
    const QJsonObject capacity = test::DumpSheet(test::DumpXlsx(shell.opened[1]));
    EXPECT_EQ(test::DumpCell(capacity, "A2")["value"].toString(), m.ElementNames(1));
    const double exported = test::DumpCell(capacity, "C2")["value"].toDouble();
    EXPECT_EQ(exported, m.ResultsMatrix(1, 1));
    EXPECT_EQ(CellNumberText(exported, test::DumpCell(capacity, "C2")["format"].toString()),
              frmResults::ResultText(m.ResultsMatrix(1, 1), 2));

    results.resize(760, 640);
    Settle();
    EXPECT_TRUE(results.grab().save("frmResults.png"));
}

// The values are read whole at every size the program gives the window, from the smallest main
// window (700 x 480) and an 800 x 600 screen to the default size, with none and with ten
// decimals: each column is at least as wide as its texts with the cell's margins (none drawn as
// "###" or cut), and the value column lies in the grid's view beside the fixed columns, which do
// not scroll; the grid lies inside the window.
TEST_F(ResultsWindow, EveryValueNameAndYearIsShownWholeAtEveryWindowSize)
{
    frmResults& results = Open();
    QTest::mouseClick(results.cmdUpdateResults, Qt::LeftButton);
    Settle();
    ASSERT_EQ(theApp().GamsReturnCode, 0);
    platform::FlexGrid& g = *results.msfExplainedVariablesG1;
    const QFontMetrics metrics(g.Font());
    for (const QSize size : {QSize(489, 382), QSize(585, 470), QSize(813, 648)})
        for (int decimals : {0, 10}) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, %3 decimals").arg(size.width()).arg(size.height()).arg(decimals).toStdString());
            theApp().ResultDecimals = decimals;
            results.resize(size);
            results.FillG1R();
            Settle();
            int widths[3];
            for (int c = 0; c < 3; ++c)
                widths[c] = platform::TwipsToPixels(g.ColWidth(c));
            // The text of a cell lies 2 pixels in from each edge, 1 more in the focus cell, left of
            // its grid line.
            for (int r = 0; r < g.Rows(); ++r)
                for (int c = 0; c < 3; ++c) {
                    const QString text = g.TextMatrix(r, c);
                    EXPECT_EQ(platform::FittedCellText(text, metrics, widths[c] - 7), text) << "row " << r << " column " << c;
                }
            EXPECT_LE(widths[0] + widths[1] + widths[2], g.viewport()->width());
            EXPECT_LE(g.mapTo(&results, QPoint(g.width(), 0)).x(), results.width());
            // The grid ends above the window's bottom (it scrolls its rows), so that the client
            // area need not scroll the window.
            EXPECT_LE(g.mapTo(&results, QPoint(0, g.height())).y(), results.height());
        }
    theApp().ResultDecimals = 2;
}

TEST_F(ResultsWindow, ARunWithoutAPlanShowsAndExportsNoneHidesTheButtonAndLosesTheSavedPlan)
{
    // A plan of an earlier run of these inputs, saved with the case, then a modelling system that
    // fails, and one that ends normally without a plan (an infeasible case leaves no results
    // file): a save would drop the plan, which the question before the case is left asks about.
    for (const char* model : {"#!/bin/sh\nexit 3\n", "#!/bin/sh\nexit 0\n"}) {
        SCOPED_TRACE(model);
        CaseModel& m = theCase();
        AppState& app = theApp();
        frmResults& results = Open();
        QTest::mouseClick(results.cmdUpdateResults, Qt::LeftButton);
        Settle();
        ASSERT_EQ(app.GamsReturnCode, 0);
        const QString earlier = frmResults::ResultText(m.ResultsMatrix(2, 3), app.ResultDecimals);
        ASSERT_NE(earlier, "0");
        EXPECT_EQ(results.msfExplainedVariablesG1->TextMatrix(5, 2), earlier);
        EXPECT_EQ(results.FrameTotalCapacity->Caption(), "Total Capacity (kW)");
        RememberSavedCase(m, app);

        const QString gams = dir + "/gams";
        {
            QFile script(gams);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(model);
        }
        QFile::setPermissions(gams, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString stand_in = app.GamsExePath;
        app.GamsExePath = gams;
        app.CaseDirty = false;
        QTest::mouseClick(results.cmdUpdateResults, Qt::LeftButton);
        Settle();
        app.GamsExePath = stand_in;
        EXPECT_TRUE(CaseHasUnsavedChanges(m, app));
        EXPECT_TRUE(results.cmdImportToExcel->isHidden());
        // The earlier plan is not passed off as this run's: no values, and the caption says why.
        for (int r = 0; r < results.msfExplainedVariablesG1->Rows(); ++r)
            EXPECT_EQ(results.msfExplainedVariablesG1->TextMatrix(r, 2), "") << r;
        EXPECT_TRUE(results.FrameTotalCapacity->Caption().contains("no results"))
            << results.FrameTotalCapacity->Caption().toStdString();
        {
            RecordingShell shell;
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, "no results for its present inputs");
            OpenWindow("ExportCapacityToExcel", OpenMode::Modeless);
            EXPECT_TRUE(shell.opened.isEmpty());
        }
        platform::UnloadAllForms();
        Settle();
    }

    // Activation follows the results file: gone, hidden; back, shown.
    frmResults& results = Open();
    theApp().CaseTextPath = dir + "/fixture.txt";
    QFile f(theApp().CaseTextPath);
    QFile::remove(theApp().CaseTextPath);
    results.NotifyChildActivated();
    EXPECT_TRUE(results.cmdImportToExcel->isHidden());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    results.NotifyChildActivated();
    EXPECT_FALSE(results.cmdImportToExcel->isHidden());
}

TEST_F(ResultsWindow, RightPressPopsTheEditMenuOnlyWithElementsAndTheGridFollowsTheCounts)
{
    frmResults& results = Open();
    platform::FlexGrid& g = *results.msfExplainedVariablesG1;
    const QPoint cell(g.ColWidth(0) / 15 + g.ColWidth(1) / 15 + 10, 5);
    const struct {
        int count;
        Qt::MouseButton button;
        int popups;
    } presses[] = {{3, Qt::RightButton, 1}, {3, Qt::LeftButton, 1}, {0, Qt::RightButton, 1}, {1, Qt::RightButton, 2}};
    const int elements = theCase().GamsTechnologyCount;
    for (const auto& p : presses) {
        theCase().GamsTechnologyCount = p.count;
        theApp().ActiveGrid = 0;
        QTest::mousePress(g.viewport(), p.button, Qt::NoModifier, cell);
        QTest::mouseRelease(g.viewport(), p.button, Qt::NoModifier, cell);
        EXPECT_EQ(theApp().ActiveGrid, 5);
        EXPECT_EQ(main.popups, p.popups) << p.count;
    }
    theCase().GamsTechnologyCount = elements;

    // The horizon lengthened while the window shows a plan: the value column's rewrite rebuilds
    // the grid, and the plan of the shorter horizon is out of date.
    theCase().ResultsMatrix.ReDim(elements, 3);
    theCase().ResultsMatrix(1, 3) = 8;
    MarkResultsCurrent(theCase(), theApp());
    results.FillG1R();
    EXPECT_EQ(g.TextMatrix(2, 2), "8");
    theCase().YearCount = 5;
    results.FillG1R();
    ASSERT_EQ(g.Rows(), elements * 5);
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    EXPECT_EQ(g.TextMatrix(3, 1), " Year 4");
    EXPECT_EQ(g.TextMatrix(3, 2), "");
    EXPECT_EQ(g.TextMatrix(5, 0), theCase().ElementNames(2));
    EXPECT_TRUE(results.FrameTotalCapacity->Caption().contains("out of date"));
    // A second show refits the open window and rebuilds nothing.
    g.SetTextMatrix(0, 1, "kept");
    OpenWindow("frmResults", OpenMode::Child);
    EXPECT_EQ(main.refits, 1);
    EXPECT_EQ(g.TextMatrix(0, 1), "kept");
}

TEST_F(ResultsWindow, NumberFormatDialogStartsAtTheCurrentDecimals)
{
    theApp().ResultDecimals = 4;
    theApp().DefaultDecimals = 3;
    frmResults& results = Open();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        frmFormatDlg& dlg = frmFormatDlg::instance();
        EXPECT_EQ(dlg.Caption(), "ZELTAN");
        EXPECT_EQ(dlg.Slider1->minimum(), 0);
        EXPECT_EQ(dlg.Slider1->maximum(), 10);
        EXPECT_EQ(dlg.Slider1->value(), 4);
        EXPECT_EQ(theApp().FormatForResults, 1);
        // A line above the slider says what it sets and shows the number chosen, as the slider
        // moves; the line is shown whole in the dialog.
        const auto line = [&dlg]() -> platform::Label* {
            for (platform::Label* l : dlg.findChildren<platform::Label*>())
                if (l->isVisible() && l->Caption().contains("decimals", Qt::CaseInsensitive))
                    return l;
            return nullptr;
        };
        ASSERT_NE(line(), nullptr);
        EXPECT_EQ(line()->Caption().toStdString(), "Number of decimals of the capacity values: 4");
        EXPECT_TRUE(dlg.rect().contains(line()->geometry()));
        EXPECT_LE(QFontMetrics(line()->Font()).horizontalAdvance(line()->Caption()), line()->width());
        EXPECT_LE(line()->geometry().bottom(), dlg.Slider1->geometry().top());
        EXPECT_TRUE(dlg.grab().save("frmFormatDlg.png"));
        checked = true;
        // Escape closes it as Cancel does.
        QTest::keyClick(dlg.Slider1, Qt::Key_Right);
        EXPECT_EQ(line()->Caption().toStdString(), "Number of decimals of the capacity values: 5");
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    QTest::mouseClick(results.FormatRslt1, Qt::LeftButton);
    EXPECT_TRUE(checked);
    EXPECT_EQ(theApp().ResultDecimals, 4);
    EXPECT_FALSE(platform::FindLoadedForm("frmFormatDlg"));
}

TEST_F(ResultsWindow, WorksheetReadBackTakesRow60IntoTheGridAndTheArrayByTechnologySlot)
{
    EXPECT_EQ(FindTechnologyNumber(theCase(), theCase().TechnologyTable(4).Name), 4);
    EXPECT_EQ(FindTechnologyNumber(theCase(), theCase().TechnologyTable(4).Name.toUpper()), 0);
    EXPECT_EQ(YearFromLabel(" Year 12"), 12);
    EXPECT_EQ(YearFromLabel("none"), 0);

    frmResults& results = Open();
    platform::FlexGrid& g = *results.msfExplainedVariablesG1;
    results.UpdateResults();  // no worksheet: nothing happens (the case was never solved)
    EXPECT_EQ(g.TextMatrix(0, 2), "");

    platform::Spreadsheet book;
    platform::Worksheet& ws = book.AddSheet();
    ws.SetNumber(58, 1, 9.5);
    ws.SetNumber(60, 4, 12.5);
    ws.SetText(60, 5, "abc");
    results.ExcelSheet = &ws;
    g.SetTextMatrix(0, 0, theCase().TechnologyTable(1).Name);
    theCase().ResultsFromExcel.ReDim(20, 3);
    results.UpdateResults();
    EXPECT_EQ(theCase().ResultValue, 9.5);
    EXPECT_EQ(g.TextMatrix(0, 2), "12.5");
    EXPECT_EQ(g.TextMatrix(1, 2), "abc");
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    EXPECT_EQ(theCase().ResultsFromExcel(1, 1), 12.5);
    EXPECT_EQ(theCase().ResultsFromExcel(0, 2), 0);
    results.ExcelSheet = nullptr;
}
