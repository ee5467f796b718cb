#include "platform/ui/Form.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/FormScroll.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPalette>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

QList<Form*>& Registry()
{
    static QList<Form*> forms;
    return forms;
}

// The last form that became the active window; Form_Activate runs only when this changes, so a
// return from another program does not count as an activation.
QPointer<Form>& LastActive()
{
    static QPointer<Form> form;
    return form;
}

// Whether w is a modal window or a pop-up that is showing: one that may be running an event loop
// of its own (a message box, a dialog, a menu).
bool RunsALoop(const QWidget& w)
{
    return w.isWindow() && w.isVisible() && (w.windowModality() != Qt::NonModal || w.windowType() == Qt::Popup);
}

// Watches a window of an unloaded form's own that was running when the form was to be deleted;
// once it hides or goes, the deletion is tried again.
class OwnWindowWatch : public QObject {
public:
    OwnWindowWatch(QWidget* window, Form* form) : QObject(window), form_(form) { window->installEventFilter(this); }
    // Destroyed with the window it watches.
    ~OwnWindowWatch() override { TryAgain(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A minimised window gets a hide event too but stays visible.
        if (event->type() == QEvent::Hide && !static_cast<QWidget*>(watched)->isVisible()) {
            TryAgain();
            deleteLater();
        }
        return false;
    }

private:
    void TryAgain();

    QPointer<Form> form_;
};

// Deletes an unloaded form once the event loop that unloaded it has returned (deleteLater's
// rule), once no handler of the form may be running (HandlingEventsOf: an event to the form or to
// anything inside it, or to an object in no window, whose signals may call its handlers, being
// handled), and only when no modal window or pop-up of the form's own is showing. An unload that
// comes in an event loop that a handler of the form waits in (a message box, a dialog, a menu,
// DoEvents) comes while that handler is still on the stack below the loop, whoever the loop's
// window belongs to (a message box over a child window takes the main window) and whatever called
// the handler (its Timer, a single-shot timer, a process): the form goes once that handling has
// returned.
// A message box, dialog or menu that took the form (or one of its controls) for its parent may be
// running a loop of its own from its caller's stack, which deleting the form with its children
// would free. Other windows of its own go with it as before. The deletion is this object's own
// deferred delete, so it never runs inside the form's event handling, where a window class goes on
// reading its members after the base class returns.
class UnloadedFormDeleter : public QObject {
public:
    static void Post(Form* form) { (new UnloadedFormDeleter(form))->deleteLater(); }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::DeferredDelete && form_ && HandlingEventsOf(*form_)) {
            AfterHandlingOf(*form_, [form = form_] {
                if (form)
                    Post(form);
            });
        } else if (event->type() == QEvent::DeferredDelete && form_) {
            bool waiting = false;
            for (QWidget* w : form_->findChildren<QWidget*>())
                if (RunsALoop(*w)) {
                    waiting = true;
                    if (!Watched(*w))
                        new OwnWindowWatch(w, form_);
                }
            if (!waiting)
                delete form_.data();
        }
        return QObject::event(event);
    }

private:
    explicit UnloadedFormDeleter(Form* form) : form_(form) {}
    static bool Watched(const QWidget& window)
    {
        for (QObject* o : window.children())
            if (dynamic_cast<OwnWindowWatch*>(o))
                return true;
        return false;
    }

    QPointer<Form> form_;
};

void OwnWindowWatch::TryAgain()
{
    if (form_)
        UnloadedFormDeleter::Post(std::exchange(form_, nullptr));
}

}  // namespace

Form::Form(const QString& name, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), name_(name)
{
    setObjectName(name);
}

Form::~Form()
{
    MarkTearingDown(this);
    Registry().removeAll(this);
    if (modalLoop_)
        modalLoop_->exit();
}

void Form::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Registry().append(this);
    Form_Load();
}

