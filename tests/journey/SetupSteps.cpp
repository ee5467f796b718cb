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
#include "shell/mdiMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace journey {

using namespace zeltan;
using namespace userinput;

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
        j.Shot(&w, "sources");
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
    PressForModal(p.cmdTechSec[3], [&j](platform::Form& f) {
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
        j.Shot(&t, "engine-table");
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

void FillInputs(Journey&)
{
    // Stands in for the inputs through the tree until that road is walked: costs and demands the
    // elements can meet.
    CaseModel& m = theCase();
    m.OperationTimeFraction(1) = 2000;
    m.OperationTimeFraction(2) = 3000;
    m.OperationTimeFraction(3) = 3760;
    m.DiscountRate = 5;
    for (int e = 1; e <= m.GamsTechnologyCount; ++e)
        for (int y = 1; y <= m.YearCount; ++y) {
            m.TechYearData(2, e, y) = 800 + 100 * e;
            m.TechYearData(4, e, y) = 30 + e;
        }
    for (int y = 1; y <= m.YearCount; ++y)
        for (int i = 1; i <= m.IntervalCount; ++i) {
            m.DemandLDC(1, 1, 1, y, i) = 500 + 50 * y;
            m.DemandLDC(1, 1, 3, y, i) = 300;
            m.DemandLDC(1, 2, 3, y, i) = 200;
            m.DemandLDC(2, 1, 1, y, i) = 400;
            m.OtherDemand(1, 2, y, i) = 100;
            m.OtherDemand(2, 2, y, i) = 80;
        }
}

void SaveAndReopen(Journey& j)
{
    j.casePath = QDir(j.folder).filePath(QStringLiteral("journey.zeltan"));
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(j.casePath);
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("Save")});
        ASSERT_TRUE(QFileInfo::exists(j.casePath));
    }
    {
        ScriptedDialogs dialogs;
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("New")});
        dialogs.ExpectOpenFile(j.casePath);
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("Open")});
    }
    EXPECT_EQ(zeltan::theApp().CasePath, j.casePath);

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
