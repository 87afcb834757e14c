/*
 * Names the player to the desktop by its application name and turns the desktop's Raise call into
 * a request.
 */
#include "platform/MprisRootLinux.h"

#include <QCoreApplication>

MprisRootLinux::MprisRootLinux(QObject* holder, Desktop::Requests requests)
    : QDBusAbstractAdaptor(holder)
    , requests(std::move(requests))
{
}

QString MprisRootLinux::Identity() const
{
    return QCoreApplication::applicationName();
}

void MprisRootLinux::Raise()
{
    requests(DesktopRequest::Raise);
}
