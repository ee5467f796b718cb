/*
 * Implements a button that paints its own face, caption and picture in eight looks (Style 0 to 7).
 * Input handlers and setters ask for a redraw by state number: 0 up, 1 pressed, 2 focused, 3
 * hovered, 4 checked. Redraw turns the state into 4 while the button is checked, and either keeps
 * it for later or passes it to Paint, which draws the face for the style and then the picture and
 * caption. BuildShape must run before a draw whenever size or style changes, because the painters
 * read the corner radius and region it leaves behind. Hovering comes from window messages through
 * the subclass, not from the control's own mouse events.
 */
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/ButtonColours.h"

#include "controls/buttons/ButtonColors.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageHook.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zeltan {

using namespace platform;

namespace {

// The caption of a button whose design holds none.
const QString kDefaultCaption = QStringLiteral("GradientButton");

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Layout and colours here depend on
// this, so do not swap in std::round.
int Round(double v)
{
    return int(RoundHalfEven(v));
}

// The minimum is tested first and the bounds may cross: Clamp(5, 1, 0) gives 0, which happens for
// the corner radius of a button one pixel wide. RoundRegion lifts such a radius to 1.
int Clamp(int value, int minimum, int maximum)
{
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

// Channels from 0 to 255 kept apart, so that bands can be worked out without unpacking a colour.
struct Rgb {
    int r, g, b;
};

// Step i of the band from F to T over d: each channel F + (i / d) T - (i / d) F, rounded.
quint32 Band(Rgb F, Rgb T, int i, int d)
{
    // The test for zero covers a button with H = 3, where PaintFramed passes H - 3 as d; the band
    // is then F alone. A step i beyond d carries on past T. Halfway from 255 to 236 a channel is
    // 245.5, rounded to 246.
    const double t = d != 0 ? double(i) / d : 0.0;
    auto ch = [t](int f, int to) { return Round(f + t * to - t * f); };
    return RGB(ch(F.r, T.r), ch(F.g, T.g), ch(F.b, T.b));
}

quint32 C(Rgb c)
{
    return RGB(c.r, c.g, c.b);
}

}  // namespace

// ---- Life cycle ---------------------------------------------------------------------------

GradientButton::GradientButton(QWidget* parent)
    : UserControl(parent), m_Subclasser(QStringLiteral("GradientButton"), QStringLiteral("gb_UnSubclass"))
{
    SetAutoRedraw(true);
    // ScaleWidth and ScaleHeight are in pixels from here on, as the layout and the hover test on
    // raw window coordinates need.
    UserControl::SetScaleMode(vbPixels);
    // Names the base class because this class's own SetFont also reports a change and asks for a
    // redraw.
    UserControl::SetFont(MakeFont(QStringLiteral("Tahoma"), 9));
}

GradientButton::~GradientButton()
{
    // The subclass callback holds a bare pointer to this object, so the subclassing has to end
    // before the members go.
    m_Subclasser.Terminate();
}

// Sets up a button that has no stored properties. Opening m_Ready at the end lets Redraw draw from
// now on; no drawing is asked for here.
void GradientButton::UserControl_InitProperties()
{
    if (Ambient().UserMode) {
        // Kept as the hosts know it: a button created while its host runs gets none of the
        // design values, so it is black and disabled until its properties are set.
    } else {
        m_ColorButtonUp = 0x00E99950;
        m_ColorButtonDown = 0x00E99950;
        m_ColorButtonHover = 0x00FFC090;
        m_ColorBright = 0x00FFEDB0;
        m_Enabled = true;
    }
    m_Caption = Name();
    m_Ready = true;
}

// Loads the stored values straight into the fields. Going through the setters would report
// changes, and the colour setters would also reset the colour scheme.
void GradientButton::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    const AmbientProperties& amb = Ambient();
    m_Enabled = PropBag.ReadProperty(QStringLiteral("Enabled"), true);
    SetCanGetFocus(m_Enabled);
    UserControl::SetFont(PropBag.ReadProperty(QStringLiteral("Font"), amb.Font));
    m_Caption = PropBag.ReadProperty(QStringLiteral("Caption"), kDefaultCaption);
    SetAccessKeyFromCaption();
    m_CaptionHighLite = PropBag.ReadProperty(QStringLiteral("CaptionHighLite"), false);
    m_CaptionHighLiteColor = PropBag.ReadProperty(QStringLiteral("CaptionHighLiteColor"), quint32(0x0000FF00));
    m_CaptionHighLiteBold = PropBag.ReadProperty(QStringLiteral("CaptionHighLiteBold"), false);
    m_IconHighLite = PropBag.ReadProperty(QStringLiteral("IconHighLite"), false);
    m_IconHighLiteColor = PropBag.ReadProperty(QStringLiteral("IconHighLiteColor"), quint32(0x0000FF00));
    m_ForeColor = PropBag.ReadProperty(QStringLiteral("ForeColor"), quint32(0));
    m_Picture = PropBag.ReadProperty(QStringLiteral("Picture"), QVariant::fromValue(platform::Picture::Empty()))
                    .value<platform::Picture>();
    m_HoverPicture = PropBag.ReadProperty(QStringLiteral("HoverPicture"), QVariant::fromValue(platform::Picture::Empty()))
                         .value<platform::Picture>();
    m_PictureAlignment = PropBag.ReadProperty(QStringLiteral("PictureAlignment"), 0);
    m_Style = PropBag.ReadProperty(QStringLiteral("Style"), 0);
    // The fallback is the field's present value, so a bag without this entry leaves the checked
    // state alone.
    m_Checked = PropBag.ReadProperty(QStringLiteral("Checked"), m_Checked);
    m_ColorButtonHover = PropBag.ReadProperty(QStringLiteral("ColorButtonHover"), quint32(0x00FFC090));
    m_ColorButtonUp = PropBag.ReadProperty(QStringLiteral("ColorButtonUp"), quint32(0x00E99950));
    m_ColorButtonDown = PropBag.ReadProperty(QStringLiteral("ColorButtonDown"), quint32(0x00E99950));
    m_ColorBright = PropBag.ReadProperty(QStringLiteral("ColorBright"), quint32(0x00FFEDB0));
    m_BorderBrightness = PropBag.ReadProperty(QStringLiteral("BorderBrightness"), 0);
    m_DisplayHand = PropBag.ReadProperty(QStringLiteral("DisplayHand"), false);
    // Just the number is restored. The four colours were read above in their own right, so colours
    // and scheme stay as they were saved.
    m_ColorScheme = PropBag.ReadProperty(QStringLiteral("ColorScheme"), 0);

