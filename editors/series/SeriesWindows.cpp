#include "editors/series/SeriesWindows.h"

#include "casemodel/CaseModel.h"
#include "editors/series/SeriesDialogs.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

void RegisterSeriesWindows()
{
    // The tree has set CurrentVariable to the clicked node before it opens a dialog.
    RegisterWindowOpener(QStringLiteral("frmFactors"), [](OpenMode) { OpenFactors(theApp().CurrentVariable); });
    RegisterWindowOpener(QStringLiteral("frmFactors1"), [](OpenMode) { OpenFactors1(theApp().CurrentVariable); });
}

}  // namespace zeltan
