/*
 * Drives the on-demand fetcher end to end against a scripted HTTP host on the loopback interface.
 * A typical test builds a LocalHost, whose constructor publishes its address through
 * MARENDO_CDN_PATTERN, then an EngineHarness, installs a media file whole or cut short, and plays
 * it. The host records the URL of each complete request and lets the test's handler choose the
 * answer. It lives on the test thread, so it answers while a QTRY wait runs the event loop, and
 * its request list can be read between waits without a lock.
 */
#include "playback/Downloader.h"
#include "test_engine_harness.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <functional>

// A content-delivery host on the loopback interface: it records each request
// and answers it as the test says.
class LocalHost : public QObject {
public:
    // With hold set, status and body are ignored: the request is recorded and the connection stays
    // open without a byte sent.
    struct Answer {
        int status = 200;
        QByteArray body;
        bool hold = false;  // never answer
    };
    using Handler = std::function<Answer(const QUrl& url)>;

    explicit LocalHost(Handler handler) : handler(std::move(handler))
    {
        // Without a port argument the system picks a free one, so the address has to be read back
        // from serverPort() below.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        });
        qputenv("MARENDO_CDN_PATTERN", QStringLiteral("http://127.0.0.1:%1/dl%2").arg(server.serverPort()).arg(QStringLiteral("%1")).toUtf8());
    }

    // The remote object of an item: its whole media file, served from the
    // offset a request asks for.
    static Answer Serve(const QByteArray& remote, const QUrl& url)
    {
        // A missing or unreadable bytes value counts as 0 and serves the whole file. An offset at
        // or past the end gives an empty body with status 200, which is how a copy that is too
        // short shows itself.
        const qint64 from = QUrlQuery(url).queryItemValue(QStringLiteral("bytes")).toLongLong();
        return Answer{200, remote.mid(int(from)), false};
    }

    QVector<QUrl> requests;

private:
    void Serve(QTcpSocket* socket)
    {
        // A request may arrive in several pieces, so the bytes are gathered per socket until the
        // blank line that ends the headers. Until then nothing is recorded or answered.
        QByteArray& request = pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The request line has the form "GET /dl0/... HTTP/1.1", so the second word is the target.
        // It gets a placeholder scheme and host only so that QUrl can split it into path and
        // query.
        const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
        const QUrl url(QStringLiteral("http://host") + QString::fromLatin1(line.value(1)));
        // Recorded before the handler decides, so a held request counts too; the stop test waits
        // for exactly that.
        requests.append(url);
        const Answer answer = handler(url);
        if (answer.hold)
            return;
        socket->write(QStringLiteral("HTTP/1.1 %1 Answer\r\nContent-Length: %2\r\nConnection: close\r\n\r\n")
                          .arg(answer.status)
                          .arg(answer.body.size())
                          .toLatin1());
        socket->write(answer.body);
        // Closes only after the queued bytes are written, so the body is not cut off. Each
        // connection carries one answer.
        socket->disconnectFromHost();
    }

    QTcpServer server;
    Handler handler;
    QHash<QTcpSocket*, QByteArray> pending;
};

// The on-demand fetcher: its host list and path, and how a partly present
// file is completed from a host.
class TestEngineFetch : public QObject {
    Q_OBJECT

