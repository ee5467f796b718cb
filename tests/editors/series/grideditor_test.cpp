// The grid editor's rules on a grid and a box without windows: opening and committing the cell
// editor, the key map, the column drag, selection, clearing, copying and every paste.
#include "FakeGrid.h"
#include "ScriptedDialogs.h"
#include "editors/series/GridEditor.h"
#include "platform/runtime/ClipboardText.h"
#include "platform/runtime/RunError.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>

using zeltan::GridEditor;

namespace {

// A series grid as the dialogs have it: labels in column 0, values in column 1, no fixed row.
struct Fixture {
    // Three rows, two columns, no fixed row and one fixed column. The grid and the box are
    // declared before the editor, so the editor is destroyed first, while both controls it was
    // given still exist.
    FakeGrid grid{3, 2, 0, 1};
    FakeBox box;
    GridEditor editor;
    // The texts carried by BeforeEdit and AfterEdit, one entry for each signal. The length of a
    // list therefore tells how often the signal was raised, and a test that compares the whole
    // list also catches a second one.
    QStringList before, after;

    // Fill takes the cells row by row, so column 1 holds 12.000, 20.000 and 30.000. The tests then
    // work on cell (0, 1) without moving there first. The handlers capture this, so a Fixture has
    // to stay where it was built.
    Fixture()
    {
        grid.Fill({"1", "12.000", "2", "20.000", "3", "30.000"});
        LinkFocus(grid, box);
        editor.SetFlexGrid(&grid);
        editor.SetTextBox(&box);
        QObject::connect(&editor, &GridEditor::BeforeEdit, [this](QString& v) { before << v; });
        QObject::connect(&editor, &GridEditor::AfterEdit, [this](QString& v) { after << v; });
    }
};

// Runs f and returns the number of the RunError it raises, or 0 when it returns normally. The two
// strings are written only when an error comes, so a string used for a second call keeps its old
// text if that call raises nothing. An exception of another type passes through and fails the
// test.
int ErrorNumber(const std::function<void()>& f, QString* source = nullptr, QString* description = nullptr)
{
    try {
        f();
    } catch (const platform::RunError& e) {
        if (source)
            *source = e.source();
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

}  // namespace

// Follows one edit from the typed character to the written cell. The character goes to the grid,
// the editor opens the box with it, and from then on the keys go to the box.
TEST(GridEditorEditing, TypedCharacterOpensTheBoxAndEnterWritesAndMovesDown)
{
    Fixture f;
    EXPECT_FALSE(f.box.visible);  // SetTextBox hides it
    f.grid.Type("5");
    EXPECT_TRUE(f.box.visible);
    EXPECT_TRUE(f.box.focused);
    EXPECT_EQ(f.box.text, "5");
    // The caret stands behind the first character, so the next one typed is appended to "5" and
    // not put before it.
    EXPECT_EQ(f.box.selStart, 1);
    // BeforeEdit carries what the cell held, not the character that opened the editor. OldText
    // gives the same text while the edit runs.
    EXPECT_EQ(f.before, QStringList{"12.000"});
    EXPECT_EQ(f.editor.OldText(), "12.000");
    // The box lies over the cell, in its font, colour and alignment (7 right-centre gives right).
    EXPECT_EQ(f.box.geometry, (std::vector<double>{600 + 1230, 300 + 30, 1198, 238}));
    EXPECT_TRUE(f.box.bold);
    EXPECT_EQ(f.box.fontName, "Tahoma");
    EXPECT_EQ(f.box.foreColor, 255u);
    EXPECT_EQ(f.box.alignment, 1);

    f.box.KeyDown(13);
    EXPECT_EQ(f.grid.TextMatrix(0, 1), "5");
    EXPECT_FALSE(f.box.visible);
    // Row 1 shows that the commit used the cell being edited, (0, 1), and that the move down came
    // afterwards.
    EXPECT_EQ(f.grid.Row(), 1);
    EXPECT_EQ(f.after, QStringList{"5"});  // raised before the move, with the edited cell's text
}

// One key or short key sequence per row, each from cell (0, 1) of a new Fixture. The key codes are
// 9 Tab, 13 Enter, 17 Ctrl, 27 Esc, 37 Left, 38 Up, 40 Down, 46 Delete and 113 F2. Keys sent to
// f.grid reach the editor through the grid, keys sent to f.box through the open box.
TEST(GridEditorEditing, KeyTable)
{
    struct Case {
        const char* name;
        std::function<void(Fixture&)> act;
        // This is the starting cell even when the key moves on, so a value written to the cell
        // moved to would show as a missing change here. With "8" and Down, (0, 1) must read "8"
        // while the current row is already 1.
        const char* cell;  // text of (0, 1) afterwards
        int row, col;      // current cell afterwards
        // False for each committing or cancelling key. It is true where a key only opens the box,
        // and where Up is switched off: the "6" then stays in the box and the cell still reads
        // "12.000".
        bool open;         // editor still open
    } cases[] = {
        {"full stop then 5", [](Fixture& f) { f.grid.Type("."); f.box.Type("5"); f.box.KeyDown(13); }, ".5", 1, 1, false},
        {"F2 keeps the text", [](Fixture& f) { f.grid.KeyDown(113); }, "12.000", 0, 1, true},
        {"letters are dropped, Enter still moves", [](Fixture& f) { f.grid.Type("abc"); f.box.KeyDown(13); }, "12.000", 1, 1, false},
        {"Esc restores", [](Fixture& f) { f.grid.Type("7"); f.box.Type("7"); f.box.KeyDown(27); }, "12.000", 0, 1, false},
        {"Ctrl alone opens", [](Fixture& f) { f.grid.KeyDown(17); }, "12.000", 0, 1, true},
        {"Down commits and moves", [](Fixture& f) { f.grid.Type("8"); f.box.KeyDown(40); }, "8", 1, 1, false},
        {"Up on the first row commits only", [](Fixture& f) { f.grid.Type("8"); f.box.KeyDown(38); }, "8", 0, 1, false},
        {"Left stops at the fixed column", [](Fixture& f) { f.grid.Type("8"); f.box.KeyDown(37); }, "8", 0, 1, false},
        {"Tab in the box goes on to the next row", [](Fixture& f) { f.grid.Type("9"); f.box.KeyDown(9); }, "9", 1, 1, false},
        {"blanks and exponent pass", [](Fixture& f) { f.grid.Type(" "); f.box.Type("-3E2 "); f.box.KeyDown(13); }, " -3E2 ", 1, 1, false},
        {"a group separator does not", [](Fixture& f) { f.grid.Type("1"); f.box.Type(",000"); f.box.KeyDown(13); }, "12.000", 1, 1, false},
        {"empty text does not", [](Fixture& f) { f.grid.KeyDown(113); f.box.text.clear(); f.box.KeyDown(13); }, "12.000", 1, 1, false},
        {"a scroll commits", [](Fixture& f) { f.grid.Type("4"); f.grid.Scrolled(); }, "4", 0, 1, false},
        {"grid Enter moves", [](Fixture& f) { f.grid.KeyDown(13); }, "12.000", 1, 1, false},
        {"grid Enter on the last row does nothing", [](Fixture& f) { f.grid.MoveCurrentCell(2, 1); f.grid.KeyDown(13); }, "12.000", 2, 1, false},
        {"grid Tab on the last column wraps", [](Fixture& f) { f.grid.KeyDown(9); }, "12.000", 1, 1, false},
        {"grid Delete empties the selection", [](Fixture& f) { f.grid.KeyDown(46); }, "", 0, 1, false},
        {"Up switched off keeps the editor", [](Fixture& f) { f.editor.AllowKeyUp = false; f.grid.Type("6"); f.box.KeyDown(38); }, "12.000", 0, 1, true},
        {"Enter switched off", [](Fixture& f) { f.editor.AllowKeyEnter = false; f.grid.KeyDown(13); }, "12.000", 0, 1, false},
    };
    for (const Case& c : cases) {
        // A new Fixture for each case, because several of them change the cell, the current row or
        // the editor's Allow switches, and the next case must not inherit that.
        Fixture f;
        f.grid.MoveCurrentCell(0, 1);
        f.box.visible = false;
        c.act(f);
        EXPECT_EQ(f.grid.TextMatrix(0, 1), c.cell) << c.name;
        EXPECT_EQ(f.grid.Row(), c.row) << c.name;
        EXPECT_EQ(f.grid.Col(), c.col) << c.name;
        EXPECT_EQ(f.box.visible, c.open) << c.name;
        // Visibility and keyboard focus have to agree: an open box has the keyboard, and a closed
        // one must not keep it, or the next keys would go to a hidden control.
        EXPECT_EQ(f.box.focused, c.open) << c.name;
    }
}

// Tab goes through the value cells row by row and Shift+Tab back; past the last cell (before the
// first) the editor leaves the key to the grid, which hands the keyboard to the next (previous)
// control. Tab and Shift+Tab in the box commit and then move just as on the grid, so that values
// typed one after another fill the cells in turn and never one cell twice.
TEST(GridEditorEditing, TabAndShiftTabGoThroughTheCellsAndLeaveTheGridAtItsEnds)
{
    // The key code of Tab and the bit for Shift in the shift argument of KeyDown.
    constexpr int tab = 9, shift = 1;
    const struct {
        int row, col;   // the current cell before
        int keyShift;
        int toRow, toCol;
        // Whether the editor uses the key itself. It is false in two cases, Tab on the last value
        // cell (2, 2) and Shift+Tab on the first one (0, 1), and there the current cell must stay
        // as it is.
        bool taken;
    } cases[] = {
        {0, 1, 0, 0, 2, true},   {0, 2, 0, 1, 1, true},   {2, 2, 0, 2, 2, false},
        {1, 2, shift, 1, 1, true}, {1, 1, shift, 0, 2, true}, {0, 1, shift, 0, 1, false},
    };
    // Each move is tried on the grid and again from an open box, with the same expected target.
    // With column 0 fixed, the value columns are 1 and 2, so Tab goes from (0, 2) to (1, 1) and
    // Shift+Tab from (1, 1) back to (0, 2), never onto a label.
    for (const bool inBox : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.row << "," << c.col << (c.keyShift ? " Shift+Tab" : " Tab")
                                            << (inBox ? " in the box" : " on the grid"));
            FakeGrid grid{3, 3, 0, 1};
            FakeBox box;
            LinkFocus(grid, box);
            GridEditor editor;
            editor.SetFlexGrid(&grid);
            editor.SetTextBox(&box);
            grid.MoveCurrentCell(c.row, c.col);
            // Typing opens the box over the starting cell, so the Tab that follows has a value to
            // commit before it moves.
            if (inBox)
                grid.Type("7");
            // KeyDown returns the key code as the editor left it. 0 means the editor used the key
            // up; any other value means it is left for the grid to pass on.
            EXPECT_EQ((inBox ? box.KeyDown(tab, c.keyShift) : grid.KeyDown(tab, c.keyShift)) == 0, c.taken);
            EXPECT_EQ(grid.Row(), c.toRow);
            EXPECT_EQ(grid.Col(), c.toCol);
            if (inBox) {
                // The value belongs in the cell where it was typed, not in the one moved to. This
                // also holds at the two ends of the grid, where the key is not taken but the text
                // must still be committed.
                EXPECT_EQ(grid.TextMatrix(c.row, c.col), "7");
                EXPECT_FALSE(box.visible);
            }
        }
}

// The box losing the keyboard commits; the grid takes the keyboard back only when no other
// control of the window took it (a click elsewhere, a key that moves between panes).
TEST(GridEditorEditing, AnEditorLeftForAnotherControlCommitsWithoutTakingTheKeyboardBack)
{
    for (bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere);
        Fixture f;
        f.grid.Type("5");
        f.grid.keyboardElsewhere = elsewhere;
        // Opening the box may already have called for focus, so only the calls made after this
        // point are counted.
        const int calls = f.grid.focusCalls;
        f.box.ReleaseFocus();
        EXPECT_EQ(f.grid.TextMatrix(0, 1), "5");
        EXPECT_FALSE(f.box.visible);
        // With the keyboard elsewhere the editor must make no call, as that would pull the
        // keyboard away from the control the user went to. Otherwise exactly one call gives it
        // back to the grid.
        EXPECT_EQ(f.grid.focusCalls - calls, elsewhere ? 0 : 1);
    }
}

