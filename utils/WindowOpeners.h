#pragma once
// The one table of windows the main window, the input tree, the menus and other windows open by
// name. Each folder of windows registers its own openers (one registration function per folder,
// called once by the shell at start-up); a window whose part of the program is not built yet has
// no entry, and opening it tells the user so.

#include <QString>
#include <functional>

namespace zeltan {

enum class OpenMode {
    Child,      // ShowForm of a child window of the main window
    Modal,      // a dialog, shown modally
    Modeless,   // a separate window, shown without waiting
};

using WindowOpener = std::function<void(OpenMode mode)>;

// Adds or replaces the opener of a window.
void RegisterWindowOpener(const QString& window, WindowOpener opener);
bool HasWindowOpener(const QString& window);
// Opens the window in that mode; for a window without an opener, the message
// "<window> is not part of this version yet." (title "ZELTAN", information icon).
void OpenWindow(const QString& window, OpenMode mode);
// The message shown for a window that is not built yet.
QString NotBuiltMessage(const QString& window);

// The opener of a window class with instance() and Show(mode): modal or modeless as asked.
template <class F>
WindowOpener ShowFormOpener()
{
    return [](OpenMode mode) { F::instance().Show(mode == OpenMode::Modal ? 1 : 0); };
}

}  // namespace zeltan
