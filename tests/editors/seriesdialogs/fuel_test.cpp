// The fuel editors driven as a user drives them, from the main window's input tree: the fuel
// costs by fuel and by year with their mirroring, Delete and the Edit menu; the fuel shares with
// the derived last share, "^" and Edit1; the pollutant tolerances with "<<" and Edit1; and a case
// edited through them, saved and opened again. Each window leaves a picture in the working folder.
#include "ControlInput.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "UserInput.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/GridEditor.h"
#include "editors/series/GrowthFill.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/frmFuelCosts.h"
#include "controls/chrome/chSContainer.h"
#include "editors/series/frmFuelMixes1.h"
#include "editors/series/frmGrowthDialog.h"
#include "editors/series/frmPolutantTolerance.h"
#include "platform/runtime/ClipboardText.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/UserControl.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "shell/InputTree.h"
#include "shell/mdiMain.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zeltan;
using namespace userinput;
using platform::FlexGrid;

namespace {

// A press of a mouse button on the grid's current cell; returns the popup menu it opened, if any.
QMenu* PressCell(FlexGrid* grid, Qt::MouseButton button)
{
    const QPoint at(platform::TwipsToPixels(grid->CellLeft()) - grid->viewport()->x() + 4,
                    platform::TwipsToPixels(grid->CellTop()) - grid->viewport()->y() + 4);
    QTest::mousePress(grid->viewport(), button, {}, at);
    QTest::mouseRelease(grid->viewport(), button, {}, at);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// A press of a mouse button on cell (row, col), whichever cell is current; returns the popup
// menu it opened, if any.
QMenu* PressCellAt(FlexGrid* grid, int row, int col, Qt::MouseButton button)
{
    const int currentRow = grid->Row(), currentCol = grid->Col();
    grid->MoveCurrentCell(row, col);
    const QPoint at(platform::TwipsToPixels(grid->CellLeft()) - grid->viewport()->x() + 4,
                    platform::TwipsToPixels(grid->CellTop()) - grid->viewport()->y() + 4);
    grid->MoveCurrentCell(currentRow, currentCol);
    QTest::mousePress(grid->viewport(), button, {}, at);
    QTest::mouseRelease(grid->viewport(), button, {}, at);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Chooses the menu's item with that text by the keyboard, as a user does.
void Choose(QMenu* menu, const QString& text)
{
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    QAction* wanted = nullptr;
    for (QAction* a : actions)
        if (a->text().remove(QLatin1Char('&')) == text)
            wanted = a;
    ASSERT_NE(wanted, nullptr) << qPrintable(text);
    menu->setActiveAction(wanted);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
}

QStringList Row(const FlexGrid& g, int row)
{
    QStringList out;
    for (int c = 1; c < g.Cols(); ++c)
        out << g.TextMatrix(row, c);
    return out;
}

quint32 CellColour(FlexGrid& g, int row, int col)
{
    const int r = g.Row(), c = g.Col();
    g.SetRow(row);
    g.SetCol(col);
    const quint32 colour = g.CellForeColor();
    g.SetRow(r);
    g.SetCol(c);
    return colour;
}

// Text on the clipboard, where the menus look and where the grid editors paste from.
void SetClipboard(const QString& text)
{
    platform::clipboardText().SetText(text);
    platform::Clipboard::SetText(text);
}

void SavePicture(QWidget& w, const QString& name)
{
    // Into the test's working folder, the build folder of these tests.
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().toImage().save(name)) << qPrintable(name);
}

// A new case with three technology elements: element 1 burns fuels 2, 5 and 9, element 2 only
// fuel 3, element 3 none.
void ElementsWithFuels(CaseModel& m)
{
    m.GamsTechnologyCount = 3;
    m.ElementNames.ReDim(3);
    m.ElementNames(1) = "steam_turbine";
    m.ElementNames(2) = "diesel_engine";
    m.ElementNames(3) = "wind_turbine";
    m.ElementRenewable.ReDim(3);
    m.TechnologyFuel.ReDim(3, MaxFuels);
    m.FuelMixPercent.ReDim(MaxFuels, 3, MaxYears);
    for (int f : {2, 5, 9})
        m.TechnologyFuel(1, f).Used = true;
    m.TechnologyFuel(2, 3).Used = true;
}

class FuelEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        platform::Timer::SetManualMode(true);
        mdiMain::SetCommandLine(QString());
        main_ = &mdiMain::instance();
        main_->Show();
        QCoreApplication::processEvents();
        NewCase(theCase(), theApp());
        InitUnits(theApp());
        theApp().CaseDirty = false;
    }
    void TearDown() override
    {
        theApp().CaseDirty = false;
        platform::clipboardText().Clear();
        platform::UnloadAllForms();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLocale::setDefault(QLocale::c());
    }
    // Clicks the tree node as the user does.
    void Click(int node)
    {
        main_->TreeViewExplanatoryG1->ClickNode(node);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    frmFuelCosts& OpenFuelCosts(int node)
    {
        Click(node);
        frmFuelCosts* f = frmFuelCosts::loaded();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // A modal dialog the tree opens: runs check on it while it is open, then closes it by its
    // close box. Returns whether it opened.
    template <class D, class F>
    bool WithDialog(int node, F check)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
                opened = true;
                check(*d);
                d->close();
            }
        });
        Click(node);
        return opened;
    }
    mdiMain* main_ = nullptr;
};

}  // namespace

// ---- Fuel costs -----------------------------------------------------------------------------------

