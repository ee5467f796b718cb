#pragma once
// Registers the openers of the case report's windows in the program's table of windows.

#include "report/ReportDocument.h"

namespace zeltan {

// sources: the input tree and region names the report and its publish window use.
void RegisterReportWindows(ReportSources sources);

}  // namespace zeltan
