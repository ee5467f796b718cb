// The set-up window and the catalogues of technologies, sectors and fuels and the fuels of one
// technology, driven as a user drives them: mouse presses on the spin buttons, the boxes and the
// marker cells, typing into the name boxes and the grid, the scripted answers to the rebuild
// question; the case they leave behind, saved and opened again; and their pictures.
#include "ControlInput.h"
#include "FixtureCase.h"
#include "ScriptedDialogs.h"
#include "ShownText.h"
#include "TestEnv.h"
#include "casemodel/CaseFile.h"
#include "casemodel/InputsDigest.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chToolButton.h"
#include "controls/inputs/checkbox/CheckBox.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/setup/CatalogueRules.h"
#include "editors/setup/frmFuels.h"
#include "editors/setup/frmFuelsOverview.h"
#include "editors/setup/frmParameters.h"
#include "editors/setup/frmSectors.h"
#include "editors/setup/frmTechnologies.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormScroll.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "shell/ShellFixture.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

using namespace zeltan;
using platform::FlexGrid;
using platform::PictureBox;

namespace {

QPoint Middle(QWidget* w) { return QPoint(w->width() / 2, w->height() / 2); }

// A press and release of a mouse button in the middle of a control.
void ClickWith(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
{
    controlinput::SendMouse(w, QEvent::MouseButtonPress, Middle(w), button, button);
    controlinput::SendMouse(w, QEvent::MouseButtonRelease, Middle(w), button, Qt::NoButton);
}

// Replaces the text of a flat box by typing: select all, then the keys.
void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

QLineEdit* EditOf(FlatText* box) { return box->MyTxt->Edit(); }

// Runs f once the next modal window is up, then closes that window by its close box.
template <typename F>
void WhenModal(F f)
{
    QTimer::singleShot(0, [f] {
        auto* modal = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        f(modal);
        if (modal && modal->isVisible())
            modal->close();
    });
}

class CatalogueWindows : public ShellWindows {
protected:
    void SetUp() override
    {
        ShellWindows::SetUp();
        QLocale::setDefault(QLocale::c());
        NewCase(theCase(), theApp());
        theApp().CaseDirty = false;
    }
    // The set-up window as the user opens it: the main window's set-up button.
    static frmParameters& OpenSetup(mdiMain& main)
    {
        ClickWith(main.cmdInputs);
        Settle();
        frmParameters* p = frmParameters::loaded();
        EXPECT_NE(p, nullptr);
        return *p;
    }
};

std::vector<int> Selected()
{
    std::vector<int> out;
    for (int k = 1; k <= theCase().SelectedTechnologyCount; ++k)
        out.push_back(theCase().SelectedTechnologyNumbers(k));
    return out;
}

}  // namespace

TEST_F(CatalogueWindows, SetupWindowStepsTheCountsAndTicksTechnologies)
{
    mdiMain& main = Main();
    frmParameters& p = OpenSetup(main);
    CaseModel& m = theCase();
    EXPECT_EQ(main.ActiveChild(), &p);
    EXPECT_EQ(main.lblFormDescription->Caption(), "Display Parameters");
    EXPECT_EQ(p.txtTimePeriod->Text(), QString::number(m.YearCount));
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(p.ckbTechnology[i]->Caption(), TechnologyBoxCaption(i, m.TechnologyTable(i).Name)) << i;
    EXPECT_FALSE(p.ckbTechnology[0]->isVisible());
    EXPECT_FALSE(p.FuelsButton->isVisible());
    EXPECT_FALSE(p.Command3->isVisible());

    // Horizon 15: right ">" 20, right "<" 5, right "<" 1, left ">" 2; intervals right ">" 8.
    m.YearCount = 15;
    ClickWith(p.StdButton2, Qt::RightButton);
    EXPECT_EQ(m.YearCount, 20);
    EXPECT_EQ(p.txtTimePeriod->Text(), "20");
    EXPECT_TRUE(theApp().CaseDirty);
    m.YearCount = 15;
    for (int expected : {5, 1}) {
        ClickWith(p.StdButton1, Qt::RightButton);
        EXPECT_EQ(m.YearCount, expected);
    }
    ClickWith(p.StdButton2);
    EXPECT_EQ(p.txtTimePeriod->Text(), "2");
    ClickWith(p.StdButton4, Qt::RightButton);
    EXPECT_EQ(m.IntervalCount, 8);
    EXPECT_EQ(p.txtTimeIntervals->Text(), "8");
    // Space and Enter on the focused "<" step by one each; a left click steps once.
    p.StdButton3->setFocus();
    QTest::keyClick(p.StdButton3, Qt::Key_Space);
    EXPECT_EQ(m.IntervalCount, 7);
    QTest::keyClick(p.StdButton3, Qt::Key_Return);
    EXPECT_EQ(m.IntervalCount, 6);
    ClickWith(p.StdButton3);
    Settle();
    EXPECT_EQ(m.IntervalCount, 5);
    QTest::keyClick(p.StdButton3, Qt::Key_Space);
    EXPECT_EQ(m.IntervalCount, 4);

    // Ticking 7 and then 3 gives 3, 7 and turns Export and Print on; unticking both turns them off.
    theApp().CaseDirty = false;
    ClickWith(p.ckbTechnology[7]);
    ClickWith(p.ckbTechnology[3]);
    EXPECT_EQ(Selected(), (std::vector<int>{3, 7}));
    EXPECT_EQ(m.SelectedTechnologyNames(1), m.TechnologyTable(3).Name);
    EXPECT_TRUE(theApp().CaseDirty);
    EXPECT_TRUE(main.cmdExportToExcel->Enabled());
    ClickWith(p.ckbTechnology[7]);
    ClickWith(p.ckbTechnology[3]);
    EXPECT_EQ(m.SelectedTechnologyCount, 0);
    EXPECT_FALSE(main.cmdExportToExcel->Enabled());
    EXPECT_FALSE(main.mnuPrint->isEnabled());
}

TEST_F(CatalogueWindows, SetupChangesCloseTheDependentWindowsByName)
{
    mdiMain& main = Main();
    frmParameters& p = OpenSetup(main);
    // Stand-ins for windows of other groups: plain forms under those names.
    auto open = [](const char* name) {
        auto* f = new platform::Form(QString::fromLatin1(name));
        f->Load();
        return QPointer<platform::Form>(f);
    };
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<const char*> closed, kept;
    } cases[] = {
        {"a horizon step", [&] { ClickWith(p.StdButton2); }, {"frmExplanatory1", "frmExplanatory2", "frmConstraints"},
         {"frmFuelCosts", "frmResults"}},
        {"a tick", [&] { ClickWith(p.ckbTechnology[2]); }, {"frmExplanatory1", "frmExplanatory2", "frmConstraints"},
         {"frmFuelCosts", "frmResults"}},
        {"the rebuild", [&] { ClickWith(p.cmdMakeJset); },
         {"frmExplanatory1", "frmExplanatory2", "frmConstraints", "frmResults"}, {"frmFuelCosts"}},
    };
    for (const auto& c : cases) {
        std::map<QString, QPointer<platform::Form>> forms;
        for (const char* n : {"frmExplanatory1", "frmExplanatory2", "frmConstraints", "frmFuelCosts", "frmResults"})
            forms[n] = open(n);
        c.act();
        for (const char* n : c.closed)
            EXPECT_FALSE(IsFormLoaded(n)) << c.what << " " << n;
        for (const char* n : c.kept)
            EXPECT_TRUE(IsFormLoaded(n)) << c.what << " " << n;
        for (auto& [n, f] : forms)
            if (f)
                f->Unload();
    }
    // The fuels button closes the fuel-cost editor before the catalogue opens.
    auto costs = open("frmFuelCosts");
    QString opened;
    WhenModal([&opened](platform::Form* f) { opened = f->Name() + (IsFormLoaded("frmFuelCosts") ? " after" : " alone"); });
    ClickWith(p.cmdFuels);
    EXPECT_EQ(opened, "frmFuelsOverview alone");
}

