#include "analysis/CaseManagerWindows.h"

#include "analysis/AnalysisModel.h"
#include "analysis/AnalysisWorkbook.h"
#include "analysis/frmManager.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

// The case manager, and the workbook export that the analysis window and the weight dialog ask for.
void RegisterAnalysisCaseManagerWindows()
{
    RegisterWindowOpener(QStringLiteral("frmManager"), [](OpenMode) { frmManager::instance().Show(); });
    McaCalls().ExportMAToExcel = [](bool withChart) { ExportMAToExcel(withChart); };
}

void AddCasesToAnalysis(const QStringList& paths)
{
    if (!IsFormLoaded(QStringLiteral("frmMCA")))
        return;
    AddScenarios(theScenarios(), theApp(), paths);
}

}  // namespace zeltan
