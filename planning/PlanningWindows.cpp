/*
 * Ties the name frmTechDetails to an opener that the window table can look up.
 */
#include "planning/PlanningWindows.h"

#include "planning/frmTechDetails.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

void RegisterPlanningWindows()
{
    RegisterWindowOpener(QStringLiteral("frmTechDetails"), ShowFormOpener<frmTechDetails>());
}

}  // namespace zeltan
