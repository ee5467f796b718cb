#include "platform/runtime/VbText.h"

#include "platform/runtime/RunError.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// The 15 significant digits of |v| (rounded, ties to even on the exact binary value) with
// trailing zeros removed, and the decimal exponent of the first digit.
struct Digits {
    char d[17];
    int count;     // significant digits kept, 1..15
    int exponent;  // value = 0.d1d2d3... * 10^(exponent + 1)
};

using Wide = unsigned __int128;

constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

Wide PowerOfTen(int k)  // k <= 38
{
    return k < 20 ? Wide(kPowersOfTen[k]) : Wide(kPowersOfTen[19]) * kPowersOfTen[k - 19];
}

// The digits of a normal a in [2^-26, 2^128) by exact integer arithmetic, which is much cheaper
// than a formatter's general path: a = m * 2^shift, and the 15 digits are m * 2^shift * 10^(14-e)
// rounded to a whole number, ties to even, with e the decimal exponent. Within these bounds the
// numerator and the denominator fit 128 bits. False outside them.
bool ExactDigits(double a, Digits& out)
{
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    const int e2 = biased - 1023;  // a in [2^e2, 2^(e2 + 1))
    if (biased == 0 || e2 < -26 || e2 > 127)
        return false;
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int shift = e2 - 52;
    // floor(e2 * log10(2)) exactly over the whole double range; e is that or one more.
    int e = (e2 * 78913) >> 18;
    const std::uint64_t low = kPowersOfTen[14], high = kPowersOfTen[15];
    for (;;) {
        const int p = 14 - e;
        Wide num = m;
        Wide den = 1;
        if (shift > 0)
            num <<= shift;
        if (p > 0)
            num *= PowerOfTen(p);
        else if (p < 0)
            den = PowerOfTen(-p);
        Wide n, rem;
        if (shift < 0 && den == 1) {
            n = num >> -shift;
            rem = num - (n << -shift);
            den = Wide(1) << -shift;
        } else {
            if (shift < 0)
                den <<= -shift;
            n = num / den;
            rem = num - n * den;
        }
        if (n >= high) {
            ++e;
            continue;
        }
        if (2 * rem > den || (2 * rem == den && (n & 1)))
            ++n;
        if (n == high) {
            n = low;
            ++e;
        }
        // Trailing zeros off (at most 14), then the digits two at a time from the last.
        std::uint64_t d = static_cast<std::uint64_t>(n);
        int count = 15;
        for (const int zeros : {8, 4, 2, 1}) {
            if (d % kPowersOfTen[zeros] == 0) {
                d /= kPowersOfTen[zeros];
                count -= zeros;
            }
        }
        int i = count;
        for (; d >= 100; d /= 100) {
            i -= 2;
            std::memcpy(out.d + i, kDigitPairs + 2 * (d % 100), 2);
        }
        if (d >= 10)
            std::memcpy(out.d + i - 2, kDigitPairs + 2 * d, 2);
        else
            out.d[i - 1] = static_cast<char>('0' + d);
        out.count = count;
        out.exponent = e;
        return true;
    }
}

Digits SignificantDigits(double a)
{
    Digits out{};
    if (ExactDigits(a, out))
        return out;
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    // buf holds d[.ddd]e±XX
    const char* p = buf;
    int n = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.')
            out.d[n++] = *p;
    int exp = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exp);
    while (n > 1 && out.d[n - 1] == '0')
        --n;
    out.count = n;
    out.exponent = exp;
    return out;
}

std::size_t WriteExponentForm(const Digits& g, char* out)
{
    char* o = out;
    *o++ = g.d[0];
    if (g.count > 1) {
        *o++ = '.';
        std::memcpy(o, g.d + 1, g.count - 1);
        o += g.count - 1;
    }
    *o++ = 'E';
    int e = g.exponent;
    *o++ = e < 0 ? '-' : '+';
    if (e < 0)
        e = -e;
    if (e < 10)
        *o++ = '0';
    o = std::to_chars(o, o + 4, e).ptr;
    return o - out;
}

