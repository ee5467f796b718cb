#include "controls/chrome/chToolButton.h"

#include "platform/runtime/Events.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/TickCount.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zeltan {

using namespace platform;

namespace {

constexpr COLORREF kGroundTop = RGB(247, 247, 243);
constexpr COLORREF kGroundBottom = RGB(236, 233, 216);
constexpr COLORREF kButtonFrame = RGB(206, 206, 195);
constexpr COLORREF kFaceTop = RGB(254, 254, 253);
constexpr COLORREF kFaceBottom = RGB(215, 210, 197);
constexpr COLORREF kPressedTop = RGB(128, 128, 128);
constexpr COLORREF kPressedBottom = RGB(0, 0, 0);
constexpr int kSliceHeight = 46;
constexpr int kCapWidth = 3;
constexpr int kGroundWidth = 1333;

// The normal ground: 1 x 17, light at the top, beige at the bottom; drawn once and shared.
Picture GroundPicture()
{
    static const Picture ground = [] {
        QImage image(1, 17, QImage::Format_ARGB32);
        for (int y = 0; y < 17; ++y)
            image.setPixel(0, y, BlendColors(kGroundTop, kGroundBottom, y, 16));
        return Picture(image);
    }();
    return ground;
}

// The middle of the hover frame: 1 x 46, frame colour at the top and bottom, a light face between;
// drawn once and shared.
Picture MiddlePicture()
{
    static const Picture middle = [] {
        QImage image(1, kSliceHeight, QImage::Format_ARGB32);
        for (int y = 0; y < kSliceHeight; ++y)
            image.setPixel(0, y, y == 0 || y == kSliceHeight - 1 ? ToQRgb(kButtonFrame) : BlendColors(kFaceTop, kFaceBottom, y - 1, kSliceHeight - 3));
        return Picture(image);
    }();
    return middle;
}

// A cap of the hover frame, 3 x 46: the outer column in the frame colour with both corners cut
// diagonally over two pixels (the ground colour outside the cut), the top and bottom rows in the
// frame colour, the face inside (the light face, or grey to black when pressed).
Picture DrawCapPicture(bool right, bool pressed)
{
    QImage image(3, kSliceHeight, QImage::Format_ARGB32);
    const int last = kSliceHeight - 1;
    for (int y = 0; y < kSliceHeight; ++y)
        for (int c = 0; c < 3; ++c) {   // c: 0 the outer column, 2 the inner one
            QRgb colour = pressed ? BlendColors(kPressedTop, kPressedBottom, y - 1, kSliceHeight - 3)
                                  : BlendColors(kFaceTop, kFaceBottom, y - 1, kSliceHeight - 3);
            const int edge = std::min(y, last - y);   // rows from the nearer end
            if (edge + c < 2)
                colour = ToQRgb(kGroundBottom);      // outside the corner cut
            else if (edge == 0 || c == 0 || edge + c == 2)
                colour = ToQRgb(kButtonFrame);             // top and bottom rows, outer column, the cut
            image.setPixel(right ? 2 - c : c, y, colour);
        }
    return Picture(image);
}

// Every button keeps six caps of four kinds; each kind is drawn once and shared.
Picture CapPicture(bool right, bool pressed)
{
    static const Picture caps[2][2] = {{DrawCapPicture(false, false), DrawCapPicture(false, true)},
                                       {DrawCapPicture(true, false), DrawCapPicture(true, true)}};
    return caps[right][pressed];
}

// A picture at its own size with its alpha blended over what is drawn, by the painter's own
// blending (premultiplied, as image controls paint), so that it shows as an image control over
// the same ground would.
void DrawBlended(Gdi& dc, const QPoint& at, const Picture& picture)
{
    if (picture.IsNull())
        return;
    QImage image = picture.Image();
    if (image.format() == QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QRect where(at, image.size());
    QImage below = dc.Image().copy(where);
    {
        QPainter painter(&below);
        painter.drawImage(0, 0, image);
    }
    dc.BitBlt(where.x(), where.y(), where.width(), where.height(), below, 0, 0, SRCCOPY);
}

}  // namespace

chToolButton::chToolButton(QWidget* parent)
    : UserControl(parent),
      imgIcon(new Image(this)),
      lblCaption(new Label(this)),
      i1{CapPicture(false, false), CapPicture(false, true)},
      i2{MiddlePicture(), MiddlePicture()},
      i3{CapPicture(true, false), CapPicture(true, true)},
      imgHand(HandPicture()),
      timerMouse(this, 1, false)
{
    imgIcon->SetName(QStringLiteral("imgIcon"));
    imgIcon->Move(5, 5, 32, 32);
    lblCaption->SetName(QStringLiteral("lblCaption"));
    lblCaption->SetBackStyle(0);
    lblCaption->SetAutoSize(true);
    lblCaption->SetForeColor(kDisabledCaption);
    lblCaption->SetCaption(QStringLiteral("chToolButton"));
    lblCaption->Move(40, 14);

    // Front to back.
    AddConstituents(this, {lblCaption, imgIcon});

    for (IntrinsicControl* part : {static_cast<IntrinsicControl*>(imgIcon), static_cast<IntrinsicControl*>(lblCaption)}) {
        connect(part, &IntrinsicControl::MouseMove, this, [this] { HoverOn(); });
        connect(part, &IntrinsicControl::Click, this, [this] { ClickSequence(); });
    }
    connect(&timerMouse, &Timer::Elapsed, this, [this] { timerMouse_Timer(); });
}

// ---- Properties ---------------------------------------------------------------------------------

platform::Picture chToolButton::Picture() const
{
    return imgIcon->Picture();
}

void chToolButton::SetPicture(const platform::Picture& picture)
{
    imgIcon->SetPicture(picture);
    Layout();
    PropertyChanged(QStringLiteral("Picture"));
}

short chToolButton::Alignment() const
{
    return short(lblCaption->Alignment());
}

void chToolButton::SetAlignment(short alignment)
{
    lblCaption->SetAlignment(alignment);
    PropertyChanged(QStringLiteral("Alignment"));
}

quint32 chToolButton::BackColor() const
{
    return UserControl::BackColor();
}

void chToolButton::SetBackColor(quint32 oleColor)
{
    UserControl::SetBackColor(oleColor);
    PropertyChanged(QStringLiteral("BackColor"));
}

QString chToolButton::Caption() const
{
    return lblCaption->Caption();
}

void chToolButton::SetCaption(const QString& caption)
{
    lblCaption->SetCaption(caption);
    Layout();
    PropertyChanged(QStringLiteral("Caption"));
}

QFont chToolButton::Font() const
{
    return lblCaption->Font();
}

void chToolButton::SetFont(const QFont& font)
{
    lblCaption->SetFont(font);
    PropertyChanged(QStringLiteral("Font"));
}

QFont chToolButton::CaptionFont() const
{
    return lblCaption->Font();
}

void chToolButton::ApplyCaptionFont(const QFont& font, const QString& key)
{
    lblCaption->SetFont(font);
    PropertyChanged(key);
}

quint32 chToolButton::ForeColor() const
{
    return lblCaption->ForeColor();
}

void chToolButton::SetForeColor(quint32 oleColor)
{
    savedForeColor_ = oleColor;
    lblCaption->SetForeColor(oleColor);
    PropertyChanged(QStringLiteral("ForeColor"));
}

bool chToolButton::Enabled() const
{
    return !testAttribute(Qt::WA_ForceDisabled);
}

void chToolButton::SetEnabled(bool enabled)
{
    if (enabled) {
        lblCaption->SetForeColor(savedForeColor_);
        imgIcon->SetVisible(true);
    } else {
        lblCaption->SetForeColor(kDisabledCaption);
        imgIcon->SetVisible(false);
        disabledAt_ = imgIcon->pos();   // stays there if the icon moves later
    }
    const bool wasShown = disabledShown_;
    disabledShown_ = !enabled;
    if (wasShown || disabledShown_)
        update();
    setEnabled(enabled);
    PropertyChanged(QStringLiteral("Enabled"));
}

platform::Picture chToolButton::DisabledPicture() const
{
    return disabledPicture_;
}

void chToolButton::SetDisabledPicture(const platform::Picture& picture)
{
    disabledPicture_ = picture;
    if (disabledShown_)
        update();
    PropertyChanged(QStringLiteral("DisabledPicture"));
}

// ---- Property bag -------------------------------------------------------------------------------

void chToolButton::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    const auto applyFont = [this](void (QFont::*setter)(bool), bool on) {
        QFont font = lblCaption->Font();
        (font.*setter)(on);
        lblCaption->SetFont(font);
    };
    imgIcon->SetPicture(PropBag.ReadProperty(QStringLiteral("Picture"), platform::Picture()));
    lblCaption->SetAlignment(PropBag.ReadProperty(QStringLiteral("Alignment"), short(0)));
    UserControl::SetBackColor(PropBag.ReadProperty(QStringLiteral("BackColor"), quint32(0x8000000F)));
    lblCaption->SetCaption(PropBag.ReadProperty(QStringLiteral("Caption"), "chToolButton"));
    lblCaption->SetFont(PropBag.ReadProperty(QStringLiteral("Font"), Ambient().Font));
    applyFont(&QFont::setBold, PropBag.ReadProperty(QStringLiteral("FontBold"), false));
    applyFont(&QFont::setItalic, PropBag.ReadProperty(QStringLiteral("FontItalic"), false));
    QFont font = lblCaption->Font();
    font.setFamily(PropBag.ReadProperty(QStringLiteral("FontName"), font.family()));
    lblCaption->SetFont(font);
    font.setPointSizeF(PropBag.ReadProperty(QStringLiteral("FontSize"), float(font.pointSizeF())));
    lblCaption->SetFont(font);
    applyFont(&QFont::setStrikeOut, PropBag.ReadProperty(QStringLiteral("FontStrikethru"), false));
    lblCaption->SetForeColor(PropBag.ReadProperty(QStringLiteral("ForeColor"), quint32(0x80000012)));
    savedForeColor_ = lblCaption->ForeColor();
    applyFont(&QFont::setUnderline, PropBag.ReadProperty(QStringLiteral("FontUnderline"), false));
    setEnabled(PropBag.ReadProperty(QStringLiteral("Enabled"), true));   // the look is not switched
    disabledPicture_ = PropBag.ReadProperty(QStringLiteral("DisabledPicture"), platform::Picture());
    if (disabledShown_)
        update();
}

