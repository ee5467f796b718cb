/*
 * Works out what the constraint pages show and where their values live in the case.
 * ListedTechnologies picks the technologies of a page, RowsByTechnology or RowsByYear spreads them
 * over years and periods, and ConstraintValue turns a row and a value column into a pointer to the
 * case value. The two row functions each have an inverse that must keep the same nesting order.
 * The rest supplies notes, labels, column widths and percentage steps; the case is not marked as
 * modified here, so a caller writing through a returned pointer has to do that itself.
 */
#include "editors/setup/ConstraintRules.h"

#include "editors/series/TypedNumber.h"
#include "platform/runtime/VbText.h"
#include "utils/modUtils.h"

#include <algorithm>

namespace zeltan {

int ConstraintPageOfNode(int node)
{
    // Node 46 gives page 8, for example. Page 2 has no node in this table, and 0 stands for a node
    // without a constraint page.
    switch (node) {
    case 20: return 1;
    case 22: return 3;
    case 23: return 4;
    case 24: return 5;
    case 25: return 6;
    case 26: return 7;
    case 46: return 8;
    case 62: return 9;
    default: return 0;
    }
}

namespace {

bool Serves(const CaseModel& m, int slot, int sector, int kind)
{
    const auto& a = m.TechnologyServesDemand;
    // An index outside the table means "not served" instead of an access past the array, so
    // callers may pass a sector or kind not yet chosen. The slot is accepted from 0, sector and
    // kind from 1.
    if (slot < 0 || slot > a.UBound(1) || sector < 1 || sector > a.UBound(2) || kind < 1 || kind > a.UBound(3))
        return false;
    return a(slot, sector, kind);
}

bool InBounds(const auto& a, std::initializer_list<int> index)
{
    // d is the dimension, counted from 1 and advanced with each index, so the list must give its
    // indexes in the array's order and hold no more of them than the array has dimensions.
    int d = 1;
    for (int i : index) {
        if (i < 0 || i > a.UBound(d))
            return false;
        ++d;
    }
    return true;
}

}  // namespace

std::vector<ListedTechnology> ListedTechnologies(const CaseModel& m, int page, int balanceSector, int balanceKind)
{
    std::vector<ListedTechnology> out;
    for (int k = 1; k <= m.SelectedTechnologyCount; ++k) {
        const int slot = m.SelectedTechnologyNumbers(k);
        bool listed = false;
        // The page decides the filter: page 4 takes renewable technologies, 5 and 6 take the whole
        // selection, and 7 takes those serving the given sector and kind, which the other pages
        // ignore. Other pages get an empty list. The result keeps the order of the selection list,
        // and the row functions use its places, counted from 1, as positions.
        switch (page) {
        case 4:
            listed = slot >= 1 && slot <= m.TechnologyTable.UBound() && m.TechnologyTable(slot).Renewable;
            break;
        case 5: case 6:
            listed = true;
            break;
        case 7:
            listed = Serves(m, slot, balanceSector, balanceKind);
            break;
        default:
            break;
        }
        if (listed)
            out.push_back({slot, m.SelectedTechnologyNames(k)});
    }
    return out;
}

std::vector<ConstraintRow> RowsByTechnology(const std::vector<ListedTechnology>& listed, int years, int intervals)
{
    std::vector<ConstraintRow> rows;
    // With no intervals there is still one row per technology and year, marked with interval 0.
    // Two technologies, 3 years and 4 intervals give 24 rows, the period changing fastest and the
    // technology slowest.
    const int periods = std::max(intervals, 1);
    for (int k = 1; k <= int(listed.size()); ++k)
        for (int y = 1; y <= years; ++y)
            for (int p = 1; p <= periods; ++p)
                rows.push_back({listed[std::size_t(k - 1)].slot, k, y, intervals > 0 ? p : 0});
    return rows;
}

std::vector<ConstraintRow> RowsByYear(const std::vector<ListedTechnology>& listed, int years, int intervals)
{
    std::vector<ConstraintRow> rows;
    const int periods = std::max(intervals, 1);
    for (int y = 1; y <= years; ++y)
        for (int k = 1; k <= int(listed.size()); ++k)
            for (int p = 1; p <= periods; ++p)
                rows.push_back({listed[std::size_t(k - 1)].slot, k, y, intervals > 0 ? p : 0});
    return rows;
}

int ByTechnologyRow(const ConstraintRow& r, int years, int intervals)
{
    const int periods = std::max(intervals, 1);
    // The inverse of RowsByTechnology, counted from 0. With 3 years and 4 intervals, position 2,
    // year 3, interval 4 gives ((1 * 3) + 2) * 4 + 3 = 23, the last of 24 rows. Interval 0 adds
    // nothing, as interval 1 does. The years and intervals must be those the rows were built with.
    return ((r.position - 1) * years + (r.year - 1)) * periods + std::max(r.interval - 1, 0);
}

int ByYearRow(const ConstraintRow& r, int listedCount, int intervals)
{
    const int periods = std::max(intervals, 1);
    // Here the year is the outer loop. With 2 listed technologies and 4 intervals, year 3,
    // position 1, interval 2 gives (2 * 2 + 0) * 4 + 1 = 17.
    return ((r.year - 1) * listedCount + (r.position - 1)) * periods + std::max(r.interval - 1, 0);
}

QString YearLabel(int year) { return QStringLiteral(" Year ") + QString::number(year); }
QString PeriodLabel(int interval) { return QStringLiteral(" Period ") + QString::number(interval); }

int YearFromLabel(const QString& label)
{
    int n = 0;
    // Digits are gathered wherever they stand, so " Year 12" gives 1 and then 12, and a label
    // without digits gives 0. The cap is applied after each digit, which keeps the product within
    // an int however long the text is.
    for (QChar c : label)
        if (c >= u'0' && c <= u'9')
            n = std::min(n * 10 + (c.unicode() - u'0'), 32767);
    return n;
}

int FirstValueColumn(int page)
{
    // Page 7 starts its values one column later; its values are also addressed by interval.
    switch (page) {
    case 4: case 5: case 6: return 2;
    case 7: return 3;
    default: return 0;
    }
}

int ValueColumnCount(int page)
{
    // The counts match the value numbers ConstraintValue accepts, 0 to count - 1, for these pages.
    // A column added here needs its array there.
    switch (page) {
    case 4: case 7: return 1;
    case 5: return 2;
    case 6: return 3;
    default: return 0;
    }
}

// The pointer leads straight into the case, so it lasts only until the array is sized again. Null
// means the page has no such value column or the row lies outside the array; callers test for it
// before reading or writing. Page 6 with value 1, slot 3 and year 2 leads to
// ConstraintEmissionNOx(3, 2). Sector and kind matter on page 7 only.
double* ConstraintValue(CaseModel& m, int page, const ConstraintRow& r, int value, int sector, int kind)
{
    auto two = [&](VbArray<double, 2>& a) -> double* {
        return InBounds(a, {r.slot, r.year}) ? &a(r.slot, r.year) : nullptr;
    };
    switch (page) {
    case 4:
        return value == 0 ? two(m.ConstraintResPotential) : nullptr;
    case 5:
        return value == 0 ? two(m.ConstraintFuelLower) : value == 1 ? two(m.ConstraintFuelUpper) : nullptr;
    case 6:
        switch (value) {
        case 0: return two(m.ConstraintEmissionCO2);
        case 1: return two(m.ConstraintEmissionNOx);
        case 2: return two(m.ConstraintEmissionParticles);
        default: return nullptr;
        }
    case 7: {
        auto& a = m.ConstraintBalance;
        if (value != 0 || !InBounds(a, {r.slot, r.year, r.interval, sector, kind}))
            return nullptr;
        return &a(r.slot, r.year, r.interval, sector, kind);
    }
    default:
        return nullptr;
    }
}

// The slot number itself is compared, not its place in the selection: with 12 elements, slot 12 is
// inside and slot 13 is not.
bool SlotInCaseFile(const CaseModel& m, int slot) { return slot >= 1 && slot <= m.GamsTechnologyCount; }

QString ConstraintPageNote(const CaseModel& m, int page, const std::vector<int>& slotList)
{
    // Only the availability factors (page 3) and the wind series of page 8 are written for the
    // model; the other pages' values stay in the case.
    QString note;
    switch (page) {
    case 1:
        note = QStringLiteral("Served demands and peak demands are saved with the case but not passed to the model: "
                              "the plan ignores them.");
        break;
    case 4:
        note = QStringLiteral("The RES potentials of this page are saved with the case but not passed to the model: "
                              "the plan ignores them. The model takes the renewables potential from the input tree's "
                              "node \"Renewables potential\".");
        break;
    case 5:
        note = QStringLiteral("The fuel consumption bounds of this page are saved with the case but not passed to the "
                              "model: the plan ignores them. The model takes the bounds of each fuel from the input "
                              "tree's node \"Lower and upper fuel bounds\".");
        break;
    case 6:
        return QStringLiteral("Emission limits are not saved with the case: they are lost when it is closed.");
    case 7:
        note = QStringLiteral("The balance values of this page are saved with the case but not passed to the model: "
                              "the plan ignores them. The values of the demand dialogs are passed.");
        break;
    case 8:
        return QStringLiteral("Include This Constraint and the sign are saved with the case but not passed to the "
                              "model: the plan ignores them. The yearly values are passed.");
    case 9:
        return QStringLiteral("The share constraint is saved with the case but not passed to the model: the plan "
                              "ignores it.");
    default:
        return {};
    }
    // Only pages 1, 4, 5 and 7 come this far; 6, 8 and 9 have returned their text already. One
    // slot outside the limit is enough to add the read-only sentence, and an empty list leaves the
    // plain note.
    for (int slot : slotList)
        if (!SlotInCaseFile(m, slot))
            return note + QStringLiteral(" Read-only: technologies in slots above %1 (the elements of the technology "
                                         "set) have no place in the case file.")
                              .arg(m.GamsTechnologyCount);
    return note;
}

QString ValueColumnName(int page, int value)
{
    switch (page) {
    case 5: return value == 0 ? QStringLiteral("lower bound") : QStringLiteral("upper bound");
    case 6: return value == 0 ? QStringLiteral("CO2") : value == 1 ? QStringLiteral("NOx") : QStringLiteral("particles");
    case 8: return value == 0 ? QStringLiteral("availability") : QStringLiteral("power coefficient");
    default: return {};
    }
}

int MatrixTechnologyRows(const CaseModel& m)
{
    // The smaller count keeps a row within both the elements and the selection, and a negative
    // count gives no rows.
    return std::max(0, std::min(m.GamsTechnologyCount, m.SelectedTechnologyCount));
}

MatrixColumn MatrixColumnOf(int column)
{
    if (column < 1 || column > 30)
        return {};
    // Three neighbouring columns belong to each of ten sectors. Column 8 gives sector (8 - 1) / 3
    // + 1 = 3 and place 8 - 6 = 2 within it; column 30 gives sector 10, place 3.
    const int s = (column - 1) / 3 + 1;
    return {s, column - (s - 1) * 3};
}

double* PeakDemand(CaseModel& m, int row, int sector)
{
    // A row other than 1 to 3 picks no array and ends in a null pointer, as does a sector outside
    // the array.
    VbArray<double, 1>* a = row == 1 ? &m.PeakDemandElectric
                          : row == 2 ? &m.PeakDemandThermal
                          : row == 3 ? &m.PeakDemandOther
                                     : nullptr;
    if (!a || sector < 1 || sector > a->UBound())
        return nullptr;
    return &(*a)(sector);
}

// Shares a width in pixels between the first column and the sector columns. With room 400, first
// 150, firstNeed 90 and needs 60, 80, 70, the first column keeps 150 and 250 remain; each sector
// gets 13 extra, making 249, and the last pixel goes to the first sector: 74, 93, 83. With room
// 250 the first column shrinks to 90 and the sectors keep their needs, so the total then exceeds
// the room.
SectorColumns SectorColumnWidths(int room, int first, int firstNeed, const std::vector<int>& needs)
{
    SectorColumns w;
    room = std::max(room, 0);
    const int count = int(needs.size());
    int total = 0;
    for (int need : needs)
        total += std::max(need, 0);
    // The first column gives way first, down to what its own texts need.
    w.first = std::clamp(room - total, std::min(firstNeed, first), first);
    w.first = std::min(w.first, room);
    const int rest = room - w.first;
    // Without sectors, the divisions by count below must not be reached.
    if (count == 0)
        return w;
    w.sectors.resize(std::size_t(count));
    int given = 0;
    for (int s = 0; s < count; ++s) {
        const int need = std::max(needs[std::size_t(s)], 0);
        // The division rounds down, so fewer pixels than there are sectors remain for the loop
        // below. When rest is less than the needs, nothing is added and that loop does not run.
        w.sectors[std::size_t(s)] = need + std::max(rest - total, 0) / count;
        given += w.sectors[std::size_t(s)];
    }
    // The pixels rounding left over, one to each sector from the first.
    for (int s = 0; given < rest; s = (s + 1) % count, ++given)
        ++w.sectors[std::size_t(s)];
    return w;
}

std::vector<int> ShareTechnologySlots(const CaseModel& m, int kind)
{
    std::vector<int> slotList;
    for (int t = 1; t <= std::min(MaxTechnologies, m.TechnologyTable.UBound()); ++t) {
        if (!m.TechnologyTable(t).Selected)
            continue;
        for (int s = 1; s <= MaxSectors; ++s)
            if (Serves(m, t, s, kind)) {
                slotList.push_back(t);
                // One served sector is enough; leaving the loop here keeps a slot from being
                // listed twice. The outer loop makes the list ascend by slot number.
                break;
            }
    }
    return slotList;
}

QString SignButtonCaption(int button)
{
    static constexpr int kOperator[] = {2, 1, 3};
    // The buttons do not follow the operator numbers: buttons 1, 2, 3 show operators 2, 1, 3. The
    // range test comes before the table is indexed, and other buttons get an empty caption.
    return button >= 1 && button <= 3 ? OperatorText(kOperator[button - 1]) : QString();
}

double StepPercentage(double value, PercentButton button, bool rightButton)
{
    double step = 0;
    switch (button) {
    case PercentButton::FL: step = rightButton ? -0.1 : -0.01; break;
    case PercentButton::FR: step = rightButton ? 0.1 : 0.01; break;
    case PercentButton::IL: step = rightButton ? -10 : -1; break;
    case PercentButton::IR: step = rightButton ? 10 : 1; break;
    }
    const double v = value + step;
    // Only the limit in the direction of the step is applied. From 99.5, IR would reach 100.5 and
    // gives 100; from 0.05, FL with the right button would fall to -0.05 and gives 0.
    if (step < 0)
        return v < 0 ? 0 : v;
    return v > 100 ? 100 : v;
}

// Rounding to two decimals affects the text alone; the value passed in keeps its digits.
QString PercentText(double value, const QLocale& locale) { return platform::Format(value, QStringLiteral("0.00"), locale); }

std::optional<double> CellNumber(const QString& text, const QLocale& locale) { return TypedNumberValue(text, locale); }

}  // namespace zeltan
