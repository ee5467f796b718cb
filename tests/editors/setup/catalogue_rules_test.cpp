// The rules of the set-up window and the catalogues without a window: the selection lists and the
// role positions, role and tag moves, the count steps, the edits' CaseDirty, the question before a
// rebuild and the element report.
#include "TestEnv.h"
#include "casemodel/NewCase.h"
#include "casemodel/TechnologySet.h"
#include "editors/setup/CatalogueRules.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace zeltan;

namespace {

class CatalogueRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewCase(m, app);
        app.CaseDirty = false;
    }
    void Tick(std::initializer_list<int> numbers, bool on = true)
    {
        for (int s : numbers)
            SetTechnologySelected(m, app, s, on);
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> out;
        for (int k = 1; k <= m.SelectedTechnologyCount; ++k)
            out.push_back(m.SelectedTechnologyNumbers(k));
        return out;
    }
    std::vector<int> Positions() const
    {
        std::vector<int> out;
        for (TechnologyRole r : AllRoles)
            out.push_back(RoleSelIndex(m, r));
        return out;
    }
    CaseModel m;
    AppState app;
};

}  // namespace

TEST_F(CatalogueRules, SpinStepsClampAtTheirBounds)
{
    // {start, up, button, expected}: the horizon 1..20, the intervals 1..8, the fuels 1..18.
    struct Case {
        int start;
        bool up;
        int button;
        int expected;
    };
    const Case years[] = {{15, true, 2, 20}, {15, false, 2, 5}, {5, false, 2, 1}, {20, true, 1, 20},
                          {1, false, 1, 1},  {3, true, 1, 4},   {3, false, 4, 2}};
    for (const Case& c : years) {
        m.YearCount = c.start;
        app.CaseDirty = false;
        StepYearCount(m, app, c.up, c.button);
        EXPECT_EQ(m.YearCount, c.expected) << c.start << (c.up ? " >" : " <") << c.button;
        EXPECT_TRUE(app.CaseDirty);
    }
    for (int start = 1; start <= 8; ++start) {
        m.IntervalCount = start;
        StepIntervalCount(m, app, true, 2);
        EXPECT_EQ(m.IntervalCount, 8) << start;
    }
    m.IntervalCount = 4;
    StepIntervalCount(m, app, false, 2);
    EXPECT_EQ(m.IntervalCount, 1);

    const Case fuels[] = {{12, true, 2, 18}, {15, false, 2, 5}, {5, false, 2, 1}, {18, true, 1, 18},
                          {1, false, 1, 1},  {15, true, 1, 16}};
    for (const Case& c : fuels) {
        m.FuelCount = c.start;
        app.CaseDirty = false;
        StepFuelCount(m, app, c.up, c.button);
        EXPECT_EQ(m.FuelCount, c.expected) << c.start << (c.up ? " >" : " <") << c.button;
        // Only a change is a change of the case.
        EXPECT_EQ(app.CaseDirty, c.start != c.expected) << c.start;
    }
}

TEST_F(CatalogueRules, TicksRebuildTheListsInSlotOrderAndEveryRolePosition)
{
    m.YearCount = 3;
    m.IntervalCount = 4;
    m.GamsTechnologyCount = 2;
    m.RenewableElementCount = 2;
    Tick({7, 3});
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 7}));
    EXPECT_EQ(m.SelectedTechnologyNames(1), m.TechnologyTable(3).Name);
    EXPECT_EQ(m.SelectedTechnologyNames(2), m.TechnologyTable(7).Name);
    EXPECT_EQ(m.SelectedTechnologyCount, 2);
    EXPECT_EQ(m.YearElementRows, 6);
    EXPECT_EQ(m.YearElementIntervalRows, 24);
    EXPECT_EQ(m.RenewableElementCount, 0);
    EXPECT_TRUE(app.CaseDirty);

    // Roles on slots 16, 17, 4, 9, 5 (a new case). Each selection change recomputes all five,
    // also Wind, Solar and Photovoltaic.
    ASSERT_EQ(std::vector<int>({m.DieselTechnology, m.OttoTechnology, m.WindTechnology, m.SolarTechnology,
                                m.PhotovoltaicTechnology}),
              (std::vector<int>{16, 17, 4, 9, 5}));
    Tick({4, 9, 16});  // selection 3, 4, 7, 9, 16
    EXPECT_EQ(Positions(), (std::vector<int>{5, 0, 2, 4, 0}));
    Tick({1, 5});  // 1, 3, 4, 5, 7, 9, 16: every position moves on
    EXPECT_EQ(Positions(), (std::vector<int>{7, 0, 3, 6, 4}));
    Tick({4}, false);  // 1, 3, 5, 7, 9, 16
    EXPECT_EQ(Positions(), (std::vector<int>{6, 0, 0, 5, 3}));
    // Unticking everything leaves every position 0.
    Tick({1, 3, 5, 7, 9, 16}, false);
    EXPECT_EQ(m.SelectedTechnologyCount, 0);
    EXPECT_EQ(Positions(), (std::vector<int>{0, 0, 0, 0, 0}));
    // A tick of a box already ticked counts it once.
    Tick({2});
    Tick({2});
    EXPECT_EQ(Numbers(), (std::vector<int>{2}));
}

