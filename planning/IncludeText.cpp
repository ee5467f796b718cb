#include "planning/IncludeText.h"

#include "platform/runtime/Ansi.h"
#include "platform/runtime/VbText.h"

#include <charconv>

namespace zeltan {

IncludeText& IncludeText::Write(QStringView text)
{
    const qsizetype start = bytes_.size();
    const qsizetype size = text.size();
    bytes_.resize(start + size);
    char* out = bytes_.data() + start;
    // ASCII as it is; from the first other character on, the code page's encoder.
    qsizetype n = 0;
    while (n < size && text[n].unicode() < 0x80) {
        out[n] = static_cast<char>(text[n].unicode());
        ++n;
    }
    if (n < size) {
        n += platform::Ansi::EncodeTo(text.sliced(n), out + n, unmappable_);
        bytes_.truncate(start + n);
    }
    column_ += static_cast<int>(n);
    return *this;
}

IncludeText& IncludeText::Write(QLatin1StringView text)
{
    bytes_.append(text.data(), text.size());
    column_ += static_cast<int>(text.size());
    return *this;
}

IncludeText& IncludeText::NewLine()
{
    bytes_.append("\r\n", 2);
    column_ = 1;
    return *this;
}

IncludeText& IncludeText::MoveToColumn(int n)
{
    if (column_ > n)
        NewLine();
    if (column_ < n) {
        bytes_.append(n - column_, ' ');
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
    if (entries.isEmpty())
        return Write("//").NewLine();
    Write("/");
    for (qsizetype k = 0; k < entries.size(); ++k) {
        Write(entries.at(k));
        if (k + 1 < entries.size())
            Write(",").NewLine();
    }
    return Write("/").NewLine();
}

void IncludeText::Clear()
{
    bytes_.clear();
    column_ = 1;
    unmappable_ = 0;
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
