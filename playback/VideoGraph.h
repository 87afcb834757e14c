#pragma once

#include "playback/FilterGraph.h"

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVFilterContext;
struct AVFrame;

// Turns decoded pictures into frames for the video surface. CPU drawing:
// "vin" → "vscale" → "vformat" (rgb32) → "vout", scaled to the output size
// with the aspect ratio kept. GPU drawing: "vin" → "vout", frames unchanged
// (planar YUV 4:2:0; other pixel formats are converted to it, since that is
// all the GPU surface draws).
//
// Pictures stored turned (see DisplayTurns) are turned upright: for CPU
// drawing by "vturn1" (and "vturn2") right after "vin", for GPU drawing by
// the surface, which the frames tell how far to turn them.
class VideoGraph {
public:
    // Kinds 614 to 632 and 716 (see the error kinds of the video set-up).
    // A width or height of 0 keeps the picture's own. turns: clockwise
    // quarter turns that show the pictures upright.
    void Build(const AVCodecContext* codec, AVRational timeBase, bool gpu, int quality, int width,
               int height, int turns);
    // Re-targets the scaler to a new output size: kinds 702, 703. CPU drawing only.
    void Resize(int width, int height);
    // Feeds a decoded frame (the graph keeps its own reference): kind 713.
    void Push(AVFrame* frame);
    // The next filtered frame, owned by the caller; null when none is ready.
    AVFrame* Pull();
    void Free();

    // "neighbor" (3), "bilinear" (2) or "bicubic" (anything else).
    static const char* ScalingAlgorithm(int quality);

private:
    // The last instance of the chain that turns pictures upright ("vin" when none).
    AVFilterContext* TurnUpright(int turns);
    void BuildForCpu(AVFilterContext* upright, int quality, int width, int height);
    void BuildForGpu(int pixelFormat);

    FilterGraph graph;
    bool gpu = false;
    int turns = 0;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
};
