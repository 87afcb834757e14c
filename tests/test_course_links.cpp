// Course links from outside: the program's own arguments and those a later
// start (the real program) hands over add or open courses, through the
// course server's refresh answer as a pasted link does.
#include "app/Win.h"
#include "app/look/WDialog.h"
#include "library/FolderChoice.h"
#include "library/SCourse.h"
#include "library/WSide.h"
#include "store/CourseStore.h"
#include "store/Database.h"
#include "support/CourseServer.h"
#include "support/ProgramRun.h"
#include "support/TestEnv.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
constexpr int Patience = 60000;
const QByteArray Lid = QByteArray::fromHex("5a5b5c5d5e5f606162636465");
const QByteArray InLibrary = QByteArray::fromHex("d1d2d3d4d5d6d7d8d9dadbdc");
const QByteArray OnlyOnServer = QByteArray::fromHex("e1e2e3e4e5e6e7e8e9eaebec");

QJsonArray Texts(int count)
{
    QJsonArray items{QJsonObject{{"type", "seg"}, {"name", "Start"}, {"stat", 1}}};
    for (int i = 0; i < count; ++i) {
        items.append(QJsonObject{{"_id", QStringLiteral("7e57000000000000000000%1").arg(i, 2, 10, QLatin1Char('0'))},
                                 {"type", "txt"},
                                 {"name", QStringLiteral("Text %1").arg(i)},
                                 {"stat", 1},
                                 {"text", "<p>text</p>"}});
    }
    return items;
}
}  // namespace

class TestCourseLinks : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<CourseServer> server;
    QTemporaryDir storage;

    QString HttpsLink(const QByteArray& cid) const
    {
        return QStringLiteral("https://%1/%2/%3").arg(server->Hosts().serverHost, CourseServer::Hex(Lid), CourseServer::Hex(cid));
    }

    static QString SchemeLink(const QByteArray& cid)
    {
        return QStringLiteral("marendo://%1/%2").arg(CourseServer::Hex(Lid), CourseServer::Hex(cid));
    }

    int Refreshes(const QByteArray& cid) const
    {
        const QString start = QString::fromLatin1((QByteArray::fromHex("0b01") + Lid + cid).toHex());
        int count = 0;
        for (const QJsonValue& request : server->Requests())
            count += request.toObject().value(QStringLiteral("body")).toString().startsWith(start) ? 1 : 0;
        return count;
    }

    // Starts the real program with these arguments and waits, in the event
    // loop, until it has handed them to this one; its exit code.
    static int LaterStart(const QStringList& arguments)
    {
        QProcess later;
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        later.start(QStringLiteral(MARENDO_EXECUTABLE), arguments);
        if (!QTest::qWaitFor([&later] { return later.state() == QProcess::NotRunning; }, Patience))
            later.kill();
        return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
    }

    static bool Opened(Win& win, int rows)
    {
        return QTest::qWaitFor(
            [&win, rows] {
                return win.CourseOpen() && win.Side()->isEnabled() && win.Side()->Course()->isVisible()
                    && win.Side()->Course()->RowCount() == rows;
            },
            Patience);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        server = std::make_unique<CourseServer>();
        QVERIFY2(server->Start(), qPrintable(server->Error()));
        QVERIFY(server->AddCourse(Lid, InLibrary, QJsonObject{{"name", "In the library"}}, Texts(1)));
        QVERIFY(server->AddCourse(Lid, OnlyOnServer, QJsonObject{{"name", "Only on the server"}}, Texts(2)));
        QVERIFY(OpenDatabase());
        {
            QSqlQuery query;
            QVERIFY(query.exec(QStringLiteral("REPLACE INTO configs (key, val) VALUES ('plang', 'English')")));
        }
        QCOMPARE(CourseStore::Insert(Lid, InLibrary, storage.filePath(QStringLiteral("library")), 1).type(),
                 QSqlError::NoError);
        QSqlDatabase::database().close();
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
        FolderChoice::Install([this](QWidget*, const QString&, const QString&) { return storage.path(); });
    }

    void cleanupTestCase()
    {
        FolderChoice::Install(nullptr);
        server.reset();
    }

    void linksFromOutsideAddOrOpenCourses()
    {
        bool ownLinkOpened = false;
        int addingStart = -1;
        bool added = false;
        int sameStart = -1;
        int junkStart = -1;
        bool junkTold = false;
        int refreshesOfTheOpenOne = -1;
        bool stillOpen = false;

        const int code = ProgramRun::Run({SchemeLink(InLibrary)}, [&](Win& win) {
            // The program's own argument: a course of the library opens.
            ownLinkOpened = Opened(win, 1);

            // A later start with a course the library lacks: it is added and
            // takes the open one's place.
            addingStart = LaterStart({HttpsLink(OnlyOnServer)});
            added = Opened(win, 2) && CourseStore::Find(Lid, OnlyOnServer).has_value();
            const int refreshes = Refreshes(OnlyOnServer);

            // The open course's own link leaves it as it is; a link that is
            // none is told about. Both arrive in order, so once the message
            // shows, the first has been handled.
            sameStart = LaterStart({SchemeLink(OnlyOnServer)});
            junkStart = LaterStart({QStringLiteral("marendo://not-a-course")});
            junkTold = QTest::qWaitFor([&win] { return !win.findChildren<WDialog*>().isEmpty(); }, Patience);
            refreshesOfTheOpenOne = Refreshes(OnlyOnServer) - refreshes;
            stillOpen = win.CourseOpen() && win.Side()->Course()->RowCount() == 2;
            qDeleteAll(win.findChildren<WDialog*>());
        });
        QCOMPARE(code, 0);
        QVERIFY(ownLinkOpened);
        QCOMPARE(Refreshes(InLibrary), 1);
        QCOMPARE(addingStart, 0);
        QVERIFY(added);
        QCOMPARE(sameStart, 0);
        QCOMPARE(junkStart, 0);
        QVERIFY(junkTold);
        QCOMPARE(refreshesOfTheOpenOne, 0);
        QVERIFY(stillOpen);
    }
};

QTEST_MAIN(TestCourseLinks)
#include "test_course_links.moc"
