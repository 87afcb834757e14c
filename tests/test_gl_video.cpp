/*
 * Checks the OpenGL video surface by feeding it synthetic YUV frames and reading back the pixels
 * it draws. A frame is split into four flat-coloured quadrants, passed to a shown surface and
 * grabbed as an image, and sample points are compared with a separate calculation of the same
 * colour conversion. Other cases check the shader text by itself, or that the surface is black or
 * hidden when it has nothing to draw. The database and the configuration are set up once, before
 * the first test, and shared by the whole run.
 */
#include "app/config/Config.h"
#include "playback/DisplayTurns.h"
#include "store/Database.h"
#include "support/TestEnv.h"
#include "video/MVideoG.h"

#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
}

namespace {
struct Yuv {
    int y, u, v;
};

// Quadrant colours chosen so that no channel of the converted colour clips
// and U and V pull the channels different ways.
const Yuv topLeft{120, 90, 180};
const Yuv topRight{150, 160, 100};
const Yuv bottomLeft{80, 140, 120};
const Yuv bottomRight{200, 110, 140};

// Both sizes are even, so the chroma planes are exactly half as large, and they differ, so a
// picture turned sideways has another shape.
const int frameWidth = 160;
const int frameHeight = 120;

// The conversion the surface is meant to perform, in 0..1 per channel.
std::array<double, 3> ExpectedRgb(const Yuv& c)
{
    // For topLeft, y = 0.401, u = -0.147 and v = 0.206, which gives about 0.810, 0.375 and 0.187,
    // or 207, 96 and 48 out of 255.
    const double y = c.y / 255.0 - 0.07;
    const double u = c.u / 255.0 - 0.5;
    const double v = c.v / 255.0 - 0.5;
    return {1.2 * y + 1.6 * v, 1.2 * y - 0.40 * u - 0.80 * v, 1.2 * y + 2.00 * u};
}

// The member pointer picks which component goes into the plane. The halves are taken from the
// plane's own size, so the quadrant edges of the half-size chroma planes fall on those of the luma
// plane.
void FillPlane(AVFrame* frame, int plane, int width, int height, int (Yuv::*part))
{
    for (int y = 0; y < height; ++y) {
        // Rows are linesize bytes apart, not width bytes, because of the padding.
        uint8_t* row = frame->data[plane] + y * frame->linesize[plane];
        // Padding at a value far from every quadrant, so it shows if drawn.
        std::fill(row, row + frame->linesize[plane], 255);
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            const Yuv& c = y < height / 2 ? (left ? topLeft : topRight)
                                          : (left ? bottomLeft : bottomRight);
            row[x] = uint8_t(c.*part);
        }
    }
}

// A YUV 4:2:0 frame of four quadrants whose planes are all padded.
AVFrame* QuadrantFrame()
{
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = frameWidth;
    frame->height = frameHeight;
    // The format and size must be set before this call, which works out the planes from them.
    // Neither 160 nor 80 is a multiple of 64, so the alignment leaves padding in every plane.
    if (av_frame_get_buffer(frame, 64) < 0)
        qFatal("no frame buffer");
    FillPlane(frame, 0, frameWidth, frameHeight, &Yuv::y);
    FillPlane(frame, 1, frameWidth / 2, frameHeight / 2, &Yuv::u);
    FillPlane(frame, 2, frameWidth / 2, frameHeight / 2, &Yuv::v);
    // The tests that pass this frame to the surface do not free it afterwards; a test that keeps
    // it must call av_frame_free itself.
    return frame;
}

// A packed format with one plane, filled with a light value so that it could not pass for black if
// it were drawn.
AVFrame* RgbFrame()
{
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_RGB32;
    frame->width = 32;
    frame->height = 32;
    if (av_frame_get_buffer(frame, 64) < 0)
        qFatal("no frame buffer");
    std::fill(frame->data[0], frame->data[0] + frame->linesize[0] * 32, 200);
    return frame;
}

// Alpha is ignored, and the match is exact, with no tolerance as in Near.
bool IsBlack(QRgb pixel)
{
    return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}

// Within three levels of 255 of the expected colour.
bool Near(QRgb pixel, const Yuv& c)
{
    const auto rgb = ExpectedRgb(c);
    const int actual[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    // The expected value is not rounded first: 206.6 accepts 204 to 209.
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - rgb[i] * 255) > 3)
            return false;
    return true;
}

QString Describe(QRgb pixel, const Yuv& c)
{
    const auto rgb = ExpectedRgb(c);
    return QStringLiteral("got %1,%2,%3 expected %4,%5,%6")
        .arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel))
        .arg(rgb[0] * 255, 0, 'f', 1).arg(rgb[1] * 255, 0, 'f', 1).arg(rgb[2] * 255, 0, 'f', 1);
}
}  // namespace

// Lets QTest carry Yuv in data columns and QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Yuv)

