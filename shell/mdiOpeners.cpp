#include "shell/mdiOpeners.h"

#include "editors/series/SeriesWindows.h"
#include "planning/PlanningWindows.h"
#include "results/ResultsWindows.h"
#include "shell/ShellWindows.h"

namespace zeltan {

void RegisterBuiltWindows()
{
    RegisterShellWindows();
    RegisterPlanningWindows();
    RegisterSeriesWindows();
    RegisterResultsWindows();
}

}  // namespace zeltan
