/*
 * Builds one fully populated case with fixed values and turns it into JSON, so that the report can
 * be compared with goldens written from the same numbers. MakeFixture fills the model in
 * dependency order and ends by marking the results current; DumpCase then reads model and
 * application state without changing either. The helpers between them fix the JSON shapes: dense
 * arrays for lists, and objects keyed by index for larger tables. The remaining functions serve
 * the tests with the shell's sources, the section choice and the data files. A changed value or
 * key here changes the dump, which must then still match the stored JSON.
 */
#include "ReportFixture.h"

#include "FixtureCase.h"
#include "LimitCase.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "casemodel/TechnologySet.h"
#include "shell/ShellWindows.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace reporttest {

// Order matters: the case is created and filled first, the technology set is built from the
// adjusted assignments, and only then do the loops use its counts. Results come last, once every
// input they stand for is in place.
void MakeFixture(CaseModel& m, AppState& app)
{
    NewCase(m, app);
    fixtures::FillFixtureCase(m);
    fixtures::ChooseAllPollutantsAndIndicators(m);
    m.IndicatorChosen(5) = false;
    m.ContaminantName(1) = QStringLiteral("Lead");

    // A thermal load for the steam turbine in sector 1 (slot 2), and the steam turbine in the
    // Diesel-engine role, with the engine demand of sector 2.
    m.ThermalAssignment(1, 1, 2) = {1, 3};
    m.DieselTechnology = 1;
    m.SectorHasDiesel(2) = true;
    // Comes after the assignments and the engine role above, and before the loops below, which
    // take GamsTechnologyCount and ElementRenewable from the model.
    BuildTechnologySet(m);

    // A literal, not a path from the running machine, because the dump includes it and is compared
    // with a stored file.
    app.CasePath = QStringLiteral("/home/analyst/cases/sample.zel");
    m.CaseDescription = QStringLiteral("Island grid, three years");
    m.CaseComments = QStringLiteral("Steam and wind");
    m.CaseRegion = 6;

    const int years = m.YearCount;
    const int intervals = m.IntervalCount;
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        // The value shows its own position: k = 3, j = 2, y = 1 gives 30 + 2 + 0.25 = 32.25, so a
        // swapped row or year shows up in the report.
        for (int k = 1; k <= 8; ++k)
            for (int y = 1; y <= years; ++y)
                m.TechYearData(k, j, y) = 10 * k + j + 0.25 * y;
        m.AvailabilityFactor(j) = 0.8 + 0.05 * j;
        m.TechnologyPercentage(j) = 10 * j;
        if (!m.ElementRenewable(j)) {
            m.TechnologyFuel(j, 2) = {true, 0.4};
            m.TechnologyFuel(j, 5) = {true, 0.125};
            for (int y = 1; y <= years; ++y) {
                // The two shares add up to 100 in each year: year 1 gives 71 and 29, year 2 gives
                // 72 and 28. Change both together to keep the sum.
                m.FuelMixPercent(2, j, y) = 70 + y;
                m.FuelMixPercent(5, j, y) = 30 - y;
            }
        }
    }
    for (int f = 1; f <= m.FuelCount; ++f) {
        for (int y = 1; y <= years; ++y) {
            m.FuelCosts(1, f, y) = 50 + f + y;
            m.FuelCosts(2, f, y) = 1.5 * f;
            // The pair stays ordered for every fuel and year: f = 2, y = 3 gives 2 and 2003.
            m.FuelBounds(f, y, 1) = f;
            m.FuelBounds(f, y, 2) = 1000 * f + y;
        }
        for (int p = 1; p <= MaxPollutants; ++p)
            m.PollutantFactors(f, p) = 0.01 * f * p;
    }
    for (int p = 1; p <= MaxPollutants; ++p)
        for (int y = 1; y <= years; ++y)
            m.PollutantTolerance(p, y) = 100 * p - y;

    // The names are sized before they are written; the count must cover the highest index assigned
    // below.
    SizeSourceNames(m, 2);
    m.SourceNames(1) = QStringLiteral("Sunflower");
    m.SourceNames(2) = QStringLiteral("Olive");
    // One form, matching the single record and the row index 1 used for its cost and demand.
    m.PrimaryFormCount = 1;
    m.PrimaryForms(1) = {1, 2, 0.75, 1};
    for (int y = 1; y <= years; ++y) {
        m.PrimaryProductionCost(1, y) = 12 + y;
        m.PrimaryDemandLevel(1, y) = 400 * y;
    }

    for (int y = 1; y <= years; ++y) {
        for (int i = 1; i <= intervals; ++i) {
            m.DemandLDC(2, 3, 1, y, i) = 70 + i;
            m.DemandLDC(4, 3, 1, y, i) = 7;
            m.OtherDemand(1, 2, y, i) = 15 + y + i;
        }
        m.WindAvailability(y) = 0.3 + 0.1 * y;
        m.WindPowerCoefficient(y) = 0.4;
        m.FreshWaterDemand(y) = 2500 * y;
        m.MinResShare(y) = 5 * y;
    }
    for (int i = 1; i <= intervals; ++i)
        m.HeatToPowerRatio(i) = 1.25 * i;

    // Electric load 1 is used twice (steam and wind in sector 1), load 2 once.
    m.TransmissionLosses(1, 1) = 0.05;
    // The first index is the use and the second the load, so load 1 has entries (1, 1) and (2, 1)
    // and load 2 only (1, 2).
    m.TransmissionLosses(2, 1) = 0.07;
    m.TransmissionLosses(1, 2) = 0.03;

    m.InterestRate = 0.5;
    m.InflationRate = 2;
    m.DiscountRate = 5;
    m.CorrectiveFactor = 1.1;
    m.AnnualSolarRadiation = 1650;
    // DumpCase has no entry for this value, so the golden writer cannot learn it from the dump.
    m.AnnualSolarRadiationPV = 999;
    m.SolarCollectorEfficiency = 0.45;
    m.PhotovoltaicEfficiency = 0.17;
    m.PVTransmissionLosses = 0.02;
    m.TemperatureCorrection = 0.004;
    m.DesalinationConsumption(1) = 0.004;
    m.DesalinationConsumption(2) = 0.006;
    m.DesalinationConsumption(3) = 0.08;
    m.ImportedElectricityPrice = 0.12;
    m.ImportedThermalPrice = 0.06;

    // Sized from the model before the loop writes to it. Row 2, year 3 then holds 200 + 3 + 0.5 =
    // 203.5.
    SizeResultsMatrix(m);
    for (int j = 1; j <= m.GamsTechnologyCount; ++j)
        for (int y = 1; y <= years; ++y)
            m.ResultsMatrix(j, y) = 100 * j + y + 0.5;
    // The plan was solved from these inputs.
    MarkResultsCurrent(m, app);
}

