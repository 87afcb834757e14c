/*
 * Hands frames from pushing threads to one taker through two deques under one lock. A frame goes
 * from Push to Take; a picture may then go back in through Hold and leave by TakeHeld. The count
 * of clears marks each seek, so that frames from before it are freed instead of queued or held.
 * Pushers sleep on notFull, the taker on notEmpty, or on play while paused.
 */
#include "playback/FrameQueue.h"

#include <QThread>
#include <chrono>

extern "C" {
#include <libavutil/frame.h>
}

using Guard = std::lock_guard<std::mutex>;
using Lock = std::unique_lock<std::mutex>;

namespace {
void FreeAll(std::deque<FrameQueue::Entry>& entries)
{
    for (FrameQueue::Entry& entry : entries)
        av_frame_free(&entry.frame);
    entries.clear();
}
}  // namespace

FrameQueue::~FrameQueue()
{
    Clear();
}

void FrameQueue::Push(AVFrame* frame, double seconds, quint64 turn)
{
    Lock locker(lock);
    // The test is <=, so with 30 counted a push still goes through and makes 31; the next one
    // waits.
    notFull.wait(locker, [this, turn] { return !running || clears != turn || count <= Limit; });
    if (!running || clears != turn) {
        av_frame_free(&frame);
        return;
    }
    frames.push_back({frame, seconds, 0});
    ++count;
    notEmpty.notify_all();
}

quint64 FrameQueue::Clear()
{
    Guard locker(lock);
    FreeAll(frames);
    FreeAll(held);
    count = 0;
    // Raised under the lock, so a pusher woken below finds its turn outdated and frees its frame.
    ++clears;
    notFull.notify_all();
    notEmpty.notify_all();
    play.notify_all();
    return clears;
}

void FrameQueue::Drain()
{
    draining = true;
    while (Count() != 0 && running)
        QThread::msleep(50);
    draining = false;
}

qint64 FrameQueue::Count() const
{
    Guard locker(lock);
    return count;
}

void FrameQueue::RequestShowNext()
{
    Guard locker(lock);
    showNext = true;
    play.notify_all();
}

void FrameQueue::Start()
{
    Guard locker(lock);
    running = true;
    playing = true;
    showNext = false;
}

void FrameQueue::Halt()
{
    {
        Guard locker(lock);
        running = false;
        playing = true;
        notEmpty.notify_all();
        notFull.notify_all();
        play.notify_all();
    }
    // Clear takes the same non-recursive lock, so it must run after the block above has released
    // it.
    Clear();
}

void FrameQueue::SetPlaying(bool value)
{
    Guard locker(lock);
    playing = value;
    play.notify_all();
}

// The caller must hold the lock.
bool FrameQueue::Ready() const
{
    return !frames.empty() && int(held.size()) < HeldLimit;
}

FrameQueue::Entry FrameQueue::Take(qint64 waitMs)
{
    Lock locker(lock);
    // Fixed once, so that repeated wake-ups do not stretch the wait. With waitMs 0 a ready frame
    // is still returned, as Ready is checked before the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (!running)
            return {};
        // Chosen anew on each pass, because a pause or a seek's request may have changed the flags
        // during the sleep.
        std::condition_variable& condition = (!playing && !showNext) ? play : notEmpty;
        if (&condition == &notEmpty && Ready())
            break;
        if (waitMs < 0)
            condition.wait(locker);
        else if (condition.wait_until(locker, deadline) == std::cv_status::timeout)
            return {};
    }
    Entry entry = frames.front();
    frames.pop_front();
    --count;
    // Stamped under the lock, so Hold and Shown can later tell whether a clear came in between.
    entry.clears = clears;
    notFull.notify_all();
    return entry;
}

void FrameQueue::Hold(const Entry& picture)
{
    AVFrame* stale = picture.frame;
    {
        Guard locker(lock);
        if (running && picture.clears == clears) {
            held.push_back(picture);
            ++count;
            return;
        }
    }
    av_frame_free(&stale);
}

std::optional<double> FrameQueue::FirstHeld() const
{
    Guard locker(lock);
    if (held.empty())
        return std::nullopt;
    return held.front().seconds;
}

bool FrameQueue::HeldFull() const
{
    Guard locker(lock);
    return int(held.size()) >= HeldLimit;
}

FrameQueue::Entry FrameQueue::TakeHeld()
{
    Guard locker(lock);
    if (held.empty())
        return {};
    Entry entry = held.front();
    held.pop_front();
    --count;
    entry.clears = clears;
    notFull.notify_all();
    // With 8 pictures held Ready is false even when frames are queued; going down to 7 may let a
    // sleeping taker continue.
    notEmpty.notify_all();
    return entry;
}

void FrameQueue::Shown(quint64 clearsAtTake)
{
    Guard locker(lock);
    // After a newer clear the request stays set, since this picture came from before the seek.
    if (clears == clearsAtTake)
        showNext = false;
}

void FrameQueue::WaitForPlay()
{
    Lock locker(lock);
    play.wait(locker, [this] { return !running || playing || showNext; });
}

void FrameQueue::Nap(qint64 ms)
{
    Lock locker(lock);
    // There is no condition to recheck, so the nap may end early and callers must look at the
    // state again.
    if (running && playing)
        play.wait_for(locker, std::chrono::milliseconds(ms));
}
