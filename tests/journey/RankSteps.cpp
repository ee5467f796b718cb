// Step 6: two variants of the case solved, the three compared and ranked, the case manager.
#include "Journey.h"

#include <gtest/gtest.h>

namespace journey {

void CompareAndRank(Journey&) {}

}  // namespace journey