    if (m_DisplayHand) {
        platform::SetMouseIcon(this, HandPicture().Image());
        platform::SetMousePointer(this, vbCustom);
    } else {
        platform::SetMousePointer(this, vbArrow);
    }
    UserControl::SetForeColor(m_ForeColor);
    // Hover tracking is set up for a running host; in design mode the messages are not hooked and
    // no hover look appears.
    if (amb.UserMode) {
        // Mouse-leave tracking always exists here: the hover is watched through the subclass.
        const HWND hWnd = WindowHandle(this);
        auto callback = [this](bool bBefore, bool& bHandled, qint32& lReturn, HWND h, unsigned uMsg, quint32 wParam,
                               qint32 lParam, qint32& lParamUser) {
            HoverCallback(bBefore, bHandled, lReturn, h, uMsg, wParam, lParam, lParamUser);
        };
        if (m_Subclasser.Subclass(hWnd, callback, 0, true)) {
            // Both messages are taken after the window has handled them, so HoverCallback sees a
            // control that is already up to date.
            m_Subclasser.AddMsg(hWnd, WM_MOUSEMOVE, Subclasser::MSG_AFTER);
            m_Subclasser.AddMsg(hWnd, WM_MOUSELEAVE, Subclasser::MSG_AFTER);
        }
    }
    // Comes after the last property is loaded, so that Redraw does not paint a half-loaded button.
    m_Ready = true;
    RedrawState(0);
}

// The names must match those in UserControl_ReadProperties letter for letter, and the defaults
// given here must equal the ones there, or a value left out on saving would load as something
// else.
void GradientButton::UserControl_WriteProperties(PropertyBag& PropBag)
{
    const AmbientProperties& amb = Ambient();
    // A null picture is turned into an invalid QVariant, which equals the default passed with it.
    auto picture = [](const platform::Picture& p) { return p.IsNull() ? QVariant() : QVariant::fromValue(p); };
    PropBag.WriteProperty(QStringLiteral("Enabled"), m_Enabled, true);
    PropBag.WriteProperty(QStringLiteral("Font"), UserControl::Font(), amb.Font);
    PropBag.WriteProperty(QStringLiteral("Caption"), m_Caption, kDefaultCaption);
    PropBag.WriteProperty(QStringLiteral("IconHighLite"), m_IconHighLite, false);
    PropBag.WriteProperty(QStringLiteral("IconHighLiteColor"), m_IconHighLiteColor, quint32(0x0000FF00));
    PropBag.WriteProperty(QStringLiteral("CaptionHighLite"), m_CaptionHighLite, false);
    PropBag.WriteProperty(QStringLiteral("CaptionHighLiteColor"), m_CaptionHighLiteColor, quint32(0x0000FF00));
    PropBag.WriteProperty(QStringLiteral("CaptionHighLiteBold"), m_CaptionHighLiteBold, false);
    PropBag.WriteProperty(QStringLiteral("ForeColor"), m_ForeColor, quint32(0));
    PropBag.WriteProperty(QStringLiteral("Picture"), picture(m_Picture), QVariant());
    PropBag.WriteProperty(QStringLiteral("HoverPicture"), picture(m_HoverPicture), QVariant());
    PropBag.WriteProperty(QStringLiteral("PictureAlignment"), m_PictureAlignment, 0);
    PropBag.WriteProperty(QStringLiteral("Style"), m_Style, 0);
    PropBag.WriteProperty(QStringLiteral("Checked"), m_Checked);
    PropBag.WriteProperty(QStringLiteral("ColorButtonHover"), m_ColorButtonHover);
    PropBag.WriteProperty(QStringLiteral("ColorButtonUp"), m_ColorButtonUp);
    PropBag.WriteProperty(QStringLiteral("ColorButtonDown"), m_ColorButtonDown);
    PropBag.WriteProperty(QStringLiteral("BorderBrightness"), m_BorderBrightness);
    PropBag.WriteProperty(QStringLiteral("ColorBright"), m_ColorBright);
    PropBag.WriteProperty(QStringLiteral("DisplayHand"), m_DisplayHand);
    PropBag.WriteProperty(QStringLiteral("ColorScheme"), m_ColorScheme);
}

void GradientButton::UserControl_Resize()
{
    // The shape goes first: it renews the corner radius and the inner region for the new size, and
    // the drawing uses both.
    BuildShape();
    RedrawState(0);
}

void GradientButton::UserControl_Show()
{
    RedrawState(0);
}

// ---- Properties ---------------------------------------------------------------------------

void GradientButton::SetDisplayHand(bool value)
{
    // Takes no effect on the pointer by itself; the pointer is chosen in
    // UserControl_ReadProperties.
    m_DisplayHand = value;
}

void GradientButton::SetEnabled(bool value)
{
    m_Enabled = value;
    // A disabled button takes no keyboard: Tab passes it, and one that has the keyboard hands it on.
    SetCanGetFocus(value);
    if (!value && hasFocus())
        focusNextChild();
    PropertyChanged(QStringLiteral("Enabled"));
    RedrawState(0);
}

void GradientButton::SetColorScheme(int value)
{
    struct Preset {
        quint32 up, hover, down, bright;
    };
    // Indexed by scheme number less one, with the colours in the order up, hover, down, bright.
    // Red is in the lowest byte, so 0x00000080 is a dark red.
    static constexpr Preset presets[] = {
        {0x00D06720, 0x00E99950, 0x00A06710, 0x00FFEDB0}, {0x00D09060, 0x00E06000, 0x00A98050, 0x00FFFAFA},
        {0x00800000, 0x00A00000, 0x00F00000, 0x00FF0000}, {0x00000080, 0x000000A0, 0x000000F0, 0x000000FF},
        {0x00008000, 0x0000A000, 0x0000C000, 0x0000FF00}, {0x00008080, 0x0000A0A0, 0x0000C0C0, 0x0000FFFF},
    };
    // Other numbers, 0 among them, are stored below and leave the colours alone.
    if (value >= 1 && value <= 6) {
        const Preset& p = presets[value - 1];
        SetColorButtonUp(p.up);
        SetColorButtonHover(p.hover);
        SetColorButtonDown(p.down);
        SetColorBright(p.bright);
    }
    // Has to follow the colour setters, since they set the scheme back to 0. Going from scheme 3
    // to 1, the first setter drops the 3 and this line then stores the 1.
    m_ColorScheme = value;
    PropertyChanged(QStringLiteral("m_ColorScheme"));
    RedrawState(0);
}

