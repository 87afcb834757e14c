#include "playback/VideoGraph.h"
#include "test_engine_harness.h"

#include <numeric>

// Whole items played from complete local files: pictures, sound, positions
// and the end of the media.
class TestEnginePlay : public QObject {
    Q_OBJECT

private slots:
    void avItemPaintsAdvancingFramesAndSoundsItsTone()
    {
        EngineHarness engine;
        SinkRecorder recorder;
        recorder.Start();
        engine.Play(engine.Install(QStringLiteral("av.mave")));
        QTRY_COMPARE_WITH_TIMEOUT(engine.started.size(), 1, Patience(20000));
        QCOMPARE(engine.started[0], QSize(1280, 720));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 3, Patience(20000));
        const QVector<double> sound = recorder.Stop();
        QVERIFY(engine.errors.isEmpty());

        QCOMPARE(engine.seconds.first(), -1);
        QCOMPARE(engine.downloaded, QVector<int>{10});
        QCOMPARE(engine.frameSize, QSize(1280, 720));
        QVERIFY2(engine.codes.size() >= 20, qPrintable(QString::number(engine.codes.size())));
        for (int i = 1; i < engine.codes.size(); ++i)
            QVERIFY2(engine.codes[i] > engine.codes[i - 1], "coded frame numbers must advance");

