#pragma once
// chToolButton: the flat, picture-skinned push button of the main tool bar. An icon at the left, a
// caption beside it, a pale gradient ground that becomes a framed hover look under the pointer, a
// short pressed flash on a click and a disabled look with a second icon and a grey caption. The
// ground, the frame and the disabled icon are drawn on the control's own surface; the icon and the
// caption are its only constituents.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/Picture.h"
#include "platform/ui/CaptionFont.h"
#include "platform/ui/UserControl.h"

#include <QFont>
#include <QPoint>
#include <QRect>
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

    // The look drawn on the surface: the hover frame (shown while the pointer is over the button,
    // until the poll finds it outside), its pressed caps (the flash of a click) and the disabled
    // picture in place of the icon (from SetEnabled(false) to SetEnabled(true)).
    bool FrameShown() const { return frameShown_; }
    bool PressedShown() const { return pressedShown_; }
    bool DisabledPictureShown() const { return disabledShown_; }
    // Shows the hover frame, with normal or pressed caps, without the pointer (a gallery of looks).
    void ShowFrame(bool pressed);
    // Where the parts are drawn, in pixels, as the last layout placed them: the ground (1333
    // pixels wide), the frame's left cap, right cap and middle.
    enum class Part { Ground, LeftCap, RightCap, Middle };
    QRect PartRect(Part part) const;

signals:
    void Reserved();   // event 1: declared, never raised
    void Click();      // event 2

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Paint() override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
    void UserControl_Click() override;

public:
    // Constituents (public for the host's tests).
    platform::Image* imgIcon;
    platform::Label* lblCaption;
    // The pictures the left cap, the middle and the right cap of the frame are drawn from, normal
    // (0) and pressed (1), and the hand pointer.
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
    void SetFrame(bool shown, bool pressed);

    quint32 savedForeColor_ = 0;   // the caption colour to restore when enabled again
    platform::Picture disabledPicture_;
    bool frameShown_ = false;
    bool pressedShown_ = false;
    bool disabledShown_ = false;
    QPoint disabledAt_{5, 5};   // the icon's place when the disabled look was set
    // The parts' places until the first layout, then as it sets them.
    QRect ground_{0, 0, 1333, 48};
    QRect leftCap_{0, 0, 3, 46};
    QRect rightCap_{0, 0, 3, 46};
    QRect middle_{0, 0, 1, 46};
};

}  // namespace zeltan
