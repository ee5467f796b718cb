// The list view's mouse and keyboard: selection sequences, the header's resize zone and sort
// clicks, check boxes and reordering, driven by Qt events on the window as a user would.

#include "ListFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace lorvax;
using lvtest::EventLog;
using lvtest::MakeList;

namespace {

// Sends mouse and key events at client pixels of a list.
struct User {
    ListView& lv;

    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPointF p(x + lv.ClientRect().left(), y + lv.ClientRect().top());
        QMouseEvent e(type, p, lv.mapToGlobal(p), button, held, mods);
        QApplication::sendEvent(&lv, &e);
    }
    void Press(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, x, y, button, button, mods);
    }
    void Move(int x, int y) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton); }
    void Release(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton, mods);
    }
    void Click(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(x, y, mods, button);
        Release(x, y, mods, button);
    }
    // The middle of a row as the list shows it unscrolled.
    int RowY(int row) const { return lv.HeaderHeight() + row * lv.ItemHeight() + lv.ItemHeight() / 2; }
    void ClickRow(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) { Click(50, RowY(row), mods); }
    int HeaderY() const { return lv.HeaderHeight() / 2; }
    void Key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QString text = qtKey == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent down(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(&lv, &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
        QApplication::sendEvent(&lv, &up);
    }
};

std::vector<int> Selected(const ListView& lv)
{
    std::vector<int> rows;
    for (int i = 0; i < lv.ItemCount(); ++i)
        if (lv.ItemSelected(i))
            rows.push_back(i);
    return rows;
}

std::vector<QString> Texts(const ListView& lv)
{
    std::vector<QString> texts;
    for (int i = 0; i < lv.ItemCount(); ++i)
        texts.push_back(lv.ItemText(i, 0));
    return texts;
}

std::unique_ptr<ListView> ListOfRows(int rows, int width = 100)
{
    auto lv = MakeList(300, 400);
    lv->AddColumn(QStringLiteral("name"), QStringLiteral("Name"), 0, width);
    for (int i = 0; i < rows; ++i)
        lv->AddItem(QStringLiteral("r%1").arg(i));
    return lv;
}

}  // namespace

