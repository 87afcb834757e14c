#pragma once

// What the engine tests share: a private data folder with the database and the
// configuration record, a course folder holding copies of the test media, a
// real decoder whose signals are recorded, the frame number read back from
// each painted picture, and a recorder of what PulseAudio's null sink plays.

#include "app/config/Config.h"
#include "playback/Decoder.h"
#include "playback/DisplayTurns.h"
#include "playback/MediaFile.h"
#include "store/Database.h"
#include "support/TestEnv.h"
#include "support/TestMedia.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVector>
#include <QtTest>
#include <cmath>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

// A waiting time scaled by MARENDO_TEST_PATIENCE (default 1), for runs under
// a sanitizer or on a busy machine.
inline int Patience(int ms)
{
    const double factor = qEnvironmentVariable("MARENDO_TEST_PATIENCE").toDouble();
    return int(ms * (factor > 0 ? factor : 1.0));
}

// The frame number coded in the top row of a test picture: ten blocks, each
// 64 pixels wide in a 1280-pixel-wide source (640 in the small ones' 640),
// block i white when bit i is set. -1 when the frame is not a picture.
// turns: clockwise quarter turns (0 or 1) the picture was given for showing;
// turned once, the top row of the 16:9 source runs down the right edge.
inline int FrameCode(const AVFrame* frame, int sourceWidth, int turns = 0)
{
    if (!frame || frame->width == 0)
        return -1;
    const bool rgb = frame->format == AV_PIX_FMT_BGRA || frame->format == AV_PIX_FMT_RGB32;
    const double scale = double(turns == 1 ? frame->height : frame->width) / sourceWidth;
    const int sourceHeight = sourceWidth * 9 / 16;
    int code = 0;
    for (int bit = 0; bit < 10; ++bit) {
        const int across = int((64 * bit + 32) * scale);
        const int x = turns == 1 ? int((sourceHeight - 32) * scale) : across;
        const int y = turns == 1 ? across : int(32 * scale);
        const uint8_t* row = frame->data[0] + qint64(y) * frame->linesize[0];
        const int level = rgb ? row[4 * x + 1] : row[x];  // green of BGRA, or luma
        if (level > 128)
            code |= 1 << bit;
    }
    return code;
}

// Painted frame numbers as text, for failure messages.
inline QString CodeList(const QVector<int>& codes)
{
    QStringList parts;
    for (int code : codes)
        parts.append(QString::number(code));
    return parts.join(QLatin1Char(' '));
}

// Records what the null sink's monitor plays, as 48 kHz stereo 16-bit samples.
class SinkRecorder {
public:
    static constexpr int Rate = 48000;

    void Start()
    {
        process.setProgram(QStringLiteral("parec"));
        process.setArguments({QStringLiteral("--device=marendo_null.monitor"), QStringLiteral("--format=s16le"),
                              QStringLiteral("--rate=48000"), QStringLiteral("--channels=2"),
                              QStringLiteral("--latency-msec=20")});
        process.start();
        QVERIFY2(process.waitForStarted(5000), "parec does not start: are the test services running?");
    }

    // Stops recording; the left channel of everything recorded.
    QVector<double> Stop()
    {
        process.terminate();
        process.waitForFinished(5000);
        const QByteArray bytes = process.readAllStandardOutput();
        const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
        QVector<double> left;
        left.reserve(bytes.size() / 4);
        for (qint64 i = 0; i + 1 < bytes.size() / 2; i += 2)
            left.append(samples[i] / 32768.0);
        return left;
    }

private:
    QProcess process;
};

// Measures of a recording, in 10 ms blocks.
struct SoundMeasure {
    static constexpr int Block = SinkRecorder::Rate / 100;

    static double Rms(const QVector<double>& samples, qint64 from, qint64 count)
    {
        double sum = 0;
        const qint64 end = qMin<qint64>(from + count, samples.size());
        for (qint64 i = from; i < end; ++i)
            sum += samples[i] * samples[i];
        return end > from ? std::sqrt(sum / double(end - from)) : 0;
    }

    // Seconds of blocks louder than threshold (RMS).
    static double AudibleSeconds(const QVector<double>& samples, double threshold = 0.01)
    {
        qint64 blocks = 0;
        for (qint64 at = 0; at + Block <= samples.size(); at += Block) {
            if (Rms(samples, at, Block) > threshold)
                ++blocks;
        }
        return blocks / 100.0;
    }

    // Loudness of the audible blocks: their mean RMS (0 when none).
    static double Loudness(const QVector<double>& samples, double threshold = 0.001)
    {
        double sum = 0;
        qint64 blocks = 0;
        for (qint64 at = 0; at + Block <= samples.size(); at += Block) {
            const double rms = Rms(samples, at, Block);
            if (rms > threshold) {
                sum += rms;
                ++blocks;
            }
        }
        return blocks ? sum / blocks : 0;
    }

    // Frequency of the audible part from its rising zero crossings.
    static double Frequency(const QVector<double>& samples, double threshold = 0.01)
    {
        qint64 crossings = 0;
        qint64 counted = 0;
        for (qint64 at = 0; at + Block <= samples.size(); at += Block) {
            if (Rms(samples, at, Block) <= threshold)
                continue;
            counted += Block;
            for (qint64 i = at + 1; i < at + Block; ++i) {
                if (samples[i - 1] < 0 && samples[i] >= 0)
                    ++crossings;
            }
        }
        return counted ? crossings * double(SinkRecorder::Rate) / counted : 0;
    }

