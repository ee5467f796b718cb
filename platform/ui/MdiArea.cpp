#include "platform/ui/MdiArea.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QResizeEvent>

namespace platform {

MdiArea::MdiArea(QWidget* parent) : QMdiArea(parent)
{
    setBackground(QBrush(Qt::white));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    sub->setGeometry(viewport()->rect());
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
    auto* sub = new QMdiSubWindow(nullptr, Qt::FramelessWindowHint);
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
    for (QMdiSubWindow* sub : subWindowList())
        Fit(sub);
}

}  // namespace platform