TEST_F(CatalogueRules, RolesMoveOnlyToFreeSlots)
{
    Tick({2, 3, 12, 15});
    app.CaseDirty = false;
    // Onto the role's own slot, onto another role's slot and outside 1..20: refused.
    for (int slot : {4, 16, 17, 9, 5, 0, 21}) {
        EXPECT_FALSE(MoveRole(m, app, TechnologyRole::Wind, slot)) << slot;
        EXPECT_EQ(m.WindTechnology, 4);
    }
    EXPECT_FALSE(app.CaseDirty);
    // Wind to the free slot 12, the third selected technology.
    EXPECT_TRUE(MoveRole(m, app, TechnologyRole::Wind, 12));
    EXPECT_EQ(m.WindTechnology, 12);
    EXPECT_EQ(m.WindSelIndex, 3);
    EXPECT_TRUE(app.CaseDirty);
    // To a free slot that is not selected: position 0; the old slot 12 is free again.
    EXPECT_TRUE(MoveRole(m, app, TechnologyRole::Wind, 11));
    EXPECT_EQ(m.WindSelIndex, 0);
    EXPECT_TRUE(MoveRole(m, app, TechnologyRole::Photovoltaic, 12));
    EXPECT_EQ(m.PhotovoltaicSelIndex, 3);
    // A role a case file left outside the slots is shown nowhere and moves at the first click.
    m.SolarTechnology = 0;
    EXPECT_FALSE(SlotHoldsRole(m, 9));
    EXPECT_TRUE(MoveRole(m, app, TechnologyRole::Solar, 15));
    EXPECT_EQ(m.SolarSelIndex, 4);
}

TEST_F(CatalogueRules, SectorTagsNeverShareASector)
{
    ASSERT_EQ(m.TransportSector, 4);
    ASSERT_EQ(m.DesalinationSector, 5);
    EXPECT_FALSE(MoveSectorTag(m, app, SectorTag::Transport, 5));
    EXPECT_FALSE(MoveSectorTag(m, app, SectorTag::Desalination, 4));
    EXPECT_FALSE(MoveSectorTag(m, app, SectorTag::Transport, 11));
    EXPECT_TRUE(MoveSectorTag(m, app, SectorTag::Transport, 4));   // its own sector: no change
    EXPECT_FALSE(app.CaseDirty);
    EXPECT_TRUE(MoveSectorTag(m, app, SectorTag::Transport, 7));
    EXPECT_EQ(m.TransportSector, 7);
    EXPECT_EQ(m.DesalinationSector, 5);
    EXPECT_TRUE(app.CaseDirty);
    // Exchanging the two goes through a third sector.
    EXPECT_TRUE(MoveSectorTag(m, app, SectorTag::Desalination, 1));
    EXPECT_TRUE(MoveSectorTag(m, app, SectorTag::Transport, 5));
    EXPECT_TRUE(MoveSectorTag(m, app, SectorTag::Desalination, 7));
    EXPECT_EQ(std::pair(m.TransportSector, m.DesalinationSector), std::pair(5, 7));
    // A tag outside the list moves at the first click.
    m.DesalinationSector = 15;
    EXPECT_TRUE(MoveSectorTag(m, app, SectorTag::Desalination, 2));
    EXPECT_EQ(m.DesalinationSector, 2);
}

TEST_F(CatalogueRules, EditsMarkTheCaseOnlyWhenTheyChangeIt)
{
    const QString name = m.TechnologyTable(3).Name;
    const struct {
        const char* what;
        std::function<void()> same, changed;
    } edits[] = {
        {"technology name", [&] { RenameTechnology(m, app, 3, name); }, [&] { RenameTechnology(m, app, 3, ""); }},
        {"renewable", [&] { SetTechnologyRenewable(m, app, 3, m.TechnologyTable(3).Renewable); },
         [&] { SetTechnologyRenewable(m, app, 3, !m.TechnologyTable(3).Renewable); }},
        {"sector name", [&] { RenameSector(m, app, 2, m.SectorNames(2)); }, [&] { RenameSector(m, app, 2, "x"); }},
        {"fuel name", [&] { RenameFuel(m, app, 16, m.FuelNames(16)); }, [&] { RenameFuel(m, app, 16, "Peat"); }},
        {"biofuel", [&] { SetFuelBiofuel(m, app, 1, m.FuelIsBiofuel(1)); },
         [&] { SetFuelBiofuel(m, app, 1, !m.FuelIsBiofuel(1)); }},
    };
    for (const auto& e : edits) {
        app.CaseDirty = false;
        e.same();
        EXPECT_FALSE(app.CaseDirty) << e.what;
        e.changed();
        EXPECT_TRUE(app.CaseDirty) << e.what;
    }
    EXPECT_EQ(m.TechnologyTable(3).Name, "");
    EXPECT_EQ(m.FuelNames(16), "Peat");
}

