/*
 * Finds a slot by scanning the names upward from 1.
 */
#include "results/ResultsRules.h"

namespace zeltan {

int FindTechnologyNumber(const CaseModel& m, const QString& name)
{
    // IsAllocated is tested first, so UBound is asked only of an allocated table.
    for (int i = 1; m.TechnologyTable.IsAllocated() && i <= 20 && i <= m.TechnologyTable.UBound(1); ++i)
        if (m.TechnologyTable(i).Name == name)
            return i;
    return 0;
}

}  // namespace zeltan
