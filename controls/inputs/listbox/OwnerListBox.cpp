/*
 * Draws a scrolling list of text and icon rows and turns mouse, wheel, scroll bar and keys into a
 * current row and a selection. The items, current index and selection sit in store_, the scroll
 * position in scroll_; the QScrollBar is only a view of scroll_ that SyncBar refreshes. PaintList
 * composes the rows on the off-screen client_ and copies it inside the border. Row presses and
 * arrow keys both end in Press, while drags go through DragCandidate. Refresh must follow a change
 * of item count, row height or size, because it recounts the visible rows and the scroll range
 * before painting.
 */
#include "controls/inputs/listbox/OwnerListBox.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/MessageHook.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"

#include <QPointer>
#include <cmath>
#include <utility>

namespace zeltan {

using namespace platform;

namespace {

// Rounds a half to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; the pixel positions below
// depend on this.
int Nearest(double v)
{
    return int(RoundHalfEven(v));
}

constexpr unsigned WM_MOUSEHOVER = 673;
// The high bit marks a system colour, so the tip follows the desktop's colour scheme instead of a
// fixed RGB value.
constexpr quint32 kTipBackColor = 0x80000018;

}  // namespace

// The link of the control's window in the message hook: the messages it watches, after the
// window's own handling.
struct OwnerListBox::Hook : HookLink {
    explicit Hook(OwnerListBox* owner) : owner(owner) {}
    static bool Watched(unsigned m)
    {
        return m == WM_MOUSEWHEEL || m == WM_MOUSEMOVE || m == WM_MOUSELEAVE || m == WM_MOUSEHOVER || m == WM_VSCROLL;
    }
    // Nothing is asked for ahead of the window's own handling, so zSubclass_Proc runs only after
    // it.
    bool ListsBefore(unsigned) const override { return false; }
    bool ListsAfter(unsigned m) const override { return Watched(m); }
    void ListedNumbers(std::vector<unsigned>& numbers, bool& all) const override
    {
        // Must name the same messages as Watched; a number added to one of the two has to be added
        // to the other.
        numbers = {WM_MOUSEWHEEL, WM_MOUSEMOVE, WM_MOUSELEAVE, WM_MOUSEHOVER, WM_VSCROLL};
        all = false;
    }
    void Message(bool bBefore, bool& bHandled, qint32& lReturn, HWND hWnd, unsigned uMsg, quint32 wParam,
                 qint32 lParam) override
    {
        // The owner is null once the control is being destroyed; a message that still arrives then
        // is dropped.
        if (owner)
            owner->zSubclass_Proc(bBefore, bHandled, lReturn, hWnd, uMsg, wParam, lParam);
    }
    // Not owned. The hook is held by shared pointer and can outlive the control, so the destructor
    // clears this.
    OwnerListBox* owner;
};

// Sets up the drawing surface, the hidden scroll bar and the drag timer. The message hook and the
// tip wait for WindowSetUp, since they depend on whether the host is running or being designed.
OwnerListBox::OwnerListBox(QWidget* parent) : UserControl(parent), bar_(new QScrollBar(Qt::Vertical, this))
{
    SetAutoRedraw(true);
    font_ = Ambient().Font;
    // Text is drawn without its own background, so gradients, the picture and selection fills stay
    // visible behind it.
    client_.SetBkMode(TRANSPARENT);
    bar_->hide();
    // Clicking the bar must not take the keyboard from the list, which would also remove its focus
    // mark.
    bar_->setFocusPolicy(Qt::NoFocus);
    // Qt emits this after moving the slider position but before changing the bar's value, which
    // leaves room to let scroll_ decide the outcome.
    connect(bar_, &QScrollBar::actionTriggered, this, [this](int action) {
        const int code = ScrollRequestOfSliderAction(action);
        // A negative code means the slider action has no matching scroll request.
        if (code < 0)
            return;
        // The bar reports to the list's window, as a scroll message through its hook.
        SendMessage(WindowHandle(this), WM_VSCROLL, quint32(code) | (quint32(bar_->sliderPosition()) << 16), 0);
        // Puts the slider where scroll_ ended up, overriding Qt's own step. While the host is
        // being designed no hook is attached, so scroll_ has not moved and the slider goes back.
        bar_->setSliderPosition(scroll_.pos);
    });
    // Each tick repeats the last drag position. The row under it changes between ticks because the
    // previous pass scrolled the list, so the selection keeps travelling while the pointer rests
    // outside.
    connect(&dragTimer_, &Timer::Elapsed, this, [this] {
        // The release can be missed, for instance when the list is hidden during a drag; the timer
        // then ends itself.
        if (!leftDown_ || !isVisible()) {
            StopDrag();
            return;
        }
        DragPass(dragY_);
    });
}

OwnerListBox::~OwnerListBox()
{
    if (hook_) {
        // Cleared before the release, so that a message reaching the hook from here on finds no
        // half-destroyed control.
        hook_->owner = nullptr;
        MessageHook::Release(this, hook_);
    }
}

// ---- Window set-up, hook and scroll messages ------------------------------------------------------

void OwnerListBox::WindowSetUp()
{
    // Both InitProperties and ReadProperties come here; a second pass would attach a second hook.
    if (setUp_)
        return;
    setUp_ = true;
    // Only a running host gets the hook. In design mode wheel, scroll and enter or leave messages
    // are therefore not acted on.
    if (Ambient().UserMode) {
        hook_ = std::make_shared<Hook>(this);
        MessageHook::Attach(this, hook_);
    }
    tip_ = std::make_unique<TipWindow>();
}

// Receives the watched messages from Hook. Scroll and wheel requests change scroll_ first, then
// the bar and the picture follow; move and leave messages are paired into MouseEnter and
// MouseLeave.
void OwnerListBox::zSubclass_Proc(bool, bool&, qint32&, qint32, unsigned uMsg, quint32 wParam, qint32 lParam)
{
    // Kept so that a wheel turn at either end of the list, which moves nothing, costs no repaint.
    const int before = scroll_.pos;
    switch (uMsg) {
    case WM_VSCROLL:
        // Unpacks what the scroll bar's handler packed: the request code in the low 16 bits and
        // the track position in the high 16. Code 5 at position 12 travels as 0xC0005.
        OnScrollMessage(int(wParam & 0xFFFF), int(wParam >> 16));
        return;
    case WM_MOUSEWHEEL: {
        // Ctrl turns the horizontal bar, which never shows: nothing moves then.
        if (!(wParam & MK_CONTROL)) {
            // The wheel delta is the signed high word: 0xFF88 is -120, which asks for one line
            // down. The size of the delta is not used, so each message moves by one line request.
            const int delta = HighWordSigned(qint32(wParam));
            ScrollRequest(scroll_, delta < 0 ? SB_LINEDOWN : SB_LINEUP);
        }
        if (scroll_.pos != before) {
            SyncBar();
            PaintList();
        }
        // The tip belongs to the row that was under the pointer, which may now be a different one.
        HideTip();
        return;
    }
    case WM_MOUSEMOVE:
        // The flag makes only the first move after a leave raise MouseEnter and ask for leave
        // tracking; WM_MOUSELEAVE clears it for the next visit.
        if (!tracked_) {
            tracked_ = true;
            TrackMouseEvent(WindowHandle(this));
            emit MouseEnter();
        }
        return;
    case WM_MOUSELEAVE:
        tracked_ = false;
        HideTip();
        emit MouseLeave();
        return;
    default: return;
    }
    Q_UNUSED(lParam);
}

void OwnerListBox::OnScrollMessage(int code, int trackPos)
{
    if (ScrollRequest(scroll_, code, trackPos)) {
        SyncBar();
        PaintList();
    }
}

// Copies scroll_ to the visible bar and never the other way round. Call it after each change of
// scroll_, or the slider shows a stale position.
void OwnerListBox::SyncBar()
{
    syncing_ = true;
    const int inset = Inset();
    // The bar stands inside the border at the right edge; its height is held at 0 when the control
    // is lower than its two borders.
    bar_->setGeometry(width() - inset - kBarWidth, inset, kBarWidth, std::max(height() - 2 * inset, 0));
    bar_->setRange(scroll_.min, scroll_.MaxPos());
    bar_->setPageStep(scroll_.page);
    bar_->setSingleStep(std::max(scroll_.line, 1));
    // Set after the range, because Qt clamps a value to the range in force; the other order could
    // cut a valid new position.
    bar_->setValue(scroll_.pos);
    bar_->setEnabled(scroll_.enabled);
    bar_->setVisible(scroll_.shown);
    syncing_ = false;
}

// Scrolls until row v can be seen and updates the bar, but does not paint; callers paint
// afterwards.
void OwnerListBox::BringIntoView(int v)
{
    const int rowsFit = rowHeight_ > 0 ? int(ClientRect().height() / rowHeight_) : 0;
    // The qualifier is needed: the member of the same name would otherwise hide the free function
    // that does the work.
    zeltan::BringIntoView(scroll_, v, rowsFit, visibleRows_);
    SyncBar();
}

// ---- Geometry -------------------------------------------------------------------------------------

int OwnerListBox::Inset() const
{
    // Border thickness in pixels: 0 without a border, 1 for the flat frame, 2 for the sunken edge.
    return borderStyle_ == 1 ? (appearance_ == 1 ? 2 : 1) : 0;
}

// The area for rows, inside the border and left of a shown bar. A control of 200 by 100 with a
// sunken border and no bar gives 196 by 96 at (2, 2). Sizes never fall below 0.
QRect OwnerListBox::ClientRect() const
{
    const int inset = Inset();
    const int bar = scroll_.shown ? kBarWidth : 0;
    return QRect(inset, inset, std::max(width() - 2 * inset - bar, 0), std::max(height() - 2 * inset, 0));
}

// The drawn height of a row: the whole rows that fit are stretched to fill the client area. A
// height of 100 with rowHeight_ 22 holds 4 rows, each 25 high. It returns 0 when no row fits, so
// callers must rule that out before dividing by it.
double OwnerListBox::Pitch() const
{
    return visibleRows_ > 0 ? double(ClientRect().height()) / visibleRows_ : 0.0;
}

// ---- Painting ---------------------------------------------------------------------------------------

qint32 OwnerListBox::TranslateColor(quint32 Color)
{
    // A system colour whose index lies past the table has no RGB value and yields -1, which
    // BlendColor's mask turns into white.
    if (IsSysColor(Color) && (Color & 0xFFFF) >= quint32(SysColorCount))
        return -1;
    return qint32(OleToRgb(Color));
}

// Mixes two colours channel by channel. Weight is ColorFrom's share out of 255: 255 returns
// ColorFrom, 0 returns ColorTo. Channel 200 blended towards 0 with weight 250 gives 196.
qint32 OwnerListBox::BlendColor(quint32 ColorFrom, quint32 ColorTo, qint32 Weight)
{
    const quint32 from = quint32(TranslateColor(ColorFrom)) & 0xFFFFFF;
    const quint32 to = quint32(TranslateColor(ColorTo)) & 0xFFFFFF;
    qint32 result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double f = (from >> shift) & 0xFF;
        const double t = (to >> shift) & 0xFF;
        result |= qint32(Nearest(t * (255 - Weight) / 255.0 + f * Weight / 255.0) & 0xFF) << shift;
    }
    return result;
}

