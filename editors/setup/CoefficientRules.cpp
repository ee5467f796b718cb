/*
 * Reads and stores the numbers typed in the coefficient dialogs, and tells which loads several
 * technology assignments share. The store functions check their indexes against both the case's
 * counts and the real array bounds, then pass values to Set, which marks the case modified only on
 * a difference. Text is parsed in the caller's locale before it reaches the case, and unreadable
 * text leaves the stored value as it was.
 */
#include "editors/setup/CoefficientRules.h"

#include "editors/series/TypedNumber.h"
#include "platform/runtime/VbText.h"

namespace zeltan {

namespace {

// Counts assignments, not technologies: one selected technology that names load 4 in both
// assignments of a sector already makes it shared. The loop limits take the smallest of the
// constant and the array bounds, so a smaller table is read only as far as it goes.
bool LoadShared(const CaseModel& m, const VbArray<LoadAssignment, 3>& table, int load)
{
    int count = 0;
    const int slotCount = std::min({MaxTechnologies, table.UBound(1), m.TechnologyTable.UBound(1)});
    const int sectors = std::min(MaxSectors, table.UBound(2));
    const int assignments = std::min(2, table.UBound(3));
    for (int t = 1; t <= slotCount; ++t) {
        if (!m.TechnologyTable(t).Selected)
            continue;
        for (int s = 1; s <= sectors; ++s)
            for (int k = 1; k <= assignments; ++k)
                if (table(t, s, k).Load == load)
                    ++count;
    }
    return count >= 2;
}

// Stores a value when it differs; a change marks the case modified.
void Set(double& target, double value, AppState& app)
{
    // The comparison is exact, so a typed text with fewer digits than the stored value counts as a
    // change.
    if (target != value) {
        target = value;
        app.CaseDirty = true;
    }
}

}  // namespace

QString CoefficientText(double value, const QLocale& locale)
{
    return platform::LocaleValueText(value, locale);
}

QString FuelRowLabel(const QString& name)
{
    return QStringLiteral("     ") + name;
}

QString LoadRowLabel(int load)
{
    return QString::number(load) + QString(12, QLatin1Char(' '));
}

bool ToggleFuelUse(CaseModel& m, AppState& app, int element, int fuel)
{
    // The false returned here looks the same as the false of a fuel just unticked, so a caller
    // cannot tell a refusal by the result.
    if (element < 1 || element > std::min(m.GamsTechnologyCount, m.TechnologyFuel.UBound(1)) || fuel < 1 ||
        fuel > std::min(m.FuelCount, m.TechnologyFuel.UBound(2)))
        return false;
    bool& used = m.TechnologyFuel(element, fuel).Used;
    // Only the flag flips; the specific consumption stays in the record and is there again when
    // the fuel is ticked later.
    used = !used;
    app.CaseDirty = true;
    return used;
}

void StoreConsumptions(CaseModel& m, AppState& app, int element, const QStringList& cells, const QLocale& locale)
{
    if (element < 1 || element > std::min(m.GamsTechnologyCount, m.TechnologyFuel.UBound(1)))
        return;
    // With 5 fuels and 3 cells, fuels 1 to 3 are stored.
    const int fuels = std::min({m.FuelCount, m.TechnologyFuel.UBound(2), int(cells.size())});
    for (int f = 1; f <= fuels; ++f) {
        const QString& text = cells[f - 1];
        std::optional<double> value = TypedNumberValue(text, locale);
        // No value can mean a blank cell or unreadable text. Only the blank one turns into 0; the
        // other leaves value empty and the store below is skipped.
        if (!value && text.trimmed().isEmpty())
            value = 0;
        if (value)
            Set(m.TechnologyFuel(element, f).SpecificConsumption, *value, app);
    }
}

bool StorePollutantFactor(CaseModel& m, AppState& app, int fuel, int pollutant, double value)
{
    if (fuel < 1 || fuel > std::min(m.FuelCount, m.PollutantFactors.UBound(1)) || pollutant < 1 ||
        pollutant > std::min(MaxPollutants, m.PollutantFactors.UBound(2)))
        return false;
    // The true that follows means the indexes were accepted, not that the value differed.
    Set(m.PollutantFactors(fuel, pollutant), value, app);
    return true;
}

bool StoreTransmissionLoss(CaseModel& m, AppState& app, int load, int kind, double value)
{
    if (load < 1 || load > std::min(MaxLoads, m.TransmissionLosses.UBound(1)) || kind < 1 ||
        kind > std::min(2, m.TransmissionLosses.UBound(2)))
        return false;
    Set(m.TransmissionLosses(load, kind), value, app);
    return true;
}

bool ElectricLoadShared(const CaseModel& m, int load)
{
    // Each side has its own table, so a load named once as electric and once as thermal is shared
    // on neither.
    return LoadShared(m, m.ElectricAssignment, load);
}

bool ThermalLoadShared(const CaseModel& m, int load)
{
    return LoadShared(m, m.ThermalAssignment, load);
}

std::optional<double> ReadDesalinationBox(const QString& text, const QLocale& locale)
{
    // Only text already recognised as a number reaches the conversion. A result of 0.0 and an
    // empty result differ: the first can be stored, the second means refusal.
    switch (CheckTypedNumber(text, locale)) {
    case TypedEntry::Number: return platform::LocaleCDbl(text, locale);
    case TypedEntry::Empty: return 0.0;
    case TypedEntry::NotANumber: break;
    }
    return std::nullopt;
}

void StoreDesalination(CaseModel& m, AppState& app, const std::array<double, 3>& values)
{
    // The case array counts from 1 and values from 0, hence the shift by one.
    for (int i = 1; i <= std::min(3, m.DesalinationConsumption.UBound(1)); ++i)
        Set(m.DesalinationConsumption(i), values[std::size_t(i - 1)], app);
}

}  // namespace zeltan