TEST_F(FuelEditors, FuelCostsShowBothViewsAndMirrorEveryEntry)
{
    CaseModel& m = theCase();
    ASSERT_EQ(m.FuelCount, 18);
    ASSERT_EQ(m.YearCount, 3);
    m.FuelCosts(1, 2, 1) = 12.5;
    m.FuelCosts(2, 2, 1) = 3;
    frmFuelCosts& f = OpenFuelCosts(10);
    FlexGrid& byFuel = *f.msfExplanatoryVariables1T;
    FlexGrid& byYear = *f.msfExplanatoryVariables1Y;
    EXPECT_EQ(f.lblVariable->Caption(), "Fuel cost (Euros/t)");
    EXPECT_EQ(theApp().FuelCostKind, 1);
    ASSERT_EQ(byFuel.Rows(), 54);
    ASSERT_EQ(byYear.Rows(), 54);
    EXPECT_EQ(f.FuelYearRows, 54);
    // Row 3 by fuel is fuel 2 in year 1; row 18 by year is year 2, fuel 1.
    EXPECT_EQ(byFuel.TextMatrix(3, 0), m.FuelNames(2));
    EXPECT_EQ(byFuel.TextMatrix(3, 1), " Year 1");
    EXPECT_EQ(byFuel.TextMatrix(3, 2), "12.5");
    EXPECT_EQ(byFuel.TextMatrix(0, 2), "0");
    EXPECT_EQ(byYear.TextMatrix(18, 0), " Year 2");
    EXPECT_EQ(byYear.TextMatrix(18, 1), m.FuelNames(1));
    EXPECT_EQ(byYear.TextMatrix(1, 2), "12.5");
    EXPECT_TRUE(f.FrameYear->isVisible());
    EXPECT_TRUE(f.cmdInputByTechnology->isVisible());
    EXPECT_EQ(f.Form_Description(), "Displays Some Information About Fuel Costs");

    // An entry in either grid goes into the case and shows in both grids as the window shows its
    // values (not as typed).
    theApp().CaseDirty = false;
    TypeIntoCell(&byFuel, f.txtEditar, 0, 2, "45.50");
    EXPECT_EQ(m.FuelCosts(1, 1, 1), 45.5);
    EXPECT_EQ(byFuel.TextMatrix(0, 2), "45.5");
    EXPECT_EQ(byYear.TextMatrix(0, 2), "45.5");
    EXPECT_TRUE(theApp().CaseDirty);
    TypeIntoCell(&byYear, f.txtEditar1, 18, 2, "7");
    EXPECT_EQ(m.FuelCosts(1, 1, 2), 7);
    EXPECT_EQ(byFuel.TextMatrix(1, 2), "7");
    EXPECT_EQ(f.EditFuel, 1);
    EXPECT_EQ(f.EditYear, 2);
    // Text that is no number is refused with a message, stored nowhere and shown nowhere else.
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "\"abc\" is not a number.");
        TypeIntoCell(&byFuel, f.txtEditar, 2, 2, "abc");
    }
    EXPECT_EQ(m.FuelCosts(1, 1, 3), 0);
    EXPECT_EQ(byYear.TextMatrix(36, 2), "0");

    // Delete stores 0 for the current row, shows "0" in the other grid and marks the case.
    theApp().CaseDirty = false;
    byFuel.MoveCurrentCell(3, 2);
    byFuel.setFocus();
    Key(&byFuel, Qt::Key_Delete);
    EXPECT_EQ(m.FuelCosts(1, 2, 1), 0);
    EXPECT_EQ(byFuel.TextMatrix(3, 2), "");
    EXPECT_EQ(byYear.TextMatrix(1, 2), "0");
    EXPECT_TRUE(theApp().CaseDirty);
    SavePicture(f, QStringLiteral("frmFuelCosts.png"));

    // The other node refills the window with the external costs.
    Click(19);
    EXPECT_EQ(&f, frmFuelCosts::loaded());
    EXPECT_EQ(theApp().FuelCostKind, 2);
    EXPECT_EQ(f.lblVariable->Caption(), "External cost for fuel consumption (Euros/t)");
    EXPECT_EQ(byFuel.TextMatrix(3, 2), "3");
    EXPECT_EQ(byYear.TextMatrix(0, 2), "0");
    // The same node again only brings the window forward: the grid keeps its contents.
    byFuel.SetTextMatrix(0, 2, "kept");
    Click(19);
    EXPECT_EQ(byFuel.TextMatrix(0, 2), "kept");
}

TEST_F(FuelEditors, FuelCostCellEditorsShowOverTheirCellsWhileTyping)
{
    frmFuelCosts& f = OpenFuelCosts(10);
    for (const auto& [grid, editor] : {std::pair{f.msfExplanatoryVariables1T, f.txtEditar},
                                       std::pair{f.msfExplanatoryVariables1Y, f.txtEditar1}}) {
        for (const int row : {0, 7}) {
            grid->MoveCurrentCell(row, 2);
            grid->setFocus();
            Key(grid, 0, "4");
            Key(editor->Edit(), 0, "2");
            EXPECT_TRUE(EditorShowsOverCell(grid, editor)) << qPrintable(grid->objectName()) << " row " << row;
            Key(editor->Edit(), Qt::Key_Return, "\r");
            EXPECT_EQ(grid->TextMatrix(row, 2), "42");
        }
    }
}

