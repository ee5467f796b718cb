#pragma once
// The system tick counter and the timed waits built on it.
//
// GetTickCount gives milliseconds since an arbitrary start as an unsigned 32-bit number that wraps
// to 0 after about 49.7 days. Pause(ms) waits at least ms milliseconds of the same monotonic clock,
// asleep rather than spinning, so a wait across the wrap ends on time.
//
// Tests switch the counter to a manual clock: then it moves only by AdvanceTickCount and by Pause,
// which advances it by the whole pause instead of waiting.

#include <QtGlobal>

namespace platform {

// Milliseconds, wrapping at 2^32.
quint32 GetTickCount();

// Waits at least ms milliseconds. With pumpEvents the wait lets pending events run (DoEvents)
// every millisecond, sleeping in between; without it the thread sleeps and the user interface is
// blocked for the whole wait. On the manual clock the count advances by ms at once, and with
// pumpEvents pending events run once.
void Pause(quint32 ms, bool pumpEvents);

// The manual clock of tests: on switches it on with the count at start; off goes back to the
// system's counter.
void SetManualTickCount(bool on, quint32 start = 0);
bool ManualTickCount();
// Moves the manual clock on (wrapping); nothing on the system's counter.
void AdvanceTickCount(quint32 ms);

}  // namespace platform
