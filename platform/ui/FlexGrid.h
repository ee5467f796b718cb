#pragma once
// The grid control: a table of text cells with fixed (header) rows and columns, one rectangular
// selection, per-cell colours, fonts and pictures, merged cells and its own scrolling.
//
// Rows and columns count from 0 and include the fixed ones; sizes and positions are in twips.
// The Cell... members act on the current cell (Row, Col). Texts live in one row-major store;
// colours, fonts, alignments and pictures of single cells are kept only where they were set, so a
// grid of many thousands of cells costs little more than its texts. Painting draws only the
// cells in view.
//
// The user moves the current cell with the mouse and the movement keys and extends the selection
// by dragging or with Shift, all with the left button: a right or middle press raises its mouse
// events only, the current cell and the selection staying (a popup menu it opens acts on them);
// the user cannot make a fixed cell current (code can); a press on the empty area past the last
// row or column makes no cell current; Click is raised for the left button's release on the
// value cell its press was on, when that cell is the current one, and for no other release;
// DblClick for the left button's double click (the second press of another button is a press);
// the menu key and Shift+F10 raise MouseDown with the right button on the current cell, as a
// right press does, and a popup menu it opens comes at that cell (PopupPoint); Enter stays in the grid (its meaning is the attached editor's), Tab
// stays only when a handler took it (the editor moving the cell) and else moves the focus on, Esc
// goes on to the window unless a handler took it. Redraw False paints nothing until it is True again, which repaints once. In a column
// flagged with MergeCol (a row flagged with MergeRow) equal adjacent texts are drawn as one cell,
// under MergeCells 1 freely, under 2 to 4 only where the cells to their left (above) are merged
// too. An index outside the grid raises a run-time error (30009 row, 30010 column, 381 others).
//
// Events are Qt signals with by-reference arguments, raised through the dispatcher; an attached
// grid editor (platform::GridEvents) gets each event right after the window's handlers.
//
// A text wider than its cell is drawn so that it never reads as another value (FittedCellText);
// TextMatrix keeps the text as it was set.

#include "platform/runtime/GridControl.h"
#include "platform/ui/Picture.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QFontMetrics>
#include <QLocale>
#include <array>
#include <optional>
#include <vector>

namespace platform {

// What a cell shows of its text in `width` pixels of a font: the text itself when it fits; a
// number in the locale that does not fit in exponent form with up to 15 significant digits
// ("6E+20", "-1.5E-07"), or, where that is too wide too, with its digits cut before the
// exponent and the cut marked ("1.23\u2026E+11"); a number too wide even for that as a row of
// "#" filling the cell (at least one), as no part of it would read as its value; any other text
// cut at its right end, marked with "\u2026".
QString FittedCellText(const QString& text, const QFontMetrics& metrics, int width, const QLocale& locale = QLocale());

// FittedCellText for the cells drawn in one font on one device, measuring a text only where it
// may not fit: the advances of its characters, each measured once, with a margin for kerning
// and rounding, bound the text's width from above; a text past the bound (or holding a character
// outside Latin-1 or a control character) is measured whole.
class CellTextFitter {
public:
    explicit CellTextFitter(const QFontMetrics& metrics, const QLocale& locale = QLocale());
    QString Fitted(const QString& text, int width);
    // The text surely fits in width pixels (false: it may not).
    bool SurelyFits(const QString& text, int width);

private:
    QFontMetrics metrics_;
    QLocale locale_;
    std::array<qreal, 0x100> advance_;  // by character code; negative: not measured yet
};

class FlexGrid : public QAbstractScrollArea, public GridControl {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // ---- Size and structure
    int Rows() const override { return rows_; }
    // Growing keeps every cell; shrinking drops the rows beyond.
    void SetRows(int rows) override;
    int Cols() const override { return cols_; }
    void SetCols(int cols) override;
    int FixedRows() const override { return fixedRows_; }
    void SetFixedRows(int rows);
    int FixedCols() const override { return fixedCols_; }
    void SetFixedCols(int cols);

    // ---- Current cell and selection (setting Row or Col collapses the selection onto the cell)
    int Row() const override { return row_; }
    void SetRow(int row) override;
    int Col() const override { return col_; }
    void SetCol(int col) override;
    int RowSel() const override { return rowSel_; }
    void SetRowSel(int row) override;
    int ColSel() const override { return colSel_; }
    void SetColSel(int col) override;

    // ---- Texts
    QString Text() const override { return TextMatrix(row_, col_); }
    void SetText(const QString& text) { SetTextMatrix(row_, col_, text); }
    QString TextMatrix(int row, int col) const override;
    void SetTextMatrix(int row, int col, const QString& text) override;

    bool Redraw() const override { return redraw_; }
    void SetRedraw(bool on) override;
    void Refresh();

