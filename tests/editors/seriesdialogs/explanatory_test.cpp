// The child series editors by technology and their growth dialogs, driven as a user drives them:
// opened from the input tree, typed into, Delete, the main window's Edit menu popped up on a grid
// (Copy, Paste, Fill with Growth Rate), the element details while a name is pressed, and values
// entered, saved and shown again after the case is opened. Each window leaves its picture in the
// build folder.
#include "ControlInput.h"
#include "FixtureCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "UserInput.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/StdButton.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/SeriesWindows.h"
#include "editors/series/frmExplanatory1.h"
#include "editors/series/frmExplanatory2.h"
#include "editors/series/frmFuelCosts.h"
#include "editors/series/frmGrowthDialog.h"
#include "editors/setup/ConstraintRules.h"
#include "editors/setup/SetupWindows.h"
#include "platform/runtime/ClipboardText.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "shell/InputTree.h"
#include "shell/mdiMain.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QSet>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace zeltan;
using namespace userinput;
using platform::FlexGrid;

namespace {

// The middle of cell (row, col) in the grid's viewport.
QPoint CellPoint(FlexGrid* grid, int row, int col)
{
    const int keepRow = grid->Row(), keepCol = grid->Col();
    grid->SetRow(row);
    grid->SetCol(col);
    const QPoint at(platform::TwipsToPixels(grid->CellLeft() + grid->CellWidth() / 2) - grid->viewport()->x(),
                    platform::TwipsToPixels(grid->CellTop() + grid->CellHeight() / 2) - grid->viewport()->y());
    grid->SetRow(keepRow);
    grid->SetCol(keepCol);
    return at;
}

// The fixture case: three elements (the wind turbine's the renewable one), three years, two
// intervals, two selected technologies.
void FixtureCase()
{
    NewCase(theCase(), theApp());
    fixtures::FillFixtureCase(theCase());
}

class ExplanatoryWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        platform::Timer::SetManualMode(true);
        // The program's one clipboard, which the grid editors and the Edit menu's Paste item share.
        platform::InstallQtClipboard();
        InitUnits(theApp());
        mdiMain::SetCommandLine(QString());
        RegisterSeriesWindows();
        main_ = &mdiMain::instance();
        main_->Show();
        QCoreApplication::processEvents();
        FixtureCase();
        theApp().CaseDirty = false;
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        platform::clipboardText().Clear();
        theApp().CaseDirty = false;
        platform::UnloadAllForms();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setClipboardText(nullptr);
    }
    // Clicks the tree node as the user does; returns the series editor by technology and year.
    frmExplanatory1& Open(int node)
    {
        main_->TreeViewExplanatoryG1->ClickNode(node);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(IsFormLoaded("frmExplanatory1"));
        return frmExplanatory1::instance();
    }
    // Right press on a cell: the main window's Edit menu pops up over the grid.
    void RightPress(FlexGrid* grid, int row, int col)
    {
        grid->MoveCurrentCell(row, col);
        const QPoint at = CellPoint(grid, row, col);
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
    }
    // Chooses an item of the Edit menu as it is popped up.
    void Choose(int item)
    {
        QMenu* menu = main_->EditMenu();
        ASSERT_TRUE(menu->isVisible());
        QAction* a = menu->actions().at(item);
        ASSERT_TRUE(a->isEnabled());
        menu->close();
        a->trigger();
        QCoreApplication::processEvents();
    }
    // Runs `drive` on the modal dialog that `open` shows.
    static void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& drive)
    {
        bool driven = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            driven = modal != nullptr;
            if (modal)
                drive(modal);
        });
        open();
        EXPECT_TRUE(driven);
    }
    static std::vector<double> Row(const VbArray<double, 3>& a, int kind, int row, int years)
    {
        std::vector<double> out;
        for (int y = 1; y <= years; ++y)
            out.push_back(a(kind, row, y));
        return out;
    }
    mdiMain* main_ = nullptr;
};

// The texts that the visible grids under root show so that they read as something else, as
// "grid (row, col) text": a value in another form ("8E+02", "####"), or a text cut to what another
// text of its column is cut to as well ("Yea..." for every year). A name cut to a start of its own
// is still told apart (its tip shows it whole). A cell that can hold the focus rectangle is
// measured inside it; a text merged across the columns of its row in all of them.
QStringList CutTexts(QWidget* root)
{
    QStringList cut;
    for (FlexGrid* g : root->findChildren<FlexGrid*>()) {
        if (!g->isVisible())
            continue;
        const QFontMetrics fm(g->Font());
        const auto px = [g](int c) { return platform::TwipsToPixels(g->ColWidth(c)); };
        for (int c = 0; c < g->Cols(); ++c) {
            if (px(c) <= 0)
                continue;
            QHash<QString, QSet<QString>> readAs;   // what a text shows -> the texts shown so
            QHash<QString, int> rowOf;
            for (int r = 0; r < g->Rows(); ++r) {
                const QString text = g->TextMatrix(r, c);
                if (text.isEmpty())
                    continue;
                int width = px(c);
                if (g->MergeRow(r) && g->MergeCells() != 0) {
                    for (int k = c - 1; k >= 0 && g->TextMatrix(r, k) == text; --k)
                        width += px(k);
                    for (int k = c + 1; k < g->Cols() && g->TextMatrix(r, k) == text; ++k)
                        width += px(k);
                }
                const bool focusable = r >= g->FixedRows() && c >= g->FixedCols();
                const QString shown = platform::FittedCellText(text, fm, width - 1 - 2 * 2 - (focusable ? 2 : 0));
                if (shown == text)
                    continue;
                if (platform::IsCellNumber(text, QLocale()))
                    cut << QStringLiteral("%1 (%2, %3) %4").arg(g->objectName()).arg(r).arg(c).arg(text);
                readAs[shown].insert(text);
                rowOf.insert(text, r);
            }
            for (const QSet<QString>& texts : readAs)
                if (texts.size() > 1)
                    for (const QString& text : texts)
                        cut << QStringLiteral("%1 (%2, %3) %4").arg(g->objectName()).arg(rowOf[text]).arg(c).arg(text);
        }
    }
    return cut;
}

