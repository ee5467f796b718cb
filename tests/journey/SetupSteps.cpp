// Steps 2 to 4: the case set up from nothing through the set-up windows, its inputs filled through
// the tree, saved under a new name and opened again.
//
// The case: five years, three intervals; a steam turbine on centralised load 1 of the old town and
// the harbour and on distributed load 2 of the harbour, a wind turbine on the old town's
// centralised load 1, an oil boiler on district heating load 1 of the old town, a CHP plant whose
// electric part serves the harbour's load 2 and whose thermal part the old town's heat, a Diesel
// engine and a gas engine (the Otto role) for the engine demands of sector 2.
#include "Journey.h"

#include "UserInput.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/CheckBox.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/setup/CatalogueRules.h"
#include "editors/setup/TableRules.h"
#include "editors/setup/frmFuelsOverview.h"
#include "editors/setup/frmParameters.h"
#include "editors/setup/frmPrimaryEnergy.h"
#include "editors/setup/frmSectors.h"
#include "editors/setup/frmTables.h"
#include "editors/setup/frmTablesDlg.h"
#include "editors/setup/frmTablesOther.h"
#include "editors/setup/frmTablesOtherDlg.h"
#include "editors/setup/frmTechnologies.h"
#include "controls/buttons/GradientButton.h"
#include "editors/series/frmDataGenerator.h"
#include "editors/series/frmExplanatory1.h"
#include "editors/series/frmExplanatory3.h"
#include "editors/series/frmExplanatory4.h"
#include "editors/series/frmFactors.h"
#include "editors/series/frmFactors1.h"
#include "editors/series/frmFuelBounds.h"
#include "editors/series/frmFuelCosts.h"
#include "editors/series/frmFuelMixes1.h"
#include "editors/series/frmGrowthDialog.h"
#include "editors/series/frmPolutantTolerance.h"
#include "editors/setup/frmPolutantFactors.h"
#include "editors/setup/frmSpecificFuelConsumption.h"
#include "editors/setup/frmTransmissionLosses.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "platform/ui/ListControls.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <functional>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace journey {

using namespace zeltan;
using namespace userinput;
using platform::FlexGrid;

namespace {

// Slots of the base technologies that take part.
constexpr int kSteam = 1, kGasEngine = 2, kWind = 4, kBoiler = 12, kChp = 14, kDiesel = 16;

// How each typed value is found in a case model again, by the name it was recorded under.
std::map<QString, std::function<QString(const CaseModel&)>>& Fields()
{
    static std::map<QString, std::function<QString(const CaseModel&)>> fields;
    return fields;
}

// Records a value the user typed or chose, and where the case keeps it.
void Typed(Journey& j, const QString& name, const QString& text, std::function<QString(const CaseModel&)> field)
{
    j.typed[name] = text;
    Fields()[name] = std::move(field);
}

QString Num(double v) { return QString::number(v, 'g', 15); }

mdiMain& Main() { return *mdiMain::loaded(); }

frmParameters* OpenSetUp()
{
    Press(Main().cmdInputs);
    Settle();
    return frmParameters::loaded();
}

QLineEdit* EditOf(FlatText* box) { return box->MyTxt->Edit(); }

// A node of the input tree clicked that opens a modal dialog, which `drive` works in.
void ClickNodeForModal(int node, std::function<void(platform::Form&)> drive)
{
    bool driven = false;
    WhenModal([&driven, drive](platform::Form& f) {
        driven = true;
        drive(f);
    });
    ClickNode(Main().TreeViewExplanatoryG1, node);
    Settle();
    EXPECT_TRUE(driven) << "node " << node;
}

// Clicks the item of the popup menu that is up.
void ChoosePopup(const QString& item)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << item.toStdString();
    QAction* a = ActionNamed(menu->actions(), item);
    ASSERT_NE(a, nullptr) << "no item " << item.toStdString();
    ASSERT_TRUE(a->isEnabled()) << item.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    Settle();
}

// One pick in the electric or thermal table: the pair of (row, sector) gets load kind and number
// (entries of the picker's lists, counted from 0).
struct Pick2 {
    int row, sector, kind, load;
};

void FillAssignmentTable(frmParameters& p, int mode, std::initializer_list<Pick2> picks, Journey* j = nullptr)
{
    std::vector<Pick2> list(picks);
    PressForModal(p.cmdTechSec[mode], [list, j, mode](platform::Form& f) {
        frmTables& t = static_cast<frmTables&>(f);
        for (const Pick2& k : list) {
            Later([k] {
                frmTablesDlg& d = frmTablesDlg::instance();
                ASSERT_TRUE(d.isVisible());
                ClickEntry(d.Val1, k.kind);
                ClickEntry(d.Val2, k.load);
                Press(d.cmdOK);
            });
            ClickCell(t.MSFlexGrid1, k.row, KindColumn(k.sector));
            Settle();
        }
        if (j)
            j->Shot(&t, mode == 1 ? QStringLiteral("electric-table") : QStringLiteral("thermal-table"));
    });
}

}  // namespace

