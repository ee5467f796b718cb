#include "editors/setup/SetupWindows.h"

#include "editors/setup/frmFuelsOverview.h"
#include "editors/setup/frmParameters.h"
#include "editors/setup/frmSectors.h"
#include "editors/setup/frmTechnologies.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

// The openers of the case set-up window and the catalogues of technologies, sectors and fuels.
// The fuels of one technology (frmFuels) are opened only by the set-up window's hidden button.
void RegisterSetupCatalogueWindows()
{
    RegisterWindowOpener(QStringLiteral("frmParameters"), [](OpenMode) { frmParameters::instance().ShowForm(); });
    RegisterWindowOpener(QStringLiteral("frmTechnologies"), ShowFormOpener<frmTechnologies>());
    RegisterWindowOpener(QStringLiteral("frmSectors"), ShowFormOpener<frmSectors>());
    RegisterWindowOpener(QStringLiteral("frmFuelsOverview"), ShowFormOpener<frmFuelsOverview>());
}

}  // namespace zeltan
