/*
 * Implements a button that paints itself and works as a command button (mode 0), a toggle (mode 1)
 * or one option of a group (mode 2). Setters store and mark a value, then usually lay out or
 * redraw; input handlers change the bits of m_ButtonState together with m_Hovering and
 * m_PressedLook. Redraw picks a painter by m_ButtonStyle, which draws face, content, edges and
 * focus mark into m_MemDC before the result is copied to the control. The memory surface has to be
 * ready before the outline is built, and the outline before the caption is laid out, as
 * ResizeHandling does it. m_DrawingDelayed holds drawing back while several values change. Option
 * buttons find each other through properties kept on their container window.
 */
#include "controls/buttons/StdButton.h"
#include "controls/buttons/ButtonColours.h"

#include "controls/buttons/ButtonColors.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace zeltan {

using namespace platform;

namespace {

constexpr quint32 kGrey = 0x00808080;

// int(x): to the nearest integer, halves to even.
int Int(double v)
{
    return int(RoundHalfEven(v));
}

// The 16-bit rounding of a value.
int Int16(double v)
{
    return qint16(Int(v));
}

// Takes the amount by value because ShiftColor wants a reference that it may rewrite; this lets
// callers pass plain numbers. S(0x00808080, 12) gives 0x008C8C8C, since each channel goes from 128
// to 140.
quint32 S(quint32 c, int a)
{
    return StdButton::ShiftColor(c, a, false);
}

// With proportional blue.
quint32 SP(quint32 c, int a)
{
    // SP(0x00FFFFFF, -32) takes red and green from 255 to 223, but blue by -32 * 255 / 192 = -42
    // to 213. The result 0x00D5DFDF is therefore darker and slightly yellow, where S would give an
    // even 0x00DFDFDF.
    return StdButton::ShiftColor(c, a, true);
}

// A caption stores a line break as two bars, so "Save||all" is measured and drawn on two lines.
QString WithLineBreaks(const QString& caption)
{
    QString text = caption;
    text.replace(QStringLiteral("||"), QStringLiteral("\r\n"));
    return text;
}

// The window displacement of CustomClick 1 to 8 while pressed.
constexpr QPoint kPressedOffset[9] = {{0, 0},  {0, -1}, {1, -1}, {-1, -1}, {1, 1},
                                     {-1, 1}, {1, 0},  {0, 1},  {-1, 0}};

}  // namespace

// ---- Life cycle ---------------------------------------------------------------------------

StdButton::StdButton(QWidget* parent) : UserControl(parent), m_HoverTimer(this, 50, false)
{
    SetAutoRedraw(true);
    // A push button of its host: the focus gives it the default look (its focus mark) and Enter.
    SetDefaultCancel(true);
    UserControl::SetScaleMode(vbPixels);
    m_Font = MakeFont(QStringLiteral("Times New Roman"), 9);
    UserControl::SetFont(m_Font);
    connect(&m_HoverTimer, &Timer::Elapsed, this, [this] {
        // The tick finds its button through the window's properties, as the system's timer
        // callback does; the button's timer dies with it.
        TimerCheck(GetProp(this, QStringLiteral("btn_TimerID")));
    });
}

// The button has to leave its group here and not in a base destructor: OptionToggle recognises
// entries by a cast to StdButton, which no longer succeeds once this part of the object is gone.
StdButton::~StdButton()
{
    // A destroyed option button leaves its group, so the group never holds a dead entry.
    if (m_Mode == 2)
        OptionToggle(-1);
    m_HoverTimer.SetEnabled(false);
}

int StdButton::hwnd() const
{
    return WindowHandle(const_cast<StdButton*>(this));
}

// Messages appear in design mode only. In a running program a refused property value is dropped
// silently, so callers must not count on the user being told.
void StdButton::Info(const QString& text, const QString& title)
{
    if (DesignMode())
        MsgBox(text, vbInformation, title);
}

// Stores a value in the range 0 to highest and marks it changed. Anything outside leaves the field
// alone and returns false, which tells the setter to stop. Storing an equal value still returns
// true, so the caller's layout and drawing run again.
bool StdButton::StoreEnum(int& field, int value, int highest, const char* key)
{
    if (value < 0 || value > highest)
        return false;
    field = value;
    MarkChanged(key);
    return true;
}

void StdButton::MarkChanged(const char* key)
{
    PropertyChanged(QString::fromLatin1(key));
}

void StdButton::SetAccessKeyFrom(const QString& caption)
{
    // The last ampersand decides: "&Save &As" gives the access key "a". An ampersand at the very
    // end has no letter after it and clears the keys.
    const qsizetype amp = caption.lastIndexOf(QLatin1Char('&'));
    if (amp < 0)
        return;
    if (amp + 1 < caption.size())
        SetAccessKeys(QString(caption[amp + 1]).toLower());
    else
        SetAccessKeys({});
}

// Sets the start values of a button that has no stored properties. Both back colours must be in
// place before UpdateResource derives the face colours from them, and ResizeHandling comes last
// because it builds the outline and draws with all of these values.
void StdButton::UserControl_InitProperties()
{
    m_ContainerWindow = parentWidget();
    m_Caption = Ambient().DisplayName;
    m_CaptionAlign = 2;
    m_ShowFocusRect = true;
    m_HoverForeColor = 0x80000012;
    m_HoverBackColor = 0x8000000F;
    // The design font stays only on a main window; elsewhere the host's font is taken.
    m_Font = Ambient().Font;
    UserControl::SetFont(m_Font);
    m_ContainerBackColor = ToRGB(Ambient().BackColor);
    m_BackColor = 0x8000000F;
    UpdateResource(QStringLiteral("BackColor"));
    for (const char* key : {"Caption", "CapAlign", "Focus", "cFHover", "cBHover", "Font"})
        MarkChanged(key);
    ResizeHandling();
}

// Loads the fields with drawing held back, then brings what depends on them up to date: picture
// size, face colours, access key, group membership, and finally outline and layout. The fields are
// assigned directly because the setters would lay out and draw from a half-loaded state.
void StdButton::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    m_ContainerWindow = parentWidget();
    m_ContainerBackColor = ToRGB(Ambient().BackColor);
    DelayDrawing(true);
    // The form's own back colour, or else the ambient one, serves as the default for a button
    // stored without a back colour.
    quint32 parentBack = Ambient().BackColor;
    if (auto* form = qobject_cast<Form*>(Parent()))
        parentBack = form->BackColor();

    m_Caption = PropBag.ReadProperty(QStringLiteral("Caption"), QString());
    m_CaptionAlign = PropBag.ReadProperty(QStringLiteral("CapAlign"), 2);
    m_ButtonStyle = PropBag.ReadProperty(QStringLiteral("BackStyle"), 0);
    m_ButtonShape = PropBag.ReadProperty(QStringLiteral("Shape"), 0);
    m_GradientMode = PropBag.ReadProperty(QStringLiteral("Gradient"), 0);
    m_GradientColor = PropBag.ReadProperty(QStringLiteral("cGradient"), quint32(0x8000000F));
    UserControl::SetForeColor(PropBag.ReadProperty(QStringLiteral("cFore"), quint32(0x80000012)));
    m_Font = PropBag.ReadProperty(QStringLiteral("Font"), m_Font);
    UserControl::SetFont(m_Font);
    m_ShowFocusRect = PropBag.ReadProperty(QStringLiteral("Focus"), true);
    m_Mode = PropBag.ReadProperty(QStringLiteral("Mode"), 0);
    m_Value = PropBag.ReadProperty(QStringLiteral("Value"), false);
    m_CustomClick = PropBag.ReadProperty(QStringLiteral("CustomClick"), 0);
    m_Picture = PropBag.ReadProperty(QStringLiteral("Image"), QVariant()).value<platform::Picture>();
    m_PicturePixels = PropBag.ReadProperty(QStringLiteral("ImgSize"), 16);
    m_PictureAlign = PropBag.ReadProperty(QStringLiteral("ImgAlign"), 0);
    m_HoverForeColor = PropBag.ReadProperty(QStringLiteral("cFHover"), quint32(0x80000012));
    setEnabled(PropBag.ReadProperty(QStringLiteral("Enabled"), true));
    m_BackColor = PropBag.ReadProperty(QStringLiteral("cBack"), parentBack);
    // Must follow the read of cBack, since the back colour just loaded is the default here.
    m_HoverBackColor = PropBag.ReadProperty(QStringLiteral("cBHover"), m_BackColor);
    m_HoverColorLocks = PropBag.ReadProperty(QStringLiteral("LockHover"), 0);
    m_CaptionStyle = PropBag.ReadProperty(QStringLiteral("CapStyle"), 0);

    const platform::Picture icon = PropBag.ReadProperty(QStringLiteral("mIcon"), QVariant()).value<platform::Picture>();
    if (!icon.IsNull())
        SetMouseIcon(icon);
    // Must follow SetMouseIcon, which switches the pointer to vbCustom. The stored pointer value
    // is the one that has to win.
    SetMousePointer(PropBag.ReadProperty(QStringLiteral("mPointer"), 0));

    // Sets the picture's pixel size and icon flag, which the outline of shapes 7 and 8 and the
    // layout both read further down.
    TryStep([this] { UpdateResource(QStringLiteral("Picture")); });
    TryStep([this] { UpdateResource(QStringLiteral("BackColor")); });
    TryStep([this] {
        const bool delayed = m_DrawingDelayed;
        m_DrawingDelayed = true;
        // Called with the value it already holds, for its side effects: the access key is taken
        // from the caption and the caption is laid out.
        SetCaption(m_Caption);
        m_DrawingDelayed = delayed;
    });
    // Joins the group only after m_Value has been read, because a button that joins checked
    // unchecks the buttons already there.
    if (m_Mode == 2)
        TryStep([this] { OptionToggle(1); });
    // ResizeHandling skips outline and layout while the flag is up, so it has to be cleared first.
    m_DrawingDelayed = false;
    TryStep([this] { ResizeHandling(); });
}

void StdButton::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("Caption"), m_Caption, QString());
    PropBag.WriteProperty(QStringLiteral("CapAlign"), m_CaptionAlign, 0);
    PropBag.WriteProperty(QStringLiteral("BackStyle"), m_ButtonStyle, 0);
    PropBag.WriteProperty(QStringLiteral("Shape"), m_ButtonShape, 0);
    PropBag.WriteProperty(QStringLiteral("Font"), m_Font);
    PropBag.WriteProperty(QStringLiteral("cFore"), UserControl::ForeColor(), quint32(0x80000012));
    PropBag.WriteProperty(QStringLiteral("cFHover"), m_HoverForeColor, quint32(0x80000012));
    PropBag.WriteProperty(QStringLiteral("cBhover"), m_HoverBackColor, m_BackColor);
    PropBag.WriteProperty(QStringLiteral("Focus"), m_ShowFocusRect, true);
    PropBag.WriteProperty(QStringLiteral("LockHover"), m_HoverColorLocks, 0);
    PropBag.WriteProperty(QStringLiteral("cGradient"), m_GradientColor, quint32(0x8000000F));
    PropBag.WriteProperty(QStringLiteral("Gradient"), m_GradientMode, 0);
    PropBag.WriteProperty(QStringLiteral("CapStyle"), m_CaptionStyle, 0);
    PropBag.WriteProperty(QStringLiteral("Mode"), m_Mode);
    PropBag.WriteProperty(QStringLiteral("Value"), m_Value);
    PropBag.WriteProperty(QStringLiteral("CustomClick"), m_CustomClick, 0);
    PropBag.WriteProperty(QStringLiteral("ImgAlign"), m_PictureAlign, 0);
    if (!m_Picture.IsNull())
        PropBag.WriteProperty(QStringLiteral("Image"), QVariant::fromValue(m_Picture));
    // A size of 0 means "not chosen yet" and is stored as 16, the same reading that PictureSize
    // and SetPicture give it.
    PropBag.WriteProperty(QStringLiteral("ImgSize"), m_PicturePixels == 0 ? 16 : m_PicturePixels, 16);
    PropBag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    PropBag.WriteProperty(QStringLiteral("cBack"), m_BackColor);
    PropBag.WriteProperty(QStringLiteral("mPointer"), MousePointer(), 0);
    if (!m_MouseIcon.IsNull())
        PropBag.WriteProperty(QStringLiteral("mIcon"), QVariant::fromValue(m_MouseIcon));
}

// ---- Properties ---------------------------------------------------------------------------

void StdButton::SetButtonStyle(int value)
{
    const int old = m_ButtonStyle;
    if (!StoreEnum(m_ButtonStyle, value, 7, "BackStyle"))
        return;
    // Shapes 0 to 3 have corners that CornerCuts trims by style. Shapes 4 to 6 get their rim drawn
    // while the outline is built, except in style 5, so they need a rebuild only when style 5 is
    // entered or left.
    if (m_ButtonShape < 4 || ((old == 5 || value == 5) && m_ButtonShape < 7))
        BuildShapeRegion();
    bool rebuild = false;
    LayoutCaption(rebuild);
    // The face, shade and checked colours are derived per style, so a new style needs them worked
    // out again before the redraw.
    UpdateResource(QStringLiteral("BackColor"));
    Redraw();
}

