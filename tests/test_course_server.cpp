// The course server as the program meets it: every request goes through Qt's
// network stack with the proxy taken from the environment, so what is checked
// here is what the fetcher, the download worker and the server exchange get.

#include "support/CourseServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

namespace {
// Each id is 24 hex digits, so 12 bytes once decoded. The request bodies below join these raw
// bytes without separators, so an id of another length would shift every field after it.
const QByteArray lid = QByteArray::fromHex("5ca1ab1e0000000000000001");
const QByteArray cid = QByteArray::fromHex("c0c0a0000000000000000002");
// The same digits form the stem of mediaName and the "_id" in data. Change all three together.
const QByteArray mid = QByteArray::fromHex("7e5700000000000000000001");
const QString mediaName = QStringLiteral("7e5700000000000000000001.mave");
// Many expected numbers are worked out from this size: an offset of 1000 leaves 4000 bytes, 4990
// leaves 10, 5000 leaves none and 5001 lies past the end.
const int mediaSize = 5000;

// A version-3 file of fixed pseudo-random bytes, so that any misplaced byte shows.
QByteArray MediaBytes()
{
    // A linear congruential generator with a fixed seed gives the same bytes on every run. The
    // unsigned 32-bit product simply wraps, and bits 16 to 23 of each state become the byte.
    QByteArray bytes(mediaSize, '\0');
    quint32 seed = 12345;
    for (int i = 0; i < bytes.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = char(seed >> 16);
    }
    // Has to follow the loop, which would otherwise overwrite the version byte at index 0.
    bytes[0] = 3;
    return bytes;
}

// What is left of one exchange after its reply is gone. The status stays 0 when no HTTP answer
// arrived, as with a failed TLS handshake.
struct Result {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;      // everything that arrived through readyRead and at the end
    // Never more than body.size(), because the last read in Run() adds to the body alone.
    int readyBytes = 0;   // what readyRead handed out alone
    QByteArray firstBlock; // the first block readyRead handed out
    QByteArray contentLength;
    QByteArray xWait;
    // rawHeader() returns an empty array both for a missing header and for one without a value, so
    // its presence is kept separately.
    bool hasXWait = false;
    // False only when Run() gave up waiting by itself. The error cannot tell this, since abort()
    // reports the same OperationCanceledError as an expired transfer timeout.
    bool finished = false;
    qint64 elapsedMs = 0;
};

// Sends one request and waits for its end, collecting the body block by block
// the way the fetcher does.
Result Run(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray& method,
           const QByteArray& body = {}, int timeoutMs = 20000)
{
    Result result;
    QElapsedTimer clock;
    clock.start();
    // Any method other than "POST" is sent as GET, and the body is then ignored.
    QNetworkReply* reply = method == "POST" ? manager.post(request, body) : manager.get(request);
    QEventLoop loop;
    // The lambda holds references to locals of Run(). The reply has finished or been aborted
    // before Run() returns, so no block is delivered after they are gone.
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        const QByteArray block = reply->readAll();
        // readyBytes is still 0 until the first block with content, so an empty read does not take
        // the place of firstBlock.
        if (result.readyBytes == 0)
            result.firstBlock = block;
        result.readyBytes += block.size();
        result.body += block;
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // With the loop as its context object the timer cannot fire into a destroyed loop when the
    // reply ends first.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // A reply that is already finished may have no further signal to end the loop, and the wait
    // would last until the timeout.
    if (!reply->isFinished())
        loop.exec();
    // Read before abort(), which itself finishes the reply and would hide the timeout.
    result.finished = reply->isFinished();
    if (!result.finished)
        reply->abort();
    // Picks up bytes that no readyRead announced. An aborted reply is closed, and reading it would
    // only draw a warning from Qt, so for such a reply the body is what the blocks above
    // collected.
    if (reply->isOpen())
        result.body += reply->readAll();
    result.error = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentLength = reply->rawHeader("Content-Length");
    result.hasXWait = reply->hasRawHeader("x-wait");
    result.xWait = reply->rawHeader("x-wait");
    result.elapsedMs = clock.elapsed();
    // Deletion is deferred to the event loop. It matters for callers that keep their manager; in
    // Get() and Post() the reply goes with the manager, its parent.
    reply->deleteLater();
    return result;
}

// Each call has its own manager, so no open connection or tunnel carries over from an earlier
// request and every secure request starts with a new CONNECT. A transfer timeout of 0 leaves the
// request without one, and then only the limit in Run() ends a stalled reply.
Result Get(const QString& url, int transferTimeoutMs = 0)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    return Run(manager, request, "GET");
}

Result Post(const QString& url, const QByteArray& body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    // Without an explicit type Qt would fall back to a form type and log a warning.
    // refreshSendsCourseAndUser() checks that this one reaches the server.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    return Run(manager, request, "POST", body);
}

