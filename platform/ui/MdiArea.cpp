#include "platform/ui/MdiArea.h"

#include "platform/ui/ScrollIntoView.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QRubberBand>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTimerEvent>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Whether children covering first..last (extent pixels) one way need a scroll bar in a viewport
// of room pixels that way.
bool NeedsBar(int first, int last, int extent, int room)
{
    return extent > room || first < 0 || last >= room;
}

// The child of the viewport that holds w; nullptr when w lies outside the viewport.
QWidget* ChildHolding(QWidget* w, const QWidget* viewport)
{
    while (w && !w->isWindow()) {
        if (w->parentWidget() == viewport)
            return w;
        w = w->parentWidget();
    }
    return nullptr;
}

}  // namespace

// Hands the key events of the control that has the keyboard in a child to the area before the
// control sees them (an object of its own: the area watches the children's forms for other
// events, and a form may have the keyboard itself).
class MdiArea::KeyWatch : public QObject {
public:
    explicit KeyWatch(MdiArea* area) : QObject(area), area_(area) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return area_->SwitchByKey(watched, static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    MdiArea* area_;
};

MdiArea::MdiArea(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // paintEvent fills the viewport white where no child covers it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(qApp, &QApplication::focusChanged, this, &MdiArea::OnFocusChanged);
}

MdiArea::~MdiArea()
{
    // The children go after this part of the area: they no longer report to it.
    disconnect(qApp, nullptr, this, nullptr);
    for (const Child& f : order_)
        if (f) {
            disconnect(f, nullptr, this, nullptr);
            f->removeEventFilter(this);
        }
    if (keysOn_)
        keysOn_->removeEventFilter(keys_);
}

bool MdiArea::IsChild(const Form* form) const
{
    return form && std::any_of(order_.begin(), order_.end(), [form](const Child& f) { return f == form; });
}

void MdiArea::UpdateScrollBars()
{
    if (scrolling_ || fittingAll_)
        return;
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    QSize room = maximumViewportSize();
    QSize acrossExtent = across->sizeHint();
    QSize downExtent = down->sizeHint();
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this)) {
        acrossExtent.rheight() += 2 * frameWidth();
        downExtent.rwidth() += 2 * frameWidth();
    }
    // The active child lies on top, at least as large as the view; the others beneath it, each as
    // large as the area, show nothing past it: only the active one counts (a child beneath as wide
    // as the area, wider than the view a bar down leaves, asks for no bar across).
    const QRect covered = active_ && active_->isVisible() ? active_->geometry() : viewport()->childrenRect();
    bool useAcross = NeedsBar(covered.left(), covered.right(), covered.width(), room.width());
    bool useDown = NeedsBar(covered.top(), covered.bottom(), covered.height(), room.height());
    if (useAcross && !useDown)
        useDown = NeedsBar(covered.top(), covered.bottom(), covered.height(), room.height() - acrossExtent.height());
    if (useDown && !useAcross)
        useAcross = NeedsBar(covered.left(), covered.right(), covered.width(), room.width() - downExtent.width());
    if (useAcross)
        room.rheight() -= acrossExtent.height();
    if (useDown)
        room.rwidth() -= downExtent.width();
    // The children lie where the scroll position puts them: their place at position 0 is the offset.
    // Right to left, the bar runs from its right end (the minimum) and the children move the other
    // way (see scrollContentsBy): the range is the mirror of left to right's, so that at position 0
    // the children's left side shows, as left to right, and the far end shows their right side.
    if (isLeftToRight()) {
        const int x = covered.left() + across->value();
        across->setRange(std::min(0, x), std::max(0, x + covered.width() - room.width()));
    } else {
        const int x = covered.left() - across->value();
        across->setRange(std::min(0, room.width() - (x + covered.width())), std::max(0, -x));
    }
    across->setPageStep(covered.width());
    across->setSingleStep(covered.width() / 20);
    const int y = covered.top() + down->value();
    down->setRange(std::min(0, y), std::max(0, y + covered.height() - room.height()));
    down->setPageStep(covered.height());
    down->setSingleStep(covered.height() / 20);
}

