// How soon sound is heard, printed as "name value unit" lines.
//
//   sound_bench <video.mave> <video id> <audio.mave> <audio id> <media file> <runs>
//     records the default sink's monitor and measures, runs times each, the
//     time from asking for sound to the first audible sample for: the engine
//     (Decoder::Play) on an item with pictures and on an item with sound
//     only; a bare PulseAudio stream fed a tone as fast as the server takes
//     it; and mpv playing the media file. For the item with pictures it also
//     counts the pictures painted before the sound was heard and how long
//     after the sound the next picture came. Medians, and ours less the bare
//     stream's.
//
// Every time is read off the one recording: the recorder's bytes arrive in
// real time, so each sample's wall time is known up to the recorder's own
// constant delay, which is the same for all and drops out of the differences.

#include "BenchTimes.h"
#include "app/config/Config.h"
#include "errors/EX.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "store/Database.h"
#include "support/SinkTimeline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include <pulse/simple.h>

extern "C" {
#include <libavutil/frame.h>
}

namespace {
constexpr int Rate = 48000;
constexpr int QuietMs = 600;       // between runs, for the sink to fall silent

void Print(const char* name, double value, const char* unit)
{
    std::printf("%s %.1f %s\n", name, value, unit);
    std::fflush(stdout);
}

// A fine tick: the first sound is timed to the millisecond.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000)
{
    return BenchTimes::WaitFor(done, timeoutMs, 2);
}

void Rest(int ms)
{
    QElapsedTimer timer;
    timer.start();
    WaitFor([&] { return timer.elapsed() >= ms; });
}

// A playback stream of its own on the default sink, fed a 440 Hz tone as
// fast as the server takes it, 100 ms of buffer as the engine asks for.
class BareStream : public QThread {
public:
    void run() override
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, Rate, 2};
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = Rate * 4 / 10;
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        int error = 0;
        pa_simple* stream =
            pa_simple_new(nullptr, "bench", PA_STREAM_PLAYBACK, nullptr, "tone", &spec, nullptr, &attr, &error);
        if (!stream)
            return;
        std::vector<qint16> chunk(2 * Rate / 50);  // 20 ms
        qint64 sample = 0;
        while (!stop.load() && sample < Rate * 2) {
            for (size_t i = 0; i < chunk.size(); i += 2, ++sample)
                chunk[i] = chunk[i + 1] = qint16(4096 * std::sin(2 * M_PI * 440 * sample / Rate));
            if (pa_simple_write(stream, chunk.data(), chunk.size() * sizeof(qint16), &error) < 0)
                break;
        }
        pa_simple_free(stream);
    }
    std::atomic<bool> stop{false};
};

struct Item {
    MediaItem item;
    QString path;
};

class Bench {
public:
    Bench(const QString& folder) : folder(folder)
    {
        wall.start();
        recording = std::make_unique<SinkTimeline>(wall);
        if (!recording->Started())
            throw EX{1, 0, QStringLiteral("parec does not start")};
        decoder.Course(QDir(folder), QStringLiteral("/"));
        decoder.Resize(1280, 720);
        QObject::connect(&decoder, &Decoder::Paint, [this](AVFrame* frame) {
            paints.push_back(wall.nsecsElapsed());
            av_frame_free(&frame);
        });
        Rest(QuietMs);
    }
    ~Bench() { decoder.Stop(true); }

    Item Install(const QString& mave, const QByteArray& id)
    {
        const QString copy = QDir(folder).filePath(MediaFile::FileName(id, false));
        if (!QFile::copy(mave, copy))
            throw EX{1, 0, QStringLiteral("cannot copy ") + mave};
        Item installed;
        installed.item.id = id;
        installed.item.size[0] = QFileInfo(mave).size() - MediaFile::HeaderLength(MediaFile::CurrentVersion);
        installed.item.cdn[0] = 1;
        installed.path = copy;
        return installed;
    }