TEST_F(CatalogueRules, ARebuildAsksOnlyWhenItWouldWipeValues)
{
    EXPECT_FALSE(PerElementDataPresent(m));
    const std::vector<std::pair<const char*, std::function<void()>>> values = {
        {"TechYearData", [&] { m.TechYearData(2, 3, 4) = 1.5; }},
        {"TechnologyFuel used", [&] { m.TechnologyFuel(1, 2).Used = true; }},
        {"TechnologyFuel consumption", [&] { m.TechnologyFuel(20, 18).SpecificConsumption = 0.3; }},
        {"FuelMixPercent", [&] { m.FuelMixPercent(3, 1, 1) = 50; }},
        {"ConstraintBalance", [&] { m.ConstraintBalance(1, 1, 1, 1, 1) = -2; }},
        {"TechnologyServesDemand", [&] { m.TechnologyServesDemand(1, 2, 3) = true; }},
        {"AvailabilityFactor", [&] { m.AvailabilityFactor(20) = 0.9; }},
        {"JobCreation", [&] { m.JobCreation(1) = 3; }},
    };
    for (const auto& [what, put] : values) {
        NewCase(m, app);
        put();
        EXPECT_TRUE(PerElementDataPresent(m)) << what;
    }
    // The rebuild marks the case and clears the values.
    app.CaseDirty = false;
    RebuildTechnologySet(m, app);
    EXPECT_TRUE(app.CaseDirty);
    EXPECT_FALSE(PerElementDataPresent(m));
}

TEST_F(CatalogueRules, ElementReportHasSevenLinesPerElementAtFixedColumns)
{
    const int wind = m.WindTechnology;
    Tick({wind});
    m.ElectricAssignment(wind, 2, 1) = LoadAssignment{1, 3};   // centralised load 3 of sector 2
    m.ThermalAssignment(wind, 6, 2) = LoadAssignment{2, 1};    // space heating load 1 of sector 6
    RebuildTechnologySet(m, app);
    ASSERT_EQ(m.GamsTechnologyCount, 2);

    const QString dir = testenv::FreshDir("report");
    const QString path = dir + "/sub/report.txt";   // a missing folder is made
    const ElementReportOutcome out = WriteElementReport(m, path);
    ASSERT_TRUE(out.written) << qPrintable(out.error);
    EXPECT_EQ(out.unmappable, 0);
    const QString text = platform::Ansi::Decode(*platform::ReadFileBytes(path));
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 15);   // 2 x 7 and the empty rest after the last CR LF
    const QString pad9(9, ' ');
    auto line = [&](const char* label, const char* value) {
        return (pad9 + label).leftJustified(39, ' ') + value;
    };
    const QStringList expected = {
        "", m.ElementNames(1), line("Type:", "Electric"), line("Kind of power demand:", "centr"),
        line("Load:", "3"), line("Sector:", "2"), "",
        "", m.ElementNames(2), line("Type:", "Thermal"), line("Kind of power demand:", qPrintable(m.ThermalDemandKeywords(2))),
        line("Load:", "1"), line("Sector:", "6"), "", ""};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines[2].indexOf("Type:"), 9);
    EXPECT_EQ(lines[2].indexOf("Electric"), 39);
    EXPECT_TRUE(m.ElementNames(1).startsWith("centr_"));

    // The fixed file lies in the data folder.
    EXPECT_EQ(platform::HostPath(ElementReportPath()), platform::DataFolder() + "/element_report.txt");
    // A technology renamed after the build: the names still come apart.
    m.TechnologyTable(wind).Name = "Wind park";
    EXPECT_TRUE(WriteElementReport(m, path).written);
    // A name the code page cannot hold is written as "?" and counted (once in each element).
    m.TechnologyTable(wind).Name = QString::fromUtf8("Wind \u4e2d");
    RebuildTechnologySet(m, app);
    EXPECT_EQ(WriteElementReport(m, path).unmappable, 2);
    // A folder in the way: not written, and said so.
    const ElementReportOutcome blocked = WriteElementReport(m, dir);
    EXPECT_FALSE(blocked.written);
    EXPECT_FALSE(blocked.error.isEmpty());
}

TEST(CatalogueCaptions, NumbersWithoutLeadingBlanks)
{
    EXPECT_EQ(TechnologyBoxCaption(7, "Wind turbine"), "7 - Wind turbine");
    EXPECT_EQ(TechnologyBoxCaption(12, ""), "12 - ");
    EXPECT_EQ(TechnologyRowCaption(7), "Technology 7");
    EXPECT_EQ(SectorRowCaption(10), "Sector 10");
    EXPECT_EQ(FuelRowCaption(18), "Fuel 18");
}
