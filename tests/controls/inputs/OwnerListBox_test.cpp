// The owner-drawn list box: store and bag, row geometry and colours, gradients, scrolling,
// keyboard and mouse with their event orders, the single-select drag, and the hover tip.
#include "controls/inputs/listbox/OwnerListBox.h"

#include "ControlInput.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/MessageHook.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::OwnerListBox;

namespace {

struct Placed {
    QWidget host;
    OwnerListBox* list = new OwnerListBox(&host);
    QStringList events;
    explicit Placed(int w = 200, int h = 100, int items = 0)
    {
        host.resize(400, 400);
        host.move(100, 100);
        PropertyBag design;
        design.SetEntry(QStringLiteral("BorderStyle"), 0);
        design.SetEntry(QStringLiteral("AutoHideScrollBars"), true);
        list->ReadProperties(design);
        list->Move(0, 0, w * 15.0, h * 15.0);
        for (int i = 0; i < items; ++i)
            list->AddItem(QStringLiteral("Item %1").arg(i));
        list->Refresh();
        host.show();
        QObject::connect(list, &OwnerListBox::SelChange, list, [this] { events << QStringLiteral("SelChange"); });
        QObject::connect(list, &OwnerListBox::MouseDown, list, [this](int& b, int&, float& x, float&) {
            events << QStringLiteral("MouseDown %1 %2").arg(b).arg(x);
        });
        QObject::connect(list, &OwnerListBox::MouseUp, list, [this](int&, int&, float&, float&) { events << QStringLiteral("MouseUp"); });
        QObject::connect(list, &OwnerListBox::MouseMove, list, [this](int&, int&, float&, float&) { events << QStringLiteral("MouseMove"); });
        QObject::connect(list, &OwnerListBox::MouseEnter, list, [this] { events << QStringLiteral("MouseEnter"); });
        QObject::connect(list, &OwnerListBox::MouseLeave, list, [this] { events << QStringLiteral("MouseLeave"); });
        QObject::connect(list, &OwnerListBox::MouseClick, list, [this] { events << QStringLiteral("MouseClick"); });
        QObject::connect(list, &OwnerListBox::ItemClick, list, [this] { events << QStringLiteral("ItemClick"); });
    }
    // A press (and release) on view row r.
    void Press(int row, Qt::KeyboardModifiers keys = Qt::NoModifier, bool release = true)
    {
        const QPoint pt(50, int(row * 25 + 5));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(pt), QPointF(list->mapToGlobal(pt)), Qt::LeftButton,
                          Qt::LeftButton, keys);
        QApplication::sendEvent(list, &press);
        if (release) {
            QMouseEvent up(QEvent::MouseButtonRelease, QPointF(pt), QPointF(list->mapToGlobal(pt)), Qt::LeftButton,
                           Qt::NoButton, keys);
            QApplication::sendEvent(list, &up);
        }
    }
    COLORREF At(int x, int y) const { return list->Client().GetPixel(x, y); }
};

}  // namespace

TEST(OwnerListBox, StoreMembersAndTheirErrors)
{
    Placed p;
    EXPECT_EQ(p.list->ListCount(), 0);
    EXPECT_EQ(p.list->ListIndex(), -1);
    EXPECT_EQ(p.list->Text(), "");
    p.list->AddItem(QStringLiteral("b"));
    p.list->AddItem(QStringLiteral("a"), 0);
    p.list->AddItem(QStringLiteral("c"));
    p.list->Refresh();
    EXPECT_EQ(p.list->List(0), "a");
    EXPECT_EQ(p.list->List(9), "");
    p.list->SetListIndex(5);
    EXPECT_EQ(p.list->ListIndex(), 2);
    EXPECT_EQ(p.list->SelItem(0), 5);   // unclamped: no row is highlighted
    p.list->SetListBold(2, true);
    p.list->SetListIcon(2, 4);
    EXPECT_EQ(p.list->List(2), "c");
    EXPECT_TRUE(p.list->ListBold(2));
    EXPECT_EQ(p.list->ListIcon(2), 4);
    p.list->SelectAll();
    EXPECT_EQ(p.list->SelCount(), 3);
    EXPECT_EQ(p.list->SelItem(2), 2);
    const auto error = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const RunError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(error([&] { p.list->AddItem(QStringLiteral("x"), 3); }), 5);
    EXPECT_EQ(error([&] { p.list->Remove(7); }), 5);
    EXPECT_EQ(error([&] { (void)p.list->ListIcon(3); }), 5);
    p.list->SetSortOrder(1);
    EXPECT_EQ(p.list->List(0), "c");
    p.list->Remove(-1);   // the current item, 2 ("a" now)
    EXPECT_EQ(p.list->ListCount(), 2);
    p.list->Clear();
    EXPECT_EQ(p.list->SelCount(), 0);
}

