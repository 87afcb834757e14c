#include "playback/AudioGraph.h"

#include "errors/EX.h"
#include "playback/AudioOutputFormat.h"

#include <QLocale>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace {
// No sound device plays faster. The tempo filter's windows grow with the
// rate: a stream that claims gigahertz would take gigabytes and minutes.
constexpr int MaxSampleRate = 768000;

// Shortest text that reads back as the same double.
QString Shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The channel mask of the decoder's layout. A decoder that gives no native
// mask (unspecified order) is described by the usual layout for its channel
// count, so that mixing down and resampling know where each channel goes.
quint64 ChannelMask(const AVChannelLayout& layout)
{
    if (layout.order == AV_CHANNEL_ORDER_NATIVE)
        return layout.u.mask;
    AVChannelLayout fallback;
    av_channel_layout_default(&fallback, layout.nb_channels);
    const quint64 mask = fallback.order == AV_CHANNEL_ORDER_NATIVE ? fallback.u.mask : 0;
    av_channel_layout_uninit(&fallback);
    return mask;
}
}  // namespace

QString AudioGraph::CommandValue(double value)
{
    return QString::number(value, 'g', 6);
}

QString AudioGraph::SourceArguments(const AVCodecContext* codec, AVRational timeBase)
{
    return QStringLiteral("sample_rate=%1:sample_fmt=%2:channel_layout=0x%3:time_base=%4/%5")
        .arg(codec->sample_rate)
        .arg(QString::fromLatin1(av_get_sample_fmt_name(codec->sample_fmt)))
        .arg(ChannelMask(codec->ch_layout), 0, 16)
        .arg(timeBase.num)
        .arg(timeBase.den);
}

QString AudioGraph::FormatArguments(const QAudioFormat& output)
{
    return QStringLiteral("sample_rates=%1:sample_fmts=%2:channel_layouts=%3c")
        .arg(output.sampleRate())
        .arg(QString::fromLatin1(AudioOutputFormat::SampleFormatName(output)))
        .arg(output.channelCount());
}

void AudioGraph::Build(const AVCodecContext* codec, AVRational timeBase, double tempo, double volume,
                       const QAudioFormat& output)
{
    graph.Allocate(1, 644);
    if (codec->sample_rate <= 0 || codec->sample_rate > MaxSampleRate)
        throw EX{646, AVERROR(EINVAL), QString()};
    source = graph.Add("abuffer", "ain", SourceArguments(codec, timeBase), 645, 646);
    AVFilterContext* tempoFilter = graph.Add("atempo", "atempo", QStringLiteral("tempo=") + Shortest(tempo), 647, 648);
    AVFilterContext* volumeFilter = graph.Add("volume", "avolume", QStringLiteral("volume=") + Shortest(volume), 649, 650);
    AVFilterContext* formatFilter = graph.Add("aformat", "aformat", FormatArguments(output), 651, 652);
    sink = graph.Add("abuffersink", "aout", QString(), 653, 654);
    FilterGraph::Link(source, tempoFilter, 655);
    FilterGraph::Link(tempoFilter, volumeFilter, 656);
    FilterGraph::Link(volumeFilter, formatFilter, 657);
    FilterGraph::Link(formatFilter, sink, 658);
    graph.Configure(659);
}

void AudioGraph::SetTempo(double tempo)
{
    graph.Command("atempo", "tempo", CommandValue(tempo), 704);
}

void AudioGraph::SetVolume(double volume)
{
    graph.Command("avolume", "volume", CommandValue(volume), 705);
}

bool AudioGraph::Push(AVFrame* frame)
{
    return FilterGraph::Feed(source, frame) >= 0;
}

bool AudioGraph::Finish()
{
    return FilterGraph::Feed(source, nullptr) >= 0;
}

AVFrame* AudioGraph::Pull()
{
    return FilterGraph::Take(sink);
}

void AudioGraph::Free()
{
    graph.Free();
    source = nullptr;
    sink = nullptr;
}
