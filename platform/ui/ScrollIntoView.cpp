#include "platform/ui/ScrollIntoView.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/Twips.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace platform {

ScrollsIntoView::ScrollsIntoView()
{
    // One watch of the keyboard for every scrolling widget, living as long as the application.
    static QPointer<QObject> watch;
    if (watch || !qApp)
        return;
    watch = new QObject(qApp);
    QObject::connect(qApp, &QApplication::focusChanged, watch, [](QWidget*, QWidget* now) {
        if (now && !InTeardown(now))
            ShowFocusInView(*now);
    });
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
