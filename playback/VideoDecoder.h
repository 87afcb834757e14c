#pragma once

#include "errors/EX.h"
#include "playback/CodecContext.h"
#include "playback/PacketQueue.h"
#include "playback/VideoGraph.h"

#include <QtGlobal>
#include <optional>
#include <thread>

class Decoder;
struct AVFrame;
struct AVPacket;
struct AVStream;

// Decodes the video stream in a thread of its own, fed by the demultiplexing
// loop through a packet queue, turns the pictures into frames for the surface
// and queues them for the player. The sound read between the pictures is thus
// decoded and played without waiting for them: a large picture takes far
// longer to decode than its sound.
//
// Each open and each seek is a turn, numbered by the frame queue's count of
// clears: a packet of a turn already left (the queue was cleared since) is
// dropped undecoded, and a new turn starts the decoder anew from its first
// packet.
class VideoDecoder {
public:
    explicit VideoDecoder(Decoder* decoder);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Decoder thread, while the item opens: opens the stream's decoder
    // (kinds from 610, see CodecContext::Open).
    void Open(const AVStream* stream, int turns);
    const AVCodecContext* Codec() const { return codec.Get(); }
    // Starts the thread in the given turn: it builds the graph (kinds of
    // VideoGraph::Build) and decodes what is put. sound: the item has sound
    // that the pictures give way to when decoding falls behind.
    void Start(quint64 turn, bool sound);
    // Hands a packet over (the queue takes its reference), waiting while the
    // queue is full.
    void Put(AVPacket* packet);
    // A seek: what was put before is dropped, and pictures before landing
    // (NaN: none) are decoded and not shown.
    void Restart(quint64 turn, double landing);
    // Returns once every packet put so far has been decoded; drain also
    // takes the pictures the decoder still holds.
    void Settle(bool drain);
    // Raises a failure of the thread, which ended with it.
    void ThrowFailure();
    // Ends the thread and frees the decoder and the graph.
    void Stop();

private:
    void Run();
    void BuildGraph();
    void Decode(const PacketQueue::Item& item);
    void BeginTurn(const PacketQueue::Item& item);
    void Picture(AVFrame* frame);
    bool Drop(double seconds) const;
    void ApplyResize();

    Decoder* decoder;
    const AVStream* stream = nullptr;
    int turns = 0;
    bool sound = false;
    CodecContext codec;
    VideoGraph graph;
    PacketQueue packets;
    AVFrame* frame = nullptr;
    std::thread thread;
    // Failures of the thread, read once it has halted the queue.
    std::optional<EX> failure;
    std::mutex failureLock;

    // The thread's own.
    quint64 turn = 0;
    double landing = 0;
    double frames = 0;  // pictures decoded since the turn began, after its landing
};
