#include "store/Database.h"
#include "store/ProgressStore.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

class TestDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    static void CloseAll()
    {
        for (const QString& name : QSqlDatabase::connectionNames()) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    QString Db(const QString& file) const { return QDir(env->DataFolder()).filePath(file); }

    static QStringList Column(const QString& sql)
    {
        QStringList values;
        QSqlQuery query(sql);
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every row of a table, its columns joined, in a fixed order; read on
    // the named connection.
    static QStringList Rows(const QString& connection, const QString& table, const QString& columns = "*")
    {
        QSqlQuery query(QSqlDatabase::database(connection));
        QStringList rows;
        if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1, 2").arg(columns, table)))
            return {"no table " + table};
        while (query.next()) {
            QStringList values;
            for (int column = 0; column < query.record().count(); ++column) {
                const QVariant value = query.value(column);
                values << (value.isNull() ? QStringLiteral("null") : QString::fromLatin1(value.toByteArray().toHex()));
            }
            rows << values.join(',');
        }
        return rows;
    }

    // Runs statements on the database file through a connection of its own.
    static void Change(const QString& path, const QStringList& statements)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("changer"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            for (const QString& statement : statements)
                QVERIFY2(QSqlQuery(db).exec(statement), qPrintable(statement));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("changer"));
    }

    // The database file of version 1 with rows in every table (made by that
    // version's creation statements), as this start finds it.
    QString PlaceVersion1() const
    {
        QDir().mkpath(env->DataFolder());
        const QString path = Db(QStringLiteral("vt5.db"));
        QFile::copy(QStringLiteral(MARENDO_SOURCE_DIR "/tests/data/v1.db"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // An older database with the given course rows.
    void MakeOlder(const QList<QPair<QByteArray, QString>>& courses)
    {
        QDir().mkpath(env->DataFolder());
        {
            QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            old.setDatabaseName(Db(QStringLiteral("vt.db")));
            QVERIFY(old.open());
            QSqlQuery query(old);
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE courses (lid BLOB, cid BLOB, data BLOB, info TEXT, "
                                              "path TEXT, sync INTEGER, star INTEGER, last INTEGER)")));
            for (const auto& course : courses) {
                query.prepare(QStringLiteral("INSERT INTO courses VALUES (?, ?, 'old data', ?, ?, 5, 0, 7)"));
                query.addBindValue(course.first);
                query.addBindValue(QByteArray(12, 'c'));
                query.addBindValue(course.second);
                query.addBindValue(QStringLiteral("/courses/") + QString::fromLatin1(course.first.toHex()));
                QVERIFY(query.exec());
            }
            old.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    }

private slots:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { CloseAll(); }

    void firstStartCreatesTheSchema()
    {
        QVERIFY(!QDir(env->DataFolder()).exists());
        QVERIFY(OpenDatabase());
        QVERIFY(QFile::exists(Db(QStringLiteral("vt5.db"))));
        QCOMPARE(Column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")),
                 QStringList({"configs", "courses", "downloads", "metas", "progress", "uploads"}));
        QCOMPARE(Column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name NOT LIKE 'sqlite_%'")),
                 QStringList({"uniq"}));
        QCOMPARE(Column(QStringLiteral("SELECT key || '=' || val FROM configs")), QStringList({"ver=2"}));
        QCOMPARE(Column(QStringLiteral("SELECT name FROM pragma_table_info('courses')")),
                 QStringList({"lid", "cid", "data", "info", "path", "sync", "star", "last", "item"}));
        QCOMPARE(Column(QStringLiteral("SELECT name FROM pragma_table_info('progress')")),
                 QStringList({"lid", "cid", "id", "seen", "opened"}));
    }

    // A file of version 1 opens as version 2 with every row it had; the
    // new column and table start empty and take rows.
    void version1UpgradesKeepingEveryRow()
    {
        const QString path = PlaceVersion1();
        {
            QSqlDatabase before = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("before"));
            before.setDatabaseName(QStringLiteral(MARENDO_SOURCE_DIR "/tests/data/v1.db"));
            before.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(before.open());
        }
        QMap<QString, QStringList> kept;
        for (const QString& table : {"courses", "downloads", "uploads", "metas", "configs"}) {
            kept.insert(table, Rows(QStringLiteral("before"), table));
            QVERIFY2(!kept.value(table).isEmpty(), qPrintable(table + " of the fixture has no rows"));
        }
        QSqlDatabase::database(QStringLiteral("before")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("before"));

        DatabaseFailure failure = DatabaseFailure::CannotOpen;
        QVERIFY(OpenDatabase(&failure));
        QCOMPARE(failure, DatabaseFailure::None);
        const QString open = QSqlDatabase::defaultConnection;
        QCOMPARE(Rows(open, "courses", "lid, cid, data, info, path, sync, star, last"), kept.value("courses"));
        QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM courses WHERE item IS NULL")), QStringList({"2"}));
        for (const QString& table : {"downloads", "uploads", "metas"})
            QCOMPARE(Rows(open, table), kept.value(table));
        QStringList configs = kept.value("configs");
        configs.replaceInStrings(QStringLiteral("766572,31"), QStringLiteral("766572,32"));  // ver: '1' -> '2'
        QCOMPARE(Rows(open, "configs"), configs);
        QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM progress")), QStringList({"0"}));
        QVERIFY(ProgressStore::SetOpened(QByteArray(12, 'l'), QByteArray(12, 'c'), QByteArray(12, 'i')));

        // The next start finds version 2 and leaves it as it is.
        CloseAll();
        const QByteArray upgraded = Bytes(path);
        QVERIFY(OpenDatabase());
        CloseAll();
        QCOMPARE(Bytes(path), upgraded);
    }

    // An upgrade that cannot be finished leaves nothing of itself: the
    // file stays as version 1 wrote it, and this program does not use it.
    void aFailedUpgradeChangesNothing()
    {
        const QString path = PlaceVersion1();
        // A table in the way of the upgrade's second statement.
        Change(path, {QStringLiteral("CREATE TABLE progress (other INTEGER)")});
        const QByteArray before = Bytes(path);

        DatabaseFailure failure = DatabaseFailure::None;
        QVERIFY(!OpenDatabase(&failure));
        QCOMPARE(failure, DatabaseFailure::Unusable);
        CloseAll();
        QCOMPARE(Bytes(path), before);
    }

    void importsOlderCoursesOnceAndRenamesTheFile()
    {
        const QByteArray first(12, '\x01'), second(12, '\x02');
        MakeOlder({{first, QStringLiteral("{\"name\":\"One\"}")}, {second, QStringLiteral("{\"name\":\"Two\"}")}});
        const QDateTime before = QDateTime::currentDateTime();
        QVERIFY(OpenDatabase());
        const QDateTime after = QDateTime::currentDateTime();

        QSqlQuery rows(QStringLiteral("SELECT lid, cid, info, path, data, sync, last FROM courses ORDER BY lid"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toByteArray(), first);
        QCOMPARE(rows.value(1).toByteArray(), QByteArray(12, 'c'));
        QCOMPARE(rows.value(2).toString(), QStringLiteral("{\"name\":\"One\"}"));
        QCOMPARE(rows.value(3).toString(), QStringLiteral("/courses/") + QString::fromLatin1(first.toHex()));
        QVERIFY(rows.value(4).isNull());
        QVERIFY(rows.value(5).isNull());
        QVERIFY(rows.value(6).isNull());
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toByteArray(), second);
        QVERIFY(!rows.next());

        QVERIFY(!QFile::exists(Db(QStringLiteral("vt.db"))));
        const QStringList renamed = QDir(env->DataFolder()).entryList({QStringLiteral("vt4@*.db")});
        QCOMPARE(renamed.size(), 1);
        const QString format = QStringLiteral("yyyy-MM-dd-hh-mm");
        const QStringList allowed{QStringLiteral("vt4@") + before.toString(format) + QStringLiteral(".db"),
                                  QStringLiteral("vt4@") + after.toString(format) + QStringLiteral(".db")};
        QVERIFY2(allowed.contains(renamed.first()), qPrintable(renamed.first()));

        // A second start imports nothing and renames nothing.
        CloseAll();
        QVERIFY(OpenDatabase());
        QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM courses")), QStringList({"2"}));
        QCOMPARE(QDir(env->DataFolder()).entryList({QStringLiteral("*.db")}).size(), 2);
    }

    void importSkipsCoursesAlreadyPresent()
    {
        QVERIFY(OpenDatabase());
        QSqlQuery insert;
        insert.prepare(QStringLiteral("INSERT INTO courses (lid, cid, info) VALUES (?, ?, 'mine')"));
        insert.addBindValue(QByteArray(12, '\x01'));
        insert.addBindValue(QByteArray(12, 'c'));
        QVERIFY(insert.exec());
        CloseAll();

        MakeOlder({{QByteArray(12, '\x01'), QStringLiteral("old")}, {QByteArray(12, '\x03'), QStringLiteral("new")}});
        QVERIFY(OpenDatabase());
        QCOMPARE(Column(QStringLiteral("SELECT info FROM courses ORDER BY lid")), QStringList({"mine", "new"}));
    }

    // A newer program's file is refused as one this program cannot use, and
    // nothing is written to it or imported into it.
    void unknownVersionIsLeftAlone_data()
    {
        QTest::addColumn<bool>("fromVersion1");
        QTest::newRow("made by this program") << false;
        QTest::newRow("made from a file of version 1") << true;
    }

    void unknownVersionIsLeftAlone()
    {
        QFETCH(bool, fromVersion1);
        if (fromVersion1) {
            Change(PlaceVersion1(), {QStringLiteral("UPDATE configs SET val='3' WHERE key='ver'")});
        } else {
            QVERIFY(OpenDatabase());
            QVERIFY(QSqlQuery().exec(QStringLiteral("UPDATE configs SET val='3' WHERE key='ver'")));
            CloseAll();
        }
        MakeOlder({{QByteArray(12, '\x01'), QStringLiteral("{}")}});
        const QByteArray before = Bytes(Db(QStringLiteral("vt5.db")));

        DatabaseFailure failure = DatabaseFailure::None;
        QVERIFY(!OpenDatabase(&failure));
        QCOMPARE(failure, DatabaseFailure::Unusable);
        CloseAll();
        QCOMPARE(Bytes(Db(QStringLiteral("vt5.db"))), before);
        QVERIFY(QFile::exists(Db(QStringLiteral("vt.db"))));
    }

    void unwritableFolderFails()
    {
        // A path below a regular file can never be created, whoever runs the test.
        QFile blocker(QDir(env->Root().path()).filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());

        DatabaseFailure failure = DatabaseFailure::None;
        QVERIFY(!OpenDatabase(&failure));
        QCOMPARE(failure, DatabaseFailure::CannotOpen);
    }

    void unreadableFileFailsAndIsKept()
    {
        QDir().mkpath(env->DataFolder());
        const QByteArray junk = QByteArray("This is not a database.\n").repeated(200);
        QFile file(Db(QStringLiteral("vt5.db")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(junk);
        file.close();

        DatabaseFailure failure = DatabaseFailure::None;
        QVERIFY(!OpenDatabase(&failure));
        QCOMPARE(failure, DatabaseFailure::Unreadable);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), junk);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
