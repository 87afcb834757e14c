#include "app/Startup.h"
#include "app/look/WDialog.h"
#include "errors/SupportLog.h"
#include "store/Database.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// Resetting deletes the user's database and starts the program anew. It runs
// in a child process here: this executable plays the program in helper modes
// chosen by MARENDO_RESET_STAGE, and the instance the reset starts (the same
// executable, without arguments) reports what it found to MARENDO_RESET_REPORT.
namespace {
const char* const stage = "MARENDO_RESET_STAGE";
const char* const report = "MARENDO_RESET_REPORT";

QStringList Column(const QSqlDatabase& db, const QString& sql)
{
    QStringList values;
    QSqlQuery query(db);
    query.exec(sql);
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// The instance the reset started: opens the database as the program does at
// start and tells what it holds.
int Restarted(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
    QJsonObject found{{QStringLiteral("arguments"), argc - 1}, {QStringLiteral("opened"), OpenDatabase()}};
    {
        const QSqlDatabase db = QSqlDatabase::database();
        found.insert(QStringLiteral("configs"),
                     QJsonArray::fromStringList(Column(db, QStringLiteral("SELECT key FROM configs"))));
        found.insert(QStringLiteral("courses"), Column(db, QStringLiteral("SELECT count(*) FROM courses")).value(0).toInt());
    }
    QSqlDatabase::database().close();
    QSaveFile out(qEnvironmentVariable(report));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(QJsonDocument(found).toJson());
    return out.commit() ? 0 : 1;
}

// The program at work, the database open, resets from its event loop (as the
// database error dialog and the settings screen do).
int ResetWhileRunning(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
    if (!OpenDatabase())
        return 2;
    QTimer::singleShot(0, &app, [] { ResetDatabase(); });
    return app.exec();
}

// The program cannot read its database and the user presses the failure
// dialog's reset button.
int ResetFromFailureDialog(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<WDialog*>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("Reset Application"))
                    button->click();
            }
        }
    });
    presser.start(10);
    return Startup::Run(app);
}

int Helper(int argc, char** argv)
{
    const QByteArray mode = qgetenv(stage);
    // Whatever the first instance was, the one it starts is the restarted one.
    qputenv(stage, "restarted");
    if (mode == "restarted")
        return Restarted(argc, argv);
    if (mode == "running")
        return ResetWhileRunning(argc, argv);
    if (mode == "failure")
        return ResetFromFailureDialog(argc, argv);
    return 3;
}
}  // namespace

class TestDatabaseReset : public QObject {
    Q_OBJECT

    // Every file under the folder except the database, with its content.
    static QMap<QString, QByteArray> Others(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QDir(folder).relativeFilePath(path);
            // The support log is the runs' own: they write to it.
            if (name == QStringLiteral("vt5.db") || name == QLatin1String(SupportLog::FileName))
                continue;
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files.insert(name, file.readAll());
        }
        return files;
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A database with a course, a setting and a saved position.
    static void UserDatabase()
    {
        QVERIFY(OpenDatabase());
        {
            QSqlQuery query;
            QVERIFY(query.exec(QStringLiteral("INSERT INTO courses (lid, cid, info, path) VALUES "
                                              "(x'0102', x'0304', '{}', '/courses/a')")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO configs (key, val) VALUES ('plang', 'Farsi')")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO metas (id, key, num) VALUES (x'05', 0, 42)")));
        }
        QSqlDatabase::database().close();
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    }

private slots:
    void resetDeletesOnlyTheDatabaseAndStartsAfresh_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("while running") << "running";
        QTest::newRow("from the start-up failure dialog") << "failure";
    }

    void resetDeletesOnlyTheDatabaseAndStartsAfresh()
    {
        QFETCH(QString, mode);
        TestEnv env;
        const QDir folder(env.DataFolder());
        const QString database = folder.filePath(QStringLiteral("vt5.db"));
        const QByteArray junk = QByteArray("not a database ").repeated(200);
        if (mode == QStringLiteral("running"))
            UserDatabase();
        else
            Write(database, junk);
        // What else lives beside it: an imported older database, the user's
        // own file, and pictures in a subfolder.
        Write(folder.filePath(QStringLiteral("vt4@2020-01-02-03-04.db")), "older courses");
        Write(folder.filePath(QStringLiteral("notes.txt")), "my notes");
        Write(folder.filePath(QStringLiteral("data/course.png")), QByteArray(5000, 'p'));
        const QMap<QString, QByteArray> others = Others(folder.path());
        QCOMPARE(others.size(), 3);

        const QString reportPath = QDir(env.Root().path()).filePath(QStringLiteral("restarted.json"));
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(stage), mode);
        environment.insert(QString::fromLatin1(report), reportPath);
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);

        // The first instance has ended; the one it started reports.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(reportPath), 60000);
        QFile reportFile(reportPath);
        QVERIFY(reportFile.open(QIODevice::ReadOnly));
        const QJsonObject found = QJsonDocument::fromJson(reportFile.readAll()).object();
        QCOMPARE(found.value(QStringLiteral("arguments")).toInt(), 0);
        QVERIFY(found.value(QStringLiteral("opened")).toBool());
        QCOMPARE(found.value(QStringLiteral("configs")).toArray(), QJsonArray({QStringLiteral("ver")}));
        QCOMPARE(found.value(QStringLiteral("courses")).toInt(), 0);

        // The fresh file holds nothing of the old one; everything else is as it was.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(database);
            QVERIFY(db.open());
            QCOMPARE(Column(db, QStringLiteral("SELECT key FROM configs")), QStringList({QStringLiteral("ver")}));
            QCOMPARE(Column(db, QStringLiteral("SELECT count(*) FROM courses")), QStringList({QStringLiteral("0")}));
            QCOMPARE(Column(db, QStringLiteral("SELECT count(*) FROM metas")), QStringList({QStringLiteral("0")}));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        QFile fresh(database);
        QVERIFY(fresh.open(QIODevice::ReadOnly));
        QVERIFY(fresh.readAll() != junk);
        QCOMPARE(Others(folder.path()), others);
        if (mode == QStringLiteral("failure")) {
            QFile log(folder.filePath(QLatin1String(SupportLog::FileName)));
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(log.readAll().contains(" database failure shown: unreadable\n"));
        }
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(stage))
        return Helper(argc, argv);
    QApplication app(argc, argv);
    TestDatabaseReset test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_database_reset.moc"
