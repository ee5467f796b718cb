/*
 * Keeps a tree whose nodes are addressed by the number they got when added. Each item carries its
 * number, its key and its last known tick in data roles, so a Qt signal that brings an item leads
 * back to the number, while nodes_ leads from a number to its item. Both AddNode forms end in
 * AddItem, which checks key and parent before it allocates. Clicks and ticks leave as NodeClick
 * and NodeCheck. The numbers and pointers hold only as long as items are not taken out of the
 * tree.
 */
#include "platform/ui/TreeView.h"

#include "platform/runtime/RunError.h"
#include "platform/ui/ItemViewButtons.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QToolTip>

namespace platform {

namespace {
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kKeyRole = Qt::UserRole + 2;
constexpr int kCheckedRole = Qt::UserRole + 3;

// A node whose picture is drawn when it is first asked for; an icon set later replaces it.
class LazyIconItem : public QTreeWidgetItem {
public:
    explicit LazyIconItem(std::function<QIcon()> make) : make_(std::move(make)) {}

    QVariant data(int column, int role) const override
    {
        // With an empty function and no picture made, both marks are false and the base class
        // answers.
        if (column != 0 || role != Qt::DecorationRole || !(make_ || made_))
            return QTreeWidgetItem::data(column, role);
        if (make_) {
            // The function is dropped after its one call, which also frees what it captured;
            // data() is const, hence the mutable members.
            icon_ = make_();
            make_ = nullptr;
            made_ = true;
        }
        return icon_;
    }

    void setData(int column, int role, const QVariant& value) override
    {
        // Both marks are cleared, or data() would go on returning icon_ and hide the new icon.
        if (column == 0 && role == Qt::DecorationRole) {
            make_ = nullptr;
            made_ = false;
        }
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    mutable std::function<QIcon()> make_;
    mutable QIcon icon_;
    mutable bool made_ = false;
};
}  // namespace

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setIndentation(14);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
    LeftButtonChooses(this);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item)
            emit NodeClick(item->data(0, kIndexRole).toInt());
    });
    // itemChanged also comes for texts and fonts: only a changed box that code did not set counts.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!checkBoxes_ || settingCheck_ || !item)
            return;
        const bool now = item->checkState(0) == Qt::Checked;
        // kCheckedRole holds the last reported state: a new font leaves both equal and ends here,
        // a user's tick makes them differ.
        if (now == item->data(0, kCheckedRole).toBool())
            return;
        // This write raises itemChanged again; the nested call finds both states equal and
        // returns, so NodeCheck comes once.
        item->setData(0, kCheckedRole, now);
        emit NodeCheck(item->data(0, kIndexRole).toInt());
    });
}

bool TreeView::Checked(int index) const { return Item(index)->checkState(0) == Qt::Checked; }

void TreeView::SetChecked(int index, bool checked)
{
    QTreeWidgetItem* item = Item(index);
    // Without the flag the first write would pass for a user's change: the role already says true
    // while the box is still unchecked.
    settingCheck_ = true;
    item->setData(0, kCheckedRole, checked);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    settingCheck_ = false;
}

int TreeView::AddNode(int parent, const QString& key, const QString& text, const QIcon& icon)
{
    return AddItem(parent, key, text, &icon, nullptr);
}

int TreeView::AddNode(int parent, const QString& key, const QString& text, std::function<QIcon()> makeIcon)
{
    return AddItem(parent, key, text, nullptr, std::move(makeIcon));
}

int TreeView::AddItem(int parent, const QString& key, const QString& text, const QIcon* icon,
                      std::function<QIcon()> makeIcon)
{
    // Empty keys skip the check, so many nodes may go without a key.
    if (!key.isEmpty() && IndexOfKey(key) != 0)
        throw RunError(35602, QStringLiteral("Key is not unique in collection"));
    // Item throws for an unknown parent, here before the allocation, so a refused call leaks
    // nothing and leaves the tree as it was.
    QTreeWidgetItem* const parentItem = parent == 0 ? nullptr : Item(parent);
    // The node is made whole before it joins the tree: the tree's model then reports one insertion
    // instead of a change for each of its texts and values.
    QTreeWidgetItem* item = icon ? new QTreeWidgetItem() : new LazyIconItem(std::move(makeIcon));
    item->setText(0, text);
    if (icon)
        item->setIcon(0, *icon);
    if (checkBoxes_) {
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
        item->setData(0, kCheckedRole, false);
        item->setCheckState(0, Qt::Unchecked);
    }
    // The node is not in nodes_ yet: with three nodes before it, it gets number 4.
    item->setData(0, kIndexRole, int(nodes_.size()) + 1);
    item->setData(0, kKeyRole, key);
    if (parentItem)
        parentItem->addChild(item);
    else
        addTopLevelItem(item);
    // The tree owns the item by now; nodes_ holds a plain pointer.
    nodes_.push_back(item);
    // Only the empty key can be present already, and its entry stays with the first node that has
    // it.
    if (!keyIndex_.contains(key))
        keyIndex_.insert(key, int(nodes_.size()));
    return int(nodes_.size());
}

QTreeWidgetItem* TreeView::Item(int index) const
{
    // Numbers start at 1 and positions at 0: with three nodes, 1 to 3 pass, 0 and 4 throw.
    if (index < 1 || index > int(nodes_.size()))
        throw RunError(35600);
    return nodes_[std::size_t(index - 1)];
}

QString TreeView::Key(int index) const { return Item(index)->data(0, kKeyRole).toString(); }
QString TreeView::Text(int index) const { return Item(index)->text(0); }
void TreeView::SetExpanded(int index, bool expanded) { Item(index)->setExpanded(expanded); }
bool TreeView::Expanded(int index) const { return Item(index)->isExpanded(); }

void TreeView::SetBold(int index, bool bold)
{
    QTreeWidgetItem* item = Item(index);
    QFont f = item->font(0);
    f.setBold(bold);
    item->setFont(0, f);
}

bool TreeView::Bold(int index) const { return Item(index)->font(0).bold(); }

int TreeView::IndexOfKey(const QString& key) const
{
    return keyIndex_.value(key, 0);
}

int TreeView::IndexAt(const QPoint& viewportPos) const
{
    QTreeWidgetItem* item = itemAt(viewportPos);
    return item ? item->data(0, kIndexRole).toInt() : 0;
}

bool TreeView::viewportEvent(QEvent* event)
{
    // The tip of a node whose caption is cut (shown with "...", or by the edge of the view) is the
    // caption whole; a caption shown whole has none.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            const QRect shown = visualRect(index).intersected(viewport()->rect());
            // Compares the width the delegate wants with the part in view: a node that wants 180
            // pixels and has 120 gets the tip.
            if (itemDelegateForIndex(index)->sizeHint(option, index).width() > shown.width()) {
                QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(), shown);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

void TreeView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (QTreeWidgetItem* item = currentItem()) {
            event->accept();
            if (checkBoxes_ && key == Qt::Key_Space) {
                // settingCheck_ is false here, so the itemChanged handler reports this as the
                // user's tick.
                item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                return;
            }
            byKey_ = true;
            // A NodeClick handler may delete the tree; self is null then and byKey_ is not
            // touched.
            const QPointer<TreeView> self(this);
            emit NodeClick(item->data(0, kIndexRole).toInt());
            if (self)
                byKey_ = false;
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void TreeView::ClickNode(int index)
{
    // A bad index throws in Item before the current node changes. This path leaves byKey_ as it
    // is.
    setCurrentItem(Item(index));
    emit NodeClick(index);
}

}  // namespace platform
