#pragma once
// The window's own scroll bars: the value model of a scroll-bar control (Min, Max, Value,
// SmallChange, LargeChange) over the platform's page model (minimum, maximum, page, position,
// the position kept within minimum .. maximum - page + 1), shown as two 17-pixel bars at the
// right and bottom edge of the window, outside its client area. The window's scroll, wheel and
// bar-press messages become the events ScrollClick, Scroll, Change and MouseWheel; they are seen
// through a subclass of the window, after the window's own handling. The bars themselves only
// show the page model and turn what the user does with them into those messages to the window.

#include "platform/ui/Subclasser.h"

#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <array>

class QWidget;

namespace lorvax {

// Window messages the bars react to.
enum ScrollMessage : int {
    WM_HSCROLL = 0x114,
    WM_VSCROLL = 0x115,
    WM_MOUSEWHEEL = 0x20A,
    WM_NCLBUTTONDOWN = 0xA1,
    WM_NCRBUTTONDOWN = 0xA4,
    WM_NCMBUTTONDOWN = 0xA7,
};
enum ScrollRequest : int {
    SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8,
};
enum HitTestCode : int { HTHSCROLL = 6, HTVSCROLL = 7 };

class Scrollbars : public QObject, public platform::ISubclass {
    Q_OBJECT
public:
    static constexpr int kBarSize = 17;

    Scrollbars();
    ~Scrollbars() override;

    // Attaches to the window: makes its bars and subclasses it for the scroll, wheel and bar-press
    // messages. Nothing happens for no window or when a window is subclassed already; when the
    // subclass fails the bars show and can be set, but the user's scrolling raises nothing.
    void Create(QWidget* window);
    // Detaches: ends the subclass and removes the bars.
    void Terminate();
    QWidget* Window() const { return window_; }

    bool Visible(int eBar) const { return bars_[Bar(eBar)].visible; }
    void SetVisible(int eBar, bool bState);
    bool Enabled(int eBar) const { return bars_[Bar(eBar)].enabled; }
    void SetEnabled(int eBar, bool bEnabled);
    int SmallChange(int eBar) const { return bars_[Bar(eBar)].smallChange; }
    void SetSmallChange(int eBar, int v) { bars_[Bar(eBar)].smallChange = v; }
    int Min(int eBar) const { return bars_[Bar(eBar)].min; }
    void SetMin(int eBar, int iMin);
    int Max(int eBar) const { return bars_[Bar(eBar)].max - bars_[Bar(eBar)].page; }
    void SetMax(int eBar, int iMax);
    int Value(int eBar) const { return bars_[Bar(eBar)].pos; }
    void SetValue(int eBar, int iValue);
    int LargeChange(int eBar) const { return bars_[Bar(eBar)].page; }
    void SetLargeChange(int eBar, int iLargeChange);
    int Orientation() const { return orientation_; }
    void SetOrientation(int eOrientation);
    int Style() const { return 0; }
    void SetStyle(int) {}   // flat bars do not exist here: the style stays 0
    bool CanBeFlat() const { return false; }
    int WheelLines() const { return wheelLines_; }
    void SetWheelLines(int lines) { wheelLines_ = lines > 0 ? lines : 3; }

    // The platform's raw page model of a bar (minimum, maximum, page, position).
    struct Info {
        int min = 0;
        int max = 100;
        int page = 0;
        int pos = 0;
    };
    Info RawInfo(int eBar) const;

    // The subclass callback: the listed messages after the window's own handling.
    void WndProc(bool bBefore, bool& bHandled, qint32& lReturn, platform::HWND lng_hWnd, unsigned uMsg,
                 quint32 wParam, qint32 lParam, qint32& lParamUser) override;

    // The bars' widgets (for the window's layout and for tests).
    QScrollBar* BarWidget(int eBar) const { return widgets_[Bar(eBar)]; }

signals:
    void ScrollClick(int& eBar, int& eButton);
    void Scroll(int& eBar);
    void Change(int& eBar);
    void MouseWheel(int& eBar, int& lAmount);
    // A bar was shown or hidden: the window's client area changed.
    void BarsChanged();

private:
    struct BarState : Info {
        int smallChange = 1;
        bool enabled = false;
        bool visible = false;
        int lastReported = 0;
    };
    static int Bar(int eBar) { return eBar == 1 ? 1 : 0; }
    void SetPos(int eBar, int pos);
    void Mirror(int eBar);
    void ReportChange(int eBar, bool scroll);
    // One message; true when its result becomes 1 (a wheel turn that scrolled).
    bool ISubclass_WndProc(unsigned uMsg, quint32 wParam);

    QPointer<QWidget> window_;
    std::array<BarState, 2> bars_;
    std::array<QPointer<QScrollBar>, 2> widgets_;
    int orientation_ = 2;
    int wheelLines_ = 3;
    platform::Subclasser subclasser_;
    bool subclassed_ = false;
};

}  // namespace lorvax
