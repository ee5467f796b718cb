#pragma once
// The rules of the data maker, without its window: the row count and the range of x typed into
// their boxes, the row labels, and the calculation and scaling of the value column (column 1,
// row x - 1 for x). Its growth fill is GeneratorGrowthFill (GrowthFill.h). Nothing here touches
// the case model.

#include <QLocale>
#include <QString>
#include <QStringList>

namespace platform {
class GridControl;
}

namespace zeltan {

inline constexpr int kGeneratorMaxRows = 1000;

// The sample formulas of the formula box and the items of the function list, in their order.
QStringList GeneratorSampleFormulas();
QStringList GeneratorFunctionItems();

// The row count after a press of the up or down button: 10 rows with the right button, 1 with
// another, kept within 1..1000.
int RowCountAfterPress(int rowCount, bool up, bool rightButton);

// A typed row count: its leading number written back ("12abc" is "12", "" is "0"), below 1 "1",
// above 1000 "1000"; rowCount is the text as a whole number (halves to even).
struct RowCountEntry {
    QString text;
    int rowCount;
};
RowCountEntry NormaliseRowCount(const QString& typed);

// A typed bound of x: its leading number written back, below 1 "1", above rowCount rowCount.
QString NormaliseBound(const QString& typed, int rowCount);
// A bound box's text as a whole number (halves to even); 0 for a text without a number.
int BoundValue(const QString& text);

// Rows = rowCount, and column 0 of row i - 1 shows i; the values of rows that remain stay.
void RenewRowLabels(platform::GridControl& grid, int rowCount);

// The formula's value for x = lb..ub (rows that exist) into the value cells, as single-precision
// text in the locale; a row where the formula fails, or whose value is beyond single precision,
// shows 0. No message is shown.
void GeneratorCalculate(platform::GridControl& grid, const QString& formula, int lb, int ub,
                        const QLocale& locale = QLocale());

// The value cells of x = lb..ub times the scale box's leading number, shown "#######.000".
void GeneratorScale(platform::GridControl& grid, int lb, int ub, const QString& scaleText,
                    const QLocale& locale = QLocale());

}  // namespace zeltan