std::size_t WritePlainForm(const Digits& g, char* out)
{
    char* o = out;
    const int e = g.exponent;
    if (e < 0) {
        *o++ = '0';
        *o++ = '.';
        for (int i = 0; i < -e - 1; ++i)
            *o++ = '0';
        std::memcpy(o, g.d, g.count);
        o += g.count;
        return o - out;
    }
    const int intDigits = e + 1;
    for (int i = 0; i < intDigits; ++i)
        *o++ = i < g.count ? g.d[i] : '0';
    if (g.count > intDigits) {
        *o++ = '.';
        std::memcpy(o, g.d + intDigits, g.count - intDigits);
        o += g.count - intDigits;
    }
    return o - out;
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Reads a whole number in the given radix after an "&H" or "&O" prefix, as the runtime does:
// a value that fits 16 bits is taken as a 16-bit integer, else as a 32-bit one.
double RadixValue(const QString& digits, int radix)
{
    quint64 v = 0;
    for (QChar c : digits) {
        const int d = c.isDigit() ? c.digitValue()
                      : (radix == 16 && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
                          ? c.toUpper().unicode() - 'A' + 10
                          : -1;
        if (d < 0 || d >= radix)
            break;
        v = v * radix + d;
        if (v > 0xFFFFFFFFull)
            Raise(errOverflow);
    }
    if (v <= 0xFFFF)
        return static_cast<qint16>(static_cast<quint16>(v));
    return static_cast<qint32>(static_cast<quint32>(v));
}

// Parses a plain decimal number ([sign] digits [. digits] [E|D [sign] digits]) at the start
// of s (ASCII), returning the number of characters used, or 0 when no digit was found. Without
// dExponent only "E" (either case) introduces an exponent.
std::size_t ParseDecimal(const char* s, std::size_t n, double& value, bool dExponent = true)
{
    const auto digit = [&](std::size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    std::size_t i = 0;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool digits = false;
    for (; digit(i); ++i)
        digits = true;
    if (i < n && s[i] == '.')
        for (++i; digit(i); ++i)
            digits = true;
    if (!digits)
        return 0;
    const std::size_t mantissa = i;
    bool dMark = false;
    if (i < n && (s[i] == 'e' || s[i] == 'E' || (dExponent && (s[i] == 'd' || s[i] == 'D')))) {
        std::size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t first = j;
        while (digit(j))
            ++j;
        if (j > first) {
            dMark = s[i] == 'd' || s[i] == 'D';
            i = j;
        }
    }
    // The number is read in place; only a "D" exponent is copied, to be read as "E".
    const std::size_t from = s[0] == '+' ? 1 : 0;
    std::string copy;
    const char* b = s + from;
    const char* e = s + i;
    if (dMark) {
        copy.assign(b, e);
        copy[mantissa - from] = 'e';
        b = copy.data();
        e = b + copy.size();
    }
    if (std::from_chars(b, e, value).ec == std::errc::result_out_of_range) {
        // Too large is an overflow; too small reads as 0.
        if (std::isinf(std::strtod(std::string(b, e).c_str(), nullptr)))
            Raise(errOverflow);
        value = 0.0;
    }
    return i;
}

double RoundToEven(double v)
{
    const double r = std::round(v);  // halves away from zero
    if (std::fabs(r - v) == 0.5)
        return 2.0 * std::round(v / 2.0);
    return r;
}

}  // namespace

std::size_t ValueTextChars(double v, char* out)
{
    if (std::isnan(v)) {
        std::memcpy(out, "NaN", 3);
        return 3;
    }
    if (std::isinf(v)) {
        if (v < 0) {
            std::memcpy(out, "-Infinity", 9);
            return 9;
        }
        std::memcpy(out, "Infinity", 8);
        return 8;
    }
    if (v == 0.0) {
        out[0] = '0';
        return 1;
    }
    char* o = out;
    if (v < 0) {
        *o++ = '-';
        v = -v;
    }
    const Digits g = SignificantDigits(v);
    bool exponentForm;
    if (g.exponent >= 15)
        exponentForm = true;
    else if (g.exponent < 0)
        exponentForm = (-g.exponent - 1) + g.count > 15;
    else
        exponentForm = false;
    o += exponentForm ? WriteExponentForm(g, o) : WritePlainForm(g, o);
    return o - out;
}

QString ValueText(double v)
{
    char buf[kValueTextMax];
    const std::size_t n = ValueTextChars(v, buf);
    return QString::fromLatin1(buf, static_cast<qsizetype>(n));
}

QString LocaleValueText(double v, const QLocale& locale)
{
    QString text = ValueText(v);
    const QString separator = locale.decimalPoint();
    if (separator != QLatin1String("."))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

QString Str(double v)
{
    char buf[kValueTextMax + 1];
    std::size_t n = ValueTextChars(v, buf + 1);
    if (buf[1] == '-')
        return QString::fromLatin1(buf + 1, static_cast<qsizetype>(n));
    buf[0] = ' ';
    return QString::fromLatin1(buf, static_cast<qsizetype>(n + 1));
}

double Val(const QString& text)
{
    // Blanks, tabs and line feeds do not count anywhere in the text, nor does any other blank
    // (a no-break space, a form feed, an ideographic space) before the number: the number tests
    // take such a text as its number, and so does the conversion.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!IsBlank(c) && !(s.isEmpty() && c.isSpace()))
            s += c;
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        if (kind == QLatin1Char('H'))
            return RadixValue(s.mid(2), 16);
        if (kind == QLatin1Char('O'))
            return RadixValue(s.mid(2), 8);
        return 0.0;
    }
    // Only ASCII can belong to the number; stop at the first other character.
    std::string ascii;
    ascii.reserve(s.size());
    for (QChar c : s) {
        if (c.unicode() > 127)
            break;
        ascii += static_cast<char>(c.unicode());
    }
    double value = 0.0;
    if (ParseDecimal(ascii.data(), ascii.size(), value) == 0)
        return 0.0;
    return value == 0.0 ? 0.0 : value;
}

double LeadingDecimalOfBytes(std::string_view bytes)
{
    // Windows-1252 decodes ASCII bytes to themselves and every other byte to a character outside
    // ASCII, where the text's number ends.
    std::size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) <= 127)
        ++ascii;
    double value = 0.0;
    if (ParseDecimal(bytes.data(), ascii, value, false) == 0)
        return 0.0;
    return value == 0.0 ? 0.0 : value;
}

