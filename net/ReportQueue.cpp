#include "net/ReportQueue.h"

#include "net/ServerAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

ReportQueue::ReportQueue(QNetworkAccessManager& network)
    : network(network)
{
}

void ReportQueue::Upload(int n, const QByteArray& data, bool queueOnly, const QByteArray& lid,
                         const QByteArray& cid)
{
    if (n >= 0) {
        Send(n, data);
        return;
    }
    const QByteArray body = ServerAddress::Body(109 - n, lid + cid + data);
    QSqlQuery insert;
    insert.prepare(QStringLiteral("INSERT INTO uploads (body) VALUES (?)"));
    insert.addBindValue(body);
    insert.exec();
    const qint64 id = insert.lastInsertId().toLongLong();
    if (!queueOnly)
        Send(id, body);
}

void ReportQueue::ResendUploads()
{
    QSqlQuery stored;
    if (!stored.exec(QStringLiteral("SELECT id, body FROM uploads")))
        return;
    while (stored.next())
        Send(stored.value(0).toLongLong(), stored.value(1).toByteArray());
}

void ReportQueue::Send(qint64 id, const QByteArray& body)
{
    QNetworkRequest request{QUrl(ServerAddress::Requests())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    QNetworkReply* reply = network.post(request, body);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, id] {
        reply->deleteLater();
        // Qt reports statuses of 400 and above as errors: a refused report stays queued.
        if (reply->error() != QNetworkReply::NoError)
            return;
        QSqlQuery remove;
        remove.prepare(QStringLiteral("DELETE FROM uploads WHERE id = ?"));
        remove.addBindValue(id);
        remove.exec();
    });
}
