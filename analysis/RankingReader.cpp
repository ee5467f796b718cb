/*
 * Turns the ranking model's text output into a new order of the scenario list. ReadRankingFile
 * collects the scores of all scenario lines first and touches the list only after the last check,
 * so a refused file leaves the old order intact. RankingAfterRun stands in front of it and lets
 * the way the model run ended decide whether the file counts. Read_Result_File_MA1 applies this to
 * the program's list and keeps the outcome in one static object, which LastRankingOutcome hands
 * out, so it must run first.
 */
#include "analysis/RankingReader.h"

#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <QRegularExpression>

namespace zeltan {

QStringList ParseLine(QString& line)
{
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QStringList fields;
    for (const QString& piece : line.split(QLatin1Char(' ')))
        if (!piece.isEmpty())
            fields << piece;
    return fields;
}

// Passes over the list until one pass exchanges nothing. The strict comparison is what ends the
// loop: exchanging equal neighbours would go on forever. Largest first, 2, 5, 5 becomes 5, 5, 2
// and order 0, 1, 2 becomes 1, 2, 0. order must be at least as long as values.
void Sort(QList<double>& values, QList<int>& order, bool ascending)
{
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < values.size(); ++i) {
            const bool swap = ascending ? values[i] > values[i + 1] : values[i] < values[i + 1];
            if (swap) {
                values.swapItemsAt(i, i + 1);
                order.swapItemsAt(i, i + 1);
                exchanged = true;
            }
        }
    }
}

namespace {

RankingOutcome Outcome(RankingResult result, const QString& text) { return {result, text}; }

// A label names a scenario when, unwrapped, it begins with "Scenario" (letter case counts). A
// label not beginning with "S" loses its first and last character (quotes or the like).
bool IsScenarioLabel(QString label)
{
    // "Scenario3" in quotes has 11 characters, and mid(1, 9) leaves the bare label. A label of one
    // character becomes empty and so names no scenario.
    if (!label.startsWith(QLatin1Char('S')))
        label = label.size() >= 2 ? label.mid(1, label.size() - 2) : QString();
    return label.startsWith(QLatin1String("Scenario"));
}

}  // namespace

RankingOutcome ReadRankingFile(const QString& path, ScenarioList& list, AppState& app)
{
    // A file that gives no bytes is treated as an empty text, which yields no scores and ends as
    // NoSolution below.
    const QString text = platform::Ansi::Decode(platform::ReadFileBytes(path).value_or(QByteArray()));
    // The pair \r\n comes first in the pattern so that it counts as one line end; otherwise the
    // line numbers in the messages would run too high.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QList<double> scores;
    int lineNumber = 0;
    for (QString line : lines) {
        ++lineNumber;
        const QStringList fields = ParseLine(line);
        if (fields.isEmpty() || !IsScenarioLabel(fields[0]))
            continue;
        if (fields.size() < 2)
            return Outcome(RankingResult::Malformed,
                           QStringLiteral("Line %1 of the ranking file holds no score; the scenarios have not been ranked")
                               .arg(lineNumber));
        try {
            scores << platform::Val(fields[1]);
        } catch (const platform::RunError&) {
            return Outcome(RankingResult::Malformed,
                           QStringLiteral("The score on line %1 of the ranking file cannot be read; the scenarios have "
                                          "not been ranked")
                               .arg(lineNumber));
        }
    }

    if (scores.isEmpty()) {
        app.WeightsAssignable = true;
        app.IndicatorValuesRead = true;
        return Outcome(RankingResult::NoSolution, QStringLiteral("For some reason the solution has not been found"));
    }
    const int n = list.Count();
    // Scores belong to rows by position alone, since the number in a label is not read. Equal
    // counts are therefore required before a score may be given to a row.
    if (scores.size() != n)
        return Outcome(RankingResult::Mismatch,
                       QStringLiteral("The ranking file holds %1 scenario lines for %2 scenarios; the scenarios have "
                                      "not been ranked")
                           .arg(scores.size())
                           .arg(n));

    double total = 0;
    for (double s : scores)
        total += s;
    if (total == 0)
        return Outcome(RankingResult::Undefined, QStringLiteral("undefined problems"));

    QList<double> sorted = scores;
    QList<int> order;
    for (int i = 0; i < n; ++i)
        order << i;
    // Only the copy is sorted; scores stays in file order because order holds original row
    // indexes. Scores 0.2, 0.7, 0.5 give order 1, 2, 0, so the second row moves to the top.
    Sort(sorted, order, false);
    QList<ScenarioRow> rows;
    for (int k = 0; k < n; ++k) {
        const int i = order[k];
        rows << ScenarioRow{list.Path(i), platform::LocaleValueText(scores[i])};
    }
    list.SetRows(rows);
    app.WeightsAssignable = true;
    app.IndicatorValuesRead = true;
    return Outcome(RankingResult::Ranked, QStringLiteral("Scenarios have been ranked"));
}

RankingOutcome RankingAfterRun(const GamsOutcome& run, const QString& path, ScenarioList& list, AppState& app)
{
    const RankingOutcome failed{RankingResult::RunFailed, GamsOutcomeText(run)};
    if (run.stopped || !run.failure.isEmpty())
        return failed;
    // ReadRankingFile sets both flags when it finds no solution, so their earlier values are kept
    // here to be put back if the exit code turns that result into a failed run.
    const bool weightsAssignable = app.WeightsAssignable;
    const bool valuesRead = app.IndicatorValuesRead;
    const RankingOutcome read = ReadRankingFile(path, list, app);
    if (read.result != RankingResult::NoSolution || run.code == 0)
        return read;
    app.WeightsAssignable = weightsAssignable;
    app.IndicatorValuesRead = valuesRead;
    return failed;
}

namespace {

RankingOutcome& Last()
{
    // Until the first run has been read this holds the defaults: NoSolution with an empty text.
    static RankingOutcome last;
    return last;
}

}  // namespace

RankingOutcome Read_Result_File_MA1(AppState& app, const GamsOutcome& run)
{
    Last() = RankingAfterRun(run, platform::HostPath(QStringLiteral("C:\\Zeltan\\input\\zeltanMA.txt")), theScenarios(),
                             app);
    return Last();
}

const RankingOutcome& LastRankingOutcome() { return Last(); }

}  // namespace zeltan