namespace {

// The colour of pixel (x, y) of a marker cell as it shows on screen; (0, 0) is the top-left pixel
// of the marker, which lies 2 pixels inside the cell's 2-pixel border.
QRgb MarkerPixel(PictureBox* cell, int x, int y)
{
    return cell->grab().toImage().pixel(cell->Inset() + 2 + x, cell->Inset() + 2 + y) & 0xFFFFFF;
}
bool Empty(PictureBox* cell) { return cell->Picture().IsNull(); }

// The middle of a cell of the fuel grid in its viewport (no fixed rows, first row on top).
QPoint FuelCell(FlexGrid& g, int row, int col)
{
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += g.ColWidth(c);
    return QPoint((left + g.ColWidth(col) / 2) / 15, (row * 350 + 175) / 15);
}
void ClickCell(FlexGrid& g, int row, int col)
{
    const QPoint at = FuelCell(g, row, col);
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
}
// Types text into the current cell: the first key on the grid opens the editor.
void TypeIntoCell(frmFuels& w, const QString& text)
{
    QTest::keyClick(w.msfFuels, text[0].toLatin1());
    for (QChar ch : text.mid(1))
        QTest::keyClick(w.txtEditar_F->Edit(), ch.toLatin1());
    QTest::keyClick(w.txtEditar_F->Edit(), Qt::Key_Return);
}

}  // namespace

