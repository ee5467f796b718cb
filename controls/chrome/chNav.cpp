#include "controls/chrome/chNav.h"

#include <cmath>
#include <cstdlib>

namespace zeltan {

using namespace platform;

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 25;
constexpr int kButtonWidth = 23;
constexpr int kButtonLeft[4] = {10, 34, 67, 92};
const char* const kToolTips[4] = {"Display First List", "Display Previous List", "Display Next List",
                                  "Display Last List"};
const char* const kKeys[4] = {"FirstEnable", "PreviousEnable", "NextEnable", "LastEnable"};

constexpr COLORREF kFrame = RGB(150, 170, 200);
constexpr COLORREF kGlyph = RGB(40, 72, 128);
constexpr COLORREF kGlyphDisabled = RGB(168, 176, 188);

COLORREF Blend(COLORREF a, COLORREF b, double t)
{
    const auto channel = [t](int x, int y) { return int(std::nearbyint(x + (y - x) * t)); };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

// The strip's ground at row y: a light top row, a vertical gradient and a darker bottom row.
COLORREF Ground(int y)
{
    if (y == 0)
        return RGB(250, 252, 255);
    if (y == kHeight - 1)
        return kFrame;
    return Blend(RGB(236, 242, 250), RGB(206, 220, 238), double(y - 1) / (kHeight - 3));
}

Picture Background()
{
    Gdi dc(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        dc.Line(0, y, kWidth, y, Ground(y));
    dc.Line(0, 0, 0, kHeight, kFrame);
    dc.Line(kWidth - 1, 0, kWidth - 1, kHeight, kFrame);
    return Picture(dc.Image());
}

// A button picture: the ground (or the hot highlight) and the glyph of button i, a triangle nine
// rows high pointing left for First and Previous, right for Next and Last, with a bar at the far
// side for First and Last.
Picture Button(int i, bool hot, COLORREF glyph)
{
    Gdi dc(kButtonWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        dc.Line(0, y, kButtonWidth, y, Ground(y));
    if (hot) {
        for (int y = 2; y < kHeight - 2; ++y)
            dc.Line(1, y, kButtonWidth - 1, y, Blend(RGB(255, 240, 176), RGB(250, 198, 90), double(y - 2) / (kHeight - 5)));
        dc.SelectObject(CreatePen(PS_SOLID, 1, RGB(204, 148, 52)));
        dc.SelectObject(NullBrush());
        dc.RoundRect(0, 1, kButtonWidth, kHeight - 1, 4, 4);
    }
    const bool left = i < 2;
    const int tip = (i == 0) ? 10 : (i == 3) ? 8 : 9;
    for (int y = 8; y <= 16; ++y) {
        const int d = std::abs(y - 12);
        if (left)
            dc.Line(tip + d, y, tip + 5, y, glyph);
        else
            dc.Line(tip, y, tip + 5 - d, y, glyph);
    }
    if (i == 0)
        for (int x = 7; x <= 8; ++x)
            dc.Line(x, 8, x, 17, glyph);
    if (i == 3)
        for (int x = 14; x <= 15; ++x)
            dc.Line(x, 8, x, 17, glyph);
    return Picture(dc.Image());
}

}  // namespace

chNav::chNav(QWidget* parent) : UserControl(parent), timerMouse(this, 1, false)
{
    timerMouse.setObjectName(QStringLiteral("timerMouse"));
    imgBG = new Image(this);
    imgBG->SetName(QStringLiteral("imgBG"));
    imgBG->SetPicture(Background());
    imgBG->Move(0, 0);
    for (int i = 0; i < 4; ++i) {
        ilNormal.Add(Button(i, false, kGlyph));
        ilHot.Add(Button(i, true, kGlyph));
        ilDis.Add(Button(i, false, kGlyphDisabled));
    }
    for (int i = 0; i < 4; ++i) {
        auto* box = new PictureBox(this);
        box->SetName(QStringLiteral("imgNav(%1)").arg(i));
        box->SetBorderStyle(0);
        box->SetScaleMode(vbPixels);
        box->Move(kButtonLeft[i], 0, kButtonWidth, kHeight);
        box->SetToolTipText(QString::fromLatin1(kToolTips[i]));
        box->SetPicture(ilNormal.ListImages(i + 1));
        imgNav[i] = box;
        connect(box, &PictureBox::MouseDown, this, [this, i](int&, int&, float&, float&) { imgNav_MouseDown(i); });
        connect(box, &PictureBox::MouseMove, this, [this, i](int&, int&, float&, float&) { imgNav_MouseMove(i); });
        connect(box, &PictureBox::MouseUp, this, [this, i](int&, int&, float&, float&) { imgNav_MouseUp(i); });
    }
    AddConstituents(this, {imgBG, imgNav[0], imgNav[1], imgNav[2], imgNav[3]});
    connect(&timerMouse, &Timer::Elapsed, this, &chNav::timerMouse_Timer);
}

// ---- Properties ---------------------------------------------------------------------------------

void chNav::SetEnable(int i, bool on)
{
    m_Enable[i] = on;
    imgNav[i]->SetEnabled(on);
    RefreshButtons();
    PropertyChanged(QString::fromLatin1(kKeys[i]));
}

void chNav::RefreshButtons()
{
    for (int i = 0; i < 4; ++i)
        ShowRest(i);
}

// Button i at rest: its normal picture, or its disabled one.
void chNav::ShowRest(int i)
{
    imgNav[i]->SetPicture((imgNav[i]->Enabled() ? ilNormal : ilDis).ListImages(i + 1));
}

void chNav::UserControl_InitProperties()
{
    m_Enable = {true, true, true, true};
}

// Read twice: into the buttons' enabled states, then into the stored values. The pictures follow
// when the control is shown.
void chNav::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    for (int i = 0; i < 4; ++i)
        imgNav[i]->SetEnabled(PropBag.ReadProperty(QString::fromLatin1(kKeys[i]), true));
    for (int i = 0; i < 4; ++i)
        m_Enable[i] = PropBag.ReadProperty(QString::fromLatin1(kKeys[i]), true);
}

void chNav::UserControl_WriteProperties(PropertyBag& PropBag)
{
    for (int i = 0; i < 4; ++i)
        PropBag.WriteProperty(QString::fromLatin1(kKeys[i]), m_Enable[i], true);
}

// ---- Size and showing ---------------------------------------------------------------------------

// Whatever size the host gives, the control takes the size of its background picture.
void chNav::UserControl_Resize()
{
    SetScaleMode(vbPixels);
    SetWidth(ScaleX(imgBG->Width(), vbPixels, vbTwips));
    SetHeight(ScaleY(imgBG->Height(), vbPixels, vbTwips));
}

void chNav::UserControl_Show()
{
    RefreshButtons();
}

// ---- Mouse --------------------------------------------------------------------------------------

void chNav::imgNav_MouseDown(int i)
{
    ShowRest(i);
    pressed_ = true;
}

void chNav::imgNav_MouseMove(int i)
{
    for (int j = 0; j < 4; ++j)
        if (j != i)
            ShowRest(j);
    if (!imgNav[i]->Enabled())
        return;
    // While a button is held, the button keeps the picture set when it went down.
    if (!pressed_)
        imgNav[i]->SetPicture(ilHot.ListImages(i + 1));
    hovered_ = qint16(i);
    timerMouse.SetEnabled(true);
}

void chNav::imgNav_MouseUp(int i)
{
    ShowRest(i);
    if (InsideInclusive(GetWindowRect(imgNav[i]), GetCursorPos())) {
        qint16 Index = qint16(i);
        emit Click(Index);
    }
    pressed_ = false;
}

// Hover-out poll of the hovered button.
void chNav::timerMouse_Timer()
{
    if (InsideInclusive(GetWindowRect(imgNav[hovered_]), GetCursorPos()))
        return;
    timerMouse.SetEnabled(false);
    ShowRest(hovered_);
}

}  // namespace zeltan