    // ---- Layout (twips); -1 restores the default width (960) or height (240)
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    // 0-2 left top/centre/bottom, 3-5 centre, 6-8 right, 9 general (numbers right, text left).
    int ColAlignment(int col) const override;
    void SetColAlignment(int col, int alignment);
    void SetColPosition(int col, int pos) override;
    int MergeCells() const { return mergeCells_; }
    void SetMergeCells(int mode);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool on);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool on);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    // 0 none, 1 horizontal, 2 vertical, 3 (default) both: the bars that may appear, each only
    // while the cells do not fit the grid that way. The vertical bar steps by rows (TopRow); the
    // horizontal one by pixels, LeftCol being the column at the left edge, partly cut at most.
    int ScrollBars() const { return scrollBars_; }
    void SetScrollBars(int bars);
    // Pixels the scrolling columns are scrolled across (the horizontal bar's position), and
    // scrolling across to a position, kept within the bar's range; grids whose columns stand one
    // above the other scroll together by it.
    int ScrollLeftPx() const { return ColStartPx(leftCol_) + leftCut_; }
    void SetScrollLeftPx(int pixels);
    // 0 none, 1 (default) a sunken edge.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

    // ---- The current cell
    double CellLeft() const override;
    double CellTop() const override;
    double CellWidth() const override;
    double CellHeight() const override;
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    quint32 CellForeColor() const override;
    void SetCellForeColor(quint32 oleColor);
    quint32 CellBackColor() const;
    void SetCellBackColor(quint32 oleColor);
    QString CellFontName() const override;
    void SetCellFontName(const QString& name);
    float CellFontSize() const override;
    void SetCellFontSize(float points);
    bool CellFontBold() const override;
    void SetCellFontBold(bool on);
    bool CellFontItalic() const override;
    void SetCellFontItalic(bool on);
    bool CellFontUnderline() const override;
    void SetCellFontUnderline(bool on);
    bool CellFontStrikeThrough() const override;
    void SetCellFontStrikeThrough(bool on);
    platform::Picture CellPicture() const;
    void SetCellPicture(const platform::Picture& picture);
    // Alignments as ColAlignment, 9 stretches the picture over the cell.
    int CellPictureAlignment() const;
    void SetCellPictureAlignment(int alignment);

    // ---- Mouse
    int MouseRow() const override { return mouseRow_; }
    int MouseCol() const override { return mouseCol_; }

    // ---- Design colours (OLE colours) and font
    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 c) { SetColour(backColor_, c); }
    quint32 ForeColor() const { return foreColor_; }
    void SetForeColor(quint32 c) { SetColour(foreColor_, c); }
    quint32 BackColorFixed() const { return backColorFixed_; }
    void SetBackColorFixed(quint32 c) { SetColour(backColorFixed_, c); }
    quint32 ForeColorFixed() const { return foreColorFixed_; }
    void SetForeColorFixed(quint32 c) { SetColour(foreColorFixed_, c); }
    quint32 BackColorSel() const { return backColorSel_; }
    void SetBackColorSel(quint32 c) { SetColour(backColorSel_, c); }
    quint32 ForeColorSel() const { return foreColorSel_; }
    void SetForeColorSel(quint32 c) { SetColour(foreColorSel_, c); }
    quint32 BackColorBkg() const { return backColorBkg_; }
    void SetBackColorBkg(quint32 c) { SetColour(backColorBkg_, c); }
    quint32 GridColor() const { return gridColor_; }
    void SetGridColor(quint32 c) { SetColour(gridColor_, c); }
    quint32 GridColorFixed() const { return gridColorFixed_; }
    void SetGridColorFixed(quint32 c) { SetColour(gridColorFixed_, c); }
    QFont Font() const { return font_; }
    void SetFont(const QFont& font);

    // ---- Extender members (twips in the container)
    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    double Left() const override;
    double Top() const override;
    double Width() const;
    double Height() const;
    void SetLeft(double twips) { Move(twips); }
    void SetTop(double twips) { Move(Left(), twips); }
    void SetWidth(double twips) { Move(Left(), Top(), twips); }
    void SetHeight(double twips) { Move(Left(), Top(), Width(), twips); }
    void Move(double left, std::optional<double> top = std::nullopt, std::optional<double> width = std::nullopt,
              std::optional<double> height = std::nullopt);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on) { setEnabled(on); }
    QString ToolTipText() const { return toolTip(); }
    void SetToolTipText(const QString& text) { setToolTip(text); }

    // ---- GridControl
    QObject* GuardObject() override { return this; }
    GridEvents* EventSink() const override { return sink_; }
    void SetEventSink(GridEvents* sink) override { sink_ = sink; }
    void SetFocus() override;
    bool KeyboardOnAnotherControl() const override;
    void MoveCurrentCell(int row, int col) override;
    void BeginDrag() override;

    // The grid as it looks now, drawn into an image of its size (for pictures of windows).
    QImage Snapshot();

    // Where a popup menu opened by a right press's MouseDown goes (screen pixels): at the current
    // cell while the keyboard raises it, else under the pointer.
    static QPoint PopupPoint();

