#include "editors/setup/SetupWindows.h"

#include "utils/WindowOpeners.h"

namespace zeltan {

// The openers of the constraint pages.
void RegisterSetupConstraintWindows()
{
}

}  // namespace zeltan