#define EXPECT_NEAR_COLOUR(image, x, y, c) \
    QVERIFY2(Near((image).pixel(x, y), c), qPrintable(Describe((image).pixel(x, y), c)))

class TestGlVideo : public QObject {
    Q_OBJECT

    TestEnv env;
    std::unique_ptr<Config> config;

    // A shown surface twice the frame's size, so each frame pixel covers 2 × 2.
    std::unique_ptr<MVideoG> ShownSurface()
    {
        auto surface = std::make_unique<MVideoG>();
        surface->Place(QPoint(0, 0), QSize(2 * frameWidth, 2 * frameHeight));
        surface->Start(frameWidth, frameHeight);
        // QVERIFY returns without a value, so it cannot be used in a function that returns the
        // surface; qFatal ends the run instead.
        if (!QTest::qWaitForWindowExposed(surface.get()))
            qFatal("surface not exposed");
        return surface;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(OpenDatabase());
        config = std::make_unique<Config>();
    }

    void cleanupTestCase() { config.reset(); }

    // A clipped channel would hide errors in the conversion. The closest to a limit is the red of
    // bottomRight, about 0.936.
    void coloursChosenDoNotClip()
    {
        for (const Yuv& c : {topLeft, topRight, bottomLeft, bottomRight})
            for (double channel : ExpectedRgb(c))
                QVERIFY(channel > 0.05 && channel < 0.95);
    }

    // Guards the premise of paddedFrameShowsWithoutSkew: without padding, a wrong stride would go
    // unnoticed there.
    void planesAreReallyPadded()
    {
        AVFrame* frame = QuadrantFrame();
        QVERIFY(frame->linesize[0] > frameWidth);
        QVERIFY(frame->linesize[1] > frameWidth / 2);
        QVERIFY(frame->linesize[2] > frameWidth / 2);
        av_frame_free(&frame);
    }

    void desktopShaderHasNoPrecision()
    {
        const QString source = MVideoG::FragmentSource(false, 3);
        QVERIFY(source.startsWith(QStringLiteral("varying vec2 tOut;uniform sampler2D tY;")));
        // GLSL fills matrices column by column, so the first three numbers are the Y factors of
        // red, green and blue, then come those of U and V. They match ExpectedRgb. The text is
        // compared exactly, tabs included.
        QVERIFY(source.contains(QStringLiteral(
            "rgb = mat3(1.2,\t\t\t1.2,\t\t\t1.2,0,\t\t\t\t-0.40,\t\t2.00,1.6,\t\t\t-0.80,\t\t0) * yuv;")));
        QVERIFY(source.endsWith(QStringLiteral("gl_FragColor = vec4(rgb, 1);}")));
    }

    void embeddedShaderPrecisionFollowsQuality_data()
    {
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("1") << 1 << "precision highp float;varying";
        QTest::newRow("2") << 2 << "precision mediump float;varying";
        QTest::newRow("3") << 3 << "precision lowp float;varying";
    }

    void embeddedShaderPrecisionFollowsQuality()
    {
        QFETCH(int, quality);
        QFETCH(QString, prefix);
        QVERIFY(MVideoG::FragmentSource(true, quality).startsWith(prefix));
    }

    void withoutFrameIsCleared()
    {
        const auto surface = ShownSurface();
        const QImage image = surface->grabFramebuffer();
        // Also settles that one image pixel is one unit of the placed size, which the sample
        // coordinates of the other tests rely on.
        QCOMPARE(image.size(), QSize(2 * frameWidth, 2 * frameHeight));
        QVERIFY(IsBlack(image.pixel(10, 10)));
        QVERIFY(IsBlack(image.pixel(frameWidth, frameHeight)));
    }

    void convertsYuvToRgb()
    {
        const auto surface = ShownSurface();
        surface->Frame(QuadrantFrame());
        const QImage image = surface->grabFramebuffer();
        const int w = 2 * frameWidth;
        const int h = 2 * frameHeight;
        // The samples lie in the middle of each quadrant, far from edges where neighbouring
        // colours may blend.
        EXPECT_NEAR_COLOUR(image, w / 4, h / 4, topLeft);
        EXPECT_NEAR_COLOUR(image, 3 * w / 4, h / 4, topRight);
        EXPECT_NEAR_COLOUR(image, w / 4, 3 * h / 4, bottomLeft);
        EXPECT_NEAR_COLOUR(image, 3 * w / 4, 3 * h / 4, bottomRight);
    }