TEST(ListInput, SelectionSequences)
{
    constexpr auto Shift = Qt::ShiftModifier;
    constexpr auto Ctrl = Qt::ControlModifier;
    struct Step {
        bool key;   // a key (arg is the Qt key) or a click (arg is the row)
        int arg;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
    };
    const auto C = [](int row, Qt::KeyboardModifiers m = Qt::NoModifier) { return Step{false, row, m}; };
    const auto K = [](int key, Qt::KeyboardModifiers m = Qt::NoModifier) { return Step{true, key, m}; };
    struct Case {
        const char* name;
        bool multi;
        std::vector<Step> steps;
        std::vector<int> selected;
        int focus;
    };
    const std::vector<Case> cases = {
        {"shift-click extends from the focus row", true, {C(2), C(5, Shift)}, {2, 3, 4, 5}, 5},
        {"ctrl-click deselects, then shift-click deselects up to the row", true,
         {C(2), C(5, Shift), C(3, Ctrl), C(7, Shift)}, {2}, 7},
        {"ctrl-click adds a row", true, {C(1), C(4, Ctrl)}, {1, 4}, 4},
        {"a click on one row of a selection keeps only it", true, {C(1), C(3, Shift), C(2)}, {2}, 2},
        {"single selection: shift-click selects only the row", false, {C(2), C(5, Shift)}, {5}, 5},
        {"single selection: ctrl-click on the selected row clears it", false, {C(2), C(2, Ctrl)}, {}, 2},
        {"shift and the arrow keys extend", true, {C(2), K(Qt::Key_Down, Shift), K(Qt::Key_Down, Shift)}, {2, 3, 4}, 4},
        {"ctrl moves the focus without selecting, ctrl+space selects", true,
         {C(2), K(Qt::Key_Down, Ctrl), K(Qt::Key_Space, Ctrl)}, {2, 3}, 3},
        {"after a ctrl deselection shift and a key reduce", true,
         {C(2), C(5, Shift), C(5, Ctrl), K(Qt::Key_Up, Shift)}, {2, 3}, 4},
        {"a plain key selects the one new focus row", true, {C(2), C(5, Shift), K(Qt::Key_Down)}, {6}, 6},
        {"down on the last row stays there", true, {C(9), K(Qt::Key_Down)}, {9}, 9},
        {"no focus row: down reaches row 0", true, {K(Qt::Key_Down)}, {0}, 0},
        {"no focus row: up reaches row 0", true, {K(Qt::Key_Up)}, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lv = ListOfRows(10);
        lv->SetMultiSelect(c.multi);
        User user{*lv};
        for (const Step& s : c.steps) {
            if (s.key)
                user.Key(s.arg, s.mods);
            else
                user.ClickRow(s.arg, s.mods);
        }
        EXPECT_EQ(Selected(*lv), c.selected);
        EXPECT_EQ(lv->SelectedItem(), c.focus);
    }
}

TEST(ListInput, KeysRaiseClickAndSpaceChecks)
{
    auto lv = ListOfRows(3);
    lv->SetCheckboxes(true);
    EventLog log;
    lv->Advise(&log);
    User user{*lv};
    user.ClickRow(2);
    log.events.clear();
    user.Key(Qt::Key_Down);   // the last row: the focus stays and Click is still raised
    ASSERT_EQ(log.Count(EVENT_Click), 1);
    EXPECT_EQ(log.events[1].first, EVENT_Click);   // after KeyDown
    EXPECT_EQ(log.events[1].second.value(0).toInt(), 2);
    log.events.clear();
    user.Key(Qt::Key_Space);   // toggles the focus row's check box, without ItemCheck
    EXPECT_TRUE(lv->ItemChecked(2));
    EXPECT_EQ(log.Count(EVENT_ItemCheck), 0);
    EXPECT_EQ(log.Count(EVENT_KeyPress), 1);

    // An empty list: the keys raise KeyDown and do nothing else.
    lv->Clear();
    log.events.clear();
    user.Key(Qt::Key_Down);
    user.Key(Qt::Key_Space);
    EXPECT_EQ(log.Count(EVENT_KeyDown), 2);
    EXPECT_EQ(log.Count(EVENT_Click), 0);
    EXPECT_EQ(lv->SelectedItem(), -1);
}

TEST(ListInput, CheckBoxZone)
{
    // Without pictures the zone is 3 < x < 15 of the first column.
    struct Case {
        int firstWidth;
        int x;
        bool toggles;
    };
    const std::vector<Case> cases = {
        {100, 3, false}, {100, 4, true}, {100, 9, true}, {100, 14, true}, {100, 15, false}, {100, 60, false},
        // x 12 lies in the second column when the first is 10 wide.
        {10, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.firstWidth << " x " << c.x);
        auto lv = MakeList(300, 200);
        lv->AddColumn(QStringLiteral("a"), {}, 0, c.firstWidth);
        lv->AddColumn(QStringLiteral("b"), {}, 0, 100);
        for (int i = 0; i < 4; ++i)
            lv->AddItem(QStringLiteral("r%1").arg(i));
        lv->SetCheckboxes(true);
        lv->SetItemSelected(0, true);
        lv->SetSelectedItem(0);
        EventLog log;
        lv->Advise(&log);
        User user{*lv};
        user.Click(c.x, user.RowY(2));
        EXPECT_EQ(lv->ItemChecked(2), c.toggles);
        if (c.toggles) {
            ASSERT_EQ(log.Count(EVENT_ItemCheck), 1);
            EXPECT_EQ(log.events[0].first, EVENT_ItemCheck);
            EXPECT_EQ(log.events[0].second.value(0).toInt(), 2);
            EXPECT_EQ(log.Count(EVENT_MouseDown), 0);
            EXPECT_EQ(Selected(*lv), std::vector<int>{0});
            EXPECT_EQ(lv->SelectedItem(), 0);
            user.Click(c.x, user.RowY(2));   // and back
            EXPECT_FALSE(lv->ItemChecked(2));
            EXPECT_EQ(log.Count(EVENT_ItemCheck), 2);
        } else {
            EXPECT_EQ(log.Count(EVENT_ItemCheck), 0);
            EXPECT_EQ(log.Count(EVENT_MouseDown), 1);
            EXPECT_EQ(Selected(*lv), std::vector<int>{2});
            EXPECT_EQ(lv->SelectedItem(), 2);
        }
    }
}

TEST(ListInput, HeaderResizeZone)
{
    // Columns 100 and 80 wide: edges at 100 and 180. Within 5 pixels of an edge (|x - edge| < 5)
    // a press resizes; strictly inside left + 5 < x < right - 5 it presses the header button;
    // the pixels between press nothing.
    struct Case {
        int x;
        bool firstResizable;
        int mode;     // 0 nothing, 1 resizing, 4 a header button pressed
        int column;   // the column resized or pressed
    };
    const std::vector<Case> cases = {
        {50, true, 4, 0},  {94, true, 4, 0},  {95, true, 0, -1}, {96, true, 1, 0},  {100, true, 1, 0},
        {104, true, 1, 0}, {105, true, 0, -1}, {106, true, 4, 1}, {176, true, 1, 1}, {180, true, 1, 1},
        {98, false, 0, -1}, {50, false, 4, 0},
        // Beyond the last column a press is one outside the columns (no header zone there).
        {181, true, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << (c.firstResizable ? "" : " fixed"));
        auto lv = MakeList(300, 200);
        lv->AddColumn(QStringLiteral("a"), {}, 0, 100, c.firstResizable);
        lv->AddColumn(QStringLiteral("b"), {}, 0, 80);
        EventLog log;
        lv->Advise(&log);
        User user{*lv};
        user.Press(c.x, user.HeaderY());
        EXPECT_EQ(lv->MouseMode(), c.mode);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(lv->Columns().At(i).Pushed, c.mode == 4 && c.column == i) << i;
        if (c.mode == 1) {
            // The edge follows the pointer: the width becomes x - the column's left edge.
            const int left = c.column == 0 ? 0 : 100;
            user.Move(left + 37, user.HeaderY());
            EXPECT_EQ(lv->ColumnWidth(c.column), 37);
        }
        // A press on the header raises nothing; beyond the columns it is a MouseDown of row -1.
        EXPECT_EQ(log.Count(EVENT_MouseDown), c.x > 180 ? 1 : 0);
        user.Release(c.x, user.HeaderY());
        EXPECT_EQ(lv->MouseMode(), 0);
    }
}

TEST(ListInput, ColumnResizeLimitsAndPointer)
{
    auto lv = MakeList(300, 200);
    lv->AddColumn(QStringLiteral("a"), {}, 0, 100);
    lv->AddColumn(QStringLiteral("b"), {}, 0, 80);
    User user{*lv};
    // Dragged left to 3 pixels from the column's left edge the column keeps 5 pixels.
    user.Press(98, user.HeaderY());
    user.Move(3, user.HeaderY());
    EXPECT_EQ(lv->ColumnWidth(0), 5);
    user.Move(-40, user.HeaderY());
    EXPECT_EQ(lv->ColumnWidth(0), 5);
    user.Move(120, user.HeaderY());
    EXPECT_EQ(lv->ColumnWidth(0), 120);
    EXPECT_EQ(lv->TotalColumnWidth(), 200);
    user.Release(120, user.HeaderY());

    // The pointer: resize at an edge of a resizable column, the arrow over the rows.
    user.Move(118, user.HeaderY());
    EXPECT_EQ(platform::MousePointer(lv.get()), platform::vbSizeWE);
    user.Move(60, user.HeaderY());
    EXPECT_EQ(platform::MousePointer(lv.get()), platform::vbDefault);
    user.Move(60, user.RowY(1));
    EXPECT_EQ(platform::MousePointer(lv.get()), platform::vbArrow);

    // Auto-sized columns: no resize pointer, a drag changes nothing, and a press near an edge
    // presses no header button.
    lv->SetColumnsAutoSize(true);
    const int edge = lv->DisplayedWidth(0);
    user.Move(edge - 2, user.HeaderY());
    EXPECT_NE(platform::MousePointer(lv.get()), platform::vbSizeWE);
    user.Press(edge - 2, user.HeaderY());
    EXPECT_FALSE(lv->Columns().At(0).Pushed);
    EXPECT_FALSE(lv->Columns().At(1).Pushed);
    user.Move(edge - 40, user.HeaderY());
    EXPECT_EQ(lv->ColumnWidth(0), 120);
    EXPECT_EQ(lv->DisplayedWidth(0), edge);
    user.Release(edge - 40, user.HeaderY());
}

TEST(ListInput, HeaderClicksSort)
{
    struct Case {
        bool sortable;
        Qt::MouseButton button;
        std::vector<QString> first, second;   // the rows when ColumnClick arrives
    };
    const std::vector<QString> added = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")};
    const std::vector<QString> up = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const std::vector<QString> down = {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")};
    const std::vector<Case> cases = {
        {true, Qt::LeftButton, up, down},
        {true, Qt::RightButton, up, down},   // any button that pressed the header sorts
        {false, Qt::LeftButton, added, added},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sortable " << c.sortable << " button " << int(c.button));
        auto lv = MakeList(300, 200);
        lv->AddColumn(QStringLiteral("k"), {}, 0, 100);
        for (const QString& t : added)
            lv->AddItem(t);
        lv->SetSortable(c.sortable);
        EventLog log;
        std::vector<std::vector<QString>> seen;
        log.handler = [&](int number, QVariantList& args) {
            if (number == EVENT_ColumnClick) {
                EXPECT_EQ(args.value(0).toInt(), 0);
                seen.push_back(Texts(*lv));
            }
        };
        lv->Advise(&log);
        User user{*lv};
        user.Click(50, user.HeaderY(), Qt::NoModifier, c.button);
        user.Click(50, user.HeaderY(), Qt::NoModifier, c.button);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], c.first);
        EXPECT_EQ(seen[1], c.second);
        EXPECT_FALSE(lv->Columns().At(0).Pushed);
    }
}