// Computes one line of colours from colorA to colorB and then picks from it for each pixel: by
// column for direction 1, by row for 3, along the two diagonals for 5 and 6. This way the blend is
// calculated once per step instead of once per pixel.
void OwnerListBox::FillGradient(Gdi& dc, int x, int y, int w, int h, qint32 colorA, qint32 colorB, int direction)
{
    if (w < 1 || h < 1)
        return;
    const quint32 a = quint32(colorA) & 0xFFFFFF;
    const quint32 b = quint32(colorB) & 0xFFFFFF;
    // These colours carry red in the lowest byte, while QRgb wants it in the third; the line below
    // is assembled in that other order.
    const int r1 = a & 0xFF, g1 = (a >> 8) & 0xFF, b1 = (a >> 16) & 0xFF;
    const int r2 = b & 0xFF, g2 = (b >> 8) & 0xFF, b2 = (b >> 16) & 0xFF;
    // The index of the last step. For a diagonal the far corner counts both ways: 4 by 3 pixels
    // give 5, reached at column 3 of row 2.
    const int n = direction == 1 ? w - 1 : direction == 3 ? h - 1 : w + h - 2;
    std::vector<QRgb> line(std::size_t(n) + 1);
    for (int k = 0; k <= n; ++k) {
        int r, g, bl;
        // A single step would divide by zero, so it takes the sum of the two halves instead.
        // Integer halves lose the odd unit: 255 and 255 give 254.
        if (n == 0) {
            r = r1 / 2 + r2 / 2;
            g = g1 / 2 + g2 / 2;
            bl = b1 / 2 + b2 / 2;
        } else {
            r = r1 + (r2 - r1) * k / n;
            g = g1 + (g2 - g1) * k / n;
            bl = b1 + (b2 - b1) * k / n;
        }
        line[std::size_t(k)] = 0xFF000000u | (QRgb(r) << 16) | (QRgb(g) << 8) | QRgb(bl);
    }
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(0xFF000000u);
    for (int t = 0; t < h; ++t) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(t));
        // The row counted from the bottom, which makes direction 6 run from the lower left corner
        // to the upper right.
        const int u = h - 1 - t;
        for (int px = 0; px < w; ++px) {
            switch (direction) {
            case 1: row[px] = line[std::size_t(px)]; break;
            case 3: row[px] = line[std::size_t(t)]; break;
            case 5: row[px] = line[std::size_t(px + t)]; break;
            case 6: row[px] = line[std::size_t(px + u)]; break;
            default: break;
            }
        }
    }
    dc.BitBlt(x, y, w, h, picture, 0, 0, SRCCOPY);
}

