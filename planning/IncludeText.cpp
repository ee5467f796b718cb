/*
 * Builds include file text in a growing byte buffer, already encoded for the code page, and tracks
 * the current column for tables. All output passes through Extend, which reserves room and
 * advances the size. Lists are kept open by a counter between ListEntry and ListEnd.
 */
#include "planning/IncludeText.h"

#include "platform/runtime/Ansi.h"
#include "platform/runtime/VbText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace zeltan {

IncludeText& IncludeText::Write(QStringView text)
{
    const qsizetype start = static_cast<qsizetype>(size_);
    const qsizetype size = text.size();
    char* out = Extend(size);
    // ASCII as it is; from the first other character on, the code page's encoder.
    qsizetype n = 0;
    // Extend has already counted one byte per UTF-16 unit, so pure ASCII needs no correction
    // afterwards.
    while (n < size && text[n].unicode() < 0x80) {
        out[n] = static_cast<char>(text[n].unicode());
        ++n;
    }
    if (n < size) {
        n += platform::Ansi::EncodeTo(text.sliced(n), out + n, unmappable_);
        // The encoder may produce fewer bytes than were reserved, so the size is set back to what
        // was written.
        size_ = static_cast<std::size_t>(start + n);
    }
    column_ += static_cast<int>(n);
    return *this;
}

void IncludeText::Grow(std::size_t need)
{
    // Growing to more than double keeps repeated small writes cheap: 4096 is followed by 12288.
    // Pointers obtained earlier from Extend are invalid afterwards.
    const std::size_t capacity = std::max(need, 2 * capacity_ + 4096);
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0)
        std::memcpy(buffer.get(), buffer_.get(), size_);
    buffer_ = std::move(buffer);
    capacity_ = capacity;
}

IncludeText& IncludeText::Write(QLatin1StringView text)
{
    // Bytes are copied without the code page step, so this overload suits ASCII text.
    std::memcpy(Extend(text.size()), text.data(), static_cast<std::size_t>(text.size()));
    column_ += static_cast<int>(text.size());
    return *this;
}

IncludeText& IncludeText::NewLine()
{
    std::memcpy(Extend(2), "\r\n", 2);
    column_ = 1;
    return *this;
}

IncludeText& IncludeText::MoveToColumn(int n)
{
    // Past the wanted column, output continues on a new line: from column 65, a move to 60 gives a
    // line end and 59 blanks.
    if (column_ > n)
        NewLine();
    if (column_ < n) {
        std::memset(Extend(n - column_), ' ', static_cast<std::size_t>(n - column_));
        column_ = n;
    }
    return *this;
}

IncludeText& IncludeText::Value(double v)
{
    char buf[platform::kValueTextMax];
    const std::size_t n = platform::ValueTextChars(v, buf);
    return Write(QLatin1StringView(buf, static_cast<qsizetype>(n)));
}

IncludeText& IncludeText::Printed(double v)
{
    // One spare place in front for the sign blank and one behind: 5 becomes " 5 ", -5 becomes "-5
    // ".
    char buf[platform::kValueTextMax + 2];
    std::size_t n = platform::ValueTextChars(v, buf + 1);
    char* start = buf + 1;
    if (*start != '-') {
        --start;
        *start = ' ';
        ++n;
    }
    start[n] = ' ';
    return Write(QLatin1StringView(start, static_cast<qsizetype>(n + 1)));
}

IncludeText& IncludeText::Key(int n)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return Write(QLatin1StringView(buf, static_cast<qsizetype>(r.ptr - buf)));
}

IncludeText& IncludeText::TableHeaderNumbers(int count, int width)
{
    for (int c = 1; c <= count; ++c) {
        // Heads start at columns 60, 60 + width and so on; the digits stand one further because of
        // the sign blank.
        MoveToColumn(60 + width * (c - 1));
        Printed(c);
    }
    return NewLine();
}

IncludeText& IncludeText::TableHeaderNames(const QStringList& heads, int width)
{
    for (qsizetype c = 0; c < heads.size(); ++c) {
        MoveToColumn(60 + width * static_cast<int>(c));
        Write(heads.at(c));
    }
    return NewLine();
}

IncludeText& IncludeText::List(const QStringList& entries)
{
    for (const QString& entry : entries)
        ListEntry().Write(entry);
    return ListEnd();
}

IncludeText& IncludeText::ListEntry()
{
    if (listEntries_++ == 0)
        return Write("/");
    return Write(",").NewLine();
}

IncludeText& IncludeText::ListEnd()
{
    // Without entries the opening slash is still due, which gives "//". Resetting the counter lets
    // the same text hold another list.
    if (listEntries_ == 0)
        Write("/");
    listEntries_ = 0;
    return Write("/").NewLine();
}

void IncludeText::Clear()
{
    // The buffer itself is kept for reuse.
    size_ = 0;
    column_ = 1;
    unmappable_ = 0;
    listEntries_ = 0;
}

QString KeyValueEntry(const QString& key, double value)
{
    return key + QLatin1Char(' ') + platform::ValueText(value);
}

QString KeyValueEntry3(const QString& key, double value)
{
    return key + QLatin1String("   ") + platform::ValueText(value);
}

}  // namespace zeltan
