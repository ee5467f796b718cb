#pragma once
// Strict reader of the include files: the list layout ("/" e1 "," ... en "/", "//" when empty)
// and the table layout (column heads and numbers at fixed columns from column 60). Anything that
// does not fit the layout ends the compilation with a CompileError naming the file, the line and
// what was expected there.

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace zeltan::modelsys {

class CompileError : public std::runtime_error {
public:
    // line 0: the error concerns the whole file (missing, unreadable).
    CompileError(QString file, int line, QString expected, QString found = {});
    const QString& file() const { return file_; }
    int line() const { return line_; }
    const QString& expected() const { return expected_; }
    // "<file>, line <n>: expected <what>[, found <found>]" (or "<file>: <what>" for line 0).
    QString message() const;

private:
    QString file_;
    int line_;
    QString expected_;
    QString found_;
};

// A found text for CompileError: in quotes, shortened when long; "nothing" when empty.
QString Quoted(const QString& text);

// One include file as text lines (CR LF, CR and LF all end a line).
struct TextFile {
    QString name;
    QStringList lines;
};

// The input folder; Read throws CompileError when a file is missing or unreadable.
class IncludeFolder {
public:
    explicit IncludeFolder(QString hostFolder);
    const QString& folder() const { return folder_; }
    QString PathOf(const QString& name) const;
    TextFile Read(const QString& name) const;

private:
    QString folder_;
};

// Splits bytes of the code page into lines.
QStringList SplitLines(const QString& text);

// A number as the value text writes it: optional "-", digits with an optional "." part (or "."
// and digits), optional exponent. Nothing else, not even blanks.
bool ParseNumber(QStringView text, double* value);

// ---- List layout ----

enum class EntryForm {
    Key,       // a bare key; "a*b" of two whole numbers stands for a, a+1, ..., b
    KeyValue,  // a key, blanks and a number; a lone number after a blank has the empty key
    Value,     // a bare number (scalar files)
};

struct ListEntry {
    QString key;
    double value = 0;
    int line = 0;
};

std::vector<ListEntry> ParseList(const TextFile& file, EntryForm form);
// A scalar file: "/" value "/".
double ParseScalar(const TextFile& file);

// ---- Table layout ----

struct TableRow {
    QString label;
    std::vector<double> values;
    int line = 0;
};

struct Table {
    std::vector<TableRow> rows;
};

// Columns at 60, 60 + width, ...: one per expected head. Heads are compared as texts (a printed
// number head " 1 " is the text "1"). A head or number starts at its column, or one column
// later after the blank of a printed number; an item that does not fit goes on a new line
// that starts with blanks.
Table ParseTable(const TextFile& file, const QStringList& heads, int width = 15);
// The same with explicit column positions (one per head).
Table ParseTableAt(const TextFile& file, const QStringList& heads, const std::vector<int>& columns);

// "1", "2", ..., "n".
QStringList NumberHeads(int n);

}  // namespace zeltan::modelsys
