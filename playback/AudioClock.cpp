#include "playback/AudioClock.h"

#include <cmath>
#include <limits>

namespace {
constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
}  // namespace

void AudioClock::Restart(qint64 appended)
{
    points.clear();
    start = appended;
    lastPlayed = -1;
    known = false;
}

void AudioClock::Mark(qint64 at, double seconds)
{
    points.push_back({at, seconds});
}

double AudioClock::MediaAt(qint64 offset, double rate, double bytesPerSecond) const
{
    if (offset < start)
        return Unknown;
    // The last point at or before the offset; the media between it and the
    // next point went by at whatever rate made them.
    auto next = points.begin();
    while (next != points.end() && next->at <= offset)
        ++next;
    if (next == points.begin())
        return Unknown;
    const Point& at = *(next - 1);
    const double secondsPerByte = next != points.end() && next->at > at.at
                                      ? (next->seconds - at.seconds) / double(next->at - at.at)
                                      : rate / bytesPerSecond;
    return at.seconds + double(offset - at.at) * secondsPerByte;
}

double AudioClock::Sample(qint64 played, qint64 written, qint64 wallNs, double rate, double bytesPerSecond,
                          bool runOn)
{
    // Points wholly played are no longer needed: keep the last one at or before `played`.
    while (points.size() > 1 && points[1].at <= played)
        points.pop_front();
    if (played <= start)
        return Unknown;
    if (played != lastPlayed) {
        lastPlayed = played;
        anchorSeconds = MediaAt(played, rate, bytesPerSecond);
        anchorNs = wallNs;
    }
    if (std::isnan(anchorSeconds))
        return Unknown;
    double now = anchorSeconds + double(wallNs - anchorNs) / 1e9 * rate;
    const double end = MediaAt(written, rate, bytesPerSecond);
    if (!std::isnan(end) && !runOn)
        now = std::min(now, end);
    if (known)
        now = std::max(now, last);
    known = true;
    last = now;
    return now;
}
