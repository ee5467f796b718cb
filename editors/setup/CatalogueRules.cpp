/*
 * Applies edits of the catalogues and of the technology selection to a CaseModel, and writes the
 * technology set out as a text report. The edits change the case in place and record that in
 * CaseDirty; nothing is kept between calls. The ticks in TechnologyTable are the source:
 * UpdateCurrentTechnologies derives the list of selected names and numbers from them, and the role
 * positions are then looked up in that list, so the list has to be rebuilt before the positions.
 * Catalogue edits pass through Store, and a changed technology name or renewable flag goes on to
 * FollowTechnologyCatalogue.
 */
#include "editors/setup/CatalogueRules.h"

#include "casemodel/TechnologySet.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"

#include <QFileInfo>

namespace zeltan {

// ---- Captions ----

QString TechnologyBoxCaption(int slot, const QString& name) { return QString::number(slot) + QStringLiteral(" - ") + name; }
QString TechnologyRowCaption(int slot) { return QStringLiteral("Technology ") + QString::number(slot); }
QString SectorRowCaption(int sector) { return QStringLiteral("Sector ") + QString::number(sector); }
QString FuelRowCaption(int fuel) { return QStringLiteral("Fuel ") + QString::number(fuel); }

QString LiteralCaption(const QString& text)
{
    QString caption = text;
    // The replacement runs once over the text and does not look again at what it inserted, so
    // "A&&B" becomes "A&&&&B" and shows as typed. The result is for display; storing it as a name
    // would double the signs again at the next showing.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

// ---- Technology roles ----

int& RoleSlot(CaseModel& m, TechnologyRole role)
{
    // Photovoltaic leaves the switch and takes the return below it, so the function ends with a
    // valid reference on each path. A role added to the enum without its own case here would share
    // the photovoltaic variable. RoleSelIndex is built the same way and has to be extended along
    // with this one.
    switch (role) {
    case TechnologyRole::Diesel: return m.DieselTechnology;
    case TechnologyRole::Otto: return m.OttoTechnology;
    case TechnologyRole::Wind: return m.WindTechnology;
    case TechnologyRole::Solar: return m.SolarTechnology;
    case TechnologyRole::Photovoltaic: break;
    }
    return m.PhotovoltaicTechnology;
}

// The const_cast lets one switch serve both overloads. Nothing is written through it, and the
// result is a copy, so the caller cannot change the case this way.
int RoleSlot(const CaseModel& m, TechnologyRole role) { return RoleSlot(const_cast<CaseModel&>(m), role); }

int& RoleSelIndex(CaseModel& m, TechnologyRole role)
{
    switch (role) {
    case TechnologyRole::Diesel: return m.DieselSelIndex;
    case TechnologyRole::Otto: return m.OttoSelIndex;
    case TechnologyRole::Wind: return m.WindSelIndex;
    case TechnologyRole::Solar: return m.SolarSelIndex;
    case TechnologyRole::Photovoltaic: break;
    }
    return m.PhotovoltaicSelIndex;
}

int RoleSelIndex(const CaseModel& m, TechnologyRole role) { return RoleSelIndex(const_cast<CaseModel&>(m), role); }

bool SlotHoldsRole(const CaseModel& m, int slot)
{
    for (TechnologyRole role : AllRoles)
        if (RoleSlot(m, role) == slot)
            return true;
    return false;
}

int SelectionPosition(const CaseModel& m, int slot)
{
    // The list may be shorter than the count only in a case being read; never look past it.
    const int listed = m.SelectedTechnologyNumbers.IsAllocated() ? m.SelectedTechnologyNumbers.UBound() : 0;
    // The smaller of the two lengths bounds the search, so a count of 8 with a list of 5 looks at
    // positions 1 to 5. An unallocated list gives 0, as does a slot that is not selected.
    const int n = std::min(m.SelectedTechnologyCount, listed);
    for (int k = 1; k <= n; ++k)
        if (m.SelectedTechnologyNumbers(k) == slot)
            return k;
    return 0;
}

// The position becomes 0 when the role's technology is not ticked. It has to be looked up again
// after a change of either the role's slot or the selection list.
void FindRoleIndexSel(CaseModel& m, TechnologyRole role) { RoleSelIndex(m, role) = SelectionPosition(m, RoleSlot(m, role)); }
void FindDieselIndexSel(CaseModel& m) { FindRoleIndexSel(m, TechnologyRole::Diesel); }
void FindOttoIndexSel(CaseModel& m) { FindRoleIndexSel(m, TechnologyRole::Otto); }
void FindWindIndexSel(CaseModel& m) { FindRoleIndexSel(m, TechnologyRole::Wind); }
void FindSolarIndexSel(CaseModel& m) { FindRoleIndexSel(m, TechnologyRole::Solar); }
void FindPhotovoltaicIndexSel(CaseModel& m) { FindRoleIndexSel(m, TechnologyRole::Photovoltaic); }

bool MoveRole(CaseModel& m, AppState& app, TechnologyRole role, int slot)
{
    // Refusing an occupied slot keeps two roles from meeting in one technology through this
    // function. With Wind in slot 7, moving Wind or Solar to 7 returns false.
    if (slot < 1 || slot > MaxTechnologies || SlotHoldsRole(m, slot))
        return false;
    // The slot is stored first because FindRoleIndexSel reads it back to find the position. The
    // selection list itself does not change, so the positions of the other roles stay valid.
    RoleSlot(m, role) = slot;
    FindRoleIndexSel(m, role);
    app.CaseDirty = true;
    return true;
}

// ---- Sector tags ----

int& SectorTagSlot(CaseModel& m, SectorTag tag) { return tag == SectorTag::Transport ? m.TransportSector : m.DesalinationSector; }
int SectorTagSlot(const CaseModel& m, SectorTag tag) { return SectorTagSlot(const_cast<CaseModel&>(m), tag); }

bool MoveSectorTag(CaseModel& m, AppState& app, SectorTag tag, int sector)
{
    const SectorTag other = tag == SectorTag::Transport ? SectorTag::Desalination : SectorTag::Transport;
    if (sector < 1 || sector > MaxSectors || SectorTagSlot(m, other) == sector)
        return false;
    // A tag already in the wanted sector counts as success but leaves the case unmodified, unlike
    // MoveRole, which returns false there. With Transport in 3 and Desalination in 5, moving
    // Transport to 3 returns true with no change, to 4 stores 4, and to 5 is refused.
    if (SectorTagSlot(m, tag) != sector) {
        SectorTagSlot(m, tag) = sector;
        app.CaseDirty = true;
    }
    return true;
}

// ---- Technology selection ----

void UpdateCurrentTechnologies(CaseModel& m)
{
    // The arrays are sized before the loop writes into them by position.
    SizeSelectionArrays(m);
    m.RenewableElementCount = 0;
    int k = 0;
    for (int t = 1; t <= MaxTechnologies; ++t) {
        // The count caps the list, so k does not run past SelectedTechnologyCount even when more
        // slots are ticked. Ticks on 2, 5 and 9 with a count of 3 give the numbers 2, 5, 9, and a
        // role in slot 5 gets position 2; with a count of 2, slot 9 would be left out.
        if (!m.TechnologyTable(t).Selected || k >= m.SelectedTechnologyCount)
            continue;
        ++k;
        m.SelectedTechnologyNames(k) = m.TechnologyTable(t).Name;
        m.SelectedTechnologyNumbers(k) = t;
    }
    for (TechnologyRole role : AllRoles)
        FindRoleIndexSel(m, role);
}

void SetTechnologySelected(CaseModel& m, AppState& app, int slot, bool selected)
{
    TechnologyRecord& t = m.TechnologyTable(slot);
    // The count moves only when the flag really changes, so ticking a ticked slot does not count
    // it twice. It has to be right before UpdateCurrentTechnologies runs, which uses it as the
    // length of the list.
    if (t.Selected != selected) {
        t.Selected = selected;
        m.SelectedTechnologyCount += selected ? 1 : -1;
    }
    // The second product builds on the first, so the order matters: 10 years and 12 elements give
    // 120 rows, and 4 intervals make that 480.
    m.YearElementRows = m.YearCount * m.GamsTechnologyCount;
    m.YearElementIntervalRows = m.YearElementRows * m.IntervalCount;
    UpdateCurrentTechnologies(m);
    app.CaseDirty = true;
}

// ---- Count steps ----

int SpinStep(int button) { return button == 2 ? 10 : 1; }
int StepDown(int current, int step, int lower) { return std::max(current - step, lower); }
int StepUp(int current, int step, int upper) { return std::min(current + step, upper); }

namespace {
int Stepped(int current, bool up, int button, int upper)
{
    // Both directions stop at a limit instead of refusing the press, and the lower limit is 1 for
    // years, intervals and fuels alike. A right press down from 5 would reach -5 and gives 1; a
    // right press up from 15 with an upper limit of 18 gives 18.
    return up ? StepUp(current, SpinStep(button), upper) : StepDown(current, SpinStep(button), 1);
}
}  // namespace

void StepYearCount(CaseModel& m, AppState& app, bool up, int button)
{
    m.YearCount = Stepped(m.YearCount, up, button, MaxYears);
    app.CaseDirty = true;
}

void StepIntervalCount(CaseModel& m, AppState& app, bool up, int button)
{
    m.IntervalCount = Stepped(m.IntervalCount, up, button, MaxIntervals);
    app.CaseDirty = true;
}

void StepFuelCount(CaseModel& m, AppState& app, bool up, int button)
{
    const int next = Stepped(m.FuelCount, up, button, MaxFuels);
    // At a limit the stepped value equals the old one, and the case is then not marked as
    // modified.
    if (next != m.FuelCount) {
        m.FuelCount = next;
        app.CaseDirty = true;
    }
}

// ---- Catalogue edits ----

namespace {
template <typename T>
bool Store(T& target, const T& value, AppState& app)
{
    // The result tells the caller whether the value changed, so follow-up work can be skipped when
    // a name is confirmed unaltered.
    if (target == value)
        return false;
    target = value;
    app.CaseDirty = true;
    return true;
}
}  // namespace

// The technology set follows a renamed or re-flagged technology at once, so that the case in
// memory gives the model what its saved file gives once opened.
void RenameTechnology(CaseModel& m, AppState& app, int slot, const QString& name)
{
    if (Store(m.TechnologyTable(slot).Name, name, app))
        FollowTechnologyCatalogue(m);
}
void SetTechnologyRenewable(CaseModel& m, AppState& app, int slot, bool renewable)
{
    if (Store(m.TechnologyTable(slot).Renewable, renewable, app))
        FollowTechnologyCatalogue(m);
}
void RenameSector(CaseModel& m, AppState& app, int sector, const QString& name) { Store(m.SectorNames(sector), name, app); }
void RenameFuel(CaseModel& m, AppState& app, int fuel, const QString& name) { Store(m.FuelNames(fuel), name, app); }
void SetFuelBiofuel(CaseModel& m, AppState& app, int fuel, bool biofuel) { Store(m.FuelIsBiofuel(fuel), biofuel, app); }

// ---- Rebuild of the technology set ----

namespace {
template <typename A>
bool AnyNonZero(const A& a)
{
    if (!a.IsAllocated())
        return false;
    bool found = false;
    a.ForEach([&found](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // A fuel use record counts as filled when it is ticked or has a consumption, so an
        // unticked fuel with a consumption still counts. Other element types are compared with
        // their default value: 0 for numbers, false for flags. Once found is true, the comparison
        // is skipped.
        if constexpr (std::is_same_v<V, FuelUseRecord>)
            found = found || v.Used || v.SpecificConsumption != 0;
        else
            found = found || v != V{};
    });
    return found;
}
}  // namespace

bool PerElementDataPresent(const CaseModel& m)
{
    // The arrays that a build sizes again by element.
    return AnyNonZero(m.TechYearData) || AnyNonZero(m.ResultsFromExcel) || AnyNonZero(m.AvailabilityFactor) ||
           AnyNonZero(m.JobCreation) || AnyNonZero(m.SolidWasteRatio) || AnyNonZero(m.Contaminant1Discharge) ||
           AnyNonZero(m.Contaminant2Discharge) || AnyNonZero(m.Contaminant3Discharge) ||
           AnyNonZero(m.CapitalProduced) || AnyNonZero(m.ProtectedAreaPerCapacity) ||
           AnyNonZero(m.EmployeesPerMWh) || AnyNonZero(m.TechnologyPercentage) ||
           AnyNonZero(m.ConstraintResPotential) || AnyNonZero(m.ConstraintFuelLower) ||
           AnyNonZero(m.ConstraintFuelUpper) || AnyNonZero(m.ConstraintEmissionCO2) ||
           AnyNonZero(m.ConstraintEmissionNOx) || AnyNonZero(m.ConstraintEmissionParticles) ||
           AnyNonZero(m.TechYearIntervalData) || AnyNonZero(m.TechnologyServesDemand) ||
           AnyNonZero(m.TechnologyFuel) || AnyNonZero(m.ConstraintBalance) || AnyNonZero(m.FuelMixPercent) ||
           AnyNonZero(m.ResultsMatrix);
}

void RebuildTechnologySet(CaseModel& m, AppState& app)
{
    BuildTechnologySet(m);
    app.CaseDirty = true;
}

QString RebuildQuestion()
{
    return QStringLiteral("Building the technology set again clears every value entered for its elements "
                          "(series, fuels, constraints, indicators and results).\r\n\r\nBuild it again?");
}

// ---- Element report ----

namespace {
// label from column 10, value from column 40 (columns counted from 1)
QString ReportLine(const QString& label, const QString& value)
{
    // Nine blanks and the label are padded to 39 characters, so "Load:" gets 25 blanks after it
    // and the value starts in column 40. A label longer than 30 characters is not cut but pushes
    // its value to the right.
    return (QString(9, QLatin1Char(' ')) + label).leftJustified(39, QLatin1Char(' ')) + value;
}
}  // namespace

QString ElementReportText(const CaseModel& m)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        // The type, demand kind, load and sector are taken apart from the element's name, so the
        // keyword tables must be filled before this function is called, as WriteElementReport
        // does.
        const ElementParts p = SplitTechnologyName(m, j);
        text += crlf;
        text += m.ElementNames(j) + crlf;
        text += ReportLine(QStringLiteral("Type:"), TechnologyTypeName(p.kind, p.subkind)) + crlf;
        text += ReportLine(QStringLiteral("Kind of power demand:"), DemandKindKeyword(m, p.kind, p.subkind)) + crlf;
        text += ReportLine(QStringLiteral("Load:"), QString::number(p.load)) + crlf;
        text += ReportLine(QStringLiteral("Sector:"), QString::number(p.sector)) + crlf;
        text += crlf;
    }
    return text;
}

QString ElementReportPath() { return QStringLiteral("C:\\Zeltan\\element_report.txt"); }

ElementReportOutcome WriteElementReport(CaseModel& m, const QString& systemPath)
{
    ElementReportOutcome out;
    // The names as the set was built with them (a technology renamed since keeps its element
    // names); the keyword tables are fixed.
    if (!m.GamsTechNames.IsAllocated())
        PrepareGamsNames(m);
    FillKeywordTables(m);
    const QString path = platform::HostPath(systemPath);
    // The folder is created before the save, from the path already translated for the host, so
    // that the file has a place to go.
    platform::MakeDirectory(QFileInfo(path).absolutePath());
    // Characters the ANSI encoding lacks do not stop the report: their number goes into the
    // outcome, so a report can be written and still have a count above 0.
    const QByteArray bytes = platform::Ansi::Encode(ElementReportText(m), &out.unmappable);
    // In the data folder, which other users may write: a new file, never written through a link.
    out.written = platform::SaveSharedFile(path, bytes, &out.error, 0, true);
    return out;
}

}  // namespace zeltan
