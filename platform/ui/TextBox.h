#pragma once
// The single-line text box and the command button that user controls hold as constituents.
//
// TextBox is a windowed intrinsic control (positions in its container's scale, see Intrinsics.h)
// around a QLineEdit that fills it and takes its focus. Its key events carry writable codes, as
// the system's text boxes do:
//  - KeyDown(KeyCode, Shift) and KeyUp(KeyCode, Shift) report the key before and after the box
//    handles it; KeyDown with KeyCode set to 0 keeps the key from the box (no editing, no
//    caret movement).
//  - KeyPress(KeyAscii) is raised for every character the box receives, KeyAscii its code in the
//    system's ANSI code page (Backspace 8, Enter 13, Esc 27). A handler that sets KeyAscii to 0
//    swallows the character; one that changes it makes the box take the new character instead
//    (a printable code is inserted at the caret, 8 deletes as Backspace does).
// Change is raised whenever the text changes, by typing or from code; setting the text it
// already holds raises nothing; text set from code leaves the caret at the start. GotFocus and LostFocus follow the inner box's focus.
// A box that takes the focus by any way but a click selects its whole text (a grid's cell editor
// keeps the selection its grid editor gives it).
//
// A text box can be the floating cell editor of a grid (platform::EditBox): an attached grid
// editor gets each key down right after the window's KeyDown handlers, and the box's loss of the
// focus after Validate and LostFocus. While an editor is attached, Tab reaches KeyDown instead of
// moving the focus, and Enter stays the box's even where the window has a default button; any
// other box passes Enter on to the window's default button.

#include "platform/runtime/GridControl.h"
#include "platform/ui/Intrinsics.h"

#include <QLineEdit>
#include <QPushButton>

namespace platform {

class TextBox : public IntrinsicControl, public EditBox {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    ~TextBox() override;

    using IntrinsicControl::Height;
    using IntrinsicControl::Left;
    using IntrinsicControl::Move;
    using IntrinsicControl::SetHeight;
    using IntrinsicControl::SetLeft;
    using IntrinsicControl::SetTop;
    using IntrinsicControl::SetWidth;
    using IntrinsicControl::Top;
    using IntrinsicControl::Width;

    bool Windowed() const override { return true; }

    QString Text() const;
    void SetText(const QString& text);
    // Selection in characters from 0; setting SelStart clears the selection and places the caret
    // (beyond the end: at the end); SelLength selects from SelStart (limited to the text).
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length) override;
    QString SelText() const;
    // Replaces the selection (raises Change when the text changes).
    void SetSelText(const QString& text) override;

    bool Locked() const { return edit_->isReadOnly(); }
    void SetLocked(bool locked) { edit_->setReadOnly(locked); }
    // 0 for no limit; a shorter limit cuts the text.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    // The character shown in place of each character; empty shows the text.
    QString PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(const QString& ch);
    // Alignment 0 left, 1 right, 2 centred (any other value is taken as left).
    int Alignment() const;
    void SetAlignment(int alignment);
    // The same alignment numbered 1 left, 2 centred, 3 right (other values are ignored).
    int TextAlign() const;
    void SetTextAlign(int align);
    // BorderStyle 1 (the default) shows the box's sunken frame, 0 a flat box without one.
    int BorderStyle() const { return edit_->hasFrame() ? 1 : 0; }
    void SetBorderStyle(int style) { edit_->setFrame(style != 0); }

    QFont Font() const { return edit_->font(); }
    void SetFont(const QFont& font) { edit_->setFont(font); }
    quint32 ForeColor() const { return foreColor_; }   // &H80000008 by default
    void SetForeColor(quint32 oleColor);
    quint32 BackColor() const { return backColor_; }   // &H80000005 by default
    void SetBackColor(quint32 oleColor);
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }
    // The data member name (DataField): stored only.
    QString DataField() const { return dataField_; }
    void SetDataField(const QString& name) { dataField_ = name; }
    void SetFocus()
    {
        holdsFocus_ = true;
        edit_->setFocus(Qt::OtherFocusReason);
    }

    // The inner box (tests type into it).
    QLineEdit* Edit() const { return edit_; }

    // ---- As the cell editor of a grid
    QObject* GuardObject() override { return this; }
    EditBoxEvents* EventSink() const override { return sink_; }
    void SetEventSink(EditBoxEvents* sink) override { sink_ = sink; }
    bool Visible() const override { return IntrinsicControl::Visible(); }
    void SetVisible(bool visible) override { IntrinsicControl::SetVisible(visible); }
    void PlaceOverCell(double left, double top, double width, double height) override
    {
        IntrinsicControl::Move(FromTwipsX(left), FromTwipsY(top), FromTwipsX(width), FromTwipsY(height));
    }
    void SetFontBold(bool on) override;
    void SetFontItalic(bool on) override;
    void SetFontName(const QString& name) override;
    void SetFontSize(float points) override;
    void SetFontStrikethru(bool on) override;
    void SetFontUnderline(bool on) override;
    // Gives up the focus now when the box holds it: Validate, LostFocus and the editor's
    // lost-focus, once (a later focus-out event of the window system raises nothing more).
    void ReleaseFocus() override;

signals:
    // Raised before LostFocus whenever the box loses the focus; the hosts leave Cancel alone.
    void Validate(bool& Cancel);
    void Change();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void GotFocus();
    void LostFocus();

protected:
    void SizeChanged() override;

private:
    class InnerEdit;
    friend class InnerEdit;
    void ApplyColors();

    QLineEdit* edit_ = nullptr;
    int maxLength_ = 0;
    QString passwordChar_;
    quint32 foreColor_ = 0x80000008;
    quint32 backColor_ = 0x80000005;
    QString tag_;
    QString dataField_;
    bool settingText_ = false;
    EditBoxEvents* sink_ = nullptr;
    bool holdsFocus_ = false;
};

// A windowed push button; Click is raised when it is pressed and released, or by Space while it
// has the focus. GotFocus is raised when it receives the focus.
class CommandButton : public IntrinsicControl {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);

    using IntrinsicControl::Height;
    using IntrinsicControl::Left;
    using IntrinsicControl::Move;
    using IntrinsicControl::SetHeight;
    using IntrinsicControl::SetLeft;
    using IntrinsicControl::SetTop;
    using IntrinsicControl::SetWidth;
    using IntrinsicControl::Top;
    using IntrinsicControl::Width;

    bool Windowed() const override { return true; }
    QString Caption() const { return button_->text(); }
    void SetCaption(const QString& caption) { button_->setText(caption); }
    void SetFocus() { button_->setFocus(Qt::OtherFocusReason); }
    QPushButton* Button() const { return button_; }

signals:
    void GotFocus();

protected:
    void SizeChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button_ = nullptr;
};

// The system's default beep; tests replace it to count beeps (an empty function restores it).
void Beep();
void SetBeepHandler(std::function<void()> handler);

// Posts a press of the Tab key to the widget that has the focus when it is delivered, without
// waiting for it to be handled: the focus moves on as if the user had pressed Tab.
void QueueTab();

}  // namespace platform
