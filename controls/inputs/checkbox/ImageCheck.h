#pragma once
// ImageCheck: a two-state check box drawn from stock images, a box at the top-left corner and a
// caption to its right. A click, or Space while it has the keyboard, flips its value between 0
// and 1 and raises Click. Only the image
// and the caption show: every pixel in the mask colour lets the host show through.

#include "platform/ui/Picture.h"
#include "platform/ui/UserControl.h"

namespace zeltan {

class ImageCheck : public platform::UserControl {
    Q_OBJECT
public:
    explicit ImageCheck(QWidget* parent = nullptr);

    static constexpr quint32 kMaskColor = 0x00D8E9EC;

    // The stock images.
    enum StockImage { imgBlankCheck, imgRedCheck, imgGreenCheck, imgBlueCheck, imgGrayChecked, imgGrayUnChecked };
    static platform::Picture Stock(StockImage image);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    short CheckColor() const { return checkColor_; }
    void SetCheckColor(short color);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    QFont Font() const { return UserControl::Font(); }
    void SetFont(const QFont& font);
    quint32 ForeColor() const { return UserControl::ForeColor(); }
    void SetForeColor(quint32 oleColor);
    short value() const { return value_; }
    void Setvalue(short v);

    // The image displayed now (null when none).
    platform::Picture Displayed() const { return displayed_; }

signals:
    void Click();   // event 1

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Click() override;
    // The caption shows the focus rectangle while the box has the keyboard.
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadTick();
    void ShowForState(bool anyNonZeroChecked);
    void Redraw();

    QString caption_;
    short checkColor_ = 0;
    bool enabled_ = true;
    short value_ = 0;
    platform::Picture store_;       // imgStore: the tick last loaded
    platform::Picture displayed_;
};

}  // namespace zeltan
