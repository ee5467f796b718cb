#pragma once
// OwnerListBox: the owner-drawn list box of the constraint pages and load pickers. Each item has
// a text, an icon from an attached image list and a bold flag; the list sorts, selects one or
// several items, paints itself with optional gradients and grid lines, scrolls with its own
// vertical bar and the wheel, and shows the whole text of a row that does not fit in a tip.
// The left button and the keyboard choose entries; a right or middle press raises its mouse
// events only, the current entry and the selection staying.
//
// The control watches its own window through the message hook (wheel, mouse move, mouse leave,
// hover and the bar's scroll messages, all after the window's own handling); the hook, the bar
// and the tip start in run mode. Flat scroll bars do not exist here: FlatScrollBar is stored and
// the plain bar serves.

#include "controls/inputs/listbox/modListItems.h"
#include "controls/inputs/listbox/modListScroll.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TipWindow.h"
#include "platform/ui/UserControl.h"

#include <QScrollBar>
#include <memory>

namespace zeltan {

class OwnerListBox : public platform::UserControl {
    Q_OBJECT
public:
    explicit OwnerListBox(QWidget* parent = nullptr);
    ~OwnerListBox() override;

    static constexpr quint32 kSelColor = 0x00FF8C1A;
    static constexpr int kBarWidth = 17;

    // ---- Properties (persisted).
    platform::Picture Picture() const { return picture_; }
    void SetPicture(const platform::Picture& picture);
    QFont Font() const { return font_; }
    void SetFont(const QFont& font);
    quint32 ForeColor() const { return foreColor_; }
    void SetForeColor(quint32 c);
    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 c);
    quint32 SelColor() const { return selColor_; }
    void SetSelColor(quint32 c);
    quint32 SelForeColor() const { return selForeColor_; }
    void SetSelForeColor(quint32 c);
    bool StrechIcon() const { return strechIcon_; }
    void SetStrechIcon(bool on);
    qint32 Appearance() const { return appearance_; }
    void SetAppearance(qint32 v);
    qint32 BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(qint32 v);
    bool FullRowSelect() const { return fullRowSelect_; }
    void SetFullRowSelect(bool on);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on);
    bool FocusRectangle() const { return focusRectangle_; }
    void SetFocusRectangle(bool on);
    bool ShowIcon() const { return showIcon_; }
    void SetShowIcon(bool on);
    qint32 SortOrder() const { return sortOrder_; }
    void SetSortOrder(qint32 order);
    bool IconFocus() const { return iconFocus_; }
    void SetIconFocus(bool on);
    qint32 TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(qint32 v);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool on);
    quint32 GridColor() const { return gridColor_; }
    void SetGridColor(quint32 c);
    qint32 RowHeight() const { return rowHeight_; }
    void SetRowHeight(qint32 h);
    qint32 BackGradient() const { return backGradient_; }
    void SetBackGradient(qint32 v);
    qint32 SelGradient() const { return selGradient_; }
    void SetSelGradient(qint32 v);
    quint32 BackGradientCol() const { return backGradientCol_; }
    void SetBackGradientCol(quint32 c);
    quint32 SelGradientCol() const { return selGradientCol_; }
    void SetSelGradientCol(quint32 c);
    qint32 SelectionStyle() const { return selectionStyle_; }
    void SetSelectionStyle(qint32 v);
    bool FlatScrollBar() const { return flatScrollBar_; }
    void SetFlatScrollBar(bool on);
    bool AutoHideScrollBars() const { return autoHide_; }
    void SetAutoHideScrollBars(bool on);

    // ---- Run-time members.
    int ListCount() const { return store_.Count(); }
    int ListIndex() const { return store_.Count() == 0 ? -1 : store_.current; }
    void SetListIndex(int v);
    QString Text() const;
    QString List(int index) const;
    void SetList(int index, const QString& text);
    qint32 ListIcon(int index) const;
    void SetListIcon(int index, qint32 icon);
    bool ListBold(int index) const;
    void SetListBold(int index, bool bold);
    int SelCount() const { return int(store_.selection.size()); }
    qint32 SelItem(int index) const;
    void SetImageList(const platform::ImageList* images) { imageList_ = images; }

    void AddItem(const QString& Item, int Index = -1, int Icon = -1, bool Bold = false);
    void Remove(int Index);
    void Clear();
    void Refresh();
    void ClearSelection();
    void SelectAll();
    QStringList SplitToLines(const QString& Text, int Width, bool RemoveLineBreaks);
    static bool IsDelim(const QString& Char) { return zeltan::IsDelim(Char); }
    // Mixes two OLE colours; weight 0 to 255 is the first colour's share.
    static qint32 BlendColor(quint32 ColorFrom, quint32 ColorTo, qint32 Weight);
    // An OLE colour as RGB; -1 for a system colour that does not exist.
    static qint32 TranslateColor(quint32 Color);
    // Builds one gradient picture and copies it to dc (direction 1, 3, 5 or 6).
    static void FillGradient(platform::Gdi& dc, int x, int y, int w, int h, qint32 colorA, qint32 colorB, int direction);

    // ---- State for hosts' tests and the gallery.
    void PaintList();
    int TopRow() const { return scroll_.pos; }
    const ScrollRange& VerticalBar() const { return scroll_; }
    int VisibleRows() const { return visibleRows_; }
    int TextOffset() const { return textOffset_; }
    int TipRow() const { return tipRow_; }
    platform::TipWindow* Tip() const { return tip_.get(); }
    QScrollBar* Bar() const { return bar_; }
    // The client area's picture.
    const platform::Gdi& Client() const { return client_; }
    // The single-select drag's timer (30 ms) while the pointer is held outside the list.
    platform::Timer& DragTimer() { return dragTimer_; }
    // The hook callback: the window's messages after its own handling.
    void zSubclass_Proc(bool bBefore, bool& bHandled, qint32& lReturn, qint32 hWnd, unsigned uMsg, quint32 wParam,
                        qint32 lParam);

