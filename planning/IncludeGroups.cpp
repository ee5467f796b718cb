/*
 * Writes the small list files that tell the modelling system which elements serve the same load
 * and which sectors share one assignment of a technology. Both writers first put "//" into their
 * files and then overwrite those the case has data for, so lists of an earlier case do not remain
 * in them. The element groups take two passes: the first saves whole groups, the second reads
 * sector files back from disk and adds labels to them. The passes therefore cannot be swapped.
 */
#include "planning/IncludeGroups.h"

#include "casemodel/TechnologySet.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"

#include <QList>

namespace zeltan {

namespace {

// The two characters "//" without a line end as the whole file.
void WritePlaceholder(IncludeSession& s, const QString& name)
{
    IncludeText t;
    t.Write("//");
    s.Save(name, t);
}

// Adds the distributed electric element j to the sector file name: the labels already there
// (slashes removed, line ends kept) followed by "," and the label of j.
void ExtendSectorFile(IncludeSession& s, const QString& name, int j)
{
    // The current list comes from disk, not from memory, so the file must have been saved before,
    // at least as "//". A failed read ends the writer with IncludeFileError.
    const QString path = platform::HostPath(s.InputFilePath(name));
    QString error;
    const std::optional<QByteArray> bytes = platform::ReadFileBytes(path, &error);
    if (!bytes)
        throw IncludeFileError(s.InputFilePath(name), error);
    QString rest = platform::Ansi::Decode(*bytes);
    // Without its slashes "//" is empty, and then no comma is written. With label B, a file
    // holding "/A/" and a line end becomes "/A", a line end and ",B/".
    rest.remove(QLatin1Char('/'));

    IncludeText t;
    t.Write("/");
    if (!rest.isEmpty())
        t.Write(rest).Write(",");
    t.Write(s.m.GamsTechLabels(j)).Write("/").NewLine();
    s.Save(name, t);
}

}  // namespace

QString IndexMapFileNameOfGroup(int a, int b, int g)
{
    return IndexMapFileName(g, a, b);
}

void WriteLoadGroupSets(IncludeSession& s)
{
    const CaseModel& m = s.m;

    // Every file of the family exists after the run, empty unless the case fills it.
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b)
            for (int g = 1; g <= 4; ++g)
                WritePlaceholder(s, IndexMapFileNameOfGroup(a, b, g));
    for (int n = 1; n <= 12; ++n)
        WritePlaceholder(s, KeyFileName(n));
    for (int n = 410; n <= 415; ++n)
        WritePlaceholder(s, KeyFileName(n));
    WritePlaceholder(s, "j430.txt");
    WritePlaceholder(s, "j431.txt");
    WritePlaceholder(s, "j416.txt");

    // Element groups, each led by its lowest-numbered element.
    const int n = m.GamsTechnologyCount;
    // One place more than n, so that the 1-based element numbers index it directly; place 0 is
    // unused.
    QList<bool> done(n + 1, false);
    for (int j = 1; j <= n; ++j) {
        if (done[j])
            continue;
        done[j] = true;
        const ElementParts p = SplitTechnologyName(m, j);
        if (p.kind == 1 && p.subkind == 2 && p.sector == 0)
            continue;  // written per sector below
        const QString name = ElementGroupFileName(p.kind, p.subkind, p.load, p.sector);
        // An empty name means that this combination has no group file, so the element is passed
        // over.
        if (name.isEmpty())
            continue;
        QStringList entries{m.GamsTechLabels(j)};
        // Elements of kind 3 with subkind 1 or 2 gather no others: their file holds their own
        // label alone.
        if (!(p.kind == 3 && (p.subkind == 1 || p.subkind == 2))) {
            for (int j2 = j + 1; j2 <= n; ++j2) {
                const ElementParts q = SplitTechnologyName(m, j2);
                // Subkind is not compared. The file name comes from the leading element j,
                // whatever the subkind of those that join it.
                if (q.kind == p.kind && q.load == p.load && q.sector == p.sector) {
                    entries << m.GamsTechLabels(j2);
                    done[j2] = true;
                }
            }
        }
        IncludeText t;
        t.List(entries);
        s.Save(name, t);
    }

    // Distributed electric elements without a sector: one entry per sector that serves the load.
    for (int j = 1; j <= n; ++j) {
        const ElementParts p = SplitTechnologyName(m, j);
        if (!(p.kind == 1 && p.subkind == 2 && p.sector == 0))
            continue;
        const int t = m.ElementTechnologyCode(j);
        for (int slot = 1; slot <= 2; ++slot)
            for (int sector = 1; sector <= MaxSectors; ++sector) {
                // The sector is missing from the element's name, so it is looked up in the
                // assignments of its technology. The label goes into the file of each sector
                // found.
                const LoadAssignment& a = m.ElectricAssignment(t, sector, slot);
                if (a.Kind == 2 && a.Load == p.load)
                    ExtendSectorFile(s, ElementGroupFileName(1, 2, p.load, sector), j);
            }
    }
}

void WriteSectorGroupSets(IncludeSession& s)
{
    const CaseModel& m = s.m;

    for (int n = 1; n <= 7; ++n)
        WritePlaceholder(s, "s" + QString::number(n) + ".txt");

    // Collects, over all selected technologies, the sectors whose assignment for this load recurs
    // in a higher-numbered sector. The numbers stand in the order found, without repeats; if
    // nothing recurs the text is "//".
    auto write = [&](const VbArray<LoadAssignment, 3>& A, int load, const QString& name) {
        QList<int> sectors;
        auto add = [&](int sector) {
            if (!sectors.contains(sector))
                sectors.append(sector);
        };
        for (int i = 1; i <= m.SelectedTechnologyCount; ++i) {
            const int t = m.SelectedTechnologyNumbers(i);
            VbArray<bool, 1> TechDoneFlags;
            // Fresh flags for each technology, one per slot and sector: slot 1 uses 1 to
            // MaxSectors, slot 2 the places after it.
            TechDoneFlags.ReDim(2 * MaxSectors);
            for (int slot = 1; slot <= 2; ++slot)
                for (int sector = 1; sector <= MaxSectors; ++sector) {
                    if (A(t, sector, slot).Load != load)
                        continue;
                    if (TechDoneFlags((slot - 1) * MaxSectors + sector))
                        continue;
                    const QString key = AssignmentKey(A(t, sector, slot));
                    // If sectors 2, 5 and 7 have equal keys in slot 1, sector 2 adds all three and
                    // flags 5 and 7, which are then skipped as starting points.
                    for (int q = slot; q <= 2; ++q)
                        for (int r = sector + 1; r <= MaxSectors; ++r)
                            if (AssignmentKey(A(t, r, q)) == key) {
                                TechDoneFlags((q - 1) * MaxSectors + r) = true;
                                add(sector);
                                add(r);
                            }
                }
        }
        QStringList keys;
        for (int sector : sectors)
            keys << QString::number(sector);
        s.WriteTextFile("/" + keys.join(",") + "/", name);
    };

    for (int load = 1; load <= 3; ++load)
        write(m.ElectricAssignment, load, "s" + QString::number(load) + ".txt");
    for (int load = 1; load <= 3; ++load)
        write(m.ThermalAssignment, load, "s" + QString::number(load + 3) + ".txt");

    s.WriteTextFile("/" + QString::number(m.DesalinationSector) + "/", "s7.txt");
}

}  // namespace zeltan
