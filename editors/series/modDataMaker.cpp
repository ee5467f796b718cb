/*
 * Evaluates a formula text by consuming it from the front. ParseExpression climbs operator
 * priorities, ParseOperand fetches one operand and the operator behind it, and ApplyOperator turns
 * two operand texts into a result text. The scanners change nothing themselves; the parser
 * shortens one shared text, rest, so the order of its reads decides what the next call sees. A
 * Context travels through the calls with the known names, the error code and the nesting depth. An
 * empty text stands for a missing operand or a failed operation. Only the last number drawn by rnd
 * outlives an evaluation.
 */
#include "editors/series/modDataMaker.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/VbText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace zeltan {

namespace {

// Kept as texts because ScanOperand hands a name's value on as an operand text, which
// ApplyOperator converts like a typed number.
const QString kE = QStringLiteral("2.71828182845905");
const QString kPi = QStringLiteral("3.14159265358979");

// π as the rules use it, and its half: the code-2 checks compare with these exact values.
const double kPiValue = 4 * std::atan(1.0);

// The state of one evaluation. names and values are parallel lists, so they must stay equally
// long. error is only ever set to a non-zero code, never back to 0, so evaluation can go on after
// a failure without losing the fact of it. tooDeep, once set, makes each level of ParseExpression
// return.
struct Context {
    QStringList names;
    QStringList values;
    int error = 0;
    int depth = 0;
    bool tooDeep = false;
};

// Only lower-case letters count, which relies on EvaluateFormulaResult lower-casing the formula
// first. The underscore is needed for deg_rad and rad_deg, and "!" is read as a word so that the
// factorial works like a function written before its operand.
bool IsNameChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_') || c == QLatin1Char('!');
}

bool IsComparisonChar(QChar c)
{
    return c == QLatin1Char('<') || c == QLatin1Char('=') || c == QLatin1Char('>');
}

bool IsSingleOperator(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/') ||
           c == QLatin1Char('^') || c == QLatin1Char('\\');
}

bool IsSingleOperator(const QString& token)
{
    return token.size() == 1 && IsSingleOperator(token.at(0));
}

// ---- Scanners -------------------------------------------------------------------------------------

// One operand at the front of rest: its text, and where the scan stopped (-1: "none").
struct OperandScan {
    QString value;
    int stop;
};

// Collects a name or a number until a character that can belong to neither. Digits never join the
// name, so a caller's name containing a digit cannot match.
OperandScan ScanOperand(const QString& rest, const Context& cx)
{
    QString number, name, found;
    bool anyFound = false;
    int stop = int(rest.size());
    for (int k = 0; k < rest.size(); ++k) {
        const QChar c = rest.at(k);
        if (c == QLatin1Char(' '))
            continue;
        if (IsNameChar(c)) {
            // A letter after a digit ends the number: "2and3" gives 2 and leaves "and3" for
            // ReadOperator.
            if (!number.isEmpty()) {
                stop = k;
                break;
            }
            name += c;
            // The name read so far is looked up after each letter. The loop has no break, so a
            // caller's entry, which stands behind "e" and "pi", can replace them.
            for (int j = 0; j < cx.names.size(); ++j)
                if (cx.names.at(j) == name) {
                    found = cx.values.at(j);
                    anyFound = true;
                }
        } else if (c.isDigit() && c.unicode() < 128) {
            // QChar::isDigit also accepts the digits of other scripts, hence the ASCII limit.
            number += c;
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // A comma is taken as a decimal separator too, and both are stored as a point.
            number += QLatin1Char('.');
        } else {
            stop = k;
            break;
        }
    }
    // A value found for a beginning of the name counts only when the whole name is known.
    if (anyFound && !cx.names.contains(name)) {
        // In "exp(1)" the first letter matches the name "e", but the whole word "exp" is no known
        // name. Dropping the match leaves the operand empty, so ParseOperand lets ReadOperator
        // take the word as a function.
        found.clear();
        stop = -1;
    }
    return {found.isEmpty() ? number : found, stop};
}

