#pragma once
// The keyboard after a window of the program closes.
//
// On X the window system layer takes the program's own request to activate a window as done at
// once, before the window manager has given that window the keyboard. A window that closes before
// the window manager got to it (a box answered at once, a window that closes itself) leaves the
// program with no active window while the window manager leaves the keyboard where it was, on
// another window of the program: no key reaches the program until a click. So when the window
// with the keyboard closes and, once what its closing raised has been delivered, no window of the
// program has the keyboard and none shown since waits for it, the keyboard goes back: to the modal
// window still up, else to the window last active that is still shown.

namespace platform {

// Installed once for the application; a later call does nothing.
void ReturnKeyboardOnClose();

}  // namespace platform
