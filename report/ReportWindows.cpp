/*
 * Stores the tree nodes and region names the report uses, then makes the publish window openable
 * by name.
 */
#include "report/ReportWindows.h"

#include "report/frmSelectedForPublish.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

void RegisterReportWindows(ReportSources sources)
{
    reportSources() = std::move(sources);
    RegisterWindowOpener(QStringLiteral("frmSelectedForPublish"), ShowFormOpener<frmSelectedForPublish>());
}

}  // namespace zeltan
