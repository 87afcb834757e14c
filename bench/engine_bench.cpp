// Figures of the playback engine, printed as "name value unit" lines.
//
//   engine_bench pipeline <file.mp4> <width> <height>
//     decodes the first video stream as fast as it can through the engine's
//     video decoder settings, its CPU filter graph and its frame queue (a
//     consumer thread takes and frees the frames) and prints frames per second.
//   engine_bench latency <file.mp4> <file.mave> <24 hex id> <runs>
//     plays the complete file.mave (file.mp4 wrapped) with a real decoder and prints the median time
//     from Decoder::Play to the first Paint, and from a seek request (while
//     playing) to the first Paint at the new position.

#include "app/Config.h"
#include "errors/EX.h"
#include "playback/CodecContext.h"
#include "playback/Decoder.h"
#include "playback/FrameQueue.h"
#include "playback/MediaFile.h"
#include "playback/VideoGraph.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>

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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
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
    graph.Build(codec.Get(), stream->time_base, false, 1, width, height);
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
    const auto filter = [&] {
        graph.Push(decoded);
        if (AVFrame* filtered = graph.Pull())
            queue.Push(filtered, 0);
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == videoIndex && codec.Send(packet)) {
            while (codec.Receive(decoded))
                filter();
        }
        av_packet_unref(packet);
    }
    codec.Send(nullptr);
    while (codec.Receive(decoded))
        filter();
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

// Waits, running the event loop, until done() or the time-out; false on time-out.
template <typename Done>
bool WaitFor(Done done, int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// The time base of a file's first video stream, in seconds; 0 when it has none.
double VideoTimeBase(const QString& path)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return 0;
    double timeBase = 0;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index >= 0)
            timeBase = av_q2d(format->streams[index]->time_base);
    }
    avformat_close_input(&format);
    return timeBase;
}

int Latency(const QString& stream, const QString& mave, const QByteArray& id, int runs)
{
    // Tells the pictures after a seek from the ones before it.
    const double timeBase = VideoTimeBase(stream);
    if (timeBase <= 0)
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

    Decoder decoder;
    decoder.Course(QDir(course.path()), QStringLiteral("/"));
    decoder.Resize(1280, 720);
    double seekTarget = -1;
    int duration = 0;
    qint64 paints = 0;
    qint64 paintsAtTarget = 0;
    int position = -1;
    QObject::connect(&decoder, &Decoder::Downloading, [&](int seconds) { duration = seconds; });
    QObject::connect(&decoder, &Decoder::Playing, [&](int second, bool) { position = second; });
    QObject::connect(&decoder, &Decoder::Paint, [&](AVFrame* frame) {
        ++paints;
        if (seekTarget >= 0 && frame->best_effort_timestamp * timeBase >= seekTarget - 1)
            ++paintsAtTarget;
        av_frame_free(&frame);
    });

    std::vector<double> starts;
    std::vector<double> seeks;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        decoder.Stop(false);
        WaitFor([&] { return decoder.PendingPlays() == 0; });
        paints = 0;
        position = -1;
        seekTarget = -1;
        timer.start();
        decoder.Play(item, nullptr);
        if (!WaitFor([&] { return paints > 0; }))
            return 1;
        starts.push_back(timer.nsecsElapsed() / 1e6);

        if (!WaitFor([&] { return position >= 1; }))
            return 1;
        seekTarget = 5 + (run * 7) % qMax(1, duration - 10);
        paintsAtTarget = 0;
        timer.start();
        decoder.Seek(int(seekTarget), 0);
        if (!WaitFor([&] { return paintsAtTarget > 0; }))
            return 1;
        seeks.push_back(timer.nsecsElapsed() / 1e6);
    }
    decoder.Stop(true);
    Print("play_to_first_paint_median", Median(starts), "ms");
    Print("seek_to_first_paint_median", Median(seeks), "ms");
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 5 && args[1] == QLatin1String("pipeline"))
            return Pipeline(args[2], args[3].toInt(), args[4].toInt());
        if (args.size() == 6 && args[1] == QLatin1String("latency"))
            return Latency(args[2], args[3], QByteArray::fromHex(args[4].toLatin1()), args[5].toInt());
    } catch (const EX& failure) {
        std::fprintf(stderr, "engine error %d (%d)\n", failure.kind, failure.code);
        return 1;
    }
    std::fprintf(stderr, "usage: engine_bench pipeline <file> <width> <height>\n"
                         "       engine_bench latency <file.mp4> <file.mave> <id> <runs>\n");
    return 2;
}
