#pragma once
// The clipboard as text.

#include <QString>

namespace platform {

struct Clipboard {
    // The clipboard's text; empty when it holds none.
    static QString GetText();
    // Replaces the clipboard's contents with text.
    static void SetText(const QString& text);
    // Empties the clipboard.
    static void Clear();
    // True when the clipboard holds text (possibly empty text).
    static bool HasText();
};

// Makes the system clipboard the program's clipboard text (platform::clipboardText()).
void InstallQtClipboard();

}  // namespace platform
