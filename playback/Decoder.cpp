#include "playback/Decoder.h"

#include "playback/AudioOutputFormat.h"
#include "playback/AvCheck.h"
#include "playback/Downloader.h"
#include "playback/PaintRelay.h"
#include "playback/Player.h"
#include "playback/StreamTime.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {
constexpr qint64 MiB = 1048576;
constexpr int PollMs = 50;
// A saved position this close to the end starts the item from its beginning.
constexpr int ResumeMargin = 30;

EX Stopped()
{
    return EX{0, 0, QString()};
}
}  // namespace

Decoder::Decoder()
{
    qRegisterMetaType<WMedia*>("WMedia*");
    qRegisterMetaType<AVFrame*>("AVFrame*");
    av_log_set_level(AV_LOG_QUIET);
    packet = av_packet_alloc();
    videoFrame = av_frame_alloc();
    audioFrame = av_frame_alloc();
    Q_CHECK_PTR(packet);
    Q_CHECK_PTR(videoFrame);
    Q_CHECK_PTR(audioFrame);
    home = QThread::currentThread();
    relay = new PaintRelay([this](AVFrame* frame) { DeliverPaint(frame); });
    player = new Player(this);
    fetcher = new Downloader(this, &file);
    moveToThread(this);
    start(QThread::TimeCriticalPriority);
}

Decoder::~Decoder()
{
    if (isRunning())
        Stop(true);
    delete fetcher;
    delete player;
    delete relay;
    av_packet_free(&packet);
    av_frame_free(&videoFrame);
    av_frame_free(&audioFrame);
}

void Decoder::run()
{
    exec();
    // Plays still queued were cancelled by the stop that ended the loop. The
    // object goes back to its creator's thread, which deletes it.
    QCoreApplication::removePostedEvents(this);
    moveToThread(home);
}

// ---------------------------------------------------------------- GUI side

void Decoder::Course(const QDir& folder, const QString& remoteBase)
{
    courseFolder = folder;
    courseRemoteBase = remoteBase;
}

void Decoder::Play(const MediaItem& item, WMedia* tag)
{
    ++pendingPlays;
    PlayRequest request;
    request.item = item;
    request.tag = tag;
    request.settings = EngineSettings::FromConfig();
    request.start = request.settings.continuePlayback ? SavedPosition(item.id) : 0;
    request.folder = courseFolder;
    request.remoteBase = courseRemoteBase;
    request.number = ++queuedPlays;
    QMetaObject::invokeMethod(this, [this, request] { Run(request); }, Qt::QueuedConnection);
}

