// The support log: bounded in size by turning over to one old file, free of
// what names the person (home folder, login name, queries), and fed by the
// errors the overlay shows, by failed requests (real ones, through the
// course server: a token in the address or a header never reaches the file)
// and by the facts of each start of the real program.
#include "app/Win.h"
#include "app/config/Config.h"
#include "errors/MError.h"
#include "errors/SupportLog.h"
#include "net/RequestLog.h"
#include "support/CourseServer.h"
#include "support/ProgramRun.h"
#include "store/Database.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Causes log lines in four ways, by direct writes, through the error overlay, through a watched
// network manager and through a run of the program, and reads the files back from disk. The log is
// shared by the whole process: init opens it in a temporary folder, cleanup closes it, and the
// program test closes it early so that the program can open its own. Most comparisons pass through
// Lines, which cuts off the time stamps and so allows exact expected text. The declaration below
// lets the request operation be a column of test data.
Q_DECLARE_METATYPE(QNetworkAccessManager::Operation)

namespace {
// The longest wait in milliseconds, one minute; a wait ends as soon as its condition holds.
constexpr int Patience = 60000;
// One secret travels in addresses and the other in headers, so a failing check tells which of the
// two reached the log.
const QString Secret = QStringLiteral("S3cr3tT0k3n");
const QString HeaderSecret = QStringLiteral("H3ad3rS3cr3t");

// A file that cannot be opened reads as empty text, so an old file that does not exist yet can be
// read without a check.
QString Read(const QString& folder, const char* name)
{
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString Current(const QString& folder)
{
    return Read(folder, SupportLog::FileName);
}

// The lines without their time stamps.
QStringList Lines(const QString& text)
{
    QStringList lines;
    // Each line ends in a newline, so the split leaves an empty last piece, which is skipped. The
    // section from field 1 on drops the stamp: "STAMP one two" becomes "one two".
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << line.section(QLatin1Char(' '), 1);
    return lines;
}
}  // namespace

class TestSupportLog : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;

    QString Folder() const { return folder->path(); }

    // Sends a request through a watched manager and waits for its end.
    static void Send(QNetworkAccessManager& network, const QNetworkRequest& request, bool post,
                     const std::function<void(QNetworkReply*)>& started = nullptr)
    {
        QNetworkReply* reply = post ? network.post(request, QByteArray("body")) : network.get(request);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The callback gets the reply before the event loop runs again, so it can act on a request
        // whose answer has not been handled yet.
        if (started)
            started(reply);
        // The wait keeps the event loop running, which the reply needs to make progress at all.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), Patience);
        reply->deleteLater();
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        SupportLog::Open(Folder());
    }

    void cleanup()
    {
        // The log is closed before its folder goes, so that no file in it is still open when the
        // folder is deleted.
        SupportLog::Close();
        folder.reset();
    }

    void linesCarryATimeStamp()
    {
        // Both kinds of line break must turn into spaces: one Write is one line in the file, and
        // Lines relies on that.
        SupportLog::Write(QStringLiteral("one\ntwo\rthree"));
        const QString text = Current(Folder());
        QVERIFY(text.endsWith(QLatin1String(" one two three\n")));
        // The stamp has no space in it, so the text up to the first space is the whole stamp. It
        // parses as UTC only if it says so itself; without a zone it would be taken as local time.
        const QDateTime stamp = QDateTime::fromString(text.section(QLatin1Char(' '), 0, 0), Qt::ISODateWithMs);
        QVERIFY(stamp.isValid());
        QCOMPARE(stamp.timeSpec(), Qt::UTC);
    }

    void closedLogWritesNothing()
    {
        SupportLog::Close();
        QVERIFY(SupportLog::Folder().isEmpty());
        SupportLog::Write(QStringLiteral("lost"));
        // init had opened the log in this folder, so the missing file also shows that opening
        // alone creates none.
        QVERIFY(!QFile::exists(QDir(Folder()).filePath(QLatin1String(SupportLog::FileName))));
    }

