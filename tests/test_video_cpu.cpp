#include "video/MVideoC.h"

#include <QtTest>

extern "C" {
#include <libavutil/frame.h>
}

namespace {
const QRgb topLeft = qRgb(220, 30, 40);
const QRgb topRight = qRgb(20, 200, 60);
const QRgb bottomLeft = qRgb(30, 50, 210);
const QRgb bottomRight = qRgb(240, 220, 20);

QRgb QuadrantColour(int x, int y, int width, int height)
{
    const bool left = x < width / 2;
    if (y < height / 2)
        return left ? topLeft : topRight;
    return left ? bottomLeft : bottomRight;
}

// An RGB32 frame of four coloured quadrants whose rows are padded, so that
// reading it with the wrong stride would shear the picture. The padding
// bytes are filled with white so they would show up if drawn.
AVFrame* QuadrantFrame(int width, int height)
{
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_RGB32;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 64) < 0)
        qFatal("no frame buffer");
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(frame->data[0] + y * frame->linesize[0]);
        std::fill(row, row + frame->linesize[0] / 4, qRgb(255, 255, 255));
        for (int x = 0; x < width; ++x)
            row[x] = QuadrantColour(x, y, width, height);
    }
    return frame;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000u;
}
}  // namespace

class TestVideoCpu : public QObject {
    Q_OBJECT

private slots:
    void paddedFrameIsReallyPadded()
    {
        AVFrame* frame = QuadrantFrame(150, 100);
        QVERIFY(frame->linesize[0] > frame->width * 4);
        av_frame_free(&frame);
    }

    void withoutFrameIsBlack()
    {
        MVideoC surface;
        surface.Place(QPoint(0, 0), QSize(64, 48));
        surface.Start(64, 48);
        const QImage image = surface.grab().toImage();
        QCOMPARE(image.size(), QSize(64, 48));
        for (const QPoint& p : {QPoint(0, 0), QPoint(32, 24), QPoint(63, 47)})
            QCOMPARE(At(image, p.x(), p.y()), qRgb(0, 0, 0));
    }

    void placeSetsGeometry()
    {
        QWidget area;
        area.resize(800, 600);
        MVideoC* surface = new MVideoC(&area);
        surface->Place(QPoint(10, 20), QSize(300, 200));
        QCOMPARE(surface->geometry(), QRect(10, 20, 300, 200));
    }

    void drawsPaddedFrameScaledWithoutSkew()
    {
        MVideoC surface;
        surface.Place(QPoint(0, 0), QSize(300, 200));
        surface.Start(150, 100);
        surface.Frame(QuadrantFrame(150, 100));
        const QImage image = surface.grab().toImage();
        QCOMPARE(image.size(), QSize(300, 200));

        QCOMPARE(At(image, 20, 20), topLeft);
        QCOMPARE(At(image, 280, 20), topRight);
        QCOMPARE(At(image, 20, 180), bottomLeft);
        QCOMPARE(At(image, 280, 180), bottomRight);
        // The frame fills the whole surface: its corners are the frame's corners.
        QCOMPARE(At(image, 0, 0), topLeft);
        QCOMPARE(At(image, 299, 199), bottomRight);

        // The vertical edge between the halves is at x = 150 in every row.
        for (int y : {0, 60, 99, 100, 140, 199}) {
            const QRgb left = y < 100 ? topLeft : bottomLeft;
            const QRgb right = y < 100 ? topRight : bottomRight;
            QCOMPARE(At(image, 149, y), left);
            QCOMPARE(At(image, 150, y), right);
        }
    }

    void newFrameReplacesOld()
    {
        MVideoC surface;
        surface.Place(QPoint(0, 0), QSize(40, 40));
        surface.Start(40, 40);
        surface.Frame(QuadrantFrame(40, 40));
        surface.Frame(QuadrantFrame(40, 40));
        QCOMPARE(At(surface.grab().toImage(), 5, 5), topLeft);
    }

    void nullFrameDropsToBlack()
    {
        MVideoC surface;
        surface.Place(QPoint(0, 0), QSize(40, 40));
        surface.Start(40, 40);
        surface.Frame(QuadrantFrame(40, 40));
        surface.Frame(nullptr);
        QCOMPARE(At(surface.grab().toImage(), 5, 5), qRgb(0, 0, 0));
    }

    // A frame the surface cannot draw (GPU rendering's planar YUV reaching
    // it while settings change) is dropped: black, and no reading of bytes
    // the frame does not have.
    void frameOfAnotherPixelFormatIsDropped()
    {
        MVideoC surface;
        surface.Place(QPoint(0, 0), QSize(40, 40));
        surface.Start(40, 40);
        surface.Frame(QuadrantFrame(40, 40));
        AVFrame* planar = av_frame_alloc();
        planar->format = AV_PIX_FMT_YUV420P;
        planar->width = 40;
        planar->height = 40;
        QVERIFY(av_frame_get_buffer(planar, 0) >= 0);
        std::fill(planar->data[0], planar->data[0] + planar->linesize[0] * 40, 200);
        surface.Frame(planar);
        QCOMPARE(At(surface.grab().toImage(), 5, 5), qRgb(0, 0, 0));
        // The next drawable frame shows again.
        surface.Frame(QuadrantFrame(40, 40));
        QCOMPARE(At(surface.grab().toImage(), 5, 5), topLeft);
    }

    void startDropsFrameAndShows()
    {
        QWidget area;
        area.resize(200, 200);
        MVideoC* surface = new MVideoC(&area);
        surface->Place(QPoint(0, 0), QSize(40, 40));
        area.show();
        surface->Frame(QuadrantFrame(40, 40));
        surface->Start(640, 360);
        QVERIFY(surface->isVisible());
        QCOMPARE(At(surface->grab().toImage(), 5, 5), qRgb(0, 0, 0));
    }

    void audioItemHides()
    {
        QWidget area;
        area.resize(200, 200);
        MVideoC* surface = new MVideoC(&area);
        area.show();
        surface->Start(640, 360);
        surface->Frame(QuadrantFrame(40, 40));
        QVERIFY(surface->isVisible());
        surface->Start(0, 0);
        QVERIFY(!surface->isVisible());
    }

    void destructionFreesHeldFrame()
    {
        // Run under AddressSanitizer, a leak or a double free fails here.
        auto* surface = new MVideoC;
        surface->Frame(QuadrantFrame(32, 32));
        delete surface;
    }
};

QTEST_MAIN(TestVideoCpu)
#include "test_video_cpu.moc"