// Eight bytes, most significant first: Int64(1) is seven zero bytes and then 01. A refresh ends
// with this field, which makes its body 2 + 12 + 12 + 8 = 34 bytes long.
QByteArray Int64(qint64 value)
{
    QByteArray bytes(8, '\0');
    qToBigEndian<qint64>(value, bytes.data());
    return bytes;
}
} // namespace

// One server lives through all the tests. Qt Test runs the private slots in the order of their
// declaration, calls initTestCase() once before them and cleanup() after each. Courses added by a
// test outlast the reset, so tests that add their own use ids of their own, and where they change
// the state of a shared library entry the order of the slots matters.
class TestCourseServer : public QObject {
    Q_OBJECT

    CourseServer server;
    QByteArray media = MediaBytes();
    QJsonObject info{{QStringLiteral("name"), QStringLiteral("Course One")}};
    QJsonArray data{QJsonObject{{QStringLiteral("_id"), QStringLiteral("7e5700000000000000000001")},
                                {QStringLiteral("type"), QStringLiteral("vid")},
                                {QStringLiteral("name"), QStringLiteral("First")}}};
    QJsonObject user{{QStringLiteral("confs"), 1}, {QStringLiteral("exams"), QJsonArray()}};

    // The host number becomes part of the host name, as in 4 for dl4.cdn.marendo.test, which lets
    // a rule pick out one host. The query is passed without its question mark and keeps its order
    // of keys.
    QString Media(int host, bool secure, const QString& query) const
    {
        return server.MediaUrl(lid, cid, mediaName, host, secure) + QLatin1Char('?') + query;
    }

    // Puts a path in front of the query of the server address: "player/" makes the request path
    // "/player/". replace() changes every question mark it finds, so the address may hold only
    // one, and the text passed in none.
    QString App(const QString& replacement) const
    {
        QString address = server.ServerAddress();
        return address.replace(QLatin1Char('?'), replacement + QLatin1Char('?'));
    }

    // Gives an empty object when nothing was logged, so a check on a missing entry fails on its
    // value instead of reading past the array. Requests() leaves out the CONNECT entries that
    // Log() lists.
    QJsonObject LastRequest() const
    {
        const QJsonArray requests = server.Requests();
        return requests.isEmpty() ? QJsonObject() : requests.last().toObject();
    }

private slots:
    // A failure here makes Qt Test skip all the other tests. The course, the media file and the
    // image are added only once, so Reset() has to keep them for the tests that follow.
    void initTestCase()
    {
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        QVERIFY(server.AddCourse(lid, cid, info, data, user));
        QVERIFY(server.AddMedia(lid, cid, mediaName, media));
        QVERIFY(server.AddImage(lid, cid, QStringLiteral("a.png"), QByteArray("picture bytes")));
    }

    // Clears rules, log and reports between tests. Without it the exact counts would be wrong:
    // passedExamJoinsTheUserState() expects 4 reports in all, although reportIsRecorded() has left
    // 2 behind.
    void cleanup() { QVERIFY(server.Reset()); }

