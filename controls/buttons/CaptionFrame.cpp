/*
 * Paints a captioned frame round other controls, in nine looks numbered 0 to 8 by m_Style. A
 * property setter stores its value, renews the theme colours or text flags that depend on it, and
 * calls PaintFrame. PaintFrame measures the caption and picks the enabled or the disabled colours;
 * DrawLook then draws the frame and leaves the caption rectangle in R_ and the icon position in
 * XI_ and YI_, which DrawCaptionAndIcon adjusts and uses. That order is needed, because the
 * caption lies on top of the look.
 */
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/ButtonColours.h"

#include "controls/buttons/ButtonColors.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Intrinsics.h"

#include <algorithm>
#include <cmath>

namespace zeltan {

using namespace platform;

namespace {

constexpr quint32 kShadowGrey = 0x00A7A7A7;

// [v]: to the nearest whole number, halves to even.
int R(double v)
{
    return int(RoundHalfEven(v));
}

// Picks one channel of a 0x00BBGGRR colour: shift 0 is red, 8 is green, 16 is blue.
int Ch(quint32 c, int shift)
{
    return int((c >> shift) & 0xFF);
}

quint32 HalfMix(quint32 a, quint32 b)
{
    // Mixing RGB(129, 169, 226) with white gives 192, 212 and 240; the blue mean is 240.5 and goes
    // to the even number.
    return RGB(R((Ch(a, 0) + Ch(b, 0)) / 2.0), R((Ch(a, 8) + Ch(b, 8)) / 2.0), R((Ch(a, 16) + Ch(b, 16)) / 2.0));
}

// The two ends of the header gradient and the colour of the borders round it.
struct Theme {
    quint32 start, end, dark;
};

Theme ThemeOf(int theme)
{
    // Number 5, the user's own colours, is handled in DeriveTheme before this is called; numbers
    // not listed share the default.
    switch (theme) {
    case 0: return {RGB(129, 169, 226), RGB(221, 236, 254), RGB(0, 0, 128)};
    case 2: return {RGB(181, 197, 143), RGB(247, 249, 225), RGB(63, 93, 56)};
    case 3: return {RGB(194, 194, 171), RGB(248, 248, 242), RGB(145, 145, 115)};
    case 4: return {RGB(217, 172, 1), RGB(255, 239, 165), RGB(117, 91, 30)};
    default: return {RGB(153, 151, 180), RGB(244, 244, 251), RGB(75, 75, 111)};
    }
}

// Tells a contained control to enable or disable itself.
void SetControlEnabled(QWidget* w, bool value)
{
    // The two control families have a SetEnabled of their own, so they are tried before the plain
    // Qt call.
    if (auto* control = qobject_cast<UserControl*>(w))
        control->SetEnabled(value);
    else if (auto* intrinsic = qobject_cast<IntrinsicControl*>(w))
        intrinsic->SetEnabled(value);
    else
        w->setEnabled(value);
}

}  // namespace

// ---- Life cycle ---------------------------------------------------------------------------

CaptionFrame::CaptionFrame(QWidget* parent) : UserControl(parent)
{
    // A frame round other controls: the keyboard goes to them, never to the frame (no Tab stop).
    SetCanGetFocus(false);
    SetAutoRedraw(true);
    // The painting code adds pixel offsets to ScaleWidth and ScaleHeight, so the scale has to be
    // pixels.
    UserControl::SetScaleMode(vbPixels);
    m_Font = MakeFont(QStringLiteral("MS Sans Serif"), 8.25);
    UserControl::SetFont(m_Font);
    m_IconSize = 16;
    m_ColorFrom = 0x009E9EFF;
    m_ColorTo = 0x00F0F0FF;
    m_TxtBoxShadow = 0;
    m_ThemeColor = 0;
    // Reads m_ThemeColor, and for theme 5 also m_ColorFrom, m_ColorTo and m_FrameColor, so these
    // are set before the call.
    DeriveTheme();
    m_Enabled = true;
    m_TextBoxHeight = 22;
    m_Alignment = 2;
    m_IconAlignment = 0;
    TakeDisabledColours();
}

quint32 CaptionFrame::AmbientBack() const
{
    return Ambient().BackColor;
}

void CaptionFrame::UserControl_InitProperties()
{
    m_Caption = Ambient().DisplayName;
    m_BackColor = ResolveOleColor(AmbientBack());
    m_FillColor = m_BackColor;
    UserControl::SetBackColor(m_BackColor);
    m_RoundedCorner = false;
    m_RoundedCornerTxtBox = false;
    m_Style = 1;
    m_ThemeColor = 0;
    DeriveTheme();
    m_TextColor = ResolveOleColor(0);
    m_FrameColor = ResolveOleColor(0);
    m_TextBoxColor = ResolveOleColor(kWhite);
    m_TxtBoxShadow = 0;
    m_TextBoxHeight = 22;
    // A new frame starts with 1, while a stored frame that lacks this property gets 0 in
    // UserControl_ReadProperties.
    m_HeaderStyle = 1;
    m_GradientHeaderStyle = 0;
    DeriveTextFlags();
    PaintFrame();
}

void CaptionFrame::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    const AmbientProperties& amb = Ambient();
    m_FrameColor = PropBag.ReadProperty(QStringLiteral("FrameColor"), quint32(0));
    m_BackColor = PropBag.ReadProperty(QStringLiteral("BackColor"), amb.BackColor);
    m_FillColor = PropBag.ReadProperty(QStringLiteral("FillColor"), amb.BackColor);
    m_TextBoxColor = PropBag.ReadProperty(QStringLiteral("TextBoxColor"), quint32(kWhite));
    m_TxtBoxShadow = PropBag.ReadProperty(QStringLiteral("TxtBoxShadow"), 0);
    m_Style = PropBag.ReadProperty(QStringLiteral("Style"), 1);
    m_RoundedCorner = PropBag.ReadProperty(QStringLiteral("RoundedCorner"), false);
    m_Enabled = PropBag.ReadProperty(QStringLiteral("Enabled"), true);
    m_RoundedCornerTxtBox = PropBag.ReadProperty(QStringLiteral("RoundedCornerTxtBox"), false);
    m_Caption = PropBag.ReadProperty(QStringLiteral("Caption"), amb.DisplayName);
    m_TextBoxHeight = PropBag.ReadProperty(QStringLiteral("TextBoxHeight"), 22);
    m_TextColor = PropBag.ReadProperty(QStringLiteral("TextColor"), quint32(0));
    m_Alignment = PropBag.ReadProperty(QStringLiteral("Alignment"), 2);
    m_IconAlignment = PropBag.ReadProperty(QStringLiteral("IconAlignment"), 0);
    m_Font = PropBag.ReadProperty(QStringLiteral("Font"), amb.Font);
    // Without a stored picture the QVariant is empty, and value() then gives a default-constructed
    // Picture.
    m_Picture = PropBag.ReadProperty(QStringLiteral("Picture"), QVariant()).value<platform::Picture>();
    m_IconSize = PropBag.ReadProperty(QStringLiteral("IconSize"), 16);
    m_ThemeColor = PropBag.ReadProperty(QStringLiteral("ThemeColor"), 0);
    m_ColorFrom = PropBag.ReadProperty(QStringLiteral("ColorFrom"), quint32(0x009E9EFF));
    m_ColorTo = PropBag.ReadProperty(QStringLiteral("ColorTo"), quint32(0x00F0F0FF));
    m_HeaderStyle = PropBag.ReadProperty(QStringLiteral("HeaderStyle"), 0);
    m_GradientHeaderStyle = PropBag.ReadProperty(QStringLiteral("GradientHeaderStyle"), 0);

