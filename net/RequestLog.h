#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>

class QUrl;

// Failed requests go to the support log as method, host, HTTP status and
// Qt's name of the failure: never the path or query (where tokens and
// identifiers travel) and never a header. A request the program gives up on
// itself is no failure and is left out; one that Qt ends for lack of progress
// is one.
class RequestLog {
public:
    // Logs the failed replies of the manager, on the manager's thread.
    static void Watch(QNetworkAccessManager& manager);
    // Aborts a reply the program no longer wants, without logging it.
    static void Abandon(QNetworkReply& reply);
    // The line for a failed request.
    static QString Line(QNetworkAccessManager::Operation operation, const QByteArray& customVerb, const QUrl& url,
                        int status, QNetworkReply::NetworkError error);
};
