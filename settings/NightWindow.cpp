/*
 * Computes the hours offered for the night window and fits stored hours into them.
 */
#include "settings/NightWindow.h"

#include <algorithm>

QVector<int> NightWindow::FromHours()
{
    QVector<int> hours{Off};
    for (int hour = 0; hour < LastHour; ++hour)
        hours << hour;
    return hours;
}

QVector<int> NightWindow::TillHours(int from)
{
    QVector<int> hours;
    for (int hour = from + 1; hour <= LastHour; ++hour)
        hours << hour;
    return hours;
}

int NightWindow::Till(int storedTill, int from)
{
    // With from 22, a stored 7 becomes 23 and a stored 30 becomes 24.
    return std::min(std::max(storedTill, from + 1), LastHour);
}

int NightWindow::StoredFrom(int stored)
{
    return stored >= 0 && stored < LastHour ? stored : Off;
}
