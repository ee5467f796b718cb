// The window-free parts of the input controls: the combo box's items and tag codes, the list
// box's store, sorting, word wrapping and scroll range, and the captioned box's key filter.
#include "controls/inputs/captionedinput/modKeyFilter.h"
#include "controls/inputs/combobox/modComboList.h"
#include "controls/inputs/listbox/modListItems.h"
#include "controls/inputs/listbox/modListScroll.h"
#include "platform/runtime/RunError.h"

#include <gtest/gtest.h>

using namespace zeltan;

TEST(ComboList, SplitTagItem)
{
    // Each row gives one input and the four parts expected of it. Only the first '=' splits, so
    // "a=b=c" has code "a" and text "b=c". Spaces go from both ends and from around the code and
    // text, but the item keeps its inner ones, as in "12 = Coal". When either side of the '=' is
    // empty there is no code, and item, code and text all hold what is left; "=" leaves three
    // empty strings.
    const struct {
        const char* s;
        const char* item;
        const char* code;
        const char* text;
        bool hasCode;
    } cases[] = {
        {"  12 = Coal  ", "12 = Coal", "12", "Coal", true},
        {"Coal", "Coal", "Coal", "Coal", false},
        {"=Coal", "Coal", "Coal", "Coal", false},
        {"Coal=", "Coal", "Coal", "Coal", false},
        {"a=b=c", "a=b=c", "a", "b=c", true},
        {"=", "", "", "", false},
        {"", "", "", "", false},
    };
    for (const auto& k : cases) {
        const TagItem t = SplitTagItem(QString::fromLatin1(k.s));
        EXPECT_EQ(t.item, QString::fromLatin1(k.item)) << k.s;
        EXPECT_EQ(t.code, QString::fromLatin1(k.code)) << k.s;
        EXPECT_EQ(t.text, QString::fromLatin1(k.text)) << k.s;
        EXPECT_EQ(t.hasCode, k.hasCode) << k.s;
    }
}

TEST(ComboList, ItemMembers)
{
    ComboList list;
    // Without an index an item goes to the end, while index 0 puts X ahead of A and B.
    list.AddItem(QStringLiteral("A"), std::nullopt);
    list.AddItem(QStringLiteral("B"), std::nullopt);
    list.AddItem(QStringLiteral("X"), 0);
    EXPECT_EQ(list.Items(), (QStringList{"X", "A", "B"}));
    EXPECT_EQ(list.ListIndex(), 0);
    list.AddItem(QStringLiteral("Y"), 7);    // beyond the end: appended
    list.AddItem(QStringLiteral("Z"), -3);   // below 0: inserted first
    EXPECT_EQ(list.Items(), (QStringList{"Z", "X", "A", "B", "Y"}));
    EXPECT_EQ(list.GetItem(std::nullopt), "Y");   // the last item, not the current one
    // Five items have the indexes 0 to 4, so 5 is refused with false. RemoveItem treats a bad
    // index differently and throws.
    EXPECT_FALSE(list.UpdateItem(QStringLiteral("no"), 5));
    EXPECT_TRUE(list.RemoveItem(std::nullopt));
    EXPECT_THROW(list.RemoveItem(9), platform::RunError);
    // Four are left of five: the removal without an index took one, and the call that threw took
    // none.
    EXPECT_EQ(list.ListCount(), 4);
    list.Clear();
    // On an empty list a removal without an index returns false instead of throwing, but choosing
    // index 0 still throws because no such item exists.
    EXPECT_FALSE(list.RemoveItem(std::nullopt));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_THROW(list.SetListIndex(0), platform::RunError);

    // Tag codes: codes stored beside the items, found again by SetTagCode.
    ComboList tags;
    // This overload switches tag codes on. The one called further down, with a code and a start
    // position, searches for an item.
    tags.SetTagCode(true);
    for (const char* item : {" 12 = Coal ", "14=Gas", "Oil", "12=Lignite"})
        tags.AddItem(QString::fromLatin1(item), std::nullopt);
    tags.AddItem(QStringLiteral("="), std::nullopt);   // adds nothing
    EXPECT_EQ(tags.Items(), (QStringList{"Coal", "Gas", "Oil", "Lignite"}));
    // GetItem joins the stored code and text with a bare '=', so the spaces of " 12 = Coal " are
    // gone. An item added without a code uses its text as the code, hence "Oil=Oil".
    EXPECT_EQ(tags.GetItem(0), "12=Coal");
    EXPECT_EQ(tags.GetItem(2), "Oil=Oil");
    tags.SetListIndex(0);
    EXPECT_EQ(tags.GetTagCode(), "12");
    // The start position is read and written by the search, so repeated calls walk through items
    // that share a code. From 0 the code 12 is found at Coal and start becomes 1; from 1 it is
    // found at Lignite, index 3, which is the last item, so start returns to 0. A code that is not
    // found clears the current item and start.
    int start = 0;
    EXPECT_TRUE(tags.SetTagCode(QStringLiteral(" 12 "), start));
    EXPECT_EQ(tags.ListIndex(), 0);
    EXPECT_EQ(start, 1);
    EXPECT_TRUE(tags.SetTagCode(QStringLiteral("12"), start));
    EXPECT_EQ(tags.ListIndex(), 3);
    EXPECT_EQ(start, 0);
    EXPECT_FALSE(tags.SetTagCode(QStringLiteral("99"), start));
    EXPECT_EQ(tags.ListIndex(), -1);
    EXPECT_EQ(start, 0);
    // An insertion moves the codes after it up; a removal moves them down.
    tags.AddItem(QStringLiteral("9=Wood"), 1);
    EXPECT_EQ(tags.GetItem(1), "9=Wood");
    EXPECT_EQ(tags.GetItem(2), "14=Gas");
    tags.RemoveItem(0);
    EXPECT_EQ(tags.GetItem(0), "9=Wood");
    EXPECT_EQ(tags.GetItem(1), "14=Gas");
    // One line for each item in list order, each ended by CR LF, the last one included. Oil is
    // written with its own text as the code.
    EXPECT_EQ(tags.FileBytes(), QByteArrayLiteral("9=Wood\r\n14=Gas\r\nOil=Oil\r\n12=Lignite\r\n"));
}

