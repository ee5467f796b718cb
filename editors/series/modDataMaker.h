#pragma once
// The formula evaluator of the data maker: a small recursive operator-priority interpreter that
// reads a formula from its front, applies each operator as soon as its right operand is complete
// and carries every value as text (the runtime's value text, "." as the separator in every
// locale), so each intermediate result is rounded to 15 significant digits. Errors never stop
// the evaluation; they leave a code, the last one set wins, and the caller gets "ERROR".

#include <QLocale>
#include <QString>
#include <QStringList>

namespace zeltan {

// The codes an evaluation can end with (0: none).
enum FormulaError : int {
    kFormulaDivisionByZero = 1,
    kFormulaInvalidValue = 2,
    kFormulaNegativeRoot = 3,
    kFormulaNegativePower = 4,
    kFormulaUndefinedOperator = 6,
    kFormulaNegativeFactorial = 7,
    kFormulaNonInteger = 8,
    kFormulaUnforeseen = 100,   // any arithmetic failure inside one operation, or nesting too deep
    kFormulaMissingArgument = 101,
};

// The message of a code ("Division by zero!", ...); empty for 0 or an unknown code.
QString FormulaErrorMessage(int code);

// The deepest nesting an evaluation follows (parentheses, and operators waiting for their right
// operand); a formula that nests deeper ends with code 100.
inline constexpr int kMaxFormulaNesting = 256;

struct FormulaResult {
    QString text;   // the value text, or "ERROR"
    int error = 0;
};

// The value of a formula. Blanks are removed and letters lower-cased first. The names "e" and
// "pi" are always known; the caller's names and values (texts) are added after them when both are
// given with the same length, a later equal name winning.
FormulaResult EvaluateFormulaResult(const QString& formula, const QStringList* names = nullptr,
                                    const QStringList* values = nullptr);

// The same as text, "ERROR" on any error. With showErrors the user is told the error in a
// message box ("ERROR!", two carriage returns and the message; title "Error!"), once per call.
QString EvaluateFormula(const QString& formula, bool showErrors, const QStringList* names = nullptr,
                        const QStringList* values = nullptr);

// The runtime's general text of a single-precision number: at most 7 significant digits, no
// trailing zeros, exponent form from 1E+07 upward and below 1 where more than 7 digits after the
// separator would be needed ("0.3333333", "3.333333E-03"); the locale's decimal separator.
QString SingleValueText(float v, const QLocale& locale = QLocale::c());

}  // namespace zeltan
