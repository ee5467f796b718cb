#pragma once
// Group set include files: the "j" files of elements that serve the same load of the same kind
// (and sector), and "s1.txt" .. "s7.txt", the sectors that one technology serves with one load.

#include "planning/IncludeFiles.h"

namespace zeltan {

// IndexMapFileName(g, a, b).
QString IndexMapFileNameOfGroup(int a, int b, int g);

// "//" into every "j" group file, then the groups of the case.
void WriteLoadGroupSets(IncludeSession& s);
// "//" into s1.txt .. s7.txt, then the sector groups and the desalination sector.
void WriteSectorGroupSets(IncludeSession& s);

}  // namespace zeltan
