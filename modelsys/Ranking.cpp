/*
 * Recognises a ranking model by its file name, reads the analysis files into a RankingData and
 * turns that into one score per scenario. The reading order is fixed because each later file is
 * checked against earlier ones: the indicator numbers determine the expected codes, the codes
 * determine the positions of weights and targets, and scenarios and codes together determine the
 * cells of the table. RankScenarios relies on these checks and indexes the vectors without testing
 * their sizes again. The table holds oriented values, for which larger is better; the target model
 * undoes that orientation first.
 */
#include "modelsys/Ranking.h"

#include "casemodel/IndicatorTable.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace zeltan::modelsys {

bool RankingModelOf(const QString& modelFile, RankingMethod* method)
{
    // With backslashes turned into slashes, the last section is the bare file name for both path
    // styles: "D:\x\modelMAT.gms" gives "modelMAT.gms". When no name matches, *method is left as
    // the caller set it.
    QString name = modelFile;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name.compare(QLatin1String("modelMAW.gms"), Qt::CaseInsensitive) == 0) {
        *method = RankingMethod::WeightFactors;
        return true;
    }
    if (name.compare(QLatin1String("modelMAT.gms"), Qt::CaseInsensitive) == 0) {
        *method = RankingMethod::TargetLevels;
        return true;
    }
    return false;
}

namespace {

// The code of indicator number n, or an empty text for a number outside 1..26.
QString CodeOf(int n)
{
    return n >= 1 && n <= 26 ? QString::fromLatin1(Indicator(n).code) : QString();
}

// One value per indicator code from a key-value list: every code exactly once, nothing else.
std::vector<double> PerIndicator(const TextFile& file, const QStringList& codes)
{
    std::vector<double> values(codes.size(), 0.0);
    // Kept apart from values because 0 is a legitimate value and cannot mark an entry as absent.
    std::vector<bool> seen(codes.size(), false);
    for (const ListEntry& e : ParseList(file, EntryForm::KeyValue)) {
        const qsizetype i = codes.indexOf(e.key);
        if (i < 0)
            throw CompileError(file.name, e.line, QStringLiteral("an indicator of cindicators.txt"), Quoted(e.key));
        if (seen[i])
            throw CompileError(file.name, e.line, QStringLiteral("each indicator once"), Quoted(e.key));
        seen[i] = true;
        values[i] = e.value;
    }
    // A missing value belongs to no entry of the file, so the error carries line number 0.
    for (qsizetype i = 0; i < codes.size(); ++i)
        if (!seen[i])
            throw CompileError(file.name, 0, QStringLiteral("a value for indicator %1").arg(codes[i]));
    return values;
}

}  // namespace

RankingData ReadRankingData(const IncludeFolder& folder, const std::function<void(const QString&)>& included)
{
    // Every file goes through this helper, so included hears of each name in reading order, after
    // Read has returned. The callback may be empty.
    auto read = [&](const QString& name) {
        TextFile f = folder.Read(name);
        if (included)
            included(name);
        return f;
    };
    RankingData d;

    const TextFile indicators = read(QStringLiteral("Indicators.txt"));
    for (const ListEntry& e : ParseList(indicators, EntryForm::Key)) {
        bool ok = false;
        const int n = e.key.toInt(&ok);
        if (!ok || CodeOf(n).isEmpty())
            throw CompileError(indicators.name, e.line, QStringLiteral("an indicator number from 1 to 26"), Quoted(e.key));
        // Comparing with the last accepted number is enough to catch both faults: after 3 and 7,
        // another 7 and a late 5 are refused alike.
        if (!d.indicators.isEmpty() && n <= d.indicators.last())
            throw CompileError(indicators.name, e.line, QStringLiteral("indicator numbers in ascending order, each once"), Quoted(e.key));
        d.indicators << n;
    }

    const TextFile scenarios = read(QStringLiteral("Scenarios.txt"));
    for (const ListEntry& e : ParseList(scenarios, EntryForm::Key)) {
        if (d.scenarios.contains(e.key))
            throw CompileError(scenarios.name, e.line, QStringLiteral("each scenario once"), Quoted(e.key));
        // Table.txt joins scenario and code with a dot and is split at the first one, so a
        // scenario name with a dot in it could never be found again.
        if (e.key.contains(QLatin1Char('.')))
            throw CompileError(scenarios.name, e.line, QStringLiteral("a scenario name without \".\""), Quoted(e.key));
        d.scenarios << e.key;
    }

    const TextFile chosen = read(QStringLiteral("cindicators.txt"));
    const std::vector<ListEntry> codes = ParseList(chosen, EntryForm::Key);
    for (std::size_t k = 0; k < codes.size(); ++k) {
        // Past the last indicator number the expected code is empty, so a surplus code does not
        // match and is reported as such.
        const QString expected = k < static_cast<std::size_t>(d.indicators.size()) ? CodeOf(d.indicators[k]) : QString();
        if (codes[k].key != expected)
            throw CompileError(chosen.name, codes[k].line,
                               expected.isEmpty() ? QStringLiteral("no more codes than Indicators.txt has numbers")
                                                  : QStringLiteral("the code %1 of indicator %2").arg(expected).arg(d.indicators[k]),
                               Quoted(codes[k].key));
        d.codes << codes[k].key;
    }
    // A list that is too short gets through the loop above without a mismatch; only the counts
    // reveal it.
    if (d.codes.size() != d.indicators.size())
        throw CompileError(chosen.name, 0, QStringLiteral("one code for each of the %1 numbers of Indicators.txt").arg(d.indicators.size()));

    d.weights = PerIndicator(read(QStringLiteral("weights.txt")), d.codes);
    d.targets = PerIndicator(read(QStringLiteral("target.txt")), d.codes);

    const TextFile table = read(QStringLiteral("Table.txt"));
    d.oriented.assign(d.scenarios.size(), std::vector<double>(d.codes.size(), 0.0));
    std::vector<std::vector<bool>> seen(d.scenarios.size(), std::vector<bool>(d.codes.size(), false));
    for (const ListEntry& e : ParseList(table, EntryForm::KeyValue)) {
        // A key without a dot gives -1 for both positions and is refused with the unknown names.
        // Only the first dot separates; any later one stays in the indicator part.
        const qsizetype dot = e.key.indexOf(QLatin1Char('.'));
        const qsizetype j = dot < 0 ? -1 : d.scenarios.indexOf(e.key.left(dot));
        const qsizetype i = dot < 0 ? -1 : d.codes.indexOf(e.key.mid(dot + 1));
        if (j < 0 || i < 0)
            throw CompileError(table.name, e.line, QStringLiteral("a scenario, \".\" and an indicator code"), Quoted(e.key));
        if (seen[j][i])
            throw CompileError(table.name, e.line, QStringLiteral("each scenario and indicator once"), Quoted(e.key));
        seen[j][i] = true;
        d.oriented[j][i] = e.value;
    }
    for (qsizetype j = 0; j < d.scenarios.size(); ++j)
        for (qsizetype i = 0; i < d.codes.size(); ++i)
            if (!seen[j][i])
                throw CompileError(table.name, 0, QStringLiteral("a value for %1.%2").arg(d.scenarios[j], d.codes[i]));
    return d;
}

