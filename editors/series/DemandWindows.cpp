// Openers of the demand, engine-demand, source-series and fuel-bounds dialogs. The input tree sets
// CurrentVariable, CurrentVariableText and the dialog's kind before it opens one.
#include "editors/series/SeriesWindows.h"

#include "editors/series/frmDemandLevel.h"
#include "editors/series/frmExplanatory3.h"
#include "editors/series/frmExplanatory4.h"
#include "editors/series/frmFuelBounds.h"
#include "editors/series/frmPrimaryEnergyCostProduction.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

void RegisterSeriesDemandWindows()
{
    RegisterWindowOpener(QStringLiteral("frmExplanatory3"), ShowFormOpener<frmExplanatory3>());
    RegisterWindowOpener(QStringLiteral("frmExplanatory4"), ShowFormOpener<frmExplanatory4>());
    RegisterWindowOpener(QStringLiteral("frmPrimaryEnergyCostProduction"), ShowFormOpener<frmPrimaryEnergyCostProduction>());
    RegisterWindowOpener(QStringLiteral("frmDemandLevel"), ShowFormOpener<frmDemandLevel>());
    RegisterWindowOpener(QStringLiteral("frmFuelBounds"), ShowFormOpener<frmFuelBounds>());
}

}  // namespace zeltan
