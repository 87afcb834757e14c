// What the learner has done of a course, in the main window against the
// course server: the seconds a play actually watched are kept (never what a
// seek skipped) and never sent, a text counts once opened and a passed exam
// once passed; the course list offers "Continue", which opens the course and
// shows its last item as a click on its row would, whatever became of it
// (gone, behind an exam not passed, an opening that fails, asked twice).
#include "app/PlayProgress.h"
#include "app/Win.h"
#include "app/config/Config.h"
#include "controls/WFoot.h"
#include "controls/WMain.h"
#include "controls/WSlider.h"
#include "errors/ErrorKinds.h"
#include "errors/MError.h"
#include "exam/BLoad.h"
#include "exam/MExam.h"
#include "exam/WQuestion.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/WContent.h"
#include "library/WCourse.h"
#include "library/WSegHead.h"
#include "library/WShare.h"
#include "library/WSide.h"
#include "library/WatchedSeconds.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "store/CourseStore.h"
#include "store/PositionStore.h"
#include "store/ProgressStore.h"
#include "support/ExamFixture.h"
#include "support/TestMedia.h"
#include "support/WinFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

using Screen = WinState::Screen;
Q_DECLARE_METATYPE(Screen)

namespace {
constexpr int Patience = 30000;
const QByteArray TextId = QByteArray::fromHex("7e0000000000000000000001");

// Rows of the course by display position: a text, a 10 s lecture, a 60 s
// lecture, a quiz that must be passed before the 10 s talk after it.
enum Row { Welcome = 0, Lecture = 1, Long = 2, Quiz = 3, Talk = 4 };

QJsonArray Items(bool withLong = true)
{
    ExamFixture::Settings quiz;
    quiz.questions = 2;
    quiz.mark = 100;
    quiz.preq = true;
    QJsonArray items{WinFixture::Text(TextId, "Welcome"), WinFixture::Media("av.mave", "Lecture")};
    if (withLong)
        items.append(WinFixture::Media("long.mave", "Long lecture"));
    items.append(ExamFixture::Item(ExamFixture::ExamId(1), quiz));
    items.append(WinFixture::Media("audio.mave", "Talk", true));
    return items;
}

QJsonObject Passed()
{
    return {{"exams", QJsonArray{CourseServer::Hex(ExamFixture::ExamId(1))}}};
}

WatchedSeconds Watched(const QByteArray& id)
{
    return WatchedSeconds::FromBytes(ProgressStore::Seen(WinFixture::Lid(), WinFixture::Cid(), id));
}

bool Covers(const WatchedSeconds& watched, int second)
{
    for (const WatchedSeconds::Interval& interval : watched.Intervals()) {
        if (interval.start <= second && second < interval.end)
            return true;
    }
    return false;
}

bool Marked(WContent* row)
{
    return row->DoneMark() && row->DoneMark()->isVisibleTo(row);
}
}  // namespace

