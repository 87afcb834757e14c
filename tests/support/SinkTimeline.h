#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QtGlobal>
#include <limits>
#include <vector>

// Records what the default sink plays (its monitor, 48 kHz stereo 16-bit)
// and knows when each sample was played on a wall clock that the caller
// shares. The recorder's bytes arrive in real time, so the read that came
// soonest after its samples places the whole recording; what remains is the
// recorder's own small, constant delay.
class SinkTimeline {
public:
    static constexpr int Rate = 48000;

    // wall must outlive the recording; false when parec does not start.
    explicit SinkTimeline(const QElapsedTimer& wall);
    ~SinkTimeline();
    SinkTimeline(const SinkTimeline&) = delete;
    SinkTimeline& operator=(const SinkTimeline&) = delete;

    bool Started() const { return started; }
    // The left channel recorded so far (the event loop must run to read it).
    const std::vector<double>& Samples() const { return left; }
    // Index of the sample played at wall time ns; negative before the recording.
    qint64 SampleAt(qint64 ns) const;
    // Wall time in ns of the first sample at or after fromNs whose 5 ms block
    // is louder than threshold (RMS); -1 while none.
    qint64 Onset(qint64 fromNs, double threshold = 0.01) const;

private:
    void Read();

    const QElapsedTimer& wall;
    QProcess process;
    QByteArray bytes;
    std::vector<double> left;
    qint64 offsetNs = std::numeric_limits<qint64>::max();
    bool started = false;
};
