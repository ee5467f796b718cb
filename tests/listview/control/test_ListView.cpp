// The list view's members, layout arithmetic, persistence and errors.

#include "ListFixture.h"
#include "platform/runtime/RunError.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace lorvax;
using lvtest::MakeList;

namespace {

int ErrorOf(const std::function<void()>& f, QString* description = nullptr)
{
    try {
        f();
    } catch (const platform::RunError& e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

std::vector<int> AutoWidths(ListView& lv)
{
    std::vector<int> w;
    for (int i = 0; i < lv.ColumnCount(); ++i)
        w.push_back(lv.Columns().At(i).WidthAutoSized);
    return w;
}

}  // namespace

TEST(ListLayout, AutoSizedColumns)
{
    struct Case {
        int client;
        std::vector<std::pair<int, bool>> columns;   // width, resizable
        std::vector<int> widths;
    } cases[] = {
        {500, {{100, true}, {100, true}, {200, true}}, {126, 126, 248}},
        {500, {{40, false}, {100, true}, {100, true}, {200, true}}, {40, 116, 116, 228}},
        {250, {{100, true}, {100, true}}, {126, 124}},
        {200, {{100, true}, {100, true}}, {100, 100}},
        // Nothing to stretch by: the stretching columns get no width instead of a division by 0.
        {300, {{40, false}, {0, true}, {0, true}}, {40, 0, 0}},
    };
    for (const Case& c : cases) {
        auto lv = MakeList(c.client, 200);
        lv->SetColumnsAutoSize(true);
        for (auto [w, r] : c.columns)
            lv->AddColumn(QString::number(lv->ColumnCount()), {}, 0, w, r);
        EXPECT_EQ(lv->ClientRect().width(), c.client);
        EXPECT_EQ(AutoWidths(*lv), c.widths) << c.client;
        EXPECT_EQ(lv->TotalColumnWidth(), c.client);
    }
}

TEST(ListLayout, RowsHeaderAndFont)
{
    auto lv = MakeList(300, 189 + 19);
    EXPECT_EQ(lv->FontPixelHeight(), 11);   // MS Sans Serif 8.25 pt
    EXPECT_EQ(lv->HeaderHeight(), 19);
    EXPECT_EQ(lv->ItemHeight(), 15);
    lv->SetCheckboxes(true);
    EXPECT_EQ(lv->ItemHeight(), 19);
    lv->SetCheckboxes(false);
    lv->SetItemsAutoSize(false);
    EXPECT_EQ(lv->ItemHeight(), 19);   // 11 + 4 + 4
    // Paddings that cancel the font still leave rows of one pixel.
    lv->SetItemPaddingTop(-20);
    EXPECT_EQ(lv->ItemHeight(), 1);
    lv->SetItemPaddingTop(4);

    // Visible rows of 19 pixels: bottom - top 189 gives 10, 208 gives 12.
    for (auto [area, rows] : std::vector<std::pair<int, int>>{{189, 10}, {208, 12}}) {
        auto list = MakeList(300, area + 19);
        list->SetItemsAutoSize(false);
        EXPECT_EQ(list->VisibleRowCount(), rows) << area;
    }

    // The row under y (header 19, rows 15).
    auto rows = MakeList(300, 200);
    for (auto [y, row] : std::vector<std::pair<int, int>>{{20, 0}, {34, 0}, {49, 2}, {64, 2}})
        EXPECT_EQ(rows->RowFromPoint(0, y), row) << y;

    // 10.5 pt: 10 * 96 / 72 = 13 pixels (the font's own rounding would give 14).
    lv->SetFont(platform::MakeFont(QStringLiteral("Tahoma"), 10.5));
    EXPECT_EQ(lv->FontPixelHeight(), 13);
    EXPECT_EQ(lv->BackBuffer().CurrentFont().pixelSize(), 13);
}

TEST(ListView, RowsFocusAndErrors)
{
    auto lv = MakeList(300, 200);
    QString text;
    int at = -1;
    EXPECT_EQ(ErrorOf([&] { lv->AddItem(at, QStringLiteral("x")); }, &text), 31);
    EXPECT_EQ(text, QStringLiteral("can not add items when there are no columns"));
    lv->AddColumn(QStringLiteral("filename"), QStringLiteral("File"));
    lv->AddColumn(QStringLiteral("filename1"));
    EXPECT_EQ(ErrorOf([&] { lv->AddColumn(QStringLiteral("FILENAME")); }), 300);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lv->AddItem(QString::number(i)), i);
    EXPECT_EQ(ErrorOf([&] { lv->AddColumn(QStringLiteral("more")); }, &text), 33);
    EXPECT_EQ(text, QStringLiteral("can not add or remove columns when there are items"));
    EXPECT_EQ(ErrorOf([&] { lv->RemoveColumn(0); }), 33);

    lv->SetSelectedItem(2);
    at = 0;
    EXPECT_EQ(lv->AddItem(at, QStringLiteral("new")), 0);
    EXPECT_EQ(lv->SelectedItem(), 3);
    lv->RemoveItem(0);
    EXPECT_EQ(lv->SelectedItem(), 2);   // a row above the focus went
    lv->SetSelectedItem(3);
    // Removing the focus row 3 of 5 keeps the focus at 3, now the former row 4.
    lv->RemoveItem(3);
    EXPECT_EQ(lv->SelectedItem(), 3);
    EXPECT_EQ(lv->ItemText(3, 0), QStringLiteral("4"));
    lv->RemoveItem(3);   // the last row with the focus: the focus goes to the new last row
    EXPECT_EQ(lv->SelectedItem(), 2);

    // Indices outside the list raise error 9 and change nothing.
    const std::vector<std::function<void()>> bad = {
        [&] { lv->ItemTag(3); },           [&] { lv->SetItemTag(-1, 1); },
        [&] { lv->ItemSelected(3); },      [&] { lv->SetItemSelected(9, true); },
        [&] { lv->ItemText(0, 2); },       [&] { lv->ItemText(3, 0); },
        [&] { lv->SetItemText(0, -1, {}); }, [&] { lv->ItemChecked(-1); },
        [&] { lv->SetItemChecked(3, true); }, [&] { lv->MoveItem(0, 3); },
        [&] { int i = 4; lv->AddItem(i); }, [&] { lv->RemoveItem(3); },
        [&] { lv->ColumnKey(QStringLiteral("nokey")); }, [&] { lv->ColumnWidth(2); },
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(ErrorOf(bad[i]), 9) << i;
    EXPECT_EQ(lv->ItemCount(), 3);

    // SelectedItem stores any value; nothing indexes with it.
    lv->SetSelectedItem(77);
    lv->DrawList();
    EXPECT_EQ(lv->SelectedItem(), 77);
    lv->MoveItem(0, 2);   // the focus index is not adjusted
    EXPECT_EQ(lv->SelectedItem(), 77);

    EXPECT_EQ(lv->ColumnIndex(QStringLiteral("filename")), 0);
    EXPECT_EQ(lv->ColumnIndex(QStringLiteral("filename1")), 1);
    EXPECT_EQ(lv->ColumnIndex(QStringLiteral("FILENAME1")), 0);
    EXPECT_EQ(lv->ColumnIndex(1), 0);

    lv->Clear();
    EXPECT_EQ(lv->SelectedItem(), -1);
    EXPECT_EQ(lv->ItemCount(), 0);
    lv->RemoveColumn(QStringLiteral("filename"));
    EXPECT_EQ(lv->ColumnCount(), 1);
    int only = -1;
    lv->AddItem(only, QStringLiteral("a"));
    lv->RemoveItem(0);
    EXPECT_EQ(lv->SelectedItem(), -1);
}

TEST(ListView, SelectionSortAndCallback)
{
    auto lv = MakeList(300, 200);
    lv->AddColumn(QStringLiteral("k"));
    for (const char* t : {"b", "a", "c"})
        lv->AddItem(QString::fromLatin1(t));
    lv->SetMultiSelect(false);
    lv->SelectAll();
    EXPECT_FALSE(lv->ItemSelected(0));
    lv->SetMultiSelect(true);
    const int paints = lv->PaintCount();
    lv->SelectAll();
    EXPECT_TRUE(lv->ItemSelected(2));
    EXPECT_EQ(lv->PaintCount(), paints);   // shown at the next repaint
    lv->UnSelectAll();
    EXPECT_FALSE(lv->ItemSelected(2));

    lv->Sort(QStringLiteral("nokey"), SortDescending);   // an unknown key sorts by column 0
    EXPECT_EQ(lv->ItemText(0, 0), QStringLiteral("c"));

    EXPECT_EQ(lv->DrawCallback(), static_cast<ICustomDraw*>(lv.get()));
    {
        struct Host : ICustomDraw {
            bool CustomDraw(std::int32_t, std::int32_t, std::int32_t&, std::int32_t&) override { return true; }
        } host;
        lv->SetDrawCallback(&host);
        EXPECT_EQ(lv->DrawCallback(), static_cast<ICustomDraw*>(&host));
    }
    // The host is gone: the control is its own callback again and paints without it.
    EXPECT_EQ(lv->DrawCallback(), static_cast<ICustomDraw*>(lv.get()));
    lv->DrawList();
    lv->SetDrawCallback(nullptr);
    std::int32_t b = -1, f = -1;
    EXPECT_FALSE(lv->DrawCallback()->CustomDraw(0, 0, b, f));

    // An error in the host's callback reaches the caller and leaves painting possible.
    struct Failing : ICustomDraw {
        bool fail = true;
        bool CustomDraw(std::int32_t, std::int32_t, std::int32_t&, std::int32_t&) override
        {
            if (fail)
                platform::Raise(5);
            return false;
        }
    } failing;
    lv->SetDrawCallback(nullptr);
    lv->SetRedraw(false);
    lv->SetDrawCallback(&failing);
    EXPECT_EQ(ErrorOf([&] { lv->SetRedraw(true); }), 5);
    failing.fail = false;
    const int before = lv->PaintCount();
    lv->DrawList();
    EXPECT_EQ(lv->PaintCount(), before + 1);
    lv->SetDrawCallback(nullptr);
}

TEST(ListView, PropertyBag)
{
    platform::PropertyBag empty;
    auto lv = MakeList(300, 200, empty);
    EXPECT_EQ(lv->PictureWidth(), 13);
    EXPECT_EQ(lv->PictureHeight(), 13);
    EXPECT_TRUE(lv->ItemsAutoSize());
    EXPECT_FALSE(lv->ColumnsAutoSize());
    EXPECT_FALSE(lv->Checkboxes());
    EXPECT_TRUE(lv->Reorder());
    EXPECT_TRUE(lv->MultiSelect());
    EXPECT_EQ(lv->BackColor(), 0x80000005u);
    EXPECT_EQ(lv->BorderStyle(), 1);
    EXPECT_TRUE(lv->Redraw());
    EXPECT_TRUE(lv->Bars().Visible(1));
    EXPECT_FALSE(lv->Bars().Enabled(1));
    EXPECT_EQ(lv->Bars().LargeChange(1), 10);

    // The analysis window's design round trip; values equal to their defaults are not stored.
    platform::PropertyBag design;
    design.SetEntry(QStringLiteral("ColumnsVisible"), false);
    design.SetEntry(QStringLiteral("ColumnsAutoSize"), true);
    design.SetEntry(QStringLiteral("ItemsAutoSize"), false);
    design.SetEntry(QStringLiteral("PictureWidth"), 16);
    design.SetEntry(QStringLiteral("PictureHeight"), 16);
    design.SetEntry(QStringLiteral("BackColor"), qlonglong(0xFFFFFF));
    design.SetEntry(QStringLiteral("Font"), platform::MakeFont(QStringLiteral("Tahoma"), 8.25, true));
    auto mca = MakeList(300, 200, design);
    EXPECT_FALSE(mca->ColumnsVisible());
    EXPECT_EQ(mca->HeaderHeight(), 0);
    EXPECT_EQ(mca->ItemHeight(), 19);
    EXPECT_EQ(mca->BackColor(), 0xFFFFFFu);
    EXPECT_TRUE(mca->Font().bold());
    platform::PropertyBag saved;
    mca->WriteProperties(saved);
    EXPECT_EQ(saved.Keys(), QStringList({"BackColor", "ColumnsAutoSize", "Font", "ColumnsVisible", "PictureWidth",
                                         "PictureHeight", "ItemsAutoSize"}));

    // A new control placed at design time.
    ListView fresh;
    fresh.InitProperties();
    EXPECT_EQ(fresh.PictureWidth(), 16);
    EXPECT_EQ(fresh.CheckboxSelectedColor(), 0xFFFFFFu);

    // BorderStyle 3 is stored and changes no edge.
    lv->SetBorderStyle(3);
    EXPECT_EQ(lv->BorderStyle(), 3);
    EXPECT_EQ(lv->ClientRect().left(), 1);
    lv->SetBorderStyle(2);
    EXPECT_EQ(lv->ClientRect().left(), 2);
}

TEST(ListView, RedrawBatchesOnePaint)
{
    auto lv = MakeList(300, 200);
    const int before = lv->PaintCount();
    lv->SetRedraw(false);
    for (int i = 0; i < 7; ++i)
        lv->AddColumn(QString::number(i));
    lv->SetBackColor(0xFFFFFF);
    EXPECT_EQ(lv->PaintCount(), before);
    lv->SetRedraw(true);
    EXPECT_EQ(lv->PaintCount(), before + 1);
}

// With the keyboard the list is marked: its current row, or the whole list when it has none (an
// empty list); the mark goes with the keyboard.
TEST(ListView, TheKeyboardIsMarkedAlsoWithoutRows)
{
    for (const int items : {0, 3}) {
        auto lv = MakeList(300, 200);
        if (items > 0)
            lv->AddColumn(QStringLiteral("name"), QStringLiteral("Name"));
        for (int i = 0; i < items; ++i)
            lv->AddItem(QString::number(i));
        lv->show();
        lv->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(lv.get()));
        lv->clearFocus();
        QApplication::processEvents();
        const QImage without = lv->Surface().Image();
        lv->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(lv->hasFocus());
        EXPECT_NE(lv->Surface().Image(), without) << items;
        lv->clearFocus();
        QApplication::processEvents();
        EXPECT_EQ(lv->Surface().Image(), without) << items;
    }
}
