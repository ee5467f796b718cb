#include "analysis/McaWindows.h"

#include "analysis/frmMAok.h"
#include "analysis/frmMCA.h"
#include "analysis/frmWeightFactors.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

void RegisterAnalysisMcaWindows()
{
    RegisterWindowOpener(QStringLiteral("frmMCA"), [](OpenMode) { frmMCA::instance().ShowForm(); });
    RegisterWindowOpener(QStringLiteral("frmWeightFactors"), [](OpenMode) { frmWeightFactors::instance().Show(platform::vbModal); });
    RegisterWindowOpener(QStringLiteral("frmMAok"), [](OpenMode) { frmMAok::instance().Show(platform::vbModal); });
}

}  // namespace zeltan
