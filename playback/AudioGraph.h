#pragma once

#include "playback/FilterGraph.h"

#include <QAudioFormat>

struct AVCodecContext;
struct AVFilterContext;
struct AVFrame;
struct AVRational;

// "ain" → "atempo" → "avolume" → "aformat" → "aout": changes tempo and volume
// and converts decoded audio to exactly the format the output device was
// opened with. Tempo and volume change at run time through commands.
class AudioGraph {
public:
    // Kinds 644 to 659 (see the error kinds of the audio set-up); a sample
    // rate no device plays (none, or above 768 kHz) is refused as "ain"'s
    // arguments are (646).
    void Build(const AVCodecContext* codec, AVRational timeBase, double tempo, double volume,
               const QAudioFormat& output);
    void SetTempo(double tempo);    // kind 704
    void SetVolume(double volume);  // kind 705
    // Feeds a decoded frame (the graph keeps its own reference); false when refused.
    bool Push(AVFrame* frame);
    // Tells the graph the sound has ended, so that it lets its last samples
    // out; the graph takes no more frames after that. False when refused.
    bool Finish();
    // The next converted frame, owned by the caller; null when none is ready.
    AVFrame* Pull();
    void Free();

    // Text of a tempo or volume for a command: 6 significant digits.
    static QString CommandValue(double value);

private:
    static QString SourceArguments(const AVCodecContext* codec, AVRational timeBase);
    static QString FormatArguments(const QAudioFormat& output);

    FilterGraph graph;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
};
