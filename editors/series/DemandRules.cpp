/*
 * Works out grid rows, labels and the loads and sectors on offer from the case model, keeping no
 * state of its own. A variable number first picks an assignment table; each load or sector is then
 * tested by following the selected technologies to their slots in that table. Row labels carry no
 * digits but those of their year or interval, so the number can be read back from the text. An
 * unknown variable gives a null pointer or an empty list, so callers must test the pointers before
 * use.
 */
#include "editors/series/DemandRules.h"

#include "platform/runtime/VbText.h"

#include <algorithm>

namespace zeltan {

namespace {

// A name of a list by its 1-based index; empty outside the list's used entries.
QString NameAt(const VbArray<QString, 1>& names, int index, int last)
{
    // The allocation test comes first, so the upper bound is asked only of an existing list; last
    // can shorten the usable range but not extend it.
    if (!names.IsAllocated() || index < 1 || index > std::min(last, names.UBound()))
        return {};
    return names(index);
}

bool SlotSelected(const CaseModel& m, int slot)
{
    return slot >= 1 && slot <= MaxTechnologies && m.TechnologyTable.IsAllocated() && slot <= m.TechnologyTable.UBound() &&
           m.TechnologyTable(slot).Selected;
}

// True when a selected technology serves the load in sector s in either assignment.
bool ServesLoad(const CaseModel& m, const VbArray<LoadAssignment, 3>& table, int s, int load)
{
    // t is a position among the selected technologies, while the table is indexed by slot, so each
    // position is turned into its slot first. A slot outside 1..MaxTechnologies is passed over
    // before it can index the table.
    for (int t = 1; t <= m.SelectedTechnologyCount; ++t) {
        const int slot = m.SelectedTechnologyNumbers(t);
        if (slot < 1 || slot > MaxTechnologies)
            continue;
        for (int a = 1; a <= 2; ++a)
            if (table(slot, s, a).Load == load)
                return true;
    }
    return false;
}

}  // namespace

int YearIntervalRow(int year, int interval, int intervals)
{
    // With 12 intervals, year 3 and interval 2 give 2 * 12 + 1 = row 25, counted from 0. The
    // arguments are not checked.
    return (year - 1) * intervals + (interval - 1);
}

QString DemandYearLabel(int year)
{
    return QStringLiteral("   Year ") + QString::number(year);
}

QString DemandIntervalLabel(int interval)
{
    return QString(12, QLatin1Char(' ')) + QString::number(interval);
}

int NumberInText(const QString& text)
{
    // For "   Year 12" n becomes 1, then 1 * 10 + 2 = 12. Capping at each digit rather than at the
    // end keeps the product within an int however long the text is. Signs and separators are
    // skipped, so "1.5" reads as 15.
    int n = 0;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            n = std::min(n * 10 + (c.unicode() - u'0'), 32767);
    return n;
}

int SeriesGridWidth(std::initializer_list<int> columnWidths, int rows)
{
    int width = 0;
    for (int w : columnWidths)
        width += w;
    return width + (rows >= 21 ? 240 : 0);
}

const VbArray<LoadAssignment, 3>* DemandAssignments(const CaseModel& m, int variable)
{
    switch (variable) {
    case 38: case 42: return &m.ElectricAssignment;
    case 39: case 43: return &m.ThermalAssignment;
    default: return nullptr;
    }
}

std::vector<int> OfferedLoads(const CaseModel& m, int variable)
{
    std::vector<int> loads;
    const VbArray<LoadAssignment, 3>* table = DemandAssignments(m, variable);
    if (!table)
        return loads;
    for (int load = 1; load <= MaxLoads; ++load)
        for (int s = 1; s <= MaxSectors; ++s)
            if (ServesLoad(m, *table, s, load)) {
                loads.push_back(load);
                // One serving sector is enough; going on would list the load again for each
                // further sector.
                break;
            }
    return loads;
}

std::vector<int> OfferedSectors(const CaseModel& m, int variable, int load)
{
    std::vector<int> sectors;
    const VbArray<LoadAssignment, 3>* table = DemandAssignments(m, variable);
    // Load 0 is refused because it would match any assignment whose Load is 0.
    if (!table || load < 1)
        return sectors;
    for (int s = 1; s <= MaxSectors; ++s)
        if (ServesLoad(m, *table, s, load))
            sectors.push_back(s);
    return sectors;
}

std::vector<int> EngineSectors(const CaseModel& m, int variable)
{
    std::vector<int> sectors;
    if (variable != 40 && variable != 41)
        return sectors;
    const bool diesel = variable == 40;
    if (!SlotSelected(m, diesel ? m.DieselTechnology : m.OttoTechnology))
        return sectors;
    const VbArray<bool, 1>& marks = diesel ? m.SectorHasDiesel : m.SectorHasOtto;
    for (int s = 1; s <= MaxSectors; ++s)
        if (marks(s))
            sectors.push_back(s);
    return sectors;
}

QString SourceOffer(const CaseModel& m, int row)
{
    // The row is used as it comes, so the caller must pass one that exists in PrimaryForms.
    const PrimarySourceRecord& r = m.PrimaryForms(row);
    const int sources = m.SourceNames.IsAllocated() ? m.SourceNames.UBound() : 0;
    return NameAt(m.SourceNames, r.Source, sources) + QStringLiteral(" -->  ") + NameAt(m.FuelNames, r.Product, m.FuelCount);
}

VbArray<double, 2>* SourceSeries(CaseModel& m, int variable)
{
    switch (variable) {
    case 12: return &m.PrimaryProductionCost;
    case 59: return &m.PrimaryDemandLevel;
    default: return nullptr;
    }
}

QString SourceYearLabel(int year)
{
    return QString::number(year) + QString(16, QLatin1Char(' '));
}

QString BoundYearLabel(int year)
{
    return QString::number(year) + QString(12, QLatin1Char(' '));
}

QString PlainValueText(double value, const QLocale& locale)
{
    return platform::LocaleValueText(value, locale);
}

}  // namespace zeltan
