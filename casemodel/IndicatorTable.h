#pragma once
// The 26 sustainability indicators: number, code, caption, group, sense and help anchor.

#include "casemodel/CaseModel.h"

#include <QString>
#include <vector>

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

// ---- Protected area by primary-energy source ----
// ProtectedAreaPerSource(k) belongs to the k-th distinct source of the primary-source rows, in
// the order of first appearance; ProtectedSourceNumbers names those sources.

// The distinct source numbers of primary-source rows 1..PrimaryFormCount, first appearance first.
std::vector<int> DistinctPrimarySources(const CaseModel& m);
// After a case is read: its values belong to the distinct sources of its own rows.
void RecordProtectedSources(CaseModel& m);
// Re-keys the values to the distinct sources of the rows as they are now: each value stays with
// its source, a new source starts at 0, a source no row uses any more is dropped.
void AlignProtectedAreaToSources(CaseModel& m);

}  // namespace zeltan
