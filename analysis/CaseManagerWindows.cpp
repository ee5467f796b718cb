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
    // The workbook of a run shows the values the run ranked, which it has just read or taken from
    // the analysis; the weight dialog's shows every scenario's values read again.
    McaCalls().ExportMAToExcel = [](bool withChart) {
        ExportMAToExcel(withChart, withChart ? WorkbookValues::AsHeld : WorkbookValues::ReadAgain);
    };
}

void AddCasesToAnalysis(const QStringList& paths)
{
    if (!IsFormLoaded(QStringLiteral("frmMCA")))
        return;
    AddScenarios(theScenarios(), theApp(), paths);
}

}  // namespace zeltan
