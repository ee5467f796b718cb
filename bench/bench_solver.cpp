// Solve time of the planning model of a case at the limits (20 years, 8 intervals, 167
// elements as the limit case's technology set makes them, 18 fuels) with Clp against GLPK on
// the same linear program. Both timings include loading the LP into the solver. Five
// repetitions each; the closing line reports the ratio of the medians and the size of the LP.
#include "RatioReporter.h"
#include "modelsys/LpModel.h"
#include "modelsys/ModelData.h"
#include "modelsys/PlanningModel.h"

#include <benchmark/benchmark.h>
#include <glpk.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

using namespace zeltan::modelsys;

namespace {

// The limit case's structure: 20 technologies (every third renewable), each serving
// distributed electric load s in sector s and a thermal load s + 3 in sector s (s = 1..4);
// Diesel and Otto engines; technology 1 also a combined technology with electric and thermal
// parts. Values are drawn so that the plan is feasible.
ModelData LimitModel()
{
    // The fixed seed gives the same sequence of draws in every run. All values below share this
    // one generator, so a draw added, removed or moved changes every value drawn after it.
    std::mt19937 rng(20240611);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    ModelData d;
    d.years = 20;
    d.intervals = 8;
    const int F = 18;
    for (int f = 1; f <= F; ++f)
        d.fuels.append(QStringLiteral("Fuel_%1").arg(f * 7));
    d.pollutants = QStringList{"CO2", "NOx", "SOx", "CO", "UHC", "PM"};
    // The index s % 6 + 1 used below runs from 2 to 5 for s = 1..4, so the loads are named
    // spheating, heatdemands, sanwater and mix.
    const char* thermal[] = {"", "district", "spheating", "heatdemands", "sanwater", "mix", "processheating"};
    auto add = [&](const QString& label, bool renewable) {
        Element e;
        ParseElementLabel(label, &e);
        e.renewable = renewable;
        d.elements.push_back(e);
    };
    // 80 elements here, 80 in the thermal loop and 7 single ones below make the 167. Technologies
    // 3, 6, ..., 18 are renewable, which gives 24 elements in each of the two loops.
    for (int t = 1; t <= 20; ++t)
        for (int s = 1; s <= 4; ++s)
            add(QStringLiteral("distr_Tech%1_%2_%3").arg(t).arg(s).arg(s), t % 3 == 0);
    for (int t = 1; t <= 20; ++t)
        for (int s = 1; s <= 4; ++s)
            add(QStringLiteral("%1_Tech%2_%3_%4").arg(QLatin1String(thermal[s % 6 + 1])).arg(t).arg(s + 3).arg(s), t % 3 == 0);
    add("diesel_Tech16", false);
    add("otto_Tech17", false);
    add("chp_Tech1", false);
    add("chpEL_Tech1_1_1", false);
    add("chpEL_Tech1_3_2", false);
    add("chpTH_Tech1_2_1", false);
    add("chpTH_Tech1_4_2", false);

    const int J = static_cast<int>(d.elements.size());
    const int T = d.years;
    const int P = d.intervals;
    // Fills an a by b table row by row with draws from lo to hi; rows and columns count from 0.
    auto grid = [&](int a, int b, double lo, double hi) {
        Grid g(a, Series(b));
        for (auto& row : g)
            for (double& v : row)
                v = uni(lo, hi);
        return g;
    };
    d.installed = grid(J, T, 0, 50);
    d.investment = grid(J, T, 400, 2000);
    d.fixedCost = grid(J, T, 10, 60);
    d.externalOperation = grid(J, T, 0, 5);
    d.externalInstallation = grid(J, T, 0, 50);
    d.potential = Grid(J, Series(T, 0.0));
    d.availability.assign(J, 0.0);
    d.percentage.assign(J, 100.0);
    // Only renewable elements get a potential; the rest keep the zeros set above.
    for (int j = 0; j < J; ++j) {
        d.availability[j] = uni(4000, 8000);
        if (d.elements[j].renewable)
            for (double& v : d.potential[j])
                v = uni(2000, 6000);
    }
    // One entry for each interval; together they make 8760, the hours of a 365-day year, so a
    // changed entry has to be made up for in another.
    d.hours = {400, 600, 800, 1000, 1200, 1400, 1560, 1800};
    d.minRenewableShare.resize(T);
    for (int y = 0; y < T; ++y)
        d.minRenewableShare[y] = 5 + y;
    d.discountRate = 5;

    d.fuelCost = grid(F, T, 100, 600);
    d.externalFuelCost = grid(F, T, 0, 50);
    d.fuelLower = Grid(F, Series(T, 0.0));
    d.fuelUpper = Grid(F, Series(T, 0.0));
    // Fuels 0, 3, ..., 15 get the large upper value; the other twelve keep 0 for both limits.
    for (int f = 0; f < F; f += 3)
        for (double& v : d.fuelUpper[f])
            v = 1e6;
    d.specificConsumption = Grid(J, Series(F, 0.0));
    for (int j = 0; j < J; ++j) {
        if (d.elements[j].renewable)
            continue;
        // One to three draws of a fuel. The same fuel can come up twice, and the later value then
        // replaces the earlier one, so an element may end with fewer fuels than n.
        const int n = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) {
            const int f = static_cast<int>(rng() % F);
            d.specificConsumption[j][f] = uni(0.1, 0.3);
        }
        const std::vector<int> fuels = d.FuelsOf(j);
        if (fuels.size() > 1)
            for (int y = 0; y < T; y += 2)  // a given mix every other year, a free one between
                for (int f : fuels)
                    d.mixShare[{j, f, y}] = uni(10, 90);
    }
    d.biofuel.assign(F, false);
    for (int f = 0; f < F; f += 4)
        d.biofuel[f] = true;
    d.emissionFactor = grid(F, 6, 0, 0.01);
    // Column 0 is CO2, the first entry of d.pollutants, and gets factors far above the 0 to 0.01
    // of the others. Reordering the pollutants would give these factors to another one.
    for (int f = 0; f < F; ++f)
        d.emissionFactor[f][0] = uni(1, 3);
    d.tolerance = Grid(6, Series(T, 0.0));
    for (double& v : d.tolerance[1])
        v = 1e3;

