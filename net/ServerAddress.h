#pragma once

#include <QByteArray>
#include <QString>

// The application server's address and the URLs derived from it.
class ServerAddress {
public:
    // Build number sent with every request and compared by the version check.
    static constexpr int Build = 32;

    // "https://<host>/?p=1&v=32&u=<publisher>": refresh, reports, exam check.
    static QString Requests();
    // The address with its "?" replaced by "img/<name>?", the name escaped as
    // a path segment.
    static QString Image(const QString& name);
    // The address with its "?" replaced by "player/?".
    static QString Version();
    // "https://<host>/player/help/<anchor>".
    static QString Help(const QString& anchor);
    // "https://<host>/<lid hex>/<cid hex>": the course's support page.
    static QString Support(const QByteArray& lid, const QByteArray& cid);

    // Request bodies start with a kind byte and the format byte 1.
    static QByteArray Body(int kind, const QByteArray& payload);

private:
    static QString Derive(const QString& replacement);
};
