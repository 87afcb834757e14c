#include "playback/StreamTime.h"

#include <limits>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
}

int StreamTime::Seconds(int64_t timestamp, AVRational timeBase)
{
    // A timestamp is whatever the file says: timestamp × num can overflow
    // 64 bits, so the product is taken without overflow, and a time beyond
    // the range of seconds is held at its end.
    if (timeBase.num <= 0 || timeBase.den <= 0)
        return 0;
    const int64_t seconds = av_rescale_rnd(timestamp, timeBase.num, timeBase.den, AV_ROUND_ZERO);
    constexpr int64_t lowest = std::numeric_limits<int>::min();
    constexpr int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(seconds < lowest ? lowest : seconds > highest ? highest : seconds);
}

double StreamTime::FrameSeconds(const AVFrame* frame, AVRational timeBase)
{
    const int64_t timestamp = frame->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        return std::numeric_limits<double>::quiet_NaN();
    return double(timestamp) * av_q2d(timeBase);
}
