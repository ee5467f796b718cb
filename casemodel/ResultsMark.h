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
#include "casemodel/FileIdentity.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace zeltan {

// The mark of the results file at resultsPath (a system path or a path of this machine).
QString ResultsMarkPath(const QString& resultsPath);
// The lock file of the results file at resultsPath, on this machine: "." + the results name +
// ".lock" beside it (a name too long is cut as the mark's is). A run holds it while it clears,
// solves into, moves and marks the results and their mark, also against a copy of the program
// with another data folder.
QString ResultsLockPath(const QString& resultsPath);

// The digest of the inputs a case file holds: InputsDigest of the case read from caseBytes as the
// program opens a case. It equals InputsDigest of the case that was saved into those bytes, for
// the digest takes each number as the file holds it. Empty when the bytes are no case file the
// reader takes.
QByteArray CaseFileInputsDigest(const QByteArray& caseBytes);

// ---- Case, results and mark files as the program reads them ------------------------------------

// FileIdentity, RegularFileRead and ReadRegularFile: casemodel/FileIdentity.h.

// The digest of the inputs the case file at casePath (a path of this machine) holds: what
// CaseFileInputsDigest gives for its bytes; empty when it is no regular file, cannot be read or is
// no case. read, when given, is the file as the caller has just read it (ReadRegularFile).
// The digest is remembered in the user's cache folder with the file's identity, the program and
// the configuration it was taken with; a later call for the same file, program and configuration
// takes the remembered digest without reading the file. A file whose identity is not the one
// remembered, or was remembered too soon after its last change to tell a later write in the same
// tick of the file system's clock, is read: the same bytes take the remembered digest, other bytes
// are read as a case.
// The cache folder ($XDG_CACHE_HOME/zeltan/case-inputs) is the user's alone (0700, entries 0600);
// a link or anything planted there is replaced, never followed. When that folder, or the zeltan
// folder above it, is a link, no folder or another user's, nothing is remembered or taken from it.
// An entry read from a file that had not changed for some seconds is kept in memory and taken
// again without reading while the file at its name is that same file unchanged (the same
// identity, not following a link).
QByteArray CaseFileInputsDigestAt(const QString& casePath, const RegularFileRead* read = nullptr);

// How many marks and entries of the cache folder have been read from their files since the program
// started (tests count them).
std::uint64_t MarksAndEntriesRead();

// While one lives in this thread, CaseFileInputsDigestAt takes the configuration's key and opens
// the cache folder once, at its first call, instead of at every call: for a scan of many case
// files at once, which sees the configuration as it was at its start. Scopes may nest.
class InputsDigestScope {
public:
    InputsDigestScope();
    ~InputsDigestScope();
    InputsDigestScope(const InputsDigestScope&) = delete;
    InputsDigestScope& operator=(const InputsDigestScope&) = delete;
};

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
// (too long, other text, a folder) is present with an empty digest, which matches no inputs. A mark
// read from a file that had not changed for some seconds is kept in memory and taken again without
// reading while the file at its path is that same file unchanged (the same identity).
ResultsMark ReadResultsMark(const QString& resultsPath);

}  // namespace zeltan
