/*
 * Converts slider steps to playback rates and back, so both formulas must change together.
 */
#include "controls/PlaybackRate.h"

#include <cmath>

double PlaybackRate::Rate(int step)
{
    return (step + 5) / 10.0;
}

int PlaybackRate::Step(double rate)
{
    // A rate of 1.26 gives 13 - 5 = 8, the step for 1.3.
    return int(std::lround(rate * 10)) - 5;
}

QString PlaybackRate::Text(int step)
{
    return QString::asprintf("%01.1fx", Rate(step));
}
