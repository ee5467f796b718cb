// Ctrl+V on every grid whose popup menu offers Paste, window by window, with the program's main
// window: the Edit menu's grids of the child windows and the constraint pages, the Edit1 menu's
// grids of the series dialogs, and the data maker's grid.
#include "FixtureCase.h"
#include "TestEnv.h"
#include "UserInput.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "editors/series/frmDataGenerator.h"
#include "editors/series/frmExplanatory1.h"
#include "editors/series/frmExplanatory2.h"
#include "editors/series/frmFuelCosts.h"
#include "editors/series/frmSeriesDialog.h"
#include "editors/setup/frmConstraints.h"
#include "platform/runtime/ClipboardText.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/UserControl.h"
#include "shell/InputTree.h"
#include "shell/mdiMain.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace zeltan;
using namespace userinput;
using platform::FlexGrid;
using platform::TextBox;

namespace {

// The selection of the sample case with the Diesel engine (slot 16) added, so that its demands
// have a sector, a thermal load for the steam turbine, and the steam turbine counted renewable and
// serving sector 1's electric power, so that the renewables and balance pages list a technology
// with a place in the case file.
void PasteCase(CaseModel& m)
{
    NewCase(m, theApp());
    fixtures::FillFixtureCase(m);
    const int chosen[] = {1, 4, 16};
    m.SelectedTechnologyCount = 3;
    SizeSelectionArrays(m);
    for (int k = 1; k <= 3; ++k) {
        m.TechnologyTable(chosen[k - 1]).Selected = true;
        m.SelectedTechnologyNumbers(k) = chosen[k - 1];
        m.SelectedTechnologyNames(k) = m.TechnologyTable(chosen[k - 1]).Name;
    }
    m.TechnologyTable(1).Renewable = true;
    m.TechnologyServesDemand(1, 1, 1) = true;
    m.ThermalAssignment(1, 1, 1) = {2, 1};
    m.SectorHasDiesel(1) = true;
    // Element 1 burns two fuels: the first of its fuel-mix rows is not the derived one.
    m.TechnologyFuel(1, 3).Used = true;
    m.ProductFuelCount = 1;
    m.ProductFuels(1) = 15;
}

struct Grid {
    FlexGrid* grid;
    TextBox* box;
};

class PasteKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        platform::Timer::SetManualMode(true);
        mdiMain::SetCommandLine(QString());
        main_ = &mdiMain::instance();
        main_->Show();
        QCoreApplication::processEvents();
        PasteCase(theCase());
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
    }
    void Click(int node)
    {
        main_->TreeViewExplanatoryG1->ClickNode(node);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    mdiMain* main_ = nullptr;
};

// What the case file holds of the open case: every stored value, those the model is not given too.
QByteArray StoredCase()
{
    QByteArray bytes;
    BuildCaseBytes(theCase(), &bytes);
    return bytes;
}

// The text a window shows for a value: its pattern, the general number form where it has none,
// or, for a grid that is its own store (pattern "@"), the text as it came.
QString ShownAs(const QString& text, const char* pattern)
{
    if (pattern && QString::fromLatin1(pattern) == QLatin1String("@"))
        return text;
    const double v = platform::LocaleCDbl(text);
    return pattern ? platform::Format(v, QString::fromLatin1(pattern), QLocale()) : platform::LocaleValueText(v);
}

// "7E2" typed into the cell and committed with Enter shows as the window shows its values ("700"
// or "700.000" beside "800.000"), not as typed.
void ExpectTypedShows(const std::string& what, Grid g, int row, int col, const char* pattern)
{
    SCOPED_TRACE(what);
    ASSERT_NE(g.grid, nullptr);
    if (col < 0)
        col = g.grid->Cols() - 1;
    g.grid->MoveCurrentCell(row, col);
    g.grid->setFocus();
    Key(g.grid, 0, "7");
    Key(g.box->Edit(), 0, "E");
    Key(g.box->Edit(), 0, "2");
    Key(g.box->Edit(), Qt::Key_Return, "\r");
    EXPECT_FALSE(g.box->isVisible());
    EXPECT_EQ(g.grid->TextMatrix(row, col), ShownAs(QStringLiteral("7E2"), pattern));
}

// Ctrl+V as the keyboard sends it on a shown grid without an open cell editor: the Ctrl key
// opens the editor, the V then reaches the editor. The value (another one at each call) lands in
// the cell, the editor is closed, and a grid of case data has read it back into the case.
void ExpectCtrlVPastes(const std::string& what, Grid g, int row, int col, bool caseData, const char* pattern = nullptr)
{
    SCOPED_TRACE(what);
    static int pasted = 0;
    const QString value = QString::number(++pasted) + QStringLiteral("25E-2");
    ASSERT_NE(g.grid, nullptr);
    ASSERT_TRUE(g.grid->isVisible());
    ASSERT_LT(row, g.grid->Rows());
    if (col < 0)
        col = g.grid->Cols() - 1;
    const QByteArray before = StoredCase();
    platform::clipboardText().SetText(value + QStringLiteral("\r\n"));
    g.grid->MoveCurrentCell(row, col);
    g.grid->setFocus();
    Key(g.grid, Qt::Key_Control, {}, Qt::ControlModifier);
    QWidget* target = g.box->isVisible() ? static_cast<QWidget*>(g.box->Edit()) : g.grid;
    Key(target, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_FALSE(g.box->isVisible());
    // A window that stores the value shows it as it shows its values.
    EXPECT_EQ(g.grid->TextMatrix(row, col), ShownAs(value, pattern));
    EXPECT_EQ(StoredCase() != before, caseData);
}

}  // namespace

