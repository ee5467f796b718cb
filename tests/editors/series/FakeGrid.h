/*
 * Keeps a grid's cells and an edit box's text in plain memory, so that editor rules can be tested
 * without real windows. The code under test attaches itself to each of the two as an event sink
 * and reads or changes them through the platform interfaces. A test plays the user through the
 * input methods, which pass events to the sink, and then looks at the public fields, where the
 * effects are recorded. Without a sink the input methods raise no event. The focus passes from box
 * to grid only once the two have been linked.
 */
#pragma once
// A grid and a cell editor box without windows, for the grid editor's rules. The box keeps the
// focus as a flag; losing it raises the window's Validate (a callback) and then the editor's
// lost-focus, once, as the real box does.

#include "platform/runtime/GridControl.h"

#include <QObject>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

class FakeGrid : public QObject, public platform::GridControl {
public:
    FakeGrid(int rows, int cols, int fixedRows = 0, int fixedCols = 1)
        : rows_(rows), cols_(cols), fixedRows_(fixedRows), fixedCols_(fixedCols), text_(rows * cols)
    {
        // The current cell starts at the first cell that is not fixed, with the selection on that
        // cell alone. If every row or column is fixed, it falls back to 0.
        row_ = rowSel_ = fixedRows < rows ? fixedRows : 0;
        col_ = colSel_ = fixedCols < cols ? fixedCols : 0;
    }

    QObject* GuardObject() override { return this; }
    platform::GridEvents* EventSink() const override { return sink_; }
    // The sink is not owned, so whoever sets it has to clear it or outlive the grid's events.
    void SetEventSink(platform::GridEvents* sink) override { sink_ = sink; }

    int Rows() const override { return rows_; }
    void SetRows(int rows) override { Resize(rows, cols_); }
    int Cols() const override { return cols_; }
    void SetCols(int cols) override { Resize(rows_, cols); }
    int FixedRows() const override { return fixedRows_; }
    int FixedCols() const override { return fixedCols_; }
    int Row() const override { return row_; }
    // Setting the row also collapses the selection to it, so a block has to be set with the row
    // first and RowSel after it. Columns work the same way.
    void SetRow(int row) override { row_ = rowSel_ = row; }
    int Col() const override { return col_; }
    void SetCol(int col) override { col_ = colSel_ = col; }
    int RowSel() const override { return rowSel_; }
    void SetRowSel(int row) override { rowSel_ = row; }
    int ColSel() const override { return colSel_; }
    void SetColSel(int col) override { colSel_ = col; }
    QString Text() const override { return TextMatrix(row_, col_); }
    // Cells lie row by row in one vector: in a grid of 3 columns, row 2, column 1 is index 7. at()
    // throws when the index falls past the last cell.
    QString TextMatrix(int row, int col) const override { return text_.at(std::size_t(row * cols_ + col)); }
    void SetTextMatrix(int row, int col, const QString& text) override { text_.at(std::size_t(row * cols_ + col)) = text; }
    bool Redraw() const override { return redraw_; }
    void SetRedraw(bool on) override
    {
        redraw_ = on;
        // Each call is logged, not only changes, so a test can check that redrawing was switched
        // off and on again in pairs.
        redrawLog.push_back(on);
    }
    int MouseRow() const override { return mouseRow; }
    int MouseCol() const override { return mouseCol; }
    // Cells have a fixed size of 1200 by 240 and start at 30, so the current cell at row 2, column
    // 1 is at left 1230 and top 510.
    double CellLeft() const override { return 30 + col_ * 1200.0; }
    double CellTop() const override { return 30 + row_ * 240.0; }
    double CellWidth() const override { return 1200; }
    double CellHeight() const override { return 240; }
    quint32 CellForeColor() const override { return 255; }
    QString CellFontName() const override { return QStringLiteral("Tahoma"); }
    float CellFontSize() const override { return 9.75f; }
    bool CellFontBold() const override { return true; }
    bool CellFontItalic() const override { return false; }
    bool CellFontUnderline() const override { return false; }
    bool CellFontStrikeThrough() const override { return false; }
    int ColAlignment(int col) const override { return alignment; }
    // Only records the request; the cells stay where they are.
    void SetColPosition(int col, int pos) override { moves.push_back({col, pos}); }
    double Left() const override { return 600; }
    double Top() const override { return 300; }
    void SetFocus() override
    {
        // The call is counted before the callback runs, so code called from there already sees the
        // new count.
        ++focusCalls;
        if (onFocus)
            onFocus();
    }
    bool KeyboardOnAnotherControl() const override { return keyboardElsewhere; }
    // Row and column change together and the selection shrinks to the new cell. No event is
    // raised.
    void MoveCurrentCell(int row, int col) override
    {
        row_ = rowSel_ = row;
        col_ = colSel_ = col;
    }
    void BeginDrag() override { dragging = true; }

