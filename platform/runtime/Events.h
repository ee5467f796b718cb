#pragma once
// Letting pending events run from inside a long procedure, as the runtime's DoEvents does.

namespace platform {

// Processes the pending events of the user-interface thread once.
void DoEvents();

}  // namespace platform