// Every value of the array, in turn one of those given.
template <int N>
void Spread(VbArray<double, N>& a, std::initializer_list<double> values)
{
    std::size_t k = 0;
    a.ForEach([&](double& v) { v = values.begin()[k++ % values.size()]; });
}

int RenewableElement()
{
    for (int e = 1; e <= theCase().GamsTechnologyCount; ++e)
        if (theCase().ElementRenewable(e))
            return e;
    return 0;
}

}  // namespace

// ---- By technology and year ------------------------------------------------------------------------

TEST_F(ExplanatoryWindows, TreeNodesShowTheirTablesAndASecondClickOnlyBringsTheWindowForward)
{
    const CaseModel& m = theCase();
    ASSERT_EQ(m.GamsTechnologyCount, 3);
    frmExplanatory1& f = Open(7);
    FlexGrid* g = f.msfExplanatoryVariables1T;
    EXPECT_EQ(theApp().Explanatory1Kind, 2);
    EXPECT_EQ(f.lblVariable->Caption(), "Investment cost (Euros/kW)");
    ASSERT_EQ(g->Rows(), 9);
    EXPECT_EQ(m.YearElementRows, 9);
    EXPECT_EQ(g->TextMatrix(3, 0), m.ElementNames(2));
    EXPECT_EQ(g->TextMatrix(4, 1), " Year 2");
    EXPECT_EQ(g->TextMatrix(0, 2), TechYearValueText(m.TechYearData(2, 1, 1), false));
    EXPECT_TRUE(g->TextMatrix(0, 2).endsWith(".000"));
    EXPECT_TRUE(f.FrameTech->isVisible());
    EXPECT_FALSE(f.FrameYear->isVisible());
    EXPECT_FALSE(f.cmdInputByTechnology->isVisible());
    EXPECT_EQ(f.Form_Description(), "Displays Explanatory Variables");
    f.grab().save(QStringLiteral("frmExplanatory1.png"));

    // The same node again: the grid keeps what it shows.
    g->SetTextMatrix(0, 2, "kept");
    Open(7);
    EXPECT_EQ(g->TextMatrix(0, 2), "kept");
    // Another node refills the window in place.
    Open(5);
    EXPECT_EQ(&f, &frmExplanatory1::instance());
    EXPECT_EQ(f.lblVariable->Caption(), "Already installed capacity (kW)");
    EXPECT_EQ(g->TextMatrix(0, 2), TechYearValueText(m.TechYearData(1, 1, 1), false));

    // The renewables potential lists the renewable element alone, in plain number text.
    const int wind = RenewableElement();
    ASSERT_GT(wind, 0);
    Open(29);
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(0, 0), m.ElementNames(wind));
    EXPECT_EQ(Column(*g, 2), (QStringList{"2000", "2000", "2000"}));
    f.grab().save(QStringLiteral("frmExplanatory1-renewables.png"));
}

// Rows stand for their element by place: with two elements of one name, an entry in the second's
// row goes into the second. A text that is no number is refused and changes nothing.
TEST_F(ExplanatoryWindows, EntriesGoIntoTheRowsElementAndYear)
{
    CaseModel& m = theCase();
    m.ElementNames(3) = m.ElementNames(1);
    frmExplanatory1& f = Open(9);
    FlexGrid* g = f.msfExplanatoryVariables1T;
    TypeIntoCell(g, f.txtEditar, 7, 2, "12.5");
    EXPECT_EQ(m.TechYearData(4, 3, 2), 12.5);
    EXPECT_EQ(m.TechYearData(4, 1, 2), 30);
    EXPECT_EQ(f.EditElement, 3);
    EXPECT_EQ(f.EditYear, 2);
    EXPECT_TRUE(theApp().CaseDirty);
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "\"abc\" is not a number.");
        TypeIntoCell(g, f.txtEditar, 7, 2, "abc");
    }
    EXPECT_EQ(m.TechYearData(4, 3, 2), 12.5);

    // Delete stores 0 for the current row and marks the case changed.
    theApp().CaseDirty = false;
    g->MoveCurrentCell(6, 2);
    Key(g, Qt::Key_Delete);
    EXPECT_EQ(m.TechYearData(4, 3, 1), 0);
    EXPECT_EQ(m.TechYearData(4, 1, 1), 30);
    EXPECT_EQ(g->TextMatrix(6, 2), "");
    EXPECT_TRUE(theApp().CaseDirty);

    // A key in the editor counts as a change even when Esc abandons the entry.
    theApp().CaseDirty = false;
    g->MoveCurrentCell(0, 2);
    g->setFocus();
    Key(g, 0, "7");
    Key(f.txtEditar->Edit(), Qt::Key_Escape);
    EXPECT_TRUE(theApp().CaseDirty);
    EXPECT_EQ(m.TechYearData(4, 1, 1), 30);
}

