#pragma once
// The technology set of the modelling system: one element for each way in which a selected
// base technology serves a demand, with its name, label, code, renewable flag and desalination
// membership. Building it sizes (and so clears) every per-element array of the case.

#include "casemodel/CaseModel.h"

namespace zeltan {

// Rebuilds the set from the selection and the assignment tables and resizes every per-element
// array to the new GamsTechnologyCount.
void BuildTechnologySet(CaseModel& m);
// After a change of the names or Renewable flags of the technology slots: the model names of the
// technologies, the names of their elements, the elements' renewable marks and list and the names
// of the selected technologies become what BuildTechnologySet and the case reader make of them,
// while the elements and every per-element value stay as they are (neither depends on a name or
// a flag).
void FollowTechnologyCatalogue(CaseModel& m);
// The load an assignment names, as "kind_load": two assignments of one load group into one element.
QString AssignmentKey(const LoadAssignment& a);
// Fills GamsTechNames, GamsFuelNames, GamsSourceNames and the three keyword tables.
void PrepareGamsNames(CaseModel& m);
// Fills GamsFuelNames (all 18) and GamsSourceNames (one per primary-energy source row) from the
// case's names; a row whose source number is not in SourceNames repeats the name before it.
// Every include-file write refills them, so that a renamed fuel is written by its new name.
void FillFuelAndSourceNames(CaseModel& m);
// Fills the three keyword tables (LoadKeywords, ThermalDemandKeywords, OtherDemandKeywords).
void FillKeywordTables(CaseModel& m);
// text with every blank replaced by "_".
QString BlanksToUnderscores(const QString& text);
// Resizes GamsTechLabels to 0..GamsTechnologyCount and fills it.
void BuildGamsTechnologyLabels(CaseModel& m);

struct ElementParts {
    int kind = 0;     // 1 electric, 2 thermal, 3 other
    int subkind = 0;  // index into the keyword table of the kind
    int load = 0;
    int sector = 0;
};
// Takes the name of element apart.
ElementParts SplitTechnologyName(const CaseModel& m, int element);
// Keyword of a demand: kind 1 LoadKeywords(index), 2 ThermalDemandKeywords, 3 OtherDemandKeywords.
QString DemandKindKeyword(const CaseModel& m, int kind, int index);
// "Electric", "Thermal", or by subkind "Diesel Engine", "Otto Engine", "Other", "Other Electric",
// "Other Thermal".
QString TechnologyTypeName(int kind, int subkind);
// Name of an index-map include file: j10.txt .. j409.txt; empty for a group outside 1..4.
QString IndexMapFileName(int group, int a, int b);
// "j<number>.txt".
QString KeyFileName(int number);
// Group file name of an element taken apart by SplitTechnologyName.
QString ElementGroupFileName(int kind, int subkind, int load, int sector);

}  // namespace zeltan