TEST(ListInput, ReorderDragMovesTheBlockOrNothing)
{
    auto lv = ListOfRows(6);
    EventLog log;
    lv->Advise(&log);
    User user{*lv};
    user.ClickRow(2);
    user.ClickRow(3, Qt::ShiftModifier);
    user.Press(50, user.RowY(3));   // a press on a selected row starts a reorder drag
    EXPECT_EQ(lv->MouseMode(), 3);
    log.events.clear();
    user.Move(50, user.RowY(0));   // up by three: row 2 cannot go to -1, so nothing moves
    EXPECT_EQ(log.Count(EVENT_Reorder), 0);
    EXPECT_EQ(lv->ItemText(2, 0), QStringLiteral("r2"));
    user.Move(50, user.RowY(1));   // up by two: rows 2 and 3 become 0 and 1
    EXPECT_EQ(Texts(*lv), (std::vector<QString>{QStringLiteral("r2"), QStringLiteral("r3"), QStringLiteral("r0"),
                                                QStringLiteral("r1"), QStringLiteral("r4"), QStringLiteral("r5")}));
    EXPECT_EQ(Selected(*lv), (std::vector<int>{0, 1}));
    EXPECT_EQ(lv->SelectedItem(), 1);
    EXPECT_EQ(log.Count(EVENT_Reorder), 1);
    user.Move(50, user.RowY(1));   // every later move of the drag raises Reorder
    EXPECT_EQ(log.Count(EVENT_Reorder), 2);
    user.Release(50, user.RowY(1));
    EXPECT_EQ(Selected(*lv), (std::vector<int>{0, 1}));   // a drag that moved keeps the block
}

