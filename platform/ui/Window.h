#pragma once
// Windows as the system's window calls see them: a 32-bit handle per widget, named window
// properties, the window under a point, posted and sent messages, and the message numbers the
// layer reports (MessageHook.h).
//
// Handles are numbers of our own, given out once per widget and never reused (never the
// platform's winId(), which would create native windows); a destroyed widget's handle is no
// longer a window. Window properties hold numbers or guarded object pointers (QPointer), so a
// property never hands out the address of an object that has gone.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <vector>

class QWidget;

namespace platform {

// A window handle; 0 is no window.
using HWND = qint32;

// ---- Message numbers ------------------------------------------------------------------------

enum WindowMessageNumber : unsigned {
    WM_SIZE = 5,
    WM_SETFOCUS = 7,
    WM_KILLFOCUS = 8,
    WM_PAINT = 15,
    WM_NCLBUTTONDOWN = 161,
    WM_KEYDOWN = 256,
    WM_KEYUP = 257,
    WM_CHAR = 258,
    WM_HSCROLL = 276,
    WM_VSCROLL = 277,
    WM_MOUSEMOVE = 512,
    WM_LBUTTONDOWN = 513,
    WM_LBUTTONUP = 514,
    WM_LBUTTONDBLCLK = 515,
    WM_RBUTTONDOWN = 516,
    WM_RBUTTONUP = 517,
    WM_RBUTTONDBLCLK = 518,
    WM_MBUTTONDOWN = 519,
    WM_MBUTTONUP = 520,
    WM_MBUTTONDBLCLK = 521,
    WM_MOUSEWHEEL = 522,
    WM_MOUSELEAVE = 675,
};

// The key and button bits of wParam of the mouse messages.
enum MouseKeyBits : unsigned {
    MK_LBUTTON = 0x1,
    MK_RBUTTON = 0x2,
    MK_SHIFT = 0x4,
    MK_CONTROL = 0x8,
    MK_MBUTTON = 0x10,
};

// lParam of a mouse message: x in the low 16 bits, y in the high 16 bits (each as a 16-bit
// signed value), and the way back.
constexpr qint32 MakePointParam(int x, int y)
{
    return qint32((quint32(x) & 0xFFFFu) | ((quint32(y) & 0xFFFFu) << 16));
}
constexpr int LowWordSigned(qint32 value)
{
    return qint16(quint16(quint32(value) & 0xFFFFu));
}
constexpr int HighWordSigned(qint32 value)
{
    return qint16(quint16(quint32(value) >> 16));
}

// ---- Handles ----------------------------------------------------------------------------------

// The widget's handle, given out at the first call (0 for nullptr).
HWND WindowHandle(QWidget* widget);
// The widget of a handle; nullptr when the handle is 0, unknown or its widget was destroyed.
QWidget* WidgetFromHandle(HWND hWnd);
// IsWindow.
bool IsWindow(HWND hWnd);

// ---- Window properties ------------------------------------------------------------------------

// SetPropA, GetPropA, RemovePropA. Names are matched without regard to letter case. A property
// holds a 32-bit number or an object; GetProp reads the number (0 when absent or an object),
// GetPropObject the object (nullptr when absent, a number, or destroyed since).
void SetProp(QWidget* window, const QString& name, qint32 value);
void SetProp(QWidget* window, const QString& name, QObject* object);
bool HasProp(const QWidget* window, const QString& name);
qint32 GetProp(const QWidget* window, const QString& name);
QObject* GetPropObject(const QWidget* window, const QString& name);
void RemoveProp(QWidget* window, const QString& name);

// ---- Hit tests --------------------------------------------------------------------------------

// WindowFromPoint: the innermost visible widget under the screen point, honouring window regions
// (masks) of the widget and of every window above it; nullptr / 0 when none. Use with
// GetCursorPos (UserControl.h), which tests replace.
QWidget* WidgetFromPoint(const QPoint& screen);
HWND WindowFromPoint(const QPoint& screen);

// ---- Messages -------------------------------------------------------------------------------

// PostMessageA: queues the message for the window and returns true (false for no window).
// WM_KEYDOWN and WM_KEYUP arrive as Qt key events of the virtual key wParam, with the scan code
// of bits 16 to 23 of lParam as the event's native scan code and wParam as its native virtual
// key; any other number arrives as a MessageEvent (MessageHook.h).
bool PostMessage(HWND hWnd, unsigned uMsg, quint32 wParam, qint32 lParam);
// SendMessageA: delivers the message now as a MessageEvent and returns its result (0 for no
// window or when nobody set one).
qint32 SendMessage(HWND hWnd, unsigned uMsg, quint32 wParam, qint32 lParam);

// Every message posted so far (tests read and clear the record).
struct PostedMessage {
    HWND hWnd = 0;
    unsigned uMsg = 0;
    quint32 wParam = 0;
    qint32 lParam = 0;
    friend bool operator==(const PostedMessage&, const PostedMessage&) = default;
};
const std::vector<PostedMessage>& PostedMessages();
void ClearPostedMessages();

// The Qt key of a virtual key code (the reverse of KeyCodeOf); Qt::Key_unknown for none.
int QtKeyOfVirtualKey(int vk);

// The scroll request in the low word of WM_HSCROLL / WM_VSCROLL (line up 0, line down 1, page
// up 2, page down 3, thumb track 5, top 6, bottom 7) that an action of a QAbstractSlider stands
// for; -1 for an action without one.
int ScrollRequestOfSliderAction(int action);
// The keyboard scan code of a virtual key (arrow Right 77, Down 80, Left 75, Up 72, Enter 28,
// Escape 1, ...); 0 for a key without one.
int ScanCodeOfVirtualKey(int vk);

}  // namespace platform
