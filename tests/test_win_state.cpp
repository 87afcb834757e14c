// The window's one state: which moves each screen allows, and which late
// answers (of a play, an opening, a page) still count.
#include "app/WinState.h"

#include <QtTest>

using Screen = WinState::Screen;
Q_DECLARE_METATYPE(Screen)

namespace {
const QByteArray Lid = QByteArray::fromHex("3a3b3c3d3e3f404142434445");
const QByteArray Cid = QByteArray::fromHex("c1c2c3c4c5c6c7c8c9cacbcc");
const WinState::Item Video{QByteArray::fromHex("0a0000000000000000000001"), 0};
const WinState::Item Reading{QByteArray::fromHex("0a0000000000000000000002"), 1};
const WinState::Item Quiz{QByteArray::fromHex("0a0000000000000000000003"), 2};

// One step of a table row; answers whether the state took it.
bool Step(WinState& state, const QString& step)
{
    static quint64 plays = 100;
    if (step == "open")
        return state.Open(Lid, Cid) != 0;
    if (step == "open-continue")
        return state.Open(Lid, Cid, true) != 0;
    if (step == "take")
        return state.TakeContinue();
    if (step == "opened")
        return state.Opened(state.Opening(), true);
    if (step == "failed-opening")
        return state.Opened(state.Opening(), false);
    if (step == "close")
        return state.Close();
    if (step == "media")
        return state.ShowMedia(Video, ++plays);
    if (step == "text")
        return state.ShowText(Reading);
    if (step == "exam")
        return state.ShowExam(Quiz);
    if (step == "block")
        return state.Block(Quiz);
    if (step == "stop")
        return state.Stop();
    if (step == "play")
        return state.Played(state.Play(), true);
    if (step == "pause")
        return state.Played(state.Play(), false);
    if (step == "fail")
        return state.Failed(state.Play());
    if (step == "start-attempt")
        return state.ExamRunning(state.Page(), true);
    if (step == "end-attempt")
        return state.ExamRunning(state.Page(), false);
    qFatal("unknown step %s", qPrintable(step));
}
}  // namespace

class TestWinState : public QObject {
    Q_OBJECT

    // Takes the steps of a table row; "!" before a step means the state
    // must refuse it (and stay where it was).
    static void Walk(WinState& state, const QString& steps)
    {
        for (QString step : steps.split(' ')) {
            const bool refused = step.startsWith('!');
            if (refused)
                step.remove(0, 1);
            const Screen before = state.Now();
            const bool taken = Step(state, step);
            QVERIFY2(taken != refused, qPrintable(QStringLiteral("%1 in %2").arg(step, WinState::Name(before))));
            if (refused)
                QCOMPARE(state.Now(), before);
        }
    }

private slots:
    // Each row walks from "no course" through its steps; "!" before a step
    // means the state must refuse it (and stay where it was).
    void moves_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<Screen>("end");