    // Makes one row per year for a load in a sector. Years count from 1 here, while the tables
    // above count them from 0. Power grows by 2 % of the level a year and falls by 8 % an
    // interval: a level of 1000 gives 1020 in year 1, interval 0, and 1000 * 1.02 * 0.44 = 448.8
    // in interval 7. Purchases stay within a tenth of the power.
    auto demand = [&](int load, int sector, double level) {
        std::vector<DemandRow> rows;
        for (int y = 1; y <= T; ++y) {
            DemandRow r{load, sector, y, Series(P), Series(P)};
            for (int p = 0; p < P; ++p) {
                r.power[p] = level * (1 + 0.02 * y) * (1.0 - 0.08 * p);
                r.purchased[p] = r.power[p] * uni(0, 0.1);
            }
            rows.push_back(r);
        }
        return rows;
    };
    // Load and sector numbers follow the labels made above: s with s for electric, s + 3 with s
    // for thermal. The level is drawn once per call, so the 20 years of a load share it.
    for (int s = 1; s <= 4; ++s) {
        for (const DemandRow& r : demand(s, s, uni(300, 1200)))
            d.electricDemand.push_back(r);
        for (const DemandRow& r : demand(s + 3, s, uni(200, 800)))
            d.thermalDemand.push_back(r);
    }
    // The row is taken by value because its purchases are set to zero before it is stored. Engine
    // demand carries load number 0 and differs by sector only.
    for (int s : {1, 3, 5})
        for (DemandRow r : demand(0, s, uni(20, 80))) {
            r.purchased.assign(P, 0.0);
            d.dieselDemand.push_back(r);
        }
    for (int s : {2, 4})
        for (DemandRow r : demand(0, s, uni(20, 80))) {
            r.purchased.assign(P, 0.0);
            d.ottoDemand.push_back(r);
        }
    return d;
}

// Built on the first call and kept, so both solvers read the same LP. The first call comes from
// main, before any benchmark runs, which keeps the building out of the timings.
const PlanLp& Plan()
{
    static const PlanLp plan = BuildPlanLp(LimitModel());
    return plan;
}

