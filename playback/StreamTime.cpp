#include "playback/StreamTime.h"

int StreamTime::Seconds(int64_t timestamp, AVRational timeBase)
{
    return static_cast<int>(timestamp * timeBase.num / timeBase.den);
}
