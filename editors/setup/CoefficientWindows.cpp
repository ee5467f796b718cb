#include "editors/setup/SetupWindows.h"

#include "utils/WindowOpeners.h"

namespace zeltan {

// The openers of the specific fuel consumption, pollutant factors, transmission losses and desalination dialogs.
void RegisterSetupCoefficientWindows()
{
}

}  // namespace zeltan
