/*
 * Lets a chain of links see a widget's Qt events as Windows-style messages, before and after the
 * widget handles them. The hook is a child object and event filter of the widget: it turns an
 * event into a message number with wParam and lParam, passes it through the links from the newest
 * to the oldest, and delivers the event to the widget itself at the bottom. Merged tables of the
 * numbers the links list let unwanted events go straight on to Qt. A released link is only flagged
 * at first and dropped when no message is running below it, and every run works on a copy of the
 * chain, so links may come and go, or the widget may die, during a message. MakeMessageEvent goes
 * the other way and builds a Qt event from a message.
 */
#include "platform/ui/MessageHook.h"

#include "platform/runtime/Ansi.h"
#include "platform/ui/UserControl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

// Message numbers below this limit are looked up in a table, higher ones in a set.
constexpr unsigned kListedLimit = 1024;

quint32 MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    quint32 bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        bits |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        bits |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        bits |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        bits |= MK_CONTROL;
    return bits;
}

// The message of a button event: base is the left button's number (down, up or double click),
// the right and middle buttons follow by 3 and 6; 0 for other buttons.
unsigned ButtonMessage(const QMouseEvent* e, unsigned base)
{
    switch (e->button()) {
    case Qt::LeftButton: return base;
    case Qt::RightButton: return base + 3;
    case Qt::MiddleButton: return base + 6;
    default: return 0;
    }
}

// Packs lParam as Windows does for keys: repeat count 1 in the low word, the scan code from bit
// 16, bit 30 for "was down before", bit 31 for a release. With scan code 0x1E a first press gives
// 0x001E0001, an auto-repeat 0x401E0001 and a release 0xC01E0001.
qint32 KeyParam(const QKeyEvent* e, bool up)
{
    quint32 bits = 1u | (quint32(ScanCodeOfVirtualKey(KeyCodeOf(e))) << 16);
    if (up || e->isAutoRepeat())
        bits |= 1u << 30;
    if (up)
        bits |= 1u << 31;
    return qint32(bits);
}

// The kinds of event that eventFilter keeps from the links while the widget is disabled.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return true;
    default: return false;
    }
}

}  // namespace

// ---- MessageEvent ---------------------------------------------------------------------------

MessageEvent::MessageEvent(unsigned msg, quint32 wParam, qint32 lParam)
    : QEvent(EventType()), Msg(msg), WParam(wParam), LParam(lParam)
{
}

// The number is registered once, at the first call. It is known only at run time, so it can't be a
// case label; the switches below test for it in their default branch.
QEvent::Type MessageEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// ---- The hook -------------------------------------------------------------------------------

MessageHook::MessageHook(QWidget* widget) : QObject(widget), widget_(widget)
{
    setObjectName(QStringLiteral("platform_messageHook"));
    widget->installEventFilter(this);
}

// Finds the hook by its object name among direct children only, so that the hook of a nested
// widget is not taken for this one's.
MessageHook* MessageHook::Find(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return widget->findChild<MessageHook*>(QStringLiteral("platform_messageHook"), Qt::FindDirectChildrenOnly);
}

// The new link goes to the back of the list, and Run starts from the back: the link attached last
// sees a message first. Null arguments are ignored.
void MessageHook::Attach(QWidget* widget, std::shared_ptr<HookLink> link)
{
    if (!widget || !link)
        return;
    MessageHook* hook = Find(widget);
    if (!hook)
        hook = new MessageHook(widget);
    hook->links_.push_back(std::move(link));
    hook->listedDirty_ = true;
}

// Only flags the link, since a message may be running through it right now. It makes no further
// calls from here on; eventFilter or Run takes it out of the list later.
void MessageHook::Release(QWidget* widget, const std::shared_ptr<HookLink>& link)
{
    if (!link)
        return;
    link->released_ = true;
    if (MessageHook* hook = Find(widget)) {
        hook->released_ = true;
        hook->listedDirty_ = true;
    }
}

// Released links that have not been dropped yet are counted too.
int MessageHook::LinkCount(const QWidget* widget)
{
    const MessageHook* hook = Find(widget);
    return hook ? int(hook->links_.size()) : 0;
}

