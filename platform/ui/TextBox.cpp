/*
 * Wraps a Qt line edit and a Qt push button as controls that raise their own key, focus, change
 * and click events. Keys enter through InnerEdit, which offers them to the owner's signals and to
 * an attached grid editor before the line edit acts on them. Handlers may delete the control, so
 * the code that continues after an event checks a QPointer first. Two flags are shared between the
 * paths: settingText_ keeps SetText from raising Change twice, and holdsFocus_ makes each loss of
 * focus count once. The rest covers the beep and a Tab key press posted to the event loop.
 */
#include "platform/ui/TextBox.h"

#include "platform/runtime/Ansi.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/SysColors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace platform {

namespace {

// The ANSI code of a typed character; 0 for one the code page cannot hold.
int AnsiCode(QChar ch)
{
    if (ch.unicode() < 128)
        return ch.unicode();
    bool ok = false;
    const char c = Ansi::EncodeChar(ch.unicode(), &ok);
    // The cast through unsigned char keeps codes 128 to 255 positive. A result of 0 makes
    // keyPressEvent pass the key to the line edit without raising KeyPress.
    return ok ? int(static_cast<unsigned char>(c)) : 0;
}

}  // namespace

// ---- TextBox ----------------------------------------------------------------------------------

class TextBox::InnerEdit : public QLineEdit {
public:
    explicit InnerEdit(TextBox* owner) : QLineEdit(owner), owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // A handler may delete the text box, and this inner edit with it as its child. After each
        // dispatch, neither owner_ nor any member may be touched until alive has been tested.
        const QPointer<TextBox> alive(owner_);
        int keyCode = KeyCodeOf(event);
        int shift = ShiftCode(event->modifiers());
        if (keyCode != 0) {
            Dispatch([&] { emit owner_->KeyDown(keyCode, shift); });
            if (!alive)
                return;
            // The grid editor sees the key only if the KeyDown handlers left a nonzero code. The
            // sink is tested again inside the dispatched call, at the moment it is used.
            if (keyCode != 0 && owner_->sink_) {
                Dispatch([&] {
                    if (owner_->sink_)
                        owner_->sink_->BoxKeyDown(keyCode, shift);
                });
                if (!alive)
                    return;
            }
            // Only zero has an effect on the box: another code written by a handler does not
            // change the key that is processed below, which is still taken from the event.
            if (keyCode == 0) {
                event->accept();
                return;
            }
        }
        const QString text = event->text();
        const bool character = text.size() == 1 && (text[0].isPrint() || text[0] == QChar(8) || text[0] == QChar(13) ||
                                                     text[0] == QChar(27) || event->key() == Qt::Key_Backspace);
        // Backspace, Enter and Esc are recognised by key, so the keypad's Enter also gives 13.
        // Other characters typed with Ctrl stay 0, so a shortcut such as Ctrl+C goes straight to
        // the line edit with no KeyPress.
        int ascii = 0;
        if (event->key() == Qt::Key_Backspace)
            ascii = 8;
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            ascii = 13;
        else if (event->key() == Qt::Key_Escape)
            ascii = 27;
        else if (character && !(event->modifiers() & Qt::ControlModifier))
            ascii = AnsiCode(text[0]);
        if (ascii == 0) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        const int typed = ascii;
        Dispatch([&] { emit owner_->KeyPress(ascii); });
        if (!alive)
            return;
        if (ascii == 0) {   // swallowed
            event->accept();
            return;
        }
        // An unchanged code forwards the original event, so the line edit does its normal
        // handling. If a handler turns 97 ("a") into 65 ("A"), the codes differ and the new
        // character is inserted below instead.
        if (ascii == typed) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        event->accept();
        // A locked box still raises KeyPress, but takes no replacement character.
        if (isReadOnly())
            return;
        // Replacement codes below 32 other than 8, such as 13 or 27, and those above 255 change
        // nothing; the typed key is consumed all the same.
        if (ascii == 8)
            backspace();
        else if (ascii >= 32 && ascii < 256)
            insert(QString(QChar(Ansi::DecodeByte(static_cast<unsigned char>(ascii)))));
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        QLineEdit::keyReleaseEvent(event);
        // Holding a key down can produce repeated releases; skipping them leaves one KeyUp for the
        // real release.
        if (event->isAutoRepeat())
            return;
        int keyCode = KeyCodeOf(event);
        int shift = ShiftCode(event->modifiers());
        if (keyCode != 0)
            Dispatch([&] { emit owner_->KeyUp(keyCode, shift); });
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        QLineEdit::mousePressEvent(event);
        // The qualified call runs the base control's handling on the owner directly. The edit
        // fills the owner from its origin, so the event's position is valid for both.
        owner_->IntrinsicControl::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QLineEdit::mouseMoveEvent(event);
        owner_->IntrinsicControl::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        owner_->IntrinsicControl::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QLineEdit::mouseDoubleClickEvent(event);
        owner_->IntrinsicControl::mouseDoubleClickEvent(event);
    }
    bool event(QEvent* event) override
    {
        // The cell editor of a grid sees Tab as a key of its own.
        if (event->type() == QEvent::KeyPress && owner_->sink_) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                const QPointer<InnerEdit> self(this);
                // Key events start out accepted, so the flag is cleared first; afterwards it tells
                // whether keyPressEvent took the Tab.
                key->ignore();
                keyPressEvent(key);
                // A Tab the editor did not take after handing the keyboard back to its grid goes on
                // to the grid, which moves from its cell as its own Tab does.
                if (self && !key->isAccepted() && !hasFocus())
                    if (QWidget* focus = QApplication::focusWidget(); focus && focus != this)
                        QCoreApplication::sendEvent(focus, key);
                // Returning here keeps the Tab from QWidget's own event handling, which would move
                // the focus to the next widget.
                return true;
            }
        }
        // Enter in a cell editor is the editor's, ahead of any default button of the window; any
        // other box leaves it to the window's default button.
        if (event->type() == QEvent::ShortcutOverride && owner_->sink_) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Accepting the override makes Qt deliver Enter to this box as an ordinary key
                // press instead of triggering a shortcut.
                key->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // A box that takes the focus from the keyboard or from the program (a dialog opening on
        // it, the window coming back) holds its whole text selected, so that typing replaces the
        // value it shows; a click leaves the caret where it lands. A grid's cell editor keeps the
        // selection its grid editor gives it.
        const Qt::FocusReason reason = event->reason();
        // Focus that returns from a popup, such as the context menu, is left out too, so that
        // closing the menu does not replace the user's selection.
        if (!owner_->sink_ && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
            selectAll();
        // Set before GotFocus is raised, so that a handler that moves the focus on at once still
        // gets the matching Validate and LostFocus from ReleaseFocus.
        owner_->holdsFocus_ = true;
        Dispatch([this] { emit owner_->GotFocus(); });
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        owner_->ReleaseFocus();
    }

