// Every member of the list view through its dispatch identifier, and the dispatcher's errors.

#include "ListFixture.h"
#include "platform/runtime/RunError.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace lorvax;
using platform::DISPATCH_METHOD;
using platform::DISPATCH_PROPERTYGET;
using platform::DISPATCH_PROPERTYPUT;
using platform::DISPATCH_PROPERTYPUTREF;

namespace {

// Gives the number of the RunError that f raises, or 0 when f returns normally. An exception of
// another type passes through and fails the test.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::RunError& e) {
        return e.number();
    }
    return 0;
}

// The arguments are taken by value because Invoke needs a list it can write to. What a call writes
// back is lost with the copy, so a test of by-reference arguments has to call Invoke itself.
QVariant Get(ListView& lv, int id, QVariantList a = {}) { return lv.Invoke(id, DISPATCH_PROPERTYGET, a); }
// The new value is the last element of the list, after any index. Object properties need kind
// DISPATCH_PROPERTYPUTREF; the plain put is refused with error 450.
void Put(ListView& lv, int id, QVariantList a, int kind = DISPATCH_PROPERTYPUT) { lv.Invoke(id, kind, a); }
QVariant Call(ListView& lv, int id, QVariantList a = {}) { return lv.Invoke(id, DISPATCH_METHOD, a); }

}  // namespace

TEST(ListInvoke, PropertiesRoundTrip)
{
    auto lv = lvtest::MakeList(300, 200);
    // Columns come before rows: a row without columns raises error 31, and a column added while
    // there are rows raises 33.
    Call(*lv, DISPID_AddColumn, {QStringLiteral("k0"), QStringLiteral("Zero")});
    Call(*lv, DISPID_AddColumn, {QStringLiteral("k1")});
    EXPECT_EQ(Call(*lv, DISPID_AddItem, {-1, QStringLiteral("r0")}).toInt(), 0);
    EXPECT_EQ(Call(*lv, DISPID_AddItem, {}).toInt(), 1);

    // Properties with a value and no index: put, then get the same value back.
    struct Case {
        int id;
        QVariant value;
    } plain[] = {
        {DISPID_SelectedItem, 1}, {DISPID_ColumnsVisible, false}, {DISPID_Sortable, false},
        {DISPID_ItemsAutoSize, false}, {DISPID_PictureHeight, 20}, {DISPID_PictureWidth, 21},
        {DISPID_PicturesVisible, false}, {DISPID_ItemPaddingTop, 2}, {DISPID_ItemPaddingBottom, 3},
        {DISPID_ItemPaddingLeft, 6}, {DISPID_ItemPaddingRight, 7}, {DISPID_Checkboxes, true},
        {DISPID_OLEDropMode, 1}, {DISPID_SolidFocusRect, false}, {DISPID_BorderStyle, 2},
        {DISPID_Enabled, false}, {DISPID_ColumnsAutoSize, true}, {DISPID_Reorder, false},
        {DISPID_MultiSelect, false}, {DISPID_CheckboxColor, 0x123456}, {DISPID_CheckboxSelectedColor, 0x654321},
        {DISPID_BackColor, 0xFFFFFF}, {DISPID_ForeColor, 0x0000FF}, {DISPID_SelectedForeColor, 0x00FF00},
        {DISPID_SelectedBackColor, 0xFF0000}, {DISPID_FocusRectColor, 0xFDD98E}, {DISPID_Redraw, false},
    };
    // Redraw is the last case in the table, so the other values are put while painting is still
    // on. A failure prints the identifier in hexadecimal.
    for (const Case& c : plain) {
        Put(*lv, c.id, {c.value});
        EXPECT_EQ(Get(*lv, c.id), c.value) << std::hex << c.id;
    }
    // System colours keep their top bit through the 32-bit value.
    Put(*lv, DISPID_BackColor, {0x80000005u});
    // toInt reads the value as signed, so 0x80000005 appears as -2147483643. The cast to quint32
    // brings back the same 32 bits for the comparison.
    EXPECT_EQ(quint32(Get(*lv, DISPID_BackColor).toInt()), 0x80000005u);
    Put(*lv, DISPID_Redraw, {true});

    // Indexed properties.
    struct Indexed {
        int id;
        QVariantList index;
        QVariant value;
    } indexed[] = {
        {DISPID_ItemTag, {1}, 42},
        {DISPID_ItemSelected, {0}, true},
        {DISPID_ItemText, {1, 1}, QStringLiteral("cell")},
        {DISPID_ItemChecked, {1}, true},
        {DISPID_ColumnVisible, {QStringLiteral("k1")}, false},
        {DISPID_ColumnCaption, {1}, QStringLiteral("One")},
        {DISPID_ColumnWidth, {QStringLiteral("K0")}, 77},
        {DISPID_ColumnResizable, {0}, false},
        {DISPID_ColumnTextAlign, {0}, 2},
    };
    for (const Indexed& c : indexed) {
        // The index goes first and the value last: for ItemText the put receives (1, 1, "cell")
        // and the get only (1, 1). Columns may be named by position or by key in either letter
        // case, so "K0" sets the width of column k0.
        Put(*lv, c.id, c.index + QVariantList{c.value});
        EXPECT_EQ(Get(*lv, c.id, c.index), c.value) << std::hex << c.id;
    }

    // Read-only properties.
    EXPECT_EQ(Get(*lv, DISPID_ItemCount).toInt(), 2);
    EXPECT_EQ(Get(*lv, DISPID_ColumnCount).toInt(), 2);
    EXPECT_EQ(Get(*lv, DISPID_ColumnKey, {1}).toString(), QStringLiteral("k1"));
    EXPECT_EQ(Get(*lv, DISPID_ColumnIndex, {QStringLiteral("k1")}).toInt(), 1);
    EXPECT_EQ(Get(*lv, DISPID_PictureCount).toInt(), 0);
    // The cases above changed the paddings that go into the row height, so the result is compared
    // with the typed getter and not with a fixed number.
    EXPECT_EQ(Get(*lv, DISPID_ItemHeight).toInt(), lv->ItemHeight());

    // Object properties are set by reference.
    struct Host : ICustomDraw {
        bool CustomDraw(std::int32_t, std::int32_t, std::int32_t&, std::int32_t&) override { return false; }
    } host;
    // The variant must hold exactly ICustomDraw*. A Host* would be stored as another type, and
    // value<ICustomDraw*>() would then give null.
    Put(*lv, DISPID_DrawCallback, {QVariant::fromValue<ICustomDraw*>(&host)}, DISPATCH_PROPERTYPUTREF);
    EXPECT_EQ(Get(*lv, DISPID_DrawCallback).value<ICustomDraw*>(), &host);
    Put(*lv, DISPID_DrawCallback, {QVariant()}, DISPATCH_PROPERTYPUTREF);
    // An empty variant removes the host, and the control becomes its own callback again. This also
    // takes the pointer out before the local host is destroyed.
    EXPECT_EQ(Get(*lv, DISPID_DrawCallback).value<ICustomDraw*>(), static_cast<ICustomDraw*>(lv.get()));
    const QFont tahoma = platform::MakeFont(QStringLiteral("Tahoma"), 10);
    Put(*lv, DISPID_Font, {tahoma}, DISPATCH_PROPERTYPUTREF);
    EXPECT_EQ(Get(*lv, DISPID_Font).value<QFont>().family(), tahoma.family());
}

