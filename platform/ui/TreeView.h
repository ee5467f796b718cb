#pragma once
// The tree control: nodes with a key, a text and a picture, added as roots or as the last child
// of a parent, numbered from 1 in the order they were added; a click reports the node's number.
// The left button chooses and ticks nodes; a right or middle press leaves the current node.
// A node whose caption the view cuts shows it whole in a tip.

#include <QHash>
#include <QIcon>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace platform {

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    // Adds a node; parent 0 makes a root. Returns its number (Index).
    int AddNode(int parent, const QString& key, const QString& text, const QIcon& icon = {});
    // The same with a picture drawn by makeIcon when it is first needed (its node shown, or its
    // icon asked for), once: a long tree draws the pictures of the nodes in view only.
    int AddNode(int parent, const QString& key, const QString& text, std::function<QIcon()> makeIcon);
    int Count() const { return int(nodes_.size()); }
    QString Key(int index) const;
    QString Text(int index) const;
    void SetExpanded(int index, bool expanded);
    bool Expanded(int index) const;
    void SetBold(int index, bool bold);
    bool Bold(int index) const;
    // The number of the node with that key; 0 when none has it.
    int IndexOfKey(const QString& key) const;
    QTreeWidgetItem* Item(int index) const;
    // The node's number shown at a point of the viewport; 0 for none.
    int IndexAt(const QPoint& viewportPos) const;
    // Clicks the node as the user would (tests and keyboard).
    void ClickNode(int index);
    // True while NodeClick reports a node chosen with the keyboard (Enter, Return, Space) rather
    // than with the mouse.
    bool NodeChosenByKey() const { return byKey_; }

    // Check boxes: every node added after this call gets one. A tick changes only its own node
    // (no automatic tristate of parents); NodeCheck reports the user's changes only, never those
    // made by SetChecked. With check boxes, Space toggles the current node's box.
    void SetCheckBoxes(bool on) { checkBoxes_ = on; }
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);

signals:
    void NodeClick(int index);
    void NodeCheck(int index);

protected:
    // Enter, Return and Space on the current node act as a click on it.
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int AddItem(int parent, const QString& key, const QString& text, const QIcon* icon, std::function<QIcon()> makeIcon);
    std::vector<QTreeWidgetItem*> nodes_;
    // The index of the first node of each key, so that a key is found without a walk of them all.
    QHash<QString, int> keyIndex_;
    bool checkBoxes_ = false;
    bool settingCheck_ = false;
    bool byKey_ = false;
};

}  // namespace platform
