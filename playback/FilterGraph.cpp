/*
 * Builds an FFmpeg filter graph and passes frames through it. Allocate comes first, then Add for
 * each instance, Link between them and Configure, after which Feed and Take move frames from a
 * source instance to a sink instance. The graph owns its instances, so the pointers Add returns
 * die with Free, with the next Allocate and with the destructor.
 */
#include "playback/FilterGraph.h"

#include "playback/AvCheck.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

FilterGraph::~FilterGraph()
{
    Free();
}

void FilterGraph::Allocate(int threads, int kind)
{
    Free();
    graph = AvCheckNotNull(avfilter_graph_alloc(), kind);
    // Threading must be set before the first instance is added.
    graph->thread_type = AVFILTER_THREAD_SLICE;
    graph->nb_threads = threads;
}

AVFilterContext* FilterGraph::Add(const char* filter, const char* name, const QString& args,
                                  int createKind, int initKind, bool sliceThreads)
{
    AVFilterContext* instance = AvCheckNotNull(
        avfilter_graph_alloc_filter(graph, avfilter_get_by_name(filter), name), createKind);
    if (sliceThreads)
        instance->thread_type = AVFILTER_THREAD_SLICE;
    const QByteArray text = args.toUtf8();
    // Empty arguments go in as null; otherwise text must outlive this call, since constData()
    // points into it.
    AvCheck(avfilter_init_str(instance, args.isEmpty() ? nullptr : text.constData()), initKind);
    return instance;
}

void FilterGraph::Link(AVFilterContext* from, AVFilterContext* to, int kind)
{
    AvCheck(avfilter_link(from, 0, to, 0), kind);
}

void FilterGraph::Configure(int kind)
{
    AvCheck(avfilter_graph_config(graph, nullptr), kind);
}

void FilterGraph::Command(const char* target, const char* command, const QString& argument, int kind)
{
    AvCheck(avfilter_graph_send_command(graph, target, command, argument.toUtf8().constData(),
                                        nullptr, 0, 0),
            kind);
}

void FilterGraph::Free()
{
    avfilter_graph_free(&graph);
}

int FilterGraph::Feed(AVFilterContext* source, AVFrame* frame)
{
    // With the format check off, the caller must feed frames that match what the source instance
    // was set up with.
    return av_buffersrc_add_frame_flags(source, frame,
                                        AV_BUFFERSRC_FLAG_KEEP_REF | AV_BUFFERSRC_FLAG_NO_CHECK_FORMAT);
}

AVFrame* FilterGraph::Take(AVFilterContext* sink)
{
    AVFrame* frame = av_frame_alloc();
    // Every negative result ends in null, so "needs more input", end of stream and a real error
    // look alike to the caller.
    if (frame && av_buffersink_get_frame(sink, frame) >= 0)
        return frame;
    av_frame_free(&frame);
    return nullptr;
}
