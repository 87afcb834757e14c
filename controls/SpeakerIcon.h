#pragma once

#include <QByteArray>

// The speaker picture for a volume: its inner sound wave fades in from 0 to
// 50 and its outer wave from 50 to 100. The SVG marks the inner wave
// "opacity: 1;" and the outer one "opacity: 0;"; both are rewritten.
class SpeakerIcon {
public:
    static QByteArray Source(const QByteArray& svg, int volume);
    // The opacities written for the inner and the outer wave. Values outside
    // 0..1 stay as they are; the SVG painter clamps them.
    static double Inner(int volume);
    static double Outer(int volume);
};
