#pragma once
// The message hook: a widget's Qt events seen as the window messages of the system, before and
// after the widget's own handling, for window subclassing (Subclasser.h) and the controls that
// watch their own windows.
//
// A hooked widget has one event filter and a chain of links; a link added later sees a message
// first, as a later subclass of a window does. For each event the filter finds its message
// number; a message that some link lists runs, for each link from the top:
//   - the link's before call (bBefore true, bHandled false, lReturn 0) when it lists the message
//     before; bHandled set there ends the message with lReturn as its result: neither the links
//     below nor the widget see it;
//   - the links below, and at the bottom the widget's own handling of the event;
//   - the link's after call (bBefore false, lReturn holding the result from below) when it lists
//     the message after; a changed lReturn becomes the result, bHandled no longer matters.
// Events without a listed number pass to the widget untouched; so does input to a disabled
// widget, which the system does not send. Event filters that were installed on the widget before
// the hook are passed over for listed messages (the hook delivers those to the widget itself).
//
// Numbering of the events (positions in pixels of the widget, MK_* bits of the buttons held
// after the event and of Shift and Ctrl):
//   512 WM_MOUSEMOVE         wParam MK bits, lParam x | y << 16 (listing it turns the widget's
//                            mouse tracking on, so moves without a button held are seen too)
//   513/514/515 left, 516/517/518 right, 519/520/521 middle button down, up, double click: the same
//   522 WM_MOUSEWHEEL        wParam MK bits | delta << 16 (120 a notch), lParam screen x | y << 16
//   675 WM_MOUSELEAVE        the first leave after a TrackMouseEvent request, once per request
//   256 WM_KEYDOWN, 257 WM_KEYUP   wParam the virtual key, lParam 1 | scan code << 16, key up
//                            and repeated keys with bit 30, key up with bit 31
//   258 WM_CHAR              a key press that types a character (Windows-1252 code in wParam),
//                            seen inside WM_KEYDOWN's own handling
//   7 WM_SETFOCUS, 8 WM_KILLFOCUS, 15 WM_PAINT   wParam and lParam 0
//   5 WM_SIZE                lParam width | height << 16
// and a MessageEvent carries any other number (277 WM_VSCROLL, ...) with its result.
//
// A widget may be destroyed inside one of its own messages: the links above it then get no after
// call and nothing touches the widget afterwards.

#include "platform/ui/Window.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace platform {

// A window message of a number that Qt has no event for. The widget's own handling (its
// event() or customEvent()) may set Result.
class MessageEvent : public QEvent {
public:
    MessageEvent(unsigned msg, quint32 wParam, qint32 lParam);
    static QEvent::Type EventType();

    unsigned Msg = 0;
    quint32 WParam = 0;
    qint32 LParam = 0;
    qint32 Result = 0;
};

// One link of a widget's chain.
class HookLink {
public:
    virtual ~HookLink() = default;
    // Whether the link takes part in the message before, or after, what lies below it.
    virtual bool ListsBefore(unsigned uMsg) const = 0;
    virtual bool ListsAfter(unsigned uMsg) const = 0;
    // Every number the link lists in either phase, or all true when it lists every message; the
    // hook asks again after TablesChanged.
    virtual void ListedNumbers(std::vector<unsigned>& numbers, bool& all) const = 0;
    // The call for a listed message.
    virtual void Message(bool bBefore, bool& bHandled, qint32& lReturn, HWND hWnd, unsigned uMsg, quint32 wParam,
                         qint32 lParam) = 0;

private:
    friend class MessageHook;
    int active_ = 0;         // messages passing below this link now
    bool released_ = false;  // to leave the chain when no message passes below it
};

class MessageHook : public QObject {
    Q_OBJECT
public:
    // Puts link on top of the widget's chain (the hook is installed with the first link).
    static void Attach(QWidget* widget, std::shared_ptr<HookLink> link);
    // Takes link out of the chain. It makes no more calls at once, and leaves the chain when the
    // next message has passed it with no other message of the widget in progress below it. Only
    // this link goes; the links above it keep their place and their messages.
    static void Release(QWidget* widget, const std::shared_ptr<HookLink>& link);
    // The links in the widget's chain (released ones that have not left yet included).
    static int LinkCount(const QWidget* widget);
    // Links call this when the messages they list change.
    static void TablesChanged(QWidget* widget);
    // Runs a message through the links below link and the widget's own handling, as the window
    // procedure that link replaced would (the message becomes the Qt event MakeMessageEvent
    // gives); returns its result. 0 when the widget has no hook.
    static qint32 CallBelow(QWidget* widget, const HookLink* link, unsigned uMsg, quint32 wParam, qint32 lParam);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Chain = std::vector<std::shared_ptr<HookLink>>;
    explicit MessageHook(QWidget* widget);
    static MessageHook* Find(const QWidget* widget);
    bool Listed(unsigned uMsg);
    void RebuildListed();
    void DropReleased();
    qint32 Dispatch(unsigned uMsg, quint32 wParam, qint32 lParam, const std::function<qint32()>& own);
    // The message through the lowest n links of chain, then own.
    static qint32 Run(const Chain& chain, size_t n, HWND hWnd, unsigned uMsg, quint32 wParam, qint32 lParam,
                      const std::function<qint32()>& own, const QPointer<QWidget>& alive);

    QWidget* widget_;
    Chain links_;                // bottom first
    std::vector<bool> listed_;   // by message number, below a limit
    QSet<unsigned> listedHigh_;  // the numbers listed above it
    bool listAll_ = false;       // some link lists every message
    bool listedDirty_ = true;
    bool released_ = false;      // released links wait to leave
    bool trackLeave_ = false;

    friend bool TrackMouseEvent(HWND hWnd);
};

// The Qt event of a window message, for sending it to widget: mouse messages become mouse events
// at the point of lParam with the buttons and keys of wParam, WM_KEYDOWN and WM_KEYUP key events
// (PostMessage in Window.h), WM_SETFOCUS, WM_KILLFOCUS, WM_PAINT and WM_SIZE the matching events,
// any other number a MessageEvent.
std::unique_ptr<QEvent> MakeMessageEvent(QWidget* widget, unsigned uMsg, quint32 wParam, qint32 lParam);

// TrackMouseEvent with TME_LEAVE: the widget's next leave is reported as WM_MOUSELEAVE (once).
// Returns false for no window.
bool TrackMouseEvent(HWND hWnd);

}  // namespace platform
