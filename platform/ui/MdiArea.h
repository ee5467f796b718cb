#pragma once
// The client area of the multiple-document main window: child windows (forms) shown without
// caption or border, each filling the area. A child whose controls reach beyond the area (a small
// main window) keeps the size they need, and the area shows scroll bars for it. It reports which child is active and when children
// open, close, activate or change caption, so the main window redraws its tab strip on notices
// instead of polling.
//
// The forms are children of the area's viewport themselves. The active child lies on top; the
// others stay shown beneath it. A child becomes active when it is put in or brought forward, when
// it is shown again, and when the keyboard moves into it. When the active child is hidden or
// unloaded, the most recently active other child that is shown takes its place. Ctrl+Tab and
// Ctrl+Shift+Tab, pressed quickly while the keyboard is in a child, go back to the child active
// before; with Ctrl held longer, each Tab (Shift+Tab) marks the next (previous) child in the order
// they were put in, shown framed above the active one, and letting go of Ctrl activates the one
// marked (Esc brings the active one back). A child brought back shows what it showed when it was
// left, scrolled as the user left it, and gets the keyboard back where it was. A control that took the keyboard away on the press of
// Ctrl (a grid opening its cell editor) gets it back with the Tab, so the keys open nothing in the
// child, also where there is no other child to go to. The marking ends when the keyboard leaves the children
// (a dialog comes up, a click outside the area), and the children lie again in the order they had
// before it began. The control with the keyboard in a child is scrolled into view.

#include "platform/ui/Form.h"
#include "platform/ui/ScrollIntoView.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QHash>
#include <QList>
#include <QPointer>

class QKeyEvent;
class QRubberBand;

namespace platform {

class MdiArea : public QAbstractScrollArea, public ScrollsIntoView {
    Q_OBJECT
public:
    explicit MdiArea(QWidget* parent = nullptr);
    ~MdiArea() override;

    // Puts the form in as a child (once; later calls only bring it forward): frameless, filling
    // the area, shown and active.
    void AddChild(Form* form);
    bool IsChild(const Form* form) const;
    // Sizes the child to the area, shows it and makes it the active child; nothing for one that
    // was unloaded.
    void RefitAndActivate(Form* form);
    // The active child; nullptr when none is active.
    Form* ActiveChild() const;
    // The children in the order they were put in.
    QList<Form*> Children() const;
    // The keyboard goes back into the active child: where it was last in it, else to the child's
    // focus proxy, else to its first control that takes it.
    void FocusActiveChild();

    void BringIntoView(const QWidget& control, const QRect& target) override;
    const QWidget* View() const override { return viewport(); }

signals:
    // The active child changed (either may be nullptr).
    void ActiveChildChanged(platform::Form* now, platform::Form* before);
    // A child was put in, closed or renamed.
    void ChildrenChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    class KeyWatch;
    class Placing;

    // Makes the form, when it is loaded, the active child: raised above the others, fitted,
    // reported. With moveFocus the keyboard goes into it, unless it is there already.
    void Activate(Form* form, bool moveFocus);
    void OnFocusChanged(QWidget* old, QWidget* now);
    // A child that was deleted leaves every list.
    void Forget(const QObject* gone);
    // Activates the most recently active child that is shown, other than except.
    void ActivateLatestShown(const Form* except);
    // Fits the child to the area; the active child grows to what its controls need, when more,
    // and shows again where it was scrolled to.
    void Fit(Form* form);
    // Lays the child out in the area at the scroll position's start (Fit).
    void Lay(Form* form);
    // Scrolls to where the child was scrolled to, as far as the bars reach now.
    void ShowScrolledTo(Form* form);
    // Once a child was put in, activated or laid out anew: the keyboard's control in the active
    // child shown whole where the user moved the keyboard into it, else at least in part where the
    // user never scrolled the child.
    void ShowKeyboard();
    // Fits every child, then works out the scroll bars once.
    void FitAll();
    // The scroll bars' ranges from what the children cover.
    void UpdateScrollBars();

    // Ctrl+Tab and Ctrl+Shift+Tab, taken from the control with the keyboard in a child before it
    // sees them.
    bool SwitchByKey(QObject* watched, QKeyEvent* key);
    void MarkNext(int step);
    void ActivateMarked();
    void EndMarking();
    void ShowMarker(Form* form);
    // The keyboard goes into the form (see FocusActiveChild).
    void FocusInto(Form* form);

    // The children are held by their QWidget part: a child reports its end (destroyed()) once its
    // Form part has been destroyed, and the area then forgets it without taking it for a Form.
    // FormOf reads a child that is still whole.
    using Child = QPointer<QWidget>;
    static Form* FormOf(const Child& child) { return static_cast<Form*>(child.data()); }

    QList<Child> order_;
    // Most recently active first.
    QList<Child> history_;
    // Where the scroll bars stood when each child was last the active one (scrolled by the user or
    // to show the keyboard): it is shown so again when it is brought back. Keys are compared,
    // never followed.
    QHash<const QObject*, QPoint> scrolledTo_;
    Child active_;
    bool scrolling_ = false;
    bool fitting_ = false;   // a child is being fitted (Fit)
    int placing_ = 0;        // children being put in or activated (Placing), nested
    bool keyboardMovedIn_ = false;   // the user moved the keyboard into the child being activated
    bool placingKeyboard_ = false;   // the area shows the keyboard's control as it placed a child
    bool fittingAll_ = false;

    KeyWatch* keys_ = nullptr;
    // The control with the keyboard whose keys are watched.
    QPointer<QWidget> keysOn_;
    // Runs from the press of Ctrl: a Tab before it ran out, and Ctrl let go, means "back to the
    // previous child"; after it, the marked child is shown framed.
    QBasicTimer tabTimer_;
    Child marked_;
    // The control in a child that had the keyboard when Ctrl went down, until the Tab or the
    // release that follows.
    QPointer<QWidget> ctrlPressedOn_;
    QRubberBand* marker_ = nullptr;
    // The children from the bottom up as they lay when the marking first raised one; empty when
    // no marking shows.
    QList<Child> stackBefore_;
};

}  // namespace platform
