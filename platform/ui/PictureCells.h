#pragma once
// Picture boxes that a user clicks to make a choice (the row that holds a role, a switch), made to
// take the keyboard as well. The cells of a group lie in a line, a column or a row; the group is
// one stop of Tab, at the cell the host names (where the choice is; the first cell unless named);
// the arrow keys along the line move the keyboard from cell to cell, Home and End to the ends; Space or
// Enter clicks the cell with the keyboard as the mouse does (its Click). A picture box with the
// keyboard shows a focus rectangle; a click gives the cell the keyboard as well.

#include <QList>
#include <QObject>
#include <QPointer>

namespace platform {

class PictureBox;

class PictureCellGroup : public QObject {
public:
    PictureCellGroup(const QList<PictureBox*>& cells, Qt::Orientation line, QObject* parent);

    // The cell (an index into the cells) that Tab reaches in the group from now on.
    void SetStop(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves the keyboard to the cell at index, kept within the group.
    void MoveTo(int index);
    // The cell that takes Tab: the one with the keyboard while it is in the group.
    void TakeTab(int index);

    QList<QPointer<PictureBox>> cells_;
    Qt::Orientation line_;
    int stop_ = 0;   // the cell Tab reaches from outside the group
};

}  // namespace platform