// F2 opens the editor on the stored text, unlike a typed character, which replaces that text at
// once.
TEST(GridEditorEditing, F2SelectsTheCellsWholeTextAndEscRestoresIt)
{
    Fixture f;
    f.grid.KeyDown(113);
    EXPECT_EQ(f.box.text, "12.000");
    // Selected whole, so that typing replaces the stored value.
    EXPECT_EQ(f.box.selStart, 0);
    // 6 is the length of "12.000", so the selection from position 0 covers the whole text.
    EXPECT_EQ(f.box.selLength, 6);
    f.box.text = "99";
    f.box.KeyDown(27);
    EXPECT_EQ(f.box.text, "12.000");
    EXPECT_EQ(f.grid.TextMatrix(0, 1), "12.000");
    // AfterEdit is raised for a cancelled edit too, with the restored text and not the abandoned
    // "99". A handler therefore cannot take the signal as a sign that the value changed.
    EXPECT_EQ(f.after, QStringList{"12.000"});
}

TEST(GridEditorEditing, AChangedTextThatIsNoNumberIsRefusedOnceAndTheCellKeepsItsText)
{
    // Each case types into the cell (0, 1), which shows "12.000"; refused texts are named in one
    // message, whichever key or focus change commits them. A text left as the cell holds it is
    // not checked again, so Esc and an unchanged editor say nothing even on a cell without a number.
    struct Case {
        const char* name;
        std::function<void(Fixture&)> act;
        // "1E+400" is written like a number but lies beyond the largest double, about 1.8E+308, so
        // it is refused in the same way as "abc".
        const char* refused;  // the text named in the message, nullptr for none
        const char* cell;     // text of (0, 1) afterwards
        int row, col;         // current cell afterwards
    } cases[] = {
        {"Enter", [](Fixture& f) { f.grid.Type("a"); f.box.Type("bc"); f.box.KeyDown(13); }, "abc", "12.000", 1, 1},
        {"Tab", [](Fixture& f) { f.grid.Type("7"); f.box.Type(" m3"); f.box.KeyDown(9); }, "7 m3", "12.000", 1, 1},
        {"a scroll", [](Fixture& f) { f.grid.Type("7"); f.box.Type(",5"); f.grid.Scrolled(); }, "7,5", "12.000", 0, 1},
        {"Esc", [](Fixture& f) { f.grid.Type("a"); f.box.Type("bc"); f.box.KeyDown(27); }, nullptr, "12.000", 0, 1},
        {"F2 and Enter on a cell without a number",
         [](Fixture& f) { f.grid.SetTextMatrix(0, 1, "n/a"); f.grid.KeyDown(113); f.box.KeyDown(13); }, nullptr, "n/a", 1, 1},
        {"a number", [](Fixture& f) { f.grid.Type("1"); f.box.Type("E3"); f.box.KeyDown(13); }, nullptr, "1E3", 1, 1},
        {"beyond the range of a double", [](Fixture& f) { f.grid.Type("1"); f.box.Type("E+400"); f.box.KeyDown(13); },
         "1E+400", "12.000", 1, 1},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        // The answer has to be scripted before the act runs, because the message appears during
        // the commit, inside the key or scroll call.
        if (c.refused)
            dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("\"%1\" is not a number.").arg(c.refused));
        Fixture f;
        c.act(f);
        EXPECT_EQ(f.grid.TextMatrix(0, 1), c.cell) << c.name;
        // A refused text does not hold the user in the cell: Enter and Tab still move to row 1,
        // while a scroll and Esc stay on row 0.
        EXPECT_EQ(f.grid.Row(), c.row) << c.name;
        EXPECT_EQ(f.grid.Col(), c.col) << c.name;
        EXPECT_FALSE(f.box.visible) << c.name;
        // AfterEdit comes once per edit, refused or not, and carries the text the cell ends up
        // with: "12.000" after a refused "abc", "1E3" after an accepted one.
        EXPECT_EQ(f.after, QStringList{c.cell}) << c.name;
        for (const auto& q : dialogs.asked())
            EXPECT_EQ(q.title, "ZELTAN") << c.name;
    }
}

