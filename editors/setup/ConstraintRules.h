#pragma once
// The rules of the constraint pages, apart from their window: which technologies a page lists,
// which technology, year and interval each grid row stands for, the row and period labels, the
// case values behind a grid cell, the sign buttons, the percentage steps of the share page and
// the page notes.
//
// The constraint arrays are indexed by technology slot (1 to 20) although the case file keeps
// only the slotList 1 to GamsTechnologyCount of them: a slot above that count has no place in the
// file, so its cells are shown read-only with a note that says why.

#include "casemodel/CaseModel.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace zeltan {

// The pages: 1 served demands and peak demands, 3 availability, 4 renewables potential, 5 fuel
// bounds, 6 emission limits, 7 balance, 8 wind series, 9 technology share.
inline constexpr int ConstraintPageCount = 9;

// The page a click on an input-tree node opens, 0 for a node that opens none.
int ConstraintPageOfNode(int node);

struct ListedTechnology {
    int slot = 0;
    QString name;
};

// The technologies a grid page (4 to 7) lists, in selection order: page 4 the renewable ones, 5
// and 6 every selected one, 7 those serving the balance sector's demand kind (none while either is
// 0). Any other page lists none.
std::vector<ListedTechnology> ListedTechnologies(const CaseModel& m, int page, int balanceSector = 0,
                                                 int balanceKind = 0);

// What one grid row stands for. position counts the listed technologies from 1; interval is 0 on
// the pages without periods.
struct ConstraintRow {
    int slot = 0;
    int position = 0;
    int year = 0;
    int interval = 0;
    bool operator==(const ConstraintRow&) const = default;
};

// The rows of the by-technology grid (technology, year, period) and of the by-year grid (year,
// technology, period). intervals 0 builds rows without periods.
std::vector<ConstraintRow> RowsByTechnology(const std::vector<ListedTechnology>& listed, int years, int intervals);
std::vector<ConstraintRow> RowsByYear(const std::vector<ListedTechnology>& listed, int years, int intervals);
// The row of the same technology, year and period in the other grid of the page.
int ByTechnologyRow(const ConstraintRow& r, int years, int intervals);
int ByYearRow(const ConstraintRow& r, int listedCount, int intervals);

// " Year 12", " Period 3".
QString YearLabel(int year);
QString PeriodLabel(int interval);
// The number in a label: its digits joined in order; 0 for a label without digits.
int YearFromLabel(const QString& label);
inline int PeriodFromLabel(const QString& label) { return YearFromLabel(label); }

// The value columns of a grid page: the first one (after the label columns) and how many.
int FirstValueColumn(int page);
int ValueColumnCount(int page);
// The case value behind value column `value` (0 first) of a row; nullptr when the row's indexes
// lie outside the array (nothing is read or stored then). Page 7 needs the balance sector and kind.
double* ConstraintValue(CaseModel& m, int page, const ConstraintRow& r, int value, int sector = 0, int kind = 0);

// The slot has a place in the case file.
bool SlotInCaseFile(const CaseModel& m, int slot);
// The note a page shows under its title, empty for none: page 6's limits are not saved; pages 1,
// 4, 5, 7 and 9 and page 8's switch and sign are saved but not passed to the model; and pages 1,
// 4, 5 and 7 listing a slot above GamsTechnologyCount add why those cells are read-only.
QString ConstraintPageNote(const CaseModel& m, int page, const std::vector<int>& slotList);
// The name of value column `value` (0 first) that tells a cell apart in a message on the pages
// with more than one (5, 6, and 8 from its first value column); empty on the others.
QString ValueColumnName(int page, int value);

// Page 1: the technology rows of the demand matrix (GamsTechnologyCount, but not more than the
// selected technologies), and the sector (1..10) and demand kind (1..3) of a matrix column 1..30.
int MatrixTechnologyRows(const CaseModel& m);
struct MatrixColumn {
    int sector = 0;
    int kind = 0;
};
MatrixColumn MatrixColumnOf(int column);
// Page 1's peak demand of a grid row (1 electric, 2 thermal, 3 other) and sector; nullptr outside.
double* PeakDemand(CaseModel& m, int row, int sector);
// Page 1's column widths in pixels within `room` pixels: the first column `first` wide, or
// narrower down to `firstNeed` where the sectors need the room, and each sector (needs, one per
// sector) at least as wide as its caption needs, the rest shared out evenly; the widths then fill
// the room exactly. In a room too small for every caption each sector keeps what it needs, and
// the sectors pass the room's right edge (the page's grids scroll them across).
struct SectorColumns {
    int first = 0;
    std::vector<int> sectors;
};
SectorColumns SectorColumnWidths(int room, int first, int firstNeed, const std::vector<int>& needs);

// Page 9: the slotList of the selected technologies serving demand kind 1..3 in at least one sector.
std::vector<int> ShareTechnologySlots(const CaseModel& m, int kind);

// The sign buttons of pages 8 and 9: button 1 "=", 2 "<=", 3 ">=". The stored sign code is the
// button's index, so code 1 shows "=" and 2 "<=".
QString SignButtonCaption(int button);

// Page 9's percentage buttons: one step of SharePercentage, kept between 0 and 100.
enum class PercentButton { FL, FR, IL, IR };
double StepPercentage(double value, PercentButton button, bool rightButton);
// The percentage as shown: "0.00" in the locale.
QString PercentText(double value, const QLocale& locale = QLocale());

// A cell's text read back: its number in the locale, nullopt for a cell without one (the case
// value is then kept).
std::optional<double> CellNumber(const QString& text, const QLocale& locale = QLocale());

}  // namespace zeltan
