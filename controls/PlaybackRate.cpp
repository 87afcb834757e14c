#include "controls/PlaybackRate.h"

double PlaybackRate::Rate(int step)
{
    return (step + 5) / 10.0;
}

QString PlaybackRate::Text(int step)
{
    return QString::asprintf("%01.1fx", Rate(step));
}
