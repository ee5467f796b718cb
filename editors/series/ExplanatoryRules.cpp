/*
 * Maps grid rows to cells of the case arrays and back, and computes the texts and column widths
 * that go with them. A row list is built in display order; a row picked from it then gives the
 * indexes for a pointer straight into the case, so a store through that pointer changes the case
 * at once. The row formulas repeat the nesting of the list builders, so the loop order and the
 * formulas must be changed together. Column widths are computed in twips, and the name column
 * gives up room to labels that need more.
 */
#include "editors/series/ExplanatoryRules.h"

#include "editors/series/GrowthFill.h"
#include "editors/series/TypedNumber.h"
#include "platform/runtime/VbText.h"

#include <algorithm>

namespace zeltan {

namespace {

// Index 0 counts as inside; only negative indexes and those above upper are refused.
bool Inside(int index, int upper) { return index >= 0 && index <= upper; }

int Rounded(double v) { return int(platform::RoundHalfEven(v)); }

}  // namespace

// ---- By technology and year ------------------------------------------------------------------------

std::vector<int> ListedElements(const CaseModel& m, bool renewablesOnly)
{
    std::vector<int> out;
    for (int e = 1; e <= m.GamsTechnologyCount; ++e) {
        // The bound is tested before the mark is read, so an element past the end of
        // ElementRenewable counts as not renewable.
        if (renewablesOnly && !(e <= m.ElementRenewable.UBound() && m.ElementRenewable(e)))
            continue;
        out.push_back(e);
    }
    return out;
}

std::vector<ElementYearRow> ElementYearRows(const std::vector<int>& elements, int years)
{
    std::vector<ElementYearRow> rows;
    // A negative year count is raised to 0 first, since converted to an unsigned size it would ask
    // for a huge reserve. For elements {2, 5} and 3 years, row 4 is {5, 2, 2}: element 5, second
    // in the list, year 2.
    rows.reserve(elements.size() * std::size_t(std::max(years, 0)));
    for (std::size_t p = 0; p < elements.size(); ++p)
        for (int y = 1; y <= years; ++y)
            rows.push_back({elements[p], int(p) + 1, y});
    return rows;
}

QString TechYearValueText(double v, bool renewables, const QLocale& locale)
{
    // Zero goes round the pattern, which has no digit place before the point that shows a 0 and
    // would give ".000".
    if (renewables || v == 0)
        return platform::LocaleValueText(v, locale);
    return platform::Format(v, SeriesPattern(), locale);
}

QString VariableCaption(const QString& caption, const QString& unit)
{
    return caption + QStringLiteral(" (") + unit + QStringLiteral(")");
}

double* TechYearValue(CaseModel& m, int kind, const ElementYearRow& r)
{
    VbArray<double, 3>& a = m.TechYearData;
    if (!Inside(kind, a.UBound(1)) || !Inside(r.element, a.UBound(2)) || !Inside(r.year, a.UBound(3)))
        return nullptr;
    return &a(kind, r.element, r.year);
}

std::array<int, 3> TechYearColumnWidths(double g, int yearNeed)
{
    // For g = 6000 the value column gets 800, the year 1000 and the element 6000 - 800 - 1000 + 10
    // - 250 = 3960. A yearNeed of 1200 moves 200 from the element to the year.
    const int value = Rounded(g / 3 - 1200);
    const int year = Rounded(g / 6);
    std::array<int, 3> widths{Rounded(g - value - year + 10 - 250), year, value};
    LabelRoom(widths, 1, 0, yearNeed);
    return widths;
}

// ---- By technology, year and interval --------------------------------------------------------------

int IntervalTechnologyCount(const CaseModel& m)
{
    // The upper bound of the name list is a limit too, so each listed position can be looked up
    // there; a negative result becomes 0.
    return std::max(0, std::min({m.GamsTechnologyCount, m.SelectedTechnologyCount, m.SelectedTechnologyNames.UBound()}));
}

std::vector<TechYearIntervalRow> IntervalRowsByTechnology(int technologies, int years, int intervals)
{
    std::vector<TechYearIntervalRow> rows;
    for (int t = 1; t <= technologies; ++t)
        for (int y = 1; y <= years; ++y)
            for (int i = 1; i <= intervals; ++i)
                rows.push_back({t, y, i});
    return rows;
}

std::vector<TechYearIntervalRow> IntervalRowsByYear(int technologies, int years, int intervals)
{
    std::vector<TechYearIntervalRow> rows;
    for (int y = 1; y <= years; ++y)
        for (int t = 1; t <= technologies; ++t)
            for (int i = 1; i <= intervals; ++i)
                rows.push_back({t, y, i});
    return rows;
}

int IntervalRowInTechnologyGrid(const TechYearIntervalRow& r, int years, int intervals)
{
    // With 3 years and 4 intervals, position 2, year 1, interval 3 gives 12 + 0 + 2 = row 14.
    return (r.position - 1) * years * intervals + (r.year - 1) * intervals + r.interval - 1;
}

int IntervalRowInYearGrid(const TechYearIntervalRow& r, int technologies, int intervals)
{
    // The same item among 2 technologies gives 0 + 4 + 2 = row 6 here, as the technologies now
    // repeat within each year.
    return (r.year - 1) * technologies * intervals + (r.position - 1) * intervals + r.interval - 1;
}

double* TechYearIntervalValue(CaseModel& m, int kind, const TechYearIntervalRow& r)
{
    VbArray<double, 4>& a = m.TechYearIntervalData;
    if (!Inside(kind, a.UBound(1)) || !Inside(r.position, a.UBound(2)) || !Inside(r.year, a.UBound(3)) ||
        !Inside(r.interval, a.UBound(4)))
        return nullptr;
    return &a(kind, r.position, r.year, r.interval);
}

QString IntervalValueText(double v, const QLocale& locale) { return platform::LocaleValueText(v, locale); }

std::array<int, 4> IntervalColumnWidths(double w, bool byTechnology, int yearNeed, int periodNeed)
{
    const int value = Rounded(w / 3 - 250);
    const int period = Rounded(w / 6 + 200);
    const int year = Rounded(w / 6);
    const int technology = Rounded(w - value - period - year + 10 - 250);
    const std::size_t yearCol = byTechnology ? 1 : 0, nameCol = byTechnology ? 0 : 1;
    std::array<int, 4> widths{};
    widths[nameCol] = technology;
    widths[yearCol] = year;
    widths[2] = period;
    widths[3] = value;
    // The year is served first and the period takes from what the name column has left. For w =
    // 7200 the name starts at 2210 and the year at 1200; a yearNeed of 2000 leaves the name 1410
    // for the period to draw on.
    LabelRoom(widths, yearCol, nameCol, yearNeed);
    LabelRoom(widths, 2, nameCol, periodNeed);
    return widths;
}

// ---- Shared ----------------------------------------------------------------------------------------

std::optional<double> PastedCellValue(const QString& text, const QLocale& locale)
{
    return TypedNumberValue(text, locale);
}

QString GrowthBaseText(double v, const QLocale& locale) { return platform::LocaleValueText(v, locale); }

}  // namespace zeltan