// Tries the ways into the editor, a typed character, Ctrl, F2 and StarEdit, with the switch off.
// The same StarEdit call then opens the box once the switch is on, so it is the switch that kept
// it closed.
TEST(GridEditorEditing, SwitchedOffEditingOpensNothing)
{
    Fixture f;
    f.editor.AllowEditCells = false;
    f.grid.Type("5");
    f.grid.KeyDown(17);
    f.grid.KeyDown(113);
    f.editor.StarEdit();
    EXPECT_FALSE(f.box.visible);
    // BeforeEdit must stay silent as well, since a host would otherwise prepare for an edit that
    // never starts.
    EXPECT_TRUE(f.before.isEmpty());
    f.editor.AllowEditCells = true;
    f.editor.StarEdit();
    EXPECT_TRUE(f.box.visible);
    EXPECT_EQ(f.box.text, "12.000");
}

TEST(GridEditorEditing, TabEnterAndEscCharactersOpenNothing)
{
    Fixture f;
    // Sends these codes straight to the grid's event sink as characters, without the key-down that
    // normally comes first. Each would otherwise open the box on a control character.
    for (int code : {9, 13, 17, 27}) {
        int ascii = code;
        f.grid.EventSink()->GridKeyPress(ascii);
    }
    EXPECT_FALSE(f.box.visible);
}

