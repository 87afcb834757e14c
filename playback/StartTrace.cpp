/*
 * Keeps step times as atomic offsets from one shared zero, so threads mark steps without a lock.
 * Restart has to run before a play's first Enter, which stores a time only in a slot that holds
 * Unset.
 */
#include "playback/StartTrace.h"

#include <chrono>

namespace {
constexpr qint64 Unset = -1;
}  // namespace

qint64 StartTrace::Clock()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 StartTrace::Elapsed() const
{
    return Clock() - zero.load();
}

void StartTrace::Restart()
{
    for (int i = 0; i < Steps; ++i) {
        from[i] = Unset;
        to[i] = Unset;
    }
    zero = Clock();
}

void StartTrace::Enter(Step step)
{
    qint64 unset = Unset;
    // On a second entry the exchange fails and the first time stays.
    from[step].compare_exchange_strong(unset, Elapsed());
}

void StartTrace::Leave(Step step)
{
    // Overwrites, so the last exit stands.
    to[step] = Elapsed();
}

void StartTrace::LeaveOnce(Step step)
{
    qint64 unset = Unset;
    to[step].compare_exchange_strong(unset, Elapsed());
}

StartTrace::Span StartTrace::Get(Step step) const
{
    const qint64 begun = from[step].load();
    const qint64 ended = to[step].load();
    // A step entered but not yet left gives the default span, -1 to -1.
    if (begun == Unset || ended == Unset)
        return {};
    return {begun / 1e6, ended / 1e6};
}

double StartTrace::Now() const
{
    return Elapsed() / 1e6;
}

const char* StartTrace::Name(Step step)
{
    // Indexed by Step: the order must match the enum's.
    static const char* const names[Steps] = {"file_open",    "header_read",   "input_open",   "stream_probe",
                                             "decoder_open", "graph_build",   "device_choice", "player_start",
                                             "device_open",  "first_decode",  "first_hand_over"};
    return names[step];
}
