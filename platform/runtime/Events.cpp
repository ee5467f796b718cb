/*
 * Processes pending Qt events once, or nothing without an application object.
 */
#include "platform/runtime/Events.h"

#include <QCoreApplication>

namespace platform {

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace platform