int Decoder::SavedPosition(const QByteArray& id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT num FROM metas WHERE id=? AND key=0"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

void Decoder::Stop(bool endThread)
{
    cancelledPlays = queuedPlays.load();
    player->Queue().Halt();
    if (endThread) {
        quit();
        wait();
    }
}

void Decoder::Seek(int seconds, int flags)
{
    if (seekPending || !opened)
        return;
    seekTarget = seconds;
    if (seconds > downloadedSeconds)
        return;
    seekFlags = flags;
    // Cleared before the seek is posted, so that no frame decoded after the
    // seek is thrown away with the old ones.
    player->Queue().Clear();
    seekPending = true;
}

void Decoder::Rate(double value)
{
    rate = value;
    rateDirty = true;
}

void Decoder::Gain(double value)
{
    gain = value;
    gainDirty = true;
}

bool Decoder::Toggle(int mode)
{
    if (Stopping())
        return false;
    FrameQueue& queue = player->Queue();
    if (mode == 0 && !queue.Running())
        return false;
    const bool play = mode < 0 ? !queue.Playing() : mode == 1;
    queue.SetPlaying(play);
    return play;
}

void Decoder::Resize(int width, int height)
{
    outputWidth = width;
    outputHeight = height;
    sizeDirty = true;
}

QAudioFormat Decoder::OutputFormat() const
{
    return player->Format();
}

void Decoder::DeliverPaint(AVFrame* frame)
{
    static const QMetaMethod paintSignal = QMetaMethod::fromSignal(&Decoder::Paint);
    if (isSignalConnected(paintSignal))
        emit Paint(frame);
    else
        av_frame_free(&frame);
}

// ---------------------------------------------------------------- stop state

bool Decoder::Stopping() const
{
    return cancelledPlays.load() >= currentPlay.load();
}

bool Decoder::CancelPlay(quint64 play)
{
    quint64 cancelled = cancelledPlays.load();
    while (cancelled < play) {
        if (cancelledPlays.compare_exchange_weak(cancelled, play))
            return true;
    }
    return false;
}

void Decoder::ThrowIfStopped() const
{
    if (Stopping())
        throw Stopped();
}

// ---------------------------------------------------------------- play sequence

void Decoder::Run(const PlayRequest& request)
{
    currentPlay = request.number;
    if (!Stopping()) {
        settings = request.settings;
        try {
            Sequence(request);
        } catch (const EX& failure) {
            if (failure.kind != 0 && !Stopping())
                emit Error(failure.kind, failure.code, failure.text);
        }
        CleanUp();
    }
    --pendingPlays;
}

void Decoder::Sequence(const PlayRequest& request)
{
    Reset();
    emit Playing(-1, false);
    OpenFile(request);
    ThrowIfStopped();
    OpenInput();
    SetUpStreams();
    ThrowIfStopped();
    StartPlayer();
    MarkOpened(request.tag);
    StartAt(request.start);
    Demux();
}

void Decoder::Reset()
{
    seekPending = false;
    afterSeek = false;
    endReported = false;
    readPosition = 0;
    indexCursor = 0;
    videoFrames = 0;
    downloadedSeconds = -1;
    lastSecond = -1;
    duration = -1;
}

void Decoder::OpenFile(const PlayRequest& request)
{
    const MediaItem& item = request.item;
    const bool low = MediaFile::UseLow(item, settings.lowComplexity);
    const QString name = MediaFile::FileName(item.id, low);
    mediaSize = item.size[low ? 1 : 0];
    file.Open(request.folder, name);
    const QString stem = name.left(name.lastIndexOf(QLatin1Char('.')));
    WaitForHeader(fetcher->Prepare(stem, mediaSize, item.cdn[low ? 1 : 0], request.remoteBase));
    headerLength = file.ReadHeader(item.id);
    fullSize = headerLength + mediaSize;
}

void Decoder::WaitForHeader(bool ready)
{
    while (!ready && !fetcher->DataPresent()) {
        if (Stopping())
            throw Stopped();
        if (fetcher->Error())
            throw fetcher->Failure();
        emit Loading(0, fetcher->StatusText());
        QThread::msleep(PollMs);
    }
}

void Decoder::OpenInput()
{
    format = AvCheckNotNull(avformat_alloc_context(), 600);
    auto* buffer = static_cast<uint8_t*>(av_malloc(ReadBufferSize));
    io = buffer ? avio_alloc_context(buffer, ReadBufferSize, 0, this, &Decoder::ReadPacket, nullptr,
                                     &Decoder::SeekPacket)
                : nullptr;
    if (!io) {
        av_free(buffer);
        throw EX{601, 0, QString()};
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure the context is freed and format set to null; the I/O context stays ours.
    const int opening = avformat_open_input(&format, nullptr, nullptr, nullptr);
    ThrowCallbackFailure();
    AvCheck(opening, 602);
    const int probing = avformat_find_stream_info(format, nullptr);
    ThrowCallbackFailure();
    AvCheck(probing, 603);
    duration = format->duration == AV_NOPTS_VALUE ? 0 : static_cast<int>(format->duration / AV_TIME_BASE);
}

void Decoder::SetUpStreams()
{
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        ThrowIfStopped();
        AVStream* stream = format->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        // A cover picture is a one-frame "video" stream; the item stays audio.
        if (type == AVMEDIA_TYPE_VIDEO && !videoStream && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            SetUpVideo(stream);
        else if (type == AVMEDIA_TYPE_AUDIO && !audioStream)
            SetUpAudio(stream);
    }
}

void Decoder::SetUpAudio(AVStream* stream)
{
    audioCodec.Open(stream, 640, 1, 0);
    const AVCodecContext* codec = audioCodec.Get();
    audioDevice = AudioOutputFormat::Device(settings.audioDevice);
    audioFormat = AudioOutputFormat::Format(audioDevice, settings, codec->ch_layout.nb_channels,
                                            codec->sample_rate);
    audioGraph.Build(codec, stream->time_base, rate, settings.Volume(gain), audioFormat);
    audioStream = stream;
}

void Decoder::SetUpVideo(AVStream* stream)
{
    videoCodec.Open(stream, 610, 4, FF_THREAD_FRAME);
    videoGraph.Build(videoCodec.Get(), stream->time_base, settings.gpu, settings.quality, outputWidth,
                     outputHeight);
    videoStream = stream;
}

void Decoder::StartPlayer()
{
    if (!audioStream && !videoStream)
        throw EX{603, AVERROR_STREAM_NOT_FOUND, QString()};
    player->Prepare(audioDevice, audioStream ? audioFormat : QAudioFormat(),
                    videoStream ? videoGraph.TimeBase() : AVRational{1, 1});
    player->Begin(currentPlay);
}

void Decoder::MarkOpened(WMedia* tag)
{
    {
        std::lock_guard<std::mutex> locker(progressLock);
        CopyIndex(audioStream ? audioStream : videoStream);
        opened = true;
    }
    const AVCodecContext* video = videoCodec.Get();
    emit Started(tag, video ? video->width : 0, video ? video->height : 0);
}

void Decoder::CopyIndex(AVStream* stream)
{
    index.clear();
    const int entries = avformat_index_get_entries_count(stream);
    index.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        index.append({entry->pos, StreamTime::Seconds(entry->timestamp, stream->time_base)});
    }
}

void Decoder::StartAt(int start)
{
    const int downloaded = Progress();
    if (start < downloaded && duration - start > ResumeMargin) {
        seekTarget = start;
        if (start != 0) {
            seekFlags = 0;
            seekPending = true;
        }
    }
}

void Decoder::CleanUp()
{
    player->Queue().Halt();
    fetcher->Halt();
    file.Close();
    {
        std::lock_guard<std::mutex> locker(progressLock);
        opened = false;
        index.clear();
    }
    audioStream = nullptr;
    videoStream = nullptr;
    audioCodec.Free();
    audioGraph.Free();
    videoCodec.Free();
    videoGraph.Free();
    avformat_close_input(&format);
    if (io) {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    callbackFailure.reset();
}

// ---------------------------------------------------------------- demultiplexing loop

void Decoder::Demux()
{
    while (!Stopping()) {
        if (seekPending)
            ExecuteSeek();
        ApplyCommands();
        av_packet_unref(packet);
        const int result = av_read_frame(format, packet);
        if (result < 0) {
            if (!ReadFailed(result))
                return;
            continue;
        }
        if (packet->flags & AV_PKT_FLAG_CORRUPT)
            continue;
        if (audioStream && packet->stream_index == audioStream->index)
            AudioPacket(packet);
        else if (videoStream && packet->stream_index == videoStream->index)
            VideoPacket(packet);
    }
}

void Decoder::ExecuteSeek()
{
    FrameQueue& queue = player->Queue();
    if (videoStream) {
        SeekStream(videoStream, seekFlags);
        videoCodec.Flush();
        queue.Clear();
        queue.RequestShowNext();
    } else {
        SeekStream(audioStream, AVSEEK_FLAG_ANY);
    }
    if (audioStream)
        audioCodec.Flush();
    avformat_flush(format);
    // A read that gave way to this seek left its EAGAIN in the I/O context,
    // which would otherwise be reported again in place of a later end of file.
    io->error = 0;
    io->eof_reached = 0;
    videoFrames = 0;
    afterSeek = true;
    endReported = false;
    seekPending = false;
}

void Decoder::SeekStream(AVStream* stream, int flags)
{
    int64_t timestamp = int64_t(seekTarget) * stream->time_base.den / stream->time_base.num;
    if (stream->duration != AV_NOPTS_VALUE)
        timestamp = std::min<int64_t>(timestamp, stream->duration);
    timestamp = std::max<int64_t>(timestamp, 0);
    // Past the last key frame a forward search finds nothing: take the one before.
    if (av_seek_frame(format, stream->index, timestamp, flags) < 0)
        av_seek_frame(format, stream->index, timestamp, flags | AVSEEK_FLAG_BACKWARD);
}

void Decoder::ApplyCommands()
{
    if (sizeDirty.exchange(false) && videoStream && !settings.gpu)
        videoGraph.Resize(outputWidth, outputHeight);
    if (rateDirty.exchange(false) && audioStream)
        audioGraph.SetTempo(rate);
    if (gainDirty.exchange(false) && audioStream)
        audioGraph.SetVolume(settings.Volume(gain));
}

bool Decoder::ReadFailed(int result)
{
    ThrowCallbackFailure();
    if (Stopping())
        return false;
    if (result == AVERROR(EAGAIN))
        return true;
    if (result != AVERROR_EOF)
        throw EX{706, result, QString()};
    EndOfMedia();
    return true;
}

void Decoder::EndOfMedia()
{
    // Reported once; reading on at the end (no seek could be made) only waits.
    if (endReported) {
        QThread::msleep(PollMs);
        return;
    }
    FrameQueue& queue = player->Queue();
    DrainDecoders();
    queue.Drain();
    emit Playing(-2, false);
    endReported = true;
    if (!Stopping() && queue.Running())
        queue.SetPlaying(false);
    if (!seekPending && opened && downloadedSeconds >= 0) {
        seekTarget = 0;
        seekFlags = 0;
        queue.Clear();
        seekPending = true;
    }
}

void Decoder::DrainDecoders()
{
    // The decoders still hold the last frames (frame threading delays video by
    // several); the seek that follows the end flushes them again.
    if (audioStream && audioCodec.Send(nullptr)) {
        while (audioCodec.Receive(audioFrame))
            AudioFrame(audioFrame);
    }
    if (videoStream && videoCodec.Send(nullptr)) {
        while (videoCodec.Receive(videoFrame))
            VideoFrame(videoFrame);
    }
}

void Decoder::AudioPacket(const AVPacket* audioPacket)
{
    if (audioCodec.Send(audioPacket) && audioCodec.Receive(audioFrame))
        AudioFrame(audioFrame);
}

void Decoder::AudioFrame(AVFrame* frame)
{
    ReportSecond(frame, audioStream);
    if (!audioGraph.Push(frame))
        return;
    FrameQueue& queue = player->Queue();
    while (AVFrame* filtered = audioGraph.Pull())
        queue.Push(filtered);
}

void Decoder::VideoPacket(const AVPacket* videoPacket)
{
    if (videoCodec.Send(videoPacket) && videoCodec.Receive(videoFrame))
        VideoFrame(videoFrame);
}

void Decoder::VideoFrame(AVFrame* frame)
{
    if (!audioStream)
        ReportSecond(frame, videoStream);
    const double before = videoFrames;
    videoFrames = before + 1;
    // The first picture after an open or a seek is always shown.
    if (before > 0 && DropVideoFrame())
        return;
    videoGraph.Push(frame);
    if (AVFrame* filtered = videoGraph.Pull())
        player->Queue().Push(filtered);
}

bool Decoder::DropVideoFrame() const
{
    if (std::fmod(videoFrames, rate.load()) >= 1.0)
        return true;
    // Pictures give way when the player is about to run out, so that sound keeps
    // flowing; without sound there is nothing to give way to.
    return audioStream && player->Queue().Starving();
}

void Decoder::ReportSecond(const AVFrame* frame, const AVStream* stream)
{
    const int64_t timestamp = frame->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        return;
    const int second = StreamTime::Seconds(timestamp, stream->time_base);
    if (second == lastSecond)
        return;
    lastSecond = second;
    emit Playing(second, afterSeek);
    afterSeek = false;
}

// ---------------------------------------------------------------- custom I/O

int Decoder::ReadPacket(void* opaque, uint8_t* buffer, int size)
{
    auto* decoder = static_cast<Decoder*>(opaque);
    try {
        return decoder->Read(buffer, size);
    } catch (const EX& failure) {
        decoder->callbackFailure = failure;
        return failure.kind == 0 ? AVERROR_EXIT : AVERROR(EIO);
    }
}

int64_t Decoder::SeekPacket(void* opaque, int64_t offset, int whence)
{
    auto* decoder = static_cast<Decoder*>(opaque);
    if (decoder->Stopping()) {
        decoder->callbackFailure = Stopped();
        return AVERROR_EXIT;
    }
    if (whence & AVSEEK_SIZE)
        return decoder->mediaSize;
    if (offset < 0)
        return AVERROR(EINVAL);
    decoder->readPosition = offset;
    return 0;
}

int Decoder::Read(uint8_t* buffer, int size)
{
    ThrowIfStopped();
    if (PresentMedia() - readPosition < ReadBufferSize) {
        WaitForData();
        if (seekPending)
            return AVERROR(EAGAIN);
    }
    const qint64 count = file.Read(readPosition, reinterpret_cast<char*>(buffer), size);
    readPosition += count;
    return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
}

void Decoder::WaitForData()
{
    // What is already decoded plays out first.
    player->Queue().Drain();
    const qint64 present = file.PresentSize();
    const qint64 remaining = fullSize - present;
    const qint64 behind = readPosition - PresentMedia();
    const qint64 target = settings.cacheMiB * MiB + std::max<qint64>(behind, 0);
    const qint64 waitTarget = remaining <= target ? remaining : target;
    for (;;) {
        ThrowIfStopped();
        if (seekPending)
            break;
        const qint64 arrived = file.PresentSize() - present;
        if (arrived >= waitTarget)
            break;
        if (fetcher->Error())
            throw fetcher->Failure();
        emit Loading(double(arrived) / double(waitTarget), fetcher->StatusText());
        QThread::msleep(PollMs);
    }
    emit Loading(1, QString());
}

qint64 Decoder::PresentMedia() const
{
    return file.PresentSize() - headerLength;
}

void Decoder::ThrowCallbackFailure()
{
    if (!callbackFailure)
        return;
    const EX failure = *callbackFailure;
    callbackFailure.reset();
    throw failure;
}

// ---------------------------------------------------------------- downloaded time

int Decoder::Progress()
{
    int downloaded;
    bool grew = false;
    {
        std::lock_guard<std::mutex> locker(progressLock);
        const int candidate = opened ? DownloadedCandidate() : -1;
        if (candidate > downloadedSeconds) {
            downloadedSeconds = candidate;
            grew = true;
        }
        downloaded = downloadedSeconds;
    }
    if (grew)
        emit Downloading(downloaded);
    return downloaded;
}

int Decoder::DownloadedCandidate()
{
    const qint64 present = file.PresentSize();
    if (present >= fullSize)
        return duration;
    const qint64 presentMedia = present - headerLength;
    for (int i = indexCursor; i < index.size(); ++i) {
        if (index[i].position >= presentMedia) {
            if (i == 0)
                return 0;
            indexCursor = i - 1;
            return index[indexCursor].seconds;
        }
    }
    return duration;
}
