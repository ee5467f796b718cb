#include "platform/ui/ScrollIntoView.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/Twips.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace platform {

namespace {

// The window's (or child window's) property that says the keyboard was in it since it was shown.
constexpr char kKeyboardWasIn[] = "platform_keyboard_was_in";

// Where the keyboard's coming back keeps the scroll: a child window of a client area (MdiArea),
// else the window.
QWidget* KeyboardHome(QWidget& control)
{
    for (QWidget* w = &control; w; w = w->parentWidget()) {
        if (w->isWindow())
            return w;
        const QWidget* view = w->parentWidget();
        if (qobject_cast<Form*>(w) && view && qobject_cast<const MdiArea*>(view->parentWidget()))
            return w;
    }
    return control.window();
}

// One watch of the keyboard for every scrolling widget: each move of the keyboard to a control
// brings the control's focus mark into view (ShowFocusInView). Only a move does: Tab and
// Shift+Tab, a click, an access key, the program's own SetFocus. The keyboard coming back to where
// it was (its window activated again, a child window brought back in its client area, a menu
// closed) keeps the scroll the user left there, as the scroll areas of the toolkit do; the first
// time it comes to a window (or child window) after it was shown counts as a move.
class KeyboardWatch : public QObject {
public:
    explicit KeyboardWatch(QApplication& app) : QObject(&app)
    {
        app.installEventFilter(this);
        connect(&app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Moved(now); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The reason of a move comes with the control's focus event, just before the move is told
        // (and the same event to the control's style).
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            in_ = watched;
            reason_ = static_cast<QFocusEvent*>(event)->reason();
        } else if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // A minimised window gets a hide event too but stays shown. Only windows and child
            // windows are looked at: a property is found by name.
            if (!w->isVisible() && (w->isWindow() || qobject_cast<const Form*>(w)) && w->property(kKeyboardWasIn).isValid())
                w->setProperty(kKeyboardWasIn, QVariant());
        }
        return false;
    }

private:
    void Moved(QWidget* now)
    {
        if (!now || InTeardown(now))
            return;
        const Qt::FocusReason reason = now == in_ ? reason_ : Qt::OtherFocusReason;
        QWidget* home = KeyboardHome(*now);
        const bool wasIn = home->property(kKeyboardWasIn).isValid();
        if (!wasIn)
            home->setProperty(kKeyboardWasIn, true);
        const bool back = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (!back || !wasIn)
            ShowFocusInView(*now);
    }

    const QObject* in_ = nullptr;   // the receiver of the last focus event; compared, never followed
    Qt::FocusReason reason_ = Qt::OtherFocusReason;
};

}  // namespace

ScrollsIntoView::ScrollsIntoView()
{
    static QPointer<QObject> watch;
    if (watch || !qApp)
        return;
    watch = new KeyboardWatch(*qApp);
}

QRect FocusMarkRect(const QWidget& control)
{
    if (const auto* grid = qobject_cast<const FlexGrid*>(&control); grid && grid->Rows() > 0 && grid->Cols() > 0) {
        const QRect cell(TwipsToPixels(grid->CellLeft()), TwipsToPixels(grid->CellTop()), TwipsToPixels(grid->CellWidth()),
                         TwipsToPixels(grid->CellHeight()));
        const QRect shown = cell & control.rect();
        if (!shown.isEmpty())
            return shown;
    }
    return control.rect();
}

void ShowInView(const QWidget& widget, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    for (QWidget* a = widget.parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget()) {
        auto* scroller = dynamic_cast<ScrollsIntoView*>(a);
        if (!scroller)
            continue;
        // The part of the rect that the widgets between could show, where an inner scroller has put
        // them by now.
        QRect target(widget.mapToGlobal(rect.topLeft()), rect.size());
        for (const QWidget* p = widget.parentWidget(); p != a; p = p->parentWidget())
            if (p != scroller->View())
                target &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (target.isEmpty())
            return;
        scroller->BringIntoView(widget, target);
    }
}

void ShowFocusInView(const QWidget& control)
{
    ShowInView(control, FocusMarkRect(control));
}

int ShiftIntoView(int from, int to, int view)
{
    int shift = 0;
    if (to > view)
        shift = to - view;
    if (from - shift < 0)
        shift = from;
    return shift;
}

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

}  // namespace

namespace {

// How far the controls reach inside holder (ControlsExtent), and how far they reach past the right
// and bottom edges of the containers that hold them (ControlsCut).
struct ControlsReach {
    QSize extent;
    QSize cut;
};

ControlsReach ReachOf(const QWidget& holder)
{
    ControlsReach reach;
    int right = 0, bottom = 0, cutRight = 0, cutBottom = 0;
    // shown: what the containers between holder and parent show of parent's children (holder's
    // coordinates); none at the holder itself.
    const auto walk = [&](const auto& self, const QWidget* parent, QPoint offset, std::optional<QRect> shown) -> void {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || w->isHidden())
                continue;
            const bool scrolls = ScrollsItsContent(w);
            QRect r = w->geometry().translated(offset);
            bool counts = w->focusPolicy() != Qt::NoFocus;
            if (scrolls && parent != &holder) {
                r &= QRect(offset, parent->size());
                counts = counts && !r.isEmpty();
            }
            if (counts) {
                right = std::max(right, r.x() + r.width());
                bottom = std::max(bottom, r.y() + r.height());
                if (shown) {
                    cutRight = std::max(cutRight, r.x() + r.width() - (shown->x() + shown->width()));
                    cutBottom = std::max(cutBottom, r.y() + r.height() - (shown->y() + shown->height()));
                }
            }
            if (!scrolls)
                self(self, w, r.topLeft(), shown ? *shown & r : r);
        }
    };
    walk(walk, &holder, QPoint(), std::nullopt);
    reach.extent = {right, bottom};
    reach.cut = {std::max(cutRight, 0), std::max(cutBottom, 0)};
    return reach;
}

}  // namespace

QSize ControlsExtent(const QWidget& holder)
{
    return ReachOf(holder).extent;
}

QSize ControlsCut(const QWidget& holder)
{
    return ReachOf(holder).cut;
}

}  // namespace platform
