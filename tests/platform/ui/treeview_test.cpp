// The tree control's pictures drawn when first needed: the same pixels as pictures given at once,
// each drawn once, the ones out of view not at all until they are asked for. The trees and lists
// that the left button alone works.
#include "ControlInput.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using platform::DropDownList;
using platform::ListBox;
using platform::TreeView;

namespace {

QIcon Dot(int index)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv(index * 37 % 360, 70, 250));
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

// Two roots of 40 nodes each, the second root expanded.
void Fill(TreeView& tree, bool lazy, std::vector<int>* drawn)
{
    int n = 0;
    for (int root = 0; root < 2; ++root) {
        const int parent = lazy ? tree.AddNode(0, QStringLiteral("r%1").arg(root), QStringLiteral("Root %1").arg(root),
                                               [drawn, k = n] { drawn->push_back(k); return Dot(k); })
                                : tree.AddNode(0, QStringLiteral("r%1").arg(root), QStringLiteral("Root %1").arg(root), Dot(n));
        ++n;
        for (int i = 0; i < 40; ++i, ++n) {
            const QString text = QStringLiteral("Node %1").arg(n);
            if (lazy)
                tree.AddNode(parent, QString(), text, [drawn, k = n] { drawn->push_back(k); return Dot(k); });
            else
                tree.AddNode(parent, QString(), text, Dot(n));
        }
    }
    tree.SetExpanded(42, true);
    tree.resize(200, 160);
}

}  // namespace

TEST(TreeViewPictures, DrawnWhenFirstNeededOnceAndAsGivenAtOnce)
{
    std::vector<int> drawn;
    TreeView lazy, given;
    Fill(lazy, true, &drawn);
    Fill(given, false, nullptr);
    lazy.show();
    given.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lazy));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&given));
    QApplication::processEvents();
    EXPECT_EQ(lazy.grab().toImage(), given.grab().toImage());

    // The nodes in view, not the 82 of the tree; each once.
    EXPECT_FALSE(drawn.empty());
    EXPECT_LT(drawn.size(), 20u);
    std::vector<int> sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());

    // A node out of view is drawn when its picture is asked for, once.
    const size_t before = drawn.size();
    EXPECT_EQ(lazy.Item(80)->icon(0).pixmap(16, 16).toImage(), given.Item(80)->icon(0).pixmap(16, 16).toImage());
    lazy.Item(80)->icon(0);
    ASSERT_EQ(drawn.size(), before + 1);
    EXPECT_EQ(drawn.back(), 79);

    // A picture set later replaces the one to be drawn.
    lazy.Item(81)->setIcon(0, Dot(3));
    EXPECT_EQ(lazy.Item(81)->icon(0).pixmap(16, 16).toImage(), Dot(3).pixmap(16, 16).toImage());
    EXPECT_EQ(drawn.size(), before + 1);
}

// A right or middle click or double click on a node, a node's box or a list's entry chooses,
// ticks and picks nothing and leaves the current node or entry; a filter the window puts on the
// view afterwards still sees the press (the window's popup menu).
TEST(ItemViews, TheLeftButtonAloneChoosesTicksAndPicks)
{
    TreeView tree;
    tree.SetCheckBoxes(true);
    for (int i = 1; i <= 3; ++i)
        tree.AddNode(0, QStringLiteral("k%1").arg(i), QStringLiteral("Node %1").arg(i));
    tree.resize(200, 120);
    ListBox box;
    for (const char* item : {"sin(x)", "cos(x)", "exp(x)"})
        box.AddItem(QString::fromLatin1(item));
    box.resize(200, 120);
    QWidget owner;
    DropDownList drop(&owner);
    owner.resize(200, 30);
    owner.show();
    tree.show();
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QStringList events;
    QObject::connect(&tree, &TreeView::NodeClick, [&](int i) { events << QStringLiteral("NodeClick %1").arg(i); });
    QObject::connect(&tree, &TreeView::NodeCheck, [&](int i) { events << QStringLiteral("NodeCheck %1").arg(i); });
    QObject::connect(&box, &ListBox::Click, [&] { events << QStringLiteral("Click"); });
    QObject::connect(&box, &ListBox::DblClick, [&] { events << QStringLiteral("DblClick"); });
    QObject::connect(&drop, &DropDownList::Picked, [&](int i) { events << QStringLiteral("Picked %1").arg(i); });
    struct PressSeen : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            presses += e->type() == QEvent::MouseButtonPress;
            return false;
        }
    } windowFilter;
    tree.viewport()->installEventFilter(&windowFilter);

    const QRect node3 = tree.visualItemRect(tree.Item(3));
    QStyleOptionViewItem option;
    option.initFrom(tree.viewport());
    option.rect = node3;
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QPoint tick3 = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree).center();
    QListWidget* list = box.Widget();
    const QPoint entry2 = list->visualItemRect(list->item(2)).center();
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        for (const bool twice : {false, true}) {
            SCOPED_TRACE(QStringLiteral("button %1, %2").arg(int(button)).arg(twice ? "double click" : "click").toStdString());
            tree.setCurrentItem(tree.Item(1));
            box.SetListIndex(0);
            drop.Open(&owner, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0);
            events.clear();
            windowFilter.presses = 0;
            controlinput::ClickWith(tree.viewport(), node3.center(), button, twice);
            controlinput::ClickWith(tree.viewport(), tick3, button, twice);
            controlinput::ClickWith(list->viewport(), entry2, button, twice);
            controlinput::ClickWith(drop.List()->viewport(), drop.List()->visualItemRect(drop.List()->item(2)).center(), button, twice);
            EXPECT_EQ(events.join(", ").toStdString(), "");
            EXPECT_EQ(tree.currentItem(), tree.Item(1));
            EXPECT_FALSE(tree.Checked(3));
            EXPECT_EQ(box.ListIndex(), 0);
            EXPECT_EQ(drop.List()->currentRow(), 0);
            EXPECT_TRUE(drop.IsOpen());
            EXPECT_EQ(windowFilter.presses, 2);
            drop.hide();
        }
    }
    // The left button does each.
    events.clear();
    controlinput::ClickWith(tree.viewport(), node3.center(), Qt::LeftButton, false);
    controlinput::ClickWith(tree.viewport(), tick3, Qt::LeftButton, false);
    controlinput::ClickWith(list->viewport(), entry2, Qt::LeftButton, true);
    drop.Open(&owner, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0);
    controlinput::ClickWith(drop.List()->viewport(), drop.List()->visualItemRect(drop.List()->item(2)).center(), Qt::LeftButton, false);
    QApplication::processEvents();
    EXPECT_EQ(events.join(", ").toStdString(), "NodeClick 3, NodeCheck 3, NodeClick 3, Click, DblClick, Picked 2");
    EXPECT_EQ(box.ListIndex(), 2);
}
