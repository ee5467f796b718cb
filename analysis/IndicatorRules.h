#pragma once
// Rules of the sustainability-indicator windows: which input window an indicator opens, the
// captions of the indicator boxes, the layout and the values of the indicator input tables, their
// growth-rate fill, and the single-value boxes that always show and read numbers with ".".

#include "casemodel/CaseModel.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zeltan {

// Help topics of the group captions of the relevant-indicators window, by group 0..3.
QString IndicatorGroupTopic(int group);

// The input window indicator n opens when it becomes relevant; empty for none.
QString IndicatorInputWindow(int n);

// "Contaminant k - name - (unit)", k as a plain integer; "Contaminant k - (unit)" while the name is
// empty or blank.
QString ContaminantCaption(int k, const QString& name, const QString& unit);
// The caption of indicator box n: the contaminant caption for 23..25, else the table's caption.
QString IndicatorBoxCaption(const CaseModel& m, int n);

// ---- Indicator input tables --------------------------------------------------------------------

enum class IndicatorTableKind {
    None,        // an indicator the tables do not serve: no rows
    FuelByYear,  // 2: a row per fuel and year, (f - 1) * years + (y - 1)
    ByElement,   // 3, 4, 22 to 25: a row per technology element
    ByYear,      // 8, 9: a row per year
};
IndicatorTableKind IndicatorTableKindOf(int n);

struct IndicatorTableLayout {
    int rows = 0;
    std::vector<int> colWidths;   // twips; the last column holds the values
    QStringList captions;         // one per label column
    bool growthPanel = false;
};
IndicatorTableLayout LayOutIndicatorTable(const CaseModel& m, int n);
// The text of label column col of row.
QString IndicatorTableLabel(const CaseModel& m, int n, int row, int col);
// The value of row, and its store (a row outside the table changes nothing).
double IndicatorTableValue(const CaseModel& m, int n, int row);
void StoreIndicatorTableValue(CaseModel& m, int n, int row, double value);

// ---- Growth-rate fill of a year series ---------------------------------------------------------

struct GrownYear {
    int year;      // 2..years
    double value;  // the grown value as shown, read back
    QString text;  // "#######.00"
};
// From the year-1 value: each next year the running value times 1 + rate / 100, stored as its
// text "#######.00" reads in the locale. Year 1 is not among the results.
std::vector<GrownYear> GrowYearSeries(double year1, double ratePercent, int years, const QLocale& locale = QLocale());
// The same series, or nothing when a value would be beyond the range of a number: the user is told
// which year, and the fill stores nothing.
std::optional<std::vector<GrownYear>> GrowYearSeriesOrRefuse(double year1, double ratePercent, int years,
                                                            const QLocale& locale = QLocale());

// The table's fill: the year series of indicator 8 or 9, or of the fuel of row for indicator 2;
// every grown year is stored, and the result says which row shows which text. Nothing for the
// other indicators.
struct FilledRow {
    int row;
    QString text;
};
std::vector<FilledRow> FillIndicatorTableGrowth(CaseModel& m, int n, int row, double ratePercent,
                                                const QLocale& locale = QLocale());

// ---- Single-value boxes --------------------------------------------------------------------------

// A number box shows its value with NumberBoxText (analysis/WeightModel.h): "." as the decimal
// separator whatever the locale, so that reading it back gives the same value.
// The value of a number box's text: its leading number read with "." (0 when it has none); a
// number beyond the range of a double keeps the previous value.
double NumberBoxValue(const QString& text, double previous);

}  // namespace zeltan
