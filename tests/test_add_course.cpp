// Adding a course from its link, checked through the course server's
// refresh answer: a good link, a malformed one, an unknown course, an
// unreachable server, a course already in the library, a cancelled or
// unusable folder; the link dialog and a dropped link hand the link on.
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "errors/ErrorKinds.h"
#include "errors/SupportLog.h"
#include "library/CourseAdder.h"
#include "library/FolderChoice.h"
#include "library/SCourses.h"
#include "library/SWelcome.h"
#include "library/WSide.h"
#include "store/UserStates.h"
#include "support/CourseServer.h"
#include "support/SideFixture.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The server and the home folder serve the whole run, while init() rebuilds the side area, its
// network manager and the log for every test. Folders made under home are not removed between
// tests, so a test that expects an exact folder name must not reuse a place where an earlier one
// has already put the course.
class TestAddCourse : public QObject {
    Q_OBJECT

    std::unique_ptr<SideFixture> fixture;
    std::unique_ptr<CourseServer> server;
    std::unique_ptr<QNetworkAccessManager> network;
    // Built on *network and declared after it, so that even without cleanup() it is destroyed
    // first.
    std::unique_ptr<WSide> side;
    QTemporaryDir home;
    std::unique_ptr<QTemporaryDir> logFolder;
    // Title and start folder of the last folder question, joined by "|". Empty means that the
    // question was never put.
    QString asked;
    QString chosen;
    // Both ids are 12 raw bytes here and 24 hex digits each in a link.
    const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
    const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");
    // The name also becomes the name of the course's folder, which the tests look for on disk.
    const QJsonObject info{{"name", "Practical Course"}, {"desc", "About <b>practice</b>"}};
    const QJsonArray data{QJsonObject{{"type", "seg"}, {"name", "Start"}, {"stat", 1}}};

    // The lid is fixed; only the cid varies, so a test can ask for a course that the server does
    // not have with a link that is still well formed.
    QString Link(const QByteArray& courseCid) const
    {
        return QStringLiteral("https://%1/%2/%3")
            .arg(server->Hosts().serverHost, QString::fromLatin1(lid.toHex()), QString::fromLatin1(courseCid.toHex()));
    }

    // Bodies are recorded as hex text, so a refresh request is told by its first four digits, not
    // by raw bytes. Other requests are left out of the count.
    int RefreshRequests() const
    {
        int count = 0;
        for (const QJsonValue& request : server->Requests())
            count += request.toObject().value("body").toString().startsWith("0b01") ? 1 : 0;
        return count;
    }

    // The support log's lines without their time stamps.
    QStringList Logged() const
    {
        QFile file(QDir(logFolder->path()).filePath(SupportLog::FileName));
        QStringList lines;
        // A log that cannot be opened gives an empty list, which then fails the comparison with
        // the expected lines.
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
                lines << line.section(' ', 1);
        }
        return lines;
    }

    // The message of the one dialog that the side area opened.
    QString FailureMessage()
    {
        // With no dialog first() would have nothing to return. The count is given as text instead,
        // such as "<0 dialogs>", so a failed comparison shows how many there were.
        if (SideFixture::Dialogs().size() != 1)
            return QStringLiteral("<%1 dialogs>").arg(SideFixture::Dialogs().size());
        return SideFixture::Message(SideFixture::Dialogs().first());
    }

