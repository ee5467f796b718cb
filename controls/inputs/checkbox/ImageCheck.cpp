/*
 * Paints a check box and its caption onto a surface filled with the mask colour, then cuts the
 * window to the pixels that differ from it. Two pictures carry the state: LoadTick puts the
 * coloured tick into store_, and ShowForState picks displayed_ from store_ or the stock images.
 * Redraw paints displayed_, so a change of state must run these three in that order. Clicks and
 * Space both pass through UserControl_Click, which sets the value and then raises Click.
 */
#include "controls/inputs/checkbox/ImageCheck.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/MaskRegion.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <algorithm>

namespace zeltan {

using namespace platform;

namespace {

// A tick from (x0, ym) down to (xm, yb) and up to (x1, y0), thick pixels.
void Tick(Gdi& dc, int x0, int ym, int xm, int yb, int x1, int y0, int thick, COLORREF c)
{
    // Each pass draws both strokes one pixel lower. The end point is set separately, so the tick
    // reaches x1 even if a line stops short of its last pixel.
    for (int t = 0; t < thick; ++t) {
        dc.Line(x0, ym + t, xm, yb + t, c);
        dc.Line(xm, yb + t, x1, y0 + t, c);
        dc.SetPixel(x1, y0 + t, c);
    }
}

QImage Transparent(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// Draws an opaque picture onto a transparent one, leaving the margin clear.
QImage Compose(const QImage& drawn, QRect keep)
{
    // Only pixels inside keep are copied, and they are made fully opaque. keep must lie within the
    // drawn picture, as its bounds are not checked here.
    QImage out = Transparent(drawn.width(), drawn.height());
    for (int y = keep.top(); y <= keep.bottom(); ++y)
        for (int x = keep.left(); x <= keep.right(); ++x)
            out.setPixel(x, y, drawn.pixel(x, y) | 0xFF000000u);
    return out;
}

}  // namespace

Picture ImageCheck::Stock(StockImage image)
{
    switch (image) {
    case imgBlankCheck:
    case imgRedCheck: {
        Gdi dc(24, 24);
        dc.FillRect({3, 3, 21, 21}, CreateSolidBrush(RGB(255, 255, 255)));
        // Light-blue shading at the upper left, grey shadow at the lower right.
        dc.Line(3, 3, 21, 3, RGB(170, 200, 235));
        dc.Line(3, 3, 3, 21, RGB(170, 200, 235));
        dc.Line(4, 4, 20, 4, RGB(210, 226, 246));
        dc.Line(4, 4, 4, 20, RGB(210, 226, 246));
        dc.Line(3, 20, 21, 20, RGB(160, 160, 160));
        dc.Line(20, 3, 20, 21, RGB(160, 160, 160));
        dc.Line(4, 21, 22, 21, RGB(200, 200, 200));
        dc.Line(21, 4, 21, 22, RGB(200, 200, 200));
        // Despite its name, this image's tick is drawn in a green.
        if (image == imgRedCheck)
            Tick(dc, 6, 11, 10, 15, 19, 5, 3, RGB(40, 170, 40));
        // QRect takes a width and height: 19 from 3 covers pixels 3 to 21, which takes in the
        // shadow lines at 21.
        return Picture(Compose(dc.Image(), QRect(3, 3, 19, 19)));
    }
    case imgGreenCheck:
    case imgBlueCheck: {
        Gdi dc(16, 16);
        dc.FillRect({0, 0, 16, 16}, CreateSolidBrush(RGB(255, 36, 255)));
        dc.FillRect({2, 2, 14, 14}, CreateSolidBrush(RGB(255, 255, 255)));
        dc.FrameRect({2, 2, 14, 14}, CreateSolidBrush(RGB(0, 0, 0)));
        Tick(dc, 4, 7, 6, 9, 11, 4, 2, image == imgGreenCheck ? RGB(0, 220, 0) : RGB(0, 60, 230));
        return Picture(dc.Image());
    }
    case imgGrayChecked:
    case imgGrayUnChecked: {
        Gdi dc(21, 17);
        dc.FillRect({3, 1, 18, 16}, CreateSolidBrush(RGB(236, 236, 236)));
        dc.FrameRect({3, 1, 18, 16}, CreateSolidBrush(RGB(150, 150, 150)));
        if (image == imgGrayChecked)
            Tick(dc, 6, 7, 9, 10, 15, 4, 2, RGB(140, 140, 140));
        return Picture(Compose(dc.Image(), QRect(3, 1, 15, 15)));
    }
    }
    // A value outside the enumeration gives a null picture, which Redraw skips.
    return {};
}

ImageCheck::ImageCheck(QWidget* parent) : UserControl(parent)
{
    SetAutoRedraw(true);
    LoadClassicFonts();
    // Whatever is not painted over keeps this colour and is cut out of the window in Redraw.
    UserControl::SetBackColor(kMaskColor);
    UserControl::SetFont(MakeFont(QStringLiteral("Tahoma"), 8.25));
    resize(292, 45);
    displayed_ = Stock(imgBlankCheck);
}

void ImageCheck::LoadTick()
{
    // store_ is left alone when the box is disabled or not at 1; it then still holds the tick
    // loaded last, or nothing if none was loaded.
    if (!enabled_ || value_ != 1)
        return;
    switch (checkColor_) {
    case 0: store_ = Stock(imgRedCheck); break;
    case 1: store_ = Stock(imgGreenCheck); break;
    case 2: store_ = Stock(imgBlueCheck); break;
    default: break;   // the tick loaded last stays
    }
}

// Chooses displayed_ without painting it. With the flag set, any non-zero value counts as checked;
// without it only 1 does, and values other than 0 and 1 keep the current image. For value 2 on a
// disabled box, true shows the gray tick while false changes nothing.
void ImageCheck::ShowForState(bool anyNonZeroChecked)
{
    const bool checked = anyNonZeroChecked ? value_ != 0 : value_ == 1;
    if (!anyNonZeroChecked && value_ != 0 && value_ != 1)
        return;
    if (enabled_)
        displayed_ = checked ? store_ : Stock(imgBlankCheck);
    else
        displayed_ = Stock(checked ? imgGrayChecked : imgGrayUnChecked);
}

void ImageCheck::Redraw()
{
    Cls();
    Gdi& dc = Surface();
    if (!displayed_.IsNull())
        dc.DrawImage(0, 0, 0, 0, displayed_.Image());
    // The caption starts at pixel 25, clear of the widest stock image, which is 24 pixels.
    Rect r{25, 4, dc.Width(), dc.Height()};
    // With the keyboard the caption stands on the keyboard's mark, as a selected item does (the box
    // is too low for a band round its text), in the colour that stands out from what lies around;
    // a box without a caption is ringed by the mark. Its pixels differ from the mask colour, so
    // the window's shape shows them.
    if (hasFocus() && !caption_.isEmpty()) {
        Rect text = r;
        // DT_CALCRECT only measures: it fits the rectangle to the caption and draws nothing. The
        // band is then widened by the mark's width and held within the surface.
        dc.DrawText(caption_, text, DT_CALCRECT);
        const Rect band{text.left - kFocusMarkWidth, std::max(text.top - kFocusMarkWidth, 0),
                        std::min(text.right + kFocusMarkWidth, dc.Width()), std::min(text.bottom + kFocusMarkWidth, dc.Height())};
        const COLORREF mark = dc.FocusMarkColourFor(band, Ground());
        dc.FillRect(band, CreateSolidBrush(mark));
        const COLORREF before = dc.SetTextColor(FromQRgb(FocusMarkColour({ToQRgb(mark)})));
        dc.DrawText(caption_, r, 0);
        dc.SetTextColor(before);
    } else {
        dc.DrawText(caption_, r, 0);
        if (hasFocus())
            dc.DrawFocusMark({0, 0, dc.Width(), dc.Height()}, Ground());
    }
    // Must come after all the drawing, since the window's shape is read from the finished pixels.
    // Anything painted later outside that shape would not show.
    const Region shape = RegionFromMaskColor(dc.Image(), kMaskColor);
    SetWindowRgn(this, &shape, true);
}

void ImageCheck::SetCaption(const QString& caption)
{
    caption_ = caption;
    PropertyChanged(QStringLiteral("Caption"));
    Redraw();
}

void ImageCheck::SetCheckColor(short color)
{
    checkColor_ = color;
    LoadTick();
    // LoadTick changes only store_, so a tick already on show has to be replaced here.
    if (enabled_ && value_ == 1)
        displayed_ = store_;
    PropertyChanged(QStringLiteral("CheckColor"));
    Redraw();
}

void ImageCheck::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    // Setting the same value again reloads the tick and image under the new enabled_, and also
    // reports Value as changed.
    Setvalue(value_);
    // Setvalue keeps the old image for values other than 0 and 1; this call gives those an image
    // that fits the enabled state too.
    ShowForState(true);
    LoadTick();
    PropertyChanged(QStringLiteral("Enabled"));
    Redraw();
}

void ImageCheck::SetFont(const QFont& font)
{
    UserControl::SetFont(font);
    PropertyChanged(QStringLiteral("Font"));
    Redraw();
}

void ImageCheck::SetForeColor(quint32 oleColor)
{
    UserControl::SetForeColor(oleColor);
    PropertyChanged(QStringLiteral("ForeColor"));
    Redraw();
}

void ImageCheck::Setvalue(short v)
{
    value_ = v;
    // The tick is loaded first because ShowForState copies store_ into displayed_.
    LoadTick();
    ShowForState(false);
    PropertyChanged(QStringLiteral("Value"));
    Redraw();
}

void ImageCheck::UserControl_InitProperties()
{
    caption_ = Ambient().DisplayName;
    QFont font = UserControl::Font();
    font.setPointSizeF(10);
    font.setBold(true);
    UserControl::SetFont(font);
    // Runs last so that its redraw, which also picks the image, already uses the caption and font
    // set above.
    SetEnabled(true);
}

void ImageCheck::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    SetCaption(PropBag.ReadProperty(QStringLiteral("Caption"), Ambient().DisplayName));
    // The colour and the enabled state are read before the value, because Setvalue loads the tick
    // from them: CheckColor 2 with Value 1 ends on imgBlueCheck.
    SetCheckColor(PropBag.ReadProperty(QStringLiteral("CheckColor"), qint16(0)));
    SetEnabled(PropBag.ReadProperty(QStringLiteral("Enabled"), true));
    Setvalue(PropBag.ReadProperty(QStringLiteral("Value"), qint16(0)));
    UserControl::SetFont(PropBag.ReadProperty(QStringLiteral("Font"), Ambient().Font));
    UserControl::SetForeColor(PropBag.ReadProperty(QStringLiteral("ForeColor"), Ambient().ForeColor));
    // Font and colour went straight to the base class, past this class's own setters and their
    // redraws, so the caption is painted once more here.
    Redraw();
}

