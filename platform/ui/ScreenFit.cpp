#include "platform/ui/ScreenFit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform {

QRect FitWindowFrame(const QRect& frame, const QRect& client, const QRect& room, const QSize& minimum)
{
    const int across = frame.width() - client.width(), down = frame.height() - client.height();
    const QSize size(std::max(minimum.width(), std::min(client.width(), room.width() - across)),
                     std::max(minimum.height(), std::min(client.height(), room.height() - down)));
    const int x = std::max(room.left(), std::min(frame.left(), room.left() + room.width() - (size.width() + across)));
    const int y = std::max(room.top(), std::min(frame.top(), room.top() + room.height() - (size.height() + down)));
    return {QPoint(x, y), size};
}

void FitIntoScreen(QWidget& window)
{
    if (!window.isWindow() || !window.screen())
        return;
    const QRect frame = window.frameGeometry();
    const QRect fitted = FitWindowFrame(frame, window.geometry(), window.screen()->availableGeometry(),
                                        window.minimumSize());
    if (fitted.size() != window.size())
        window.resize(fitted.size());
    if (fitted.topLeft() != frame.topLeft())
        window.move(fitted.topLeft());  // a top-level window's move places its frame
}

ScreenFit::ScreenFit(QWidget& window, std::function<void()> fit) : window_(window), fit_(std::move(fit))
{
    check_.setInterval(kCheckMs);
    QObject::connect(&check_, &QTimer::timeout, &window_, [this] { Check(); });
}

void ScreenFit::Fit()
{
    if (fit_)
        fit_();
    else
        FitIntoScreen(window_);
}

void ScreenFit::Shown()
{
    if (!window_.isWindow())
        return;
    Fit();
    checks_ = 0;
    if (window_.frameGeometry() == window_.geometry())
        check_.start();
    else
        check_.stop();
}

void ScreenFit::Check()
{
    if (!window_.isVisible()) {
        check_.stop();
    } else if (window_.frameGeometry() != window_.geometry()) {
        check_.stop();
        Fit();
    } else if (++checks_ >= kChecks) {
        check_.stop();
    }
}

}  // namespace platform
