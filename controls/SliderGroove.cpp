#include "controls/SliderGroove.h"

#include <algorithm>
#include <cmath>

namespace {
int Round(double value)
{
    return int(std::lround(value));
}

// The three bars of one segment that starts at pixel from and is length
// pixels long.
void Segment(QVector<SliderGroove::Bar>& bars, int from, int length, int availablePx, int playedPx)
{
    const auto add = [&](int right, SliderGroove::Tone tone) {
        if (right >= from)
            bars.append({from, right, tone});
    };
    add(from + length - 1, SliderGroove::Track);
    add(from + std::min(length, availablePx - from) - 1, SliderGroove::Available);
    add(from + std::max(std::min(length, playedPx - from), 0) - 1, SliderGroove::Played);
}
}  // namespace

QVector<SliderGroove::Bar> SliderGroove::Bars(int width, int maximum, int value, double available,
                                              const QVector<Chapter>& chapters)
{
    const double perUnit = double(width) / (maximum < 2 ? 1 : maximum);
    const int availablePx = Round(width * available);
    const int playedPx = Round(value * perUnit);
    QVector<Bar> bars;
    int from = 0;
    for (const Chapter& chapter : chapters) {
        // A segment ends two pixels before its chapter's start pixel: the
        // pixel before the start and the start itself stay unpainted.
        // Times outside the item only need to land just outside the groove.
        const int start = Round(std::clamp(chapter.time * perUnit, -1.0, width + 1.0));
        Segment(bars, from, start - from - 1, availablePx, playedPx);
        from = start + 1;
    }
    Segment(bars, from, width - from, availablePx, playedPx);
    return bars;
}