TEST(GridEditorEditing, TheWindowsValidateRunsBeforeTheCellIsWritten)
{
    Fixture f;
    QString cellAtValidate;
    // The hook reads the cell at the moment the window's validation runs. It must still see
    // "12.000", because a validation that ran after the write would come too late to compare with
    // the old value.
    f.box.validate = [&] { cellAtValidate = f.grid.TextMatrix(0, 1); };
    f.grid.Type("5");
    f.box.KeyDown(13);
    EXPECT_EQ(cellAtValidate, "12.000");
    EXPECT_EQ(f.grid.TextMatrix(0, 1), "5");
}

// The first block leaves out SetTextBox, the second destroys the grid while the editor is open.
// Both check the error number, and the texts where callers can tell the errors apart.
TEST(GridEditorEditing, MissingOrVanishedControlsRaiseTheEditorsErrors)
{
    {
        FakeGrid grid(2, 2);
        GridEditor editor;
        editor.SetFlexGrid(&grid);
        QString source, description;
        EXPECT_EQ(ErrorNumber([&] { grid.Type("5"); }, &source, &description), zeltan::errNoTextBox);
        EXPECT_EQ(source, "GridEditor");
        EXPECT_EQ(description, "First use SetTextBox ");
        // The source names the entry point: plain "GridEditor" when a grid event raised the error,
        // "GridEditor (StarEdit)" when the method was called directly.
        EXPECT_EQ(ErrorNumber([&] { editor.StarEdit(); }, &source), zeltan::errNoTextBox);
        EXPECT_EQ(source, "GridEditor (StarEdit)");
        // Keys that need no box still work.
        EXPECT_EQ(ErrorNumber([&] { grid.KeyDown(13); }), 0);
    }
    {
        // Held by pointer so that the grid can be destroyed while the box and the editor live on.
        auto grid = std::make_unique<FakeGrid>(2, 2);
        FakeBox box;
        GridEditor editor;
        editor.SetFlexGrid(grid.get());
        editor.SetTextBox(&box);
        grid->Type("5");
        grid.reset();  // the window closed under the editor
        QString description;
        // The box still sends Enter to the editor, which has to notice that its grid is gone and
        // raise an error instead of writing through a dead pointer.
        EXPECT_EQ(ErrorNumber([&] { box.KeyDown(13); }, nullptr, &description), zeltan::errNoFlexGrid);
        EXPECT_EQ(description, "First use SetFlexGrid ");
        EXPECT_EQ(ErrorNumber([&] { editor.ClearCells(); }), zeltan::errNoFlexGrid);
        EXPECT_EQ(ErrorNumber([&] { editor.CleverPaste(false); }), zeltan::errNoFlexGrid);
        // SelectAll reports a missing grid with the general object-not-set number, unlike
        // ClearCells and CleverPaste, which raise the editor's own errNoFlexGrid.
        EXPECT_EQ(ErrorNumber([&] { editor.SelectAll(); }), int(platform::errObjectNotSet));
    }
}

TEST(GridEditorEditing, ANewEditorTakesTheGridsEventsAndTheOldOneLetsGo)
{
    FakeGrid grid(2, 2);
    FakeBox box;
    auto first = std::make_unique<GridEditor>();
    first->SetFlexGrid(&grid);
    auto second = std::make_unique<GridEditor>();
    second->SetFlexGrid(&grid);
    // The order matters: the first editor goes only after the second has taken over the grid's
    // events. If it cleared the sink without checking that the sink was still its own, the second
    // editor would be cut off.
    first.reset();
    ASSERT_NE(grid.EventSink(), nullptr);
    second->SetTextBox(&box);
    grid.Type("3");
    EXPECT_TRUE(box.visible);
}

