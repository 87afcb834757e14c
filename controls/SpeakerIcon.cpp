/*
 * Rewrites the opacity marks in the speaker's SVG text to suit the volume.
 */
#include "controls/SpeakerIcon.h"

#include <QString>

double SpeakerIcon::Inner(int volume)
{
    // Volume 75 gives 1.5 here and 0.5 in Outer: the inner wave is full, the outer half visible.
    return volume / 50.0;
}

double SpeakerIcon::Outer(int volume)
{
    return (volume - 50) / 50.0;
}

QByteArray SpeakerIcon::Source(const QByteArray& svg, int volume)
{
    const QString opacity = QStringLiteral("opacity: %1;");
    QString text = QString::fromUtf8(svg);
    text.replace(QStringLiteral("opacity: 1;"), opacity.arg(Inner(volume)));
    text.replace(QStringLiteral("opacity: 0;"), opacity.arg(Outer(volume)));
    return text.toUtf8();
}
