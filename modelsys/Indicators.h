#pragma once
// The 26 sustainability indicators of a solved plan, in the units of the indicator table,
// computed from the solution and the indicator data files.

#include "modelsys/ModelData.h"
#include "modelsys/PlanningModel.h"

#include <QString>
#include <array>

namespace zeltan::modelsys {

struct IndicatorValues {
    std::array<double, 27> value{};    // 1..26
    std::array<QString, 27> missing;   // why the data cannot give indicator n (value 0), else empty
};

// The codes of the indicators 1..26 ("r1", ..., "en9"); index 0 is empty.
const std::array<const char*, 27>& IndicatorCodes();

IndicatorValues ComputeIndicators(const ModelData& d, const PlanLp& plan, const PlanSolution& s);

}  // namespace zeltan::modelsys