class TestWinProgress : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;

    static WCourse* Tile(Win& win)
    {
        for (WCourse* tile : win.Side()->Courses()->Content()->findChildren<WCourse*>()) {
            if (tile->Cid() == WinFixture::Cid())
                return tile;
        }
        return nullptr;
    }

    // Waits until the opening a click started has ended.
    static bool Settled(Win& win)
    {
        return QTest::qWaitFor(
            [&win] { return win.cursor().shape() != Qt::WaitCursor && win.Side()->isEnabled(); }, Patience);
    }

    static bool Continue(Win& win)
    {
        WCourse* tile = Tile(win);
        if (!tile || !tile->ContinueButton() || !tile->ContinueButton()->isVisible())
            return false;
        QTest::mouseClick(tile->ContinueButton(), Qt::LeftButton);
        return Settled(win);
    }

    static bool Plays(Win& win, int row)
    {
        return win.State().Now() == Screen::MediaPlaying && win.CurrentItem() == WinFixture::Row(win, row);
    }

    // The first second a play reports, once it reports one.
    static int FirstSecond(Win& win)
    {
        int first = -1;
        const QMetaObject::Connection watching =
            connect(win.Engine(), &Decoder::Playing, &win, [&first](int second, bool, quint64) {
                if (first < 0 && second >= 0)
                    first = second;
            });
        QTest::qWaitFor([&first] { return first >= 0; }, Patience);
        disconnect(watching);
        return first;
    }

    // The learner opens the course, goes to a row, and goes back to the list.
    static void Visit(Win& win, int row)
    {
        QVERIFY(WinFixture::Open(win));
        win.Activate(WinFixture::Row(win, row));
        QVERIFY(win.CurrentItem() == WinFixture::Row(win, row) || win.State().Now() == Screen::Blocked);
        win.CloseCourse();
        QVERIFY(win.Side()->Courses()->isVisible());
    }

    // Puts a media file of the course into its folder, as a download would.
    void Downloaded(const QString& file)
    {
        QVERIFY(QFile::copy(TestMedia::Path(file),
                            QDir(fixture->Storage()).filePath(MediaFile::FileName(TestMedia::Id(file), false))));
    }

    static int UploadRows() { return SideFixture::Count("uploads"); }

    int Refreshes() const
    {
        int count = 0;
        for (const QJsonValue& request : fixture->Server().Requests())
            count += request.toObject().value("body").toString().startsWith("0b01") ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase() { fixture = std::make_unique<WinFixture>(); }
    void cleanupTestCase() { fixture.reset(); }

    void init()
    {
        fixture->Reset();
        fixture->Publish(Items());
    }

    void cleanup() { SideFixture::CloseDialogs(); }

    // A lecture played to its end is watched; the text opened after it is
    // done; the row marks, lines and counts show it now and at the next
    // opening, and the server hears only the viewing report it always did.
    void watchedToTheEnd()
    {
        Win win;
        QVERIFY(WinFixture::Open(win));
        WContent* lecture = WinFixture::Row(win, Lecture);
        const QByteArray id = lecture->Row().id;
        win.Activate(lecture);
        QTRY_VERIFY_WITH_TIMEOUT(Plays(win, Lecture), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(win.Viewing().Position() >= 9, Patience);
        // At its end the item pauses (and its play head goes back to the
        // start); what it watched is kept at once and shown.
        QTRY_VERIFY_WITH_TIMEOUT(!win.IsPlaying(), Patience);
        QVERIFY(Marked(lecture));
        win.Activate(WinFixture::Row(win, Welcome));

        QVERIFY2(Watched(id).Within(10) >= 9, qPrintable(QString::number(Watched(id).Within(10))));
        QVERIFY(Marked(lecture));
        QVERIFY(lecture->ShareLine()->Share() >= 0.9);
        QVERIFY(Marked(WinFixture::Row(win, Welcome)));
        const QVector<ProgressStore::Item> kept = ProgressStore::Course(WinFixture::Lid(), WinFixture::Cid());
        QCOMPARE(kept.size(), 2);
        QCOMPARE(CourseStore::Find(WinFixture::Lid(), WinFixture::Cid())->item, TextId);
        // Top-level rows have no heading to count them on.
        QCOMPARE(win.Side()->Course()->Progress().Total(), (CourseProgress::Count{2, 5}));

        QTRY_COMPARE_WITH_TIMEOUT(fixture->Server().Reports().size(), 1, Patience);
        QCOMPARE(fixture->Server().Reports().first().toObject().value("kind").toInt(), 110);

        // The course list and the next opening know it.
        win.CloseCourse();
        QCOMPARE(Tile(win)->Count()->text(), QStringLiteral("\u200E2 of 5"));
        QVERIFY(WinFixture::Open(win));
        QVERIFY(Marked(WinFixture::Row(win, Lecture)));
        QVERIFY(Marked(WinFixture::Row(win, Welcome)));
        QVERIFY(!Marked(WinFixture::Row(win, Long)));
        QCOMPARE(fixture->Server().Reports().size(), 1);
    }

    // Seconds a seek passed over are not watched, and a second play adds to
    // what the first one watched.
    void seekingWatchesNothing()
    {
        Downloaded("long.mave");
        Win win;
        QVERIFY(WinFixture::Open(win));
        WContent* row = WinFixture::Row(win, Long);
        const QByteArray id = row->Row().id;
        win.Activate(row);
        QTRY_VERIFY_WITH_TIMEOUT(win.Viewing().Position() >= 3, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(win.Main()->Foot()->Seek()->AvailableFraction() >= 1.0, Patience);
        win.Main()->Foot()->Seek()->setValue(40);
        QTRY_VERIFY_WITH_TIMEOUT(win.Viewing().Position() >= 43, Patience);
        win.Activate(WinFixture::Row(win, Welcome));

        const WatchedSeconds first = Watched(id);
        QVERIFY(Covers(first, 1));
        QVERIFY(Covers(first, 41));
        for (const int skipped : {20, 30, 38})
            QVERIFY2(!Covers(first, skipped), qPrintable(QString::number(skipped)));
        QVERIFY(!Marked(row));
        QCOMPARE(row->ShareLine()->Share(), double(first.Within(60)) / 60);

        // Played again from the start: what it watches joins the rest.
        Config::Get().continuePlayback = false;
        win.Activate(row);
        QTRY_VERIFY_WITH_TIMEOUT(win.Viewing().Position() >= 22, Patience);
        win.Activate(WinFixture::Row(win, Welcome));
        const WatchedSeconds both = Watched(id);
        QVERIFY(Covers(both, 20));
        QVERIFY(Covers(both, 41));
        QVERIFY(!Covers(both, 30));
        QVERIFY(both.Within(60) > first.Within(60));
    }

    // What a play gives the learner outlasts a crash, at most ten seconds
    // behind: where the item was, the seconds watched and its one viewing
    // report, which the next start sends once. A pause keeps it at once.
    void progressOutlastsACrash()
    {
        Downloaded("long.mave");
        const QByteArray id = TestMedia::Id("long.mave");
        int played = 0;
        {
            Win first;
            QVERIFY(WinFixture::Open(first));
            first.Activate(WinFixture::Row(first, Long));
            QTRY_VERIFY_WITH_TIMEOUT(first.Viewing().Position() >= 4, Patience);
            first.Play(0);
            QCOMPARE(WinFixture::SavedPosition(id).value_or(-1), first.Viewing().Position());
            first.Play(1);
            QTRY_VERIFY_WITH_TIMEOUT(first.Viewing().Position() >= 27, Patience);
            played = first.Viewing().Position();
            QCOMPARE(UploadRows(), 1);
        }  // killed: nothing stops the item
        QVERIFY(WinFixture::SavedPosition(id).value_or(-1) >= played - PlayProgress::KeepEvery);
        QVERIFY(Watched(id).Within(60) >= played - PlayProgress::KeepEvery);
        QCOMPARE(UploadRows(), 1);
        Win second;
        QTRY_COMPARE_WITH_TIMEOUT(UploadRows(), 0, Patience);
        const QJsonArray reports = fixture->Server().Reports();
        QCOMPARE(reports.size(), 1);
        const QByteArray body = QByteArray::fromHex(reports.first().toObject().value("body").toString().toLatin1());
        QCOMPARE(body.mid(26, 12), id);
        QCOMPARE(body.size(), 26 + 12 + 4);
        QCOMPARE(qint16((quint8(body.at(38)) << 8) | quint8(body.at(39))), qint16(0));
        QVERIFY(qint16((quint8(body.at(40)) << 8) | quint8(body.at(41))) >= (played - PlayProgress::KeepEvery) / 5);
    }

    // A play that is kept along the way and then stops is still one report
    // at the server, holding every stretch once.
    void keptPlayIsReportedOnce()
    {
        Downloaded("long.mave");
        Win win;
        QVERIFY(WinFixture::Open(win));
        win.Activate(WinFixture::Row(win, Long));
        QTRY_VERIFY_WITH_TIMEOUT(win.Viewing().Position() >= 23, Patience);
        win.Activate(WinFixture::Row(win, Welcome));
        QTRY_COMPARE_WITH_TIMEOUT(UploadRows(), 0, Patience);
        const QJsonArray reports = fixture->Server().Reports();
        QCOMPARE(reports.size(), 1);
        const QByteArray body = QByteArray::fromHex(reports.first().toObject().value("body").toString().toLatin1());
        QCOMPARE(body.size(), 26 + 12 + 4);
    }

    // A passed exam counts as done at once.
    void passedExamCounts()
    {
        Win win;
        QVERIFY(WinFixture::Open(win));
        WContent* quiz = WinFixture::Row(win, Quiz);
        win.Activate(quiz);
        MExam* overlay = win.Main()->ExamOverlay();
        QTRY_VERIFY(overlay->StartButton()->isVisible());
        QTest::mouseClick(overlay->StartButton(), Qt::LeftButton, {}, overlay->StartButton()->rect().center());
        QTRY_COMPARE(overlay->Questions().size(), 2);
        for (WQuestion* question : overlay->Questions()) {
            QAbstractButton* right = question->Group()->button(0);
            QTest::mouseClick(right, Qt::LeftButton, {}, right->rect().center());
        }
        QVERIFY(!Marked(quiz));
        QTest::mouseClick(overlay->EndButton(), Qt::LeftButton, {}, overlay->EndButton()->rect().center());
        QVERIFY(Marked(quiz));
        QCOMPARE(win.Side()->Course()->Progress().Total(), (CourseProgress::Count{1, 5}));
    }

    // "Continue" shows the last item as a click on its row would.
    void continueShowsTheLastItem_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<Screen>("screen");
        QTest::newRow("a text") << int(Welcome) << Screen::Text;
        QTest::newRow("an exam page") << int(Quiz) << Screen::ExamPage;
        QTest::newRow("a media item") << int(Lecture) << Screen::MediaPlaying;
    }

    void continueShowsTheLastItem()
    {
        QFETCH(int, row);
        QFETCH(Screen, screen);
        Win win;
        QCOMPARE(Tile(win)->ContinueButton(), nullptr);
        Visit(win, row);
        QVERIFY(Continue(win));
        QTRY_COMPARE_WITH_TIMEOUT(WinState::Name(win.State().Now()), WinState::Name(screen), Patience);
        QCOMPARE(win.CurrentItem(), WinFixture::Row(win, row));
        QVERIFY(win.CurrentItem()->Current());
        QVERIFY(SideFixture::Dialogs().isEmpty());
    }

    // A media item goes on where it was left while "Continue Playback" is
    // on, and from its start while it is off, as every play of it does.
    void continuePlaysFromTheSavedPosition_data()
    {
        QTest::addColumn<bool>("continuePlayback");
        QTest::addColumn<int>("from");
        QTest::newRow("continue playback on") << true << 20;
        QTest::newRow("continue playback off") << false << 0;
    }

    void continuePlaysFromTheSavedPosition()
    {
        QFETCH(bool, continuePlayback);
        QFETCH(int, from);
        Downloaded("long.mave");
        Win win;
        Visit(win, Long);
        QVERIFY(PositionStore::Save(TestMedia::Id("long.mave"), 20));
        Config::Get().continuePlayback = continuePlayback;
        WCourse* tile = Tile(win);
        QVERIFY(tile && tile->ContinueButton());
        QTest::mouseClick(tile->ContinueButton(), Qt::LeftButton);
        const int first = FirstSecond(win);
        QVERIFY2(qAbs(first - from) <= 1, qPrintable(QString::number(first)));
        QCOMPARE(win.CurrentItem(), WinFixture::Row(win, Long));
    }

    // An item the course no longer shows: the course opens with nothing shown.
    void continueToAnItemGone()
    {
        Win win;
        Visit(win, Long);
        fixture->Publish(Items(false));
        QVERIFY(Continue(win));
        QVERIFY(win.CourseOpen());
        QCOMPARE(win.State().Now(), Screen::Idle);
        QCOMPARE(win.CurrentItem(), nullptr);
        QCOMPARE(win.Side()->Course()->RowCount(), 4);
        QVERIFY(SideFixture::Dialogs().isEmpty());
        // The list offers it no more.
        win.CloseCourse();
        QCOMPARE(Tile(win)->ContinueButton(), nullptr);
    }

    // An item behind an exam the learner no longer has passed is refused
    // as a click on it would be; "Go to Exam" leads to that exam.
    void continueToAGatedItem()
    {
        fixture->Publish(Items(), Passed());
        Win win;
        Visit(win, Talk);
        QCOMPARE(CourseStore::Find(WinFixture::Lid(), WinFixture::Cid())->item, TestMedia::Id("audio.mave"));
        fixture->Publish(Items(), QJsonObject{{"exams", QJsonArray()}});
        QVERIFY(Continue(win));
        QCOMPARE(win.State().Now(), Screen::Blocked);
        MError* error = win.Main()->ErrorOverlay();
        QVERIFY(error->isVisible());
        QCOMPARE(error->MessageLabel()->text(), DescribeError(5, 0, QString()).message);
        error->ExamButton()->click();
        QCOMPARE(win.CurrentItem(), WinFixture::Row(win, Quiz));
    }

    // An opening that fails shows nothing of the course; the wish does not
    // outlive it.
    void continueWhenTheOpeningFails()
    {
        Win win;
        Visit(win, Welcome);
        QVERIFY(fixture->Server().SetRule({{"kind", 11}, {"status", 500}, {"times", 1}}));
        QVERIFY(Continue(win));
        QVERIFY(!win.CourseOpen());
        QCOMPARE(win.Main()->ErrorOverlay()->MessageLabel()->text(), DescribeError(500, 0, QString()).message);
        QVERIFY(WinFixture::Open(win));
        QCOMPARE(win.State().Now(), Screen::Idle);
        QCOMPARE(win.CurrentItem(), nullptr);
    }

    // Offline, the course opens from what it stored and the item is shown.
    void continueOffline()
    {
        Win win;
        Visit(win, Welcome);
        QVERIFY(fixture->Server().SetRule({{"kind", 11}, {"drop", true}, {"times", 1}}));
        QVERIFY(Continue(win));
        QCOMPARE(win.State().Now(), Screen::Text);
        QCOMPARE(win.CurrentItem(), WinFixture::Row(win, Welcome));
    }

    // A second click while the course opens asks nothing more: one opening,
    // one item shown.
    void continueTwice()
    {
        Win win;
        Visit(win, Welcome);
        const int before = Refreshes();
        QVERIFY(fixture->Server().SetRule({{"kind", 11}, {"delay", 1}, {"times", 1}}));
        QPushButton* button = Tile(win)->ContinueButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(Settled(win));
        QCOMPARE(win.State().Now(), Screen::Text);
        QTest::qWait(300);
        QCOMPARE(Refreshes(), before + 1);
        QCOMPARE(win.State().Now(), Screen::Text);
    }
};

QTEST_MAIN(TestWinProgress)
#include "test_win_progress.moc"
