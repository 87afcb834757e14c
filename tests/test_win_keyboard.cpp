// The keyboard alone: the key routes as a table, and the roads a learner
// without a mouse takes through the real window (open a course, play an
// item, add a download, take an exam, change a setting), every key pressed
// on whatever has the focus, as a keyboard delivers it.
#include "app/KeyRoute.h"
#include "app/Win.h"
#include "app/config/Config.h"
#include "app/look/WFocus.h"
#include "controls/BButton.h"
#include "controls/WMain.h"
#include "exam/BLoad.h"
#include "exam/MExam.h"
#include "exam/WQuestion.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/WContent.h"
#include "library/WCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WSide.h"
#include "settings/SSettings.h"
#include "support/ExamFixture.h"
#include "support/WinFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
constexpr int Patience = 30000;
using Focus = KeyRoute::Focus;
using Action = KeyRoute::Action;

QWidget* Focused()
{
    return QApplication::focusWidget();
}

// A key as the keyboard gives it: to the focused widget.
void Press(Win& win, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = Focused() ? Focused() : &win;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
}

// Presses the key until the focus is on a widget that passes (at most a
// dozen times); the widget, or none.
template <typename T>
T* PressUntil(Win& win, int key, const std::function<bool(T*)>& wanted = [](T*) { return true; })
{
    for (int k = 0; k < 12; ++k) {
        Press(win, key);
        auto* at = qobject_cast<T*>(Focused());
        if (at && wanted(at))
            return at;
    }
    return nullptr;
}
}  // namespace

class TestWinKeyboard : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;

