/*
 * Runs the networking code end to end against a local course server and compares three things:
 * what the server logged, what the client's callbacks or documents hold, and what ended up in
 * files or the database. One server lives for the whole run and is reset before each test, while
 * the network manager is made anew each time. Server rules bring about failures such as a refused
 * report or a failed handshake. Since replies arrive through the event loop, the tests wait with
 * time limits and check the outcome afterwards.
 */
#include "exam/ExamRecord.h"
#include "net/CourseImages.h"
#include "net/CourseRefresh.h"
#include "net/ExamCheck.h"
#include "net/ReportQueue.h"
#include "net/VersionCheck.h"
#include "store/Database.h"
#include "store/UserStates.h"
#include "support/CourseServer.h"
#include "support/ExamFixture.h"
#include "support/TestEnv.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// The program's requests to the application server, against the project's
// own course server reached through the proxy settings.
class TestServerNetwork : public QObject {
    Q_OBJECT

    TestEnv env;
    // Started once in initTestCase(). Tests reach its state only through calls such as AddCourse()
    // and SetRule(), which init() undoes with Reset().
    std::unique_ptr<CourseServer> server;
    std::unique_ptr<QNetworkAccessManager> network;
    const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
    const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");

    static int Count(const QString& sql)
    {
        // Gives -1 when the query fails or has no row, so an SQL error cannot pass for the count
        // of 0 that several tests wait for.
        QSqlQuery query(sql);
        return query.next() ? query.value(0).toInt() : -1;
    }

    QStringList RequestedPaths() const
    {
        // In the order the server logged them and without the query part, so an image appears as
        // "/img/a.png".
        QStringList paths;
        for (const QJsonValue& entry : server->Requests())
            paths << entry.toObject().value("path").toString();
        return paths;
    }

    // Waits for a reply and returns its body.
    static QByteArray Finish(QNetworkReply* reply)
    {
        // The spy is connected before the check for a finished reply, because a signal that has
        // already been sent does not come again. After a timeout the body may be incomplete, so
        // callers also check the error or the content. The reply still belongs to the caller,
        // which deletes it.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(20000);
        return reply->readAll();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(OpenDatabase());
        server = std::make_unique<CourseServer>();
        QVERIFY2(server->Start(), qPrintable(server->Error()));
    }

    void cleanupTestCase() { server.reset(); }

    void init()
    {
        // Tests compare exact numbers of requests, so the log has to start empty each time.
        QVERIFY(server->Reset());
        network = std::make_unique<QNetworkAccessManager>();
        network->setTransferTimeout(20000);
        // The tests also count queued reports from zero. Other tables are not emptied here: the
        // course inserted by refreshRoundTrip() stays for the tests after it.
        QSqlQuery(QStringLiteral("DELETE FROM uploads")).exec();
    }

    void cleanup() { network.reset(); }

    void refreshRoundTrip()
    {
        const QJsonObject info{{"name", "Course"}, {"img", "c.png"}};
        const QJsonArray data{QJsonObject{{"type", "seg"}, {"name", "S"}}};
        QVERIFY(server->AddCourse(lid, cid, info, data, QJsonObject{{"confs", 1}}));
        QSqlQuery insert;
        insert.prepare(QStringLiteral("INSERT INTO courses (lid, cid, path) VALUES (?, ?, '/c')"));
        insert.addBindValue(lid);
        insert.addBindValue(cid);
        QVERIFY(insert.exec());

        // Sync 0 stands for a course that was never refreshed, so the answer brings the course
        // documents as well as the user state.
        QNetworkReply* reply = CourseRefresh::Send(*network, lid, cid, 0);
        const QByteArray body = Finish(reply);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        CourseDocuments documents;
        CourseRefresh::Read(body, lid, cid, documents);
        QCOMPARE(documents.info, info);
        QCOMPARE(documents.data, data);
        QCOMPARE(documents.userState, QJsonObject({{"confs", 1}}));
        delete reply;

        const QJsonObject request = server->Requests().last().toObject();
        QCOMPARE(request.value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(request.value("url").toString(), server->ServerAddress());
        QCOMPARE(request.value("body").toString(), QString::fromLatin1(CourseRefresh::Body(lid, cid, 0).toHex()));

        // The second opening sends the stored sync; nothing changed since.
        QSqlQuery sync(QStringLiteral("SELECT sync FROM courses"));
        // The row was inserted without a sync; the value found here was written by
        // CourseRefresh::Read() above.
        QVERIFY(sync.next());
        const qint64 stored = sync.value(0).toLongLong();
        QVERIFY(stored > 0);
        reply = CourseRefresh::Send(*network, lid, cid, stored);
        const QJsonObject second = QJsonDocument::fromJson(Finish(reply)).object();
        // With the current sync the course documents are left out of the answer, but the user
        // state is still sent.
        QVERIFY(!second.contains("crs"));
        QVERIFY(second.contains(CourseServer::UserMember));
        QCOMPARE(server->Requests().last().toObject().value("body").toString(),
                 QString::fromLatin1(CourseRefresh::Body(lid, cid, stored).toHex()));
        delete reply;
    }

    void imagesDepthFirstOncePlainNamesOnly()
    {
        QVERIFY(server->AddCourse(lid, cid, {}, {}));
        for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"})
            QVERIFY(server->AddImage(lid, cid, name, QByteArray("picture ") + name));
        QTemporaryDir data;
        // The server offers e.png too, with other content. If the file were fetched despite being
        // present, "kept" would be overwritten and a fifth request logged.
        QFile present(QDir(data.path()).filePath("e.png"));
        QVERIFY(present.open(QIODevice::WriteOnly));
        present.write("kept");
        present.close();

        // Of the eight names, a, c, d and the nested b are fetched. "../x" and "a/b" are not plain
        // names and e.png is already there, which leaves the four requests expected below.
        const QJsonArray items = QJsonDocument::fromJson(R"([
            {"type": "txt", "img": "a.png", "imgs": ["c.png", "d.png", "../x", "a/b"],
             "items": [{"img": "b.png"}]},
            {"type": "vid", "img": "e.png"}])").array();
        CourseImages images(*network, QDir(data.path()));
        images.Images(items);
        for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(data.path()).filePath(name)), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(RequestedPaths().size(), 4, 20000);

