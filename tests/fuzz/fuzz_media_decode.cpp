// A whole media file played as the decoder plays it, short of the sound card
// and the screen: its media bytes read from the media file behind a header
// through a custom read callback, demultiplexed, decoded with the engine's
// codec contexts and run through its audio and video graphs.
#include "FuzzSupport.h"
#include "errors/EX.h"
#include "playback/AudioGraph.h"
#include "playback/AudioOutputFormat.h"
#include "playback/CodecContext.h"
#include "playback/Decoder.h"
#include "playback/DisplayTurns.h"
#include "playback/EngineSettings.h"
#include "playback/MediaFile.h"
#include "playback/StreamTime.h"
#include "playback/VideoGraph.h"

#include <QAudioDeviceInfo>
#include <QDir>
#include <QFile>
#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {
const QByteArray ItemId = QByteArray::fromHex("7e5700000000000000000001");
// Bounds the work one input may cause.
constexpr int PacketLimit = 1500;

// The decoder's view of the file: media offsets behind the header.
struct Input {
    MediaFile file;
    qint64 mediaSize = 0;
    qint64 position = 0;
};

// The decoder's read and seek callbacks, without its waiting for data: the
// file is complete.
int ReadPacket(void* opaque, uint8_t* buffer, int size)
{
    auto* input = static_cast<Input*>(opaque);
    try {
        const qint64 count = input->file.Read(input->position, reinterpret_cast<char*>(buffer), size);
        input->position += count;
        return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
    } catch (const EX&) {
        return AVERROR(EIO);
    }
}

int64_t SeekPacket(void* opaque, int64_t offset, int whence)
{
    auto* input = static_cast<Input*>(opaque);
    if (whence & AVSEEK_SIZE)
        return input->mediaSize;
    if (offset < 0)
        return AVERROR(EINVAL);
    input->position = offset;
    return 0;
}

struct Streams {
    AVStream* audio = nullptr;
    AVStream* video = nullptr;
    CodecContext audioCodec;
    CodecContext videoCodec;
    AudioGraph audioGraph;
    VideoGraph videoGraph;
};

void SetUpAudio(Streams& streams, AVStream* stream)
{
    streams.audioCodec.Open(stream, 640, 1, 0);
    const AVCodecContext* codec = streams.audioCodec.Get();
    EngineSettings settings;
    settings.sampleType = QStringLiteral("Auto");
    const QAudioFormat format = AudioOutputFormat::Format(QAudioDeviceInfo(), settings,
                                                          codec->ch_layout.nb_channels, codec->sample_rate);
    streams.audioGraph.Build(codec, stream->time_base, 1.0, settings.Volume(1.0), format);
    streams.audio = stream;
}

void SetUpVideo(Streams& streams, AVStream* stream)
{
    streams.videoCodec.Open(stream, 610, 1, 0);
    streams.videoGraph.Build(streams.videoCodec.Get(), stream->time_base, false, 1, 160, 90,
                             StreamQuarterTurns(stream));
    streams.video = stream;
}

// As the decoder chooses: the first audio stream and the first video stream
// that is not a cover picture. A stream whose set-up fails ends the play.
void SetUp(AVFormatContext* format, Streams& streams)
{
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && !streams.video && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            SetUpVideo(streams, stream);
        else if (type == AVMEDIA_TYPE_AUDIO && !streams.audio)
            SetUpAudio(streams, stream);
    }
    AVStream* timing = streams.audio ? streams.audio : streams.video;
    if (!timing)
        throw EX{603, AVERROR_STREAM_NOT_FOUND, QString()};
    // The downloaded time is read from the timing stream's index.
    for (int i = 0; i < avformat_index_get_entries_count(timing); ++i)
        StreamTime::Seconds(avformat_index_get_entry(timing, i)->timestamp, timing->time_base);
}

// Hands a packet (null drains) to the decoder and every frame it gives on.
void Decode(CodecContext& codec, const AVStream* stream, const AVPacket* packet, AVFrame* frame,
            const std::function<void(AVFrame*)>& use)
{
    codec.Decode(packet, frame, [&](AVFrame* decoded) {
        if (decoded->best_effort_timestamp != AV_NOPTS_VALUE)
            StreamTime::Seconds(decoded->best_effort_timestamp, stream->time_base);
        use(decoded);
    });
}

void AudioFrame(Streams& streams, AVFrame* frame)
{
    if (!streams.audioGraph.Push(frame))
        return;
    while (AVFrame* filtered = streams.audioGraph.Pull())
        av_frame_free(&filtered);
}

void VideoFrame(Streams& streams, AVFrame* frame)
{
    streams.videoGraph.Push(frame);
    while (AVFrame* filtered = streams.videoGraph.Pull())
        av_frame_free(&filtered);
}

void Play(AVFormatContext* format)
{
    Streams streams;
    SetUp(format, streams);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto audio = [&](AVFrame* decoded) { AudioFrame(streams, decoded); };
    const auto video = [&](AVFrame* decoded) { VideoFrame(streams, decoded); };
    try {
        for (int n = 0; n < PacketLimit && av_read_frame(format, packet) >= 0; ++n) {
            if (!(packet->flags & AV_PKT_FLAG_CORRUPT)) {
                if (streams.audio && packet->stream_index == streams.audio->index)
                    Decode(streams.audioCodec, streams.audio, packet, frame, audio);
                else if (streams.video && packet->stream_index == streams.video->index)
                    Decode(streams.videoCodec, streams.video, packet, frame, video);
            }
            av_packet_unref(packet);
        }
        // The end of the media drains both decoders.
        if (streams.audio)
            Decode(streams.audioCodec, streams.audio, nullptr, frame, audio);
        if (streams.video)
            Decode(streams.videoCodec, streams.video, nullptr, frame, video);
    } catch (const EX&) {
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
}

void Demux(Input& input)
{
    AVFormatContext* format = avformat_alloc_context();
    auto* buffer = static_cast<uint8_t*>(av_malloc(Decoder::ReadBufferSize));
    AVIOContext* io = avio_alloc_context(buffer, Decoder::ReadBufferSize, 0, &input, &ReadPacket, nullptr,
                                         &SeekPacket);
    FUZZ_CHECK(format && buffer && io);
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) >= 0) {
        try {
            if (avformat_find_stream_info(format, nullptr) >= 0)
                Play(format);
        } catch (const EX&) {
            // A stream the engine cannot set up ends the play with its error.
        }
        avformat_close_input(&format);
    }
    av_freep(&io->buffer);
    avio_context_free(&io);
}

QByteArray Header()
{
    QByteArray header(MediaFile::HeaderLength(MediaFile::CurrentVersion), '\x5a');
    header[0] = char(MediaFile::CurrentVersion);
    header.replace(13, ItemId.size(), ItemId);
    return header;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDir folder(Fuzz::Scratch().path());
    const QString name = MediaFile::FileName(ItemId, false);
    QFile out(folder.filePath(name));
    FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(out.write(Header()) > 0 && out.write(Fuzz::Bytes(data, size)) == qint64(size));
    out.close();
    Input input;
    try {
        input.file.Open(folder, name);
        input.file.Inspect();
        input.file.ReadHeader(ItemId);
    } catch (const EX&) {
        FUZZ_CHECK(false);
    }
    input.mediaSize = qint64(size);
    Demux(input);
    return 0;
}
