#include "results/ResultsWindows.h"

#include "results/frmResults.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

void RegisterResultsWindows()
{
    RegisterWindowOpener(QStringLiteral("frmResults"), [](OpenMode) { frmResults::instance().ShowForm(); });
}

}  // namespace zeltan
