// A learner's walk through the demo course with the real program: its own
// start-up on a data folder of its own, the course server serving the small
// demo course over HTTPS, the real window under the X server and the sound
// server's null sink. The walk runs once in English and once in Farsi:
//
//   empty library → the course link handed over by a later start of the
//   program → the course opens → a video plays (frames painted, sound heard,
//   the footer's time moving) → seek → pause and resume → the audio lecture
//   (its picture, sound) → a text with pictures → the gated lecture refused →
//   the online exam failed (retake countdown) → the gate exam passed → the
//   gated lecture plays → a download queued while downloads are off, the
//   night window opened in the settings, the download finished → close →
//   the viewing and exam reports reached the server → a new start: library,
//   settings and the stopped lecture's position are all still there.
//
// With MARENDO_SCREENSHOTS set to a folder, the window is saved there at
// every screen as <language>-<nn>-<screen>.png (tools/screenshots.sh).
#include "app/Startup.h"
#include "app/Win.h"
#include "controls/BButton.h"
#include "controls/LTime.h"
#include "controls/WFoot.h"
#include "controls/WHead.h"
#include "controls/WMain.h"
#include "controls/WSlider.h"
#include "downloads/SDownloads.h"
#include "errors/ErrorKinds.h"
#include "errors/MError.h"
#include "exam/BLoad.h"
#include "exam/MExam.h"
#include "exam/MText.h"
#include "exam/WQuestion.h"
#include "library/JsonRead.h"
#include "library/MediaMenu.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/SWelcome.h"
#include "library/WCourse.h"
#include "library/WMedia.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WSide.h"
#include "playback/MediaFile.h"
#include "settings/SSettings.h"
#include "store/CourseStore.h"
#include "support/CourseServer.h"
#include "support/ProgramRun.h"
#include "support/WinFixture.h"
#include "test_engine_harness.h"
#include "video/MImage.h"
#include "video/MLoad.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDirIterator>
#include <QJsonDocument>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {
const QString Lid = QStringLiteral("de30000000000000000000e1");
const QString Cid = QStringLiteral("de30000000000000000000f1");

QString Id(const char* role)
{
    return QStringLiteral("de30") + QString(18, QLatin1Char('0')) + QLatin1String(role);
}

QJsonObject ReadObject(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QString DemoFolder()
{
    return qEnvironmentVariableIsSet("MARENDO_DEMO_COURSE") ? qEnvironmentVariable("MARENDO_DEMO_COURSE")
                                                            : QStringLiteral(MARENDO_DEMO_SMALL);
}

void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
}  // namespace

class TestGlWalk : public QObject {
    Q_OBJECT

    std::unique_ptr<CourseServer> server;
    std::unique_ptr<TestEnv> env;
    QTemporaryDir courses;
    QString link;
    QJsonArray demoRules;
    QString language;
    QDir shots;
    int shotNumber = 0;
    // What the window heard of the current play: (second, after a seek).
    QVector<QPair<int, bool>> heard;
    QMetaObject::Connection listening;

    void Shot(Win& win, const char* screen)
    {
        if (shots.path() == QLatin1String("."))
            return;
        // Rows that open or close move for a moment: the picture shows them settled.
        QTest::qWait(500);
        const QString name = QStringLiteral("%1-%2-%3.png").arg(language).arg(++shotNumber, 2, 10, QLatin1Char('0')).arg(screen);
        QVERIFY(win.grab().save(shots.filePath(name)));
    }

    // The row of an item on the content screen, its segment opened as a
    // learner would.
    static WContent* Row(Win& win, const QString& id)
    {
        for (WContent* row : win.Side()->Course()->Rows()) {
            if (JsonRead::IdHex(row->Row().id) != id)
                continue;
            WSegment* segment = row->Segment();
            if (segment && !segment->Open())
                Click(segment->Head());
            return row;
        }
        return nullptr;
    }

    void Listen(Win& win)
    {
        heard.clear();
        QObject::disconnect(listening);
        listening = connect(win.Engine(), &Decoder::Playing, this, [this](int second, bool afterSeek) {
            if (second >= 0)
                heard.append({second, afterSeek});
        });
    }

    static int Second(Win& win) { return win.Main()->Foot()->Seek()->value(); }

    static bool Plays(Win& win, WContent* item, int second)
    {
        return win.CurrentItem() == item && win.IsPlaying() && win.Main()->MediaMode() && Second(win) >= second;
    }

