// The coefficient dialogs of the input tree (specific fuel consumption, pollutant factors,
// transmission losses, desalination consumption): their rules without windows, and each dialog
// opened through the input tree and driven by keys and mouse, in the C and a German locale. Each
// test of a dialog leaves a picture of it in the working folder.
#include "ControlInput.h"
#include "FixtureCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/setup/CoefficientRules.h"
#include "editors/setup/SetupWindows.h"
#include "editors/setup/frmDesalination.h"
#include "editors/setup/frmPolutantFactors.h"
#include "editors/setup/frmSpecificFuelConsumption.h"
#include "editors/setup/frmTransmissionLosses.h"
#include "platform/runtime/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "shell/InputTree.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace zeltan;
using platform::FlexGrid;

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

// ---- Input as a user gives it --------------------------------------------------------------------

// A key as the keyboard sends it; a printable character carries its own key code.
void Key(QWidget* w, int key, const QString& text = {})
{
    if (key == 0 && !text.isEmpty())
        key = text[0].toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void Click(QWidget* w, QPoint at)
{
    controlinput::SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    controlinput::SendMouse(w, QEvent::MouseButtonRelease, at);
}

void Press(StdButton* button)
{
    Click(button, QPoint(button->width() / 2, button->height() / 2));
}

// A left click in the middle of a grid cell.
void ClickCell(FlexGrid* grid, int row, int col)
{
    int x = 0, y = 0;
    for (int c = 0; c < col; ++c)
        x += grid->ColWidth(c) / 15;
    for (int r = 0; r < row; ++r)
        y += grid->RowHeight(r) / 15;
    Click(grid->viewport(), QPoint(x + grid->ColWidth(col) / 30, y + grid->RowHeight(row) / 30));
}

// A left click on a node of a tree.
void ClickNode(platform::TreeView* tree, int index)
{
    QTreeWidgetItem* item = tree->Item(index);
    tree->scrollToItem(item);
    Click(tree->viewport(), tree->visualItemRect(item).center());
}

// Types into a grid where the user is: the first character on the grid opens the editor, the rest
// go into the editor, then the key that ends the entry.
void TypeIntoGrid(FlexGrid* grid, platform::TextBox* editor, const QString& text, int endKey = Qt::Key_Return)
{
    Key(grid, 0, text.left(1));
    for (QChar ch : text.mid(1))
        Key(editor->Edit(), 0, QString(ch));
    Key(editor->Edit(), endKey, endKey == Qt::Key_Return ? QStringLiteral("\r") : QString());
}

QStringList Column(const FlexGrid& grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, col);
    return out;
}

// Opens the window of an input-tree node as a click on the node does, and runs `drive` on the
// modal dialog once it is up; a dialog that `drive` leaves open is closed by its close box. True
// when a dialog of that class opened.
template <class F>
bool OpenByNode(int node, const std::function<void(F&)>& drive)
{
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<F*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        dialog->activateWindow();
        QApplication::processEvents();
        drive(*dialog);
        if (auto* still = qobject_cast<F*>(QApplication::activeModalWidget()))
            still->close();
    });
    const InputNode& n = InputTreeNode(node);
    const TreeClickAction a = ClickInputNode(node, QString::fromLatin1(n.text), theCase(), theApp(), false);
    if (a.kind == TreeClickAction::ShowModal)
        OpenWindow(a.window, OpenMode::Modal);
    QCoreApplication::processEvents();
    controlinput::RunDeferredDeletes();
    return opened;
}

// The dialog's picture, written into the working folder for a person to look at.
void SavePicture(platform::Form& dialog, const QString& name)
{
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().toImage().save(name + ".png")) << qPrintable(name);
}

class Coefficients : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        NewCase(theCase(), theApp());
        InitUnits(theApp());
        RegisterSetupWindows();
        CaseModel& m = theCase();
        m.FuelCount = 4;
        const char* fuels[] = {"Diesel oil", "Heavy fuel oil", "Natural gas", "Biomass"};
        for (int f = 1; f <= 4; ++f)
            m.FuelNames(f) = fuels[f - 1];
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        platform::UnloadAllForms();
        controlinput::RunDeferredDeletes();
    }
    // A technology set of three elements (per-element arrays sized for them).
    static void ThreeElements()
    {
        CaseModel& m = theCase();
        m.GamsTechnologyCount = 3;
        m.ElementNames.ReDim(3);
        m.ElementNames(1) = "Steam turbine E 1 Sector 1";
        m.ElementNames(2) = "Diesel engine E 1 Sector 1";
        m.ElementNames(3) = "Gas turbine E 2 Sector 2";
        m.TechnologyFuel.ReDim(3, MaxFuels);
    }
};

}  // namespace

