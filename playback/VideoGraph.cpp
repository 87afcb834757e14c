/*
 * Passes decoded frames through a libavfilter graph, from a buffer source to a buffersink. Build
 * makes both ends and joins them by the CPU or the GPU chain, so it has to run before frames are
 * pushed or pulled or the scaler is resized. It also keeps the drawing mode and the turns, which
 * Pull needs again for its frames. The numbers handed to the graph calls are error kinds that tell
 * which step failed.
 */
#include "playback/VideoGraph.h"

#include "playback/AvCheck.h"
#include "playback/DisplayTurns.h"

#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
}

const char* VideoGraph::ScalingAlgorithm(int quality)
{
    switch (quality) {
    case 3:
        return "neighbor";
    case 2:
        return "bilinear";
    default:
        return "bicubic";
    }
}

void VideoGraph::Build(const AVCodecContext* codec, AVRational timeBase, bool forGpu, int quality,
                       int width, int height, int quarterTurns)
{
    gpu = forGpu;
    turns = quarterTurns;
    graph.Allocate(gpu ? 1 : 4, 614);
    // The source has seen no frame yet, so size, pixel format, aspect ratio and time base are
    // taken from the codec up front; the format goes in by its number.
    const QString sourceArguments = QStringLiteral("width=%1:height=%2:pix_fmt=%3:sar=%4/%5:time_base=%6/%7")
                                        .arg(codec->width)
                                        .arg(codec->height)
                                        .arg(int(codec->pix_fmt))
                                        .arg(codec->sample_aspect_ratio.num)
                                        .arg(codec->sample_aspect_ratio.den)
                                        .arg(timeBase.num)
                                        .arg(timeBase.den);
    source = graph.Add("buffer", "vin", sourceArguments, 615, 616);
    sink = graph.Add("buffersink", "vout", QString(), 623, 624);
    if (gpu)
        BuildForGpu(codec->pix_fmt);
    else
        BuildForCpu(TurnUpright(turns), quality, width, height);
    // Configuring comes last, when the whole chain between source and sink is linked.
    graph.Configure(632);
}

AVFilterContext* VideoGraph::TurnUpright(int quarterTurns)
{
    struct Step {
        const char* filter;
        const char* arguments;
    };
    const Step quarter[] = {{"transpose", "dir=clock"}};
    const Step half[] = {{"hflip", ""}, {"vflip", ""}};
    const Step threeQuarters[] = {{"transpose", "dir=cclock"}};
    const std::pair<const Step*, int> chains[] = {{nullptr, 0}, {quarter, 1}, {half, 2}, {threeQuarters, 1}};
    // The mask keeps the index within the four chains: 5 turns act as 1, and -1 as 3. Each count
    // must equal the length of its array, since the loop reads that many steps.
    const auto [steps, count] = chains[quarterTurns & 3];
    AVFilterContext* last = source;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "vturn" + QByteArray::number(i + 1);
        AVFilterContext* step = graph.Add(steps[i].filter, name.constData(),
                                          QString::fromLatin1(steps[i].arguments), 617, 618, true);
        FilterGraph::Link(last, step, 619);
        last = step;
    }
    // With no turns the loop does nothing and this is the source itself, so the scaler is linked
    // straight to it.
    return last;
}

// The size is a box to fit into: a 1920x1080 picture given 1280x1000 comes out as 1280x720.
void VideoGraph::BuildForCpu(AVFilterContext* upright, int quality, int width, int height)
{
    // An odd output width sends the scaler down its plain C path, which
    // takes several times as long; a picture one pixel narrower costs nothing.
    const QString scaleArguments = QStringLiteral("w=%1:h=%2:force_original_aspect_ratio=decrease:"
                                                  "force_divisible_by=2:flags=%3")
                                       .arg(width)
                                       .arg(height)
                                       .arg(QString::fromLatin1(ScalingAlgorithm(quality)));
    // Resize sends its commands to this instance by name, so the name must be the same there.
    AVFilterContext* scale = graph.Add("scale", "vscale", scaleArguments, 625, 626, true);
    AVFilterContext* format = graph.Add("format", "vformat", QStringLiteral("pix_fmts=rgb32"), 716, 627);
    FilterGraph::Link(upright, scale, 628);
    FilterGraph::Link(scale, format, 629);
    FilterGraph::Link(format, sink, 630);
}

void VideoGraph::BuildForGpu(int pixelFormat)
{
    // Both formats have the same 4:2:0 plane layout and differ in value range, so either goes
    // through unconverted.
    if (pixelFormat == AV_PIX_FMT_YUV420P || pixelFormat == AV_PIX_FMT_YUVJ420P) {
        FilterGraph::Link(source, sink, 631);
        return;
    }
    AVFilterContext* format = graph.Add("format", "vformat", QStringLiteral("pix_fmts=yuv420p"), 716, 627);
    FilterGraph::Link(source, format, 631);
    FilterGraph::Link(format, sink, 630);
}

void VideoGraph::Resize(int width, int height)
{
    graph.Command("vscale", "w", QString::number(width), 702);
    graph.Command("vscale", "h", QString::number(height), 703);
}

void VideoGraph::Push(AVFrame* frame)
{
    AvCheck(FilterGraph::Feed(source, frame), 713);
}

AVFrame* VideoGraph::Pull()
{
    // Frames are marked for the GPU path alone; on the CPU path the filters have already turned
    // the pixels.
    AVFrame* frame = FilterGraph::Take(sink);
    // A frame whose turns cannot be told is still better shown as stored.
    if (frame && gpu && turns != 0)
        MarkQuarterTurns(frame, turns);
    return frame;
}

void VideoGraph::Free()
{
    graph.Free();
    // Both pointed into the graph just freed.
    source = nullptr;
    sink = nullptr;
}