// Paints one of six gradient directions on client_; any other number paints nothing. The single
// sweeps start with color2 and end with color1. Directions 2 and 4 are made of two mirrored
// sweeps: 2 has color2 in the middle, 4 has color1 there.
void OwnerListBox::PaintGradient(int x, int y, int width, int height, quint32 color1, quint32 color2, int direction)
{
    const qint32 A = TranslateColor(color2);
    const qint32 B = TranslateColor(color1);
    switch (direction) {
    case 1: FillGradient(client_, x, y, width, height, A, B, 1); break;
    case 2:
        FillGradient(client_, x, y, Nearest(width / 2.0), height, B, A, 1);
        FillGradient(client_, Nearest(x + width / 2.0 - 1), y, Nearest(width / 2.0), height, A, B, 1);
        break;
    case 3: FillGradient(client_, x, y, width, height, A, B, 3); break;
    case 4:
        FillGradient(client_, x, y, width, Nearest(height / 2.0), A, B, 3);
        FillGradient(client_, x, Nearest(y + height / 2.0 - 1), width, Nearest(height / 2.0), B, A, 3);
        break;
    case 5:
    case 6: FillGradient(client_, x, y, width, height, A, B, direction); break;
    default: break;
    }
}

// Centres the text vertically by the height of "A" in the font now selected, so the caller must
// select the item's font first. With rowHeight_ 22, a text height of 13 and y 1, the top is 5.5,
// rounded to 6.
void OwnerListBox::DrawItemText(const QString& text, int x, int y)
{
    const int W = ClientRect().width();
    const int h = client_.GetTextExtentPoint32(QStringLiteral("A")).height();
    Rect r{x + 5, Nearest(y + (rowHeight_ - h) / 2.0), W, y + rowHeight_};
    // Item texts are data: "&" is drawn as it is.
    client_.DrawText(text, r, unsigned(textAlignment_) | DT_NOPREFIX);
}

// Either stretches the picture over the given cell or centres it there by its own size; a picture
// larger than the cell then reaches past it on both sides.
void OwnerListBox::DrawItemIcon(const QImage& picture, int x, int y, int width, int height)
{
    if (strechIcon_)
        client_.DrawImage(x, y, width, height, picture);
    else
        client_.DrawImage(Nearest(x + (width - picture.width()) / 2.0), Nearest(y + (height - picture.height()) / 2.0), 0, 0,
                          picture);
}