// Without consume the result is the operand's text, with it the text behind the operand. The
// caller must therefore fetch the value before it replaces rest, as the second call scans the same
// text again.
QString ReadOperand(const QString& rest, bool consume, const Context& cx)
{
    const OperandScan scan = ScanOperand(rest, cx);
    if (consume && scan.stop >= 0)
        return rest.mid(scan.stop);
    return scan.value;
}

struct OperatorScan {
    QString token;
    int stop;
};

// Builds a word or a comparison from several characters, while an arithmetic operator always
// stands alone. It stops where the kind of character changes.
OperatorScan ScanOperator(const QString& rest)
{
    QString token;
    int stop = int(rest.size());
    for (int k = 0; k < rest.size(); ++k) {
        const QChar c = rest.at(k);
        if (c == QLatin1Char(' '))
            continue;
        if (c == QLatin1Char(')')) {
            if (k == 0) {
                // A leading ")" is a token of its own; it tells ParseExpression that the
                // parenthesis it is working in has ended.
                token = c;
                stop = 0;
                break;
            }
            continue;
        }
        if (IsComparisonChar(c)) {
            // Words and comparisons do not mix: in "1<pi" the operator ends before the "p", so the
            // name stays whole for the next operand.
            if (!token.isEmpty() && IsNameChar(token.back())) {
                stop = k;
                break;
            }
            token += c;
        } else if (IsNameChar(c)) {
            if (!token.isEmpty() && IsComparisonChar(token.back())) {
                stop = k;
                break;
            }
            token += c;
        } else if (IsSingleOperator(c)) {
            // An operator behind a comparison is left in place: "<-1" yields "<" and leaves "-1",
            // whose minus ParseOperand then reads as a sign.
            if (token.isEmpty())
                token = c;
            stop = k;
            break;
        } else {
            stop = k;
            break;
        }
    }
    return {token, stop};
}

QString ReadOperator(const QString& rest, bool consume)
{
    const OperatorScan scan = ScanOperator(rest);
    if (!consume)
        return scan.token;
    // A stop at the first character drops that character: a one-character operator, a leading
    // ")" or whatever else stands there.
    return rest.mid(std::max(scan.stop, 1));
}

// ---- Priorities -----------------------------------------------------------------------------------

const QStringList& Functions()
{
    // Membership gives a word priority 4 and lets ApplyOperator accept an empty left operand. A
    // new function needs both an entry here and a branch in ApplyOperator, because a word without
    // a branch ends as an undefined operator. ScanOperand looks at the known names first, so a
    // caller's name equal to one of these words hides the function.
    static const QStringList functions = {
        QStringLiteral("sqr"),      QStringLiteral("sin"),      QStringLiteral("cos"),      QStringLiteral("log"),
        QStringLiteral("ln"),       QStringLiteral("tan"),      QStringLiteral("atn"),      QStringLiteral("logs"),
        QStringLiteral("abs"),      QStringLiteral("fix"),      QStringLiteral("int"),      QStringLiteral("rnd"),
        QStringLiteral("sgn"),      QStringLiteral("sec"),      QStringLiteral("cosec"),    QStringLiteral("cotan"),
        QStringLiteral("arcsin"),   QStringLiteral("arccos"),   QStringLiteral("arcsec"),   QStringLiteral("arccosec"),
        QStringLiteral("arccotan"), QStringLiteral("hsin"),     QStringLiteral("hcos"),     QStringLiteral("htan"),
        QStringLiteral("hsec"),     QStringLiteral("hcosec"),   QStringLiteral("hcotan"),   QStringLiteral("harcsin"),
        QStringLiteral("harccos"),  QStringLiteral("harctan"),  QStringLiteral("harcsec"),  QStringLiteral("harccosec"),
        QStringLiteral("harccotan"), QStringLiteral("deg_rad"), QStringLiteral("rad_deg"),  QStringLiteral("!"),
        QStringLiteral("exp"),
    };
    return functions;
}

