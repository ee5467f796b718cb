// The assignment tables, their pickers and the primary-energy sources: the rules without windows,
// then each window opened by name as the set-up window's buttons open it and driven with mouse and
// key events; pictures of each window with its picker open.
#include "ControlInput.h"
#include "FixtureCase.h"
#include "ScriptedDialogs.h"
#include "ShownText.h"
#include "TestEnv.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/ScrollPanel.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/setup/CoefficientRules.h"
#include "editors/setup/SetupWindows.h"
#include "editors/setup/TableRules.h"
#include "editors/setup/frmParameters.h"
#include "editors/setup/frmPrimaryEnergy.h"
#include "editors/setup/frmTableParts.h"
#include "editors/setup/frmTables.h"
#include "editors/setup/frmTablesDlg.h"
#include "editors/setup/frmTablesOther.h"
#include "editors/setup/frmTablesOtherDlg.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "utils/WindowOpeners.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

// Texts in failure messages as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace zeltan;
using platform::FlexGrid;

namespace {

using fixtures::SelectSlots;

class Tables : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewCase(theCase(), theApp());
        for (int t = 1; t <= MaxTechnologies; ++t)
            theCase().TechnologyTable(t).Name = QStringLiteral("Tech %1").arg(t);
        theApp().CaseDirty = false;
        platform::SetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override
    {
        platform::SetBeepHandler({});
        platform::UnloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No window here asks the user anything unless a test expects it.
    ScriptedDialogs unexpected;
    int beeps = 0;
};

// Runs f once the event loop of the next modal window turns.
void Later(std::function<void()> f)
{
    QTimer::singleShot(0, std::move(f));
}

// A left click in the middle of grid cell (row, col), as the user makes it.
void ClickCell(FlexGrid* grid, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    double x = 0, y = 0;
    for (int c = 0; c < col; ++c)
        x += grid->ColWidth(c);
    for (int r = 0; r < row; ++r)
        y += grid->RowHeight(r);
    const QPoint pos(platform::TwipsToPixels(x + grid->ColWidth(col) / 2.0),
                     platform::TwipsToPixels(y + grid->RowHeight(row) / 2.0));
    controlinput::SendMouse(grid->viewport(), QEvent::MouseButtonPress, pos, button, button);
    controlinput::SendMouse(grid->viewport(), QEvent::MouseButtonRelease, pos, button);
}

void ClickEntry(OwnerListBox* list, int entry)
{
    const QPoint pos(list->width() / 2, int((entry + 0.5) * list->height() / std::max(list->VisibleRows(), 1)));
    controlinput::SendMouse(list, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    controlinput::SendMouse(list, QEvent::MouseButtonRelease, pos);
}

void Press(QWidget* button, Qt::MouseButton which = Qt::LeftButton)
{
    const QPoint middle(button->width() / 2, button->height() / 2);
    controlinput::SendMouse(button, QEvent::MouseButtonPress, middle, which, which);
    controlinput::SendMouse(button, QEvent::MouseButtonRelease, middle, which);
}

QImage Snapshot(QWidget& w)
{
    QApplication::processEvents();
    return w.grab().toImage();
}

// The window with its picker drawn over it where it stands.
void SavePicture(QWidget& window, QWidget& picker, const QString& file)
{
    QImage image = Snapshot(window);
    const QImage over = Snapshot(picker);
    QPainter p(&image);
    QPoint at = picker.geometry().topLeft() - window.geometry().topLeft();
    at.setX(std::clamp(at.x(), 0, std::max(0, image.width() - over.width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, image.height() - over.height())));
    p.drawImage(at, over);
    p.setPen(Qt::black);
    p.drawRect(QRect(at, over.size()).adjusted(0, 0, -1, -1));
    p.end();
    EXPECT_TRUE(image.save(file)) << file.toStdString();
}

QString Cell(FlexGrid* grid, int row, int col)
{
    return grid->TextMatrix(row, col);
}

}  // namespace

// ---- Rules without windows ------------------------------------------------------------------

TEST_F(Tables, ElectricTableCellMapsAndEngineRowsDoNotReact)
{
    CaseModel& m = theCase();
    SelectSlots(m, {2, 5, 16, 17});   // 16 Diesel, 17 Otto
    struct Case {
        int row, col;
        std::optional<TableCell> expected;
    } cases[] = {
        {0, 0, TableCell{2, 1, 1, 0, 0}},
        {3, 5, TableCell{5, 3, 2, 3, 4}},    // technology 2 holds rows 2 and 3; the number cell edits its kind's pair
        {2, 19, TableCell{5, 10, 1, 2, 18}},
        {4, 0, std::nullopt},                 // Diesel rows
        {7, 3, std::nullopt},                 // Otto rows
        {8, 0, std::nullopt},                 // beyond the selection
        {0, 20, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = AssignmentCellAt(m, c.row, c.col);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.row << "," << c.col;
        if (got) {
            EXPECT_EQ(got->technology, c.expected->technology) << c.row << "," << c.col;
            EXPECT_EQ(got->sector, c.expected->sector);
            EXPECT_EQ(got->powerKind, c.expected->powerKind);
            EXPECT_EQ(got->row, c.expected->row);
            EXPECT_EQ(got->col, c.expected->col);
        }
    }
    EXPECT_EQ(AssignmentRow(2, 1), 2);
    EXPECT_EQ(AssignmentRow(2, 2), 3);
    // The engine table: one row per technology, its engine rows included.
    const auto engine = EngineCellAt(m, 2, 3);
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->technology, 16);
    EXPECT_EQ(engine->sector, 2);
    EXPECT_EQ(engine->powerKind, 2);
    EXPECT_FALSE(EngineCellAt(m, 4, 0));
}

TEST_F(Tables, PickerStoreRuleAndValuesOutsideTheirLists)
{
    struct Case {
        int kind, load;
        bool stored;
        LoadAssignment after;
    } cases[] = {
        {1, 2, true, {2, 3}},
        {-1, -1, true, {0, 0}},   // nothing chosen: cleared, as Deselect does
        {0, -1, false, {9, 9}},   // a kind without a number: beep, nothing stored
        {-1, 4, false, {9, 9}},
    };
    for (const Case& c : cases) {
        LoadAssignment a{9, 9};
        EXPECT_EQ(StorePickerChoice(a, c.kind, c.load), c.stored);
        EXPECT_EQ(a, c.after) << c.kind << "," << c.load;
    }
    const QStringList kinds = KindNames(theCase(), 1);
    EXPECT_EQ(kinds, (QStringList{"centralised", "distributed"}));
    EXPECT_EQ(KindNames(theCase(), 2).size(), 6);
    struct Shown {
        LoadAssignment a;
        QString kind, load;
    } shown[] = {
        {{0, 0}, "", ""}, {{0, 5}, "", ""}, {{2, 0}, "distributed", "0"}, {{1, 10}, "centralised", "10"},
        {{7, 3}, "", "3"}, {{2, 12}, "distributed", ""}, {{-1, 3}, "", ""},
    };
    for (const Shown& s : shown) {
        EXPECT_EQ(AssignmentKindText(kinds, s.a), s.kind) << s.a.Kind;
        EXPECT_EQ(AssignmentLoadText(s.a), s.load) << s.a.Load;
    }
    EXPECT_EQ(PreselectIndex(2, 2), 1);
    EXPECT_EQ(PreselectIndex(3, 2), -1);
    EXPECT_EQ(PreselectIndex(0, 10), -1);
    EXPECT_EQ(EngineValueText(3), "3");
    EXPECT_EQ(EngineValueText(0), "");
    EXPECT_EQ(EngineValueText(11), "");
}

TEST_F(Tables, PickerOpensBelowTheCellOrAboveItNearTheBottom)
{
    // h 4455, a window 10800 high at (1000, 500), a cell 600 high.
    const PickerPlace below = PlacePicker(4455, 10800, 1000, 500, 2400, 1200, 600);
    EXPECT_FALSE(below.above);
    EXPECT_EQ(below.left, 1000 + 2400 + 110);
    EXPECT_EQ(below.top, 500 + 1200 + 600 + 450);
    const PickerPlace above = PlacePicker(4455, 10800, 1000, 500, 2400, 6000, 600);
    EXPECT_TRUE(above.above);
    EXPECT_EQ(above.top, 500 + 6000 - 4455 + 450);
    // The edge: Y + ch + 200 + h equal to H still opens below.
    EXPECT_FALSE(PlacePicker(4455, 10800, 0, 0, 0, 10800 - 600 - 200 - 4455, 600).above);
    EXPECT_TRUE(PlacePicker(4455, 10800, 0, 0, 0, 10800 - 600 - 200 - 4455 + 1, 600).above);
}

TEST_F(Tables, SharedLoadsCountSelectedTechnologiesOnly)
{
    CaseModel& m = theCase();
    SelectSlots(m, {1, 2});
    m.ElectricAssignment(1, 1, 1) = {1, 3};
    m.ElectricAssignment(1, 2, 2) = {2, 3};   // the same technology in another sector counts
    m.ElectricAssignment(2, 1, 1) = {1, 4};
    m.ElectricAssignment(9, 1, 1) = {1, 4};   // slot 9 is not selected
    m.ThermalAssignment(2, 5, 1) = {3, 4};
    m.ThermalAssignment(1, 5, 1) = {0, 4};    // the kind plays no part
    m.ThermalAssignment(12, 5, 1) = {1, 3};
    m.ThermalAssignment(2, 6, 1) = {1, 3};
    EXPECT_TRUE(ElectricLoadShared(m, 3));
    EXPECT_FALSE(ElectricLoadShared(m, 4));
    EXPECT_FALSE(ElectricLoadShared(m, 5));
    EXPECT_TRUE(ThermalLoadShared(m, 4));
    EXPECT_FALSE(ThermalLoadShared(m, 3));
    m.TechnologyTable(9).Selected = true;
    EXPECT_TRUE(ElectricLoadShared(m, 4));
}

TEST_F(Tables, SourceRowStepsAndDistinctProductFuels)
{
    struct Step {
        int count;
        bool up, right;
        int after;
    } steps[] = {{45, true, true, 50}, {8, false, true, 1}, {1, false, false, 1}, {50, true, false, 50},
                 {5, true, false, 6}, {20, false, true, 10}};
    for (const Step& s : steps)
        EXPECT_EQ(StepSourceRowCount(s.count, s.up, s.right), s.after) << s.count;

    CaseModel& m = theCase();
    m.PrimaryFormCount = 4;
    m.PrimaryForms(1).Product = 7;
    m.PrimaryForms(2).Product = 4;
    m.PrimaryForms(3).Product = 7;
    m.PrimaryForms(4).Product = 0;
    m.PrimaryForms(5).Product = 9;   // beyond the count
    EXPECT_TRUE(DeriveProductFuels(m));
    EXPECT_EQ(m.ProductFuelCount, 2);
    EXPECT_EQ(m.ProductFuels(1), 7);
    EXPECT_EQ(m.ProductFuels(2), 4);
    EXPECT_FALSE(DeriveProductFuels(m));
    for (int i = 1; i <= 4; ++i)
        m.PrimaryForms(i).Product = 0;
    EXPECT_TRUE(DeriveProductFuels(m));
    EXPECT_EQ(m.ProductFuelCount, 0);

    SizeSourceNames(m, 2);
    m.SourceNames(1) = "Sunflower";
    m.SourceNames(2) = "Olive";
    EXPECT_EQ(ListEntry(m.SourceNames, 2), "Olive");
    EXPECT_EQ(ListEntry(m.SourceNames, 3), "");
    EXPECT_EQ(ListEntry(m.SourceNames, 0), "");
    EXPECT_EQ(ListEntry(m.SourceNames, -4), "");
}

TEST_F(Tables, MarksHaveTheirColours)
{
    // Golden pixels of the marks drawn in code.
    const QImage diesel = DieselMark(), otto = OttoMark(), transport = TransportMark(), on = SwitchOnMark();
    for (const QImage* image : {&diesel, &otto, &transport, &on})
        EXPECT_EQ(image->size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(diesel.pixel(0, 0)), 0);
    EXPECT_EQ(QColor(diesel.pixel(2, 8)).rgb() & 0xFFFFFF, QColor(192, 48, 32).rgb() & 0xFFFFFF);
    EXPECT_EQ(QColor(otto.pixel(2, 8)).rgb() & 0xFFFFFF, QColor(32, 96, 192).rgb() & 0xFFFFFF);
    EXPECT_EQ(transport.pixel(4, 6), QColor(40, 40, 140).rgb());
    EXPECT_EQ(transport.pixel(3, 13), QColor(20, 20, 20).rgb());
    EXPECT_EQ(qAlpha(transport.pixel(15, 0)), 0);
    EXPECT_GT(qGreen(on.pixel(6, 12)), 100);
    EXPECT_EQ(qAlpha(on.pixel(14, 14)), 0);
}

// ---- The electric and thermal tables ----------------------------------------------------------

TEST_F(Tables, ElectricTableClickPickOkDeselectAndBeep)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    AppState& app = theApp();
    SelectSlots(m, {2, 5, 16});
    m.ElectricAssignment(5, 2, 1) = {1, 7};
    m.ElectricAssignment(16, 1, 1) = {2, 4};     // the Diesel row shows its values
    m.ElectricAssignment(2, 4, 2) = {7, 12};     // a kind and a number outside their lists
    m.ThermalAssignment(5, 2, 1) = {6, 1};