TEST(ListItems, ClampingAndSorts)
{
    ListItems store;
    store.ClampCurrent();
    EXPECT_EQ(store.current, 0);   // an empty store clamps to 0
    // Reads the store by reference, so each call gives the order of that moment.
    const auto texts = [&] {
        QStringList t;
        for (int i = 0; i < store.Count(); ++i)
            t << store.At(i).text;
        return t;
    };
    // Icon and bold are the same in all three rows, so only the texts can decide the order.
    for (const char* t : {"b", "A", "a"})
        store.Add({QString::fromLatin1(t), 0, false});
    // The sorts run one after the other on the same store, so each row starts from the order the
    // previous one left. Orders 2 and 0 leave the rows as they stood, -1 sorts up and 1 sorts
    // down. "A" stays ahead of "a" in both directions, since the two differ only in case and keep
    // the order they had.
    const struct {
        int order;
        QStringList result;
    } sorts[] = {{2, {"b", "A", "a"}}, {0, {"b", "A", "a"}}, {-1, {"A", "a", "b"}}, {1, {"b", "A", "a"}}};
    for (const auto& s : sorts) {
        store.Sort(s.order);
        EXPECT_EQ(texts(), s.result) << s.order;
    }
    // "a" before "a1"; the same text orders by its other parts ("False" before "True").
    ListItems more;
    more.Add({QStringLiteral("a1"), -1, false});
    more.Add({QStringLiteral("x"), -1, true});
    more.Add({QStringLiteral("a"), -1, false});
    more.Add({QStringLiteral("x"), -1, false});
    more.Add({QStringLiteral("y<%S%>7<%S%>True"), 3, false});   // a text holding the delimiter stays whole
    more.Sort(-1);
    EXPECT_EQ(more.At(0).text, "a");
    EXPECT_EQ(more.At(1).text, "a1");
    // The bold "x" was added before the plain one, so finding the plain one first shows that the
    // sort compared the bold flag and did not just keep the order of adding.
    EXPECT_FALSE(more.At(2).bold);
    EXPECT_TRUE(more.At(3).bold);
    EXPECT_EQ(more.At(4).text, "y<%S%>7<%S%>True");
    // The text contains what looks like an icon 7 and a bold flag of True. Icon 3 and bold false
    // show that the row's own values came through the sort.
    EXPECT_EQ(more.At(4).icon, 3);
    EXPECT_FALSE(more.At(4).bold);

    // With three rows the last valid index is 2, so 5 is pulled back to it.
    store.current = 5;
    store.ClampCurrent();
    EXPECT_EQ(store.current, 2);
    // An index equal to the count is already out of range here, unlike the combo box list, which
    // appends for an index beyond its end.
    EXPECT_THROW(store.Add({QStringLiteral("q")}, 3), platform::RunError);
    EXPECT_THROW(store.Remove(-1), platform::RunError);

    // The two ends may come in either order; 2 to 0 selects the same rows as 0 to 2.
    store.SelectRange(2, 0);
    EXPECT_EQ(store.selection, (QList<int>{0, 1, 2}));
    // Toggling takes 1 out, adds 5, then puts 1 back. The selection stays in ascending order, so 1
    // returns between 0 and 2 and not at the end.
    store.ToggleSelected(1);
    store.ToggleSelected(5);
    store.ToggleSelected(1);
    EXPECT_EQ(store.selection, (QList<int>{0, 1, 2, 5}));
}

