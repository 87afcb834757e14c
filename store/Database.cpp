#include "store/Database.h"

#include "store/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

namespace {
const char* const schema[] = {
    "CREATE TABLE courses (lid BLOB, cid BLOB, data BLOB, info TEXT, path TEXT, sync INTEGER, "
    "star INTEGER, last INTEGER, PRIMARY KEY (lid, cid))",
    "CREATE TABLE downloads (id INTEGER PRIMARY KEY AUTOINCREMENT, lid BLOB, cid BLOB, mid BLOB, "
    "low INTEGER, size INTEGER, name TEXT)",
    "CREATE UNIQUE INDEX uniq ON downloads (lid, cid, mid, low)",
    "CREATE TABLE uploads (id INTEGER PRIMARY KEY AUTOINCREMENT, body BLOB)",
    "CREATE TABLE metas (id BLOB, key INTEGER, num INTEGER, buf BLOB, PRIMARY KEY (id, key))",
    "CREATE TABLE configs (key TEXT PRIMARY KEY, val BLOB)",
    "INSERT INTO configs (key, val) VALUES ('ver', '1')",
};

// Version 2 keeps each course's last item and what the learner has done of
// each item: the seconds watched of a media item, whether a text was opened.
constexpr int Newest = 2;
const char* const upgradeTo2[] = {
    "ALTER TABLE courses ADD COLUMN item BLOB",
    "CREATE TABLE progress (lid BLOB, cid BLOB, id BLOB, seen BLOB, opened INTEGER, PRIMARY KEY (lid, cid, id))",
    "UPDATE configs SET val='2' WHERE key='ver'",
};

// A file that SQLite cannot read as a database fails even this query; an
// empty or new file answers it.
bool Readable()
{
    QSqlQuery probe;
    return probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

int SchemaVersion()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT val FROM configs WHERE key='ver'")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

void CreateSchema()
{
    for (const char* statement : schema) {
        QSqlQuery query;
        query.exec(QString::fromLatin1(statement));
    }
}

// Every statement lands, or none does and the file stays as it was.
bool UpgradeTo2()
{
    Transaction upgrade;
    for (const char* statement : upgradeTo2) {
        QSqlQuery query;
        if (!query.exec(QString::fromLatin1(statement)))
            return false;
    }
    return upgrade.Commit();
}

// Copies the courses of the older database and renames its file so that the
// import runs once.
void ImportOlder(const QDir& folder)
{
    const QString old = folder.filePath(QStringLiteral("vt.db"));
    if (!QFile::exists(old))
        return;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vt4"));
        db.setDatabaseName(old);
        if (!db.open())
            return;
        QSqlQuery rows(db);
        if (rows.exec(QStringLiteral("SELECT * FROM courses"))) {
            QSqlQuery insert;
            while (rows.next()) {
                insert.prepare(QStringLiteral("INSERT INTO courses (lid, cid, info, path) VALUES (?, ?, ?, ?)"));
                insert.addBindValue(rows.value(QStringLiteral("lid")));
                insert.addBindValue(rows.value(QStringLiteral("cid")));
                insert.addBindValue(rows.value(QStringLiteral("info")));
                insert.addBindValue(rows.value(QStringLiteral("path")));
                insert.exec();
            }
        }
        rows.finish();
        db.close();
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm"));
    QFile::rename(old, folder.filePath(QStringLiteral("vt4@") + stamp + QStringLiteral(".db")));
}
}  // namespace

QString DatabaseFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

bool OpenDatabase(DatabaseFailure* failure)
{
    const auto fail = [failure](DatabaseFailure why) {
        if (failure)
            *failure = why;
        return false;
    };
    if (failure)
        *failure = DatabaseFailure::None;

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    const QDir folder(DatabaseFolder());
    folder.mkpath(QStringLiteral("."));
    db.setDatabaseName(folder.filePath(QStringLiteral("vt5.db")));
    if (!db.open())
        return fail(DatabaseFailure::CannotOpen);
    if (!Readable()) {
        // Keep the file: the user decides whether to reset it.
        db.close();
        return fail(DatabaseFailure::Unreadable);
    }

    // A new file is made as version 1 was and upgraded like any file of
    // version 1. A newer program's file is never written to.
    int version = SchemaVersion();
    if (version == 0) {
        CreateSchema();
        version = 1;
    }
    if (version > Newest || (version == 1 && !UpgradeTo2())) {
        db.close();
        return fail(DatabaseFailure::Unusable);
    }
    ImportOlder(folder);
    return true;
}

void ResetDatabase()
{
    QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
    QFile::remove(QDir(DatabaseFolder()).filePath(QStringLiteral("vt5.db")));
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
    QCoreApplication::quit();
}