void ImageCheck::UserControl_WriteProperties(PropertyBag& PropBag)
{
    // These defaults have to stay equal to those in UserControl_ReadProperties, so that an omitted
    // property reads back unchanged.
    PropBag.WriteProperty(QStringLiteral("Caption"), caption_, Ambient().DisplayName);
    PropBag.WriteProperty(QStringLiteral("CheckColor"), checkColor_, qint16(0));
    PropBag.WriteProperty(QStringLiteral("Enabled"), enabled_, true);
    PropBag.WriteProperty(QStringLiteral("Value"), value_, qint16(0));
    PropBag.WriteProperty(QStringLiteral("Font"), UserControl::Font(), Ambient().Font);
    PropBag.WriteProperty(QStringLiteral("ForeColor"), UserControl::ForeColor(), Ambient().ForeColor);
}

void ImageCheck::UserControl_Resize()
{
    // Values other than 0 and 1 count as checked here, as in SetEnabled. The redraw then cuts the
    // window's shape anew for the new size.
    ShowForState(true);
    Redraw();
}

void ImageCheck::UserControl_GotFocus() { Redraw(); }

void ImageCheck::UserControl_LostFocus() { Redraw(); }

// Space flips the box as a click does, once for a key held down.
void ImageCheck::keyPressEvent(QKeyEvent* event)
{
    // Space with Shift, Ctrl or Alt goes to the base class; the keypad flag alone does not count
    // as a modifier.
    if (event->key() != Qt::Key_Space || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        UserControl::keyPressEvent(event);
        return;
    }
    // Repeats are accepted too, so a held Space does not travel on to the parent widget.
    event->accept();
    if (!event->isAutoRepeat())
        platform::Dispatch([this] { UserControl_Click(); });
}

void ImageCheck::UserControl_Click()
{
    // enabled_ is this class's own flag and SetEnabled does not disable the widget itself, so
    // clicks can still arrive and are refused here.
    if (!enabled_)
        return;
    // Any value other than 1 becomes 1, so 2 goes to 1 and not to 0. The value changes before
    // Click is raised.
    Setvalue(value_ != 1 ? 1 : 0);
    emit Click();
    Redraw();
}

}  // namespace zeltan
