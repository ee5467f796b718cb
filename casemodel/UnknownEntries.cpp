/*
 * Looks through a case for numbers that point at nothing: sources, fuels, loads and sectors
 * outside the ranges the case or the program has. UnknownCaseEntries runs the checks one after
 * another over the same unchanged case, and each appends a message to one shared list, so the user
 * sees all problems at once, in the order of the checks. A message names the entry and the bad
 * number and says where to choose again. The checks guard their own array accesses, because the
 * case they read may hold the very numbers they are looking for.
 */
#include "casemodel/UnknownEntries.h"

#include <algorithm>

namespace zeltan {

namespace {

// The source and the product are tested separately, so one row can add two messages. With 12
// sources listed, source 14 is reported, while 12 passes and so does 0.
void CheckPrimaryRows(const CaseModel& m, QStringList& problems)
{
    const int sources = m.SourceNames.UBoundOrZero();
    // A count larger than the array must not lead past its end; an array that was never sized
    // counts as empty.
    const int rows = std::min(m.PrimaryFormCount, m.PrimaryForms.UBoundOrZero());
    for (int r = 1; r <= rows; ++r) {
        const PrimarySourceRecord& row = m.PrimaryForms(r);
        if (row.Source < 0 || row.Source > sources)
            problems << QStringLiteral("Primary energy source row %1 names source number %2, but SOURCES.INI lists %3 "
                                       "source(s). Choose the row's source again under \"Primary energy source "
                                       "production\" in %4, or run the case with the SOURCES.INI it was made with.")
                            .arg(r)
                            .arg(row.Source)
                            .arg(sources)
                            .arg(SetUpWindowPhrase());
        if (row.Product < 0 || row.Product > m.FuelCount)
            problems << QStringLiteral("Primary energy source row %1 names product fuel %2, but the case has %3 "
                                       "fuel(s). Choose the row's product again under \"Primary energy source "
                                       "production\" in %4, or add the fuel under \"Fuels\".")
                            .arg(r)
                            .arg(row.Product)
                            .arg(m.FuelCount)
                            .arg(SetUpWindowPhrase());
    }
}

// The list is held apart from the rows, so its entries are tested on their own, against the same
// fuel count as the rows' products.
void CheckProductFuels(const CaseModel& m, QStringList& problems)
{
    // The list is derived from the rows' products when the primary-energy window is closed with OK.
    const int entries = std::min(m.ProductFuelCount, m.ProductFuels.UBoundOrZero());
    for (int k = 1; k <= entries; ++k) {
        const int fuel = m.ProductFuels(k);
        if (fuel < 0 || fuel > m.FuelCount)
            problems << QStringLiteral("Entry %1 of the case's list of product fuels names fuel %2, but the case has "
                                       "%3 fuel(s). Choose the products of the rows under \"Primary energy source "
                                       "production\" in %4 and close that window with OK, which lists the product "
                                       "fuels again.")
                            .arg(k)
                            .arg(fuel)
                            .arg(m.FuelCount)
                            .arg(SetUpWindowPhrase());
    }
}

// The selection may itself hold a number outside the table; the message then shows an empty name
// instead of the lookup failing.
QString TechnologyName(const CaseModel& m, int t)
{
    return m.TechnologyTable.InBounds(t) ? m.TechnologyTable(t).Name : QString();
}

QString SectorName(const CaseModel& m, int s)
{
    return m.SectorNames.InBounds(s) ? m.SectorNames(s) : QString();
}

// Covers the electric table and then the thermal one, for selected technologies only; entries of a
// technology that is not selected are not reported.
void CheckAssignments(const CaseModel& m, QStringList& problems)
{
    const int selected = std::min(m.SelectedTechnologyCount, m.SelectedTechnologyNumbers.UBoundOrZero());
    for (int thermal = 0; thermal <= 1; ++thermal) {
        const VbArray<LoadAssignment, 3>& table = thermal ? m.ThermalAssignment : m.ElectricAssignment;
        const VbArray<QString, 1>& kinds = thermal ? m.HeatDemandKinds : m.GenerationKinds;
        for (int k = 1; k <= selected; ++k) {
            const int t = m.SelectedTechnologyNumbers(k);
            for (int slot = 1; slot <= 2; ++slot)
                for (int s = 1; s <= MaxSectors; ++s) {
                    if (!table.InBounds(t, s, slot))
                        continue;
                    // A kind names a load; a load without a kind is no assignment.
                    const LoadAssignment& a = table(t, s, slot);
                    // Once a kind is set, load 0 is reported too, unlike in CheckOtherAssignments,
                    // where 0 means no load.
                    if (a.Kind <= 0 || (a.Load >= 1 && a.Load <= MaxLoads))
                        continue;
                    // A kind without a name in the list is shown by its number.
                    const QString kind = kinds.InBounds(a.Kind) ? kinds(a.Kind) : QString::number(a.Kind);
                    // Each arg call fills the lowest markers still open, so the calls must stay in
                    // the order of the numbers in the text.
                    problems << QStringLiteral("Technology \"%1\" serves a %2 %3 load in sector %4 (\"%5\") with load "
                                               "number %6. Choose a load from 1 to %7 in the \"%8\" table of %9, or "
                                               "clear the entry.")
                                    .arg(TechnologyName(m, t), kind,
                                         thermal ? QStringLiteral("thermal") : QStringLiteral("electric"))
                                    .arg(s)
                                    .arg(SectorName(m, s))
                                    .arg(a.Load)
                                    .arg(MaxLoads)
                                    .arg(thermal ? QStringLiteral("Thermal") : QStringLiteral("Electric"),
                                         SetUpWindowPhrase());
                }
        }
    }
}

// Tests the two parts separately, so one entry can give two messages. An electric part of 0 with a
// thermal part of -1 is reported once, for the thermal part.
void CheckOtherAssignments(const CaseModel& m, QStringList& problems)
{
    // Both fields are load numbers, 0 for none: the electric part's and the thermal part's.
    const int selected = std::min(m.SelectedTechnologyCount, m.SelectedTechnologyNumbers.UBoundOrZero());
    for (int k = 1; k <= selected; ++k) {
        const int t = m.SelectedTechnologyNumbers(k);
        for (int s = 1; s <= MaxSectors; ++s) {
            if (!m.OtherAssignment.InBounds(t, s))
                continue;
            const LoadAssignment& a = m.OtherAssignment(t, s);
            // Pairs each load number with the word that names its part in the message, so that
            // both go through the same test.
            for (const auto& [load, part] : {std::pair{a.Kind, "electric"}, {a.Load, "thermal"}}) {
                if (load >= 0 && load <= MaxLoads)
                    continue;
                problems << QStringLiteral("Technology \"%1\" serves the %2 part of other power in sector %3 (\"%4\") "
                                           "with load number %5. Choose a load from 1 to %6 in the \"Other\" table of "
                                           "%7, or clear the entry.")
                                .arg(TechnologyName(m, t), QLatin1String(part))
                                .arg(s)
                                .arg(SectorName(m, s))
                                .arg(load)
                                .arg(MaxLoads)
                                .arg(SetUpWindowPhrase());
            }
        }
    }
}

// Sector 0 passes as no sector marked; a negative number or one above MaxSectors is reported.
void CheckSectorTags(const CaseModel& m, QStringList& problems)
{
    for (const auto& [sector, role] : {std::pair{m.TransportSector, "transport"}, {m.DesalinationSector, "desalination"}}) {
        if (sector >= 0 && sector <= MaxSectors)
            continue;
        // The marker %2 stands twice in the text, and a single arg call fills both places with the
        // role.
        problems << QStringLiteral("The case marks sector %1 as its %2 sector, but a case has sectors 1 to %3. Mark "
                                   "the %2 sector again under \"Energy Sectors\" in %4.")
                        .arg(sector)
                        .arg(QLatin1String(role))
                        .arg(MaxSectors)
                        .arg(SetUpWindowPhrase());
    }
}

}  // namespace

// The messages insert this in mid-sentence, after "in" or "of", so it begins with a small "the"
// and has no full stop. Kept in one place, the window's title reads the same in every message.
QString SetUpWindowPhrase()
{
    return QStringLiteral("the \"Description of scenario to be optimised\" window");
}

// An empty list means that no check found anything. A new check belongs here, at the place where
// its messages should appear among the others.
QStringList UnknownCaseEntries(const CaseModel& m)
{
    QStringList problems;
    CheckPrimaryRows(m, problems);
    CheckProductFuels(m, problems);
    CheckAssignments(m, problems);
    CheckOtherAssignments(m, problems);
    CheckSectorTags(m, problems);
    return problems;
}

}  // namespace zeltan