// Copies the LP into a new GLPK problem, minimises it and returns the optimum, or NaN when there
// is none. GLPK stops the process on a row or column count below 1, so the LP must have at least
// one of each.
double SolveGlpk(const LpModel& lp)
{
    glp_prob* p = glp_create_prob();
    glp_set_obj_dir(p, GLP_MIN);
    glp_add_rows(p, lp.Rows());
    glp_add_cols(p, lp.Columns());
    // GLPK wants the kind of bound named apart from its values: 0 to infinity becomes GLP_LO, 5 to
    // 5 GLP_FX, 0 to 5 GLP_DB. Equal finite bounds must not go in as GLP_DB, which is meant for
    // two different ones.
    auto bounds = [](double lo, double up, int* type) {
        if (std::isinf(lo) && std::isinf(up))
            *type = GLP_FR;
        else if (std::isinf(up))
            *type = GLP_LO;
        else if (std::isinf(lo))
            *type = GLP_UP;
        else
            *type = lo == up ? GLP_FX : GLP_DB;
    };
    for (int r = 0; r < lp.Rows(); ++r) {
        int type = 0;
        bounds(lp.RowLower()[r], lp.RowUpper()[r], &type);
        // GLPK ignores the value of a side that the type leaves open, so 0 stands in for infinity.
        glp_set_row_bnds(p, r + 1, type, std::isinf(lp.RowLower()[r]) ? 0 : lp.RowLower()[r],
                         std::isinf(lp.RowUpper()[r]) ? 0 : lp.RowUpper()[r]);
    }
    for (int c = 0; c < lp.Columns(); ++c) {
        int type = 0;
        bounds(lp.ColumnLower()[c], lp.ColumnUpper()[c], &type);
        glp_set_col_bnds(p, c + 1, type, lp.ColumnLower()[c], std::isinf(lp.ColumnUpper()[c]) ? 0 : lp.ColumnUpper()[c]);
        glp_set_obj_coef(p, c + 1, lp.Cost()[c]);
    }
    // GLPK counts from 1; element 0 of the arrays is not used.
    std::vector<int> ia{0}, ja{0};
    std::vector<double> ar{0};
    for (std::size_t k = 0; k < lp.Nonzeros(); ++k) {
        ia.push_back(lp.EntryRow()[k] + 1);
        ja.push_back(lp.EntryColumn()[k] + 1);
        ar.push_back(lp.EntryValue()[k]);
    }
    // Each pair of row and column may occur only once in the entries, as GLPK refuses duplicates.
    glp_load_matrix(p, static_cast<int>(lp.Nonzeros()), ia.data(), ja.data(), ar.data());
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.presolve = GLP_ON;
    parm.msg_lev = GLP_MSG_OFF;
    double obj = NAN;
    // A return of 0 only says that the solver ran through; the status tells an optimum from an
    // infeasible or unbounded problem. In every other case obj stays NaN, which BM_Glpk tests for.
    if (glp_simplex(p, &parm) == 0 && glp_get_status(p) == GLP_OPT)
        obj = glp_get_obj_val(p);
    glp_delete_prob(p);
    return obj;
}

void Counters(benchmark::State& state)
{
    state.counters["rows"] = Plan().lp.Rows();
    state.counters["columns"] = Plan().lp.Columns();
    state.counters["nonzeros"] = static_cast<double>(Plan().lp.Nonzeros());
}

void BM_Clp(benchmark::State& state)
{
    double obj = 0;
    for (auto _ : state) {
        const LpResult r = SolveWithClp(Plan().lp);
        if (r.status != LpStatus::Optimal)
            state.SkipWithError("Clp found no optimum");
        obj = r.objective;
    }
    // Called after the loop, so the counters cost no measured time. The objective is reported by
    // both benchmarks, which lets the two optima be compared.
    Counters(state);
    state.counters["objective"] = obj;
}

void BM_Glpk(benchmark::State& state)
{
    // msg_lev in SolveGlpk silences the simplex routine only; this switch also covers the messages
    // of the other GLPK calls.
    glp_term_out(GLP_OFF);
    double obj = 0;
    for (auto _ : state) {
        obj = SolveGlpk(Plan().lp);
        if (std::isnan(obj))
            state.SkipWithError("GLPK found no optimum");
    }
    Counters(state);
    state.counters["objective"] = obj;
}

}  // namespace

BENCHMARK(BM_Clp)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Glpk)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv)
{
    bench::RatioReporter reporter;
    // The two names must match the registered functions. Clp is the numerator, so a ratio below 1
    // means that it was the faster one.
    reporter.AddRatio("Clp / GLPK solve time (medians, LP of " + std::to_string(Plan().lp.Rows()) + " rows, " +
                          std::to_string(Plan().lp.Columns()) + " columns, " + std::to_string(Plan().lp.Nonzeros()) +
                          " non-zeros)",
                      "BM_Clp", "BM_Glpk");
    return bench::RunWith(reporter, argc, argv);
}
