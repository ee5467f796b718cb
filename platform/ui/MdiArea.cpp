#include "platform/ui/MdiArea.h"

#include "platform/ui/Intrinsics.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>

namespace platform {

namespace {

// Whether w scrolls what it holds: a scroll area, or a control with a scroll bar of its own.
bool ScrollsItsContent(const QWidget* w)
{
    if (qobject_cast<const QAbstractScrollArea*>(w))
        return true;
    for (QObject* o : w->children())
        if (qobject_cast<QScrollBar*>(o) || qobject_cast<ScrollBar*>(o))
            return true;
    return false;
}

// The size the form's visible controls need: the farthest right and bottom edges of the controls
// a user operates (those that take the keyboard focus), and at least the form's own size. Labels,
// frames and pictures often reach past what they show, so they do not count. A scrolling control
// counts with its frame only: what it holds scrolls.
QSize ContentExtent(const QWidget* form)
{
    int right = form->width();
    int bottom = form->height();
    const auto walk = [&](const auto& self, const QWidget* parent, QPoint offset) -> void {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || w->isHidden())
                continue;
            const QRect r = w->geometry().translated(offset);
            if (w->focusPolicy() != Qt::NoFocus) {
                right = std::max(right, r.x() + r.width());
                bottom = std::max(bottom, r.y() + r.height());
            }
            if (!ScrollsItsContent(w))
                self(self, w, r.topLeft());
        }
    };
    walk(walk, form, QPoint());
    return {right, bottom};
}

}  // namespace

MdiArea::MdiArea(QWidget* parent) : QMdiArea(parent)
{
    setBackground(QBrush(Qt::white));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setActivationOrder(QMdiArea::CreationOrder);
    connect(this, &QMdiArea::subWindowActivated, this, &MdiArea::OnSubWindowActivated);
}

QMdiSubWindow* MdiArea::SubOf(const Form* form) const
{
    if (!form)
        return nullptr;
    for (QMdiSubWindow* sub : subWindowList())
        if (sub->widget() == form)
            return sub;
    return nullptr;
}

bool MdiArea::IsChild(const Form* form) const { return SubOf(form) != nullptr; }

void MdiArea::Fit(QMdiSubWindow* sub)
{
    // The scroll position starts again at the top left; the area places the children by it.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    const QSize area = maximumViewportSize();
    sub->setGeometry(QRect(QPoint(0, 0), area));
    auto* form = qobject_cast<Form*>(sub->widget());
    if (!form || form != active_ || !form->isVisible())
        return;
    // Laid out in the area's size, the form shows what it cannot fit.
    const QSize need = ContentExtent(form) + (sub->size() - form->size());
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
    sub->setGeometry(QRect(QPoint(0, 0), need.expandedTo(room)));
}

void MdiArea::FitAll()
{
    for (QMdiSubWindow* sub : subWindowList())
        Fit(sub);
}

void MdiArea::AddChild(Form* form)
{
    if (!form)
        return;
    if (IsChild(form)) {
        RefitAndActivate(form);
        return;
    }
    form->Load();
    auto* sub = new QMdiSubWindow(viewport(), Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWidget(form);
    form->setWindowFlags(Qt::Widget);
    addSubWindow(sub, Qt::FramelessWindowHint);
    form->installEventFilter(this);
    order_.append(form);
    connect(form, &QObject::destroyed, this, [this, sub] {
        order_.removeIf([](const QPointer<Form>& f) { return f.isNull(); });
        if (subWindowList().contains(sub)) {
            removeSubWindow(sub);
            sub->deleteLater();
        }
        emit ChildrenChanged();
    });
    connect(form, &QWidget::windowTitleChanged, this, [this] { emit ChildrenChanged(); });
    Fit(sub);
    form->show();
    sub->show();
    emit ChildrenChanged();
    setActiveSubWindow(sub);
    // Without a window system that activates (offscreen), the activation is reported here.
    if (active_ != form)
        OnSubWindowActivated(sub);
    form->setFocus();
}

void MdiArea::RefitAndActivate(Form* form)
{
    QMdiSubWindow* sub = SubOf(form);
    if (!sub)
        return;
    Fit(sub);
    form->show();
    sub->show();
    setActiveSubWindow(sub);
    if (active_ != form)
        OnSubWindowActivated(sub);
    form->setFocus();
}

Form* MdiArea::ActiveChild() const { return active_; }

QList<Form*> MdiArea::Children() const
{
    QList<Form*> children;
    for (const QPointer<Form>& f : order_)
        if (f && f->IsLoaded())
            children << f.data();
    return children;
}

void MdiArea::OnSubWindowActivated(QMdiSubWindow* sub)
{
    // The area reports no active window when the main window itself loses the activation to
    // another top-level window of the program (the About box, a dialog): its active child stays
    // the active child while it is shown.
    if (!sub && active_ && active_->IsLoaded() && active_->isVisible())
        if (QMdiSubWindow* current = SubOf(active_); current && current->isVisible())
            return;
    Form* now = sub ? qobject_cast<Form*>(sub->widget()) : nullptr;
    if (now && !now->IsLoaded())
        now = nullptr;
    if (now == active_)
        return;
    Form* before = active_;
    active_ = now;
    // The scroll bars follow the active child.
    if (QMdiSubWindow* was = SubOf(before))
        Fit(was);
    if (QMdiSubWindow* is = SubOf(now))
        Fit(is);
    emit ActiveChildChanged(now, before);
    if (now)
        now->NotifyChildActivated();
}

bool MdiArea::eventFilter(QObject* watched, QEvent* event)
{
    auto* form = qobject_cast<Form*>(watched);
    if (form && event->type() == QEvent::Hide && !form->isVisible()) {
        // An unloaded (or hidden) child leaves the area; the next child becomes the active one.
        if (QMdiSubWindow* sub = SubOf(form)) {
            sub->hide();
            if (active_ == form) {
                Form* before = active_;
                active_ = nullptr;
                emit ActiveChildChanged(nullptr, before);
                const QList<QMdiSubWindow*> history = subWindowList(QMdiArea::ActivationHistoryOrder);
                for (auto it = history.rbegin(); it != history.rend(); ++it)
                    if (*it != sub && (*it)->isVisible()) {
                        setActiveSubWindow(*it);
                        OnSubWindowActivated(*it);
                        break;
                    }
            }
            emit ChildrenChanged();
        }
    }
    return QMdiArea::eventFilter(watched, event);
}

void MdiArea::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    FitAll();
}

}  // namespace platform
