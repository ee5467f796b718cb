/*
 * Condenses a solved plan into 26 indicator numbers. It first adds up energy, purchases and fuel
 * over elements, years and intervals, then derives the indicators from these totals and from the
 * extra data in d.ind. An indicator gets a value, or 0 with a reason when its input is absent or
 * its divisor would be zero. Units matter throughout: element energy is summed in MWh and
 * multiplied by 1000 wherever kWh are needed.
 */
#include "modelsys/Indicators.h"

#include <algorithm>
#include <numeric>

namespace zeltan::modelsys {

// Position n holds the code of indicator n as numbered in ComputeIndicators, for example 14 for
// "en4_1" and 26 for "en9". The empty text at 0 keeps the numbering from 1, so the order here must
// follow the numbers used there.
const std::array<const char*, 27>& IndicatorCodes()
{
    static const std::array<const char*, 27> codes = {
        "",      "r1",    "r2",    "s1",    "s2",    "s3",    "ec1",   "ec2",   "ec3",
        "ec4",   "ec5",   "en1",   "en2",   "en3",   "en4_1", "en4_2", "en4_3", "en4_4",
        "en4_5", "en4_6", "en5",   "en6",   "en7",   "en8_1", "en8_2", "en8_3", "en9"};
    return codes;
}

namespace {

double Sum(const Series& s)
{
    // The start value 0.0 makes the sum run in double; an integer 0 would cut off the fractions at
    // every step.
    return std::accumulate(s.begin(), s.end(), 0.0);
}

bool AllZero(const Series& s)
{
    // Also true for an empty series, so data without any elements counts as not given.
    return std::all_of(s.begin(), s.end(), [](double v) { return v == 0; });
}

}  // namespace

// Only reads its arguments and fills a fresh result. The case needs at least one year, because
// several indicators look at index T - 1.
IndicatorValues ComputeIndicators(const ModelData& d, const PlanLp& plan, const PlanSolution& s)
{
    IndicatorValues out;
    const int J = static_cast<int>(d.elements.size());
    const int T = d.years;
    const int P = d.intervals;
    const int F = static_cast<int>(d.fuels.size());
    const int R = static_cast<int>(d.pollutants.size());
    auto set = [&](int n, double v) { out.value[n] = v; };
    auto missing = [&](int n, const QString& why) {
        // The value is set to 0 as well, so the reason in missing is what tells an absent
        // indicator from a true zero.
        out.value[n] = 0;
        out.missing[n] = why;
    };

    // Energy produced (MWh) by element, in total, by kind; discounted (kWh).
    Series energy(J, 0.0);
    double produced = 0, electric = 0, thermal = 0, renewable = 0, discounted = 0;
    for (int j = 0; j < J; ++j) {
        for (int y = 0; y < T; ++y) {
            energy[j] += s.energy[j][y];
            discounted += plan.discount[y] * s.energy[j][y] * 1000.0;
        }
        produced += energy[j];
        // Whatever does not serve the thermal side counts as electric, so the two sums together
        // make up produced. Renewable energy is a separate view of the same energy and overlaps
        // both.
        if (d.elements[j].serves == Serves::Thermal)
            thermal += energy[j];
        else
            electric += energy[j];
        if (d.elements[j].renewable)
            renewable += energy[j];
    }
    // Purchased energy that meets demand (kWh), and its discounted cost.
    double purchased = 0, importCost = 0;
    // Table 0 is the electric demand and table 1 the thermal one; the same number picks the import
    // price below.
    for (int table = 0; table < 2; ++table)
        for (const DemandRow& r : table == 0 ? d.electricDemand : d.thermalDemand)
            for (int p = 0; p < P; ++p) {
                // Purchases beyond the demand do not count, nor do negative ones. With 120
                // purchased against a demand of 100 over 3 hours, 300 kWh are taken.
                const double kwh = std::max(0.0, std::min(r.purchased[p], r.power[p])) * d.hours[p];
                purchased += kwh;
                // Row years count from 1 and the discount factors from 0. The cost goes into
                // indicator 7 alone.
                importCost += plan.discount[r.year - 1] * kwh * (table == 0 ? d.importPriceElectric : d.importPriceThermal);
            }
    const double producedKwh = produced * 1000.0;
    const double supplyKwh = producedKwh + purchased;

    // Fuel use (t) by fuel and year.
    Grid fuel(F, Series(T, 0.0));
    for (int j = 0; j < J; ++j)
        for (int f = 0; f < F; ++f)
            for (int y = 0; y < T; ++y)
                fuel[f][y] += s.fuelUse[j][f][y];
    // These are sums over the whole horizon. No discount factor is applied to fuelCost here; it
    // serves indicator 5.
    double fuelTotal = 0, biofuelTotal = 0, fuelCost = 0;
    for (int f = 0; f < F; ++f)
        for (int y = 0; y < T; ++y) {
            fuelTotal += fuel[f][y];
            if (d.biofuel[f])
                biofuelTotal += fuel[f][y];
            fuelCost += d.fuelCost[f][y] * fuel[f][y];
        }
    const QString noEnergy = QStringLiteral("no energy is produced");

    // 1: fuel used per kWh produced (kg/kWh).
    if (producedKwh > 0)
        set(1, fuelTotal * 1000.0 / producedKwh);
    else
        missing(1, noEnergy);

    // 2: resources remaining at the end of the last year over the fuel used in that year.
    {
        // Both sums run over all fuels together, so the result is the number of years the
        // resources last at the last year's use: 500 t left and 50 t used give 10.
        double remaining = 0, used = 0;
        for (int f = 0; f < F; ++f) {
            remaining += d.ind.resourceRemaining[f][T - 1];
            used += fuel[f][T - 1];
        }
        if (remaining == 0)
            missing(2, QStringLiteral("no remaining resources are given (avf.txt)"));
        else if (used <= 0)
            missing(2, QStringLiteral("no fuel is used in the last year"));
        else
            set(2, remaining / used);
    }

    // 3: jobs of the new capacity (jobs/kW times kW).
    if (AllZero(d.ind.jobs)) {
        missing(3, QStringLiteral("no jobs per kW are given (njob.txt)"));
    } else {
        double jobs = 0;
        // The difference is cut at 0 for each element by itself, so a capacity below the installed
        // one does not cancel jobs elsewhere. Growing from 100 to 150 kW at 0.02 jobs per kW adds
        // 1 job.
        for (int j = 0; j < J; ++j)
            jobs += d.ind.jobs[j] * std::max(0.0, s.capacity[j][T - 1] - d.installed[j][T - 1]);
        set(3, jobs);
    }

    // 4: capital produced per kWh, weighted by the energy of the elements.
    if (AllZero(d.ind.capital)) {
        missing(4, QStringLiteral("no capital produced is given (cap.txt)"));
    } else if (produced <= 0) {
        missing(4, noEnergy);
    } else {
        double sum = 0;
        for (int j = 0; j < J; ++j)
            sum += d.ind.capital[j] * energy[j];
        set(4, sum / produced);
    }

    // 5: added value per kWh: wages, plus sales at the energy prices, less fuel and fixed costs.
    if (d.ind.electricPrice == 0 && d.ind.thermalPrice == 0 && d.ind.salary == 0) {
        // Missing only when all three are zero; a single given price or the salary is enough to
        // compute the value.
        missing(5, QStringLiteral("no energy prices or salary is given (pr_el.txt Pr_th.txt Salary.txt)"));
    } else if (produced <= 0) {
        missing(5, noEnergy);
    } else {
        double wages = 0, fixed = 0;
        for (int j = 0; j < J; ++j) {
            wages += d.ind.salary * d.ind.employees[j] * energy[j];
            for (int y = 0; y < T; ++y)
                fixed += d.fixedCost[j][y] * s.capacity[j][y];
        }
        const double sales = d.ind.electricPrice * electric * 1000.0 + d.ind.thermalPrice * thermal * 1000.0;
        set(5, (wages + sales - fuelCost - fixed) / producedKwh);
    }

    // 6: discounted cost over discounted energy (Euros/kWh); 7: total costs with the purchased
    // energy (million Euros).
    if (discounted > 0)
        set(6, s.totalCost / discounted);
    else
        missing(6, noEnergy);
    set(7, (s.totalCost + importCost) / 1e6);

    // 8: energy supplied per Euro of GDP; 9: energy per capita over the horizon.
    const double gdp = Sum(d.ind.gdp);
    // The GDP sum is in millions, hence the factor 1e6. Supply and GDP both cover the whole
    // horizon.
    if (gdp > 0)
        set(8, supplyKwh / (gdp * 1e6));
    else
        missing(8, QStringLiteral("no GDP is given (gdp.txt)"));
    // The population is averaged over the years but the supply is not, so the result is MWh per
    // person for the whole horizon. With 50,000,000 kWh and a mean of 10 thousand people it is 5.
    const double population = Sum(d.ind.population) / T;  // thousands, mean over the years
    if (population > 0)
        set(9, supplyKwh / 1000.0 / (population * 1000.0));
    else
        missing(9, QStringLiteral("no population is given (popul.txt)"));

    // 10-12: shares of the energy supplied (%).
    if (supplyKwh > 0) {
        set(10, 100.0 * producedKwh / supplyKwh);
        set(11, 100.0 * renewable * 1000.0 / supplyKwh);
        // Elements that burn no fuel with a CO2 factor.
        qsizetype co2 = d.pollutants.indexOf(QStringLiteral("CO2"));
        // Without a pollutant named CO2 the first one takes its place. With no pollutants at all,
        // the test on R below prevents the lookup and each element counts as carbon-free.
        if (co2 < 0)
            co2 = 0;
        double nonCarbon = 0;
        for (int j = 0; j < J; ++j) {
            // One fuel with a positive factor makes the element's entire energy count as carbon.
            // An element without fuels stays carbon-free.
            bool carbon = false;
            for (int f : d.FuelsOf(j))
                if (R > 0 && d.emissionFactor[f][co2] > 0)
                    carbon = true;
            if (!carbon)
                nonCarbon += energy[j];
        }
        set(12, 100.0 * nonCarbon * 1000.0 / supplyKwh);
    } else {
        missing(10, QStringLiteral("no energy is supplied"));
        missing(11, QStringLiteral("no energy is supplied"));
        missing(12, QStringLiteral("no energy is supplied"));
    }

    // 13: greenhouse gases in CO2 equivalents (kt); 14-19: each pollutant (kt).
    Series emitted(R, 0.0);
    for (int r = 0; r < R; ++r)
        emitted[r] = Sum(s.emissions[r]) / 1000.0;
    if (d.ind.co2Equivalent.isEmpty()) {
        missing(13, QStringLiteral("no CO2 equivalents are given (CO2eq.txt)"));
    } else {
        double ghg = 0;
        // A pollutant without a given equivalent contributes 0 to the sum.
        for (int r = 0; r < R; ++r)
            ghg += d.ind.co2Equivalent.value(d.pollutants[r], 0.0) * emitted[r];
        set(13, ghg);
    }
    // The six places are filled by position in the pollutant list. With four pollutants, 18 and 19
    // are missing; a seventh gets no place here but still counts in 13.
    for (int k = 0; k < 6; ++k) {
        if (k < R)
            set(14 + k, emitted[k]);
        else
            missing(14 + k, QStringLiteral("the case has no pollutant %1").arg(k + 1));
    }

    // 20: biofuels in the fuel used (% of tonnes).
    if (fuelTotal > 0)
        set(20, 100.0 * biofuelTotal / fuelTotal);
    else
        missing(20, QStringLiteral("no fuel is used"));

    // 21: protected area of the capacity in the last year and of the primary-energy areas (ha).
    {
        // Either source of areas is enough; the indicator is missing only when both hold nothing
        // but zeros.
        const bool none = AllZero(d.ind.protectedArea) &&
                          std::all_of(d.ind.protectedPerSource.cbegin(), d.ind.protectedPerSource.cend(),
                                      [](double v) { return v == 0; });
        if (none) {
            missing(21, QStringLiteral("no protected areas are given (paf.txt and pafen.txt)"));
        } else {
            double area = 0;
            for (int j = 0; j < J; ++j)
                area += d.ind.protectedArea[j] * s.capacity[j][T - 1];
            for (const PrimaryRow& row : d.ind.primary) {
                // Without a productivity no area can be derived, and dividing by it would spoil
                // the sum, so the row is left out.
                if (row.productivity <= 0)
                    continue;
                // The area has to carry the highest demand of the row, not its sum. A peak of 500
                // at productivity 10 and a protected share of 0.2 adds 10 ha. The demand must hold
                // at least one value.
                const double peak = *std::max_element(row.demand.begin(), row.demand.end());
                area += d.ind.protectedPerSource.value(row.source, 0.0) * std::max(0.0, peak) / row.productivity;
            }
            set(21, area);
        }
    }

    // 22: solid waste per MWh; 23-25: contaminants (kg).
    if (AllZero(d.ind.wasteRatio)) {
        missing(22, QStringLiteral("no solid waste ratios are given (ratiowaste.txt)"));
    } else if (produced <= 0) {
        missing(22, noEnergy);
    } else {
        double waste = 0;
        for (int j = 0; j < J; ++j)
            waste += d.ind.wasteRatio[j] * energy[j];
        set(22, waste / produced);
    }
    // Each contaminant is judged by itself: one without data is marked missing and the loop goes
    // on to the next.
    for (int k = 0; k < 3; ++k) {
        if (AllZero(d.ind.contaminant[k])) {
            missing(23 + k, QStringLiteral("no discharges are given (contm%1.txt)").arg(k + 1));
            continue;
        }
        double kg = 0;
        for (int j = 0; j < J; ++j)
            kg += d.ind.contaminant[k][j] * energy[j];
        set(23 + k, kg);
    }

    // 26: yearly deforestation rate (%), the part of the fellings that is fuelwood.
    {
        // The yearly loss is scaled by the share of fuelwood. With 200 now, 180 at the end, 10
        // years and 30 of 60 felled as fuelwood, 1 % a year becomes 0.5 %. A growing forest gives
        // a negative rate.
        const double fellings = Sum(d.ind.fellings);
        if (d.ind.forestPresent <= 0 || d.ind.horizonYears <= 0 || fellings <= 0)
            missing(26, QStringLiteral("no forest areas or fellings are given (fap.txt and tff.txt)"));
        else
            set(26, 100.0 * (d.ind.forestPresent - d.ind.forestEnd) / d.ind.forestPresent / d.ind.horizonYears *
                        (Sum(d.ind.fuelwood) / fellings));
    }
    return out;
}

}  // namespace zeltan::modelsys
