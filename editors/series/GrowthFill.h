#pragma once
// Growth-rate fills: one procedure makes the running values of a series from a start value and a
// yearly rate, and each editor's fill is a variant of it that says where the start comes from,
// which items it stores (rounded as shown or unrounded) and which cells it rewrites. The running
// value is never rounded; a value "stored as shown" is the value formatted "#######.000" and read
// back, that is rounded to three decimals.

#include "casemodel/CaseModel.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class GridControl;
}

namespace zeltan {

// The pattern of series cells and of the fuel shares.
QString SeriesPattern();   // "#######.000"
QString SharePattern();    // "#######.0"

// 1 + rate / 100.
double GrowthFactor(double ratePercent);
// v formatted "#######.000" and read back.
double Round3(double v);

enum class GrowthStorage { Rounded, Unrounded };

struct GrowthValue {
    double running;   // the unrounded running value
    double stored;    // what a variant stores: Round3(running) or running
    QString text;     // running formatted with the variant's pattern in the locale
};

// The one procedure: count values, the first the start itself, each next one the previous
// running value times factor. A value beyond the range of a double, running or as stored, is
// kept as infinite (FirstOverflow finds it).
std::vector<GrowthValue> GrowthSeries(double start, double factor, int count, GrowthStorage storage,
                                      const QString& pattern = SeriesPattern(), const QLocale& locale = QLocale());

// The rate of every fill, by the rule of typed numbers: the whole text a number in the locale (an
// empty box is a rate of 0). Any other text, a number beyond the range of a double among them, is
// refused with the typed-number message: nullopt, and the fill stores nothing.
std::optional<double> GrowthRate(const QString& rateText, const QLocale& locale = QLocale());
// The start of a fill, a cell or the base box, by the same rule (an empty text is a start of 0).
std::optional<double> GrowthStart(const QString& text, const QLocale& locale = QLocale());
// The place (from 1) of the first value that does not fit a double, running or as stored; 0 when
// every value fits.
int FirstOverflow(const std::vector<GrowthValue>& values);
// Tells the user that a fill is refused because its value for `where` ("year 7") would be beyond
// the range of a number. The fills call it before they store anything.
void RefuseGrowthOverflow(const QString& where);
// "year 7".
QString YearPlace(int year);

// ---- Variants ---------------------------------------------------------------------------------------

// Each variant reads its rate with GrowthRate and a start typed in a box or cell with GrowthStart,
// and stores nothing when either is refused or when any value it would store overflows (told with RefuseGrowthOverflow); it returns whether it filled.

// The growth dialogs of the editors by technology and by fuel: the base box's number starts the
// series, and every year 1..yearCount of table(kind, row, y) is stored rounded.
bool GrowthDialogFill(VbArray<double, 3>& table, int kind, int row, int yearCount, const QString& baseText,
                      const QString& rateText, const QLocale& locale = QLocale());

// The dialogs by year and interval: a grid of one row per year and interval, year-major
// ((y - 1) * intervals + (i - 1)), values in the last column.
enum class IntervalFill {
    All,      // "<<": every interval from its year-1 cell; years 1..Y stored rounded, cells 2..Y
    Year,     // "<< Year": interval 1 from its year-1 cell; years 1..Y stored, cells 2..Y
    Period,   // "<< Period": intervals 2..I of one year from the case's interval 1 of that year
};
struct IntervalSeries {
    int years = 0;
    int intervals = 0;
    // "<< Year" stores the running value unrounded (demands by load) or rounded (engine demands).
    bool yearUnrounded = false;
    // The year "<< Period" fills.
    int periodYear = 0;
    // "<<" and "<< Year" start from caseValue(1, i), the value stored whole, in place of the text
    // of the year-1 cell (which may show it rounded).
    bool startStored = false;
    std::function<double(int y, int i)> caseValue;
    std::function<void(int y, int i, double value)> store;
};
bool IntervalGrowthFill(platform::GridControl& grid, IntervalFill which, const QString& rateText,
                        const IntervalSeries& series, const QLocale& locale = QLocale());

// The fuel-mix dialog's "^": storedStart, or without it the grid row's year-1 cell (column 1),
// starts the series; years 1..Cols - 1 are stored unrounded through store(y, value), cells
// 2..Cols - 1 show "#######.0".
bool FuelMixGrowthFill(platform::GridControl& grid, int row, const QString& rateText,
                       const std::function<void(int y, double value)>& store, const QLocale& locale = QLocale(),
                       std::optional<double> storedStart = std::nullopt);

// The data maker's "<<": only its grid (values in column 1, row x - 1 for x): from the value of
// row lb - 1, the rows lb..ub - 1 (x = lb + 1..ub) get the grown values. A range that is empty
// or lies outside the grid changes nothing.
bool GeneratorGrowthFill(platform::GridControl& grid, int lb, int ub, const QString& rateText,
                         const QLocale& locale = QLocale());

}  // namespace zeltan