    QStringList seen;
    Later([&] {
        frmTables& t = frmTables::instance();
        FlexGrid* grid = t.MSFlexGrid1;
        seen << t.Caption() << QString::number(grid->Rows()) << t.lblTech[2]->Caption() << t.lblSector[1]->Caption();
        seen << Cell(grid, 2, 2) + "|" + Cell(grid, 2, 3) << Cell(grid, 4, 0) + "|" + Cell(grid, 4, 1)
             << Cell(grid, 1, 6) + "|" + Cell(grid, 1, 7);
        // A click on the Diesel row does nothing.
        ClickCell(grid, 5, 2);
        seen << (platform::FindLoadedForm("frmTablesDlg") ? "picker" : "no picker");

        // The number cell of technology 2's first row, sector 3: the picker opens on that pair.
        Later([&] {
            frmTablesDlg& d = frmTablesDlg::instance();
            seen << QString::number(d.Val1->ListCount()) << QString::number(ChosenEntry(*d.Val1))
                 << QString::number(ChosenEntry(*d.Val2));
            grid->SetRow(2);
            grid->SetCol(4);
            seen << QString::number(grid->CellForeColor(), 16);
            ClickEntry(d.Val1, 1);
            ClickEntry(d.Val2, 2);
            Press(d.cmdOK);
        });
        ClickCell(grid, 2, 5);
        seen << Cell(grid, 2, 4) + "|" + Cell(grid, 2, 5);
        grid->SetRow(2);
        grid->SetCol(4);
        seen << QString::number(grid->CellForeColor(), 16) + "/" + QString::number(grid->CellBackColor(), 16);

        // The same pair again: preselected; Deselect clears it.
        Later([&] {
            frmTablesDlg& d = frmTablesDlg::instance();
            seen << QString::number(ChosenEntry(*d.Val1)) + "," + QString::number(ChosenEntry(*d.Val2));
            Press(d.cmdDeselect);
        });
        ClickCell(grid, 2, 4);
        seen << Cell(grid, 2, 4) + "|" + Cell(grid, 2, 5);

        // The pair stored outside the lists: nothing preselected; a kind alone beeps and the
        // picker stays; its close box changes nothing.
        Later([&] {
            frmTablesDlg& d = frmTablesDlg::instance();
            seen << QString::number(ChosenEntry(*d.Val1)) + "," + QString::number(ChosenEntry(*d.Val2));
            ClickEntry(d.Val1, 0);
            Press(d.cmdOK);
            seen << (platform::FindLoadedForm("frmTablesDlg") ? "stays" : "closed");
            d.close();
        });
        ClickCell(grid, 1, 6);
        seen << Cell(grid, 1, 6) + "|" + Cell(grid, 1, 7);
        grid->SetRow(1);
        grid->SetCol(6);
        seen << QString::number(grid->CellForeColor(), 16) + "/" + QString::number(grid->CellBackColor(), 16);
        t.close();
    });
    app.TablesMode = 1;
    OpenWindow(QStringLiteral("frmTables"), OpenMode::Modal);

