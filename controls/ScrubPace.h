#pragma once

#include <QtGlobal>

// How often the picture follows the seek handle while it is dragged: a
// quick seek at most every IntervalMs, so that the decoder shows each one
// before the next comes. A position that comes sooner waits for its turn,
// and a newer one takes its place: the newest position wins. The same
// second twice in a row is sought once.
class ScrubPace {
public:
    static constexpr qint64 IntervalMs = 100;

    // The handle is at second at nowMs: the second to seek to now, or −1
    // when it waits (Due then says when it may go).
    int Moved(int second, qint64 nowMs);
    // The waiting second if its turn has come at nowMs (it goes now), else −1.
    int Tick(qint64 nowMs);
    // Milliseconds from nowMs until the waiting second may go; −1 when none waits.
    qint64 Due(qint64 nowMs) const;
    // The drag ended: nothing waits, and the next drag starts afresh.
    void Reset();

private:
    int Go(int second, qint64 nowMs);

    bool anySought = false;
    qint64 soughtMs = 0;
    int sought = -1;
    int waiting = -1;
};