double LeadingDecimal(const QString& text)
{
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 127)
            break;
        ascii += static_cast<char>(c.unicode());
    }
    double value = 0.0;
    if (ParseDecimal(ascii.data(), ascii.size(), value, false) == 0)
        return 0.0;
    return value == 0.0 ? 0.0 : value;
}

bool IsNumeric(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.size() >= 3 && t[0] == QLatin1Char('&')) {
        const QChar kind = t[1].toUpper();
        const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (!radix)
            return false;
        for (int i = 2; i < t.size(); ++i) {
            bool ok = false;
            QString(t[i]).toInt(&ok, radix);
            if (!ok)
                return false;
        }
        return true;
    }
    const QByteArray ascii = t.toLatin1();
    double value = 0;
    try {
        return ParseDecimal(ascii.constData(), static_cast<std::size_t>(ascii.size()), value) ==
               static_cast<std::size_t>(ascii.size());
    } catch (const RunError&) {
        return true;  // a number, but too large: converting it overflows
    }
}

double CDbl(const QString& text)
{
    if (!IsNumeric(text))
        Raise(errTypeMismatch);
    return Val(text);
}

namespace {

// The text with the locale's decimal separator turned into "." and a "." of the text (no
// decimal separator in this locale) turned into a character that ends a number.
QString ToPointDecimal(const QString& text, const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    if (point == QLatin1String("."))
        return text;
    QString s = text;
    s.replace(QLatin1Char('.'), QChar(0x1));
    s.replace(point, QLatin1String("."));
    return s;
}

}  // namespace

bool IsCellNumber(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    const QString point = locale.decimalPoint();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digitsAt = [&](qsizetype& k) {
        const qsizetype start = k;
        while (k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'))
            ++k;
        return k > start;
    };
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    bool digits = digitsAt(i);
    if (i < n && !point.isEmpty() && t.mid(i, point.size()) == point) {
        i += point.size();
        digits = digitsAt(i) || digits;
    }
    if (!digits)
        return false;
    const bool exponent = i < n && QStringLiteral("eEdD").contains(t[i]);
    if (exponent) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        if (!digitsAt(i))
            return false;
    }
    if (i != n)
        return false;
    // A number beyond the range of a double is no number a cell or a box can hold. Without an
    // exponent, fewer than 309 digits never reach beyond it.
    if (!exponent && n < 309)
        return true;
    try {
        Val(ToPointDecimal(t, locale));
    } catch (const RunError& e) {
        if (e.number() == errOverflow)
            return false;
        throw;
    }
    return true;
}

