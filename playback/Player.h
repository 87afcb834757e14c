#pragma once

#include "playback/AudioClock.h"
#include "playback/FrameQueue.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

class Decoder;
class QAudioOutput;
class QIODevice;

// The thread that turns the decoder's frames into sound and pictures, one run
// per item. Audio goes to a push-mode QAudioOutput; writing blocks while the
// device's buffer is full, so the device is the clock. Each picture is shown
// when the sound has reached its time: one that comes before its time is
// held while the sound after it goes on being written. Media without sound
// has no device to follow: its pictures are paced by their times against a
// monotonic clock instead, at the playback rate.
class Player : public QThread {
    Q_OBJECT

public:
    // The output's buffer: the sound written ahead of what is heard.
    static constexpr double BufferSeconds = 0.1;

    explicit Player(Decoder* decoder);
    ~Player() override;

    // Decoder thread. Waits for the previous run to end, then starts a new
    // one for the decoder's play of that number, with its output device and
    // format (an invalid format means the media has no sound) and the item's
    // duration in seconds (0 when unknown), the last second it reports.
    void Begin(const QAudioDeviceInfo& device, const QAudioFormat& format, quint64 play, int duration);

    FrameQueue& Queue() { return queue; }
    // Any thread: the format of the current (or last) run's output.
    QAudioFormat Format() const;

    // Decoder thread: whether decoding is behind the sound, so that a picture
    // at pictureSeconds should give way. It is when the picture is already
    // late, or when the sound decoded so far (up to soundSeconds) is about to
    // run out. Never while paused, before the sound has started, or while the
    // picture after a seek is due.
    bool Behind(double pictureSeconds, double soundSeconds) const;

protected:
    void run() override;

private:
    struct Clock {
        bool set = false;
        qint64 wallNs = 0;
        double mediaSeconds = 0;
        double rate = 1;
    };

    void OpenOutput();
    void CloseOutput();
    // False when the output failed (the run then ends).
    bool PlayAudio(const FrameQueue::Entry& entry);
    void WritePeriods();
    void WriteChunk(const char* data, qint64 size);
    void TakePicture(const FrameQueue::Entry& entry);
    void Show(const FrameQueue::Entry& entry);
    // Shows the first held picture when the sound has reached it, or when the
    // sound cannot go on without taking more frames; false when none was shown.
    bool ShowDuePicture();
    // How long Take may wait for a frame before a held picture needs a look.
    qint64 TakePatienceMs() const;
    // Media seconds heard now; NaN while unknown.
    double Heard();
    void FollowClears(quint64 clears);
    // Reports the second at media time seconds when it is a new one
    // (Decoder::Playing): the second heard, or the picture shown where
    // there is no sound to hear.
    void Report(double seconds);
    // Pictures of media without sound; false when the picture is not to be shown.
    bool WaitUntilDue(const FrameQueue::Entry& entry);
    void SetClock(double mediaSeconds, double rate);
    void Fail(int code);

    Decoder* decoder;
    FrameQueue queue;
    // What a run reads while it lasts; handed over by Begin only between runs.
    // The lock and condition are the standard ones, so that a thread checker
    // sees the hand-over (QThread::wait alone is hidden from it).
    mutable std::mutex runLock;
    std::condition_variable runEnded;
    bool runActive = false;
    quint64 play = 0;
    int duration = 0;
    QAudioDeviceInfo device;
    QAudioFormat format;
    QAudioOutput* output = nullptr;
    QIODevice* sink = nullptr;
    QByteArray pending;      // bytes not yet written, less than one period after each frame
    qint64 period = 0;
    qint64 bytesPerFrame = 0;
    qint64 appended = 0;     // bytes appended to pending over the run
    qint64 written = 0;      // bytes written to the output over the run
    quint64 seenClears = 0;
    bool anyShown = false;   // a picture of this run has been shown
    int reported = -1;       // the last second reported since the start or the last seek
    bool seekReport = false; // the next report is the first after a seek
    AudioClock audioClock;
    std::atomic<double> heard{0};
    std::atomic<bool> heardKnown{false};
    QElapsedTimer wall;
    Clock clock;
};
