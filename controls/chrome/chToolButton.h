#pragma once
// chToolButton: the flat, picture-skinned push button of the main tool bar. An icon at the left, a
// caption beside it, a pale gradient ground that becomes a framed hover look under the pointer, a
// short pressed flash on a click and a disabled look with a second icon and a grey caption.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/Picture.h"
#include "platform/ui/CaptionFont.h"
#include "platform/ui/UserControl.h"

#include <QFont>
#include <QString>
#include <array>

namespace zeltan {

class chToolButton : public platform::UserControl, public platform::CaptionFontMembers<chToolButton> {
    Q_OBJECT
public:
    explicit chToolButton(QWidget* parent = nullptr);

    platform::Picture Picture() const;
    void SetPicture(const platform::Picture& picture);
    short Alignment() const;
    void SetAlignment(short alignment);
    quint32 BackColor() const;
    void SetBackColor(quint32 oleColor);
    QString Caption() const;
    void SetCaption(const QString& caption);
    QFont Font() const;
    void SetFont(const QFont& font);
    quint32 ForeColor() const;
    void SetForeColor(quint32 oleColor);
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    platform::Picture DisabledPicture() const;
    void SetDisabledPicture(const platform::Picture& picture);

    // The caption colour of the disabled look, RGB(205,202,187).
    static constexpr quint32 kDisabledCaption = 0x00BBCACD;

signals:
    void Reserved();   // event 1: declared, never raised
    void Click();      // event 2

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;

public:
    // Constituents, back to front as designed (public for the host's tests and the gallery).
    platform::Image* Image2;
    platform::Image* bg3;
    platform::Image* bg2;
    platform::Image* bg1;
    platform::Image* imgIcon;
    platform::Label* lblCaption;
    platform::Image* imgIcon2;
    // The pictures the caps and the middle take, normal (0) and pressed (1), and the hand pointer:
    // kept as pictures, not as hidden images, since they are never shown where they are kept.
    std::array<platform::Picture, 2> i1;
    std::array<platform::Picture, 2> i2;
    std::array<platform::Picture, 2> i3;
    platform::Picture imgHand;
    platform::Timer timerMouse;

private:
    friend class platform::CaptionFontMembers<chToolButton>;
    QFont CaptionFont() const;
    void ApplyCaptionFont(const QFont& font, const QString& key);
    void Layout();
    void HoverOn();
    void timerMouse_Timer();
    void ClickSequence();

    quint32 savedForeColor_ = 0;   // the caption colour to restore when enabled again
};

}  // namespace zeltan
