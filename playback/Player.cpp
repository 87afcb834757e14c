#include "playback/Player.h"

#include "playback/Decoder.h"
#include "playback/PaintRelay.h"

#include <QAudioOutput>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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
// Longest wait for a frame while a held picture may come due.
constexpr qint64 HeldPollMs = 10;
// Decoding is behind when a picture comes this late, or when the decoded
// sound reaches no further than this beyond what is heard.
constexpr double PictureLateSeconds = 0.1;
constexpr double SoundLowSeconds = 0.1;
// Times this close below a second's start count as on it.
constexpr double OnTheSecond = 0.001;
}  // namespace

Player::Player(Decoder* decoder) : decoder(decoder) {}

Player::~Player()
{
    queue.Halt();
    wait();
}

void Player::Begin(const QAudioDeviceInfo& outputDevice, const QAudioFormat& outputFormat, quint64 number,
                   int seconds)
{
    {
        std::unique_lock<std::mutex> locker(runLock);
        runEnded.wait(locker, [this] { return !runActive; });
        device = outputDevice;
        format = outputFormat;
        play = number;
        duration = seconds;
        // Counted before the decoder can seek (a saved position), so that the
        // run takes the frames after that seek as the first after a seek.
        seenClears = queue.Clears();
        runActive = true;
    }
    wait();  // the thread has left run() too
    decoder->trace.Enter(StartTrace::PlayerStart);
    queue.Start();
    start(QThread::TimeCriticalPriority);
}

QAudioFormat Player::Format() const
{
    std::lock_guard<std::mutex> locker(runLock);
    return format;
}

bool Player::Behind(double pictureSeconds, double soundSeconds) const
{
    if (!queue.Playing() || queue.ShowingNext() || !heardKnown.load())
        return false;
    const double now = heard.load();
    return pictureSeconds < now - PictureLateSeconds || soundSeconds - now < SoundLowSeconds;
}

void Player::run()
{
    decoder->trace.Leave(StartTrace::PlayerStart);
    clock = Clock();
    wall.start();
    appended = 0;
    written = 0;
    audioClock.Restart(0);
    heardKnown = false;
    anyShown = false;
    reported = -1;
    seekReport = false;
    if (format.isValid())
        OpenOutput();
    while (queue.Running()) {
        if (ShowDuePicture())
            continue;
        const FrameQueue::Entry entry = queue.Take(TakePatienceMs());
        if (!entry.frame)
            continue;
        FollowClears(entry.clears);
        AVFrame* frame = entry.frame;
        if (frame->width != 0)
            TakePicture(entry);
        else if (queue.ShowingNext())
            av_frame_free(&frame);  // sound is skipped until the picture after a seek is shown
        else if (!PlayAudio(entry))
            break;
    }
    CloseOutput();
    std::lock_guard<std::mutex> locker(runLock);
    runActive = false;
    runEnded.notify_all();
}

