#include "listview/control/Scrollbars.h"

#include <QAbstractSlider>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace lorvax {

Scrollbars::Scrollbars() = default;

Scrollbars::~Scrollbars() { Terminate(); }

void Scrollbars::Create(QWidget* window)
{
    if (!window || window_)
        return;
    window_ = window;
    for (int b = 0; b < 2; ++b) {
        auto* bar = new QScrollBar(b == 1 ? Qt::Vertical : Qt::Horizontal, window);
        bar->setObjectName(b == 1 ? QStringLiteral("VerticalBar") : QStringLiteral("HorizontalBar"));
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        bar->installEventFilter(this);
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, b](int action) { OnAction(b, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this,
                [this, b] { ISubclass_WndProc(b == 1 ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, 0); });
        widgets_[size_t(b)] = bar;
        Mirror(b);
    }
    window->installEventFilter(this);
    wheelLines_ = 3;
}

void Scrollbars::Terminate()
{
    if (!window_)
        return;
    window_->removeEventFilter(this);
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
    QScrollBar* bar = widgets_[Bar(eBar)];
    if (!bar)
        return;
    const BarState& s = bars_[Bar(eBar)];
    mirroring_ = true;
    const int top = std::max(s.min, s.max - std::max(s.page - 1, 0));
    bar->setRange(s.min, top);
    bar->setPageStep(std::max(s.page, 1));
    bar->setSingleStep(std::max(s.smallChange, 1));
    bar->setValue(s.pos);
    bar->setEnabled(s.enabled);
    mirroring_ = false;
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

void Scrollbars::OnAction(int eBar, int action)
{
    if (mirroring_)
        return;
    const int msg = eBar == 1 ? WM_VSCROLL : WM_HSCROLL;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: ISubclass_WndProc(msg, SB_LINEUP, 0); break;
    case QAbstractSlider::SliderSingleStepAdd: ISubclass_WndProc(msg, SB_LINEDOWN, 0); break;
    case QAbstractSlider::SliderPageStepSub: ISubclass_WndProc(msg, SB_PAGEUP, 0); break;
    case QAbstractSlider::SliderPageStepAdd: ISubclass_WndProc(msg, SB_PAGEDOWN, 0); break;
    case QAbstractSlider::SliderToMinimum: ISubclass_WndProc(msg, SB_TOP, 0); break;
    case QAbstractSlider::SliderToMaximum: ISubclass_WndProc(msg, SB_BOTTOM, 0); break;
    case QAbstractSlider::SliderMove: {
        const int track = widgets_[Bar(eBar)]->sliderPosition();
        tracking_ = true;
        ISubclass_WndProc(msg, SB_THUMBTRACK, track);
        tracking_ = false;
        break;
    }
    default:
        return;
    }
    // The bar shows our value, not the one it computed itself.
    if (QScrollBar* bar = widgets_[Bar(eBar)])
        bar->setSliderPosition(Value(eBar));
}

bool Scrollbars::ISubclass_WndProc(int uMsg, qint64 wParam, qint64 lParam)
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
        auto set = [&](int value) {
            if (value != v) {
                SetPos(eBar, value);
                ReportChange(eBar, false);
            }
        };
        switch (code) {
        case SB_LINEUP: set(std::max(v - SmallChange(eBar), Min(eBar))); break;
        case SB_LINEDOWN: set(std::min(v + SmallChange(eBar), Max(eBar) + 1)); break;
        case SB_PAGEUP: set(v - LargeChange(eBar)); break;
        case SB_PAGEDOWN: set(v + LargeChange(eBar)); break;
        case SB_THUMBTRACK: {
            // The tracking position (32 bits, unlike the message's high word).
            const int track = int(lParam);
            if (track != v) {
                SetPos(eBar, track);
                ReportChange(eBar, true);
            }
            break;
        }
        case SB_TOP: set(Min(eBar)); break;
        case SB_BOTTOM: set(Max(eBar)); break;
        case SB_ENDSCROLL: ReportChange(eBar, false); break;
        default: break;
        }
        return false;
    }
    case WM_MOUSEWHEEL: {
        const int delta = int(qint16(quint16((wParam >> 16) & 0xFFFF)));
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

bool Scrollbars::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == window_ || watched == widgets_[0] || watched == widgets_[1])) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        if (delta != 0)
            ISubclass_WndProc(WM_MOUSEWHEEL, qint64(quint16(qint16(delta))) << 16, 0);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == widgets_[0] || watched == widgets_[1])) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const int code = watched == widgets_[1] ? HTVSCROLL : HTHSCROLL;
        if (press->button() == Qt::LeftButton)
            ISubclass_WndProc(WM_NCLBUTTONDOWN, code, 0);
        else if (press->button() == Qt::RightButton)
            ISubclass_WndProc(WM_NCRBUTTONDOWN, code, 0);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lorvax