// Keeps group membership in step with the mode. m_Mode is replaced last because the tests above
// need the old mode to tell joining from leaving; going from 1 to 2 with the button checked also
// unchecks the rest of the group.
void StdButton::SetMode(int value)
{
    if (value < 0 || value > 2)
        return;
    if (m_Mode == 2 && value != 2)
        OptionToggle(-1);
    else if (m_Mode != 2 && value == 2)
        OptionToggle(1);
    // A command button holds no checked state, so the value is dropped on the way to mode 0.
    if (value == 0 && m_Mode > 0)
        Setvalue(false);
    m_Mode = value;
    MarkChanged("Mode");
    Redraw();
}

void StdButton::SetCaption(const QString& value)
{
    SetAccessKeyFrom(value);
    m_Caption = value;
    MarkChanged("Caption");
    Relayout();
}

void StdButton::SetCaptionAlign(int value)
{
    if (value < 0 || value > 2)
        return;
    // A picture above or below the caption (alignments 4 and 5) goes with a centred caption only.
    // SetPictureAlign keeps the same rule from its side by centring the caption.
    if (value != 2 && m_PictureWidth + m_PictureHeight >= 1 && (m_PictureAlign == 4 || m_PictureAlign == 5)) {
        Info(QStringLiteral("When button images are aligned top/bottom center, \r\nbutton captions can only be center aligned"));
        return;
    }
    m_CaptionAlign = value;
    MarkChanged("CapAlign");
    Relayout();
}

void StdButton::SetCaptionStyle(int value)
{
    if (!StoreEnum(m_CaptionStyle, value, 2, "CapStyle"))
        return;
    if (!m_Caption.isEmpty())
        Relayout();
}

void StdButton::SetCustomClick(int value)
{
    if (!StoreEnum(m_CustomClick, value, 8, "CustomClick"))
        return;
    // The value is already stored at this point; the message informs and does not refuse.
    if (value >= 1 && m_ButtonShape < 7)
        Info(QStringLiteral("This property has no effect unless the Button Shape is a custom shape."));
}

// Shapes 7 and 8 take their outline from the picture, so they are refused without a bitmap. Every
// accepted change resets the caption to centred and rebuilds outline, layout and drawing.
void StdButton::SetButtonShape(int value)
{
    if (value < 0 || value > 8)
        return;
    if (value >= 7) {
        if (m_Picture.IsNull() || m_PictureIsIcon == 1) {
            Info(QStringLiteral("The Picture Property must be assigned first and must be a bitmap or JPEG."));
            return;
        }
        // The picture size must be raised to 4 (48 pixels) before m_ButtonShape changes, because
        // SetPictureSize refuses any change once the shape is 7 or 8. Drawing is held back so the
        // old shape is not shown with the new size.
        if (PictureSize() != 4) {
            DelayDrawing(true);
            SetPictureSize(4);
            m_DrawingDelayed = false;
        }
    }
    m_ButtonShape = value;
    m_CaptionAlign = 2;
    m_DrawingDelayed = false;
    ResizeHandling();
    DelayDrawing(false);
    MarkChanged("Shape");
}

// Takes a new picture and refreshes its size and icon flag first, since the branches below depend
// on them. Shapes 7 and 8 cannot live without a bitmap: an empty picture or an icon sends the
// button back to shape 0, and a new bitmap gives it a new outline.
void StdButton::SetPicture(const platform::Picture& value)
{
    m_Picture = value;
    if (m_PicturePixels == 0)
        m_PicturePixels = 16;
    UpdateResource(QStringLiteral("Picture"));
    if (m_ButtonShape < 7) {
        // The cache still holds the earlier picture, so it has to be rebuilt with the layout.
        Relayout(true);
    } else {
        if (value.IsNull()) {
            SetButtonShape(0);
        } else if (m_PictureIsIcon == 1) {
            SetButtonShape(0);
            Info(QStringLiteral("Icons cannot be used for custom buttons. Only use bitmaps or JPEGs.\r\nButton was "
                                "changed to Rectangular shaped."));
        }
        ResizeHandling();
    }
    MarkChanged("Image");
}

void StdButton::SetPictureAlign(int value)
{
    if (!StoreEnum(m_PictureAlign, value, 5, "ImgAlign"))
        return;
    // This call passes the check in SetCaptionAlign because that check lets the value 2 through.
    if (value == 4 || value == 5)
        SetCaptionAlign(2);
    Relayout();
}

void StdButton::SetEnabled(bool value)
{
    if (value == isEnabled())
        return;
    setEnabled(value);   // changeEvent gives the button its new look
    MarkChanged("Enabled");
}

void StdButton::changeEvent(QEvent* event)
{
    UserControl::changeEvent(event);
    // Enabled or disabled by itself or with its container (a window that waits for a model run),
    // the button is drawn again at once: the face it drew last must not outlive the state.
    if (event->type() == QEvent::EnabledChange)
        EnabledLookChanged();
}

void StdButton::EnabledLookChanged()
{
    // In style 3 CornerCuts trims the corners only while the button is enabled, so the outline of
    // shapes 0 to 3 differs between the two states and must be rebuilt. The caption follows
    // because the face limits are set anew.
    if (m_ButtonStyle == 3 && m_Mode == 0 && m_ButtonShape < 4) {
        const bool delayed = m_DrawingDelayed;
        m_DrawingDelayed = true;
        BuildShapeRegion();
        bool rebuild = false;
        LayoutCaption(rebuild);
        // Puts the caller's flag back, since BuildShapeRegion may clear it when it widens a
        // slanted button.
        m_DrawingDelayed = delayed;
    }
    Redraw();
}

void StdButton::SetShowFocusRect(bool value)
{
    m_ShowFocusRect = value;
    MarkChanged("Focus");
    if (m_ButtonState & DefaultLook) {
        if (DesignMode()) {
            Info(QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, \r\nbut "
                                "will not appear when the form is running."));
        } else {
            m_ButtonState &= ~DefaultLook;
            Redraw();
        }
        return;
    }
    Redraw();
}

// Checks or unchecks the button. True is refused in mode 0, while false is accepted in every mode;
// SetMode and OptionToggle rely on that.
void StdButton::Setvalue(bool value)
{
    if (value && m_Mode == 0) {
        Info(QStringLiteral("This property is not applicable for command button modes."));
        return;
    }
    m_Value = value;
    MarkChanged("Value");
    // m_Value must be set by now, because OptionToggle unchecks the others only for a checked
    // button. They are called back with false, which does not come through here again, so the
    // chain ends after one step.
    if (value && m_Mode == 2)
        OptionToggle(0);
    Redraw();
}

int StdButton::PictureSize() const
{
    const int pixels = m_PicturePixels == 0 ? 16 : m_PicturePixels;
    // Turns pixels into a size number: 16 gives 0, 24 gives 1, 32 gives 2, 40 gives 3 and 48 gives
    // 4. SetPictureSize does the reverse with (value + 2) * 8.
    return std::clamp(pixels / 8 - 2, 0, 4);
}

void StdButton::SetPictureSize(int value)
{
    if (value < 0 || value > 4)
        return;
    // Shapes 7 and 8 stretch the picture over the whole button, so size 4 is fixed for them.
    // SetButtonShape therefore sets the size before the shape.
    if (m_ButtonShape == 7 || m_ButtonShape == 8) {
        Info(QStringLiteral("The picture size cannot be changed for Shaped buttons"));
        return;
    }
    m_PicturePixels = (value + 2) * 8;
    MarkChanged("ImgSize");
    Relayout(true);
}

int StdButton::MousePointer() const
{
    return platform::MousePointer(this);
}

void StdButton::SetMousePointer(int value)
{
    platform::SetMousePointer(this, value);
    MarkChanged("mPointer");
}

void StdButton::SetMouseIcon(const platform::Picture& value)
{
    m_MouseIcon = value;
    platform::SetMouseIcon(this, value.Image());
    // An empty icon leaves the present pointer as it is; only a real one switches to vbCustom.
    if (!value.IsNull()) {
        SetMousePointer(vbCustom);
        MarkChanged("mIcon");
    }
}

void StdButton::SetFont(const QFont& value)
{
    m_Font = value;
    UserControl::SetFont(value);
    // Selects the font into m_MemDC before Relayout, which measures the caption there. Without
    // this step the text would be measured in the former font.
    UpdateResource(QStringLiteral("Font"));
    MarkChanged("Font");
    Relayout();
}

int StdButton::FontStyle() const
{
    // Packs the style as bits, 2 for bold, 4 for italic and 8 for underline, so bold and
    // underlined is 10. SetFontStyle unpacks the same bits.
    return (m_Font.bold() ? 2 : 0) + (m_Font.italic() ? 4 : 0) + (m_Font.underline() ? 8 : 0);
}

void StdButton::SetFontStyle(int value)
{
    QFont font = m_Font;
    font.setBold((value & 2) != 0);
    font.setItalic((value & 4) != 0);
    font.setUnderline((value & 8) != 0);
    SetFont(font);
}

void StdButton::SetForeColor(quint32 value)
{
    if (value == UserControl::ForeColor())
        return;
    // Stored before the hover colour follows. SetHoverForeColor compares with the present fore
    // colour, and a match leaves m_HoverColorLocks untouched.
    UserControl::SetForeColor(value);
    // With locks 0 and 1 the hover text colour follows the fore colour. With 0 and 2 the hover
    // back colour follows the back or gradient colour, and with 3 neither follows.
    if (m_HoverColorLocks == 0 || m_HoverColorLocks == 1)
        SetHoverForeColor(value);
    MarkChanged("cFore");
    m_DrawingDelayed = false;
    Redraw();
}

void StdButton::SetBackColor(quint32 value)
{
    m_BackColor = value;
    MarkChanged("cBack");
    // While the hover back colour follows, it takes the gradient colour when a gradient is on and
    // the plain back colour otherwise.
    if (m_HoverColorLocks == 0 || m_HoverColorLocks == 2)
        SetHoverBackColor(m_GradientMode != 0 ? m_GradientColor : value);
    UpdateResource(QStringLiteral("BackColor"));
    Redraw();
}

void StdButton::SetGradientColor(quint32 value)
{
    // Assigned directly and not through SetHoverBackColor, which would see a colour other than
    // m_BackColor and end the following by changing the lock.
    if ((m_HoverColorLocks == 0 || m_HoverColorLocks == 2) && m_GradientMode > 0)
        m_HoverBackColor = value;
    m_GradientColor = value;
    MarkChanged("cGradient");
    UpdateResource(QStringLiteral("BackColor"));
    if (m_GradientMode != 0)
        Redraw();
}

void StdButton::SetGradientMode(int value)
{
    if (!StoreEnum(m_GradientMode, value, 4, "Gradient"))
        return;
    if (m_HoverColorLocks == 0 || m_HoverColorLocks == 2) {
        // Switching the gradient on or off also changes which colour the hover colour follows, so
        // it is picked again here without touching the lock.
        m_HoverBackColor = value == 0 ? m_BackColor : m_GradientColor;
        UpdateResource(QStringLiteral("BackColor"));
    }
    Redraw();
}

void StdButton::SetResetDefaultColors(bool value)
{
    // Acts as a command in design mode: false, or any use in a running program, does nothing.
    if (!value || !DesignMode())
        return;
    DelayDrawing(true);
    m_BackColor = 0x8000000F;
    SetForeColor(0x80000012);
    SetGradientColor(0x8000000F);
    SetGradientMode(0);
    // Comes after the other colours and after the gradient is off, because lock 0 copies the back
    // and fore colours just set into the hover colours.
    SetHoverColorLocks(0);
    UpdateResource(QStringLiteral("BackColor"));
    DelayDrawing(false);
    MarkChanged("cGradient");
    MarkChanged("cBack");
}

// Choosing a lock also copies the colours it ties together at once, so the hover colours match
// from the start. Nothing is redrawn here; the new colours show with the next drawing.
void StdButton::SetHoverColorLocks(int value)
{
    m_HoverColorLocks = value;
    MarkChanged("LockHover");
    if (value == 0 || value == 2) {
        m_HoverBackColor = m_GradientMode != 0 ? m_GradientColor : m_BackColor;
        MarkChanged("cBHover");
    }
    if (value == 0 || value == 1) {
        m_HoverForeColor = UserControl::ForeColor();
        MarkChanged("cFHover");
    }
    UpdateResource(QStringLiteral("BackColor"));
}

void StdButton::SetHoverForeColor(quint32 value)
{
    if (value == m_HoverForeColor)
        return;
    m_HoverForeColor = value;
    MarkChanged("cFHover");
    // A hover text colour of its own ends the following: lock 0 (both follow) becomes 2 (only the
    // back colour follows), and 1 becomes 3. SetHoverBackColor mirrors this with 0 to 1 and 2 to
    // 3.
    if (value != UserControl::ForeColor()) {
        if (m_HoverColorLocks == 0)
            m_HoverColorLocks = 2;
        else if (m_HoverColorLocks == 1)
            m_HoverColorLocks = 3;
    }
}

