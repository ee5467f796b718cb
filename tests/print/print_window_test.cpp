// The print preview window headless: the copy with the captions of a print kind, the preview's
// pages with their separators and scroll range (far past 233 pages), the print into a PDF on a
// machine without a printer (read back with pdftotext and pdfinfo), and the whole path a user
// takes: a solved case's results, a right press in the results grid, Print in the Edit menu, the
// print button. The first preview page and the window are written into the build folder.
#include "FileSizeLimit.h"
#include "FixtureCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "UserInput.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "controls/buttons/GradientButton.h"
#include "planning/ModelRunner.h"
#include "planning/ResultsReader.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/CurrentPrinter.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/PrintTargets.h"
#include "platform/ui/UserControl.h"
#include "results/PrintGridRules.h"
#include "results/TablePrint.h"
#include "results/frmPrintGrid.h"
#include "results/frmResults.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"
#include "utils/modUtilsForms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <cerrno>
#include <cstring>
#include <QTest>
#include <gtest/gtest.h>

using namespace zeltan;
using namespace platform;

namespace {

class PrintWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Timer::SetManualMode(true);
        SetInstalledPrinters(QStringList{});   // a machine without a printer
    }
    void TearDown() override
    {
        SetInstalledPrinters(std::nullopt);
        theApp().CaseDirty = false;
        UnloadAllForms();
        QCoreApplication::processEvents();
        SplashDone() = false;
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

// A grid of rows x cols whose cells read "r<row>c<col>", with column widths of 1500 twips.
std::unique_ptr<FlexGrid> Grid(int rows, int cols)
{
    auto g = std::make_unique<FlexGrid>();
    g->SetRows(rows);
    g->SetCols(cols);
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g->SetTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    for (int c = 0; c < cols; ++c)
        g->SetColWidth(c, 1500);
    return g;
}

QStringList Row0(frmPrintGrid& w)
{
    QStringList out;
    for (int c = 0; c < w.fxgSrc->Cols(); ++c)
        out << w.fxgSrc->TextMatrix(0, c);
    return out;
}

// Body rows of the window's table that fit on one preview page.
int RowsPerPage(frmPrintGrid& w)
{
    PreviewPages page(11907, 16840);
    page.SetCurrentY(567);
    return int(w.TablePrint().CalcNumRowsPerPage(page, true));
}

QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfText(const QString& path) { return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}); }

int PdfPages(const QString& path)
{
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// A row of the rendered band holds the grey separator near y.
bool GreyNear(const QImage& band, int y)
{
    for (int row = y - 1; row <= y + 1; ++row)
        if ((band.pixel(5, row) & 0xFFFFFF) == 0x808080)
            return true;
    return false;
}

QString Gallery()
{
    const QString dir = QString::fromLocal8Bit(qgetenv("ZELTAN_PROGRAM_DIR")) + QStringLiteral("/tests/print");
    QDir().mkpath(dir);
    return dir;
}

void ClickPrint(frmPrintGrid& w) { userinput::Press(w.cmdPrint); }

}  // namespace

TEST_F(PrintWindow, CopyTakesTheCaptionsOfTheKindOnly)
{
    frmPrintGrid& w = frmPrintGrid::instance();
    // Loaded with its design copy: one preview page.
    EXPECT_EQ(w.fxgSrc->Rows(), 2);
    EXPECT_EQ(w.fxgSrc->Cols(), 5);
    EXPECT_EQ(w.Pages().PageCount(), 1);
    EXPECT_EQ(w.Caption(), "Print");

    std::unique_ptr<FlexGrid> g = Grid(60, 3);
    g->SetMergeCol(1, true);
    g->SetColWidth(2, 2000);
    w.PrintGrid(g.get(), 0);
    EXPECT_EQ(w.fxgSrc->Rows(), 61);
    EXPECT_EQ(w.fxgSrc->Cols(), 3);
    EXPECT_EQ(Row0(w), QStringList({"Year", "", ""}));
    EXPECT_EQ(w.fxgSrc->TextMatrix(1, 0), "r0c0");
    EXPECT_EQ(w.fxgSrc->TextMatrix(60, 2), "r59c2");
    EXPECT_EQ(w.fxgSrc->ColWidth(2), 2000);
    EXPECT_TRUE(w.fxgSrc->MergeCol(1));
    // The table: the caption row as its header, the grid's rows as its body.
    EXPECT_EQ(w.TablePrint().HeaderRows(), 1);
    EXPECT_EQ(w.TablePrint().Rows(), 60);
    EXPECT_EQ(w.TablePrint().HeaderText(0, 0), "Year");
    EXPECT_EQ(w.TablePrint().TextMatrix(0, 0), "r0c0");

    // A later kind leaves none of the earlier captions behind.
    w.PrintGrid(g.get(), 2);
    EXPECT_EQ(Row0(w), QStringList({"Tech", "Year", "Period"}));
    w.PrintGrid(g.get(), 7);
    EXPECT_EQ(Row0(w), QStringList({"", "", ""}));
    w.PrintGrid(g.get(), 103);
    EXPECT_EQ(Row0(w), QStringList({"Year", "Fuel", ""}));
}