// One fixed row and one fixed column, so a drag can start only on row 0 from column 1 on. Press
// stands for the start of a drag and Drop for its end.
TEST(GridEditorEditing, HeaderDragMovesAColumnOnlyWhenAllowedAndDroppedOnAMovableOne)
{
    FakeGrid grid(3, 4, 1, 1);
    GridEditor editor;
    editor.SetFlexGrid(&grid);
    editor.AllowMoveCols = false;
    grid.Press(0, 2);
    EXPECT_FALSE(grid.dragging);
    // -1 means that no column is being moved; column 0 could not serve for that, being a valid
    // index.
    EXPECT_EQ(editor.MovingCol(), -1);

    editor.AllowMoveCols = true;
    grid.Press(1, 2);  // not a header
    EXPECT_FALSE(grid.dragging);
    grid.Press(0, 0);  // header of the fixed column
    EXPECT_FALSE(grid.dragging);
    grid.Press(0, 2);
    EXPECT_TRUE(grid.dragging);
    EXPECT_EQ(editor.MovingCol(), 2);
    // The target is the fixed label column, so the drop is ignored and no move is recorded.
    grid.Drop(1, 0);
    EXPECT_TRUE(grid.moves.empty());
    grid.Drop(2, 3);
    ASSERT_EQ(grid.moves.size(), 1u);
    EXPECT_EQ(grid.moves[0], (std::pair<int, int>{2, 3}));
    // Redrawing was switched off and on exactly once, around the one move that took place. The
    // refused presses and the refused drop must not touch it.
    EXPECT_EQ(grid.redrawLog, (std::vector<bool>{false, true}));
}

// ---- Selection and clipboard ------------------------------------------------------------------

namespace {

// Empties the application's clipboard on entry and on exit. The clipboard is shared by all tests
// of the process, so text left behind could decide the result of another test; the destructor also
// runs when an assertion ends the test early.
struct Clip {
    Clip() { platform::clipboardText().Clear(); }
    ~Clip() { platform::clipboardText().Clear(); }
    void Set(const QString& t) { platform::clipboardText().SetText(t); }
    QString Get() const { return platform::clipboardText().GetText(); }
};

}  // namespace

TEST(GridEditorClipboard, SelectAllCopyGivesOneLinePerRowEachEndingWithCrLf)
{
    Clip clip;
    FakeGrid grid(2, 2, 0, 1);
    grid.Fill({"1", "1.000", "2", "2.000"});
    GridEditor editor;
    editor.SetFlexGrid(&grid);
    // Selects from the first cell that is not fixed, (0, 1), to the last one, (1, 1). The label
    // column stays out, and so does not appear in the copied text.
    editor.SelectAll();
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 1);
    EXPECT_EQ(grid.ColSel(), 1);
    editor.Copy();
    EXPECT_EQ(clip.Get(), "1.000\r\n2.000\r\n");
    // The counts are taken from the clipboard text, and the closing CR LF does not count as a
    // third row.
    EXPECT_EQ(editor.RowsInClipboard(), 2);
    EXPECT_EQ(editor.ColsInClipboard(), 1);

    // A block: TAB between cells; a selection dragged upwards copies the same rectangle.
    FakeGrid block(3, 3, 1, 1);
    block.Fill({"", "", "", "", "a", "b", "", "c", "d"});
    // The same editor is given another grid; from here on its calls must work on the new one.
    editor.SetFlexGrid(&block);
    block.SetRow(2);
    block.SetCol(2);
    block.SetRowSel(1);
    block.SetColSel(1);
    editor.Copy();
    EXPECT_EQ(clip.Get(), "a\tb\r\nc\td\r\n");
    // A row selection starts after the fixed column, and the column selection below starts after
    // the fixed row, so neither copies a label.
    editor.SelectRow(2);
    editor.Copy();
    EXPECT_EQ(clip.Get(), "c\td\r\n");
    editor.SelectColumn(2);
    editor.Copy();
    EXPECT_EQ(clip.Get(), "b\r\nd\r\n");
}

