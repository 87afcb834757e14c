#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

struct AVFrame;

// The hand-over between the decoder threads, which push filtered frames in
// decode order (the sound from one, the pictures from the other), and the player thread, which takes them off. A frame with a
// non-zero width is a video frame, any other an audio frame; each travels with
// the media time it starts at. Queued frames are owned by the queue; a taken
// frame belongs to the taker.
//
// A picture taken before its time can be held here by the player while it
// goes on writing the sound after it; held pictures still count as queued, so
// they bound the pusher and keep Drain waiting until they have been shown, and
// a clear frees them like any other queued frame.
//
// Flags change under the lock and each change wakes the condition the taker
// may sleep on, so that no wake-up is lost between a check and a wait. The
// lock and conditions are the standard ones, which a thread checker can follow
// (Debian's Qt hides QMutex's hand-overs from it).
class FrameQueue {
public:
    // A pusher waits while more than this many frames are queued.
    static constexpr qint64 Limit = 30;
    // Pictures held at most; beyond that the taker waits for the first to be due.
    static constexpr int HeldLimit = 8;

    struct Entry {
        AVFrame* frame = nullptr;
        double seconds = 0;   // media time the frame starts at
        quint64 clears = 0;   // Clears() when the frame left the queue
    };

    ~FrameQueue();

    // Decoder side.
    // Queues a frame decoded in the given turn (the count of clears when its
    // decoding started), waiting while the queue is full; frees it when
    // halted or cleared since: two threads push, and either may still be
    // busy with a frame from before a seek when the seek clears the queue.
    void Push(AVFrame* frame, double seconds, quint64 turn);
    // Frees every queued and held frame; the count of clears after it.
    quint64 Clear();
    // Returns once nothing is queued or held, or the queue is halted (polls
    // every 50 ms). Meanwhile the taker knows that nothing more is coming.
    void Drain();
    qint64 Count() const;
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
    // The decoder waits in Drain: what is queued is all there is for now.
    bool Draining() const { return draining.load(); }
    // How many times the queue was cleared; tells a taker that a frame it
    // holds was overtaken by a seek.
    quint64 Clears() const { return clears.load(); }

    // Player side.
    // The next frame, waiting while paused (unless a picture is due after a
    // seek), empty or holding HeldLimit pictures; a null frame when halted or
    // when waitMs (if not negative) passed first.
    Entry Take(qint64 waitMs = -1);
    // Keeps a taken picture until its time; a picture overtaken by a clear is freed.
    void Hold(const Entry& picture);
    // Media time of the first held picture, if any.
    std::optional<double> FirstHeld() const;
    bool HeldFull() const;
    // The first held picture (null when none); it now belongs to the caller.
    Entry TakeHeld();
    // A picture taken at that count of clears has been shown: when no seek
    // cleared the queue since, the picture after a seek is no longer due.
    void Shown(quint64 clears);
    // Waits until playing again, a seek's picture is due, or halted.
    void WaitForPlay();
    // Sleeps up to ms milliseconds; pausing, clearing and halting wake it early.
    void Nap(qint64 ms);

private:
    bool Ready() const;

    mutable std::mutex lock;
    std::condition_variable notEmpty;
    std::condition_variable notFull;
    std::condition_variable play;
    std::deque<Entry> frames;
    std::deque<Entry> held;
    qint64 count = 0;  // queued and held
    std::atomic<bool> running{false};
    std::atomic<bool> playing{true};
    std::atomic<bool> showNext{false};
    std::atomic<bool> draining{false};
    std::atomic<quint64> clears{0};
};
