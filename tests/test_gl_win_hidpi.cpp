// The window on a high-resolution screen. CTest runs this once plainly and
// again at the ratios 1.25, 1.5 and 2, set for the whole program
// (QT_SCALE_FACTOR) and as the screen's own: an X server of that density,
// as a desktop's high-resolution screen reports itself. At whatever ratio:
//   - the window really is drawn at that ratio, fractions included;
//   - icons on rows, buttons and labels are pictures of device pixels, not
//     logical ones the screen enlarges;
//   - on every main screen, in English and Farsi, labels and buttons are at
//     least as large as their text needs;
//   - the decoder scales the picture to the video surface's size in device
//     pixels, and both surfaces draw a picture of that size pixel for pixel.
#include "app/Startup.h"
#include "app/Win.h"
#include "app/look/Icons.h"
#include "controls/WMain.h"
#include "playback/Decoder.h"
#include "support/ScreenTour.h"
#include "support/WinFixture.h"
#include "video/MVideoC.h"
#include "video/MVideoG.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTextDocument>
#include <QWindow>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
}

namespace {
constexpr int Patience = 30000;
// A logical surface size whose device size is whole at every ratio tested.
const QSize SurfaceSize(320, 240);

// The ratio the run asks for: the program's factor times the screen's,
// which CTest tells alongside the X server's density it gives.
qreal AskedRatio()
{
    const auto factor = [](const char* name) {
        bool number = false;
        const qreal value = qEnvironmentVariable(name).toDouble(&number);
        return number ? value : 1.0;
    };
    return factor("QT_SCALE_FACTOR") * factor("MARENDO_SCREEN_RATIO");
}

bool SameRatio(qreal a, qreal b)
{
    return std::abs(a - b) < 0.02;
}

QSize DeviceSize(const QSize& logical, qreal ratio)
{
    return QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
}

bool Light(int x, int y)
{
    return (x + y) % 2 == 0;
}

// A frame of one-pixel squares, light and dark by turns: any scaling on the
// way to the screen blends them.
AVFrame* CheckerFrame(AVPixelFormat format, const QSize& size)
{
    AVFrame* frame = av_frame_alloc();
    frame->format = format;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame, 64) < 0)
        qFatal("no frame buffer");
    for (int y = 0; y < size.height(); ++y) {
        uint8_t* row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < size.width(); ++x) {
            if (format == AV_PIX_FMT_RGB32)
                reinterpret_cast<QRgb*>(row)[x] = Light(x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            else
                row[x] = Light(x, y) ? 235 : 16;
        }
    }
    if (format != AV_PIX_FMT_RGB32) {
        // No colour: the chroma planes sit at their middle.
        for (int plane = 1; plane < 3; ++plane)
            std::fill(frame->data[plane], frame->data[plane] + frame->linesize[plane] * ((size.height() + 1) / 2),
                      uint8_t(128));
    }
    return frame;
}

// The pixels of an image that are not the checker's, on three rows.
int Blended(const QImage& image)
{
    int wrong = 0;
    for (int y : {1, image.height() / 2, image.height() - 2}) {
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            if (Light(x, y) ? grey < 230 : grey > 25)
                ++wrong;
        }
    }
    return wrong;
}

// A picture has at least a device pixel for each logical pixel it covers.
// An icon whose picture is not square comes a little finer than asked.
bool Sharp(const QPixmap& picture, qreal ratio)
{
    return picture.devicePixelRatio() > ratio - 0.02;
}

// A one-line plain text fits when its advance fits the label's contents
// and its ink the label's height: a style's padding may overlap the line's
// spare room above and below the letters, as the badge's does, without
// cutting anything.
bool TextFits(const QLabel* label)
{
    const QString& text = label->text();
    if (label->wordWrap() || Qt::mightBeRichText(text) || text.contains(QLatin1Char('\n')))
        return label->heightForWidth(label->width()) <= label->height()
            && label->minimumSizeHint().width() <= label->width();
    const QFontMetrics metrics = label->fontMetrics();
    return metrics.horizontalAdvance(text) <= label->contentsRect().width()
        && metrics.tightBoundingRect(text).height() <= label->height();
}

QString Name(const QWidget* widget, const QString& what)
{
    return QStringLiteral("%1 \"%2\" in %3×%4")
        .arg(QString::fromLatin1(widget->metaObject()->className()), what)
        .arg(widget->width())
        .arg(widget->height());
}

// What does not fit or is not drawn at the ratio on the screens on show.
QStringList Misfits(qreal ratio)
{
    QStringList misfits;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->size().isEmpty())
                continue;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                const QPixmap picture = label->pixmap(Qt::ReturnByValue);
                if (!picture.isNull() && !Sharp(picture, ratio))
                    misfits << Name(label, QStringLiteral("picture at %1").arg(picture.devicePixelRatio()));
                if (!label->text().isEmpty() && !TextFits(label))
                    misfits << Name(label, label->text());
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                // The picture the style draws on the button.
                const QPixmap icon = button->icon().pixmap(top->windowHandle(), button->iconSize());
                if (!button->icon().isNull() && !Sharp(icon, ratio))
                    misfits << Name(button, QStringLiteral("icon at %1").arg(icon.devicePixelRatio()));
                const QSize need = button->sizeHint();
                if (!button->text().isEmpty() && (need.width() > button->width() || need.height() > button->height()))
                    misfits << Name(button, button->text());
            }
        }
    }
    return misfits;
}
}  // namespace

