#pragma once
// Rules of the assignment tables, their pickers and the primary-energy sources, without windows:
// where each assignment sits in a table's grid, what a cell shows, what a picker stores, where
// the engine table's picker opens, the source rows' count steps and the distinct product fuels
// of the source rows.
//
// Values read from a case file may lie outside their lists (a kind beyond the kinds, a load
// above 10, a source beyond the source names): such a value shows an empty cell and preselects
// nothing, and it stays in the case until the user stores another.

#include "casemodel/CaseModel.h"

#include <QString>
#include <optional>
#include <utility>

namespace zeltan {

// ---- Electric and thermal tables: two rows per selected technology, two columns per sector.

// Grid row of assignment a (1 or 2) of the selected technology at position i (1-based).
int AssignmentRow(int selIndex, int assignment);
// Grid column of the kind cell of sector j; the load number sits one column to its right.
int KindColumn(int sector);

// The clicked cell as the table hands it to its picker.
struct TableCell {
    int technology = 0;  // slot 1..20
    int sector = 0;      // 1..10
    int powerKind = 0;   // which of the two assignments (electric/thermal), or column (engine)
    int row = 0;         // grid row
    int col = 0;         // grid column: the kind column of the pair (electric/thermal)
};

// The cell at grid (row, col) of the electric or thermal table; nothing for a row beyond the
// selection and for the rows of the Diesel-engine and Otto-engine slots, which do not react here.
std::optional<TableCell> AssignmentCellAt(const CaseModel& m, int row, int col);

// The assignment edited for mode 1 (electric) or 2 (thermal); nullptr for another mode or an
// index outside the tables.
LoadAssignment* AssignmentFor(CaseModel& m, int mode, int technology, int sector, int powerKind);

// The kinds listed for mode 1 (GenerationKinds) or 2 (HeatDemandKinds), from entry 1.
QStringList KindNames(const CaseModel& m, int mode);

// The two texts of an assignment's pair of cells: the kind's name and the load number. Kind 0 shows
// two empty cells; a kind outside the list an empty kind cell; a load number outside 0..10 an
// empty number cell.
QString AssignmentKindText(const QStringList& kinds, const LoadAssignment& a);
QString AssignmentLoadText(const LoadAssignment& a);

// The 0-based list entry a stored 1-based value preselects among count entries; -1 for none.
int PreselectIndex(int value, int count);

// The picker's OK: kindIndex and loadIndex are the lists' 0-based entries (-1 none). Exactly one
// of them chosen is refused (false: beep, nothing stored); otherwise the chosen kind and load are
// stored, 0 for a list without a choice.
bool StorePickerChoice(LoadAssignment& a, int kindIndex, int loadIndex);

// ---- Engine table: one row per selected technology, two load numbers per sector.

// The cell at grid (row, col); powerKind 1 for a sector's first column, 2 for its second.
std::optional<TableCell> EngineCellAt(const CaseModel& m, int row, int col);
// The stored value of an engine cell (first or second field); nullptr outside the table.
int* EngineValue(CaseModel& m, int technology, int sector, int powerKind);
// A load number as an engine cell shows it: empty for 0 and for anything outside 1..10.
QString EngineValueText(int value);
// Whether the engine cell at grid (row, col) of a table of `rows` rows lies under a box, which takes
// its clicks: the Transport sector's pair in every row, and the rows of switches of the Diesel and
// Otto engines.
bool EngineCellCovered(const CaseModel& m, int rows, int row, int col);
// The first cell not covered from (row, col) on, stepping by (dRow, dCol) (the start not counted),
// inside the table of `rows` rows; nothing when a step leaves the table first.
std::optional<std::pair<int, int>> NextOpenEngineCell(const CaseModel& m, int rows, int row, int col, int dRow, int dCol);

// Where the engine table's picker opens, all in twips: h the picker's height, H the table
// window's height, L and T its left and top on the screen, X and Y the clicked cell's left and
// top inside the table window, ch the cell's height.
struct PickerPlace {
    double left = 0;
    double top = 0;
    bool above = false;
};
PickerPlace PlacePicker(double h, double H, double L, double T, double X, double Y, double ch);

// ---- Primary-energy sources.

// The row count after a press of "<" (up false) or ">" (up true): by 1, by 10 with the right
// button, kept within 1..50.
int StepSourceRowCount(int count, bool up, bool rightButton);
// The name at a 1-based index of a list used from entry 1; empty for 0 and outside the list.
QString ListEntry(const VbArray<QString, 1>& names, int index);
// The distinct product fuels of rows 1..PrimaryFormCount in order of first appearance, into
// ProductFuels and ProductFuelCount. Returns whether they changed.
bool DeriveProductFuels(CaseModel& m);

}  // namespace zeltan