std::vector<double> RankScenarios(const RankingData& d, RankingMethod method)
{
    const std::size_t n = d.scenarios.size();
    const std::size_t k = d.codes.size();
    // The weight model adds up from 0, the target model subtracts from 1.
    std::vector<double> score(n, method == RankingMethod::WeightFactors ? 0.0 : 1.0);
    for (std::size_t i = 0; i < k; ++i) {
        if (method == RankingMethod::WeightFactors) {
            // Min-max normalisation of the oriented values: the best scenario 1, the worst 0;
            // an indicator on which all scenarios are equal gives every one of them 1.
            double lo = 0, hi = 0;
            for (std::size_t j = 0; j < n; ++j) {
                lo = j == 0 ? d.oriented[j][i] : std::min(lo, d.oriented[j][i]);
                hi = j == 0 ? d.oriented[j][i] : std::max(hi, d.oriented[j][i]);
            }
            for (std::size_t j = 0; j < n; ++j) {
                // With oriented values 2, 5 and 10 and a weight of 0.4, the middle scenario gets
                // (5 - 2) / 8 = 0.375 and adds 0.15. The weights are used as read, so the best
                // possible score is their sum, not necessarily 1.
                const double norm = hi > lo ? (d.oriented[j][i] - lo) / (hi - lo) : 1.0;
                score[j] += d.weights[i] * norm;
            }
        } else {
            // Distance of the raw value to the target, over the range of the values and the
            // target together, so that it lies between 0 and 1. Every indicator counts alike:
            // the score is 1 less the mean distance, whatever weights.txt holds.
            const bool larger = Indicator(d.indicators[static_cast<qsizetype>(i)]).largerIsBetter;
            const double target = d.targets[i];
            double lo = target, hi = target;
            std::vector<double> raw(n);
            for (std::size_t j = 0; j < n; ++j) {
                // Targets are compared in the indicator's own direction, so the sign change of a
                // smaller-is-better indicator is taken back here.
                raw[j] = larger ? d.oriented[j][i] : -d.oriented[j][i];
                lo = std::min(lo, raw[j]);
                hi = std::max(hi, raw[j]);
            }
            for (std::size_t j = 0; j < n; ++j) {
                // With target 50 and raw values 40 and 80 the range is 40 to 80 and the distances
                // are 0.25 and 0.75; with two indicators they lower the scores by 0.125 and 0.375.
                // The range is zero only when every scenario is exactly on target, which costs
                // nothing.
                const double distance = hi > lo ? std::abs(raw[j] - target) / (hi - lo) : 0.0;
                score[j] -= distance / static_cast<double>(k);
            }
        }
    }
    return score;
}

}  // namespace zeltan::modelsys
