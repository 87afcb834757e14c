#include "library/JsonRead.h"
#include "net/BuildSettings.h"
#include "support/CourseServer.h"
#include "support/SmallVolume.h"
#include "test_engine_harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

// The on-demand fetcher against a content host that misbehaves: every item
// still ends either as exactly the host's bytes or with a clear error, and
// never with a request loop.
class TestEngineFetchHostile : public QObject {
    Q_OBJECT

    std::unique_ptr<CourseServer> server;
    std::unique_ptr<EngineHarness> engine;
    const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
    const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");

    static QByteArray Bytes(const QString& name)
    {
        QFile file(TestMedia::Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Puts remote on the host as the item's file; the item's size stays the
    // test media's own.
    MediaItem Serve(const QString& name, const QByteArray& remote)
    {
        MediaItem item = TestMedia::Item(name);
        if (!server->AddMedia(lid, cid, MediaFile::FileName(item.id, false), remote))
            qFatal("the course server does not take the media file");
        return item;
    }

    // The item's file in folder, by default the course folder.
    QString LocalPath(const MediaItem& item, const QString& folder = QString()) const
    {
        return QDir(folder.isEmpty() ? engine->course.path() : folder).filePath(MediaFile::FileName(item.id, false));
    }

    QByteArray Local(const MediaItem& item) const
    {
        QFile file(LocalPath(item));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString RemoteBase() const
    {
        return QStringLiteral(".") + BuildSettings::CdnDomain() + QLatin1Char('/') + JsonRead::IdHex(lid)
            + QLatin1Char('/') + JsonRead::IdHex(cid) + QLatin1Char('/');
    }

    // Plays the item from an empty local file in folder (by default the
    // course folder, which the decoder must have been given).
    void Play(const MediaItem& item, const QString& folder = QString())
    {
        QFile empty(LocalPath(item, folder));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        engine->Play(item, 640);
    }

    int RequestCount() const { return server->Requests().size(); }

private slots:
    void initTestCase()
    {
        server = std::make_unique<CourseServer>();
        QVERIFY2(server->Start(), qPrintable(server->Error()));
    }

    void cleanupTestCase() { server.reset(); }

    void init()
    {
        QVERIFY(server->Reset());
        engine = std::make_unique<EngineHarness>();
        engine->decoder->Course(QDir(engine->course.path()), RemoteBase());
    }

    void cleanup() { engine.reset(); }

    // Every answer ends with a network error after its last byte (a chunked
    // body without its closing chunk): the file is whole after the first, and
    // nothing more is asked while the item plays on.
    void aWholeFileIsNotAskedForAgain()
    {
        const QByteArray remote = Bytes(QStringLiteral("stereo48.mave"));
        const MediaItem item = Serve(QStringLiteral("stereo48.mave"), remote);
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"framing", "chunked-open"}}));
        Play(item);
        QTRY_COMPARE_WITH_TIMEOUT(Local(item).size(), remote.size(), Patience(20000));
        QTRY_VERIFY_WITH_TIMEOUT(engine->Position() >= 2, Patience(20000));
        QCOMPARE(RequestCount(), 1);
        QVERIFY(Local(item) == remote);
        QVERIFY(engine->errors.isEmpty());
    }

    // The first answer brings less than a header, then pauses: the header is
    // read only once all of it is in the file.
    void aShortFirstAnswerWaitsForTheWholeHeader()
    {
        const QByteArray remote = Bytes(QStringLiteral("stereo48.mave"));
        const MediaItem item = Serve(QStringLiteral("stereo48.mave"), remote);
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"pause_after", 100}, {"pause_seconds", 2}, {"times", 1}}));
        Play(item);
        QTRY_VERIFY_WITH_TIMEOUT(engine->Count(-2) == 1 || !engine->errors.isEmpty(), Patience(30000));
        QCOMPARE(engine->errors.size(), 0);
        QVERIFY(Local(item) == remote);
    }

    // Every answer ends well, but the host's copy is half the item: a few
    // answers without a byte end the item as not completely uploaded, and no
    // network error is shown on the way.
    void aShortCopyEndsAsNotWhollyUploaded()
    {
        const QByteArray whole = Bytes(QStringLiteral("stereo48.mave"));
        const MediaItem item = Serve(QStringLiteral("stereo48.mave"), whole.left(whole.size() / 2));
        Play(item);
        QTRY_COMPARE_WITH_TIMEOUT(engine->errors.size(), 1, Patience(30000));
        QCOMPARE(engine->errors[0].kind, 582);
        QCOMPARE(engine->errors[0].code, 0);
        QVERIFY2(RequestCount() <= 11, qPrintable(QString::number(RequestCount())));
        QVERIFY(Local(item) == whole.left(whole.size() / 2));
        QVERIFY(engine->statuses.isEmpty());
    }

    // The host's copy is longer than the item: the file stops at its full
    // size and plays to its end.
    void aLongerCopyStopsAtTheFullSize()
    {
        const QByteArray whole = Bytes(QStringLiteral("stereo48.mave"));
        const MediaItem item = Serve(QStringLiteral("stereo48.mave"), whole + QByteArray(300000, '\x5a'));
        Play(item);
        QTRY_VERIFY_WITH_TIMEOUT(engine->Count(-2) == 1 || !engine->errors.isEmpty(), Patience(30000));
        QCOMPARE(engine->errors.size(), 0);
        QVERIFY(Local(item) == whole);
        QCOMPARE(RequestCount(), 1);
    }

    // The volume fills up while the host pauses: the item ends with kind 13,
    // whose code is 0 (a write failure carries no file error number).
    void aFailedWriteIsKind13WithCode0()
    {
        const QString small = QDir(engine->course.path()).filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(small));
        SmallVolume volume;
        if (!volume.Mount(small, 256))
            QSKIP(qPrintable(volume.Why()));
        const QByteArray remote = Bytes(QStringLiteral("stereo48.mave"));
        const MediaItem item = Serve(QStringLiteral("stereo48.mave"), remote);
        // A whole page at the pause: the next write gets no byte in and fails
        // with the volume's error.
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"pause_after", 4096}, {"pause_seconds", 3}}));
        engine->decoder->Course(QDir(small), RemoteBase());
        Play(item, small);
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(LocalPath(item, small)).size(), qint64(4096), Patience(20000));
        QVERIFY(volume.Fill());
        QTRY_COMPARE_WITH_TIMEOUT(engine->errors.size(), 1, Patience(20000));
        QCOMPARE(engine->errors[0].kind, 13);
        QCOMPARE(engine->errors[0].code, 0);
        engine->decoder->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(engine->decoder->PendingPlays(), 0, Patience(20000));
    }
};

QTEST_GUILESS_MAIN(TestEngineFetchHostile)
#include "test_engine_fetch_hostile.moc"