TEST_F(CatalogueWindows, TechnologiesMoveRolesAndRenameSlots)
{
    mdiMain& main = Main();
    frmParameters& p = OpenSetup(main);
    CaseModel& m = theCase();
    for (int s : {2, 3, 12})
        ClickWith(p.ckbTechnology[s]);
    theApp().CaseDirty = false;
    bool ran = false;
    WhenModal([&](platform::Form* f) {
        auto& t = *qobject_cast<frmTechnologies*>(f);
        ran = true;
        EXPECT_EQ(t.Caption(), "Technologies");
        EXPECT_EQ(t.Label1[7]->Caption(), "Technology 7");
        EXPECT_EQ(t.txtTech[7]->Text(), m.TechnologyTable(7).Name);
        EXPECT_FALSE(theApp().CaseDirty);   // opening changes nothing
        // Markers on the role slots of a new case, drawn in code: golden pixels of each.
        const struct {
            TechnologyRole role;
            int slot, x, y;
            QRgb colour;
        } golden[] = {
            {TechnologyRole::Diesel, 16, 8, 9, 0xA00000},  {TechnologyRole::Diesel, 16, 7, 3, 0x606060},
            {TechnologyRole::Otto, 17, 8, 9, 0x000080},    {TechnologyRole::Otto, 17, 7, 2, 0xFFCC00},
            {TechnologyRole::Wind, 4, 7, 12, 0x808080},    {TechnologyRole::Wind, 4, 7, 3, 0x202020},
            {TechnologyRole::Solar, 9, 8, 8, 0xFF8C00},    {TechnologyRole::Solar, 9, 7, 1, 0xFF8C00},
            {TechnologyRole::Photovoltaic, 5, 3, 5, 0x0040A0}, {TechnologyRole::Photovoltaic, 5, 5, 5, 0xA0C8FF},
            {TechnologyRole::Photovoltaic, 5, 3, 13, 0xFFFFFF},
        };
        for (const auto& g : golden)
            EXPECT_EQ(MarkerPixel(t.RoleCell(g.role, g.slot), g.x, g.y), g.colour) << int(g.role) << " " << g.x << "," << g.y;
        // Onto a slot holding another role, or its own: nothing.
        ClickWith(t.picDiesel[17]);
        ClickWith(t.picWind[4]);
        EXPECT_EQ(m.DieselTechnology, 16);
        EXPECT_FALSE(Empty(t.picDiesel[16]));
        EXPECT_TRUE(Empty(t.picDiesel[17]));
        EXPECT_FALSE(theApp().CaseDirty);
        // Wind to the free slot 12, the third selected.
        ClickWith(t.picWind[12]);
        EXPECT_EQ(m.WindTechnology, 12);
        EXPECT_EQ(m.WindSelIndex, 3);
        EXPECT_TRUE(Empty(t.picWind[4]));
        EXPECT_EQ(MarkerPixel(t.picWind[12], 7, 12), 0x808080u);
        EXPECT_TRUE(theApp().CaseDirty);
        // A rename reaches the case and the set-up window's box at every key.
        TypeInto(EditOf(t.txtTech[7]), "Biomass CHP");
        EXPECT_EQ(m.TechnologyTable(7).Name, "Biomass CHP");
        EXPECT_EQ(p.ckbTechnology[7]->Caption(), "7 - Biomass CHP");
        TypeInto(EditOf(t.txtTech[7]), "");
        EXPECT_EQ(m.TechnologyTable(7).Name, "");
        EXPECT_EQ(p.ckbTechnology[7]->Caption(), "7 - ");
        // A name with "&" shows as typed, not as an access key.
        TypeInto(EditOf(t.txtTech[7]), "R&D");
        EXPECT_EQ(ShownText(p.ckbTechnology[7]->Caption()), "7 - R&D");
        // Renewable twice: back where it was.
        const bool before = m.TechnologyTable(6).Renewable;
        ClickWith(t.cbRES[6]);
        EXPECT_NE(m.TechnologyTable(6).Renewable, before);
        ClickWith(t.cbRES[6]);
        EXPECT_EQ(m.TechnologyTable(6).Renewable, before);
    });
    ClickWith(p.cmdTechnologies);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(IsFormLoaded("frmTechnologies"));

    // Roles a case file left outside the slots: no marker anywhere, and the first click moves.
    m.SolarTechnology = 0;
    m.OttoTechnology = 25;
    ran = false;
    WhenModal([&](platform::Form* f) {
        auto& t = *qobject_cast<frmTechnologies*>(f);
        ran = true;
        for (int i = 1; i <= 20; ++i) {
            EXPECT_TRUE(Empty(t.picSolar[i])) << i;
            EXPECT_TRUE(Empty(t.picOtto[i])) << i;
        }
        EXPECT_EQ(m.OttoTechnology, 25);   // kept
        ClickWith(t.picOtto[3]);
        EXPECT_EQ(m.OttoTechnology, 3);
        EXPECT_EQ(m.OttoSelIndex, 2);
        EXPECT_FALSE(Empty(t.picOtto[3]));
    });
    ClickWith(p.cmdTechnologies);
    EXPECT_TRUE(ran);
}

