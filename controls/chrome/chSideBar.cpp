#include "controls/chrome/chSideBar.h"

#include "platform/ui/Picture.h"
#include "platform/ui/Twips.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zeltan {

using namespace platform;

namespace {

constexpr quint32 kBorderDefaults[5] = {0x00C25418, 0x00D16D2B, 0x00E6C2A6, 0x00EED0B8, 0x00F4DAC5};
constexpr quint32 kDesignBackColor = 0x00FAE5D3;

// One scroll step: 15 pixels in twips.
constexpr double kStep = 15.0 * TwipsPerPixelX;

// Nearest 16-bit integer, halves to even. Overflows farther than the 16-bit range saturate, so a
// step still moves such content by a whole step.
qint16 ToInteger(double value)
{
    return qint16(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}

// Top, Height and Visible of a contained control, in twips.
double TopOf(const QWidget* w)
{
    if (auto* c = qobject_cast<const UserControl*>(w))
        return c->Top();
    return w->y() * double(TwipsPerPixelY);
}

double HeightOf(const QWidget* w)
{
    if (auto* c = qobject_cast<const UserControl*>(w))
        return c->Height();
    return w->height() * double(TwipsPerPixelY);
}

void SetTopOf(QWidget* w, double twips)
{
    if (auto* c = qobject_cast<UserControl*>(w))
        c->SetTop(twips);
    else
        w->move(w->x(), TwipsToPixelsY(twips));
}

}  // namespace

chSideBar::chSideBar(QWidget* parent) : UserControl(parent), timerMouse(this, 1, false)
{
    timerMouse.setObjectName(QStringLiteral("timerMouse"));
    bgUP = new PictureBox(this);
    bgDOWN = new PictureBox(this);
    const std::pair<PictureBox*, bool> arrows[] = {{bgUP, true}, {bgDOWN, false}};
    for (const auto& [box, up] : arrows) {
        box->SetName(up ? QStringLiteral("bgUP") : QStringLiteral("bgDOWN"));
        box->SetBorderStyle(0);
        box->SetScaleMode(vbPixels);
        box->Move(0, 0, 16, 16);
        box->SetPicture(ArrowPicture(up));
        box->SetVisible(false);
    }
    std::copy(std::begin(kBorderDefaults), std::end(kBorderDefaults), borderColors_.begin());
    AddConstituents(this, {bgUP, bgDOWN});
    UserControl::SetBackColor(kDesignBackColor);

    connect(&timerMouse, &Timer::Elapsed, this, &chSideBar::timerMouse_Timer);
    for (Arrow arrow : {Arrow::Up, Arrow::Down}) {
        PictureBox* box = ArrowBox(arrow);
        connect(box, &PictureBox::MouseDown, this, [this, arrow](int&, int&, float&, float&) { ArrowMouseDown(arrow); });
        connect(box, &PictureBox::MouseMove, this, [this, arrow](int&, int&, float&, float&) { ArrowMouseMove(arrow); });
        connect(box, &PictureBox::MouseUp, this, [this](int&, int&, float&, float&) { ArrowPressed = false; });
    }
}

// ---- Properties ---------------------------------------------------------------------------------

quint32 chSideBar::BackColor() const
{
    return UserControl::BackColor();
}

void chSideBar::SetBackColor(quint32 color)
{
    UserControl::SetBackColor(color);
    PropertyChanged(QStringLiteral("BackColor"));
}

quint32 chSideBar::BorderColor(int k) const
{
    return borderColors_[k - 1];
}

void chSideBar::SetBorderColor(int k, quint32 color)
{
    borderColors_[k - 1] = color;
    update();
    PropertyChanged(QStringLiteral("BorderColor%1").arg(k));
}

// The back colour is written twice with two different defaults, so it is always stored, and read
// twice the same way: an absent entry leaves &H8000000F.
void chSideBar::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    UserControl::SetBackColor(PropBag.ReadProperty(QStringLiteral("BackColor"), quint32(0x80000004)));
    UserControl::SetBackColor(PropBag.ReadProperty(QStringLiteral("BackColor"), quint32(0x8000000F)));
    for (int k = 0; k < 5; ++k)
        borderColors_[k] = PropBag.ReadProperty(QStringLiteral("BorderColor%1").arg(k + 1), kBorderDefaults[k]);
    update();
}

