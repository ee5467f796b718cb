#pragma once
// Window subclassing: an owner sees chosen messages of a window before and after the window's
// own handling, and may end a message or change its result. Built on the message hook
// (MessageHook.h): each subclassed window gets one link on top of its chain.
//
//     Subclasser sc;
//     sc.Subclass(WindowHandle(list), &scrollBars);                // an ISubclass
//     sc.AddMsg(WindowHandle(list), WM_VSCROLL, Subclasser::MSG_AFTER);
//     ...
//     sc.UnSubclass(WindowHandle(list));                           // or Terminate()
//
// For each subclassed window the subclasser keeps a table of messages to report before the
// window's own handling and one of messages to report after it, each of at most MSG_TABLE_SIZE
// numbers or MSG_ALL, the callback and a user value (lParamUser). A message listed before runs
// WndProc(true, bHandled = false, lReturn = 0, ...); unless bHandled was set, the window (and the
// subclasses installed before this one) handle it and lReturn takes their result; a message
// listed after then runs WndProc(false, ...) with that result, which the callback may change.
//
// Misuse is reported with ReportError (LogEvent.h): the event-log entry
// "<type name>.<routine>: <message>" and a box "<message>." titled "Error in <type name>.<routine>",
// with the exclamation icon; the call then does nothing (Subclass returns false, the lookups
// read 0). Routines: the start ("gb_Subclass"), the end ("UnSubclass", or the name the owner
// gives), "MapWindow", "AddMsgEntry" and "DelMsgEntry".
//
// UnSubclass stops the callbacks at once and takes the window's link out of its chain when the
// next message has passed it and no message of the window is in progress below it, so it is safe
// from inside a callback or from inside the window's own handling. Only that link goes: a
// subclass installed later on the same window keeps its messages. The subclasser holds its
// callback without owning it: end the subclass (UnSubclass or Terminate) before the callback goes.

#include "platform/ui/MessageHook.h"
#include "platform/ui/Window.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// The callback interface; its own WndProc does nothing.
class ISubclass {
public:
    virtual ~ISubclass() = default;
    virtual void WndProc(bool bBefore, bool& bHandled, qint32& lReturn, HWND lng_hWnd, unsigned uMsg, quint32 wParam,
                         qint32 lParam, qint32& lParamUser)
    {
    }
};

class Subclasser {
public:
    static constexpr int MSG_TABLE_SIZE = 32;
    static constexpr qint32 MSG_ALL = -1;
    // The When bits of AddMsg and DelMsg.
    enum When : int {
        MSG_BEFORE = 1,
        MSG_AFTER = 2,
        MSG_BEFORE_AND_AFTER = 3,
    };
    // A callback that is a method of the owner (the form the controls use).
    using Callback = std::function<void(bool bBefore, bool& bHandled, qint32& lReturn, HWND lng_hWnd, unsigned uMsg,
                                        quint32 wParam, qint32 lParam, qint32& lParamUser)>;

    // typeName names the owner in reports; unSubclassRoutine is the routine name of UnSubclass's
    // own report.
    explicit Subclasser(const QString& typeName = QStringLiteral("Subclasser"),
                        const QString& unSubclassRoutine = QStringLiteral("UnSubclass"));
    // Terminate.
    ~Subclasser();
    Subclasser(const Subclasser&) = delete;
    Subclasser& operator=(const Subclasser&) = delete;

    // Starts the subclass of a window of this program with empty tables. Fails with a report
    // when the handle is no window ("Invalid window handle"), when no callback is given
    // ("Callback method not found") or when this subclasser already subclasses the window
    // ("Window handle is already subclassed"). bIdeSafety is accepted and has no effect here.
    bool Subclass(HWND lng_hWnd, ISubclass* oCallback, qint32 lParamUser = 0, bool bIdeSafety = true);
    bool Subclass(HWND lng_hWnd, Callback callback, qint32 lParamUser = 0, bool bIdeSafety = true);
    // Ends the subclass of the window (see above). A window this subclasser does not subclass is
    // reported; when other windows are subclassed it then raises error 5 (invalid procedure call)
    // to the caller.
    void UnSubclass(HWND lng_hWnd);
    // Lists (AddMsg) or unlists (DelMsg) uMsg, or with MSG_ALL every message, in the before
    // table, the after table or both (When). A full table reports an overflow and stays as it is;
    // unlisting a message that is not listed is reported.
    void AddMsg(HWND lng_hWnd, qint32 uMsg, int When = MSG_AFTER);
    void DelMsg(HWND lng_hWnd, qint32 uMsg, int When = MSG_AFTER);
    // The window's handling of the message without this subclass's callbacks (the subclasses
    // installed before this one and the window itself); 0 when the window is not subclassed here.
    qint32 CallOrigWndProc(HWND lng_hWnd, unsigned uMsg, quint32 wParam, qint32 lParam);
    // The window's user value; 0 when the window is not subclassed here.
    qint32 lParamUser(HWND lng_hWnd);
    void SetlParamUser(HWND lng_hWnd, qint32 value);
    // Ends the subclass of every window, the last subclassed first, and forgets them all.
    void Terminate();

    // Whether the window is subclassed here (no report).
    bool IsSubclassed(HWND lng_hWnd) const;

private:
    struct Table {
        qint32 count = 0;                         // 0 none, 1..32 entries in use, MSG_ALL every message
        std::array<qint32, MSG_TABLE_SIZE> entry{};   // entry[i] is entry i + 1; 0 is a free slot
        bool Lists(unsigned uMsg) const;
    };
    class Link;
    struct Window {
        HWND hWnd;
        std::shared_ptr<Link> link;
    };

    bool Start(HWND lng_hWnd, Callback callback, qint32 lParamUser);
    // The window's entry; reports (routine "MapWindow") and returns nullptr when there is none.
    Window* MapWindow(HWND lng_hWnd);
    void AddMsgEntry(HWND lng_hWnd, Table& table, qint32 uMsg);
    void DelMsgEntry(HWND lng_hWnd, Table& table, qint32 uMsg);
    void Report(const QString& routine, const QString& message) const;

    QString typeName_;
    QString unSubclassRoutine_;
    bool mapExists_ = false;
    std::vector<Window> windows_;   // in the order subclassed
};

}  // namespace platform
