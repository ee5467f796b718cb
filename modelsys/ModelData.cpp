/*
 * Reads the text files of an include folder into one ModelData and refuses input that does not fit
 * together. Reader::Run goes through the files in a fixed order: the sets of years, intervals,
 * elements, fuels and pollutants come first, because the later tables are sized by them and their
 * labels are looked up in them. Names and numbers from the files become 0-based indices into the
 * vectors of ModelData. Entries that break a rule end the reading with a CompileError that gives
 * the file, the line, what was expected and what was found. ParseElementLabel takes an element
 * label apart, and ModelData::FuelsOf later combines two of the tables read here into the fuels of
 * one element.
 */
#include "modelsys/ModelData.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace zeltan::modelsys {

namespace {

// These lists decide in ParseElementLabel what an element serves. The comparison is exact and
// minds upper and lower case, so chpEL is electric, chpTH thermal, and plain chp is in neither
// list.
const QStringList kElectricKeywords = {QStringLiteral("centr"), QStringLiteral("distr"), QStringLiteral("chpEL")};
const QStringList kThermalKeywords = {QStringLiteral("district"), QStringLiteral("spheating"),
                                      QStringLiteral("heatdemands"), QStringLiteral("sanwater"),
                                      QStringLiteral("mix"), QStringLiteral("processheating"),
                                      QStringLiteral("chpTH")};

// Reads the files in turn and keeps the sets that later files refer to.
class Reader {
public:
    Reader(const IncludeFolder& folder, const std::function<void(const QString&)>& onFile)
        : folder_(folder), onFile_(onFile)
    {
    }

    // Meant to run once per Reader: the result is moved out of d_ at the end, while the index maps
    // keep their entries.
    ModelData Run();

private:
    TextFile Open(const QString& name)
    {
        // The name is reported before the file is read, so when reading stops with an error, the
        // last name reported is the file concerned.
        if (onFile_)
            onFile_(name);
        return folder_.Read(name);
    }

    [[noreturn]] static void Fail(const QString& file, int line, const QString& expected, const QString& found)
    {
        throw CompileError(file, line, expected, Quoted(found));
    }

    // A whole number key in 1..max.
    static int KeyNumber(const QString& file, int line, const QString& key, int max, const QString& what)
    {
        bool ok = false;
        const int n = key.toInt(&ok);
        // Comparing with QString::number(n) admits one spelling per number: "07" and "+7" convert
        // to 7 but are refused. Other checks build on this, since two accepted labels with equal
        // numbers are then also equal as text.
        if (!ok || n < 1 || n > max || key != QString::number(n))
            Fail(file, line, QStringLiteral("%1 1 to %2").arg(what).arg(max), key);
        return n;
    }

    int ElementIndex(const QString& file, int line, const QString& label) const
    {
        // The map is filled while j_technology.txt is read, so no file that refers to elements can
        // be read before it.
        const auto it = elementIndex_.constFind(label);
        if (it == elementIndex_.constEnd())
            Fail(file, line, QStringLiteral("an element label of j_technology.txt"), label);
        return it.value();
    }

    int FuelIndex(const QString& file, int line, const QString& name) const
    {
        // Fuel names are matched exactly, and the result is the position of the fuel in
        // i_fuel.txt, which indexes every per-fuel vector.
        const auto it = fuelIndex_.constFind(name);
        if (it == fuelIndex_.constEnd())
            Fail(file, line, QStringLiteral("a fuel of i_fuel.txt"), name);
        return it.value();
    }

    QStringList YearHeads() const { return NumberHeads(d_.years); }

    // Consecutive whole numbers 1..n, as "t_years.txt" and "p_intervals.txt" give them.
    int CountSet(const QString& name, const QString& what)
    {
        const TextFile f = Open(name);
        const auto entries = ParseList(f, EntryForm::Key);
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (entries[k].key != QString::number(k + 1))
                Fail(name, entries[k].line, QStringLiteral("%1 %2").arg(what).arg(k + 1), entries[k].key);
        if (entries.empty())
            throw CompileError(name, 1, QStringLiteral("at least one %1").arg(what), Quoted(QString()));
        return static_cast<int>(entries.size());
    }

