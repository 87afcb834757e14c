#include "downloads/SDownloader.h"
#include "playback/MediaFile.h"
#include "support/CourseServer.h"
#include "support/SmallVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The worker against the project's course server: every request it makes is
// a real HTTP(S) request on loopback, and the server's log shows it as sent.
class TestDownloadWorker : public QObject {
    Q_OBJECT

    struct Report {
        qint64 id;
        double fraction;
        int status;
        int detail;
    };

    static constexpr qint64 TransferId = 7;
    static constexpr qint64 MediaSize = 1000;
    // A back-off lasts 15 seconds; a stopped one ends within 100 ms.
    static constexpr int AfterBackOffMs = 40000;
    static constexpr int WithoutBackOffMs = 5000;

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<CourseServer> server;
    std::unique_ptr<SDownloader> worker;
    QVector<Report> reports;
    SmallVolume volume;
    const QByteArray lid = QByteArray(12, '\x5a');
    const QByteArray cid = QByteArray(12, '\x6b');
    const QByteArray mid = QByteArray(11, '\x7c') + '\x01';

    QString Name() const { return MediaFile::FileName(mid, false); }
    QString LocalPath() const { return QDir(folder->path()).filePath(Name()); }

    // A remote file: its format version, a header of that version's length
    // and mediaSize bytes of media data.
    static QByteArray RemoteFile(int version, qint64 mediaSize)
    {
        QByteArray bytes(MediaFile::HeaderLength(version) + mediaSize, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 131 + 17) % 251);
        bytes[0] = static_cast<char>(version);
        return bytes;
    }

    QByteArray Serve(qint64 mediaSize)
    {
        const QByteArray remote = RemoteFile(0, mediaSize);
        if (!server->AddMedia(lid, cid, Name(), remote))
            qFatal("the course server does not take the media file");
        return remote;
    }

    static bool WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    void Start(qint64 mediaSize, const QString& path = QString())
    {
        worker->Start(TransferId, SDownloader::Address(lid, cid, mid, false), path.isEmpty() ? LocalPath() : path,
                      mediaSize);
    }

    bool Ended() const
    {
        return !reports.isEmpty() && (reports.constLast().status != 0 || reports.constLast().fraction >= 1);
    }

    QJsonArray Requests() const { return server->Requests(); }

    static QString Text(const QJsonValue& entry, const char* name)
    {
        return entry.toObject().value(QLatin1String(name)).toString();
    }

    static int Number(const QJsonValue& entry, const char* name)
    {
        return entry.toObject().value(QLatin1String(name)).toInt();
    }

    static QString Query(int retry, int format, qint64 bytes)
    {
        return QStringLiteral("r=%1&f=%2&v=32&bytes=%3").arg(retry).arg(format).arg(bytes);
    }

    // A tmpfs of the given size in the test's folder, or an empty string
    // when the test cannot mount one.
    QString MountSmallVolume(int kibibytes)
    {
        const QString point = QDir(folder->path()).filePath(QStringLiteral("small"));
        if (!QDir().mkpath(point) || !volume.Mount(point, kibibytes))
            return QString();
        return point;
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        server = std::make_unique<CourseServer>();
        QVERIFY2(server->Start(), qPrintable(server->Error()));
        worker = std::make_unique<SDownloader>();
        connect(
            worker.get(), &SDownloader::Reported, this,
            [this](qint64 id, double fraction, int status, int detail) {
                reports.append({id, fraction, status, detail});
            },
            Qt::QueuedConnection);
    }

    void cleanup()
    {
        worker.reset();
        // A transfer stopped by the worker's end still reports; not into the next test.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        server.reset();
        reports.clear();
        volume.Unmount();
        folder.reset();
    }

    void anEmptyFileStartsAtByteZeroOverHttpOnHostZero()
    {
        const QByteArray remote = Serve(MediaSize);
        QVERIFY(WriteFile(LocalPath(), QByteArray()));
        Start(MediaSize);
        QTRY_VERIFY(Ended());
        const QJsonArray requests = Requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(Text(requests[0], "method"), QStringLiteral("GET"));
        QCOMPARE(Text(requests[0], "scheme"), QStringLiteral("http"));
        QCOMPARE(Text(requests[0], "host"), server->CdnHost(0));
        QCOMPARE(Text(requests[0], "path"),
                 QStringLiteral("/%1/%2/%3").arg(CourseServer::Hex(lid), CourseServer::Hex(cid), Name()));
        QCOMPARE(Text(requests[0], "query"), Query(0, 0, 0));
        QCOMPARE(reports.constFirst().fraction, 0.0);
        QCOMPARE(reports.constFirst().status, 0);
        QCOMPARE(reports.constLast().id, TransferId);
        QCOMPARE(reports.constLast().fraction, 1.0);
        QCOMPARE(reports.constLast().status, SDownloader::Incomplete);
        QCOMPARE(ReadFile(LocalPath()), remote);
        QVERIFY(!worker->Busy());
    }

    void aCompleteFileIsNotTouched()
    {
        const QByteArray local = RemoteFile(1, MediaSize);
        QVERIFY(WriteFile(LocalPath(), local));
        Start(MediaSize);
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].fraction, 1.0);
        QCOMPARE(reports[0].status, 0);
        QCOMPARE(reports[0].detail, 0);
        QCOMPARE(Requests().size(), 0);
        QCOMPARE(ReadFile(LocalPath()), local);
    }

    // The host never ends its chunked body properly: every answer fails after
    // its last byte. Once the file is whole, nothing more is asked.
    void aFileCompletedByAFailingAnswerIsDone()
    {
        const QByteArray remote = Serve(MediaSize);
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"framing", "chunked-open"}}));
        Start(MediaSize);
        // The last block already reports a fraction of 1; the end follows it.
        QTRY_VERIFY(!worker->Busy());
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.constLast().fraction, 1.0);
        QCOMPARE(reports.constLast().status, 0);
        QCOMPARE(Requests().size(), 1);
        QCOMPARE(Text(Requests()[0], "outcome"), QStringLiteral("unterminated"));
        QCOMPARE(ReadFile(LocalPath()), remote);
    }

    void aHostSwitchAnswerMovesToThatHost()
    {
        const QByteArray remote = Serve(MediaSize);
        QVERIFY(server->SetRule({{"host", server->CdnHost(0)}, {"status", 302}}));
        Start(MediaSize);
        QTRY_VERIFY(Ended());
        const QJsonArray requests = Requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(Number(requests[0], "status"), 302);
        QCOMPARE(Text(requests[1], "host"), server->CdnHost(2));
        QCOMPARE(Text(requests[1], "scheme"), QStringLiteral("http"));
        QCOMPARE(Text(requests[1], "query"), Query(0, 0, 0));
        QCOMPARE(ReadFile(LocalPath()), remote);
    }

    // One real back-off of 15 seconds: a connection reset part-way is retried
    // over TLS from the present size, and a host switch after it starts the
    // retry count again on the plain scheme.
    void aResetIsRetriedOverTlsFromThePresentSize()
    {
        const qint64 mediaSize = 200000;
        const QByteArray remote = Serve(mediaSize);
        QVERIFY(server->SetRules({QJsonObject{{"times", 1}, {"reset_after", 60000}, {"rate", 400000}},
                                  QJsonObject{{"scheme", "https"}, {"status", 301}, {"times", 1}}}));
        Start(mediaSize);
        QTRY_VERIFY_WITH_TIMEOUT(Ended(), AfterBackOffMs);
        const QJsonArray requests = Requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(Text(requests[0], "outcome"), QStringLiteral("reset"));
        QCOMPARE(Text(requests[0], "query"), Query(0, 0, 0));

        const QString resumed = Text(requests[1], "query");
        const qint64 present = resumed.section(QStringLiteral("bytes="), 1).toLongLong();
        QVERIFY2(present > 0 && present <= 60000, qPrintable(resumed));
        QCOMPARE(Text(requests[1], "scheme"), QStringLiteral("https"));
        QCOMPARE(Text(requests[1], "host"), server->CdnHost(0));
        QCOMPARE(resumed, Query(1, 0, present));
        QCOMPARE(Number(requests[1], "status"), 301);

        QCOMPARE(Text(requests[2], "scheme"), QStringLiteral("http"));
        QCOMPARE(Text(requests[2], "host"), server->CdnHost(1));
        QCOMPARE(Text(requests[2], "query"), Query(0, 0, present));
        QCOMPARE(reports.constLast().fraction, 1.0);
        QCOMPARE(ReadFile(LocalPath()), remote);
    }

    void aStopEndsTheBackOff()
    {
        Serve(MediaSize);
        QVERIFY(server->SetRule({{"drop", true}}));
        Start(MediaSize);
        QTRY_VERIFY(!Requests().isEmpty());
        // Let the worker see the failure (Qt itself resends a GET whose
        // connection drops before any answer a few times) and begin to wait.
        QTest::qWait(1500);
        QVERIFY(!Ended());
        worker->Stop();
        QTRY_VERIFY_WITH_TIMEOUT(Ended(), WithoutBackOffMs);
        QCOMPARE(reports.constLast().status, SDownloader::Incomplete);
        QCOMPARE(reports.constLast().fraction, 0.0);
        QVERIFY(!worker->Busy());
        for (const QJsonValue& request : Requests()) {
            QCOMPARE(Text(request, "outcome"), QStringLiteral("dropped"));
            QCOMPARE(Text(request, "query"), Query(0, 0, 0));
        }
    }

    void aStoppedTransferResumesFromThePresentSize()
    {
        const qint64 mediaSize = 20000;
        const QByteArray remote = Serve(mediaSize);
        QVERIFY(server->SetRule({{"times", 1}, {"stall_after", 3000}, {"stall_seconds", 60}}));
        Start(mediaSize);
        QTRY_COMPARE(QFileInfo(LocalPath()).size(), qint64(3000));
        worker->Stop();
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.constLast().status, SDownloader::Incomplete);
        QCOMPARE(reports.constLast().fraction, 3000.0 / remote.size());
        reports.clear();

        Start(mediaSize);
        QTRY_VERIFY(Ended());
        const QJsonArray requests = Requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(Text(requests[1], "query"), Query(0, 0, 3000));
        QCOMPARE(ReadFile(LocalPath()), remote);
    }

    void whatArrivedBeforeAStallIsReported()
    {
        const qint64 mediaSize = 20000;
        const QByteArray remote = Serve(mediaSize);
        QVERIFY(server->SetRule({{"times", 1}, {"stall_after", 3000}, {"stall_seconds", 60}}));
        Start(mediaSize);
        QTRY_COMPARE(QFileInfo(LocalPath()).size(), qint64(3000));
        // The bytes came right after the first report, and no read follows
        // them while the host stalls: the queue still hears of them.
        QTRY_VERIFY(!reports.isEmpty() && reports.constLast().fraction == 3000.0 / remote.size());
        QCOMPARE(reports.constLast().status, 0);
    }

    void aFreshCopyIsFetchedAfter400()
    {
        const QByteArray remote = Serve(MediaSize);
        QByteArray stale(500, 'x');
        stale[0] = 1;
        QVERIFY(WriteFile(LocalPath(), stale));
        QVERIFY(server->SetRule({{"times", 1}, {"status", 400}}));
        Start(MediaSize);
        QTRY_VERIFY(Ended());
        const QJsonArray requests = Requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(Text(requests[0], "query"), Query(0, 1, 500));
        QCOMPARE(Text(requests[1], "host"), server->CdnHost(0));
        QCOMPARE(Text(requests[1], "scheme"), QStringLiteral("http"));
        QCOMPARE(Text(requests[1], "query"), Query(0, 0, 0));
        // The fresh copy has the version-0 header (186 bytes, not 184): the
        // file is complete exactly at its end.
        QCOMPARE(reports.constLast().fraction, 1.0);
        QCOMPARE(ReadFile(LocalPath()), remote);
    }

    // The host closes the connection cleanly part-way (an HTTP/1.0 body that
    // ends with the connection): an interruption, asked again for the rest
    // after the back-off.
    void aCleanShortCloseIsRetried()
    {
        worker->SetBackOffStep(1);
        const qint64 mediaSize = 20000;
        const QByteArray remote = Serve(mediaSize);
        QVERIFY(server->SetRule({{"framing", "close"}, {"close_after", 3000}, {"times", 1}}));
        Start(mediaSize);
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.constLast().fraction, 1.0);
        const QJsonArray requests = Requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(Text(requests[0], "outcome"), QStringLiteral("closed"));
        QCOMPARE(Text(requests[1], "scheme"), QStringLiteral("https"));
        QCOMPARE(Text(requests[1], "query"), Query(1, 0, 3000));
        QCOMPARE(worker->BackOffs(), 1);
        QCOMPARE(ReadFile(LocalPath()), remote);
    }

    // A 500 answered to a partly fetched file: the host's copy changed, so the
    // file starts over from byte 0 in the current format at the same host.
    void a500StartsTheFileOver()
    {
        const QByteArray remote = Serve(MediaSize);
        QByteArray old = RemoteFile(0, MediaSize).left(300);
        old[200] = 'x';
        QVERIFY(WriteFile(LocalPath(), old));
        QVERIFY(server->SetRule({{"times", 1}, {"status", 500}}));
        Start(MediaSize);
        QTRY_VERIFY(Ended());
        const QJsonArray requests = Requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(Text(requests[0], "query"), Query(0, 0, 300));
        QCOMPARE(Text(requests[1], "host"), server->CdnHost(0));
        QCOMPARE(Text(requests[1], "query"), Query(0, 3, 0));
        QCOMPARE(reports.constLast().fraction, 1.0);
        QCOMPARE(ReadFile(LocalPath()), remote);
    }

    // A fresh copy asked for from byte 0 already is refused again: the
    // transfer ends with the status instead of asking in a loop.
    void aFreshCopyRefusedAgainEnds_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("400") << 400;
        QTest::newRow("500") << 500;
    }

    void aFreshCopyRefusedAgainEnds()
    {
        QFETCH(int, answer);
        Serve(MediaSize);
        QVERIFY(WriteFile(LocalPath(), RemoteFile(0, MediaSize).left(300)));
        QVERIFY(server->SetRule({{"status", answer}}));
        Start(MediaSize);
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.constLast().status, answer);
        QCOMPARE(Requests().size(), 2);
        QCOMPARE(Text(Requests()[1], "query").section(QStringLiteral("bytes="), 1), QStringLiteral("0"));
    }

    // An interruption costs one wait even when the secure scheme fails: the
    // plain one is tried at once after it.
    void oneWaitPerInterruption()
    {
        worker->SetBackOffStep(1);
        const qint64 mediaSize = 20000;
        const QByteArray remote = Serve(mediaSize);
        QVERIFY(server->SetRules({QJsonObject{{"tls", "refuse"}},
                                  QJsonObject{{"times", 1}, {"reset_after", 3000}}}));
        Start(mediaSize);
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.constLast().fraction, 1.0);
        const QJsonArray requests = Requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(Text(requests[0], "outcome"), QStringLiteral("reset"));
        QCOMPARE(Text(requests[1], "scheme"), QStringLiteral("http"));
        QCOMPARE(Text(requests[1], "query"), Query(2, 0, 3000));
        QCOMPARE(worker->BackOffs(), 1);
        QCOMPARE(ReadFile(LocalPath()), remote);
    }

    // The host's copy is shorter than the item and every answer ends well: a
    // few answers without a byte end the transfer as not completely uploaded.
    void aShortCopyEndsAsNotWhollyUploaded()
    {
        worker->SetBackOffStep(1);
        const QByteArray shorter = RemoteFile(0, MediaSize / 2);
        QVERIFY(server->AddMedia(lid, cid, Name(), shorter));
        Start(MediaSize);
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.constLast().status, SDownloader::NotWhollyUploaded);
        QVERIFY(reports.constLast().fraction < 1);
        QVERIFY2(Requests().size() <= 4, qPrintable(QString::number(Requests().size())));
        QCOMPARE(ReadFile(LocalPath()), shorter);
    }

    // The host's copy is longer than the item: the file stops at its size.
    void aLongerCopyStopsAtTheFullSize()
    {
        const QByteArray longer = RemoteFile(0, MediaSize + 5000);
        QVERIFY(server->AddMedia(lid, cid, Name(), longer));
        Start(MediaSize);
        QTRY_VERIFY(!worker->Busy());
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.constLast().fraction, 1.0);
        QCOMPARE(ReadFile(LocalPath()), longer.left(MediaFile::HeaderLength(0) + MediaSize));
        QCOMPARE(Requests().size(), 1);
    }

    // A host that keeps switching hosts never sends a byte: after a bounded
    // number of switches the transfer ends as having no host to offer.
    void endlessHostSwitchesEnd()
    {
        Serve(MediaSize);
        QVERIFY(server->SetRule({{"status", 302}}));
        Start(MediaSize);
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.constLast().status, SDownloader::NoHostLeft);
        QVERIFY2(Requests().size() <= 11, qPrintable(QString::number(Requests().size())));
    }

    void aRefusalEndsWithItsStatus()
    {
        Serve(MediaSize);
        QVERIFY(server->SetRule({{"status", 404}}));
        Start(MediaSize);
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.constLast().status, 404);
        QCOMPARE(reports.constLast().detail, 0);
        QCOMPARE(reports.constLast().fraction, 0.0);
        QCOMPARE(Requests().size(), 1);
    }

    void tooLittleSpaceNeverStarts()
    {
        const QString point = MountSmallVolume(256);
        if (point.isEmpty())
            QSKIP("needs root to mount a small tmpfs");
        Start(10 * 1024 * 1024, QDir(point).filePath(Name()));
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].status, SDownloader::NoSpace);
        QCOMPARE(reports[0].detail, 0);
        QCOMPARE(Requests().size(), 0);
    }

    // The volume fills up while the host pauses after the first bytes.
    void aFailedWriteEndsWithoutRetrying()
    {
        const QString volumePath = MountSmallVolume(256);
        if (volumePath.isEmpty())
            QSKIP("needs root to mount a small tmpfs");
        const qint64 mediaSize = 100000;
        Serve(mediaSize);
        QVERIFY(server->SetRule({{"pause_after", 1000}, {"pause_seconds", 3}}));
        const QString path = QDir(volumePath).filePath(Name());
        Start(mediaSize, path);
        QTRY_COMPARE(QFileInfo(path).size(), qint64(1000));
        QVERIFY(volume.Fill());
        QTRY_VERIFY_WITH_TIMEOUT(Ended(), WithoutBackOffMs);
        QCOMPARE(reports.constLast().status, SDownloader::CannotWrite);
        QCOMPARE(reports.constLast().detail, int(QFileDevice::ResourceError));
        QCOMPARE(Requests().size(), 1);
    }

    void aFileOfANewerFormatIsLeftAlone()
    {
        Serve(MediaSize);
        QByteArray newer(500, 'n');
        newer[0] = 7;
        QVERIFY(WriteFile(LocalPath(), newer));
        Start(MediaSize);
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].status, SDownloader::CannotOpen);
        QCOMPARE(reports[0].detail, 0);
        QCOMPARE(Requests().size(), 0);
        QCOMPARE(ReadFile(LocalPath()), newer);
    }

    void aFileThatCannotBeOpenedReportsItsError()
    {
        Start(MediaSize, QDir(folder->path()).filePath(QStringLiteral("missing/") + Name()));
        QTRY_VERIFY(Ended());
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].status, SDownloader::CannotOpen);
        QCOMPARE(reports[0].detail, int(QFileDevice::OpenError));
        QCOMPARE(Requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDownloadWorker)
#include "test_download_worker.moc"
