#include "editors/setup/SetupWindows.h"

#include "editors/setup/frmConstraints.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

// The openers of the constraint pages: the page to show is in ConstraintPage.
void RegisterSetupConstraintWindows()
{
    RegisterWindowOpener(QStringLiteral("frmConstraints"), [](OpenMode) { frmConstraints::instance().ShowForm(); });
}

}  // namespace zeltan
