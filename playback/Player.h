#pragma once

#include "playback/FrameQueue.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QThread>

extern "C" {
#include <libavutil/rational.h>
}

class Decoder;
class QAudioOutput;
class QIODevice;

// The thread that turns the decoder's frames into sound and pictures, one run
// per item. Audio goes to a push-mode QAudioOutput; writing blocks while the
// device's buffer is full, so the device is the clock and each video frame is
// painted once the audio decoded before it has been handed over. Media without
// sound has no device to follow: its pictures are paced by their timestamps
// against a monotonic clock instead, at the playback rate.
class Player : public QThread {
    Q_OBJECT

public:
    explicit Player(Decoder* decoder);
    ~Player() override;

    // Decoder thread, between runs: the output for the next run. An invalid
    // format means the media has no sound; videoTimeBase times its pictures.
    void Prepare(const QAudioDeviceInfo& device, const QAudioFormat& format, AVRational videoTimeBase);
    // Waits for the previous run to end, then starts a new one for the
    // decoder's play of that number.
    void Begin(quint64 play);

    FrameQueue& Queue() { return queue; }
    // The format of the current run's output.
    QAudioFormat Format() const { return format; }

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
    bool PlayAudio(AVFrame* frame);
    void WritePeriods();
    void WriteChunk(const char* data, qint64 size);
    void ShowVideo(AVFrame* frame, quint64 clears);
    // Pictures of media without sound; false when the picture is not to be shown.
    bool WaitUntilDue(const AVFrame* frame, quint64 clears);
    void SetClock(double mediaSeconds, double rate);
    void Fail(int code);

    Decoder* decoder;
    quint64 play = 0;
    FrameQueue queue;
    QAudioDeviceInfo device;
    QAudioFormat format;
    AVRational videoTimeBase{1, 1};
    QAudioOutput* output = nullptr;
    QIODevice* sink = nullptr;
    QByteArray pending;      // bytes not yet written, less than one period after each frame
    qint64 period = 0;
    qint64 bytesPerFrame = 0;
    QElapsedTimer wall;
    Clock clock;
};
