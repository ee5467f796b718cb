#include "platform/ui/Dispatch.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/KeyboardReturn.h"
#include "platform/ui/Pointer.h"

#include <QWidget>
#include <QtGlobal>
#include <new>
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

// The events of the thread being handled, one inside another, and what waits until none is.
thread_local int handlingDepth = 0;
thread_local std::vector<std::function<void()>> afterHandling;

// Counts an event as handled for its time in notify(); the end of the outermost runs what waits.
class Handling {
public:
    explicit Handling(const QEvent* event) : counts_(event->type() != QEvent::DeferredDelete)
    {
        if (counts_)
            ++handlingDepth;
    }
    ~Handling()
    {
        if (!counts_ || --handlingDepth > 0 || afterHandling.empty())
            return;
        // Taken out first: what runs may ask for more, which runs at once.
        for (const auto& done : std::exchange(afterHandling, {}))
            done();
    }
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;

private:
    const bool counts_;
};

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    ReturnKeyboardOnClose();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    const Handling handling(event);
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

bool HandlingEvents()
{
    return handlingDepth > 0;
}

void AfterHandling(std::function<void()> done)
{
    if (handlingDepth > 0)
        afterHandling.push_back(std::move(done));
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
