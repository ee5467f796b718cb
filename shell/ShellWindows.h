#pragma once
// Registers the openers of the shell's own dialogs (the case properties) in the program's table of windows.

namespace zeltan {

void RegisterShellWindows();

}  // namespace zeltan