// A higher number binds tighter. The signs "p" and "n" stand above everything, so a sign takes its
// operand before any other operator can.
int OperatorPriority(const QString& op)
{
    if (op == QLatin1String("p") || op == QLatin1String("n"))
        return 5;
    if (Functions().contains(op))
        return 4;
    if (op == QLatin1String("^"))
        return 3;
    if (op == QLatin1String("*") || op == QLatin1String("/") || op == QLatin1String("\\"))
        return 2;
    if (op == QLatin1String("+") || op == QLatin1String("-"))
        return 1;
    // The position sets the priority, from -1 for "<>" down to -9 for "imp", so the order of this
    // list matters. With the comparisons above the logical words, "1<2 and 2>1" compares twice and
    // then joins the two results.
    static const char* const lower[] = {"<>", "<", ">", "<=", ">=", "and", "or", "xor", "imp"};
    for (int i = 0; i < int(std::size(lower)); ++i)
        if (op == QLatin1String(lower[i]))
            return -1 - i;
    // "=" ends here, and so does any word that is no known operator.
    return 0;
}

// ---- Arithmetic -----------------------------------------------------------------------------------

// A failure of the arithmetic inside one operation (the runtime's overflow, division by zero or
// invalid call); the operation turns it into code 100.
struct ArithmeticFailure {};

// Infinity and NaN become a failure here, so neither can reach a value text.
double Checked(double v)
{
    if (!std::isfinite(v))
        throw ArithmeticFailure{};
    return v;
}

double Div(double a, double b)
{
    if (b == 0)
        throw ArithmeticFailure{};
    return Checked(a / b);
}

double Sqrt(double a)
{
    if (a < 0)
        throw ArithmeticFailure{};
    return std::sqrt(a);
}

double Ln(double a)
{
    if (!(a > 0))
        throw ArithmeticFailure{};
    return std::log(a);
}

// Overflows for arguments above about 709.78, which ends the hyperbolic functions built on it with
// code 100.
double Exp(double a) { return Checked(std::exp(a)); }

double Sgn(double a) { return a > 0 ? 1 : a < 0 ? -1 : 0; }

// The runtime's 32-bit whole number of a value: halves to even, overflow beyond the range.
std::int64_t Long(double v) { return platform::CLng(v); }

// rnd: single-precision numbers in [0, 1) from a generator seeded by the magnitude alone.
float& LastRandom()
{
    // Shared by all evaluations: rnd of 0 repeats the number drawn last, or 0.5 if none has been
    // drawn yet.
    static float last = 0.5f;
    return last;
}

// Mixes the bits of the magnitude, so the same argument gives the same number each time, and
// rnd(-3) equals rnd(3).
float RandomFor(double magnitude)
{
    std::uint64_t x = 0;
    const double m = magnitude + 0.0;   // no negative zero
    std::memcpy(&x, &m, sizeof x);
    // splitmix64: a well-mixed 64-bit number from the seed.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    // The top 24 bits fit a float's precision exactly, so the largest result is (2^24 - 1) / 2^24
    // and rounding can never lift it to 1.
    return float(x >> 40) / float(1 << 24);
}

QString Text(double v) { return platform::ValueText(Checked(v)); }

