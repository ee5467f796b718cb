#pragma once
// The mark beside a case's results file: the digest of the inputs the results were solved from.
// The model run writes it; the case manager and the analysis take the results file beside a case
// file for the case's results only while that case file holds the same inputs.
//
// The mark is the results path with ".inputs" appended (a name too long for that is cut and made
// unique by a digest of the whole name, see ResultsMarkPath), one line of text: "Inputs digest: " and
// the digest in lower-case hexadecimal, or "none" for results of no known inputs (a run under
// way, or one that gave no plan). A results file without a mark, as earlier versions left it,
// counts as the case's results whatever the case file holds.

#include "casemodel/CaseModel.h"

#include <QByteArray>
#include <QString>

namespace zeltan {

// The mark of the results file at resultsPath (a system path or a path of this machine).
QString ResultsMarkPath(const QString& resultsPath);

// The digest of the inputs a case file holds: InputsDigest of the case read from caseBytes as the
// program opens a case. It equals InputsDigest of the case that was saved into those bytes, for
// the digest takes each number as the file holds it. Empty when the bytes are no case file the
// reader takes.
QByteArray CaseFileInputsDigest(const QByteArray& caseBytes);

// Writes the mark of resultsPath holding digest ("none" when digest is empty), replacing any old
// mark only once the new one is complete. False, with *error naming the mark and why, when it
// cannot be written.
bool WriteResultsMark(const QString& resultsPath, const QByteArray& digest, QString* error = nullptr);
// Deletes the mark of resultsPath when a file stands there; failures are ignored.
void RemoveResultsMark(const QString& resultsPath);

struct ResultsMark {
    bool present = false;  // something stands at the mark's path
    QByteArray digest;     // the digest it holds; empty for "none" and for anything that is no mark
};
// The mark of resultsPath as it stands. A mark that cannot be read or is no mark of this shape
// (too long, other text, a folder) is present with an empty digest, which matches no inputs.
ResultsMark ReadResultsMark(const QString& resultsPath);

}  // namespace zeltan
