#pragma once
// The least-cost capacity-expansion model: the linear program built from the model data, and
// the quantities of its solution that the results file and the indicators need. The
// formulation is described in modelsys/README.md.

#include "modelsys/LpModel.h"
#include "modelsys/ModelData.h"

#include <map>
#include <tuple>
#include <vector>

namespace zeltan::modelsys {

struct PlanLp {
    LpModel lp;
    // Column numbers, -1 where the model has no such column.
    std::vector<std::vector<int>> newCapacity;            // [j][y]
    std::vector<std::vector<int>> capacity;               // [j][y]: installed plus new
    std::vector<std::vector<std::vector<int>>> output;    // [j][y][p]
    std::map<std::tuple<int, int, int>, int> fuelEnergy;  // (j, f, y): energy from a freely mixed fuel
    std::vector<std::vector<int>> servedSectors;          // [j]: sectors of the demand table served
    std::vector<double> discount;                         // [y]
    double costConstant = 0;  // fixed and external operation costs of elements without output
};

// names: Drop where no MPS file is written, which alone needs the names.
PlanLp BuildPlanLp(const ModelData& d, LpNames names = LpNames::Keep);

struct PlanSolution {
    double totalCost = 0;  // objective + constant, Euros (discounted)
    Grid capacity;        // [j][y], kW
    Grid energy;          // [j][y], MWh
    std::vector<Grid> fuelUse;  // [j][f][y], t
    Grid emissions;       // [r][y], t
};

PlanSolution ExtractSolution(const ModelData& d, const PlanLp& plan, const std::vector<double>& x, double objective);

// Hours of interval p divided by 1000: MWh per kW of output.
inline double EnergyPerKw(const ModelData& d, int p)
{
    return d.hours[p] / 1000.0;
}

}  // namespace zeltan::modelsys