    void paddedFrameShowsWithoutSkew()
    {
        const auto surface = ShownSurface();
        surface->Frame(QuadrantFrame());
        const QImage image = surface->grabFramebuffer();
        const int w = 2 * frameWidth;
        const int h = 2 * frameHeight;
        // The first and last rows of each half, and the corners: a stride
        // mistake would move the vertical edge further every row.
        for (int y : {1, h / 2 - 6, h / 2 + 6, h - 2}) {
            const Yuv& left = y < h / 2 ? topLeft : bottomLeft;
            const Yuv& right = y < h / 2 ? topRight : bottomRight;
            EXPECT_NEAR_COLOUR(image, 1, y, left);
            // Eight image pixels are four luma samples but only two chroma samples, enough to stay
            // clear of blending across the edge.
            EXPECT_NEAR_COLOUR(image, w / 2 - 8, y, left);
            EXPECT_NEAR_COLOUR(image, w / 2 + 8, y, right);
            EXPECT_NEAR_COLOUR(image, w - 2, y, right);
        }
    }

    void turnedFrameShowsUpright_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<Yuv>("shownTopLeft");
        QTest::addColumn<Yuv>("shownTopRight");
        QTest::addColumn<Yuv>("shownBottomLeft");
        QTest::addColumn<Yuv>("shownBottomRight");
        QTest::newRow("none") << 0 << topLeft << topRight << bottomLeft << bottomRight;
        // Turning clockwise moves the stored bottom left to the top left and the stored top left
        // to the top right.
        QTest::newRow("quarter clockwise") << 1 << bottomLeft << topLeft << bottomRight << topRight;
        QTest::newRow("half") << 2 << bottomRight << bottomLeft << topRight << topLeft;
        QTest::newRow("three quarters") << 3 << topRight << bottomRight << topLeft << bottomLeft;
    }

    // A frame that says it is stored turned is drawn upright, on a surface of
    // the upright shape.
    void turnedFrameShowsUpright()
    {
        QFETCH(int, turns);
        QFETCH(Yuv, shownTopLeft);
        QFETCH(Yuv, shownTopRight);
        QFETCH(Yuv, shownBottomLeft);
        QFETCH(Yuv, shownBottomRight);
        const bool sideways = turns % 2 == 1;
        const int w = 2 * (sideways ? frameHeight : frameWidth);
        const int h = 2 * (sideways ? frameWidth : frameHeight);
        MVideoG surface;
        surface.Place(QPoint(0, 0), QSize(w, h));
        // Start gets the upright size, not the stored one: for one turn the window is 240 × 320
        // and the size given is 120 × 160, while the frame stays 160 × 120.
        surface.Start(w / 2, h / 2);
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        AVFrame* frame = QuadrantFrame();
        // The first row leaves the frame unmarked, so it also checks that a frame without a mark
        // reads as zero turns.
        if (turns != 0)
            QVERIFY(MarkQuarterTurns(frame, turns));
        QCOMPARE(FrameQuarterTurns(frame), turns);
        surface.Frame(frame);
        const QImage image = surface.grabFramebuffer();
        EXPECT_NEAR_COLOUR(image, w / 4, h / 4, shownTopLeft);
        EXPECT_NEAR_COLOUR(image, 3 * w / 4, h / 4, shownTopRight);
        EXPECT_NEAR_COLOUR(image, w / 4, 3 * h / 4, shownBottomLeft);
        EXPECT_NEAR_COLOUR(image, 3 * w / 4, 3 * h / 4, shownBottomRight);
    }

    void nullFrameClearsAgain()
    {
        const auto surface = ShownSurface();
        surface->Frame(QuadrantFrame());
        // A second frame replaces one already held before the null clears it.
        surface->Frame(QuadrantFrame());
        surface->Frame(nullptr);
        QVERIFY(IsBlack(surface->grabFramebuffer().pixel(40, 40)));
    }

    void startDropsFrame()
    {
        const auto surface = ShownSurface();
        surface->Frame(QuadrantFrame());
        // Proves that the frame was drawn, so the black pixel below must come from Start.
        QVERIFY(!IsBlack(surface->grabFramebuffer().pixel(40, 40)));
        surface->Start(frameWidth, frameHeight);
        QVERIFY(surface->isVisible());
        QVERIFY(IsBlack(surface->grabFramebuffer().pixel(40, 40)));
    }

    void audioItemHides()
    {
        const auto surface = ShownSurface();
        surface->Frame(QuadrantFrame());
        // A size of zero stands for an item without video, which hides the window even though a
        // frame was given before.
        surface->Start(0, 0);
        QVERIFY(!surface->isVisible());
    }

    void otherPixelFormatStaysCleared()
    {
        const auto surface = ShownSurface();
        surface->Frame(RgbFrame());
        QVERIFY(IsBlack(surface->grabFramebuffer().pixel(40, 40)));
    }

    void destructionFreesHeldFrameBeforeAndAfterShowing()
    {
        // Run under AddressSanitizer, a leak or a double free fails here.
        auto unshown = std::make_unique<MVideoG>();
        // This surface is given a frame without ever being shown, so its destructor runs with no
        // drawing done before it.
        unshown->Frame(QuadrantFrame());
        unshown.reset();
        auto shown = ShownSurface();
        shown->Frame(QuadrantFrame());
        shown.reset();
    }
};

QTEST_MAIN(TestGlVideo)
#include "test_gl_video.moc"
