// Columns, rows, colours and the row sort.

#include "listview/control/ListData.h"
#include "platform/runtime/RunError.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace lorvax;

namespace {

// A result of 0 means that no RunError was raised, so a call that wrongly succeeds never matches
// an expected error number.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::RunError& e) {
        return e.number();
    }
    return 0;
}

// Column 0 takes the texts and column 1 each row's original position, which lets a sort test see
// how rows with equal texts were moved. The column count is set first because the loop writes both
// cells of each new row.
ListItemCollection Rows(const QStringList& texts)
{
    ListItemCollection rows;
    rows.SetColumnCount(2);
    for (int i = 0; i < texts.size(); ++i) {
        ListItem& r = rows.AddItem(-1);
        r.Text[0] = texts[i];
        r.Text[1] = QString::number(i);
    }
    return rows;
}

QStringList Texts(const ListItemCollection& rows, int c)
{
    QStringList out;
    for (int i = 0; i < rows.ItemCount(); ++i)
        out << rows.Item(i).Text[c];
    return out;
}

}  // namespace

TEST(ListColumns, KeysPositionsAndErrors)
{
    ColumnCollection cols;
    cols.Add(QStringLiteral("a"));
    try {
        cols.Add(QStringLiteral("A"));
        FAIL();
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.number(), 300);
        EXPECT_EQ(e.description(), QStringLiteral("Key is not unique in the collection!"));
    }
    cols.Add(QString());
    // An empty key is allowed once; it counts as a key like the others, so a second one is a
    // duplicate.
    EXPECT_EQ(ErrorOf([&] { cols.Add(QString()); }), 300);
    cols.Add(QStringLiteral("2"));
    EXPECT_EQ(cols.Count(), 3);
    // Text that reads as a number is a position, never a key.
    EXPECT_EQ(cols.Item(QStringLiteral("2")).key, QStringLiteral("2"));
    // The columns are now "a", the empty key and "2", so "1" read as a position finds the empty
    // key.
    EXPECT_EQ(cols.Item(QStringLiteral("1")).key, QString());
    // Comparing addresses shows that the lookup ignores case and returns the stored column itself.
    EXPECT_EQ(&cols.Item(QStringLiteral("A")), &cols.At(0));
    EXPECT_EQ(ErrorOf([&] { cols.Remove(QStringLiteral("zz")); }), 9);
    EXPECT_EQ(ErrorOf([&] { cols.Item(3); }), 9);
    EXPECT_EQ(ErrorOf([&] { cols.Remove(-1); }), 9);
    EXPECT_EQ(cols.Count(), 3);
    cols.Remove(QStringLiteral("a"));
    EXPECT_EQ(cols.At(0).key, QString());
}

TEST(ListRows, CapacityInsertMoveRemove)
{
    ListItemCollection rows;
    rows.SetColumnCount(1);
    EXPECT_EQ(rows.Capacity(), 1000);
    for (int i = 0; i < 1000; ++i)
        rows.AddItem(-1);
    // The capacity grows by half as soon as the row count reaches it: 1000 + 500 = 1500, then 1500
    // + 750 = 2250. Clear drops the rows but keeps the capacity.
    EXPECT_EQ(rows.Capacity(), 1500);   // the 1000th row
    for (int i = 1000; i < 1500; ++i)
        rows.AddItem(-1);
    EXPECT_EQ(rows.Capacity(), 2250);
    rows.Clear();
    EXPECT_EQ(rows.Capacity(), 2250);
    EXPECT_EQ(rows.ItemCount(), 0);

    rows = Rows({"A", "B", "C"});
    rows.AddItem(0).Text[0] = QStringLiteral("N");
    EXPECT_EQ(Texts(rows, 0), QStringList({"N", "A", "B", "C"}));
    rows = Rows({"A", "B", "C"});
    // The row is taken out and put back so that it ends at the target index: A leaves position 0
    // and lands at 2, behind C.
    rows.MoveItem(0, 2);
    EXPECT_EQ(Texts(rows, 0), QStringList({"B", "C", "A"}));
    rows = Rows({"A", "B", "C"});
    rows.MoveItem(2, 0);
    EXPECT_EQ(Texts(rows, 0), QStringList({"C", "A", "B"}));
    // Indices outside the rows are refused, not followed into memory.
    for (auto f : std::vector<std::function<void()>>{[&] { rows.Item(3); }, [&] { rows.Item(-1); },
                                                      [&] { rows.MoveItem(0, 3); }, [&] { rows.MoveItem(-1, 0); },
                                                      [&] { rows.AddItem(4); }, [&] { rows.RemoveItem(3); }})
        EXPECT_EQ(ErrorOf(f), 9);
    EXPECT_EQ(rows.ItemCount(), 3);
}

