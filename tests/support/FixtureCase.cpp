/*
 * Fills a case model in code with a small two-technology case and, separately, changes which
 * technology slots are selected. Both functions set the selection count, call SizeSelectionArrays
 * and only then write the number and name lists, which count from 1. The fixture stores its load
 * assignments before BuildTechnologySet and writes the data of the elements after it.
 */
#include "FixtureCase.h"

#include "casemodel/TechnologySet.h"

namespace fixtures {

using namespace zeltan;

void FillFixtureCase(CaseModel& m)
{
    const int chosen[] = {1, 4};
    m.SelectedTechnologyCount = 2;
    SizeSelectionArrays(m);
    for (int k = 1; k <= 2; ++k) {
        const int t = chosen[k - 1];
        m.SelectedTechnologyNumbers(k) = t;
        m.SelectedTechnologyNames(k) = m.TechnologyTable(t).Name;
        m.TechnologyTable(t).Selected = true;
    }
    m.ElectricAssignment(1, 1, 1) = {2, 1};
    m.ElectricAssignment(4, 1, 1) = {2, 1};
    m.ElectricAssignment(1, 2, 1) = {2, 2};
    BuildTechnologySet(m);

    m.YearCount = 3;
    m.IntervalCount = 2;
    m.OperationTimeFraction(1) = 3000;
    m.OperationTimeFraction(2) = 5760;
    m.DiscountRate = 5;
    // The element count and codes are read from the model here, so this loop has to follow
    // BuildTechnologySet.
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        const bool wind = m.ElementTechnologyCode(j) == 4;
        for (int y = 1; y <= 3; ++y) {
            m.TechYearData(1, j, y) = wind ? 0 : 100;
            m.TechYearData(2, j, y) = wind ? 1200 : 800;
            m.TechYearData(4, j, y) = wind ? 20 : 30;
            m.TechYearData(8, j, y) = wind ? 2000 : 0;
        }
        if (!wind)
            m.TechnologyFuel(j, 2) = {true, 0.4};
    }
    for (int y = 1; y <= 3; ++y) {
        m.FuelCosts(1, 2, y) = 60;
        for (int i = 1; i <= 2; ++i) {
            // Year 3, interval 2 gives 500 + 300 + 100 = 900.
            m.DemandLDC(1, 1, 1, y, i) = 500 + 100 * y + 50 * i;
            m.DemandLDC(3, 1, 1, y, i) = 50;
            m.DemandLDC(1, 2, 2, y, i) = 200;
        }
    }
}

void SelectSlots(CaseModel& m, const QList<int>& picked)
{
    for (int t = 1; t <= MaxTechnologies; ++t)
        m.TechnologyTable(t).Selected = picked.contains(t);
    m.SelectedTechnologyCount = int(picked.size());
    SizeSelectionArrays(m);
    for (int i = 1; i <= m.SelectedTechnologyCount; ++i) {
        m.SelectedTechnologyNumbers(i) = picked[i - 1];
        m.SelectedTechnologyNames(i) = m.TechnologyTable(picked[i - 1]).Name;
    }
    // indexOf gives -1 for a slot not picked, so its position becomes 0; picked {1, 16} with
    // diesel slot 16 gives 1 + 1 = 2.
    m.DieselSelIndex = int(picked.indexOf(m.DieselTechnology)) + 1;
    m.OttoSelIndex = int(picked.indexOf(m.OttoTechnology)) + 1;
}

}  // namespace fixtures