    void proxyComesFromTheEnvironment()
    {
        // With the system configuration off, Qt would not consult the environment and the requests
        // for the test host names would go past the server.
        QVERIFY(QNetworkProxyFactory::usesSystemConfiguration());
        // One plain and one secure address, because the environment names the proxy for each
        // scheme in a separate variable.
        for (const QString& url : {Media(4, false, QStringLiteral("bytes=0")), server.ServerAddress()}) {
            const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(url)));
            QVERIFY(!proxies.isEmpty());
            QCOMPARE(proxies.first().type(), QNetworkProxy::HttpProxy);
            QCOMPARE(proxies.first().hostName(), QStringLiteral("127.0.0.1"));
            QCOMPARE(int(proxies.first().port()), server.Port());
        }
        QCOMPARE(qgetenv("MARENDO_CA_FILE"), server.CaFile().toUtf8());
        QCOMPARE(qgetenv("MARENDO_CDN_DOMAIN"), QByteArray("cdn.marendo.test"));
    }

    void plainGetFromAnOffsetGetsTheTail()
    {
        const QString url = Media(4, false, QStringLiteral("bytes=1000&r=0&f=3&v=32"));
        const Result result = Get(url);
        QCOMPARE(result.error, QNetworkReply::NoError);
        QCOMPARE(result.status, 200);
        // The length covers the tail that is sent, not the whole file: 5000 - 1000 = 4000.
        QCOMPARE(result.contentLength, QByteArray("4000"));
        QCOMPARE(result.body.size(), mediaSize - 1000);
        QVERIFY(result.body == media.mid(1000));

        // The request reached the server with its own host name and query. The
        // server notes the bytes it sent just after sending them, so the client
        // can hold them all a moment before the log is complete.
        QTRY_VERIFY_WITH_TIMEOUT(!LastRequest().value("outcome").toString().isEmpty(), 5000);
        const QJsonObject entry = LastRequest();
        QCOMPARE(entry.value("method").toString(), QStringLiteral("GET"));
        // A plain request through an HTTP proxy carries the full address in its request line, so
        // scheme, host and query can all be compared at once.
        QCOMPARE(entry.value("url").toString(), url);
        QCOMPARE(entry.value("headers").toObject().value("host").toString(), QStringLiteral("dl4.cdn.marendo.test"));
        // Counts the bytes of the body without the headers, hence exactly 4000.
        QCOMPARE(entry.value("sent").toInt(), mediaSize - 1000);
    }

    void secureGetThroughTheTunnelGetsTheTail()
    {
        // The download worker's order of keys.
        const QString url = Media(5, true, QStringLiteral("r=1&f=3&v=32&bytes=1000"));
        const Result result = Get(url);
        QCOMPARE(result.error, QNetworkReply::NoError);
        QCOMPARE(result.status, 200);
        QVERIFY(result.body == media.mid(1000));

        const QJsonArray log = server.Log();
        // A failed QVERIFY leaves the test, so the index log.size() - 2 below cannot become
        // negative.
        QVERIFY(log.size() >= 2);
        // The client first asks the proxy for a tunnel and then sends the GET inside it, so the
        // CONNECT is the entry just before the last.
        const QJsonObject tunnel = log.at(log.size() - 2).toObject();
        QCOMPARE(tunnel.value("method").toString(), QStringLiteral("CONNECT"));
        QCOMPARE(tunnel.value("url").toString(), QStringLiteral("dl5.cdn.marendo.test:443"));
        QCOMPARE(tunnel.value("outcome").toString(), QStringLiteral("tunnel"));
        const QJsonObject entry = log.last().toObject();
        QCOMPARE(entry.value("url").toString(), url);
        QCOMPARE(entry.value("scheme").toString(), QStringLiteral("https"));
    }

    void untrustedCertificateFailsWithoutData()
    {
        // The rule is limited to dl6, which is why the request to dl7 at the end of this test can
        // succeed while the rule is still set.
        QVERIFY(server.SetRule({{"host", "dl6.*"}, {"tls", "untrusted"}}));
        const Result result = Get(Media(6, true, QStringLiteral("bytes=0&r=1&f=3&v=32")));
        QVERIFY(result.finished);
        QCOMPARE(result.error, QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(result.readyBytes, 0);
        QVERIFY(result.body.isEmpty());
        QVERIFY(server.Requests().isEmpty()); // nothing was asked inside the tunnel

        // Another host still gets the trusted certificate.
        QCOMPARE(Get(Media(7, true, QStringLiteral("bytes=4990&r=1&f=3&v=32"))).body, media.right(10));
    }

    void refusedTunnelFailsWithoutData()
    {
        // Three ways for the tunnel to fail. The checks ask for some error rather than a certain
        // one, because the modes need not fail in Qt with the same code, and the mode serves as
        // the message that tells which one broke.
        for (const char* mode : {"refuse", "close", "garbage"}) {
            QVERIFY(server.SetRule({{"host", "dl8.*"}, {"tls", mode}}));
            const Result result = Get(Media(8, true, QStringLiteral("bytes=0&r=1&f=3&v=32")));
            QVERIFY2(result.finished, mode);
            QVERIFY2(result.error != QNetworkReply::NoError, mode);
            QVERIFY2(result.body.isEmpty(), mode);
        }
        // Checked after the loop, so it covers all three modes: none of the GETs got as far as the
        // server.
        QVERIFY(server.Requests().isEmpty());
    }

    void redirectRuleAnswersOnceWithAnEmptyBody()
    {
        QVERIFY(server.SetRule({{"path", "*.mave"}, {"status", 302}, {"times", 1}}));
        const QString url = Media(0, false, QStringLiteral("bytes=0&r=0&f=3&v=32"));
        const Result first = Get(url);
        QCOMPARE(first.status, 302);
        QVERIFY(first.body.isEmpty());

        // Followed redirects, as the program asks for them: a 3xx without a
        // place to go ends with an error and keeps its status.
        QNetworkAccessManager manager;
        QNetworkRequest request{QUrl(url)};
        // This policy follows a redirect unless it leads from https to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        // The 302 rule spent its single use on the first request, so a new rule is needed to get
        // another redirect.
        QVERIFY(server.SetRule({{"path", "*.mave"}, {"status", 303}, {"times", 1}}));
        const Result followed = Run(manager, request, "GET");
        QCOMPARE(followed.status, 303);
        QVERIFY(followed.error != QNetworkReply::NoError);
        QVERIFY(followed.body.isEmpty());

        // "times" used up: the next request is answered normally.
        const Result second = Get(url);
        QCOMPARE(second.status, 200);
        QVERIFY(second.body == media);
        const QJsonArray rules = server.Control().value("rules").toArray();
        // The numbers fit the 303 rule: it saw the followed request and the one after it, but its
        // limit of one let it act only on the former.
        QCOMPARE(rules.first().toObject().value("applied").toInt(), 1);
        QCOMPARE(rules.first().toObject().value("seen").toInt(), 2);
    }

    void statusRuleAnswersEmpty_data()
    {
        QTest::addColumn<int>("status");
        // Every value becomes a row named after itself, so a failure shows the status in its tag.
        for (int status : {400, 404, 498, 499, 500, 580, 581, 582, 583, 584})
            QTest::addRow("%d", status) << status;
    }

    void statusRuleAnswersEmpty()
    {
        QFETCH(int, status);
        QVERIFY(server.SetRule({{"host", "dl*"}, {"status", status}}));
        const Result result = Get(Media(1, false, QStringLiteral("bytes=0&r=0&f=3&v=32")));
        QCOMPARE(result.status, status);
        // Qt turns any 4xx or 5xx answer into an error, including codes it has no name for, while
        // the status attribute keeps the exact number.
        QVERIFY(result.error != QNetworkReply::NoError);
        QVERIFY(result.body.isEmpty());
        QCOMPARE(LastRequest().value("status").toInt(), status);
    }

    void resetRuleCutsAfterNBytesAndResumeCompletes()
    {
        // The headers and 3000 of the 5000 bytes get through before the connection is reset. That
        // is why the result has status 200 together with an error, and why the bytes received must
        // be kept.
        QVERIFY(server.SetRule({{"path", "*.mave"}, {"reset_after", 3000}, {"times", 1}}));
        const Result cut = Get(Media(2, false, QStringLiteral("bytes=0&r=0&f=3&v=32")));
        QVERIFY(cut.finished);
        QVERIFY(cut.error != QNetworkReply::NoError);
        QCOMPARE(cut.status, 200);
        QCOMPARE(cut.body.size(), 3000);
        // One request only: Qt must not have sent it again by itself.
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(LastRequest().value("outcome").toString(), QStringLiteral("reset"));
        QCOMPARE(LastRequest().value("sent").toInt(), 3000);

        // Asks for the file from the first missing byte on. 3000 bytes from the cut answer and
        // 2000 from this one make up the 5000, with no overlap and no gap.
        const Result rest = Get(Media(2, false, QStringLiteral("bytes=3000&r=1&f=3&v=32")));
        QCOMPARE(rest.error, QNetworkReply::NoError);
        QVERIFY(cut.body + rest.body == media);
    }

    void closeAfterEndsEarlyWithAnError()
    {
        // The default answer announces its length, so Qt can see that 1234 bytes are fewer than
        // promised and reports an error. The last row of framingOfTheBody_data() shows the same
        // cut without an announced length.
        QVERIFY(server.SetRule({{"path", "*.mave"}, {"close_after", 1234}}));
        const Result cut = Get(Media(2, true, QStringLiteral("bytes=0&r=1&f=3&v=32")));
        QVERIFY(cut.error != QNetworkReply::NoError);
        QCOMPARE(cut.body, media.left(1234));
        QCOMPARE(LastRequest().value("outcome").toString(), QStringLiteral("closed"));
    }

    // How the end of a body is told, and what Qt makes of each ending.
    void framingOfTheBody_data()
    {
        QTest::addColumn<QString>("framing");
        QTest::addColumn<int>("closeAfter");  // -1: the whole body
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("arrived");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("chunked") << "chunked" << -1 << false << mediaSize << "ok";
        // All 5000 bytes arrive, yet the reply fails, because the end of a chunked body is told
        // only by its final chunk of size zero.
        QTest::newRow("chunked without its closing chunk") << "chunked-open" << -1 << true << mediaSize << "unterminated";
        QTest::newRow("close-delimited") << "close" << -1 << false << mediaSize << "ok";
        // When the close of the connection is the only end mark, a cut body looks like a complete
        // one: Qt reports success with 1234 of 5000 bytes. A client has to compare the size itself
        // to notice.
        QTest::newRow("close-delimited, cut") << "close" << 1234 << false << 1234 << "closed";
    }

    void framingOfTheBody()
    {
        QFETCH(QString, framing);
        QFETCH(int, closeAfter);
        QFETCH(bool, failed);
        QFETCH(int, arrived);
        QFETCH(QString, outcome);
        QJsonObject rule{{"path", "*.mave"}, {"framing", framing}};
        // A row with -1 leaves the member out of the rule altogether, so the body is sent whole.
        if (closeAfter >= 0)
            rule.insert("close_after", closeAfter);
        QVERIFY(server.SetRule(rule));
        // The rule has no "times" limit, so it holds for both requests, the plain one and the one
        // through the tunnel.
        for (const bool secure : {false, true}) {
            const Result result = Get(Media(2, secure, QStringLiteral("bytes=0&r=0&f=3&v=32")));
            QVERIFY(result.finished);
            QCOMPARE(result.status, 200);
            QCOMPARE(result.error != QNetworkReply::NoError, failed);
            QCOMPARE(result.body, media.left(arrived));
            QCOMPARE(LastRequest().value("outcome").toString(), outcome);
        }
    }

    void pauseAfterHoldsTheRestBack()
    {
        // The server sends 100 bytes, waits a second and then sends the other 4900.
        QVERIFY(server.SetRule({{"path", "*.mave"}, {"pause_after", 100}, {"pause_seconds", 1}}));
        const Result result = Get(Media(0, false, QStringLiteral("bytes=0&r=0&f=3&v=32")));
        QCOMPARE(result.error, QNetworkReply::NoError);
        // Holds only if the 100 bytes are handed on during the pause. Had they been held back
        // until the rest came, the first block would be longer.
        QCOMPARE(result.firstBlock, media.left(100));
        QCOMPARE(result.body, media);
        // Slightly under the 1000 ms of the pause, so that small differences between the two
        // clocks do not fail the test.
        QVERIFY(result.elapsedMs >= 900);
    }

    void dropAndDelay()
    {
        QVERIFY(server.SetRule({{"path", "*.mave"}, {"drop", true}}));
        const Result dropped = Get(Media(2, false, QStringLiteral("bytes=0&r=0&f=3&v=32")));
        QVERIFY(dropped.error != QNetworkReply::NoError);
        QVERIFY(dropped.body.isEmpty());
        // Qt itself sends a request again when the connection closes before
        // any answer, so the server may see it more than once.
        QVERIFY(server.Requests().size() >= 1);

        // The drop rule has the same path pattern and no limit on its uses, so this rule has to
        // take its place for the next request to get an answer.
        QVERIFY(server.SetRule({{"path", "*.mave"}, {"delay", 0.5}}));
        const Result late = Get(Media(2, false, QStringLiteral("bytes=4000&r=0&f=3&v=32")));
        QCOMPARE(late.error, QNetworkReply::NoError);
        QVERIFY(late.body == media.mid(4000));
        QVERIFY(late.elapsedMs >= 450);
    }

    void certificateForAnotherHostFails()
    {
        // Without a "host" member the rule is not tied to a media host, so it also covers the
        // server address used here.
        QVERIFY(server.SetRule({{"tls", "wrong-host"}}));
        const Result result = Get(server.ServerAddress().replace(QLatin1Char('?'), QStringLiteral("player/?")));
        QCOMPARE(result.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY(result.body.isEmpty());
    }

    void resetEveryLetsAResumingClientFinish()
    {
        QVERIFY(server.SetRule({{"host", "dl3.*"}, {"reset_every", 1500}}));
        QByteArray file;
        int requests = 0;
        int failures = 0;
        // The limit of 10 requests ends the loop if the answers bring no progress. Otherwise a
        // server that sends nothing would keep the test running forever.
        while (file.size() < mediaSize && requests < 10) {
            // The offset is what has arrived so far and "r" counts the attempts: the queries ask
            // for 0, 1500, 3000 and 4500 with r from 0 to 3.
            const Result part = Get(Media(3, true, QStringLiteral("bytes=%1&r=%2&f=3&v=32").arg(file.size()).arg(requests)));
            ++requests;
            if (part.error != QNetworkReply::NoError)
                ++failures;
            // Added after a failed request too. Without the bytes of the cut answers the next
            // offset would not move on.
            file += part.body;
        }
        QCOMPARE(requests, 4); // 1500, 1500, 1500, then the last 500 in full
        QCOMPARE(failures, 3);
        QVERIFY(file == media);
    }

    void stallOutlastsTheTransferTimeout()
    {
        QVERIFY(server.SetRule({{"path", "*.mave"}, {"stall_after", 100}}));
        const Result result = Get(Media(0, false, QStringLiteral("bytes=0&r=0&f=3&v=32")), 1000);
        // Tells the transfer timeout of 1000 ms, which ends the reply, from the 20 seconds after
        // which Run() would abort it. Both give the error checked next.
        QVERIFY(result.finished);
        QCOMPARE(result.error, QNetworkReply::OperationCanceledError);
        // The timeout aborts the reply and closes it, so these 100 bytes are there only because
        // they were read as they came in.
        QCOMPARE(result.body, media.left(100));
        QVERIFY(result.elapsedMs >= 900);
    }

    void trickleDeliversSlowly()
    {
        // At 10000 bytes a second the 4000 bytes of the tail need about 400 ms, and the check
        // below allows for 300.
        QVERIFY(server.SetRule({{"path", "*.mave"}, {"rate", 10000}}));
        const Result result = Get(Media(0, false, QStringLiteral("bytes=1000&r=0&f=3&v=32")));
        QCOMPARE(result.error, QNetworkReply::NoError);
        QVERIFY(result.body == media.mid(1000));
        QVERIFY2(result.elapsedMs >= 300, qPrintable(QString::number(result.elapsedMs)));
    }

    void unknownFileAndBadQuery()
    {
        // A media file the server does not have gives 580 and not 404, which is the answer for a
        // missing image or an unknown course.
        QCOMPARE(Get(server.MediaUrl(lid, cid, QStringLiteral("7e57000000000000000000ffL.mave"))
                     + QStringLiteral("?bytes=0&r=0&f=3&v=32")).status, 580);
        // The offset alone is not enough: a query without "r", "f" and "v" is refused.
        QCOMPARE(Get(Media(0, false, QStringLiteral("bytes=0"))).status, 400);
        // One byte past the end is an error, whereas an offset equal to the size, tried next, is a
        // valid request with an empty answer.
        QCOMPARE(Get(Media(0, false, QStringLiteral("bytes=5001&r=0&f=3&v=32"))).status, 400);
        // The whole file present: nothing more to send.
        const Result none = Get(Media(0, false, QStringLiteral("bytes=5000&r=0&f=3&v=32")));
        QCOMPARE(none.status, 200);
        QVERIFY(none.body.isEmpty());
    }

    // Compares the state of the library entry with the user member, so it has to run before
    // passedExamJoinsTheUserState(), which gives the same entry another list of exams that
    // outlasts the reset.
    void refreshSendsCourseAndUser()
    {
        // Two leading bytes, the library entry and the course. The time of the last sync in
        // milliseconds follows, and 0 asks for everything.
        const QByteArray head = QByteArray("\x0b\x01", 2) + lid + cid;
        const Result fresh = Post(server.ServerAddress(), head + Int64(0));
        QCOMPARE(fresh.error, QNetworkReply::NoError);
        const QJsonObject reply = QJsonDocument::fromJson(fresh.body).object();
        QCOMPARE(reply.value("crs").toObject().value("info").toObject(), info);
        QCOMPARE(reply.value("crs").toObject().value("data").toArray(), data);
        QCOMPARE(reply.value(CourseServer::UserMember).toObject().value("data").toObject(), user);

        const QJsonObject entry = LastRequest();
        QCOMPARE(entry.value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(entry.value("url").toString(), server.ServerAddress());
        // The log keeps the body as lower-case hex, so the raw bytes are converted before they are
        // compared.
        QCOMPARE(entry.value("body").toString(), QString::fromLatin1((head + Int64(0)).toHex()));
        QCOMPARE(entry.value("headers").toObject().value("content-type").toString(),
                 QStringLiteral("application/octet-stream"));

        // A sync after the course's last change: only the user member.
        const qint64 later = QDateTime::currentMSecsSinceEpoch() + 60000;
        const QJsonObject unchanged = QJsonDocument::fromJson(Post(server.ServerAddress(), head + Int64(later)).body).object();
        QVERIFY(!unchanged.contains("crs"));
        QCOMPARE(unchanged.value(CourseServer::UserMember).toObject().value("data").toObject(), user);

        // A course changed after that sync sends "crs" again; another course
        // of the same library entry has the entry's one user state.
        const QByteArray otherCid = QByteArray::fromHex("c0c0a0000000000000000003");
        // The change is dated one second after the sync time sent below, which brings "crs" back.
        // The empty user object must not replace the state the entry already has, as the check of
        // the user member shows.
        QVERIFY(server.AddCourse(lid, otherCid, info, data, {}, later + 1000));
        const QJsonObject changed =
            QJsonDocument::fromJson(Post(server.ServerAddress(), QByteArray("\x0b\x01", 2) + lid + otherCid + Int64(later)).body)
                .object();
        QVERIFY(changed.contains("crs"));
        QCOMPARE(changed.value(CourseServer::UserMember).toObject().value("data").toObject(), user);
        // Another library entry has a user state of its own.
        const QByteArray otherLid = QByteArray::fromHex("5ca1ab1e0000000000000003");
        QVERIFY(server.AddCourse(otherLid, cid, info, data, QJsonObject{{"confs", 2}}));
        const QJsonObject other =
            QJsonDocument::fromJson(Post(server.ServerAddress(), QByteArray("\x0b\x01", 2) + otherLid + cid + Int64(0)).body)
                .object();
        QCOMPARE(other.value(CourseServer::UserMember).toObject().value("data").toObject(), QJsonObject({{"confs", 2}}));
        // Asks for the first entry again to show that adding the second, with its "confs" of 2,
        // has not changed it.
        QCOMPARE(QJsonDocument::fromJson(Post(server.ServerAddress(), head + Int64(0)).body)
                     .object().value(CourseServer::UserMember).toObject().value("data").toObject(),
                 user);
    }

    void refreshOfAnUnknownCourseOrBadBody()
    {
        // Each request differs from a valid refresh in one point: an unknown course, another
        // second byte, no sync time, and a wrong publisher in the address. Only the first is well
        // formed, and it alone gets 404 instead of 400.
        const QByteArray unknown = QByteArray::fromHex("00000000000000000000dead");
        QCOMPARE(Post(server.ServerAddress(), QByteArray("\x0b\x01", 2) + lid + unknown + Int64(0)).status, 404);
        QCOMPARE(Post(server.ServerAddress(), QByteArray("\x0b\x02", 2) + lid + cid + Int64(0)).status, 400);
        QCOMPARE(Post(server.ServerAddress(), QByteArray("\x0b\x01", 2) + lid + cid).status, 400);
        QString wrongPublisher = server.ServerAddress();
        wrongPublisher.replace(server.Hosts().publisher, QStringLiteral("ffffffffffffffffffffffff"));
        QCOMPARE(Post(wrongPublisher, QByteArray("\x0b\x01", 2) + lid + cid + Int64(0)).status, 400);
    }

    void reportIsRecorded()
    {
        // A report starts like a refresh with two bytes and two ids. The 16 bytes after these 26,
        // here the media id and a 4-byte number, are what the server records as "payload".
        const QByteArray body = QByteArray("\x6e\x01", 2) + lid + cid + mid + QByteArray::fromHex("00000008");
        const Result result = Post(server.ServerAddress(), body);
        QCOMPARE(result.error, QNetworkReply::NoError);
        QCOMPARE(result.status, 200);
        const QJsonArray reports = server.Reports();
        QCOMPARE(reports.size(), 1);
        const QJsonObject report = reports.first().toObject();
        // The kind is the first byte of the body as a number: 0x6e is 110.
        QCOMPARE(report.value("kind").toInt(), 110);
        QCOMPARE(report.value("body").toString(), QString::fromLatin1(body.toHex()));
        QCOMPARE(report.value("lid").toString(), CourseServer::Hex(lid));
        QCOMPARE(report.value("payload").toString(), QString::fromLatin1((mid + QByteArray::fromHex("00000008")).toHex()));

        // Kind 0x6f is the exam report. Its payload here is too short for an exam id and a count,
        // yet the report is accepted and recorded.
        const QByteArray exam = QByteArray("\x6f\x01", 2) + lid + cid + QByteArray("result");
        QCOMPARE(Post(server.ServerAddress(), exam).status, 200);
        QCOMPARE(server.Reports().size(), 2);

        // A refused report is not recorded.
        QVERIFY(server.SetRule({{"kind", 110}, {"status", 500}}));
        QVERIFY(Post(server.ServerAddress(), body).error != QNetworkReply::NoError);
        QCOMPARE(server.Reports().size(), 2);
    }

    void passedExamJoinsTheUserState()
    {
        const QByteArray examCid = QByteArray::fromHex("c0c0a0000000000000000004");
        const QByteArray exam = QByteArray::fromHex("e8a000000000000000000002");
        const QString examHex = CourseServer::Hex(exam);
        QJsonArray questions;
        for (int i = 0; i < 3; ++i)
            questions.append(QJsonObject{{"_id", QStringLiteral("e8a00000000000000000010%1").arg(i)},
                                         {"opts", QJsonArray{"yes", "no"}}});
        // The mark is a percentage and there are three questions, so a count of correct answers is
        // worth 33, 67 or 100 after rounding.
        const QJsonObject examItem{{"_id", examHex},
                                   {"type", "exm"},
                                   {"name", "Quiz"},
                                   {"exam", QJsonObject{{"mark", 67}, {"time", 1}}},
                                   {"items", questions}};
        const QJsonArray earlier{"e8a000000000000000000009"};
        // Replaces the user state of the shared library entry, so the exam passed earlier is
        // already in it when the reports begin.
        QVERIFY(server.AddCourse(lid, examCid, info, {examItem}, QJsonObject{{"exams", earlier}, {"confs", 1}}));
        const QByteArray head = QByteArray("\x0b\x01", 2) + lid + examCid;
        // Every call makes a full refresh with sync time 0, so it shows what the server would tell
        // a client at that moment and not a stored copy.
        auto exams = [&] {
            const QJsonObject reply = QJsonDocument::fromJson(Post(server.ServerAddress(), head + Int64(0)).body).object();
            return reply.value(CourseServer::UserMember).toObject().value("data").toObject().value("exams").toArray();
        };
        // The payload is the 12-byte exam id and one byte with the number of correct answers.
        auto report = [&](const QByteArray& examId, int correct) {
            return Post(server.ServerAddress(), QByteArray("\x6f\x01", 2) + lid + examCid + examId + char(correct)).status;
        };

        // One of three is 33 %, below the mark; an unknown exam is no pass either.
        QCOMPARE(report(exam, 1), 200);
        QCOMPARE(report(QByteArray::fromHex("e8a0000000000000000000ff"), 3), 200);
        QCOMPARE(exams(), earlier);
        // Two of three is 66.7 %, 67 when rounded: passed, once however often reported.
        QCOMPARE(report(exam, 2), 200);
        // Three of three passes as well, but the exam must not be listed a second time.
        QCOMPARE(report(exam, 3), 200);
        // The order counts in this comparison: the new pass comes after the one the entry had
        // before.
        const QJsonArray passed{earlier.first(), examHex};
        QCOMPARE(exams(), passed);
        // All four reports are recorded, also the failed one and the one for an unknown exam. Only
        // the list of passes depends on the result.
        QCOMPARE(server.Reports().size(), 4);
        // The pass belongs to the library entry: a refresh of any of its
        // courses tells it.
        const QByteArray siblingCid = QByteArray::fromHex("c0c0a0000000000000000005");
        QVERIFY(server.AddCourse(lid, siblingCid, info, {}));
        const QJsonObject sibling =
            QJsonDocument::fromJson(Post(server.ServerAddress(), QByteArray("\x0b\x01", 2) + lid + siblingCid + Int64(0)).body)
                .object();
        QCOMPARE(sibling.value(CourseServer::UserMember).toObject().value("data").toObject().value("exams").toArray(),
                 passed);
        // Another library entry of the same course has passed nothing.
        const QByteArray otherLid = QByteArray::fromHex("5ca1ab1e0000000000000002");
        // Added without a user state, so its data has no "exams" member at all, not even an empty
        // list.
        QVERIFY(server.AddCourse(otherLid, examCid, info, {examItem}));
        const QJsonObject other =
            QJsonDocument::fromJson(Post(server.ServerAddress(), QByteArray("\x0b\x01", 2) + otherLid + examCid + Int64(0)).body)
                .object();
        QVERIFY(!other.value(CourseServer::UserMember).toObject().value("data").toObject().contains("exams"));

        // A restarted server still knows the pass; a reset forgets it.
        server.Stop();
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        QCOMPARE(exams(), passed);
        QVERIFY(server.Reset());
        // The reset goes back to the state given to AddCourse(), which still holds the earlier
        // exam, and not to an empty one.
        QCOMPARE(exams(), earlier);
    }

    void versionBody()
    {
        const QString url = App(QStringLiteral("player/"));
        // What the server answers until SetVersion() gives it another text.
        QCOMPARE(Get(url).body, QByteArray("32-32"));
        QVERIFY(server.SetVersion(QStringLiteral("30-40")));
        const Result result = Get(url);
        QCOMPARE(result.error, QNetworkReply::NoError);
        QCOMPARE(result.body, QByteArray("30-40"));
        QCOMPARE(LastRequest().value("path").toString(), QStringLiteral("/player/"));
    }

    void examWaitHeader()
    {
        // Kind 0x32 with the library entry and an exam id, 26 bytes in all and without a course
        // id.
        const QByteArray body = QByteArray("\x32\x01", 2) + lid + QByteArray::fromHex("e8a000000000000000000001");
        const Result none = Post(server.ServerAddress(), body);
        QCOMPARE(none.error, QNetworkReply::NoError);
        QVERIFY(!none.hasXWait);

        QVERIFY(server.SetExamWait(7));
        const Result seven = Post(server.ServerAddress(), body);
        QCOMPARE(seven.error, QNetworkReply::NoError);
        QVERIFY(seven.hasXWait);
        QCOMPARE(seven.xWait, QByteArray("7"));

        // An empty optional removes the header again. That differs from a wait of 0, which would
        // still be a value.
        QVERIFY(server.SetExamWait(std::nullopt));
        QVERIFY(!Post(server.ServerAddress(), body).hasXWait);
    }

    void courseImage()
    {
        const Result image = Get(App(QStringLiteral("img/a.png")));
        QCOMPARE(image.error, QNetworkReply::NoError);
        QCOMPARE(image.body, QByteArray("picture bytes"));
        // The image added in initTestCase() is found by its name, and any other name gets 404.
        QCOMPARE(Get(App(QStringLiteral("img/missing.png"))).status, 404);
    }

    void parallelRequestsAllComplete()
    {
        // One manager sends all the requests at once, so Run() cannot be used here, as it waits
        // for each reply before it returns.
        QNetworkAccessManager manager;
        QList<QNetworkReply*> replies;
        for (int i = 0; i < 12; ++i) {
            // Every request has its own host and offset, and the odd ones go through a tunnel.
            // Number 11 asks dl11 for the bytes from 1100 on and gets 3900, so answers given to
            // the wrong request would show.
            const QString url = Media(i, i % 2 == 1, QStringLiteral("bytes=%1&r=0&f=3&v=32").arg(i * 100));
            replies.append(manager.get(QNetworkRequest(QUrl(url))));
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(replies.begin(), replies.end(), [](QNetworkReply* r) { return r->isFinished(); }),
                                 20000);
        for (int i = 0; i < replies.size(); ++i) {
            QCOMPARE(replies[i]->error(), QNetworkReply::NoError);
            // Nothing has read from the replies so far, so each still holds its whole body.
            QVERIFY(replies[i]->readAll() == media.mid(i * 100));
            replies[i]->deleteLater();
        }
    }

    void badRuleIsRefused()
    {
        // Has to be set up before the call. It also makes the test fail if the warning does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("control request refused"));
        // One misspelt member refuses the whole rule, although "status" is valid. A rule accepted
        // without its path could otherwise act on requests it was not meant for.
        QVERIFY(!server.SetRule({{"pathh", "*.mave"}, {"status", 500}}));
        QVERIFY(server.Control().value("rules").toArray().isEmpty());
    }
};

// Provides main() with the application object that the event loops and the network classes need.
// The class is declared in a .cpp file, so its moc output is included after it.
QTEST_MAIN(TestCourseServer)
#include "test_course_server.moc"
