#pragma once
// The rules of the fuel editors, without their windows: the rows of the fuel-cost tables by fuel
// and by year and the case value behind each row, the fuel shares of an element with its derived
// last share, and the rows and texts of the pollutant tolerances. Grid rows stand for their items
// by position: each fill keeps the list of what every row holds, so equal names never send an
// edit to another item.

#include "casemodel/CaseModel.h"

#include <QLocale>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace zeltan {

// ---- Fuel costs --------------------------------------------------------------------------------

struct FuelYear {
    int fuel = 0;
    int year = 0;
    bool operator==(const FuelYear&) const = default;
};

// The rows of the grid by fuel (fuel-major: row (f - 1) * years + y - 1) and of the grid by year
// (year-major: row (y - 1) * fuels + f - 1).
std::vector<FuelYear> FuelCostRows(int fuelCount, int yearCount, bool byFuel);
// The row of (fuel, year) in either grid; -1 outside the table.
int FuelCostRow(const FuelYear& item, int fuelCount, int yearCount, bool byFuel);
// The item a row stands for; {0, 0} for a row outside the list.
FuelYear FuelCostItem(const std::vector<FuelYear>& rows, int row);

// The case value of an item of kind 1 (fuel cost) or 2 (external cost); nullptr outside the
// case's arrays or for an item of no fuel and year.
double* FuelCostValue(CaseModel& m, int kind, const FuelYear& item);

// Column widths of a fuel-cost grid of width g (twips), each rounded: value (2) G/3 - 250, year
// G/6, fuel name the rest + 10 - 250; the year column then widened to yearNeed (LabelRoom). The
// grid by fuel has the name in column 0 and the year in 1, the grid by year the other way round.
std::array<int, 3> FuelCostColumnWidths(double g, bool byFuel, int yearNeed = 0);

// A fuel cost as a cell shows it: the locale's plain number text ("0", "12.5").
QString FuelCostText(double value, const QLocale& locale = QLocale());
// A pasted cell read back: its value when the whole text is a number in the locale, else nullopt
// (the cell keeps its value).
std::optional<double> FuelCostPasted(const QString& text, const QLocale& locale = QLocale());

// ---- Fuel mixes --------------------------------------------------------------------------------

// The fuels 1..FuelCount an element uses, in fuel order.
std::vector<int> UsedFuels(const CaseModel& m, int element);
// The elements that use at least one fuel, in element order: the items of the technology list.
std::vector<int> FuelMixElements(const CaseModel& m);
// 100 less the shares the case holds for the element's other used fuels in the year: the share of
// its last used fuel (100 with one fuel, 0 for an element without fuels).
double LastFuelShare(const CaseModel& m, int element, int year);
// Stores the last fuel's share for the year and returns it.
double StoreLastFuelShare(CaseModel& m, int element, int year);
// The last share of every listed element in every year stored again, as each opening does.
void NormaliseAllTechnologies(CaseModel& m);
// The case's share of a fuel of an element in a year; nullptr outside the arrays.
double* FuelShareValue(CaseModel& m, int fuel, int element, int year);

// A share as a cell shows it ("#######.0": 40.0, -20.0, .5).
QString FuelShareText(double value, const QLocale& locale = QLocale());
// The colour of a share cell: red (OLE 255) when negative, else black.
quint32 FuelShareColour(double value);

// The grid is the fuel column and one column per year; the dialog is the grid with its left
// margin on both sides, at least 6500 twips.
inline constexpr int kFuelMixFuelColWidth = 1400;
inline constexpr int kFuelMixYearColWidth = 600;
inline constexpr int kFuelMixGridLeft = 200;
inline constexpr int kFuelMixMinWidth = 6500;
int FuelMixGridWidth(int yearCount);
int FuelMixDialogWidth(int yearCount);

// ---- Pollutant tolerances ----------------------------------------------------------------------

// The label of year y: the number and sixteen blanks.
QString ToleranceYearLabel(int year);
// A tolerance as the grid shows it when filled from the case: the locale's general number text.
QString ToleranceText(double value, const QLocale& locale = QLocale());
// The tolerance of a pollutant in a year; nullptr outside the array.
double* ToleranceValue(CaseModel& m, int pollutant, int year);

}  // namespace zeltan