TEST(ListItems, DelimitersAndWrapping)
{
    // Digits, spaces, hyphens and the accented Latin-1 letter count as delimiters; plain letters
    // and the underscore do not.
    for (const char* d : {"1", " ", "-", "\xe9"})
        EXPECT_TRUE(IsDelim(QString::fromLatin1(d))) << d;
    for (const char* d : {"Q", "q", "_"})
        EXPECT_FALSE(IsDelim(QString::fromLatin1(d))) << d;

    // Ten pixels a character.
    const auto width = [](const QString& s) { return int(s.size()) * 10; };
    // A line has to measure less than the width, not equal to it: at 40 pixels "abcdefgh" is cut
    // into threes, since four characters are exactly 40. A break at a space drops the space, so
    // "one two three" at 80 gives "one two" (70 pixels) and "three". Removing breaks joins the
    // parts with nothing between them, and an empty text gives no lines at all.
    const struct {
        const char* text;
        int width;
        bool removeBreaks;
        QStringList lines;
    } cases[] = {
        {"ab cd", 100, false, {"ab cd"}},                  // fits: the tail is kept
        {"ab cd", 40, false, {"ab", "cd"}},
        {"abcdefgh", 40, false, {"abc", "def", "gh"}},
        {"one two three", 80, false, {"one two", "three"}},
        {"ab\r\ncd", 100, true, {"abcd"}},
        {"x", 100, false, {"x"}},
        {"", 100, false, {}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(SplitToLines(QString::fromLatin1(k.text), k.width, k.removeBreaks, width), k.lines) << k.text;
}

TEST(ListScroll, RangePagesAndView)
{
    ScrollRange r;
    // Thirty items on ten rows can scroll to 20 at most. A page is half the rows, 5, and max is 20
    // + 5 - 1 = 24, because a scroll bar with a page size stops its thumb at max - page + 1.
    UpdateScrollRange(r, 30, 10, false);
    EXPECT_TRUE(r.shown);
    EXPECT_EQ(r.min, 0);
    EXPECT_EQ(r.max, 24);
    EXPECT_EQ(r.page, 5);
    EXPECT_EQ(r.MaxPos(), 20);
    EXPECT_TRUE(ScrollRequest(r, SB_BOTTOM));
    EXPECT_EQ(r.pos, 20);   // the last item on the last row
    // The result tells whether the position changed, so a line down at the end gives false.
    EXPECT_FALSE(ScrollRequest(r, SB_LINEDOWN));
    EXPECT_TRUE(ScrollRequest(r, SB_PAGEUP));
    EXPECT_EQ(r.pos, 15);
    EXPECT_TRUE(ScrollRequest(r, SB_LINEUP));
    EXPECT_EQ(r.pos, 14);
    EXPECT_FALSE(ScrollRequest(r, SB_THUMBPOSITION));
    // Thumb tracking takes its position from the third argument.
    EXPECT_TRUE(ScrollRequest(r, SB_THUMBTRACK, 3));
    EXPECT_TRUE(ScrollRequest(r, SB_TOP));
    EXPECT_EQ(r.pos, 0);
    // From position 0 the rows show items 0 to 9. Item 12 needs the smallest scroll that shows it,
    // 12 - 10 + 1 = 3.
    BringIntoView(r, 12, 10, 10);
    EXPECT_EQ(r.pos, 3);    // the last visible row
    BringIntoView(r, 1, 10, 10);
    EXPECT_EQ(r.pos, 1);    // the top row

    // Ten items fit on ten rows, so there is nothing to scroll. The last argument decides what
    // becomes of the bar: true hides it, false keeps it shown but disabled.
    UpdateScrollRange(r, 10, 10, true);
    EXPECT_FALSE(r.shown);
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.pos, 0);
    UpdateScrollRange(r, 10, 10, false);
    EXPECT_TRUE(r.shown);
    EXPECT_FALSE(r.enabled);
}

TEST(KeyFilter, InputTypesAndCase)
{
    // Each row: input type, case, special characters, typed text, the text that results, beeps.
    const struct {
        int type;
        int charCase;
        const char* special;
        const char* typed;
        const char* result;
        int beeps;
    } cases[] = {
        {NumbersOnly, AsTyped, "", "12.5", "12.5", 0},
        {NumbersOnly, AsTyped, "", "1.2.3", "1.2.3", 0},
        {NumbersOnly, AsTyped, "", "-1,", "1", 2},
        {NumbersOnly, AsTyped, "-", "-5", "-5", 0},
        {ListedOnly, AsTyped, "ABC", "Aa", "A", 0},
        {AnyText, ProperCase, "", "new york", "New York", 0},
        {AnyText, ProperCase, "", "nEW", "NEW", 0},
        {LettersAndDigits, UpperCase, "", "a1.b", "A1.B", 0},
        {AnyText, 7, "", "ab1", "", 0},
        {LettersOnly, 7, "", "ab 1", " ", 1},
        {LettersAndDigits, 7, "", "a1", "1", 0},
        {LettersOnly, LowerCase, "", "AB c!", "ab c", 1},
        {LettersAndDigits, AsTyped, "", "a_b", "ab", 1},
    };
    // A new filter for each row keeps the settings of one row out of the next.
    for (const auto& k : cases) {
        KeyFilter f;
        f.InputType = k.type;
        f.CharCase = k.charCase;
        f.SpecialCharacter = QString::fromLatin1(k.special);
        QString text;
        int beeps = 0;
        for (const char c : QByteArray(k.typed)) {
            // Whether the text is still empty is passed with each key, as the filter itself is not
            // given the text.
            const KeyFilter::Result r = f.Filter(c, text.isEmpty());
            beeps += r.beep;
            // A code of 0 means that the key was dropped. A drop is not always a beep: the "a"
            // typed against the listed "ABC" vanishes silently, while "-" and "," in a number box
            // beep once each.
            if (r.code)
                text += QChar(r.code);
        }
        EXPECT_EQ(text, QString::fromLatin1(k.result)) << k.typed << " type " << k.type;
        EXPECT_EQ(beeps, k.beeps) << k.typed << " type " << k.type;
    }
    // Backspace always passes; Enter moves on with EnterExitKey and is dropped with a beep
    // without it; a code the host zeroed still beeps.
    for (int type = 0; type <= 4; ++type) {
        KeyFilter f;
        f.InputType = type;
        EXPECT_EQ(f.Filter(8, true).code, 8);
        f.EnterExitKey = true;
        EXPECT_TRUE(f.Filter(13, false).tab);
        f.EnterExitKey = false;
        const KeyFilter::Result enter = f.Filter(13, false);
        // Types 1 to 3 beep for a refused key, while 0 and 4 stay silent, so the same condition
        // serves for Enter and for a zeroed code.
        EXPECT_EQ(enter.beep, type >= 1 && type <= 3);
        EXPECT_EQ(f.Filter(0, false).beep, type >= 1 && type <= 3);
    }
}