// A technology renamed or given another Renewable flag in either window that can do it changes its
// elements at once as the case reader builds them from the saved file: the case in memory gives
// the model what the file gives once opened, and keeps every value by element.
TEST_F(CatalogueWindows, ATechnologyChangedInACatalogueGivesTheModelWhatItsSavedFileGives)
{
    mdiMain& main = Main();
    frmParameters& p = OpenSetup(main);
    CaseModel& m = theCase();
    fixtures::FillFixtureCase(m);
    const auto technologies = [&p](const std::function<void(frmTechnologies&)>& change) {
        WhenModal([change](platform::Form* f) { change(*qobject_cast<frmTechnologies*>(f)); });
        ClickWith(p.cmdTechnologies);
    };
    // The fuels of technology 1, its name or flag changed and OK pressed.
    const auto fuels = [](const std::function<void(frmFuels&)>& change) {
        frmFuels& w = frmFuels::instance();
        w.FillTable(1);
        w.show();
        Settle();
        change(w);
        controlinput::SendMouse(w.Picture1, QEvent::MouseMove, Middle(w.Picture1), Qt::NoButton, Qt::NoButton);
        ClickWith(w.Picture1);
        EXPECT_FALSE(IsFormLoaded("frmFuels"));
    };
    // A flag changes the model's inputs (the renewable elements); a name does not (the model
    // knows a technology by its number), but it names the elements in every window and export.
    const struct {
        const char* change;
        bool inputs;
        std::function<void()> make;
    } changes[] = {
        {"Renewable ticked", true, [&] { technologies([](frmTechnologies& t) { ClickWith(t.cbRES[1]); }); }},
        {"Renewable unticked", true, [&] { technologies([](frmTechnologies& t) { ClickWith(t.cbRES[4]); }); }},
        {"renamed", false,
         [&] { technologies([](frmTechnologies& t) { TypeInto(EditOf(t.txtTech[1]), "Steam turbine B"); }); }},
        {"renamed to a name holding the old one", false,
         [&] { technologies([](frmTechnologies& t) { TypeInto(EditOf(t.txtTech[4]), "Wind Wind_x"); }); }},
        {"renamed in the fuels window", false,
         [&] {
             fuels([](frmFuels& w) {
                 ClickWith(w.btnChangeName);
                 TypeInto(w.TextBox1->Edit(), "Coal plant");
             });
         }},
        {"Renewable in the fuels window", true, [&] { fuels([](frmFuels& w) { ClickWith(w.ImageCheck1); }); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const CaseModel before = m;
        const QByteArray digestBefore = InputsDigest(m);
        c.make();
        EXPECT_EQ(InputsDigest(m) != digestBefore, c.inputs);
        QByteArray bytes;
        ASSERT_TRUE(BuildCaseBytes(m, &bytes));
        // Opened as the program opens a case: into a copy of the open case reset by NewCase.
        CaseModel opened = m;
        AppState scratch;
        NewCase(opened, scratch);
        ASSERT_EQ(ReadCaseFile(opened, bytes).status, CaseReadStatus::Ok);
        EXPECT_EQ(InputsDigest(m), InputsDigest(opened));
        EXPECT_EQ(m.ElementNames, opened.ElementNames);
        EXPECT_EQ(m.RenewableElements, opened.RenewableElements);
        EXPECT_EQ(m.RenewableElementCount, opened.RenewableElementCount);
        EXPECT_EQ(m.SelectedTechnologyNames, opened.SelectedTechnologyNames);
        EXPECT_EQ(m.TechYearData, before.TechYearData);
        EXPECT_EQ(m.TechnologyFuel, before.TechnologyFuel);
    }
}

TEST_F(CatalogueWindows, SectorsMoveTheirTagsAndRename)
{
    mdiMain& main = Main();
    frmParameters& p = OpenSetup(main);
    CaseModel& m = theCase();
    bool ran = false;
    WhenModal([&](platform::Form* f) {
        auto& s = *qobject_cast<frmSectors*>(f);
        ran = true;
        EXPECT_EQ(s.Caption(), "Energy Sectors");
        EXPECT_EQ(s.Label1[10]->Caption(), "Sector 10");
        EXPECT_FALSE(theApp().CaseDirty);
        EXPECT_EQ(MarkerPixel(s.Picture1[4], 8, 8), 0x008000u);
        EXPECT_EQ(MarkerPixel(s.Picture1[4], 4, 13), 0x000000u);
        EXPECT_EQ(MarkerPixel(s.Picture1[4], 8, 0), 0xFFFFFFu);
        EXPECT_EQ(MarkerPixel(s.Picture2[5], 7, 10), 0x0060D0u);
        EXPECT_EQ(MarkerPixel(s.Picture2[5], 7, 2), 0x0060D0u);
        // Transport onto the Desalination sector 5: refused; onto 7: moves.
        ClickWith(s.Picture1[5]);
        ClickWith(s.Picture2[4]);
        EXPECT_EQ(std::pair(m.TransportSector, m.DesalinationSector), std::pair(4, 5));
        EXPECT_FALSE(theApp().CaseDirty);
        ClickWith(s.Picture1[7]);
        EXPECT_EQ(m.TransportSector, 7);
        EXPECT_TRUE(Empty(s.Picture1[4]));
        EXPECT_FALSE(Empty(s.Picture1[7]));
        EXPECT_FALSE(Empty(s.Picture2[5]));
        EXPECT_TRUE(theApp().CaseDirty);
        TypeInto(EditOf(s.txtSector1[3]), "Harbour");
        EXPECT_EQ(m.SectorNames(3), "Harbour");
        TypeInto(EditOf(s.txtSector1[3]), "");
        EXPECT_EQ(m.SectorNames(3), "");
    });
    ClickWith(p.cmdEnergySectors);
    EXPECT_TRUE(ran);

    // A tag outside the sectors shows nowhere and moves at the first click.
    m.DesalinationSector = 15;
    ran = false;
    WhenModal([&](platform::Form* f) {
        auto& s = *qobject_cast<frmSectors*>(f);
        ran = true;
        for (int i = 1; i <= 10; ++i)
            EXPECT_TRUE(Empty(s.Picture2[i])) << i;
        ClickWith(s.Picture2[2]);
        EXPECT_EQ(m.DesalinationSector, 2);
        EXPECT_FALSE(Empty(s.Picture2[2]));
    });
    ClickWith(p.cmdEnergySectors);
    EXPECT_TRUE(ran);
}

// The role and tag cells take the keyboard: Tab reaches each column at the cell that holds its role
// or tag, Up and Down move along the column, Space and Enter move the role or tag there as a click
// does (and not onto a row that holds another); the cell with the keyboard shows a mark. Lower than
// its rows, the technologies window scrolls, and its last name box shows once Tab reaches it.
TEST_F(CatalogueWindows, RolesAndTagsMoveByKeyboard)
{
    mdiMain& main = Main();
    frmParameters& p = OpenSetup(main);
    CaseModel& m = theCase();
    const auto press = [](Qt::Key k, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), k, k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    };
    const auto focused = [] { return QApplication::focusWidget(); };
    bool ran = false;
    WhenModal([&](platform::Form* f) {
        auto& t = *qobject_cast<frmTechnologies*>(f);
        ran = true;
        QApplication::setActiveWindow(&t);
        // After the last control Tab goes round to the roles, each where it is, then the names.
        t.cbRES[20]->setFocus();
        QList<QWidget*> stops;
        for (int i = 0; i < 6; ++i) {
            press(Qt::Key_Tab);
            stops << focused();
        }
        EXPECT_EQ(stops, (QList<QWidget*>{t.picDiesel[16], t.picOtto[17], t.picWind[4], t.picSolar[9],
                                          t.picPhotovoltaic[5], EditOf(t.txtTech[1])}));
        // Wind down to the free slot 12 by Space; onto the slot of PV by Enter: nothing.
        t.picWind[4]->setFocus();
        press(Qt::Key_Down, 8);
        ASSERT_EQ(focused(), t.picWind[12]);
        press(Qt::Key_Space);
        EXPECT_EQ(m.WindTechnology, 12);
        EXPECT_FALSE(Empty(t.picWind[12]));
        EXPECT_TRUE(Empty(t.picWind[4]));
        press(Qt::Key_Up, 7);
        ASSERT_EQ(focused(), t.picWind[5]);
        press(Qt::Key_Return);
        EXPECT_EQ(m.WindTechnology, 12);
        // The cell with the keyboard is marked.
        const QImage marked = t.picWind[5]->grab().toImage();
        press(Qt::Key_Up);
        EXPECT_NE(t.picWind[5]->grab().toImage(), marked) << "no focus mark";
        // Shift+Tab from the names comes back to the role where it now is.
        EditOf(t.txtTech[1])->setFocus();
        press(Qt::Key_Backtab, 3);
        EXPECT_EQ(focused(), t.picWind[12]);
        // Lower than its rows (a small screen), the window scrolls, and the last row shows with
        // the keyboard.
        t.resize(t.width(), 400);
        EXPECT_NE(platform::WindowScrollBar(t, Qt::Vertical), nullptr);
        QWidget* last = EditOf(t.txtTech[20]);
        last->setFocus();
        EXPECT_TRUE(t.rect().contains(QRect(last->mapTo(&t, QPoint(0, 0)), last->size())))
            << "the last name box lies below the window";
    });
    ClickWith(p.cmdTechnologies);
    EXPECT_TRUE(ran);

    ran = false;
    WhenModal([&](platform::Form* f) {
        auto& s = *qobject_cast<frmSectors*>(f);
        ran = true;
        QApplication::setActiveWindow(&s);
        EditOf(s.txtSector1[1])->setFocus();
        press(Qt::Key_Backtab);
        ASSERT_EQ(focused(), s.Picture1[4]);
        press(Qt::Key_Down, 3);
        press(Qt::Key_Return);
        EXPECT_EQ(m.TransportSector, 7);
        EditOf(s.txtSector1[10])->setFocus();
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), s.Picture2[5]);
        press(Qt::Key_Up);
        press(Qt::Key_Space);
        EXPECT_EQ(m.DesalinationSector, 4);
        press(Qt::Key_Down, 3);   // the Transport sector
        press(Qt::Key_Space);
        EXPECT_EQ(std::pair(m.TransportSector, m.DesalinationSector), std::pair(7, 4));
        EXPECT_FALSE(Empty(s.Picture1[7]));
        EXPECT_FALSE(Empty(s.Picture2[4]));
    });
    ClickWith(p.cmdEnergySectors);
    EXPECT_TRUE(ran);
}