// ---- Rules ---------------------------------------------------------------------------------------

TEST_F(Coefficients, SharedLoadsCountAssignmentsOfSelectedTechnologiesOnly)
{
    struct Assign {
        int slot, sector, k, load;
    };
    struct Case {
        const char* what;
        std::vector<Assign> assignments;
        bool shared;
    };
    const std::vector<Case> cases{
        {"none", {}, false},
        {"one assignment", {{1, 1, 1, 7}}, false},
        {"two in one sector", {{1, 1, 1, 7}, {1, 1, 2, 7}}, true},
        {"two in different sectors", {{1, 1, 1, 7}, {2, 5, 1, 7}}, true},
        {"one of them not selected", {{1, 1, 1, 7}, {3, 2, 1, 7}}, false},
        {"another load", {{1, 1, 1, 7}, {2, 1, 1, 6}}, false},
    };
    for (const Case& c : cases) {
        NewCase(theCase(), theApp());
        CaseModel& m = theCase();
        m.TechnologyTable(1).Selected = true;
        m.TechnologyTable(2).Selected = true;
        for (const Assign& a : c.assignments) {
            m.ElectricAssignment(a.slot, a.sector, a.k) = LoadAssignment{1, a.load};
            m.ThermalAssignment(a.slot, a.sector, a.k) = LoadAssignment{0, a.load};  // no kind still counts
        }
        EXPECT_EQ(ElectricLoadShared(m, 7), c.shared) << c.what;
        EXPECT_EQ(ThermalLoadShared(m, 7), c.shared) << c.what;
    }
    // Each side by its own table.
    NewCase(theCase(), theApp());
    CaseModel& m = theCase();
    m.TechnologyTable(1).Selected = true;
    m.ElectricAssignment(1, 1, 1).Load = 2;
    m.ElectricAssignment(1, 2, 1).Load = 2;
    m.ThermalAssignment(1, 1, 1).Load = 2;
    EXPECT_TRUE(ElectricLoadShared(m, 2));
    EXPECT_FALSE(ThermalLoadShared(m, 2));
}

TEST_F(Coefficients, ConsumptionCellsStoreNumbersOfTheLocaleAndEmptyAsZero)
{
    ThreeElements();
    CaseModel& m = theCase();
    AppState& app = theApp();
    for (int f = 1; f <= 5; ++f)
        m.TechnologyFuel(2, f).SpecificConsumption = 9;
    struct Case {
        QLocale locale;
        QStringList cells;
        std::vector<double> stored;  // fuels 1..4
    };
    const std::vector<Case> cases{
        {QLocale::c(), {"0.35", "", "abc", "7 m3"}, {0.35, 0, 9, 9}},
        {kGerman, {"0,35", "1,5", "2.5", " 4 "}, {0.35, 1.5, 9, 4}},
        {QLocale::c(), {"0.35", "1"}, {0.35, 1, 9, 9}},  // fewer cells than fuels
    };
    for (const Case& c : cases) {
        for (int f = 1; f <= 4; ++f)
            m.TechnologyFuel(2, f).SpecificConsumption = 9;
        StoreConsumptions(m, app, 2, c.cells, c.locale);
        for (int f = 1; f <= 4; ++f)
            EXPECT_EQ(m.TechnologyFuel(2, f).SpecificConsumption, c.stored[std::size_t(f - 1)])
                << c.cells.join('|').toStdString() << " fuel " << f;
        EXPECT_EQ(m.TechnologyFuel(2, 5).SpecificConsumption, 9);  // beyond FuelCount
        EXPECT_EQ(m.TechnologyFuel(1, 1).SpecificConsumption, 0);  // another element
    }
    // Storing what the case holds already is no change.
    app.CaseDirty = false;
    StoreConsumptions(m, app, 2, {"0.35", "1", "9", "9"});
    EXPECT_FALSE(app.CaseDirty);
    StoreConsumptions(m, app, 2, {"0.4"});
    EXPECT_TRUE(app.CaseDirty);
}

TEST_F(Coefficients, StoresOutsideTheirRangesChangeNothing)
{
    ThreeElements();
    CaseModel& m = theCase();
    AppState& app = theApp();
    app.CaseDirty = false;
    EXPECT_FALSE(StorePollutantFactor(m, app, 5, 1, 1));  // fuel beyond FuelCount
    EXPECT_FALSE(StorePollutantFactor(m, app, 1, 7, 1));
    EXPECT_FALSE(StoreTransmissionLoss(m, app, 11, 1, 1));
    EXPECT_FALSE(StoreTransmissionLoss(m, app, 1, 0, 1));
    EXPECT_FALSE(ToggleFuelUse(m, app, 4, 1));  // element beyond the set
    EXPECT_FALSE(ToggleFuelUse(m, app, 1, 5));
    EXPECT_FALSE(app.CaseDirty);
    EXPECT_EQ(m.PollutantFactors(5, 1), 0);
    EXPECT_FALSE(m.TechnologyFuel(1, 5).Used);
}