void StdButton::SetHoverBackColor(quint32 value)
{
    if (value == m_HoverBackColor)
        return;
    m_HoverBackColor = value;
    MarkChanged("cBHover");
    if (value != m_BackColor) {
        if (m_HoverColorLocks == 0)
            m_HoverColorLocks = 1;
        else if (m_HoverColorLocks == 2)
            m_HoverColorLocks = 3;
    }
    // m_HoverFaceColor is derived from this colour and would otherwise keep the old shade.
    UpdateResource(QStringLiteral("BackColor"));
}

void StdButton::Refresh()
{
    m_DrawingDelayed = false;
    Redraw();
}

// Raising the flag makes Redraw return at once; lowering it draws immediately, so a group of
// changes between the two calls shows up as one.
void StdButton::DelayDrawing(bool delay)
{
    m_DrawingDelayed = delay;
    if (!delay)
        Refresh();
}

// ---- Colour arithmetic --------------------------------------------------------------------

quint32 StdButton::ToRGB(quint32 colour)
{
    // A colour with its top bit set names a system colour by its low byte: 0x8000000F becomes
    // GetSysColor(15). Any other value is already a plain colour and passes through.
    if (qint32(colour) >= 0)
        return colour;
    return GetSysColor(int(colour & 0xFF));
}

// Moves the three channels by amount, limits each to 0 to 255, and inverts the result when asked.
// Red sits in the lowest byte. The amount is a reference, so a caller that asks to keep away from
// black and white sees the value finally used.
quint32 StdButton::ShiftColor(quint32 colour, int& amount, bool proportionalBlue, bool keepAway, bool invert)
{
    const int r0 = int(colour & 0xFF), g0 = int((colour >> 8) & 0xFF), b0 = int((colour >> 16) & 0xFF);
    // Keeping away from black and white flips the amount's sign at most once; a zero amount first
    // becomes 64 (so white with 0 gives &HBFBFBF), and a result that is still black or white after
    // the flip stands (white +300 gives black instead of alternating for ever).
    bool flipped = false;
    for (;;) {
        int r = r0 + amount, g = g0 + amount;
        // Proportional blue moves by amount * b0 / 192: a blue of 0 stays 0, 192 moves by the full
        // amount and 255 by about a third more.
        int b = proportionalBlue ? b0 + (amount * b0) / 192 : b0 + amount;
        r = std::clamp(r, 0, 255);
        g = std::clamp(g, 0, 255);
        b = std::clamp(b, 0, 255);
        if (invert) {
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
        }
        const quint32 result = quint32(r) + quint32(g) * 256 + quint32(b) * 65536;
        if (!keepAway || (result != 0 && result != kWhite) || flipped)
            return result;
        if (amount == 0) {
            amount = 64;
        } else {
            amount = -amount;
            flipped = true;
        }
    }
}

// ---- Input --------------------------------------------------------------------------------

void StdButton::ClickHandling()
{
    // Only the left button, or a key that set m_LastButton to 1, counts as a click. After a double
    // click the value is -1, which also ends here.
    if (m_LastButton != 1)
        return;
    QPointer<StdButton> self(this);
    if (m_Mode > 0) {
        // A checked option button stays checked when clicked again and reports no click; it is
        // unchecked through another button of its group.
        if (m_Value && m_Mode == 2)
            return;
        // The value changes before Click is emitted, so the handler sees the new state.
        Setvalue(!m_Value);
        emit Click();
        return;
    }
    emit Click();
}

// Shared by the mouse press and the second press of a double click. MouseDown is emitted last
// because its handler may delete the button, and nothing here touches the object afterwards.
void StdButton::PressHandling(int Button, int Shift, float X, float Y)
{
    m_LastButton = Button;
    if (Button == 1) {
        m_ButtonState |= Pressed;
        m_PressedLook = true;
        // Ends any drawing delay, since the press has to show at once.
        m_DrawingDelayed = false;
        Redraw();
        // The press captures the mouse: Qt's implicit grab keeps the moves and the release here.
    }
    emit MouseDown(Button, Shift, X, Y);
}

void StdButton::UserControl_MouseDown(int Button, int Shift, float X, float Y)
{
    PressHandling(Button, Shift, X, Y);
}

// The first move over the button starts the hover state: the Hot bit, the MouseOnButton signal,
// the timer and a redraw. Later moves only report MouseMove until TimerCheck ends the hover state.
void StdButton::UserControl_MouseMove(int Button, int Shift, float X, float Y)
{
    QPointer<StdButton> self(this);
    if (!m_Hovering) {
        TryStep([&] {
            // During a press the moves keep arriving while the cursor is elsewhere, so the
            // position is checked first. The return leaves just the lambda, and MouseMove is still
            // reported.
            if (WidgetFromPoint(GetCursorPos()) != this)
                return;
            m_ButtonState |= Hot;
            bool on = true;
            emit MouseOnButton(on);
            if (!self)
                return;
            SetProp(this, QStringLiteral("btn_ClassID"), static_cast<QObject*>(this));
            // Set before the timer starts, because each tick reads the timer's number from this
            // property.
            SetProp(this, QStringLiteral("btn_TimerID"), HoverTimerId);
            m_HoverTimer.SetEnabled(true);
            m_Hovering = true;
            m_DrawingDelayed = false;
            // The cursor came back with the left button still held, so the pressed look that
            // TimerCheck took away returns.
            if (Button == 1)
                m_PressedLook = true;
            Redraw();
        });
        // A handler of MouseOnButton may have deleted the button. The inner check left only the
        // lambda, so the test is needed again before the signal below.
        if (!self)
            return;
    }
    emit MouseMove(Button, Shift, X, Y);
}

// Runs on each tick of the hover timer and does nothing while the cursor is over the button. Once
// it has left, the timer stops and the Hot bit and the pressed look go. The Pressed bit stays
// until the release, so a return with the button held can show the press again.
void StdButton::TimerCheck(int timerId)
{
    if (WidgetFromPoint(GetCursorPos()) == this)
        return;
    if (timerId == HoverTimerId)
        m_HoverTimer.SetEnabled(false);
    m_ButtonState &= ~Hot;
    m_Hovering = false;
    m_DrawingDelayed = false;
    QPointer<StdButton> self(this);
    bool off = false;
    emit MouseOnButton(off);
    if (!self)
        return;
    m_PressedLook = false;
    Redraw();
}

void StdButton::UserControl_MouseUp(int Button, int Shift, float X, float Y)
{
    m_PressedLook = false;
    if (Button == 1) {
        m_ButtonState &= ~Pressed;
        m_DrawingDelayed = false;
        // In the other modes the redraw comes from Setvalue when the click changes the value.
        if (m_Mode == 0)
            Redraw();
    }
    QPointer<StdButton> self(this);
    emit MouseUp(Button, Shift, X, Y);
    if (!self)
        return;
    // Stored after the signal for the click that follows, because ClickHandling looks at
    // m_LastButton.
    m_LastButton = Button;
}

void StdButton::UserControl_Click()
{
    ClickHandling();
}

void StdButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The left button takes the base class's way. The others are sent on to the double click
    // handler directly, so DoubleClick is reported for them too.
    if (event->button() == Qt::LeftButton)
        UserControl::mouseDoubleClickEvent(event);
    else
        platform::Dispatch([this] { UserControl_DblClick(); });
}

void StdButton::UserControl_DblClick()
{
    // The double click comes without coordinates, so the position is taken from the cursor and
    // turned into the button's own.
    const QPoint p = mapFromGlobal(GetCursorPos());
    float x = float(p.x()), y = float(p.y());
    int button = m_LastButton;
    QPointer<StdButton> self(this);
    emit DoubleClick(button);
    if (!self)
        return;
    if (m_LastButton == 1) {
        // The second press of a double click counts as an ordinary press, with pressed look and
        // MouseDown.
        PressHandling(1, 0, x, y);
        // Any click that arrives before the release stores the button again is ignored by
        // ClickHandling, because -1 is not the left button.
        if (self)
            m_LastButton = -1;
    } else {
        int b = m_LastButton, shift = 0;
        emit MouseDown(b, shift, x, y);
    }
}

// Arrow keys go to the container, space presses the button, and whatever is left is reported.
// Setting KeyCode to 0 marks a key as used up.
void StdButton::UserControl_KeyDown(int& KeyCode, int& Shift)
{
    struct Arrow {
        int key;
        quint32 lParam;
    };
    static constexpr Arrow arrows[] = {{39, 0x004D0001}, {40, 0x00500001}, {37, 0x004B0001}, {38, 0x00480001}};
    for (const Arrow& a : arrows) {
        if (KeyCode == a.key) {
            // The container gets the arrow key and can move the focus itself. The button reports
            // no KeyDown for it, as KeyCode is 0 from here on.
            PostMessage(WindowHandle(m_ContainerWindow), WM_KEYDOWN, quint32(a.key), qint32(a.lParam));
            KeyCode = 0;
            break;
        }
    }
    // The test of the Pressed bit lets the repeats of a held space bar pass without a new redraw.
    if (KeyCode == 32 && !(m_ButtonState & Pressed)) {
        // The pressed face needs the Hot bit as well, so it is set for this one drawing and taken
        // back below unless the mouse really is over the button.
        m_ButtonState |= Hot;
        m_PressedLook = true;
        m_ButtonState |= Pressed;
        Redraw();
        if (!m_Hovering)
            m_ButtonState &= ~Hot;
    }
    if (KeyCode != 0)
        emit KeyDown(KeyCode, Shift);
}

// Releasing space completes a click from the keyboard. Arrow keys and key 16 are swallowed. Each
// signal may delete the button, so self is tested after it before any field is used.
void StdButton::UserControl_KeyUp(int& KeyCode, int& Shift)
{
    QPointer<StdButton> self(this);
    m_PressedLook = false;
    if (KeyCode == 32 && (m_ButtonState & Pressed)) {
        m_ButtonState &= ~Pressed;
        // Makes the key count as a left click in ClickHandling.
        m_LastButton = 1;
        // Toggles and options report KeyUp before the value changes, and KeyCode 0 prevents a
        // second report at the end. A command button first draws its raised face, then reports
        // Click and last KeyUp.
        if (m_Mode > 0) {
            emit KeyUp(KeyCode, Shift);
            if (!self)
                return;
            KeyCode = 0;
        } else {
            Redraw();
        }
        ClickHandling();
        if (!self)
            return;
    } else if (KeyCode >= 37 && KeyCode <= 40) {
        KeyCode = 0;
        // The release of the arrow key that brought the focus here checks this option button, so
        // the arrows walk through the group.
        if (m_Mode == 2 && !m_Value) {
            m_LastButton = 1;
            ClickHandling();
            if (!self)
                return;
        }
    } else if (KeyCode == 16) {
        KeyCode = 0;
    }
    if (KeyCode != 0)
        emit KeyUp(KeyCode, Shift);
}

void StdButton::UserControl_KeyPress(int& KeyAscii)
{
    emit KeyPress(KeyAscii);
}

void StdButton::UserControl_AccessKeyPress(int KeyAscii)
{
    // Enter and Escape work on command buttons only; a toggle or option button must not change its
    // value because the form's default or cancel key was pressed.
    if ((KeyAscii == 13 || KeyAscii == 27) && m_Mode > 0)
        return;
    if (KeyAscii != 13 && KeyAscii != 27 && !(m_ButtonState & DefaultLook))
        Redraw();
    // The access key counts as a left click.
    m_LastButton = 1;
    ClickHandling();
}

void StdButton::UserControl_GotFocus()
{
    // OptionToggle(2) tells whether any button of the group is checked. The focus alone checks
    // this one only if none is, so moving into a group with a choice does not alter that choice.
    if (m_Mode == 2 && !m_Value && !OptionToggle(2)) {
        m_LastButton = 1;
        ClickHandling();
    }
    // The default button keeps its default look either way; the keyboard's mark follows the
    // keyboard on every button.
    Redraw();
}

void StdButton::UserControl_LostFocus()
{
    Redraw();
}

void StdButton::UserControl_AmbientChanged(const QString& PropertyName)
{
    TryStep([&] {
        if (PropertyName.compare(QStringLiteral("DisplayAsDefault"), Qt::CaseInsensitive) == 0) {
            // The default look needs both the host's wish and m_ShowFocusRect; in design mode the
            // wish alone is enough.
            if (Ambient().DisplayAsDefault && (m_ShowFocusRect || DesignMode()))
                m_ButtonState |= DefaultLook;
            else
                m_ButtonState &= ~DefaultLook;
            if (DesignMode() && m_ButtonShape >= 7) {
                // Borrows the hover flag for one drawing, so that the design view of shapes 7 and
                // 8 shows the default button with its hover frame.
                m_Hovering = (m_ButtonState & DefaultLook) != 0;
                Redraw();
                m_Hovering = false;
            } else {
                Redraw();
            }
        } else if (PropertyName.compare(QStringLiteral("BackColor"), Qt::CaseInsensitive) == 0) {
            m_ContainerBackColor = ToRGB(Ambient().BackColor);
            if (m_ButtonShape >= 4 || m_ButtonStyle == 5)
                Redraw();
        }
    });
}

