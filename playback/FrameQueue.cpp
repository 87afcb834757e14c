#include "playback/FrameQueue.h"

#include <QThread>
#include <chrono>

extern "C" {
#include <libavutil/frame.h>
}

using Guard = std::lock_guard<std::mutex>;
using Lock = std::unique_lock<std::mutex>;

FrameQueue::~FrameQueue()
{
    Clear();
}

void FrameQueue::Push(AVFrame* frame)
{
    Lock locker(lock);
    notFull.wait(locker, [this] { return !running || count <= Limit; });
    if (!running) {
        av_frame_free(&frame);
        return;
    }
    frames.push_back(frame);
    ++count;
    notEmpty.notify_all();
}

void FrameQueue::Clear()
{
    Guard locker(lock);
    for (AVFrame* frame : frames)
        av_frame_free(&frame);
    frames.clear();
    count = 0;
    ++clears;
    notFull.notify_all();
    play.notify_all();
}

void FrameQueue::Drain() const
{
    while (Count() != 0 && running)
        QThread::msleep(50);
}

qint64 FrameQueue::Count() const
{
    Guard locker(lock);
    return count;
}

bool FrameQueue::Starving() const
{
    Guard locker(lock);
    return count <= 3 && !showNext;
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
    Clear();
}

void FrameQueue::SetPlaying(bool value)
{
    Guard locker(lock);
    playing = value;
    play.notify_all();
}

AVFrame* FrameQueue::Take(quint64& clearsAtTake)
{
    Lock locker(lock);
    for (;;) {
        if (!running)
            return nullptr;
        if (!playing && !showNext)
            play.wait(locker);
        else if (frames.empty())
            notEmpty.wait(locker);
        else
            break;
    }
    AVFrame* frame = frames.front();
    frames.pop_front();
    --count;
    clearsAtTake = clears;
    notFull.notify_all();
    return frame;
}

void FrameQueue::Shown(quint64 clearsAtTake)
{
    Guard locker(lock);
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
    if (running && playing)
        play.wait_for(locker, std::chrono::milliseconds(ms));
}