// Must be called when the numbers a link lists change, because ListedNumbers is read only when the
// tables are rebuilt.
void MessageHook::TablesChanged(QWidget* widget)
{
    if (MessageHook* hook = Find(widget))
        hook->listedDirty_ = true;
}

void MessageHook::DropReleased()
{
    // active_ counts the runs that are below the link at this moment. Above zero the link stays
    // listed, and the Run that brings the count back to zero drops it.
    const auto gone = [](const std::shared_ptr<HookLink>& l) { return l->released_ && l->active_ == 0; };
    const auto it = std::remove_if(links_.begin(), links_.end(), gone);
    if (it != links_.end()) {
        links_.erase(it, links_.end());
        listedDirty_ = true;
    }
}

void MessageHook::RebuildListed()
{
    listed_.assign(kListedLimit, false);
    listedHigh_.clear();
    listAll_ = false;
    // Worked out anew: it turns true again when a released link is still waiting for a run to end,
    // so the next event tries to drop it once more.
    released_ = false;
    for (const auto& link : links_) {
        if (link->released_) {
            released_ = true;
            continue;
        }
        std::vector<unsigned> numbers;
        bool all = false;
        link->ListedNumbers(numbers, all);
        if (all)
            listAll_ = true;
        // Number 0x0200 (512) sets an entry in the table, while 0x0400 (1024) is the first to go
        // into the set.
        for (const unsigned n : numbers) {
            if (n < kListedLimit)
                listed_[n] = true;
            else
                listedHigh_.insert(n);
        }
    }
    // Has to be cleared before the call of Listed below, which would otherwise start the rebuild
    // again without end.
    listedDirty_ = false;
    // The system reports every move over a window; Qt only with mouse tracking on.
    if (Listed(WM_MOUSEMOVE) && !widget_->hasMouseTracking())
        widget_->setMouseTracking(true);
}

bool MessageHook::Listed(unsigned uMsg)
{
    if (listedDirty_)
        RebuildListed();
    if (uMsg < kListedLimit)
        return listAll_ || listed_[uMsg];
    return listAll_ || listedHigh_.contains(uMsg);
}

// Calls itself with n counting down over the links still to come. With links A and B, B attached
// last, the order is B before, A before, own, A after, B after. A link that sets handled in its
// before call ends the way down: the links below it, own and its own after call are left out, but
// the links above it still get their after calls. The after call receives the result by reference
// and can change it; its handled is not looked at.
qint32 MessageHook::Run(const Chain& chain, size_t n, HWND hWnd, unsigned uMsg, quint32 wParam, qint32 lParam,
                        const std::function<qint32()>& own, const QPointer<QWidget>& alive)
{
    if (n == 0)
        return own();
    // Only the chain's own copies are touched until the widget is known to live on.
    HookLink& link = *chain[n - 1];
    qint32 result = 0;
    if (!link.released_ && link.ListsBefore(uMsg)) {
        bool handled = false;
        link.Message(true, handled, result, hWnd, uMsg, wParam, lParam);
        if (!alive || handled)
            return result;
    }
    // A count and not a flag, because a link or the widget may send another message that runs
    // through the same link before this one returns.
    ++link.active_;
    result = Run(chain, n - 1, hWnd, uMsg, wParam, lParam, own, alive);
    --link.active_;
    if (!alive)
        return result;
    if (link.released_) {
        // The link leaves once the last message below it has come back; it makes no after call.
        if (link.active_ == 0)
            if (MessageHook* hook = Find(alive.data()))
                hook->DropReleased();
        return result;
    }
    if (link.ListsAfter(uMsg)) {
        bool handled = false;
        link.Message(false, handled, result, hWnd, uMsg, wParam, lParam);
    }
    return result;
}

qint32 MessageHook::Dispatch(unsigned uMsg, quint32 wParam, qint32 lParam, const std::function<qint32()>& own)
{
    const Chain chain = links_;   // a link attached meanwhile sees the next message
    const QPointer<QWidget> alive(widget_);
    return Run(chain, chain.size(), WindowHandle(widget_), uMsg, wParam, lParam, own, alive);
}

