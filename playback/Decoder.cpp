#include "playback/Decoder.h"

#include "playback/AudioOutputFormat.h"
#include "playback/AvCheck.h"
#include "playback/DisplayTurns.h"
#include "playback/Downloader.h"
#include "playback/PaintRelay.h"
#include "playback/Player.h"
#include "playback/StreamTime.h"
#include "store/PositionStore.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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
// Audio timestamps further than this from where the sound was expected mark
// a jump in the stream (a gap, a splice), not a rounding difference.
constexpr double SoundJumpSeconds = 0.5;
constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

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
    audioFrame = av_frame_alloc();
    Q_CHECK_PTR(packet);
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

quint64 Decoder::Play(const MediaItem& item, WMedia* tag)
{
    trace.Restart();
    ++pendingPlays;
    PlayRequest request;
    request.item = item;
    request.tag = tag;
    request.settings = EngineSettings::FromConfig();
    request.start = request.settings.continuePlayback ? PositionStore::Saved(item.id) : 0;
    request.folder = courseFolder;
    request.remoteBase = courseRemoteBase;
    request.number = ++queuedPlays;
    QMetaObject::invokeMethod(this, [this, request] { Run(request); }, Qt::QueuedConnection);
    return request.number;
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

void Decoder::Seek(int seconds, int flags, bool exact)
{
    if (!opened || seconds > downloadedSeconds)
        return;
    // Cleared before the seek is posted, so that no frame decoded after the
    // seek is thrown away with the old ones.
    player->Queue().Clear();
    RequestSeek({seconds, flags, exact});
}

void Decoder::RequestSeek(const SeekRequest& request)
{
    {
        std::lock_guard<std::mutex> locker(seekLock);
        seekRequest = request;
    }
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
                emit Error(failure.kind, failure.code, failure.text, currentPlay);
        }
        CleanUp();
    }
    --pendingPlays;
}

void Decoder::Sequence(const PlayRequest& request)
{
    Reset();
    emit Playing(-1, false, currentPlay);
    OpenFile(request);
    ThrowIfStopped();
    OpenInput();
    OpenDecoders();
    ThrowIfStopped();
    StartPictures();
    PrepareSound();
    ThrowIfStopped();
    StartPlayer();
    MarkOpened(request.tag);
    StartAt(request.start);
    Demux();
}

void Decoder::Reset()
{
    seekPending = false;
    seeking = false;
    endReported = false;
    readPosition = 0;
    indexCursor = 0;
    downloadedSeconds = -1;
    videoTurns = 0;
    duration = -1;
    soundNext = Unknown;
    filteredNext = Unknown;
    soundAnchor = 0;
    audioLanding = Unknown;
    soundFloor = -Infinity;
    // Nothing clears the queue before the item is open, but a stop.
    turn = player->Queue().Clears();
}

void Decoder::OpenFile(const PlayRequest& request)
{
    const MediaItem& item = request.item;
    const bool low = MediaFile::UseLow(item, settings.lowComplexity);
    const QString name = MediaFile::FileName(item.id, low);
    mediaSize = item.size[low ? 1 : 0];
    itemId = item.id;
    {
        const StartTrace::Scope step(trace, StartTrace::FileOpen);
        file.Open(request.folder, name);
        const QString stem = name.left(name.lastIndexOf(QLatin1Char('.')));
        const bool ready = fetcher->Prepare(stem, mediaSize, item.cdn[low ? 1 : 0], request.remoteBase);
        WaitForHeader([this, ready] { return ready || fetcher->DataPresent(); });
    }
    const StartTrace::Scope step(trace, StartTrace::HeaderRead);
    ReadHeader();
}

void Decoder::WaitForHeader(const std::function<bool()>& ready)
{
    while (!ready()) {
        if (Stopping())
            throw Stopped();
        if (fetcher->Error())
            throw fetcher->Failure();
        emit Loading(0, fetcher->StatusText(), currentPlay);
        QThread::msleep(PollMs);
    }
}