private slots:
    void initTestCase() { fixture = std::make_unique<WinFixture>(); }
    void cleanupTestCase() { fixture.reset(); }

    void routes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("focus");
        QTest::addColumn<bool>("inSide");
        QTest::addColumn<int>("action");
        auto row = [](const char* name, int key, Focus focus, bool inSide, Action action, int modifiers = 0) {
            QTest::newRow(name) << key << modifiers << int(focus) << inSide << int(action);
        };
        row("typing keeps space", Qt::Key_Space, Focus::Text, true, Action::Pass);
        row("typing keeps arrows", Qt::Key_Left, Focus::Text, true, Action::Pass);
        row("typing keeps escape", Qt::Key_Escape, Focus::Text, true, Action::Pass);
        row("space on a row plays", Qt::Key_Space, Focus::Row, true, Action::Player);
        row("space on a button plays", Qt::Key_Space, Focus::Button, true, Action::Player);
        row("space on a box plays", Qt::Key_Space, Focus::Choice, true, Action::Player);
        row("space in the player area is the window's", Qt::Key_Space, Focus::Other, false, Action::Pass);
        row("space chooses an option", Qt::Key_Space, Focus::Option, false, Action::Activate);
        row("right on a row goes inward", Qt::Key_Right, Focus::Row, true, Action::Inward);
        row("left on a row goes outward", Qt::Key_Left, Focus::Row, true, Action::Outward);
        row("home on a row goes to the first", Qt::Key_Home, Focus::Row, true, Action::First);
        row("end on a row goes to the last", Qt::Key_End, Focus::Row, true, Action::Last);
        row("home on a button is its own", Qt::Key_Home, Focus::Button, true, Action::Pass);
        row("right on a button seeks", Qt::Key_Right, Focus::Button, true, Action::Player);
        row("right on a slider moves it", Qt::Key_Right, Focus::Choice, true, Action::Pass);
        row("down in a list moves", Qt::Key_Down, Focus::Row, true, Action::Next);
        row("up in a list moves", Qt::Key_Up, Focus::Row, true, Action::Previous);
        row("down among options moves", Qt::Key_Down, Focus::Option, false, Action::Next);
        row("up on a button is the volume", Qt::Key_Up, Focus::Button, true, Action::Player);
        row("down on a box changes it", Qt::Key_Down, Focus::Choice, true, Action::Pass);
        row("enter on a row is the row's", Qt::Key_Return, Focus::Row, true, Action::Pass);
        row("enter presses a button", Qt::Key_Return, Focus::Button, true, Action::Activate);
        row("keypad enter presses a button", Qt::Key_Enter, Focus::Button, false, Action::Activate);
        row("enter opens a box", Qt::Key_Return, Focus::Choice, true, Action::Activate);
        row("enter chooses an option", Qt::Key_Return, Focus::Option, false, Action::Activate);
        row("enter in the player area is the window's", Qt::Key_Return, Focus::Other, false, Action::Pass);
        row("tab leaves a list", Qt::Key_Tab, Focus::Row, true, Action::NextArea);
        row("shift tab leaves a list", Qt::Key_Backtab, Focus::Row, true, Action::PreviousArea, Qt::ShiftModifier);
        row("tab from a button goes on", Qt::Key_Tab, Focus::Button, true, Action::Pass);
        row("escape in the side area goes back", Qt::Key_Escape, Focus::Row, true, Action::Back);
        row("escape on a header button goes back", Qt::Key_Escape, Focus::Button, true, Action::Back);
        row("escape in the player area is the window's", Qt::Key_Escape, Focus::Other, false, Action::Pass);
        row("a shortcut is nobody's", Qt::Key_Down, Focus::Row, true, Action::Pass, Qt::ControlModifier);
        row("other keys pass", Qt::Key_BracketLeft, Focus::Row, true, Action::Pass);
    }

    void routes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, focus);
        QFETCH(bool, inSide);
        QFETCH(int, action);
        QCOMPARE(int(KeyRoute::For(key, Qt::KeyboardModifiers(modifiers), Focus(focus), inSide)), action);
        // Right to left, Right and Left trade places on a row, and only there.
        int mirrored = action;
        if (action == int(Action::Inward) || action == int(Action::Outward))
            mirrored = action == int(Action::Inward) ? int(Action::Outward) : int(Action::Inward);
        QCOMPARE(int(KeyRoute::For(key, Qt::KeyboardModifiers(modifiers), Focus(focus), inSide, true)), mirrored);
    }

    void focusKinds_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("focus");
        QTest::newRow("line edit") << int(QAccessible::EditableText) << int(Focus::Text);
        QTest::newRow("spin box") << int(QAccessible::SpinBox) << int(Focus::Text);
        QTest::newRow("row") << int(QAccessible::ListItem) << int(Focus::Row);
        QTest::newRow("tree node") << int(QAccessible::TreeItem) << int(Focus::Row);
        QTest::newRow("radio") << int(QAccessible::RadioButton) << int(Focus::Option);
        QTest::newRow("combo") << int(QAccessible::ComboBox) << int(Focus::Choice);
        QTest::newRow("slider") << int(QAccessible::Slider) << int(Focus::Choice);
        QTest::newRow("button") << int(QAccessible::Button) << int(Focus::Button);
        QTest::newRow("check box") << int(QAccessible::CheckBox) << int(Focus::Button);
        QTest::newRow("area") << int(QAccessible::Client) << int(Focus::Other);
    }

    void focusKinds()
    {
        QFETCH(int, role);
        QFETCH(int, focus);
        QCOMPARE(int(KeyRoute::For(QAccessible::Role(role))), focus);
    }

    // Open a course, play an item, pause it from the list, add it to the
    // download list, take the exam, change a setting: all from the keyboard.
    void learnerRoad()
    {
        fixture->Reset();
        ExamFixture::Settings exam;
        exam.questions = 2;
        fixture->Publish({WinFixture::Text(QByteArray::fromHex("7e0000000000000000000001"), "Welcome"),
                          WinFixture::Media("av.mave", "Lesson"), ExamFixture::Item(ExamFixture::ExamId(1), exam)});
        Win win;
        win.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        auto* frame = win.findChild<WFocus*>();
        QVERIFY(frame);

        // The course list is one stop; Enter on a tile opens its course.
        WCourse* tile = PressUntil<WCourse>(win, Qt::Key_Tab);
        QVERIFY(tile);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->Target(), tile);
        Press(win, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(win.CourseOpen() && win.Side()->isEnabled(), Patience);

        // Into the content list and down to the lesson.
        QVERIFY(PressUntil<WContent>(win, Qt::Key_Tab));
        WMedia* lesson = PressUntil<WMedia>(win, Qt::Key_Down);
        QVERIFY(lesson);
        QCOMPARE(frame->Target(), lesson);

        // The menu key opens the row's menu; its entry adds the download
        // (offered while the file is not complete: before the item plays).
        bool chosen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&chosen, &poll] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            for (int k = 0; k < menu->actions().size() && !chosen; ++k) {
                QTest::keyClick(menu, Qt::Key_Down);
                if (menu->activeAction() && menu->activeAction()->text() == QLatin1String("Add to Download List")) {
                    QTest::keyClick(menu, Qt::Key_Return);
                    chosen = true;
                }
            }
            if (!chosen)
                menu->close();
        });
        poll.start(20);
        Press(win, Qt::Key_Menu);
        QTRY_VERIFY(chosen);
        QTRY_COMPARE(SideFixture::Count("downloads"), 1);
        QTRY_COMPARE(Focused(), lesson);

        // Enter plays it.
        Press(win, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(win.State().Now() == WinState::Screen::MediaPlaying, Patience);
        // The player's keys still work with the focus on the row.
        Press(win, Qt::Key_Space);
        QTRY_COMPARE(win.State().Now(), WinState::Screen::MediaPaused);
        QCOMPARE(Focused(), lesson);
        Press(win, Qt::Key_Right);
        QCOMPARE(Focused(), lesson);
        // A key the row does not route reaches the window's key table.
        const int rate = Config::Get().rateStep;
        Press(win, Qt::Key_BracketRight);
        QCOMPARE(Config::Get().rateStep, rate + 1);
        // Up and Down move along the list and back.
        Press(win, Qt::Key_Up);
        QVERIFY(Focused() != lesson && qobject_cast<WContent*>(Focused()));
        Press(win, Qt::Key_Down);
        QCOMPARE(Focused(), lesson);

        // Down to the exam, Enter shows its page; Tab leaves the list for
        // the player area and goes on to "Start Exam".
        QVERIFY(PressUntil<WExam>(win, Qt::Key_Down));
        Press(win, Qt::Key_Return);
        QTRY_COMPARE(win.State().Now(), WinState::Screen::ExamPage);
        BLoad* start = win.Main()->ExamOverlay()->StartButton();
        QTRY_VERIFY(start->isVisible());
        QVERIFY(PressUntil<BLoad>(win, Qt::Key_Tab, [start](BLoad* at) { return at == start; }));
        Press(win, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(win.State().Now() == WinState::Screen::ExamRunning, Patience);

        // Options: Tab to the first, Enter chooses it, Down goes to the next
        // one, Space chooses that.
        QRadioButton* first = PressUntil<QRadioButton>(win, Qt::Key_Tab);
        QVERIFY(first);
        Press(win, Qt::Key_Return);
        QVERIFY(first->isChecked());
        Press(win, Qt::Key_Down);
        auto* second = qobject_cast<QRadioButton*>(Focused());
        QVERIFY(second && second != first);
        Press(win, Qt::Key_Space);
        QVERIFY(second->isChecked());
        const QVector<WQuestion*>& questions = win.Main()->ExamOverlay()->Questions();
        int answered = 0;
        for (WQuestion* question : questions)
            answered += question->Chosen() >= 0 ? 1 : 0;
        QVERIFY(answered >= 1);
        BLoad* end = win.Main()->ExamOverlay()->EndButton();
        QVERIFY(PressUntil<BLoad>(win, Qt::Key_Tab, [end](BLoad* at) { return at == end; }));
        Press(win, Qt::Key_Return);
        QTRY_VERIFY(win.State().Now() != WinState::Screen::ExamRunning);

        // Escape goes back one pane: the content screen closes the course.
        QVERIFY(PressUntil<WContent>(win, Qt::Key_Tab));
        Press(win, Qt::Key_Escape);
        QTRY_VERIFY(!win.CourseOpen());
        QTRY_VERIFY(win.Side()->Courses()->isVisible());

        // The header's settings button, Enter, a check box, Enter.
        QVERIFY(PressUntil<BButton>(win, Qt::Key_Tab, [](BButton* at) { return at->accessibleName() == "Settings"; }));
        Press(win, Qt::Key_Return);
        QTRY_VERIFY(win.Side()->Settings()->isVisible());
        QCheckBox* box = win.Side()->Settings()->ContinuePlayback();
        const bool before = box->isChecked();
        QVERIFY(PressUntil<QCheckBox>(win, Qt::Key_Tab, [box](QCheckBox* at) { return at == box; }));
        QCOMPARE(frame->Target(), box);
        Press(win, Qt::Key_Return);
        QCOMPARE(box->isChecked(), !before);
        QCOMPARE(Config::Get().continuePlayback, !before);
        Press(win, Qt::Key_Escape);
        QTRY_VERIFY(win.Side()->Courses()->isVisible());
    }

    // The content screen is one tree to the keyboard: Up and Down go through
    // every row shown, headings and items alike, whenever the items were
    // made; Right opens a heading and then goes into it, Left goes back to
    // the heading and closes it (mirrored right to left); Home and End go to
    // the ends; a heading tells assistive technology whether it is open.
    void contentTree_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("left to right") << "English";
        QTest::newRow("right to left") << "Farsi";
    }

    void contentTree()
    {
        QFETCH(QString, language);
        fixture->Reset();
        const auto segment = [](const char* id, const QString& name) {
            return QJsonObject{{"_id", id}, {"type", "seg"}, {"name", name}, {"stat", 1}};
        };
        fixture->Publish({WinFixture::Text(QByteArray::fromHex("7e0000000000000000000001"), "Welcome"),
                          segment("5e0000000000000000000001", "Part one"), WinFixture::Media("av.mave", "Lesson"),
                          WinFixture::Text(QByteArray::fromHex("7e0000000000000000000002"), "Notes"),
                          segment("5e0000000000000000000002", "Part two"),
                          WinFixture::Text(QByteArray::fromHex("7e0000000000000000000003"), "Summary")});
        fixture->Side().SetLanguage(language);
        const std::shared_ptr<void> english(nullptr, [this](void*) { fixture->Side().SetLanguage("English"); });
        const bool rightToLeft = !Config::Get().leftToRight;
        const int inward = rightToLeft ? Qt::Key_Left : Qt::Key_Right;
        const int outward = rightToLeft ? Qt::Key_Right : Qt::Key_Left;
        Win win;
        win.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QVERIFY(WinFixture::Open(win));
        const QVector<WSegment*> segments = win.Side()->Course()->Segments();
        QCOMPARE(segments.size(), 2);
        WSegHead* one = segments.at(0)->Head();
        WSegHead* two = segments.at(1)->Head();
        const auto name = [] { return Focused() ? Focused()->accessibleName() : QStringLiteral("none"); };

        // Tab makes the tree one stop; Home goes to its first row.
        QVERIFY(PressUntil<WSegHead>(win, Qt::Key_Tab));
        Press(win, Qt::Key_Home);
        QCOMPARE(name(), QStringLiteral("Welcome"));
        Press(win, Qt::Key_Down);
        QCOMPARE(Focused(), one);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(one);
        QCOMPARE(face->role(), QAccessible::TreeItem);
        QVERIFY(face->state().expandable && face->state().collapsed && !face->state().expanded);
        QCOMPARE(QAccessible::queryAccessibleInterface(win.Side()->Course()->Content())->role(), QAccessible::Tree);

        Press(win, inward);
        QVERIFY(segments.at(0)->Open());
        QCOMPARE(Focused(), one);
        QVERIFY(face->state().expanded && !face->state().collapsed);
        Press(win, Qt::Key_Down);
        QCOMPARE(name(), QStringLiteral("Lesson"));
        Press(win, Qt::Key_Down);
        QCOMPARE(name(), QStringLiteral("Notes"));
        Press(win, Qt::Key_Down);
        QCOMPARE(Focused(), two);
        Press(win, Qt::Key_Up);
        QCOMPARE(name(), QStringLiteral("Notes"));
        // The player's keys are not the tree's: nothing plays or seeks.
        QCOMPARE(win.State().Now(), WinState::Screen::Idle);

        Press(win, outward);
        QCOMPARE(Focused(), one);
        Press(win, inward);
        QCOMPARE(name(), QStringLiteral("Lesson"));
        Press(win, Qt::Key_Up);
        Press(win, outward);
        QVERIFY(!segments.at(0)->Open());
        QVERIFY(face->state().collapsed);
        Press(win, Qt::Key_Down);
        QCOMPARE(Focused(), two);

        Press(win, Qt::Key_Return);
        QVERIFY(segments.at(1)->Open());
        Press(win, Qt::Key_End);
        QCOMPARE(name(), QStringLiteral("Summary"));
        Press(win, Qt::Key_Home);
        QCOMPARE(name(), QStringLiteral("Welcome"));
    }

    // A course left halfway: Tab goes from its tile to its "Continue", which
    // is named for a screen reader and plays the item again on Enter.
    void continueFromTheTile()
    {
        fixture->Reset();
        fixture->Publish({WinFixture::Media("av.mave", "Lesson")});
        Win win;
        win.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QVERIFY(WinFixture::Open(win));
        win.Activate(WinFixture::Row(win, 0));
        QTRY_VERIFY_WITH_TIMEOUT(win.State().Now() == WinState::Screen::MediaPlaying, Patience);
        win.CloseCourse();
        QTRY_VERIFY(win.Side()->Courses()->isVisible());

        WCourse* tile = PressUntil<WCourse>(win, Qt::Key_Tab);
        QVERIFY(tile);
        QPushButton* button = tile->ContinueButton();
        QVERIFY(button);
        Press(win, Qt::Key_Tab);
        QCOMPARE(Focused(), button);
        QCOMPARE(win.findChild<WFocus*>()->Target(), button);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Continue"));
        Press(win, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(win.CourseOpen() && win.State().Now() == WinState::Screen::MediaPlaying, Patience);
    }
};

QTEST_MAIN(TestWinKeyboard)
#include "test_win_keyboard.moc"
