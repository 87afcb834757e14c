#include "store/Database.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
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
                 QStringList({"configs", "courses", "downloads", "metas", "uploads"}));
        QCOMPARE(Column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name NOT LIKE 'sqlite_%'")),
                 QStringList({"uniq"}));
        QCOMPARE(Column(QStringLiteral("SELECT key || '=' || val FROM configs")), QStringList({"ver=1"}));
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

    void unknownVersionIsLeftAlone()
    {
        QVERIFY(OpenDatabase());
        QVERIFY(QSqlQuery().exec(QStringLiteral("UPDATE configs SET val='2' WHERE key='ver'")));
        CloseAll();
        MakeOlder({{QByteArray(12, '\x01'), QStringLiteral("{}")}});

        QVERIFY(OpenDatabase());
        QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM courses")), QStringList({"0"}));
        QVERIFY(QFile::exists(Db(QStringLiteral("vt.db"))));
        QCOMPARE(Column(QStringLiteral("SELECT val FROM configs WHERE key='ver'")), QStringList({"2"}));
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
