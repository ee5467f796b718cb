/*
 * Reads the text files of a model's input folder and turns them into lists, single numbers or
 * tables, refusing input that strays from the layout. A file travels from IncludeFolder::Read,
 * which decodes it and cuts it into lines, to ParseList, ParseScalar or ParseTable. Lists are
 * scanned character by character and handed entry by entry to AddEntry; tables are cut into words
 * whose columns are then checked. Both end in ParseNumber and CheckMagnitude for their values. The
 * parsers keep no state between calls and report the first misfit by throwing CompileError, so a
 * caller gets a complete result or none.
 */
#include "modelsys/IncludeParser.h"

#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"

#include <charconv>
#include <optional>
#include <cmath>

namespace zeltan::modelsys {

// The base class carries only a fixed text, so what() does not tell the place of the error;
// message() builds the full wording from the fields.
CompileError::CompileError(QString file, int line, QString expected, QString found)
    : std::runtime_error("include file error"),
      file_(std::move(file)),
      line_(line),
      expected_(std::move(expected)),
      found_(std::move(found))
{
}

QString CompileError::message() const
{
    if (line_ <= 0)
        return file_ + QStringLiteral(": ") + expected_;
    QString text = QStringLiteral("%1, line %2: expected %3").arg(file_).arg(line_).arg(expected_);
    // Null, not empty, means that nothing was passed as found. Quoted never returns a null string,
    // so an empty find still shows up as "found nothing".
    if (!found_.isNull())
        text += QStringLiteral(", found ") + found_;
    return text;
}

QString Quoted(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("nothing");
    QString shown = text;
    // Texts up to 60 characters stay whole. A longer one keeps its first 57 and gets three dots,
    // which makes 60 again, not counting the quotes.
    if (shown.size() > 60)
        shown = shown.left(57) + QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

IncludeFolder::IncludeFolder(QString hostFolder) : folder_(std::move(hostFolder))
{
    // PathOf simply joins folder and name, so the slash has to be there already. An empty folder
    // stays empty; adding a slash would turn relative names into paths from the root.
    if (!folder_.isEmpty() && !folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
}

QString IncludeFolder::PathOf(const QString& name) const
{
    return folder_ + name;
}

TextFile IncludeFolder::Read(const QString& name) const
{
    // The path serves for access and for the error details, while the errors and the returned
    // TextFile carry the short name, which later parse errors then show.
    const QString path = PathOf(name);
    if (!platform::FileExistsOrdinary(path))
        throw CompileError(name, 0, QStringLiteral("the include file is missing (%1)").arg(path));
    QString error;
    const auto bytes = platform::ReadFileBytes(path, &error);
    if (!bytes)
        throw CompileError(name, 0, QStringLiteral("the include file cannot be read (%1)").arg(error));
    return TextFile{name, SplitLines(platform::Ansi::Decode(*bytes))};
}

// Cuts at each line end and keeps empty lines, so that index + 1 remains the line number in the
// file. "a\r\n\nb" gives "a", "" and "b"; an empty text gives no lines at all.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // Both line ends are at or below '\r' in code order, so the first comparison alone
        // dismisses ordinary characters.
        if (c > u'\r' || (c != u'\r' && c != u'\n'))
            continue;
        lines.append(QString(text.constData() + start, i - start));
        // The LF of a CR LF pair is skipped here; otherwise it would count as a second, empty line
        // and shift the later line numbers.
        if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end is a line too, but a file that ends with a line end gets no
    // extra empty line.
    if (start < n)
        lines.append(QString(text.constData() + start, n - start));
    return lines;
}

bool ParseNumber(QStringView text, double* value)
{
    // Check the shape first, then convert with the locale-independent reader.
    const qsizetype n = text.size();
    // i walks over sign, digits, point and exponent in turn and must arrive exactly at n. "-.5E+3"
    // passes; "+1", "1 " and "1E" do not. This also keeps out words such as "inf" and "nan", which
    // from_chars would accept.
    qsizetype i = 0;
    if (i < n && text[i] == QLatin1Char('-'))
        ++i;
    qsizetype digits = 0;
    // isDigit is also true for digits of other scripts; the limit of 128 leaves 0 to 9, which the
    // plain cast to char further down relies on.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // Digits before and after the point count together, so "5." and ".5" are numbers while "-" and
    // "." are not.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    // The shape holds only ASCII characters; a long one goes through a buffer of its own.
    char buffer[64];
    QByteArray longText;
    const char* begin = buffer;
    // from_chars takes a begin and an end, so the buffer needs no terminating zero and a text of
    // exactly 64 characters still fits.
    if (n <= static_cast<qsizetype>(sizeof buffer)) {
        for (qsizetype k = 0; k < n; ++k)
            buffer[k] = static_cast<char>(text[k].unicode());
    } else {
        longText = text.toLatin1();
        begin = longText.constData();
    }
    double v = 0;
    const auto r = std::from_chars(begin, begin + n, v);
    // A well-formed text can still lie outside the range of a double, such as 1E400, and is
    // refused here. *value is written only on success.
    if (r.ec != std::errc() || r.ptr != begin + n || !std::isfinite(v))
        return false;
    if (value)
        *value = v == 0 ? 0.0 : v;  // never -0
    return true;
}

namespace {

// Only the blank and the tab separate words. Other Unicode spaces count as ordinary characters and
// become part of a word.
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool IsBlankText(QStringView s)
{
    for (QChar c : s)
        if (!IsBlank(c))
            return false;
    return true;
}

// The first words of s between blanks and tabs; count goes on past the three kept.
struct Words {
    QStringView word[3];
    int count = 0;
};

Words Tokens(QStringView s)
{
    Words w;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        while (i < n && IsBlank(s[i]))
            ++i;
        if (i >= n)
            break;
        const qsizetype start = i;
        while (i < n && !IsBlank(s[i]))
            ++i;
        // Further words are counted but not stored. Callers compare count with 1 or 2, so a
        // surplus word is noticed although its text is dropped.
        if (w.count < 3)
            w.word[w.count] = s.mid(start, i - start);
        ++w.count;
    }
    return w;
}

// "a*b" with whole numbers a <= b: the keys a .. b.
bool ExpandRange(QStringView token, QStringList* keys)
{
    // A star at position 0 has no lower bound before it and fails like a missing star.
    const qsizetype star = token.indexOf(QLatin1Char('*'));
    if (star <= 0)
        return false;
    bool ok1 = false;
    bool ok2 = false;
    const int a = token.left(star).toInt(&ok1);
    const int b = token.mid(star + 1).toInt(&ok2);
    if (!ok1 || !ok2 || a > b || b - a > 100000)
        return false;
    // The keys are written anew from the integers, so leading zeros vanish: "01*03" gives "1", "2"
    // and "3". Equal bounds such as "4*4" give one key.
    for (int k = a; k <= b; ++k)
        keys->append(QString::number(k));
    return true;
}

// An entry's text between its separators, all on one line.
struct Segment {
    QStringView text;
    int line = 0;
};

// A number beyond this magnitude makes the linear program meaningless to the solver, which may
// even abort on it; no quantity of a case comes near it (1E+15 kW, Euros or tonnes).
constexpr double kMaxMagnitude = 1e15;

void CheckMagnitude(const QString& file, int line, double v, QStringView text)
{
    // The limit itself is accepted: 1E15 passes, while 1.1E15 and -1.1E15 are refused.
    if (std::abs(v) > kMaxMagnitude)
        throw CompileError(file, line, QStringLiteral("a number of magnitude at most 1E+15"), Quoted(text.toString()));
}

// Turns one segment into list entries according to form. A key range appends several entries that
// share the segment's line; the other cases append exactly one or throw.
void AddEntry(const TextFile& file, EntryForm form, const Segment& seg, std::vector<ListEntry>* out)
{
    const Words tokens = Tokens(seg.text);
    // Throws in every case, so the code after a call to it can rely on the condition just checked.
    auto fail = [&](const QString& what) {
        throw CompileError(file.name, seg.line, what, Quoted(seg.text.trimmed().toString()));
    };
    switch (form) {
    case EntryForm::Key: {
        if (tokens.count != 1)
            fail(QStringLiteral("one name per entry"));
        // A star marks a range wherever it stands in the word, so a plain key cannot contain one:
        // "a*b" with letters is an error, not a name.
        if (tokens.word[0].contains(QLatin1Char('*'))) {
            QStringList keys;
            if (!ExpandRange(tokens.word[0], &keys))
                fail(QStringLiteral("a range of two whole numbers such as 1*5"));
            for (const QString& k : keys)
                out->push_back(ListEntry{k, 0, seg.line});
            return;
        }
        out->push_back(ListEntry{tokens.word[0].toString(), 0, seg.line});
        return;
    }
    case EntryForm::KeyValue: {
        double v = 0;
        if (tokens.count == 2) {
            if (!ParseNumber(tokens.word[1], &v))
                fail(QStringLiteral("a name followed by a number"));
            CheckMagnitude(file.name, seg.line, v, tokens.word[1]);
            out->push_back(ListEntry{tokens.word[0].toString(), v, seg.line});
            return;
        }
        // The entry of index 0 that a writer puts out when it has no entries: a blank and a number.
        if (tokens.count == 1 && !seg.text.isEmpty() && IsBlank(seg.text[0]) && ParseNumber(tokens.word[0], &v)) {
            CheckMagnitude(file.name, seg.line, v, tokens.word[0]);
            out->push_back(ListEntry{QString(), v, seg.line});
            return;
        }
        fail(QStringLiteral("a name followed by a number"));
        return;
    }
    case EntryForm::Value: {
        double v = 0;
        if (tokens.count != 1 || !ParseNumber(tokens.word[0], &v))
            fail(QStringLiteral("a number"));
        CheckMagnitude(file.name, seg.line, v, tokens.word[0]);
        out->push_back(ListEntry{QString(), v, seg.line});
        return;
    }
    }
}

}  // namespace

// Walks the lines once with a small state machine. For the lines "/", "a 1", ", b 2", "/" the
// first entry closes at its line end, the comma on the next line is accepted because of
// AfterEntryLine, and the last "/" closes the list with two entries.
std::vector<ListEntry> ParseList(const TextFile& file, EntryForm form)
{
    std::vector<ListEntry> entries;
    const int lineCount = static_cast<int>(file.lines.size());

    // The opening "/": the first character that is not blank.
    int line = 0;
    qsizetype col = 0;
    for (; line < lineCount; ++line) {
        const QString& l = file.lines[line];
        col = 0;
        while (col < l.size() && IsBlank(l[col]))
            ++col;
        if (col < l.size())
            break;
    }
    if (line >= lineCount)
        throw CompileError(file.name, qMax(1, lineCount), QStringLiteral("a list beginning with \"/\""), Quoted(QString()));
    if (file.lines[line][col] != QLatin1Char('/'))
        throw CompileError(file.name, line + 1, QStringLiteral("a list beginning with \"/\""), Quoted(file.lines[line].trimmed()));
    // Scanning goes on right behind the opening "/", on the same line; col returns to 0 only for
    // the following lines. In "//" the second slash therefore closes an empty list at once.
    ++col;

    // Entries end at "," or at a line end; a "," at the start of a line may separate an entry
    // that a line end has already closed. An entry is the text from its separator to the next.
    enum class State { Start, AfterEntryLine, AfterComma, InEntry };
    State state = State::Start;
    bool closed = false;
    for (; line < lineCount && !closed; ++line, col = 0) {
        const QString& l = file.lines[line];
        qsizetype start = col;  // the entry's text runs from start to col
        bool text = false;      // it holds a character that is not blank
        auto flush = [&] {
            // The segment keeps its leading blanks, because the KeyValue form tells an entry with
            // an empty key by the blank before its number.
            if (text)
                AddEntry(file, form, Segment{QStringView(l).mid(start, col - start), line + 1}, &entries);
        };
        for (; col < l.size(); ++col) {
            const QChar c = l[col];
            if (c == QLatin1Char('/')) {
                // A comma promises another entry, so "a, /" is refused. After a line end or
                // directly after the opening "/" no entry is pending and the list may close.
                if (!text && state == State::AfterComma)
                    throw CompileError(file.name, line + 1, QStringLiteral("an entry before the closing \"/\""), Quoted(l.trimmed()));
                flush();
                closed = true;
                ++col;
                break;
            }
            if (c == QLatin1Char(',')) {
                if (!text) {
                    // Without text before it, a comma is valid only as the separator of an entry
                    // that a line end closed. This refuses "/ , a" and "a,,b".
                    if (state != State::AfterEntryLine)
                        throw CompileError(file.name, line + 1, QStringLiteral("an entry before \",\""), Quoted(l.trimmed()));
                } else {
                    flush();
                }
                start = col + 1;
                text = false;
                // This state outlasts line ends and blank lines, so the entry that must follow may
                // stand further down.
                state = State::AfterComma;
                continue;
            }
            if (!IsBlank(c)) {
                text = true;
                state = State::InEntry;
            }
        }
        if (closed) {
            // Nothing but blanks may follow the closing "/", on this line or later ones.
            const QString rest = l.mid(col);
            if (!IsBlankText(rest))
                throw CompileError(file.name, line + 1, QStringLiteral("nothing after the closing \"/\""), Quoted(rest.trimmed()));
            for (int k = line + 1; k < lineCount; ++k)
                if (!IsBlankText(file.lines[k]))
                    throw CompileError(file.name, k + 1, QStringLiteral("nothing after the closing \"/\""), Quoted(file.lines[k].trimmed()));
            break;
        }
        // A line end closes an entry.
        if (text) {
            flush();
            // Set only after a line with an unfinished entry. A blank line leaves the state alone
            // and neither satisfies nor cancels a pending comma.
            state = State::AfterEntryLine;
        }
    }
    if (!closed)
        throw CompileError(file.name, qMax(1, lineCount), QStringLiteral("the closing \"/\" of the list"), Quoted(lineCount ? file.lines.last().trimmed() : QString()));
    return entries;
}

double ParseScalar(const TextFile& file)
{
    // Going through ParseList gives a scalar the same slash, number and magnitude checks as a list
    // entry.
    const auto entries = ParseList(file, EntryForm::Value);
    if (entries.size() != 1)
        throw CompileError(file.name, entries.empty() ? 1 : entries[1].line, QStringLiteral("one number between \"/\" and \"/\""));
    return entries[0].value;
}

// Gives an empty list when n is 0 or negative.
QStringList NumberHeads(int n)
{
    QStringList heads;
    for (int k = 1; k <= n; ++k)
        heads.append(QString::number(k));
    return heads;
}

namespace {

// A word of a line of the file, which outlives the parse.
struct Token {
    QStringView text;
    int column = 0;  // 1-based
    int line = 0;    // 1-based
};

// Appends rather than replaces, so the words of continuation lines join those of the first line.
// Each word keeps its own line and its column within that line.
void AppendTokens(const QString& l, int lineNo, std::vector<Token>* out)
{
    qsizetype i = 0;
    while (i < l.size()) {
        while (i < l.size() && IsBlank(l[i]))
            ++i;
        if (i >= l.size())
            break;
        if (l[i] == QLatin1Char('\t'))
            throw CompileError(QString(), lineNo, QStringLiteral("blanks, not tabs"));
        const qsizetype start = i;
        while (i < l.size() && !IsBlank(l[i]))
            ++i;
        out->push_back(Token{QStringView(l).mid(start, i - start), static_cast<int>(start) + 1, lineNo});
    }
}

// One logical line: a line and the lines after it that start with a blank.
struct LogicalLine {
    std::vector<Token> tokens;
    int line = 0;
    // The whole first line with its leading blanks. They tell a header from a labelled row, and
    // the text is quoted in errors.
    QString firstText;
};

bool StartsAt(const Token& t, int column)
{
    // For column 75 a word may start at 75 or 76; 74 and 77 are refused.
    return t.column == column || t.column == column + 1;
}

}  // namespace

// Works in two passes: physical lines are first joined into logical ones, then the first is
// checked as the header and the others become rows. columns must hold a position for each head,
// since it is indexed by head number.
Table ParseTableAt(const TextFile& file, const QStringList& heads, const std::vector<int>& columns)
{
    const int count = static_cast<int>(heads.size());
    std::vector<LogicalLine> logical;
    try {
        for (int k = 0; k < file.lines.size(); ++k) {
            const QString& l = file.lines[k];
            if (IsBlankText(l))
                continue;
            // A leading blank continues the logical line before it. The first line with text has
            // none before it and opens a logical line even when it starts with a blank, as the
            // header does.
            const bool continuation = IsBlank(l[0]) && !logical.empty();
            if (!continuation) {
                logical.push_back(LogicalLine{{}, k + 1, l});
            }
            AppendTokens(l, k + 1, &logical.back().tokens);
        }
    } catch (const CompileError& e) {
        throw CompileError(file.name, e.line(), e.expected());
    }
    // The header has no row label, so it must start with a blank. A first line that starts with a
    // word would be a row without heads above it.
    if (logical.empty() || !IsBlank(logical[0].firstText[0]))
        throw CompileError(file.name, logical.empty() ? 1 : logical[0].line,
                           QStringLiteral("the line of column heads, starting at column %1").arg(columns.empty() ? 60 : columns[0]),
                           Quoted(logical.empty() ? QString() : logical[0].firstText.trimmed()));

    // Header.
    const LogicalLine& header = logical[0];
    // The count is checked first, so that the loop below can index tokens and heads alike.
    if (static_cast<int>(header.tokens.size()) != count)
        throw CompileError(file.name, header.line, QStringLiteral("%1 column heads (%2)").arg(count).arg(heads.join(QLatin1Char(' '))),
                           Quoted(header.firstText.trimmed()));
    for (int c = 0; c < count; ++c) {
        const Token& t = header.tokens[c];
        if (t.text != heads[c] || !StartsAt(t, columns[c]))
            throw CompileError(file.name, t.line, QStringLiteral("the head \"%1\" at column %2").arg(heads[c]).arg(columns[c]),
                               Quoted(t.text.toString()) + QStringLiteral(" at column %1").arg(t.column));
    }

    Table table;
    for (std::size_t k = 1; k < logical.size(); ++k) {
        const LogicalLine& ll = logical[k];
        // A copy, because a label that touches its first number is shortened below while the
        // stored tokens stay unchanged. There is at least one token, since blank lines never open
        // a logical line.
        Token label = ll.tokens.front();
        // The numbers: the tokens after the label, or the one split off the label below first.
        const Token* rest = ll.tokens.data() + 1;
        int numbers = static_cast<int>(ll.tokens.size()) - 1;
        std::optional<Token> touching;
        // The column of the first value, counted from 1. With 60, a label can fill columns 1 to
        // 59.
        const int labelEnd = columns.empty() ? 60 : columns[0];
        // A label of labelEnd - 1 characters is followed directly by the first value, and a
        // negative value then touches it.
        if (numbers == count - 1 && label.column == 1 && label.text.size() >= labelEnd) {
            // With labelEnd 60, a 59-character label and "-5.00" form one word of 64 characters.
            // The first 59 remain the label, and "-5.00" becomes a token at column 60 that passes
            // the same checks as the others.
            touching = Token{label.text.mid(labelEnd - 1), labelEnd, label.line};
            label.text = label.text.left(labelEnd - 1);
            ++numbers;
        }
        // A label is a single word. A blank inside it makes one number too many and the row is
        // refused here.
        if (numbers != count)
            throw CompileError(file.name, ll.line, QStringLiteral("a row label and %1 numbers").arg(count), Quoted(ll.firstText.trimmed()));
        TableRow row;
        row.label = label.text.toString();
        row.line = ll.line;
        row.values.resize(count);
        for (int c = 0; c < count; ++c) {
            // With a split-off first number, rest begins at the second one, hence the shift by
            // one.
            const Token& t = touching ? (c == 0 ? *touching : rest[c - 1]) : rest[c];
            if (!StartsAt(t, columns[c]))
                throw CompileError(file.name, t.line, QStringLiteral("a number at column %1").arg(columns[c]),
                                   Quoted(t.text.toString()) + QStringLiteral(" at column %1").arg(t.column));
            if (!ParseNumber(t.text, &row.values[c]))
                throw CompileError(file.name, t.line, QStringLiteral("a number at column %1").arg(columns[c]), Quoted(t.text.toString()));
            CheckMagnitude(file.name, t.line, row.values[c], t.text);
        }
        // Rows keep the order of the file. Labels are not compared, so a repeated label gives a
        // second row.
        table.rows.push_back(std::move(row));
    }
    return table;
}

Table ParseTable(const TextFile& file, const QStringList& heads, int width)
{
    std::vector<int> columns;
    // With width 15, three heads are expected at columns 60, 75 and 90.
    for (int c = 0; c < heads.size(); ++c)
        columns.push_back(60 + width * c);
    return ParseTableAt(file, heads, columns);
}

}  // namespace zeltan::modelsys
