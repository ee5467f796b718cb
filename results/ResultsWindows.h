#pragma once
// Registers the openers of the results windows in the program's table of windows.

namespace zeltan {

void RegisterResultsWindows();

}  // namespace zeltan
