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
// The receivers of the events being handled in it, outermost first: a handler that waits in an
// event loop (a message box, a dialog, a menu, DoEvents) stays below the events that loop
// delivers. A receiver deleted during its event stays listed until the event returns: the
// pointers are compared, never followed.
std::vector<const QObject*> handled;
// What waits for the handling at a depth of that list to return, with that depth.
std::vector<std::pair<std::size_t, std::function<void()>>> afterHandling;

bool InGuiThread()
{
    return guiThread && QThread::currentThreadId() == guiThread;
}

// Lists an event's receiver for its time in notify(); its end runs what waited for it.
class Handling {
public:
    Handling(const QObject* receiver, const QEvent* event)
        : counts_(event->type() != QEvent::DeferredDelete && InGuiThread())
    {
        if (counts_)
            handled.push_back(receiver);
    }
    ~Handling()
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
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;

private:
    const bool counts_;
};

// The depth of the outermost event being handled whose receiver is object or lies inside it.
std::optional<std::size_t> OutermostHandlingOf(const QObject& object)
{
    if (!InGuiThread() || handled.empty())
        return std::nullopt;
    QSet<const QObject*> inside{&object};
    for (const QObject* child : object.findChildren<QObject*>())
        inside.insert(child);
    for (std::size_t depth = 0; depth < handled.size(); ++depth)
        if (inside.contains(handled[depth]))
            return depth;
    return std::nullopt;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    guiThread = QThread::currentThreadId();
    ReturnKeyboardOnClose();
    InstallFocusMarkStyle();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    const Handling handling(receiver, event);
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
