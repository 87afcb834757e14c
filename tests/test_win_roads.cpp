// The main window off the happy road: every way a course link arrives takes
// one road, a link during an exam or an opening is never lost or let loose,
// and answers that come late (of the decoder, the exam check, the version
// check) never act on a page the learner has left or cover a running exam.
#include "app/Win.h"
#include "app/look/WDialog.h"
#include "controls/WMain.h"
#include "errors/ErrorKinds.h"
#include "errors/MError.h"
#include "errors/WNotice.h"
#include "exam/BLoad.h"
#include "exam/MExam.h"
#include "exam/MText.h"
#include "exam/WQuestion.h"
#include "library/SCourse.h"
#include "library/WContent.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "store/ExamStore.h"
#include "support/ExamFixture.h"
#include "support/TestMedia.h"
#include "support/WinFixture.h"
#include "video/MLoad.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
constexpr int Patience = 30000;
const QByteArray OtherLid = QByteArray::fromHex("4a4b4c4d4e4f505152535455");
const QByteArray OtherCid = QByteArray::fromHex("d1d2d3d4d5d6d7d8d9dadbdc");
const QByteArray TextId = QByteArray::fromHex("7e0000000000000000000001");
const QByteArray OtherTextId = QByteArray::fromHex("7e0000000000000000000099");

// Rows of the window's course, by display position.
enum Row { Welcome = 0, Lecture = 1, Quiz = 2, OnlineQuiz = 3, LongLecture = 4 };

QString LinkOf(const QByteArray& lid, const QByteArray& cid)
{
    return QStringLiteral("marendo://%1/%2").arg(QString::fromLatin1(lid.toHex()), QString::fromLatin1(cid.toHex()));
}

// Drags a link over a widget and lets it go there.
void Drop(QWidget* target, const QString& link)
{
    QMimeData dropped;
    dropped.setText(link);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}
}  // namespace

// Acts two turns of the event loop after the widget it watches is shown.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(std::function<void()> act) : act(std::move(act)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && act) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, std::move(act)); });
        }
        return false;
    }

private:
    std::function<void()> act;
};

