// The main window at work with a real decoder, the course server and the
// private session bus: a course opened and played, seeking, pausing and the
// viewing report; the desktop's media controls and the screen saver; an
// item behind an exam, the exam taken and the item played after it; the
// close while playing.
#include "app/Win.h"
#include "app/config/Config.h"
#include "controls/BButton.h"
#include "controls/LTime.h"
#include "controls/WFoot.h"
#include "controls/WMain.h"
#include "controls/WSlider.h"
#include "errors/ErrorKinds.h"
#include "errors/MError.h"
#include "exam/BLoad.h"
#include "exam/MExam.h"
#include "library/JsonRead.h"
#include "library/SCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "store/UserStates.h"
#include "support/ExamFixture.h"
#include "support/FakeDesktop.h"
#include "support/TestMedia.h"
#include "support/WinFixture.h"
#include "video/MVideo.h"

#include <QDBusMessage>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

int Patience(int ms)
{
    const double factor = qEnvironmentVariable("MARENDO_TEST_PATIENCE").toDouble();
    return int(ms * (factor > 0 ? factor : 1.0));
}

// Spans in five-second units from position reports as a learner's viewing
// report counts them: a stretch ends at a seek and counts when longer than
// five seconds.
QByteArray ExpectedSpans(const QVector<QPair<int, bool>>& reports)
{
    QByteArray spans;
    auto unit = [](int seconds) { return qint16(std::lround(seconds / 5.0)); };
    auto add = [&spans, unit](int from, int to) {
        for (qint16 value : {unit(from), unit(to)}) {
            spans.append(char(quint16(value) >> 8));
            spans.append(char(value & 0xff));
        }
    };
    int start = 0, last = 0;
    for (const auto& report : reports) {
        if (report.second) {
            if (last - start > 5)
                add(start, last);
            start = report.first;
        }
        last = report.first;
    }
    if (last - start > 5)
        add(start, last);
    return spans;
}
}  // namespace

