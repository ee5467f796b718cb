#pragma once
// What the grid editor needs of a grid and of its floating cell editor box, as interfaces, so that
// the editor's rules run (and are tested) without windows. platform::FlexGrid and the text box
// implement them.
//
// Events reach an attached editor directly from the control, after the control's own signals,
// so that a window's handler of an event always runs before the editor's handler of it.
// Positions and sizes are in twips; rows and columns count from 0 and include the fixed ones.

#include <QObject>
#include <QString>

namespace platform {

// The editor's side of a grid's events.
class GridEvents {
public:
    virtual ~GridEvents() = default;
    virtual void GridKeyDown(int& KeyCode, int& Shift) = 0;
    virtual void GridKeyPress(int& KeyAscii) = 0;
    virtual void GridMouseDown(int Button, int Shift, float X, float Y) = 0;
    virtual void GridDragDrop(float X, float Y) = 0;
    virtual void GridScroll() = 0;
};

// The editor's side of a text box's events.
class EditBoxEvents {
public:
    virtual ~EditBoxEvents() = default;
    virtual void BoxKeyDown(int& KeyCode, int& Shift) = 0;
    virtual void BoxLostFocus() = 0;
};

class GridControl {
public:
    virtual ~GridControl() = default;

    // The object whose destruction ends the control; an editor keeps a guarded pointer to it.
    virtual QObject* GuardObject() = 0;
    // The editor that receives the events (nullptr: none). One editor at a time.
    virtual GridEvents* EventSink() const = 0;
    virtual void SetEventSink(GridEvents* sink) = 0;

    virtual int Rows() const = 0;
    virtual void SetRows(int rows) = 0;
    virtual int Cols() const = 0;
    virtual void SetCols(int cols) = 0;
    virtual int FixedRows() const = 0;
    virtual int FixedCols() const = 0;
    virtual int Row() const = 0;
    virtual void SetRow(int row) = 0;
    virtual int Col() const = 0;
    virtual void SetCol(int col) = 0;
    virtual int RowSel() const = 0;
    virtual void SetRowSel(int row) = 0;
    virtual int ColSel() const = 0;
    virtual void SetColSel(int col) = 0;
    // The current cell's text.
    virtual QString Text() const = 0;
    virtual QString TextMatrix(int row, int col) const = 0;
    virtual void SetTextMatrix(int row, int col, const QString& text) = 0;
    virtual bool Redraw() const = 0;
    virtual void SetRedraw(bool on) = 0;
    // The cell under the mouse at its last move or press.
    virtual int MouseRow() const = 0;
    virtual int MouseCol() const = 0;
    // The current cell's place inside the control and its size.
    virtual double CellLeft() const = 0;
    virtual double CellTop() const = 0;
    virtual double CellWidth() const = 0;
    virtual double CellHeight() const = 0;
    // The current cell's text colour (OLE colour) and font.
    virtual quint32 CellForeColor() const = 0;
    virtual QString CellFontName() const = 0;
    virtual float CellFontSize() const = 0;
    virtual bool CellFontBold() const = 0;
    virtual bool CellFontItalic() const = 0;
    virtual bool CellFontUnderline() const = 0;
    virtual bool CellFontStrikeThrough() const = 0;
    // 0-8: left/centre/right by top/centre/bottom; 9 general.
    virtual int ColAlignment(int col) const = 0;
    // Moves column col to position pos; the other columns close up.
    virtual void SetColPosition(int col, int pos) = 0;
    // The control's place in its container.
    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual void SetFocus() = 0;
    // Whether another control of the grid's window has the keyboard now (the user moved it on
    // from the grid's cell editor: a click elsewhere, a key that moves between panes).
    virtual bool KeyboardOnAnotherControl() const = 0;
    // Makes (row, col) current as the user's movement keys do: the selection collapses onto it
    // and it scrolls into view.
    virtual void MoveCurrentCell(int row, int col) = 0;
    // Begins a drag of the control; the drop raises the drag-drop event.
    virtual void BeginDrag() = 0;
};

class EditBox {
public:
    virtual ~EditBox() = default;

    virtual QObject* GuardObject() = 0;
    virtual EditBoxEvents* EventSink() const = 0;
    virtual void SetEventSink(EditBoxEvents* sink) = 0;

    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    virtual void SetSelStart(int position) = 0;
    // Selects that many characters from the caret (limited to the text).
    virtual void SetSelLength(int length) = 0;
    // Replaces the selection (or inserts at the caret).
    virtual void SetSelText(const QString& text) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // 0 left, 1 right, 2 centre.
    virtual void SetAlignment(int alignment) = 0;
    virtual void SetForeColor(quint32 oleColor) = 0;
    virtual void SetFontBold(bool on) = 0;
    virtual void SetFontItalic(bool on) = 0;
    virtual void SetFontName(const QString& name) = 0;
    virtual void SetFontSize(float points) = 0;
    virtual void SetFontStrikethru(bool on) = 0;
    virtual void SetFontUnderline(bool on) = 0;
    // Places the box in twips from its container's origin, the unit of the grid's Left, Top and
    // cell positions, whatever scale the container gives its other controls.
    virtual void PlaceOverCell(double left, double top, double width, double height) = 0;
    virtual void SetFocus() = 0;
    // The box gives up the focus now: when it holds it, it raises Validate and then its lost-focus
    // event (which reaches the editor) once, as if the focus had moved away. Handing the focus to
    // the grid calls this, so that a commit never waits for a focus event that an inactive
    // window does not get.
    virtual void ReleaseFocus() = 0;
};

}  // namespace platform
