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

QSize ControlsExtent(const QWidget& holder)
{
    int right = 0;
    int bottom = 0;
    const auto walk = [&](const auto& self, const QWidget* parent, QPoint offset) -> void {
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
            }
            if (!scrolls)
                self(self, w, r.topLeft());
        }
    };
    walk(walk, &holder, QPoint());
    return {right, bottom};
}

}  // namespace platform
