// Gallery column of the sidebar group of controls: side bars with their panels, panels in their
// states and navigators in theirs.
#include "Gallery.h"

#include "controls/chrome/chNav.h"
#include "controls/chrome/chSideBar.h"
#include "controls/chrome/chSideTab.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

using namespace platform;
using namespace zeltan;

namespace gallery {

namespace {

void MoveOver(QWidget* w)
{
    const QPoint pos(4, 4);
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Shows the hover look of a control's part and stops its hover-out poll, so that the look stays
// for the picture. Deferred until the window is shown, since showing refreshes some looks.
void HoverLater(QWidget* control, const QString& part)
{
    QTimer::singleShot(0, control, [control, part] {
        if (QWidget* w = control->findChild<QWidget*>(part))
            MoveOver(w);
        if (auto* timer = control->findChild<Timer*>(QStringLiteral("timerMouse")))
            timer->SetEnabled(false);
    });
}

// A panel at (left, top) pixels of its container, width w; expanded to maxHeight pixels or not.
chSideTab* Tab(QWidget* container, const QString& caption, int left, int top, int w, int maxHeight, bool expanded)
{
    auto* tab = new chSideTab(container);
    tab->InitProperties();
    tab->Move(left * kTw, top * kTw, w * kTw, 23 * kTw);
    tab->SetCaption(caption);
    tab->SetMaxHeight(qint16(maxHeight * kTw));
    tab->SetResizeAni(false);
    tab->SetExpanded(expanded);
    if (expanded) {
        const char* items[] = {"Case summary", "Technologies", "Demand series"};
        for (int i = 0; i < 3; ++i) {
            auto* item = new Label(tab);
            item->SetBackStyle(0);
            item->SetForeColor(0x00C25418);
            item->SetCaption(QString::fromLatin1(items[i]));
            item->Move(12, 32 + 18 * i, w - 24, 14);
        }
    }
    return tab;
}

// A side bar w x h pixels holding two expanded panels with a contracted one between them,
// scrolled up by scroll pixels.
chSideBar* Bar(QWidget* canvas, int x, int y, int w, int h, int scroll)
{
    auto* bar = new chSideBar(canvas);
    bar->Move(x * kTw, y * kTw, w * kTw, h * kTw);
    const int inner = w - 8;
    Tab(bar, QStringLiteral("Info"), 4, 4, inner, 100, true);
    Tab(bar, QStringLiteral("Model Formulation"), 4, 110, inner, 90, false);
    Tab(bar, QStringLiteral("Results"), 4, 139, inner, 140, true);
    bar->MoveUpControls(qint16(scroll * kTw));
    bar->CheckExceedControl();
    return bar;
}

}  // namespace

int PlaceSideBarGroup(QWidget* canvas, int x, int y, int width)
{
    int top = y;
    const int gap = 12;

    // Side bars: content inside (no arrows), then overflowing and scrolled (both arrows).
    top += Caption(canvas, QStringLiteral("Side bar (chSideBar)"), x, top, true);
    const int barW = 170, barH = 250;
    Caption(canvas, QStringLiteral("overflow below: down arrow"), x, top);
    Caption(canvas, QStringLiteral("scrolled 20 px: both arrows"), x + barW + gap, top);
    const int captionH = Caption(canvas, QStringLiteral("custom border colours"), x + 2 * (barW + gap), top);
    top += captionH;
    Bar(canvas, x, top, barW, barH, 0);
    Bar(canvas, x + barW + gap, top, barW, barH, 20);
    chSideBar* custom = Bar(canvas, x + 2 * (barW + gap), top, std::min(barW, width - 2 * (barW + gap)), barH, 0);
    custom->SetBackColor(0x00F0F0F0);
    custom->SetBorderColor1(0x00000080);
    custom->SetBorderColor2(0x000000C0);
    custom->SetBorderColor3(0x004040FF);
    custom->SetBorderColor4(0x008080FF);
    custom->SetBorderColor5(0x00C0C0FF);
    top += barH + gap;

    // Panels in their states, on a white ground.
    top += Caption(canvas, QStringLiteral("Side-bar tab (chSideTab)"), x, top, true);
    const int tabW = 120;
    struct TabState {
        const char* caption;
        bool expanded;
        bool hover;
    };
    const TabState states[] = {
        {"expanded", true, false}, {"contracted", false, false}, {"expanded, hover", true, true},
        {"contracted, hover", false, true}};
    int tallest = 0;
    for (int i = 0; i < 4; ++i) {
        const int left = x + i * (tabW + 10);
        const int h = Caption(canvas, QString::fromLatin1(states[i].caption), left, top);
        chSideTab* tab = Tab(canvas, QStringLiteral("Info"), left, top + h, tabW, 100, states[i].expanded);
        if (states[i].hover)
            HoverLater(tab, QStringLiteral("bgCaption"));
        tallest = std::max(tallest, h + (states[i].expanded ? 100 : 23));
    }
    top += tallest + gap;

    // Navigators: all enabled, hot Next, First and Previous disabled, all disabled.
    top += Caption(canvas, QStringLiteral("Navigator (chNav)"), x, top, true);
    struct NavState {
        const char* caption;
        bool enable[4];
        int hot;
    };
    const NavState navs[] = {
        {"normal", {true, true, true, true}, -1},
        {"Next hot", {true, true, true, true}, 2},
        {"First, Previous disabled", {false, false, true, true}, -1},
        {"all disabled", {false, false, false, false}, -1},
    };
    for (int i = 0; i < 4; ++i) {
        const int left = x + i * 130;
        const int h = Caption(canvas, QString::fromLatin1(navs[i].caption), left, top);
        auto* nav = new chNav(canvas);
        nav->InitProperties();
        nav->Move(left * kTw, (top + h) * kTw, 1800, 375);
        nav->SetFirstEnable(navs[i].enable[0]);
        nav->SetPreviousEnable(navs[i].enable[1]);
        nav->SetNextEnable(navs[i].enable[2]);
        nav->SetLastEnable(navs[i].enable[3]);
        if (navs[i].hot >= 0)
            HoverLater(nav, QStringLiteral("imgNav(%1)").arg(navs[i].hot));
        if (i == 3)
            top += h + 25;
    }
    top += gap;
    return top - y;
}

}  // namespace gallery