private slots:
    void initTestCase()
    {
        // New courses go under the user's videos folder: a private one here.
        qputenv("HOME", home.path().toUtf8());
        // The desktop's user folders can be redirected by user-dirs.dirs in the config folder. A
        // private config folder keeps such a setting of the real user from leading out of home.
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        fixture = std::make_unique<SideFixture>();
        qRegisterMetaType<QSqlError>();
        server = std::make_unique<CourseServer>();
        QVERIFY2(server->Start(), qPrintable(server->Error()));
        // The last argument is the user's state for the course; goodLinkAddsAndOpensTheCourse()
        // expects to find it again through UserStates::Load().
        QVERIFY(server->AddCourse(lid, cid, info, data, QJsonObject{{"confs", 1}}));
    }

    void cleanupTestCase() { server.reset(); }

    void init()
    {
        SideFixture::Clear();
        // Several tests require an exact number of requests, and unreachableServer() sets a rule
        // that drops them. Neither may carry over into the next test.
        QVERIFY(server->Reset());
        // A new folder for each test, so that Logged() returns only the lines this test caused.
        logFolder = std::make_unique<QTemporaryDir>();
        SupportLog::Open(logFolder->path());
        network = std::make_unique<QNetworkAccessManager>();
        // A stalled request is given up after 20 s, the same span the tests wait for an outcome.
        network->setTransferTimeout(20000);
        side = std::make_unique<WSide>(*network);
        side->Build();
        side->show();
        chosen = home.filePath("Courses");
        asked.clear();
        // Takes the place of the real folder dialog, which would wait for a user. The lambda reads
        // chosen when it is called, so a test can still change the answer after init() has run.
        FolderChoice::Install([this](QWidget*, const QString& title, const QString& start) {
            asked = title + "|" + start;
            return chosen;
        });
    }

    void cleanup()
    {
        // Dialogs go first, while the side area that opened them still exists; the network manager
        // goes only after the side area built on it.
        SideFixture::CloseDialogs();
        SupportLog::Close();
        side.reset();
        network.reset();
        // The installed lambda holds this test object, so it is taken out again rather than left
        // behind.
        FolderChoice::Install(nullptr);
    }

    void goodLinkAddsAndOpensTheCourse()
    {
        QSignalSpy open(side.get(), &WSide::Open);
        QSignalSpy busy(side->findChild<CourseAdder*>(), &CourseAdder::Busy);
        side->AddCourse(Link(cid));
        // Checked before the event loop runs again: the server's answer cannot have been handled
        // yet, so the welcome area must be disabled by the call itself.
        QVERIFY(!side->Welcome()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(open.size(), 1, 20000);
        QCOMPARE(open.at(0).at(0).toByteArray(), lid);
        QCOMPARE(open.at(0).at(1).toByteArray(), cid);
        // One signal for the start of the work and one for its end, matching the welcome area
        // being disabled above and enabled below.
        QCOMPARE(busy.size(), 2);
        QVERIFY(side->Welcome()->isEnabled());
        QVERIFY(SideFixture::Dialogs().isEmpty());

        // The question starts at the default root, but the answer is another folder, so the course
        // must end up under the answer.
        QCOMPARE(asked, "Choose Storage Location|" + CourseAdder::DefaultRoot());
        QVERIFY(CourseAdder::DefaultRoot().startsWith(home.path()));
        QVERIFY(QDir(CourseAdder::DefaultRoot()).exists());
        const QString folder = home.filePath("Courses/Practical Course");
        QVERIFY(QDir(folder).exists());

        QSqlQuery row("SELECT path, info, data, sync, last FROM courses");
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), folder);
        QCOMPARE(QJsonDocument::fromJson(row.value(1).toByteArray()).object(), info);
        QCOMPARE(QJsonDocument::fromJson(row.value(2).toByteArray()).array(), data);
        // These two only have to be set; their exact values are not fixed by the test.
        QVERIFY(row.value(3).toLongLong() > 0);
        QVERIFY(row.value(4).toLongLong() > 0);
        QVERIFY(!row.next());
        QCOMPARE(UserStates::Load(lid), (QJsonObject{{"confs", 1}}));
        QCOMPARE(RefreshRequests(), 1);
        // The whole body is 34 bytes: the two bytes 0b 01, the 12 of the lid, the 12 of the cid
        // and eight zero bytes, which makes 68 hex digits.
        QCOMPARE(server->Requests().first().toObject().value("body").toString(),
                 "0b01" + QString::fromLatin1((lid + cid + QByteArray(8, '\0')).toHex()));

        // The same link again only opens the course.
        side->AddCourse(Link(cid) + "/");
        // No waiting here: a course already in the table is opened within the call, without asking
        // the server. The slash at the end of the link does not matter.
        QCOMPARE(open.size(), 2);
        QCOMPARE(RefreshRequests(), 1);
        QCOMPARE(SideFixture::Count("courses"), 1);
    }

    void malformedLink()
    {
        QSignalSpy open(side.get(), &WSide::Open);
        // The cid part is missing. The dialog must be there as soon as the call returns, and no
        // request may have been sent.
        side->AddCourse(QStringLiteral("https://%1/%2").arg(server->Hosts().serverHost, QString::fromLatin1(lid.toHex())));
        QCOMPARE(FailureMessage(), QStringLiteral("<div>Course Link.</div>"));
        QVERIFY(open.isEmpty());
        QVERIFY(server->Requests().isEmpty());
        QCOMPARE(SideFixture::Count("courses"), 0);
    }

    void unknownCourseShowsItsErrorKind()
    {
        QSignalSpy open(side.get(), &WSide::Open);
        // Twelve bytes of 0x77 make a well-formed link, so it passes the link check and only the
        // server can refuse it.
        side->AddCourse(Link(QByteArray(12, '\x77')));
        QTRY_COMPARE_WITH_TIMEOUT(SideFixture::Dialogs().size(), 1, 20000);
        QCOMPARE(FailureMessage(), "<div>" + DescribeError(404, 0, QString()).message + "</div>");
        // The side area's requests are not watched here; only the error shown is written.
        QCOMPARE(Logged(), QStringList{"error shown: kind 404, code 0"});
        QVERIFY(open.isEmpty());
        // The folder is asked for only after the server has answered for the course, so a refused
        // one never leads to the question.
        QVERIFY(asked.isEmpty());
        QCOMPARE(SideFixture::Count("courses"), 0);
        QVERIFY(side->Welcome()->isEnabled());
    }

    void unreachableServer()
    {
        QVERIFY(server->SetRule({{"kind", 11}, {"drop", true}}));
        side->AddCourse(Link(cid));
        QTRY_COMPARE_WITH_TIMEOUT(SideFixture::Dialogs().size(), 1, 20000);
        // Kind 3 with the network error's number.
        const QString pattern = DescribeError(3, 424242, QString()).message.toHtmlEscaped();
        // The number of the network error is not known beforehand. The message is built with
        // 424242 in its place, escaped for the pattern, and that number is then replaced by one
        // that matches any positive number; a 0 would fail.
        const QRegularExpression expected("^<div>" + QRegularExpression::escape(pattern).replace("424242", "[1-9][0-9]*")
                                          + "</div>$");
        QVERIFY2(expected.match(FailureMessage()).hasMatch(), qPrintable(FailureMessage()));
        QCOMPARE(SideFixture::Count("courses"), 0);
    }

    void folderFromTheEnvironmentIsNotAskedFor()
    {
        const QString preset = home.filePath("Demo courses");
        qputenv("MARENDO_COURSE_FOLDER", preset.toUtf8());
        QSignalSpy open(side.get(), &WSide::Open);
        side->AddCourse(Link(cid));
        QTRY_COMPARE_WITH_TIMEOUT(open.size(), 1, 20000);
        // Unset ahead of the checks, since a failing QVERIFY leaves the function and the variable
        // would then still apply to later tests.
        qunsetenv("MARENDO_COURSE_FOLDER");
        QVERIFY(asked.isEmpty());
        QVERIFY(SideFixture::Dialogs().isEmpty());
        QSqlQuery row("SELECT path FROM courses");
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QDir(preset).filePath("Practical Course"));
        QVERIFY(QDir(preset).exists("Practical Course"));
    }

    void cancelledFolderAddsNothing()
    {
        chosen.clear();
        QSignalSpy open(side.get(), &WSide::Open);
        side->AddCourse(Link(cid));
        // First the question must have been put; only after that does an enabled welcome area show
        // that the cancelled attempt is over.
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), 20000);
        QTRY_VERIFY(side->Welcome()->isEnabled());
        QVERIFY(open.isEmpty());
        QVERIFY(SideFixture::Dialogs().isEmpty());
        QCOMPARE(SideFixture::Count("courses"), 0);
    }

    void unusableFolderIsExplained()
    {
        // A plain file stands where the folder should be, so no folder can be made below it,
        // whatever rights the user running the test has.
        QFile blocker(home.filePath("a file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        chosen = home.filePath("a file");
        side->AddCourse(Link(cid));
        QTRY_COMPARE_WITH_TIMEOUT(SideFixture::Dialogs().size(), 1, 20000);
        QVERIFY2(FailureMessage().startsWith("<div>Folder Create "), qPrintable(FailureMessage()));
        // The place chosen, the home folder left out; not the course's name.
        QCOMPARE(Logged(), QStringList{"error shown: a course folder cannot be made in ~/a file"});
        QCOMPARE(SideFixture::Count("courses"), 0);
    }

    void linkDialog()
    {
        // A course link on the clipboard is offered at once.
        QGuiApplication::clipboard()->setText(Link(cid));
        // The click returns with the dialog open, so the dialog does not block and the test can go
        // on to use it.
        side->Welcome()->AddButton()->click();
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        WDialog* dialog = SideFixture::Dialogs().first();
        auto* field = dialog->findChild<QLineEdit*>();
        QCOMPARE(field->text(), Link(cid));
        SideFixture::Press(dialog, "Cancel");
        QVERIFY(SideFixture::Dialogs().isEmpty());
        QVERIFY(server->Requests().isEmpty());

        // The link typed goes to the main window, which decides what
        // becomes of the open course.
        QGuiApplication::clipboard()->setText("something else");
        QSignalSpy given(side.get(), &WSide::LinkGiven);
        side->AskCourseLink();
        dialog = SideFixture::Dialogs().first();
        field = dialog->findChild<QLineEdit*>();
        // Clipboard text that is no course link is not offered.
        QVERIFY(field->text().isEmpty());
        field->setText(Link(cid));
        SideFixture::Press(dialog, "Add Course");
        QCOMPARE(given.size(), 1);
        QCOMPARE(given.first().first().toString(), Link(cid));
        // The side area only passes the link on; nothing is requested until AddCourse() is called.
        QVERIFY(server->Requests().isEmpty());
    }

    void droppedLink()
    {
        QSignalSpy given(side.get(), &WSide::LinkGiven);
        QMimeData link;
        link.setText(Link(cid));
        // The events are sent straight to the widget, without a real drag. They only point to the
        // mime data, which therefore has to outlive them.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(side.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(side.get(), &drop);
        QCOMPARE(given.size(), 1);
        QCOMPARE(given.first().first().toString(), Link(cid));

        QMimeData other;
        other.setText("a shopping list");
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        // Starts out as ignored, so that it could end up accepted only through the widget.
        refused.ignore();
        QCoreApplication::sendEvent(side.get(), &refused);
        QVERIFY(!refused.isAccepted());
    }
};

// Widgets and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestAddCourse)
#include "test_add_course.moc"
