/*
 * Checks a player footer on two levels. Pure helpers for time texts, groove bars, chapter lookup,
 * tip text, tip place and seek pace run against tables of inputs and expected results. Real
 * widgets then get synthetic mouse events and are read back through their texts, geometry, pixels
 * and signals. The footer takes an item through Load and play reports through Position; what the
 * user does comes back as the slider's valueChanged or as Scrubbed. A test that clicks to seek
 * first calls Available, since a press beyond the available part does nothing, and shows the
 * footer before it relies on visibility or layout.
 */
#include "app/look/Theme.h"
#include "controls/BButton.h"
#include "controls/ChapterMarks.h"
#include "controls/LTime.h"
#include "controls/ScrubPace.h"
#include "controls/SeekTip.h"
#include "controls/SliderGroove.h"
#include "controls/TimeText.h"
#include "controls/WFoot.h"
#include "controls/WSlider.h"
#include "support/FileOpens.h"
#include "support/Painted.h"
#include "support/Theme.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// QTest::addColumn and QFETCH carry values through the meta-type system, which has to know these
// element types. Moves needs no such line: Qt covers a QVector of QPair by itself when the pair
// holds built-in types.
Q_DECLARE_METATYPE(QVector<Chapter>)
Q_DECLARE_METATYPE(QVector<SliderGroove::Bar>)

namespace {
using Moves = QVector<QPair<int, qint64>>;

// Gives one chapter per time, in the order passed. The title carries the time, so chapters at
// different times also differ by name.
QVector<Chapter> Marks(std::initializer_list<double> times)
{
    QVector<Chapter> chapters;
    for (double time : times)
        chapters.append({QStringLiteral("chapter at %1").arg(time), time});
    return chapters;
}

// Delivers one mouse event at x, halfway down the widget. sendEvent returns only after the widget
// has handled it, so a check may follow on the next line. The default suits a press or a drag,
// where the left button is held; a release or a hover passes Qt::NoButton, as Qt's buttons() tells
// the state after the event.
void Send(QWidget* widget, QEvent::Type type, int x, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPoint at(x, widget->height() / 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// QIcon has no equality operator, so icons are compared as pixels rendered at one fixed size.
QImage IconImage(const QIcon& icon)
{
    return icon.pixmap(20, 20).toImage();
}

// An item without chapters unless some are given. Only the length and the chapters vary; a test
// that needs another title sets it afterwards.
MediaItem Item(int seconds, const QVector<Chapter>& chapters = {})
{
    MediaItem item;
    item.title = QStringLiteral("Lesson one");
    item.seconds = seconds;
    item.chapters = chapters;
    return item;
}
}  // namespace

// The footer: time texts, the painted groove, seeking limits and chapters.
class TestFooter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestTheme::Install(); }

