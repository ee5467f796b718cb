/*
 * Writes the fuel, element, source and fixed sets that the modelling system includes, each as a
 * list between slashes. The collectors store their result in the session's FuelList, a buffer
 * shared by unused fuels, product fuels, mix fuels and sources, so it holds only the latest of
 * these. Product fuels are also copied to a place of their own for later writers. The element
 * subsets are filters over the element numbers, based on the parts of the name, the technology
 * code or the fuels used, and keep ascending order unless a list array supplies the elements.
 */
#include "planning/IncludeSets.h"

#include "casemodel/CaseTextPath.h"
#include "casemodel/TechnologySet.h"
#include "planning/IncludeData.h"
#include "platform/runtime/Events.h"

#include <QList>

namespace zeltan {

namespace {

// Streaming list: "/", entries 1 .. count-1 each with "," and a line end, then entry(count) with
// "/" and a line end. With count 0 the single entry written is entry(0).
template <typename F>
IncludeText StreamedList(int count, F&& entry)
{
    // Only the empty case differs from CollectedList. Here at least one entry is always requested,
    // so entry must accept index 0 whenever count can be 0.
    IncludeText t;
    t.Write("/");
    for (int i = 1; i < count; ++i)
        t.Write(entry(i)).Write(",").NewLine();
    t.Write(entry(count)).Write("/").NewLine();
    return t;
}

IncludeText CollectedList(const QStringList& entries)
{
    IncludeText t;
    t.List(entries);
    return t;
}

// Appends value to list unless an entry with the same key text is there already.
void AppendDistinct(QList<int>& list, int value)
{
    // The first occurrence keeps its place: 5, 3, 5 gives 5, 3. Later code relies on these
    // positions.
    if (!list.contains(value))
        list.append(value);
}

void StoreFuelList(IncludeSession& s, const QList<int>& list)
{
    // Replaces the previous list completely; a caller that still needs the old one must copy it
    // first, as CollectProductFuels does. The list moves from 0-based to 1-based places. An empty
    // list still runs ReDim(0), and StreamedList then asks for FuelList(0).
    s.FuelListCount = static_cast<int>(list.size());
    s.FuelList.ReDim(s.FuelListCount);
    for (int k = 1; k <= s.FuelListCount; ++k)
        s.FuelList(k) = list.at(k - 1);
}

bool UsesFuel(const CaseModel& m, int element, int fuel)
{
    return m.TechnologyFuel(element, fuel).Used;
}

// Number of entries of a 1-based list array; an array never sized holds none.
template <typename A>
int ListCount(const A& a)
{
    // The bound is asked for only after the allocation test, so a case without such a list counts
    // as zero entries.
    return a.IsAllocated() ? a.UBound() : 0;
}

// The labels of the elements j = 1 .. GamsTechnologyCount for which take(j) holds.
template <typename P>
QStringList ElementLabels(const CaseModel& m, P&& take)
{
    QStringList out;
    for (int j = 1; j <= m.GamsTechnologyCount; ++j)
        if (take(j))
            out << m.GamsTechLabels(j);
    return out;
}

}  // namespace

// ---- Fuel sets ----

void WriteFuelSet(IncludeSession& s)
{
    const CaseModel& m = s.m;
    s.Save("i_fuel.txt", StreamedList(m.FuelCount, [&](int f) { return m.GamsFuelNames(f); }));
}

void CollectUnusedFuels(IncludeSession& s)
{
    const CaseModel& m = s.m;
    QList<int> list;
    for (int f = 1; f <= m.FuelCount; ++f) {
        bool used = false;
        // The search ends at the first element that uses the fuel; a fuel is unused when no
        // element up to GamsTechnologyCount does.
        for (int j = 1; j <= m.GamsTechnologyCount && !used; ++j)
            used = UsesFuel(m, j, f);
        if (!used)
            list.append(f);
    }
    StoreFuelList(s, list);
}

void WriteUnusedFuelSet(IncludeSession& s)
{
    // The collector has to run right before the text is built, because the lambda reads FuelList
    // at the moment of writing.
    CollectUnusedFuels(s);
    s.Save("i1_fuel.txt", StreamedList(s.FuelListCount,
                                       [&](int k) { return s.m.GamsFuelNames(s.FuelList(k)); }));
}

void CollectProductFuels(IncludeSession& s)
{
    const CaseModel& m = s.m;
    QList<int> list;
    for (int r = 1; r <= m.PrimaryFormCount; ++r)
        AppendDistinct(list, m.PrimaryForms(r).Product);
    StoreFuelList(s, list);
    // This copy outlives the next collector call. WriteFuelUseSets reads it after FuelList has
    // been refilled with sources.
    s.GamsProductFuelCount = s.FuelListCount;
    s.GamsProductFuels.ReDim(s.GamsProductFuelCount);
    for (int k = 1; k <= s.GamsProductFuelCount; ++k)
        s.GamsProductFuels(k) = s.FuelList(k);
}

void WriteProductFuelSet(IncludeSession& s)
{
    CollectProductFuels(s);
    s.Save("i2_fuel.txt", StreamedList(s.FuelListCount,
                                       [&](int k) { return s.m.GamsFuelNames(s.FuelList(k)); }));
}

// For k = 2, elements with the fuels (3, 5), (5, 8) and (3, 8) contribute 5, 8 and 8, so the set
// is 5, 8. MultiFuelElements and its count must be filled before the call.
void WriteMixFuelSet(IncludeSession& s, int k, const QString& name)
{
    QList<int> list;
    for (int i = 1; i <= s.MultiFuelElementCount; ++i) {
        // CollectElementFuels takes no element argument, so the element is placed in the session
        // first. Its results, ElementFuels and ElementFuelCount, are valid for this element until
        // the next round.
        s.CurrentElement = s.MultiFuelElements(i);
        CollectElementFuels(s);
        // An element with fewer than k fuels adds nothing. CurrentFuel is set to 0 so that it does
        // not keep the fuel of the element before.
        if (k > s.ElementFuelCount) {
            s.CurrentFuel = 0;
            continue;
        }
        s.CurrentFuel = s.ElementFuels(k);
        AppendDistinct(list, s.CurrentFuel);
    }
    StoreFuelList(s, list);

    QStringList entries;
    for (int f : list)
        entries << s.m.GamsFuelNames(f);
    s.Save(name, CollectedList(entries));
}

void WriteMixFuelSets(IncludeSession& s)
{
    WriteMixFuelSet(s, 1, "i3_fuel.txt");
    WriteMixFuelSet(s, 2, "i4_fuel.txt");
    WriteMixFuelSet(s, 3, "i5_fuel.txt");
}

void WriteBiofuelSet(IncludeSession& s)
{
    const CaseModel& m = s.m;
    QStringList entries;
    for (int f = 1; f <= m.FuelCount; ++f)
        if (m.FuelIsBiofuel(f))
            entries << m.GamsFuelNames(f);
    s.Save("i6_fuel.txt", CollectedList(entries));
}

// ---- Element sets ----

void WriteTechnologySet(IncludeSession& s)
{
    const CaseModel& m = s.m;
    s.Save("j_technology.txt",
           StreamedList(m.GamsTechnologyCount, [&](int j) { return m.GamsTechLabels(j); }));
}

void WriteMultiFuelElementSets(IncludeSession& s)
{
    const CaseModel& m = s.m;
    // The counts come first, since the filters below read FuelsPerElement each time a list is
    // built.
    CountElementFuels(s);
    auto fuels = [&](auto&& test) {
        return CollectedList(ElementLabels(m, [&](int j) { return test(s.FuelsPerElement(j)); }));
    };
    // Counts are whole numbers, so "more than 1" and "at least 2" select the same elements and
    // j7.txt equals j8.txt. With counts 1, 2 and 3, both take the last two elements and j9.txt
    // takes the last.
    s.Save("j7.txt", fuels([](int n) { return n > 1; }));
    platform::DoEvents();
    s.Save("j8.txt", fuels([](int n) { return n >= 2; }));
    platform::DoEvents();
    s.Save("j9.txt", fuels([](int n) { return n > 2; }));
}

void WriteEngineElementSets(IncludeSession& s)
{
    const CaseModel& m = s.m;
    // The same test by which WriteLoadGroupSets gives an element a group file of its own; keep the
    // two in step.
    auto engine = [&](int j) {
        const ElementParts p = SplitTechnologyName(m, j);
        return p.kind == 3 && (p.subkind == 1 || p.subkind == 2);
    };
    s.Save("j417.txt", CollectedList(ElementLabels(m, engine)));
    // The exact opposite of the set before, so each element is in one of the two files and in no
    // other case in both.
    s.Save("j424.txt", CollectedList(ElementLabels(m, [&](int j) { return !engine(j); })));
}

void WritePowerKindElementSets(IncludeSession& s)
{
    const CaseModel& m = s.m;
    // Elements of kind 3 fall in neither file.
    auto ofKind = [&](int kind) {
        return CollectedList(
            ElementLabels(m, [&](int j) { return SplitTechnologyName(m, j).kind == kind; }));
    };
    s.Save("j422.txt", ofKind(1));
    s.Save("j423.txt", ofKind(2));
}

void WriteRoleElementSets(IncludeSession& s)
{
    const CaseModel& m = s.m;
    auto role = [&](int technology) {
        // Compares technology codes, not element numbers, so several elements of one technology
        // all enter its set. A role without elements gives an empty list.
        return ElementLabels(m, [&](int j) { return m.ElementTechnologyCode(j) == technology; });
    };
    s.Save("j419.txt", CollectedList(role(m.WindTechnology)));
    s.Save("j420.txt", CollectedList(role(m.SolarTechnology)));
    s.Save("j421.txt", CollectedList(role(m.PhotovoltaicTechnology)));
}

void WriteDesalinationElementSets(IncludeSession& s)
{
    const CaseModel& m = s.m;
    // Joins two parts as they are: first the elements the case lists explicitly, in their stored
    // order, then those whose name has the given kind and the desalination sector.
    auto write = [&](const VbArray<int, 1>& listed, int kind, const QString& name) {
        QStringList entries;
        for (int k = 1; k <= ListCount(listed); ++k)
            entries << m.GamsTechLabels(listed(k));
        entries << ElementLabels(m, [&](int j) {
            const ElementParts p = SplitTechnologyName(m, j);
            return p.kind == kind && p.sector == m.DesalinationSector;
        });
        s.Save(name, CollectedList(entries));
    };
    write(m.ElementListJ425, 1, "j425.txt");
    write(m.ElementListJ426, 2, "j426.txt");
}

void WriteRenewableElementSet(IncludeSession& s)
{
    const CaseModel& m = s.m;
    QStringList entries;
    for (int k = 1; k <= m.RenewableElementCount; ++k)
        entries << m.GamsTechLabels(m.RenewableElements(k));
    s.Save("j427.txt", CollectedList(entries));
}

void WriteBiofuelElementSet(IncludeSession& s)
{
    const CaseModel& m = s.m;
    s.Save("j428.txt", CollectedList(ElementLabels(m, [&](int j) {
               // Leaving at the first biofuel in use lists an element once, even if it uses
               // several.
               for (int f = 1; f <= m.FuelCount; ++f)
                   if (m.FuelIsBiofuel(f) && UsesFuel(m, j, f))
                       return true;
               return false;
           })));
}

// ---- Primary-energy sets ----

void CollectSources(IncludeSession& s)
{
    const CaseModel& m = s.m;
    // The order of first appearance among the primary forms gives each source its position, and
    // WriteProtectedAreaFiles takes values by that position. Sorting here would break the pairing.
    QList<int> list;
    for (int r = 1; r <= m.PrimaryFormCount; ++r)
        AppendDistinct(list, m.PrimaryForms(r).Source);
    StoreFuelList(s, list);
}

void WriteSourceSet(IncludeSession& s)
{
    CollectSources(s);
    s.Save("k_sources.txt", StreamedList(s.FuelListCount, [&](int k) {
               return BlanksToUnderscores(s.m.SourceNames(s.FuelList(k)));
           }));
}

void WriteSourceProductMap(IncludeSession& s)
{
    const CaseModel& m = s.m;
    QStringList entries;
    // One "source.product" pair per primary form, the notation for a two-dimensional set element.
    // GamsSourceNames is indexed by the form r, not by the source number that SourceNames takes.
    for (int r = 1; r <= m.PrimaryFormCount; ++r)
        entries << m.GamsSourceNames(r) + "." + m.GamsFuelNames(m.PrimaryForms(r).Product);
    s.Save("ki2_map.txt", CollectedList(entries));
}

// ---- Fixed sets ----

void WriteFixedSets(IncludeSession& s)
{
    const CaseModel& m = s.m;
    // "1*n" is the modelling system's range notation: with 20 years the text is "/1*20/".
    s.WriteTextFile("/1*" + QString::number(m.YearCount) + "/", "t_years.txt");
    s.WriteTextFile("/1*" + QString::number(m.IntervalCount) + "/", "p_intervals.txt");
    QStringList pollutants;
    for (int p = 1; p <= MaxPollutants; ++p)
        pollutants << m.PollutantNames(p);
    s.WriteTextFile("/" + pollutants.join(",") + "/", "r_pollutant.txt");
    s.WriteTextFile("/electric,thermal,other/", "pd_power_demand.txt");
    s.WriteTextFile("/mechanical,thermal/", "type_des.txt");
    // The bounds of the sector and load-number sets are fixed text and do not follow MaxSectors or
    // the case.
    s.WriteTextFile("/1*10/", "s_sectors.txt");
    s.WriteTextFile("/centralised, distributed/", "l_load.txt");
    s.WriteTextFile("/1*10/", "n_number_loads.txt");

    // Stored before ModelResultsPath is called with the same application state. The new path stays
    // there afterwards, so this writer changes more than files.
    s.app.CaseTextPath = CaseTextFileName(s.app.CasePath);
    s.WriteTextFile(ModelResultsPath(s.app), "cfg.txt");
}

}  // namespace zeltan
