// Typed numbers in the user's locale: the numeric test and the formatting of text with number
// patterns that input boxes apply when they lose the focus.
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QLocale kC = QLocale::c();
const QLocale kGerman(QLocale::German, QLocale::Germany);

}  // namespace

TEST(LocaleNumbers, NumericTest)
{
    const struct {
        const char* text;
        bool c;        // in the C locale
        bool german;   // decimal comma, "." groups
    } cases[] = {
        {"12.5", true, true},   // German: 125, the "." grouping digits
        {"12,5", true, true},   // C: 125 grouped
        {"1.2.3", false, true},
        {"1,2,3", true, false},
        {"-5", true, true},
        {"5-", true, true},
        {" 7 ", true, true},
        {"1E+3", true, true},
        {"1E", false, false},
        {"&H1F", true, true},
        {"", false, false},
        {".", false, false},
        {"abc", false, false},
        {"12a", false, false},
        {",5", false, true},
        {".5", true, false},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(IsNumeric(QString::fromLatin1(k.text), kC), k.c) << k.text;
        EXPECT_EQ(IsNumeric(QString::fromLatin1(k.text), kGerman), k.german) << k.text;
    }
    EXPECT_DOUBLE_EQ(LocaleValue("1.234,5", kGerman), 1234.5);
    EXPECT_DOUBLE_EQ(LocaleValue("1,234.5", kC), 1234.5);
    EXPECT_DOUBLE_EQ(LocaleValue("2-", kC), -2);
    EXPECT_DOUBLE_EQ(LocaleValue("x", kC), 0);
}

// A number with a blank before or after it, of any kind, is taken by every number test and
// converted to its value by every conversion; a character that is no blank (a zero-width space)
// makes the text no number for the tests and the conversions alike.
TEST(LocaleNumbers, EveryBlankAroundANumberIsTrimmedByTheTestsAndTheConversions)
{
    const struct {
        char16_t c;
        bool blank;
    } chars[] = {
        {u' ', true},     {u'\t', true},    {u'\v', true},    {u'\f', true},    {u'\r', true},
        {u'\u0085', true}, {u'\u00a0', true}, {u'\u1680', true}, {u'\u2002', true}, {u'\u2007', true},
        {u'\u2028', true}, {u'\u202f', true}, {u'\u205f', true}, {u'\u3000', true},
        {u'\u200b', false}, {u'\u2060', false}, {u'\ufeff', false},
    };
    auto refused = [](auto convert) {
        try {
            convert();
            return false;
        } catch (const RunError& e) {
            return e.number() == errTypeMismatch;
        }
    };
    for (const auto& ch : chars) {
        const QString b(QChar(ch.c));
        for (const QString& number : {QStringLiteral("-7.5"), QStringLiteral("7.5E1")}) {
            const double value = number.toDouble();
            for (const QString& text : {b + number, number + b, b + b + number + b}) {
                const QString de = QString(text).replace(QLatin1Char('.'), QLatin1Char(','));
                const std::string where = QStringLiteral("U+%1 in \"%2\"").arg(int(ch.c), 4, 16, QLatin1Char('0')).arg(number).toStdString();
                // The cell and box test and its conversion.
                EXPECT_EQ(IsCellNumber(text, kC), ch.blank) << where;
                EXPECT_EQ(IsCellNumber(de, kGerman), ch.blank) << where;
                if (ch.blank) {
                    EXPECT_EQ(LocaleCDbl(text, kC), value) << where;
                    EXPECT_EQ(LocaleCDbl(de, kGerman), value) << where;
                    EXPECT_EQ(CDbl(text), value) << where;
                    EXPECT_EQ(LocaleValue(de, kGerman), value) << where;
                } else {
                    EXPECT_TRUE(refused([&] { LocaleCDbl(text, kC); })) << where;
                    EXPECT_TRUE(refused([&] { LocaleCDbl(de, kGerman); })) << where;
                    EXPECT_TRUE(refused([&] { CDbl(text); })) << where;
                }
                // The "."-only test and the typed-text test of the boxes.
                EXPECT_EQ(IsNumeric(text), ch.blank) << where;
                EXPECT_EQ(IsNumeric(de, kGerman), ch.blank) << where;
                // The leading-number readers take the number after blanks, and none after
                // anything else.
                if (text.startsWith(b)) {
                    EXPECT_EQ(Val(text), ch.blank ? value : 0) << where;
                    EXPECT_EQ(LocaleVal(de, kGerman), ch.blank ? value : 0) << where;
                }
            }
        }
    }
}

TEST(LocaleNumbers, FormatOfText)
{
    const struct {
        const char* text;
        const char* pattern;
        const char* result;
    } cases[] = {
        {"5", "0.00", "5.00"},
        {"7", "0.00", "7.00"},
        {"-5", "0.00", "-5.00"},
        {"1234567.891", "#,##0.00", "1,234,567.89"},
        {"0.256", "0%", "26%"},
        {"0.256", "0.0%", "25.6%"},
        {"1234567", "#,##0,", "1,235"},
        {"1234567", "0,,", "1"},
        {"12345", "0.00E+00", "1.23E+04"},
        {"0.00012", "0.0E-0", "1.2E-4"},
        {"99999", "0.00E+00", "1.00E+05"},
        {"0", "0.00E+00", "0.00E+00"},
        {"1234.5", "Fixed", "1234.50"},
        {"1234.5", "standard", "1,234.50"},
        {"0.5", "Percent", "50.00%"},
        {"1234.5", "Scientific", "1.23E+03"},
        {"3", "Yes/No", "Yes"},
        {"0", "True/False", "False"},
        {"2", "On/Off", "On"},
        {"1234.5", "General Number", "1234.5"},
        // Unchanged: empty and other patterns, text that is no number.
        {"5", "", "5"},
        {"5", "dd/mm/yyyy", "5"},
        {"5", "0.00 kg", "5"},
        {"abc", "0.00", "abc"},
        {"1.2.3", "0.00", "1.2.3"},
        {"", "0.00", ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Format(QString::fromLatin1(k.text), QString::fromLatin1(k.pattern), kC), QString::fromLatin1(k.result))
            << k.text << " with " << k.pattern;
    // A comma locale reads and writes its own separators.
    EXPECT_EQ(Format(QStringLiteral("5,5"), QStringLiteral("0.00"), kGerman), QStringLiteral("5,50"));
    EXPECT_EQ(Format(QStringLiteral("1234,5"), QStringLiteral("#,##0.0"), kGerman), QStringLiteral("1.234,5"));
}
