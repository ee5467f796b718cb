/*
 * Turns a case's selected technologies and their load assignments into numbered elements, each
 * named by a keyword, its technology and, where they apply, a load and a sector, joined by "_".
 * BuildTechnologySet fills the name tables first, lets a row of passes append to shared lists,
 * then copies these into the case's arrays, which count from 1. From there on the name carries the
 * element's meaning: SplitTechnologyName reads kind, load and sector back out of it, and
 * ElementGroupFileName turns those parts into a file name. That works only while ElementNames and
 * GamsTechNames agree, so FollowTechnologyCatalogue changes both after a rename.
 */
#include "casemodel/TechnologySet.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <QList>

#include <algorithm>
#include <array>

namespace zeltan {

namespace {

// The elements made so far during one build, in the order they are numbered.
struct BuildLists {
    QList<QString> names;
    QList<int> codes;
    // Element numbers counted from 1, not flags; they ascend because elements are appended as they
    // are numbered.
    QList<int> renewable;
    QList<int> desalElectric;  // electric elements of the desalination sector, duplicates kept
    QList<int> desalThermal;   // thermal elements of the desalination sector, duplicates kept
};

void AddElement(CaseModel& m, BuildLists& lists, const QString& name, int t)
{
    // Counted first, so that ElementCount is already the new element's number when the renewable
    // list takes it. Its name and code sit one lower, at index ElementCount - 1.
    m.ElementCount += 1;
    lists.names.append(name);
    lists.codes.append(t);
    if (m.TechnologyTable(t).Renewable) {
        m.RenewableElementCount += 1;
        lists.renewable.append(m.ElementCount);
    }
}

// Adds the element of assignment (t, sector, slot) of table a, grouping it with the same load
// in later sectors. Both slot scans start after the current sector, so an entry of slot 2 in an
// earlier sector is not grouped with a slot-1 entry and later becomes an element of its own.
void AddLoadElement(CaseModel& m, BuildLists& lists, const VbArray<LoadAssignment, 3>& a,
                    bool thermal, int t, int sector, int slot, VbArray<bool, 1>& done)
{
    const LoadAssignment r = a(t, sector, slot);
    bool grouped = false;
    // A distributed electric load is never grouped.
    if (thermal || r.Kind != 2) {
        const QString key = AssignmentKey(r);
        // From slot 1 both slots of the later sectors are searched, from slot 2 only slot 2. If a
        // thermal entry of kind 2 and load 1 stands in sectors 2 and 5, the call for sector 2
        // finds the key "2_1" again in sector 5, marks it done and makes one element, such as
        // "spheating_Boiler_1", for both.
        for (int slot2 = slot; slot2 <= 2; ++slot2) {
            for (int sector2 = sector + 1; sector2 <= MaxSectors; ++sector2) {
                if (AssignmentKey(a(t, sector2, slot2)) != key)
                    continue;
                // The flags run through the sectors of slot 1 and then those of slot 2. LoadPass
                // tests them with the same formula, so the two must change together.
                done((slot2 - 1) * MaxSectors + sector2) = true;
                grouped = true;
                // The element is added only at the end of this function, so its coming number is
                // ElementCount + 1; no other element may be added in between.
                if (sector2 == m.DesalinationSector)
                    (thermal ? lists.desalThermal : lists.desalElectric).append(m.ElementCount + 1);
            }
        }
    }
    // The kind indexes the keyword table directly, so it must be 1 or 2 for an electric entry and
    // 1 to 6 for a thermal one.
    const QString keyword = thermal ? m.ThermalDemandKeywords(r.Kind) : m.LoadKeywords(r.Kind);
    // The sector is appended only when no later entry matched: load 3 of a distributed entry in
    // sector 4 gives "distr_Boiler_3_4", while a grouped centralised load 3 gives
    // "centr_Boiler_3".
    QString name = keyword + "_" + m.GamsTechNames(t) + "_" + QString::number(r.Load);
    if (!grouped)
        name += "_" + QString::number(sector);
    AddElement(m, lists, name, t);
}

// Adds the electric (Kind field) or thermal (Load field) part of the combined technology t in
// sector s, grouped with the same value in later sectors.
void AddOtherElement(CaseModel& m, BuildLists& lists, bool thermal, int t, int s,
                     VbArray<bool, 1>& done)
{
    // In OtherAssignment both fields are load numbers, Kind for the electric part and Load for the
    // thermal one, so one of them is picked here instead of comparing an AssignmentKey.
    auto part = [&](int sector) {
        const LoadAssignment& e = m.OtherAssignment(t, sector);
        return QString::number(thermal ? e.Load : e.Kind);
    };
    const QString v = part(s);
    bool grouped = false;
    for (int s2 = s + 1; s2 <= MaxSectors; ++s2) {
        if (part(s2) == v) {
            done(s2) = true;
            grouped = true;
        }
    }
    // Keyword 4 is "chpEL" and 5 is "chpTH". An electric load 2 in sectors 1 and 3 gives one
    // "chpEL_Boiler_2"; in sector 3 alone it gives "chpEL_Boiler_2_3".
    QString name = m.OtherDemandKeywords(thermal ? 5 : 4) + "_" + m.GamsTechNames(t) + "_" + v;
    if (!grouped)
        name += "_" + QString::number(s);
    AddElement(m, lists, name, t);
}

// Takes one technology at a time, slot 1 before slot 2 and the sectors upwards. AddLoadElement
// searches later sectors only and so relies on this order. Entries of different technologies are
// never grouped.
void LoadPass(CaseModel& m, BuildLists& lists, bool thermal)
{
    const VbArray<LoadAssignment, 3>& a = thermal ? m.ThermalAssignment : m.ElectricAssignment;
    VbArray<bool, 1> done;
    for (int i = 1; i <= m.SelectedTechnologyCount; ++i) {
        const int t = m.SelectedTechnologyNumbers(i);
        // Each technology starts with fresh flags; those of the one before would suppress its
        // elements.
        done.ReDim(2 * MaxSectors);
        for (int slot = 1; slot <= 2; ++slot)
            for (int sector = 1; sector <= MaxSectors; ++sector)
                if (a(t, sector, slot).Kind > 0 && !done((slot - 1) * MaxSectors + sector))
                    AddLoadElement(m, lists, a, thermal, t, sector, slot, done);
    }
}

// The single element of an engine role (Diesel or Otto), when its technology is selected.
void EnginePass(CaseModel& m, BuildLists& lists, int roleTechnology, int keywordIndex)
{
    // 0 means that no technology holds the role.
    if (roleTechnology == 0)
        return;
    for (int i = 1; i <= m.SelectedTechnologyCount; ++i) {
        const int t = m.SelectedTechnologyNumbers(i);
        if (t == roleTechnology) {
            AddElement(m, lists, m.OtherDemandKeywords(keywordIndex) + "_" + m.GamsTechNames(t), t);
            return;
        }
    }
}

// Gives a technology one "chp" element however many sectors it serves, hence the break at the
// first entry found. The Diesel and Otto technologies are passed over because EnginePass makes
// their single element.
void CombinedPass(CaseModel& m, BuildLists& lists)
{
    for (int i = 1; i <= m.SelectedTechnologyCount; ++i) {
        const int t = m.SelectedTechnologyNumbers(i);
        if (t == m.DieselTechnology || t == m.OttoTechnology)
            continue;
        for (int s = 1; s <= MaxSectors; ++s) {
            const LoadAssignment& e = m.OtherAssignment(t, s);
            if (e.Kind > 0 || e.Load != 0) {
                AddElement(m, lists, m.OtherDemandKeywords(3) + "_" + m.GamsTechNames(t), t);
                break;
            }
        }
    }
}

// Adds the elements that carry a load, beside the single one of EnginePass or CombinedPass. Engine
// technologies are not skipped here: a Diesel technology with an electric load gets a "diesel" and
// a "chpEL" element.
void OtherPartPass(CaseModel& m, BuildLists& lists, bool thermal)
{
    VbArray<bool, 1> done;
    for (int i = 1; i <= m.SelectedTechnologyCount; ++i) {
        const int t = m.SelectedTechnologyNumbers(i);
        done.ReDim(MaxSectors);
        for (int s = 1; s <= MaxSectors; ++s) {
            const LoadAssignment& e = m.OtherAssignment(t, s);
            if ((thermal ? e.Load : e.Kind) > 0 && !done(s))
                AddOtherElement(m, lists, thermal, t, s, done);
        }
    }
}

}  // namespace

void BuildTechnologySet(CaseModel& m)
{
    BuildLists lists;

    // The passes build element names from GamsTechNames and the keyword tables, so these must be
    // filled before the first pass.
    PrepareGamsNames(m);

    // AddElement counts up from these; a count left from an earlier build would no longer match
    // the positions in the lists.
    m.ElementCount = 0;
    m.RenewableElementCount = 0;

    // The order of the passes is the numbering of the elements: moving one renumbers everything
    // after it.
    LoadPass(m, lists, false);
    LoadPass(m, lists, true);
    EnginePass(m, lists, m.DieselTechnology, 1);
    EnginePass(m, lists, m.OttoTechnology, 2);
    CombinedPass(m, lists);
    OtherPartPass(m, lists, false);
    OtherPartPass(m, lists, true);

    // Publish.
    const int n = m.ElementCount;
    m.GamsTechnologyCount = n;
    m.ElementNames.ReDim(n);
    m.ElementRenewable.ReDim(n);
    m.ElementTechnologyCode.ReDim(n);
    m.RenewableElements.ReDim(m.RenewableElementCount);
    m.ElementListJ425.ReDim(lists.desalElectric.size());
    m.ElementListJ426.ReDim(lists.desalThermal.size());
    for (int j = 1; j <= n; ++j) {
        m.ElementNames(j) = lists.names.at(j - 1);
        m.ElementTechnologyCode(j) = lists.codes.at(j - 1);
    }
    for (int k = 1; k <= m.RenewableElementCount; ++k) {
        const int j = lists.renewable.at(k - 1);
        // Only the renewable elements are set; the others stay false from the ReDim above.
        m.ElementRenewable(j) = true;
        m.RenewableElements(k) = j;
    }
    for (int k = 1; k <= lists.desalElectric.size(); ++k)
        m.ElementListJ425(k) = lists.desalElectric.at(k - 1);
    for (int k = 1; k <= lists.desalThermal.size(); ++k)
        m.ElementListJ426(k) = lists.desalThermal.at(k - 1);

    // Must follow the setting of GamsTechnologyCount, which is the size these arrays take.
    SizePerElementArrays(m);
}

// Edits the names in place because a new build would clear the per-element values. The new model
// names are gathered first, the elements are matched against the old ones still in GamsTechNames,
// and only then are the old ones overwritten.
void FollowTechnologyCatalogue(CaseModel& m)
{
    if (!m.GamsTechNames.IsAllocated() || m.GamsTechNames.UBound() < MaxTechnologies)
        return;   // no set built yet: the build takes the names and flags as they are
    std::array<QString, MaxTechnologies + 1> names;
    for (int t = 1; t <= MaxTechnologies; ++t)
        names[t] = BlanksToUnderscores(m.TechnologyTable(t).Name);

    // An element's name is its keyword (which holds no "_"), "_", its technology's model name and
    // the rest the build gave it.
    const auto bound = [](const auto& a) { return a.IsAllocated() ? a.UBound() : 0; };
    // The smallest bound keeps the loop inside all three arrays; it is 0 when one of them is not
    // allocated.
    const int n = std::min({m.GamsTechnologyCount, bound(m.ElementNames), bound(m.ElementRenewable),
                            bound(m.ElementTechnologyCode)});
    QList<int> renewable;
    for (int j = 1; j <= n; ++j) {
        const int t = m.ElementTechnologyCode(j);
        if (t < 1 || t > MaxTechnologies)
            continue;
        QString& name = m.ElementNames(j);
        const QString& old = m.GamsTechNames(t);
        // Position just after the first "_", or 0 when there is none. With "centr_Gas_Turbine_3"
        // and the old name "Gas_Turbine", at is 6 and end is 17, where the next "_" stands; a
        // rename to "Gas Engine" gives "centr_Gas_Engine_3".
        const qsizetype at = name.indexOf(QLatin1Char('_')) + 1;
        const qsizetype end = at + old.size();
        // The test at end keeps an old name "Gas" from matching the front of "Gasifier". It comes
        // after startsWith, which ensures that end is not past the name.
        if (at > 0 && old != names[t] && QStringView(name).sliced(at).startsWith(old) &&
            (end == name.size() || name.at(end) == QLatin1Char('_')))
            name = name.left(at) + names[t] + name.mid(end);
        m.ElementRenewable(j) = m.TechnologyTable(t).Renewable;
        if (m.ElementRenewable(j))
            renewable.append(j);
    }
    m.RenewableElementCount = int(renewable.size());
    m.RenewableElements.ReDim(m.RenewableElementCount);
    for (int k = 1; k <= m.RenewableElementCount; ++k)
        m.RenewableElements(k) = renewable.at(k - 1);
    // Not before this point: the loop above needs the old names to find the part to replace.
    for (int t = 1; t <= MaxTechnologies; ++t)
        m.GamsTechNames(t) = names[t];

    const int selected = std::min(m.SelectedTechnologyCount, std::min(bound(m.SelectedTechnologyNames),
                                                                       bound(m.SelectedTechnologyNumbers)));
    for (int k = 1; k <= selected; ++k) {
        const int t = m.SelectedTechnologyNumbers(k);
        if (t >= 1 && t <= MaxTechnologies)
            m.SelectedTechnologyNames(k) = m.TechnologyTable(t).Name;
    }
}

void PrepareGamsNames(CaseModel& m)
{
    m.GamsTechNames.ReDim(MaxTechnologies);
    for (int t = 1; t <= MaxTechnologies; ++t)
        m.GamsTechNames(t) = BlanksToUnderscores(m.TechnologyTable(t).Name);
    FillFuelAndSourceNames(m);
    FillKeywordTables(m);
}

void FillFuelAndSourceNames(CaseModel& m)
{
    // The last name made: a source row whose name cannot be looked up repeats it.
    QString last;

    m.GamsFuelNames.ReDim(MaxFuels);
    for (int f = 1; f <= MaxFuels; ++f) {
        last = BlanksToUnderscores(m.FuelNames(f));
        m.GamsFuelNames(f) = last;
    }

    // From here on a bad source row does not stop the build.
    bool sized = false;
    try {
        // When the array cannot be sized, the source names are left unfilled and the build goes
        // on.
        m.GamsSourceNames.ReDim(m.PrimaryFormCount);
        sized = true;
    } catch (const platform::RunError&) {
    }
    if (sized) {
        for (int r = 1; r <= m.PrimaryFormCount; ++r) {
            try {
                // A failed lookup throws before last is assigned, so a bad row 3 takes the name of
                // row 2, and a bad row 1 that of the last fuel.
                last = BlanksToUnderscores(m.SourceNames(m.PrimaryForms(r).Source));
            } catch (const platform::RunError&) {
            }
            m.GamsSourceNames(r) = last;
        }
    }
}

// The positions are the numbers that assignments and passes use as index. A keyword must hold no
// "_" and occur in one table only, since SplitTechnologyName cuts at the first "_" and identifies
// the kind by the whole keyword.
void FillKeywordTables(CaseModel& m)
{
    m.LoadKeywords.ReDim(2);
    m.LoadKeywords(1) = "centr";
    m.LoadKeywords(2) = "distr";

    m.ThermalDemandKeywords.ReDim(6);
    m.ThermalDemandKeywords(1) = "district";
    m.ThermalDemandKeywords(2) = "spheating";
    m.ThermalDemandKeywords(3) = "heatdemands";
    m.ThermalDemandKeywords(4) = "sanwater";
    m.ThermalDemandKeywords(5) = "mix";
    m.ThermalDemandKeywords(6) = "processheating";

    m.OtherDemandKeywords.ReDim(5);
    m.OtherDemandKeywords(1) = "diesel";
    m.OtherDemandKeywords(2) = "otto";
    m.OtherDemandKeywords(3) = "chp";
    m.OtherDemandKeywords(4) = "chpEL";
    m.OtherDemandKeywords(5) = "chpTH";
}

QString BlanksToUnderscores(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char(' '), QLatin1Char('_'));
    return out;
}

