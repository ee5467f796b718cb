// The regular-expression object: whole words, letter case, first or all matches, replacement.
#include "platform/runtime/RegExp.h"
#include "platform/runtime/RunError.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// "value@index" for every match, joined by blanks.
std::string Found(const RegExp& re, const QString& text)
{
    QStringList parts;
    // The two checks tie each match's fields to the text itself, so the rows below need to compare
    // only value and index. No match leaves the list empty, which joins to "".
    for (const RegExp::Match& m : re.Execute(text)) {
        EXPECT_EQ(m.Length, m.Value.size());
        EXPECT_EQ(text.mid(m.FirstIndex, m.Length), m.Value);
        // The second arg also scans what the first put in, so a matched value must hold no marker
        // such as %1.
        parts << QStringLiteral("%1@%2").arg(m.Value).arg(m.FirstIndex);
    }
    return parts.join(' ').toStdString();
}

RegExp Make(const QString& pattern, bool ignoreCase, bool global)
{
    RegExp re;
    re.Pattern = pattern;
    re.IgnoreCase = ignoreCase;
    re.Global = global;
    return re;
}

}  // namespace

TEST(RegExp, Execute)
{
    // ERRORS at 35 is the decoy: its S leaves no word boundary after ERROR, so the whole-word rows
    // skip it and first match at 42, 48 or 54.
    const QString log = "SOLVER STATUS 1 Normal Completion; ERRORS Error error ERROR";
    const struct {
        const char* pattern;
        bool ignoreCase;
        bool global;
        const char* found;
    } cases[] = {
        {"\\bSTATUS\\b", false, true, "STATUS@7"},
        {"\\bSOLVER STATUS\\b", false, true, "SOLVER STATUS@0"},
        {"\\bNormal completion\\b", false, true, ""},
        {"\\bNormal completion\\b", true, true, "Normal Completion@16"},
        {"\\bError\\b", false, true, "Error@42"},
        {"\\bERROR\\b", false, true, "ERROR@54"},
        {"\\berror\\b", true, true, "Error@42 error@48 ERROR@54"},
        {"\\berror\\b", true, false, "Error@42"},
        {"[A-Z]\\w*", false, false, "SOLVER@0"},
        {"\\d|STATUS", false, true, "STATUS@7 1@14"},
        {"missing", false, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(Make(c.pattern, c.ignoreCase, c.global), log), c.found) << c.pattern;

    // Positions count UTF-16 units; \w knows ASCII word characters only.
    EXPECT_EQ(Found(Make("\\w+", false, true), QString::fromUtf8("café x_1")), "caf@0 x_1@5");
}

TEST(RegExp, TestAndReplace)
{
    EXPECT_TRUE(Make("\\bERROR\\b", false, false).Test("an ERROR here"));
    EXPECT_FALSE(Make("\\bERROR\\b", false, false).Test("ERRORS"));

    const struct {
        const char* pattern;
        bool global;
        const char* replacement;
        // All rows work on "a@b c@d". With "<$`|$'>" the first @ becomes "<a|b c@d>", between the
        // a and the "b c@d" that stay. $9 names a group the pattern lacks, so it stays as text.
        const char* result;
    } cases[] = {
        {"(\\w+)@(\\w+)", false, "$2 at $1", "b at a c@d"},
        {"(\\w+)@(\\w+)", true, "[$&]", "[a@b] [c@d]"},
        {"@", true, "$$", "a$b c$d"},
        {"@", false, "<$`|$'>", "a<a|b c@d>b c@d"},
        {"(\\w)@", true, "$9$1", "$9ab $9cd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Make(c.pattern, false, c.global).Replace("a@b c@d", c.replacement), c.result) << c.pattern;
}

TEST(RegExp, InvalidPatternRaisesError5)
{
    // Made outside the try: setting a bad pattern must not throw, only using it.
    const RegExp re = Make("(unclosed", false, true);
    // The unary plus turns each lambda into a plain function pointer; without it the three types
    // differ and the list has no common element type.
    for (auto call : {+[](const RegExp& r) { r.Execute("x"); }, +[](const RegExp& r) { r.Test("x"); },
                      +[](const RegExp& r) { r.Replace("x", "y"); }}) {
        try {
            call(re);
            ADD_FAILURE() << "no error";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}
