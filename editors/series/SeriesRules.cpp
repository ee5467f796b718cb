/*
 * Maps a variable number to the case data it edits, and converts that data to and from shown text.
 * The lookups each test the number on their own, so a variable added to one list must be added to
 * the related ones. Nothing here writes to the case: callers get pointers into it, or computed
 * values and filled items to store themselves.
 */
#include "editors/series/SeriesRules.h"

#include "editors/series/GrowthFill.h"
#include "editors/series/TypedNumber.h"

#include "platform/runtime/VbText.h"

namespace zeltan {

namespace {

// This is the same pattern as SeriesPattern(), so cells written through SeriesText look like those
// written by a growth fill.
const QString kSeriesFormat = QStringLiteral("#######.000");

}  // namespace

QString UnitsCaption(const QString& unit)
{
    return QStringLiteral("Units: ") + QStringLiteral(" (") + unit + QStringLiteral(")");
}

bool IsSingleValueVariable(int variable)
{
    // These ten numbers must match the cases of SingleValue, or a variable accepted here would get
    // a null pointer there.
    return variable == 13 || variable == 14 || variable == 15 || variable == 27 || (variable >= 50 && variable <= 55);
}

double* SingleValue(CaseModel& m, int variable)
{
    // The pointer leads into m itself: writing through it changes the case, and it must not
    // outlive m.
    switch (variable) {
    case 13: return &m.InterestRate;
    case 14: return &m.InflationRate;
    case 15: return &m.DiscountRate;
    case 27: return &m.CorrectiveFactor;
    case 50:
    case 52: return &m.AnnualSolarRadiation;
    case 51: return &m.SolarCollectorEfficiency;
    case 53: return &m.PhotovoltaicEfficiency;
    case 54: return &m.PVTransmissionLosses;
    case 55: return &m.TemperatureCorrection;
    default: return nullptr;
    }
}

QString SingleValueText(double value, const QLocale& locale)
{
    return platform::Format(value, QString(), locale);
}

std::optional<double> SingleValueFromText(const QString& text, const QLocale& locale)
{
    // The conversion runs only on a text the check has accepted. For a refused text the message
    // has already been shown, so the caller needs no other.
    switch (CheckTypedNumber(text, locale)) {
    case TypedEntry::Number: return platform::LocaleCDbl(text, locale);
    case TypedEntry::Empty: return 0.0;
    case TypedEntry::NotANumber: break;
    }
    return std::nullopt;
}

bool IsOneSeriesVariable(int variable)
{
    switch (variable) {
    case 6: case 28: case 56: case 57: case 58: case 61: case 64: case 65: return true;
    default: return false;
    }
}

VbArray<double, 1>* SeriesArray(CaseModel& m, int variable)
{
    // Keep these cases in step with IsOneSeriesVariable; callers must expect nullptr for any other
    // number.
    switch (variable) {
    case 6: return &m.OperationTimeFraction;
    case 28: return &m.AvailabilityFactor;
    case 56: return &m.WindAvailability;
    case 57: return &m.WindPowerCoefficient;
    case 58: return &m.HeatToPowerRatio;
    case 61: return &m.FreshWaterDemand;
    case 64: return &m.TechnologyPercentage;
    case 65: return &m.MinResShare;
    default: return nullptr;
    }
}

int SeriesItemCount(const CaseModel& m, int variable)
{
    // The year count is the fallback, so a number outside the series list also gets it instead of
    // an error.
    if (variable == 6 || variable == 58)
        return m.IntervalCount;
    if (IsElementSeries(variable))
        return m.GamsTechnologyCount;
    return m.YearCount;
}

QString SeriesLabelHeader(int variable)
{
    // The grouping must stay the same as in SeriesItemCount, or the header would name a different
    // kind of item than the rows hold.
    if (variable == 6 || variable == 58)
        return QStringLiteral("Time interval");
    if (IsElementSeries(variable))
        return QStringLiteral("Technology");
    return QStringLiteral("Year");
}

QString SeriesItemLabel(const CaseModel& m, int variable, int item)
{
    return IsElementSeries(variable) ? m.ElementNames(item) : QString::number(item);
}

bool IsElementSeries(int variable)
{
    return variable == 28 || variable == 64;
}

bool HasGrowthFill(int variable)
{
    return variable == 61 || variable == 65;
}

QString SeriesText(double value, const QLocale& locale)
{
    return platform::Format(value, kSeriesFormat, locale);
}

double SeriesValueOf(const QString& text, const QLocale& locale)
{
    // Unlike SingleValueFromText, this neither checks the text nor treats a blank one as 0.
    return platform::LocaleCDbl(text, locale);
}

double LastInterval(const VbArray<double, 1>& values, int intervalCount)
{
    // With 3 intervals of which the first two hold 2000 and 3000, the result is 3760. The last
    // item's present value is not read, and the result is not clamped: earlier items adding up to
    // more than 8760 give a negative number.
    double sum = 0;
    for (int i = 1; i <= intervalCount - 1; ++i)
        sum += values(i);
    return kHoursPerYear - sum;
}

std::vector<FilledItem> GrowthFill(const QString& firstCellText, const QString& rateText, int count,
                                   const QLocale& locale)
{
    std::vector<FilledItem> items;
    const std::optional<double> rate = GrowthRate(rateText, locale);
    if (!rate)
        return items;
    const std::optional<double> start = GrowthStart(firstCellText, locale);
    if (!start)
        return items;
    // The other overload parses the rate text again. It passed the same check just above, so no
    // second message appears.
    return GrowthFill(*start, rateText, count, locale);
}

std::vector<FilledItem> GrowthFill(double start, const QString& rateText, int count, const QLocale& locale)
{
    std::vector<FilledItem> items;
    const std::optional<double> rate = GrowthRate(rateText, locale);
    if (!rate)
        return items;
    const std::vector<GrowthValue> values =
        GrowthSeries(start, GrowthFactor(*rate), count, GrowthStorage::Rounded, SeriesPattern(), locale);
    // The check comes before any item is copied, so the caller gets the full list or an empty one,
    // not a part.
    if (const int k = FirstOverflow(values)) {
        RefuseGrowthOverflow(YearPlace(k));
        return items;
    }
    for (const GrowthValue& v : values)
        items.push_back({v.stored, v.text});
    return items;
}

}  // namespace zeltan
