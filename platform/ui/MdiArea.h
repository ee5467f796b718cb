#pragma once
// The client area of the multiple-document main window: child windows (forms) shown without
// caption or border, each filling the area. A child whose controls reach beyond the area (a small
// main window) keeps the size they need, and the area shows scroll bars for it. It reports which child is active and when children
// open, close, activate or change caption, so the main window redraws its tab strip on notices
// instead of polling.

#include "platform/ui/Form.h"

#include <QList>
#include <QMdiArea>
#include <QPointer>

class QMdiSubWindow;

namespace platform {

class MdiArea : public QMdiArea {
    Q_OBJECT
public:
    explicit MdiArea(QWidget* parent = nullptr);

    // Puts the form in as a child (once; later calls only bring it forward): frameless, filling
    // the area, shown and active.
    void AddChild(Form* form);
    bool IsChild(const Form* form) const;
    // Sizes the child to the area, shows it and makes it the active child.
    void RefitAndActivate(Form* form);
    // The active child; nullptr when none is active.
    Form* ActiveChild() const;
    // The children in the order they were put in.
    QList<Form*> Children() const;

signals:
    // The active child changed (either may be nullptr).
    void ActiveChildChanged(platform::Form* now, platform::Form* before);
    // A child was put in, closed or renamed.
    void ChildrenChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnSubWindowActivated(QMdiSubWindow* sub);
    // Fits the child to the area; the active child grows to what its controls need, when more.
    void Fit(QMdiSubWindow* sub);
    void FitAll();
    QMdiSubWindow* SubOf(const Form* form) const;

    QList<QPointer<Form>> order_;
    QPointer<Form> active_;
};

}  // namespace platform