// Computes one operation from operand texts; functions use only the right one. An expected error
// sets its own code through fail, while the helpers throw and end at code 100.
QString ApplyOperator(const QString& op, const QString& left, const QString& right, Context& cx)
{
    // This only sets the code. The operation still runs, and a later failure can put another code
    // in its place.
    if (right.isEmpty())
        cx.error = kFormulaMissingArgument;
    const bool function = OperatorPriority(op) == 4;
    // An operator that is not a function needs its left operand as much as its right one.
    if (left.isEmpty() && !function && op != QLatin1String("p") && op != QLatin1String("n")) {
        cx.error = kFormulaMissingArgument;
        return {};
    }
    // The empty text returned here counts as a missing operand for the operator around it. So
    // "1/0" ends with code 1, but in "1/0+1" the "+" finds its left side empty and sets 101.
    const auto fail = [&cx](int code) {
        cx.error = code;
        return QString();
    };
    try {
        const double l = platform::Val(left);
        const double r = platform::Val(right);
        const double halfPi = 2 * std::atan(1.0);
        if (op == QLatin1String("sqr"))
            return r < 0 ? fail(kFormulaNegativeRoot) : Text(std::sqrt(r));
        if (op == QLatin1String("sin"))
            return Text(std::sin(r));
        if (op == QLatin1String("cos"))
            return Text(std::cos(r));
        if (op == QLatin1String("tan"))
            return r == kPiValue / 2 ? fail(kFormulaInvalidValue) : Text(std::tan(r));
        if (op == QLatin1String("atn"))
            return Text(std::atan(r));
        if (op == QLatin1String("exp"))
            return Text(Exp(r));
        if (op == QLatin1String("log"))
            return r <= 0 ? fail(kFormulaInvalidValue) : Text(Div(Ln(r), Ln(10)));
        if (op == QLatin1String("ln"))
            return r <= 0 ? fail(kFormulaInvalidValue) : Text(Ln(r));
        if (op == QLatin1String("abs"))
            return Text(std::fabs(r));
        if (op == QLatin1String("fix"))
            return Text(std::trunc(r));
        if (op == QLatin1String("int"))
            return Text(std::floor(r));
        if (op == QLatin1String("sgn"))
            return Text(Sgn(r));
        if (op == QLatin1String("rnd")) {
            // Any argument but 0 reseeds the generator. The text is made in the C locale by
            // default, so it has the point that value texts use.
            if (r != 0)
                LastRandom() = RandomFor(std::fabs(r));
            return SingleValueText(LastRandom());
        }
        if (op == QLatin1String("sec"))
            return r == kPiValue / 2 ? fail(kFormulaInvalidValue) : Text(Div(1, std::cos(r)));
        if (op == QLatin1String("cosec")) {
            if (r == 0)
                return fail(kFormulaInvalidValue);
            if (r == kPiValue)
                return fail(kFormulaDivisionByZero);
            return Text(Div(1, std::sin(r)));
        }
        if (op == QLatin1String("cotan"))
            return Text(Div(1, std::tan(r)));
        // The inverse sine comes from the arctangent: for 0.5 it is atan(0.5 / 0.8660) = 0.5236,
        // which is π/6. The range check comes first so that a value outside -1 to 1 gets code 2
        // and not the general code of Sqrt.
        if (op == QLatin1String("arcsin"))
            return r < -1 || r > 1 ? fail(kFormulaInvalidValue) : Text(std::atan(Div(r, Sqrt(1 - r * r))));
        if (op == QLatin1String("arccos"))
            return r < -1 || r > 1 ? fail(kFormulaInvalidValue)
                                   : Text(std::atan(Div(-r, Sqrt(1 - r * r))) + halfPi);
        if (op == QLatin1String("arcsec"))
            return r > -1 && r < 1 ? fail(kFormulaInvalidValue)
                                   : Text(std::atan(Div(r, Sqrt(r * r - 1))) + Sgn(r - 1) * halfPi);
        if (op == QLatin1String("arccosec"))
            return r > -1 && r < 1 ? fail(kFormulaInvalidValue)
                                   : Text(std::atan(Div(r, Sqrt(r * r - 1))) + (Sgn(r) - 1) * halfPi);
        if (op == QLatin1String("arccotan"))
            return Text(std::atan(r) + halfPi);
        if (op == QLatin1String("hsin"))
            return Text((Exp(r) - Exp(-r)) / 2);
        if (op == QLatin1String("hcos"))
            return Text((Exp(r) + Exp(-r)) / 2);
        if (op == QLatin1String("htan"))
            return Text(Div(Exp(r) - Exp(-r), Exp(r) + Exp(-r)));
        if (op == QLatin1String("hsec"))
            return Text(Div(2, Exp(r) + Exp(-r)));
        if (op == QLatin1String("hcosec"))
            return Text(Div(2, Exp(r) - Exp(-r)));
        if (op == QLatin1String("hcotan"))
            return Text(Div(Exp(r) + Exp(-r), Exp(r) - Exp(-r)));
        // The inverse hyperbolic functions have no range checks of their own. Sqrt, Ln and Div
        // reject what lies outside their domain: harctan(2) needs the logarithm of -3 and ends
        // with code 100, while harctan(0.5) is ln(3) / 2 = 0.5493.
        if (op == QLatin1String("harcsin"))
            return Text(Ln(r + Sqrt(Checked(r * r) + 1)));
        if (op == QLatin1String("harccos"))
            return Text(Ln(r + Sqrt(Checked(r * r) - 1)));
        if (op == QLatin1String("harctan"))
            return Text(Ln(Div(1 + r, 1 - r)) / 2);
        if (op == QLatin1String("harcsec"))
            return Text(Ln(Div(Sqrt(1 - r * r) + 1, r)));
        if (op == QLatin1String("harccosec"))
            return Text(Ln(Div(Sgn(r) * Sqrt(Checked(r * r) + 1) + 1, r)));
        if (op == QLatin1String("harccotan"))
            return Text(Ln(Div(r + 1, r - 1)) / 2);
        if (op == QLatin1String("deg_rad"))
            return Text(r * (kPiValue / 180));
        if (op == QLatin1String("rad_deg"))
            return Text(r * (180 / kPiValue));
        if (op == QLatin1String("!")) {
            // Neither check returns. A value that is both negative and fractional therefore ends
            // with the non-integer code, the second one set.
            if (r < 0)
                cx.error = kFormulaNegativeFactorial;
            if (r != std::trunc(r))
                cx.error = kFormulaNonInteger;
            QString product = QStringLiteral("1");
            // For 0 the loop does not run and the result stays 1. The product overflows at 171,
            // where Text throws, so a huge argument cannot keep the loop running.
            for (double i = 1; i <= r; ++i)
                product = Text(platform::Val(product) * i);
            return product;
        }
        if (op == QLatin1String("+") || op == QLatin1String("p"))
            return Text(l + r);
        if (op == QLatin1String("-") || op == QLatin1String("n"))
            return Text(l - r);
        if (op == QLatin1String("*"))
            return Text(l * r);
        if (op == QLatin1String("/"))
            return r == 0 ? fail(kFormulaDivisionByZero) : Text(Div(l, r));
        if (op == QLatin1String("\\")) {
            if (r == 0)
                return fail(kFormulaDivisionByZero);
            const std::int64_t L = Long(l), R = Long(r);
            if (R == 0)
                throw ArithmeticFailure{};
            const std::int64_t q = L / R;   // truncated toward 0
            if (q > std::numeric_limits<std::int32_t>::max())
                throw ArithmeticFailure{};
            return Text(double(q));
        }
        if (op == QLatin1String("^")) {
            // Covers 0^0 and roots of negative numbers such as (-8)^0.5. Other impossible powers
            // give NaN or infinity, for example (-8)^1.5 or 0^(-1), and fail in Text with code
            // 100.
            if (l <= 0 && std::fabs(r) < 1)
                return fail(kFormulaNegativePower);
            return Text(std::pow(l, r));
        }
        const auto truth = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        if (op == QLatin1String("="))
            return truth(l == r);
        if (op == QLatin1String("<>"))
            return truth(l != r);
        if (op == QLatin1String("<"))
            return truth(l < r);
        if (op == QLatin1String(">"))
            return truth(l > r);
        if (op == QLatin1String("<="))
            return truth(l <= r);
        if (op == QLatin1String(">="))
            return truth(l >= r);
        // The logical words work on the bits of 32-bit whole numbers: 6 and 3 gives 2. Comparisons
        // yield 1 or 0, so "and" and "or" of them yield 1 or 0 again, but "imp" complements its
        // left side: 0 imp 0 is -1.
        if (op == QLatin1String("and"))
            return Text(double(std::int32_t(Long(l) & Long(r))));
        if (op == QLatin1String("or"))
            return Text(double(std::int32_t(Long(l) | Long(r))));
        if (op == QLatin1String("xor"))
            return Text(double(std::int32_t(Long(l) ^ Long(r))));
        if (op == QLatin1String("imp"))
            return Text(double(~std::int32_t(Long(l)) | std::int32_t(Long(r))));
        return fail(kFormulaUndefinedOperator);
    } catch (...) {
        // ArithmeticFailure, or the runtime's overflow of a number text or a 32-bit conversion.
        return fail(kFormulaUnforeseen);
    }
}