void Decoder::ReadHeader()
{
    const int length = file.ReadHeader(itemId);
    std::lock_guard<std::mutex> locker(progressLock);
    headerLength = length;
    fullSize = length + mediaSize;
}

void Decoder::ReloadHeader()
{
    // The host asked for a fresh copy in the current format: the file was
    // emptied and fills again, header first. Its header may be of another
    // length, and must name this item like the first one did; the media
    // bytes after it are the same, so reading goes on where it was.
    WaitForHeader([this] { return file.HeaderPresent(mediaSize); });
    ReadHeader();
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
    trace.Enter(StartTrace::InputOpen);
    const int opening = avformat_open_input(&format, nullptr, nullptr, nullptr);
    trace.Leave(StartTrace::InputOpen);
    ThrowCallbackFailure();
    AvCheck(opening, 602);
    const StartTrace::Scope step(trace, StartTrace::StreamProbe);
    const int probing = avformat_find_stream_info(format, nullptr);
    ThrowCallbackFailure();
    AvCheck(probing, 603);
    duration = format->duration == AV_NOPTS_VALUE ? 0 : static_cast<int>(format->duration / AV_TIME_BASE);
}

void Decoder::OpenDecoders()
{
    const StartTrace::Scope step(trace, StartTrace::DecoderOpen);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        ThrowIfStopped();
        AVStream* stream = format->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        // A cover picture is a one-frame "video" stream; the item stays audio.
        if (type == AVMEDIA_TYPE_VIDEO && !videoStream && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            videoTurns = StreamQuarterTurns(stream);
            video.Open(stream, videoTurns);
            videoStream = stream;
        } else if (type == AVMEDIA_TYPE_AUDIO && !audioStream) {
            audioCodec.Open(stream, 640, 1, 0);
            audioStream = stream;
        }
    }
}

void Decoder::StartPictures()
{
    // The picture thread builds its graph while the sound output opens here.
    if (videoStream)
        video.Start(turn, audioStream != nullptr);
}

void Decoder::PrepareSound()
{
    if (!audioStream)
        return;
    const AVCodecContext* codec = audioCodec.Get();
    trace.Enter(StartTrace::DeviceChoice);
    audioDevice = AudioOutputFormat::Device(settings.audioDevice);
    audioFormat = AudioOutputFormat::Format(audioDevice, settings, codec->ch_layout.nb_channels,
                                            codec->sample_rate);
    trace.Leave(StartTrace::DeviceChoice);
    const StartTrace::Scope step(trace, StartTrace::GraphBuild);
    BuildAudioGraph();
}

void Decoder::BuildAudioGraph()
{
    audioGraph.Build(audioCodec.Get(), audioStream->time_base, rate, settings.Volume(gain), audioFormat);
}

void Decoder::StartPlayer()
{
    if (!audioStream && !videoStream)
        throw EX{603, AVERROR_STREAM_NOT_FOUND, QString()};
    // The sound starts at once; the first picture follows as soon as it is decoded.
    audioHold.Reset(videoStream != nullptr, Player::BufferSeconds, AudioHold::Lead::SoundFirst, turn);
    player->Begin(audioDevice, audioStream ? audioFormat : QAudioFormat(), currentPlay, duration);
}

void Decoder::MarkOpened(WMedia* tag)
{
    {
        std::lock_guard<std::mutex> locker(progressLock);
        CopyIndex(audioStream ? audioStream : videoStream);
        opened = true;
    }
    // The size the picture is shown at: turned upright when it is stored
    // turned. Read from the stream: the picture thread owns the decoder.
    const int width = videoStream ? videoStream->codecpar->width : 0;
    const int height = videoStream ? videoStream->codecpar->height : 0;
    const bool sideways = videoTurns % 2 == 1;
    emit Started(tag, sideways ? height : width, sideways ? width : height, currentPlay);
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
    if (start != 0 && start < downloaded && duration - start > ResumeMargin)
        RequestSeek({start, 0, true});
}