void chToolButton::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("Picture"), Picture(), platform::Picture());
    PropBag.WriteProperty(QStringLiteral("Alignment"), Alignment(), short(0));
    PropBag.WriteProperty(QStringLiteral("BackColor"), BackColor(), quint32(0x8000000F));
    PropBag.WriteProperty(QStringLiteral("Caption"), Caption(), "chToolButton");
    PropBag.WriteProperty(QStringLiteral("Font"), Font(), Ambient().Font);
    PropBag.WriteProperty(QStringLiteral("FontBold"), FontBold(), false);
    PropBag.WriteProperty(QStringLiteral("FontItalic"), FontItalic(), false);
    PropBag.WriteProperty(QStringLiteral("FontName"), FontName(), "");
    PropBag.WriteProperty(QStringLiteral("FontSize"), FontSize(), 0.0f);
    PropBag.WriteProperty(QStringLiteral("FontStrikethru"), FontStrikeThru(), false);
    PropBag.WriteProperty(QStringLiteral("ForeColor"), ForeColor(), quint32(0x80000012));
    PropBag.WriteProperty(QStringLiteral("FontUnderline"), FontUnderLine(), false);
    PropBag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
    PropBag.WriteProperty(QStringLiteral("DisabledPicture"), DisabledPicture(), platform::Picture());
}

