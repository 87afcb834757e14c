#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

class QNetworkAccessManager;
class QNetworkReply;

// The course's documents as course opening uses them.
struct CourseDocuments {
    QJsonObject info;
    QJsonArray data;
    QJsonObject userState;
};

// Asks the application server for fresher content of a course and applies its answer.
class CourseRefresh {
public:
    // Member of the reply object that carries the library entry's per-user data.
    static constexpr const char* UserMember = "user";

    // Kind 11, format 1, lid, cid, the stored sync as big-endian 64 bits.
    static QByteArray Body(const QByteArray& lid, const QByteArray& cid, qint64 sync);
    static QNetworkReply* Send(QNetworkAccessManager& network, const QByteArray& lid, const QByteArray& cid,
                               qint64 sync);
    // Applies a successful reply body: new content is stored in the course's
    // row, a new user state becomes the entry's latest (keeping the passes
    // whose reports the server has not received yet); both replace what
    // documents held. A body that is not a JSON object changes nothing.
    static void Read(const QByteArray& body, const QByteArray& lid, const QByteArray& cid,
                     CourseDocuments& documents);
};
