// A dialog's keyboard: Tab reaches every button with a visible focus, Space and Enter press the
// focused button, Enter and Esc stay with a text box or the grid's cell editor, and an Esc nobody
// took closes the dialog through its QueryUnload.
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/CheckBox.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/GridEditor.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::CheckBox;
using zeltan::FlatText;
using zeltan::GridEditor;
using zeltan::StdButton;

namespace {

// The fixture dialog. Qt's Tab order follows the creation order of the children by default, so the
// order of the new expressions below matters: the text box, grid, editor box, OK, check box, then
// Cancel, from which Tab wraps back to the text box.
class frmKeys : public Form {
public:
    frmKeys() : Form(QStringLiteral("frmKeys"), nullptr, Qt::Dialog)
    {
        resize(400, 300);
        text = new FlatText(this);
        text->Move(150, 150, 1500, 330);
        text->SetText(QStringLiteral("5"));
        grid = new FlexGrid(this);
        grid->Move(150, 750, 3000, 1200);
        grid->SetRows(4);
        grid->SetCols(3);
        editorBox = new TextBox(this);
        // The editor joins the two controls: a character typed on the grid is edited in editorBox,
        // which takes the focus meanwhile.
        editor.SetFlexGrid(grid);
        editor.SetTextBox(editorBox);
        ok = new StdButton(this);
        // The empty bag is loaded before the style and caption are set, so that the load cannot
        // replace them.
        ok->ReadProperties(PropertyBag());
        ok->SetButtonStyle(2);
        ok->SetCaption(QStringLiteral("OK"));
        ok->Move(150, 2250, 1125, 345);
        check = new CheckBox(this);
        check->ReadProperties(PropertyBag());
        check->Move(1500, 2250);
        command = new CommandButton(this);
        command->SetCaption(QStringLiteral("Cancel"));
        command->Move(2250, 2250, 1125, 345);
        connect(ok, &StdButton::Click, this, [this] { ++okClicks; });
        connect(command, &CommandButton::Click, this, [this] { ++commandClicks; });
    }
    FlatText* text;
    FlexGrid* grid;
    TextBox* editorBox;
    GridEditor editor;
    StdButton* ok;
    CheckBox* check;
    CommandButton* command;
    int okClicks = 0, commandClicks = 0;
    // Copied into QueryUnload's cancel argument: 0 lets the form unload, 1 keeps it open.
    int cancelQuery = 0;
    // One entry per QueryUnload, refused ones included, so an empty list proves that no close was
    // attempted.
    QList<int> unloadModes;

protected:
    void Form_QueryUnload(int& cancel, int unloadMode) override
    {
        unloadModes << unloadMode;
        cancel = cancelQuery;
    }
};

// Shows and activates a form for one test and unloads it at the end. The QPointer turns null if a
// key press has already destroyed the form.
struct Shown {
    QPointer<frmKeys> form = new frmKeys;
    Shown()
    {
        form->Show();
        // Without an active window QApplication::focusWidget() is null and the key presses would
        // have no target.
        QApplication::setActiveWindow(form);
        QApplication::processEvents();
    }
    ~Shown()
    {
        // Unload asks QueryUnload too, so a test that sets cancelQuery must put it back to 0
        // before it ends.
        if (form)
            form->Unload();
        // Deferred deletions are not carried out by processEvents() here, so they are flushed by
        // hand; no form is left over for the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looks up the focus widget at each press, so a key follows wherever the previous one moved
    // the focus.
    void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

}  // namespace

TEST(DialogKeys, TabReachesEveryButtonAndItsFocusShows)
{
    Shown s;
    frmKeys& f = *s.form;
    // Deep copies of the unfocused looks, which later drawing cannot change.
    const QImage okPlain = f.ok->Surface().Image().copy();
    const QImage checkPlain = f.check->Surface().Image().copy();
    const QImage commandPlain = f.command->Button()->grab().toImage();

    // Backwards from the text box over the three buttons, forwards back to it and into the grid.
    auto focusShows = [&](QWidget* w) {
        if (w == f.ok)
            return (f.ok->ButtonStateBits() & StdButton::DefaultLook) && f.ok->Surface().Image() != okPlain;
        if (w == f.check)
            return f.check->Surface().Image() != checkPlain;
        if (w == f.command->Button())
            return f.command->Button()->grab().toImage() != commandPlain;
        // The text box and grid have no reference picture; for them only the order of focus is
        // tested.
        return true;
    };
    f.text->MyTxt->SetFocus();
    QList<QWidget*> reached;
    for (int i = 0; i < 3; ++i) {
        // Qt reports Shift+Tab as Key_Backtab with Shift held, which Press cannot send as it
        // passes no modifier.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        reached << QApplication::focusWidget();
        EXPECT_TRUE(focusShows(reached.last())) << i;
    }
    for (int i = 0; i < 4; ++i) {
        s.Press(Qt::Key_Tab);
        reached << QApplication::focusWidget();
        EXPECT_TRUE(focusShows(reached.last())) << i;
    }
    // The first three entries come from Backtab, the last four from Tab, starting at OK.
    const QList<QWidget*> expected{f.command->Button(), f.check,           f.ok,  f.check,
                                   f.command->Button(), f.text->MyTxt->Edit(), f.grid};
    EXPECT_EQ(reached, expected);

    // The focus gone, the marks go too.
    f.text->MyTxt->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(f.ok->ButtonStateBits() & StdButton::DefaultLook);
    EXPECT_EQ(f.ok->Surface().Image(), okPlain);
    EXPECT_EQ(f.check->Surface().Image(), checkPlain);
}

TEST(DialogKeys, SpaceAndEnterPressTheFocusedButtonOnly)
{
    Shown s;
    frmKeys& f = *s.form;
    f.ok->setFocus(Qt::TabFocusReason);
    s.Press(Qt::Key_Space);
    s.Press(Qt::Key_Return);
    // Key_Return is the main key and Key_Enter the keypad's; with Space that makes three clicks.
    s.Press(Qt::Key_Enter);
    EXPECT_EQ(f.okClicks, 3);

    f.command->SetFocus();
    s.Press(Qt::Key_Space);
    s.Press(Qt::Key_Return);
    EXPECT_EQ(f.commandClicks, 2);

    f.check->setFocus(Qt::TabFocusReason);
    s.Press(Qt::Key_Space);
    EXPECT_EQ(f.check->value(), 1);
    s.Press(Qt::Key_Space);
    EXPECT_EQ(f.check->value(), 0);

    // Enter in a text box is the box's: no button is pressed and the dialog stays.
    f.text->MyTxt->SetFocus();
    s.Press(Qt::Key_Return);
    EXPECT_EQ(f.okClicks, 3);
    EXPECT_EQ(f.commandClicks, 2);
    EXPECT_TRUE(f.isVisible());
}

TEST(DialogKeys, EnterAndEscInTheCellEditorAreTheEditorsThenEscCloses)
{
    Shown s;
    frmKeys& f = *s.form;
    f.grid->SetFocus();
    f.grid->MoveCurrentCell(1, 1);
    QTest::keyClicks(f.grid, QStringLiteral("7"));
    // Fatal on failure, because the Return below goes to whatever has the focus.
    ASSERT_TRUE(f.editorBox->Edit()->hasFocus());
    s.Press(Qt::Key_Return);   // commits and moves down
    EXPECT_EQ(f.grid->TextMatrix(1, 1), QStringLiteral("7"));
    EXPECT_EQ(f.grid->Row(), 2);
    EXPECT_EQ(f.okClicks, 0);

    // Typing starts in cell (2, 1), where the commit moved the current cell.
    QTest::keyClicks(f.grid, QStringLiteral("8"));
    s.Press(Qt::Key_Escape);   // restores the cell, the dialog stays
    EXPECT_EQ(f.grid->TextMatrix(2, 1), QString());
    EXPECT_TRUE(f.grid->hasFocus());
    EXPECT_TRUE(f.unloadModes.isEmpty());

    // On the grid itself, Esc closes; a QueryUnload that refuses keeps the dialog.
    f.cancelQuery = 1;
    s.Press(Qt::Key_Escape);
    EXPECT_EQ(f.unloadModes, QList<int>{vbFormControlMenu});
    // Checked before f is used again, since f would dangle if the form had been destroyed.
    ASSERT_TRUE(s.form);
    EXPECT_TRUE(f.isVisible());
    f.cancelQuery = 0;
    f.ok->setFocus(Qt::TabFocusReason);
    s.Press(Qt::Key_Escape);
    // Looked up by name, as f may no longer refer to a living form.
    EXPECT_EQ(FindLoadedForm(QStringLiteral("frmKeys")), nullptr);
}
