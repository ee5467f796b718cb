#include "platform/ui/TickCount.h"

#include "platform/runtime/Events.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {

struct ManualClock {
    bool on = false;
    quint32 now = 0;
};

ManualClock& Manual()
{
    static ManualClock clock;
    return clock;
}

}  // namespace

quint32 GetTickCount()
{
    if (Manual().on)
        return Manual().now;
    // The monotonic clock counts from the machine's start, as the system's counter does.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return quint32(quint64(ms.count()));
}

void Pause(quint32 ms, bool pumpEvents)
{
    if (Manual().on) {
        Manual().now += ms;
        if (pumpEvents)
            DoEvents();
        return;
    }
    const quint32 start = GetTickCount();
    while (quint32(GetTickCount() - start) < ms) {
        if (pumpEvents)
            DoEvents();
        else
            std::this_thread::yield();
    }
}

void SetManualTickCount(bool on, quint32 start)
{
    Manual().on = on;
    Manual().now = start;
}

bool ManualTickCount()
{
    return Manual().on;
}

void AdvanceTickCount(quint32 ms)
{
    if (Manual().on)
        Manual().now += ms;
}

}  // namespace platform