// Draws background, rows and focus mark on client_, then copies the result to the control's
// surface and adds the border. The surface is touched only at the end, and also when the rows stop
// early, so a failed row still leaves a framed list.
void OwnerListBox::PaintList()
{
    const QRect cr = ClientRect();
    const int W = cr.width();
    const int H = cr.height();
    if (client_.Width() != W || client_.Height() != H)
        client_.ResizeBitmap(W, H, 0);
    client_.FillRect({0, 0, W, H}, CreateSolidBrush(backColor_));
    if (!picture_.IsNull())
        client_.DrawImage(0, 0, 0, 0, picture_.Image());
    // Reset before the rows, since ShowTip reads it later and must not use an offset from a time
    // when icons were shown.
    textOffset_ = 0;
    store_.ClampCurrent();
    // The mark goes round what shows of the list in its window (a panel may show a part of it).
    const QRect shown = VisiblePart(*this).translated(-cr.topLeft()) & QRect(0, 0, W, H);
    const int T = scroll_.pos;
    bool markedRow = false;
    try {
        // With no whole row to show, this jumps to the catch below: the background, mark and
        // border are still drawn, and the division after it is not reached.
        if (visibleRows_ <= 0)
            Raise(errDivisionByZero);
        const double p = double(H) / visibleRows_;
        // Icons get a column as wide as a row is high, plus 3 pixels; text and partial selections
        // begin after it.
        if (showIcon_)
            textOffset_ = Nearest(p + 3);
        // An empty list on a form being designed gets one sample row, so that fonts and colours
        // can be judged. The count test keeps repaints from adding more.
        if (!Ambient().UserMode && store_.Count() == 0) {
            store_.Add({QStringLiteral("OwnerListBox"), -1, false});
            store_.selection = {0};
        }
        // Comes after the picture and covers the whole client area, so a background gradient hides
        // the picture.
        if (backGradient_ != 0)
            PaintGradient(0, 0, W, H, backColor_, backGradientCol_, backGradient_);
        quint32 border = selColor_, fillCurrent = selColor_, fillOther = selColor_;
        if (selectionStyle_ == 1) {
            border = quint32(BlendColor(selColor_, 0x000000, 250));
            // A larger weight keeps more of selColor_. With focus the current row (150) stands out
            // from other selected rows (100); without it both fall back to a paler 75.
            fillCurrent = quint32(BlendColor(selColor_, 0xFFFFFF, hasFocus_ ? 150 : 75));
            fillOther = quint32(BlendColor(selColor_, 0xFFFFFF, hasFocus_ ? 100 : 75));
        }
        const int o = textOffset_;
        QFont font = font_;
        for (int i = T; i < T + visibleRows_ && i < store_.Count(); ++i) {
            // Each top is rounded from the exact product, so errors do not add up: a pitch of 25.5
            // gives tops at 0, 26, 51 and 76.
            const int y = Nearest((i - T) * p);
            const ListItem& item = store_.At(i);
            const bool iconWanted = item.icon != -1 && showIcon_;
            QImage icon;
            // The icon is fetched before anything of the row is drawn; a missing image list ends
            // the paint with the earlier rows complete.
            if (iconWanted) {
                if (!imageList_)
                    Raise(91, QStringLiteral("Object variable or With block variable not set"));
                icon = imageList_->ListImage(item.icon).Image();
            }
            if (store_.IsSelected(i)) {
                if (selGradient_ == 0) {
                    client_.SelectObject(CreatePen(PS_SOLID, 1, border));
                    // The current row has its own fill, so it can be told apart within a multiple
                    // selection.
                    client_.SelectObject(CreateSolidBrush(i == store_.current ? fillCurrent : fillOther));
                    client_.Rectangle(fullRowSelect_ ? 1 : o + 1, y + 1, W, Nearest(y + p));
                } else if (fullRowSelect_) {
                    PaintGradient(0, y + 1, W, Nearest(p), selColor_, selGradientCol_, selGradient_);
                } else {
                    PaintGradient(o, y + 1, W - o, Nearest(p), selColor_, selGradientCol_, selGradient_);
                }
                if (iconFocus_ && !fullRowSelect_ && showIcon_ && hasFocus_)
                    client_.DrawFocusRect({1, y + 1, Nearest(p), Nearest(y + p)});
                client_.SetTextColor(selForeColor_);
            } else {
                client_.SetTextColor(foreColor_);
            }
            // Set for each row in both directions, because the same font object serves all rows
            // and would carry bold over to the next.
            font.setBold(item.bold);
            client_.SelectObject(font);
            DrawItemText(item.text, o + 15, y + 1);
            // Drawn after the selection fill, which would otherwise cover the icon when the full
            // row is selected.
            if (iconWanted)
                DrawItemIcon(icon, 10, y + 2, Nearest(p - 4), Nearest(p - 4));
            if (gridLines_)
                client_.Line(0, y, W, y, OleToRgb(gridColor_));
            if (i == store_.current && focusRectangle_) {
                // A left of -1 and a right of W + 1 push the vertical sides off the bitmap, so an
                // unfocused full row shows only the lines above and below it.
                const int left = showIcon_ && !fullRowSelect_ ? o : -1;
                const Rect row{left, y, W + 1, Nearest(y + p + 1)};
                // With the keyboard the keyboard's mark goes round the row, just inside the dotted
                // rectangle it shows there without (so that the mark changes every pixel it covers)
                // and a pixel off the list's edge.
                if (hasFocus_) {
                    const QRect ring = QRect(QPoint(std::max(left + 1, 1), y + 1), QPoint(W - 2, std::min(row.bottom - 1, H - 1) - 1)) &
                                       shown.adjusted(1, 1, -1, -1);
                    // QRect's right and bottom are the last pixels inside, whereas Rect's lie one
                    // past them, hence the added 1.
                    client_.DrawFocusMark({ring.left(), ring.top(), ring.right() + 1, ring.bottom() + 1},
                                          {ToQRgb(OleToRgb(backColor_)), ToQRgb(OleToRgb(fillOther)), ToQRgb(OleToRgb(border))});
                    markedRow = true;
                } else {
                    client_.DrawFocusRect(row);
                }
            }
        }
    } catch (const RunError&) {
        // The paint ends here: the rows drawn so far stay.
    }
    // With the keyboard and no current row marked the list shows the mark a pixel inside its edge.
    if (const QRect ring = shown.adjusted(1, 1, -1, -1); hasFocus_ && !markedRow && ring.width() > 2 && ring.height() > 2)
        client_.DrawFocusMark({ring.left(), ring.top(), ring.right() + 1, ring.bottom() + 1}, Ground());
    Gdi& dc = Surface();
    // Clears the strip under the border and beside the rows too, which the copy that follows does
    // not reach.
    dc.FillRect({0, 0, dc.Width(), dc.Height()}, CreateSolidBrush(backColor_));
    dc.BitBlt(cr.left(), cr.top(), W, H, client_, 0, 0, SRCCOPY);
    if (borderStyle_ == 1) {
        Rect r{0, 0, dc.Width(), dc.Height()};
        if (appearance_ == 1)
            dc.DrawEdge(r, EDGE_SUNKEN, BF_RECT);
        else
            dc.FrameRect(r, CreateSolidBrush(0));
    }
}

// ---- Store, refresh and selection -----------------------------------------------------------------

void OwnerListBox::Refresh()
{
    // Brings everything in line with the store and the size, in an order that matters: the row
    // count feeds the scroll range, the range decides whether the bar shows, and the sort must
    // precede the paint. A RunError is swallowed here, so callers see none.
    try {
        visibleRows_ = rowHeight_ > 0 ? int(ClientRect().height() / rowHeight_) : 0;
        UpdateScrollRange(scroll_, store_.Count(), visibleRows_, autoHide_);
        SyncBar();
        // The bar takes its width from the client area: count the rows again with it.
        visibleRows_ = rowHeight_ > 0 ? int(ClientRect().height() / rowHeight_) : 0;
        store_.Sort(sortOrder_);
        PaintList();
    } catch (const RunError&) {
    }
}

// Makes v the current row and the only selected one, dropping any multiple selection. SelChange is
// raised after the paint and also when v was already current.
void OwnerListBox::SetListIndex(int v)
{
    store_.current = v;
    BringIntoView(v);
    store_.selection = {v};
    PropertyChanged(QStringLiteral("ListIndex"));
    store_.ClampCurrent();
    PaintList();
    emit SelChange();
}

QString OwnerListBox::Text() const
{
    return store_.Count() == 0 ? QString() : List(store_.current);
}

// An index outside the list gives an empty text here; the icon and bold accessors pass the index
// straight to the store instead.
QString OwnerListBox::List(int index) const
{
    return index >= 0 && index < store_.Count() ? store_.At(index).text : QString();
}

void OwnerListBox::SetList(int index, const QString& text)
{
    // Changes the stored text only. The new text appears, and takes its sorted place, at the next
    // Refresh.
    store_.At(index).text = text;
}

