#pragma once
// The drop-down list of a combo box: a pop-up window below its anchor, as wide as the anchor and
// eight rows high (fewer when the list is shorter). A left click on a row or Enter picks that row;
// Esc or a click anywhere else closes it without a pick. The click that closes it is not passed
// on, so a press on the anchor's drop button only closes an open list.

#include <QListWidget>
#include <QStringList>
#include <QWidget>

namespace platform {

class DropDownList : public QWidget {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* owner);

    static constexpr int kRows = 8;

    // Opens below anchor (its left edge, width and bottom) with the items, current selected.
    void Open(QWidget* anchor, const QStringList& items, int current);
    bool IsOpen() const { return isVisible(); }
    QListWidget* List() const { return list_; }
    // Picks row as a click on it does, whether the list is open or not (the owner's keys step
    // through the items this way): the list closes and Picked follows.
    void Pick(int row);

signals:
    // A row was picked; the list has closed.
    void Picked(int index);

private:
    QListWidget* list_;
};

}  // namespace platform
