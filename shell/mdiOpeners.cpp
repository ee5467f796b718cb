/*
 * Gathers the registration calls of seven window folders behind one function; the report folder's
 * call alone takes an argument, the report sources that the shell provides.
 */
#include "shell/mdiOpeners.h"

#include "analysis/AnalysisWindows.h"
#include "editors/series/SeriesWindows.h"
#include "editors/setup/SetupWindows.h"
#include "planning/PlanningWindows.h"
#include "report/ReportWindows.h"
#include "results/ResultsWindows.h"
#include "shell/ShellWindows.h"

namespace zeltan {

void RegisterBuiltWindows()
{
    RegisterShellWindows();
    RegisterPlanningWindows();
    RegisterSetupWindows();
    RegisterSeriesWindows();
    RegisterResultsWindows();
    RegisterAnalysisWindows();
    RegisterReportWindows(ShellReportSources());
}

}  // namespace zeltan
