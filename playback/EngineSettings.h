#pragma once

#include "app/config/Config.h"

#include <QString>

// The configuration values one play uses, copied on the GUI thread (which
// writes Config) and handed to the decoder thread, so that a preference
// changed while an item plays takes effect at the next item.
struct EngineSettings {
    bool gpu = false;               // vgpu
    bool lowComplexity = false;     // vlow
    bool continuePlayback = true;   // pcont
    int quality = 1;                // vquality
    int cacheMiB = 2;               // pcache
    int amplify = 0;                // aamp
    int mono = 0;                   // amono
    int sampleRate = 0;             // arate
    QString sampleType;             // asample
    QString audioDevice;            // adevice

    // Must run on the GUI thread.
    static EngineSettings FromConfig()
    {
        const Config& config = Config::Get();
        EngineSettings settings;
        settings.gpu = config.gpu;
        settings.lowComplexity = config.lowComplexity;
        settings.continuePlayback = config.continuePlayback;
        settings.quality = config.quality;
        settings.cacheMiB = config.cache;
        settings.amplify = config.amplify;
        settings.mono = config.mono;
        settings.sampleRate = config.sampleRate;
        settings.sampleType = config.sampleType;
        settings.audioDevice = config.audioDevice;
        return settings;
    }

    // The volume factor for a gain: the amplification step multiplies it.
    double Volume(double gain) const { return (double(amplify) + 1) * gain; }
};
