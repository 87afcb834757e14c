#pragma once

#include <QStringList>

class Config;

// What support needs to know of the machine a log comes from, as lines for
// the support log: versions, system, screen, the audio output and the
// preferences that steer playback. Nothing that names the person: no paths,
// no device names (a headset's name often carries its owner's, a Bluetooth
// device's its hardware address).
class StartFacts {
public:
    // The program, Qt and FFmpeg versions and the system; needs the
    // application object.
    static QStringList Program();
    // The playback preferences and the audio output they lead to.
    static QStringList Playback(const Config& config);
};
