#pragma once
// The regular-expression object: a pattern with case and global switches, run over a text.
// Pattern syntax (\b, \w, \d, classes, alternation, groups) is that of QRegularExpression; \w and
// \b know ASCII letters, digits and "_" only.

#include <QString>
#include <vector>

namespace platform {

class RegExp {
public:
    struct Match {
        int FirstIndex = 0;  // 0-based position in the text (UTF-16 units)
        int Length = 0;
        QString Value;
    };

    QString Pattern;
    bool IgnoreCase = false;
    bool Global = false;  // false: only the first match counts

    // The matches in text order; at most one unless Global. An invalid pattern raises error 5.
    std::vector<Match> Execute(const QString& text) const;
    // True when the pattern matches somewhere in text. An invalid pattern raises error 5.
    bool Test(const QString& text) const;
    // text with the first match (every match when Global) replaced. In replacement, $1..$99 stand
    // for a group, $& for the match, $` and $' for the text before and after it, $$ for "$".
    // An invalid pattern raises error 5.
    QString Replace(const QString& text, const QString& replacement) const;
};

}  // namespace platform
