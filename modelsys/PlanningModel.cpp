/*
 * Turns the data of a planning run into a linear program, and a solution vector of that program
 * back into capacities, energy, fuel use and emissions. BuildPlanLp first creates the columns of
 * the elements that serve a demand, then adds rows that refer to them by the column indices kept
 * in PlanLp. ExtractSolution reads the solution through the same indices, so it needs the plan
 * built from the same data. An index of -1 marks an element without columns. Both directions take
 * fuel mixes from FixedShares, which keeps their choice between a given and a free mix the same.
 */
#include "modelsys/PlanningModel.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <map>
#include <string>
#include <tuple>

namespace zeltan::modelsys {

namespace {

// Sectors in which a demand table has rows for load.
std::vector<int> TableSectors(const std::vector<DemandRow>& table, int load)
{
    // The table repeats a sector for each year; the set drops the repeats and sorts. Rows with
    // sectors 3, 1, 3 give {1, 3}.
    std::set<int> sectors;
    for (const DemandRow& r : table)
        if (r.load == load)
            sectors.insert(r.sector);
    return {sectors.begin(), sectors.end()};
}

// The sectors whose demand of the element's load the element serves.
std::vector<int> ServedSectors(const ModelData& d, const Element& e)
{
    if (e.serves != Serves::Electric && e.serves != Serves::Thermal)
        return {};
    const bool electric = e.serves == Serves::Electric;
    const std::vector<int> inTable = TableSectors(electric ? d.electricDemand : d.thermalDemand, e.load);
    // A named sector counts only if the demand table has rows for it. Otherwise the list is empty
    // and BuildPlanLp treats the element as inactive.
    if (e.sector > 0) {
        if (std::find(inTable.begin(), inTable.end(), e.sector) != inTable.end())
            return {e.sector};
        return {};
    }
    // A grouped element serves its load in several sectors. For the loads 1 to 3 of the
    // assignment tables the group sets s1..s6 name those sectors.
    const bool assignment = e.keyword != QLatin1String("chpEL") && e.keyword != QLatin1String("chpTH");
    if (assignment && e.load <= 3) {
        // Electric loads use groups 1 to 3 and thermal loads 4 to 6, so thermal load 2 reads group
        // 5.
        const std::vector<int>& group = d.sectorGroups[electric ? e.load : e.load + 3];
        // An empty group sets no restriction, and all sectors of the table are served. A filled
        // group that shares no sector with the table gives an empty list instead, which leaves the
        // element inactive.
        if (!group.empty()) {
            std::vector<int> both;
            for (int s : inTable)
                if (std::find(group.begin(), group.end(), s) != group.end())
                    both.push_back(s);
            return both;
        }
    }
    return inTable;
}

// An engine element counts only when its demand table has rows. BuildPlanLp uses this both to
// activate the element and to keep it out of the sector supply.
bool ServesEngine(const ModelData& d, const Element& e)
{
    return (e.serves == Serves::Diesel && !d.dieselDemand.empty()) || (e.serves == Serves::Otto && !d.ottoDemand.empty());
}

// The share of each fuel in the element's energy for year y, or an empty list when the mix is
// not given (the model then chooses it).
std::vector<double> FixedShares(const ModelData& d, int j, const std::vector<int>& fuels, int y)
{
    // A sole fuel carries all the energy, whatever the mix table says.
    if (fuels.size() == 1)
        return {1.0};
    std::vector<double> shares;
    double sum = 0;
    for (int f : fuels) {
        const auto it = d.mixShare.find(std::make_tuple(j, f, y));
        // A missing entry counts as 0 and a negative one is raised to 0, so no share can come out
        // below 0.
        const double v = it == d.mixShare.end() ? 0.0 : std::max(0.0, it->second);
        shares.push_back(v);
        sum += v;
    }
    // The empty list is the signal for a free mix, and leaving here also avoids a division by zero
    // below.
    if (sum <= 0)
        return {};
    // Scaling makes the shares add up to 1 even if the percentages don't reach 100: 30 and 50
    // become 0.375 and 0.625.
    for (double& v : shares)
        v /= sum;
    return shares;
}

}  // namespace

// Columns must exist before the rows that use them, and the fuel terms must be complete before the
// costs, fuel bounds and emission limits are derived from them. Elements, years, intervals, fuels
// and pollutants count from 0 here but from 1 in the names of rows and columns.
PlanLp BuildPlanLp(const ModelData& d, LpNames names)
{
    PlanLp plan;
    plan.lp = LpModel(names);
    LpModel& lp = plan.lp;
    const int J = static_cast<int>(d.elements.size());
    const int T = d.years;
    const int P = d.intervals;
    const int F = static_cast<int>(d.fuels.size());
    const int R = static_cast<int>(d.pollutants.size());

    plan.discount.resize(T);
    // The first year has factor 1. At a rate of 5 %, the third year (y = 2) has 1 / 1.05^2, about
    // 0.907.
    for (int y = 0; y < T; ++y)
        plan.discount[y] = std::pow(1.0 + d.discountRate / 100.0, -y);

    plan.newCapacity.assign(J, std::vector<int>(T, -1));
    plan.capacity.assign(J, std::vector<int>(T, -1));
    plan.output.assign(J, std::vector<std::vector<int>>(T, std::vector<int>(P, -1)));
    plan.servedSectors.resize(J);

    // Columns: new capacity and output of every element that serves a demand.
    std::vector<bool> active(J, false);
    for (int j = 0; j < J; ++j) {
        const Element& e = d.elements[j];
        plan.servedSectors[j] = ServedSectors(d, e);
        // Inactive elements keep the index -1 everywhere, so every later loop has to skip them
        // before using a column. Their fixed costs go to costConstant, outside the program, and
        // ExtractSolution adds them to the objective.
        active[j] = !plan.servedSectors[j].empty() || ServesEngine(d, e);
        if (!active[j]) {
            // No output: the capacity stays as installed, with its fixed costs.
            for (int y = 0; y < T; ++y)
                plan.costConstant += plan.discount[y] * (d.fixedCost[j][y] + d.externalOperation[j][y]) * d.installed[j][y];
            continue;
        }
        for (int y = 0; y < T; ++y) {
            // Investment and external installation costs in the year of installation; fixed and
            // external operation costs of the whole capacity in every year.
            plan.newCapacity[j][y] = lp.AddColumn(LpName("N", {j + 1, y + 1}),
                                                  plan.discount[y] * (d.investment[j][y] + d.externalInstallation[j][y]));
            // K needs no bounds of its own because the "total" rows determine it from the new and
            // installed capacity. With the yearly costs on K, each addition is charged in its year
            // and all later ones.
            plan.capacity[j][y] = lp.AddColumn(LpName("K", {j + 1, y + 1}),
                                               plan.discount[y] * (d.fixedCost[j][y] + d.externalOperation[j][y]), -kInf, kInf);
            for (int p = 0; p < P; ++p)
                plan.output[j][y][p] = lp.AddColumn(LpName("X", {j + 1, y + 1, p + 1}), 0.0);
        }
        // Capacity: installed plus all new capacity so far,
        // K(y) - K(y-1) - N(y) = installed(y) - installed(y-1).
        for (int y = 0; y < T; ++y) {
            // With 100 kW installed in year 1 and 80 in year 2, the second right side is -20. If
            // 30 kW are added in year 2, K goes from 100 to 100 + 30 - 20 = 110, which is the 80
            // still installed plus the 30 new.
            RowTerms coef;
            coef.Add(plan.capacity[j][y], 1.0);
            coef.Add(plan.newCapacity[j][y], -1.0);
            double rhs = d.installed[j][y];
            if (y > 0) {
                coef.Add(plan.capacity[j][y - 1], -1.0);
                rhs -= d.installed[j][y - 1];
            }
            lp.AddRow(LpName("total", {j + 1, y + 1}), coef, rhs, rhs);
        }
    }

    // Supply to the demand rows: by (table, load, sector), the coefficients of each year and
    // interval (y * P + p).
    std::map<std::tuple<int, int, int>, std::vector<RowTerms>> supply;
    // Creates the T * P term lists of a key on first use. The pointers kept in served stay valid
    // while further keys are added, because std::map does not move its entries.
    auto supplyOf = [&](int table, int load, int sector) -> std::vector<RowTerms>& {
        std::vector<RowTerms>& rows = supply[{table, load, sector}];
        if (rows.empty())
            rows.resize(static_cast<std::size_t>(T) * P);
        return rows;
    };
    for (int j = 0; j < J; ++j) {
        // Engine demands have no sector split in the model; their rows are built directly from the
        // output columns further down.
        if (!active[j] || ServesEngine(d, d.elements[j]))
            continue;
        const Element& e = d.elements[j];
        const int table = e.serves == Serves::Electric ? 0 : 1;
        const double share = d.percentage[j] / 100.0;
        const std::vector<int>& sectors = plan.servedSectors[j];
        std::vector<std::vector<RowTerms>*> served;
        for (int s : sectors)
            served.push_back(&supplyOf(table, e.load, s));
        for (int y = 0; y < T; ++y)
            for (int p = 0; p < P; ++p) {
                const int x = plan.output[j][y][p];
                // With one sector there is nothing to divide, so the output column enters the
                // demand row itself and no extra column or row is needed.
                if (sectors.size() == 1) {
                    (*served[0])[y * P + p].Add(x, share);
                    continue;
                }
                // Several sectors: the element's output is dispatched among them.
                RowTerms dispatch;
                // The row says that the Y columns add up to share * X. An output of 100 kW with a
                // percentage of 90 leaves 90 kW to divide among the sectors.
                dispatch.Add(x, -share);
                for (std::size_t k = 0; k < sectors.size(); ++k) {
                    const int col = lp.AddColumn(LpName("Y", {j + 1, sectors[k], y + 1, p + 1}), 0.0);
                    dispatch.Add(col, 1.0);
                    (*served[k])[y * P + p].Add(col, 1.0);
                }
                lp.AddRow(LpName("dispatch", {j + 1, y + 1, p + 1}), dispatch, 0.0, 0.0);
            }
    }

    // Every demand met exactly by the elements that serve it and the purchased power.
    for (int table = 0; table < 2; ++table) {
        const std::vector<DemandRow>& rows = table == 0 ? d.electricDemand : d.thermalDemand;
        for (const DemandRow& r : rows) {
            const auto it = supply.find({table, r.load, r.sector});
            for (int p = 0; p < P; ++p) {
                // Purchases above the demand give a need of 0, not a negative one: 50 kW of demand
                // with 70 kW purchased counts as 0.
                const double need = std::max(0.0, r.power[p] - r.purchased[p]);
                RowTerms none;
                // A demand that no element serves still gets its row, without terms; the condition
                // 0 = need then has no solution if the need is above 0. Years in the table count
                // from 1: with P = 4, year 2 and p = 1 select entry 5.
                lp.AddRow(LpName(table == 0 ? "demand_el" : "demand_th", {r.load, r.sector, r.year, p + 1}),
                          it == supply.end() ? none : it->second[(r.year - 1) * P + p], need, need);
            }
        }
    }
    // Engine demands: the Diesel (Otto) elements meet the sum over the sectors.
    for (int engine = 0; engine < 2; ++engine) {
        const std::vector<DemandRow>& rows = engine == 0 ? d.dieselDemand : d.ottoDemand;
        if (rows.empty())
            continue;
        const Serves kind = engine == 0 ? Serves::Diesel : Serves::Otto;
        for (int y = 0; y < T; ++y)
            for (int p = 0; p < P; ++p) {
                double need = 0;
                // A year without rows leaves the need at 0, and the equality below then holds the
                // engine supply of that year at 0.
                for (const DemandRow& r : rows)
                    if (r.year == y + 1)
                        need += std::max(0.0, r.power[p]);
                RowTerms coef;
                for (int j = 0; j < J; ++j)
                    if (active[j] && d.elements[j].serves == kind)
                        coef.Add(plan.output[j][y][p], d.percentage[j] / 100.0);
                lp.AddRow(LpName(engine == 0 ? "demand_diesel" : "demand_otto", {y + 1, p + 1}), coef, need, need);
            }
    }

    // Output limited by the capacity and by the availability hours; renewable potentials.
    for (int j = 0; j < J; ++j) {
        if (!active[j])
            continue;
        for (int y = 0; y < T; ++y) {
            const int k = plan.capacity[j][y];
            for (int p = 0; p < P; ++p) {
                RowTerms coef;
                coef.Add(plan.output[j][y][p], 1.0);
                coef.Add(k, -1.0);
                lp.AddRow(LpName("capacity", {j + 1, y + 1, p + 1}), coef, -kInf, 0.0);
            }
            const double av = d.availability[j];
            // Output times hours, summed over the year, may not exceed capacity times available
            // hours. With 7000 hours, 100 kW can give at most 700,000 kWh. A value of 0 means not
            // given and sets no limit.
            if (av > 0) {
                RowTerms coef;
                coef.Add(k, -av);
                for (int p = 0; p < P; ++p)
                    coef.Add(plan.output[j][y][p], d.hours[p]);
                lp.AddRow(LpName("availability", {j + 1, y + 1}), coef, -kInf, 0.0);
            }
            const double potential = d.potential[j][y];
            // A potential of 0 means none was given, so the output is left unlimited by it rather
            // than forced to 0. EnergyPerKw brings the kW of each interval to the MWh of the
            // potential.
            if (potential > 0) {
                RowTerms coef;
                for (int p = 0; p < P; ++p)
                    coef.Add(plan.output[j][y][p], EnergyPerKw(d, p));
                lp.AddRow(LpName("potential", {j + 1, y + 1}), coef, -kInf, potential);
            }
        }
    }

    // Fuel use by fuel and year, as coefficients of the columns.
    std::vector<std::vector<RowTerms>> fuel(F, std::vector<RowTerms>(T));
    // The collected terms refer to output columns where the mix is given and to Q columns where it
    // is free. Costs, bounds and emissions below can use them without knowing which case applies.
    for (int j = 0; j < J; ++j) {
        if (!active[j])
            continue;
        const std::vector<int> fuels = d.FuelsOf(j);
        if (fuels.empty())
            continue;
        for (int y = 0; y < T; ++y) {
            const std::vector<double> shares = FixedShares(d, j, fuels, y);
            if (!shares.empty()) {
                // Tonnes per kW of output: consumption times share times energy. At 0.25 t/MWh and
                // a share of 0.4, each MWh of output takes 0.1 t of this fuel.
                for (std::size_t k = 0; k < fuels.size(); ++k)
                    for (int p = 0; p < P; ++p)
                        fuel[fuels[k]][y].Add(plan.output[j][y][p], d.specificConsumption[j][fuels[k]] * shares[k] * EnergyPerKw(d, p));
                continue;
            }
            // No mix given: the energy from each fuel is chosen, and adds up to the output.
            RowTerms balance;
            for (int p = 0; p < P; ++p)
                balance.Add(plan.output[j][y][p], -EnergyPerKw(d, p));
            for (int f : fuels) {
                const int col = lp.AddColumn(LpName("Q", {j + 1, f + 1, y + 1}), 0.0);
                // Kept so that ExtractSolution can read the chosen energy back; a given mix has no
                // entry here.
                plan.fuelEnergy[{j, f, y}] = col;
                balance.Add(col, 1.0);
                fuel[f][y].Add(col, d.specificConsumption[j][f]);
            }
            lp.AddRow(LpName("fuelmix", {j + 1, y + 1}), balance, 0.0, 0.0);
        }
    }
    for (int f = 0; f < F; ++f)
        for (int y = 0; y < T; ++y) {
            const double price = plan.discount[y] * (d.fuelCost[f][y] + d.externalFuelCost[f][y]);
            // The cost has to be added to what the column already carries: with a given mix of two
            // fuels, the same output column comes by once for each fuel.
            for (const auto& [col, v] : fuel[f][y].Merged())
                lp.AddCost(col, price * v);
            const double lower = d.fuelLower[f][y];
            const double upper = d.fuelUpper[f][y];
            // Each bound applies only above 0. A lower bound of 0 with an upper one of 500 allows
            // up to 500 t, while an upper bound of 0 does not forbid the fuel.
            if (lower > 0 || upper > 0)
                lp.AddRow(LpName("fuelbound", {f + 1, y + 1}), fuel[f][y], lower > 0 ? lower : -kInf, upper > 0 ? upper : kInf);
        }

    // Pollutant tolerances (thousand tonnes).
    for (int r = 0; r < R; ++r)
        for (int y = 0; y < T; ++y) {
            const double tolerance = d.tolerance[r][y];
            // 0 stands for no limit, so a row here would wrongly ban the pollutant.
            if (tolerance <= 0)
                continue;
            RowTerms coef;
            for (int f = 0; f < F; ++f)
                for (const auto& [col, v] : fuel[f][y].Merged())
                    coef.Add(col, d.emissionFactor[f][r] * v);
            // The terms are in tonnes and the tolerance in thousand tonnes: 2.5 allows 2500 t.
            lp.AddRow(LpName("emission", {r + 1, y + 1}), coef, -kInf, 1000.0 * tolerance);
        }

    // Minimum renewable share of the energy produced.
    for (int y = 0; y < T; ++y) {
        const double share = d.minRenewableShare[y] / 100.0;
        if (share <= 0)
            continue;
        RowTerms coef;
        for (int j = 0; j < J; ++j) {
            if (!active[j])
                continue;
            // Keeps the ratio linear: renewable energy - share * total energy >= 0. At 20 %,
            // renewable output weighs 0.8 and other output -0.2, so 20 MWh against 80 MWh gives 16
            // - 16 = 0 and just meets the share. Engine elements count in the total too.
            const double weight = (d.elements[j].renewable ? 1.0 : 0.0) - share;
            for (int p = 0; p < P; ++p)
                coef.Add(plan.output[j][y][p], weight * EnergyPerKw(d, p));
        }
        lp.AddRow(LpName("res_share", {y + 1}), coef, 0.0, kInf);
    }
    return plan;
}

// Expects x indexed by the columns of plan and the objective without costConstant, which is added
// here.
PlanSolution ExtractSolution(const ModelData& d, const PlanLp& plan, const std::vector<double>& x, double objective)
{
    const int J = static_cast<int>(d.elements.size());
    const int T = d.years;
    const int P = d.intervals;
    const int F = static_cast<int>(d.fuels.size());
    const int R = static_cast<int>(d.pollutants.size());
    // Reads a missing column as 0 and lifts slightly negative solver values to 0. Inactive
    // elements therefore need no branch of their own: they end with their installed capacity and
    // no energy.
    auto value = [&](int col) { return col < 0 ? 0.0 : std::max(0.0, x[col]); };

    PlanSolution s;
    s.totalCost = objective + plan.costConstant;
    s.capacity.assign(J, Series(T, 0.0));
    s.energy.assign(J, Series(T, 0.0));
    s.fuelUse.assign(J, Grid(F, Series(T, 0.0)));
    s.emissions.assign(R, Series(T, 0.0));
    for (int j = 0; j < J; ++j) {
        double built = 0;
        const std::vector<int> fuels = d.FuelsOf(j);
        for (int y = 0; y < T; ++y) {
            // Installed plus the new capacity so far (the value of K, without its rounding).
            built += value(plan.newCapacity[j][y]);
            s.capacity[j][y] = d.installed[j][y] + built;
            for (int p = 0; p < P; ++p)
                s.energy[j][y] += value(plan.output[j][y][p]) * EnergyPerKw(d, p);
            if (fuels.empty())
                continue;
            // The same call as in BuildPlanLp, so an empty list here means that the program chose
            // the mix in Q columns.
            const std::vector<double> shares = FixedShares(d, j, fuels, y);
            for (std::size_t k = 0; k < fuels.size(); ++k) {
                const int f = fuels[k];
                double mwh = 0;
                if (!shares.empty()) {
                    mwh = shares[k] * s.energy[j][y];
                } else {
                    // An inactive element with a free mix never got Q columns; its missing entry
                    // gives 0.
                    const auto it = plan.fuelEnergy.find({j, f, y});
                    mwh = it == plan.fuelEnergy.end() ? 0.0 : value(it->second);
                }
                s.fuelUse[j][f][y] = d.specificConsumption[j][f] * mwh;
            }
        }
    }
    // Runs after the fuel use of all elements is known. It covers every pollutant, including those
    // without a tolerance, which have no row in the program.
    for (int r = 0; r < R; ++r)
        for (int y = 0; y < T; ++y)
            for (int j = 0; j < J; ++j)
                for (int f = 0; f < F; ++f)
                    s.emissions[r][y] += d.emissionFactor[f][r] * s.fuelUse[j][f][y];
    return s;
}

}  // namespace zeltan::modelsys