// ---- Layout, hover and click ----------------------------------------------------------------------

void chToolButton::UserControl_Resize()
{
    Layout();
}

void chToolButton::Layout()
{
    const qint16 W = qint16(TwipsToPixelsX(Width()));
    const qint16 H = qint16(TwipsToPixelsY(Height()));
    // The ground keeps its width; the caps lie at both ends; narrower than the two caps, the
    // middle has no width left (not the width of an earlier size).
    const QRect parts[] = {QRect(0, 0, kGroundWidth, H), QRect(0, 0, kCapWidth, H), QRect(W - kCapWidth, 0, kCapWidth, H),
                           QRect(kCapWidth, 0, std::max(0, W - 2 * kCapWidth), H)};
    if (parts[0] != ground_ || parts[1] != leftCap_ || parts[2] != rightCap_ || parts[3] != middle_) {
        ground_ = parts[0];
        leftCap_ = parts[1];
        rightCap_ = parts[2];
        middle_ = parts[3];
        update();
    }
    TryStep([&] {
        const double iconRight = imgIcon->Left() + imgIcon->Width();
        const double top = H / 2.0 - lblCaption->Height() / 2.0;
        if (iconRight + 3 < W)
            lblCaption->Move(iconRight + 3, top);
        else
            lblCaption->Move((W - lblCaption->Width()) / 2.0, top);
    });
}