double LocaleCDbl(const QString& text, const QLocale& locale)
{
    if (!IsCellNumber(text, locale))
        Raise(errTypeMismatch);
    return Val(ToPointDecimal(text, locale));
}

double LocaleVal(const QString& text, const QLocale& locale)
{
    return Val(ToPointDecimal(text, locale));
}

int CInt(double v)
{
    if (std::isnan(v))
        Raise(errOverflow);
    const double r = RoundToEven(v);
    if (r < -32768.0 || r > 32767.0)
        Raise(errOverflow);
    return static_cast<int>(r);
}

int CLng(double v)
{
    if (std::isnan(v))
        Raise(errOverflow);
    const double r = RoundToEven(v);
    if (r < -2147483648.0 || r > 2147483647.0)
        Raise(errOverflow);
    return static_cast<int>(r);
}

int CInt(const QString& text)
{
    return CInt(CDbl(text));
}

int CLng(const QString& text)
{
    return CLng(CDbl(text));
}

double Int(double v)
{
    return std::floor(v);
}

double Fix(double v)
{
    return std::trunc(v);
}

int Mod(double a, double b)
{
    const int ia = CLng(a);
    const int ib = CLng(b);
    if (ib == 0)
        Raise(errDivisionByZero);
    if (ib == -1)
        return 0;
    return ia % ib;
}

double RoundHalfEven(double v, int places)
{
    if (places < 0)
        Raise(errInvalidCall);
    if (!std::isfinite(v) || places > 22)
        return v;
    if (places == 0) {
        // To whole numbers (every conversion of twips to pixels): no scaling, no power to take.
        if (std::fabs(v) >= 9007199254740992.0)
            return v;
        const double r = RoundToEven(v);
        return r == 0.0 ? 0.0 : r;
    }
    const double scale = std::pow(10.0, places);
    const double scaled = v * scale;
    if (std::fabs(scaled) >= 9007199254740992.0)  // already whole at this scale
        return v;
    const double r = RoundToEven(scaled) / scale;
    return r == 0.0 ? 0.0 : r;
}