TEST(ListInput, PressesOutsideTheRows)
{
    auto lv = ListOfRows(3);
    EventLog log;
    lv->Advise(&log);
    User user{*lv};
    user.ClickRow(1);
    log.events.clear();
    // Below the last row: the left button deselects and reports row -1.
    user.Click(50, user.RowY(5));
    EXPECT_TRUE(Selected(*lv).empty());
    ASSERT_GE(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].first, EVENT_MouseDown);
    EXPECT_EQ(log.events[0].second.value(0).toInt(), -1);
    // Right of the columns the same.
    user.ClickRow(1);
    user.Click(150, user.RowY(1));
    EXPECT_TRUE(Selected(*lv).empty());
    // The right button keeps the selection.
    user.ClickRow(1);
    user.Click(50, user.RowY(5), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Selected(*lv), std::vector<int>{1});
    EXPECT_EQ(lv->RowFromPoint(150, user.RowY(1), true), -1);
    EXPECT_EQ(lv->RowFromPoint(50, user.RowY(5), true), -1);
    EXPECT_EQ(lv->RowFromPoint(50, user.RowY(5)), 5);
}

// The right and middle buttons select, tick, drag and click no row: a press, click or double click
// of theirs on a row, on a row's box or on a selected row raises MouseDown (with the row) and
// MouseUp only.
TEST(ListInput, TheRightAndMiddleButtonsLeaveTheRows)
{
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(testing::Message() << "button " << int(button));
        auto lv = ListOfRows(4);
        lv->SetCheckboxes(true);
        lv->SetMultiSelect(true);
        lv->SetReorder(true);
        EventLog log;
        lv->Advise(&log);
        User user{*lv};
        user.ClickRow(1);
        log.events.clear();
        const auto twice = [&](int x, int y) {
            user.Click(x, y, Qt::NoModifier, button);
            user.Mouse(QEvent::MouseButtonDblClick, x, y, button, button);
            user.Release(x, y, Qt::NoModifier, button);
        };
        twice(50, user.RowY(2));   // another row
        twice(9, user.RowY(3));    // a row's box
        user.Press(50, user.RowY(1), Qt::NoModifier, button);   // the selected row, then a drag
        EXPECT_EQ(lv->MouseMode(), 0);
        user.Mouse(QEvent::MouseMove, 50, user.RowY(3), Qt::NoButton, button);
        user.Release(50, user.RowY(3), Qt::NoModifier, button);
        EXPECT_EQ(Selected(*lv), std::vector<int>{1});
        EXPECT_EQ(lv->SelectedItem(), 1);
        EXPECT_FALSE(lv->ItemChecked(3));
        EXPECT_EQ(Texts(*lv), (std::vector<QString>{QStringLiteral("r0"), QStringLiteral("r1"), QStringLiteral("r2"),
                                                    QStringLiteral("r3")}));
        // MouseDown with the row and the button, MouseUp, and no other event.
        QStringList seen;
        for (const auto& [number, args] : log.events)
            seen << (number == EVENT_MouseDown ? QStringLiteral("down %1").arg(args.value(0).toInt())
                     : number == EVENT_MouseUp ? QStringLiteral("up")
                                               : QStringLiteral("event %1").arg(number));
        EXPECT_EQ(seen.join(", ").toStdString(), "down 2, up, down 2, up, down 3, up, down 3, up, down 1, up");
        for (const auto& [number, args] : log.events) {
            if (number == EVENT_MouseDown) {
                EXPECT_EQ(args.value(1).toInt(), button == Qt::RightButton ? 2 : 4);
            }
        }
    }
}

