// The main window's decisions as plain data: viewing spans and their report,
// the seconds a play watched, what keys, mouse buttons and the wheel ask
// for, the arrangement and the rate notice.
#include "app/InputTable.h"
#include "app/ViewingSpans.h"
#include "app/WinRules.h"

#include <QWidget>
#include <QtTest>

using Span = ViewingSpans::Span;
using Reports = QVector<QPair<int, bool>>;
using Intervals = QVector<WatchedSeconds::Interval>;
// QtTest needs these registrations before a type can be a data column or be fetched with QFETCH.
// The aliases let the macro take the type as one argument, since the comma inside QPair<int, bool>
// would otherwise split it in two.
Q_DECLARE_METATYPE(Reports)
Q_DECLARE_METATYPE(Intervals)
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(QVector<Span>)

namespace {
// Reports of every second from first to last, the first one after a seek when asked.
Reports Play(int first, int last, bool afterSeek = false)
{
    // Both ends are included, so Play(0, 4) gives five reports that span four seconds. Only the
    // first can carry the seek flag, and Play(50, 50, true) is a lone seek with nothing played
    // after it.
    Reports reports;
    for (int second = first; second <= last; ++second)
        reports.append({second, afterSeek && second == first});
    return reports;
}
}  // namespace

// Each _data slot fills the table for the slot of the same name, which QtTest then runs once per
// row. The other slots hold their cases inline. The rules are called directly with plain values,
// and ViewingSpans is fed one report per second, the way a running player would.
class TestWinRules : public QObject {
    Q_OBJECT

private slots:
    // Spans count in units of five seconds, and a stretch makes one only when it is longer than
    // five seconds. A seek closes the running stretch and starts the next at the second it landed
    // on.
    void viewingSpans_data()
    {
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<QVector<Span>>("spans");
        QTest::addColumn<int>("position");

        // 0 to 40 becomes units 0 to 8, and 100 to 130 becomes 20 to 26. The skipped 40 to 100
        // appears in neither span.
        QTest::newRow("0-40, seek to 100, play to 130") << Play(0, 40) + Play(100, 130, true)
                                                        << QVector<Span>{{0, 8}, {20, 26}} << 130;
        QTest::newRow("four seconds") << Play(0, 4) << QVector<Span>{} << 4;
        // The limit itself is still too short; the six-second row below is the first that yields a
        // span.
        QTest::newRow("exactly five seconds") << Play(0, 5) << QVector<Span>{} << 5;
        QTest::newRow("six seconds") << Play(0, 6) << QVector<Span>{{0, 1}} << 6;
        // 8 / 5 is 1.6, which rounds up to 2; cutting off the fraction would give 1.
        QTest::newRow("rounded to the nearest unit") << Play(0, 8) << QVector<Span>{{0, 2}} << 8;
        // The first report already carries the seek flag, so the span starts at 40 / 5 = 8 and not
        // at zero. The end, 52 / 5 = 10.4, rounds down to 10.
        QTest::newRow("resumed at 40") << Play(40, 52, true) << QVector<Span>{{8, 10}} << 52;
        QTest::newRow("short stretch before a seek") << Play(0, 5) + Play(100, 110, true) << QVector<Span>{{20, 22}}
                                                     << 110;
        // Spans stay in playing order and may overlap: 10 to 20 is listed again although 0 to 30
        // covers it. Watched seconds merge the same reports into one interval.
        QTest::newRow("seek back") << Play(0, 30) + Play(10, 20, true) << QVector<Span>{{0, 6}, {2, 4}} << 20;
        // The stretch at 50 has no length, so the second seek drops it without leaving an empty
        // span.
        QTest::newRow("two seeks in a row") << Play(0, 20) + Play(50, 50, true) + Play(80, 90, true)
                                            << QVector<Span>{{0, 4}, {16, 18}} << 90;
    }

