/*
 * Ties window names to the code that shows them, so callers can open a window by name. Two names
 * open their own forms, the imported energy price as a modal one; the four input windows share one
 * opener, which picks the form from the current indicator.
 */
#include "analysis/AnalysisWindows.h"

#include "analysis/IndicatorRules.h"
#include "analysis/frmPriceOfImportedEnergy.h"
#include "analysis/frmRelevantIndicators.h"
#include "casemodel/CaseModel.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

void RegisterAnalysisIndicatorWindows()
{
    RegisterWindowOpener(QStringLiteral("frmRelevantIndicators"),
                         [](OpenMode) { frmRelevantIndicators::instance().ShowForm(); });
    RegisterWindowOpener(QStringLiteral("frmPriceOfImportedEnergy"),
                         [](OpenMode) { frmPriceOfImportedEnergy::instance().Show(platform::vbModal); });
    // The input windows open for the indicator being opened (CurrentIndicator), titled with its box.
    for (const char* name : {"frmRelevantIndicatorsTables", "frmAddedValue", "frmProtectedArea", "frmRateOfDeforestation"})
        RegisterWindowOpener(QString::fromLatin1(name), [](OpenMode) {
            // Read when the window opens, not at registration, so CurrentIndicator must be set
            // before the opener is called.
            const int n = theApp().CurrentIndicator;
            frmRelevantIndicators::OpenInputWindow(n, IndicatorBoxCaption(theCase(), n));
        });
}

}  // namespace zeltan