TEST_F(CatalogueWindows, FuelCatalogueCountsFromTheEnd)
{
    mdiMain& main = Main();
    frmParameters& p = OpenSetup(main);
    CaseModel& m = theCase();
    bool ran = false;
    WhenModal([&](platform::Form* f) {
        auto& o = *qobject_cast<frmFuelsOverview*>(f);
        ran = true;
        EXPECT_EQ(o.Caption(), "Fuels");
        EXPECT_EQ(o.Label1[18]->Caption(), "Fuel 18");
        EXPECT_EQ(o.txtNumber->Text(), "18");
        EXPECT_TRUE(o.txtNumber->Locked());
        EXPECT_FALSE(theApp().CaseDirty);
        // Left ">" at 18 stays; right "<" from 18 gives 8 ...
        ClickWith(o.StdButton4);
        EXPECT_EQ(m.FuelCount, 18);
        EXPECT_FALSE(theApp().CaseDirty);
        ClickWith(o.StdButton3);
        ClickWith(o.StdButton3);
        ClickWith(o.StdButton3);
        EXPECT_EQ(m.FuelCount, 15);
        EXPECT_EQ(o.txtNumber->Text(), "15");
        EXPECT_TRUE(theApp().CaseDirty);
        // Rows 16 to 18 disabled with their names and flags.
        for (int i = 16; i <= 18; ++i) {
            EXPECT_FALSE(o.txtTech[i]->Enabled()) << i;
            EXPECT_FALSE(o.cbRES[i]->Enabled()) << i;
            EXPECT_EQ(o.txtTech[i]->Text(), QString("New Fuel %1").arg(i - 15));
        }
        EXPECT_TRUE(o.txtTech[15]->Enabled());
        const bool flag = m.FuelIsBiofuel(17);
        ClickWith(o.cbRES[17]);
        EXPECT_EQ(m.FuelIsBiofuel(17), flag);
        // Right "<" at 15 gives 5, right ">" at 12 gives 18.
        ClickWith(o.StdButton3, Qt::RightButton);
        EXPECT_EQ(m.FuelCount, 5);
        m.FuelCount = 12;
        ClickWith(o.StdButton4, Qt::RightButton);
        EXPECT_EQ(m.FuelCount, 18);
        EXPECT_EQ(o.txtNumber->Text(), "18");
        EXPECT_TRUE(o.txtTech[16]->Enabled());
        EXPECT_EQ(m.FuelNames(16), "New Fuel 1");
        // Rename and flag.
        TypeInto(EditOf(o.txtTech[16]), "Peat");
        EXPECT_EQ(m.FuelNames(16), "Peat");
        const bool before16 = m.FuelIsBiofuel(16);
        ClickWith(o.cbRES[16]);
        EXPECT_NE(m.FuelIsBiofuel(16), before16);
    });
    ClickWith(p.cmdFuels);
    EXPECT_TRUE(ran);
}