namespace {

// Starts at element 0 and includes the upper bound, so a position in the JSON array equals the
// index in the model. An array that is not allocated gives an empty list, and the test on
// IsAllocated comes first so that UBound is not asked for then.
template <typename T, typename F>
QJsonArray List(const VbArray<T, 1>& a, F&& value)
{
    QJsonArray out;
    for (int i = 0; a.IsAllocated() && i <= a.UBound(); ++i)
        out.append(value(a(i)));
    return out;
}
QJsonArray Texts(const VbArray<QString, 1>& a)
{
    return List(a, [](const QString& s) { return QJsonValue(s); });
}
QJsonArray Numbers(const VbArray<double, 1>& a)
{
    return List(a, [](double v) { return QJsonValue(v); });
}
QJsonArray Flags(const VbArray<bool, 1>& a)
{
    return List(a, [](bool v) { return QJsonValue(v); });
}

// The non-zero entries of an array with indexes from 1, keyed "i,j,...".
template <int N>
QJsonObject Sparse(const VbArray<double, N>& a)
{
    QJsonObject out;
    if (!a.IsAllocated())
        return out;
    std::array<int, N> idx;
    idx.fill(1);
    std::array<int, N> up;
    for (int d = 0; d < N; ++d)
        up[std::size_t(d)] = a.UBound(d + 1);
    // With an upper bound below 1 in some dimension there is no entry to visit, and the loop below
    // reads before it checks bounds.
    for (int d = 0; d < N; ++d)
        if (up[std::size_t(d)] < 1)
            return out;
    while (true) {
        // Unpacks the index array into N separate arguments, which lets one body serve every
        // number of dimensions.
        const double v = std::apply([&](auto... i) { return a(i...); }, idx);
        // Zeros are left out, so a reader must take a missing key as zero.
        if (v != 0) {
            QStringList key;
            for (int i : idx)
                key << QString::number(i);
            out.insert(key.join(','), v);
        }
        // Advances like an odometer, last index fastest. With bounds 2 and 3, (1, 3) resets the
        // last index to 1 and raises the first, giving (2, 1); at (2, 3) both reset, d reaches -1
        // and the walk ends.
        int d = N - 1;
        while (d >= 0 && idx[std::size_t(d)] == up[std::size_t(d)]) {
            idx[std::size_t(d)] = 1;
            --d;
        }
        if (d < 0)
            break;
        ++idx[std::size_t(d)];
    }
    return out;
}

// Keyed by the three indexes, with Kind first and Load second in the value. An entry is dropped
// only when both are zero.
QJsonObject Assignments(const VbArray<LoadAssignment, 3>& a)
{
    QJsonObject out;
    for (int t = 1; t <= a.UBound(1); ++t)
        for (int s = 1; s <= a.UBound(2); ++s)
            for (int slot = 1; slot <= a.UBound(3); ++slot)
                if (a(t, s, slot).Kind != 0 || a(t, s, slot).Load != 0)
                    out.insert(QStringLiteral("%1,%2,%3").arg(t).arg(s).arg(slot),
                               QJsonArray{a(t, s, slot).Kind, a(t, s, slot).Load});
    return out;
}

}  // namespace

