#include "editors/series/SeriesWindows.h"

#include "casemodel/CaseModel.h"
#include "editors/series/frmFuelCosts.h"
#include "editors/series/frmFuelMixes1.h"
#include "editors/series/frmPolutantTolerance.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

// The openers of the fuel editors. The tree has set CurrentVariable, its text and the fuel-cost
// kind before it opens one.
void RegisterSeriesFuelWindows()
{
    RegisterWindowOpener(QStringLiteral("frmFuelCosts"), [](OpenMode) { frmFuelCosts::instance().ShowForm(); });
    // The fuel shares belong to the elements of a technology set.
    RegisterWindowOpener(QStringLiteral("frmFuelMixes1"), [](OpenMode) {
        if (theCase().GamsTechnologyCount >= 1)
            frmFuelMixes1::instance().Show(platform::vbModal);
    });
    RegisterWindowOpener(QStringLiteral("frmPolutantTolerance"),
                         [](OpenMode) { frmPolutantTolerance::instance().Show(platform::vbModal); });
}

}  // namespace zeltan
