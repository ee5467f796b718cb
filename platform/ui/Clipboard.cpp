#include "platform/ui/Clipboard.h"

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

}  // namespace platform
