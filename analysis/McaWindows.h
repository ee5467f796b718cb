#pragma once
// Registers the openers of the multi-criteria windows: the analysis window, the weight and
// target dialog and the ranking outcome.

namespace zeltan {

void RegisterAnalysisMcaWindows();

}  // namespace zeltan
