/*
 * Keeps the check box's value and draws the matching icon as its whole face. Property setters
 * store a value, report the change and redraw; those that affect size, colours or font run
 * LayoutBox first, because DrawStateIcon scales the icon to the side computed there. Mouse and
 * keyboard handlers track a press in flags and end in Toggle, the one place that raises Click.
 * Loading fills the fields directly and lays out and draws once at the end.
 */
#include "controls/inputs/checkbox/CheckBox.h"

#include "platform/runtime/VbText.h"
#include "platform/ui/Twips.h"

#include <cmath>

namespace zeltan {

using namespace platform;

Picture CheckBox::DefaultIcon(int state)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    Gdi dc(32, 32);
    // Magenta marks the pixels that stay transparent; the copy loop below skips them, so nothing
    // visible may be drawn in exactly this colour.
    dc.FillRect({0, 0, 32, 32}, CreateSolidBrush(RGB(255, 0, 255)));
    dc.SelectObject(CreatePen(PS_SOLID, 2, RGB(150, 150, 150)));
    dc.SelectObject(CreateSolidBrush(RGB(255, 255, 255)));
    dc.RoundRect(2, 2, 30, 30, 8, 8);
    // A light-blue glint at the top-left.
    dc.Line(6, 5, 14, 5, RGB(170, 205, 245));
    dc.Line(5, 6, 5, 14, RGB(170, 205, 245));
    if (state != 0) {
        const COLORREF tick = state == 1 ? RGB(128, 0, 200) : RGB(140, 140, 140);
        // Three copies of the stroke, each one pixel lower, make the tick three pixels thick.
        for (int t = 0; t < 3; ++t) {
            dc.Line(8, 15 + t, 13, 20 + t, tick);
            dc.Line(13, 20 + t, 24, 9 + t, tick);
        }
    }
    const QImage drawn = dc.Image();
    // Each drawn pixel gets full alpha on its way into the transparent image; the magenta corners
    // outside the rounded box stay clear.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (FromQRgb(drawn.pixel(x, y)) != RGB(255, 0, 255))
                img.setPixel(x, y, drawn.pixel(x, y) | 0xFF000000u);
    return platform::Picture(img);
}

CheckBox::CheckBox(QWidget* parent) : UserControl(parent)
{
    SetAutoRedraw(true);
    font_ = Ambient().Font;
    for (int i = 0; i < 3; ++i)
        icons_[i] = DefaultIcon(i);
}

// Hands the colours and font to the base class, then sizes the control from iconSize_. Setters
// that change any of these must call it before DrawStateIcon.
void CheckBox::LayoutBox()
{
    UserControl::SetBackColor(backColor_);
    UserControl::SetFont(font_);
    UserControl::SetForeColor(foreColor_);
    // UserControl_Resize returns while this is set, so the size changes below cannot start another
    // layout.
    layoutBusy_ = true;
    // Size 2 gives (2 + 1) * 8 = 24 pixels, size 0 gives 8.
    TryStep([&] { side_ = (iconSize_ + 1) * 8; });
    TryStep([&] { SetHeight(side_ * double(TwipsPerPixelY)); });
    const int needed = side_;
    TryStep([&] {
        // Without AutoSize a control that is already wide enough keeps its width. Otherwise a side
        // of 24 makes it 27 pixels wide. The height follows the icon in both cases.
        if (Surface().Width() < needed || autoSize_)
            SetWidth((needed + 3) * double(TwipsPerPixelX));
    });
    layoutBusy_ = false;
    // Taken after the resizing, so that the hit area covers the control's final surface and not
    // just the icon.
    hit_ = {0, 0, Surface().Width(), Surface().Height()};
}

void CheckBox::DrawStateIcon(bool pressed)
{
    Cls();
    // Only -2 to 2 have an icon; any other value draws nothing.
    if (value_ < -2 || value_ > 2)
        return;
    // The sign is ignored: -1 shows the checked icon like 1, and -2 the grayed one like 2.
    const QImage& icon = icons_[std::abs(value_)].Image();
    // A pressed icon shrinks by one pixel on each side: at side 24 it is drawn 22 wide from (1,
    // 1).
    if (pressed)
        Surface().DrawImage(1, 1, side_ - 2, side_ - 2, icon);
    else
        Surface().DrawImage(0, 0, side_, side_, icon);
    // The keyboard's mark round the icon, on its clear outer ring.
    if (hasFocus())
        Surface().DrawFocusMark({0, 0, side_, side_}, Ground());
}

void CheckBox::Toggle()
{
    // Any non-zero value goes to 0, so a grayed box becomes unchecked. The value is set before
    // Click is raised, so a handler reads the new one.
    Setvalue(value_ == 0 ? 1 : 0);
    emit Click();
}