    // However much is written, the two files stay within their limit, the
    // newest line is in the current file and the oldest go.
    void sizeIsBounded()
    {
        const QString filler(200, QLatin1Char('x'));
        // The filler alone comes to about three times the limit, and number and stamp add more.
        // Two files hold at most twice the limit, so the log has to turn over more than once and
        // lose its oldest lines. With a limit of 1000, for example, this would be 15 lines.
        const int lines = int(3 * SupportLog::Limit / filler.size());
        for (int i = 0; i < lines; ++i)
            SupportLog::Write(QStringLiteral("line %1 %2").arg(i, 6, 10, QLatin1Char('0')).arg(filler));
        const QFileInfo current(QDir(Folder()).filePath(QLatin1String(SupportLog::FileName)));
        const QFileInfo old(QDir(Folder()).filePath(QLatin1String(SupportLog::OldFileName)));
        QVERIFY(old.exists());
        QVERIFY(current.size() <= SupportLog::Limit);
        QVERIFY(old.size() <= SupportLog::Limit);
        // The old file must be well filled, which rules out turning over long before the limit is
        // reached.
        QVERIFY(old.size() > SupportLog::Limit / 2);
        QCOMPARE(QDir(Folder()).entryList(QDir::Files).size(), 2);
        const QStringList newest = Lines(Current(Folder()));
        // The number is padded to six digits, so the last line is found by its exact beginning.
        QVERIFY(newest.last().startsWith(QStringLiteral("line %1 ").arg(lines - 1, 6, 10, QLatin1Char('0'))));
        const QStringList older = Lines(Read(Folder(), SupportLog::OldFileName));
        // The old file ends where the current one begins.
        const int lastOld = older.last().section(QLatin1Char(' '), 1, 1).toInt();
        // With the stamp gone, field 0 is "line" and field 1 the number; toInt reads "000123" as
        // 123.
        const int firstNew = newest.first().section(QLatin1Char(' '), 1, 1).toInt();
        // Consecutive numbers across the two files show that no line is lost or written twice at
        // the turn.
        QCOMPARE(firstNew, lastOld + 1);
        QVERIFY(!Current(Folder()).contains(QLatin1String("line 000000 ")));
        QVERIFY(!Read(Folder(), SupportLog::OldFileName).contains(QLatin1String("line 000000 ")));
    }

    void scrub_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scrubbed");