    // Names without repetition.
    QStringList NameSet(const QString& name, const QString& what)
    {
        const TextFile f = Open(name);
        // The order of the file is kept, because the position of a name becomes its index. An
        // empty list is not refused here, unlike in CountSet.
        QStringList names;
        QSet<QString> seen;
        for (const ListEntry& e : ParseList(f, EntryForm::Key)) {
            if (seen.contains(e.key))
                Fail(name, e.line, QStringLiteral("%1 not named before").arg(what), e.key);
            seen.insert(e.key);
            names.append(e.key);
        }
        return names;
    }

    // A table of element rows by year; every element exactly once when all is true.
    Grid ElementYearTable(const QString& name, bool all)
    {
        const TextFile f = Open(name);
        const Table t = ParseTable(f, YearHeads());
        // Starts as zeros for every element and year, and rows may come in any order since each
        // goes to the index of its label. When all is false, an element without a row keeps its
        // zeros.
        Grid g(d_.elements.size(), Series(d_.years, 0.0));
        std::vector<bool> seen(d_.elements.size(), false);
        for (const TableRow& r : t.rows) {
            const int j = ElementIndex(name, r.line, r.label);
            if (seen[j])
                Fail(name, r.line, QStringLiteral("each element once"), r.label);
            seen[j] = true;
            g[j] = r.values;
        }
        if (all)
            RequireAll(name, seen, t, [&](int j) { return d_.elements[j].label; });
        return g;
    }

    template <typename NameOf>
    static void RequireAll(const QString& name, const std::vector<bool>& seen, const Table& t, NameOf nameOf)
    {
        // Reports the first index without a row, in the order of the set and not of the file. The
        // line given is the one after the last row, where the missing row could be added, or 1
        // when the table has no rows.
        for (std::size_t k = 0; k < seen.size(); ++k)
            if (!seen[k]) {
                const int line = t.rows.empty() ? 1 : t.rows.back().line + 1;
                throw CompileError(name, line, QStringLiteral("a row for %1").arg(nameOf(static_cast<int>(k))), Quoted(QString()));
            }
    }

    // A table of fuel rows by year, every fuel once.
    Grid FuelYearTable(const QString& name)
    {
        const TextFile f = Open(name);
        const Table t = ParseTable(f, YearHeads());
        // Rows are placed by fuel index, so the file need not follow the order of i_fuel.txt, but
        // no fuel may be left out.
        Grid g(d_.fuels.size(), Series(d_.years, 0.0));
        std::vector<bool> seen(d_.fuels.size(), false);
        for (const TableRow& r : t.rows) {
            const int k = FuelIndex(name, r.line, r.label);
            if (seen[k])
                Fail(name, r.line, QStringLiteral("each fuel once"), r.label);
            seen[k] = true;
            g[k] = r.values;
        }
        RequireAll(name, seen, t, [&](int k) { return d_.fuels[k]; });
        return g;
    }

    // A list by element label (the index-0 entry of an empty set is passed over).
    Series ElementList(const QString& name)
    {
        const TextFile f = Open(name);
        // An element that the list does not name keeps 0; unlike the tables that call RequireAll,
        // a list may be incomplete.
        Series s(d_.elements.size(), 0.0);
        std::vector<bool> seen(d_.elements.size(), false);
        for (const ListEntry& e : ParseList(f, EntryForm::KeyValue)) {
            if (e.key.isEmpty() && d_.elements.empty())
                continue;
            const int j = ElementIndex(name, e.line, e.key);
            if (seen[j])
                Fail(name, e.line, QStringLiteral("each element once"), e.key);
            seen[j] = true;
            s[j] = e.value;
        }
        return s;
    }

    // A list keyed by whole numbers 1..count (years or intervals).
    Series NumberList(const QString& name, int count, const QString& what)
    {
        const TextFile f = Open(name);
        Series s(count, 0.0);
        std::vector<bool> seen(count, false);
        for (const ListEntry& e : ParseList(f, EntryForm::KeyValue)) {
            // Keys count from 1 and the series from 0, so key 3 sets s[2]. A number that does not
            // occur leaves its 0.
            const int k = KeyNumber(name, e.line, e.key, count, what) - 1;
            if (seen[k])
                Fail(name, e.line, QStringLiteral("each %1 once").arg(what), e.key);
            seen[k] = true;
            s[k] = e.value;
        }
        return s;
    }

    double Scalar(const QString& name) { return ParseScalar(Open(name)); }