void GradientButton::SetBorderBrightness(int value)
{
    // Percent: positive values lighten the border towards white, negative ones darken it towards
    // black. PaintGloss is the painter that uses it.
    m_BorderBrightness = Clamp(value, -100, 100);
    PropertyChanged(QStringLiteral("m_BorderBrightness"));
    RedrawState(0);
}

// The five highlight setters from here on do not redraw. Their values matter while the hover look
// is drawn, so a change shows the next time state 3 is painted.
void GradientButton::SetIconHighLite(bool value)
{
    m_IconHighLite = value;
    PropertyChanged(QStringLiteral("IconHighLite"));
}

void GradientButton::SetIconHighLiteColor(quint32 value)
{
    m_IconHighLiteColor = value;
    PropertyChanged(QStringLiteral("IconHighLiteColor"));
}

void GradientButton::SetCaptionHighLite(bool value)
{
    m_CaptionHighLite = value;
    PropertyChanged(QStringLiteral("CaptionHighLite"));
}

void GradientButton::SetCaptionHighLiteColor(quint32 value)
{
    m_CaptionHighLiteColor = value;
    PropertyChanged(QStringLiteral("CaptionHighLiteColor"));
}

void GradientButton::SetCaptionHighLiteBold(bool value)
{
    m_CaptionHighLiteBold = value;
    PropertyChanged(QStringLiteral("CaptionHighLiteBold"));
}

// The colour setters: store, leave the preset, report, repaint.
#define GRADIENT_COLOUR_SETTER(Name, Field, Notice)                \
    void GradientButton::Set##Name(quint32 value)                  \
    {                                                              \
        Field = value;                                             \
        if (m_ColorScheme != 0) {                                  \
            m_ColorScheme = 0;                                     \
            PropertyChanged(QStringLiteral("m_ColorScheme"));      \
        }                                                          \
        PropertyChanged(QStringLiteral(Notice));                   \
        RedrawState(0);                                                 \
    }

GRADIENT_COLOUR_SETTER(ColorBright, m_ColorBright, "m_ColorBright")
GRADIENT_COLOUR_SETTER(ColorButtonDown, m_ColorButtonDown, "m_ColorButtonDown")
GRADIENT_COLOUR_SETTER(ColorButtonUp, m_ColorButtonUp, "m_ColorButtonUp")
GRADIENT_COLOUR_SETTER(ColorButtonHover, m_ColorButtonHover, "m_ColorButtonHover")
#undef GRADIENT_COLOUR_SETTER

void GradientButton::SetForeColor(quint32 value)
{
    m_ForeColor = value;
    // The caption is drawn in the base class's text colour, so it must be kept equal to the field.
    UserControl::SetForeColor(value);
    PropertyChanged(QStringLiteral("ForeColor"));
    RedrawState(0);
}

void GradientButton::SetPicture(const platform::Picture& value)
{
    m_Picture = value;
    PropertyChanged(QStringLiteral("Picture"));
    RedrawState(0);
}

void GradientButton::SetHoverPicture(const platform::Picture& value)
{
    // No picture is kept as the empty picture.
    m_HoverPicture = value.Kind() == PictureKind::None ? platform::Picture::Empty() : value;
    // No redraw is needed: HoverCallback picks this picture up when the mouse next enters.
    PropertyChanged(QStringLiteral("HoverPicture"));
}

void GradientButton::SetChecked(bool value)
{
    m_Checked = value;
    // The field must be set before this, because Redraw forces state 4 while it is true. When the
    // check goes, the look falls back to hover or up.
    RedrawState(value ? 4 : m_Hover ? 3 : 0);
    PropertyChanged(QStringLiteral("Checked"));
}

void GradientButton::SetStyle(int value)
{
    if (value == m_Style)
        return;
    m_Style = value;
    PropertyChanged(QStringLiteral("Style"));
    // Styles differ in corner radius and in whether the window is cut to a shape, so the old
    // region cannot serve the new style.
    BuildShape();
    RedrawState(0);
}

void GradientButton::SetPictureAlignment(int value)
{
    if (value == m_PictureAlignment)
        return;
    m_PictureAlignment = value;
    PropertyChanged(QStringLiteral("PictureAlignment"));
    RedrawState(0);
}

void GradientButton::SetCaption(const QString& value)
{
    m_Caption = value;
    // The access key is part of the caption text and has to be worked out again with it.
    SetAccessKeyFromCaption();
    PropertyChanged(QStringLiteral("Caption"));
    RedrawState(0);
}

void GradientButton::SetFont(const QFont& value)
{
    UserControl::SetFont(value);
    PropertyChanged(QStringLiteral("Font"));
    RedrawState(0);
}

// ---- Colours ------------------------------------------------------------------------------

void GradientButton::GetRGB(int& R, int& G, int& B, quint32 Color)
{
    // System colours are resolved first, then red is taken from the low byte: 0x00E99950 gives R
    // 80, G 153, B 233.
    const quint32 c = OleToRgb(Color);
    R = int(c & 0xFF);
    G = int((c >> 8) & 0xFF);
    B = int((c >> 16) & 0xFF);
}

// Goes from Color1 at 0 percent to Color2 at 100. Percent is a reference and is clamped in the
// caller's own variable, which is why callers pass a named int. The division drops the fraction:
// from 255 to 80 at 50 percent is 255 - 87 = 168.
quint32 GradientButton::BlendColors(quint32 Color1, quint32 Color2, int& Percent)
{
    Percent = Clamp(Percent, 0, 100);
    int r1, g1, b1, r2, g2, b2;
    GetRGB(r1, g1, b1, Color1);
    GetRGB(r2, g2, b2, Color2);
    const int r = r1 + ((r2 - r1) * Percent) / 100;
    const int g = g1 + ((g2 - g1) * Percent) / 100;
    const int b = b1 + ((b2 - b1) * Percent) / 100;
    return RGB(r, g, b);
}

