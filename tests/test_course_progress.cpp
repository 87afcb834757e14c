// What the learner has done of a course as plain data: the seconds watched
// of a media item merged over its plays and kept as bytes, the rules that
// make an item done (90 % of a media item's length watched, a text opened,
// an exam passed), the counts of segments and courses, and the slim line
// that shows a share in either reading direction.
#include "app/look/Theme.h"
#include "library/CourseContent.h"
#include "library/CourseProgress.h"
#include "library/WShare.h"
#include "library/WatchedSeconds.h"

#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QtTest>

using Interval = WatchedSeconds::Interval;
using Intervals = QVector<Interval>;
using Stretches = QVector<QPair<int, int>>;
using Count = CourseProgress::Count;
using Records = QVector<ProgressStore::Item>;
// Tests watched time and course progress through tables of plain values. Small helpers turn
// stretches of seconds and item numbers into records, a fixed course in JSON supplies the rows,
// and the tests compare merged intervals, done flags, shares and counts with the expected columns.
// Segments take no row, so the first video is row 0 and the last text is row 5. The last test
// paints the progress line and reads its pixels. The metatype declarations let the tables carry
// these types as columns.
Q_DECLARE_METATYPE(Intervals)
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(Stretches)
Q_DECLARE_METATYPE(Count)

namespace {
// Adds the stretches in the order given, so a table can test merging out of order. A pair is a
// start and an end second, the end not counted: {10, 20} is ten seconds.
WatchedSeconds Watched(const Stretches& stretches)
{
    WatchedSeconds watched;
    for (const auto& stretch : stretches)
        watched.Add(stretch.first, stretch.second);
    return watched;
}

// Writes the number in base 16, so Hex(10) ends in 0a and Hex(16) in 10, which is the id of the
// course's first segment.
QString Hex(int n)
{
    return QStringLiteral("%1").arg(n, 24, 16, QLatin1Char('0'));
}

// Gives the 12 raw bytes of the 24 hex digits. Progress records and the last item are keyed by
// these bytes, while the course JSON and the list of passed exams hold the digits as text.
QByteArray Id(int n)
{
    return QByteArray::fromHex(Hex(n).toLatin1());
}

// Item objects of a course; fixtures use single quotes.
QJsonArray Items(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).array();
}

// A segment holding a video of 100 s, an audio item of 10 s, a video of
// unknown length, a text and an exam; then a segment with a text.
const char* const Course = "["
                           "{'_id':'000000000000000000000010','type':'seg','name':'One','stat':1},"
                           "{'_id':'000000000000000000000001','type':'vid','stat':1,'time':100000,'cdn':[1]},"
                           "{'_id':'000000000000000000000002','type':'aud','stat':1,'time':10000,'cdn':[1]},"
                           "{'_id':'000000000000000000000003','type':'vid','stat':1,'time':0,'cdn':[1]},"
                           "{'_id':'000000000000000000000004','type':'txt','stat':1},"
                           "{'_id':'000000000000000000000005','type':'exm','stat':1},"
                           "{'_id':'000000000000000000000011','type':'seg','name':'Two','stat':1},"
                           "{'_id':'000000000000000000000006','type':'dls','stat':1}"
                           "]";

// Takes the passed exams as hex ids. Exams get their done state through this list and not through
// the records.
CourseContent Content(const QStringList& passed = {})
{
    return CourseContent::Parse(QDir(QStringLiteral("course")), Items(Course),
                                QJsonObject{{"exams", QJsonArray::fromStringList(passed)}});
}

// Leaves the opened flag off, so a test can tell watching from opening.
ProgressStore::Item Seen(int id, const Stretches& stretches)
{
    return {Id(id), Watched(stretches).Bytes(), false};
}

ProgressStore::Item Opened(int id)
{
    return {Id(id), QByteArray(), true};
}
}  // namespace

