#pragma once
// What keeps a case from being run: values that the include files cannot carry or that the
// modelling system would refuse. The runner checks them before it writes anything, so that the
// user learns which value to change and where, instead of a failed run.

#include "casemodel/CaseModel.h"

#include <QStringList>

namespace zeltan {

// One sentence per problem, each naming the value and the window where it is changed; empty
// when the case can be run. Looks at the entries that name an unknown source, fuel, load or
// sector (UnknownCaseEntries), and the fuel names (distinct, and without "," "/" or tab).
QStringList CaseRunProblems(const CaseModel& m);

}  // namespace zeltan