TEST_F(ExplanatoryWindows, EditMenuCopiesPastesAndFillsByGrowthRate)
{
    CaseModel& m = theCase();
    frmExplanatory1& f = Open(7);
    FlexGrid* g = f.msfExplanatoryVariables1T;
    RightPress(g, 4, 2);
    EXPECT_EQ(theApp().ActiveGrid, 1);
    EXPECT_EQ(theApp().GrowthRow, 2);
    Choose(2);
    QString copied;
    for (int r = 0; r < 9; ++r)
        copied += g->TextMatrix(r, 2) + "\r\n";
    EXPECT_EQ(platform::clipboardText().GetText(), copied);

    // Paste down from the current row; every row is read back and shows its value as the fill
    // does. A cell without a number in the user's locale keeps its value and shows it again; one
    // message names such cells.
    theApp().CaseDirty = false;
    m.TechYearData(2, 2, 2) = 6;
    m.TechYearData(2, 2, 3) = 7;
    f.FillG1T();
    platform::clipboardText().SetText("1\r\n22,5\r\nabc\r\n");
    RightPress(g, 3, 2);
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, m.ElementNames(2) + ", Year 2: \"22,5\"\n" + m.ElementNames(2) +
                                                 ", Year 3: \"abc\"");
        Choose(3);
    }
    EXPECT_EQ(Row(m.TechYearData, 2, 2, 3), (std::vector<double>{1, 6, 7}));
    EXPECT_EQ(Column(*g, 2).mid(3, 3), (QStringList{"1.000", "6.000", "7.000"}));
    EXPECT_EQ(m.TechYearData(2, 1, 1), 800);
    EXPECT_TRUE(theApp().CaseDirty);

    // Fill with Growth Rate on element 3's row: base 100, 10 % a year.
    theApp().CaseDirty = false;
    RightPress(g, 8, 2);
    EXPECT_EQ(theApp().GrowthRow, 3);
    WithModal([&] { Choose(0); },
              [&](QWidget* modal) {
                  auto* d = qobject_cast<frmGrowthDialogG1*>(modal);
                  ASSERT_NE(d, nullptr);
                  EXPECT_EQ(d->Caption(), m.ElementNames(3));
                  EXPECT_EQ(d->txtBaseYear->Text(), platform::LocaleValueText(m.TechYearData(2, 3, 1)));
                  EXPECT_EQ(d->txtGrowthRate->Text(), "0");
                  d->txtBaseYear->SetText("100");
                  d->txtGrowthRate->SetText("10");
                  d->grab().save(QStringLiteral("frmGrowthDialogG1.png"));
                  Press(d->cmdOK);
              });
    EXPECT_FALSE(IsFormLoaded("frmGrowthDialogG1"));
    EXPECT_EQ(Row(m.TechYearData, 2, 3, 3), (std::vector<double>{100, 110, 121}));
    EXPECT_EQ(Column(*g, 2).mid(6), (QStringList{"100.000", "110.000", "121.000"}));
    EXPECT_TRUE(theApp().CaseDirty);

    // Under the renewables potential the editor is refilled with the renewable element alone.
    const int wind = RenewableElement();
    Open(29);
    RightPress(g, 0, 2);
    EXPECT_EQ(theApp().GrowthRow, wind);
    WithModal([&] { Choose(0); },
              [&](QWidget* modal) {
                  auto* d = static_cast<frmGrowthDialog*>(modal);
                  d->txtGrowthRate->SetText("5");
                  Press(d->cmdOK);
              });
    EXPECT_EQ(Row(m.TechYearData, 8, wind, 3), (std::vector<double>{2000, 2100, 2205}));
    EXPECT_EQ(Column(*g, 2), (QStringList{"2000", "2100", "2205"}));
    Open(7);

    // Closed with its close box, the dialog stores nothing.
    RightPress(g, 8, 2);
    WithModal([&] { Choose(0); },
              [&](QWidget* modal) {
                  static_cast<frmGrowthDialog*>(modal)->txtGrowthRate->SetText("50");
                  modal->close();
              });
    EXPECT_EQ(Row(m.TechYearData, 2, 3, 3), (std::vector<double>{100, 110, 121}));
}

// In a locale with a decimal comma the grid shows, takes and reads back numbers with the comma,
// so a pasted grid left as shown keeps its values.
TEST_F(ExplanatoryWindows, ACommaLocaleShowsTypesAndReadsBackWithTheComma)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CaseModel& m = theCase();
    m.TechYearData(2, 1, 1) = 12.5;
    frmExplanatory1& f = Open(7);
    FlexGrid* g = f.msfExplanatoryVariables1T;
    EXPECT_EQ(g->TextMatrix(0, 2), "12,500");
    TypeIntoCell(g, f.txtEditar, 1, 2, "7,25");
    EXPECT_EQ(m.TechYearData(2, 1, 2), 7.25);
    platform::clipboardText().SetText("1,5\r\n");
    RightPress(g, 2, 2);
    Choose(3);
    EXPECT_EQ(Row(m.TechYearData, 2, 1, 3), (std::vector<double>{12.5, 7.25, 1.5}));
}