// CleverPaste takes clipboard text that is a single column or a single line and lays its values
// out one after another, down from the current cell, or to the right with CleverPasteR. Text with
// several lines and a TAB in one of them is a block and is refused without touching a cell.
TEST(GridEditorClipboard, CleverPasteTable)
{
    struct Case {
        const char* name;
        const char* clip;  // nullptr: no text
        bool alongRow;
        int row, col;
        // True also when values were dropped at the edge: x, y and z pasted from row 2 of four
        // rows fill rows 2 and 3, z is lost, and the result is still true. False stands for a
        // block or a clipboard without text.
        bool result;
        QStringList cells;  // the 4 x 4 grid afterwards, row-major, fixed column 0 holds "L"
    } cases[] = {
        {"column with final break", "1.000\r\n2.000\r\n", false, 0, 1, true,
         {"L", "1.000", "", "", "L", "2.000", "", "", "L", "", "", "", "L", "", "", ""}},
        {"block refused", "a\tb\r\nc\td\r\n", false, 0, 1, false,
         {"L", "", "", "", "L", "", "", "", "L", "", "", "", "L", "", "", ""}},
        {"overflow dropped", "x\r\ny\r\nz\r\n", false, 2, 1, true,
         {"L", "", "", "", "L", "", "", "", "L", "x", "", "", "L", "y", "", ""}},
        {"no final break: the value too", "7", false, 0, 1, true,
         {"L", "7", "", "", "L", "", "", "", "L", "", "", "", "L", "", "", ""}},
        {"one value with break", "7\r\n", false, 1, 2, true,
         {"L", "", "", "", "L", "", "7", "", "L", "", "", "", "L", "", "", ""}},
        {"TAB row goes down the column", "a\tb\tc\r\n", false, 0, 3, true,
         {"L", "", "", "a", "L", "", "", "b", "L", "", "", "c", "L", "", "", ""}},
        {"along the row", "a\tb\tc\r\n", true, 1, 1, true,
         {"L", "", "", "", "L", "a", "b", "c", "L", "", "", "", "L", "", "", ""}},
        {"along the row, dropped at the edge", "a\r\nb\r\nc\r\n", true, 0, 3, true,
         {"L", "", "", "a", "L", "", "", "", "L", "", "", "", "L", "", "", ""}},
        {"two cells copied: both", "p\tq\r\n", false, 0, 1, true,
         {"L", "p", "", "", "L", "q", "", "", "L", "", "", "", "L", "", "", ""}},
        // Text of the other programs of the desktop: lines end with LF or CR.
        {"column ending with LF", "1\n2\n3\n", false, 0, 1, true,
         {"L", "1", "", "", "L", "2", "", "", "L", "3", "", "", "L", "", "", ""}},
        {"column of CR without final break", "1\r2\r3", false, 1, 2, true,
         {"L", "", "", "", "L", "", "1", "", "L", "", "2", "", "L", "", "3", ""}},
        {"mixed line ends, an empty line inside", "1\r\n\n3\r", false, 0, 1, true,
         {"L", "1", "", "", "L", "", "", "", "L", "3", "", "", "L", "", "", ""}},
        {"row ending with LF", "a\tb\n", true, 2, 2, true,
         {"L", "", "", "", "L", "", "", "", "L", "", "a", "b", "L", "", "", ""}},
        {"LF block refused", "a\tb\nc\td", false, 0, 1, false,
         {"L", "", "", "", "L", "", "", "", "L", "", "", "", "L", "", "", ""}},
        {"a line holding a TAB is a block", "a\tb\r\nc\r\n", false, 0, 1, false,
         {"L", "", "", "", "L", "", "", "", "L", "", "", "", "L", "", "", ""}},
        {"no text", nullptr, false, 0, 1, false,
         {"L", "", "", "", "L", "", "", "", "L", "", "", "", "L", "", "", ""}},
    };
    for (const Case& c : cases) {
        // Built inside the loop so that each case starts with an empty clipboard; the case with a
        // null text depends on it.
        Clip clip;
        if (c.clip)
            clip.Set(QString::fromLatin1(c.clip));
        FakeGrid grid(4, 4, 0, 1);
        grid.Fill({"L", "", "", "", "L", "", "", "", "L", "", "", "", "L", "", "", ""});
        GridEditor editor;
        editor.SetFlexGrid(&grid);
        grid.SetRow(c.row);
        grid.SetCol(c.col);
        EXPECT_EQ(c.alongRow ? editor.CleverPasteR(false) : editor.CleverPaste(false), c.result) << c.name;
        // All 16 cells are compared, not only the target ones, so a value written into a neighbour
        // or over a label is found too.
        QStringList cells;
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                cells << grid.TextMatrix(r, k);
        EXPECT_EQ(cells, c.cells) << c.name;
        // Redrawing must be on again after each outcome, refusals included, or the grid would stop
        // showing changes.
        EXPECT_TRUE(grid.Redraw()) << c.name;
    }
}

TEST(GridEditorClipboard, CtrlVGoesToTheHostOnlyWhenItTakesThePasteAndTheClipboardHoldsText)
{
    Clip clip;
    clip.Set("4.5\n6\n");
    // No host takes the paste: the editor that Ctrl opened takes the first line in place of the
    // cell's text.
    {
        Fixture f;
        // The shift argument 2 stands for Ctrl. Pressing Ctrl alone already opens the box, so the
        // V of Ctrl+V, code 86, arrives at the box and not at the grid.
        f.grid.KeyDown(17, 2);
        f.box.KeyDown(86, 2);
        EXPECT_TRUE(f.box.visible);
        EXPECT_EQ(f.box.text, "4.5");
        f.box.KeyDown(13);
        EXPECT_EQ(f.grid.Column(1), (QStringList{"4.5", "20.000", "30.000"}));
    }
    // A host: the editor closes unchanged and the host pastes, once.
    Fixture f;
    int pastes = 0;
    // Connecting to PasteKey is what makes a host: the editor behaves differently only because the
    // signal now has a receiver.
    QObject::connect(&f.editor, &GridEditor::PasteKey, [&] { ++pastes; });
    f.grid.KeyDown(17, 2);
    f.box.KeyDown(86, 2);
    EXPECT_EQ(pastes, 1);
    EXPECT_FALSE(f.box.visible);
    EXPECT_EQ(f.grid.Column(1), (QStringList{"12.000", "20.000", "30.000"}));
    // On the grid itself; the character of the key opens no editor. Without text, nothing.
    f.grid.KeyDown(86, 2);
    // 22 is the control character that Ctrl+V produces as a key press after the key-down. It must
    // neither open the box nor count as a second paste.
    f.grid.Type(QString(QChar(22)));
    EXPECT_EQ(pastes, 2);
    EXPECT_FALSE(f.box.visible);
    platform::clipboardText().Clear();
    // With an empty clipboard the signal is not raised, so the count stays at 2.
    f.grid.KeyDown(86, 2);
    EXPECT_EQ(pastes, 2);
}