void StdButton::UserControl_Show()
{
    if (DesignMode() && Ambient().DisplayAsDefault && m_ShowFocusRect) {
        m_ButtonState |= DefaultLook;
        Redraw();
    }
}

void StdButton::UserControl_Paint()
{
    m_DrawingDelayed = false;
    Redraw();
}

// Also reached when BuildShapeRegion changes the button's size itself; ResizeHandling then stops
// after preparing the surface, because the delay flag is up.
void StdButton::UserControl_Resize()
{
    ResizeHandling();
}

void StdButton::ResizeHandling()
{
    // Done even while drawing is delayed, so the buffer matches the size. It must come before
    // BuildShapeRegion, which already draws rims into m_MemDC.
    PrepareSurface(true);
    if (!m_DrawingDelayed) {
        BuildShapeRegion();
        // Layout follows the outline because it starts from m_FaceLeft and m_FaceRight, which
        // BuildShapeRegion sets.
        Relayout();
    }
}

// Manages the group kept on the container window: btn_OptCount holds the number of entries and
// btn_Obj1 onwards hold the buttons without gaps. Action -1 leaves the group, 1 joins it, 2 asks
// whether any entry is checked, and 0 only unchecks the others. Without a container nothing
// happens and the answer is false.
bool StdButton::OptionToggle(int action)
{
    bool result = false;
    QWidget* container = m_ContainerWindow;
    if (!container)
        return false;
    auto entryName = [](int n) { return QStringLiteral("btn_Obj%1").arg(n); };
    // Gives null for a number without a StdButton, so each use tests the result.
    auto entry = [&](int n) { return qobject_cast<StdButton*>(GetPropObject(container, entryName(n))); };
    const int count = GetProp(container, QStringLiteral("btn_OptCount"));
    // A checked button unchecks every other entry whatever the action is. Setvalue(false) does not
    // call back into this method, so the loop sees the list unchanged.
    if ((action == 1 || count > 0) && m_Value) {
        for (int n = 1; n <= count; ++n) {
            StdButton* other = entry(n);
            if (other && other != this)
                other->Setvalue(false);
        }
    }
    switch (action) {
    case -1: {
        // Only this button's own entry goes; a button not in the group changes nothing.
        int own = 0;
        for (int n = 1; n <= count && own == 0; ++n)
            if (entry(n) == this)
                own = n;
        if (own == 0)
            break;
        // Closes the gap by moving the later entries down. With three entries and the second
        // leaving, the third moves to btn_Obj2, btn_Obj3 is removed and the count becomes 2.
        for (int n = own; n < count; ++n)
            SetProp(container, entryName(n), GetPropObject(container, entryName(n + 1)));
        RemoveProp(container, entryName(count));
        if (count == 1)
            RemoveProp(container, QStringLiteral("btn_OptCount"));
        else
            SetProp(container, QStringLiteral("btn_OptCount"), count - 1);
        break;
    }
    case 1:
        // No search for an existing entry is made, so a button must join once for each time it
        // leaves. SetMode ensures this by joining only when coming from another mode.
        SetProp(container, QStringLiteral("btn_OptCount"), count + 1);
        SetProp(container, entryName(count + 1), static_cast<QObject*>(this));
        break;
    case 2:
        for (int n = 1; n <= count; ++n)
            if (StdButton* b = entry(n); b && b->m_Value)
                result = true;
        break;
    default: break;
    }
    return result;
}

// ---- Outlines -----------------------------------------------------------------------------

void StdButton::CornerCuts(Region& outer, bool left, bool right)
{
    const int SW = W(), SH = H();
    auto cutPixel = [&](int x, int y) { CombineRgn(outer, outer, CreateRectRgn(x, y, x + 1, y + 1), RGN_DIFF); };
    auto cutTriangle = [&](QPoint a, QPoint b, QPoint c) {
        CombineRgn(outer, outer, CreatePolygonRgn({a, b, c}, ALTERNATE), RGN_DIFF);
    };
    const int style = m_ButtonStyle;
    // Takes single pixels out of the corners. Style 1 loses all four; style 3 loses just the
    // bottom left and top right ones, and only while enabled.
    if (style == 1 || (style == 3 && isEnabled())) {
        if (left) {
            if (style != 3)
                cutPixel(0, 0);
            cutPixel(0, SH - 1);
        }
        if (right) {
            if (style != 3)
                cutPixel(SW - 1, SH - 1);
            cutPixel(SW - 1, 0);
        }
    } else if (style == 2 || style == 7) {
        if (left) {
            cutTriangle({0, 0}, {2, 0}, {0, 2});
            cutTriangle({0, SH}, {3, SH}, {0, SH - 3});
        }
        if (right) {
            cutTriangle({SW, 0}, {SW - 2, 0}, {SW, 2});
            cutTriangle({SW, SH}, {SW - 3, SH}, {SW, SH - 3});
        }
    }
}

// Builds the window outline for the shape, sets the face limits m_FaceLeft and m_FaceRight, and
// for shapes 4 to 8 also the regions one and two pixels inside the outline. Those regions later
// clip the face, which is how the rim drawn here stays visible.
void StdButton::BuildShapeRegion()
{
    m_FaceLeft = 0;
    m_FaceRight = W();
    // The clip left by an earlier drawing would cut off the rims drawn below.
    m_MemDC.SelectClipRgn(nullptr);
    m_OuterFaceRegion.reset();
    m_InnerFaceRegion.reset();
    Region outer;
    const int shape = m_ButtonShape;
    bool setRegion = true;
    if (shape == 0) {
        outer = CreateRectRgn(0, 0, W() + 1, H() + 1);
        CornerCuts(outer, true, true);
    } else if (shape >= 1 && shape <= 3) {
        // The slant runs as far sideways as the button is high plus one, which makes it 45
        // degrees.
        const int s = Int(4 * (float(H() + 1) / 4.0f));
        int w = W();
        // Leaves at least 5 pixels beside the slant. With a height of 24, s is 25, and a width of
        // 20 grows through 25 to 30.
        while (w - s < 5)
            w += 5;
        if (w != W()) {
            const bool delayed = m_DrawingDelayed;
            m_DrawingDelayed = true;
            // The delay flag is up during the change of width, so the resize it causes does not
            // start this method again.
            UserControl::SetWidth(w * double(TwipsPerPixelX));
            m_FaceRight = W();
            m_DrawingDelayed = false;
            (void)delayed;
        }
        const int SW = W(), SH = H();
        const int m = SW - s;
        // Starts as a rectangle. Shapes 1 and 3 move the bottom left corner in by s, shapes 2 and
        // 3 the top right one, so shape 3 is a parallelogram.
        QList<QPoint> poly{{0, 0}, {0, SH + 1}, {SW + 1, SH + 1}, {SW + 1, 0}};
        if (shape == 1 || shape == 3) {
            poly[1] = {s, SH + 1};
            m_FaceLeft = s;
        }
        if (shape == 2 || shape == 3) {
            poly[3] = {m + 1, 0};
            m_FaceRight = m;
        }
        outer = CreatePolygonRgn(poly, WINDING);
        // Only the upright side is trimmed; shape 3 has none.
        if (shape == 2)
            CornerCuts(outer, true, false);
        else if (shape == 1)
            CornerCuts(outer, false, true);
    } else if (shape >= 4 && shape <= 6) {
        const int SW = W(), SH = H();
        outer = CreateEllipticRgn(0, 0, SW, SH);
        if (m_ButtonStyle != 5) {
            if (shape == 4 || shape == 5) {
                // GradientFill reads its direction from m_GradientMode, so the field is set to 3
                // (top to bottom) for the rim and then put back.
                const int mode = m_GradientMode;
                m_GradientMode = 3;
                GradientFill(kWhite, kGrey);
                m_GradientMode = mode;
            } else {
                m_MemDC.FrameRgn(outer, CreateSolidBrush(0), 1, 1);
            }
        }
        // One and two pixels inside the outline: the first keeps the rim free when the face is
        // painted, the second also leaves room for the sunken ring of a pressed button.
        m_OuterFaceRegion = CreateEllipticRgn(1, 1, SW - 1, SH - 1);
        m_InnerFaceRegion = CreateEllipticRgn(2, 2, SW - 2, SH - 2);
    } else if (shape == 7 || shape == 8) {
        // Without a picture there is no shape to derive, and the window keeps the outline it has.
        if (m_PictureWidth == 0 || m_PictureHeight == 0) {
            setRegion = false;
        } else {
            // Holds back the outline and layout work of the resize that the move below sets off.
            // The button shrinks to the picture's proportions, so the surface is prepared again
            // afterwards.
            m_DrawingDelayed = true;
            const QSize fit = FitPictureSize(W(), H());
            UserControl::Move(UserControl::Left(), UserControl::Top(), fit.width() * double(TwipsPerPixelX),
                              fit.height() * double(TwipsPerPixelY));
            m_FaceRight = W();
            m_DrawingDelayed = false;
            PrepareSurface(true);
            outer = CreateRectRgn(0, 0, W(), H());
            // Cuts the picture's background out of outer and fills the two inner regions on the
            // way.
            BuildPictureCache(W(), H(), &outer);
            if (m_OuterFaceRegion && m_InnerFaceRegion) {
                const Rect box = outer.Box();
                const Rect ob = m_OuterFaceRegion->Box();
                // Lines the regions up with the outline's box, one pixel in from its top left
                // corner for the outer face and two for the inner one.
                OffsetRgn(*m_OuterFaceRegion, box.left - ob.left + 1, box.top - ob.top + 1);
                const Rect ib = m_InnerFaceRegion->Box();
                OffsetRgn(*m_InnerFaceRegion, box.left - ib.left + 2, box.top - ib.top + 2);
            }
            if (shape == 8) {
                const int mode = m_GradientMode;
                m_GradientMode = 3;
                GradientFill(kWhite, kGrey);
                m_GradientMode = mode;
            } else {
                m_MemDC.FrameRgn(outer, CreateSolidBrush(ToRGB(m_BackColor)), 1, 1);
            }
            if (m_OuterFaceRegion)
                m_MemDC.SelectClipRgn(&*m_OuterFaceRegion);
        }
    }
    if (setRegion)
        SetWindowRgn(this, &outer, true);
    if (m_FaceRight == 0)
        m_FaceRight = W();
}

// Scales the picture to fit the box without distortion, by the smaller of the two ratios. A
// picture of 200 by 100 in a box of 50 by 50 uses 0.25 and becomes 50 by 25. An empty picture
// gives 0 by 0.
QSize StdButton::FitPictureSize(int width, int height) const
{
    if (m_PictureWidth <= 0 || m_PictureHeight <= 0)
        return {0, 0};
    const double rx = double(width) / m_PictureWidth;
    const double ry = double(height) / m_PictureHeight;
    const double r = std::min(rx, ry);
    return {Int(m_PictureWidth * r), Int(m_PictureHeight * r)};
}

// Stretches the bitmap to the given size and takes its top left pixel as the transparent colour.
// When a region is passed, each horizontal run of that colour is also cut out of it, row by row,
// so the outline follows the picture.
void StdButton::BuildPictureCache(int W, int H, Region* region)
{
    if (m_Picture.IsNull())
        return;
    // Cleared before the icon test, so no old bitmap is left behind; icons are drawn by
    // DrawPicture from the picture itself.
    m_PictureCache = QImage();
    if (m_PictureIsIcon == 1)
        return;
    Gdi cache(std::max(W, 0), std::max(H, 0));
    cache.StretchBlt(0, 0, W, H, m_Picture.Image(), 0, 0, m_Picture.PixelWidth(), m_Picture.PixelHeight(), SRCCOPY);
    const quint32 key = cache.GetPixel(0, 0);
    auto split = [](quint32 c, int& r, int& g, int& b) {
        const qint32 v = qint32(c);
        r = v & 0xFF;
        g = (v / 256) & 0xFF;
        b = (v / 65536) & 0xFF;
    };
    int kr, kg, kb;
    split(key, kr, kg, kb);
    if (region) {
        m_OuterFaceRegion = CreateRectRgn(0, 0, this->W(), this->H());
        m_InnerFaceRegion = m_OuterFaceRegion;
    }
    for (int y = 0; y <= H; ++y) {
        int start = -1;
        for (int x = 0; x <= W; ++x) {
            int r, g, b;
            split(cache.GetPixel(x, y), r, g, b);
            // Each channel may differ by up to 3 from the transparent colour, which catches
            // slightly uneven backgrounds. Such pixels are then set to the exact colour, so
            // DrawTransparent can compare for equality.
            const bool match = std::abs(r - kr) <= 3 && std::abs(g - kg) <= 3 && std::abs(b - kb) <= 3;
            bool ends = false;
            int endX = x;
            if (match) {
                cache.SetPixel(x, y, key);
                if (start == -1)
                    start = x;
                if (x == W) {
                    ends = true;
                    endX = x;
                }
            } else if (start != -1) {
                ends = true;
            }
            // A run covers start up to, but not including, endX. If the background fills pixels 0
            // to 2 and pixel 3 differs, the strip from 0 to 3 is cut. A run that reaches the right
            // edge ends at W either way.
            if (ends) {
                if (region) {
                    const Rect run{start, y, endX, y + 1};
                    CombineRgn(*region, *region, CreateRectRgn(run.left, run.top, run.right, run.bottom), RGN_DIFF);
                    // Cutting the run enlarged by one and by two pixels pulls the inner regions
                    // that far back from the picture's edge on all sides.
                    const Rect g1 = run.Inflate(1, 1), g2 = run.Inflate(2, 2);
                    CombineRgn(*m_OuterFaceRegion, *m_OuterFaceRegion, CreateRectRgn(g1.left, g1.top, g1.right, g1.bottom),
                               RGN_DIFF);
                    CombineRgn(*m_InnerFaceRegion, *m_InnerFaceRegion, CreateRectRgn(g2.left, g2.top, g2.right, g2.bottom),
                               RGN_DIFF);
                }
                start = -1;
            }
        }
    }
    m_PictureCache = cache.Image();
}