    // The length alone picks the pattern, and both halves of the text use it: 300 gives m:ss, 600
    // gives mm:ss and 3600 gives h:mm:ss. Remaining time is length minus position with a minus
    // sign, so 300 - 45 = 255 reads -4:15.
    void timeTexts_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("remaining");
        QTest::addColumn<QString>("text");
        QTest::newRow("under a minute") << 59 << 0 << false << "00/59";
        QTest::newRow("five minutes") << 300 << 0 << false << "0:00/5:00";
        QTest::newRow("ten minutes") << 600 << 0 << false << "00:00/10:00";
        QTest::newRow("an hour") << 3600 << 0 << false << "0:00:00/1:00:00";
        QTest::newRow("elapsed") << 300 << 45 << false << "0:45/5:00";
        QTest::newRow("remaining") << 300 << 45 << true << "-4:15/5:00";
        // Hours keep counting instead of wrapping at midnight: 86400 seconds read 24:00:00, and
        // 90190 = 25 * 3600 + 190 reads 25:03:10.
        QTest::newRow("a day") << 86400 << 86399 << false << "23:59:59/24:00:00";
        QTest::newRow("over a day") << 90190 << 3723 << false << "1:02:03/25:03:10";
        QTest::newRow("over a day, remaining") << 90190 << 0 << true << "-25:03:10/25:03:10";
        // 59 - 70 would be -11; the remaining time stops at zero and keeps its sign.
        QTest::newRow("past the end, remaining") << 59 << 70 << true << "-00/59";
    }

    // The columns hold the duration first, while Label takes the position first, so mind the order
    // when adding a row.
    void timeTexts()
    {
        QFETCH(int, duration);
        QFETCH(int, position);
        QFETCH(bool, remaining);
        QFETCH(QString, text);
        QCOMPARE(TimeText::Label(position, duration, remaining, TimeText::Pattern(duration)), text);
    }

    // The click flips a mode that stays with the label: it redraws the text at once and survives
    // both new positions and a new duration.
    void clickingTheTimeCountsDownAndBack()
    {
        LTime time(QStringLiteral("00:00:00"));
        QCOMPARE(time.text(), QStringLiteral("00:00:00"));
        time.Duration(300);
        QCOMPARE(time.text(), QStringLiteral("00:00:00"));  // the text waits for a position
        time.Position(45);
        QCOMPARE(time.text(), QStringLiteral("0:45/5:00"));
        QTest::mouseClick(&time, Qt::LeftButton);
        QCOMPARE(time.text(), QStringLiteral("-4:15/5:00"));
        time.Position(46);
        QCOMPARE(time.text(), QStringLiteral("-4:14/5:00"));
        time.Duration(59);  // the next item keeps counting down
        // The new duration shows only with this call. 59 - 0 leaves 59, in the two-digit pattern
        // of an item under a minute.
        time.Position(0);
        QCOMPARE(time.text(), QStringLiteral("-59/59"));
        QTest::mouseClick(&time, Qt::LeftButton);
        QCOMPARE(time.text(), QStringLiteral("00/59"));
    }

    // A bar is its first pixel, its last pixel (inclusive) and its kind. Bars come segment by
    // segment, and within a segment as track, available, played, with the empty ones left out. The
    // comparison is of whole vectors, so this order is part of what is tested.
    void grooveBars_data()
    {
        using B = SliderGroove::Bar;
        const auto T = SliderGroove::Track, A = SliderGroove::Available, P = SliderGroove::Played;
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("available");
        QTest::addColumn<QVector<Chapter>>("chapters");
        QTest::addColumn<QVector<B>>("bars");
        // Value 5 of 10 on 200 pixels covers 100 of them, so the played bar ends at pixel 99.
        QTest::newRow("no chapters") << 200 << 10 << 5 << 1.0 << QVector<Chapter>()
                                     << QVector<B>{{0, 199, T}, {0, 199, A}, {0, 99, P}};
        // One second per pixel here. A chapter costs two pixels, its own and the one before: 20
        // removes 19 and 20, and 60 removes 59 and 60. Half available ends at 49 and 30 played
        // ends at 29, both inside the second segment, so the third has its track only.
        QTest::newRow("two chapters") << 100 << 100 << 30 << 0.5 << Marks({20, 60})
                                      << QVector<B>{{0, 18, T}, {0, 18, A}, {0, 18, P}, {21, 58, T},
                                                    {21, 49, A}, {21, 29, P}, {61, 99, T}};
        // A chapter at 0 has no pixel before it, so only pixel 0 is lost and the first bar starts
        // at 1. The one at 25 of 50 falls on pixel 50 and removes 49 and 50.
        QTest::newRow("chapter at the start") << 100 << 50 << 0 << 0.0 << Marks({0, 25})
                                              << QVector<B>{{1, 48, T}, {51, 99, T}};
        // A maximum of zero must not be divided by; what remains is one bare track over the full
        // width.
        QTest::newRow("no length") << 100 << 0 << 0 << 0.0 << QVector<Chapter>() << QVector<B>{{0, 99, T}};
        // 1e12 seconds lies far beyond the item and would not fit an int as a pixel either. Such a
        // chapter cuts no gap.
        QTest::newRow("chapter past the end") << 100 << 10 << 10 << 1.0 << Marks({1e12})
                                              << QVector<B>{{0, 99, T}, {0, 99, A}, {0, 99, P}};
    }

    void grooveBars()
    {
        QFETCH(int, width);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(double, available);
        QFETCH(QVector<Chapter>, chapters);
        QFETCH(QVector<SliderGroove::Bar>, bars);
        QCOMPARE(SliderGroove::Bars(width, maximum, value, available, chapters), bars);
    }

    // Downloaded to 150 s, played to 60 s, chapters at 100 s and 200 s of a
    // 300 s item in a 300-pixel slider: one second per pixel.
    void grooveIsPaintedWhereItBelongs()
    {
        WSlider slider(0, 0, 0);
        slider.resize(300, 12);
        slider.setMaximum(300);
        slider.Available(150);
        slider.setValue(60);
        slider.Chapters(Marks({100, 200}));
        const QImage image = slider.grab().toImage();
        // With a height of 12 this is row 6. The groove is two rows high, rows 5 and 6, which is
        // why the colours are looked up at middle - 1 and middle.
        const int middle = slider.height() / 2;
        // The accent comes from the theme while the two greys are written out, so a change of
        // either grey in the slider has to be repeated here.
        const QColor played(Theme::ColorAccent), available(0xCC, 0xCC, 0xCC), track(0x55, 0x55, 0x55);
        const struct {
            int x;
            QColor colour;
        } expected[] = {{0, played},     {59, played},     {60, available}, {97, available},
                        {101, available}, {149, available}, {150, track},    {197, track},
                        {201, track},    {299, track}};
        for (const auto& point : expected) {
            for (int y : {middle - 1, middle})
                QVERIFY2(image.pixelColor(point.x, y) == point.colour,
                         qPrintable(QStringLiteral("x %1 y %2 is %3").arg(point.x).arg(y)
                                        .arg(image.pixelColor(point.x, y).name())));
        }
        // The two pixels cut for each chapter, 99 and 100 then 199 and 200, must show none of the
        // groove's three colours.
        for (int gap : {99, 100, 199, 200})
            for (const QColor& colour : {played, available, track})
                QVERIFY2(image.pixelColor(gap, middle) != colour, qPrintable(QString::number(gap)));
        // Column 30 lies in the played part. The rows right above and below the groove, and the
        // widget's outer rows, must be free of its colour.
        for (int y : {0, middle - 2, middle + 1, 11})
            QVERIFY(image.pixelColor(30, y) != played);
    }

    void seekingStaysInsideTheAvailablePart()
    {
        WSlider slider(0, 0, 0);
        // Without tracking, QSlider holds back valueChanged during a drag and sends it on release.
        // The counts below depend on it.
        slider.setTracking(false);
        slider.resize(200, 12);
        slider.setMaximum(100);
        slider.Available(50);  // 100 pixels
        QSignalSpy moved(&slider, &QSlider::valueChanged);

        // Pixel 150 of 200 stands for second 75, beyond the 50 available. The press is refused
        // outright, not moved back to the limit, and the handle does not count as held.
        Send(&slider, QEvent::MouseButtonPress, 150);
        Send(&slider, QEvent::MouseButtonRelease, 150, Qt::NoButton);
        QCOMPARE(moved.count(), 0);
        QVERIFY(!slider.isSliderDown());

        Send(&slider, QEvent::MouseButtonPress, 40);  // jumps straight there
        Send(&slider, QEvent::MouseButtonRelease, 40, Qt::NoButton);
        QCOMPARE(moved.count(), 1);
        // Pixel 40 of 200 is second 20; one second of slack allows for rounding.
        QVERIFY2(qAbs(slider.value() - 20) <= 1, qPrintable(QString::number(slider.value())));

        Send(&slider, QEvent::MouseButtonPress, 60);  // jumps to 30, then drags
        QCOMPARE(moved.count(), 2);
        // Pixel 190 would be second 95. A drag, unlike a press, is held at the limit. The check
        // reads sliderPosition because value() stays at the pressed second until the release.
        Send(&slider, QEvent::MouseMove, 190);
        QVERIFY2(slider.sliderPosition() <= 51, qPrintable(QString::number(slider.sliderPosition())));
        QCOMPARE(moved.count(), 2);  // nothing while dragging
        Send(&slider, QEvent::MouseButtonRelease, 190, Qt::NoButton);
        QCOMPARE(moved.count(), 3);
        QVERIFY(slider.value() >= 48 && slider.value() <= 51);
    }

    // Chapters start at 0, 100 and 200, on 302 pixels for 300 seconds. The second one starts at
    // 302 * 100 / 300 = 100.67, so pixel 100 is its first, although that pixel alone stands for
    // about second 99.3. The row therefore fails for a lookup that turns the pixel into a time
    // first. Without a length there is no chapter, hence -1.
    void chapterUnderThePointer_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("chapter");
        QTest::newRow("first") << 300 << 99 << 0;
        QTest::newRow("second's first pixel") << 300 << 100 << 1;
        QTest::newRow("last") << 300 << 299 << 2;
        QTest::newRow("no length") << 0 << 150 << -1;
    }

    void chapterUnderThePointer()
    {
        QFETCH(int, maximum);
        QFETCH(int, x);
        QFETCH(int, chapter);
        QCOMPARE(ChapterMarks::AtPixel(Marks({0, 100, 200}), 302, maximum, x), chapter);
    }

    // The pointer over the seek slider: a label above it tells the time a
    // click there jumps to and the chapter there, inside the footer at both
    // ends, for names in either direction.
    void hoveringTheSliderTellsTimeAndChapter_data()
    {
        QTest::addColumn<QString>("chapterName");
        QTest::newRow("left to right") << QStringLiteral("Warm-up");
        QTest::newRow("right to left") << QStringLiteral("گرم کردن");
    }

    void hoveringTheSliderTellsTimeAndChapter()
    {
        QFETCH(QString, chapterName);
        WFoot foot;
        foot.resize(640, 125);
        const QVector<Chapter> chapters{{chapterName, 0}, {QStringLiteral("Main"), 100}, {QStringLiteral("اصلی"), 200}};
        foot.Load(Item(300, chapters));
        foot.Seek()->Available(300);
        foot.show();
        // Visibility and the laid-out geometry used below can be relied on only once the window is
        // really up.
        QVERIFY(QTest::qWaitForWindowExposed(&foot));
        WSlider* slider = foot.Seek();
        QLabel* tip = foot.SeekTipLabel();
        QVERIFY(tip->isHidden());
        // The positions take in both ends, where a label centred on the pointer would stick out of
        // the footer.
        for (int x : {0, 3, slider->width() / 4, slider->width() / 2, slider->width() * 3 / 4, slider->width() - 1}) {
            Send(slider, QEvent::MouseMove, x, Qt::NoButton);
            QVERIFY(tip->isVisible());
            // The expected text is built from the slider's own mapping and the chapter lookup, so
            // the tip has to agree with both at each position.
            const int second = slider->ValueAt(x);
            const int chapter = ChapterMarks::AtPixel(chapters, slider->width(), 300, x);
            QCOMPARE(tip->text(), SeekTip::Text(second, QStringLiteral("m:ss"), chapters, chapter));
            QVERIFY2(tip->text().contains(TimeText::Format(second, QStringLiteral("m:ss"))), qPrintable(tip->text()));
            // Inside the footer, above the slider.
            QVERIFY(tip->geometry().left() >= 0 && tip->geometry().right() < foot.width());
            // For whole numbers this means bottom <= top: the label may share the slider's first
            // row but reach no lower.
            QVERIFY(tip->geometry().bottom() < slider->geometry().top() + 1);
            // The time is the one a click there jumps to.
            Send(slider, QEvent::MouseButtonPress, x);
            QCOMPARE(slider->sliderPosition(), second);
            Send(slider, QEvent::MouseButtonRelease, x, Qt::NoButton);
        }
        Send(slider, QEvent::MouseMove, slider->width() / 2, Qt::NoButton);
        QVERIFY(tip->text().contains(QStringLiteral("Main")));
        // The last pixel falls in the chapter with a right-to-left name, so the text opens with a
        // right-to-left mark and the name, not with the time.
        Send(slider, QEvent::MouseMove, slider->width() - 1, Qt::NoButton);
        QVERIFY(tip->text().startsWith(QChar(0x200F) + QStringLiteral("اصلی")));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(slider, &leave);
        QVERIFY(tip->isHidden());
    }

    // The chapter index points into the three chapters of the test function: 0 is left to right, 1
    // is right to left and 2 has an empty name. Direction marks keep the digits and the name from
    // reordering each other. The time comes first before a left-to-right name and last after a
    // right-to-left one.
    void tipTextPutsEachPartInItsDirection_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("text");
        const QString lrm(QChar(0x200E)), rlm(QChar(0x200F)), dot = QStringLiteral("  ·  ");
        QTest::newRow("no chapters") << 65 << "m:ss" << -1 << "1:05";
        QTest::newRow("left to right name") << 65 << "m:ss" << 0 << lrm + "1:05" + dot + "Intro";
        QTest::newRow("right to left name") << 3725 << "h:mm:ss" << 1 << rlm + "مقدمه" + rlm + dot + lrm + "1:02:05";
        // An empty name and an index past the list both fall back to the bare time, without marks
        // or dot, just as -1 does.
        QTest::newRow("empty name") << 5 << "ss" << 2 << "05";
        QTest::newRow("past the list") << 5 << "ss" << 3 << "05";
    }

    void tipTextPutsEachPartInItsDirection()
    {
        QFETCH(int, second);
        QFETCH(QString, pattern);
        QFETCH(int, chapter);
        QFETCH(QString, text);
        const QVector<Chapter> chapters{{QStringLiteral("Intro"), 0}, {QStringLiteral("مقدمه"), 10}, {QString(), 20}};
        QCOMPARE(SeekTip::Text(second, pattern, chapters, chapter), text);
    }

    // The label is centred on x and then kept inside: 300 - 30 = 270, 10 - 30 = -20 becomes 0, and
    // 635 - 30 = 605 is cut to 640 - 60 = 580. If the label is wider than the area the left edge
    // wins, so its start stays visible.
    void tipStaysInsideItsArea_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("labelWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        QTest::newRow("middle") << 300 << 60 << 640 << 270;
        QTest::newRow("left edge") << 10 << 60 << 640 << 0;
        QTest::newRow("right edge") << 635 << 60 << 640 << 580;
        QTest::newRow("wider than the area") << 50 << 700 << 640 << 0;
    }

    void tipStaysInsideItsArea()
    {
        QFETCH(int, x);
        QFETCH(int, labelWidth);
        QFETCH(int, width);
        QFETCH(int, left);
        QCOMPARE(SeekTip::Left(x, labelWidth, width), left);
    }

    // Moves of the handle at the given milliseconds, and the seconds sought
    // at once (−1: it waits); then the ticks, and the seconds they let go.
    void scrubbingSeeksAtAPace_data()
    {
        QTest::addColumn<Moves>("moves");
        QTest::addColumn<QVector<int>>("sought");
        QTest::addColumn<qint64>("tickMs");
        QTest::addColumn<int>("ticked");
        using M = Moves;
        QTest::newRow("first move goes at once") << M{{5, 0}} << QVector<int>{5} << qint64(0) << -1;
        // Second 5 goes out at 0 ms. Then 6, 7 and 9 come within the interval, each replacing the
        // one waiting, so the tick at 100 ms lets go 9 alone.
        QTest::newRow("the newest waiting wins")
            << M{{5, 0}, {6, 20}, {7, 40}, {9, 60}} << QVector<int>{5, -1, -1, -1} << qint64(100) << 9;
        // One millisecond short of the interval the tick yields nothing, and 6 goes on waiting.
        QTest::newRow("not before its turn") << M{{5, 0}, {6, 20}} << QVector<int>{5, -1} << qint64(99) << -1;
        QTest::newRow("spaced moves go each") << M{{5, 0}, {8, 100}, {2, 250}} << QVector<int>{5, 8, 2} << qint64(400) << -1;
        // Second 5 was the last one sought, so returning to it also drops the 6 that was waiting;
        // the tick finds nothing to send.
        QTest::newRow("back where the picture is")
            << M{{5, 0}, {6, 20}, {5, 40}} << QVector<int>{5, -1, -1} << qint64(100) << -1;
        // The interval is long over at 200 ms, yet a second equal to the last one sought is not
        // sought again.
        QTest::newRow("the same second once") << M{{5, 0}, {5, 200}} << QVector<int>{5, -1} << qint64(300) << -1;
    }

    void scrubbingSeeksAtAPace()
    {
        QFETCH(Moves, moves);
        QFETCH(QVector<int>, sought);
        QFETCH(qint64, tickMs);
        QFETCH(int, ticked);
        ScrubPace pace;
        for (int i = 0; i < moves.size(); ++i)
            QCOMPARE(pace.Moved(moves[i].first, moves[i].second), sought[i]);
        QCOMPARE(pace.Tick(tickMs), ticked);
        // Only for rows where the tick let something go. After a -1 a move may still be waiting,
        // as in the row that ticks at 99 ms, and a later tick would rightly return it.
        if (ticked >= 0)
            QCOMPARE(pace.Tick(tickMs + ScrubPace::IntervalMs), -1);  // nothing waits any more
    }

    // Due gives the milliseconds left for the waiting move, or -1 if none waits. Second 3 goes out
    // at once at 1000, so nothing waits; 4 at 1030 has to wait until 1100, which leaves 70. Once
    // overdue the answer is 0, not a negative number.
    void scrubPaceSaysWhenTheWaitingOneIsDue()
    {
        ScrubPace pace;
        QCOMPARE(pace.Due(0), qint64(-1));
        pace.Moved(3, 1000);
        QCOMPARE(pace.Due(1010), qint64(-1));
        pace.Moved(4, 1030);
        QCOMPARE(pace.Due(1030), qint64(70));
        QCOMPARE(pace.Due(1200), qint64(0));
        pace.Reset();
        QCOMPARE(pace.Due(1200), qint64(-1));
        QCOMPARE(pace.Moved(4, 1201), 4);  // a new drag starts afresh
    }

    // Dragging the seek handle: the time label shows the handle's time and
    // position reports leave it alone; quick seeks go out on the way and
    // one valueChanged on release. Let go where it was taken, the footer
    // asks for the exact second itself.
    void draggingTheHandleScrubs()
    {
        WFoot foot;
        foot.resize(640, 125);
        foot.Load(Item(300));
        foot.Seek()->Available(300);
        foot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&foot));
        WSlider* slider = foot.Seek();
        // Scrubbed carries the second and a flag: false for the quick seeks during a drag, true
        // when the exact second is asked for.
        QSignalSpy scrubbed(&foot, &WFoot::Scrubbed);
        QSignalSpy sought(slider, &QSlider::valueChanged);
        const int start = slider->width() / 10;
        Send(slider, QEvent::MouseButtonPress, start);
        const int pressed = slider->sliderPosition();
        QCOMPARE(sought.count(), 1);  // the click jumps there
        for (int x = start; x <= slider->width() / 2; x += 20) {
            Send(slider, QEvent::MouseMove, x);
            QCOMPARE(foot.Time()->text(), TimeText::Label(slider->sliderPosition(), 300, false, QStringLiteral("m:ss")));
            foot.Position(7);  // a report meanwhile changes neither handle nor time
            QCOMPARE(foot.Time()->text(), TimeText::Label(slider->sliderPosition(), 300, false, QStringLiteral("m:ss")));
            // Gives the event loop time between moves, so that waiting seeks can go out while the
            // drag is still on.
            QTest::qWait(30);
        }
        QTRY_VERIFY(scrubbed.count() >= 2);
        for (const QList<QVariant>& one : scrubbed) {
            QVERIFY(!one[1].toBool());
            // The drag runs from the pressed second to the slider's middle, which is 150 of 300,
            // so no quick seek may fall outside that range.
            QVERIFY(one[0].toInt() >= pressed && one[0].toInt() <= 150);
        }
        QCOMPARE(sought.count(), 1);
        // Read before the release, because the loop may stop up to 19 pixels short of the middle.
        // The release carries the middle's x, yet the value must be the one the last move set.
        const int released = slider->sliderPosition();
        Send(slider, QEvent::MouseButtonRelease, slider->width() / 2, Qt::NoButton);
        QCOMPARE(sought.count(), 2);
        QCOMPARE(sought.last()[0].toInt(), released);
        const int quick = scrubbed.count();
        // Two intervals are enough for a seek still waiting to show itself.
        QTest::qWait(ScrubPace::IntervalMs * 2);
        QCOMPARE(scrubbed.count(), quick);  // nothing waits after the release
        foot.Position(42);
        QCOMPARE(slider->value(), 42);

        // Taken and let go at the same point after a drag elsewhere.
        scrubbed.clear();
        const int at = slider->width() / 3;
        Send(slider, QEvent::MouseButtonPress, at);
        const int value = slider->value();
        Send(slider, QEvent::MouseMove, at + 100);
        QTRY_VERIFY(!scrubbed.isEmpty());
        Send(slider, QEvent::MouseMove, at);
        // The value is back where the press put it, so QSlider has no change to report on release.
        // The quick seek may have left the picture elsewhere, hence the final Scrubbed with its
        // flag set.
        const int before = sought.count();
        Send(slider, QEvent::MouseButtonRelease, at, Qt::NoButton);
        QCOMPARE(sought.count(), before);
        QCOMPARE(scrubbed.last()[0].toInt(), value);
        QVERIFY(scrubbed.last()[1].toBool());
    }

    void chapterLabelFollowsThePlayHead()
    {
        WFoot foot;
        foot.Load(Item(180, {{QStringLiteral("Intro"), 0}, {QStringLiteral("Main"), 60}, {QStringLiteral("End"), 120}}));
        QLabel* chapter = foot.ChapterLabel();
        QVERIFY(chapter->isHidden());
        const QString mark(QChar(0x200F));
        foot.Position(0);
        QCOMPARE(chapter->text(), mark + "Intro");
        QVERIFY(!chapter->isHidden());
        // A foreign text serves as a marker: if the footer set the label again within the same
        // chapter, the marker would be overwritten.
        chapter->setText(QStringLiteral("untouched"));
        foot.Position(59);  // same chapter: the text is not set again
        QCOMPARE(chapter->text(), QStringLiteral("untouched"));
        foot.Position(60);
        QCOMPARE(chapter->text(), mark + "Main");
        foot.Position(150);
        QCOMPARE(chapter->text(), mark + "End");

        // A new item hides the old chapter's name at once. Second 10 lies before the first chapter
        // at 30, so the label stays hidden until that chapter is reached.
        foot.Load(Item(180, {{QStringLiteral("Later"), 30}}));
        QVERIFY(chapter->isHidden());
        foot.Position(10);
        QVERIFY(chapter->isHidden());
        foot.Position(40);
        QCOMPARE(chapter->text(), mark + "Later");

        foot.Load(Item(100));
        for (int second : {0, 50, 99})
            foot.Position(second);
        QVERIFY(chapter->isHidden());
    }

    void loadResetsTheFooterForTheNewItem()
    {
        WFoot foot;
        // Attached before the first Load, so that the later count of zero covers both loads and
        // both positions.
        QSignalSpy sought(foot.Seek(), &QSlider::valueChanged);
        foot.Load(Item(180));
        foot.Position(90);
        foot.Seek()->Available(120);
        MediaItem next = Item(600);
        next.title = QStringLiteral("A title long enough to be cut short at three hundred pixels, surely");
        foot.Load(next);
        QCOMPARE(foot.Seek()->maximum(), 600);
        QCOMPARE(foot.Seek()->value(), 0);
        QCOMPARE(foot.Seek()->AvailableFraction(), 0.0);
        QVERIFY(foot.Title()->text().startsWith(QChar(0x200F)));
        QVERIFY(foot.Title()->text().endsWith(QChar(0x2026)));
        // The 300 pixels include the direction mark in front and the ellipsis at the end.
        QVERIFY(foot.Title()->fontMetrics().horizontalAdvance(foot.Title()->text()) <= 300);
        foot.Position(5);
        // The pattern follows the new item: 600 seconds give two-digit minutes, where the former
        // 180 gave one.
        QCOMPARE(foot.Time()->text(), QStringLiteral("00:05/10:00"));
        QCOMPARE(sought.count(), 0);  // programmatic moves never seek
    }

    // A title or chapter name is the course's text, shown as written: markup
    // in it names no file that the footer would read.
    void titlesAreShownAsWritten()
    {
        QTemporaryDir folder;
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(QColor(1, 254, 3));
        QVERIFY(picture.save(folder.filePath(QStringLiteral("s.png"))));
        // Created after the picture is saved, so the save is not among the opens it counts.
        FileOpens opens(folder.filePath(QStringLiteral("s.png")));
        // Without a working watch, a count of zero at the end would prove nothing.
        QVERIFY(opens.Watching());
        // Short enough to be shown whole, and found from the working folder.
        const QString markup = QStringLiteral("<img src=s.png>");
        // The markup names its picture by a relative path, which resolves against the working
        // folder. It is put back before the results are compared, because a failing check leaves
        // the function at once.
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));

        WFoot foot;
        foot.resize(800, 120);
        MediaItem item = Item(180, {{markup, 0}});
        item.title = markup;
        foot.Load(item);
        // The chapter label stays hidden until a position arrives, and a hidden label would paint
        // nothing to inspect.
        foot.Position(1);
        foot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&foot));
        QVERIFY(foot.ChapterLabel()->isVisible());
        const QImage shown = foot.grab().toImage();
        QVERIFY(QDir::setCurrent(working));
        QCOMPARE(opens.Count(), 0);
        // The picture's unusual colour would show in the grab if it had been drawn, even if its
        // file had been read in a way the watch did not see.
        QCOMPARE(Painted::Count(shown, QColor(1, 254, 3)), 0);
        for (const QLabel* label : {foot.Title(), foot.ChapterLabel()})
            QCOMPARE(label->text(), QChar(0x200F) + markup);
    }

    // While the handle is held the time tells the handle's second, not the
    // play's.
    void positionsWhileDraggingMoveNothing()
    {
        WFoot foot;
        foot.Load(Item(300));
        foot.Seek()->Available(300);
        foot.Position(10);
        // The signals are emitted directly, without a mouse, so the handle itself stays at 10 and
        // only the footer's reaction to a held handle is tested. Reports between the two signals
        // are dropped, and the first one after the release counts again.
        emit foot.Seek()->sliderPressed();
        foot.Position(20);
        QCOMPARE(foot.Seek()->value(), 10);
        QCOMPARE(foot.Time()->text(), QStringLiteral("0:10/5:00"));
        emit foot.Seek()->sliderReleased();
        foot.Position(21);
        QCOMPARE(foot.Seek()->value(), 21);
    }

    void playButtonShowsThePlayState()
    {
        WFoot foot;
        const QImage play = IconImage(QIcon(BButton::IconPath(QStringLiteral("play"))));
        const QImage pause = IconImage(QIcon(BButton::IconPath(QStringLiteral("pause"))));
        // If neither icon could be loaded both images would be equal, and the comparisons below
        // would pass without showing anything.
        QVERIFY(play != pause);
        QCOMPARE(IconImage(foot.PlayButton()->icon()), play);
        foot.Playing(true);
        QCOMPARE(IconImage(foot.PlayButton()->icon()), pause);
        foot.Playing(false);
        QCOMPARE(IconImage(foot.PlayButton()->icon()), play);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFooter)
#include "test_footer.moc"