void BuildGamsTechnologyLabels(CaseModel& m)
{
    const int n = m.GamsTechnologyCount;
    m.GamsTechLabels.ReDim(n);
    for (int j = 1; j <= n; ++j) {
        const int code = m.ElementTechnologyCode(j);
        const QString techName = BlanksToUnderscores(m.TechnologyTable(code).Name);
        // For technology 7 named "Gas Turbine", "centr_Gas_Turbine_3" becomes "centr_Tech7_3". The
        // name comes from the technology table, so after a rename the element names must have
        // followed it for the text to be found.
        QString label = m.ElementNames(j);
        // An empty technology name matches nothing (QString::replace would insert everywhere).
        if (!techName.isEmpty())
            label.replace(techName, "Tech" + QString::number(code), Qt::CaseSensitive);
        m.GamsTechLabels(j) = label;
    }
}

namespace {

// CInt of a number in an element name: read straight from its digits when it is one to four
// digits and nothing else (as in every name the program makes), else as CInt reads any text.
int NamePartNumber(QStringView part)
{
    // Four digits keep the value at 9999 or below. An empty part goes to CInt too.
    if (part.size() >= 1 && part.size() <= 4) {
        int v = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return platform::CInt(part.toString());
            v = v * 10 + (c.unicode() - u'0');
        }
        return v;
    }
    return platform::CInt(part.toString());
}

}  // namespace

