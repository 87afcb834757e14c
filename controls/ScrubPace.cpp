/*
 * Spaces out seeks: a second either goes at once through Go or is kept in waiting until Tick lets
 * it go. Callers must pass times from one steady clock.
 */
#include "controls/ScrubPace.h"

int ScrubPace::Moved(int second, qint64 nowMs)
{
    if (second == sought) {
        waiting = -1;  // back where the picture already is
        return -1;
    }
    // A seek at 1000 ms makes a move at 1040 wait, and Due then gives 60.
    if (anySought && nowMs - soughtMs < IntervalMs) {
        waiting = second;
        return -1;
    }
    return Go(second, nowMs);
}

int ScrubPace::Tick(qint64 nowMs)
{
    if (waiting < 0 || Due(nowMs) > 0)
        return -1;
    return Go(waiting, nowMs);
}

qint64 ScrubPace::Due(qint64 nowMs) const
{
    if (waiting < 0)
        return -1;
    return qMax<qint64>(0, soughtMs + IntervalMs - nowMs);
}

void ScrubPace::Reset()
{
    anySought = false;
    sought = -1;
    waiting = -1;
}

int ScrubPace::Go(int second, qint64 nowMs)
{
    anySought = true;
    soughtMs = nowMs;
    sought = second;
    waiting = -1;
    return second;
}
