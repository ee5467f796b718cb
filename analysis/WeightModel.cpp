/*
 * Computes the weights and targets behind the weight dialog on the AppState it is given, without
 * touching a control. The balancing reads the other weights from the box texts, through a
 * callback, and writes the last selected indicator's weight to the state; the note is then worded
 * from that result alone. Box texts are written and read by one pair of functions, so both sides
 * agree on the number format.
 */
#include "analysis/WeightModel.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"


namespace zeltan {

int LastSelectedIndicator(const AppState& app)
{
    for (int i = MaxIndicators; i >= 1; --i)
        if (app.IndicatorSelected(i))
            return i;
    return 0;
}

int SelectedIndicatorCount(const AppState& app)
{
    int n = 0;
    for (int i = 1; i <= MaxIndicators; ++i)
        n += app.IndicatorSelected(i) ? 1 : 0;
    return n;
}

int DialogMethod(int stored) { return stored == kWeightFactors ? kWeightFactors : kTargetLevels; }

void ApplyMethod(AppState& app, int method)
{
    app.MAMethod = method;
    for (int i = 1; i <= MaxIndicators; ++i) {
        if (method == kWeightFactors)
            app.IndicatorTarget(i) = 0;
        else
            app.IndicatorWeight(i) = 0;
    }
}

QString NumberBoxText(double value) { return platform::ValueText(value); }

double NumberBoxValue(const QString& text)
{
    try {
        return platform::Val(text);
    } catch (const platform::RunError&) {
        return 0;   // a number beyond the range of a double: no value
    }
}

BalanceResult BalanceWeights(AppState& app, const std::function<QString(int)>& weightText)
{
    BalanceResult r;
    r.row = LastSelectedIndicator(app);
    if (r.row == 0)
        return r;
    double sum = 0;
    // Stops before the balancing row, whose own box is not read: with indicators 1, 3 and 7
    // selected and boxes 0.5 and 0.3, row is 7 and rest 0.2.
    for (int i = 1; i < r.row; ++i)
        if (app.IndicatorSelected(i))
            sum += NumberBoxValue(weightText(i));
    r.done = true;
    r.rest = 1.0 - sum;
    r.text = NumberBoxText(r.rest);
    app.IndicatorWeight(r.row) = r.rest;
    return r;
}

QString BalanceNote(const BalanceResult& r)
{
    if (!r.negative())
        return QStringLiteral("The last weight is the rest: 1 minus the other weights, so that all of them add up to 1.");
    // The sum is recovered from the rest: a rest of -0.1 is shown as 1.1.
    return QStringLiteral("The other weights add up to %1, more than 1, so the last weight (1 minus them) is below 0. "
                          "Weights are shares of 1, such as 0.5, 0.3 and 0.2; a run refuses a weight below 0.")
        .arg(NumberBoxText(1.0 - r.rest));
}

}  // namespace zeltan
