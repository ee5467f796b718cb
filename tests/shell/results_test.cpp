// The results window: its grid (rows per element and year, the label columns, the rounded value
// column), the Excel button following the results file and the right press in the grid.
#include "ShellFixture.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "platform/ui/FlexGrid.h"
#include "results/frmResults.h"

#include <QLocale>
#include <QMenu>
#include <QTest>

using namespace zeltan;
using namespace platform;

namespace {

// Two elements over three years solved; the values of element t in year y are 100 t + y + a
// quarter.
void TwoElementsThreeYears(CaseModel& m)
{
    NewCase(m, theApp());
    m.GamsTechnologyCount = 2;
    m.YearCount = 3;
    m.ElementNames.ReDim(2);
    m.ElementNames(1) = "distr_Wind_turbine_1_1";
    m.ElementNames(2) = "distr_Steam_turbine_2_2";
    m.ResultsMatrix.ReDim(2, 3);
    for (int t = 1; t <= 2; ++t)
        for (int y = 1; y <= 3; ++y)
            m.ResultsMatrix(t, y) = 100 * t + y + 0.25;
    MarkResultsCurrent(m, theApp());
}

}  // namespace

TEST_F(ShellWindows, ResultsGridHasARowPerElementAndYear)
{
    Main();
    TwoElementsThreeYears(theCase());
    theApp().ResultDecimals = 3;
    frmResults::instance().ShowForm();
    Settle();
    FlexGrid& g = *frmResults::instance().msfExplainedVariablesG1;
    ASSERT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.FixedRows(), 0);
    EXPECT_EQ(g.FixedCols(), 2);
    EXPECT_EQ(g.BackColorFixed(), 0xD8E9ECu);
    EXPECT_EQ(g.GridColor(), 0xC0C0C0u);
    EXPECT_EQ(g.GridColorFixed(), 0x30A0B8u);
    EXPECT_TRUE(g.MergeCol(0));
    EXPECT_TRUE(g.Redraw());
    const char* const rows[6][3] = {
        {"distr_Wind_turbine_1_1", " Year 1", "101.25"},  {"distr_Wind_turbine_1_1", " Year 2", "102.25"},
        {"distr_Wind_turbine_1_1", " Year 3", "103.25"},  {"distr_Steam_turbine_2_2", " Year 1", "201.25"},
        {"distr_Steam_turbine_2_2", " Year 2", "202.25"}, {"distr_Steam_turbine_2_2", " Year 3", "203.25"},
    };
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g.TextMatrix(r, c), rows[r][c]) << r << "," << c;

    // Column widths from the grid's width: a third less 1200, a sixth, and the rest less 240.
    const int W = int(g.Width());
    EXPECT_NEAR(g.ColWidth(2), W / 3.0 - 1200, 0.5);
    EXPECT_NEAR(g.ColWidth(1), W / 6.0, 0.5);
    EXPECT_EQ(g.ColWidth(0), W - g.ColWidth(2) - g.ColWidth(1) + 10 - 250);

    // FillG1R rewrites the value column only; a second ShowForm rebuilds nothing.
    g.SetTextMatrix(0, 1, "kept");
    theCase().ResultsMatrix(1, 1) = 7;
    frmResults::instance().FillG1R();
    EXPECT_EQ(g.TextMatrix(0, 2), "7");
    EXPECT_EQ(g.TextMatrix(0, 1), "kept");
    frmResults::instance().ShowForm();
    Settle();
    EXPECT_EQ(g.TextMatrix(0, 1), "kept");

    // A horizon lengthened after the last run: the grid follows the counts, and the plan of the
    // shorter horizon is out of date.
    theCase().YearCount = 4;
    frmResults::instance().FillG1R();
    ASSERT_EQ(g.Rows(), 8);
    EXPECT_EQ(g.TextMatrix(3, 1), " Year 4");
    EXPECT_EQ(g.TextMatrix(4, 0), "distr_Steam_turbine_2_2");
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(g.TextMatrix(r, 2), "") << r;
    EXPECT_TRUE(frmResults::instance().FrameTotalCapacity->Caption().contains("out of date"));
}

TEST(ResultText, RoundsHalvesToEvenWithoutTrailingZeros)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {123.5, 3, "123.5"}, {12, 3, "12"},          {0.125, 2, "0.12"},         {0.375, 2, "0.38"},
        {12.5, 0, "12"},     {13.5, 0, "14"},        {2.0 / 3, 10, "0.6666666667"}, {1e-12, 10, "0"},
        {-1.25, 1, "-1.2"},  {1234567.891, 0, "1234568"},
        // The runtime's own general text: its exponent form and plain small numbers.
        {1e15, 0, "1E+15"},  {0.00001, 5, "0.00001"}, {1.5e16, 0, "1.5E+16"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmResults::ResultText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    // Shown in the user's locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(frmResults::ResultText(1234.5, 2), "1234,5");
    EXPECT_EQ(frmResults::ResultText(2.5e15, 0), "2,5E+15");
    QLocale::setDefault(before);
}

TEST_F(ShellWindows, ResultsExcelButtonFollowsTheResultsFileAndTheRightPressPopsTheEditMenu)
{
    mdiMain& main = Main();
    TwoElementsThreeYears(theCase());
    const QString dir = testenv::FreshDir("results");
    theApp().CaseTextPath = dir + "/case.txt";
    frmResults& results = frmResults::instance();
    results.ShowForm();
    Settle();
    EXPECT_TRUE(results.cmdImportToExcel->isHidden());
    testfiles::WriteFile(theApp().CaseTextPath, "1 2\r\n");
    results.NotifyChildActivated();
    EXPECT_FALSE(results.cmdImportToExcel->isHidden());
    QFile::remove(theApp().CaseTextPath);
    results.NotifyChildActivated();
    EXPECT_TRUE(results.cmdImportToExcel->isHidden());

    // A right press sets the active grid; the menu pops up only with a technology set.
    FlexGrid& g = *results.msfExplainedVariablesG1;
    const QPoint cell(g.ColWidth(0) / 15 + g.ColWidth(1) / 15 + 10, 5);
    const struct {
        int count;
        Qt::MouseButton button;
        bool menu;
    } presses[] = {{0, Qt::RightButton, false}, {2, Qt::LeftButton, false}, {2, Qt::RightButton, true}};
    for (const auto& p : presses) {
        theCase().GamsTechnologyCount = p.count;
        theApp().ActiveGrid = 0;
        QTest::mousePress(g.viewport(), p.button, Qt::NoModifier, cell);
        EXPECT_EQ(theApp().ActiveGrid, 5);
        EXPECT_EQ(main.EditMenu()->isVisible(), p.menu) << p.count << " " << p.button;
        main.EditMenu()->hide();
        QTest::mouseRelease(g.viewport(), p.button, Qt::NoModifier, cell);
    }
}
