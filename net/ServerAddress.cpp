/*
 * Builds the server's URLs by joining strings: Requests makes the base address with its query,
 * Derive puts a path in front of that query for Image and Version, while Help and Support append
 * to the bare origin and carry no query.
 */
#include "net/ServerAddress.h"

#include "net/BuildSettings.h"

#include <QUrl>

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
    // Only the first "?" is replaced, so the query survives behind the new path: "img/a.png?"
    // turns "/?p=1" into "/img/a.png?p=1". The replacement must therefore bring its own "?".
    address.replace(address.indexOf(QLatin1Char('?')), 1, replacement);
    return address;
}

QString ServerAddress::Image(const QString& name)
{
    // The name is one path segment: a "?", "#" or "%" in it must not start
    // the query or the fragment, or stand for another character.
    const QByteArray segment = QUrl::toPercentEncoding(name, QByteArrayLiteral("!$&'()*+,;=:@"));
    return Derive(QStringLiteral("img/") + QString::fromLatin1(segment) + QLatin1Char('?'));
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