void Player::OpenOutput()
{
    const StartTrace::Scope step(decoder->trace, StartTrace::DeviceOpen);
    output = new QAudioOutput(device, format);
    bytesPerFrame = format.bytesPerFrame();
    output->setBufferSize(static_cast<int>(bytesPerFrame * format.sampleRate() * BufferSeconds));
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

void Player::FollowClears(quint64 clears)
{
    if (clears == seenClears)
        return;
    // A seek: what is still unwritten belongs to the old position, and what
    // the device still plays has no place on the new one.
    seenClears = clears;
    pending.clear();
    appended = written;
    audioClock.Restart(written);
    heardKnown = false;
    reported = -1;
    seekReport = true;
}

void Player::Report(double seconds)
{
    if (std::isnan(seconds))
        return;
    // A time on a second's start counts as that second also when rounding
    // put it a hair before; never a second outside the item (encoder delay
    // can put the first sound a little before 0, and a stream may run past
    // the container's end or claim a time no int holds).
    const double whole = std::floor(seconds + OnTheSecond);
    int second = static_cast<int>(std::clamp(whole, 0.0, double(std::numeric_limits<int>::max())));
    if (duration > 0)
        second = std::min(second, duration);
    // Since the start or the last seek the position only goes forward: the
    // picture shown at a seek's target may be a hair ahead of the sound.
    if (second <= reported)
        return;
    reported = second;
    emit decoder->Playing(second, std::exchange(seekReport, false), play);
}

bool Player::PlayAudio(const FrameQueue::Entry& entry)
{
    AVFrame* frame = entry.frame;
    const QAudio::Error state = sink ? output->error() : QAudio::OpenError;
    if (state != QAudio::NoError && state != QAudio::UnderrunError) {
        av_frame_free(&frame);
        Fail(state);
        return false;
    }
    // The graph hands over packed samples in the output's format.
    const qint64 bytes = qMin<qint64>(bytesPerFrame * frame->nb_samples, frame->linesize[0]);
    audioClock.Mark(appended, entry.seconds);
    appended += bytes;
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
    Heard();
}

void Player::WriteChunk(const char* data, qint64 size)
{
    qint64 done = 0;
    // A halt ends the wait too: a stalled device must not hold the next item back.
    while (done < size && queue.Running()) {
        if (output->bytesFree() < size - done) {
            // Pictures come due while the device plays what it holds.
            if (!ShowDuePicture())
                QThread::msleep(DevicePollMs);
            continue;
        }
        const qint64 count = sink->write(data + done, size - done);
        if (count <= 0)
            return;  // the output's error state reports it with the next frame
        done += count;
        written += count;
    }
}

double Player::Heard()
{
    if (!sink)
        return std::nan("");
    const qint64 inDevice = qMax<qint64>(0, output->bufferSize() - output->bytesFree());
    // When the decoder has nothing more for now and the device has played
    // everything, pictures after the last sound go by the wall clock.
    const bool soundEnded = queue.Draining() && queue.Playing() && inDevice == 0 && pending.size() < period;
    const double now = audioClock.Sample(written - inDevice, written, wall.nsecsElapsed(), decoder->rate.load(),
                                         double(bytesPerFrame) * format.sampleRate(), soundEnded);
    heard = now;
    heardKnown = !std::isnan(now);
    if (queue.Playing())
        Report(now);
    return now;
}

void Player::TakePicture(const FrameQueue::Entry& entry)
{
    AVFrame* frame = entry.frame;
    // A picture taken just before a seek cleared the queue is not shown: it
    // would stand in for the picture at the new position.
    if (queue.Clears() != entry.clears) {
        av_frame_free(&frame);
        return;
    }
    if (!format.isValid()) {
        if (WaitUntilDue(entry))
            Show(entry);
        else
            av_frame_free(&frame);
        return;
    }
    // The first picture of an item goes at once: some devices take a good
    // while to start playing, and until then there is no clock to wait for.
    if (queue.ShowingNext() || !anyShown)
        Show(entry);
    else
        queue.Hold(entry);
}

void Player::Show(const FrameQueue::Entry& entry)
{
    // With sound, the position is what is heard; the picture tells it only
    // where there is nothing to hear yet: at the start and after a seek.
    if (!format.isValid() || queue.ShowingNext() || !anyShown)
        Report(entry.seconds);
    anyShown = true;
    decoder->trace.LeaveOnce(StartTrace::FirstHandOver);
    decoder->relay->Post(entry.frame);
    queue.Shown(entry.clears);
}

bool Player::ShowDuePicture()
{
    const std::optional<double> first = queue.FirstHeld();
    if (!first)
        return false;
    const double now = Heard();
    // A picture without a time cannot be waited for.
    const bool due = std::isnan(*first) || (!std::isnan(now) && *first <= now);
    // With every hold taken, no more sound can be written until a picture
    // goes: once the device wants more, the first one goes early.
    const bool starving = queue.HeldFull() && sink && output->bytesFree() >= period;
    if (!due && !starving)
        return false;
    const FrameQueue::Entry entry = queue.TakeHeld();
    if (!entry.frame)
        return false;
    Show(entry);
    return true;
}

qint64 Player::TakePatienceMs() const
{
    const std::optional<double> first = queue.FirstHeld();
    if (!first)
        return -1;
    if (!heardKnown.load() || std::isnan(*first))
        return HeldPollMs;
    const double rate = decoder->rate.load() > 0 ? decoder->rate.load() : 1.0;
    const double leftMs = (*first - heard.load()) / rate * 1000;
    return qBound<qint64>(1, qint64(leftMs) + 1, HeldPollMs);
}

bool Player::WaitUntilDue(const FrameQueue::Entry& entry)
{
    if (std::isnan(entry.seconds))
        return true;
    const double at = entry.seconds;
    const double rate = decoder->rate.load() > 0 ? decoder->rate.load() : 1.0;
    if (queue.ShowingNext() || !clock.set || rate != clock.rate || at < clock.mediaSeconds) {
        SetClock(at, rate);
        return true;
    }
    for (;;) {
        if (!queue.Running() || queue.Clears() != entry.clears)
            return false;  // stopped, or overtaken by a seek
        if (!queue.Playing()) {
            queue.WaitForPlay();
            SetClock(at, rate);
            return queue.Running() && queue.Clears() == entry.clears;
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
        emit decoder->Error(4, code, QString(), play);
}
