/*
 * Plays whole exams through the MExam overlay with real mouse clicks and checks what the user
 * sees, what the database keeps and what reaches a local course server. Each test builds a row
 * from ExamFixture, shows it in an overlay from Overlay(), then clicks Start, answers and clicks
 * End. The overlay's Checking signal goes to the server through ExamCheck, and its Done signal
 * goes to the report queue. Time is the member now, which tests move by hand, while countdowns are
 * hurried with SetInterval(). init() empties the server, the tables and the counters before each
 * test, so state passes between the steps of one test through the database.
 */
#include "exam/BLoad.h"
#include "exam/ExamRecord.h"
#include "exam/ExamTexts.h"
#include "exam/MExam.h"
#include "exam/WQuestion.h"
#include "library/WExam.h"
#include "net/ExamCheck.h"
#include "net/ReportQueue.h"
#include "store/Database.h"
#include "support/CourseServer.h"
#include "store/ExamStore.h"
#include "support/ExamFixture.h"
#include "support/FileOpens.h"
#include "support/Painted.h"
#include "support/TestEnv.h"
#include "video/WLoad.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

// Taking exams in the overlay: start, countdown, result, retake wait, the
// online start check and the reports, against a real database and the course
// server.
class TestExamFlow : public QObject {
    Q_OBJECT

    using Settings = ExamFixture::Settings;

    // Declared first, so it is constructed before the members below and destroyed after them.
    TestEnv env;
    std::unique_ptr<CourseServer> server;
    std::unique_ptr<QNetworkAccessManager> network;
    // Built on *network, and therefore declared after it: members are destroyed in reverse order,
    // so the queue goes before the manager it works with.
    std::unique_ptr<ReportQueue> reports;
    // lid and cid have no byte in common, so a report body with the two swapped would not match
    // the expected one.
    const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
    const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");
    // Seconds since the epoch. init() doesn't set it back, so a change made in one test carries
    // over to the next; tests compare with now and not with a fixed number.
    qint64 now = 1700000000;
    QVector<QByteArray> records;  // every record handed over, in order
    int checks = 0;               // exam checks answered

    // An overlay wired as the main window wires it, on the test's clock.
    std::unique_ptr<MExam> Overlay()
    {
        auto overlay = std::make_unique<MExam>();
        overlay->resize(650, 560);
        // The lambda reads the member at each call, so a later change of now is seen by an overlay
        // that already exists.
        overlay->SetClock([this] { return now; });
        overlay->Course(lid, cid);
        // Stands in for the online start check: the overlay hands over an exam id and a callback,
        // and the callback gets the error and the wait once the server has answered. The count
        // goes up in the same event as done(), so a test that polls checks finds the answer
        // already handled when the new number shows.
        connect(overlay.get(), &MExam::Checking, this, [this](const QByteArray& id, MExam::CheckReply done) {
            ExamCheck::Check(*network, lid, id, [this, done](int error, int wait) {
                ++checks;
                done(error, wait);
            });
        });
        // The record is kept before it is uploaded, so records holds what the overlay produced
        // even when the server refuses the report.
        connect(overlay.get(), &MExam::Done, this, [this](WExam*, const QByteArray& record) {
            records.append(record);
            reports->Upload(-2, record, false, lid, cid);
        });
        return overlay;
    }

    static void Click(BLoad* button)
    {
        // A step that clicks a hidden button is reported here instead of pushing the overlay into
        // a state that a user could not reach.
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Chooses option k of every question (-1 leaves it unanswered), with the mouse.
    static void Answer(const MExam& overlay, const QVector<int>& choices)
    {
        // choices needs one entry per question. An entry of -1 clicks nothing, so it also leaves
        // an earlier choice in place: {2, -1, 0} followed by {-1, 0, -1} ends as {2, 0, 0}.
        QCOMPARE(overlay.Questions().size(), choices.size());
        for (int i = 0; i < choices.size(); ++i) {
            if (choices[i] < 0)
                continue;
            // The option's index is its id in the button group. Chosen() is read back afterwards,
            // so a click that missed the radio button is noticed at once.
            QAbstractButton* radio = overlay.Questions()[i]->Group()->button(choices[i]);
            QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
            QCOMPARE(overlay.Questions()[i]->Chosen(), choices[i]);
        }
    }

    static bool Running(const MExam& overlay)
    {
        // Asks the row and the widgets together, so a test notices when the exam's state and the
        // page disagree. The overlay itself must be on screen, because isVisible() depends on the
        // parents too.
        return overlay.Exam()->Running() && overlay.QuestionsBlock()->isVisible() && overlay.EndButton()->isVisible()
            && !overlay.StartButton()->isVisible();
    }

    static qint64 StoredMoment(const QByteArray& exam)
    {
        // The moment a retake wait counts from lies in metas under key 0. The result is -1 when
        // the exam has no such row or the query fails; stored moments on the test's clock are
        // large positive numbers, so the two can't be confused.
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT num FROM metas WHERE id=? AND key=0"));
        query.addBindValue(exam);
        return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
    }

    static int Count(const QString& sql)
    {
        // A failed query gives -1 and not 0, so a check for an empty table can't pass by accident.
        QSqlQuery query(sql);
        return query.next() ? query.value(0).toInt() : -1;
    }

    static bool AnyTimerActive(const MExam& overlay)
    {
        // Searches all levels below the page, so it covers any timer parented somewhere under it.
        // A timer owned by the overlay itself would not be found.
        const QList<QTimer*> timers = overlay.Page()->findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(), [](const QTimer* t) { return t->isActive(); });
    }

