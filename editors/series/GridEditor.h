#pragma once
// The grid editor: makes one grid of a window editable. It lays the window's hidden text box over
// the current cell when the user starts typing, writes the typed text back into the cell when the
// box loses the focus (only a number in the user's locale; any other text is refused with a message
// through CheckTypedNumber and the cell keeps its text), moves the current cell on Tab, Shift+Tab,
// Enter and the arrow keys (Tab past the last cell leaves the grid), lets a column be dragged by
// its header, and selects, clears, copies and pastes cells through the clipboard as text (TAB
// between cells, CR LF after every row; a pasted text's lines may end with CR LF, LF or CR, see
// ClipboardLines).
//
// Each editable grid has its own instance, kept in a program-wide variable of AppState so that
// the main window's Edit menus reach the editor of the grid in use. The editor refers to its grid
// and box through guarded pointers: once either is gone, the editor raises its error instead of
// touching it.

#include "platform/runtime/GridControl.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zeltan {

// Errors of the grid editor (its source is "GridEditor", of the block paste "GridEditor (Paste)").
inline constexpr int errNotEnoughRow = static_cast<int>(0x80040190u);   // "Not Enough Row to complete the paste operation"
inline constexpr int errNotEnoughCol = static_cast<int>(0x80040191u);   // "Not Enough Col to complete the paste operation"
inline constexpr int errNoTextBox = static_cast<int>(0x80040192u);      // "First use SetTextBox "
inline constexpr int errNoFlexGrid = static_cast<int>(0x80040193u);     // "First use SetFlexGrid "

// The lines of a clipboard text: a line ends at CR LF, LF or CR alike, as the programs of the
// desktop write them, and a line break at the very end ends the last line without starting an
// empty one. An empty text has no lines. Every paste of the grids splits its text here.
QStringList ClipboardLines(const QString& text);

class GridEditor : public QObject, private platform::GridEvents, private platform::EditBoxEvents {
    Q_OBJECT
public:
    GridEditor();
    ~GridEditor() override;

    // Settings, all true when created: typing, Ctrl, F2 and StarEdit may open the editor; Tab,
    // Enter and the arrows move the current cell; a header drag moves a column; Esc in the editor
    // restores the cell's text; Delete in the grid empties the selected cells.
    bool AllowEditCells = true;
    bool AllowKeyTab = true;
    bool AllowKeyEnter = true;
    bool AllowKeyUp = true;
    bool AllowKeyDown = true;
    bool AllowKeyLeft = true;
    bool AllowKeyRight = true;
    bool AllowMoveCols = true;
    bool AllowKeyEsc = true;
    bool AllowKeyDel = true;
    // The text the window's fill writes for the value it stores for a cell, or a null text for a
    // cell it stores nothing for. Set, a committed number shows so (as its neighbours do) once the
    // window has stored it, in place of the text as typed.
    std::function<QString(int row, int col)> StoredText;

    // Attaches the grid (its events now reach this editor); a grid attached earlier is released.
    void SetFlexGrid(platform::GridControl* MSFlexGridX);
    // Attaches the cell editor box and hides it.
    void SetTextBox(platform::EditBox* TextBoxX);
    // Empties every cell of the selected rectangle.
    void ClearCells();
    // Opens the editor on the current cell with the cell's text selected whole (as F2 does).
    void StarEdit();
    // The selected rectangle to the clipboard as text.
    void Copy();
    // Pastes the clipboard's lines and pieces from the current cell; false without text. With
    // AllowError a block that does not fit raises errNotEnoughRow or errNotEnoughCol (the cells
    // pasted so far stay); without it the rest is dropped.
    bool Paste(bool AllowError);
    // Makes room for the clipboard block by shifting cells (Slide 0 right, 1 down, 2 both), then
    // pastes it; another Slide shifts and pastes nothing. False without text.
    bool Insert(int Slide);
    // Lines of the clipboard text, and pieces of its first line; 0 without text or lines.
    int RowsInClipboard();
    int ColsInClipboard();
    // Every non-fixed cell, the non-fixed cells of one column, or of one row. A grid without
    // non-fixed cells is left as it is.
    void SelectAll();
    void SelectColumn(int colind);
    void SelectRow(int rowind);
    // Pastes one list down the current column (CleverPasteR: along the current row): the
    // TAB-separated pieces of a text of one line, else its lines. A block (several lines, one of
    // them holding a TAB) is refused (false). Elements beyond the grid are dropped.
    bool CleverPaste(bool AllowError);
    bool CleverPasteR(bool AllowError);

