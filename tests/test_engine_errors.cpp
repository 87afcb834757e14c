#include "test_engine_harness.h"

#include <cerrno>

extern "C" {
#include <libavutil/error.h>
}

// Files that cannot be played end their play with their error kind, once,
// without crashing or hanging, and the next item plays.
class TestEngineErrors : public QObject {
    Q_OBJECT

    // Plays a file and waits for the play to end with an error or to reach
    // the end of its media; then checks that a good item still plays.
    static void PlayBroken(EngineHarness& engine, const QString& name)
    {
        engine.Play(engine.Install(name));
        QTRY_VERIFY_WITH_TIMEOUT(!engine.errors.isEmpty() || engine.Count(-2) > 0, Patience(30000));
        QTest::qWait(300);
        QVERIFY(engine.errors.size() <= 1);
    }

    static void NextItemPlays(EngineHarness& engine)
    {
        engine.decoder->Stop(false);
        engine.Clear();
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QVERIFY(engine.errors.isEmpty());
    }

private slots:
    void initTestCase()
    {
        qputenv("MARENDO_CDN_PATTERN", "http://127.0.0.1:9/dl%1");
    }

    void newerFileVersionIsRefused()
    {
        EngineHarness engine;
        PlayBroken(engine, QStringLiteral("v4.mave"));
        QCOMPARE(engine.errors.size(), 1);
        QCOMPARE(engine.errors[0].kind, 581);
        QVERIFY(engine.started.isEmpty());
        NextItemPlays(engine);
    }

    void headerOfAnotherItemIsRefused()
    {
        EngineHarness engine;
        PlayBroken(engine, QStringLiteral("wrongid.mave"));
        QCOMPARE(engine.errors.size(), 1);
        QCOMPARE(engine.errors[0].kind, 15);
        QCOMPARE(engine.errors[0].code, 0);
        NextItemPlays(engine);
    }

    void garbageFailsToOpen()
    {
        EngineHarness engine;
        PlayBroken(engine, QStringLiteral("garbage.mave"));
        QCOMPARE(engine.errors.size(), 1);
        const int kind = engine.errors[0].kind;
        QVERIFY2(kind == 602 || kind == 603 || kind == 706, qPrintable(QString::number(kind)));
        QVERIFY(engine.errors[0].code < 0);
        QVERIFY(engine.started.isEmpty());
        NextItemPlays(engine);
    }

    // A stream that claims more samples per second than any device plays is
    // refused at once instead of filling the memory.
    void absurdSampleRateIsRefused()
    {
        EngineHarness engine;
        PlayBroken(engine, QStringLiteral("hugerate.mave"));
        QCOMPARE(engine.errors.size(), 1);
        QCOMPARE(engine.errors[0].kind, 646);
        QCOMPARE(engine.errors[0].code, AVERROR(EINVAL));
        NextItemPlays(engine);
    }

    void truncatedMediaEndsWithoutHanging()
    {
        EngineHarness engine;
        PlayBroken(engine, QStringLiteral("truncated.mave"));
        if (engine.errors.isEmpty()) {
            QCOMPARE(engine.Count(-2), 1);
        } else {
            const int kind = engine.errors[0].kind;
            QVERIFY2(kind >= 600 || kind == 12, qPrintable(QString::number(kind)));
        }
        NextItemPlays(engine);
    }

    void olderHeaderVersionsPlay_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("version 0") << QStringLiteral("av_v0.mave");
        QTest::newRow("version 1") << QStringLiteral("av_v1.mave");
        QTest::newRow("version 2") << QStringLiteral("av_v2.mave");
    }

    void olderHeaderVersionsPlay()
    {
        QFETCH(QString, name);
        EngineHarness engine;
        engine.Play(engine.Install(name));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QCOMPARE(engine.started.size(), 1);
        QVERIFY(!engine.codes.isEmpty());
        QCOMPARE(engine.codes.first(), 0);
        QVERIFY(engine.errors.isEmpty());
    }

    void missingCourseFolderCannotOpenTheFile()
    {
        EngineHarness engine;
        const MediaItem item = engine.Install(QStringLiteral("av.mave"));
        engine.decoder->Course(QDir(engine.course.filePath(QStringLiteral("missing"))), QStringLiteral("/course/"));
        engine.Play(item);
        QTRY_COMPARE_WITH_TIMEOUT(engine.errors.size(), 1, Patience(20000));
        QCOMPARE(engine.errors[0].kind, 11);
        QVERIFY(engine.errors[0].code != 0);
        engine.decoder->Course(QDir(engine.course.path()), QStringLiteral("/course/"));
        NextItemPlays(engine);
    }
};

QTEST_GUILESS_MAIN(TestEngineErrors)
#include "test_engine_errors.moc"
