#include "platform/ui/TickCount.h"

#include "platform/runtime/Events.h"

#include <algorithm>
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
    // The wait sleeps instead of spinning. With pumpEvents it wakes every millisecond to let
    // pending events run, so the windows stay as alive as a spinning wait kept them.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    if (!pumpEvents) {
        std::this_thread::sleep_until(end);
        return;
    }
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        DoEvents();
        now = Clock::now();
        if (now < end)
            std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(1)));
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