// ---- Drawing pipeline ---------------------------------------------------------------------

void StdButton::PrepareSurface(bool prepare)
{
    // False copies the finished memory image to the control. True gets the memory surface ready
    // for drawing and copies nothing.
    if (!prepare) {
        Surface().BitBlt(0, 0, W(), H(), m_MemDC, 0, 0, SRCCOPY);
        return;
    }
    if (!m_MemReady) {
        m_MemDC.SetBkMode(TRANSPARENT);
        m_MemDC.SelectObject(CreateSolidBrush(0));
        m_MemDC.SelectObject(CreatePen(PS_SOLID, 1, 0));
        // Redraw does nothing until this flag is set, so no painter meets an unprepared surface.
        m_MemReady = true;
    }
    UpdateResource(QStringLiteral("Font"));
    // A new buffer is made only when the size differs. It starts black, so outline rims and face
    // all have to be drawn again after it.
    if (m_MemDC.Width() != W() || m_MemDC.Height() != H()) {
        QImage buffer(std::max(W(), 0), std::max(H(), 0), QImage::Format_RGB32);
        buffer.fill(Qt::black);
        m_MemDC.SelectBitmap(buffer);
    }
}

// Refreshes what is derived from a property: the font in m_MemDC, the picture's size and kind, or
// the face colours. It must run after the property changes and before the next layout or drawing.
// Names compare without regard to case, and an unknown one does nothing.
void StdButton::UpdateResource(const QString& what)
{
    if (what.compare(QStringLiteral("Font"), Qt::CaseInsensitive) == 0) {
        m_MemDC.SelectObject(m_Font);
    } else if (what.compare(QStringLiteral("Picture"), Qt::CaseInsensitive) == 0) {
        if (m_Picture.IsNull()) {
            m_PictureCache = QImage();
            // A size of 0 is how the layout and drawing code recognises that there is no picture.
            m_PictureWidth = m_PictureHeight = 0;
            return;
        }
        m_PictureIsIcon = m_Picture.Kind() == PictureKind::Icon ? 1 : 0;
        m_PictureWidth = m_Picture.PixelWidth();
        m_PictureHeight = m_Picture.PixelHeight();
    } else if (what.compare(QStringLiteral("BackColor"), Qt::CaseInsensitive) == 0) {
        m_FaceColor = m_ShadeColor = ToRGB(m_BackColor);
        m_HoverFaceColor = ToRGB(m_HoverBackColor);
        switch (m_ButtonStyle) {
        case 2:
            // The shade is worked out from the lightened face and not from the back colour, so
            // this order matters.
            m_FaceColor = SP(ToRGB(m_BackColor), 48);
            m_ShadeColor = SP(m_FaceColor, -32);
            m_HoverFaceColor = SP(ToRGB(m_HoverBackColor), 48);
            m_CheckedFaceColor = SP(kWhite, -32);
            break;
        case 3:
            m_FaceColor = ToRGB(m_BackColor);
            // These two do not depend on the back colour: S(kGrey, 12) is 0x008C8C8C, and the
            // checked face is 31 lighter, 0x00ABABAB.
            m_ShadeColor = S(kGrey, 12);
            m_HoverFaceColor = ToRGB(m_HoverBackColor);
            m_CheckedFaceColor = S(0x008C8C8C, 31);
            break;
        case 7:
            m_FaceColor = S(ToRGB(m_BackColor), 31);
            m_ShadeColor = S(kGrey, -16);
            m_HoverFaceColor = S(ToRGB(m_HoverBackColor), 31);
            m_CheckedFaceColor = SP(kGrey, 16);
            break;
        default:
            m_FaceColor = m_ShadeColor = ToRGB(m_BackColor);
            m_HoverFaceColor = ToRGB(m_HoverBackColor);
            m_CheckedFaceColor = S(kWhite, -32);
            break;
        }
    }
}

void StdButton::Relayout(bool rebuildPicture)
{
    LayoutCaption(rebuildPicture);
    Redraw();
}

// Works out m_CaptionRect and m_PictureRect. First come the limits the shape allows, then the
// space a small picture takes, the measured caption, the places of both, and a final trim to the
// edges. The reference parameter is raised when the picture's size depends on the button, and the
// cache is then rebuilt.
void StdButton::LayoutCaption(bool& rebuildPicture)
{
    const double SW = W(), SH = H();
    const int FL = m_FaceLeft, FR = m_FaceRight;
    // TL is the left limit for content, XR the right one and TW the width used for measuring and
    // centring.
    int TL = 0, TW = FR, XR = Int(SW);
    switch (m_ButtonShape) {
    case 1:
        // Content may reach a third of the way into the slant: with FL at 30, TL is 30 - 10 + 3 =
        // 23.
        TL = FL - FL / 3 + 3;
        TW = Int(SW - TL);
        XR = Int(SW);
        break;
    case 2:
        TL = 0;
        // The same third on the right: with SW at 100 and FR at 70, the limit is 10 + 70 = 80.
        TW = Int(SW - FR) / 3 + FR;
        XR = TW;
        break;
    case 3:
        TL = FL - FL / 3 + 3;
        XR = Int(SW - FR) / 3 + FR;
        TW = XR - TL;
        break;
    case 7:
    case 8:
        TL = 3;
        TW = FR - 3;
        XR = FR - 3;
        break;
    default: break;
    }

    const bool hasPicture = m_PictureWidth + m_PictureHeight > 0;
    const int pixels = m_PicturePixels;
    int PL = 0, PR = 0, PT = 0, PB = 0;
    // Pictures up to 32 pixels take space from the caption on their own side. The larger sizes lie
    // behind the caption and take none.
    if (hasPicture && pixels < 33) {
        switch (m_PictureAlign) {
        case 0:
        case 1: PL = pixels; break;
        case 2:
        case 3: PR = pixels; break;
        case 4: PT = pixels; break;
        case 5: PB = pixels; break;
        default: break;
        }
    }

    int MW = 0, MH = 0;
    Rect cr{};
    if (!m_Caption.isEmpty()) {
        Rect measure{0, 0, TW - 8 - PL - PR, Int(SH - 8 - PT - PB)};
        m_MemDC.DrawText(WithLineBreaks(m_Caption), measure, DT_CALCRECT | DT_WORDBREAK);
        MW = measure.right;
        MH = measure.bottom;
        // The light and dark copies of a raised or sunken caption need a pixel more on each side.
        if (m_CaptionStyle != 0) {
            MW += 2;
            MH += 2;
        }
        cr = {0, 0, MW, MH};
        int dx = 0;
        switch (m_CaptionAlign) {
        case 0: dx = TL + 4 + PL + (PL > 0 ? 4 : 0); break;
        case 1: dx = XR - PR - 4 - MW - (PR > 0 ? 4 : 0); break;
        default:
            // Alignments 1 and 3 centre caption and picture together as one block. With TW 100, TL
            // 0, a 16 pixel picture on the left and a 40 pixel caption, the caption starts at 40
            // and the picture at 40 - 4 - 16 = 20; the block from 20 to 80 leaves 20 on each side.
            if (PL > 0 && m_PictureAlign == 1)
                dx = (TW - MW - PL - 4) / 2 + TL + 4 + PL;
            else if (PR > 0 && m_PictureAlign == 3)
                dx = (TW - MW - PR - 4) / 2 + TL;
            else
                dx = (TW - PL - PR - MW) / 2 + TL + PL;
            break;
        }
        cr = cr.Offset(dx, 0);
    }

    Rect pr{};
    if (hasPicture) {
        int left = 0, top = 0;
        switch (m_PictureAlign) {
        case 0: left = TL + 4; break;
        case 1: left = m_Caption.isEmpty() ? TL + 4 : cr.left - 4 - PL; break;
        case 2: left = XR - 4 - PR; break;
        case 3: left = m_Caption.isEmpty() ? XR - 4 - PR : cr.right + 4; break;
        case 4:
            // Picture and caption are centred as a pile. With SH 60, a caption 14 high and a 16
            // pixel picture, the picture starts at 15 and the caption at 33, two pixels below it.
            top = Int(SH - MH - PT) / 2;
            cr = cr.Offset(0, top + PT + 2);
            break;
        case 5:
            top = Int(SH - MH - PB) / 2 + MH + 4;
            cr = cr.Offset(0, top - MH - 2);
            break;
        default: break;
        }
        if (m_PictureAlign < 4) {
            cr = cr.Offset(0, Int(SH - MH) / 2);
            top = Int(SH - pixels) / 2;
        } else {
            left = (TW - pixels) / 2 + TL;
        }
        pr = {left, top, left + pixels, top + pixels};
    } else {
        cr = cr.Offset(0, Int(SH - MH) / 2);
    }

    // Trims a rectangle to 4 pixels inside the limits, and 5 from the bottom. It cuts sides off
    // and does not move the rectangle, so content that is too large gets smaller.
    auto clamp = [&](Rect& r) {
        if (r.top < 4)
            r.top = 4;
        if (r.left < TL + 4)
            r.left = TL + 4;
        if (r.right > XR - 4)
            r.right = XR - 4;
        if (SH - 5 < r.bottom)
            r.bottom = Int(SH - 5);
    };
    clamp(cr);
    m_CaptionRect = cr;

    if (pixels < 33) {
        clamp(pr);
    } else if (pixels == 40) {
        // Size 40 fills the button up to its edges, so the picture's size changes with the button
        // and the cache must be made anew. Shape 6 has a one pixel rim and needs less margin.
        pr = m_ButtonShape == 6 ? Rect{1, 1, Int(SW - 1), Int(SH - 1)} : Rect{3, 3, Int(SW - 3), Int(SH - 3)};
        rebuildPicture = true;
    } else if (pixels == 48) {
        if (m_ButtonShape == 7 || m_ButtonShape == 8) {
            pr = {0, 0, Int(SW), Int(SH)};
        } else if (hasPicture) {
            // Size 48 on an ordinary shape keeps the picture's proportions inside a margin of 6
            // pixels on each side.
            const QSize fit = FitPictureSize(TW - 12, Int(SH - 12));
            const int left = (TW - fit.width()) / 2 + TL;
            const int top = Int(SH - fit.height()) / 2;
            pr = {left, top, left + fit.width(), top + fit.height()};
            rebuildPicture = true;
        }
    }
    m_PictureRect = pr;
    if (rebuildPicture)
        BuildPictureCache(pr.Width(), pr.Height(), nullptr);
}

// Moves the whole control while it is pressed, and back afterwards. It returns true only for the
// drawing that moves it away, which needs no new face because the present image is copied as it
// stands.
bool StdButton::ApplyDisplacement()
{
    if (m_CustomClick == 0 || m_Mode != 0)
        return false;
    const QPoint offset = kPressedOffset[m_CustomClick];
    // The Displaced bit makes sure the offset is added once and taken back once, however often the
    // button is redrawn in between.
    if (PressedHot() && !(m_ButtonState & Displaced)) {
        move(pos() + offset);
        m_ButtonState |= Displaced;
        PrepareSurface(false);
        update();
        return true;
    }
    if ((m_ButtonState & Displaced) && !PressedHot()) {
        move(pos() - offset);
        m_ButtonState &= ~Displaced;
    }
    return false;
}

void StdButton::SelectPen(qint64 colour, int width, int style)
{
    m_MemDC.SelectObject(CreatePen(style, width, quint32(colour)));
}

// Fills a box; a line colour of -1 asks for no separate outline, and the width and style of the
// pen are then ignored.
void StdButton::FillBox(int x1, int y1, int x2, int y2, qint64 fill, qint64 line, int penWidth, int penStyle)
{
    if (line != -1)
        SelectPen(line, penWidth, penStyle);
    m_MemDC.SelectObject(CreateSolidBrush(quint32(fill)));
    // Rectangle draws its border with the selected pen, so the pen is given the fill colour;
    // otherwise the border would keep the colour last used.
    if (line == -1)
        SelectPen(fill, 1, PS_SOLID);
    m_MemDC.Rectangle(x1, y1, x2, y2);
}

