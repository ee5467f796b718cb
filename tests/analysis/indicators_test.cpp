// The sustainability-indicator windows: their rules without windows, and each window opened as the
// user opens it (the input tree, the indicator boxes) and driven by keys and mouse, in the C and
// a German locale; values entered survive saving and opening the case. Each window leaves a
// picture of itself in the working folder.
#include "FixtureCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "UserInput.h"
#include "analysis/AnalysisWindows.h"
#include "analysis/IndicatorRules.h"
#include "analysis/WeightModel.h"
#include "analysis/frmAddedValue.h"
#include "analysis/frmPriceOfImportedEnergy.h"
#include "analysis/frmProtectedArea.h"
#include "analysis/frmRateOfDeforestation.h"
#include "analysis/frmRelevantIndicators.h"
#include "analysis/frmRelevantIndicatorsTables.h"
#include "casemodel/CaseFile.h"
#include "casemodel/IndicatorTable.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/setup/SetupWindows.h"
#include "platform/runtime/Files.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "shell/InputTree.h"
#include "utils/MainServices.h"
#include "utils/WindowOpeners.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>
#include <cstring>

using namespace zeltan;
using namespace userinput;
using platform::FlexGrid;

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

// Types into a focused text box as the user does, one key per character.
void TypeInto(FlatText* box, const QString& text)
{
    // The keys go to the inner edit control, and nothing is cleared first: typing X into a box
    // that holds Hg gives HgX. A test that must replace the text calls ClearBox before.
    box->MyTxt->setFocus();
    for (QChar ch : text)
        Key(box->MyTxt->Edit(), 0, QString(ch));
}

// Empties the box as a user would: End puts the caret behind the text, then one Backspace goes out
// per character. The count is taken once at the start, because the text shrinks with each key. The
// closing check makes a key without effect fail here and not in some later comparison.
void ClearBox(FlatText* box)
{
    box->MyTxt->setFocus();
    Key(box->MyTxt->Edit(), Qt::Key_End);
    for (int i = int(box->Text().size()); i > 0; --i)
        Key(box->MyTxt->Edit(), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_TRUE(box->Text().isEmpty());
}

// Pending events run first, so that the picture shows the window after its last changes; a picture
// that cannot be written fails the test.
void SavePicture(QWidget& w, const QString& name)
{
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().toImage().save(name + ".png")) << qPrintable(name);
}

// Three elements, four fuels, four years.
void SmallCase(CaseModel& m)
{
    // Many expected numbers below rest on these sizes: 4 fuels by 4 years give the 16 rows of
    // indicator 2's table, the 4 years give the 4 rows of indicator 8's, and the 3 elements give
    // the 3 rows of the tables of indicators 3, 5 and 23.
    m.YearCount = 4;
    m.FuelCount = 4;
    const char* fuels[] = {"Diesel oil", "Heavy fuel oil", "Natural gas", "Biomass"};
    for (int f = 1; f <= 4; ++f)
        m.FuelNames(f) = fuels[f - 1];
    m.GamsTechnologyCount = 3;
    SizePerElementArrays(m);
    m.ElementNames.ReDim(3);
    m.ElementNames(1) = "Steam turbine E 1 Sector 1";
    m.ElementNames(2) = "Diesel engine E 1 Sector 1";
    m.ElementNames(3) = "Wind turbine E 1 Sector 1";
}

// Primary-source rows with the given source numbers, named "Source <n>".
void SourceRows(CaseModel& m, const std::vector<int>& sources)
{
    // Six names cover the highest source number the tests use. The list may repeat a source, as
    // {3, 1, 3, 2} does. Only the rows change here: the protected areas keep their old order until
    // AlignProtectedAreaToSources runs or a window brings them into line.
    SizeSourceNames(m, 6);
    for (int s = 1; s <= 6; ++s)
        m.SourceNames(s) = QStringLiteral("Source %1").arg(s);
    m.PrimaryFormCount = int(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
        m.PrimaryForms(int(i) + 1).Source = sources[i];
}

// A main window that records the help topics it is asked to show.
class HelpRecorder : public MainServices {
public:
    QStringList topics;
    // Counts the AddChild calls, which tells a window that was added anew from one that was only
    // brought forward.
    int added = 0;
    void AddChild(platform::Form* child) override
    {
        ++added;
        child->show();
    }
    void RegMDIChild(platform::Form*) override {}
    void RefitAndActivateChild(const QString&) override {}
    void RefreshActiveForm() override {}
    platform::Form* ActiveChild() const override { return nullptr; }
    void ShowCaseName(const QString&) override {}
    QString StatusText() const override { return {}; }
    quint32 StatusColor() const override { return 0; }
    void ClearStatus() override {}
    void PopupEditMenu() override {}
    void PopupEdit1At(const QPoint&) override {}
    void ShowHelpTopic(const QString& topic) override { topics << topic; }
    void ShowBookTopic(const QString&) override {}
    void ShowTechDetails(int) override {}
    void HideTechDetails() override {}
    // A reference has to be returned and this class holds no observer, so a call ends the test
    // program.
    RunObserver& Runner() override { std::abort(); }
};

// Gives each test a new case in the C locale with the sizes of SmallCase, and unloads the forms
// afterwards so that no window carries over into the next test. theCase() and theApp() are shared
// by all tests, which is why SetUp fills them again each time. A test that needs a main window
// installs its own; TearDown withdraws it.
class Indicators : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        NewCase(theCase(), theApp());
        InitUnits(theApp());
        FillHelpKeys(theApp());
        RegisterAnalysisWindows();
        SmallCase(theCase());
        // Cleared after the other steps, so that a flag found set later comes from the test and
        // not from the set-up.
        theApp().CaseDirty = false;
    }
    void TearDown() override
    {
        // Withdrawn before the forms are unloaded: the HelpRecorder is a local of the test body
        // and no longer exists here, so nothing may reach it through the stored pointer.
        SetMainWindow(nullptr);
        QLocale::setDefault(QLocale::c());
        platform::UnloadAllForms();
        controlinput::RunDeferredDeletes();
    }
    // Checks box n of the relevant-indicators window and runs drive on the input window it opens.
    template <class W>
    bool CheckAndDrive(int n, const std::function<void(W&)>& drive)
    {
        // The drive is queued before the press, because the press does not return while the modal
        // window is up; the queued call runs inside that window's event loop. The press toggles
        // the box, so it must be unmarked beforehand. The result is false when no window of type W
        // was found.
        bool opened = false;
        Later([&] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!w)
                return;
            opened = true;
            QApplication::processEvents();
            drive(*w);
            // The drive may have closed the window itself, for example with cmdOK, so it is looked
            // up again rather than reached through w. Closing it ends the modal loop, without
            // which the press would not return.
            if (auto* still = qobject_cast<W*>(QApplication::activeModalWidget()))
                still->close();
        });
        Press(frmRelevantIndicators::instance().chG1[std::size_t(n)]);
        controlinput::RunDeferredDeletes();
        return opened;
    }
    // No window here asks the user anything unless a test expects it.
    ScriptedDialogs dialogs;
};

}  // namespace

