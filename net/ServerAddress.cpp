#include "net/ServerAddress.h"

#include "net/BuildSettings.h"

namespace {
QString Origin()
{
    return QStringLiteral("https://") + BuildSettings::ServerHost();
}
}  // namespace

QString ServerAddress::Requests()
{
    return (Origin() + QStringLiteral("/?p=%1&v=%2&u=%3")).arg(1).arg(Build).arg(BuildSettings::PublisherId());
}

QString ServerAddress::Derive(const QString& replacement)
{
    QString address = Requests();
    address.replace(address.indexOf(QLatin1Char('?')), 1, replacement);
    return address;
}

QString ServerAddress::Image(const QString& name)
{
    return Derive(QStringLiteral("img/") + name + QLatin1Char('?'));
}

QString ServerAddress::Version()
{
    return Derive(QStringLiteral("player/?"));
}

QString ServerAddress::Help(const QString& anchor)
{
    return Origin() + QStringLiteral("/player/help/") + anchor;
}

QString ServerAddress::Support(const QByteArray& lid, const QByteArray& cid)
{
    return Origin() + QLatin1Char('/') + QString::fromLatin1(lid.toHex()) + QLatin1Char('/')
        + QString::fromLatin1(cid.toHex());
}

QByteArray ServerAddress::Body(int kind, const QByteArray& payload)
{
    QByteArray body;
    body.append(char(kind));
    body.append(char(1));
    body.append(payload);
    return body;
}
