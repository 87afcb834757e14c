#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// Runs tools/course_server.py for one test: the project's own stand-in for
// the application server and the content-delivery hosts.
//
// The server is an HTTP proxy on 127.0.0.1. Start() exports http_proxy,
// https_proxy (and the upper-case forms) pointing at it with an empty
// no_proxy, so every request the program makes through Qt reaches the server
// with its host name unchanged: plain requests in absolute form, HTTPS as a
// CONNECT tunnel in which the server presents a certificate for that host
// signed by its own test CA. Start() also exports MARENDO_CA_FILE (that CA),
// MARENDO_SERVER_HOST, MARENDO_CDN_DOMAIN, MARENDO_WEB_HOST and
// MARENDO_PUBLISHER, turns on Qt's system proxy configuration and adds the CA
// to the default TLS configuration (BuildSettings::ApplyTrust). The
// destructor stops the server and puts the variables back as they were.
//
//     CourseServer server;
//     QVERIFY2(server.Start(), qPrintable(server.Error()));
//     server.AddCourse(lid, cid, info, data, user);
//     server.AddMedia(lid, cid, "7e5700000000000000000001.mave", bytes);
//     server.SetRule({{"path", "*.mave"}, {"status", 500}, {"times", 1}});
//     ... let the program work, then read server.Log() / server.Reports().
//
// Identifiers (lid, cid) are taken as 12 raw bytes or as 24 hex digits.
//
// Refresh replies (kind 11) carry the user state object of the library entry
// (one for all its courses, holding the passes of all their exams) in the
// member named UserMember ("user"): {"crs": {"info", "data"}, "user": {"data"}};
// "crs" comes only when the refresh's sync is 0 or older than the course's
// modification time (AddCourse's modified, else the time it was written).
//
// Content hosts answer an unknown media file with 580 and a "bytes" value past
// the end of the file with 400. tools/course_server.py describes everything
// the server answers and every rule in full.
//
// Rules (SetRule / AddRule / SetRules) make the server misbehave on purpose.
// Criteria: "host", "path", "url" (case-insensitive globs), "method",
// "scheme", "kind" (first body byte), "skip", "times". Actions: "status" (+
// "headers", "body"), "delay" (s), "reset_after", "reset_every",
// "close_after", "stall_after" (+ "stall_seconds"), "rate" (bytes/s),
// "drop", "pause_after" (+ "pause_seconds"), "framing" ("length",
// "chunked", "chunked-open" without the closing chunk, "close" for an
// HTTP/1.0 body that ends with the connection); for CONNECT: "tls" = "refuse", "close", "garbage", "untrusted",
// "wrong-host".
//
// The blocking calls talk to the server over a QTcpSocket with its own
// waits; they spin no event loop, so they are safe inside QTRY_* loops.
class CourseServer {
public:
    static constexpr const char* UserMember = "user";

    struct Names {
        QString serverHost = QStringLiteral("app.marendo.test");
        QString cdnDomain = QStringLiteral("cdn.marendo.test");
        QString webHost = QStringLiteral("www.marendo.test");
        QString publisher = QStringLiteral("0123456789abcdef01234567");
    };

    CourseServer();
    explicit CourseServer(const Names& names);
    ~CourseServer();
    CourseServer(const CourseServer&) = delete;
    CourseServer& operator=(const CourseServer&) = delete;

    // Starts the server and exports the environment; false (see Error()) when
    // it did not come up within the time.
    bool Start(int timeoutMs = 20000);
    // Stops the server (also done by the destructor) and restores the environment.
    void Stop();
    // Stops the server but leaves the program pointed at its port, which now
    // refuses connections, as a network that is gone would; PlugIn starts it
    // again on the same port with the same CA (rules, log and reports start
    // empty).
    void Pull();
    bool PlugIn(int timeoutMs = 20000);
    bool Running() const;
    QString Error() const { return error; }

    const Names& Hosts() const { return names; }
    int Port() const { return port; }
    QString ProxyUrl() const;
    QString CaFile() const { return caFile; }
    QString Root() const;

    // "https://<server host>/?p=1&v=32&u=<publisher>", as the program forms it.
    QString ServerAddress() const;
    // "dl<n>.<cdn domain>"
    QString CdnHost(int number) const;
    // <scheme>://dl<n>.<cdn domain>/<lid>/<cid>/<fileName> with no query.
    QString MediaUrl(const QByteArray& lid, const QByteArray& cid, const QString& fileName,
                     int hostNumber = 0, bool secure = false) const;

    // Course folder: <root>/<lid hex>/<cid hex>.
    QString CourseFolder(const QByteArray& lid, const QByteArray& cid) const;
    // Writes course.json; modifiedMs < 0 leaves the modification time to the
    // file. A userState given becomes the user state of the library entry lid,
    // which every course of the entry shares; none keeps the entry's.
    bool AddCourse(const QByteArray& lid, const QByteArray& cid, const QJsonObject& info,
                   const QJsonArray& data, const std::optional<QJsonObject>& userState = std::nullopt,
                   qint64 modifiedMs = -1);
    // Media files go to <course>/media/<fileName> ("<mid hex>[L].mave").
    bool AddMedia(const QByteArray& lid, const QByteArray& cid, const QString& fileName,
                  const QByteArray& bytes);
    bool AddMediaFile(const QByteArray& lid, const QByteArray& cid, const QString& fileName,
                      const QString& sourcePath);
    // Course images go to <course>/images/<name>; served at /img/<name>.
    bool AddImage(const QByteArray& lid, const QByteArray& cid, const QString& name,
                  const QByteArray& bytes);

    // SetRule replaces every rule with one; AddRule appends; SetRules replaces all.
    bool SetRule(const QJsonObject& rule);
    bool AddRule(const QJsonObject& rule);
    bool SetRules(const QJsonArray& rules);
    bool ClearRules();
    // The version check's body, "minimum-latest".
    bool SetVersion(const QString& text);
    // The "x-wait" header of exam checks; none leaves the header out.
    bool SetExamWait(std::optional<int> seconds);
    // No rules, empty log and reports, start-up version and exam wait.
    bool Reset();
    bool ClearLog();

    // Every request so far: {"seq", "method", "url", "scheme", "host", "path",
    // "query", "headers" (lower-case names), "body" (hex), "status", "sent",
    // "outcome", "rule"}; CONNECT requests included (url "host:port").
    QJsonArray Log() const;
    // Log() without the CONNECT entries.
    QJsonArray Requests() const;
    // Reports received (kinds 110 and 111): {"seq", "kind", "lid", "cid",
    // "payload", "body"}, all hex.
    QJsonArray Reports() const;
    // The server's state: rules with their "seen"/"applied" counters, version, wait.
    QJsonObject Control() const;

    // 24 lowercase hex digits from 12 raw bytes (or from hex text, unchanged).
    static QString Hex(const QByteArray& id);

private:
    struct Answer {
        int status = 0;
        QByteArray body;
    };
    Answer Call(const QByteArray& method, const QByteArray& path, const QByteArray& body = {}) const;
    bool Change(const QJsonObject& change);
    bool WriteFile(const QString& path, const QByteArray& bytes);
    bool Launch(int timeoutMs, int fixedPort);
    void End();
    void Export();
    void RestoreEnvironment();

    Names names;
    QTemporaryDir dir;
    QProcess process;
    int port = 0;
    int pulledPort = 0;
    QString caFile;
    QString error;
    QList<QPair<QByteArray, std::optional<QByteArray>>> savedEnvironment;
};