// The focused state shares the up colour and the checked state shares the pressed one.
quint32 GradientButton::FaceColour(int state) const
{
    switch (state) {
    case 1:
    case 4: return m_ColorButtonDown;
    case 3: return m_ColorButtonHover;
    default: return m_ColorButtonUp;
    }
}

// ---- Input --------------------------------------------------------------------------------

void GradientButton::PressAction(int Button, int Shift, float X, float Y)
{
    // Serves mouse and keyboard alike. Setting the flag here lets ReleaseAction return to the
    // focused look. The signal comes last, so a handler that deletes the button leaves nothing
    // here to touch it afterwards.
    m_HasFocus = true;
    RedrawState(1);
    emit MouseDown(Button, Shift, X, Y);
}

void GradientButton::ReleaseAction(int Button, int Shift, float X, float Y)
{
    // A checked button was kept in state 4 through the press, so there is no look to restore.
    if (!m_Checked) {
        if (m_Hover)
            RedrawState(3);
        else if (m_HasFocus)
            RedrawState(2);
    }
    emit MouseUp(Button, Shift, X, Y);
}

void GradientButton::UserControl_MouseDown(int Button, int Shift, float X, float Y)
{
    if (m_Enabled)
        PressAction(Button, Shift, X, Y);
}

void GradientButton::UserControl_MouseUp(int Button, int Shift, float X, float Y)
{
    if (m_Enabled)
        ReleaseAction(Button, Shift, X, Y);
}

void GradientButton::UserControl_MouseMove(int Button, int Shift, float X, float Y)
{
    if (!m_Enabled)
        return;
    // A handler of the signal may delete the button; the guarded pointer shows this before a
    // member is read again.
    QPointer<GradientButton> self(this);
    emit MouseMove(Button, Shift, X, Y);
    if (!self)
        return;
    // Counts while the left button alone is held. The far edges themselves still pass as inside
    // here, unlike in HoverCallback.
    if (Button == 1 && (X < 0 || X > ScaleWidth() || Y < 0 || Y > ScaleHeight())) {
        // Dragged outside: the hover look goes; the hover picture stays until the leave notice.
        m_Hover = false;
        RedrawState(0);
    }
}

void GradientButton::UserControl_Click()
{
    if (m_Enabled)
        emit Click();
}

void GradientButton::SetAccessKeyFromCaption()
{
    // The character the caption shows underlined: the one after a single "&" ("&&" shows one "&").
    QString key;
    // The loop stops one short of the end, so a closing "&" marks nothing and the character after
    // a found "&" can be read. With several marks the last wins: "&Save && E&xit" gives "x".
    for (qsizetype i = 0; i + 1 < m_Caption.size(); ++i) {
        if (m_Caption[i] != u'&')
            continue;
        // Steps over the partner as well; otherwise the second "&" of "A&&B" would make "b" the
        // key.
        ++i;
        if (m_Caption[i] != u'&')
            key = QString(m_Caption[i]).toLower();
    }
    // Also passed on when empty, so that the key of an earlier caption does not stay.
    SetAccessKeys(key);
}

void GradientButton::UserControl_AccessKeyPress(int)
{
    // Alt with the underlined character presses the button as a click does.
    if (m_Enabled)
        emit Click();
}

void GradientButton::UserControl_DblClick()
{
    if (!m_Enabled)
        return;
    // Draws the pressed look directly, without the MouseDown signal that PressAction would send.
    RedrawState(1);
    emit DblClick();
}

void GradientButton::UserControl_KeyDown(int& KeyCode, int& Shift)
{
    // Enter and Space press a focused button as the left mouse button does (MouseDown, then
    // MouseUp as the key comes up); the release of the key pressed here clicks it.
    if (m_Enabled && (KeyCode == 13 || KeyCode == 32)) {
        // Remembered so that UserControl_KeyUp can tell a key pressed on this button from one
        // pressed elsewhere.
        m_KeyPressed = KeyCode;
        PressAction(1, 0, 0, 0);
    }
}

void GradientButton::UserControl_KeyUp(int& KeyCode, int& Shift)
{
    if (KeyCode != 13 && KeyCode != 32)
        return;
    // A release whose press went elsewhere (the key that moved the focus here) clicks nothing.
    const bool pressedHere = m_KeyPressed == KeyCode;
    // Cleared before the enabled test, so a button disabled between press and release does not
    // keep an old press.
    m_KeyPressed = 0;
    if (!m_Enabled)
        return;
    const QPointer<GradientButton> self(this);
    ReleaseAction(1, 0, 0, 0);
    // Tested again because a MouseUp handler may have deleted or disabled the button.
    if (self && pressedHere && m_Enabled)
        emit Click();
}

void GradientButton::UserControl_GotFocus()
{
    m_HasFocus = true;
    if (m_Enabled && !m_Checked && !m_Hover)
        RedrawState(2);
    else if (m_Enabled)
        RedrawState(m_Checked ? 4 : 3);   // the keyboard's mark comes over the look it keeps
}

void GradientButton::UserControl_LostFocus()
{
    m_HasFocus = false;
    // A key still down when the focus goes must not click this button if its release arrives after
    // the focus has come back.
    m_KeyPressed = 0;
    if (m_Enabled && !m_Checked)
        RedrawState(0);
    else if (m_Enabled)
        RedrawState(4);   // the keyboard's mark goes
}