        QTest::newRow("home folder") << "/home/ayda/Courses/a" << "~/Courses/a";
        QTest::newRow("home alone") << "space on /home/ayda" << "space on ~";
        QTest::newRow("login name") << "/media/ayda/USB stick" << "/media/<user>/USB stick";
        // The name is matched in any case, and an apostrophe ends it just as a slash does.
        QTest::newRow("login name, other case") << "Ayda's drive" << "<user>'s drive";
        // A name that merely begins with the login name is left alone, both as a folder under
        // /home and as a word.
        QTest::newRow("a longer name") << "/home/aydanew/x aydanew" << "/home/aydanew/x aydanew";
        // The cut runs from the question mark to the next space, so the comma goes with the query
        // while the text after the space stays.
        QTest::newRow("query") << "from https://dl4.cdn.test/a/b.mave?bytes=5&token=abc,x then"
                               << "from https://dl4.cdn.test/a/b.mave then";
        QTest::newRow("fragment") << "see http://h.test/p#access_token=abc" << "see http://h.test/p";
        // Links of other schemes than http and https lose their query too.
        QTest::newRow("scheme link") << "marendo://aa/bb?x=1" << "marendo://aa/bb";
        QTest::newRow("nothing to scrub") << "Disk full: 300 MiB missing" << "Disk full: 300 MiB missing";
    }

    void scrub()
    {
        QFETCH(QString, text);
        QFETCH(QString, scrubbed);
        const QByteArray home = qgetenv("HOME");
        const QByteArray user = qgetenv("USER");
        // The rows expect a fixed home folder and login name, so both are set just for the call,
        // whatever account runs the test.
        qputenv("HOME", "/home/ayda");
        qputenv("USER", "ayda");
        const QString result = SupportLog::Scrub(text);
        // The environment is restored before the comparison, because a failing QCOMPARE returns at
        // once and would leave the later tests with the changed values.
        qputenv("HOME", home);
        qputenv("USER", user);
        QCOMPARE(result, scrubbed);
    }

    void errorsTheOverlayShows()
    {
        MError overlay;
        overlay.Show(3, 5, QString());
        overlay.Show(0, 0, QString());  // cancelled: nothing shown
        // The text holds the real home folder, which has to come out as "~"; the direction mark at
        // its end is kept as it is.
        overlay.Show(14, 300, QDir::homePath() + QStringLiteral("/Courses\u200E"));
        // Three calls give two lines. An empty text leaves out the text part altogether instead of
        // writing empty quotes.
        QCOMPARE(Lines(Current(Folder())),
                 (QStringList{QStringLiteral("error shown: kind 3, code 5"),
                              QStringLiteral("error shown: kind 14, code 300, text \"~/Courses\u200E\"")}));
    }

    void requestLines_data()
    {
        QTest::addColumn<QNetworkAccessManager::Operation>("operation");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("status");
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<QString>("line");

        QTest::newRow("get") << QNetworkAccessManager::GetOperation << QByteArray()
                             << QUrl("https://dl4.cdn.test/aa/bb/cc.mave?bytes=0&token=" + Secret) << 404
                             << QNetworkReply::ContentNotFoundError
                             << "request failed: GET dl4.cdn.test, status 404, ContentNotFoundError";
        // The password before the host has to go as well as the query. Status 0 stands for a
        // request that got no HTTP answer, here because the connection was refused.
        QTest::newRow("post") << QNetworkAccessManager::PostOperation << QByteArray()
                              << QUrl("https://user:" + Secret + "@app.test/?p=1&u=" + Secret) << 0
                              << QNetworkReply::ConnectionRefusedError
                              << "request failed: POST app.test, status 0, ConnectionRefusedError";
        // Only a custom operation passes its verb along; for the other rows the verb is empty and
        // GET or POST follows from the operation.
        QTest::newRow("custom") << QNetworkAccessManager::CustomOperation << QByteArray("PATCH")
                                << QUrl("http://h.test/x#" + Secret) << 500 << QNetworkReply::InternalServerError
                                << "request failed: PATCH h.test, status 500, InternalServerError";
    }

    void requestLines()
    {
        QFETCH(QNetworkAccessManager::Operation, operation);
        QFETCH(QByteArray, verb);
        QFETCH(QUrl, url);
        QFETCH(int, status);
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(QString, line);
        // The line is built from plain values, so addresses and errors can be tried here without
        // sending anything.
        QCOMPARE(RequestLog::Line(operation, verb, url, status, error), line);
    }

    // Real requests through the course server: the failed ones are logged
    // by method, host and status, with no trace of the token in their
    // address or of their headers; a request the program abandons is not.
    void failedRequestsLeaveNoToken()
    {
        CourseServer server;
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        // The first two rules make requests fail with a status. The delay keeps the third one
        // unanswered, so that it is still pending when it is abandoned.
        QVERIFY(server.SetRules(QJsonArray{QJsonObject{{"path", "/refused*"}, {"status", 403}},
                                           QJsonObject{{"path", "/broken*"}, {"status", 500}},
                                           QJsonObject{{"path", "/slow*"}, {"delay", 30}}}));
        const QString host = server.Hosts().serverHost;
        QNetworkAccessManager network;
        // The manager is watched before its first request, so that each of the four below can be
        // noticed.
        RequestLog::Watch(network);

        // arg with two values fills every %2 in one go, which puts the secret in the path, two
        // query values and the fragment.
        QNetworkRequest refused(QUrl(QStringLiteral("https://%1/refused/%2?token=%2&u=%2#%2").arg(host, Secret)));
        refused.setRawHeader("Authorization", "Bearer " + HeaderSecret.toUtf8());
        refused.setRawHeader("Cookie", "session=" + HeaderSecret.toUtf8());
        Send(network, refused, false);
        QNetworkRequest broken(QUrl(QStringLiteral("https://%1/broken?access_token=%2").arg(host, Secret)));
        broken.setRawHeader("X-Token", HeaderSecret.toUtf8());
        Send(network, broken, true);
        // No rule covers this path, so the request succeeds and must leave no line.
        QNetworkRequest fine(
            QUrl(QStringLiteral("https://%1/player/?p=1&v=32&u=%2").arg(host, server.Hosts().publisher)));
        Send(network, fine, false);
        QNetworkRequest slow(QUrl(QStringLiteral("https://%1/slow?token=%2").arg(host, Secret)));
        Send(network, slow, false, [](QNetworkReply* reply) { RequestLog::Abandon(*reply); });

        // The server saw the secrets: they were really sent.
        const QString seen = QString::fromUtf8(QJsonDocument(server.Requests()).toJson());
        // Without this, a log free of secrets would prove nothing, as they might never have left
        // the program.
        QVERIFY(seen.contains(Secret));
        QVERIFY(seen.contains(HeaderSecret));

        // Both files are read, so a trace could not hide in the old one after a turn.
        const QString text = Current(Folder()) + Read(Folder(), SupportLog::OldFileName);
        // Of four requests only the refused and the broken one appear, in the order sent; the
        // successful and the abandoned one leave nothing.
        QCOMPARE(Lines(text),
                 (QStringList{QStringLiteral("request failed: GET %1, status 403, ContentAccessDenied").arg(host),
                              QStringLiteral("request failed: POST %1, status 500, InternalServerError").arg(host)}));
        QVERIFY(!text.contains(Secret, Qt::CaseInsensitive));
        QVERIFY(!text.contains(HeaderSecret, Qt::CaseInsensitive));
        // Beyond the secrets themselves, parts of paths, query and fragment marks and header names
        // must be absent too.
        for (const char* trace : {"token", "?", "#", "refused", "broken", "Bearer", "Cookie", "session"})
            QVERIFY2(!text.contains(QLatin1String(trace)), trace);
    }

    // Qt ending a request for lack of progress is a failure, unlike the
    // program abandoning one.
    void aStalledRequestIsLogged()
    {
        CourseServer server;
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        QVERIFY(server.SetRule({{"path", "/stalled*"}, {"delay", 30}}));
        QNetworkAccessManager network;
        RequestLog::Watch(network);
        QNetworkRequest stalled(
            QUrl(QStringLiteral("https://%1/stalled?token=%2").arg(server.Hosts().serverHost, Secret)));
        // The timeout of 300 milliseconds ends the request before the delayed answer comes. Qt
        // reports this with the same error as a call to abort(), so the error alone cannot tell a
        // stalled request from an abandoned one.
        stalled.setTransferTimeout(300);
        Send(network, stalled, false);
        QCOMPARE(Lines(Current(Folder())),
                 QStringList{QStringLiteral("request failed: GET %1, status 0, OperationCanceledError")
                                 .arg(server.Hosts().serverHost)});
    }

    // The real program's start: it opens the log in its data folder, writes
    // the facts of the start and of its playback settings, a failed version
    // check, and its end.
    void programStartWritesItsFacts()
    {
        // init opened the log in the test's own folder; it is closed so that the program's lines
        // go to the data folder of the environment below.
        SupportLog::Close();
        TestEnv env;
        CourseServer server;
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        QVERIFY(server.SetRule({{"path", "/player/*"}, {"status", 502}}));
        QVERIFY(OpenDatabase());
        Config().SetLanguage(QStringLiteral("English"));
        // The language has been saved by now. The connection is closed and removed so that the
        // program starts without one and opens the database itself.
        QSqlDatabase::database().close();
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
        // The callback holds the program open until the failed version check is in the log; ending
        // sooner could cut the request off before it fails.
        const int code = ProgramRun::Run({}, [&](Win&) {
            QTRY_VERIFY_WITH_TIMEOUT(Current(env.DataFolder()).contains(QLatin1String("request failed")), Patience);
        });
        QCOMPARE(code, 0);
        // The program has closed the log by itself at its end.
        QVERIFY(SupportLog::Folder().isEmpty());
        const QStringList lines = Lines(Current(env.DataFolder()));
        // The count is checked before the lines are taken by index, since at() must not go past
        // the end; on failure the message shows what was written.
        QVERIFY2(lines.size() >= 7, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.at(0), QStringLiteral("Marendo " MARENDO_VERSION " starts"));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("Qt %1 (built with " QT_VERSION_STR "), platform offscreen")
                                           .arg(QLatin1String(qVersion()))));
        QVERIFY(lines.at(2).startsWith(QLatin1String("FFmpeg ")));
        QVERIFY(lines.at(2).contains(QLatin1String("libavformat ")));
        QVERIFY(lines.at(3).startsWith(QStringLiteral("system %1, kernel ").arg(QSysInfo::prettyProductName())));
        QVERIFY(lines.at(4).startsWith(QLatin1String("screen ")));
        QVERIFY(lines.at(5).startsWith(QLatin1String("settings: language ")));
        QVERIFY(lines.at(6).startsWith(QLatin1String("audio output: the default device, ")));
        // This line is searched for in the whole list, because its place depends on when the
        // answer arrives, unlike the seven facts at the start.
        QVERIFY(lines.contains(
            QStringLiteral("request failed: GET %1, status 502, UnknownServerError").arg(server.Hosts().serverHost)));
        QCOMPARE(lines.last(), QStringLiteral("ends with status 0"));
        const QString text = lines.join(QLatin1Char('\n'));
        // Neither the publisher, which a request address can carry, nor the folder the environment
        // lives in may appear in any line.
        QVERIFY(!text.contains(server.Hosts().publisher));
        QVERIFY(!text.contains(env.Root().path()));
    }
};

// The run of the program has a window and reports a platform and a screen, so the test needs a GUI
// application object.
QTEST_MAIN(TestSupportLog)
#include "test_support_log.moc"
