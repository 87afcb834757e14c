#include "net/ReportQueue.h"

#include "net/ServerAddress.h"
#include "store/UploadStore.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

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
    // A report that could not be stored is still sent once, under id 0.
    const qint64 id = UploadStore::Add(body);
    if (!queueOnly)
        Send(id, body);
}

void ReportQueue::ResendUploads()
{
    for (const UploadStore::Upload& stored : UploadStore::All())
        Send(stored.id, stored.body);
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
        UploadStore::Delete(id);
    });
}
