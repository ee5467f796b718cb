/*
 * Declares a list control that keeps its columns, rows, colours and layout measures in its own
 * members and draws itself into an off-screen buffer, which DrawList then copies to the window.
 * Hosts reach it through Invoke or the typed methods, and what happens goes back to them through
 * the single sink set by Advise. Window mouse input passes from the UserControl_ overrides to the
 * public Handle methods, which take client pixels and can therefore be driven without a real
 * pointer. Rows are named by plain integer indexes throughout, so a change in row order affects
 * the stored indexes as well as the data.
 */
#pragma once
// The list view: a report-style list with a header of column buttons, rows of cell texts, check
// boxes, pictures, single or multiple selection, sorting by header click, reordering by dragging,
// cell colours chosen by a callback, and the window's own scroll bars. Hosts drive it by dispatch
// identifiers (Invoke) and hear its events by number through their sink. The left button selects,
// ticks and drags rows; a right or middle press on the rows raises MouseDown and MouseUp only
// (any button that presses a column's header sorts).

#include "listview/control/ListData.h"
#include "listview/control/Lorvax.h"
#include "listview/control/Scrollbars.h"
#include "platform/ui/CreateControl.h"
#include "platform/ui/UserControl.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace lorvax {

// A forward declaration is enough because the class holds only a unique_ptr to it. The full type
// must be visible wherever that pointer is destroyed, which is why the destructor is declared here
// and defined elsewhere.
class PictureList;

// UserControl has to stay first among the bases, since Qt's moc expects the QObject-derived base
// there. The control is an ICustomDraw itself so that drawing has something to ask when no host
// callback is set.
class ListView : public platform::UserControl, public platform::IDispatchControl, public ICustomDraw {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Living controls of the library (DllCanUnloadNow).
    static int LiveCount();

    // ---- IDispatchControl
    QVariant Invoke(int dispid, int kind, QVariantList& args) override;
    platform::UserControl* Control() override { return this; }
    // Keeps one plain pointer: a second call replaces the first sink. Nothing is owned, so the
    // sink must outlive its time here.
    void Advise(platform::IEventSink* sink) override { sink_ = sink; }

    // ---- ICustomDraw: the control's own answer (False)
    bool CustomDraw(std::int32_t ItemIndex, std::int32_t ColumnIndex, std::int32_t& BackColor,
                    std::int32_t& ForeColor) override;

