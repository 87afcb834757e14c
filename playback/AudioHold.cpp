/*
 * Queues filtered sound frames and hands them out from the front, in the order they were added.
 * Reset begins a turn, Add or PicturesReached then fixes the start limit once, and Next tests the
 * front frame against that limit and the pictures' progress. FreeHeld and Released expect the
 * caller to hold the lock, which a std::mutex cannot take twice.
 */
#include "playback/AudioHold.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

using Guard = std::lock_guard<std::mutex>;

AudioHold::~AudioHold()
{
    Free();
}

void AudioHold::Reset(bool pictures, double startLead, Lead from, quint64 newTurn)
{
    Guard locker(lock);
    FreeHeld();
    waitForPictures = pictures;
    lead = startLead;
    leadFrom = from;
    turn = newTurn;
    anyReached = false;
    startKnown = false;
}

void AudioHold::Add(AVFrame* frame, double seconds)
{
    Guard locker(lock);
    if (leadFrom == Lead::SoundFirst && !startKnown && !std::isnan(seconds)) {
        startUntil = seconds + lead;
        startKnown = true;
    }
    frames.push_back({frame, seconds});
}

void AudioHold::PicturesReached(double seconds, quint64 pictureTurn)
{
    Guard locker(lock);
    if (std::isnan(seconds) || pictureTurn != turn)
        return;
    if (leadFrom == Lead::PictureFirst && !startKnown) {
        startUntil = seconds + lead;
        startKnown = true;
    }
    // The first report of a turn replaces the value left from an earlier one; later reports can
    // only raise it.
    reached = anyReached ? std::max(reached, seconds) : seconds;
    anyReached = true;
}

void AudioHold::LetGo()
{
    Guard locker(lock);
    letGo = frames.size();
}

bool AudioHold::Next(Frame& next)
{
    Guard locker(lock);
    if (frames.empty() || !Released(frames.front()))
        return false;
    next = frames.front();
    frames.pop_front();
    if (letGo > 0)
        --letGo;
    return true;
}

bool AudioHold::Released(const Frame& first) const
{
    if (letGo > 0 || !waitForPictures || std::isnan(first.seconds))
        return true;
    if ((startKnown && first.seconds <= startUntil) || (anyReached && first.seconds <= reached))
        return true;
    const bool beforeFirstPicture = leadFrom == Lead::PictureFirst && !anyReached;
    // With the front frame at 10.0 and the newest at 10.6, the span of 0.6 exceeds 0.5 and the
    // frame goes, but it stays under the wider bound of 2.0.
    return frames.back().seconds - first.seconds > (beforeFirstPicture ? FirstPictureLimitSeconds : LimitSeconds);
}

void AudioHold::Free()
{
    Guard locker(lock);
    FreeHeld();
}

void AudioHold::FreeHeld()
{
    for (Frame& held : frames)
        av_frame_free(&held.frame);
    frames.clear();
    letGo = 0;
}
