// Step 5: the case solved by the modelling system, its plan read, printed and exported.
#include "Journey.h"

#include <gtest/gtest.h>

namespace journey {

void SolveAndRead(Journey& j) { j.solvedCases << j.casePath; }

}  // namespace journey
