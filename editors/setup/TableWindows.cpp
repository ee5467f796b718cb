#include "editors/setup/SetupWindows.h"

#include "utils/WindowOpeners.h"

namespace zeltan {

// The openers of the assignment tables with their pickers and the primary-energy sources.
void RegisterSetupTableWindows()
{
}

}  // namespace zeltan