void MdiArea::Fit(Form* form)
{
    {
        // What the fit does to the scroll position is not where the active child was scrolled to.
        const QScopedValueRollback fitting(fitting_, true);
        Lay(form);
    }
    if (form == active_ && !fittingAll_)
        ShowScrolledTo(form);
}

void MdiArea::ShowScrolledTo(Form* form)
{
    const auto to = scrolledTo_.constFind(form);
    if (to == scrolledTo_.cend())
        return;
    const QPoint at = *to;
    UpdateScrollBars();
    horizontalScrollBar()->setValue(at.x());
    verticalScrollBar()->setValue(at.y());
}

void MdiArea::Lay(Form* form)
{
    // The scroll position starts again at the top left; the area places the children by it.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    const QSize area = maximumViewportSize();
    form->setGeometry(QRect(QPoint(0, 0), area));
    if (form != active_ || !form->isVisible())
        return;
    // Laid out in the area's size, the form shows what it cannot fit.
    const QSize need = ControlsExtent(*form).expandedTo(form->size());
    bool across = need.width() > area.width();
    bool down = need.height() > area.height();
    if (!across && !down)
        return;
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    if (across && !down)
        down = need.height() > area.height() - barHeight;
    if (down && !across)
        across = need.width() > area.width() - barWidth;
    const QSize room(area.width() - (down ? barWidth : 0), area.height() - (across ? barHeight : 0));
    // The form is laid out again in the room the bars leave: a bar takes its room from the form,
    // not from what the form shows at its right or bottom edge.
    form->setGeometry(QRect(QPoint(0, 0), room));
    form->setGeometry(QRect(QPoint(0, 0), ControlsExtent(*form).expandedTo(room)));
    // Containers laid out with the form (inset from its edges) have followed it: where they still
    // cut a control at their right or bottom edge, the form takes that much more room, unless the
    // container keeps its size whatever the form's (and so cuts the control all the same).
    if (const QSize cut = ControlsCut(*form); !cut.isNull()) {
        const QSize fitted = form->size();
        form->setGeometry(QRect(QPoint(0, 0), fitted + cut));
        if (ControlsCut(*form) == cut)
            form->setGeometry(QRect(QPoint(0, 0), fitted));
    }
}

void MdiArea::FitAll()
{
    if (order_.isEmpty())
        return;
    // Each fit moves or sizes one child; what they all cover is worked out once, when all are
    // fitted, not again for each.
    fittingAll_ = true;
    const QList<Child> children = order_;
    for (const Child& f : children)
        if (f)
            Fit(FormOf(f));
    fittingAll_ = false;
    UpdateScrollBars();
    if (active_)
        ShowScrolledTo(FormOf(active_));
    if (!placing_)
        ShowKeyboard();
}

// While the area puts a child in or activates one; when the outermost ends, the keyboard's control
// in the active child is shown (ShowKeyboard).
class MdiArea::Placing {
public:
    explicit Placing(MdiArea& area) : area_(area) { ++area_.placing_; }
    ~Placing()
    {
        if (--area_.placing_ == 0)
            area_.ShowKeyboard();
    }
    Placing(const Placing&) = delete;
    Placing& operator=(const Placing&) = delete;

private:
    MdiArea& area_;
};

void MdiArea::ShowKeyboard()
{
    const bool movedIn = std::exchange(keyboardMovedIn_, false);
    Form* form = FormOf(active_);
    QWidget* focus = QApplication::focusWidget();
    if (!form || !focus || !form->isAncestorOf(focus))
        return;
    if (!movedIn) {
        // Put in, brought back or laid out anew, the child shows where the user left it; never
        // scrolled by the user, its top left, the keyboard's control showing at least in part.
        if (scrolledTo_.contains(form))
            return;
        const QRect mark = FocusMarkRect(*focus);
        if (viewport()->rect().intersects(QRect(focus->mapTo(viewport(), mark.topLeft()), mark.size())))
            return;
    }
    // The area's own placing is no scroll of the user's; the keyboard moved in by the user is.
    const QScopedValueRollback own(placingKeyboard_, !movedIn);
    ShowFocusInView(*focus);
}