    // Goertzel power of one frequency relative to the block's total power.
    static double ToneShare(const QVector<double>& samples, double frequency)
    {
        double best = 0;
        const double w = 2 * M_PI * frequency / SinkRecorder::Rate;
        const qint64 window = 4800;
        for (qint64 at = 0; at + window <= samples.size(); at += window) {
            double s1 = 0, s2 = 0, total = 0;
            for (qint64 i = at; i < at + window; ++i) {
                const double s = samples[i] + 2 * std::cos(w) * s1 - s2;
                s2 = s1;
                s1 = s;
                total += samples[i] * samples[i];
            }
            const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
            if (total > 1e-6)
                best = qMax(best, power / (total * window / 2));
        }
        return best;
    }
};

// A decoder over a course folder of its own, with every signal recorded.
class EngineHarness {
public:
    struct Failure {
        int kind;
        int code;
    };

    EngineHarness()
    {
        if (!OpenDatabase())
            qFatal("the test database cannot be opened");
        config = std::make_unique<Config>();
        config->continuePlayback = false;
        decoder = std::make_unique<Decoder>();
        decoder->Course(QDir(course.path()), QStringLiteral("/course/"));
        QObject::connect(decoder.get(), &Decoder::Started, &context, [this](WMedia* tag, int width, int height) {
            started.append({width, height});
            startedTags.append(tag);
        });
        QObject::connect(decoder.get(), &Decoder::Playing, &context, [this](int second, bool seek) {
            seconds.append(second);
            afterSeek.append(seek);
            if (second == -2)
                codesAtEnd = codes.size();
        });
        QObject::connect(decoder.get(), &Decoder::Error, &context,
                         [this](int kind, int code, const QString&) { errors.append({kind, code}); });
        QObject::connect(decoder.get(), &Decoder::Loading, &context,
                         [this](double fraction, const QString& status) {
                             loadings.append(fraction);
                             if (!status.isEmpty())
                                 statuses.append(status);
                         });
        QObject::connect(decoder.get(), &Decoder::Downloading, &context,
                         [this](int second) { downloaded.append(second); });
        QObject::connect(decoder.get(), &Decoder::Paint, &context, [this](AVFrame* frame) {
            codes.append(FrameCode(frame, sourceWidth, turns));
            frameSize = QSize(frame->width, frame->height);
            frameFormat = frame->format;
            frameTurns = FrameQuarterTurns(frame);
            av_frame_free(&frame);
        });
    }

    ~EngineHarness()
    {
        decoder->Stop(true);
        decoder.reset();
        config.reset();
        const QString connection = QSqlDatabase::database().connectionName();
        QSqlDatabase::database().close();
        QSqlDatabase::removeDatabase(connection);
    }

    // Copies a test media file into the course folder under its item's name;
    // only the first `bytes` bytes when bytes is not negative.
    MediaItem Install(const QString& name, qint64 bytes = -1)
    {
        MediaItem item = TestMedia::Item(name);
        const QString target = QDir(course.path()).filePath(MediaFile::FileName(item.id, false));
        QFile source(TestMedia::Path(name));
        if (!source.open(QIODevice::ReadOnly))
            qFatal("missing test media %s", qPrintable(source.fileName()));
        QFile copy(target);
        copy.remove();
        if (!copy.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(target));
        copy.write(bytes < 0 ? source.readAll() : source.read(bytes));
        return item;
    }

    void Play(const MediaItem& item, int width = 1280)
    {
        sourceWidth = width;
        decoder->Play(item, nullptr);
    }

    void SavePosition(const QByteArray& id, int second)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("REPLACE INTO metas (id, key, num) VALUES (?, 0, ?)"));
        query.addBindValue(id);
        query.addBindValue(second);
        QVERIFY(query.exec());
    }

    // The last real position reported (not −1 or −2); −1 when none.
    int Position() const
    {
        for (int i = seconds.size() - 1; i >= 0; --i) {
            if (seconds[i] >= 0)
                return seconds[i];
        }
        return -1;
    }

    int Count(int second) const { return int(std::count(seconds.begin(), seconds.end(), second)); }
    int LastCode() const { return codes.isEmpty() ? -1 : codes.last(); }

    void Clear()
    {
        started.clear();
        startedTags.clear();
        seconds.clear();
        afterSeek.clear();
        errors.clear();
        downloaded.clear();
        loadings.clear();
        statuses.clear();
        codes.clear();
        codesAtEnd = -1;
    }

    TestEnv env;
    std::unique_ptr<Config> config;
    QTemporaryDir course;
    QObject context;
    std::unique_ptr<Decoder> decoder;
    int sourceWidth = 1280;
    int turns = 0;  // how the pictures painted are turned against their source

    QVector<QSize> started;
    QVector<WMedia*> startedTags;
    QVector<int> seconds;
    QVector<bool> afterSeek;
    QVector<Failure> errors;
    QVector<int> downloaded;
    QVector<double> loadings;
    QStringList statuses;
    QVector<int> codes;
    int codesAtEnd = -1;  // pictures painted before the last end of media
    QSize frameSize;
    int frameFormat = -1;
    int frameTurns = 0;  // quarter turns the last painted frame asks its surface for
};