    EXPECT_EQ(seen, (QStringList{"Electric power", "6", "Tech 5", m.SectorNames(1), "centralised|7", "distributed|4",
                                 "|",          // kind 7 and load 12 show nothing
                                 "no picker", "2", "-1", "-1", "ff0000", "distributed|3", "0/ffffff", "1,2", "|",
                                 "-1,-1", "stays", "|", "0/ffffff"}));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(m.ElectricAssignment(5, 3, 1), (LoadAssignment{0, 0}));
    EXPECT_EQ(m.ElectricAssignment(2, 4, 2), (LoadAssignment{7, 12}));   // kept
    EXPECT_EQ(m.ElectricAssignment(5, 2, 1), (LoadAssignment{1, 7}));
    EXPECT_TRUE(app.CaseDirty);
    EXPECT_EQ(platform::FindLoadedForm("frmTables"), nullptr);
}

// Enter in the picker presses its OK, as in the other dialogs, from either list.
TEST_F(Tables, EnterInThePickerPressesOk)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    SelectSlots(m, {2, 5, 16});
    QStringList seen;
    Later([&] {
        frmTables& t = frmTables::instance();
        FlexGrid* grid = t.MSFlexGrid1;
        for (const int list : {1, 2}) {
            Later([&] {
                frmTablesDlg& d = frmTablesDlg::instance();
                // The picker comes up active, as the window system makes it.
                QApplication::setActiveWindow(&d);
                QApplication::processEvents();
                ClickEntry(d.Val1, 1);
                ClickEntry(d.Val2, list);
                OwnerListBox* focused = list == 1 ? d.Val1 : d.Val2;
                focused->setFocus();
                QApplication::processEvents();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
                seen << (platform::FindLoadedForm("frmTablesDlg") ? "stays" : "closed");
                if (platform::FindLoadedForm("frmTablesDlg"))
                    d.close();
            });
            ClickCell(grid, 2, 5);
            seen << Cell(grid, 2, 4) + "|" + Cell(grid, 2, 5);
        }
        t.close();
    });
    theApp().TablesMode = 1;
    OpenWindow(QStringLiteral("frmTables"), OpenMode::Modal);
    EXPECT_EQ(seen, (QStringList{"closed", "distributed|2", "closed", "distributed|3"}));
    EXPECT_EQ(m.ElectricAssignment(5, 3, 1), (LoadAssignment{2, 3}));
    EXPECT_TRUE(theApp().CaseDirty);
}

// Enter and Space on a cell of a table open its picker as a click does; the engine table's picker
// stores the number marked by the arrows on Enter and keeps the cell's value on Esc; the engine
// table's movement keys pass over the cells under a box (the mark would not show there), where
// Enter opens nothing; its switches are one Tab stop a row, Left and Right along it, Space and Enter
// switch.
TEST_F(Tables, TheTablesAndTheirPickersTakeTheKeyboard)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    AppState& app = theApp();
    // A key to the control with the keyboard, or to the control given.
    const auto key = [](Qt::Key k, QWidget* to = nullptr) { QTest::keyClick(to ? to : QApplication::focusWidget(), k); };

    SelectSlots(m, {2, 5, 16});
    QStringList seen;
    Later([&] {
        frmTables& t = frmTables::instance();
        FlexGrid* grid = t.MSFlexGrid1;
        QApplication::setActiveWindow(&t);
        grid->setFocus();
        for (const Qt::Key opener : {Qt::Key_Return, Qt::Key_Space}) {
            grid->MoveCurrentCell(2, 5);
            QTimer::singleShot(0, &t, [&] {
                seen << (platform::FindLoadedForm("frmTablesDlg") ? "picker" : "no picker");
                frmTablesDlg::instance().close();
            });
            key(opener, grid);
            seen << QString::number(app.TablesDlgRow) + "," + QString::number(app.TablesDlgCol);
        }
        t.close();
    });
    app.TablesMode = 1;
    OpenWindow(QStringLiteral("frmTables"), OpenMode::Modal);
    EXPECT_EQ(seen, (QStringList{"picker", "2,4", "picker", "2,4"}));

    QList<int> picked;
    for (int t = 1; t <= 17; ++t)
        picked << t;   // the Diesel (16) and Otto (17) engines last, Transport on sector 4
    SelectSlots(m, picked);
    m.OtherAssignment(1, 2) = {5, 0};
    seen.clear();
    int marked = -1;
    Later([&] {
        frmTablesOther& t = frmTablesOther::instance();
        FlexGrid* grid = t.MSFlexGrid1;
        QApplication::setActiveWindow(&t);
        grid->setFocus();
        const auto at = [grid] { return QString::number(grid->Row()) + "," + QString::number(grid->Col()); };
        // Esc keeps the 5 of sector 2's first column; Down and Enter store into its second.
        grid->MoveCurrentCell(0, 2);
        QTimer::singleShot(0, &t, [&] {
            frmTablesOtherDlg& d = frmTablesOtherDlg::instance();
            QApplication::setActiveWindow(&d);
            key(Qt::Key_Down, d.ListVal);
            key(Qt::Key_Escape, d.ListVal);
        });
        key(Qt::Key_Return, grid);
        seen << Cell(grid, 0, 2);
        grid->setFocus();
        grid->MoveCurrentCell(0, 3);
        QTimer::singleShot(0, &t, [&] {
            frmTablesOtherDlg& d = frmTablesOtherDlg::instance();
            QApplication::setActiveWindow(&d);
            key(Qt::Key_Down, d.ListVal);
            key(Qt::Key_Down, d.ListVal);
            marked = ChosenEntry(*d.ListVal);
            key(Qt::Key_Return, d.ListVal);
            seen << (platform::FindLoadedForm("frmTablesOtherDlg") ? "stays" : "closed");
        });
        key(Qt::Key_Space, grid);
        seen << Cell(grid, 0, 3);
        // Past the Transport pair, and not onto the engines' rows.
        grid->MoveCurrentCell(0, 5);
        for (const Qt::Key k : {Qt::Key_Right, Qt::Key_Left}) {
            key(k, grid);
            seen << at();
        }
        grid->MoveCurrentCell(14, 9);
        for (const Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_Home}) {
            key(k, grid);
            seen << at();
        }
        // A cell under a box opens nothing.
        grid->MoveCurrentCell(3, 6);
        key(Qt::Key_Return, grid);
        seen << (platform::FindLoadedForm("frmTablesOtherDlg") ? "picker" : "no picker");
        // The Diesel switches, then the Otto switches.
        QApplication::setActiveWindow(&t);
        grid->setFocus();
        key(Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
        key(Qt::Key_Space);
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        key(Qt::Key_Return);
        key(Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
        t.close();
    });
    OpenWindow(QStringLiteral("frmTablesOther"), OpenMode::Modal);
    ASSERT_GE(marked, 0) << "Down marked no number";
    EXPECT_EQ(seen, (QStringList{"5", "closed", QString::number(marked + 1), "0,8", "0,5", "14,9", "14,19", "14,0",
                                 "no picker", "picMaskH1_1", "picMaskH2_1"}));
    EXPECT_EQ(m.OtherAssignment(1, 2), (LoadAssignment{5, marked + 1}));
    EXPECT_TRUE(m.SectorHasDiesel(1));
    EXPECT_TRUE(m.SectorHasDiesel(3));
    EXPECT_FALSE(m.SectorHasDiesel(2));
}

