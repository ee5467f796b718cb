#include "platform/ui/Dispatch.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/KeyboardReturn.h"
#include "platform/ui/Pointer.h"

#include <QSet>
#include <QThread>
#include <QWidget>
#include <QtGlobal>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int errInternal = 51;

QString MessageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RunError& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return RunError(7).message();
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        return what.isEmpty() ? RunError(errInternal, QStringLiteral("Internal error")).message()
                              : RunError(errInternal, QStringLiteral("Internal error (%1)").arg(what)).message();
    } catch (...) {
        return RunError(errInternal, QStringLiteral("Internal error")).message();
    }
}

// The application's thread, the windows' own: only its events are listed.
Qt::HANDLE guiThread = nullptr;

// A receiver of an event being handled, and whether it lay in no window or widget when its event
// came (a timer, a single-shot timer, a process, the application): its signals may call into any
// window.
struct Handled {
    const QObject* receiver;
    bool outsideWindows;
};
// The events being handled in the application's thread, outermost first: a handler that waits in
// an event loop (a message box, a dialog, a menu, DoEvents) stays below the events that loop
// delivers. A receiver deleted during its event stays listed until the event returns: the
// pointers are compared, never followed.
std::vector<Handled> handled;
// What waits for the handling at a depth of that list to return, with that depth.
std::vector<std::pair<std::size_t, std::function<void()>>> afterHandling;

bool InGuiThread()
{
    return guiThread && QThread::currentThreadId() == guiThread;
}

// Whether object lies in no widget and no window: neither it nor any of its parents is one.
bool OutsideWindows(const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent())
        if (o->isWidgetType() || o->isWindowType())
            return false;
    return true;
}

// The depth of the outermost handling of a handler of object (HandlingEventsOf).
std::optional<std::size_t> OutermostHandlingOf(const QObject& object)
{
    if (!InGuiThread() || handled.empty())
        return std::nullopt;
    QSet<const QObject*> inside{&object};
    for (const QObject* child : object.findChildren<QObject*>())
        inside.insert(child);
    for (std::size_t depth = 0; depth < handled.size(); ++depth)
        if (handled[depth].outsideWindows || inside.contains(handled[depth].receiver))
            return depth;
    return std::nullopt;
}

}  // namespace

HandlingOf::HandlingOf(const QObject& object) : HandlingOf(&object, nullptr) {}

HandlingOf::HandlingOf(const QObject* receiver, const QEvent* event)
    : counts_((!event || event->type() != QEvent::DeferredDelete) && InGuiThread())
{
    if (counts_)
        handled.push_back({receiver, OutsideWindows(receiver)});
}

HandlingOf::~HandlingOf()
{
    if (!counts_)
        return;
    handled.pop_back();
    if (afterHandling.empty())
        return;
    // Taken out first: what runs may ask to wait again.
    std::vector<std::function<void()>> due;
    for (auto it = afterHandling.begin(); it != afterHandling.end();)
        if (it->first >= handled.size()) {
            due.push_back(std::move(it->second));
            it = afterHandling.erase(it);
        } else {
            ++it;
        }
    for (const auto& done : due)
        done();
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    guiThread = QThread::currentThreadId();
    ReturnKeyboardOnClose();
    InstallFocusMarkStyle();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    const HandlingOf handling(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

bool Application::HandleException(std::exception_ptr error)
{
    if (!error)
        return false;
    const QString message = MessageOf(error);
    SetBusyPointer(false);
    // The report itself must not throw out of an event handler.
    try {
        MsgBox(message, vbCritical, AppTitle());
    } catch (...) {
        qCritical("%s", qPrintable(message));
    }
    return true;
}

bool Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        Application::HandleException(std::current_exception());
        return false;
    }
}

bool Dispatch(const QObject& of, const std::function<void()>& handler)
{
    const HandlingOf handling(of);
    return Dispatch(handler);
}

bool HandlingEventsOf(const QObject& object)
{
    return OutermostHandlingOf(object).has_value();
}

void AfterHandlingOf(const QObject& object, std::function<void()> done)
{
    if (const std::optional<std::size_t> depth = OutermostHandlingOf(object))
        afterHandling.emplace_back(*depth, std::move(done));
    else
        done();
}

namespace {
constexpr char kTearingDown[] = "zeltanTearingDown";
}

void MarkTearingDown(QWidget* widget)
{
    if (widget)
        widget->setProperty(kTearingDown, true);
}

bool InTeardown(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kTearingDown).toBool())
            return true;
    return false;
}

}  // namespace platform