void Form::Show(int modal)
{
    Load();
    if (modal != vbModal) {
        show();
        raise();
        activateWindow();
        return;
    }
    if (isVisible())
        Raise(400, QStringLiteral("Form already displayed; can't show modally"));

    QPointer<Form> self(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // A hook run while showing may already have hidden or unloaded the form.
    if (self && isVisible()) {
        QEventLoop loop;
        modalLoop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        if (!self)
            return;
        modalLoop_ = nullptr;
    }
    if (self && !isVisible())
        setWindowModality(Qt::NonModal);
}

void Form::Hide()
{
    Load();
    hide();
}

bool Form::Unload(int unloadMode)
{
    if (!loaded_ || unloading_)
        return true;
    unloading_ = true;
    int cancel = 0;
    try {
        Form_QueryUnload(cancel, unloadMode);
        if (!cancel)
            Form_Unload(cancel);
    } catch (...) {
        unloading_ = false;
        throw;
    }
    if (cancel) {
        unloading_ = false;
        return false;
    }
    loaded_ = false;
    MarkTearingDown(this);
    Registry().removeAll(this);
    hide();  // also ends a modal Show
    if (LastActive() == this)
        LastActive() = nullptr;
    UnloadedFormDeleter::Post(this);
    return true;
}

QString Form::Caption() const
{
    return programTitleShown_ && windowTitle() == AppTitle() ? caption_ : windowTitle();
}

void Form::SetCaption(const QString& caption)
{
    caption_ = caption;
    if (isWindow() && isVisible()) {
        ShowCaption();
    } else {
        programTitleShown_ = false;
        setWindowTitle(caption);
    }
}

void Form::ShowCaption()
{
    programTitleShown_ = isWindow() && caption_.trimmed().isEmpty() && !AppTitle().isEmpty();
    setWindowTitle(programTitleShown_ ? AppTitle() : caption_);
}

bool Form::Visible() const
{
    return isVisible();
}

void Form::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

double Form::Left() const
{
    return PixelsToTwips(FrameGeometry(*this).x());
}

double Form::Top() const
{
    return PixelsToTwips(FrameGeometry(*this).y());
}

double Form::Width() const
{
    return PixelsToTwips(FrameGeometry(*this).width());
}

double Form::Height() const
{
    return PixelsToTwips(FrameGeometry(*this).height());
}

void Form::SetLeft(double twips)
{
    Move(twips);
}

void Form::SetTop(double twips)
{
    Move(Left(), twips);
}

void Form::SetWidth(double twips)
{
    Move(Left(), Top(), twips);
}

void Form::SetHeight(double twips)
{
    Move(Left(), Top(), Width(), twips);
}

void Form::Move(double left, std::optional<double> top, std::optional<double> width, std::optional<double> height)
{
    const QRect frame = FrameGeometry(*this);
    // The frame of a window is placed; resize() sizes its inner area, so take off the frame.
    const int x = TwipsToPixels(left);
    const int y = top ? TwipsToPixels(*top) : frame.y();
    const int w = width ? TwipsToPixels(*width) - (frame.width() - QWidget::width()) : QWidget::width();
    const int h = height ? TwipsToPixels(*height) - (frame.height() - QWidget::height()) : QWidget::height();
    // Before a window is first shown, and once shown until the window manager has framed it, its
    // frame is not known and counts as none; the size given is then taken as the outer size again
    // once the frame is there, so that a size saved from Width and Height comes back as it was
    // instead of growing by the frame each time.
    if ((width || height) && (!isVisible() || isWindow()) && frame.size() == size())
        pendingOuter_ = QSize(width ? TwipsToPixels(*width) : -1, height ? TwipsToPixels(*height) : -1);
    else if (width || height)
        pendingOuter_.reset();
    // A window given no place yet that is only sized (moved to where it stands) keeps having none,
    // and opens centred (event).
    if (isVisible() || testAttribute(Qt::WA_Moved) || QPoint(x, y) != frame.topLeft())
        MoveFrameTo(*this, QPoint(x, y));
    ResizeWindow(*this, QSize(std::max(w, 0), std::max(h, 0)));
}

std::optional<QSize> Form::PendingOuterSize() const
{
    if (!pendingOuter_)
        return std::nullopt;
    const QSize outer = QWidget::size().grownBy(KnownOrExpectedFrameMargins(*this));
    return QSize(pendingOuter_->width() >= 0 ? pendingOuter_->width() : outer.width(),
                 pendingOuter_->height() >= 0 ? pendingOuter_->height() : outer.height());
}

void Form::ApplyPendingOuterSize()
{
    if (!pendingOuter_ || !isVisible())
        return;
    const QRect frame = FrameGeometry(*this);
    if (frame.size() == size())
        return;   // the frame is not known yet
    const QSize outer = *pendingOuter_;
    pendingOuter_.reset();
    const int w = outer.width() >= 0 ? outer.width() - (frame.width() - QWidget::width()) : QWidget::width();
    const int h = outer.height() >= 0 ? outer.height() - (frame.height() - QWidget::height()) : QWidget::height();
    ResizeWindow(*this, QSize(std::max(w, 0), std::max(h, 0)));
}

double Form::ScaleWidth() const
{
    return PixelsToTwips(QWidget::width());
}

double Form::ScaleHeight() const
{
    return PixelsToTwips(QWidget::height());
}

void Form::SetBackColor(quint32 oleColor)
{
    backColor_ = oleColor;
    const QColor color = ToQColor(oleColor);
    if (!color.isValid())
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setAutoFillBackground(true);
}

void Form::SetForeColor(quint32 oleColor)
{
    foreColor_ = oleColor;
}

bool Form::event(QEvent* event)
{
    // A deferred delete of the form itself (deleteLater() called on it directly, where Unload goes
    // through UnloadedFormDeleter) deletes it inside QWidget::event: nothing of it is read after.
    if (event->type() == QEvent::DeferredDelete)
        return QWidget::event(event);
    const bool result = QWidget::event(event);
    // Shown, the window is where the program put it; from then until the window manager has put
    // a top-level window on the screen, its place as reported is one the window manager passes
    // through (OnScreen), which a resize would carry. A place reported while the window manager
    // frames the window (its frame at the screen's top left) may still be read after the window
    // is on the screen: while the screen fit looks at a top-level window's frame, the fit, which
    // first asks the window system where the window is, sets the outer size. A child window has
    // no such place.
    if (pendingOuter_ && (event->type() == QEvent::Show ||
                          ((event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                            event->type() == QEvent::WindowActivate) &&
                           (!isWindow() || (OnScreen(*this) && !WatchingFrame(*this))))))
        ApplyPendingOuterSize();
    if (event->type() == QEvent::Show && !event->spontaneous() && isWindow()) {
        // Shown on its own, a form is named in its title bar.
        caption_ = Caption();
        ShowCaption();
        // A window the program gave no place (none restored, none moved to) opens centred on
        // the screen, with the outer size it is to have, not at the window manager's first free
        // place or wherever the fit would put the screen's top left.
        if (!testAttribute(Qt::WA_Moved) && OpensCentred() && screen())
            CentreFrameOn(*this, screen()->availableGeometry(), PendingOuterSize());
        if (!screenFit_)
            screenFit_ = std::make_unique<ScreenFit>(*this, [this] {
                ApplyPendingOuterSize();
                FitIntoScreen(*this);
            });
        screenFit_->Shown();
        FitControlsInWindow();
    }
    if (event->type() == QEvent::WindowActivate && loaded_ && !unloading_ && isWindow() && LastActive() != this) {
        LastActive() = this;
        Dispatch([this] { Form_Activate(); });
    }
    return result;
}

void Form::NotifyChildActivated()
{
    if (loaded_ && !unloading_)
        Dispatch([this] { Form_Activate(); });
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (loaded_ && !unloading_)
        Dispatch([this] { Form_Resize(); });
    FitControlsInWindow();
}

void Form::FitControlsInWindow()
{
    // Laid out in its new size, a window smaller than its controls scrolls them.
    if (isWindow() && isVisible() && !unloading_)
        FitControlsToWindow(*this);
}

void Form::closeEvent(QCloseEvent* event)
{
    if (!loaded_ || unloading_) {
        event->accept();
        return;
    }
    bool unloaded = false;
    Dispatch([&] { unloaded = Unload(vbFormControlMenu); });
    if (unloaded)
        event->accept();
    else
        event->ignore();
}

bool Form::ClosesOnEscape() const
{
    if (!isWindow())
        return false;
    const Qt::WindowType type = windowType();
    return type == Qt::Dialog || type == Qt::Tool || windowModality() != Qt::NonModal;
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // An Esc that reaches the window itself was taken by no control.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        ClosesOnEscape()) {
        event->accept();
        if (!event->isAutoRepeat())
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Form::focusNextPrevChild(bool next)
{
    // A shown form inside another window (a child of the main window's client area) keeps Tab
    // among its own controls, round from the last to the first, as a window of its own does. A
    // form with no other control Tab reaches, without the keyboard or being hidden (Qt moves the
    // keyboard out of it) passes it on.
    QWidget* from = QApplication::focusWidget();
    if (isWindow() || !isVisible() || !from || !isAncestorOf(from))
        return QWidget::focusNextPrevChild(next);
    for (QWidget* w = from;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            break;
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
            w->isVisible() && w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return (from->focusPolicy() & Qt::TabFocus) == Qt::TabFocus || QWidget::focusNextPrevChild(next);
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (screenFit_ && !event->spontaneous())
        screenFit_->Hidden();
    // A minimised window gets a hide event too but stays visible; only a real hide ends Show.
    if (modalLoop_ && !isVisible())
        modalLoop_->quit();
}

const QList<Form*>& LoadedForms()
{
    return Registry();
}

Form* FindLoadedForm(const QString& name)
{
    for (Form* form : Registry())
        if (form->Name() == name)
            return form;
    return nullptr;
}

void UnloadAllForms(Form* except)
{
    QList<QPointer<Form>> forms;
    for (Form* form : Registry())
        forms.append(form);
    for (const QPointer<Form>& form : forms)
        if (form && form != except)
            form->Unload(vbFormCode);
}

}  // namespace platform