void CheckBox::SetAutoSize(bool on)
{
    autoSize_ = on;
    PropertyChanged(QStringLiteral("AutoSize"));
    LayoutBox();
    DrawStateIcon(false);
}

void CheckBox::SetBackColor(quint32 oleColor)
{
    backColor_ = oleColor;
    PropertyChanged(QStringLiteral("BackColor"));
    // LayoutBox is what passes the stored colour on to the base class; a redraw alone would still
    // use the old one.
    LayoutBox();
    DrawStateIcon(false);
}

void CheckBox::SetBackStyle(qint32 style)
{
    backStyle_ = style;
    PropertyChanged(QStringLiteral("BackStyle"));
    DrawStateIcon(false);
}

void CheckBox::SetCaption(const QString& caption)
{
    caption_ = caption;
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    // The character after the first ampersand becomes the access key: "&Save" gives "S". A doubled
    // ampersand or one at the very end gives none.
    SetAccessKeys(amp >= 0 && amp + 1 < caption.size() && caption[amp + 1] != QLatin1Char('&') ? caption.mid(amp + 1, 1) : QString());
    PropertyChanged(QStringLiteral("Caption"));
    DrawStateIcon(false);
}

void CheckBox::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    PropertyChanged(QStringLiteral("Enabled"));
}

void CheckBox::SetFont(const QFont& font)
{
    font_ = font;
    PropertyChanged(QStringLiteral("Font"));
    LayoutBox();
    DrawStateIcon(false);
}

void CheckBox::SetForeColor(quint32 oleColor)
{
    foreColor_ = oleColor;
    PropertyChanged(QStringLiteral("ForeColor"));
    LayoutBox();
    DrawStateIcon(false);
}

void CheckBox::SetIcon(int state, const platform::Picture& icon, const char* key)
{
    // A null picture brings back the default icon for that state.
    icons_[state] = icon.IsNull() ? DefaultIcon(state) : icon;
    PropertyChanged(QString::fromLatin1(key));
    DrawStateIcon(false);
}

void CheckBox::SetIconChecked(const platform::Picture& icon)
{
    SetIcon(1, icon, "IconChecked");
}

void CheckBox::SetIconGrayed(const platform::Picture& icon)
{
    SetIcon(2, icon, "IconGrayed");
}

void CheckBox::SetIconUnchecked(const platform::Picture& icon)
{
    SetIcon(0, icon, "IconUnchecked");
}

void CheckBox::SetIconSize(int size)
{
    iconSize_ = short(CInt(size));
    PropertyChanged(QStringLiteral("IconSize"));
    LayoutBox();
    DrawStateIcon(false);
}

void CheckBox::SetPicture(const platform::Picture& picture)
{
    picture_ = picture;
    PropertyChanged(QStringLiteral("Picture"));
    DrawStateIcon(false);
}

// Sets the value without raising Click, so a change made by the host is not reported as a user's
// click. The range is not checked here; DrawStateIcon leaves the face empty for values beyond -2
// to 2.
void CheckBox::Setvalue(int v)
{
    value_ = short(CInt(v));
    PropertyChanged(QStringLiteral("Value"));
    DrawStateIcon(false);
}

void CheckBox::UserControl_InitProperties()
{
    backColor_ = Ambient().BackColor;
    font_ = Ambient().Font;
    foreColor_ = Ambient().ForeColor;
    backStyle_ = 1;
    caption_ = Ambient().DisplayName;
    value_ = 0;
    autoSize_ = true;
    iconSize_ = 2;
    for (int i = 0; i < 3; ++i)
        icons_[i] = DefaultIcon(i);
    LayoutBox();
    DrawStateIcon(false);
}

void CheckBox::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    // The defaults in this method match those in UserControl_WriteProperties. Change them in
    // pairs, or a property missing from the bag reads back as something other than what was saved.
    autoSize_ = PropBag.ReadProperty(QStringLiteral("AutoSize"), false);
    backColor_ = PropBag.ReadProperty(QStringLiteral("BackColor"), Ambient().BackColor);
    backStyle_ = PropBag.ReadProperty(QStringLiteral("BackStyle"), qint32(1));
    caption_ = PropBag.ReadProperty(QStringLiteral("Caption"), QString());
    setEnabled(PropBag.ReadProperty(QStringLiteral("Enabled"), true));
    font_ = PropBag.ReadProperty(QStringLiteral("Font"), Ambient().Font);
    foreColor_ = PropBag.ReadProperty(QStringLiteral("ForeColor"), Ambient().ForeColor);
    icons_[1] = PropBag.ReadProperty(QStringLiteral("IconChecked"), DefaultIcon(1));
    icons_[2] = PropBag.ReadProperty(QStringLiteral("IconGrayed"), DefaultIcon(2));
    iconSize_ = PropBag.ReadProperty(QStringLiteral("IconSize"), qint16(2));
    icons_[0] = PropBag.ReadProperty(QStringLiteral("IconUnchecked"), DefaultIcon(0));
    picture_ = PropBag.ReadProperty(QStringLiteral("Picture"), platform::Picture());
    value_ = PropBag.ReadProperty(QStringLiteral("Value"), qint16(0));
    // Runs after all the reads because it uses the size, AutoSize, colours and font loaded above.
    LayoutBox();
    DrawStateIcon(false);
}