TEST_F(PrintWindow, PreviewPagesSeparatorsAndScrolling)
{
    frmPrintGrid& w = frmPrintGrid::instance();
    w.Show();
    Settle();
    std::unique_ptr<FlexGrid> g = Grid(1, 3);
    w.PrintGrid(g.get(), 1);
    const int perPage = RowsPerPage(w);
    ASSERT_GT(perPage, 20);

    // Three pages: the picture is three pages high with grey lines between them.
    g = Grid(2 * perPage + 5, 3);
    w.PrintGrid(g.get(), 1);
    EXPECT_EQ(w.Pages().PageCount(), 3);
    EXPECT_DOUBLE_EQ(w.Pages().ScaleHeight(), 50520);
    EXPECT_EQ(w.vscScroll->maximum(), PreviewScrollMax(50520, w.picScroll->height() * 15.0, w.hscScroll->height() * 15.0));
    const QImage band = w.Pages().RenderBand(0, 794, 3 * 1123);
    EXPECT_TRUE(GreyNear(band, 1123));
    EXPECT_TRUE(GreyNear(band, 2245));
    EXPECT_EQ(band.pixel(5, 600) & 0xFFFFFF, 0xFFFFFFu);

    // The print button floats over the preview, also after scrolling.
    w.vscScroll->setValue(10);
    EXPECT_EQ(w.PreviewTop(), -1200);
    Settle();
    const QPoint button = w.cmdPrint->geometry().center();
    EXPECT_EQ(w.childAt(button)->window(), &w);
    QWidget* at = w.childAt(button);
    EXPECT_TRUE(at == w.cmdPrint || w.cmdPrint->isAncestorOf(at));

    // A shorter table starts again from one page.
    g = Grid(3, 3);
    w.PrintGrid(g.get(), 1);
    EXPECT_EQ(w.Pages().PageCount(), 1);

    // 240 pages: past the old 16-bit range of the scroll bar, every page still in reach.
    g = Grid(240 * perPage, 2);
    w.PrintGrid(g.get(), 1);
    EXPECT_EQ(w.Pages().PageCount(), 240);
    EXPECT_GT(w.vscScroll->maximum(), 32767);
    const int lastPage = int(239 * 16840.0 / kPreviewScrollStep) + 1;
    w.vscScroll->setValue(lastPage);
    EXPECT_EQ(w.PreviewTop(), -lastPage * kPreviewScrollStep);
    const QImage view = w.picTarget->grab().toImage();
    int ink = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width() - 20; ++x)
            ink += (view.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(ink, 100);   // the last page's header and rows are painted
}

// The preview takes its design size where the screen has room and no more; made smaller (as a
// small screen fits it), its pages scroll both ways until the page's right edge and the last page
// come into view, and the print button keeps its place at the right edge.
TEST_F(PrintWindow, PreviewShrinksAndScrollsBothWays)
{
    frmPrintGrid& w = frmPrintGrid::instance();
    w.Show();
    Settle();
    std::unique_ptr<FlexGrid> g = Grid(2 * RowsPerPage(w), 3);
    w.PrintGrid(g.get(), 1);
    const QSize design(812, 581);
    EXPECT_EQ(w.size(), design);
    EXPECT_EQ(w.maximumSize(), design);
    const int pageWidth = int(w.Pages().PageWidthTwips() / 15);
    const int pagesHeight = int(w.Pages().PageCount() * w.Pages().PageHeightTwips() / 15);
    struct Case {
        QSize size;
        bool horizontalBar;
    };
    for (const Case& c : {Case{{600, 400}, true}, Case{{790, 300}, true}, Case{design, false}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height()).toStdString());
        w.resize(c.size);
        Settle();
        ASSERT_EQ(w.size(), c.size);
        EXPECT_EQ(w.hscScroll->isVisible(), c.horizontalBar);
        if (!c.horizontalBar) {
            EXPECT_EQ(w.PreviewLeft(), 0);   // a bar hidden leaves the page at its left edge
        }
        const int viewWidth = w.width() - w.vscScroll->width();
        const int viewHeight = w.height() - w.hscScroll->height();
        if (c.horizontalBar)
            w.hscScroll->setValue(w.hscScroll->maximum());
        w.vscScroll->setValue(w.vscScroll->maximum());
        EXPECT_LE(pageWidth + w.PreviewLeft() / 15, viewWidth);
        EXPECT_LE(pagesHeight + w.PreviewTop() / 15, viewHeight);
        EXPECT_TRUE(w.rect().contains(w.cmdPrint->geometry()));
        EXPECT_EQ(w.width() - w.cmdPrint->x(), 108);
        w.vscScroll->setValue(0);
    }
}

