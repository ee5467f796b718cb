/*
 * Holds the rules of the series generator apart from its window: tidying typed numbers, stepping
 * the row count, and filling or scaling the grid's value column. Typed text is reduced to its
 * leading number and held to a range before use. Calculating and scaling both treat x as a row
 * number counted from 1, clip the bounds to the grid, and do nothing when the range is empty.
 */
#include "editors/series/DataMakerRules.h"

#include "editors/series/GrowthFill.h"
#include "editors/series/modDataMaker.h"
#include "platform/runtime/GridControl.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zeltan {

namespace {

// The leading number of a box; a number beyond the range of a double counts as none.
double LeadingNumber(const QString& text)
{
    try {
        return platform::Val(text);
    } catch (const platform::RunError&) {
        return 0;
    }
}

// A value in range keeps its fraction; only one outside is replaced by the limit.
QString Clamped(double v, int low, int high)
{
    if (v < low)
        return QString::number(low);
    if (v > high)
        return QString::number(high);
    return platform::ValueText(v);
}

}  // namespace

QStringList GeneratorSampleFormulas()
{
    return {"x",      "x^2",    "x^3",  "x*sin(x)", "x*cos(x)",      "log(x)",   "exp(x)",         "1/x",
            "abs(x)", "abs(abs(x)-5)", "int(x)", "x\\1", "tan(x)", "cotan(x)", "tan(x)+cotan(x)"};
}

QStringList GeneratorFunctionItems()
{
    return {"exp(", "abs(", "atn(", "int(", "rnd(", "sgn(", "cotan(", "arcsin(", "arccos(", "arccotan(", "sqr(",
            "sin(", "cos(", "log(", "ln(",  "tan(", "+",      "-",       "*",       "/",         "^"};
}

int RowCountAfterPress(int rowCount, bool up, bool rightButton)
{
    // Up lowers the count: 5 with up and the right button gives -5, which is raised to 1.
    const int step = rightButton ? 10 : 1;
    return std::clamp(rowCount + (up ? -step : step), 1, kGeneratorMaxRows);
}

RowCountEntry NormaliseRowCount(const QString& typed)
{
    const QString text = Clamped(LeadingNumber(typed), 1, kGeneratorMaxRows);
    // The text keeps a typed fraction while the count is rounded, halves to the even number: 2.5
    // counts as 2 and 3.5 as 4. An empty box gives 1.
    return {text, int(platform::RoundHalfEven(platform::Val(text)))};
}

QString NormaliseBound(const QString& typed, int rowCount)
{
    // With no rows the upper limit is still 1, so it never falls below the lower one.
    return Clamped(LeadingNumber(typed), 1, std::max(rowCount, 1));
}

int BoundValue(const QString& text)
{
    const double v = LeadingNumber(text);
    // Clamped before the conversion, because a double beyond the range of int has no defined
    // result.
    return int(platform::RoundHalfEven(std::clamp(v, -1e6, 1e6)));
}

void RenewRowLabels(platform::GridControl& grid, int rowCount)
{
    // The rows must exist before they are labelled; label 1 stands in grid row 0.
    grid.SetRows(rowCount);
    for (int i = 1; i <= rowCount; ++i)
        grid.SetTextMatrix(i - 1, 0, QString::number(i));
}

void GeneratorCalculate(platform::GridControl& grid, const QString& formula, int lb, int ub, const QLocale& locale)
{
    const QStringList names = {QStringLiteral("x"), QString()};
    QStringList values = {QString(), QString()};
    // Bounds 0 to 50 on a grid of 20 rows run from 1 to 20; x = 3 fills grid row 2.
    for (int x = std::max(lb, 1); x <= std::min(ub, grid.Rows()); ++x) {
        values[0] = QString::number(x);
        const double result = LeadingNumber(EvaluateFormula(formula, false, &names, &values));
        // A value that a single-precision number cannot hold shows 0, as a failed row does.
        const float single = std::fabs(result) > double(FLT_MAX) ? 0.0f : float(result);
        grid.SetTextMatrix(x - 1, 1, SingleValueText(single, locale));
    }
}

// Starts from the text in the cells, not from the formula, so scalings add up: 2 and then 3 make 6
// times the value. Digits the pattern drops are lost to the next scaling, and reading and writing
// must share one locale.
void GeneratorScale(platform::GridControl& grid, int lb, int ub, const QString& scaleText, const QLocale& locale)
{
    const double scale = platform::LocaleVal(scaleText, locale);
    for (int x = std::max(lb, 1); x <= std::min(ub, grid.Rows()); ++x)
        grid.SetTextMatrix(x - 1, 1,
                           platform::Format(platform::LocaleVal(grid.TextMatrix(x - 1, 1), locale) * scale,
                                            SeriesPattern(), locale));
}

}  // namespace zeltan