// Draws the button from its present state. A painter fills m_MemDC and answers with paintResult: 0
// means there is nothing more to do, 1 that no frame follows, and higher values that one may
// follow. The copy to the control comes next, then frame and keyboard mark on top.
void StdButton::Redraw()
{
    if (m_DrawingDelayed || !m_MemReady)
        return;
    EdgePointArray pts{};
    EdgeColorArray cols{};
    int faceState = 0;
    int paintResult = 0;
    switch (m_ButtonStyle) {
    case 2: PaintStyle2(pts, cols, faceState, paintResult); break;
    case 7: PaintStyle7(pts, cols, faceState, paintResult); break;
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 6: PaintOther(pts, cols, faceState, paintResult); break;
    default: break;
    }
    m_LastPaintResult = paintResult;
    // The painters hand over the frame colour in the last edge slot.
    quint32 frameColour = quint32(cols[12]);
    if (paintResult == 0)
        return;
    PrepareSurface(false);
    if (paintResult > 1) {
        // The frame goes straight onto the control's surface after the copy. m_MemDC stays free of
        // it, so the next copy removes a hover frame without further work.
        std::optional<Region> region;
        const int shape = m_ButtonShape;
        const bool pressedHot = PressedHot();
        if (shape == 4 || shape == 5) {
            if (m_ButtonStyle == 2 && !pressedHot)
                region = m_OuterFaceRegion;
        } else if (shape == 6) {
            region = (m_ButtonStyle == 2 && !pressedHot) ? m_OuterFaceRegion : GetWindowRgn(this);
        } else if (shape >= 7) {
            if (m_Hovering && !pressedHot) {
                if (m_ButtonStyle != 2)
                    frameColour = m_HoverFaceColor;
                // A frame in the back colour would be invisible on the button, so it is left out,
                // except in style 2, which brings its own frame colours.
                if (!(frameColour == ToRGB(m_BackColor) && m_ButtonStyle != 2))
                    region = GetWindowRgn(this);
            } else if (m_ButtonState & DefaultLook) {
                region = shape == 8 ? m_InnerFaceRegion : m_OuterFaceRegion;
                if (m_Value && m_ButtonStyle != 2)
                    frameColour = S(m_ShadeColor, -32);
            }
        }
        if (region)
            Surface().FrameRgn(*region, CreateSolidBrush(frameColour), 1, 1);
    }
    DrawKeyboardMark();
    update();
}

void StdButton::DrawKeyboardMark()
{
    if (!hasFocus())
        return;
    // A rectangular button: inside its edges (three pixels: the default look's outer line and the
    // two of the raised or coloured edge, which keep it apart from whatever lies next to the
    // button), over the dotted rectangle of the default look, clear of its caption and picture.
    // Any other shape: round the caption (else the picture), a pixel off it.
    // Its colour stands out from the edge round it and the face (not from the caption or the
    // picture, which it never covers but on the smallest buttons).
    if (m_ButtonShape == 0) {
        const Rect band{3, 3, W() - 3, H() - 3};
        QList<QRgb> around = Surface().ColoursAround(band);
        around << ToQRgb(ToRGB(m_FaceColor));
        Surface().FillFocusMark(band, FromQRgb(FocusMarkColour(around)));
        return;
    }
    // Three pixels are added on each side and then limited to the button, since caption and
    // picture may reach close to its edges.
    Rect r = m_Caption.isEmpty() ? m_PictureRect : m_CaptionRect;
    r = {std::max(r.left - 3, 0), std::max(r.top - 3, 0), std::min(r.right + 3, W()), std::min(r.bottom + 3, H())};
    Surface().DrawFocusMark(r, Ground());
}

// ---- Face blocks --------------------------------------------------------------------------

void StdButton::PrepareFace(int& paintResult)
{
    // The moved button already shows its last image, so paintResult 0 tells the painter and Redraw
    // to stop.
    if (ApplyDisplacement()) {
        paintResult = 0;
        return;
    }
    paintResult = 1;
    // An idle button of style 5 is flat: no rim, no clip, and no frame afterwards.
    if (m_ButtonStyle == 5 && !m_Hovering && !PressedHot() && !m_Value) {
        m_MemDC.SelectClipRgn(nullptr);
        return;
    }
    const int mode = m_GradientMode;
    m_MemDC.SelectClipRgn(nullptr);
    const int shape = m_ButtonShape;
    auto clip = [this](const std::optional<Region>& r) { m_MemDC.SelectClipRgn(r ? &*r : nullptr); };
    // Style 5 has no rim from BuildShapeRegion, so it is drawn here over the whole surface; the
    // clip that follows keeps the face off it.
    if (m_ButtonStyle == 5 && (m_Value || (shape != 6 && shape != 7))) {
        m_GradientMode = 3;
        GradientFill(kWhite, kGrey);
        clip(m_InnerFaceRegion);
        paintResult = 4;
    }
    // A pressed or checked button gets the reversed gradient, grey at the top and white at the
    // bottom, inside the outer rim. The inner clip then leaves one pixel of it standing, which
    // makes the face look sunken. Shapes 0 to 3 have no such regions; there the face covers the
    // gradient and DrawEdges draws the relief.
    if ((PressedHot() || m_Value) && shape != 6 && shape != 7) {
        clip(m_OuterFaceRegion);
        m_GradientMode = 3;
        GradientFill(kGrey, kWhite);
        clip(m_InnerFaceRegion);
        paintResult = 4;
    } else if (shape != 6 && shape != 7) {
        clip(m_OuterFaceRegion);
        paintResult = 3;
    } else if (shape == 7 || m_Hovering) {
        if (const std::optional<Region> window = GetWindowRgn(this))
            m_MemDC.FrameRgn(*window, CreateSolidBrush(shape == 6 ? 0 : ToRGB(m_BackColor)), 1, 1);
        clip(m_OuterFaceRegion);
        paintResult = 3;
    }
    // The gradient mode was borrowed for the rims and must be the user's again before PaintFace
    // reads it.
    m_GradientMode = mode;
}

// Paints the face inside the clip that PrepareFace has set, as a gradient, a flat colour or the
// shaded rows of style 2. It also sets faceState to 2 for pressed, 1 for the default look and 0
// otherwise, which the painters use to choose their edges.
void StdButton::PaintFace(quint32 colour, int& faceState, int& paintResult, qint64 gradientEnd, quint32 hoverColour)
{
    PrepareFace(paintResult);
    if (paintResult == 0)
        return;
    faceState = PressedHot() ? 2 : (m_ButtonState & DefaultLook) ? 1 : 0;
    if (gradientEnd < 0)
        gradientEnd = colour;
    // A command button shows the hover colour unless it is pressed, a toggle or option button
    // unless it is checked.
    const bool useHover = m_Hovering && ((m_Mode == 0 && !PressedHot()) || (m_Mode > 0 && !m_Value));
    const quint32 fill = useHover ? hoverColour : colour;
    if (m_GradientMode != 0 && m_ButtonShape < 7 && !m_Value) {
        // While the hover colour follows the gradient colour the two are equal and the gradient
        // stays under the mouse. Only a hover colour chosen separately replaces it with a flat
        // face.
        if (m_Hovering && !PressedHot() && m_GradientColor != m_HoverBackColor)
            FillBox(0, 0, W(), H(), hoverColour, -1, 0, 0);
        else
            GradientFill(colour, quint32(gradientEnd));
    } else if ((isEnabled() && m_Mode > 0) || m_ButtonStyle != 2) {
        FillBox(0, 0, W(), H(), fill, -1, 0, 0);
    } else {
        // The shaded face: 25 units darker at the bottom than at the top.
        const double SH = H();
        const int rows = Int16(SH);
        for (int i = 0; i <= rows; ++i) {
            // With a height of 25, row 10 is darkened by 10. The shift goes through SP, so blue
            // changes by its own proportion.
            const int amount = Int16(-(25.0 / SH) * i);
            FillBox(0, i, W(), i + 1, SP(fill, amount), -1, 0, 0);
        }
    }
}

// Fills the whole surface, within the present clip, with bands running from one colour to the
// other. Direction and order come from m_GradientMode: 1 and 2 run across, 3 and 4 down.
void StdButton::GradientFill(quint32 from, quint32 to)
{
    const bool vertical = m_GradientMode == 3 || m_GradientMode == 4;
    const int face = vertical ? H() : W();
    if (face <= 0)
        return;
    const int screen = vertical ? Int(Screen::Height()) / TwipsPerPixelY : Int(Screen::Width()) / TwipsPerPixelX;
    // A face longer than a quarter of the screen gets bands of two pixels, which halves the number
    // of fills. With a screen of 1080 and a face of 300, 1080 / 300 is 3 and the step is 2.
    const int step = screen / face < 4 ? 2 : 1;
    const int n = face / step;
    if (n <= 0)
        return;
    // The blend: the from colour first, then equal steps to the to colour. A single band takes the
    // from colour (the step would divide by zero).
    std::vector<quint32> colours(static_cast<size_t>(n), 0u);
    colours[0] = from;
    float cur[3] = {float(from & 0xFF), float((from >> 8) & 0xFF), float((from >> 16) & 0xFF)};
    const int upper = n - 1;
    float stepc[3] = {0, 0, 0};
    if (upper > 0) {
        stepc[0] = (float((to & 0xFF)) - cur[0]) / float(upper);
        stepc[1] = (float(((to >> 8) & 0xFF)) - cur[1]) / float(upper);
        stepc[2] = (float(((to >> 16) & 0xFF)) - cur[2]) / float(upper);
    }
    // The channels add up as floats and are cut to whole numbers only for the colour. From 255 to
    // 128 in five bands the step is -31.75, which gives 255, 223, 191, 159 and 128.
    for (int i = 1; i <= upper; ++i) {
        for (int c = 0; c < 3; ++c)
            cur[c] = std::clamp(cur[c] + stepc[c], 0.0f, 255.0f);
        colours[size_t(i)] = quint32(std::floor(cur[0])) + quint32(std::floor(cur[1])) * 256 +
                             quint32(std::floor(cur[2])) * 65536;
    }
    Rect band = vertical ? Rect{0, 0, W(), step} : Rect{0, 0, step, H()};
    for (int i = 0; i < n; ++i) {
        // Modes 2 and 4 take the same colours from the far end, so the first colour lies at the
        // right or the bottom.
        const int k = (m_GradientMode == 1 || m_GradientMode == 3) ? i : n - 1 - i;
        FillBox(band.left, band.top, band.right, band.bottom, colours[size_t(k)], -1, 0, 0);
        band = vertical ? band.Offset(0, step) : band.Offset(step, 0);
    }
}

// Draws up to three nested rings of one pixel lines. Slots 1 to 4 of cols are the innermost ring,
// 5 to 8 the middle and 9 to 12 the outermost, each in the order left, top, right, bottom. A
// negative colour leaves its line out, and slot 0 is not used.
void StdButton::DrawEdges(EdgePointArray& P, const EdgeColorArray& cols, int penStyle)
{
    const int L = (m_ButtonShape == 1 || m_ButtonShape == 3) ? 1 : 0;
    const int R = (m_ButtonShape == 2 || m_ButtonShape == 3) ? 1 : 0;
    const int FL = m_FaceLeft, FR = m_FaceRight, Wd = W(), Ht = H();
    // For shape 0 at 100 by 30, the inner ring runs from (2, 27) up to (2, 2), across to (97, 2),
    // down to (97, 27) and back to (1, 27). The last point lies one further out because LineTo
    // leaves out its end pixel. L and R shift the points for slanted sides.
    P[0] = {FL + 2 - 4 * L, Ht - 3};
    P[1] = {2 + 2 * L, 2};
    P[2] = {FR - 3 + 3 * R, 2};
    P[3] = {Wd - 3 - 3 * R, Ht - 3};
    P[4] = {FL + 1 - 4 * L, Ht - 3};
    P[5] = {P[0].x() + L - 1, P[0].y() + 1};
    P[6] = {P[1].x() - L - 1, P[1].y() - 1};
    P[7] = {P[2].x() + 1 - R, P[2].y() - 1};
    P[8] = {P[3].x() + R + 1, P[3].y() + 1};
    P[9] = {P[4].x() - 1, P[4].y() + 1};
    P[10] = {FL - L, Ht - 1 + L};
    P[11] = {0, 0};
    P[12] = {FR - 1 + R, 0};
    P[13] = {Wd - 1, Ht - 1 + R};
    P[14] = {FL - 1 - 2 * L, Ht - 1};
    P[15] = {Wd - 1, Ht - 1};
    // Start and end point of each line by slot. The jumps between 4 and 5 and between 9 and 10 are
    // where one ring ends and the next begins.
    static constexpr int seg[13][2] = {{0, 0},  {0, 1},  {1, 2},   {2, 3},   {3, 4},   {5, 6},  {6, 7},
                                       {7, 8},  {8, 9},  {10, 11}, {11, 12}, {12, 13}, {13, 14}};
    // Matches no colour that gets this far, so the first line drawn always selects its pen.
    qint64 last = -2;
    for (int i = 1; i <= 12; ++i) {
        const qint64 c = cols[size_t(i)];
        if (c < 0)
            continue;
        if (c != last) {
            // A special pen style applies to the outermost ring only.
            const int style = (i >= 9 && penStyle >= 0) ? penStyle : PS_SOLID;
            SelectPen(c, 1, style);
            last = c;
        }
        m_MemDC.MoveToEx(P[size_t(seg[i][0])].x(), P[size_t(seg[i][0])].y());
        m_MemDC.LineTo(P[size_t(seg[i][1])].x(), P[size_t(seg[i][1])].y());
    }
    // Runs along the bottom row once more, with the pen used last.
    m_MemDC.MoveToEx(P[14].x(), P[14].y());
    m_MemDC.LineTo(P[15].x(), P[15].y());
}

