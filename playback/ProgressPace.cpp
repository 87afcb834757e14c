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

void ProgressPace::Reset()
{
    clock.invalidate();
    pending = false;
}
