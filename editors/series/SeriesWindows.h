#pragma once
// Registers the openers of the series editors (the single-value and one-series dialogs) in the program's table of windows.

namespace zeltan {

void RegisterSeriesWindows();

}  // namespace zeltan