// Needs an element name and a GamsTechNames entry that belong together, for the technology name is
// skipped by its length. A keyword found in no table leaves kind at 0.
ElementParts SplitTechnologyName(const CaseModel& m, int element)
{
    ElementParts p;
    const QString name = m.ElementNames(element);
    const int bar = name.indexOf(QLatin1Char('_'));
    const QString first = bar < 0 ? name : name.left(bar);

    for (int i = 1; i <= 2; ++i)
        if (first == m.LoadKeywords(i)) {
            p.kind = 1;
            p.subkind = i;
        }
    for (int i = 1; i <= 6; ++i)
        if (first == m.ThermalDemandKeywords(i)) {
            p.kind = 2;
            p.subkind = i;
        }
    for (int i = 1; i <= 5; ++i)
        if (first == m.OtherDemandKeywords(i)) {
            p.kind = 3;
            p.subkind = i;
        }

    // Names with "diesel", "otto" or "chp" end with the technology, so there is no number to read.
    if (p.kind == 3 && p.subkind >= 1 && p.subkind <= 3) {
        p.load = 0;
        p.sector = 0;
        return p;
    }

    // Cut by length, so that a technology name holding "_" itself is passed over.
    const QString& tech = m.GamsTechNames(m.ElementTechnologyCode(element));
    // For "distr_Gas_Turbine_3_4" this skips 5 + 1 + 11 + 1 = 18 characters and leaves "3_4": load
    // 3, sector 4. The minimum keeps the cut inside a shorter name.
    const QStringView rest = QStringView(name).mid(std::min<qsizetype>(first.size() + 1 + tech.size() + 1, name.size()));
    const qsizetype sep = rest.indexOf(QLatin1Char('_'));
    // A single number is the load of an element without a sector of its own; sector 0 tells
    // ElementGroupFileName so.
    if (sep < 0) {
        p.load = NamePartNumber(rest);
        p.sector = 0;
    } else {
        p.load = NamePartNumber(rest.left(sep));
        p.sector = NamePartNumber(rest.mid(sep + 1));
    }
    return p;
}

