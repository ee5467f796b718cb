#pragma once
// The rules of the demand, engine-demand, source-series and fuel-bounds dialogs, without windows:
// the rows of the grids by year and interval and their labels, the number read back from a label,
// the loads, sectors and source rows offered, and the texts of shown values.

#include "casemodel/CaseModel.h"

#include <QLocale>
#include <QString>
#include <initializer_list>
#include <vector>

namespace zeltan {

// ---- Grids by year and interval -----------------------------------------------------------------

// Year-major rows: year y, interval i sit in row (y - 1) * intervals + (i - 1).
int YearIntervalRow(int year, int interval, int intervals);
// "   Year 3": three blanks, "Year", a blank and the year.
QString DemandYearLabel(int year);
// Twelve blanks and the interval number.
QString DemandIntervalLabel(int interval);
// The digits of a text joined in order and read as a whole number (at most 32767); 0 when the
// text has no digit. The grids find the year and interval of a row again from its labels.
int NumberInText(const QString& text);

// The width of a series grid in twips: its columns, and 240 more for the vertical scroll bar
// when it has 21 rows or more.
int SeriesGridWidth(std::initializer_list<int> columnWidths, int rows);

// ---- Loads and sectors offered ------------------------------------------------------------------

// The assignment table of a demand variable: ElectricAssignment for 38 and 42, ThermalAssignment
// for 39 and 43; nullptr for another variable.
const VbArray<LoadAssignment, 3>* DemandAssignments(const CaseModel& m, int variable);
// The load numbers 1..10, ascending, that a selected technology serves in some sector in either
// assignment of the variable's table.
std::vector<int> OfferedLoads(const CaseModel& m, int variable);
// The sectors 1..10, ascending, in which a selected technology serves the load.
std::vector<int> OfferedSectors(const CaseModel& m, int variable, int load);
// The sectors of an engine demand (40 Diesel, 41 Otto): those marked for the engine, ascending,
// while the engine's technology slot is selected; none otherwise.
std::vector<int> EngineSectors(const CaseModel& m, int variable);

// ---- Source rows and yearly grids ---------------------------------------------------------------

// The offer of a source row: its source name, " -->  " and its product fuel's name. A source
// outside the source list, or a product outside the fuels in use, gives an empty name.
QString SourceOffer(const CaseModel& m, int row);
// The per-source series of a tree variable: PrimaryProductionCost for 12, PrimaryDemandLevel for
// 59; nullptr for another variable.
VbArray<double, 2>* SourceSeries(CaseModel& m, int variable);
// The year labels of the source grids (the year and sixteen blanks) and of the bounds grid (the
// year and twelve blanks).
QString SourceYearLabel(int year);
QString BoundYearLabel(int year);
// A value as those grids show it when filled from the case: the locale's general number text.
QString PlainValueText(double value, const QLocale& locale = QLocale());

}  // namespace zeltan
