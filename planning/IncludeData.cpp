/*
 * Turns the case model into text include files: each writer fills an IncludeText and hands it to
 * the session's Save with a file name. Model indices count from 1. Several writers work from lists
 * that other functions leave in the session, so the order of calls matters: CountElementFuels,
 * CollectMultiFuelElements, then WriteFuelMixFile; CollectDemandLoads before WriteDemandTable;
 * CollectEngineSectors before each WriteEngineDemandTable. SectorList serves both the load tables
 * and the engine tables and holds only what was collected last.
 */
#include "planning/IncludeData.h"

#include "platform/runtime/VbText.h"

namespace zeltan {

namespace {

// Year-table kinds 1..8 and their files.
const char* const kYearTableFiles[] = {
    "alr_inst_cap.txt", "inv_cost.txt",      "str_cost.txt",      "fx_cost.txt",
    "ext_op_cost.txt",  "ext_inst_cost.txt", "ext_str_cost.txt",  "res_potential.txt",
};

// Writes a table row whose label has already been written: at each column a printed number.
template <typename F>
void Cells(IncludeText& t, int count, F&& values, int width = 15)
{
    t.TableRow(QStringView(), count, std::forward<F>(values), width);
}

// The assignment table of a demand kind: electric for 1 and 3, thermal for 2 and 4.
const VbArray<LoadAssignment, 3>& AssignmentOf(const CaseModel& m, int kind)
{
    return (kind == 2 || kind == 4) ? m.ThermalAssignment : m.ElectricAssignment;
}

// Sizes a working list to 0..upper unless it already is.
void EnsureList(VbArray<int, 1>& list, int upper)
{
    // A list of the right size keeps its old entries, so callers must go by the count stored
    // beside the list and not by its contents.
    if (!list.IsAllocated() || list.UBound() != upper)
        list.ReDim(upper);
}

// Whether a selected technology serves load L in sector s (either slot) of table a.
bool SectorServesLoad(const CaseModel& m, const VbArray<LoadAssignment, 3>& a, int s, int load)
{
    // Only selected technologies count. The first match settles it, so a sector served by several
    // technologies, or through both slots, is still reported once.
    for (int i = 1; i <= m.SelectedTechnologyCount; ++i) {
        const int t = m.SelectedTechnologyNumbers(i);
        for (int slot = 1; slot <= 2; ++slot)
            if (a(t, s, slot).Load == load)
                return true;
    }
    return false;
}

// One fuel-mix entry: the key "label.fuel.year", three blanks and the share.
void FuelMixEntry(IncludeText& t, const CaseModel& m, int j, int f, int y, double share)
{
    // Both fuel-mix writers build their entries here, which keeps the key order and the spacing
    // the same in all the fm_percent files.
    t.ListEntry().Write(m.GamsTechLabels(j)).Write(".").Write(m.GamsFuelNames(f)).Write(".").Key(y);
    t.Write("   ").Value(share);
}

// fm_percent.txt with the case's shares (zeros = false) or with 0 for every key.
void WriteFuelMixEveryFuel(IncludeSession& s, bool zeros)
{
    const CaseModel& m = s.m;
    IncludeText t;
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        for (int f = 1; f <= m.FuelCount; ++f) {
            // Fuels the element does not use get no entry at all, not even in the file of zeros.
            if (!m.TechnologyFuel(j, f).Used)
                continue;
            // The session is kept informed of the element and fuel being written; the entries
            // themselves use j and f.
            s.CurrentElement = j;
            s.CurrentFuel = f;
            for (int y = 1; y <= m.YearCount; ++y)
                FuelMixEntry(t, m, j, f, y, zeros ? 0.0 : m.FuelMixPercent(f, j, y));
        }
    }
    t.ListEnd();
    s.Save(QStringLiteral("fm_percent.txt"), t);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Technology, cost and scalar data

void WriteTechnologyYearTables(IncludeSession& s)
{
    // Kinds count from 1 and the array from 0, so kind 8 takes entry 7, res_potential.txt.
    for (int kind = 1; kind <= 8; ++kind)
        WriteYearTable(s, kind, QLatin1String(kYearTableFiles[kind - 1]));
}

void WriteYearTable(IncludeSession& s, int kind, const QString& name)
{
    const CaseModel& m = s.m;
    IncludeText t;
    t.TableHeaderNumbers(m.YearCount);
    // Shared by both loops below. It expects an element number, which for the renewable rows is
    // not the position in the list.
    auto row = [&](int j) {
        t.TableRow(m.GamsTechLabels(j), m.YearCount, [&](int y) { return m.TechYearData(kind, j, y); });
    };
    // Kind 8 has rows for the renewable elements only, and RenewableElements translates the
    // position: if its second entry is 5, the second row carries the label and data of element 5.
    if (kind == 8) {
        for (int i = 1; i <= m.RenewableElementCount; ++i)
            row(m.RenewableElements(i));
    } else {
        for (int j = 1; j <= m.GamsTechnologyCount; ++j)
            row(j);
    }
    s.Save(name, t);
}

void WriteIndexLists(IncludeSession& s)
{
    // The number selects the data inside WriteIndexList while the name is passed separately;
    // nothing ties the two together, so they have to be changed as a pair.
    WriteIndexList(s, 6, QStringLiteral("time_p.txt"));
    WriteIndexList(s, 58, QStringLiteral("hpr.txt"));
    WriteIndexList(s, 28, QStringLiteral("av_j.txt"));
    WriteIndexList(s, 56, QStringLiteral("delta_t.txt"));
    WriteIndexList(s, 57, QStringLiteral("omega_t.txt"));
    WriteIndexList(s, 61, QStringLiteral("quant_fresh_water.txt"));
    WriteIndexList(s, 65, QStringLiteral("res_share.txt"));
    WriteIndexList(s, 64, QStringLiteral("percentage.txt"));
}

void WriteIndexList(IncludeSession& s, int number, const QString& name)
{
    const CaseModel& m = s.m;
    IncludeText t;

    // Streaming list: "/" first, entries 1 .. n-1 closed by ",", entry n closed by "/". There is
    // no empty form: with n = 0 the entry of index 0 stands alone.
    auto stream = [&t](int n, auto&& key, auto&& value) {
        // With n = 3 this gives "/" and entry 1 with ",", then entry 2 with ",", then entry 3 with
        // "/". With n = 1 the loop is skipped and both slashes stand on one line. Since n = 0
        // reads key and value 0, the arrays passed in need an element 0.
        t.Write("/");
        for (int k = 1; k < n; ++k) {
            key(k);
            t.Write(" ").Value(value(k)).Write(",").NewLine();
        }
        key(n);
        t.Write(" ").Value(value(n)).Write("/").NewLine();
    };
    // Lists over intervals and years are keyed by number, lists over elements by label; the two
    // helpers keep the cases below down to a count and a value.
    auto number_key = [&t](int k) { t.Key(k); };
    auto label_key = [&t, &m](int k) { t.Write(m.GamsTechLabels(k)); };

    switch (number) {
    case 6:
        stream(m.IntervalCount, number_key, [&](int k) { return m.OperationTimeFraction(k); });
        break;
    case 58:
        stream(m.IntervalCount, number_key, [&](int k) { return m.HeatToPowerRatio(k); });
        break;
    case 28:
        stream(m.GamsTechnologyCount, label_key, [&](int k) { return m.AvailabilityFactor(k); });
        break;
    case 56:
        stream(m.YearCount, number_key, [&](int k) { return m.WindAvailability(k); });
        break;
    case 57:
        stream(m.YearCount, number_key, [&](int k) { return m.WindPowerCoefficient(k); });
        break;
    case 61:
        stream(m.YearCount, number_key, [&](int k) { return m.FreshWaterDemand(k); });
        break;
    case 65:
        stream(m.YearCount, number_key, [&](int k) { return m.MinResShare(k); });
        break;
    // The substitution happens only on the way into the file; the case model keeps its 0.
    case 64:
        stream(m.GamsTechnologyCount, label_key,
               [&](int k) { return PercentageOrHundred(m.TechnologyPercentage(k)); });
        break;
    default:
        break;  // the file is created and left empty
    }
    s.Save(name, t);
}

double PercentageOrHundred(double value)
{
    // Only an exact 0 is replaced: 35 stays 35 and 0.5 stays 0.5. A share of zero therefore cannot
    // be expressed in the file.
    return value == 0 ? 100.0 : value;
}

void WriteScalarFiles(IncludeSession& s)
{
    const CaseModel& m = s.m;
    WriteScalarFile(s, m.InterestRate, QStringLiteral("int_rate.txt"));
    WriteScalarFile(s, m.InflationRate, QStringLiteral("infl_rate.txt"));
    WriteScalarFile(s, m.DiscountRate, QStringLiteral("disc_rate.txt"));
    WriteScalarFile(s, m.CorrectiveFactor, QStringLiteral("corrective.txt"));
    WriteScalarFile(s, m.AnnualSolarRadiation, QStringLiteral("annual_radiation.txt"));
    WriteScalarFile(s, m.SolarCollectorEfficiency, QStringLiteral("eff_sol_collectors.txt"));
    WriteScalarFile(s, m.PhotovoltaicEfficiency, QStringLiteral("eff_pv.txt"));
    WriteScalarFile(s, m.PVTransmissionLosses, QStringLiteral("transmission_losses_pv.txt"));
    WriteScalarFile(s, m.TemperatureCorrection, QStringLiteral("coeff_temp_correction.txt"));
    WriteDesalinationConsumption(s);
}

void WriteScalarFile(IncludeSession& s, double value, const QString& name)
{
    IncludeText t;
    // A scalar is a list with a single value, so both slashes stand on the same line.
    t.Write("/").Value(value).Write("/").NewLine();
    s.Save(name, t);
}

void WriteDesalinationConsumption(IncludeSession& s)
{
    const CaseModel& m = s.m;
    IncludeText t;
    // The three lines form one list: the slash opens it before the first entry and closes it after
    // the last, with line ends between entries in place of commas. The pair thermal.electric has
    // no entry.
    t.Write("/mechanical.electric ").Value(m.DesalinationConsumption(1)).NewLine();
    t.Write("mechanical.thermal ").Value(m.DesalinationConsumption(2)).NewLine();
    t.Write("thermal.thermal ").Value(m.DesalinationConsumption(3)).Write("/").NewLine();
    s.Save(QStringLiteral("en_cons_desalination.txt"), t);
}

void WriteTransmissionLosses(IncludeSession& s)
{
    const CaseModel& m = s.m;
    IncludeText t;
    t.Write("        electric         thermal").NewLine();
    // All load numbers up to MaxLoads get a row, whether or not a technology serves them.
    for (int n = 1; n <= MaxLoads; ++n) {
        t.Printed(n);
        // The numbers are placed to fall under the two words of the heading written above, so the
        // heading and the column positions must be changed together.
        t.MoveToColumn(10).Printed(m.TransmissionLosses(n, 1));
        t.MoveToColumn(25).Printed(m.TransmissionLosses(n, 2));
        t.NewLine();
    }
    s.Save(QStringLiteral("transmission_losses.txt"), t);
}

// ---------------------------------------------------------------------------------------------
// Fuels, primary energy and emissions

namespace {

// Label of a primary-energy row: source "." product fuel (index 0 gives a trailing ".").
QString PrimaryRowLabel(const CaseModel& m, int row)
{
    // The productivity list uses this label as well, so its keys agree with the row labels of the
    // demand and cost tables.
    return m.GamsSourceNames(row) + QLatin1Char('.') + m.GamsFuelNames(m.PrimaryForms(row).Product);
}

// A year table of the primary-energy rows.
void WritePrimaryRowTable(IncludeSession& s, const VbArray<double, 2>& values, const QString& name)
{
    const CaseModel& m = s.m;
    IncludeText t;
    t.TableHeaderNumbers(m.YearCount);
    for (int r = 1; r <= m.PrimaryFormCount; ++r)
        t.TableRow(PrimaryRowLabel(m, r), m.YearCount, [&](int y) { return values(r, y); });
    s.Save(name, t);
}

}  // namespace

void WritePrimaryDemandTable(IncludeSession& s)
{
    WritePrimaryRowTable(s, s.m.PrimaryDemandLevel, QStringLiteral("demandobf.txt"));
}

void WritePrimaryCostTable(IncludeSession& s)
{
    WritePrimaryRowTable(s, s.m.PrimaryProductionCost, QStringLiteral("cost_bioenergy.txt"));
}

void WriteFuelCostTables(IncludeSession& s)
{
    // The kind picks the block of FuelCosts: 1 for the fuel cost file, 2 for the external cost
    // file. Apart from that the two tables have the same layout.
    WriteFuelCostTable(s, 1, QStringLiteral("fuel_cost.txt"));
    WriteFuelCostTable(s, 2, QStringLiteral("ext_fuel_cost.txt"));
}

void WriteFuelCostTable(IncludeSession& s, int kind, const QString& name)
{
    const CaseModel& m = s.m;
    IncludeText t;
    t.TableHeaderNumbers(m.YearCount);
    for (int f = 1; f <= m.FuelCount; ++f)
        t.TableRow(m.GamsFuelNames(f), m.YearCount, [&](int y) { return m.FuelCosts(kind, f, y); });
    s.Save(name, t);
}

void WriteSpecificFuelConsumption(IncludeSession& s)
{
    const CaseModel& m = s.m;
    // The heading and the rows must be given the same width, or the numbers no longer stand under
    // their fuel names.
    constexpr int width = 30;
    QStringList heads;
    for (int f = 1; f <= m.FuelCount; ++f)
        heads << m.GamsFuelNames(f);
    IncludeText t;
    t.TableHeaderNames(heads, width);
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        t.TableRow(m.GamsTechLabels(j), m.FuelCount, [&](int f) {
            const FuelUseRecord& use = m.TechnologyFuel(j, f);
            // The record may still hold a consumption while the fuel is not in use; the flag
            // decides, and such a cell is written as 0.
            return use.Used ? use.SpecificConsumption : 0.0;
        }, width);
    }
    s.Save(QStringLiteral("sp_fuel_cons.txt"), t);
}

void WriteFuelBounds(IncludeSession& s)
{
    const CaseModel& m = s.m;
    IncludeText t;
    // The headings and the values below use the same two column positions. The fuel and year key
    // has the space before column 60 to itself.
    t.MoveToColumn(60).Write("lower").MoveToColumn(80).Write("upper").NewLine();
    for (int f = 1; f <= m.FuelCount; ++f) {
        for (int y = 1; y <= m.YearCount; ++y) {
            t.Write(m.GamsFuelNames(f)).Write(".").Key(y);
            t.MoveToColumn(60).Printed(m.FuelBounds(f, y, 1));
            t.MoveToColumn(80).Printed(m.FuelBounds(f, y, 2));
            t.NewLine();
        }
    }
    s.Save(QStringLiteral("fuel_lower_upper.txt"), t);
}

void WriteEmissionFactors(IncludeSession& s)
{
    const CaseModel& m = s.m;
    QStringList heads;
    // The columns run over all MaxPollutants pollutants, not over a number set by the case. The
    // tolerance table has its rows over the same range and names.
    for (int p = 1; p <= MaxPollutants; ++p)
        heads << m.PollutantNames(p);
    IncludeText t;
    t.TableHeaderNames(heads);
    for (int f = 1; f <= m.FuelCount; ++f)
        t.TableRow(m.GamsFuelNames(f), MaxPollutants, [&](int p) { return m.PollutantFactors(f, p); });
    s.Save(QStringLiteral("em_factors.txt"), t);
}

void WriteEmissionTolerance(IncludeSession& s)
{
    const CaseModel& m = s.m;
    IncludeText t;
    t.TableHeaderNumbers(m.YearCount);
    for (int p = 1; p <= MaxPollutants; ++p)
        t.TableRow(m.PollutantNames(p), m.YearCount, [&](int y) { return m.PollutantTolerance(p, y); });
    s.Save(QStringLiteral("em_tolerance.txt"), t);
}

void WriteFuelMixFiles(IncludeSession& s)
{
    // The counts have to exist before the multi-fuel elements can be picked out, and that list
    // before the three files are written, since each of them walks through it.
    CountElementFuels(s);
    CollectMultiFuelElements(s);
    WriteFuelMixFile(s, 1, QStringLiteral("fm_percent1.txt"));
    WriteFuelMixFile(s, 2, QStringLiteral("fm_percent2.txt"));
    WriteFuelMixFile(s, 3, QStringLiteral("fm_percent3.txt"));
}

void WriteFuelMixFile(IncludeSession& s, int k, const QString& name)
{
    const CaseModel& m = s.m;
    IncludeText t;
    // File k holds the k-th used fuel of every element that has more than one. An element using
    // fuels 2, 5 and 7 puts fuel 2 into the first file, 5 into the second and 7 into the third; an
    // element with two fuels is missing from the third.
    for (int i = 1; i <= s.MultiFuelElementCount; ++i) {
        const int j = s.MultiFuelElements(i);
        // Must be set before the next call: CollectElementFuels takes the element from the
        // session, not from an argument.
        s.CurrentElement = j;
        CollectElementFuels(s);
        if (k > s.ElementFuelCount) {
            // Cleared so that the session does not go on naming the fuel of the previous element
            // for one that has no k-th fuel.
            s.CurrentFuel = 0;
            continue;
        }
        const int f = s.ElementFuels(k);
        s.CurrentFuel = f;
        for (int y = 1; y <= m.YearCount; ++y)
            FuelMixEntry(t, m, j, f, y, m.FuelMixPercent(f, j, y));
    }
    // Called once after all the entries, also when no element has a k-th fuel and the list has
    // none.
    t.ListEnd();
    s.Save(name, t);
}

void WriteFuelMixAll(IncludeSession& s)
{
    WriteFuelMixEveryFuel(s, false);
}

void WriteFuelMixZeros(IncludeSession& s)
{
    // Saves under the same name as WriteFuelMixAll and with the same keys; only the shares differ.
    WriteFuelMixEveryFuel(s, true);
}

void CountElementFuels(IncludeSession& s)
{
    const CaseModel& m = s.m;
    s.FuelsPerElement.ReDim(m.GamsTechnologyCount);
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        int n = 0;
        for (int f = 1; f <= m.FuelCount; ++f)
            if (m.TechnologyFuel(j, f).Used)
                ++n;
        // Every element gets a count, including 0 for one without fuel, because
        // CollectMultiFuelElements reads them all.
        s.FuelsPerElement(j) = n;
    }
}

