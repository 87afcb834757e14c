/*
 * Plays one large media file through a real Decoder while it is fetched from a CourseServer, and
 * compares the local file with the source byte for byte. Server, decoder and item are set up once
 * and shared by the tests; before each test the server is reset and the local file removed. A test
 * sets a rule for how the server misbehaves, plays, waits on the file size or an error, and lets
 * the play end before it reads the contents. The server's request log then shows which offsets
 * were asked for.
 */
#include "app/config/Config.h"
#include "library/JsonRead.h"
#include "net/BuildSettings.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "store/Database.h"
#include "support/CourseServer.h"
#include "support/TestEnv.h"
#include "support/TestMedia.h"

#include <QtTest>
#include <memory>

// A 10 MB media file fetched while it plays ends with exactly the server's
// bytes, however the transfer is interrupted.
class TestEngineFetchReliability : public QObject {
    Q_OBJECT

    TestEnv env;
    std::unique_ptr<Config> config;
    std::unique_ptr<CourseServer> server;
    std::unique_ptr<Decoder> decoder;
    QTemporaryDir folder;
    const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
    const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");
    const QString name = QStringLiteral("big.mave");
    QByteArray expected;
    MediaItem item;

    QString LocalPath() const { return QDir(folder.path()).filePath(MediaFile::FileName(item.id, false)); }
    qint64 LocalSize() const { return QFileInfo(LocalPath()).size(); }

    QByteArray Local() const
    {
        QFile file(LocalPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // 300001 bytes of a version 1 file the host no longer has.
    bool WriteOlderPartialCopy() const
    {
        QFile partial(LocalPath());
        return partial.open(QIODevice::WriteOnly)
            && partial.write(QByteArray(1, '\x01') + QByteArray(300000, 'x')) == 300001;
    }

    // The kinds of the decoder's errors, taken on this thread: the decoder
    // emits from its own, and a spy would append there while the test reads.
    class ErrorKinds : public QList<int> {
    public:
        // The context object belongs to the thread that creates this list, so the decoder's
        // signals are queued and append runs in that thread's event loop. Errors therefore show up
        // only while a test waits. As a member, context is destroyed before the list itself, which
        // cuts the connection before append could reach a dead list.
        explicit ErrorKinds(Decoder& decoder)
        {
            QObject::connect(&decoder, &Decoder::Error, &context,
                             [this](int kind, int, const QString&) { append(kind); });
        }

    private:
        QObject context;
    };

    // Stop alone does not mean the play is over. Waiting for PendingPlays to reach 0 keeps a late
    // write from changing the file while a test measures or compares it.
    void StopAndSettle()
    {
        decoder->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(decoder->PendingPlays(), 0, 30000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(OpenDatabase());
        config = std::make_unique<Config>();
        config->continuePlayback = false;
        server = std::make_unique<CourseServer>();
        QVERIFY2(server->Start(), qPrintable(server->Error()));
        item = TestMedia::Item(name);
        // Mask 1 names host 0 alone, so a host-switch answer leaves no other host to turn to.
        item.cdn[0] = 1;
        QVERIFY(server->AddMediaFile(lid, cid, MediaFile::FileName(item.id, false), TestMedia::Path(name)));
        QFile source(TestMedia::Path(name));
        QVERIFY(source.open(QIODevice::ReadOnly));
        expected = source.readAll();
        // The tests below depend on this size: with a reset every 1000000 bytes, more than 9000000
        // bytes need at least ten requests, and the stop after 2000000 bytes must fall well inside
        // the file.
        QVERIFY(expected.size() > 9000000);
        decoder = std::make_unique<Decoder>();
        decoder->Course(QDir(folder.path()), QStringLiteral(".") + BuildSettings::CdnDomain() + QLatin1Char('/')
                                                 + JsonRead::IdHex(lid) + QLatin1Char('/') + JsonRead::IdHex(cid)
                                                 + QLatin1Char('/'));
    }

    void cleanupTestCase()
    {
        // The decoder goes before the server, so no play is left fetching from a server that is
        // gone.
        decoder->Stop(true);
        decoder.reset();
        server.reset();
    }

    void init()
    {
        // The tests check exact request counts and positions in the log, so rules and requests of
        // an earlier test must not carry over.
        QVERIFY(server->Reset());
        QFile::remove(LocalPath());
    }

    void fetchedWhilePlaying()
    {
        ErrorKinds errors(*decoder);
        decoder->Play(item, nullptr);
        // The size only tells when the transfer is done; whether the bytes are right is checked
        // after the play has settled.
        QTRY_COMPARE_WITH_TIMEOUT(LocalSize(), qint64(expected.size()), 60000);
        StopAndSettle();
        QVERIFY(errors.isEmpty());
        QVERIFY(Local() == expected);
    }

    void resetEveryMegabyte()
    {
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"reset_every", 1000000}}));
        decoder->Play(item, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(LocalSize(), qint64(expected.size()), 120000);
        StopAndSettle();
        QVERIFY(Local() == expected);
        QVERIFY2(server->Requests().size() >= 10, "every megabyte took a request of its own");
    }

