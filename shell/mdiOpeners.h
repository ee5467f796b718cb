#pragma once
// Start-up registration of every folder's window openers.

namespace zeltan {

// Registers the openers of every folder of windows; called once by the main window's load.
void RegisterBuiltWindows();

}  // namespace zeltan