// The key names are the contract with the golden script. QJsonObject keeps its keys sorted, so the
// order of the assignments does not affect the output.
QByteArray DumpCase(const CaseModel& m, const AppState& app)
{
    QJsonObject o;
    o["CasePath"] = app.CasePath;
    o["CaseRegion"] = m.CaseRegion;
    o["CaseDescription"] = m.CaseDescription;
    o["CaseComments"] = m.CaseComments;
    // The first pair sets the type for the whole list. A real number added here would be cut to a
    // whole one without an error, so those belong in the second list below.
    for (auto [name, value] : {std::pair{"YearCount", m.YearCount}, {"IntervalCount", m.IntervalCount},
                               {"SelectedTechnologyCount", m.SelectedTechnologyCount},
                               {"GamsTechnologyCount", m.GamsTechnologyCount},
                               {"RenewableElementCount", m.RenewableElementCount}, {"FuelCount", m.FuelCount},
                               {"PrimaryFormCount", m.PrimaryFormCount}, {"DieselTechnology", m.DieselTechnology},
                               {"OttoTechnology", m.OttoTechnology}, {"WindTechnology", m.WindTechnology},
                               {"SolarTechnology", m.SolarTechnology},
                               {"PhotovoltaicTechnology", m.PhotovoltaicTechnology},
                               {"TransportSector", m.TransportSector}, {"DesalinationSector", m.DesalinationSector}})
        o[QLatin1String(name)] = value;
    o["SelectedTechnologyNumbers"] = List(m.SelectedTechnologyNumbers, [](int v) { return QJsonValue(v); });
    o["SelectedTechnologyNames"] = Texts(m.SelectedTechnologyNames);
    // One table becomes two parallel arrays; the same position in both means the same record.
    o["TechnologyRenewable"] = List(m.TechnologyTable, [](const TechnologyRecord& r) { return QJsonValue(r.Renewable); });
    o["TechnologySelected"] = List(m.TechnologyTable, [](const TechnologyRecord& r) { return QJsonValue(r.Selected); });
    o["FuelNames"] = Texts(m.FuelNames);
    o["FuelIsBiofuel"] = Flags(m.FuelIsBiofuel);
    o["SectorNames"] = Texts(m.SectorNames);
    o["SourceNames"] = Texts(m.SourceNames);
    o["ProductUnits"] = Texts(m.ProductUnits);
    o["GenerationKinds"] = Texts(m.GenerationKinds);
    o["HeatDemandKinds"] = Texts(m.HeatDemandKinds);
    o["PollutantNames"] = Texts(m.PollutantNames);
    o["ContaminantName"] = Texts(m.ContaminantName);
    o["IndicatorChosen"] = Flags(m.IndicatorChosen);
    o["SectorHasDiesel"] = Flags(m.SectorHasDiesel);
    o["SectorHasOtto"] = Flags(m.SectorHasOtto);
    o["ElementNames"] = Texts(m.ElementNames);
    o["ElementRenewable"] = Flags(m.ElementRenewable);
    o["PrimaryForms"] = List(m.PrimaryForms, [](const PrimarySourceRecord& r) {
        return QJsonValue(QJsonObject{{"Source", r.Source}, {"Product", r.Product}, {"Productivity", r.Productivity},
                                      {"Unit", r.Unit}});
    });
    o["ElectricAssignment"] = Assignments(m.ElectricAssignment);
    o["ThermalAssignment"] = Assignments(m.ThermalAssignment);
    // Two indexes instead of three, so Assignments does not fit, but the rule for skipping entries
    // is the same.
    QJsonObject other;
    for (int t = 1; t <= m.OtherAssignment.UBound(1); ++t)
        for (int s = 1; s <= m.OtherAssignment.UBound(2); ++s)
            if (m.OtherAssignment(t, s).Kind != 0 || m.OtherAssignment(t, s).Load != 0)
                other.insert(QStringLiteral("%1,%2").arg(t).arg(s),
                             QJsonArray{m.OtherAssignment(t, s).Kind, m.OtherAssignment(t, s).Load});
    o["OtherAssignment"] = other;
    // Used decides, not the amount: a used fuel with zero consumption still appears, unlike in
    // Sparse.
    QJsonObject fuelUse;
    for (int j = 1; j <= m.TechnologyFuel.UBound(1); ++j)
        for (int f = 1; f <= m.TechnologyFuel.UBound(2); ++f)
            if (m.TechnologyFuel(j, f).Used)
                fuelUse.insert(QStringLiteral("%1,%2").arg(j).arg(f), m.TechnologyFuel(j, f).SpecificConsumption);
    o["TechnologyFuel"] = fuelUse;
    o["TechYearData"] = Sparse(m.TechYearData);
    o["FuelCosts"] = Sparse(m.FuelCosts);
    o["PrimaryProductionCost"] = Sparse(m.PrimaryProductionCost);
    o["ResultsMatrix"] = Sparse(m.ResultsMatrix);
    // -1 tells an unallocated matrix from one that is sized but all zero, as Sparse gives an empty
    // object for both.
    o["ResultsRows"] = m.ResultsMatrix.IsAllocated() ? m.ResultsMatrix.UBound(1) : -1;
    o["ResultsYears"] = m.ResultsMatrix.IsAllocated() ? m.ResultsMatrix.UBound(2) : -1;
    o["FuelMixPercent"] = Sparse(m.FuelMixPercent);
    o["FuelBounds"] = Sparse(m.FuelBounds);
    o["PollutantFactors"] = Sparse(m.PollutantFactors);
    o["PollutantTolerance"] = Sparse(m.PollutantTolerance);
    o["TransmissionLosses"] = Sparse(m.TransmissionLosses);
    o["DemandLDC"] = Sparse(m.DemandLDC);
    o["OtherDemand"] = Sparse(m.OtherDemand);
    o["PrimaryDemandLevel"] = Sparse(m.PrimaryDemandLevel);
    // These lists stay dense, keeping zeros and element 0.
    o["OperationTimeFraction"] = Numbers(m.OperationTimeFraction);
    o["HeatToPowerRatio"] = Numbers(m.HeatToPowerRatio);
    o["WindAvailability"] = Numbers(m.WindAvailability);
    o["WindPowerCoefficient"] = Numbers(m.WindPowerCoefficient);
    o["FreshWaterDemand"] = Numbers(m.FreshWaterDemand);
    o["MinResShare"] = Numbers(m.MinResShare);
    o["AvailabilityFactor"] = Numbers(m.AvailabilityFactor);
    o["TechnologyPercentage"] = Numbers(m.TechnologyPercentage);
    o["DesalinationConsumption"] = Numbers(m.DesalinationConsumption);
    for (auto [name, value] : {std::pair{"InterestRate", m.InterestRate}, {"InflationRate", m.InflationRate},
                               {"DiscountRate", m.DiscountRate}, {"CorrectiveFactor", m.CorrectiveFactor},
                               {"AnnualSolarRadiation", m.AnnualSolarRadiation},
                               {"SolarCollectorEfficiency", m.SolarCollectorEfficiency},
                               {"PhotovoltaicEfficiency", m.PhotovoltaicEfficiency},
                               {"PVTransmissionLosses", m.PVTransmissionLosses},
                               {"TemperatureCorrection", m.TemperatureCorrection},
                               {"ImportedElectricityPrice", m.ImportedElectricityPrice},
                               {"ImportedThermalPrice", m.ImportedThermalPrice}})
        o[QLatin1String(name)] = value;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

const ReportSources& Sources()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between tests.
    static const ReportSources sources = ShellReportSources();
    return sources;
}

// Element 0 is cleared in both cases; with chosen true, only 1 up to ReportSectionMax become true.
void ChooseAll(AppState& app, bool chosen)
{
    for (int k = 0; k <= ReportSectionMax; ++k)
        app.PublishSection(k) = chosen && k >= 1;
}

// ZELTAN_TEST_DATA must be defined by the build as a string literal, since it is joined to the
// slash at compile time.
QString DataFile(const QString& name) { return QStringLiteral(ZELTAN_TEST_DATA "/") + name; }

// A file that cannot be opened gives an empty string, the same as an empty file, so callers check
// for that. It is opened without text mode, which keeps the \r\n line ends that the comparison
// relies on.
QString ReadText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace reporttest
