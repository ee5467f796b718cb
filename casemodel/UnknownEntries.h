#pragma once
// Entries of a case that name what neither the case nor this installation has: a source number
// beyond the source list (SOURCES.INI), a product fuel beyond the case's fuels, a load number
// outside 1 to 10, a sector outside 1 to 10. A case file may hold them (made where the source
// list is longer, or damaged). Opening keeps them as stored and tells the user; a run refuses
// the case until they are chosen again, so that no include file looks them up in a list that
// does not hold them.

#include "casemodel/CaseModel.h"

#include <QString>
#include <QStringList>

namespace zeltan {

// How the messages name the case set-up window, where every one of these entries is chosen.
QString SetUpWindowPhrase();

// One sentence per unknown entry, naming the row and the number and where it is chosen again;
// empty when every entry is known. Looks at the source and product of each primary-energy row,
// the list of product fuels, the load numbers of the electric, thermal and other-power
// assignments of the selected technologies (an electric or thermal kind needs a load), and the
// transport and desalination sectors.
QStringList UnknownCaseEntries(const CaseModel& m);

}  // namespace zeltan
