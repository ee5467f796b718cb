/*
 * Passes text between the program and Qt's application clipboard. An adapter puts the static
 * functions behind the runtime's ClipboardText interface.
 */
#include "platform/ui/Clipboard.h"

#include "platform/runtime/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

QString Clipboard::GetText()
{
    return QGuiApplication::clipboard()->text();
}

void Clipboard::SetText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void Clipboard::Clear()
{
    QGuiApplication::clipboard()->clear();
}

bool Clipboard::HasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

namespace {

class QtClipboardText final : public ClipboardText {
public:
    // Clipboard holding empty text counts as having none here, whereas Clipboard::HasText would
    // report true for it.
    bool HasText() override { return !Clipboard::GetText().isEmpty(); }
    QString GetText() override { return Clipboard::GetText(); }
    void SetText(const QString& text) override { Clipboard::SetText(text); }
    void Clear() override { Clipboard::Clear(); }
};

}  // namespace

void InstallQtClipboard()
{
    // Static, because only its address is handed over and must stay valid after this function
    // returns.
    static QtClipboardText clipboard;
    setClipboardText(&clipboard);
}

}  // namespace platform
