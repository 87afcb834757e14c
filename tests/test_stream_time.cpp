#include "playback/StreamTime.h"

#include <QtTest>
#include <limits>

// Whole seconds of stream timestamps, as the play position and the
// downloaded time use them, for any timestamp a file may hold.
class TestStreamTime : public QObject {
    Q_OBJECT

private slots:
    void seconds_data()
    {
        QTest::addColumn<qint64>("timestamp");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("den");
        QTest::addColumn<int>("seconds");
        constexpr qint64 max64 = std::numeric_limits<qint64>::max();
        constexpr qint64 min64 = std::numeric_limits<qint64>::min();
        QTest::newRow("zero") << qint64(0) << 1 << 90000 << 0;
        QTest::newRow("below a second") << qint64(89999) << 1 << 90000 << 0;
        QTest::newRow("whole") << qint64(180000) << 1 << 90000 << 2;
        QTest::newRow("ntsc") << qint64(300) << 1001 << 30000 << 10;
        QTest::newRow("negative toward zero") << qint64(-89999) << 1 << 90000 << 0;
        QTest::newRow("negative") << qint64(-180000) << 1 << 90000 << -2;
        // timestamp × num leaves 64 bits: the time stays at the end of the range.
        QTest::newRow("huge product") << max64 / 2 << 1001 << 30000 << std::numeric_limits<int>::max();
        QTest::newRow("lowest product") << min64 + 1 << 1001 << 30000 << std::numeric_limits<int>::min();
        QTest::newRow("no time base") << qint64(5) << 0 << 0 << 0;
    }

    void seconds()
    {
        QFETCH(qint64, timestamp);
        QFETCH(int, num);
        QFETCH(int, den);
        QTEST(StreamTime::Seconds(timestamp, AVRational{num, den}), "seconds");
    }
};

QTEST_APPLESS_MAIN(TestStreamTime)
#include "test_stream_time.moc"