private:
    TextBox* owner_;
};

TextBox::TextBox(QWidget* parent) : IntrinsicControl(parent), edit_(new InnerEdit(this))
{
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    edit_->setGeometry(rect());
    ApplyColors();
    // Covers typing, pasting and SetSelText. SetText sets settingText_ and raises Change itself.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (settingText_)
            return;
        Dispatch([this] { emit Change(); });
    });
}

TextBox::~TextBox()
{
    // The inner box loses the focus while it is destroyed: nothing is raised any more.
    holdsFocus_ = false;
    sink_ = nullptr;
}

QString TextBox::Text() const
{
    return edit_->text();
}

void TextBox::SetText(const QString& text)
{
    // Cutting before the comparison matters: with a limit of 3 and "abc" in the box, setting
    // "abcd" is no change and raises nothing.
    const QString limited = maxLength_ > 0 ? text.left(maxLength_) : text;
    if (limited == edit_->text())
        return;
    settingText_ = true;
    edit_->setText(limited);
    edit_->setCursorPosition(0);   // text set from code puts the caret at the start
    settingText_ = false;
    // Raised only after the caret is placed and the flag is cleared, so a handler sees the
    // finished state and may call SetText again.
    emit Change();
}

int TextBox::SelStart() const
{
    // Qt reports a selection start of -1 when nothing is selected, so the caret position stands in
    // for it.
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

void TextBox::SetSelStart(int start)
{
    edit_->deselect();
    edit_->setCursorPosition(std::clamp(start, 0, int(edit_->text().size())));
}

int TextBox::SelLength() const
{
    return int(edit_->selectedText().size());
}

void TextBox::SetSelLength(int length)
{
    const int start = SelStart();
    // The start never exceeds the text length, so the upper bound cannot fall below 0. In "hello"
    // with start 3, a length of 10 becomes 2.
    const int len = std::clamp(length, 0, int(edit_->text().size()) - start);
    edit_->setSelection(start, len);
}

QString TextBox::SelText() const
{
    return edit_->selectedText();
}

void TextBox::SetSelText(const QString& text)
{
    // insert() replaces the selection and keeps to the length limit.
    const bool locked = edit_->isReadOnly();
    // The lock stops the user's editing, not text set from code, so it is lifted for the insertion
    // and then put back.
    edit_->setReadOnly(false);
    edit_->insert(text);
    edit_->setReadOnly(locked);
}

void TextBox::SetMaxLength(int length)
{
    maxLength_ = std::max(length, 0);
    // Changing the limit can move the caret, so it is saved and restored within the remaining
    // text: caret 8 with a new limit of 5 ends at 5. The value 32767 is QLineEdit's own default
    // and stands for no limit.
    const int caret = edit_->cursorPosition();
    edit_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    edit_->setCursorPosition(std::min(caret, int(edit_->text().size())));
}

void TextBox::SetPasswordChar(const QString& ch)
{
    passwordChar_ = ch.left(1);
    edit_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    // The style draws its own mask character; the one chosen is kept for the property.
}

int TextBox::Alignment() const
{
    const Qt::Alignment a = edit_->alignment() & Qt::AlignHorizontal_Mask;
    return a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0;
}

void TextBox::SetAlignment(int alignment)
{
    // setAlignment replaces both directions at once, so vertical centring has to be given again
    // each time.
    const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    edit_->setAlignment(h | Qt::AlignVCenter);
}

int TextBox::TextAlign() const
{
    // Indexed by Alignment(): left 0 gives 1, right 1 gives 3, centred 2 gives 2. SetTextAlign is
    // the inverse and must change together with this table.
    static const int fromAlignment[] = {1, 3, 2};
    return fromAlignment[Alignment()];
}

void TextBox::SetTextAlign(int align)
{
    if (align == 1)
        SetAlignment(0);
    else if (align == 2)
        SetAlignment(2);
    else if (align == 3)
        SetAlignment(1);
}

void TextBox::SetForeColor(quint32 oleColor)
{
    foreColor_ = oleColor;
    ApplyColors();
}

void TextBox::SetBackColor(quint32 oleColor)
{
    backColor_ = oleColor;
    ApplyColors();
}

void TextBox::ApplyColors()
{
    // The stored OLE values stay as they were set; only the palette receives resolved colours. The
    // defaults resolve to system colour 8, black, for the text and 5, white, for the background.
    QPalette p = edit_->palette();
    p.setColor(QPalette::Text, QColor::fromRgb(ToQRgb(OleToRgb(foreColor_))));
    p.setColor(QPalette::Base, QColor::fromRgb(ToQRgb(OleToRgb(backColor_))));
    edit_->setPalette(p);
}

void TextBox::ReleaseFocus()
{
    if (!holdsFocus_)
        return;
    // Cleared before anything is raised: a handler that moves the focus causes a focus-out event
    // that comes back here, and that nested call must return at once.
    holdsFocus_ = false;
    if (InTeardown(this))
        return;
    const QPointer<TextBox> alive(this);
    // The focus is given up whatever a handler writes to cancel. The order is fixed: Validate,
    // LostFocus, then the grid editor, with a check for deletion before each further step.
    bool cancel = false;
    Dispatch([&] { emit Validate(cancel); });
    if (!alive)
        return;
    Dispatch([&] { emit LostFocus(); });
    if (alive && sink_)
        Dispatch([&] {
            if (sink_)
                sink_->BoxLostFocus();
        });
}

namespace {

void ChangeFont(QLineEdit* edit, const std::function<void(QFont&)>& change)
{
    // Works on a copy and sets the whole font back, so changing one attribute keeps the others.
    QFont f = edit->font();
    change(f);
    edit->setFont(f);
}

}  // namespace

void TextBox::SetFontBold(bool on)
{
    ChangeFont(edit_, [on](QFont& f) { f.setBold(on); });
}

void TextBox::SetFontItalic(bool on)
{
    ChangeFont(edit_, [on](QFont& f) { f.setItalic(on); });
}

void TextBox::SetFontName(const QString& name)
{
    ChangeFont(edit_, [&name](QFont& f) { f.setFamily(name); });
}

void TextBox::SetFontSize(float points)
{
    // Qt accepts only positive point sizes; zero or less leaves the current size in place.
    if (points > 0)
        ChangeFont(edit_, [points](QFont& f) { f.setPointSizeF(points); });
}

void TextBox::SetFontStrikethru(bool on)
{
    ChangeFont(edit_, [on](QFont& f) { f.setStrikeOut(on); });
}

void TextBox::SetFontUnderline(bool on)
{
    ChangeFont(edit_, [on](QFont& f) { f.setUnderline(on); });
}

void TextBox::SizeChanged()
{
    edit_->setGeometry(rect());
}

// ---- CommandButton ----------------------------------------------------------------------------

CommandButton::CommandButton(QWidget* parent) : IntrinsicControl(parent), button_(new QPushButton(this))
{
    setFocusProxy(button_);
    setFocusPolicy(Qt::StrongFocus);
    button_->setGeometry(rect());
    // In a dialog, an auto-default button could be pressed by Enter while another widget has the
    // focus.
    button_->setAutoDefault(false);
    // Focus and key events reach the inner button rather than this control, so they are observed
    // through a filter.
    button_->installEventFilter(this);
    connect(button_, &QPushButton::clicked, this, [this] { Dispatch([this] { emit Click(); }); });
}

void CommandButton::SizeChanged()
{
    button_->setGeometry(rect());
}

bool CommandButton::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only reported here; it goes on to the button, which still handles its focus
    // normally.
    if (watched == button_ && event->type() == QEvent::FocusIn)
        Dispatch([this] { emit GotFocus(); });
    // Enter presses the focused button, as Space does, ahead of any default button of the window.
    if (watched == button_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as
        // plain Enter. Combinations such as Shift+Enter are left to the button.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            key->accept();
            // One key stroke can arrive twice, first as ShortcutOverride, which is merely claimed,
            // then as KeyPress, which clicks. Auto-repeat is consumed without clicking again, and
            // no member is used after the click, whose handler may delete the control.
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && button_->isEnabled())
                button_->click();
            return true;
        }
    }
    return IntrinsicControl::eventFilter(watched, event);
}

// ---- Beep and Tab -----------------------------------------------------------------------------

namespace {

std::function<void()>& BeepHandler()
{
    // A static inside the function is created at first use, so Beep and SetBeepHandler work even
    // during static initialisation.
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void Beep()
{
    if (BeepHandler())
        BeepHandler()();
    else
        QApplication::beep();
}

void SetBeepHandler(std::function<void()> handler)
{
    BeepHandler() = std::move(handler);
}

void QueueTab()
{
    QMetaObject::invokeMethod(
        qApp,
        [] {
            // The target is looked up when the queued call runs, so focus changes made after
            // QueueTab was called are respected. With no focused widget the Tab is dropped.
            QWidget* target = QApplication::focusWidget();
            if (!target)
                return;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QApplication::sendEvent(target, &release);
        },
        Qt::QueuedConnection);
}

}  // namespace platform