TEST_F(CatalogueWindows, FuelsOfOneTechnologyTickTypeAndStoreOnOk)
{
    mdiMain& main = Main();
    frmParameters& p = OpenSetup(main);
    CaseModel& m = theCase();
    m.TechnologyFuel(0, 2) = FuelUseRecord{true, 0.25};
    m.FuelCount = 5;   // all 18 fuels show whatever the count
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "is not a number");
    bool ran = false;
    WhenModal([&](platform::Form* f) {
        auto& w = *qobject_cast<frmFuels*>(f);
        ran = true;
        FlexGrid& g = *w.msfFuels;
        EXPECT_EQ(w.CurrentSlot(), 0);
        ASSERT_EQ(g.Rows(), 18);
        EXPECT_EQ(g.TextMatrix(17, 0), "     New Fuel 3");
        EXPECT_EQ(g.TextMatrix(1, 1), "0.25");
        g.SetRow(1);
        g.SetCol(0);
        EXPECT_TRUE(g.CellFontBold());
        EXPECT_EQ(g.CellPicture(), frmFuels::TickPicture(true));
        // A click on the name cell of fuel 3 ticks it, a second click unticks it.
        ClickCell(g, 2, 0);
        EXPECT_TRUE(m.TechnologyFuel(0, 3).Used);
        EXPECT_TRUE(g.CellFontBold());
        EXPECT_EQ(g.CellForeColor(), 0u);
        EXPECT_TRUE(theApp().CaseDirty);
        ClickCell(g, 2, 0);
        EXPECT_FALSE(m.TechnologyFuel(0, 3).Used);
        EXPECT_EQ(g.CellForeColor(), 0xC0C0C0u);
        // Column 1 does not tick; typing there changes the cell, and the case only on OK.
        ClickCell(g, 3, 1);
        EXPECT_FALSE(m.TechnologyFuel(0, 4).Used);
        TypeIntoCell(w, "0.35");
        EXPECT_EQ(g.TextMatrix(3, 1), "0.35");
        // A typed number shows as the table shows its values.
        ClickCell(g, 3, 1);
        TypeIntoCell(w, "35E-2");
        EXPECT_EQ(g.TextMatrix(3, 1), "0.35");
        EXPECT_EQ(m.TechnologyFuel(0, 4).SpecificConsumption, 0);
        ClickCell(g, 4, 1);
        TypeIntoCell(w, "abc");   // refused with the message, the cell kept
        EXPECT_EQ(g.TextMatrix(4, 1), "0");
        // Typing in the name column opens no editor; columns 2 to 5 take numbers never stored.
        ClickCell(g, 5, 0);
        QTest::keyClick(g.viewport(), '7');
        EXPECT_FALSE(w.txtEditar_F->isVisible());
        ClickCell(g, 5, 3);
        TypeIntoCell(w, "9");
        EXPECT_EQ(g.TextMatrix(5, 3), "9");
        // Renaming a fuel from the grid's current row.
        ClickCell(g, 6, 1);
        ClickWith(w.FuelsButton);
        EXPECT_TRUE(w.frameFUEL->isVisible());
        EXPECT_EQ(w.txtF1->Text(), m.FuelNames(7));
        w.txtF1->Edit()->selectAll();
        QTest::keyClicks(w.txtF1->Edit(), "Pellets");
        EXPECT_EQ(m.FuelNames(7), "Pellets");
        EXPECT_EQ(g.TextMatrix(6, 0), "     Pellets");
        // "Change Name" alone counts as a change of the name.
        ClickWith(w.btnChangeName);
        EXPECT_TRUE(w.frameTN->isVisible());
        EXPECT_FALSE(w.frameFUEL->isVisible());
        EXPECT_TRUE(w.NameChanged());
        // Pressing OK and leaving it before the release does not close.
        controlinput::SendMouse(w.Picture1, QEvent::MouseButtonPress, Middle(w.Picture1), Qt::LeftButton, Qt::LeftButton);
        controlinput::SendMouse(w.Picture1, QEvent::MouseMove, QPoint(-20, -20), Qt::NoButton, Qt::LeftButton);
        controlinput::SendMouse(w.Picture1, QEvent::MouseButtonRelease, QPoint(-20, -20));
        EXPECT_TRUE(w.isVisible());
        // Over it and released there: stored and closed.
        controlinput::SendMouse(w.Picture1, QEvent::MouseMove, Middle(w.Picture1), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(w.Picture1->Picture(), frmFuels::OkPicture(true));
        ClickWith(w.Picture1);
        EXPECT_FALSE(w.isVisible());
    });
    emit p.FuelsButton->Click();   // the hidden button, reached from code
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(m.TechnologyFuel(0, 4).SpecificConsumption, 0.35);
    EXPECT_DOUBLE_EQ(m.TechnologyFuel(0, 2).SpecificConsumption, 0.25);
    EXPECT_EQ(m.TechnologyFuel(0, 6).SpecificConsumption, 0);
    EXPECT_EQ(dialogs.prompts().size(), 1);

    // An index with no row: the fuels unticked and empty, nothing stored.
    ASSERT_EQ(m.TechnologyFuel.UBound(1), 20);
    theApp().CaseDirty = false;
    const CaseModel kept = m;
    frmFuels& w = frmFuels::instance();
    w.FillTable(25);
    EXPECT_EQ(w.lblTechnology->Caption(), "");
    EXPECT_EQ(w.msfFuels->TextMatrix(0, 1), "");
    w.show();
    Settle();
    ClickCell(*w.msfFuels, 0, 0);
    ClickWith(w.ImageCheck1);
    ClickWith(w.btnChangeName);
    w.TextBox1->SetText("ghost");
    controlinput::SendMouse(w.Picture1, QEvent::MouseMove, Middle(w.Picture1), Qt::NoButton, Qt::NoButton);
    ClickWith(w.Picture1);
    EXPECT_FALSE(IsFormLoaded("frmFuels"));
    EXPECT_FALSE(theApp().CaseDirty);
    EXPECT_EQ(m.TechnologyTable, kept.TechnologyTable);
    EXPECT_EQ(m.TechnologyFuel, kept.TechnologyFuel);
}