namespace {

// The contrast of two colours as the accessibility guidelines reckon it (1 to 21).
double Contrast(QColor a, QColor b)
{
    const auto luminance = [](QColor c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the list's chosen row: its text colour on the fill drawn at the row's right end.
double ChosenRowContrast(OwnerListBox& list)
{
    list.setFocus();
    list.PaintList();
    const QImage& shown = list.Client().Image();
    const double pitch = double(shown.height()) / std::max(list.VisibleRows(), 1);
    const int y = int((list.ListIndex() - list.TopRow() + 0.5) * pitch);
    return Contrast(QColor(shown.pixel(shown.width() - 4, y)), platform::ToQColor(list.SelForeColor()));
}

}  // namespace

// The number chosen in a picker reads clearly on its marking.
TEST_F(Tables, ThePickersChosenNumberReads)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    SelectSlots(m, {2, 5});
    m.ElectricAssignment(5, 3, 1) = {1, 4};
    m.OtherAssignment(2, 1) = {6, 0};
    std::vector<std::pair<std::string, double>> contrasts;
    Later([&] {
        frmTables& t = frmTables::instance();
        QTimer::singleShot(0, &t, [&] {
            frmTablesDlg& d = frmTablesDlg::instance();
            QApplication::setActiveWindow(&d);
            contrasts.emplace_back("load kinds", ChosenRowContrast(*d.Val1));
            contrasts.emplace_back("load numbers", ChosenRowContrast(*d.Val2));
            d.close();
        });
        ClickCell(t.MSFlexGrid1, 2, 5);
        t.close();
    });
    theApp().TablesMode = 1;
    OpenWindow(QStringLiteral("frmTables"), OpenMode::Modal);
    Later([&] {
        frmTablesOther& t = frmTablesOther::instance();
        QTimer::singleShot(0, &t, [&] {
            frmTablesOtherDlg& d = frmTablesOtherDlg::instance();
            QApplication::setActiveWindow(&d);
            contrasts.emplace_back("engine numbers", ChosenRowContrast(*d.ListVal));
            d.close();
        });
        ClickCell(t.MSFlexGrid1, 0, 0);
        t.close();
    });
    OpenWindow(QStringLiteral("frmTablesOther"), OpenMode::Modal);
    ASSERT_EQ(contrasts.size(), 3u);
    for (const auto& [list, contrast] : contrasts)
        EXPECT_GE(contrast, 4.5) << list;
}

// Narrower than designed (a small screen), the tables show the technologies' names when they open,
// and keep them in view after a picker closed by Esc; the current cell moved by the keyboard past
// the right edge is scrolled into view.
TEST_F(Tables, TheTablesKeepTheirNamesAndTheCurrentCellInView)
{
    RegisterSetupWindows();
    SelectSlots(theCase(), {2, 5, 7});
    for (const char* window : {"frmTables", "frmTablesOther"}) {
        SCOPED_TRACE(window);
        QStringList notShown;
        Later([&] {
            auto& t = *qobject_cast<platform::Form*>(QApplication::activeModalWidget());
            ScrollPanel* panel = t.findChild<ScrollPanel*>(QStringLiteral("ispContents"));
            FlexGrid* grid = t.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
            auto* name = t.findChild<platform::Label*>(QStringLiteral("lblTech1"));
            const auto inView = [panel](QWidget* w, QRect r) {
                return panel->pView.rect().contains(QRect(w->mapTo(&panel->pView, r.topLeft()), r.size()));
            };
            const auto look = [&](const QString& when) {
                if (!inView(name, name->rect()))
                    notShown << "the names " + when;
            };
            // As narrow as on a small screen.
            t.resize(700, 500);
            QApplication::setActiveWindow(&t);
            grid->setFocus();
            look("when it opened");
            grid->MoveCurrentCell(0, 0);
            QTimer::singleShot(0, &t, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
            QTest::keyClick(grid, Qt::Key_Return);
            look("after the picker");
            QApplication::setActiveWindow(&t);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_End);
            const QRect cell(platform::TwipsToPixels(grid->CellLeft()), platform::TwipsToPixels(grid->CellTop()),
                             platform::TwipsToPixels(grid->CellWidth()), platform::TwipsToPixels(grid->CellHeight()));
            if (!inView(grid, cell))
                notShown << QStringLiteral("the last column's cell");
            t.close();
        });
        theApp().TablesMode = QString(window) == "frmTables" ? 1 : 3;
        OpenWindow(QString::fromLatin1(window), OpenMode::Modal);
        EXPECT_TRUE(notShown.isEmpty()) << notShown.join(", ").toStdString();
    }
}

// On the current cell of the sources' grid Enter, F2 and Space open the cell's editor as a click
// does, and a typed digit opens the productivity's box with the digit as its text.
TEST_F(Tables, TheSourcesCellsOpenTheirEditorsByKeyboard)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    SizeSourceNames(m, 2);
    m.SourceNames(1) = "Sunflower";
    m.SourceNames(2) = "Olive";
    m.PrimaryFormCount = 2;
    m.PrimaryForms(1) = {1, 0, 3, 0};
    QStringList seen;
    Later([&] {
        frmPrimaryEnergy& w = frmPrimaryEnergy::instance();
        QApplication::setActiveWindow(&w);
        FlexGrid* grid = w.PEGrid;
        const struct {
            Qt::Key key;
            int col;
            QWidget* editor;
        } cases[] = {
            {Qt::Key_Return, 1, w.cbSource->JTexto->Edit()},
            {Qt::Key_F2, 2, w.cbProduct->JTexto->Edit()},
            {Qt::Key_Space, 4, w.cbUnits->JTexto->Edit()},
            {Qt::Key_F2, 3, w.txtProductivity->Edit()},
            {Qt::Key_7, 3, w.txtProductivity->Edit()},
        };
        for (const auto& c : cases) {
            grid->setFocus();
            grid->MoveCurrentCell(0, c.col);
            QTest::keyClick(grid, c.key);
            seen << QString::number(QApplication::focusWidget() == c.editor && c.editor->isVisible());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        seen << Cell(grid, 0, 3);
        w.close();
    });
    OpenWindow(QStringLiteral("frmPrimaryEnergy"), OpenMode::Modal);
    EXPECT_EQ(seen, (QStringList{"1", "1", "1", "1", "1", "7"}));
    EXPECT_EQ(m.PrimaryForms(1).Productivity, 7);
}

TEST_F(Tables, HeadersShowNamesWithAnAmpersandAsTheyAre)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    m.TechnologyTable(5).Name = "Heat & power";
    m.SectorNames(1) = "R&D park";
    SelectSlots(m, {2, 5});
    QStringList seen;
    const auto headers = [&](const QList<platform::Label*>& tech, const QList<platform::Label*>& sector, QWidget& w) {
        seen << ShownText(*tech[2]) << ShownText(*sector[1]);
        w.close();
    };
    Later([&] {
        frmTables& t = frmTables::instance();
        headers(t.lblTech, t.lblSector, t);
    });
    theApp().TablesMode = 1;
    OpenWindow(QStringLiteral("frmTables"), OpenMode::Modal);
    Later([&] {
        frmTablesOther& t = frmTablesOther::instance();
        headers(t.lblTech, t.lblSector, t);
    });
    OpenWindow(QStringLiteral("frmTablesOther"), OpenMode::Modal);
    EXPECT_EQ(seen, (QStringList{"Heat & power", "R&D park", "Heat & power", "R&D park"}));
}