// The index must lie within the table of its kind; an unknown kind gives an empty text.
QString DemandKindKeyword(const CaseModel& m, int kind, int index)
{
    switch (kind) {
    case 1:
        return m.LoadKeywords(index);
    case 2:
        return m.ThermalDemandKeywords(index);
    case 3:
        return m.OtherDemandKeywords(index);
    default:
        return {};
    }
}

// The subkind counts only for kind 3, where it is numbered as in OtherDemandKeywords.
QString TechnologyTypeName(int kind, int subkind)
{
    if (kind == 1)
        return "Electric";
    if (kind == 2)
        return "Thermal";
    if (kind == 3) {
        switch (subkind) {
        case 1:
            return "Diesel Engine";
        case 2:
            return "Otto Engine";
        case 3:
            return "Other";
        case 4:
            return "Other Electric";
        case 5:
            return "Other Thermal";
        default:
            return {};
        }
    }
    return {};
}

// For a and b from 1 to 10 the number is 100 * (group - 1) + 10 * a + b - 1. Group 2 with a = 3
// and b = 5 gives "j134.txt", with a = 10 "j204.txt"; group 4 with both at 10 gives the last one,
// "j409.txt".
QString IndexMapFileName(int group, int a, int b)
{
    // Groups 2 to 4 put their hundreds digit in front; a = 10 carries into it.
    static const char* const kPrefix[] = {"j1", "j2", "j3"};
    static const char* const kPrefixTen[] = {"j20", "j30", "j40"};
    if (group < 1 || group > 4)
        return {};
    QString name;
    if (group == 1)
        name = "j" + QString::number(a) + QString::number(b - 1);
    else if (a < 10)
        name = kPrefix[group - 2] + QString::number(a) + QString::number(b - 1);
    else
        name = kPrefixTen[group - 2] + QString::number(b - 1);
    return name + ".txt";
}