// A break ends the line before it. In "a TAB b CR LF CR c LF" the CR LF ends the first line, the
// lone CR ends an empty one and the LF ends "c", which gives three lines. Only the last break
// starts no line of its own, so "1 CR LF CR LF" gives "1" and an empty line.
TEST(GridEditorClipboard, ClipboardLinesEndAtCrLfLfOrCrAndAFinalBreakStartsNoLine)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"7", {"7"}},
        {"1\r\n2\r\n", {"1", "2"}},
        {"1\n2\n", {"1", "2"}},
        {"1\r2\r", {"1", "2"}},
        {"1\n2", {"1", "2"}},
        {"1\r\n\r\n", {"1", ""}},
        {"\n", {""}},
        {"a\tb\r\n\rc\n", {"a\tb", "", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zeltan::ClipboardLines(QString::fromLatin1(c.text)), c.lines) << c.text;

    // Every paste and count splits so.
    Clip clip;
    clip.Set("1\t2\n3\t4\n");
    GridEditor editor;
    // Counting needs only the clipboard: no grid has been set on this editor yet.
    EXPECT_EQ(editor.RowsInClipboard(), 2);
    EXPECT_EQ(editor.ColsInClipboard(), 2);
    FakeGrid grid(3, 3, 0, 1);
    editor.SetFlexGrid(&grid);
    EXPECT_TRUE(editor.Paste(false));
    EXPECT_EQ(grid.Column(1), (QStringList{"1", "3", ""}));
    EXPECT_EQ(grid.Column(2), (QStringList{"2", "4", ""}));
}

// The argument of Paste decides what happens to cells beyond the edge: true raises an error, false
// drops them and returns true. In both cases the values that fit are written.
TEST(GridEditorClipboard, BlockPasteRaisesWhenAskedAndKeepsWhatFit)
{
    Clip clip;
    clip.Set("a\tb\r\nc\td\r\n");
    FakeGrid grid(4, 3, 0, 1);
    GridEditor editor;
    editor.SetFlexGrid(&grid);
    // Two lines fill the last two rows exactly: the final line break adds no row that fails.
    grid.SetRow(2);
    EXPECT_TRUE(editor.Paste(true));
    EXPECT_EQ(grid.Column(1), (QStringList{"", "", "a", "c"}));
    EXPECT_EQ(grid.Column(2), (QStringList{"", "", "b", "d"}));
    // Empties the 4 x 3 cells, so that what is found after the failing paste comes from that paste
    // alone.
    grid.Fill(QStringList(12, QString()));
    grid.SetRow(3);
    QString source, description;
    // The first line fits in row 3, the last one, and is written; the second line has no row and
    // raises the error. The paste is not undone, as the next checks show.
    EXPECT_EQ(ErrorNumber([&] { editor.Paste(true); }, &source, &description), zeltan::errNotEnoughRow);
    EXPECT_EQ(source, "GridEditor (Paste)");
    EXPECT_EQ(description, "Not Enough Row to complete the paste operation");
    EXPECT_EQ(grid.Column(1), (QStringList{"", "", "", "a"}));
    EXPECT_EQ(grid.Column(2), (QStringList{"", "", "", "b"}));
    // Redrawing has to be on again even though Paste was left by an exception.
    EXPECT_TRUE(grid.Redraw());

    FakeGrid again(4, 3, 0, 1);
    editor.SetFlexGrid(&again);
    again.SetRow(3);
    EXPECT_TRUE(editor.Paste(false));
    EXPECT_EQ(again.Column(1), (QStringList{"", "", "", "a"}));
    again.SetRow(2);
    EXPECT_TRUE(editor.Paste(false));
    // Row 3 held "a" from the paste before. Starting one row higher puts "a" in row 2 and
    // overwrites row 3 with "c".
    EXPECT_EQ(again.Column(1), (QStringList{"", "", "a", "c"}));

    again.SetRow(0);
    again.SetCol(2);
    // From the last column "a" still fits and "b" has no column, so the column error comes after
    // (0, 2) was written.
    EXPECT_EQ(ErrorNumber([&] { editor.Paste(true); }, nullptr, &description), zeltan::errNotEnoughCol);
    EXPECT_EQ(description, "Not Enough Col to complete the paste operation");
    EXPECT_EQ(again.TextMatrix(0, 2), "a");
    // A short line leaves the cells to its right.
    clip.Set("z");
    again.SetCol(1);
    EXPECT_TRUE(editor.Paste(false));
    EXPECT_EQ(again.TextMatrix(0, 1), "z");
    EXPECT_EQ(again.TextMatrix(0, 2), "a");
}

TEST(GridEditorClipboard, ClearCellsEmptiesTheSameRectangleWhicheverWayItWasDragged)
{
    // The same rectangle is selected from (2, 2) to (3, 3) and then from (3, 3) to (2, 2), so the
    // clearing has to put the corners in order first.
    for (bool backwards : {false, true}) {
        FakeGrid grid(4, 4, 1, 1);
        QStringList all;
        for (int i = 0; i < 16; ++i)
            all << QString::number(i);
        // Each cell holds row * 4 + column, which makes the expected gaps easy to find: rows 2 and
        // 3 by columns 2 and 3 are 10, 11, 14 and 15.
        grid.Fill(all);
        GridEditor editor;
        editor.SetFlexGrid(&grid);
        grid.SetRow(backwards ? 3 : 2);
        grid.SetCol(backwards ? 3 : 2);
        grid.SetRowSel(backwards ? 2 : 3);
        grid.SetColSel(backwards ? 2 : 3);
        editor.ClearCells();
        QStringList cells;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                cells << grid.TextMatrix(r, c);
        EXPECT_EQ(cells, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "", "", "12", "13", "", ""}));
    }
}