void MdiArea::AddChild(Form* form)
{
    if (!form)
        return;
    const Placing placing(*this);
    if (IsChild(form)) {
        RefitAndActivate(form);
        return;
    }
    form->Load();
    form->setParent(viewport(), Qt::Widget);
    // Whatever the form does not paint itself shows its window colour, not the children beneath.
    form->setAutoFillBackground(true);
    form->installEventFilter(this);
    order_.append(form);
    history_.prepend(form);
    connect(form, &QObject::destroyed, this, &MdiArea::Forget);
    connect(form, &QWidget::windowTitleChanged, this, [this] { emit ChildrenChanged(); });
    Fit(form);
    // In a shown area the form becomes active as it shows (see eventFilter).
    form->show();
    emit ChildrenChanged();
    Activate(form, true);
    // Also when it was active already: the keyboard to its control, not to the window itself,
    // where no control would show it until the first Tab.
    if (isEnabled())
        FocusInto(form);
}

void MdiArea::RefitAndActivate(Form* form)
{
    // An unloaded child waits for its deletion hidden.
    if (!IsChild(form) || !form->IsLoaded())
        return;
    const Placing placing(*this);
    Fit(form);
    form->show();
    Activate(form, true);
    if (isEnabled())
        FocusInto(form);
}

Form* MdiArea::ActiveChild() const { return FormOf(active_); }

QList<Form*> MdiArea::Children() const
{
    QList<Form*> children;
    for (const Child& f : order_)
        if (f && FormOf(f)->IsLoaded())
            children << FormOf(f);
    return children;
}

void MdiArea::Activate(Form* form, bool moveFocus)
{
    // A child unloaded and not yet deleted (shown by code, or taking the keyboard) leaves the
    // active child as it is: the area has no active child only while it shows none, which the
    // main window takes for the moment to bring back its welcome page, closing every other window.
    if (!form || !form->IsLoaded() || form == active_)
        return;
    const Placing placing(*this);
    // The keyboard moved into the child by the user (a click) is shown whole once it is active.
    if (!moveFocus)
        keyboardMovedIn_ = true;
    Form* now = form;
    Form* before = FormOf(active_);
    active_ = now;
    history_.removeIf([now](const Child& f) { return f == now; });
    history_.prepend(now);
    now->raise();
    // The scroll bars follow the active child: a child brought back shows what it showed when it
    // was left, one never scrolled by the user its top left (ShowKeyboard).
    if (IsChild(before))
        Fit(before);
    Fit(now);
    QPointer<Form> shown(now);
    emit ActiveChildChanged(now, before);
    if (shown)
        shown->NotifyChildActivated();
    if (!shown || !moveFocus || shown != active_ || !isEnabled())
        return;
    FocusInto(shown);
}

void MdiArea::FocusActiveChild()
{
    if (active_ && isEnabled())
        FocusInto(FormOf(active_));
}

void MdiArea::BringIntoView(const QWidget& control, const QRect& target)
{
    // The keyboard coming to a child being put in or activated is shown once the child is placed
    // (ShowKeyboard), and only the active child's controls scroll it.
    if (placing_ > 0 || !active_ || !active_->isAncestorOf(&control))
        return;
    const QRect shown(viewport()->mapFromGlobal(target.topLeft()), target.size());
    const int across = ShiftIntoView(shown.left(), shown.right() + 1, viewport()->width());
    const int down = ShiftIntoView(shown.top(), shown.bottom() + 1, viewport()->height());
    // Right to left, the children move the other way as the bar across goes up (scrollContentsBy).
    if (across != 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + (isLeftToRight() ? across : -across));
    if (down != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + down);
}

