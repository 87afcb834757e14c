#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

struct AVFrame;

// The hand-over between the decoder thread, which pushes filtered frames in
// decode order, and the player thread, which takes them off. A frame with a
// non-zero width is a video frame, any other an audio frame. Queued frames are
// owned by the queue; a taken frame belongs to the taker.
//
// Flags change under the lock and each change wakes the condition the taker
// may sleep on, so that no wake-up is lost between a check and a wait. The
// lock and conditions are the standard ones, which a thread checker can follow
// (Debian's Qt hides QMutex's hand-overs from it).
class FrameQueue {
public:
    // A pusher waits while more than this many frames are queued.
    static constexpr qint64 Limit = 30;

    ~FrameQueue();

    // Decoder side.
    // Queues a frame, waiting while the queue is full; frees it when halted.
    void Push(AVFrame* frame);
    // Frees every queued frame.
    void Clear();
    // Returns once the queue is empty or halted (polls every 50 ms).
    void Drain() const;
    qint64 Count() const;
    // 3 or fewer frames queued and no picture pending after a seek: the
    // decoder is falling behind the player.
    bool Starving() const;
    // Takes frames even while paused until one video frame has been shown.
    void RequestShowNext();

    // Any thread.
    // Before a run: running and playing.
    void Start();
    // Ends the run: nothing waits any more, queued frames are freed.
    void Halt();
    void SetPlaying(bool value);
    bool Running() const { return running.load(); }
    bool Playing() const { return playing.load(); }
    bool ShowingNext() const { return showNext.load(); }
    // How many times the queue was cleared; tells a taker that a frame it
    // holds was overtaken by a seek.
    quint64 Clears() const { return clears.load(); }

    // Player side.
    // The next frame, waiting while paused (unless a picture is due after a
    // seek) or empty; null when halted. clears is set to Clears() as it was
    // when the frame left the queue.
    AVFrame* Take(quint64& clears);
    // A picture taken at that count of clears has been shown: when no seek
    // cleared the queue since, the picture after a seek is no longer due.
    void Shown(quint64 clears);
    // Waits until playing again, a seek's picture is due, or halted.
    void WaitForPlay();
    // Sleeps up to ms milliseconds; pausing, clearing and halting wake it early.
    void Nap(qint64 ms);

private:
    mutable std::mutex lock;
    std::condition_variable notEmpty;
    std::condition_variable notFull;
    std::condition_variable play;
    std::deque<AVFrame*> frames;
    qint64 count = 0;
    std::atomic<bool> running{false};
    std::atomic<bool> playing{true};
    std::atomic<bool> showNext{false};
    std::atomic<quint64> clears{0};
};
