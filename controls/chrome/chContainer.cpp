/*
 * Frames child content with four nested rectangles, drawn by Shape constituents over the base
 * control's back colour. The shapes and the base hold the state themselves: getters, setters and
 * the property bag code work straight on them, so there is no second copy to keep in step. The
 * setters also report through PropertyChanged, while loading from a bag does not.
 * UserControl_Resize alone places the shapes, each one pixel inside the one before.
 */
#include "controls/chrome/chContainer.h"

#include "platform/runtime/RunError.h"

#include <functional>

namespace zeltan {

using namespace platform;

namespace {

// The design colour of the face; the bag's default is &HD8E9EC.
constexpr quint32 kDesignFace = 0x00F6F8F8;

// Gives an outline everything but its place: a one-pixel rectangle with neither back nor fill, so
// that the outlines nested inside it and the face stay visible.
void SetUpOutline(Shape& shape, quint32 color)
{
    shape.SetShapeKind(0);
    shape.SetBackStyle(0);
    shape.SetFillStyle(1);
    shape.SetBorderStyle(1);
    shape.SetBorderWidth(1);
    shape.SetBorderColor(color);
}

}  // namespace

chContainer::chContainer(QWidget* parent) : UserControl(parent), br2(this), br1(this), ibr(this), bri2(this)
{
    // A frame round other controls: the keyboard goes to them, never to the frame (no Tab stop).
    SetCanGetFocus(false);
    br2.SetName(QStringLiteral("br2"));
    br1.SetName(QStringLiteral("br1"));
    ibr.SetName(QStringLiteral("ibr"));
    bri2.SetName(QStringLiteral("bri2"));
    SetUpOutline(br2, 0x00D0E0E3);
    SetUpOutline(br1, 0x00BFCED0);
    SetUpOutline(ibr, 0x00808080);
    SetUpOutline(bri2, 0x00FFFFFF);
    AddConstituents(this, {&br2, &br1, &ibr, &bri2});
    // UserControl_Resize hands pixel numbers to Move, so the control has to start out in pixels.
    UserControl::SetScaleMode(vbPixels);
    // Lasts until a bag is read: without a BackColor entry the read puts &HD8E9EC in its place.
    UserControl::SetBackColor(kDesignFace);
}

quint32 chContainer::BorderColor() const { return ibr.BorderColor(); }

void chContainer::SetBorderColor(quint32 value)
{
    ibr.SetBorderColor(value);
    PropertyChanged(QStringLiteral("BorderColor"));
}

int chContainer::ScaleMode() const { return UserControl::ScaleMode(); }

void chContainer::SetScaleMode(int value)
{
    // The scale mode is a 16-bit value.
    if (value < -32768 || value > 32767)
        Raise(errOverflow, ErrorDescription(errOverflow));
    // 32767 gets here and is stored; 32768 raises the overflow error before anything has changed.
    UserControl::SetScaleMode(value);
    PropertyChanged(QStringLiteral("ScaleMode"));
}

quint32 chContainer::BackColor() const { return UserControl::BackColor(); }

void chContainer::SetBackColor(quint32 value)
{
    UserControl::SetBackColor(value);
    PropertyChanged(QStringLiteral("BackColor"));
}

quint32 chContainer::InsideBorderColor() const { return bri2.BorderColor(); }

void chContainer::SetInsideBorderColor(quint32 value)
{
    bri2.SetBorderColor(value);
    PropertyChanged(QStringLiteral("InsideBorderColor"));
}

quint32 chContainer::ShadowColor1() const { return br1.BorderColor(); }

void chContainer::SetShadowColor1(quint32 value)
{
    br1.SetBorderColor(value);
    PropertyChanged(QStringLiteral("ShadowColor1"));
}

quint32 chContainer::ShadowColor2() const { return br2.BorderColor(); }

void chContainer::SetShadowColor2(quint32 value)
{
    br2.SetBorderColor(value);
    PropertyChanged(QStringLiteral("ShadowColor2"));
}

void chContainer::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    ibr.SetBorderColor(PropBag.ReadProperty(QStringLiteral("BorderColor"), quint32(0x808080)));
    UserControl::SetScaleMode(PropBag.ReadProperty(QStringLiteral("ScaleMode"), 3));
    UserControl::SetBackColor(PropBag.ReadProperty(QStringLiteral("BackColor"), quint32(0xD8E9EC)));
    bri2.SetBorderColor(PropBag.ReadProperty(QStringLiteral("InsideBorderColor"), quint32(0xFFFFFF)));
    br1.SetBorderColor(PropBag.ReadProperty(QStringLiteral("ShadowColor1"), quint32(0xBFCED0)));
    br2.SetBorderColor(PropBag.ReadProperty(QStringLiteral("ShadowColor2"), quint32(0xD0E0E3)));
}

// A value equal to its default need not be stored, so each default here has to match the one in
// UserControl_ReadProperties; otherwise a control saved at one default would load with the other.
// The constructor's face colour differs from the BackColor default and is therefore stored.
void chContainer::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("BorderColor"), ibr.BorderColor(), quint32(0x808080));
    PropBag.WriteProperty(QStringLiteral("ScaleMode"), UserControl::ScaleMode(), 3);
    PropBag.WriteProperty(QStringLiteral("BackColor"), UserControl::BackColor(), quint32(0xD8E9EC));
    PropBag.WriteProperty(QStringLiteral("InsideBorderColor"), bri2.BorderColor(), quint32(0xFFFFFF));
    PropBag.WriteProperty(QStringLiteral("ShadowColor1"), br1.BorderColor(), quint32(0xBFCED0));
    PropBag.WriteProperty(QStringLiteral("ShadowColor2"), br2.BorderColor(), quint32(0xD0E0E3));
}

void chContainer::UserControl_Resize()
{
    // The control's size in pixels, whatever its scale mode.
    const int W = TwipsToPixelsX(UserControl::Width());
    const int H = TwipsToPixelsY(UserControl::Height());
    // Each step inward shifts the corner by 1 and takes 2 off both sizes, which keeps the right
    // and bottom gaps equal to the left and top ones. At 100 x 50, br1 is 98 x 48, ibr 96 x 46 and
    // bri2 94 x 44 at (3, 3). In a very small control the inner sizes turn negative: W = 4 gives
    // bri2 a width of -2.
    TryStep([&] { br2.Move(0, 0, W, H); });
    TryStep([&] { br1.Move(1, 1, W - 2, H - 2); });
    TryStep([&] { ibr.Move(2, 2, W - 4, H - 4); });
    TryStep([&] { bri2.Move(3, 3, W - 6, H - 6); });
}

}  // namespace zeltan
