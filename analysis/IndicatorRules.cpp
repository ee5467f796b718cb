/*
 * Maps indicator numbers to windows, captions and model data, and edits that data row by row. An
 * indicator's number decides its kind of table; the kind gives the row count and labels, while the
 * value functions find the model array behind a row. Table rows count from 0 and the model's
 * arrays are addressed from 1, so the code shifts by one between them. A growth fill computes and
 * checks the whole series before it stores anything, then returns the texts for the rows it
 * changed.
 */
#include "analysis/IndicatorRules.h"

#include "casemodel/IndicatorTable.h"
#include "editors/series/GrowthFill.h"
#include "platform/runtime/VbText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zeltan {

QString IndicatorGroupTopic(int group)
{
    static const char* const topics[] = {"re_ind", "soc_ind", "ec_ind", "en_ind"};
    return group >= 0 && group <= 3 ? QString::fromLatin1(topics[group]) : QString();
}

QString IndicatorInputWindow(int n)
{
    // These numbers must agree with IndicatorTableKindOf: an indicator sent to the tables window
    // but missing there would get a table without rows.
    switch (n) {
    case 2: case 3: case 4: case 8: case 9: case 22: case 23: case 24: case 25:
        return QStringLiteral("frmRelevantIndicatorsTables");
    case 5:
        return QStringLiteral("frmAddedValue");
    case 21:
        return QStringLiteral("frmProtectedArea");
    case 26:
        return QStringLiteral("frmRateOfDeforestation");
    default:
        return {};
    }
}

QString ContaminantCaption(int k, const QString& name, const QString& unit)
{
    // A contaminant not yet named shows no empty place between two dashes.
    const QString named = name.trimmed().isEmpty() ? QString() : name + QStringLiteral(" - ");
    return QStringLiteral("Contaminant ") + QString::number(k) + QStringLiteral(" - ") + named + QStringLiteral("(") +
           unit + QStringLiteral(")");
}

QString IndicatorBoxCaption(const CaseModel& m, int n)
{
    if (n >= 23 && n <= 25) {
        // Indicators 23, 24 and 25 stand for contaminants 1, 2 and 3. The name is looked up only
        // within the array's bound; otherwise the caption goes without it.
        const int k = n - 22;
        return ContaminantCaption(k, k <= m.ContaminantName.UBound(1) ? m.ContaminantName(k) : QString(),
                                  QStringLiteral("kg/MWh"));
    }
    return IndicatorCaption(n);
}

// ---- Indicator input tables --------------------------------------------------------------------

IndicatorTableKind IndicatorTableKindOf(int n)
{
    switch (n) {
    case 2: return IndicatorTableKind::FuelByYear;
    case 3: case 4: case 22: case 23: case 24: case 25: return IndicatorTableKind::ByElement;
    case 8: case 9: return IndicatorTableKind::ByYear;
    default: return IndicatorTableKind::None;
    }
}