    void viewingSpans()
    {
        QFETCH(Reports, reports);
        QFETCH(int, position);
        ViewingSpans viewing;
        QVERIFY(!viewing.Known());
        for (const auto& report : reports)
            viewing.Report(report.first, report.second);
        QVERIFY(viewing.Known());
        // Position has to be read before Stop, which returns the spans and clears the state in the
        // same call.
        QCOMPARE(viewing.Position(), position);
        QTEST(viewing.Stop(), "spans");
        // Everything starts from nothing for the next item.
        QVERIFY(!viewing.Known());
        QCOMPARE(viewing.Position(), 0);
        QVERIFY(viewing.Recorded().isEmpty());
        // One report is a stretch of no length. A start left over from the previous item would
        // show up here as a span.
        viewing.Report(3, false);
        QVERIFY(viewing.Stop().isEmpty());
    }

    // What a play watched, to the second: the same stretches as the report's
    // spans, however short, and never what a seek skipped.
    void watchedSeconds_data()
    {
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<Intervals>("watched");
        QTest::newRow("0-40, seek to 100, play to 130") << Play(0, 40) + Play(100, 130, true)
                                                        << Intervals{{0, 40}, {100, 130}};
        QTest::newRow("four seconds") << Play(0, 4) << Intervals{{0, 4}};
        QTest::newRow("resumed at 40") << Play(40, 52, true) << Intervals{{40, 52}};
        // Overlapping stretches merge, so seconds played twice count once.
        QTest::newRow("seek back") << Play(0, 30) + Play(10, 20, true) << Intervals{{0, 30}};
        QTest::newRow("two seeks in a row") << Play(0, 20) + Play(50, 50, true) + Play(80, 90, true)
                                            << Intervals{{0, 20}, {80, 90}};
        // Intervals that only touch, here at second 10, also join into one.
        QTest::newRow("on from where a seek landed") << Play(0, 10) + Play(10, 20, true) << Intervals{{0, 20}};
        QTest::newRow("only a seek") << Play(30, 30, true) << Intervals{};
    }

    void watchedSeconds()
    {
        QFETCH(Reports, reports);
        ViewingSpans viewing;
        for (const auto& report : reports)
            viewing.Report(report.first, report.second);
        // The last stretch is still running, as Stop has not been called, yet its seconds are
        // already included.
        QTEST(viewing.Watched().Intervals(), "watched");
        // Asking changes nothing of what is reported.
        QTEST(viewing.Watched().Intervals(), "watched");
        viewing.Stop();
        QVERIFY(viewing.Watched().IsEmpty());
    }

    void nothingReportedIsNothingWatched()
    {
        ViewingSpans viewing;
        QVERIFY(viewing.Watched().IsEmpty());
        QVERIFY(viewing.Stop().isEmpty());
        QVERIFY(!viewing.Known());
    }

    // The payload is the item's twelve bytes followed by each span's start and end as 16-bit
    // big-endian numbers, with no count or separator. For example, {20, 26} becomes 0014 001a.
    void reportPayload()
    {
        const QByteArray item = QByteArray::fromHex("7e5700000000000000000006");
        QCOMPARE(ViewingSpans::Payload(item, {{0, 8}}), item + QByteArray::fromHex("00000008"));
        QCOMPARE(ViewingSpans::Payload(item, {{0, 8}, {20, 26}, {300, 32767}}),
                 item + QByteArray::fromHex("00000008" "0014001a" "012c7fff"));
        QCOMPARE(ViewingSpans::Payload(item, {}), item);
        // Longer than sixteen bits hold: kept at the largest unit.
        QCOMPARE(ViewingSpans::Unit(200000), qint16(32767));
        // 12 / 5 = 2.4 goes down and 13 / 5 = 2.6 goes up, which pins the rounding from both
        // sides.
        QCOMPARE(ViewingSpans::Unit(12), qint16(2));
        QCOMPARE(ViewingSpans::Unit(13), qint16(3));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Command>("command");
        QTest::newRow("Space") << int(Qt::Key_Space) << Command::TogglePlay;
        QTest::newRow("media play") << int(Qt::Key_MediaPlay) << Command::TogglePlay;
        QTest::newRow("[") << int(Qt::Key_BracketLeft) << Command::RateDown;
        QTest::newRow("]") << int(Qt::Key_BracketRight) << Command::RateUp;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Command::LeaveFullScreen;
        QTest::newRow("Return") << int(Qt::Key_Return) << Command::ToggleFullScreen;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << Command::ToggleFullScreen;
        QTest::newRow("Left") << int(Qt::Key_Left) << Command::SeekBack;
        QTest::newRow("Right") << int(Qt::Key_Right) << Command::SeekForward;
        QTest::newRow("Up") << int(Qt::Key_Up) << Command::VolumeUp;
        QTest::newRow("Down") << int(Qt::Key_Down) << Command::VolumeDown;
        // The last three rows check that a key without a command gives None, including media
        // pause, although media play toggles.
        QTest::newRow("A") << int(Qt::Key_A) << Command::None;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << Command::None;
        QTest::newRow("media pause") << int(Qt::Key_MediaPause) << Command::None;
    }