        QTest::newRow("open a course") << "open opened" << Screen::Idle;
        QTest::newRow("an opening that fails") << "open failed-opening" << Screen::NoCourse;
        QTest::newRow("a second course while one opens") << "open !open" << Screen::Opening;
        QTest::newRow("a second course while one is open") << "open opened !open" << Screen::Idle;
        QTest::newRow("no item before the course is open") << "open !media !text !exam !block" << Screen::Opening;
        QTest::newRow("no item without a course") << "!media !stop !close" << Screen::NoCourse;
        QTest::newRow("media starts, plays and pauses") << "open opened media play pause" << Screen::MediaPaused;
        QTest::newRow("media fails") << "open opened media play fail" << Screen::MediaFailed;
        QTest::newRow("a failed play takes no more reports") << "open opened media fail !play !fail"
                                                             << Screen::MediaFailed;
        QTest::newRow("a failed item is activated again") << "open opened media fail media" << Screen::MediaStarting;
        QTest::newRow("text after media") << "open opened media play text" << Screen::Text;
        QTest::newRow("play reports do not reach a text") << "open opened text !play !fail" << Screen::Text;
        QTest::newRow("exam page") << "open opened exam" << Screen::ExamPage;
        QTest::newRow("an attempt runs") << "open opened exam start-attempt" << Screen::ExamRunning;
        QTest::newRow("nothing leaves a running attempt")
            << "open opened exam start-attempt !media !text !exam !block !stop !close" << Screen::ExamRunning;
        QTest::newRow("the attempt ends") << "open opened exam start-attempt end-attempt close" << Screen::NoCourse;
        QTest::newRow("an attempt starts only on an exam page") << "open opened text !start-attempt" << Screen::Text;
        QTest::newRow("blocked by an exam") << "open opened media block" << Screen::Blocked;
        QTest::newRow("stop leaves any item") << "open opened text stop" << Screen::Idle;
        QTest::newRow("closing leaves the course") << "open opened media play close !stop" << Screen::NoCourse;
        QTest::newRow("a closed course opens again") << "open opened close open opened" << Screen::Idle;
    }

    void moves()
    {
        QFETCH(QString, steps);
        QFETCH(Screen, end);
        WinState state;
        Walk(state, steps);
        QCOMPARE(WinState::Name(state.Now()), WinState::Name(end));
    }

    // "Continue" asks for the course's last item once the course is open:
    // only after that opening succeeded, once, and only while nothing else
    // has come on screen.
    void continueAfterOpening_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("continues");
        QTest::newRow("an opening that asked") << "open-continue opened" << true;
        QTest::newRow("an opening that did not ask") << "open opened" << false;
        QTest::newRow("taken once") << "open-continue opened take" << false;
        QTest::newRow("the opening failed") << "open-continue failed-opening" << false;
        QTest::newRow("a later opening that did not ask") << "open-continue failed-opening open opened" << false;
        QTest::newRow("a second ask while opening changes nothing") << "open !open-continue opened" << false;
        QTest::newRow("an item came first") << "open-continue opened text" << false;
        QTest::newRow("an attempt went on first") << "open-continue opened exam start-attempt" << false;
        QTest::newRow("the course was left") << "open-continue opened close" << false;
        QTest::newRow("not before the opening has ended") << "open-continue !take opened" << true;
    }

    void continueAfterOpening()
    {
        QFETCH(QString, steps);
        WinState state;
        Walk(state, steps);
        QTEST(state.TakeContinue(), "continues");
    }

    // Only the current play's reports count: one left a moment ago, or one
    // that was stopped, says nothing about what is on screen.
    void latePlayReports()
    {
        WinState state;
        state.Open(Lid, Cid);
        state.Opened(state.Opening(), true);
        state.ShowMedia(Video, 7);
        state.ShowMedia(Reading, 8);
        QVERIFY(!state.IsPlay(7));
        QVERIFY(!state.Played(7, true));
        QVERIFY(!state.Failed(7));
        QCOMPARE(state.Now(), Screen::MediaStarting);
        QVERIFY(state.Played(8, true));
        QVERIFY(state.Plays(Reading.id));
        QVERIFY(!state.Plays(Video.id));
        state.Stop();
        QVERIFY(!state.IsPlay(8));
        QVERIFY(!state.Plays(Reading.id));
    }

    // An opening's answer counts only for that opening, and only once.
    void lateOpenings()
    {
        WinState state;
        const int first = state.Open(Lid, Cid);
        QVERIFY(state.Opened(first, false));
        QVERIFY(!state.Opened(first, true));
        const int second = state.Open(Lid, Cid);
        QVERIFY(second != first);
        QVERIFY(!state.Opened(first, true));
        QVERIFY(state.IsOpening(second));
        QVERIFY(state.Opened(second, true));
        QVERIFY(!state.IsOpening(second));
        QCOMPARE(state.Lid(), Lid);
        QCOMPARE(state.Cid(), Cid);
    }

    // Every item shown is a page of its own: an answer meant for the exam
    // page that was left does not reach the same exam shown again.
    void pages()
    {
        WinState state;
        state.Open(Lid, Cid);
        state.Opened(state.Opening(), true);
        state.ShowExam(Quiz);
        const quint64 asked = state.Page();
        QVERIFY(state.IsPage(asked));
        state.ShowText(Reading);
        QVERIFY(!state.IsPage(asked));
        state.ShowExam(Quiz);
        QVERIFY(!state.IsPage(asked));
        QVERIFY(!state.ExamRunning(asked, true));
        QVERIFY(state.ExamRunning(state.Page(), true));
        state.ExamRunning(state.Page(), false);
        state.Close();
        QVERIFY(!state.IsPage(state.Page()));
    }

    // The blocking exam is kept for "Go to Exam"; an exam page is its own gate.
    void gates()
    {
        WinState state;
        state.Open(Lid, Cid);
        state.Opened(state.Opening(), true);
        state.Block(Quiz);
        QVERIFY(!state.Current());
        QCOMPARE(state.Gate().value(), Quiz);
        state.ShowMedia(Video, 3);
        QVERIFY(!state.Gate());
        state.ShowExam(Quiz);
        QCOMPARE(state.Gate().value(), Quiz);
        QCOMPARE(state.Current().value(), Quiz);
    }

    // A message of the server never covers a running attempt: it is held
    // and handed out once the attempt has ended.
    void heldNotices()
    {
        WinState state;
        QVERIFY(state.Show({1, 0, QString()}));
        state.Open(Lid, Cid);
        state.Opened(state.Opening(), true);
        state.ShowExam(Quiz);
        QVERIFY(state.Show({1, 0, QString()}));
        state.ExamRunning(state.Page(), true);
        QVERIFY(!state.Show({550, 0, QString()}));
        QVERIFY(!state.TakeHeld());
        state.ExamRunning(state.Page(), false);
        const std::optional<WinState::Notice> held = state.TakeHeld();
        QVERIFY(held);
        QCOMPARE(held->kind, 550);
        QVERIFY(!state.TakeHeld());
    }

    // A course is held while it opens and while it is open, whatever it
    // shows; another course never is, nor any once it is closed.
    void heldCourse()
    {
        const QByteArray other = QByteArray::fromHex("d1d2d3d4d5d6d7d8d9dadbdc");
        WinState state;
        QVERIFY(!state.Holds(Lid, Cid));
        state.Open(Lid, Cid);
        QVERIFY(state.Holds(Lid, Cid));
        QVERIFY(!state.Holds(Lid, other));
        state.Opened(state.Opening(), true);
        QVERIFY(state.Holds(Lid, Cid));
        state.ShowExam(Quiz);
        state.ExamRunning(state.Page(), true);
        QVERIFY(state.Holds(Lid, Cid));
        state.ExamRunning(state.Page(), false);
        QVERIFY(state.Close());
        QVERIFY(!state.Holds(Lid, Cid));
        state.Open(Lid, Cid);
        state.Opened(state.Opening(), false);
        QVERIFY(!state.Holds(Lid, Cid));
    }

    // A link kept while a course opens: the newest one wins, and it is
    // handed out once.
    void keptLinks()
    {
        WinState state;
        QVERIFY(state.TakeLink().isEmpty());
        state.KeepLink("marendo://a/b");
        state.KeepLink("marendo://c/d");
        QCOMPARE(state.TakeLink(), QString("marendo://c/d"));
        QVERIFY(state.TakeLink().isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestWinState)
#include "test_win_state.moc"