TEST_F(Coefficients, DesalinationBoxesReadTypedNumbersOnly)
{
    struct Case {
        QString text;
        QLocale locale;
        std::optional<double> value;
    };
    const std::vector<Case> cases{
        {"7.5", QLocale::c(), 7.5},   {"", QLocale::c(), 0.0},       {"  ", QLocale::c(), 0.0},
        {"abc", QLocale::c(), {}},    {"7 m3", QLocale::c(), {}},    {"7,5", kGerman, 7.5},
        {"7.5", kGerman, {}},         {"1E-3", QLocale::c(), 0.001},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        if (!c.value)
            dialogs.ExpectMsgBox(platform::vbOK, "is not a number");
        EXPECT_EQ(ReadDesalinationBox(c.text, c.locale), c.value) << c.text.toStdString();
    }
}

// ---- Specific fuel consumption -------------------------------------------------------------------

TEST_F(Coefficients, FuelConsumptionOpensOnlyWithATechnologySet)
{
    ScriptedDialogs dialogs;
    EXPECT_FALSE(OpenByNode<frmSpecificFuelConsumption>(30, [](frmSpecificFuelConsumption&) {}));
    ThreeElements();
    EXPECT_TRUE(OpenByNode<frmSpecificFuelConsumption>(30, [](frmSpecificFuelConsumption& d) {
        EXPECT_EQ(d.Caption(), "Specific fuel consumption");
        EXPECT_EQ(d.lblVariable->Caption(), "Units:  (t/MWh)");
        EXPECT_FALSE(d.msfFuels->Visible());
        ASSERT_EQ(d.trTech->Count(), 4);
        EXPECT_EQ(d.trTech->Key(1), "Header");
        EXPECT_EQ(d.trTech->Text(1), "Used Technologies");
        EXPECT_TRUE(d.trTech->Bold(1));
        EXPECT_EQ(d.trTech->Key(3), "tech 2");
        EXPECT_EQ(d.trTech->Text(3), "Diesel engine E 1 Sector 1");
    }));
}

