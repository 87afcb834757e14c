#include "playback/Player.h"

#include "playback/Decoder.h"
#include "playback/PaintRelay.h"

#include <QAudioOutput>
#include <QIODevice>

extern "C" {
#include <libavutil/frame.h>
}

namespace {
// A picture later than this is not waited for: the clock starts again from it
// (after a pause, a stall or slow decoding) instead of rushing to catch up.
constexpr qint64 LateLimitNs = 100'000'000;
// Longest single sleep while a picture of silent media is not yet due.
constexpr qint64 NapLimitMs = 20;
// Poll interval while the audio device has no room for a period.
constexpr unsigned long DevicePollMs = 3;
}  // namespace

Player::Player(Decoder* decoder) : decoder(decoder) {}

Player::~Player()
{
    queue.Halt();
    wait();
}

void Player::Prepare(const QAudioDeviceInfo& outputDevice, const QAudioFormat& outputFormat,
                     AVRational pictureTimeBase)
{
    device = outputDevice;
    format = outputFormat;
    videoTimeBase = pictureTimeBase;
}

void Player::Begin(quint64 number)
{
    wait();
    play = number;
    queue.Start();
    start(QThread::TimeCriticalPriority);
}

void Player::run()
{
    clock = Clock();
    wall.start();
    if (format.isValid())
        OpenOutput();
    while (queue.Running()) {
        quint64 clears = 0;
        AVFrame* frame = queue.Take(clears);
        if (!frame)
            continue;
        if (frame->width != 0)
            ShowVideo(frame, clears);
        else if (queue.ShowingNext())
            av_frame_free(&frame);  // sound is skipped until the picture after a seek is shown
        else if (!PlayAudio(frame))
            break;
    }
    CloseOutput();
}

void Player::OpenOutput()
{
    output = new QAudioOutput(device, format);
    bytesPerFrame = format.bytesPerFrame();
    output->setBufferSize(static_cast<int>(bytesPerFrame * format.sampleRate() / 10));  // 100 ms
    sink = output->start();
    period = qMax<qint64>(output->periodSize(), bytesPerFrame);
    pending.reserve(2 * output->bufferSize());
}

void Player::CloseOutput()
{
    delete output;
    output = nullptr;
    sink = nullptr;
    pending.clear();
}

bool Player::PlayAudio(AVFrame* frame)
{
    const QAudio::Error state = sink ? output->error() : QAudio::OpenError;
    if (state != QAudio::NoError && state != QAudio::UnderrunError) {
        av_frame_free(&frame);
        Fail(state);
        return false;
    }
    // The graph hands over packed samples in the output's format.
    const qint64 bytes = qMin<qint64>(bytesPerFrame * frame->nb_samples, frame->linesize[0]);
    pending.append(reinterpret_cast<const char*>(frame->data[0]), static_cast<int>(bytes));
    av_frame_free(&frame);
    WritePeriods();
    return true;
}

void Player::WritePeriods()
{
    qint64 offset = 0;
    while (pending.size() - offset >= period && queue.Running()) {
        WriteChunk(pending.constData() + offset, period);
        offset += period;
    }
    pending.remove(0, static_cast<int>(offset));
}

void Player::WriteChunk(const char* data, qint64 size)
{
    qint64 written = 0;
    // A halt ends the wait too: a stalled device must not hold the next item back.
    while (written < size && queue.Running()) {
        if (output->bytesFree() < size - written) {
            QThread::msleep(DevicePollMs);
            continue;
        }
        const qint64 count = sink->write(data + written, size - written);
        if (count <= 0)
            return;  // the output's error state reports it with the next frame
        written += count;
    }
}

void Player::ShowVideo(AVFrame* frame, quint64 clears)
{
    // A picture taken just before a seek cleared the queue is not shown: it
    // would stand in for the picture at the new position.
    const bool stale = queue.Clears() != clears;
    if (stale || (!format.isValid() && !WaitUntilDue(frame, clears))) {
        av_frame_free(&frame);
        return;
    }
    decoder->relay->Post(frame);
    queue.Shown(clears);
}

bool Player::WaitUntilDue(const AVFrame* frame, quint64 clears)
{
    const qint64 timestamp = frame->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        return true;
    const double at = timestamp * av_q2d(videoTimeBase);
    const double rate = decoder->rate.load() > 0 ? decoder->rate.load() : 1.0;
    if (queue.ShowingNext() || !clock.set || rate != clock.rate || at < clock.mediaSeconds) {
        SetClock(at, rate);
        return true;
    }
    for (;;) {
        if (!queue.Running() || queue.Clears() != clears)
            return false;  // stopped, or overtaken by a seek
        if (!queue.Playing()) {
            queue.WaitForPlay();
            SetClock(at, rate);
            return queue.Running() && queue.Clears() == clears;
        }
        const qint64 dueNs = clock.wallNs + static_cast<qint64>((at - clock.mediaSeconds) / clock.rate * 1e9);
        const qint64 leftNs = dueNs - wall.nsecsElapsed();
        if (leftNs < -LateLimitNs) {
            SetClock(at, rate);
            return true;
        }
        if (leftNs <= 0)
            return true;
        queue.Nap(qMin<qint64>(leftNs / 1'000'000 + 1, NapLimitMs));
    }
}

void Player::SetClock(double mediaSeconds, double rate)
{
    clock.set = true;
    clock.wallNs = wall.nsecsElapsed();
    clock.mediaSeconds = mediaSeconds;
    clock.rate = rate;
}

void Player::Fail(int code)
{
    // A play that was stopped meanwhile ends quietly, like any stopped play.
    const bool reported = decoder->CancelPlay(play);
    queue.Halt();
    if (reported)
        emit decoder->Error(4, code, QString());
}
