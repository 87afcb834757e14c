#include "playback/CodecContext.h"

#include "playback/AvCheck.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

CodecContext::~CodecContext()
{
    Free();
}

void CodecContext::Open(const AVStream* stream, int firstKind, int threads, int threadType)
{
    Free();
    const AVCodec* codec = AvCheckNotNull(avcodec_find_decoder(stream->codecpar->codec_id), firstKind);
    context = AvCheckNotNull(avcodec_alloc_context3(codec), firstKind + 1);
    AvCheck(avcodec_parameters_to_context(context, stream->codecpar), firstKind + 2);
    context->pkt_timebase = stream->time_base;
    context->thread_count = threads;
    context->thread_type = threadType;
    AvCheck(avcodec_open2(context, codec, nullptr), firstKind + 3);
}

void CodecContext::Decode(const AVPacket* packet, AVFrame* frame, const std::function<void(AVFrame*)>& onFrame)
{
    // A decoder whose finished frames were not all taken yet refuses more
    // input until they are.
    if (avcodec_send_packet(context, packet) == AVERROR(EAGAIN)) {
        ReceiveAll(frame, onFrame);
        avcodec_send_packet(context, packet);
    }
    // Frame threading and internal delay make a packet yield frames of
    // earlier packets, or several at once: take every one that is ready.
    ReceiveAll(frame, onFrame);
}

bool CodecContext::Feed(const AVPacket* packet)
{
    // Any other refusal drops the packet, as Decode does.
    return avcodec_send_packet(context, packet) != AVERROR(EAGAIN);
}

void CodecContext::ReceiveAll(AVFrame* frame, const std::function<void(AVFrame*)>& onFrame)
{
    for (;;) {
        av_frame_unref(frame);
        if (avcodec_receive_frame(context, frame) < 0)
            return;
        onFrame(frame);
    }
}

void CodecContext::Flush()
{
    avcodec_flush_buffers(context);
}

void CodecContext::SkipUnreferenced(bool skip)
{
    context->skip_frame = skip ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
}

void CodecContext::Free()
{
    avcodec_free_context(&context);
}
