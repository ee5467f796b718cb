#pragma once
// A new, empty case: the dimensions of a new case, the catalogues of the configuration file,
// every array sized to its maxima and the fixed vocabularies filled. And the list of
// primary-energy sources of SOURCES.INI.

#include "casemodel/CaseModel.h"

#include <QStringList>

namespace zeltan {

// Resets the case to a new case. The configuration file is read first: when that fails, the
// RunError reaches the caller and the case is left as it was.
void NewCase(CaseModel& m, AppState& app);

// True for an empty line and for a line of blanks (" ") only; a tab is no blank here.
bool IsBlankLine(const QString& line);
// Appends item to list unless an entry equal to it without regard to letter case is there;
// returns the index of the equal entry or of the appended one.
int AddUniqueToList(const QString& item, QStringList& list);
// The source names of a SOURCES.INI text: one per line, blank lines skipped, first spelling kept,
// "Sunflower" alone when the text holds none.
QStringList ParseSourcesText(const QByteArray& bytes);
// Fills SourceNames from SOURCES.INI of the program folder; a missing or unreadable file gives
// the one source "Sunflower".
void ReadSources(CaseModel& m);

}  // namespace zeltan