// ---- Parser -----------------------------------------------------------------------------------------

QString ParseExpression(QString& rest, Context& cx, QString& op);

// Reads one operand and the operator behind it, and removes both from rest. A leading sign or a
// function word has no operand in front of it and is handed back as the operator itself.
void ParseOperand(QString& rest, QString& operand, QString& op, Context& cx)
{
    if (rest.startsWith(QLatin1Char('('))) {
        rest.remove(0, 1);
        // The empty inner operator starts the parenthesis afresh, so nothing outside binds into
        // it. In "(1+2)*3" the nested call has already removed the ")" when it returns, and the
        // next read finds "*".
        QString inner;
        operand = ParseExpression(rest, cx, inner);
        op = ReadOperator(rest, false);
        rest = ReadOperator(rest, true);
        return;
    }
    const QString sign = ReadOperator(rest, false);
    if (sign == QLatin1String("-") || sign == QLatin1String("+")) {
        // A sign becomes an operation on 0: "-5" is 0 n 5. As "n" binds tighter than "^", "-2^2"
        // is (0 n 2)^2 = 4, and "2^-3" works because the right side of "^" still accepts the "n".
        operand = QStringLiteral("0");
        op = sign == QLatin1String("-") ? QStringLiteral("n") : QStringLiteral("p");
        rest = ReadOperator(rest, true);
        return;
    }
    operand = ReadOperand(rest, false, cx);
    // An empty operand means that no value stands here, as before a function word, so rest must
    // stay as it is for ReadOperator.
    if (!operand.isEmpty())
        rest = ReadOperand(rest, true, cx);
    op = ReadOperator(rest, false);
    rest = ReadOperator(rest, true);
}

