#include "editors/series/SeriesWindows.h"

#include "casemodel/CaseModel.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/frmDataGenerator.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

void RegisterSeriesWindows()
{
    // The tree has set CurrentVariable to the clicked node before it opens a dialog.
    RegisterWindowOpener(QStringLiteral("frmFactors"), [](OpenMode) { OpenFactors(theApp().CurrentVariable); });
    RegisterWindowOpener(QStringLiteral("frmFactors1"), [](OpenMode) { OpenFactors1(theApp().CurrentVariable); });
    RegisterSeriesFuelWindows();
    // The data maker is one free-standing window: shown again while open, it only comes forward.
    RegisterWindowOpener(QStringLiteral("frmDataGenerator"), [](OpenMode) {
        frmDataGenerator& w = frmDataGenerator::instance();
        w.Show(platform::vbModeless);
        w.raise();
        w.activateWindow();
    });
    RegisterSeriesExplanatoryWindows();
    RegisterSeriesDemandWindows();
}

}  // namespace zeltan
