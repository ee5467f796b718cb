/*
 * Runs a pattern over a text to list matches, test for one, or build a replaced copy. Each call
 * compiles the public fields afresh, so a changed pattern or switch counts from the next call and
 * no compiled state is shared. Replace walks the matches in order, copying the text between them
 * and passing each match to Expand for its replacement.
 */
#include "platform/runtime/RegExp.h"

#include "platform/runtime/RunError.h"

#include <QRegularExpression>

namespace platform {

namespace {

QRegularExpression Compile(const RegExp& re)
{
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (re.IgnoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression compiled(re.Pattern, options);
    // Raise does not return, so callers only ever get a valid expression.
    if (!compiled.isValid())
        Raise(errInvalidCall);
    return compiled;
}

// The replacement text for one match, with its $ forms expanded.
QString Expand(const QString& replacement, const QRegularExpressionMatch& m, const QString& text)
{
    QString out;
    const int groups = m.lastCapturedIndex();
    const int n = int(replacement.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = replacement[i];
        // A "$" that is the last character has nothing to introduce and stays as it is.
        if (c != QLatin1Char('$') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar next = replacement[i + 1];
        if (next == QLatin1Char('$')) {
            out += QLatin1Char('$');
            ++i;
        } else if (next == QLatin1Char('&')) {
            out += m.captured(0);
            ++i;
        } else if (next == QLatin1Char('`')) {
            out += text.left(m.capturedStart(0));
            ++i;
        } else if (next == QLatin1Char('\'')) {
            out += text.mid(m.capturedEnd(0));
            ++i;
        } else if (next.isDigit() && next.unicode() < 128) {
            // Two digits when they name a group, else one digit.
            int group = next.digitValue();
            int used = 1;
            if (i + 2 < n && replacement[i + 2].unicode() < 128 && replacement[i + 2].isDigit()) {
                const int two = group * 10 + replacement[i + 2].digitValue();
                // With 3 groups captured, "$12" gives 12, which is too high, so group 1 is used
                // and the "2" stays as text; "$03" gives 3 and takes both digits.
                if (two >= 1 && two <= groups) {
                    group = two;
                    used = 2;
                }
            }
            if (group >= 1 && group <= groups) {
                out += m.captured(group);
                // Skips the digits; the loop's own step passes the "$".
                i += used;
            } else {
                // Only the "$" is written here; the digit follows on the next pass, so "$0" stays
                // "$0".
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<RegExp::Match> RegExp::Execute(const QString& text) const
{
    const QRegularExpression re = Compile(*this);
    std::vector<Match> matches;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        matches.push_back(Match{int(m.capturedStart(0)), int(m.capturedLength(0)), m.captured(0)});
        if (!Global)
            break;
    }
    return matches;
}

bool RegExp::Test(const QString& text) const
{
    return Compile(*this).match(text).hasMatch();
}

QString RegExp::Replace(const QString& text, const QString& replacement) const
{
    const QRegularExpression re = Compile(*this);
    QString out;
    // End of the last match copied, so text from here on is still owed to the result.
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart(0) - last);
        out += Expand(replacement, m, text);
        last = m.capturedEnd(0);
        if (!Global)
            break;
    }
    // With no match, last is still 0 and the whole text comes back unchanged.
    out += text.mid(last);
    return out;
}

}  // namespace platform