// Evaluates from the front of rest while the operators bind tighter than op, the operator on the
// left of this part; hands back in op the operator at which it stopped.
QString ParseExpression(QString& rest, Context& cx, QString& op)
{
    if (cx.tooDeep)
        return {};
    // Tested before the level is counted, so 256 levels can run below the outermost one. The limit
    // keeps a long run of parentheses from exhausting the stack.
    if (cx.depth > kMaxFormulaNesting) {
        cx.tooDeep = true;
        return {};
    }
    // The destructor takes the level off again on every way out, so siblings such as the two
    // halves of "(1)+(2)" do not add up.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    } level(cx.depth);

    const QString leftOp = op;
    QString value, next;
    ParseOperand(rest, value, next, cx);
    for (;;) {
        if (cx.tooDeep)
            return {};
        // At the end of the text a pending word or comparison is dropped; a pending arithmetic
        // operator goes on and finds its right operand missing.
        if (next != QLatin1String("e") && next != QLatin1String("pi") && !IsSingleOperator(next) &&
            (rest.isEmpty() || next == QLatin1String(")"))) {
            op = next;
            return value;
        }
        // The operator is taken here only if it binds tighter than the one on the left. In "2+3*4"
        // the call for the right side of "+" takes the "*" and returns 12, giving 14. Equal
        // priority goes back to the caller, so "8-3-2" is (8-3)-2 = 3 and "2^3^2" is 8^2 = 64.
        if (!next.isEmpty() && (leftOp.isEmpty() || OperatorPriority(leftOp) < OperatorPriority(next))) {
            const QString applied = next;
            // next goes in as the operator on the left and comes back as the one that stopped the
            // nested call; the loop then decides about that one.
            const QString right = ParseExpression(rest, cx, next);
            if (cx.tooDeep)
                return {};
            value = ApplyOperator(applied, value, right, cx);
            continue;
        }
        op = next;
        return value;
    }
}

}  // namespace