TEST_F(ExplanatoryWindows, WithoutElementsTheGridIsEmptyAndNoPopupOpens)
{
    CaseModel& m = theCase();
    m.GamsTechnologyCount = 0;
    frmExplanatory1& f = Open(7);
    EXPECT_EQ(f.msfExplanatoryVariables1T->Rows(), 0);
    theApp().ActiveGrid = 0;
    QTest::mousePress(f.msfExplanatoryVariables1T->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(f.msfExplanatoryVariables1T->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(theApp().ActiveGrid, 1);
    EXPECT_FALSE(main_->EditMenu()->isVisible());
}

// A press on an element's name shows what the element stands for; the release closes it.
TEST_F(ExplanatoryWindows, PressOnANameShowsTheElementsDetails)
{
    frmExplanatory1& f = Open(7);
    FlexGrid* g = f.msfExplanatoryVariables1T;
    const QPoint name = CellPoint(g, 3, 0);
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, name);
    EXPECT_TRUE(IsFormLoaded("frmTechDetails"));
    EXPECT_EQ(theApp().TechDetails.BaseTechnology, theCase().TechnologyTable(theCase().ElementTechnologyCode(2)).Name);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, name);
    EXPECT_FALSE(IsFormLoaded("frmTechDetails"));
    // A press on a value shows nothing.
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, CellPoint(g, 3, 2));
    EXPECT_FALSE(IsFormLoaded("frmTechDetails"));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, CellPoint(g, 3, 2));
}

TEST_F(ExplanatoryWindows, ValuesEnteredSurviveSaveAndReopen)
{
    frmExplanatory1* f = &Open(8);
    TypeIntoCell(f->msfExplanatoryVariables1T, f->txtEditar, 1, 2, "45.25");
    Open(29);
    TypeIntoCell(f->msfExplanatoryVariables1T, f->txtEditar, 2, 2, "2500.5");
    const QStringList stripping = (Open(8), Column(*f->msfExplanatoryVariables1T, 2));
    const QStringList potential = (Open(29), Column(*f->msfExplanatoryVariables1T, 2));
    EXPECT_EQ(stripping.at(1), "45.250");
    EXPECT_EQ(potential.at(2), "2500.5");

    AppState& app = theApp();
    app.SavePath = testenv::FreshDir("explanatory1") + "/edited.zeltan";
    ASSERT_TRUE(WriteCaseFile(theCase(), app));
    platform::UnloadAllForms(main_);
    NewCase(theCase(), app);
    ASSERT_EQ(OpenCaseFile(app.SavePath, theCase(), app).status, CaseReadStatus::Ok);
    f = &Open(8);
    EXPECT_EQ(Column(*f->msfExplanatoryVariables1T, 2), stripping);
    Open(29);
    EXPECT_EQ(Column(*f->msfExplanatoryVariables1T, 2), potential);
}

// ---- The fuel-cost growth dialog -------------------------------------------------------------------

TEST_F(ExplanatoryWindows, FuelGrowthDialogFillsTheFuelsRow)
{
    CaseModel& m = theCase();
    AppState& app = theApp();
    app.FuelCostKind = 1;
    app.GrowthRow = 2;
    const struct {
        const char* base;
        const char* rate;
        std::vector<double> row;
    } cases[] = {{"200", "5", {200, 210, 220.5}}, {"100", "-10", {100, 90, 81}}, {"100", "-100", {100, 0, 0}}};
    for (const auto& c : cases) {
        app.CaseDirty = false;
        WithModal([] { OpenWindow("frmGrowthDialogF1", OpenMode::Modal); },
                  [&](QWidget* modal) {
                      auto* d = qobject_cast<frmGrowthDialogF1*>(modal);
                      ASSERT_NE(d, nullptr);
                      EXPECT_EQ(d->Caption(), m.FuelNames(2));
                      d->txtBaseYear->SetText(c.base);
                      d->txtGrowthRate->SetText(c.rate);
                      d->grab().save(QStringLiteral("frmGrowthDialogF1.png"));
                      Press(d->cmdOK);
                  });
        EXPECT_EQ(Row(m.FuelCosts, 1, 2, 3), c.row) << c.rate;
        EXPECT_TRUE(app.CaseDirty);
    }
    // The base box starts with the row's first year, in the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m.FuelCosts(1, 2, 1) = 60.5;
    WithModal([] { OpenWindow("frmGrowthDialogF1", OpenMode::Modal); },
              [&](QWidget* modal) {
                  auto* d = static_cast<frmGrowthDialog*>(modal);
                  EXPECT_EQ(d->txtBaseYear->Text(), "60,5");
                  d->txtGrowthRate->SetText("10");
                  Press(d->cmdOK);
              });
    EXPECT_EQ(Row(m.FuelCosts, 1, 2, 3), (std::vector<double>{60.5, 66.55, 73.205}));
}

