#include "app/look/Theme.h"
#include "controls/BButton.h"
#include "controls/ChapterMarks.h"
#include "controls/LTime.h"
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
#include <QToolTip>
#include <QtTest>

Q_DECLARE_METATYPE(QVector<Chapter>)
Q_DECLARE_METATYPE(QVector<SliderGroove::Bar>)

namespace {
QVector<Chapter> Marks(std::initializer_list<double> times)
{
    QVector<Chapter> chapters;
    for (double time : times)
        chapters.append({QStringLiteral("chapter at %1").arg(time), time});
    return chapters;
}

void Send(QWidget* widget, QEvent::Type type, int x, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPoint at(x, widget->height() / 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QImage IconImage(const QIcon& icon)
{
    return icon.pixmap(20, 20).toImage();
}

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
        QTest::newRow("a day") << 86400 << 86399 << false << "23:59:59/24:00:00";
        QTest::newRow("over a day") << 90190 << 3723 << false << "1:02:03/25:03:10";
        QTest::newRow("over a day, remaining") << 90190 << 0 << true << "-25:03:10/25:03:10";
        QTest::newRow("past the end, remaining") << 59 << 70 << true << "-00/59";
    }

    void timeTexts()
    {
        QFETCH(int, duration);
        QFETCH(int, position);
        QFETCH(bool, remaining);
        QFETCH(QString, text);
        QCOMPARE(TimeText::Label(position, duration, remaining, TimeText::Pattern(duration)), text);
    }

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
        time.Position(0);
        QCOMPARE(time.text(), QStringLiteral("-59/59"));
        QTest::mouseClick(&time, Qt::LeftButton);
        QCOMPARE(time.text(), QStringLiteral("00/59"));
    }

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
        QTest::newRow("no chapters") << 200 << 10 << 5 << 1.0 << QVector<Chapter>()
                                     << QVector<B>{{0, 199, T}, {0, 199, A}, {0, 99, P}};
        QTest::newRow("two chapters") << 100 << 100 << 30 << 0.5 << Marks({20, 60})
                                      << QVector<B>{{0, 18, T}, {0, 18, A}, {0, 18, P}, {21, 58, T},
                                                    {21, 49, A}, {21, 29, P}, {61, 99, T}};
        QTest::newRow("chapter at the start") << 100 << 50 << 0 << 0.0 << Marks({0, 25})
                                              << QVector<B>{{1, 48, T}, {51, 99, T}};
        QTest::newRow("no length") << 100 << 0 << 0 << 0.0 << QVector<Chapter>() << QVector<B>{{0, 99, T}};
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
        const int middle = slider.height() / 2;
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
        for (int gap : {99, 100, 199, 200})
            for (const QColor& colour : {played, available, track})
                QVERIFY2(image.pixelColor(gap, middle) != colour, qPrintable(QString::number(gap)));
        for (int y : {0, middle - 2, middle + 1, 11})
            QVERIFY(image.pixelColor(30, y) != played);
    }

    void seekingStaysInsideTheAvailablePart()
    {
        WSlider slider(0, 0, 0);
        slider.setTracking(false);
        slider.resize(200, 12);
        slider.setMaximum(100);
        slider.Available(50);  // 100 pixels
        QSignalSpy moved(&slider, &QSlider::valueChanged);

        Send(&slider, QEvent::MouseButtonPress, 150);
        Send(&slider, QEvent::MouseButtonRelease, 150, Qt::NoButton);
        QCOMPARE(moved.count(), 0);
        QVERIFY(!slider.isSliderDown());

        Send(&slider, QEvent::MouseButtonPress, 40);  // jumps straight there
        Send(&slider, QEvent::MouseButtonRelease, 40, Qt::NoButton);
        QCOMPARE(moved.count(), 1);
        QVERIFY2(qAbs(slider.value() - 20) <= 1, qPrintable(QString::number(slider.value())));

        Send(&slider, QEvent::MouseButtonPress, 60);  // jumps to 30, then drags
        QCOMPARE(moved.count(), 2);
        Send(&slider, QEvent::MouseMove, 190);
        QVERIFY2(slider.sliderPosition() <= 51, qPrintable(QString::number(slider.sliderPosition())));
        QCOMPARE(moved.count(), 2);  // nothing while dragging
        Send(&slider, QEvent::MouseButtonRelease, 190, Qt::NoButton);
        QCOMPARE(moved.count(), 3);
        QVERIFY(slider.value() >= 48 && slider.value() <= 51);
    }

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

    void hoveringTheGrooveNamesTheChapter()
    {
        WSlider slider(0, 300, 0);
        slider.resize(302, 12);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        slider.Chapters(Marks({0, 100, 200}));
        QHelpEvent tip(QEvent::ToolTip, QPoint(150, 6), slider.mapToGlobal(QPoint(150, 6)));
        QVERIFY(QApplication::sendEvent(&slider, &tip));
        QCOMPARE(QToolTip::text(), QStringLiteral("chapter at 100"));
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
        chapter->setText(QStringLiteral("untouched"));
        foot.Position(59);  // same chapter: the text is not set again
        QCOMPARE(chapter->text(), QStringLiteral("untouched"));
        foot.Position(60);
        QCOMPARE(chapter->text(), mark + "Main");
        foot.Position(150);
        QCOMPARE(chapter->text(), mark + "End");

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
        QVERIFY(foot.Title()->fontMetrics().horizontalAdvance(foot.Title()->text()) <= 300);
        foot.Position(5);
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
        FileOpens opens(folder.filePath(QStringLiteral("s.png")));
        QVERIFY(opens.Watching());
        // Short enough to be shown whole, and found from the working folder.
        const QString markup = QStringLiteral("<img src=s.png>");
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));

        WFoot foot;
        foot.resize(800, 120);
        MediaItem item = Item(180, {{markup, 0}});
        item.title = markup;
        foot.Load(item);
        foot.Position(1);
        foot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&foot));
        QVERIFY(foot.ChapterLabel()->isVisible());
        const QImage shown = foot.grab().toImage();
        QVERIFY(QDir::setCurrent(working));
        QCOMPARE(opens.Count(), 0);
        QCOMPARE(Painted::Count(shown, QColor(1, 254, 3)), 0);
        for (const QLabel* label : {foot.Title(), foot.ChapterLabel()})
            QCOMPARE(label->text(), QChar(0x200F) + markup);
    }

    void positionsWhileDraggingMoveOnlyTheTime()
    {
        WFoot foot;
        foot.Load(Item(300));
        foot.Seek()->Available(300);
        foot.Position(10);
        emit foot.Seek()->sliderPressed();
        foot.Position(20);
        QCOMPARE(foot.Seek()->value(), 10);
        QCOMPARE(foot.Time()->text(), QStringLiteral("0:20/5:00"));
        emit foot.Seek()->sliderReleased();
        foot.Position(21);
        QCOMPARE(foot.Seek()->value(), 21);
    }

    void playButtonShowsThePlayState()
    {
        WFoot foot;
        const QImage play = IconImage(QIcon(BButton::IconPath(QStringLiteral("play"))));
        const QImage pause = IconImage(QIcon(BButton::IconPath(QStringLiteral("pause"))));
        QVERIFY(play != pause);
        QCOMPARE(IconImage(foot.PlayButton()->icon()), play);
        foot.Playing(true);
        QCOMPARE(IconImage(foot.PlayButton()->icon()), pause);
        foot.Playing(false);
        QCOMPARE(IconImage(foot.PlayButton()->icon()), play);
    }
};

QTEST_MAIN(TestFooter)
#include "test_footer.moc"