// Follows the mouse with two messages: the first move inside starts the hover, and the leave
// notice ends it. m_Hover separates the two, so further moves in between return at once.
void GradientButton::HoverCallback(bool bBefore, bool& bHandled, qint32& lReturn, HWND hWnd, unsigned uMsg,
                                   quint32 wParam, qint32 lParam, qint32& lParamUser)
{
    QPointer<GradientButton> self(this);
    if (uMsg == WM_MOUSEMOVE) {
        // wParam is 1 when the left button is down and no other button or modifier key; dragging
        // into the button thus starts no hover.
        if (wParam == 1 || m_Hover)
            return;
        const int X = LowWordSigned(lParam);
        const int Y = HighWordSigned(lParam);
        if (!(X > 0 && Y > 0 && X < ScaleWidth() && Y < ScaleHeight()))
            return;
        // Set before the signal goes out, so that a move message arriving during a MouseEnter
        // handler does not start a second hover.
        m_Hover = true;
        // Windows sends a leave notice for one request and then forgets it, so it is asked for
        // again at each entry.
        TrackMouseEvent(hWnd);
        emit MouseEnter();
        if (!self)
            return;
        // The pictures change places in the fields, without SetPicture, so the host sees no change
        // of its Picture property. The saved one is put back on leaving.
        m_SavedPicture = m_Picture;
        m_Picture = m_HoverPicture;
        RedrawState(3);
    } else if (uMsg == WM_MOUSELEAVE) {
        m_Hover = false;
        emit MouseLeave();
        if (!self)
            return;
        // Kept as the hosts know it: the caption loses its bold after a hover, also when it was
        // designed bold, and a picture set during the hover gives way to the saved one.
        QFont font = UserControl::Font();
        font.setBold(false);
        UserControl::SetFont(font);
        m_Picture = m_SavedPicture;
        if (!m_Checked)
            RedrawState(m_HasFocus ? 2 : 0);
    }
}

// ---- Shape --------------------------------------------------------------------------------

bool GradientButton::Inside(int px, int py, int left, int top, int width, int height, int r)
{
    // Tells whether a pixel lies in a rounded rectangle. The corner squares are tested against a
    // circle, the remainder against the plain box. Edges count as outside, so column 0 and row 0
    // are out.
    const int X = px - left;
    const int Y = py - top;
    auto corner = [&](int cx, int cy) {
        const int dx = X - cx;
        const int dy = Y - cy;
        // Negative when the pixel is further sideways than the circle reaches, which would have no
        // square root. With r = 10 and X = 3 the rest is 100 - 49 = 51, the root rounds to 7, and
        // the corner's rows from 4 down are inside.
        const int rest = r * r - dx * dx;
        return rest >= 0 && std::abs(dy) < Round(std::sqrt(double(rest)));
    };
    if (X > r && X + r < width && Y > r && Y + r < height)
        return true;
    if (X < r && Y <= r)
        return corner(r, r);
    if (X + r > width && Y <= r)
        return corner(width - r, r);
    if (Y + r >= height && X < r)
        return corner(r, height - r);
    if (X + r > width && Y + r >= height)
        return corner(width - r, height - r);
    return 0 < X && X < width && 0 < Y && Y < height;
}

Region GradientButton::RoundRegion(int x, int y, int w, int h, int r)
{
    // Kept in the field on purpose: the painters and the caption layout read the radius from
    // there. It is at least 1, as the painters divide by it.
    m_CornerRadius = r < 1 ? 1 : r;
    // Starts with the full rectangle and cuts the corners out of it by XOR with strips, so a strip
    // applied twice would come back.
    Region region = CreateRectRgn(0, 0, x + w, y + h);
    auto toggle = [&region](int x1, int y1, int x2, int y2) {
        CombineRgn(region, region,
                   CreateRectRgn(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)), RGN_XOR);
    };
    int ox = 0, oy = 0;
    for (int py = 0; py <= y + h; ++py) {
        // Scans the left half; the right side is cut by mirroring.
        for (int px = 0; px <= (x + w) / 2; ++px) {
            if (Inside(px, py, x, y, w, h, m_CornerRadius))
                continue;
            // An outside pixel in a new row shows that the last row with such pixels is finished,
            // so its strip is cut now. The loop runs on to row y + h, which lies wholly outside,
            // to flush the final row.
            if (py != oy) {
                toggle(x + w - ox, oy, w - px, py);
                // The right edge of a rectangle region is exclusive, so the strip ends one beyond
                // the last outside pixel: if pixels 0 to 2 were outside, ox becomes 3. A strip
                // that already reaches the middle is not widened.
                if (2 * ox != x + w)
                    ++ox;
                toggle(px, py, ox, oy);
            }
            ox = px;
            oy = py;
        }
    }
    return region;
}

void GradientButton::BuildShape()
{
    // Dropped first, so that the rectangular styles are left without an inner region.
    m_Region.reset();
    const int w = Round(ScaleWidth());
    const int h = Round(ScaleHeight());
    int radius = m_CornerRadius;
    switch (m_Style) {
    case 2:
    case 4:
    // Half the height makes the ends round: 24 high and 100 wide gives 13. Half the width is the
    // upper limit for a narrow button.
    case 5: radius = Clamp(h / 2 + 1, 1, w / 2); break;
    case 3: radius = 12; break;
    case 6: radius = Clamp(h / 3, 1, w / 3); break;
    case 7: radius = Clamp(h / 4 + 1, 1, w / 4); break;
    default: break;
    }
    if (m_Style >= 2 && m_Style <= 7) {
        const Region window = RoundRegion(0, 0, w, h, radius);
        SetWindowRgn(this, &window, true);
        // One pixel smaller on each side than the window's shape. The ring between the two is
        // where PaintGloss puts the border. Both calls get the same radius, so the stored one
        // suits both.
        m_Region = RoundRegion(1, 1, Round(ScaleWidth() - 2), Round(ScaleHeight() - 2), radius);
    } else {
        // A null region takes away the rounded shape that an earlier style may have left.
        SetWindowRgn(this, nullptr, true);
    }
}

// ---- Painting -----------------------------------------------------------------------------

void GradientButton::Line(int x1, int y1, int x2, int y2, quint32 c)
{
    Surface().Line(x1, y1, x2, y2, c);
}

void GradientButton::Dot(int x, int y, quint32 c)
{
    Surface().SetPixel(x, y, c);
}

void GradientButton::FillHostBack()
{
    // The host window's back colour; a host that is no form has none to read, and the fill is
    // skipped.
    if (auto* form = qobject_cast<Form*>(Parent()))
        Surface().FillRect({0, 0, Surface().Width(), Surface().Height()}, CreateSolidBrush(form->BackColor()));
}