TEST_F(Tables, ThermalTableOffersHeatKindsAndNothingOpensWithoutSelection)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    AppState& app = theApp();
    app.TablesMode = 2;
    OpenWindow(QStringLiteral("frmTables"), OpenMode::Modal);   // no technology selected: nothing
    EXPECT_EQ(platform::FindLoadedForm("frmTables"), nullptr);

    SelectSlots(m, {3});
    m.ThermalAssignment(3, 10, 2) = {6, 10};
    QStringList seen;
    Later([&] {
        frmTables& t = frmTables::instance();
        seen << t.Caption() << Cell(t.MSFlexGrid1, 1, 18) + "|" + Cell(t.MSFlexGrid1, 1, 19);
        Later([&] {
            frmTablesDlg& d = frmTablesDlg::instance();
            seen << QString::number(d.Val1->ListCount()) << d.Val1->List(ChosenEntry(*d.Val1));
            ClickEntry(d.Val1, 1);
            ClickEntry(d.Val2, 0);
            Press(d.cmdOK);
        });
        ClickCell(t.MSFlexGrid1, 1, 18);
        seen << Cell(t.MSFlexGrid1, 1, 18) + "|" + Cell(t.MSFlexGrid1, 1, 19);
        t.close();
    });
    OpenWindow(QStringLiteral("frmTables"), OpenMode::Modal);
    EXPECT_EQ(seen, (QStringList{"Thermal power", "process heating|10", "6", "process heating", "space heating|1"}));
    EXPECT_EQ(m.ThermalAssignment(3, 10, 2), (LoadAssignment{2, 1}));
    EXPECT_EQ(m.ElectricAssignment(3, 10, 2), (LoadAssignment{0, 0}));
}

// ---- The engine table ---------------------------------------------------------------------------

TEST_F(Tables, EngineTableSwitchesPickerAboveAndBelowDeselectAndEsc)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    AppState& app = theApp();
    QList<int> picked;
    for (int t = 1; t <= 17; ++t)
        picked << t;   // 17 rows, the Diesel (16) and Otto (17) engines last
    SelectSlots(m, picked);
    ASSERT_EQ(m.TransportSector, 4);
    m.OtherAssignment(1, 2) = {5, 0};
    m.OtherAssignment(2, 3) = {0, 15};   // outside the list: an empty cell, the value kept
    m.SectorHasOtto(6) = true;

    QStringList seen;
    bool above = false, below = false;
    Later([&] {
        frmTablesOther& t = frmTablesOther::instance();
        FlexGrid* grid = t.MSFlexGrid1;
        seen << QString::number(grid->Rows()) << Cell(grid, 0, 2) + "|" + Cell(grid, 1, 5);
        int transport = 0, diesel = 0, otto = 0;
        for (int k = 1; k <= 20; ++k)
            transport += t.picMaskV[k]->isVisibleTo(&t);
        for (int j = 1; j <= 10; ++j) {
            diesel += t.picMaskH1[j]->isVisibleTo(&t);
            otto += t.picMaskH2[j]->isVisibleTo(&t);
        }
        seen << QStringLiteral("%1 %2 %3").arg(transport).arg(diesel).arg(otto);
        seen << QStringLiteral("%1 %2 %3").arg(t.imgDiesel->isVisibleTo(&t)).arg(t.imgOtto->isVisibleTo(&t)).arg(
                    t.Image2->isVisibleTo(&t));
        // The switch over the Diesel row's Transport cell takes the click: off, on, off.
        Press(t.picMaskH1[4]);
        seen << QString::number(m.SectorHasDiesel(4));
        seen << QString::number(!t.picMaskH1[4]->Picture().IsNull() ? 1 : 0);
        Press(t.picMaskH1[4]);
        seen << QString::number(m.SectorHasDiesel(4));
        Press(t.picMaskH2[6]);
        seen << QString::number(m.SectorHasOtto(6));
        Press(t.picMaskV[1]);   // a Transport box does nothing

        // Near the top: below the cell; choose 3 for the second column of sector 2.
        Later([&] {
            frmTablesOtherDlg& d = frmTablesOtherDlg::instance();
            below = !d.OpenedAbove();
            seen << QString::number(ChosenEntry(*d.ListVal));
            ClickEntry(d.ListVal, 2);
        });
        ClickCell(grid, 0, 3);
        seen << Cell(grid, 0, 2) + "|" + Cell(grid, 0, 3);

        // Near the bottom of the window: above the cell. A release with nothing chosen does nothing;
        // Esc closes it unchanged and restores the cell's colours.
        Later([&] {
            frmTablesOtherDlg& d = frmTablesOtherDlg::instance();
            above = d.OpenedAbove();
            seen << QString::number(ChosenEntry(*d.ListVal));
            const QPoint empty(d.ListVal->width() / 2, d.ListVal->height() - 3);
            controlinput::SendMouse(d.ListVal, QEvent::MouseButtonPress, empty, Qt::LeftButton, Qt::LeftButton);
            controlinput::SendMouse(d.ListVal, QEvent::MouseButtonRelease, empty);
            seen << (platform::FindLoadedForm("frmTablesOtherDlg") ? "open" : "closed");
            grid->SetRow(12);
            grid->SetCol(0);
            seen << QString::number(grid->CellForeColor(), 16);
            QTest::keyClick(d.ListVal, Qt::Key_Escape);
        });
        ClickCell(grid, 12, 0);
        grid->SetRow(12);
        grid->SetCol(0);
        seen << QString::number(grid->CellForeColor(), 16) + "/" + QString::number(grid->CellBackColor(), 16);

        // The kept value 15 preselects nothing; Deselect empties the cell, the next opening selects nothing.
        Later([&] {
            frmTablesOtherDlg& d = frmTablesOtherDlg::instance();
            seen << QString::number(ChosenEntry(*d.ListVal));
            Press(d.cmdDeselect);
        });
        ClickCell(grid, 1, 5);
        Later([&] {
            frmTablesOtherDlg& d = frmTablesOtherDlg::instance();
            seen << QString::number(ChosenEntry(*d.ListVal));
            Press(d.cmdDeselect);
        });
        ClickCell(grid, 1, 5);
        seen << Cell(grid, 1, 4) + "|" + Cell(grid, 1, 5);
        t.close();
    });
    OpenWindow(QStringLiteral("frmTablesOther"), OpenMode::Modal);

    EXPECT_EQ(seen, (QStringList{"17", "5|", "17 10 10", "1 1 1", "1", "1", "0", "0", "-1", "5|3", "-1", "open",
                                 "ff0000", "0/ffffff", "-1", "-1", "|"}));
    EXPECT_TRUE(below);
    EXPECT_TRUE(above);
    EXPECT_EQ(app.TablesMode, 3);
    EXPECT_EQ(m.OtherAssignment(1, 2), (LoadAssignment{5, 3}));   // the first column untouched
    EXPECT_EQ(m.OtherAssignment(2, 3), (LoadAssignment{0, 0}));
    EXPECT_EQ(m.OtherAssignment(13, 1), (LoadAssignment{0, 0}));
    EXPECT_TRUE(app.CaseDirty);
}