void SetUpCase(Journey& j)
{
    CaseModel& m = theCase();
    frmParameters* setup = OpenSetUp();
    ASSERT_NE(setup, nullptr);
    frmParameters& p = *setup;

    // Five years (three in a new case) and three intervals (four).
    Press(p.StdButton2);
    Press(p.StdButton2);
    Press(p.StdButton3);
    EXPECT_EQ(p.txtTimePeriod->Text(), "5");
    EXPECT_EQ(p.txtTimeIntervals->Text(), "3");
    Typed(j, "years", "5", [](const CaseModel& c) { return QString::number(c.YearCount); });
    Typed(j, "intervals", "3", [](const CaseModel& c) { return QString::number(c.IntervalCount); });

    // Technology catalogue: slot 2 becomes the gas engine and takes the Otto role; the wind
    // turbine keeps the wind role and its renewable mark.
    PressForModal(p.cmdTechnologies, [&j](platform::Form& f) {
        auto& t = static_cast<frmTechnologies&>(f);
        TypeInto(EditOf(t.txtTech[kGasEngine]), "Gas engine");
        Press(t.picOtto[kGasEngine]);
        EXPECT_FALSE(t.picOtto[kGasEngine]->Picture().IsNull());
        EXPECT_FALSE(t.picWind[kWind]->Picture().IsNull());
        j.Shot(&t, "technologies");
    });
    Typed(j, "tech/2/name", "Gas engine", [](const CaseModel& c) { return c.TechnologyTable(kGasEngine).Name; });
    Typed(j, "role/otto", "2", [](const CaseModel& c) { return QString::number(c.OttoTechnology); });
    Typed(j, "role/wind", "4", [](const CaseModel& c) { return QString::number(c.WindTechnology); });
    Typed(j, "role/diesel", "16", [](const CaseModel& c) { return QString::number(c.DieselTechnology); });
    EXPECT_EQ(p.ckbTechnology[kGasEngine]->Caption(), "2 - Gas engine");

    // Sector catalogue: two sectors renamed, the Transport tag moved off sector 4 to sector 6.
    PressForModal(p.cmdEnergySectors, [](platform::Form& f) {
        auto& s = static_cast<frmSectors&>(f);
        TypeInto(EditOf(s.txtSector1[1]), "Old town");
        TypeInto(EditOf(s.txtSector1[3]), "Harbour");
        Press(s.Picture1[6]);
        EXPECT_FALSE(s.Picture1[6]->Picture().IsNull());
    });
    Typed(j, "sector/1", "Old town", [](const CaseModel& c) { return c.SectorNames(1); });
    Typed(j, "sector/3", "Harbour", [](const CaseModel& c) { return c.SectorNames(3); });
    Typed(j, "tag/transport", "6", [](const CaseModel& c) { return QString::number(c.TransportSector); });

    // Fuel catalogue: the first free fuel named and marked as a biofuel.
    PressForModal(p.cmdFuels, [](platform::Form& f) {
        auto& o = static_cast<frmFuelsOverview&>(f);
        TypeInto(EditOf(o.txtTech[16]), "Olive pits");
        Press(o.cbRES[16]);
    });
    Typed(j, "fuel/16", "Olive pits", [](const CaseModel& c) { return c.FuelNames(16); });
    Typed(j, "fuel/16/bio", "True", [](const CaseModel& c) { return c.FuelIsBiofuel(16) ? "True" : "False"; });

    // The technologies taking part, ticked once they carry their names.
    for (int s : {kSteam, kGasEngine, kWind, kBoiler, kChp, kDiesel}) {
        Press(p.ckbTechnology[s]);
        EXPECT_EQ(p.ckbTechnology[s]->value(), 1) << s;
        Typed(j, QStringLiteral("selected/%1").arg(s), "True",
              [s](const CaseModel& c) { return c.TechnologyTable(s).Selected ? "True" : "False"; });
    }
    ASSERT_EQ(m.SelectedTechnologyCount, 6);
    EXPECT_EQ(m.SelectedTechnologyNames(2), "Gas engine");

    // Primary-energy sources: two rows, each with its source, product fuel, productivity and unit.
    PressForModal(p.cmdPrimEnergy, [&j](platform::Form& f) {
        auto& w = static_cast<frmPrimaryEnergy&>(f);
        // A new case has one row.
        Press(w.StdButton4);
        ASSERT_EQ(w.PEGrid->Rows(), 2);
        const struct {
            int source, product;
            const char* productivity;
        } rows[] = {{0, 14, "1.2"}, {2, 6, "3.5"}};
        for (int r = 0; r < 2; ++r) {
            ClickCell(w.PEGrid, r, 1);
            userinput::Pick(w.cbSource, rows[r].source);
            ClickCell(w.PEGrid, r, 2);
            userinput::Pick(w.cbProduct, rows[r].product);
            ClickCell(w.PEGrid, r, 3);
            TypeInto(w.txtProductivity->Edit(), rows[r].productivity);
            ClickCell(w.PEGrid, r, 4);
            userinput::Pick(w.cbUnits, 0);
            ClickCell(w.PEGrid, r, 0);
            Typed(j, QStringLiteral("source/%1").arg(r + 1),
                  QStringLiteral("%1,%2,%3,1").arg(rows[r].source + 1).arg(rows[r].product + 1).arg(rows[r].productivity),
                  [r](const CaseModel& c) {
                      const PrimarySourceRecord& s = c.PrimaryForms(r + 1);
                      return QStringLiteral("%1,%2,%3,%4").arg(s.Source).arg(s.Product).arg(Num(s.Productivity)).arg(s.Unit);
                  });
        }
        Press(w.cmdOK);
    });
    EXPECT_EQ(m.PrimaryFormCount, 2);

    // Electric table (rows two per technology in slot order: steam 0-1, gas engine 2-3, wind 4-5,
    // boiler 6-7, CHP 8-9, Diesel 10-11): centralised load 1 of sectors 1 and 3 and distributed
    // load 2 of sector 3 for the steam turbine, centralised load 1 of sector 1 for the wind turbine.
    FillAssignmentTable(p, 1, {{0, 1, 0, 0}, {0, 3, 0, 0}, {1, 3, 1, 1}, {4, 1, 0, 0}}, &j);
    // Thermal table: district heating load 1 of sector 1 for the boiler.
    FillAssignmentTable(p, 2, {{6, 1, 0, 0}});
    // Engine table (one row per technology): the CHP plant's electric part on load 2 of sector 3
    // and its thermal part on load 1 of sector 1; Diesel and Otto demand in sector 2.
    PressForModal(p.cmdTechSec[3], [](platform::Form& f) {
        auto& t = static_cast<frmTablesOther&>(f);
        const struct {
            int col, entry;
        } picks[] = {{KindColumn(3), 1}, {KindColumn(1) + 1, 0}};
        for (const auto& k : picks) {
            Later([k] { ClickEntry(frmTablesOtherDlg::instance().ListVal, k.entry); });
            ClickCell(t.MSFlexGrid1, 4, k.col);
            Settle();
        }
        Press(t.picMaskH1[2]);
        Press(t.picMaskH2[2]);
    });
    Typed(j, "assign/el/1/1", "1,1", [](const CaseModel& c) {
        return QStringLiteral("%1,%2").arg(c.ElectricAssignment(kSteam, 1, 1).Kind).arg(c.ElectricAssignment(kSteam, 1, 1).Load);
    });
    Typed(j, "assign/el/1/3/2", "2,2", [](const CaseModel& c) {
        return QStringLiteral("%1,%2").arg(c.ElectricAssignment(kSteam, 3, 2).Kind).arg(c.ElectricAssignment(kSteam, 3, 2).Load);
    });
    Typed(j, "assign/th/12/1", "1,1", [](const CaseModel& c) {
        return QStringLiteral("%1,%2").arg(c.ThermalAssignment(kBoiler, 1, 1).Kind).arg(c.ThermalAssignment(kBoiler, 1, 1).Load);
    });
    Typed(j, "assign/other/14", "2,1", [](const CaseModel& c) {
        return QStringLiteral("%1,%2").arg(c.OtherAssignment(kChp, 3).Kind).arg(c.OtherAssignment(kChp, 1).Load);
    });
    Typed(j, "engines/2", "True,True", [](const CaseModel& c) {
        return QStringLiteral("%1,%2").arg(c.SectorHasDiesel(2) ? "True" : "False").arg(c.SectorHasOtto(2) ? "True" : "False");
    });

    // The technology set, built by the set-up window's button.
    Press(p.cmdMakeJset);
    Settle();
    const QStringList elements = {"centr_Steam_turbine_1", "distr_Steam_turbine_2_3", "centr_Wind_turbine_1_1",
                                  "district_Oil_boiler_1_1", "diesel_Diesel_engine", "otto_Gas_engine",
                                  "chp_CHP_plant", "chpEL_CHP_plant_2_3", "chpTH_CHP_plant_1_1"};
    QStringList built;
    for (int e = 1; e <= m.GamsTechnologyCount; ++e)
        built << m.ElementNames(e);
    EXPECT_EQ(built, elements);
    Typed(j, "elements", elements.join(','), [](const CaseModel& c) {
        QStringList names;
        for (int e = 1; e <= c.GamsTechnologyCount; ++e)
            names << c.ElementNames(e);
        return names.join(',');
    });
    j.Shot(&p, "setup");
}