signals:
    void MouseEnter();                                               // event 1
    void MouseLeave();                                               // event 2
    void MouseClick();                                               // event 3
    void SelChange();                                                // event 4
    void DbClick();                                                  // event 5
    void MouseUp(int& Button, int& Shift, float& X, float& Y);      // event 6
    void MouseMove(int& Button, int& Shift, float& X, float& Y);    // event 7
    void MouseDown(int& Button, int& Shift, float& X, float& Y);    // event 8
    // After MouseUp, when the left button's press and release lay on the same item (ListIndex):
    // the one mouse action that picks an item.
    void ItemClick();

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_KeyDown(int& KeyCode, int& Shift) override;
    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;
    void UserControl_Hide() override;

private:
    struct Hook;
    void WindowSetUp();
    void Repaint() { PaintList(); }
    void MarkAndRepaint(const char* key);
    void ApplyFontRowHeight();
    void SyncBar();
    void BringIntoView(int v);
    QRect ClientRect() const;
    int Inset() const;
    double Pitch() const;
    void DrawItemText(const QString& text, int x, int y);
    void DrawItemIcon(const QImage& picture, int x, int y, int width, int height);
    void PaintGradient(int x, int y, int width, int height, quint32 color1, quint32 color2, int direction);
    void Press(int Button, int Shift, float X, float Y, int keys);
    // The item under a point of the client area; -1 for none.
    int ItemAt(float X, float Y) const;
    int DragCandidate(int index, bool& outside);
    bool DragPass(float Y);
    void StopDrag();
    void ShowTip(int row);
    void HideTip();
    void OnScrollMessage(int code, int trackPos);

    ListItems store_;
    ScrollRange scroll_;
    platform::Gdi client_;
    QScrollBar* bar_ = nullptr;
    std::unique_ptr<platform::TipWindow> tip_;
    std::shared_ptr<Hook> hook_;
    platform::Timer dragTimer_{nullptr, 30, false};
    float dragY_ = 0;
    bool leftDown_ = false;
    const platform::ImageList* imageList_ = nullptr;

    platform::Picture picture_;
    QFont font_;
    quint32 foreColor_ = 0x80000012;
    quint32 backColor_ = 0x00FFFFFF;
    quint32 selColor_ = kSelColor;
    quint32 selForeColor_ = 0x00FFFFFF;
    bool strechIcon_ = false;
    qint32 appearance_ = 1;
    qint32 borderStyle_ = 1;
    bool fullRowSelect_ = false;
    bool multiSelect_ = false;
    bool focusRectangle_ = true;
    bool showIcon_ = false;
    qint32 sortOrder_ = 0;
    bool iconFocus_ = true;
    qint32 textAlignment_ = 0;
    bool gridLines_ = false;
    quint32 gridColor_ = 0x8000000F;
    qint32 rowHeight_ = 22;
    qint32 backGradient_ = 0;
    qint32 selGradient_ = 0;
    quint32 backGradientCol_ = 0x00C0C0C0;
    quint32 selGradientCol_ = 0x00FFFFFF;
    qint32 selectionStyle_ = 1;
    bool flatScrollBar_ = false;
    bool autoHide_ = false;

    int visibleRows_ = 0;
    int textOffset_ = 0;
    bool hasFocus_ = false;
    platform::VisiblePartWatch* visibleWatch_ = nullptr;
    int anchor_ = 0;
    int lastIndex_ = 0;
    int pressItem_ = -1;   // the item under the last mouse press, -1 for none
    bool pointerInside_ = false;
    bool tracked_ = false;
    int tipRow_ = -100;
    bool setUp_ = false;
    bool syncing_ = false;
};

}  // namespace zeltan