TEST_F(Coefficients, FuelConsumptionTicksAndKeepsTypedValuesAcrossSwitchAndClose)
{
    ScriptedDialogs dialogs;
    ThreeElements();
    CaseModel& m = theCase();
    m.TechnologyFuel(2, 4) = FuelUseRecord{true, 0.2};
    m.TechnologyFuel(2, 5) = FuelUseRecord{true, 8};  // beyond FuelCount: neither shown nor changed
    m.TechnologyFuel(3, 1).SpecificConsumption = 0.9;
    EXPECT_TRUE(OpenByNode<frmSpecificFuelConsumption>(30, [&](frmSpecificFuelConsumption& d) {
        FlexGrid* g = d.msfFuels;
        ClickNode(d.trTech, 3);  // element 2
        EXPECT_TRUE(g->Visible());
        EXPECT_EQ(d.ShownElement, 2);
        EXPECT_EQ(Column(*g, 0), (QStringList{"     Diesel oil", "     Heavy fuel oil", "     Natural gas",
                                              "     Biomass"}));
        EXPECT_EQ(Column(*g, 1), (QStringList{"0", "0", "0", "0.2"}));
        SavePicture(d, "frmSpecificFuelConsumption");

        // A click on a fuel's name ticks it, a second one unticks it; the row's look follows.
        theApp().CaseDirty = false;
        ClickCell(g, 0, 0);
        EXPECT_TRUE(m.TechnologyFuel(2, 1).Used);
        EXPECT_TRUE(theApp().CaseDirty);
        g->SetRow(0);
        g->SetCol(1);
        EXPECT_TRUE(g->CellFontBold());
        EXPECT_EQ(g->CellForeColor(), 0u);
        g->SetCol(0);
        EXPECT_EQ(g->CellPicture(), d.picChecked);
        ClickCell(g, 0, 0);
        EXPECT_FALSE(m.TechnologyFuel(2, 1).Used);
        g->SetRow(0);
        g->SetCol(0);
        EXPECT_EQ(g->CellPicture(), d.picUnchecked);
        EXPECT_FALSE(g->CellFontBold());
        EXPECT_EQ(g->CellForeColor(), 0xC0C0C0u);
        // A click on a consumption ticks nothing.
        ClickCell(g, 1, 1);
        EXPECT_FALSE(m.TechnologyFuel(2, 2).Used);

        // 0.35 for the second fuel lives in the grid until another element is picked.
        TypeIntoGrid(g, d.txtEditar_F, "0.35");
        EXPECT_EQ(g->TextMatrix(1, 1), "0.35");
        EXPECT_EQ(m.TechnologyFuel(2, 2).SpecificConsumption, 0);
        ClickNode(d.trTech, 4);  // element 3
        EXPECT_EQ(m.TechnologyFuel(2, 2).SpecificConsumption, 0.35);
        EXPECT_EQ(Column(*g, 1), (QStringList{"0.9", "0", "0", "0"}));
        ClickNode(d.trTech, 3);
        EXPECT_EQ(g->TextMatrix(1, 1), "0.35");

        // Text that is no number is refused with a message and the cell keeps its value.
        dialogs.ExpectMsgBox(platform::vbOK, "\"7 m3\" is not a number.");
        ClickCell(g, 2, 1);
        TypeIntoGrid(g, d.txtEditar_F, "7 m3");
        EXPECT_EQ(g->TextMatrix(2, 1), "0");
        // The root stores the element shown and hides the grid.
        ClickCell(g, 2, 1);
        TypeIntoGrid(g, d.txtEditar_F, "1.25");
        ClickNode(d.trTech, 1);
        EXPECT_FALSE(g->Visible());
        EXPECT_EQ(d.ShownElement, 0);
        EXPECT_EQ(m.TechnologyFuel(2, 3).SpecificConsumption, 1.25);
        // A value typed last is kept by the close box, even one still in the cell editor.
        ClickNode(d.trTech, 2);  // element 1
        ClickCell(g, 3, 1);
        TypeIntoGrid(g, d.txtEditar_F, "0.5");
        ClickCell(g, 2, 1);
        Key(g, 0, "3");
        ASSERT_TRUE(d.txtEditar_F->Visible());
        d.close();
    }));
    EXPECT_FALSE(IsFormLoaded("frmSpecificFuelConsumption"));
    EXPECT_EQ(m.TechnologyFuel(1, 4).SpecificConsumption, 0.5);
    EXPECT_EQ(m.TechnologyFuel(1, 3).SpecificConsumption, 3);
    EXPECT_EQ(m.TechnologyFuel(2, 2).SpecificConsumption, 0.35);
    EXPECT_EQ(m.TechnologyFuel(2, 4), (FuelUseRecord{true, 0.2}));
    EXPECT_EQ(m.TechnologyFuel(2, 5), (FuelUseRecord{true, 8}));
    EXPECT_EQ(m.TechnologyFuel(3, 1).SpecificConsumption, 0.9);
}

TEST_F(Coefficients, FuelConsumptionReadsTheGermanDecimalComma)
{
    ScriptedDialogs dialogs;
    ThreeElements();
    QLocale::setDefault(kGerman);
    theCase().TechnologyFuel(1, 1).SpecificConsumption = 0.25;
    EXPECT_TRUE(OpenByNode<frmSpecificFuelConsumption>(30, [&](frmSpecificFuelConsumption& d) {
        ClickNode(d.trTech, 2);
        EXPECT_EQ(d.msfFuels->TextMatrix(0, 1), "0,25");
        ClickCell(d.msfFuels, 1, 1);
        TypeIntoGrid(d.msfFuels, d.txtEditar_F, "0,35");
        d.close();
    }));
    EXPECT_EQ(theCase().TechnologyFuel(1, 1).SpecificConsumption, 0.25);
    EXPECT_EQ(theCase().TechnologyFuel(1, 2).SpecificConsumption, 0.35);
}

// ---- Pollutant factors ---------------------------------------------------------------------------

