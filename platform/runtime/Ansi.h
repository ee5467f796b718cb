#pragma once
// Windows-1252 text, the code page of every file of the system. The five byte values that the
// code page leaves unassigned map to the control characters of the same number, so every byte
// reads back as it was written.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform::Ansi {

// Bytes of text; a character the code page cannot hold becomes one "?" and is counted in
// *unmappable when given: a surrogate pair (a character outside the Basic Multilingual Plane) is
// one character, a surrogate without its other half one too. Every text the system writes in the
// code page is encoded so.
QByteArray Encode(const QString& text, int* unmappable = nullptr);
// The same at out, which has room for text.size() bytes: returns the number of bytes written
// and adds the characters replaced to unmappable.
qsizetype EncodeTo(QStringView text, char* out, int& unmappable);
QString Decode(QByteArrayView bytes);
// One character: its byte, or '?' with *ok false.
char EncodeChar(char16_t c, bool* ok = nullptr);
char16_t DecodeByte(unsigned char b);

}  // namespace platform::Ansi
