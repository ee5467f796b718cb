#include "platform/ui/Pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {
bool g_busy = false;
}

void SetBusyPointer(bool busy)
{
    if (busy == g_busy)
        return;
    g_busy = busy;
    // Only our own override is pushed and popped, so overrides of others stay balanced.
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace platform