void CollectMultiFuelElements(IncludeSession& s)
{
    const CaseModel& m = s.m;
    // Sized for the extreme case that every element has several fuels; only the first
    // MultiFuelElementCount entries are valid. Fuel counts of 1, 3, 0 and 2 give the list 2, 4 and
    // a count of 2.
    s.MultiFuelElements.ReDim(m.GamsTechnologyCount);
    s.MultiFuelElementCount = 0;
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        if (s.FuelsPerElement(j) > 1) {
            s.MultiFuelElementCount += 1;
            s.MultiFuelElements(s.MultiFuelElementCount) = j;
        }
    }
}

void CollectElementFuels(IncludeSession& s)
{
    const CaseModel& m = s.m;
    // Rebuilt for each element, with the used fuels in ascending fuel number. That order is what
    // decides which fuel is the k-th in the fuel-mix files.
    s.ElementFuels.ReDim(m.FuelCount);
    s.ElementFuelCount = 0;
    for (int f = 1; f <= m.FuelCount; ++f) {
        if (m.TechnologyFuel(s.CurrentElement, f).Used) {
            s.ElementFuelCount += 1;
            s.ElementFuels(s.ElementFuelCount) = f;
        }
    }
}

void WriteSourceProductivity(IncludeSession& s)
{
    const CaseModel& m = s.m;
    QStringList entries;
    // The entries are gathered first because List takes them all at once, unlike the entry by
    // entry writing of the fuel mix.
    for (int r = 1; r <= m.PrimaryFormCount; ++r)
        entries << KeyValueEntry3(PrimaryRowLabel(m, r), m.PrimaryForms(r).Productivity);
    IncludeText t;
    t.List(entries);
    s.Save(QStringLiteral("prki2_productivity.txt"), t);
}

