#pragma once
// The ranking models of the multi-criteria analysis: the weight model and the target model.
// Both read the analysis files of the input folder (Indicators.txt, Scenarios.txt,
// cindicators.txt, weights.txt, target.txt, Table.txt), score every scenario and write the
// ranking file zeltanMA.txt, one line "Scenario<j> <score>" per scenario in scenario order.
// The methods are described in modelsys/README.md.

#include "modelsys/IncludeParser.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zeltan::modelsys {

enum class RankingMethod { WeightFactors, TargetLevels };

// The model file names that select a ranking model (compared without regard to letter case):
// modelMAW.gms the weight model, modelMAT.gms the target model. False for any other name.
bool RankingModelOf(const QString& modelFile, RankingMethod* method);

struct RankingData {
    QStringList scenarios;          // Scenarios.txt, in order
    QList<int> indicators;          // Indicators.txt, ascending numbers 1..26
    QStringList codes;              // cindicators.txt, the codes of those numbers
    std::vector<double> weights;    // per indicator, from weights.txt (the weight model's only)
    std::vector<double> targets;    // per indicator, from target.txt
    std::vector<std::vector<double>> oriented;  // [scenario][indicator], from Table.txt
};

// Reads and checks the analysis files; throws CompileError on anything that does not fit.
RankingData ReadRankingData(const IncludeFolder& folder, const std::function<void(const QString&)>& included);

// Scores in scenario order.
std::vector<double> RankScenarios(const RankingData& data, RankingMethod method);

}  // namespace zeltan::modelsys
