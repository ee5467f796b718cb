#pragma once
// Registers the openers of the series editors (the single-value and one-series dialogs, the data maker) in the program's table of windows.

namespace zeltan {

void RegisterSeriesWindows();
// The child editors by technology and their growth dialogs (called by RegisterSeriesWindows).
void RegisterSeriesExplanatoryWindows();
// The demand, engine-demand, source-series and fuel-bounds dialogs; part of RegisterSeriesWindows.
void RegisterSeriesDemandWindows();
// The fuel editors: fuel costs, fuel mixes, pollutant tolerances (called by RegisterSeriesWindows).
void RegisterSeriesFuelWindows();

}  // namespace zeltan