// ---------------------------------------------------------------------------------------------
// Demand tables

void WriteDemandTables(IncludeSession& s)
{
    // CollectDemandLoads appends to these counts and does not reset them. Without this a second
    // run would carry on behind the old entries and could pass the end of the lists.
    s.ElectricLoadCount = 0;
    s.ThermalLoadCount = 0;
    // Collecting for kinds 1 and 2 is enough: the purchased tables, kinds 3 and 4, use the same
    // assignments and therefore the same load lists.
    CollectDemandLoads(s, 1);
    CollectDemandLoads(s, 2);
    WriteDemandTable(s, 1, QStringLiteral("demande.txt"));
    WriteDemandTable(s, 2, QStringLiteral("demandth.txt"));
    WriteDemandTable(s, 3, QStringLiteral("el_purchased.txt"));
    WriteDemandTable(s, 4, QStringLiteral("th_purchased.txt"));
}

void CollectDemandLoads(IncludeSession& s, int kind)
{
    const CaseModel& m = s.m;
    const VbArray<LoadAssignment, 3>& a = AssignmentOf(m, kind);
    const bool thermal = kind == 2 || kind == 4;
    // Bound as references, so the entries and the count go straight into the session's electric or
    // thermal list.
    VbArray<int, 1>& list = thermal ? s.ThermalLoadList : s.ElectricLoadList;
    int& count = thermal ? s.ThermalLoadCount : s.ElectricLoadCount;
    EnsureList(list, MaxLoads);
    for (int load = 1; load <= MaxLoads; ++load) {
        for (int sector = 1; sector <= MaxSectors; ++sector) {
            if (SectorServesLoad(m, a, sector, load)) {
                count += 1;
                list(count) = load;
                // One serving sector is enough to list the load. Without the break a load served
                // in sectors 2 and 5 would appear twice, and WriteDemandTable would write its rows
                // twice.
                break;
            }
        }
    }
}

