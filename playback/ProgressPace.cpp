/*
 * Measures the interval from the last report let through, forced or not.
 */
#include "playback/ProgressPace.h"

bool ProgressPace::Due(bool force)
{
    if (!force && clock.isValid() && clock.elapsed() < IntervalMs) {
        pending = true;
        return false;
    }
    clock.start();
    pending = false;
    return true;
}

int ProgressPace::RemainingMs() const
{
    // At 130 ms elapsed, 100 - 130 is held at 0.
    return clock.isValid() ? static_cast<int>(qMax<qint64>(0, IntervalMs - clock.elapsed())) : 0;
}

void ProgressPace::Reset()
{
    clock.invalidate();
    pending = false;
}
