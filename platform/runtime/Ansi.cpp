/*
 * Converts between UTF-16 and Windows-1252 with one 32-entry table for the bytes 0x80..0x9F; other
 * bytes equal their character's number. Decoding indexes the table and encoding searches it
 * backwards. A UTF-16 unit yields at most one byte, so Encode can size its buffer by the text's
 * length and cut it afterwards.
 */
#include "platform/runtime/Ansi.h"

namespace platform::Ansi {

namespace {

// Characters of the bytes 0x80..0x9F; the unassigned ones are their own control characters.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char16_t DecodeByte(unsigned char b)
{
    // Byte 0x80 gives kHigh[0], 0x20AC, while 0xE9 stays 0xE9.
    return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char16_t(b);
}

char EncodeChar(char16_t c, bool* ok)
{
    if (ok)
        *ok = true;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // Characters 0x80..0x9F come here too: 0x81 is found at index 1 and gives byte 0x81, but 0x80
    // is in no entry and fails.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    if (ok)
        *ok = false;
    return '?';
}

qsizetype EncodeTo(QStringView text, char* out, int& unmappable)
{
    qsizetype n = 0;
    const char16_t* s = text.utf16();
    const qsizetype len = text.size();
    for (qsizetype i = 0; i < len; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            out[n++] = static_cast<char>(c);
            continue;
        }
        bool ok = true;
        const char b = EncodeChar(c, &ok);
        if (!ok) {
            ++unmappable;
            // A surrogate pair is one character: one "?".
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < len && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
                ++i;
        }
        out[n++] = b;
    }
    return n;
}

QByteArray Encode(const QString& text, int* unmappable)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    int bad = 0;
    // EncodeTo adds to bad, hence its start at 0. A replaced surrogate pair takes two units but
    // one byte, and truncate drops the spare.
    out.truncate(EncodeTo(text, out.data(), bad));
    if (unmappable)
        *unmappable = bad;
    return out;
}

QString Decode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = DecodeByte(static_cast<unsigned char>(bytes[i]));
    return out;
}

}  // namespace platform::Ansi
