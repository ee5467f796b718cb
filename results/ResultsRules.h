#pragma once
// Rules of the results window that need no window: the slot of a base technology by its name,
// used when capacities come back from a worksheet.

#include "casemodel/CaseModel.h"

#include <QString>

namespace zeltan {

// The first slot 1 to 20 whose technology name equals name exactly (letter case counts); 0 when
// none does.
int FindTechnologyNumber(const CaseModel& m, const QString& name);

}  // namespace zeltan