QString Format(double v, const QString& pattern, const QLocale& locale)
{
    if (pattern.isEmpty()) {
        QString t = ValueText(v);
        if (locale.decimalPoint() != QLatin1String("."))
            t.replace(QLatin1Char('.'), locale.decimalPoint());
        return t;
    }
    // Split the pattern into its integer and fraction placeholders.
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    int minInt = 0;
    bool grouping = false;
    QString prefix;
    bool seenDigit = false;
    for (QChar c : intPart) {
        if (c == QLatin1Char('0')) {
            ++minInt;
            seenDigit = true;
        } else if (c == QLatin1Char('#')) {
            seenDigit = true;
        } else if (c == QLatin1Char(',') && seenDigit) {
            grouping = true;
        } else if (!seenDigit) {
            prefix += c;
        }
    }
    int minFrac = 0, maxFrac = 0;
    QString suffix;
    for (QChar c : fracPart) {
        if (c == QLatin1Char('0')) {
            ++maxFrac;
            minFrac = maxFrac;
        } else if (c == QLatin1Char('#')) {
            ++maxFrac;
        } else {
            suffix += c;
        }
    }

    // Decimal digits of |v| at 15 significant digits, then rounded half away from zero at maxFrac.
    const bool negative = v < 0;
    const double a = std::fabs(v);
    std::string intDigits, fracDigits;
    if (a != 0.0 && std::isfinite(a)) {
        const Digits g = SignificantDigits(a);
        std::string all(g.d, g.count);  // digits of 0.d1d2.. * 10^(exponent+1)
        int pointPos = g.exponent + 1;  // digits before the separator
        if (pointPos <= 0) {
            all.insert(0, static_cast<std::size_t>(-pointPos), '0');
            pointPos = 0;
        }
        if (static_cast<int>(all.size()) < pointPos)
            all.append(static_cast<std::size_t>(pointPos - all.size()), '0');
        intDigits = all.substr(0, pointPos);
        fracDigits = all.substr(pointPos);
        if (static_cast<int>(fracDigits.size()) > maxFrac) {
            const bool up = fracDigits[maxFrac] >= '5';
            fracDigits.resize(maxFrac);
            if (up) {
                std::string digits = intDigits + fracDigits;
                int i = static_cast<int>(digits.size()) - 1;
                for (; i >= 0; --i) {
                    if (digits[i] == '9') {
                        digits[i] = '0';
                    } else {
                        ++digits[i];
                        break;
                    }
                }
                if (i < 0) {
                    digits.insert(digits.begin(), '1');
                    intDigits = digits.substr(0, intDigits.size() + 1);
                } else {
                    intDigits = digits.substr(0, intDigits.size());
                }
                fracDigits = digits.substr(intDigits.size());
            }
        }
    }
    // Drop optional trailing fraction digits and leading integer zeros.
    while (static_cast<int>(fracDigits.size()) > minFrac && !fracDigits.empty() && fracDigits.back() == '0')
        fracDigits.pop_back();
    while (static_cast<int>(fracDigits.size()) < minFrac)
        fracDigits.push_back('0');
    std::size_t lead = 0;
    while (lead < intDigits.size() && intDigits[lead] == '0')
        ++lead;
    intDigits.erase(0, lead);
    while (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(intDigits.begin(), '0');

    QString intText = QString::fromLatin1(intDigits.data(), static_cast<qsizetype>(intDigits.size()));
    if (grouping && intText.size() > 3) {
        const QString sep = locale.groupSeparator();
        for (qsizetype i = intText.size() - 3; i > 0; i -= 3)
            intText.insert(i, sep);
    }
    const bool isZero = intDigits.find_first_not_of('0') == std::string::npos &&
                        fracDigits.find_first_not_of('0') == std::string::npos;
    QString out;
    if (negative && !isZero)
        out += QLatin1Char('-');
    out += prefix;
    out += intText;
    if (dot >= 0)  // the separator stands even without fraction digits, as "5." of "#.##"
        out += locale.decimalPoint() + QString::fromLatin1(fracDigits.data(), static_cast<qsizetype>(fracDigits.size()));
    out += suffix;
    return out;
}

// ---- Typed numbers in the user's locale ---------------------------------------------------------

namespace {

// The number of a typed text in C form ("-1234.5e3"), or empty when the text is no number.
QString LocaleNumberText(const QString& text, const QLocale& locale)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.startsWith(QLatin1Char('&')))
        return IsNumeric(t) ? QString::number(Val(t), 'g', 17) : QString();
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    QString sign;
    auto takeSign = [&](bool atStart) {
        for (const QString& s : {minus, QStringLiteral("-"), plus, QStringLiteral("+")}) {
            if (s.isEmpty())
                continue;
            if (atStart ? t.startsWith(s) : t.endsWith(s)) {
                sign = (s == minus || s == QLatin1String("-")) ? QStringLiteral("-") : QString();
                t = atStart ? t.mid(s.size()).trimmed() : t.left(t.size() - s.size()).trimmed();
                return true;
            }
        }
        return false;
    };
    if (!takeSign(true))
        takeSign(false);
    QString out = sign;
    qsizetype i = 0;
    int digits = 0;
    while (i < t.size()) {
        if (t[i].isDigit() && t[i].unicode() < 128) {
            out += t[i++];
            ++digits;
        } else if (digits > 0 && !group.isEmpty() && t.mid(i, group.size()) == group && group != decimal) {
            i += group.size();
            if (i >= t.size() || !t[i].isDigit())
                return {};
        } else {
            break;
        }
    }
    if (i < t.size() && t.mid(i, decimal.size()) == decimal) {
        i += decimal.size();
        out += QLatin1Char('.');
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            out += t[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return {};
    if (i < t.size() && QStringLiteral("eEdD").contains(t[i])) {
        out += QLatin1Char('e');
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            out += t[i++];
        int expDigits = 0;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            out += t[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return {};
    }
    return i == t.size() ? out : QString();
}

// A number pattern split for Format of text; false when the pattern holds anything else.
struct NumberPattern {
    QString digits;       // the placeholders for Format(double, ...)
    double scale = 1;     // percent signs and scaling commas
    QString prefix, suffix;
    bool exponent = false;
    QChar expLetter;
    bool expPlus = false;
    int expDigits = 0;
};

bool ParsePattern(const QString& pattern, NumberPattern& p)
{
    QString body = pattern;
    const qsizetype e = body.indexOf(QRegularExpression(QStringLiteral("[eE][+-]")));
    if (e >= 0) {
        const QString exp = body.mid(e + 2);
        if (exp.isEmpty())
            return false;
        for (QChar c : exp) {
            if (c == QLatin1Char('0'))
                ++p.expDigits;
            else if (c != QLatin1Char('#'))
                return false;
        }
        p.exponent = true;
        p.expLetter = body[e];
        p.expPlus = body[e + 1] == QLatin1Char('+');
        body = body.left(e);
    }
    if (body.count(QLatin1Char('.')) > 1)
        return false;
    while (body.startsWith(QLatin1Char('%'))) {
        p.prefix += QLatin1Char('%');
        p.scale *= 100;
        body.remove(0, 1);
    }
    while (body.endsWith(QLatin1Char('%'))) {
        p.suffix += QLatin1Char('%');
        p.scale *= 100;
        body.chop(1);
    }
    bool anyDigit = false;
    for (QChar c : body) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            anyDigit = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char(','))
            return false;
    }
    if (!anyDigit)
        return false;
    // Commas right before the separator (or the end of the whole part) divide by 1000 each.
    qsizetype dot = body.indexOf(QLatin1Char('.'));
    if (dot < 0)
        dot = body.size();
    while (dot > 0 && body[dot - 1] == QLatin1Char(',')) {
        body.remove(dot - 1, 1);
        --dot;
        p.scale /= 1000;
    }
    p.digits = body;
    return true;
}

QString ExponentForm(double v, const NumberPattern& p, const QLocale& locale)
{
    const qsizetype dot = p.digits.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? p.digits : p.digits.left(dot);
    const int intPlaces = std::max<int>(1, int(whole.count(QLatin1Char('0')) + whole.count(QLatin1Char('#'))));
    int exp = 0;
    if (v != 0.0 && std::isfinite(v))
        exp = int(std::floor(std::log10(std::fabs(v)))) - (intPlaces - 1);
    QString mantissa;
    for (int attempt = 0; attempt < 2; ++attempt) {
        mantissa = Format(v / std::pow(10.0, exp), p.digits, locale);
        // Rounding may carry into one more whole digit (9.999 as 10.00): move the exponent on.
        const double m = std::fabs(LocaleValue(mantissa, locale));
        if (m < std::pow(10.0, intPlaces))
            break;
        ++exp;
    }
    QString expText = QString::number(std::abs(exp));
    while (expText.size() < std::max(p.expDigits, 1))
        expText.prepend(QLatin1Char('0'));
    const QString sign = exp < 0 ? QStringLiteral("-") : p.expPlus ? QStringLiteral("+") : QString();
    return mantissa + p.expLetter + sign + expText;
}

}  // namespace

