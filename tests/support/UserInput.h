#pragma once
// Input as a user gives it to the program's windows: keys with their texts, presses in the middle
// of a control, clicks on grid cells, tree nodes and list entries, typing into a grid through its
// cell editor, and work scheduled for the next turn of a modal window's event loop.

#include "ControlInput.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTimer>
#include <QTreeWidgetItem>
#include <functional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

namespace userinput {

// A key as the keyboard sends it; a printable character carries its own key code.
inline void Key(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (key == 0 && !text.isEmpty())
        key = text[0].toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

inline void Click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    controlinput::SendMouse(w, QEvent::MouseButtonPress, at, button, button);
    controlinput::SendMouse(w, QEvent::MouseButtonRelease, at, button);
}

// A press and release in the middle of a control.
inline void Press(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
{
    Click(w, QPoint(w->width() / 2, w->height() / 2), button);
}

// A click in the middle of grid cell (row, col); the grid is scrolled to show it first.
inline void ClickCell(platform::FlexGrid* grid, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    grid->MoveCurrentCell(row, col);
    const QPoint at(platform::TwipsToPixels(grid->CellLeft() + grid->ColWidth(col) / 2.0) - grid->viewport()->x(),
                    platform::TwipsToPixels(grid->CellTop() + grid->RowHeight(row) / 2.0) - grid->viewport()->y());
    Click(grid->viewport(), at, button);
}

// Types where the user is in a grid: the first character opens the cell editor, the rest go into
// the editor, then the key that ends the entry.
inline void TypeIntoGrid(platform::FlexGrid* grid, platform::TextBox* editor, const QString& text,
                         int endKey = Qt::Key_Return)
{
    grid->setFocus();
    Key(grid, 0, text.left(1));
    for (QChar ch : text.mid(1))
        Key(editor->Edit(), 0, QString(ch));
    Key(editor->Edit(), endKey, endKey == Qt::Key_Return ? QStringLiteral("\r") : QString());
}

inline void TypeIntoCell(platform::FlexGrid* grid, platform::TextBox* editor, int row, int col, const QString& text)
{
    grid->MoveCurrentCell(row, col);
    TypeIntoGrid(grid, editor, text);
}

// Whether the grid's floating cell editor shows over its current cell: it is visible, and in the
// middle of the cell the window finds the editor's box on top of everything.
inline bool EditorShowsOverCell(platform::FlexGrid* grid, platform::TextBox* editor)
{
    QWidget* window = editor->window();
    const QPoint middle(platform::TwipsToPixels(grid->CellLeft() + grid->CellWidth() / 2),
                        platform::TwipsToPixels(grid->CellTop() + grid->CellHeight() / 2));
    return editor->isVisible() && window->childAt(grid->mapTo(window, middle)) == editor->Edit();
}

// A left click on a node of a tree.
inline void ClickNode(platform::TreeView* tree, int index)
{
    QTreeWidgetItem* item = tree->Item(index);
    tree->scrollToItem(item);
    Click(tree->viewport(), tree->visualItemRect(item).center());
}

// A click on entry `entry` of an owner-drawn list, counted from its first visible row.
inline void ClickEntry(zeltan::OwnerListBox* list, int entry)
{
    Click(list, QPoint(list->width() / 2, int((entry + 0.5) * list->height() / std::max(list->VisibleRows(), 1))));
}

// Picks item `index` from a flat combo's drop-down list, as the user does.
inline void Pick(zeltan::FlatCombo* combo, int index)
{
    controlinput::SendMouse(combo->JImgCbo, QEvent::MouseButtonPress, QPoint(5, 5));
    QListWidget* list = combo->JCombo->List();
    Click(list->viewport(), list->visualItemRect(list->item(index)).center());
}

// Every cell of a grid, row by row, and one column of it.
inline QString Cells(const platform::FlexGrid& grid)
{
    QStringList cells;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
    return cells.join(QLatin1Char(','));
}

inline QStringList Column(const platform::FlexGrid& grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, col);
    return out;
}

// Runs f at the next turn of the event loop: inside the loop of a modal window about to open.
inline void Later(std::function<void()> f)
{
    QTimer::singleShot(0, std::move(f));
}

// Drives the modal window the next input opens with `drive` (at the first turn of its event loop),
// then closes it by its close box if `drive` left it open.
inline void WhenModal(std::function<void(platform::Form&)> drive)
{
    Later([drive] {
        auto* modal = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        drive(*modal);
        if (QApplication::activeModalWidget() == modal)
            modal->close();
    });
}

// A button pressed that opens a modal window, which `drive` works in.
inline void PressForModal(QWidget* button, std::function<void(platform::Form&)> drive)
{
    WhenModal(std::move(drive));
    Press(button);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Where Tab leads in a window shown and active: starting on `first`, the name of each control the
// focus reaches (a control holding the focus widget counts as reached; anything else shows as its
// class and object name), `steps` of them.
inline QStringList TabStops(QWidget& window, QWidget* first, const std::vector<std::pair<QWidget*, QString>>& controls,
                            int steps)
{
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QCoreApplication::processEvents();
    QStringList reached;
    for (int k = 0; k < steps; ++k) {
        QWidget* focus = QApplication::focusWidget();
        QString name = focus ? QString::fromLatin1(focus->metaObject()->className()) + " " + focus->objectName()
                             : QStringLiteral("-");
        for (const auto& [control, label] : controls)
            if (focus && (focus == control || control->isAncestorOf(focus)))
                name = label;
        reached << name;
        Key(focus ? focus : &window, Qt::Key_Tab);
    }
    return reached;
}

// Replaces the text of a box as a user does: select all, then the keys (Delete for none).
inline void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    Key(edit, Qt::Key_A, QString(), Qt::ControlModifier);
    if (text.isEmpty()) {
        Key(edit, Qt::Key_Delete);
        return;
    }
    for (QChar ch : text)
        Key(edit, 0, QString(ch));
}

}  // namespace userinput
