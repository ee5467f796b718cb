#include "analysis/AnalysisWindows.h"

namespace zeltan {

void RegisterAnalysisWindows()
{
    RegisterAnalysisIndicatorWindows();
}

}  // namespace zeltan