class TestGlWinHidpi : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;
    const qreal ratio = AskedRatio();

    template <class Surface>
    std::unique_ptr<Surface> ShownSurface()
    {
        auto surface = std::make_unique<Surface>();
        surface->Place(QPoint(0, 0), SurfaceSize);
        surface->Start(SurfaceSize.width(), SurfaceSize.height());
        if (!QTest::qWaitForWindowExposed(surface.get()))
            qFatal("surface not exposed");
        return surface;
    }

public:
    // Before the application object: the program's own high-resolution setup.
    static void initMain() { Startup::PrepareProcess(); }

private slots:
    void initTestCase() { fixture = std::make_unique<WinFixture>(); }

    void cleanupTestCase() { fixture.reset(); }

    // What the rest stands on: the ratio asked for is the window's, unrounded.
    void windowTakesTheRatio()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(SameRatio(window.devicePixelRatioF(), ratio),
                 qPrintable(QStringLiteral("%1, asked %2").arg(window.devicePixelRatioF()).arg(ratio)));
    }

    // The pictures content rows paint: type icons, done mark, segment arrows.
    void rowIconsAtDevicePixels_data()
    {
        QTest::addColumn<QString>("key");
        for (const char* key : {"vid", "aud", "exm", "txt", "dls", "done", "uw", "ub", "dw", "db"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }

    void rowIconsAtDevicePixels()
    {
        QFETCH(QString, key);
        const QPixmap icon = Icons::Get(key);
        QVERIFY(!icon.isNull());
        QVERIFY2(Sharp(icon, ratio), qPrintable(QString::number(icon.devicePixelRatio())));
    }

    void screens_data() { ScreenTour::Languages(); }

    // Every main screen: everything fits and every icon is sharp; while the
    // video plays, the decoder's frames are the surface's device size.
    void screens()
    {
        QFETCH(QString, language);
        QStringList failures;
        // Read on the decoder's thread as each frame leaves it, before the
        // surface takes (and later frees) it.
        std::atomic<int> frameWidth{0};
        std::atomic<int> frameHeight{0};
        QSize surface;
        const QString stopped = ScreenTour::Walk(*fixture, language, [&](Win& win, const QString& screen) {
            for (const QString& misfit : Misfits(ratio))
                failures << screen + QStringLiteral(": ") + misfit;
            if (screen == QLatin1String("welcome"))
                connect(win.Engine(), &Decoder::Paint, this, [&](AVFrame* frame) {
                    frameWidth = frame->width;
                    frameHeight = frame->height;
                }, Qt::DirectConnection);
            if (screen != QLatin1String("media"))
                return;
            surface = DeviceSize(win.Main()->VideoWidget()->size(), ratio);
            // The scaler keeps the picture's shape and an even width: a pixel
            // or two off the surface's own rounding. The size is checked
            // after the walk.
            (void)QTest::qWaitFor(
                [&] {
                    return std::abs(frameWidth - surface.width()) <= 2
                        && std::abs(frameHeight - surface.height()) <= 2;
                },
                Patience);
        });
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QVERIFY2(std::abs(frameWidth - surface.width()) <= 2 && std::abs(frameHeight - surface.height()) <= 2,
                 qPrintable(QStringLiteral("frames %1×%2 for a surface of %3×%4 device pixels")
                                .arg(frameWidth)
                                .arg(frameHeight)
                                .arg(surface.width())
                                .arg(surface.height())));
    }

    // A frame of the surface's device size shows pixel for pixel.
    void cpuSurfaceDrawsDevicePixels()
    {
        const auto surface = ShownSurface<MVideoC>();
        const QSize device = DeviceSize(SurfaceSize, ratio);
        surface->Frame(CheckerFrame(AV_PIX_FMT_RGB32, device));
        const QImage image = surface->grab().toImage();
        QCOMPARE(image.size(), device);
        QCOMPARE(Blended(image), 0);
    }

    void gpuSurfaceDrawsDevicePixels()
    {
        const auto surface = ShownSurface<MVideoG>();
        const QSize device = DeviceSize(SurfaceSize, ratio);
        surface->Frame(CheckerFrame(AV_PIX_FMT_YUV420P, device));
        const QImage image = surface->grabFramebuffer();
        QCOMPARE(image.size(), device);
        QCOMPARE(Blended(image), 0);
    }
};

QTEST_MAIN(TestGlWinHidpi)
#include "test_gl_win_hidpi.moc"