TEST_F(Tables, EngineTableWithoutTheDieselSlotKeepsItsFlags)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    SelectSlots(m, {1, 17});
    m.SectorHasDiesel(2) = true;
    m.TransportSector = 14;   // from a case file: no box, no mark
    QStringList seen;
    Later([&] {
        frmTablesOther& t = frmTablesOther::instance();
        int boxes = 0;
        for (int k = 1; k <= 20; ++k)
            boxes += t.picMaskV[k]->isVisibleTo(&t);
        for (int j = 1; j <= 10; ++j)
            boxes += t.picMaskH1[j]->isVisibleTo(&t);
        seen << QString::number(boxes) << QString::number(t.imgDiesel->isVisibleTo(&t))
             << QString::number(t.imgOtto->isVisibleTo(&t)) << QString::number(t.Image2->isVisibleTo(&t));
        t.close();
    });
    OpenWindow(QStringLiteral("frmTablesOther"), OpenMode::Modal);
    EXPECT_EQ(seen, (QStringList{"0", "0", "1", "0"}));
    EXPECT_TRUE(m.SectorHasDiesel(2));
    EXPECT_FALSE(theApp().CaseDirty);
}

// ---- Primary-energy sources -----------------------------------------------------------------------

namespace {

// Picks item `index` from a floating combo's drop-down list, as the user does.
void Pick(FlatCombo* combo, int index)
{
    controlinput::SendMouse(combo->JImgCbo, QEvent::MouseButtonPress, QPoint(5, 5));
    QListWidget* list = combo->JCombo->List();
    const QPoint row = list->visualItemRect(list->item(index)).center();
    controlinput::SendMouse(list->viewport(), QEvent::MouseButtonPress, row);
    controlinput::SendMouse(list->viewport(), QEvent::MouseButtonRelease, row);
}

}  // namespace

TEST_F(Tables, ProductivityTypedOverIsReplacedAndEnterCommitsIt)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    m.PrimaryFormCount = 2;
    m.PrimaryForms(2) = {0, 0, 7, 0};
    QStringList seen;
    Later([&] {
        frmPrimaryEnergy& w = frmPrimaryEnergy::instance();
        FlexGrid* grid = w.PEGrid;
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        ClickCell(grid, 1, 3);
        QWidget* box = QApplication::focusWidget();
        EXPECT_EQ(box, w.txtProductivity->Edit());
        if (box != w.txtProductivity->Edit())
            return w.close(), void();
        // The box opens on 7: typing 2 gives 2, and Enter stores it and closes the box.
        QTest::keyClicks(box, QStringLiteral("2"));
        QTest::keyClick(box, Qt::Key_Return);
        seen << QString::number(w.txtProductivity->isVisible()) << Cell(grid, 1, 3)
             << QString::number(m.PrimaryForms(2).Productivity);
        w.close();
    });
    OpenWindow(QStringLiteral("frmPrimaryEnergy"), OpenMode::Modal);
    EXPECT_EQ(seen, (QStringList{"0", "2", "2"}));
}

// The set-up windows known and a case with the sources Sunflower, Olive and Rape.
CaseModel& CaseWithThreeSources()
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    SizeSourceNames(m, 3);
    m.SourceNames(1) = "Sunflower";
    m.SourceNames(2) = "Olive";
    m.SourceNames(3) = "Rape";
    return m;
}

// The sources window open and active while `body` runs; closed after it, unless it closed.
void InActiveSourcesWindow(const std::function<void(frmPrimaryEnergy&)>& body)
{
    Later([&] {
        frmPrimaryEnergy& w = frmPrimaryEnergy::instance();
        w.activateWindow();
        QApplication::processEvents();
        const QPointer<QWidget> open(&w);
        body(w);
        if (open)
            w.close();
    });
    OpenWindow(QStringLiteral("frmPrimaryEnergy"), OpenMode::Modal);
}

TEST_F(Tables, SourcesComboStoresIntoTheRowClickedBeforeAndCloseBoxDerivesProducts)
{
    ScriptedDialogs dialogs;
    CaseModel& m = CaseWithThreeSources();
    AppState& app = theApp();
    m.FuelCount = 16;
    m.PrimaryFormCount = 5;
    m.PrimaryForms(1) = {1, 7, 1.5, 1};
    m.PrimaryForms(3) = {0, 7, 0, 0};
    m.PrimaryForms(4) = {9, 0, 0, 5};    // a source and a unit outside their lists
    m.PrimaryForms(5) = {3, 17, 0, 2};   // fuel 17 no longer exists
    m.ProductFuelCount = 0;

    QStringList seen;
    Later([&] {
        frmPrimaryEnergy& w = frmPrimaryEnergy::instance();
        FlexGrid* grid = w.PEGrid;
        seen << w.Caption() << QString::number(grid->Rows()) << Cell(grid, 0, 0) << Cell(grid, 4, 1)
             << Cell(grid, 3, 1) + "|" + Cell(grid, 3, 4) << Cell(grid, 4, 2) << Cell(grid, 0, 3)
             << w.txtNumber->Text();

        // Row 2's source: pick Olive, then click row 5's source cell.
        ClickCell(grid, 1, 1);
        seen << QString::number(w.cbSource->isVisibleTo(&w)) + "|" + w.cbSource->Text();
        Pick(w.cbSource, 1);
        ClickCell(grid, 4, 1);
        seen << Cell(grid, 1, 1) << QString::number(w.CurrentRow()) + "|" + w.cbSource->Text();

        // Row 4 (outside the list): no choice shown; clicking on without touching it stores nothing.
        ClickCell(grid, 3, 1);
        seen << w.cbSource->Text();
        ClickCell(grid, 3, 4);
        seen << w.cbUnits->Text();
        ClickCell(grid, 2, 2);

        // Row 2's product: the fourth fuel, stored by a press on the fixed column (which the user
        // cannot make current).
        ClickCell(grid, 1, 2);
        Pick(w.cbProduct, 3);
        ClickCell(grid, 1, 0);
        seen << Cell(grid, 1, 2) << QString::number(grid->Col());

        // Row 3's productivity typed: "abc" is refused with a message, 2.5 is taken.
        for (const char* text : {"abc", "2.5"}) {
            ClickCell(grid, 2, 3);
            w.txtProductivity->SetText(QString::fromLatin1(text));
            ClickCell(grid, 2, 0);
            seen << Cell(grid, 2, 3);
        }

        // The row count: right button by 10 and clamped; hidden rows come back unchanged.
        Press(w.StdButton4, Qt::RightButton);
        seen << w.txtNumber->Text();
        Press(w.StdButton3);
        Press(w.StdButton3, Qt::RightButton);
        seen << w.txtNumber->Text();
        Press(w.StdButton3, Qt::RightButton);
        seen << w.txtNumber->Text() + "|" + QString::number(grid->Rows());
        for (int k = 0; k < 4; ++k)
            Press(w.StdButton4);
        seen << Cell(grid, 1, 1) + "|" + Cell(grid, 1, 2) + "|" + Cell(grid, 4, 1);
        w.close();
    });
    dialogs.ExpectMsgBox(1, QStringLiteral("\"abc\" is not a number."));
    OpenWindow(QStringLiteral("frmPrimaryEnergy"), OpenMode::Modal);

    const QString blanks(16, QLatin1Char(' '));
    EXPECT_EQ(seen, (QStringList{"Primary energy source production", "5", "1" + blanks, "Rape", "|", "", "1.5", "5",
                                 "1|", "Olive", "5|Rape", "", "", m.FuelNames(4), "2", "0", "2.5", "15", "4",
                                 "1|1", "Olive|" + m.FuelNames(4) + "|Rape"}));
    EXPECT_EQ(m.PrimaryForms(2).Source, 2);
    EXPECT_EQ(m.PrimaryForms(2).Product, 4);
    EXPECT_EQ(m.PrimaryForms(3).Productivity, 2.5);
    EXPECT_EQ(m.PrimaryForms(4), (PrimarySourceRecord{9, 0, 0, 5}));   // kept
    EXPECT_EQ(m.PrimaryForms(5).Source, 3);
    EXPECT_EQ(m.PrimaryForms(5).Product, 0);
    EXPECT_EQ(m.PrimaryFormCount, 5);
    // Closed by its close box: the products 7, 4, 7 of rows 1 to 3 give 7 and 4.
    EXPECT_EQ(m.ProductFuelCount, 2);
    EXPECT_EQ(m.ProductFuels(1), 7);
    EXPECT_EQ(m.ProductFuels(2), 4);
    EXPECT_TRUE(app.CaseDirty);
}