void GradientButton::Frame(int W, int H, quint32 D, quint32 B, quint32 E)
{
    // Runs clockwise from the top left. D softens the pixels beside each corner, B draws the
    // slanted corners and E the four sides. W and H are the last pixel's coordinates, not the
    // size.
    Dot(0, 1, D);
    Dot(1, 0, D);
    Line(0, 2, 2, 0, B);
    Line(2, 0, W - 2, 0, E);
    Dot(W - 1, 0, D);
    Dot(W, 1, D);
    Line(W - 2, 0, W, 2, B);
    Line(W, 2, W, H - 2, E);
    Dot(W, H - 1, D);
    Dot(W - 1, H, D);
    Line(W, H - 2, W - 2, H, B);
    Line(W - 2, H, 2, H, E);
    Dot(1, H, D);
    Dot(0, H - 1, D);
    Line(2, H, 0, H - 2, B);
    Line(0, H - 2, 0, 2, E);
}

void GradientButton::PaintFramed(int state)
{
    // The coordinate of the last column, one less than the width.
    const int W = Round(ScaleWidth() - 1);
    const int H = Round(ScaleHeight() - 1);
    FillHostBack();
    if (state != 1) {
        for (int i = 0; i <= H - 3; ++i)
            Line(1, i, W, i, Band({255, 255, 255}, {236, 235, 230}, i, H - 3));
        // Starts on row H - 4, which the loop above has painted too, and covers it; the order of
        // the two loops matters.
        for (int i = 0; i <= 3; ++i)
            Line(0, H - 4 + i, W, H - 4 + i, Band({236, 235, 230}, {214, 208, 197}, i, 3));
    } else {
        // The pressed face is shaded the other way, dark at the top, so that it looks sunk.
        for (int i = 0; i <= 3; ++i)
            Line(0, i + 1, W, i + 1, Band({209, 204, 193}, {229, 228, 221}, i, 3));
        for (int i = 4; i <= H - 4; ++i)
            Line(0, i, W, i, Band({229, 228, 221}, {226, 226, 218}, i, H - 6));
        for (int i = 0; i <= 4; ++i)
            Line(0, H - 4 + i, W, H - 4 + i, Band({226, 226, 218}, {242, 241, 238}, i, 3));
    }
    // A ring inside the edge, orange for hover and blue for focus: two rows at the top, two at the
    // bottom and shaded strips at the sides.
    if (state == 3 || state == 2) {
        const bool hover = state == 3;
        const Rgb first = hover ? Rgb{255, 240, 202} : Rgb{206, 231, 255};
        const Rgb second = hover ? Rgb{253, 216, 137} : Rgb{188, 212, 246};
        const Rgb third = hover ? Rgb{248, 178, 48} : Rgb{137, 173, 228};
        const Rgb last = hover ? Rgb{229, 151, 0} : Rgb{105, 130, 238};
        Line(0, 1, W, 1, C(first));
        Line(0, 2, W, 2, C(second));
        for (int i = 3; i <= H - 3; ++i) {
            const quint32 c = Band(second, third, i, H);
            Line(0, i, 3, i, c);
            Line(W - 2, i, W, i, c);
        }
        Line(0, H - 2, W, H - 2, C(third));
        Line(0, H - 1, W, H - 1, C(last));
    }
    // Drawn last, so the outline covers the ends of the lines above.
    Frame(W, H, RGB(122, 149, 168), RGB(37, 87, 131), RGB(0, 60, 116));
}

void GradientButton::PaintFlat(int state)
{
    const int W = Round(ScaleWidth() - 1);
    const int H = Round(ScaleHeight() - 1);
    // In states 0 and 2 nothing more is painted on the face, so the button blends into its host
    // until it is hovered, pressed or checked.
    FillHostBack();
    // Three shaded zones: the top rows run from a to b, the middle from b to c and the four rows
    // above the bottom edge from c to d.
    auto bands = [&](Rgb a, Rgb b, Rgb c, Rgb d) {
        for (int i = 0; i <= 3; ++i)
            Line(0, i + 1, W, i + 1, Band(a, b, i, 3));
        for (int i = 4; i <= H - 4; ++i)
            Line(0, i, W, i, Band(b, c, i, H - 6));
        for (int i = 0; i <= 3; ++i)
            Line(0, H - 4 + i, W, H - 4 + i, Band(c, d, i, 3));
    };
    switch (state) {
    case 1:
        bands({220, 218, 209}, {231, 230, 224}, {225, 224, 216}, {235, 234, 229});
        Frame(W, H, RGB(215, 215, 204), RGB(179, 179, 168), RGB(157, 157, 146));
        break;
    case 3:
        bands({254, 254, 253}, {252, 252, 249}, {238, 237, 229}, {215, 210, 198});
        Frame(W, H, RGB(232, 232, 221), RGB(216, 216, 205), RGB(206, 206, 195));
        break;
    case 4:
        Surface().FillRect({1, 1, W - 1, H - 1}, CreateSolidBrush(kWhite));
        Frame(W, H, RGB(203, 213, 214), RGB(152, 175, 190), RGB(122, 152, 175));
        break;
    default: break;
    }
}

// Numbers for PaintGloss by index. 0 and 1: the gloss's first percentage and its rise over R rows.
// 2, 3, 6, 5: left, top, right and bottom of the gloss shape, with 4 its corner radius. 7 and 8:
// the glow's half width and half height in percent of the button. 9 and 10: the glow's centre. 11:
// how fast the glow brightens.
std::array<int, 12> GradientButton::GlossParameters(int style, double sw, double sh, int R)
{
    std::array<int, 12> p{};
    switch (style) {
    case 2: p = {0, 50, R / 2, 1, R / 2, Round(1.1 * R), Round(sw + 2 * R), 300, 60, 0, 0, 120}; break;
    case 3: {
        const int h = Round(sh);
        // The glow's height grows with the button up to 80 percent: a height of 20 gives 100 - 35
        // = 65, and a height of 40 gives 83, cut to 80. Height 0 is kept out of the division.
        p = {0, 70, R / 3, 0, 10, 12, Round(sw + 2 * R), 200, h != 0 ? std::min(100 - 700 / h, 80) : 0, 0, 0, 130};
        break;
    }
    case 4: p = {0, 70, R / 3 - 1, 0, R / 2, R, Round(sw + 2 * R), 200, 70, 0, 0, 130}; break;
    case 5: p = {0, 40, -1 - R / 2, -R, R, R + 1, Round(sw + 2 * R), 60, 60, 0, 0, 130}; break;
    default: p = {0, 50, Round(R / 2.0), 2, Round(R / 2.0), R + 1, Round(sw - R), 60, 60, 0, 0, 100}; break;
    }
    p[9] = Round(sw / 2);
    // The glow rises from the bottom edge, but sits in the middle for style 7.
    p[10] = style == 7 ? Round(sh / 2) : Round(sh);
    return p;
}

