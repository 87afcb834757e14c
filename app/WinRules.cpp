#include "app/WinRules.h"

#include "controls/PlaybackRate.h"
#include "library/JsonRead.h"

#include <QWidget>

int WinRules::SideWidth(bool narrow)
{
    return narrow ? QWIDGETSIZE_MAX : WideSideWidth;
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
