#pragma once
// The rules of the weight and target dialog: the method switch, the text of a number box and its
// reading, and the balancing of the last taking-part indicator's weight so that the weights add
// up to 1.
//
// Number boxes show "." text and are read with the "."-only reader whatever the user's locale,
// so opening the dialog never changes a stored value.

#include "casemodel/CaseModel.h"

#include <QString>
#include <functional>

namespace zeltan {

inline constexpr int kWeightFactors = 1;
inline constexpr int kTargetLevels = 2;

// The highest indicator number taking part (IndicatorSelected), 0 when none does.
int LastSelectedIndicator(const AppState& app);
// How many indicators take part.
int SelectedIndicatorCount(const AppState& app);

// The method of the dialog: 1 stays 1, any other value is 2 (target levels).
int DialogMethod(int stored);
// Sets MAMethod and discards the values of the other method for all 26 indicators: weight
// factors zero every target, target levels every weight.
void ApplyMethod(AppState& app, int method);

// The text a number box shows for a value, and the value of a box's text (the leading number,
// "." as the separator, 0 when there is none).
QString NumberBoxText(double value);
double NumberBoxValue(const QString& text);

struct BalanceResult {
    bool done = false;   // false when no indicator takes part: nothing is written
    int row = 0;         // the indicator whose weight balances the others
    double rest = 0;     // 1 minus the others' weights; stored unrounded
    QString text;        // what the row's box shows: the rest as every number box shows its value
    bool negative() const { return rest < 0; }
};
// 1 minus the weights that the boxes of the taking-part indicators before the last one show
// (weightText(i) is box i's text), stored as the last one's IndicatorWeight.
BalanceResult BalanceWeights(AppState& app, const std::function<QString(int indicator)>& weightText);

// What the dialog says of the balancing weight: that it is the rest, 1 minus the others; when
// that leaves it below 0, why (the others add up to more than 1) and what weights are.
QString BalanceNote(const BalanceResult& r);

}  // namespace zeltan