        QVERIFY2(SoundMeasure::AudibleSeconds(sound) > 1.5, "the tone must reach the sound server");
        QVERIFY(qAbs(SoundMeasure::Frequency(sound) - 440) < 15);
        QVERIFY(SoundMeasure::ToneShare(sound, 440) > 0.5);
    }

    void everyPictureIsShownOnceInOrderWithSound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("gpu");
        QTest::newRow("stereo, CPU drawing") << QStringLiteral("stereo48.mave") << false;
        QTest::newRow("stereo, GPU drawing") << QStringLiteral("stereo48.mave") << true;
        QTest::newRow("mono 44.1 kHz, CPU drawing") << QStringLiteral("mono44.mave") << false;
        // Decoders that hand out frames several packets after the packets
        // that made them, or several at once.
        QTest::newRow("AV1, CPU drawing") << QStringLiteral("av1.mave") << false;
        QTest::newRow("AV1, GPU drawing") << QStringLiteral("av1.mave") << true;
        QTest::newRow("VP9 with Opus in WebM") << QStringLiteral("vp9.mave") << false;
        QTest::newRow("HEVC") << QStringLiteral("hevc.mave") << false;
    }

    // A light item at 1.0x: the decoder keeps up easily, so nothing may be
    // thinned out. Its 100 pictures arrive once each, in order, then the
    // first one again as the item rests at its start.
    void everyPictureIsShownOnceInOrderWithSound()
    {
        QFETCH(QString, name);
        QFETCH(bool, gpu);
        EngineHarness engine;
        engine.config->gpu = gpu;
        engine.Play(engine.Install(name), 640);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(40000));
        QTRY_VERIFY_WITH_TIMEOUT(engine.codes.size() > 100 || engine.LastCode() == 0, Patience(10000));
        QVector<int> expected(100);
        std::iota(expected.begin(), expected.end(), 0);
        expected.append(0);
        QVERIFY2(engine.codes == expected, qPrintable(CodeList(engine.codes)));
        QVERIFY(engine.errors.isEmpty());
    }

    void completeFileReportsItsStartInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::newRow("H.264 with AAC, 720p") << QStringLiteral("av.mave") << 1280;
        QTest::newRow("AV1") << QStringLiteral("av1.mave") << 640;
        QTest::newRow("VP9 with Opus") << QStringLiteral("vp9.mave") << 640;
    }

    // The decoder may start on the first pictures while the item opens, but
    // what it reports keeps its order: the reset, then Started, then
    // positions and pictures; a complete file never waits for data (the
    // reads near its end only report that no wait is going on).
    void completeFileReportsItsStartInOrder()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        EngineHarness engine;
        QStringList events;
        Decoder* decoder = engine.decoder.get();
        QObject::connect(decoder, &Decoder::Started, &engine.context, [&] { events.append(QStringLiteral("started")); });
        QObject::connect(decoder, &Decoder::Loading, &engine.context, [&] { events.append(QStringLiteral("loading")); });
        QObject::connect(decoder, &Decoder::Paint, &engine.context, [&] { events.append(QStringLiteral("picture")); });
        QObject::connect(decoder, &Decoder::Playing, &engine.context, [&](int second) {
            events.append(second < 0 ? QStringLiteral("reset") : QStringLiteral("second"));
        });
        engine.Play(engine.Install(name), width);
        QTRY_VERIFY_WITH_TIMEOUT(engine.codes.size() >= 10 && engine.Position() >= 1, Patience(20000));
        const QString seen = events.mid(0, 12).join(QLatin1Char(' '));
        const int opened = events.indexOf(QLatin1String("started"));
        QVERIFY2(events.first() == QLatin1String("reset") && opened > 0, qPrintable(seen));
        QVERIFY2(events.indexOf(QLatin1String("second")) > opened, qPrintable(seen));
        QVERIFY2(events.indexOf(QLatin1String("picture")) > opened, qPrintable(seen));
        for (double fraction : engine.loadings)
            QCOMPARE(fraction, 1.0);
        QVERIFY(events.contains(QLatin1String("picture")) && events.contains(QLatin1String("second")));
        QCOMPARE(engine.codes.mid(0, 10), (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QVERIFY(engine.errors.isEmpty());
    }

    void resizeScalesPicturesWithTheAspectKept()
    {
        EngineHarness engine;
        engine.decoder->Resize(640, 640);
        engine.Play(engine.Install(QStringLiteral("av.mave")));
        QTRY_VERIFY_WITH_TIMEOUT(!engine.codes.isEmpty(), Patience(20000));
        QCOMPARE(engine.frameSize, QSize(640, 360));
        engine.decoder->Resize(320, 320);
        QTRY_COMPARE_WITH_TIMEOUT(engine.frameSize, QSize(320, 180), Patience(20000));
        QVERIFY(engine.codes.last() > 0);
        QVERIFY(engine.errors.isEmpty());
    }

    void gpuDrawingGetsPlanarFramesAtTheirOwnSize()
    {
        EngineHarness engine;
        engine.config->gpu = true;
        engine.decoder->Resize(320, 320);
        engine.Play(engine.Install(QStringLiteral("av.mave")));
        QTRY_VERIFY_WITH_TIMEOUT(engine.codes.size() >= 10, Patience(20000));
        engine.decoder->Resize(640, 640);
        QTest::qWait(500);
        QCOMPARE(engine.frameSize, QSize(1280, 720));
        QCOMPARE(engine.frameFormat, int(AV_PIX_FMT_YUV420P));
        for (int i = 1; i < engine.codes.size(); ++i)
            QVERIFY(engine.codes[i] > engine.codes[i - 1]);
        QVERIFY(engine.errors.isEmpty());
    }

    void rotatedVideoShowsUpright_data()
    {
        QTest::addColumn<bool>("gpu");
        QTest::newRow("CPU drawing") << false;
        QTest::newRow("GPU drawing") << true;
    }

    // A picture stored landscape and marked to be turned a quarter clockwise
    // is reported, sized and drawn as the portrait it is. The CPU surface gets
    // it turned by the graph; the GPU surface gets it as stored, told how to
    // turn it.
    void rotatedVideoShowsUpright()
    {
        QFETCH(bool, gpu);
        EngineHarness engine;
        engine.config->gpu = gpu;
        engine.turns = gpu ? 0 : 1;
        engine.decoder->Resize(640, 640);
        engine.Play(engine.Install(QStringLiteral("rotated.mave")), 640);
        QTRY_COMPARE_WITH_TIMEOUT(engine.started.size(), 1, Patience(20000));
        QCOMPARE(engine.started[0], QSize(360, 640));
        QTRY_VERIFY_WITH_TIMEOUT(engine.codes.size() >= 25, Patience(20000));
        QCOMPARE(engine.frameSize, gpu ? QSize(640, 360) : QSize(360, 640));
        QCOMPARE(engine.frameTurns, gpu ? 1 : 0);
        for (int i = 0; i < engine.codes.size(); ++i)
            QVERIFY2(engine.codes[i] == i, qPrintable(CodeList(engine.codes)));
        QVERIFY(engine.errors.isEmpty());
    }

    void scalingAlgorithmFollowsTheQuality()
    {
        QCOMPARE(VideoGraph::ScalingAlgorithm(3), "neighbor");
        QCOMPARE(VideoGraph::ScalingAlgorithm(2), "bilinear");
        QCOMPARE(VideoGraph::ScalingAlgorithm(1), "bicubic");
        QCOMPARE(VideoGraph::ScalingAlgorithm(7), "bicubic");
    }

    void endOfMediaReportsOnceAndRestsPausedAtTheStart()
    {
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(30000));
        QVERIFY(engine.seconds.contains(3));  // the sound played to its last second
        // The first picture is shown again, and the item stays paused there.
        QTRY_VERIFY_WITH_TIMEOUT(engine.codes.size() > engine.codesAtEnd && engine.LastCode() == 0, Patience(10000));
        const int shown = engine.codes.size();
        QTest::qWait(1500);
        QCOMPARE(engine.codes.size(), shown);
        QCOMPARE(engine.Count(-2), 1);
        QVERIFY(engine.errors.isEmpty());
        QVERIFY(!engine.decoder->Toggle(0));

        // Playing again starts from the beginning and ends once more.
        QVERIFY(engine.decoder->Toggle(1));
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 2, Patience(30000));
        QVERIFY(engine.errors.isEmpty());
    }

    void videoOnlyItemPlaysAtItsOwnPace()
    {
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("video.mave")));
        QTRY_COMPARE_WITH_TIMEOUT(engine.started.size(), 1, Patience(20000));
        QCOMPARE(engine.started[0], QSize(1280, 720));
        QTRY_VERIFY_WITH_TIMEOUT(engine.codes.size() >= 25, Patience(20000));
        // Paced by the clock rather than shown as fast as they decode: when
        // the 25th picture arrives the others are not far behind it.
        QVERIFY2(engine.LastCode() < 100, qPrintable(QString::number(engine.LastCode())));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 2, Patience(20000));
        for (int i = 1; i < engine.codes.size(); ++i)
            QVERIFY(engine.codes[i] > engine.codes[i - 1]);
        QVERIFY(engine.errors.isEmpty());

        // Pausing holds the pictures; playing on resumes them.
        QVERIFY(!engine.decoder->Toggle(0));
        QTest::qWait(300);
        const int paused = engine.codes.size();
        QTest::qWait(1000);
        QCOMPARE(engine.codes.size(), paused);
        QVERIFY(engine.decoder->Toggle(-1));
        QTRY_VERIFY_WITH_TIMEOUT(engine.codes.size() > paused + 10, Patience(10000));
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(30000));
        QVERIFY(engine.errors.isEmpty());
    }

    void audioOnlyItemStartsWithoutPictureAndSounds()
    {
        EngineHarness engine;
        SinkRecorder recorder;
        recorder.Start();
        engine.Play(engine.Install(QStringLiteral("audio.mave")));
        QTRY_COMPARE_WITH_TIMEOUT(engine.started.size(), 1, Patience(20000));
        QCOMPARE(engine.started[0], QSize(0, 0));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 3, Patience(20000));
        const QVector<double> sound = recorder.Stop();
        QVERIFY(engine.codes.isEmpty());
        QVERIFY(SoundMeasure::AudibleSeconds(sound) > 1.5);
        QVERIFY(qAbs(SoundMeasure::Frequency(sound) - 440) < 15);
        QVERIFY(engine.errors.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEnginePlay)
#include "test_engine_play.moc"