void CheckBox::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("AutoSize"), autoSize_, false);
    PropBag.WriteProperty(QStringLiteral("BackColor"), backColor_, Ambient().BackColor);
    PropBag.WriteProperty(QStringLiteral("BackStyle"), backStyle_, qint32(1));
    PropBag.WriteProperty(QStringLiteral("Caption"), caption_, QString());
    PropBag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    PropBag.WriteProperty(QStringLiteral("Font"), font_, Ambient().Font);
    PropBag.WriteProperty(QStringLiteral("ForeColor"), foreColor_, Ambient().ForeColor);
    PropBag.WriteProperty(QStringLiteral("IconChecked"), icons_[1], DefaultIcon(1));
    PropBag.WriteProperty(QStringLiteral("IconGrayed"), icons_[2], DefaultIcon(2));
    PropBag.WriteProperty(QStringLiteral("IconSize"), iconSize_, qint16(2));
    PropBag.WriteProperty(QStringLiteral("IconUnchecked"), icons_[0], DefaultIcon(0));
    PropBag.WriteProperty(QStringLiteral("Picture"), picture_, platform::Picture());
    PropBag.WriteProperty(QStringLiteral("Value"), value_, qint16(0));
}

void CheckBox::UserControl_Resize()
{
    if (layoutBusy_)
        return;
    LayoutBox();
    DrawStateIcon(false);
}

void CheckBox::UserControl_AmbientChanged(const QString&)
{
    DrawStateIcon(false);
}

void CheckBox::UserControl_MouseDown(int Button, int Shift, float X, float Y)
{
    // The signal passes references, so a directly connected handler can change Button before it is
    // tested below.
    emit MouseDown(Button, Shift, X, Y);
    if (Button == 1) {
        pressed_ = true;
        inside_ = true;
        DrawStateIcon(true);
    }
}

void CheckBox::UserControl_MouseMove(int Button, int Shift, float X, float Y)
{
    emit MouseMove(Button, Shift, X, Y);
    // Rounding down keeps a point just left of or above the control outside: -0.5 becomes -1,
    // where a plain cast would give 0.
    inside_ = hit_.Contains(int(std::floor(X)), int(std::floor(Y)));
    // pressed_ survives leaving the control, so dragging back in with the button held shows the
    // pressed icon again.
    if (!inside_)
        DrawStateIcon(false);
    else if (Button == 1 && pressed_)
        DrawStateIcon(true);
}

void CheckBox::UserControl_MouseUp(int Button, int Shift, float X, float Y)
{
    emit MouseUp(Button, Shift, X, Y);
    // inside_ comes from the last press or move, so a release after dragging off the control does
    // not toggle.
    if (Button == 1 && inside_) {
        pressed_ = false;
        Toggle();
    }
}

void CheckBox::UserControl_KeyDown(int& KeyCode, int& Shift)
{
    emit KeyDown(KeyCode, Shift);
    // spaceDown_ ignores the repeats of a held key; the toggle itself waits for the key to come
    // up.
    if (KeyCode == 32 && !spaceDown_) {
        spaceDown_ = true;
        DrawStateIcon(true);
    }
}

void CheckBox::UserControl_KeyPress(int& KeyAscii)
{
    emit KeyPress(KeyAscii);
}

void CheckBox::UserControl_KeyUp(int& KeyCode, int& Shift)
{
    emit KeyUp(KeyCode, Shift);
    if (KeyCode == 32 && spaceDown_) {
        spaceDown_ = false;
        Toggle();
    }
}

void CheckBox::UserControl_AccessKeyPress(int)
{
    Toggle();
}

void CheckBox::UserControl_GotFocus()
{
    DrawStateIcon(false);
}

void CheckBox::UserControl_LostFocus()
{
    // Forgets a held Space, so that its release after the focus has returned does not toggle the
    // box.
    spaceDown_ = false;
    DrawStateIcon(false);
}

}  // namespace zeltan
