#include "playback/AudioHold.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

AudioHold::~AudioHold()
{
    Free();
}

void AudioHold::Reset(bool pictures, double startLead)
{
    Free();
    waitForPictures = pictures;
    lead = startLead;
    anyReached = false;
}

void AudioHold::Add(AVFrame* frame, double seconds)
{
    frames.push_back({frame, seconds});
}

void AudioHold::PicturesReached(double seconds)
{
    if (std::isnan(seconds))
        return;
    if (!anyReached)
        startUntil = seconds + lead;
    reached = anyReached ? std::max(reached, seconds) : seconds;
    anyReached = true;
}

void AudioHold::LetGo()
{
    letGo = frames.size();
}

bool AudioHold::Next(Frame& next)
{
    if (frames.empty())
        return false;
    const Frame& first = frames.front();
    const bool free = letGo > 0 || !waitForPictures || std::isnan(first.seconds)
                      || (anyReached && first.seconds <= std::max(reached, startUntil))
                      || frames.back().seconds - first.seconds > LimitSeconds;
    if (!free)
        return false;
    next = first;
    frames.pop_front();
    if (letGo > 0)
        --letGo;
    return true;
}

void AudioHold::Free()
{
    for (Frame& held : frames)
        av_frame_free(&held.frame);
    frames.clear();
    letGo = 0;
}