    // m_BackColor keeps the value as stored, which may be a system colour; only the base class
    // gets the resolved one.
    UserControl::SetBackColor(ResolveOleColor(m_BackColor));
    // The derived values come after all the reads because they combine several properties: the
    // flags need style and alignment, the theme needs its number and three colours. ApplyPreset is
    // not called here, so the stored colours and sizes are not replaced by those of the style.
    DeriveTextFlags();
    UserControl::SetFont(m_Font);
    DeriveTheme();
    TakeDisabledColours();
    PaintFrame();
}

void CaptionFrame::UserControl_WriteProperties(PropertyBag& PropBag)
{
    // The defaults given here have to match those in UserControl_ReadProperties, because a value
    // missing from the bag comes back as the default given there.
    const AmbientProperties& amb = Ambient();
    PropBag.WriteProperty(QStringLiteral("FrameColor"), m_FrameColor, quint32(0));
    PropBag.WriteProperty(QStringLiteral("BackColor"), m_BackColor, amb.BackColor);
    PropBag.WriteProperty(QStringLiteral("FillColor"), m_FillColor, amb.BackColor);
    PropBag.WriteProperty(QStringLiteral("TextBoxColor"), m_TextBoxColor, quint32(kWhite));
    PropBag.WriteProperty(QStringLiteral("TxtBoxShadow"), m_TxtBoxShadow, 0);
    PropBag.WriteProperty(QStringLiteral("Style"), m_Style, 1);
    PropBag.WriteProperty(QStringLiteral("RoundedCorner"), m_RoundedCorner, false);
    PropBag.WriteProperty(QStringLiteral("Enabled"), m_Enabled, true);
    PropBag.WriteProperty(QStringLiteral("RoundedCornerTxtBox"), m_RoundedCornerTxtBox, false);
    PropBag.WriteProperty(QStringLiteral("Caption"), m_Caption, amb.DisplayName);
    PropBag.WriteProperty(QStringLiteral("TextBoxHeight"), m_TextBoxHeight, 22);
    PropBag.WriteProperty(QStringLiteral("TextColor"), m_TextColor, quint32(0));
    PropBag.WriteProperty(QStringLiteral("Alignment"), m_Alignment, 2);
    PropBag.WriteProperty(QStringLiteral("IconAlignment"), m_IconAlignment, 0);
    PropBag.WriteProperty(QStringLiteral("Font"), m_Font, amb.Font);
    // No picture is written as an empty QVariant, the same value as the default beside it.
    if (m_Picture.IsNull())
        PropBag.WriteProperty(QStringLiteral("Picture"), QVariant(), QVariant());
    else
        PropBag.WriteProperty(QStringLiteral("Picture"), QVariant::fromValue(m_Picture), QVariant());
    PropBag.WriteProperty(QStringLiteral("IconSize"), m_IconSize, 16);
    PropBag.WriteProperty(QStringLiteral("ThemeColor"), m_ThemeColor, 0);
    PropBag.WriteProperty(QStringLiteral("ColorFrom"), m_ColorFrom, quint32(0x009E9EFF));
    PropBag.WriteProperty(QStringLiteral("ColorTo"), m_ColorTo, quint32(0x00F0F0FF));
    PropBag.WriteProperty(QStringLiteral("HeaderStyle"), m_HeaderStyle, 0);
    PropBag.WriteProperty(QStringLiteral("GradientHeaderStyle"), m_GradientHeaderStyle, 0);
}

void CaptionFrame::UserControl_Resize()
{
    // The frame is never smaller than 700 x 400 twips; each correction resizes (and paints) again.
    if (UserControl::Width() < 700)
        TryStep([this] { UserControl::SetWidth(700); });
    if (UserControl::Height() < 400)
        TryStep([this] { UserControl::SetHeight(400); });
    PaintFrame();
}

void CaptionFrame::UserControl_MouseMove(int Button, int Shift, float X, float Y)
{
    emit MouseMove(Button, Shift, X, Y);
}

void CaptionFrame::UserControl_Click()
{
    emit Click();
}

// ---- Derived state ------------------------------------------------------------------------

