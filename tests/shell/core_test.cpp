// The side-bar and tab arithmetic, the Edit menus' dispatch, the model log reader and the
// region fill of the properties map.
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "casemodel/NewCase.h"
#include "planning/ModHighlight.h"
#include "platform/ui/ScreenFit.h"
#include "shell/EditMenus.h"
#include "shell/ShellLayout.h"
#include "shell/modFileProperties.h"

#include <gtest/gtest.h>

using namespace zeltan;

// ---- Side bar and tabs ----------------------------------------------------------------------------

TEST(ShellLayout, TabWidthsShareTheStripOnlyWhenTheyMustAndRoundHalvesToEven)
{
    struct Case {
        double strip;
        int n;
        int width;
    };
    const Case cases[] = {
        {15000, 1, 3420},   // one child: the default width
        {15000, 4, 3420},   // 3750 each would be wider than the default
        {15000, 5, 3000},
        {10000, 3, 3333},
        {3421, 2, 1710},    // 1710.5 rounds to the even neighbour
        {3423, 2, 1712},    // 1711.5 likewise
        {3420, 1, 3420},    // exactly the default: not below it
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabWidth(c.strip, c.n, 3420), c.width) << c.strip << " / " << c.n;
    EXPECT_EQ(TabLefts(3, 1710), (std::vector<int>{0, 1710, 3420}));
    EXPECT_THROW(Int16(40000), platform::RunError);
}

