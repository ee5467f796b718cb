#pragma once
// The rules of the case set-up window and the catalogues of technologies, sectors and fuels:
// the selection lists and the positions of the technology roles among them, moving a role or a
// sector tag, the count steps of the spin buttons, the catalogue edits, the rebuild of the
// technology set and the element report. Every rule that changes the case sets CaseDirty.

#include "casemodel/CaseModel.h"

#include <QString>

namespace zeltan {

// ---- Captions ----
// "7 - Wind": the check box of a technology slot in the set-up window.
QString TechnologyBoxCaption(int slot, const QString& name);
// "Technology 7", "Sector 3", "Fuel 12": the row captions of the catalogues.
QString TechnologyRowCaption(int slot);
QString SectorRowCaption(int sector);
QString FuelRowCaption(int fuel);
// A user's text (a name) as the caption of a button or check box, which takes "&" as the mark of
// an access key and "&&" as one "&": every "&" doubled, so the text shows as it is.
QString LiteralCaption(const QString& text);

// ---- Technology roles ----
enum class TechnologyRole { Diesel, Otto, Wind, Solar, Photovoltaic };
inline constexpr TechnologyRole AllRoles[] = {TechnologyRole::Diesel, TechnologyRole::Otto, TechnologyRole::Wind,
                                              TechnologyRole::Solar, TechnologyRole::Photovoltaic};

// The slot variable of a role (DieselTechnology ...) and its position variable (DieselSelIndex ...).
int& RoleSlot(CaseModel& m, TechnologyRole role);
int RoleSlot(const CaseModel& m, TechnologyRole role);
int& RoleSelIndex(CaseModel& m, TechnologyRole role);
int RoleSelIndex(const CaseModel& m, TechnologyRole role);
// Whether slot holds any of the five roles.
bool SlotHoldsRole(const CaseModel& m, int slot);

// The first position k in 1..SelectedTechnologyCount with SelectedTechnologyNumbers(k) = slot,
// else 0.
int SelectionPosition(const CaseModel& m, int slot);
// Each sets its role's position from its role's slot.
void FindDieselIndexSel(CaseModel& m);
void FindOttoIndexSel(CaseModel& m);
void FindWindIndexSel(CaseModel& m);
void FindSolarIndexSel(CaseModel& m);
void FindPhotovoltaicIndexSel(CaseModel& m);
void FindRoleIndexSel(CaseModel& m, TechnologyRole role);

// Moves the role to slot when slot (1..20) holds no role: the role's slot and position change and
// CaseDirty is set. A slot holding a role (this one or another) is refused: false, nothing changes.
// A role whose slot lies outside 1..20 (as a case file may hold it) moves like any other.
bool MoveRole(CaseModel& m, AppState& app, TechnologyRole role, int slot);

// ---- Sector tags ----
enum class SectorTag { Transport, Desalination };
int& SectorTagSlot(CaseModel& m, SectorTag tag);
int SectorTagSlot(const CaseModel& m, SectorTag tag);
// Moves the tag to sector (1..10) unless the other tag is there; a move sets CaseDirty.
bool MoveSectorTag(CaseModel& m, AppState& app, SectorTag tag, int sector);

// ---- Technology selection ----
// Rebuilds SelectedTechnologyNames and SelectedTechnologyNumbers from the ticks of the 20 slots
// in slot order, sets RenewableElementCount to 0 and recomputes the positions of all five roles,
// so that no position is left pointing at a technology that moved in the list.
void UpdateCurrentTechnologies(CaseModel& m);
// A tick (or untick) of slot: its Selected flag, SelectedTechnologyCount, the row counts of the
// series editors, the selection lists and the role positions; sets CaseDirty.
void SetTechnologySelected(CaseModel& m, AppState& app, int slot, bool selected);

// ---- Count steps of the spin buttons ----
// The step of a press: 10 for the right mouse button (2), 1 for any other.
int SpinStep(int button);
// current - step, raised to lower when below it ("<"), or current + step, lowered to upper when
// above it (">").
int StepDown(int current, int step, int lower);
int StepUp(int current, int step, int upper);
// The horizon and the intervals of the set-up window: each press sets CaseDirty.
void StepYearCount(CaseModel& m, AppState& app, bool up, int button);
void StepIntervalCount(CaseModel& m, AppState& app, bool up, int button);
// The fuels in use (1..18): only FuelCount changes; a change sets CaseDirty.
void StepFuelCount(CaseModel& m, AppState& app, bool up, int button);

// ---- Catalogue edits: each sets CaseDirty when the value changes; a technology's name or flag
// changed also changes the names and renewable marks of its elements (FollowTechnologyCatalogue) ----
void RenameTechnology(CaseModel& m, AppState& app, int slot, const QString& name);
void SetTechnologyRenewable(CaseModel& m, AppState& app, int slot, bool renewable);
void RenameSector(CaseModel& m, AppState& app, int sector, const QString& name);
void RenameFuel(CaseModel& m, AppState& app, int fuel, const QString& name);
void SetFuelBiofuel(CaseModel& m, AppState& app, int fuel, bool biofuel);

// ---- Rebuild of the technology set ----
// Whether any per-element value of the case (series, fuel use, fuel mixes, constraint data,
// indicator data, results) is not 0, i.e. whether a rebuild would wipe something.
bool PerElementDataPresent(const CaseModel& m);
// Builds the technology set again (clearing every per-element array) and sets CaseDirty.
void RebuildTechnologySet(CaseModel& m, AppState& app);
// The question asked before a rebuild that would wipe per-element values.
QString RebuildQuestion();

// ---- Element report ----
// Seven lines per element: empty, the element's name, its type, kind of power demand, load and
// sector (labels from column 10, values from column 40), empty; CR LF after each.
QString ElementReportText(const CaseModel& m);
// The fixed file of the report.
QString ElementReportPath();
struct ElementReportOutcome {
    bool written = false;
    QString error;
    int unmappable = 0;   // characters written as "?"
};
// Writes the report to systemPath (a path of the system, through HostPath), replacing the file;
// fills the keyword tables the element names are taken apart by first.
ElementReportOutcome WriteElementReport(CaseModel& m, const QString& systemPath = ElementReportPath());

}  // namespace zeltan