TEST_F(FuelEditors, FuelCostRowsFollowTheirPositionAndTheHorizon)
{
    CaseModel& m = theCase();
    m.FuelCount = 3;
    m.YearCount = 2;
    m.FuelNames(2) = m.FuelNames(1);   // two fuels of one name
    frmFuelCosts& f = OpenFuelCosts(10);
    FlexGrid& byFuel = *f.msfExplanatoryVariables1T;
    FlexGrid& byYear = *f.msfExplanatoryVariables1Y;
    // The second fuel's entries are its own, in both grids.
    TypeIntoCell(&byFuel, f.txtEditar, 2, 2, "8");
    EXPECT_EQ(m.FuelCosts(1, 2, 1), 8);
    EXPECT_EQ(m.FuelCosts(1, 1, 1), 0);
    EXPECT_EQ(byYear.TextMatrix(1, 2), "8");
    TypeIntoCell(&byYear, f.txtEditar1, 4, 2, "9");
    EXPECT_EQ(m.FuelCosts(1, 2, 2), 9);
    EXPECT_EQ(byFuel.TextMatrix(3, 2), "9");

    // A longer horizon gets its rows at the next fill, a shorter one leaves no old rows behind.
    m.YearCount = 5;
    Click(19);
    EXPECT_EQ(byFuel.Rows(), 15);
    EXPECT_EQ(byYear.Rows(), 15);
    EXPECT_EQ(byFuel.TextMatrix(14, 1), " Year 5");
    EXPECT_EQ(byYear.TextMatrix(14, 0), " Year 5");
    TypeIntoCell(&byFuel, f.txtEditar, 14, 2, "6");
    EXPECT_EQ(m.FuelCosts(2, 3, 5), 6);
    EXPECT_EQ(byYear.TextMatrix(14, 2), "6");
    m.YearCount = 1;
    Click(10);
    EXPECT_EQ(byFuel.Rows(), 3);
    EXPECT_EQ(byYear.Rows(), 3);
    EXPECT_EQ(Column(byYear, 0), QStringList(3, " Year 1"));
    EXPECT_EQ(Column(byFuel, 2), (QStringList{"0", "8", "0"}));
}

TEST_F(FuelEditors, FuelCostsEditMenuCopiesPastesAndSwitches)
{
    CaseModel& m = theCase();
    m.FuelCount = 2;
    m.YearCount = 2;
    m.FuelCosts(1, 1, 1) = 1.25;
    m.FuelCosts(1, 2, 2) = 4;
    frmFuelCosts& f = OpenFuelCosts(10);
    FlexGrid& byFuel = *f.msfExplanatoryVariables1T;
    FlexGrid& byYear = *f.msfExplanatoryVariables1Y;

    // A press names the grid for the Edit menu; the right button names the row's fuel and pops
    // the menu up, whatever the technology set.
    ASSERT_EQ(m.GamsTechnologyCount, 0);
    byYear.MoveCurrentCell(0, 2);
    EXPECT_EQ(PressCell(&byYear, Qt::LeftButton), nullptr);
    EXPECT_EQ(theApp().ActiveGrid, 102);
    byFuel.MoveCurrentCell(2, 2);
    QMenu* menu = PressCell(&byFuel, Qt::RightButton);
    EXPECT_EQ(theApp().ActiveGrid, 101);
    EXPECT_EQ(theApp().GrowthRow, 2);
    Choose(menu, "Copy");
    EXPECT_EQ(platform::clipboardText().GetText(), "1.25\r\n0\r\n0\r\n4\r\n");
    // Print does nothing while the case has no technology elements, though the popup opens.
    {
        ScriptedDialogs dialogs;
        Choose(PressCell(&byFuel, Qt::RightButton), "Print");
        EXPECT_TRUE(dialogs.asked().empty());
    }

    // Paste down the by-year grid from its current cell: read back, and the other grid refilled.
    theApp().CaseDirty = false;
    SetClipboard("2.5\r\nabc\r\n");
    byYear.MoveCurrentCell(1, 2);
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "Year 2, " + m.FuelNames(1) + ": \"abc\"");
        Choose(PressCell(&byYear, Qt::RightButton), "Paste");
    }
    EXPECT_EQ(m.FuelCosts(1, 2, 1), 2.5);
    EXPECT_EQ(m.FuelCosts(1, 1, 2), 0);   // a cell without a number keeps its value
    EXPECT_EQ(m.FuelCosts(1, 1, 1), 1.25);
    EXPECT_EQ(Column(byFuel, 2), (QStringList{"1.25", "0", "2.5", "4"}));
    EXPECT_TRUE(theApp().CaseDirty);

    // "Switch Inputs" exchanges the frames; twice, or a resize, puts them back.
    const double techLeft = f.FrameTech->Left(), yearLeft = f.FrameYear->Left();
    ASSERT_LT(techLeft, yearLeft);
    Press(f.cmdInputByTechnology);
    EXPECT_EQ(f.FrameTech->Left(), yearLeft);
    EXPECT_EQ(f.FrameYear->Left(), techLeft);
    QTest::mouseClick(f.cmdInputByTechnology, Qt::LeftButton, {}, f.cmdInputByTechnology->rect().center());
    EXPECT_EQ(f.FrameTech->Left(), techLeft);
    QTest::mouseClick(f.cmdInputByTechnology, Qt::LeftButton, {}, f.cmdInputByTechnology->rect().center());
    EXPECT_EQ(f.FrameTech->Left(), yearLeft);
    main_->resize(main_->width() + 20, main_->height());
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_LT(f.FrameTech->Left(), f.FrameYear->Left());
}

