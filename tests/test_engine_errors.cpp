/*
 * Feeds the engine damaged, mismatched or unreachable files and checks which error kind and code
 * comes back, and that the same decoder can play a good item afterwards. Most tests go through two
 * helpers: one plays the bad file until an error or the end of the media, the other stops, clears
 * and plays a known item. Older header versions must simply play. One test runs a local server
 * that replaces the file during the play, and for that it lifts the address pattern set for the
 * whole class.
 */
#include "library/JsonRead.h"
#include "net/BuildSettings.h"
#include "support/CourseServer.h"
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
        // Both outcomes end the wait, so a caller that expects an error compares the size with 1
        // before it reads errors[0]. The 300 ms afterwards give a second report time to show up.
        QTRY_VERIFY_WITH_TIMEOUT(!engine.errors.isEmpty() || engine.Count(-2) > 0, Patience(30000));
        QTest::qWait(300);
        QVERIFY(engine.errors.size() <= 1);
    }

    static void NextItemPlays(EngineHarness& engine)
    {
        // Stop(false) ends the play but leaves the decoder usable. Clear drops the expected error,
        // so the check at the end judges the good item alone.
        engine.decoder->Stop(false);
        engine.Clear();
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QVERIFY(engine.errors.isEmpty());
    }

private slots:
    void initTestCase()
    {
        // Bytes a file lacks are asked of a closed local port, so no play here can be completed
        // from a network. restartMidPlayReadsTheNewHeader removes the variable for its own server
        // and puts it back.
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
        // The code is 0 because the mismatch is found by comparing ids; no system or library call
        // has failed.
        QCOMPARE(engine.errors[0].code, 0);
        NextItemPlays(engine);
    }

    void garbageFailsToOpen()
    {
        EngineHarness engine;
        PlayBroken(engine, QStringLiteral("garbage.mave"));
        QCOMPARE(engine.errors.size(), 1);
        const int kind = engine.errors[0].kind;
        // Which step gives up on garbage is left open, so three kinds are accepted. The code must
        // be negative, as FFmpeg's error codes are.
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
        // Cut-off media may either run out like a normal end, with one -2, or report an error.
        // Both are accepted; what must not happen is a play that does neither.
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

    void restartMidPlayReadsTheNewHeader_data()
    {
        QTest::addColumn<bool>("sameItem");
        QTest::newRow("fresh copy of the item") << true;
        QTest::newRow("fresh copy naming another item") << false;
    }

    // A version 2 file (186-byte header) plays while the host sends its
    // rest; half a second later the host asks for a fresh copy (500) and sends
    // one in the current version (184-byte header). The play goes on from
    // where it was, reading the media behind the new header, which must name
    // the same item.
    void restartMidPlayReadsTheNewHeader()
    {
        QFETCH(bool, sameItem);
        const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
        const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");
        const QString oldName = QStringLiteral("av_v2.mave");
        QFile old(TestMedia::Path(oldName));
        QFile current(TestMedia::Path(QStringLiteral("av.mave")));
        QVERIFY(old.open(QIODevice::ReadOnly) && current.open(QIODevice::ReadOnly));
        QByteArray fresh = current.readAll();
        // Bytes 13 to 24 of the header hold the item's id. The copy is made from av.mave, so it
        // names that item until the id of the old file is written over it. The replacement has to
        // be 12 bytes as well, or the media behind the header would shift.
        if (sameItem)
            fresh.replace(13, 12, TestMedia::Id(oldName));
        const QString freshName = QStringLiteral("7e57000000000000000000fe.mave");

        const QByteArray pattern = qgetenv("MARENDO_CDN_PATTERN");
        qunsetenv("MARENDO_CDN_PATTERN");
        CourseServer server;
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        const MediaItem item = TestMedia::Item(oldName);
        QVERIFY(server.AddMedia(lid, cid, MediaFile::FileName(item.id, false), old.readAll()));
        QVERIFY(server.AddMedia(lid, cid, freshName, fresh));
        // The rules follow the request counter r: request 0 is cut short, request 1 gets status
        // 500 after half a second, and the request carrying f=3, the one for a fresh copy, is
        // served the file prepared above.
        QVERIFY(server.SetRules({QJsonObject{{"url", "*&r=0&*"}, {"close_after", 10000}},
                                 QJsonObject{{"url", "*&r=1&*"}, {"status", 500}, {"delay", 0.5}},
                                 QJsonObject{{"url", "*&f=3&*"}, {"serve", freshName}}}));

        EngineHarness engine;
        // The path repeats the lid and cid under which the files were added to the server; with
        // others the requests would not find them.
        engine.decoder->Course(QDir(engine.course.path()), QStringLiteral(".") + BuildSettings::CdnDomain()
                                                              + QLatin1Char('/') + JsonRead::IdHex(lid)
                                                              + QLatin1Char('/') + JsonRead::IdHex(cid)
                                                              + QLatin1Char('/'));
        // The old header and the first 200000 media bytes are already on disk, so the play begins
        // from the file and the rest must be fetched. Media byte 200000 lies at file offset 200186
        // in the old copy but at 200184 in the new one, so keeping the old offset would skip two
        // bytes.
        engine.Play(engine.Install(oldName, 186 + 200000));
        if (sameItem) {
            QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(40000));
            QVERIFY(engine.errors.isEmpty());
            // More than 200 of the 250 pictures, each code one above the last, prove that the
            // change of file neither repeated nor dropped a picture.
            const QVector<int> played = engine.codes.mid(0, engine.codesAtEnd);
            QVERIFY2(played.size() > 200, qPrintable(CodeList(played)));
            for (int i = 1; i < played.size(); ++i)
                QVERIFY2(played[i] == played[i - 1] + 1, qPrintable(CodeList(played)));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(engine.errors.size(), 1, Patience(40000));
            QCOMPARE(engine.errors[0].kind, 15);
        }
        // It really was restarted while playing.
        QVERIFY(!engine.codes.isEmpty() && engine.started.size() == 1);
        // The third request must start again at byte 0 and carry f=3. Without this check the test
        // could pass on a play that was never restarted.
        QStringList queries;
        for (const QJsonValue& entry : server.Requests())
            queries.append(entry.toObject().value(QStringLiteral("query")).toString());
        QVERIFY2(queries.size() >= 3 && queries[2].startsWith(QStringLiteral("bytes=0&r=2&f=3")),
                 qPrintable(queries.join(QLatin1Char(' '))));
        // The environment belongs to the whole process, so the closed port is restored for the
        // tests that follow.
        qputenv("MARENDO_CDN_PATTERN", pattern);
    }

    void missingCourseFolderCannotOpenTheFile()
    {
        EngineHarness engine;
        const MediaItem item = engine.Install(QStringLiteral("av.mave"));
        // The item is installed in the real folder and the decoder is then pointed at one that
        // does not exist, so opening the file itself fails. The folder has to be set back before
        // NextItemPlays, which installs its item in the real one.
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
