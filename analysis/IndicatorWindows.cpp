#include "analysis/AnalysisWindows.h"

namespace zeltan {

void RegisterAnalysisIndicatorWindows()
{
}

}  // namespace zeltan