void GradientButton::PaintGloss(int state)
{
    const int w = Round(ScaleWidth());
    const int h = Round(ScaleHeight());
    const double sw = ScaleWidth(), sh = ScaleHeight();
    int R = m_CornerRadius;
    if (m_Style == 3 && Round(sh) == 0)
        return;
    const std::array<int, 12> p = GlossParameters(m_Style, sw, sh, R);
    // R is a divisor in the row loop below. The parameters above were still worked out from the
    // radius as stored.
    if (R < 1)
        m_CornerRadius = R = 1;

    quint32 Cc = OleToRgb(FaceColour(state));
    quint32 L = OleToRgb(m_ColorBright);
    // While disabled, fixed greyish colours replace the state's face colour and the bright colour.
    if (!m_Enabled) {
        Cc = 0x00B0C0C0;
        L = kWhite;
    }
    quint32 K;
    if (m_BorderBrightness >= 0) {
        // The field itself is passed by reference, so a loaded value above 100 is cut to 100 in it
        // as well.
        K = BlendColors(Cc, kWhite, m_BorderBrightness);
    } else {
        int percent = -m_BorderBrightness;
        K = BlendColors(Cc, kBlack, percent);
    }
    // The last two arguments are the full width and height of the corner ellipse, hence twice the
    // radius.
    const Region G = CreateRoundRectRgn(p[2], p[3], p[6], p[5], 2 * p[4], 2 * p[4]);
    Gdi& dc = Surface();
    dc.FillRect({0, 0, w, h}, CreateSolidBrush(Cc));

    // The glow: rings of ellipses from the face colour toward the bright colour.
    const int rx = Round(w * p[7] / 100.0);
    const int ry = Round(h * p[8] / 100.0);
    if (rx != 0 && ry != 0) {
        Rect r{p[9] - rx, p[10] - ry, p[9] + rx, p[10] + ry};
        double sx = 1, sy = 1;
        // The longer axis shrinks in proportion, so both run out together. With 300 and 14, each
        // ring takes 21 pixels off the left and right and 1 off the top and bottom, which makes 14
        // rings.
        if (rx > ry)
            sx = double(rx) / ry;
        else
            sy = double(ry) / rx;
        // Without a pen the rings have no outlines, which would otherwise show as lines in the
        // glow. The old pen is put back after the loop.
        const Pen oldPen = dc.SelectObject(NullPen());
        Brush brush = CreateSolidBrush(Cc);
        int k = 1;
        while (!r.IsEmpty()) {
            dc.SelectObject(brush);
            dc.Ellipse(r.left, r.top, r.right, r.bottom);
            r.left += Round(sx);
            r.right -= Round(sx);
            r.top += Round(sy);
            r.bottom -= Round(sy);
            ++k;
            // k was raised just before: with p[11] = 120 and ry = 14 the second ring gets 240 /
            // 14, or 17 percent. Later rings pass 100 and BlendColors clamps them.
            int percent = Round(double(p[11]) * k / ry);
            brush = CreateSolidBrush(BlendColors(Cc, L, percent));
        }
        dc.SelectObject(oldPen);
    }

    // The gloss and the border, row by row over the left half, mirrored.
    const Region inner = m_Region.value_or(Region());
    for (int y = 0; y <= h; ++y) {
        for (int x = 0; x <= w / 2; ++x) {
            const bool inRegion = inner.Contains(x, y);
            if (inRegion && G.Contains(x, y)) {
                // White at the top, moving to the face colour further down: with p[1] = 50 and R =
                // 13, row 6 has 23 percent of the face colour and row 13 has 50.
                int percent = p[0] + (p[1] * y) / R;
                Line(x, y, w - x + 1, y, BlendColors(kWhite, Cc, percent));
                // The line has covered the row up to its mirrored end, so the inner loop itself
                // moves on to the next row.
                ++y;
                x = 0;
            } else if (!inRegion) {
                // Pixels outside the inner region take the border colour. The window is cut to the
                // outer shape, so what remains visible is the thin rim.
                Dot(x, y, K);
                Dot(w - x, y, K);
            }
        }
    }
}

void GradientButton::PaintGlass(int state)
{
    const int W = Round(ScaleWidth() - 1);
    const int H = Round(ScaleHeight() - 1);
    const int R = m_CornerRadius;
    // H divides in the row loop.
    if (H == 0)
        return;
    const quint32 Cc = OleToRgb(FaceColour(state));
    // BlendColors takes its percentage by reference and so needs a variable.
    int fifty = 50;
    const quint32 Dk = BlendColors(kBlack, Cc, fifty);
    quint32 T = 0;
    for (int y = 0; y <= H; ++y) {
        // The highlight colour changes over the first R rows and then keeps its last value for the
        // rows below.
        if (y < R) {
            int percent = (30 * y) / R;
            T = BlendColors(kWhite, Cc, percent);
        }
        // Distance from the middle row in percent: 100 at the top and bottom edges, 0 in the
        // middle. With H = 40, row 10 gives 50. The face is therefore purest in the middle and
        // brightens towards both edges.
        int M = std::abs(((2 * y - H) * 100) / H);
        for (int x = 0; x <= W / 2; ++x) {
            if (Inside(x, y, 1, 1, W - 2, H - 2, R)) {
                const bool B = Inside(x, y, 4, 2, W - R, 2 * R - 1, (2 * R) / 3);
                const bool U = Inside(x, y, 4, R / 2, W - R, 2 * R - 1, (2 * R) / 3);
                // The highlight is the upper shape less the same shape moved down, which leaves a
                // crescent near the top.
                const quint32 c = (B && !U) ? T : BlendColors(Cc, m_ColorBright, M);
                Dot(x, y, c);
                Dot(W - x, y, c);
            } else if (Inside(x, y, 0, 0, W, H, R)) {
                // Pixels in the outer shape but not in the inner one form the dark rim.
                Dot(x, y, Dk);
                Dot(W - x, y, Dk);
            }
        }
    }
}

