/*
 * Picks a pattern from an item's length and writes times with it; using the same pattern for
 * position and total keeps both parts of the label alike.
 */
#include "controls/TimeText.h"

#include <QTime>

QString TimeText::Pattern(int duration)
{
    if (duration < 60)
        return QStringLiteral("ss");
    if (duration < 600)
        return QStringLiteral("m:ss");
    if (duration < 3600)
        return QStringLiteral("mm:ss");
    return QStringLiteral("h:mm:ss");
}

QString TimeText::Format(int seconds, const QString& pattern)
{
    seconds = qMax(seconds, 0);
    // Only the part below an hour goes through QTime: 90190 seconds become "25" and, from the
    // remaining 190, ":03:10".
    const QTime withinHour = QTime(0, 0).addSecs(seconds % 3600);
    // QTime's own "h" wraps at midnight, so the hours are written by hand.
    if (pattern.startsWith(QLatin1Char('h')))
        return QString::number(seconds / 3600) + withinHour.toString(pattern.mid(1));
    return withinHour.toString(pattern);
}

QString TimeText::Label(int position, int duration, bool remaining, const QString& pattern)
{
    // A position past the end makes this negative, which Format writes as zero.
    const int shown = remaining ? duration - position : position;
    const QString prefix = remaining ? QStringLiteral("-") : QString();
    return prefix + Format(shown, pattern) + QLatin1Char('/') + Format(duration, pattern);
}