// Escape closes the preview as it closes the other windows, whichever of its controls has the
// focus; another key leaves it open.
TEST_F(PrintWindow, EscapeClosesThePreview)
{
    using Target = QWidget* (*)(frmPrintGrid&);
    const Target targets[] = {[](frmPrintGrid& w) -> QWidget* { return &w; },
                              [](frmPrintGrid& w) -> QWidget* { return w.cmdPrint; },
                              [](frmPrintGrid& w) -> QWidget* { return w.vscScroll; }};
    for (const Target target : targets) {
        frmPrintGrid& w = frmPrintGrid::instance();
        w.Show();
        Settle();
        std::unique_ptr<FlexGrid> g = Grid(3, 3);
        w.PrintGrid(g.get(), 1);
        QWidget* focus = target(w);
        userinput::Key(focus, Qt::Key_A, QStringLiteral("a"));
        Settle();
        ASSERT_TRUE(IsFormLoaded("frmPrintGrid"));
        userinput::Key(focus, Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(IsFormLoaded("frmPrintGrid")) << focus->objectName().toStdString();
    }
}

// What is printed does not depend on the screen: a series editor gives its value column the width
// its window leaves, on a small screen no more than the values need on the screen. The printed
// values are whole and the same from a column that narrow as from a wide one (a value in the
// narrow column was printed "1.2E+03", in a wide one "1200.000").
TEST_F(PrintWindow, PrintedValuesDoNotDependOnTheGridsColumnWidths)
{
    frmPrintGrid& w = frmPrintGrid::instance();
    const QStringList values = {"1200.000", "98765.432", "-0.125", "12345678.900"};
    std::unique_ptr<FlexGrid> g = Grid(int(values.size()), 3);
    for (int r = 0; r < values.size(); ++r)
        g->SetTextMatrix(r, 2, values[r]);
    const QFontMetrics metrics(g->Font());
    int need = 0;
    for (const QString& v : values)
        need = std::max(need, metrics.horizontalAdvance(v));
    // The grid's own need: the text and its cell's frame, 7 pixels.
    const QString dir = testenv::FreshDir("widths");
    QStringList printed;
    for (const int width : {int(PixelsToTwips(need + 7)), 4000}) {
        g->SetColWidth(2, width);
        w.PrintGrid(g.get(), 1);
        const QString pdf = dir + QStringLiteral("/%1.pdf").arg(width);
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectSaveFile(pdf);
            ClickPrint(w);
        }
        QStringList words = PdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        words.sort();
        for (const QString& v : values)
            EXPECT_TRUE(words.contains(v)) << "column of " << width << " twips: " << v.toStdString() << " not in "
                                           << words.join(QLatin1Char(' ')).toStdString();
        printed << words.join(QLatin1Char(' '));
    }
    EXPECT_EQ(printed.front().toStdString(), printed.back().toStdString());
}

TEST_F(PrintWindow, PrintsIntoAPdfFileWithoutAPrinter)
{
    frmPrintGrid& w = frmPrintGrid::instance();
    std::unique_ptr<FlexGrid> g = Grid(150, 3);
    w.PrintGrid(g.get(), 2);
    const QString dir = testenv::FreshDir("pdf");
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(dir + "/first");
        dialogs.ExpectSaveFile(dir + "/second.pdf");
        ClickPrint(w);
        ClickPrint(w);
        ASSERT_EQ(dialogs.asked().size(), 2u);
        EXPECT_EQ(dialogs.asked()[0].request.defaultExt, "pdf");
    }
    // Two separate documents with the same pages.
    const QString first = PdfText(dir + "/first.pdf");
    EXPECT_EQ(first, PdfText(dir + "/second.pdf"));
    EXPECT_EQ(PdfPages(dir + "/first.pdf"), w.Pages().PageCount());
    EXPECT_GT(w.Pages().PageCount(), 1);
    for (const char* text : {"Tech", "Year", "Period", "r0c0", "r149c2"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(text))) << text;
    // The header is repeated on every page.
    EXPECT_EQ(first.count(QStringLiteral("Period")), w.Pages().PageCount());

    // Cancelled: nothing is written; a file that cannot be written is a message, not a crash.
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(std::nullopt);
        ClickPrint(w);
        dialogs.ExpectSaveFile(dir + "/missing/folder/table.pdf");
        dialogs.ExpectMsgBox(vbOK, "could not be written");
        ClickPrint(w);
    }
    EXPECT_FALSE(QFile::exists(dir + "/missing/folder/table.pdf"));
}

