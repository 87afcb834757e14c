#pragma once

#include "errors/EX.h"
#include "library/MediaItem.h"
#include "library/WMediaType.h"
#include "playback/AudioGraph.h"
#include "playback/CodecContext.h"
#include "playback/EngineSettings.h"
#include "playback/MediaFile.h"
#include "playback/VideoGraph.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QDir>
#include <QMetaType>
#include <QThread>
#include <QVector>
#include <atomic>
#include <mutex>
#include <optional>

class Downloader;
class PaintRelay;
class Player;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;

Q_DECLARE_OPAQUE_POINTER(AVFrame*)
Q_DECLARE_METATYPE(AVFrame*)

// Plays one media item at a time: opens its file, waits for its header,
// demultiplexes it through custom read and seek callbacks, decodes one audio
// and at most one video stream, runs them through their filter graphs and
// queues the frames for the player thread. The object lives in its own thread,
// whose event loop runs one queued play at a time; the GUI steers it with
// cheap calls that set fields the demultiplexing loop picks up between packets.
class Decoder : public QThread {
    Q_OBJECT

public:
    // Size of the custom I/O buffer, and the bytes ahead below which a read waits.
    static constexpr int ReadBufferSize = 131072;

    Decoder();
    ~Decoder() override;

    // GUI thread. The open course: its storage folder and the remote base the
    // fetcher puts after the host number.
    void Course(const QDir& folder, const QString& remoteBase);
    // GUI thread. Queues the play of an item; tag comes back with Started.
    void Play(const MediaItem& item, WMedia* tag);
    // GUI thread. Ends the current play and any play queued before this call;
    // endThread also ends the decoder thread and waits for it.
    void Stop(bool endThread);
    // GUI thread. Ignored while a seek is pending, before the item is open and
    // beyond the downloaded part.
    void Seek(int seconds, int flags);
    void Rate(double value);
    void Gain(double value);
    // GUI thread. −1 toggles, 0 pauses, 1 plays; whether the item now plays.
    bool Toggle(int mode);
    // GUI thread. Output size in device pixels that CPU frames are scaled into.
    void Resize(int width, int height);
    // Any thread. Recomputes the downloaded play time (emits Downloading when
    // it grew) and returns it in seconds; −1 while no item is open.
    int Progress();
    // Plays queued and not yet finished.
    int PendingPlays() const { return pendingPlays.load(); }
    // The audio format the player opened for the current item.
    QAudioFormat OutputFormat() const;

signals:
    void Started(WMedia* item, int width, int height);
    void Downloading(int seconds);
    void Loading(double fraction, const QString& status);
    void Playing(int second, bool afterSeek);
    // The receiver owns the frame and frees it with av_frame_free.
    void Paint(AVFrame* frame);
    void Error(int kind, int code, const QString& text);

protected:
    void run() override;

private:
    friend class Player;

    struct PlayRequest {
        MediaItem item;
        WMedia* tag = nullptr;
        int start = 0;
        EngineSettings settings;
        QDir folder;
        QString remoteBase;
        quint64 number = 0;
    };
    // Byte position and time of an entry of the timing stream's index.
    struct IndexMark {
        qint64 position;
        int seconds;
    };

    static int SavedPosition(const QByteArray& id);

    // The play sequence, in the decoder thread.
    void Run(const PlayRequest& request);
    void Sequence(const PlayRequest& request);
    void Reset();
    void OpenFile(const PlayRequest& request);
    void WaitForHeader(bool ready);
    void OpenInput();
    void SetUpStreams();
    void SetUpAudio(AVStream* stream);
    void SetUpVideo(AVStream* stream);
    void StartPlayer();
    void CopyIndex(AVStream* stream);
    void MarkOpened(WMedia* tag);
    void StartAt(int start);
    void CleanUp();

    // The demultiplexing loop.
    void Demux();
    void ExecuteSeek();
    void SeekStream(AVStream* stream, int flags);
    void ApplyCommands();
    // False when the loop ends.
    bool ReadFailed(int result);
    void EndOfMedia();
    void DrainDecoders();
    void AudioPacket(const AVPacket* packet);
    void AudioFrame(AVFrame* frame);
    void VideoPacket(const AVPacket* packet);
    void VideoFrame(AVFrame* frame);
    bool DropVideoFrame() const;
    void ReportSecond(const AVFrame* frame, const AVStream* stream);

    // Custom I/O.
    static int ReadPacket(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekPacket(void* opaque, int64_t offset, int whence);
    int Read(uint8_t* buffer, int size);
    void WaitForData();
    qint64 PresentMedia() const;
    void ThrowCallbackFailure();

    int DownloadedCandidate();
    bool Stopping() const;
    // Cancels a play (and the ones before it); false when it already was.
    bool CancelPlay(quint64 play);
    void ThrowIfStopped() const;
    void DeliverPaint(AVFrame* frame);

    Player* player = nullptr;
    Downloader* fetcher = nullptr;
    PaintRelay* relay = nullptr;
    QThread* home = nullptr;
    std::atomic<double> rate{1.0};
    std::atomic<double> gain{1.0};
    double videoFrames = 0;

    // Plays are numbered as they are queued; a play whose number is not above
    // the last cancelled one is stopped.
    std::atomic<quint64> queuedPlays{0};
    std::atomic<quint64> cancelledPlays{0};
    std::atomic<quint64> currentPlay{0};
    std::atomic<int> pendingPlays{0};

    std::atomic<bool> sizeDirty{false};
    std::atomic<bool> rateDirty{false};
    std::atomic<bool> gainDirty{false};
    std::atomic<bool> seekPending{false};
    std::atomic<bool> opened{false};
    std::atomic<int> seekTarget{0};
    std::atomic<int> seekFlags{0};
    std::atomic<int> outputWidth{0};
    std::atomic<int> outputHeight{0};
    std::atomic<int> downloadedSeconds{-1};
    bool afterSeek = false;
    bool endReported = false;
    int lastSecond = -1;

    // Set before the item counts as opened; read by Progress from the fetcher thread.
    int duration = -1;
    int headerLength = 0;
    qint64 mediaSize = 0;
    qint64 fullSize = 0;
    qint64 readPosition = 0;

    // Guards the copy of the timing stream's index, its cursor and opened's changes.
    std::mutex progressLock;
    QVector<IndexMark> index;
    int indexCursor = 0;

    EngineSettings settings;
    MediaFile file;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVStream* audioStream = nullptr;
    AVStream* videoStream = nullptr;
    CodecContext audioCodec;
    CodecContext videoCodec;
    AudioGraph audioGraph;
    VideoGraph videoGraph;
    QAudioDeviceInfo audioDevice;
    QAudioFormat audioFormat;
    AVPacket* packet = nullptr;
    AVFrame* videoFrame = nullptr;
    AVFrame* audioFrame = nullptr;
    // A failure inside a callback, raised once FFmpeg has returned.
    std::optional<EX> callbackFailure;

    // GUI thread only.
    QDir courseFolder;
    QString courseRemoteBase;
};
