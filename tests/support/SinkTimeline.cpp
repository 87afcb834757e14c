/*
 * Runs parec on the default sink's monitor and turns its output into left-channel samples placed
 * on the caller's clock. Read gathers data and refines offsetNs, the wall time of sample 0, which
 * SampleAt and Onset both use for converting.
 */
#include "support/SinkTimeline.h"

#include <cmath>

SinkTimeline::SinkTimeline(const QElapsedTimer& wall) : wall(wall)
{
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { Read(); });
    process.start(QStringLiteral("parec"), {QStringLiteral("--device=@DEFAULT_MONITOR@"),
                                            QStringLiteral("--format=s16le"), QStringLiteral("--rate=48000"),
                                            QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=5")});
    started = process.waitForStarted(5000);
}

SinkTimeline::~SinkTimeline()
{
    // The recorder is stopped while bytes and left, which Read uses, still exist.
    process.kill();
    process.waitForFinished(5000);
}

void SinkTimeline::Read()
{
    const qint64 now = wall.nsecsElapsed();
    bytes.append(process.readAllStandardOutput());
    const qint64 frames = bytes.size() / 4;
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    for (qint64 i = qint64(left.size()); i < frames; ++i)
        left.push_back(samples[2 * i] / 32768.0);
    // A late read can only make the start look later, so the minimum wins: 4800 frames read at 350
    // ms put sample 0 at 250 ms.
    offsetNs = std::min(offsetNs, now - frames * 1'000'000'000 / Rate);
}

qint64 SinkTimeline::SampleAt(qint64 ns) const
{
    if (offsetNs == std::numeric_limits<qint64>::max())
        return -1;
    return (ns - offsetNs) * Rate / 1'000'000'000;
}

qint64 SinkTimeline::Onset(qint64 fromNs, double threshold) const
{
    // 240 samples, or 5 ms; a trailing partial block waits for more data.
    constexpr qint64 block = Rate / 200;
    const qint64 first = std::max<qint64>(0, SampleAt(fromNs));
    for (qint64 at = first; at + block <= qint64(left.size()); at += block) {
        double sum = 0;
        for (qint64 i = at; i < at + block; ++i)
            sum += left[i] * left[i];
        if (std::sqrt(sum / block) <= threshold)
            continue;
        qint64 sample = at;
        while (sample < at + block && std::abs(left[sample]) < threshold)
            ++sample;
        return offsetNs + sample * 1'000'000'000 / Rate;
    }
    return -1;
}
