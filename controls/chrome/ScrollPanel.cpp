/*
 * Shows a picture box through a smaller viewport and moves it with two scroll bars or a
 * left-button drag. Attach puts the content into pView and listens to its mouse and resize events;
 * Layout derives the bars' ranges from the overflow in pixels, and UpdatePos turns the bars'
 * values into the content's position. A drag runs the other way: ContentMouseMove places the
 * content and then sets the bars, while m_Dragging keeps UpdatePos from moving it a second time.
 * The content stays the host's, so Detach and the destructor take it out of the viewport again.
 */
#include "controls/chrome/ScrollPanel.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Twips.h"


#include <algorithm>
#include <functional>

namespace zeltan {

using namespace platform;

namespace {

constexpr quint32 kButtonFace = 0x8000000F;
constexpr quint32 kDefaultBack = 0x8000000C;
constexpr int kBarThickness = 17;

}  // namespace

ScrollPanel::ScrollPanel(QWidget* parent)
    : UserControl(parent), VScroll(this), HScroll(this), pCorner(this), pView(this), curMove(this)
{
    UserControl::SetScaleMode(vbPixels);
    UserControl::SetBackColor(kButtonFace);
    // The panel takes no keys itself: Tab goes to the content's controls, each scrolled into view
    // (BringIntoView).
    SetCanGetFocus(false);

    VScroll.SetName(QStringLiteral("VScroll"));
    VScroll.Move(0, 0, kBarThickness, 100);
    HScroll.SetName(QStringLiteral("HScroll"));
    HScroll.Move(0, 0, 100, kBarThickness);
    pCorner.SetName(QStringLiteral("pCorner"));
    pCorner.SetBorderStyle(0);
    pCorner.SetScaleMode(vbPixels);
    pCorner.SetBackColor(kButtonFace);
    pView.SetName(QStringLiteral("pView"));
    pView.SetBorderStyle(0);
    pView.SetScaleMode(vbPixels);
    pView.SetBackColor(kButtonFace);
    curMove.SetName(QStringLiteral("curMove"));
    curMove.SetVisible(false);
    AddConstituents(this, {&VScroll, &HScroll, &pCorner, &pView, &curMove});

    // A bar reports a finished change and a thumb still being dragged by different events. Both
    // lead to UpdatePos, so the content follows the thumb while it moves.
    for (ScrollBar* bar : {static_cast<ScrollBar*>(&VScroll), static_cast<ScrollBar*>(&HScroll)}) {
        connect(bar, &ScrollBar::Change, this, [this] { UpdatePos(); });
        connect(bar, &ScrollBar::Scroll, this, [this] { UpdatePos(); });
    }
}

void ScrollPanel::BringIntoView(const QWidget& control, const QRect& target)
{
    if (!m_Content || !m_Content->isAncestorOf(&control) || m_Dragging)
        return;
    // The target comes in screen coordinates; ShiftIntoView needs it relative to the viewport,
    // whose height and width are passed along with it.
    const QRect r(pView.mapFromGlobal(target.topLeft()), target.size());
    const auto bring = [](ScrollBar& bar, int shift) {
        // A hidden bar stands for a direction without overflow. The clamp holds a target near the
        // content's edge within the bar's range.
        if (shift != 0 && bar.Visible())
            bar.SetValue(std::clamp(bar.Value() + shift, bar.Min(), bar.Max()));
    };
    // QRect's bottom() and right() name the last pixel inside, so 1 is added to get the end: top
    // 40 and height 20 give a bottom of 59 and an end of 60. The content itself is moved by the
    // bar's handler connected in the constructor.
    bring(VScroll, ShiftIntoView(r.top(), r.bottom() + 1, pView.height()));
    bring(HScroll, ShiftIntoView(r.left(), r.right() + 1, pView.width()));
}

// A QWidget deletes its children, so content that is still attached must leave pView before that
// member is destroyed. m_Content is a QPointer and is null when the host has already deleted the
// box.
ScrollPanel::~ScrollPanel()
{
    if (!m_Content)
        return;
    // Back to the previous parent, or to the window the host placed it in when that parent is
    // the viewport itself (attached twice), so that ending the panel never ends the content.
    const auto outside = [this](QWidget* w) { return w && w != this && !isAncestorOf(w); };
    QWidget* home = outside(m_PrevParent) ? m_PrevParent.data() : m_Content->Container();
    m_Content->setParent(outside(home) ? home : nullptr);
}

// ---- Properties ---------------------------------------------------------------------------

void ScrollPanel::SetBackColor(quint32 value)
{
    m_BackColor = value;
    pView.SetBackColor(value);
    pCorner.SetBackColor(value);
    UserControl::SetBackColor(value);
    PropertyChanged(QStringLiteral("BackColor"));
}

void ScrollPanel::SetBorderStyle(int value)
{
    m_BorderStyle = value;
    // The old frame is cleared first, as the new one is drawn over the same rectangle and may not
    // cover it.
    Cls();
    UserControl_Paint();
    PropertyChanged(QStringLiteral("BorderStyle"));
}

void ScrollPanel::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    // The loaded colour goes to the viewport only.
    m_BackColor = PropBag.ReadProperty(QStringLiteral("BackColor"), quint32(kDefaultBack));
    pView.SetBackColor(m_BackColor);
    m_BorderStyle = PropBag.ReadProperty(QStringLiteral("BorderStyle"), 2);
    m_BorderWidth = PropBag.ReadProperty(QStringLiteral("BorderWidth"), qint16(2));
}