TEST_F(Coefficients, PollutantFactorsStoreOnEnterAndDelete)
{
    ScriptedDialogs dialogs;
    CaseModel& m = theCase();
    m.PollutantFactors(3, 6) = 0.7;
    m.PollutantFactors(3, 1) = 3.1;
    m.PollutantFactors(5, 2) = 4;  // beyond FuelCount: no node
    EXPECT_TRUE(OpenByNode<frmPolutantFactors>(33, [&](frmPolutantFactors& d) {
        FlexGrid* g = d.msfPolutants;
        EXPECT_EQ(d.Caption(), "Pollutant factors of fuels");
        EXPECT_EQ(d.lblVariable->Caption(), "Units:  (t of pollutant / t of fuel)");
        // The headings read whole, each within its own width.
        EXPECT_EQ(d.Label1->Caption().toStdString(), "Pick the Fuel");
        for (const platform::Label* l : {d.Label1, d.Label2, d.Label3})
            EXPECT_LE(QFontMetrics(l->Font()).horizontalAdvance(l->Caption()), l->width()) << l->Caption().toStdString();
        EXPECT_FALSE(g->Visible());
        ASSERT_EQ(d.trTech->Count(), 5);
        EXPECT_EQ(d.trTech->Text(1), "Fuels");
        EXPECT_EQ(d.trTech->Key(4), "fuel 3");
        EXPECT_EQ(d.trTech->Text(4), "Natural gas");

        ClickNode(d.trTech, 4);  // fuel 3
        EXPECT_TRUE(g->Visible());
        EXPECT_EQ(Column(*g, 0), (QStringList{"     CO2", "     NOx", "     SOx", "     CO", "     UHC", "     PM"}));
        EXPECT_EQ(Column(*g, 1), (QStringList{"3.1", "0", "0", "0", "0", "0.7"}));
        SavePicture(d, "frmPolutantFactors");

        // 2.5 for NOx is in the case as soon as Enter is pressed.
        theApp().CaseDirty = false;
        ClickCell(g, 1, 1);
        TypeIntoGrid(g, d.txtEditar, "2.5");
        EXPECT_EQ(m.PollutantFactors(3, 2), 2.5);
        EXPECT_TRUE(theApp().CaseDirty);
        // Delete on PM stores 0 and empties the cell.
        ClickCell(g, 5, 1);
        Key(g, Qt::Key_Delete);
        EXPECT_EQ(m.PollutantFactors(3, 6), 0);
        EXPECT_EQ(g->TextMatrix(5, 1), "");
        // Delete on a name clears neither the name nor the factor.
        ClickCell(g, 0, 0);
        Key(g, Qt::Key_Delete);
        EXPECT_EQ(g->TextMatrix(0, 0), "     CO2");
        EXPECT_EQ(m.PollutantFactors(3, 1), 3.1);
        // Refused text keeps the factor.
        dialogs.ExpectMsgBox(platform::vbOK, "\"abc\" is not a number.");
        ClickCell(g, 2, 1);
        TypeIntoGrid(g, d.txtEditar, "abc");
        EXPECT_EQ(m.PollutantFactors(3, 3), 0);
        EXPECT_EQ(g->TextMatrix(2, 1), "0");

        // The root hides the grid; the fuel shown again comes back as stored.
        ClickNode(d.trTech, 1);
        EXPECT_FALSE(g->Visible());
        EXPECT_EQ(d.ShownFuel, 0);
        ClickNode(d.trTech, 2);
        EXPECT_EQ(Column(*g, 1), (QStringList{"0", "0", "0", "0", "0", "0"}));
        ClickNode(d.trTech, 4);
        EXPECT_EQ(Column(*g, 1), (QStringList{"3.1", "2.5", "0", "0", "0", "0"}));
    }));
    EXPECT_EQ(m.PollutantFactors(3, 2), 2.5);
    EXPECT_EQ(m.PollutantFactors(5, 2), 4);
}

TEST_F(Coefficients, PollutantFactorsReadTheGermanDecimalComma)
{
    ScriptedDialogs dialogs;
    QLocale::setDefault(kGerman);
    EXPECT_TRUE(OpenByNode<frmPolutantFactors>(33, [&](frmPolutantFactors& d) {
        ClickNode(d.trTech, 2);
        ClickCell(d.msfPolutants, 1, 1);
        TypeIntoGrid(d.msfPolutants, d.txtEditar, "2,5");
        EXPECT_EQ(d.msfPolutants->TextMatrix(1, 1), "2,5");
    }));
    EXPECT_EQ(theCase().PollutantFactors(1, 2), 2.5);
}

// ---- Transmission losses -------------------------------------------------------------------------

// A number typed into a coefficient table shows, once committed, as the table shows its values
// ("7E2" as "700", as the fill writes 700), not in the form it was typed in.
TEST_F(Coefficients, TypedNumbersShowAsTheTableShowsItsValues)
{
    ScriptedDialogs dialogs;
    ThreeElements();
    CaseModel& m = theCase();
    m.TechnologyTable(1).Selected = true;
    m.TechnologyTable(2).Selected = true;
    m.ElectricAssignment(1, 1, 1).Load = 1;   // load 1 shared on the electric side
    m.ElectricAssignment(2, 2, 1).Load = 1;
    const auto typeAt = [](FlexGrid* g, platform::TextBox* box, int row, int col) {
        ClickCell(g, row, col);
        TypeIntoGrid(g, box, "7E2");
        return g->TextMatrix(row, col);
    };
    EXPECT_TRUE(OpenByNode<frmPolutantFactors>(33, [&](frmPolutantFactors& d) {
        ClickNode(d.trTech, 4);  // fuel 3
        EXPECT_EQ(typeAt(d.msfPolutants, d.txtEditar, 1, 1), "700");
        EXPECT_EQ(m.PollutantFactors(3, 2), 700);
    }));
    EXPECT_TRUE(OpenByNode<frmTransmissionLosses>(37, [&](frmTransmissionLosses& d) {
        EXPECT_EQ(typeAt(d.PEGrid, d.txtEditar, 0, 1), "700");
        EXPECT_EQ(m.TransmissionLosses(1, 1), 700);
    }));
    EXPECT_TRUE(OpenByNode<frmSpecificFuelConsumption>(30, [&](frmSpecificFuelConsumption& d) {
        ClickNode(d.trTech, 3);  // element 2
        EXPECT_EQ(typeAt(d.msfFuels, d.txtEditar_F, 1, 1), "700");
    }));
    EXPECT_EQ(m.TechnologyFuel(2, 2).SpecificConsumption, 700);
}

