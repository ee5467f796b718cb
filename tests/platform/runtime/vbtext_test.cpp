// Number conversions, code page and checked arrays of the language runtime.
#include "TestFiles.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/VbArray.h"
#include "platform/runtime/VbText.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace platform;
using testfiles::ErrorOf;

namespace {

}  // namespace

// Pins the plain and the E form of ValueText at up to 15 significant digits. The table's pairs sit
// on both sides of a boundary: 0.000000000056789 needs 15 places after the point and stays plain,
// while 5.6789e-12 would need 16 and takes the E form. 999999999999999.5 rounds up to a sixteenth
// whole digit and so becomes 1E+15.
TEST(ValueText, GeneralConversion)
{
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {0.25, "0.25"},
        {-2.5, "-2.5"},
        {-0.5, "-0.5"},
        {100, "100"},
        {10.0 / 3.0, "3.33333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {1e-20, "1E-20"},
        {1e15, "1E+15"},
        {1.2e15, "1.2E+15"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.5, "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e100, "1E+100"},
        {-1e-100, "-1E-100"},
        {0.00001, "0.00001"},
        {0.00000015, "0.00000015"},
        {0.000000000056789, "0.000000000056789"},
        {5.6789e-12, "5.6789E-12"},
        {1.23456789012345e-5, "1.23456789012345E-05"},
        {0.1 + 0.2, "0.3"},
        {1234.5678, "1234.5678"},
        {-32768, "-32768"},
        {8760, "8760"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueText(c.v), QString::fromLatin1(c.text)) << c.text;
}

// The value text by its rule from the C library's correctly rounded 15 digits: every finite
// double of every magnitude (subnormals, both ends of the range, short decimals, values whose
// shortest text needs 16 or 17 digits, halves at the 16th digit) gives the same bytes.
namespace {

// Independent model for the comparison below: it takes the digits and exponent from snprintf and
// only places the point, zeros and sign itself. It expects a finite v; the caller filters out
// infinities and NaN.
std::string ReferenceValueText(double v)
{
    // Also catches -0.0, which compares equal to 0, so a negative zero gets no sign.
    if (v == 0)
        return "0";
    char buf[64];
    // One digit before the point and 14 after make 15 significant digits. The exponent is read
    // after this rounding, so a carry such as 999999999999999.5 to 1.00000000000000e+15 is already
    // in it.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // Skips buf[1], the decimal separator, so the digits are the same whichever character stands
    // there.
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // Trailing zeros must go before the digits are counted, because the count decides between the
    // plain and the E form.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = static_cast<int>(digits.size());
    std::string out = v < 0 ? "-" : "";
    // Below 1 the plain form needs -exponent - 1 zeros after the point plus the digits, and may
    // take 15 places. For 5.6789e-12 that is 11 + 5 = 16, so E form; for 5.6789e-11 it is 10 + 5 =
    // 15, so plain.
    if (exponent >= 15 || (exponent < 0 && -exponent - 1 + count > 15)) {
        out += digits.substr(0, 1);
        if (count > 1)
            out += "." + digits.substr(1);
        // Reuses buf, which is free since digits and exponent were copied out. The exponent has at
        // least two digits: E-05, but E+100.
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + buf;
    }
    // For 0.00001 the exponent is -5: four zeros after the point, then the digit 1.
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    // An exponent of n means n + 1 digits before the point. 1234.5678 has exponent 3 and splits
    // after four digits; 100 has the single digit 1 and exponent 2, so two zeros are appended.
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    out += digits.substr(0, std::min(whole, digits.size()));
    if (digits.size() < whole)
        out += std::string(whole - digits.size(), '0');
    else if (digits.size() > whole)
        out += "." + digits.substr(whole);
    return out;
}

}  // namespace

// Compares ValueTextChars with the reference over generated values. The seed is fixed, so a
// failure comes back on the next run with the same values.
TEST(ValueText, SameBytesAsTheCorrectlyRoundedDigitsEverywhere)
{
    std::vector<double> values;
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    // Xorshift generator: the state must not be zero, or it would stay zero for good.
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    };
    // Copies the bytes with memcpy, since reading an integer through a double pointer would be
    // undefined behaviour.
    auto fromBits = [](std::uint64_t bits) {
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    for (int k = 0; k < 50000; ++k) {
        // Clears the 11 exponent bits and keeps sign and fraction. The next line puts in an
        // exponent from 0 to 0x7FE; 0x7FF is left out because it marks infinities and NaN.
        const std::uint64_t bits = next() & ~(std::uint64_t(0x7FF) << 52);
        values.push_back(fromBits(bits | (std::uint64_t(next() % 0x7FF) << 52)));  // any finite
        // The shift leaves only the 52 fraction bits, with sign and exponent zero.
        values.push_back(fromBits(next() >> 12));                                  // subnormal
        // Below 10^15, so the double holds the integer exactly and the scaled values come from at
        // most 15 decimal digits.
        const double digits = static_cast<double>(next() % 1000000000000000ull);
        const int shift = static_cast<int>(next() % 40);
        values.push_back(digits / std::pow(10.0, shift));
        values.push_back(digits * std::pow(10.0, shift));
        values.push_back(static_cast<double>(next() % 100000) / 7.0);
        // 15 whole digits and a half: the value is below 2^50, so the .5 is exact and the rounding
        // to 15 digits meets a true tie.
        values.push_back(static_cast<double>(next() % 900000000000000ull + 100000000000000ull) + 0.5);
        values.push_back(static_cast<double>((next() % 900000000000000ull + 100000000000000ull) * 10 + 5));
    }
    // Powers of ten and values just under them, where rounding may carry into a new digit and
    // change the exponent. The ends run past the range on purpose: the smallest powers underflow
    // to 0 and some of the largest products become infinite, which the loop below skips.
    for (int e = -325; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        for (double v : {p, 0.999999999999999 * p, 0.9999999999999995 * p, 9.999999999999995 * p})
            for (double w : {std::nextafter(v, 0.0), v, std::nextafter(v, HUGE_VAL)})
                values.push_back(w);
    }
    for (double v : {std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::denorm_min()})
        for (double w : {std::nextafter(v, 0.0), v, std::nextafter(v, HUGE_VAL)})
            values.push_back(w);
    int wrong = 0;
    for (double v : values) {
        for (double x : {v, -v}) {
            if (!std::isfinite(x))
                continue;
            // The text is bounded by what ValueTextChars returns, so the comparison does not rely
            // on a terminating zero in buf.
            char buf[kValueTextMax];
            const std::string text(buf, ValueTextChars(x, buf));
            // Every mismatch is counted, but only the first ten are printed, in hexfloat so that
            // the exact double can be recovered.
            if (text != ReferenceValueText(x) && ++wrong <= 10)
                ADD_FAILURE() << std::hexfloat << x << ": " << text << " against " << ReferenceValueText(x);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ValueText, IgnoresTheLocale)
{
    // The default locale belongs to the whole process, so it must be set back at the end. The
    // checks in between are EXPECTs, which carry on after a failure and so still reach the reset.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ValueText(2.5), "2.5");
    EXPECT_EQ(Str(-0.25), "-0.25");
    QLocale::setDefault(QLocale::c());
}

// The blank stands in the place of the sign; apart from it the number is written as by ValueText.
TEST(Str, LeadingBlankForNonNegative)
{
    EXPECT_EQ(Str(3), " 3");
    EXPECT_EQ(Str(-1), "-1");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(0.25), " 0.25");
    EXPECT_EQ(Str(1e15), " 1E+15");
}

// Val drops blanks, tabs and line ends even between digits ("1 2 3" is 123), takes D as well as E
// for the exponent, and stops at the first character that does not fit, such as a comma. Four hex
// digits are read as a signed 16-bit number, so &HFFFF is -1.
TEST(Val, LeadingNumber)
{
    const struct {
        const char* text;
        double v;
    } cases[] = {
        {"12,5", 12},       {"12.5", 12.5},     {"  -3.25abc", -3.25}, {"1 2 3", 123},
        {"\t4\n2", 42},     {"", 0},            {"abc", 0},            {".5", 0.5},
        {"-.5", -0.5},      {"1E3", 1000},      {"1D2", 100},          {"2e", 2},
        {"1e-2x", 0.01},    {"&HFF", 255},      {"&HFFFF", -1},        {"&O17", 15},
        {"+7", 7},          {"1.2.3", 1.2},     {"5-3", 5},            {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.v) << c.text;
    // Too large is an overflow error, whereas the too small 1e-400 in the table quietly gives 0.
    EXPECT_EQ(ErrorOf([] { Val("1e400"); }), 6);
}

// Stricter than Val: a leading blank or tab gives 0, a blank ends the number ("1 2" is 1), and
// neither the & prefixes nor a D exponent are known. An exponent without digits is dropped, so
// "2E+" is 2.
TEST(LeadingDecimal, OnlyAPlainLeadingNumber)
{
    const struct {
        const char* text;
        double v;
    } cases[] = {
        {" 7", 0},      {"1 2", 1},      {"&H10", 0},     {"&O7", 0},     {"1D2", 1},
        {"\t4", 0},     {"12,5", 12},    {"-3.25abc", -3.25}, {"+7", 7},   {".5", 0.5},
        {"-.5", -0.5},  {"1E3", 1000},   {"1e-2x", 0.01}, {"2E", 2},      {"2E+", 2},
        {"1.2.3", 1.2}, {"", 0},         {"-", 0},        {".", 0},       {"1e-400", 0},
        {"5.", 5},      {"-0", 0},       {"1E+15", 1e15},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingDecimal(QString::fromLatin1(c.text)), c.v) << c.text;
    // The table cannot show this, since EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal.
    EXPECT_FALSE(std::signbit(LeadingDecimal("-0")));
    // A superscript two has a digit value in Unicode, but must end the number like any other
    // foreign character.
    EXPECT_EQ(LeadingDecimal(QString::fromUtf8("3\u00b2")), 3);
    EXPECT_EQ(ErrorOf([] { LeadingDecimal("1e400"); }), 6);
}

// The range is judged after rounding: 32767.4 becomes 32767 and fits, 32767.5 goes to the even
// 32768 and overflows, and -32768.5 goes to the even -32768 and fits.
TEST(CIntCLng, RoundHalfToEvenAndOverflow)
{
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CInt(-3.5), -4);
    EXPECT_EQ(CInt(2.4999), 2);
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768);
    EXPECT_EQ(ErrorOf([] { CInt(32768.0); }), 6);
    EXPECT_EQ(ErrorOf([] { CInt(32767.5); }), 6);
    EXPECT_EQ(ErrorOf([] { CInt(-32769.0); }), 6);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(ErrorOf([] { CLng(2147483648.0); }), 6);
    EXPECT_EQ(CLng(-0.5), 0);
    EXPECT_EQ(CLng(1.5), 2);
}

// Unlike Val, these conversions need the whole text to be a number: "12,5" and "1 2" raise 13
// instead of giving a leading part. A proper number out of range, "40000" for CInt, raises 6.
TEST(CIntCLng, FromText)
{
    EXPECT_EQ(CInt(QString(" 12 ")), 12);
    EXPECT_EQ(CInt(QString("2.5")), 2);
    EXPECT_EQ(CLng(QString("-70000")), -70000);
    EXPECT_EQ(ErrorOf([] { CInt(QString("40000")); }), 6);
    EXPECT_EQ(ErrorOf([] { CInt(QString("12,5")); }), 13);
    EXPECT_EQ(ErrorOf([] { CInt(QString("")); }), 13);
    EXPECT_EQ(ErrorOf([] { CDbl(QString("1 2")); }), 13);
    EXPECT_DOUBLE_EQ(CDbl(QString("1E-20")), 1e-20);
    EXPECT_TRUE(IsNumeric("-1.5e3"));
    EXPECT_FALSE(IsNumeric("1.5x"));
    EXPECT_FALSE(IsNumeric("."));
}

// Int rounds down and Fix cuts towards zero, which differs only for negative fractions. Mod rounds
// both operands to whole numbers first, and its result takes the sign of the left one.
TEST(IntFixMod, Arithmetic)
{
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(Int(2.9), 2);
    EXPECT_EQ(Mod(7, 3), 1);
    EXPECT_EQ(Mod(-7, 3), -1);
    EXPECT_EQ(Mod(7, -3), 1);
    EXPECT_EQ(Mod(-203, 100), -3);
    EXPECT_EQ(Mod(5.5, 3), 0);  // 5.5 rounds to 6
    // The divisor 0.4 rounds to 0, hence the division by zero error.
    EXPECT_EQ(ErrorOf([] { Mod(1, 0.4); }), 11);
}

// 0.125 and 0.375 are exact in binary, so they are true ties: the first goes down to the even
// 0.12, the second up to the even 0.38.
TEST(RoundHalfEven, Places)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), 0 - 2);
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.375, 2), 0.38);
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.23456, 3), 1.235);
    EXPECT_EQ(ErrorOf([] { RoundHalfEven(1, -1); }), 5);
}

