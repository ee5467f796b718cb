/*
 * Lays down how a host and the list view talk to each other: numbers for members and events, a
 * callback interface for cell colours, and a typed wrapper. A wrapper call packs its arguments
 * into a QVariantList, goes through Invoke with the flag for get, put or method, and converts the
 * returned QVariant to a C++ type. The wrapper stores nothing but the control pointer, so all
 * state lives in the control. In the other direction the control raises numbered events and asks
 * ICustomDraw for colours, using a token to notice when that object is gone.
 */
#pragma once
// Lorvax, the list-view control library: what a host needs to create and drive the list view.
//
//     auto* lv = platform::CreateControl(lorvax::ProgID_ListView, window);   // error 429 if absent
//     lorvax::ListViewProxy list(lv);
//     list.SetRedraw(false);
//     list.AddColumn("num", "Number", lorvax::TextAlignCenter, 40, false);
//     list.SetDrawCallback(this);          // this implements lorvax::ICustomDraw
//     list.SetRedraw(true);
//
// The control is reached by dispatch identifiers only; the proxy below makes one Invoke per member.
// Events arrive at the advised platform::IEventSink by their numbers (ListViewEvent).

#include "platform/ui/CreateControl.h"

#include <QFont>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>

namespace lorvax {

// ---- Identifiers ------------------------------------------------------------------------------

inline constexpr const char* ProgID_ListView = "Lorvax.ListView";
// ListViewProxy uses none of these GUID strings; it reaches members by dispatch identifier alone.
inline constexpr const char* LIBID_Lorvax = "{C11F4A8C-9842-E63A-6A18-F2EBAA2410F3}";
inline constexpr const char* CLSID_ListView = "{6FAA7E7F-DD3D-B5C7-BC3F-D0144475FBEF}";
inline constexpr const char* IID_ListView = "{97913412-40A3-919B-38A5-555B9B6CD58A}";
inline constexpr const char* DIID_ListViewEvents = "{59453669-4FF1-7C6D-55B5-E364D3987DFF}";
inline constexpr const char* CLSID_ICustomDraw = "{07CD7881-15FA-CBE5-648B-ADDB0E855B42}";
inline constexpr const char* IID_ICustomDraw = "{F64EB11A-279B-0987-1F29-7420393D3F5E}";

// A header click flips the column's stored order between these two values, so they have to stay 0
// and 1.
enum SortOrderConstants : int { SortAscending = 0, SortDescending = 1 };
// The control's drag handlers respond to OLEDropManual only; in any other mode a drag raises no
// event.
enum OLEDropModeConstants : int { OLEDropNone = 0, OLEDropManual = 1 };
// Right comes before center here, so the numbers do not follow the position on screen.
enum TextAlignConstants : int { TextAlignLeft = 0, TextAlignRight = 1, TextAlignCenter = 2 };
enum LVBorderStyleConstants : int { BorderStyleNone = 0, BorderStyleThin = 1, BorderStyleThick = 2 };

// ---- Dispatch identifiers of _ListView --------------------------------------------------------

enum ListViewDispid : int {
    // These values go to Invoke as they are and must match what the control answers to. Properties
    // have 0x6803 in the upper half and methods 0x6003. The lower halves run downwards for
    // properties and have gaps, such as the unused 0x68030001, so each value is written out rather
    // than counted on from its neighbour.
    DISPID_PictureCount = 0x6803002C,
    DISPID_AddPictureFromRes = 0x6003002D,
    DISPID_AddPicture = 0x6003002E,
    DISPID_SelectedItem = 0x6803002B,
    DISPID_ItemCount = 0x6803002A,
    DISPID_ItemTag = 0x68030029,
    DISPID_ItemSelected = 0x68030028,
    DISPID_ItemText = 0x68030027,
    DISPID_ItemChecked = 0x68030026,
    DISPID_AddItem = 0x6003002F,
    DISPID_RemoveItem = 0x60030030,
    DISPID_MoveItem = 0x60030031,
    DISPID_Clear = 0x60030032,
    DISPID_ColumnIndex = 0x68030025,
    DISPID_RemoveColumn = 0x60030033,
    DISPID_AddColumn = 0x60030034,
    DISPID_ColumnCount = 0x68030024,
    DISPID_ColumnKey = 0x68030023,
    DISPID_ColumnsVisible = 0x68030022,
    DISPID_ColumnVisible = 0x68030021,
    DISPID_ColumnCaption = 0x68030020,
    DISPID_ColumnWidth = 0x6803001F,
    DISPID_ColumnResizable = 0x6803001E,
    DISPID_ColumnTextAlign = 0x6803001D,
    DISPID_Sortable = 0x6803001C,
    DISPID_ItemsAutoSize = 0x6803001B,
    DISPID_PictureHeight = 0x6803001A,
    DISPID_PictureWidth = 0x68030019,
    DISPID_PicturesVisible = 0x68030018,
    DISPID_ItemPaddingTop = 0x68030017,
    DISPID_ItemPaddingBottom = 0x68030016,
    DISPID_ItemPaddingLeft = 0x68030015,
    DISPID_ItemPaddingRight = 0x68030014,
    DISPID_Checkboxes = 0x68030013,
    DISPID_OLEDropMode = 0x68030012,
    DISPID_SolidFocusRect = 0x68030011,
    DISPID_DrawCallback = 0x68030010,
    DISPID_BorderStyle = 0x6803000F,
    DISPID_Enabled = 0x6803000E,
    DISPID_ColumnsAutoSize = 0x6803000D,
    DISPID_Reorder = 0x6803000C,
    DISPID_MultiSelect = 0x6803000B,
    DISPID_CheckboxColor = 0x6803000A,
    DISPID_CheckboxSelectedColor = 0x68030009,
    DISPID_BackColor = 0x68030008,
    DISPID_ForeColor = 0x68030007,
    DISPID_SelectedForeColor = 0x68030006,
    DISPID_SelectedBackColor = 0x68030005,
    DISPID_FocusRectColor = 0x68030004,
    DISPID_Font = 0x68030003,
    DISPID_Redraw = 0x68030002,
    DISPID_ItemHeight = 0x68030000,
    DISPID_Sort = 0x60030041,
    DISPID_ColumnFromPoint = 0x60030042,
    DISPID_RowFromPoint = 0x60030043,
    DISPID_Refresh = 0x60030048,
    DISPID_MakeSureVisible = 0x6003004C,
    DISPID_SelectAll = 0x6003004D,
    DISPID_UnSelectAll = 0x6003004E,
};

// Kept outside the enum above because it numbers the member of the callback interface, not one of
// the control's.
inline constexpr int DISPID_CustomDraw = 0x60030000;

// ---- Events of __ListView ---------------------------------------------------------------------

enum ListViewEvent : int {
    // Carries no indexes, so a host that keeps data by row has to read the new order back from the
    // control, for example through ItemTag.
    EVENT_Reorder = 1,
    EVENT_DblClick = 2,          // ItemIndex
    // Arrow and page keys raise this too, for the row they move the focus to, before that row's
    // selected state is set.
    EVENT_Click = 3,             // ItemIndex
    // Comes when the button is released over a pushed header; the rows are already sorted by then
    // if the list is sortable.
    EVENT_ColumnClick = 4,       // ColumnIndex
    // ItemIndex is -1 when the press hit no row. Presses on a column header or a checkbox do not
    // raise this event.
    EVENT_MouseDown = 5,         // ItemIndex, MouseButton, Shift, X, Y
    EVENT_MouseUp = 6,           // ItemIndex, MouseButton, Shift, X, Y
    // Both arguments are read back after the handler returns, and the control acts on the changed
    // values.
    EVENT_KeyDown = 7,           // KeyCode&, Shift&
    EVENT_KeyUp = 8,             // KeyCode&, Shift&
    EVENT_KeyPress = 9,          // KeyAscii&
    EVENT_ItemCheck = 10,        // ItemIndex
    // In this event and in OLEDragOver the control reads back only Effect; changes to the other
    // arguments have no effect on the drag.
    EVENT_OLEDragDrop = 11,      // Data&, Effect&, MouseButton&, Shift&, X&, Y&
    EVENT_OLEDragOver = 12,      // Data&, Effect&, Button&, Shift&, X&, Y&, state&
    EVENT_OLECompleteDrag = 13,
    EVENT_OLEGiveFeedback = 14,
    EVENT_OLESetData = 15,
    EVENT_OLEStartDrag = 16,
};

// ---- The custom-draw callback ----------------------------------------------------------------

// Implemented by a host that chooses cell colours. The control holds its callback weakly: when
// the host object is destroyed the control is its own callback again.
class ICustomDraw {
public:
    // Virtual so that deleting a host object through this interface runs its full destructor.
    virtual ~ICustomDraw() = default;
    // True: use BackColor and ForeColor (a value still -1 means the control's normal colour).
    virtual bool CustomDraw(std::int32_t ItemIndex, std::int32_t ColumnIndex, std::int32_t& BackColor,
                            std::int32_t& ForeColor) = 0;
    // Expires when the object is destroyed.
    std::weak_ptr<const void> LifeToken() const { return token_; }

private:
    // The character itself is never read; what matters is the reference count. The object owns the
    // token, so weak pointers from LifeToken expire as it is destroyed, without the host having to
    // sign off. Copying the object copies the shared pointer, so a copy and its source share one
    // token.
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

}  // namespace lorvax

// The macro specialises a Qt template at global scope, which is why the namespace is closed around
// it. It stands ahead of the proxy because DrawCallback and SetDrawCallback carry this pointer
// type in a QVariant.
Q_DECLARE_METATYPE(lorvax::ICustomDraw*)

namespace lorvax {

// ---- The typed proxy of the program: one Invoke per member ------------------------------------

class ListViewProxy {
public:
    // The proxy does not own the control, and copies of a proxy drive the same one. A
    // default-constructed proxy holds null; since the members use c_ without testing it, only
    // Object() may be called until a proxy with a control is assigned.
    explicit ListViewProxy(platform::IDispatchControl* control = nullptr) : c_(control) {}
    platform::IDispatchControl* Object() const { return c_; }

