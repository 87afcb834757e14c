// Figures of the playback engine, printed as "name value unit" lines.
//
//   engine_bench pipeline <file.mp4> <width> <height>
//     decodes the first video stream as fast as it can through the engine's
//     video decoder settings, its CPU filter graph and its frame queue (a
//     consumer thread takes and frees the frames) and prints frames per second.
//   engine_bench playback <file.mp4> <file.mave> <24 hex id> <runs>
//     plays the complete file.mave (file.mp4 wrapped) with a real decoder onto
//     a CPU surface and prints the medians of: the time from Decoder::Play to
//     the first Paint; the share of pictures delivered and of pictures really
//     painted over the first four seconds at 1.0x; the time from a seek
//     request (while playing) to the first picture at the new position, and
//     how far that picture lies from the second asked for. The time to the
//     first picture is broken down into the steps of the item's start (when
//     each began and ended after Play), and set against a reference: the
//     same file's first picture decoded and scaled as the ffmpeg command would, in
//     this process, from opening the file to the scaled picture.

#include "BenchTimes.h"
#include "app/config/Config.h"
#include "errors/EX.h"
#include "playback/CodecContext.h"
#include "playback/Decoder.h"
#include "playback/FrameQueue.h"
#include "playback/MediaFile.h"
#include "playback/VideoGraph.h"
#include "store/Database.h"
#include "video/MVideoC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
void Print(const char* name, double value, const char* unit)
{
    std::printf("%s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

int Pipeline(const QString& path, int width, int height)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    const int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0)
        return 1;
    AVStream* stream = format->streams[videoIndex];
    CodecContext codec;
    VideoGraph graph;
    FrameQueue queue;
    codec.Open(stream, 610, 4, FF_THREAD_FRAME);
    graph.Build(codec.Get(), stream->time_base, false, 1, width, height, 0);
    queue.Start();

    qint64 shown = 0;
    std::unique_ptr<QThread> consumer(QThread::create([&] {
        while (AVFrame* frame = queue.Take().frame) {
            ++shown;
            av_frame_free(&frame);
        }
    }));
    AVPacket* packet = av_packet_alloc();
    AVFrame* decoded = av_frame_alloc();
    QElapsedTimer timer;
    timer.start();
    consumer->start();
    const auto filter = [&](AVFrame* frame) {
        graph.Push(frame);
        if (AVFrame* filtered = graph.Pull())
            queue.Push(filtered, 0, queue.Clears());
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == videoIndex)
            codec.Decode(packet, decoded, filter);
        av_packet_unref(packet);
    }
    codec.Decode(nullptr, decoded, filter);
    queue.Drain();
    const double seconds = timer.nsecsElapsed() / 1e9;
    queue.Halt();
    consumer->wait();
    Print("pipeline_frames", double(shown), "frames");
    Print("pipeline_fps", shown / seconds, "fps");
    av_packet_free(&packet);
    av_frame_free(&decoded);
    avformat_close_input(&format);
    return 0;
}

// The least a player must do before it can show a file's first picture:
// open and probe it with FFmpeg's defaults, open the video decoder with
// automatic threading (as the ffmpeg command does), decode
// the first picture and scale it to the surface. Milliseconds.
double ReferenceFirstPicture(const QString& path, int width, int height)
{
    QElapsedTimer timer;
    timer.start();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return -1;
    double elapsed = -1;
    const int index = avformat_find_stream_info(format, nullptr) >= 0
                          ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                          : -1;
    if (index >= 0) {
        AVStream* stream = format->streams[index];
        CodecContext codec;
        VideoGraph graph;
        codec.Open(stream, 610, 0, FF_THREAD_FRAME | FF_THREAD_SLICE);
        graph.Build(codec.Get(), stream->time_base, false, 1, width, height, 0);
        AVPacket* packet = av_packet_alloc();
        AVFrame* decoded = av_frame_alloc();
        AVFrame* shown = nullptr;
        const auto filter = [&](AVFrame* frame) {
            graph.Push(frame);
            if (!shown)
                shown = graph.Pull();
        };
        while (!shown && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index)
                codec.Decode(packet, decoded, filter);
            av_packet_unref(packet);
        }
        if (!shown)
            codec.Decode(nullptr, decoded, filter);
        if (shown)
            elapsed = timer.nsecsElapsed() / 1e6;
        av_frame_free(&shown);
        av_frame_free(&decoded);
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    return elapsed;
}

