#pragma once
// The start-up of the program: the splash, the configuration file, the main window, the table
// of unit labels.

#include <QStringList>

namespace zeltan {

// Runs the start-up with the program's arguments (joined by single blanks they name the case to
// open). withSplash false leaves the splash and its waits out. Returns 0 when the main window is
// up, 1 when the configuration could not be read (its message has been shown and no main window
// exists).
int StartUp(const QStringList& arguments, bool withSplash);

}  // namespace zeltan