void ScrollPanel::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("BackColor"), m_BackColor, quint32(kDefaultBack));
    PropBag.WriteProperty(QStringLiteral("BorderStyle"), qint32(m_BorderStyle), 2);
    PropBag.WriteProperty(QStringLiteral("BorderWidth"), m_BorderWidth, qint16(2));
}

// ---- Attaching the content ----------------------------------------------------------------

void ScrollPanel::Attach(PictureBox* ctl)
{
    // Earlier connections go first: attaching the same box twice would otherwise run the mouse
    // handlers twice for one event.
    for (const QMetaObject::Connection& c : m_ContentEvents)
        disconnect(c);
    m_ContentEvents.clear();
    m_Content = ctl;
    if (!ctl)
        Raise(91, QStringLiteral("Object variable or With block variable not set"));
    m_ContentEvents << connect(ctl, &IntrinsicControl::MouseDown, this,
                               [this](int& Button, int&, float& X, float& Y) { ContentMouseDown(Button, X, Y); });
    m_ContentEvents << connect(ctl, &IntrinsicControl::MouseMove, this,
                               [this](int& Button, int&, float& X, float& Y) { ContentMouseMove(Button, X, Y); });
    m_ContentEvents << connect(ctl, &IntrinsicControl::MouseUp, this,
                               [this](int& Button, int&, float&, float&) { ContentMouseUp(Button); });
    m_ContentEvents << connect(ctl, &PictureBox::Resize, this, [this] { Layout(); });

    // The content's window becomes a child of the viewport, which clips it.
    m_PrevParent = ctl->parentWidget();
    ctl->setParent(&pView);
    ctl->Move(0, 0);
    SetMouseIcon(ctl, curMove.Picture().Image());
    SetMousePointer(ctl, vbCustom);
    // Must come before Layout, which subtracts the viewport's pixel sizes from the content's. The
    // drag handlers also count on X and Y in pixels.
    ctl->SetScaleMode(vbPixels);
    Layout();
    UpdatePos();
}

void ScrollPanel::Detach()
{
    if (!m_Content)
        Raise(91, QStringLiteral("Object variable or With block variable not set"));
    // m_PrevParent is null if that widget was destroyed after Attach; the content then ends up
    // without a parent.
    m_Content->setParent(m_PrevParent);
    for (const QMetaObject::Connection& c : m_ContentEvents)
        disconnect(c);
    m_ContentEvents.clear();
    m_Content = nullptr;
}

// ---- Layout -------------------------------------------------------------------------------

void ScrollPanel::UserControl_Resize()
{
    Layout();
}

// One placement of the bars, the corner box and the viewport with the bars' current sizes.
void ScrollPanel::Place(int mx, int my)
{
    // For a panel of 200 by 150 with both bars 17 thick and margins of 2, the vertical bar lands
    // at x 181 with height 131, the horizontal bar at y 131 with width 181, the corner box at
    // (181, 131), and the viewport gets 179 by 129. A hidden bar takes nothing from the viewport.
    const double W = ScaleWidth();
    const double H = ScaleHeight();
    const double VW = VScroll.Width();
    const double HH = HScroll.Height();
    TryStep([&] { VScroll.Move(W - VW - mx, 2, VW, H - HH - my); });
    TryStep([&] { HScroll.Move(2, H - HH - my, W - VW - mx, HH); });
    TryStep([&] { pCorner.Move(W - VW - mx, H - HH - my, VW, HH); });
    TryStep([&] {
        pView.Move(2, 2, W - (VScroll.Visible() ? VW : 0) - 4, H - (HScroll.Visible() ? HH : 0) - 4);
    });
}