        // They run in parallel, so only the set is fixed here (the walk order is
        // the course model's).
        QStringList paths = RequestedPaths();
        paths.sort();
        QCOMPARE(paths, QStringList({"/img/a.png", "/img/b.png", "/img/c.png", "/img/d.png"}));
        QFile fetched(QDir(data.path()).filePath("c.png"));
        QVERIFY(fetched.open(QIODevice::ReadOnly));
        QCOMPARE(fetched.readAll(), QByteArray("picture c.png"));
        QVERIFY(present.open(QIODevice::ReadOnly));
        QCOMPARE(present.readAll(), QByteArray("kept"));
        QVERIFY(!QFile::exists(QDir(data.path()).filePath("x")));

        bool done = false;
        // The callback reports the end of the request, not its success: it also runs for a picture
        // the server does not have, and no file is left behind.
        images.Image(QStringLiteral("missing.png"), [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QVERIFY(!QFile::exists(QDir(data.path()).filePath("missing.png")));
    }

    // A picture's name is one path segment of its request, whatever
    // characters it holds: none of them starts a query or a fragment.
    void imageNamesAreAskedForWhole()
    {
        QVERIFY(server->AddCourse(lid, cid, {}, {}));
        // Each odd character would break an unescaped address in its own way: "#" starts a
        // fragment, "?" starts a query and "%25" would be decoded to "%". The file on disk keeps
        // the name exactly as written.
        const QString name = QStringLiteral("x#1 ?50%25 \u00e9.png");
        QVERIFY(server->AddImage(lid, cid, name, QByteArray("odd picture")));
        QTemporaryDir data;
        CourseImages images(*network, QDir(data.path()));
        bool done = false;
        images.Image(name, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QFile fetched(QDir(data.path()).filePath(name));
        QVERIFY(fetched.open(QIODevice::ReadOnly));
        QCOMPARE(fetched.readAll(), QByteArray("odd picture"));
    }

    // A reply is never held whole in memory: one longer than the cap is
    // dropped as it arrives and nothing is written; one at the cap is kept.
    void imageRepliesAreCapped()
    {
        QVERIFY(server->AddCourse(lid, cid, {}, {}));
        // Exactly the cap; the other picture is one byte longer, so the two sit on either side of
        // the limit.
        QByteArray picture(int(CourseImages::MaxBytes), '\x7f');
        QVERIFY(server->AddImage(lid, cid, QStringLiteral("atcap.png"), picture));
        QVERIFY(server->AddImage(lid, cid, QStringLiteral("over.png"), picture + 'x'));
        QTemporaryDir data;
        CourseImages images(*network, QDir(data.path()));
        int done = 0;
        images.Image(QStringLiteral("over.png"), [&] { ++done; });
        images.Image(QStringLiteral("atcap.png"), [&] { ++done; });
        QTRY_COMPARE_WITH_TIMEOUT(done, 2, 30000);
        QVERIFY(!QFile::exists(QDir(data.path()).filePath("over.png")));
        QCOMPARE(QFileInfo(QDir(data.path()).filePath("atcap.png")).size(), CourseImages::MaxBytes);
        // The folder must hold nothing else, which also rules out a partly written file from the
        // dropped reply.
        QCOMPARE(QDir(data.path()).entryList(QDir::Files), QStringList{"atcap.png"});
    }

    void reportsSurviveFailuresAndAreDeliveredOnce()
    {
        // Twelve bytes and four more, 16 in all. The queue treats them as opaque: they reappear
        // unchanged at the end of the body checked below.
        const QByteArray spans = QByteArray::fromHex("aabbccddeeff001122334455") + QByteArray::fromHex("00000008");
        // The server refuses reports for a while: the row must stay.
        QVERIFY(server->SetRule({{"kind", 110}, {"status", 503}}));
        {
            // The inner block ends this queue's life as the end of the program would, so the
            // second queue has only the database to go by.
            ReportQueue reports(*network);
            reports.Upload(-1, spans, false, lid, cid);
            QTRY_VERIFY_WITH_TIMEOUT(server->Requests().size() == 1, 20000);
            // The server logs a request before the client has dealt with the answer. The pause
            // gives the client time to handle the 503, so a row wrongly deleted on failure would
            // be noticed.
            QTest::qWait(200);
            QCOMPARE(Count("SELECT count(*) FROM uploads"), 1);
            // Queued while the program ends: stored, not sent.
            reports.Upload(-2, QByteArray("exam"), true, lid, cid);
            // That nothing is sent cannot be waited for, so a fixed pause gives a wrong request
            // time to show up.
            QTest::qWait(200);
            QCOMPARE(server->Requests().size(), 1);
            QCOMPARE(Count("SELECT count(*) FROM uploads"), 2);
        }

        // A restart of the program: the queue is read back from the database.
        QSqlDatabase::database().close();
        QVERIFY(QSqlDatabase::database().open());
        QVERIFY(server->ClearRules());
        ReportQueue reports(*network);
        reports.ResendUploads();
        QTRY_COMPARE_WITH_TIMEOUT(Count("SELECT count(*) FROM uploads"), 0, 20000);

        const QJsonArray received = server->Reports();
        // Exactly two: the attempt refused with 503 is not among the received reports, and neither
        // report arrived twice.
        QCOMPARE(received.size(), 2);
        QStringList bodies;
        for (const QJsonValue& report : received)
            bodies << report.toObject().value("body").toString();
        // The first byte is the kind the server rules refer to: 0x6e is 110, used for -1, and 0x6f
        // is 111, used for -2. The whole body is 2 + 12 + 12 + 16 = 42 bytes.
        const QByteArray viewing = QByteArray("\x6e\x01", 2) + lid + cid + spans;
        const QByteArray exam = QByteArray("\x6f\x01", 2) + lid + cid + "exam";
        QVERIFY(bodies.contains(QString::fromLatin1(viewing.toHex())));
        QVERIFY(bodies.contains(QString::fromLatin1(exam.toHex())));
    }

    // The server keeps one user state for the library entry, and a refresh
    // never takes away a pass whose report it has not received yet.
    void passesOutliveRefreshes()
    {
        // Differs from cid in the last byte only, so the two courses share one entry but are
        // distinct.
        const QByteArray otherCid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabad");
        const QByteArray exam = ExamFixture::ExamId(1);
        const QByteArray unreported = ExamFixture::ExamId(2);
        const QString examHex = QString::fromLatin1(exam.toHex());
        QVERIFY(server->AddCourse(lid, cid, {{"name", "With the exam"}},
                                  {ExamFixture::Item(exam, {}), ExamFixture::Item(unreported, {})}, QJsonObject()));
        QVERIFY(server->AddCourse(lid, otherCid, {{"name", "Another of the entry"}}, {}));
        // Does one full refresh with sync 0 and returns the passes left after Read(), which
        // combines the server's answer with the reports still queued. The documents start empty
        // each time, so the result cannot come from an earlier call.
        auto refresh = [this](const QByteArray& course) {
            QNetworkReply* reply = CourseRefresh::Send(*network, lid, course, 0);
            const QByteArray body = Finish(reply);
            delete reply;
            CourseDocuments documents;
            CourseRefresh::Read(body, lid, course, documents);
            return documents.userState.value("exams").toArray();
        };

        // Passed here; the server refuses the report for now, so it stays queued.
        QVERIFY(server->SetRule({{"kind", 111}, {"status", 503}}));
        ReportQueue reports(*network);
        reports.Upload(-2, ExamRecord::Build(exam, 3, {}), false, lid, cid);
        // Waits until the refusal is logged, so the refreshes below happen while the report is
        // known to be undelivered.
        QTRY_COMPARE_WITH_TIMEOUT(server->Log().last().toObject().value("status").toInt(), 503, 20000);
        // Of another entry, a queued report keeps nothing here.
        reports.Upload(-2, ExamRecord::Build(unreported, 3, {}), true, cid, lid);
        // Both passes are known locally before the refresh, so the one missing afterwards was
        // removed by it.
        UserStates::Store(lid, {{"exams", QJsonArray{examHex, QString::fromLatin1(unreported.toHex())}}});

        // Neither course's refresh drops the pass whose report waits; the one
        // whose report is not waiting is what the server says.
        QCOMPARE(refresh(cid), QJsonArray{examHex});
        // The combined result is also written back, so the pass survives in the stored state and
        // not only in the returned documents.
        QCOMPARE(UserStates::Load(lid).value("exams").toArray(), QJsonArray{examHex});
        QCOMPARE(refresh(otherCid), QJsonArray{examHex});

        // Delivered: the server knows the pass for every course of the entry.
        QVERIFY(server->ClearRules());
        reports.ResendUploads();
        // Both rows have to go, including the one queued under the swapped ids.
        QTRY_COMPARE_WITH_TIMEOUT(Count("SELECT count(*) FROM uploads"), 0, 20000);
        // Clears the local state. With the queue empty as well, a pass returned below can come
        // only from the server.
        UserStates::Store(lid, {});
        QCOMPARE(refresh(otherCid), QJsonArray{examHex});
        QCOMPARE(refresh(cid), QJsonArray{examHex});
    }

    void versionCheck_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("kind");
        QTest::newRow("newer") << "30-40" << 1;
        QTest::newRow("unsupported") << "33-40" << 550;
        QTest::newRow("current") << "30-32" << 0;
        QTest::newRow("three parts") << "1-2-3" << 0;
    }

    void versionCheck()
    {
        QFETCH(QString, body);
        QVERIFY(server->SetVersion(body));
        // -1 means the callback has not run yet; 0 is a real result, so the wait below can tell
        // them apart.
        int kind = -1;
        VersionCheck::Check(*network, [&](int result) { kind = result; });
        QTRY_VERIFY_WITH_TIMEOUT(kind >= 0, 20000);
        QTEST(kind, "kind");
        QCOMPARE(server->Requests().last().toObject().value("path").toString(), QStringLiteral("/player/"));
    }

    void examCheckWait()
    {
        const QByteArray exam = QByteArray::fromHex("00000000000000000000e001");
        // Once with a wait of 7 seconds and once with none set on the server, which has to arrive
        // as 0. The starting value of -1 shows that the 0 was really reported.
        for (const std::optional<int> wait : {std::optional<int>(7), std::optional<int>()}) {
            QVERIFY(server->SetExamWait(wait));
            int error = -1, seconds = -1;
            ExamCheck::Check(*network, lid, exam, [&](int e, int w) { error = e; seconds = w; });
            QTRY_VERIFY_WITH_TIMEOUT(error >= 0, 20000);
            QCOMPARE(error, 0);
            QCOMPARE(seconds, wait.value_or(0));
        }
        QCOMPARE(server->Requests().last().toObject().value("body").toString(),
                 QString::fromLatin1(ExamCheck::Body(lid, exam).toHex()));
    }

    void untrustedServerGivesAnErrorNeverData()
    {
        QVERIFY(server->AddCourse(lid, cid, QJsonObject{{"name", "Secret"}}, {}));
        QVERIFY(server->SetRule({{"tls", "untrusted"}}));
        QNetworkReply* reply = CourseRefresh::Send(*network, lid, cid, 0);
        const QByteArray body = Finish(reply);
        // The course does exist on the server, so the empty body is due to the failed handshake
        // and not to a lack of data.
        QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        QVERIFY(body.isEmpty());
        delete reply;

        int error = -1;
        // The same failure must also reach a callback-based request, as an error other than 0. The
        // course id merely serves as an exam id here.
        ExamCheck::Check(*network, lid, cid, [&](int e, int) { error = e; });
        QTRY_VERIFY_WITH_TIMEOUT(error >= 0, 20000);
        QVERIFY(error != 0);
        QVERIFY(server->Reports().isEmpty());
    }
};

QTEST_MAIN(TestServerNetwork)
#include "test_server_network.moc"