// Typed over, the boxes' values are replaced, not added to; Enter in a box presses OK.
TEST_F(ExplanatoryWindows, GrowthDialogTakesTypedValuesAndEnterPressesOk)
{
    CaseModel& m = theCase();
    AppState& app = theApp();
    app.FuelCostKind = 1;
    app.GrowthRow = 2;
    m.FuelCosts(1, 2, 1) = 7;
    WithModal([] { OpenWindow("frmGrowthDialogF1", OpenMode::Modal); },
              [&](QWidget* modal) {
                  auto* d = static_cast<frmGrowthDialog*>(modal);
                  // The dialog comes up active, as the window system makes it.
                  QApplication::setActiveWindow(modal);
                  QApplication::processEvents();
                  QWidget* base = QApplication::focusWidget();
                  EXPECT_EQ(base, d->txtBaseYear->MyTxt->Edit());
                  if (base != d->txtBaseYear->MyTxt->Edit())
                      return modal->close(), void();
                  QTest::keyClicks(base, "100");
                  EXPECT_EQ(d->txtBaseYear->Text(), "100");
                  QTest::keyClick(base, Qt::Key_Tab);
                  QWidget* rate = QApplication::focusWidget();
                  EXPECT_EQ(rate, d->txtGrowthRate->MyTxt->Edit());
                  if (rate != d->txtGrowthRate->MyTxt->Edit())
                      return modal->close(), void();
                  QTest::keyClicks(rate, "10");
                  EXPECT_EQ(d->txtGrowthRate->Text(), "10");
                  QTest::keyClick(rate, Qt::Key_Return);
                  // Left open by the keys: closed here, so that the failure shows.
                  if (QApplication::activeModalWidget() == modal)
                      modal->close();
              });
    EXPECT_FALSE(IsFormLoaded("frmGrowthDialogF1"));
    EXPECT_EQ(Row(m.FuelCosts, 1, 2, 3), (std::vector<double>{100, 110, 121}));
}

// ---- By technology, year and interval --------------------------------------------------------------

class Explanatory2Window : public ExplanatoryWindows {
protected:
    frmExplanatory2& Open2()
    {
        theApp().Explanatory2Kind = 2;
        theApp().Explanatory2Caption = "Interval table";
        OpenWindow("frmExplanatory2", OpenMode::Child);
        QCoreApplication::processEvents();
        return frmExplanatory2::instance();
    }
};

// The floating editor shows over the cell it edits while the user types, in each grid of both editors.
TEST_F(Explanatory2Window, TheCellEditorShowsOverItsCellWhileTyping)
{
    // A committed entry shows as the window shows its values.
    const auto check = [](const char* name, FlexGrid* grid, platform::TextBox* editor, int col, const QString& shown) {
        for (const int row : {0, 5}) {
            grid->MoveCurrentCell(row, col);
            grid->setFocus();
            Key(grid, 0, "4");
            Key(editor->Edit(), 0, "2");
            EXPECT_EQ(editor->Text(), "42") << name;
            EXPECT_TRUE(EditorShowsOverCell(grid, editor)) << name << " row " << row;
            Key(editor->Edit(), Qt::Key_Return, "\r");
            EXPECT_EQ(grid->TextMatrix(row, col), shown) << name;
        }
    };
    frmExplanatory1& f1 = Open(7);
    check("by technology and year", f1.msfExplanatoryVariables1T, f1.txtEditar, 2, "42.000");
    frmExplanatory2& f2 = Open2();
    check("by technology, year and interval", f2.msfExplanatoryVariables1T, f2.txtEditar, 3, "42");
    check("the same by year", f2.msfExplanatoryVariables1Y, f2.txtEditar1, 3, "42");
}

TEST_F(Explanatory2Window, TwelveRowsInEachGridAndEntriesShowInBoth)
{
    CaseModel& m = theCase();
    ASSERT_EQ(m.SelectedTechnologyCount, 2);
    frmExplanatory2& f = Open2();
    FlexGrid* byTech = f.msfExplanatoryVariables1T;
    FlexGrid* byYear = f.msfExplanatoryVariables1Y;
    EXPECT_EQ(f.lblVariable->Caption(), "Interval table");
    ASSERT_EQ(byTech->Rows(), 12);
    ASSERT_EQ(byYear->Rows(), 12);
    EXPECT_EQ(Column(*byTech, 0).mid(0, 6), QStringList(6, m.SelectedTechnologyNames(1)));
    EXPECT_EQ(Column(*byTech, 1).mid(0, 6),
              (QStringList{" Year 1", " Year 1", " Year 2", " Year 2", " Year 3", " Year 3"}));
    EXPECT_EQ(Column(*byTech, 2).mid(0, 6),
              (QStringList{" Period 1", " Period 2", " Period 1", " Period 2", " Period 1", " Period 2"}));
    EXPECT_EQ(Column(*byYear, 1).mid(0, 4), (QStringList{m.SelectedTechnologyNames(1), m.SelectedTechnologyNames(1),
                                                         m.SelectedTechnologyNames(2), m.SelectedTechnologyNames(2)}));
    EXPECT_EQ(Column(*byYear, 0).mid(0, 4), QStringList(4, " Year 1"));

    // Technology 2, year 3, period 2 typed by technology shows by year; the reverse as well.
    TypeIntoCell(byTech, f.txtEditar, 11, 3, "7.5");
    EXPECT_EQ(m.TechYearIntervalData(2, 2, 3, 2), 7.5);
    EXPECT_EQ(byYear->TextMatrix(11, 3), "7.5");
    EXPECT_TRUE(theApp().CaseDirty);
    TypeIntoCell(byYear, f.txtEditar1, 2, 3, "3.25");   // year 1, technology 2, period 1
    EXPECT_EQ(m.TechYearIntervalData(2, 2, 1, 1), 3.25);
    EXPECT_EQ(byTech->TextMatrix(6, 3), "3.25");

    // Delete stores 0 from either grid and shows "0" in the other.
    for (bool fromTech : {true, false}) {
        theApp().CaseDirty = false;
        FlexGrid* g = fromTech ? byTech : byYear;
        g->MoveCurrentCell(fromTech ? 11 : 2, 3);
        Key(g, Qt::Key_Delete);
        EXPECT_TRUE(theApp().CaseDirty);
    }
    EXPECT_EQ(m.TechYearIntervalData(2, 2, 3, 2), 0);
    EXPECT_EQ(byYear->TextMatrix(11, 3), "0");
    EXPECT_EQ(m.TechYearIntervalData(2, 2, 1, 1), 0);
    EXPECT_EQ(byTech->TextMatrix(6, 3), "0");

    // "Switch Inputs" twice gives back the first arrangement.
    const double techLeft = f.FrameTech->Left(), yearLeft = f.FrameYear->Left();
    Press(f.cmdInputByTechnology);
    EXPECT_EQ(f.FrameTech->Left(), yearLeft);
    Press(f.cmdInputByTechnology);
    EXPECT_EQ(f.FrameTech->Left(), techLeft);
    f.grab().save(QStringLiteral("frmExplanatory2.png"));
}

