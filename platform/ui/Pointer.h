#pragma once
// The busy (hourglass) mouse pointer of the whole application.

namespace platform {

// busy true shows the wait pointer over every window, false restores the normal pointer. The
// pointer is one setting, not a stack: any number of true calls are undone by one false call.
void SetBusyPointer(bool busy);

}  // namespace platform