qint32 OwnerListBox::ListIcon(int index) const
{
    return store_.At(index).icon;
}

void OwnerListBox::SetListIcon(int index, qint32 icon)
{
    store_.At(index).icon = icon;
    MarkAndRepaint("ListIcon");
}

bool OwnerListBox::ListBold(int index) const
{
    return store_.At(index).bold;
}

void OwnerListBox::SetListBold(int index, bool bold)
{
    store_.At(index).bold = bold;
    MarkAndRepaint("ListBold");
}

// Index counts within the selection, not within the list: with rows 4 and 7 selected in that
// order, SelItem(1) returns 7.
qint32 OwnerListBox::SelItem(int index) const
{
    if (index < 0 || index >= store_.selection.size())
        Raise(errSubscript);
    return store_.selection[index];
}

// Adds to the store without sorting, recounting or painting, so many items can be added cheaply;
// the caller finishes with one Refresh.
void OwnerListBox::AddItem(const QString& Item, int Index, int Icon, bool Bold)
{
    store_.Add({Item, Icon, Bold}, Index);
}

void OwnerListBox::Remove(int Index)
{
    // An index of -1 stands for the current row.
    store_.Remove(Index == -1 ? store_.current : Index);
    store_.Sort(sortOrder_);
    Refresh();
}

void OwnerListBox::Clear()
{
    store_.Clear();
    store_.selection.clear();
    client_.FillRect({0, 0, client_.Width(), client_.Height()}, CreateSolidBrush(backColor_));
    Refresh();
}

void OwnerListBox::ClearSelection()
{
    // The current row stays selected; the selection is reduced to it, not emptied.
    store_.selection = {store_.current};
    PaintList();
}

void OwnerListBox::SelectAll()
{
    // For an empty list this asks for the range 0 to -1, which is why the selection is emptied
    // explicitly afterwards.
    store_.SelectRange(0, store_.Count() - 1);
    if (store_.Count() == 0)
        store_.selection.clear();
    PaintList();
}

// Breaks the text by widths measured in whatever font client_ holds at that moment; ShowTip
// selects the item's font before it calls this.
QStringList OwnerListBox::SplitToLines(const QString& Text, int Width, bool RemoveLineBreaks)
{
    return zeltan::SplitToLines(Text, Width, RemoveLineBreaks,
                                [this](const QString& s) { return client_.GetTextExtentPoint32(s).width(); });
}

// ---- Keyboard and mouse -----------------------------------------------------------------------------

void OwnerListBox::UserControl_KeyDown(int& KeyCode, int& Shift)
{
    int t;
    // Virtual key codes: 38 and 40 are Up and Down, 33 and 34 Page Up and Page Down, 36 and 35
    // Home and End. Other keys are left alone.
    switch (KeyCode) {
    case 38: t = store_.current - 1; break;
    case 40: t = store_.current + 1; break;
    case 33: t = store_.current - visibleRows_; break;
    case 34: t = store_.current + visibleRows_; break;
    case 36: t = 0; break;
    case 35: t = store_.Count() - 1; break;
    default: return;
    }
    // The upper limit is applied first: in an empty list it gives -1, which the second test lifts
    // to 0, and Press then ignores the call.
    if (t > store_.Count() - 1)
        t = store_.Count() - 1;
    if (t < 0)
        t = 0;
    if (t == store_.current)
        return;
    // Scrolled before Press, because Press paints with the position it finds.
    BringIntoView(t);
    // Button 999 tells Press that X holds a row index instead of a pixel. The real modifier state
    // goes in the last argument, while the MouseDown event reports a Shift of 0.
    Press(999, 0, float(t), 0, Shift);
}

// The one place where a mouse press or a key chooses a row. X and Y are relative to the client
// area; keys holds the modifiers, with bit 1 for Shift and bit 2 for Ctrl. The list is painted
// before SelChange and MouseDown are raised, so handlers meet the finished state.
void OwnerListBox::Press(int Button, int Shift, float X, float Y, int keys)
{
    if (store_.current < 0 || store_.current > store_.Count() - 1 || store_.Count() == 0)
        return;
    int index;
    if (Button != 999) {
        // Not one whole row fits: presses are ignored.
        if (visibleRows_ <= 0)
            return;
        // With a pitch of 25, Y 60 falls in row 2, which is item 12 when the list is scrolled to
        // 10. Floor keeps a point just above the area negative; truncation would make it row 0.
        const int row = int(std::floor(Y / Pitch()));
        if (row + scroll_.pos >= store_.Count() || row < 0)
            return;
        index = scroll_.pos + row;
    } else {
        index = int(X);
    }
    // Only the left button and the keyboard choose an entry: a right or middle press over one
    // raises its MouseDown alone, the current entry and the selection staying.
    if (Button != 1 && Button != 999) {
        emit MouseDown(Button, Shift, X, Y);
        return;
    }
    store_.current = index;
    const bool ctrl = keys & 2;
    const bool shift = keys & 1;
    // Ctrl toggles only for the mouse; a key pressed with Ctrl selects its row alone unless Shift
    // is down as well.
    if (ctrl && Button == 1 && multiSelect_) {
        store_.ToggleSelected(index);
        anchor_ = index;
    } else if (shift && multiSelect_) {
        // The anchor stays put, so successive Shift presses measure from the same row: with anchor
        // 3, presses on 7 and then 5 ask for 3 to 7 and then 3 to 5.
        store_.SelectRange(anchor_, index);
    } else {
        anchor_ = index;
        store_.selection = {index};
    }
    PaintList();
    emit SelChange();
    emit MouseDown(Button, Shift, X, Y);
}

void OwnerListBox::UserControl_MouseDown(int Button, int Shift, float X, float Y)
{
    const QRect cr = ClientRect();
    if (Button == 1) {
        leftDown_ = true;
        // Remembered for UserControl_MouseUp, which counts an item click only if the release falls
        // on the same item.
        pressItem_ = store_.Count() == 0 ? -1 : ItemAt(X - cr.left(), Y - cr.top());
    }
    Press(Button, Shift, X - cr.left(), Y - cr.top(), Shift);
}