TEST_F(Explanatory2Window, EditMenuCopiesAndPastesIntoTheOtherGrid)
{
    CaseModel& m = theCase();
    frmExplanatory2& f = Open2();
    FlexGrid* byYear = f.msfExplanatoryVariables1Y;
    m.TechYearIntervalData(2, 1, 1, 2) = 4;
    f.FillGrids();
    RightPress(byYear, 0, 3);
    EXPECT_EQ(theApp().ActiveGrid, 4);
    Choose(2);
    EXPECT_EQ(platform::clipboardText().GetText(), "0\r\n4\r\n" + QString("0\r\n").repeated(10));

    // Fill with Growth Rate does nothing for these grids.
    RightPress(byYear, 0, 3);
    Choose(0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    theApp().CaseDirty = false;
    platform::clipboardText().SetText("9\r\n8.5\r\nx\r\n");
    RightPress(byYear, 1, 3);
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, ": \"x\"");
        Choose(3);
    }
    EXPECT_EQ(m.TechYearIntervalData(2, 1, 1, 2), 9);
    EXPECT_EQ(m.TechYearIntervalData(2, 2, 1, 1), 8.5);
    EXPECT_EQ(m.TechYearIntervalData(2, 2, 1, 2), 0);
    EXPECT_EQ(f.msfExplanatoryVariables1T->TextMatrix(1, 3), "9");
    EXPECT_EQ(f.msfExplanatoryVariables1T->TextMatrix(6, 3), "8.5");
    EXPECT_TRUE(theApp().CaseDirty);
}

TEST_F(Explanatory2Window, ValuesEnteredSurviveSaveAndReopen)
{
    frmExplanatory2* f = &Open2();
    TypeIntoCell(f->msfExplanatoryVariables1T, f->txtEditar, 5, 3, "11.75");
    TypeIntoCell(f->msfExplanatoryVariables1Y, f->txtEditar1, 11, 3, "0.5");
    const QStringList shown = Column(*f->msfExplanatoryVariables1T, 3);
    EXPECT_EQ(shown.at(5), "11.75");

    AppState& app = theApp();
    app.SavePath = testenv::FreshDir("explanatory2") + "/edited.zeltan";
    ASSERT_TRUE(WriteCaseFile(theCase(), app));
    platform::UnloadAllForms(main_);
    NewCase(theCase(), app);
    ASSERT_EQ(OpenCaseFile(app.SavePath, theCase(), app).status, CaseReadStatus::Ok);
    f = &Open2();
    EXPECT_EQ(Column(*f->msfExplanatoryVariables1T, 3), shown);
}

// Enter on a node of the input tree opens its series editor with the keyboard on the first value
// to type: typed digits open the cell editor there and Enter stores them. Tab from the tree's
// window reaches the grid with no stop on the window's frames.
TEST_F(ExplanatoryWindows, EnterOnATreeNodeGivesTheEditorsFirstCellTheKeyboard)
{
    main_->activateWindow();
    QApplication::setActiveWindow(main_);
    platform::TreeView* tree = main_->TreeViewExplanatoryG1;
    for (int node : {7, 8}) {
        SCOPED_TRACE(node);
        tree->setCurrentItem(tree->Item(node));
        tree->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(tree->hasFocus());
        QTest::keyClick(tree, Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(IsFormLoaded("frmExplanatory1"));
        frmExplanatory1& f = frmExplanatory1::instance();
        FlexGrid* g = f.msfExplanatoryVariables1T;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, g) << (focus ? focus->metaObject()->className() : "no focus");
        EXPECT_EQ(g->Row(), 0);
        EXPECT_EQ(g->Col(), 2);
        // Tab into the window stops first at the grid: its frames, title bar and strip take none.
        QWidget* firstStop = nullptr;
        for (QWidget* w = f.nextInFocusChain(); w && w != &f && !firstStop; w = w->nextInFocusChain())
            if (f.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&f) && w->isEnabled())
                firstStop = w;
        EXPECT_EQ(firstStop, g) << (firstStop ? firstStop->metaObject()->className() : "none");
        // Keys go where the keyboard is, as on a display.
        for (const char* typed : {"4", "2"})
            Key(QApplication::focusWidget(), 0, typed);
        EXPECT_TRUE(f.txtEditar->isVisible());
        Key(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(theCase().TechYearData(theApp().Explanatory1Kind, 1, 1), 42.0);
        EXPECT_EQ(g->Row(), 1);
    }
}