TEST_F(FuelEditors, CtrlVOnAGridPastesAsTheEditMenuAndInsideTheEditorOneLine)
{
    CaseModel& m = theCase();
    m.FuelCount = 2;
    m.YearCount = 2;
    frmFuelCosts& f = OpenFuelCosts(10);
    FlexGrid& byFuel = *f.msfExplanatoryVariables1T;
    FlexGrid& byYear = *f.msfExplanatoryVariables1Y;
    platform::TextBox& editor = *f.txtEditar1;
    // A column copied from a text editor of this desktop: its lines end with LF.
    SetClipboard("2.5\n3.5\n");

    // Ctrl+V on the by-year grid while no cell is edited: the Ctrl key opens the cell editor, the
    // V then closes it unchanged and pastes down the grid as the Edit menu's Paste does.
    byYear.MoveCurrentCell(1, 2);
    byYear.setFocus();
    theApp().ActiveGrid = 101;
    theApp().CaseDirty = false;
    Key(&byYear, Qt::Key_Control, {}, Qt::ControlModifier);
    ASSERT_TRUE(editor.isVisible());
    {
        ScriptedDialogs dialogs;
        Key(editor.Edit(), Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
        EXPECT_TRUE(dialogs.asked().empty());
    }
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(theApp().ActiveGrid, 102);
    EXPECT_EQ(m.FuelCosts(1, 2, 1), 2.5);
    EXPECT_EQ(m.FuelCosts(1, 1, 2), 3.5);
    EXPECT_EQ(Column(byFuel, 2), (QStringList{"0", "3.5", "2.5", "0"}));
    EXPECT_TRUE(theApp().CaseDirty);
    // With Ctrl still held, another V reaches the grid itself: it pastes again and opens no editor.
    SetClipboard("7\n");
    Key(&byYear, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(m.FuelCosts(1, 2, 1), 7);

    // Inside an open editor Ctrl+V puts the clipboard's first line at the caret.
    SetClipboard("2.5\n3.5\n");
    byYear.MoveCurrentCell(3, 2);
    byYear.setFocus();
    Key(&byYear, 0, QStringLiteral("1"));
    ASSERT_TRUE(editor.isVisible());
    Key(editor.Edit(), Qt::Key_Control, {}, Qt::ControlModifier);
    Key(editor.Edit(), Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(editor.Text(), "12.5");
    Key(editor.Edit(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(m.FuelCosts(1, 2, 2), 12.5);
    EXPECT_EQ(m.FuelCosts(1, 1, 2), 3.5);
}

TEST_F(FuelEditors, FuelCostRowFilledByGrowthRateFromTheEditMenu)
{
    CaseModel& m = theCase();
    m.YearCount = 5;
    m.FuelCosts(1, 2, 1) = 100;
    frmFuelCosts& f = OpenFuelCosts(10);
    FlexGrid& byFuel = *f.msfExplanatoryVariables1T;
    FlexGrid& byYear = *f.msfExplanatoryVariables1Y;
    // The popup acts on the current cell: fuel 2's row in the by-year grid names fuel 2 for the
    // growth dialog, though the right press lay on fuel 4's row, which it does not make current.
    byYear.MoveCurrentCell(1, 2);
    QMenu* menu = PressCellAt(&byYear, 3, 2, Qt::RightButton);
    EXPECT_EQ(byYear.Row(), 1);
    EXPECT_EQ(theApp().GrowthRow, 2);
    QString caption, base;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmGrowthDialogF1*>(QApplication::activeModalWidget());
        if (!d)
            return;
        caption = d->Caption();
        base = d->txtBaseYear->Text();
        d->txtGrowthRate->SetText("10");
        Press(d->cmdOK);
    });
    theApp().CaseDirty = false;
    Choose(menu, "Fill with Growth Rate");
    EXPECT_EQ(caption, m.FuelNames(2));
    EXPECT_EQ(base, "100");
    const double expected[] = {100, 110, 121, 133.1, 146.41};
    for (int y = 1; y <= 5; ++y)
        EXPECT_EQ(m.FuelCosts(1, 2, y), expected[y - 1]) << y;
    // Both views show the filled row.
    EXPECT_EQ(Column(byFuel, 2).mid(5, 5), (QStringList{"100", "110", "121", "133.1", "146.41"}));
    EXPECT_EQ(byYear.TextMatrix(4 * 18 + 1, 2), "146.41");
    EXPECT_TRUE(theApp().CaseDirty);
}

// ---- Fuel shares ----------------------------------------------------------------------------------

TEST_F(FuelEditors, FuelMixesDeriveTheLastShare)
{
    CaseModel& m = theCase();
    ElementsWithFuels(m);
    for (int f : {2, 5, 9})
        m.FuelMixPercent(f, 1, 1) = 30;
    // Not opened without a technology set.
    m.GamsTechnologyCount = 0;
    EXPECT_FALSE(WithDialog<frmFuelMixes1>(31, [](frmFuelMixes1&) {}));
    m.GamsTechnologyCount = 3;

    const bool opened = WithDialog<frmFuelMixes1>(31, [&](frmFuelMixes1& d) {
        FlexGrid& g = *d.PEGrid;
        EXPECT_EQ(d.Caption(), "Fuel mixes / biofuels share");
        EXPECT_EQ(d.lblVariable->Caption(), "Units:  (%)");
        EXPECT_NEAR(d.Width(), 6500, 15);
        // Opening has stored the last share of every listed element in every year.
        EXPECT_EQ(m.FuelMixPercent(9, 1, 1), 40);
        EXPECT_EQ(m.FuelMixPercent(3, 2, 2), 100);
        EXPECT_EQ(d.cbTech->ListCount(), 2);   // the element without fuels is not listed
        EXPECT_EQ(d.cbTech->Text(), "steam_turbine");
        EXPECT_EQ(Column(g, 0), (QStringList{"Fuel", m.FuelNames(2), m.FuelNames(5), m.FuelNames(9)}));
        EXPECT_EQ(Row(g, 0), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(Row(g, 1), (QStringList{"30.0", ".0", ".0"}));
        EXPECT_EQ(Row(g, 3), (QStringList{"40.0", "100.0", "100.0"}));

        // 70 and 50 leave -20, red; 10 in place of 50 leaves 20, black.
        TypeIntoCell(&g, d.txtEditar, 1, 1, "70");
        TypeIntoCell(&g, d.txtEditar, 2, 1, "50");
        EXPECT_EQ(g.TextMatrix(3, 1), "-20.0");
        EXPECT_EQ(m.FuelMixPercent(9, 1, 1), -20);
        EXPECT_EQ(CellColour(g, 3, 1), 255u);
        g.MoveCurrentCell(2, 1);
        SavePicture(d, QStringLiteral("frmFuelMixes1.png"));
        TypeIntoCell(&g, d.txtEditar, 2, 1, "10");
        EXPECT_EQ(g.TextMatrix(3, 1), "20.0");
        EXPECT_EQ(CellColour(g, 3, 1), 0u);

        // The derived row takes no typing, and Delete leaves it as it was.
        g.MoveCurrentCell(3, 2);
        Key(&g, 0, "5");
        EXPECT_FALSE(d.txtEditar->Visible());
        Key(&g, Qt::Key_Delete);
        EXPECT_EQ(g.TextMatrix(3, 2), "100.0");
        EXPECT_EQ(m.FuelMixPercent(9, 1, 2), 100);
        // Delete on a fuel stores 0 and raises the last share.
        g.MoveCurrentCell(1, 1);
        Key(&g, Qt::Key_Delete);
        EXPECT_EQ(m.FuelMixPercent(2, 1, 1), 0);
        EXPECT_EQ(g.TextMatrix(3, 1), "90.0");

        // The element with one fuel: its only row is derived, and the growth strip hides.
        d.cbTech->SetListIndex(1);
        EXPECT_EQ(d.SelectedElement, 2);
        EXPECT_EQ(Column(g, 0), (QStringList{"Fuel", m.FuelNames(3)}));
        EXPECT_EQ(Row(g, 1), (QStringList{"100.0", "100.0", "100.0"}));
        EXPECT_FALSE(d.Picture2->isVisible());
        d.cbTech->SetListIndex(0);
        EXPECT_EQ(d.SelectedElement, 1);
        EXPECT_TRUE(d.Picture2->isVisible());
    });
    EXPECT_TRUE(opened);
    EXPECT_FALSE(IsFormLoaded("frmFuelMixes1"));
}

TEST_F(FuelEditors, FuelMixGrowthAndEdit1)
{
    CaseModel& m = theCase();
    ElementsWithFuels(m);
    m.YearCount = 4;
    m.FuelMixPercent(2, 1, 1) = 10;
    const bool opened = WithDialog<frmFuelMixes1>(31, [&](frmFuelMixes1& d) {
        FlexGrid& g = *d.PEGrid;
        // "^" grows the current row from its first year: stored unrounded, shown with one decimal.
        g.MoveCurrentCell(1, 2);
        d.txtGrowthRate->SetText("10");
        Press(d.btnGrRate);
        EXPECT_EQ(Row(g, 1), (QStringList{"10.0", "11.0", "12.1", "13.3"}));
        EXPECT_DOUBLE_EQ(m.FuelMixPercent(2, 1, 4), 10 * 1.1 * 1.1 * 1.1);
        EXPECT_NE(m.FuelMixPercent(2, 1, 4), 13.31);
        EXPECT_EQ(Row(g, 3), (QStringList{"90.0", "89.0", "87.9", "86.7"}));
        // An empty rate copies the first year; on the derived row the fill is undone at once.
        d.txtGrowthRate->SetText("");
        Press(d.btnGrRate);
        EXPECT_EQ(Row(g, 1), (QStringList{"10.0", "10.0", "10.0", "10.0"}));
        g.MoveCurrentCell(3, 1);
        Press(d.btnGrRate);
        EXPECT_EQ(Row(g, 3), (QStringList{"90.0", "90.0", "90.0", "90.0"}));

        // Edit1 copies the current row; the flag names this grid only while the popup is open.
        g.MoveCurrentCell(1, 1);
        QMenu* menu = PressCell(&g, Qt::RightButton);
        EXPECT_EQ(theApp().PopupFromFuelMixes, 1);
        EXPECT_EQ(theApp().FuelMixesGridCell, 1);
        Choose(menu, "Copy");
        EXPECT_EQ(platform::clipboardText().GetText(), "10.0\t10.0\t10.0\t10.0\r\n");
        EXPECT_EQ(theApp().PopupFromFuelMixes, 0);
        menu = PressCell(&g, Qt::RightButton);
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(theApp().PopupFromFuelMixes, 0);

        // Paste along the row from the current cell; a cell without a number keeps its share.
        SetClipboard("20\tabc\t30\t");
        g.MoveCurrentCell(2, 2);
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, m.FuelNames(5) + ", year 3: \"abc\"");
            Choose(PressCell(&g, Qt::RightButton), "Paste");
        }
        EXPECT_EQ(m.FuelMixPercent(5, 1, 2), 20);
        EXPECT_EQ(m.FuelMixPercent(5, 1, 3), 0);
        EXPECT_EQ(m.FuelMixPercent(5, 1, 4), 30);
        EXPECT_EQ(Row(g, 2), (QStringList{".0", "20.0", ".0", "30.0"}));
        EXPECT_EQ(Row(g, 3), (QStringList{"90.0", "70.0", "90.0", "60.0"}));
        EXPECT_EQ(theApp().PopupFromFuelMixes, 0);

        // Ctrl+V on the grid is the Edit1 menu's Paste: along the row, read back.
        SetClipboard("5\t15\n");
        g.MoveCurrentCell(2, 3);
        g.setFocus();
        Key(&g, Qt::Key_Control, {}, Qt::ControlModifier);
        Key(d.txtEditar->Edit(), Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
        EXPECT_FALSE(d.txtEditar->isVisible());
        EXPECT_EQ(m.FuelMixPercent(5, 1, 3), 5);
        EXPECT_EQ(m.FuelMixPercent(5, 1, 4), 15);
        EXPECT_EQ(Row(g, 2), (QStringList{".0", "20.0", "5.0", "15.0"}));
        EXPECT_EQ(theApp().PopupFromFuelMixes, 0);
    });
    EXPECT_TRUE(opened);
}

TEST_F(FuelEditors, FuelMixPickSelectsTheElementByItsPlaceInTheList)
{
    CaseModel& m = theCase();
    ElementsWithFuels(m);
    // Elements 1 and 2 have one name; element 2 burns fuels 3 and 5.
    m.ElementNames(2) = m.ElementNames(1);
    m.TechnologyFuel(2, 5).Used = true;
    const bool opened = WithDialog<frmFuelMixes1>(31, [&](frmFuelMixes1& d) {
        FlexGrid& g = *d.PEGrid;
        Pick(d.cbTech, 1);
        EXPECT_EQ(d.cbTech->ListIndex(), 1);
        EXPECT_EQ(d.SelectedElement, 2);
        EXPECT_EQ(Column(g, 0), (QStringList{"Fuel", m.FuelNames(3), m.FuelNames(5)}));
        TypeIntoCell(&g, d.txtEditar, 1, 1, "70");
        EXPECT_EQ(m.FuelMixPercent(3, 2, 1), 70);
        EXPECT_EQ(m.FuelMixPercent(5, 2, 1), 30);
        EXPECT_EQ(m.FuelMixPercent(2, 1, 1), 0);
        Pick(d.cbTech, 0);
        EXPECT_EQ(d.SelectedElement, 1);
        EXPECT_EQ(Column(g, 0), (QStringList{"Fuel", m.FuelNames(2), m.FuelNames(5), m.FuelNames(9)}));
    });
    EXPECT_TRUE(opened);
}

TEST_F(FuelEditors, FuelMixDialogWidensWithTheHorizon)
{
    CaseModel& m = theCase();
    ElementsWithFuels(m);
    m.YearCount = 10;
    const bool opened = WithDialog<frmFuelMixes1>(31, [&](frmFuelMixes1& d) {
        EXPECT_NEAR(d.Width(), 1800 + 600 * 10, 15);
        EXPECT_EQ(d.PEGrid->Cols(), 11);
        EXPECT_NEAR(d.PEGrid->Width(), 1400 + 600 * 10, 15);
    });
    EXPECT_TRUE(opened);
    // No element burns a fuel: no grid and no growth button.
    for (int f : {2, 5, 9})
        m.TechnologyFuel(1, f).Used = false;
    m.TechnologyFuel(2, 3).Used = false;
    EXPECT_TRUE(WithDialog<frmFuelMixes1>(31, [&](frmFuelMixes1& d) {
        EXPECT_FALSE(d.PEGrid->isVisible());
        EXPECT_FALSE(d.btnGrRate->isVisible());
        EXPECT_EQ(d.cbTech->ListCount(), 0);
    }));
}

// A window manager's frame that leaves the dialog less inside than designed (a small screen, a
// high title bar): the OK strip follows the inside's bottom, OK stays whole and the grid ends above
// the strip.
TEST_F(FuelEditors, FuelMixOkStaysWholeWhenTheFrameLeavesLessInside)
{
    CaseModel& m = theCase();
    ElementsWithFuels(m);
    m.YearCount = 3;
    EXPECT_TRUE(WithDialog<frmFuelMixes1>(31, [&](frmFuelMixes1& d) {
        for (const int less : {0, 30, 60}) {
            SCOPED_TRACE(less);
            d.resize(d.width(), d.height() - less);
            QCoreApplication::processEvents();
            const QRect ok(d.cmdOK->mapTo(&d, QPoint(0, 0)), d.cmdOK->size());
            EXPECT_TRUE(d.rect().contains(ok)) << ok.y() << "+" << ok.height() << " in " << d.height();
            const QRect grid(d.PEGrid->mapTo(&d, QPoint(0, 0)), d.PEGrid->size());
            EXPECT_LE(grid.bottom(), d.chSContainer1->y());
        }
    }));
}

// ---- Pollutant tolerances -------------------------------------------------------------------------

TEST_F(FuelEditors, PollutantTolerancesByPollutantAndYear)
{
    CaseModel& m = theCase();
    m.PollutantTolerance(3, 2) = 2.5;
    m.PollutantTolerance(1, 1) = 100;
    const bool opened = WithDialog<frmPolutantTolerance>(34, [&](frmPolutantTolerance& d) {
        FlexGrid& g = *d.PEGrid;
        EXPECT_EQ(d.Caption(), "Pollutants tolerance");
        EXPECT_EQ(d.lblVariable->Caption(), "Units:  (thousand of tonnes)");
        EXPECT_EQ(d.cbSource->ListCount(), 6);
        EXPECT_EQ(d.cbSource->Text(), "CO2");
        EXPECT_EQ(d.SelectedPollutant, 1);
        EXPECT_EQ(Column(g, 0), (QStringList{"1                ", "2                ", "3                "}));
        EXPECT_EQ(Column(g, 1), (QStringList{"100", "0", "0"}));
        EXPECT_NEAR(g.Width(), 4010, 15);

        d.cbSource->SetListIndex(2);
        EXPECT_EQ(d.SelectedPollutant, 3);
        EXPECT_EQ(Column(g, 1), (QStringList{"0", "2.5", "0"}));
        TypeIntoCell(&g, d.txtEditar, 2, 1, "45.5");
        EXPECT_EQ(m.PollutantTolerance(3, 3), 45.5);
        g.MoveCurrentCell(1, 1);
        Key(&g, Qt::Key_Delete);
        EXPECT_EQ(m.PollutantTolerance(3, 2), 0);

        // "<<": 100 falling by 10 % a year.
        d.cbSource->SetListIndex(0);
        d.txtGrowthRate->SetText("-10");
        Press(d.btnGrRate);
        EXPECT_EQ(Column(g, 1), (QStringList{"100", "90.000", "81.000"}));
        EXPECT_EQ(m.PollutantTolerance(1, 2), 90);
        EXPECT_EQ(m.PollutantTolerance(1, 3), 81);
        SavePicture(d, QStringLiteral("frmPolutantTolerance.png"));

        // Edit1 through the main window: Copy takes every year, Paste reads the grid back and a
        // cell without a number keeps the year's value.
        g.MoveCurrentCell(0, 1);
        Choose(PressCell(&g, Qt::RightButton), "Copy");
        EXPECT_EQ(platform::clipboardText().GetText(), "100\r\n90.000\r\n81.000\r\n");
        SetClipboard("7\r\nxyz\r\n");
        g.MoveCurrentCell(1, 1);
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, ": \"xyz\"");
            Choose(PressCell(&g, Qt::RightButton), "Paste");
        }
        EXPECT_EQ(m.PollutantTolerance(1, 2), 7);
        EXPECT_EQ(m.PollutantTolerance(1, 3), 81);
        EXPECT_EQ(Column(g, 1), (QStringList{"100", "7", "81"}));
    });
    EXPECT_TRUE(opened);

    // Twenty years: twenty rows, no room for a scroll bar needed.
    m.YearCount = 20;
    EXPECT_TRUE(WithDialog<frmPolutantTolerance>(34, [&](frmPolutantTolerance& d) {
        EXPECT_EQ(d.PEGrid->Rows(), 20);
        EXPECT_NEAR(d.PEGrid->Width(), 4010, 15);
    }));
}

// The values show whole: the columns lie inside the grid's frame, and values of fifteen digits,
// signed, with leading zeros or an exponent, fit the value column with its margins.
TEST_F(FuelEditors, PollutantTolerancesShowTheirValuesWhole)
{
    CaseModel& m = theCase();
    const double values[] = {-0.0123456789012345, -1234567.89012345, -1.23456789012345E-05, 0.0000123456789012345};
    for (int years : {3, 20}) {
        SCOPED_TRACE(years);
        m.YearCount = years;
        for (int y = 1; y <= years; ++y)
            m.PollutantTolerance(2, y) = values[(y - 1) % 4];
        EXPECT_TRUE(WithDialog<frmPolutantTolerance>(34, [&](frmPolutantTolerance& d) {
            FlexGrid& g = *d.PEGrid;
            d.cbSource->SetListIndex(1);
            const int year = platform::TwipsToPixels(g.ColWidth(0)), value = platform::TwipsToPixels(g.ColWidth(1));
            // The room inside the frame, less a vertical scroll bar when the rows need one.
            const QScrollBar* bar = g.verticalScrollBar();
            const int room = g.width() - 2 * 2 - (bar->maximum() > bar->minimum() ? bar->width() : 0);
            EXPECT_GE(room, year + value);
            const QFontMetrics fm(g.Font());
            for (int r = 0; r < std::min(years, 4); ++r) {
                const QString text = g.TextMatrix(r, 1);
                EXPECT_LE(fm.horizontalAdvance(text) + 2 * 2, value) << text.toStdString();
            }
        }));
    }
}

// ---- A locale with a decimal comma ----------------------------------------------------------------

TEST_F(FuelEditors, ADecimalCommaIsReadAsItIsShown)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CaseModel& m = theCase();
    ElementsWithFuels(m);
    m.FuelCount = 9;
    m.YearCount = 2;
    m.FuelCosts(1, 1, 1) = 2.25;
    m.FuelMixPercent(2, 1, 1) = 12.5;
    m.PollutantTolerance(1, 1) = 2.5;

    frmFuelCosts& f = OpenFuelCosts(10);
    EXPECT_EQ(f.msfExplanatoryVariables1T->TextMatrix(0, 2), "2,25");
    TypeIntoCell(f.msfExplanatoryVariables1T, f.txtEditar, 1, 2, "7,5");
    EXPECT_EQ(m.FuelCosts(1, 1, 2), 7.5);
    f.FromGridToArrayG1();
    EXPECT_EQ(m.FuelCosts(1, 1, 1), 2.25);
    EXPECT_EQ(m.FuelCosts(1, 1, 2), 7.5);

    EXPECT_TRUE(WithDialog<frmFuelMixes1>(31, [&](frmFuelMixes1& d) {
        FlexGrid& g = *d.PEGrid;
        EXPECT_EQ(g.TextMatrix(1, 1), "12,5");
        EXPECT_EQ(g.TextMatrix(3, 1), "87,5");
        g.MoveCurrentCell(1, 1);
        d.txtGrowthRate->SetText("10");
        Press(d.btnGrRate);
        EXPECT_EQ(m.FuelMixPercent(2, 1, 2), 12.5 * GrowthFactor(10));
        EXPECT_EQ(g.TextMatrix(1, 2), "13,8");
        d.RefreshData();
        EXPECT_EQ(m.FuelMixPercent(2, 1, 1), 12.5);
    }));
    EXPECT_TRUE(WithDialog<frmPolutantTolerance>(34, [&](frmPolutantTolerance& d) {
        EXPECT_EQ(d.PEGrid->TextMatrix(0, 1), "2,5");
        d.txtGrowthRate->SetText("10");
        Press(d.btnGrRate);
        EXPECT_EQ(d.PEGrid->TextMatrix(1, 1), "2,750");
        EXPECT_EQ(m.PollutantTolerance(1, 2), 2.75);
        d.RefreshData();
        EXPECT_EQ(m.PollutantTolerance(1, 1), 2.5);
        EXPECT_EQ(m.PollutantTolerance(1, 2), 2.75);
    }));
}