// Returns the item at a point relative to the client area, or -1 outside it, below the last item
// or when no row fits.
int OwnerListBox::ItemAt(float X, float Y) const
{
    const QRect cr = ClientRect();
    if (visibleRows_ <= 0 || X < 0 || Y < 0 || X >= cr.width() || Y >= cr.height())
        return -1;
    const int index = scroll_.pos + int(std::floor(Y / Pitch()));
    return index < store_.Count() ? index : -1;
}

int OwnerListBox::DragCandidate(int index, bool& outside)
{
    // The item under the pointer during a drag, kept within the list; past either end it counts
    // as outside. It becomes the current index.
    outside = index < 0 || index >= store_.Count();
    // The inner max keeps the upper bound at 0 for an empty list; std::clamp is undefined when its
    // upper bound lies below the lower one.
    store_.current = std::clamp(index, 0, std::max(store_.Count() - 1, 0));
    return store_.current;
}

bool OwnerListBox::DragPass(float Y)
{
    // One pass of the single-select drag: the row under the pointer becomes the selection.
    if (visibleRows_ <= 0 || store_.Count() == 0)
        return false;
    bool outside = false;
    // A pointer above the list gives a negative row and so leads upwards: scrolled to 5 with a
    // pitch of 25, Y -30 is row -2 and means item 3.
    const int candidate = DragCandidate(scroll_.pos + int(std::floor(Y / Pitch())), outside);
    if (outside)
        return false;
    // Only a change of row selects, scrolls, paints and raises SelChange, so small moves within a
    // row stay quiet.
    if (candidate != lastIndex_) {
        lastIndex_ = candidate;
        store_.selection = {candidate};
        BringIntoView(candidate);
        PaintList();
        emit SelChange();
    }
    return true;
}

void OwnerListBox::StopDrag()
{
    dragTimer_.SetEnabled(false);
}

// Updates the tip and then handles a drag: with multiple selection it extends the range from the
// anchor, otherwise DragPass moves the single selection. A drag that leaves the items returns
// early, without the MouseMove event.
void OwnerListBox::UserControl_MouseMove(int Button, int Shift, float X, float Y)
{
    const QRect cr = ClientRect();
    X -= cr.left();
    Y -= cr.top();
    const double H = cr.height();
    // Looks at the height only; a pointer beside the list still counts as inside and does not
    // start the timer.
    pointerInside_ = Y >= 0 && Y <= H;
    const double p = Pitch();
    const int r = p > 0 ? int(std::floor(Y / p)) : 0;
    // ShowTip counts the visible rows from 1.
    ShowTip(r + 1);
    const bool left = (Button & 1) != 0;
    // A move without the left button shows that the drag is over, even if no release was seen; the
    // timer checks this flag.
    if (!left)
        leftDown_ = false;
    const bool ctrl = Shift & 2;
    const bool shift = Shift & 1;
    if (p > 0 && left && multiSelect_ && !ctrl && !shift) {
        bool outside = false;
        const int candidate = DragCandidate(scroll_.pos + r, outside);
        if (outside || candidate == lastIndex_)
            return;
        const int rowsFit = int(H / rowHeight_);
        // Scrolls one row for each move that reaches a new item outside the visible rows, so
        // dragging past the edge advances step by step.
        if (scroll_.shown) {
            if (candidate < scroll_.pos)
                scroll_.SetPos(std::max(scroll_.pos - 1, 0));
            else if (candidate >= scroll_.pos + rowsFit)
                scroll_.SetPos(scroll_.pos + 1);
            SyncBar();
        }
        store_.SelectRange(anchor_, candidate);
        PaintList();
    } else if (p > 0 && left && !multiSelect_) {
        // One pass now; held outside the list, the drag timer repeats it until the release.
        if (!DragPass(Y))
            return;
        // The timer has no pointer position of its own and repeats this one.
        dragY_ = Y;
        if (!pointerInside_)
            dragTimer_.SetEnabled(true);
        else
            StopDrag();
    }
    SetMousePointer(this, int(std::floor(Y / rowHeight_)) > store_.Count() - 1 ? vbArrow : vbDefault);
    lastIndex_ = store_.current;
    emit MouseMove(Button, Shift, X, Y);
}

void OwnerListBox::UserControl_MouseUp(int Button, int Shift, float X, float Y)
{
    // An item is clicked by the left button's press and release on it, when it is the current one.
    const bool left = Button == 1;
    // Taken and cleared in one step, so a later release without a press on an item cannot count as
    // a click.
    const int pressed = left ? std::exchange(pressItem_, -1) : -1;
    if (left) {
        leftDown_ = false;
        StopDrag();
    }
    if (store_.current < 0 || store_.current > store_.Count() - 1 || store_.Count() == 0)
        return;
    const QRect cr = ClientRect();
    X -= cr.left();
    Y -= cr.top();
    // Decided before the events are raised, since a handler could scroll the list or change the
    // current row.
    const bool itemClick = pressed >= 0 && pressed == ItemAt(X, Y) && pressed == store_.current;
    if (multiSelect_ && left)
        emit SelChange();
    // A MouseUp handler may close the list's window and the list with it.
    const QPointer<OwnerListBox> self(this);
    emit MouseUp(Button, Shift, X, Y);
    if (itemClick && self)
        emit ItemClick();
}

void OwnerListBox::UserControl_Hide()
{
    leftDown_ = false;
    StopDrag();
    HideTip();
}

void OwnerListBox::UserControl_Click()
{
    emit MouseClick();
}

void OwnerListBox::UserControl_DblClick()
{
    emit DbClick();
}

// Turns on the keyboard's focus mark. The watch is created at the first focus and reused later;
// its callback paints only while the list has the focus.
void OwnerListBox::UserControl_GotFocus()
{
    hasFocus_ = true;
    // The mark follows what shows of the list while a panel scrolls it.
    if (!visibleWatch_)
        visibleWatch_ = new VisiblePartWatch(*this, [this] {
            if (hasFocus_)
                PaintList();
        });
    visibleWatch_->Start();
    PaintList();
}

void OwnerListBox::UserControl_LostFocus()
{
    hasFocus_ = false;
    if (visibleWatch_)
        visibleWatch_->Stop();
    PaintList();
}

// ---- Hover tip --------------------------------------------------------------------------------------

void OwnerListBox::HideTip()
{
    if (tip_)
        tip_->hide();
    // A value that matches no visible row, so that the next ShowTip draws its tip again even for
    // the same row.
    tipRow_ = -100;
}

