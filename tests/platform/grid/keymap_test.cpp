// The grid editor on a real grid and text box, driven by key events: the window's handlers run
// before the editor's, Validate runs before the cell is written, the commit comes before the move,
// and a commit does not wait for focus events that an inactive window never gets.
#include "editors/series/GridEditor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using platform::FlexGrid;
using platform::TextBox;
using zeltan::GridEditor;

namespace {

struct Window {
    QWidget form;
    FlexGrid* grid = new FlexGrid(&form);
    TextBox* box = new TextBox(&form);
    GridEditor editor;
    QStringList log;

    Window()
    {
        form.resize(400, 300);
        grid->Move(300, 300, 4500, 3000);
        grid->SetRows(4);
        grid->SetCols(2);
        grid->SetFixedRows(0);
        for (int r = 0; r < 4; ++r) {
            grid->SetTextMatrix(r, 0, QString::number(r + 1));
            grid->SetTextMatrix(r, 1, QStringLiteral("12.000"));
        }
        grid->SetRow(0);
        grid->SetCol(1);
        editor.SetFlexGrid(grid);
        editor.SetTextBox(box);
        QObject::connect(grid, &FlexGrid::KeyDown, [this](int& code, int&) { log << QStringLiteral("window grid %1").arg(code); });
        QObject::connect(box, &TextBox::KeyDown, [this](int& code, int&) {
            log << QStringLiteral("window box %1 cell %2").arg(code).arg(grid->TextMatrix(0, 1));
        });
        QObject::connect(box, &TextBox::Validate, [this](bool&) { log << "validate cell " + grid->TextMatrix(0, 1); });
        QObject::connect(&editor, &GridEditor::BeforeEdit, [this](QString& v) { log << "before " + v; });
        QObject::connect(&editor, &GridEditor::AfterEdit, [this](QString& v) {
            log << QStringLiteral("after %1 at row %2").arg(v).arg(grid->Row());
        });
    }
};

void Key(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

}  // namespace

TEST(GridKeyMap, TypingEnterAndTheOrderOfHandlers)
{
    Window w;
    w.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
    w.grid->SetFocus();
    Key(w.grid, Qt::Key_5, "5");
    ASSERT_TRUE(w.box->Visible());
    EXPECT_EQ(w.box->Text(), "5");
    EXPECT_EQ(w.box->SelStart(), 1);
    // The box lies over the cell: grid left + cell left, inside the grid's edge.
    EXPECT_EQ(w.box->Left(), w.grid->Left() + w.grid->CellLeft());
    EXPECT_EQ(w.box->Width(), w.grid->CellWidth() - 2);
    Key(w.box->Edit(), Qt::Key_Return, "\r");
    EXPECT_EQ(w.grid->TextMatrix(0, 1), "5");
    EXPECT_EQ(w.grid->Row(), 1);
    EXPECT_FALSE(w.box->Visible());
    EXPECT_EQ(w.log, (QStringList{"window grid 53", "before 12.000", "window box 13 cell 12.000", "validate cell 12.000",
                                  "after 5 at row 0"}));
}

TEST(GridKeyMap, TabWrapsInTheGridAndArrowsCommitBeforeMovingInTheBox)
{
    Window w;
    w.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
    w.grid->SetFocus();
    Key(w.grid, Qt::Key_Tab, "\t");  // on the last column: the first column of the next row
    EXPECT_EQ(w.grid->Row(), 1);
    EXPECT_EQ(w.grid->Col(), 1);  // the first non-fixed column
    EXPECT_TRUE(w.grid->hasFocus());
    w.grid->MoveCurrentCell(2, 1);
    Key(w.grid, Qt::Key_F2);
    ASSERT_TRUE(w.box->Visible());
    w.box->SetText("7,5");  // not a number in the C locale: dropped
    Key(w.box->Edit(), Qt::Key_Up);
    EXPECT_EQ(w.grid->TextMatrix(2, 1), "12.000");
    EXPECT_EQ(w.grid->Row(), 1);
    Key(w.grid, Qt::Key_Period, ".");
    Key(w.box->Edit(), Qt::Key_5, "5");
    Key(w.box->Edit(), Qt::Key_Down);
    EXPECT_EQ(w.grid->TextMatrix(1, 1), ".5");
    EXPECT_EQ(w.grid->Row(), 2);
    EXPECT_TRUE(w.grid->hasFocus());
    // Esc puts the old text back.
    Key(w.grid, Qt::Key_9, "9");
    Key(w.box->Edit(), Qt::Key_Escape, "\x1b");
    EXPECT_EQ(w.grid->TextMatrix(2, 1), "12.000");
    EXPECT_FALSE(w.box->Visible());
}

// Shift+Tab moves back a cell; Tab past the last cell and Shift+Tab before the first leave the
// grid for the control next to it, so that the keyboard is never caught in the grid.
TEST(GridKeyMap, ShiftTabGoesBackAndTheEndsOfTheGridLetTheKeyboardOut)
{
    Window w;
    auto* next = new QLineEdit(&w.form);
    next->setGeometry(10, 250, 80, 20);
    w.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    w.grid->SetFocus();
    w.grid->MoveCurrentCell(2, 1);
    Key(w.grid, Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_EQ(w.grid->Row(), 1);
    EXPECT_TRUE(w.grid->hasFocus());
    w.grid->MoveCurrentCell(3, 1);
    Key(w.grid, Qt::Key_Tab, "\t");
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(w.grid->Row(), 3);
    Key(next, Qt::Key_Backtab, {}, Qt::ShiftModifier);
    ASSERT_TRUE(w.grid->hasFocus());
    w.grid->MoveCurrentCell(0, 1);
    Key(w.grid, Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(w.grid->Row(), 0);
}

TEST(GridKeyMap, ACommitDoesNotWaitForFocusEventsOfAnInactiveWindow)
{
    Window w;  // never shown: no focus events at all
    w.editor.StarEdit();
    ASSERT_TRUE(w.box->Visible());
    w.box->SetText("42");
    Key(w.box->Edit(), Qt::Key_Return, "\r");
    EXPECT_EQ(w.grid->TextMatrix(0, 1), "42");
    EXPECT_EQ(w.grid->Row(), 1);
    EXPECT_FALSE(w.box->Visible());
}