    // Properties
    int PictureCount() const { return Get(DISPID_PictureCount).toInt(); }
    int SelectedItem() const { return Get(DISPID_SelectedItem).toInt(); }
    // The braces build a list with v as its one element, not a list of v elements:
    // SetSelectedItem(3) sends a list holding 3.
    void SetSelectedItem(int v) { Put(DISPID_SelectedItem, {v}); }
    int ItemCount() const { return Get(DISPID_ItemCount).toInt(); }
    int ItemTag(int Index) const { return Get(DISPID_ItemTag, {Index}).toInt(); }
    void SetItemTag(int Index, int v) { Put(DISPID_ItemTag, {Index, v}); }
    bool ItemSelected(int Index) const { return Get(DISPID_ItemSelected, {Index}).toBool(); }
    void SetItemSelected(int Index, bool v) { Put(DISPID_ItemSelected, {Index, v}); }
    QString ItemText(int Index, int Column) const { return Get(DISPID_ItemText, {Index, Column}).toString(); }
    // Indexes go first and the new value last, an order shared by every indexed setter here.
    void SetItemText(int Index, int Column, const QString& v) { Put(DISPID_ItemText, {Index, Column, v}); }
    bool ItemChecked(int Index) const { return Get(DISPID_ItemChecked, {Index}).toBool(); }
    void SetItemChecked(int Index, bool v) { Put(DISPID_ItemChecked, {Index, v}); }
    // Column arguments are QVariant and are passed on unchanged, so a number or a string can be
    // given and the control decides which column it means.
    int ColumnIndex(const QVariant& Index) const { return Get(DISPID_ColumnIndex, {Index}).toInt(); }
    int ColumnCount() const { return Get(DISPID_ColumnCount).toInt(); }
    QString ColumnKey(const QVariant& Index) const { return Get(DISPID_ColumnKey, {Index}).toString(); }
    bool ColumnsVisible() const { return Get(DISPID_ColumnsVisible).toBool(); }
    void SetColumnsVisible(bool v) { Put(DISPID_ColumnsVisible, {v}); }
    bool ColumnVisible(const QVariant& Index) const { return Get(DISPID_ColumnVisible, {Index}).toBool(); }
    void SetColumnVisible(const QVariant& Index, bool v) { Put(DISPID_ColumnVisible, {Index, v}); }
    QString ColumnCaption(const QVariant& Index) const { return Get(DISPID_ColumnCaption, {Index}).toString(); }
    void SetColumnCaption(const QVariant& Index, const QString& v) { Put(DISPID_ColumnCaption, {Index, v}); }
    int ColumnWidth(const QVariant& Index) const { return Get(DISPID_ColumnWidth, {Index}).toInt(); }
    void SetColumnWidth(const QVariant& Index, int v) { Put(DISPID_ColumnWidth, {Index, v}); }
    bool ColumnResizable(const QVariant& Index) const { return Get(DISPID_ColumnResizable, {Index}).toBool(); }
    void SetColumnResizable(const QVariant& Index, bool v) { Put(DISPID_ColumnResizable, {Index, v}); }
    int ColumnTextAlign(const QVariant& Index) const { return Get(DISPID_ColumnTextAlign, {Index}).toInt(); }
    void SetColumnTextAlign(const QVariant& Index, int v) { Put(DISPID_ColumnTextAlign, {Index, v}); }
    bool Sortable() const { return Get(DISPID_Sortable).toBool(); }
    void SetSortable(bool v) { Put(DISPID_Sortable, {v}); }
    bool ItemsAutoSize() const { return Get(DISPID_ItemsAutoSize).toBool(); }
    void SetItemsAutoSize(bool v) { Put(DISPID_ItemsAutoSize, {v}); }
    int PictureHeight() const { return Get(DISPID_PictureHeight).toInt(); }
    void SetPictureHeight(int v) { Put(DISPID_PictureHeight, {v}); }
    int PictureWidth() const { return Get(DISPID_PictureWidth).toInt(); }
    void SetPictureWidth(int v) { Put(DISPID_PictureWidth, {v}); }
    bool PicturesVisible() const { return Get(DISPID_PicturesVisible).toBool(); }
    void SetPicturesVisible(bool v) { Put(DISPID_PicturesVisible, {v}); }
    int ItemPaddingTop() const { return Get(DISPID_ItemPaddingTop).toInt(); }
    void SetItemPaddingTop(int v) { Put(DISPID_ItemPaddingTop, {v}); }
    int ItemPaddingBottom() const { return Get(DISPID_ItemPaddingBottom).toInt(); }
    void SetItemPaddingBottom(int v) { Put(DISPID_ItemPaddingBottom, {v}); }
    int ItemPaddingLeft() const { return Get(DISPID_ItemPaddingLeft).toInt(); }
    void SetItemPaddingLeft(int v) { Put(DISPID_ItemPaddingLeft, {v}); }
    int ItemPaddingRight() const { return Get(DISPID_ItemPaddingRight).toInt(); }
    void SetItemPaddingRight(int v) { Put(DISPID_ItemPaddingRight, {v}); }
    bool Checkboxes() const { return Get(DISPID_Checkboxes).toBool(); }
    void SetCheckboxes(bool v) { Put(DISPID_Checkboxes, {v}); }
    int OLEDropMode() const { return Get(DISPID_OLEDropMode).toInt(); }
    // Takes OLEDropModeConstants; the drag events arrive only after this was set to OLEDropManual.
    void SetOLEDropMode(int v) { Put(DISPID_OLEDropMode, {v}); }
    bool SolidFocusRect() const { return Get(DISPID_SolidFocusRect).toBool(); }
    void SetSolidFocusRect(bool v) { Put(DISPID_SolidFocusRect, {v}); }
    // Yields null when the returned QVariant does not hold an ICustomDraw pointer.
    ICustomDraw* DrawCallback() const { return Get(DISPID_DrawCallback).value<ICustomDraw*>(); }
    // Passes the bare pointer and no ownership. It bypasses Put because an object is assigned by
    // reference, with the PROPERTYPUTREF flag, where plain values use PROPERTYPUT.
    void SetDrawCallback(ICustomDraw* v)
    {
        QVariantList a{QVariant::fromValue(v)};
        c_->Invoke(DISPID_DrawCallback, platform::DISPATCH_PROPERTYPUTREF, a);
    }
    int BorderStyle() const { return Get(DISPID_BorderStyle).toInt(); }
    void SetBorderStyle(int v) { Put(DISPID_BorderStyle, {v}); }
    bool Enabled() const { return Get(DISPID_Enabled).toBool(); }
    void SetEnabled(bool v) { Put(DISPID_Enabled, {v}); }
    bool ColumnsAutoSize() const { return Get(DISPID_ColumnsAutoSize).toBool(); }
    void SetColumnsAutoSize(bool v) { Put(DISPID_ColumnsAutoSize, {v}); }
    bool Reorder() const { return Get(DISPID_Reorder).toBool(); }
    void SetReorder(bool v) { Put(DISPID_Reorder, {v}); }
    bool MultiSelect() const { return Get(DISPID_MultiSelect).toBool(); }
    void SetMultiSelect(bool v) { Put(DISPID_MultiSelect, {v}); }
    // Colours travel unsigned through the proxy. CustomDraw uses signed 32-bit values instead,
    // because there -1 has to stand for a colour left unset.
    quint32 CheckboxColor() const { return Get(DISPID_CheckboxColor).toUInt(); }
    void SetCheckboxColor(quint32 v) { Put(DISPID_CheckboxColor, {v}); }
    quint32 CheckboxSelectedColor() const { return Get(DISPID_CheckboxSelectedColor).toUInt(); }
    void SetCheckboxSelectedColor(quint32 v) { Put(DISPID_CheckboxSelectedColor, {v}); }
    quint32 BackColor() const { return Get(DISPID_BackColor).toUInt(); }
    void SetBackColor(quint32 v) { Put(DISPID_BackColor, {v}); }
    quint32 ForeColor() const { return Get(DISPID_ForeColor).toUInt(); }
    void SetForeColor(quint32 v) { Put(DISPID_ForeColor, {v}); }
    quint32 SelectedForeColor() const { return Get(DISPID_SelectedForeColor).toUInt(); }
    void SetSelectedForeColor(quint32 v) { Put(DISPID_SelectedForeColor, {v}); }
    quint32 SelectedBackColor() const { return Get(DISPID_SelectedBackColor).toUInt(); }
    void SetSelectedBackColor(quint32 v) { Put(DISPID_SelectedBackColor, {v}); }
    quint32 FocusRectColor() const { return Get(DISPID_FocusRectColor).toUInt(); }
    void SetFocusRectColor(quint32 v) { Put(DISPID_FocusRectColor, {v}); }
    // Returns a copy, so changing it does nothing to the control until it is handed back through
    // SetFont.
    QFont Font() const { return Get(DISPID_Font).value<QFont>(); }
    void SetFont(const QFont& v)
    {
        QVariantList a{QVariant::fromValue(v)};
        c_->Invoke(DISPID_Font, platform::DISPATCH_PROPERTYPUTREF, a);
    }
    bool Redraw() const { return Get(DISPID_Redraw).toBool(); }
    void SetRedraw(bool v) { Put(DISPID_Redraw, {v}); }
    int ItemHeight() const { return Get(DISPID_ItemHeight).toInt(); }