class TestEngineWin : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;
    QDBusConnection client = QDBusConnection(QString());
    // Position reports the window received from the decoder for the item that plays.
    QVector<QPair<int, bool>> reports;

    // Reports of one kind the server received, as {"lid", "cid", "payload"} in hex.
    QJsonArray Reports(int kind) const
    {
        QJsonArray found;
        for (const QJsonValue& report : fixture->Server().Reports())
            if (report.toObject().value("kind").toInt() == kind)
                found.append(report);
        return found;
    }

    static int Second(Win& win) { return win.Main()->Foot()->Seek()->value(); }

    // Records what the window hears of the play, in the order it hears it.
    void Listen(Win& win)
    {
        reports.clear();
        connect(win.Engine(), &Decoder::Playing, this, [this](int second, bool afterSeek) {
            if (second >= 0)
                reports.append({second, afterSeek});
        });
    }

    static bool Plays(Win& win, WContent* item)
    {
        return win.CurrentItem() == item && win.IsPlaying() && win.Main()->MediaMode() && Second(win) >= 1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(TestMedia::Path("long.mave")), "build the testmedia target");
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs the private session bus of scripts/services.sh");
        fixture = std::make_unique<WinFixture>();
        client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop client"));
        QVERIFY(client.isConnected());
    }

    void cleanupTestCase() { fixture.reset(); }

    void init()
    {
        fixture->Reset();
        fixture->Publish({WinFixture::Media("long.mave", "Lecture"), WinFixture::Media("audio.mave", "Talk", true)});
    }

    void cleanup() { SideFixture::CloseDialogs(); }

    void playsSeeksPausesAndReports()
    {
        // Twice the normal rate, stored from an earlier run, shortens the wait.
        Config::Get().rateStep = 15;
        Win win;
        QVERIFY(WinFixture::Open(win));
        Listen(win);
        QSignalSpy painted(win.Engine(), &Decoder::Paint);
        WContent* lecture = WinFixture::Row(win, 0);
        const QByteArray id = lecture->Row().media.id;

        win.Activate(lecture);
        QCOMPARE(win.CurrentMedia(), lecture);
        QTRY_VERIFY_WITH_TIMEOUT(Plays(win, lecture), Patience(30000));
        QVERIFY(win.Main()->Foot()->isVisible());
        QCOMPARE(win.Main()->Foot()->Seek()->maximum(), 60);
        QTRY_VERIFY_WITH_TIMEOUT(painted.size() >= 10, Patience(20000));
        // The picture is on the surface: the frame number blocks are white somewhere.
        const QImage picture = win.Main()->VideoWidget()->grab().toImage();
        QVERIFY(!picture.isNull());
        QVERIFY(qGray(picture.pixel(picture.width() / 2, picture.height() / 2)) > 20);

        // Right seeks ten seconds ahead of where the play head was.
        QTRY_VERIFY_WITH_TIMEOUT(Second(win) >= 8, Patience(30000));
        QTRY_VERIFY_WITH_TIMEOUT(win.Main()->Foot()->Seek()->AvailableFraction() >= 1.0, Patience(30000));
        const int before = win.Viewing().Position();
        QTest::keyClick(&win, Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(reports.begin(), reports.end(), [](const auto& r) { return r.second; }),
                                 Patience(20000));
        // A copy: the reports keep growing (and moving) while the test waits.
        const int seekTo =
            std::find_if(reports.begin(), reports.end(), [](const auto& r) { return r.second; })->first;
        QVERIFY2(qAbs(seekTo - (before + 10)) <= 2, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(seekTo)));

        // Space pauses: the play head stands still; Space again goes on.
        QTRY_VERIFY_WITH_TIMEOUT(Second(win) >= seekTo + 2, Patience(20000));
        QTest::keyClick(&win, Qt::Key_Space);
        QVERIFY(!win.IsPlaying());
        QTest::qWait(400);
        const int paused = Second(win);
        QTest::qWait(1200);
        QCOMPARE(Second(win), paused);
        QTest::keyClick(&win, Qt::Key_Space);
        QVERIFY(win.IsPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(Second(win) >= seekTo + 8, Patience(30000));

        // The next item stops this one: its position kept, one report sent.
        QTest::keyClick(&win, Qt::Key_Space);
        QTest::qWait(300);
        const int position = win.Viewing().Position();
        const QByteArray spans = ExpectedSpans(reports);
        QCOMPARE(spans.size(), 8);
        win.Activate(WinFixture::Row(win, 1));
        QCOMPARE(WinFixture::SavedPosition(id), std::optional<int>(position));
        QTRY_COMPARE_WITH_TIMEOUT(Reports(110).size(), 1, Patience(20000));
        const QJsonObject report = Reports(110).first().toObject();
        QCOMPARE(report.value("lid").toString(), CourseServer::Hex(WinFixture::Lid()));
        QCOMPARE(report.value("cid").toString(), CourseServer::Hex(WinFixture::Cid()));
        QCOMPARE(QByteArray::fromHex(report.value("payload").toString().toLatin1()), id + spans);
        QTRY_COMPARE(SideFixture::Count("uploads"), 0);

        // The audio item plays with the course picture instead of a video.
        auto* talk = qobject_cast<WMedia*>(WinFixture::Row(win, 1));
        QTRY_VERIFY_WITH_TIMEOUT(Plays(win, talk), Patience(30000));
        QVERIFY(!lecture->Current());
        QVERIFY(SideFixture::Dialogs().isEmpty());

        // Deleting the playing item's files stops it first.
        const QDir storage(fixture->Storage());
        const QString normal = MediaFile::FileName(talk->Row().media.id, false);
        const QString low = MediaFile::FileName(talk->Row().media.id, true);
        QVERIFY(storage.exists(normal));
        QFile lowFile(storage.filePath(low));
        QVERIFY(lowFile.open(QIODevice::WriteOnly));
        lowFile.close();
        win.DeleteFiles(talk);
        QVERIFY(!win.CurrentItem());
        QVERIFY(!win.IsPlaying());
        QCOMPARE(win.Engine()->PendingPlays(), 0);
        QVERIFY(!storage.exists(normal));
        QVERIFY(!storage.exists(low));
        QVERIFY(storage.exists(MediaFile::FileName(id, false)));
    }

    void desktopMediaControlsAndScreenSaver()
    {
        FakeScreenSaver saver;
        OtherProgram desktop(QStringLiteral("screen saver"));
        QVERIFY(desktop.Offer(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                              &saver));
        Config::Get().pauseOnFocus = true;
        Win win;
        QVERIFY(WinFixture::Open(win));
        WContent* lecture = WinFixture::Row(win, 0);
        win.Activate(lecture);
        QTRY_VERIFY_WITH_TIMEOUT(Plays(win, lecture), Patience(30000));
        QTRY_COMPARE(saver.held.size(), 1);
        QCOMPARE(MprisGet(client, playerInterface, "PlaybackStatus").toString(), QStringLiteral("Playing"));
        QCOMPARE(MprisGet(client, playerInterface, "Metadata").toMap().value("xesam:title").toString(), QStringLiteral("Lecture"));

        struct Step {
            const char* name;
            std::function<void()> input;
            bool playing;
        };
        auto press = [this](const char* method) {
            return [this, method] { QCOMPARE(MprisInvoke(client, playerInterface, method).type(), QDBusMessage::ReplyMessage); };
        };
        auto focus = [&win](QEvent::Type type) {
            return [&win, type] {
                QEvent event(type);
                QCoreApplication::sendEvent(&win, &event);
            };
        };
        const Step steps[] = {
            {"PlayPause", press("PlayPause"), false},
            {"PlayPause again", press("PlayPause"), true},
            {"Space", [&win] { QTest::keyClick(&win, Qt::Key_Space); }, false},
            {"Play", press("Play"), true},
            {"another program in front", focus(QEvent::WindowDeactivate), false},
            {"back in front", focus(QEvent::WindowActivate), true},
            {"double click", [&win] { QTest::mouseDClick(win.Main(), Qt::LeftButton, {}, QPoint(100, 100)); }, false},
            {"play button", [&win] { win.Main()->Foot()->PlayButton()->click(); }, true},
        };
        for (const Step& step : steps) {
            step.input();
            QVERIFY2(win.IsPlaying() == step.playing, step.name);
            QTRY_COMPARE(MprisGet(client, playerInterface, "PlaybackStatus").toString(),
                         step.playing ? QStringLiteral("Playing") : QStringLiteral("Paused"));
            // A playing video keeps the screen on; a paused one lets it go.
            QTRY_COMPARE(saver.held.size(), step.playing ? 1 : 0);
        }

        // Leaving the item gives everything back.
        win.CloseCourse();
        QTRY_COMPARE(saver.held.size(), 0);
        QTRY_COMPARE(MprisGet(client, playerInterface, "PlaybackStatus").toString(), QStringLiteral("Stopped"));
    }

    void gatedItemPlaysOnceTheExamIsPassed()
    {
        const QByteArray examId = ExamFixture::ExamId(7);
        ExamFixture::Settings settings;
        settings.minutes = 1;
        settings.preq = true;
        fixture->Publish({WinFixture::Media("audio.mave", "Before"), ExamFixture::Item(examId, settings),
                          WinFixture::Media("long.mave", "After")});
        Win win;
        QVERIFY(WinFixture::Open(win));
        WContent* before = WinFixture::Row(win, 0);
        auto* exam = qobject_cast<WExam*>(WinFixture::Row(win, 1));
        WContent* after = WinFixture::Row(win, 2);
        QVERIFY(exam);
        QCOMPARE(after->Gate(), exam);

        // Behind the exam: kind 5, and the way to the exam.
        win.Activate(after);
        MError* error = win.Main()->ErrorOverlay();
        QVERIFY(error->isVisible());
        QCOMPARE(error->MessageLabel()->text(), DescribeError(5, 0, QString()).message);
        QVERIFY(error->ExamButton()->isVisible());
        QVERIFY(!win.CurrentItem());
        error->ExamButton()->click();
        MExam* overlay = win.Main()->ExamOverlay();
        QVERIFY(overlay->isVisible());
        QCOMPARE(win.CurrentItem(), exam);
        QCOMPARE(win.Gate(), exam);

        // While it runs nothing leaves it: not the window's close, not the
        // way back to the courses, not another item.
        QTest::mouseClick(overlay->StartButton(), Qt::LeftButton, {}, overlay->StartButton()->rect().center());
        QVERIFY(exam->Running());
        const struct {
            const char* name;
            std::function<void()> leave;
        } leaving[] = {
            {"close", [&win] { win.close(); }},
            {"back to the courses", [&win] { win.Side()->Course()->Back()->click(); }},
            {"another item", [&win, before] { win.Activate(before); }},
        };
        for (const auto& attempt : leaving) {
            attempt.leave();
            QVERIFY2(SideFixture::Dialogs().size() == 1, attempt.name);
            QCOMPARE(SideFixture::Message(SideFixture::Dialogs().first()), QStringLiteral("<div>Exam Active.</div>"));
            SideFixture::CloseDialogs();
            QVERIFY(win.isVisible());
            QVERIFY(!win.Closed());
            QVERIFY(win.CourseOpen());
            QCOMPARE(win.CurrentItem(), exam);
            QVERIFY(exam->Running());
        }

        // The minute runs out quickly; with no mark to reach it is passed.
        overlay->SetInterval(5);
        QTRY_VERIFY_WITH_TIMEOUT(!exam->Running(), Patience(20000));
        QVERIFY(exam->Passed());
        QTRY_COMPARE_WITH_TIMEOUT(Reports(111).size(), 1, Patience(20000));
        const QJsonArray passed{JsonRead::IdHex(examId)};
        QCOMPARE(win.UserState().value("exams").toArray(), passed);
        QCOMPARE(UserStates::Load(WinFixture::Lid()).value("exams").toArray(), passed);

        // The server has recorded the pass by the next opening, which lets
        // the item through.
        win.CloseCourse();
        QVERIFY(!win.CourseOpen());
        QVERIFY(fixture->Server().AddCourse(WinFixture::Lid(), WinFixture::Cid(), {{"name", "Window Course"}},
                                            {WinFixture::Media("audio.mave", "Before"), ExamFixture::Item(examId, settings),
                                             WinFixture::Media("long.mave", "After")},
                                            QJsonObject{{"exams", passed}}));
        QVERIFY(WinFixture::Open(win));
        after = WinFixture::Row(win, 2);
        win.Activate(after);
        QTRY_VERIFY_WITH_TIMEOUT(Plays(win, after), Patience(30000));
        QVERIFY(win.Main()->ErrorOverlay()->isHidden());
    }

    void closingWhilePlayingQueuesTheReport()
    {
        Config::Get().rateStep = 15;
        Config::Get().gain = 40;
        Win win;
        QVERIFY(WinFixture::Open(win));
        Listen(win);
        WContent* lecture = WinFixture::Row(win, 0);
        win.Activate(lecture);
        QTRY_VERIFY_WITH_TIMEOUT(Plays(win, lecture) && Second(win) >= 8, Patience(30000));
        QTest::keyClick(&win, Qt::Key_Down);
        QTest::keyClick(&win, Qt::Key_BracketRight);
        Decoder* engine = win.Engine();

        win.close();
        QVERIFY(win.Closed());
        QVERIFY(!win.isVisible());
        QVERIFY(!engine->isRunning());
        QCOMPARE(Config::Get().gain, 39);
        QSqlQuery stored(QStringLiteral("SELECT key, val FROM configs WHERE key IN ('prate', 'pgain') ORDER BY key"));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(1).toByteArray(), QByteArray("39"));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(1).toByteArray(), QByteArray("16"));
        QCOMPARE(WinFixture::SavedPosition(lecture->Row().media.id), std::optional<int>(reports.last().first));

        // The report waits in the queue for the next start.
        QSqlQuery queued(QStringLiteral("SELECT body FROM uploads"));
        QVERIFY(queued.next());
        const QByteArray body = queued.value(0).toByteArray();
        QCOMPARE(body.left(26), QByteArray::fromHex("6e01") + WinFixture::Lid() + WinFixture::Cid());
        QCOMPARE(body.mid(26, 12), lecture->Row().media.id);
        QVERIFY(!queued.next());
        QTest::qWait(500);
        QVERIFY(Reports(110).isEmpty());
    }
};

QTEST_MAIN(TestEngineWin)
#include "test_engine_win.moc"