// A text shortened in its middle to a room, each character 10 pixels wide (an ellipsis too).
TEST(ShellLayout, ElideMiddleKeepsTheStartAndTheEndAsFarAsTheyFit)
{
    const auto width = [](const QString& text) { return int(text.size()) * 10; };
    const QString pair = QString::fromUcs4(U"\U0001F600");
    const struct {
        QString text;
        int room;
        QString shown;
    } cases[] = {
        {"abcdefgh", 80, "abcdefgh"},        // fits whole
        {"abcdefgh", 79, "abc\u2026fgh"},    // six characters and the ellipsis
        {"abcdefgh", 60, "abc\u2026gh"},     // an odd count keeps one more at the start
        {"abcdefgh", 30, "a\u2026h"},
        {"abcdefgh", 15, "\u2026"},          // nothing but the ellipsis fits
        // A surrogate pair is kept whole or left out whole, at either end.
        {"ab" + pair + "cd" + pair, 60, "ab\u2026d" + pair},
        {"abcdef" + pair + "gh", 70, "abcd\u2026gh"},
        {pair + "cdef", 40, pair + "\u2026f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElideMiddle(c.text, c.room, width), c.shown) << c.text.toStdString() << " in " << c.room;
}

TEST(ShellLayout, SplitterStaysBetweenTheStandardAndTheLargestWidth)
{
    EXPECT_EQ(SplitterBarX(3150, 9000), 6150);
    EXPECT_EQ(SplitterBarX(3150, -500), 3150);
    EXPECT_EQ(SplitterBarX(3150, 600), 3750);
    EXPECT_EQ(SplitterDelta(3150, 9000), 3000);
    EXPECT_EQ(SplitterDelta(3150, -500), 0);
    EXPECT_EQ(SplitterDelta(4000, -2000), -850);
    EXPECT_EQ(SplitterDelta(4000, 300), 300);
}

TEST(ShellLayout, PanelsStackWithOnePixelOverlapAndStayInView)
{
    // Info 2805 high at 0, Model Formulation expanding to 5500, Results contracted (345).
    std::vector<PanelBox> p = {{0, 2805}, {999, 5500}, {999, 345}};
    qint16 over = StackPanels(p, 1, 6000, 15);
    EXPECT_EQ(p[1].top, 2790);
    EXPECT_EQ(p[2].top, 2790 + 5500 - 15);
    EXPECT_EQ(over, 2290);   // 2790 + 5500 - 6000
    // Never more than the panel's top: it must not leave the bar at the top.
    p = {{0, 345}, {0, 8000}, {0, 345}};
    EXPECT_EQ(StackPanels(p, 1, 3000, 15), 330);
    p = {{0, 345}, {0, 345}, {0, 345}};
    EXPECT_EQ(StackPanels(p, 2, 6000, 15), 0);

    // The bar grows: contents scrolled up come down, but not past the top.
    EXPECT_EQ(SideBarResizeShift({{-500, 345}, {-170, 5500}, {5315, 345}}, 1, 8000), -500);
    EXPECT_EQ(SideBarResizeShift({{-500, 345}, {-170, 5500}, {5315, 345}}, 1, 5800), -140);
    // The last expanded panel sticks out at the bottom: the contents go up.
    EXPECT_EQ(SideBarResizeShift({{0, 345}, {330, 5500}, {5815, 345}}, 1, 4000), 330);
    EXPECT_EQ(SideBarResizeShift({{0, 345}, {330, 5500}, {5815, 345}}, 1, 5700), 130);
    EXPECT_EQ(SideBarResizeShift({{0, 345}, {330, 5500}, {5815, 345}}, 1, 9000), 0);
}

// ---- Edit menus ------------------------------------------------------------------------------------

namespace {

struct Recorder : EditTargets {
    struct Ops : GridEditorOps {
        QStringList* log;
        QString name;
        void SelectAll() override { *log << name + ".SelectAll"; }
        void SelectColumn(int c) override { *log << name + ".SelectColumn " + QString::number(c); }
        void SelectRow(int r) override { *log << name + ".SelectRow " + QString::number(r); }
        void Copy() override { *log << name + ".Copy"; }
        bool CleverPaste(bool f) override { *log << name + ".CleverPaste " + QString::number(f); return true; }
        bool CleverPasteR(bool f) override { *log << name + ".CleverPasteR " + QString::number(f); return true; }
    };
    QStringList log;
    std::map<QString, Ops> helpers;
    GridEditorOps* Helper(const QString& name) override
    {
        Ops& ops = helpers[name];
        ops.log = &log;
        ops.name = name;
        return &ops;
    }
    void Call(const QString& window, const QString& member) override { log << window + "." + member; }
    void ShowModal(const QString& window) override { log << "modal " + window; }
    void PrintGrid(const QString& window, const QString& grid, int kind) override
    {
        log << QStringLiteral("print %1.%2 %3").arg(window, grid).arg(kind);
    }
};

}  // namespace

// The main window in a screen's free area, with and without a window manager's frame (1 pixel
// at the sides and the bottom, a 20-pixel title bar).
TEST(ShellLayout, AWindowFitsTheFreeAreaOfTheScreenFrameIncluded)
{
    const QSize opening(1024, 740), minimum(700, 480);
    const auto framed = [](QPoint at, QSize size) {
        return std::pair{QRect(at, size + QSize(2, 21)), QRect(at + QPoint(1, 20), size)};
    };
    const struct {
        const char* what;
        QRect room;
        std::pair<QRect, QRect> window;   // frame, inner area
        QRect fitted;                     // frame's top left, inner size
    } cases[] = {
        {"a large screen keeps it", QRect(0, 0, 1280, 1024), framed({0, 0}, opening), QRect(0, 0, 1024, 740)},
        {"800 x 600, no frame", QRect(0, 0, 800, 600), {QRect(0, 0, 1024, 740), QRect(0, 0, 1024, 740)},
         QRect(0, 0, 800, 600)},
        {"800 x 600, framed", QRect(0, 0, 800, 600), framed({0, 0}, opening), QRect(0, 0, 798, 579)},
        {"placed off the free area (a panel above it)", QRect(0, 30, 800, 570), framed({40, 0}, {798, 579}),
         QRect(0, 30, 798, 549)},
        {"fits, but placed beyond the right edge", QRect(0, 0, 1280, 1024), framed({400, 100}, opening),
         QRect(254, 100, 1024, 740)},
        {"a screen below the minimum: the minimum from the top left", QRect(0, 0, 640, 480),
         framed({10, 10}, opening), QRect(0, 0, 700, 480)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FitWindowFrame(c.window.first, c.window.second, c.room, minimum), c.fitted) << c.what;
}

TEST(EditMenus, CopyPasteAndPrintByGrid)
{
    struct Case {
        int id;
        int currentVariable;
        QStringList copy;
        QStringList paste;
        QString print;
    };
    const Case cases[] = {
        {1, 5, {"GridHelper1.SelectAll", "GridHelper1.Copy"},
         {"GridHelper1.CleverPaste 0", "frmExplanatory1.FromGridToArrayG1", "frmExplanatory1.FillG1Y"},
         "print frmExplanatory1.msfExplanatoryVariables1T 1"},
        {1, 29, {"GridHelper1.SelectAll", "GridHelper1.Copy"},
         {"GridHelper1.CleverPaste 0", "frmExplanatory1.FromGridToArrayG1", "frmExplanatory1.FillG1YR"}, "print frmExplanatory1.msfExplanatoryVariables1T 1"},
        {2, 29, {"GridHelper2.SelectAll", "GridHelper2.Copy"},
         {"GridHelper2.CleverPaste 0", "frmExplanatory1.FromGridToArrayG2", "frmExplanatory1.FillG1TR"}, "print frmExplanatory1.msfExplanatoryVariables1Y 3"},
        {4, 5, {"GridHelper4.SelectAll", "GridHelper4.Copy"},
         {"GridHelper4.CleverPaste 0", "frmExplanatory2.FromGridToArrayG2", "frmExplanatory2.FillG1T"}, "print frmExplanatory2.msfExplanatoryVariables1Y 4"},
        {5, 5, {}, {}, "print frmResults.msfExplainedVariablesG1 1"},
        {8, 5, {"GridHelper8.SelectAll", "GridHelper8.Copy"}, {"GridHelper8.CleverPaste 0", "frmConstraints.FromGridToArrayG2_C3"}, "print frmConstraints.msfConstraint3Y 3"},
        {10, 5, {"GridHelper10.SelectAll", "GridHelper10.Copy"},
         {"GridHelper10.CleverPaste 0", "frmConstraints.FromGridToArrayG2_C4", "frmConstraints.FillG1T_C4"}, "print frmConstraints.msfConstraint4Y 3"},
        {11, 5, {"GridHelper11.SelectColumn 3", "GridHelper11.Copy"},
         {"GridHelper11.CleverPaste 0", "frmConstraints.FromGridToArrayG1_C5", "frmConstraints.FillG1Y_C5"}, "print frmConstraints.msfConstraint5T 1"},
        {15, 5, {"GridHelper15.SelectAll", "GridHelper15.Copy"},
         {"GridHelper15.CleverPaste 0", "frmConstraints.FromGridToArrayG1_C7", "frmConstraints.FillG1Y_C7"}, "print frmConstraints.msfConstraint7T 2"},
        {17, 5, {"GridHelper17.SelectColumn 3", "GridHelper17.Copy"}, {"GridHelper17.CleverPaste 0", "frmConstraints.FromGridToArrayG1_C8"}, "print frmConstraints.msfConstraint8 0"},
        {102, 5, {"GridHelper102.SelectAll", "GridHelper102.Copy"},
         {"GridHelper102.CleverPaste 0", "frmFuelCosts.FromGridToArrayG2", "frmFuelCosts.FillG1T"}, "print frmFuelCosts.msfExplanatoryVariables1Y 103"},
        {6, 5, {}, {}, ""},
        {0, 5, {}, {}, ""},
    };
    CaseModel m;
    AppState fresh;
    NewCase(m, fresh);
    m.GamsTechnologyCount = 2;
    ASSERT_FALSE(InputsDigest(m).isEmpty());
    for (const Case& c : cases) {
        AppState app;
        // The results grid prints a plan of the present inputs only (below).
        MarkResultsCurrent(m, app);
        app.ActiveGrid = c.id;
        app.CurrentVariable = c.currentVariable;
        app.ClickedColumn = 3;
        Recorder r;
        EditCopy(app, r);
        EXPECT_EQ(r.log, c.copy) << c.id;
        r.log.clear();
        EditPaste(app, r);
        EXPECT_EQ(r.log, c.paste) << c.id;
        r.log.clear();
        EditPrint(m, app, r);
        // The results grid shows the plan of this moment before it is copied.
        EXPECT_EQ(r.log.join(""), (c.id == 5 ? "frmResults.FillG1R" : "") + c.print) << c.id;
        r.log.clear();
        EditFillWithGrowthRate(app, r);
        const QString growth = c.id == 1 || c.id == 2 ? "modal frmGrowthDialogG1" : c.id >= 101 ? "modal frmGrowthDialogF1" : "";
        EXPECT_EQ(r.log.join(""), growth) << c.id;
    }
    // Without a technology set nothing prints.
    CaseModel empty;
    AppState app;
    app.ActiveGrid = 5;
    Recorder r;
    EditPrint(empty, app, r);
    EXPECT_TRUE(r.log.isEmpty());

    // The results grid of a plan whose inputs changed, or of none: the reason, and nothing prints.
    for (const bool solved : {true, false}) {
        MarkResultsCurrent(m, app);
        if (solved)
            m.InterestRate += 1;
        else
            app.ResultsDigest.clear();
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, solved ? "an input changed after the last run" : "it was not solved");
        EditPrint(m, app, r);
        EXPECT_TRUE(r.log.isEmpty()) << r.log.join(", ").toStdString();
        EXPECT_EQ(dialogs.asked().back().title, "Print");
    }
}

TEST(EditMenus, Edit1FollowsTheFlagsThenTheNode)
{
    AppState app;
    Recorder r;
    // The fuel-mix dialog's row, then the flag is cleared and the node decides.
    app.PopupFromFuelMixes = 1;
    app.FuelMixesGridCell = 4;
    app.CurrentVariable = 6;
    Edit1Copy(app, r);
    EXPECT_EQ(r.log, QStringList({"SharedGridHelper.SelectRow 4", "SharedGridHelper.Copy"}));
    EXPECT_EQ(app.PopupFromFuelMixes, 0);
    r.log.clear();
    Edit1Paste(app, r);
    EXPECT_EQ(r.log, QStringList({"SharedGridHelper.CleverPaste 0", "frmFactors1.RefreshData", "frmFactors1.RecalculateLastInterval"}));
    r.log.clear();
    app.PopupFromFuelMixes = 1;
    Edit1Paste(app, r);
    EXPECT_EQ(r.log, QStringList({"SharedGridHelper.CleverPasteR 0", "frmFuelMixes1.RefreshData"}));
    r.log.clear();
    app.CurrentVariable = 32;
    app.FuelBoundsGridCell = 2;
    Edit1Copy(app, r);
    EXPECT_EQ(r.log, QStringList({"SharedGridHelper.SelectColumn 2", "SharedGridHelper.Copy"}));
    r.log.clear();
    app.CurrentVariable = 40;
    Edit1Paste(app, r);
    EXPECT_EQ(r.log, QStringList({"SharedGridHelper.CleverPaste 0", "frmExplanatory4.RefreshData"}));
    r.log.clear();
    app.CurrentVariable = 5;   // no dialog of the series editors
    Edit1Copy(app, r);
    Edit1Paste(app, r);
    EXPECT_TRUE(r.log.isEmpty());
    // The data maker: its own grid, no write-back, flag cleared.
    app.PopupFromGenerator = 1;
    Edit1Paste(app, r);
    EXPECT_EQ(r.log, QStringList({"GeneratorGridHelper.CleverPaste 0"}));
    EXPECT_EQ(app.PopupFromGenerator, 0);
}

// ---- Model log -------------------------------------------------------------------------------------

TEST(ModelLog, ItemsEndAtCommasAndLineEndsQuotedItemsKeepCommas)
{
    const QByteArray log = "  first, second\r\n\"a, quoted\" tail,x\rlast\n\nend";
    EXPECT_EQ(ReadLogItems(log), QStringList({"first", "second", "a, quoted", "x", "last", "", "end"}));
    EXPECT_EQ(ReadLogItems(""), QStringList());
}

TEST(ModelLog, ShownFromTheExecutionPhaseOrWholeWhenThereIsNone)
{
    const QByteArray ran = "Compilation\r\n--- Starting execution: elapsed 0:00:00\r\nMODEL STATUS 1, Optimal\r\n";
    EXPECT_EQ(GamsLogText(ran), "--- Starting execution: elapsed 0:00:00\r\nMODEL STATUS 1\r\nOptimal\r\n");
    // A compilation that failed logs its error before any execution: the whole log is shown.
    const QByteArray failed = "*** Error 140 in model.gms\r\nUnknown symbol\r\n";
    EXPECT_EQ(GamsLogText(failed), "*** Error 140 in model.gms\r\nUnknown symbol\r\n");
}

TEST(ModelLog, WholeWordsCaseSensitive)
{
    const QString text = "SOLVER STATUS 1 Normal Completion\nERRORS Error ERROR error Status";
    auto spans = [&](const QString& word) { return WholeWordSpans(text, word); };
    EXPECT_EQ(spans("SOLVER STATUS"), (std::vector<TextSpan>{{0, 13}}));
    EXPECT_EQ(spans("STATUS"), (std::vector<TextSpan>{{7, 6}}));
    EXPECT_TRUE(spans("Normal completion").empty());
    EXPECT_EQ(spans("ERROR"), (std::vector<TextSpan>{{47, 5}}));   // not ERRORS
    EXPECT_EQ(spans("Error"), (std::vector<TextSpan>{{41, 5}}));
    EXPECT_EQ(spans("Status"), (std::vector<TextSpan>{{59, 6}}));
    EXPECT_TRUE(spans("  ").empty());
    EXPECT_EQ(StatusWords(), QStringList({"MODEL STATUS", "SOLVER STATUS", "STATUS", "Status", "Normal completion"}));
    EXPECT_EQ(ErrorWords(), QStringList({"ERROR", "Error"}));
}

// ---- Region fill -------------------------------------------------------------------------------------

TEST(RegionFill, FourConnectedFillStopsAtADiagonalBorder)
{
    // A one-pixel diagonal black line: 4-connected filling stays on its side.
    Raster r(6, 6, kRegionBaseRgb);
    for (int i = 0; i < 6; ++i)
        r.SetPixel(i, 5 - i, kRegionBorderRgb);
    FloodFill4(r, 0, 0, kRegionRedRgb);
    int red = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (r.Pixel(x, y) == kRegionRedRgb) {
                ++red;
                EXPECT_LT(x + y, 5);
            }
    EXPECT_EQ(red, 15);
    // Filling again with the colour already there ends; a seed on black paints nothing.
    FloodFill4(r, 0, 0, kRegionRedRgb);
    FloodFill4(r, 0, 5, kRegionBaseRgb);
    EXPECT_EQ(r.Pixel(0, 5), kRegionBorderRgb);
}

TEST(RegionFill, TableAsDesigned)
{
    const RegionTable t = FillRegionTable();
    EXPECT_EQ(t.RegionNames[1], "Germany");
    EXPECT_EQ(t.RegionNames[5], "FYROM");
    EXPECT_EQ(t.RegionNames[6], "Greece");
    EXPECT_EQ((std::array<int, 7>{0, 1, 3, 1, 1, 1, 7}), t.RegionPointCount);
    EXPECT_EQ(t.Seeds[2][2].x, 140);
    EXPECT_EQ(t.Seeds[6][7].y, 335);
    Raster r(10, 10);
    FillRegion(r, t, kRegionRedRgb, 0);   // no seeds: nothing painted
    EXPECT_EQ(r.Pixel(0, 0), 0xFFFFFFu);
}