    static QByteArray Record(int exam, int correct, const QVector<int>& choices)
    {
        // Builds the record a test expects. Questions are numbered from 1 while choices are
        // indexed from 0, and unanswered ones are left out: {-1, 0, -1} yields a single answer,
        // option 0 of question 2.
        QVector<ExamRecord::Answer> answers;
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i] >= 0)
                answers.append({ExamFixture::QuestionId(i + 1), choices[i]});
        return ExamRecord::Build(ExamFixture::ExamId(exam), correct, answers);
    }

    // A restart of the program: the same database file, opened again.
    static void Restart()
    {
        // Reopens the default connection and nothing else. Rows and overlays keep their memory, so
        // tests that imitate a restart put them in a block of their own and build new ones
        // afterwards; then just the database can carry a wait or an attempt across.
        QSqlDatabase::database().close();
        QVERIFY(QSqlDatabase::database().open());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(OpenDatabase());
        server = std::make_unique<CourseServer>();
        QVERIFY2(server->Start(), qPrintable(server->Error()));
    }

    void cleanupTestCase()
    {
        // The queue works with the network manager, so it goes first; the server is stopped last,
        // when no client is left.
        reports.reset();
        network.reset();
        server.reset();
    }

    void init()
    {
        QVERIFY(server->Reset());
        network = std::make_unique<QNetworkAccessManager>();
        // In milliseconds: a transfer that makes no progress for this long is aborted, so a check
        // or report that hangs ends as a network error.
        network->setTransferTimeout(20000);
        reports = std::make_unique<ReportQueue>(*network);
        // metas holds the retake moments and uploads the reports not yet delivered. Rows left by
        // an earlier test would hide the Start button or send an extra report, since the tests
        // reuse the same exam ids.
        for (const char* table : {"DELETE FROM metas", "DELETE FROM uploads"})
            QVERIFY(QSqlQuery().exec(QLatin1String(table)));
        records.clear();
        checks = 0;
    }

    void overlayAndHeadBlock()
    {
        Settings settings;
        settings.preq = true;
        settings.mark = 60;
        settings.minutes = 20;
        settings.wait = 90;
        // The second argument makes the row one that is already passed, which the feature text has
        // to mention below.
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings), true);
        auto overlay = Overlay();
        QCOMPARE(overlay->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(overlay->frameShape(), QFrame::NoFrame);
        QCOMPARE(overlay->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(overlay->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QVERIFY(overlay->widgetResizable());
        QVERIFY(overlay->TimerLabel()->isHidden());
        QCOMPARE(overlay->TimerLabel()->objectName(), QStringLiteral("timer"));
        // The label's parent is the overlay and not the scrolled page, so the remaining time stays
        // in place while the questions scroll.
        QCOMPARE(overlay->TimerLabel()->parentWidget(), overlay.get());

        overlay->Show(row.get());
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->Exam(), row.get());
        // Without a name, findChild() returns the first label it meets, so the title is expected
        // to come first in the head frame.
        const QLabel* title = overlay->Page()->findChild<QFrame*>("head")->findChild<QLabel*>();
        QCOMPARE(title->text(), ExamTexts::Title(settings.name));
        QCOMPARE(overlay->FeatureLabel()->objectName(), QStringLiteral("feature"));
        QCOMPARE(overlay->FeatureLabel()->text(), ExamTexts::Features(row->Row().exam, true));
        QVERIFY(overlay->FeatureLabel()->text().contains(QStringLiteral("\uE004 گذرانده شده")));

        QCOMPARE(overlay->Questions().size(), 3);
        // Just the questions after the first carry the name, which lets a style sheet give them a
        // look of their own, because it selects widgets by object name.
        QCOMPARE(overlay->Questions()[0]->objectName(), QString());
        QCOMPARE(overlay->Questions()[1]->objectName(), QStringLiteral("question"));
        QVERIFY(overlay->QuestionsBlock()->isHidden());
        QVERIFY(overlay->StartButton()->isVisible());
        QVERIFY(overlay->EndButton()->isHidden());
        for (QLabel* label : {overlay->ConnectionLabel(), overlay->TimeUpLabel(), overlay->ResultLabel(),
                              overlay->RetakeLabel(), overlay->EmptyLabel()})
            QVERIFY(label->isHidden());
        QCOMPARE(overlay->ConnectionLabel()->text(), QStringLiteral("› ارتباط با سرور برقرار نشد."));
        QCOMPARE(overlay->TimeUpLabel()->text(), QStringLiteral("› زمان آزمون پایان یافت."));
        QCOMPARE(overlay->StartButton()->Caption()->text(), QStringLiteral("Start Exam"));
        QCOMPARE(overlay->EndButton()->Caption()->text(), QStringLiteral("End Exam"));

        // An exam without features has no feature list.
        const auto plain = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(2), Settings()));
        overlay->Show(plain.get());
        // Without features the pointer is null; there is no empty or hidden label. Code that uses
        // FeatureLabel() has to test it first.
        QVERIFY(!overlay->FeatureLabel());
        QVERIFY(!overlay->Page()->findChild<QLabel*>("feature"));
    }

    // The exam's name is shown as written: markup in it opens no file.
    void titleIsShownAsWritten()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("secret.png"));
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(QColor(1, 254, 3));
        QVERIFY(picture.save(path));
        // The watch starts before the overlay is built, so a file opened during layout counts as
        // well. Watching() is checked because a count of 0 from an idle watcher would prove
        // nothing.
        FileOpens opens(path);
        QVERIFY(opens.Watching());
        Settings settings;
        settings.name = QStringLiteral("<img src=\"%1\"> Quiz").arg(path);
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        auto overlay = Overlay();
        overlay->Show(row.get());
        QVERIFY(QTest::qWaitForWindowExposed(overlay.get()));
        // Rich text may load its images as late as painting, so the overlay is exposed and grabbed
        // before the count is read. The search for the picture's unusual colour is a second,
        // independent proof.
        const QImage drawn = overlay->grab().toImage();
        QCOMPARE(opens.Count(), 0);
        QCOMPARE(Painted::Count(drawn, QColor(1, 254, 3)), 0);
        const QLabel* title = overlay->Page()->findChild<QFrame*>("head")->findChild<QLabel*>();
        // The label's text holds the escaped form, so the user reads the tag as plain characters.
        QVERIFY(title->text().contains(QStringLiteral("&lt;img")));
    }

    void passAndFailByMark_data()
    {
        QTest::addColumn<int>("mark");
        QTest::addColumn<QVector<int>>("choices");
        QTest::addColumn<int>("correct");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("text");
        // Option 0 is the right answer in the fixture's questions. Two of three is 66.67 %, which
        // must round to 67 to reach the mark; cutting it to 66 would fail the attempt.
        QTest::newRow("2 of 3 is 67 %, mark 67")
            << 67 << QVector<int>{0, 0, 1} << 2 << true
            << "<div style='color:#098'>› پاسخ صحیح به 2 از 3 سوال، حداقل نمره کسب شد.</div>";
        QTest::newRow("2 of 3 is 67 %, mark 70")
            << 70 << QVector<int>{0, 1, 0} << 2 << false
            << "<div style='color:#B05'>› پاسخ صحیح به 2 از 3 سوال، حداقل نمره کسب نشد.</div>";
        // One of three is 33 % and misses the mark of 34. Were the score taken over the answered
        // questions alone, one of one would be 100 % and pass.
        QTest::newRow("unanswered count as wrong")
            << 34 << QVector<int>{-1, 0, -1} << 1 << false
            << "<div style='color:#B05'>› پاسخ صحیح به 1 از 3 سوال، حداقل نمره کسب نشد.</div>";
        // A mark of 0 is reached by 0 %, so even an empty attempt passes.
        QTest::newRow("nothing answered, no mark")
            << 0 << QVector<int>{-1, -1, -1} << 0 << true
            << "<div style='color:#098'>› پاسخ صحیح به 0 از 3 سوال، حداقل نمره کسب شد.</div>";
    }

    // A first attempt at an offline exam: a pass is reported, a failure is not.
    void passAndFailByMark()
    {
        QFETCH(int, mark);
        QFETCH(QVector<int>, choices);
        QFETCH(int, correct);
        QFETCH(bool, passed);
        Settings settings;
        settings.mark = mark;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        auto overlay = Overlay();
        overlay->Show(row.get());
        Click(overlay->StartButton());
        QVERIFY(Running(*overlay));
        QVERIFY(overlay->TimerLabel()->isHidden());  // no time limit
        Answer(*overlay, choices);
        Click(overlay->EndButton());

        QVERIFY(!row->Running());
        QVERIFY(overlay->EndButton()->isHidden());
        QVERIFY(overlay->ResultLabel()->isVisible());
        QTEST(overlay->ResultLabel()->text(), "text");
        QVERIFY(overlay->TimeUpLabel()->isHidden());
        QCOMPARE(row->Passed(), passed);
        QCOMPARE(StoredMoment(ExamFixture::ExamId(1)), -1);  // no wait
        if (passed) {
            // The answers stay in view with the right ones in green.
            QVERIFY(overlay->QuestionsBlock()->isVisible());
            // The rule selects by object name, so the colour reaches just the widgets called
            // "answer". It is set on the whole block after a pass and has to be removed again when
            // a new attempt begins.
            QCOMPARE(overlay->QuestionsBlock()->styleSheet(), QStringLiteral("#answer {color: #098}"));
            for (const WQuestion* question : overlay->Questions())
                for (const QAbstractButton* radio : question->Group()->buttons())
                    QVERIFY(!radio->isEnabled());  // the attempt is over
            QVERIFY(overlay->StartButton()->isHidden());
            QCOMPARE(records, QVector<QByteArray>{Record(1, correct, choices)});
            QTRY_COMPARE_WITH_TIMEOUT(server->Reports().size(), 1, 20000);
            // The expected body is two fixed bytes, then lid, cid and the record. The length is
            // given to QByteArray explicitly, so the prefix doesn't depend on how a C string ends.
            QCOMPARE(server->Reports().at(0).toObject().value("body").toString(),
                     QString::fromLatin1((QByteArray("\x6f\x01", 2) + lid + cid + records[0]).toHex()));
        } else {
            // After a failure the questions disappear and Start returns at once, because this exam
            // has no wait.
            QVERIFY(overlay->QuestionsBlock()->isHidden());
            QVERIFY(overlay->StartButton()->isVisible());
            QVERIFY(records.isEmpty());
        }

        // Showing the same exam again only clears the choices.
        overlay->Show(row.get());
        for (const WQuestion* question : overlay->Questions())
            QCOMPARE(question->Chosen(), -1);
        QVERIFY(overlay->ResultLabel()->isVisible());
        QCOMPARE(overlay->QuestionsBlock()->isVisible(), passed);
    }

    // Time running out ends the exam as "End Exam" would.
    void timeRunsOut()
    {
        Settings settings;
        settings.mark = 67;
        settings.minutes = 1;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        auto overlay = Overlay();
        overlay->Show(row.get());
        Click(overlay->StartButton());
        QVERIFY(Running(*overlay));
        QLabel* timer = overlay->TimerLabel();
        QVERIFY(timer->isVisible());
        QCOMPARE(timer->text(), QStringLiteral("00:01:00"));
        // The label sits 18 pixels from the left and 48 above the bottom edge, which puts it at y
        // = 512 in the 560 high overlay. Being 34 high, it leaves 14 pixels below. Resizing has to
        // move it along, here to 552.
        QCOMPARE(timer->pos(), QPoint(18, overlay->height() - 48));
        QCOMPARE(timer->height(), 34);
        overlay->resize(900, 600);
        QCOMPARE(timer->pos(), QPoint(18, 600 - 48));
        Answer(*overlay, {0, 2, 0});

        // Shortens the tick, so the minute runs through quickly while still being counted down
        // second by second. It comes after the answers, since the exam could otherwise end between
        // two clicks.
        overlay->SetInterval(1);
        QTRY_VERIFY_WITH_TIMEOUT(overlay->TimeUpLabel()->isVisible(), 20000);
        QVERIFY(!row->Running());
        QVERIFY(timer->isHidden());
        QVERIFY(!AnyTimerActive(*overlay));
        QCOMPARE(overlay->ResultLabel()->text(),
                 QStringLiteral("<div style='color:#098'>› پاسخ صحیح به 2 از 3 سوال، حداقل نمره کسب شد.</div>"));
        QCOMPARE(records, QVector<QByteArray>{Record(1, 2, {0, 2, 0})});
        QVERIFY(row->Passed());

        // A retake of the passed exam starts with no answer shown in green.
        overlay->Show(ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(2), settings)).get());
        overlay->Show(row.get());
        Click(overlay->StartButton());
        QVERIFY(Running(*overlay));
        QCOMPARE(overlay->QuestionsBlock()->styleSheet(), QString());
        QVERIFY(overlay->Questions()[0]->Group()->button(0)->isEnabled());
        QCOMPARE(timer->text(), QStringLiteral("00:01:00"));
    }

    // A failed attempt waits; the wait is kept in the database and outlasts
    // the program; "Start Exam" comes back when it has run out.
    void retakeWaitOutlastsARestart()
    {
        Settings settings;
        settings.mark = 100;
        settings.wait = 30;
        const QJsonObject item = ExamFixture::Item(ExamFixture::ExamId(1), settings);
        {
            const auto row = ExamFixture::Row(item);
            auto overlay = Overlay();
            overlay->Show(row.get());
            Click(overlay->StartButton());
            // Two of three right is 67 %, below the mark of 100, so the attempt fails and the wait
            // of 30 minutes begins.
            Answer(*overlay, {0, 1, 0});
            Click(overlay->EndButton());
            // What is stored is the moment of the failure, not the end of the wait. The end
            // follows from the exam's own wait, which is given in minutes.
            QCOMPARE(StoredMoment(ExamFixture::ExamId(1)), now);
            QVERIFY(overlay->StartButton()->isHidden());
            QVERIFY(overlay->RetakeLabel()->isVisible());
            QCOMPARE(overlay->RetakeLabel()->text(), QStringLiteral("› شرکت مجدد در آزمون پس از: 30:0"));
            QVERIFY(AnyTimerActive(*overlay));
            QVERIFY(records.isEmpty());  // an offline failure is not reported
        }
        Restart();
        // Ten of the thirty minutes pass while the program is closed, which leaves 20. The label
        // shows minutes and seconds without padding, hence "20:0".
        now += 600;
        {
            const auto row = ExamFixture::Row(item);
            auto overlay = Overlay();
            overlay->Show(row.get());
            QVERIFY(overlay->StartButton()->isHidden());
            QCOMPARE(overlay->RetakeLabel()->text(), QStringLiteral("› شرکت مجدد در آزمون پس از: 20:0"));
        }
        Restart();
        // 600 + 1200 seconds are exactly the 30 minutes, so this also checks the boundary: the
        // wait is over when its last second has passed, not one second later.
        now += 1200;
        {
            const auto row = ExamFixture::Row(item);
            auto overlay = Overlay();
            overlay->Show(row.get());
            QVERIFY(overlay->StartButton()->isVisible());
            QVERIFY(overlay->RetakeLabel()->isHidden());
            QVERIFY(!AnyTimerActive(*overlay));
        }
    }

    void retakeCountdownRunsOut()
    {
        Settings settings;
        settings.mark = 100;
        settings.wait = 1;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        auto overlay = Overlay();
        overlay->Show(row.get());
        Click(overlay->StartButton());
        // Ending without an answer scores 0 %, a sure failure under a mark of 100.
        Click(overlay->EndButton());
        QCOMPARE(overlay->RetakeLabel()->text(), QStringLiteral("› شرکت مجدد در آزمون پس از: 1:0"));
        QVERIFY(overlay->ResultLabel()->isVisible());

        // The test's clock stands still from here on, so it is the ticks that bring the countdown
        // to its end.
        overlay->SetInterval(1);
        QTRY_VERIFY_WITH_TIMEOUT(overlay->StartButton()->isVisible(), 20000);
        QVERIFY(overlay->RetakeLabel()->isHidden());
        QVERIFY(overlay->ResultLabel()->isHidden());
        QVERIFY(!AnyTimerActive(*overlay));
        // By the clock no time has passed since the failure, yet the attempt starts: once the
        // countdown has brought the button back, a click is not checked against the stored moment
        // again.
        Click(overlay->StartButton());
        QVERIFY(Running(*overlay));
    }

    void retakeWaitAfterTheClockWasSetBack_data()
    {
        QTest::addColumn<int>("serverWait");  // seconds; 0: a failed offline attempt imposes the wait
        QTest::addColumn<QString>("left");
        // The exam's own wait is two minutes in both rows. The second row needs the server to
        // impose less than that, so a wait restored from the exam's setting alone would show 2:0
        // and fail.
        QTest::newRow("a failed attempt's two minutes") << 0 << QStringLiteral("› شرکت مجدد در آزمون پس از: 2:0");
        QTest::newRow("the server's 90 seconds") << 90 << QStringLiteral("› شرکت مجدد در آزمون پس از: 1:30");
    }

    // A clock set back after the wait was imposed never makes it longer.
    void retakeWaitAfterTheClockWasSetBack()
    {
        QFETCH(int, serverWait);
        Settings settings;
        settings.mark = 100;
        settings.wait = 2;
        settings.online = serverWait > 0;
        // An empty optional makes the server send no wait at all, which suits the row where the
        // failed attempt imposes it.
        QVERIFY(server->SetExamWait(serverWait > 0 ? std::optional<int>(serverWait) : std::nullopt));
        const QJsonObject item = ExamFixture::Item(ExamFixture::ExamId(1), settings);
        {
            const auto row = ExamFixture::Row(item);
            auto overlay = Overlay();
            overlay->Show(row.get());
            Click(overlay->StartButton());
            if (serverWait > 0) {
                QTRY_COMPARE_WITH_TIMEOUT(checks, 1, 20000);
            } else {
                Click(overlay->EndButton());
            }
            QTEST(overlay->RetakeLabel()->text(), "left");
        }
        Restart();
        // The stored moment now lies three days in the future. Plain subtraction would give 259200
        // seconds more than the wait, so the time left has to be limited to what was imposed: 2:0
        // or 1:30, as before the restart.
        now -= 3 * 86400;
        const auto row = ExamFixture::Row(item);
        auto overlay = Overlay();
        overlay->Show(row.get());
        QVERIFY(overlay->StartButton()->isHidden());
        QTEST(overlay->RetakeLabel()->text(), "left");
    }

    // One second left: the countdown ends at its first drawing and never
    // counts on below zero.
    void retakeWithOneSecondLeft()
    {
        Settings settings;
        settings.wait = 1;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        QSqlQuery store;
        store.prepare(QStringLiteral("REPLACE INTO metas (id, key, num) VALUES (?, 0, ?)"));
        store.addBindValue(ExamFixture::ExamId(1));
        // The wait is one minute and 59 seconds of it are gone, which leaves a single second. The
        // first drawing uses it up, so Start is there immediately and no timer runs.
        store.addBindValue(now - 59);
        QVERIFY(store.exec());
        auto overlay = Overlay();
        overlay->Show(row.get());
        QVERIFY(overlay->StartButton()->isVisible());
        QVERIFY(overlay->RetakeLabel()->isHidden());
        QVERIFY(!AnyTimerActive(*overlay));
    }

    // A passed exam can be taken again at any time, without asking the
    // server, and is not reported again.
    void passedExamRetakenFreely()
    {
        Settings settings;
        settings.mark = 100;
        settings.wait = 30;
        settings.online = true;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings), true);
        auto overlay = Overlay();
        overlay->Show(row.get());
        Click(overlay->StartButton());
        // Checked straight after the click, without waiting for events: an answer from the server
        // could not have arrived yet, so the start can't have depended on one.
        QVERIFY(Running(*overlay));
        QVERIFY(!overlay->StartButton()->Busy());
        // No answer is right, so this retake fails. The row stays passed all the same, and neither
        // a wait nor a report follows.
        Answer(*overlay, {1, 1, 1});
        Click(overlay->EndButton());
        QVERIFY(overlay->StartButton()->isVisible());  // no wait after passing once
        QVERIFY(overlay->RetakeLabel()->isHidden());
        QVERIFY(row->Passed());
        QCOMPARE(StoredMoment(ExamFixture::ExamId(1)), -1);
        Click(overlay->StartButton());
        Answer(*overlay, {0, 0, 0});
        Click(overlay->EndButton());
        QVERIFY(records.isEmpty());
        // Gives a request sent by mistake time to reach the server before the list is expected to
        // be empty.
        QTest::qWait(200);
        QVERIFY(server->Requests().isEmpty());
        QCOMPARE(checks, 0);
    }

    void onlineCheckNetworkError()
    {
        Settings settings;
        settings.online = true;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        // Kind 50 is the start check. The server drops its connection, which the client sees as a
        // network error and not as an answer.
        QVERIFY(server->SetRule({{"kind", 50}, {"drop", true}}));
        auto overlay = Overlay();
        overlay->Show(row.get());
        BLoad* start = overlay->StartButton();
        Click(start);
        QVERIFY(start->Busy());
        QVERIFY(start->Spinner()->isVisible());
        QVERIFY(start->isVisible());
        Click(start);  // ignored while busy
        // The limit is longer than the 20000 ms transfer timeout set in init(), so even a
        // connection that stalls would deliver its error in time.
        QTRY_COMPARE_WITH_TIMEOUT(checks, 1, 30000);
        QVERIFY(overlay->ConnectionLabel()->isVisible());
        QVERIFY(!start->Busy());
        QVERIFY(!start->Spinner()->isVisible());
        QVERIFY(start->isVisible());
        QVERIFY(!row->Running());
        QVERIFY(overlay->QuestionsBlock()->isHidden());

        // The server is back: the label goes and the exam starts.
        QVERIFY(server->ClearRules());
        Click(start);
        // The label goes at the click, before the server has answered, so an old failure isn't
        // shown beside a running check.
        QVERIFY(overlay->ConnectionLabel()->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(checks, 2, 20000);
        QVERIFY(Running(*overlay));
        QCOMPARE(server->Requests().last().toObject().value("body").toString(),
                 QString::fromLatin1(ExamCheck::Body(lid, ExamFixture::ExamId(1)).toHex()));
    }

    // With nobody to ask, an online exam reports the missing connection
    // instead of waiting for ever.
    void onlineCheckWithNobodyToAsk()
    {
        Settings settings;
        settings.online = true;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        // Made without Overlay(), so nothing is connected to Checking and no callback could ever
        // be called. The overlay has to notice this itself, and by the time the click returns.
        MExam overlay;
        overlay.resize(650, 560);
        overlay.Show(row.get());
        Click(overlay.StartButton());
        QVERIFY(overlay.ConnectionLabel()->isVisible());
        QVERIFY(!overlay.StartButton()->Busy());
        QVERIFY(!row->Running());
    }

    // The server still imposes a wait: it is stored and counted down, also
    // after a restart.
    void onlineCheckServerWait()
    {
        Settings settings;
        settings.online = true;
        settings.wait = 30;
        const QJsonObject item = ExamFixture::Item(ExamFixture::ExamId(1), settings);
        QVERIFY(server->SetExamWait(90));
        {
            const auto row = ExamFixture::Row(item);
            auto overlay = Overlay();
            overlay->Show(row.get());
            Click(overlay->StartButton());
            QTRY_COMPARE_WITH_TIMEOUT(checks, 1, 20000);
            QVERIFY(!row->Running());
            QVERIFY(overlay->StartButton()->isHidden());
            QVERIFY(!overlay->StartButton()->Busy());
            QCOMPARE(overlay->RetakeLabel()->text(), QStringLiteral("› شرکت مجدد در آزمون پس از: 1:30"));
            // The server's 90 seconds are stored as if an attempt had failed 30 * 60 - 90 = 1710
            // seconds ago. The usual calculation, 1800 seconds minus the time passed, then leaves
            // 90, so one stored moment serves both kinds of wait.
            QCOMPARE(StoredMoment(ExamFixture::ExamId(1)), now - (30 * 60 - 90));
        }
        Restart();
        // 30 of the 90 seconds pass during the restart, so a full minute is left.
        now += 30;
        const auto row = ExamFixture::Row(item);
        auto overlay = Overlay();
        overlay->Show(row.get());
        QCOMPARE(overlay->RetakeLabel()->text(), QStringLiteral("› شرکت مجدد در آزمون پس از: 1:0"));
    }

    void onlineCheckWithoutWaitStarts_data()
    {
        QTest::addColumn<int>("wait");  // -1: no header
        QTest::newRow("x-wait: 0") << 0;
        QTest::newRow("no x-wait") << -1;
    }

    void onlineCheckWithoutWaitStarts()
    {
        QFETCH(int, wait);
        QVERIFY(server->SetExamWait(wait < 0 ? std::nullopt : std::optional<int>(wait)));
        Settings settings;
        settings.online = true;
        settings.minutes = 5;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        auto overlay = Overlay();
        overlay->Show(row.get());
        Click(overlay->StartButton());
        // The click has just sent the request; its answer needs the event loop, so the exam can't
        // be running yet.
        QVERIFY(!row->Running());
        QTRY_COMPARE_WITH_TIMEOUT(checks, 1, 20000);
        QVERIFY(Running(*overlay));
        // The countdown begins when the exam does and not at the click, so the time spent on the
        // check isn't taken from the five minutes.
        QCOMPARE(overlay->TimerLabel()->text(), QStringLiteral("00:05:00"));
        QVERIFY(overlay->TimerLabel()->isVisible());
        QCOMPARE(StoredMoment(ExamFixture::ExamId(1)), -1);
    }

    // An answer that arrives after another exam was shown changes nothing.
    void lateCheckAnswerIgnored()
    {
        Settings settings;
        settings.online = true;
        const auto first = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        const auto second = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(2), settings));
        // The delay of half a second keeps the answer under way while the second exam is shown.
        // The wait of 60 seconds set next would be visible, or stored, if the late answer were
        // applied to either exam.
        QVERIFY(server->SetRule({{"kind", 50}, {"delay", 0.5}}));
        QVERIFY(server->SetExamWait(60));
        auto overlay = Overlay();
        overlay->Show(first.get());
        Click(overlay->StartButton());
        overlay->Show(second.get());
        // The connection in Overlay() counts the answer before passing it on, so this shows that
        // it arrived and that the overlay then ignored it.
        QTRY_COMPARE_WITH_TIMEOUT(checks, 1, 20000);
        QVERIFY(!first->Running() && !second->Running());
        QVERIFY(overlay->StartButton()->isVisible());
        QVERIFY(!overlay->StartButton()->Busy());
        QVERIFY(overlay->RetakeLabel()->isHidden());
        QCOMPARE(StoredMoment(ExamFixture::ExamId(1)), -1);
        QCOMPARE(StoredMoment(ExamFixture::ExamId(2)), -1);
    }

    // Every attempt at an online exam until it is passed is reported once;
    // a report the server refuses is kept and delivered once later.
    void oneReportPerReportableAttempt()
    {
        Settings settings;
        settings.online = true;
        settings.mark = 100;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        auto overlay = Overlay();
        overlay->Show(row.get());
        // In turn: two right and one wrong, two right and one unanswered, all right, and all right
        // again on the exam that is passed by then. With a mark of 100 the third is the first
        // pass.
        const QVector<QVector<int>> attempts{{1, 0, 0}, {0, 0, -1}, {0, 0, 0}, {0, 0, 0}};
        for (const QVector<int>& choices : attempts) {
            const int before = checks;
            Click(overlay->StartButton());
            // A passed exam starts without a check, so waiting for another one would run into the
            // timeout.
            if (!row->Passed())
                QTRY_COMPARE_WITH_TIMEOUT(checks, before + 1, 20000);
            QVERIFY(Running(*overlay));
            Answer(*overlay, choices);
            Click(overlay->EndButton());
            // After a pass Start stays hidden for the same exam, so a different one is shown in
            // between to bring the button back.
            if (row->Passed())
                overlay->Show(ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(9), {})).get());
            overlay->Show(row.get());
        }
        QCOMPARE(checks, 3);  // the last attempt, on a passed exam, asks nobody
        const QVector<QByteArray> expected{Record(1, 2, {1, 0, 0}), Record(1, 2, {0, 0, -1}),
                                           Record(1, 3, {0, 0, 0})};
        QCOMPARE(records, expected);
        QTRY_COMPARE_WITH_TIMEOUT(server->Reports().size(), 3, 20000);
        // An entry in uploads disappears once its report is accepted, so an empty table means that
        // nothing is left to send a second time.
        QTRY_COMPARE_WITH_TIMEOUT(Count("SELECT count(*) FROM uploads"), 0, 20000);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject report = server->Reports().at(i).toObject();
            QCOMPARE(report.value("kind").toInt(), 111);
            QCOMPARE(report.value("payload").toString(), QString::fromLatin1(expected[i].toHex()));
        }

        // Refused for now: kept, then delivered once after a restart.
        QVERIFY(server->SetRule({{"kind", 111}, {"status", 503}}));
        const auto other = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(2), settings));
        overlay->Show(other.get());
        Click(overlay->StartButton());
        QTRY_VERIFY_WITH_TIMEOUT(Running(*overlay), 20000);
        Click(overlay->EndButton());
        // The log also lists refused requests, while Reports() holds the accepted ones. Waiting
        // for the 503 makes sure the refusal has happened before the table is inspected.
        QTRY_COMPARE_WITH_TIMEOUT(server->Log().last().toObject().value("status").toInt(), 503, 20000);
        QCOMPARE(Count("SELECT count(*) FROM uploads"), 1);
        Restart();
        QVERIFY(server->ClearRules());
        reports->ResendUploads();
        QTRY_COMPARE_WITH_TIMEOUT(Count("SELECT count(*) FROM uploads"), 0, 20000);
        // Three reports from before and this one: the refused try isn't counted, and the resend
        // delivered it once.
        QCOMPARE(server->Reports().size(), 4);
        QCOMPARE(server->Reports().at(3).toObject().value("payload").toString(),
                 QString::fromLatin1(Record(2, 0, {-1, -1, -1}).toHex()));
    }

    // A reflex double click on "End Exam": its second click, reaching "Start
    // Exam" that now stands under the pointer, starts no new attempt.
    void doubleClickOnEndStartsNothing()
    {
        Settings settings;
        settings.mark = 100;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        auto overlay = Overlay();
        overlay->Show(row.get());
        Click(overlay->StartButton());
        QVERIFY(Running(*overlay));
        Click(overlay->EndButton());
        BLoad* start = overlay->StartButton();
        QVERIFY(start->isVisible());
        // The window hands the second press of a double click to whatever
        // is under the pointer as a double click event.
        const QPoint point = start->rect().center();
        // Sent directly to Start because the first press of the pair went to End. Start therefore
        // gets a double click event with no press of its own before it, as it would from the
        // window.
        QMouseEvent second(QEvent::MouseButtonDblClick, point, start->mapToGlobal(point), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(start, &second);
        // The release completes the gesture; without it a button that acts on release would pass
        // the test untried.
        QTest::mouseRelease(start, Qt::LeftButton, {}, point);
        QVERIFY(!row->Running());
        QVERIFY(start->isVisible());
        QVERIFY(overlay->QuestionsBlock()->isHidden());
        // A click of its own starts the next attempt.
        Click(start);
        QVERIFY(Running(*overlay));
    }

    // An attempt is kept as it goes: a program killed mid-exam leaves it
    // open, and the next one resumes it with its answers and time left
    // (without asking the server again); ending it reports it once.
    void attemptOutlastsACrash()
    {
        Settings settings;
        settings.online = true;
        settings.minutes = 1;
        const QJsonObject item = ExamFixture::Item(ExamFixture::ExamId(1), settings);
        qint64 kept = 0;
        {
            const auto row = ExamFixture::Row(item);
            auto overlay = Overlay();
            overlay->Show(row.get());
            Click(overlay->StartButton());
            QTRY_VERIFY_WITH_TIMEOUT(Running(*overlay), 20000);
            // The attempt is stored as soon as it starts, with -1 for each question, so a crash
            // before the first answer is covered too.
            std::optional<ExamStore::Attempt> open = ExamStore::OpenAttempt(lid, cid);
            QVERIFY(open);
            QCOMPARE(open->answers, QVector<int>({-1, -1, -1}));
            Answer(*overlay, {2, -1, 0});
            // Read back while the exam is still running: answers are saved as they are chosen and
            // not at the end.
            open = ExamStore::OpenAttempt(lid, cid);
            QVERIFY(open);
            QCOMPARE(open->answers, QVector<int>({2, -1, 0}));
            // Time left is kept every five seconds of the countdown.
            overlay->SetInterval(5);
            const auto left = [this] { return ExamStore::OpenAttempt(lid, cid).value_or(ExamStore::Attempt{}).secondsLeft; };
            // Waits until at least 20 of the 60 seconds are used up, so the resumed time differs
            // clearly from a fresh start. A value above 0 shows that the attempt is still open.
            QTRY_VERIFY_WITH_TIMEOUT(left() > 0 && left() <= 40, 20000);
            kept = left();
            QCOMPARE(kept % 5, 0);
        }  // killed: the overlay goes without the attempt ending
        Restart();
        const std::optional<ExamStore::Attempt> open = ExamStore::OpenAttempt(lid, cid);
        QVERIFY(open);
        QCOMPARE(open->lid, lid);
        QCOMPARE(open->cid, cid);
        QCOMPARE(open->examId, ExamFixture::ExamId(1));
        QCOMPARE(open->answers, QVector<int>({2, -1, 0}));
        QCOMPARE(open->secondsLeft, kept);

        const int checksBefore = checks;
        const auto row = ExamFixture::Row(item);
        auto overlay = Overlay();
        bool closedFirst = false;
        // Runs while Done is being emitted, after the handler from Overlay(), as Qt calls slots in
        // the order they were connected. It records whether the attempt was already closed at that
        // moment; otherwise a crash right after the report could resume the exam and report it
        // twice.
        connect(overlay.get(), &MExam::Done, this, [this, &closedFirst] { closedFirst = !ExamStore::OpenAttempt(lid, cid); });
        overlay->Resume(row.get(), *open);
        QVERIFY(Running(*overlay));
        QCOMPARE(checks, checksBefore);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(overlay->Questions()[i]->Chosen(), open->answers[i]);
        QVERIFY(overlay->TimerLabel()->isVisible());
        QCOMPARE(overlay->TimerLabel()->text(), ExamTexts::Clock(kept));
        // Adds the missing answer to the restored ones. Option 2 of the first question is wrong,
        // so {2, 0, 0} makes two right answers in the record below.
        Answer(*overlay, {-1, 0, -1});
        QCOMPARE(ExamStore::OpenAttempt(lid, cid).value_or(ExamStore::Attempt{}).answers, QVector<int>({2, 0, 0}));

        Click(overlay->EndButton());
        QVERIFY(!row->Running());
        QCOMPARE(records, QVector<QByteArray>{Record(1, 2, {2, 0, 0})});
        QVERIFY(closedFirst);  // nothing left to resume once the report is made
        QVERIFY(!ExamStore::OpenAttempt(lid, cid));
        QTRY_COMPARE_WITH_TIMEOUT(server->Reports().size(), 1, 20000);
    }

    // A resumed attempt whose time runs out ends and is reported like any.
    void resumedAttemptRunsOutOfTime()
    {
        Settings settings;
        settings.minutes = 1;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        auto overlay = Overlay();
        // Set before Resume(), since the countdown starts there.
        overlay->SetInterval(1);
        // The attempt is written out by hand: the ids, the answers and 3 seconds left. The exam's
        // full minute must not be used.
        overlay->Resume(row.get(), {lid, cid, ExamFixture::ExamId(1), {0, 0, 1}, 3});
        QVERIFY(Running(*overlay));
        QTRY_VERIFY_WITH_TIMEOUT(overlay->TimeUpLabel()->isVisible(), 20000);
        QVERIFY(!row->Running());
        QCOMPARE(records, QVector<QByteArray>{Record(1, 2, {0, 0, 1})});
        QVERIFY(!ExamStore::OpenAttempt(lid, cid));

        // Another exam's attempt resumes nothing: the exam is only shown.
        const auto other = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(2), settings));
        // The attempt belongs to exam 3 while the row is exam 2. Ids that differ must not put
        // answers on the wrong questions, so the exam is left waiting for its Start button.
        overlay->Resume(other.get(), {lid, cid, ExamFixture::ExamId(3), {0, 0, 1}, 3});
        QCOMPARE(overlay->Exam(), other.get());
        QVERIFY(!other->Running());
        QVERIFY(overlay->StartButton()->isVisible());
    }

    // Nothing to answer: no score, no report, no wait; the page says so.
    void examWithoutQuestions()
    {
        // A mark, a wait and the online check are all set, so each would leave a trace if the
        // empty exam were treated like others. A score of 0 out of 0 has no percentage either.
        Settings settings;
        settings.questions = 0;
        settings.mark = 50;
        settings.wait = 30;
        settings.online = true;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        auto overlay = Overlay();
        overlay->Show(row.get());
        QVERIFY(overlay->Questions().isEmpty());
        QVERIFY(overlay->EmptyLabel()->isVisible());
        QCOMPARE(overlay->EmptyLabel()->text(), QStringLiteral("› این آزمون سوالی ندارد."));
        QVERIFY(overlay->StartButton()->isHidden());
        QVERIFY(overlay->EndButton()->isHidden());
        QVERIFY(overlay->ResultLabel()->isHidden());
        QVERIFY(!row->Running());
        // Showing it again takes the path for an exam already on the page, and the notice has to
        // survive that too.
        overlay->Show(row.get());
        QVERIFY(overlay->EmptyLabel()->isVisible());
        QVERIFY(records.isEmpty());
        QCOMPARE(checks, 0);
        QCOMPARE(StoredMoment(ExamFixture::ExamId(1)), -1);
    }
};

QTEST_MAIN(TestExamFlow)
#include "test_exam_flow.moc"