TEST(ListSort, GapsOrdersAndLocale)
{
    // Gaps follow 1, 4, 13, each three times the last plus one, and start from the largest that
    // does not exceed the count. Ten rows start at 4, while 13 rows include 13 itself.
    EXPECT_EQ(ShellSortGaps(10), std::vector<int>({4, 1}));
    EXPECT_EQ(ShellSortGaps(13), std::vector<int>({13, 4, 1}));
    EXPECT_EQ(ShellSortGaps(1), std::vector<int>({1}));

    // Equal keys: the sort is not stable, and the order it leaves is fixed by its gaps.
    struct Case {
        QStringList in;
        int order;
        QStringList out;   // the rows' original positions after the sort
    } cases[] = {
        {{"b", "a", "b", "a", "a"}, 0, {"4", "1", "3", "2", "0"}},
        {{"b", "a", "b", "a", "a"}, 1, {"0", "2", "1", "3", "4"}},
    };
    // Five rows use gaps 4 and 1. Ascending, gap 4 swaps rows 0 and 4, giving 4 1 2 3 0; gap 1
    // then moves row 3 before row 2, giving 4 1 3 2 0. A stable sort would leave 1 3 4 0 2.
    for (const Case& c : cases) {
        ListItemCollection rows = Rows(c.in);
        rows.Sort(0, c.order);
        EXPECT_EQ(Texts(rows, 1), c.out) << c.order;
    }

    // The expected orders depend on the collation of the default locale, which is shared by the
    // whole process and is therefore set back after the loop.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct TextCase {
        QStringList in;
        int order;
        QStringList out;
    } texts[] = {
        {{"b", "A", "c"}, 0, {"A", "b", "c"}},
        {{"b", "A", "c"}, 1, {"c", "b", "A"}},
        {{"10", "9", "100"}, 0, {"10", "100", "9"}},
        {{"ab", "a1", "a~", "A2"}, 0, {"a~", "a1", "A2", "ab"}},
    };
    // Numbers sort as text, so "100" comes before "9". Punctuation comes before digits and digits
    // before letters, with case not separating "a1" from "A2".
    for (const TextCase& c : texts) {
        ListItemCollection rows = Rows(c.in);
        rows.Sort(0, c.order);
        EXPECT_EQ(Texts(rows, 0), c.out) << c.in.join(',').toStdString();
    }
    QLocale::setDefault(QLocale::c());

    // A column outside the list, or no rows: nothing happens.
    ListItemCollection rows = Rows({"b", "a"});
    // Rows makes columns 0 and 1, so 2 is the first index past the end.
    rows.Sort(2, 0);
    rows.Sort(-1, 0);
    EXPECT_EQ(Texts(rows, 0), QStringList({"b", "a"}));
    ListItemCollection none;
    none.Sort(0, 0);
}

TEST(ListColour, TranslationBrushAndPen)
{
    Color c;
    EXPECT_EQ(c.RGBColor, -1);
    // The second argument asks for a brush and the third for a pen. A set top bit makes the low
    // part a system colour index, here 5.
    EXPECT_TRUE(c.SetColor(0x80000005, true, false));
    EXPECT_TRUE(c.GotGDIBrush);
    EXPECT_FALSE(c.GotGDIPen);
    EXPECT_EQ(c.GDIBrush.color, platform::GetSysColor(5));
    EXPECT_TRUE(c.SetColor(0x00FDD98E, false, true));
    EXPECT_EQ(c.RGBColor, 0xFDD98E);
    EXPECT_TRUE(c.GotGDIPen);
    // Each SetColor replaces the earlier state: the brush made above is gone because this call
    // asked only for a pen.
    EXPECT_FALSE(c.GotGDIBrush);
    // The first refused value follows a valid colour with a pen, so it shows that a failed call
    // also clears what was there before.
    for (quint32 bad : {0xFFFFFFFFu, 0x800000FFu, 0x12345678u}) {
        EXPECT_FALSE(c.SetColor(bad, true, true));
        EXPECT_EQ(c.RGBColor, -1);
        EXPECT_FALSE(c.GotGDIBrush || c.GotGDIPen);
    }
}