bool IsNumeric(const QString& text, const QLocale& locale)
{
    return !LocaleNumberText(text, locale).isEmpty();
}

double LocaleValue(const QString& text, const QLocale& locale)
{
    const QString c = LocaleNumberText(text, locale);
    return c.isEmpty() ? 0.0 : Val(c);
}

QString Format(const QString& text, const QString& pattern, const QLocale& locale)
{
    if (pattern.isEmpty() || !IsNumeric(text, locale))
        return text;
    const double v = LocaleValue(text, locale);
    const QString named = pattern.toLower();
    if (named == QLatin1String("general number"))
        return Format(v, QString(), locale);
    if (named == QLatin1String("currency"))
        return locale.toCurrencyString(v, locale.currencySymbol(), 2);
    if (named == QLatin1String("yes/no"))
        return v != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (named == QLatin1String("true/false"))
        return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (named == QLatin1String("on/off"))
        return v != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    static const struct {
        const char* name;
        const char* pattern;
    } kNamed[] = {{"fixed", "0.00"}, {"standard", "#,##0.00"}, {"percent", "0.00%"}, {"scientific", "0.00E+00"}};
    QString custom = pattern;
    for (const auto& n : kNamed)
        if (named == QLatin1String(n.name))
            custom = QLatin1String(n.pattern);
    NumberPattern p;
    if (!ParsePattern(custom, p))
        return text;
    const double scaled = v * p.scale;
    const QString number = p.exponent ? ExponentForm(scaled, p, locale) : Format(scaled, p.digits, locale);
    if (number.startsWith(QLatin1Char('-')))
        return QStringLiteral("-") + p.prefix + number.mid(1) + p.suffix;
    return p.prefix + number + p.suffix;
}

}  // namespace platform