void CaptionFrame::DeriveTheme()
{
    // Theme 5 takes the user's colours, with the frame colour as the dark one. The setters of
    // these three colours therefore update the theme fields too while theme 5 is chosen.
    if (m_ThemeColor == 5) {
        m_ThemeStart = m_ColorFrom;
        m_ThemeEnd = m_ColorTo;
        m_ThemeDark = m_FrameColor;
        return;
    }
    const Theme t = ThemeOf(m_ThemeColor);
    m_ThemeStart = t.start;
    m_ThemeEnd = t.end;
    m_ThemeDark = t.dark;
}

// Looks up the colours PaintFrame uses while the frame is disabled. It runs in the constructor and
// again after the stored properties are read, so that the fill follows the ambient back colour
// known by then.
void CaptionFrame::TakeDisabledColours()
{
    m_DisFrame = ResolveOleColor(0x8000000B);
    m_DisHeader = ResolveOleColor(0x80000016);
    m_DisFill = ResolveOleColor(AmbientBack());
    // Start and end are the same colour, so a gradient between the two comes out flat on a
    // disabled frame.
    m_DisEnd = ResolveOleColor(0x8000000F);
    m_DisStart = ResolveOleColor(0x8000000F);
    m_DisDark = ResolveOleColor(0x8000000B);
}

void CaptionFrame::DeriveTextFlags()
{
    const unsigned horizontal = m_Alignment == 0 ? DT_LEFT : m_Alignment == 1 ? DT_RIGHT : DT_CENTER;
    // Look 8 wraps its caption, the others keep it on one line. DrawText centres vertically only
    // single-line text, so DrawCaptionAndIcon places the wrapped caption of look 8 itself.
    if (m_Style == 8)
        m_TextFlags = DT_WORDBREAK | DT_VCENTER | horizontal;
    else
        m_TextFlags = DT_SINGLELINE | DT_VCENTER | horizontal;
}

// Overwrites colours, header height and alignment with those of the new style, so values of one's
// own have to be set after SetStyle. A number outside 0 to 8 leaves the present settings as they
// are.
void CaptionFrame::ApplyPreset()
{
    const quint32 ambient = ResolveOleColor(AmbientBack());
    auto common = [this](quint32 text, quint32 frame, quint32 box, int align) {
        m_TextColor = text;
        m_FrameColor = frame;
        m_TextBoxColor = box;
        m_TextBoxHeight = 22;
        m_Alignment = align;
    };
    switch (m_Style) {
    case 0:
    case 7:
        common(0x00CF3603, 0x00C3C3C3, kWhite, 0);
        m_FillColor = ambient;
        break;
    case 1:
        common(0, 0, kWhite, 2);
        // Looks 1, 4 and 8 paint with the theme colours, so their presets go back to theme 0 and
        // derive it at once.
        m_ThemeColor = 0;
        DeriveTheme();
        break;
    case 2:
        common(0, 0x006A6A6A, 0x00B0EFF0, 2);
        m_FillColor = ambient;
        m_RoundedCornerTxtBox = true;
        break;
    case 3:
        common(0, 0, 0x00B0EFF0, 2);
        m_FillColor = 0x00E0FFFF;
        // No other preset touches m_RoundedCorner, so it stays on when a different style is chosen
        // later.
        m_RoundedCorner = true;
        m_RoundedCornerTxtBox = false;
        // Has no effect while m_HeaderStyle is 0, which gives a plain header box; it shows once
        // the header style is set to 1.
        m_GradientHeaderStyle = 1;
        m_HeaderStyle = 0;
        break;
    case 4:
        common(0, 0, kWhite, 2);
        m_ThemeColor = 0;
        DeriveTheme();
        m_GradientHeaderStyle = 0;
        m_HeaderStyle = 0;
        break;
    case 5:
        common(kWhite, 0x000000C0, 0x000000C0, 0);
        m_FillColor = ambient;
        break;
    case 6:
        common(kWhite, 0x00A60000, 0x00A60000, 0);
        m_FillColor = ambient;
        break;
    case 8:
        common(0, 0, kWhite, 2);
        m_ThemeColor = 0;
        DeriveTheme();
        m_GradientHeaderStyle = 2;
        m_HeaderStyle = 1;
        break;
    default: return;
    }
    // The flags depend on the style and on the alignment that the preset has just replaced.
    DeriveTextFlags();
}

// ---- Properties ---------------------------------------------------------------------------

void CaptionFrame::SetFrameColor(quint32 value)
{
    m_FrameColor = ResolveOleColor(value);
    // Under theme 5 the frame colour doubles as the dark theme colour, so the two are kept equal.
    if (m_ThemeColor == 5)
        m_ThemeDark = m_FrameColor;
    PropertyChanged(QStringLiteral("FrameColor"));
    PaintFrame();
}

void CaptionFrame::SetFillColor(quint32 value)
{
    m_FillColor = ResolveOleColor(value);
    PropertyChanged(QStringLiteral("FillColor"));
    PaintFrame();
}

void CaptionFrame::SetRoundedCornerTxtBox(bool value)
{
    m_RoundedCornerTxtBox = value;
    PropertyChanged(QStringLiteral("RoundedCornerTxtBox"));
    PaintFrame();
}

void CaptionFrame::SetEnabled(bool value)
{
    m_Enabled = value;
    PropertyChanged(QStringLiteral("Enabled"));
    PaintFrame();
    // The contained controls follow; one without an enabled state (a line or a shape) is passed
    // over.
    for (QWidget* w : ContainedControls()) {
        if (qobject_cast<platform::Line*>(w) || qobject_cast<platform::Shape*>(w))
            continue;
        // Each control gets the frame's value whatever its own state was: enabling the frame also
        // enables a control that had been disabled separately.
        SetControlEnabled(w, value);
    }
}

void CaptionFrame::SetTxtBoxShadow(int value)
{
    m_TxtBoxShadow = value;
    PropertyChanged(QStringLiteral("TxtBoxShadow"));
    PaintFrame();
}

void CaptionFrame::SetRoundedCorner(bool value)
{
    m_RoundedCorner = value;
    PropertyChanged(QStringLiteral("RoundedCorner"));
    PaintFrame();
}