QString KeyFileName(int number)
{
    return QStringLiteral("j") + QString::number(number) + QStringLiteral(".txt");
}

// Sector 0 selects a file by load alone, another sector an index map. The offsets keep the load
// files apart for loads 1 to 3: electric 1 to 3, thermal 4 to 6, then 410 to 412 and 413 to 415
// for the parts of other power, just below the fixed 416.
QString ElementGroupFileName(int kind, int subkind, int load, int sector)
{
    switch (kind) {
    case 1:
        return sector == 0 ? KeyFileName(load) : IndexMapFileName(1, load, sector);
    case 2:
        return sector == 0 ? KeyFileName(load + 3) : IndexMapFileName(2, load, sector);
    case 3:
        switch (subkind) {
        case 1:
            return QStringLiteral("j430.txt");
        case 2:
            return QStringLiteral("j431.txt");
        case 3:
            return QStringLiteral("j416.txt");
        case 4:
            return sector == 0 ? KeyFileName(load + 409) : IndexMapFileName(3, load, sector);
        case 5:
            return sector == 0 ? KeyFileName(load + 412) : IndexMapFileName(4, load, sector);
        default:
            return {};
        }
    default:
        return {};
    }
}

// The "_" keeps kind 1 with load 12 ("1_12") apart from kind 11 with load 2 ("11_2").
QString AssignmentKey(const LoadAssignment& a)
{
    return QString::number(a.Kind) + "_" + QString::number(a.Load);
}

}  // namespace zeltan
