/*
 * Checks the rectangle FitVideo returns for a video in a given area: as large as possible, in the
 * video's proportions and centred. Each row is independent and holds the area, the video size and
 * the expected rectangle. The scaled side is rounded to the nearest pixel, and the offset is half
 * the spare space, rounded down.
 */
#include "video/VideoFit.h"

#include <QtTest>

class TestVideoFit : public QObject {
    Q_OBJECT

private slots:
    void fitsAndCentres_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("video");
        QTest::addColumn<QRect>("expected");

        // 562.5 rounds up to 563; the spare 437 splits as 218.
        QTest::newRow("1080p in a square") << QSize(1000, 1000) << QSize(1920, 1080)
                                           << QRect(0, 218, 1000, 563);
        // 337.5 rounds up to 338; the spare 662 splits as 331.
        QTest::newRow("portrait in a wide area") << QSize(1000, 600) << QSize(1080, 1920)
                                                 << QRect(331, 0, 338, 600);
        // 720 × 4 / 3 = 960; the spare 320 splits as 160.
        QTest::newRow("4:3 in 16:9 pillar-box") << QSize(1280, 720) << QSize(640, 480)
                                                << QRect(160, 0, 960, 720);
        // 1280 × 1080 / 2560 = 540; the spare 180 splits as 90.
        QTest::newRow("21:9 in 16:9 letter-box") << QSize(1280, 720) << QSize(2560, 1080)
                                                 << QRect(0, 90, 1280, 540);
        QTest::newRow("same shape fills the area") << QSize(1280, 720) << QSize(1920, 1080)
                                                   << QRect(0, 0, 1280, 720);
        // 1000 × 3 / 7 = 428.57 rounds to 429; the odd spare 171 halves down to 85.
        QTest::newRow("odd spare halves down") << QSize(1000, 600) << QSize(7, 3)
                                               << QRect(0, 85, 1000, 429);
        // 600 × 5 / 4 = 750; the video is taller than the area allows.
        QTest::newRow("tall video pillar-box") << QSize(1000, 600) << QSize(5, 4)
                                               << QRect(125, 0, 750, 600);
        // 60000 × 50000 is 3000000000, beyond a signed 32-bit integer, so the products need a
        // wider type.
        QTest::newRow("large sizes do not overflow") << QSize(60000, 40000) << QSize(50000, 50000)
                                                     << QRect(10000, 0, 40000, 40000);
        // A size of 0 × 0 has no proportions to divide by, so the area comes back unchanged.
        QTest::newRow("audio item fills the area") << QSize(800, 450) << QSize(0, 0)
                                                   << QRect(0, 0, 800, 450);
    }

    void fitsAndCentres()
    {
        QFETCH(QSize, area);
        QFETCH(QSize, video);
        QFETCH(QRect, expected);
        QCOMPARE(FitVideo(area, video), expected);
    }
};

QTEST_GUILESS_MAIN(TestVideoFit)
#include "test_video_fit.moc"