void CaptionFrame::SetCaption(const QString& value)
{
    // Kept as the hosts know it: a new caption is painted but not reported to the host.
    m_Caption = value;
    PaintFrame();
}

void CaptionFrame::SetAlignment(int value)
{
    m_Alignment = value;
    // PaintFrame passes m_TextFlags to DrawText, so they are renewed before the repaint.
    DeriveTextFlags();
    PropertyChanged(QStringLiteral("Alignment"));
    PaintFrame();
}

void CaptionFrame::SetStyle(int value)
{
    m_Style = value;
    ApplyPreset();
    PropertyChanged(QStringLiteral("Style"));
    PaintFrame();
}

void CaptionFrame::SetTextBoxHeight(int value)
{
    m_TextBoxHeight = value;
    PropertyChanged(QStringLiteral("TextBoxHeight"));
    PaintFrame();
}

void CaptionFrame::SetTextColor(quint32 value)
{
    m_TextColor = ResolveOleColor(value);
    PropertyChanged(QStringLiteral("TextColor"));
    PaintFrame();
}

void CaptionFrame::SetTextBoxColor(quint32 value)
{
    m_TextBoxColor = ResolveOleColor(value);
    PropertyChanged(QStringLiteral("TextBoxColor"));
    PaintFrame();
}

void CaptionFrame::SetBackColor(quint32 value)
{
    m_BackColor = ResolveOleColor(value);
    UserControl::SetBackColor(m_BackColor);
    PropertyChanged(QStringLiteral("BackColor"));
    PaintFrame();
}

void CaptionFrame::SetFont(const QFont& value)
{
    // Takes over bold, italic, family and size only; other traits, such as underline, stay as they
    // are in m_Font.
    m_Font.setBold(value.bold());
    m_Font.setItalic(value.italic());
    m_Font.setFamily(value.family());
    m_Font.setPointSizeF(value.pointSizeF());
    UserControl::SetFont(m_Font);
    PropertyChanged(QStringLiteral("Font"));
    PaintFrame();
}

void CaptionFrame::SetPicture(const platform::Picture& value)
{
    m_Picture = value;
    PropertyChanged(QStringLiteral("Picture"));
    PaintFrame();
}

void CaptionFrame::SetIconSize(int value)
{
    m_IconSize = value;
    PropertyChanged(QStringLiteral("IconSize"));
    PaintFrame();
}

void CaptionFrame::SetIconAlignment(int value)
{
    m_IconAlignment = value;
    PropertyChanged(QStringLiteral("IconAlignment"));
    PaintFrame();
}

void CaptionFrame::SetThemeColor(int value)
{
    // Setting the present theme again neither repaints nor tells the host.
    if (value == m_ThemeColor)
        return;
    m_ThemeColor = value;
    DeriveTheme();
    PaintFrame();
    PropertyChanged(QStringLiteral("ThemeColor"));
}

void CaptionFrame::SetColorFrom(quint32 value)
{
    m_ColorFrom = ResolveOleColor(value);
    // Under another theme the colour is only stored, and DeriveTheme picks it up when theme 5 is
    // chosen.
    if (m_ThemeColor == 5)
        m_ThemeStart = m_ColorFrom;
    PropertyChanged(QStringLiteral("ColorFrom"));
    PaintFrame();
}

void CaptionFrame::SetColorTo(quint32 value)
{
    m_ColorTo = ResolveOleColor(value);
    if (m_ThemeColor == 5)
        m_ThemeEnd = m_ColorTo;
    PropertyChanged(QStringLiteral("ColorTo"));
    PaintFrame();
}

void CaptionFrame::SetHeaderStyle(int value)
{
    m_HeaderStyle = value;
    PropertyChanged(QStringLiteral("HeaderStyle"));
    PaintFrame();
}

void CaptionFrame::SetGradientHeaderStyle(int value)
{
    m_GradientHeaderStyle = value;
    PropertyChanged(QStringLiteral("GradientHeaderStyle"));
    PaintFrame();
}

// ---- Drawing primitives -------------------------------------------------------------------

void CaptionFrame::Line(int x1, int y1, int x2, int y2, quint32 colour)
{
    Surface().Line(x1, y1, x2, y2, colour);
}

void CaptionFrame::Outline(int x, int y, int w, int h, quint32 colour)
{
    // The right edge lies at x + w and the bottom edge at y + h, not one less. On a frame 200
    // wide, x 0 and w 198 put the right edge in column 198, where a Box with right 199 also ends.
    Line(x, y, x + w, y, colour);
    Line(x + w, y, x + w, y + h, colour);
    Line(x + w, y + h, x, y + h, colour);
    Line(x, y + h, x, y, colour);
}

void CaptionFrame::Box(int left, int top, int right, int bottom, bool rounded, int radius, quint32 fill, quint32 pen,
                       bool hollow)
{
    UserControl::SetForeColor(pen);
    if (!hollow)
        UserControl::SetFillColor(fill);
    // Style 1 draws the outline alone, so what is already painted inside stays visible; style 0
    // fills.
    UserControl::SetFillStyle(hollow ? 1 : 0);
    const int r = rounded ? radius : 0;
    Surface().RoundRect(left, top, right, bottom, r, r);
    // Back to solid, so that a hollow box does not leave later shapes unfilled.
    UserControl::SetFillStyle(0);
}

void CaptionFrame::GradientLines(quint32 p, quint32 q, int x, int y, int a, int b, bool vertical)
{
    // The meaning of a and b changes with the direction. For a vertical gradient a is the right
    // end of the lines and b the height to cover; for a horizontal one a is the width to cover and
    // b the bottom end of the lines.
    const int n = vertical ? b : a;
    // Also keeps the divisions below from dividing by zero.
    if (n <= 1)
        return;
    const float sr = float(Ch(q, 0) - Ch(p, 0)) / float(n);
    const float sg = float(Ch(q, 8) - Ch(p, 8)) / float(n);
    const float sb = float(Ch(q, 16) - Ch(p, 16)) / float(n);
    // Neither end is drawn in its pure colour. A channel going from 0 to 100 with n = 5 has a step
    // of 20 and gives lines of 20, 40, 60 and 80, at offsets 1 to 4.
    for (int i = 1; i <= n - 1; ++i) {
        const quint32 c = RGB(R(Ch(p, 0) + double(sr) * i), R(Ch(p, 8) + double(sg) * i), R(Ch(p, 16) + double(sb) * i));
        if (vertical)
            Line(x, y + i, a, y + i, c);
        else
            Line(x + i, y, x + i, b, c);
    }
}