    // The cell being edited, the column whose header drag began (-1 none) and the text Esc restores.
    int EditRow() const { return editRow_; }
    int EditCol() const { return editCol_; }
    int MovingCol() const { return movingCol_; }
    const QString& OldText() const { return oldText_; }

signals:
    // The editor opens (with the cell's text; a change to it is not used) and closes (with the
    // current cell's text after any write-back).
    void BeforeEdit(QString& OldValue);
    void AfterEdit(QString& NewValue);
    // Ctrl+V on the grid while no cell is being edited (the editor that the Ctrl key itself
    // opened closes unchanged first), with text on the clipboard: the host pastes as its Edit
    // menu's Paste does. Inside an open editor, or on a grid whose host takes no paste (nothing
    // connected), Ctrl+V puts the clipboard's first line into the editor box. (Ctrl+C on the
    // grid, likewise, copies the cells selected with Copy; inside an open editor the box copies
    // its own selection.)
    void PasteKey();

private:
    // Grid events.
    void GridKeyDown(int& KeyCode, int& Shift) override;
    void GridKeyPress(int& KeyAscii) override;
    void GridMouseDown(int Button, int Shift, float X, float Y) override;
    void GridDragDrop(float X, float Y) override;
    void GridScroll() override;
    // Box events.
    void BoxKeyDown(int& KeyCode, int& Shift) override;
    void BoxLostFocus() override;

    platform::GridControl* Grid() const;        // nullptr when none or gone
    platform::EditBox* Box() const;
    platform::GridControl& GridOrRaise() const;  // errNoFlexGrid
    platform::EditBox& BoxOrRaise(const QString& source) const;  // errNoTextBox

    void OpenEditor(const QString& text, bool typed, const QString& source);
    void PlaceBox(platform::GridControl& grid, platform::EditBox& box);
    void Commit();
    // The grid takes the focus; an open editor commits at once.
    void FocusGrid(platform::GridControl& grid);
    // A movement as the grid's own key handling makes it.
    void MoveDown(platform::GridControl& grid);
    void MoveUp(platform::GridControl& grid);
    void MoveLeft(platform::GridControl& grid);
    void MoveRight(platform::GridControl& grid);
    // Tab's (Shift+Tab's) move to the next (previous) cell row by row; false past the last cell
    // (before the first), where the grid keeps no cell for it.
    bool TabOn(platform::GridControl& grid);
    bool TabBack(platform::GridControl& grid);
    bool Paste1D(bool alongRow);
    // Ctrl+V goes to the host (PasteKey): something is connected and the clipboard holds text.
    bool HostPastes();
    // The clipboard's first line in place of the box's selection.
    void PasteLineIntoBox(platform::EditBox& box);
    bool HasNonFixedCells(const platform::GridControl& grid) const;
    // Selects the one row or column given, or every non-fixed one; nothing on a grid without
    // non-fixed cells.
    void SelectCells(std::optional<int> row, std::optional<int> col);

    // A control the editor is attached to, used only while the control's guard object lives;
    // attached, it sends its events to the editor, released, no longer.
    template <class Control, class Sink>
    class Attached {
    public:
        Control* Get() const { return guard_ ? control_ : nullptr; }
        void Attach(Control* control, Sink* sink)
        {
            Release(sink);
            if (!control)
                return;
            control_ = control;
            guard_ = control->GuardObject();
            control->SetEventSink(sink);
        }
        void Release(Sink* sink)
        {
            if (Control* control = Get())
                if (control->EventSink() == sink)
                    control->SetEventSink(nullptr);
            control_ = nullptr;
            guard_ = nullptr;
        }

    private:
        Control* control_ = nullptr;
        QPointer<QObject> guard_;
    };

    Attached<platform::GridControl, platform::GridEvents> grid_;
    Attached<platform::EditBox, platform::EditBoxEvents> box_;
    int editRow_ = 0;
    int editCol_ = 0;
    int movingCol_ = -1;
    QString oldText_;
    // The Ctrl key opened the editor and no other key has reached it since.
    bool ctrlOpened_ = false;
    // The grid's key press that follows a Ctrl+V is no character to edit.
    bool pressTaken_ = false;
};

}  // namespace zeltan