// Continues a message underneath the given link: with links A, B and C and link B, only A and then
// the widget get it. A link that is not in the list gives the whole chain. Without a hook the
// result is 0 and the widget is not called.
qint32 MessageHook::CallBelow(QWidget* widget, const HookLink* link, unsigned uMsg, quint32 wParam, qint32 lParam)
{
    MessageHook* hook = Find(widget);
    if (!hook)
        return 0;
    Chain chain;
    for (const auto& l : hook->links_) {
        if (l.get() == link)
            break;
        chain.push_back(l);
    }
    std::unique_ptr<QEvent> event = MakeMessageEvent(widget, uMsg, wParam, lParam);
    const QPointer<QWidget> alive(widget);
    QObject* target = widget;
    const qint32 result = Run(
        chain, chain.size(), WindowHandle(widget), uMsg, wParam, lParam,
        [&]() -> qint32 {
            // Calls event() directly, past the event filters, so the hook does not catch its own
            // message again. Only a MessageEvent carries a result back; a message that became an
            // ordinary Qt event gives 0.
            target->event(event.get());
            if (event->type() == MessageEvent::EventType())
                return static_cast<MessageEvent*>(event.get())->Result;
            return 0;
        },
        alive);
    return result;
}

// Returns false to leave the event to Qt's normal delivery, and true once the chain has run, since
// the widget has then had the event already or a link has ended it.
bool MessageHook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_)
        return false;
    // Done before the event is looked at, so that released links no longer count in the tables.
    if (released_) {
        DropReleased();
        RebuildListed();
    }

    unsigned msg = 0;
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::MouseMove: msg = WM_MOUSEMOVE; break;
    case QEvent::MouseButtonPress: msg = ButtonMessage(static_cast<QMouseEvent*>(event), WM_LBUTTONDOWN); break;
    case QEvent::MouseButtonRelease: msg = ButtonMessage(static_cast<QMouseEvent*>(event), WM_LBUTTONUP); break;
    case QEvent::MouseButtonDblClick: msg = ButtonMessage(static_cast<QMouseEvent*>(event), WM_LBUTTONDBLCLK); break;
    case QEvent::Wheel: msg = WM_MOUSEWHEEL; break;
    case QEvent::Leave:
        if (!trackLeave_)
            return false;
        // One request to TrackMouseEvent pays for one leave. The flag is cleared before the links
        // run, so a link can ask again from within its WM_MOUSELEAVE.
        trackLeave_ = false;
        msg = WM_MOUSELEAVE;
        break;
    case QEvent::KeyPress: msg = WM_KEYDOWN; break;
    case QEvent::KeyRelease: msg = WM_KEYUP; break;
    case QEvent::FocusIn: msg = WM_SETFOCUS; break;
    case QEvent::FocusOut: msg = WM_KILLFOCUS; break;
    case QEvent::Resize: msg = WM_SIZE; break;
    case QEvent::Paint: msg = WM_PAINT; break;
    default:
        if (type != MessageEvent::EventType())
            return false;
        msg = static_cast<MessageEvent*>(event)->Msg;
        break;
    }
    if (msg == 0)
        return false;
    // WM_CHAR rides inside a key press.
    const bool typed = type == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty();
    // A key press that yields text goes on even when just WM_CHAR is listed.
    if (!Listed(msg) && !(typed && Listed(WM_CHAR)))
        return false;
    if (IsInput(type) && !widget_->isEnabled())
        return false;

    quint32 wParam = 0;
    qint32 lParam = 0;
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        wParam = MouseKeys(e->buttons(), e->modifiers());
        lParam = MakePointParam(p.x(), p.y());
        break;
    }
    case QEvent::Wheel: {
        const auto* e = static_cast<QWheelEvent*>(event);
        const QPoint p = e->globalPosition().toPoint();
        // The high word carries the wheel's turn as a signed 16-bit value: 120 gives 0x0078 and
        // -120 gives 0xFF88. The position is in screen coordinates here, unlike that of the other
        // mouse messages.
        wParam = MouseKeys(e->buttons(), e->modifiers()) | (quint32(quint16(qint16(e->angleDelta().y()))) << 16);
        lParam = MakePointParam(p.x(), p.y());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* e = static_cast<QKeyEvent*>(event);
        wParam = quint32(KeyCodeOf(e));
        lParam = KeyParam(e, type == QEvent::KeyRelease);
        break;
    }
    case QEvent::Resize: {
        const QSize s = static_cast<QResizeEvent*>(event)->size();
        lParam = MakePointParam(s.width(), s.height());
        break;
    }
    default:
        if (type == MessageEvent::EventType()) {
            const auto* e = static_cast<MessageEvent*>(event);
            wParam = e->WParam;
            lParam = e->LParam;
        }
        break;
    }

    // Held as a QObject because event() is public there but protected in QWidget.
    QObject* target = widget_;
    const QPointer<QWidget> alive(widget_);
    std::function<qint32()> own = [&]() -> qint32 {
        // The event starts out accepted, so whether it travels on to the parent depends on what
        // the widget's handler does with it.
        event->setAccepted(true);
        target->event(event);
        if (type == MessageEvent::EventType())
            return static_cast<MessageEvent*>(event)->Result;
        return 0;
    };
    bool delivered = false;
    std::function<qint32()> ownTracked = [&]() -> qint32 {
        delivered = true;
        return own();
    };
    qint32 result = 0;
    // The two messages are nested: the bottom of the WM_KEYDOWN chain starts the WM_CHAR chain,
    // and the bottom of that one delivers the key event, once. A link that ends WM_KEYDOWN thereby
    // also stops WM_CHAR and the key itself. Only the first character of the text is sent.
    if (typed) {
        const auto* e = static_cast<QKeyEvent*>(event);
        const quint32 code = quint8(Ansi::EncodeChar(e->text().at(0).unicode()));
        std::function<qint32()> typedOwn = [&]() -> qint32 {
            if (!alive)
                return 0;
            // Looked up and asked anew, since the links that just saw WM_KEYDOWN may have changed
            // the chain or its tables.
            MessageHook* hook = Find(alive.data());
            if (!hook)
                return ownTracked();
            if (!hook->Listed(WM_CHAR))
                return ownTracked();
            return hook->Dispatch(WM_CHAR, code, lParam, ownTracked);
        };
        result = Listed(msg) ? Dispatch(msg, wParam, lParam, typedOwn) : typedOwn();
    } else {
        result = Dispatch(msg, wParam, lParam, ownTracked);
    }
    // The hook is a child of the widget and has gone with it, so no member may be touched from
    // here on.
    if (!alive)
        return true;
    if (!delivered)
        event->accept();   // ended by a link: it does not travel on to the parent either
    // Hands the result of the whole chain, after calls included, back to the sender through the
    // event.
    if (type == MessageEvent::EventType())
        static_cast<MessageEvent*>(event)->Result = result;
    return true;
}

