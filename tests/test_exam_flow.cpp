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
#include "support/ExamFixture.h"
#include "support/TestEnv.h"
#include "video/WLoad.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <memory>

// Taking exams in the overlay: start, countdown, result, retake wait, the
// online start check and the reports, against a real database and the course
// server.
class TestExamFlow : public QObject {
    Q_OBJECT

    using Settings = ExamFixture::Settings;

    TestEnv env;
    std::unique_ptr<CourseServer> server;
    std::unique_ptr<QNetworkAccessManager> network;
    std::unique_ptr<ReportQueue> reports;
    const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
    const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");
    qint64 now = 1700000000;
    QVector<QByteArray> records;  // every record handed over, in order
    int checks = 0;               // exam checks answered

    // An overlay wired as the main window wires it, on the test's clock.
    std::unique_ptr<MExam> Overlay()
    {
        auto overlay = std::make_unique<MExam>();
        overlay->resize(650, 560);
        overlay->SetClock([this] { return now; });
        connect(overlay.get(), &MExam::Checking, this, [this](const QByteArray& id, MExam::CheckReply done) {
            ExamCheck::Check(*network, lid, id, [this, done](int error, int wait) {
                ++checks;
                done(error, wait);
            });
        });
        connect(overlay.get(), &MExam::Done, this, [this](WExam*, const QByteArray& record) {
            records.append(record);
            reports->Upload(-2, record, false, lid, cid);
        });
        return overlay;
    }

    static void Click(BLoad* button)
    {
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Chooses option k of every question (-1 leaves it unanswered), with the mouse.
    static void Answer(const MExam& overlay, const QVector<int>& choices)
    {
        QCOMPARE(overlay.Questions().size(), choices.size());
        for (int i = 0; i < choices.size(); ++i) {
            if (choices[i] < 0)
                continue;
            QAbstractButton* radio = overlay.Questions()[i]->Group()->button(choices[i]);
            QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
            QCOMPARE(overlay.Questions()[i]->Chosen(), choices[i]);
        }
    }

    static bool Running(const MExam& overlay)
    {
        return overlay.Exam()->Running() && overlay.QuestionsBlock()->isVisible() && overlay.EndButton()->isVisible()
            && !overlay.StartButton()->isVisible();
    }

    static qint64 StoredMoment(const QByteArray& exam)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT num FROM metas WHERE id=? AND key=0"));
        query.addBindValue(exam);
        return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
    }

    static int Count(const QString& sql)
    {
        QSqlQuery query(sql);
        return query.next() ? query.value(0).toInt() : -1;
    }

