/*
 * Keeps a table from window names to the functions that open them. Registration fills it, and
 * opening a window runs the function found or, without one, shows a message and returns.
 */
#include "utils/WindowOpeners.h"

#include "platform/runtime/Dialogs.h"

#include <QHash>

namespace zeltan {

namespace {

QHash<QString, WindowOpener>& Openers()
{
    // Created on the first call, so registering works however early it happens; callers share this
    // one table by reference.
    static QHash<QString, WindowOpener> table;
    return table;
}

}  // namespace

void RegisterWindowOpener(const QString& window, WindowOpener opener) { Openers().insert(window, std::move(opener)); }

bool HasWindowOpener(const QString& window) { return Openers().contains(window); }

QString NotBuiltMessage(const QString& window) { return window + QStringLiteral(" is not part of this version yet."); }

void OpenWindow(const QString& window, OpenMode mode)
{
    const auto it = Openers().constFind(window);
    if (it == Openers().constEnd()) {
        platform::MsgBox(NotBuiltMessage(window), platform::vbOKOnly + platform::vbInformation, QStringLiteral("ZELTAN"));
        return;
    }
    // A copy: an opener may register others while it runs.
    const WindowOpener opener = it.value();
    opener(mode);
}

}  // namespace zeltan