// Shows the full text of a visible row, counted from 1, when it does not fit the width. The tip is
// a ready-drawn picture laid over the row; a RunError on the way, such as one from a row without
// an item, hides it.
void OwnerListBox::ShowTip(int row)
{
    if (!tip_)
        return;
    try {
        const ListItem& item = store_.At(scroll_.pos + row - 1);
        QFont font = font_;
        // Measured in the item's own weight, since bold text is wider and may overflow where plain
        // text fits.
        font.setBold(item.bold);
        client_.SelectObject(font);
        const int tw = client_.GetTextExtentPoint32(item.text).width();
        const QRect cr = ClientRect();
        if (cr.width() - textOffset_ > tw) {
            HideTip();
            return;
        }
        // The tip for this row is already up; drawing it again at each mouse move would be wasted
        // work.
        if (tipRow_ == row)
            return;
        const double p = Pitch();
        const int hA = client_.GetTextExtentPoint32(QStringLiteral("A")).height();
        // The top margin that puts the tip's text over the row's: a pitch of 25 and a text height
        // of 13 give 4.
        int m = Nearest((p - hA) / 2 - 2);
        const Rect window = GetWindowRect(this);
        // The room from the text's start to the right edge of the screen. QRect's right() is the
        // last pixel inside, hence the added 1.
        const int a = Nearest(TipWindow::ScreenGeometry().right() + 1 - (textOffset_ + window.left));
        QString text = item.text;
        const int left = textOffset_ + window.left + 2;
        const int top = window.top + 3 + int((row - 1) * p);
        int w, h;
        // Text wider than that room is broken into lines, and the tip grows downwards to hold
        // them.
        if (a < tw) {
            text = SplitToLines(item.text, a - 15, true).join(QStringLiteral("\r\n"));
            Rect calc{0, 0, a, 0};
            // DT_CALCRECT only measures: it returns the height of the wrapped text and draws
            // nothing.
            const int th = client_.DrawText(text, calc, DT_CALCRECT | DT_NOPREFIX);
            m = th < p ? Nearest((p - th) / 2 - 2) : 5;
            w = a - 10;
            h = th + 10;
        } else {
            w = tw + 12;
            h = int(p - 1);
        }
        // Held at 1 pixel at least, because a very low row would otherwise ask for an empty
        // bitmap.
        Gdi picture(std::max(w, 1), std::max(h, 1));
        picture.FillRect({0, 0, picture.Width(), picture.Height()}, CreateSolidBrush(kTipBackColor));
        picture.SelectObject(font);
        picture.SetTextColor(0x000000);
        picture.SetBkMode(TRANSPARENT);
        Rect r{5, m, picture.Width(), picture.Height()};
        picture.DrawText(text, r, DT_NOPREFIX);
        tip_->SetPicture(picture.Image());
        tip_->ShowAt(left, top, w, h);
        tipRow_ = row;
    } catch (const RunError&) {
        HideTip();
    }
}

// ---- Properties ---------------------------------------------------------------------------------------

void OwnerListBox::MarkAndRepaint(const char* key)
{
    PropertyChanged(QString::fromLatin1(key));
    PaintList();
}

// Raises rowHeight_ to the height of the font but never lowers it, so going back to a smaller font
// keeps the taller rows.
void OwnerListBox::ApplyFontRowHeight()
{
    client_.SelectObject(font_);
    const int h = client_.GetTextExtentPoint32(QStringLiteral("A")).height();
    if (h > rowHeight_)
        rowHeight_ = h;
}

void OwnerListBox::SetPicture(const platform::Picture& picture)
{
    picture_ = picture;
    MarkAndRepaint("Picture");
}

void OwnerListBox::SetFont(const QFont& font)
{
    font_ = font;
    ApplyFontRowHeight();
    PropertyChanged(QStringLiteral("Font"));
    Refresh();
}

void OwnerListBox::SetForeColor(quint32 c)
{
    foreColor_ = c;
    MarkAndRepaint("ForeColor");
}

void OwnerListBox::SetBackColor(quint32 c)
{
    backColor_ = c;
    // The base class keeps its own background colour, which has to match.
    UserControl::SetBackColor(c);
    MarkAndRepaint("BackColor");
}

void OwnerListBox::SetSelColor(quint32 c)
{
    selColor_ = c;
    MarkAndRepaint("SelColor");
}

void OwnerListBox::SetSelForeColor(quint32 c)
{
    selForeColor_ = c;
    MarkAndRepaint("SelForeColor");
}

void OwnerListBox::SetStrechIcon(bool on)
{
    strechIcon_ = on;
    MarkAndRepaint("StrechIcon");
}

void OwnerListBox::SetAppearance(qint32 v)
{
    appearance_ = v;
    MarkAndRepaint("Appearance");
}

void OwnerListBox::SetBorderStyle(qint32 v)
{
    borderStyle_ = v;
    MarkAndRepaint("BorderStyle");
}

void OwnerListBox::SetFullRowSelect(bool on)
{
    fullRowSelect_ = on;
    MarkAndRepaint("FullRowSelect");
}

void OwnerListBox::SetMultiSelect(bool on)
{
    multiSelect_ = on;
    // Switching the mode either way reduces the selection to the current row, so no multiple
    // selection survives into single mode.
    store_.selection = {store_.current};
    MarkAndRepaint("MultiSelect");
}

void OwnerListBox::SetFocusRectangle(bool on)
{
    focusRectangle_ = on;
    MarkAndRepaint("FocusRectangle");
}

void OwnerListBox::SetShowIcon(bool on)
{
    showIcon_ = on;
    MarkAndRepaint("ShowIcon");
}

void OwnerListBox::SetSortOrder(qint32 order)
{
    sortOrder_ = order;
    PropertyChanged(QStringLiteral("SortOrder"));
    store_.Sort(order);
    PaintList();
}

void OwnerListBox::SetIconFocus(bool on)
{
    iconFocus_ = on;
    MarkAndRepaint("IconFocus");
}

void OwnerListBox::SetTextAlignment(qint32 v)
{
    textAlignment_ = v;
    MarkAndRepaint("TextAlignment");
}

void OwnerListBox::SetGridLines(bool on)
{
    gridLines_ = on;
    MarkAndRepaint("GridLines");
}

void OwnerListBox::SetGridColor(quint32 c)
{
    gridColor_ = c;
    MarkAndRepaint("GridColor");
}