void MdiArea::FocusInto(Form* form)
{
    // The keyboard goes where it was last in the child; else where the child sends it (its focus
    // proxy: a grid whose cell editor had it and is now hidden), else to its first control that
    // takes it.
    QWidget* focus = QApplication::focusWidget();
    if (focus == form || form->isAncestorOf(focus))
        return;
    // Given back to where it was, as a window's activation gives it back: no move of the keyboard,
    // so the child keeps its scroll (ScrollIntoView.h).
    QWidget* last = form->focusWidget();
    if (last && last != form && last->isVisible() && last->focusPolicy() != Qt::NoFocus) {
        last->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    if (QWidget* proxy = form->focusProxy(); proxy && proxy->isVisible() && proxy->isEnabled()) {
        proxy->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    QWidget* next = form->nextInFocusChain();
    while (next && next != form && next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    if (next && form->isAncestorOf(next))
        next->setFocus();
    else
        form->setFocus();
}

void MdiArea::OnFocusChanged(QWidget*, QWidget* now)
{
    if (keysOn_ && keysOn_ != now)
        keysOn_->removeEventFilter(keys_);
    keysOn_ = nullptr;
    auto* form = qobject_cast<Form*>(ChildHolding(now, viewport()));
    if (!form || !IsChild(form)) {
        // The keyboard left the children (a dialog, a click outside the area, another program):
        // the release of Ctrl will not reach them, so the marking ends now.
        tabTimer_.stop();
        EndMarking();
        return;
    }
    if (!keys_)
        keys_ = new KeyWatch(this);
    now->installEventFilter(keys_);
    keysOn_ = now;
    // The keyboard moving into a child (a click on one of its controls, Tab) makes it active.
    if (form != active_)
        Activate(form, false);
}

void MdiArea::Forget(const QObject* gone)
{
    const bool wasActive = active_ == gone;
    const auto dead = [gone](const Child& f) { return f.isNull() || f == gone; };
    order_.removeIf(dead);
    history_.removeIf(dead);
    scrolledTo_.remove(gone);
    stackBefore_.removeIf(dead);
    if (marked_ == gone)
        EndMarking();
    if (wasActive) {
        active_ = nullptr;
        emit ActiveChildChanged(nullptr, nullptr);
        ActivateLatestShown(nullptr);
    }
    emit ChildrenChanged();
}

void MdiArea::ActivateLatestShown(const Form* except)
{
    for (const Child& f : QList<Child>(history_))
        if (f && f != except && f->isVisible()) {
            Activate(FormOf(f), true);
            return;
        }
}

bool MdiArea::eventFilter(QObject* watched, QEvent* event)
{
    auto* form = qobject_cast<Form*>(watched);
    if (!form || !IsChild(form))
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        UpdateScrollBars();
        break;
    case QEvent::ShowToParent:
        // A child shown again (or shown by its own code) comes forward.
        if (form->isVisible() && form != active_)
            Activate(form, true);
        break;
    case QEvent::Hide:
        if (form->isVisible())
            break;
        // An unloaded (or hidden) child leaves the area; the most recently active other child
        // that is shown becomes the active one. Shown again, it starts at its top left.
        scrolledTo_.remove(form);
        if (active_ == form) {
            active_ = nullptr;
            emit ActiveChildChanged(nullptr, form);
            ActivateLatestShown(form);
        }
        UpdateScrollBars();
        emit ChildrenChanged();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void MdiArea::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    FitAll();
}

void MdiArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    for (const QRect& r : event->region())
        painter.fillRect(r, Qt::white);
}

void MdiArea::scrollContentsBy(int dx, int dy)
{
    // Moving the children is no change of what they cover.
    scrolling_ = true;
    viewport()->scroll(isLeftToRight() ? dx : -dx, dy);
    scrolling_ = false;
    // Where the user scrolled the active child to, or the keyboard moved in it, it is shown again
    // when it is brought back and when the area is laid out anew. Where the area put it itself as
    // it placed it (ShowKeyboard) is not kept: laid out anew, such a child starts again at its top
    // left, its title bar in view.
    if (active_ && !fitting_ && !placing_ && !placingKeyboard_)
        scrolledTo_[active_.data()] = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

bool MdiArea::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ChildRemoved)
        UpdateScrollBars();
    return QAbstractScrollArea::viewportEvent(event);
}

// ---- Switching by the keyboard ---------------------------------------------------------------

bool MdiArea::SwitchByKey(QObject* watched, QKeyEvent* key)
{
    if (!(key->modifiers() & Qt::ControlModifier) && key->key() != Qt::Key_Control)
        return false;
    if (!watched->isWidgetType() || !ChildHolding(static_cast<QWidget*>(watched), viewport()))
        return false;
    const bool press = key->type() == QEvent::KeyPress;
    switch (key->key()) {
    case Qt::Key_Control:
        if (press) {
            tabTimer_.start(QApplication::keyboardInputInterval(), this);
            if (!key->isAutoRepeat())
                ctrlPressedOn_ = static_cast<QWidget*>(watched);
        } else {
            if (!key->isAutoRepeat())
                ctrlPressedOn_ = nullptr;
            ActivateMarked();
        }
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (press) {
            // Ctrl was the start of the area's key, not the control's: a control that took the
            // keyboard away on the press of Ctrl alone (a grid opening its cell editor) gets it
            // back, which closes what it opened.
            if (QWidget* first = ctrlPressedOn_; first && first != watched && first->isVisible() &&
                ChildHolding(first, viewport()) == ChildHolding(static_cast<QWidget*>(watched), viewport()))
                first->setFocus(Qt::OtherFocusReason);
            ctrlPressedOn_ = nullptr;
            MarkNext(key->key() == Qt::Key_Tab ? 1 : -1);
        }
        return true;
    case Qt::Key_Escape:
        EndMarking();
        return false;
    default:
        return false;
    }
}

void MdiArea::MarkNext(int step)
{
    if (order_.size() < 2)
        return;
    QWidget* from = marked_ ? marked_.data() : active_.data();
    if (!from && !history_.isEmpty())
        from = history_.front();
    const qsizetype start = from ? order_.indexOf(from) : -1;
    if (start < 0)
        return;
    // The next child in the order they were put in that is not hidden, round the end.
    const qsizetype n = order_.size();
    qsizetype i = start;
    do {
        i = (i + step + n) % n;
    } while (i != start && (!order_[i] || order_[i]->isHidden()));
    Form* next = FormOf(order_[i]);
    if (!next || next->isHidden())
        return;
    if (!tabTimer_.isActive())
        ShowMarker(next);
    marked_ = next;
}

void MdiArea::ActivateMarked()
{
    if (!marked_)
        return;
    Form* target = FormOf(marked_);
    if (tabTimer_.isActive()) {
        // A quick Ctrl+Tab: back to the child that was active before the active one.
        target = FormOf(active_);
        for (const Child& f : history_)
            if (f && f != active_ && !f->isHidden()) {
                target = FormOf(f);
                break;
            }
    }
    EndMarking();
    if (target && !target->isHidden())
        Activate(target, true);
}

void MdiArea::EndMarking()
{
    if (marker_ && marker_->isVisible())
        marker_->hide();
    marked_ = nullptr;
    // The children the marking raised go back where they lay, the active one on top.
    const QList<Child> before = std::exchange(stackBefore_, {});
    for (const Child& f : before)
        if (f)
            f->raise();
    if (!before.isEmpty() && active_)
        active_->raise();
}

void MdiArea::ShowMarker(Form* form)
{
    if (!marker_)
        marker_ = new QRubberBand(QRubberBand::Rectangle, this);
    if (stackBefore_.isEmpty())
        for (QObject* o : viewport()->children())
            if (auto* f = qobject_cast<Form*>(o); f && IsChild(f))
                stackBefore_.append(f);
    // The marked child itself shows, framed, above the active one, which keeps the keyboard until
    // Ctrl is let go: the user sees the child that letting go will activate.
    form->raise();
    marker_->setGeometry(QRect(viewport()->mapTo(this, form->pos()), form->size()) & viewport()->geometry());
    marker_->raise();
    marker_->show();
}

void MdiArea::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != tabTimer_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    tabTimer_.stop();
    if (marked_)
        ShowMarker(FormOf(marked_));
}

}  // namespace platform
