#include "editors/setup/SetupWindows.h"

#include "editors/setup/frmDesalination.h"
#include "editors/setup/frmPolutantFactors.h"
#include "editors/setup/frmSpecificFuelConsumption.h"
#include "editors/setup/frmTransmissionLosses.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

// The openers of the specific fuel consumption, pollutant factors, transmission losses and desalination dialogs.
// The input tree sets CurrentVariable and CurrentVariableText, and opens the specific fuel
// consumption only for a case with a technology set; it opens each of them modally.
void RegisterSetupCoefficientWindows()
{
    RegisterWindowOpener(QStringLiteral("frmSpecificFuelConsumption"), ShowFormOpener<frmSpecificFuelConsumption>());
    RegisterWindowOpener(QStringLiteral("frmPolutantFactors"), ShowFormOpener<frmPolutantFactors>());
    RegisterWindowOpener(QStringLiteral("frmTransmissionLosses"), ShowFormOpener<frmTransmissionLosses>());
    RegisterWindowOpener(QStringLiteral("frmDesalination"), ShowFormOpener<frmDesalination>());
}

}  // namespace zeltan
