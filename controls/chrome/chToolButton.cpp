#include "controls/chrome/chToolButton.h"

#include "platform/runtime/Events.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/TickCount.h"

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

// The normal ground: 1 x 17, light at the top, beige at the bottom.
Picture GroundPicture()
{
    QImage image(1, 17, QImage::Format_ARGB32);
    for (int y = 0; y < 17; ++y)
        image.setPixel(0, y, BlendColors(kGroundTop, kGroundBottom, y, 16));
    return Picture(image);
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

}  // namespace

chToolButton::chToolButton(QWidget* parent)
    : UserControl(parent),
      Image2(new Image(this)),
      bg3(new Image(this)),
      bg2(new Image(this)),
      bg1(new Image(this)),
      imgIcon(new Image(this)),
      lblCaption(new Label(this)),
      imgIcon2(new Image(this)),
      i1{CapPicture(false, false), CapPicture(false, true)},
      i2{MiddlePicture(), MiddlePicture()},
      i3{CapPicture(true, false), CapPicture(true, true)},
      imgHand(HandPicture()),
      timerMouse(this, 1, false)
{
    Image2->SetName(QStringLiteral("Image2"));
    Image2->SetStretch(true);
    Image2->SetPicture(GroundPicture());
    Image2->Move(0, 0, 1333, 48);

    const platform::Picture middle = MiddlePicture();
    const struct {
        Image* image;
        const char* name;
        platform::Picture picture;
    } slices[] = {
        {bg3, "bg3", middle},
        {bg2, "bg2", CapPicture(true, false)},
        {bg1, "bg1", CapPicture(false, false)},
    };
    for (const auto& s : slices) {
        s.image->SetName(QString::fromLatin1(s.name));
        s.image->SetStretch(true);
        s.image->SetVisible(false);
        s.image->SetPicture(s.picture);
        s.image->Move(0, 0, s.picture.PixelWidth(), kSliceHeight);
    }

    imgIcon->SetName(QStringLiteral("imgIcon"));
    imgIcon->Move(5, 5, 32, 32);
    lblCaption->SetName(QStringLiteral("lblCaption"));
    lblCaption->SetBackStyle(0);
    lblCaption->SetAutoSize(true);
    lblCaption->SetForeColor(kDisabledCaption);
    lblCaption->SetCaption(QStringLiteral("chToolButton"));
    lblCaption->Move(40, 14);
    imgIcon2->SetName(QStringLiteral("imgIcon2"));
    imgIcon2->SetVisible(false);
    imgIcon2->Move(5, 5, 32, 32);

    // Front to back.
    AddConstituents(this, {imgIcon2, lblCaption, imgIcon, bg1, bg2, bg3, Image2});

    for (IntrinsicControl* sensitive : {static_cast<IntrinsicControl*>(Image2), static_cast<IntrinsicControl*>(imgIcon),
                                        static_cast<IntrinsicControl*>(lblCaption)})
        connect(sensitive, &IntrinsicControl::MouseMove, this, [this] { HoverOn(); });
    for (IntrinsicControl* clickable : {static_cast<IntrinsicControl*>(bg1), static_cast<IntrinsicControl*>(bg2),
                                        static_cast<IntrinsicControl*>(bg3), static_cast<IntrinsicControl*>(imgIcon),
                                        static_cast<IntrinsicControl*>(lblCaption)})
        connect(clickable, &IntrinsicControl::Click, this, [this] { ClickSequence(); });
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
        imgIcon2->SetVisible(false);
    } else {
        lblCaption->SetForeColor(kDisabledCaption);
        imgIcon->SetVisible(false);
        imgIcon2->Move(imgIcon->Left(), imgIcon->Top());
        imgIcon2->SetVisible(true);
    }
    setEnabled(enabled);
    PropertyChanged(QStringLiteral("Enabled"));
}

platform::Picture chToolButton::DisabledPicture() const
{
    return imgIcon2->Picture();
}

void chToolButton::SetDisabledPicture(const platform::Picture& picture)
{
    imgIcon2->SetPicture(picture);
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
    imgIcon2->SetPicture(PropBag.ReadProperty(QStringLiteral("DisabledPicture"), platform::Picture()));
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
    TryStep([&] { Image2->SetHeight(H); });
    TryStep([&] { bg1->Move(0, 0, bg1->Width(), H); });
    TryStep([&] { bg2->Move(W - bg2->Width(), 0, bg2->Width(), H); });
    // Narrower than the two caps, the middle has no width left (not the width of an earlier size).
    TryStep([&] { bg3->Move(bg1->Width(), 0, std::max(0.0, W - bg2->Width() - bg1->Width()), H); });
    TryStep([&] {
        const double iconRight = imgIcon->Left() + imgIcon->Width();
        const double top = H / 2.0 - lblCaption->Height() / 2.0;
        if (iconRight + 3 < W)
            lblCaption->Move(iconRight + 3, top);
        else
            lblCaption->Move((W - lblCaption->Width()) / 2.0, top);
    });
}

void chToolButton::UserControl_MouseMove(int, int, float, float)
{
    HoverOn();
}

void chToolButton::HoverOn()
{
    bg1->SetVisible(true);
    bg2->SetVisible(true);
    bg3->SetVisible(true);
    QWidget* host = Parent();
    SetMouseIcon(host, imgHand.Image());
    SetMousePointer(host, vbCustom);
    Image2->SetVisible(false);
    timerMouse.SetEnabled(true);
}

void chToolButton::timerMouse_Timer()
{
    if (InsideInclusive(GetWindowRect(this), GetCursorPos()))
        return;
    timerMouse.SetEnabled(false);
    bg1->SetVisible(false);
    bg2->SetVisible(false);
    bg3->SetVisible(false);
    Image2->SetVisible(true);
    SetMousePointer(Parent(), vbDefault);
}

void chToolButton::ClickSequence()
{
    bg1->SetPicture(i1[1]);
    bg3->SetPicture(i2[1]);
    bg2->SetPicture(i3[1]);
    DoEvents();          // paint the pressed look
    Pause(40, false);    // then hold it, the user interface blocked
    bg1->SetPicture(i1[0]);
    bg3->SetPicture(i2[0]);
    bg2->SetPicture(i3[0]);
    emit Click();
}

}  // namespace zeltan
