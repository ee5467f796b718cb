#pragma once
// Placing windows on the screen.

namespace platform {
class Form;
}

namespace zeltan {

// Centres the window on the whole primary screen (not its work area); its size stays. A window
// taller or wider than the screen gets a negative top or left.
void CenterForm(platform::Form& form);

}  // namespace zeltan
