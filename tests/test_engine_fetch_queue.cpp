#include "downloads/DownloadQueue.h"
#include "library/JsonRead.h"
#include "net/BuildSettings.h"
#include "support/CourseServer.h"
#include "test_engine_harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

// One writer per media file: the scheduled queue never works on the item
// that plays, however it is resumed, and the file the fetcher finishes is
// exactly the host's.
class TestEngineFetchQueue : public QObject {
    Q_OBJECT

    std::unique_ptr<CourseServer> server;
    std::unique_ptr<EngineHarness> engine;
    std::unique_ptr<DownloadQueue> queue;
    const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
    const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");
    const QString name = QStringLiteral("big.mave");
    MediaItem item;
    QByteArray expected;

    QString LocalPath() const
    {
        return QDir(engine->course.path()).filePath(MediaFile::FileName(item.id, false));
    }

    qint64 LocalSize() const { return QFileInfo(LocalPath()).size(); }

    QByteArray Local() const
    {
        QFile file(LocalPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Requests of the worker: its query starts with the retry count.
    int WorkerRequests() const
    {
        int count = 0;
        for (const QJsonValue& request : server->Requests())
            count += request.toObject().value("query").toString().startsWith(QLatin1String("r="));
        return count;
    }

    void AddCourseRow()
    {
        QSqlQuery insert;
        insert.prepare(QStringLiteral("INSERT INTO courses (lid, cid, path) VALUES (?, ?, ?)"));
        insert.addBindValue(lid);
        insert.addBindValue(cid);
        insert.addBindValue(engine->course.path());
        QVERIFY(insert.exec());
    }

private slots:
    void init()
    {
        server = std::make_unique<CourseServer>();
        QVERIFY2(server->Start(), qPrintable(server->Error()));
        item = TestMedia::Item(name);
        QVERIFY(server->AddMediaFile(lid, cid, MediaFile::FileName(item.id, false), TestMedia::Path(name)));
        QFile source(TestMedia::Path(name));
        QVERIFY(source.open(QIODevice::ReadOnly));
        expected = source.readAll();

        engine = std::make_unique<EngineHarness>();
        // Playing starts after 1 MiB, long before the file is whole.
        engine->config->cache = 1;
        engine->decoder->Course(QDir(engine->course.path()),
                                QStringLiteral(".") + BuildSettings::CdnDomain() + QLatin1Char('/')
                                    + JsonRead::IdHex(lid) + QLatin1Char('/') + JsonRead::IdHex(cid)
                                    + QLatin1Char('/'));
        AddCourseRow();
        // Inside the night window from 1 to 6.
        queue = std::make_unique<DownloadQueue>([] { return QDateTime(QDate(2024, 1, 16), QTime(3, 0)); });
        queue->SetWindow(1, 6);
        QVERIFY(queue->WindowOpen());
    }

    void cleanup()
    {
        queue.reset();
        engine.reset();
        server.reset();
    }

    // The queue fetches the item until it is activated; while it plays the
    // user resumes the queue with the pause button. Only the fetcher writes
    // until the item is left, then the queue finds the file whole.
    void resumingTheQueueLeavesThePlayingItemAlone()
    {
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"rate", 1000000}}));
        queue->Add(lid, cid, item.id, false, item.size[0], QStringLiteral("Item"));
        QTRY_VERIFY_WITH_TIMEOUT(LocalSize() > 200000, Patience(20000));

        // Item activation: the queue lets go of the file before playback opens it.
        queue->SetPaused(true, item.id);
        QVERIFY(!queue->Worker().Busy());
        const int byWorker = WorkerRequests();
        engine->Play(item, 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine->Position() >= 1, Patience(20000));
        QVERIFY(LocalSize() < expected.size());

        // The pause button while the item plays.
        queue->SetPaused(false);
        QVERIFY(!queue->Paused());
        QTRY_COMPARE_WITH_TIMEOUT(LocalSize(), qint64(expected.size()), Patience(60000));
        QVERIFY(Local() == expected);
        QCOMPARE(WorkerRequests(), byWorker);
        QVERIFY(engine->errors.isEmpty());

        // Leaving the item: the queue may take the file again, and finds it whole.
        engine->decoder->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(engine->decoder->PendingPlays(), 0, Patience(30000));
        queue->SetPlaying(QByteArray());
        queue->SetPaused(false);
        QTRY_VERIFY_WITH_TIMEOUT(queue->Rows().isEmpty(), Patience(20000));
        QCOMPARE(WorkerRequests(), byWorker);
        QVERIFY(Local() == expected);
    }
};

QTEST_GUILESS_MAIN(TestEngineFetchQueue)
#include "test_engine_fetch_queue.moc"