void CollectLoadSectors(IncludeSession& s, int kind, int load)
{
    const CaseModel& m = s.m;
    const VbArray<LoadAssignment, 3>& a = AssignmentOf(m, kind);
    EnsureList(s.SectorList, MaxSectors);
    // Starts afresh on every call, unlike the load counts, because the list is only good for the
    // one load.
    s.SectorListCount = 0;
    for (int sector = 1; sector <= MaxSectors; ++sector) {
        if (SectorServesLoad(m, a, sector, load)) {
            s.SectorListCount += 1;
            s.SectorList(s.SectorListCount) = sector;
        }
    }
}

void WriteDemandTable(IncludeSession& s, int kind, const QString& name)
{
    const CaseModel& m = s.m;
    const bool thermal = kind == 2 || kind == 4;
    const VbArray<int, 1>& loads = thermal ? s.ThermalLoadList : s.ElectricLoadList;
    const int loadCount = thermal ? s.ThermalLoadCount : s.ElectricLoadCount;

    IncludeText t;
    t.TableHeaderNumbers(m.IntervalCount);
    for (int i = 1; i <= loadCount; ++i) {
        const int load = loads(i);
        // Overwrites SectorList for each load, so the rows of a load must be written before the
        // next one is collected.
        CollectLoadSectors(s, kind, load);
        for (int k = 1; k <= s.SectorListCount; ++k) {
            const int sector = s.SectorList(k);
            for (int y = 1; y <= m.YearCount; ++y) {
                // The row key runs load, sector, year, and the columns are the intervals. The
                // loads and sectors depend only on the assignments, so a row is written even if
                // its demand is 0 throughout.
                t.Key(load).Write(".").Key(sector).Write(".").Key(y);
                Cells(t, m.IntervalCount, [&](int p) { return m.DemandLDC(kind, load, sector, y, p); });
            }
            // Ends the block of years of one sector and sets it off from the next.
            t.NewLine();
        }
    }
    s.Save(name, t);
}

