#pragma once

#include <QtGlobal>
#include <deque>

// The media time being heard, read from an audio output that is fed in
// blocks. Each block's bytes are marked with the media time they start at;
// the output tells how many of the bytes handed to it it has played so far.
// Outputs report that in steps (a sound server takes tens of milliseconds at
// a time), so between two steps the clock runs on with the wall clock at the
// playback rate, never beyond the last byte handed over and never backwards.
class AudioClock {
public:
    // Forgets every mark: a new item, or a seek. Bytes appended before this
    // point belong to no media time, so the clock is unknown until the
    // output has played past them; an output that has not started playing
    // (it waits until it holds enough) tells nothing heard either.
    void Restart(qint64 appended);
    // A block starting at byte offset `at` (counted over everything
    // appended) plays media from `seconds` on.
    void Mark(qint64 at, double seconds);
    // Media seconds heard at wallNs, given the bytes played and the bytes
    // handed to the output so far; rate is the playback rate and
    // bytesPerSecond the output's. NaN while unknown. Unless runOn is set (the
    // sound has ended while pictures are still to come), the clock stops at
    // the last byte handed over.
    double Sample(qint64 played, qint64 written, qint64 wallNs, double rate, double bytesPerSecond,
                  bool runOn = false);

private:
    struct Point {
        qint64 at;
        double seconds;
    };
    // Media time at a byte offset; NaN before the first mark.
    double MediaAt(qint64 offset, double rate, double bytesPerSecond) const;

    std::deque<Point> points;
    qint64 start = 0;         // bytes before this offset belong to no mark
    qint64 lastPlayed = -1;
    double anchorSeconds = 0;
    qint64 anchorNs = 0;
    double last = 0;
    bool known = false;
};
