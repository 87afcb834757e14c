/*
 * Compares the addresses and request bodies the program builds with fixed expected values, and
 * feeds prepared answers to the code that reads them. Two environment variables set at the start
 * supply the host and publisher that appear in the expected addresses. Most tests are pure input
 * and output; the refresh test also uses the database, where it inserts a course, applies several
 * answers and then looks at both the documents in memory and the stored rows.
 */
#include "net/CourseImages.h"
#include "net/CourseRefresh.h"
#include "net/ExamCheck.h"
#include "net/ServerAddress.h"
#include "net/VersionCheck.h"
#include "store/Database.h"
#include "store/UserStates.h"
#include "support/TestEnv.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QtTest>

// What the program sends to the application server and how it reads answers,
// checked without a network.
class TestServerExchange : public QObject {
    Q_OBJECT

    TestEnv env;
    // Both ids are 12 bytes long and share no byte, so swapped arguments show up in every
    // comparison.
    const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
    const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");

    // Text that does not parse gives an empty object, so a typing error in an expected value shows
    // as a mismatch with {} and not as a parse error.
    static QJsonObject Object(const char* json) { return QJsonDocument::fromJson(json).object(); }

private slots:
    void initTestCase()
    {
        qputenv("MARENDO_SERVER_HOST", "app.test");
        qputenv("MARENDO_PUBLISHER", "00112233445566778899aabb");
        QVERIFY(OpenDatabase());
    }

    void addresses()
    {
        QCOMPARE(ServerAddress::Requests(), QStringLiteral("https://app.test/?p=1&v=32&u=00112233445566778899aabb"));
        QCOMPARE(ServerAddress::Image(QStringLiteral("a.png")),
                 QStringLiteral("https://app.test/img/a.png?p=1&v=32&u=00112233445566778899aabb"));
        // A picture name is one escaped path segment.
        QCOMPARE(ServerAddress::Image(QStringLiteral("x#1 ?%.png")),
                 QStringLiteral("https://app.test/img/x%231%20%3F%25.png?p=1&v=32&u=00112233445566778899aabb"));
        QCOMPARE(ServerAddress::Version(),
                 QStringLiteral("https://app.test/player/?p=1&v=32&u=00112233445566778899aabb"));
        QCOMPARE(ServerAddress::Help(QStringLiteral("errors#net5")),
                 QStringLiteral("https://app.test/player/help/errors#net5"));
        // The ids are raw bytes and appear as hexadecimal path segments, 24 digits each. Unlike
        // the request addresses, this one carries no query.
        QCOMPARE(ServerAddress::Support(lid, cid),
                 QStringLiteral("https://app.test/0102030405060708090a0b0c/a1a2a3a4a5a6a7a8a9aaabac"));
    }

    void requestBodies()
    {
        const QByteArray refresh = CourseRefresh::Body(lid, cid, 0x0102030405060708LL);
        // Two leading bytes, 12 of lid, 12 of cid and 8 of sync: 2 + 12 + 12 + 8 = 34.
        QCOMPARE(refresh.size(), 34);
        QCOMPARE(refresh.left(2), QByteArray("\x0b\x01", 2));
        QCOMPARE(refresh.mid(2, 12), lid);
        QCOMPARE(refresh.mid(14, 12), cid);
        // The sync value is written with its highest byte first, whatever the byte order of the
        // machine. A value of -1 becomes eight ff bytes.
        QCOMPARE(refresh.mid(26), QByteArray::fromHex("0102030405060708"));
        QCOMPARE(CourseRefresh::Body(lid, cid, -1).mid(26), QByteArray::fromHex("ffffffffffffffff"));

        const QByteArray exam = ExamCheck::Body(lid, cid);
        // The same layout without the sync, 26 bytes in all; only the first byte tells the kinds
        // of request apart.
        QCOMPARE(exam, QByteArray("\x32\x01", 2) + lid + cid);
    }

