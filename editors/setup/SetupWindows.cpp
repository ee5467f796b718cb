/*
 * Registers the openers of the four set-up window groups in one call.
 */
#include "editors/setup/SetupWindows.h"

namespace zeltan {

void RegisterSetupWindows()
{
    RegisterSetupCatalogueWindows();
    RegisterSetupConstraintWindows();
    RegisterSetupTableWindows();
    RegisterSetupCoefficientWindows();
}

}  // namespace zeltan