    static QByteArray Remote(const QString& name)
    {
        QFile file(TestMedia::Path(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private slots:
    // Bit n of the mask stands for host n, for n from 0 to 9. Zero and negative masks fall back to
    // host 0, while 1024 sets only bit 10 and gives an empty list. Mask 5 is binary 101, hosts 0
    // and 2; with a fair shuffle, 200 draws miss one of the two orders with a chance of about 2 to
    // the power of -199.
    void hostListFollowsTheMask()
    {
        QCOMPARE(Downloader::ShuffledHosts(0), QVector<int>{0});
        QCOMPARE(Downloader::ShuffledHosts(-3), QVector<int>{0});
        QCOMPARE(Downloader::ShuffledHosts(1024), QVector<int>());
        QVector<int> all = Downloader::ShuffledHosts(0x3FF);
        std::sort(all.begin(), all.end());
        QCOMPARE(all, (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QSet<QVector<int>> orders;
        for (int i = 0; i < 200; ++i)
            orders.insert(Downloader::ShuffledHosts(5));
        QCOMPARE(orders, (QSet<QVector<int>>{{0, 2}, {2, 0}}));
    }

    void completeFilePlaysWithoutAnyRequest()
    {
        LocalHost host([](const QUrl&) { return LocalHost::Answer{}; });
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(30000));
        QVERIFY(host.requests.isEmpty());
        QVERIFY(engine.loadings.isEmpty() || !engine.loadings.contains(0.0));
        QVERIFY(engine.errors.isEmpty());
    }

    // Only the first 1184 bytes are present locally, so the request must ask for bytes=1184.
    // Comparing the finished file with the whole remote shows that the fetched part joins the old
    // one without a gap or an overlap.
    void partlyPresentFileIsCompletedFromItsOffset()
    {
        const QByteArray remote = Remote(QStringLiteral("av.mave"));
        LocalHost host([&](const QUrl& url) { return LocalHost::Serve(remote, url); });
        EngineHarness engine;
        const MediaItem item = engine.Install(QStringLiteral("av.mave"), 184 + 1000);
        engine.Play(item);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QCOMPARE(host.requests.size(), 1);
        const QUrl url = host.requests[0];
        QCOMPARE(url.path(), QStringLiteral("/dl0/course/") + QString::fromLatin1(item.id.toHex()) + QStringLiteral(".mave"));
        QCOMPARE(url.query(), QStringLiteral("bytes=1184&r=0&f=3&v=32"));
        QTRY_COMPARE_WITH_TIMEOUT(engine.downloaded.last(), 10, Patience(20000));
        QFile file(engine.course.filePath(MediaFile::FileName(item.id, false)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), remote);
        QVERIFY(engine.errors.isEmpty());
    }

    void emptyFileWaitsForItsHeaderThenPlays()
    {
        const QByteArray remote = Remote(QStringLiteral("stereo48.mave"));
        LocalHost host([&](const QUrl& url) { return LocalHost::Serve(remote, url); });
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("stereo48.mave"), 0), 640);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(30000));
        // value(0) gives an empty URL when nothing was requested, so the comparison fails instead
        // of reading past the end of the list.
        QCOMPARE(QUrlQuery(host.requests.value(0)).queryItemValue(QStringLiteral("bytes")), QStringLiteral("0"));
        QVERIFY(engine.errors.isEmpty());
    }

    // A 302 is not followed: it strikes the host off the list. With no host left the item ends
    // with kind 580, after a single request.
    void redirectRemovesTheOnlyHostAndEndsWith580()
    {
        LocalHost host([](const QUrl&) { return LocalHost::Answer{302, QByteArray(), false}; });
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("av.mave"), 100));
        QTRY_COMPARE_WITH_TIMEOUT(engine.errors.size(), 1, Patience(20000));
        QCOMPARE(engine.errors[0].kind, 580);
        QCOMPARE(host.requests.size(), 1);
    }

    // Unlike 302 and 500, this status is passed on unchanged as the kind of the error.
    void refusalStatusEndsTheItemWithIt()
    {
        LocalHost host([](const QUrl&) { return LocalHost::Answer{583, QByteArray(), false}; });
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("av.mave"), 100));
        QTRY_COMPARE_WITH_TIMEOUT(engine.errors.size(), 1, Patience(20000));
        QCOMPARE(engine.errors[0].kind, 583);
    }

    // The handler tells the two requests apart by r, which is 0 at first and 1 after the restart.
    // The second request asks from byte 0, so the 1184 bytes already present are given up, not
    // continued.
    void status500StartsTheFileOver()
    {
        const QByteArray remote = Remote(QStringLiteral("av.mave"));
        LocalHost host([&](const QUrl& url) {
            if (QUrlQuery(url).queryItemValue(QStringLiteral("r")) == QLatin1String("0"))
                return LocalHost::Answer{500, QByteArray(), false};
            return LocalHost::Serve(remote, url);
        });
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("av.mave"), 184 + 1000));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QCOMPARE(host.requests.size(), 2);
        QCOMPARE(host.requests[1].query(), QStringLiteral("bytes=0&r=1&f=3&v=32"));
        QVERIFY(engine.errors.isEmpty());
    }

    // The host has less than a header: the header is never read from a part
    // of itself, and the item ends as not completely uploaded.
    void hostWithLessThanAHeaderEndsAsNotWhollyUploaded()
    {
        const QByteArray remote = Remote(QStringLiteral("av.mave")).left(100);
        LocalHost host([&](const QUrl& url) { return LocalHost::Serve(remote, url); });
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("av.mave"), 0));
        QTRY_COMPARE_WITH_TIMEOUT(engine.errors.size(), 1, Patience(20000));
        QCOMPARE(engine.errors[0].kind, 582);
        QCOMPARE(engine.errors[0].code, 0);
    }

    void unreachableHostIsRetriedAndTold()
    {
        qputenv("MARENDO_CDN_PATTERN", "http://127.0.0.1:9/dl%1");  // nothing listens there
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("av.mave"), 100));
        // After ten passes over the host list the loading text names the failure.
        QTRY_VERIFY_WITH_TIMEOUT(!engine.statuses.isEmpty(), Patience(30000));
        QVERIFY2(engine.statuses.last().contains(QLatin1String(" while downloading from http://127.0.0.1:9/dl")),
                 qPrintable(engine.statuses.last()));
        // Being unreachable is no error of the item: the fetcher keeps trying and reports through
        // the loading text, so the play has to be stopped here for PendingPlays to reach 0.
        engine.decoder->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(engine.decoder->PendingPlays(), 0, Patience(10000));
        QVERIFY(engine.errors.isEmpty());
    }

    // Stop must break off a request that will get no answer, without reporting an error. The
    // second item is installed whole and so plays although the host would hold any request, which
    // shows that the engine is still usable after the stop.
    void stopWhileTheHostHoldsTheRequestIsQuiet()
    {
        LocalHost host([](const QUrl&) { return LocalHost::Answer{200, QByteArray(), true}; });
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("av.mave"), 100));
        QTRY_COMPARE_WITH_TIMEOUT(host.requests.size(), 1, Patience(20000));
        engine.decoder->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(engine.decoder->PendingPlays(), 0, Patience(10000));
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QVERIFY(engine.errors.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEngineFetch)
#include "test_engine_fetch.moc"
