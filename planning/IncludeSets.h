#pragma once
// Set include files of the modelling system: the fuel sets and their subsets, the technology
// element set and its subsets, the primary-energy sources with their product map, and the
// fixed sets (years, intervals, pollutants, ...) together with "cfg.txt".

#include "planning/IncludeFiles.h"

namespace zeltan {

// ---- Fuel sets ----
void WriteFuelSet(IncludeSession& s);         // i_fuel.txt
void WriteUnusedFuelSet(IncludeSession& s);   // i1_fuel.txt
void WriteProductFuelSet(IncludeSession& s);  // i2_fuel.txt (also fills GamsProductFuels)
void WriteMixFuelSets(IncludeSession& s);     // i3_fuel.txt, i4_fuel.txt, i5_fuel.txt
// The set of the k-th used fuels of the multi-fuel elements, written to name.
void WriteMixFuelSet(IncludeSession& s, int k, const QString& name);
void WriteBiofuelSet(IncludeSession& s);  // i6_fuel.txt

// Collectors: fill s.FuelList / s.FuelListCount.
void CollectUnusedFuels(IncludeSession& s);
void CollectProductFuels(IncludeSession& s);  // also copies into GamsProductFuels
void CollectSources(IncludeSession& s);

// ---- Element sets ----
void WriteTechnologySet(IncludeSession& s);            // j_technology.txt
void WriteMultiFuelElementSets(IncludeSession& s);     // j7.txt, j8.txt, j9.txt
void WriteEngineElementSets(IncludeSession& s);        // j417.txt, j424.txt
void WritePowerKindElementSets(IncludeSession& s);     // j422.txt, j423.txt
void WriteRoleElementSets(IncludeSession& s);          // j419.txt, j420.txt, j421.txt
void WriteDesalinationElementSets(IncludeSession& s);  // j425.txt, j426.txt
void WriteRenewableElementSet(IncludeSession& s);      // j427.txt
void WriteBiofuelElementSet(IncludeSession& s);        // j428.txt

// ---- Primary-energy sets ----
void WriteSourceSet(IncludeSession& s);         // k_sources.txt
void WriteSourceProductMap(IncludeSession& s);  // ki2_map.txt

// ---- Fixed sets ----
// t_years.txt .. n_number_loads.txt; then sets CaseTextPath and writes cfg.txt naming
// ModelResultsPath.
void WriteFixedSets(IncludeSession& s);

}  // namespace zeltan

// The writers of the load/sector group sets and of the indicator files are declared here too,
// so that the sequence driver needs one header.
#include "planning/IncludeGroups.h"
#include "planning/IncludeIndicators.h"
