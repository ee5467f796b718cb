// The list-file reader of the combo box: the system's own list file, line-feed-only files, every
// truncation of a file and random bytes. Run under AddressSanitizer and UBSan as well.
#include "controls/inputs/combobox/modComboList.h"

#include <gtest/gtest.h>
#include <random>

using namespace zeltan;

namespace {

// Feeds byte arrays to ComboList and to its line reader, ListFileLines, and checks the items and
// codes that come out. An accepted load replaces the list, and a refused one must leave it
// untouched. FileBytes turns a loaded list back into text. The last test looks for crashes and
// broken limits rather than exact results, so it gains most from a build with sanitizers.
const QByteArray kListFile = QByteArrayLiteral("\r\n; fuels of the region\r\n12=Coal\r\n14=Gas\r\n");

}  // namespace

TEST(ListFile, ReadsCodesAndSkipsCommentsAndEmptyLines)
{
    ComboList list;
    // This item must be gone after the load, which shows that loading replaces the list and does
    // not append.
    list.AddItem(QStringLiteral("old"), std::nullopt);
    ASSERT_TRUE(list.LoadFileBytes(kListFile));
    EXPECT_TRUE(list.TagCode());
    EXPECT_EQ(list.Items(), (QStringList{"Coal", "Gas"}));
    EXPECT_EQ(list.Code(0), "12");
    EXPECT_EQ(list.Code(1), "14");
    EXPECT_EQ(list.ListIndex(), -1);
    // Written back: code, "=", text, CR LF.
    EXPECT_EQ(list.FileBytes(), QByteArrayLiteral("12=Coal\r\n14=Gas\r\n"));
}

TEST(ListFile, LineReaderRules)
{
    // A carriage return ends a line, and one at the very end adds no empty line. A comment shrinks
    // to its semicolon, the 10 characters beyond the 80th are dropped and not carried over, and
    // empty input still gives one empty line.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {";comment\r\n", {";"}},
        {"x\n\ny", {"xy"}},   // line feeds alone end no line
        {QByteArray(90, 'z'), {QString(80, 'z')}},
        {"", {""}},
    };
    for (const auto& k : cases) {
        ListFileLines reader(QString::fromLatin1(k.bytes));
        QStringList got;
        // The condition asks whether a line came, not whether it has text, so an empty line does
        // not end the loop.
        while (const auto line = reader.Next())
            got << *line;
        EXPECT_EQ(got, k.lines) << k.bytes.constData();
    }
    // A file with line feeds alone is one item: its first 80 characters, outside tag-code mode.
    QByteArray lf;
    // Ten names of 5 characters and ten of 6 make 110 without the line feeds, enough to pass the
    // limit of 80.
    for (int i = 0; i < 20; ++i)
        lf += "Item" + QByteArray::number(i) + "\n";
    ComboList list;
    ASSERT_TRUE(list.LoadFileBytes(lf));
    EXPECT_FALSE(list.TagCode());
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.Items()[0], QString::fromLatin1(QByteArray(lf).replace('\n', "").left(80)));
}

TEST(ListFile, RefusedFilesLeaveTheListAsItWas)
{
    // No bytes at all, a comment followed by a single character, and an "=" with neither code nor
    // text.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n;only a comment\r\nx\r\n"), QByteArray("=\r\n")}) {
        ComboList list;
        list.AddItem(QStringLiteral("keep"), std::nullopt);
        EXPECT_FALSE(list.LoadFileBytes(bytes)) << bytes.constData();
        EXPECT_EQ(list.Items(), QStringList{"keep"}) << bytes.constData();
    }
}

TEST(ListFile, TruncationsAndRandomBytesNeverBreakTheReader)
{
    QByteArray big = kListFile;
    // With the two fuels this makes 122 coded lines, more than the 100 positions, 0 to 99, that
    // LastCoded may report.
    for (int i = 0; i < 120; ++i)
        big += QByteArray::number(i) + "=Item " + QByteArray::number(i) + "\r\n";
    // Each prefix is tried, from empty to whole, so the cut also falls inside a code, after an "="
    // and between CR and LF.
    for (qsizetype n = 0; n <= big.size(); ++n) {
        ComboList list;
        if (list.LoadFileBytes(big.left(n))) {
            EXPECT_LE(list.LastCoded(), 99);
            for (int i = 0; i < list.ListCount(); ++i)
                (void)list.GetItem(std::min(i, 99));
        }
    }
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20261213);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes(int(random() % 400), '\0');
        for (char& c : bytes)
            c = char(random() % 4 == 0 ? "\r\n=;"[random() % 4] : random() % 256);
        ComboList list;
        if (list.LoadFileBytes(bytes)) {
            EXPECT_GE(list.ListCount(), 1);
            for (const QString& item : list.Items())
                EXPECT_LE(item.size(), 80);
            (void)list.FileBytes();
        }
    }
}