    // Play to the first sound: ms, and for pictures how many came before it
    // and how long after it the next one came.
    struct Start {
        double soundMs = -1;
        double picturesBefore = 0;
        double nextPictureMs = -1;
    };
    Start Engine(const Item& item)
    {
        paints.clear();
        const qint64 from = wall.nsecsElapsed();
        decoder.Play(item.item, nullptr);
        Start start;
        const qint64 heard = Heard(from);
        if (heard >= 0) {
            start.soundMs = (heard - from) / 1e6;
            Rest(300);
            start.picturesBefore = double(std::count_if(paints.begin(), paints.end(), [&](qint64 at) { return at < heard; }));
            const auto next = std::find_if(paints.begin(), paints.end(), [&](qint64 at) { return at >= heard; });
            start.nextPictureMs = next == paints.end() ? -1 : (*next - heard) / 1e6;
        }
        decoder.Stop(false);
        WaitFor([this] { return decoder.PendingPlays() == 0; });
        Rest(QuietMs);
        return start;
    }

    double Bare()
    {
        BareStream stream;
        const qint64 from = wall.nsecsElapsed();
        stream.start();
        const qint64 heard = Heard(from);
        stream.stop = true;
        stream.wait();
        Rest(QuietMs);
        return heard < 0 ? -1 : (heard - from) / 1e6;
    }

    double Mpv(const QString& media)
    {
        QProcess mpv;
        const qint64 from = wall.nsecsElapsed();
        mpv.start(QStringLiteral("mpv"), {QStringLiteral("--no-config"), QStringLiteral("--really-quiet"),
                                          QStringLiteral("--ao=pulse"), QStringLiteral("--vo=null"), media});
        const qint64 heard = mpv.waitForStarted(5000) ? Heard(from) : -1;
        mpv.kill();
        mpv.waitForFinished(5000);
        Rest(QuietMs);
        return heard < 0 ? -1 : (heard - from) / 1e6;
    }

private:
    qint64 Heard(qint64 from)
    {
        qint64 heard = -1;
        WaitFor([&] { return (heard = recording->Onset(from)) >= 0; }, 10000);
        return heard;
    }

    QString folder;
    QElapsedTimer wall;
    std::unique_ptr<SinkTimeline> recording;
    Decoder decoder;
    std::vector<qint64> paints;
};

int Run(const QStringList& args)
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    if (!OpenDatabase())
        return 1;
    Config config;
    config.continuePlayback = false;
    QTemporaryDir course;
    Bench bench(course.path());
    const Item video = bench.Install(args[1], QByteArray::fromHex(args[2].toLatin1()));
    const Item audio = bench.Install(args[3], QByteArray::fromHex(args[4].toLatin1()));
    const int runs = args[6].toInt();
    std::vector<double> videoSound, audioSound, bare, mpv, before, next;
    // Taken in turns, so that a busy moment of the machine weighs on all alike.
    for (int run = 0; run < runs; ++run) {
        const Bench::Start start = bench.Engine(video);
        videoSound.push_back(start.soundMs);
        before.push_back(start.picturesBefore);
        next.push_back(start.nextPictureMs);
        audioSound.push_back(bench.Engine(audio).soundMs);
        bare.push_back(bench.Bare());
        mpv.push_back(bench.Mpv(args[5]));
    }
    Print("bare_stream_first_sound_median", BenchTimes::Median(bare), "ms");
    Print("mpv_first_sound_median", BenchTimes::Median(mpv), "ms");
    Print("engine_video_item_first_sound_median", BenchTimes::Median(videoSound), "ms");
    Print("engine_audio_item_first_sound_median", BenchTimes::Median(audioSound), "ms");
    Print("engine_video_item_minus_bare", BenchTimes::Median(videoSound) - BenchTimes::Median(bare), "ms");
    Print("engine_audio_item_minus_bare", BenchTimes::Median(audioSound) - BenchTimes::Median(bare), "ms");
    Print("pictures_before_sound_median", BenchTimes::Median(before), "pictures");
    Print("next_picture_after_sound_median", BenchTimes::Median(next), "ms");
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: sound_bench <video.mave> <video id> <audio.mave> <audio id> <media file> <runs>\n");
        return 2;
    }
    try {
        return Run(args);
    } catch (const EX& failure) {
        std::fprintf(stderr, "error %d (%d) %s\n", failure.kind, failure.code, qPrintable(failure.text));
        return 1;
    }
}
