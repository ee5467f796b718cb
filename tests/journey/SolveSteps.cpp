// Step 5: the case solved by the modelling system, its plan read, printed and exported.
#include "Journey.h"
#include "RecordingShell.h"
#include "StepInput.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chSideTab.h"
#include "planning/frmGAMSReport.h"
#include "platform/runtime/Shell.h"
#include "platform/ui/CurrentPrinter.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PrintTargets.h"
#include "platform/ui/Twips.h"
#include "results/frmFormatDlg.h"
#include "results/frmPrintGrid.h"
#include "results/frmResults.h"
#include "shell/mdiMain.h"
#include "XlsxDump.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QSlider>
#include <gtest/gtest.h>

namespace journey {

using namespace zeltan;

namespace {

// The Results panel of the side bar, opened by a click on its caption when it is closed.
void OpenResultsPanel(mdiMain& main)
{
    chSideTab* panel = main.chtListOption[2];
    if (!panel->Expanded())
        ClickAt(panel, QPoint(panel->width() / 2, 11));
    ASSERT_TRUE(panel->Expanded());
    ASSERT_TRUE(main.cmdResults[0]->isVisible());
}

}  // namespace

void SolveOpenCase(Journey&)
{
    ScriptedDialogs noQuestions;   // a question on the way fails the step
    mdiMain* main = mdiMain::loaded();
    ASSERT_NE(main, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenResultsPanel(*main));
    ClickMiddle(main->cmdResults[0]);   // Show
    Settle();
    frmResults* results = frmResults::loaded();
    ASSERT_TRUE(results && results->isVisible());

    QString status, solution;
    WithModal(
        QStringLiteral("frmGAMSReport"),
        [&](platform::Form& form) {
            auto& report = static_cast<frmGAMSReport&>(form);
            status = report.lblStatus->Caption();
            solution = report.lblSolution->Caption();
            QTest::mouseClick(report.cmdOK, Qt::LeftButton);
        },
        [&] { QTest::mouseClick(results->cmdUpdateResults, Qt::LeftButton); });
    Settle();
    EXPECT_EQ(status, QStringLiteral("Gams completed successfully."));
    EXPECT_EQ(solution, QStringLiteral("Solution Found; Check below for feasibility"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The results arrived: the results window offers the whole output.
    EXPECT_FALSE(results->cmdImportToExcel->isHidden());
}

namespace {

QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& path)
{
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The number of decimals a value of the grid shows.
int DecimalsShown(const QString& text)
{
    const qsizetype point = text.indexOf(QLocale().decimalPoint());
    return point < 0 ? 0 : int(text.size() - point - 1);
}

// The element names of the open case, in the order of its technology set.
QStringList ElementNames()
{
    const CaseModel& m = theCase();
    QStringList names;
    for (int t = 1; t <= m.GamsTechnologyCount; ++t)
        names << m.ElementNames(t);
    return names;
}

// The results grid shows every element over every year of the case, each value as the results
// give it, rounded to decimals.
void ExpectCapacities(const platform::FlexGrid& g, int decimals)
{
    const CaseModel& m = theCase();
    ASSERT_GT(m.GamsTechnologyCount, 0);
    ASSERT_EQ(g.Rows(), m.GamsTechnologyCount * m.YearCount);
    int r = 0;
    for (int t = 1; t <= m.GamsTechnologyCount; ++t)
        for (int y = 1; y <= m.YearCount; ++y, ++r) {
            EXPECT_EQ(g.TextMatrix(r, 0), m.ElementNames(t)) << r;
            EXPECT_EQ(g.TextMatrix(r, 1), QStringLiteral(" Year %1").arg(y)) << r;
            const QString shown = g.TextMatrix(r, 2);
            EXPECT_EQ(shown, frmResults::ResultText(m.ResultsMatrix(t, y), decimals)) << r;
            bool number = false;
            QLocale().toDouble(shown, &number);
            EXPECT_TRUE(number) << r << ": " << shown.toStdString();
            EXPECT_LE(DecimalsShown(shown), decimals) << shown.toStdString();
        }
}

// The number-format button of the results window; the slider moved with the keyboard to
// decimals, then OK.
void ChooseDecimals(frmResults& results, int decimals)
{
    WithModal(
        QStringLiteral("frmFormatDlg"),
        [&](platform::Form& form) {
            auto& dialog = static_cast<frmFormatDlg&>(form);
            dialog.Slider1->setFocus();
            QTest::keyClick(dialog.Slider1, Qt::Key_Home);
            for (int k = 0; k < decimals; ++k)
                QTest::keyClick(dialog.Slider1, Qt::Key_Right);
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        },
        [&] { QTest::mouseClick(results.FormatRslt1, Qt::LeftButton); });
    Settle();
}

// A right press on a value of the results grid, then Print in the Edit menu that pops up.
frmPrintGrid* PrintFromTheGrid(mdiMain& main, platform::FlexGrid* grid)
{
    grid->MoveCurrentCell(0, 2);
    const QPoint at(platform::TwipsToPixels(grid->CellLeft() + grid->ColWidth(2) / 2.0) - grid->viewport()->x(),
                    platform::TwipsToPixels(grid->CellTop() + grid->RowHeight(0) / 2.0) - grid->viewport()->y());
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
    Settle();
    QMenu* menu = main.EditMenu();
    EXPECT_TRUE(menu->isVisible());
    if (!menu->isVisible())
        return nullptr;
    QAction* print = ActionNamed(menu->actions(), QStringLiteral("Print"));
    EXPECT_NE(print, nullptr);
    if (!print)
        return nullptr;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(print).center());
    Settle();
    auto* preview = qobject_cast<frmPrintGrid*>(platform::FindLoadedForm(QStringLiteral("frmPrintGrid")));
    EXPECT_TRUE(preview && preview->isVisible());
    return preview;
}

}  // namespace

void SolveAndRead(Journey& j)
{
    mdiMain* main = mdiMain::loaded();
    ASSERT_NE(main, nullptr);
    ASSERT_NO_FATAL_FAILURE(SolveOpenCase(j));
    ScriptedDialogs noQuestions;   // only the questions scripted below
    frmResults* results = frmResults::loaded();
    ASSERT_NE(results, nullptr);
    platform::FlexGrid* grid = results->msfExplainedVariablesG1;
    ASSERT_NO_FATAL_FAILURE(ExpectCapacities(*grid, theApp().ResultDecimals));
    const QStringList names = ElementNames();

    // Fewer decimals, then one: every value is shown again with it.
    const int decimals = theApp().ResultDecimals == 1 ? 2 : 1;
    ChooseDecimals(*results, decimals);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectCapacities(*grid, decimals));
    j.Shot(results, QStringLiteral("results"));

    // Printed through the preview; this machine has no printer, so the pages go into a PDF file.
    platform::SetInstalledPrinters(QStringList{});
    frmPrintGrid* preview = PrintFromTheGrid(*main, grid);
    ASSERT_NE(preview, nullptr);
    j.Shot(preview, QStringLiteral("preview"));
    const QString pdf = QDir(j.folder).filePath(QStringLiteral("capacities.pdf"));
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(pdf);
        // The print button has the focus as the preview opens: Space prints.
        EXPECT_EQ(QApplication::focusWidget(), preview->cmdPrint);
        QTest::keyClick(preview->cmdPrint, Qt::Key_Space);
    }
    platform::SetInstalledPrinters(std::nullopt);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const QString& caption : {QStringLiteral("Tech"), QStringLiteral("Year"), QStringLiteral(" Year 1")})
        EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
    for (const QString& name : names)
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
    EXPECT_TRUE(text.contains(grid->TextMatrix(0, 2))) << grid->TextMatrix(0, 2).toStdString();
    EXPECT_EQ(PdfPages(pdf), preview->Pages().PageCount());
    preview->close();   // its close box
    Settle();
    EXPECT_EQ(platform::FindLoadedForm(QStringLiteral("frmPrintGrid")), nullptr);

    // Exported: the workbook the program hands to the desktop, read by another program.
    {
        RecordingShell desktop;
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("Export")});
        ASSERT_EQ(desktop.opened.size(), 1);
        const QJsonObject sheet = test::DumpSheet(test::DumpXlsx(desktop.opened[0]));
        EXPECT_EQ(test::DumpCell(sheet, QStringLiteral("A1"))["value"].toString(), QStringLiteral("Technology"));
        EXPECT_EQ(test::DumpCell(sheet, QStringLiteral("B1"))["value"].toString(), QStringLiteral("Year"));
        EXPECT_EQ(test::DumpCell(sheet, QStringLiteral("C1"))["value"].toString(), QStringLiteral("Total Capacity (kW)"));
        const CaseModel& m = theCase();
        QStringList merges;
        for (int t = 1; t <= m.GamsTechnologyCount; ++t) {
            const int first = (t - 1) * m.YearCount + 2;
            EXPECT_EQ(test::DumpCell(sheet, QStringLiteral("A%1").arg(first))["value"].toString(), m.ElementNames(t));
            merges << QStringLiteral("A%1:A%2").arg(first).arg(first + m.YearCount - 1);
            for (int y = 1; y <= m.YearCount; ++y) {
                const int row = first + y - 1;
                EXPECT_EQ(test::DumpCell(sheet, QStringLiteral("B%1").arg(row))["value"].toInt(), y);
                // The value as the results window shows it.
                const double value = test::DumpCell(sheet, QStringLiteral("C%1").arg(row))["value"].toDouble();
                EXPECT_EQ(frmResults::ResultText(value, decimals), grid->TextMatrix(row - 2, 2)) << row;
            }
        }
        QStringList dumped;
        for (const QJsonValue& v : sheet["merges"].toArray())
            dumped << v.toString();
        if (m.YearCount > 1) {
            merges.sort();
            EXPECT_EQ(dumped, merges);
        }
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    j.solvedCases << j.casePath;
}

}  // namespace journey