TEST_F(Coefficients, TransmissionLossesOfSharedLoadsOnly)
{
    ScriptedDialogs dialogs;
    CaseModel& m = theCase();
    m.TechnologyTable(1).Selected = true;
    m.TechnologyTable(2).Selected = true;
    m.TechnologyTable(3).Selected = false;
    // Load 1 shared on the electric side only; load 3 on the thermal side (one technology, two
    // sectors); load 4 named by a technology that is not selected as well.
    m.ElectricAssignment(1, 1, 1).Load = 1;
    m.ElectricAssignment(2, 2, 1).Load = 1;
    m.ThermalAssignment(1, 1, 1).Load = 1;
    m.ThermalAssignment(1, 1, 2).Load = 3;
    m.ThermalAssignment(1, 4, 1).Load = 3;
    m.ThermalAssignment(2, 1, 1).Load = 4;
    m.ThermalAssignment(3, 1, 1).Load = 4;
    m.TransmissionLosses(1, 1) = 0.02;
    m.TransmissionLosses(1, 2) = 0.03;
    m.TransmissionLosses(4, 2) = 0.3;
    EXPECT_TRUE(OpenByNode<frmTransmissionLosses>(37, [&](frmTransmissionLosses& d) {
        FlexGrid* g = d.PEGrid;
        EXPECT_EQ(d.Caption(), "Transmission losses factor");
        EXPECT_EQ(d.lblVariable->Caption(), "Units:  (-)");
        ASSERT_EQ(g->Rows(), 10);
        EXPECT_EQ(g->TextMatrix(0, 0), "1            ");
        EXPECT_EQ(g->TextMatrix(9, 0), "10            ");
        EXPECT_EQ(Column(*g, 1), (QStringList{"0.02", "", "", "", "", "", "", "", "", ""}));
        EXPECT_EQ(Column(*g, 2), (QStringList{"", "", "0", "", "", "", "", "", "", ""}));
        SavePicture(d, "frmTransmissionLosses");

        // 0.05 into load 3's thermal cell, stored on Enter.
        theApp().CaseDirty = false;
        ClickCell(g, 2, 2);
        TypeIntoGrid(g, d.txtEditar, "0.05");
        EXPECT_EQ(m.TransmissionLosses(3, 2), 0.05);
        EXPECT_EQ(g->TextMatrix(2, 2), "0.05");
        EXPECT_TRUE(theApp().CaseDirty);
        // An empty cell takes no typing.
        ClickCell(g, 1, 1);
        Key(g, 0, "5");
        EXPECT_FALSE(d.txtEditar->Visible());
        EXPECT_EQ(g->TextMatrix(1, 1), "");
        // Delete on an empty cell stores 0 for that load and side.
        ClickCell(g, 3, 2);
        Key(g, Qt::Key_Delete);
        EXPECT_EQ(m.TransmissionLosses(4, 2), 0);
        EXPECT_EQ(m.TransmissionLosses(1, 2), 0.03);
        // Refused text keeps the factor.
        dialogs.ExpectMsgBox(platform::vbOK, "\"7 m3\" is not a number.");
        ClickCell(g, 0, 1);
        TypeIntoGrid(g, d.txtEditar, "7 m3");
        EXPECT_EQ(m.TransmissionLosses(1, 1), 0.02);
        Press(d.cmdOK);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_FALSE(IsFormLoaded("frmTransmissionLosses"));
    EXPECT_EQ(m.TransmissionLosses(3, 2), 0.05);
}

TEST_F(Coefficients, TransmissionLossDeletedOnASharedLoadShowsZeroAndTakesTyping)
{
    ScriptedDialogs dialogs;
    CaseModel& m = theCase();
    m.TechnologyTable(1).Selected = true;
    m.ElectricAssignment(1, 1, 1).Load = 1;
    m.ElectricAssignment(1, 2, 1).Load = 1;
    m.TransmissionLosses(1, 1) = 0.02;
    m.TransmissionLosses(2, 1) = 0.5;
    EXPECT_TRUE(OpenByNode<frmTransmissionLosses>(37, [&](frmTransmissionLosses& d) {
        FlexGrid* g = d.PEGrid;
        ClickCell(g, 0, 1);
        Key(g, Qt::Key_Delete);
        EXPECT_EQ(m.TransmissionLosses(1, 1), 0);
        EXPECT_EQ(g->TextMatrix(0, 1), "0");
        TypeIntoGrid(g, d.txtEditar, "0.04");
        EXPECT_EQ(m.TransmissionLosses(1, 1), 0.04);
        EXPECT_EQ(g->TextMatrix(0, 1), "0.04");
        // Load 2 is not shared: Delete stores 0 and its cell stays empty and closed to typing.
        ClickCell(g, 1, 1);
        Key(g, Qt::Key_Delete);
        EXPECT_EQ(m.TransmissionLosses(2, 1), 0);
        EXPECT_EQ(g->TextMatrix(1, 1), "");
        Key(g, 0, "5");
        EXPECT_FALSE(d.txtEditar->Visible());
    }));
}

// ---- Desalination consumption --------------------------------------------------------------------

TEST_F(Coefficients, DesalinationStoresOnOkAndTheCloseBoxKeepsTheCase)
{
    ScriptedDialogs dialogs;
    CaseModel& m = theCase();
    m.DesalinationConsumption(1) = 0.004;
    m.DesalinationConsumption(2) = 0.01;
    m.DesalinationConsumption(3) = 0.08;
    const auto typeInto = [](FlatText* box, const QString& text) {
        box->MyTxt->SetFocus();
        box->MyTxt->Edit()->selectAll();
        Key(box->MyTxt->Edit(), Qt::Key_Delete);
        for (QChar ch : text)
            Key(box->MyTxt->Edit(), 0, QString(ch));
    };

    // The close box keeps the case, whatever was typed.
    theApp().CaseDirty = false;
    EXPECT_TRUE(OpenByNode<frmDesalination>(60, [&](frmDesalination& d) {
        EXPECT_EQ(d.Caption(), "Energy consumption for mechanical and/or thermal desalination");
        EXPECT_EQ(d.txt[1]->Text(), "0.004");
        EXPECT_EQ(d.txt[2]->Text(), "0.01");
        EXPECT_EQ(d.txt[3]->Text(), "0.08");
        SavePicture(d, "frmDesalination");
        typeInto(d.txt[1], "5");
        typeInto(d.txt[2], "6");
        EXPECT_EQ(d.txt[1]->Text(), "5");
        d.close();
    }));
    EXPECT_EQ(m.DesalinationConsumption(1), 0.004);
    EXPECT_EQ(m.DesalinationConsumption(2), 0.01);
    theApp().CaseDirty = false;

    // Leaving a box refuses text that is no number and shows the box's number again; OK stores.
    EXPECT_TRUE(OpenByNode<frmDesalination>(60, [&](frmDesalination& d) {
        dialogs.ExpectMsgBox(platform::vbOK, "\"abc\" is not a number.");
        typeInto(d.txt[1], "abc");
        d.txt[2]->MyTxt->SetFocus();
        EXPECT_EQ(d.txt[1]->Text(), "0.004");
        dialogs.ExpectMsgBox(platform::vbOK, "\"7 m3\" is not a number.");
        typeInto(d.txt[2], "7 m3");
        d.txt[3]->MyTxt->SetFocus();
        EXPECT_EQ(d.txt[2]->Text(), "0.01");
        typeInto(d.txt[3], "");
        d.txt[1]->MyTxt->SetFocus();
        EXPECT_EQ(d.txt[3]->Text(), "0");
        // The last box typed into is read at OK whether or not it lost the focus first.
        typeInto(d.txt[1], "0.0035");
        d.cmdOK_Click();
    }));
    EXPECT_EQ(m.DesalinationConsumption(1), 0.0035);
    EXPECT_EQ(m.DesalinationConsumption(2), 0.01);
    EXPECT_EQ(m.DesalinationConsumption(3), 0);
    EXPECT_TRUE(theApp().CaseDirty);

    // OK with text that is no number is refused and the dialog stays open; OK by the mouse after.
    EXPECT_TRUE(OpenByNode<frmDesalination>(60, [&](frmDesalination& d) {
        d.txt[2]->SetText("7 m3");
        dialogs.ExpectMsgBox(platform::vbOK, "\"7 m3\" is not a number.");
        d.cmdOK_Click();
        EXPECT_TRUE(d.isVisible());
        d.txt[2]->SetText("0.02");
        Press(d.cmdOK);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_EQ(m.DesalinationConsumption(2), 0.02);
}

TEST_F(Coefficients, DesalinationReadsTheGermanDecimalComma)
{
    ScriptedDialogs dialogs;
    QLocale::setDefault(kGerman);
    theCase().DesalinationConsumption(1) = 0.5;
    EXPECT_TRUE(OpenByNode<frmDesalination>(60, [&](frmDesalination& d) {
        EXPECT_EQ(d.txt[1]->Text(), "0,5");
        d.txt[3]->SetText("7,25");
        Press(d.cmdOK);
    }));
    EXPECT_EQ(theCase().DesalinationConsumption(1), 0.5);
    EXPECT_EQ(theCase().DesalinationConsumption(3), 7.25);
}

TEST_F(Coefficients, EscapeLeavesDesalinationAsTheCloseBoxDoes)
{
    ScriptedDialogs dialogs;
    theCase().DesalinationConsumption(2) = 0.01;
    EXPECT_TRUE(OpenByNode<frmDesalination>(60, [&](frmDesalination& d) {
        FlatText* box = d.txt[2];
        box->MyTxt->SetFocus();
        box->SetText("abc");  // no number, and no message as the window goes
        Key(box->MyTxt->Edit(), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_EQ(theCase().DesalinationConsumption(2), 0.01);
}

// ---- Save and open -------------------------------------------------------------------------------

TEST_F(Coefficients, ValuesEditedInTheDialogsSurviveSaveAndOpen)
{
    ScriptedDialogs dialogs;
    CaseModel& m = theCase();
    AppState& app = theApp();
    NewCase(m, app);
    fixtures::FillFixtureCase(m);
    InitUnits(app);
    ASSERT_GE(m.GamsTechnologyCount, 2);
    ASSERT_GE(m.FuelCount, 3);
    ASSERT_TRUE(ElectricLoadShared(m, 1));

    OpenByNode<frmSpecificFuelConsumption>(30, [](frmSpecificFuelConsumption& d) {
        ClickNode(d.trTech, 3);
        ClickCell(d.msfFuels, 0, 0);
        ClickCell(d.msfFuels, 1, 1);
        TypeIntoGrid(d.msfFuels, d.txtEditar_F, "0.35");
    });
    OpenByNode<frmPolutantFactors>(33, [](frmPolutantFactors& d) {
        ClickNode(d.trTech, 4);
        ClickCell(d.msfPolutants, 1, 1);
        TypeIntoGrid(d.msfPolutants, d.txtEditar, "2.5");
    });
    OpenByNode<frmTransmissionLosses>(37, [](frmTransmissionLosses& d) {
        ClickCell(d.PEGrid, 0, 1);
        TypeIntoGrid(d.PEGrid, d.txtEditar, "0.05");
        Press(d.cmdOK);
    });
    OpenByNode<frmDesalination>(60, [](frmDesalination& d) {
        d.txt[1]->SetText("0.0035");
        d.txt[3]->SetText("0.07");
        Press(d.cmdOK);
    });

    // What the four dialogs show, one line each.
    const auto shown = [] {
        QStringList out;
        OpenByNode<frmSpecificFuelConsumption>(30, [&](frmSpecificFuelConsumption& d) {
            ClickNode(d.trTech, 3);
            d.msfFuels->SetRow(0);
            d.msfFuels->SetCol(0);
            out << Column(*d.msfFuels, 1).join('|') + (d.msfFuels->CellFontBold() ? " used" : " unused");
        });
        OpenByNode<frmPolutantFactors>(33, [&](frmPolutantFactors& d) {
            ClickNode(d.trTech, 4);
            out << Column(*d.msfPolutants, 1).join('|');
        });
        OpenByNode<frmTransmissionLosses>(37, [&](frmTransmissionLosses& d) {
            out << Column(*d.PEGrid, 1).join('|') + " / " + Column(*d.PEGrid, 2).join('|');
        });
        OpenByNode<frmDesalination>(60, [&](frmDesalination& d) {
            out << d.txt[1]->Text() + "|" + d.txt[2]->Text() + "|" + d.txt[3]->Text();
        });
        return out;
    };
    const QStringList before = shown();
    ASSERT_EQ(before.size(), 4);
    EXPECT_EQ(before[0].section('|', 1, 1), "0.35");
    EXPECT_TRUE(before[0].endsWith(" used"));
    EXPECT_EQ(before[1].section('|', 1, 1), "2.5");
    EXPECT_TRUE(before[2].startsWith("0.05|"));
    EXPECT_EQ(before[3], "0.0035|0|0.07");

    app.SavePath = testenv::FreshDir("coefficients") + "/edited.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    NewCase(theCase(), app);
    ASSERT_EQ(OpenCaseFile(app.SavePath, theCase(), app).status, CaseReadStatus::Ok);
    EXPECT_EQ(shown(), before);
}