TEST(ListInput, DragSelectionAndItsTimer)
{
    auto lv = ListOfRows(40);
    User user{*lv};
    // A client 400 high: rows of 15 below a header of 19, so (399 - 19 + 1) / 15 + 0.5 = 25.9
    // gives 26 visible rows and the vertical positions 0 to 40 - 26 + 1 = 15.
    ASSERT_EQ(lv->ItemHeight(), 15);
    ASSERT_EQ(lv->HeaderHeight(), 19);
    ASSERT_EQ(lv->VisibleRowCount(), 26);
    user.Press(50, user.RowY(2));
    EXPECT_EQ(lv->MouseMode(), 2);
    EXPECT_TRUE(lv->MoveTimer().Enabled());
    user.Move(50, user.RowY(5));
    EXPECT_EQ(Selected(*lv), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(lv->SelectedItem(), 5);
    user.Move(50, user.RowY(0));   // back above the anchor
    EXPECT_EQ(Selected(*lv), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(lv->SelectedItem(), 0);

    // The pointer held 10 pixels below the rows: each tick scrolls one row, and the move it
    // runs scrolls one more.
    const QPoint below = lv->mapToGlobal(lv->ClientRect().topLeft() + QPoint(50, 400 + 10));
    platform::SetCursorPosProvider([below] { return below; });
    lv->HandleTimer();
    EXPECT_EQ(lv->Bars().Value(1), 2);
    // The row under y 410 at the value 1 the tick scrolled to: (410 - 19) / 15 - 0.5 = 25.57,
    // so row 26 + 1 = 27.
    EXPECT_EQ(lv->SelectedItem(), 27);
    EXPECT_EQ(Selected(*lv).front(), 2);
    EXPECT_EQ(Selected(*lv).back(), 27);
    for (int i = 0; i < 30; ++i)
        lv->HandleTimer();
    EXPECT_EQ(lv->Bars().Value(1), 15);   // no further than the range allows
    EXPECT_EQ(lv->SelectedItem(), 39);
    platform::SetCursorPosProvider({});
    user.Release(50, 410);
    EXPECT_EQ(lv->MouseMode(), 0);
    EXPECT_FALSE(lv->MoveTimer().Enabled());
}

TEST(ListInput, MakeSureVisibleKeepsToTheRange)
{
    auto lv = ListOfRows(40);
    lv->MakeSureVisible(5);
    EXPECT_EQ(lv->Bars().Value(1), 5);
    // 26 of 40 rows show (see above): in the last page only as far as position 15.
    lv->MakeSureVisible(38);
    EXPECT_EQ(lv->Bars().Value(1), 15);
    lv->MakeSureVisible(0);
    EXPECT_EQ(lv->Bars().Value(1), 0);
}

TEST(ListInput, DisabledAndDoubleClicks)
{
    auto lv = ListOfRows(5);
    EventLog log;
    lv->Advise(&log);
    User user{*lv};
    user.ClickRow(1);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(51, user.RowY(1) + 1), lv->mapToGlobal(QPointF(51, user.RowY(1) + 1)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lv.get(), &dbl);
    ASSERT_EQ(log.Count(EVENT_DblClick), 1);
    // With the focus row not selected there is no DblClick.
    user.ClickRow(1, Qt::ControlModifier);
    ASSERT_FALSE(lv->ItemSelected(1));
    QApplication::sendEvent(lv.get(), &dbl);
    EXPECT_EQ(log.Count(EVENT_DblClick), 1);

    // Not Enabled: presses, moves and keys do nothing and raise nothing; a release still ends a
    // drag and raises MouseUp.
    user.Press(50, user.RowY(3));
    lv->SetEnabled(false);
    log.events.clear();
    user.Press(50, user.RowY(2));
    user.Key(Qt::Key_Down);
    EXPECT_EQ(Selected(*lv), std::vector<int>{3});
    EXPECT_EQ(log.Count(EVENT_MouseDown) + log.Count(EVENT_KeyDown), 0);
    user.Release(50, user.RowY(2));
    EXPECT_EQ(lv->MouseMode(), 0);
    EXPECT_EQ(log.Count(EVENT_MouseUp), 1);
}

TEST(ListInput, KeysScrollTheFocusIntoView)
{
    // 40 rows of which 26 show (see above), vertical positions 0 to 15; v the position before
    // the key, n = 26.
    struct Case {
        int focus, v, key;
        int newFocus, newV;
    };
    const std::vector<Case> cases = {
        {23, 0, Qt::Key_Down, 24, 0},       // 24 is not beyond v + n - 2 = 24
        {24, 0, Qt::Key_Down, 25, 1},       // 25 is: scroll to v + 1
        {10, 10, Qt::Key_Up, 9, 9},         // above v: scroll to v - 1
        {0, 0, Qt::Key_PageDown, 25, 15},   // scroll to v + n - 1 = 25, held at 15
        {30, 15, Qt::Key_PageUp, 5, 0},     // scroll to v - n + 1 = -10, held at 0
        {39, 15, Qt::Key_PageDown, 39, 15},
        {39, 15, Qt::Key_Down, 39, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "focus " << c.focus << " v " << c.v << " key " << c.key);
        auto lv = ListOfRows(40);
        lv->SetSelectedItem(c.focus);
        lv->Bars().SetValue(1, c.v);
        User{*lv}.Key(c.key);
        EXPECT_EQ(lv->SelectedItem(), c.newFocus);
        EXPECT_EQ(lv->Bars().Value(1), c.newV);
        EXPECT_EQ(Selected(*lv), std::vector<int>{c.newFocus});
    }
}