void Decoder::CleanUp()
{
    player->Queue().Halt();
    // The picture thread uses what is freed below.
    video.Stop();
    fetcher->Halt();
    file.Close();
    {
        std::lock_guard<std::mutex> locker(progressLock);
        opened = false;
        index.clear();
    }
    audioStream = nullptr;
    videoStream = nullptr;
    audioHold.Free();
    audioCodec.Free();
    audioGraph.Free();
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
    trace.Enter(StartTrace::FirstDecode);
    while (!Stopping()) {
        video.ThrowFailure();
        if (seekPending)
            ExecuteSeek();
        ApplyCommands();
        // The sound that the pictures decoded meanwhile have reached.
        PushHeldAudio();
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
            video.Put(packet);
    }
}

bool Decoder::SeekWaiting() const
{
    return seekPending && !seeking;
}

void Decoder::ExecuteSeek()
{
    // The seek's own reads must get their bytes: giving way to a pending
    // seek (EAGAIN) would hand it back its own request, and some demuxers
    // retry that for ever.
    seeking = true;
    SeekRequest request;
    {
        // Taken as the seek begins: one asked for meanwhile is made after it.
        std::lock_guard<std::mutex> locker(seekLock);
        request = seekRequest;
        seekPending = false;
    }
    const int target = std::max(0, request.target);
    FrameQueue& queue = player->Queue();
    // Nothing decoded before the seek is played after it, and the player
    // starts telling positions anew from the first frame after it.
    turn = queue.Clear();
    // The player plays no sound before the picture after a seek. Reset
    // before the seek's reads, which may wait for data and let the hold go.
    audioHold.Reset(videoStream != nullptr, Player::BufferSeconds, AudioHold::Lead::PictureFirst, turn);
    if (videoStream) {
        queue.RequestShowNext();
        SeekStream(videoStream, target, request.flags);
        // A quick seek shows the key frame it comes to and plays on from there.
        video.Restart(turn, request.exact ? target : Unknown);
    } else {
        SeekStream(audioStream, target, AVSEEK_FLAG_ANY);
    }
    if (audioStream) {
        audioCodec.Flush();
        // The tempo filter still holds sound from before the seek.
        BuildAudioGraph();
    }
    soundNext = Unknown;
    filteredNext = Unknown;
    soundAnchor = target;
    audioLanding = request.exact ? target : Unknown;
    soundFloor = -Infinity;
    // The player tells the position as it is heard or shown; sound that is
    // paused is neither, and its position is where the seek went.
    if (!videoStream && !queue.Playing())
        emit Playing(target, true, currentPlay);
    // The seek itself flushed the demuxer. Flushing it again here would throw
    // away the position the seek set up, and streams whose packets carry no
    // timestamps of their own (MP3) would count their time from 0 again.
    //
    // A read that gave way to this seek left its EAGAIN in the I/O context,
    // which would otherwise be reported again in place of a later end of file.
    io->error = 0;
    io->eof_reached = 0;
    endReported = false;
    seeking = false;
}

