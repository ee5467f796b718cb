#pragma once
// Windows-1252 text, the code page of every file of the system. The five byte values that the
// code page leaves unassigned map to the control characters of the same number, so every byte
// reads back as it was written.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform::Ansi {

// Bytes of text; a character the code page cannot hold becomes "?" and is counted in
// *unmappable when given.
QByteArray Encode(const QString& text, int* unmappable = nullptr);
QString Decode(QByteArrayView bytes);
// One character: its byte, or '?' with *ok false.
char EncodeChar(char16_t c, bool* ok = nullptr);
char16_t DecodeByte(unsigned char b);

}  // namespace platform::Ansi
