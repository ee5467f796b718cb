/*
 * Decorates a panel with two gradient strips and a border shape. The strip pictures are built in
 * the constructor, one pixel wide, and stretched; later resizes change only places and widths. The
 * border colour lives in the shape and is the one value kept in the property bag. On a resize the
 * listeners hear first, then the strips and the border are laid out.
 */
#include "controls/chrome/chSContainer.h"

#include "platform/runtime/RunError.h"

#include <QImage>
#include <functional>

namespace zeltan {

using namespace platform;

namespace {

// Serves as an OLE colour and as a COLORREF, both laid out &H00BBGGRR: red 236, green 233, blue
// 216.
constexpr quint32 kFace = 0x00D8E9EC;
constexpr quint32 kDefaultBorder = 0x0030A0B8;

// A one-pixel-wide vertical gradient between two RGB colours, top to bottom.
Picture Strip(int height, COLORREF top, COLORREF bottom)
{
    QImage image(1, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Runs from 0 on the first row to exactly 1 on the last; a single row takes the top colour
        // and avoids a division by zero.
        const double t = height > 1 ? double(y) / (height - 1) : 0.0;
        // Adding 0.5 before the cut to int rounds to nearest. In the top strip's middle row, t = 3
        // / 6, red goes from 255 towards 236: 245.5 + 0.5 gives 246.
        const auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
        image.setPixel(0, y, ToQRgb(RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                                        mix(GetBValue(top), GetBValue(bottom)))));
    }
    return Picture(image);
}

}  // namespace

// Top strip: a soft white sheen fading into the face.
Picture chSContainer::TopStripPicture()
{
    return Strip(7, RGB(255, 255, 255), kFace);
}

// Bottom strip: the face darkening towards the bottom edge.
Picture chSContainer::BottomStripPicture()
{
    return Strip(13, kFace, RGB(214, 208, 184));
}

chSContainer::chSContainer(QWidget* parent)
    : UserControl(parent), shapeBorder(this), imgBGBottom(this), imgBGTop(this)
{
    // A strip that holds other controls: the keyboard goes to them, never to the strip (no Tab stop).
    SetCanGetFocus(false);
    UserControl::SetScaleMode(vbPixels);
    UserControl::SetBackColor(kFace);

    shapeBorder.SetName(QStringLiteral("shapeBorder"));
    shapeBorder.SetShapeKind(0);
    shapeBorder.SetBackStyle(0);
    shapeBorder.SetFillStyle(1);
    shapeBorder.SetBorderStyle(1);
    shapeBorder.SetBorderWidth(1);
    shapeBorder.SetBorderColor(kDefaultBorder);

    imgBGTop.SetName(QStringLiteral("imgBGTop"));
    imgBGTop.SetStretch(true);
    imgBGTop.SetPicture(TopStripPicture());
    // The 7-row picture is squeezed into 6 rows. The width of 1 holds only until the first resize.
    imgBGTop.Move(0, 1, 1, 6);          // 90 twips high

    imgBGBottom.SetName(QStringLiteral("imgBGBottom"));
    imgBGBottom.SetStretch(true);
    imgBGBottom.SetPicture(BottomStripPicture());
    // Only the height of 20 lasts: UserControl_Resize works out the top from it and sets the
    // width.
    imgBGBottom.Move(0, 0, 1, 20);      // 300 twips high

    // The strips span the full width, including the border's left and right columns, so the border
    // has to lie above them.
    AddConstituents(this, {&shapeBorder, &imgBGBottom, &imgBGTop});
}

quint32 chSContainer::BorderColor() const { return shapeBorder.BorderColor(); }

void chSContainer::SetBorderColor(quint32 value)
{
    shapeBorder.SetBorderColor(value);
    PropertyChanged(QStringLiteral("BorderColor"));
}

void chSContainer::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    shapeBorder.SetBorderColor(PropBag.ReadProperty(QStringLiteral("BorderColor"), quint32(kDefaultBorder)));
}

void chSContainer::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("BorderColor"), shapeBorder.BorderColor(), quint32(kDefaultBorder));
}

void chSContainer::UserControl_Resize()
{
    emit Resize();
    // Read after the signal, so a size changed by a directly connected handler is the one laid
    // out.
    const int W = TwipsToPixelsX(UserControl::Width());
    const int H = TwipsToPixelsY(UserControl::Height());
    TryStep([&] { imgBGTop.Move(0, 1, W); });
    // The extra 1 leaves the last row to the border: at H = 50 the strip starts at 29 and fills
    // rows 29 to 48.
    TryStep([&] { imgBGBottom.Move(0, H - imgBGBottom.Height() - 1, W); });
    TryStep([&] { shapeBorder.Move(0, 0, W, H); });
}

}  // namespace zeltan
