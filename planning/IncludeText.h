#pragma once
// The text of one include file of the modelling system, written column by column: the layouts
// (tables at fixed columns, lists between slashes) and the three text forms of numbers that
// every include-file writer shares. Bytes are Windows-1252, lines end in CR LF.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <memory>

namespace zeltan {

class IncludeText {
public:
    // Appends text; the column moves on by its number of characters (a surrogate pair is one).
    IncludeText& Write(QStringView text);
    IncludeText& Write(QLatin1StringView text);
    IncludeText& Write(const char* text) { return Write(QLatin1StringView(text)); }
    // Ends the line with CR LF; the next character is in column 1.
    IncludeText& NewLine();
    // Blanks up to column n; past it, a new line and n - 1 blanks. Nothing when already there.
    IncludeText& MoveToColumn(int n);
    // Value text: the general text of a double ("0.25", "1E+15"), "." as decimal separator.
    IncludeText& Value(double v);
    // Printed number: a blank unless negative, the value text, a blank (" 100 ", "-2.5 ").
    IncludeText& Printed(double v);
    // Key text: plain decimal digits of a whole number.
    IncludeText& Key(int n);

    // Table layout: the header line with a head at columns 60, 60 + width, ...
    IncludeText& TableHeaderNumbers(int count, int width = 15);  // printed 1 .. count
    IncludeText& TableHeaderNames(const QStringList& heads, int width = 15);
    // A row: the label, then at each column a printed number; values(c) for c = 1 .. count.
    template <typename F>
    IncludeText& TableRow(QStringView label, int count, F&& values, int width = 15)
    {
        Write(label);
        for (int c = 1; c <= count; ++c) {
            MoveToColumn(60 + width * (c - 1));
            Printed(values(c));
        }
        return NewLine();
    }

    // List layout, collecting form: "/" e1 "," CR LF e2 ... en "/" CR LF, "//" CR LF when empty.
    IncludeText& List(const QStringList& entries);
    // The same layout with each entry written in place: ListEntry() before an entry's text, and
    // ListEnd() after the last entry.
    IncludeText& ListEntry();
    IncludeText& ListEnd();

    int Column() const { return column_; }
    QByteArrayView Bytes() const { return QByteArrayView(buffer_.get(), static_cast<qsizetype>(size_)); }
    // Characters that the code page could not hold (written as "?").
    int Unmappable() const { return unmappable_; }
    void Clear();

private:
    // n more bytes at the end, to be written at the pointer returned. The buffer grows by
    // doubling; appending stays inline, as most appends are a few bytes.
    char* Extend(qsizetype n)
    {
        const std::size_t need = size_ + static_cast<std::size_t>(n);
        if (need > capacity_)
            Grow(need);
        char* at = buffer_.get() + size_;
        size_ = need;
        return at;
    }
    void Grow(std::size_t need);

    std::unique_ptr<char[]> buffer_;  // the text is its first size_ bytes
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    int column_ = 1;
    int unmappable_ = 0;
    int listEntries_ = 0;  // entries of the list being written
};

// Entry texts of the list layout.
QString KeyValueEntry(const QString& key, double value);        // key, one blank, value text
QString KeyValueEntry3(const QString& key, double value);       // key, three blanks, value text

}  // namespace zeltan
