/*
 * Turns reports into request bodies, stores them and posts them, using the row id to tie a reply
 * to its stored report. A row is removed only in the reply handler, so whatever fails remains for
 * a later ResendUploads. A report that grows over time goes through Keep repeatedly and then
 * through the public Send with the row Keep returned.
 */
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
        // Here data is already a complete body, so wrapping it again would corrupt it.
        Send(n, data);
        return;
    }
    const QByteArray body = Body(n, data, lid, cid);
    // A report that could not be stored is still sent once, under id 0.
    const qint64 id = UploadStore::Add(body);
    if (!queueOnly)
        Send(id, body);
}

QByteArray ReportQueue::Body(int n, const QByteArray& data, const QByteArray& lid, const QByteArray& cid)
{
    // New reports have a negative n, so -1 gives kind 110 and -2 gives 111.
    return ServerAddress::Body(109 - n, lid + cid + data);
}

qint64 ReportQueue::Keep(qint64 kept, int n, const QByteArray& data, const QByteArray& lid, const QByteArray& cid)
{
    const QByteArray body = Body(n, data, lid, cid);
    // After a failed Add the caller holds 0 again, so its next Keep tries a fresh insert.
    if (kept == 0)
        return UploadStore::Add(body);
    UploadStore::Replace(kept, body);
    return kept;
}

void ReportQueue::Send(qint64 kept, int n, const QByteArray& data, const QByteArray& lid, const QByteArray& cid)
{
    // The body is rebuilt from the arguments, not read from the row, so they must match what was
    // last kept.
    Send(kept, Body(n, data, lid, cid));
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
