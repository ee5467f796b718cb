#pragma once
// chChildTitleBar: the caption strip across the top of the main child windows. A theme gradient
// over the whole strip, a caption at the left and a close picture near the top right corner that
// shows a hover picture under the pointer and unloads the host window when clicked.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/CaptionFont.h"
#include "platform/ui/UserControl.h"

#include <QFont>
#include <QString>
#include <array>

namespace zeltan {

class chChildTitleBar : public platform::UserControl, public platform::CaptionFontMembers<chChildTitleBar> {
    Q_OBJECT
public:
    explicit chChildTitleBar(QWidget* parent = nullptr);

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
    // 0 no gradient, 1 the green strip, 2 the cream strip; any other non-zero value is stored and
    // then raises error 9 (no such theme picture).
    qint32 GradTheme() const;
    void SetGradTheme(qint32 theme);
    bool CloseButton() const;
    void SetCloseButton(bool visible);

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Show() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    platform::Image* imgGrad;
    std::array<platform::Image*, 3> imgGradTheme;
    platform::Label* lblCaption;
    std::array<platform::PictureBox*, 2> imgClose;   // 0 normal, 1 hover (above it)
    platform::Timer timerMouse;

private:
    friend class platform::CaptionFontMembers<chChildTitleBar>;
    QFont CaptionFont() const;
    void ApplyCaptionFont(const QFont& font, const QString& key);
    platform::Picture ThemePicture(int theme) const;
    void PlaceCloseBox();
    void imgClose_MouseDown();
    void imgClose_MouseMove();
    void imgClose_MouseUp();
    void timerMouse_Timer();

    qint16 theme_ = 0;
    bool closeButton_ = false;
    bool pressed_ = false;
};

}  // namespace zeltan