// Values typed one after another, each ended with Tab, fill the years in turn: Tab from the cell
// editor in the value column (the last) goes on to the next row as Tab on the grid does, and from
// the grid's last cell hands the keyboard on, so that no value typed next lands on one just stored.
TEST_F(ExplanatoryWindows, ValuesEndedWithTabFillTheYearsInTurn)
{
    main_->activateWindow();
    QApplication::setActiveWindow(main_);
    frmExplanatory1& f = Open(7);
    FlexGrid* g = f.msfExplanatoryVariables1T;
    const int kind = theApp().Explanatory1Kind;
    const int years = theCase().YearCount;
    ASSERT_GE(years, 3);
    const auto typeThenTab = [](const QString& value) {
        for (QChar ch : value)
            Key(QApplication::focusWidget(), 0, QString(ch));
        Key(QApplication::focusWidget(), Qt::Key_Tab, QStringLiteral("\t"));
        QCoreApplication::processEvents();
    };
    g->MoveCurrentCell(0, 2);
    g->setFocus();
    for (const char* value : {"777", "666"})
        typeThenTab(value);
    EXPECT_EQ(Row(theCase().TechYearData, kind, 1, years).at(0), 777.0);
    EXPECT_EQ(Row(theCase().TechYearData, kind, 1, years).at(1), 666.0);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(QApplication::focusWidget(), g);

    // Shift+Tab from the editor goes back a row the same way.
    Key(QApplication::focusWidget(), 0, "5");
    Key(QApplication::focusWidget(), Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(Row(theCase().TechYearData, kind, 1, years).at(2), 5.0);
    EXPECT_EQ(g->Row(), 1);

    // The grid's last cell: the value is stored and the keyboard leaves the editor for the next
    // control of the window, which Tab does not leave (the grid itself, where it is the only one).
    const int last = g->Rows() - 1;
    g->MoveCurrentCell(last, 2);
    g->setFocus();
    typeThenTab("555");
    EXPECT_EQ(g->TextMatrix(last, 2), "555.000");
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && f.isAncestorOf(focus));
    EXPECT_FALSE(f.txtEditar->isVisible());
    EXPECT_FALSE(focus && f.txtEditar->isAncestorOf(focus));
}

// Every window of the series editors and every constraint page the input tree opens, at the size
// the main window takes on an 800x600 screen and at a larger one, with costs and capacities of up
// to six digits: each grid shows every value and every label whole.
TEST_F(ExplanatoryWindows, EveryEditorTheTreeOpensShowsItsValuesAndLabelsWhole)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    const std::initializer_list<double> amounts{800, 1200, 250000.125, 30};
    const std::initializer_list<double> shares{0.85, 12.5, 100};
    for (VbArray<double, 2>* a : {&m.ConstraintResPotential, &m.ConstraintFuelLower, &m.ConstraintFuelUpper,
                                  &m.ConstraintEmissionCO2, &m.ConstraintEmissionNOx, &m.ConstraintEmissionParticles})
        Spread(*a, amounts);
    Spread(m.TechYearData, amounts);
    Spread(m.TechYearIntervalData, amounts);
    Spread(m.FuelCosts, amounts);
    Spread(m.ConstraintBalance, amounts);
    Spread(m.AvailabilityFactor, shares);
    Spread(m.WindAvailability, shares);
    Spread(m.WindPowerCoefficient, shares);
    int opened = 0;
    for (const QSize size : {QSize(790, 560), QSize(1920, 1040)}) {
        main_->resize(size);
        QCoreApplication::processEvents();
        for (int n = 1; n <= InputNodeCount; ++n) {
            const QString editor = QString::fromLatin1(InputTreeNode(n).editor);
            const bool mine = editor.isEmpty() ? ConstraintPageOfNode(n) != 0
                                               : editor != "frmRelevantIndicators" && editor != "frmPriceOfImportedEnergy";
            if (!mine)
                continue;
            SCOPED_TRACE(testing::Message() << InputTreeNode(n).text << " at " << size.width());
            ScriptedDialogs dialogs;
            QStringList cut;
            bool modal = false;
            QTimer::singleShot(0, [&] {
                if (QWidget* d = QApplication::activeModalWidget()) {
                    modal = true;
                    cut << CutTexts(d);
                    d->close();
                }
            });
            main_->TreeViewExplanatoryG1->ClickNode(n);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            if (!modal)
                cut << CutTexts(main_);
            ++opened;
            EXPECT_TRUE(cut.isEmpty()) << cut.join("; ").toStdString();
        }
    }
    EXPECT_GT(opened, 40);
}

