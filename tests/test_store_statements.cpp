// The statements of the course refresh, the download queue, the report queue,
// the configuration and the saved positions, each against a real database file.
#include "store/ConfigStore.h"
#include "store/CourseStore.h"
#include "store/Database.h"
#include "store/DownloadStore.h"
#include "store/PositionStore.h"
#include "store/UploadStore.h"
#include "support/TestEnv.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

// Runs the statements of five stores against a database opened anew for each test: init builds a
// test environment and opens the database, cleanup closes and removes the connections. A test
// writes through a store and reads back through that store, or through raw SQL in Row where the
// stored column type or an untouched neighbour matters. Failures are provoked with DropTable,
// after which the store has to answer with its empty value: false, no id, zero or an empty list.
// The dropped table stays gone for the rest of the test, so checks that need its rows come before
// the drop.
class TestStoreStatements : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    const QByteArray lid = QByteArray(12, '\x0a');
    const QByteArray cid = QByteArray(12, '\x0c');

    // Builds a 12-byte identifier by repeating one byte: Mid('\x01') is the blob that the position
    // test writes in SQL as x'0101...', 24 hex digits.
    static QByteArray Mid(char n) { return QByteArray(12, n); }

    // Queues a single row through AddAll and unwraps its one result. The leading 0 fills the id
    // field; the real id is the returned one. No value means that the row was refused.
    static std::optional<qint64> Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low,
                                     qint64 size, const QString& name)
    {
        const QVector<std::optional<qint64>> ids = DownloadStore::AddAll({{0, lid, cid, mid, low, size, name}});
        return ids.size() == 1 ? ids.constFirst() : std::nullopt;
    }

    static QVariantList Row(const QString& sql)
    {
        // This constructor runs the SQL at once on the default connection. A failed statement or
        // an empty result both leave the list empty, which then differs from the expected values.
        QSqlQuery query(sql);
        QVariantList values;
        if (query.next()) {
            for (int column = 0; column < query.record().count(); ++column)
                values << query.value(column);
        }
        return values;
    }

    // Any statement on the table fails from now on.
    static void DropTable(const QString& table) { QVERIFY(QSqlQuery().exec(QStringLiteral("DROP TABLE ") + table)); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        QVERIFY(OpenDatabase());
    }

    void cleanup()
    {
        // connectionNames() returns its own list, so removing connections inside the loop does not
        // disturb the iteration.
        for (const QString& name : QSqlDatabase::connectionNames()) {
            // The false keeps database() from reopening a closed connection. The temporary handle
            // is gone at the end of this statement, as removeDatabase needs a connection that
            // nobody still holds.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    void aRefreshReplacesTheContentOfItsCourseOnly()
    {
        // Insert returns an error object, so "not valid" means that nothing went wrong.
        QVERIFY(!CourseStore::Insert(lid, cid, QStringLiteral("/one"), 1).isValid());
        QVERIFY(!CourseStore::Insert(lid, Mid('\x0d'), QStringLiteral("/two"), 2).isValid());
        // 5000000000 is more than 32 bits can hold, so a sync time narrowed on its way to the
        // table would show below.
        QVERIFY(CourseStore::SetContent(lid, cid, "{\"name\":\"Course\"}", "[1]", 5000000000));

        QCOMPARE(Row(QStringLiteral(
                     "SELECT info, typeof(info), data, typeof(data), sync FROM courses WHERE path='/one'")),
                 (QVariantList{QStringLiteral("{\"name\":\"Course\"}"), QStringLiteral("text"), QByteArray("[1]"),
                               QStringLiteral("blob"), qint64(5000000000)}));
        // SQL yields 1 only if the three columns are still null, which shows that SetContent
        // touched no other course.
        QCOMPARE(Row(QStringLiteral("SELECT info IS NULL AND data IS NULL AND sync IS NULL FROM courses "
                                    "WHERE path='/two'")),
                 QVariantList{qint64(1)});
    }

    void aCoursePathIsEmptyWithoutItsCourse()
    {
        QVERIFY(!CourseStore::Insert(lid, cid, QStringLiteral("/courses/one"), 1).isValid());
        QCOMPARE(CourseStore::Path(lid, cid), QStringLiteral("/courses/one"));
        QVERIFY(CourseStore::Path(lid, Mid('\x0d')).isEmpty());
        // Path gives the same empty string for a failed statement as for a missing course;
        // SetContent reports the failure as false.
        DropTable(QStringLiteral("courses"));
        QVERIFY(CourseStore::Path(lid, cid).isEmpty());
        QVERIFY(!CourseStore::SetContent(lid, cid, "{}", "[]", 1));
    }

    void downloadRowsComeBackInOrderWithTheirNewIds()
    {
        const std::optional<qint64> first =
            Add(lid, cid, Mid('\x01'), true, 5000000001, QStringLiteral("One"));
        const std::optional<qint64> second = Add(lid, cid, Mid('\x02'), false, 7, QStringLiteral("Two"));
        QVERIFY(first && second);
        // Ids grow with each added row, and Rows returns the rows in that order.
        QVERIFY(*second > *first);

        const QVector<DownloadStore::Row> rows = DownloadStore::Rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).id, *first);
        QCOMPARE(rows.at(0).lid, lid);
        QCOMPARE(rows.at(0).cid, cid);
        QCOMPARE(rows.at(0).mid, Mid('\x01'));
        QVERIFY(rows.at(0).low);
        QCOMPARE(rows.at(0).size, qint64(5000000001));
        QCOMPARE(rows.at(0).name, QStringLiteral("One"));
        QCOMPARE(rows.at(1).id, *second);
        QVERIFY(!rows.at(1).low);

        QVERIFY(DownloadStore::Delete(*first));
        QCOMPARE(DownloadStore::Rows().size(), 1);
        QCOMPARE(DownloadStore::Rows().at(0).id, *second);
    }

    void theSameFileIsQueuedOnce()
    {
        QVERIFY(Add(lid, cid, Mid('\x01'), false, 7, QStringLiteral("One")));
        QVERIFY(!Add(lid, cid, Mid('\x01'), false, 7, QStringLiteral("One")));
        // The low flag is part of what makes a row unique: the same file with the other flag is a
        // second entry, so three calls leave two rows.
        QVERIFY(Add(lid, cid, Mid('\x01'), true, 7, QStringLiteral("One")));
        QCOMPARE(DownloadStore::Rows().size(), 2);
    }

    // Rows added together come back in their order, each with its id; one
    // refused among them leaves the others; a course's rows go together.
    void rowsAddedTogetherAndACoursesRowsRemovedTogether()
    {
        const QByteArray otherCid(12, '\x0e');
        QVector<DownloadStore::Row> rows;
        // The third row repeats the identifiers and flag of the first and is the one to be
        // refused; the fourth belongs to another course.
        for (const char n : {'\x01', '\x02', '\x01', '\x03'}) {
            DownloadStore::Row row;
            row.lid = lid;
            row.cid = n == '\x03' ? otherCid : cid;
            row.mid = Mid(n);
            row.size = 6000000000 + n;
            row.name = QStringLiteral("Item %1").arg(int(n));
            rows << row;
        }
        const QVector<std::optional<qint64>> ids = DownloadStore::AddAll(rows);
        QCOMPARE(ids.size(), 4);
        // A refused row keeps its place in the result as an empty entry, so ids.at(3) still
        // belongs to the fourth row given.
        QVERIFY(ids.at(0) && ids.at(1) && !ids.at(2) && ids.at(3));
        QVERIFY(*ids.at(0) < *ids.at(1) && *ids.at(1) < *ids.at(3));
        const QVector<DownloadStore::Row> stored = DownloadStore::Rows();
        QCOMPARE(stored.size(), 3);
        // The refused row leaves no gap in the table: stored rows 0, 1 and 2 are the given rows 0,
        // 1 and 3.
        QCOMPARE(stored.at(1).mid, Mid('\x02'));
        QCOMPARE(stored.at(1).size, qint64(6000000002));
        QCOMPARE(stored.at(2).cid, otherCid);

        QVERIFY(DownloadStore::DeleteCourse(lid, cid));
        QCOMPARE(DownloadStore::Rows().size(), 1);
        QCOMPARE(DownloadStore::Rows().at(0).id, *ids.at(3));
        DropTable(QStringLiteral("downloads"));
        QVERIFY(!DownloadStore::DeleteCourse(lid, otherCid));
        // Even when nothing can be stored, the result has one entry for each row given.
        QCOMPARE(DownloadStore::AddAll(rows.mid(0, 2)), (QVector<std::optional<qint64>>{std::nullopt, std::nullopt}));
    }

    void anUnreadableDownloadsTableGivesNoRows()
    {
        QVERIFY(Add(lid, cid, Mid('\x01'), false, 7, QStringLiteral("One")));
        DropTable(QStringLiteral("downloads"));
        QVERIFY(DownloadStore::Rows().isEmpty());
        QVERIFY(!Add(lid, cid, Mid('\x02'), false, 7, QStringLiteral("Two")));
        QVERIFY(!DownloadStore::Delete(1));
    }

    void uploadsWaitUntilDeleted()
    {
        const qint64 first = UploadStore::Add("first");
        const qint64 second = UploadStore::Add("second");
        // Real ids are above zero, which leaves 0 free as the sign of an upload that was not
        // stored.
        QVERIFY(first > 0);
        QVERIFY(second > first);
        QVERIFY(UploadStore::Delete(first));

        const QVector<UploadStore::Upload> waiting = UploadStore::All();
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.at(0).id, second);
        QCOMPARE(waiting.at(0).body, QByteArray("second"));
    }

    void anUnstoredUploadHasIdZero()
    {
        DropTable(QStringLiteral("uploads"));
        QCOMPARE(UploadStore::Add("lost"), qint64(0));
        QVERIFY(UploadStore::All().isEmpty());
        QVERIFY(!UploadStore::Delete(1));
    }

    void configEntriesHoldWhatWasSaved()
    {
        QVERIFY(ConfigStore::Save(QStringLiteral("pgain"), "40"));
        QVERIFY(ConfigStore::Save(QStringLiteral("pgain"), "45"));
        QVERIFY(ConfigStore::Save(QStringLiteral("plang"), QStringLiteral("Farsi").toUtf8()));

        QMap<QString, QByteArray> entries;
        for (const ConfigStore::Entry& entry : ConfigStore::Entries())
            entries.insert(entry.key, entry.value);
        // The second save of "pgain" wins over the first. "ver" is not saved by this test: it is
        // already there once the database is open.
        QCOMPARE(entries, (QMap<QString, QByteArray>{{"ver", "2"}, {"pgain", "45"}, {"plang", "Farsi"}}));

        DropTable(QStringLiteral("configs"));
        QVERIFY(ConfigStore::Entries().isEmpty());
        QVERIFY(!ConfigStore::Save(QStringLiteral("pgain"), "50"));
    }

    void aSavedPositionIsReadBackAndNoneIsZero()
    {
        QCOMPARE(PositionStore::Saved(Mid('\x01')), 0);
        QVERIFY(PositionStore::Save(Mid('\x01'), 754));
        QVERIFY(PositionStore::Save(Mid('\x02'), 3));
        QCOMPARE(PositionStore::Saved(Mid('\x01')), 754);
        // A row of another kind under the same identifier is not a position.
        QVERIFY(QSqlQuery().exec(QStringLiteral("DELETE FROM metas WHERE id=x'010101010101010101010101'")));
        // The saved row is deleted first, so the only row left for this identifier has key 1 and
        // num 99. Getting 0 instead of 99 shows that Saved also goes by the key.
        QVERIFY(QSqlQuery().exec(
            QStringLiteral("INSERT INTO metas (id, key, num) VALUES (x'010101010101010101010101', 1, 99)")));
        QCOMPARE(PositionStore::Saved(Mid('\x01')), 0);
        QCOMPARE(PositionStore::Saved(Mid('\x02')), 3);
    }
};

// The SQL drivers need an application object, but nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestStoreStatements)
#include "test_store_statements.moc"
