#include "playback/VideoDecoder.h"

#include "playback/Decoder.h"
#include "playback/Player.h"
#include "playback/StreamTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
// The packets queued for the thread span at most about this much time: the
// sound read beside them is held until their pictures are decoded (see
// AudioHold), and the hold is bounded.
constexpr double QueuedSeconds = 0.15;
constexpr qint64 FewestQueued = 2;
constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
}  // namespace

VideoDecoder::VideoDecoder(Decoder* decoder) : decoder(decoder)
{
    frame = av_frame_alloc();
    Q_CHECK_PTR(frame);
}

VideoDecoder::~VideoDecoder()
{
    Stop();
    av_frame_free(&frame);
}

void VideoDecoder::Open(const AVStream* videoStream, int quarterTurns)
{
    codec.Open(videoStream, 610, 4, FF_THREAD_FRAME);
    stream = videoStream;
    turns = quarterTurns;
}

void VideoDecoder::Start(quint64 firstTurn, bool withSound)
{
    sound = withSound;
    turn = firstTurn;
    landing = Unknown;
    frames = 0;
    failure.reset();
    const double rate = av_q2d(stream->avg_frame_rate);
    const qint64 limit = rate > 0 ? std::max(FewestQueued, qint64(std::ceil(rate * QueuedSeconds))) : FewestQueued;
    packets.Open(firstTurn, limit);
    thread = std::thread([this] { Run(); });
}

void VideoDecoder::Put(AVPacket* packet)
{
    AVPacket* queued = av_packet_alloc();
    Q_CHECK_PTR(queued);
    av_packet_move_ref(queued, packet);
    packets.Put(queued);
}

void VideoDecoder::Restart(quint64 newTurn, double newLanding)
{
    packets.Restart(newTurn, newLanding);
}

void VideoDecoder::Settle(bool drain)
{
    if (drain)
        packets.Put(nullptr);
    packets.WaitDone();
}

void VideoDecoder::ThrowFailure()
{
    std::lock_guard<std::mutex> locker(failureLock);
    if (failure)
        throw *failure;
}

void VideoDecoder::Stop()
{
    packets.Halt();
    if (thread.joinable())
        thread.join();
    graph.Free();
    codec.Free();
    stream = nullptr;
}

void VideoDecoder::Run()
{
    PacketQueue::Item item;
    try {
        BuildGraph();
        while (packets.Take(item)) {
            Decode(item);
            av_packet_free(&item.packet);
        }
    } catch (const EX& failed) {
        av_packet_free(&item.packet);
        {
            std::lock_guard<std::mutex> locker(failureLock);
            failure = failed;
        }
        // The demultiplexing loop no longer waits for this thread and raises the failure.
        packets.Halt();
    }
}

void VideoDecoder::BuildGraph()
{
    const StartTrace::Scope step(decoder->trace, StartTrace::GraphBuild);
    const EngineSettings& settings = decoder->settings;
    graph.Build(codec.Get(), stream->time_base, settings.gpu, settings.quality, decoder->outputWidth,
                decoder->outputHeight, turns);
}

void VideoDecoder::Decode(const PacketQueue::Item& item)
{
    if (item.turn != turn)
        BeginTurn(item);
    // A packet of a turn already left (a seek or a stop cleared the queue
    // since) is not worth decoding.
    if (decoder->player->Queue().Clears() != turn)
        return;
    ApplyResize();
    // On the way to a seek's target, a picture that comes before it and that
    // no other picture needs is not worth decoding at all.
    const AVPacket* packet = item.packet;
    const bool beforeLanding = packet && packet->pts != AV_NOPTS_VALUE && !std::isnan(landing)
                               && packet->pts * av_q2d(stream->time_base)
                                      < landing - StreamTime::LandingSlackSeconds;
    codec.SkipUnreferenced(beforeLanding);
    codec.Decode(packet, frame, [this](AVFrame* decoded) { Picture(decoded); });
}

void VideoDecoder::BeginTurn(const PacketQueue::Item& item)
{
    codec.Flush();
    turn = item.turn;
    landing = item.landing;
    frames = 0;
}

void VideoDecoder::Picture(AVFrame* decoded)
{
    const double seconds = StreamTime::FrameSeconds(decoded, stream->time_base);
    if (!std::isnan(landing)) {
        // Pictures before the second a seek went to are decoded, not shown.
        if (seconds < landing - StreamTime::LandingSlackSeconds)
            return;
        landing = Unknown;
    }
    const double before = frames;
    frames = before + 1;
    // The first picture after an open or a seek is always shown.
    if (before == 0 || !Drop(seconds)) {
        graph.Push(decoded);
        if (AVFrame* filtered = graph.Pull()) {
            decoder->trace.LeaveOnce(StartTrace::FirstDecode);
            decoder->trace.Enter(StartTrace::FirstHandOver);
            decoder->player->Queue().Push(filtered, seconds, turn);
        }
    }
    // Reported once the picture is queued: the sound it lets go comes after it.
    decoder->audioHold.PicturesReached(seconds, turn);
}

bool VideoDecoder::Drop(double seconds) const
{
    if (std::fmod(frames, decoder->rate.load()) >= 1.0)
        return true;
    // Pictures give way when decoding falls behind the sound, so that sound
    // keeps flowing; without sound there is nothing to give way to.
    return sound && decoder->player->Behind(seconds, decoder->filteredNext.load());
}

void VideoDecoder::ApplyResize()
{
    if (decoder->sizeDirty.exchange(false) && !decoder->settings.gpu)
        graph.Resize(decoder->outputWidth, decoder->outputHeight);
}
