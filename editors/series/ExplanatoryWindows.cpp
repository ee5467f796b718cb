#include "editors/series/SeriesWindows.h"

#include "editors/series/frmExplanatory1.h"
#include "editors/series/frmExplanatory2.h"
#include "editors/series/frmGrowthDialog.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

// The child series editors by technology (the tree has set their kind and caption) and the growth
// dialogs of the Edit menu.
void RegisterSeriesExplanatoryWindows()
{
    RegisterWindowOpener(QStringLiteral("frmExplanatory1"), [](OpenMode) { frmExplanatory1::instance().ShowForm(); });
    RegisterWindowOpener(QStringLiteral("frmExplanatory2"), [](OpenMode) { frmExplanatory2::instance().ShowForm(); });
    RegisterWindowOpener(QStringLiteral("frmGrowthDialogG1"),
                         [](OpenMode) { frmGrowthDialogG1::instance().Show(platform::vbModal); });
    RegisterWindowOpener(QStringLiteral("frmGrowthDialogF1"),
                         [](OpenMode) { frmGrowthDialogF1::instance().Show(platform::vbModal); });
}

}  // namespace zeltan
