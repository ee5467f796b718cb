#pragma once
// Whether a widget shows on the screen: shown, its window neither minimised nor hidden by the
// window system, some of it neither cut off by its parents nor covered by other widgets of its
// window, nor by other windows. On X the windows over it are those the X server stacks above its
// window (any program's); elsewhere those of this program that stay above it: modal windows,
// windows kept on top, its own dialogs and a window of this program that is active instead of it.
//
// InView follows the widget's and its window's show, hide, state and exposure, the activation of
// windows, and, while the widget is in view or covered, looks again each second for windows that
// came over it or went without telling the program (another program's).

#include <QObject>
#include <QPointer>
#include <QRegion>

class QWidget;
class QWindow;

namespace platform {

class Timer;

// The parts of the screen (global coordinates of the widget's screen, in its pixels) that windows
// above the top-level window cover.
QRegion CoveredByWindowsAbove(const QWidget& window);

class InViewWatch : public QObject {
    Q_OBJECT
public:
    explicit InViewWatch(QWidget* widget);
    ~InViewWatch() override;
    InViewWatch(const InViewWatch&) = delete;
    InViewWatch& operator=(const InViewWatch&) = delete;

    bool InView() const { return inView_; }
    // Looks again now; raises Changed when the answer differs.
    void Check();

signals:
    void Changed(bool inView);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool LooksInView();
    void Follow();
    // Moves the event filter from what `held` holds to `now`.
    template <typename Watched>
    void Watch(QPointer<Watched>& held, Watched* now);
    void CheckSoon();

    QPointer<QWidget> widget_;
    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    Timer* poll_ = nullptr;
    bool inView_ = false;
    bool checkPending_ = false;
};

}  // namespace platform
