#pragma once
// Registers the openers of the analysis windows in the program's table of windows: the
// sustainability indicators and their inputs, the multi-criteria analysis and the case manager.

namespace zeltan {

void RegisterAnalysisWindows();

// Each group of windows registers its own.
void RegisterAnalysisIndicatorWindows();
void RegisterAnalysisMcaWindows();
void RegisterAnalysisCaseManagerWindows();

}  // namespace zeltan
