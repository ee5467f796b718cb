#pragma once
// FlatCombo: the flat drop-down picker of the input windows. An edit box shows and takes the
// current text, a drop button at the right opens the item list below the control, and a white
// panel with a one-pixel frame holds both. Picking an item copies its text into the edit box;
// typing changes only the edit text. Up and Down step through the items and Alt+Down opens the
// list, as in a desktop combo box. Items may carry tag codes and can be saved to and read from a
// list file.

#include "controls/inputs/combobox/modComboList.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/UserControl.h"
#include "platform/ui/Window.h"

#include <array>
#include <optional>

namespace zeltan {

class FlatCombo : public platform::UserControl {
    Q_OBJECT
public:
    explicit FlatCombo(QWidget* parent = nullptr);

    static constexpr quint32 kFrameColor = 0x00B99D7F;
    static constexpr quint32 kDisabledFrame = 0x00C0C0C0;

    // The four pictures of the drop button, 17 x 17 pixels: 0 normal, 1 hot, 2 pressed, 3 disabled.
    static platform::Picture ButtonPicture(int index);

    QString Text() const;
    void SetText(const QString& text);
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& path);
    void ResetPic();
    void UpdateItem(const QString& Item, int Index);
    void AddItem(const QString& Item, std::optional<int> Index = std::nullopt);
    QString GetItem(std::optional<int> Index = std::nullopt) const;
    void RemoveItem(std::optional<int> Index = std::nullopt);
    // Writes the list file atomically; a failure keeps the old file and raises error 75 naming it.
    void SaveToFile();
    bool LoadedFromFile();
    QString GetTagCode() const;
    bool SetTagCode(const QString& TgCode, int& StartingFromIndex);
    quint32 BackColor() const;
    void SetBackColor(quint32 oleColor);
    void Clear();
    QFont Font() const;
    void SetFont(const QFont& font);
    quint32 ForeColor() const;
    void SetForeColor(quint32 oleColor);
    // The control's own window.
    platform::HWND hwnd();
    short ListIndex() const;
    void SetListIndex(short index);
    short ListCount() const;
    bool Locked() const;
    void SetLocked(bool locked);
    qint32 MaxLength() const;
    void SetMaxLength(qint32 length);
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    QString FieldName() const;
    void SetFieldName(const QString& name);
    qint32 SelStart() const;
    qint32 SelLength() const;
    QString SelText() const;
    bool TagCode() const { return list_.TagCode(); }
    void SetTagCode(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The list file's path on this machine.
    QString ListFilePath() const;
    // The button picture shown now (0 to 3).
    int ShownPicture() const { return shown_; }
    const ComboList& Items() const { return list_; }

signals:
    void Click();                                                   // event 1
    void Change();                                                  // event 2
    void MouseMove(int& Button, int& Shift, float& X, float& Y);   // event 3
    void MouseDown(int& Button, int& Shift, float& X, float& Y);   // event 4
    void KeyPress(int& KeyAscii);                                   // event 5
    void KeyDown(int& KeyCode, int& Shift);                         // event 6
    void KeyUp(int& KeyCode, int& Shift);                           // event 7

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    platform::PictureBox* BackMain;
    platform::TextBox* JTexto;
    platform::PictureBox* JImgCbo;
    platform::Shape* ShapeBorder;
    platform::DropDownList* JCombo;

private:
    void ArrangeParts();
    void ShowPicture(int index);
    void CopyCurrentText();
    void ButtonDown();
    void ComboKey(int& KeyCode, int Shift);
    void PaintSelectionBand(QLineEdit* edit);
    // Shows the keyboard's mark while the box has the keyboard, placed over the box's parts.
    void MarkFocus();

    ComboList list_;
    platform::FocusMarkFrame* focusMark_ = nullptr;
    bool enabled_ = false;
    QString fileName_;
    int shown_ = 0;
    bool arranging_ = false;
};

}  // namespace zeltan