bool WaitFor(const std::function<bool()>& done)
{
    return BenchTimes::WaitFor(done, 60000);
}

// The time base and frame rate of a file's first video stream; {0, 0} when it has none.
std::pair<double, double> VideoTiming(const QString& path)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return {0, 0};
    std::pair<double, double> timing{0, 0};
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index >= 0)
            timing = {av_q2d(format->streams[index]->time_base), av_q2d(format->streams[index]->avg_frame_rate)};
    }
    avformat_close_input(&format);
    return timing;
}

// Counts the pictures that the decoder hands over and that a CPU surface
// really paints; a picture replaced before the surface got to paint it is
// delivered but never seen.
class PictureCounter : public QObject {
public:
    explicit PictureCounter(MVideoC* surface) : surface(surface) { surface->installEventFilter(this); }

    void Delivered(AVFrame* frame, double seconds)
    {
        delivered.insert(qint64(std::llround(seconds * 1000)));
        current = seconds;
        surface->Frame(frame);
    }
    void Reset()
    {
        delivered.clear();
        painted.clear();
        current = -1;
    }
    // Shares of the pictures from first to last (by their times) delivered and painted.
    std::pair<double, double> Shares(double frameRate) const
    {
        if (delivered.size() < 2)
            return {0, 0};
        const double span = (*std::prev(delivered.end()) - *delivered.begin()) / 1000.0;
        const double expected = std::round(span * frameRate) + 1;
        return {delivered.size() / expected, painted.size() / expected};
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && current >= 0)
            painted.insert(qint64(std::llround(current * 1000)));
        return false;
    }

private:
    MVideoC* surface;
    std::set<qint64> delivered;
    std::set<qint64> painted;
    double current = -1;
};

