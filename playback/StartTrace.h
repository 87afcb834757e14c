#pragma once

#include <QtGlobal>
#include <array>
#include <atomic>

// When each step of an item's start began and ended, in nanoseconds after
// the play was asked for: the steps run on three threads, some side by side,
// so each keeps its own span. A step entered more than once (one decoder per
// stream) spans from its first entry to its last exit. Read it once the first
// picture has been shown; the next play starts it afresh.
class StartTrace {
public:
    enum Step {
        FileOpen,       // the media file opened, the fetcher asked
        HeaderRead,
        InputOpen,      // the container's header parsed
        StreamProbe,    // stream parameters found
        DecoderOpen,
        GraphBuild,
        DeviceChoice,   // the output device and format chosen
        PlayerStart,    // the player thread asked to start until it runs
        DeviceOpen,     // the audio output opened, in the player thread
        FirstDecode,    // reading on until the first picture is queued
        FirstHandOver,  // the first picture queued until it is sent to be painted
        Steps
    };
    struct Span {
        double fromMs = -1;
        double toMs = -1;
    };

    // The play is asked for now.
    void Restart();
    void Enter(Step step);
    void Leave(Step step);
    // Ends a step at its first exit only (the first picture's).
    void LeaveOnce(Step step);
    Span Get(Step step) const;
    // Milliseconds since the play was asked for.
    double Now() const;
    static const char* Name(Step step);

    // Marks a step for the life of a scope.
    class Scope {
    public:
        Scope(StartTrace& trace, Step step) : trace(trace), step(step) { trace.Enter(step); }
        ~Scope() { trace.Leave(step); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        StartTrace& trace;
        Step step;
    };

private:
    static qint64 Clock();
    qint64 Elapsed() const;

    std::atomic<qint64> zero{0};
    std::array<std::atomic<qint64>, Steps> from{};
    std::array<std::atomic<qint64>, Steps> to{};
};
