// The demand, engine-demand, source-series and fuel-bounds dialogs driven as a user drives them:
// picking loads, sectors, sources and fuels, typing and Delete in the grid, the growth fills, the
// main window's Edit1 popup (Copy, Paste, a column made in the data maker), the input tree's
// nodes; a case edited through them saved and opened again; and a picture of each.
#include "ControlInput.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesWindows.h"
#include "editors/series/frmDataGenerator.h"
#include "editors/series/frmDemandLevel.h"
#include "editors/series/frmExplanatory3.h"
#include "editors/series/frmExplanatory4.h"
#include "editors/series/frmFuelBounds.h"
#include "editors/series/frmPrimaryEnergyCostProduction.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/ClipboardText.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/EditMenus.h"
#include "shell/InputTree.h"
#include "utils/MainServices.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zeltan;
using platform::FlexGrid;

namespace {

// ---- The main window's Edit1 menu as the shell serves it ----------------------------------------

class Targets : public EditTargets {
public:
    // Names other than the two below, and a name whose editor is not set, give a null pointer. The
    // caller does not own the result: it stays valid until the next successful lookup replaces it
    // or this object goes.
    GridEditorOps* Helper(const QString& name) override
    {
        std::shared_ptr<GridEditor> e = name == QLatin1String("GeneratorGridHelper") ? theApp().GeneratorGridHelper
                                        : name == QLatin1String("SharedGridHelper") ? theApp().SharedGridHelper
                                                                                       : nullptr;
        if (!e)
            return nullptr;
        // The previous wrapper is destroyed here, so a pointer kept from an earlier call dangles
        // once another editor has been looked up.
        ops_ = std::make_unique<EditorOps>(e);
        return ops_.get();
    }
    // The member of the loaded window, called by name as the main window calls it.
    void Call(const QString& window, const QString& member) override
    {
        // Recorded before the window is looked up, so the list also holds calls to windows that
        // are not loaded. The direct connection then runs the member before Call returns, and a
        // test can check the case straight after a paste.
        calls << window + "." + member;
        if (platform::Form* f = platform::FindLoadedForm(window))
            QMetaObject::invokeMethod(f, member.toLatin1().constData(), Qt::DirectConnection);
    }
    void ShowModal(const QString&) override {}
    void PrintGrid(const QString&, const QString&, int) override {}
    QStringList calls;

private:
    std::unique_ptr<EditorOps> ops_;
};

// A main window without a window: most members do nothing, while the Edit1 popup is real and works
// on the editors held by the application state. Tests read `targets.calls` to see what a paste
// asked of a dialog.
class FakeMain : public MainServices {
public:
    void AddChild(platform::Form*) override {}
    void RegMDIChild(platform::Form*) override {}
    void RefitAndActivateChild(const QString&) override {}
    void RefreshActiveForm() override {}
    platform::Form* ActiveChild() const override { return nullptr; }
    void EnableExportPrint(bool) override {}
    void ShowCaseName(const QString&) override {}
    QString StatusText() const override { return {}; }
    quint32 StatusColor() const override { return 0; }
    void ClearStatus() override {}
    void PopupEditMenu() override {}
    // The menu is shown with popup(), which returns at once. With exec() the right press that
    // opens it would block, and RightClick could never hand the open menu to the test.
    void PopupEdit1At(const QPoint& globalPos) override
    {
        auto* menu = new QMenu;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The order of the two actions is a contract with Choose, which counts from Copy at 0 to
        // Paste at 1. The handlers capture this object, so it must outlive an open menu.
        QObject::connect(menu->addAction("Copy"), &QAction::triggered, [this] { Edit1Copy(theApp(), targets); });
        QObject::connect(menu->addAction("Paste"), &QAction::triggered, [this] { Edit1Paste(theApp(), targets); });
        menu->popup(globalPos);
    }
    void ShowHelpTopic(const QString&) override {}
    void ShowBookTopic(const QString&) override {}
    void ShowTechDetails(int) override {}
    void HideTechDetails() override {}
    RunObserver& Runner() override { return runner; }

