#pragma once

#include <QVector>

// The choices of the night download window: a start hour 0 to 23 (or off)
// and an end hour after it, up to 24 (midnight at the end of the day).
class NightWindow {
public:
    static constexpr int Off = -1;
    static constexpr int LastHour = 24;

    // Off, 0 ... 23.
    static QVector<int> FromHours();
    // from + 1 ... 24.
    static QVector<int> TillHours(int from);
    // The end hour to select after from: the stored one, but at least
    // from + 1 and at most 24.
    static int Till(int storedTill, int from);
    // A stored start hour that the start box cannot show (junk in the
    // database) reads as off rather than as a window nobody can see.
    static int StoredFrom(int stored);
};