void chSideBar::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("BackColor"), BackColor(), quint32(0x80000004));
    PropBag.WriteProperty(QStringLiteral("BackColor"), BackColor(), quint32(0x8000000F));
    for (int k = 0; k < 5; ++k)
        PropBag.WriteProperty(QStringLiteral("BorderColor%1").arg(k + 1), borderColors_[k], kBorderDefaults[k]);
}

// ---- Layout -------------------------------------------------------------------------------------

void chSideBar::UserControl_Resize()
{
    update();
    CheckExceedControl();
    emit Resize();
}

// Line k (1 outermost) runs down the whole height in column W - k: one row of the five columns,
// stretched down the bar, so that each row costs one copy rather than five fills.
void chSideBar::UserControl_Paint()
{
    CheckExceedControl();
    const int W = width();
    const int H = height();
    if (H <= 0)
        return;
    QImage row(5, 1, QImage::Format_ARGB32);
    for (int k = 1; k <= 5; ++k)
        row.setPixel(5 - k, 0, ToQRgb(OleToRgb(borderColors_[k - 1])));
    Surface().DrawImage(W - 5, 0, 5, H, row);
}

void chSideBar::CheckExceedControl()
{
    bool above = false;
    bool below = false;
    for (const QWidget* c : ContainedControls()) {
        if (c->isHidden())
            continue;
        above = above || TopOf(c) < 0;
        below = below || TopOf(c) + HeightOf(c) > Height();
    }
    if (above) {
        bgUP->Move(ScaleWidth() - bgUP->Width(), 0);
        bgUP->SetVisible(true);
        bgUP->raise();
    } else {
        bgUP->SetVisible(false);
    }
    if (below) {
        bgDOWN->Move(ScaleWidth() - bgDOWN->Width(), ScaleHeight() - bgDOWN->Height());
        bgDOWN->SetVisible(true);
        bgDOWN->raise();
    } else {
        bgDOWN->SetVisible(false);
    }
}

// ---- Scrolling ----------------------------------------------------------------------------------

void chSideBar::MoveAll(double dy)
{
    for (QWidget* c : ContainedControls())
        SetTopOf(c, TopOf(c) + dy);
}

void chSideBar::MoveUpControls(qint16 n)
{
    MoveAll(-double(n));
    emit CtlsScroll();
}

void chSideBar::MoveDownControls(qint16 n)
{
    MoveAll(double(n));
    emit CtlsScroll();
}

// Moves the content down by a step, or less so that the topmost control lands at 0. Hidden
// controls count.
void chSideBar::ScrollUp()
{
    qint16 M = 0;
    for (const QWidget* c : ContainedControls())
        if (TopOf(c) < M)
            M = ToInteger(TopOf(c));
    if (M < 0) {
        if (M + kStep < 1)
            MoveAll(kStep);
        else
            MoveAll(-double(M));
    }
    CheckExceedControl();
    emit CtlsScroll();
}

// Moves the content up by a step, or less so that the lowest bottom edge lands on the bar's.
void chSideBar::ScrollDown()
{
    qint16 B = 0;
    for (const QWidget* c : ContainedControls()) {
        const double D = TopOf(c) + HeightOf(c) - Height();
        if (D > B)
            B = ToInteger(D);
    }
    if (B > 0) {
        if (B - kStep > 0)
            MoveAll(-kStep);
        else
            MoveAll(-double(B));
    }
    CheckExceedControl();
    emit CtlsScroll();
}

void chSideBar::Step(Arrow arrow)
{
    if (arrow == Arrow::Up)
        ScrollUp();
    else
        ScrollDown();
}

void chSideBar::UserControl_KeyDown(int& KeyCode, int&)
{
    if (KeyCode == 38)
        ScrollUp();
    else if (KeyCode == 40)
        ScrollDown();
}

// ---- Arrows -------------------------------------------------------------------------------------

void chSideBar::ArrowMouseDown(Arrow arrow)
{
    Step(arrow);
    ArrowPressed = true;
    ActiveArrow = arrow;
}

void chSideBar::ArrowMouseMove(Arrow arrow)
{
    ActiveArrow = arrow;
    timerMouse.SetEnabled(true);
}

// Auto-repeat of a held arrow and the hover-out poll of the arrows.
void chSideBar::timerMouse_Timer()
{
    if (InsideInclusive(GetWindowRect(ArrowBox(ActiveArrow)), GetCursorPos())) {
        if (ArrowPressed)
            Step(ActiveArrow);
        return;
    }
    timerMouse.SetEnabled(false);
}

}  // namespace zeltan
