// The list view's mouse, keyboard and drag handling.

#include "listview/control/ListView.h"
#include "listview/control/Pictures.h"

#include "platform/runtime/VbText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <cstdlib>

namespace lorvax {

void ListView::UserControl_MouseDown(int Button, int Shift, float X, float Y)
{
    const QRect c = ClientRect();
    HandleMouseDown(Button, Shift, int(X) - c.left(), int(Y) - c.top());
}

void ListView::UserControl_MouseMove(int Button, int Shift, float X, float Y)
{
    const QRect c = ClientRect();
    HandleMouseMove(Button, Shift, int(X) - c.left(), int(Y) - c.top());
}

void ListView::UserControl_MouseUp(int Button, int Shift, float X, float Y)
{
    const QRect c = ClientRect();
    HandleMouseUp(Button, Shift, int(X) - c.left(), int(Y) - c.top());
}

// The press decides the gesture and stores it in mouseMode_ for the move and up handlers: 0 idle,
// 1 resizing a column, 2 sweeping a selection, 3 holding a row that may be dragged, 4 a pushed
// header.
void ListView::HandleMouseDown(int Button, int Shift, int X, int Y)
{
    if (!enabled_)
        return;
    // x counts from the left edge of the scrolled content, while y stays relative to the client
    // area. With HScroll() at 50, a press at X 20 is tested as 70 and reported to the host as 20
    // again.
    const int x = X + HScroll();
    const int y = Y;
    int pressed = -1;
    // Right of the last column there is no row to hit, so pressed stays -1. This test comes before
    // the header test and so also covers the strip beside the header.
    if (x > totalColumnWidth_) {
        if (Button == 1)
            DeselectAll();
        Repaint();
    } else {
        if (columnsVisible_ && y >= 0 && y < HeaderHeight()) {
            int left = 0;
            for (int i = 0; i < columns_.Count(); ++i) {
                Column& col = columns_.At(i);
                if (!col.Visible)
                    continue;
                const int right = left + DisplayedWidth(i);
                // For a column from 0 to 100 with another after it, x 96 to 104 takes the border,
                // 6 to 94 pushes the header, and 95 does neither. The return also covers a border
                // that is not resizable, so such a press never pushes the neighbouring column.
                if (std::abs(x - right) < 5) {
                    if (col.Resizable) {
                        mouseMode_ = 1;
                        resizeColumn_ = i;
                    }
                    return;
                }
                if (left + 5 < x && x < right - 5) {
                    col.Pushed = true;
                    mouseMode_ = 4;
                    Repaint();
                    return;
                }
                left = right;
            }
            return;
        }
        if (y < rowAreaTop_ || y > rowAreaBottom_)
            return;
        pressed = RowUnderY(y);
        // The left button alone selects, ticks and drags rows: a right or middle press raises
        // MouseDown with the row under it and nothing more. (A press of any button on the header
        // sorts, as above.)
        if (Button != 1) {
            if (pressed < 0 || pressed > rows_.ItemCount() - 1)
                pressed = -1;
            RaiseEvent(EVENT_MouseDown, {pressed, Button, Shift, float(x - HScroll()), float(y)});
            return;
        }
        if (pressed < 0 || pressed > rows_.ItemCount() - 1) {
            DeselectAll();
            pressed = -1;
            Repaint();
        } else {
            const bool pics = picturesVisible_ && pictures_->Count() > 0;
            // The tick zone lies to the right of the picture if there is one. Both ends are
            // exclusive: without pictures x 4 to 14 hits, with a pictureWidth_ of 16 it is 25 to
            // 35.
            const int zoneLeft = pics ? pictureWidth_ + 8 : 3, zoneRight = pics ? pictureWidth_ + 20 : 15;
            int firstRight = 0;
            bool inFirst = false;
            {
                int left = 0;
                for (int i = 0; i < columns_.Count(); ++i) {
                    if (!columns_.At(i).Visible)
                        continue;
                    const int right = left + DisplayedWidth(i);
                    if (x >= left && x < right) {
                        inFirst = i == 0;
                        break;
                    }
                    left = right;
                }
                firstRight = left;
            }
            (void)firstRight;
            // Ticking leaves the selection, focusRow_ and mouseMode_ as they were, and the host
            // gets ItemCheck instead of MouseDown.
            if (checkboxes_ && inFirst && x > zoneLeft && x < zoneRight) {
                SetItemChecked(pressed, !rows_.Item(pressed).Checked);
                RaiseEvent(EVENT_ItemCheck, {pressed});
                Repaint();
                return;
            }
            ListItem& row = rows_.Item(pressed);
            const bool wasSelected = row.Selected;
            // A plain press on a row that is already selected clears nothing, so a selection of
            // several rows survives to be dragged. HandleMouseUp reduces it to one row if no drag
            // follows.
            if (!wasSelected || Shift == 1) {
                if (Shift == 0 || !multiSelect_) {
                    DeselectAll();
                    if (multiSelect_) {
                        mouseMode_ = 2;
                        tmrMove_->SetEnabled(true);
                    }
                } else if (Shift == 1) {
                    // Rows from the focus row to the pressed one take the state of extending.
                    const int from = std::clamp(focusRow_, 0, rows_.ItemCount() - 1);
                    // focusRow_ still holds the row of the previous press here. With focus on 2,
                    // pressing 5 sets rows 2 to 5; focus is then 5, so pressing 8 next sets 5 to
                    // 8.
                    for (int i = std::min(from, pressed); i <= std::max(from, pressed); ++i)
                        rows_.Item(i).Selected = !extendDeselects_;
                }
            }
            // This has to be tested before the row is marked as selected below. In multi-select a
            // newly pressed row is still unselected and stays in mode 2, while one that was
            // selected before goes to mode 3.
            if (Shift == 0 && (!multiSelect_ || rows_.Item(pressed).Selected)) {
                mouseMode_ = 3;
                if (reorder_)
                    tmrMove_->SetEnabled(true);
                moved_ = false;
            }
            focusRow_ = pressed;
            ListItem& target = rows_.Item(pressed);
            // Shift is compared as a whole value. A press with 2 toggles the row and notes the
            // direction in extendDeselects_: in multi-select, if it turns row 4 off, a following
            // press with 1 on row 7 turns 4 to 7 off.
            if (Shift == 2) {
                target.Selected = !target.Selected;
                extendDeselects_ = !target.Selected;
            } else if (Shift == 1) {
                target.Selected = !extendDeselects_;
            } else {
                target.Selected = true;
                extendDeselects_ = false;
            }
            anchorRow_ = pressed;
            Repaint();
        }
    }
    RaiseEvent(EVENT_MouseDown, {pressed, Button, Shift, float(x - HScroll()), float(y)});
}

// Only mouseMode_ and the position count here; Button and Shift are not looked at, so HandleTimer
// can replay a move with fixed values.
void ListView::HandleMouseMove(int Button, int Shift, int X, int Y)
{
    if (!enabled_)
        return;
    const int x = X + HScroll();
    const int y = Y;
    switch (mouseMode_) {
    case 0: {
        int pointer = platform::vbDefault;
        if (columnsVisible_ && y >= 0 && y < HeaderHeight()) {
            int left = 0;
            for (int i = 0; i < columns_.Count(); ++i) {
                const Column& col = columns_.At(i);
                if (!col.Visible)
                    continue;
                const int right = left + DisplayedWidth(i);
                if (std::abs(x - right) < 5 && col.Resizable && !columnsAutoSize_)
                    pointer = platform::vbSizeWE;
                left = right;
            }
        } else if (y >= rowAreaTop_ && y <= rowAreaBottom_) {
            pointer = platform::vbArrow;
        }
        if (pointer != lastPointer_) {
            platform::SetMousePointer(this, pointer);
            lastPointer_ = pointer;
        }
        break;
    }
    case 1:
        if (!columnsAutoSize_ && resizeColumn_ < columns_.Count()) {
            int left = 0;
            for (int i = 0; i < resizeColumn_; ++i)
                if (columns_.At(i).Visible)
                    left += DisplayedWidth(i);
            // The new width runs from the column's left edge to the pointer. With 100 units of
            // visible columns before it, x 180 gives 80 and x 102 gives the minimum of 5.
            columns_.At(resizeColumn_).Width = std::max(int(platform::RoundHalfEven(x - left)), 5);
            LayoutColumns();
            UpdateVerticalScrollbar();
            Repaint();
        }
        break;
    case 2: {
        if (rows_.ItemCount() == 0)
            break;
        const int row = std::clamp(RowUnderY(y), 0, rows_.ItemCount() - 1);
        const int lo = std::min(anchorRow_, row), hi = std::max(anchorRow_, row);
        // Each move rewrites the flag of every row, so a shrinking sweep gives rows back: from
        // anchor 3, going to 6 and back to 4 leaves 3 and 4 selected.
        for (int i = 0; i < rows_.ItemCount(); ++i)
            rows_.Item(i).Selected = i >= lo && i <= hi;
        focusRow_ = row;
        if (rows_.ItemCount() > VisibleRowCount() && bars_.Window()) {
            const QPoint origin = mapToGlobal(ClientRect().topLeft());
            const int screenY = platform::GetCursorPos().y();
            if (screenY < origin.y() + HeaderHeight())
                bars_.SetValue(1, bars_.Value(1) - 1);
            else if (screenY - origin.y() > ClientRect().height() - 3)
                bars_.SetValue(1, bars_.Value(1) + 1);
        }
        Repaint();
        break;
    }
    case 3: {
        if (!reorder_)
            break;
        // The focus row travels with the dragged rows, so delta falls back to 0 once they have
        // caught up with the pointer.
        const int delta = RowUnderY(y) - focusRow_;
        const int count = rows_.ItemCount();
        if (delta < 0) {
            // Scanning from the top keeps moved rows behind the scan, so none is moved twice. The
            // topmost selected row is met first, and if it would pass row 0 nothing moves at all:
            // with rows 1 and 5 selected, delta -2 moves neither and delta -1 gives 0 and 4.
            for (int i = 0; i < count; ++i) {
                if (!rows_.Item(i).Selected)
                    continue;
                if (i + delta < 0)
                    break;
                rows_.MoveItem(i, i + delta);
                if (focusRow_ == i)
                    focusRow_ = i + delta;
                moved_ = true;
            }
        } else if (delta > 0) {
            // Downward the scan starts at the bottom for the same reason, with the last row as the
            // limit.
            for (int i = count - 1; i >= 0; --i) {
                if (!rows_.Item(i).Selected)
                    continue;
                if (i + delta > count - 1)
                    break;
                rows_.MoveItem(i, i + delta);
                if (focusRow_ == i)
                    focusRow_ = i + delta;
                moved_ = true;
            }
        }
        if (moved_) {
            RaiseEvent(EVENT_Reorder, {});
            Repaint();
        }
        break;
    }
    default:
        break;
    }
}

// enabled_ is not tested, so a gesture begun before the control was disabled still ends and the
// timer stops.
void ListView::HandleMouseUp(int Button, int Shift, int X, int Y)
{
    // The press kept the other selected rows for a possible drag; moved_ is still false, so only
    // the pressed row remains selected.
    if (Button == 1 && mouseMode_ == 3 && !moved_ && focusRow_ >= 0 && focusRow_ < rows_.ItemCount()) {
        DeselectAll();
        rows_.Item(focusRow_).Selected = true;
        Repaint();
    }
    if (mouseMode_ == 4) {
        for (int i = 0; i < columns_.Count(); ++i) {
            Column& col = columns_.At(i);
            if (!col.Pushed)
                continue;
            if (sortable_) {
                // LastSortOrder holds the order for the coming sort and is then flipped, so
                // repeated clicks alternate. ColumnClick follows the sort, and is raised even when
                // sortable_ is off.
                rows_.Sort(i, col.LastSortOrder);
                col.LastSortOrder = col.LastSortOrder == 0 ? 1 : 0;
            }
            RaiseEvent(EVENT_ColumnClick, {i});
        }
        for (int i = 0; i < columns_.Count(); ++i)
            columns_.At(i).Pushed = false;
        Repaint();
    }
    mouseMode_ = 0;
    tmrMove_->SetEnabled(false);
    // The index is that of the focus row, not of the row under the pointer.
    RaiseEvent(EVENT_MouseUp, {focusRow_, Button, Shift, float(X), float(Y)});
}

// A pointer resting past an edge sends no moves, so each tick scrolls one step and replays a move
// to let the sweep or the dragged rows follow. In mode 3 this is the only scrolling.
void ListView::HandleTimer()
{
    const QPoint p = mapFromGlobal(platform::GetCursorPos()) - ClientRect().topLeft();
    if (rows_.ItemCount() < VisibleRowCount() || !bars_.Window())
        return;
    if (p.y() > ClientRect().height() - 3)
        bars_.SetValue(1, bars_.Value(1) + 1);
    else if (p.y() < HeaderHeight() - 3)
        bars_.SetValue(1, bars_.Value(1) - 1);
    else
        return;
    HandleMouseMove(1, 0, p.x(), p.y());
}

void ListView::UserControl_Click()
{
    if (focusRow_ >= 0 && focusRow_ < rows_.ItemCount())
        RaiseEvent(EVENT_Click, {focusRow_});
}

void ListView::UserControl_DblClick()
{
    // A left press on the empty space below the rows clears the selection but keeps focusRow_; the
    // Selected test stops a double click there from being reported.
    if (focusRow_ >= 0 && focusRow_ < rows_.ItemCount() && rows_.Item(focusRow_).Selected)
        RaiseEvent(EVENT_DblClick, {focusRow_});
}

void ListView::UserControl_KeyDown(int& KeyCode, int& Shift)
{
    if (!enabled_)
        return;
    // Whatever the handler leaves in args replaces the key and shift state, both below and for the
    // caller. A KeyCode of 0 matches no branch, so a host can suppress a key that way. count is
    // read afterwards because the handler may have changed the rows.
    QVariantList args{KeyCode, Shift};
    RaiseEvent(EVENT_KeyDown, args);
    KeyCode = args.value(0).toInt();
    Shift = args.value(1).toInt();
    const int count = rows_.ItemCount();
    if (KeyCode == 32) {
        if (focusRow_ >= 0 && focusRow_ < count) {
            if (Shift == 2 && multiSelect_) {
                ListItem& row = rows_.Item(focusRow_);
                row.Selected = !row.Selected;
                extendDeselects_ = !row.Selected;
            }
            if (checkboxes_)
                SetItemChecked(focusRow_, !rows_.Item(focusRow_).Checked);
        }
    } else if ((KeyCode == 38 || KeyCode == 40 || KeyCode == 33 || KeyCode == 34) && count > 0) {
        const int v = bars_.Window() ? bars_.Value(1) : 0;
        const int n = VisibleRowCount();
        if (Shift == 0 || !multiSelect_) {
            DeselectAll();
            extendDeselects_ = false;
        }
        auto scrollTo = [&](int value) {
            if (bars_.Window())
                bars_.SetValue(1, value);
        };
        switch (KeyCode) {
        case 38:
            focusRow_ = std::max(focusRow_ - 1, 0);
            if (focusRow_ < v)
                scrollTo(v - 1);
            break;
        case 40:
            focusRow_ = std::min(focusRow_ + 1, count - 1);
            // The focus is kept at or above row v + n - 2. With v 10 and n 8, stepping from row 16
            // to 17 scrolls the view to 11.
            if (focusRow_ > v + n - 2)
                scrollTo(v + 1);
            break;
        case 33:
            // A page is n - 1 rows, so one row of the old view stays visible. With v 10 and n 8,
            // focus 12 goes to 5 and the view to 3.
            focusRow_ = std::max(focusRow_ - n + 1, 0);
            if (focusRow_ < v)
                scrollTo(v - n + 1);
            break;
        default:
            focusRow_ = std::min(focusRow_ + n - 1, count - 1);
            if (focusRow_ > v + n - 2)
                scrollTo(v + n - 1);
            break;
        }
        RaiseEvent(EVENT_Click, {focusRow_});
        // In multi-select a Shift value of 2 moves the focus alone; the space bar then toggles the
        // row it reached.
        if (!(Shift == 2 && multiSelect_))
            rows_.Item(focusRow_).Selected = !extendDeselects_;
    }
    Repaint();
}

void ListView::UserControl_KeyUp(int& KeyCode, int& Shift)
{
    if (!enabled_)
        return;
    QVariantList args{KeyCode, Shift};
    RaiseEvent(EVENT_KeyUp, args);
    KeyCode = args.value(0).toInt();
    Shift = args.value(1).toInt();
}

void ListView::UserControl_KeyPress(int& KeyAscii)
{
    if (!enabled_)
        return;
    QVariantList args{KeyAscii};
    RaiseEvent(EVENT_KeyPress, args);
    KeyAscii = args.value(0).toInt();
}

void ListView::UserControl_GotFocus()
{
    hasFocus_ = true;
    Repaint();
}

void ListView::UserControl_LostFocus()
{
    hasFocus_ = false;
    Repaint();
}

// Drops are relayed to the host while the drop mode is manual; nothing else happens with them.
void ListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers move and drop events only after the enter event was accepted, so this decides
    // whether the two handlers below run.
    if (oleDropMode_ == OLEDropManual)
        event->acceptProposedAction();
}

void ListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (oleDropMode_ != OLEDropManual || !enabled_)
        return;
    // These coordinates are the widget's own, without the ClientRect() offset that the mouse
    // handlers subtract.
    const QPointF p = event->position();
    QVariantList args{QVariant::fromValue(static_cast<const QObject*>(event->mimeData())), int(event->proposedAction()),
                      platform::MouseButtonCode(event->buttons()), platform::ShiftCode(event->modifiers()),
                      float(p.x()), float(p.y()), 2};
    RaiseEvent(EVENT_OLEDragOver, args);
    // The host answers by writing the Effect argument, whose numbers agree with Qt::DropAction: 1
    // copy, 2 move, 4 link. Left untouched, it still holds the proposed action.
    event->setDropAction(Qt::DropAction(args.value(1).toInt()));
    event->accept();
}

void ListView::dropEvent(QDropEvent* event)
{
    if (oleDropMode_ != OLEDropManual || !enabled_)
        return;
    const QPointF p = event->position();
    QVariantList args{QVariant::fromValue(static_cast<const QObject*>(event->mimeData())), int(event->proposedAction()),
                      platform::MouseButtonCode(event->buttons()), platform::ShiftCode(event->modifiers()),
                      float(p.x()), float(p.y())};
    RaiseEvent(EVENT_OLEDragDrop, args);
    event->setDropAction(Qt::DropAction(args.value(1).toInt()));
    event->accept();
}

}  // namespace lorvax
