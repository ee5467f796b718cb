/*
 * Hooks windows so that a callback sees chosen messages before or after their normal handling.
 * Start makes a Link per window and hands it to MessageHook; windows_ keeps the same Link, so
 * later edits of its tables, user value or callback reach it through the handle. A window must be
 * subclassed before messages are added, deleted or passed on, since those calls look it up with
 * MapWindow, which reports a failed lookup. Terminate, also run by the destructor, undoes whatever
 * is still subclassed.
 */
#include "platform/ui/Subclasser.h"

#include "platform/runtime/LogEvent.h"
#include "platform/runtime/RunError.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace platform {

// A negative count stands for every message, whatever the entries hold.
bool Subclasser::Table::Lists(unsigned uMsg) const
{
    if (count < 0)
        return true;
    // Entries are signed and message numbers unsigned, so the cast lets numbers from &H80000000 up
    // match.
    for (int i = 0; i < count; ++i)
        if (quint32(entry[size_t(i)]) == uMsg)
            return true;
    return false;
}

// One subclassed window: its tables, callback and user value, as a link of the window's hook.
class Subclasser::Link final : public HookLink {
public:
    Link(QWidget* widget, Callback callback, qint32 user) : widget(widget), callback(std::move(callback)), user(user) {}

    bool ListsBefore(unsigned uMsg) const override { return before.Lists(uMsg); }
    bool ListsAfter(unsigned uMsg) const override { return after.Lists(uMsg); }
    void ListedNumbers(std::vector<unsigned>& numbers, bool& all) const override
    {
        // Slots holding 0 were freed by DelMsgEntry and are left out. A number in both tables is
        // given twice.
        for (const Table* t : {&before, &after}) {
            if (t->count < 0)
                all = true;
            for (int i = 0; i < t->count; ++i)
                if (t->entry[size_t(i)] != 0)
                    numbers.push_back(quint32(t->entry[size_t(i)]));
        }
    }
    // The callback gets user by reference: what it writes there is kept for the next message and
    // read by lParamUser.
    void Message(bool bBefore, bool& bHandled, qint32& lReturn, HWND hWnd, unsigned uMsg, quint32 wParam,
                 qint32 lParam) override
    {
        if (callback)
            callback(bBefore, bHandled, lReturn, hWnd, uMsg, wParam, lParam, user);
    }

    // Turns null when the widget is destroyed, while the entry in windows_ stays until UnSubclass.
    QPointer<QWidget> widget;
    Callback callback;
    qint32 user = 0;
    Table before;
    Table after;
};

Subclasser::Subclasser(const QString& typeName, const QString& unSubclassRoutine)
    : typeName_(typeName), unSubclassRoutine_(unSubclassRoutine)
{
}

Subclasser::~Subclasser()
{
    Terminate();
}

void Subclasser::Report(const QString& routine, const QString& message) const
{
    ReportError(typeName_, routine, message);
}

bool Subclasser::Subclass(HWND lng_hWnd, ISubclass* oCallback, qint32 lParamUser, bool bIdeSafety)
{
    Callback callback;
    // Only the pointer is captured, so the object must outlive the subclassing. A null one leaves
    // callback empty, which Start reports and refuses.
    if (oCallback)
        callback = [oCallback](bool bBefore, bool& bHandled, qint32& lReturn, HWND hWnd, unsigned uMsg, quint32 wParam,
                               qint32 lParam, qint32& user) {
            oCallback->WndProc(bBefore, bHandled, lReturn, hWnd, uMsg, wParam, lParam, user);
        };
    return Start(lng_hWnd, std::move(callback), lParamUser);
}

bool Subclasser::Subclass(HWND lng_hWnd, Callback callback, qint32 lParamUser, bool bIdeSafety)
{
    return Start(lng_hWnd, std::move(callback), lParamUser);
}

bool Subclasser::Start(HWND lng_hWnd, Callback callback, qint32 lParamUser)
{
    static const QString routine = QStringLiteral("gb_Subclass");
    QWidget* widget = WidgetFromHandle(lng_hWnd);
    if (!widget) {
        Report(routine, QStringLiteral("Invalid window handle"));
        return false;
    }
    // Set before the callback is checked: even after a refusal there, MapWindow reports the handle
    // as not subclassed, and UnSubclass throws.
    mapExists_ = true;
    if (!callback) {
        Report(routine, QStringLiteral("Callback method not found"));
        return false;
    }
    if (IsSubclassed(lng_hWnd)) {
        Report(routine, QStringLiteral("Window handle is already subclassed"));
        return false;
    }
    auto link = std::make_shared<Link>(widget, std::move(callback), lParamUser);
    windows_.push_back({lng_hWnd, link});
    MessageHook::Attach(widget, link);
    return true;
}

bool Subclasser::IsSubclassed(HWND lng_hWnd) const
{
    return std::any_of(windows_.begin(), windows_.end(), [lng_hWnd](const Window& w) { return w.hWnd == lng_hWnd; });
}

// The pointer returned leads into windows_ and holds only until an entry is added or removed.
Subclasser::Window* Subclasser::MapWindow(HWND lng_hWnd)
{
    static const QString routine = QStringLiteral("MapWindow");
    if (!mapExists_) {
        Report(routine, QStringLiteral("No window is subclassed yet"));
        return nullptr;
    }
    for (Window& w : windows_)
        if (w.hWnd == lng_hWnd)
            return &w;
    Report(routine, QStringLiteral("Window handle isn't subclassed"));
    return nullptr;
}

