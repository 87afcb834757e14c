/*
 * Builds and posts the request for a course's newer content, then applies the answer to both the
 * stores and the caller's documents. Send returns the reply without connecting to it, so the
 * caller waits for it, checks it for errors and passes its body to Read. The content and the user
 * state are handled independently, and a reply may carry either, both or neither.
 */
#include "net/CourseRefresh.h"

#include "exam/ExamRules.h"
#include "net/ServerAddress.h"
#include "store/CourseStore.h"
#include "store/UploadStore.h"
#include "store/UserStates.h"

#include <QDataStream>
#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

QByteArray CourseRefresh::Body(const QByteArray& lid, const QByteArray& cid, qint64 sync)
{
    QByteArray payload = lid + cid;
    // Append makes the stream write after lid and cid; a plain WriteOnly would start at byte 0 and
    // overwrite them.
    QDataStream out(&payload, QIODevice::Append);
    out.setByteOrder(QDataStream::BigEndian);
    // Takes eight bytes: a sync of 258 ends in 01 02 after six zero bytes.
    out << sync;
    return ServerAddress::Body(11, payload);
}

QNetworkReply* CourseRefresh::Send(QNetworkAccessManager& network, const QByteArray& lid, const QByteArray& cid,
                                   qint64 sync)
{
    QNetworkRequest request{QUrl(ServerAddress::Requests())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    return network.post(request, Body(lid, cid, sync));
}

void CourseRefresh::Read(const QByteArray& body, const QByteArray& lid, const QByteArray& cid,
                         CourseDocuments& documents)
{
    // Unparsable bytes give an empty object, so both member checks below fail and nothing is
    // stored.
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    if (reply.contains(QLatin1String("crs"))) {
        const QJsonObject course = reply.value(QLatin1String("crs")).toObject();
        documents.info = course.value(QLatin1String("info")).toObject();
        documents.data = course.value(QLatin1String("data")).toArray();
        CourseStore::SetContent(lid, cid, QJsonDocument(documents.info).toJson(QJsonDocument::Compact),
                                QJsonDocument(documents.data).toJson(QJsonDocument::Compact),
                                QDateTime::currentMSecsSinceEpoch());
    }
    if (reply.contains(QLatin1String(UserMember))) {
        const QJsonObject fromServer =
            reply.value(QLatin1String(UserMember)).toObject().value(QLatin1String("data")).toObject();
        // The earlier state must be loaded before Store overwrites it, since undelivered passes
        // exist only there and not in the server's answer.
        documents.userState = ExamRules::WithUndelivered(
            fromServer, UserStates::Load(lid),
            [&lid](const QByteArray& examId) { return UploadStore::ExamReportQueued(lid, examId); });
        UserStates::Store(lid, documents.userState);
    }
}
