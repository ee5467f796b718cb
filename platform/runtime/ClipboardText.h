#pragma once
// The clipboard as text for code without windows. The window layer installs the system clipboard
// (platform::InstallQtClipboard); before that, and in tests, a clipboard of this process holds
// the text.

#include <QString>

namespace platform {

class ClipboardText {
public:
    virtual ~ClipboardText() = default;
    // True when the clipboard holds text.
    virtual bool HasText() = 0;
    // The clipboard's text; empty when it holds none.
    virtual QString GetText() = 0;
    virtual void SetText(const QString& text) = 0;
    virtual void Clear() = 0;
};

// The installed clipboard.
ClipboardText& clipboardText();
// Installs c (not owned); nullptr restores the clipboard of this process. Returns the previous one.
ClipboardText* setClipboardText(ClipboardText* c);

}  // namespace platform
