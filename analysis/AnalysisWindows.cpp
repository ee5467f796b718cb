/*
 * Makes the three groups of analysis windows register their openers in one call.
 */
#include "analysis/AnalysisWindows.h"

namespace zeltan {

void RegisterAnalysisWindows()
{
    RegisterAnalysisIndicatorWindows();
    RegisterAnalysisMcaWindows();
    RegisterAnalysisCaseManagerWindows();
}

}  // namespace zeltan