TEST_F(CatalogueWindows, RebuildAsksBeforeWipingAndMarksTheCase)
{
    mdiMain& main = Main();
    frmParameters& p = OpenSetup(main);
    CaseModel& m = theCase();
    ClickWith(p.ckbTechnology[m.WindTechnology]);
    m.ElectricAssignment(m.WindTechnology, 1, 1) = LoadAssignment{1, 1};
    // Nothing to lose: no question, the set is built and the case marked.
    theApp().CaseDirty = false;
    ClickWith(p.cmdMakeJset);
    EXPECT_EQ(m.GamsTechnologyCount, 1);
    EXPECT_TRUE(theApp().CaseDirty);
    // Values entered for the element: asked first; No keeps them, Yes rebuilds.
    m.TechYearData(1, 1, 1) = 250;
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbNo, "Build it again?");
        theApp().CaseDirty = false;
        ClickWith(p.cmdMakeJset);
        EXPECT_EQ(m.TechYearData(1, 1, 1), 250);
        EXPECT_FALSE(theApp().CaseDirty);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].buttons, platform::vbYesNo + platform::vbExclamation);
        dialogs.ExpectMsgBox(platform::vbYes, "Build it again?");
        ClickWith(p.cmdMakeJset);
        EXPECT_EQ(m.TechYearData(1, 1, 1), 0);
        EXPECT_TRUE(theApp().CaseDirty);
    }
    // The hidden report button writes the fixed file of the data folder.
    emit p.Command3->Click();
    const auto bytes = platform::ReadFileBytes(platform::HostPath(ElementReportPath()));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->startsWith("\r\n" + m.ElementNames(1).toLatin1() + "\r\n         Type:"));
}