    // Demand rows "<load>.<sector>.<year>" (or "<sector>.<year>" for the engine tables).
    std::vector<DemandRow> DemandTable(const QString& name, bool withLoad)
    {
        const TextFile f = Open(name);
        const Table t = ParseTable(f, NumberHeads(d_.intervals));
        std::vector<DemandRow> rows;
        QSet<QString> seen;
        const QString form = withLoad ? QStringLiteral("a row label <load>.<sector>.<year>")
                                      : QStringLiteral("a row label <sector>.<year>");
        for (const TableRow& r : t.rows) {
            // With a load, "2.3.1" gives load 2, sector 3 and year 1; without one, "3.1" gives
            // sector 3 and year 1, and the load keeps the default of DemandRow. The counter k
            // steps through the parts in both forms. The year stays 1-based in the row, unlike the
            // year index in the grids.
            const QStringList parts = r.label.split(QLatin1Char('.'));
            if (parts.size() != (withLoad ? 3 : 2))
                Fail(name, r.line, form, r.label);
            DemandRow row;
            int k = 0;
            if (withLoad)
                row.load = KeyNumber(name, r.line, parts[k++], 10, QStringLiteral("a load number"));
            row.sector = KeyNumber(name, r.line, parts[k++], 10, QStringLiteral("a sector number"));
            row.year = KeyNumber(name, r.line, parts[k++], d_.years, QStringLiteral("a year"));
            // Comparing the text is enough to find a repeated load, sector and year, because
            // KeyNumber has accepted each part in one spelling only.
            if (seen.contains(r.label))
                Fail(name, r.line, QStringLiteral("each row label once"), r.label);
            seen.insert(r.label);
            row.power = r.values;
            // Every row gets a purchased amount of 0 per interval, which stands for the engine
            // demands, as no purchased table is read for them. PurchasedTable overwrites it for
            // the others.
            row.purchased.assign(d_.intervals, 0.0);
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // Purchased power: the same rows as the demand table.
    void PurchasedTable(const QString& name, std::vector<DemandRow>& demand)
    {
        const TextFile f = Open(name);
        const Table t = ParseTable(f, NumberHeads(d_.intervals));
        // The labels are rebuilt from the numbers of the demand rows. They match the labels in the
        // file as text, since KeyNumber lets no leading zeros or signs through on the demand side.
        QHash<QString, int> index;
        for (std::size_t k = 0; k < demand.size(); ++k)
            index.insert(QStringLiteral("%1.%2.%3").arg(demand[k].load).arg(demand[k].sector).arg(demand[k].year),
                         static_cast<int>(k));
        std::vector<bool> seen(demand.size(), false);
        for (const TableRow& r : t.rows) {
            const auto it = index.constFind(r.label);
            if (it == index.constEnd())
                Fail(name, r.line, QStringLiteral("a row label of the demand table"), r.label);
            if (seen[it.value()])
                Fail(name, r.line, QStringLiteral("each row label once"), r.label);
            seen[it.value()] = true;
            demand[it.value()].purchased = r.values;
        }
        // Every demand row needs a row here, even if nothing is purchased; a missing one is an
        // error and not taken as 0.
        for (std::size_t k = 0; k < demand.size(); ++k)
            if (!seen[k]) {
                const DemandRow& d = demand[k];
                throw CompileError(name, t.rows.empty() ? 1 : t.rows.back().line + 1,
                                   QStringLiteral("a row %1.%2.%3 as in the demand table").arg(d.load).arg(d.sector).arg(d.year),
                                   Quoted(QString()));
            }
    }

    // Called once for each of the three fuel-mix files, all of which add to the same map. An entry
    // repeated in a second file is therefore refused like one repeated within a file.
    void ReadFuelMix(const QString& name)
    {
        const TextFile f = Open(name);
        for (const ListEntry& e : ParseList(f, EntryForm::KeyValue)) {
            // <element>.<fuel>.<year>: element labels hold no ".", a fuel name may.
            const qsizetype first = e.key.indexOf(QLatin1Char('.'));
            // The outer dots are the separators: in "centr_Tech1_2.a.b.3" the element is
            // "centr_Tech1_2", the fuel "a.b" and the year 3.
            const qsizetype last = e.key.lastIndexOf(QLatin1Char('.'));
            // The first test refuses a key without a dot or with an empty element. The second
            // refuses a key with a single dot, where first and last are equal, and one with an
            // empty fuel such as "x..3".
            if (first <= 0 || last <= first + 1)
                Fail(name, e.line, QStringLiteral("an entry <element>.<fuel>.<year> and a number"), e.key);
            const int j = ElementIndex(name, e.line, e.key.left(first));
            const int fuel = FuelIndex(name, e.line, e.key.mid(first + 1, last - first - 1));
            const int y = KeyNumber(name, e.line, e.key.mid(last + 1), d_.years, QStringLiteral("a year"));
            // The year is stored from 0, as in the grids. The tuple starts with the element, so
            // that FuelsOf can walk through the entries of one element in a row.
            const auto key = std::make_tuple(j, fuel, y - 1);
            if (d_.mixShare.count(key))
                Fail(name, e.line, QStringLiteral("each element, fuel and year once"), e.key);
            d_.mixShare[key] = e.value;
        }
    }

    std::vector<int> SectorList(const QString& name)
    {
        const TextFile f = Open(name);
        std::vector<int> sectors;
        for (const ListEntry& e : ParseList(f, EntryForm::Key)) {
            const int s = KeyNumber(name, e.line, e.key, 10, QStringLiteral("a sector number"));
            // A sector named again is passed over without an error, and the sectors keep the order
            // of their first appearance.
            if (std::find(sectors.begin(), sectors.end(), s) == sectors.end())
                sectors.push_back(s);
        }
        return sectors;
    }

    void ReadIndicatorData();

    const IncludeFolder& folder_;
    const std::function<void(const QString&)>& onFile_;
    ModelData d_;
    QHash<QString, int> elementIndex_;
    QHash<QString, int> fuelIndex_;
};

ModelData Reader::Run()
{
    // The results path.
    {
        const TextFile f = Open(QStringLiteral("cfg.txt"));
        int found = 0;
        // Blank lines are skipped but still counted, so k + 1 is the true line in the file.
        // Exactly one line with text is allowed, and a second one is reported at its own place.
        for (int k = 0; k < f.lines.size(); ++k) {
            const QString l = f.lines[k].trimmed();
            if (l.isEmpty())
                continue;
            if (++found > 1)
                Fail(f.name, k + 1, QStringLiteral("one line with the path of the results file"), l);
            d_.resultsPath = l;
        }
        if (found == 0)
            throw CompileError(f.name, 1, QStringLiteral("the path of the results file"), Quoted(QString()));
    }

    // Sets.
    d_.years = CountSet(QStringLiteral("t_years.txt"), QStringLiteral("year"));
    // Years and intervals must be known before anything below, as they give the column heads and
    // the lengths of the series.
    d_.intervals = CountSet(QStringLiteral("p_intervals.txt"), QStringLiteral("interval"));
    {
        const QString name = QStringLiteral("j_technology.txt");
        const TextFile f = Open(name);
        for (const ListEntry& e : ParseList(f, EntryForm::Key)) {
            Element el;
            if (!ParseElementLabel(e.key, &el))
                Fail(name, e.line, QStringLiteral("an element label <keyword>_Tech<number>[_<load>[_<sector>]]"), e.key);
            if (elementIndex_.contains(e.key))
                Fail(name, e.line, QStringLiteral("an element not named before"), e.key);
            // The size before push_back is the index the new element will have, which keeps
            // elementIndex_ and d_.elements in step.
            elementIndex_.insert(e.key, static_cast<int>(d_.elements.size()));
            d_.elements.push_back(el);
        }
    }
    d_.fuels = NameSet(QStringLiteral("i_fuel.txt"), QStringLiteral("a fuel"));
    for (int k = 0; k < d_.fuels.size(); ++k)
        fuelIndex_.insert(d_.fuels[k], k);
    d_.pollutants = NameSet(QStringLiteral("r_pollutant.txt"), QStringLiteral("a pollutant"));
    {
        // The file lists only the renewable elements and sets a flag on each. Naming one twice
        // changes nothing, but an unknown label is an error.
        const QString name = QStringLiteral("j427.txt");
        const TextFile f = Open(name);
        for (const ListEntry& e : ParseList(f, EntryForm::Key))
            d_.elements[ElementIndex(name, e.line, e.key)].renewable = true;
    }
    {
        const QString name = QStringLiteral("i6_fuel.txt");
        const TextFile f = Open(name);
        // One flag per fuel in the order of i_fuel.txt, false unless the fuel is listed.
        d_.biofuel.assign(d_.fuels.size(), false);
        for (const ListEntry& e : ParseList(f, EntryForm::Key))
            d_.biofuel[FuelIndex(name, e.line, e.key)] = true;
    }
    // The group number in the file name is used as the index unchanged, whereas years and
    // intervals are shifted to start from 0.
    for (int g = 1; g <= 6; ++g)
        d_.sectorGroups[g] = SectorList(QStringLiteral("s%1.txt").arg(g));

    // Technology data.
    d_.installed = ElementYearTable(QStringLiteral("alr_inst_cap.txt"), true);
    d_.investment = ElementYearTable(QStringLiteral("inv_cost.txt"), true);
    d_.fixedCost = ElementYearTable(QStringLiteral("fx_cost.txt"), true);
    d_.externalOperation = ElementYearTable(QStringLiteral("ext_op_cost.txt"), true);
    d_.externalInstallation = ElementYearTable(QStringLiteral("ext_inst_cost.txt"), true);
    // The only element table read with all set to false: an element without a row gets a potential
    // of 0 in every year.
    d_.potential = ElementYearTable(QStringLiteral("res_potential.txt"), false);
    d_.hours = NumberList(QStringLiteral("time_p.txt"), d_.intervals, QStringLiteral("an interval"));
    d_.availability = ElementList(QStringLiteral("av_j.txt"));
    d_.minRenewableShare = NumberList(QStringLiteral("res_share.txt"), d_.years, QStringLiteral("a year"));
    d_.percentage = ElementList(QStringLiteral("percentage.txt"));
    d_.discountRate = Scalar(QStringLiteral("disc_rate.txt"));

    // Fuels and emissions.
    d_.fuelCost = FuelYearTable(QStringLiteral("fuel_cost.txt"));
    d_.externalFuelCost = FuelYearTable(QStringLiteral("ext_fuel_cost.txt"));
    {
        const QString name = QStringLiteral("sp_fuel_cons.txt");
        const TextFile f = Open(name);
        const Table t = ParseTable(f, d_.fuels, 30);
        // Indexed by element and then by fuel, as the column heads are the fuel names. FuelsOf
        // reads it the same way and takes a value above 0 to mean that the element uses the fuel.
        d_.specificConsumption.assign(d_.elements.size(), Series(d_.fuels.size(), 0.0));
        std::vector<bool> seen(d_.elements.size(), false);
        for (const TableRow& r : t.rows) {
            const int j = ElementIndex(name, r.line, r.label);
            if (seen[j])
                Fail(name, r.line, QStringLiteral("each element once"), r.label);
            seen[j] = true;
            d_.specificConsumption[j] = r.values;
        }
        RequireAll(name, seen, t, [&](int j) { return d_.elements[j].label; });
    }
    {
        const QString name = QStringLiteral("fuel_lower_upper.txt");
        const TextFile f = Open(name);
        const Table t = ParseTableAt(f, {QStringLiteral("lower"), QStringLiteral("upper")}, {60, 80});
        d_.fuelLower.assign(d_.fuels.size(), Series(d_.years, 0.0));
        d_.fuelUpper.assign(d_.fuels.size(), Series(d_.years, 0.0));
        std::vector<bool> seen(d_.fuels.size() * d_.years, false);
        for (const TableRow& r : t.rows) {
            // The last dot separates the year, because a fuel name may contain dots itself.
            // Without a dot, or with nothing before it, the label is refused.
            const qsizetype dot = r.label.lastIndexOf(QLatin1Char('.'));
            if (dot <= 0)
                Fail(name, r.line, QStringLiteral("a row label <fuel>.<year>"), r.label);
            const int k = FuelIndex(name, r.line, r.label.left(dot));
            const int y = KeyNumber(name, r.line, r.label.mid(dot + 1), d_.years, QStringLiteral("a year")) - 1;
            if (seen[k * d_.years + y])
                Fail(name, r.line, QStringLiteral("each fuel and year once"), r.label);
            // Fuel and year share one flat index. With 5 years, fuel index 2 and year 4 (y = 3)
            // give 2 * 5 + 3 = 13.
            seen[k * d_.years + y] = true;
            d_.fuelLower[k][y] = r.values[0];
            d_.fuelUpper[k][y] = r.values[1];
        }
        // Turns the flat index back into a label: with 5 years, 13 / 5 = 2 is the fuel index and
        // 13 % 5 + 1 = 4 the year.
        RequireAll(name, seen, t, [&](int i) { return QStringLiteral("%1.%2").arg(d_.fuels[i / d_.years]).arg(i % d_.years + 1); });
    }
    for (int k = 1; k <= 3; ++k)
        ReadFuelMix(QStringLiteral("fm_percent%1.txt").arg(k));
    {
        const QString name = QStringLiteral("em_factors.txt");
        const TextFile f = Open(name);
        const Table t = ParseTable(f, d_.pollutants);
        // Indexed by fuel and then by pollutant, in the order of the two set files; every fuel
        // needs a row.
        d_.emissionFactor.assign(d_.fuels.size(), Series(d_.pollutants.size(), 0.0));
        std::vector<bool> seen(d_.fuels.size(), false);
        for (const TableRow& r : t.rows) {
            const int k = FuelIndex(name, r.line, r.label);
            if (seen[k])
                Fail(name, r.line, QStringLiteral("each fuel once"), r.label);
            seen[k] = true;
            d_.emissionFactor[k] = r.values;
        }
        RequireAll(name, seen, t, [&](int k) { return d_.fuels[k]; });
    }
    {
        const QString name = QStringLiteral("em_tolerance.txt");
        const TextFile f = Open(name);
        const Table t = ParseTable(f, YearHeads());
        d_.tolerance.assign(d_.pollutants.size(), Series(d_.years, 0.0));
        std::vector<bool> seen(d_.pollutants.size(), false);
        for (const TableRow& r : t.rows) {
            // indexOf gives -1 for an unknown name, which must be caught before p is used as an
            // index.
            const int p = static_cast<int>(d_.pollutants.indexOf(r.label));
            if (p < 0)
                Fail(name, r.line, QStringLiteral("a pollutant of r_pollutant.txt"), r.label);
            if (seen[p])
                Fail(name, r.line, QStringLiteral("each pollutant once"), r.label);
            seen[p] = true;
            d_.tolerance[p] = r.values;
        }
        RequireAll(name, seen, t, [&](int p) { return d_.pollutants[p]; });
    }

    // Demands.
    d_.electricDemand = DemandTable(QStringLiteral("demande.txt"), true);
    d_.thermalDemand = DemandTable(QStringLiteral("demandth.txt"), true);
    // The purchased tables fill in rows that the demand tables have created, so these two calls
    // must come after the two above.
    PurchasedTable(QStringLiteral("el_purchased.txt"), d_.electricDemand);
    PurchasedTable(QStringLiteral("th_purchased.txt"), d_.thermalDemand);
    d_.dieselDemand = DemandTable(QStringLiteral("demandodiesel.txt"), false);
    d_.ottoDemand = DemandTable(QStringLiteral("demandootto.txt"), false);
    {
        const QString name = QStringLiteral("price_imported.txt");
        const TextFile f = Open(name);
        bool el = false;
        bool th = false;
        // The two entries may come in either order. A repeated one fails the test of its flag and
        // ends in the last branch, together with unknown names.
        for (const ListEntry& e : ParseList(f, EntryForm::KeyValue)) {
            if (e.key == QLatin1String("electric") && !el) {
                d_.importPriceElectric = e.value;
                el = true;
            } else if (e.key == QLatin1String("thermal") && !th) {
                d_.importPriceThermal = e.value;
                th = true;
            } else {
                Fail(name, e.line, QStringLiteral("the entries electric and thermal, once each"), e.key);
            }
        }
        if (!el || !th)
            throw CompileError(name, 1, QStringLiteral("the entries electric and thermal"), Quoted(QString()));
    }

    // Comes last because the indicator files refer to the elements, fuels, pollutants and years
    // read above.
    ReadIndicatorData();
    // d_ is a member, so without std::move the return would copy all the tables.
    return std::move(d_);
}

void Reader::ReadIndicatorData()
{
    IndicatorData& ind = d_.ind;
    {
        const QString name = QStringLiteral("xyz.txt");
        const TextFile f = Open(name);
        for (const ListEntry& e : ParseList(f, EntryForm::Key)) {
            const int n = KeyNumber(name, e.line, e.key, 26, QStringLiteral("an indicator number"));
            // The numbers are kept in the order of the file, and each may occur once.
            if (ind.reported.contains(n))
                Fail(name, e.line, QStringLiteral("each indicator once"), e.key);
            ind.reported.append(n);
        }
    }
    ind.resourceRemaining = FuelYearTable(QStringLiteral("avf.txt"));
    ind.jobs = ElementList(QStringLiteral("njob.txt"));
    ind.capital = ElementList(QStringLiteral("cap.txt"));
    ind.electricPrice = Scalar(QStringLiteral("pr_el.txt"));
    ind.thermalPrice = Scalar(QStringLiteral("Pr_th.txt"));
    ind.salary = Scalar(QStringLiteral("Salary.txt"));
    ind.employees = ElementList(QStringLiteral("Empl.txt"));
    ind.gdp = NumberList(QStringLiteral("gdp.txt"), d_.years, QStringLiteral("a year"));
    ind.population = NumberList(QStringLiteral("popul.txt"), d_.years, QStringLiteral("a year"));
    ind.protectedArea = ElementList(QStringLiteral("paf.txt"));
    {
        const QString name = QStringLiteral("pafen.txt");
        const TextFile f = Open(name);
        // The sources are not compared with any list here; only a repeated name is refused.
        for (const ListEntry& e : ParseList(f, EntryForm::KeyValue)) {
            // A source row of no known source has an empty name.
            if (ind.protectedPerSource.contains(e.key))
                Fail(name, e.line, QStringLiteral("each source once"), e.key);
            ind.protectedPerSource.insert(e.key, e.value);
        }
    }
    ind.wasteRatio = ElementList(QStringLiteral("ratiowaste.txt"));
    // The files count from 1 and the array from 0, so contm1.txt goes to contaminant[0].
    for (int k = 0; k < 3; ++k)
        ind.contaminant[k] = ElementList(QStringLiteral("contm%1.txt").arg(k + 1));
    ind.horizonYears = Scalar(QStringLiteral("Nt.txt"));
    ind.forestEnd = Scalar(QStringLiteral("faf.txt"));
    ind.forestPresent = Scalar(QStringLiteral("fap.txt"));
    ind.fuelwood = NumberList(QStringLiteral("fwp.txt"), d_.years, QStringLiteral("a year"));
    ind.fellings = NumberList(QStringLiteral("tff.txt"), d_.years, QStringLiteral("a year"));
    {
        const QString name = QStringLiteral("CO2eq.txt");
        const TextFile f = Open(name);
        for (const ListEntry& e : ParseList(f, EntryForm::KeyValue)) {
            // A name outside r_pollutant.txt and a repeated name are refused by the same test, so
            // each key of the hash is a known pollutant.
            if (!d_.pollutants.contains(e.key) || ind.co2Equivalent.contains(e.key))
                Fail(name, e.line, QStringLiteral("each pollutant of r_pollutant.txt once"), e.key);
            ind.co2Equivalent.insert(e.key, e.value);
        }
    }
    // Primary-energy rows: demand levels by year and productivities, row by row in one order.
    {
        const QString name = QStringLiteral("demandobf.txt");
        const TextFile f = Open(name);
        // The rows stay in file order, because prki2_productivity.txt is matched with them by
        // position below.
        const Table t = ParseTable(f, YearHeads());
        for (const TableRow& r : t.rows) {
            PrimaryRow row;
            row.label = r.label;
            row.demand = r.values;
            // "<source>.<fuel>": the fuel is a fuel name or empty (no product), the source may be
            // empty (a row of no known source).
            bool split = false;
            // Tries each fuel in the order of i_fuel.txt and takes the first whose name, with a
            // dot before it, ends the label; the empty name comes last. With a fuel "gas", the
            // label "wind.gas" gives the source "wind", ".gas" an empty source, and "wind." the
            // source "wind" without a product. Only the source is stored apart from the label.
            for (const QString& fuel : d_.fuels + QStringList{QString()}) {
                const QString tail = QLatin1Char('.') + fuel;
                if (r.label.endsWith(tail)) {
                    row.source = r.label.left(r.label.size() - tail.size());
                    split = true;
                    break;
                }
            }
            if (!split)
                Fail(name, r.line, QStringLiteral("a row label <source>.<fuel>"), r.label);
            ind.primary.push_back(std::move(row));
        }
    }
    {
        const QString name = QStringLiteral("prki2_productivity.txt");
        const TextFile f = Open(name);
        const auto entries = ParseList(f, EntryForm::KeyValue);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // The bounds test must come first, as it guards the access to primary[k]. Entry k must
            // carry the same label as row k of demandobf.txt, so a swapped pair is refused even if
            // both labels exist.
            if (k >= ind.primary.size() || entries[k].key != ind.primary[k].label)
                Fail(name, entries[k].line,
                     k < ind.primary.size() ? QStringLiteral("the row %1 of demandobf.txt").arg(ind.primary[k].label)
                                            : QStringLiteral("no more entries than demandobf.txt has rows"),
                     entries[k].key);
            ind.primary[k].productivity = entries[k].value;
        }
        // Too many entries have been caught in the loop, so only a shortage is left. The number of
        // entries is then also the index of the first row without a productivity, which the
        // message names.
        if (entries.size() < ind.primary.size())
            throw CompileError(name, entries.empty() ? 1 : entries.back().line,
                               QStringLiteral("an entry for %1").arg(ind.primary[entries.size()].label), Quoted(QString()));
    }
}

}  // namespace

bool ParseElementLabel(const QString& label, Element* element)
{
    // The anchors make the whole label match. "centr_Tech12_3_4" gives keyword centr, technology
    // 12, load 3 and sector 4; "centr_Tech12_3" has no sector. The expression is static, so it is
    // built once and not for each label.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z]+)_Tech([0-9]+)(?:_([0-9]+))?(?:_([0-9]+))?$"));
    const QRegularExpressionMatch m = re.match(label);
    if (!m.hasMatch())
        return false;
    // Filled as a local and copied to *element only at the end, so a refused label leaves the
    // caller's element unchanged.
    Element e;
    e.label = label;
    e.keyword = m.captured(1);
    e.technology = m.captured(2).toInt();
    const bool hasLoad = m.hasCaptured(3);
    e.load = hasLoad ? m.captured(3).toInt() : 0;
    // 0 stands for a label without a sector, which is why a written sector 0 has to be refused
    // further down.
    e.sector = m.hasCaptured(4) ? m.captured(4).toInt() : 0;
    if (kElectricKeywords.contains(e.keyword))
        e.serves = Serves::Electric;
    else if (kThermalKeywords.contains(e.keyword))
        e.serves = Serves::Thermal;
    else if (e.keyword == QLatin1String("diesel"))
        e.serves = Serves::Diesel;
    else if (e.keyword == QLatin1String("otto"))
        e.serves = Serves::Otto;
    else if (e.keyword == QLatin1String("chp"))
        e.serves = Serves::None;
    else
        return false;
    // Loads and sectors are counted from 1; engines and chp carry no numbers.
    const bool needsLoad = e.serves == Serves::Electric || e.serves == Serves::Thermal;
    // Refuses both mismatches: "centr_Tech3" lacks its load, and "diesel_Tech3_1" has a number it
    // may not have. A sector can only follow a load, so this also keeps sectors away from engines
    // and chp.
    if (needsLoad != hasLoad)
        return false;
    // An absent sector passes as 0, while a written one must lie in 1 to 10. Whether it was
    // written is asked of the match, because e.sector is 0 both for "_0" and for none.
    if (needsLoad && (e.load < 1 || e.sector > 10 || (m.hasCaptured(4) && e.sector < 1)))
        return false;
    *element = e;
    return true;
}

std::vector<int> ModelData::FuelsOf(int j) const
{
    // The member is reached through this-> because the result below is a local with the same name.
    // j must be a valid element index, as it is not checked.
    const int count = static_cast<int>(this->fuels.size());
    std::vector<bool> used(count, false);
    for (int f = 0; f < count; ++f)
        used[f] = specificConsumption[j][f] > 0;
    // The fuel-mix entries of j, which the map holds together.
    for (auto it = mixShare.lower_bound(std::make_tuple(j, 0, 0)); it != mixShare.end() && std::get<0>(it->first) == j; ++it) {
        // An entry makes the fuel count whatever its share, even 0, since the value is not looked
        // at. The walk can begin at (j, 0, 0) because fuel and year indices start at 0.
        const auto [element, f, y] = it->first;
        if (f >= 0 && f < count && y >= 0 && y < years)
            used[f] = true;
    }
    // Collected from the flags, so the fuels come in ascending order and each at most once, even
    // when both tables name it or it has entries for several years.
    std::vector<int> fuels;
    for (int f = 0; f < count; ++f)
        if (used[f])
            fuels.push_back(f);
    return fuels;
}

ModelData ReadModelData(const IncludeFolder& folder, const std::function<void(const QString&)>& onFile)
{
    // The Reader holds only references to folder and onFile. As a temporary it ends with this
    // statement, while both arguments are still alive, and a CompileError passes on to the caller.
    return Reader(folder, onFile).Run();
}

}  // namespace zeltan::modelsys