    void stoppedAndResumedFromThePresentSize()
    {
        // The rate slows only the first request, which leaves time to stop partway; the second
        // play fetches the rest at full speed.
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"rate", 2000000}, {"times", 1}}));
        decoder->Play(item, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(LocalSize() > 2000000, 60000);
        StopAndSettle();
        // Taken after settling, as this exact number must appear as the offset of the next play's
        // request.
        const qint64 stoppedAt = LocalSize();
        QVERIFY(stoppedAt < expected.size());
        QVERIFY(Local() == expected.left(stoppedAt));

        decoder->Play(item, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(LocalSize(), qint64(expected.size()), 60000);
        StopAndSettle();
        QVERIFY(Local() == expected);
        bool resumed = false;
        // The closing & makes the match exact: without it, an offset of 2100000 would also match
        // bytes=21000005.
        for (const QJsonValue& request : server->Requests())
            resumed |= request.toObject().value("query").toString().contains(QStringLiteral("bytes=%1&").arg(stoppedAt));
        QVERIFY2(resumed, "the second play asked for the rest from the present size");
    }

    void startOverWhenTheHostAsks()
    {
        // A partial file of an older copy: the host answers 500 and the file is fetched anew.
        QVERIFY(WriteOlderPartialCopy());
        // Only the first request is refused. The size alone could not show that the old bytes were
        // dropped, so the contents are compared and the log must show offset 300001 followed by 0.
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"status", 500}, {"times", 1}}));
        decoder->Play(item, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(LocalSize(), qint64(expected.size()), 60000);
        StopAndSettle();
        QVERIFY(Local() == expected);
        const QJsonArray requests = server->Requests();
        QVERIFY(requests.size() >= 2);
        QVERIFY(requests.at(0).toObject().value("query").toString().contains(QStringLiteral("bytes=300001&")));
        QVERIFY(requests.at(1).toObject().value("query").toString().contains(QStringLiteral("bytes=0&")));
        QVERIFY(requests.at(1).toObject().value("query").toString().contains(QStringLiteral("f=3&")));
    }

    // A host that answers 500 to the fresh copy too refuses the file: the
    // item ends with that status instead of asking again at once for ever.
    void aFreshCopyRefusedAgainEndsThePlay()
    {
        QVERIFY(WriteOlderPartialCopy());
        // Without a times entry the rule holds for every request, so the fresh copy from byte 0 is
        // refused as well.
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"status", 500}}));
        ErrorKinds errors(*decoder);
        decoder->Play(item, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 30000);
        QCOMPARE(errors.first(), 500);
        // No Stop is called here: the play has to end by itself after the error.
        QTRY_COMPARE_WITH_TIMEOUT(decoder->PendingPlays(), 0, 30000);
        const QJsonArray requests = server->Requests();
        QCOMPARE(requests.size(), 2);
        QVERIFY(requests.at(0).toObject().value("query").toString().contains(QStringLiteral("bytes=300001&")));
        QVERIFY(requests.at(1).toObject().value("query").toString().contains(QStringLiteral("bytes=0&")));
        // The 300001 old bytes are gone and nothing of the refused answers was written. A missing
        // file would give size 0 too.
        QCOMPARE(LocalSize(), qint64(0));
    }

    // The 302 removes the single host, so the item ends with 580 and, as the log shows, the same
    // host is not asked a second time.
    void hostSwitchAnswerFromTheOnlyHostLeavesNone()
    {
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"status", 302}}));
        ErrorKinds errors(*decoder);
        decoder->Play(item, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 30000);
        QCOMPARE(errors.first(), 580);
        QTRY_COMPARE_WITH_TIMEOUT(decoder->PendingPlays(), 0, 30000);
        QCOMPARE(server->Requests().size(), 1);
    }
};

QTEST_MAIN(TestEngineFetchReliability)
#include "test_engine_fetch_reliability.moc"
