/*
 * Gives widgets integer handles, keeps named values on them, finds the widget under a screen
 * point, delivers numbered messages through Qt's event queue and translates key codes. A handle is
 * kept on both sides: the widget carries its number as a dynamic property, and a table leads from
 * the number back to a guarded pointer. The message functions first turn the handle into a live
 * widget and give up when there is none. The handle table and the record of posted messages are
 * function statics shared by the whole process; the record grows until ClearPostedMessages empties
 * it.
 */
#include "platform/ui/Window.h"

#include "platform/ui/MessageHook.h"
#include "platform/ui/ScreenFit.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// The handle of a widget, as a dynamic property.
constexpr char kHandleProperty[] = "platform_hWnd";

// The number-to-widget half of the mapping. QPointer turns null when its widget is deleted, so an
// entry that is still in the table then yields null and not a dangling address.
struct HandleTable {
    HWND next = 0x10010;   // handles step by 4, as the system's do
    QHash<HWND, QPointer<QWidget>> widgets;
};

HandleTable& Handles()
{
    // Built at the first call, so code that runs during static initialisation elsewhere does not
    // depend on the order of source files.
    static HandleTable table;
    return table;
}

// A window property's value.
struct PropValue {
    // Tells the two kinds apart even after a stored object was deleted: its pointer is null then,
    // yet the value must not read as a number.
    bool isObject = false;
    qint32 number = 0;
    QPointer<QObject> object;
};

QByteArray PropKey(const QString& name)
{
    // The prefix keeps these names away from Qt's own properties: "Visible" becomes
    // "platform_prop:visible" and does not show or hide the widget.
    return "platform_prop:" + name.toLower().toUtf8();
}

std::vector<PostedMessage>& Posted()
{
    static std::vector<PostedMessage> posted;
    return posted;
}

}  // namespace

// ---- Handles ----------------------------------------------------------------------------------

HWND WindowHandle(QWidget* widget)
{
    if (!widget)
        return 0;
    const QVariant stored = widget->property(kHandleProperty);
    if (stored.isValid())
        return stored.value<qint32>();
    HandleTable& table = Handles();
    const HWND hWnd = table.next;
    // The first widget gets 0x10010, the next 0x10014, and so on. The counter moves on even when
    // widgets die, which keeps an old number from naming a newer widget.
    table.next += 4;
    table.widgets.insert(hWnd, widget);
    widget->setProperty(kHandleProperty, QVariant::fromValue<qint32>(hWnd));
    // The lambda captures the number, not the widget: destroyed is emitted from the QObject
    // destructor, when the QWidget part is already gone.
    QObject::connect(widget, &QObject::destroyed, [hWnd] { Handles().widgets.remove(hWnd); });
    return hWnd;
}

QWidget* WidgetFromHandle(HWND hWnd)
{
    if (hWnd == 0)
        return nullptr;
    const HandleTable& table = Handles();
    const auto it = table.widgets.constFind(hWnd);
    return it == table.widgets.constEnd() ? nullptr : it->data();
}

bool IsWindow(HWND hWnd)
{
    return WidgetFromHandle(hWnd) != nullptr;
}

// ---- Window properties ------------------------------------------------------------------------

void SetProp(QWidget* window, const QString& name, qint32 value)
{
    if (!window)
        return;
    PropValue v;
    v.number = value;
    // No declared property has this name, so Qt stores the value as a dynamic property, which
    // lives and dies with the widget.
    window->setProperty(PropKey(name), QVariant::fromValue(v));
}

void SetProp(QWidget* window, const QString& name, QObject* object)
{
    if (!window)
        return;
    PropValue v;
    v.isObject = true;
    v.object = object;
    window->setProperty(PropKey(name), QVariant::fromValue(v));
}

bool HasProp(const QWidget* window, const QString& name)
{
    return window && window->property(PropKey(name)).isValid();
}

qint32 GetProp(const QWidget* window, const QString& name)
{
    if (!window)
        return 0;
    const QVariant stored = window->property(PropKey(name));
    if (!stored.isValid())
        return 0;
    const PropValue v = stored.value<PropValue>();
    return v.isObject ? 0 : v.number;
}

QObject* GetPropObject(const QWidget* window, const QString& name)
{
    if (!window)
        return nullptr;
    const QVariant stored = window->property(PropKey(name));
    if (!stored.isValid())
        return nullptr;
    const PropValue v = stored.value<PropValue>();
    return v.isObject ? v.object.data() : nullptr;
}

void RemoveProp(QWidget* window, const QString& name)
{
    if (window)
        window->setProperty(PropKey(name), QVariant());
}

// ---- Hit tests --------------------------------------------------------------------------------