TEST(OwnerListBox, BagOrdersAndRowHeight)
{
    QWidget host;
    auto* list = new OwnerListBox(&host);
    PropertyBag design;
    design.SetEntry(QStringLiteral("RowHeight"), 5);   // an "A" of MS Sans Serif 8.25 is 13 high
    design.SetEntry(QStringLiteral("SortOrder"), -1);
    design.SetEntry(QStringLiteral("Appearance"), 0);
    design.SetEntry(QStringLiteral("BackGradient"), 3);
    design.SetEntry(QStringLiteral("FlatScrollBar"), true);
    design.SetEntry(QStringLiteral("AutoHideScrollBars"), true);
    design.SetEntry(QStringLiteral("SelColor"), 255);
    list->ReadProperties(design);
    EXPECT_EQ(list->RowHeight(), 13);
    EXPECT_TRUE(list->FlatScrollBar());
    PropertyBag saved;
    list->WriteProperties(saved);
    // Written in the write order: FlatScrollBar before AutoHideScrollBars (read the other way).
    EXPECT_EQ(saved.Keys().join(',').toStdString(),
              "SelColor,Appearance,SortOrder,RowHeight,BackGradient,FlatScrollBar,AutoHideScrollBars");
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("RowHeight")).toInt(), 13);
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("Appearance")).typeId(), QMetaType::Short);
    list->SetRowHeight(5);
    EXPECT_EQ(list->RowHeight(), 13);
}

TEST(OwnerListBox, ColourBlendsAndGradients)
{
    EXPECT_EQ(OwnerListBox::BlendColor(0x0000FF, 0xFF0000, 128), 0x007F0080);
    const struct {
        quint32 from, to;
        int weight;
        qint32 result;
    } blends[] = {
        {OwnerListBox::kSelColor, 0x000000, 250, 0x00FA8919},
        {OwnerListBox::kSelColor, 0xFFFFFF, 150, 0x00FFBB78},
        {OwnerListBox::kSelColor, 0xFFFFFF, 100, 0x00FFD2A5},
        {OwnerListBox::kSelColor, 0xFFFFFF, 75, 0x00FFDDBC},
        {0x80000005, 0x000000, 255, 0x00FFFFFF},
        {0x80000099, 0x000000, 255, 0x00FFFFFF},   // no such system colour: white
    };
    for (const auto& b : blends)
        EXPECT_EQ(OwnerListBox::BlendColor(b.from, b.to, b.weight), b.result) << std::hex << b.result;
    EXPECT_EQ(OwnerListBox::TranslateColor(0x80000099), -1);

    Gdi dc(6, 3);
    dc.FillRect({0, 0, 6, 3}, CreateSolidBrush(RGB(9, 9, 9)));
    OwnerListBox::FillGradient(dc, 0, 0, 4, 1, 0x000000, 0x0000FF, 1);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(GetRValue(dc.GetPixel(x, 0)), (QList<int>{0, 85, 170, 255})[x]);
    OwnerListBox::FillGradient(dc, 5, 0, 1, 3, 0x0000FF, 0x00FF00, 1);   // one column: the midpoint
    EXPECT_EQ(dc.GetPixel(5, 0), RGB(127, 127, 0));
    OwnerListBox::FillGradient(dc, 0, 1, 0, 3, 0, 0, 1);                 // nothing
    EXPECT_EQ(dc.GetPixel(0, 1), RGB(9, 9, 9));
    OwnerListBox::FillGradient(dc, 0, 0, 2, 2, 0x000000, 0x0000FF, 6);   // bottom-left to top-right
    EXPECT_EQ(GetRValue(dc.GetPixel(0, 1)), 0);
    EXPECT_EQ(GetRValue(dc.GetPixel(1, 0)), 255);
    EXPECT_EQ(GetRValue(dc.GetPixel(0, 0)), 127);
}

