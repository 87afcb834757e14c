#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVFrame;

// Times of a stream's timestamps and frames.
class StreamTime {
public:
    // Timestamps this close to a seek's target count as on it.
    static constexpr double LandingSlackSeconds = 0.001;

    // Whole seconds of a stream timestamp, rounded toward zero, for the play
    // position and the downloaded time.
    static int Seconds(int64_t timestamp, AVRational timeBase);
    // A decoded frame's best-effort timestamp in seconds; NaN when it has none.
    static double FrameSeconds(const AVFrame* frame, AVRational timeBase);
};