// ---- Rules ---------------------------------------------------------------------------------------

TEST_F(Indicators, InputWindowsAndCaptionsOfTheBoxes)
{
    // Covers the three indicators with a window of their own (5, 21 and 26) and three of those
    // that share the table window; the loop below adds numbers without an input window, among them
    // 0, which lies before the first indicator.
    const std::map<int, QString> windows{{2, "frmRelevantIndicatorsTables"}, {5, "frmAddedValue"},
                                         {8, "frmRelevantIndicatorsTables"}, {21, "frmProtectedArea"},
                                         {25, "frmRelevantIndicatorsTables"}, {26, "frmRateOfDeforestation"}};
    for (const auto& [n, window] : windows)
        EXPECT_EQ(IndicatorInputWindow(n), window) << n;
    for (int n : {0, 1, 6, 7, 10, 11, 20, 27})
        EXPECT_TRUE(IndicatorInputWindow(n).isEmpty()) << n;

    // A contaminant without a name shows no empty place between two dashes.
    CaseModel& m = theCase();
    m.ContaminantName(2) = "Lead";
    // A name of blanks counts as no name, so contaminant 3 gets the same form of caption as the
    // unnamed contaminant 1. Boxes 23 to 25 belong to contaminants 1 to 3.
    m.ContaminantName(3) = "  ";
    EXPECT_EQ(IndicatorBoxCaption(m, 23).toStdString(), "Contaminant 1 - (kg/MWh)");
    EXPECT_EQ(IndicatorBoxCaption(m, 24).toStdString(), "Contaminant 2 - Lead - (kg/MWh)");
    EXPECT_EQ(IndicatorBoxCaption(m, 25).toStdString(), "Contaminant 3 - (kg/MWh)");
    EXPECT_EQ(IndicatorBoxCaption(m, 21), "Protected area affected (ha) ");
}

TEST_F(Indicators, TableRowsMapToFuelsYearsAndElements)
{
    CaseModel& m = theCase();
    m.FuelCount = 18;
    m.YearCount = 3;
    // The table runs fuel by fuel and, within a fuel, year by year, with rows counted from 0. With
    // 3 years, row r is fuel r / 3 + 1 and year r % 3 + 1: the last of the 54 rows, 53, is fuel
    // 18, year 3.
    const IndicatorTableLayout t = LayOutIndicatorTable(m, 2);
    EXPECT_EQ(t.rows, 54);
    EXPECT_EQ(t.captions, QStringList({"Fuel", "Year"}));
    EXPECT_TRUE(t.growthPanel);
    // Fuel 2, year 1 is row 3; fuel 2, year 3 row 5.
    EXPECT_EQ(IndicatorTableLabel(m, 2, 3, 0), m.FuelNames(2));
    EXPECT_EQ(IndicatorTableLabel(m, 2, 3, 1), "1");
    StoreIndicatorTableValue(m, 2, 5, 12.5);
    EXPECT_EQ(m.ResourceRemaining(2, 3), 12.5);

    struct Row {
        int n;
        int rows;
        bool growth;
    };
    // Indicator 3 has a row per element and indicator 8 a row per year, three of each here;
    // indicator 1 has no table and so no rows.
    for (const Row& r : {Row{3, 3, false}, Row{22, 3, false}, Row{8, 3, true}, Row{9, 3, true}, Row{1, 0, false}})
        EXPECT_EQ(LayOutIndicatorTable(m, r.n).rows, r.rows) << r.n;
    // Rows count from 0 and the model's arrays from 1, so row 1 is element 2.
    StoreIndicatorTableValue(m, 24, 1, 7);
    EXPECT_EQ(m.Contaminant2Discharge(2), 7);
    // Rows outside the table change nothing.
    StoreIndicatorTableValue(m, 3, 3, 9);
    StoreIndicatorTableValue(m, 3, -1, 9);
    StoreIndicatorTableValue(m, 8, 20, 9);
    // Row 3 would be a fourth element and row -1 an element 0; the sum would show a 9 that landed
    // in one of the three real ones.
    EXPECT_EQ(m.JobCreation(1) + m.JobCreation(2) + m.JobCreation(3), 0);
}