TEST_F(CatalogueWindows, ACaseSetUpThroughTheWindowsSurvivesSaveAndOpen)
{
    mdiMain& main = Main();
    frmParameters& p = OpenSetup(main);
    CaseModel& m = theCase();
    ClickWith(p.StdButton2);
    ClickWith(p.StdButton3);
    for (int s : {2, 4, 12})
        ClickWith(p.ckbTechnology[s]);
    WhenModal([](platform::Form* f) {
        auto& t = *qobject_cast<frmTechnologies*>(f);
        ClickWith(t.picWind[12]);
        TypeInto(EditOf(t.txtTech[2]), "Gas engine");
        ClickWith(t.cbRES[2]);
    });
    ClickWith(p.cmdTechnologies);
    WhenModal([](platform::Form* f) {
        auto& s = *qobject_cast<frmSectors*>(f);
        ClickWith(s.Picture1[7]);
        TypeInto(EditOf(s.txtSector1[1]), "Hotels");
    });
    ClickWith(p.cmdEnergySectors);
    WhenModal([](platform::Form* f) {
        auto& o = *qobject_cast<frmFuelsOverview*>(f);
        ClickWith(o.StdButton3);
        TypeInto(EditOf(o.txtTech[1]), "Heavy oil");
        ClickWith(o.cbRES[1]);
    });
    ClickWith(p.cmdFuels);
    EXPECT_TRUE(theApp().CaseDirty);

    const CaseModel before = m;
    theApp().SavePath = testenv::FreshDir("setup-roundtrip") + "/setup.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, theApp()));
    NewCase(m, theApp());
    ASSERT_EQ(OpenCaseFile(theApp().SavePath, m, theApp()).status, CaseReadStatus::Ok);
    EXPECT_EQ(m.YearCount, before.YearCount);
    EXPECT_EQ(m.IntervalCount, before.IntervalCount);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 4, 12}));
    EXPECT_EQ(m.TechnologyTable, before.TechnologyTable);
    EXPECT_EQ(m.WindTechnology, 12);
    EXPECT_EQ(m.WindSelIndex, 3);
    EXPECT_EQ(m.TransportSector, 7);
    EXPECT_EQ(m.SectorNames(1), "Hotels");
    EXPECT_EQ(m.FuelCount, 17);
    EXPECT_EQ(m.FuelNames, before.FuelNames);
    EXPECT_EQ(m.FuelIsBiofuel, before.FuelIsBiofuel);

    // The reopened case shows in the windows as it was set up (opening a case closes them first).
    p.Unload();
    Settle();
    frmParameters& again = OpenSetup(main);
    EXPECT_EQ(again.txtTimePeriod->Text(), QString::number(before.YearCount));
    EXPECT_EQ(again.ckbTechnology[2]->Caption(), "2 - Gas engine");
    EXPECT_EQ(again.ckbTechnology[12]->value(), 1);
    WhenModal([](platform::Form* f) {
        auto& t = *qobject_cast<frmTechnologies*>(f);
        EXPECT_FALSE(Empty(t.picWind[12]));
        EXPECT_EQ(t.cbRES[2]->value(), theCase().TechnologyTable(2).Renewable ? 1 : 0);
    });
    ClickWith(again.cmdTechnologies);
}

// Pictures of the windows, written into the test's folder to look at.
TEST_F(CatalogueWindows, Gallery)
{
    mdiMain& main = Main();
    CaseModel& m = theCase();
    for (int s : {1, 4, 5, 9, 16})
        SetTechnologySelected(m, theApp(), s, true);
    m.TechnologyFuel(0, 1) = FuelUseRecord{true, 0.27};
    m.TechnologyFuel(0, 4) = FuelUseRecord{true, 0.31};
    frmParameters& p = OpenSetup(main);
    Settle();
    auto save = [](QWidget* w, const char* name) {
        const QImage image = w->grab().toImage();
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(image.save(QString::fromLatin1(name) + ".png")) << name;
    };
    save(&p, "frmParameters");
    save(&main, "frmParameters-main");
    for (const char* name : {"frmTechnologies", "frmSectors", "frmFuelsOverview"}) {
        WhenModal([&save, name](platform::Form* f) {
            Settle();
            save(f, name);
        });
        OpenWindow(QString::fromLatin1(name), OpenMode::Modal);
    }
    WhenModal([&save](platform::Form* f) {
        auto& w = *qobject_cast<frmFuels*>(f);
        ClickWith(w.btnChangeName);
        controlinput::SendMouse(w.Picture1, QEvent::MouseMove, Middle(w.Picture1), Qt::NoButton, Qt::NoButton);
        Settle();
        save(f, "frmFuels");
    });
    emit p.FuelsButton->Click();
}