    // Reports of a kind that the server received for an item (the payload
    // begins with the item's identifier).
    int Reports(int kind, const QString& id) const
    {
        int count = 0;
        for (const QJsonValue& value : server->Reports()) {
            const QJsonObject report = value.toObject();
            count += report.value("kind").toInt() == kind && report.value("payload").toString().startsWith(id) ? 1 : 0;
        }
        return count;
    }

    static QString StoragePath()
    {
        const auto row = CourseStore::Find(QByteArray::fromHex(Lid.toLatin1()), QByteArray::fromHex(Cid.toLatin1()));
        return row ? row->path : QString();
    }

    static int LaterStart(const QStringList& arguments)
    {
        QProcess later;
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        later.start(QStringLiteral(MARENDO_EXECUTABLE), arguments);
        if (!QTest::qWaitFor([&later] { return later.state() == QProcess::NotRunning; }, Patience(60000)))
            later.kill();
        return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
    }

    void CheckRightToLeft(Win& win)
    {
        WSide* side = win.Side();
        const bool farsi = language == QLatin1String("Farsi");
        QCOMPARE(side->layoutDirection(), farsi ? Qt::RightToLeft : Qt::LeftToRight);
        // The window itself keeps the player where it is; the side area is mirrored.
        QCOMPARE(win.layoutDirection(), Qt::LeftToRight);
        SCourse* course = side->Course();
        const bool backOnTheRight = course->Back()->mapTo(course, QPoint()).x() > course->width() / 2;
        QCOMPARE(backOnTheRight, farsi);
        const QImage back = course->Back()->icon().pixmap(18, 18).toImage();
        const QString arrow = farsi ? QStringLiteral(":/img/a1r.svg") : QStringLiteral(":/img/a1l.svg");
        QCOMPARE(back, QIcon(arrow).pixmap(18, 18).toImage());
        QCOMPARE(win.Side()->Course()->Rows().first()->findChild<QLabel*>("name")->text().at(0),
                 QChar(farsi ? 0x200F : 0x200E));
    }

    // Plays the first lecture: picture, sound and the footer's time; then a
    // seek ahead, a pause and the play going on.
    void FirstLecture(Win& win)
    {
        WContent* welcome = Row(win, Id("b1"));
        QVERIFY(welcome);
        Listen(win);
        QSignalSpy painted(win.Engine(), &Decoder::Paint);
        SinkRecorder recorder;
        recorder.Start();
        Click(welcome);
        QTRY_VERIFY_WITH_TIMEOUT(Plays(win, welcome, 1), Patience(30000));
        const QString early = win.Main()->Foot()->Time()->text();
        QTRY_VERIFY_WITH_TIMEOUT(Second(win) >= 3, Patience(20000));
        QVERIFY(win.Main()->Foot()->Time()->text() != early);
        QVERIFY(painted.size() >= 10);
        QCOMPARE(win.Main()->Foot()->Seek()->maximum(), 65);
        QVERIFY(win.Main()->Foot()->Title()->text().endsWith(QStringLiteral("Welcome to Digital Media Basics")));
        const QImage picture = win.Main()->VideoWidget()->grab().toImage();
        QVERIFY(!picture.isNull());
        QVERIFY(qGray(picture.pixel(picture.width() / 2, picture.height() / 3)) > 20);
        // The pointer over the player brings the header and the footer.
        // (The X server merges motions it has not delivered yet, and the
        // pointer may already rest at the centre from an earlier walk: let
        // the first move arrive before the second.)
        QTest::mouseMove(win.Main(), QPoint(20, 20));
        QTest::qWait(300);
        QTest::mouseMove(win.Main(), win.Main()->rect().center());
        QTRY_VERIFY(win.Main()->Foot()->isVisible());
        QVERIFY(win.Main()->Head()->isVisible());
        Shot(win, "video");

        // Right seeks ten seconds ahead.
        const int before = win.Viewing().Position();
        QTest::keyClick(&win, Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(heard.begin(), heard.end(), [](const auto& r) { return r.second; }),
                                 Patience(20000));
        const auto seek = std::find_if(heard.begin(), heard.end(), [](const auto& r) { return r.second; });
        QVERIFY2(qAbs(seek->first - (before + 10)) <= 2, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(seek->first)));
        const int landed = seek->first;

