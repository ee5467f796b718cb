/*
 * Passes two names to the shared dialog base and keeps its combo as cbFuelI2.
 */
#include "editors/series/frmDemandLevel.h"

namespace zeltan {

frmDemandLevel::frmDemandLevel() : frmSourceSeriesDialog(QStringLiteral("frmDemandLevel"), QStringLiteral("cbFuelI2"))
{
    cbFuelI2 = SourceCombo;
}

}  // namespace zeltan
