#pragma once
// The model log as the run report shows it: the log read item by item, the part from the start
// of the execution phase, the status and error words, and where a word stands as a whole word.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace zeltan {

// The delimited text items of a file: an item ends at a comma or a line end (CR LF, CR or LF);
// an item in double quotes may hold commas and loses its quotes; blanks before an item are
// dropped. An empty line is one empty item.
QStringList ReadLogItems(const QByteArray& bytes);

// The text of the run report: from the item holding "--- Starting execution" on, one item per
// line (CR LF after each). A log without that phrase (a compilation that failed before the
// execution phase) is shown whole.
QString GamsLogText(const QByteArray& log);

// The line of the report text that says why a run failed: the last line holding "*** Error", else
// the last line holding one of the error words as a whole word; empty when none does.
QString LogCauseLine(const QString& reportText);

// "MODEL STATUS|SOLVER STATUS|STATUS|Status|Normal completion" and "ERROR|Error", split at "|".
QStringList StatusWords();
QStringList ErrorWords();

struct TextSpan {
    int start = 0;
    int length = 0;
    bool operator==(const TextSpan&) const = default;
};

// Every whole-word occurrence of word in text, letter case counting; nothing for a word that is
// empty after trimming.
std::vector<TextSpan> WholeWordSpans(const QString& text, const QString& word);

}  // namespace zeltan