void ScrollPanel::Layout()
{
    const double W = ScaleWidth();
    const double H = ScaleHeight();
    int mx = 2;
    int my = 2;
    // This first placement gives the viewport a current size, without which the overflow below
    // would be measured against the size before the resize.
    Place(mx, my);
    TryStep([&] { m_Edge = {0, 0, CLng(W), CLng(H)}; });
    // An arrow of a bar moves the content a twentieth of the panel, not a single pixel: a few
    // clicks bring the next lines of the content into view.
    TryStep([&] { VScroll.SetSmallChange(std::max(1, CInt(H) / 20)); });
    TryStep([&] { HScroll.SetSmallChange(std::max(1, CInt(W) / 20)); });
    TryStep([&] { HScroll.SetLargeChange(CInt(W)); });
    TryStep([&] { VScroll.SetLargeChange(CInt(H)); });

    // Overflows in pixels, measured against the viewport of the first placement.
    double dX = 0;
    double dY = 0;
    if (m_Content) {
        dX = m_Content->ScaleWidth() - pView.ScaleWidth();
        dY = m_Content->ScaleHeight() - pView.ScaleHeight();
    }

    // Content that fits needs no bar: besides being hidden it gets width 0 and margin 1, so that
    // the second placement and the corner test below count it as gone.
    if (dY <= 0) {
        TryStep([&] { VScroll.SetMax(1); });
        TryStep([&] { VScroll.SetLeft(W); });
        mx = 1;
        TryStep([&] { VScroll.SetWidth(0); });
        VScroll.SetVisible(false);
    } else {
        VScroll.SetVisible(true);
        // The range is the overflow itself, so one step of the value is one pixel: content 500
        // high in a viewport of 129 gives a Max of 371.
        TryStep([&] { VScroll.SetMax(CInt(dY)); });
        TryStep([&] { VScroll.SetWidth(kBarThickness); });
        mx = 2;
    }
    if (dX <= 0) {
        TryStep([&] { HScroll.SetMax(1); });
        TryStep([&] { HScroll.SetHeight(0); });
        my = 1;
        HScroll.SetVisible(false);
    } else {
        TryStep([&] { HScroll.SetMax(CInt(dX)); });
        HScroll.SetVisible(true);
        TryStep([&] { HScroll.SetHeight(kBarThickness); });
        my = 2;
    }
    // Repeated because the bars may have appeared, vanished or changed thickness since the first
    // placement.
    Place(mx, my);
    pCorner.SetVisible(HScroll.Height() >= 5 && VScroll.Width() >= 5);
    emit Resize();
}

// ---- Scrolling and dragging ---------------------------------------------------------------

void ScrollPanel::UpdatePos()
{
    // During a drag ContentMouseMove has already placed the content; the bar changes it causes
    // must not place it again from rounded values.
    if (m_Dragging)
        return;
    if (m_Content) {
        // The content moves against the bars, hence the minus signs: at 15 twips to a pixel, a
        // value of 30 puts its left edge at -450.
        TryStep([&] {
            m_Content->Move(-HScroll.Value() * double(TwipsPerPixelX), -VScroll.Value() * double(TwipsPerPixelY));
        });
    }
    pView.Refresh();
    emit Scroll();
}

void ScrollPanel::ContentMouseDown(int Button, float X, float Y)
{
    if (Button != 1)
        return;
    m_Dragging = true;
    m_PressX = CLng(X);
    m_PressY = CLng(Y);
    SetMousePointer(m_Content, vbSizePointer);
}

// X and Y are relative to the content, which moves along, so the distance from the press point is
// what is still to be made up and is added to the current position. Pressed at 100 with the
// pointer now at 90, the content goes 10 pixels left.
void ScrollPanel::ContentMouseMove(int Button, float X, float Y)
{
    if (Button != 1 || !m_Content)
        return;
    PictureBox& c = *m_Content;
    const double tx = TwipsPerPixelX;
    const double ty = TwipsPerPixelY;
    // The pointer's offset is in the content's pixels; it is turned into the host's units so that
    // the content follows the pointer one to one.
    double newLeft = c.Left() + ScaleX(X - m_PressX, vbPixels, c.ContainerScaleMode());
    double newTop = c.Top() + ScaleY(Y - m_PressY, vbPixels, c.ContainerScaleMode());
    // Keeps the content between -1 and the end of the bar's range: with a Max of 371 and 15 twips
    // to a pixel, -6000 becomes -5565. At -1 the bar's value still rounds to 0.
    if (newLeft >= -1)
        newLeft = -1;
    else if (newLeft <= -(HScroll.Max() * tx))
        newLeft = float(-(HScroll.Max() * tx));
    if (newTop >= -1)
        newTop = -1;
    else if (newTop <= -(VScroll.Max() * ty))
        newTop = float(-(VScroll.Max() * ty));
    TryStep([&] { c.SetLeft(newLeft); });
    TryStep([&] { c.SetTop(newTop); });
    // Read back from the content after the move, so the bars show where it really is.
    TryStep([&] { HScroll.SetValue(CInt(-c.Left() / tx)); });
    TryStep([&] { VScroll.SetValue(CInt(-c.Top() / ty)); });
}

void ScrollPanel::ContentMouseUp(int Button)
{
    if (Button != 1)
        return;
    m_Dragging = false;
    if (m_Content)
        SetMousePointer(m_Content, vbCustom);
}

// ---- Painting -----------------------------------------------------------------------------

void ScrollPanel::UserControl_Paint()
{
    // DrawEdge works on a copy, so m_Edge keeps the rectangle that Layout computed, whatever the
    // call does to its argument.
    Rect edge = m_Edge;
    Surface().DrawEdge(edge, unsigned(m_BorderStyle), BF_RECT);
}

}  // namespace zeltan