class TestWinRoads : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;
    QTemporaryDir otherStorage;

    static QJsonArray Items()
    {
        ExamFixture::Settings timed;
        timed.questions = 2;
        timed.minutes = 10;
        ExamFixture::Settings online = timed;
        online.online = true;
        return {WinFixture::Text(TextId, "Welcome"), WinFixture::Media("av.mave", "Lecture"),
                ExamFixture::Item(ExamFixture::ExamId(1), timed), ExamFixture::Item(ExamFixture::ExamId(2), online),
                WinFixture::Media("long.mave", "Long lecture")};
    }

    static bool OtherCourseOpen(Win& win)
    {
        return QTest::qWaitFor(
            [&win] {
                return win.CourseOpen() && win.State().Cid() == OtherCid && win.Side()->isEnabled()
                    && win.Side()->Course()->isVisible() && win.Side()->Course()->RowCount() == 1;
            },
            Patience);
    }

    static bool Running(Win& win)
    {
        return win.State().Now() == WinState::Screen::ExamRunning && win.Main()->ExamOverlay()->isVisible();
    }

    static void Click(BLoad* button)
    {
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    static void StartQuiz(Win& win, int row)
    {
        win.Activate(WinFixture::Row(win, row));
        QTRY_VERIFY(win.Main()->ExamOverlay()->StartButton()->isVisible());
        Click(win.Main()->ExamOverlay()->StartButton());
    }

    // Whether the server has answered a request of this kind (first body byte).
    bool Answered(int kind) const
    {
        const QString start = QStringLiteral("%1").arg(kind, 2, 16, QLatin1Char('0'));
        for (const QJsonValue& value : fixture->Server().Requests()) {
            const QJsonObject request = value.toObject();
            if (request.value("body").toString().startsWith(start) && request.value("status").toInt() != 0)
                return true;
        }
        return false;
    }

    bool VersionAnswered() const
    {
        for (const QJsonValue& value : fixture->Server().Requests()) {
            const QJsonObject request = value.toObject();
            if (request.value("path").toString() == "/player/" && request.value("status").toInt() != 0)
                return true;
        }
        return false;
    }

    static int QueuedReports(int kind)
    {
        QSqlQuery query(QStringLiteral("SELECT body FROM uploads"));
        int count = 0;
        while (query.next())
            count += quint8(query.value(0).toByteArray().at(0)) == kind ? 1 : 0;
        return count;
    }

    static QByteArray Png()
    {
        return QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNgYGAAAAAEAAH2FzhVAAAAAElFTkSuQmCC");
    }

    // Runs what the learner does once the widget shows, two turns of the
    // event loop later.
    static void ActWhenShown(QWidget* widget, std::function<void()> act)
    {
        auto* watcher = new ShowWatcher(std::move(act));
        watcher->setParent(widget);
        widget->installEventFilter(watcher);
    }

    static QString ShownError(Win& win)
    {
        MError* error = win.Main()->ErrorOverlay();
        return error->isVisible() ? error->MessageLabel()->text() : QString();
    }

private slots:
    void initTestCase() { fixture = std::make_unique<WinFixture>(); }
    void cleanupTestCase() { fixture.reset(); }

    void init()
    {
        fixture->Reset();
        fixture->Publish(Items());
        QVERIFY(fixture->Server().AddCourse(OtherLid, OtherCid, QJsonObject{{"name", "Other Course"}},
                                            QJsonArray{WinFixture::Text(OtherTextId, "Elsewhere")}));
        SideFixture::AddCourse(OtherLid, OtherCid, otherStorage.path(), QByteArray(), QByteArray(), 2);
    }

    void cleanup() { SideFixture::CloseDialogs(); }

    // However a link arrives, the open course is left as the learner would
    // leave it (the playing item's position kept) and the linked one opens.
    void linksTakeOneRoad_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("dropped on the window") << "window";
        QTest::newRow("dropped on the side area") << "side";
        QTest::newRow("pasted") << "pasted";
        QTest::newRow("from a later start") << "outside";
    }

    void linksTakeOneRoad()
    {
        QFETCH(QString, road);
        Win win;
        QVERIFY(WinFixture::Open(win));
        WContent* lecture = WinFixture::Row(win, Lecture);
        const QByteArray media = lecture->Row().media.id;
        win.Activate(lecture);
        QTRY_VERIFY_WITH_TIMEOUT(win.Viewing().Position() >= 2, Patience);

        const QString link = LinkOf(OtherLid, OtherCid);
        if (road == "window") {
            Drop(&win, link);
        } else if (road == "side") {
            Drop(win.Side(), link);
        } else if (road == "pasted") {
            win.Side()->AskCourseLink();
            WDialog* dialog = SideFixture::Dialogs().last();
            dialog->findChild<QLineEdit*>()->setText(link);
            QVERIFY(SideFixture::Press(dialog, "Add Course"));
        } else {
            win.Link(link);
        }
        QVERIFY(OtherCourseOpen(win));
        const std::optional<int> saved = WinFixture::SavedPosition(media);
        QVERIFY(saved && *saved >= 2);
        QVERIFY(!win.Engine()->PendingPlays() || QTest::qWaitFor([&win] { return !win.Engine()->PendingPlays(); }));
    }

    // During an exam a link is refused with the notice; the attempt goes on.
    void linkDuringAnExamIsRefused()
    {
        Win win;
        QVERIFY(WinFixture::Open(win));
        StartQuiz(win, Quiz);
        QVERIFY(Running(win));

        win.Link(LinkOf(OtherLid, OtherCid));
        Drop(win.Side(), LinkOf(OtherLid, OtherCid));
        QCoreApplication::processEvents();

        QCOMPARE(SideFixture::Dialogs().size(), 2);
        for (WDialog* dialog : SideFixture::Dialogs())
            QCOMPARE(SideFixture::Message(dialog), QStringLiteral("<div>Exam Active.</div>"));
        QVERIFY(Running(win));
        QCOMPARE(win.State().Cid(), WinFixture::Cid());
        QTest::qWait(300);
        QVERIFY(Running(win));
        QCOMPARE(win.State().Cid(), WinFixture::Cid());
    }

    // A link that comes while a course opens waits for the opening to end.
    void linkWhileOpeningIsKept()
    {
        QVERIFY(fixture->Server().SetRule({{"kind", 11}, {"delay", 1.5}, {"times", 1}}));
        Win win;
        win.Course(WinFixture::Lid(), WinFixture::Cid());
        QCOMPARE(win.State().Now(), WinState::Screen::Opening);
        win.Link(LinkOf(OtherLid, OtherCid));
        QCOMPARE(win.State().Now(), WinState::Screen::Opening);
        QVERIFY(OtherCourseOpen(win));
        int refreshes = 0;
        for (const QJsonValue& value : fixture->Server().Requests())
            refreshes += value.toObject().value("body").toString().startsWith("0b01") ? 1 : 0;
        QCOMPARE(refreshes, 2);
    }

    // "Delete File" on another row stops nothing: the text stays open, the
    // running exam keeps running; only the item's own files go.
    void deletingAnotherItemsFileStopsNothing_data()
    {
        QTest::addColumn<int>("shown");
        QTest::newRow("a text being read") << int(Welcome);
        QTest::newRow("a running exam") << int(Quiz);
    }

    void deletingAnotherItemsFileStopsNothing()
    {
        QFETCH(int, shown);
        Win win;
        QVERIFY(WinFixture::Open(win));
        auto* lecture = static_cast<WMedia*>(WinFixture::Row(win, Lecture));
        // The lecture played once before: its file is there.
        win.Activate(lecture);
        QTRY_VERIFY_WITH_TIMEOUT(win.Viewing().Position() >= 1, Patience);
        const QString file = QDir(fixture->Storage()).filePath(MediaFile::FileName(lecture->Row().media.id, false));
        QVERIFY(QFile::exists(file));
        if (shown == Quiz) {
            StartQuiz(win, Quiz);
            QVERIFY(Running(win));
        } else {
            win.Activate(WinFixture::Row(win, Welcome));
            QVERIFY(win.Main()->TextView()->isVisible());
        }
        QTRY_VERIFY(!win.Engine()->PendingPlays());

        emit win.Side()->DeleteFiles(lecture);
        QTRY_VERIFY(!QFile::exists(file));
        if (shown == Quiz) {
            QVERIFY(Running(win));
            QVERIFY(win.Main()->ExamOverlay()->TimerLabel()->isVisible());
        } else {
            QCOMPARE(win.State().Now(), WinState::Screen::Text);
            QVERIFY(win.Main()->TextView()->isVisible());
            QCOMPARE(win.CurrentItem(), WinFixture::Row(win, Welcome));
        }
    }

    // The online check answers after the learner left the exam: the answer
    // is dropped, nothing starts unseen and nothing is reported; back on the
    // page, "Start Exam" can be pressed again.
    void examCheckForALeftPageIsDropped()
    {
        QVERIFY(fixture->Server().SetRule({{"kind", 50}, {"delay", 1}, {"times", 1}}));
        Win win;
        QVERIFY(WinFixture::Open(win));
        StartQuiz(win, OnlineQuiz);
        MExam* overlay = win.Main()->ExamOverlay();
        QVERIFY(overlay->StartButton()->Busy());
        win.Activate(WinFixture::Row(win, Welcome));
        QTRY_VERIFY_WITH_TIMEOUT(Answered(50), Patience);
        QTest::qWait(300);

        QCOMPARE(win.State().Now(), WinState::Screen::Text);
        QVERIFY(!static_cast<WExam*>(WinFixture::Row(win, OnlineQuiz))->Running());
        QVERIFY(win.Main()->TextView()->isVisible());
        QVERIFY(!overlay->TimerLabel()->isVisible());
        QCOMPARE(QueuedReports(111), 0);

        win.Activate(WinFixture::Row(win, OnlineQuiz));
        QVERIFY(overlay->StartButton()->isVisible());
        QVERIFY(!overlay->StartButton()->Busy());
        QCOMPARE(win.State().Now(), WinState::Screen::ExamPage);
    }

    // The version check answers while an attempt runs: its message waits
    // until the attempt has ended, and then comes under the result, which
    // stays on screen.
    void versionNoticeWaitsForTheExam()
    {
        QVERIFY(fixture->Server().SetVersion("30-40"));
        QVERIFY(fixture->Server().SetRule({{"path", "/player/"}, {"delay", 3}, {"times", 1}}));
        Win win;
        QVERIFY(WinFixture::Open(win));
        StartQuiz(win, Quiz);
        QVERIFY(Running(win));
        QTRY_VERIFY_WITH_TIMEOUT(VersionAnswered(), Patience);
        QTest::qWait(300);
        QVERIFY(Running(win));
        QVERIFY(ShownError(win).isEmpty());

        MExam* overlay = win.Main()->ExamOverlay();
        Click(overlay->EndButton());
        QCOMPARE(win.State().Now(), WinState::Screen::ExamPage);
        QVERIFY(ShownError(win).isEmpty());
        QVERIFY(overlay->isVisible());
        QVERIFY(overlay->ResultLabel()->isVisible());
        auto* notice = qobject_cast<WNotice*>(overlay->Notice());
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->MessageLabel()->text(), DescribeError(1, 0, QString()).message);
        QVERIFY(notice->LinkButton());
        QVERIFY(notice->geometry().top() >= overlay->ResultLabel()->geometry().bottom());
    }

    // The course of an attempt cut short does not open at the next start
    // (the server refuses it): the attempt waits, untouched by another
    // course's exam, and goes on when its course opens.
    void keptAttemptWaitsForItsCourse()
    {
        ExamFixture::Settings timed;
        timed.questions = 2;
        timed.minutes = 10;
        QVERIFY(fixture->Server().AddCourse(OtherLid, OtherCid, QJsonObject{{"name", "Other Course"}},
                                            QJsonArray{ExamFixture::Item(ExamFixture::ExamId(5), timed)}));
        {
            Win first;
            QVERIFY(WinFixture::Open(first));
            StartQuiz(first, Quiz);
            QAbstractButton* option = first.Main()->ExamOverlay()->Questions().at(0)->Group()->button(1);
            QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
        }  // killed
        QVERIFY(fixture->Server().SetRule({{"kind", 11}, {"status", 503}, {"times", 1}}));
        Win second;
        QTRY_VERIFY_WITH_TIMEOUT(ShownError(second).contains("503"), Patience);
        QVERIFY(!second.CourseOpen());

        second.Course(OtherLid, OtherCid);
        QTRY_VERIFY_WITH_TIMEOUT(second.CourseOpen() && second.Side()->isEnabled(), Patience);
        StartQuiz(second, 0);
        QVERIFY(Running(second));
        Click(second.Main()->ExamOverlay()->EndButton());
        QVERIFY(!Running(second));
        second.CloseCourse();

        QVERIFY(WinFixture::Open(second));
        QTRY_VERIFY_WITH_TIMEOUT(Running(second), Patience);
        QCOMPARE(second.CurrentItem(), WinFixture::Row(second, Quiz));
        QCOMPARE(second.Main()->ExamOverlay()->Questions().at(0)->Chosen(), 1);
    }

    // A resumed attempt's questions show their pictures: the course's
    // picture folder reaches the exam page before the attempt goes on.
    void resumedAttemptShowsItsPictures()
    {
        ExamFixture::Settings pictured;
        pictured.questions = 2;
        pictured.minutes = 10;
        pictured.picture = "question.png";
        fixture->Publish({WinFixture::Text(TextId, "Welcome"), ExamFixture::Item(ExamFixture::ExamId(1), pictured)});
        QVERIFY(fixture->Server().AddImage(WinFixture::Lid(), WinFixture::Cid(), "question.png", Png()));
        QVERIFY(fixture->Server().AddImage(WinFixture::Lid(), WinFixture::Cid(), "cover.png", Png()));
        const QString picture = QDir(fixture->Storage()).filePath("data/question.png");
        {
            Win first;
            QVERIFY(WinFixture::Open(first));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(picture) && QFile::exists(QDir(fixture->Storage()).filePath("data/cover.png")),
                                     Patience);
            StartQuiz(first, 1);
            QVERIFY(first.Main()->ExamOverlay()->Questions().at(0)->Image());
        }  // killed
        Win second;
        QTRY_VERIFY_WITH_TIMEOUT(Running(second), Patience);
        WQuestion* question = second.Main()->ExamOverlay()->Questions().at(0);
        QVERIFY(question->Image());
        QVERIFY(!question->MissingPicture());
    }

    // A question picture not fetched yet says so; the page, not running,
    // shows it once it arrives.
    void examPageShowsAPictureWhenItArrives()
    {
        ExamFixture::Settings pictured;
        pictured.questions = 2;
        pictured.picture = "late.png";
        fixture->Publish({WinFixture::Text(TextId, "Welcome"), ExamFixture::Item(ExamFixture::ExamId(1), pictured)});
        QVERIFY(fixture->Server().AddImage(WinFixture::Lid(), WinFixture::Cid(), "late.png", Png()));
        QVERIFY(fixture->Server().SetRule({{"path", "/img/late.png"}, {"delay", 1.5}}));
        Win win;
        QVERIFY(WinFixture::Open(win));
        win.Activate(WinFixture::Row(win, 1));
        WQuestion* question = win.Main()->ExamOverlay()->Questions().at(0);
        QVERIFY(question->MissingPicture());
        QVERIFY(question->MissingPicture()->isVisibleTo(question));
        QTRY_VERIFY_WITH_TIMEOUT(question->Image(), Patience);
        QVERIFY(!question->MissingPicture());
        QCOMPARE(win.State().Now(), WinState::Screen::ExamPage);
    }

    // The kept attempt goes on by the road every item takes: what the
    // learner started in the moment the course opened stops first (its
    // play ends), and a link that closed the course leaves the attempt kept
    // for that course instead of running it unseen.
    void resumingTakesTheItemRoad_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a lecture clicked") << false;
        QTest::newRow("a link") << true;
    }

    void resumingTakesTheItemRoad()
    {
        QFETCH(bool, link);
        {
            Win first;
            QVERIFY(WinFixture::Open(first));
            StartQuiz(first, Quiz);
        }  // killed
        Win second;
        // In the moment the opening ends (its second look at the events,
        // once the course counts as open), the learner acts.
        ActWhenShown(second.Side()->Course(), [&second, link] {
            if (link)
                second.Link(LinkOf(OtherLid, OtherCid));
            else
                second.Activate(WinFixture::Row(second, LongLecture));
        });
        if (link) {
            QVERIFY(OtherCourseOpen(second));
            QVERIFY(!Running(second));
            QVERIFY(!second.Main()->ExamOverlay()->isVisible());
            QVERIFY(ExamStore::OpenAttempt(WinFixture::Lid(), WinFixture::Cid()));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(Running(second), Patience);
            QTRY_COMPARE_WITH_TIMEOUT(second.Engine()->PendingPlays(), 0, Patience);
            QVERIFY(!second.IsPlaying());
        }
    }

    // A program that ends mid-exam without closing (killed, a power cut):
    // the next start opens the course and the attempt goes on with its
    // answers and the time it had; ending it reports it once.
    void examOutlastsACrash()
    {
        auto first = std::make_unique<Win>();
        QVERIFY(WinFixture::Open(*first));
        StartQuiz(*first, Quiz);
        QVERIFY(Running(*first));
        MExam* overlay = first->Main()->ExamOverlay();
        overlay->SetInterval(20);
        QAbstractButton* option = overlay->Questions().at(1)->Group()->button(2);
        QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
        QTRY_VERIFY(overlay->TimerLabel()->text() <= QStringLiteral("00:09:50"));
        first.reset();
        QCOMPARE(QueuedReports(111), 0);

        Win second;
        QTRY_VERIFY_WITH_TIMEOUT(Running(second), Patience);
        QCOMPARE(second.State().Cid(), WinFixture::Cid());
        overlay = second.Main()->ExamOverlay();
        QCOMPARE(overlay->Questions().at(0)->Chosen(), -1);
        QCOMPARE(overlay->Questions().at(1)->Chosen(), 2);
        const QString left = overlay->TimerLabel()->text();
        QVERIFY2(left < QStringLiteral("00:09:55") && left > QStringLiteral("00:05:00"), qPrintable(left));
        QCOMPARE(second.CurrentItem(), WinFixture::Row(second, Quiz));

        // The learner cannot leave it, and ending it reports it once.
        second.CloseCourse();
        QVERIFY(Running(second));
        SideFixture::CloseDialogs();
        Click(overlay->EndButton());
        QVERIFY(!Running(second));
        QTRY_COMPARE_WITH_TIMEOUT(fixture->Server().Reports().size(), 1, Patience);
        const QByteArray body = QByteArray::fromHex(fixture->Server().Reports().first().toObject().value("body").toString().toLatin1());
        QCOMPARE(quint8(body.at(0)), quint8(111));
        QCOMPARE(body.mid(26, 12), ExamFixture::ExamId(1));

        // Nothing is left to resume at the start after.
        second.CloseCourse();
        Win third;
        QTest::qWait(300);
        QCOMPARE(third.State().Now(), WinState::Screen::NoCourse);
    }

    // A play left while it still loads says nothing more: its loading
    // display does not cover the text that took its place.
    void reportsOfALeftPlayAreDropped()
    {
        QVERIFY(fixture->Server().SetRule({{"path", "*.mave"}, {"delay", 1.5}, {"times", 1}}));
        Win win;
        QVERIFY(WinFixture::Open(win));
        win.Activate(WinFixture::Row(win, Lecture));
        QTest::qWait(200);
        win.Activate(WinFixture::Row(win, Welcome));
        QTest::qWait(2500);
        QCOMPARE(win.State().Now(), WinState::Screen::Text);
        QVERIFY(win.Main()->TextView()->isVisible());
        QVERIFY(win.Main()->LoadingOverlay()->Hidden());
        QVERIFY(!win.Main()->MediaMode());
        QVERIFY(ShownError(win).isEmpty());
    }
};

QTEST_MAIN(TestWinRoads)
#include "test_win_roads.moc"