void FillInputs(Journey& j)
{
    CaseModel& m = theCase();
    mdiMain& main = Main();
    ASSERT_EQ(m.GamsTechnologyCount, 9);
    const int years = m.YearCount, intervals = m.IntervalCount;

    // Costs and capacity by element and year, one row per element and year in the child window.
    // Element order: 1 centralised steam, 2 distributed steam, 3 wind, 4 boiler, 5 Diesel,
    // 6 gas engine, 7 CHP, 8 CHP electric, 9 CHP thermal.
    const struct {
        int node, kind;
        std::array<const char*, 9> values;   // the same for every year; empty: none typed
    } tables[] = {
        {5, 1, {"300", "", "", "", "", "", "", "", ""}},
        {7, 2, {"900", "950", "", "300", "500", "550", "", "1100", "400"}},
        {9, 4, {"30", "32", "20", "10", "25", "25", "", "40", "15"}},
    };
    for (const auto& t : tables) {
        ClickNode(main.TreeViewExplanatoryG1, t.node);
        Settle();
        auto* f = static_cast<frmExplanatory1*>(platform::FindLoadedForm("frmExplanatory1"));
        ASSERT_NE(f, nullptr) << t.node;
        FlexGrid* g = f->msfExplanatoryVariables1T;
        ASSERT_EQ(g->Rows(), 9 * years);
        for (int e = 1; e <= 9; ++e) {
            const QString v = QString::fromLatin1(t.values[e - 1]);
            if (v.isEmpty())
                continue;
            for (int y = 1; y <= years; ++y) {
                TypeIntoCell(g, f->txtEditar, (e - 1) * years + y - 1, 2, v);
                const int kind = t.kind;
                Typed(j, QStringLiteral("techyear/%1/%2/%3").arg(kind).arg(e).arg(y), v,
                      [kind, e, y](const CaseModel& c) { return Num(c.TechYearData(kind, e, y)); });
            }
        }
    }
    // The wind turbine's investment cost: 1200 in the first year, falling by 3 % a year, filled by
    // the Edit menu's growth fill (the rate typed, Tab to OK, Space).
    {
        ClickNode(main.TreeViewExplanatoryG1, 7);
        Settle();
        frmExplanatory1& f = *static_cast<frmExplanatory1*>(platform::FindLoadedForm("frmExplanatory1"));
        FlexGrid* g = f.msfExplanatoryVariables1T;
        const int row = 2 * years;   // wind, year 1
        TypeIntoCell(g, f.txtEditar, row, 2, "1200");
        ClickCell(g, row, 2, Qt::RightButton);
        Settle();
        WhenModal([](platform::Form& d) {
            auto& growth = static_cast<frmGrowthDialog&>(d);
            EXPECT_EQ(growth.txtBaseYear->Text(), "1200");
            Press(EditOf(growth.txtGrowthRate));
            TypeInto(EditOf(growth.txtGrowthRate), "-3");
            Key(growth.focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(growth.focusWidget(), growth.cmdOK);
            Key(growth.focusWidget(), Qt::Key_Space, " ");
        });
        ChoosePopup("Fill with Growth Rate");
        double v = 1200;
        for (int y = 1; y <= years; ++y, v *= 0.97)
            Typed(j, QStringLiteral("techyear/2/3/%1").arg(y), Num(std::round(v * 1000) / 1000),
                  [y](const CaseModel& c) { return Num(std::round(c.TechYearData(2, 3, y) * 1000) / 1000); });
        EXPECT_EQ(g->TextMatrix(row + years - 1, 2), "1062.351");
        j.Shot(&f, "investment-costs");
        j.Shot(mdiMain::loaded(), "main-window");
    }

    // The rates, one value each.
    const struct {
        int node;
        const char* value;
        double CaseModel::*field;
    } rates[] = {{13, "6", &CaseModel::InterestRate}, {14, "2", &CaseModel::InflationRate}, {15, "5", &CaseModel::DiscountRate}};
    for (const auto& r : rates) {
        ClickNodeForModal(r.node, [&r](platform::Form& d) {
            auto& f = static_cast<frmFactors&>(d);
            TypeInto(EditOf(f.txt), r.value);
            Press(f.cmdOK);
        });
        const auto field = r.field;
        Typed(j, QStringLiteral("rate/%1").arg(r.node), r.value, [field](const CaseModel& c) { return Num(c.*field); });
    }

    // The hours of the intervals: the last one is what is left of the year.
    ClickNodeForModal(6, [](platform::Form& d) {
        auto& f = static_cast<frmFactors1&>(d);
        TypeIntoCell(f.MSFlexGridOTF, f.txtEditar, 0, 1, "2000");
        TypeIntoCell(f.MSFlexGridOTF, f.txtEditar, 1, 1, "3000");
        EXPECT_EQ(f.MSFlexGridOTF->TextMatrix(2, 1), "3760.000");
        Press(f.cmdOK);
    });
    for (const auto& [interval, v] : {std::pair{1, "2000"}, {2, "3000"}, {3, "3760"}}) {
        const int i = interval;
        Typed(j, QStringLiteral("hours/%1").arg(i), v, [i](const CaseModel& c) { return Num(c.OperationTimeFraction(i)); });
    }

    // Fuels burnt by each element and their specific consumption (t/MWh); the Diesel engine
    // burns a mix of Diesel and olive pits.
    const struct {
        int element, fuel;
        const char* consumption;
    } burns[] = {{1, 2, "0.4"}, {2, 2, "0.45"}, {4, 1, "0.09"}, {5, 13, "0.22"}, {5, 16, "0.3"},
                 {6, 14, "0.25"}, {8, 4, "0.2"}, {9, 4, "0.1"}};
    ClickNodeForModal(30, [&burns](platform::Form& d) {
        auto& f = static_cast<frmSpecificFuelConsumption&>(d);
        for (const auto& b : burns) {
            ClickNode(f.trTech, b.element + 1);
            ClickCell(f.msfFuels, b.fuel - 1, 0);
            ClickCell(f.msfFuels, b.fuel - 1, 1);
            TypeIntoGrid(f.msfFuels, f.txtEditar_F, b.consumption);
        }
    });
    for (const auto& b : burns) {
        const int e = b.element, fuel = b.fuel;
        Typed(j, QStringLiteral("burns/%1/%2").arg(e).arg(fuel), QStringLiteral("True,%1").arg(b.consumption),
              [e, fuel](const CaseModel& c) {
                  return QStringLiteral("%1,%2").arg(c.TechnologyFuel(e, fuel).Used ? "True" : "False").arg(Num(c.TechnologyFuel(e, fuel).SpecificConsumption));
              });
    }

    // Fuel costs by fuel and year (the child window's by-fuel grid, one row per fuel and year).
    ClickNode(main.TreeViewExplanatoryG1, 10);
    Settle();
    {
        frmFuelCosts* f = frmFuelCosts::loaded();
        ASSERT_NE(f, nullptr);
        FlexGrid* g = f->msfExplanatoryVariables1T;
        for (const auto& [fuel, cost] : {std::pair{1, "400"}, {2, "90"}, {4, "300"}, {13, "700"}, {14, "800"}, {16, "150"}})
            for (int y = 1; y <= years; ++y) {
                TypeIntoCell(g, f->txtEditar, (fuel - 1) * years + y - 1, 2, cost);
                const int k = fuel;
                Typed(j, QStringLiteral("fuelcost/%1/%2").arg(fuel).arg(y), cost,
                      [k, y](const CaseModel& c) { return Num(c.FuelCosts(1, k, y)); });
            }
    }

    // The Diesel engine's mix: 80 % Diesel every year, the olive pits' share derived.
    ClickNodeForModal(31, [years](platform::Form& d) {
        auto& f = static_cast<frmFuelMixes1&>(d);
        int diesel = -1;
        for (int k = 0; k < f.cbTech->ListCount(); ++k)
            if (f.cbTech->GetItem(k) == "diesel_Diesel_engine")
                diesel = k;
        ASSERT_GE(diesel, 0);
        userinput::Pick(f.cbTech, diesel);
        ASSERT_EQ(f.PEGrid->TextMatrix(1, 0), "Diesel motor");
        for (int y = 1; y <= years; ++y)
            TypeIntoCell(f.PEGrid, f.txtEditar, 1, y, "80");
        EXPECT_EQ(f.PEGrid->TextMatrix(2, years), "20.0");
    });
    for (int y = 1; y <= years; ++y) {
        Typed(j, QStringLiteral("mix/13/5/%1").arg(y), "80", [y](const CaseModel& c) { return Num(c.FuelMixPercent(13, 5, y)); });
        Typed(j, QStringLiteral("mix/16/5/%1").arg(y), "20", [y](const CaseModel& c) { return Num(c.FuelMixPercent(16, 5, y)); });
    }

    // Coal bounds: 10 t at least, 20000 t at most in the first year, the upper bound growing by 2 %.
    ClickNodeForModal(32, [years](platform::Form& d) {
        auto& f = static_cast<frmFuelBounds&>(d);
        userinput::Pick(f.cbFuel, 1);
        for (int y = 1; y <= years; ++y)
            TypeIntoCell(f.PEGrid, f.txtEditar, y - 1, 1, "10");
        TypeIntoCell(f.PEGrid, f.txtEditar, 0, 2, "20000");
        TypeInto(EditOf(f.txtGrowthRate), "2");
        Press(f.btnGrRateBound[2]);
    });
    double upper = 20000;
    for (int y = 1; y <= years; ++y, upper *= 1.02) {
        Typed(j, QStringLiteral("bound/2/%1/1").arg(y), "10", [y](const CaseModel& c) { return Num(c.FuelBounds(2, y, 1)); });
        Typed(j, QStringLiteral("bound/2/%1/2").arg(y), Num(std::round(upper * 1000) / 1000),
              [y](const CaseModel& c) { return Num(std::round(c.FuelBounds(2, y, 2) * 1000) / 1000); });
    }

    // Pollutant factors of coal and natural gas (t per t of fuel), and a CO2 tolerance.
    const struct {
        int fuel, pollutant;
        const char* factor;
    } factors[] = {{2, 1, "2.4"}, {2, 3, "0.02"}, {4, 1, "2.7"}, {4, 2, "0.004"}};
    ClickNodeForModal(33, [&factors](platform::Form& d) {
        auto& f = static_cast<frmPolutantFactors&>(d);
        for (const auto& k : factors) {
            ClickNode(f.trTech, k.fuel + 1);
            TypeIntoCell(f.msfPolutants, f.txtEditar, k.pollutant - 1, 1, k.factor);
        }
    });
    for (const auto& k : factors) {
        const int fuel = k.fuel, pollutant = k.pollutant;
        Typed(j, QStringLiteral("pollutant/%1/%2").arg(fuel).arg(pollutant), k.factor,
              [fuel, pollutant](const CaseModel& c) { return Num(c.PollutantFactors(fuel, pollutant)); });
    }
    ClickNodeForModal(34, [years](platform::Form& d) {
        auto& f = static_cast<frmPolutantTolerance&>(d);
        for (int y = 1; y <= years; ++y)
            TypeIntoCell(f.PEGrid, f.txtEditar, y - 1, 1, "150");
    });
    for (int y = 1; y <= years; ++y)
        Typed(j, QStringLiteral("tolerance/1/%1").arg(y), "150", [y](const CaseModel& c) { return Num(c.PollutantTolerance(1, y)); });

    // Transmission losses of the shared electric load 1.
    ClickNodeForModal(37, [](platform::Form& d) {
        auto& f = static_cast<frmTransmissionLosses&>(d);
        TypeIntoCell(f.PEGrid, f.txtEditar, 0, 1, "0.05");
        Press(f.cmdOK);
    });
    Typed(j, "losses/1/1", "0.05", [](const CaseModel& c) { return Num(c.TransmissionLosses(1, 1)); });

    // The wind turbine: 2500 full-load hours, 3000 MWh a year at most.
    ClickNodeForModal(28, [](platform::Form& d) {
        auto& f = static_cast<frmFactors1&>(d);
        TypeIntoCell(f.MSFlexGridOTF, f.txtEditar, 2, 1, "2500");
        Press(f.cmdOK);
    });
    Typed(j, "availability/3", "2500", [](const CaseModel& c) { return Num(c.AvailabilityFactor(3)); });
    ClickNode(main.TreeViewExplanatoryG1, 29);
    Settle();
    {
        frmExplanatory1& f = *static_cast<frmExplanatory1*>(platform::FindLoadedForm("frmExplanatory1"));
        ASSERT_EQ(f.msfExplanatoryVariables1T->Rows(), years);
        for (int y = 1; y <= years; ++y) {
            TypeIntoCell(f.msfExplanatoryVariables1T, f.txtEditar, y - 1, 2, "3000");
            Typed(j, QStringLiteral("techyear/8/3/%1").arg(y), "3000", [y](const CaseModel& c) { return Num(c.TechYearData(8, 3, y)); });
        }
    }

    // The renewable share: 10 % in the first year, growing by 5 % a year, filled from the
    // keyboard: a click into the rate, the rate typed, Tab to "<<", Space, Tab to OK, Space.
    ClickNodeForModal(65, [](platform::Form& d) {
        auto& f = static_cast<frmFactors1&>(d);
        TypeIntoCell(f.MSFlexGridOTF, f.txtEditar, 0, 1, "10");
        Press(EditOf(f.txtGrowthRate));
        TypeInto(EditOf(f.txtGrowthRate), "5");
        Key(f.focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(f.focusWidget(), f.btnGrRate) << f.focusWidget()->metaObject()->className();
        Key(f.focusWidget(), Qt::Key_Space, " ");
        Key(f.focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(f.focusWidget(), f.cmdOK) << f.focusWidget()->metaObject()->className();
        Key(f.focusWidget(), Qt::Key_Space, " ");
        EXPECT_FALSE(f.isVisible());
    });
    double share = 10;
    for (int y = 1; y <= years; ++y, share *= 1.05)
        Typed(j, QStringLiteral("resshare/%1").arg(y), Num(std::round(share * 1000) / 1000),
              [y](const CaseModel& c) { return Num(std::round(c.MinResShare(y) * 1000) / 1000); });

    // A column made in the data maker (500 + 10 x for the 15 rows of years and intervals), copied
    // from its popup and pasted into the old town's demand of centralised load 1.
    main.btnDatagenerator->click();
    Settle();
    auto* maker = static_cast<frmDataGenerator*>(platform::FindLoadedForm("frmDataGenerator"));
    ASSERT_NE(maker, nullptr);
    for (int k = 0; k < years * intervals - 10; ++k)
        Press(maker->btnDown);   // "down" the list: one row more
    QLineEdit* formula = maker->cboEquation->Widget()->lineEdit();
    TypeInto(formula, "500+10*x");
    Press(maker->btnWholeRange);
    Press(maker->btnCal);
    ASSERT_EQ(maker->PEGrid->TextMatrix(years * intervals - 1, 1), "650");
    j.Shot(maker, "data-maker");
    ClickCell(maker->PEGrid, 0, 1, Qt::RightButton);
    Settle();
    ChoosePopup("Copy");
    maker->close();
    Settle();

    // Demands by load, sector, year and interval (rows year by year, interval by interval).
    ClickNodeForModal(38, [&j, years, intervals](platform::Form& d) {
        auto& f = static_cast<frmExplanatory3&>(d);
        EXPECT_EQ(f.cbLoad->Text(), "1");
        EXPECT_EQ(f.cbSector->Text(), "Old town");
        ClickCell(f.PEGrid, 0, 2);
        ClickCell(f.PEGrid, 0, 2, Qt::RightButton);
        Settle();
        ChoosePopup("Paste");
        // The pasted value shows as the dialog shows its values.
        EXPECT_EQ(f.PEGrid->TextMatrix(years * intervals - 1, 2), "650.000");
        j.Shot(&f, "demands");
        userinput::Pick(f.cbSector, 1);
        EXPECT_EQ(f.cbSector->Text(), "Harbour");
        for (int r = 0; r < years * intervals; ++r)
            TypeIntoCell(f.PEGrid, f.txtEditar, r, 2, "300");
        userinput::Pick(f.cbLoad, 1);
        EXPECT_EQ(f.cbSector->Text(), "Harbour");
        for (int r = 0; r < years * intervals; ++r)
            TypeIntoCell(f.PEGrid, f.txtEditar, r, 2, "200");
        Press(f.cmdOK);
    });
    for (int y = 1; y <= years; ++y)
        for (int i = 1; i <= intervals; ++i) {
            const int x = (y - 1) * intervals + i;
            Typed(j, QStringLiteral("demand/1/1/1/%1/%2").arg(y).arg(i), QString::number(500 + 10 * x),
                  [y, i](const CaseModel& c) { return Num(c.DemandLDC(1, 1, 1, y, i)); });
            Typed(j, QStringLiteral("demand/1/1/3/%1/%2").arg(y).arg(i), "300", [y, i](const CaseModel& c) { return Num(c.DemandLDC(1, 1, 3, y, i)); });
            Typed(j, QStringLiteral("demand/1/2/3/%1/%2").arg(y).arg(i), "200", [y, i](const CaseModel& c) { return Num(c.DemandLDC(1, 2, 3, y, i)); });
        }
    // Heat of the old town, and the engine demands of sector 2.
    ClickNodeForModal(39, [years, intervals](platform::Form& d) {
        auto& f = static_cast<frmExplanatory3&>(d);
        for (int r = 0; r < years * intervals; ++r)
            TypeIntoCell(f.PEGrid, f.txtEditar, r, 2, "400");
        Press(f.cmdOK);
    });
    for (const auto& [node, typed] : {std::pair{40, "100"}, {41, "80"}}) {
        const char* const value = typed;
        ClickNodeForModal(node, [years, intervals, value](platform::Form& d) {
            auto& f = static_cast<frmExplanatory4&>(d);
            EXPECT_EQ(f.cbSector->Text(), "Services");
            for (int r = 0; r < years * intervals; ++r)
                TypeIntoCell(f.PEGrid, f.txtEditar, r, 2, value);
            Press(f.cmdOK);
        });
    }
    for (int y = 1; y <= years; ++y)
        for (int i = 1; i <= intervals; ++i) {
            Typed(j, QStringLiteral("demand/2/1/1/%1/%2").arg(y).arg(i), "400", [y, i](const CaseModel& c) { return Num(c.DemandLDC(2, 1, 1, y, i)); });
            Typed(j, QStringLiteral("engine/1/2/%1/%2").arg(y).arg(i), "100", [y, i](const CaseModel& c) { return Num(c.OtherDemand(1, 2, y, i)); });
            Typed(j, QStringLiteral("engine/2/2/%1/%2").arg(y).arg(i), "80", [y, i](const CaseModel& c) { return Num(c.OtherDemand(2, 2, y, i)); });
        }

    // Every value typed is in the case now.
    for (auto it = j.typed.begin(); it != j.typed.end(); ++it)
        EXPECT_EQ(Fields()[it.key()](m), it.value()) << it.key().toStdString();
}

namespace {

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// What every window the case was entered in shows of it, one entry per window, page or choice,
// each opened as the user opens it and closed by its close box (the child windows stay).
QStringList ShownInTheWindows()
{
    QStringList out;
    mdiMain& main = Main();
    auto grid = [&out](const QString& what, const FlexGrid& g) { out << what + ": " + Cells(g); };

    frmParameters* setup = OpenSetUp();
    if (!setup) {
        ADD_FAILURE() << "no set-up window";
        return out;
    }
    frmParameters& p = *setup;
    QString boxes = p.txtTimePeriod->Text() + "|" + p.txtTimeIntervals->Text();
    for (int s = 1; s <= 20; ++s)
        boxes += "|" + p.ckbTechnology[s]->Caption() + "=" + QString::number(p.ckbTechnology[s]->value());
    out << "setup: " + boxes;
    PressForModal(p.cmdTechnologies, [&out](platform::Form& f) {
        auto& t = static_cast<frmTechnologies&>(f);
        QString shown;
        for (int s = 1; s <= 20; ++s) {
            shown += "|" + t.txtTech[s]->Text() + "=" + QString::number(t.cbRES[s]->value()) + ":";
            for (TechnologyRole role : AllRoles)
                shown += Flag(!t.RoleCell(role, s)->Picture().IsNull());
        }
        out << "technologies: " + shown;
    });
    PressForModal(p.cmdEnergySectors, [&out](platform::Form& f) {
        auto& w = static_cast<frmSectors&>(f);
        QString shown;
        for (int s = 1; s <= 10; ++s)
            shown += "|" + w.txtSector1[s]->Text() + ":" + Flag(!w.TagCell(SectorTag::Transport, s)->Picture().IsNull()) +
                     Flag(!w.TagCell(SectorTag::Desalination, s)->Picture().IsNull());
        out << "sectors: " + shown;
    });
    PressForModal(p.cmdFuels, [&out](platform::Form& f) {
        auto& o = static_cast<frmFuelsOverview&>(f);
        QString shown = o.txtNumber->Text();
        for (int k = 1; k <= 18; ++k)
            shown += "|" + o.txtTech[k]->Text() + "=" + QString::number(o.cbRES[k]->value());
        out << "fuels: " + shown;
    });
    PressForModal(p.cmdPrimEnergy, [&](platform::Form& f) { grid("sources", *static_cast<frmPrimaryEnergy&>(f).PEGrid); });
    for (int mode : {1, 2})
        PressForModal(p.cmdTechSec[mode], [&](platform::Form&) { grid(QStringLiteral("table %1").arg(mode), *frmTables::instance().MSFlexGrid1); });
    PressForModal(p.cmdTechSec[3], [&](platform::Form& f) {
        auto& t = static_cast<frmTablesOther&>(f);
        QString switches;
        for (int s = 1; s <= 10; ++s)
            switches += Flag(!t.picMaskH1[s]->Picture().IsNull()) + Flag(!t.picMaskH2[s]->Picture().IsNull());
        grid("engine table " + switches, *t.MSFlexGrid1);
    });

    // The child windows of the tree.
    for (int node : {5, 7, 9, 29}) {
        ClickNode(main.TreeViewExplanatoryG1, node);
        Settle();
        if (auto* f = static_cast<frmExplanatory1*>(platform::FindLoadedForm("frmExplanatory1")))
            grid(QStringLiteral("node %1").arg(node), *f->msfExplanatoryVariables1T);
    }
    ClickNode(main.TreeViewExplanatoryG1, 10);
    Settle();
    if (frmFuelCosts* f = frmFuelCosts::loaded())
        grid("fuel costs", *f->msfExplanatoryVariables1T);

    // The dialogs of the tree.
    for (int node : {13, 14, 15})
        ClickNodeForModal(node, [&out, node](platform::Form& f) {
            out << QStringLiteral("node %1: ").arg(node) + static_cast<frmFactors&>(f).txt->Text();
        });
    for (int node : {6, 28, 65})
        ClickNodeForModal(node, [&, node](platform::Form& f) { grid(QStringLiteral("node %1").arg(node), *static_cast<frmFactors1&>(f).MSFlexGridOTF); });
    ClickNodeForModal(30, [&](platform::Form& f) {
        auto& d = static_cast<frmSpecificFuelConsumption&>(f);
        for (int e = 1; e <= 9; ++e) {
            ClickNode(d.trTech, e + 1);
            grid(QStringLiteral("consumption %1").arg(e), *d.msfFuels);
        }
    });
    ClickNodeForModal(31, [&](platform::Form& f) {
        auto& d = static_cast<frmFuelMixes1&>(f);
        for (int k = 0; k < d.cbTech->ListCount(); ++k) {
            userinput::Pick(d.cbTech, k);
            grid("mix " + d.cbTech->Text(), *d.PEGrid);
        }
    });
    ClickNodeForModal(32, [&](platform::Form& f) {
        auto& d = static_cast<frmFuelBounds&>(f);
        userinput::Pick(d.cbFuel, 1);
        grid("bounds " + d.cbFuel->Text(), *d.PEGrid);
    });
    ClickNodeForModal(33, [&](platform::Form& f) {
        auto& d = static_cast<frmPolutantFactors&>(f);
        for (int fuel : {2, 4}) {
            ClickNode(d.trTech, fuel + 1);
            grid(QStringLiteral("pollutants of fuel %1").arg(fuel), *d.msfPolutants);
        }
    });
    ClickNodeForModal(34, [&](platform::Form& f) { grid("tolerance", *static_cast<frmPolutantTolerance&>(f).PEGrid); });
    ClickNodeForModal(37, [&](platform::Form& f) { grid("losses", *static_cast<frmTransmissionLosses&>(f).PEGrid); });
    for (int node : {38, 39})
        ClickNodeForModal(node, [&, node](platform::Form& f) {
            auto& d = static_cast<frmExplanatory3&>(f);
            for (int l = 0; l < d.cbLoad->ListCount(); ++l) {
                userinput::Pick(d.cbLoad, l);
                for (int s = 0; s < d.cbSector->ListCount(); ++s) {
                    userinput::Pick(d.cbSector, s);
                    grid(QStringLiteral("node %1 load %2 in %3").arg(node).arg(d.cbLoad->Text(), d.cbSector->Text()), *d.PEGrid);
                }
            }
        });
    for (int node : {40, 41})
        ClickNodeForModal(node, [&, node](platform::Form& f) {
            auto& d = static_cast<frmExplanatory4&>(f);
            for (int s = 0; s < d.cbSector->ListCount(); ++s) {
                userinput::Pick(d.cbSector, s);
                grid(QStringLiteral("node %1 in %2").arg(node).arg(d.cbSector->Text()), *d.PEGrid);
            }
        });
    return out;
}

}  // namespace

void SaveAndReopen(Journey& j)
{
    const QStringList before = ShownInTheWindows();
    ASSERT_EQ(before.size(), 46);

    // File > Save under a new name, File > New, File > Open.
    j.casePath = QDir(j.folder).filePath(QStringLiteral("island plan.zeltan"));
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(j.casePath);
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("Save")});
        ASSERT_TRUE(QFileInfo::exists(j.casePath));
        EXPECT_FALSE(theApp().CaseDirty);
    }
    {
        ScriptedDialogs dialogs;
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("New")});
        EXPECT_EQ(theCase().GamsTechnologyCount, 0);
        dialogs.ExpectOpenFile(j.casePath);
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("Open")});
        EXPECT_TRUE(dialogs.asked().size() == 1u) << dialogs.prompts().join('\n').toStdString();
    }
    ASSERT_EQ(theApp().CasePath, j.casePath);

    // Every window shows again what it showed before.
    const QStringList after = ShownInTheWindows();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
    // ... and that is what was typed.
    const struct {
        const char* window;
        const char* shows;
    } seen[] = {
        {"setup: ", "5|3|1 - Steam turbine=1|2 - Gas engine=1|"},
        {"technologies: ", "|Gas engine=0:01000|"},
        {"technologies: ", "|Wind turbine=1:00100|"},
        {"sectors: ", "|Old town:00|Services:00|Harbour:00|"},
        {"fuels: ", "|Olive pits=1|"},
        {"sources: ", "Sunflower,Vegetable oil,1.2,t/ha"},
        {"node 7: ", "1200.000,"},
        {"node 7: ", "1062.351,"},
        {"node 13: ", "6"},
        {"node 65: ", "12.155"},
        {"mix diesel_Diesel_engine: ", "Diesel motor,80.0,80.0,80.0,80.0,80.0,Olive pits,20.0"},
        {"bounds Coal: ", ",10,20000,2            ,10,20400,"},
        {"node 38 load 1 in Old town: ", ",650"},
        {"losses: ", "0.05"},
    };
    for (const auto& k : seen) {
        const QStringList shown = after.filter(QString::fromLatin1(k.window));
        ASSERT_FALSE(shown.isEmpty()) << k.window;
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&k](const QString& s) { return s.contains(QString::fromLatin1(k.shows)); }))
            << k.window << " does not show " << k.shows << ": " << shown.join('\n').toStdString();
    }

    // The case file read with the program's reader holds every value as typed.
    QFile file(j.casePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CaseModel read;
    AppState app;
    NewCase(read, app);
    const CaseReadResult result = ReadCaseFile(read, file.readAll());
    ASSERT_EQ(result.status, CaseReadStatus::Ok) << result.message.toStdString();
    for (auto it = j.typed.begin(); it != j.typed.end(); ++it) {
        const auto field = Fields().find(it.key());
        ASSERT_NE(field, Fields().end()) << it.key().toStdString();
        EXPECT_EQ(field->second(read), it.value()) << it.key().toStdString();
    }
}

}  // namespace journey