namespace {

bool InsideMask(const QWidget* w, const QPoint& local)
{
    const QRegion mask = w->mask();
    // An empty region means that no mask was set, so the whole rectangle counts. The point must be
    // in the widget's own coordinates.
    return mask.isEmpty() || mask.contains(local);
}

}  // namespace

QWidget* WidgetFromPoint(const QPoint& screen)
{
    // The window at the point: the one the platform finds first, else any other shown window
    // whose rectangle and region hold it.
    QWidget* window = QApplication::topLevelAt(screen);
    if (window && !InsideMask(window, window->mapFromGlobal(screen)))
        window = nullptr;
    if (!window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && FrameGeometry(*w).contains(screen) && InsideMask(w, w->mapFromGlobal(screen))) {
                window = w;
                break;
            }
    }
    if (!window)
        return nullptr;
    // childAt passes over hidden children and those whose mask does not hold the point.
    QWidget* child = window->childAt(window->mapFromGlobal(screen));
    return child ? child : window;
}

HWND WindowFromPoint(const QPoint& screen)
{
    return WindowHandle(WidgetFromPoint(screen));
}

// ---- Messages -------------------------------------------------------------------------------

bool PostMessage(HWND hWnd, unsigned uMsg, quint32 wParam, qint32 lParam)
{
    QWidget* widget = WidgetFromHandle(hWnd);
    if (!widget)
        return false;
    Posted().push_back({hWnd, uMsg, wParam, lParam});
    // postEvent takes ownership of the event, hence release(). Qt deletes it after delivery, or
    // drops it if the widget is destroyed first.
    QCoreApplication::postEvent(widget, MakeMessageEvent(widget, uMsg, wParam, lParam).release());
    return true;
}

qint32 SendMessage(HWND hWnd, unsigned uMsg, quint32 wParam, qint32 lParam)
{
    QWidget* widget = WidgetFromHandle(hWnd);
    if (!widget)
        return 0;
    // sendEvent returns after the handlers have run and does not take ownership, so the event can
    // live on the stack and its Result be read afterwards. Key messages are not turned into key
    // events on this path.
    MessageEvent event(uMsg, wParam, lParam);
    QCoreApplication::sendEvent(widget, &event);
    return event.Result;
}

const std::vector<PostedMessage>& PostedMessages()
{
    return Posted();
}

void ClearPostedMessages()
{
    Posted().clear();
}

// ---- Keys -------------------------------------------------------------------------------------

int ScrollRequestOfSliderAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return 0;
    case QAbstractSlider::SliderSingleStepAdd: return 1;
    case QAbstractSlider::SliderPageStepSub: return 2;
    case QAbstractSlider::SliderPageStepAdd: return 3;
    case QAbstractSlider::SliderMove: return 5;
    case QAbstractSlider::SliderToMinimum: return 6;
    case QAbstractSlider::SliderToMaximum: return 7;
    default: return -1;
    }
}

int QtKeyOfVirtualKey(int vk)
{
    // Both numberings run without gaps inside the three ranges, so an offset is enough: 67 gives
    // Key_A + 2, which is Key_C, and 113 gives Key_F2.
    if (vk >= 65 && vk <= 90)
        return Qt::Key_A + (vk - 65);
    if (vk >= 48 && vk <= 57)
        return Qt::Key_0 + (vk - 48);
    if (vk >= 112 && vk <= 123)
        return Qt::Key_F1 + (vk - 112);
    switch (vk) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 16: return Qt::Key_Shift;
    case 17: return Qt::Key_Control;
    case 18: return Qt::Key_Alt;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    default: return Qt::Key_unknown;
    }
}

int ScanCodeOfVirtualKey(int vk)
{
    // The keyboard's scan codes (set 1) of the keys of a US layout.
    static const char kLetters[] = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1F\x14"
                                   "\x16\x2F\x11\x2D\x15\x2C";   // A..Z
    if (vk >= 65 && vk <= 90)
        return kLetters[vk - 65];
    if (vk >= 49 && vk <= 57)
        return 2 + (vk - 49);   // 1..9
    // Zero stands after 9 on the keyboard's digit row, so it cannot share the formula above: 57
    // gives 2 + 8 = 10, and 48 follows with 11.
    if (vk == 48)
        return 11;
    if (vk >= 112 && vk <= 121)
        return 59 + (vk - 112);   // F1..F10
    switch (vk) {
    case 122: return 87;   // F11
    case 123: return 88;   // F12
    case 8: return 14;
    case 9: return 15;
    case 13: return 28;
    case 16: return 42;
    case 17: return 29;
    case 18: return 56;
    case 27: return 1;
    case 32: return 57;
    case 33: return 73;
    case 34: return 81;
    case 35: return 79;
    case 36: return 71;
    case 37: return 75;
    case 38: return 72;
    case 39: return 77;
    case 40: return 80;
    case 45: return 82;
    case 46: return 83;
    default: return 0;
    }
}

}  // namespace platform
