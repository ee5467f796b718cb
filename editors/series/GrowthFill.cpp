#include "editors/series/GrowthFill.h"

#include "platform/runtime/GridControl.h"
#include "platform/runtime/VbText.h"

namespace zeltan {

QString SeriesPattern() { return QStringLiteral("#######.000"); }
QString SharePattern() { return QStringLiteral("#######.0"); }

double GrowthFactor(double ratePercent) { return 1 + ratePercent / 100; }

double Round3(double v)
{
    // The shown text read back; the C locale on both sides, so every locale rounds alike.
    return platform::Val(platform::Format(v, SeriesPattern(), QLocale::c()));
}

std::vector<GrowthValue> GrowthSeries(double start, double factor, int count, GrowthStorage storage,
                                      const QString& pattern, const QLocale& locale)
{
    std::vector<GrowthValue> values;
    double v = start;
    for (int k = 1; k <= count; ++k) {
        if (k > 1)
            v = v * factor;
        values.push_back({v, storage == GrowthStorage::Rounded ? Round3(v) : v, platform::Format(v, pattern, locale)});
    }
    return values;
}

void GrowthDialogFill(VbArray<double, 3>& table, int kind, int row, int yearCount, const QString& baseText,
                      const QString& rateText, const QLocale& locale)
{
    const double factor = GrowthFactor(platform::LocaleVal(rateText, locale));
    const std::vector<GrowthValue> values =
        GrowthSeries(platform::LocaleVal(baseText, locale), factor, yearCount, GrowthStorage::Rounded);
    for (int y = 1; y <= yearCount; ++y)
        table(kind, row, y) = values[std::size_t(y - 1)].stored;
}

void IntervalGrowthFill(platform::GridControl& grid, IntervalFill which, const QString& rateText,
                        const IntervalSeries& s, const QLocale& locale)
{
    const double factor = GrowthFactor(platform::LocaleVal(rateText, locale));
    const int col = grid.Cols() - 1;
    const auto rowOf = [&s](int y, int i) { return (y - 1) * s.intervals + (i - 1); };
    const auto write = [&](int y, int i, const QString& text) {
        const int row = rowOf(y, i);
        if (row >= 0 && row < grid.Rows())
            grid.SetTextMatrix(row, col, text);
    };
    if (which == IntervalFill::Period) {
        const int y = s.periodYear;
        if (y < 1 || y > s.years)
            return;
        const std::vector<GrowthValue> values =
            GrowthSeries(s.caseValue(y, 1), factor, s.intervals, GrowthStorage::Rounded, SeriesPattern(), locale);
        for (int i = 2; i <= s.intervals; ++i) {
            s.store(y, i, values[std::size_t(i - 1)].stored);
            write(y, i, values[std::size_t(i - 1)].text);
        }
        return;
    }
    const int lastInterval = which == IntervalFill::All ? s.intervals : std::min(s.intervals, 1);
    const GrowthStorage storage =
        which == IntervalFill::Year && s.yearUnrounded ? GrowthStorage::Unrounded : GrowthStorage::Rounded;
    for (int i = 1; i <= lastInterval; ++i) {
        const int firstRow = rowOf(1, i);
        if (firstRow >= grid.Rows())
            break;
        const double start = platform::LocaleVal(grid.TextMatrix(firstRow, col), locale);
        const std::vector<GrowthValue> values = GrowthSeries(start, factor, s.years, storage, SeriesPattern(), locale);
        for (int y = 1; y <= s.years; ++y) {
            s.store(y, i, values[std::size_t(y - 1)].stored);
            if (y >= 2)
                write(y, i, values[std::size_t(y - 1)].text);
        }
    }
}

void FuelMixGrowthFill(platform::GridControl& grid, int row, const QString& rateText,
                       const std::function<void(int y, double value)>& store, const QLocale& locale)
{
    if (row < 0 || row >= grid.Rows() || grid.Cols() < 2)
        return;
    const double factor = GrowthFactor(platform::LocaleVal(rateText, locale));
    const int years = grid.Cols() - 1;
    const std::vector<GrowthValue> values = GrowthSeries(platform::LocaleVal(grid.TextMatrix(row, 1), locale), factor,
                                                         years, GrowthStorage::Unrounded, SharePattern(), locale);
    for (int y = 1; y <= years; ++y) {
        store(y, values[std::size_t(y - 1)].stored);
        if (y >= 2)
            grid.SetTextMatrix(row, y, values[std::size_t(y - 1)].text);
    }
}

void GeneratorGrowthFill(platform::GridControl& grid, int lb, int ub, const QString& rateText, const QLocale& locale)
{
    if (lb < 1 || lb > ub || ub > grid.Rows() || grid.Cols() < 2)
        return;
    const double factor = GrowthFactor(platform::LocaleVal(rateText, locale));
    const std::vector<GrowthValue> values = GrowthSeries(platform::LocaleVal(grid.TextMatrix(lb - 1, 1), locale),
                                                         factor, ub - lb + 1, GrowthStorage::Unrounded,
                                                         SeriesPattern(), locale);
    for (int x = lb + 1; x <= ub; ++x)
        grid.SetTextMatrix(x - 1, 1, values[std::size_t(x - lb)].text);
}

}  // namespace zeltan
