#pragma once
// Registers the openers of the planning windows (technology details) in the program's table of windows.

namespace zeltan {

void RegisterPlanningWindows();

}  // namespace zeltan