void CaptionFrame::TwoPartGradient(quint32 A, quint32 B, int x, int y, int w, int h, bool vertical, double d)
{
    // Zero would divide by zero, and a value below 1 would make the first part longer than the
    // box.
    if (d <= 1)
        d = 1.01;
    if (vertical) {
        // Runs from A to B over h / d and back to A over the rest; d just above 2 turns near the
        // middle. With y 3, h 22 and d 2.01 the first part has n = 11 and draws rows 4 to 13; the
        // second starts from 13 with n = 12 and draws rows 14 to 24. The rows meet without a gap
        // and leave 3 and 25 to the border.
        GradientLines(A, B, x, y, x + w, R(h / d), true);
        GradientLines(B, A, x, R(h / d + y - 1), x + w, R((d - 1) * h / d + 1), true);
    } else {
        GradientLines(A, B, x, y, R(w / d), y + h, false);
        GradientLines(B, A, R(w / d + x - 1), y, R((d - 1) * w / d + 1), y + h, false);
    }
}

void CaptionFrame::GradientBox(quint32 A, quint32 B, int x, int y, int w, int h, int mode, bool border,
                               quint32 borderColour, double d)
{
    // Modes 0 and 1 start with B, at the top or at the left, and run to A. Modes 2 and 3 have A at
    // both outer edges and B between them, and only they use d. Another mode draws just the
    // border.
    switch (mode) {
    case 0: GradientLines(B, A, x, y, x + w, h, true); break;
    case 1: GradientLines(B, A, x, y, w, y + h, false); break;
    case 2: TwoPartGradient(A, B, x, y, w, h, true, d); break;
    case 3: TwoPartGradient(A, B, x, y, w, h, false, d); break;
    default: break;
    }
    // Drawn after the gradient, so that the lines do not cover it.
    if (border)
        Outline(x, y, w, h, borderColour);
}

void CaptionFrame::CornerPixels(quint32 colour)
{
    const double SW = ScaleWidth();
    const double SH = ScaleHeight();
    Gdi& dc = Surface();
    // Two pixels for each corner, each four away from it along an edge: on a 200 x 100 frame (0,
    // 4) and (4, 0) at the top left, (195, 99) and (199, 95) at the bottom right.
    dc.SetPixel(0, 4, colour);
    dc.SetPixel(4, 0, colour);
    dc.SetPixel(R(SW - 5), 0, colour);
    dc.SetPixel(R(SW - 1), 4, colour);
    dc.SetPixel(0, R(SH - 5), colour);
    dc.SetPixel(4, R(SH - 1), colour);
    dc.SetPixel(R(SW - 5), R(SH - 1), colour);
    dc.SetPixel(R(SW - 1), R(SH - 5), colour);
}

// ---- Painting -----------------------------------------------------------------------------

void CaptionFrame::PaintFrame()
{
    // A call that arrives during painting returns at once, since a second pass would change R_,
    // XI_, YI_ and the working colours under the first.
    if (painting_)
        return;
    painting_ = true;
    const double SW = ScaleWidth();
    const double SH = ScaleHeight();
    // Look 8 clips the window to a rounded shape. Without going back to the full rectangle here,
    // the next look would keep the cut corners.
    const Region whole = CreateRectRgn(0, 0, R(SW), R(SH));
    SetWindowRgn(this, &whole, true);
    UserControl::SetFillStyle(0);
    Cls();

    if (!m_Caption.isEmpty()) {
        const QSize extent = Surface().GetTextExtentPoint32(m_Caption);
        m_TW = extent.width();
        m_TH = extent.height();
        // Half the text height, at which looks 0 and 7 draw their top line so that it runs through
        // the middle of the caption. Without a caption the line moves up to row 0.
        m_H2 = R(m_TH / 2.0);
    } else {
        m_H2 = 0;
    }

    // The drawing code reads only these working copies for its frame, header, fill and theme
    // colours, so one choice here serves all the looks.
    if (m_Enabled) {
        frame_ = m_FrameColor;
        header_ = m_TextBoxColor;
        fill_ = m_FillColor;
        end_ = m_ThemeEnd;
        start_ = m_ThemeStart;
        dark_ = m_ThemeDark;
    } else {
        frame_ = m_DisFrame;
        header_ = m_DisHeader;
        fill_ = m_DisFill;
        end_ = m_DisEnd;
        start_ = m_DisStart;
        dark_ = m_DisDark;
    }
    // Cleared so that no caption place or icon position from an earlier paint is used again.
    R_ = {};
    XI_ = 0;
    YI_ = 0;

    DrawLook();
    DrawCaptionAndIcon();
    painting_ = false;
}