void WriteEngineDemandTables(IncludeSession& s)
{
    // Each collection must come directly before its table: both kinds share SectorList, and the
    // second call replaces the sectors of the first.
    CollectEngineSectors(s, 1);
    WriteEngineDemandTable(s, 1, QStringLiteral("demandodiesel.txt"));
    CollectEngineSectors(s, 2);
    WriteEngineDemandTable(s, 2, QStringLiteral("demandootto.txt"));
}

void CollectEngineSectors(IncludeSession& s, int kind)
{
    const CaseModel& m = s.m;
    EnsureList(s.SectorList, MaxSectors);
    s.SectorListCount = 0;
    const int role = kind == 1 ? m.DieselTechnology : m.OttoTechnology;
    // The count is already 0 at this point, so an engine technology that is not selected leaves a
    // table with its heading and no rows, even if sectors are flagged for it.
    if (!m.TechnologyTable(role).Selected)
        return;
    const VbArray<bool, 1>& flags = kind == 1 ? m.SectorHasDiesel : m.SectorHasOtto;
    for (int sector = 1; sector <= MaxSectors; ++sector) {
        if (flags(sector)) {
            s.SectorListCount += 1;
            s.SectorList(s.SectorListCount) = sector;
        }
    }
}

void WriteEngineDemandTable(IncludeSession& s, int kind, const QString& name)
{
    const CaseModel& m = s.m;
    IncludeText t;
    t.TableHeaderNumbers(m.IntervalCount);
    // The kind here must be the one last passed to CollectEngineSectors; the list itself does not
    // record which engine it belongs to.
    for (int k = 1; k <= s.SectorListCount; ++k) {
        const int sector = s.SectorList(k);
        for (int y = 1; y <= m.YearCount; ++y) {
            t.Key(sector).Write(".").Key(y);
            Cells(t, m.IntervalCount, [&](int p) { return m.OtherDemand(kind, sector, y, p); });
        }
        t.NewLine();
    }
    s.Save(name, t);
}

}  // namespace zeltan
