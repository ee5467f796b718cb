/*
 * Declares a control whose state is spread over three places: the text, its alignment, length
 * limit and lock live in the text box, the header's settings in the frame, and the rest in the
 * private fields. Getters therefore either return a field or ask the part that holds the value.
 * The text box's events arrive in the private handlers, which use filter_ and the two looks and
 * pass the events on as signals. Loading and saving go through the bag methods, which have to know
 * each property by its name.
 */
#pragma once
// CaptionedText: a captioned single-line input box. A header frame with a caption fills the
// control, a text box sits in it below the header, a rectangle outline marks the focus and a
// hidden button passes the focus on. Typed characters go through the key filter of the input
// type; the look switches with the focus; on leaving, the text is checked and formatted.

#include "controls/buttons/CaptionFrame.h"
#include "controls/inputs/captionedinput/modKeyFilter.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/UserControl.h"

namespace zeltan {

// A new property needs a setter that calls PropertyChanged and an entry under the same name in
// both UserControl_ReadProperties and UserControl_WriteProperties, or its value is lost when the
// control is saved and loaded.
class CaptionedText : public platform::UserControl {
    Q_OBJECT
public:
    explicit CaptionedText(QWidget* parent = nullptr);

    short InputType() const { return short(filter_.InputType); }
    // Clears the text, or sets it to 0 for numbers only, so set the type before the text.
    void SetInputType(short type);
    short CharCase() const { return short(filter_.CharCase); }
    void SetCharCase(short charCase);
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool OnFocusSelect() const { return onFocusSelect_; }
    void SetOnFocusSelect(bool on);
    quint32 NormalBackColor() const { return normal_.back; }
    void SetNormalBackColor(quint32 color);
    quint32 FocusBackColor() const { return focus_.back; }
    void SetFocusBackColor(quint32 color);
    quint32 NormalFontColor() const { return normal_.fore; }
    void SetNormalFontColor(quint32 color);
    quint32 FocusFontColor() const { return focus_.fore; }
    void SetFocusFontColor(quint32 color);
    QFont NormalFont() const { return normal_.font; }
    void SetNormalFont(const QFont& font);
    qint32 TextAlign() const;
    void SetTextAlign(qint32 align);
    qint32 ThemeColor() const;
    void SetThemeColor(qint32 value);
    qint32 Style() const;
    void SetStyle(qint32 value);
    qint32 HeaderHeight() const;
    void SetHeaderHeight(qint32 value);
    quint32 ColorFrom() const;
    void SetColorFrom(quint32 value);
    quint32 ColorTo() const;
    void SetColorTo(quint32 value);
    quint32 BackColor() const;
    void SetBackColor(quint32 value);
    quint32 FillColor() const;
    void SetFillColor(quint32 value);
    quint32 FrameColor() const;
    void SetFrameColor(quint32 value);
    qint32 GradientHeaderStyle() const;
    void SetGradientHeaderStyle(qint32 value);
    qint32 HeaderStyle() const;
    void SetHeaderStyle(qint32 value);
    qint32 IconAlignment() const;
    void SetIconAlignment(qint32 value);
    short IconSize() const;
    void SetIconSize(short value);
    platform::Picture Picture() const;
    void SetPicture(const platform::Picture& value);
    qint32 HeaderTextAlignment() const;
    void SetHeaderTextAlignment(qint32 value);
    QFont HeaderFont() const;
    void SetHeaderFont(const QFont& font);
    bool RoundedCorner() const;
    void SetRoundedCorner(bool value);
    bool RoundedCornerTxtBox() const;
    void SetRoundedCornerTxtBox(bool value);
    quint32 HeaderBoxColor() const;
    void SetHeaderBoxColor(quint32 value);
    quint32 HeaderTxtColor() const;
    void SetHeaderTxtColor(quint32 value);
    qint32 HeaderBoxShadow() const;
    void SetHeaderBoxShadow(qint32 value);
    qint32 TextBoxTop() const { return textBoxTop_; }
    // Extra distance in twips between the header and the box, on top of a fixed gap; a negative
    // value moves the box up.
    void SetTextBoxTop(qint32 twips);
    bool EnabledAll() const { return enabledAll_; }
    void SetEnabledAll(bool on);
    QFont FocusFont() const { return focus_.font; }
    void SetFocusFont(const QFont& font);
    QString Text() const;
    void SetText(const QString& text);
    bool EnterExitKey() const { return filter_.EnterExitKey; }
    void SetEnterExitKey(bool on);
    // The box's own setting, not what the user sees: it can be true while EnabledAll is off and
    // the box takes no input.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Locked() const;
    void SetLocked(bool on);
    short NormalBorderPattern() const { return normal_.pattern; }
    void SetNormalBorderPattern(short style);
    short FocusBorderPattern() const { return focus_.pattern; }
    void SetFocusBorderPattern(short style);
    quint32 NormalBorderColor() const { return normal_.border; }
    void SetNormalBorderColor(quint32 color);
    quint32 FocusBorderColor() const { return focus_.border; }
    void SetFocusBorderColor(quint32 color);
    // At most one character; a longer text is refused with a message.
    QString PasswordChar() const;
    // An empty string is accepted and handed to the text box.
    void SetPasswordChar(const QString& ch);
    QString SpecialCharacter() const { return filter_.SpecialCharacter; }
    void SetSpecialCharacter(const QString& chars);
    QString Tag() const;
    void SetTag(const QString& tag);
    QString TextFormat() const { return textFormat_; }
    void SetTextFormat(const QString& pattern);
    short MaxLength() const;
    void SetMaxLength(short length);
    bool AutoTab() const { return autoTab_; }
    // When on, a change that brings the text to MaxLength or beyond moves the focus on as if Tab
    // had been pressed.
    void SetAutoTab(bool on);

