/*
 * Turns the player's settings into an output device and a PCM format. Format starts from what the
 * device prefers, lays the settings over it and ends in Normalise, which leaves four combinations:
 * signed 16 or 32 bit, unsigned 8 bit and 32-bit float. SampleFormatName relies on that reduction,
 * so it needs a format that has been through it.
 */
#include "playback/AudioOutputFormat.h"

#include "playback/EngineSettings.h"

#include <QSysInfo>

QAudioDeviceInfo AudioOutputFormat::Device(const QString& name)
{
    QAudioDeviceInfo chosen = QAudioDeviceInfo::defaultOutputDevice();
    // The settings' own name for the default device: listing every device
    // (ALSA's plugins among them) costs a good part of an item's start.
    if (name == QLatin1String(DefaultDeviceName))
        return chosen;
    const QList<QAudioDeviceInfo> devices = QAudioDeviceInfo::availableDevices(QAudio::AudioOutput);
    for (const QAudioDeviceInfo& device : devices) {
        if (device.realm() == QLatin1String("default") && device.deviceName() == name)
            chosen = device;
    }
    return chosen;
}

QAudioFormat AudioOutputFormat::Format(const QAudioDeviceInfo& device, const EngineSettings& settings,
                                       int channels, int streamRate)
{
    QAudioFormat format = device.preferredFormat();
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setChannelCount(settings.mono != 0 ? 1 : channels);
    // A setting of 0 keeps the device's own rate: a 44100 Hz stream on a device that prefers 48000
    // Hz is played at 48000.
    if (settings.sampleRate != 0)
        format.setSampleRate(settings.sampleRate);
    else if (format.sampleRate() <= 0)
        format.setSampleRate(streamRate);
    // Text that matches none of these names leaves the device's preferred type in place. Float and
    // UInt8 set no size because Normalise fixes it for them.
    if (settings.sampleType == QLatin1String("Int16")) {
        format.setSampleType(QAudioFormat::SignedInt);
        format.setSampleSize(16);
    } else if (settings.sampleType == QLatin1String("Int32")) {
        format.setSampleType(QAudioFormat::SignedInt);
        format.setSampleSize(32);
    } else if (settings.sampleType == QLatin1String("Float")) {
        format.setSampleType(QAudioFormat::Float);
    } else if (settings.sampleType == QLatin1String("UInt8")) {
        format.setSampleType(QAudioFormat::UnSignedInt);
    }
    Normalise(format);
    return format;
}

void AudioOutputFormat::Normalise(QAudioFormat& format)
{
    switch (format.sampleType()) {
    case QAudioFormat::SignedInt:
        // A device that prefers 24-bit signed samples ends up with 16 bit, as 32 is the only other
        // size kept.
        if (format.sampleSize() != 32)
            format.setSampleSize(16);
        break;
    case QAudioFormat::UnSignedInt:
        format.setSampleSize(8);
        break;
    case QAudioFormat::Float:
        format.setSampleSize(32);
        break;
    default:
        format.setSampleType(QAudioFormat::SignedInt);
        format.setSampleSize(16);
        break;
    }
    // FFmpeg's packed formats are in the machine's byte order.
    format.setByteOrder(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QAudioFormat::LittleEndian
                                                                      : QAudioFormat::BigEndian);
}

const char* AudioOutputFormat::SampleFormatName(const QAudioFormat& format)
{
    switch (format.sampleType()) {
    case QAudioFormat::UnSignedInt:
        return "u8";
    case QAudioFormat::Float:
        return "flt";
    // Once normalised, only signed samples get here, so the size alone decides.
    default:
        return format.sampleSize() == 32 ? "s32" : "s16";
    }
}