// A value typed, or pasted through the Edit menu, wider than the values the editor was filled with
// takes its column's width too: on an 800x600 main window it shows whole as soon as it is stored.
TEST_F(ExplanatoryWindows, ATypedOrPastedValueShowsWholeOnceStored)
{
    main_->resize(790, 560);
    QCoreApplication::processEvents();
    frmExplanatory1& f = Open(7);
    FlexGrid* g = f.msfExplanatoryVariables1T;
    TypeIntoCell(g, f.txtEditar, 0, 2, "250000.5");
    EXPECT_EQ(g->TextMatrix(0, 2), "250000.500");
    EXPECT_EQ(CutTexts(main_), QStringList());
    platform::clipboardText().SetText("12345678.25\r\n");
    RightPress(g, 1, 2);
    Choose(3);
    EXPECT_EQ(g->TextMatrix(1, 2), "12345678.250");
    EXPECT_EQ(CutTexts(main_), QStringList());
}

// The constraint pages, child windows too: Enter on a constraint node hands the keyboard to the
// page's grid of values (the list of power demands on the share page), also when the window is
// open on another page.
TEST_F(ExplanatoryWindows, EnterOnAConstraintNodeGivesThePageTheKeyboard)
{
    RegisterSetupWindows();
    main_->activateWindow();
    QApplication::setActiveWindow(main_);
    platform::TreeView* tree = main_->TreeViewExplanatoryG1;
    for (const auto& [node, expected] : {std::pair{20, "MSFlexGrid2"}, std::pair{22, "msfConstraint3Y"},
                                         std::pair{23, "msfConstraint4T"}, std::pair{26, "msfConstraint7T"},
                                         std::pair{46, "msfConstraint8"}, std::pair{62, "lstPowerDemand"}}) {
        SCOPED_TRACE(node);
        ASSERT_NE(ConstraintPageOfNode(node), 0);
        ScriptedDialogs dialogs;
        tree->setCurrentItem(tree->Item(node));
        tree->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(tree, Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        QWidget* window = platform::FindLoadedForm("frmConstraints");
        ASSERT_NE(window, nullptr);
        QString shown = focus ? focus->objectName() : QStringLiteral("nothing");
        for (QWidget* w = focus; w && shown.isEmpty(); w = w->parentWidget())
            shown = w->objectName();
        EXPECT_EQ(shown.toStdString(), expected);
        EXPECT_TRUE(focus && window->isAncestorOf(focus) && focus->isVisible());
    }
}

// Every editor that lists years shows each year's label (and each period's) whole in every grid,
// at the main window's first size and at the size it takes on an 800x600 screen under a window
// manager's frame, over a horizon of twenty years: a value's year can be told.
TEST_F(Explanatory2Window, TheLabelsOfYearsAndPeriodsShowWholeOnASmallScreen)
{
    theCase().YearCount = MaxYears;
    for (const QSize size : {QSize(1024, 740), QSize(790, 560)}) {
        main_->resize(size);
        QCoreApplication::processEvents();
        frmExplanatory1& f1 = Open(7);
        frmExplanatory2& f2 = Open2();
        main_->TreeViewExplanatoryG1->ClickNode(10);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        frmFuelCosts* fuel = frmFuelCosts::loaded();
        ASSERT_NE(fuel, nullptr);
        const struct {
            const char* name;
            FlexGrid* grid;
            std::vector<int> labels;
        } grids[] = {
            {"by technology and year", f1.msfExplanatoryVariables1T, {1}},
            {"by technology, year and interval", f2.msfExplanatoryVariables1T, {1, 2}},
            {"the same by year", f2.msfExplanatoryVariables1Y, {0, 2}},
            {"fuel costs by fuel", fuel->msfExplanatoryVariables1T, {1}},
            {"fuel costs by year", fuel->msfExplanatoryVariables1Y, {0}},
        };
        for (const auto& g : grids) {
            SCOPED_TRACE(std::string(g.name) + " at " + std::to_string(size.width()));
            ASSERT_GT(g.grid->Rows(), 0);
            const QFontMetrics fm(g.grid->Font());
            for (int c : g.labels) {
                // The text between the cell's margins of 2 pixels, left of its grid line.
                const int room = platform::TwipsToPixels(g.grid->ColWidth(c)) - 2 * 2 - 1;
                int widest = 0;
                for (int r = 0; r < g.grid->Rows(); ++r)
                    widest = std::max(widest, fm.horizontalAdvance(g.grid->TextMatrix(r, c)));
                EXPECT_LE(widest, room) << "column " << c;
            }
            // The columns lie inside the grid, or the grid scrolls across to the last of them (the
            // fuel costs keep their names whole and scroll the values on a small screen).
            int total = 0;
            for (int c = 0; c < g.grid->Cols(); ++c)
                total += g.grid->ColWidth(c);
            if (platform::TwipsToPixels(total) > g.grid->width()) {
                EXPECT_TRUE(g.grid->ScrollBars() & 1);
                g.grid->SetLeftCol(g.grid->Cols() - 1);
                EXPECT_GT(g.grid->LeftCol(), 0);
                g.grid->SetLeftCol(0);
            }
        }
    }
}