TEST(ListInvoke, MethodsAndByReference)
{
    auto lv = lvtest::MakeList(300, 200);
    // SelectAll further down selects rows only while MultiSelect is on.
    lv->SetMultiSelect(true);
    Call(*lv, DISPID_AddColumn, {QStringLiteral("a"), QString(), 0, 100, true, true});
    // An empty QVariant stands for the omitted position, so the text can still be passed as the
    // second argument. The rows are now c, a, b.
    for (const char* t : {"c", "a", "b"})
        Call(*lv, DISPID_AddItem, {QVariant(), QString::fromLatin1(t)});
    // A named list and a direct Invoke, not Call, so that the written-back position can be read
    // afterwards.
    QVariantList args{0, QStringLiteral("first"), -1};
    EXPECT_EQ(lv->Invoke(DISPID_AddItem, DISPATCH_METHOD, args).toInt(), 0);
    EXPECT_EQ(args[0].toInt(), 0);   // InsertAt is passed by reference
    // The rows go from first, c, a, b to c, a, b, first: the target is the row's index after the
    // move. Removing row 3 then leaves c, a, b for the sort.
    Call(*lv, DISPID_MoveItem, {0, 3});
    EXPECT_EQ(lv->ItemText(3, 0), QStringLiteral("first"));
    Call(*lv, DISPID_RemoveItem, {3});
    Call(*lv, DISPID_Sort, {QStringLiteral("a"), 0});
    EXPECT_EQ(lv->ItemText(0, 0), QStringLiteral("a"));
    // The header takes 19 pixels and a row 15, so y 41 lies near the middle of row 1. Points on a
    // row's edge are decided by rounding; y 34, for example, still gives row 0.
    EXPECT_EQ(Call(*lv, DISPID_RowFromPoint, {5, 19 + 15 + 7}).toInt(), 1);
    // With the third argument true, x counts too: 250 is right of the only column, which is 100
    // wide, so there is no row although y 20 is in row 0.
    EXPECT_EQ(Call(*lv, DISPID_RowFromPoint, {250, 20, true}).toInt(), -1);
    EXPECT_EQ(Call(*lv, DISPID_ColumnFromPoint, {50, 0}).toInt(), 0);
    // A column's right edge is exclusive: a width of 100 covers x 0 to 99.
    EXPECT_EQ(Call(*lv, DISPID_ColumnFromPoint, {100, 0}).toInt(), -1);
    Call(*lv, DISPID_SelectAll);
    EXPECT_TRUE(lv->ItemSelected(2));
    Call(*lv, DISPID_UnSelectAll);
    EXPECT_FALSE(lv->ItemSelected(2));
    Call(*lv, DISPID_MakeSureVisible, {2});
    Call(*lv, DISPID_Refresh);
    EXPECT_FALSE(Call(*lv, DISPID_AddPicture, {QStringLiteral("/no/such/file.png")}).toBool());
    EXPECT_FALSE(Call(*lv, DISPID_AddPictureFromRes, {101, QStringLiteral("CUSTOM")}).toBool());
    // A picture that fails to load returns false without an error, yet still takes a place in the
    // count.
    EXPECT_EQ(lv->PictureCount(), 2);
    // The rows must go first, since removing a column while there are rows raises error 33.
    Call(*lv, DISPID_Clear);
    EXPECT_EQ(lv->ItemCount(), 0);
    Call(*lv, DISPID_RemoveColumn, {QStringLiteral("a")});
    EXPECT_EQ(lv->ColumnCount(), 0);

    // Events: arguments by reference come back from the sink's handler.
    lvtest::EventLog log;
    log.handler = [](int n, QVariantList& a) {
        if (n == EVENT_KeyDown)
            a[0] = 0;   // cancels the key
    };
    lv->Advise(&log);
    Call(*lv, DISPID_AddColumn, {});
    lv->AddItem(QStringLiteral("x"));
    lv->AddItem(QStringLiteral("y"));
    lv->SetSelectedItem(0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(lv.get(), &down);
    EXPECT_EQ(log.Count(EVENT_KeyDown), 1);
    EXPECT_EQ(log.Count(EVENT_Click), 0);
    // There is a second row for the Down key to go to, but the handler set the key to 0, so the
    // focus stays on row 0.
    EXPECT_EQ(lv->SelectedItem(), 0);
    // The log is declared after the list and so destroyed before it. Detaching it here keeps the
    // list from holding a sink that is gone.
    lv->Advise(nullptr);
}

TEST(ListInvoke, Errors)
{
    auto lv = lvtest::MakeList(300, 200);
    // The list has no columns and no rows while these cases run, hence 31 for a plain AddItem and
    // 9 for column 5. AddItem with "top" as its position gives 13 and not 31, so arguments are
    // converted before the method looks at the list.
    struct Case {
        int id;
        int kind;
        QVariantList args;
        int error;
    } cases[] = {
        {0x12345678, DISPATCH_METHOD, {}, 438},
        {0x6803002D, DISPATCH_PROPERTYGET, {}, 438},
        {DISPID_ItemCount, DISPATCH_PROPERTYPUT, {3}, 450},        // read-only
        {DISPID_ItemCount, DISPATCH_METHOD, {}, 450},              // a property is no method
        {DISPID_Clear, DISPATCH_PROPERTYPUT, {1}, 450},
        {DISPID_Clear, DISPATCH_METHOD, {1}, 450},                 // too many arguments
        {DISPID_MoveItem, DISPATCH_METHOD, {1}, 450},              // too few
        {DISPID_ItemText, DISPATCH_PROPERTYPUT, {0, QStringLiteral("x")}, 450},
        {DISPID_DrawCallback, DISPATCH_PROPERTYPUT, {QVariant()}, 450},   // objects are set by reference
        {DISPID_AddItem, DISPATCH_METHOD, {QStringLiteral("top"), QStringLiteral("x")}, 13},
        {DISPID_Redraw, DISPATCH_PROPERTYPUT, {QStringLiteral("maybe")}, 13},
        {DISPID_DrawCallback, DISPATCH_PROPERTYPUTREF, {42}, 13},
        {DISPID_Font, DISPATCH_PROPERTYPUTREF, {QStringLiteral("Tahoma")}, 13},
        {DISPID_AddItem, DISPATCH_METHOD, {}, 31},
        {DISPID_ColumnKey, DISPATCH_PROPERTYGET, {5}, 9},
    };
    // The reference is not const because Invoke takes the argument list as modifiable.
    for (Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { lv->Invoke(c.id, c.kind, c.args); }), c.error) << std::hex << c.id;
    Call(*lv, DISPID_AddColumn, {QStringLiteral("a")});
    EXPECT_EQ(ErrorOf([&] { Call(*lv, DISPID_AddColumn, {QStringLiteral("A")}); }), 300);
    Call(*lv, DISPID_AddItem, {});
    // The empty default key is still free here, so the error comes from the existing row and not
    // from a duplicate key.
    EXPECT_EQ(ErrorOf([&] { Call(*lv, DISPID_AddColumn, {}); }), 33);
    EXPECT_EQ(ErrorOf([&] { Call(*lv, DISPID_RemoveItem, {1}); }), 9);
    // Text that reads as a number converts.
    EXPECT_EQ(Get(*lv, DISPID_ItemText, {QStringLiteral("0"), 0}).toString(), QString());
}
