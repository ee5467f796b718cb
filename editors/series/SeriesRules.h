#pragma once
// The rules of the single-value and one-series dialogs, without windows: which case value or
// series a tree variable edits, the units caption, the derived last time interval, the growth-rate
// fill and the reading of shown numbers. Numbers shown in a box or a cell are in the user's locale
// and are read back in the same locale, so a value shown and left alone is stored unchanged.

#include "casemodel/CaseModel.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace zeltan {

// The hours of a year, shared out among the time intervals.
inline constexpr double kHoursPerYear = 8760;

// "Units: " & " (" & unit & ")": the word, a colon, two blanks and the unit in parentheses.
QString UnitsCaption(const QString& unit);

// ---- Single values (variables 13, 14, 15, 27, 50 to 55) -------------------------------------

// True for a variable of the single-value dialog.
bool IsSingleValueVariable(int variable);
// The case value a variable edits (50 and 52 share AnnualSolarRadiation); nullptr for others.
double* SingleValue(CaseModel& m, int variable);
// The box text of a value: the locale's general number text.
QString SingleValueText(double value, const QLocale& locale = QLocale());
// The value OK stores: the typed number in the locale, 0 for an empty box; nullopt for any other
// text, which is refused with a message (the case value stays).
std::optional<double> SingleValueFromText(const QString& text, const QLocale& locale = QLocale());

// ---- One series (variables 6, 28, 56, 57, 58, 61, 64, 65) ------------------------------------

bool IsOneSeriesVariable(int variable);
// The case array of the variable, nullptr for others.
VbArray<double, 1>* SeriesArray(CaseModel& m, int variable);
// Items: IntervalCount (6, 58), GamsTechnologyCount (28, 64), YearCount (the others).
int SeriesItemCount(const CaseModel& m, int variable);
// The header of the label column: "Time interval", "Technology" or "Year".
QString SeriesLabelHeader(int variable);
// The label of item i: the element's name for 28 and 64, else the number.
QString SeriesItemLabel(const CaseModel& m, int variable, int item);
// True for the variables whose items are elements of the technology set (28, 64).
bool IsElementSeries(int variable);
// True for the variables with a growth-rate fill (61, 65).
bool HasGrowthFill(int variable);

// A series value as a cell shows it ("#######.000" in the locale).
QString SeriesText(double value, const QLocale& locale = QLocale());
// The value a shown text stands for: the text converted back in the locale.
double SeriesValueOf(const QString& text, const QLocale& locale = QLocale());

// The derived last interval: 8760 less the items 1 to count - 1 (8760 with one interval).
double LastInterval(const VbArray<double, 1>& values, int intervalCount);

// The growth-rate fill: the first value is the first cell's text and the rate the rate text, both
// by the rule of typed numbers (GrowthStart, GrowthRate; both in the locale); item 1 is the first
// value as shown with three decimals, each further item the unrounded running value times
// 1 + rate/100, stored as shown. Returns the values and texts of items 1 to count (years), or
// nothing when the first value or the rate is refused or a value would overflow (the user has
// been told).
struct FilledItem {
    double value;
    QString text;
};
std::vector<FilledItem> GrowthFill(const QString& firstCellText, const QString& rateText, int count,
                                   const QLocale& locale = QLocale());
// The same fill from a stored first value (a window's fill starts from the value it stores, whole,
// not from the cell's text, which may show it rounded).
std::vector<FilledItem> GrowthFill(double start, const QString& rateText, int count, const QLocale& locale = QLocale());

}  // namespace zeltan
