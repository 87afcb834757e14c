#pragma once

#include <QString>

// The rate control's steps: step s plays at (s + 5) / 10, so 0..35 cover
// 0.5× to 4.0× by tenths and step 5 is normal speed.
class PlaybackRate {
public:
    static constexpr int Lowest = 0;
    static constexpr int Highest = 35;
    static constexpr int Normal = 5;

    static double Rate(int step);
    // The step whose rate is nearest to rate (outside the range as well).
    static int Step(double rate);
    // The badge text, such as "1.5x".
    static QString Text(int step);
};