TEST_F(PasteKey, CtrlVPastesOnEveryGridWhoseMenuOffersPaste)
{
    // Each grid is typed into first, then pasted into.
    // The child windows and the constraint pages, on the Edit menu: opened by their tree node,
    // or by the opener where no node opens them.
    const auto constraints = [](int page, bool byTechnology) {
        frmConstraints& f = frmConstraints::instance();
        return Grid{f.Grid(page, byTechnology), f.Editor(page, byTechnology)};
    };
    const struct {
        const char* what;
        int node;
        std::function<Grid()> grid;
        int row, col;
        bool caseData;
        const char* pattern = nullptr;
    } children[] = {
        {"investment cost by technology", 7,
         [] { return Grid{frmExplanatory1::instance().msfExplanatoryVariables1T, frmExplanatory1::instance().txtEditar}; }, 0, 2, true,
         "#######.000"},
        {"renewables potential by technology", 29,
         [] { return Grid{frmExplanatory1::instance().msfExplanatoryVariables1T, frmExplanatory1::instance().txtEditar}; }, 0, 2, true},
        {"interval table by technology", 0,
         [] { return Grid{frmExplanatory2::instance().msfExplanatoryVariables1T, frmExplanatory2::instance().txtEditar}; }, 0, 3, true},
        {"interval table by year", 0,
         [] { return Grid{frmExplanatory2::instance().msfExplanatoryVariables1Y, frmExplanatory2::instance().txtEditar1}; }, 1, 3, true},
        {"fuel cost by fuel", 10,
         [] { return Grid{frmFuelCosts::loaded()->msfExplanatoryVariables1T, frmFuelCosts::loaded()->txtEditar}; }, 3, 2, true},
        {"fuel cost by year", 10,
         [] { return Grid{frmFuelCosts::loaded()->msfExplanatoryVariables1Y, frmFuelCosts::loaded()->txtEditar1}; }, 4, 2, true},
        {"availability factors", 22,
         [] { return Grid{frmConstraints::instance().msfConstraint3Y, frmConstraints::instance().txtEditar2}; }, 0, 1, true},
        {"RES potentials by technology", 23, [&] { return constraints(4, true); }, 0, 2, true},
        {"RES potentials by year", 23, [&] { return constraints(4, false); }, 0, 2, true},
        {"fuel consumption bounds by technology", 24, [&] { return constraints(5, true); }, 0, 3, true},
        {"fuel consumption bounds by year", 24, [&] { return constraints(5, false); }, 0, 2, true},
        // The emission limits are not saved with the case.
        {"emission limits by technology", 25, [&] { return constraints(6, true); }, 0, 2, false},
        {"emission limits by year", 25, [&] { return constraints(6, false); }, 0, 4, false},
        {"balance by technology", 26, [&] { return constraints(7, true); }, 0, 3, true},
        {"balance by year", 26, [&] { return constraints(7, false); }, 1, 3, true},
        {"wind series", 46,
         [] { return Grid{frmConstraints::instance().msfConstraint8, frmConstraints::instance().txtEditar11}; }, 0, 2, true},
    };
    for (const auto& c : children) {
        if (c.node) {
            Click(c.node);
        } else {
            theApp().Explanatory2Kind = 2;
            theApp().Explanatory2Caption = QStringLiteral("Interval table");
            OpenWindow(QStringLiteral("frmExplanatory2"), OpenMode::Child);
            QCoreApplication::processEvents();
        }
        ExpectTypedShows(c.what, c.grid(), c.row, c.col, c.pattern);
        ExpectCtrlVPastes(c.what, c.grid(), c.row, c.col, c.caseData, c.pattern);
    }

    // The modal series dialogs, on the Edit1 menu: the grid of the dialog the tree node opens.
    const struct {
        const char* what;
        int node;
        int row;
        const char* pattern = nullptr;
    } dialogs[] = {
        {"operation time fraction", 6, 0, "#######.000"},
        {"cost of primary energy form production", 12, 0},
        {"fuel mixes", 31, 1, "#######.0"},   // below the years
        {"fuel bounds", 32, 0},
        {"pollutants tolerance", 34, 0},
        {"demands for LDCs of electric power", 38, 0, "#######.000"},
        {"demands for LDCs of thermal power", 39, 0, "#######.000"},
        {"purchased power for loads of electric power", 42, 0, "#######.000"},
        {"demands for other power (diesel engines)", 40, 0, "#######.000"},
        {"demand level of the primary energy form", 59, 0},
    };
    for (const auto& d : dialogs) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmSeriesDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            // The fuel-mix grid pastes along its row, from the first year on.
            const int col = d.node == 31 ? 1 : -1;
            ExpectTypedShows(d.what, Grid{dialog->SeriesGrid(), dialog->txtEditar}, d.row, col, d.pattern);
            ExpectCtrlVPastes(d.what, Grid{dialog->SeriesGrid(), dialog->txtEditar}, d.row, col, true, d.pattern);
            dialog->close();
        });
        Click(d.node);
        EXPECT_TRUE(opened) << d.what;
    }

    // The data maker's grid, on the Edit1 menu; it holds no case data.
    frmDataGenerator& maker = frmDataGenerator::instance();
    maker.Show();
    QCoreApplication::processEvents();
    ExpectTypedShows("data maker", Grid{maker.PEGrid, maker.txtEditar}, 0, 1, "@");
    ExpectCtrlVPastes("data maker", Grid{maker.PEGrid, maker.txtEditar}, 0, 1, false, "@");
    EXPECT_EQ(theApp().PopupFromGenerator, 0);
}
