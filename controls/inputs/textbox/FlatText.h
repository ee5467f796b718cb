#pragma once
// FlatText: the flat single-line input box of the input windows. A text box without a border of
// its own sits 4 pixels inside a one-pixel frame that the control draws itself; the frame takes
// the focus colour while the box has the focus. Most properties and events are the inner box's.

#include "platform/ui/TextBox.h"
#include "platform/ui/UserControl.h"

namespace zeltan {

class FlatText : public platform::UserControl {
    Q_OBJECT
public:
    explicit FlatText(QWidget* parent = nullptr);

    static constexpr quint32 kBorderColor = 0x00B99D7F;
    static constexpr quint32 kBorderColorFocus = 0x000096E7;
    static constexpr quint32 kDisabledBorder = 0x0080A7BF;

    // Lays the inner box out; run on every resize.
    void RePos();

    short Alignment() const;
    void SetAlignment(short alignment);   // above 2: 0
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    QFont Font() const;
    void SetFont(const QFont& font);
    quint32 ForeColor() const;
    void SetForeColor(quint32 oleColor);
    bool Locked() const;
    void SetLocked(bool locked);
    qint32 MaxLength() const;
    void SetMaxLength(qint32 length);
    QString PasswordChar() const;
    void SetPasswordChar(const QString& ch);
    qint32 SelStart() const;
    void SetSelStart(qint32 start);
    QString SelText() const;
    void SetSelText(const QString& text);
    qint32 SelLength() const;
    void SetSelLength(qint32 length);
    QString Text() const;
    void SetText(const QString& text);
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    double value() const;
    void Setvalue(double v);
    quint32 BorderColor() const { return borderColor_; }
    void SetBorderColor(quint32 oleColor);
    quint32 BorderColorFocus() const { return borderColorFocus_; }
    void SetBorderColorFocus(quint32 oleColor);

signals:
    void Change();                                                  // event 1
    void Click();                                                   // event 2
    void DblClick();                                                // event 3
    void KeyPress(int& KeyAscii);                                   // event 4
    void MouseMove(int& Button, int& Shift, float& X, float& Y);   // event 5

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_AccessKeyPress(int KeyAscii) override;

public:
    platform::TextBox* MyTxt;

private:
    void NormalRepaint();
    void DrawFrame(quint32 oleColor, bool marked = false);
    void SelectAll();

    bool autoSelect_ = false;
    quint32 borderColor_ = kBorderColor;
    quint32 borderColorFocus_ = kBorderColorFocus;
};

}  // namespace zeltan