// Gate between a requested state and the painting. State is a reference, so the caller's variable
// also becomes 4 while the button is checked.
void GradientButton::Redraw(int& State)
{
    if (m_Checked)
        State = 4;
    if (!m_Ready)
        return;
    // A button that is not shown is drawn when it is shown (UserControl_Show), painted, or its
    // surface read. The framed and flat looks on a form fill the whole surface first, so the
    // drawings before then would all be drawn over; the hover look (3) is drawn at once, as it
    // may make the caption's font bold.
    if (!isVisible() && State != 3 && (m_Style == 0 || m_Style == 1) && qobject_cast<Form*>(Parent())) {
        // A later request replaces this one; just the newest state is drawn in the end.
        m_PendingState = State;
        return;
    }
    // This drawing is newer than a waiting one, which must not be painted over it later.
    m_PendingState.reset();
    Paint(State);
}

void GradientButton::DrawPending()
{
    if (!m_PendingState)
        return;
    int state = *m_PendingState;
    // Must be cleared before Paint: the painters call Surface(), which comes back here and would
    // otherwise start the same drawing again.
    m_PendingState.reset();
    Paint(state);
}

// Takes the place of the base class's accessor within this class, so whoever asks for the surface
// gets it with the waiting drawing done.
platform::Gdi& GradientButton::Surface()
{
    DrawPending();
    return UserControl::Surface();
}

void GradientButton::paintEvent(QPaintEvent* event)
{
    // Must come before the base class handles the event, so that the surface it works with is up
    // to date.
    DrawPending();
    UserControl::paintEvent(event);
}

void GradientButton::Paint(int& State)
{
    switch (m_Style) {
    case 0: PaintFramed(State); break;
    case 1: PaintFlat(State); break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7: PaintGloss(State); break;
    case 6: PaintGlass(State); break;
    default: break;
    }
    // Goes over the finished face; drawn earlier, picture and caption would be painted over.
    DrawIconWCaption(State);
    // With the keyboard the mark goes inside the button's two-pixel edge, whatever its look (the
    // flat look and the rims show the focus too faintly). The caption's drawing asked for the
    // repaint already.
    if (hasFocus())
        Surface().DrawFocusMark({2, 2, Surface().Width() - 2, Surface().Height() - 2}, Ground());
}

void GradientButton::DrawIconWCaption(int& State)
{
    const double sw = ScaleWidth(), sh = ScaleHeight();
    const bool hasPicture = !m_Picture.IsNull();
    const int pw = hasPicture ? m_Picture.PixelWidth() : 0;
    const int ph = hasPicture ? m_Picture.PixelHeight() : 0;
    // Has to precede the measuring below, as bold text is wider. The bold stays on the font until
    // HoverCallback handles the leave notice.
    if (State == 3 && m_CaptionHighLiteBold) {
        QFont font = UserControl::Font();
        font.setBold(true);
        // This class's own SetFont would ask for another redraw in the middle of this one.
        UserControl::SetFont(font);
    }
    Gdi& dc = Surface();
    int tw = 0, th = 0;
    if (!m_Caption.isEmpty()) {
        const QSize size = dc.GetTextExtentPoint32(m_Caption);
        tw = size.width();
        th = size.height();
    }
    int px = 0, py = 0, tx = 0, ty = 0;
    const int R = m_CornerRadius;
    switch (m_PictureAlignment) {
    case 0:
        // Picture above the caption, the pair centred. At 100 by 60 with a 16 by 16 picture and
        // text of 40 by 14, the picture goes to 43, 16 and the text to 30, 31.
        px = Round(sw - pw) / 2 + 1;
        py = Round(sh - (ph + th)) / 2 + 1;
        tx = std::abs(Round(sw) / 2 - tw / 2);
        ty = std::abs(Round(sh) / 2 + ph / 2 - th / 2);
        break;
    case 1:
        // Caption above the picture: with the same sizes the text starts at row 15 and the picture
        // at row 30.
        px = Round(sw - pw) / 2;
        py = Round(sh - (ph - th)) / 2 + 1;
        tx = std::abs(Round(sw) / 2 - tw / 2);
        ty = std::abs(Round(sh) / 2 - (ph + th) / 2);
        break;
    case 2:
    case 3:
        // The picture keeps clear of the rounded end by the corner radius, or by 8 pixels when
        // there is none. The caption stays centred on the whole button.
        if (m_PictureAlignment == 2)
            px = R != 0 ? R : 8;
        else
            px = R != 0 ? Round(sw - R - pw) : Round(sw - 8 - pw);
        py = Round(sh - ph) / 2 + 1;
        tx = std::abs(Round(sw) / 2 - tw / 2);
        ty = std::abs(Round(sh) / 2 - th / 2);
        break;
    default: break;
    }
    // One pixel right and down makes the content follow the press.
    if (State == 1) {
        ++px;
        ++py;
        ++tx;
        ++ty;
    }
    const bool highlightCaption = State == 3 && m_CaptionHighLite;
    // The text is drawn in the control's own text colour, so the highlight colour is lent to the
    // control for this one call and then taken back.
    const quint32 savedFore = UserControl::ForeColor();
    if (highlightCaption)
        UserControl::SetForeColor(m_CaptionHighLiteColor);
    if (!m_Caption.isEmpty())
        dc.DrawState(m_Caption, tx, ty, 0, 0, DST_PREFIXTEXT | (m_Enabled ? 0u : unsigned(DSS_DISABLED)));
    if (highlightCaption)
        UserControl::SetForeColor(savedFore);
    if (hasPicture) {
        // The flag must agree with the kind of picture, as DrawState treats icons and bitmaps
        // differently.
        unsigned flags = m_Picture.Kind() == PictureKind::Icon ? DST_ICON : DST_BITMAP;
        if (!m_Enabled) {
            dc.DrawState(m_Picture.Image(), px, py, flags | DSS_DISABLED);
        } else if (State == 3 && m_IconHighLite) {
            const Brush brush = CreateSolidBrush(OleToRgb(m_IconHighLiteColor));
            // The mono flag paints the picture's shape in the brush's colour in place of its own
            // colours.
            dc.DrawState(m_Picture.Image(), px, py, flags | DSS_MONO, &brush);
        } else {
            dc.DrawState(m_Picture.Image(), px, py, flags);
        }
    }
    // The work so far went to the stored surface; this schedules the paint event that brings it to
    // the screen.
    update();
}

}  // namespace zeltan