// Each case paints from back to front, body before header, so the order of its calls matters.
// Coordinates are pixels from the top left corner of the frame.
void CaptionFrame::DrawLook()
{
    const double SW = ScaleWidth();
    const double SH = ScaleHeight();
    const int B = m_TextBoxHeight;
    const int TW = m_TW;
    const int TH = m_TH;
    const bool rc = m_RoundedCorner;
    Gdi& dc = Surface();

    switch (m_Style) {
    case 0: {
        const int H2 = m_H2;
        Box(0, H2, R(SW - 1), R(SH - 1), rc, 10, fill_, frame_, false);
        if (!m_Caption.isEmpty()) {
            // The gap in the top line is 6 wider than the text, 3 on each side. With SW 200, TW 50
            // and a centred caption, x0 is R(74.5) = 74, the gap runs from 74 to 130 and the text
            // from 77 to 127.
            const int x0 = m_Alignment == 0 ? 15 : m_Alignment == 1 ? R(SW - TW - 22) : R((SW - 1 - TW) / 2);
            Line(x0, H2, x0 + TW + 6, H2, fill_);
            R_ = {R(x0 + 3), 0, R(x0 + TW + 3), TH};
        }
        break;
    }
    case 1: {
        // The body starts half way down the header, which then covers its top edge. Halves go to
        // the even number: 21 gives 10 and 23 gives 12.
        const int H2 = R(B / 2.0);
        const quint32 edge = m_ThemeColor == 5 ? frame_ : dark_;
        Box(0, H2, R(SW - 1), R(SH - 2), rc, 10, HalfMix(start_, kWhite), edge, false);
        // The header lies between two narrow bands that share its border lines. With B 22 the
        // upper band spans rows 0 to 3, the header 3 to 25 and the lower band 25 to 28.
        GradientBox(end_, start_, 0, 0, R(SW - 2), 3, 2, true, dark_, 2.01);
        if (m_HeaderStyle == 1)
            GradientBox(end_, start_, 0, 3, R(SW - 2), B, m_GradientHeaderStyle, true, dark_, 2.01);
        else
            Box(0, 3, R(SW - 1), B + 5, false, 0, fill_, frame_, false);
        GradientBox(end_, start_, 0, B + 3, R(SW - 2), 3, 2, true, dark_, 2.01);
        // In mode 0 the second colour is at the top, and the first, which is also the fill of the
        // body box, at the bottom. The gradient stops above the lowest fifth and so runs into the
        // fill without an edge: with SH 200 and B 22 the height is 130 and the last line is row
        // 157.
        GradientBox(HalfMix(start_, kWhite), HalfMix(end_, kWhite), 1, B + 6, R(SW - 3), R(SH - B - 8 - 0.2 * SH), 0,
                    false, 0, 0);
        R_ = {6, 4, R(SW - 8), B + 2};
        // Centres the icon over header and bands together: B 22 and an icon of 16 give row 6.
        YI_ = R((B + 6 - m_IconSize) / 2.0);
        break;
    }
    case 2: {
        const int H2 = R(B / 2.0);
        Box(0, H2, R(SW - 1), R(SH - 1), rc, 10, fill_, frame_, false);
        // Mixed with the fill, so that the shadow keeps a tint of the ground it falls on.
        const quint32 shadow = HalfMix(fill_, kShadowGrey);
        if (m_HeaderStyle == 1) {
            // The shadow lies 2 pixels to the right of and below the header, and is drawn first so
            // that the header covers all but that rim.
            if (m_TxtBoxShadow == 1)
                Box(17, 2, R(SW - 14), B + 2, false, 0, shadow, shadow, false);
            GradientBox(start_, end_, 15, 0, R(SW - 32), B - 1, m_GradientHeaderStyle, true, frame_, 2.01);
        } else {
            if (m_TxtBoxShadow == 1)
                Box(17, 2, R(SW - 16) + 2, B + 2, m_RoundedCornerTxtBox, B, shadow, shadow, false);
            // With the header's own height as corner size, rounding turns its ends into half
            // circles. The gradient header above has square corners whatever m_RoundedCornerTxtBox
            // says.
            Box(15, 0, R(SW - 16), B, m_RoundedCornerTxtBox, B, header_, frame_, false);
        }
        R_ = {24, 0, R(SW - 25), B - 1};
        XI_ = 27;
        YI_ = R((B - m_IconSize) / 2.0);
        break;
    }
    case 3: {
        const int H2 = R(B / 2.0);
        Box(0, H2, R(SW - 1), R(SH - 1), rc, 10, fill_, frame_, false);
        // The header spans the whole width here, and only the plain one can have rounded corners.
        if (m_HeaderStyle == 1)
            GradientBox(start_, end_, 0, 0, R(SW - 2), B - 1, m_GradientHeaderStyle, true, frame_, 2.01);
        else
            Box(0, 0, R(SW - 1), B, m_RoundedCornerTxtBox, 10, header_, frame_, false);
        R_ = {6, 0, R(SW - 6), B};
        YI_ = R((B - m_IconSize) / 2.0);
        break;
    }
    case 4: {
        const quint32 edge = m_ThemeColor == 5 ? frame_ : dark_;
        Box(0, 0, R(SW - 1), R(SH - 1), rc, 10, HalfMix(start_, kWhite), edge, false);
        GradientBox(start_, kWhite, 0, 0, R(SW - 2), 6, 0, true, dark_, 2.01);
        // The nine dots are centred by this: with SW 200 they start at 83, and the last one, at
        // 115, ends with its highlight at 117.
        const int x0 = R((SW - 18 - 16) / 2);
        const int y0 = 2;
        for (int i = 0; i <= 8; ++i) {
            // The white square lies one pixel to the right and below and is drawn first, so the
            // dark dot covers part of it and keeps a light rim.
            Outline(x0 + 4 * i + 1, y0 + 1, 1, 1, kWhite);
            Outline(x0 + 4 * i, y0, 1, 1, HalfMix(kBlack, start_));
        }
        // A disabled frame takes this branch even with a plain header; its start and end colours
        // are equal, so the header is one flat colour.
        if (m_HeaderStyle == 1 || !m_Enabled)
            GradientBox(start_, end_, 0, 6, R(SW - 2), B + 1, m_GradientHeaderStyle, true, dark_, 2.01);
        else
            Line(0, B + 7, R(SW - 2), B + 7, dark_);
        GradientBox(HalfMix(start_, kWhite), HalfMix(end_, kWhite), 1, B + 7, R(SW - 3), R(SH - B - 8 - 0.2 * SH), 0,
                    false, 0, 0);
        R_ = {6, 8, R(SW - 7), B + 6};
        // The 6 is the height of the dotted band above the header: B 22 and an icon of 16 give 3 +
        // 6 = 9.
        YI_ = R((B - m_IconSize) / 2.0 + 6);
        break;
    }
    case 5:
    case 6: {
        // The tab: as wide as the caption and 10 more, at least 100, and never within 15 pixels of
        // the right edge.
        int tabW = qint16(TW + 10);
        if (tabW < 100)
            tabW = 100;
        const int tabH = qint16(TH + 5);
        const int l = 0, t = 0, r = R(SW - 1), b = R(SH - 1);
        // The slanted side adds half the tab height to the width. With SW 120, TW 100 and TH 13
        // the tab would be 110 wide and end at 119, so it is cut to 94 and its slant ends at 103.
        if (l + tabW + tabH / 2.0 >= r - 15)
            tabW = R(r - tabH / 2.0 - l - 16);
        const int r10 = rc ? 10 : 0;
        if (m_Style == 5) {
            const QList<QPoint> tab{{l, t}, {l, t + tabH}, {l + tabW, t + tabH}, {R(l + tabW + tabH / 2.0), t}};
            Region region = CreatePolygonRgn(tab, ALTERNATE);
            // Cuts the tab to the frame's own shape; otherwise its square corner would stick out
            // of a rounded frame.
            CombineRgn(region, region, CreateRoundRectRgn(l, t, r, b, r10, r10), RGN_AND);
            Box(l, t, r, b, rc, 10, fill_, fill_, false);
            dc.FillRgn(region, CreateSolidBrush(header_));
            Line(tab[1].x(), tab[1].y(), tab[2].x(), tab[2].y(), frame_);
            Line(tab[2].x(), tab[2].y(), tab[3].x(), tab[3].y(), frame_);
            // The outline comes last and hollow, because the tab fill has covered part of the
            // frame's edge.
            Box(l, t, r, b, rc, 10, fill_, frame_, true);
        } else {
            const QPoint p0{l + 6, t}, p1{l + 6, t + tabH}, p2{R(l + tabW + tabH / 2.0), t + tabH}, p3{l + tabW, t};
            dc.FillRgn(CreatePolygonRgn({p0, p1, p2, p3}, ALTERNATE), CreateSolidBrush(header_));
            // Gives the tab its rounded left corner. It is taller than the tab, and the body drawn
            // later covers the surplus.
            Box(0, 0, R(tabW * 0.9), R(tabH * 1.3), rc, 10, header_, frame_, false);
            // Paints over the right edge of that box so that it merges with the slanted part: a
            // tab 100 wide has the edge near 90, and this covers 85 to 93.
            Box(R(tabW * 0.9 - 5), 1, R(tabW * 0.9 + 3), R(tabH * 1.3), false, 0, header_, header_, false);
            Box(-1, -1, R(SW - 1), R(SH - 1), rc, 10, header_, fill_, true);
            UserControl::SetForeColor(frame_);
            Line(p0.x(), p0.y(), p3.x(), p3.y(), frame_);
            Line(p3.x(), p3.y(), p2.x(), p2.y(), frame_);
            // The body below the tab, its top left corner square.
            UserControl::SetFillColor(fill_);
            UserControl::SetFillStyle(0);
            dc.RoundRect(l, t + tabH, r, b, r10, r10);
            dc.RoundRect(l, t + tabH, l + 10, t + tabH + 10, 0, 0);
            // The square box just drawn also has a right and a lower edge, inside the body. A box
            // in the fill colour, one pixel further in, wipes these out and leaves only the top
            // and left lines of the corner.
            UserControl::SetForeColor(fill_);
            dc.RoundRect(l + 1, t + tabH + 1, l + 10, t + tabH + 10, 0, 0);
        }
        UserControl::SetFillStyle(0);
        // The caption keeps to the tab. No icon row is set, since looks 5 and 6 show no icon.
        R_ = {8, 0, tabW, tabH + 2};
        break;
    }
    case 7: {
        const int H2 = m_H2;
        const quint32 c = ResolveOleColor(m_Enabled ? 0x80000015 : 0x80000011);
        // A coloured line with a white one right below it looks like a groove; this look has no
        // body or border.
        Line(0, H2, R(SW), H2, c);
        Line(0, H2 + 1, R(SW), H2 + 1, kWhite);
        if (!m_Caption.isEmpty()) {
            const int x0 = m_Alignment == 0 ? 0 : m_Alignment == 1 ? R(SW - TW - 6) : R((SW - TW) / 2);
            // Both lines have to be broken for the caption, again with 3 pixels on each side of
            // the text.
            Line(x0, H2, x0 + TW + 6, H2, fill_);
            Line(x0, H2 + 1, x0 + TW + 6, H2 + 1, fill_);
            R_ = {R(x0 + 3), 0, R(x0 + TW + 3), TH};
        }
        break;
    }
    case 8: {
        m_H2 = R(B / 2.0);
        UserControl::SetFillColor(fill_);
        const quint32 fore = (m_ThemeColor == 5 || m_HeaderStyle == 0) ? frame_ : dark_;
        UserControl::SetForeColor(fore);
        const int rc9 = rc ? 9 : 0;
        if (m_HeaderStyle == 1)
            GradientBox(start_, end_, 0, 0, R(SW), R(SH), m_GradientHeaderStyle, false, 0, 2.03);
        const Region rounded = CreateRoundRectRgn(0, 0, R(SW), R(SH), rc9, rc9);
        // Gives the window itself the rounded shape, so the square corners of the gradient fall
        // outside it.
        SetWindowRgn(this, &rounded, true);
        // The gradient is already on the surface, and a filled shape would cover it; a plain panel
        // gets its fill from this very shape.
        UserControl::SetFillStyle(m_HeaderStyle == 1 ? 1 : 0);
        // With a gradient, an outline in the back colour is left out. A plain panel is drawn in
        // either case, or it would have no fill.
        if (OleToRgb(fore) != OleToRgb(UserControl::BackColor()) || m_HeaderStyle == 0) {
            dc.RoundRect(0, 0, R(SW) - 1, R(SH) - 1, rc9, rc9);
            UserControl::SetFillStyle(0);
            CornerPixels(fore);
        }
        UserControl::SetFillStyle(0);
        R_ = {6, 0, R(SW - 6), R(SH - 2)};
        // The whole frame serves as the header here, so the icon is centred on its full height.
        YI_ = R((SH - m_IconSize) / 2.0);
        break;
    }
    default: break;
    }
}