// ---- Saved and opened again -----------------------------------------------------------------------

TEST_F(FuelEditors, EditsSurviveSaveAndReopen)
{
    // The fixture's source rows name product fuels beyond its three fuels: both openings say so.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "names product fuel 15").ExpectMsgBox(platform::vbOK, "names product fuel 15");
    AppState& app = theApp();
    ASSERT_EQ(OpenCaseFile(ZELTAN_CASE_FIXTURE, theCase(), app).status, CaseReadStatus::Ok);
    CaseModel& m = theCase();
    ASSERT_GE(m.GamsTechnologyCount, 1);
    // The first element burns the first two fuels.
    for (int fuel = 1; fuel <= m.FuelCount; ++fuel)
        m.TechnologyFuel(1, fuel).Used = fuel <= 2;
    const double grown = 35 * GrowthFactor(2);

    {
        frmFuelCosts& f = OpenFuelCosts(10);
        TypeIntoCell(f.msfExplanatoryVariables1T, f.txtEditar, 1, 2, "321.75");
        Click(19);
        TypeIntoCell(f.msfExplanatoryVariables1Y, f.txtEditar1, 0, 2, "4.5");
    }
    EXPECT_TRUE(WithDialog<frmFuelMixes1>(31, [](frmFuelMixes1& d) {
        TypeIntoCell(d.PEGrid, d.txtEditar, 1, 1, "35");
        d.PEGrid->MoveCurrentCell(1, 1);
        d.txtGrowthRate->SetText("2");
        Press(d.btnGrRate);
    }));
    EXPECT_TRUE(WithDialog<frmPolutantTolerance>(34, [](frmPolutantTolerance& d) {
        d.cbSource->SetListIndex(1);
        TypeIntoCell(d.PEGrid, d.txtEditar, 0, 1, "12.25");
    }));

    // What the windows show, the same before saving and after opening the saved case.
    auto shown = [&] {
        QStringList texts;
        frmFuelCosts& f = OpenFuelCosts(10);
        texts << Column(*f.msfExplanatoryVariables1T, 2);
        Click(19);
        texts << Column(*f.msfExplanatoryVariables1Y, 2);
        WithDialog<frmFuelMixes1>(31, [&](frmFuelMixes1& d) {
            for (int r = 0; r < d.PEGrid->Rows(); ++r)
                texts << Row(*d.PEGrid, r);
        });
        WithDialog<frmPolutantTolerance>(34, [&](frmPolutantTolerance& d) {
            d.cbSource->SetListIndex(1);
            texts << Column(*d.PEGrid, 1);
        });
        f.Unload();
        return texts;
    };
    const QStringList before = shown();
    EXPECT_TRUE(before.contains("321.75"));
    EXPECT_TRUE(before.contains("4.5"));
    EXPECT_TRUE(before.contains("12.25"));
    EXPECT_EQ(m.FuelMixPercent(1, 1, 2), grown);
    EXPECT_EQ(m.FuelMixPercent(2, 1, 2), 100 - grown);

    app.SavePath = testenv::FreshDir("fuelroundtrip") + "/edited.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    NewCase(theCase(), app);
    ASSERT_EQ(OpenCaseFile(app.SavePath, theCase(), app).status, CaseReadStatus::Ok);
    EXPECT_EQ(shown(), before);
    EXPECT_NEAR(theCase().FuelMixPercent(1, 1, 2), grown, 1e-12);
}