void Decoder::SeekStream(AVStream* stream, int target, int flags)
{
    int64_t timestamp = int64_t(target) * stream->time_base.den / stream->time_base.num;
    if (stream->duration != AV_NOPTS_VALUE)
        timestamp = std::min<int64_t>(timestamp, stream->duration);
    timestamp = std::max<int64_t>(timestamp, 0);
    // Decoding starts at the key frame at or before the target, whichever
    // way the caller meant to go; what comes before the target is decoded
    // and dropped (videoLanding, audioLanding). Where no such key frame is
    // known, from the start.
    if (av_seek_frame(format, stream->index, timestamp, flags | AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format, stream->index, 0, flags | AVSEEK_FLAG_BACKWARD);
}

void Decoder::ApplyCommands()
{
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
    audioHold.LetGo();
    PushHeldAudio();
    queue.Drain();
    emit Playing(-2, false, currentPlay);
    endReported = true;
    if (!Stopping() && queue.Running())
        queue.SetPlaying(false);
    if (!seekPending && opened && downloadedSeconds >= 0) {
        queue.Clear();
        RequestSeek({0, 0, true});
    }
}

void Decoder::DrainDecoders()
{
    // The decoders still hold the last frames (frame threading delays video by
    // several); the seek that follows the end flushes them again.
    if (audioStream)
        AudioPacket(nullptr);
    // The tempo filter keeps a window of sound until it hears the end.
    if (audioStream && audioGraph.Finish())
        PullAudio();
    if (videoStream)
        video.Settle(true);
}

void Decoder::AudioPacket(const AVPacket* audioPacket)
{
    audioCodec.Decode(audioPacket, audioFrame, [this](AVFrame* frame) { AudioFrame(frame); });
}

void Decoder::AudioFrame(AVFrame* frame)
{
    double seconds = AudioSeconds(frame);
    if (!std::isnan(audioLanding)) {
        // Sound that ends before the second a seek went to is not played.
        if (soundNext <= audioLanding + StreamTime::LandingSlackSeconds) {
            filteredNext = soundNext;
            return;
        }
        // The first sound kept starts up to a frame before the target; it
        // is marked as starting on it, so that the second heard first is
        // the one asked for.
        soundFloor = audioLanding;
        audioLanding = Unknown;
    }
    if (audioGraph.Push(frame))
        PullAudio();
}

void Decoder::PullAudio()
{
    // Each filtered sample stands for `rate` samples of the media.
    const double mediaPerSample = rate.load() / audioFormat.sampleRate();
    while (AVFrame* filtered = audioGraph.Pull()) {
        audioHold.Add(filtered, std::max(filteredNext.load(), soundFloor));
        filteredNext = filteredNext + filtered->nb_samples * mediaPerSample;
    }
    PushHeldAudio();
}

double Decoder::AudioSeconds(const AVFrame* frame)
{
    const double stamped = StreamTime::FrameSeconds(frame, audioStream->time_base);
    if (std::isnan(soundNext)) {
        soundNext = std::isnan(stamped) ? soundAnchor : stamped;
        filteredNext = soundNext;
    } else if (!std::isnan(stamped) && std::abs(stamped - soundNext) > SoundJumpSeconds) {
        filteredNext = filteredNext + (stamped - soundNext);
        soundNext = stamped;
    }
    const double seconds = std::isnan(stamped) ? soundNext : stamped;
    if (frame->sample_rate > 0)
        soundNext = seconds + double(frame->nb_samples) / frame->sample_rate;
    return seconds;
}

void Decoder::PushHeldAudio()
{
    FrameQueue& queue = player->Queue();
    AudioHold::Frame next;
    while (audioHold.Next(next))
        queue.Push(next.frame, next.seconds, turn);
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
    for (;;) {
        ThrowIfStopped();
        if (PresentMedia() - readPosition < ReadBufferSize) {
            WaitForData();
            if (SeekWaiting())
                return AVERROR(EAGAIN);
        }
        const qint64 count = file.Read(readPosition, reinterpret_cast<char*>(buffer), size);
        if (count == MediaFile::HeaderStale) {
            ReloadHeader();
            continue;
        }
        readPosition += count;
        return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
    }
}

void Decoder::WaitForData()
{
    // What is already read plays out first.
    if (videoStream)
        video.Settle(false);
    audioHold.LetGo();
    PushHeldAudio();
    player->Queue().Drain();
    const qint64 present = file.PresentSize();
    const qint64 remaining = fullSize - present;
    const qint64 behind = readPosition - PresentMedia();
    const qint64 target = settings.cacheMiB * MiB + std::max<qint64>(behind, 0);
    const qint64 waitTarget = remaining <= target ? remaining : target;
    for (;;) {
        ThrowIfStopped();
        // A restart empties the file: what arrives now is counted anew once
        // the new header is read.
        if (SeekWaiting() || !file.HeaderCurrent())
            break;
        const qint64 arrived = file.PresentSize() - present;
        if (arrived >= waitTarget)
            break;
        if (fetcher->Error())
            throw fetcher->Failure();
        emit Loading(double(arrived) / double(waitTarget), fetcher->StatusText(), currentPlay);
        QThread::msleep(PollMs);
    }
    emit Loading(1, QString(), currentPlay);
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
        emit Downloading(downloaded, currentPlay);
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
