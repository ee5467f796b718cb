#pragma once
// Data include files of the modelling system: per-element year tables, parameter lists, scalar
// values, fuel, primary-energy and emission tables, fuel-mix shares and the demand tables.
// Every writer writes whole files through the session (one file at a time, table and list
// layouts of IncludeText) and reads the case; only the session's working lists change.

#include "planning/IncludeFiles.h"

namespace zeltan {

// ---- Technology, cost and scalar data ----

// The eight element-by-year tables, kinds 1..8 (alr_inst_cap.txt .. res_potential.txt).
void WriteTechnologyYearTables(IncludeSession& s);
// One element-by-year table of TechYearData(kind); kind 8 lists only the renewable elements.
void WriteYearTable(IncludeSession& s, int kind, const QString& name);
// The eight interval, year and element lists (time_p.txt .. percentage.txt).
void WriteIndexLists(IncludeSession& s);
// One list of the series with explanatory-variable number `number`; another number leaves the
// file empty. With a count of 0 the entry of index 0 is written.
void WriteIndexList(IncludeSession& s, int number, const QString& name);
// value, or 100 when value is exactly 0.
double PercentageOrHundred(double value);
// The nine one-value files, then en_cons_desalination.txt.
void WriteScalarFiles(IncludeSession& s);
// "/" value "/" as the whole file.
void WriteScalarFile(IncludeSession& s, double value, const QString& name);
void WriteDesalinationConsumption(IncludeSession& s);  // en_cons_desalination.txt
void WriteTransmissionLosses(IncludeSession& s);       // transmission_losses.txt

// ---- Fuels, primary energy and emissions ----

void WritePrimaryDemandTable(IncludeSession& s);  // demandobf.txt
// fuel_cost.txt (kind 1) and ext_fuel_cost.txt (kind 2).
void WriteFuelCostTables(IncludeSession& s);
void WriteFuelCostTable(IncludeSession& s, int kind, const QString& name);
void WriteSpecificFuelConsumption(IncludeSession& s);  // sp_fuel_cons.txt
void WriteFuelBounds(IncludeSession& s);               // fuel_lower_upper.txt
void WritePrimaryCostTable(IncludeSession& s);         // cost_bioenergy.txt
void WriteEmissionFactors(IncludeSession& s);          // em_factors.txt
void WriteEmissionTolerance(IncludeSession& s);        // em_tolerance.txt

// Rebuilds the fuel working lists, then fm_percent1.txt .. fm_percent3.txt.
void WriteFuelMixFiles(IncludeSession& s);
// The shares of the k-th used fuel of every multi-fuel element.
void WriteFuelMixFile(IncludeSession& s, int k, const QString& name);
// fm_percent.txt: the shares of every element and used fuel (All), or the same keys with 0.
void WriteFuelMixAll(IncludeSession& s);
void WriteFuelMixZeros(IncludeSession& s);
// FuelsPerElement(0..GamsTechnologyCount): number of fuels each element uses.
void CountElementFuels(IncludeSession& s);
// MultiFuelElements / MultiFuelElementCount: the elements with more than one fuel, ascending.
void CollectMultiFuelElements(IncludeSession& s);
// ElementFuels / ElementFuelCount: the fuels of CurrentElement, ascending.
void CollectElementFuels(IncludeSession& s);
void WriteSourceProductivity(IncludeSession& s);  // prki2_productivity.txt

// ---- Demand tables ----

// Collects the loads in use, then demande.txt, demandth.txt, el_purchased.txt, th_purchased.txt.
void WriteDemandTables(IncludeSession& s);
// Appends the loads (1..10) that a selected technology serves to the list of kind 1 or 2.
void CollectDemandLoads(IncludeSession& s, int kind);
// SectorList: the sectors in which a selected technology serves load L (table of kind 1..4).
void CollectLoadSectors(IncludeSession& s, int kind, int load);
void WriteDemandTable(IncludeSession& s, int kind, const QString& name);
// demandodiesel.txt and demandootto.txt.
void WriteEngineDemandTables(IncludeSession& s);
// SectorList: the sectors flagged for the engine role, when its technology is selected.
void CollectEngineSectors(IncludeSession& s, int kind);
void WriteEngineDemandTable(IncludeSession& s, int kind, const QString& name);

}  // namespace zeltan