namespace {

// The counts are held within the model's limits, so a negative or oversized count cannot produce
// impossible rows.
int Years(const CaseModel& m) { return std::clamp(m.YearCount, 0, MaxYears); }
int Fuels(const CaseModel& m) { return std::clamp(m.FuelCount, 0, MaxFuels); }
// This count has no upper limit here; the label and value functions check the array bounds
// instead.
int Elements(const CaseModel& m) { return std::max(m.GamsTechnologyCount, 0); }

// The one-dimensional array behind an indicator, or null when there is none. Indicator 2 is also
// null here, because its values lie by fuel and year and its callers treat it apart.
const VbArray<double, 1>* SeriesOf(const CaseModel& m, int n)
{
    switch (n) {
    case 3: return &m.JobCreation;
    case 4: return &m.CapitalProduced;
    case 8: return &m.RegionGDP;
    case 9: return &m.RegionPopulation;
    case 22: return &m.SolidWasteRatio;
    case 23: return &m.Contaminant1Discharge;
    case 24: return &m.Contaminant2Discharge;
    case 25: return &m.Contaminant3Discharge;
    default: return nullptr;
    }
}

VbArray<double, 1>* SeriesOf(CaseModel& m, int n)
{
    // Casting const away is sound because the model passed in is itself modifiable; both overloads
    // thus share one list of arrays.
    return const_cast<VbArray<double, 1>*>(SeriesOf(static_cast<const CaseModel&>(m), n));
}

// The fuel and year of a row of indicator 2's table.
struct FuelYear {
    int fuel;
    int year;
};
std::optional<FuelYear> FuelYearOfRow(const CaseModel& m, int row)
{
    const int years = Years(m);
    // The test for no years comes first, since the division and remainder below would otherwise
    // divide by zero.
    if (years < 1 || row < 0 || row >= Fuels(m) * years)
        return std::nullopt;
    // Rows run through all years of one fuel before the next. With 20 years, row 25 gives 25 / 20
    // + 1 = fuel 2 and 25 % 20 + 1 = year 6.
    return FuelYear{row / years + 1, row % years + 1};
}

}  // namespace

IndicatorTableLayout LayOutIndicatorTable(const CaseModel& m, int n)
{
    IndicatorTableLayout t;
    switch (IndicatorTableKindOf(n)) {
    case IndicatorTableKind::FuelByYear:
        t.rows = Fuels(m) * Years(m);
        // One more width than captions: the last column is for the values and has no caption here.
        t.colWidths = {2500, 1000, 1000};
        t.captions = {QStringLiteral("Fuel"), QStringLiteral("Year")};
        t.growthPanel = true;
        break;
    case IndicatorTableKind::ByElement:
        t.rows = Elements(m);
        t.colWidths = {5000, 1000};
        t.captions = {QStringLiteral("Technology")};
        break;
    case IndicatorTableKind::ByYear:
        t.rows = Years(m);
        t.colWidths = {1000, 1000};
        t.captions = {QStringLiteral("Year")};
        t.growthPanel = true;
        break;
    case IndicatorTableKind::None:
        t.colWidths = {1000, 1000};
        break;
    }
    return t;
}

QString IndicatorTableLabel(const CaseModel& m, int n, int row, int col)
{
    switch (IndicatorTableKindOf(n)) {
    case IndicatorTableKind::FuelByYear:
        if (const auto fy = FuelYearOfRow(m, row))
            return col == 0 ? (fy->fuel <= m.FuelNames.UBound(1) ? m.FuelNames(fy->fuel) : QString())
                            : QString::number(fy->year);
        return {};
    case IndicatorTableKind::ByElement:
        return row + 1 <= m.ElementNames.UBound(1) ? m.ElementNames(row + 1) : QString();
    case IndicatorTableKind::ByYear:
        return QString::number(row + 1);
    case IndicatorTableKind::None:
        break;
    }
    return {};
}

double IndicatorTableValue(const CaseModel& m, int n, int row)
{
    if (n == 2) {
        const auto fy = FuelYearOfRow(m, row);
        // A row outside the table or the array reads as 0, so a caller cannot tell it from a
        // stored zero.
        return fy && m.ResourceRemaining.InBounds(fy->fuel, fy->year) ? m.ResourceRemaining(fy->fuel, fy->year) : 0.0;
    }
    const VbArray<double, 1>* series = SeriesOf(m, n);
    return series && row >= 0 && series->InBounds(row + 1) ? (*series)(row + 1) : 0.0;
}

void StoreIndicatorTableValue(CaseModel& m, int n, int row, double value)
{
    // The layout's row count is the first limit; the array bounds are checked again below because
    // the array may be shorter than the table.
    if (row < 0 || row >= LayOutIndicatorTable(m, n).rows)
        return;
    if (n == 2) {
        const auto fy = FuelYearOfRow(m, row);
        if (fy && m.ResourceRemaining.InBounds(fy->fuel, fy->year))
            m.ResourceRemaining(fy->fuel, fy->year) = value;
        return;
    }
    VbArray<double, 1>* series = SeriesOf(m, n);
    if (series && series->InBounds(row + 1))
        (*series)(row + 1) = value;
}