        // Space pauses and plays on.
        QTRY_VERIFY_WITH_TIMEOUT(Second(win) >= landed + 1, Patience(20000));
        QTest::keyClick(&win, Qt::Key_Space);
        QVERIFY(!win.IsPlaying());
        QTest::qWait(300);
        const int paused = Second(win);
        QTest::qWait(1200);
        QCOMPARE(Second(win), paused);
        QTest::keyClick(&win, Qt::Key_Space);
        QVERIFY(win.IsPlaying());
        // Long enough after the seek for the stretch to count in the viewing report.
        QTRY_VERIFY_WITH_TIMEOUT(Second(win) >= qMax(paused + 2, landed + 7), Patience(20000));
        QVERIFY2(SoundMeasure::AudibleSeconds(recorder.Stop()) > 0.5, "the lecture's narration was not heard");
    }

    void AudioLecture(Win& win)
    {
        WContent* listening = Row(win, Id("b6"));
        SinkRecorder recorder;
        recorder.Start();
        Click(listening);
        QTRY_VERIFY_WITH_TIMEOUT(Plays(win, listening, 3), Patience(30000));
        QVERIFY(win.Main()->Still()->isVisible());
        const QImage picture = win.Main()->Still()->grab().toImage();
        QVERIFY(qGray(picture.pixel(picture.width() / 2, picture.height() / 2)) > 10);
        Shot(win, "audio");
        QVERIFY2(SoundMeasure::AudibleSeconds(recorder.Stop()) > 0.5, "the audio lecture was not heard");
    }

    void Text(Win& win)
    {
        Click(Row(win, Id("b2")));
        MText* text = win.Main()->TextView();
        QTRY_VERIFY(text->isVisible());
        QVERIFY(!win.IsPlaying());
        QVERIFY(text->toPlainText().contains(QStringLiteral("How to use this course")));
        QCOMPARE(text->Pictures().size(), 2);
        // The pictures came with the course and are in its folder.
        const QDir pictures(QDir(StoragePath()).filePath(QStringLiteral("data")));
        QTRY_VERIFY_WITH_TIMEOUT(pictures.exists(QStringLiteral("demo-course-map.png")), Patience(20000));
        Shot(win, "text");
    }

    void GateRefuses(Win& win)
    {
        Click(Row(win, Id("b8")));
        MError* error = win.Main()->ErrorOverlay();
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->MessageLabel()->text(), DescribeError(5, 0, QString()).message);
        QVERIFY(error->ExamButton()->isVisible());
        QVERIFY(!win.IsPlaying());
        Shot(win, "error");
    }

    static void Answer(MExam* exam, int option)
    {
        for (WQuestion* question : exam->Questions())
            question->Group()->button(option)->click();
    }

    void FailOnlineExam(Win& win)
    {
        Click(Row(win, Id("b4")));
        MExam* exam = win.Main()->ExamOverlay();
        QTRY_VERIFY(exam->isVisible());
        QVERIFY(exam->StartButton()->isVisible());
        Shot(win, "exam-before");
        Click(exam->StartButton());
        // The server allows the start.
        QTRY_VERIFY_WITH_TIMEOUT(exam->QuestionsBlock()->isVisible(), Patience(20000));
        QCOMPARE(exam->Questions().size(), 3);
        Answer(exam, 1);
        Shot(win, "exam-during");
        Click(exam->EndButton());
        QVERIFY(exam->ResultLabel()->isVisible());
        QVERIFY(exam->ResultLabel()->text().contains(QStringLiteral("حداقل نمره کسب نشد")));
        QVERIFY(exam->RetakeLabel()->isVisible());
        QVERIFY(exam->RetakeLabel()->text().startsWith(QStringLiteral("› شرکت مجدد در آزمون پس از: ")));
        QVERIFY(!exam->StartButton()->isVisible());
        Shot(win, "exam-failed");
    }

    void PassGateExam(Win& win)
    {
        Click(Row(win, Id("b7")));
        MExam* exam = win.Main()->ExamOverlay();
        QTRY_VERIFY(exam->isVisible());
        Click(exam->StartButton());
        QVERIFY(exam->QuestionsBlock()->isVisible());
        QCOMPARE(exam->Questions().size(), 4);
        QVERIFY(exam->TimerLabel()->isVisible());
        Answer(exam, 0);
        Click(exam->EndButton());
        QVERIFY(exam->ResultLabel()->text().contains(QStringLiteral("حداقل نمره کسب شد")));
        QVERIFY(win.UserState().value("exams").toArray().contains(Id("b7")));
        Shot(win, "exam-passed");
    }

    // The gated lecture plays; the text after it stops it, its position kept.
    int GatedLecture(Win& win)
    {
        WContent* streaming = Row(win, Id("b8"));
        Click(streaming);
        MLoad* loading = win.Main()->LoadingOverlay();
        if (QTest::qWaitFor([&] { return loading->isVisible() || win.IsPlaying(); }, Patience(20000)) && loading->isVisible())
            Shot(win, "loading");
        if (!QTest::qWaitFor([&] { return Plays(win, streaming, 6); }, Patience(40000)))
            return -1;
        Click(Row(win, Id("b9")));
        return WinFixture::SavedPosition(QByteArray::fromHex(Id("b8").toLatin1())).value_or(-1);
    }

    // Queues the second lecture while downloads are off, opens the night
    // window for the whole day in the settings and sees the download finish.
    void Download(Win& win)
    {
        auto* storage = qobject_cast<WMedia*>(Row(win, Id("b5")));
        QVERIFY(storage);
        const qint64 size = storage->Row().media.size[0];
        std::unique_ptr<QMenu> menu(storage->BuildMenu());
        QVERIFY(menu);
        QAction* add = nullptr;
        for (QAction* action : menu->actions())
            add = action->text() == WMedia::tr("Add to Download List") ? action : add;
        QVERIFY(add);
        add->trigger();

        WSide* side = win.Side();
        side->Course()->Back()->click();
        QTRY_VERIFY(side->Courses()->isVisible());
        QVERIFY(!win.CourseOpen());
        Shot(win, "courses");
        side->Courses()->DownloadsButton()->click();
        SDownloads* downloads = side->Downloads();
        QVERIFY(downloads->isVisible());
        QCOMPARE(downloads->Rows().size(), 1);
        QVERIFY(downloads->OffLabel()->isVisible());
        Shot(win, "downloads");

        downloads->Back()->click();
        side->Courses()->SettingsButton()->click();
        SSettings* settings = side->Settings();
        QVERIFY(settings->isVisible());
        settings->From()->setCurrentIndex(settings->From()->findData(0));
        settings->Till()->setCurrentIndex(settings->Till()->findData(24));
        Shot(win, "settings");
        settings->Back()->click();

        side->Courses()->DownloadsButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(downloads->Rows().isEmpty(), Patience(60000));
        QVERIFY(downloads->EmptyLabel()->isVisible());
        const QString file = QDir(StoragePath()).filePath(QStringLiteral("%1.mave").arg(Id("b5")));
        QVERIFY(!MediaMenu::Missing(file, size));
        downloads->Back()->click();
    }

    void OpenFromList(Win& win)
    {
        const QList<WCourse*> tiles = win.Side()->Courses()->Content()->findChildren<WCourse*>();
        QCOMPARE(tiles.size(), 1);
        Click(tiles.first());
        QTRY_VERIFY_WITH_TIMEOUT(win.CourseOpen() && win.Side()->isEnabled() && win.Side()->Course()->isVisible(),
                                 Patience(30000));
    }

