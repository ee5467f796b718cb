#pragma once
// CheckBox: a three-state check box that is one icon (unchecked, checked, grayed) at the top-left
// corner, in steps of 8 pixels. A left press and release inside the control, or its access key,
// switches between unchecked and checked and raises Click, as Space does while it has the focus
// (shown by a dotted rectangle around the icon); the grayed state comes only from the host. The caption, back style and picture are kept and saved but never drawn.

#include "platform/ui/Picture.h"
#include "platform/ui/UserControl.h"

namespace zeltan {

class CheckBox : public platform::UserControl {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);

    // The default icons: 0 unchecked, 1 checked, 2 grayed (32 x 32).
    static platform::Picture DefaultIcon(int state);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 oleColor);
    qint32 BackStyle() const { return backStyle_; }
    void SetBackStyle(qint32 style);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    QFont Font() const { return font_; }
    void SetFont(const QFont& font);
    quint32 ForeColor() const { return foreColor_; }
    void SetForeColor(quint32 oleColor);
    platform::Picture IconChecked() const { return icons_[1]; }
    void SetIconChecked(const platform::Picture& icon);
    platform::Picture IconGrayed() const { return icons_[2]; }
    void SetIconGrayed(const platform::Picture& icon);
    short IconSize() const { return iconSize_; }
    void SetIconSize(int size);
    platform::Picture IconUnchecked() const { return icons_[0]; }
    void SetIconUnchecked(const platform::Picture& icon);
    platform::Picture Picture() const { return picture_; }
    void SetPicture(const platform::Picture& picture);
    short value() const { return value_; }
    void Setvalue(int v);

    int IconSide() const { return side_; }

signals:
    void Click();                                                   // event 1
    void KeyDown(int& KeyCode, int& Shift);                         // event 2
    void KeyPress(int& KeyAscii);                                   // event 3
    void KeyUp(int& KeyCode, int& Shift);                           // event 4
    void MouseDown(int& Button, int& Shift, float& X, float& Y);   // event 5
    void MouseMove(int& Button, int& Shift, float& X, float& Y);   // event 6
    void MouseUp(int& Button, int& Shift, float& X, float& Y);     // event 7

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_AmbientChanged(const QString& PropertyName) override;
    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;
    void UserControl_KeyDown(int& KeyCode, int& Shift) override;
    void UserControl_KeyPress(int& KeyAscii) override;
    void UserControl_KeyUp(int& KeyCode, int& Shift) override;
    void UserControl_AccessKeyPress(int KeyAscii) override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;

private:
    void LayoutBox();
    void DrawStateIcon(bool pressed);
    void Toggle();
    void SetIcon(int state, const platform::Picture& icon, const char* key);

    bool autoSize_ = false;
    quint32 backColor_ = 0x8000000F;
    qint32 backStyle_ = 1;
    QString caption_;
    QFont font_;
    quint32 foreColor_ = 0x80000012;
    platform::Picture icons_[3];
    short iconSize_ = 2;
    platform::Picture picture_;
    short value_ = 0;
    int side_ = 24;
    platform::Rect hit_;
    bool pressed_ = false;
    bool inside_ = false;
    bool spaceDown_ = false;
    bool layoutBusy_ = false;
};

}  // namespace zeltan