QRect chToolButton::PartRect(Part part) const
{
    switch (part) {
    case Part::Ground: return ground_;
    case Part::LeftCap: return leftCap_;
    case Part::RightCap: return rightCap_;
    case Part::Middle: return middle_;
    }
    return {};
}

void chToolButton::UserControl_Paint()
{
    Gdi& dc = Surface();
    if (frameShown_) {
        // Back to front: the middle, the right cap, the left cap.
        const int k = pressedShown_ ? 1 : 0;
        DrawStretchedPicture(dc, middle_, i2[k].Image());
        DrawStretchedPicture(dc, rightCap_, i3[k].Image());
        DrawStretchedPicture(dc, leftCap_, i1[k].Image());
    } else {
        DrawStretchedPicture(dc, ground_, GroundPicture().Image());
    }
    if (disabledShown_)
        DrawBlended(dc, disabledAt_, disabledPicture_);
}

void chToolButton::SetFrame(bool shown, bool pressed)
{
    if (shown == frameShown_ && pressed == pressedShown_)
        return;
    // The pressed caps show only with the frame.
    const bool repaint = shown != frameShown_ || (shown && pressed != pressedShown_);
    frameShown_ = shown;
    pressedShown_ = pressed;
    if (repaint)
        update();
}

void chToolButton::ShowFrame(bool pressed)
{
    SetFrame(true, pressed);
}

void chToolButton::UserControl_MouseMove(int, int, float, float)
{
    // The ground takes the pointer; the frame, once shown, leaves it to the poll.
    if (!frameShown_)
        HoverOn();
}

void chToolButton::UserControl_Click()
{
    // A click on the frame runs the click; on the ground (no pointer seen over it yet) nothing.
    if (frameShown_)
        ClickSequence();
}

void chToolButton::HoverOn()
{
    SetFrame(true, pressedShown_);
    QWidget* host = Parent();
    SetMouseIcon(host, imgHand.Image());
    SetMousePointer(host, vbCustom);
    timerMouse.SetEnabled(true);
}

void chToolButton::timerMouse_Timer()
{
    if (InsideInclusive(GetWindowRect(this), GetCursorPos()))
        return;
    timerMouse.SetEnabled(false);
    SetFrame(false, pressedShown_);
    SetMousePointer(Parent(), vbDefault);
}

void chToolButton::ClickSequence()
{
    SetFrame(frameShown_, true);
    DoEvents();          // paint the pressed look
    Pause(40, false);    // then hold it, the user interface blocked
    SetFrame(frameShown_, false);
    emit Click();
}

}  // namespace zeltan
