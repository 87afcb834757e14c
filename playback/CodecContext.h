#pragma once

#include <functional>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

// A decoder for one stream of the open container.
class CodecContext {
public:
    CodecContext() = default;
    ~CodecContext();
    CodecContext(const CodecContext&) = delete;
    CodecContext& operator=(const CodecContext&) = delete;

    // Opens a decoder for the stream. Kinds, counted from firstKind: no decoder
    // for the codec (+0), no context (+1), parameters not copied (+2), not
    // opened (+3). threadType is FF_THREAD_FRAME or 0.
    void Open(const AVStream* stream, int firstKind, int threads, int threadType);
    // Hands a packet over (null drains the decoder) and passes every frame
    // that becomes available, in order, to onFrame; frame is the reusable
    // frame they are received into. A packet the decoder refuses is dropped
    // (the frames it already had are passed on all the same).
    void Decode(const AVPacket* packet, AVFrame* frame, const std::function<void(AVFrame*)>& onFrame);
    // Hands a packet over without taking any frame: a decoder with threads of
    // its own starts on it at once. False when the decoder takes no more
    // input until its frames are taken (the packet was not taken either).
    bool Feed(const AVPacket* packet);
    // Forgets buffered packets and frames (after a seek or a drain).
    void Flush();
    // Whether pictures that no other picture refers to are skipped instead
    // of decoded (from the next packet on).
    void SkipUnreferenced(bool skip);
    void Free();

    bool IsOpen() const { return context != nullptr; }
    const AVCodecContext* Get() const { return context; }

private:
    void ReceiveAll(AVFrame* frame, const std::function<void(AVFrame*)>& onFrame);

    AVCodecContext* context = nullptr;
};
