#pragma once
// The rules of the series editors by technology and year and by technology, year and interval,
// and of their growth-rate dialogs, without windows: which rows the grids list and which case cell
// each row stands for, the value texts, the units line, the column widths, and the reading of a
// pasted cell. A row stands for its element (or technology position) by its place in the grid,
// kept in a row map made at every fill, so two elements of one name keep their own values.

#include "casemodel/CaseModel.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace zeltan {

// ---- By technology and year ------------------------------------------------------------------------

// One row of the by-technology grid: the element, its place among the listed elements (1..) and
// the year.
struct ElementYearRow {
    int element = 0;
    int position = 0;
    int year = 0;
    bool operator==(const ElementYearRow&) const = default;
};

// The elements a grid lists, in element order: all of 1..GamsTechnologyCount, or only those marked
// renewable (the renewables potential).
std::vector<int> ListedElements(const CaseModel& m, bool renewablesOnly);
// The rows of the by-technology grid: element by element, each with its years 1..years; the row
// of (position p, year y) is (p - 1) * years + (y - 1).
std::vector<ElementYearRow> ElementYearRows(const std::vector<int>& elements, int years);

// The value text of a cell: 0 as "0" and any other value "#######.000" (12.5 is "12.500", 0.5
// ".500"); the renewables potential shows every value as the locale's plain number text.
QString TechYearValueText(double v, bool renewables, const QLocale& locale = QLocale());
// "Investment cost (Euros/kW)": the node's text and its unit.
QString VariableCaption(const QString& caption, const QString& unit);

// The case cell of a row of the shown kind; nullptr when the row lies outside the array (nothing
// is read or stored then).
double* TechYearValue(CaseModel& m, int kind, const ElementYearRow& r);

// Column widths of the by-technology grid of width g (twips), each rounded: value G/3 - 1200,
// year G/6, element the rest + 10 - 250; the year column then widened to yearNeed (LabelRoom).
// Index = column.
std::array<int, 3> TechYearColumnWidths(double g, int yearNeed = 0);

// ---- By technology, year and interval --------------------------------------------------------------

// One row of the grids by technology, year and interval: the technology's position t among the
// selected technologies (1..), the year and the interval.
struct TechYearIntervalRow {
    int position = 0;
    int year = 0;
    int interval = 0;
    bool operator==(const TechYearIntervalRow&) const = default;
};

// The technologies these grids list: positions 1..min(GamsTechnologyCount, SelectedTechnologyCount),
// so that every position has both a name and a place in the case array.
int IntervalTechnologyCount(const CaseModel& m);
// Rows by technology (technology, year, interval) and by year (year, technology, interval).
std::vector<TechYearIntervalRow> IntervalRowsByTechnology(int technologies, int years, int intervals);
std::vector<TechYearIntervalRow> IntervalRowsByYear(int technologies, int years, int intervals);
// The row of the same technology, year and interval in the other grid.
int IntervalRowInTechnologyGrid(const TechYearIntervalRow& r, int years, int intervals);
int IntervalRowInYearGrid(const TechYearIntervalRow& r, int technologies, int intervals);
// The case cell TechYearIntervalData(kind, position, year, interval); nullptr outside the array.
double* TechYearIntervalValue(CaseModel& m, int kind, const TechYearIntervalRow& r);
// The value text: the locale's plain number text.
QString IntervalValueText(double v, const QLocale& locale = QLocale());

// Column widths of a grid of width w (twips), each rounded: value (3) W/3 - 250, period (2)
// W/6 + 200, year W/6, technology the rest + 10 - 250; the year and period columns then widened
// to yearNeed and periodNeed (LabelRoom). byTechnology puts the technology in column 0 and the
// year in 1; the by-year grid the other way round. Index = column.
std::array<int, 4> IntervalColumnWidths(double w, bool byTechnology, int yearNeed = 0, int periodNeed = 0);

// ---- Shared ----------------------------------------------------------------------------------------

// A label column (a year, a period) narrower than its texts need is widened to `need` twips, the
// room taken from the name column beside it, which gives way down to `keep` (by default to
// nothing): a cut label cannot be told from the next ("Yea..."), a cut name still shows its start
// and its whole text as a tip. The grid's total stays as it was.
template <class Widths>
void LabelRoom(Widths& widths, std::size_t label, std::size_t name, int need, int keep = 0)
{
    const int wanted = need - widths[label];
    if (wanted <= 0)
        return;
    const int given = std::clamp(wanted, 0, std::max(widths[name] - keep, 0));
    widths[label] += given;
    widths[name] -= given;
}

// The value a pasted cell stores: the whole text a number in the locale; nullopt for any other
// text (the cell keeps its value).
std::optional<double> PastedCellValue(const QString& text, const QLocale& locale = QLocale());

// The growth dialogs' base box: the row's year-1 value as the locale's plain number text, read
// back with the locale's leading-number reader, so an unchanged base keeps its value.
QString GrowthBaseText(double v, const QLocale& locale = QLocale());

}  // namespace zeltan