    static bool AnyTimerActive(const MExam& overlay)
    {
        const QList<QTimer*> timers = overlay.Page()->findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(), [](const QTimer* t) { return t->isActive(); });
    }

    static QByteArray Record(int exam, int correct, const QVector<int>& choices)
    {
        QVector<ExamRecord::Answer> answers;
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i] >= 0)
                answers.append({ExamFixture::QuestionId(i + 1), choices[i]});
        return ExamRecord::Build(ExamFixture::ExamId(exam), correct, answers);
    }

    // A restart of the program: the same database file, opened again.
    static void Restart()
    {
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
        reports.reset();
        network.reset();
        server.reset();
    }

    void init()
    {
        QVERIFY(server->Reset());
        network = std::make_unique<QNetworkAccessManager>();
        network->setTransferTimeout(20000);
        reports = std::make_unique<ReportQueue>(*network);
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
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings), true);
        auto overlay = Overlay();
        QCOMPARE(overlay->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(overlay->frameShape(), QFrame::NoFrame);
        QCOMPARE(overlay->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(overlay->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QVERIFY(overlay->widgetResizable());
        QVERIFY(overlay->TimerLabel()->isHidden());
        QCOMPARE(overlay->TimerLabel()->objectName(), QStringLiteral("timer"));
        QCOMPARE(overlay->TimerLabel()->parentWidget(), overlay.get());

        overlay->Show(row.get());
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->Exam(), row.get());
        const QLabel* title = overlay->Page()->findChild<QFrame*>("head")->findChild<QLabel*>();
        QCOMPARE(title->text(), ExamTexts::Title(settings.name));
        QCOMPARE(overlay->FeatureLabel()->objectName(), QStringLiteral("feature"));
        QCOMPARE(overlay->FeatureLabel()->text(), ExamTexts::Features(row->Row().exam, true));
        QVERIFY(overlay->FeatureLabel()->text().contains(QStringLiteral("\uE004 گذرانده شده")));

        QCOMPARE(overlay->Questions().size(), 3);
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
        QVERIFY(!overlay->FeatureLabel());
        QVERIFY(!overlay->Page()->findChild<QLabel*>("feature"));
    }

    void passAndFailByMark_data()
    {
        QTest::addColumn<int>("mark");
        QTest::addColumn<QVector<int>>("choices");
        QTest::addColumn<int>("correct");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("text");
        QTest::newRow("2 of 3 is 67 %, mark 67")
            << 67 << QVector<int>{0, 0, 1} << 2 << true
            << "<div style='color:#098'>› پاسخ صحیح به 2 از 3 سوال، حداقل نمره کسب شد.</div>";
        QTest::newRow("2 of 3 is 67 %, mark 70")
            << 70 << QVector<int>{0, 1, 0} << 2 << false
            << "<div style='color:#B05'>› پاسخ صحیح به 2 از 3 سوال، حداقل نمره کسب نشد.</div>";
        QTest::newRow("unanswered count as wrong")
            << 34 << QVector<int>{-1, 0, -1} << 1 << false
            << "<div style='color:#B05'>› پاسخ صحیح به 1 از 3 سوال، حداقل نمره کسب نشد.</div>";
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
            QCOMPARE(overlay->QuestionsBlock()->styleSheet(), QStringLiteral("#answer {color: #098}"));
            for (const WQuestion* question : overlay->Questions())
                for (const QAbstractButton* radio : question->Group()->buttons())
                    QVERIFY(!radio->isEnabled());  // the attempt is over
            QVERIFY(overlay->StartButton()->isHidden());
            QCOMPARE(records, QVector<QByteArray>{Record(1, correct, choices)});
            QTRY_COMPARE_WITH_TIMEOUT(server->Reports().size(), 1, 20000);
            QCOMPARE(server->Reports().at(0).toObject().value("body").toString(),
                     QString::fromLatin1((QByteArray("\x6f\x01", 2) + lid + cid + records[0]).toHex()));
        } else {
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
        QCOMPARE(timer->pos(), QPoint(18, overlay->height() - 48));
        QCOMPARE(timer->height(), 34);
        overlay->resize(900, 600);
        QCOMPARE(timer->pos(), QPoint(18, 600 - 48));
        Answer(*overlay, {0, 2, 0});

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
            Answer(*overlay, {0, 1, 0});
            Click(overlay->EndButton());
            QCOMPARE(StoredMoment(ExamFixture::ExamId(1)), now);
            QVERIFY(overlay->StartButton()->isHidden());
            QVERIFY(overlay->RetakeLabel()->isVisible());
            QCOMPARE(overlay->RetakeLabel()->text(), QStringLiteral("› شرکت مجدد در آزمون پس از: 30:0"));
            QVERIFY(AnyTimerActive(*overlay));
            QVERIFY(records.isEmpty());  // an offline failure is not reported
        }
        Restart();
        now += 600;
        {
            const auto row = ExamFixture::Row(item);
            auto overlay = Overlay();
            overlay->Show(row.get());
            QVERIFY(overlay->StartButton()->isHidden());
            QCOMPARE(overlay->RetakeLabel()->text(), QStringLiteral("› شرکت مجدد در آزمون پس از: 20:0"));
        }
        Restart();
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
        Click(overlay->EndButton());
        QCOMPARE(overlay->RetakeLabel()->text(), QStringLiteral("› شرکت مجدد در آزمون پس از: 1:0"));
        QVERIFY(overlay->ResultLabel()->isVisible());

        overlay->SetInterval(1);
        QTRY_VERIFY_WITH_TIMEOUT(overlay->StartButton()->isVisible(), 20000);
        QVERIFY(overlay->RetakeLabel()->isHidden());
        QVERIFY(overlay->ResultLabel()->isHidden());
        QVERIFY(!AnyTimerActive(*overlay));
        Click(overlay->StartButton());
        QVERIFY(Running(*overlay));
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
        QVERIFY(Running(*overlay));
        QVERIFY(!overlay->StartButton()->Busy());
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
        QTest::qWait(200);
        QVERIFY(server->Requests().isEmpty());
        QCOMPARE(checks, 0);
    }

    void onlineCheckNetworkError()
    {
        Settings settings;
        settings.online = true;
        const auto row = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), settings));
        QVERIFY(server->SetRule({{"kind", 50}, {"drop", true}}));
        auto overlay = Overlay();
        overlay->Show(row.get());
        BLoad* start = overlay->StartButton();
        Click(start);
        QVERIFY(start->Busy());
        QVERIFY(start->Spinner()->isVisible());
        QVERIFY(start->isVisible());
        Click(start);  // ignored while busy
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
        MExam overlay;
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
            QCOMPARE(StoredMoment(ExamFixture::ExamId(1)), now - (30 * 60 - 90));
        }
        Restart();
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
        QVERIFY(!row->Running());
        QTRY_COMPARE_WITH_TIMEOUT(checks, 1, 20000);
        QVERIFY(Running(*overlay));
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
        QVERIFY(server->SetRule({{"kind", 50}, {"delay", 0.5}}));
        QVERIFY(server->SetExamWait(60));
        auto overlay = Overlay();
        overlay->Show(first.get());
        Click(overlay->StartButton());
        overlay->Show(second.get());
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
        const QVector<QVector<int>> attempts{{1, 0, 0}, {0, 0, -1}, {0, 0, 0}, {0, 0, 0}};
        for (const QVector<int>& choices : attempts) {
            const int before = checks;
            Click(overlay->StartButton());
            if (!row->Passed())
                QTRY_COMPARE_WITH_TIMEOUT(checks, before + 1, 20000);
            QVERIFY(Running(*overlay));
            Answer(*overlay, choices);
            Click(overlay->EndButton());
            if (row->Passed())
                overlay->Show(ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(9), {})).get());
            overlay->Show(row.get());
        }
        QCOMPARE(checks, 3);  // the last attempt, on a passed exam, asks nobody
        const QVector<QByteArray> expected{Record(1, 2, {1, 0, 0}), Record(1, 2, {0, 0, -1}),
                                           Record(1, 3, {0, 0, 0})};
        QCOMPARE(records, expected);
        QTRY_COMPARE_WITH_TIMEOUT(server->Reports().size(), 3, 20000);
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
        QTRY_COMPARE_WITH_TIMEOUT(server->Log().last().toObject().value("status").toInt(), 503, 20000);
        QCOMPARE(Count("SELECT count(*) FROM uploads"), 1);
        Restart();
        QVERIFY(server->ClearRules());
        reports->ResendUploads();
        QTRY_COMPARE_WITH_TIMEOUT(Count("SELECT count(*) FROM uploads"), 0, 20000);
        QCOMPARE(server->Reports().size(), 4);
        QCOMPARE(server->Reports().at(3).toObject().value("payload").toString(),
                 QString::fromLatin1(Record(2, 0, {-1, -1, -1}).toHex()));
    }

    // Nothing to answer: no score, no report, no wait; the page says so.
    void examWithoutQuestions()
    {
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
        overlay->Show(row.get());
        QVERIFY(overlay->EmptyLabel()->isVisible());
        QVERIFY(records.isEmpty());
        QCOMPARE(checks, 0);
        QCOMPARE(StoredMoment(ExamFixture::ExamId(1)), -1);
    }
};

QTEST_MAIN(TestExamFlow)
#include "test_exam_flow.moc"