TEST(OwnerListBox, RowGeometryAndSelectionLooks)
{
    Placed p(200, 100, 3);
    EXPECT_EQ(p.list->VisibleRows(), 4);   // 100 / 22, stretched to a pitch of 25
    p.list->SetListIndex(1);
    const COLORREF border = COLORREF(OwnerListBox::BlendColor(OwnerListBox::kSelColor, 0, 250));
    const COLORREF unfocused = COLORREF(OwnerListBox::BlendColor(OwnerListBox::kSelColor, 0xFFFFFF, 75));
    // Row 1 spans y 25..49: outline at y 26 and 49, x 1 and 199; the fill inside.
    EXPECT_EQ(p.At(1, 30), border);
    EXPECT_EQ(p.At(100, 26), border);
    EXPECT_EQ(p.At(100, 49), border);
    EXPECT_EQ(p.At(199, 30), border);
    EXPECT_EQ(p.At(150, 35), unfocused);
    EXPECT_EQ(p.At(150, 60), RGB(255, 255, 255));
    // Without icons the text begins at 20: nothing left of it in the row but the selection.
    bool ink = false;
    for (int x = 2; x < 20; ++x)
        ink |= p.At(x, 35) != unfocused;
    EXPECT_FALSE(ink);
    int firstInk = -1;
    for (int x = 2; x < 120 && firstInk < 0; ++x)
        for (int y = 27; y < 48; ++y)
            if (p.At(x, y) != unfocused && p.At(x, y) != border) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, 20);
    EXPECT_LE(firstInk, 22);
    // Selection style 0: plain SelColor; icons move the text to 48 and the box to 29.
    p.list->SetSelectionStyle(0);
    EXPECT_EQ(p.At(150, 35), OleToRgb(OwnerListBox::kSelColor));
    EXPECT_EQ(p.At(1, 30), OleToRgb(OwnerListBox::kSelColor));
    p.list->SetShowIcon(true);
    EXPECT_EQ(p.list->TextOffset(), 28);
    EXPECT_EQ(p.At(28, 35), RGB(255, 255, 255));   // the icon column is left out
    EXPECT_EQ(p.At(29, 35), OleToRgb(OwnerListBox::kSelColor));
    // The focus rectangle, dotted, on (o, y) .. (W + 1, y + p + 1): inverted pixels with x + y even.
    p.list->SetShowIcon(false);
    p.list->SetSelectionStyle(1);
    p.list->SetListIndex(2);
    EXPECT_EQ(p.At(0, 50), RGB(0, 0, 0));
    EXPECT_EQ(p.At(1, 50), RGB(255, 255, 255));
    EXPECT_EQ(p.At(2, 50), RGB(0, 0, 0));
    EXPECT_EQ(p.At(1, 75), RGB(0, 0, 0));   // the bottom edge, on the next row's first line
    // The mirrored selection gradient: SelColor at both sides, the second colour in the middle,
    // the right half starting one pixel before the middle.
    p.list->SetSelGradient(2);
    p.list->SetSelGradientCol(0x00FFFFFF);
    p.list->SetFocusRectangle(false);
    EXPECT_EQ(p.At(0, 60), OleToRgb(OwnerListBox::kSelColor));
    EXPECT_EQ(p.At(198, 60), OleToRgb(OwnerListBox::kSelColor));
    EXPECT_EQ(p.At(199, 60), RGB(255, 255, 255));   // the gap the halves leave at the right edge
    EXPECT_EQ(p.At(99, 60), RGB(255, 255, 255));   // the left half's last and the right half's first column
    EXPECT_NE(p.At(98, 60), RGB(255, 255, 255));
    EXPECT_NE(p.At(100, 60), RGB(255, 255, 255));
}