signals:
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    void MouseMove(int& Button, int& Shift, float& X, float& Y);
    void MouseUp(int& Button, int& Shift, float& X, float& Y);
    void Click();
    void DblClick();
    // TopRow or LeftCol changed.
    void Scroll();
    // The current cell changed.
    void EnterCell();
    void LeaveCell();
    // A drag begun with BeginDrag ended over the grid (X, Y in twips).
    void DragDrop(float& X, float& Y);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct CellStyle {
        std::optional<quint32> fore, back;
        std::optional<QString> fontName;
        std::optional<float> fontSize;
        std::optional<bool> bold, italic, underline, strike;
        std::optional<int> alignment;
        platform::Picture picture;
        int pictureAlignment = 0;
    };
    static quint64 Key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    const CellStyle* StyleOf(int row, int col) const;
    CellStyle& CurrentStyle();
    QFont CellQFont(int row, int col) const;

    void CheckRow(int row) const;
    void CheckCol(int col) const;
    void CheckCell(int row, int col) const;
    void SetColour(quint32& field, quint32 value);
    void Changed();  // repaint unless Redraw is off
    void LayoutChanged();
    void UpdateScrollBars();
    void SetCurrent(int row, int col, bool collapse, bool fromUser);
    // The menu key's right press on the current cell.
    void RightPressByKey();
    void EnsureVisible(int row, int col);
    // cut: pixels of the column LeftCol scrolled out on the left.
    void SetTopLeft(int top, int left, int cut, bool fromUser);
    // The column and cut at a horizontal scroll offset (pixels from the first scrolling column).
    void LeftAtOffset(int offset, int& col, int& cut) const;
    // Pixels from the first scrolling column to the left edge of col.
    int ColStartPx(int col) const;
    // Pixels from the grid's left edge to the left edge of col (the widths of columns 0 to col - 1),
    // from a tree of partial sums of the widths, built when first asked for after the columns
    // changed and kept up by SetColWidth: a width set and the scroll bars' ranges cost the log of
    // the columns, not all of them.
    int PrefixPx(int col) const;
    void ColumnsChanged() { colTree_.clear(); }
    int MaxLeftPx() const;

    int RowPx(int row) const;
    int ColPx(int col) const;
    int FixedRowsPx() const;
    int FixedColsPx() const;
    // Pixel position of a row's top (column's left) in the viewport, by the scroll position.
    int RowY(int row) const;
    int ColX(int col) const;
    // The cell under a viewport point, clamped into the grid; false when the grid has no cells.
    bool CellAt(const QPoint& pos, int& row, int& col) const;
    // The cell whose area holds a viewport point; false for the empty area past the last row or
    // column and for a point outside the viewport.
    bool CellUnder(const QPoint& pos, int& row, int& col) const;
    // Notes the value cell (not a fixed one) under a press, which it returns; false for none.
    bool PressOn(const QPoint& pos, int& row, int& col);
    bool MergesDown(int row, int col) const;
    bool MergesRight(int row, int col) const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void PaintCells(QPainter& p, const QRect& area);
    void PaintEdge(QPainter& p);
    // The current cell is in view and the grid has the focus: its focus rectangle is drawn.
    bool FocusRectShown() const;
    // Where the keyboard's mark lies in a cell (the current one unless told; what shows of its
    // rectangle inside its grid lines, clear of what lies over it).
    QRect FocusMarkRect(const QRect& cell) const { return FocusMarkRect(cell, row_, col_); }
    QRect FocusMarkRect(const QRect& cell, int row, int col) const;
    // Where the keyboard's mark lies in the viewport's area, and the colours it stands out from;
    // empty without the keyboard.
    QRect FocusMarkPlace(const QRect& area, QList<QRgb>& around) const;

    // Raises a signal and then the editor's handler, each through the dispatcher.
    template <class F>
    void Fire(F&& f);

    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int topRow_ = 1, leftCol_ = 1, leftCut_ = 0;
    int scrollBars_ = 3;
    bool updatingBars_ = false;
    bool keyTaken_ = false;   // a KeyDown handler set the last key's code to 0
    int mouseRow_ = 0, mouseCol_ = 0;
    // The value cell under the last press, which a release on it clicks; -1 for none.
    int pressRow_ = -1, pressCol_ = -1;
    int mergeCells_ = 0;
    int borderStyle_ = 1;
    bool redraw_ = true;
    bool layoutDirty_ = true;
    bool visible_ = true;
    bool selecting_ = false;
    bool dragging_ = false;
    bool scrolling_ = false;
    std::vector<QString> text_;
    std::vector<int> colWidth_, rowHeight_, colAlignment_;  // twips; -1 default
    mutable std::vector<int> colTree_;   // partial sums of the columns' pixels (PrefixPx), 1-based
    std::vector<char> mergeCol_, mergeRow_;
    QHash<quint64, CellStyle> styles_;
    QFont font_;
    quint32 backColor_ = 0x80000005, foreColor_ = 0x80000008;
    quint32 backColorFixed_ = 0x8000000F, foreColorFixed_ = 0x80000012;
    quint32 backColorSel_ = 0x8000000D, foreColorSel_ = 0x8000000E;
    quint32 backColorBkg_ = 0x8000000C;
    quint32 gridColor_ = 0x00C0C0C0, gridColorFixed_ = 0x00000000;
    GridEvents* sink_ = nullptr;
};

}  // namespace platform
