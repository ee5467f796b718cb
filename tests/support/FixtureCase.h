#pragma once
// The small case the end-to-end runs share, also shipped as the program's sample case: steam
// turbine (slot 1) and wind turbine (slot 4, renewable) share distributed load 1 of sector 1, the
// steam turbine alone serves distributed load 2 of sector 2; three years, two intervals.

#include "casemodel/CaseModel.h"

#include <QList>

namespace fixtures {

// Puts the fixture's data into m, a new case (NewCase) of the standard configuration.
void FillFixtureCase(zeltan::CaseModel& m);

// Selects the slots given (ascending) and no other, as the set-up window does: the selection
// lists and the engines' positions in them follow.
void SelectSlots(zeltan::CaseModel& m, const QList<int>& picked);

}  // namespace fixtures
