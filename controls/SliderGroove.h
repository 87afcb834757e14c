#pragma once

#include "library/Chapter.h"

#include <QVector>

// The bars a slider's groove is painted with: the whole track, over it the
// part that is available (on disk), over that the part already played.
// Every chapter start leaves a two-pixel gap, so the groove reads as one
// segment per chapter. Pixels are counted from the slider's left edge and
// both ends of a bar are inclusive.
class SliderGroove {
public:
    enum Tone { Track, Available, Played };

    struct Bar {
        int left;
        int right;
        Tone tone;
        bool operator==(const Bar& other) const
        {
            return left == other.left && right == other.right && tone == other.tone;
        }
    };

    // Bars in painting order for a slider width pixels wide whose range is
    // 0..maximum, at value, with the available share of its width (0..1).
    // Empty bars are left out.
    static QVector<Bar> Bars(int width, int maximum, int value, double available,
                             const QVector<Chapter>& chapters);
};