    // Test input: the events as the real grid delivers them to its editor. The key code the
    // editor left: 0 when it took the key.
    int KeyDown(int code, int shift = 0)
    {
        // The sink gets the local code itself and may set it to 0, which is how the caller learns
        // that the key was taken.
        if (sink_)
            sink_->GridKeyDown(code, shift);
        return code;
    }
    void Type(const QString& chars)
    {
        // One key press for each character. What the sink makes of the code is not handed back.
        for (QChar ch : chars) {
            int ascii = ch.unicode();
            if (sink_)
                sink_->GridKeyPress(ascii);
        }
    }
    void Press(int row, int col, int button = 1)
    {
        // The mouse cell is set before the event, since the handler asks the grid for it. The
        // current cell does not move by itself; that is left to the handler.
        mouseRow = row;
        mouseCol = col;
        if (sink_)
            sink_->GridMouseDown(button, 0, 0, 0);
    }
    void Drop(int row, int col)
    {
        mouseRow = row;
        mouseCol = col;
        if (sink_)
            sink_->GridDragDrop(0, 0);
    }
    void Scrolled()
    {
        if (sink_)
            sink_->GridScroll();
    }
    void Fill(const QStringList& cells)
    {
        // Fills row by row from the first cell, fixed columns included: with 2 columns, the third
        // text lands in row 1, column 0.
        for (int i = 0; i < cells.size(); ++i)
            text_.at(std::size_t(i)) = cells[i];
    }
    QStringList Column(int col) const
    {
        QStringList out;
        for (int r = 0; r < rows_; ++r)
            out << TextMatrix(r, col);
        return out;
    }

    int mouseRow = 0, mouseCol = 0;
    int alignment = 7;
    int focusCalls = 0;
    // Another control of the window has the keyboard.
    bool keyboardElsewhere = false;
    bool dragging = false;
    std::vector<std::pair<int, int>> moves;
    std::vector<bool> redrawLog;
    std::function<void()> onFocus;

private:
    void Resize(int rows, int cols)
    {
        // Cells keep their row and column, not their index: when 2 columns become 3, the cell at
        // row 1, column 0 moves from index 2 to index 3. The copy has to be finished before the
        // sizes change, because reading the old vector needs the old column count. New cells are
        // empty, and cells outside the new size are lost.
        std::vector<QString> next(std::size_t(rows * cols));
        for (int r = 0; r < std::min(rows, rows_); ++r)
            for (int c = 0; c < std::min(cols, cols_); ++c)
                next[std::size_t(r * cols + c)] = text_[std::size_t(r * cols_ + c)];
        rows_ = rows;
        cols_ = cols;
        text_ = std::move(next);
    }

    int rows_, cols_, fixedRows_, fixedCols_;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    bool redraw_ = true;
    std::vector<QString> text_;
    platform::GridEvents* sink_ = nullptr;
};

class FakeBox : public QObject, public platform::EditBox {
public:
    QObject* GuardObject() override { return this; }
    platform::EditBoxEvents* EventSink() const override { return sink_; }
    void SetEventSink(platform::EditBoxEvents* sink) override { sink_ = sink; }

    QString Text() const override { return text; }
    void SetText(const QString& t) override { text = t; }
    void SetSelStart(int position) override
    {
        // Setting the start clears the length, so a selection has to be made with the start first.
        selStart = position;
        selLength = 0;
    }
    void SetSelLength(int length) override { selLength = length; }
    void SetSelText(const QString& t) override
    {
        // Start and length are cut to the text, so the initial start of -1 inserts at the front.
        // With "abc", start 1 and length 5, the length becomes 2 and "bc" is replaced. The caret
        // ends up behind the new text with nothing selected.
        const int start = std::clamp(selStart, 0, int(text.size()));
        text.replace(start, std::clamp(selLength, 0, int(text.size()) - start), t);
        selStart = start + int(t.size());
        selLength = 0;
    }
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    void SetAlignment(int a) override { alignment = a; }
    void SetForeColor(quint32 c) override { foreColor = c; }
    void SetFontBold(bool on) override { bold = on; }
    void SetFontItalic(bool) override {}
    void SetFontName(const QString& name) override { fontName = name; }
    void SetFontSize(float points) override { fontSize = points; }
    void SetFontStrikethru(bool) override {}
    void SetFontUnderline(bool) override {}
    void PlaceOverCell(double l, double t, double w, double h) override { geometry = {l, t, w, h}; }
    void SetFocus() override { focused = true; }
    void ReleaseFocus() override
    {
        // Without the focus there is nothing to lose, so calling this twice raises the events only
        // once.
        if (!focused)
            return;
        // The flag is cleared before the callbacks run, because either may move the focus to the
        // grid and so come back here; that inner call then returns at once.
        focused = false;
        if (validate)
            validate();
        if (sink_)
            sink_->BoxLostFocus();
    }

    // Test input: a key down in the box; typing replaces nothing, it appends.
    // The key code as the handlers leave it (0: taken).
    int KeyDown(int code, int shift = 0)
    {
        // The window's handler comes before the sink and gets a copy of the code, so only the sink
        // can mark the key as taken.
        if (onKeyDown)
            onKeyDown(code);
        if (sink_)
            sink_->BoxKeyDown(code, shift);
        return code;
    }
    void Type(const QString& chars) { text += chars; }

    QString text;
    // The start value -1 shows that no one has set a position yet; the -1 of the alignment works
    // likewise.
    int selStart = -1;
    int selLength = 0;
    bool visible = true;
    bool focused = false;
    int alignment = -1;
    quint32 foreColor = 0;
    bool bold = false;
    QString fontName;
    float fontSize = 0;
    std::vector<double> geometry;
    std::function<void()> validate;
    std::function<void(int)> onKeyDown;

private:
    platform::EditBoxEvents* sink_ = nullptr;
};

// Wires grid and box as a window does: the grid taking the focus takes it from the box.
inline void LinkFocus(FakeGrid& grid, FakeBox& box)
{
    // The box is held by reference, so it has to live for as long as the grid may take the focus.
    grid.onFocus = [&box] { box.ReleaseFocus(); };
}
