#pragma once
// The shared helpers that act on windows: keeping a window on top, remembering its place and
// size in the settings store, and asking whether a window is loaded.

#include "platform/ui/FocusRect.h"

#include <QString>

namespace platform {
class Form;
}

namespace zeltan {

// Places the window in the topmost band (onTop true) or takes it out; position and size stay.
// Returns non-zero on success.
int SetTopMost(platform::Form& form, bool onTop);

// Stores the window's place (always) and, as switched on, its size, colours and caption under
// the program's settings key: "Position" <name>_X, <name>_Y; "Dimensions" <name>_Width,
// <name>_Height; "Colors" <name>_Forecolor, <name>_Backcolor; "Captions" <name>_Caption.
void SaveFormSettings(platform::Form& form, bool width, bool height, bool colors, bool caption);
// Restores what SaveFormSettings stored. A missing or unreadable entry ends the restore at once
// and silently; the window moves only in the last step, so it keeps its place then.
void LoadFormSettings(platform::Form& form, bool width, bool height, bool colors, bool caption);

// Shows a child window of the main window: the first time it is added to the main window, after
// that refitted and brought to the front; without a main window (a window tested alone) it is
// shown as a window of its own. Returns whether this was the first showing.
bool ShowChildWindow(platform::Form& form, bool& shown);

// Whether a window of that name (letter case counts) is loaded; never loads one.
bool IsFormLoaded(const QString& name);

// The keyboard focus rectangle of controls whose own look keeps no mark (FocusRect.h).
using platform::DrawKeyboardFocusRect;

}  // namespace zeltan