TEST(OwnerListBox, ScrollRangeWheelAndKeys)
{
    Placed p(200, 220, 30);   // 10 rows of 22
    const zeltan::ScrollRange& bar = p.list->VerticalBar();
    ASSERT_TRUE(bar.shown);
    EXPECT_EQ(bar.max, 24);
    EXPECT_EQ(bar.page, 5);
    EXPECT_TRUE(p.list->Bar()->isVisible());
    const HWND hwnd = WindowHandle(p.list);
    SendMessage(hwnd, WM_VSCROLL, 7, 0);   // bottom
    EXPECT_EQ(p.list->TopRow(), 20);
    SendMessage(hwnd, WM_VSCROLL, 2, 0);   // page up
    EXPECT_EQ(p.list->TopRow(), 15);
    // The wheel: a notch down moves one row; with Ctrl nothing moves.
    QWheelEvent down(QPointF(50, 50), QPointF(p.list->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.list, &down);
    EXPECT_EQ(p.list->TopRow(), 16);
    QWheelEvent ctrl(QPointF(50, 50), QPointF(p.list->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.list, &ctrl);
    EXPECT_EQ(p.list->TopRow(), 16);
    // The bar's own arrows reach the list through the same message.
    p.list->Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(p.list->TopRow(), 17);

    // Keys: End, Home, Page Down; each raises SelChange and MouseDown with button 999.
    p.events.clear();
    p.list->setFocus();
    QTest::keyClick(p.list, Qt::Key_End);
    EXPECT_EQ(p.list->ListIndex(), 29);
    EXPECT_EQ(p.list->TopRow(), 20);
    QTest::keyClick(p.list, Qt::Key_Down);   // nothing below the last
    QTest::keyClick(p.list, Qt::Key_Home);
    EXPECT_EQ(p.list->TopRow(), 0);
    EXPECT_EQ(p.events.join(',').toStdString(), "SelChange,MouseDown 999 29,SelChange,MouseDown 999 0");
    // A list that fits: position 0, bar hidden or disabled.
    Placed s(200, 220, 7);
    s.list->SetAutoHideScrollBars(false);
    EXPECT_TRUE(s.list->VerticalBar().shown);
    EXPECT_FALSE(s.list->VerticalBar().enabled);
    s.list->SetListIndex(2);
    s.list->setFocus();
    QTest::keyClick(s.list, Qt::Key_PageDown);
    EXPECT_EQ(s.list->ListIndex(), 6);
    s.list->SetAutoHideScrollBars(true);
    EXPECT_FALSE(s.list->VerticalBar().shown);
}

// ItemClick follows a release on the item the press was on, and no other release: not one on
// another item, below the last item or outside the list.
TEST(OwnerListBox, AnItemClickIsAPressAndAReleaseOnOneItem)
{
    Placed p(200, 100, 3);
    const auto gesture = [&p](QPoint from, QPoint to) {
        p.events.clear();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(p.list->mapToGlobal(from)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p.list, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(p.list->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(p.list, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(to), QPointF(p.list->mapToGlobal(to)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(p.list, &up);
        return int(p.events.count(QStringLiteral("ItemClick")));
    };
    const QPoint item0(50, 5), item2(50, 55), belowLast(50, 85), outside(250, 30);
    EXPECT_EQ(gesture(item2, item2), 1);
    EXPECT_EQ(p.list->ListIndex(), 2);
    EXPECT_EQ(gesture(item0, item2), 0);
    EXPECT_EQ(gesture(belowLast, belowLast), 0);
    EXPECT_EQ(gesture(item0, outside), 0);
    EXPECT_EQ(gesture(item0, belowLast), 0);
}

// The left button chooses: a right or middle press, click or double click on an item raises its
// mouse events alone; the current item and the selection stay, in single and multiple selection.
TEST(OwnerListBox, OnlyTheLeftButtonChoosesAnItem)
{
    Placed p(200, 100, 3);
    QObject::connect(p.list, &OwnerListBox::DbClick, p.list, [&p] { p.events << QStringLiteral("DbClick"); });
    const auto send = [&p](QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent e(type, QPointF(at), QPointF(p.list->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(p.list, &e);
    };
    const QPoint item2(50, 55);
    for (const bool multi : {false, true}) {
        p.list->SetMultiSelect(multi);
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            const int code = button == Qt::RightButton ? 2 : 4;
            SCOPED_TRACE(QStringLiteral("button %1, multiple selection %2").arg(code).arg(multi).toStdString());
            p.Press(0);
            p.events.clear();
            send(QEvent::MouseButtonPress, item2, button);
            send(QEvent::MouseButtonRelease, item2, button);
            EXPECT_EQ(p.events.join(',').toStdString(), QStringLiteral("MouseDown %1 50,MouseUp").arg(code).toStdString());
            p.events.clear();
            send(QEvent::MouseButtonPress, item2, button);
            send(QEvent::MouseButtonRelease, item2, button);
            send(QEvent::MouseButtonDblClick, item2, button);
            send(QEvent::MouseButtonRelease, item2, button);
            EXPECT_EQ(p.events.join(',').toStdString(),
                      QStringLiteral("MouseDown %1 50,MouseUp,MouseDown %1 50,MouseUp").arg(code).toStdString());
            EXPECT_EQ(p.list->ListIndex(), 0);
            EXPECT_EQ(p.list->SelCount(), 1);
            EXPECT_EQ(p.list->SelItem(0), 0);
        }
    }
    // The left button's double click: one item click, then the double click.
    p.list->SetMultiSelect(false);
    p.events.clear();
    send(QEvent::MouseButtonPress, item2, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, item2, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, item2, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, item2, Qt::LeftButton);
    EXPECT_EQ(p.events.join(',').toStdString(), "SelChange,MouseDown 1 50,MouseUp,ItemClick,MouseClick,DbClick,MouseUp");
    EXPECT_EQ(p.list->ListIndex(), 2);
}

TEST(OwnerListBox, PressesSelectionAndEventOrder)
{
    Placed p(200, 100, 3);
    p.list->SetMultiSelect(true);
    p.events.clear();
    p.Press(0);
    EXPECT_EQ(p.events.join(',').toStdString(), "SelChange,MouseDown 1 50,SelChange,MouseUp,ItemClick,MouseClick");
    p.Press(2, Qt::ShiftModifier);
    EXPECT_EQ(p.list->SelCount(), 3);
    p.Press(1, Qt::ControlModifier);   // a selected item leaves the selection but stays current
    EXPECT_EQ(p.list->SelCount(), 2);
    EXPECT_EQ(p.list->ListIndex(), 1);
    // Below the last item: nothing.
    p.events.clear();
    p.Press(3);
    EXPECT_FALSE(p.events.join(',').contains(QStringLiteral("MouseDown")));
    EXPECT_EQ(p.list->ListIndex(), 1);
    EXPECT_EQ(p.list->SelCount(), 2);
    // Single select: Shift and Ctrl select the pressed item alone.
    p.list->SetMultiSelect(false);
    p.Press(0);
    p.Press(2, Qt::ShiftModifier);
    EXPECT_EQ(p.list->SelCount(), 1);
    // An empty list ignores presses.
    Placed e;
    e.Press(0);
    EXPECT_FALSE(e.events.contains(QStringLiteral("SelChange")));
    // Not one whole row: presses are ignored.
    Placed tiny(200, 15, 3);
    tiny.events.clear();
    tiny.Press(0);
    EXPECT_FALSE(tiny.events.contains(QStringLiteral("SelChange")));
}

TEST(OwnerListBox, SingleSelectDragRunsOnTimerTicks)
{
    controlinput::ManualInput input;
    Placed p(200, 100, 10);   // 4 rows
    p.Press(1, Qt::NoModifier, false);
    p.events.clear();
    // Held below the list: one pass now, then one per tick, each scrolling one row on.
    controlinput::SendMouse(p.list, QEvent::MouseMove, QPoint(50, 105), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(p.events.join(',').toStdString(), "SelChange,MouseMove,MouseEnter");
    EXPECT_EQ(p.list->ListIndex(), 4);
    EXPECT_EQ(p.list->TopRow(), 1);
    EXPECT_TRUE(p.list->DragTimer().Enabled());
    p.events.clear();
    EXPECT_TRUE(p.list->DragTimer().Fire());
    EXPECT_TRUE(p.list->DragTimer().Fire());
    EXPECT_EQ(p.list->ListIndex(), 6);
    EXPECT_EQ(p.list->TopRow(), 3);
    EXPECT_EQ(p.events.join(',').toStdString(), "SelChange,SelChange");
    // Ticks up to the last item; then nothing more is selected.
    for (int i = 0; i < 5; ++i)
        p.list->DragTimer().Fire();
    EXPECT_EQ(p.list->ListIndex(), 9);
    // The release stops the loop.
    controlinput::SendMouse(p.list, QEvent::MouseButtonRelease, QPoint(50, 105));
    EXPECT_FALSE(p.list->DragTimer().Enabled());
    // Hiding stops it too.
    p.Press(0, Qt::NoModifier, false);
    controlinput::SendMouse(p.list, QEvent::MouseMove, QPoint(50, -10), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(p.list->DragTimer().Enabled());
    p.list->hide();
    EXPECT_FALSE(p.list->DragTimer().Enabled());
}

TEST(OwnerListBox, EnterLeaveAndTheHoverTip)
{
    TipWindow::SetScreenGeometryProvider([] { return QRect(0, 0, 1600, 1200); });
    Placed p(200, 100, 0);
    QString shortText = QStringLiteral("W");
    while (p.list->Client().GetTextExtentPoint32(shortText).width() < 150)
        shortText += QLatin1Char('i');
    QString longText = shortText;
    while (p.list->Client().GetTextExtentPoint32(longText).width() < 250)
        longText += QLatin1Char('i');
    const int longWidth = p.list->Client().GetTextExtentPoint32(longText).width();
    p.list->AddItem(shortText);
    p.list->AddItem(longText);
    p.list->AddItem(longText + QStringLiteral("ii"));
    p.list->Refresh();
    p.events.clear();
    controlinput::SendMouse(p.list, QEvent::MouseMove, QPoint(50, 5), Qt::NoButton);
    EXPECT_EQ(p.events.join(',').toStdString(), "MouseMove,MouseEnter");
    EXPECT_EQ(p.list->TipRow(), -100);
    controlinput::SendMouse(p.list, QEvent::MouseMove, QPoint(50, 30), Qt::NoButton);
    ASSERT_EQ(p.list->TipRow(), 2);
    EXPECT_TRUE(p.list->Tip()->isVisible());
    EXPECT_EQ(p.list->Tip()->width(), longWidth + 12);
    EXPECT_EQ(p.list->Tip()->height(), 24);
    const QPoint origin = p.list->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(p.list->Tip()->x(), origin.x() + 2);
    EXPECT_EQ(p.list->Tip()->y(), origin.y() + 3 + 25);
    controlinput::SendMouse(p.list, QEvent::MouseMove, QPoint(50, 55), Qt::NoButton);
    EXPECT_EQ(p.list->TipRow(), 3);
    controlinput::SendMouse(p.list, QEvent::MouseMove, QPoint(50, 80), Qt::NoButton);   // below the last item
    EXPECT_EQ(p.list->TipRow(), -100);
    EXPECT_FALSE(p.list->Tip()->isVisible());
    // Near the right edge of the screen the text wraps and the tip takes its height.
    TipWindow::SetScreenGeometryProvider([origin] { return QRect(0, 0, origin.x() + 180, 1200); });
    controlinput::SendMouse(p.list, QEvent::MouseMove, QPoint(50, 30), Qt::NoButton);
    EXPECT_EQ(p.list->Tip()->width(), 180 - 10);
    EXPECT_GT(p.list->Tip()->height(), 24);
    // Leaving hides the tip.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(p.list, &leave);
    EXPECT_EQ(p.list->TipRow(), -100);
    EXPECT_TRUE(p.events.contains(QStringLiteral("MouseLeave")));
    TipWindow::SetScreenGeometryProvider({});
}

// The keyboard shows: a list with rows and an empty one look different while they have it, and as
// before once it went on.
TEST(OwnerListBox, TheKeyboardLeavesAMarkOnlyWhileItIsThere)
{
    for (const int items : {3, 0}) {
        Placed p(200, 100, items);
        auto* other = new QLineEdit(&p.host);
        other->setGeometry(0, 200, 100, 20);
        other->show();
        p.host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.host));
        other->setFocus();
        QApplication::processEvents();
        const QImage without = p.list->Client().Image();
        p.list->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(p.list->hasFocus());
        EXPECT_NE(p.list->Client().Image(), without) << items;
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(p.list->Client().Image(), without) << items;
    }
}
