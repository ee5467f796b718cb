/*
 * Keeps text in a process-local store unless another clipboard is installed; clipboardText()
 * chooses anew at each call, so references obtained earlier still point to the previous one.
 */
#include "platform/runtime/ClipboardText.h"

#include <optional>

namespace platform {

namespace {

class ProcessClipboard final : public ClipboardText {
public:
    // An empty string that was set counts as no text.
    bool HasText() override { return text_.has_value() && !text_->isEmpty(); }
    QString GetText() override { return text_.value_or(QString()); }
    void SetText(const QString& text) override { text_ = text; }
    void Clear() override { text_.reset(); }

private:
    std::optional<QString> text_;
};

ProcessClipboard g_process;
ClipboardText* g_installed = nullptr;

}  // namespace

ClipboardText& clipboardText()
{
    return g_installed ? *g_installed : g_process;
}

ClipboardText* setClipboardText(ClipboardText* c)
{
    ClipboardText* previous = g_installed;
    g_installed = c;
    return previous;
}

}  // namespace platform