// Ties go away from zero here, unlike in RoundHalfEven: 0.125 gives 0.13 and 2.5 gives 3. A #
// writes no zero before the point, the point itself stays ("5."), and a negative value that rounds
// to zero loses its sign.
TEST(Format, DigitPatterns)
{
    const QLocale c = QLocale::c();
    const struct {
        double v;
        const char* pattern;
        const char* text;
    } cases[] = {
        {12.5, "#######.000", "12.500"},
        {0.5, "#######.000", ".500"},
        {0, "#######.000", ".000"},
        {-0.0001, "#######.000", ".000"},
        {-12.3456, "#######.000", "-12.346"},
        {0.0005, "#######.000", ".001"},  // half away from zero
        {1234567.8, "#######.0", "1234567.8"},
        {123456789.25, "#######.0", "123456789.3"},
        {99.95, "#######.0", "100.0"},
        {0.125, "0.00", "0.13"},
        {3, "0.00", "3.00"},
        {2.5, "0", "3"},
        {1234567, "#,##0", "1,234,567"},
        {5, "#.##", "5."},
        {1e-20, "#######.000", ".000"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Format(k.v, QString::fromLatin1(k.pattern), c), QString::fromLatin1(k.text))
            << k.v << " " << k.pattern;
    // The pattern keeps "." as its decimal mark in every locale; only the output takes the
    // locale's comma.
    EXPECT_EQ(Format(12.5, "#######.000", QLocale(QLocale::German, QLocale::Germany)), "12,500");
}

TEST(Ansi, EveryHighByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Ansi::Decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    // Byte 0x81 has no character in the Windows code page, so it maps to the control character of
    // the same number; without that the round trip would lose it.
    EXPECT_EQ(text[0x81], QChar(0x81));
    EXPECT_EQ(text[0xE4], QChar(0xE4));
    // Starts at -1 so that the check for 0 proves Encode sets the count.
    int bad = -1;
    EXPECT_EQ(Ansi::Encode(text, &bad), all);
    EXPECT_EQ(bad, 0);
}

TEST(Ansi, UnmappableBecomesQuestionMark)
{
    int bad = 0;
    // The emoji is a surrogate pair of two QChars but yields one question mark and counts once;
    // the euro sign does map, to byte 0x80.
    EXPECT_EQ(Ansi::Encode(QString::fromUtf8("a\u4e2db\U0001F600c\u20ac"), &bad), QByteArray("a?b?c\x80"));
    EXPECT_EQ(bad, 2);
}

// Bounds are inclusive and start at 0, so ReDim(20, 8) makes 21 by 9 elements. Access before the
// first ReDim, an index or dimension out of range and a negative bound raise error 9; InBounds
// answers false instead.
TEST(VbArray, BoundsAndReDim)
{
    VbArray<double, 2> a;
    EXPECT_EQ(ErrorOf([&] { a(0, 0); }), 9);
    EXPECT_EQ(ErrorOf([&] { a.UBound(); }), 9);
    a.ReDim(20, 8);
    EXPECT_EQ(a.UBound(1), 20);
    EXPECT_EQ(a.UBound(2), 8);
    EXPECT_EQ(a.LBound(2), 0);
    a(20, 8) = 1.5;
    a(0, 0) = 2;
    EXPECT_EQ(a(20, 8), 1.5);
    EXPECT_EQ(ErrorOf([&] { a(21, 0); }), 9);
    EXPECT_EQ(ErrorOf([&] { a(0, -1); }), 9);
    EXPECT_EQ(ErrorOf([&] { a.UBound(3); }), 9);
    EXPECT_FALSE(a.InBounds(0, 9));
    a.ReDim(20, 8);  // ReDim clears
    EXPECT_EQ(a(20, 8), 0.0);
    EXPECT_EQ(ErrorOf([&] { a.ReDim(-1, 3); }), 9);
}

TEST(VbArray, EveryReDimStartsFromZeroWhateverTheStorageHeldBefore)
{
    // Large and small arrays, written all over, copied, freed and sized again: storage handed
    // back and reused must still read as zero, and copies keep their values.
    for (const int n : {3, 200, 2000}) {
        VbArray<double, 2> a;
        a.ReDim(n, 99);
        a.ForEach([](double& v) { v = 7.5; });
        const VbArray<double, 2> copy = a;
        EXPECT_TRUE(copy == a);
        a.Erase();
        // Another element type with the same bounds, so that storage freed by the double array may
        // be reused in a different layout.
        VbArray<int, 2> b;
        b.ReDim(n, 99);
        long long sum = 0;
        b.ForEach([&](int v) { sum += v; });
        EXPECT_EQ(sum, 0);
        b.ForEach([](int& v) { v = -1; });
        b.ReDim(n, 99);
        b.ForEach([&](int v) { sum += v; });
        EXPECT_EQ(sum, 0);
        double total = 0;
        copy.ForEach([&](double v) { total += v; });
        // Each array has n + 1 by 100 elements: for n = 3 that is 400 times 7.5, or 3000. The
        // multiples of 7.5 add up without rounding, so exact equality holds.
        EXPECT_EQ(total, 7.5 * double(n + 1) * 100);
        a.ReDim(n, 99);
        // Subtracts from the same total, which stays as it was if the newly sized array reads as
        // zero.
        a.ForEach([&](double v) { total -= v; });
        EXPECT_EQ(total, 7.5 * double(n + 1) * 100);
    }
}

TEST(VbArray, PreserveBoolAndStrings)
{
    VbArray<QString, 1> s;
    s.ReDim(3);
    s(3) = "c";
    s(1) = "a";
    // Growing keeps the old elements at their indexes and fills the new ones with empty strings;
    // shrinking below drops index 3, which then raises error 9.
    s.ReDimPreserve(5);
    EXPECT_EQ(s(1), "a");
    EXPECT_EQ(s(3), "c");
    EXPECT_EQ(s(5), "");
    s.ReDimPreserve(2);
    EXPECT_EQ(s(1), "a");
    EXPECT_EQ(ErrorOf([&] { s(3); }), 9);

    VbArray<bool, 3> b;
    b.ReDim(1, 2, 3);
    // Binding a bool& needs real bool elements in the array; the packed bits of std::vector<bool>
    // could not give one.
    bool& ref = b(1, 2, 3);
    ref = true;
    EXPECT_TRUE(b(1, 2, 3));
    int count = 0;
    b.ForEach([&](bool v) { count += v; });
    EXPECT_EQ(count, 1);
    EXPECT_EQ(b.size(), 2u * 3u * 4u);
    b.Erase();
    EXPECT_FALSE(b.IsAllocated());
}