void StdButton::DrawCaptionText(const QString& text, Rect rect, quint32 colour)
{
    m_MemDC.SetTextColor(colour);
    const unsigned align = m_CaptionAlign == 0 ? DT_LEFT : m_CaptionAlign == 1 ? DT_RIGHT : DT_CENTER;
    m_MemDC.DrawText(text, rect, align | DT_WORDBREAK);
}

// Draws picture and caption over the face. overrideColour is the caption colour for the disabled
// state and for style 7, with a negative value asking for the embossed look. checkFlag says that a
// disabled caption drawn in that colour is finished after one pass.
void StdButton::DrawContent(quint32 faceColour, qint64 overrideColour, bool pressedFlag, bool checkFlag)
{
    Rect cr = m_CaptionRect;
    Rect pr = m_PictureRect;
    // The content moves with the press, one pixel down and on shapes 0 to 3 also one to the right.
    // In style 3 it stays where it is.
    if ((pressedFlag || PressedHot()) && m_ButtonStyle != 3) {
        const int dx = m_ButtonShape <= 3 ? 1 : 0;
        cr = cr.Offset(dx, 1);
        pr = pr.Offset(dx, 1);
    }
    if (!(m_Value && (m_ButtonShape == 7 || m_ButtonShape == 8)))
        DrawPicture(pr);
    if (m_Caption.isEmpty() || (m_ButtonShape >= 5 && !m_Value))
        return;
    QString text = WithLineBreaks(m_Caption);
    // A caption may begin with the marker STAT>, which is cut off before drawing; in the disabled
    // state it asks for black text in place of grey.
    const bool stat = m_Caption.left(5).compare(QStringLiteral("STAT>"), Qt::CaseInsensitive) == 0;
    if (stat)
        text = text.mid(5);
    if (isEnabled()) {
        quint32 colour;
        if (m_Hovering && !PressedHot())
            colour = ToRGB(m_HoverForeColor);
        else if (!m_Value && m_GradientMode != 0)
            colour = ToRGB(UserControl::ForeColor());
        else if (m_ButtonStyle == 7)
            colour = ToRGB(quint32(overrideColour));
        else
            colour = ToRGB(UserControl::ForeColor());
        if (m_CaptionStyle != 0) {
            // The two copies lie one pixel up and left and one pixel down and right of the final
            // text. Style 2 has the light one at the upper left and looks raised; the other has
            // the dark one there and looks sunken.
            const int a = m_CaptionStyle == 2 ? 40 : -40;
            DrawCaptionText(text, cr.Offset(-1, 0), S(faceColour, a));
            DrawCaptionText(text, cr.Offset(1, 2), S(faceColour, -a));
            cr = cr.Offset(0, 1);
        }
        DrawCaptionText(text, cr, colour);
        return;
    }
    if (overrideColour >= 0 && m_GradientMode == 0) {
        DrawCaptionText(text, cr, quint32(overrideColour));
    } else {
        // The embossed look: a white copy one pixel down and right, then the grey text in its
        // proper place over it. Clearing checkFlag makes the second pass happen.
        cr = cr.Offset(1, 1);
        DrawCaptionText(text, cr, kWhite);
        checkFlag = false;
    }
    if (!checkFlag) {
        if (stat) {
            DrawCaptionText(text, cr, 0);
        } else {
            cr = cr.Offset(-1, -1);
            DrawCaptionText(text, cr, kGrey);
        }
    }
}

void StdButton::DrawPicture(Rect rect)
{
    if (m_PictureWidth + m_PictureHeight == 0)
        return;
    // The cache is built on first need, at the size of the layout rectangle. For an icon it stays
    // empty, and the icon is drawn from the picture.
    if (m_PictureCache.isNull())
        BuildPictureCache(rect.Width(), rect.Height(), nullptr);
    if (m_ButtonShape == 7 || m_ButtonShape == 8) {
        rect = {0, 0, W(), H()};
        // Shapes 7 and 8 show a press by drawing the picture one pixel smaller on every side.
        if (PressedHot())
            rect = rect.Inflate(-1, -1);
    }
    int w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0)
        return;
    const bool enabled = isEnabled();
    // An enabled picture goes straight into m_MemDC. A disabled one is first drawn on a white
    // sheet of its own, where transparent pixels stay white, and then transferred with a grey
    // brush.
    Gdi temp(enabled ? 0 : w, enabled ? 0 : h);
    if (!enabled)
        temp.FillRect({0, 0, w, h}, CreateSolidBrush(kWhite));
    Gdi& dest = enabled ? m_MemDC : temp;
    const Rect destRect = enabled ? rect : Rect{0, 0, w, h};
    if (m_PictureIsIcon == 1)
        dest.DrawImage(destRect.left, destRect.top, w, h, m_Picture.Image());
    else
        DrawTransparent(dest, destRect, w, h);
    if (!enabled) {
        const COLORREF oldBk = m_MemDC.SetBkColor(kWhite);
        const Brush oldBrush = m_MemDC.SelectObject(CreateSolidBrush(kGrey));
        m_MemDC.BitBlt(rect.left, rect.top, w, h, temp, 0, 0, 0x00B8074A);
        // m_MemDC is shared by all the drawing steps, so its background colour and brush are put
        // back.
        m_MemDC.SetBkColor(oldBk);
        m_MemDC.SelectObject(oldBrush);
    }
}

// Copies the cached bitmap pixel by pixel and leaves out its background colour. The size is passed
// by reference and may come back smaller, so the caller goes on with the size really drawn.
void StdButton::DrawTransparent(Gdi& dest, const Rect& destRect, int& w, int& h)
{
    if (m_PictureCache.isNull())
        return;
    const int srcW = m_PictureCache.width(), srcH = m_PictureCache.height();
    const int destW = destRect.right != 0 ? destRect.Width() : w;
    const int destH = destRect.bottom != 0 ? destRect.Height() : h;
    if (h > destH || w > destW) {
        const double scale = std::min(double(destW) / w, double(destH) / h);
        w = Int(w * scale);
        h = Int(h * scale);
    }
    if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0)
        return;
    const QRgb key = m_PictureCache.pixel(0, 0);
    for (int y = 0; y < h; ++y) {
        // Picks the nearest source pixel: with a source of 16 and a target of 32, pixel 5 reads
        // source pixel 2. The product is formed in 64 bits so it cannot overflow for large
        // pictures.
        const int sy = int(qint64(y) * srcH / h);
        for (int x = 0; x < w; ++x) {
            const QRgb c = m_PictureCache.pixel(int(qint64(x) * srcW / w), sy);
            // An exact comparison is enough because BuildPictureCache has already set nearly
            // matching pixels to the background colour. The mask drops the alpha byte.
            if ((c & 0xFFFFFF) != (key & 0xFFFFFF))
                dest.SetPixel(destRect.left + x, destRect.top + y, FromQRgb(c));
        }
    }
}