    void keys()
    {
        QFETCH(int, key);
        QTEST(InputTable::ForKey(key), "command");
    }

    void mouseButtonsAndWheel()
    {
        struct Case {
            Qt::MouseButton button;
            bool inPlayer;
            Command command;
        };
        // The back and forward buttons seek wherever the pointer is, while the middle button acts
        // only in the player. Left and right give None even there.
        const Case releases[] = {
            {Qt::BackButton, false, Command::SeekBack},     {Qt::BackButton, true, Command::SeekBack},
            {Qt::ForwardButton, false, Command::SeekForward}, {Qt::ForwardButton, true, Command::SeekForward},
            {Qt::MiddleButton, true, Command::ToggleFullScreen}, {Qt::MiddleButton, false, Command::None},
            {Qt::LeftButton, true, Command::None},          {Qt::RightButton, true, Command::None},
        };
        for (const Case& release : releases)
            QCOMPARE(InputTable::ForRelease(release.button, release.inPlayer), release.command);

        // Only the sign of the delta counts: 15 asks for the same single step as 120, and zero
        // asks for nothing.
        QCOMPARE(InputTable::ForWheel(120), Command::VolumeUp);
        QCOMPARE(InputTable::ForWheel(15), Command::VolumeUp);
        QCOMPARE(InputTable::ForWheel(-120), Command::VolumeDown);
        QCOMPARE(InputTable::ForWheel(0), Command::None);
    }

    void arrangement()
    {
        // The switch lies between 651 and 650, and 650 itself is already narrow.
        const QPair<int, bool> widths[] = {{900, false}, {700, false}, {651, false}, {650, true}, {600, true}, {352, true}};
        for (const auto& width : widths)
            QCOMPARE(WinRules::Narrow(width.first), width.second);
        QCOMPARE(WinRules::SideWidth(false), 350);
        // QWIDGETSIZE_MAX is Qt's value for no maximum, so the narrow side area may take the full
        // width.
        QCOMPARE(WinRules::SideWidth(true), QWIDGETSIZE_MAX);
        // Below, the player keeps a 16:9 picture's height, at most two thirds of the window.
        QCOMPARE(WinRules::PlayerHeight(600, 700), 338);
        QCOMPARE(WinRules::PlayerHeight(640, 900), 360);
        // Here the cap decides: two thirds of 300 is 200, less than the 338 the picture would
        // need.
        QCOMPARE(WinRules::PlayerHeight(600, 300), 200);
    }

    // The notice needs a first value above five and a false flag; a true flag suppresses it even
    // at 6.
    void rateNotice()
    {
        QVERIFY(WinRules::RateNotice(6, false));
        QVERIFY(WinRules::RateNotice(35, false));
        QVERIFY(!WinRules::RateNotice(5, false));
        QVERIFY(!WinRules::RateNotice(0, false));
        QVERIFY(!WinRules::RateNotice(6, true));
    }

    // The host gets a leading dot, each twelve-byte id becomes 24 lower-case hex digits, and the
    // result ends in a slash so that a file name can follow directly.
    void remoteBase()
    {
        QCOMPARE(WinRules::RemoteBase(QStringLiteral("cdn.example"), QByteArray::fromHex("0102030405060708090a0b0c"),
                                      QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac")),
                 QStringLiteral(".cdn.example/0102030405060708090a0b0c/a1a2a3a4a5a6a7a8a9aaabac/"));
    }
};

// No application object is created, so nothing in these tests may construct a widget. The moc
// include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestWinRules)
#include "test_win_rules.moc"
