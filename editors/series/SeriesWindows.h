#pragma once
// Registers the openers of the series editors (the single-value and one-series dialogs, the data maker) in the program's table of windows.

namespace zeltan {

void RegisterSeriesWindows();

}  // namespace zeltan
