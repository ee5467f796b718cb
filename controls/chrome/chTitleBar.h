#pragma once
// chTitleBar: a self-drawn caption bar for a borderless window. A 23-pixel strip of left cap,
// stretched middle and right cap with an active and an inactive look, the window icon over a soft
// shadow, the caption and a close picture with a hover look. With AutoFunction it drags its parent
// window, unloads it from the close picture and copies its caption to it.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UserControl.h"

#include <QFont>
#include <QString>
#include <array>

namespace zeltan {

class chTitleBar : public platform::UserControl {
    Q_OBJECT
public:
    explicit chTitleBar(QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    QFont Font() const;
    void SetFont(const QFont& font);
    bool FontBold() const;
    void SetFontBold(bool on);
    bool FontItalic() const;
    void SetFontItalic(bool on);
    QString FontName() const;
    void SetFontName(const QString& name);
    float FontSize() const;
    void SetFontSize(float points);
    bool FontStrikeThru() const;
    void SetFontStrikeThru(bool on);
    quint32 ForeColor() const;
    void SetForeColor(quint32 oleColor);
    bool AutoFunction() const;
    void SetAutoFunction(bool on);
    platform::Picture Icon() const;
    void SetIcon(const platform::Picture& icon);
    bool ShadowVisible() const;
    void SetShadowVisible(bool visible);

    // The owner's window gained (true) or lost (false) the focus: active or inactive look.
    void ParentFocus(bool OnFocus);

signals:
    void CloseMouseDown(int& Button, int& Shift, float& X, float& Y);   // event 1
    void CloseMouseUp(int& Button, int& Shift, float& X, float& Y);     // event 2
    void CLoseClick();                                                  // event 3
    void DblClick();                                                    // event 4

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;

public:
    // Index 0 the active look, 1 the inactive one.
    std::array<platform::Image*, 2> imgBGLeft;
    std::array<platform::Image*, 2> imgBG;
    std::array<platform::Image*, 2> imgBGRight;
    std::array<platform::Image*, 2> imgShadow;
    platform::Image* imgIcon;
    platform::Label* lblCaption;
    std::array<platform::PictureBox*, 2> imgClose;   // 0 normal, 1 hover (above it)
    platform::Timer timerMouse;

private:
    void Layout();
    void SetFontAttribute(void (QFont::*setter)(bool), bool on, const char* key);
    void DragParent(int Button);
    void imgClose_MouseDown(int& Button, int& Shift, float& X, float& Y);
    void imgClose_MouseMove();
    void imgClose_MouseUp(int& Button, int& Shift, float& X, float& Y);
    void timerMouse_Timer();

    qint16 look_ = 0;
    bool shadow_ = false;
    bool autoFunction_ = false;
    bool pressed_ = false;
};

}  // namespace zeltan