    Targets targets;
    RunObserver runner;
};

// ---- Input -----------------------------------------------------------------------------------------

void Key(QWidget* w, int key, const QString& text = {})
{
    // With key 0 the code comes from the text: "7" gives 0x37, which is Qt::Key_7, and "e" is
    // raised to "E" because Qt's letter keys carry the codes of the capitals. The event's text
    // keeps the case as given.
    if (key == 0 && !text.isEmpty())
        key = text[0].toUpper().unicode();
    // sendEvent delivers synchronously, so the events can live on the stack and their effects are
    // in place when Key returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Press and release both fall on the middle of the button, in its own coordinates, so the pair
// counts as one click inside it.
void Press(StdButton* button)
{
    const QPoint middle(button->width() / 2, button->height() / 2);
    controlinput::SendMouse(button, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    controlinput::SendMouse(button, QEvent::MouseButtonRelease, middle);
}

// The middle of a cell in viewport pixels. Rows are summed from the top visible one but columns
// from column 0, so the row must not lie above the top row and the grid must not be scrolled
// sideways. Sums stay in twips until the end, which keeps rounding errors from adding up over the
// rows.
QPoint CellPoint(FlexGrid* grid, int row, int col)
{
    double x = 0, y = 0;
    for (int c = 0; c < col; ++c)
        x += grid->ColWidth(c);
    for (int r = grid->TopRow(); r < row; ++r)
        y += grid->RowHeight(r);
    return {platform::TwipsToPixels(x + grid->ColWidth(col) / 2.0), platform::TwipsToPixels(y + grid->RowHeight(row) / 2.0)};
}

// The events go to the viewport, because that is the widget the point from CellPoint is relative
// to. The click makes the cell current, which typing, Delete, paste and the period fill start
// from.
void ClickCell(FlexGrid* grid, int row, int col)
{
    const QPoint pos = CellPoint(grid, row, col);
    controlinput::SendMouse(grid->viewport(), QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    controlinput::SendMouse(grid->viewport(), QEvent::MouseButtonRelease, pos);
}

// A right press on a cell; the popup it opened, if any.
QMenu* RightClick(FlexGrid* grid, int row, int col)
{
    // The grid's popup must be open by the time this call returns. Without one activePopupWidget()
    // is null, the cast gives null too, and Choose reports it.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CellPoint(grid, row, col));
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Chooses item `index` (0 Copy, 1 Paste) of an open popup with the keyboard.
void Choose(QMenu* menu, int index)
{
    // ASSERT in a helper leaves only the helper: the test goes on after a missing menu, and its
    // later checks fail as well.
    ASSERT_NE(menu, nullptr);
    // A fresh popup has no current item, so the first Down lands on item 0. Item `index` therefore
    // takes index + 1 presses: one for Copy, two for Paste.
    for (int k = 0; k <= index; ++k)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
}

// Clicks a cell, types text there (the first character opens the editor) and presses Enter.
void TypeAt(FlexGrid* grid, platform::TextBox* editor, int row, int col, const QString& text)
{
    // The first character goes to the grid, as no editor is open yet; the others go to the
    // editor's own edit widget, and Return commits there. The text needs at least one character,
    // since for an empty one Key would send key code 0.
    ClickCell(grid, row, col);
    Key(grid, 0, text.left(1));
    for (QChar ch : text.mid(1))
        Key(editor->Edit(), 0, QString(ch));
    Key(editor->Edit(), Qt::Key_Return, "\r");
}

// Selecting all and deleting first makes the rate replace what the box held instead of extending
// it. An empty rate just leaves the box empty, which the growth fills take as 0 %.
void SetRate(FlatText* box, const QString& rate)
{
    QWidget* edit = box->MyTxt->Edit();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, rate);
}

// Picks item `index` from a combo box's drop-down list, as the user does.
void Pick(FlatCombo* combo, int index)
{
    // The press on the arrow image opens the list, which has to happen before the item's rectangle
    // is asked for: visualItemRect depends on the list's layout and is relative to its viewport.
    controlinput::SendMouse(combo->JImgCbo, QEvent::MouseButtonPress, QPoint(5, 5));
    QListWidget* list = combo->JCombo->List();
    const QPoint row = list->visualItemRect(list->item(index)).center();
    controlinput::SendMouse(list->viewport(), QEvent::MouseButtonPress, row);
    controlinput::SendMouse(list->viewport(), QEvent::MouseButtonRelease, row);
}

// The texts in list order, so a position in the result is the index Pick takes.
QStringList Items(const FlatCombo* combo)
{
    QStringList out;
    for (int k = 0; k < combo->ListCount(); ++k)
        out << combo->GetItem(k);
    return out;
}

// Reads cell texts from row `first` down; a negative count reads to the last row. The end is cut
// at the row count, so a grid that is too short gives a shorter list and a failed comparison, not
// a read outside the grid. Column(g, 2, 3, 2) gives rows 3 and 4.
QStringList Column(const FlexGrid* grid, int col, int first = 0, int count = -1)
{
    QStringList out;
    const int last = count < 0 ? grid->Rows() : std::min(grid->Rows(), first + count);
    for (int r = first; r < last; ++r)
        out << grid->TextMatrix(r, col);
    return out;
}

// The picture is written to the working directory. Pending events are handled first so that it
// shows the dialog's latest state, and a failed write fails the test under the picture's name.
void SavePicture(QWidget& window, const QString& name)
{
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().toImage().save(name + ".png")) << qPrintable(name);
}

// A new case of three years and four intervals whose selected technologies are the slotNumbers given.
void SelectSlots(CaseModel& m, std::initializer_list<int> slotNumbers)
{
    // Years and intervals are left as the caller set them. The count is stored before the
    // selection arrays are sized, and the arrays are sized before the loop writes to them.
    m.SelectedTechnologyCount = int(slotNumbers.size());
    SizeSelectionArrays(m);
    int t = 0;
    // Selection arrays count from 1: {1, 16} puts slot 1 at position 1 and slot 16 at position 2.
    // The loop sets Selected for the slots listed and clears it for none, so slots marked by an
    // earlier call are not unmarked here.
    for (int slot : slotNumbers) {
        m.TechnologyTable(slot).Selected = true;
        m.SelectedTechnologyNumbers(++t) = slot;
        m.SelectedTechnologyNames(t) = m.TechnologyTable(slot).Name;
    }
}

// The case and the application state are shared by the whole process, so each test starts from a
// new case in the C locale and leaves no form or clipboard text to the next one. Tests set up the
// case first and open a dialog afterwards, because a dialog reads the case when it opens.
class DemandDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts are written with decimal points. The default locale has to be in
        // place before a dialog formats or reads a number.
        QLocale::setDefault(QLocale::c());
        NewCase(theCase(), theApp());
        InitUnits(theApp());
        // Clean whatever a test of another suite left behind: the tests look for changes.
        theApp().CaseDirty = false;
        CaseModel& m = theCase();
        // Three years of four intervals make twelve grid rows. Row r belongs to year r / 4 + 1 and
        // interval r % 4 + 1, so row 6 is year 2, interval 3.
        m.YearCount = 3;
        m.IntervalCount = 4;
        SetMainWindow(&main);
    }
    void TearDown() override
    {
        platform::clipboardText().Clear();
        // Forms go while the main window is still registered, since they may call it on unloading.
        // No event loop runs between tests, so deletions put off by deleteLater are carried out
        // explicitly, before `main` is unregistered and destroyed with the fixture.
        platform::UnloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMainWindow(nullptr);
        QLocale::setDefault(QLocale::c());
    }
    // As the input tree does before it opens the node's dialog.
    static void Node(int node)
    {
        // Both kinds are set for any node. They are global, so the setting left by the node opened
        // before would otherwise decide what the next dialog edits.
        AppState& app = theApp();
        app.CurrentVariable = node;
        app.CurrentVariableText = QString::fromLatin1(InputTreeNode(node).text);
        SetExplanatory3Kind(app, node);
        SetExplanatory4Kind(app, node);
    }
    template <class F>
    static F& Open(int node)
    {
        // The node's state is set before instance() may build the form, which needs the kind to
        // choose its loads and its part of the case. The reference must not be used after the
        // dialog is closed or unloaded.
        Node(node);
        F& d = F::instance();
        d.show();
        QApplication::processEvents();
        return d;
    }

    ScriptedDialogs dialogs;
    FakeMain main;
};

// Technologies 1 and 4 serving electric load 5 (sectors 2 and 9) and load 3 (sector 7).
void ServeLoads3And5(CaseModel& m)
{
    // The entries are written out of order, sector 9 before 2 and load 5 before 3, so the
    // ascending lists the tests expect cannot come from the order of entry.
    SelectSlots(m, {1, 4});
    m.ElectricAssignment(4, 9, 2) = {1, 5};
    m.ElectricAssignment(1, 2, 1) = {1, 5};
    m.ElectricAssignment(1, 7, 1) = {1, 3};
}

}  // namespace

// ---- Demands by load and sector ---------------------------------------------------------------------

TEST_F(DemandDialogs, DemandsOfferTheServedLoadsAndTheirSectors)
{
    CaseModel& m = theCase();
    ServeLoads3And5(m);
    for (int y = 1; y <= 3; ++y)
        for (int i = 1; i <= 4; ++i) {
            // The values tell where they came from: 203 can only be year 2, interval 3 of load 3.
            // Sector 2 varies by interval and sector 9 by year, so a mixed-up sector, year or
            // interval shows in the grid.
            m.DemandLDC(1, 3, 7, y, i) = 100 * y + i;
            m.DemandLDC(1, 5, 2, y, i) = 0.5 * i;
            m.DemandLDC(1, 5, 9, y, i) = -y;
            m.DemandLDC(3, 5, 2, y, i) = 7;
        }
    frmExplanatory3& d = Open<frmExplanatory3>(38);
    FlexGrid* g = d.PEGrid;
    EXPECT_EQ(d.Caption(), "Demands for LDCs of electric power");
    EXPECT_EQ(d.lblVariable->Caption(), "Units:  (kW)");
    // Served loads appear once each, though load 5 has two entries. The first one is chosen on
    // opening, and the sector list holds just the sectors of that load.
    EXPECT_EQ(Items(d.cbLoad), (QStringList{"3", "5"}));
    EXPECT_EQ(d.cbLoad->Text(), "3");
    EXPECT_EQ(Items(d.cbSector), QStringList{m.SectorNames(7)});
    ASSERT_EQ(g->Rows(), 12);
    EXPECT_NEAR(g->Width(), 4950 + 90, 15);
    EXPECT_EQ(Column(g, 0, 0, 5), (QStringList{"   Year 1", "   Year 1", "   Year 1", "   Year 1", "   Year 2"}));
    EXPECT_EQ(g->TextMatrix(5, 1), "            2");
    // The fifth row is the first interval of year 2: 100 * 2 + 1 = 201, after the four intervals
    // of year 1.
    EXPECT_EQ(Column(g, 2, 0, 5), (QStringList{"101.000", "102.000", "103.000", "104.000", "201.000"}));
    // Opened, the first value is the current cell, and the keyboard is there.
    EXPECT_EQ(g->Row(), 0);
    EXPECT_EQ(g->Col(), 2);

    // Choosing a load refills the sector list and takes its first sector, so the grid changes to
    // load 5, sector 2 without a pick in the second combo. Values below 1 show without a leading
    // zero.
    Pick(d.cbLoad, 1);
    EXPECT_EQ(d.SelectedLoad, 5);
    EXPECT_EQ(Items(d.cbSector), (QStringList{m.SectorNames(2), m.SectorNames(9)}));
    EXPECT_EQ(d.SelectedSector, 2);
    EXPECT_EQ(Column(g, 2, 0, 4), (QStringList{".500", "1.000", "1.500", "2.000"}));
    Pick(d.cbSector, 1);
    EXPECT_EQ(d.SelectedSector, 9);
    // Rows 3 and 4 are the last interval of year 1 and the first of year 2, so the pair catches a
    // shift by one row at the change of year.
    EXPECT_EQ(Column(g, 2, 3, 2), (QStringList{"-1.000", "-2.000"}));
    SavePicture(d, "frmExplanatory3");
    Press(d.cmdOK);
    EXPECT_FALSE(IsFormLoaded("frmExplanatory3"));

    // Purchased power: the same loads, kind 3 of the array.
    frmExplanatory3& p = Open<frmExplanatory3>(42);
    // The 7 is stored for load 5, sector 2 alone, and the dialog opens at load 3, so the load has
    // to be picked first.
    Pick(p.cbLoad, 1);
    EXPECT_EQ(p.PEGrid->TextMatrix(0, 2), "7.000");
    p.close();

    // The thermal table serves nothing here: only OK is left.
    frmExplanatory3& t = Open<frmExplanatory3>(39);
    // Assignments were made in the electric table only. With no load there is no sector and
    // nothing to edit, and the grid and the growth frame are hidden.
    EXPECT_EQ(t.cbLoad->ListCount(), 0);
    EXPECT_EQ(t.cbSector->ListCount(), 0);
    EXPECT_FALSE(t.PEGrid->isVisible());
    EXPECT_FALSE(t.Picture1->isVisible());
    Press(t.cmdOK);
    EXPECT_FALSE(IsFormLoaded("frmExplanatory3"));
    EXPECT_FALSE(theApp().CaseDirty);
}