public:
    // Before the application object: the program's own process setup, so
    // that the pictures show what the program shows at any screen ratio.
    static void initMain() { Startup::PrepareProcess(); }

private slots:
    void initTestCase()
    {
        const QString demo = DemoFolder();
        const QJsonObject manifest = ReadObject(QDir(demo).filePath(QStringLiteral("demo.json")));
        QVERIFY2(!manifest.isEmpty(), "build the democourse-small target");
        link = manifest.value("link").toString();
        demoRules = manifest.value("rules").toArray();
        CourseServer::Names names;
        names.serverHost = manifest.value("server_host").toString();
        names.cdnDomain = manifest.value("cdn_domain").toString();
        server = std::make_unique<CourseServer>(names);
        QVERIFY2(server->Start(), qPrintable(server->Error()));
        const QDir source(QDir(demo).filePath(QStringLiteral("root/%1/%2").arg(Lid, Cid)));
        const QJsonObject course = ReadObject(source.filePath(QStringLiteral("course.json")));
        const QByteArray lid = QByteArray::fromHex(Lid.toLatin1());
        const QByteArray cid = QByteArray::fromHex(Cid.toLatin1());
        QVERIFY(server->AddCourse(lid, cid, course.value("info").toObject(), course.value("data").toArray()));
        for (const QFileInfo& file : QDir(source.filePath("media")).entryInfoList(QDir::Files))
            QVERIFY(server->AddMediaFile(lid, cid, file.fileName(), file.filePath()));
        for (const QFileInfo& file : QDir(source.filePath("images")).entryInfoList(QDir::Files)) {
            QFile picture(file.filePath());
            QVERIFY(picture.open(QIODevice::ReadOnly));
            QVERIFY(server->AddImage(lid, cid, file.fileName(), picture.readAll()));
        }
        if (qEnvironmentVariableIsSet("MARENDO_SCREENSHOTS")) {
            shots.setPath(qEnvironmentVariable("MARENDO_SCREENSHOTS"));
            QVERIFY(shots.mkpath("."));
        }
    }

    void cleanupTestCase()
    {
        server.reset();
        qunsetenv("MARENDO_COURSE_FOLDER");
    }

    void walk_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("Farsi") << QStringLiteral("Farsi");
    }

    void walk()
    {
        QFETCH(QString, interface);
        language = interface;
        shotNumber = 0;
        QVERIFY(server->Reset());
        // The demo's own rules: the gated lecture arrives slowly.
        QVERIFY(server->SetRules(demoRules));
        env = std::make_unique<TestEnv>();
        qputenv("MARENDO_COURSE_FOLDER", courses.filePath(language).toUtf8());
        QVERIFY(OpenDatabase());
        {
            QSqlQuery query;
            QVERIFY(query.prepare(QStringLiteral("REPLACE INTO configs (key, val) VALUES ('plang', ?)")));
            query.addBindValue(language);
            QVERIFY(query.exec());
        }
        QSqlDatabase::database().close();
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);

        int handed = -1;
        int stoppedAt = -1;
        const int code = ProgramRun::Run({}, [&](Win& win) {
            QVERIFY(win.Side()->Welcome()->isVisible());
            Shot(win, "welcome");
            handed = LaterStart({link});
            QTRY_VERIFY_WITH_TIMEOUT(win.CourseOpen() && win.Side()->isEnabled() && win.Side()->Course()->isVisible(),
                                     Patience(60000));
            QCOMPARE(win.Side()->Course()->RowCount(), 9);
            Shot(win, "content");
            CheckRightToLeft(win);
            FirstLecture(win);
            if (QTest::currentTestFailed())
                return;
            AudioLecture(win);
            if (QTest::currentTestFailed())
                return;
            Text(win);
            GateRefuses(win);
            FailOnlineExam(win);
            if (QTest::currentTestFailed())
                return;
            PassGateExam(win);
            if (QTest::currentTestFailed())
                return;
            stoppedAt = GatedLecture(win);
            Download(win);
        });
        QCOMPARE(code, 0);
        QCOMPARE(handed, 0);
        QVERIFY2(stoppedAt >= 6, qPrintable(QString::number(stoppedAt)));

        // A new start: the course, its files, the setting and the position are kept.
        int resumedAt = -1;
        const int again = ProgramRun::Run({}, [&](Win& win) {
            QVERIFY(win.Side()->Courses()->isVisible());
            QCOMPARE(Config::Get().nightFrom, 0);
            QCOMPARE(Config::Get().nightTill, 24);
            QCOMPARE(win.Side()->Settings()->From()->currentData().toInt(), 0);
            OpenFromList(win);
            QCOMPARE(win.Side()->Course()->RowCount(), 9);
            WContent* streaming = Row(win, Id("b8"));
            Listen(win);
            Click(streaming);
            QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), Patience(30000));
            resumedAt = heard.first().first;
            // The viewing reports of both stopped lectures and the results
            // of both exams reached the server, sent at once or queued
            // across the restart.
            QTRY_VERIFY2_WITH_TIMEOUT(Reports(110, Id("b1")) >= 1 && Reports(110, Id("b8")) >= 1,
                                      QJsonDocument(server->Reports()).toJson().constData(), Patience(20000));
        });
        QCOMPARE(again, 0);
        QVERIFY2(qAbs(resumedAt - stoppedAt) <= 1, qPrintable(QStringLiteral("%1 -> %2").arg(stoppedAt).arg(resumedAt)));
        QCOMPARE(Reports(111, Id("b4")), 1);
        QCOMPARE(Reports(111, Id("b7")), 1);
    }
};

QTEST_MAIN(TestGlWalk)
#include "test_gl_walk.moc"