TEST_F(Indicators, GrowthFillStartsFromTheCaseAndShowsTwoDecimals)
{
    CaseModel& m = theCase();
    m.RegionGDP(1) = 100;
    // The first year is the base and is not rewritten, so 4 years return 3 rows, beginning at row
    // 1. At 10 % the value 100 grows to 110, 121 and 133.1, the last shown as 133.10.
    const std::vector<FilledRow> rows = FillIndicatorTableGrowth(m, 8, 0, 10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].row, 1);
    EXPECT_EQ(rows[2].text, "133.10");
    EXPECT_DOUBLE_EQ(m.RegionGDP(2), 110);
    EXPECT_DOUBLE_EQ(m.RegionGDP(4), 133.1);
    EXPECT_EQ(m.RegionGDP(1), 100);

    // Indicator 2 from a row in the third year of fuel 3: years 2 to 4 of fuel 3 only.
    m.ResourceRemaining(3, 1) = 0.5;
    // The row only selects the fuel: row 10 is fuel 10 / 4 + 1 = 3 in its third year, yet the fill
    // begins at that fuel's second year, row 9. Rate 0 repeats the first year's 0.5, shown without
    // a leading zero.
    const std::vector<FilledRow> fuel = FillIndicatorTableGrowth(m, 2, 2 * 4 + 2, 0);
    ASSERT_EQ(fuel.size(), 3u);
    EXPECT_EQ(fuel[0].row, 9);
    EXPECT_EQ(fuel[0].text, ".50");
    EXPECT_EQ(m.ResourceRemaining(3, 4), 0.5);
    // Fuel 4 follows directly at row 12; its 0 shows that the fill stopped at the last year of
    // fuel 3.
    EXPECT_EQ(m.ResourceRemaining(4, 2), 0);
    // Indicator 3 holds one value per element, so there are no years to grow over.
    EXPECT_TRUE(FillIndicatorTableGrowth(m, 3, 0, 10).empty());

    // The shown text in a German locale is read back in that locale.
    const std::vector<GrownYear> de = GrowYearSeries(1234.567, 0, 2, kGerman);
    // The number kept is the one the text shows, so 1234.567 comes back rounded to two decimals.
    EXPECT_EQ(de[0].text, "1234,57");
    EXPECT_DOUBLE_EQ(de[0].value, 1234.57);
}

TEST_F(Indicators, GrowthFillThatWouldOverflowIsRefusedNamingTheYearAndStoresNothing)
{
    CaseModel& m = theCase();
    m.RegionGDP(1) = 1e300;
    m.RegionGDP(2) = 7;
    // Announced before the call, because the message box comes up while the fill is running.
    dialogs.ExpectMsgBox(1, QStringLiteral("year 3"));
    // A rate of 1e8 % multiplies by about 1e6 a year: 1e300 gives 1e306 in year 2, but year 3
    // would need 1e312, beyond a double's limit of about 1.8e308. Year 2 can be computed and must
    // still not be stored, so the 7 stays.
    EXPECT_TRUE(FillIndicatorTableGrowth(m, 8, 0, 1e8).empty());
    EXPECT_EQ(m.RegionGDP(2), 7);
    EXPECT_EQ(m.RegionGDP(3), 0);

    m.ResourceRemaining(3, 1) = 1e300;
    dialogs.ExpectMsgBox(1, QStringLiteral("year 2"));
    // Row 8 is the first year of fuel 3. A rate of 1e12 % multiplies by about 1e10, so 1e300
    // already overflows in year 2.
    EXPECT_TRUE(FillIndicatorTableGrowth(m, 2, 2 * 4, 1e12).empty());
    EXPECT_EQ(m.ResourceRemaining(3, 2), 0);
}

TEST_F(Indicators, NumberBoxesAlwaysUseThePoint)
{
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that cannot continue the number, so the comma in 12,5
    // ends it at 12. Text without a number at its start gives 0, not the 99 passed as second
    // argument.
    for (const Case& c : {Case{"12.5", 12.5}, Case{"12abc", 12}, Case{"abc", 0}, Case{"", 0}, Case{"12,5", 12},
                          Case{"-0.25", -0.25}})
        EXPECT_EQ(NumberBoxValue(QString::fromLatin1(c.text), 99), c.value) << c.text;
    // The second argument is returned only here, where the number is too large for a double.
    EXPECT_EQ(NumberBoxValue(QStringLiteral("1e999"), 99), 99);
    QLocale::setDefault(kGerman);
    // Even with a German default locale the text has the point; with a comma, reading it back
    // would stop at 1234.
    EXPECT_EQ(NumberBoxText(1234.5678), "1234.5678");
}

TEST_F(Indicators, ProtectedAreaStaysWithItsSourceWhenTheRowsChange)
{
    CaseModel& m = theCase();
    SourceRows(m, {3, 1, 3, 2});
    // The distinct sources stand in the order of their first row, and position i of
    // ProtectedAreaPerSource belongs to the i-th of them, not to source number i.
    EXPECT_EQ(DistinctPrimarySources(m), (std::vector<int>{3, 1, 2}));
    AlignProtectedAreaToSources(m);
    ASSERT_EQ(m.ProtectedSourceCount, 3);
    m.ProtectedAreaPerSource(1) = 30;  // source 3
    m.ProtectedAreaPerSource(2) = 10;  // source 1
    m.ProtectedAreaPerSource(3) = 20;  // source 2

    // Rows become 2, 5, 3: source 1 is gone, source 5 is new.
    SourceRows(m, {2, 5, 3});
    // Values move by source number: 20 goes with source 2 from position 3 to 1, and 30 with source
    // 3 from position 1 to 3. The new source 5 starts at 0, and the 10 of source 1 is dropped.
    AlignProtectedAreaToSources(m);
    EXPECT_EQ(m.ProtectedSourceCount, 3);
    EXPECT_EQ(m.ProtectedSourceNumbers, (std::vector<int>{2, 5, 3}));
    EXPECT_EQ(m.ProtectedAreaPerSource(1), 20);
    EXPECT_EQ(m.ProtectedAreaPerSource(2), 0);
    EXPECT_EQ(m.ProtectedAreaPerSource(3), 30);
    EXPECT_EQ(m.ProtectedAreaPerSource(4), 0);

    // A case read from a file: its values belong to the distinct sources of its own rows.
    AppState& app = theApp();
    app.SavePath = testenv::FreshDir("protected") + "/p.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    // The message comes up while the file is opened but does not stop the case from being read,
    // hence the check for any status other than Refused.
    dialogs.ExpectMsgBox(1, QStringLiteral("cannot be matched"));
    ASSERT_NE(OpenCaseFile(app.SavePath, theCase(), app).status, CaseReadStatus::Refused);
    CaseModel& read = theCase();
    EXPECT_EQ(read.ProtectedSourceNumbers, (std::vector<int>{2, 5, 3}));
    SourceRows(read, {3, 2});
    AlignProtectedAreaToSources(read);
    // Following the sources is only possible because opening restored their numbers: 30 moves from
    // position 3 to 1, and 20 from position 1 to 2.
    EXPECT_EQ(read.ProtectedAreaPerSource(1), 30);
    EXPECT_EQ(read.ProtectedAreaPerSource(2), 20);
}