    // Methods
    bool AddPictureFromRes(const QVariant& ResIndex, const QVariant& resSection)
    {
        return Call(DISPID_AddPictureFromRes, {ResIndex, resSection}).toBool();
    }
    bool AddPicture(const QString& strFilename) { return Call(DISPID_AddPicture, {strFilename}).toBool(); }
    // The defaults live in this signature, so all three arguments are sent even when the caller
    // gives none, and the control sees -1 for an omitted position or picture.
    int AddItem(int InsertAt = -1, const QString& strText = {}, int lngPictureIndex = -1)
    {
        return Call(DISPID_AddItem, {InsertAt, strText, lngPictureIndex}).toInt();
    }
    void RemoveItem(int Index) { Call(DISPID_RemoveItem, {Index}); }
    void MoveItem(int IndexFrom, int IndexTo) { Call(DISPID_MoveItem, {IndexFrom, IndexTo}); }
    void Clear() { Call(DISPID_Clear); }
    void RemoveColumn(const QVariant& Index) { Call(DISPID_RemoveColumn, {Index}); }
    // All six arguments are sent in this order. AddColumn("num", "Number", TextAlignCenter, 40,
    // false) sends the key, the caption, 2, 40, false and the default true for Visible.
    void AddColumn(const QString& key = {}, const QString& Caption = {}, int TextAlign = 0, int Width = 300,
                   bool Resizable = true, bool Visible = true)
    {
        Call(DISPID_AddColumn, {key, Caption, TextAlign, Width, Resizable, Visible});
    }
    void Sort(const QVariant& Index, int SortOrder) { Call(DISPID_Sort, {Index, SortOrder}); }
    // A result that cannot be converted to a number comes back as 0, which is also the index of
    // the first column.
    int ColumnFromPoint(int X, int Y) { return Call(DISPID_ColumnFromPoint, {X, Y}).toInt(); }
    int RowFromPoint(int X, int Y, bool HitTest = false) { return Call(DISPID_RowFromPoint, {X, Y, HitTest}).toInt(); }
    void Refresh() { Call(DISPID_Refresh); }
    void MakeSureVisible(int lngItem, int lngColumn = -1) { Call(DISPID_MakeSureVisible, {lngItem, lngColumn}); }
    void SelectAll() { Call(DISPID_SelectAll); }
    void UnSelectAll() { Call(DISPID_UnSelectAll); }

private:
    // The argument list is taken by value, so a temporary from the caller becomes a named list
    // that Invoke can work on. An invalid result turns into 0, false or an empty string in the
    // getters.
    QVariant Get(int id, QVariantList a = {}) const { return c_->Invoke(id, platform::DISPATCH_PROPERTYGET, a); }
    // The result of Invoke is dropped, so a setter gives its caller no return value to check.
    void Put(int id, QVariantList a) { c_->Invoke(id, platform::DISPATCH_PROPERTYPUT, a); }
    // Not const, unlike Get, so even queries such as RowFromPoint cannot be made through a const
    // proxy.
    QVariant Call(int id, QVariantList a = {}) { return c_->Invoke(id, platform::DISPATCH_METHOD, a); }
    // Not owned and not watched: the control has to outlive every call made through the proxy.
    platform::IDispatchControl* c_;
};

}  // namespace lorvax
