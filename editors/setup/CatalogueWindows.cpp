#include "editors/setup/SetupWindows.h"

#include "utils/WindowOpeners.h"

namespace zeltan {

// The openers of the case set-up window, the catalogues of technologies, sectors and fuels and the fuels of one technology.
void RegisterSetupCatalogueWindows()
{
}

}  // namespace zeltan