TEST_F(Indicators, HelpPageCarriesEveryAnchorTheWindowsAskFor)
{
    QFile page(qEnvironmentVariable("ZELTAN_PROGRAM_DIR") + "/ZMARA.htm");
    // The page is looked up in the folder that ZELTAN_PROGRAM_DIR names, so the variable must be
    // set for this test to pass.
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QStringList anchors{"MA", "sust_ind", "re_ind", "soc_ind", "ec_ind", "en_ind", "weights", "target", "direction"};
    for (int n = 1; n <= MaxIndicators; ++n)
        anchors << theApp().IndicatorHelpKeys(n) << QString::fromLatin1(Indicator(n).code);
    // Exactly one: without the anchor a help request finds no place on the page, and with two the
    // target would be ambiguous.
    for (const QString& a : anchors)
        EXPECT_EQ(html.count(QStringLiteral("name=\"%1\"").arg(a)), 1) << qPrintable(a);
}

// ---- Relevant indicators window ---------------------------------------------------------------------

TEST_F(Indicators, TreeNodeOpensTheWindowWithTheMarksOfTheCaseAndNoInputWindow)
{
    HelpRecorder main;
    SetMainWindow(&main);
    CaseModel& m = theCase();
    m.IndicatorChosen(2) = true;
    m.IndicatorChosen(26) = true;
    const int node = NodeIndexByKey(QStringLiteral("TreeViewExplanatoryG1_?_Root5"));
    const TreeClickAction a = ClickInputNode(node, QStringLiteral("Sustainability indicators (criteria)"), m, theApp(), false);
    ASSERT_EQ(a.kind, TreeClickAction::ShowChild);
    // Cleared after the tree click, so that the check further down speaks of the window alone:
    // opening it and toggling marks leave the flag false.
    theApp().CaseDirty = false;
    OpenWindow(a.window, OpenMode::Child);
    // Boxes 2 and 26 have input windows and are marked in the case; filling in their marks must
    // not open those windows as a press does.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    frmRelevantIndicators* w = frmRelevantIndicators::loaded();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(main.added, 1);
    for (int n = 1; n <= MaxIndicators; ++n)
        EXPECT_EQ(w->chG1[std::size_t(n)]->value(), n == 2 || n == 26 ? 1 : 0) << n;
    EXPECT_EQ(w->chG1[6]->Caption(), IndicatorCaption(6));
    EXPECT_EQ(w->chG1[25]->Caption().toStdString(), "Contaminant 3 - (kg/MWh)");

    // Box 1 has no input window: only the mark changes, and its release shows its help topic.
    Press(w->chG1[1]);
    EXPECT_TRUE(m.IndicatorChosen(1));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    w->chG1[1]->setFocus();
    // Space toggles the box as the mouse does, so the mark that the press set goes off again.
    Key(w->chG1[1], Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(m.IndicatorChosen(1));
    EXPECT_EQ(w->chG1[1]->value(), 0);
    Press(w->GroupLabel[2]);
    // Two topics only: r1 from the mouse release on box 1 and ec_ind from the group label. The
    // Space key between them adds none.
    EXPECT_EQ(main.topics, QStringList({"r1", "ec_ind"}));
    EXPECT_FALSE(theApp().CaseDirty);
    w->resize(760, 680);
    SavePicture(*w, "frmRelevantIndicators");

    // A second showing only brings it forward; after closing, it is added anew.
    w->ShowForm();
    EXPECT_EQ(main.added, 1);
    w->Unload();
    controlinput::RunDeferredDeletes();
    // The unloaded window may no longer be used through w, so instance() is asked again.
    frmRelevantIndicators::instance().ShowForm();
    EXPECT_EQ(main.added, 2);
}

TEST_F(Indicators, ContaminantNamesReachTheBoxesAtEveryKeyAndTitleTheTable)
{
    frmRelevantIndicators& w = frmRelevantIndicators::instance();
    w.ShowForm();
    // Queued before the press, as btnConNames opens the names window modally and the press returns
    // only after d.close().
    Later([&] {
        frmContaminantDlg& d = frmContaminantDlg::instance();
        TypeInto(d.txtcontaminant[1], "Hg");
        // Checked while the names window is still open: the box behind it follows each key, not
        // the closing.
        EXPECT_EQ(w.chG1[23]->Caption(), "Contaminant 1 - Hg - (kg/MWh)");
        TypeInto(d.txtcontaminant[1], "X");
        EXPECT_EQ(theCase().ContaminantName(1), "HgX");
        SavePicture(d, "frmContaminantDlg");
        d.close();
    });
    Press(w.btnConNames);
    EXPECT_EQ(w.chG1[23]->Caption(), "Contaminant 1 - HgX - (kg/MWh)");

    EXPECT_TRUE(CheckAndDrive<frmRelevantIndicatorsTables>(23, [](frmRelevantIndicatorsTables& t) {
        EXPECT_EQ(t.Caption(), "Contaminant 1 - HgX - (kg/MWh)");
        // The name appears in the window's caption only; the title above the table keeps the
        // contaminant's number.
        EXPECT_EQ(t.lbBoxTitle->Caption(),
                  "Contaminant 1 discharges in liquid effluents from energy systems (kg/MWh of produced energy)");
        EXPECT_EQ(t.PEGrid->Rows(), 3);
        EXPECT_FALSE(t.Picture2->Visible());
    }));
    EXPECT_TRUE(theCase().IndicatorChosen(23));
    // The indicators with a table share one window class, and CurrentIndicator tells it which of
    // them to show.
    EXPECT_EQ(theApp().CurrentIndicator, 23);
}

// ---- Indicator input tables ---------------------------------------------------------------------------

TEST_F(Indicators, TablesStoreTypedCellsDeleteAndGrowthFill)
{
    frmRelevantIndicators& w = frmRelevantIndicators::instance();
    w.ShowForm();
    // Indicator 2: fuel 2, year 3 is row 6 of a table of 4 years.
    EXPECT_TRUE(CheckAndDrive<frmRelevantIndicatorsTables>(2, [](frmRelevantIndicatorsTables& t) {
        EXPECT_EQ(t.Caption(), IndicatorCaption(2));
        ASSERT_EQ(t.PEGrid->Rows(), 16);
        EXPECT_EQ(t.lblColumn[0]->Caption(), "Fuel");
        EXPECT_EQ(t.lblColumn[1]->Caption(), "Year");
        EXPECT_FALSE(t.lblColumn[2]->Visible());
        // Row 6 is (2 - 1) * 4 + (3 - 1), with rows counted from 0; the value stands in column 2,
        // behind the fuel and the year. After the entry the current cell is one row further down.
        TypeIntoCell(t.PEGrid, t.findChild<platform::TextBox*>("txtEditar"), 6, 2, QStringLiteral("12.5"));
        EXPECT_EQ(theCase().ResourceRemaining(2, 3), 12.5);
        EXPECT_EQ(t.PEGrid->Row(), 7);
    }));

    // Indicator 8: year 1 from the case, rate 10.
    theCase().RegionGDP(1) = 100;
    theCase().JobCreation(2) = 4;
    EXPECT_TRUE(CheckAndDrive<frmRelevantIndicatorsTables>(8, [](frmRelevantIndicatorsTables& t) {
        EXPECT_TRUE(t.Picture2->Visible());
        ClearBox(t.txtGrowthRate);
        TypeInto(t.txtGrowthRate, "10");
        Press(t.btnGrRate);
        // Year 1 is shown as the case holds it, while the filled years carry two decimals.
        EXPECT_EQ(Column(*t.PEGrid, 1), QStringList({"100", "110.00", "121.00", "133.10"}));
        EXPECT_DOUBLE_EQ(theCase().RegionGDP(4), 133.1);
        SavePicture(t, "frmRelevantIndicatorsTables");
    }));

    // Indicator 3: Delete on the value of element 2 stores 0.
    EXPECT_TRUE(CheckAndDrive<frmRelevantIndicatorsTables>(3, [](frmRelevantIndicatorsTables& t) {
        EXPECT_EQ(Column(*t.PEGrid, 1), QStringList({"0", "4", "0"}));
        // Row 1 is element 2, whose 4 was put into the case above; the value stands in column 1.
        ClickCell(t.PEGrid, 1, 1);
        Key(t.PEGrid, Qt::Key_Delete);
        EXPECT_EQ(theCase().JobCreation(2), 0);
    }));
    // Unchecking keeps the data; checking again shows them.
    Press(w.chG1[8]);
    EXPECT_FALSE(theCase().IndicatorChosen(8));
    EXPECT_TRUE(CheckAndDrive<frmRelevantIndicatorsTables>(8, [](frmRelevantIndicatorsTables& t) {
        // The texts are made afresh from the stored values, so 110.00 of the fill now reads 110
        // and 133.10 reads 133.1.
        EXPECT_EQ(Column(*t.PEGrid, 1), QStringList({"100", "110", "121", "133.1"}));
    }));
}

TEST_F(Indicators, TablesInAGermanLocaleTakeTheLocalesNumbers)
{
    QLocale::setDefault(kGerman);
    theCase().RegionPopulation(1) = 2.5;
    frmRelevantIndicators::instance().ShowForm();
    EXPECT_TRUE(CheckAndDrive<frmRelevantIndicatorsTables>(9, [](frmRelevantIndicatorsTables& t) {
        // Grids follow the locale in what they show and in what they read, unlike the number boxes
        // beside some of them, which keep the point. Row 1 is year 2.
        EXPECT_EQ(t.PEGrid->TextMatrix(0, 1), "2,5");
        TypeIntoCell(t.PEGrid, t.findChild<platform::TextBox*>("txtEditar"), 1, 1, QStringLiteral("7,25"));
        EXPECT_EQ(theCase().RegionPopulation(2), 7.25);
    }));
}

// ---- Deforestation, protected area, added value -----------------------------------------------------

TEST_F(Indicators, DeforestationBoxesKeepTheirValuesInEveryLocaleAndStoreEveryKey)
{
    CaseModel& m = theCase();
    const double exact = 0.1 + 0.2;  // needs 17 digits
    m.ForestAreaEndYear = 1234.5678;
    m.ForestAreaPresentYear = exact;
    m.FuelwoodProduction(1) = 1000;
    QLocale::setDefault(kGerman);
    frmRelevantIndicators::instance().ShowForm();
    EXPECT_TRUE(CheckAndDrive<frmRateOfDeforestation>(26, [&](frmRateOfDeforestation& w) {
        EXPECT_EQ(w.txtFAF->Text(), "1234.5678");
        EXPECT_EQ(m.ForestAreaEndYear, 1234.5678);
        // Opening the window alone must not write to the case: a shortened box text stored back
        // would turn 0.30000000000000004 into 0.3.
        EXPECT_EQ(m.ForestAreaPresentYear, exact);
        // Fuelwood grows by half each year; the fellings grid stays as it was.
        ClearBox(w.txtGrowthRate[0]);
        TypeInto(w.txtGrowthRate[0], "50");
        Press(w.btnGrRate[0]);
        // Each year is 1.5 times the one before: 1000, 1500, 2250, 3375. Filled cells have two
        // decimals and the German comma.
        EXPECT_EQ(Column(*w.PEGrid, 1), QStringList({"1000", "1500,00", "2250,00", "3375,00"}));
        EXPECT_EQ(Column(*w.PEGrid1, 1), QStringList({"0", "0", "0", "0"}));
        EXPECT_EQ(m.FuelwoodProduction(4), 3375);
        // Every key is stored; text that does not start with a number stores 0.
        ClearBox(w.txtFAP);
        EXPECT_EQ(m.ForestAreaPresentYear, 0);
        TypeInto(w.txtFAP, "12x");
        EXPECT_EQ(m.ForestAreaPresentYear, 12);
        TypeInto(w.txtFAP, "5");
        // The box now holds 12x5, and reading still stops at the x.
        EXPECT_EQ(m.ForestAreaPresentYear, 12);
        TypeIntoCell(w.PEGrid1, w.findChild<platform::TextBox*>("txtEditar1"), 2, 1, QStringLiteral("3,5"));
        EXPECT_EQ(m.ForestFellings(3), 3.5);
        SavePicture(w, "frmRateOfDeforestation");
    }));
    // Looked at after the window has closed: the fill was stored at once, without a confirming
    // button, and closing took nothing back.
    EXPECT_EQ(m.FuelwoodProduction(2), 1500);
}

TEST_F(Indicators, AGrowthFillRefusedForOverflowLeavesTheGridDrawing)
{
    // Each fill window with a first value that a rate of 10^8 % carries beyond a double by year 3.
    CaseModel& m = theCase();
    m.FuelwoodProduction(1) = 1e300;
    m.ForestFellings(1) = 1e300;
    m.ResourceRemaining(1, 1) = 1e300;
    m.RegionGDP(1) = 1e300;
    m.RegionPopulation(1) = 1e300;
    frmRelevantIndicators::instance().ShowForm();
    // Redraw must be on again after a refused fill as after a completed one; a grid left with it
    // off would take typed values without showing them.
    auto refusedFill = [this](FlatText* rate, StdButton* fill, FlexGrid* grid) {
        ClearBox(rate);
        TypeInto(rate, "100000000");
        dialogs.ExpectMsgBox(1, QStringLiteral("year 3"));
        Press(fill);
        EXPECT_TRUE(grid->Redraw());
    };
    EXPECT_TRUE(CheckAndDrive<frmRateOfDeforestation>(26, [&](frmRateOfDeforestation& w) {
        // Index 0 of the rate boxes and buttons belongs to the fuelwood grid, index 1 to the
        // fellings grid, so both fills are refused in turn.
        refusedFill(w.txtGrowthRate[0], w.btnGrRate[0], w.PEGrid);
        refusedFill(w.txtGrowthRate[1], w.btnGrRate[1], w.PEGrid1);
        EXPECT_EQ(m.ForestFellings(3), 0);
        // A typed value shows at once.
        TypeIntoCell(w.PEGrid, w.findChild<platform::TextBox*>("txtEditar"), 1, 1, QStringLiteral("5"));
        EXPECT_EQ(m.FuelwoodProduction(2), 5);
        EXPECT_TRUE(w.PEGrid->Redraw());
    }));
    // These indicators share one window and one fill button; the trace puts the indicator's number
    // into the output of a failure.
    for (int n : {2, 8, 9}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(CheckAndDrive<frmRelevantIndicatorsTables>(
            n, [&](frmRelevantIndicatorsTables& t) { refusedFill(t.txtGrowthRate, t.btnGrRate, t.PEGrid); }));
    }
    EXPECT_EQ(m.RegionGDP(3), 0);
}

TEST_F(Indicators, ProtectedAreaListsDistinctSourcesAndStoresByPosition)
{
    CaseModel& m = theCase();
    SourceRows(m, {3, 1, 3, 2});
    frmRelevantIndicators::instance().ShowForm();
    EXPECT_TRUE(CheckAndDrive<frmProtectedArea>(21, [&](frmProtectedArea& w) {
        EXPECT_EQ(Column(*w.PEGrid1, 0), QStringList({"Source 3", "Source 1", "Source 2"}));
        EXPECT_EQ(Column(*w.PEGrid, 0), QStringList({m.ElementNames(1), m.ElementNames(2), m.ElementNames(3)}));
        // Row 1 of PEGrid1 is the second distinct source, which is source 1, and row 2 of PEGrid
        // is element 3.
        TypeIntoCell(w.PEGrid1, w.findChild<platform::TextBox*>("txtEditar1"), 1, 1, QStringLiteral("0.75"));
        TypeIntoCell(w.PEGrid, w.findChild<platform::TextBox*>("txtEditar"), 2, 1, QStringLiteral("0.01"));
        SavePicture(w, "frmProtectedArea");
        Press(w.cmdOK);
    }));
    EXPECT_EQ(m.ProtectedAreaPerSource(2), 0.75);
    EXPECT_EQ(m.ProtectedAreaPerCapacity(3), 0.01);

    // The source rows change: source 1 comes first now; its value goes with it.
    SourceRows(m, {1, 2});
    Press(frmRelevantIndicators::instance().chG1[21]);  // unchecked
    EXPECT_TRUE(CheckAndDrive<frmProtectedArea>(21, [&](frmProtectedArea& w) {
        EXPECT_EQ(Column(*w.PEGrid1, 0), QStringList({"Source 1", "Source 2"}));
        // The 0.75 was stored at position 2 and now stands at position 1, because opening the
        // window aligned the values with the new rows. Source 2 shows its own 0.
        EXPECT_EQ(Column(*w.PEGrid1, 1), QStringList({"0.75", "0"}));
    }));

    // Without a technology set the sources are still listed.
    m.GamsTechnologyCount = 0;
    Press(frmRelevantIndicators::instance().chG1[21]);
    EXPECT_TRUE(CheckAndDrive<frmProtectedArea>(21, [&](frmProtectedArea& w) {
        // With no elements the capacity grid is empty, while the source grid depends on the
        // primary-source rows alone.
        EXPECT_EQ(w.PEGrid->Rows(), 0);
        EXPECT_EQ(w.PEGrid1->Rows(), 2);
    }));

    // The rows edited in the primary-energy window: the values follow their sources when it closes,
    // so that a save writes them in the order of the rows.
    RegisterSetupWindows();
    // Changes the rows while the modal window is open, in place of a user's edits, and then closes
    // it.
    Later([&] {
        SourceRows(m, {2, 6, 1});
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    OpenWindow(QStringLiteral("frmPrimaryEnergy"), OpenMode::Modal);
    controlinput::RunDeferredDeletes();
    EXPECT_EQ(m.ProtectedSourceNumbers, (std::vector<int>{2, 6, 1}));
    EXPECT_EQ(m.ProtectedAreaPerSource(1), 0);
    // Source 1 moved from position 1 to 3 and took its 0.75 along.
    EXPECT_EQ(m.ProtectedAreaPerSource(3), 0.75);
}

TEST_F(Indicators, AddedValueStoresCellsAndBoxesAtOnce)
{
    CaseModel& m = theCase();
    m.MeanSalary = 1500.25;
    QLocale::setDefault(kGerman);
    frmRelevantIndicators::instance().ShowForm();
    EXPECT_TRUE(CheckAndDrive<frmAddedValue>(5, [&](frmAddedValue& w) {
        EXPECT_EQ(w.Caption(), IndicatorCaption(5));
        EXPECT_EQ(w.PEGrid->Rows(), 3);
        EXPECT_EQ(w.txtSalary->Text(), "1500.25");
        EXPECT_EQ(m.MeanSalary, 1500.25);
        TypeIntoCell(w.PEGrid, w.findChild<platform::TextBox*>("txtEditar"), 2, 1, QStringLiteral("0,02"));
        // The grid reads the German comma here, while the salary box of the same window shows
        // 1500.25 with the point.
        EXPECT_EQ(m.EmployeesPerMWh(3), 0.02);
        ClearBox(w.txtSalary);
        EXPECT_EQ(m.MeanSalary, 0);
        TypeInto(w.txtPr_el, "0.12");
        SavePicture(w, "frmAddedValue");
    }));
    // No OK was pressed: the price was stored as it was typed.
    EXPECT_EQ(m.ElectricEnergyPrice, 0.12);
}

TEST_F(Indicators, TypedNumbersShowAsTheWindowsShowTheirValues)
{
    CaseModel& m = theCase();
    SourceRows(m, {1, 2});
    frmRelevantIndicators::instance().ShowForm();
    // Returns what the cell shows after the entry, which need not be what was typed: the stored
    // number is written out again, so 1.25E1 reads 12.5 and 0700 reads 700. The C locale of SetUp
    // applies, hence the points.
    auto typed = [](platform::FlexGrid* grid, platform::TextBox* box, int row, int col, const char* text) {
        TypeIntoCell(grid, box, row, col, QString::fromLatin1(text));
        return grid->TextMatrix(row, col);
    };
    EXPECT_TRUE(CheckAndDrive<frmRelevantIndicatorsTables>(2, [&](frmRelevantIndicatorsTables& t) {
        EXPECT_EQ(typed(t.PEGrid, t.findChild<platform::TextBox*>("txtEditar"), 6, 2, "1.25E1"), "12.5");
    }));
    EXPECT_TRUE(CheckAndDrive<frmProtectedArea>(21, [&](frmProtectedArea& w) {
        EXPECT_EQ(typed(w.PEGrid1, w.findChild<platform::TextBox*>("txtEditar1"), 1, 1, "7.50E-1"), "0.75");
        EXPECT_EQ(typed(w.PEGrid, w.findChild<platform::TextBox*>("txtEditar"), 2, 1, "0700"), "700");
    }));
    EXPECT_TRUE(CheckAndDrive<frmAddedValue>(5, [&](frmAddedValue& w) {
        EXPECT_EQ(typed(w.PEGrid, w.findChild<platform::TextBox*>("txtEditar"), 2, 1, "2E-2"), "0.02");
    }));
    EXPECT_TRUE(CheckAndDrive<frmRateOfDeforestation>(26, [&](frmRateOfDeforestation& w) {
        EXPECT_EQ(typed(w.PEGrid1, w.findChild<platform::TextBox*>("txtEditar1"), 2, 1, "3.50"), "3.5");
    }));
}

// ---- Imported-energy prices ---------------------------------------------------------------------------

TEST_F(Indicators, PricesAreStoredOnlyByOkAndResetBringsBackTheOpeningValues)
{
    CaseModel& m = theCase();
    m.ImportedElectricityPrice = 0.085;
    m.ImportedThermalPrice = 0.04;
    QLocale::setDefault(kGerman);
    const int node = NodeIndexByKey(QStringLiteral("node_?_1_12"));
    // Takes the user's way, from the tree node to the modal window that the click names. The drive
    // is queued first, since OpenWindow returns only when the window has closed; a window the
    // drive leaves open is closed here without OK.
    auto open = [&](const std::function<void(frmPriceOfImportedEnergy&)>& drive) {
        Later([&] {
            auto* w = qobject_cast<frmPriceOfImportedEnergy*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            drive(*w);
            if (auto* still = qobject_cast<frmPriceOfImportedEnergy*>(QApplication::activeModalWidget()))
                still->close();
        });
        const TreeClickAction a = ClickInputNode(node, QStringLiteral("Price of imported energy"), m, theApp(), false);
        ASSERT_EQ(a.kind, TreeClickAction::ShowModal);
        OpenWindow(a.window, OpenMode::Modal);
        controlinput::RunDeferredDeletes();
    };
    open([&](frmPriceOfImportedEnergy& w) {
        EXPECT_EQ(w.lblVariable->Caption(), "Units:  (Euros/kWh)");
        EXPECT_EQ(w.Caption(), "Price of imported energy");
        EXPECT_EQ(w.txt->Text(), "0.085");
        ClearBox(w.txt);
        TypeInto(w.txt, "9");
        SavePicture(w, "frmPriceOfImportedEnergy");
    });
    EXPECT_EQ(m.ImportedElectricityPrice, 0.085);  // closed by its close box
    open([&](frmPriceOfImportedEnergy& w) {
        ClearBox(w.txt);
        TypeInto(w.txt, "9");
        ClearBox(w.txt1);
        // Brings both boxes back to the values they had at opening, so the OK that follows stores
        // the same prices again.
        Press(w.cmdDeselect);
        EXPECT_EQ(w.txt1->Text(), "0.04");
        Press(w.cmdOK);
    });
    EXPECT_EQ(m.ImportedElectricityPrice, 0.085);
    EXPECT_EQ(m.ImportedThermalPrice, 0.04);
    open([&](frmPriceOfImportedEnergy& w) {
        ClearBox(w.txt1);
        TypeInto(w.txt1, "0.055");
        Press(w.cmdOK);
    });
    EXPECT_EQ(m.ImportedThermalPrice, 0.055);
}

// ---- Save and open --------------------------------------------------------------------------------------

namespace {

// What the indicator windows show of the case, window by window.
QStringList ShownByTheWindows(Indicators* self)
{
    // Reads the windows back as texts, so that comparing two such lists covers the stored values
    // and their display together. The marks come first and the caption of box 24 second; the
    // round-trip test relies on these two positions.
    QStringList shown;
    frmRelevantIndicators& w = frmRelevantIndicators::instance();
    w.ShowForm();
    QStringList marks;
    for (int n = 1; n <= MaxIndicators; ++n)
        marks << QString::number(w.chG1[std::size_t(n)]->value());
    shown << marks.join("") << w.chG1[24]->Caption();
    auto table = [&](int n) {
        // The window is opened directly and not by pressing its box, which would toggle the mark,
        // so the indicator has to be set by hand.
        theApp().CurrentIndicator = n;
        Later([&] {
            auto* t = qobject_cast<frmIndicatorInput*>(QApplication::activeModalWidget());
            if (!t)
                return;
            for (platform::FlexGrid* g : t->findChildren<platform::FlexGrid*>())
                shown << Cells(*g);
            // Noted as name=text, such as txtFAF=5000.5, so that a test can look for one box by
            // its name; the growth-rate boxes are left out.
            for (FlatText* b : t->findChildren<FlatText*>())
                if (b->objectName().startsWith("txt") && !b->objectName().startsWith("txtGrowth"))
                    shown << b->objectName() + "=" + b->Text();
            t->close();
        });
        OpenWindow(IndicatorInputWindow(n), OpenMode::Modal);
        controlinput::RunDeferredDeletes();
    };
    for (int n : {2, 3, 4, 8, 9, 22, 23, 24, 25, 5, 21, 26})
        table(n);
    Later([&] {
        auto* p = qobject_cast<frmPriceOfImportedEnergy*>(QApplication::activeModalWidget());
        if (!p)
            return;
        shown << p->txt->Text() << p->txt1->Text();
        p->close();
    });
    OpenWindow(QStringLiteral("frmPriceOfImportedEnergy"), OpenMode::Modal);
    controlinput::RunDeferredDeletes();
    (void)self;
    return shown;
}

}  // namespace

TEST_F(Indicators, ValuesEnteredThroughTheWindowsSurviveSaveAndOpen)
{
    // Starts over, so that the fixture case and not SetUp's small case is the one filled in and
    // saved.
    NewCase(theCase(), theApp());
    CaseModel& m = theCase();
    fixtures::FillFixtureCase(m);
    SourceRows(m, {2, 4, 2});
    QLocale::setDefault(kGerman);
    frmRelevantIndicators& w = frmRelevantIndicators::instance();
    w.ShowForm();
    Later([&] {
        frmContaminantDlg& d = frmContaminantDlg::instance();
        TypeInto(d.txtcontaminant[2], "Lead");
        d.close();
    });
    Press(w.btnConNames);
    // The value is in the last column whatever the number of label columns: column 2 for indicator
    // 2, column 1 for indicator 8. Each call also marks the indicator, as it goes through its box.
    auto entry = [&](int n, int row, const QString& text) {
        EXPECT_TRUE(CheckAndDrive<frmIndicatorInput>(n, [&](frmIndicatorInput& t) {
            auto* grid = t.findChild<platform::FlexGrid*>("PEGrid");
            TypeIntoCell(grid, t.findChild<platform::TextBox*>("txtEditar"), row, grid->Cols() - 1, text);
        })) << n;
    };
    entry(2, 1, "11,5");
    entry(3, 0, "0,3");
    entry(8, 2, "250");
    entry(24, 1, "1,75");
    EXPECT_TRUE(CheckAndDrive<frmProtectedArea>(21, [&](frmProtectedArea& p) {
        TypeIntoCell(p.PEGrid1, p.findChild<platform::TextBox*>("txtEditar1"), 1, 1, QStringLiteral("2,25"));
    }));
    EXPECT_TRUE(CheckAndDrive<frmRateOfDeforestation>(26, [&](frmRateOfDeforestation& d) {
        ClearBox(d.txtFAF);
        TypeInto(d.txtFAF, "5000.5");
    }));
    EXPECT_TRUE(CheckAndDrive<frmAddedValue>(5, [&](frmAddedValue& a) {
        ClearBox(a.txtSalary);
        TypeInto(a.txtSalary, "1800.75");
    }));
    m.ImportedThermalPrice = 0.0425;
    // Unloaded so that the first reading below builds its windows from the case, as the second one
    // does.
    w.Unload();
    controlinput::RunDeferredDeletes();

    const QStringList before = ShownByTheWindows(this);
    AppState& app = theApp();
    app.SavePath = testenv::FreshDir("indicators-roundtrip") + "/indicators.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    platform::UnloadAllForms();
    controlinput::RunDeferredDeletes();
    // Emptied between writing and opening, so that the values found afterwards come from the file
    // and not from memory.
    NewCase(theCase(), app);
    ASSERT_EQ(OpenCaseFile(app.SavePath, theCase(), app).status, CaseReadStatus::Ok);
    // Laid down again as before the save, so that both readings name the sources alike.
    SourceRows(theCase(), {2, 4, 2});
    const QStringList after = ShownByTheWindows(this);
    EXPECT_EQ(after, before);
    // Of the first five indicators 2, 3 and 5 were marked by the entries above; 1 and 4 were not.
    EXPECT_EQ(before[0].left(5), "01101");
    EXPECT_EQ(before[1], "Contaminant 2 - Lead - (kg/MWh)");
    // The grid entry appears with the German comma, the box entries below with the point.
    EXPECT_TRUE(before.join("|").contains("11,5")) << qPrintable(before.join("|"));
    EXPECT_TRUE(before.contains("txtFAF=5000.5"));
    EXPECT_TRUE(before.contains("txtSalary=1800.75"));
    EXPECT_TRUE(before.contains("0.0425"));
    // The rows {2, 4, 2} have the distinct sources 2 and 4, so the 2,25 typed into row 1 belongs
    // to source 4 at position 2.
    EXPECT_EQ(theCase().ProtectedAreaPerSource(2), 2.25);
}