// QTest runs a slot named with _data first, then the slot of the plain name once for each row of
// the table. QFETCH and QTEST find columns by name, so a renamed column must change in both slots.
class TestCourseProgress : public QObject {
    Q_OBJECT

private slots:
    void merging_data()
    {
        QTest::addColumn<Stretches>("stretches");
        QTest::addColumn<Intervals>("intervals");
        QTest::addColumn<qint64>("within100");
        QTest::newRow("nothing") << Stretches{} << Intervals{} << qint64(0);
        QTest::newRow("one stretch") << Stretches{{10, 20}} << Intervals{{10, 20}} << qint64(10);
        QTest::newRow("watched twice counts once") << Stretches{{10, 20}, {10, 20}} << Intervals{{10, 20}}
                                                   << qint64(10);
        QTest::newRow("overlapping") << Stretches{{10, 20}, {15, 30}} << Intervals{{10, 30}} << qint64(20);
        // Ends are exclusive, so nothing is missing between an end of 20 and a start of 20.
        QTest::newRow("touching") << Stretches{{10, 20}, {20, 30}} << Intervals{{10, 30}} << qint64(20);
        QTest::newRow("apart, added out of order") << Stretches{{50, 60}, {10, 20}} << Intervals{{10, 20}, {50, 60}}
                                                   << qint64(20);
        // 5 to 55 swallows the first two intervals and runs into the third, so the end stays at
        // 60: 60 - 5 = 55 seconds.
        QTest::newRow("one covering several") << Stretches{{10, 20}, {30, 40}, {50, 60}, {5, 55}}
                                              << Intervals{{5, 60}} << qint64(55);
        QTest::newRow("filling a gap") << Stretches{{10, 20}, {30, 40}, {20, 30}} << Intervals{{10, 40}}
                                       << qint64(30);
        QTest::newRow("inside one") << Stretches{{10, 40}, {20, 30}} << Intervals{{10, 40}} << qint64(30);
        // The reversed pair is dropped, not swapped into 20 to 30.
        QTest::newRow("empty and reversed add nothing") << Stretches{{10, 10}, {30, 20}} << Intervals{}
                                                        << qint64(0);
        QTest::newRow("before the start") << Stretches{{-5, 5}} << Intervals{{0, 5}} << qint64(5);
        // The interval is kept whole to 130, as Add() is not told the length; Within(100) makes
        // the cut and counts 90 to 100.
        QTest::newRow("past the length counts up to it") << Stretches{{90, 130}} << Intervals{{90, 130}}
                                                         << qint64(10);
        QTest::newRow("wholly past the length") << Stretches{{0, 10}, {100, 130}} << Intervals{{0, 10}, {100, 130}}
                                                << qint64(10);
    }

    void merging()
    {
        QFETCH(Stretches, stretches);
        const WatchedSeconds watched = Watched(stretches);
        QTEST(watched.Intervals(), "intervals");
        QTEST(watched.Within(100), "within100");
        // Kept and read back as it was.
        QCOMPARE(WatchedSeconds::FromBytes(watched.Bytes()).Intervals(), watched.Intervals());
        // The union of two is the same whichever is added to which.
        WatchedSeconds later = Watched({{15, 55}});
        // For the table's single stretch 10 to 20, both ways must give 10 to 55.
        later.Add(watched);
        WatchedSeconds earlier = watched;
        earlier.Add(Watched({{15, 55}}));
        QCOMPARE(later.Intervals(), earlier.Intervals());
    }

