#include "analysis/AnalysisWindows.h"

namespace zeltan {

void RegisterAnalysisWindows()
{
    RegisterAnalysisIndicatorWindows();
    RegisterAnalysisMcaWindows();
}

}  // namespace zeltan
