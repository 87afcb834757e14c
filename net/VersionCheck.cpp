/*
 * Fetches the version answer without blocking and reduces it to an error kind, which Check hands
 * to its callback once the reply has finished.
 */
#include "net/VersionCheck.h"

#include "net/ServerAddress.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

int VersionCheck::Decide(const QByteArray& body)
{
    const QList<QByteArray> parts = body.split('-');
    if (parts.size() != 2)
        return 0;
    const int minimum = parts[0].trimmed().toInt();
    const int latest = parts[1].trimmed().toInt();
    // Tested before the minimum, so with build 32 a body of "33-32" still gives 0; "30-33" gives 1
    // and "33-34" gives 550.
    if (latest <= ServerAddress::Build)
        return 0;
    return minimum > ServerAddress::Build ? 550 : 1;
}

void VersionCheck::Check(QNetworkAccessManager& network, std::function<void(int kind)> done)
{
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(ServerAddress::Version())));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
        reply->deleteLater();
        done(reply->error() == QNetworkReply::NoError ? Decide(reply->readAll()) : 0);
    });
}