    void versionDecision_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        // The rows fit an own number of 32, the v=32 of the addresses. Below the first number the
        // result is 550, otherwise below the second it is 1, else 0: 33-40 gives 550, 32-33 gives
        // 1 and 30-32 gives 0.
        QTest::newRow("newer exists") << QByteArray("30-40") << 1;
        QTest::newRow("no longer supported") << QByteArray("33-40") << 550;
        QTest::newRow("up to date") << QByteArray("30-32") << 0;
        QTest::newRow("minimum equal") << QByteArray("32-33") << 1;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("no dash") << QByteArray("40") << 0;
        QTest::newRow("three parts") << QByteArray("1-2-3") << 0;
        QTest::newRow("not numbers") << QByteArray("a-b") << 0;
        // Both parts must be numbers: 40 alone would mean 550, but the unreadable second part
        // voids the whole answer.
        QTest::newRow("latest not a number") << QByteArray("40-x") << 0;
        QTest::newRow("trailing newline") << QByteArray("33-40\n") << 550;
    }

    void versionDecision()
    {
        QFETCH(QByteArray, body);
        QTEST(VersionCheck::Decide(body), "kind");
    }

    void plainImageNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("file") << "a.png" << true;
        // Two dots matter only as a whole name or a path step, not inside a file name.
        QTest::newRow("dots inside") << "a..b.png" << true;
        QTest::newRow("parent") << "../x" << false;
        QTest::newRow("folder") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        // A leading ":" names one of Qt's resources; on Windows ":" makes a
        // drive or a hidden stream, never a picture file.
        QTest::newRow("resource") << ":l" << false;
        QTest::newRow("stream") << "a.png:x" << false;
        QTest::newRow("drive") << "C:x.png" << false;
    }

    void plainImageNames()
    {
        QFETCH(QString, name);
        QTEST(CourseImages::PlainName(name), "plain");
    }

    void refreshReplyUpdatesTheCourse()
    {
        // The stored course starts with an old name, one segment and sync 5, so each column the
        // refresh should replace has a value that differs from the new one.
        QSqlQuery insert;
        insert.prepare(QStringLiteral("INSERT INTO courses (lid, cid, info, data, path, sync) VALUES (?, ?, ?, ?, '/c', 5)"));
        insert.addBindValue(lid);
        insert.addBindValue(cid);
        insert.addBindValue(QStringLiteral("{\"name\":\"Old\"}"));
        insert.addBindValue(QByteArray("[{\"type\":\"seg\"}]"));
        QVERIFY(insert.exec());

        CourseDocuments documents{Object("{\"name\":\"Old\"}"), {}, Object("{\"confs\":1}")};
        // Without "crs" nothing changes.
        CourseRefresh::Read("{\"other\": 1}", lid, cid, documents);
        QCOMPARE(documents.info.value("name").toString(), QStringLiteral("Old"));
        QCOMPARE(documents.userState.value("confs").toInt(), 1);
        // A body that is not an object changes nothing either.
        CourseRefresh::Read("[1, 2]", lid, cid, documents);
        CourseRefresh::Read("not json", lid, cid, documents);
        QCOMPARE(documents.info.value("name").toString(), QStringLiteral("Old"));

        // Taken before the answer is read: a stored sync at or after this moment shows that the 5
        // was replaced by a current time in milliseconds.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        CourseRefresh::Read("{\"crs\": {\"info\": {\"name\": \"New\"}, \"data\": []},"
                            " \"user\": {\"data\": {\"exams\": [\"e1\"]}}}",
                            lid, cid, documents);
        QCOMPARE(documents.info, Object("{\"name\":\"New\"}"));
        // An empty list in the answer counts as a value: it replaces the old data and is stored as
        // "[]", unlike a missing "crs", which leaves everything as it was.
        QVERIFY(documents.data.isEmpty());
        // The new user state replaces the old one as a whole, so "confs" is gone.
        QCOMPARE(documents.userState, Object("{\"exams\":[\"e1\"]}"));

        // Reads the first row without a condition, so the table must hold just the course inserted
        // above.
        QSqlQuery row(QStringLiteral("SELECT info, data, sync FROM courses"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("{\"name\":\"New\"}"));
        QCOMPARE(row.value(1).toByteArray(), QByteArray("[]"));
        QVERIFY(row.value(2).toLongLong() >= before);
        // The user state is filed under lid alone; asking with cid finds nothing.
        QCOMPARE(UserStates::Load(lid), Object("{\"exams\":[\"e1\"]}"));
        QVERIFY(UserStates::Load(cid).isEmpty());
    }
};

// Needs an event-capable core application but no windows, so it runs without a display.
QTEST_GUILESS_MAIN(TestServerExchange)
#include "test_server_exchange.moc"