    // Can only be read from outside; the control sets it to true whenever the text box loses the
    // focus.
    bool CapitalizeNext() const { return filter_.CapitalizeNext; }

signals:
    void Reserved1();                                               // event 1, never raised
    // The arguments are references to the text box's own values, so a directly connected slot can
    // change them for the code that runs after it. The mouse events come from the text box alone,
    // not from the frame around it.
    void MouseDown(int& Button, int& Shift, float& x, float& y);   // event 2
    void MouseMove(int& Button, int& Shift, float& x, float& y);   // event 3
    void MouseUp(int& Button, int& Shift, float& x, float& y);     // event 4
    void Change();                                                  // event 5
    void Reserved6();                                               // event 6, never raised
    void KeyUp(int& KeyCode, int& Shift);                           // event 7
    void KeyDown(int& KeyCode, int& Shift);                         // event 8
    // Raised before the key filter runs, so a handler sees the key as typed, and a code it puts in
    // its place is still filtered.
    void KeyPress(int& KeyAscii);                                   // event 9

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_GotFocus() override;

public:
    // The parts are made in the constructor and stay the same objects from then on. txttext and
    // CommandButton1 are children of this frame, so disabling or moving it affects them too.
    CaptionFrame* CaptionFrame1;
    platform::TextBox* txttext;
    platform::CommandButton* CommandButton1;
    platform::Shape* shpShape;

private:
    // The look of the box without and with the focus.
    struct Look {
        // Colours hold blue in the high byte and red in the low one: the focus ground 0x00C0FFFF
        // is red 255, green 255, blue 192, a pale yellow.
        quint32 back;
        quint32 fore;
        quint32 border;
        short pattern;
        QFont font;
    };

    void Layout();
    void ShowLook(const Look& look);
    // Stores one value of a look; a value of the normal look shows at once.
    template <class T>
    void StoreLook(Look& look, T Look::*part, const T& value, const char* property);
    // KeyAscii goes both ways: it brings the typed code in and takes the filtered code back.
    void KeyFilterPress(int& KeyAscii);
    void TextChanged();
    void BoxGotFocus();
    void BoxLostFocus();
    QString Formatted(const QString& text) const;

    // Shared by the property setters, which configure it, and the key handler, which runs each
    // typed key through it.
    KeyFilter filter_;
    bool onFocusSelect_ = true;
    bool autoTab_ = false;
    // The fonts are left at their default here and set in the constructor. A control loaded from a
    // bag gets the values and defaults of UserControl_ReadProperties instead.
    Look normal_{0x00FFFFFF, 0x00000000, 0x00808080, 1, {}};
    Look focus_{0x00C0FFFF, 0x00C00000, 0x000080FF, 1, {}};
    qint32 textBoxTop_ = 0;
    // enabledAll_ governs frame and box together, while enabled_ remembers the box's own state for
    // when the whole control is switched on again.
    bool enabledAll_ = true;
    bool enabled_ = true;
    // Applied on leaving the box and when the pattern or the input type is set, not while typing.
    QString textFormat_;
    bool focusLook_ = false;
    bool laying_ = false;
};

}  // namespace zeltan