// Plays file.mave (file.mp4 wrapped) runs times: each run measures Play to
// the first picture, the share of pictures delivered and painted over the
// first seconds at 1.0x, and a seek ahead of the playing position: the time
// to the first picture at the new position and how far that picture lies
// from the second asked for.
int Playback(const QString& stream, const QString& mave, const QByteArray& id, int runs)
{
    const auto [timeBase, frameRate] = VideoTiming(stream);
    if (timeBase <= 0 || frameRate <= 0)
        return 1;
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    if (!OpenDatabase())
        return 1;
    Config config;
    config.continuePlayback = false;
    QTemporaryDir course;
    const QString copy = QDir(course.path()).filePath(MediaFile::FileName(id, false));
    if (!QFile::copy(mave, copy))
        return 1;

    MediaItem item;
    item.id = id;
    item.size[0] = QFileInfo(mave).size() - MediaFile::HeaderLength(MediaFile::CurrentVersion);
    item.cdn[0] = 1;

    MVideoC surface;
    surface.Place(QPoint(0, 0), QSize(1280, 720));
    PictureCounter counter(&surface);
    Decoder decoder;
    decoder.Course(QDir(course.path()), QStringLiteral("/"));
    decoder.Resize(1280, 720);
    int duration = 0;
    int position = -1;
    qint64 paints = 0;
    double lastPicture = -1;
    bool seeking = false;
    double seekFrom = -1;
    double landed = -1;
    QObject::connect(&decoder, &Decoder::Downloading, [&](int seconds) { duration = seconds; });
    QObject::connect(&decoder, &Decoder::Playing, [&](int second, bool) { position = second; });
    QObject::connect(&decoder, &Decoder::Started, [&](WMedia*, int width, int height) { surface.Start(width, height); });
    QObject::connect(&decoder, &Decoder::Paint, [&](AVFrame* frame) {
        const double seconds = frame->best_effort_timestamp * timeBase;
        ++paints;
        // The first picture after a seek that lies well away from where the
        // play was (pictures on their way before the seek, some of them
        // thinned out on a busy machine, lie close to it) is where it landed.
        if (seeking && landed < 0 && std::abs(seconds - seekFrom) > 2)
            landed = seconds;
        lastPicture = seconds;
        counter.Delivered(frame, seconds);
    });

    std::vector<double> starts, references, deliveredShares, paintedShares, seeks, landingErrors;
    std::vector<double> stepFrom[StartTrace::Steps], stepTo[StartTrace::Steps];
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        decoder.Stop(false);
        if (!WaitFor([&] { return decoder.PendingPlays() == 0; }))
            return 1;
        paints = 0;
        position = -1;
        seeking = false;
        landed = -1;
        counter.Reset();
        timer.start();
        decoder.Play(item, nullptr);
        if (!WaitFor([&] { return paints > 0; }))
            return 1;
        starts.push_back(timer.nsecsElapsed() / 1e6);
        for (int step = 0; step < StartTrace::Steps; ++step) {
            const StartTrace::Span span = decoder.Trace().Get(StartTrace::Step(step));
            stepFrom[step].push_back(span.fromMs);
            stepTo[step].push_back(span.toMs);
        }

        // The first four seconds of pictures at 1.0x.
        if (!WaitFor([&] { return lastPicture >= 4; }))
            return 1;
        const auto [deliveredShare, paintedShare] = counter.Shares(frameRate);
        deliveredShares.push_back(deliveredShare);
        paintedShares.push_back(paintedShare);

        // Odd seconds: halfway between the key frames of a 2 s item, and
        // spread over the distance between those of a 10 s one.
        const int target = 9 + (2 * run) % qMax(1, duration - 12);
        seeking = true;
        seekFrom = lastPicture;
        timer.start();
        decoder.Seek(target, 0);
        if (!WaitFor([&] { return landed >= 0; }))
            return 1;
        seeks.push_back(timer.nsecsElapsed() / 1e6);
        landingErrors.push_back(std::abs(landed - target));
    }
    decoder.Stop(true);
    for (int run = 0; run < runs; ++run)
        references.push_back(ReferenceFirstPicture(stream, 1280, 720));
    std::printf("first picture, step by step (median ms after Play: began, ended):\n");
    for (int step = 0; step < StartTrace::Steps; ++step)
        std::printf("  start_%-16s %7.1f %7.1f\n", StartTrace::Name(StartTrace::Step(step)), BenchTimes::Median(stepFrom[step]),
                    BenchTimes::Median(stepTo[step]));
    Print("reference_first_picture_median", BenchTimes::Median(references), "ms");
    Print("play_to_first_paint_median", BenchTimes::Median(starts), "ms");
    Print("first_picture_ratio", BenchTimes::Median(starts) / BenchTimes::Median(references), "(ours / reference)");
    Print("pictures_delivered_share_median", BenchTimes::Median(deliveredShares), "of 1");
    Print("pictures_painted_share_median", BenchTimes::Median(paintedShares), "of 1");
    Print("seek_to_first_paint_median", BenchTimes::Median(seeks), "ms");
    Print("seek_landing_error_median", BenchTimes::Median(landingErrors), "s");
    Print("seek_landing_error_max", *std::max_element(landingErrors.begin(), landingErrors.end()), "s");
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    // The surface is drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 5 && args[1] == QLatin1String("pipeline"))
            return Pipeline(args[2], args[3].toInt(), args[4].toInt());
        if (args.size() == 6 && args[1] == QLatin1String("playback"))
            return Playback(args[2], args[3], QByteArray::fromHex(args[4].toLatin1()), args[5].toInt());
    } catch (const EX& failure) {
        std::fprintf(stderr, "engine error %d (%d)\n", failure.kind, failure.code);
        return 1;
    }
    std::fprintf(stderr, "usage: engine_bench pipeline <file> <width> <height>\n"
                         "       engine_bench playback <file.mp4> <file.mave> <id> <runs>\n");
    return 2;
}