// ---- Growth-rate fill --------------------------------------------------------------------------

std::vector<GrownYear> GrowYearSeries(double year1, double ratePercent, int years, const QLocale& locale)
{
    const double factor = 1 + ratePercent / 100;
    std::vector<GrownYear> out;
    double running = year1;
    for (int y = 2; y <= years; ++y) {
        // The running value keeps its full precision, so rounding does not build up. From 100 at
        // 2.5 percent, year 3 is 105.0625 and shows as 105.06 with a "." locale, yet year 4 grows
        // from 105.0625.
        running *= factor;
        if (!std::isfinite(running)) {
            // Beyond the range of a number: kept infinite, with no text, for the caller to refuse.
            out.push_back({y, running, QString()});
            continue;
        }
        const QString text = platform::Format(running, QStringLiteral("#######.00"), locale);
        // The value is read back from its own text, so what the model stores equals what the table
        // shows. Formatting and reading must use the same locale, or the separator would be
        // misread.
        out.push_back({y, platform::LocaleVal(text, locale), text});
    }
    return out;
}

std::optional<std::vector<GrownYear>> GrowYearSeriesOrRefuse(double year1, double ratePercent, int years,
                                                            const QLocale& locale)
{
    std::vector<GrownYear> grown = GrowYearSeries(year1, ratePercent, years, locale);
    // The years are in ascending order, so the message names the first one that overflowed.
    for (const GrownYear& g : grown)
        if (!std::isfinite(g.value)) {
            RefuseGrowthOverflow(YearPlace(g.year));
            return std::nullopt;
        }
    return grown;
}

std::vector<FilledRow> FillIndicatorTableGrowth(CaseModel& m, int n, int row, double ratePercent, const QLocale& locale)
{
    std::vector<FilledRow> rows;
    const int years = Years(m);
    if (n == 8 || n == 9) {
        VbArray<double, 1>& series = *SeriesOf(m, n);
        // The last year is checked before any is computed; a series too short for the case is left
        // unchanged.
        if (years < 1 || !series.InBounds(years))
            return rows;
        const auto grown = GrowYearSeriesOrRefuse(series(1), ratePercent, years, locale);
        if (!grown)
            return rows;
        for (const GrownYear& g : *grown) {
            series(g.year) = g.value;
            // Year 2 is table row 1, since rows count from 0.
            rows.push_back({g.year - 1, g.text});
        }
    } else if (n == 2) {
        const auto fy = FuelYearOfRow(m, row);
        if (!fy || !m.ResourceRemaining.InBounds(fy->fuel, years))
            return rows;
        // The table row of this fuel's year 1, whichever of its years was chosen. With 20 years,
        // row 25 is year 6, so the start is 25 - 5 = 20 and year 2 shows in row 21.
        const int first = row - (fy->year - 1);
        // Growth starts from the fuel's year 1 value, not from the value in the chosen row.
        const auto grown = GrowYearSeriesOrRefuse(m.ResourceRemaining(fy->fuel, 1), ratePercent, years, locale);
        if (!grown)
            return rows;
        for (const GrownYear& g : *grown) {
            m.ResourceRemaining(fy->fuel, g.year) = g.value;
            rows.push_back({first + g.year - 1, g.text});
        }
    }
    return rows;
}

// ---- Single-value boxes --------------------------------------------------------------------------

double NumberBoxValue(const QString& text, double previous)
{
    try {
        // Text without a leading number gives 0 rather than an exception, so clearing the box
        // stores 0 and does not bring back the previous value.
        return platform::Val(text);
    } catch (...) {
        return previous;
    }
}

}  // namespace zeltan
