#include "test_engine_harness.h"

// Steering a playing item: pause and seek, the saved position, and stops at
// every stage of a play.
class TestEngineControl : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Requests of partly present files go to a closed local port.
        qputenv("MARENDO_CDN_PATTERN", "http://127.0.0.1:9/dl%1");
    }

    void pausedSeekShowsExactlyOnePicture()
    {
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("long.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 2, Patience(20000));
        QVERIFY(!engine.decoder->Toggle(0));
        QTest::qWait(1500);  // the queue fills up and the pictures stop
        const int before = engine.codes.size();
        QTest::qWait(500);
        QCOMPARE(engine.codes.size(), before);

        engine.decoder->Seek(30, 0);
        QTRY_COMPARE_WITH_TIMEOUT(engine.codes.size(), before + 1, Patience(10000));
        QCOMPARE(engine.LastCode(), 30 * 25);  // the key frame at 30 s
        QTest::qWait(1500);
        QCOMPARE(engine.codes.size(), before + 1);
        // The first sound after the seek starts with the audio frame that
        // covers 30 s, which may begin a little before it.
        const int first = engine.afterSeek.indexOf(true);
        QVERIFY(first >= 0);
        QVERIFY(qAbs(engine.seconds[first] - 30) <= 1);

        // Playing on continues from there.
        QVERIFY(engine.decoder->Toggle(-1));
        QTRY_VERIFY_WITH_TIMEOUT(engine.codes.size() > before + 20, Patience(10000));
        QVERIFY(engine.LastCode() > 30 * 25);
        QVERIFY(engine.errors.isEmpty());
    }

    void seekLandsOnTheSecondAskedFor_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("paused");
        // sparse.mave has key frames at 0, 5 and 10 s only.
        QTest::newRow("between key frames, paused") << 3 << 0 << true;
        QTest::newRow("between key frames, playing") << 7 << 0 << false;
        QTest::newRow("backward, as the Left key asks") << 8 << 1 << true;
        QTest::newRow("forward, as the Right key asks") << 4 << 16 << true;
        QTest::newRow("after the last key frame") << 11 << 0 << true;
        QTest::newRow("on a key frame") << 10 << 0 << false;
    }

    // A seek shows the picture of the second asked for, and the sound and
    // the positions go on from there; paused, exactly that one picture shows.
    void seekLandsOnTheSecondAskedFor()
    {
        QFETCH(int, target);
        QFETCH(int, flags);
        QFETCH(bool, paused);
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("sparse.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        if (paused) {
            QVERIFY(!engine.decoder->Toggle(0));
            QTest::qWait(1000);
        }
        const int before = engine.codes.size();
        engine.decoder->Seek(target, flags);
        QTRY_VERIFY_WITH_TIMEOUT(engine.afterSeek.contains(true), Patience(10000));
        const int first = engine.afterSeek.indexOf(true);
        QCOMPARE(engine.seconds[first], target);
        // The pictures after the seek start at the target's picture.
        QTRY_VERIFY_WITH_TIMEOUT(engine.codes.mid(before).contains(target * 25), Patience(10000));
        const QVector<int> after = engine.codes.mid(engine.codes.indexOf(target * 25, before));
        if (paused) {
            QTest::qWait(1000);
            QCOMPARE(engine.codes.size(), before + 1);
            QVERIFY(engine.decoder->Toggle(1));
        }
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(30000));
        const QVector<int> played = engine.codes.mid(engine.codes.indexOf(target * 25, before), 20);
        for (int i = 1; i < played.size(); ++i)
            QVERIFY2(played[i] == played[i - 1] + 1, qPrintable(CodeList(played)));
        QVERIFY(!after.isEmpty());
        QVERIFY(engine.errors.isEmpty());
    }

    void seekWhilePlayingMovesThePosition()
    {
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("long.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        engine.decoder->Seek(50, 0);
        QTRY_VERIFY_WITH_TIMEOUT(engine.afterSeek.contains(true), Patience(10000));
        QVERIFY(qAbs(engine.seconds[engine.afterSeek.indexOf(true)] - 50) <= 1);
        QTRY_VERIFY_WITH_TIMEOUT(engine.LastCode() >= (50 * 25) % 1024, Patience(10000));
        // Beyond the end of the downloaded part (here the media's end) a seek is ignored.
        engine.afterSeek.clear();
        engine.seconds.clear();
        engine.decoder->Seek(61, 0);
        QTest::qWait(1000);
        QVERIFY(!engine.afterSeek.contains(true));
        QVERIFY(engine.errors.isEmpty());
    }

    void audioOnlySeekKeepsTruePositions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("AAC in MP4") << QStringLiteral("audio.mave");
        QTest::newRow("MP3") << QStringLiteral("mp3.mave");
        QTest::newRow("FLAC") << QStringLiteral("flac.mave");
    }

    // After a seek the positions go on from the second asked for, whatever
    // the container keeps its timing in, and stay inside the item.
    void audioOnlySeekKeepsTruePositions()
    {
        QFETCH(QString, name);
        EngineHarness engine;
        engine.Play(engine.Install(name));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        engine.decoder->Seek(5, 0);
        QTRY_VERIFY2_WITH_TIMEOUT(engine.Count(-2) == 1, qPrintable(CodeList(engine.seconds)), Patience(30000));
        const int first = engine.afterSeek.indexOf(true);
        QVERIFY(first >= 0);
        const QVector<int> after = engine.seconds.mid(first, engine.seconds.indexOf(-2) - first);
        QVERIFY2(after.first() == 5, qPrintable(CodeList(after)));
        for (int i = 1; i < after.size(); ++i)
            QVERIFY2(after[i] == after[i - 1] + 1, qPrintable(CodeList(after)));
        QVERIFY2(after.last() == 9 || after.last() == 10, qPrintable(CodeList(after)));
        for (int second : engine.seconds)
            QVERIFY2(second >= -2 && second <= 10, qPrintable(CodeList(engine.seconds)));
        QVERIFY(engine.errors.isEmpty());
    }

    void resumesAtTheSavedPosition()
    {
        EngineHarness engine;
        engine.config->continuePlayback = true;
        const MediaItem item = engine.Install(QStringLiteral("long.mave"));
        engine.SavePosition(item.id, 20);
        engine.Play(item, 640);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.codes.isEmpty(), Patience(20000));
        QCOMPARE(engine.codes.first(), 20 * 25);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 0, Patience(10000));
        QCOMPARE(engine.seconds.first(), -1);
        QVERIFY2(qAbs(engine.seconds[1] - 20) <= 1, qPrintable(QString::number(engine.seconds[1])));
        QVERIFY(engine.afterSeek[1]);
        QVERIFY(engine.errors.isEmpty());
    }

    void savedPositionNearTheEndStartsAtZero()
    {
        EngineHarness engine;
        engine.config->continuePlayback = true;
        const MediaItem item = engine.Install(QStringLiteral("long.mave"));
        engine.SavePosition(item.id, 30);  // exactly 30 s before the end
        engine.Play(item, 640);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.codes.isEmpty(), Patience(20000));
        QCOMPARE(engine.codes.first(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 0, Patience(10000));
        QCOMPARE(engine.seconds.mid(0, 2), (QVector<int>{-1, 0}));
    }

    void savedPositionIsIgnoredWhenContinuingIsOff()
    {
        EngineHarness engine;
        engine.config->continuePlayback = false;
        const MediaItem item = engine.Install(QStringLiteral("long.mave"));
        engine.SavePosition(item.id, 20);
        engine.Play(item, 640);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.codes.isEmpty(), Patience(20000));
        QCOMPARE(engine.codes.first(), 0);
    }

    void stopWhileWaitingForTheHeaderIsQuiet()
    {
        EngineHarness engine;
        // 100 bytes: not even a header, so the play waits for the fetcher.
        engine.Play(engine.Install(QStringLiteral("av.mave"), 100));
        QTRY_VERIFY_WITH_TIMEOUT(!engine.loadings.isEmpty(), Patience(20000));
        QVERIFY(engine.started.isEmpty());
        engine.decoder->Stop(false);
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QCOMPARE(engine.started.size(), 1);
        QVERIFY(engine.errors.isEmpty());
    }

    void stopWhileBufferingIsQuiet()
    {
        EngineHarness engine;
        // 40 % of the file: the reads wait for the missing bytes.
        const qint64 part = QFileInfo(TestMedia::Path(QStringLiteral("av.mave"))).size() * 4 / 10;
        engine.Play(engine.Install(QStringLiteral("av.mave"), part));
        QTRY_VERIFY_WITH_TIMEOUT(engine.loadings.size() > 3, Patience(20000));
        QVERIFY(!engine.loadings.contains(1.0));
        engine.decoder->Stop(false);
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QCOMPARE(engine.started.size(), 1);
        QVERIFY(engine.errors.isEmpty());
    }

    void stopWhilePausedWithAFullQueueIsQuiet()
    {
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("av.mave")));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QVERIFY(!engine.decoder->Toggle(0));
        QTest::qWait(1000);
        engine.decoder->Stop(false);
        QVERIFY(!engine.decoder->Toggle(1));  // nothing plays after a stop
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_COMPARE_WITH_TIMEOUT(engine.started.size(), 2, Patience(20000));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Count(-2) == 1, Patience(20000));
        QVERIFY(engine.errors.isEmpty());
    }

    void stopCancelsAPlayQueuedBeforeIt()
    {
        EngineHarness engine;
        const MediaItem first = engine.Install(QStringLiteral("av.mave"));
        const MediaItem second = engine.Install(QStringLiteral("stereo48.mave"));
        engine.Play(first);
        engine.Play(second, 640);
        engine.decoder->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(engine.decoder->PendingPlays(), 0, Patience(20000));
        QTest::qWait(500);
        QVERIFY(engine.codes.isEmpty());
        QVERIFY(engine.errors.isEmpty());
    }

    // A seek asked for as soon as the item is open finds the picture thread
    // busy with the first pictures; it still lands on the second asked for,
    // and several seeks in a row land on the last.
    void seeksDuringTheStartLandOnTheLast()
    {
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("sparse.mave")), 640);
        QTRY_COMPARE_WITH_TIMEOUT(engine.started.size(), 1, Patience(20000));
        engine.decoder->Seek(3, 0);
        engine.decoder->Seek(9, 0);
        engine.decoder->Seek(7, 0);
        QTRY_VERIFY_WITH_TIMEOUT(engine.codes.contains(7 * 25), Patience(10000));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 8, Patience(10000));
        const int landed = engine.codes.indexOf(7 * 25);
        const QVector<int> played = engine.codes.mid(landed, 20);
        for (int i = 1; i < played.size(); ++i)
            QVERIFY2(played[i] == played[i - 1] + 1, qPrintable(CodeList(played)));
        // The positions after the last seek start on its second.
        const int first = engine.afterSeek.lastIndexOf(true);
        QCOMPARE(engine.seconds[first], 7);
        QVERIFY(engine.errors.isEmpty());
    }

    // A stop or the end of the thread while the picture thread decodes the
    // first pictures returns, and the next item plays.
    void stopWhileThePicturesDecodeIsQuiet()
    {
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("long.mave")), 640);
        QTRY_COMPARE_WITH_TIMEOUT(engine.started.size(), 1, Patience(20000));
        engine.decoder->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(engine.decoder->PendingPlays(), 0, Patience(20000));
        const int shown = engine.codes.size();
        engine.Play(engine.Install(QStringLiteral("sparse.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QVERIFY(engine.codes.size() > shown);
        QCOMPARE(engine.codes.at(shown), 0);  // nothing of the stopped item came after it
        engine.decoder->Stop(false);
        engine.Play(engine.Install(QStringLiteral("long.mave")), 640);
        QTRY_COMPARE_WITH_TIMEOUT(engine.started.size(), 3, Patience(20000));
        engine.decoder->Stop(true);
        QVERIFY(engine.decoder->isFinished());
        QVERIFY(engine.errors.isEmpty());
    }

    void endingTheThreadWhilePlayingReturns()
    {
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("av.mave")));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        engine.decoder->Stop(true);
        QVERIFY(engine.decoder->isFinished());
        QVERIFY(engine.errors.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEngineControl)
#include "test_engine_control.moc"