// Arms one WM_MOUSELEAVE for the widget, creating a hook without links if it has none. The message
// still reaches only links that list it. False when the handle has no widget.
bool TrackMouseEvent(HWND hWnd)
{
    QWidget* widget = WidgetFromHandle(hWnd);
    if (!widget)
        return false;
    MessageHook* hook = MessageHook::Find(widget);
    if (!hook)
        hook = new MessageHook(widget);
    hook->trackLeave_ = true;
    return true;
}

}  // namespace platform

namespace platform {

// Builds the Qt event that stands for a message. Numbers without a case below, WM_CHAR and
// WM_MOUSEWHEEL among them, travel as a MessageEvent with their parameters unchanged. The widget
// may be null; positions are then not mapped to the screen.
std::unique_ptr<QEvent> MakeMessageEvent(QWidget* widget, unsigned uMsg, quint32 wParam, qint32 lParam)
{
    const auto mouse = [&](QEvent::Type type, Qt::MouseButton button) -> std::unique_ptr<QEvent> {
        // The words are read as signed, since a position can lie left of or above the widget:
        // 0x0005FFFD is x = -3, y = 5.
        const QPointF local(LowWordSigned(lParam), HighWordSigned(lParam));
        const QPointF global = widget ? QPointF(widget->mapToGlobal(local.toPoint())) : local;
        Qt::MouseButtons buttons;
        if (wParam & MK_LBUTTON)
            buttons |= Qt::LeftButton;
        if (wParam & MK_RBUTTON)
            buttons |= Qt::RightButton;
        if (wParam & MK_MBUTTON)
            buttons |= Qt::MiddleButton;
        Qt::KeyboardModifiers modifiers;
        if (wParam & MK_SHIFT)
            modifiers |= Qt::ShiftModifier;
        if (wParam & MK_CONTROL)
            modifiers |= Qt::ControlModifier;
        return std::make_unique<QMouseEvent>(type, local, global, button, buttons, modifiers);
    };
    const auto key = [&](QEvent::Type type) -> std::unique_ptr<QEvent> {
        const int vk = int(wParam);
        QString text;
        if (type == QEvent::KeyPress) {
            // Text is made up only for Enter, Esc, space, digits and letters. Letters come out in
            // lower case, as the event carries no modifiers: key 65 gives 65 + 32 = 97, "a". Other
            // keys get no text.
            if (vk == 13)
                text = QStringLiteral("\r");
            else if (vk == 27)
                text = QString(QChar(27));
            else if (vk == 32 || (vk >= 48 && vk <= 57))
                text = QString(QChar(vk));
            else if (vk >= 65 && vk <= 90)
                text = QString(QChar(vk + 32));
        }
        // Takes lParam apart the way KeyParam puts it together. Bit 30 means auto-repeat only on a
        // press, because KeyParam sets it on every release as well.
        return std::make_unique<QKeyEvent>(type, QtKeyOfVirtualKey(vk), Qt::NoModifier, quint32((quint32(lParam) >> 16) & 0xFF),
                                           quint32(vk), 0, text, (quint32(lParam) & (1u << 30)) && type == QEvent::KeyPress);
    };
    switch (uMsg) {
    case WM_MOUSEMOVE: return mouse(QEvent::MouseMove, Qt::NoButton);
    case WM_LBUTTONDOWN: return mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    case WM_LBUTTONUP: return mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    case WM_LBUTTONDBLCLK: return mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
    case WM_RBUTTONDOWN: return mouse(QEvent::MouseButtonPress, Qt::RightButton);
    case WM_RBUTTONUP: return mouse(QEvent::MouseButtonRelease, Qt::RightButton);
    case WM_RBUTTONDBLCLK: return mouse(QEvent::MouseButtonDblClick, Qt::RightButton);
    case WM_MBUTTONDOWN: return mouse(QEvent::MouseButtonPress, Qt::MiddleButton);
    case WM_MBUTTONUP: return mouse(QEvent::MouseButtonRelease, Qt::MiddleButton);
    case WM_MBUTTONDBLCLK: return mouse(QEvent::MouseButtonDblClick, Qt::MiddleButton);
    case WM_KEYDOWN: return key(QEvent::KeyPress);
    case WM_KEYUP: return key(QEvent::KeyRelease);
    case WM_SETFOCUS: return std::make_unique<QFocusEvent>(QEvent::FocusIn, Qt::OtherFocusReason);
    case WM_KILLFOCUS: return std::make_unique<QFocusEvent>(QEvent::FocusOut, Qt::OtherFocusReason);
    case WM_PAINT: return std::make_unique<QPaintEvent>(widget ? widget->rect() : QRect());
    case WM_SIZE:
        // The event only tells the widget about a size and does not resize it; the widget's
        // present size is passed as the old one.
        return std::make_unique<QResizeEvent>(QSize(LowWordSigned(lParam), HighWordSigned(lParam)),
                                              widget ? widget->size() : QSize());
    case WM_MOUSELEAVE: return std::make_unique<QEvent>(QEvent::Leave);
    default: return std::make_unique<MessageEvent>(uMsg, wParam, lParam);
    }
}

}  // namespace platform
