#pragma once

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QString>

struct EngineSettings;

// The audio output device and the sample format the player opens it with,
// chosen from the settings, and the FFmpeg name of that sample format (what
// the audio graph converts to).
class AudioOutputFormat {
public:
    // What the settings call the system's default device.
    static constexpr const char* DefaultDeviceName = "Default Output Device";

    // The output device named `name` among the devices of the "default" realm;
    // the system default device when none bears the name (the last one wins
    // when several do).
    static QAudioDeviceInfo Device(const QString& name);
    // The device's preferred format with the channel count (1 when mono is on),
    // the sample rate and the sample type the settings ask for, normalised to a
    // type and size FFmpeg has a packed format for. A device that prefers no
    // rate (none present) gets the stream's, so that its failure to open shows
    // as an audio output error rather than as a graph error.
    static QAudioFormat Format(const QAudioDeviceInfo& device, const EngineSettings& settings,
                               int channels, int streamRate);
    // "s16", "s32", "u8" or "flt" for a normalised format.
    static const char* SampleFormatName(const QAudioFormat& format);

private:
    static void Normalise(QAudioFormat& format);
};
