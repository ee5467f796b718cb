#include "listview/control/Scrollbars.h"

#include "platform/ui/Window.h"

#include <QAbstractSlider>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace lorvax {

namespace {

// One of the window's own bars. It plays the system's part: what the user does with it reaches
// the window as the window's messages (scroll requests, wheel turns, non-client button presses),
// and it shows the page model its owner keeps, never a value of its own.
class WindowBar final : public QScrollBar {
public:
    WindowBar(int eBar, QWidget* window) : QScrollBar(eBar == 1 ? Qt::Vertical : Qt::Horizontal, window), bar_(eBar)
    {
        setObjectName(eBar == 1 ? QStringLiteral("VerticalBar") : QStringLiteral("HorizontalBar"));
        setFocusPolicy(Qt::NoFocus);
        hide();
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
    }

    // Shows the owner's page model (the position runs from min to max - page + 1).
    void Show(int min, int max, int page, int smallChange, int pos, bool enabled)
    {
        shown_ = pos;
        setRange(min, std::max(min, max - std::max(page - 1, 0)));
        setPageStep(std::max(page, 1));
        setSingleStep(std::max(smallChange, 1));
        setValue(pos);
        setEnabled(enabled);
    }

protected:
    // A disabled bar shows its arrows and track but no thumb, as the system draws it.
    void paintEvent(QPaintEvent* event) override
    {
        if (isEnabled()) {
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SubControls(QStyle::SC_All);
        option.subControls &= ~QStyle::SubControls(QStyle::SC_ScrollBarSlider);
        QPainter painter(this);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        // A wheel turn over a bar is the window's wheel message.
        const QPoint p = event->globalPosition().toPoint();
        const quint32 delta = quint16(qint16(event->angleDelta().y()));
        if (delta != 0)
            Send(WM_MOUSEWHEEL, delta << 16, platform::MakePointParam(p.x(), p.y()));
        event->accept();
    }

    // The bars are the window's non-client area: a disabled bar still takes the mouse (a press is
    // still the window's non-client press, the wheel still the window's wheel), so that nothing
    // of it reaches the window's client area beneath.
    bool event(QEvent* event) override
    {
        if (!isEnabled()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress: Pressed(static_cast<QMouseEvent*>(event)); return true;
            case QEvent::Wheel: wheelEvent(static_cast<QWheelEvent*>(event)); return true;
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: event->accept(); return true;
            default: break;
            }
        }
        return QScrollBar::event(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPointer<QScrollBar> alive(this);
        Pressed(event);
        // The middle button does nothing on the window's bars.
        if (alive && event->button() != Qt::MiddleButton)
            QScrollBar::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPointer<QScrollBar> alive(this);
        QScrollBar::mouseReleaseEvent(event);
        if (alive && event->button() == Qt::LeftButton)
            Send(BarMessage(), SB_ENDSCROLL, 0);
    }

private:
    // The window's non-client press on this bar.
    void Pressed(QMouseEvent* event)
    {
        unsigned msg = 0;
        switch (event->button()) {
        case Qt::LeftButton: msg = WM_NCLBUTTONDOWN; break;
        case Qt::RightButton: msg = WM_NCRBUTTONDOWN; break;
        case Qt::MiddleButton: msg = WM_NCMBUTTONDOWN; break;
        default: return;
        }
        const QPoint p = event->globalPosition().toPoint();
        Send(msg, bar_ == 1 ? HTVSCROLL : HTHSCROLL, platform::MakePointParam(p.x(), p.y()));
        event->accept();
    }

    unsigned BarMessage() const { return bar_ == 1 ? WM_VSCROLL : WM_HSCROLL; }

    void Send(unsigned msg, quint32 wParam, qint32 lParam)
    {
        if (QWidget* window = parentWidget())
            platform::SendMessage(platform::WindowHandle(window), msg, wParam, lParam);
    }

    void OnAction(int action)
    {
        const int code = platform::ScrollRequestOfSliderAction(action);
        if (code < 0)
            return;
        // The request's high word carries the thumb's position, as far as 16 bits hold it; the
        // owner reads the whole tracking position from the bar.
        const quint32 track = code == SB_THUMBTRACK ? quint32(quint16(sliderPosition())) << 16 : 0u;
        const QPointer<QScrollBar> alive(this);
        Send(BarMessage(), quint32(code) | track, 0);
        // The bar shows the owner's value, not the one it computed itself (also when nobody
        // handled the request).
        if (alive)
            setSliderPosition(shown_);
    }

    int bar_;
    int shown_ = 0;
};

}  // namespace

Scrollbars::Scrollbars() = default;

Scrollbars::~Scrollbars() { Terminate(); }

void Scrollbars::Create(QWidget* window)
{
    if (!window || subclassed_)
        return;
    Terminate();
    window_ = window;
    for (int b = 0; b < 2; ++b) {
        widgets_[size_t(b)] = new WindowBar(b, window);
        Mirror(b);
    }
    const platform::HWND hWnd = platform::WindowHandle(window);
    if (subclasser_.Subclass(hWnd, this, 0, true)) {
        subclassed_ = true;
        for (const unsigned msg : {WM_HSCROLL, WM_VSCROLL, WM_MOUSEWHEEL, WM_NCLBUTTONDOWN, WM_NCMBUTTONDOWN,
                                   WM_NCRBUTTONDOWN})
            subclasser_.AddMsg(hWnd, qint32(msg), platform::Subclasser::MSG_AFTER);
        SetWheelLines(QGuiApplication::styleHints()->wheelScrollLines());
    }
}

void Scrollbars::Terminate()
{
    if (!window_)
        return;
    if (subclassed_) {
        subclassed_ = false;
        subclasser_.UnSubclass(platform::WindowHandle(window_));
    }
    for (auto& w : widgets_)
        delete w.data();
    window_ = nullptr;
}

Scrollbars::Info Scrollbars::RawInfo(int eBar) const { return bars_[Bar(eBar)]; }

void Scrollbars::SetPos(int eBar, int pos)
{
    BarState& s = bars_[Bar(eBar)];
    const int top = s.max - std::max(s.page - 1, 0);
    s.pos = std::clamp(pos, s.min, std::max(s.min, top));
    Mirror(eBar);
}

void Scrollbars::Mirror(int eBar)
{
    auto* bar = static_cast<WindowBar*>(widgets_[Bar(eBar)].data());
    if (!bar)
        return;
    const BarState& s = bars_[Bar(eBar)];
    bar->Show(s.min, s.max, s.page, s.smallChange, s.pos, s.enabled);
}

void Scrollbars::SetOrientation(int eOrientation)
{
    orientation_ = eOrientation;
    SetVisible(0, eOrientation == 0 || eOrientation == 2);
    SetVisible(1, eOrientation == 1 || eOrientation == 2);
}

void Scrollbars::SetVisible(int eBar, bool bState)
{
    BarState& s = bars_[Bar(eBar)];
    const bool changed = s.visible != bState;
    s.visible = bState;
    if (QScrollBar* bar = widgets_[Bar(eBar)])
        bar->setVisible(bState);
    if (changed)
        emit BarsChanged();
}

void Scrollbars::SetEnabled(int eBar, bool bEnabled)
{
    bars_[Bar(eBar)].enabled = bEnabled;
    Mirror(eBar);
}

void Scrollbars::SetMin(int eBar, int iMin)
{
    BarState& s = bars_[Bar(eBar)];
    const int max = Max(eBar), large = LargeChange(eBar);
    s.min = iMin;
    s.max = max + large;
    SetPos(eBar, s.pos);
}

void Scrollbars::SetMax(int eBar, int iMax)
{
    BarState& s = bars_[Bar(eBar)];
    s.max = iMax + s.page;
    SetPos(eBar, s.pos);
    ReportChange(eBar, false);
}

void Scrollbars::SetValue(int eBar, int iValue)
{
    if (iValue == Value(eBar))
        return;
    SetPos(eBar, iValue);
    ReportChange(eBar, false);
}

void Scrollbars::SetLargeChange(int eBar, int iLargeChange)
{
    BarState& s = bars_[Bar(eBar)];
    s.max += iLargeChange - s.page;
    s.page = iLargeChange;
    SetPos(eBar, s.pos);
}

void Scrollbars::ReportChange(int eBar, bool scroll)
{
    BarState& s = bars_[Bar(eBar)];
    if (s.pos == s.lastReported)
        return;
    s.lastReported = s.pos;
    int bar = eBar;
    if (scroll)
        emit Scroll(bar);
    else
        emit Change(bar);
}

void Scrollbars::WndProc(bool bBefore, bool&, qint32& lReturn, platform::HWND, unsigned uMsg, quint32 wParam, qint32,
                         qint32&)
{
    if (!bBefore && ISubclass_WndProc(uMsg, wParam))
        lReturn = 1;
}

bool Scrollbars::ISubclass_WndProc(unsigned uMsg, quint32 wParam)
{
    switch (uMsg) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN: {
        int button = uMsg == WM_NCLBUTTONDOWN ? 1 : 2;
        int bar;
        if (wParam == HTHSCROLL)
            bar = 0;
        else if (wParam == HTVSCROLL)
            bar = 1;
        else
            return false;
        emit ScrollClick(bar, button);
        return false;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const int eBar = uMsg == WM_VSCROLL ? 1 : 0;
        const int code = int(wParam & 0xFFFF);
        const int v = Value(eBar);
        auto set = [&](int value, bool scroll) {
            if (value != v) {
                SetPos(eBar, value);
                ReportChange(eBar, scroll);
            }
        };
        switch (code) {
        case SB_LINEUP: set(std::max(v - SmallChange(eBar), Min(eBar)), false); break;
        case SB_LINEDOWN: set(std::min(v + SmallChange(eBar), Max(eBar) + 1), false); break;
        case SB_PAGEUP: set(v - LargeChange(eBar), false); break;
        case SB_PAGEDOWN: set(v + LargeChange(eBar), false); break;
        case SB_THUMBTRACK: {
            // The whole tracking position is read from the bar; the message's high word is
            // only its low 16 bits.
            const QScrollBar* bar = widgets_[Bar(eBar)];
            set(bar ? bar->sliderPosition() : int(wParam >> 16), true);
            break;
        }
        case SB_TOP: set(Min(eBar), false); break;
        case SB_BOTTOM: set(Max(eBar), false); break;
        case SB_ENDSCROLL: ReportChange(eBar, false); break;
        default: break;
        }
        return false;
    }
    case WM_MOUSEWHEEL: {
        const int delta = int(qint16(quint16(wParam >> 16)));
        int amount = -(delta / 120) * wheelLines_ * SmallChange(1);
        int bar = 1;
        emit MouseWheel(bar, amount);
        if (amount != 0 && Visible(bar) && Enabled(bar)) {
            SetPos(bar, Value(bar) + amount);
            ReportChange(bar, false);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace lorvax
