#pragma once
// The 26 sustainability indicators: number, code, caption, group, sense and help anchor.

#include "casemodel/CaseModel.h"

#include <QString>

namespace zeltan {

enum class IndicatorGroup { Resource, Social, Economic, Environmental };

struct IndicatorInfo {
    const char* code;
    const char* caption;  // UTF-8, blanks exactly as shown
    IndicatorGroup group;
    bool largerIsBetter;
    const char* helpAnchor;
};

// The indicator with number 1..26; error 9 for any other number.
const IndicatorInfo& Indicator(int number);
QString IndicatorCaption(int number);

// IndicatorCode(1..26) = the codes in number order.
void FillIndicatorCodes(CaseModel& m);
// value when a larger value of indicator number is better, else -value (number 0 included).
double OrientIndicatorValue(double value, int number);

}  // namespace zeltan
