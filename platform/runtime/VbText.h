#pragma once
// The language runtime's number conversions. Every writer and reader of the system's files
// converts through these, so that numbers look exactly as the original program wrote them.

#include <QLocale>
#include <QString>
#include <cstddef>
#include <string_view>

namespace platform {

// Longest text ValueTextChars can write (sign, 15 digits, separator, exponent), with room to spare.
constexpr std::size_t kValueTextMax = 32;

// The line end of the texts the program writes and copies.
inline const QString vbCrLf = QStringLiteral("\r\n");

// The general text of a double: rounded to 15 significant digits (ties to even), "." as the
// decimal separator whatever the locale, no trailing zeros, "0" before the separator below 1,
// exponent form from 1E+15 upward and for small magnitudes that would need more than 15
// digits after the separator ("1E-20", "1.23456789012345E-05"); never "-0".
QString ValueText(double v);
// The same into a caller's buffer of at least kValueTextMax bytes; returns the length written.
std::size_t ValueTextChars(double v, char* out);

// The value text as the runtime shows a number to the user: the same digits and exponent form,
// with the locale's decimal separator ("0,25" in de_DE); no group separators.
QString LocaleValueText(double v, const QLocale& locale = QLocale());

// Str: the value text with a leading blank for a value that is not negative (" 3", "-1").
QString Str(double v);

// Val: reads the leading number of a text with "." as the decimal separator and stops at the
// first character that cannot continue it ("12,5" gives 12). Blanks, tabs and line feeds are
// skipped anywhere, every other blank (QChar::isSpace: a no-break space, a vertical tab, a form
// feed, an ideographic space) before the number too, as the number tests trim it; "&H" and "&O" prefixes read hexadecimal and octal whole numbers; a text
// without a number gives 0. A number beyond the range of a double raises error 6.
double Val(const QString& text);

// The stricter reader of numbers in the case file: the longest leading part of the text that
// forms a decimal number ([sign] digits [. digits] [E [sign] digits], "." as the separator).
// Nothing is skipped and there are no "&H"/"&O" or "D"-exponent forms, so " 7" and "&H10" give
// 0 and "1 2" gives 1; a text that does not begin with a number gives 0. A number beyond the
// range of a double raises error 6.
double LeadingDecimal(const QString& text);
// The same rule on the Windows-1252 bytes of such a text, without decoding them.
double LeadingDecimalOfBytes(std::string_view bytes);

// CDbl of a text: the whole text (blanks around it allowed) must be a number with "." as the
// decimal separator, else error 13.
double CDbl(const QString& text);
// True when CDbl would succeed.
bool IsNumeric(const QString& text);

// Numbers as the user sees them: grid cells and text boxes show numbers in the user's locale, and
// every reading of such a text uses the same locale. Files keep the "."-only forms above; under
// the C locale these give the same results as those.
//
// The number test of a typed cell: blanks around (every blank that QString::trimmed removes; a
// zero-width space is no blank), an optional sign, digits with at most one
// decimal separator of the locale, an optional exponent (E or D, optional sign, digits). A group
// separator is no part of a number here ("1,000" is not a number in the C locale, and is 1 in one
// whose decimal separator is ","); the empty text is no number, nor is one beyond the range of a
// double ("1E+400").
bool IsCellNumber(const QString& text, const QLocale& locale = QLocale());
// CDbl in the locale: the value of a text that passes IsCellNumber, else error 13.
double LocaleCDbl(const QString& text, const QLocale& locale = QLocale());
// Val in the locale: the leading number of a text, read with the locale's decimal separator in
// place of "." (blanks skipped, 0 when the text does not start with a number).
double LocaleVal(const QString& text, const QLocale& locale = QLocale());

// Conversions to 16- and 32-bit integers: halves go to the even neighbour; a result outside
// the type's range raises error 6.
int CInt(double v);
int CLng(double v);
// The same of a text: error 13 when it is not a number, error 6 when out of range.
int CInt(const QString& text);
int CLng(const QString& text);

// Int: the largest whole number not above v. Fix: v with its fraction cut off.
double Int(double v);
double Fix(double v);
// a Mod b: both operands rounded to 32-bit integers first; the result has the sign of a.
// b rounding to 0 raises error 11.
int Mod(double a, double b);

// v rounded to `places` decimal places, a tie going to the even digit (2.5 to 2, 0.125 to 0.12).
// Negative places raise error 5.
double RoundHalfEven(double v, int places = 0);

// Format of a number with a digit pattern such as "#######.000", "#######.0" or "0.00":
// "0" forces a digit, "#" shows one only when needed (so 0.5 with "#######.000" is ".500"),
// "." places the locale's decimal separator, "," between digit placeholders groups thousands.
// Rounding is half away from zero on the 15-digit value, as the runtime's Format does.
// An empty pattern gives the locale's general number text.
QString Format(double v, const QString& pattern, const QLocale& locale = QLocale());

// The numeric test of typed text in the user's locale: blanks around it allowed, a sign before or
// after the number, the locale's decimal separator, its group separator between digits of the
// whole part, an exponent ("1,5E+3" in a comma locale), or "&H" / "&O" whole numbers.
bool IsNumeric(const QString& text, const QLocale& locale);
// The number such a text holds; 0 for a text that fails the test.
double LocaleValue(const QString& text, const QLocale& locale);

// Format of a text with a number pattern, as typed text is formatted when an input box loses the
// focus. The pattern is made of the placeholders "0" and "#", one "." (the locale's decimal
// separator), "," (thousands grouping, or, right before the separator or the end, division by
// 1000 per comma), "%" (the value times 100, the sign shown where it stands) and an exponent part
// "E+0", "E-0", "e+0", "e-0"; or it is one of the named formats "General Number", "Currency",
// "Fixed", "Standard", "Percent", "Scientific", "Yes/No", "True/False", "On/Off" (any case).
// An empty pattern, any other pattern, and a text that is not a number in the locale leave the
// text unchanged.
QString Format(const QString& text, const QString& pattern, const QLocale& locale = QLocale());

}  // namespace platform