// Before any window was subclassed an unknown handle is only reported; later it is reported by
// MapWindow and also raises error 5.
void Subclasser::UnSubclass(HWND lng_hWnd)
{
    if (!mapExists_) {
        Report(unSubclassRoutine_, QStringLiteral("Window handle isn't subclassed"));
        return;
    }
    Window* w = MapWindow(lng_hWnd);
    if (!w)
        throw RunError(5);   // the removal of a key that is not there
    // This copy keeps the link alive once its entry is erased, when w no longer points to it.
    const std::shared_ptr<Link> link = w->link;
    // With empty tables the link lists no message any more, even for a holder that still has it.
    link->before = Table();
    link->after = Table();
    windows_.erase(windows_.begin() + (w - windows_.data()));
    MessageHook::Release(link->widget.data(), link);
}

void Subclasser::AddMsg(HWND lng_hWnd, qint32 uMsg, int When)
{
    Window* w = MapWindow(lng_hWnd);
    if (!w)
        return;
    const std::shared_ptr<Link> link = w->link;
    // When is a set of bits: with both set, the message goes into both tables.
    if (When & MSG_BEFORE)
        AddMsgEntry(lng_hWnd, link->before, uMsg);
    if (When & MSG_AFTER)
        AddMsgEntry(lng_hWnd, link->after, uMsg);
    MessageHook::TablesChanged(link->widget.data());
}

void Subclasser::DelMsg(HWND lng_hWnd, qint32 uMsg, int When)
{
    Window* w = MapWindow(lng_hWnd);
    if (!w)
        return;
    const std::shared_ptr<Link> link = w->link;
    if (When & MSG_BEFORE)
        DelMsgEntry(lng_hWnd, link->before, uMsg);
    if (When & MSG_AFTER)
        DelMsgEntry(lng_hWnd, link->after, uMsg);
    MessageHook::TablesChanged(link->widget.data());
}

void Subclasser::AddMsgEntry(HWND, Table& table, qint32 uMsg)
{
    // Comes before the size check, so even a full table can be switched to every message.
    if (uMsg == MSG_ALL) {
        table.count = MSG_ALL;
        return;
    }
    if (table.count >= MSG_TABLE_SIZE) {
        Report(QStringLiteral("AddMsgEntry"),
               QStringLiteral("Message table overflow. Raise MSG_TABLE_SIZE or use MSG_ALL in place of single message numbers"));
        return;
    }
    // A free slot or the message itself decides; else the message is appended. A table of every
    // message thereby becomes a table of this one message.
    for (int i = 0; i < table.count; ++i) {
        qint32& e = table.entry[size_t(i)];
        if (e == 0) {
            e = uMsg;
            return;
        }
        if (e == uMsg)
            return;
    }
    // After MSG_ALL the count is negative: the loop above is skipped, n is 0, and adding 15 gives
    // entry[0] = 15 with count 1.
    const int n = std::max(table.count, 0);
    table.entry[size_t(n)] = uMsg;
    table.count = n + 1;
}

void Subclasser::DelMsgEntry(HWND, Table& table, qint32 uMsg)
{
    if (uMsg == MSG_ALL) {
        table.count = 0;
        return;
    }
    for (int i = 0; i < table.count; ++i)
        if (table.entry[size_t(i)] == uMsg) {
            // The count stays, so that entries behind the gap are still reached: 15, 20, 5 less 20
            // becomes 15, 0, 5 with count 3, and the next new message takes the middle slot.
            table.entry[size_t(i)] = 0;
            return;
        }
    // A table of every message also ends here, unchanged, since its negative count skips the loop.
    // Number 15 is reported as &HF.
    Report(QStringLiteral("DelMsgEntry"), QStringLiteral("Message &H") + QString::number(quint32(uMsg), 16).toUpper() +
                                              QStringLiteral(" not found in table"));
}

qint32 Subclasser::CallOrigWndProc(HWND lng_hWnd, unsigned uMsg, quint32 wParam, qint32 lParam)
{
    Window* w = MapWindow(lng_hWnd);
    if (!w)
        return 0;
    // Held for the whole call, since handling the message may lead to UnSubclass of this very
    // window.
    const std::shared_ptr<Link> link = w->link;
    QWidget* widget = link->widget.data();
    if (!widget)
        return 0;
    return MessageHook::CallBelow(widget, link.get(), uMsg, wParam, lParam);
}

qint32 Subclasser::lParamUser(HWND lng_hWnd)
{
    Window* w = MapWindow(lng_hWnd);
    return w ? w->link->user : 0;
}

void Subclasser::SetlParamUser(HWND lng_hWnd, qint32 value)
{
    if (Window* w = MapWindow(lng_hWnd))
        w->link->user = value;
}

void Subclasser::Terminate()
{
    if (!mapExists_)
        return;
    // Each pass erases the last entry, whose handle Start lets in only once, so the loop ends.
    while (!windows_.empty())
        UnSubclass(windows_.back().hWnd);
    // Cleared last, because UnSubclass removes nothing without it. A later Start sets it again.
    mapExists_ = false;
}

}  // namespace platform
