/*
 * Makes layout and rate decisions and builds part of the media address, from the arguments and
 * fixed constants alone.
 */
#include "app/WinRules.h"

#include "controls/PlaybackRate.h"
#include "library/JsonRead.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

int WinRules::SideWidth(bool narrow)
{
    // QWIDGETSIZE_MAX is Qt's default maximum size, so as a width limit it leaves the side area
    // free to stretch.
    return narrow ? QWIDGETSIZE_MAX : WideSideWidth;
}

int WinRules::PlayerHeight(int windowWidth, int windowHeight)
{
    // A 640 x 900 window gives min(360, 600) = 360, a 640 x 480 one min(360, 320) = 320.
    return std::min(int(std::lround(windowWidth * 9 / 16.0)), windowHeight * 2 / 3);
}

bool WinRules::RateNotice(int step, bool noticeSeen)
{
    return !noticeSeen && step > PlaybackRate::Normal;
}

QString WinRules::RemoteBase(const QString& cdnDomain, const QByteArray& lid, const QByteArray& cid)
{
    return QLatin1Char('.') + cdnDomain + QLatin1Char('/') + JsonRead::IdHex(lid) + QLatin1Char('/')
        + JsonRead::IdHex(cid) + QLatin1Char('/');
}