QString FormulaErrorMessage(int code)
{
    switch (code) {
    case kFormulaDivisionByZero: return QStringLiteral("Division by zero!");
    case kFormulaInvalidValue: return QStringLiteral("Invalid value!");
    case kFormulaNegativeRoot: return QStringLiteral("Square root of negative!");
    case kFormulaNegativePower: return QStringLiteral("Power of negative value!");
    case kFormulaUndefinedOperator: return QStringLiteral("Operant undefined!");
    case kFormulaNegativeFactorial: return QStringLiteral("Negative value!");
    case kFormulaNonInteger: return QStringLiteral("Value non integer!");
    case kFormulaUnforeseen: return QStringLiteral("Unforseen error!");
    case kFormulaMissingArgument: return QStringLiteral("Missing argument!");
    default: return {};
    }
}

FormulaResult EvaluateFormulaResult(const QString& formula, const QStringList* names, const QStringList* values)
{
    Context cx;
    cx.names = {QStringLiteral("e"), QStringLiteral("pi")};
    cx.values = {kE, kPi};
    // Lists of different length are ignored as a whole, and their names are then unknown. The
    // names are not lower-cased like the formula, so one with a capital letter never matches.
    if (names && values && names->size() == values->size()) {
        cx.names += *names;
        cx.values += *values;
    }
    QString rest = formula;
    rest.remove(QLatin1Char(' '));
    rest = rest.toLower();
    // Empty means that nothing stands on the left, so the outermost level accepts an operator of
    // any priority.
    QString op;
    const QString result = ParseExpression(rest, cx, op);
    // Replaces any code set on the way, since the levels above the limit return without finishing
    // their work.
    if (cx.tooDeep)
        cx.error = kFormulaUnforeseen;
    // An empty formula or "()" gets here without any code, as no operator was there to miss an
    // operand.
    if (result.isEmpty() && cx.error == 0)
        cx.error = kFormulaMissingArgument;
    if (cx.error != 0)
        return {QStringLiteral("ERROR"), cx.error};
    return {result, 0};
}

QString EvaluateFormula(const QString& formula, bool showErrors, const QStringList* names, const QStringList* values)
{
    const FormulaResult r = EvaluateFormulaResult(formula, names, values);
    if (r.error != 0 && showErrors)
        platform::MsgBox(QStringLiteral("ERROR!\r\r") + FormulaErrorMessage(r.error), platform::vbOKOnly,
                         QStringLiteral("Error!"));
    return r.text;
}

QString SingleValueText(float v, const QLocale& locale)
{
    // Zero has no leading digit to scale by, and infinity and NaN have no digits at all, so all of
    // them give "0".
    if (v == 0 || !std::isfinite(v))
        return QStringLiteral("0");
    // Seven significant digits: d.dddddde±x.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", double(v));
    const bool negative = buf[0] == '-';
    const char* p = buf + (negative ? 1 : 0);
    QString digits;
    digits += QLatin1Char(p[0]);
    // Skips the separator at p[1] whatever character the C library's locale puts there, and takes
    // the six digits behind it.
    digits += QLatin1String(p + 2, 6);
    const int exponent = std::atoi(std::strchr(p, 'e') + 1);
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    const QString point = locale.decimalPoint();
    QString text;
    // Counts the decimals the plain form would need; it is used only for negative exponents. For
    // 0.3333333 that is 0 + 7 = 7, which still fits. For 0.003333333 it is 2 + 7 = 9, so the
    // exponent form is used. 0.001 needs just 3, as its trailing zeros are gone.
    const int afterPoint = exponent < 0 ? -exponent - 1 + int(digits.size()) : int(digits.size()) - 1 - exponent;
    if (exponent >= 7 || (exponent < 0 && afterPoint > 7)) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += point + digits.mid(1);
        text += QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (exponent < 0) {
        // An exponent of -3 puts two zeros behind the separator: the digit 1 becomes 0.001.
        text = QStringLiteral("0") + point + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (int(digits.size()) <= exponent + 1) {
        // Zeros fill the places up to the units: 1200 has the digits 12 and the exponent 3, so two
        // are added.
        text = digits + QString(exponent + 1 - int(digits.size()), QLatin1Char('0'));
    } else {
        // The exponent plus one is the number of digits before the separator: 125 with exponent 1
        // gives 12.5.
        text = digits.left(exponent + 1) + point + digits.mid(exponent + 1);
    }
    return negative ? QStringLiteral("-") + text : text;
}

}  // namespace zeltan
