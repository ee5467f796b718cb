/*
 * Turns a start value and a percentage growth rate into a series and writes it to case data, grid
 * cells or both. A fill parses the rate, obtains its start, computes the whole series in memory,
 * scans it for overflow, and only then runs its store loop. That order is what lets a refused fill
 * leave case and grid untouched, so no write may move ahead of a check. The functions share no
 * state: results travel as vectors of GrowthValue, where index k - 1 holds item k.
 */
#include "editors/series/GrowthFill.h"

#include "editors/series/TypedNumber.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/GridControl.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <cmath>
#include <limits>

namespace zeltan {

namespace {

// Infinity can serve as the overflow marker because FirstOverflow tests with std::isfinite, so no
// separate flag is needed.
constexpr double kOverflow = std::numeric_limits<double>::infinity();

// The value of f(), or infinity when it is beyond the range of a double.
template <class F>
double OrOverflow(F&& f)
{
    try {
        return f();
    } catch (const platform::RunError& e) {
        // Only the overflow error becomes a marker; any other runtime error passes on to the
        // caller.
        if (e.number() != platform::errOverflow)
            throw;
        return kOverflow;
    }
}

}  // namespace

QString SeriesPattern() { return QStringLiteral("#######.000"); }
QString SharePattern() { return QStringLiteral("#######.0"); }

// A rate of 5 gives 1.05. A rate of -100 gives 0, which makes each value after the first zero, and
// a rate below -100 gives a negative factor, so the signs alternate.
double GrowthFactor(double ratePercent) { return 1 + ratePercent / 100; }

double Round3(double v)
{
    // The shown text read back; the C locale on both sides, so every locale rounds alike.
    return platform::Val(platform::Format(v, SeriesPattern(), QLocale::c()));
}

std::vector<GrowthValue> GrowthSeries(double start, double factor, int count, GrowthStorage storage,
                                      const QString& pattern, const QLocale& locale)
{
    // The factor is applied to the unrounded v, so rounding does not build up. With start 100,
    // factor 1.05 and count 5, the fifth running value is about 121.550625 and is stored, when
    // Rounded, as 121.551. A count of zero or less gives an empty vector.
    std::vector<GrowthValue> values;
    double v = start;
    for (int k = 1; k <= count; ++k) {
        if (k > 1)
            v = v * factor;
        // Infinity times any factor is infinite or NaN, so the values after it land here too. An
        // entry is still added, which keeps positions in step with item numbers.
        if (!std::isfinite(v)) {
            values.push_back({v, v, QString()});
            continue;
        }
        // Near the top of the double range a finite v can round up to a text that no longer fits,
        // so the rounded value needs its own overflow marker.
        const double stored = storage == GrowthStorage::Rounded ? OrOverflow([v] { return Round3(v); }) : v;
        values.push_back({v, stored, platform::Format(v, pattern, locale)});
    }
    return values;
}

std::optional<double> GrowthRate(const QString& rateText, const QLocale& locale)
{
    // CheckTypedNumber has already reported a refused text, so callers simply return on nullopt
    // without a second message.
    switch (CheckTypedNumber(rateText, locale)) {
    case TypedEntry::Number: return TypedNumberValue(rateText, locale);
    case TypedEntry::Empty: return 0.0;
    case TypedEntry::NotANumber: break;
    }
    return std::nullopt;
}

std::optional<double> GrowthStart(const QString& text, const QLocale& locale)
{
    return GrowthRate(text, locale);
}

int FirstOverflow(const std::vector<GrowthValue>& values)
{
    // Places count from 1 so that 0 can mean that all fit and callers can test the result
    // directly. Running values 1e200, 1e300 and infinity give 3.
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!std::isfinite(values[k].running) || !std::isfinite(values[k].stored))
            return int(k + 1);
    return 0;
}

void RefuseGrowthOverflow(const QString& where)
{
    platform::MsgBox(QStringLiteral("With this growth rate the value of %1 is too large for a number. "
                                    "Nothing has been filled.")
                         .arg(where),
                     platform::vbOKOnly + platform::vbExclamation, QStringLiteral("ZELTAN"));
}

QString YearPlace(int year) { return QStringLiteral("year %1").arg(year); }

bool GrowthDialogFill(VbArray<double, 3>& table, int kind, int row, int yearCount, const QString& baseText,
                      const QString& rateText, const QLocale& locale)
{
    // The fill returns at the first refusal, so two bad texts still produce one message, the one
    // for the rate.
    const std::optional<double> rate = GrowthRate(rateText, locale);
    if (!rate)
        return false;
    const std::optional<double> start = GrowthStart(baseText, locale);
    if (!start)
        return false;
    // Pattern and locale stay at their defaults because only the stored numbers are used, and
    // Round3 does not depend on them.
    const std::vector<GrowthValue> values = GrowthSeries(*start, GrowthFactor(*rate), yearCount, GrowthStorage::Rounded);
    if (const int k = FirstOverflow(values)) {
        RefuseGrowthOverflow(YearPlace(k));
        return false;
    }
    for (int y = 1; y <= yearCount; ++y)
        table(kind, row, y) = values[std::size_t(y - 1)].stored;
    return true;
}