// The load and sector combos worked from the keyboard: Down and Up choose the next or the earlier
// item with what a pick in the list does (the sectors of the load, the sector's demands).
TEST_F(DemandDialogs, TheLoadAndSectorCombosStepByTheArrowKeys)
{
    CaseModel& m = theCase();
    ServeLoads3And5(m);
    for (int y = 1; y <= 3; ++y)
        for (int i = 1; i <= 4; ++i) {
            m.DemandLDC(1, 5, 2, y, i) = 0.5 * i;
            m.DemandLDC(1, 5, 9, y, i) = -y;
        }
    // Everything a choice affects goes into one list: the load, the sector, the sectors offered
    // and all twelve demands. Comparing whole lists proves that a key does what the mouse did,
    // including the refilled sector list and the reloaded grid.
    const auto shown = [](frmExplanatory3& d) {
        return QStringList{QString::number(d.SelectedLoad), QString::number(d.SelectedSector), Items(d.cbSector).join('|'),
                           Column(d.PEGrid, 2, 0, 12).join('|')};
    };
    // By the list: load 5, then its second sector.
    frmExplanatory3& picked = Open<frmExplanatory3>(38);
    Pick(picked.cbLoad, 1);
    const QStringList afterLoadPick = shown(picked);
    Pick(picked.cbSector, 1);
    const QStringList afterSectorPick = shown(picked);
    // The dialog is closed and its pending events handled, so the second opening starts again at
    // load 3. Down in the load combo then has an item to step to.
    picked.close();
    QApplication::processEvents();
    // Guards the comparison: had the picks changed nothing, keys that do nothing would match them.
    ASSERT_EQ(afterSectorPick[1], QString::number(9));

    // By the keys, in each combo's edit box.
    frmExplanatory3& d = Open<frmExplanatory3>(38);
    QWidget* load = d.cbLoad->JTexto->Edit();
    load->setFocus();
    QTest::keyClick(load, Qt::Key_Down);
    EXPECT_EQ(shown(d), afterLoadPick);
    QWidget* sector = d.cbSector->JTexto->Edit();
    sector->setFocus();
    QTest::keyClick(sector, Qt::Key_Down);
    EXPECT_EQ(shown(d), afterSectorPick);
    // Up returns to sector 2, the state straight after the load was chosen, so the earlier list
    // serves as the expected value again.
    QTest::keyClick(sector, Qt::Key_Up);
    EXPECT_EQ(shown(d), afterLoadPick);
    // Alt+Down opens the sector list on the sector shown.
    QTest::keyClick(sector, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(d.cbSector->JCombo->IsOpen());
    EXPECT_EQ(d.cbSector->JCombo->List()->currentRow(), 0);
    d.cbSector->JCombo->hide();
    d.close();
}
// A list opens as high as its items: the one sector of load 3 in a list of one row, the two of
// load 5 in two rows, with no empty space below them.
TEST_F(DemandDialogs, TheSectorListIsAsHighAsItsItems)
{
    ServeLoads3And5(theCase());
    frmExplanatory3& d = Open<frmExplanatory3>(38);
    // The dialog opens at load 3, which has one sector; the second pass picks load 5, which has
    // two. The same dialog is used for both, so the list must change its height between openings.
    for (const int items : {1, 2}) {
        SCOPED_TRACE(items);
        if (items == 2)
            Pick(d.cbLoad, 1);
        ASSERT_EQ(d.cbSector->ListCount(), items);
        QWidget* sector = d.cbSector->JTexto->Edit();
        sector->setFocus();
        QTest::keyClick(sector, Qt::Key_Down, Qt::AltModifier);
        platform::DropDownList* list = d.cbSector->JCombo;
        ASSERT_TRUE(list->IsOpen());
        QApplication::processEvents();
        QListWidget* rows = list->List();
        const QRect last = rows->visualItemRect(rows->item(items - 1));
        // QRect::bottom() is the last pixel row inside the rectangle, so bottom() + 1 is the
        // height the items take up. At most two pixels may remain below them, and the next check
        // makes sure the last item is not cut off.
        EXPECT_LE(rows->viewport()->height() - (last.bottom() + 1), 2) << "empty space below the last item";
        EXPECT_GE(rows->viewport()->height(), last.bottom() + 1) << "the last item shows whole";
        EXPECT_TRUE(list->grab().save(QStringLiteral("frmExplanatory3-sectors-%1.png").arg(items)));
        list->hide();
    }
    d.close();
}

TEST_F(DemandDialogs, TypedValuesGoToTheYearAndIntervalOfTheirRowAndDeleteStoresZeroForTheCurrentOne)
{
    CaseModel& m = theCase();
    SelectSlots(m, {1});
    // The thermal table is used here because node 39 offers loads from it. The pair puts load 1 in
    // sector 1, which matches the indices (2, 1, 1, year, interval) of the demands below.
    m.ThermalAssignment(1, 1, 1) = {2, 1};
    for (int i = 1; i <= 4; ++i)
        m.DemandLDC(2, 1, 1, 1, i) = 5;
    frmExplanatory3& d = Open<frmExplanatory3>(39);
    FlexGrid* g = d.PEGrid;
    // With four intervals a year, row 6 is year 6 / 4 + 1 = 2 and interval 6 % 4 + 1 = 3.
    TypeAt(g, d.txtEditar, 6, 2, "250");
    EXPECT_EQ(m.DemandLDC(2, 1, 1, 2, 3), 250);
    EXPECT_EQ(g->TextMatrix(6, 2), "250.000");

    // Refused text: the grid editor says so; the case keeps its value.
    dialogs.ExpectMsgBox(platform::vbOK, "\"abc\" is not a number.");
    TypeAt(g, d.txtEditar, 6, 2, "abc");
    EXPECT_EQ(m.DemandLDC(2, 1, 1, 2, 3), 250);

    // Delete over three selected cells empties them all, stores 0 for the current row only.
    ClickCell(g, 0, 2);
    // The selection now runs from row 0 to row 2 while row 0 stays the current one. The two reach
    // different parts of Delete: the selection decides which cells are emptied, the current row
    // which value is stored.
    g->SetRowSel(2);
    Key(g, Qt::Key_Delete);
    EXPECT_EQ(Column(g, 2, 0, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(m.DemandLDC(2, 1, 1, 1, 1), 0);
    EXPECT_EQ(m.DemandLDC(2, 1, 1, 1, 2), 5);
    EXPECT_EQ(m.DemandLDC(2, 1, 1, 1, 3), 5);
    EXPECT_FALSE(theApp().CaseDirty);
}

TEST_F(DemandDialogs, GrowthFillsOfTheDemandAndEngineDialogs)
{
    // "<< Year" stores the running value unrounded for demands by load and rounded for the
    // engines; "<<" stores every year as shown; "<< Period" grows from the case's first interval.
    CaseModel& m = theCase();
    SelectSlots(m, {1, 16});
    m.ElectricAssignment(1, 1, 1) = {1, 1};
    m.SectorHasDiesel(1) = true;
    struct Case {
        int node;
        const char* button;  // "<<", "<< Year"
        double expectedYear1;
        double expectedLater;
    } cases[] = {
        {38, "<< Year", 1.0004, 1.0004},
        {38, "<<", 1, 1},
        {40, "<< Year", 1, 1},
        {40, "<<", 1, 1},
    };
    // A new case for each entry, so that no value stored by the fill before can pass for a result
    // of this one. Slot 1 serves the load of node 38; slot 16 and the Diesel mark make node 40
    // offer sector 1.
    for (const Case& k : cases) {
        NewCase(theCase(), theApp());
        CaseModel& c = theCase();
        c.YearCount = 3;
        c.IntervalCount = 4;
        SelectSlots(c, {1, 16});
        c.ElectricAssignment(1, 1, 1) = {1, 1};
        c.SectorHasDiesel(1) = true;
        const std::string where = std::to_string(k.node) + " " + k.button;
        // Both dialogs share the members used below, so they are handled through their base class.
        // The cast gives the two branches of the conditional a common type.
        frmYearIntervalDialog& d = k.node == 38 ? static_cast<frmYearIntervalDialog&>(Open<frmExplanatory3>(38))
                                                : Open<frmExplanatory4>(40);
        auto value = [&](int y, int i) { return k.node == 38 ? c.DemandLDC(1, 1, 1, y, i) : c.OtherDemand(1, 1, y, i); };
        // 1.0004 is chosen because three decimals lose its last digit: it shows as 1.000. A stored
        // 1.0004 then means the running value was kept, a stored 1 that the rounded one was.
        TypeAt(d.PEGrid, d.txtEditar, 0, 2, "1.0004");
        Press(QString(k.button) == "<<" ? d.btnGrRate_NEW : d.btnGrRateY);
        EXPECT_EQ(value(1, 1), k.expectedYear1) << where;
        EXPECT_EQ(value(2, 1), k.expectedLater) << where;
        EXPECT_EQ(value(3, 1), k.expectedLater) << where;
        // The cell shows the typed value as the dialog shows its values; the fill starts from the
        // value stored.
        EXPECT_EQ(d.PEGrid->TextMatrix(0, 2), "1.000") << where;
        EXPECT_EQ(d.PEGrid->TextMatrix(4, 2), "1.000") << where;
        EXPECT_EQ(d.PEGrid->TextMatrix(8, 2), "1.000") << where;
        d.close();
    }

    // 100 and 10 %: both fills show 110.000 and 121.000; "<<" grows every interval.
    for (const char* button : {"<<", "<< Year"}) {
        frmExplanatory3& d = Open<frmExplanatory3>(38);
        FlexGrid* g = d.PEGrid;
        // Year 1 gets 100, 101, 102 and 103. The case is not renewed between the two passes, so
        // the second one opens on the later years stored by the first.
        for (int i = 0; i < 4; ++i)
            TypeAt(g, d.txtEditar, i, 2, QString::number(100 + i));
        SetRate(d.txtGrowthRate, "10");
        Press(QString(button) == "<<" ? d.btnGrRate_NEW : d.btnGrRateY);
        EXPECT_EQ(g->TextMatrix(4, 2), "110.000") << button;
        EXPECT_EQ(g->TextMatrix(8, 2), "121.000") << button;
        if (QString(button) == "<<") {
            // Rows 5 to 9 follow from year 1 at 10 %: 101, 102 and 103 become 111.1, 112.2 and
            // 113.3 in year 2; year 3 begins with 100 * 1.21 = 121 and 101 * 1.21 = 122.21.
            EXPECT_EQ(Column(g, 2, 5, 5), (QStringList{"111.100", "112.200", "113.300", "121.000", "122.210"}));
        }
        EXPECT_DOUBLE_EQ(theCase().DemandLDC(1, 1, 1, 3, 1), 121) << button;
        d.close();
    }

    // "<< Period" on a row of year 3: from the case's year 3, interval 1, not the cell's text.
    CaseModel& c = theCase();
    c.DemandLDC(1, 1, 1, 3, 1) = 200;
    frmExplanatory3& d = Open<frmExplanatory3>(38);
    FlexGrid* g = d.PEGrid;
    // This changes the cell's text alone and leaves 200 in the case, which makes the two possible
    // starting values of the fill different.
    g->SetTextMatrix(8, 2, "999");
    SetRate(d.txtGrowthRate, "5");
    // Row 9 is year 3, interval 2. The current row selects the year to fill; the interval clicked
    // is not where the growth starts.
    ClickCell(g, 9, 2);
    Press(d.btnGrRateP);
    // From 200 at 5 %: 210, 220.5 and 231.525. The 999 stays in its cell, as the fill writes from
    // interval 2 on.
    EXPECT_EQ(Column(g, 2, 8, 4), (QStringList{"999", "210.000", "220.500", "231.525"}));
    EXPECT_EQ(c.DemandLDC(1, 1, 1, 3, 1), 200);
    EXPECT_EQ(c.DemandLDC(1, 1, 1, 3, 2), 210);
    EXPECT_EQ(c.DemandLDC(1, 1, 1, 3, 3), 220.5);
    EXPECT_EQ(c.DemandLDC(1, 1, 1, 3, 4), 231.525);
    d.close();

    // One interval: "<< Period" changes nothing. One year: "<<" stores the year-1 values only.
    c.IntervalCount = 1;
    frmExplanatory4& e = Open<frmExplanatory4>(40);
    ASSERT_EQ(e.PEGrid->Rows(), 3);
    // Set after the dialog has read the case, so the cell shows 1.000 while the case holds 4. A
    // fill that stored or redrew anything in this row would make one of them follow the other.
    c.OtherDemand(1, 1, 2, 1) = 4;
    ClickCell(e.PEGrid, 1, 2);
    Press(e.btnGrRateP);
    EXPECT_EQ(Column(e.PEGrid, 2), (QStringList{"1.000", "1.000", "1.000"}));
    EXPECT_EQ(c.OtherDemand(1, 1, 2, 1), 4);
    EXPECT_EQ(c.OtherDemand(1, 1, 2, 2), 0);
    e.close();
    c.IntervalCount = 2;
    c.YearCount = 1;
    frmExplanatory4& one = Open<frmExplanatory4>(40);
    TypeAt(one.PEGrid, one.txtEditar, 1, 2, "3.14159");
    Press(one.btnGrRate_NEW);
    // "<<" stores what the cell shows, so 3.14159 becomes 3.142. Year 2 still has room in the
    // array but lies outside the one-year horizon, and its 0 shows that the fill stopped in time.
    EXPECT_EQ(c.OtherDemand(1, 1, 1, 2), 3.142);
    EXPECT_EQ(c.OtherDemand(1, 1, 2, 2), 0);
    EXPECT_EQ(c.OtherDemand(1, 1, 1, 1), 1);
    EXPECT_EQ(Column(one.PEGrid, 2), (QStringList{"1.000", "3.142"}));
    one.close();
}

TEST_F(DemandDialogs, EngineDemandsOfferTheMarkedSectorsOfASelectedEngine)
{
    CaseModel& m = theCase();
    m.SectorHasDiesel(4) = m.SectorHasDiesel(6) = true;
    m.SectorHasOtto(2) = true;
    m.OtherDemand(1, 4, 1, 1) = 12.5;
    m.OtherDemand(1, 6, 1, 1) = 3;
    // Twenty years of eight intervals give 160 rows, and row 159 must be year 20, interval 8. The
    // texts of the last row check that the labels run on correctly to the end.
    m.YearCount = 20;
    m.IntervalCount = 8;
    {
        // The Diesel slot is not selected: nothing is offered.
        frmExplanatory4& d = Open<frmExplanatory4>(40);
        // A sector mark alone is not enough: the sectors of an engine are offered when the
        // engine's slot is selected too.
        EXPECT_EQ(d.cbSector->ListCount(), 0);
        EXPECT_FALSE(d.PEGrid->isVisible());
        EXPECT_FALSE(d.Picture1->isVisible());
        d.close();
    }
    SelectSlots(m, {16});
    frmExplanatory4& d = Open<frmExplanatory4>(40);
    EXPECT_EQ(d.Caption(), "Demands for other power (diesel engines)");
    EXPECT_EQ(Items(d.cbSector), (QStringList{m.SectorNames(4), m.SectorNames(6)}));
    EXPECT_EQ(d.PEGrid->Rows(), 160);
    EXPECT_NEAR(d.PEGrid->Width(), 5190 + 90, 15);
    EXPECT_EQ(d.PEGrid->TextMatrix(0, 2), "12.500");
    EXPECT_EQ(d.PEGrid->TextMatrix(159, 0), "   Year 20");
    EXPECT_EQ(d.PEGrid->TextMatrix(159, 1), "            8");
    Pick(d.cbSector, 1);
    EXPECT_EQ(d.SelectedSector, 6);
    EXPECT_EQ(d.PEGrid->TextMatrix(0, 2), "3.000");
    m.YearCount = 3;
    m.IntervalCount = 4;
    d.close();
    {
        frmExplanatory4& o = Open<frmExplanatory4>(41);  // Otto: its own slot, not selected
        EXPECT_EQ(o.cbSector->ListCount(), 0);
        o.close();
    }
    SelectSlots(m, {16, 17});
    frmExplanatory4& o = Open<frmExplanatory4>(41);
    EXPECT_EQ(Items(o.cbSector), QStringList{m.SectorNames(2)});
    // Row 5 is year 2, interval 2, and the sector is 2, the one marked for Otto. The first index
    // is 2 for this engine and was 1 for Diesel, so the value must not land among the Diesel
    // demands.
    TypeAt(o.PEGrid, o.txtEditar, 5, 2, "42");
    EXPECT_EQ(m.OtherDemand(2, 2, 2, 2), 42);
    SavePicture(o, "frmExplanatory4");
    o.close();
}

// ---- Edit1 ---------------------------------------------------------------------------------------

TEST_F(DemandDialogs, Edit1CopiesEveryValueAndPastedCellsWithoutANumberKeepTheCase)
{
    CaseModel& m = theCase();
    SelectSlots(m, {1});
    m.ElectricAssignment(1, 3, 1) = {1, 2};
    m.IntervalCount = 2;
    // With two intervals the six rows hold 11, 12, 21, 22, 31 and 32, the year in the tens and the
    // interval in the units.
    for (int y = 1; y <= 3; ++y)
        for (int i = 1; i <= 2; ++i)
            m.DemandLDC(4, 2, 3, y, i) = 10 * y + i;
    m.ThermalAssignment(1, 3, 1) = {1, 2};
    frmExplanatory3& d = Open<frmExplanatory3>(43);
    FlexGrid* g = d.PEGrid;
    // The right press is on row 1, yet the copy starts at row 0: Copy takes the whole column. A
    // line end follows each value, the last one included.
    Choose(RightClick(g, 1, 2), 0);
    EXPECT_EQ(platform::clipboardText().GetText(), "11.000\r\n12.000\r\n21.000\r\n22.000\r\n31.000\r\n32.000\r\n");

    // A list pasted from row 2 down: its last element is not pasted; text keeps the case value
    // and its cell is named.
    platform::clipboardText().SetText("5.5\r\nabc\r\n-7\r\n\r\n");
    ClickCell(g, 2, 2);
    {
        // This inner object shadows the fixture's for the length of the block, so its expectation
        // belongs to this one paste.
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, ": \"abc\"");
        Choose(RightClick(g, 2, 2), 1);
    }
    // Paste changes cells; the dialog's RefreshData then takes them into the case and redraws
    // them. One paste leads to exactly one such call.
    EXPECT_EQ(main.targets.calls, QStringList{"frmExplanatory3.RefreshData"});
    EXPECT_EQ(Column(g, 2), (QStringList{"11.000", "12.000", "5.500", "22.000", "-7.000", "32.000"}));
    EXPECT_EQ(m.DemandLDC(4, 2, 3, 2, 1), 5.5);
    EXPECT_EQ(m.DemandLDC(4, 2, 3, 2, 2), 22);
    EXPECT_EQ(m.DemandLDC(4, 2, 3, 3, 1), -7);
}

// A number typed or pasted into a dialog's grid shows as the dialog shows the value it stored, as
// its neighbours show theirs ("700" beside "800.000" shows "700.000"), not in the form it was
// typed or pasted in.
TEST_F(DemandDialogs, TypedAndPastedNumbersShowAsTheDialogShowsItsValues)
{
    CaseModel& m = theCase();
    SelectSlots(m, {1});
    m.ThermalAssignment(1, 1, 1) = {2, 1};
    m.ElectricAssignment(1, 3, 1) = {1, 2};
    m.FuelCount = 3;
    m.ProductFuelCount = 1;
    SizeSourceNames(m, 1);
    m.SourceNames(1) = "Sunflower";
    m.PrimaryFormCount = 1;
    m.PrimaryForms(1) = {1, 15, 0, 0};
    // Brings the four dialogs down to the two things the loop needs, the grid and its edit box.
    // Both pointers belong to the form and are dead once the forms are unloaded at the end of a
    // pass.
    const auto open = [](int node) -> std::pair<FlexGrid*, platform::TextBox*> {
        switch (node) {
        case 12: {
            auto& d = Open<frmPrimaryEnergyCostProduction>(node);
            return {d.PEGrid, d.txtEditar};
        }
        case 32: {
            auto& d = Open<frmFuelBounds>(node);
            return {d.PEGrid, d.txtEditar};
        }
        case 40: {
            auto& d = Open<frmExplanatory4>(node);
            return {d.PEGrid, d.txtEditar};
        }
        default: {
            auto& d = Open<frmExplanatory3>(node);
            return {d.PEGrid, d.txtEditar};
        }
        }
    };
    const struct {
        int node, col;
        QString typedShown, pastedShown;   // "7E2" typed, "0.5" pasted
    } windows[] = {
        {39, 2, "700.000", ".500"},   // year and interval series: "#######.000"
        {40, 2, "700.000", ".500"},
        {12, 1, "700", "0.5"},        // general number format
        {32, 1, "700", "0.5"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.node);
        auto [g, box] = open(w.node);
        TypeAt(g, box, 1, w.col, "7E2");
        EXPECT_EQ(g->TextMatrix(1, w.col), w.typedShown);
        // The line end makes a second, empty element, which a paste drops as the last one. So the
        // 0.5 goes to row 0 and the value typed in row 1 is left alone.
        platform::clipboardText().SetText("0.5\r\n");
        ClickCell(g, 0, w.col);
        Choose(RightClick(g, 0, w.col), 1);
        EXPECT_EQ(g->TextMatrix(0, w.col), w.pastedShown);
        // Nodes 39 and 40 and the others use different forms, but all share the application state,
        // so each pass starts with no form loaded and no deletion outstanding.
        platform::UnloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DemandDialogs, AColumnMadeInTheDataMakerPastesIntoTheDemands)
{
    CaseModel& m = theCase();
    SelectSlots(m, {1});
    m.ElectricAssignment(1, 1, 1) = {1, 1};
    for (int i = 1; i <= 4; ++i)
        m.DemandLDC(1, 1, 1, 3, i) = 8;

    // The data maker stays open while the demand dialog is used, so two grids are alive at once
    // and the popup has to act on the one it was opened over.
    frmDataGenerator& maker = frmDataGenerator::instance();
    maker.Show();
    QLineEdit* formula = maker.cboEquation->Widget()->lineEdit();
    formula->selectAll();
    QTest::keyClick(formula, Qt::Key_Backspace);
    QTest::keyClicks(formula, "x^2");
    QTest::mouseClick(maker.btnCal, Qt::LeftButton, {}, maker.btnCal->rect().center());
    ASSERT_EQ(Column(maker.PEGrid, 1, 0, 3), (QStringList{"1", "4", "9"}));
    // A dismissed popup of the data maker leaves its flag clear.
    QMenu* dismissed = RightClick(maker.PEGrid, 0, 1);
    ASSERT_NE(dismissed, nullptr);
    // The flag is 1 while a popup of the data maker is open. It must return to 0 on Escape as well
    // as after a choice, or a later popup over another grid would be taken for one of the data
    // maker's.
    EXPECT_EQ(theApp().PopupFromGenerator, 1);
    QTest::keyClick(dismissed, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(theApp().PopupFromGenerator, 0);
    Choose(RightClick(maker.PEGrid, 0, 1), 0);
    EXPECT_EQ(theApp().PopupFromGenerator, 0);
    const QString column = platform::clipboardText().GetText();
    EXPECT_TRUE(column.startsWith("1\r\n4\r\n9\r\n16\r\n")) << qPrintable(column);

    frmExplanatory3& d = Open<frmExplanatory3>(38);
    ClickCell(d.PEGrid, 0, 2);
    Choose(RightClick(d.PEGrid, 0, 2), 1);
    EXPECT_EQ(Column(maker.PEGrid, 1, 0, 3), (QStringList{"1", "4", "9"}));  // the data maker's grid is left alone
    const QStringList shown = Column(d.PEGrid, 2);
    EXPECT_EQ(shown.mid(0, 4), (QStringList{"1.000", "4.000", "9.000", "16.000"}));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(m.DemandLDC(1, 1, 1, 1, i), i * i);
        // The column holds the squares of 1, 2, 3 and so on. Year 2, interval i is line i + 4 of
        // it, so interval 1 gets 25 and interval 4 gets 64.
        EXPECT_EQ(m.DemandLDC(1, 1, 1, 2, i), (i + 4) * (i + 4));
    }
    // Rows the column left empty keep the case's values.
    EXPECT_EQ(m.DemandLDC(1, 1, 1, 3, 3), 8);
    // Rows 10 and 11 are intervals 3 and 4 of year 3. They show the 8 from the case again because
    // the read-back redraws cells that hold no number.
    EXPECT_EQ(shown.mid(10), (QStringList{"8.000", "8.000"}));
    maker.Unload();
}

// ---- Source series ---------------------------------------------------------------------------------

TEST_F(DemandDialogs, SourceDialogsOfferEveryRowAndEditItsSeries)
{
    for (const int node : {12, 59}) {
        NewCase(theCase(), theApp());
        InitUnits(theApp());
        CaseModel& m = theCase();
        m.YearCount = 3;
        SizeSourceNames(m, 2);
        m.SourceNames(1) = "Sunflower";
        m.SourceNames(2) = "Olive";
        m.PrimaryFormCount = 3;
        // The first number of a form picks the source name and the second the fuel. Rows 1 and 3
        // are alike on purpose: their texts in the combo are equal, so the row can be found only
        // by its position in the list.
        m.PrimaryForms(1) = {1, 15, 0, 0};
        m.PrimaryForms(2) = {2, 7, 0, 0};
        m.PrimaryForms(3) = {1, 15, 0, 0};
        m.ProductFuelCount = 2;
        // The two dialogs differ in the array they edit. The reference lets the same checks run on
        // both, with the row of the source first and the year second.
        VbArray<double, 2>& series = node == 12 ? m.PrimaryProductionCost : m.PrimaryDemandLevel;
        series(3, 1) = 12.5;
        series(2, 2) = 4;
        const std::string where = std::to_string(node);

        frmSourceSeriesDialog& d = node == 12 ? static_cast<frmSourceSeriesDialog&>(Open<frmPrimaryEnergyCostProduction>(12))
                                              : Open<frmDemandLevel>(59);
        FlexGrid* g = d.PEGrid;
        EXPECT_EQ(d.SourceCombo->objectName(), node == 12 ? "cbSource" : "cbFuelI2") << where;
        EXPECT_EQ(d.lblVariable->Caption(), node == 12 ? "Units:  (Euros/ha or Euros/t waste . day)" : "Units:  (tonnes)");
        EXPECT_EQ(Items(d.SourceCombo), (QStringList{"Sunflower -->  Vegetable oil", "Olive -->  Wood",
                                                     "Sunflower -->  Vegetable oil"})) << where;
        EXPECT_EQ(Column(g, 0), (QStringList{"1                ", "2                ", "3                "})) << where;
        EXPECT_EQ(Column(g, 1), (QStringList{"0", "0", "0"})) << where;
        Pick(d.SourceCombo, 2);
        EXPECT_EQ(d.SelectedSourceRow, 3) << where;
        EXPECT_EQ(Column(g, 1), (QStringList{"12.5", "0", "0"})) << where;

        // Typed into the year-3 cell: the year of the row, whatever the label says.
        g->SetTextMatrix(2, 0, "7");
        TypeAt(g, d.txtEditar, 2, 1, "33.25");
        EXPECT_EQ(series(3, 3), 33.25) << where;

        // Growth: 12.5 and 0 % fill 12.500; 100 and -10 % give 90 and 81.
        Press(d.btnGrRate);
        EXPECT_EQ(Column(g, 1), (QStringList{"12.5", "12.500", "12.500"})) << where;
        EXPECT_EQ(series(3, 3), 12.5) << where;
        TypeAt(g, d.txtEditar, 0, 1, "100");
        SetRate(d.txtGrowthRate, "-10");
        Press(d.btnGrRate);
        EXPECT_EQ(Column(g, 1), (QStringList{"100", "90.000", "81.000"})) << where;
        EXPECT_EQ(series(3, 2), 90) << where;
        EXPECT_EQ(series(3, 3), 81) << where;

        // Delete over two selected years: both emptied, 0 stored for the current one only; a
        // paste's read-back keeps the case value where a cell holds no number.
        ClickCell(g, 1, 1);
        g->SetRowSel(2);
        Key(g, Qt::Key_Delete);
        EXPECT_EQ(series(3, 2), 0) << where;
        EXPECT_EQ(series(3, 3), 81) << where;
        // The two line ends leave 2.5 and one empty element to paste. Year 2 then shows 0, stored
        // by Delete, and year 3, which Delete had emptied without storing, gets its 81 back from
        // the case.
        platform::clipboardText().SetText("2.5\r\n\r\n");
        ClickCell(g, 0, 1);
        Choose(RightClick(g, 0, 1), 1);
        EXPECT_EQ(Column(g, 1), (QStringList{"2.5", "0", "81"})) << where;
        EXPECT_EQ(series(3, 1), 2.5) << where;
        Choose(RightClick(g, 0, 1), 0);
        EXPECT_EQ(platform::clipboardText().GetText(), "2.5\r\n0\r\n81\r\n") << where;
        EXPECT_EQ(series(1, 1), 0) << where;  // the other rows untouched
        EXPECT_EQ(series(2, 2), 4) << where;
        SavePicture(d, node == 12 ? "frmPrimaryEnergyCostProduction" : "frmDemandLevel");
        Press(d.cmdOK);
        EXPECT_FALSE(IsFormLoaded(node == 12 ? "frmPrimaryEnergyCostProduction" : "frmDemandLevel")) << where;
    }
    // A twenty-year horizon: twenty rows, the grid 3950 twips wide.
    theCase().YearCount = 20;
    frmPrimaryEnergyCostProduction& d = Open<frmPrimaryEnergyCostProduction>(12);
    EXPECT_EQ(d.PEGrid->Rows(), 20);
    EXPECT_NEAR(d.PEGrid->Width(), 3950 + 90, 15);
}

// ---- Fuel bounds -----------------------------------------------------------------------------------

TEST_F(DemandDialogs, FuelBoundsEditBothBoundsColumnByColumn)
{
    CaseModel& m = theCase();
    m.FuelCount = 3;
    // The indices are fuel, year and bound, with 1 for the lower and 2 for the upper one. The
    // bound is also the grid column, so a cell in row r and column c stands for year r + 1 and
    // bound c.
    m.FuelBounds(2, 1, 1) = 12.5;
    m.FuelBounds(2, 2, 2) = 7;
    frmFuelBounds& d = Open<frmFuelBounds>(32);
    FlexGrid* g = d.PEGrid;
    EXPECT_EQ(d.Caption(), "Lower and upper fuel bounds");
    EXPECT_EQ(d.lblVariable->Caption(), "Units:  (t)");
    EXPECT_EQ(Items(d.cbFuel), (QStringList{"Crude oil", "Coal", "LPG"}));
    EXPECT_EQ(Column(g, 0), (QStringList{"1            ", "2            ", "3            "}));
    Pick(d.cbFuel, 1);
    EXPECT_EQ(d.SelectedFuel, 2);
    EXPECT_EQ(Column(g, 1), (QStringList{"12.5", "0", "0"}));
    EXPECT_EQ(Column(g, 2), (QStringList{"0", "7", "0"}));

    TypeAt(g, d.txtEditar, 1, 1, "1500");
    EXPECT_EQ(m.FuelBounds(2, 2, 1), 1500);
    TypeAt(g, d.txtEditar, 1, 2, "1600");
    EXPECT_EQ(m.FuelBounds(2, 2, 2), 1600);

    // "<< U.B.": 200 and 5 % over three years; the lower bounds stay.
    TypeAt(g, d.txtEditar, 0, 2, "200");
    SetRate(d.txtGrowthRate, "5");
    // The buttons are indexed by bound, like the columns. From 200 at 5 % come 210 and 220.5, and
    // the checks on column 1 show that the other bound is left out of the fill.
    Press(d.btnGrRateBound[2]);
    EXPECT_EQ(Column(g, 2), (QStringList{"200", "210.000", "220.500"}));
    EXPECT_EQ(m.FuelBounds(2, 2, 2), 210);
    EXPECT_EQ(m.FuelBounds(2, 3, 2), 220.5);
    EXPECT_EQ(Column(g, 1), (QStringList{"12.5", "1500", "0"}));
    EXPECT_EQ(m.FuelBounds(2, 2, 1), 1500);
    // "<< L.B." with 0 %: 12.5 is written 12.500 in every later year.
    SetRate(d.txtGrowthRate, "");
    Press(d.btnGrRateBound[1]);
    EXPECT_EQ(Column(g, 1), (QStringList{"12.5", "12.500", "12.500"}));
    EXPECT_EQ(m.FuelBounds(2, 2, 1), 12.5);

    // Delete on an upper bound stores 0 there.
    ClickCell(g, 2, 2);
    Key(g, Qt::Key_Delete);
    EXPECT_EQ(m.FuelBounds(2, 3, 2), 0);
    EXPECT_EQ(m.FuelBounds(2, 3, 1), 12.5);

    // Copy takes the column current at the right press: the lower bounds, one per line.
    ClickCell(g, 0, 1);
    QMenu* menu = RightClick(g, 0, 1);
    // The column is noted at the right press, because Copy runs later, from the menu, and takes
    // its column from there.
    EXPECT_EQ(theApp().FuelBoundsGridCell, 1);
    Choose(menu, 0);
    // Copy takes the texts as they stand, so the cells written by the fill arrive as 12.500 and
    // the first as 12.5.
    EXPECT_EQ(platform::clipboardText().GetText(), "12.5\r\n12.500\r\n12.500\r\n");
    // A paste into the upper bounds; the read-back takes both columns of every row.
    g->SetTextMatrix(2, 1, "99");
    platform::clipboardText().SetText("300\r\n310\r\n\r\n");
    ClickCell(g, 0, 2);
    Choose(RightClick(g, 0, 2), 1);
    EXPECT_EQ(theApp().FuelBoundsGridCell, 2);
    EXPECT_EQ(m.FuelBounds(2, 1, 2), 300);
    EXPECT_EQ(m.FuelBounds(2, 2, 2), 310);
    EXPECT_EQ(m.FuelBounds(2, 3, 1), 99);
    EXPECT_EQ(Column(g, 2), (QStringList{"300", "310", "0"}));
    EXPECT_EQ(m.FuelBounds(1, 1, 1), 0);
    SavePicture(d, "frmFuelBounds");
    Press(d.cmdOK);
    EXPECT_FALSE(IsFormLoaded("frmFuelBounds"));

    // Twenty years fit without a scroll bar; the dialog opens again at fuel 1.
    m.YearCount = 20;
    frmFuelBounds& b = Open<frmFuelBounds>(32);
    EXPECT_EQ(b.SelectedFuel, 1);
    EXPECT_EQ(b.PEGrid->Rows(), 20);
    EXPECT_NEAR(b.PEGrid->Width(), 4500 + 90, 15);
}

TEST_F(DemandDialogs, NumbersShownInTheLocaleAreReadBackUnchanged)
{
    // A German locale: cells show decimal commas, typed and pasted numbers are read with them,
    // and a read-back leaves every shown value as it was.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CaseModel& m = theCase();
    m.FuelCount = 2;
    m.FuelBounds(1, 1, 1) = 12.5;
    m.FuelBounds(1, 2, 2) = 0.125;
    frmFuelBounds& d = Open<frmFuelBounds>(32);
    FlexGrid* g = d.PEGrid;
    EXPECT_EQ(Column(g, 1), (QStringList{"12,5", "0", "0"}));
    EXPECT_EQ(Column(g, 2), (QStringList{"0", "0,125", "0"}));
    TypeAt(g, d.txtEditar, 2, 2, "1500,5");
    EXPECT_EQ(m.FuelBounds(1, 3, 2), 1500.5);
    // A decimal comma in the clipboard text. 7,25 goes to year 2, and year 3 is emptied and keeps
    // its value; the upper bounds take part in the same read-back and must come out as they were.
    platform::clipboardText().SetText("7,25\r\n\r\n");
    ClickCell(g, 1, 1);
    Choose(RightClick(g, 1, 1), 1);
    EXPECT_EQ(m.FuelBounds(1, 1, 1), 12.5);
    EXPECT_EQ(m.FuelBounds(1, 2, 1), 7.25);
    EXPECT_EQ(m.FuelBounds(1, 2, 2), 0.125);
    EXPECT_EQ(m.FuelBounds(1, 3, 2), 1500.5);
    SetRate(d.txtGrowthRate, "10");
    Press(d.btnGrRateBound[1]);
    EXPECT_EQ(Column(g, 1), (QStringList{"12,5", "13,750", "15,125"}));
    EXPECT_EQ(m.FuelBounds(1, 3, 1), 15.125);
    d.close();

    SelectSlots(m, {16});
    m.SectorHasDiesel(1) = true;
    m.OtherDemand(1, 1, 1, 2) = 2.5;
    frmExplanatory4& e = Open<frmExplanatory4>(40);
    EXPECT_EQ(e.PEGrid->TextMatrix(1, 2), "2,500");
    // Called directly, without a paste, so the one thing that happens is that the shown "2,500" is
    // read back. Read with a decimal point it would not be 2.5.
    e.RefreshData();
    EXPECT_EQ(m.OtherDemand(1, 1, 1, 2), 2.5);
    TypeAt(e.PEGrid, e.txtEditar, 0, 2, "0,75");
    EXPECT_EQ(m.OtherDemand(1, 1, 1, 1), 0.75);
}

TEST_F(DemandDialogs, TabReachesEveryControlInOrder)
{
    // From the growth rate round to the grid, where Tab moves the current cell; the frames take
    // no focus.
    CaseModel& m = theCase();
    SelectSlots(m, {1});
    m.ElectricAssignment(1, 1, 1) = {1, 1};
    // Returns the names of the controls that had the focus, starting with `first`. Each step notes
    // the focus before pressing Tab, so n steps make n entries and n - 1 moves between them.
    const auto walk = [](platform::Form& d, QWidget* first, const QList<QWidget*>& controls, int steps) {
        // Qt gives the keyboard focus to widgets of the active window only; without this
        // focusWidget() could stay null.
        QApplication::setActiveWindow(&d);
        first->setFocus();
        QApplication::processEvents();
        QStringList reached;
        for (int k = 0; k < steps; ++k) {
            QWidget* focus = QApplication::focusWidget();
            QString name = focus ? QString::fromLatin1(focus->metaObject()->className()) : QString("-");
            // The focus often sits on an inner widget, such as the edit line of a text box, so a
            // control also counts when it contains the focus. A widget outside the list shows by
            // its class name, which names the intruder in a failure.
            for (QWidget* c : controls)
                if (focus && (focus == c || c->isAncestorOf(focus)))
                    name = c->objectName();
            reached << name;
            QTest::keyClick(focus ? focus : &d, Qt::Key_Tab);
        }
        return reached;
    };
    frmExplanatory3& e = Open<frmExplanatory3>(38);
    const QList<QWidget*> e3{e.cbLoad, e.cbSector, e.PEGrid, e.txtGrowthRate, e.btnGrRate_NEW, e.btnGrRateY, e.btnGrRateP, e.cmdOK};
    // Nine steps for eight controls: the second PEGrid shows that Tab inside the grid moves the
    // current cell and keeps the focus there.
    EXPECT_EQ(walk(e, e.txtGrowthRate, e3, 9), (QStringList{"txtGrowthRate", "btnGrRate_NEW", "btnGrRateY", "btnGrRateP", "cmdOK",
                                                             "cbLoad", "cbSector", "PEGrid", "PEGrid"}));
    e.close();
    frmFuelBounds& b = Open<frmFuelBounds>(32);
    const QList<QWidget*> fb{b.cbFuel, b.PEGrid, b.txtGrowthRate, b.btnGrRateBound[1], b.btnGrRateBound[2], b.cmdOK};
    EXPECT_EQ(walk(b, b.txtGrowthRate, fb, 6), (QStringList{"txtGrowthRate", "btnGrRate1", "btnGrRate2", "cmdOK", "cbFuel", "PEGrid"}));
    b.close();
    frmDemandLevel& l = Open<frmDemandLevel>(59);
    const QList<QWidget*> dl{l.cbFuelI2, l.PEGrid, l.txtGrowthRate, l.btnGrRate, l.cmdOK};
    EXPECT_EQ(walk(l, l.txtGrowthRate, dl, 5), (QStringList{"txtGrowthRate", "btnGrRate", "cmdOK", "cbFuelI2", "PEGrid"}));
}

// ---- The input tree, and a case saved and opened again ---------------------------------------------

namespace {

// A click on the node as the main window handles it: the dialog that opened and its caption;
// each is closed by its close box at once.
QString OpenedByNode(int node)
{
    QString opened;
    // The timer must be set before the window opens, because a modal window holds the call below
    // until it is closed. The timer fires inside the modal loop, notes the form and closes it.
    QTimer::singleShot(0, [&opened] {
        if (auto* form = qobject_cast<platform::Form*>(QApplication::activeModalWidget())) {
            opened = form->Name() + " | " + form->Caption();
            form->close();
        }
    });
    const InputNode& n = InputTreeNode(node);
    const TreeClickAction a = ClickInputNode(node, QString::fromLatin1(n.text), theCase(), theApp(), false);
    if (a.kind == TreeClickAction::ShowModal)
        OpenWindow(a.window, OpenMode::Modal);
    // If no window opened, the timer is still pending. It has to run now, while `opened` exists,
    // since it refers to that local; it finds no modal form and the result stays empty.
    QCoreApplication::processEvents();
    return opened;
}

}  // namespace

TEST_F(DemandDialogs, TheInputTreeOpensEveryDialog)
{
    RegisterSeriesWindows();
    const struct {
        int node;
        const char* window;
        int kind3, kind4;
    } nodes[] = {
        {38, "frmExplanatory3", 1, 0}, {39, "frmExplanatory3", 2, 0}, {42, "frmExplanatory3", 3, 0},
        {43, "frmExplanatory3", 4, 0}, {40, "frmExplanatory4", 0, 1}, {41, "frmExplanatory4", 0, 2},
        {12, "frmPrimaryEnergyCostProduction", 0, 0}, {32, "frmFuelBounds", 0, 0},
    };
    for (const auto& n : nodes) {
        // Both kinds are cleared first, so a value found afterwards was set by this click, and a 0
        // means the node left that kind at 0.
        theApp().Explanatory3Kind = theApp().Explanatory4Kind = 0;
        EXPECT_EQ(OpenedByNode(n.node), QString::fromLatin1(n.window) + " | " + InputTreeNode(n.node).text) << n.node;
        EXPECT_EQ(theApp().Explanatory3Kind, n.kind3) << n.node;
        EXPECT_EQ(theApp().Explanatory4Kind, n.kind4) << n.node;
    }
    ASSERT_EQ(theCase().ProductFuelCount, 0);
    // Without a product fuel the node of the demand level opens nothing. One product fuel is
    // enough to make the same click open the dialog.
    EXPECT_EQ(OpenedByNode(59), "");
    theCase().ProductFuelCount = 1;
    EXPECT_EQ(OpenedByNode(59), "frmDemandLevel | Demand level of the primary energy form");
}

TEST_F(DemandDialogs, ValuesEnteredSurviveSaveAndOpen)
{
    CaseModel& m = theCase();
    AppState& app = theApp();
    m.IntervalCount = 2;
    SelectSlots(m, {1, 16});
    m.ElectricAssignment(1, 2, 1) = {1, 4};
    m.SectorHasDiesel(3) = true;
    m.FuelCount = 16;
    SizeSourceNames(m, 1);
    m.SourceNames(1) = "Sunflower";
    m.PrimaryFormCount = 1;
    m.PrimaryForms(1) = {1, 15, 2.5, 1};
    m.ProductFuelCount = 1;
    m.ProductFuels(1) = 15;

    // Entered through every dialog.
    {
        frmExplanatory3& d = Open<frmExplanatory3>(38);
        // With two intervals a year, row 2 is year 2, interval 1. The period fill at 10 % then
        // gives interval 2 the value 1234.5 * 1.1 = 1357.95, and years 1 and 3 stay at 0.
        TypeAt(d.PEGrid, d.txtEditar, 2, 2, "1234.5");
        SetRate(d.txtGrowthRate, "10");
        Press(d.btnGrRateP);
        d.close();
    }
    {
        frmExplanatory4& d = Open<frmExplanatory4>(40);
        // The untouched rate is 0 %, so the year fill repeats 0.5 in interval 1 of each year: rows
        // 0, 2 and 4.
        TypeAt(d.PEGrid, d.txtEditar, 0, 2, "0.5");
        Press(d.btnGrRateY);
        d.close();
    }
    for (int node : {12, 59}) {
        frmSourceSeriesDialog& d = node == 12 ? static_cast<frmSourceSeriesDialog&>(Open<frmPrimaryEnergyCostProduction>(12))
                                              : Open<frmDemandLevel>(59);
        TypeAt(d.PEGrid, d.txtEditar, 0, 1, node == 12 ? "80" : "-0.25");
        SetRate(d.txtGrowthRate, "3");
        Press(d.btnGrRate);
        d.close();
    }
    {
        frmFuelBounds& d = Open<frmFuelBounds>(32);
        Pick(d.cbFuel, 2);
        TypeAt(d.PEGrid, d.txtEditar, 1, 1, "1500");
        TypeAt(d.PEGrid, d.txtEditar, 2, 2, "2500.75");
        d.close();
    }

    // What each dialog shows.
    auto shown = [&] {
        QList<QStringList> out;
        frmExplanatory3& e3 = Open<frmExplanatory3>(38);
        out << Column(e3.PEGrid, 2);
        e3.close();
        frmExplanatory4& e4 = Open<frmExplanatory4>(40);
        out << Column(e4.PEGrid, 2);
        e4.close();
        frmPrimaryEnergyCostProduction& c = Open<frmPrimaryEnergyCostProduction>(12);
        out << Column(c.PEGrid, 1) << Items(c.cbSource);
        c.close();
        frmDemandLevel& l = Open<frmDemandLevel>(59);
        out << Column(l.PEGrid, 1);
        l.close();
        frmFuelBounds& b = Open<frmFuelBounds>(32);
        // The dialog opens at fuel 1 and the bounds were entered for fuel 3, which is item 2 of
        // the list.
        Pick(b.cbFuel, 2);
        out << Column(b.PEGrid, 1) << Column(b.PEGrid, 2);
        b.close();
        return out;
    };
    const QList<QStringList> before = shown();
    EXPECT_EQ(before[0], (QStringList{".000", ".000", "1234.500", "1357.950", ".000", ".000"}));
    EXPECT_EQ(before[1], (QStringList{".500", ".000", ".500", ".000", ".500", ".000"}));
    EXPECT_EQ(before[2], (QStringList{"80", "82.4", "84.872"}));
    EXPECT_EQ(before[3], QStringList{"Sunflower -->  Vegetable oil"});
    // -0.25 at 3 % gives -0.2575, shown as -0.258, and then -0.265225, shown as -0.265. Growth
    // from the rounded -0.258 would end at -0.266, so the running value is carried on unrounded.
    EXPECT_EQ(before[4], (QStringList{"-0.25", "-0.258", "-0.265"}));
    EXPECT_EQ(before[5], (QStringList{"0", "1500", "0"}));
    EXPECT_EQ(before[6], (QStringList{"0", "0", "2500.75"}));

    app.SavePath = testenv::FreshDir("demand-roundtrip") + "/edited.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    // The case is emptied between writing and reading, so whatever the dialogs show afterwards
    // must have come from the file.
    NewCase(theCase(), app);
    // The case has no technology set; opening it says its element values are empty.
    dialogs.ExpectMsgBox(platform::vbOK, "cannot be matched to the elements");
    ASSERT_EQ(OpenCaseFile(app.SavePath, theCase(), app).status, CaseReadStatus::Ok);
    EXPECT_EQ(shown(), before);
}
