// The main window itself: how it is built and arranged, what keys, the
// wheel and the mouse do in it, the rate notice, the pin, the sidebar, a
// course link dropped on it, the database error dialog and the orderly close.
#include "app/Win.h"
#include "app/config/Config.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "controls/WFoot.h"
#include "controls/WGain.h"
#include "controls/WHead.h"
#include "controls/WLogo.h"
#include "controls/WMain.h"
#include "controls/WRate.h"
#include "controls/WSlider.h"
#include "library/WSide.h"
#include "playback/Decoder.h"
#include "support/WinFixture.h"

#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSizeGrip>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <memory>

// Drives a real main window with synthetic events and button clicks, then compares geometry,
// control values, the configuration in memory and the rows of the configs table. One fixture
// serves the whole run; init resets it and publishes a course of one text before each test, and
// each test builds its own Win on the stack. Config::Get() is shared with the window, so a test
// that needs other starting values sets them before it constructs Win. Effects that come through
// the event loop, the network or the window system are polled with the QTRY macros, the rest is
// compared at once.
class TestWin : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;

    static int Gain(Win& win) { return win.Main()->Foot()->Gain()->Slider()->value(); }
    static int RateStep(Win& win) { return win.Main()->Foot()->Rate()->Slider()->value(); }

    // Reads the table itself, so a match proves that a value was written and not just held by
    // Config. A failed query or a missing key gives an invalid QVariant, whose toInt() is 0, so
    // tests should expect nonzero numbers.
    static QVariant Stored(const QString& key)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT val FROM configs WHERE key = ?"));
        query.addBindValue(key);
        return query.exec() && query.next() ? QVariant(query.value(0).toByteArray()) : QVariant();
    }

    // The side area below the player and as wide as the window, or right of
    // it at 350 pixels; the player in the top left corner inside the frame.
    static bool Arranged(Win& win, int width, bool narrow)
    {
        const QRect player = win.Main()->geometry();
        const QRect side = win.Side()->geometry();
        if (player.topLeft() != QPoint(1, 1))
            return false;
        // QRect::bottom() is top + height - 1, so + 2 leaves a line of one pixel between the
        // areas. At width 650 the player is 648 wide and lround(365.625) = 366 high; its bottom is
        // 366 and the side area starts at 368. The height follows the window's width, not the
        // player's.
        if (narrow)
            return side.left() == 1 && side.top() == player.bottom() + 2 && side.width() == width - 2
                && player.width() == width - 2 && player.height() == std::lround(width * 9 / 16.0);
        // The inclusive right() again: at width 700 the player covers columns 1 to 347, column 348
        // separates, and the side area covers 349 to 698, which leaves column 699 for the frame.
        return side.left() == player.right() + 2 && side.top() == 1 && side.width() == 350
            && side.right() == width - 2;
    }

    static QString Geometry(Win& win)
    {
        auto text = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
        return QStringLiteral("player %1, side %2").arg(text(win.Main()->geometry()), text(win.Side()->geometry()));
    }

    static void Wheel(QWidget* widget, const QPoint& delta)
    {
        // Only the angle delta is filled, the pixel delta stays empty; 120 is one notch of an
        // ordinary wheel. sendEvent delivers at once, so the caller can check the result on
        // return.
        QWheelEvent wheel(QPointF(50, 50), QPointF(widget->mapToGlobal(QPoint(50, 50))), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &wheel);
    }

    // A mouse event at a point of the screen, whereever the widget is by then.
    static void MouseAt(QWidget* widget, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                        Qt::MouseButtons held)
    {
        QMouseEvent mouse(type, widget->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &mouse);
    }

    // For widgets that stay in place: the point goes to screen coordinates here and MouseAt maps
    // it back, so the widget receives both positions in agreement.
    static void Mouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        MouseAt(widget, type, widget->mapToGlobal(at), button, held);
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<WinFixture>();
        // Lets a QSqlError travel as an argument of a queued signal, which Qt refuses for types it
        // does not know.
        qRegisterMetaType<QSqlError>();
    }

    void cleanupTestCase() { fixture.reset(); }

    void init()
    {
        fixture->Reset();
        fixture->Publish({WinFixture::Text(QByteArray::fromHex("7e0000000000000000000001"), "Welcome")});
    }

    // Runs after a failed test too, so a dialog left open cannot upset the dialog counts of the
    // next one.
    void cleanup() { SideFixture::CloseDialogs(); }

    void buildsTheWindowInOrder()
    {
        Win win;
        // Nothing here calls show(): the constructor has to put the window on screen itself.
        QVERIFY(win.isVisible());
        QVERIFY(win.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(win.size(), QSize(900, 600));
        QCOMPARE(win.minimumSize(), QSize(352, 198));
        QCOMPARE(win.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(win.Engine() && win.Engine()->isRunning());
        QCOMPARE(win.Narrow(), 0);
        // The player on the left, the side area on the right, a black frame of one pixel.
        QCOMPARE(win.Main()->geometry(), QRect(1, 1, 900 - 2 - 1 - 350, 598));
        // Across 900 pixels: frame at 0, player 1 to 547, separating line at 548, side area 549 to
        // 898, frame at 899.
        QCOMPARE(win.Side()->geometry(), QRect(900 - 1 - 350, 1, 350, 598));
        QCOMPARE(win.grab().toImage().pixelColor(0, 300), QColor(Qt::black));
        auto* grip = win.findChild<QSizeGrip*>();
        QVERIFY(grip);
        QCOMPARE(grip->geometry(), QRect(900 - 16, 600 - 16, 16, 16));
        QVERIFY(win.Main()->LogoView()->isVisible());
        // Stored volume and rate reach the controls.
        QCOMPARE(Gain(win), 50);
        QCOMPARE(RateStep(win), 5);
        // The version check went out at start.
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                // The lambda is called afresh at each poll, so the server's request list is
                // fetched again until the path turns up or 20 seconds have passed.
                for (const QJsonValue& request : fixture->Server().Requests())
                    if (request.toObject().value("path").toString() == QLatin1String("/player/"))
                        return true;
                return false;
            }(),
            20000);
    }

    void arrangement()
    {
        Win win;
        struct Case {
            int width;
            bool narrow;
        };
        // The steps cross the limit in both directions and touch it on either side: 651 is still
        // wide, 650 already narrow. They share one window, so each arrangement has to undo the one
        // before.
        const Case cases[] = {{700, false}, {650, true}, {600, true}, {700, false}, {651, false}, {650, true}};
        for (const Case& step : cases) {
            win.resize(step.width, 600);
            QCOMPARE(win.Narrow(), step.narrow ? 1 : 0);
            // Narrow() must be right as soon as resize returns, while the geometry may need a turn
            // of the event loop to settle.
            QTRY_VERIFY2(Arranged(win, step.width, step.narrow), qPrintable(Geometry(win)));
            if (!step.narrow)
                QCOMPARE(win.Main()->width() + 1 + 350, step.width - 2);
            QCOMPARE(win.findChild<QSizeGrip*>()->geometry().bottomRight(), QPoint(step.width - 1, 599));
        }
    }

    void keysWheelAndMouse()
    {
        Win win;
        QTest::qWaitForWindowExposed(&win);
        QWidget* area = win.Main();
        struct Case {
            const char* name;
            std::function<void()> input;
            int gain;
            int rate;
            bool fullScreen;
        };
        // These helpers only build the input; the event is sent when the loop below calls
        // step.input().
        auto key = [&win](Qt::Key pressed) { return [&win, pressed] { QTest::keyClick(&win, pressed); }; };
        auto wheel = [area](QPoint delta) { return [area, delta] { Wheel(area, delta); }; };
        auto middle = [area] {
            Mouse(area, QEvent::MouseButtonPress, QPoint(60, 60), Qt::MiddleButton, Qt::MiddleButton);
            Mouse(area, QEvent::MouseButtonRelease, QPoint(60, 60), Qt::MiddleButton, Qt::NoButton);
        };
        // The steps run on one window and each expects what the earlier ones left: the volume goes
        // 50, 51, 52, 51 over the first three. A step inserted here shifts the expected numbers of
        // all rows after it that it affects.
        const Case cases[] = {
            {"Up", key(Qt::Key_Up), 51, 5, false},
            {"Up again", key(Qt::Key_Up), 52, 5, false},
            {"Down", key(Qt::Key_Down), 51, 5, false},
            {"]", key(Qt::Key_BracketRight), 51, 6, false},
            {"[", key(Qt::Key_BracketLeft), 51, 5, false},
            {"[ below normal", key(Qt::Key_BracketLeft), 51, 4, false},
            {"wheel up", wheel({0, 120}), 52, 4, false},
            {"wheel down", wheel({0, -120}), 51, 4, false},
            {"sideways wheel", wheel({120, 0}), 51, 4, false},
            {"Escape outside full screen", key(Qt::Key_Escape), 51, 4, false},
            {"Return", key(Qt::Key_Return), 51, 4, true},
            {"Enter", key(Qt::Key_Enter), 51, 4, false},
            {"Enter again", key(Qt::Key_Enter), 51, 4, true},
            {"Escape", key(Qt::Key_Escape), 51, 4, false},
            {"middle button", middle, 51, 4, true},
            {"middle button again", middle, 51, 4, false},
            {"A", key(Qt::Key_A), 51, 4, false},
        };
        for (const Case& step : cases) {
            step.input();
            // The window system may carry out a full screen change later, hence the polling. It
            // also keeps the next step from starting in the middle of a change.
            QTRY_COMPARE_WITH_TIMEOUT(win.isFullScreen(), step.fullScreen, 10000);
            QVERIFY2(Gain(win) == step.gain, step.name);
            QVERIFY2(RateStep(win) == step.rate, step.name);
            // The slider and the configuration must move together at each step, not only when the
            // window closes.
            QCOMPARE(Config::Get().gain, step.gain);
            QCOMPARE(Config::Get().rateStep, step.rate);
        }
        // The table ends at step 4, one below normal, shown as 0.9x; rateNoticeUntilUnderstood has
        // step 7 shown as 1.2x.
        QCOMPARE(win.Main()->Foot()->Rate()->BadgeLabel()->text(), QStringLiteral("0.9x"));
    }

    void dragMovesTheWindow()
    {
        Win win;
        win.move(100, 100);
        QWidget* area = win.Main();
        // Taken once, before the window moves. Later events are offsets from this screen point,
        // because a point relative to the widget would travel along with the window.
        const QPoint start = area->mapToGlobal(QPoint(200, 200));
        MouseAt(area, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        MouseAt(area, QEvent::MouseMove, start + QPoint(30, 10), Qt::NoButton, Qt::LeftButton);
        MouseAt(area, QEvent::MouseMove, start + QPoint(50, 40), Qt::NoButton, Qt::LeftButton);
        MouseAt(area, QEvent::MouseButtonRelease, start + QPoint(50, 40), Qt::LeftButton, Qt::NoButton);
        // The distance counts from the press: 100 + 50 and 100 + 40. Adding up the two moves would
        // end at 180, 150.
        QCOMPARE(win.pos(), QPoint(150, 140));
        // Without a press nothing drags.
        MouseAt(area, QEvent::MouseMove, start + QPoint(100, 100), Qt::NoButton, Qt::NoButton);
        QCOMPARE(win.pos(), QPoint(150, 140));
    }

    void rateNoticeUntilUnderstood()
    {
        // Both values have to be in place before Win is constructed, since its start is what
        // raises the first notice.
        Config::Get().rateNoticeSeen = false;
        Config::Get().rateStep = 7;
        Win win;
        // A stored rate above normal asks at once.
        QCOMPARE(RateStep(win), 7);
        QCOMPARE(win.Main()->Foot()->Rate()->BadgeLabel()->text(), QStringLiteral("1.2x"));
        QTRY_COMPARE(SideFixture::Dialogs().size(), 1);
        QCOMPARE(SideFixture::Message(SideFixture::Dialogs().first()), QStringLiteral("<div>Rate Computation.</div>"));
        SideFixture::CloseDialogs();

        // Lowering never asks; every faster step asks until understood.
        win.Rate(6);
        // Step 6 is below the 7 in force but still above normal, and closing the first dialog did
        // not count as understanding, so the notice comes again.
        QTRY_COMPARE(SideFixture::Dialogs().size(), 1);
        SideFixture::CloseDialogs();
        win.Main()->Foot()->Rate()->Step(5, false);
        win.Main()->Foot()->Rate()->Step(2, false);
        // Gives a dialog that was only queued the chance to open; without this the check for none
        // could pass too early.
        QCoreApplication::processEvents();
        QVERIFY(SideFixture::Dialogs().isEmpty());
        win.Main()->Foot()->Rate()->Step(1, true);
        QCOMPARE(SideFixture::Dialogs().size(), 0);
        win.Main()->Foot()->Rate()->Step(8, false);
        QTRY_COMPARE(SideFixture::Dialogs().size(), 1);
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().first(), QStringLiteral("Understand")));
        QVERIFY(Config::Get().rateNoticeSeen);
        // Pressing the button must reach the table as well as the configuration in memory, or the
        // notice would return at the next start.
        QCOMPARE(Stored("pratea").toInt(), 1);
        win.Main()->Foot()->Rate()->Step(9, false);
        QCoreApplication::processEvents();
        QVERIFY(SideFixture::Dialogs().isEmpty());
    }

    void headerAndSidebarButtons()
    {
        Win win;
        win.Main()->Head()->PinButton()->click();
        QVERIFY(win.OnTop());
        // Checks the flag on the native window too, since OnTop() alone could change without any
        // effect on screen.
        QVERIFY(win.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        win.Main()->Head()->PinButton()->click();
        QVERIFY(!win.OnTop());
        QVERIFY(!win.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

        win.Main()->Foot()->SideButton()->click();
        QVERIFY(win.Side()->isHidden());
        // With the side area hidden, the player takes the full width less the two frame pixels,
        // 898.
        QTRY_COMPARE(win.Main()->width(), 900 - 2);
        win.Main()->SideButton()->click();
        QVERIFY(win.Side()->isVisible());

        win.Main()->Head()->FullScreenButton()->click();
        QTRY_VERIFY(win.isFullScreen());
        QTRY_VERIFY(win.Main()->Head()->NormalizeButton()->isVisible());
        win.Main()->Head()->NormalizeButton()->click();
        QTRY_VERIFY(!win.isFullScreen());
    }

    void droppedCourseLinkOpensTheCourse()
    {
        Win win;
        QMimeData link;
        link.setText(QStringLiteral("https://%1/%2/%3")
                         .arg(fixture->Server().Hosts().serverHost, CourseServer::Hex(WinFixture::Lid()),
                              CourseServer::Hex(WinFixture::Cid())));
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&win, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&win, &drop);
        // The course opens only after an exchange with the server; the enabled side area shows
        // that the wait is over.
        QTRY_VERIFY_WITH_TIMEOUT(win.CourseOpen() && win.Side()->isEnabled(), 20000);

        QMimeData other;
        other.setText(QStringLiteral("https://elsewhere.test/a/b"));
        QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        // Starts from not accepted, so the check after sending fails only if the window itself
        // accepts the foreign link.
        refused.setAccepted(false);
        QCoreApplication::sendEvent(&win, &refused);
        QVERIFY(!refused.isAccepted());
    }

    void databaseErrorDialog()
    {
        Win win;
        // A default QSqlError means no error: DbError returns false and opens nothing, so callers
        // can pass it any query's last error.
        QVERIFY(!win.DbError(QSqlError()));
        QVERIFY(SideFixture::Dialogs().isEmpty());

        // The constructor takes the driver's text first and the database's second, while the
        // message below shows them the other way round. The 2 in it is the value of
        // StatementError.
        QVERIFY(win.DbError(QSqlError(QStringLiteral("disk I/O error"), QStringLiteral("Unable to fetch row"),
                                      QSqlError::StatementError)));
        // The dialog is counted right after the call, so DbError must return with the dialog open
        // and not wait for an answer.
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        WDialog* dialog = SideFixture::Dialogs().first();
        QCOMPARE(dialog->parentWidget(), &win);
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("Reset APP"));
        QCOMPARE(SideFixture::Message(dialog), QStringLiteral("<div>DB 2 Error.<br>Unable to fetch row disk I/O error</div>"));
    }

    void closeKeepsRateAndVolume()
    {
        Config::Get().gain = 64;
        Config::Get().rateStep = 3;
        Win win;
        QTest::keyClick(&win, Qt::Key_Up);
        QTest::keyClick(&win, Qt::Key_BracketLeft);
        Decoder* engine = win.Engine();
        // Queued so that close runs inside exec() below; a quit requested before the loop starts
        // would be lost and exec() would not return.
        QTimer::singleShot(0, &win, &QWidget::close);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(win.Closed());
        QVERIFY(!win.isVisible());
        // The pointer taken before closing is still used here, so the engine must stop on close
        // but live on until the window is destroyed.
        QVERIFY(!engine->isRunning());
        // One key press each from the starting values, 64 + 1 and 3 - 1, read back from the table.
        QCOMPARE(Stored("pgain").toInt(), 65);
        QCOMPARE(Stored("prate").toInt(), 2);
    }
};

QTEST_MAIN(TestWin)
#include "test_win.moc"
