/*
 * Posts one request about an exam and hands the outcome to a callback once the reply has finished.
 * Check returns at once, and the callback runs later from the event loop.
 */
#include "net/ExamCheck.h"

#include "net/ServerAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

QByteArray ExamCheck::Body(const QByteArray& lid, const QByteArray& examId)
{
    return ServerAddress::Body(50, lid + examId);
}

int ExamCheck::Wait(const QByteArray& header)
{
    // " 30 " gives 30, while an empty value or "soon" gives 0.
    return header.trimmed().toInt();
}

void ExamCheck::Check(QNetworkAccessManager& network, const QByteArray& lid, const QByteArray& examId,
                      std::function<void(int error, int wait)> done)
{
    QNetworkRequest request{QUrl(ServerAddress::Requests())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    QNetworkReply* reply = network.post(request, Body(lid, examId));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
        reply->deleteLater();
        // The header is read for failed replies too, so a refusal can still carry a wait.
        done(int(reply->error()), Wait(reply->rawHeader("x-wait")));
    });
}
