// The formula evaluator: priorities, scanners, every rule's checks, the error codes that win, the
// message box, the nesting limit and random formulas that must never crash.
#include "editors/series/modDataMaker.h"

#include "ScriptedDialogs.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace zeltan;

namespace {

// One table row: the formula, the text it must give and the error code, 0 for success. A failing
// row needs both "ERROR" and its code, so a failure for the wrong reason is caught too.
struct Case {
    const char* formula;
    const char* text;   // expected value text, or "ERROR"
    int error;
};

// Names and values are passed on as parallel lists; left null, the formula sees only the built-in
// names.
void Check(const Case& c, const QStringList* names = nullptr, const QStringList* values = nullptr)
{
    const FormulaResult r = EvaluateFormulaResult(QString::fromLatin1(c.formula), names, values);
    EXPECT_EQ(r.error, c.error) << c.formula << " gave " << r.text.toStdString();
    EXPECT_EQ(r.text, QString::fromLatin1(c.text)) << c.formula;
}

}  // namespace

TEST(Formula, PrioritiesAndSigns)
{
    // Equal operators group from the left: 2^3^2 is 8^2 = 64. A sign binds before the power, so
    // -2^2 is 4. In 1<2=1 the = goes first: 2=1 is 0, then 1<0 is 0. The logical words work on
    // bits: 6 xor 3 is 110 against 011, giving 101 = 5. 1/3*3 shows that a partial result keeps 15
    // digits: 0.333333333333333 times 3.
    const Case cases[] = {
        {"1+2*3-4", "3", 0},   {"2*3+4*5", "26", 0}, {"8-3-2", "3", 0},      {"2^3^2", "64", 0},
        {"-2^2", "4", 0},      {"2^-2", "0.25", 0},  {"2*-3", "-6", 0},      {"-sin(1)", "ERROR", 101},
        {"1<2", "1", 0},       {"2<1", "0", 0},      {"1<2=1", "0", 0},      {"3 and 5", "1", 0},
        {"0 imp 0", "-1", 0},  {"(2+3", "5", 0},     {"2)+3", "2", 0},       {"SIN(0)", "0", 0},
        {"6 xor 3", "5", 0},   {"6 or 3", "7", 0},   {"2<=2", "1", 0},       {"1<>1", "0", 0},
        {"-(sin(1))", "-0.841470984807897", 0},      {"0-sin(1)", "-0.841470984807897", 0},
        {"1/3*3", "0.999999999999999", 0},     {"10\\3", "3", 0},    {"-7\\2", "-3", 0},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(Formula, NumbersNamesAndTextsAsTyped)
{
    // A lone number comes back as written, apart from the comma turned into a point: 007 keeps its
    // zeros and ,5 becomes .5 without a leading 0. The factorial needs the form !(n). For !(-2.5)
    // both factorial checks apply, and the one for fractions (8) wins over the one for negatives
    // (7).
    const Case cases[] = {
        {"pi", "3.14159265358979", 0}, {"e", "2.71828182845905", 0}, {"007", "007", 0}, {"2,5", "2.5", 0},
        {"2,5*2", "5", 0},             {",5", ".5", 0},               {"!(5)", "120", 0}, {"!(0)", "1", 0},
        {"!(-1)", "ERROR", 7},         {"!(2.5)", "ERROR", 8},        {"!(-2.5)", "ERROR", 8},
        {"5!", "5", 0},                {"!5", "5", 0},                {"", "ERROR", 101}, {"   ", "ERROR", 101},
        {"2*", "ERROR", 101},          {"5/", "ERROR", 1},            {"5\\", "ERROR", 1}, {"2^", "ERROR", 101},
        {"2+", "ERROR", 101},          {"2-", "ERROR", 101},          {"*5", "ERROR", 101}, {"/5", "ERROR", 101},
        {"1e5", "ERROR", 6},           {"logs(2)", "ERROR", 6},       {"!(20)", "2.43290200817664E+18", 0},
        {"1E300*1E300", "ERROR", 101},   {"99999^99", "ERROR", 100},    {"2<", "2", 0},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(Formula, CallerNames)
{
    // The empty second name must not disturb the lookup of x or the reading of other text.
    const QStringList names = {QStringLiteral("x"), QString()};
    const QStringList values = {QStringLiteral("3"), QString()};
    // Values are put in before the rules check their arguments: log(x-3) becomes log(0) and gives
    // error 2.
    const Case cases[] = {
        {"2*x", "6", 0},    {"2x", "2", 0},          {"2pi", "ERROR", 6},   {"y", "ERROR", 101},
        {"x^2", "9", 0},    {"x2", "3", 0},
        {"log(x-3)", "ERROR", 2}, {"1/x", "0.333333333333333", 0},
    };
    for (const Case& c : cases)
        Check(c, &names, &values);
    const QStringList xy = {QStringLiteral("x"), QStringLiteral("y")};
    const QStringList threeFive = {QStringLiteral("3"), QStringLiteral("5")};
    Check({"(x)and(y)", "1", 0}, &xy, &threeFive);
    Check({"x and y", "ERROR", 101}, &xy, &threeFive);
    // A caller's "pi" overrides the constant; lists of unequal length are ignored.
    const QStringList piName = {QStringLiteral("pi")}, piValue = {QStringLiteral("3")};
    Check({"pi*2", "6", 0}, &piName, &piValue);
    // Two names against one value: x would have a partner, yet it stays as unknown as y was above.
    const QStringList two = {QStringLiteral("x"), QStringLiteral("y")};
    Check({"x", "ERROR", 101}, &two, &piValue);
}

TEST(Formula, RuleChecksAndArithmeticFailures)
{
    // Codes 1 to 4 come from a rule's own check, 100 from arithmetic that fails after it. 5\0.4
    // passes the zero check, but the divisor becomes the whole number 0, hence 100 and not 1.
    // 3000000000 exceeds a signed 32-bit integer, and 171! exceeds a double. An error inside a
    // larger formula loses its code: sqr(-4) gives 3, 2*sqr(-1) gives 101. int rounds down and fix
    // cuts towards zero, so -2.5 gives -3 and -2.
    const Case cases[] = {
        {"5\\2.5", "2", 0},        {"5\\0.4", "ERROR", 100},   {"5/0", "ERROR", 1},       {"log(100)", "2", 0},
        {"log(0)", "ERROR", 2},    {"ln(-1)", "ERROR", 2},     {"sqr(-4)", "ERROR", 3},   {"0^0.5", "ERROR", 4},
        {"(-8)^(1/3)", "ERROR", 4}, {"(-2)^1.5", "ERROR", 100}, {"cotan(0)", "ERROR", 100}, {"arcsin(1)", "ERROR", 100},
        {"harctan(1)", "ERROR", 100}, {"arcsec(0.5)", "ERROR", 2}, {"2*sqr(-1)", "ERROR", 101}, {"cosec(0)", "ERROR", 2},
        {"arcsin(2)", "ERROR", 2}, {"exp(1000)", "ERROR", 100}, {"0^-1", "ERROR", 100},      {"3000000000 and 1", "ERROR", 100},
        {"sqr(16)", "4", 0},       {"abs(-2.5)", "2.5", 0},    {"int(-2.5)", "-3", 0},    {"fix(-2.5)", "-2", 0},
        {"sgn(-3)", "-1", 0},      {"arcsin(0.5)", "0.523598775598299", 0},              {"deg_rad(180)", "3.14159265358979", 0},
        {"hcos(0)", "1", 0},       {"harcsin(0)", "0", 0},     {"arccotan(0)", "1.5707963267949", 0},
        {"!(171)", "ERROR", 100},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(Formula, RandomNumbersDependOnTheMagnitudeAlone)
{
    // The order of calls matters here: rnd(0) repeats whatever number was drawn last, so it must
    // follow the draw it is compared with.
    const QString a = EvaluateFormula(QStringLiteral("rnd(5)"), false);
    EXPECT_EQ(EvaluateFormula(QStringLiteral("rnd(-5)"), false), a);
    EXPECT_EQ(EvaluateFormula(QStringLiteral("rnd(0)"), false), a);   // the last number again
    const QString b = EvaluateFormula(QStringLiteral("rnd(7)"), false);
    EXPECT_NE(b, a);
    EXPECT_EQ(EvaluateFormula(QStringLiteral("rnd(0)"), false), b);
    for (int i = 1; i <= 200; ++i) {
        const QString t = EvaluateFormula(QStringLiteral("rnd(%1)").arg(i), false);
        bool ok = false;
        const double v = t.toDouble(&ok);
        ASSERT_TRUE(ok) << t.toStdString();
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1);
        // The text must survive narrowing to float and printing again, so the result carries
        // single precision only.
        EXPECT_EQ(SingleValueText(float(v)), t);
    }
}

TEST(Formula, MessageBoxOnlyWhenAsked)
{
    ScriptedDialogs dialogs;
    EXPECT_EQ(EvaluateFormula(QStringLiteral("5/0"), false), QStringLiteral("ERROR"));
    // Without the flag the failure shows in the returned text alone.
    EXPECT_TRUE(dialogs.asked().empty());
    dialogs.ExpectMsgBox(1);
    EXPECT_EQ(EvaluateFormula(QStringLiteral("5/0"), true), QStringLiteral("ERROR"));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].prompt, QStringLiteral("ERROR!\r\rDivision by zero!"));
    EXPECT_EQ(dialogs.asked()[0].buttons, 0);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Error!"));
    EXPECT_EQ(EvaluateFormula(QStringLiteral("1+1"), true), QStringLiteral("2"));
}

TEST(Formula, NestingIsLimited)
{
    // Wraps 1+1 in n pairs of parentheses: nested(2) is ((1+1)).
    const auto nested = [](int n) {
        return QString(n, QLatin1Char('(')) + QStringLiteral("1+1") + QString(n, QLatin1Char(')'));
    };
    // 255 levels must work and 300 must be refused; the exact limit in between is not pinned down.
    EXPECT_EQ(EvaluateFormulaResult(nested(255)).text, QStringLiteral("2"));
    EXPECT_EQ(EvaluateFormulaResult(nested(300)).error, kFormulaUnforeseen);
    // Far deeper input must end in an error code, not exhaust the stack, even when nothing is
    // closed.
    EXPECT_EQ(EvaluateFormulaResult(QString(10000, QLatin1Char('('))).error, kFormulaUnforeseen);
    EXPECT_EQ(EvaluateFormulaResult(QStringLiteral("(-").repeated(10000) + QStringLiteral("1")).error,
              kFormulaUnforeseen);
    // A run of signs is applied in turn, not nested.
    EXPECT_EQ(EvaluateFormulaResult(QStringLiteral("-").repeated(10000) + QStringLiteral("1")).error, 0);
    // Function calls count as nesting just as bare parentheses do.
    EXPECT_EQ(EvaluateFormulaResult(QStringLiteral("sin(").repeated(10000)).error, kFormulaUnforeseen);
    // Long formulas without nesting are evaluated whole.
    EXPECT_EQ(EvaluateFormulaResult(QStringLiteral("1+").repeated(5000) + QStringLiteral("1")).text,
              QStringLiteral("5001"));
}

TEST(Formula, RandomFormulasNeverCrash)
{
    const char* pieces[] = {"(", ")", "+", "-", "*", "/", "\\", "^", "!", "x", "pi", "e", "1", "0", "2.5", ",",
                            "sin(", "log(", "sqr(", "arcsin(", "and", "<", "=", ">", "imp", "rnd(", "1E300", " ",
                            "harccotan(", "cotan(", "exp(", "999999999999"};
    const QStringList names = {QStringLiteral("x")}, values = {QStringLiteral("3")};
    // The fixed seed makes each run try the same formulas, so a failure can be repeated.
    QRandomGenerator random(21);
    for (int n = 0; n < 20000; ++n) {
        QString formula;
        // The upper bound is exclusive: 1 to 15 pieces.
        const int length = random.bounded(1, 16);
        for (int i = 0; i < length; ++i)
            formula += QLatin1String(pieces[random.bounded(int(std::size(pieces)))]);
        const FormulaResult r = EvaluateFormulaResult(formula, &names, &values);
        // Code and text must agree: error 0 exactly when the text is not "ERROR".
        EXPECT_EQ(r.error == 0, r.text != QLatin1String("ERROR")) << formula.toStdString();
        // Each code that turns up must also have a message to show.
        if (r.error) {
            EXPECT_FALSE(FormulaErrorMessage(r.error).isEmpty()) << formula.toStdString();
        }
    }
}

TEST(Formula, SingleValueTexts)
{
    // Seven significant digits: 1234567 still fits, 12345678 is rounded to 1.234568E+07. Small
    // values turn to an exponent only when the plain form would need more digits: 0.001 stays,
    // 1/300 does not.
    const struct {
        float v;
        const char* text;
    } cases[] = {
        {1.0f / 3, "0.3333333"}, {0.5f, "0.5"},          {25, "25"},          {1.0f / 300, "3.333333E-03"},
        {1234567, "1234567"},    {12345678, "1.234568E+07"}, {-2.5f, "-2.5"}, {0, "0"},
        {0.001f, "0.001"},       {1e20f, "1E+20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleValueText(c.v), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(SingleValueText(0.5f, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("0,5"));
}
