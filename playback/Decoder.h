#pragma once

#include "errors/EX.h"
#include "library/MediaItem.h"
#include "library/WMediaType.h"
#include "playback/AudioGraph.h"
#include "playback/AudioHold.h"
#include "playback/CodecContext.h"
#include "playback/EngineSettings.h"
#include "playback/MediaFile.h"
#include "playback/StartTrace.h"
#include "playback/VideoDecoder.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QDir>
#include <QMetaType>
#include <QThread>
#include <QVector>
#include <atomic>
#include <functional>
#include <limits>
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
// stream and hands at most one video stream to a picture thread of its own
// (VideoDecoder), runs the sound through its filter graph and queues it for
// the player thread. The object lives in its own thread,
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
    // The play's number comes back with every signal of the play, so that
    // reports of a play already left can be told from those of the current one.
    quint64 Play(const MediaItem& item, WMedia* tag);
    // GUI thread. Ends the current play and any play queued before this call;
    // endThread also ends the decoder thread and waits for it.
    void Stop(bool endThread);
    // GUI thread. Ignored before the item is open and beyond the downloaded
    // part; a seek not yet begun gives way to a newer one. An exact seek shows
    // the picture and plays the sound of the second asked for; a quick one
    // (while the seek handle is dragged) goes from the key frame before it.
    void Seek(int seconds, int flags, bool exact = true);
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
    // How the last play's start went, step by step (for measuring it).
    const StartTrace& Trace() const { return trace; }

signals:
    void Started(WMedia* item, int width, int height, quint64 play);
    void Downloading(int seconds, quint64 play);
    void Loading(double fraction, const QString& status, quint64 play);
    void Playing(int second, bool afterSeek, quint64 play);
    // The receiver owns the frame and frees it with av_frame_free.
    void Paint(AVFrame* frame);
    void Error(int kind, int code, const QString& text, quint64 play);

protected:
    void run() override;

private:
    friend class Player;
    friend class VideoDecoder;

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

    // The play sequence, in the decoder thread.
    void Run(const PlayRequest& request);
    void Sequence(const PlayRequest& request);
    void Reset();
    void OpenFile(const PlayRequest& request);
    void WaitForHeader(const std::function<bool()>& ready);
    void ReadHeader();
    void ReloadHeader();
    void OpenInput();
    void OpenDecoders();
    void StartPictures();
    void PrepareSound();
    void BuildAudioGraph();
    void StartPlayer();
    void CopyIndex(AVStream* stream);
    void MarkOpened(WMedia* tag);
    void StartAt(int start);
    void CleanUp();

    // Where a seek goes: set by the GUI (or by the decoder itself at the
    // start and the end of an item), taken by the loop.
    struct SeekRequest {
        int target = 0;
        int flags = 0;
        bool exact = true;
    };
    void RequestSeek(const SeekRequest& request);

    // The demultiplexing loop.
    void Demux();
    void ExecuteSeek();
    // A seek waits to be executed (not the one being executed now).
    bool SeekWaiting() const;
    void SeekStream(AVStream* stream, int target, int flags);
    void ApplyCommands();
    // False when the loop ends.
    bool ReadFailed(int result);
    void EndOfMedia();
    void DrainDecoders();
    void AudioPacket(const AVPacket* packet);
    void AudioFrame(AVFrame* frame);
    // Takes what the audio graph has ready and holds it for the pictures.
    void PullAudio();
    // Media time of a decoded audio frame; keeps the filtered sound's time in step.
    double AudioSeconds(const AVFrame* frame);
    void PushHeldAudio();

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

    StartTrace trace;
    Player* player = nullptr;
    Downloader* fetcher = nullptr;
    PaintRelay* relay = nullptr;
    QThread* home = nullptr;
    std::atomic<double> rate{1.0};
    std::atomic<double> gain{1.0};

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
    std::mutex seekLock;  // guards seekRequest
    SeekRequest seekRequest;
    std::atomic<int> outputWidth{0};
    std::atomic<int> outputHeight{0};
    std::atomic<int> downloadedSeconds{-1};
    bool seeking = false;  // ExecuteSeek runs
    bool endReported = false;
    // The frame queue's count of clears since the open or the last seek: the
    // sound decoded before it is not queued (see FrameQueue::Push).
    quint64 turn = 0;
    int videoTurns = 0;  // clockwise quarter turns that show the pictures upright
    // Media time the next decoded audio frame is expected at, and the time
    // the next filtered sound starts at; NaN until the first audio frame
    // after an open or a seek. The picture thread reads the latter.
    double soundNext = 0;
    std::atomic<double> filteredNext{0};
    // Where the sound starts when its first frame has no timestamp: the
    // start of the item, or the second a seek went to.
    double soundAnchor = 0;
    // The second a seek went to, until the first sound at or after it has
    // been decoded (what comes before is dropped); NaN otherwise.
    double audioLanding = 0;
    // No sound is marked as starting before this: the target of the last
    // exact seek, once its first sound was decoded; −∞ otherwise.
    double soundFloor = -std::numeric_limits<double>::infinity();

    QByteArray itemId;
    // Set before the item counts as opened (the header's also after a
    // restart, under progressLock); read by Progress from the fetcher thread.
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
    AudioGraph audioGraph;
    AudioHold audioHold;
    VideoDecoder video{this};
    QAudioDeviceInfo audioDevice;
    QAudioFormat audioFormat;
    AVPacket* packet = nullptr;
    AVFrame* audioFrame = nullptr;
    // A failure inside a callback, raised once FFmpeg has returned.
    std::optional<EX> callbackFailure;

    // GUI thread only.
    QDir courseFolder;
    QString courseRemoteBase;
};
