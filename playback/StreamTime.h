#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

// Whole seconds of a stream timestamp, rounded toward zero, for the play
// position and the downloaded time.
class StreamTime {
public:
    static int Seconds(int64_t timestamp, AVRational timeBase);
};
