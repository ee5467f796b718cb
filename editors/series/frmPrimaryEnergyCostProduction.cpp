/*
 * Hands the shared source-series dialog its names and makes cbSource an alias of the base's
 * SourceCombo.
 */
#include "editors/series/frmPrimaryEnergyCostProduction.h"

namespace zeltan {

frmPrimaryEnergyCostProduction::frmPrimaryEnergyCostProduction() : frmSourceSeriesDialog(QStringLiteral("frmPrimaryEnergyCostProduction"), QStringLiteral("cbSource"))
{
    cbSource = SourceCombo;
}

}  // namespace zeltan