QString CaptionFrame::ShortenedCaption(int width) const
{
    const Gdi& dc = UserControl::Surface();
    if (dc.GetTextExtentPoint32(m_Caption).width() <= width)
        return m_Caption;
    // Drops one character at a time until the rest and the dots fit. If even one character with
    // the dots is too wide, the result is empty and no text shows.
    for (qsizetype n = m_Caption.size(); n >= 1; --n) {
        const QString candidate = m_Caption.left(n) + QStringLiteral("...");
        if (dc.GetTextExtentPoint32(candidate).width() <= width)
            return candidate;
    }
    return {};
}

void CaptionFrame::DrawCaptionAndIcon()
{
    const double SW = ScaleWidth();
    const int gap = 6;
    const bool hasPicture = !m_Picture.IsNull();
    // Look 0 shows no icon, so its caption keeps the full rectangle.
    if (hasPicture && m_Style != 0) {
        const bool centred = m_Alignment != 0 && m_Alignment != 1;
        if (m_IconAlignment == 0) {
            R_.left += gap + m_IconSize;
            // A centred caption gives up as much on the other side, so that it stays in the
            // middle. In look 3, with SW 200 and an icon of 16, the rectangle 6 to 194 becomes 28
            // to 172, still centred on 100.
            if (centred)
                R_.right -= m_IconSize + gap;
            XI_ = m_Style == 2 ? 27 : 6;
        } else if (m_IconAlignment == 1) {
            R_.right -= m_IconSize + gap;
            if (centred)
                R_.left += gap + m_IconSize;
            XI_ = m_Style == 2 ? R(SW - 27 - m_IconSize) : R(SW - 6 - m_IconSize);
        }
    }

    Gdi& dc = Surface();
    if (!m_Caption.isEmpty()) {
        const QString shortened = ShortenedCaption(R_.right - R_.left);
        UserControl::SetForeColor(m_Enabled ? m_TextColor : ResolveOleColor(0x80000011));
        if (m_Style == 8) {
            Rect r2{R_.left, R_.top, R_.right, R_.bottom};
            // DT_CALCRECT draws nothing and shrinks r2 to the wrapped text. If 6 to 194 by 0 to 98
            // comes back as 6 to 106 by 0 to 26, the shifts are 44 and 36, which centre the text
            // block both ways.
            dc.DrawText(m_Caption, r2, DT_CALCRECT | DT_WORDBREAK);
            const int dx = (R_.right - r2.right) / 2;
            const int dy = (R_.bottom - r2.bottom) / 2;
            r2 = r2.Offset(dx, dy);
            dc.DrawText(m_Caption, r2, m_TextFlags);
        } else {
            Rect r{R_.left, R_.top, R_.right, R_.bottom};
            dc.DrawText(shortened, r, m_TextFlags);
        }
    }

    if (hasPicture && m_Style != 0 && m_Style != 5 && m_Style != 6) {
        // An icon taller than the header would start too high, so each look has a lowest row. With
        // an icon of 32 and B 22, look 4 computes 1 and uses 8, look 1 computes -2 and uses 5, and
        // look 3 computes -5 and uses 3.
        if (m_Style == 4) {
            if (YI_ < 8)
                YI_ = 8;
        } else if (m_Style == 1) {
            if (YI_ < 5)
                YI_ = 5;
        } else if (YI_ < 0) {
            YI_ = 3;
        }
        if (m_Enabled)
            dc.DrawImage(XI_, YI_, m_IconSize, m_IconSize, m_Picture.Image());
        else
            DrawGreyPicture(XI_, YI_, m_IconSize, m_IconSize);
    }
}