TEST_F(Tables, SourcesCombosOpenAndChooseByKeys)
{
    CaseModel& m = CaseWithThreeSources();
    m.PrimaryFormCount = 2;
    m.PrimaryForms(1) = {1, 0, 0, 0};
    m.PrimaryForms(2) = {1, 0, 0, 0};

    QStringList seen;
    InActiveSourcesWindow([&](frmPrimaryEnergy& w) {
        FlexGrid* grid = w.PEGrid;
        // Row 1: the shown combo takes the keys; Down steps on and stops at the last source.
        ClickCell(grid, 0, 1);
        QWidget* keys = QApplication::focusWidget();
        seen << (keys == w.cbSource->JTexto->Edit() ? "combo has the keys" : "combo has no keys");
        if (!keys)
            return;
        for (int k = 0; k < 3; ++k) {
            QTest::keyClick(keys, Qt::Key_Down);
            seen << w.cbSource->Text();
        }
        QTest::keyClick(keys, Qt::Key_Up);
        seen << w.cbSource->Text();
        // Row 2: Down to Olive, then Alt+Down opens the list on it; Down and Enter pick the next.
        ClickCell(grid, 1, 1);
        keys = QApplication::focusWidget();
        QTest::keyClick(keys, Qt::Key_Down);
        QTest::keyClick(keys, Qt::Key_Down, Qt::AltModifier);
        seen << (w.cbSource->JCombo->IsOpen() ? "open" : "closed");
        QTest::keyClick(w.cbSource->JCombo->List(), Qt::Key_Down);
        QTest::keyClick(w.cbSource->JCombo->List(), Qt::Key_Return);
        QApplication::processEvents();
        seen << (w.cbSource->JCombo->IsOpen() ? "open" : "closed") << w.cbSource->Text();
        ClickCell(grid, 0, 0);
        seen << Cell(grid, 0, 1) + "|" + Cell(grid, 1, 1);
    });

    EXPECT_EQ(seen, (QStringList{"combo has the keys", "Olive", "Rape", "Rape", "Olive", "open", "closed", "Rape",
                                 "Olive|Rape"}));
    EXPECT_EQ(m.PrimaryForms(1).Source, 2);
    EXPECT_EQ(m.PrimaryForms(2).Source, 3);
}

// In an open source, product or unit combo Enter stores the choice and Esc keeps the cell as it
// was; either closes the combo, gives the keyboard back to the grid and leaves the window open.
TEST_F(Tables, SourcesCombosStoreByEnterAndKeepByEsc)
{
    CaseModel& m = CaseWithThreeSources();
    m.FuelCount = 16;
    m.PrimaryFormCount = 1;
    m.PrimaryForms(1) = {1, 1, 0, 1};

    QStringList seen;
    InActiveSourcesWindow([&](frmPrimaryEnergy& w) {
        FlexGrid* grid = w.PEGrid;
        const struct {
            int col;
            FlatCombo* combo;
            Qt::Key key;
        } cases[] = {
            {1, w.cbSource, Qt::Key_Escape}, {1, w.cbSource, Qt::Key_Return}, {2, w.cbProduct, Qt::Key_Escape},
            {2, w.cbProduct, Qt::Key_Return}, {4, w.cbUnits, Qt::Key_Escape}, {4, w.cbUnits, Qt::Key_Return},
        };
        for (const auto& c : cases) {
            grid->setFocus();
            grid->MoveCurrentCell(0, c.col);
            theApp().CaseDirty = false;
            QTest::keyClick(grid, Qt::Key_Return);
            QWidget* keys = QApplication::focusWidget();
            if (keys != c.combo->JTexto->Edit()) {
                seen << "combo has no keys";
                continue;
            }
            QTest::keyClick(keys, Qt::Key_Down);
            const QPointer<QWidget> open(&w);
            QTest::keyClick(keys, c.key);
            QApplication::processEvents();
            if (!open || !w.isVisible()) {
                seen << "window closed";
                return;
            }
            seen << QStringLiteral("%1 %2: %3 %4 %5 %6")
                        .arg(c.col)
                        .arg(c.key == Qt::Key_Return ? "Enter" : "Esc")
                        .arg(Cell(grid, 0, c.col))
                        .arg(theApp().CaseDirty ? "changed" : "unchanged")
                        .arg(c.combo->isVisible() ? "open" : "closed")
                        .arg(QApplication::focusWidget() == grid ? "grid" : "elsewhere");
        }
        seen << (w.isVisible() ? "window open" : "window closed");
    });

    EXPECT_EQ(seen, (QStringList{"1 Esc: Sunflower unchanged closed grid", "1 Enter: Olive changed closed grid",
                                 "2 Esc: " + m.PrimaryProducts(1) + " unchanged closed grid",
                                 "2 Enter: " + m.PrimaryProducts(2) + " changed closed grid",
                                 "4 Esc: " + m.ProductUnits(1) + " unchanged closed grid",
                                 "4 Enter: " + m.ProductUnits(2) + " changed closed grid", "window open"}));
    EXPECT_EQ(m.PrimaryForms(1), (PrimarySourceRecord{2, 2, 0, 2}));
}

// ---- Pictures: each window with its picker open ---------------------------------------------------