// Tab goes round the controls a user works with; the frames of the strips take no stop.
TEST_F(FuelEditors, TabPassesTheFramesOfTheFuelDialogs)
{
    CaseModel& m = theCase();
    EXPECT_TRUE(WithDialog<frmPolutantTolerance>(34, [](frmPolutantTolerance& d) {
        const QStringList stops = userinput::TabStops(
            d, d.txtGrowthRate,
            {{d.cbSource, "pollutant"}, {d.PEGrid, "grid"}, {d.txtGrowthRate, "rate"}, {d.btnGrRate, "<<"}, {d.cmdOK, "OK"}}, 6);
        EXPECT_EQ(stops.join(" | ").toStdString(), "rate | << | OK | pollutant | grid | grid");
    }));
    ElementsWithFuels(m);
    EXPECT_TRUE(WithDialog<frmFuelMixes1>(31, [](frmFuelMixes1& d) {
        // On a share that can be typed the growth strip shows; OK lies before it, past the grid.
        userinput::ClickCell(d.PEGrid, 1, 1);
        ASSERT_TRUE(d.btnGrRate->isVisible());
        const QStringList stops = userinput::TabStops(
            d, d.txtGrowthRate,
            {{d.cbTech, "element"}, {d.PEGrid, "grid"}, {d.txtGrowthRate, "rate"}, {d.btnGrRate, "^"}, {d.cmdOK, "OK"}}, 6);
        EXPECT_EQ(stops.join(" | ").toStdString(), "rate | ^ | element | grid | grid | grid");
    }));
    // The growth dialog of a fuel's row, from the fuel costs' Edit menu.
    frmFuelCosts& f = OpenFuelCosts(10);
    f.msfExplanatoryVariables1Y->MoveCurrentCell(1, 2);
    QMenu* menu = PressCell(f.msfExplanatoryVariables1Y, Qt::RightButton);
    QString stops;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<frmGrowthDialogF1*>(QApplication::activeModalWidget())) {
            stops = userinput::TabStops(*d, d->txtBaseYear, {{d->txtBaseYear, "base"}, {d->txtGrowthRate, "rate"}, {d->cmdOK, "OK"}}, 4)
                        .join(" | ");
            d->close();
        }
    });
    Choose(menu, "Fill with Growth Rate");
    EXPECT_EQ(stops.toStdString(), "base | rate | OK | base");
}
