#pragma once

#include <QString>

// How the footer writes play times: a QTime pattern chosen by the item's
// length, so a short item shows "45" and a long one "1:02:03".
class TimeText {
public:
    // "ss" below a minute, "m:ss" below ten minutes, "mm:ss" below an hour,
    // "h:mm:ss" from an hour on.
    static QString Pattern(int duration);

    // seconds written with the pattern. The hour count is never wrapped at
    // a day, so 25 hours and a bit read "25:03:10"; negative times read as 0.
    static QString Format(int seconds, const QString& pattern);

    // "position/duration", or "-remaining/duration" when counting down.
    static QString Label(int position, int duration, bool remaining, const QString& pattern);
};