void OwnerListBox::SetRowHeight(qint32 h)
{
    // PaintList may have left a row's bold font selected; the minimum height is measured in the
    // list's own font. With text 13 high, a request for 5 gives 13.
    client_.SelectObject(font_);
    rowHeight_ = std::max(h, client_.GetTextExtentPoint32(QStringLiteral("A")).height());
    PropertyChanged(QStringLiteral("RowHeight"));
    Refresh();
}

void OwnerListBox::SetBackGradient(qint32 v)
{
    backGradient_ = v;
    MarkAndRepaint("BackGradient");
}

void OwnerListBox::SetSelGradient(qint32 v)
{
    selGradient_ = v;
    MarkAndRepaint("SelGradient");
}

void OwnerListBox::SetBackGradientCol(quint32 c)
{
    backGradientCol_ = c;
    MarkAndRepaint("BackGradientCol");
}

void OwnerListBox::SetSelGradientCol(quint32 c)
{
    selGradientCol_ = c;
    MarkAndRepaint("SelGradientCol");
}

void OwnerListBox::SetSelectionStyle(qint32 v)
{
    selectionStyle_ = v;
    MarkAndRepaint("SelectionStyle");
}

void OwnerListBox::SetFlatScrollBar(bool on)
{
    // Flat scroll bars do not exist here; the plain bar serves either way.
    flatScrollBar_ = on;
    PropertyChanged(QStringLiteral("FlatScrollBar"));
    Refresh();
}

void OwnerListBox::SetAutoHideScrollBars(bool on)
{
    autoHide_ = on;
    PropertyChanged(QStringLiteral("AutoHideScrollBars"));
    Refresh();
}

// ---- Life cycle and bag -------------------------------------------------------------------------------

void OwnerListBox::UserControl_InitProperties()
{
    font_ = Ambient().Font;
    ApplyFontRowHeight();
    borderStyle_ = 1;
    appearance_ = 1;
    SetBackColor(0x00FFFFFF);
    WindowSetUp();
}

void OwnerListBox::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    store_.current = -1;
    // The type of the default passed in decides which type is read, hence the explicit casts on
    // the numbers.
    const auto read = [&](const char* key, const auto& def) { return PropBag.ReadProperty(QString::fromLatin1(key), def); };
    picture_ = read("Picture", platform::Picture());
    font_ = read("Font", Ambient().Font);
    backColor_ = read("BackColor", quint32(0x00FFFFFF));
    foreColor_ = read("ForeColor", quint32(0x80000012));
    selColor_ = read("SelColor", kSelColor);
    selForeColor_ = read("SelForeColor", quint32(0x00FFFFFF));
    strechIcon_ = read("StrechIcon", false);
    appearance_ = read("Appearance", qint32(1));
    borderStyle_ = read("BorderStyle", qint32(1));
    fullRowSelect_ = read("FullRowSelect", false);
    sortOrder_ = read("SortOrder", qint32(0));
    iconFocus_ = read("IconFocus", true);
    textAlignment_ = read("TextAlignment", qint32(0));
    rowHeight_ = read("RowHeight", qint32(22));
    // Needs both the font and the saved row height, so it stands after the two; a saved height too
    // small for the font is raised here.
    ApplyFontRowHeight();
    gridLines_ = read("GridLines", false);
    gridColor_ = read("GridColor", quint32(0x8000000F));
    backGradient_ = read("BackGradient", qint32(0));
    selGradient_ = read("SelGradient", qint32(0));
    backGradientCol_ = read("BackGradientCol", quint32(0x00C0C0C0));
    selGradientCol_ = read("SelGradientCol", quint32(0x00FFFFFF));
    multiSelect_ = read("MultiSelect", false);
    UserControl::SetBackColor(backColor_);
    focusRectangle_ = read("FocusRectangle", true);
    showIcon_ = read("ShowIcon", false);
    selectionStyle_ = read("SelectionStyle", qint32(1));
    autoHide_ = read("AutoHideScrollBars", false);
    flatScrollBar_ = read("FlatScrollBar", false);
    // Comes before Refresh, so that the hook and the tip exist by the time the list is first laid
    // out.
    WindowSetUp();
    Refresh();
}

void OwnerListBox::UserControl_WriteProperties(PropertyBag& PropBag)
{
    // Hands the default along with each value. The defaults must agree with those in
    // UserControl_ReadProperties, or a property left out as default would come back with another
    // value.
    const auto write = [&](const char* key, const auto& value, const auto& def) {
        PropBag.WriteProperty(QString::fromLatin1(key), value, def);
    };
    write("Picture", picture_, platform::Picture());
    write("Font", font_, Ambient().Font);
    write("BackColor", backColor_, quint32(0x00FFFFFF));
    write("ForeColor", foreColor_, quint32(0x80000012));
    write("SelColor", selColor_, kSelColor);
    write("SelForeColor", selForeColor_, quint32(0x00FFFFFF));
    write("StrechIcon", strechIcon_, false);
    write("Appearance", qint16(appearance_), qint16(1));
    write("BorderStyle", qint16(borderStyle_), qint16(1));
    write("FullRowSelect", fullRowSelect_, false);
    write("SortOrder", sortOrder_, qint32(0));
    write("IconFocus", iconFocus_, true);
    write("TextAlignment", textAlignment_, qint32(0));
    write("RowHeight", rowHeight_, qint32(22));
    write("GridLines", gridLines_, false);
    write("GridColor", gridColor_, quint32(0x8000000F));
    write("BackGradient", backGradient_, qint16(0));
    write("SelGradient", selGradient_, qint16(0));
    write("BackGradientCol", backGradientCol_, quint32(0x00C0C0C0));
    write("SelGradientCol", selGradientCol_, quint32(0x00FFFFFF));
    write("MultiSelect", multiSelect_, false);
    write("FocusRectangle", focusRectangle_, true);
    write("ShowIcon", showIcon_, false);
    write("SelectionStyle", selectionStyle_, qint32(1));
    write("FlatScrollBar", flatScrollBar_, false);
    write("AutoHideScrollBars", autoHide_, false);
}

void OwnerListBox::UserControl_Resize()
{
    // A new height changes how many rows fit, so the rows, the range and the bar are all worked
    // out again.
    Refresh();
}

}  // namespace zeltan
