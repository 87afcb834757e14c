/*
 * Checks how MImage places and paints a picture: a sharp square in the middle of the view, over a
 * blurred and dimmed copy that fills the rest. initTestCase() writes a good and a broken PNG to a
 * temporary folder, and the tests then show them by name in views made by View(). The geometry is
 * checked by itself through static functions with tables of sizes. The last test grabs a painted
 * view and probes single pixels, at coordinates that follow from the square expected for 1280 by
 * 720.
 */
#include "video/MImage.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {
const QRgb topLeft = qRgb(255, 0, 0);
const QRgb topRight = qRgb(0, 255, 0);
const QRgb bottomLeft = qRgb(0, 0, 255);
const QRgb bottomRight = qRgb(255, 255, 255);

// A 240 × 240 picture of four saturated quadrants: every pixel has a channel
// at 255, which the backdrop, dimmed to 0.8 over black, can never reach.
QImage QuadrantPicture()
{
    QImage image(240, 240, QImage::Format_RGB32);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x)
            image.setPixel(x, y, y < 120 ? (x < 120 ? topLeft : topRight)
                                         : (x < 120 ? bottomLeft : bottomRight));
    return image;
}

// qRgb() gives the reference colours full alpha, so alpha is forced to 255 here and a comparison
// depends on red, green and blue alone.
QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000u;
}

int Brightest(QRgb pixel)
{
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}
}  // namespace

class TestImageView : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    // A view over a black background, so the dimmed backdrop is predictable.
    std::unique_ptr<MImage> View()
    {
        auto view = std::make_unique<MImage>();
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, Qt::black);
        view->setPalette(palette);
        view->setAutoFillBackground(true);
        view->resize(1280, 720);
        // Set before any Show(), because the tests pass bare file names.
        view->Folder(QDir(folder.path()));
        return view;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QVERIFY(QuadrantPicture().save(folder.filePath(QStringLiteral("course.png"))));
        // This file exists but holds plain text, so it is the decoding that fails and not the
        // lookup. It is flushed and closed when broken goes out of scope, before the first test
        // runs.
        QFile broken(folder.filePath(QStringLiteral("broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }

    void pictureArea_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QRect>("expected");
        // The square takes two thirds of the shorter side and is centred: 720 gives 480, with
        // margins (1280 - 480) / 2 = 400 and (720 - 480) / 2 = 120.
        QTest::newRow("1280x720") << QSize(1280, 720) << QRect(400, 120, 480, 480);
        QTest::newRow("portrait") << QSize(600, 900) << QRect(100, 250, 400, 400);
        // Two thirds of 701 is 467.33, expected as 468; the margins 266.5 and 116.5 are expected
        // rounded down.
        QTest::newRow("odd sides") << QSize(1001, 701) << QRect(266, 116, 468, 468);
    }

    void pictureArea()
    {
        QFETCH(QSize, view);
        QFETCH(QRect, expected);
        QCOMPARE(MImage::PictureArea(view), expected);
    }

    void backdropArea_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QRect>("expected");
        // The rectangles cover their whole view: this one runs from -21 up to 1280 across and from
        // -280 up to 1042 down.
        QTest::newRow("1280x720") << QSize(1280, 720) << QRect(-21, -280, 1301, 1322);
        QTest::newRow("portrait") << QSize(600, 900) << QRect(-165, 0, 915, 930);
        QTest::newRow("small") << QSize(59, 40) << QRect(0, -9, 59, 59);
    }

    void backdropArea()
    {
        QFETCH(QSize, view);
        QFETCH(QRect, expected);
        QCOMPARE(MImage::BackdropArea(view), expected);
    }

    void emptyNameHides()
    {
        const auto view = View();
        view->Show(QStringLiteral("course.png"));
        QVERIFY(view->isVisible());
        // The view was visible just before, so it is the empty name that hides it.
        view->Show(QString());
        QVERIFY(!view->isVisible());
    }

    void missingFileHides()
    {
        const auto view = View();
        view->Show(QStringLiteral("course.png"));
        // The previous picture must not stay on show when the next one cannot be found.
        view->Show(QStringLiteral("absent.png"));
        QVERIFY(!view->isVisible());
    }

    void unreadableFileHides()
    {
        const auto view = View();
        view->Show(QStringLiteral("course.png"));
        view->Show(QStringLiteral("broken.png"));
        QVERIFY(!view->isVisible());
    }

    void drawsPictureOverBlurredBackdrop()
    {
        const auto view = View();
        view->Show(QStringLiteral("course.png"));
        QVERIFY(view->isVisible());
        const QImage image = view->grab().toImage();
        QCOMPARE(image.size(), QSize(1280, 720));

        // The sharp picture fills exactly the square (400, 120) to (879, 599).
        QCOMPARE(At(image, 400, 120), topLeft);
        QCOMPARE(At(image, 879, 120), topRight);
        QCOMPARE(At(image, 400, 599), bottomLeft);
        QCOMPARE(At(image, 879, 599), bottomRight);
        // The 240-pixel picture is drawn at twice its size, so the quadrants meet at 400 + 240 =
        // 640 and 120 + 240 = 360. These two pixels touch at that corner and must still be
        // unmixed.
        QCOMPARE(At(image, 639, 359), topLeft);
        QCOMPARE(At(image, 640, 360), bottomRight);
        // One pixel outside the square only the backdrop may show: 0.8 of 255 is 204, and 205
        // leaves one step for rounding.
        for (const QPoint& outside : {QPoint(399, 120), QPoint(400, 119), QPoint(880, 599),
                                      QPoint(879, 600)})
            QVERIFY2(Brightest(At(image, outside.x(), outside.y())) <= 205,
                     qPrintable(QStringLiteral("picture spills to %1,%2").arg(outside.x()).arg(outside.y())));

        // The dimmed backdrop covers the corners of the view.
        for (const QPoint& corner : {QPoint(0, 0), QPoint(1279, 0), QPoint(0, 719), QPoint(1279, 719)}) {
            // The lower bound tells the backdrop from the bare black background, which would give
            // 0.
            const int brightest = Brightest(At(image, corner.x(), corner.y()));
            QVERIFY(brightest > 100 && brightest <= 205);
        }
        // Far from any edge between quadrants the backdrop keeps the colour,
        // dimmed to 0.8: the top-left corner maps well inside the red quadrant
        // (only the blur's faint tail reaches the blue one below).
        const QRgb corner = At(image, 0, 0);
        QVERIFY2(std::abs(qRed(corner) - 204) <= 5 && qGreen(corner) <= 5 && qBlue(corner) <= 5,
                 qPrintable(QStringLiteral("%1,%2,%3").arg(qRed(corner)).arg(qGreen(corner)).arg(qBlue(corner))));
        // Above the picture's vertical edge the backdrop mixes red and green.
        const QRgb mixed = At(image, 640, 20);
        // A sharp edge would leave one of the two channels near 0, so this also shows that the
        // backdrop is blurred.
        QVERIFY2(qRed(mixed) > 50 && qGreen(mixed) > 50,
                 qPrintable(QStringLiteral("%1,%2,%3").arg(qRed(mixed)).arg(qGreen(mixed)).arg(qBlue(mixed))));
    }
};

QTEST_MAIN(TestImageView)
#include "test_image_view.moc"