bool IntervalGrowthFill(platform::GridControl& grid, IntervalFill which, const QString& rateText,
                        const IntervalSeries& s, const QLocale& locale)
{
    const std::optional<double> rate = GrowthRate(rateText, locale);
    if (!rate)
        return false;
    const double factor = GrowthFactor(*rate);
    const int col = grid.Cols() - 1;
    // With 4 intervals, year 2 and interval 3 give row (2 - 1) * 4 + 2 = 6.
    const auto rowOf = [&s](int y, int i) { return (y - 1) * s.intervals + (i - 1); };
    const auto write = [&](int y, int i, const QString& text) {
        const int row = rowOf(y, i);
        // This limits the grid only: a value whose row is missing is still passed to s.store.
        if (row >= 0 && row < grid.Rows())
            grid.SetTextMatrix(row, col, text);
    };
    if (which == IntervalFill::Period) {
        const int y = s.periodYear;
        if (y < 1 || y > s.years)
            return false;
        // The series runs along the intervals of one year here, so the place FirstOverflow returns
        // is an interval. Neither startStored nor yearUnrounded is consulted.
        const std::vector<GrowthValue> values =
            GrowthSeries(s.caseValue(y, 1), factor, s.intervals, GrowthStorage::Rounded, SeriesPattern(), locale);
        if (const int i = FirstOverflow(values)) {
            RefuseGrowthOverflow(QStringLiteral("%1, interval %2").arg(YearPlace(y)).arg(i));
            return false;
        }
        for (int i = 2; i <= s.intervals; ++i) {
            s.store(y, i, values[std::size_t(i - 1)].stored);
            write(y, i, values[std::size_t(i - 1)].text);
        }
        return true;
    }
    // The minimum gives 0 when there are no intervals, so no start is read for an interval that
    // does not exist.
    const int lastInterval = which == IntervalFill::All ? s.intervals : std::min(s.intervals, 1);
    const GrowthStorage storage =
        which == IntervalFill::Year && s.yearUnrounded ? GrowthStorage::Unrounded : GrowthStorage::Rounded;
    // Every interval's series first: an overflow in any of them stores nothing at all.
    std::vector<std::vector<GrowthValue>> series;
    for (int i = 1; i <= lastInterval; ++i) {
        const int firstRow = rowOf(1, i);
        // Later intervals start on even lower rows, so the loop can stop. The intervals gathered
        // so far are still filled, which is why the store loop runs to series.size() and not to
        // lastInterval.
        if (firstRow >= grid.Rows())
            break;
        const std::optional<double> start =
            s.startStored ? std::optional<double>(s.caseValue(1, i)) : GrowthStart(grid.TextMatrix(firstRow, col), locale);
        if (!start)
            return false;
        series.push_back(GrowthSeries(*start, factor, s.years, storage, SeriesPattern(), locale));
        if (const int y = FirstOverflow(series.back())) {
            RefuseGrowthOverflow(lastInterval > 1 ? QStringLiteral("%1, interval %2").arg(YearPlace(y)).arg(i)
                                                  : YearPlace(y));
            return false;
        }
    }
    for (int i = 1; i <= int(series.size()); ++i) {
        const std::vector<GrowthValue>& values = series[std::size_t(i - 1)];
        for (int y = 1; y <= s.years; ++y) {
            // Year 1 is stored too: with Rounded storage a start of 1.23456 goes to the case as
            // 1.235, while its cell keeps its text.
            s.store(y, i, values[std::size_t(y - 1)].stored);
            if (y >= 2)
                write(y, i, values[std::size_t(y - 1)].text);
        }
    }
    return true;
}

bool FuelMixGrowthFill(platform::GridControl& grid, int row, const QString& rateText,
                       const std::function<void(int y, double value)>& store, const QLocale& locale,
                       std::optional<double> storedStart)
{
    if (row < 0 || row >= grid.Rows() || grid.Cols() < 2)
        return false;
    const std::optional<double> rate = GrowthRate(rateText, locale);
    if (!rate)
        return false;
    // The test is for presence, not value, so a stored start of 0 is used and the cell is not
    // read.
    const std::optional<double> start = storedStart ? storedStart : GrowthStart(grid.TextMatrix(row, 1), locale);
    if (!start)
        return false;
    // Column 0 holds no year, so column y is year y: a grid of 5 columns has years 1 to 4.
    const int years = grid.Cols() - 1;
    const std::vector<GrowthValue> values =
        GrowthSeries(*start, GrowthFactor(*rate), years, GrowthStorage::Unrounded, SharePattern(), locale);
    if (const int y = FirstOverflow(values)) {
        RefuseGrowthOverflow(YearPlace(y));
        return false;
    }
    for (int y = 1; y <= years; ++y) {
        store(y, values[std::size_t(y - 1)].stored);
        if (y >= 2)
            grid.SetTextMatrix(row, y, values[std::size_t(y - 1)].text);
    }
    return true;
}

bool GeneratorGrowthFill(platform::GridControl& grid, int lb, int ub, const QString& rateText, const QLocale& locale)
{
    // Items count from 1 and sit in row x - 1, so ub may equal Rows(). With lb equal to ub the
    // call succeeds but rewrites no cell.
    if (lb < 1 || lb > ub || ub > grid.Rows() || grid.Cols() < 2)
        return false;
    const std::optional<double> rate = GrowthRate(rateText, locale);
    if (!rate)
        return false;
    const std::optional<double> start = GrowthStart(grid.TextMatrix(lb - 1, 1), locale);
    if (!start)
        return false;
    // For lb = 3 and ub = 6 this makes 4 values: the first comes from row 2, the other three go to
    // rows 3 to 5.
    const std::vector<GrowthValue> values =
        GrowthSeries(*start, GrowthFactor(*rate), ub - lb + 1, GrowthStorage::Unrounded, SeriesPattern(), locale);
    if (const int k = FirstOverflow(values)) {
        // Turns the place in the series back into an item number: with lb = 3, place 2 is reported
        // as row 4.
        RefuseGrowthOverflow(QStringLiteral("row %1").arg(lb + k - 1));
        return false;
    }
    for (int x = lb + 1; x <= ub; ++x)
        grid.SetTextMatrix(x - 1, 1, values[std::size_t(x - lb)].text);
    return true;
}

}  // namespace zeltan
