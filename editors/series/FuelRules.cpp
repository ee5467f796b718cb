/*
 * Links fuel-cost rows, fuel shares and pollutant tolerances to their cells in the case arrays. A
 * row number becomes a fuel and year, and these become a pointer into the case, or null when an
 * index does not fit. For the mixes, the fuels an element uses are gathered in ascending order,
 * and the last one's share is derived from the others rather than held independently. After a
 * change to another share of the element, the last share must be stored again for that year, or
 * the total no longer comes to 100.
 */
#include "editors/series/FuelRules.h"

#include "editors/series/ExplanatoryRules.h"
#include "editors/series/GrowthFill.h"
#include "editors/series/TypedNumber.h"
#include "platform/runtime/VbText.h"

namespace zeltan {

namespace {

// Whether every index lies in 1..UBound of its dimension of an allocated array.
template <class A, class... I>
bool Inside(const A& a, I... index)
{
    // Bounds are asked only of an allocated array. The caller must pass as many indexes as the
    // array has dimensions, which UBound counts from 1.
    if (!a.IsAllocated())
        return false;
    const int idx[] = {index...};
    for (int d = 0; d < int(sizeof...(I)); ++d)
        if (idx[d] < 1 || idx[d] > a.UBound(d + 1))
            return false;
    return true;
}

}  // namespace

// ---- Fuel costs --------------------------------------------------------------------------------

std::vector<FuelYear> FuelCostRows(int fuelCount, int yearCount, bool byFuel)
{
    std::vector<FuelYear> rows;
    // This also keeps negative counts out of the unsigned product below, where they would become
    // huge.
    if (fuelCount < 1 || yearCount < 1)
        return rows;
    rows.reserve(std::size_t(fuelCount) * std::size_t(yearCount));
    if (byFuel) {
        for (int f = 1; f <= fuelCount; ++f)
            for (int y = 1; y <= yearCount; ++y)
                rows.push_back({f, y});
    } else {
        for (int y = 1; y <= yearCount; ++y)
            for (int f = 1; f <= fuelCount; ++f)
                rows.push_back({f, y});
    }
    return rows;
}

int FuelCostRow(const FuelYear& item, int fuelCount, int yearCount, bool byFuel)
{
    // Without this test a year past the end would land on another fuel: with 4 years, fuel 1 and
    // year 5 would give row 4, which belongs to fuel 2, year 1. Within range, fuel 2 and year 3 of
    // 3 fuels and 4 years is row 6 by fuel and row 7 by year.
    if (item.fuel < 1 || item.fuel > fuelCount || item.year < 1 || item.year > yearCount)
        return -1;
    return byFuel ? (item.fuel - 1) * yearCount + item.year - 1 : (item.year - 1) * fuelCount + item.fuel - 1;
}

FuelYear FuelCostItem(const std::vector<FuelYear>& rows, int row)
{
    // The {0, 0} returned here is refused by FuelCostValue, whose indexes start at 1, so a bad row
    // leads to no cell.
    if (row < 0 || row >= int(rows.size()))
        return {};
    return rows[std::size_t(row)];
}

double* FuelCostValue(CaseModel& m, int kind, const FuelYear& item)
{
    if (!Inside(m.FuelCosts, kind, item.fuel, item.year))
        return nullptr;
    return &m.FuelCosts(kind, item.fuel, item.year);
}

QString FuelCostText(double value, const QLocale& locale) { return platform::LocaleValueText(value, locale); }

std::optional<double> FuelCostPasted(const QString& text, const QLocale& locale)
{
    return TypedNumberValue(text, locale);
}

std::array<int, 3> FuelCostColumnWidths(double g, bool byFuel, int yearNeed)
{
    // For g = 6000 the value column gets 1750, the year 1000 and the name 6000 - 1750 - 1000 + 10
    // - 250 = 3010.
    const int value = int(platform::RoundHalfEven(g / 3 - 250));
    const int year = int(platform::RoundHalfEven(g / 6));
    const int name = int(platform::RoundHalfEven(g - value - year + 10 - 250));
    const std::size_t yearCol = byFuel ? 1 : 0, nameCol = byFuel ? 0 : 1;
    std::array<int, 3> widths{};
    widths[nameCol] = name;
    widths[yearCol] = year;
    widths[2] = value;
    LabelRoom(widths, yearCol, nameCol, yearNeed);
    return widths;
}

// ---- Fuel mixes --------------------------------------------------------------------------------

std::vector<int> UsedFuels(const CaseModel& m, int element)
{
    std::vector<int> fuels;
    for (int f = 1; f <= m.FuelCount; ++f)
        if (Inside(m.TechnologyFuel, element, f) && m.TechnologyFuel(element, f).Used)
            fuels.push_back(f);
    return fuels;
}

std::vector<int> FuelMixElements(const CaseModel& m)
{
    std::vector<int> elements;
    for (int j = 1; j <= m.GamsTechnologyCount; ++j)
        if (!UsedFuels(m, j).empty())
            elements.push_back(j);
    return elements;
}

double* FuelShareValue(CaseModel& m, int fuel, int element, int year)
{
    if (!Inside(m.FuelMixPercent, fuel, element, year))
        return nullptr;
    return &m.FuelMixPercent(fuel, element, year);
}

double LastFuelShare(const CaseModel& m, int element, int year)
{
    const std::vector<int> fuels = UsedFuels(m, element);
    if (fuels.empty())
        return 0;
    double sum = 0;
    // The last fuel is left out, so its stored share has no effect on the result. Shares of 30 and
    // 50 before it leave 20; 70 and 50 leave -20, which is passed on without clamping.
    for (std::size_t k = 0; k + 1 < fuels.size(); ++k)
        if (Inside(m.FuelMixPercent, fuels[k], element, year))
            sum += m.FuelMixPercent(fuels[k], element, year);
    return 100 - sum;
}

double StoreLastFuelShare(CaseModel& m, int element, int year)
{
    const std::vector<int> fuels = UsedFuels(m, element);
    if (fuels.empty())
        return 0;
    const double v = LastFuelShare(m, element, year);
    // The value is returned even when the cell lies outside the array and nothing is stored.
    if (double* last = FuelShareValue(m, fuels.back(), element, year))
        *last = v;
    return v;
}

// Running this again changes nothing, since each last share depends only on the other shares,
// which are not written here.
void NormaliseAllTechnologies(CaseModel& m)
{
    for (int j : FuelMixElements(m))
        for (int y = 1; y <= m.YearCount; ++y)
            StoreLastFuelShare(m, j, y);
}

QString FuelShareText(double value, const QLocale& locale) { return platform::Format(value, SharePattern(), locale); }

// The unrounded value decides, so -0.04 is red although its text has only one decimal.
quint32 FuelShareColour(double value) { return value < 0 ? 255u : 0u; }

int FuelMixGridWidth(int yearCount) { return kFuelMixFuelColWidth + kFuelMixYearColWidth * std::max(yearCount, 0); }

int FuelMixDialogWidth(int yearCount)
{
    // Ten years need 400 + 7400 = 7800. Up to 7 years the minimum applies (400 + 5600 = 6000);
    // from 8 years the grid sets the width.
    return std::max(2 * kFuelMixGridLeft + FuelMixGridWidth(yearCount), kFuelMixMinWidth);
}

// ---- Pollutant tolerances ----------------------------------------------------------------------

QString ToleranceYearLabel(int year) { return QString::number(year) + QString(16, QLatin1Char(' ')); }

QString ToleranceText(double value, const QLocale& locale) { return platform::LocaleValueText(value, locale); }

double* ToleranceValue(CaseModel& m, int pollutant, int year)
{
    // Pollutant and year both count from 1, so a 0 for either gives nullptr.
    if (!Inside(m.PollutantTolerance, pollutant, year))
        return nullptr;
    return &m.PollutantTolerance(pollutant, year);
}

}  // namespace zeltan