void CaptionFrame::DrawGreyPicture(int x, int y, int w, int h)
{
    // Without an area there are no pixels to read or write.
    if (w <= 0 || h <= 0)
        return;
    Gdi& dc = Surface();
    // The picture w x h: a bitmap from its top left corner without scaling, an icon stretched
    // over black.
    Gdi picture(w, h);
    if (m_Picture.Kind() == PictureKind::Icon)
        picture.DrawImage(0, 0, w, h, m_Picture.Image());
    else
        picture.BitBlt(0, 0, w, h, m_Picture.Image(), 0, 0, SRCCOPY);

    // Starts from what is already on the surface, so that pixels skipped in the loop keep the
    // background.
    QByteArray back = dc.GetDIBits24(x, y, w, h);
    const QByteArray pic = picture.GetDIBits24(0, 0, w, h);
    // Rows of a 24-bit bitmap are padded to a multiple of four bytes: 17 pixels take 51 bytes and
    // a stride of 52.
    const int stride = ((w * 3) + 3) / 4 * 4;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const int i = row * stride + col * 3;
            // The bytes come in the order blue, green, red, and char may be signed, so they are
            // read as unsigned.
            const int blue = quint8(pic[i]);
            const int green = quint8(pic[i + 1]);
            const int red = quint8(pic[i + 2]);
            // Black counts as transparent, which is what the black ground under an icon relies on;
            // black parts of the picture itself are skipped as well.
            if (dc.GetNearestColor(RGB(red, green, blue)) == 0)
                continue;
            // Weighted for brightness: red 200, green 100 and blue 100 give 60 + 59 + 11 = 130.
            // The weights add up to 1, so the result fits in a byte.
            const int g = R(R(red * 0.3) + green * 0.59 + blue * 0.11);
            back[i] = back[i + 1] = back[i + 2] = char(g);
        }
    }
    dc.SetDIBitsToDevice24(x, y, w, h, back);
}

}  // namespace zeltan
