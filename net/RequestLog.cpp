/*
 * Listens to a manager's finished signal and writes one line to the support log for each failed
 * reply. Replies given up through Abandon carry a mark that the listener checks, so code that
 * drops a request on purpose has to use Abandon instead of calling abort itself.
 */
#include "net/RequestLog.h"

#include "errors/SupportLog.h"

#include <QMetaEnum>
#include <QUrl>

namespace {
// The mark is a dynamic property on the reply, so it needs no separate list and disappears with
// the reply.
const char* const AbandonedProperty = "marendoAbandoned";

QString Method(QNetworkAccessManager::Operation operation, const QByteArray& customVerb)
{
    switch (operation) {
    case QNetworkAccessManager::HeadOperation:
        return QStringLiteral("HEAD");
    case QNetworkAccessManager::GetOperation:
        return QStringLiteral("GET");
    case QNetworkAccessManager::PutOperation:
        return QStringLiteral("PUT");
    case QNetworkAccessManager::PostOperation:
        return QStringLiteral("POST");
    case QNetworkAccessManager::DeleteOperation:
        return QStringLiteral("DELETE");
    case QNetworkAccessManager::CustomOperation:
        return QString::fromLatin1(customVerb);
    case QNetworkAccessManager::UnknownOperation:
        break;
    }
    return QStringLiteral("?");
}
}  // namespace

void RequestLog::Watch(QNetworkAccessManager& manager)
{
    QObject::connect(&manager, &QNetworkAccessManager::finished, &manager, [](QNetworkReply* reply) {
        if (reply->error() == QNetworkReply::NoError || reply->property(AbandonedProperty).toBool())
            return;
        // Without an HTTP answer the status attribute is unset and toInt gives 0, so a failed host
        // lookup reads "status 0, HostNotFoundError".
        SupportLog::Write(
            Line(reply->operation(), reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray(),
                 reply->url(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error()));
    });
}

void RequestLog::Abandon(QNetworkReply& reply)
{
    // Set before abort, because abort makes the reply emit finished and the listener would
    // otherwise log it.
    reply.setProperty(AbandonedProperty, true);
    reply.abort();
}

QString RequestLog::Line(QNetworkAccessManager::Operation operation, const QByteArray& customVerb, const QUrl& url,
                         int status, QNetworkReply::NetworkError error)
{
    const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    // The texts go in through a single arg call, so a "%1" inside one of them is not substituted
    // again. An error value without an enum name appears as its number.
    return QStringLiteral("request failed: %1 %2, status %3, %4")
        .arg(Method(operation, customVerb), url.host(), QString::number(status),
             name ? QString::fromLatin1(name) : QString::number(int(error)));
}