    void storedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Intervals>("intervals");
        QTest::newRow("none") << QByteArray() << Intervals{};
        // An interval takes eight bytes, start then end, each four bytes with the highest first:
        // 0a and 14 are 10 and 20, 1e and 28 are 30 and 40.
        QTest::newRow("two intervals") << QByteArray::fromHex("0000000a00000014" "0000001e00000028")
                                       << Intervals{{10, 20}, {30, 40}};
        // 200000 does not fit in two bytes, so a start or end cut to 16 bits would show here.
        QTest::newRow("beyond 16 bits") << QByteArray::fromHex("0000000000030d40") << Intervals{{0, 200000}};
        QTest::newRow("a cut-off tail is dropped") << QByteArray::fromHex("0000000a00000014000000")
                                                   << Intervals{{10, 20}};
        // The bytes say 30 to 40 and 10 to 32. What is read back is sorted and separate even when
        // the bytes are not.
        QTest::newRow("unordered and overlapping are merged")
            << QByteArray::fromHex("0000001e00000028" "0000000a00000020") << Intervals{{10, 40}};
        QTest::newRow("reversed ones are nothing") << QByteArray::fromHex("000000140000000a") << Intervals{};
    }

    void storedBytes()
    {
        QFETCH(QByteArray, bytes);
        QTEST(WatchedSeconds::FromBytes(bytes).Intervals(), "intervals");
    }

    // Which rows are done, and the share watched of each media row; the
    // video is 100 s long, the audio item 10 s.
    void done_data()
    {
        QTest::addColumn<Records>("items");
        QTest::addColumn<QStringList>("passed");
        QTest::addColumn<QString>("done");  // one letter per row: d done, - not
        QTest::addColumn<double>("videoShare");
        QTest::addColumn<double>("audioShare");

        QTest::newRow("nothing yet") << Records{} << QStringList{} << "------" << 0.0 << 0.0;
        QTest::newRow("89 s of 100 is not yet watched")
            << Records{Seen(1, {{0, 89}})} << QStringList{} << "------" << 0.89 << 0.0;
        QTest::newRow("90 s of 100 is watched")
            << Records{Seen(1, {{0, 90}})} << QStringList{} << "d-----" << 0.9 << 0.0;
        // 0 to 40 and 30 to 60 merge to 60 seconds, and 70 to 100 adds 30. The raw stretches sum
        // to 100, so a share of 0.9 shows the overlap counted once.
        QTest::newRow("90 s in pieces, one part twice")
            << Records{Seen(1, {{0, 40}, {30, 60}, {70, 100}})} << QStringList{} << "d-----"
            << 0.9 << 0.0;
        // 20 to 130 is 110 seconds long, but just the 80 before the end count, which is short of
        // 90.
        QTest::newRow("seconds past the end do not count")
            << Records{Seen(1, {{20, 130}})} << QStringList{} << "------" << 0.8 << 0.0;
        QTest::newRow("an audio item too") << Records{Seen(2, {{1, 10}})} << QStringList{}
                                           << "-d----" << 0.0 << 0.9;
        QTest::newRow("8 of 10 s of audio") << Records{Seen(2, {{0, 8}})} << QStringList{}
                                            << "------" << 0.0 << 0.8;
        // With no length there is no share to measure, so a single second makes the row done while
        // its share stays -1.
        QTest::newRow("unknown length: any of it")
            << Records{Seen(3, {{0, 1}})} << QStringList{} << "--d---" << 0.0 << 0.0;
        QTest::newRow("texts once opened") << Records{Opened(4), Opened(6)} << QStringList{}
                                           << "---d-d" << 0.0 << 0.0;
        QTest::newRow("an opened media item is not watched")
            << Records{Opened(1)} << QStringList{} << "------" << 0.0 << 0.0;
        QTest::newRow("a passed exam") << Records{} << QStringList{Hex(5)} << "----d-" << 0.0
                                       << 0.0;
        // Neither 9 nor 10, which is 0a in the ids, is in the course.
        QTest::newRow("rows of items the course does not show are ignored")
            << Records{Seen(9, {{0, 100}}), Opened(10)} << QStringList{} << "------" << 0.0
            << 0.0;
    }

    void done()
    {
        QFETCH(Records, items);
        QFETCH(QStringList, passed);
        const CourseProgress progress(Content(passed), items);
        QString done;
        for (int row = 0; row < 6; ++row)
            done += progress.Done(row) ? 'd' : '-';
        QTEST(done, "done");
        QTEST(progress.Share(0), "videoShare");
        QTEST(progress.Share(1), "audioShare");
        // Rows without a share: unknown length, a text, an exam.
        for (int row : {2, 3, 4, 5})
            QCOMPARE(progress.Share(row), -1.0);
    }

    void counts_data()
    {
        QTest::addColumn<Records>("items");
        QTest::addColumn<QStringList>("passed");
        QTest::addColumn<Count>("first");
        QTest::addColumn<Count>("second");
        QTest::addColumn<Count>("total");
        // The first segment holds rows 0 to 4, the second row 5. The item of unknown length counts
        // as one to do.
        QTest::newRow("nothing") << Records{} << QStringList{} << Count{0, 5} << Count{0, 1}
                                 << Count{0, 6};
        // The video and the exam make 2 of 5, the text 1 of 1, together 3 of 6.
        QTest::newRow("some of each") << Records{Seen(1, {{0, 100}}), Opened(6)}
                                      << QStringList{Hex(5)} << Count{2, 5} << Count{1, 1} << Count{3, 6};
    }

    void counts()
    {
        QFETCH(Records, items);
        QFETCH(QStringList, passed);
        const CourseContent content = Content(passed);
        const CourseProgress progress(content, items);
        QTEST(progress.Of(content.segments.at(0).rows), "first");
        QTEST(progress.Of(content.segments.at(1).rows), "second");
        QTEST(progress.Total(), "total");
        QTEST(CourseProgress::Of(content, items, QByteArray()).count, "total");
    }

    // What the learner does later changes only its own row.
    void changes()
    {
        CourseProgress progress(Content(), {});
        // 95 of 100 seconds passes the limit; with the text in row 3 and the exam in row 4 that
        // makes 3 of 6.
        progress.SetWatched(0, Watched({{0, 95}}));
        progress.SetOpened(3);
        progress.SetPassed(4);
        QCOMPARE(progress.Total(), (Count{3, 6}));
        QCOMPARE(progress.Share(0), 0.95);
        QVERIFY(!progress.Done(1));
        QVERIFY(!progress.Done(5));
    }

    // "Continue" is offered for a last item the course still shows.
    void continues_data()
    {
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<bool>("continues");
        QTest::newRow("a media item") << Id(1) << true;
        QTest::newRow("a text") << Id(6) << true;
        QTest::newRow("an exam") << Id(5) << true;
        QTest::newRow("none") << QByteArray() << false;
        QTest::newRow("an item no longer shown") << Id(9) << false;
        // Id(16) ends in 10, the id of segment One: it is in the course but is no item to continue
        // with.
        QTest::newRow("a segment") << Id(16) << false;
    }

    void continues()
    {
        QFETCH(QByteArray, last);
        QTEST(CourseProgress::Of(Content(), {}, last).continues, "continues");
    }

    void countShare()
    {
        // A course without items must give 0 and not the result of dividing zero by zero.
        QCOMPARE((Count{0, 0}).Share(), 0.0);
        QCOMPARE((Count{1, 4}).Share(), 0.25);
        QCOMPARE((Count{4, 4}).Share(), 1.0);
    }

    // The filled part starts where the interface starts reading.
    void lineDirection_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("filledFrom");
        QTest::addColumn<int>("filledTo");
        QTest::newRow("left to right, a quarter") << Qt::LeftToRight << 0.25 << 0 << 25;
        // A quarter of 100 pixels is 25, counted from the right edge: columns 75 to 99 are filled,
        // as filledTo is the first column past the fill.
        QTest::newRow("right to left, a quarter") << Qt::RightToLeft << 0.25 << 75 << 100;
        QTest::newRow("nothing") << Qt::LeftToRight << 0.0 << 0 << 0;
        QTest::newRow("all") << Qt::RightToLeft << 1.0 << 0 << 100;
        QTest::newRow("more than all is all") << Qt::LeftToRight << 3.0 << 0 << 100;
    }

    void lineDirection()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(double, share);
        QFETCH(int, filledFrom);
        QFETCH(int, filledTo);
        WShare line;
        line.setLayoutDirection(direction);
        line.resize(100, 2);
        line.SetShare(share);
        // grab() paints the widget without showing it. The check below reads the lower of its two
        // pixel rows.
        const QImage picture = line.grab().toImage();
        const QColor fill(QLatin1String(Theme::ColorShare));
        const QColor track(QLatin1String(Theme::ColorShareTrack));
        for (int x = 0; x < 100; ++x)
            QCOMPARE(picture.pixelColor(x, 1), x >= filledFrom && x < filledTo ? fill : track);
    }
};

// Grabbing a widget needs a QApplication, which this main creates.
QTEST_MAIN(TestCourseProgress)
#include "test_course_progress.moc"