TEST_F(Tables, PicturesWithThePickersOpen)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    AppState& app = theApp();
    SelectSlots(m, {1, 3, 4, 5, 9, 16, 17});
    m.ElectricAssignment(1, 1, 1) = {1, 1};
    m.ElectricAssignment(1, 2, 2) = {2, 3};
    m.ElectricAssignment(4, 3, 1) = {1, 2};
    m.ElectricAssignment(5, 3, 1) = {2, 10};
    m.OtherAssignment(1, 1) = {1, 2};
    m.OtherAssignment(3, 5) = {4, 0};
    m.SectorHasDiesel(1) = true;
    m.SectorHasDiesel(3) = true;
    m.SectorHasOtto(2) = true;

    Later([&] {
        frmTables& t = frmTables::instance();
        Later([&] {
            frmTablesDlg& d = frmTablesDlg::instance();
            ClickEntry(d.Val1, 0);
            ClickEntry(d.Val2, 4);
            SavePicture(t, d, QStringLiteral("frmTables.png"));
            d.close();
        });
        ClickCell(t.MSFlexGrid1, 2, 6);
        t.close();
    });
    app.TablesMode = 1;
    OpenWindow(QStringLiteral("frmTables"), OpenMode::Modal);

    Later([&] {
        frmTablesOther& t = frmTablesOther::instance();
        Later([&] {
            frmTablesOtherDlg& d = frmTablesOtherDlg::instance();
            SavePicture(t, d, QStringLiteral("frmTablesOther.png"));
            QTest::keyClick(d.ListVal, Qt::Key_Escape);
        });
        ClickCell(t.MSFlexGrid1, 1, 4);
        t.close();
    });
    OpenWindow(QStringLiteral("frmTablesOther"), OpenMode::Modal);

    SizeSourceNames(m, 3);
    m.SourceNames(1) = "Sunflower";
    m.SourceNames(2) = "Olive";
    m.SourceNames(3) = "Rape";
    m.PrimaryFormCount = 4;
    m.PrimaryForms(1) = {1, 15, 2.5, 1};
    m.PrimaryForms(2) = {2, 9, 0.75, 2};
    Later([&] {
        frmPrimaryEnergy& w = frmPrimaryEnergy::instance();
        ClickCell(w.PEGrid, 2, 1);
        controlinput::SendMouse(w.cbSource->JImgCbo, QEvent::MouseButtonPress, QPoint(5, 5));
        SavePicture(w, *w.cbSource->JCombo, QStringLiteral("frmPrimaryEnergy.png"));
        w.cbSource->JCombo->hide();
        w.close();
    });
    OpenWindow(QStringLiteral("frmPrimaryEnergy"), OpenMode::Modal);
}

// ---- Saved and opened again -----------------------------------------------------------------------

namespace {

// What the three tables and the sources window show, each opened by name and closed again.
QStringList ShownByTheWindows()
{
    QStringList shown;
    const auto grid = [&](FlexGrid* g) {
        QStringList cells;
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                cells << g->TextMatrix(r, c);
        shown << cells.join(QLatin1Char(','));
    };
    for (int mode : {1, 2}) {
        Later([&] {
            grid(frmTables::instance().MSFlexGrid1);
            frmTables::instance().close();
        });
        theApp().TablesMode = mode;
        OpenWindow(QStringLiteral("frmTables"), OpenMode::Modal);
    }
    Later([&] {
        frmTablesOther& t = frmTablesOther::instance();
        grid(t.MSFlexGrid1);
        QString switches;
        for (int j = 1; j <= 10; ++j)
            switches += QString::number(!t.picMaskH1[j]->Picture().IsNull()) +
                        QString::number(!t.picMaskH2[j]->Picture().IsNull());
        shown << switches;
        t.close();
    });
    OpenWindow(QStringLiteral("frmTablesOther"), OpenMode::Modal);
    Later([&] {
        frmPrimaryEnergy& w = frmPrimaryEnergy::instance();
        grid(w.PEGrid);
        shown << w.txtNumber->Text();
        w.close();
    });
    OpenWindow(QStringLiteral("frmPrimaryEnergy"), OpenMode::Modal);
    shown << QString::number(theCase().ProductFuelCount);
    return shown;
}

}  // namespace

TEST_F(Tables, TablesAndSourcesSetUpThroughTheWindowsSurviveSaveAndOpen)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    AppState& app = theApp();
    SelectSlots(m, {2, 16, 17});
    SizeSourceNames(m, 2);
    m.SourceNames(1) = "Sunflower";
    m.SourceNames(2) = "Olive";

    // Electric and thermal: one pick each.
    for (int mode : {1, 2}) {
        Later([&, mode] {
            frmTables& t = frmTables::instance();
            Later([&, mode] {
                frmTablesDlg& d = frmTablesDlg::instance();
                ClickEntry(d.Val1, mode);
                ClickEntry(d.Val2, 5 + mode);
                Press(d.cmdOK);
            });
            ClickCell(t.MSFlexGrid1, 1, 2 * mode);
            t.close();
        });
        app.TablesMode = mode;
        OpenWindow(QStringLiteral("frmTables"), OpenMode::Modal);
    }
    // Engine: a number, a Diesel and an Otto switch.
    Later([&] {
        frmTablesOther& t = frmTablesOther::instance();
        Later([&] { ClickEntry(frmTablesOtherDlg::instance().ListVal, 8); });
        ClickCell(t.MSFlexGrid1, 0, 1);
        Press(t.picMaskH1[3]);
        Press(t.picMaskH2[7]);
        t.close();
    });
    OpenWindow(QStringLiteral("frmTablesOther"), OpenMode::Modal);
    // Sources: two rows, each a source and a product.
    Later([&] {
        frmPrimaryEnergy& w = frmPrimaryEnergy::instance();
        Press(w.StdButton4);
        for (int row : {0, 1}) {
            ClickCell(w.PEGrid, row, 1);
            Pick(w.cbSource, 1 - row);
            ClickCell(w.PEGrid, row, 2);
            Pick(w.cbProduct, 10 + row);
            ClickCell(w.PEGrid, row, 4);
            Pick(w.cbUnits, row);
            ClickCell(w.PEGrid, row, 0);
        }
        Press(w.cmdOK);
    });
    OpenWindow(QStringLiteral("frmPrimaryEnergy"), OpenMode::Modal);
    ASSERT_EQ(m.ProductFuelCount, 2);

    const QStringList before = ShownByTheWindows();
    app.SavePath = testenv::FreshDir("tables-roundtrip") + "/tables.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    NewCase(theCase(), app);
    // No technology set was built: the reader says so and reads the tables all the same.
    unexpected.ExpectMsgBox(1, QStringLiteral("cannot be matched to the elements"));
    ASSERT_EQ(OpenCaseFile(app.SavePath, theCase(), app).status, CaseReadStatus::Ok);
    SizeSourceNames(theCase(), 2);
    theCase().SourceNames(1) = "Sunflower";
    theCase().SourceNames(2) = "Olive";
    const QStringList after = ShownByTheWindows();
    EXPECT_EQ(after, before);
    EXPECT_TRUE(before[0].contains("distributed,7"));
    EXPECT_TRUE(before[1].contains("heat demands,8"));
    EXPECT_TRUE(before[2].startsWith(",9,"));
    EXPECT_EQ(before[3].mid(4, 2), "10");   // Diesel on in sector 3
    EXPECT_EQ(before[3].mid(12, 2), "01");  // Otto on in sector 7
    EXPECT_TRUE(before[4].contains("Olive," + m.FuelNames(11)));
    EXPECT_EQ(before.last(), "2");
}

// ---- Opened by the set-up window's buttons ----------------------------------------------------------

TEST_F(Tables, TheSetUpWindowsButtonsOpenEachWindow)
{
    RegisterSetupWindows();
    CaseModel& m = theCase();
    SelectSlots(m, {1, 16});
    frmParameters& setup = frmParameters::instance();
    const auto opened = [&](StdButton* button) {
        QString shown;
        Later([&] {
            if (auto* form = qobject_cast<platform::Form*>(QApplication::activeModalWidget())) {
                shown = form->Name() + " | " + form->Caption();
                form->close();
            }
        });
        Press(button);
        QCoreApplication::processEvents();
        return shown;
    };
    EXPECT_EQ(opened(setup.cmdTechSec[1]), "frmTables | Electric power");
    EXPECT_EQ(theApp().TablesMode, 1);
    EXPECT_EQ(opened(setup.cmdTechSec[2]), "frmTables | Thermal power");
    EXPECT_EQ(opened(setup.cmdTechSec[3]), "frmTablesOther | ");
    EXPECT_EQ(theApp().TablesMode, 3);
    EXPECT_EQ(opened(setup.cmdPrimEnergy), "frmPrimaryEnergy | Primary energy source production");
}