// Draws the mark of the default look: a line parallel to the edges on slanted shapes, otherwise a
// rectangle round the caption or just inside the face. valueFlag chooses a solid line, and without
// it the mark is the system's focus rectangle.
void StdButton::DrawFocusMark(qint64 colour, bool valueFlag, bool aroundCaption, EdgePointArray& P)
{
    if (!(m_ButtonState & DefaultLook) || m_ButtonShape > 6)
        return;
    // The default look alone (the form's default button) keeps its rim; the mark shows the keyboard.
    if (!hasFocus() && !DesignMode())
        return;
    // Shapes 4 to 6 have no straight edges to follow, so the mark goes round the caption. In style
    // 2 they show the default look through the frame that Redraw adds.
    if (m_ButtonShape >= 4) {
        if (m_ButtonStyle == 2)
            return;
        aroundCaption = true;
    }
    const int FL = m_FaceLeft, FR = m_FaceRight, Wd = W(), Ht = H();
    if (m_ButtonShape >= 1 && m_ButtonShape <= 3) {
        const int Lf = FL != 0 ? 1 : 0;
        const int Rf = Wd > FR ? 1 : 0;
        // A negative colour (a system colour) is translated before it makes the pen.
        SelectPen(colour < 0 ? ToRGB(quint32(colour)) : colour, 1, PS_SOLID);
        P[0] = {FL + 4 - 6 * Lf, Ht - 5};
        P[1] = {4 + 4 * Lf, 4};
        P[2] = {FR - 5 + 4 * Rf, 4};
        P[3] = {Wd - 5 - 6 * Rf, Ht - 5};
        P[4] = {FL + 3 - 4 * Lf, Ht - 5};
        m_MemDC.Polyline({P[0], P[1], P[2], P[3], P[4]});
        return;
    }
    // Here a negative colour stands for "none given" and becomes black.
    if (colour < 0)
        colour = 0;
    SelectPen(colour, 1, PS_SOLID);
    Rect r;
    if (aroundCaption) {
        if (!m_Caption.isEmpty()) {
            r = m_CaptionRect;
        } else {
            // Without a caption the mark goes round the picture, kept 4 pixels from the right and
            // bottom edges.
            r = m_PictureRect;
            r.bottom = std::min(r.bottom, Int(Ht - 4));
            r.right = std::min(r.right, Int(Wd - 4));
        }
        // Normally the mark keeps two pixels away from the caption; where the caption reaches the
        // limits of the face there is room for one.
        const int pad = (m_CaptionRect.right >= FR - 4 || m_CaptionRect.left <= FL + 4) ? 1 : 2;
        // Follows the shift that DrawContent gives the caption of a pressed or checked button, so
        // the mark stays round the text.
        const int s = ((m_Value || PressedHot()) && m_ButtonStyle != 3) ? 1 : 0;
        const int sx = m_ButtonShape < 4 ? s : 0;
        r = r.Offset(sx - pad, s - pad);
        r.right += 2 * pad + sx;
        r.bottom += 2 * pad + s;
        if (valueFlag) {
            m_MemDC.Polyline({{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                              {r.left, r.top}});
            return;
        }
    } else {
        r = {FL + 4, 4, FR - 4, Int(Ht - 8) + 4};
        if (valueFlag) {
            m_MemDC.Polyline({{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                              {r.left, r.bottom}});
            return;
        }
    }
    m_MemDC.DrawFocusRect(r);
}

// ---- Painters -----------------------------------------------------------------------------

void StdButton::PaintStyle2(EdgePointArray& pts, EdgeColorArray& cols, int& faceState, int& paintResult)
{
    const bool enabled = isEnabled();
    // A is the basic face of the current state, from which the edge shades are derived; B below is
    // the colour really painted, darker when pressed or disabled.
    const quint32 A = (m_Mode > 0 && m_Value) ? m_CheckedFaceColor : m_FaceColor;
    quint32 B;
    if (m_Mode > 0)
        B = A;
    else if (PressedHot() && m_GradientMode == 0)
        B = m_ShadeColor;
    else
        B = enabled ? A : SP(A, -24);
    // Enabled, this is black and serves the focus mark. Disabled, it is a darkened face colour
    // that DrawContent uses for the caption.
    const qint64 O = enabled ? 0 : SP(B, -104);
    qint64 G = 0;
    if (m_ButtonShape < 7)
        G = m_GradientMode != 0 ? SP(ToRGB(m_GradientColor), 48) : B;
    PaintFace(B, faceState, paintResult, G, m_HoverFaceColor);
    if (paintResult == 0)
        return;
    DrawContent(B, O, m_Value, true);
    if (m_ButtonShape >= 4) {
        // Shapes 4 and above have no edge lines. The default and hover colours go to Redraw as a
        // frame instead, and in any other state paintResult 1 suppresses the frame.
        if ((m_ButtonState & DefaultLook) && !m_Hovering)
            cols[12] = 0x00EF826B;
        else if (m_Hovering)
            cols[12] = 0x000096E7;
        else
            paintResult = 1;
        return;
    }
    quint32 K = 0x00733C00;
    if (enabled) {
        // The face state picks a row of the table: 0 normal, 1 default look, 2 down, 3 under the
        // mouse. Hovering without a press wins over the others, and the default look falls back to
        // normal when the focus mark is switched off.
        if (Down())
            faceState = (m_ButtonState & DefaultLook) ? 1 : 2;
        if ((m_ButtonState & Hot) && !(m_ButtonState & Pressed))
            faceState = 3;
        else if (faceState == 1 && !m_ShowFocusRect)
            faceState = 0;
        const qint64 table[4][8] = {
            {SP(A, -10), SP(A, 10), SP(A, -24), SP(A, -32), SP(A, -5), SP(A, 16), SP(A, -36), SP(A, -48)},
            {0x00F0D1B5, 0x00F7D7BD, 0x00F0D1B5, 0x00E7AE8C, 0x00E7AE8C, 0x00FFDFBF, 0x00E7AE8C, 0x00EF826B},
            {SP(A, -22), SP(A, -24), A, SP(A, 10), SP(A, -32), SP(A, -32), SP(A, 5), SP(A, 16)},
            {0x006BCBFF, 0x008CDBFF, 0x006BCBFF, 0x0031B2FF, 0x0031B2FF, 0x00A6E9FF, 0x0031B2FF, 0x000096E7},
        };
        for (int i = 0; i < 8; ++i)
            cols[size_t(i + 1)] = table[std::clamp(faceState, 0, 3)][i];
    } else {
        // Disabled buttons get no shading, only the outer line in a darkened face colour.
        for (int i = 1; i <= 8; ++i)
            cols[size_t(i)] = -1;
        K = SP(A, -84);
    }
    for (int i = 9; i <= 12; ++i)
        cols[size_t(i)] = K;
    DrawEdges(pts, cols, -1);
    const int SH = H(), SW = W();
    if (m_FaceLeft == 0) {
        // CornerCuts has taken the corner pixels out of the window, so a pixel further in joins
        // the outer lines. This applies to upright sides only: the left is upright when m_FaceLeft
        // is 0, the right when the face ends at the full width.
        m_MemDC.SetPixel(1, SH - 2, K);
        m_MemDC.SetPixel(1, 1, K);
    }
    if (SW == m_FaceRight) {
        m_MemDC.SetPixel(SW - 2, SH - 2, K);
        m_MemDC.SetPixel(SW - 2, 1, K);
    }
    DrawFocusMark(O, m_Value, false, pts);
}

// Paints styles 0, 1 and 3 to 6, which differ in their edges but share face and content. O first
// serves as the disabled caption colour, where -1 asks for the embossed look, and is then reused
// as the colour of the focus mark.
void StdButton::PaintOther(EdgePointArray& pts, EdgeColorArray& cols, int& faceState, int& paintResult)
{
    const int style = m_ButtonStyle;
    const bool enabled = isEnabled();
    const bool designMode = DesignMode();
    quint32 A;
    qint64 O;
    bool pressedFlag, checkFlag;
    if (style == 3) {
        A = m_FaceColor;
        if (m_Mode == 0 && PressedHot())
            A = m_ShadeColor;
        else if (m_Mode > 0 && m_Value)
            A = m_CheckedFaceColor;
        O = enabled ? kGrey : S(kGrey, -16);
        // In style 3 neither a press nor a checked state moves the content.
        pressedFlag = false;
        checkFlag = true;
    } else {
        A = (m_Mode > 0 && m_Value) ? m_CheckedFaceColor : m_FaceColor;
        O = (!enabled && m_Mode > 0) ? qint64(kGrey) : -1;
        pressedFlag = m_Value;
        checkFlag = m_Mode > 0;
    }
    const qint64 G = ToRGB(m_GradientColor);
    qint64 F = 0;
    if (style == 5)
        F = (m_ButtonShape > 0 && !(m_Mode > 0 && m_Value)) ? qint64(S(m_ContainerBackColor, -32)) : 0;

    PaintFace(A, faceState, paintResult, G, m_HoverFaceColor);
    if (paintResult == 0)
        return;
    DrawContent(A, O, pressedFlag, checkFlag);

    // In design mode a dotted ellipse shows where the flat button lies. The clip is lifted for it,
    // since the outline runs outside the face region, and is then set again.
    if (style == 5 && m_ButtonShape >= 4 && m_ButtonShape <= 6 && designMode) {
        m_MemDC.SelectClipRgn(nullptr);
        SelectPen(S(m_ContainerBackColor, -32), 1, PS_DOT);
        m_MemDC.Arc(0, 0, Int(W() - 1), Int(H() - 1), 0, 0, 0, 0);
        if (m_OuterFaceRegion)
            m_MemDC.SelectClipRgn(&*m_OuterFaceRegion);
    }

    if (m_ButtonShape <= 3) {
        const bool down = Down();
        const bool slanted = m_ButtonShape >= 1;
        int penStyle = -1;
        auto set = [&cols](std::initializer_list<int> lines, qint64 c) {
            for (int l : lines)
                cols[size_t(l)] = c;
        };
        // The thin look of styles 4 and 5: only the outer ring, raised (face state 1) or sunken.
        auto thinEdges = [&] {
            // Numbers 1, 2, 5, 6, 9 and 10 are the left and top lines, the rest the right and
            // bottom ones. Light at the left and top looks raised; exchanging the colours looks
            // sunken.
            if (down)
                faceState = 2;
            else if (faceState < 2)
                faceState = 1;
            set({9, 10}, faceState == 1 ? 0x00FFFFFF : 0x00808080);
            set({11, 12}, faceState == 1 ? 0x00808080 : 0x00FFFFFF);
        };
        switch (style) {
        case 0: {
            if (down)
                faceState = 3;
            // Rows are the face states, columns the left/top and right/bottom pairs from the inner
            // ring outwards. In row 0 the relief uses the two outer rings; in row 1, the default
            // look, it moves one ring inwards to make room for a black line all round. Row 3 is
            // the pressed button.
            static constexpr qint64 t[4][6] = {
                {-1, -1, 0x00E9E9E9, 0x00808080, 0x00FFFFFF, 0},
                {0x00E9E9E9, 0x00808080, 0x00FFFFFF, 0, 0, 0},
                {-1, -1, -1, 0x00808080, 0x00FFFFFF, 0},
                {-1, -1, -1, 0x00E9E9E9, 0, 0x00FFFFFF},
            };
            const int fs = std::clamp(faceState, 0, 3);
            set({1, 2}, t[fs][0]);
            set({3, 4}, t[fs][1]);
            set({5, 6}, t[fs][2]);
            set({7, 8}, t[fs][3]);
            set({9, 10}, (fs == 2 && (m_ButtonState & DefaultLook)) ? 0 : t[fs][4]);
            set({11, 12}, t[fs][5]);
            break;
        }
        case 1:
            if (down)
                faceState = 2;
            if (faceState < 2)
                faceState = 1;
            set({1, 2, 5, 6}, faceState == 1 ? 0x00FFFFFF : 0x00808080);
            set({3, 4, 7, 8}, faceState == 1 ? 0x00808080 : 0x00FFFFFF);
            set({9, 10, 11, 12}, 0);
            break;
        case 3:
            if (!enabled && m_Mode == 0) {
                set({1, 2, 3, 4, 5, 6, 7, 8}, A);
                set({9, 10, 11, 12}, 0x00666666);
            } else {
                // Toggles and options look sunken when checked and also while they are being
                // pressed; state 3 gives the raised edge otherwise.
                if (m_Mode > 0)
                    faceState = (m_Value || m_PressedLook) ? 2 : 3;
                if (faceState < 2)
                    faceState = 1;
                set({1, 2, 3, 4}, -1);
                set({5, 6}, faceState == 2 ? qint64(A) : 0x00FFFFFF);
                set({7, 8, 9, 10}, 0x00666666);
                set({11, 12}, 0x00FFFFFF);
            }
            break;
        case 4:
            set({1, 2, 3, 4, 5, 6, 7, 8}, -1);
            thinEdges();
            break;
        case 5:
            set({1, 2, 3, 4, 5, 6, 7, 8}, -1);
            if ((m_ButtonState & Hot) || m_Value) {
                thinEdges();
            } else if (designMode) {
                // Design mode outlines the idle flat button in a shade darker than its container;
                // if that comes out black, white is used.
                const quint32 c = S(m_ContainerBackColor, -64);
                set({9, 10, 11, 12}, c == 0 ? 0x00FFFFFF : c);
            } else {
                set({9, 10, 11, 12}, -1);
            }
            penStyle = designMode ? PS_DOT : PS_SOLID;
            break;
        case 6: {
            set({1, 2, 3, 4}, -1);
            if (down) {
                faceState = 1;
                O = 0;
            } else {
                faceState = PressedHot() ? 1 : 0;
                if (slanted)
                    O = S(A, -48);
            }
            const qint64 L = S(0x00DFDFDF, 8);
            set({5, 6, 9, 10}, faceState == 0 ? L : 0x00808080);
            set({7, 8, 11, 12}, faceState == 0 ? 0x00808080 : L);
            break;
        }
        default: break;
        }
        if (style == 0 || style == 1 || style == 4) {
            // The caption is finished, so O now takes the focus mark's colour: black when down, a
            // darker face shade on slanted shapes.
            if (down)
                O = 0;
            else if (slanted)
                O = S(A, -48);
        }
        DrawEdges(pts, cols, penStyle);
    }

    // Shapes up to 5 and an idle shape 6 are complete, and paintResult 1 stops Redraw from adding
    // a frame. The others hand over black as the frame colour.
    if (m_ButtonShape < 6 || (m_ButtonShape == 6 && !m_Hovering && !PressedHot()))
        paintResult = 1;
    else
        cols[12] = 0;

    switch (style) {
    case 3: DrawFocusMark(0x00CC9999, true, true, pts); break;
    case 5: DrawFocusMark(F, m_Value, false, pts); break;
    default: DrawFocusMark(O, m_Value, false, pts); break;
    }
}

// Paints style 7, where a pressed command button or a checked button turns dark and its caption
// takes the normal face colour for contrast. Edges are drawn for shapes 0 to 3 only.
void StdButton::PaintStyle7(EdgePointArray& pts, EdgeColorArray& cols, int& faceState, int& paintResult)
{
    const bool enabled = isEnabled();
    quint32 A = m_FaceColor;
    if (m_Mode == 0 && PressedHot())
        A = m_ShadeColor;
    else if (m_Mode > 0 && m_Value)
        A = m_CheckedFaceColor;
    quint32 G;
    if (m_GradientMode != 0 && !m_Value) {
        G = S(ToRGB(m_GradientColor), 31);
        // A gradient is still shown while pressed, so it starts from the normal face colour and
        // not from the dark shade.
        if (PressedHot())
            A = m_FaceColor;
    } else {
        G = A;
    }
    PaintFace(A, faceState, paintResult, G, m_HoverFaceColor);
    if (paintResult == 0)
        return;
    qint64 O;
    // The caption colour of the pressed or checked face. A disabled checked button gets a caption
    // only slightly darker than its face.
    if ((PressedHot() && m_Mode == 0) || m_Value) {
        if (enabled)
            O = m_FaceColor;
        else
            O = m_Value ? SP(A, -32) : m_FaceColor;
    } else {
        if (enabled)
            O = ToRGB(UserControl::ForeColor());
        else
            O = m_Mode > 0 ? qint64(kGrey) : -1;
    }
    qint64 focus = -1;
    if (UserControl::ForeColor() == m_HoverForeColor || m_Value) {
        const quint32 remembered = m_HoverForeColor;
        // DrawContent uses m_HoverForeColor for the caption under the mouse. It is replaced for
        // this one call so the state's own colour is used there too, and put back straight after.
        m_HoverForeColor = quint32(O);
        DrawContent(A, O, m_Value, m_Mode > 0);
        m_HoverForeColor = remembered;
        // The signed conversion keeps a system colour such as 0x80000012 negative, which is how
        // DrawFocusMark recognises one.
        focus = qint32(remembered);
    } else {
        DrawContent(A, O, m_Value, m_Mode > 0);
    }
    if (m_ButtonShape <= 3) {
        if (Down())
            faceState = m_Value ? 2 : 0;
        quint32 V1 = SP(A, 31), V2 = SP(A, -64), V3 = kWhite;
        quint32 face = A;
        if (faceState == 2) {
            // The sunken face takes dark shades on all sides: with kGrey, V3 is 0x00606060, V1 is
            // 0x00404040 and V2 is 0x00707070.
            const quint32 X = m_GradientMode != 0 ? m_FaceColor : kGrey;
            face = X;
            V3 = S(X, -32);
            V1 = S(X, -64);
            V2 = S(X, -16);
        }
        cols[1] = cols[2] = V3;
        cols[3] = cols[4] = face;
        cols[5] = cols[6] = V1;
        cols[7] = cols[8] = V2;
        cols[9] = cols[10] = cols[11] = cols[12] = 0;
        DrawEdges(pts, cols, -1);
        const int SH = H(), SW = W();
        // Single pixels round off the corners where the rings meet, again only on sides that are
        // upright.
        if (m_FaceLeft == 0) {
            m_MemDC.SetPixel(3, 3, V3);
            m_MemDC.SetPixel(1, SH - 3, face);
            m_MemDC.SetPixel(2, 2, V1);
            m_MemDC.SetPixel(1, SH - 2, 0);
            m_MemDC.SetPixel(1, 1, 0);
        }
        if (SW == m_FaceRight) {
            m_MemDC.SetPixel(SW - 4, SH - 4, face);
            m_MemDC.SetPixel(SW - 3, 1, face);
            m_MemDC.SetPixel(SW - 3, SH - 3, V2);
            m_MemDC.SetPixel(SW - 2, SH - 2, 0);
            m_MemDC.SetPixel(SW - 2, 1, 0);
        }
    }
    if (m_ButtonShape < 6 || (m_ButtonShape == 6 && !m_Hovering && !PressedHot()))
        paintResult = 1;
    else
        cols[12] = 0;
    DrawFocusMark(focus, m_Value, true, pts);
}

}  // namespace zeltan
