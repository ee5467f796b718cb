#pragma once
// Indicator include files: the input data of the sustainability indicators, the CO2-equivalence
// factors, the indicator lists of the multi-criteria analysis, the chosen indicator sets and
// the prices of imported energy.

#include "planning/IncludeFiles.h"

namespace zeltan {

// The data files of every indicator (chosen: the case's values; not chosen: zeros), and the
// element sets j429.txt and j432.txt.
void WriteMaInputFiles(IncludeSession& s);
void WriteCo2EquivalentFile(IncludeSession& s);  // CO2eq.txt

// Indicator lists of the multi-criteria analysis.
void WriteIndicatorsFile(IncludeSession& s);        // Indicators.txt
void WriteAllIndicatorsFile(IncludeSession& s);     // allindicators.txt
void WriteChosenIndicatorsFile(IncludeSession& s);  // cindicators.txt
void WriteWeightsFile(IncludeSession& s);           // weights.txt
void WriteTargetFile(IncludeSession& s);            // target.txt

void WriteChosenIndicatorSets(IncludeSession& s);  // xyz.txt, sindicators.txt
void WriteImportPriceFile(IncludeSession& s);      // price_imported.txt

}  // namespace zeltan
