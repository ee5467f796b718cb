#include "platform/ui/FormScroll.h"

#include "platform/ui/MdiArea.h"
#include "platform/ui/ScrollIntoView.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

constexpr char kWindowPageName[] = "platform_window_page";
// Room below and right of the farthest control when the page scrolls that way, so that the last
// control does not end at the window's edge.
constexpr int kWindowPageMargin = 8;

// The page that holds a window's controls and scrolls inside the window, with the window's bars.
class WindowPage final : public QWidget, public ScrollsIntoView {
public:
    explicit WindowPage(QWidget& window);

    // Sizes the page to the controls and shows the bars it needs in the window's size.
    void Fit();
    QScrollBar* Bar(Qt::Orientation orientation) const { return orientation == Qt::Horizontal ? across_ : down_; }
    void BringIntoView(const QWidget& control, const QRect& target) override;
    const QWidget* View() const override { return &window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Own(const QObject* o) const { return o == this || o == across_ || o == down_ || o == corner_; }
    // Moves a control of the window onto the page where it lies, shown as it was; every control
    // the window holds.
    void Adopt(QWidget* control);
    void AdoptAll();
    // Once the events of the moment have run: takes the controls the window made since (their
    // making is under way when the window hears of them) and fits the page again.
    void FitLater();
    // The page where the bars put it.
    void Place() { move(-across_->value(), -down_->value()); }

    QWidget& window_;
    QScrollBar* across_;
    QScrollBar* down_;
    QWidget* corner_;
    QSize view_;   // the part of the window the page shows in
    bool fitting_ = false;
    bool fitPending_ = false;
};

WindowPage::WindowPage(QWidget& window)
    : QWidget(&window), window_(window), across_(new QScrollBar(Qt::Horizontal, &window)),
      down_(new QScrollBar(Qt::Vertical, &window)), corner_(new QWidget(&window))
{
    setObjectName(QString::fromLatin1(kWindowPageName));
    setGeometry(window.rect());
    corner_->setAutoFillBackground(true);
    for (QWidget* w : {static_cast<QWidget*>(across_), static_cast<QWidget*>(down_), corner_}) {
        // Tab goes from control to control, each scrolled into view; the bars take no keys.
        w->setFocusPolicy(Qt::NoFocus);
        w->hide();
    }
    for (QScrollBar* bar : {across_, down_})
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { Place(); });

    // A control leaving the window for the page loses the keyboard; it gets it back there.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (focus && !window.isAncestorOf(focus))
        focus = nullptr;
    QPointer<QWidget> last = window.focusWidget();
    AdoptAll();
    lower();
    show();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    else if (last && last != &window && isAncestorOf(last))
        last->setFocus(Qt::OtherFocusReason);
    window.installEventFilter(this);
}

void WindowPage::Adopt(QWidget* control)
{
    if (!control || control->isWindow() || control->parentWidget() != &window_ || Own(control))
        return;
    // A new parent hides a shown control; one not shown yet shows with the page, as it would have
    // with the window.
    const bool shown = control->isVisible();
    const QRect geometry = control->geometry();
    control->setParent(this);
    control->setGeometry(geometry);
    if (shown)
        control->show();
    control->installEventFilter(this);
}

void WindowPage::AdoptAll()
{
    const QObjectList controls = window_.children();   // bottom to top: the stacking order is kept
    for (QObject* o : controls)
        Adopt(qobject_cast<QWidget*>(o));
}

void WindowPage::FitLater()
{
    if (fitPending_)
        return;
    fitPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            fitPending_ = false;
            AdoptAll();
            Fit();
        },
        Qt::QueuedConnection);
}

void WindowPage::Fit()
{
    if (fitting_)
        return;
    fitting_ = true;
    const QSize room = window_.size();
    const QSize need = ControlsExtent(*this);
    bool across = need.width() > room.width();
    bool down = need.height() > room.height();
    const int barHeight = across_->sizeHint().height();
    const int barWidth = down_->sizeHint().width();
    // A bar takes its room from the view: the other way may need a bar then too.
    if (across && !down)
        down = need.height() > room.height() - barHeight;
    if (down && !across)
        across = need.width() > room.width() - barWidth;
    view_ = QSize(std::max(0, room.width() - (down ? barWidth : 0)), std::max(0, room.height() - (across ? barHeight : 0)));
    const QSize whole(across ? need.width() + kWindowPageMargin : view_.width(),
                      down ? need.height() + kWindowPageMargin : view_.height());
    resize(whole);
    const auto range = [](QScrollBar* bar, int whole, int view) {
        bar->setRange(0, std::max(0, whole - view));
        bar->setPageStep(std::max(1, view));
        bar->setSingleStep(std::max(1, view / 20));
    };
    range(across_, whole.width(), view_.width());
    range(down_, whole.height(), view_.height());
    across_->setGeometry(0, view_.height(), view_.width(), barHeight);
    down_->setGeometry(view_.width(), 0, barWidth, view_.height());
    corner_->setGeometry(view_.width(), view_.height(), barWidth, barHeight);
    across_->setVisible(across);
    down_->setVisible(down);
    corner_->setVisible(across && down);
    for (QWidget* w : {static_cast<QWidget*>(across_), static_cast<QWidget*>(down_), corner_})
        w->raise();
    Place();
    fitting_ = false;
}

void WindowPage::BringIntoView(const QWidget&, const QRect& target)
{
    Fit();
    const QRect shown(window_.mapFromGlobal(target.topLeft()), target.size());
    const auto bring = [](QScrollBar* bar, int shift) {
        if (shift != 0 && !bar->isHidden())
            bar->setValue(bar->value() + shift);
    };
    bring(across_, ShiftIntoView(shown.left(), shown.right() + 1, view_.width()));
    bring(down_, ShiftIntoView(shown.top(), shown.bottom() + 1, view_.height()));
}

bool WindowPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_) {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType() && !Own(child))
                FitLater();
        } else if (event->type() == QEvent::Wheel) {
            // The wheel anywhere over the window that no control took scrolls the page: down the
            // bar down, across the bar across (or the only bar there is).
            auto* wheel = static_cast<QWheelEvent*>(event);
            const bool sideways = wheel->angleDelta().x() != 0 || down_->isHidden();
            QScrollBar* bar = sideways ? across_ : down_;
            if (!bar->isHidden())
                return QCoreApplication::sendEvent(bar, event);
        }
        return false;
    }
    // A control of the page moved, sized, shown or hidden: the page may need another size.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (static_cast<QWidget*>(watched)->parentWidget() == this)
            FitLater();
        break;
    default:
        break;
    }
    return false;
}

WindowPage* PageOf(const QWidget& window)
{
    return dynamic_cast<WindowPage*>(
        window.findChild<QWidget*>(QString::fromLatin1(kWindowPageName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void FitControlsToWindow(QWidget& window)
{
    if (!window.isWindow())
        return;
    WindowPage* page = PageOf(window);
    if (!page) {
        const QSize need = ControlsExtent(window);
        if (need.width() <= window.width() && need.height() <= window.height())
            return;
        // The main window lays out what it holds in its own size, and its client area scrolls the
        // child windows.
        if (window.findChild<MdiArea*>())
            return;
        page = new WindowPage(window);
    }
    page->Fit();
}

QScrollBar* WindowScrollBar(const QWidget& window, Qt::Orientation orientation)
{
    const WindowPage* page = PageOf(window);
    QScrollBar* bar = page ? page->Bar(orientation) : nullptr;
    return bar && !bar->isHidden() ? bar : nullptr;
}

}  // namespace platform