    // ---- Members (as in the interface)
    int PictureCount() const;
    bool AddPictureFromRes(const QVariant& ResIndex, const QVariant& resSection);
    bool AddPicture(const QString& strFilename);
    // Reads the focus row and not the rows' Selected flags, so with several rows selected it still
    // gives one index. It starts at -1, which names no row.
    int SelectedItem() const { return focusRow_; }
    void SetSelectedItem(int v);
    int ItemCount() const { return rows_.ItemCount(); }
    // Index goes to the collection as it is; this class adds no range check in the inline row
    // getters.
    int ItemTag(int Index) const { return rows_.Item(Index).Tag; }
    void SetItemTag(int Index, int v);
    bool ItemSelected(int Index) const { return rows_.Item(Index).Selected; }
    void SetItemSelected(int Index, bool v);
    QString ItemText(int Index, int Column) const;
    void SetItemText(int Index, int Column, const QString& v);
    bool ItemChecked(int Index) const { return rows_.Item(Index).Checked; }
    void SetItemChecked(int Index, bool v);
    int AddItem(int& InsertAt, const QString& strText = {}, int lngPictureIndex = -1);
    // The local is needed because the other overload binds InsertAt to a non-const reference,
    // which a literal -1 cannot satisfy. Anything written back to it is dropped on return, so
    // callers who need it must use the longer form.
    int AddItem(const QString& strText = {}) { int at = -1; return AddItem(at, strText); }
    void RemoveItem(int Index);
    void MoveItem(int IndexFrom, int IndexTo);
    void Clear();
    int ColumnIndex(const QVariant& Index) const;
    void RemoveColumn(const QVariant& Index);
    // Visible comes last, so adding a hidden column means writing out every earlier argument.
    // TextAlign and Width are both ints, and swapping them still compiles.
    void AddColumn(const QString& key = {}, const QString& Caption = {}, int TextAlign = 0, int Width = 300,
                   bool Resizable = true, bool Visible = true);
    int ColumnCount() const { return columns_.Count(); }
    // The getters from here to ColumnTextAlign that take a QVariant are not const, unlike the row
    // getters, so they cannot be called on a const ListView.
    QString ColumnKey(const QVariant& Index) { return columns_.Item(Index).key; }
    bool ColumnsVisible() const { return columnsVisible_; }
    void SetColumnsVisible(bool v);
    bool ColumnVisible(const QVariant& Index) { return columns_.Item(Index).Visible; }
    void SetColumnVisible(const QVariant& Index, bool v);
    QString ColumnCaption(const QVariant& Index) { return columns_.Item(Index).Caption; }
    void SetColumnCaption(const QVariant& Index, const QString& v);
    int ColumnWidth(const QVariant& Index) { return columns_.Item(Index).Width; }
    void SetColumnWidth(const QVariant& Index, int v);
    bool ColumnResizable(const QVariant& Index) { return columns_.Item(Index).Resizable; }
    void SetColumnResizable(const QVariant& Index, bool v);
    int ColumnTextAlign(const QVariant& Index) { return columns_.Item(Index).TextAlign; }
    void SetColumnTextAlign(const QVariant& Index, int v);
    bool Sortable() const { return sortable_; }
    void SetSortable(bool v);
    bool ItemsAutoSize() const { return itemsAutoSize_; }
    void SetItemsAutoSize(bool v);
    int PictureHeight() const { return pictureHeight_; }
    void SetPictureHeight(int v);
    int PictureWidth() const { return pictureWidth_; }
    void SetPictureWidth(int v);
    bool PicturesVisible() const { return picturesVisible_; }
    void SetPicturesVisible(bool v);
    int ItemPaddingTop() const { return paddingTop_; }
    void SetItemPaddingTop(int v);
    int ItemPaddingBottom() const { return paddingBottom_; }
    void SetItemPaddingBottom(int v);
    int ItemPaddingLeft() const { return paddingLeft_; }
    void SetItemPaddingLeft(int v);
    int ItemPaddingRight() const { return paddingRight_; }
    void SetItemPaddingRight(int v);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool v);
    int OLEDropMode() const { return oleDropMode_; }
    void SetOLEDropMode(int v);
    bool SolidFocusRect() const { return solidFocusRect_; }
    void SetSolidFocusRect(bool v);
    ICustomDraw* DrawCallback() const;
    // The control does not keep the callback alive; the host must hold it for as long as it should
    // colour cells.
    void SetDrawCallback(ICustomDraw* v);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool ColumnsAutoSize() const { return columnsAutoSize_; }
    void SetColumnsAutoSize(bool v);
    bool Reorder() const { return reorder_; }
    void SetReorder(bool v);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    // The colour getters return the OLE form. By that convention 0x80000005 names a system colour
    // and not an RGB value, so translate it before comparing it with a painted pixel.
    quint32 CheckboxColor() const { return colCheckbox_.OLEColor; }
    void SetCheckboxColor(quint32 v);
    quint32 CheckboxSelectedColor() const { return colCheckboxSelected_.OLEColor; }
    void SetCheckboxSelectedColor(quint32 v);
    quint32 BackColor() const { return colBack_.OLEColor; }
    void SetBackColor(quint32 v);
    quint32 ForeColor() const { return colFore_.OLEColor; }
    void SetForeColor(quint32 v);
    quint32 SelectedForeColor() const { return colSelFore_.OLEColor; }
    void SetSelectedForeColor(quint32 v);
    quint32 SelectedBackColor() const { return colSelBack_.OLEColor; }
    void SetSelectedBackColor(quint32 v);
    quint32 FocusRectColor() const { return colFocus_.OLEColor; }
    void SetFocusRectColor(quint32 v);
    // Returns a copy; changing it has no effect on the control until it is passed to SetFont.
    QFont Font() const { return font_; }
    void SetFont(const QFont& v);
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool v);
    int ItemHeight() const;
    void Sort(const QVariant& Index, int SortOrder);
    int ColumnFromPoint(int X, int Y) const;
    int RowFromPoint(int X, int Y, bool HitTest = false) const;
    void Refresh();
    void MakeSureVisible(int lngItem, int lngColumn = -1);
    void SelectAll();
    void UnSelectAll();

    // ---- Painting and layout (also for tests)
    void DrawList();
    void LayoutColumns();
    void UpdateVerticalScrollbar();
    int VisibleRowCount() const;
    // Worked out on each call from the font height plus 8 pixels: a 13-pixel font gives 21, and
    // hidden columns give 0. Changing the font or showing the header therefore moves the top of
    // the rows.
    int HeaderHeight() const { return columnsVisible_ ? fontPixelHeight_ + 8 : 0; }
    int FontPixelHeight() const { return fontPixelHeight_; }
    int TotalColumnWidth() const { return totalColumnWidth_; }
    int DisplayedWidth(int column) const;
    // Refers to the live buffer, not a snapshot, so a later paint changes what the caller sees.
    const platform::Gdi& BackBuffer() const { return buffer_; }
    // The client area: the window minus its border and the shown bars.
    QRect ClientRect() const;
    // Paints finished (each DrawList that copied the buffer to the window).
    int PaintCount() const { return paintCount_; }
    Scrollbars& Bars() { return bars_; }
    int MouseMode() const { return mouseMode_; }
    // Dereferences the pointer without a check, so the timer must already exist.
    platform::Timer& MoveTimer() { return *tmrMove_; }

    // Internal: the data (tests).
    ColumnCollection& Columns() { return columns_; }
    // Changes made through this reference or Columns() bypass the setters of ListView, along with
    // whatever those do besides storing the value.
    ListItemCollection& Rows() { return rows_; }

    // Mouse and keys in client pixels (the window's handlers call these).
    void HandleMouseDown(int Button, int Shift, int X, int Y);
    void HandleMouseMove(int Button, int Shift, int X, int Y);
    void HandleMouseUp(int Button, int Shift, int X, int Y);
    void HandleTimer();

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    // Coordinates arrive as floats while HandleMouseDown takes ints. A plain conversion cuts
    // towards zero, so 5.9 becomes 5 and -0.5 becomes 0, which matters at the left and top edges.
    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    // Both arguments are references, so an assignment made here is seen by the caller.
    void UserControl_KeyDown(int& KeyCode, int& Shift) override;
    void UserControl_KeyUp(int& KeyCode, int& Shift) override;
    void UserControl_KeyPress(int& KeyAscii) override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    // Qt sends the move and drop events only to a widget that accepts drops and has accepted this
    // enter event, so the three overrides must agree on what they take.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void RaiseEvent(int number, QVariantList& args);
    // Lets callers pass a temporary list. Inside the body args is an lvalue, so the call picks the
    // overload above and does not recurse; values the sink writes back are lost with the
    // temporary.
    void RaiseEvent(int number, QVariantList&& args) { RaiseEvent(number, args); }
    // Draws at once, where QWidget::update() would queue and merge requests, so several calls in a
    // row each run DrawList.
    void Repaint() { DrawList(); }
    void RebuildFont();
    void CreateScrollbars();
    void CreateBackBuffer();
    void PlaceBars();
    void DrawHeader();
    void DrawRows();
    void DrawRowFocus(const platform::Rect& row, bool selected);
    void DrawListFocus();
    void DrawCheckBox(int L, int T, int B, const ListItem& row);
    void DrawCellText(const QString& text, platform::Rect r, int align);
    int RowUnderY(int y) const;
    // Bar 0 is the horizontal one. The value is read afresh on each call, so take it once where
    // several cells must line up.
    int HScroll() const { return bars_.Value(0); }
    void DeselectAll();
    void SetColour(Color& colour, quint32 v, bool brush, bool pen, const char* name);
    bool CellColours(int row, int column, const ListItem& item, platform::COLORREF* fore, platform::Brush* back);

    ColumnCollection columns_;
    ListItemCollection rows_;
    Color colBack_, colFore_, colSelBack_, colSelFore_, colFocus_, colCheckbox_, colCheckboxSelected_;
    Color cellBack_, cellFore_;
    QFont font_;
    int fontPixelHeight_ = 0;
    bool redraw_ = true, sortable_ = true, itemsAutoSize_ = true, picturesVisible_ = true;
    // Enabled() reports enabled_, which starts false and is separate from QWidget::isEnabled().
    bool checkboxes_ = false, solidFocusRect_ = false, enabled_ = false, columnsAutoSize_ = false;
    bool columnsVisible_ = false, reorder_ = false, multiSelect_ = false, hasFocus_ = false;
    int borderStyle_ = 0, oleDropMode_ = 0;
    // Kept apart from borderStyle_ because a style outside 0 to 2 has no width of its own; measure
    // with this field, not with the style.
    int borderWidth_ = 0;   // the edge drawn: BorderStyle 0, 1 or 2; other values keep the last
    int paddingTop_ = 4, paddingBottom_ = 4, paddingLeft_ = 4, paddingRight_ = 5;
    int pictureWidth_ = 16, pictureHeight_ = 16;
    // An index, not a handle: inserting, removing, moving or sorting rows can change which row it
    // names, so such operations must keep it in step.
    int focusRow_ = -1;
    // The callback, held weakly; none means the control itself.
    ICustomDraw* callback_ = nullptr;
    // Tells whether the object behind callback_ still exists, which the raw pointer cannot show;
    // const void lets it watch an owner of any type. A weak_ptr that was never set also counts as
    // expired, so the two fields must be set together.
    std::weak_ptr<const void> callbackAlive_;
    std::unique_ptr<PictureList> pictures_;
    Scrollbars bars_;
    platform::Timer* tmrMove_ = nullptr;
    platform::IEventSink* sink_ = nullptr;

    // Painting state
    platform::Gdi buffer_;
    bool hasBuffer_ = false;
    bool painting_ = false;
    int totalColumnWidth_ = 0;
    int headerRight_ = 0;
    int rowAreaTop_ = 0, rowAreaRight_ = 0, rowAreaBottom_ = 0;
    int paintCount_ = 0;
    // CLR_INVALID is 0xFFFFFFFF and equals no RGB colour, white being 0x00FFFFFF, so it can stand
    // for no colour known yet.
    platform::COLORREF lastTextColor_ = platform::CLR_INVALID;

    // Input state
    int mouseMode_ = 0;
    int resizeColumn_ = 0;
    // Starts at 0, not at -1 like focusRow_, so it cannot signal that no anchor exists, and in an
    // empty list it names no row.
    int anchorRow_ = 0;
    bool extendDeselects_ = false;
    bool moved_ = false;
    int lastPointer_ = -1;
};

}  // namespace lorvax