// Printed into a PDF on a full disk (a file size limit in a child process): the message says the
// file was not written and why, and the file that stood at the name stays as it was.
TEST_F(PrintWindow, APdfOnAFullDiskIsToldAndKeepsTheOldFile)
{
    frmPrintGrid& w = frmPrintGrid::instance();
    std::unique_ptr<FlexGrid> g = Grid(150, 3);
    w.PrintGrid(g.get(), 2);
    const QString dir = testenv::FreshDir("pdf-full");
    const QString path = dir + "/table.pdf";
    const QByteArray old("old table");
    for (const rlim_t room : {rlim_t(0), rlim_t(6000)}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(old);
        f.close();
        const int outcome = testfiles::RunWithFileSizeLimit(room, [&] {
            ScriptedDialogs dialogs;
            dialogs.ExpectSaveFile(path).ExpectMsgBox(vbOK, "could not be written");
            ClickPrint(w);
            if (dialogs.asked().size() == 1)
                return 1;
            return dialogs.prompts().join(QString()).contains(QString::fromLocal8Bit(std::strerror(EFBIG))) ? 0 : 2;
        });
        EXPECT_EQ(outcome, 0) << room << " bytes of room (1: nothing told, 2: no reason given)";
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old) << room;
        f.close();
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("table.pdf")}) << room;
    }
}

TEST_F(PrintWindow, SolvedCaseResultsPrintedFromTheEditMenu)
{
    mdiMain::SetCommandLine(QString());
    mdiMain& main = mdiMain::instance();
    main.Show();
    Settle();

    // The fixture solved by the stand-in and its results read back.
    CaseModel& m = theCase();
    fixtures::FillFixtureCase(m);
    theApp().CasePath = testenv::FreshDir("solved") + "/fixture.zeltan";
    RunObserver quiet;
    ASSERT_EQ(RunGamsModel(m, theApp(), quiet), 0);
    ASSERT_TRUE(ReadResultsFile(m, theApp()).complete);
    // The plan read is the plan of these inputs, as the run report marks it.
    MarkResultsCurrent(m, theApp());
    ASSERT_EQ(m.GamsTechnologyCount, 3);

    frmResults& results = frmResults::instance();
    results.ShowForm();
    Settle();
    FlexGrid* grid = results.msfExplainedVariablesG1;
    ASSERT_EQ(grid->Rows(), 3 * m.YearCount);

    // A right press in the grid pops the Edit menu up; its Print opens the preview.
    userinput::ClickCell(grid, 0, 2, Qt::RightButton);
    Settle();
    EXPECT_EQ(theApp().ActiveGrid, 5);
    QMenu* menu = main.EditMenu();
    ASSERT_TRUE(menu->isVisible());
    QAction* print = menu->actions().at(5);
    ASSERT_EQ(print->text().remove(QLatin1Char('&')), "Print");
    print->trigger();
    menu->hide();
    Settle();
    ASSERT_TRUE(IsFormLoaded("frmPrintGrid"));
    frmPrintGrid& w = frmPrintGrid::instance();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Row0(w), QStringList({"Tech", "Year", ""}));
    EXPECT_EQ(w.TablePrint().Rows(), grid->Rows());
    EXPECT_TRUE(w.TablePrint().MergeCol(0));   // one box per element over its years

    const QImage page = w.Pages().RenderPage(0);
    EXPECT_TRUE(page.save(Gallery() + "/print_preview_page1.png"));
    EXPECT_TRUE(w.grab().save(Gallery() + "/print_window.png"));

    const QString pdf = testenv::FreshDir("results-pdf") + "/results.pdf";
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(pdf);
        ClickPrint(w);
    }
    QFile::remove(Gallery() + "/results.pdf");
    QFile::copy(pdf, Gallery() + "/results.pdf");
    const QString text = PdfText(pdf);
    EXPECT_EQ(PdfPages(pdf), w.Pages().PageCount());
    EXPECT_TRUE(text.contains("Tech"));
    EXPECT_TRUE(text.contains("Year"));
    EXPECT_TRUE(text.contains(" Year 1"));
    for (int t = 1; t <= m.GamsTechnologyCount; ++t)
        EXPECT_TRUE(text.contains(m.ElementNames(t))) << m.ElementNames(t).toStdString();
    EXPECT_TRUE(text.contains(grid->TextMatrix(0, 2))) << grid->TextMatrix(0, 2).toStdString();
}
