#pragma once

#include <QString>

struct AVFilterContext;
struct AVFrame;
struct AVFilterGraph;

// An FFmpeg filter graph built instance by instance. Every step that can fail
// throws EX with the kind its caller gives it (the code is FFmpeg's result,
// or 0 when nothing was allocated).
class FilterGraph {
public:
    FilterGraph() = default;
    ~FilterGraph();
    FilterGraph(const FilterGraph&) = delete;
    FilterGraph& operator=(const FilterGraph&) = delete;

    // Allocates an empty graph that runs its filters on `threads` slice threads.
    void Allocate(int threads, int kind);
    // Creates instance `name` of `filter` (createKind) and initialises it with
    // args (initKind). sliceThreads lets the instance split frames over threads.
    AVFilterContext* Add(const char* filter, const char* name, const QString& args,
                         int createKind, int initKind, bool sliceThreads = false);
    // Links output 0 of `from` to input 0 of `to`.
    static void Link(AVFilterContext* from, AVFilterContext* to, int kind);
    void Configure(int kind);
    // Sends a run-time command to the instance `target`.
    void Command(const char* target, const char* command, const QString& argument, int kind);
    void Free();

    // Feeds a frame into a source instance, which keeps its own reference and
    // takes it as it comes (no format check). FFmpeg's result.
    static int Feed(AVFilterContext* source, AVFrame* frame);
    // The next frame of a sink instance, owned by the caller; null when none is ready.
    static AVFrame* Take(AVFilterContext* sink);

private:
    AVFilterGraph* graph = nullptr;
};