TEST(GridEditorClipboard, GridsWithoutNonFixedCellsAreLeftAlone)
{
    Clip clip;
    clip.Set("kept");
    // A grid without any row, one with nothing but its fixed column, and one with nothing but its
    // fixed row.
    for (auto [rows, cols] : {std::pair{0, 2}, std::pair{3, 1}, std::pair{1, 3}}) {
        FakeGrid grid(rows, cols, 1, 1);
        GridEditor editor;
        editor.SetFlexGrid(&grid);
        EXPECT_NO_THROW(editor.SelectAll());
        EXPECT_NO_THROW(editor.SelectColumn(1));
        EXPECT_NO_THROW(editor.SelectRow(1));
        EXPECT_NO_THROW(editor.Copy());
        EXPECT_NO_THROW(editor.ClearCells());
        // With no cell to copy, Copy must leave the clipboard alone and not replace its text with
        // an empty one.
        EXPECT_EQ(clip.Get(), "kept");
    }
}

TEST(GridEditorClipboard, InsertShiftsRightIntoEmptyCellsWithoutAddingColumns)
{
    Clip clip;
    clip.Set("1\t2\r\n3\t4");
    FakeGrid grid(2, 5, 0, 1);
    grid.Fill({"L", "a", "b", "", "", "L", "c", "d", "", ""});
    GridEditor editor;
    editor.SetFlexGrid(&grid);
    grid.SetCol(1);
    // 0 shifts to the right. The pasted block is two columns wide, so a and b move from columns 1
    // and 2 to 3 and 4. Those were empty, and the grid needs no new column.
    EXPECT_TRUE(editor.Insert(0));
    EXPECT_EQ(grid.Cols(), 5);
    EXPECT_EQ(grid.Column(1), (QStringList{"1", "3"}));
    EXPECT_EQ(grid.Column(2), (QStringList{"2", "4"}));
    EXPECT_EQ(grid.Column(3), (QStringList{"a", "c"}));
    EXPECT_EQ(grid.Column(4), (QStringList{"b", "d"}));

    // Full rows grow by the missing columns; shifting down grows the rows.
    clip.Set("x\r\ny");
    FakeGrid full(2, 3, 0, 1);
    full.Fill({"L", "a", "b", "L", "c", "d"});
    editor.SetFlexGrid(&full);
    full.SetCol(1);
    // 1 shifts down. Two lines push a and c two rows lower and the grid grows from 2 to 4 rows.
    EXPECT_TRUE(editor.Insert(1));
    EXPECT_EQ(full.Rows(), 4);
    EXPECT_EQ(full.Column(1), (QStringList{"x", "y", "a", "c"}));
    // Only the column under the paste is shifted; b and d keep their rows, and the two new rows
    // are empty here.
    EXPECT_EQ(full.Column(2), (QStringList{"b", "d", "", ""}));
    // Any other Slide pastes nothing.
    EXPECT_TRUE(editor.Insert(7));
    EXPECT_EQ(full.Column(1), (QStringList{"x", "y", "a", "c"}));
}

TEST(GridEditorClipboard, RandomClipboardTextsGoThroughEveryPasteWithoutAFault)
{
    Clip clip;
    // A fixed seed, so that a failing round number can be run again with the same texts and grids.
    QRandomGenerator random(12);
    // Breaks, TABs, doubled breaks and an empty string are mixed with values, so the texts include
    // empty ones, empty lines, empty cells and lines of unequal length.
    const QStringList atoms{"1", "2.5", ".", "\t", "\r\n", "\r", "\n", "a", "", "-", "\t\t", "\r\n\r\n"};
    for (int round = 0; round < 400; ++round) {
        QString text;
        const int n = random.bounded(12);
        for (int i = 0; i < n; ++i)
            text += atoms[random.bounded(int(atoms.size()))];
        clip.Set(text);
        // One to five rows and columns with zero or one fixed, so some grids have no cell outside
        // the fixed ones, and the current cell set below may itself be a fixed one.
        FakeGrid grid(1 + random.bounded(5), 1 + random.bounded(5), random.bounded(2), random.bounded(2));
        GridEditor editor;
        editor.SetFlexGrid(&grid);
        grid.SetRow(random.bounded(grid.Rows()));
        grid.SetCol(random.bounded(grid.Cols()));
        EXPECT_NO_THROW(editor.Paste(false)) << round;
        EXPECT_NO_THROW(editor.CleverPaste(false)) << round;
        EXPECT_NO_THROW(editor.CleverPasteR(false)) << round;
        // Covers both directions, 0 and 1, as well as 2 and 3, which paste nothing. The calls of a
        // round share one grid, so each works on what the earlier ones left.
        EXPECT_NO_THROW(editor.Insert(random.bounded(4))) << round;
        EXPECT_NO_THROW(editor.SelectAll()) << round;
        EXPECT_NO_THROW(editor.Copy()) << round;
        EXPECT_TRUE(grid.Redraw()) << round;
    }
}
