/*
 * Builds the lines that describe the machine, the program and the playback settings for the
 * support log; it only returns them, and Startup::Run writes them. Program is called before the
 * database is opened, so its lines are logged even when that fails, while Playback needs the
 * loaded Config and follows later. Neither keeps any state; small helpers turn packed versions,
 * sample types and flags into words.
 */
#include "app/StartFacts.h"

#include "app/config/Config.h"
#include "playback/AudioOutputFormat.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

namespace {
QString LibraryVersion(const char* name, unsigned version)
{
    // FFmpeg packs a version into one integer with 8 bits each for minor and micro: 0x3B2564 gives
    // 59.37.100.
    return QStringLiteral("%1 %2.%3.%4")
        .arg(QLatin1String(name))
        .arg(AV_VERSION_MAJOR(version))
        .arg(AV_VERSION_MINOR(version))
        .arg(AV_VERSION_MICRO(version));
}

QString SampleTypeName(QAudioFormat::SampleType type)
{
    switch (type) {
    case QAudioFormat::SignedInt:
        return QStringLiteral("signed");
    case QAudioFormat::UnSignedInt:
        return QStringLiteral("unsigned");
    case QAudioFormat::Float:
        return QStringLiteral("float");
    case QAudioFormat::Unknown:
        break;
    }
    // Reached for Unknown and for a value outside the enum.
    return QStringLiteral("unknown");
}

QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}
}  // namespace

QStringList StartFacts::Program()
{
    QStringList lines;
    lines << QStringLiteral("%1 %2 starts")
                 .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    // qVersion() is the Qt loaded at run time, QT_VERSION_STR the one compiled against; the two
    // can differ.
    lines << QStringLiteral("Qt %1 (built with %2), platform %3")
                 .arg(QLatin1String(qVersion()), QLatin1String(QT_VERSION_STR), QGuiApplication::platformName());
    lines << QStringLiteral("FFmpeg %1: %2, %3, %4, %5")
                 .arg(QLatin1String(av_version_info()), LibraryVersion("libavformat", avformat_version()),
                      LibraryVersion("libavcodec", avcodec_version()),
                      LibraryVersion("libavfilter", avfilter_version()), LibraryVersion("libavutil", avutil_version()));
    lines << QStringLiteral("system %1, kernel %2 %3, %4")
                 .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
                      QSysInfo::currentCpuArchitecture());
    // Without a screen the pointer is null and the line is left out. The size is in
    // device-independent pixels: 1920x1080 at ratio 1.5 reads 1280x720.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        lines << QStringLiteral("screen %1x%2 at %3x, %4 in all")
                     .arg(screen->size().width())
                     .arg(screen->size().height())
                     .arg(screen->devicePixelRatio())
                     .arg(QGuiApplication::screens().size());
    }
    return lines;
}

QStringList StartFacts::Playback(const Config& config)
{
    QStringList lines;
    // Each arg call fills the lowest markers still open, so the calls must keep the order of the
    // text: the first takes %1 and %2, quality then %3.
    lines << QStringLiteral(
                 "settings: language %1, GPU %2, quality %3, buffer %4 MiB, low complexity %5, "
                 "sample type %6, sample rate %7, mono %8, amplify %9")
                 .arg(config.language.isEmpty() ? QStringLiteral("none") : config.language, OnOff(config.gpu))
                 .arg(config.quality)
                 .arg(config.cache)
                 .arg(OnOff(config.lowComplexity), config.sampleType)
                 .arg(config.sampleRate)
                 .arg(OnOff(config.mono != 0), OnOff(config.amplify != 0));
    const bool chosen = config.audioDevice != QLatin1String(AudioOutputFormat::DefaultDeviceName);
    const QAudioDeviceInfo device = AudioOutputFormat::Device(config.audioDevice);
    QString audio = chosen ? QStringLiteral("audio output: a chosen device, ")
                           : QStringLiteral("audio output: the default device, ");
    if (device.isNull()) {
        audio += QStringLiteral("none found");
    } else {
        const QAudioFormat preferred = device.preferredFormat();
        // The names are compared but not logged. A name other than the stored one means the lookup
        // gave another device, whose format follows.
        if (chosen && device.deviceName() != config.audioDevice)
            audio += QStringLiteral("not found, the default used instead, ");
        audio += QStringLiteral("prefers %1 Hz, %2 channels, %3-bit %4")
                     .arg(preferred.sampleRate())
                     .arg(preferred.channelCount())
                     .arg(preferred.sampleSize())
                     .arg(SampleTypeName(preferred.sampleType()));
    }
    lines << audio;
    return lines;
}
