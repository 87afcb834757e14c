#pragma once

// The spinning arc of the loading indicator. Over one phase cycle (0..2) the
// arc grows from 45° to 315° in the first half and shrinks back in the second,
// while the whole figure keeps turning clockwise with the running time.
// Angles are in sixteenths of a degree, as QPainter::drawArc takes them.
class LoadArc {
public:
    struct Angles {
        int start;
        int span;
    };

    static Angles At(double phase, int elapsedMs);
};
